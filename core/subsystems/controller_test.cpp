/*
 * Checks that controls answer the mixers' messages and that a mixer subsystem can switch mixers on
 * and off. Stand-alone controls are registered with a fake vehicle, a mixer manager sends its
 * messages through that vehicle, and the tests compare the channels after mix. The order matters:
 * the manager needs its sender and its text before bind, and a changed control or switch shows in
 * the channels only after another mix.
 */
#include "core/subsystems/controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/mixer.h"
#include "core/input/testing/mixer_fixture.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/mixersubsystem.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// A control at a set position, as the controls of the airplane will be.
class SetControl : public CController {
public:
    SetControl(const char* tag, double scale, int bipolar)
        : CController(makeTag(tag)), scale_(scale), bipolar_(bipolar) {}
    // Replaces the route through getAngle and getPosition, so a test sets one number and both
    // readings follow: value 0.5 with scale 20 gives 10 scaled and 0.5 normal.
    double scaledValue() override { return value * scale_; }
    double normalValue() override { return value; }
    int isBipolar() override { return bipolar_; }

    double value = 0.0;

private:
    double scale_;
    int bipolar_;
};

// The vehicle the mixers' messages go through to its subsystems.
class FakeVehicle : public CEventHandler {
public:
    // The vehicle owns the control and the caller only borrows the pointer. Each control has its
    // own allocation, so the address given to addReceiver stays good when the vector grows.
    SetControl* add(const char* tag, double scale, int bipolar) {
        controls_.push_back(std::make_unique<SetControl>(tag, scale, bipolar));
        addReceiver(controls_.back().get());
        return controls_.back().get();
    }
    // Registers without taking ownership; the subsystem must outlive the messages sent through the
    // vehicle.
    void addSubsystem(CSubsystem* s) { addReceiver(s); }

private:
    std::vector<std::unique_ptr<SetControl>> controls_;
};

// Sends one integer message and returns whether something responded. The unit goes into
// message.group as well as into send, because receivers compare the group field. The answer is
// whatever integer the message holds afterwards, so it is still the value sent when nobody changes
// it.
int sendInt(CEventHandler& to, std::uint32_t id, std::uint32_t unit, const char* dataTag, std::int32_t value,
            std::int32_t& answer) {
    EventMessage m(&to);
    m.group = unit;
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setIntValue(value);
    m.send(id, unit, 0);
    answer = m.intValue();
    return m.responder != nullptr;
}

TEST(Controller, TheBaseAnswersNothingButIsFoundByAMixer) {
    CController base(makeTag("ctrl"));
    EXPECT_EQ(base.scaledValue(), 0.0);
    EXPECT_EQ(base.normalValue(), 0.0);
    EXPECT_EQ(base.isBipolar(), -1);

    CEventHandler vehicle;
    vehicle.addReceiver(&base);
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager,
             "<bgno>\n<chnl>\nOut\n<mixr>\nSPOILER\n<bgno>\n<mesg>\n<bgno>\n<grou>\n'ctrl'\n<endo>\n"
             "<chan>\nOut\n<bgno>\n<endo>\n<endo>\n<endo>\n");
    manager.bind();
    // CMixerControlSource is the second base of CController, so the cast is needed to compare the
    // address of that part of the object.
    EXPECT_EQ(manager.findMixerController(7), static_cast<CMixerControlSource*>(&base));
}

TEST(Controller, WingMixerFileDrivesTheSurfacesFromTheControls) {
    FakeVehicle vehicle;
    SetControl* aileron = vehicle.add("ailr", 20.0, 1);
    SetControl* elevator = vehicle.add("elvr", 25.0, 1);
    SetControl* trim = vehicle.add("etrm", 5.0, 1);
    SetControl* rudder = vehicle.add("rudr", 30.0, 1);
    SetControl* flap = vehicle.add("flap", 40.0, 0);

    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, kWingMixerFile);
    manager.setSender(&vehicle);
    manager.bind();
    aileron->value = 0.5;
    elevator->value = -1.0;
    trim->value = 0.2;
    rudder->value = 0.0;
    flap->value = 0.25;
    manager.mix();

    struct Case {
        const char* channel;
        float scaled, normal;
        std::int32_t count;
    };
    // Scaled is value times scale: the aileron's 0.5 * 20 gives 10. Normal maps a bipolar -1..1
    // onto 0..1, so 0.5 becomes 0.75 and the trim's 0.2 becomes 0.6, while the unipolar flap keeps
    // its 0.25. The rudder has two contributions: centred it would read 0 and 0.5, as the last
    // checks show, and the aileron's share lifts it to 5 and 0.5625.
    for (const Case& c : {Case{"LeftAileron", 10.0f, 0.75f, 1}, Case{"RightAileron", -10.0f, 0.25f, 1},
                          Case{"Elevator", -25.0f, 0.0f, 1}, Case{"ElevatorTrim", 1.0f, 0.6f, 1},
                          Case{"Flaps", 10.0f, 0.25f, 1}, Case{"Rudder", 5.0f, 0.5625f, 2}}) {
        const std::int32_t k = manager.findChannel(c.channel);
        // Channel numbers start at 1, so a result above 0 means found and k - 1 indexes the list.
        ASSERT_GT(k, 0) << c.channel;
        EXPECT_FLOAT_EQ(manager.getScaled(k), c.scaled) << c.channel;
        EXPECT_FLOAT_EQ(manager.getNormal(k), c.normal) << c.channel;
        EXPECT_EQ(manager.channels()[static_cast<std::size_t>(k - 1)]->count, c.count) << c.channel;
    }

    // the mixing option switches the group-one mixer (aileron into rudder) off
    manager.disableGroupOne(1);
    // The switch alone does not touch the channels; they have to be mixed again to lose the
    // aileron's share.
    manager.mix();
    EXPECT_FLOAT_EQ(manager.getNormal(manager.findChannel("Rudder")), 0.5f);
    EXPECT_FLOAT_EQ(manager.getScaled(manager.findChannel("Rudder")), 0.0f);
}

TEST(MixerSubsystem, SwitchesTheMixersOfItsGroup) {
    FakeVehicle vehicle;
    vehicle.add("ailr", 1.0, 1);
    vehicle.add("elvr", 1.0, 1);
    vehicle.add("etrm", 1.0, 1);
    vehicle.add("rudr", 1.0, 1);
    vehicle.add("flap", 1.0, 0);
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, kWingMixerFile);

    CMixerSubsystem mixers;
    readText(mixers, "<bgno>\n<unId>\nmxg1\n<grou>\n1\n<mNum>\n<endo>\n");
    EXPECT_EQ(mixers.group(), 1);
    mixers.setMixerManager(&manager);
    vehicle.addSubsystem(&mixers);
    const std::uint32_t unit = makeTag("mxg1");
    // Mixer 5 of the file belongs to group 1 and mixer 0 does not, so one must follow the switch
    // while the other stays as it was.
    const CControlMixer& grouped = *manager.mixers()[5];
    const CControlMixer& other = *manager.mixers()[0];

    std::int32_t answer = 0;
    ASSERT_TRUE(sendInt(vehicle, kMessageGetData, unit, "grou", 0, answer));
    EXPECT_EQ(answer, 1);
    struct Step {
        std::int32_t v;
        std::int32_t enabledAfter;
    };
    // 0 toggles: twice leaves it as it was; -1 and 1 set; others change nothing
    for (const Step& s : {Step{0, 0}, Step{0, 1}, Step{-1, 0}, Step{-1, 0}, Step{7, 0}, Step{1, 1}}) {
        ASSERT_TRUE(sendInt(vehicle, kMessageSetData, unit, "mixg", s.v, answer));
        EXPECT_EQ(answer, s.v);
        EXPECT_EQ(grouped.enabled, s.enabledAfter) << s.v;
        EXPECT_EQ(other.enabled, 1);
    }
    // Asking for the switch finds a responder, but the number sent comes back unchanged instead of
    // the enabled state.
    ASSERT_TRUE(sendInt(vehicle, kMessageGetData, unit, "mixg", 42, answer));
    EXPECT_EQ(answer, 42);
    ASSERT_TRUE(sendInt(vehicle, kMessageSetData, unit, "grou", 0, answer));
    EXPECT_EQ(mixers.group(), 0);
    // group 0 now: the other mixers switch
    ASSERT_TRUE(sendInt(vehicle, kMessageSetData, unit, "mixg", -1, answer));
    EXPECT_EQ(other.enabled, 0);
    EXPECT_EQ(grouped.enabled, 1);
    // messages for another unit pass by
    EXPECT_FALSE(sendInt(vehicle, kMessageSetData, makeTag("xxxx"), "mixg", 1, answer));
    EXPECT_EQ(other.enabled, 0);
}

}  // namespace
