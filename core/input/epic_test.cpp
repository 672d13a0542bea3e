/*
 * Drives the EPIC interface against a fake card library made of plain functions over one global
 * card record. The fixture installs the fake loader and a plug-ins object that records events, and
 * each test creates an interface that resolves its entry points from the fake. Tests then queue
 * events or set analogue bytes, poll the device and look at its elements. The fixture's teardown
 * and the saved entry pointers undo the global changes, in an order that matters.
 */
#include "wincore/testing/joystick_manager.h"
#include "core/input/epic.h"
#include "core/input/inputplugins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// A stand-in for the card's library: a queue of events, sixteen analogue bytes and a record
// of the calls made.
struct FakeCard {
    // An answer of -1 makes the start fail.
    std::int32_t openAnswer = 0;
    std::int32_t baseAddress = kEpicBaseAddress;
    // Each event needs at least eight bytes, because getEvent copies that many from the front one.
    std::deque<std::vector<std::uint8_t>> events;
    std::uint8_t analogs[16] = {};
    int closes = 0;
    std::vector<std::string> calls;
    std::vector<std::string> missing;  // entry points the library lacks
};
// Global because the library's entry points are plain functions and carry no pointer to an object.
FakeCard card;

std::int32_t openDevice() { return card.openAnswer; }
// Counts the call and answers 0 through the comma operator.
std::int32_t closeDevice() { return ++card.closes, 0; }
std::int32_t getBaseAddr() { return card.baseAddress; }
std::int32_t readEpic(std::int32_t a, std::int32_t b, std::int32_t c) {
    card.calls.push_back("read " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    return 77;
}
std::int32_t sendEvent(std::uint8_t* e) {
    // Recording the type and the last byte shows that the event arrives over its full length.
    card.calls.push_back("event " + std::to_string(e[1]) + " " + std::to_string(e[7]));
    return 5;
}
std::int32_t getEvent(std::uint8_t* e) {
    if (card.events.empty()) return -1;
    std::memcpy(e, card.events.front().data(), 8);
    card.events.pop_front();
    return 0;
}
std::int32_t sendQP(std::int32_t a) { return a * 2; }
std::int32_t getAnalogs(std::uint8_t* v) {
    std::memcpy(v, card.analogs, 16);
    return 0;
}

// The card's address merely serves as a handle that is not null; resolveFake ignores it.
void* loadFake(const char* name) { return std::strcmp(name, "EPICIO.DLL") == 0 ? &card : nullptr; }
void* loadNothing(const char*) { return nullptr; }

void* resolveFake(void*, const char* entry) {
    // Checked before the table, so a test can take away an entry point that the fake otherwise
    // has. Names the table does not list, such as "_WriteEpic" and "_SendPH", also resolve to
    // null.
    for (const auto& m : card.missing)
        if (m == entry) return nullptr;
    struct {
        const char* name;
        void* fn;
    } const table[] = {{"_OpenDevice", reinterpret_cast<void*>(&openDevice)},
                       {"_CloseDevice", reinterpret_cast<void*>(&closeDevice)},
                       {"_GetBaseAddr", reinterpret_cast<void*>(&getBaseAddr)},
                       {"_ReadEpic", reinterpret_cast<void*>(&readEpic)},
                       {"_SendEvent", reinterpret_cast<void*>(&sendEvent)},
                       {"_GetEvent", reinterpret_cast<void*>(&getEvent)},
                       {"_SendQP", reinterpret_cast<void*>(&sendQP)},
                       {"_GetAnalogs", reinterpret_cast<void*>(&getAnalogs)}};
    for (const auto& t : table)
        if (std::strcmp(t.name, entry) == 0) return t.fn;
    return nullptr;
}

const SEpicLibraryLoader kFake = {&loadFake, &resolveFake};
// Loading fails here, so a start returns before it resolves anything.
const SEpicLibraryLoader kAbsent = {&loadNothing, &resolveFake};

struct Offered {
    std::uint8_t type;
    std::vector<std::uint8_t> data;
};
std::vector<Offered> offered;
void offer(std::uint8_t type, const std::uint8_t* data, int length) {
    // The bytes are copied because the pointer leads into poll's event buffer, which is cleared
    // after the call.
    offered.push_back({type, {data, data + length}});
}

// The card library's entry points as a test found them; each start resolves them anew, and
// a stop calls the close entry, so a test must not leave the fake card's behind.
struct SEpicEntries {
    ~SEpicEntries() {
        epicOpenDevice = open;
        epicCloseDevice = close;
        epicGetBaseAddr = base;
        epicReadEntry = read;
        epicWriteEntry = write;
        epicSendEventEntry = send;
        epicGetEvent = get;
        epicSendPHEntry = ph;
        epicSendQPEntry = qp;
        epicGetAnalogs = analogs;
    }
    // These initializers run when the fixture is constructed, before SetUp, and so save the
    // pointers as they were before the test's first start.
    EpicOpenDeviceFn open = epicOpenDevice;
    EpicCloseDeviceFn close = epicCloseDevice;
    EpicGetBaseAddrFn base = epicGetBaseAddr;
    EpicReadFn read = epicReadEntry;
    EpicWriteFn write = epicWriteEntry;
    EpicSendEventFn send = epicSendEventEntry;
    EpicGetEventFn get = epicGetEvent;
    EpicSendPHFn ph = epicSendPHEntry;
    EpicSendQPFn qp = epicSendQPEntry;
    EpicGetAnalogsFn analogs = epicGetAnalogs;
};

class EpicTest : public ::testing::Test {
protected:
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        // start-up hands the program's manager its DirectInput interface first
        Joystick::joystickManager->addInterface(&directInput);
        // The record is global, so events, calls and counts of the previous test would otherwise
        // carry over.
        card = FakeCard{};
        offered.clear();
        setEpicLibraryLoader(&kFake);
        previousPlugins_ = setInputPlugins(&plugins_);
    }
    void TearDown() override {
        if (CEPICInterface* epic = currentEpicInterface) {
            // The interface leaves the manager before it is deleted, so the manager is not left
            // with a pointer to a dead object.
            Joystick::joystickManager->removeInterface(epic);
            delete epic;  // clears currentEpicInterface
        }
        setEpicLibraryLoader(nullptr);
        setInputPlugins(previousPlugins_);
        Joystick::joystickManager->removeInterface(&directInput);
    }

    Joystick::CJoyInterface directInput{"DirectInput"};
    struct OfferedPlugins : CInputPlugins {
        void epicEvent(std::uint8_t type, const std::uint8_t* data, int length) override { offer(type, data, length); }
    } plugins_;
    CInputPlugins* previousPlugins_ = nullptr;

    SEPICDevice* device() const {
        // The interface adds a single device, so the head of its list is the card; null when the
        // start failed.
        return currentEpicInterface ? static_cast<SEPICDevice*>(currentEpicInterface->devices) : nullptr;
    }
    // Lays the bytes out as poll reads them: type at 1, number at 2, value at 3 and 4. The closing
    // 9 marks the last byte, so a test can see that all six data bytes reach the plug-ins.
    void queue(std::uint8_t type, std::uint8_t number, std::uint8_t high = 0, std::uint8_t low = 0) {
        card.events.push_back({0, type, number, high, low, 0, 0, 9});
    }

    // Members are destroyed after TearDown, so the interface deleted there still closes the fake
    // card, and the saved pointers come back afterwards.
    SEpicEntries entries_;
};

TEST_F(EpicTest, TheCardIsOneDeviceOfSixteenAxesAndTenTwentyFourButtons) {
    createEpicInterface();
    ASSERT_EQ(epicIsOpen(), 1) << "joining the manager after DirectInput starts it";
    SEPICDevice* d = device();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->getName(), "EPIC");
    EXPECT_EQ(d->axisCount, 16);
    EXPECT_EQ(d->buttonCount, 1024);
    EXPECT_STREQ(d->axes->getName(), "axis  0");
    EXPECT_STREQ(d->buttonNumbered(255)->getName(), "button  255");
    // Elements 255 and 256 lie on either side of the border where the 16-bit range begins.
    EXPECT_EQ(d->buttonNumbered(255)->max, 1);
    EXPECT_EQ(d->buttonNumbered(256)->max, 65535);
    EXPECT_EQ(d->buttonNumbered(256)->center, 0);
}

TEST_F(EpicTest, EventsSetTheirElements) {
    createEpicInterface();
    SEPICDevice* d = device();
    ASSERT_NE(d, nullptr);
    queue(0x90, 5);
    ASSERT_TRUE(d->poll());
    EXPECT_EQ(d->buttonNumbered(5)->value(), 1);
    // Type 0x80 is none of those that poll gives a value, so the button falls back to 0.
    queue(0x80, 5);
    d->poll();
    EXPECT_EQ(d->buttonNumbered(5)->value(), 0);

    struct Case {
        std::uint8_t type, number;
        std::int32_t element, value;
    } cases[] = {
        {0xA0, 3, 3, 4660}, {0xA1, 3, 259, 4660}, {0xA2, 3, 515, 4660}, {0xA3, 255, 1023, 4660}, {0x77, 9, 9, 0}};
    for (const Case& c : cases) {
        // Starting from 1 makes the expected 0 of type 0x77 a real change and not just the initial
        // value.
        d->buttonNumbered(c.element)->update(1);
        queue(c.type, c.number, 0x12, 0x34);
        d->poll();
        EXPECT_EQ(d->buttonNumbered(c.element)->value(), c.value) << std::hex << int(c.type);
    }
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.back().type, 0x77);
    // The data begins with the number byte; the type is passed separately.
    EXPECT_EQ(offered.back().data, (std::vector<std::uint8_t>{9, 0x12, 0x34, 0, 0, 9}));
}

TEST_F(EpicTest, AnalogueChannelsFeedTheAxes) {
    createEpicInterface();
    card.analogs[3] = 255;
    card.analogs[15] = 7;
    device()->poll();
    Joystick::SElement* a = device()->axes;
    // Open adds the axes in rising channel order, so three steps from the head lead to channel 3.
    for (int i = 0; i < 3; ++i) a = a->next;
    EXPECT_EQ(a->value(), 255) << "uncalibrated: near the bottom of the range";
    while (a->next) a = a->next;
    EXPECT_EQ(a->value(), 7);
}

TEST_F(EpicTest, PluginFunctionsPassThroughToTheLibrary) {
    createEpicInterface();
    EXPECT_EQ(epicRead(1, 2, 3), 77);
    EXPECT_EQ(card.calls.back(), "read 1 2 3");
    // Type 0x90 is 144 in decimal, and 42 in the last byte shows up in the recorded call.
    const std::uint8_t event[8] = {0, 0x90, 1, 0, 0, 0, 0, 42};
    EXPECT_EQ(epicSendEvent(event), 5);
    EXPECT_EQ(card.calls.back(), "event 144 42");
    EXPECT_EQ(epicSendQP(21), 42);
    EXPECT_EQ(epicWrite(1, 2, 3), 0) << "the library has no _WriteEpic";
    EXPECT_EQ(epicSendPH(1, 2, 3, 4, 5), 0);
}

TEST_F(EpicTest, WithoutTheLibraryEveryPluginFunctionAnswersZero) {
    setEpicLibraryLoader(&kAbsent);
    createEpicInterface();
    // The interface is created and stays current although its start failed; it just has no device
    // and is not open.
    ASSERT_NE(currentEpicInterface, nullptr);
    EXPECT_EQ(currentEpicInterface->devices, nullptr);
    const std::uint8_t event[8] = {};
    EXPECT_EQ(epicIsOpen(), 0);
    EXPECT_EQ(epicRead(1, 2, 3), 0);
    EXPECT_EQ(epicWrite(1, 2, 3), 0);
    EXPECT_EQ(epicSendEvent(event), 0);
    EXPECT_EQ(epicSendPH(1, 2, 3, 4, 5), 0);
    EXPECT_EQ(epicSendQP(1), 0);
}

TEST_F(EpicTest, TheProgramFolderHasNoCardLibraryHere) {
    setEpicLibraryLoader(nullptr);
    CEPICInterface epic;
    EXPECT_FALSE(epic.start());
    EXPECT_EQ(epic.devices, nullptr);
}

TEST_F(EpicTest, ACardThatDoesNotOpenOrSitsElsewhereGivesNoDevice) {
    struct Case {
        const char* what;
        void (*spoil)();
        // Closes expected by the time start returns: none when the card did not open, one when it
        // opened at the wrong address.
        int closes;
    } cases[] = {
        {"open fails", [] { card.openAnswer = -1; }, 0},
        {"no _OpenDevice", [] { card.missing = {"_OpenDevice"}; }, 0},
        {"another base address", [] { card.baseAddress = 0x300; }, 1},
    };
    for (const Case& c : cases) {
        card = FakeCard{};
        c.spoil();
        epicCloseDevice = nullptr;  // so the stop that begins start calls nothing
        CEPICInterface epic;
        EXPECT_FALSE(epic.start()) << c.what;
        EXPECT_EQ(epic.devices, nullptr) << c.what;
        EXPECT_EQ(epic.open, 0) << c.what;
        // Counted while the interface still exists, since its destructor stops it once more and
        // may add another close.
        EXPECT_EQ(card.closes, c.closes) << c.what;
    }
}

}  // namespace
