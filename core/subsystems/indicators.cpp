/*
 * Runs a delayed contactor, an engine monitor with alarms, a temperature and airspeed display and
 * a digital clock. The first two reach their sources through stored messages: connect() sends them
 * to find a responder, and poll() then works from that responder. The clock has no such messages;
 * its timers advance in updateForcePass(), its buttons arrive through receiveMessage(), and its
 * texts are formatted when asked for. Saving depends on the caller of the stream: "sveh" receives
 * the equipment's setup, "levl" the situation.
 */
#include "core/subsystems/indicators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/situation.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/fuelselect.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/generic.h"
#include "core/subsystems/pneumatic.h"
#include "core/sim/simobject.h"
#include "core/weather/air.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

const SClassInfo CContactor::classRecord("CContactor", makeTag("cntr"), &newObjectAs<CSubsystem, CContactor>,
                                         &CDependent::classRecord, 0);
const SClassInfo CEngineMonitor::classRecord("CEngineMonitor", makeTag("eMnr"),
                                             &newObjectAs<CSubsystem, CEngineMonitor>, &CDependent::classRecord, 0);
const SClassInfo CTemperatureAirSpeedDisplay::classRecord("CTemperatureAirSpeedDisplay", makeTag("tasd"),
                                                          &newObjectAs<CSubsystem, CTemperatureAirSpeedDisplay>,
                                                          &CDependent::classRecord, 0);
const SClassInfo CDigitalClockOATSystem::classRecord("CDigitalClockOATSystem", makeTag("doat"),
                                                     &newObjectAs<CSubsystem, CDigitalClockOATSystem>,
                                                     &CDependent::classRecord, 0);

namespace {

// An absent message writes neither tag nor body, so reading the text back leaves that message
// unset.
void writeMessage(CStream& stream, const char* tag, const char* comment, const EventMessage* message) {
    if (!message) return;
    stream.writeTag(tag, comment);
    writeMessageObject(stream, message);
}

// One row for a watch: the tag that enables it and the tag of the message that finds its source,
// each with the comment written beside it.
struct SWatch {
    const char* flag;
    const char* flagComment;
    const char* system;
    const char* systemComment;
};
// The row number is the watch number and also indexes enabled, alarm, systems and gauges. Rows
// must stay in the order of EWatch and kAlarmTags: gOP_ is row 5, kOP is 5 and rOP_ is entry 5.
const SWatch kWatchTable[CEngineMonitor::kWatches] = {
    {"gMAP", "-- MAP Monitor Enabled --", "mMAP", "-- MAP System --"},
    {"gRPM", "-- RPM Monitor Enabled --", "mRPM", "-- RPM System --"},
    {"gTIT", "-- TIT Monitor Enabled --", "mTIT", "-- TIT System --"},
    {"gFMS", "-- Fuel Manager Monitor Enabled --", "mFMS", "-- FM System --"},
    {"gOT_", "-- OT Monitor Enabled --", "mOT_", "-- OT System --"},
    {"gOP_", "-- OP Moitor Enabled --", "mOP_", "-- OP System --"},
    {"gCHT", "-- CHT Monitor Enabled --", "mCHT", "-- CHT System --"},
    {"gVAC", "-- VAC Monitor Enabled --", "mVAC", "-- VAC System --"},
    {"gLQY", "-- L QTY Monitor Enabled --", "mLQY", "-- L QTY System --"},
    {"gRQY", "-- R QTY Monitor Enabled --", "mRQY", "-- R QTY System --"}};

}  // namespace

// ---- contactor ----

CContactor::CContactor() : CDependent(makeTag("cntr")) {
    // A new contactor starts open and inactive until something closes it.
    hardware_ = hardware::CONTACTOR;
    state_ = 0;
    active_ = 0;
}

// The three messages are owned, which is why clone() gives the copy its own instead of sharing
// pointers.
CContactor::~CContactor() {
    delete closer;
    delete opener;
    delete reseter;
}

int CContactor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("clos"):
            EventMessage::readSpec(this, stream, closer);
            return kHandled;
        case makeTag("open"):
            EventMessage::readSpec(this, stream, opener);
            return kHandled;
        case makeTag("rset"):
            EventMessage::readSpec(this, stream, reseter);
            return kHandled;
        case makeTag("dlyO"):
            stream.readFloat(openingDelay);
            return kHandled;
        case makeTag("dlyC"):
            stream.readFloat(closingDelay);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CContactor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The delay under way and the last answers are not written; clone() does carry them over.
    if (!stream.callerIs("sveh")) return;
    writeMessage(stream, "clos", "-- Closer Message Data --", closer);
    writeMessage(stream, "open", "-- Opener Message Data --", opener);
    writeMessage(stream, "rset", "-- Reseter Message Data --", reseter);
    if (openingDelay > 0.0f) {
        stream.writeTag("dlyO", "-- Opening Delay Time (sec) --");
        stream.writeFloat(openingDelay);
    }
    if (closingDelay > 0.0f) {
        stream.writeTag("dlyC", "-- Closing Delay Time (sec) --");
        stream.writeFloat(closingDelay);
    }
}

// Copies the running delay, the pending action and the last answers as well, so a copy made in the
// middle of a delay finishes it.
CContactor* CContactor::clone() const {
    auto* copy = new CContactor;
    static_cast<CDependent&>(*copy) = *this;
    EventMessage::replaceWithCopy(copy, copy->closer, closer);
    EventMessage::replaceWithCopy(copy, copy->opener, opener);
    EventMessage::replaceWithCopy(copy, copy->reseter, reseter);
    copy->openingDelay = openingDelay;
    copy->closingDelay = closingDelay;
    copy->delayTimer = delayTimer;
    copy->pendingAction = pendingAction;
    copy->lastCloser = lastCloser;
    copy->lastOpener = lastOpener;
    return copy;
}

// Sends the three messages once so that they find their responders; askAgain() skips a message
// that has none. A message without a data tag asks for "actv", the activity of its target.
void CContactor::connect() {
    CDependent::connect();
    for (EventMessage* watched : {reseter, opener, closer}) {
        if (!watched) continue;
        if (watched->addressPart(kAddressDataTag) == 0)
            watched->setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("actv")));
        watched->sendAction(kMessageGetData);
    }
}

// Schedules a change instead of making it: the delay and the action are noted here and poll()
// carries them out. A request for the state already held returns early, so it starts no delay.
void CContactor::setState(std::int32_t state) {
    if (state == state_) return;
    if (state != 0) {
        delayTimer = closingDelay;
        pendingAction = kClose;
    } else {
        delayTimer = openingDelay;
        pendingAction = kOpen;
    }
}

namespace {

// Asks a bound watched subsystem again; true with its int answer.
bool askAgain(EventMessage* watched, std::int32_t& value) {
    // Without a bound responder the caller's value stays as it was and false is returned.
    if (!watched || !watched->responder) return false;
    watched->sendDirectStored();
    // The responder is tested again because the message has just been sent, and the answer is used
    // only if one is still set.
    return watched->responder && watched->getIntValue(value);
}

}  // namespace

// Reads the reseter first because its answer decides whether an unchanged opener or closer may act
// again. A watched value acts when it changes to something positive: an opener staying at 1
// triggers once, then needs to drop and rise again, or a nonzero reset.
void CContactor::poll(float& elapsed) {
    std::int32_t reset = 0;
    askAgain(reseter, reset);
    std::int32_t value = 0;
    if (askAgain(opener, value) && (value != lastOpener || reset != 0)) {
        lastOpener = value;
        if (value > 0) setState(0);
    }
    if (askAgain(closer, value) && (value != lastCloser || reset != 0)) {
        lastCloser = value;
        if (value > 0) setState(1);
    }
    // The poll that uses up the delay still returns, and the action follows on the next one. With
    // a delay of 0.25 s and steps of 0.1 s, three polls count down and the fourth switches. With
    // no delay the change happens in the poll that requested it.
    if (delayTimer > 0.0f) {
        delayTimer -= elapsed;
        return;
    }
    delayTimer = 0.0f;
    // The action is taken out before it runs, so it happens once. The parent's setState() is named
    // explicitly because the override in this class would just schedule the change again.
    const std::int32_t action = pendingAction;
    pendingAction = kNone;
    if (action == kClose) CDependent::setState(1);
    if (action == kOpen) CDependent::setState(0);
}

// ---- engine monitor ----

namespace {

// The numbers index the watch tables, so a new watch needs its place in all of them.
enum EWatch { kMAP, kRPM, kTIT, kFMS, kOT, kOP, kCHT, kVAC, kLQY, kRQY };
// The watches that share the upper left field. Choosing one of them turns the others off.
constexpr int kGroupA[] = {kTIT, kOT, kCHT, kLQY};
// The same for the upper right field. MAP and RPM are in neither group because each has a lower
// field to itself.
constexpr int kGroupB[] = {kFMS, kOP, kVAC, kRQY};
constexpr const char* kAlarmTags[CEngineMonitor::kWatches] = {"rMAP", "rRPM", "rTIT", "rFMS", "rOT_",
                                                              "rOP_", "rCHT", "rVAC", "rLQY", "rRQY"};

// Returns the watch whose enable tag, or alarm tag when alarmTag is true, matches; -1 when there
// is none.
int watchOfTag(std::uint32_t tag, bool alarmTag) {
    for (int i = 0; i < CEngineMonitor::kWatches; ++i)
        if (tag == makeTag(alarmTag ? kAlarmTags[i] : kWatchTable[i].flag)) return i;
    return -1;
}

// Whether the subsystem may supply the value of the watch.
bool suppliesWatch(int watch, CSubsystem* s) {
    // Decides by the class of the responder, because the later code relies on it: the FMS slot is
    // cast to CFuelManagement without a check. MAP, TIT, OT and CHT fall to the default and take
    // any engine gauge.
    switch (watch) {
        case kRPM:
            return dynamic_cast<CTachometerBase*>(s) != nullptr;
        case kOP:
            return dynamic_cast<COilPressureGage*>(s) != nullptr;
        case kVAC:
            return dynamic_cast<CSuctionGage*>(s) || dynamic_cast<CVacuumIndicator*>(s);
        case kFMS:
            return dynamic_cast<CFuelManagement*>(s) != nullptr;
        case kLQY:
        case kRQY:
            return dynamic_cast<CFuelGage*>(s) || dynamic_cast<CGenericIndicator*>(s);
        default:
            return dynamic_cast<CEngineGage*>(s) != nullptr;
    }
}

// A quantity in gallons: a fuel gauge's pounds at six to the gallon, else the indication.
float gallons(const CSubsystem* s) {
    // A fuel gauge holding 30 pounds gives 5 gallons; another source's indication is taken as it
    // stands.
    if (const auto* gauge = dynamic_cast<const CFuelGage*>(s)) return static_cast<float>(gauge->getFuelQuantity() / 6.0);
    return s->getIndication();
}

// A quantity's low-fuel check: a fuel gauge's quantity, else the indicator's.
bool lowQuantity(const CSubsystem* s, float limit) {
    // A missing source does not count as low, while a quantity equal to the limit does.
    if (!s) return false;
    if (const auto* gauge = dynamic_cast<const CFuelGage*>(s)) return gauge->getFuelQuantity() <= limit;
    return s->getIndication() <= limit;
}

// 0 means step on, with a wrap to 1 after the last: for a last of 6, 3 becomes 4 and 6 becomes 1.
// Any other value is a direct choice limited to the range, so 9 gives 6 and -2 gives 1.
std::int32_t stepInRange(std::int32_t current, std::int32_t value, std::int32_t last) {
    if (value == 0) return current >= last ? 1 : current + 1;
    return std::clamp(value, 1, last);
}

}  // namespace

CEngineMonitor::CEngineMonitor() : CDependent(makeTag("eMnr")) {
    hardware_ = hardware::OTHER;
    state_ = 1;
}

CEngineMonitor::~CEngineMonitor() {
    // The messages are owned, but the gauges are other subsystems that are merely pointed to, so
    // they are not deleted.
    for (EventMessage* m : systems) delete m;
}

// An enabling tag has no value, its presence switches the watch on; a system tag is followed by a
// message description.
int CEngineMonitor::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kWatches; ++i) {
        if (tag == makeTag(kWatchTable[i].flag)) {
            enabled[i] = 1;
            return kHandled;
        }
        if (tag == makeTag(kWatchTable[i].system)) {
            EventMessage::readSpec(this, stream, systems[i]);
            return kHandled;
        }
    }
    return CDependent::handleTag(tagText, stream);
}

void CEngineMonitor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The two kinds of data go to different callers: the source messages to the situation, the
    // enabled flags to the vehicle.
    const bool situation = stream.callerIs("levl"), vehicle = stream.callerIs("sveh");
    for (int i = 0; i < kWatches; ++i) {
        if (situation) writeMessage(stream, kWatchTable[i].system, kWatchTable[i].systemComment, systems[i]);
        if (vehicle && enabled[i]) stream.writeTag(kWatchTable[i].flag, kWatchTable[i].flagComment);
    }
}

// The copy gets its own messages, but the gauge pointers it takes over still lead to the
// original's sources until connect() looks them up again.
CEngineMonitor* CEngineMonitor::clone() const {
    auto* copy = new CEngineMonitor;
    static_cast<CDependent&>(*copy) = *this;
    std::memcpy(copy->enabled, enabled, sizeof enabled);
    std::memcpy(copy->alarm, alarm, sizeof alarm);
    for (int i = 0; i < 11; ++i)
        if (i != 8) copy->limits[i] = limits[i];  // the VAC low limit keeps its default
    for (int i = 0; i < kWatches; ++i) {
        // The fuel gauges are found again when the copy connects.
        if (!dynamic_cast<CFuelGage*>(gauges[i])) copy->gauges[i] = gauges[i];
        EventMessage::replaceWithCopy(copy, copy->systems[i], systems[i]);
    }
    return copy;
}

// Asks each described system for data and keeps the responder as the gauge if its class fits the
// watch. A responder of the wrong kind leaves the gauge null, which the display and most alarms
// treat as missing. A watch without a message keeps whatever pointer it had.
void CEngineMonitor::connect() {
    CDependent::connect();
    for (int i = 0; i < kWatches; ++i) {
        if (!systems[i]) continue;
        systems[i]->sendAction(kMessageGetData);
        auto* responder = dynamic_cast<CSubsystem*>(systems[i]->responder);
        gauges[i] = responder && suppliesWatch(i, responder) ? responder : nullptr;
    }
}

// Works out all alarms afresh, so an alarm clears by itself when the value returns to its range,
// except that FMS has none and is not touched. Limits come singly or as a high and low pair: 4 and
// 5 for oil pressure, 7 and 8 for vacuum.
void CEngineMonitor::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // A missing engine source raises nothing; a missing vacuum source reads 0, out of range.
    const auto atLeast = [&](int watch, float limit) {
        return gauges[watch] && gauges[watch]->getIndication() >= limit ? 1 : 0;
    };
    alarm[kMAP] = atLeast(kMAP, limits[0]);
    alarm[kRPM] = atLeast(kRPM, limits[1]);
    alarm[kTIT] = atLeast(kTIT, limits[2]);
    alarm[kOT] = atLeast(kOT, limits[3]);
    const float oil = gauges[kOP] ? gauges[kOP]->getIndication() : 0.0f;
    alarm[kOP] = gauges[kOP] && (oil >= limits[4] || oil <= limits[5]) ? 1 : 0;
    alarm[kCHT] = atLeast(kCHT, limits[6]);
    const float vacuum = gauges[kVAC] ? gauges[kVAC]->getIndication() : 0.0f;
    alarm[kVAC] = vacuum >= limits[7] || vacuum <= limits[8] ? 1 : 0;
    alarm[kLQY] = lowQuantity(gauges[kLQY], limits[9]) ? 1 : 0;
    alarm[kRQY] = lowQuantity(gauges[kRQY], limits[10]) ? 1 : 0;
}

// Makes the watch named by the tag the one shown in its field. A tag that names no watch is
// ignored, and MAP and RPM change the page but not their enabled flags.
void CEngineMonitor::selectGauge(std::uint32_t selectionTag, std::int32_t value) {
    const int watch = watchOfTag(selectionTag, false);
    if (watch < 0) return;
    page = watch;
    const int* group = std::find(std::begin(kGroupA), std::end(kGroupA), watch) != std::end(kGroupA) ? kGroupA
                       : std::find(std::begin(kGroupB), std::end(kGroupB), watch) != std::end(kGroupB)
                           ? kGroupB
                           : nullptr;
    if (!group) return;  // MAP and RPM
    // Clears the whole group before setting the chosen watch, so at most one member stays on.
    // Choosing gCHT with 1 turns TIT, OT, CHT and L QTY off and then CHT on; with 0 all four stay
    // off.
    for (int k = 0; k < 4; ++k)
        publishIntTagged(makeTag(kWatchTable[group[k]].flag), enabled[group[k]], 0, hardware::LIGHT, 1);
    if (value != 0) publishIntTagged(selectionTag, enabled[watch], value, hardware::LIGHT, 1);
}

// A value of 0 moves to the next of the six cylinders.
void CEngineMonitor::setCylinder(std::int32_t value) { cylinder = stepInRange(cylinder, value, 6); }

// The four modes are the fuel values listed in positionValueAndLabel().
void CEngineMonitor::setFuelMode(std::int32_t value) { fuelMode = stepInRange(fuelMode, value, 4); }

// Picks the field's list by line and column, then takes the first watch in it that is enabled and
// has a source. List order is therefore priority: with both TIT and CHT enabled, TIT shows. When
// nothing qualifies the label is empty and the value 0. A null label is allowed for callers that
// want just the number.
float CEngineMonitor::positionValueAndLabel(int line, int column, StringSB* label) const {
    struct SShown {
        int watch;
        const char* label;
    };
    static constexpr SShown kUpperLeft[] = {{kTIT, "TIT"}, {kOT, "OIL T"}, {kCHT, "CHT"}, {kLQY, "L GAL"}};
    static constexpr SShown kUpperRight[] = {{kFMS, nullptr}, {kOP, "OIL P"}, {kVAC, "VAC"}, {kRQY, "R GAL"}};
    static constexpr SShown kLowerLeft[] = {{kMAP, "MAP"}};
    static constexpr SShown kLowerRight[] = {{kRPM, "RPM"}};
    static constexpr const char* kFuelLabels[] = {"FF GPH", "F REM", "F DUR", "USED"};
    std::span<const SShown> shown = line == 1 ? (column == 1 ? std::span<const SShown>(kUpperLeft) : kUpperRight)
                                              : (column == 1 ? std::span<const SShown>(kLowerLeft) : kLowerRight);
    for (const SShown& s : shown) {
        const CSubsystem* source = gauges[s.watch];
        if (!enabled[s.watch] || !source) continue;
        float value = source->getIndication();
        const char* text = s.label;
        if (s.watch == kLQY || s.watch == kRQY) value = gallons(source);
        if (s.watch == kFMS) {
            // The cast needs no test because connect() keeps a source in this slot only if it is a
            // CFuelManagement.
            const auto* fuel = static_cast<const CFuelManagement*>(source);
            // Limits the mode so that the index below stays within 0 to 3.
            const std::int32_t mode = std::clamp(fuelMode, 1, 4);
            // All four values are worked out and one is picked; a fuel flow of 0.02 shows as 12.
            const double values[] = {fuel->getTotalFuelFlow() * 600.0, fuel->getFuelOnboard(), fuel->getEndurance(),
                                     fuel->getFuelUsed()};
            value = static_cast<float>(values[mode - 1]);
            text = kFuelLabels[mode - 1];
        }
        if (label) *label = text;
        return value;
    }
    if (label) *label = "";
    return 0.0f;
}

float CEngineMonitor::positionValue(int line, int column) const { return positionValueAndLabel(line, column, nullptr); }

// Below 100 one decimal is shown, from 100 on the fraction is cut off: 28.46 gives "28.5" and
// 2350.7 gives "2350". The upper bound keeps the conversion to int in range, and fmin() also
// returns that bound when the value is not a number.
void CEngineMonitor::getField(int line, int column, StringSB& valueText, StringSB& labelText) const {
    const float v = positionValueAndLabel(line, column, &labelText);
    char text[32];
    if (v < 100.0f)
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    else
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::fmin(v, 2.0e9f)));
    valueText = text;
}

// Lights are numbered from 1, so light 1 is the MAP watch; a number outside the range reads as
// off.
std::int32_t CEngineMonitor::firstLight(int k) const { return k >= 1 && k <= kWatches ? enabled[k - 1] : 0; }

std::int32_t CEngineMonitor::secondLight(int k) const { return k >= 1 && k <= kWatches ? alarm[k - 1] : 0; }

// Handles gets and sets addressed to this monitor and passes the rest to the parent. Once
// addressed, the message is claimed with 1 even when the tag is unknown, so no other handler is
// left to answer it through this return value.
int CEngineMonitor::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    std::int32_t value = 0;
    if (id == kMessageSetData) {
        message.getIntConverted(value);
        if (dataTag == makeTag("cylr")) {
            setCylinder(value);
            // The reply is the resulting number and not the one sent: a 0 sent while cylinder 6 is
            // selected answers 1.
            message.replyInt(this, cylinder);
        } else if (dataTag == makeTag("fuel")) {
            setFuelMode(value);
            message.replyInt(this, fuelMode);
        } else {
            // Any other tag is tried as a watch selection, which does nothing for a name it does
            // not know.
            selectGauge(dataTag, value);
            message.setResponder(this);  // taken, with no value to answer
        }
        return 1;
    }
    static constexpr struct {
        const char* tag;
        int line, column;
    } kPositions[] = {{"upL_", 1, 1}, {"upR_", 1, 2}, {"lowL", 2, 1}, {"lowR", 2, 2}};
    // The four display fields come first, then the settings, and last the enabled and alarm flags
    // of the watches.
    for (const auto& p : kPositions)
        if (dataTag == makeTag(p.tag)) {
            message.replyFloat(this, positionValue(p.line, p.column));
            return 1;
        }
    if (dataTag == makeTag("cylr")) {
        message.replyInt(this, cylinder);
    } else if (dataTag == makeTag("fuel")) {
        message.replyInt(this, fuelMode);
    } else if (const int watch = watchOfTag(dataTag, false); watch >= 0) {
        message.replyInt(this, enabled[watch]);
    } else if (const int alarmed = watchOfTag(dataTag, true); alarmed >= 0) {
        message.replyInt(this, alarm[alarmed]);
    } else {
        message.setResponder(this);  // taken, with no value to answer
    }
    return 1;
}

// ---- temperature and airspeed display ----

CTemperatureAirSpeedDisplay::CTemperatureAirSpeedDisplay() : CDependent(makeTag("tasd")) {
    hardware_ = hardware::OTHER;
}

CTemperatureAirSpeedDisplay::~CTemperatureAirSpeedDisplay() { delete airspeedSystem; }

int CTemperatureAirSpeedDisplay::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mode"):
            stream.readInt(mode);
            return kHandled;
        case makeTag("mSPD"):
            // The message is owned: the destructor deletes it and clone() makes a separate one.
            EventMessage::readSpec(this, stream, airspeedSystem);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTemperatureAirSpeedDisplay::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Mode and source are part of the vehicle's setup, so other callers receive just the parent's
    // data.
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("mode", "-- Mode --");
    stream.writeInt(mode);
    writeMessage(stream, "mSPD", "-- Airspeed System --", airspeedSystem);
}

CTemperatureAirSpeedDisplay* CTemperatureAirSpeedDisplay::clone() const {
    auto* copy = new CTemperatureAirSpeedDisplay;
    static_cast<CDependent&>(*copy) = *this;
    copy->mode = mode;
    EventMessage::replaceWithCopy(copy, copy->airspeedSystem, airspeedSystem);
    return copy;
}

// ---- digital clock ----

namespace {

constexpr double kSecondsPerDay = 86400.0;

// "MM:SS" below an hour, "HH:MM" from it, "99:59" from a hundred hours on.
void formatTimer(char (&out)[16], float seconds) {
    // 360000 s is a hundred hours, which would need a third digit; the cap takes its place. Below
    // an hour 754 s reads "12:34", and 7500 s reads "02:05" in hours and minutes.
    if (seconds >= 360000.0f) seconds = CDigitalClockOATSystem::kTimerCap;
    const auto whole = static_cast<std::int32_t>(seconds);
    if (seconds < 3600.0f)
        std::snprintf(out, sizeof out, "%02d:%02d", whole / 60, whole % 60);
    else
        std::snprintf(out, sizeof out, "%02d:%02d", whole / 3600, whole / 60 % 60);
}

// Seconds are cut off, not rounded: 45296 s gives "12:34". The input has to lie within one day,
// which wrapDay() ensures for local time.
void formatClock(char (&out)[16], double secondsOfDay) {
    const auto whole = static_cast<std::int32_t>(secondsOfDay);
    std::snprintf(out, sizeof out, "%02d:%02d", whole / 3600, whole / 60 % 60);
}

// fmod() keeps the sign of its first argument, so a negative rest needs a day added: -3600 becomes
// 82800, and 90000 becomes 3600.
double wrapDay(double seconds) {
    seconds = std::fmod(seconds, kSecondsPerDay);
    return seconds < 0.0 ? seconds + kSecondsPerDay : seconds;
}

// Steps the digit at the index of "ab:cd" (values given as the two pairs); the tens of
// minutes or seconds wrap after 5, every other digit after 9.
void stepDigit(std::int32_t& high, std::int32_t& low, int index, bool highIsMinutes) {
    // The index is a character position in the text, so 0 and 1 belong to the first pair, 3 and 4
    // to the second, and 2 is the colon.
    std::int32_t& pair = index < 2 ? high : low;
    const bool tens = index == 0 || index == 3;
    const bool sixty = index >= 3 || highIsMinutes;
    // A digit wraps without carrying into its neighbour: in 59 seconds the tens step to 09 and the
    // ones step to 50.
    if (tens) {
        const std::int32_t digit = pair / 10 + 1;
        pair = (digit > (sixty ? 5 : 9) ? 0 : digit) * 10 + pair % 10;
    } else {
        const std::int32_t digit = pair % 10 + 1;
        pair = pair / 10 * 10 + (digit > 9 ? 0 : digit);
    }
}

// The setting steps of SELECT: 0, 1, 3, 4, then done.
bool nextSettingDigit(std::int32_t& index) {
    // Returning true tells the caller that the last digit is done and the setting mode can end;
    // the index is back at 0 for the next time.
    if (index >= 4) {
        index = 0;
        return true;
    }
    // Jumps from 1 to 3 to pass over the colon.
    index = index == 1 ? 3 : index + 1;
    return false;
}

}  // namespace

CDigitalClockOATSystem::CDigitalClockOATSystem() : CDependent(makeTag("doat")) {
    hardware_ = hardware::GAUGE;
    setUpdatePeriod(0.25f);
    forcePassFlag_ = 1;
}

int CDigitalClockOATSystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ftim"):
            stream.readFloat(flightTimer);
            return kHandled;
        case makeTag("falm"):
            stream.readFloat(flightAlarm);
            return kHandled;
        case makeTag("etim"):
            stream.readFloat(elapsedTimer);
            return kHandled;
        case makeTag("edir"):
            stream.readInt(elapsedDirection);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CDigitalClockOATSystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // The timers belong to the situation, so the vehicle's own description does not contain them.
    if (!stream.callerIs("levl")) return;
    stream.writeTag("ftim", "-- Flight Timer --");
    stream.writeFloat(flightTimer);
    stream.writeTag("falm", "-- Flight Alarm --");
    stream.writeFloat(flightAlarm);
    stream.writeTag("etim", "-- Elapsed Timer --");
    stream.writeFloat(elapsedTimer);
    stream.writeTag("edir", "-- Elapsed Timer Direction --");
    stream.writeInt(elapsedDirection);
}

// Subtracting 459.67 turns an absolute Rankine temperature into Fahrenheit: 518.67 gives 59. Unit
// code 8 asks for Celsius, here 15, and other codes give Fahrenheit. Without an owner or local
// weather the stored outsideAirF is used.
float CDigitalClockOATSystem::temperature(std::int32_t unitCode) const {
    float fahrenheit = outsideAirF;
    if (owner_ && owner_->localWeather())
        fahrenheit = static_cast<float>(owner_->localWeather()->air().getTemperature() - 459.67);
    return unitCode == 8 ? (fahrenheit - 32.0f) * 5.0f / 9.0f : fahrenheit;
}

CDigitalClockOATSystem* CDigitalClockOATSystem::clone() const {
    auto* copy = new CDigitalClockOATSystem;
    static_cast<CDependent&>(*copy) = *this;
    copy->upperMode = upperMode;
    copy->lowerMode = lowerMode;
    copy->blinkTime = blinkTime;
    copy->blinkPhase = blinkPhase;
    copy->flightTimer = flightTimer;
    copy->resetPending = resetPending;
    copy->flightAlarm = flightAlarm;
    copy->alarmReached = alarmReached;
    copy->elapsedTimer = elapsedTimer;
    copy->elapsedDirection = elapsedDirection;
    copy->countDownEnded = countDownEnded;
    copy->controlHeld = controlHeld;
    copy->controlHoldTime = controlHoldTime;
    copy->digitIndex = digitIndex;
    copy->outsideAirF = outsideAirF;
    return copy;
}

// Advances both timers, the blink and the button hold by the step. A timer value being edited is
// left alone: the alarm is not tested while it is being set, and the elapsed timer stands still
// during the count-down setting.
void CDigitalClockOATSystem::updateForcePass(float step) {
    flightTimer += step;
    // An alarm time of 0 means that none is set. The flag stays up until SELECT or CONTROL
    // acknowledges it.
    if (lowerMode != kSettingAlarm && flightAlarm != 0.0f && flightTimer > flightAlarm) alarmReached = 1;
    if (lowerMode != kSettingCountDown) {
        // Direction 1 counts up, 2 counts down, and 0 leaves the timer stopped.
        if (elapsedDirection == 1) {
            elapsedTimer += step;
        } else if (elapsedDirection == 2) {
            elapsedTimer -= step;
            // Passing zero turns the overshoot into time counted upward: 0.1 s left and a step of
            // 0.25 s give 0.15 s after the end.
            if (elapsedTimer < 0.0f) {
                elapsedTimer = -elapsedTimer;
                elapsedDirection = 1;
                countDownEnded = 1;
            }
        }
    }
    blinkTime += step;
    // The phase flips about four times a second; phase 0 is the dark half in which lowerText()
    // blanks text.
    if (blinkTime >= 0.25f) {
        blinkTime = 0.0f;
        blinkPhase ^= 1;
    }
    if (controlHeld) {
        controlHoldTime += step;
        // Holding CONTROL for more than 3 s in flight mode parks the timer at its cap as a sign
        // that it will reset. The reset to 0 happens on release, in setControl().
        if (controlHoldTime > 3.0f && lowerMode == kFlight) {
            resetPending = 1;
            flightTimer = kTimerCap;
        }
    }
}

// Sets the first local offset from the vehicle's longitude in whole hours of 15 degrees. At 285
// degrees the difference is 75, which makes 5 hours or 18000 s. The cast drops any fraction of an
// hour.
void CDigitalClockOATSystem::onVehicleReady() {
    if (!owner_) return;
    const double degrees = owner_->position().longitude.value / 3600.0;
    localOffset = static_cast<std::int32_t>((360.0 - degrees) / 15.0) * 3600.0;
}

double CDigitalClockOATSystem::universalSeconds() const {
    if (!situation) return 0.0;
    int hour = 0, minute = 0, second = 0;
    situation->situationTime.getTime(hour, minute, second);
    return hour * 3600.0 + minute * 60.0 + second;
}

// The offset is what local time lags behind universal time. At 01:00 universal with an offset of 5
// hours the difference is -14400 s, and wrapping makes it 20:00.
double CDigitalClockOATSystem::localSeconds() const { return wrapDay(universalSeconds() - localOffset); }

// Cycles through 1, 2 and 3, which upperText() shows as volts, Fahrenheit and Celsius.
void CDigitalClockOATSystem::pressUpper() { upperMode = upperMode >= 3 ? 1 : upperMode + 1; }

// Outside the setting modes it moves on through universal, local, flight and elapsed time and back
// to the first. A pending alarm or ended count-down takes the press for itself: it is acknowledged
// and the mode stays. In a setting mode the press moves to the next digit, and after the last one
// returns to the mode being set.
void CDigitalClockOATSystem::pressSelect() {
    switch (lowerMode) {
        case kUniversal:
        case kLocal:
            ++lowerMode;
            break;
        case kFlight:
            if (alarmReached) {
                alarmReached = 0;
                flightAlarm = 0.0f;
            } else {
                lowerMode = kElapsed;
            }
            break;
        case kElapsed:
            if (countDownEnded)
                countDownEnded = 0;
            else
                lowerMode = kUniversal;
            break;
        case kNoDisplay:
            break;
        case kSettingLocal:
            // Local time is set by its hour alone, so there are two digits and not four.
            if (digitIndex == 0) {
                digitIndex = 1;
            } else {
                digitIndex = 0;
                lowerMode = kLocal;
            }
            break;
        case kSettingAlarm:
            if (nextSettingDigit(digitIndex)) lowerMode = kFlight;
            break;
        case kSettingCountDown:
            if (nextSettingDigit(digitIndex)) {
                lowerMode = kElapsed;
                // Finishing the setting starts the count-down.
                elapsedDirection = 2;
            }
            break;
        default:
            lowerMode = lowerMode >= kElapsed ? kUniversal : lowerMode + 1;
            break;
    }
}

// Enters the setting mode that belongs to the time shown, beginning at the first digit. Universal
// time has none and ignores the press.
void CDigitalClockOATSystem::pressBoth() {
    switch (lowerMode) {
        case kLocal:
            lowerMode = kSettingLocal;
            digitIndex = 0;
            break;
        case kFlight:
            // Brings the alarm to the flight timer when it lies behind it, or when it would show
            // hours while the timer still shows minutes. With the timer at 600 s, an alarm of 0 or
            // of 7200 s starts the editing at 10:00.
            if (flightAlarm < flightTimer || (flightAlarm >= 3600.0f && flightTimer < 3600.0f))
                flightAlarm = flightTimer;
            lowerMode = kSettingAlarm;
            digitIndex = 0;
            break;
        case kElapsed:
            lowerMode = kSettingCountDown;
            digitIndex = 0;
            break;
        default:
            break;
    }
}

// Called for both pressing and releasing. Releasing ends the hold and carries out a reset that
// updateForcePass() prepared; the actions of the button itself happen on pressing.
void CDigitalClockOATSystem::setControl(std::int32_t pressed) {
    controlHeld = pressed;
    if (!pressed) {
        if (controlHoldTime != 0.0f) {
            controlHoldTime = 0.0f;
            if (resetPending) {
                resetPending = 0;
                flightTimer = 0.0f;
            }
        }
        return;
    }
    switch (lowerMode) {
        case kFlight:
            if (alarmReached) {
                alarmReached = 0;
                flightAlarm = 0.0f;
            }
            break;
        case kElapsed:
            // From a stop the press starts counting up from zero, after a finished count-down it
            // just acknowledges, and otherwise it stops the timer and clears it.
            if (elapsedDirection == 0) {
                elapsedTimer = 0.0f;
                elapsedDirection = 1;
            } else if (countDownEnded) {
                countDownEnded = 0;
            } else {
                elapsedTimer = 0.0f;
                elapsedDirection = 0;
            }
            break;
        case kSettingLocal: {
            auto hour = static_cast<std::int32_t>(localSeconds() / 3600.0);
            if (digitIndex == 0) {
                // Steps the tens of the hour within 00 to 23: 3 goes to 13, 13 to 23 and 23 back
                // to 3. From 14 to 19 another ten would pass 23, so 14 returns to 4.
                hour = hour <= 13 ? hour + 10 : hour <= 19 ? hour - 10 : hour - 20;
            } else {
                // Steps the ones without touching the tens: 9 goes to 0, 19 to 10, and 23 to 20
                // because 24 does not exist.
                ++hour;
                if (hour == 24)
                    hour = 20;
                else if (hour % 10 == 0)
                    hour -= 10;
            }
            // The hour itself is not stored; the offset is chosen so that localSeconds() lands on
            // the new hour.
            localOffset = universalSeconds() - hour * 3600.0;
            break;
        }
        case kSettingAlarm: {
            const auto whole = static_cast<std::int32_t>(flightAlarm);
            // Splits the alarm the way formatTimer() shows it, so that the digit stepped is the
            // one seen. 754 s is 12:34, and stepping digit 0 gives 22:34 or 1354 s; 7500 s is
            // 02:05, and digit 4 makes it 02:06 or 7560 s.
            const bool minutesSeconds = flightAlarm < 3600.0f;
            std::int32_t high = minutesSeconds ? whole / 60 : whole / 3600;
            std::int32_t low = minutesSeconds ? whole % 60 : whole / 60 % 60;
            stepDigit(high, low, digitIndex, minutesSeconds);
            flightAlarm = static_cast<float>(minutesSeconds ? high * 60 + low : high * 3600 + low * 60);
            break;
        }
        case kSettingCountDown: {
            const auto whole = static_cast<std::int32_t>(elapsedTimer);
            // The count-down is edited in minutes and seconds, so longer times are limited first:
            // 4000 s becomes 59:40, and stepping the last digit gives 59:41 or 3581 s.
            std::int32_t minutes = std::min(whole / 60, 59), seconds = whole % 60;
            stepDigit(minutes, seconds, digitIndex, true);
            elapsedTimer = static_cast<float>(minutes * 60 + seconds);
            elapsedDirection = 2;
            break;
        }
        default:
            break;
    }
}

// Formats the upper line into texts[0] and returns a reference to it, so the content changes with
// the next call. The test pattern takes precedence over the mode.
const StringSB& CDigitalClockOATSystem::upperText() {
    char text[32];
    if (test) {
        std::snprintf(text, sizeof text, "88.8E");
    } else if (upperMode == 1) {
        // The voltage is that of the first power source; without one it reads 0.
        const float volts = independents_.empty() ? 0.0f : independents_.front()->getVoltage();
        std::snprintf(text, sizeof text, "%4.1fE", static_cast<double>(volts));
    } else {
        // The cast cuts the temperature to whole degrees toward zero.
        std::snprintf(text, sizeof text, upperMode == 2 ? "%dF" : "%dC",
                      static_cast<int>(temperature(upperMode == 2 ? 0 : 8)));
    }
    texts[0] = text;
    return texts[0];
}

// Works like upperText() for texts[1], with blinking added: a reached alarm or finished count-down
// blanks the whole line in the dark phase, a setting mode just the digit being edited.
const StringSB& CDigitalClockOATSystem::lowerText() {
    char text[16] = {};
    if (test) {
        texts[1] = "88:88";
        return texts[1];
    }
    switch (lowerMode) {
        case kUniversal:
            formatClock(text, universalSeconds());
            break;
        case kLocal:
        case kSettingLocal:
            formatClock(text, localSeconds());
            break;
        case kFlight:
            formatTimer(text, flightTimer);
            if (alarmReached && blinkPhase == 0) text[0] = 0;
            break;
        case kElapsed:
            formatTimer(text, elapsedTimer);
            if (countDownEnded && blinkPhase == 0) text[0] = 0;
            break;
        case kSettingAlarm:
            formatTimer(text, flightAlarm);
            break;
        case kSettingCountDown: {
            const auto whole = static_cast<std::int32_t>(elapsedTimer);
            // Stays in minutes and seconds whatever the length, unlike formatTimer(), because the
            // digits edited in this mode are minutes and seconds.
            std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
            break;
        }
        default:
            return texts[1];  // no display: left as it was
    }
    // Relies on the setting modes being numbered from kSettingLocal upward. With "12:34" and index
    // 3 the dark phase shows "12: 4". The tests on the index and the character keep the write
    // inside the text.
    if (lowerMode >= kSettingLocal && blinkPhase == 0 && digitIndex >= 0 && digitIndex < 5 && text[digitIndex])
        text[digitIndex] = ' ';
    texts[1] = text;
    return texts[1];
}

// Gets report the state and the two texts; sets act as the buttons and mode selectors. A tag not
// known here goes to the parent class.
int CDigitalClockOATSystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("test"):
                message.replyInt(this, test);
                return 1;
            case makeTag("umod"):
                message.replyInt(this, upperMode);
                return 1;
            case makeTag("lmod"):
                message.replyInt(this, lowerMode);
                return 1;
            case makeTag("flsh"):
                message.replyInt(this, alarmReached);
                return 1;
            case makeTag("uppr"):
                // The text has to be formatted before its address is handed out. It lives in a
                // member, so the pointer stays valid after this call returns.
                upperText();
                message.answerString(this, &texts[0]);
                return 1;
            case makeTag("lowr"):
                lowerText();
                message.answerString(this, &texts[1]);
                return 1;
            case makeTag("oatF"):
                message.answerReal(this, temperature(0));
                return 1;
            case makeTag("oatC"):
                // The factor is 5/9, so 59 Fahrenheit answers 15.
                message.answerReal(this, (temperature(0) - 32.0) * 0.5555555555555556);
                return 1;
            default:
                return CDependent::receiveMessage(id, group, message);
        }
    }
    std::int32_t value = 0;
    message.getIntConverted(value);
    switch (dataTag) {
        case makeTag("test"):
            test = value;
            message.replyInt(this, test);
            return 1;
        case makeTag("UT__"):
        case makeTag("LT__"):
        case makeTag("LTST"):
            // Choosing a mode directly also ends the display test. LTST goes straight to setting
            // the hour, so the digit index must start at 0.
            test = 0;
            lowerMode = dataTag == makeTag("UT__") ? kUniversal : dataTag == makeTag("LT__") ? kLocal : kSettingLocal;
            if (dataTag == makeTag("LTST")) digitIndex = 0;
            return 1;
        case makeTag("uppr"):
        case makeTag("sele"):
        case makeTag("cont"):
        case makeTag("both"):
            // The four buttons leave this switch for the shared test check below; the other tags
            // have returned by then.
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    // During the display test any button only ends the test.
    if (test) {
        // The press is used up here, so the modes and timers stay as they were.
        test = 0;
        return 1;
    }
    switch (dataTag) {
        case makeTag("uppr"):
            pressUpper();
            message.replyInt(this, upperMode);
            break;
        case makeTag("sele"):
            pressSelect();
            message.replyInt(this, lowerMode);
            break;
        case makeTag("cont"):
            // The value tells pressing from releasing: nonzero starts the hold and 0 ends it.
            setControl(value);
            message.replyInt(this, value);
            break;
        // Only "both" can arrive here, since the first switch let no more than four tags through.
        default:
            pressBoth();
            break;
    }
    return 1;
}
