/*
 * Feeds made-up messages straight to the window procedure and checks the global key, mouse and
 * activation state, the typed-key ring and the hook table they change. Key releases take effect in
 * two steps: the procedure marks them and the next pumpMessages clears the held flag, so tests of
 * a released key pump before they look. Since that state is global, the window tests share a
 * fixture that resets it first. The plain tests at the end cover the command-line splitter,
 * exception naming and reporting, the user and computer name record and the mutex wrappers.
 */
#include "wincore/winmain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/testing/fatal_testing.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "wincore/testing/window_state.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace msg = platform::msg;

// The window procedure only acts on the application window; any non-null handle will do.
platform::WindowHandle const kWindow = reinterpret_cast<platform::WindowHandle>(0x1000);

// Puts the platform globals into a known state: application active and in front, no key held, ring
// empty, cursor keys folded by the 0x7F mask. mainWindow has to equal the handle that send passes,
// or the procedure would not act on the messages.
class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        mainWindow = kWindow;
        appActive = 1;
        appInactive = 0;
        appForeground = 1;
        suspendOnTaskSwitch = 1;
        keyCodeMask = 0x7F;
        std::memset(keyDown, 0, sizeof keyDown);
        std::memset(keyReleased, 0, sizeof keyReleased);
        mouseButtons = 0;
        clearKeyBuffer();
    }
    static platform::LResult send(std::uint32_t message, platform::WParam first, platform::LParam second) {
        return windowProc(kWindow, message, first, second);
    }
    // The first message parameter stays 0, so the key is identified purely by the scan code and
    // extended flag packed into the second.
    static void key(std::uint32_t scan, bool extended, bool release) {
        send(release ? msg::keyUp : msg::keyDown, 0, platform::keyLParam(scan, extended, release));
    }

    // As a member it is constructed before SetUp runs, so it meets the globals before the fixture
    // overwrites them, and it is destroyed after the test body, even when an ASSERT ends that
    // early.
    ScopedWindowState saved_;
};

TEST_F(WindowProcTest, KeyHeldForExactlyOneFrameWhenPressedAndReleasedBetweenPumps) {
    key(0x1E, false, false);
    key(0x1E, false, true);
    EXPECT_EQ(keyDown[0x1E], 1);  // seen as held during this frame
    pumpMessages();
    EXPECT_EQ(keyDown[0x1E], 0);
    EXPECT_EQ(keyReleased[0x1E], 0);
}

// The frame pace tells by the count whether a frame took messages.
TEST_F(WindowProcTest, ThePumpCountsTheMessagesItHandsOn) {
    // Drains whatever is already queued, so that the next pump has nothing to hand on and must
    // leave the count alone.
    pumpMessages();
    const std::uint32_t before = pumpedMessageCount();
    pumpMessages();
    EXPECT_EQ(pumpedMessageCount(), before);
    platform::postQuitMessage(0);  // for no window: handed on and ignored
    platform::postQuitMessage(0);
    pumpMessages();
    EXPECT_EQ(pumpedMessageCount(), before + 2);
}

TEST_F(WindowProcTest, KeyCodesFollowTheMask) {
    struct Case {
        int mask;
        std::uint32_t scan;
        bool extended;
        int code;
    };
    // An extended key starts as 256 + scan code: 0x48 gives 0x148, which mask 0x7F folds to 0x48
    // and 0x1FF leaves whole. The 340 follows neither path, as 0x5D is 93 and 256 + 93 is 349;
    // that key has a code of its own.
    const Case cases[] = {
        {0x7F, 0x48, true, 0x48},   // Up folds onto keypad 8
        {0x1FF, 0x48, true, 0x148}, // extended keys get codes of their own
        {0x7F, 0x5D, true, 340},    // the Application key
        {0x7F, 0x01, false, 0x01},
    };
    for (const Case& c : cases) {
        // Google Test runs SetUp once per test, so it is repeated here to keep a key held by one
        // case from satisfying the next. It also resets the mask, so the case's mask must be set
        // after it.
        SetUp();
        keyCodeMask = c.mask;
        key(c.scan, c.extended, false);
        EXPECT_EQ(keyDown[c.code], 1) << "scan " << c.scan << " mask " << c.mask;
    }
}

TEST_F(WindowProcTest, ReleasingOneShiftReleasesBoth) {
    key(0x2A, false, false);
    key(0x36, false, false);
    key(0x36, false, true);
    pumpMessages();
    EXPECT_EQ(keyDown[0x2A], 0);
    EXPECT_EQ(keyDown[0x36], 0);
}

TEST_F(WindowProcTest, SwallowsAltF4AndScreenSaver) {
    EXPECT_EQ(send(msg::sysKeyDown, 0, platform::keyLParam(62, false, false, true)), 0);
    EXPECT_EQ(keyDown[62], 1);
    EXPECT_EQ(send(msg::sysCommand, platform::syscmd::screenSave, 0), 0);
    // The low four bits of a system command belong to the system, so the procedure must recognise
    // the command with them set as well.
    EXPECT_EQ(send(msg::sysCommand, platform::syscmd::monitorPower | 0x2, 0), 0);
    EXPECT_EQ(send(msg::setCursor, 0, 0), 1);
}

// Twenty characters, 'a' to 't', go into a ring that keeps nineteen: the oldest, 'a', is lost and
// 'b' is read first. The count starts at 1 for that 'b'.
TEST_F(WindowProcTest, TypedKeyRingKeepsTheLastNineteen) {
    for (int c = 'a'; c < 'a' + 20; ++c) send(msg::character, static_cast<platform::WParam>(c), 0);
    ASSERT_TRUE(isKeyWaiting());  // waitKey would wait for good
    EXPECT_EQ(waitKey(), 'b');
    int count = 1;
    while (isKeyWaiting()) {
        waitKey();
        ++count;
    }
    EXPECT_EQ(count, 19);
}

// Kept at namespace scope because a KeyFeed is a plain function pointer, so the lambda cannot
// capture anything.
int keyFeedCalls = 0;

// The feed types only when the ring is empty, and what it types is read at once.
TEST_F(WindowProcTest, TheKeyFeedTypesOnlyWhenNoKeyIsWaiting) {
    keyFeedCalls = 0;
    struct Feed {
        KeyFeed previous = setKeyFeed([] {
            ++keyFeedCalls;
            pushKey('f');
        });
        ~Feed() { setKeyFeed(previous); }
    };
    // Held by pointer so the feed can be taken out midway, while a failed ASSERT still restores
    // the previous one.
    auto feed = std::make_unique<Feed>();
    send(msg::character, 'a', 0);
    ASSERT_TRUE(isKeyWaiting());
    EXPECT_EQ(keyFeedCalls, 0);
    EXPECT_EQ(waitKey(), 'a');
    // The ring is empty by now, so this wait is what calls the feed; without one it would not
    // return.
    EXPECT_EQ(waitKey(), 'f');
    EXPECT_EQ(keyFeedCalls, 1);
    // The feed has to go before the ring is checked for emptiness, since looking for a key would
    // make it type another 'f'.
    feed.reset();
    clearKeyBuffer();
    EXPECT_FALSE(isKeyWaiting());  // the default feed types nothing
}

// 0xE9 as a signed byte is -23, which in sixteen bits is 0xFFE9, so codes above 127 do not come
// back as the byte that was sent.
TEST_F(WindowProcTest, HighCharactersAreSignExtendedToSixteenBits) {
    send(msg::character, 0xE9, 0);
    send(msg::character, 0x100, 0);  // low byte 0: nothing
    ASSERT_TRUE(isKeyWaiting());
    EXPECT_EQ(waitKey(), 0xFFE9);
    EXPECT_FALSE(isKeyWaiting());
}

TEST_F(WindowProcTest, MouseButtonsAndPosition) {
    // 40000 is above 32767, so a signed reading of the half would give -25536.
    send(msg::rightButtonDown, 0, platform::mouseLParam(40000, 7));
    EXPECT_EQ(mouseButtons, 2);
    EXPECT_EQ(keyDown[kKeyMouseRight], 1);
    EXPECT_EQ(mouseX, 40000);  // both halves taken unsigned
    EXPECT_EQ(mouseY, 7);
    send(msg::middleButtonDown, 0, platform::mouseLParam(1, 2));
    // The mask goes from 2 to 6 with the middle button, and dropping bit 1 leaves 4. With no pump
    // in between, the release shows as a mark in keyReleased.
    send(msg::rightButtonUp, 0, platform::mouseLParam(3, 4));
    EXPECT_EQ(mouseButtons, 4);
    EXPECT_EQ(keyReleased[kKeyMouseRight], 1);
    send(msg::mouseMove, 0, platform::mouseLParam(10, 20));
    EXPECT_EQ(mouseX, 10);
    EXPECT_EQ(mouseY, 20);
    clearMouseButtons();
    EXPECT_EQ(mouseButtons, 0);
}

TEST_F(WindowProcTest, ActivationFollowsTheSuspendSetting) {
    struct Case {
        int suspend;
        platform::WParam flag;
        int active, inactive, foreground;
    };
    // With the suspend setting off, appActive must keep its -1, which shows it was not written.
    // Any nonzero flag counts as activation, hence the 5. The order matters: appInactive is not
    // preset, but each case expects the opposite of what the one before left, so a missed write
    // shows.
    const Case cases[] = {
        {1, 0, 0, 1, 0},
        {1, 1, 1, 0, 1},
        {0, 0, -1, 1, 0},
        {0, 5, -1, 0, 1},
    };
    for (const Case& c : cases) {
        appActive = -1;
        appForeground = -1;
        suspendOnTaskSwitch = c.suspend;
        send(msg::activateApp, c.flag, 0);
        EXPECT_EQ(appActive, c.active);
        EXPECT_EQ(appInactive, c.inactive);
        EXPECT_EQ(appForeground, c.foreground);
    }
}

std::string seenBy;
int swallowingHook(platform::WindowHandle, std::uint32_t message, platform::WParam, platform::LParam) {
    seenBy += 'S';
    // A nonzero result ends the handling of the message, so a swallowed character never reaches
    // the ring.
    return message == msg::character;
}
int passingHook(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) {
    seenBy += 'P';
    return 0;
}
int otherPassingHook(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) {
    seenBy += 'O';
    return 0;
}

TEST_F(WindowProcTest, HooksSeeMessagesFirstAndAFourthIsFatal) {
    seenBy.clear();
    ScopedMessageHook swallowing(swallowingHook);
    send(msg::character, 'x', 0);
    EXPECT_EQ(seenBy, "S");
    EXPECT_FALSE(isKeyWaiting());
    ScopedMessageHook second(passingHook);
    // The same function installed twice takes two places, which fills the table of three.
    ScopedMessageHook third(passingHook);
    EXPECT_FATAL(addWindowsMessageHook(passingHook), "addWindowsMessageHook - too many!");
}

TEST_F(WindowProcTest, RemovingAHookKeepsTheOthersInTheirOrder) {
    seenBy.clear();
    addWindowsMessageHook(passingHook);
    addWindowsMessageHook(otherPassingHook);
    addWindowsMessageHook(passingHook);
    // The table holds P, O, P; taking out the first copy leaves O, P, whereas taking the last
    // would log "PO".
    EXPECT_TRUE(removeWindowsMessageHook(passingHook));  // the first copy
    send(msg::mouseMove, 0, 0);
    EXPECT_EQ(seenBy, "OP");
    EXPECT_FALSE(removeWindowsMessageHook(swallowingHook));
    EXPECT_TRUE(removeWindowsMessageHook(passingHook));
    EXPECT_TRUE(removeWindowsMessageHook(otherPassingHook));
    EXPECT_FALSE(isWindowsMessageHookInstalled(otherPassingHook));
    seenBy.clear();
    send(msg::character, 'x', 0);
    EXPECT_EQ(seenBy, "");
    EXPECT_TRUE(isKeyWaiting());
    // Room for three again.
    ScopedMessageHook first(swallowingHook), second(passingHook), third(passingHook);
    EXPECT_TRUE(isWindowsMessageHookInstalled(swallowingHook));
}

TEST(CommandLine, SplitsIntoWords) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // A leading space yields an empty first word, but the doubled space between words adds none,
    // and a separator at the end starts no further word. In the last escape case the 't' is not a
    // hex digit, so it ends the \xE9 before it; a letter from a to f would be read as part of the
    // escape.
    const Case cases[] = {
        {"zyl2 a  b", {"zyl2", "a", "b"}},
        {" zyl2", {"", "zyl2"}},
        {"a\tb", {"a", "b"}},
        {"a \xE9t\xE9", {"a", "", "t"}},  // bytes above 127 end a word too
        {"", {}},
    };
    for (const Case& c : cases) {
        char buffer[256];
        char* words[256];
        const int n = splitCommandLine(c.line, buffer, words);
        // The words point into buffer, so they are copied to strings here to be compared by
        // content.
        std::vector<std::string> got(words, words + n);
        EXPECT_EQ(got, c.words) << c.line;
    }
}

TEST(CommandLine, LongLinesAreCutNotOverrun) {
    const std::string line(1000, 'x');
    char buffer[256];
    char* words[256];
    ASSERT_EQ(splitCommandLine(line.c_str(), buffer, words), 1);
    // 255 characters and the terminator fill the 256 bytes exactly.
    EXPECT_EQ(std::strlen(words[0]), 255u);
}

TEST(Exceptions, NamesAndPassThrough) {
    EXPECT_STREQ(exceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(exceptionName(0xC0000090), "EXCEPTION_FLT_INVALID_OPERATION");
    EXPECT_STREQ(exceptionName(0x12345678), "(unknown)");
    EXPECT_TRUE(isPassThroughException(0xC0000094));
    EXPECT_TRUE(isPassThroughException(0xC00000FD));
    EXPECT_FALSE(isPassThroughException(0xC0000006));
    // A code without a name is not passed through either, so it is reported as "(unknown)".
    EXPECT_FALSE(isPassThroughException(0x12345678));
}

TEST(Exceptions, ReportGoesThroughTheFatalRoutine) {
    // Declared before inFolder, so it is destroyed after it and the folder outlasts its use as the
    // current one.
    TempFolder folder;  // the fatal report's log goes here
    ScopedCurrentFolder inFolder(folder.path());
    EXPECT_FATAL(reportStructuredException(0xC0000096, 0x401000),
                 "Runtime execption code c0000096 (EXCEPTION_PRIV_INSTRUCTION) at address 00401000");
}

// The record is two halves of 256 bytes and starts uninitialised, so a length below 256 means the
// call itself ended each string inside its half.
TEST(UserAndComputerName, FieldsAreTerminatedWithinTheirHalves) {
    char record[512];
    getUserAndComputerName(record);
    EXPECT_LT(std::strlen(record), 256u);
    EXPECT_LT(std::strlen(record + 256), 256u);
}

TEST(Mutex, RecursiveWithTimeoutAndNullHandles) {
    MutexHandle m = createMutex();
    EXPECT_TRUE(waitMutex(m));
    // The same thread already holds the mutex; a non-recursive one would run out the 0.01 seconds
    // and return false. Two successful waits then need two releases.
    EXPECT_TRUE(waitMutexTimeout(m, 0.01));  // recursive
    releaseMutex(m);
    releaseMutex(m);
    closeHandle(m);
    EXPECT_FALSE(waitMutex(nullptr));
    EXPECT_FALSE(waitMutexTimeout(nullptr, 1.0));
    releaseMutex(nullptr);
    closeHandle(nullptr);
}

}  // namespace
