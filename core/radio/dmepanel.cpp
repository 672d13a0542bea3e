/*
 * Implements two DME panels that turn the distance to a navaid into distance, speed and time
 * readouts. Connecting a panel finds the vehicle's radio manager and picks the radio for the
 * current mode; each poll of an active panel then passes a station to the shared sampling code,
 * and the text methods format the stored readings. A station comes either from the selected radio
 * or from a hold, for which the panel keeps its own counted reference. Mode changes after loading
 * go through setMode, which keeps the held station and the selected radio in step with the mode.
 */
#include "core/radio/dmepanel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/polar.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CDMEPanel::classRecord("CDMEPanel", makeTag("dmep"), &newObjectAs<CSubsystem, CDMEPanel>,
                                        &CDependent::classRecord, 0);
const SClassInfo CDME2Panel::classRecord("CDME2Panel", makeTag("dme2"), &newObjectAs<CSubsystem, CDME2Panel>,
                                         &CDependent::classRecord, 0);

namespace {

constexpr float kDMESamplePeriod = 2.0f;  // seconds
constexpr double kFeetPerNauticalMile = 6076.0;
constexpr double kFeetPerSecondPerKnot = 1.689;

// A new reference to the radio's DME station when it is a database navaid, else none: the DME
// of an ILS cannot be held.
CBasicNavaid* holdableStationOf(const CRadio* radio) {
    // No radio, no station or a station of another kind all give null, which callers store as
    // "nothing held". A non-null result carries a reference that the caller must give back through
    // dropStation.
    if (!radio) return nullptr;
    CBasicNavaid* station = radio->dmeStation();
    if (!station || std::strncmp(station->kindTag, "naid", 4) != 0) return nullptr;
    return station->retain();
}

// Takes the pointer by reference and clears it, so a second call does nothing and a reference is
// never released twice.
void dropStation(CBasicNavaid*& station) {
    if (station) station->release();
    station = nullptr;
}

CRadioManager* ownerRadioManager(const CSimulatedObject* owner) {
    // An owner that is not a vehicle turns into null in the cast, and that null is what
    // radioManagerOf receives.
    return radioManagerOf(dynamic_cast<const CVehicle*>(owner));
}

// A message addressed to the panel, with the data tag it asks.
bool dmeMessageFor(const CSubsystem& panel, EventMessage& message, std::uint32_t& dataTag) {
    // The data tag is read after the address check; for a message meant for another object dataTag
    // keeps the caller's value.
    if (!panel.isAddressedBy(message)) return false;
    dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    return true;
}

// A readout of a panel: "" while the panel is not active.
void dmeReadout(std::int32_t active, void (*format)(float, StringSB&), float value, StringSB& out) {
    if (active)
        format(value, out);
    else
        out = "";
}

}  // namespace

// ---- readings and their texts ----

void SDMEReadings::sample(float step, CBasicNavaid* station, const CSimulatedObject* owner) {
    sampleClock += step;
    if (!(sampleClock > kDMESamplePeriod)) return;
    // Subtracting the period instead of zeroing the clock carries the remainder over: steps of 1.5
    // and 1.0 s reach 2.5, take a sample and leave 0.5 s towards the next.
    sampleClock -= kDMESamplePeriod;
    if (!station || !owner || !station->hasDME() || !station->inServiceVolume(owner->position())) {
        // Clearing sets the distance to -1, so the next good sample counts as a first reading and
        // no speed is computed across the gap.
        clear();
        return;
    }
    const auto d = static_cast<float>(station->position.polarTo(owner->position()).radius);
    // A first reading has nothing to compare with: speed and time wait for the second.
    if (distance < 0.0f) {
        groundSpeed = -1.0f;
        timeToStation = -1.0f;
    } else {
        // Half the change in distance is feet per second over the 2 s period, and fabs makes
        // flying towards and away from the station read alike. From 60760 to 60360 ft the change
        // is 400 ft, so the speed is 200 ft/s and the time 60360 / 200 = 301.8 s. An unchanged
        // distance would divide by zero, so the time becomes -1 and shows as dashes.
        groundSpeed = std::fabs(d - distance) * 0.5f;
        timeToStation = groundSpeed == 0.0f ? -1.0f : d / groundSpeed;
    }
    distance = d;
}

void formatDMEDistance(float distanceFeet, StringSB& out) {
    const double nm = distanceFeet / kFeetPerNauticalMile;
    char text[32];
    // A negative distance is the mark for no reading. As an example of the formatting, 60360 ft is
    // 9.93 nm and shows as "09.9"; from 100 nm the fraction is cut off, not rounded.
    if (distanceFeet < 0.0f || nm >= 1000.0)
        std::snprintf(text, sizeof text, "---");
    else if (nm < 100.0)
        std::snprintf(text, sizeof text, "%04.1f", nm);
    else
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(nm));
    out = text;
}

void formatDMESpeed(float feetPerSecond, StringSB& out) {
    char text[32];
    // The limit is tested in feet per second, before the conversion. 1000 ft/s is about 592 knots,
    // so the text fits three digits; 200 ft/s shows as "118".
    if (feetPerSecond >= 0.0f && feetPerSecond < 1000.0f)
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(feetPerSecond / kFeetPerSecondPerKnot));
    else
        std::snprintf(text, sizeof text, "---");
    out = text;
}

void formatDMETime(float seconds, StringSB& out) {
    char text[32];
    // 6000 s is 100 minutes, the first value that would need a third digit. Whole minutes are cut
    // off, so 301.8 s shows as "05".
    if (seconds >= 0.0f && seconds < 6000.0f)
        std::snprintf(text, sizeof text, "%02d", static_cast<int>(seconds / 60.0f));
    else
        std::snprintf(text, sizeof text, "--");
    out = text;
}

// ---- the three-position panel ----

CDMEPanel::CDMEPanel() : CDependent(makeTag("dmep")) { hardware_ = hardware::OTHER; }

CDMEPanel::~CDMEPanel() { dropStation(heldStation); }

// The "hold" tag has no value, as its presence sets the flag. The mode is stored without going
// through setMode, since the radio manager is looked up later, in connect; a description that
// starts in HOLD therefore has no station held.
int CDMEPanel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("hold"):
            hasHold = 1;
            return kHandled;
        case makeTag("mode"):
            stream.readInt(mode);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CDMEPanel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The panel's own settings go just to a stream whose caller is "sveh"; others get the
    // CDependent part alone. The tags and values mirror what handleTag reads, so the two must
    // change together.
    if (!stream.callerIs("sveh")) return;
    if (hasHold) stream.writeTag("hold", "-- Has Hold Mode --");
    stream.writeTag("mode", "-- Default Mode --");
    stream.writeInt(mode);
}

void CDMEPanel::connect() {
    CDependent::connect();
    // Without an owner, a manager copied in by clone stays in place.
    if (owner_) radioManager = ownerRadioManager(owner_);
    if (!radioManager) GTFO("DME Panel: No Radio Manager");
    selectRadio();
}

void CDMEPanel::selectRadio() {
    if (!radioManager) {
        selectedRadio = nullptr;
        return;
    }
    // The mode doubles as the radio number given to the manager, so kNav1 and kNav2 must keep the
    // values 1 and 2. Any other mode, HOLD included, leaves no radio selected.
    if (mode == kNav1 || mode == kNav2)
        selectedRadio = radioManager->findRadioByKind(radiokind::kNav, mode);
    else
        selectedRadio = nullptr;
}

void CDMEPanel::setMode(std::int32_t newMode) {
    dropStation(heldStation);
    // The station must be taken before selectRadio runs, because that call clears selectedRadio
    // for HOLD. If the radio has no station that can be held, the panel still enters HOLD and the
    // next sample clears the readings.
    if (newMode == kHold) heldStation = holdableStationOf(selectedRadio);
    mode = newMode;
    selectRadio();
}

// From NAV2 the knob stops at HOLD when the panel has it and the caller allows it; from HOLD or
// NAV1 it ends at NAV1. knobRight is the mirror image, so without a hold NAV1 goes straight to
// NAV2.
void CDMEPanel::knobLeft(std::int32_t holdable) {
    if (mode == kNav2)
        setMode(hasHold && holdable ? kHold : kNav1);
    else
        setMode(kNav1);
}

void CDMEPanel::knobRight(std::int32_t holdable) {
    if (mode == kNav1)
        setMode(hasHold && holdable ? kHold : kNav2);
    else
        setMode(kNav2);
}

void CDMEPanel::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // An inactive panel gathers no time and keeps its old readings, while the text methods return
    // an empty text.
    if (!isActive()) return;
    CBasicNavaid* station = heldStation;
    // The radio is asked at each poll, so the station follows a retuning. In HOLD the kept station
    // is used whatever the radio receives.
    if (selectedRadio && mode != kHold) station = selectedRadio->dmeStation();
    readings.sample(elapsed, station, owner_);
}

void CDMEPanel::distanceText(StringSB& out) const {
    dmeReadout(isActive(), &formatDMEDistance, readings.distance, out);
}

void CDMEPanel::speedText(StringSB& out) const { dmeReadout(isActive(), &formatDMESpeed, readings.groundSpeed, out); }

void CDMEPanel::timeText(StringSB& out) const { dmeReadout(isActive(), &formatDMETime, readings.timeToStation, out); }

int CDMEPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    std::uint32_t dataTag = 0;
    // The tag starts at 0 and is compared just when the message is addressed to this panel.
    // Requests other than get and set fall through to CDependent.
    if (dmeMessageFor(*this, message, dataTag) && dataTag == makeTag("mode")) {
        if (id == kMessageGetData) {
            message.answerInt(this, mode);
            return 1;
        }
        if (id == kMessageSetData) {
            // Setting goes through setMode, so a message has the same effect on the hold and the
            // radio as the knob.
            setMode(message.intValue());
            return 1;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

CDMEPanel* CDMEPanel::clone() const {
    auto* copy = new CDMEPanel;
    // Assigns the CDependent part alone, as the panel's own copy assignment is deleted. A field
    // added to the class has to be copied by hand below.
    static_cast<CDependent&>(*copy) = *this;
    copy->mode = mode;
    copy->hasHold = hasHold;
    copy->readings = readings;
    // The copy keeps the readings but must gather a full period of its own before it samples.
    copy->readings.sampleClock = 0.0f;
    copy->radioManager = radioManager;
    copy->selectedRadio = selectedRadio;
    // The copy needs its own reference, because both destructors release one. The manager and
    // radio pointers are not owned and are simply shared.
    copy->heldStation = heldStation ? heldStation->retain() : nullptr;
    return copy;
}

// ---- the CH / SEL panel ----

CDME2Panel::CDME2Panel() : CDependent(makeTag("dme2")) { hardware_ = hardware::OTHER; }

CDME2Panel::~CDME2Panel() { dropStation(heldStation); }

int CDME2Panel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("hold"):
            hasHold = 1;
            return kHandled;
        case makeTag("mode"):
            stream.readInt(mode);
            return kHandled;
        case makeTag("sel_"):
            stream.readInt(select);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CDME2Panel::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (hasHold) stream.writeTag("hold", "-- Has Hold Mode --");
    stream.writeTag("mode", "-- Default CH Mode --");
    stream.writeInt(mode);
    stream.writeTag("sel_", "-- Default SEL Mode --");
    stream.writeInt(select);
}

// The power switch counts as activity here, so switching it off stops polling, blanks the texts
// and blocks both step methods through this one test.
std::int32_t CDME2Panel::isActive() const { return CDependent::isActive() && powerOn ? 1 : 0; }

void CDME2Panel::connect() {
    CDependent::connect();
    if (owner_) radioManager = ownerRadioManager(owner_);
    if (!radioManager) GTFO("DMEPanel: No Radio Manager");
    selectRadios();
}

void CDME2Panel::selectRadios() {
    if (!radioManager) return;
    // Both radios are looked up in every mode, since a hold may need either one. The numbers are
    // written out because kNav2 is 3 in this panel, not the radio's number. In the hold modes no
    // radio is selected, which makes poll use the held station.
    nav1Radio = radioManager->findRadioByKind(radiokind::kNav, 1);
    nav2Radio = radioManager->findRadioByKind(radiokind::kNav, 2);
    selectedRadio = mode == kNav1 ? nav1Radio : mode == kNav2 ? nav2Radio : nullptr;
}

void CDME2Panel::setMode(std::int32_t newMode) {
    dropStation(heldStation);
    // Each hold takes its station from its own radio and not from the selected one, so it can be
    // entered from any position.
    if (newMode == kHold1)
        heldStation = holdableStationOf(nav1Radio);
    else if (newMode == kHold2)
        heldStation = holdableStationOf(nav2Radio);
    mode = newMode;
    selectRadios();
}

void CDME2Panel::stepMode(std::int32_t allowHold) {
    if (!isActive()) return;
    // Wide: a description may have left any mode, and past the last position comes the first.
    std::int64_t next = std::int64_t{mode} + 1;
    // Without holds the step skips one further: from 1, next is 2 and becomes 3; from 3, next is
    // 4, becomes 5 and wraps to 1.
    if (!allowHold && (next == kHold1 || next == kHold2)) ++next;
    if (next > kHold2) next = kNav1;
    setMode(static_cast<std::int32_t>(next));
}

void CDME2Panel::stepSelect() {
    if (!isActive()) return;
    // Comparing before adding keeps even the largest integer from overflowing, and a value above
    // kIdent returns to kSpeed.
    select = select >= kIdent ? kSpeed : select + 1;
}

std::int32_t CDME2Panel::togglePower() {
    // Flips between 1 and 0, which relies on powerOn holding nothing else. Unlike the step methods
    // it does not test isActive, or a panel switched off could not be switched on again.
    powerOn = 1 - powerOn;
    return powerOn;
}

void CDME2Panel::poll(float& elapsed) {
    CDependent::poll(elapsed);
    if (!isActive()) return;
    CBasicNavaid* station = selectedRadio ? selectedRadio->dmeStation() : heldStation;
    readings.sample(elapsed, station, owner_);
}

void CDME2Panel::distanceText(StringSB& out) const {
    dmeReadout(isActive(), &formatDMEDistance, readings.distance, out);
}

void CDME2Panel::speedText(StringSB& out) const { dmeReadout(isActive(), &formatDMESpeed, readings.groundSpeed, out); }

void CDME2Panel::timeText(StringSB& out) const { dmeReadout(isActive(), &formatDMETime, readings.timeToStation, out); }

void CDME2Panel::identText(StringSB& out) const {
    if (!isActive()) {
        out = "";
        return;
    }
    // The kind is checked before the cast to CNavaid below, which is valid just for a 'naid'
    // station. In NAV1 and NAV2 nothing is held, so the text stays as the caller passed it.
    if (!heldStation || std::strncmp(heldStation->kindTag, "naid", 4) != 0 || readings.distance < 0.0f) return;
    out = static_cast<const CNavaid*>(heldStation)->identifier;
}

void CDME2Panel::selectedText(StringSB& out) const {
    if (!isActive()) {
        out = "";
        return;
    }
    // Descriptions and messages can store any number in select; one without a readout leaves the
    // text unchanged.
    switch (select) {
        case kSpeed:
            speedText(out);
            break;
        case kTime:
            timeText(out);
            break;
        case kIdent:
            identText(out);
            break;
        default:
            break;
    }
}

int CDME2Panel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    std::uint32_t dataTag = 0;
    // Both tags share one path, and the flag below picks the field. Setting the mode also updates
    // the hold and the radios, while setting the selector just stores the number.
    if (dmeMessageFor(*this, message, dataTag) && (dataTag == makeTag("mode") || dataTag == makeTag("sel_"))) {
        const bool isMode = dataTag == makeTag("mode");
        if (id == kMessageGetData) {
            message.answerInt(this, isMode ? mode : select);
            return 1;
        }
        if (id == kMessageSetData) {
            if (isMode)
                setMode(message.intValue());
            else
                setSelect(message.intValue());
            return 1;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

// Works like the first panel's clone, with its own reference to the held station and a sample
// clock at zero. The selector and the power state are copied too, so a copy of a switched-off
// panel starts switched off.
CDME2Panel* CDME2Panel::clone() const {
    auto* copy = new CDME2Panel;
    static_cast<CDependent&>(*copy) = *this;
    copy->mode = mode;
    copy->select = select;
    copy->hasHold = hasHold;
    copy->powerOn = powerOn;
    copy->readings = readings;
    copy->readings.sampleClock = 0.0f;
    copy->radioManager = radioManager;
    copy->selectedRadio = selectedRadio;
    copy->nav1Radio = nav1Radio;
    copy->nav2Radio = nav2Radio;
    copy->heldStation = heldStation ? heldStation->retain() : nullptr;
    return copy;
}
