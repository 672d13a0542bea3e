/*
 * Checks the joystick conversions on their own, then drives the SDL-backed system end to end with
 * virtual sticks. The fixture starts the shared joystickSystem() for each test, keeps its own SDL
 * handles to move the sticks, and removes the sticks before stopping the system. A test attaches a
 * stick, finds its identifier through the filtered enumerate(), opens a device by that identifier
 * and compares what it reports with what was set through the handle.
 */
#include "platform/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace platform {
namespace {

// The mapping adds 32768, so the ends and the middle pin it down: -32768 gives 0, 0 gives 32768
// and 32767 gives 65535. The result needs more than 16 signed bits.
TEST(JoystickConversion, AxesSpanTheFullUnsignedRange) {
    EXPECT_EQ(scaleSdlAxis(-32768), 0);
    EXPECT_EQ(scaleSdlAxis(0), 32768);
    EXPECT_EQ(scaleSdlAxis(32767), 65535);
}

// Each 45 degree step adds 4500, so right-down is 3 * 4500 = 13500. Opposite directions pressed
// together have no angle and must read as centred.
TEST(JoystickConversion, HatsAreHundredthsOfADegreeClockwiseFromUp) {
    struct Case {
        std::uint8_t bits;
        std::uint32_t hundredths;
    } cases[] = {
        {SDL_HAT_CENTERED, kHatCentred}, {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},         {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},         {SDL_HAT_UP | SDL_HAT_DOWN, kHatCentred},
    };
    for (const Case& c : cases) EXPECT_EQ(hatToHundredths(c.bits), c.hundredths) << int(c.bits);
}

// Axes take four bytes each, so rzAxis, the sixth, is at 5 * 4 = 20 and slider 1 at 7 * 4 = 28.
// Hat 3 is at 32 + 3 * 4 = 44 and button 127 at 48 + 127 = 175. The first instance past each
// group's end must give -1, or it would run into the next group or off the state.
TEST(JoystickConversion, DataOffsetsFollowTheStandardLayout) {
    using T = JoystickObjectType;
    struct Case {
        JoystickObject object;
        int offset;
    } cases[] = {
        {{T::xAxis, 0}, 0},      {{T::rzAxis, 0}, 20},   {{T::slider, 0}, 24}, {{T::slider, 1}, 28},
        {{T::slider, 2}, -1},    {{T::pov, 3}, 44},      {{T::pov, 4}, -1},    {{T::button, 0}, 48},
        {{T::button, 127}, 175}, {{T::button, 128}, -1}, {{T::other, 0}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(joystickDataOffset(c.object), c.offset);
}

// SDL's virtual joysticks stand in for hardware so the SDL path runs headless.
class SdlJoystickTest : public ::testing::Test {
protected:
    // A failed start ends the test before its body runs; TearDown still follows.
    void SetUp() override { ASSERT_TRUE(joystickSystem().start()) << SDL_GetError(); }
    void TearDown() override {
        // Handles are closed before their devices are detached, and both happen while SDL's
        // joystick support is still running.
        for (SDL_Joystick* j : handles_) SDL_JoystickClose(j);
        // Counts down because detaching a stick shifts the indices of those after it; counting up
        // would skip some.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        joystickSystem().stop();
    }

    // Attaches a virtual stick and returns a handle through which the test moves it.
    SDL_Joystick* attach(const char* name, int axes, int hats, int buttons) {
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves the fields not set below, callbacks among them, at zero or null.
        std::memset(&desc, 0, sizeof desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nhats = static_cast<Uint16>(hats);
        desc.nbuttons = static_cast<Uint16>(buttons);
        // Every virtual stick carries the same vendor and product numbers, so two sticks of one
        // name differ in nothing the description holds.
        desc.vendor_id = 0x1234;
        desc.product_id = 0x5678;
        desc.name = name;
        // The result is a device index, valid only until the list of devices changes, so the stick
        // is opened at once and addressed by handle from then on.
        int index = SDL_JoystickAttachVirtualEx(&desc);
        // EXPECT rather than ASSERT, since gtest's fatal checks need a function returning void.
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        handles_.push_back(handle);
        names_.push_back(name);
        return handle;
    }

    // The virtual sticks of this test, leaving out any real controller on the machine.
    std::vector<JoystickDeviceInfo> enumerate() {
        std::vector<JoystickDeviceInfo> all, ours;
        EXPECT_TRUE(joystickSystem().enumerate(all));
        for (const auto& info : all)
            for (const auto& n : names_)
                if (n == info.productName) {
                    ours.push_back(info);
                    // Stops at the first match: with two sticks named "Twin", names_ holds the
                    // name twice and each device would otherwise be listed twice.
                    break;
                }
        return ours;
    }

    std::vector<SDL_Joystick*> handles_;
    std::vector<std::string> names_;
};

TEST_F(SdlJoystickTest, ReadsAxesHatsAndButtonsInTheProgramsUnits) {
    SDL_Joystick* stick = attach("Zylvane Test Stick", 3, 1, 4);
    auto list = enumerate();
    // Fatal, because list[0] is read next.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].productName, "Zylvane Test Stick");

    // The caller owns the opened device. As a local of the test body it is deleted before TearDown
    // stops the system.
    std::unique_ptr<JoystickDevice> device(joystickSystem().createDevice(list[0].instance));
    ASSERT_TRUE(device);
    JoystickCaps caps;
    ASSERT_TRUE(device->capabilities(caps));
    EXPECT_EQ(caps.deviceType, kJoystickTypeFlight);
    EXPECT_EQ(caps.axisCount, 3);
    EXPECT_EQ(caps.buttonCount, 4);

    // Offsets pick the objects: 8 is the third axis slot (2 * 4), 32 the first hat, and 51 is 48 +
    // 3, the fourth button.
    char name[64];
    ASSERT_TRUE(device->objectName(8, name, sizeof name));
    EXPECT_STREQ(name, "Z Axis");
    ASSERT_TRUE(device->objectName(32, name, sizeof name));
    EXPECT_STREQ(name, "Hat Switch 0");
    ASSERT_TRUE(device->objectName(51, name, sizeof name));
    EXPECT_STREQ(name, "Button 3");
    EXPECT_FALSE(device->objectName(12, name, sizeof name));  // no RX axis
    EXPECT_FALSE(device->objectName(52, name, sizeof name));  // no fifth button

    JoystickState state;
    EXPECT_FALSE(device->poll(state)) << "a device reads nothing before it is acquired";
    ASSERT_TRUE(device->acquire());
    // SDL applies virtual values at its next joystick update, so the poll below also shows that a
    // poll brings the state up to date.
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    ASSERT_TRUE(device->poll(state));
    EXPECT_EQ(state.axes[0], 0);
    EXPECT_EQ(state.axes[1], 65535);
    EXPECT_EQ(state.hats[0], 9000u);
    // The stick has one hat; the unused slots must read centred, since 0 would mean up.
    EXPECT_EQ(state.hats[1], kHatCentred);
    EXPECT_EQ(state.buttons[2], 0x80);
    EXPECT_EQ(state.buttons[1], 0);

    // Giving up the device makes polls fail again although it is still open and attached.
    device->unacquire();
    EXPECT_FALSE(device->poll(state));
}

// The stick has six hats but the state has four slots, so hats 4 and 5 must be left out; their
// offset would be -1.
TEST_F(SdlJoystickTest, OnlyHatsWithAPlaceInTheStateAreListed) {
    attach("Many Hats", 2, 6, 1);
    auto list = enumerate();
    ASSERT_EQ(list.size(), 1u);
    std::unique_ptr<JoystickDevice> device(joystickSystem().createDevice(list[0].instance));
    ASSERT_TRUE(device);
    int hats = 0;
    for (const JoystickObject& object : device->objects()) {
        EXPECT_NE(joystickDataOffset(object), -1) << static_cast<int>(object.type) << " " << object.instance;
        if (object.type == JoystickObjectType::pov) ++hats;
    }
    EXPECT_EQ(hats, kJoystickHatSlots);
}

// The twins match in name, numbers and layout, so something else must tell them apart. The second
// enumeration must give the same identifiers in the same order.
TEST_F(SdlJoystickTest, IdenticalSticksGetDistinctIdentifiersThatLastAcrossEnumerations) {
    attach("Twin", 2, 0, 2);
    attach("Twin", 2, 0, 2);
    auto first = enumerate();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0].instance == first[1].instance);
    auto second = enumerate();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(first[0].instance == second[0].instance);
    EXPECT_TRUE(first[1].instance == second[1].instance);
}

TEST_F(SdlJoystickTest, AnUnknownIdentifierOpensNothing) {
    attach("Lone", 2, 0, 1);
    auto list = enumerate();
    ASSERT_EQ(list.size(), 1u);
    JoystickGuid other = list[0].instance;
    // Flipping one bit gives an identifier that surely differs from the attached stick's.
    other.data1 ^= 1;
    EXPECT_EQ(joystickSystem().createDevice(other), nullptr);
}

// Repeats TearDown's steps by hand while a device is still open and acquired, then polls and
// deletes that device after the system has stopped.
TEST_F(SdlJoystickTest, ADeviceOutlivingTheSystemIsInertAndSafeToDelete) {
    attach("Leftover", 2, 0, 1);
    auto list = enumerate();
    std::unique_ptr<JoystickDevice> device(joystickSystem().createDevice(list[0].instance));
    ASSERT_TRUE(device && device->acquire());
    for (SDL_Joystick* j : handles_) SDL_JoystickClose(j);
    // Emptied so that TearDown does not close the same handles again.
    handles_.clear();
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    joystickSystem().stop();
    JoystickState state;
    EXPECT_FALSE(device->poll(state));
    device.reset();
    // Started again to pair with the stop in TearDown.
    ASSERT_TRUE(joystickSystem().start());
}

}  // namespace
}  // namespace platform
