/*
 * Drives the keyboard control from end to end: key messages go through windowProc, which updates
 * the key-down table and calls the hook, and poll then hands the queued presses to a catch-all
 * binding that records them in heard. A recording plug-in notes what it is offered and can keep
 * one chosen key. Tests that need a modifier held without a queued record write keyDown directly
 * instead of sending a message.
 */
#include "core/input/keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/input/dllkeys.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "wincore/winmain.h"
#include "core/input/inputplugins.h"

namespace {

namespace msg = platform::msg;

// An arbitrary non-null value that matches mainWindow in SetUp; no real window is created.
platform::WindowHandle const kWindow = reinterpret_cast<platform::WindowHandle>(0x1000);

struct SHeard {
    std::uint32_t code;
    int ch;
};
std::vector<SHeard> heard;

int hear(CEventHandler*, SCallbackItem*, std::intptr_t) {
    const CControlEvent* event = controlEventManager->currentEvent();
    // The character goes through unsigned char so that values above 127 are not recorded as
    // negative numbers.
    heard.push_back({event->code, static_cast<unsigned char>(event->ch)});
    return 1;
}

std::vector<std::uint32_t> offeredKeys;
std::uint32_t interceptCode = 0;
struct RecordingPlugins : CInputPlugins {
    void keyPressed(std::uint32_t code, std::uint32_t modifiers) override {
        // Packs the two arguments back into the queue's layout, so 4 and 0x19 are recorded as
        // 0x40019.
        offeredKeys.push_back(modifiers << 16 | code);
    }
    // Compares the key without its modifiers, so an intercept on 0x19 also keeps Shift with that
    // key.
    int keyIntercept(std::uint32_t code, std::uint32_t) override { return code == interceptCode ? 1 : 0; }
} recordingPlugins;

// The keyboard hook, the window's globals and the input singletons are the test's own and
// put back afterwards.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyManager->buildDefaultSets();
        mainWindow = kWindow;
        keyCodeMask = 0x7F;
        keyboardEnabled = 1;
        std::memset(keyDown, 0, sizeof keyDown);
        std::memset(keyReleased, 0, sizeof keyReleased);
        events.createControls();  // installs the keyboard hook
        // The queue is a global and outlives each test, as do the recording variables cleared
        // below.
        keyQueue.count = 0;
        heard.clear();
        offeredKeys.clear();
        interceptCode = 0;
        setInputPlugins(&recordingPlugins);
        target.setTarget(&handler);
        // Bound to any key, so a press that nothing else claims ends up in heard.
        target.bindNewKey(makeTag("KEYS"), hear, keyclass::anyKey);
        target.setActive(&target);
    }
    static void send(std::uint32_t message, platform::WParam first, platform::LParam second) {
        windowProc(kWindow, message, first, second);
    }
    static void press(std::uint32_t scan, bool extended = false) {
        send(msg::keyDown, 0, platform::keyLParam(scan, extended, false));
    }
    static void release(std::uint32_t scan) { send(msg::keyUp, 0, platform::keyLParam(scan, false, true)); }
    static void type(std::uint32_t scan, char ch) {
        send(msg::character, static_cast<unsigned char>(ch), platform::keyLParam(scan, false, false));
    }
    // The list counts from 1. The cast relies on createControls having put the keyboard first.
    CKeyboardControl& keyboard() { return *static_cast<CKeyboardControl*>(events.controls().at(1)); }

    // The three scoped members are declared ahead of events so that they are constructed before it
    // and destroyed after it; the saved globals are put back once the objects using them are gone.
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    ScopedWindowState window_;
    CControlEventManager events;
    CEventHandler handler;
    CControlManager target{1};
};

TEST_F(KeyboardTest, ShiftAReachesTheHandlerWithItsCharacter) {
    press(0x2A);
    keyboard().poll();
    // The Shift press reached the catch-all too; dropping it leaves only the A to count.
    heard.clear();

    press(0x1E);
    type(0x1E, 'A');
    ASSERT_EQ(keyQueue.count, 1);
    EXPECT_EQ(keyQueue.records[0].down, 1);
    EXPECT_EQ(keyQueue.records[0].ch, 'A');
    // Scan code 0x1E with the Shift bit 0x40000, which comes from the earlier press still marked
    // down in keyDown.
    EXPECT_EQ(keyQueue.records[0].code, 0x4001Eu);
    EXPECT_EQ(keyDown[0x1E], 1);  // the window procedure still sees the key

    keyboard().poll();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 0x4001Eu);
    EXPECT_EQ(heard[0].ch, 'A');
    EXPECT_EQ(keyQueue.count, 0);
}

TEST_F(KeyboardTest, TheDigitClassTakesTheSevenKey) {
    CControlManager digits(5);
    digits.setTarget(&handler);
    digits.bindNewKey(makeTag("1234"), hear, keyclass::digit);
    digits.setActive(&digits);
    press(0x08);
    type(0x08, '7');
    press(0x1E);
    type(0x1E, 'a');
    keyboard().poll();
    // The seven stops at the digit binding; the A goes on to the catch-all.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, 0x08u);
    EXPECT_EQ(heard[0].ch, '7');
    EXPECT_EQ(heard[1].code, 0x1Eu);
}

TEST_F(KeyboardTest, APressAndItsReleaseInOneFrameDispatchOnce) {
    press(0x19);
    release(0x19);
    // The release takes a record of its own, although poll passes over it.
    ASSERT_EQ(keyQueue.count, 2);
    EXPECT_EQ(keyQueue.records[1].down, 0);
    keyboard().poll();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 0x19u);
}

TEST_F(KeyboardTest, ACharacterWithoutItsPressQueuesAPressOfItsOwn) {
    press(0x1E);
    // Written straight into the table so that Control changes the code without adding a record,
    // which would upset the count below.
    keyDown[29] = 1;  // Control went down in between
    type(0x1E, 'a');
    ASSERT_EQ(keyQueue.count, 2);
    EXPECT_EQ(keyQueue.records[0].ch, 0);
    EXPECT_EQ(keyQueue.records[1].code, 0x1001Eu);
    EXPECT_EQ(keyQueue.records[1].down, 1);
    EXPECT_EQ(keyQueue.records[1].ch, 0);
}

TEST_F(KeyboardTest, ModifiersAndTheCodeMaskShapeTheCode) {
    struct Case {
        int mask;
        std::uint32_t scan;
        bool extended;
        int modifierKey;  // held before the press, 0 for none
        std::uint32_t code;
    };
    // Each row can be traced through the hook: the extended Up key arrives as 0x148, and 0x7F cuts
    // it to 0x48 while 0x1FF leaves it whole. The modifier bit is then added from the held key, as
    // 0x10000 for Control with 0x11.
    const Case cases[] = {
        {0x7F, 0x48, true, 0, 0x48},        // Up folds onto keypad 8
        {0x1FF, 0x48, true, 0, 0x148},      // unless extended keys are told apart
        {0x7F, 0x11, false, 29, 0x10011},   // Control
        {0x7F, 0x3E, false, 56, 0x2003E},   // Alt
        {0x7F, 0x1E, false, 54, 0x4001E},   // right Shift
        {0x7F, 0x1E, false, 340, 0x8001E},  // the Application key is Meta
    };
    for (const Case& c : cases) {
        // The previous row left both its key and its modifier marked down, and that modifier would
        // leak into this row's code.
        std::memset(keyDown, 0, sizeof keyDown);
        keyQueue.count = 0;
        keyCodeMask = c.mask;
        if (c.modifierKey) keyDown[c.modifierKey] = 1;
        press(c.scan, c.extended);
        ASSERT_EQ(keyQueue.count, 1);
        EXPECT_EQ(keyQueue.records[0].code, c.code) << std::hex << c.code;
    }
    keyCodeMask = 0x7F;
}

TEST_F(KeyboardTest, SystemKeysQueueLikeOtherKeys) {
    keyDown[56] = 1;
    send(msg::sysKeyDown, 0, platform::keyLParam(0x3E, false, false, true));
    send(msg::sysKeyUp, 0, platform::keyLParam(0x3E, false, true, true));
    ASSERT_EQ(keyQueue.count, 2);
    EXPECT_EQ(keyQueue.records[0].code, 0x2003Eu);
    EXPECT_EQ(keyQueue.records[1].down, 0);
}

TEST_F(KeyboardTest, AFullQueueDropsFurtherMessages) {
    // Sixty presses run over the ten codes 0x10 to 0x19. The first 49 fill the queue and the other
    // 11 are dropped.
    for (int i = 0; i < 60; ++i) press(static_cast<std::uint32_t>(0x10 + i % 10));
    EXPECT_EQ(keyQueue.count, SKeyQueue::kCapacity);
    // The search runs from the newest record down, so the character lands in record 40, the last
    // press of 0x10 that fitted.
    type(0x10, 'q');  // finds its press
    type(0x2C, 'z');  // would need a record of its own
    EXPECT_EQ(keyQueue.count, SKeyQueue::kCapacity);
    keyboard().poll();
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(SKeyQueue::kCapacity));
    EXPECT_EQ(keyQueue.count, 0);
}

TEST_F(KeyboardTest, NothingIsQueuedWhileTheKeyboardIsDisabled) {
    events.setEnabled(0);
    press(0x19);
    type(0x19, 'p');
    EXPECT_EQ(keyQueue.count, 0);
    // Only the queue is switched off; the window procedure goes on recording held keys.
    EXPECT_EQ(keyDown[0x19], 1);
    events.setEnabled(1);
    // With the keyboard enabled again, a message that is no key message must still leave the queue
    // alone.
    send(msg::mouseMove, 0, 0);
    EXPECT_EQ(keyQueue.count, 0);
}

TEST_F(KeyboardTest, PlugInsSeeEveryPressAndMayKeepIt) {
    interceptCode = 0x19;
    keyDown[42] = 1;
    press(0x19);
    press(0x1E);
    release(0x1E);
    keyboard().poll();
    // Both presses are offered, the kept one included, while the release of 0x1E is not.
    EXPECT_EQ(offeredKeys, (std::vector<std::uint32_t>{0x40019, 0x4001E}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 0x4001Eu);
}

TEST_F(KeyboardTest, HeldCommandsAndRelease) {
    CKeyboardControl& kb = keyboard();
    EXPECT_STREQ(kb.getId().text, "keyb");
    EXPECT_TRUE(kb.isAvailable());
    ASSERT_NE(events.controls().count(), 0u);

    press(0x19);
    // The command is bound to plain 0x19 in the built-in sets, so the press alone makes it read as
    // down.
    EXPECT_EQ(kb.isCommandDown(makeTag("paus")), 1);
    EXPECT_EQ(events.isCommandDown(makeTag("paus")), 1);
    EXPECT_EQ(kb.isKeyDown(nullptr), 0);
    keyDown[42] = 1;
    EXPECT_EQ(kb.isCommandDown(makeTag("paus")), 0);  // Shift+P is another combination
    keyDown[42] = 0;

    target.releaseKey(makeTag("paus"));
    EXPECT_EQ(keyDown[0x19], 0);
    EXPECT_EQ(kb.isCommandDown(makeTag("paus")), 0);
    // An ID that no set has must be ignored.
    kb.releaseCommand(makeTag("none"));
}

TEST_F(KeyboardTest, PollWithoutTheControlEventManagerKeepsTheQueue) {
    CKeyboardControl orphan;
    press(0x19);
    // Put back before the expectation below, because the fixture's objects still need the pointer
    // when they are destroyed.
    controlEventManager = nullptr;
    orphan.poll();
    controlEventManager = &events;
    // poll returned before reaching the line that empties the queue, so the press waits for a
    // later poll.
    EXPECT_EQ(keyQueue.count, 1);
}

}  // namespace
