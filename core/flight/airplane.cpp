/*
 * Models a fixed-wing airplane on top of the general air vehicle: it loads the wing and speed
 * data, turns control positions into surface deflections, and adds aerodynamic and engine loads to
 * the force and moment totals. Controls arrive through associateSubsystem into controls_, one slot
 * per role, and are operated through the object that aeroControlAccess returns. Data runs from
 * readControls, which feeds the axes to the controls, through subStepHook, which reads their
 * positions into fields such as flaps_ and rudder_, to computeForces and postStepHook. The aero
 * model and the moving parts are given pointers to those fields, so bindAeroModel must run again
 * after either is replaced. Descriptions use knots, degrees and feet per minute, while the fields
 * hold feet per second and radians.
 */
#include "core/flight/airplane.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/aeromanager.h"
#include "core/flight/aeropart.h"
#include "core/flight/controlaccess.h"
#include "core/flight/gear.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "core/input/mixer.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/propulsion/enginemanager.h"
#include "core/subsystems/controller.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

namespace {

// The fallback used while no other access is installed, so aeroControlAccess can return a
// reference and callers need no null test.
CProgramControlAccess programAccess;
CAeroControlAccess* installedAccess = nullptr;

// Below this speed the flow direction means little, so the angles and the aero model are held at
// zero instead of following tiny velocity components.
constexpr double kNoFlowSpeed = 10.0;  // ft/s

}  // namespace

CAeroControlAccess& aeroControlAccess() { return installedAccess ? *installedAccess : programAccess; }

// Returns the former pointer so a caller can put it back later. Null means the fallback was in
// use, and passing null selects it again. Ownership stays with the caller, since nothing here
// deletes the access.
CAeroControlAccess* setAeroControlAccess(CAeroControlAccess* access) {
    CAeroControlAccess* previous = installedAccess;
    installedAccess = access;
    return previous;
}

CAirplane::CAirplane(const char* type)
    : CAirVehicle(type), climbAoa_(5.0 * RADIANS_PER_DEGREE), landingAoa_(5.0 * RADIANS_PER_DEGREE) {
    // Added with OR so that the flags set by the base constructor survive.
    vehicleFlags_ |= kAirplaneFlag;
}

// Deletes the tables, the mixer link and the command set, which this class creates or clones
// itself. The subsystems in controls_ are borrowed and are not deleted here.
CAirplane::~CAirplane() {
    delete pitchDampingTable_;
    delete rollFromBankTable_;
    delete autoRudderTable_;
    delete mixerLink_;
    delete airplaneControl_;
}

// The new table is owned before it reads, so a read ended by a fatal report leaks nothing.
void CAirplane::readTable(CTable*& slot, CStream& stream) {
    // A tag that appears twice replaces the earlier table instead of leaking it. The table is
    // prepared after reading, ready for lookup.
    delete slot;
    slot = new CTable;
    slot->readFrom(stream, 1);
    slot->prepare();
}

// Reads one tagged value and returns kHandled, or passes an unknown tag to the base class. Each
// case must consume exactly its own value, or the next tag would be read from the wrong place.
int CAirplane::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Inside a "hist" block the tags tune controls rather than describe the airframe, so they are
    // settled here before the main switch can see them.
    if (stream.callerIs("hist")) {
        switch (tag) {
            case makeTag("aExp"):
            case makeTag("eExp"):
            case makeTag("rExp"):
            case makeTag("aStp"):
            case makeTag("eStp"):
            case makeTag("rStp"): {
                double value = 0.0;
                stream.readDouble(value);
                // The first letter of the tag picks the control and the whole tag picks the
                // setting: "eStp" goes to the elevator. The case labels admit just a, e and r, so
                // the last branch can be nothing but the rudder.
                const int role = tagText[0] == 'a'   ? CAeroControlAccess::kAileron
                                 : tagText[0] == 'e' ? CAeroControlAccess::kElevator
                                                     : CAeroControlAccess::kRudder;
                // Rounding to four decimals turns 0.123456 into 0.1235. The control for this role
                // must already have been associated to be the one tuned.
                aeroControlAccess().setTuning(controls_[role], tag, roundToDecimals(value, 4));
                return kHandled;
            }
            default:
                return CAirVehicle::handleTag(tagText, stream);
        }
    }
    // Converts on the way in, so the rest of the class works in feet per second: 100 knots is
    // stored as about 168.8.
    auto readKnots = [&stream](double& out) {
        double v = 0.0;
        stream.readDouble(v);
        out = v * kKnotsToFps;
    };
    auto readDegrees = [&stream](double& out) {
        double v = 0.0;
        stream.readDouble(v);
        out = v * RADIANS_PER_DEGREE;
    };
    switch (tag) {
        case makeTag("000a"):
            stream.readDouble(wingArea_);
            return kHandled;
        case makeTag("001a"):
            stream.readDouble(wingSpan_);
            return kHandled;
        case makeTag("002a"):
            stream.readDouble(meanChord_);
            return kHandled;
        // Both spellings set the same field; writeBody uses the numbered one.
        case makeTag("043a"):
        case makeTag("cspd"):
            readKnots(maxCruiseSpeed_);
            return kHandled;
        case makeTag("044a"):
        case makeTag("aspd"):
            readKnots(approachSpeed_);
            return kHandled;
        case makeTag("045a"):
        case makeTag("bstc"): {
            double v = 0.0;
            stream.readDouble(v);
            // Feet per minute become feet per second, so 1200 is stored as 20. writeBody
            // multiplies by 60 to reverse it.
            bestClimbRate_ = v / 60.0;
            return kHandled;
        }
        // The value has no field here, but it must still be read to leave the stream at the next
        // tag.
        case makeTag("047a"): {
            double ignored = 0.0;
            stream.readDouble(ignored);
            return kHandled;
        }
        case makeTag("aoaC"):
            readDegrees(climbAoa_);
            return kHandled;
        case makeTag("aoaL"):
            readDegrees(landingAoa_);
            return kHandled;
        case makeTag("stal"):
            readKnots(stallSpeed_);
            return kHandled;
        case makeTag("bias"):
            stream.readDouble(rudderBias_);
            return kHandled;
        case makeTag("reac"):
            stream.readDouble(reactionArm_);
            return kHandled;
        case makeTag("pitd"):
            readTable(pitchDampingTable_, stream);
            return kHandled;
        case makeTag("dieh"):
            readTable(rollFromBankTable_, stream);
            return kHandled;
        case makeTag("acrd"):
            readTable(autoRudderTable_, stream);
            return kHandled;
        case makeTag("apAI"): {
            // A second command set replaces the first.
            delete airplaneControl_;
            airplaneControl_ = dynamic_cast<CAirplaneControlPart*>(makeVehiclePart(makeTag("apAI"), *this));
            // With no usable command set the whole object is skipped, so its inner tags are not
            // taken for tags of the airplane.
            if (!airplaneControl_) {
                stream.skipObject();
                return kHandled;
            }
            // The owner is set before reading, so the command set already knows its airplane while
            // its own tags are handled.
            airplaneControl_->setVehicle(this);
            airplaneControl_->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CAirVehicle::handleTag(tagText, stream);
    }
}

void CAirplane::writeBody(CStream& stream) {
    CAirVehicle::writeBody(stream);
    // The base part goes to any stream, but the airplane's values go just to one tagged "sveh".
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    auto value = [&stream](const char* tag, const char* comment, double v) {
        stream.writeTag(tag, comment);
        stream.writeDouble(v);
    };
    // Speeds and angles are converted back to the units handleTag expects, so a written
    // description reads back to the same values apart from rounding.
    value("stal", "- Simple Stall Speed (kts) -", stallSpeed_ * kFpsToKnots);
    value("000a", "- wing area -", wingArea_);
    value("001a", "- wing span -", wingSpan_);
    value("002a", "- mean chord -", meanChord_);
    stream.writeTag("041a", "- autoCoordinatedTurn ON -");
    stream.writeTag("042a", "- autoYawDamper ON -");
    value("043a", "- maxCruiseSpeed -", maxCruiseSpeed_ * kFpsToKnots);
    value("044a", "- Approach Speed -", approachSpeed_ * kFpsToKnots);
    value("045a", "- Best Climb (fpm) -", bestClimbRate_ * 60.0);
    value("aoaC", "-- Climb AOA (deg) --", climbAoa_ * DEGREES_PER_RADIAN);
    value("aoaL", "-- Landing AOA (deg) --", landingAoa_ * DEGREES_PER_RADIAN);
    // Zero stands for no given arm, so the tag is left out.
    if (reactionArm_ != 0.0)
        value("reac", "-- moment arm of reaction points (sets ground reaction response) --", reactionArm_);
    if (rudderBias_ > 0.0) value("bias", "- Rudder Bias (deg) -", rudderBias_);
}

// Copies values and clones the tables, so the two airplanes share no table. It leaves controls_,
// the mixer link and the command set alone; operator= deals with the last two.
void CAirplane::copyAirplaneFrom(const CAirplane& other) {
    wingArea_ = other.wingArea_;
    wingSpan_ = other.wingSpan_;
    meanChord_ = other.meanChord_;
    maxCruiseSpeed_ = other.maxCruiseSpeed_;
    approachSpeed_ = other.approachSpeed_;
    bestClimbRate_ = other.bestClimbRate_;
    climbAoa_ = other.climbAoa_;
    landingAoa_ = other.landingAoa_;
    stallSpeed_ = other.stallSpeed_;
    mach_ = other.mach_;
    totalLift_ = other.totalLift_;
    totalDrag_ = other.totalDrag_;
    aileron_ = other.aileron_;
    rudder_ = other.rudder_;
    elevator_ = other.elevator_;
    flaps_ = other.flaps_;
    spoiler_ = other.spoiler_;
    leadingEdge_ = other.leadingEdge_;
    trailingEdge_ = other.trailingEdge_;
    flapPosition_ = other.flapPosition_;
    rudderBias_ = other.rudderBias_;
    rudderBiasApplied_ = other.rudderBiasApplied_;
    reactionArm_ = other.reactionArm_;
    groundSteerOnly_ = other.groundSteerOnly_;
    animatedThrottle_ = other.animatedThrottle_;
    centreAdjustment_ = other.centreAdjustment_;
    // The old table is deleted before the source is cloned, so source and target must be different
    // airplanes. A null source leaves the slot null.
    auto copyTable = [](CTable*& slot, const CTable* from) {
        delete slot;
        slot = from ? from->clone() : nullptr;
        if (slot) slot->prepare();
    };
    copyTable(pitchDampingTable_, other.pitchDampingTable_);
    copyTable(rollFromBankTable_, other.rollFromBankTable_);
    copyTable(autoRudderTable_, other.autoRudderTable_);
}

CAirplane& CAirplane::operator=(const CAirplane& other) {
    // Needed for more than speed: on self-assignment copyTable would delete a table and then clone
    // the deleted one.
    if (this == &other) return *this;
    CAirVehicle::operator=(other);
    copyAirplaneFrom(other);
    // The pointers must lead to this airplane's own fields. Without rebinding, the copy's surfaces
    // would not follow its own controls.
    bindAeroModel();
    // The copy's command set flies the copy; it binds the copy's controls when that prepares.
    delete airplaneControl_;
    airplaneControl_ =
        other.airplaneControl_ ? dynamic_cast<CAirplaneControlPart*>(other.airplaneControl_->clone()) : nullptr;
    // The clone is pointed at the new airplane, or it would go on steering the one it was cloned
    // from.
    if (airplaneControl_) airplaneControl_->setVehicle(this);
    return *this;
}

CWorldObject* CAirplane::clone() {
    auto* copy = new CAirplane(typeText());
    *copy = *this;
    return copy;
}

// Hands the addresses of the surface fields to the aero model and the moving parts, so later
// changes reach them without another call. Those addresses are good for as long as this airplane
// lives. It can be called repeatedly, and Prepare and operator= both do so.
void CAirplane::bindAeroModel() {
    if (aeroModel_) {
        aeroModel_->setFlapSource(&flaps_);
        aeroModel_->setRudderSource(&rudder_);
        aeroModel_->setAileronSource(&aileron_);
        aeroModel_->setElevatorSource(&elevator_);
        aeroModel_->setSpoilerSource(&spoiler_);
        if (auto* sections = dynamic_cast<CWingSectionManager*>(aeroModel_)) {
            // The previous link is released first, since this method runs more than once in the
            // life of an airplane.
            delete mixerLink_;
            mixerLink_ = controlMixer_ ? new CMixerManagerLink(*controlMixer_) : nullptr;
            if (mixerLink_) sections->bindControlMixer(mixerLink_);
        }
    }
    if (aeroParts_) {
        // The model is bound before the rest poses are captured, so that there is a model to take
        // them from.
        aeroParts_->bindModel(activeModelManager());
        aeroParts_->captureRestPoses();
        aeroParts_->bindDeflection("FLAP", &flaps_);
        aeroParts_->bindDeflection("RUDDER", &rudder_);
        aeroParts_->bindDeflection("AILERON", &aileron_);
        aeroParts_->bindDeflection("ELEVATOR", &elevator_);
        aeroParts_->bindDeflection("SPOILER", &spoiler_);
        aeroParts_->bindPosition("LEADING", &leadingEdge_);
        aeroParts_->bindPosition("TRAILING", &trailingEdge_);
        // FLAP is bound twice on purpose: the deflection channel follows the angle in radians,
        // while the position channel follows the extension reported by the flap control.
        aeroParts_->bindPosition("FLAP", &flapPosition_);
    }
}

// The base class prepares first, because the bindings below use the aero model, the parts and the
// mixer it leaves in place. The analysis comes last, when the tables and surface sources are
// ready.
void CAirplane::Prepare() {
    CAirVehicle::Prepare();
    mach_ = 0.0;
    for (CTable* table : {pitchDampingTable_, rollFromBankTable_, autoRudderTable_})
        if (table) table->prepare();
    bindAeroModel();
    if (controlMixer_) controlMixer_->setRudderToAileron(slaveRudderToAileron == 1);
    // The systems have handed their controls over by now.
    if (airplaneControl_) airplaneControl_->afterPrepare();
    if (aeroModel_ && aeroModel_->outputMode >= 1) analyseAerodynamics();
}

double CAirplane::trackHeading() const {
    // Gives the direction of travel over the ground plane, not of the nose. At rest there is no
    // direction, so zero is returned.
    return velocityWorld_.length() == 0.0 ? 0.0 : fullAtan2(velocityWorld_.x, velocityWorld_.z);
}

// Sends one set of axis values to the controls. The array must hold at least six entries: aileron,
// elevator, rudder, elevator trim and the two brakes. An unassigned axis releases its control, so
// that other inputs can move it.
void CAirplane::applyAxes(const float* axes) {
    CAeroControlAccess& access = aeroControlAccess();
    CSubsystem* steering = controls_[CAeroControlAccess::kSteering];
    auto apply = [&access](CSubsystem* control, float value) {
        if (value == kUnassigned)
            access.releaseAxis(control);
        else
            access.setFromAxis(control, value);
    };
    const float aileronAxis = axes[0];
    apply(controls_[CAeroControlAccess::kAileron], aileronAxis);
    // Steering follows the stick or the pedals according to the two flags. If both are set, the
    // rudder line below runs later and wins.
    if (aileronAxis != kUnassigned && aileronSteer) access.setFromAxis(steering, -aileronAxis);
    const float elevatorAxis = axes[1];
    // The marker for an unassigned axis has to pass through without its sign changed, or apply
    // would not recognise it and would use it as a real position.
    apply(controls_[CAeroControlAccess::kElevator], elevatorAxis == kUnassigned ? kUnassigned : -elevatorAxis);
    const float rudderAxis = axes[2];
    apply(controls_[CAeroControlAccess::kRudder], rudderAxis == kUnassigned ? kUnassigned : -rudderAxis);
    if (rudderAxis != kUnassigned && rudderSteer) access.setFromAxis(steering, -rudderAxis);
    CSubsystem* brake = controls_[CAeroControlAccess::kBrake];
    // One brake control serves both sides, so each side is set or released by itself: axis 4 is
    // side 1 and axis 5 is side -1.
    for (const auto& [index, side] : {std::pair{4, 1}, std::pair{5, -1}}) {
        if (axes[index] == kUnassigned)
            access.releaseBrakeAxis(brake, side);
        else
            access.setBrakeAxis(brake, side, axes[index]);
    }
    apply(controls_[CAeroControlAccess::kElevatorTrim], axes[3]);
}

void CAirplane::readControls() {
    CAirVehicle::readControls();
    keyClock_ += frameStep;
    if (controlEventManager) {
        // Axes are applied before the engines update their controls, and the spring strength is
        // worked out last.
        controlEventManager->readAxes(aircraftAxes);
        applyAxes(aircraftAxes.values());
    }
    if (CEngineManager* manager = engines()) manager->updateControls();
    updateControlLoading();
}

// Returns the engine manager as its concrete type, or null. The cast is repeated when the pointer
// or the class of the object differs from the remembered one. The class is compared too because a
// new object may occupy the address of a deleted one.
CEngineManager* CAirplane::engines() {
    if (!engineManager_) return nullptr;
    if (engineManager_ != enginesPart_ || typeid(*engineManager_) != *enginesClass_) {
        enginesPart_ = engineManager_;
        enginesClass_ = &typeid(*engineManager_);
        engines_ = dynamic_cast<CEngineManager*>(engineManager_);
    }
    return engines_;
}

void CAirplane::updateControlLoading() {
    // The spring strength a force-feedback stick would get.
    controlLoading_ = std::fmin(1.0, 1.0 / vneDynamicPressureRatio_);
    const auto s = static_cast<float>(controlLoading_);
    setSpring(0.0f, 0.0f, s, s);
}

// Controls report degrees and the surfaces want radians. A missing control counts as centred, so
// callers can add a trim without testing for it.
double CAirplane::controlPosition(int role) const {
    CSubsystem* control = controls_[role];
    return control ? aeroControlAccess().position(control) * RADIANS_PER_DEGREE : 0.0;
}

void CAirplane::subStepHook() {
    CAirVehicle::subStepHook();
    // The command set moves the controls before the surfaces read them.
    if (airplaneControl_) airplaneControl_->subStep();
    // With a control mixer the direct path below is not used, and this method leaves the surface
    // fields and the steering as they are.
    if (controlMixer_) return;
    CAeroControlAccess& access = aeroControlAccess();
    using R = CAeroControlAccess;
    // Trim adds to the control's own angle: 10 degrees of aileron and 2 of trim give 12 degrees,
    // about 0.209 radians.
    aileron_ = controlPosition(R::kAileron) + controlPosition(R::kAileronTrim);
    elevator_ = controlPosition(R::kElevator) + controlPosition(R::kElevatorTrim);
    flaps_ = controlPosition(R::kFlap);
    // The air brake and the flap position use the extension, not an angle, so no conversion to
    // radians applies.
    spoiler_ = controls_[R::kAirBrake] ? access.extension(controls_[R::kAirBrake]) : 0.0;
    flapPosition_ = controls_[R::kFlap] ? access.extension(controls_[R::kFlap]) : 0.0;
    rudder_ = controlPosition(R::kRudder) + controlPosition(R::kRudderTrim) + rudderBiasApplied_ * RADIANS_PER_DEGREE;
    // The struts steer from the rudder. So do the wheels, unless a steering control drives them.
    CVehiclePart* wheels = controls_[R::kSteering] ? nullptr : wheelManager_;
    if (suspensionManager_ || wheels) {
        double steer = 0.0;
        // With groundSteerOnly_ at 0 the rudder steers in the air as well. Otherwise steer stays
        // zero off the ground, and that zero is still sent below, which centres the gear.
        if (controls_[R::kRudder] && (groundSteerOnly_ == 0 || isOnGround()))
            steer = -access.steering(controls_[R::kRudder]);
        for (CVehiclePart* part : {suspensionManager_, wheels})
            if (part) part->setSteering(steer);
    }
}

// Keeps rudderSteer and aileronSteer opposite when the user changes one, then decides whether the
// rudder follows the bank. The last seen values show which flag changed.
void CAirplane::updateAutoRudder() {
    // The value -2 marks the first pass. The current flags are taken as the starting point, so
    // they do not count as a change.
    if (lastRudderSteer_ == -2) {
        lastRudderSteer_ = rudderSteer;
        lastAileronSteer_ = aileronSteer;
    }
    // The rudder flag is tested first, so it decides when both have changed since the last pass.
    if (rudderSteer != lastRudderSteer_) {
        aileronSteer = !rudderSteer;
    } else if (aileronSteer != lastAileronSteer_) {
        rudderSteer = !aileronSteer;
        if (controlMixer_ && slaveRudderToAileron == -1) controlMixer_->setRudderToAileron(aileronSteer);
    }
    lastRudderSteer_ = rudderSteer;
    lastAileronSteer_ = aileronSteer;
    const int slave = slaveRudderToAileron;
    // A setting of 1 forces coordination on and 0 forces it off; any other value lets aileronSteer
    // decide.
    coordination_ = slave == 1 ? 1 : (slave == 0 ? 0 : aileronSteer);
    CSubsystem* rudderControl = controls_[CAeroControlAccess::kRudder];
    // The table maps bank in degrees to a rudder position. It drives the control itself, so the
    // surface follows when subStepHook next reads it.
    if (coordination_ && autoRudderTable_ && rudderControl)
        aeroControlAccess().driveTo(rudderControl, autoRudderTable_->lookup(angularPosition_.z * DEGREES_PER_RADIAN));
}

// Derives Mach number and dynamic pressure and passes the airflow to the aero model. computeForces
// relies on it running before the coefficients and before the bank table, which scales with
// dynamicPressure_.
void CAirplane::updateAirData() {
    if (!aeroModel_) return;
    const double v = airVelocityBody_.length();
    const double density = localWeather() ? localWeather()->density() : kSeaLevelDensity;
    mach_ = v / speedOfSound();
    // Half the density times speed squared: at 0.002 slugs per cubic foot and 100 ft/s this is 10
    // pounds per square foot.
    dynamicPressure_ = 0.5 * density * v * v;
    if (v < kNoFlowSpeed) {
        // No flow: the model is frozen and holds no speed, so every force it sums is zero.
        aeroModel_->setAngleOfAttack(0.0f);
        aeroModel_->setAirflowBlocked(1);
        aeroModel_->clearLocalAirflow();
        aeroModel_->velocity = SVector();
        aeroModel_->angularRate = SVector();
        aeroModel_->mach = static_cast<float>(mach_);
        return;
    }
    // Lifts the block set at low speed; without this the model would stay frozen after the first
    // slow step.
    aeroModel_->setAirflowBlocked(0);
    aeroModel_->velocity = airVelocityBody_;
    aeroModel_->angularRate = angularVelocity_;
    aeroModel_->mach = static_cast<float>(mach_);
    aeroModel_->updateAirflow(static_cast<float>(subStep_));
}

void CAirplane::addEngineForces() {
    if (CEngineManager* manager = engines()) {
        forceTotal_ = forceTotal_ + manager->getForceSum();
        momentTotal_ = momentTotal_ + manager->getMomentSum();
    }
}

// Adds this step's loads to the totals. Order matters: elements are placed and air data set before
// the coefficients, and density is set before the forces are summed. Without an aero model it does
// no more than update the auto rudder.
void CAirplane::computeForces() {
    updateAutoRudder();
    if (!aeroModel_) return;
    airVehicleForces();
    addEngineForces();
    // Element arms are measured from the centre of gravity: the model is placed by minus it.
    aeroModel_->placeElements(SVector() - getCG());
    updateAirData();
    aeroModel_->setHeightAboveGround(static_cast<float>(heightAboveGround()));
    aeroModel_->computeCoefficients();
    aeroModel_->setDensity(static_cast<float>(localWeather() ? localWeather()->density() : kSeaLevelDensity));
    aeroModel_->computeForces();
    const SVector force = aeroModel_->totalForce();
    SVector moment = aeroModel_->totalMoment();
    if (cgLimitsGiven_) {
        // Moves the force to another reference point by adding the cross product of d and force.
        // With d one foot along z and 1000 pounds along y, the moment about x changes by -1000.
        const SVector d(0.0 - cgOffset_.x, cgLimits_.y - cgOffset_.y, cgLimits_.z - cgOffset_.z);
        moment = moment +
                 SVector(d.y * force.z - d.z * force.y, d.z * force.x - d.x * force.z, d.x * force.y - d.y * force.x);
    }
    // Looked up by pitch rate in degrees per second and added as a moment about x. Unlike the bank
    // table below, it is not scaled by dynamic pressure.
    if (pitchDampingTable_) moment.x += pitchDampingTable_->lookup(angularVelocity_.x * DEGREES_PER_RADIAN);
    if (rollFromBankTable_)
        moment.z += rollFromBankTable_->lookup(angularPosition_.z * DEGREES_PER_RADIAN) * dynamicPressure_;
    forceTotal_ = forceTotal_ + force;
    momentTotal_ = momentTotal_ + moment;
    totalLift_ = aeroModel_->totalLift();
    totalDrag_ = aeroModel_->totalDrag();
    updateIcing();
}

void CAirplane::postStepHook() {
    CAirVehicle::postStepHook();
    if (engineManager_) engineManager_->postStep(subStep_);
    // Full travel is reached at 30 degrees of flap in either direction: 15 degrees gives 0.5 and
    // 40 is held at 1. It is set before applyAll, which moves the parts bound to it.
    trailingEdge_ = std::fmin(1.0, std::fabs(flaps_) / (30.0 * RADIANS_PER_DEGREE));
    if (aeroParts_) aeroParts_->applyAll();
    if (aeroModel_) {
        // The model manager is passed again at each step, so the surfaces are animated on the
        // model that is active now.
        aeroModel_->bindModelManager(activeModelManager());
        aeroModel_->animateSurfaces();
    }
}

// Takes over another vehicle's state, then fits the speed to this airplane. With approach at 100
// and cruise at 200, a speed of 250 becomes 200. A speed of 60 is kept if there is a wheel
// manager; without one it becomes 200 in the air, while on the ground the whole body velocity is
// copied. At 150 in the air the base class result stands.
void CAirplane::copyStateFrom(CVehicle& other) {
    CAirVehicle::copyStateFrom(other);
    const double v = other.airspeed();
    if (maxCruiseSpeed_ < v)
        setForwardSpeed(maxCruiseSpeed_);
    else if (approachSpeed_ > v && wheelManager_)
        setForwardSpeed(v);
    else if (other.isOnGround())
        setAirVelocityBody(other.airVelocityBody());
    else if (approachSpeed_ > v)
        setForwardSpeed(maxCruiseSpeed_);
}

// Picks a throttle setting to match what the airplane appears to be doing. The first matching test
// wins, so controlState_ of 1 or more overrides even the ground case. In the air a vertical speed
// of 6 gives 1.0, level flight 0.8, -10 gives 0.5 and -25 gives 0.1.
double CAirplane::animatedThrottleTarget() const {
    if (controlState_ >= 1) return 1.0;
    if (isOnGround()) return airspeed_ != 0.0 ? 0.15 : 0.05;
    if (controlState_ < 0) return 0.5;
    if (airspeed_ == 0.0) return 0.05;
    const double climb = airVelocityWorld_.y;
    if (climb > 5.0) return 1.0;
    if (climb > -5.0) return 0.8;
    if (climb >= -20.0) return 0.5;
    return 0.1;
}

namespace {

// The callback receives no command tag, so each key gets its own instance with the tag fixed in
// the template arguments. A target that is not an airplane is ignored.
template <char A, char B, char C, char D>
int onAirplaneAutopilotKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* airplane = dynamic_cast<CAirplane*>(target)) airplane->autopilotKey(makeTag(A, B, C, D));
    return 1;
}

struct SAirplaneKeyBinding {
    std::uint32_t tag;
    EventCallback handler;
};
// Binding and releasing both walk this table, so a key added here is covered by both.
constexpr SAirplaneKeyBinding kAirplaneAutopilotKeys[] = {
    {makeTag("apen"), onAirplaneAutopilotKey<'a', 'p', 'e', 'n'>},
    {makeTag("aphg"), onAirplaneAutopilotKey<'a', 'p', 'h', 'g'>},
    {makeTag("apal"), onAirplaneAutopilotKey<'a', 'p', 'a', 'l'>},
    {makeTag("apSy"), onAirplaneAutopilotKey<'a', 'p', 'S', 'y'>},
};

// One get or set of an int on the autopilot's axis group, from the airplane; true when a
// panel answered, with its value in `value`.
bool sendAutopilotValue(CAirplane& airplane, std::uint32_t id, const char* dataTag, std::int32_t& value) {
    constexpr std::int32_t kOtherHardware = 7;
    EventMessage message(&airplane);
    message.dataType = msgtype::intType;
    message.setAddressPart(kAddressHardware, kOtherHardware);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    // The value travels outward just for a set; a get sends the address alone.
    if (id == kMessageSetData) message.setIntValue(value);
    message.send(id, makeTag("AXIS"), 0);
    // With no panel listening, value stays as the caller left it and the false result tells the
    // caller not to use it.
    if (!message.responder) return false;
    message.getIntConverted(value);
    return true;
}

}  // namespace

void CAirplane::bindKeys() {
    CAirVehicle::bindKeys();
    // An airplane that does not use keys binds none of its own commands.
    if (!usesKeys()) return;
    bindCommandKeys();
    for (const SAirplaneKeyBinding& key : kAirplaneAutopilotKeys) bindKeyCommand(key.tag, key.handler);
    if (airplaneControl_) airplaneControl_->bindKeys();
}

void CAirplane::releaseKeys() {
    CAirVehicle::releaseKeys();
    releaseCommandKeys();
    for (const SAirplaneKeyBinding& key : kAirplaneAutopilotKeys) releaseKeyCommand(key.tag);
    if (airplaneControl_) airplaneControl_->releaseKeys();
}

// Carries out one autopilot key by reading the panel's state and writing back the changed value.
// Each step depends on an answer, so without a panel the key is reported but changes nothing.
void CAirplane::autopilotKey(std::uint32_t command) {
    std::int32_t value = 0;
    // Sync is a plain set with nothing to toggle, and it returns before the key is reported.
    if (command == makeTag("apSy")) {
        value = 1;
        sendAutopilotValue(*this, kMessageSetData, "sync", value);
        return;
    }
    reportKeyCommand(command);
    if (command == makeTag("apen")) {
        // The value is tested after the call succeeds, because a failed get leaves the earlier
        // contents in place.
        if (sendAutopilotValue(*this, kMessageGetData, "trim", value) && value == 1) {
            value = 1;
            sendAutopilotValue(*this, kMessageSetData, "test", value);
        }
        // The panel engages only with its flight director on.
        if (sendAutopilotValue(*this, kMessageGetData, "fdOn", value) && value == 0) {
            value = 1;
            sendAutopilotValue(*this, kMessageSetData, "fdOn", value);
        }
        if (sendAutopilotValue(*this, kMessageGetData, "apOn", value)) {
            // Toggles between 0 and 1. This comes after the flight director step, since the panel
            // would otherwise refuse to engage.
            value = 1 - value;
            sendAutopilotValue(*this, kMessageSetData, "apOn", value);
        }
        return;
    }
    // Heading and altitude share the toggle below. Any other command leaves mode null and ends
    // here.
    const char* mode = command == makeTag("aphg") ? "gHdg" : command == makeTag("apal") ? "gAlt" : nullptr;
    if (mode && sendAutopilotValue(*this, kMessageGetData, mode, value)) {
        value = 1 - value;
        sendAutopilotValue(*this, kMessageSetData, mode, value);
    }
}

void CAirplane::simulateAnimated() {
    CAirVehicle::simulateAnimated();
    auto* engines = dynamic_cast<CEngineManager*>(engineManager_);
    if (!engines || engines->getEngineCount() == 0) return;
    // animatedThrottle_ carries over from one call to the next, because the new setting is worked
    // out from the previous one.
    rateLimitDouble(animatedThrottleTarget(), 0.5, &animatedThrottle_, subStep_);
    engines->setAllThrottles(static_cast<float>(animatedThrottle_), true);
}

// Files a control under the role the access object reports, ignoring subsystems with no role here.
// For the autopilot panel the first one stays, while in other roles a later control replaces an
// earlier one.
void CAirplane::associateSubsystem(CSubsystem* subsystem) {
    const int role = aeroControlAccess().role(subsystem);
    if (role < 0 || role >= CAeroControlAccess::kRoleCount) return;
    // Connecting and the container both hand a control over: the first stays.
    if (controls_[role] == subsystem) return;
    if (role == CAeroControlAccess::kAutopilotPanel && controls_[role]) return;
    placeControl(role, subsystem);
}

void CAirplane::placeControl(int role, CSubsystem* subsystem) {
    if (role < 0 || role >= CAeroControlAccess::kRoleCount) return;
    controls_[role] = subsystem;
    // Clears the remembered cast, or controller would keep returning the previous control's
    // pointer.
    controllerCast_[role] = false;
}

void CAirplane::lockoutUserControl() {
    // Depends on the order of the role constants: every role from rudder to elevator trim is
    // visited. Empty slots and controls that are not a CController are passed over.
    for (int role = CAeroControlAccess::kRudder; role <= CAeroControlAccess::kElevatorTrim; ++role)
        if (CController* c = controller(role)) c->lockUserOut();
}

// Casts on first use and remembers the result, including null, so a control that is not a
// CController is not cast again on each call.
CController* CAirplane::controller(int role) const {
    if (role < 0 || role >= CAeroControlAccess::kRoleCount) return nullptr;
    if (!controllerCast_[role]) {
        controllers_[role] = dynamic_cast<CController*>(controls_[role]);
        controllerCast_[role] = true;
    }
    return controllers_[role];
}

void CAirplane::centerAllControls() {
    CAeroControlAccess& access = aeroControlAccess();
    using R = CAeroControlAccess;
    for (int role :
         {R::kAileron, R::kRudder, R::kElevator, R::kSteering, R::kAileronTrim, R::kRudderTrim, R::kElevatorTrim})
        if (controls_[role]) access.center(controls_[role]);
}

double CAirplane::angleOfAttack() const {
    const SVector& v = airVelocityBody_;
    // Air moving along the body at 100 with -10 on the vertical axis gives atan2(10, 100), about
    // 5.7 degrees. The test uses z alone, so backward or very slow flow gives zero.
    return v.z > kNoFlowSpeed ? std::atan2(-v.y, v.z) : 0.0;
}

double CAirplane::sideslipAngle() const {
    const SVector& v = airVelocityBody_;
    return v.z > kNoFlowSpeed ? std::atan2(v.x, v.z) : 0.0;
}

// Solves for the speed at which the greatest lift equals the weight, with lift taken as factor
// times speed squared: 10000 pounds and a factor of 1 give 100 ft/s. The stored stall speed serves
// just when there is no aero model; a weight or factor of zero gives 0, which avoids a bad
// division.
double CAirplane::estimatedStallSpeed() const {
    if (!aeroModel_) return stallSpeed_;
    const double factor = aeroModel_->maxLiftFactor();
    return totalWeight_ > 0.0 && factor > 0.0 ? std::sqrt(totalWeight_ / factor) : 0.0;
}

bool CAirplane::stallWarningLevel(float& out) const {
    CSubsystem* warning = controls_[CAeroControlAccess::kStallWarning];
    out = warning ? static_cast<float>(aeroControlAccess().level(warning)) : 0.0f;
    return out > 0.0f;
}

bool CAirplane::stallWarningActive(float& out) const {
    const bool sounding = stallWarningLevel(out);
    CSubsystem* warning = controls_[CAeroControlAccess::kStallWarning];
    // The level is above zero just when the warning control exists, so the short circuit keeps a
    // null pointer from reaching isOff.
    return sounding && !aeroControlAccess().isOff(warning);
}

bool CAirplane::gearPosition(float& out) const {
    out = 0.0f;
    // The result is written before the cast is tested, so out is defined even when the method
    // returns false.
    auto* gear = dynamic_cast<CGearManager*>(gearManager_);
    if (!gear) return false;
    out = gear->getPosition();
    return true;
}

std::int32_t CAirplane::gearWarningState() const {
    CSubsystem* warning = controls_[CAeroControlAccess::kGearWarning];
    return warning ? aeroControlAccess().stateWord(warning) : 0;
}

bool CAirplane::flapFraction(double& out) const {
    // The fraction is of a quarter turn, not of the flap's own travel: 30 degrees gives one third.
    out = flaps_ / (UNITS_PI / 2.0);
    return flaps_ > 0.0;
}

void CAirplane::configure(int phase) {
    if (!isAnimatedMode()) return;  // the systems' automatic procedures are not built yet
    // Phases 0 and 5 raise the gear and every other phase lowers it.
    const bool up = phase == 0 || phase == 5;
    // Wheels that can move themselves take priority; the separate gear manager is tried when the
    // wheel manager is not of that kind.
    if (auto* wheels = dynamic_cast<CGearMover*>(wheelManager_)) {
        if (up)
            wheels->retractGear();
        else
            wheels->extendGear();
    } else if (auto* gear = dynamic_cast<CGearManager*>(gearManager_)) {
        if (up)
            gear->retractAll();
        else
            gear->extendAll();
    }
}

// Adds the auto rudder state to the base class text: whether coordination is on, the bank in
// degrees that the table is looked up with, and the rudder's steering value, shown as zero if
// there is no rudder control.
void CAirplane::partCommand(CDebugTextTarget& target, const char* tagText, int index) {
    CAirVehicle::partCommand(target, tagText, index);
    debugPrintf(target, "-- R2A (%d) --", coordination_);
    debugPrintf(target, "Roll: %f", angularPosition_.z * DEGREES_PER_RADIAN);
    CSubsystem* rudder = controls_[CAeroControlAccess::kRudder];
    debugPrintf(target, "Rudder: %f", rudder ? aeroControlAccess().steering(rudder) : 0.0);
}
