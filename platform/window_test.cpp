/*
 * Tests the platform layer's input, message and frame functions with SDL's dummy video driver, so
 * no display is needed. The first tests call the pure conversions directly: scan codes, Num Lock,
 * and text to the single-byte code page. The window tests share a fixture that opens a fresh
 * window, pushes made-up SDL events or posts messages, and then reads the result through
 * peekMessage. Where delivery matters, messages are dispatched to a recording procedure that fills
 * a shared vector, cleared in SetUp. A start-up activation is already queued when a test begins,
 * so most window tests drain the queue first. The termination test runs in a child process with a
 * window procedure and globals of its own.
 */
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "platform/testing/key_state.h"

namespace {

using platform::msg::activateApp;
using platform::msg::character;
using platform::msg::close;
using platform::msg::destroy;
using platform::msg::keyDown;
using platform::msg::keyUp;
using platform::msg::sysKeyDown;
using platform::msg::sysKeyUp;

// ---- the scan-code table ----

TEST(ScanCodes, FollowThePcSetOneLayout) {
    struct Case {
        SDL_Scancode sdl;
        std::uint32_t scan;
        bool extended;
    };
    // The extended flag tells apart keys that share a code: keypad 8 is 0x48 without it and the Up
    // arrow 0x48 with it. Pause and Num Lock share 0x45 in the same way, with the flag on Num
    // Lock.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, false},
        {SDL_SCANCODE_1, 0x02, false},
        {SDL_SCANCODE_0, 0x0B, false},
        {SDL_SCANCODE_BACKSPACE, 0x0E, false},
        {SDL_SCANCODE_TAB, 0x0F, false},
        {SDL_SCANCODE_Q, 0x10, false},
        {SDL_SCANCODE_P, 0x19, false},
        {SDL_SCANCODE_RETURN, 0x1C, false},
        {SDL_SCANCODE_LCTRL, 0x1D, false},
        {SDL_SCANCODE_A, 0x1E, false},
        {SDL_SCANCODE_L, 0x26, false},
        {SDL_SCANCODE_GRAVE, 0x29, false},
        {SDL_SCANCODE_LSHIFT, 0x2A, false},
        {SDL_SCANCODE_BACKSLASH, 0x2B, false},
        {SDL_SCANCODE_Z, 0x2C, false},
        {SDL_SCANCODE_M, 0x32, false},
        {SDL_SCANCODE_SLASH, 0x35, false},
        {SDL_SCANCODE_RSHIFT, 0x36, false},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
        {SDL_SCANCODE_LALT, 0x38, false},
        {SDL_SCANCODE_SPACE, 0x39, false},
        {SDL_SCANCODE_CAPSLOCK, 0x3A, false},
        {SDL_SCANCODE_F1, 0x3B, false},
        {SDL_SCANCODE_F4, 0x3E, false},
        {SDL_SCANCODE_F10, 0x44, false},
        {SDL_SCANCODE_F11, 0x57, false},
        {SDL_SCANCODE_F12, 0x58, false},
        {SDL_SCANCODE_KP_7, 0x47, false},
        {SDL_SCANCODE_KP_8, 0x48, false},
        {SDL_SCANCODE_KP_9, 0x49, false},
        {SDL_SCANCODE_KP_MINUS, 0x4A, false},
        {SDL_SCANCODE_KP_4, 0x4B, false},
        {SDL_SCANCODE_KP_5, 0x4C, false},
        {SDL_SCANCODE_KP_6, 0x4D, false},
        {SDL_SCANCODE_KP_PLUS, 0x4E, false},
        {SDL_SCANCODE_KP_1, 0x4F, false},
        {SDL_SCANCODE_KP_2, 0x50, false},
        {SDL_SCANCODE_KP_3, 0x51, false},
        {SDL_SCANCODE_KP_0, 0x52, false},
        {SDL_SCANCODE_KP_PERIOD, 0x53, false},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
        {SDL_SCANCODE_SCROLLLOCK, 0x46, false},
        {SDL_SCANCODE_PAUSE, 0x45, false},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true},
        {SDL_SCANCODE_UP, 0x48, true},
        {SDL_SCANCODE_LEFT, 0x4B, true},
        {SDL_SCANCODE_RIGHT, 0x4D, true},
        {SDL_SCANCODE_DOWN, 0x50, true},
        {SDL_SCANCODE_HOME, 0x47, true},
        {SDL_SCANCODE_END, 0x4F, true},
        {SDL_SCANCODE_PAGEUP, 0x49, true},
        {SDL_SCANCODE_PAGEDOWN, 0x51, true},
        {SDL_SCANCODE_INSERT, 0x52, true},
        {SDL_SCANCODE_DELETE, 0x53, true},
        {SDL_SCANCODE_RCTRL, 0x1D, true},
        {SDL_SCANCODE_RALT, 0x38, true},
        {SDL_SCANCODE_KP_ENTER, 0x1C, true},
        {SDL_SCANCODE_KP_DIVIDE, 0x35, true},
        {SDL_SCANCODE_PRINTSCREEN, 0x37, true},
        {SDL_SCANCODE_APPLICATION, 0x5D, true},
        {SDL_SCANCODE_LGUI, 0x5B, true},
        {SDL_SCANCODE_RGUI, 0x5C, true},
    };
    for (const Case& c : cases) {
        std::uint32_t scan = 0;
        // Both outputs start at a wrong value, the flag inverted and the code 0, which no row
        // expects, so a call that returns true without writing them fails.
        bool extended = !c.extended;
        ASSERT_TRUE(platform::scanCodeFromSdl(c.sdl, scan, extended)) << SDL_GetScancodeName(c.sdl);
        EXPECT_EQ(scan, c.scan) << SDL_GetScancodeName(c.sdl);
        EXPECT_EQ(extended, c.extended) << SDL_GetScancodeName(c.sdl);
    }
}

TEST(ScanCodes, NoTwoKeysShareACodeAndUnknownKeysAreRefused) {
    // Keyed by code and flag together, because the same code with the other flag is a different
    // key.
    std::set<std::pair<std::uint32_t, bool>> seen;
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        std::uint32_t scan;
        bool extended;
        // A refused scancode is no failure here; the loop only checks that the accepted ones
        // differ.
        if (!platform::scanCodeFromSdl(sdl, scan, extended)) continue;
        if (sdl == SDL_SCANCODE_NONUSHASH) continue;  // the ISO key in the place of backslash
        EXPECT_TRUE(seen.insert({scan, extended}).second)
            << SDL_GetScancodeName(static_cast<SDL_Scancode>(sdl)) << " repeats " << scan;
    }
    // Without a lower bound, a table that refused every key would pass the loop with an empty set.
    EXPECT_GE(seen.size(), 104u);
    std::uint32_t scan;
    bool extended;
    // The outputs are left uninitialised because only the result is looked at; the -1 below checks
    // that a negative index is refused too.
    EXPECT_FALSE(platform::scanCodeFromSdl(SDL_SCANCODE_UNKNOWN, scan, extended));
    EXPECT_FALSE(platform::scanCodeFromSdl(SDL_SCANCODE_VOLUMEUP, scan, extended));
    EXPECT_FALSE(platform::scanCodeFromSdl(-1, scan, extended));
}

// ---- text ----

TEST(KeyState, NumLockFollowsTheKeyboardsState) {
    // On, off, on checks a change in both directions, whatever state the keyboard started in.
    for (bool on : {true, false, true}) {
        platform::testing::ScopedNumLock numLock(on);
        EXPECT_EQ(platform::numLockOn(), on);
    }
    {
        platform::testing::ScopedNumLock numLock(true);
        // SDL_SetModState replaces the whole modifier state, so KMOD_NUM has to be given again
        // beside Shift. The answer must come from testing that one bit, not from comparing the
        // whole state.
        SDL_SetModState(static_cast<SDL_Keymod>(KMOD_NUM | KMOD_LSHIFT));
        EXPECT_TRUE(platform::numLockOn()) << "other modifiers held change nothing";
    }
}

TEST(Windows1252, MapsCodePointsOfTheCodePage) {
    // A result of 0 means the code page has no such character. U+0080 gives 0 because byte 0x80 is
    // the euro sign, reached from U+20AC, and U+009F gives 0 because byte 0x9F is U+0178. U+0081
    // and U+009D map to themselves, as the page gives those bytes no character.
    const std::pair<std::uint32_t, unsigned> cases[] = {
        {'A', 'A'},     {0x7F, 0x7F},   {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF},   {0x20AC, 0x80}, {0x201A, 0x82},
        {0x0192, 0x83}, {0x2026, 0x85}, {0x0160, 0x8A}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x201D, 0x94},
        {0x2014, 0x97}, {0x2122, 0x99}, {0x0153, 0x9C}, {0x0178, 0x9F}, {0x81, 0x81},   {0x9D, 0x9D},   {0x80, 0},
        {0x9F, 0},      {0x100, 0},     {0x3042, 0},    {0x1F600, 0},
    };
    for (const auto& [codePoint, byte] : cases)
        EXPECT_EQ(platform::toWindows1252(codePoint), byte) << std::hex << codePoint;
}

TEST(Windows1252, ConvertsUtf8Text) {
    // Two kinds of trouble differ: a well-formed character outside the page becomes one '?',
    // however many bytes it took, while malformed bytes vanish without a mark. Some literals are
    // split before a 'b' because a hex escape takes every hex digit that follows, so "\x80b" would
    // be read as a single, too large escape.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},          // été
        {"\xE2\x82\xAC 5", "\x80 5"},                // euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
        {"\xF0\x9F\x98\x80", "?"},                   // outside the code page
        {"\xE3\x81\x82", "?"},
        {"a\x80"
         "b",
         "ab"},          // stray continuation byte
        {"a\xC3", "a"},  // cut short at the end
        {"\xC3"
         "b",
         "b"},                     // cut short before a plain byte
        {"\xC0\xAF", ""},          // overlong form of '/'
        {"\xED\xA0\x80", ""},      // a surrogate
        {"\xF4\x90\x80\x80", ""},  // beyond U+10FFFF
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(platform::utf8ToWindows1252(utf8), expected) << utf8;
    // A null pointer counts as empty text.
    EXPECT_EQ(platform::utf8ToWindows1252(nullptr), "");
}

// ---- the window, over SDL's dummy driver ----

std::vector<platform::Message> received;

// Records a message before handing it on. The default handling of close sends destroy back into
// this procedure, so recording afterwards would put destroy ahead of the close that caused it.
platform::LResult recordingProc(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                                platform::LParam second) {
    received.push_back({window, message, first, second});
    return platform::defaultWindowProc(window, message, first, second);
}

// Gives each test its own video start-up and window, so queued events and window state do not pass
// from one test to the next.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when it picks its video driver, so it must be set before
        // initVideo; the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // A fatal failure in SetUp skips the test body but not TearDown, which then runs with
        // whatever handle was set so far, possibly null.
        ASSERT_TRUE(platform::initVideo());
        window = platform::createWindow("Zylvane", recordingProc);
        ASSERT_NE(window, nullptr);
        // The vector outlives the fixture, so entries from an earlier test must go before this one
        // counts its own.
        received.clear();
    }
    void TearDown() override {
        // The window goes before the video system it belongs to. A test that closed its window has
        // already destroyed it, so this call can be the second one for the same handle.
        platform::destroyWindow(window);
        platform::shutdownVideo();
    }

    // Takes messages until none is left, which also turns waiting SDL events into messages.
    // Nothing is dispatched, so the window procedure does not run and received stays as it was.
    std::vector<platform::Message> drain() {
        std::vector<platform::Message> out;
        platform::Message m;
        while (platform::peekMessage(m)) out.push_back(m);
        return out;
    }
    // Messages for the window, skipping the start-up activation.
    std::vector<platform::Message> input() {
        std::vector<platform::Message> out;
        // Every activation with first 1 is dropped, not just the earliest, while a deactivation
        // (first 0) is kept. Tests of focus gain therefore need drain instead.
        for (const platform::Message& m : drain())
            if (m.message != activateApp || m.first != 1) out.push_back(m);
        return out;
    }

    // Puts a key event into SDL's queue, with the modifiers travelling in the event itself. The
    // window id stays 0, and the tests still expect the message to be addressed to the fixture's
    // window.
    static void pushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local may go out of scope at once.
        SDL_PushEvent(&e);
    }
    static void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; longer text is cut to fit and still
        // terminated.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }

    // Null until SetUp has created the window, and the handle tests compare message targets with.
    platform::WindowHandle window = nullptr;
};

// No drain here: the activation that other tests throw away is the very message looked for.
TEST_F(WindowTest, StartsHeadlessWithAnActivationWaiting) {
    EXPECT_TRUE(platform::isHeadless());
    platform::Message m;
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.window, window);
    EXPECT_EQ(m.message, activateApp);
    EXPECT_EQ(m.first, 1u);
}

TEST_F(WindowTest, AHeadlessDisplayShowsAnySizeAtTheDepthsItConverts) {
    // With no list of modes to match, only the depth and a positive size decide. 15 bits is
    // refused although 16 is accepted.
    EXPECT_TRUE(platform::listDisplayModes().empty());
    for (int bits : {8, 16, 24, 32}) EXPECT_TRUE(platform::displayCanShow(320, 200, bits)) << bits;
    EXPECT_TRUE(platform::displayCanShow(1920, 1440, 32));
    for (int bits : {0, 4, 15, 64}) EXPECT_FALSE(platform::displayCanShow(640, 480, bits)) << bits;
    EXPECT_FALSE(platform::displayCanShow(0, 480, 32));
    EXPECT_FALSE(platform::displayCanShow(640, -1, 32));
}

TEST_F(WindowTest, PostedMessagesReachTheProcedureInOrder) {
    // The activation must be taken out unseen; left in the queue, the loop below would dispatch it
    // and received would hold three entries instead of two.
    drain();
    platform::postMessage(window, platform::msg::sysCommand, platform::syscmd::screenSave, 0);
    platform::postMessage(window, platform::msg::mouseMove, 0, platform::mouseLParam(3, 4));
    platform::Message m;
    while (platform::peekMessage(m)) platform::dispatchMessage(m);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, platform::msg::sysCommand);
    EXPECT_EQ(received[0].first, platform::syscmd::screenSave);
    EXPECT_EQ(received[1].message, platform::msg::mouseMove);
    EXPECT_EQ(received[1].second, platform::mouseLParam(3, 4));
    EXPECT_EQ(received[1].window, window);
}

// The wait ends with a message or an SDL event waiting, leaves it for peekMessage, and with
// nothing waiting it times out (false).
TEST_F(WindowTest, AWaitForMessagesEndsWhenOneWaitsAndLeavesItQueued) {
    drain();
    // A timeout of 0 asks without waiting, and 5 runs out with the queue still empty; both must
    // report false.
    EXPECT_FALSE(platform::waitMessage(0));
    EXPECT_FALSE(platform::waitMessage(5));
    platform::postMessage(window, platform::msg::mouseMove, 0, platform::mouseLParam(1, 2));
    // 30000 is only an upper limit, since the call should return at once with a message queued.
    // The one message input then finds shows that the wait did not consume it.
    EXPECT_TRUE(platform::waitMessage(30000));
    ASSERT_EQ(input().size(), 1u);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 5;
    // This event sits in SDL's own queue and has not become a message yet, so the wait must watch
    // both queues.
    SDL_PushEvent(&e);
    EXPECT_TRUE(platform::waitMessage(30000));
    const std::vector<platform::Message> got = input();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, platform::msg::mouseMove);
    // The event's y was left at zero, hence (5, 0).
    EXPECT_EQ(got[0].second, platform::mouseLParam(5, 0));
}

TEST_F(WindowTest, CloseDestroysTheWindowAtOnceAndDropsItsMessages) {
    drain();
    // The move is queued behind the close on purpose: once the close is dispatched its window is
    // gone, and the move must never come out.
    platform::postMessage(window, close, 0, 0);
    platform::postMessage(window, platform::msg::mouseMove, 0, 0);
    platform::Message m;
    ASSERT_TRUE(platform::peekMessage(m));
    platform::dispatchMessage(m);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, close);
    EXPECT_EQ(received[1].message, destroy);  // sent from inside the close handling
    EXPECT_FALSE(platform::peekMessage(m)) << "a message for the destroyed window was delivered";
    // Dispatching by hand to the destroyed window gives 0 and does not reach the procedure, so the
    // count below stays at two.
    EXPECT_EQ(platform::dispatchMessage({window, close, 0, 0}), 0);
    EXPECT_EQ(received.size(), 2u);
    // Quit belongs to no window, so it still arrives after the window is destroyed, with a null
    // window and the exit code in first.
    platform::postQuitMessage(3);
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.message, platform::msg::quit);
    EXPECT_EQ(m.window, nullptr);
    EXPECT_EQ(m.first, 3u);
}

TEST_F(WindowTest, KeysBecomeKeyMessagesWithScanCodes) {
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        bool down, repeat;
        std::uint32_t message;
        platform::LParam second;
    };
    // The arguments of keyLParam are, in order, scan code, extended, going up, Alt held and
    // repeat. Alt makes a key a system key, and F10 is one without it. Ctrl together with Alt
    // gives a plain key again. Alt's own release is still a system key, though its Alt argument is
    // false because the modifier is already clear.
    const Case cases[] = {
        {"A down", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, false, keyDown, platform::keyLParam(0x1E, false, false)},
        {"A repeat", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true, true, keyDown,
         platform::keyLParam(0x1E, false, false, false, true)},
        {"A up", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, false, keyUp, platform::keyLParam(0x1E, false, true)},
        {"Up arrow", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, true, false, keyDown, platform::keyLParam(0x48, true, false)},
        {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, true, false, keyDown,
         platform::keyLParam(0x48, false, false)},
        {"Alt down", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, true, false, sysKeyDown,
         platform::keyLParam(0x38, false, false, true)},
        {"Alt+F4", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, true, false, sysKeyDown,
         platform::keyLParam(0x3E, false, false, true)},
        {"Alt+F4 up", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, false, false, sysKeyUp,
         platform::keyLParam(0x3E, false, true, true)},
        {"Alt up", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, false, false, sysKeyUp,
         platform::keyLParam(0x38, false, true)},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, true, false, sysKeyDown,
         platform::keyLParam(0x44, false, false)},
        {"Ctrl+Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, true, false, keyDown,
         platform::keyLParam(0x1E, false, false)},
        {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, true, false, keyDown,
         platform::keyLParam(0x1D, true, false)},
    };
    drain();
    for (const Case& c : cases) {
        pushKey(c.scancode, c.sym, c.mod, c.down, c.repeat);
        // No text event is pushed in this test, so even the letter A must give its key message and
        // no character.
        const std::vector<platform::Message> got = input();
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].window, window) << c.name;
        EXPECT_EQ(got[0].message, c.message) << c.name;
        EXPECT_EQ(got[0].second, c.second) << c.name;
    }
    // A key without a scan code produces no message at all, not one with code 0.
    pushKey(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, true);
    EXPECT_TRUE(input().empty()) << "a key outside the table was sent";
}

TEST_F(WindowTest, TypingQueuesCharactersBehindTheKeys) {
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        const char* text;  // what SDL's text input adds, or null
        std::vector<unsigned> characters;
    };
    // Rows with null text are keys for which the character has to come from the key event itself.
    // Control characters follow the layout's symbol, not the position: scancode Y with symbol z
    // gives 26, z being the 26th letter. Left Alt suppresses the character even when SDL supplies
    // text, while right Alt does not, so the euro sign still arrives.
    const Case cases[] = {
        {"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a", {'a'}},
        {"accented letter", SDL_SCANCODE_E, SDLK_e, KMOD_NONE, "\xC3\xA9", {0xE9}},
        {"euro", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, "\xE2\x82\xAC", {0x80}},
        {"outside the code page", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "\xE3\x81\x82", {'?'}},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, {13}},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, nullptr, {13}},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, {8}},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, nullptr, {9}},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, {27}},
        {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, nullptr, {1}},
        {"Ctrl+Z by layout", SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL, nullptr, {26}},
        {"Alt+A types nothing", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, "a", {}},
        {"Alt+Enter types nothing", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, nullptr, {}},
        {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, {}},
    };
    drain();
    for (const Case& c : cases) {
        pushKey(c.scancode, c.sym, c.mod, true);
        if (c.text) pushText(c.text);
        const std::vector<platform::Message> got = input();
        // One key message plus the expected characters. The exact count also catches a character
        // too many in the rows that type nothing, and it guards the indexing below.
        ASSERT_EQ(got.size(), 1 + c.characters.size()) << c.name;
        EXPECT_TRUE(got[0].message == keyDown || got[0].message == sysKeyDown) << c.name;
        for (std::size_t i = 0; i < c.characters.size(); ++i) {
            EXPECT_EQ(got[1 + i].message, character) << c.name;
            EXPECT_EQ(got[1 + i].first, c.characters[i]) << c.name;
            // The shift and mask keep nine bits, the eight of the scan code and the extended flag
            // above them. The repeat count below and the state flags above may differ between key
            // and character.
            EXPECT_EQ(got[1 + i].second >> 16 & 0x1FF, got[0].second >> 16 & 0x1FF)
                << c.name << ": the character carries its key's scan code";
        }
        // The key is released before the next row, and drain discards that release. It also leaves
        // no key down for the lone text after the loop, which must carry scan code 0.
        pushKey(c.scancode, c.sym, KMOD_NONE, false);
        drain();
    }
    // Text with no key down (an input method's) belongs to no key.
    pushText("b");
    const std::vector<platform::Message> alone = input();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].first, static_cast<unsigned>('b'));
    EXPECT_EQ(alone[0].second >> 16 & 0x1FF, 0);
}

// One frame in the window, so that its focus changes count.
void showAFrame(platform::WindowHandle window) {
    const std::uint32_t pixels[4] = {};
    // The pitch is in bytes: two pixels of four bytes make 8. What the pixels hold does not
    // matter, only that a frame was shown.
    platform::presentFrame(window, pixels, 2, 2, 2 * 4);
}

void pushFocus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(WindowTest, MouseAndFocusEventsBecomeWindowsMessages) {
    // Without a shown frame the focus loss near the end would be ignored, and the activateApp with
    // 0 would be missing.
    showAFrame(window);
    drain();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    SDL_PushEvent(&e);
    // The event is a union, so it is cleared between kinds to keep motion fields from being read
    // as button fields.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 11;
    e.button.y = 21;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    // Only the button and the type change from here on, so the right and middle presses go out
    // with the state still at released. The expected messages therefore rest on the event type.
    e.button.button = SDL_BUTTON_RIGHT;
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    e.button.button = SDL_BUTTON_MIDDLE;
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    // One notch towards the user is a delta of -120, which is 0xFF88 in 16 bits and sits in the
    // upper half of first as 0xFF880000.
    e.wheel.y = -1;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);

    namespace msg = platform::msg;
    const std::vector<platform::Message> got = drain();
    // A press lists its own button among those held (left 1, right 2, middle 0x10), and a release
    // no longer does, so it expects 0.
    const std::pair<std::uint32_t, platform::WParam> expected[] = {
        {msg::mouseMove, 0},      {msg::leftButtonDown, 0x01},
        {msg::leftButtonUp, 0},   {msg::rightButtonDown, 0x02},
        {msg::rightButtonUp, 0},  {msg::middleButtonDown, 0x10},
        {msg::middleButtonUp, 0}, {msg::mouseWheel, 0xFF880000u},
        {activateApp, 0},         {activateApp, 1},
    };
    // Must be fatal: the loop and the fixed indexes below read got without checking its size.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].window, window) << i;
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        // The mask keeps the upper half and the three button bits, and ignores the other low bits,
        // such as those for Shift and Ctrl.
        EXPECT_EQ(got[i].first & 0xFFFF0013u, expected[i].second) << i;  // buttons and wheel delta
    }
    EXPECT_EQ(got[0].second, platform::mouseLParam(10, 20));
    EXPECT_EQ(got[1].second, platform::mouseLParam(11, 21));
    EXPECT_EQ(static_cast<std::int16_t>(got[7].first >> 16), -120);
}

// A window that loses the focus before its first frame (another program's window took the
// keyboard while this one started) stays active and shows its frames; once it has shown one,
// a loss deactivates it.
TEST_F(WindowTest, OnlyAFocusLossAfterTheFirstFrameDeactivates) {
    drain();
    pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(drain().empty());
    showAFrame(window);
    // Showing the frame must not bring out the loss that was ignored earlier.
    EXPECT_TRUE(drain().empty()) << "the early loss is not told later";
    // The gain is reported although no deactivation was ever sent, so an activation can reach a
    // window that already counts as active.
    pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    const std::vector<platform::Message> got = drain();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, activateApp);
    EXPECT_EQ(got[0].first, 1u);
    EXPECT_EQ(got[1].message, activateApp);
    EXPECT_EQ(got[1].first, 0u);
}

TEST_F(WindowTest, ACloseRequestGivesOneCloseMessage) {
    drain();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;  // SDL adds this when the last window asks to close
    // Both events are queued before anything is read, so the translation sees them together and
    // must answer with a single close.
    SDL_PushEvent(&e);
    const std::vector<platform::Message> got = drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, close);
    EXPECT_EQ(got[0].window, window);
}

TEST_F(WindowTest, PresentedFramesReadBack) {
    platform::setWindowSize(window, 4, 2);
    // a pitch wider than the row: the padding must not be shown
    const std::uint32_t pixels[] = {1, 2, 3, 4, 0xDEAD, 0xDEAD, 5, 6, 7, 0x00FF0000, 0xDEAD, 0xDEAD};
    // The pitch of 24 bytes is six words for a row of four, so the second row starts at word 6,
    // the pixel with value 5.
    platform::presentFrame(window, pixels, 4, 2, 6 * 4);
    std::vector<std::uint32_t> back;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::readPresentedFrame(window, back, width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    // The frame comes back tightly packed, eight words for 4 by 2, whatever pitch it was given
    // with.
    EXPECT_EQ(back, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 0x00FF0000}));
    EXPECT_TRUE(platform::setCursorPosition(window, 1, 1));
}

TEST_F(WindowTest, AFrameWrittenInPlaceReadsBackAndTakesItsSize) {
    // A larger frame full of nines goes first, so a leftover size or pixel would show in the
    // result. The vector is a temporary that dies with this statement.
    platform::presentFrame(window, std::vector<std::uint32_t>(6 * 5, 9).data(), 6, 5, 6 * 4);
    std::uint32_t* frame = platform::frameToWrite(window, 3, 2);
    ASSERT_NE(frame, nullptr);
    // Rows follow each other without padding: with a width of 3, index 4 is the middle pixel of
    // the second row.
    for (std::uint32_t i = 0; i < 6; ++i) frame[i] = 0x100 + i;
    platform::showWrittenFrame(window);
    std::vector<std::uint32_t> back;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::readPresentedFrame(window, back, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, (std::vector<std::uint32_t>{0x100, 0x101, 0x102, 0x103, 0x104, 0x105}));
    // A zero size or a null window gives a null pointer, so callers must check before writing.
    EXPECT_EQ(platform::frameToWrite(window, 0, 2), nullptr);
    EXPECT_EQ(platform::frameToWrite(nullptr, 3, 2), nullptr);
}

// Set only by terminationProc, which runs in the death test's child process, so the parent's
// copies keep their starting values.
bool sawClose = false;
int destroyCount = 0;

// Counts the steps of an orderly shutdown. Close goes on to the default handling, which destroys
// the window and so calls this procedure again with destroy; that call posts the quit the test's
// loop waits for.
platform::LResult terminationProc(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                                  platform::LParam second) {
    if (message == close) {
        // Ends the child at once with a code of its own, so a repeated close can be told from a
        // shutdown that never finished.
        if (sawClose) std::_Exit(3);  // a second close
        sawClose = true;
    }
    if (message == destroy) {
        ++destroyCount;
        platform::postQuitMessage(0);
    }
    return platform::defaultWindowProc(window, message, first, second);
}

TEST(WindowTermination, SigtermClosesTheWindowTheOrderlyWay) {
    // In this style the child runs the test binary afresh for this one test, so it does not
    // inherit SDL state from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child and reports through its exit code: 4 for no video, 3 for a
    // second close, 1 for an incomplete shutdown, 0 for success. If SIGTERM killed the process
    // instead, there would be no exit code and the test would fail.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (!platform::initVideo()) std::_Exit(4);
            platform::WindowHandle window = platform::createWindow("Zylvane", terminationProc);
            platform::installTerminationHandlers();
            raise(SIGTERM);
            bool quit = false;
            for (int pass = 0; pass < 10 && !quit; ++pass) {
                // The passes are limited to ten, so a signal that never becomes a close ends in
                // exit code 1 instead of a hang.
                platform::Message m;
                while (platform::peekMessage(m)) {
                    // The quit is noted but the inner loop goes on, so anything still queued
                    // behind it is dispatched too and a late second close would be caught.
                    if (m.message == platform::msg::quit) quit = true;
                    platform::dispatchMessage(m);
                }
            }
            (void)window;
            std::_Exit(quit && sawClose && destroyCount == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
