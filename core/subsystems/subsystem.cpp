/*
 * Provides what subsystems have in common: a tagged text description, messages that announce
 * changed values, requests for pointers into other subsystems, and an indication that can trail
 * its target. handleTag() fills in the settings, after which prepareMessages() builds the message
 * holding the unit's address. publishFloat() and publishInt() reuse that message, while the tagged
 * variants build one for the call. Time-dependent work goes through periodStep(), which thins out
 * updates, and lagIndication(), which moves the gauge value. CreateSubsystem() turns a class tag
 * into an object and rejects one whose own tag differs.
 */
#include "core/subsystems/subsystem.h"

#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/simobject.h"
#include "core/subsystems/soundloop.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

void initClassInfo(SClassInfo& info, const char* className, std::uint32_t classTag, InstanceCreator classCreator,
                   const SClassInfo* parentInfo, std::int32_t flags) {
    info.name.assignText(className);
    info.tag = classTag;
    info.creator = classCreator;
    // Only the address is kept, so the parent record must outlive this one, but it need not be
    // initialised yet when static records are built in different files.
    info.parent = parentInfo;
    info.reserved = flags;
}

SClassInfo::SClassInfo(const char* className, std::uint32_t classTag, InstanceCreator classCreator,
                       const SClassInfo* parentInfo, std::int32_t flags) {
    initClassInfo(*this, className, classTag, classCreator, parentInfo, flags);
}

// With no parent, this record ends the chain that addHelpLines() walks; with no creator, it offers
// no way to make a plain CSubsystem.
const SClassInfo CSubsystem::classRecord("CSubsystem", makeTag("subs"), nullptr, nullptr, 0);

namespace {

constexpr std::uint32_t kChange = makeTag("chan");
constexpr std::uint32_t kSubsystemRefresh = makeTag("refr");

void writeLog(std::FILE* log, const char* format, const char* text) {
    if (log) std::fprintf(log, format, text);
}

}  // namespace

// The message and the sound handle are owned. The sound is stopped while its handle still exists.
// The owner and container are only referred to and are left alone.
CSubsystem::~CSubsystem() {
    delete messageInfo_;
    if (sound_) stopSoundHandle(*sound_);
    delete sound_;
}

// Copies settings and the current indication, and refers to the same owner and container.
// debugFlag_ and uniqueId_ are not copied, so the target keeps its own.
CSubsystem& CSubsystem::operator=(const CSubsystem& other) {
    // Without this test a self-assignment would delete the sound and then find none left to copy.
    if (&other == this) return *this;
    classTag_ = other.classTag_;
    typeTag_ = other.typeTag_;
    unitId_ = other.unitId_;
    unitNumber_ = other.unitNumber_;
    owner_ = other.owner_;
    container_ = other.container_;
    indication_ = other.indication_;
    lagRate_ = other.lagRate_;
    rateLimitK_ = other.rateLimitK_;
    hardware_ = other.hardware_;
    updatePeriod_ = other.updatePeriod_;
    updateCountdown_ = other.updateCountdown_;
    forcePassFlag_ = other.forcePassFlag_;
    subStepFlag_ = other.subStepFlag_;
    // The message is duplicated and not shared, because each object deletes its own.
    EventMessage::replaceWithCopy(this, messageInfo_, other.messageInfo_);
    if (sound_) stopSoundHandle(*sound_);
    delete sound_;
    sound_ = nullptr;
    // Only the file name is taken over; the new handle belongs to this object and does not inherit
    // the playing state of the other.
    if (other.sound_) sound_ = new SSoundHandle(other.sound_->name.text(), this);
    return *this;
}

int CSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("Indn"):
        case makeTag("indn"):
            stream.readFloat(indication_);
            return kHandled;
        case makeTag("dbug"):
            debugFlag_ = 1;
            return kHandled;
        // A new name replaces the old sound, which is stopped before its handle goes, and an empty
        // name leaves the unit silent. The handle has no owner until prepareMessages() sets it.
        case makeTag("fWAV"): {
            StringSB name;
            stream.readString(name);
            if (sound_) stopSoundHandle(*sound_);
            delete sound_;
            sound_ = name.isEmpty() ? nullptr : new SSoundHandle(name.text(), nullptr);
            return kHandled;
        }
        case makeTag("ratK"):
            stream.readFloat(rateLimitK_);
            return kHandled;
        case makeTag("timK"):
            stream.readFloat(lagRate_);
            return kHandled;
        // The unit number may be a decimal number or four characters after a quote, which are
        // packed into a tag. So 12 gives 12, while 'left' gives the tag of those four letters.
        // Text that is neither gives 0, as strtol() finds no digits.
        case makeTag("uNum"): {
            StringSB line;
            stream.readString(line);
            // Zero filling matters for a short quoted text: the missing characters are then 0 and
            // not leftover stack contents.
            char text[16] = {};
            line.copyTo(text, sizeof text);
            text[15] = 0;
            if (text[0] == '\'')
                unitNumber_ = static_cast<std::int32_t>(makeTag(text[1], text[2], text[3], text[4]));
            else
                unitNumber_ = static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
            return kHandled;
        }
        case makeTag("unId"):
            unitId_ = stream.readCode();
            return kHandled;
        case makeTag("updt"): {
            float period = 0.0f;
            stream.readFloat(period);
            // Goes through the setter so that a negative period becomes 0 and the countdown is
            // primed along with it.
            setUpdatePeriod(period);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The caller name of the stream selects the content: a level gets the running indication, a
// vehicle description gets the settings. An indication of 0 is left out.
void CSubsystem::writeBody(CStream& stream) {
    if (stream.callerIs("levl") && indication_ != 0.0f) {
        stream.writeTag("Indn", "-- gage indication --");
        stream.writeFloat(indication_);
    }
    if (stream.callerIs("sveh")) writeIdentity(stream);
}

// Writes only values that differ from the usual ones: an id equal to the class tag, a unit number
// of 1 and zero rates or period are omitted. A unit number that was read as quoted characters is
// written as a plain integer, which handleTag() turns back into the same value.
void CSubsystem::writeIdentity(CStream& stream) {
    if (unitId_ != classTag_) {
        char id[5];
        getUnitIdText(id);
        stream.writeTag("unId", "-- Unit Id --");
        stream.writeCode(id);
    }
    if (unitNumber_ != 1) {
        stream.writeTag("uNum", "-- Unit Number --");
        stream.writeInt(unitNumber_);
    }
    if (updatePeriod_ > 0.0f) {
        stream.writeTag("updt", "-- Update Period (sec) --");
        stream.writeFloat(updatePeriod_);
    }
    if (lagRate_ != 0.0f) {
        stream.writeTag("timK", "-- Indication Lag Rate --");
        stream.writeFloat(lagRate_);
    }
    if (rateLimitK_ != 0.0f) {
        stream.writeTag("ratK", "-- Indication Rate Limit --");
        stream.writeFloat(rateLimitK_);
    }
    if (sound_ && !sound_->name.isEmpty()) {
        stream.writeTag("fWAV", "-- Sound File --");
        stream.writeString(sound_->name);
    }
}

// The unit's own handling comes first. The owner is asked only if that did not return 1, and
// without an owner the first result stands.
int CSubsystem::forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const int result = CEventHandler::forwardMessage(id, group, message);
    if (result == 1 || !owner_) return result;
    return owner_->forwardMessage(id, group, message);
}

void CSubsystem::className(StringSB& out) const {
    if (const SClassInfo* info = classInfo())
        out.assign(info->name);
    else
        CEventHandler::className(out);
}

// A class with no record, or one at the top of the chain, reports CEventHandler as its parent.
void CSubsystem::parentName(StringSB& out) const {
    const SClassInfo* info = classInfo();
    if (info && info->parent)
        out.assign(info->parent->name);
    else
        out.assignText("CEventHandler");
}

// Lists the names from the most derived class up to the root record, then lets the event handler
// add its own lines.
void CSubsystem::addHelpLines(StringList& lines) const {
    for (const SClassInfo* info = classInfo(); info; info = info->parent) lines.append(new StringSB(info->name));
    CEventHandler::addHelpLines(lines);
}

void CSubsystem::classSignature(char (&out)[5]) const { tagToString(classTag_, out); }

// The group has to equal the unit id, and the hardware and unit parts must match as well; the
// first mismatch ends the test.
bool CSubsystem::isAddressedBy(EventMessage& message) const {
    return message.group == unitId() && message.matchAddressPart(kAddressHardware, getHardware()) &&
           message.matchAddressPart(kAddressUnit, unitNumber());
}

void CSubsystem::getUnitIdText(char (&out)[5]) const { tagToString(unitId_, out); }

// Adds the file with its folder, so a.wav is listed as sound\a.wav. A unit without a named sound
// adds nothing.
void CSubsystem::collectSoundFiles(StringList& files) {
    if (!sound_ || sound_->name.isEmpty()) return;
    StringSB* name = new StringSB("sound\\");
    name->append(sound_->name);
    files.append(name);
}

void CSubsystem::stopSound() {
    if (sound_) stopSoundHandle(*sound_);
}

// The loop that was playing starts again: its voice may have gone meanwhile (a mute stops every
// voice) while the handle still holds the state it was started in.
void CSubsystem::resumeSound() {
    if (!sound_ || !sound_->active) return;
    sound_->lastState = -1;
    updateSoundHandle(*sound_);
}

// Call this after the description has been read, since the id, hardware and unit number are copied
// into the message and later changes to them do not reach it by themselves.
void CSubsystem::prepareMessages() {
    buildMessageInfo();
    if (sound_) sound_->owner = this;
}

// The message is allocated once and refilled on later calls, so calling again brings its address
// up to date without replacing the object.
void CSubsystem::buildMessageInfo() {
    if (!messageInfo_) messageInfo_ = new EventMessage(this);
    messageInfo_->group = unitId_;
    messageInfo_->setAddressPart(kAddressHardware, hardware_);
    messageInfo_->setAddressPart(kAddressUnit, unitNumber_);
}

// The message carries the pointer out and brings the answer back. The result is read straight
// after send(), so a responder has to fill it in during that call. A null result is reported as a
// denied address, and the caller's pointer is then null.
void CSubsystem::requestPointer(std::uint32_t group, void*& pointer, std::int32_t hardware) {
    EventMessage message(this);
    message.setVoidValue(pointer);
    message.setAddressPart(kAddressHardware, hardware);
    message.send(kSubsystemRefresh, group, 0);
    pointer = message.value.pointer();
    if (!pointer) {
        char text[5];
        tagToString(group, text);
        reportAddressDenied(text, hardware);
    }
}

void CSubsystem::requestIntPointer(std::uint32_t group, std::int32_t*& pointer, std::int32_t hardware) {
    EventMessage message(this);
    message.setIntPointer(pointer);
    message.setAddressPart(kAddressHardware, hardware);
    message.send(kSubsystemRefresh, group, 0);
    // The cast checks nothing: the responder has to supply the address of a std::int32_t.
    pointer = static_cast<std::int32_t*>(message.value.pointer());
    if (!pointer) {
        char text[5];
        tagToString(group, text);
        reportAddressDenied(text, hardware);
    }
}

void CSubsystem::requestRealPointer(std::uint32_t group, double*& pointer, std::int32_t hardware) {
    EventMessage message(this);
    message.setRealPointer(pointer);
    message.setAddressPart(kAddressHardware, hardware);
    message.send(kSubsystemRefresh, group, 0);
    // As with the integer request, the type is taken on trust, here a double.
    pointer = static_cast<double*>(message.value.pointer());
    if (!pointer) {
        char text[5];
        tagToString(group, text);
        reportAddressDenied(text, hardware);
    }
}

// Sends only when the value differs, by exact comparison, and returns 1 if it did. The member is
// stored before the message goes out, so a receiver that reads it back during the send sees the
// new value.
int CSubsystem::publishFloatWith(float& member, float value, EventMessage& message) {
    if (member == value) return 0;
    member = value;
    message.setRealValue(value);
    message.sendAction(kChange);
    return 1;
}

int CSubsystem::publishIntWith(std::int32_t& member, std::int32_t value, EventMessage& message) {
    if (member == value) return 0;
    member = value;
    message.setIntValue(value);
    message.sendAction(kChange);
    return 1;
}

// Until buildMessageInfo() has run there is no message to send. The value is stored silently, yet
// the return value still tells whether it changed.
int CSubsystem::publishFloat(float& member, float value) {
    if (!messageInfo_) {
        const int changed = member != value;
        member = value;
        return changed;
    }
    return publishFloatWith(member, value, *messageInfo_);
}

int CSubsystem::publishInt(std::int32_t& member, std::int32_t value) {
    if (!messageInfo_) {
        const int changed = member != value;
        member = value;
        return changed;
    }
    return publishIntWith(member, value, *messageInfo_);
}

// Uses a temporary message, so the data tag, hardware and unit given here never alter the address
// in messageInfo_. It therefore also works before that message exists.
int CSubsystem::publishFloatTagged(std::uint32_t dataTag, float& member, float value, std::int32_t hardware,
                                   std::int32_t unit) {
    EventMessage message(this);
    message.group = unitId_;
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(dataTag));
    message.setAddressPart(kAddressHardware, hardware);
    message.setAddressPart(kAddressUnit, unit);
    return publishFloatWith(member, value, message);
}

int CSubsystem::publishIntTagged(std::uint32_t dataTag, std::int32_t& member, std::int32_t value, std::int32_t hardware,
                                 std::int32_t unit) {
    EventMessage message(this);
    message.group = unitId_;
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(dataTag));
    message.setAddressPart(kAddressHardware, hardware);
    message.setAddressPart(kAddressUnit, unit);
    return publishIntWith(member, value, message);
}

void CSubsystem::describe(StringList& lines) const {
    StringSB name;
    className(name);
    lines.append(new StringSB(name));
    char id[5];
    getUnitIdText(id);
    StringSB* line = new StringSB("Id: ");
    line->appendText(id);
    lines.append(line);
}

float CSubsystem::periodStep(float step) {
    // Written as a negation so that a NaN period also counts as no period.
    if (!(updatePeriod_ > 0.0f)) return step;
    updateCountdown_ += step;
    if (updateCountdown_ >= updatePeriod_) {
        updateCountdown_ -= updatePeriod_;
        return updatePeriod_;
    }
    return 0.0f;
}

void CSubsystem::requestPowerUpdate() {
    if (CSubsystemContainer* systems = getSystems()) systems->requestPowerUpdate();
}

void CSubsystem::setUpdatePeriod(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    updatePeriod_ = seconds;
    // Starting with a full countdown makes the first periodStep() with a positive step due at
    // once, not one period later.
    updateCountdown_ = seconds;
}

// Null when the unit is in no container or the container has no log, so callers test the result
// before printing.
std::FILE* CSubsystem::getLogFile() const {
    const CSubsystemContainer* systems = getSystems();
    return systems ? systems->logFile() : nullptr;
}

// Once the message exists, its address is printed, as that is what other units are matched with;
// before that the plain fields are shown.
void CSubsystem::dumpIdentity() const {
    std::FILE* log = getLogFile();
    if (!log) return;
    char id[5];
    getUnitIdText(id);
    std::fprintf(log, "Unit Id: %s\n", id);
    if (messageInfo_) {
        debugDump(*messageInfo_);
        return;
    }
    std::fprintf(log, "Message Info is not defined yet\n");
    std::fprintf(log, "Hardware: %s\n", hardwareKindName(hardware_));
    std::fprintf(log, "Unit Number: %d\n", unitNumber_);
}

// Address parts equal to 0 are skipped. Group and data tag appear both as a number and as their
// four characters.
void CSubsystem::debugDump(const EventMessage& message) const {
    std::FILE* log = getLogFile();
    if (!log) return;
    char text[5];
    if (message.group) {
        tagToString(message.group, text);
        std::fprintf(log, "Group: (%d) %s\n", static_cast<std::int32_t>(message.group), text);
    }
    if (const std::int32_t v = message.addressPart(kAddressUnit)) std::fprintf(log, "Unit Number: %d\n", v);
    if (const std::int32_t v = message.addressPart(kAddressHardware))
        std::fprintf(log, "Hardware: %s\n", hardwareKindName(v));
    if (const std::int32_t v = message.addressPart(kAddressEngine)) std::fprintf(log, "Engine: %d\n", v);
    if (const std::int32_t v = message.addressPart(kAddressTank)) std::fprintf(log, "Tank: %d\n", v);
    if (const std::int32_t v = message.addressPart(kAddressGear)) std::fprintf(log, "Gear: %d\n", v);
    if (const std::int32_t v = message.addressPart(kAddressDataTag)) {
        tagToString(static_cast<std::uint32_t>(v), text);
        std::fprintf(log, "Data Tag: (%d) %s\n", v, text);
    }
}

// Log and alert are independent: the log entry depends on an open log file, the alert on bit 0 of
// logEventMessageErrors. Both name the asking unit first and the requested address second.
void CSubsystem::reportAddressDenied(const char* tagText, std::int32_t hardware) const {
    if (std::FILE* log = getLogFile()) {
        std::fprintf(log, "\nAddress Request Denied\n");
        dumpIdentity();
        writeLog(log, "Address Id: %s\n", tagText);
        writeLog(log, "Address Hardware: %s\n", hardwareKindName(hardware));
    }
    if (logEventMessageErrors & 1) {
        char id[5];
        getUnitIdText(id);
        char text[256];
        // A translated format must keep the four %s in this order: own id, own hardware, requested
        // id, requested hardware. Text beyond 255 characters is cut off.
        std::snprintf(
            text, sizeof text,
            translateFormat("Subsystem: Requested Address denied\nThis Id: %s   Hw: %s\nWire Id: %s   Hw: %s"), id,
            hardwareKindName(hardware_), tagText, hardwareKindName(hardware));
        showAlert(text);
    }
}

// Moves the indication in one of three ways. A positive lag rate wins and closes a share of the
// gap: rate 2, step 0.1 and a gap of 1 move it by 0.2. Otherwise a positive rate limit caps the
// move, and with neither the indication jumps to the target.
float CSubsystem::lagIndication(float target, float step) {
    if (lagRate_ > 0.0f) {
        // A product of 1 or more would overshoot: rate 4 and step 0.5 would move by twice the gap.
        if (lagRate_ * step >= 1.0f)
            indication_ = target;
        else
            indication_ += (target - indication_) * lagRate_ * step;
    } else if (rateLimitK_ > 0.0f) {
        const float limit = step * (rateLimitK_ > step ? rateLimitK_ : step);
        const float gap = target - indication_;
        // A gap smaller than the limit is closed exactly, so the indication settles on the target
        // and does not swing around it.
        if ((gap < 0.0f ? -gap : gap) < limit)
            indication_ = target;
        else
            indication_ += gap > 0.0f ? limit : -limit;
    } else {
        indication_ = target;
    }
    return indication_;
}

// Builds the id once, as the unit id followed by each address part in index order, separated by
// dots. Later changes of address leave it as it is.
void CSubsystem::makeUniqueId() {
    if (!uniqueId_.isEmpty()) return;
    char id[5];
    getUnitIdText(id);
    uniqueId_.assignText(id);
    // The parts are read from the message, so it is built here if prepareMessages() has not run
    // yet.
    if (!messageInfo_) buildMessageInfo();
    if (!messageInfo_) {
        GTFO("Unable to initialize Info Message");
        return;
    }
    for (int i = 0; i < kAddressPartCount; ++i) {
        uniqueId_.appendText(".");
        uniqueId_.appendInt(messageInfo_->addressPart(i));
    }
}

// Tries a data request first and falls back to a refresh request, for units that answer only the
// latter. The result is null if neither finds a responder.
CEventHandler* CSubsystem::findResponder(std::uint32_t unitIdTag, std::int32_t hardware, std::int32_t unit) {
    EventMessage message(this);
    message.setAddressPart(kAddressHardware, hardware);
    message.setAddressPart(kAddressUnit, unit);
    message.send(kMessageGetData, unitIdTag, 0);
    if (!message.responder) message.send(kSubsystemRefresh, unitIdTag, 0);
    return message.responder;
}

// Wraps the message in a begin and end pair, the same nesting a master control has in a
// description. A null message writes nothing, not even the pair.
void writeMessageObject(CStream& stream, const EventMessage* message) {
    if (!message) return;
    stream.writeTag("bgno", CStreamableObject::kBeginComment);
    stream.indent();
    EventMessage::writeSpec(stream, message);
    stream.outdent();
    stream.writeTag("endo", CStreamableObject::kEndComment);
}

// The program instance creates the object when there is one; otherwise the plugin registry does.
CSubsystem* CreateSubsystem(std::uint32_t tag, int) {
    CStreamableObject* object =
        gZylInstance ? gZylInstance->create(category::subs, tag) : createPluginObject(category::subs, tag);
    char text[5];
    tagToString(tag, text);
    if (!object) {
        GTFO("Subsystem is not registered (%s)", text);
        return nullptr;
    }
    CSubsystem* subsystem = dynamic_cast<CSubsystem*>(object);
    // Catches an object that is no subsystem and one whose class tag differs from the requested
    // tag. It is deleted through the original pointer, since the cast one may be null.
    if (!subsystem || subsystem->classTag() != tag) {
        delete object;
        GTFO("CreateSubsystem: wrong system type returned");
        return nullptr;
    }
    return subsystem;
}
