/*
 * Turns key presses, description tags and direct calls into engaged or stepped holds on an
 * autopilot manager, then passes the manager's results to the airplane. Requests change only the
 * manager; nothing reaches the controls until the next update. That step first matches the manager
 * to the airplane's motion mode, then runs the modules, and last either writes control channels or
 * moves the airplane directly. The channels are borrowed pointers, so they have to be bound after
 * the airplane is attached and again after its controls or mixer change. Key handlers are plain
 * functions that find their command set through the vehicle they are called with.
 */
#include "core/radio/airplanecontrol.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/base/stream.h"
#include "core/input/mixer.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/object/eventhdl.h"
#include "core/subsystems/controller.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

// The mixer axes the channels come from.
constexpr int kMixAileronTrim = 0;
constexpr int kMixElevatorTrim = 1;
constexpr int kMixRudderTrim = 2;
constexpr int kMixAileron = 3;
constexpr int kMixElevator = 4;
constexpr int kMixRudder = 5;

// A target that went through radians or ft/s may come back a hair off the whole number it was
// set to; it counts as that number, or a key would step to the same value for ever (9 degrees
// of pitch read 8.99999...).
double wholeIfNear(double value) {
    // NaN has to go before the clamp in bumpCommandTarget: fmin and fmax ignore a NaN operand, so
    // it would come out as the limit. As 0 it steps normally, to 10 for a step of 10.
    if (std::isnan(value)) return 0.0;
    const double nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-6 ? nearest : value;
}

// A target stepped by `step`: truncated to a whole number v, then (v / step truncated, plus 1)
// times step. Targets beyond the 32-bit whole numbers are held at their edge.
double bumpCommandTarget(double value, double step) {
    constexpr double kLimit = 2147483647.0;
    // Rounding comes before the clamp and the truncation. Without it 8.99999999 would truncate to
    // 8 and step by 1 to 9, the value it already stood for.
    value = std::fmax(-kLimit, std::fmin(kLimit, wholeIfNear(value)));
    const double whole = std::trunc(value);
    // The sign of the step picks the direction. 1234 by 500 gives 2, plus 1, so 1500; 1500 by -500
    // gives -3, plus 1, so 1000. A value between multiples goes past the nearer one when it moves
    // toward zero: 95 by -10 gives -9, plus 1, so 80. The step must not be 0.
    return (std::trunc(whole / step) + 1.0) * step;
}

// The key commands of the set, in its key table's order.
constexpr const char* kCommandKeyTags[] = {"hovr", "pttr", "mxvr", "zvrt", "mvrt", "aagl", "ahld", "hhld", "phld",
                                           "bhld", "shld", "vrhl", "aabu", "aabd", "albu", "albd", "hdbu", "hdbd",
                                           "ptbu", "ptbd", "bnbu", "bbdn", "spbu", "spbd", "vrbu", "vrbd"};

// A KeyHandler is a bare function pointer and is not told which key fired, so each tag gets its
// own instantiation with the table index built in.
template <std::size_t I>
int onAirplaneCommandKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    // A target that is no vehicle, or a vehicle without a command set, comes out as null here and
    // the key does nothing. The handler returns 1 in either case.
    if (CAirplaneControl* control = airplaneControlOf(dynamic_cast<CVehicle*>(target)))
        control->keyCommand(makeTag(kCommandKeyTags[I]));
    return 1;
}

template <std::size_t... I>
constexpr auto commandKeyHandlers(std::index_sequence<I...>) {
    // The pack expands in index order, so entry i of the array is the handler for tag i. bindKeys
    // relies on that pairing.
    return std::array<CAirplaneControl::KeyHandler, sizeof...(I)>{&onAirplaneCommandKey<I>...};
}
// The length comes from the tag table, so a tag added there gets its handler without a change
// here.
constexpr auto kCommandKeyHandlers = commandKeyHandlers(std::make_index_sequence<std::size(kCommandKeyTags)>{});

}  // namespace

CAirplaneControl* airplaneControlOf(CVehicle* vehicle) {
    auto* plane = dynamic_cast<CAirplane*>(vehicle);
    // Both casts accept null, so callers may pass a null vehicle and need only check the result.
    return plane ? dynamic_cast<CAirplaneControl*>(plane->airplaneControl()) : nullptr;
}

// The copy constructor runs through here too, so a new field must be added to this list or copies
// will lose it. The channel pointers are copied as they are: a copy shares the source's
// controllers until it is given a different airplane or bound again.
CAirplaneControl& CAirplaneControl::operator=(const CAirplaneControl& other) {
    if (this == &other) return *this;
    airplane = other.airplane;
    throttleTarget = other.throttleTarget;
    manager.assign(other.manager);
    aileronChannel = other.aileronChannel;
    elevatorChannel = other.elevatorChannel;
    rudderChannel = other.rudderChannel;
    aileronTrimChannel = other.aileronTrimChannel;
    elevatorTrimChannel = other.elevatorTrimChannel;
    rudderTrimChannel = other.rudderTrimChannel;
    brakeChannel = other.brakeChannel;
    // Carries over which primaries were held, so that a copy still sends the closing 0 if the
    // module lets go before its first step.
    drivenChannels_ = other.drivenChannels_;
    // Done after the assign, so that the manager's owner is the airplane this set has just taken,
    // whatever the assign left there.
    manager.setOwner(airplane);
    return *this;
}

CVehiclePart* CAirplaneControl::clone() const { return cloneOf(*this); }

// A vehicle that is not an airplane becomes null, which detaches the set.
void CAirplaneControl::setVehicle(CVehicle* vehicle) { setAirplane(dynamic_cast<CAirplane*>(vehicle)); }

void CAirplaneControl::setAirplane(CAirplane* plane) {
    // Giving the same airplane again keeps the bound channels; only a different one, or null,
    // clears them. The manager's owner is set in both cases.
    if (plane != airplane) {
        aileronChannel = elevatorChannel = rudderChannel = nullptr;
        aileronTrimChannel = elevatorTrimChannel = rudderTrimChannel = brakeChannel = nullptr;
    }
    airplane = plane;
    manager.setOwner(plane);
}

void CAirplaneControl::bindChannels() {
    // Cleared first, so that a set without an airplane ends with no channels and not with stale
    // ones. The code that drives the channels skips null ones.
    aileronChannel = elevatorChannel = rudderChannel = nullptr;
    aileronTrimChannel = elevatorTrimChannel = rudderTrimChannel = brakeChannel = nullptr;
    if (!airplane) return;
    // The mixer is used for all six axes or for none. An axis for which it yields no CController
    // stays null and does not fall back to the airplane's own control.
    if (CControlMixerManager* mixer = airplane->getControlMixer()) {
        const auto axis = [mixer](int index) { return dynamic_cast<CController*>(mixer->findMixerController(index)); };
        aileronChannel = axis(kMixAileron);
        elevatorChannel = axis(kMixElevator);
        rudderChannel = axis(kMixRudder);
        rudderTrimChannel = axis(kMixRudderTrim);
        aileronTrimChannel = axis(kMixAileronTrim);
        elevatorTrimChannel = axis(kMixElevatorTrim);
    } else {
        using R = CAeroControlAccess;
        aileronChannel = airplane->controller(R::kAileron);
        elevatorChannel = airplane->controller(R::kElevator);
        rudderChannel = airplane->controller(R::kRudder);
        rudderTrimChannel = airplane->controller(R::kRudderTrim);
        aileronTrimChannel = airplane->controller(R::kAileronTrim);
        elevatorTrimChannel = airplane->controller(R::kElevatorTrim);
    }
    brakeChannel = airplane->controller(CAeroControlAccess::kBrake);
}

double CAirplaneControl::currentHeightAboveGround() const {
    return airplane ? airplane->position().altitude - airplane->groundHeight() : 0.0;
}

// A hold is engaged the moment its tag is read, so it acts on the modules the manager has by then.
// Tags ending in H take a number from the stream, in the module's units and without the
// conversions the keys make; those ending in S take none and use the airplane's state at that
// moment.
int CAirplaneControl::handleTag(const char* tagText, CStream& stream) {
    double value = 0.0;
    switch (makeTag(tagText)) {
        case makeTag("aglH"):
            stream.readDouble(value);
            holdAGL(value);
            return kHandled;
        case makeTag("aglS"):
            holdAGL(currentHeightAboveGround());
            return kHandled;
        case makeTag("altH"):
            stream.readDouble(value);
            holdAltitude(value);
            return kHandled;
        case makeTag("altS"):
            holdAltitude(airplane ? airplane->position().altitude : 0.0);
            return kHandled;
        case makeTag("hdgH"):
            stream.readDouble(value);
            holdHeading(value);
            return kHandled;
        case makeTag("hdgS"):
            // This is the direction of travel, whereas the 'hhld' key takes the attitude's heading
            // angle; the two differ when the airplane drifts.
            holdHeading(airplane ? airplane->trackHeading() : 0.0);
            return kHandled;
        case makeTag("spdH"):
            stream.readDouble(value);
            holdSpeed(value);
            return kHandled;
        case makeTag("spdS"):
            holdSpeed(airplane ? airplane->airspeed() : 0.0);
            return kHandled;
        case makeTag("vrtH"):
            stream.readDouble(value);
            holdVerticalRate(value);
            return kHandled;
        case makeTag("atop"):
            manager.readFrom(stream, 1);
            return kHandled;
        default:
            return CAirplaneControlPart::handleTag(tagText, stream);
    }
}

// ---- holds ----

void CAirplaneControl::disengageAll() { manager.disengageAll(); }

void CAirplaneControl::removeUnownedModules() { manager.removeModules(0); }

void CAirplaneControl::holdSpeed(double speed) { manager.engageSpeedHold(speed); }

void CAirplaneControl::holdAngleOfAttack(double angle) { manager.engageAOAHold(angle); }

void CAirplaneControl::holdVerticalRate(double rate) { manager.engageVerticalRateHold(rate); }

void CAirplaneControl::holdHeading(double heading) { manager.engageHeadingHold(heading); }

void CAirplaneControl::holdAltitude(double altitude) { manager.engageAltitudeHold(altitude); }

void CAirplaneControl::holdAGL(double height) { manager.engageAGLHold(height); }

void CAirplaneControl::followSegment(const CSegment& segment) {
    manager.engageVerticalBeam(segment);
    manager.engageLateralBeam(segment);
}

void CAirplaneControl::steerGroundSegment(const CSegment& segment) { manager.engageGroundSegment(segment); }

void CAirplaneControl::steerGround(double heading) { manager.engageGroundSteering(heading); }

void CAirplaneControl::steerLateralBeam(const CSegment& segment) { manager.engageLateralBeam(segment); }

void CAirplaneControl::holdBrake(double target) { manager.engageBrakeHold(target); }

void CAirplaneControl::holdReferenceSpeed() { holdSpeed(airplane ? airplane->referenceSpeed() : 0.0); }

void CAirplaneControl::holdReferenceVerticalRate() {
    holdVerticalRate(airplane ? airplane->referenceVerticalRate() : 0.0);
}

void CAirplaneControl::reset() {
    manager.disengageAll();
    if (airplane) airplane->autopilotReset();
}

double CAirplaneControl::indicatedFromTrue(double speed) const {
    return airplane ? airplane->calibratedAirspeed(speed) : speed;
}

double CAirplaneControl::trueFromIndicated(double speed) const {
    return airplane ? airplane->trueAirspeed(speed) : speed;
}

// ---- the step ----

void CAirplaneControl::update() {
    // No airplane counts as integrated. That keeps moveAnimated, which uses the airplane
    // unchecked, from running without one.
    const bool integrated = !airplane || airplane->mode() == 0;
    // Set only on a change: the manager counts every change of its setting.
    if (integrated && manager.simplifiedMode)
        manager.clearSimplifiedMode();
    else if (!integrated && !manager.simplifiedMode)
        manager.setSimplifiedMode();
    // Runs after the mode switch, so that the right kind of module works this step, and before the
    // outputs and steps are read below.
    manager.update();
    if (integrated)
        driveChannels();
    else
        moveAnimated();
}

// A primary channel whose module lets go is set to 0 once; after that the set leaves it alone,
// so that the autopilot panel, which drives the same controls, flies them while no module of
// the set holds them.
void CAirplaneControl::driveChannels() {
    using namespace apchannel;
    const SApOutputs& out = manager.outputs;
    // Only the three primary bits are kept, because trims and brakes get no closing 0 and need no
    // memory of the last step.
    const std::int32_t held = manager.engagedChannels & (kAileron | kElevator | kRudder);
    // Compares this step's bits with the last step's. An aileron held in step 1 and released
    // before step 2 gets its output, then 0, then no more writes from step 3 on.
    const auto primary = [this, held](CController* channel, std::int32_t bit, double value) {
        if (!channel) return;
        if (held & bit)
            channel->setAutopilotInput(value);
        else if (drivenChannels_ & bit)
            channel->setAutopilotInput(0.0);
    };
    // Written only while engaged; after release the control keeps the last value it was given.
    const auto secondary = [this](CController* channel, std::int32_t bit, double value) {
        if (channel && manager.isChannelEngaged(bit)) channel->setAutopilotInput(value);
    };
    primary(aileronChannel, kAileron, out.aileron);
    primary(elevatorChannel, kElevator, out.elevator);
    primary(rudderChannel, kRudder, out.rudder);
    // Must follow the three calls above, which still need the previous step's bits to notice a
    // release.
    drivenChannels_ = held;
    secondary(aileronTrimChannel, kAileronTrim, out.aileronTrim);
    secondary(elevatorTrimChannel, kElevatorTrim, out.elevatorTrim);
    secondary(rudderTrimChannel, kRudderTrim, out.rudderTrim);
    secondary(brakeChannel, kBrakes, static_cast<float>(out.brakes));
}

// Needs an airplane. The manager's steps are added whole, with no scaling by time here.
void CAirplaneControl::moveAnimated() {
    airplane->setOrientation(airplane->getAngularPosition() + manager.attitudeStep);
    airplane->setAirVelocityBody(airplane->airVelocityBody() + manager.velocityStep);
    const double forward = manager.velocityStep.z;
    // Both comparisons are strict and the band is uneven: 0.2 gives 1, while 0.1, -0.5 and -1.0
    // give 0, and -1.5 gives -1.
    airplane->setControlState(forward > 0.1 ? 1 : (forward < -1.0 ? -1 : 0));
}

// ---- keys ----

void CAirplaneControl::bindKey(std::uint32_t tag, KeyHandler handler) {
    if (airplane) airplane->bindKeyCommand(tag, handler);
}

void CAirplaneControl::releaseKey(std::uint32_t tag) {
    if (airplane) airplane->releaseKeyCommand(tag);
}

void CAirplaneControl::bindKeys() {
    for (std::size_t i = 0; i < std::size(kCommandKeyTags); ++i)
        bindKey(makeTag(kCommandKeyTags[i]), kCommandKeyHandlers[i]);
}

void CAirplaneControl::releaseKeys() {
    for (const char* tag : kCommandKeyTags) releaseKey(makeTag(tag));
}

void CAirplaneControl::keyCommand(std::uint32_t tag) {
    if (!airplane) return;
    // Reported before the switch, so that keys without a case of their own are passed on too.
    airplane->reportKeyCommand(tag);
    const auto degrees = [](double radians) { return radians * DEGREES_PER_RADIAN; };
    const auto radians = [](double degrees) { return degrees * RADIANS_PER_DEGREE; };
    const SVector angles = airplane->getAngularPosition();
    switch (tag) {
        // The hold keys toggle a module whose tag often differs from the key's own, and use the
        // present state as its target. The step keys further down start from the manager's stored
        // target instead and leave the hold engaged.
        case makeTag("aagl"):
            manager.toggleByTag(makeTag("aagl"), currentHeightAboveGround());
            break;
        case makeTag("ahld"):
            manager.toggleByTag(makeTag("aalt"), airplane->position().altitude);
            break;
        case makeTag("hhld"):
            manager.toggleByTag(makeTag("ahdg"), angles.y);
            break;
        case makeTag("phld"):
            manager.toggleByTag(makeTag("apit"), angles.x);
            break;
        case makeTag("bhld"):
            manager.toggleByTag(makeTag("ayaw"), angles.z);
            break;
        case makeTag("shld"):
            manager.toggleByTag(makeTag("aspd"), indicatedFromTrue(airplane->velocityBody().z));
            break;
        case makeTag("vrhl"):
            // The target is zero and not the present rate, so engaging this hold asks for level
            // flight.
            manager.toggleByTag(makeTag("avrh"), 0.0);
            break;
        case makeTag("aabu"):
        case makeTag("aabd"):
            holdAGL(bumpCommandTarget(manager.aglTarget(), tag == makeTag("aabu") ? 100.0 : -100.0));
            break;
        case makeTag("albu"):
        case makeTag("albd"):
            holdAltitude(bumpCommandTarget(manager.altitudeTarget(), tag == makeTag("albu") ? 500.0 : -500.0));
            break;
        case makeTag("hdbu"):
        case makeTag("hdbd"): {
            // Stepped in degrees, wrapped, and only then turned back to radians. From 175 the up
            // key gives 180, which wraps to -180.
            const double bumped =
                bumpCommandTarget(degrees(manager.headingTarget()), tag == makeTag("hdbu") ? 10.0 : -10.0);
            holdHeading(radians(wrap180(bumped)));
            break;
        }
        case makeTag("ptbu"):
        case makeTag("ptbd"):
            // Pitch up is the negative direction: from 3 degrees 'ptbu' goes to 2 and 'ptbd' to 4.
            manager.engagePitchHold(
                radians(bumpCommandTarget(degrees(manager.pitchTarget()), tag == makeTag("ptbu") ? -1.0 : 1.0)));
            break;
        case makeTag("bnbu"):
        case makeTag("bbdn"): {
            const double bumped =
                bumpCommandTarget(degrees(manager.bankTarget()), tag == makeTag("bnbu") ? 10.0 : -10.0);
            manager.engageBankHold(radians(wrap180(bumped)));
            break;
        }
        case makeTag("spbu"):
        case makeTag("spbd"): {
            // The module holds ft/s; the step is taken in knots so that the targets land on
            // multiples of 10 knots.
            const double knots = manager.speedTarget() * KNOTS_PER_FPS;
            holdSpeed(bumpCommandTarget(knots, tag == makeTag("spbu") ? 10.0 : -10.0) * CAirVehicle::kKnotsToFps);
            break;
        }
        case makeTag("vrbu"):
        case makeTag("vrbd"): {
            // The module holds ft/s and the keys step per minute. Rounding here keeps a stored 500
            // that reads 499.9999999 in the coarse range when the step is chosen.
            const double perMinute = wholeIfNear(manager.verticalRateTarget() * 60.0);
            // The size depends on the target before the press: 400 goes up by the fine step to
            // 500, then by the coarse one to 1000. Going down, 500 goes straight to 0 and then to
            // -100.
            const double step = perMinute >= 500.0 || perMinute <= -500.0 ? 500.0 : 100.0;
            holdVerticalRate(bumpCommandTarget(perMinute, tag == makeTag("vrbu") ? step : -step) / 60.0);
            break;
        }
        default:
            break;  // 'hovr', 'pttr', 'mxvr', 'zvrt', 'mvrt': the re-post alone
    }
}
