// The vehicle's instrument readers: what its gauges show where it names one, else its own
// state; and the cargo door's pulse through its message.
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"

namespace {

// The answer of the instrument the message names; false without a message. The vehicle asks
// its own systems the first time and whenever told to look again; then its instrument alone.
bool readInstrument(CVehicle& vehicle, EventMessage* message, bool refresh, double& out) {
    if (!message) return false;
    const std::uint32_t getData = makeTag("getd");
    if (refresh) message->responder = nullptr;
    if (message->responder) {
        message->sendDirect(getData, message->group, message->system);
    } else {
        message->id = getData;
        vehicle.receiveMessage(getData, message->group, *message);
    }
    out = message->realValue();
    return true;
}

}  // namespace

double CVehicle::indicatedAltitude(bool refresh) {
    double value = 0.0;
    return readInstrument(*this, altitudeMessage_, refresh, value) ? value : position().altitude;
}

double CVehicle::indicatedVerticalSpeed(bool refresh) {
    double value = 0.0;
    return readInstrument(*this, verticalSpeedMessage_, refresh, value) ? value : velocityWorld().y * 60.0;
}

double CVehicle::indicatedMagneticHeading(bool refresh) {
    double value = 0.0;
    return readInstrument(*this, magneticHeadingMessage_, refresh, value) ? value : magneticHeading();
}

double CVehicle::indicatedEngineSpeed(bool refresh) {
    double value = 0.0;
    if (readInstrument(*this, engineSpeedMessage_, refresh, value)) return value;
    return engineManager_ ? engineManager_->engineSpeed(1) : 0.0;
}

double CVehicle::indicatedSpeed(bool refresh) {
    double value = 0.0;
    // The bar labels it knots, as an airspeed indicator answers: the own speed is converted.
    return readInstrument(*this, speedMessage_, refresh, value) ? value : velocityWorld().length() * KNOTS_PER_FPS;
}

void CVehicle::cargoDoorPulse() {
    EventMessage* message = cargoDoorMessage_;
    if (!message) return;
    const std::uint32_t setData = makeTag("setd");
    const std::int32_t value = message->intValue();
    for (const std::int32_t sent : {value, value == 0 ? 1 : 0}) {
        message->setIntValue(sent);
        message->id = setData;
        if (message->responder)
            message->sendDirect(setData, message->group, message->system);
        else
            receiveMessage(setData, message->group, *message);
    }
    message->setIntValue(value);
}
