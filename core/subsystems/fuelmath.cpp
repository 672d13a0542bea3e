/*
 * Turns gallons from the owner's fuel network into pounds and combines them with distance and
 * ground speed into route figures. connect() has to run before the fuel figures mean anything,
 * since fuelRemaining() and fuelFlow() return 0 until it has found a network. The other figures
 * are computed on demand from those two, horizontalSpeed() and the stored amounts, so they follow
 * the vehicle without a poll. Description text and set messages change the stored amounts, and get
 * messages read both kinds.
 */
#include "core/subsystems/fuelmath.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

const SClassInfo CFuelMath::classRecord("CFuelMath", makeTag("fMat"), &newObjectAs<CSubsystem, CFuelMath>,
                                        &CDependent::classRecord, 0);

CFuelMath::CFuelMath() : CDependent(makeTag("fMat")) { hardware_ = hardware::OTHER; }

// hasNetwork_ is left out, so a fresh copy reports no fuel and no flow until its own connect() has
// run.
CFuelMath& CFuelMath::operator=(const CFuelMath& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    distance_ = other.distance_;
    reserve_ = other.reserve_;
    initialFuel_ = other.initialFuel_;
    conversion_ = other.conversion_;
    return *this;
}

CFuelMath* CFuelMath::clone() const { return cloneOf(*this); }

int CFuelMath::handleTag(const char* tagText, CStream& stream) {
    // Points at the amount to read, so that distance, reserve and initial fuel share one read and
    // one clamp to 0. The conversion factor returns before that and is kept as read.
    float* member = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("dist"):
            member = &distance_;
            break;
        case makeTag("rsrv"):
            member = &reserve_;
            break;
        case makeTag("ifob"):
            member = &initialFuel_;
            break;
        case makeTag("conv"):
            stream.readFloat(conversion_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
    stream.readFloat(*member);
    if (*member < 0.0f) *member = 0.0f;
    return kHandled;
}

void CFuelMath::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // These figures belong to a saved situation, so other callers get only the base class text.
    // Values equal to the constructor's defaults are left out, and a new object reading the text
    // back still ends up with them.
    if (!stream.callerIs("levl")) return;
    if (reserve_ > 0.0f) {
        stream.writeTag("rsrv", "-- Desired Fuel Reserve (lb) --");
        stream.writeFloat(reserve_);
    }
    if (initialFuel_ > 0.0f) {
        stream.writeTag("ifob", "-- Initial Fuel Onboard (lb) --");
        stream.writeFloat(initialFuel_);
    }
    if (distance_ > 0.0f) {
        stream.writeTag("dist", "-- Distance to Destination (ft) --");
        stream.writeFloat(distance_);
    }
    if (conversion_ != 6.0f) {
        stream.writeTag("conv", "-- Fuel Conversion (Pounds Per Gallon) --");
        stream.writeFloat(conversion_);
    }
}

// hasNetwork_ has to be set before setInitialFuel(), because fuelRemaining() depends on it. The -1
// is no amount: a negative value makes the setter take the fuel now on board.
void CFuelMath::connect() {
    CDependent::connect();
    hasNetwork_ = owner_ && vehicleLink().hasFuelNetwork(owner_);
    if (!hasNetwork_) GTFO("FuelMath: No Fuel System");
    setInitialFuel(-1.0f);
}

// 300 gallons at 6 pounds per gallon give 1800 pounds.
float CFuelMath::fuelRemaining() const {
    return hasNetwork_ ? static_cast<float>(vehicleLink().usableFuelGallons(owner_)) * conversion_ : 0.0f;
}

// A flow of 0.01 gallons a second at 6 pounds per gallon gives 0.06 pounds a second.
float CFuelMath::fuelFlow() const {
    return hasNetwork_ ? static_cast<float>(vehicleLink().tapFlowGallons(owner_)) * conversion_ : 0.0f;
}

// Seconds until the fuel runs out at the present flow: 1800 / 0.06 is 30000. A result of 0 can
// mean no flow as well as no fuel.
float CFuelMath::endurance() const {
    const float flow = fuelFlow();
    return flow > 0.0f ? fuelRemaining() / flow : 0.0f;
}

// Standing still gives 0 rather than an endless time, and fuelToDestination() then comes out as 0
// too.
float CFuelMath::timeEnRoute() const {
    const float speed = horizontalSpeed();
    return speed > 0.0f ? distance_ / speed : 0.0f;
}

// Feet covered per pound of fuel; 300 ft/s at 0.06 pounds a second gives 5000.
float CFuelMath::economy() const {
    const float flow = fuelFlow();
    return flow > 0.0f ? horizontalSpeed() / flow : 0.0f;
}

// The vertical part, y, is left out. A velocity of (300, 50, 400) with a wind of (0, 0, 100)
// leaves 300 on both x and z, about 424.3 ft/s.
float CFuelMath::horizontalSpeed() const {
    if (!owner_) return 0.0f;
    const SVector v = owner_->velocityWorld() - owner_->windTerm();
    return static_cast<float>(std::sqrt(v.x * v.x + v.z * v.z));
}

int CFuelMath::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_)
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    // Each set goes through its setter and replies with the stored value, so the sender sees the
    // effect of the clamping: a reserve of -3 is answered with 0.
    if (id == kMessageSetData) {
        float value = 0.0f;
        message.getFloatValue(value);
        switch (dataTag) {
            case makeTag("conv"):
                setConversion(value);
                message.replyFloat(this, getConversion());
                break;
            case makeTag("ifob"):
                setInitialFuel(value);
                message.replyFloat(this, getInitialFuel());
                break;
            case makeTag("rsrv"):
                setReserve(value);
                message.replyFloat(this, getReserve());
                break;
            // "dist" has no case of its own; it and unknown tags alike set the distance.
            default:
                setDistance(value);
                message.replyFloat(this, getDistance());
                break;
        }
        return 1;
    }
    float answer = 0.0f;
    switch (dataTag) {
        case makeTag("frem"):
            answer = fuelRemaining();
            break;
        case makeTag("flow"):
            answer = fuelFlow();
            break;
        case makeTag("time"):
            answer = endurance();
            break;
        case makeTag("used"):
            answer = fuelUsed();
            break;
        case makeTag("_to_"):
            answer = fuelToDestination();
            break;
        case makeTag("_at_"):
            answer = fuelAtDestination();
            break;
        case makeTag("ETE_"):
            answer = timeEnRoute();
            break;
        case makeTag("econ"):
            answer = economy();
            break;
        case makeTag("dist"):
            answer = distance_;
            break;
        case makeTag("rsrv"):
            answer = reserve_;
            break;
        case makeTag("ifob"):
            answer = initialFuel_;
            break;
        case makeTag("conv"):
            answer = conversion_;
            break;
        default:
            // An unknown tag on a get is answered here with an integer 0 and does not reach the
            // base class.
            message.replyInt(this, 0);
            return 1;
    }
    message.replyFloat(this, answer);
    return 1;
}
