/*
 * Gives a vehicle its flight behaviour: it loads the aerodynamic model, aero parts, rotors and
 * control mixer from a stream, adds their effects to the forces, and drives icing and stick force
 * feedback. `Prepare` links the loaded managers to each other and must run before stepping. In a
 * step, `computeForces` limits the airspeed, applies load damage, runs the base class's forces,
 * then turbulence and the rotors. `readControls` turns stall margin, touchdowns and ground roll
 * into the seven force effects. The vehicle owns the four managers and the effects through raw
 * pointers, so replacing, copying and destroying them must each free exactly one owner's object.
 */
#include "core/flight/airvehicle.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/flight/aeropart.h"
#include "core/flight/suspension.h"
#include "core/input/mixer.h"
#include "core/math/filters.h"
#include "core/math/minmax.h"
#include "core/math/simutil.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotormanager.h"
#include "core/models/camera.h"
#include "core/sim/flightevents.h"
#include "core/systems/ports.h"
#include "core/weather/objweather.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"
#include "wincore/forceeffect.h"

// Nonzero turns the never-exceed limiter on. The method `limitAirspeed` has the same name, so
// member code has to write `::limitAirspeed` to reach this switch.
int limitAirspeed = 1;
int slaveRudderToAileron = -1;
// Nonzero makes the rudder step keys in `airplaneKey` step the steering as well; `aileronSteer`
// does the same for the aileron keys and starts off.
int rudderSteer = 1;
int aileronSteer = 0;

namespace {

void postEvent(const char* text, std::int32_t flags, CWorldObject* object, const char* code) {
    postFlightEvent(translateText(text), flags, object, makeTag(code), 5);
}

}  // namespace

// Null if the vehicle is no CAirVehicle or has no model. The vehicle keeps ownership, and
// `setAeroModel` deletes the old model, so the pointer should not be kept across a reload.
CAeroBaseManager* airVehicleAeroModel(CSimulatedObject* vehicle) {
    auto* air = dynamic_cast<CAirVehicle*>(vehicle);
    return air ? air->getAeroModel() : nullptr;
}

CAirVehicle::CAirVehicle(const char* type) : CVehicle(type) { vehicleFlags_ |= kAirVehicleFlag; }

// Managers that were never loaded are null, which delete accepts.
CAirVehicle::~CAirVehicle() {
    destroyForceEffects();
    delete aeroModel_;
    delete aeroParts_;
    delete rotors_;
    delete controlMixer_;
}

// Takes ownership of the model; null just drops the present one. Passing the current model must do
// nothing, as it would otherwise be deleted and then kept.
void CAirVehicle::setAeroModel(CAeroBaseManager* model) {
    if (model == aeroModel_) return;
    delete aeroModel_;
    aeroModel_ = model;
}

// Reads the value behind one tag and passes tags it does not know to CVehicle. Each case must
// consume its whole entry, or the next tag would be read from the wrong place.
int CAirVehicle::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("Vne "):  // a text tag has four characters: the name padded with a space
        case makeTag("Vne"):
        case makeTag("048a"): {
            // The stream holds knots while the member holds feet per second, the unit the airspeed
            // checks use.
            float knots = 0.0f;
            stream.readFloat(knots);
            neverExceedSpeed_ = static_cast<float>(knots * kKnotsToFps);
            return kHandled;
        }
        case makeTag("CEIL"):
            stream.readFloat(serviceCeiling_);
            return kHandled;
        case makeTag("f__s"):
            stream.readFloat(safetyFactor_);
            return kHandled;
        case makeTag("iceR"):
            stream.readFloat(iceRate_);
            return kHandled;
        case makeTag("negG"):
            stream.readFloat(negativeGLimit_);
            return kHandled;
        case makeTag("posG"):
            stream.readFloat(positiveGLimit_);
            return kHandled;
        case makeTag("wTrb"):
            // The four values have no tags of their own, so this order is the stream's format.
            stream.readFloat(turbulenceAmplitude_);
            stream.readFloat(turbulenceDecay_);
            stream.readFloat(turbulenceCeiling_);
            stream.readFloat(turbulencePeriod_);
            return kHandled;
        case makeTag("wing"): {
            if (!stream.callerIs("sveh")) gtfo("%s", "Invalid stream for Wings");
            auto* model = new (std::nothrow) CAeroCenterManager;
            if (!model) gtfo("%s", "AirVehicle: Unable to allocate AeroCenterManager");
            // The vehicle owns the model before reading starts, and the one it replaces is gone by
            // then.
            setAeroModel(model);
            model->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("wngs"):
            // A stream from "sveh" describes the vehicle and builds a new manager. From another
            // caller, such as the history that `writeBody` writes, the data is read into the
            // manager already present. "rtrs" and "cMix" follow the same pattern.
            if (stream.callerIs("sveh")) {
                auto* model = new (std::nothrow) CWingSectionManager;
                if (!model) gtfo("%s", "AirVehicle: Unable to allocate WingSectionManager");
                setAeroModel(model);
            }
            if (aeroModel_)
                aeroModel_->readFrom(stream, 1);
            else
                stream.skipObject();
            // With no model to read into, the object was skipped, which leaves the stream at the
            // next tag.
            return kHandled;
        case makeTag("aprt"): {
            if (!stream.callerIs("sveh")) gtfo("%s", "Invalid stream for Wing Parts");
            auto* parts = new (std::nothrow) CAeroPartManager;
            if (!parts) gtfo("%s", "AirVehicle: Unable to allocate AeroPartManager");
            delete aeroParts_;
            aeroParts_ = parts;
            parts->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("rtrs"):
            if (stream.callerIs("sveh")) {
                auto* rotors = new (std::nothrow) CRotorManager;
                if (!rotors) gtfo("%s", "AirVehicle: Unable to allocate RotorManager");
                delete rotors_;
                rotors_ = rotors;
            }
            if (rotors_)
                rotors_->readFrom(stream, 1);
            else
                stream.skipObject();
            return kHandled;
        case makeTag("cMix"):
            if (stream.callerIs("sveh")) {
                auto* mixer = new (std::nothrow) CControlMixerManager;
                if (!mixer) gtfo("%s", "AirVehicle: Unable to allocate ControlMixerManager");
                delete controlMixer_;
                // The mixer gets no sender on this path; `Prepare` sets it before binding.
                controlMixer_ = mixer;
            }
            if (controlMixer_)
                controlMixer_->readFrom(stream, 1);
            else
                stream.skipObject();
            return kHandled;
        default:
            return CVehicle::handleTag(tagText, stream);
    }
}

// Rotors are written for both history and level streams, the aero model for history alone. Both
// tags are ones `handleTag` reads back into existing managers.
void CAirVehicle::writeBody(CStream& stream) {
    CVehicle::writeBody(stream);
    const bool history = stream.callerIs("hist");
    if ((history || stream.callerIs("levl")) && rotors_) {
        stream.writeTag("rtrs", "-- Rotor Manager Entry --");
        rotors_->writeTo(stream, nullptr, nullptr);
    }
    if (history && aeroModel_) {
        stream.writeTag("wngs", "-- Wing Section Manager Entry --");
        aeroModel_->writeTo(stream, nullptr, nullptr);
    }
}

// Unlike the "rtrs" tag, this always replaces the rotors, whoever the stream's caller is.
void CAirVehicle::loadRotor(CStream& stream) {
    auto* rotors = new (std::nothrow) CRotorManager;
    if (!rotors) gtfo("%s", "AirVehicle: Unable to allocate RotorManager");
    delete rotors_;
    rotors_ = rotors;
    rotors->readFrom(stream, 1);
}

void CAirVehicle::setModelManager(CModelManager* manager) {
    CVehicle::setModelManager(manager);
    if (rotors_) rotors_->bindModel(manager);
}

void CAirVehicle::freeze() {
    CVehicle::freeze();
    if (rotors_) rotors_->stopRotors();
}

// The value reported is the fraction remaining, so it falls as the rotors wear, whereas
// `wingDamage` reports the damage itself. Without rotors the result is that of `noReport`.
bool CAirVehicle::rotorDamage(double& out) const {
    if (!rotors_) return noReport(out);
    out = rotors_->totalRemainingFraction();
    return true;
}

// Couples rotors and engines in both directions: the engines' total torque goes into the rotors,
// and the rotor system's resulting speed is written back to the engines.
void CAirVehicle::addRotorForces() {
    if (!rotors_) return;
    auto* engines = dynamic_cast<CEngineManager*>(engineManager());
    const double engineTorque = engines ? engines->totalTorque() : 0.0;
    // All inputs have to be set before `update()`, since the forces and moments summed after it
    // are to belong to this sub-step's motion and air.
    rotors_->setTimeStep(static_cast<float>(subStep_));
    rotors_->addTorque(static_cast<float>(engineTorque));
    rotors_->setAirDensity(localWeather() ? static_cast<float>(localWeather()->density())
                                          : static_cast<float>(kSeaLevelDensity));
    rotors_->setMotion(airVelocityWorld_, airVelocityBody_, angularVelocity_);
    rotors_->setPosition(position());
    rotors_->setOrientation(angularPosition_);
    rotors_->setHeightAboveGround(static_cast<float>(heightAboveGround()));
    rotors_->setClimbRate(static_cast<float>(airVelocityWorld_.y));
    rotors_->update();
    forceTotal_ = forceTotal_ + rotors_->sumForces();
    momentTotal_ = momentTotal_ + rotors_->sumMoments();
    // The engines follow the rotor system here, so their rpm is overwritten with the value
    // `update()` produced.
    if (engines) {
        const double rpm = rotors_->engineRpm();
        for (CEngine* engine : engines->engines) engine->setRpm(rpm);
        engines->setRotorGovernorFeedback(rpm);
    }
}

// Kind 1 builds the aero center model and kind 2 the wing section model. Another kind leaves the
// pointer null and ends in the same message as a failed allocation. The old model is deleted first
// in all cases.
void CAirVehicle::loadWings(CStream& stream, int kind) {
    setAeroModel(nullptr);
    CAeroBaseManager* model = nullptr;
    if (kind == 1)
        model = new (std::nothrow) CAeroCenterManager;
    else if (kind == 2)
        model = new (std::nothrow) CWingSectionManager;
    if (!model) gtfo("%s", "AirVehicle: Unable to allocate Aero-Model");
    aeroModel_ = model;
    model->readFrom(stream, 1);
}

void CAirVehicle::loadAeroSurfaces(CStream& stream) {
    auto* parts = new (std::nothrow) CAeroPartManager;
    if (!parts) gtfo("%s", "AirVehicle: Unable to allocate AeroPartManager");
    delete aeroParts_;
    aeroParts_ = parts;
    parts->readFrom(stream, 1);
}

void CAirVehicle::loadControlMixers(CStream& stream) {
    auto* mixer = new (std::nothrow) CControlMixerManager;
    if (!mixer) gtfo("%s", "AirVehicle: Unable to allocate ControlMixerManager");
    delete controlMixer_;
    controlMixer_ = mixer;
    // Set before reading, so the mixer already knows its vehicle while its entries load.
    mixer->setSender(this);
    mixer->readFrom(stream, 1);
}

// Plain values are copied, but the four managers are cloned because each vehicle deletes its own.
// `forceEffects_` is left out for the same reason: shared pointers would be deleted twice.
void CAirVehicle::copyAirVehicleFrom(const CAirVehicle& other) {
    ifrHood_ = other.ifrHood_;
    dynamicPressure_ = other.dynamicPressure_;
    relinkControls_ = other.relinkControls_;
    iceAccumulation_ = other.iceAccumulation_;
    iceRate_ = other.iceRate_;
    deiceOn_ = other.deiceOn_;
    controlState_ = other.controlState_;
    positiveGLimit_ = other.positiveGLimit_;
    negativeGLimit_ = other.negativeGLimit_;
    safetyFactor_ = other.safetyFactor_;
    serviceCeiling_ = other.serviceCeiling_;
    neverExceedSpeed_ = other.neverExceedSpeed_;
    failedWing_ = other.failedWing_;
    vneDynamicPressureRatio_ = other.vneDynamicPressureRatio_;
    vneDynamicPressure_ = other.vneDynamicPressure_;
    iceWarningValue_ = other.iceWarningValue_;
    iceWarningLast_ = other.iceWarningLast_;
    turbulenceAmplitude_ = other.turbulenceAmplitude_;
    turbulenceDecay_ = other.turbulenceDecay_;
    turbulenceCeiling_ = other.turbulenceCeiling_;
    turbulencePeriod_ = other.turbulencePeriod_;
    turbulenceTimer_ = other.turbulenceTimer_;
    turbulenceGust_ = other.turbulenceGust_;
    bumpTimer_ = other.bumpTimer_;
    bumpVector_ = other.bumpVector_;
    rumblePhase_ = other.rumblePhase_;
    rumbleRate_ = other.rumbleRate_;
    shakerTimer_ = other.shakerTimer_;
    buffetEnabled_ = other.buffetEnabled_;
    shakerEnabled_ = other.shakerEnabled_;
    stickPusher_ = other.stickPusher_;
    setAeroModel(other.aeroModel_ ? other.aeroModel_->clone() : nullptr);
    delete aeroParts_;
    aeroParts_ = other.aeroParts_ ? other.aeroParts_->clone() : nullptr;
    delete controlMixer_;
    controlMixer_ = other.controlMixer_ ? other.controlMixer_->clone() : nullptr;
    delete rotors_;
    rotors_ = other.rotors_ ? other.rotors_->clone() : nullptr;
}

CAirVehicle& CAirVehicle::operator=(const CAirVehicle& other) {
    // Needed for more than speed: the copy deletes `aeroParts_` before cloning the other's, which
    // would be the same freed object on self-assignment.
    if (this == &other) return *this;
    CVehicle::operator=(other);
    copyAirVehicleFrom(other);
    return *this;
}

CWorldObject* CAirVehicle::clone() {
    auto* copy = new CAirVehicle(typeText());
    *copy = *this;
    return copy;
}

// Links what has been loaded and resets the values derived from it, so it must run again after a
// manager is replaced.
void CAirVehicle::Prepare() {
    CVehicle::Prepare();
    // Makes the next `readControls` rebuild the force effects.
    relinkControls_ = 1;
    // Dynamic pressure at the never-exceed speed in sea level air. Dividing it by the current
    // pressure gives a ratio above 1 while there is margin: at half that speed in the same air the
    // pressure is a quarter, so the ratio is 4. The floor on the divisor keeps a standing vehicle
    // from dividing by zero.
    vneDynamicPressure_ = static_cast<float>(0.5 * kSeaLevelDensity * neverExceedSpeed_ * neverExceedSpeed_);
    if (isPhysicsMode() && localWeather()) {
        dynamicPressure_ = 0.5 * localWeather()->density() * airspeed_ * airspeed_;
        vneDynamicPressureRatio_ =
            static_cast<float>(vneDynamicPressure_ / maxOf(dynamicPressure_, kMinimumDynamicPressure));
    } else {
        dynamicPressure_ = 0.0;
        vneDynamicPressureRatio_ = 1.0f;
    }
    if (controlMixer_) {
        // The mixer is bound before the rotors receive it further down.
        controlMixer_->setSender(this);
        controlMixer_->bind();
    }
    if (aeroModel_) {
        aeroModel_->bindModelManager(activeModelManager());
        aeroModel_->prepare();
    }
    if (rotors_) {
        rotors_->bindModel(activeModelManager());
        rotors_->prepare();
        rotors_->bindControlMixer(controlMixer_);
    }
}

void CAirVehicle::reduceToAnimated() {
    CVehicle::reduceToAnimated();
    setAeroModel(nullptr);
}

void CAirVehicle::listFiles(StringList& list) {
    CVehicle::listFiles(list);
    if (aeroModel_) aeroModel_->listFiles(list);
    if (aeroParts_) aeroParts_->listFiles(list);
    if (rotors_) rotors_->addDependentFiles(list);
    if (controlMixer_) controlMixer_->addFileNames(list);
}

// Despite the name, this gives the aero model's reference point when there is a model, and the
// center of gravity only as a fallback.
SVector CAirVehicle::getCGCopy() const { return aeroModel_ ? aeroModel_->aeroReference() : getCG(); }

CAeroBase* CAirVehicle::findWingSection(const char* name) const {
    return aeroModel_ ? aeroModel_->findByName(name) : nullptr;
}

namespace {
int onIfrHood(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* vehicle = dynamic_cast<CAirVehicle*>(target)) vehicle->toggleIfrHood();
    return 1;
}
}  // namespace

void CAirVehicle::bindKeys() {
    CVehicle::bindKeys();
    bindKeyCommand(makeTag("aifr"), onIfrHood);
}

void CAirVehicle::releaseKeys() {
    CVehicle::releaseKeys();
    releaseKeyCommand(makeTag("aifr"));
}

// The outside is hidden only with the hood on and the "cock" camera in use; other cameras, or no
// camera manager, still show it.
bool CAirVehicle::outsideVisible() {
    return !(ifrHood_ && cameraManager_ && cameraManager_->currentCameraTag() == makeTag("cock"));
}

// Returns the state before the toggle, not the new one.
int CAirVehicle::toggleIfrHood() {
    reportKeyCommand(makeTag("aifr"));
    const int old = ifrHood_;
    ifrHood_ = !ifrHood_;
    return old;
}

bool CAirVehicle::isDamaged() const {
    return CVehicle::isDamaged() || (aeroModel_ && aeroModel_->isDamaged()) || (rotors_ && rotors_->anyRotorWorn());
}

void CAirVehicle::repair() {
    CVehicle::repair();
    // Clearing this lets `limitAirspeed` pick and break a wing again; left set, a later overspeed
    // would just repeat the message.
    failedWing_ = 0;
    if (aeroModel_) aeroModel_->repair();
}

bool CAirVehicle::wingDamage(double& out) const {
    if (!aeroModel_) return noReport(out);
    out = aeroModel_->totalDamage();
    return true;
}

void CAirVehicle::subStepHook() {
    CVehicle::subStepHook();
    if (isPhysicsMode() && controlMixer_) controlMixer_->mix();
}

// Expects a never-exceed speed above 0, which `airVehicleForces` checks. The limit is 1.1 times
// that speed in calibrated terms: with 200, a calibrated 230 is cut to the true airspeed that
// matches 220, keeping its direction.
void CAirVehicle::limitAirspeed() {
    // The model's pressure limit is refreshed on each call, not only when the speed is too high,
    // because it depends on the conversion to true airspeed.
    if (aeroModel_) {
        const double v = trueAirspeed(neverExceedSpeed_);
        aeroModel_->setMaxDynamicPressure(static_cast<float>(0.5 * kSeaLevelDensity * v * v));
    }
    const double limit = 1.1 * neverExceedSpeed_;
    const double speed = airVelocityBody_.length();
    if (!(calibratedAirspeed(speed) > limit)) return;
    setAirVelocityBody(airVelocityBody_ * (trueAirspeed(limit) / speed));
    if (!aeroModel_) {
        postEvent("Exceeded Maximum allowable airspeed", 3, this, "mSpd");
        return;
    }
    // A wing breaks once, and `failedWing_` remembers which, so later calls only post the message.
    if (failedWing_ == 0) {
        const double h = heightAboveGround();
        const double whole = std::trunc(h);
        // The first decimal of the height above ground picks the side: 123.47 gives 4, which is
        // even and breaks the right wing, while 123.75 gives 7 and breaks the left.
        const auto digit = static_cast<long long>(std::trunc((h - whole) * 10.0));
        if (digit % 2 == 0) {
            failedWing_ = makeTag("fRit");
            aeroModel_->breakRight();
        } else {
            failedWing_ = makeTag("fLft");
            aeroModel_->breakLeft();
        }
    }
    if (failedWing_ == makeTag("fRit"))
        postEvent("Right Wing failed.", 3, this, "fRit");
    else
        postEvent("Left Wing failed.", 3, this, "fLft");
}

void CAirVehicle::loadFactorDamage() {
    // The weight check guards the division below.
    if (!aeroModel_ || isOnGround() || !aeroModel_->damageTracked() || totalWeight_ == 0.0) return;
    // Load factor along the body's y axis: unaccelerated and level, gravity's y force is minus the
    // weight, which gives 1.
    const double n = (accelerationBody_.y * totalMass_ - gravityForce_.y) / totalWeight_;
    const double dt = subStep_;
    // A limit of 0 means none is set. The negative limit is stored as a negative number, so the
    // quotient is positive: n = -3 against -2 gives 1.5.
    if (n < negativeGLimit_ && negativeGLimit_ != 0.0f) {
        aeroModel_->applyLoadDamage(static_cast<float>(n / negativeGLimit_ * dt));
        postEvent("Incremental Wing Damage from Negative G Loading", 3, this, "negG");
    }
    if (n > positiveGLimit_ && positiveGLimit_ != 0.0f) {
        // Damage grows with both excess and time: n = 6 against a limit of 4 over 0.02 s adds 1.5
        // * 0.02 = 0.03.
        aeroModel_->applyLoadDamage(static_cast<float>(n / positiveGLimit_ * dt));
        postEvent("Incremental Wing Damage from Positive G Loading", 3, this, "posG");
    }
}

// Each call hands the model exactly one step: no gust and no decay value when turbulence does not
// apply, decay alone between gusts, or a new gust once the timer has run out.
void CAirVehicle::stepTurbulence() {
    if (!aeroModel_) return;
    const auto dt = static_cast<float>(subStep_);
    // The timer also runs down on the ground and above the ceiling, so a gust may come in the
    // first step where turbulence applies again.
    turbulenceTimer_ -= dt;
    if (ignoreTurbulence || isOnGround() || cgPosition_.altitude > turbulenceCeiling_) {
        aeroModel_->stepTurbulence(0.0f, 0.0f, dt);
    } else if (turbulenceTimer_ >= 0.0f) {
        aeroModel_->stepTurbulence(0.0f, turbulenceDecay_, dt);
    } else {
        // Spreads the gust evenly between minus and plus the amplitude. Below 67.56 it shrinks
        // with airspeed, so at 33.78 it is halved.
        double gust = (platform::nextRandomUnit() * 2.0 - 1.0) * turbulenceAmplitude_;
        if (airspeed_ < 67.56) gust *= airspeed_ / 67.56;
        turbulenceGust_ = static_cast<float>(gust);
        aeroModel_->stepTurbulence(turbulenceGust_, turbulenceDecay_, dt);
        // The wait for the next gust is random, from 0 up to the period.
        turbulenceTimer_ = static_cast<float>(platform::nextRandomUnit() * turbulencePeriod_);
    }
}

void CAirVehicle::airVehicleForces() {
    // Without a never-exceed speed there is no limit: a limit of 0 would stop the vehicle dead.
    if (::limitAirspeed && neverExceedSpeed_ > 0.0f) limitAirspeed();
    // Runs ahead of the base class's force pass, so it judges the acceleration and gravity force
    // standing before that pass.
    loadFactorDamage();
    CVehicle::computeForces();
    vneDynamicPressureRatio_ =
        static_cast<float>(vneDynamicPressure_ / maxOf(dynamicPressure_, kMinimumDynamicPressure));
    stepTurbulence();
}

// The rotors come last because they add to `forceTotal_` and `momentTotal_`, which the base
// class's pass has worked on by then.
void CAirVehicle::computeForces() {
    airVehicleForces();
    addRotorForces();
}

// Builds ice towards 1 while icing is reported and de-icing is off; otherwise lets existing ice
// melt towards 0.
void CAirVehicle::updateIcing() {
    if (!aeroModel_) return;
    void* report = nullptr;
    if (getIcingReport(&report) && !deiceOn_) {
        if (iceAccumulation_ < 1.0f) rateLimitPlain(1.0f, iceRate_, &iceAccumulation_, static_cast<float>(subStep_));
        const float ice = iceAccumulation_;
        // Early ice has little effect: up to half the accumulation the model gets at most 0.1,
        // then the value climbs linearly to 1. So 0.05 gives 0.05, 0.3 gives 0.1, 0.75 gives 0.55
        // and 1 gives 1.
        aeroModel_->setIce(ice < 0.5f ? minOf(ice, 0.1f) : (2.0f * ice - 1.0f) * 0.9f + 0.1f);
    } else if (iceAccumulation_ > 0.0f) {
        // De-icing melts ten times as fast as leaving the icing conditions.
        const float rate = deiceOn_ ? iceRate_ * 10.0f : iceRate_;
        rateLimitPlain(0.0f, rate, &iceAccumulation_, static_cast<float>(subStep_));
        aeroModel_->setIce(iceAccumulation_);
    }
    // Cut down to whole tens of percent, so 0.37 gives 30. The comparison below then posts once
    // per ten percent, on the way up and down, instead of at each step.
    iceWarningValue_ = static_cast<std::int32_t>(iceAccumulation_ * 10.0f) * 10;
    if (enableIcingMessage == 2 && iceWarningValue_ != iceWarningLast_) {
        iceWarningLast_ = iceWarningValue_;
        StringSB text(translateText("Warning: Wing ice accumulation "));
        char number[16];
        std::snprintf(number, sizeof number, "%d%%", iceWarningValue_);
        text += number;
        postFlightEvent(text.text(), 0x20002, this, makeTag("iceW"), 5);
    }
}

// ---- force feedback ----

namespace {
// (axis, kind) of the seven effects: constant, spring and periodic per stick axis, then the shake.
constexpr std::int32_t kEffectAxes[CAirVehicle::kForceEffectCount] = {0, 1, 0, 1, 0, 1, 1};
// The index order is fixed by the setters: `setJolt` uses 0 and 1, `setSpring` 2 and 3,
// `setRumble` 4 and 5, `setShake` 6. Both tables have to change together with them.
constexpr std::int32_t kEffectKinds[CAirVehicle::kForceEffectCount] = {0, 0, 7, 7, 3, 3, 2};

// Converts seconds for the periodic effects: 0.2 s becomes 200000.
std::int32_t microseconds(float seconds) { return static_cast<std::int32_t>(seconds * 1000000.0f); }
}  // namespace

CSuspensionManager* CAirVehicle::struts() const { return dynamic_cast<CSuspensionManager*>(suspensionManager_); }

// Resets each pointer to null, so a second call is harmless and the setters skip effects that do
// not exist.
void CAirVehicle::destroyForceEffects() {
    for (CForceEffect*& effect : forceEffects_) {
        delete effect;
        effect = nullptr;
    }
}

// Frees the old set first, so calling it again leaks nothing. All seven exist before the first is
// started.
void CAirVehicle::createForceEffects() {
    destroyForceEffects();
    for (int i = 0; i < kForceEffectCount; ++i) forceEffects_[i] = new CDIForceEffect(kEffectAxes[i], kEffectKinds[i]);
    for (CForceEffect* effect : forceEffects_) effect->start();
}

void CAirVehicle::stopForceEffects() {
    for (CForceEffect* effect : forceEffects_)
        if (effect) effect->stop();
    destroyForceEffects();
}

// Shared by the touchdown bump and the stick shaker, so the last one to write in a pass decides
// the jolt.
void CAirVehicle::setJolt(float x, float y) {
    if (forceEffects_[0]) forceEffects_[0]->setMagnitude(x);
    if (forceEffects_[1]) forceEffects_[1]->setMagnitude(y);
}

void CAirVehicle::setSpring(float a, float b, float c, float d) {
    if (forceEffects_[2]) forceEffects_[2]->setCondition(a, c, c, 0.0f);
    if (forceEffects_[3]) forceEffects_[3]->setCondition(b, d, d, 0.0f);
}

void CAirVehicle::setRumble(float x, float y, float period) {
    if (forceEffects_[4]) forceEffects_[4]->setPeriodic(x, 0, 0, microseconds(period));
    if (forceEffects_[5]) forceEffects_[5]->setPeriodic(y, 0, 0, microseconds(period));
}

void CAirVehicle::setShake(float magnitude, float period) {
    if (forceEffects_[6]) forceEffects_[6]->setPeriodic(magnitude, 0, 0, microseconds(period));
}

// Refreshes the force effects after the base class has read the controls.
void CAirVehicle::readControls() {
    CVehicle::readControls();
    // A one-time rebuild requested by `Prepare`; until it has run, the effect pointers may be null
    // and the setters do nothing.
    if (relinkControls_) {
        relinkControls_ = 0;
        stopForceEffects();
        createForceEffects();
    }
    // The first source that returns true stops the rest, so the shaker outranks the buffet and the
    // buffet the stall shake. The shake is silenced only if none is active.
    if (!updateShaker() && !updateBuffet() && !updateStallShake()) setShake(0.0f, 0.0f);
    if (!updateBump() && !updateRumble()) hasGroundContact();
}

// Plays a half-second jolt after a touchdown and returns true while a bump vector is set, which
// holds back the rumble in `readControls`.
bool CAirVehicle::updateBump() {
    // Refers to a bump left from an earlier call, not to a vehicle at rest.
    const bool standing = bumpVector_.x != 0.0 || bumpVector_.y != 0.0 || bumpVector_.z != 0.0;
    CSuspensionManager* manager = struts();
    if (!manager) {
        if (standing) {
            bumpVector_ = SVector();
            setJolt(0.0f, 0.0f);
        }
        return false;
    }
    if (bumpTimer_ > 0.0f) {
        // Sent again on each pass while the timer runs, since an idle `updateShaker` has just set
        // the same two effects to zero.
        setJolt(static_cast<float>(bumpVector_.x), static_cast<float>(bumpVector_.z));
        bumpTimer_ -= static_cast<float>(subStep_);
    }
    if (bumpTimer_ < 0.0f) bumpTimer_ = 0.0f;
    if (bumpTimer_ == 0.0f && standing) {
        bumpVector_ = SVector();
        setJolt(0.0f, 0.0f);
    }
    // Checked after the old bump has expired, so a new touchdown is not cleared in the same call.
    if (manager->touchdownCount() > 0) {
        SVector v(gravityForce_.x, 0.0, gravityForce_.z);
        const double length = v.length();
        // Strength follows the sink rate and stops growing at 10: sinking at 5 gives 0.5, at 10 or
        // more gives 1.
        const double strength = 0.1 * minOf(-airVelocityWorld_.y, 10.0);
        // The direction is that of gravity in the body's x-z plane. With no component there the
        // length is 0, and the zero vector avoids the division and means no bump.
        bumpVector_ = length > 0.0 ? v * (strength / length) : SVector();
        setJolt(static_cast<float>(bumpVector_.x), static_cast<float>(bumpVector_.z));
        bumpTimer_ = 0.5f;
    }
    return bumpVector_.x != 0.0 || bumpVector_.y != 0.0 || bumpVector_.z != 0.0;
}

// Rumbles while the ground contact state is 2. On leaving it, the nonzero phase makes the effect
// be silenced once rather than at each pass.
bool CAirVehicle::updateRumble() {
    if (groundContactState() != 2) {
        if (rumblePhase_ != 0.0f) {
            rumblePhase_ = 0.0f;
            setRumble(0.0f, 0.0f, 0.0f);
        }
        return false;
    }
    const double groundSpeed = airVelocityBody_.z;
    // The phase adds up distance rolled and wraps at 25; the result is true while it is not 0.
    rumblePhase_ += static_cast<float>(subStep_ * groundSpeed);
    if (rumblePhase_ > 25.0f) rumblePhase_ -= 25.0f;
    if (std::fabs(groundSpeed) > 25.0) {
        // Faster rolling weakens the rumble: 100 gives 0.25. Ground types 0 and 1 use that on the
        // first axis alone, while others get 0.0625 there and a fixed 0.1 on the second, at half
        // the period.
        rumbleRate_ = static_cast<float>(25.0 / maxOf(std::fabs(groundSpeed), 1.0));
        if (groundType_ == 0 || groundType_ == 1)
            setRumble(rumbleRate_, 0.0f, 0.2f);
        else
            setRumble(rumbleRate_ * 0.25f, 0.1f, 0.1f);
    } else {
        setRumble(1.0f, 0.0f, 0.0f);
    }
    return rumblePhase_ != 0.0f;
}

bool CAirVehicle::hasGroundContact() const { return groundContactState() != 0; }

// Reached only when the buffet declined, which with a stall margin available means
// `buffetEnabled_` is off. A value of 0.2 gives magnitude 0.4 and period 0.05 s; the magnitude
// never drops below 0.1.
bool CAirVehicle::updateStallShake() {
    double m = 0.0;
    if (!getStallMargin(m)) return false;
    setShake(static_cast<float>(std::fmax(0.1, (1.0 - m) * 0.5)), static_cast<float>(m * 0.25));
    return true;
}

// Stronger and slower than the stall shake for the same value: 0.5 gives magnitude 0.5 and period
// 0.5 s, with a floor of 0.25.
bool CAirVehicle::updateBuffet() {
    double m = 0.0;
    if (!buffetEnabled_ || !getStallMargin(m)) return false;
    setShake(static_cast<float>(std::fmax(0.25, 1.0 - m)), static_cast<float>(m));
    return true;
}

// Above 0.9 it holds the jolt at full strength and rearms a two-second timer. Once the value
// drops, the jolt stays full for about a second, is halved for the next, then ends.
bool CAirVehicle::updateShaker() {
    if (!shakerEnabled_) return false;
    double m = 0.0;
    if (getStallMargin(m) && m > 0.9) {
        shakerTimer_ = 2.0f;
        setJolt(0.0f, 1.0f);
        return true;
    }
    shakerTimer_ -= static_cast<float>(subStep_);
    // Also taken on each pass while idle, because the timer goes from 0 to below it; the jolt is
    // then zeroed again.
    if (shakerTimer_ < 0.0f) {
        shakerTimer_ = 0.0f;
        setJolt(0.0f, 0.0f);
        return false;
    }
    if (shakerTimer_ > 1.0f)
        setJolt(0.0f, 1.0f);
    else if (shakerTimer_ > 0.0f)
        setJolt(0.0f, 0.5f);
    return shakerTimer_ > 0.0f;
}

void CAirVehicle::partCommand(CDebugTextTarget& target, const char* tagText, int index) {
    // Missing or short text becomes tag 0, so it is not turned into a tag here and goes on to the
    // base class.
    const std::uint32_t tag = tagText && std::strlen(tagText) >= 4 ? makeTag(tagText) : 0;
    if (tag == makeTag("arbm")) {
        // The command counts as dealt with even if the model is of another kind, so the base class
        // does not see it.
        if (auto* sections = dynamic_cast<CWingSectionManager*>(aeroModel_)) sections->debugInfo(target, index);
        return;
    }
    if (tag == makeTag("rotm")) {
        if (rotors_) rotors_->printDebugInfo(target, index);
        return;
    }
    CVehicle::partCommand(target, tagText, index);
}
