// A panel light: ties a cockpit panel to one light-setting subsystem of its vehicle (a dome
// light, a flood light, an instrument light), so the panel and the gauges lit by it brighten
// while that light is on. Panels read their lights from 'lite' objects of the panel file and
// find them by their four-character id.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/object/eventhdl.h"
#include "support/dslist.h"

class CLightSettingState;
class CVehicle;
class EventMessage;

class CCockpitLight : public CStreamableObject, public CEventHandler {
public:
    // With a vehicle, the light passes what it cannot answer to the vehicle.
    explicit CCockpitLight(CVehicle* vehicle = nullptr);
    ~CCockpitLight() override;
    CCockpitLight(const CCockpitLight&) = delete;
    CCockpitLight& operator=(const CCockpitLight&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream&) override {}

    // Finds the light-setting subsystem through the vehicle; 1 when the light is on.
    virtual int prepare();
    // 1 when the first four characters of tagText are the id.
    virtual int matches(const char* tagText) const;
    virtual std::int32_t isOn() const { return on; }
    // Sets the subsystem's level; 0 while no subsystem has answered.
    virtual int setLevel(float newLevel);
    // 0 while off; a light that follows the daylight is never darker than it.
    virtual float currentLevel() const;
    virtual int setVehicle(CVehicle* newVehicle);
    // Reads the subsystem's state and level again; 1 when either changed.
    virtual int poll();
    virtual std::int32_t isAmbient() const { return followsAmbient; }

    CVehicle* vehicle = nullptr;
    char id[5] = {};
    EventMessage* message = nullptr;  // owned; never null
    std::int32_t followsAmbient = 0;
    std::int32_t on = -1;  // -1 until the first poll
    float level = 0.0f;
    CLightSettingState* state = nullptr;
};

class CCockpitLightList : public DSTypedList<CCockpitLight> {
public:
    CCockpitLightList() : DSTypedList(false) {}
};

class CCockpitLightIter : public DSTypedIter<CCockpitLight> {
public:
    using DSTypedIter::DSTypedIter;
};
