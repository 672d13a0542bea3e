/*
 * Answers a data request addressed to this unit, whatever its data tag, with the normal value;
 * CDependent takes the rest.
 */
#include "core/subsystems/controller.h"

#include "core/object/eventmsg.h"

int CController::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData && message.group == unitId_) {
        message.replyDouble(this, normalValue());
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}
