/*
 * Connects a panel light to a light setting through messages sent by way of the vehicle. prepare()
 * sends the request and keeps the answering setting in state; from then on poll() copies its
 * switch and level into the light, and currentLevel() works from those copies. setLevel() writes
 * to the setting only, so the new level shows up here at the next poll().
 */
#include "cockpit/framework/cockpitlight.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/lights.h"
#include "support/tag.h"

namespace {

CEventHandler* vehicleHandler(CVehicle* vehicle) { return vehicle ? static_cast<CEventHandler*>(vehicle) : nullptr; }

// The situation's ambient light level; none (below every level) without a situation.
float cockpitDaylight() { return situation ? situation->ambientLevel : -1.0f; }

}  // namespace

CCockpitLight::CCockpitLight(CVehicle* owner) : vehicle(owner), message(new EventMessage(this)) {
    message->setRealValue(0.0);
    if (CEventHandler* handler = vehicleHandler(vehicle)) addReceiver(handler);
}

CCockpitLight::~CCockpitLight() { delete message; }

int CCockpitLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ambi"):
            followsAmbient = 1;
            return kHandled;
        case makeTag("id__"):
            tagToString(stream.readCode(), id);
            return kHandled;
        case makeTag("msg_"):
            EventMessage::readSpec(this, stream, message);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

int CCockpitLight::prepare() {
    // An answer from anything but a light setting makes the cast null, and the light counts as
    // off. The level is not read here, so the first poll() usually reports a change.
    message->sendAction(kMessageGetData);
    state = dynamic_cast<CLightSettingState*>(message->responder);
    on = state && state->isActive() && state->isOn() ? 1 : 0;
    return on;
}

int CCockpitLight::matches(const char* tagText) const { return tagText && std::strncmp(tagText, id, 4) == 0 ? 1 : 0; }

int CCockpitLight::setLevel(float newLevel) {
    if (!message->responder) return 0;
    const std::int32_t dataTag = message->addressPart(kAddressDataTag);
    // The message normally asks for the light's own data tag. It is borrowed to write the level
    // and must be restored, or later requests would ask for the wrong data.
    message->setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("levl")));
    message->setRealValue(newLevel);
    message->dispatch(kMessageSetData);
    message->setAddressPart(kAddressDataTag, dataTag);
    message->dispatch(kMessageGetData);
    return message->result;
}

float CCockpitLight::currentLevel() const {
    if (on <= 0) return 0.0f;
    if (followsAmbient) {
        const float daylight = cockpitDaylight();
        // A setting at 0.3 in daylight 0.7 gives 0.7. Without a situation the daylight is -1, so
        // the setting's level stands.
        if (daylight > level) return daylight;
    }
    return level;
}

int CCockpitLight::setVehicle(CVehicle* newVehicle) {
    // Unlinked before the pointer changes, or the old vehicle would go on receiving this light's
    // messages.
    if (CEventHandler* old = vehicleHandler(vehicle)) removeReceiver(old);
    vehicle = newVehicle;
    if (CEventHandler* handler = vehicleHandler(vehicle)) addReceiver(handler);
    if (!message->responder) return 0;
    message->sendId();
    // The old vehicle's subsystem is no longer this light's: read the one that answered now.
    state = dynamic_cast<CLightSettingState*>(message->responder);
    return message->result;
}

int CCockpitLight::poll() {
    if (!state) return 0;
    const std::int32_t nowOn = state->isActive() && state->isOn() ? 1 : 0;
    const float nowLevel = state->getLevel();
    if (nowOn == on && nowLevel == level) return 0;
    on = nowOn;
    level = nowLevel;
    return 1;
}
