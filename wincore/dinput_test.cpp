/*
 * Runs the DirectInput interface against a fake host, with no real controller needed. A test
 * describes a controller in a FakeStick, the fake system hands out devices that refer back to it,
 * and the test then checks the elements, readings and device list that result. Because the stick
 * is shared by reference, changing its state or unplugging it takes effect at the next poll or
 * refresh. Its count of live devices shows whether host devices are released.
 */
#include "wincore/dinput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::JoystickObjectType;

// A controller as the fake host reports it.
struct FakeStick {
    platform::JoystickGuid guid;
    std::string name = "Stick";
    // The zeros include the button count; the type is one that passes as a game controller.
    platform::JoystickCaps caps{platform::kJoystickTypeJoystick, 0, 0, 0, false};
    std::vector<platform::JoystickObject> objects;
    std::set<int> unnamed;  // data offsets the host cannot name
    bool capsFail = false;
    bool acquireFails = false;
    bool attached = true;
    platform::JoystickState state;
    // Raised and lowered by FakeDevice's constructor and destructor, so 0 means that no host
    // device is left undeleted.
    int liveDevices = 0;
    int pollsAfterRelease = 0;
};

class FakeDevice : public platform::JoystickDevice {
public:
    explicit FakeDevice(FakeStick& s) : stick_(s) { ++stick_.liveDevices; }
    ~FakeDevice() override { --stick_.liveDevices; }
    bool capabilities(platform::JoystickCaps& out) override {
        out = stick_.caps;
        return !stick_.capsFail;
    }
    bool productName(char* out, int size) override {
        std::snprintf(out, static_cast<std::size_t>(size), "%s", stick_.name.c_str());
        return true;
    }
    std::vector<platform::JoystickObject> objects() override { return stick_.objects; }
    bool objectName(int offset, char* out, int size) override {
        if (stick_.unnamed.count(offset)) return false;
        std::snprintf(out, static_cast<std::size_t>(size), "Host %d", offset);
        return true;
    }
    // One range for all axes, which makes the expected middle 1000 + 8000 / 2 = 5000.
    bool axisRange(int, std::int32_t& min, std::int32_t& max) override {
        min = 1000;
        max = 9000;
        return true;
    }
    bool acquire() override { return !stick_.acquireFails; }
    void unacquire() override {}
    bool poll(platform::JoystickState& out) override {
        // The state is copied out even when the stick is unplugged; the return value alone tells
        // of the failure.
        out = stick_.state;
        return stick_.attached;
    }

private:
    FakeStick& stick_;
};

class FakeSystem : public platform::JoystickSystem {
public:
    bool start() override { return available; }
    void stop() override {}
    bool enumerate(std::vector<platform::JoystickDeviceInfo>& out) override {
        out.clear();
        for (FakeStick* s : sticks) {
            // Leaving out a detached stick is how a test plays an unplugged controller.
            if (!s->attached) continue;
            platform::JoystickDeviceInfo info;
            info.instance = s->guid;
            std::snprintf(info.productName, sizeof info.productName, "%s", s->name.c_str());
            out.push_back(info);
        }
        return true;
    }
    platform::JoystickDevice* createDevice(const platform::JoystickGuid& guid) override {
        for (FakeStick* s : sticks)
            if (s->attached && s->guid == guid) return new FakeDevice(*s);
        return nullptr;
    }

    bool available = true;
    std::vector<FakeStick*> sticks;
};

// The GUIDs differ in their last byte alone, so n has to stay within 0 to 255 to be unique.
platform::JoystickGuid guid(std::uint32_t n) {
    platform::JoystickGuid g;
    g.data1 = 0x1234ABCD;
    g.data2 = 1;
    g.data3 = 0x20;
    g.data4[7] = static_cast<std::uint8_t>(n);
    return g;
}

class DirectInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = platform::setJoystickSystem(&system);
        stick.guid = guid(1);
        stick.caps.buttonCount = 2;
        // Three sliders try the limit of two, and the last entry is a type that makes no element.
        // The hat stands before the buttons, yet the buttons must still get offsets 48 and 49.
        stick.objects = {{JoystickObjectType::xAxis, 0},  {JoystickObjectType::yAxis, 0},
                         {JoystickObjectType::zAxis, 0},  {JoystickObjectType::slider, 0},
                         {JoystickObjectType::slider, 1}, {JoystickObjectType::slider, 2},
                         {JoystickObjectType::pov, 0},    {JoystickObjectType::button, 0},
                         {JoystickObjectType::button, 1}, {JoystickObjectType::other, 0}};
        system.sticks.push_back(&stick);
    }
    void TearDown() override {
        // Deleting the interface stops the host system, so it has to happen while the fake is
        // still installed.
        delete face;
        platform::setJoystickSystem(previous);
    }

    CDIInterface& started() {
        face = new CDIInterface;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(face->start());
        return *face;
    }
    SDIDevice* device(int i = 0) {
        // Walks i steps along the list and gives null when it is shorter than that.
        Joystick::SDevice* d = face->devices;
        while (d && i--) d = d->next;
        return static_cast<SDIDevice*>(d);
    }

    FakeSystem system;
    platform::JoystickSystem* previous = nullptr;
    FakeStick stick;
    CDIInterface* face = nullptr;
};

TEST_F(DirectInputTest, MakesElementsWithTheHostsNamesRolesAndCentres) {
    started();
    SDIDevice* d = device();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->getName(), "Stick (1234ABCD-1-20-0-0-0-0-0-0-0-1)");
    EXPECT_STREQ(d->name, "Stick");
    ASSERT_EQ(d->axisCount, 5) << "only two of the three sliders";
    // The names come from the fake as "Host" and the data offset, so they also prove which offset
    // was asked for. X and Y centre at 5000, while Z and both sliders centre at 0.
    struct Expect {
        const char* name;
        std::int32_t offset, role, center;
        std::uint8_t swap;
    } expected[] = {{"Host 0", 0, 1, 5000, 0},
                    {"Host 4", 4, 2, 5000, 0},
                    {"Host 8", 8, 4, 0, 1},
                    {"Host 24", 24, 4, 0, 1},
                    {"Host 28", 28, 0, 0, 1}};
    auto* a = static_cast<SDIAxis*>(d->axisList());
    for (const Expect& e : expected) {
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->getName(), e.name);
        EXPECT_EQ(a->dataOffset, e.offset);
        EXPECT_EQ(a->defaultRole, e.role) << e.name;
        EXPECT_EQ(a->center, e.center) << e.name;
        EXPECT_EQ(a->swap, e.swap) << e.name;
        EXPECT_EQ(a->min, 1000);
        EXPECT_EQ(a->max, 9000);
        a = static_cast<SDIAxis*>(a->next);
    }
    EXPECT_EQ(d->hatCount, 1);
    EXPECT_STREQ(d->hats->getName(), "Host 32");
    EXPECT_EQ(d->buttonStateCount, 2);
    EXPECT_EQ(d->buttonCount, 10) << "two buttons and the hat's eight";
    EXPECT_STREQ(d->buttons->next->getName(), "Host 49");
}

TEST_F(DirectInputTest, PollingReadsAxesHatsAndButtons) {
    started();
    SDIDevice* d = device();
    stick.state.axes[0] = 1500;
    stick.state.axes[1] = 8000;
    // 9000 hundredths of a degree should read as 90, and a set high bit in a button byte as 1.
    stick.state.hats[0] = 9000;
    stick.state.buttons[1] = 0x80;
    ASSERT_TRUE(d->poll());
    EXPECT_EQ(d->axes->value(), 1500);
    EXPECT_EQ(d->axes->next->value(), 8000);
    EXPECT_EQ(d->hats->value(), 90);
    EXPECT_EQ(d->buttons->value(), 0);
    EXPECT_EQ(d->buttons->next->value(), 1);
    // Four steps on is index 4: the stick's own buttons take 0 and 1, so this is the hat's third
    // direction button.
    EXPECT_EQ(d->buttons->next->next->next->next->value(), 1) << "the hat's Right button";

    // Both values have their low 16 bits set and mean centred. The hat is turned to 9000 before
    // each, so that -1 cannot be left over from the pass before.
    for (std::uint32_t centred : {0xFFFFu, 0xFFFFFFFFu}) {
        stick.state.hats[0] = 9000;
        d->poll();
        stick.state.hats[0] = centred;
        d->poll();
        EXPECT_EQ(d->hats->value(), -1) << centred;
    }
    stick.attached = false;
    EXPECT_FALSE(d->poll());
}

// start() has already refreshed once. The second refresh makes another host device for the same
// GUID, which has to be deleted again, leaving one live.
TEST_F(DirectInputTest, ADeviceFoundTwiceIsListedOnce) {
    started();
    ASSERT_TRUE(face->refreshDevices(true));
    EXPECT_EQ(face->deviceCount(), 1);
    EXPECT_EQ(stick.liveDevices, 1) << "the second find was let go";
}

TEST_F(DirectInputTest, UnpluggedDevicesGoOrStayDisabledByTheFlag) {
    FakeStick pedals;
    pedals.guid = guid(2);
    pedals.name = "Pedals";
    pedals.objects = {{JoystickObjectType::rzAxis, 0}};
    system.sticks.push_back(&pedals);
    started();
    ASSERT_EQ(face->deviceCount(), 2);

    // With false the missing device stays on the list, but without its interface and with its axes
    // disabled. The refresh with true below finds it still unseen and deletes it.
    pedals.attached = false;
    ASSERT_TRUE(face->refreshDevices(false));
    ASSERT_EQ(face->deviceCount(), 2);
    EXPECT_EQ(device(1)->interface, nullptr);
    EXPECT_FALSE(device(1)->axes->enabled);

    ASSERT_TRUE(face->refreshDevices(true));
    EXPECT_EQ(face->deviceCount(), 1);
    // This also has to hold because pedals is destroyed before TearDown deletes the interface, and
    // a device left over would write to it.
    EXPECT_EQ(pedals.liveDevices, 0);
}

TEST_F(DirectInputTest, DevicesThatAreNoGameControllersAreLeftOut) {
    // Each case spoils one property of a bare stick. Only the low byte of the type counts, so
    // 0x112 is judged as 0x12.
    struct Case {
        const char* what;
        void (*spoil)(FakeStick&);
    } cases[] = {
        {"capabilities unreadable", [](FakeStick& s) { s.capsFail = true; }},
        {"129 buttons", [](FakeStick& s) { s.caps.buttonCount = 129; }},
        {"a mouse", [](FakeStick& s) { s.caps.deviceType = 0x112; }},
    };
    for (const Case& c : cases) {
        // Declared before the interface so that it outlives it: the devices refer to the stick
        // until they are deleted.
        FakeStick odd;
        odd.guid = guid(9);
        c.spoil(odd);
        system.sticks = {&odd};
        CDIInterface face;
        ASSERT_TRUE(face.start());
        EXPECT_EQ(face.deviceCount(), 0) << c.what;
        EXPECT_EQ(odd.liveDevices, 0) << c.what;
    }
}

// Offset 4 is the Y axis and 48 the first button. Their neighbours are checked too, to show that
// one unnamed object does not disable the rest.
TEST_F(DirectInputTest, AnObjectTheHostCannotNameKeepsItsOwnNameAndStaysDisabled) {
    stick.unnamed = {4, 48};
    started();
    SDIDevice* d = device();
    EXPECT_STREQ(d->axes->next->getName(), "Y Axis");
    EXPECT_FALSE(d->axes->next->enabled);
    EXPECT_STREQ(d->buttons->getName(), "Button 0");
    EXPECT_FALSE(d->buttons->enabled);
    EXPECT_TRUE(d->axes->enabled);
    EXPECT_TRUE(d->buttons->next->enabled);
}

// The device is listed and has axes, since its elements are made before the acquire is tried, but
// its host device is already deleted.
TEST_F(DirectInputTest, ADeviceThatCannotBeAcquiredIsReleasedAndNeverPolled) {
    stick.acquireFails = true;
    started();
    SDIDevice* d = device();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->inputDevice, nullptr);
    EXPECT_EQ(stick.liveDevices, 0);
    EXPECT_FALSE(d->poll());
    EXPECT_FALSE(d->axes->enabled) << "a device that is not open is disabled when opened";
}

// Makes its own interface because started() expects success. A refresh without a started host has
// to fail as well.
TEST_F(DirectInputTest, WithoutAHostJoystickSystemStartFails) {
    system.available = false;
    face = new CDIInterface;
    EXPECT_FALSE(face->start());
    EXPECT_EQ(face->deviceCount(), 0);
    EXPECT_FALSE(face->refreshDevices(true));
}

// The interface outlives this stop, so TearDown's delete runs stop() a second time on an empty
// list.
TEST_F(DirectInputTest, StopClosesAndDeletesEveryDevice) {
    started();
    face->stop();
    EXPECT_EQ(face->deviceCount(), 0);
    EXPECT_EQ(stick.liveDevices, 0);
}

}  // namespace
