/*
 * Keeps an optional local air model in step with the vehicle's weather and answers tagged data
 * messages from it. A description creates the local model; polling then counts a timer down,
 * copies the vehicle's surface conditions into the model when it runs out, and sets the model's
 * altitude from the owner's height. Messages pass through one handler, in which an accepted set
 * changes the local model first and then drops into the same answering code as a get. Sets reach
 * only the local model; the vehicle's air is just read.
 */
#include "core/subsystems/airsubsystem.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/weather/air.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

CAirSubsystem::CAirSubsystem() : CDependent(makeTag("airS")) {}

CAirSubsystem::~CAirSubsystem() { delete localAir_; }

// The base part is assigned through a CDependent reference because this class deletes its own copy
// assignment. The local model is cloned, not shared, since each destructor deletes the model it
// holds.
CAirSubsystem* CAirSubsystem::clone() const {
    auto* copy = new CAirSubsystem;
    static_cast<CDependent&>(*copy) = *this;
    copy->updateTimer_ = updateTimer_;
    copy->updateInterval_ = updateInterval_;
    copy->localAir_ = localAir_ ? localAir_->clone() : nullptr;
    return copy;
}

int CAirSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("locl"):
            // A repeated tag replaces the earlier model, so whatever was set on that one is lost.
            delete localAir_;
            localAir_ = new CAir;
            return kHandled;
        case makeTag("uInt"): {
            float interval = 0.0f;
            stream.readFloat(interval);
            // A negative interval is stored as 0, so -3 gives 0. The timer then falls below zero
            // on each poll with a positive elapsed time, and the surface conditions are refreshed
            // every such time.
            updateInterval_ = interval < 0.0f ? 0.0f : interval;
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

const CAir* CAirSubsystem::vehicleAir() const {
    if (!owner_ || !owner_->localWeather()) return nullptr;
    return &owner_->localWeather()->air();
}

const CAir* CAirSubsystem::modelInUse() const { return localAir_ ? localAir_ : vehicleAir(); }

void CAirSubsystem::poll(float& elapsed) {
    const CAir* ambient = vehicleAir();
    if (!localAir_ || !ambient) return;
    updateTimer_ -= elapsed;
    // The test is strict: with an interval of 10 and steps of 1, the tenth poll after a refresh
    // leaves exactly 0 and the eleventh refreshes. The timer starts at 0, so the first poll with a
    // positive step refreshes at once.
    if (updateTimer_ < 0.0f) {
        updateTimer_ = updateInterval_;
        localAir_->setSurfaceConditions(ambient->getSurfaceTemperature(), ambient->getSurfacePressure());
    }
    // Altitude is updated outside the timer, so a value set earlier by a pAlt message is
    // overwritten here.
    localAir_->setAltitude(owner_->heightAboveGround());
}

int CAirSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_) return 0;
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageSetData) {
        switch (dataTag) {
            case makeTag("ias_"):
                if (localAir_) localAir_->setStandardDay(message.intValue());
                break;
            case makeTag("pAlt"):
                if (localAir_) localAir_->setAltitude(message.realValue());
                break;
            case makeTag("refD"):
                if (localAir_)
                    localAir_->setSurfaceConditions(localAir_->getSurfaceTemperature(),
                                                    localAir_->getSurfacePressure());
                break;
            case makeTag("refP"):
                // Surface conditions are set as a pair, so the half that is not being changed is
                // read back and passed in again.
                if (localAir_) localAir_->setSurfaceConditions(localAir_->getSurfaceTemperature(), message.realValue());
                break;
            case makeTag("refT"):
                if (localAir_) localAir_->setSurfaceConditions(message.realValue(), localAir_->getSurfacePressure());
                break;
            default:
                return CDependent::receiveMessage(id, group, message);
        }
    } else if (id != kMessageGetData) {
        return CDependent::receiveMessage(id, group, message);
    }
    // A set arrives here too and replies with the value now in force. Without a local model it has
    // changed nothing, yet it is still answered, from the vehicle's air or the standard values.
    const CAir* model = modelInUse();
    double answer = 0.0;
    switch (dataTag) {
        case makeTag("dAlt"):
            answer = model ? model->densityAltitude() : 0.0;
            break;
        case makeTag("dRat"):
            answer = model ? model->densityRatio() : 1.0;
            break;
        case makeTag("dens"):
            answer = model ? model->getDensity() : air::kSurfaceDensity;
            break;
        case makeTag("ias_"):
            // This answer is an integer, so it returns before the shared real-valued reply at the
            // end.
            message.answerInt(this, model ? model->isStandardDay() : 1);
            return 1;
        case makeTag("pAlt"):
            answer =
                model ? pressureAltitude(static_cast<float>(model->getSurfacePressure())) + model->getAltitude() : 0.0;
            break;
        case makeTag("pRat"):
            answer = model ? model->getPressureRatio() : 1.0;
            break;
        case makeTag("pres"):
            answer = model ? model->getPressure() : air::kSurfacePressure;
            break;
        case makeTag("refD"):
            answer = model ? model->getSurfaceDensity() : air::kSurfaceDensity;
            break;
        case makeTag("refP"):
            answer = model ? model->getSurfacePressure() : air::kSurfacePressure;
            break;
        case makeTag("refT"):
            answer = model ? model->getSurfaceTemperature() : air::kSurfaceTemperature;
            break;
        case makeTag("sos_"):
            answer = model ? model->getSpeedOfSound() : air::kSpeedOfSound;
            break;
        case makeTag("tRat"):
            answer = model ? model->getTemperatureRatio() : 1.0;
            break;
        case makeTag("temp"):
            answer = model ? model->getTemperature() : air::kSurfaceTemperature;
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    message.answerReal(this, answer);
    return 1;
}
