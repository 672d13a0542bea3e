// A value a gauge asks for while it draws: straight to the subsystem that answered the message
// last, else afresh through the gauge's links to the group given, with the value 0.0 and the
// gauge's two address words. The answer as a real.
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "core/object/eventmsg.h"

inline double askGaugeValue(CGauge& gauge, EventMessage& message, std::uint32_t group) {
    if (message.responder) {
        message.dispatch(kMessageGetData);
    } else {
        message.setRealValue(0.0);
        message.setAddress(gauge.user1, gauge.user2);
        message.send(kMessageGetData, group, 0);
    }
    return message.realValue();
}
