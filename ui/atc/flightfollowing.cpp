/*
 * Calls out traffic to an aircraft, steers it onto a segment and makes it set its transponder
 * code, each as a goal that is updated frame by frame. An update runs the base goal first, since
 * that can finish a sub-goal or end the goal itself, and acts only while the status is still
 * running. Sub-goals and their owners talk through the subscription's returnValue: it carries the
 * pilot's answer to a traffic call and the news that a followed segment needs another heading.
 * Goals save themselves under four-letter tags and leave the tags they do not know to their base
 * class.
 */
#include "ui/atc/flightfollowing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/radio.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/windowsearch.h"

namespace {

constexpr float kFollowSearchSeconds = 30.0f;
constexpr double kFollowFeetPerMile = 5280.0;
constexpr double kFollowFeetPerNm = 6076.0;
constexpr double kFollowGravity = 32.0;                  // ft/s²
// Tangent of 30 degrees, the bank assumed for a turn.
constexpr double kFollowTanBank = 0.57735026918962576;
constexpr double kFollowDegreesPerRadian = 57.295779513082321;
constexpr float kNagFloorFeet = 500.0f;
// Tested with greater than, so a fourth reminder still goes out and the goal fails on a later
// frame.
constexpr int kMaxNags = 3;

// The start of the stream's next line, without moving; empty at the end.
std::string peekLine(CStream& stream) {
    if (stream.atEnd()) return {};
    const std::uint32_t at = stream.tell();
    // Zero filled, and one byte is held back from the read, so the text is terminated however long
    // the line is.
    char line[64] = {};
    const int got = stream.nextLine(line, sizeof line - 1);
    // The position is restored before the result is looked at, so a failed read does not move the
    // stream either.
    stream.seek(at);
    if (!got) return {};
    const char* text = line;
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Searching backwards from position 0 can match only at the start of the line, which makes this a
// prefix test.
bool objectFollows(CStream& stream) { return peekLine(stream).rfind("<bgno>", 0) == 0; }

// Passes over at most `count` integers of a refused list, never over the tag that follows it.
void skipRefusedInts(CStream& stream, std::int32_t count) {
    // A negative count skips nothing. In a text stream the peek stops the loop at the next tag
    // when the list is shorter than its count; in any other stream only the count and the end of
    // the stream bound it.
    for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
        if (stream.isText() && peekLine(stream).rfind('<', 0) == 0) return;
        std::int32_t ignored = 0;
        stream.readInt(ignored);
    }
}

// Passes over at most `count` objects, never over the end of the object that holds them.
void skipRefusedObjects(CStream& stream, std::int32_t count) {
    for (std::int32_t i = 0; i < count && objectFollows(stream); ++i) stream.skipObject();
}

}  // namespace

// ---- one target ----

int CTrafficInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("id__"): stream.readInt(id); return kHandled;
        case makeTag("clck"): stream.readInt(clockPosition); return kHandled;
        case makeTag("alti"): stream.readInt(altitude); return kHandled;
        case makeTag("dist"): stream.readInt(distance); return kHandled;
        default: return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTrafficInfo::writeBody(CStream& stream) {
    stream.writeTag("id__", "---- id ----");
    stream.writeInt(id);
    stream.writeTag("clck", "---- clockPosition ----");
    stream.writeInt(clockPosition);
    stream.writeTag("alti", "---- altitude ----");
    stream.writeInt(altitude);
    stream.writeTag("dist", "---- distance ----");
    stream.writeInt(distance);
}

// ---- flight following ----

CFlightFollowing::CFlightFollowing(CATCSubscription* attached) { CFlightFollowing::reset(attached); }

// A subscriber with vfr 0 has traffic watched from the start; others must ask, and a null
// subscription leaves it off. The arrays are not wiped, because the counts decide which entries
// are valid.
void CFlightFollowing::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    useFlightFollowing = attached && attached->vfr == 0 ? 1 : 0;
    checkTrafficTimer = kFirstSearchTimer;
    trafficCount = 0;
    nextTraffic = 0;
    knownTrafficCount = 0;
}

// Five bytes are four letters and the terminator, so the caller's buffer must hold at least that.
void CFlightFollowing::classTag(char* text) const { std::snprintf(text, 5, "%s", "flfl"); }

StringSB CFlightFollowing::goalName() const { return StringSB("Flight following"); }

const char* CFlightFollowing::phaseWord(int phaseValue) const {
    return phaseValue == kPhaseTrafficUpdate ? "traffic update" : CATCGoal::phaseWord(phaseValue);
}

bool CFlightFollowing::isKnown(std::int32_t id) const {
    for (int i = 0; i < knownTrafficCount; ++i)
        if (knownTraffic[i] == id) return true;
    return false;
}

// Replaces the whole list, so targets not yet called out are dropped and must be found again. It
// may run only while no call-out is active: nextTraffic must still point at the same target when
// the pilot answers. Targets the pilot has already answered for are left out.
void CFlightFollowing::refreshTraffic() {
    STrafficRecord found[kMaxTraffic];
    const int foundCount = subscription->collectTraffic(found, kMaxTraffic);
    trafficCount = 0;
    nextTraffic = 0;
    for (int i = 0; i < foundCount && trafficCount < kMaxTraffic; ++i) {
        if (isKnown(found[i].id)) continue;
        CTrafficInfo& entry = trafficInfo[trafficCount++];
        entry.id = found[i].id;
        entry.clockPosition = found[i].clock;
        // The fraction of a foot is cut off, not rounded.
        entry.altitude = static_cast<std::int32_t>(found[i].altitude);
        entry.distance = found[i].distance;
    }
}

void CFlightFollowing::callOutNextTarget() {
    const CTrafficInfo& target = trafficInfo[nextTraffic];
    STrafficRecord record;
    record.clock = target.clockPosition;
    record.altitude = static_cast<float>(target.altitude);
    record.id = target.id;
    record.distance = target.distance;
    CRadioTransmission& message = subscription->messageUnderConstruction;
    subscription->beginControllerMessage(message);
    subscription->sayTrafficAdvisory(record);
    // The current phase is saved before it is overwritten, so that the service can take it up
    // again when the call-out ends.
    push(phase, subgoal);
    phase = kPhaseTrafficUpdate;
    subgoal = new CGoalSendTrafficUpdate(subscription, message);
    // Cleared so that a value left by something else is not taken for the pilot's answer to this
    // call.
    subscription->returnValue = 0;
}

void CFlightFollowing::update() {
    // Only the call-out's own end is its answer: a landing under a tower reports through the
    // same return value.
    const bool wasCallingOut = phase == kPhaseTrafficUpdate;
    // This may end the call-out and bring the earlier phase back, which is why the phase was noted
    // beforehand.
    CATCGoal::update();
    if (status != kRunning || !subscription) return;
    if (useFlightFollowing == 0 || subscription->subscriberIsAIFlown()) return;
    // The call-out just ended with the pilot's answer: that target is done with.
    if (wasCallingOut && phase != kPhaseTrafficUpdate && subscription->returnValue != 0 && nextTraffic < trafficCount) {
        // Once the memory is full the id is not stored, but the list still moves on. Such a target
        // can appear again after a later search.
        if (knownTrafficCount < kMaxKnown) knownTraffic[knownTrafficCount++] = trafficInfo[nextTraffic].id;
        ++nextTraffic;
        subscription->returnValue = 0;
    }
    // While a sub-goal runs, or while messages wait on the radio, the timer stands still as well.
    // The 30 s between searches are therefore counted in quiet frames only.
    if (subgoal) return;
    if (subscription->subscribedRadio && !subscription->subscribedRadio->incomingQueue().isEmpty()) return;
    checkTrafficTimer += subscription->frameSeconds();
    if (checkTrafficTimer > kFollowSearchSeconds) {
        checkTrafficTimer = 0.0f;
        refreshTraffic();
    }
    // A call-out that ended without an answer did not advance nextTraffic, so the same target is
    // called again here unless a search has just replaced the list.
    if (nextTraffic < trafficCount) callOutNextTarget();
}

int CFlightFollowing::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("sFlg"): stream.readInt(useFlightFollowing); return kHandled;
        case makeTag("chck"): stream.readFloat(checkTrafficTimer); return kHandled;
        case makeTag("knwn"): {
            std::int32_t read = 0;
            stream.readInt(read);
            knownTrafficCount = 0;
            // More ids than the goal remembers: none of them is kept.
            if (read < 0 || read > kMaxKnown) {
                // The ids are read past so that the stream stands at the next tag, and the goal
                // goes on with an empty memory.
                skipRefusedInts(stream, read);
                return kHandled;
            }
            for (std::int32_t i = 0; i < read; ++i) stream.readInt(knownTraffic[i]);
            knownTrafficCount = read;
            return kHandled;
        }
        case makeTag("info"): {
            std::int32_t count = 0, next = 0;
            stream.readInt(count);
            stream.readInt(next);
            trafficCount = 0;
            nextTraffic = 0;
            // Only the targets from next onward are in the stream. With count 5 and next 2, three
            // objects follow; a refused pair skips that same number, provided next is not negative
            // and lies below count.
            if (count < 0 || count > kMaxTraffic || next < 0 || next > count) {
                if (count > next && next >= 0) skipRefusedObjects(stream, count - next);
                return kHandled;
            }
            // A list cut short keeps the targets it holds.
            std::int32_t held = next;
            // Filling starts at next, so indexes keep their meaning. With count 5 and next 2 but a
            // single object present, held ends at 3 and one target is left to call out. With no
            // object it stays 2, which equals next and means an empty list.
            for (; held < count && objectFollows(stream); ++held) {
                // Starts from defaults, so a field whose tag is absent does not keep the value of
                // an older target.
                trafficInfo[held] = CTrafficInfo{};
                trafficInfo[held].readFrom(stream, 1);
            }
            trafficCount = held;
            nextTraffic = next;
            return kHandled;
        }
        default:
            return CATCGoal::handleTag(tagText, stream);
    }
}

// Empty lists are not written, so the reading goal must have been reset beforehand to have them
// empty. A target being called out has not been passed yet, so it is saved with the rest.
void CFlightFollowing::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("sFlg", "---- useFlightFollowing ----");
    stream.writeInt(useFlightFollowing);
    stream.writeTag("chck", "---- checkTrafficTimer ----");
    stream.writeFloat(checkTrafficTimer);
    if (knownTrafficCount > 0) {
        stream.writeTag("knwn", "---- knownTrafficCount ----");
        stream.writeInt(knownTrafficCount);
        for (int i = 0; i < knownTrafficCount; ++i) stream.writeInt(knownTraffic[i]);
    }
    if (nextTraffic != trafficCount) {
        stream.writeTag("info", "---- traffic info ----");
        stream.writeInt(trafficCount);
        stream.writeInt(nextTraffic);
        for (int i = nextTraffic; i < trafficCount; ++i) trafficInfo[i].writeTo(stream, nullptr, nullptr);
    }
}

// ---- following a segment ----

CGoalFollowSegment::CGoalFollowSegment(CATCSubscription* attached, const CSegment& toJoin) {
    // The segment must be in place before reset, which picks the first phase from the aircraft's
    // distance to it.
    segment.copy(toJoin);
    CGoalFollowSegment::reset(attached);
}

void CGoalFollowSegment::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    chooseInterceptPhase();
}

void CGoalFollowSegment::classTag(char* text) const { std::snprintf(text, 5, "%s", "fllw"); }

StringSB CGoalFollowSegment::goalName() const { return StringSB("Segment following"); }

const char* CGoalFollowSegment::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kFlyToSegment: return "Fly to segment";
        case kInterceptSegment: return "Intercept segment";
        case kFlyOnSegment: return "Fly on segment";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

SPosition CGoalFollowSegment::aircraftPosition() const {
    // Without an aircraft a default position is used, so the distances can still be computed but
    // say nothing about a real flight.
    return subscription && subscription->subscriber ? subscription->subscriber->position() : SPosition{};
}

// Distance to either side of the segment, in statute miles.
double CGoalFollowSegment::milesToSegment() const {
    return segment.absCrossTrackDistance(aircraftPosition()) / kFollowFeetPerMile;
}

// Radius of a level turn, v squared over g times the tangent of the bank, taken from ft/s and
// given in nautical miles. At 200 ft/s it is 40000 / 18.475 = 2165 ft, or about 0.356. Without a
// subscription, or at a standstill, it is 0.
double CGoalFollowSegment::turnRadius() const {
    const double v = subscription ? subscription->subscriberSpeed() : 0.0;
    return v * v / (kFollowGravity * kFollowTanBank) / kFollowFeetPerNm;
}

// The signed angle is later added to the segment's heading. A cross-track distance of zero or more
// gives a negative angle: magnitude 45 becomes -45, which turns a segment heading of 90 into 45.
// With magnitude 0 the side makes no difference.
void CGoalFollowSegment::setPhaseAngle(int newPhase, int magnitude) {
    phase = newPhase;
    // Turning toward the segment: the side it lies on decides the sign.
    interceptAngle = segment.crossTrackDistance(aircraftPosition()) >= 0.0 ? -magnitude : magnitude;
}

// First choice, by fixed distances because no speed is considered: under 0.5 it flies along the
// segment, from 6.0 it heads straight at it, and between them it closes at 45 degrees. The next
// update may correct this by the turn radius.
void CGoalFollowSegment::chooseInterceptPhase() {
    const double d = milesToSegment();
    if (d < 0.5)
        setPhaseAngle(kFlyOnSegment, 0);
    else if (d >= 6.0)
        setPhaseAngle(kFlyToSegment, 90);
    else
        setPhaseAngle(kInterceptSegment, 45);
}

void CGoalFollowSegment::update() {
    CATCGoal::update();
    if (status != kRunning) return;
    const std::int32_t before = interceptAngle;
    const double d = milesToSegment();
    // The limits grow with speed, and leaving a phase needs a greater distance than entering it,
    // so the aircraft does not flip between two headings. With a radius of 0.356 the 45 degree
    // intercept begins below 2.14 and is given up above 2.49; flying along the segment begins
    // below 0.356 and ends above 0.53.
    const double r = turnRadius();
    switch (phase) {
        case kPhaseNone: chooseInterceptPhase(); break;
        case kFlyToSegment:
            if (6.0 * r > d) setPhaseAngle(kInterceptSegment, 45);
            break;
        case kInterceptSegment:
            if (d < r)
                setPhaseAngle(kFlyOnSegment, 0);
            else if (d > 7.0 * r)
                setPhaseAngle(kFlyToSegment, 90);
            break;
        case kFlyOnSegment:
            if (d > 1.5 * r) setPhaseAngle(kInterceptSegment, 45);
            break;
        default:
            break;
    }
    // The service gives the new heading.
    if (interceptAngle != before && subscription) subscription->returnValue = 1;
}

int CGoalFollowSegment::vectorHeading() const {
    const double variation =
        subscription && subscription->subscriber ? subscription->subscriber->getMagneticVariation() : 0.0;
    // The segment's heading is in radians and true, so it is converted first and the magnetic
    // variation taken off. Heading 10 with angle -45 and variation 5 gives -40.
    double heading = segment.polar.heading * kFollowDegreesPerRadian + interceptAngle - variation;
    heading = std::fmod(heading, 360.0);
    // fmod keeps the sign, so -40 is still negative here and becomes 320.
    if (heading < 0.0) heading += 360.0;
    const int rounded = static_cast<int>(std::lround(heading));
    // Rounding can reach 360, as 359.6 does; that is given as 0.
    return rounded >= 360 ? rounded - 360 : rounded;
}

int CGoalFollowSegment::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ntrc"): stream.readInt(interceptAngle); return kHandled;
        case makeTag("segm"): segment.readFrom(stream, 1); return kHandled;
        default: return CATCGoal::handleTag(tagText, stream);
    }
}

void CGoalFollowSegment::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("ntrc", "---- interceptAngle ----");
    stream.writeInt(interceptAngle);
    stream.writeTag("segm", "---- segment ----");
    // The whole segment is saved, so a loaded goal does not depend on the goal that first supplied
    // it.
    segment.writeTo(stream, nullptr, nullptr);
}

// ---- the transponder code ----

CGoalSquawkNag::CGoalSquawkNag(CATCSubscription* attached) { CGoalSquawkNag::reset(attached); }

void CGoalSquawkNag::reset(CATCSubscription* attached) {
    CATCGoal::reset(attached);
    squawkTimer = 0.0f;
    nagCount = 0;
}

void CGoalSquawkNag::classTag(char* text) const { std::snprintf(text, 5, "%s", "snag"); }

StringSB CGoalSquawkNag::goalName() const { return StringSB("Squawk nag"); }

const char* CGoalSquawkNag::phaseWord(int phaseValue) const {
    switch (phaseValue) {
        case kAssignCode: return "Assign code";
        case kNagging: return "nagging";
        default: return CATCGoal::phaseWord(phaseValue);
    }
}

// Relies on update, its caller, having checked the subscription, and on the desired code being set
// already.
void CGoalSquawkNag::sayCode() {
    subscription->beginControllerMessageHere();
    subscription->saySquawkCode();
    transmitAndWait();
}

// Works in two stages: one frame assigns a code and says it, later frames watch the transponder.
// It succeeds with a radar contact message once the code shown matches, and fails when the
// reminders are used up.
void CGoalSquawkNag::update() {
    CATCGoal::update();
    if (status != kRunning || !subscription) return;
    if (phase == kAssignCode) {
        const int old = subscription->desiredSquawkCode;
        subscription->desiredSquawkCode = subscription->randomSquawk();
        // The draw gave the code already in force, so there is nothing to tell the pilot.
        if (subscription->desiredSquawkCode == old) {
            status = kSucceeded;
            return;
        }
        // Set ahead of sayCode, so the wait that begins there already finds the goal in the
        // nagging phase and no second code is drawn.
        phase = kNagging;
        sayCode();
        return;
    }
    if (phase != kNagging) return;
    const int desired = subscription->desiredSquawkCode;
    const int shown = subscription->transponderCode();
    // -1 means that no code is wanted any more, so the goal ends without a message.
    if (desired == -1) {
        status = kSucceeded;
        return;
    }
    if (nagCount > kMaxNags) {
        status = kFailed;
        return;
    }
    // The timer runs only above 500 ft and with a wrong code. Below that it pauses and is not
    // cleared, so time already counted is kept.
    if (subscription->subscriberHeightAboveGround() > kNagFloorFeet && shown != desired) {
        squawkTimer += subscription->frameSeconds();
        if (squawkTimer > kNagSeconds) {
            squawkTimer = 0.0f;
            sayCode();
            ++nagCount;
            return;
        }
    }
    // An AI aircraft gets past here whatever code it shows; others stay until the codes match.
    if (shown != desired && !subscription->subscriberIsAIFlown()) return;
    CRadioTransmissionQueue& queue = subscription->controllerQueue;
    // A full queue: the contact is reported once there is room.
    if (queue.isFull()) return;
    CRadioTransmission& message = subscription->messageUnderConstruction;
    subscription->beginControllerMessage(message);
    subscription->sayRadarContact();
    prepareReadback(message);
    queue.push(message);
    // The goal ends in the frame that queues the message, without waiting for the readback.
    status = kSucceeded;
}

void CGoalSquawkNag::offerChoices() {
    // An open window is left alone, so repeated calls do not stack a second one on it.
    if (findDesktopWindow<CATCWindow>(kATCWindowId)) return;
    if (subgoal) {
        subgoal->offerChoices();
        return;
    }
    if (phase != kAssignCode || !subscription) return;
    char code[16];
    // Four digits with leading zeros, so 123 is shown as 0123.
    std::snprintf(code, sizeof code, "%04d", subscription->desiredSquawkCode);
    StringSB line(translateText("(You must tune your transponder to <<1>>)"));
    line.fillText(code);
    StringList headings(true);
    headings.append(&line);
    new CATCWindow(&headings, nullptr, this);
}

// Only -1 is taken, and it ends the goal as failed. Other values return 0, which leaves the
// message unhandled.
int CGoalSquawkNag::receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) {
    if (message.intValue() != -1) return 0;
    status = kFailed;
    return 1;
}

int CGoalSquawkNag::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("timr"): stream.readFloat(squawkTimer); return kHandled;
        case makeTag("ngCn"): stream.readInt(nagCount); return kHandled;
        default: return CATCGoal::handleTag(tagText, stream);
    }
}

// Timer and count are both saved, so a loaded goal goes on with the reminders it has left.
void CGoalSquawkNag::writeBody(CStream& stream) {
    CATCGoal::writeBody(stream);
    stream.writeTag("timr", "---- squawkTimer ----");
    stream.writeFloat(squawkTimer);
    stream.writeTag("ngCn", "---- nagCount ----");
    stream.writeInt(nagCount);
}
