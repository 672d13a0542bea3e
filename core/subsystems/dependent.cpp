/*
 * Models one node of the electrical network, active or not by its own state and a logic gate over
 * the nodes that feed it. Reading fills wires_ with the tags of those sources; prepareMessages
 * drops old links and connect turns each wire into a pointer, so wires_ and independents_ run in
 * parallel. After that setState leads to updateActivity, which evaluates the gate and tells
 * dependents, announcers and proxies of a change. evaluatePower climbs to the nodes without
 * sources, which add up the load, collect the highest voltage and spread it down again.
 */
#include "core/subsystems/dependent.h"

#include <cmath>
#include <memory>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/subsystems/soundloop.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CDependent::classRecord("CDependent", makeTag("dpnd"), &newObjectAs<CSubsystem, CDependent>,
                                         &CAnnouncement::classRecord, 0);

namespace {

// The message connect sends along a wire; the node addressed by it replies with its own pointer.
constexpr std::uint32_t kRefresh = makeTag("refr");

struct SWireKindTag {
    std::uint32_t tag;
    std::int32_t kind;
};
// The wire-kind tags; the first of a kind is the one written.
constexpr SWireKindTag kWireKindTags[] = {
    {makeTag("eBus"), hardware::BUS},         {makeTag("ebus"), hardware::BUS},
    {makeTag("swch"), hardware::SWITCH},      {makeTag("lite"), hardware::LIGHT},
    {makeTag("fuse"), hardware::FUSE},        {makeTag("bool"), hardware::STATE},
    {makeTag("batt"), hardware::BATTERY},     {makeTag("altr"), hardware::ALTERNATOR},
    {makeTag("annr"), hardware::ANNUNCIATOR}, {makeTag("genr"), hardware::GENERATOR},
    {makeTag("cntr"), hardware::CONTACTOR},   {makeTag("flsh"), hardware::FLASHER},
    {makeTag("nvrt"), hardware::INVERTER},
};

// Sets a flag for the length of a scope, also when a fatal report leaves by throwing.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag rather than restoring its earlier value, so a scope may only be opened when
    // the flag is down. The users below test it first.
    ~ScopedFlag() { flag_ = false; }
    // A copy would clear the flag when it died, while the first scope was still running.
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

void readMessage(CEventHandler* holder, CStream& stream, EventMessage*& slot) {
    EventMessage::readSpec(holder, stream, slot);
}

// Also empties the list, so assignment can fill it again without keeping dangling pointers.
void deleteMessages(std::vector<EventMessage*>& messages) {
    for (EventMessage* message : messages) delete message;
    messages.clear();
}

}  // namespace

// ---- wires ----

int CWireInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wrId"):
            independentId = stream.readCode();
            return kHandled;
        case makeTag("wrHw"): {
            StringSB name;
            stream.readString(name);
            kind = hardwareKindFromName(name.text());
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWireInfo::writeBody(CStream& stream) {
    // Wires are part of the description only; a saved state holds none. An id or kind of 0 is left
    // out.
    if (!stream.callerIs("sveh")) return;
    if (independentId) {
        stream.writeTag("wrId", "-- Tag of Independent System --");
        char text[5];
        tagToString(independentId, text);
        stream.writeCode(text);
    }
    if (kind) {
        stream.writeTag("wrHw", "-- Hardware Type of Independent System --");
        stream.writeLine(hardwareKindName(kind));
    }
}

// ---- the node ----

CDependent::~CDependent() {
    // The node owns its wires, messages and announcers. The nodes in independents_ and dependents_
    // are only borrowed and must not be deleted here.
    for (CWireInfo* wire : wires_) delete wire;
    deleteMessages(riseProxies_);
    deleteMessages(fallProxies_);
    delete stateAnnouncer_;
    delete activityAnnouncer_;
    delete pollMessage_;
}

CDependent& CDependent::operator=(const CDependent& other) {
    if (&other == this) return *this;
    CAnnouncement::operator=(other);
    state_ = other.state_;
    active_ = other.active_;
    gateDepth_ = other.gateDepth_;
    powerDepth_ = other.powerDepth_;
    loadPass_ = other.loadPass_;
    sourcePass_ = other.sourcePass_;
    load_ = other.load_;
    dependentLoad_ = other.dependentLoad_;
    supplyVoltage_ = other.supplyVoltage_;
    voltage_ = other.voltage_;
    frequency_ = other.frequency_;
    gate_ = other.gate_;
    landingLightControl_ = other.landingLightControl_;
    navLightControl_ = other.navLightControl_;
    // Wires, announcers and messages are owned, so the old ones are deleted and the copy gets its
    // own. Self-assignment has to be ruled out first, or the source would be deleted before it is
    // copied.
    for (CWireInfo* wire : wires_) delete wire;
    wires_.clear();
    for (const CWireInfo* wire : other.wires_) wires_.push_back(new CWireInfo(*wire));
    // The links are copied as pointers to the same nodes, but those nodes do not list the copy as
    // their dependent. prepareMessages drops these links and connect makes proper ones in both
    // directions.
    independents_ = other.independents_;
    dependents_ = other.dependents_;
    independentsMade_ = other.independentsMade_;
    delete stateAnnouncer_;
    stateAnnouncer_ = other.stateAnnouncer_ ? other.stateAnnouncer_->clone() : nullptr;
    delete activityAnnouncer_;
    activityAnnouncer_ = other.activityAnnouncer_ ? other.activityAnnouncer_->clone() : nullptr;
    deleteMessages(riseProxies_);
    deleteMessages(fallProxies_);
    for (const EventMessage* m : other.riseProxies_) riseProxies_.push_back(new EventMessage(*m));
    for (const EventMessage* m : other.fallProxies_) fallProxies_.push_back(new EventMessage(*m));
    EventMessage::replaceWithCopy(this, pollMessage_, other.pollMessage_);
    pollingMethod_ = other.pollingMethod_;
    riseValue_ = other.riseValue_;
    fallValue_ = other.fallValue_;
    pollIsProxyTemplate_ = other.pollIsProxyTemplate_;
    offValue_ = other.offValue_;
    return *this;
}

CDependent* CDependent::clone() const {
    auto* copy = new CDependent(classTag_);
    *copy = *this;
    return copy;
}

// Returns 0 for a kind that has no tag of its own; writeBody then falls back to a wire object. The
// bus has two tags, and the search finds `eBus` first, so `ebus` is read but not written.
std::uint32_t CDependent::wireTagOfKind(std::int32_t kind) {
    for (const SWireKindTag& entry : kWireKindTags)
        if (entry.kind == kind) return entry.tag;
    return 0;
}

int CDependent::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // The wire-kind tags are looked up first; a tag found there adds a wire and never reaches the
    // switch.
    for (const SWireKindTag& entry : kWireKindTags) {
        if (entry.tag == tag) {
            addWireByKind(stream, entry.kind);
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("st8t"): {
            std::int32_t value = 0;
            stream.readInt(value);
            state_ = value != 0 ? 1 : 0;
            // Remembers that the state was given explicitly, so a hardware line that follows does
            // not replace it with the kind's default. `st8t` 1 followed by a switch stays 1, while
            // a switch without `st8t` starts at 0. The opening `bgno` clears the mark for the next
            // object.
            stateRead_ = true;
            return kHandled;
        }
        case makeTag("hwId"): {
            StringSB name;
            stream.readString(name);
            hardware_ = hardwareKindFromName(name.text());
            // For these kinds setState goes through publishInt instead of a plain assignment.
            if (hardware_ == hardware::SWITCH || hardware_ == hardware::LIGHT || hardware_ == hardware::FUSE)
                silentState_ = 0;
            if (!stateRead_) state_ = hardware_ == hardware::SWITCH ? 0 : 1;
            return kHandled;
        }
        case makeTag("bgno"):
            stateRead_ = false;
            return CAnnouncement::handleTag(tagText, stream);
        case makeTag("load"):
            stream.readFloat(load_);
            return kHandled;
        case makeTag("volt"):
            stream.readFloat(supplyVoltage_);
            return kHandled;
        case makeTag("mVlt"):
            stream.readFloat(voltage_);
            return kHandled;
        case makeTag("FreQ"):
            stream.readFloat(frequency_);
            return kHandled;
        case makeTag("offV"):
            stream.readFloat(offValue_);
            return kHandled;
        case makeTag("rise"):
            stream.readInt(riseValue_);
            return kHandled;
        case makeTag("fall"):
            stream.readInt(fallValue_);
            return kHandled;
        case makeTag("_OR_"):
            gate_ = kOr;
            return kHandled;
        case makeTag("_AND"):
            gate_ = kAnd;
            return kHandled;
        case makeTag("_NOR"):
            gate_ = kNor;
            return kHandled;
        case makeTag("NAND"):
            gate_ = kNand;
            return kHandled;
        case makeTag("LAND"):
            landingLightControl_ = 1;
            return kHandled;
        case makeTag("NAVI"):
            navLightControl_ = 1;
            return kHandled;
        case makeTag("tPol"): {
            StringSB method;
            stream.readString(method);
            if (method == "Persistent")
                pollingMethod_ = 1;
            else if (method == "Proxy")
                pollingMethod_ = 0;
            else
                GTFO("Invalid Polling Method");
            return kHandled;
        }
        // Reads the same message as `mPol`, but marks it as the pattern from which readFinished
        // makes one rise and one fall proxy.
        case makeTag("mAll"):
            pollIsProxyTemplate_ = 1;
            [[fallthrough]];
        case makeTag("mPol"):
            readMessage(this, stream, pollMessage_);
            return kHandled;
        case makeTag("pxy1"): {
            // Read into a local first; the list takes ownership only of a message that was read
            // completely.
            EventMessage* message = nullptr;
            try {
                readMessage(this, stream, message);
            } catch (...) {
                delete message;  // a fatal report that returns by throwing (tests, fuzzing)
                throw;
            }
            addRiseProxy(message);
            return kHandled;
        }
        case makeTag("pxy0"): {
            EventMessage* message = nullptr;
            try {
                readMessage(this, stream, message);
            } catch (...) {
                delete message;  // a fatal report that returns by throwing (tests, fuzzing)
                throw;
            }
            addFallProxy(message);
            return kHandled;
        }
        case makeTag("annS"):
            if (stream.callerIs("sveh")) {
                delete stateAnnouncer_;
                stateAnnouncer_ = new CAnnouncer;
            }
            return kHandled;
        case makeTag("annA"):
            if (stream.callerIs("sveh")) {
                delete activityAnnouncer_;
                activityAnnouncer_ = new CAnnouncer;
            }
            return kHandled;
        case makeTag("wire"):
            if (stream.callerIs("sveh")) {
                // The pointer holds the wire while it is being read, so it is freed if reading
                // throws; release then passes it to wires_.
                auto wire = std::make_unique<CWireInfo>();
                wire->readFrom(stream, 1);
                addWire(wire.release());
            } else {
                // Other callers get no wire, but the object must still be consumed, or its
                // contents would be taken for tags of this node.
                stream.skipObject();
            }
            return kHandled;
        default:
            return CAnnouncement::handleTag(tagText, stream);
    }
}

// Reads a line such as `~pump`: an optional mark, then up to four characters of the source's unit
// tag. `~` inverts the source and `:` excludes it from the gate; only one mark is recognised. A
// shorter tag is filled up with zero characters, and characters after the fourth are ignored.
void CDependent::addWireByKind(CStream& stream, std::int32_t kind) {
    StringSB line;
    stream.readString(line);
    const char* text = line.text();
    std::int32_t inverted = 0;
    std::int32_t excluded = 0;
    if (text[0] == '~') {
        inverted = 1;
        ++text;
    } else if (text[0] == ':') {
        excluded = 1;
        ++text;
    }
    char id[4] = {};
    for (int i = 0; i < 4 && text[i]; ++i) id[i] = text[i];
    addWire(new CWireInfo(makeTag(id[0], id[1], id[2], id[3]), kind, inverted, excluded));
}

void CDependent::writeBody(CStream& stream) {
    // A saved state carries only the indication and the hardware state, each when it is not zero.
    // The rest belongs to the description.
    if (stream.callerIs("levl")) {
        if (indication_ != 0.0f) {
            stream.writeTag("Indn", "-- gage indication --");
            stream.writeFloat(indication_);
        }
        if (state_ != 0) {
            stream.writeTag("st8t", "-- hardware state --");
            stream.writeInt(state_);
        }
        return;
    }
    if (!stream.callerIs("sveh")) return;
    writeIdentity(stream);
    if (supplyVoltage_ > 0.0f) {
        stream.writeTag("volt", "-- Voltage Supply (volts) --");
        stream.writeFloat(supplyVoltage_);
    }
    if (load_ != 0.0f) {
        stream.writeTag("load", "-- Circuit Requirement (amps) --");
        stream.writeFloat(load_);
    }
    if (frequency_ > 0.0f) {
        stream.writeTag("FreQ", "-- AC Circuit Frequency (hz) --");
        stream.writeFloat(frequency_);
    }
    if (hardware_ != 0) {
        stream.writeTag("hwId", "-- Hardware Type --");
        stream.writeLine(hardwareKindName(hardware_));
    }
    // The kind line sets a default state when read (off for switches); a state that differs
    // from it is written too, so the description reads back to the same state.
    const std::int32_t readBack = hardware_ == hardware::SWITCH ? 0 : 1;
    // For example, a switch that is on gets a state line because reading its kind gives 0, while a
    // light that is on needs none.
    if ((state_ != 0 ? 1 : 0) != readBack) {
        stream.writeTag("st8t", "-- hardware state --");
        stream.writeInt(state_ != 0 ? 1 : 0);
    }
    for (CWireInfo* wire : wires_) {
        // A wire object has no place for the inverted and excluded marks: such wires are
        // written as wire-kind lines with their prefix, so they read back the same.
        const std::uint32_t kindTag = wireTagOfKind(wire->kind);
        if ((wire->inverted || wire->excluded) && kindTag) {
            char tagText[5];
            tagToString(kindTag, tagText);
            stream.writeTag(tagText, "-- Independent Info --");
            char id[5];
            tagToString(wire->independentId, id);
            // Room for the mark, four tag characters and the closing zero, the form addWireByKind
            // takes apart.
            const char line[6] = {wire->inverted ? '~' : ':', id[0], id[1], id[2], id[3], 0};
            stream.writeLine(line);
            continue;
        }
        stream.writeTag("wire", "-- Independent Info --");
        wire->writeTo(stream, nullptr, nullptr);
    }
    if (stateAnnouncer_) stream.writeTag("annS", "-- Enable Hardware State Announcement --");
    if (activityAnnouncer_) stream.writeTag("annA", "-- Enable Circuit State Announcement --");
    if (gate_ == kAnd) stream.writeTag("_AND", "-- Enable AND Gate Circuit Dependency --");
    if (gate_ == kNand) stream.writeTag("NAND", "-- Enable NAND Gate Circuit Dependency --");
    if (gate_ == kNor) stream.writeTag("_NOR", "-- Enable NOR Gate Circuit Dependency --");
    if (landingLightControl_) stream.writeTag("LAND", "-- Designated as Primary Landing Light Control --");
    if (navLightControl_) stream.writeTag("NAVI", "-- Designated as Primary Nav Light Control --");
}

// Turns an `mAll` message into two proxies, identical but for the value: riseValue_ goes out when
// the node becomes active, fallValue_ when it becomes inactive. This waits for the end of reading
// because the `rise` and `fall` lines may come after the message.
void CDependent::readFinished() {
    if (!pollIsProxyTemplate_ || !pollMessage_) return;
    auto* rise = new EventMessage(*pollMessage_);
    rise->setIntValue(riseValue_);
    addRiseProxy(rise);
    auto* fall = new EventMessage(*pollMessage_);
    fall->setIntValue(fallValue_);
    addFallProxy(fall);
}

// Until connect sets independentsMade_ again, evaluateGate answers with the node's own state and
// evaluatePower treats the node as a root.
void CDependent::dropLinks() {
    dependents_.clear();
    independents_.clear();
    independentsMade_ = false;
}

void CDependent::prepareMessages() {
    CAnnouncement::prepareMessages();
    // Without wires there is no gate to wait for, so the node is active exactly as its state says.
    if (wires_.empty()) active_ = state_;
    dropLinks();
}

void CDependent::setupAnnouncers() {
    // Set up in the first connection pass and again by connect: each is listed once.
    if (stateAnnouncer_) {
        stateAnnouncer_->setMessage(makeTag("st8t"), messageInfo_);
        listAnnouncer(stateAnnouncer_);
    }
    if (activityAnnouncer_) {
        activityAnnouncer_->setMessage(makeTag("actv"), messageInfo_);
        listAnnouncer(activityAnnouncer_);
    }
}

// Must follow prepareMessages, since links are appended and a second connect without dropping them
// would list each source twice. A wire that finds no node is reported and skipped. Then
// independents_ is shorter than wires_ and the two no longer match by index, which is why the gate
// and power methods compare the sizes before they use them.
void CDependent::connect() {
    setupAnnouncers();
    for (CWireInfo* wire : wires_) {
        EventMessage message(this);
        // The void type matters: receiveMessage replies to this message with a pointer only when
        // the value is not a number or character, and with 0 otherwise.
        message.setVoidValue(nullptr);
        message.setAddressPart(kAddressHardware, wire->kind);
        message.send(kRefresh, wire->independentId, 0);
        // Only a node answers a wire: another answer would be read as a node.
        auto* node = dynamic_cast<CDependent*>(message.responder);
        // Both sides convert a CDependent pointer to void, so the addresses agree even for a class
        // with a second base, such as CController.
        if (!node || message.value.pointer() != static_cast<void*>(node)) {
            char text[5];
            tagToString(wire->independentId, text);
            reportAddressDenied(text, wire->kind);
            continue;
        }
        addIndependent(node);
        node->addDependent(this);
    }
    // Needs an owner to associate the light control with; without one the mark has no effect here.
    if ((landingLightControl_ || navLightControl_) && owner_) vehicleLink().associate(owner_, this);
}

void CDependent::setAddress(std::uint32_t unitIdTag, std::int32_t hardware, std::int32_t state) {
    unitId_ = unitIdTag;
    hardware_ = hardware;
    state_ = state;
}

void CDependent::addWireTo(std::uint32_t unitIdTag, std::int32_t kind) { addWire(new CWireInfo(unitIdTag, kind)); }

// Takes ownership of the wire; null is ignored.
void CDependent::addWire(CWireInfo* wire) {
    if (wire) wires_.push_back(wire);
}

// A null node still sets independentsMade_ but adds nothing. The count then differs from wires_,
// so the gate falls back to the node's state.
void CDependent::addIndependent(CDependent* node) {
    independentsMade_ = true;
    if (node) independents_.push_back(node);
}

void CDependent::addDependent(CDependent* node) {
    if (node) dependents_.push_back(node);
}

// The state announcer hears only of a change, but the activity is evaluated on every call, because
// a source may have changed although this state did not.
void CDependent::setState(std::int32_t state) {
    int changed = 0;
    if (silentState_) {
        changed = state_ != state;
        state_ = state;
    } else {
        changed = publishInt(state_, state);
    }
    if (changed && stateAnnouncer_) stateAnnouncer_->setValue(state);
    updateActivity();
}

// Compares the gate's result with the activity last recorded, and does the rest only on a
// difference. active_ is set before the dependents are told, since their power evaluation asks
// isActive of their sources. The proxies go last, when this node and its dependents have already
// been updated.
void CDependent::updateActivity() {
    const std::int32_t a = evaluateGate();
    if (a != active_) {
        if (sound_) releaseSoundHandle(*sound_, a);
        setActive(a);
        notifyDependents();
        requestPowerUpdate();
        if (activityAnnouncer_) activityAnnouncer_->setValue(active_);
        if (a == 1 && !riseProxies_.empty()) sendRiseProxies();
        if (a == 0 && !fallProxies_.empty()) sendFallProxies();
    } else if (active_ && dependentLoad_ == 0.0f) {
        // Nothing changed, but the node is active with no dependent load on record, so the power
        // is asked for again.
        requestPowerUpdate();
    }
}

void CDependent::notifyDependents() {
    // A change that comes back here while the dependents are still being told is told again
    // from this level, not from deeper in the stack; a loop that never settles stops after a
    // few passes.
    if (notifying_) {
        // Leaves a note for the pass that is already running, which then goes round once more.
        // Recursing here would let a loop of nodes grow the stack.
        renotify_ = true;
        return;
    }
    // The first pass counts too: a loop that keeps changing is told at most eight times in all.
    constexpr int kMostPasses = 8;
    const ScopedFlag notifying(notifying_);
    int passes = 0;
    do {
        renotify_ = false;
        // By index: a dependent's update may not change this list, but a copy is cheap to avoid.
        for (std::size_t i = 0; i < dependents_.size(); ++i) dependents_[i]->updateActivity();
    } while (renotify_ && ++passes < kMostPasses);
    renotify_ = false;
}

// Asks the sources recursively instead of trusting their stored activity. gateDepth_ counts how
// often this node is being evaluated at the moment and is also the first wire looked at. In a loop
// of nodes, the second entry starts at wire 2, the third at wire 3, and with two wires the third
// finds none left, so the recursion ends. Every path must therefore reach the decrement at the
// end.
std::int32_t CDependent::evaluateGate() {
    if (!independentsMade_) return state_;
    const std::int32_t n = static_cast<std::int32_t>(wires_.size());
    // Wires and sources are paired by index, so an incomplete connection cannot be evaluated and
    // the node's own state decides.
    if (n == 0 || static_cast<std::size_t>(n) != independents_.size()) return state_;
    ++gateDepth_;
    std::int32_t result = -1;
    // A node whose own state is 0 is inactive under every gate, NOR and NAND included, and its
    // sources are not asked.
    if (state_ == 0) {
        result = 0;
    } else {
        std::int32_t counter = 0;
        bool considered = false;
        for (std::int32_t i = gateDepth_; i <= n && result < 0; ++i) {
            const CWireInfo* wire = wires_[i - 1];
            if (wire->excluded) continue;
            considered = true;
            std::int32_t v = independents_[i - 1]->evaluateGate();
            // Any nonzero source counts as 1 here: 1 becomes 0 and 0 becomes 1.
            if (wire->inverted) v = v ? 0 : 1;
            // Each gate has one input value that settles it at once, 1 for OR and NOR, 0 for AND
            // and NAND, and the loop stops there. Except for OR, the opposite result needs the
            // counter to reach n: NOR over two sources that are both 0 counts to 2 and gives 1.
            switch (gate_) {
                case kOr:
                    if (v == 1) result = 1;
                    break;
                case kAnd:
                    if (v == 0)
                        result = 0;
                    else if (++counter == n)
                        result = 1;
                    break;
                case kNor:
                    if (v == 1)
                        result = 0;
                    else if (++counter == n)
                        result = 1;
                    break;
                case kNand:
                    if (v == 0)
                        result = 1;
                    else if (++counter == n)
                        result = 0;
                    break;
                default:
                    break;
            }
        }
        // No input settled the gate, as with OR over sources that are all 0, so the result is 0.
        // When every wire is excluded nothing restricts the node and it is active.
        if (result < 0) result = considered ? 0 : 1;
    }
    --gateDepth_;
    return result;
}

// Applies the gate to the activity the sources have recorded, without recursion. The node's own
// state plays no part, except when wires and sources do not match in number. A node without
// sources gets 1, as nothing holds it back.
std::int32_t CDependent::gateOfSources() const {
    if (!independentsMade_) return 1;
    const std::int32_t n = static_cast<std::int32_t>(wires_.size());
    if (n == 0 || static_cast<std::size_t>(n) != independents_.size()) return state_;
    std::int32_t counter = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const CWireInfo* wire = wires_[i - 1];
        if (wire->excluded) continue;
        std::int32_t v = independents_[i - 1]->isActive();
        if (wire->inverted) v = v ? 0 : 1;
        switch (gate_) {
            case kOr:
                if (v == 1) return 1;
                break;
            case kAnd:
                if (v == 0) return 0;
                if (++counter == n) return 1;
                break;
            case kNor:
                if (v == 1) return 0;
                if (++counter == n) return 1;
                break;
            case kNand:
                if (v == 0) return 1;
                if (++counter == n) return 0;
                break;
            default:
                break;
        }
    }
    return 0;
}

void CDependent::setLoad(float amperes) {
    // An unchanged load ends here, so setting the same value again does not start a walk through
    // the network.
    if (load_ == amperes) return;
    load_ = amperes;
    evaluatePower();
}

// A node with sources does not compute anything itself: it passes the request up through its
// active, not excluded sources until a root is reached, and the root works out the whole tree
// below it.
void CDependent::evaluatePower() {
    if (independentsMade_) {
        const std::int32_t n = static_cast<std::int32_t>(wires_.size());
        if (static_cast<std::size_t>(n) != independents_.size()) return;
        ++powerDepth_;
        // Starting at powerDepth_ ends loops as in evaluateGate: each nested entry has fewer wires
        // left to follow.
        for (std::int32_t i = powerDepth_; i <= n; ++i) {
            CDependent* node = independents_[i - 1];
            if (!wires_[i - 1]->excluded && node->isActive()) node->evaluatePower();
        }
        --powerDepth_;
        return;
    }
    // A new number for each calculation marks the nodes already counted, so no marks have to be
    // cleared. It runs up to 257 and then starts again at 1.
    loadPass_ = loadPass_ > 256 ? 1 : loadPass_ + 1;
    // The order is fixed: spreadVoltage compares with the voltage_ values that collectVoltage has
    // just left in the nodes.
    dependentLoad_ = totalLoad();
    voltage_ = collectVoltage();
    float volts = voltage_;
    spreadVoltage(&volts);
}

// Returns the node's own load plus that of everything below it, and 0 when inactive. With an own
// load of 1 and dependents drawing 2 and 3, it keeps 5 in dependentLoad_ and returns 6. A node fed
// along two paths carries the pass number after the first and is skipped on the second.
float CDependent::totalLoad() {
    if (!active_) return 0.0f;
    if (dependents_.empty()) return load_;
    dependentLoad_ = 0.0f;
    for (CDependent* node : dependents_) {
        if (node->loadPass_ == loadPass_) continue;
        node->loadPass_ = loadPass_;
        dependentLoad_ += node->totalLoad();
    }
    return load_ + dependentLoad_;
}

// Returns the highest supply found in this node and its dependents: a node supplying 24 above one
// supplying 28 returns 28. An inactive node returns 0, so a supply behind it does not count
// further up, though it keeps its own supply in voltage_.
float CDependent::collectVoltage() {
    voltage_ = getSupplyVoltage();
    if (!active_) return 0.0f;
    if (dependents_.empty()) return voltage_;
    // Raised only while this node is on the call stack. That stops a loop, yet lets a node fed
    // along two paths be asked on both.
    voltageVisit_ = 1;
    for (CDependent* node : dependents_) {
        if (node->voltageVisit_) continue;
        const float v = node->collectVoltage();
        if (v > voltage_) voltage_ = v;
    }
    voltageVisit_ = 0;
    return voltage_;
}

// Sets the larger of the incoming voltage and the node's own, cut to whole volts: 28.5 is set as
// 28. The dependents receive the uncut 28.5, so nothing is lost from level to level. An inactive
// node passes on 0, whatever reached it; a null pointer also counts as 0.
void CDependent::spreadVoltage(float* volts) {
    float x = active_ && volts ? *volts : 0.0f;
    setVoltage(std::trunc(voltage_ > x ? voltage_ : x));
    spreadVisit_ = 1;
    for (CDependent* node : dependents_)
        if (!node->spreadVisit_) node->spreadVoltage(&x);
    spreadVisit_ = 0;
}

// This version only hands the request down. The walk stops when no sources are left to count, and
// demandPass_ keeps a node reached along two paths from taking part twice; whoever starts a walk
// has to set a new pass number.
void CDependent::shareDemand(std::int32_t* count, float* demand) {
    for (CDependent* node : dependents_) {
        if (*count <= 0) break;
        if (node->demandPass_ == demandPass_) continue;
        node->demandPass_ = demandPass_;
        node->shareDemand(count, demand);
    }
}

// Counts nothing for this node itself, it only visits each dependent once per sourcePass_.
void CDependent::countSources(std::int32_t* count, float* capacity) {
    for (CDependent* node : dependents_) {
        if (node->sourcePass_ == sourcePass_) continue;
        node->sourcePass_ = sourcePass_;
        node->countSources(count, capacity);
    }
}

// The latch is stored in the source, not here, so dependents that share a source also share its
// latched value.
void CDependent::latchSources() {
    for (CDependent* node : independents_) node->latchedActive_ = node->isActive();
}

// Compares with the last latchSources: a source that went from 0 to 1 since then gives 1, while
// one that fell or stayed does not.
std::int32_t CDependent::anySourceRose() const {
    for (const CDependent* node : independents_)
        if (node->latchedActive_ < node->isActive()) return 1;
    return 0;
}

void CDependent::addRiseProxy(EventMessage* message) {
    if (message) riseProxies_.push_back(message);
}

void CDependent::addFallProxy(EventMessage* message) {
    if (message) fallProxies_.push_back(message);
}

namespace {

void sendProxies(const std::vector<EventMessage*>& messages) {
    for (EventMessage* message : messages) {
        message->readOnly = 1;
        message->request(kMessageSetData);
    }
}

}  // namespace

// A proxy that changes this node again while its proxies are going out sets the state but
// sends nothing more: otherwise a node that switches itself off would flip forever.
void CDependent::sendRiseProxies() {
    if (sendingProxies_) return;
    const ScopedFlag sending(sendingProxies_);
    sendProxies(riseProxies_);
}

void CDependent::sendFallProxies() {
    // One flag covers both lists. If a rise proxy switches this node off, updateActivity comes
    // here during the sending and the fall proxies are held back.
    if (sendingProxies_) return;
    const ScopedFlag sending(sendingProxies_);
    sendProxies(fallProxies_);
}

// Needs a poll message; both callers check for it. When nobody responds the state stays as it was,
// instead of taking a value left in the message.
void CDependent::refreshFromPoll() {
    pollMessage_->request(kMessageGetData);
    if (pollMessage_->responder) setState(pollMessage_->intValue());
}

void CDependent::poll(float&) {
    // Only a `Persistent` node asks on every poll. A `Proxy` node asks when its state or activity
    // is requested, see receiveMessage.
    if (pollMessage_ && pollingMethod_ == 1) refreshFromPoll();
}

void CDependent::describe(StringList& lines) const {
    CAnnouncement::describe(lines);
    StringSB* line = new StringSB("State: ");
    line->appendInt(state_);
    lines.append(line);
    line = new StringSB("Active: ");
    line->appendInt(active_);
    lines.append(line);
    static const char* const kGateNames[] = {"Unknown", "OR", "AND", "NOR", "NAND"};
    line = new StringSB("Logic: ");
    // A gate value outside 1 to 4 is shown as Unknown instead of indexing past the names.
    line->appendText(gate_ >= 1 && gate_ <= 4 ? kGateNames[gate_] : kGateNames[0]);
    lines.append(line);
    auto listIds = [&lines](const char* title, const std::vector<CDependent*>& nodes) {
        StringSB* text = new StringSB(title);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (i) text->appendText(",");
            char id[5];
            nodes[i]->getUnitIdText(id);
            text->appendText(id);
        }
        lines.append(text);
    };
    if (independentsMade_) listIds("Ask: ", independents_);
    if (!dependents_.empty()) listIds("Tell: ", dependents_);
}

int CDependent::receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) {
    // Returns 0 when the unit, hardware kind or unit number does not match, so the message is not
    // taken as handled here. The group is taken from the message, not from the parameter.
    if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return 0;
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("FreQ"):
                message.replyFloat(this, frequency_);
                return 1;
            case makeTag("Indn"):
            case makeTag("indn"):
                message.replyFloat(this, indication_);
                return 1;
            case makeTag("load"):
                message.replyFloat(this, load_);
                return 1;
            case makeTag("mVlt"):
                message.replyFloat(this, voltage_);
                return 1;
            case makeTag("volt"):
                message.replyFloat(this, supplyVoltage_);
                return 1;
            case makeTag("timK"):
                message.replyFloat(this, lagRate_);
                return 1;
            case makeTag("ratK"):
                message.replyFloat(this, rateLimitK_);
                return 1;
            case makeTag("st8t"):
                // A `Proxy` node fetches the value first, so the reply is current. This may change
                // the state and tell the dependents, although the message is only a request.
                if (pollingMethod_ == 0 && pollMessage_) refreshFromPoll();
                message.replyInt(this, state_);
                return 1;
            case makeTag("actv"):
                if (pollingMethod_ == 0 && pollMessage_) refreshFromPoll();
                message.replyInt(this, isActive());
                return 1;
            default:
                // A light answers whether it is lit, which also depends on its sources; other
                // kinds answer the position of the hardware itself.
                message.replyInt(this, hardware_ == hardware::LIGHT ? isActive() : state_);
                return 1;
        }
    }
    if (id == kMessageSetData) {
        // Each numeric tag only selects a member; the conversion, the store and the reply are
        // shared after the switch.
        float* member = nullptr;
        switch (dataTag) {
            case makeTag("FreQ"):
                member = &frequency_;
                break;
            case makeTag("Indn"):
            case makeTag("indn"):
                member = &indication_;
                break;
            case makeTag("load"):
                member = &load_;
                break;
            case makeTag("mVlt"):
                member = &voltage_;
                break;
            case makeTag("volt"):
                member = &supplyVoltage_;
                break;
            case makeTag("timK"):
                member = &lagRate_;
                break;
            case makeTag("ratK"):
                member = &rateLimitK_;
                break;
            // Runs one poll at once, with the message's value as the elapsed step; the local
            // variable is there because poll takes a reference.
            case makeTag("proc"): {
                float step = static_cast<float>(message.realValue());
                poll(step);
                message.setResponder(this);
                return 1;
            }
            default:
                // Any tag not listed, `st8t` included, sets the state with all that follows from
                // it, and the reply is the state as it stands afterwards.
                setState(message.intValue());
                message.replyInt(this, state_);
                return 1;
        }
        *member = static_cast<float>(message.realValue());
        message.replyFloat(this, *member);
        return 1;
    }
    if (id == kRefresh) {
        // A sender that brought a number or character gets 0. Any other type gets the pointer to
        // this node that connect checks and links.
        if (message.dataType == msgtype::charType || message.dataType == msgtype::intType ||
            message.dataType == msgtype::real)
            message.answerInt(this, 0);
        else
            message.setVoidPointer(this, static_cast<void*>(this));
        return 1;
    }
    return 0;
}
