/*
 * Keeps the switches of an aircraft's audio panel, works out which marker beacon it is over, and
 * turns clicks of the mike key into requests for airport lighting. Nearly everything meets in
 * `switches_`, whose bits follow the order of the switch tags; its three marker bits are
 * recomputed by each marker update and are not settings. Messages reach the panel through
 * receiveMessage, which turns a tag into a bit, reads or changes it, and announces changes in a
 * message of its own. The poll drives the markers and the click counting.
 */
#include "core/radio/audiopanel.h"

#include <cmath>
#include <cstring>

#include "core/input/controls.h"
#include "core/navdb/comm.h"
#include "core/navdb/ils.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "support/tag.h"

const SClassInfo CAudioPanelRadio::classRecord("CAudioPanelRadio", makeTag("adio"), nullptr, &CRadio::classRecord, 0);

namespace {

// Used both to bind the key and to ask whether it is still down; the two must name the same
// command, or a release would not be noticed properly.
constexpr std::uint32_t kMikeKey = makeTag("mike");

// The switch tags by bit, and the light tags of the switches that have one.
constexpr const char* kSwitchTags[32] = {"auto", "com1", "com2", "com3", "nav1", "nav2", "nvfl", "mkr1",
                                         "mkr2", "dme1", "dme2", "aux ", "moni", "outr", "midl", "innr",
                                         "adf1", "adf2", "adfl", "hf1 ", "hf2 ", "emg ", "spk ", "st  ",
                                         "mic1", "mic2", "mic3", "cabn", "mhf1", "mhf2", "mpge", "mmsk"};
struct SPanelLightTag {
    const char* tag;
    int bit;
};
// The bit is written out because the list has gaps: bits 13 to 15 (the markers) and 24 and up have
// no light tag.
constexpr SPanelLightTag kPanelLightTags[] = {
    {"atoi", 0},  {"cm1i", 1},  {"cm2i", 2},  {"cm3i", 3},  {"nv1i", 4},  {"nv2i", 5},  {"nvfi", 6},
    {"mk1i", 7},  {"mk2i", 8},  {"dm1i", 9},  {"dm2i", 10}, {"auxi", 11}, {"mtri", 12}, {"ad1i", 16},
    {"ad2i", 17}, {"adfi", 18}, {"hf1i", 19}, {"hf2i", 20}, {"emgi", 21}, {"spki", 22}, {"sti ", 23},
};
// The position here is the index into volumes_, so the order is fixed by that array.
constexpr const char* kVolumeTags[5] = {"svol", "mvol", "d1vl", "d2vl", "stvl"};

// The bits a `setd` of the switch's tag (or light tag) sets through its selector.
constexpr std::uint32_t kSelectorBits = 0x00FF1FFFu;

// Gives the bit number, or -1 for a tag that is no switch; bit 0 is a valid result, so callers
// test for >= 0.
int switchBitOfTag(std::uint32_t tag) {
    for (int bit = 0; bit < 32; ++bit)
        if (tag == makeTag(kSwitchTags[bit])) return bit;
    return -1;
}
int lightBitOfTag(std::uint32_t tag) {
    for (const SPanelLightTag& light : kPanelLightTags)
        if (tag == makeTag(light.tag)) return light.bit;
    return -1;
}
int volumeOfTag(std::uint32_t tag) {
    for (int i = 0; i < 5; ++i)
        if (tag == makeTag(kVolumeTags[i])) return i;
    return -1;
}

// A negative value toggles the bit; otherwise only the lowest bit of the value counts, so 3 sets
// and 2 clears.
std::uint32_t applySwitchValue(std::uint32_t flags, std::uint32_t bit, std::int32_t value) {
    if (value < 0) return flags ^ bit;
    return (value & 1) ? (flags | bit) : (flags & ~bit);
}

// Runs with the target given to the key bindings, which the constructor sets to the panel; for
// another kind of target it does nothing.
int micKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* panel = dynamic_cast<CAudioPanelRadio*>(target)) panel->micKeyDown();
    return 1;
}

// The markers in the order their tones and messages go: outer, middle, inner.
struct SMarkerKind {
    // Compared with the type of a CILS entry to tell which marker it is.
    std::uint32_t componentType;
    std::uint32_t bit;
    const char* sound;
};
constexpr SMarkerKind kMarkerKinds[3] = {
    {ilscomponent::kOuterMarker, CAudioPanelRadio::kOuterMarker, "outr"},
    {ilscomponent::kMiddleMarker, CAudioPanelRadio::kMiddleMarker, "midl"},
    {ilscomponent::kInnerMarker, CAudioPanelRadio::kInnerMarker, "innr"},
};
constexpr std::uint32_t kMarkerBits =
    CAudioPanelRadio::kOuterMarker | CAudioPanelRadio::kMiddleMarker | CAudioPanelRadio::kInnerMarker;
// Either of the two switches is enough to make the markers heard.
constexpr std::uint32_t kMarkerAudio = CAudioPanelRadio::kMarker1 | CAudioPanelRadio::kMarker2;

}  // namespace

CAudioPanelRadio::CAudioPanelRadio() : CAudioPanelRadio(nullptr) {}

CAudioPanelRadio::CAudioPanelRadio(CVehicle* owner)
    : CRadio(owner, makeTag("adio")), keyBindings_(std::make_unique<CControlManager>(0)) {
    kindBits_ = radiokind::kAudioPanel;
    setUpdatePeriod(0.2f);
    // The bindings point back at this very panel, so each panel needs its own set and cannot share
    // another's.
    keyBindings_->setTarget(this);
    keyBindings_->bind(kMikeKey, &micKeyCallback);
}

// Takes the bindings out of use before the panel they point to is gone.
CAudioPanelRadio::~CAudioPanelRadio() { keyBindings_->setActive(nullptr); }

// Five bytes: the four letters and the terminating zero.
void CAudioPanelRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "adio", 5); }

// Built through the constructor so that the copy gets key bindings aimed at itself; copyFrom then
// brings over the settings.
CAudioPanelRadio* CAudioPanelRadio::clone() const {
    auto* copy = new CAudioPanelRadio(ownerVehicle());
    copy->copyFrom(*this);
    return copy;
}

void CAudioPanelRadio::vehicleMadeCurrent(int current) {
    keyBindings_->setActive(current ? this : nullptr);
    // The key counts as let go, but not as a click: countClicks adds a click only if it finds the
    // held flag set.
    if (!current) micKeyHeld_ = 0;
}

// A key press or click count in progress is not copied.
void CAudioPanelRadio::copyFrom(const CAudioPanelRadio& other) {
    CRadio::assign(other);
    switches_ = other.switches_;
    // Of the mic switches only these two bits carry over; the others start cleared in the copy.
    micSwitches_ = other.micSwitches_ & (kMicCopilot | kMicMonitor);
    selectorPosition_ = other.selectorPosition_;
    speakerSetting_ = other.speakerSetting_;
    markerSensitivity_ = other.markerSensitivity_;
    std::memcpy(volumes_, other.volumes_, sizeof volumes_);
}

void CAudioPanelRadio::setSwitch(std::uint32_t bit, std::int32_t value) {
    switches_ = applySwitchValue(switches_, bit, value);
}

void CAudioPanelRadio::setMicSwitch(std::uint32_t bit, std::int32_t value) {
    micSwitches_ = applySwitchValue(micSwitches_, bit, value);
}

// `unit` runs from 1 to 3 and is not checked here; unit 1 is kCom1 itself.
void CAudioPanelRadio::selectCom(int unit, std::int32_t value) {
    const std::uint32_t bit = kCom1 << (unit - 1);
    setSwitch(bit, value);
    // Read back from the switches because a negative value toggles, so the value alone does not
    // tell the new state.
    const bool selected = (switches_ & bit) != 0;
    ::audioSelectionChanged(ownerVehicle(), selected ? 1 : 0, selected ? 1.0f : 0.0f, radiokind::kCom, unit);
}

void CAudioPanelRadio::selectNav(int unit, std::int32_t value) {
    const std::uint32_t bit = kNav1 << (unit - 1);
    setSwitch(bit, value);
    const bool selected = (switches_ & bit) != 0;
    ::audioSelectionChanged(ownerVehicle(), selected ? 1 : 0, selected ? 1.0f : 0.0f, radiokind::kNav, unit);
}

// Tells the new state of this switch for the markers lit at the moment; with none lit, no message
// goes out.
void CAudioPanelRadio::selectMarker(std::uint32_t bit, std::int32_t value) {
    setSwitch(bit, value);
    sendMarkerTones((switches_ & bit) != 0);
}

bool CAudioPanelRadio::isComSelected(int unit) const {
    // The range is tested first, so that a unit of 0 never reaches the shift with a count of -1.
    return unit >= 1 && unit <= 3 && (switches_ & (kCom1 << (unit - 1))) != 0;
}

bool CAudioPanelRadio::isNavSelected(int unit) const {
    return unit >= 1 && unit <= 2 && (switches_ & (kNav1 << (unit - 1))) != 0;
}

bool CAudioPanelRadio::comLight(int unit) const { return isPowered() && isComSelected(unit); }

bool CAudioPanelRadio::navLight(int unit) const { return isPowered() && isNavSelected(unit); }

// The position is kept as a power of two: from 1 it goes through 2, 4 and 8 to 16 and stays there.
std::int32_t CAudioPanelRadio::selectorUp() {
    if (selectorPosition_ < 16) selectorPosition_ *= 2;
    return selectorPosition_;
}

std::int32_t CAudioPanelRadio::selectorDown() {
    if (selectorPosition_ > 1) selectorPosition_ /= 2;
    return selectorPosition_;
}

// Searches from the cabin position (4) down, so with several mic switches on the highest wins; 0
// means none is on.
std::int32_t CAudioPanelRadio::micSelector() const {
    for (int position = 4; position >= 1; --position)
        if (switches_ & (kMic1 << (position - 1))) return position;
    return 0;
}

// Expects a message whose value is already set, and adds the address by which a listener can tell
// the unit and the data tag that changed.
void CAudioPanelRadio::sendChange(std::uint32_t tag, EventMessage& message) {
    message.setAddressPart(kAddressUnit, unitNumber());
    message.setAddressPart(kAddressHardware, hardware::RADIO);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(tag));
    message.id = makeTag("chan");
    message.group = makeTag("adio");
    CEventHandler::forwardMessage(message.id, message.group, message);
}

void CAudioPanelRadio::notifyReal(std::uint32_t tag, double value) {
    EventMessage message(this);
    message.initReal(this, value, hardware::RADIO, 0);
    sendChange(tag, message);
}

void CAudioPanelRadio::notifyInt(std::uint32_t tag, std::int32_t value) {
    EventMessage message(this);
    message.initInt(this, value, hardware::RADIO, 0);
    sendChange(tag, message);
}

// `on` is the value sent, not a condition: with false, each lit marker still gets a message,
// carrying 0.
void CAudioPanelRadio::sendMarkerTones(bool on) {
    // Outer, inner, middle: the order the messages have always gone in.
    static constexpr std::uint32_t kOrder[3] = {kOuterMarker, kInnerMarker, kMiddleMarker};
    static constexpr const char* kTags[3] = {"outr", "innr", "midl"};
    for (int i = 0; i < 3; ++i) {
        if (!(switches_ & kOrder[i])) continue;
        EventMessage message(this);
        message.initInt(this, on ? 1 : 0, 0, 0);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(kTags[i])));
        message.id = makeTag("chan");
        message.group = makeTag("mrkr");
        CEventHandler::forwardMessage(message.id, message.group, message);
    }
}

void CAudioPanelRadio::updateMarkers() {
    // Kept from the last update, because a tone is started or stopped only when a marker bit
    // changes.
    const std::uint32_t before = switches_ & kMarkerBits;
    // Cleared before the owner is tested, so a panel without a vehicle shows no marker.
    switches_ &= ~kMarkerBits;
    CVehicle* owner = ownerVehicle();
    if (!owner) return;
    const SPosition& at = owner->position();
    const double height = at.altitude - globeGroundAltitude(at);
    // A sensitivity of 2 selects the wide area, every other value the narrow one. At 500 ft above
    // the ground the half width shrinks to half; at or below ground level it is 0 or negative, and
    // the strict comparisons below then find no marker.
    double half = markerSensitivity_ == 2 ? kWideMarkerArea : kNarrowMarkerArea;
    // Below 1,000 ft above the ground the square narrows with the height.
    if (height < 1000.0) half = std::fmin(half, height * 0.001 * half);
    if (gDBCache) {
        const CILSList& list = gDBCache->ilsList;
        // The list counts from 1 up to and including count().
        for (std::uint32_t i = 1; i <= list.count(); ++i) {
            const CILS* marker = list.at(i);
            for (const SMarkerKind& kind : kMarkerKinds) {
                if (marker->type != kind.componentType) continue;
                const SVector v = subtractPosition(at, marker->position);
                if (std::fabs(v.x) < half && std::fabs(v.z) < half) switches_ |= kind.bit;
            }
        }
    }
    // Together with the next line this leaves at most one marker bit: inner goes before middle,
    // middle before outer. An aircraft inside both the middle and the outer area shows only the
    // middle.
    if (switches_ & kInnerMarker) switches_ &= ~(kMiddleMarker | kOuterMarker);
    if (switches_ & kMiddleMarker) switches_ &= ~kOuterMarker;
    // With both marker switches off the bits are still kept, so they can be read by message, but
    // no tone is started or stopped here.
    if (!(switches_ & kMarkerAudio)) return;
    for (const SMarkerKind& kind : kMarkerKinds) {
        const bool now = (switches_ & kind.bit) != 0;
        // Skips a marker whose state has not changed; otherwise the tone would be started anew on
        // each update over the beacon.
        if (now == ((before & kind.bit) != 0)) continue;
        if (!gFlightSoundEngine) continue;
        if (now)
            gFlightSoundEngine->playVehicleEffect(owner, kind.sound, 0);
        else
            gFlightSoundEngine->stopEffect(owner, kind.sound);
    }
}

void CAudioPanelRadio::micKeyDown() {
    micKeyHeld_ = 1;
    // The exact comparison with 0.0 works because countClicks sets the window to exactly that when
    // it runs out. Further presses within a running window do not extend it.
    if (clickWindow_ == 0.0) {
        clickWindow_ = kClickWindow;
        clickCount_ = 0;
    }
}

// Goes through the com units whose mic switch is on, so several stations may be asked at once. A
// unit without a radio or a station is passed over.
void CAudioPanelRadio::requestAirportLights(std::int32_t level) {
    CVehicle* owner = ownerVehicle();
    for (int unit = 1; unit <= 3; ++unit) {
        if (!(switches_ & (kMic1 << (unit - 1)))) continue;
        CRadio* com = findRadioByKind(owner, radiokind::kCom, unit);
        const CComm* station = com ? com->atcStation() : nullptr;
        if (!station) continue;
        // Unit 3 works only with a CTAF station, units 1 and 2 with a multicom station as well.
        const std::uint32_t accepted = unit == 3 ? CComm::kCTAF : (CComm::kCTAF | CComm::kMulticom);
        if ((station->flags & accepted) && situation)
            situation->requestPilotLighting(station->airportKey.text(), kLightMinutes, level);
    }
}

void CAudioPanelRadio::countClicks(double elapsed) {
    if (micKeyHeld_) {
        // The press comes in through the key binding, but the release is found here by asking;
        // without an event manager the key counts as released.
        micKeyHeld_ = controlEventManager && controlEventManager->isCommandDown(kMikeKey) ? 1 : 0;
        if (!micKeyHeld_) {
            ++clickCount_;
            // Each level is requested as its count is reached, without waiting for the window to
            // end: seven clicks ask for level 1, then 2, then 3. Counts between and above these
            // ask for nothing.
            const std::int32_t level = clickCount_ == 3 ? 1 : clickCount_ == 5 ? 2 : clickCount_ == 7 ? 3 : 0;
            if (level) requestAirportLights(level);
        }
    }
    clickWindow_ -= elapsed;
    // A release found only after the window has run out is still counted above, then dropped here
    // with the rest.
    if (clickWindow_ <= 0.0) {
        clickWindow_ = 0.0;
        clickCount_ = 0;
    }
}

void CAudioPanelRadio::poll(float& elapsed) {
    updateMarkers();
    countClicks(elapsed);
}

int CAudioPanelRadio::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Only messages for this panel's group and unit number are handled below; the rest go to the
    // base class.
    if (message.group != unitId() || !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CRadio::receiveMessage(id, group, message);
    const std::uint32_t tag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == makeTag("trig") && tag == makeTag("mrkr")) {
        // Sends the present marker state again on request, without changing anything.
        sendMarkerTones((switches_ & kMarkerAudio) != 0);
        message.setResponder(this);
        return 1;
    }
    // Each lookup gives -1 when the tag is not of its kind, and a tag may match none of them.
    const int switchBit = switchBitOfTag(tag);
    const int lightBit = lightBitOfTag(tag);
    const int volume = volumeOfTag(tag);
    if (id == kMessageGetData) {
        if (switchBit >= 0) {
            message.replyInt(this, (switches_ >> switchBit) & 1);
            return 1;
        }
        if (lightBit >= 0) {
            message.replyInt(this, light(1u << lightBit) ? 1 : 0);
            return 1;
        }
        if (volume >= 0) {
            message.replyFloat(this, volumes_[volume]);
            return 1;
        }
        switch (tag) {
            case makeTag("mkr "):
                message.replyInt(this, (switches_ & kMarkerAudio) ? 1 : 0);
                return 1;
            case makeTag("dme "):
                message.replyInt(this, (switches_ & (kDme1 | kDme2)) ? 1 : 0);
                return 1;
            case makeTag("mkri"):
                message.replyInt(this, light(kMarker1) || light(kMarker2) ? 1 : 0);
                return 1;
            case makeTag("dmei"):
                message.replyInt(this, light(kDme1) || light(kDme2) ? 1 : 0);
                return 1;
            case makeTag("mssw"):
                message.replyInt(this, micSelector());
                return 1;
            case makeTag("mcpt"):
                message.replyInt(this, (micSwitches_ & kMicCopilot) ? 1 : 0);
                return 1;
            case makeTag("mmtn"):
                message.replyInt(this, (micSwitches_ & kMicMonitor) ? 1 : 0);
                return 1;
            case makeTag("spkr"):
                message.replyInt(this, speakerSetting_);
                return 1;
            case makeTag("sens"):
                message.replyInt(this, markerSensitivity_);
                return 1;
            default:
                break;
        }
    } else if (id == kMessageSetData) {
        if (volume >= 0) {
            double value = 0.0;
            message.getDoubleValue(value);
            volumes_[volume] = static_cast<float>(value);
            notifyReal(tag, value);
            message.setResponder(this);
            return 1;
        }
        std::int32_t value = 0;
        message.getIntConverted(value);
        // Reduced to 0 or 1 because applySwitchValue would toggle on -1 and clear on 2; a message
        // can thus only switch on or off.
        const std::int32_t on = value != 0 ? 1 : 0;
        const int bit = switchBit >= 0 ? switchBit : lightBit;
        // The mask lets through bits 0 to 12 and 16 to 23, the ones that also have a light tag.
        // Bit 13, the outer marker, fails the test and goes on to the plain switch case below.
        if (bit >= 0 && (kSelectorBits >> bit & 1)) {
            switch (bit) {
                case 1:
                case 2:
                case 3:
                    // For the com switches the bit number is also the unit number.
                    selectCom(bit, on);
                    break;
                case 4:
                case 5:
                    // Bits 4 and 5 become nav units 1 and 2.
                    selectNav(bit - 3, on);
                    break;
                case 7:
                case 8:
                    selectMarker(1u << bit, on);
                    break;
                default:
                    setSwitch(1u << bit, on);
                    break;
            }
            notifyInt(tag, (switches_ >> bit) & 1);
            message.setResponder(this);
            return 1;
        }
        // Left over for this are the marker bits and bits 24 to 31. Each is set by itself, so
        // several mic switches can be on together; a marker bit set here lasts until the next
        // marker update.
        if (switchBit >= 0) {
            setSwitch(1u << switchBit, on);
            notifyInt(tag, on);
            message.setResponder(this);
            return 1;
        }
        switch (tag) {
            case makeTag("mcpt"):
            case makeTag("mmtn"): {
                const std::uint32_t bitOfMic = tag == makeTag("mcpt") ? kMicCopilot : kMicMonitor;
                setMicSwitch(bitOfMic, on);
                notifyInt(tag, on);
                message.setResponder(this);
                return 1;
            }
            case makeTag("mssw"):
                if (value >= 1 && value <= 4) {
                    // Clearing all four first leaves exactly one position on: a value of 2 sets
                    // bit 25, the "mic2" switch, which micSelector reads back as 2.
                    switches_ &= ~(kMic1 | kMic2 | kMic3 | kCabin);
                    switches_ |= 1u << (23 + value);
                }
                notifyInt(tag, value);
                message.setResponder(this);
                return 1;
            case makeTag("spkr"):
                speakerSetting_ = value;
                notifyInt(tag, value);
                message.setResponder(this);
                return 1;
            case makeTag("sens"):
                markerSensitivity_ = value;
                notifyInt(tag, value);
                message.setResponder(this);
                return 1;
            default:
                break;
        }
    }
    // Also reached by a tag or message id that none of the cases above took.
    return CRadio::receiveMessage(id, group, message);
}
