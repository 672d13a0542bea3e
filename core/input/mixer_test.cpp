/*
 * Checks reading, binding, mixing and cloning of control mixers against fake controls whose values
 * the tests set by hand. Mixer definitions are passed as text through a memory stream, or through
 * files in a temporary world folder. A typical test gives the manager a fake vehicle as sender,
 * reads the text, binds, sets control values, mixes and compares channel totals. The vehicle has
 * to be set before reading, or the mixers end up without messages.
 */
#include "core/input/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/testing/mixer_fixture.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A controller subsystem as a mixer sees it: answers messages of its own group.
class FakeControl : public CEventHandler, public CMixerControlSource {
public:
    explicit FakeControl(const char* tag, int bipolar = 1) : tag_(makeTag(tag)), bipolar_(bipolar) {}
    // Returning 0 without setting a responder leaves the message for another control, so a mixer
    // is bound to the control whose tag equals its message's group.
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        if (message.group != tag_) return 0;
        message.setResponder(this);
        return 1;
    }
    double scaledValue() override { return scaled; }
    double normalValue() override { return normal; }
    int isBipolar() override { return bipolar_; }

    double scaled = 0.0;
    double normal = 0.0;

private:
    std::uint32_t tag_;
    int bipolar_;
};

// The vehicle the mixers' messages go through: it offers them to its controls.
class FakeVehicle : public CEventHandler {
public:
    // The vehicle owns the control, and the returned pointer stays valid as more are added because
    // the vector holds pointers. Passing 0 for bipolar makes mix() use the normal value without
    // mapping it to 0..1.
    FakeControl* add(const char* tag, int bipolar = 1) {
        controls_.push_back(std::make_unique<FakeControl>(tag, bipolar));
        addReceiver(controls_.back().get());
        return controls_.back().get();
    }

private:
    std::vector<std::unique_ptr<FakeControl>> controls_;
};

// The text is copied because the stream is given a writable buffer. The copy need only last for
// this call, since the reading is done before it returns.
void readText(CControlMixerManager& manager, const std::string& text) {
    std::string copy = text;
    CMemoryStream in(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 0, CStream::kTextMode);
    manager.readFrom(in, 1);
}

// Builds two mixers that feed the single channel Out, index 1: AILERON listens to the control alfa
// and ELEVATOR to brav. The arguments are tag lines placed inside the chan block of the first and
// second mixer, so they can set gains; an empty string keeps both gains at 1.
std::string oneChannelMixers(const char* first, const char* second) {
    return std::string("<bgno>\n<chnl>\nOut\n<mixr>\nAILERON\n<bgno>\n<mesg>\n<bgno>\n<grou>\n'alfa'\n<endo>\n") +
           "<chan>\nOut\n<bgno>\n" + first + "<endo>\n<endo>\n" +
           "<mixr>\nELEVATOR\n<bgno>\n<mesg>\n<bgno>\n<grou>\n'brav'\n<endo>\n<chan>\nOut\n<bgno>\n" + second +
           "<endo>\n<endo>\n<endo>\n";
}

TEST(ControlMixer, WingFileResolvesItsChannelsAndBindsEachMixerToItsControl) {
    FakeVehicle vehicle;
    FakeControl* aileron = vehicle.add("ailr");
    FakeControl* elevator = vehicle.add("elvr");
    FakeControl* flap = vehicle.add("flap", 0);
    vehicle.add("etrm");
    vehicle.add("rudr");

    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, kWingMixerFile);
    ASSERT_EQ(manager.channels().size(), 6u);
    ASSERT_EQ(manager.mixers().size(), 6u);
    EXPECT_EQ(manager.findChannel("Elevator"), 1);
    EXPECT_EQ(manager.findChannel("Flaps"), 6);
    // Channel names are matched with their letter case, unlike file names.
    EXPECT_EQ(manager.findChannel("flaps"), -1);
    // resolved as soon as the block is read
    EXPECT_EQ(manager.mixers()[0]->channels[1]->channel, 4);

    manager.bind();
    // Axes 3 and 4 are AILERON and ELEVATOR in the name table; 14 is COLLECTIVE, for which the
    // wing has no controller.
    EXPECT_EQ(manager.findMixerController(3), aileron);
    EXPECT_EQ(manager.findMixerController(4), elevator);
    EXPECT_EQ(manager.findMixerController(14), nullptr);

    // Values can be set after bind because mix() asks the controls anew on each call.
    aileron->scaled = 10.0;
    aileron->normal = 0.5;
    elevator->normal = -0.5;
    flap->scaled = 20.0;
    flap->normal = 0.5;
    manager.mix();
    const std::int32_t left = manager.findChannel("LeftAileron");
    const std::int32_t right = manager.findChannel("RightAileron");
    EXPECT_FLOAT_EQ(manager.getScaled(left), 10.0f);
    // The aileron's 0.5 maps to (0.5 + 1) / 2 = 0.75 on the left. On the right it arrives as -0.5
    // and maps to 0.25, so the two sides move in opposite directions.
    EXPECT_FLOAT_EQ(manager.getNormal(left), 0.75f);
    EXPECT_FLOAT_EQ(manager.getScaled(right), -10.0f);
    EXPECT_FLOAT_EQ(manager.getNormal(right), 0.25f);
    EXPECT_FLOAT_EQ(manager.getNormal(manager.findChannel("Elevator")), 0.25f);
    // the flap control is not bipolar
    EXPECT_FLOAT_EQ(manager.getNormal(manager.findChannel("Flaps")), 0.5f);
    EXPECT_FLOAT_EQ(manager.getScaled(manager.findChannel("Flaps")), 20.0f);
    // the rudder channel: its own control at 0 (0.5) and half the aileron (0.625), averaged
    EXPECT_FLOAT_EQ(manager.getNormal(manager.findChannel("Rudder")), 0.5625f);
    // Scaled values are added and not averaged: half of the aileron's 10 plus 0 from the rudder
    // control.
    EXPECT_FLOAT_EQ(manager.getScaled(manager.findChannel("Rudder")), 5.0f);
}

// Neither control is bipolar, so the normal values go in unmapped: (0.2 + 0.6) / 2 = 0.4, while
// the scaled values add up to 3 + 4 = 7.
TEST(ControlMixer, TwoMixersOnOneChannelAverageTheNormalAndAddTheScaled) {
    FakeVehicle vehicle;
    FakeControl* a = vehicle.add("alfa", 0);
    FakeControl* b = vehicle.add("brav", 0);
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, oneChannelMixers("", ""));
    manager.bind();
    a->normal = 0.2;
    a->scaled = 3.0;
    b->normal = 0.6;
    b->scaled = 4.0;
    manager.mix();
    EXPECT_FLOAT_EQ(manager.getNormal(1), 0.4f);
    EXPECT_FLOAT_EQ(manager.getScaled(1), 7.0f);
    EXPECT_EQ(manager.channels()[0]->count, 2);
}

TEST(ControlMixer, GainsApplyBySignBeforeTheBipolarMapping) {
    struct Case {
        double normal;
        const char* gains;
        int bipolar;
        float expected;
    };
    // In the first case -1 times 0.5 is -0.5, which maps to 0.25. Mapping first would turn -1 into
    // 0 and the gain would have no effect. Zero maps to 0.5 for a bipolar control and stays 0
    // otherwise. The last two cases have different gains for each sign, so a gain picked for the
    // wrong sign shows up.
    for (const Case& c :
         {Case{-1.0, "<neg%>\n0.5\n", 1, 0.25f}, Case{0.0, "<neg%>\n0.5\n", 1, 0.5f}, Case{0.0, "", 0, 0.0f},
          Case{0.8, "<pos%>\n0.5\n<neg%>\n3\n", 0, 0.4f}, Case{-0.8, "<pos%>\n0.5\n<neg%>\n0.25\n", 0, -0.2f}}) {
        FakeVehicle vehicle;
        FakeControl* a = vehicle.add("alfa", c.bipolar);
        CControlMixerManager manager;
        manager.setSender(&vehicle);
        readText(manager, std::string("<bgno>\n<chnl>\nOut\n<mixr>\nAILERON\n<bgno>\n<mesg>\n<bgno>\n<grou>\n'alfa'\n"
                                      "<endo>\n<chan>\nOut\n<bgno>\n") +
                              c.gains + "<endo>\n<endo>\n<endo>\n");
        manager.bind();
        a->normal = c.normal;
        manager.mix();
        EXPECT_FLOAT_EQ(manager.getNormal(1), c.expected) << c.normal << " " << c.gains;
        EXPECT_EQ(manager.channels()[0]->count, 1);
    }
}

TEST(ControlMixer, ActiveWhenEnabledDiffersFromInverted) {
    struct Case {
        std::int32_t enabled, inverted;
        bool active;
    };
    // The last case shows that a non-zero enabled counts as plain true: 5 and 1 cancel out just as
    // 1 and 1 do.
    for (const Case& c :
         {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}, Case{0, 1, true}, Case{5, 1, false}}) {
        CControlMixer mixer;
        mixer.enabled = c.enabled;
        mixer.inverted = c.inverted;
        EXPECT_EQ(mixer.isActive(), c.active) << c.enabled << "," << c.inverted;
    }
}

TEST(ControlMixer, GroupOneInvertedMixerWorksWhileItsGroupIsSwitchedOff) {
    FakeVehicle vehicle;
    FakeControl* a = vehicle.add("alfa", 0);
    vehicle.add("brav", 0);
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, oneChannelMixers("", ""));
    // first mixer: group 1, inverted; second: group 0
    manager.mixers()[0]->group = 1;
    manager.mixers()[0]->inverted = 1;
    manager.bind();
    a->normal = 1.0;
    // Clears enabled on the first mixer, which its inverted flag turns into active. The second is
    // in group 0 and keeps its enabled value of 1.
    manager.disableGroupOne(1);
    EXPECT_TRUE(manager.mixers()[0]->isActive());
    EXPECT_TRUE(manager.mixers()[1]->isActive());
    manager.mix();
    EXPECT_EQ(manager.channels()[0]->count, 2);
    // Now enabled and inverted are both 1, so the first mixer drops out. Its control still stands
    // at 1, so a result of 0 with a count of 1 shows that brav alone was mixed.
    manager.disableGroupOne(0);
    EXPECT_FALSE(manager.mixers()[0]->isActive());
    manager.mix();
    EXPECT_EQ(manager.channels()[0]->count, 1);
    EXPECT_FLOAT_EQ(manager.getNormal(1), 0.0f);
}

// The mixer names a channel that the block never declares, so its index stays -1 and mix() passes
// over it. The getters are tried with -1, with 0 and with 2, one past the single channel.
TEST(ControlMixer, UnresolvedAndOutOfRangeChannelsAnswerZero) {
    FakeVehicle vehicle;
    FakeControl* a = vehicle.add("alfa");
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager,
             "<bgno>\n<chnl>\nOut\n<mixr>\nAILERON\n<bgno>\n<mesg>\n<bgno>\n<grou>\n'alfa'\n<endo>\n<chan>\nNowhere\n"
             "<bgno>\n<endo>\n<endo>\n<endo>\n");
    manager.bind();
    a->normal = 1.0;
    manager.mix();
    EXPECT_EQ(manager.mixers()[0]->channels[0]->channel, -1);
    EXPECT_EQ(manager.channels()[0]->count, 0);
    const std::int32_t unresolved = manager.findChannel("Nowhere");
    EXPECT_EQ(manager.getNormal(unresolved), 0.0f);
    EXPECT_EQ(manager.getScaled(0), 0.0f);
    EXPECT_EQ(manager.getScaled(2), 0.0f);
}

TEST(ControlMixer, ConnectFailuresAreFatal) {
    {
        CControlMixer mixer;
        EXPECT_FATAL(mixer.connect(), "ControlMixer: No Sender assigned");
    }
    {
        // read without a sender: the message is passed over, so bind finds none
        CControlMixerManager manager;
        // The gain stands after the skipped message block, so reading it as 2 shows that the
        // stream was still in step.
        readText(manager, oneChannelMixers("<pos%>\n2\n", ""));
        EXPECT_EQ(manager.mixers()[0]->message, nullptr);
        // the message block is passed over: the rest of the file still reads
        ASSERT_EQ(manager.mixers().size(), 2u);
        ASSERT_EQ(manager.mixers()[0]->channels.size(), 1u);
        EXPECT_EQ(manager.mixers()[0]->channels[0]->positiveGain, 2.0f);
        EXPECT_EQ(manager.mixers()[0]->channels[0]->channel, 1);
        FakeVehicle vehicle;
        // Setting a sender after reading does not bring the skipped message back, hence the
        // failure in bind.
        manager.setSender(&vehicle);
        EXPECT_FATAL(manager.bind(), "ControlMixer: No Controller Subsystem message");
    }
    {
        FakeVehicle vehicle;
        CControlMixer mixer;
        mixer.setSender(&vehicle);
        // The message is assigned after setSender because setSender would otherwise fill in its
        // receiver. The mixer deletes it.
        mixer.message = new EventMessage(nullptr);
        EXPECT_FATAL(mixer.connect(), "ControlMixer: No Subsystem Message Sender assigned");
    }
    {
        CControlMixerManager manager;
        // Axis names are compared exactly, so the lower-case spelling is refused.
        EXPECT_FATAL(readText(manager, "<bgno>\n<mixr>\naileron\n<bgno>\n<endo>\n<endo>\n"),
                     "ControlMixerManager: Invalid Axis Name");
    }
}

// Plain answers messages of whatever group, but it is not a CMixerControlSource, so the cast in
// connect() gives null although the responder is set.
TEST(ControlMixer, AResponderThatIsNoControllerLeavesNone) {
    class Plain : public CEventHandler {
    public:
        int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
            message.setResponder(this);
            return 1;
        }
    };
    FakeVehicle vehicle;
    Plain plain;
    vehicle.addReceiver(&plain);
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, oneChannelMixers("", ""));
    manager.bind();
    EXPECT_EQ(manager.mixers()[0]->message->responder, &plain);
    EXPECT_EQ(manager.findMixerController(3), nullptr);
    manager.mix();
    // Both mixers still count. The normal value is 0 and not 0.5, because the bipolar mapping is
    // skipped without a controller.
    EXPECT_EQ(manager.channels()[0]->count, 2);
    EXPECT_FLOAT_EQ(manager.getNormal(1), 0.0f);
}

TEST(ControlMixer, FileTagReadsTheBlockFromTheWorldFolderAndSkipsFilesBeingRead) {
    TempFolder folder;
    // The world folder is looked up relative to the current folder, so the test moves into the
    // temporary one.
    ScopedCurrentFolder here(folder.path());
    folder.write("world/wing.mix", kWingMixerFile);
    // names itself, in another letter case, and a second file that names the first
    folder.write("world/self.mix", "<bgno>\n<chnl>\nA\n<file>\nSELF.MIX\n<file>\nother.mix\n<endo>\n");
    // Reading self.mix adds A, skips SELF.MIX, then opens other.mix, which adds B and skips
    // self.mix because that is still being read. The result is A and B, once each and in that
    // order.
    folder.write("world/other.mix", "<bgno>\n<chnl>\nB\n<file>\nself.mix\n<endo>\n");

    FakeVehicle vehicle;
    CControlMixerManager wing;
    wing.setSender(&vehicle);
    readText(wing, "<bgno>\n<file>\nwing.mix\n<endo>\n");
    EXPECT_EQ(wing.channels().size(), 6u);
    EXPECT_EQ(wing.mixers().size(), 6u);
    EXPECT_EQ(wing.mixers()[0]->channels[1]->channel, 4);
    StringList names(false);
    wing.addFileNames(names);
    ASSERT_EQ(names.count(), 1u);
    // The single entry is at position 1, as this list counts from 1.
    EXPECT_STREQ(names.at(1)->text(), "world\\wing.mix");

    CControlMixerManager looped;
    readText(looped, "<bgno>\n<file>\nself.mix\n<endo>\n");
    ASSERT_EQ(looped.channels().size(), 2u);
    EXPECT_STREQ(looped.channels()[0]->name.text(), "A");
    EXPECT_STREQ(looped.channels()[1]->name.text(), "B");

    // a missing file is ignored, its name kept; it lists nothing
    CControlMixerManager missing;
    readText(missing, "<bgno>\n<file>\nnone.mix\n<endo>\n");
    EXPECT_STREQ(missing.fileName().text(), "none.mix");
    StringList none(false);
    // addFileNames opens the file to see that it exists before listing it, so the kept name alone
    // is not enough.
    missing.addFileNames(none);
    EXPECT_EQ(none.count(), 0u);
}

// Both mixers get a different gain, and the second also a flag and a group, so a field that
// clone() fails to carry over would show. Mixing before the clone puts a count in the channel that
// the copy must have as well.
TEST(ControlMixer, CloneCopiesMixersAndChannelsWithoutSenderOrController) {
    FakeVehicle vehicle;
    vehicle.add("alfa");
    vehicle.add("brav");
    CControlMixerManager manager;
    manager.setSender(&vehicle);
    readText(manager, oneChannelMixers("<pos%>\n2\n", "<neg%>\n3\n"));
    manager.mixers()[1]->inverted = 1;
    manager.mixers()[1]->group = 4;
    manager.bind();
    manager.mix();
    std::unique_ptr<CControlMixerManager> copy(manager.clone());
    EXPECT_EQ(copy->getSender(), nullptr);
    ASSERT_EQ(copy->mixers().size(), 2u);
    const CControlMixer& m = *copy->mixers()[1];
    EXPECT_EQ(m.axis, 4);
    EXPECT_EQ(m.group, 4);
    EXPECT_EQ(m.inverted, 1);
    // Controller and sender belong to the old vehicle and are left null, while the message is
    // copied so that the clone can be bound again.
    EXPECT_EQ(m.controller, nullptr);
    EXPECT_EQ(m.sender, nullptr);
    ASSERT_NE(m.message, nullptr);
    EXPECT_EQ(m.message->group, makeTag("brav"));
    EXPECT_EQ(m.channels[0]->channel, 1);
    EXPECT_EQ(m.channels[0]->negativeGain, 3.0f);
    EXPECT_EQ(copy->mixers()[0]->channels[0]->positiveGain, 2.0f);
    // the inverted mixer is enabled, so only the first fed the channel
    EXPECT_EQ(copy->channels()[0]->count, 1);
    // bound again under a new sender, the copy mixes on its own
    FakeVehicle other;
    // This alfa is not bipolar, so the copied positive gain of 2 gives 0.5 * 2 = 1.0 with no
    // mapping. The second mixer is still inactive in the copy, so nothing is averaged in.
    FakeControl* a = other.add("alfa", 0);
    other.add("brav", 0);
    copy->setSender(&other);
    copy->bind();
    a->normal = 0.5;
    copy->mix();
    EXPECT_FLOAT_EQ(copy->getNormal(1), 1.0f);
}

}  // namespace
