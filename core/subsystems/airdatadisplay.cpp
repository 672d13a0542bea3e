// The temperature and true-airspeed display's behaviour: its link to the airspeed indicator,
// its messages and the air data it shows. Its description and copy stand with the class.
#include <cstdio>

#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/pitotstatic.h"
#include "support/tag.h"

void CTemperatureAirSpeedDisplay::connect() {
    CDependent::connect();
    // Cleared before the lookup, so that connecting again without an answer cannot leave a pointer
    // to an earlier indicator.
    airspeed = nullptr;
    if (!airspeedSystem) return;
    airspeedSystem->sendAction(kMessageGetData);
    airspeed = dynamic_cast<CAirspeedIndicatorBase*>(airspeedSystem->responder);
    // Only silence is logged. A responder of another type ends here too, with airspeed null, and
    // trueAirspeed then reads 0.
    if (airspeedSystem->responder) return;
    if (std::FILE* log = getLogFile()) {
        std::fputs("\nUnable to contact AirspeedIndicator Subsystem\n", log);
        dumpIdentity();
        std::fputs("AirspeedIndicator Subsystem Info\n", log);
        debugDump(*airspeedSystem);
    }
}

int CTemperatureAirSpeedDisplay::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message) ||
        static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) != makeTag("mode"))
        return CDependent::receiveMessage(id, group, message);
    // A set falls through to the reply, so the sender gets back the mode now in force, just as a
    // get does.
    if (id == kMessageSetData) setMode(message.intValue());
    message.replyInt(this, getMode());
    return 1;
}

// Without an owner the display shows 0, which cannot be told apart from a real reading of 0
// degrees.
float CTemperatureAirSpeedDisplay::outsideAirTemperature() const {
    return owner_ ? static_cast<float>(owner_->outsideTemperature()) : 0.0f;
}

float CTemperatureAirSpeedDisplay::totalAirTemperature() const {
    return owner_ ? static_cast<float>(owner_->totalTemperature()) : 0.0f;
}

float CTemperatureAirSpeedDisplay::trueAirspeed() const { return airspeed ? airspeed->getTrueAirspeed() : 0.0f; }
