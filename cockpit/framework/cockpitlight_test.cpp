/*
 * Checks panel lights against real light settings linked to a small test vehicle. Most tests read
 * a light from panel text, call prepare() to find the setting, change the setting directly and see
 * what poll() and currentLevel() make of it. That order matters, because the light works from
 * copies that only poll() refreshes.
 */
#include "cockpit/framework/cockpitlight.h"

#include <gtest/gtest.h>

#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/lights.h"
#include "support/tag.h"

namespace {

// A vehicle that offers every message to the subsystems linked to it, as the systems
// container does for a loaded one.
class LightTestVehicle : public CVehicle {
public:
    LightTestVehicle() : CVehicle("plan") {}
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        // The light's request goes to the vehicle, and from here to whatever was added as a
        // receiver. Without the forwarding no setting would ever answer.
        return forwardMessage(id, group, message);
    }
};

// A flood light setting 'flod', powered or not, switched on or not, at a level.
struct FloodLight {
    FloodLight(LightTestVehicle& vehicle, int powered, int switchedOn, float level) {
        setting.setUnitId(makeTag("flod"));
        setting.setActive(powered);
        setting.on = switchedOn;
        setting.level = level;
        // The vehicle is given the address of the member, so a FloodLight must stay where it was
        // built.
        vehicle.addReceiver(&setting);
    }
    CLightSettingState setting;
};

std::string lightObject(const char* group, bool ambient) {
    // The text has the form of a panel file object: the id, an optional flag without a value, then
    // a nested message whose group names the subsystem to ask. The group goes in quotes, the id
    // does not.
    return std::string("<bgno>\n<id__>\nflod\n") + (ambient ? "<ambi>\n" : "") + "<msg_>\n<bgno>\n<grou>\n'" + group +
           "'\n<type>\nREAL\n<endo>\n<endo>\n";
}

TEST(CockpitLight, OnOnlyWhenTheSettingIsPoweredAndSwitchedOn) {
    const struct {
        const char* group;
        int powered, switchedOn, on;
    } cases[] = {
        {"flod", 1, 1, 1}, {"flod", 0, 1, 0},
        {"flod", 1, 0, 0}, {"batt", 1, 1, 0},  // answered, but not by a light setting
        {"none", 1, 1, 0},                     // not answered at all
    };
    // Every case has both a flood light and a battery linked, so only the group in the message
    // decides which one answers.
    for (const auto& c : cases) {
        LightTestVehicle vehicle;
        FloodLight flood(vehicle, c.powered, c.switchedOn, 0.5f);
        CBattery battery;
        battery.setUnitId(makeTag("batt"));
        vehicle.addReceiver(&battery);
        CCockpitLight light(&vehicle);
        readPanelObject(light, lightObject(c.group, false));
        EXPECT_EQ(light.prepare(), c.on) << c.group << c.powered << c.switchedOn;
        EXPECT_EQ(light.isOn(), c.on) << c.group << c.powered << c.switchedOn;
        // A light no setting answered never reports a change, whatever the settings do.
        flood.setting.level = 0.8f;
        // The unpowered and switched-off 'flod' cases report a change as well: they stay off, but
        // the level goes from the light's initial 0 to 0.8.
        EXPECT_EQ(light.poll(), std::string(c.group) == "flod" ? 1 : 0) << c.group;
    }
}

TEST(CockpitLight, PollReportsOnlyChangesOfTheSwitchOrTheLevel) {
    LightTestVehicle vehicle;
    FloodLight flood(vehicle, 1, 1, 0.5f);
    CCockpitLight light(&vehicle);
    readPanelObject(light, lightObject("flod", false));
    light.prepare();
    // prepare() has already set the switch to on, so what differs here is the level, 0 against
    // 0.5.
    EXPECT_EQ(light.poll(), 1);  // the first poll takes the level
    EXPECT_EQ(light.poll(), 0);
    EXPECT_FLOAT_EQ(light.currentLevel(), 0.5f);
    flood.setting.on = 0;
    EXPECT_EQ(light.poll(), 1);
    EXPECT_EQ(light.isOn(), 0);
    // The copied level is still 0.5; being off is what makes the result 0.
    EXPECT_EQ(light.currentLevel(), 0.0f);
    EXPECT_EQ(light.poll(), 0);
    flood.setting.on = 1;
    flood.setting.level = 0.25f;
    // Switch and level changed together, and one poll takes both.
    EXPECT_EQ(light.poll(), 1);
    EXPECT_FLOAT_EQ(light.currentLevel(), 0.25f);
}

TEST(CockpitLight, ALightThatFollowsTheDaylightIsNeverDarkerThanIt) {
    // Supplies the situation whose ambient level is the daylight. Without one the daylight would
    // be -1 and never win.
    ScopedCockpitWorld world;
    const struct {
        bool ambient;
        float daylight, level;
    } cases[] = {
        {true, 0.7f, 0.7f},
        {true, 0.1f, 0.3f},
        {false, 0.7f, 0.3f},
    };
    for (const auto& c : cases) {
        LightTestVehicle vehicle;
        FloodLight flood(vehicle, 1, 1, 0.3f);
        CCockpitLight light(&vehicle);
        readPanelObject(light, lightObject("flod", c.ambient));
        EXPECT_EQ(light.isAmbient(), c.ambient ? 1 : 0);
        light.prepare();
        light.poll();
        // Set after poll() on purpose: the daylight is read at each call of currentLevel(), not
        // copied.
        world.world().ambientLevel = c.daylight;
        EXPECT_FLOAT_EQ(light.currentLevel(), c.level) << c.ambient << " " << c.daylight;
        // Off beats daylight, even for a light that follows it.
        flood.setting.on = 0;
        light.poll();
        EXPECT_EQ(light.currentLevel(), 0.0f) << c.ambient << " " << c.daylight;
    }
}

TEST(CockpitLight, SetLevelReachesOnlyASettingThatAnswered) {
    LightTestVehicle vehicle;
    FloodLight flood(vehicle, 1, 1, 0.5f);
    CCockpitLight light(&vehicle);
    readPanelObject(light, lightObject("flod", false));
    // Before prepare() the message has no responder, so the call returns without sending and the
    // setting keeps 0.5.
    EXPECT_EQ(light.setLevel(0.9f), 0);  // never sent
    EXPECT_FLOAT_EQ(flood.setting.level, 0.5f);

    light.prepare();
    EXPECT_EQ(light.setLevel(0.9f), 1);
    EXPECT_FLOAT_EQ(flood.setting.level, 0.9f);
    // setLevel() puts 'levl' into this field for the write. The object's text named no data tag,
    // so the value to find again is 0.
    EXPECT_EQ(light.message->addressPart(kAddressDataTag), 0);  // the light's own address is back
    // The write went to the setting alone, so the light's own copy is still out of date and the
    // poll sees a change.
    EXPECT_EQ(light.poll(), 1);
    EXPECT_FLOAT_EQ(light.currentLevel(), 0.9f);
}

TEST(CockpitLight, MatchesExactlyTheFourCharactersOfItsId) {
    CCockpitLight light;
    readPanelObject(light, "<bgno>\n<id__>\nflod\n<endo>\n");
    const struct {
        const char* text;
        int match;
    } cases[] = {{"flod", 1}, {"flodlight", 1}, {"floe", 0}, {"Flod", 0}, {"flo", 0}, {"", 0}};
    // Exactly four characters are compared, with case: "flodlight" matches by its beginning, while
    // "flo" fails because its end meets the 'd'.
    for (const auto& c : cases) EXPECT_EQ(light.matches(c.text), c.match) << c.text;
}

// Moved to another vehicle, the light reads that vehicle's setting, not the one it left.
TEST(CockpitLight, AfterAVehicleChangeTheLightFollowsTheNewVehiclesSetting) {
    LightTestVehicle first, second;
    FloodLight old(first, 1, 1, 0.4f);
    FloodLight now(second, 1, 1, 0.9f);
    CCockpitLight light(&first);
    readPanelObject(light, lightObject("flod", false));
    light.prepare();
    light.poll();
    // Both settings have the unit id 'flod', so the same message finds the one in whichever
    // vehicle the light is linked to.
    EXPECT_EQ(light.setVehicle(&second), 1);
    EXPECT_EQ(light.message->responder, static_cast<CEventHandler*>(&now.setting));
    EXPECT_EQ(light.poll(), 1);
    EXPECT_FLOAT_EQ(light.currentLevel(), 0.9f);
    old.setting.level = 0.1f;
    // The old setting has changed, but nothing connects the light to it any more.
    EXPECT_EQ(light.poll(), 0);
}

}  // namespace
