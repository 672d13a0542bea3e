/*
 * Drives the editor toolkit's modal windows without a user and checks what they draw, answer and
 * put back. A dialog call does not return until its own loop ends, so input has to come from
 * inside it: a hook runs whenever a picture is presented and queues a key or moves the mouse for
 * the next pass. Two pictures matter throughout: the one last presented, read through `display`,
 * and the program's frame, read through `rowTable`, which must equal the painted scene again once
 * the windows are closed. The progress figures are plain functions and are tested without a
 * screen.
 */
#include "shape/edtools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/keystate.h"
#include "engine/draw2d.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"
#include "platform/testing/key_state.h"
#include "shape/strlist.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/winmain.h"

namespace {

// The message a call stops with, empty when it returns.
std::string fatalOf(const std::function<void()>& call) {
    // Works only while a ScopedFatalCatcher is alive, since the stop must arrive as an exception.
    // Code after the failing point in the call does not run, so a caller can check that the state
    // was left as it was.
    try {
        call();
    } catch (const FatalError& e) {
        resetGtfoForTests();
        return e.what();
    }
    return "";
}

// Called before each table case of the key test, because one of them leaves `keyDown[42]` set and
// nothing else in that loop clears it.
void resetInput() { edtesting::clearToolkitInput(); }

// The scripted toolkit over a painted scene; fatal errors become exceptions.
struct EdToolsTest : edtesting::ScriptedToolkit {
    edtesting::CScriptScreen& display = screen;
    ScopedFatalCatcher fatal;
    // Read before a test opens a dialog, so it is the value `keyScanMask` must have again when the
    // dialog has ended.
    int savedMask = keyScanMask;

    EdToolsTest() {
        paintScene();
        // Counting starts here, so the tests can compare `presents` with absolute numbers.
        display.presents = 0;
    }

    static void paintScene() {
        for (int y = 0; y < ySize; ++y)
            for (int x = 0; x < xSize; ++x) {
                // The mask clears the top bit of every colour byte, so no scene pixel can be the
                // white or 0xC0C0C0 that `buttons()` looks for. The value changes from pixel to
                // pixel, which makes a shifted restore visible. At (320, 240) it is 2240 + 3120 =
                // 5360 = 0x14F0, masked to 0x1470, so black there means that a window was drawn.
                const std::uint32_t p = 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 13) & 0x7F7F7F);
                std::memcpy(rowTable[y] + x * 4, &p, 4);
            }
    }
    // Copies row by row through `rowTable`, so it follows wherever the rows point now. The result
    // is packed: pixel (x, y) is at y * xSize + x, alpha included.
    static std::vector<std::uint32_t> frame() {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(xSize) * ySize);
        for (int y = 0; y < ySize; ++y) std::memcpy(&out[static_cast<std::size_t>(y) * xSize], rowTable[y], xSize * 4u);
        return out;
    }
    // Drops the alpha byte, so results compare with plain RGB constants.
    static std::uint32_t framePixel(int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, rowTable[y] + x * 4, 4);
        return p & 0xFFFFFF;
    }
    // The top-left corners of the buttons in the last presented picture, left to right.
    std::vector<std::pair<int, int>> buttons() const {
        // Recognises a button by its bevel: three white pixels around one face pixel occur where
        // the light top and left lines meet, and not further along either line. The scan goes down
        // the rows first, so the left to right order holds for buttons that share a top row.
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y + 1 < display.height; ++y)
            for (int x = 0; x + 1 < display.width; ++x)
                if (display.rgb(x, y) == 0xFFFFFF && display.rgb(x + 1, y) == 0xFFFFFF &&
                    display.rgb(x, y + 1) == 0xFFFFFF && display.rgb(x + 1, y + 1) == 0xC0C0C0)
                    out.emplace_back(x, y);
        return out;
    }
    // Sets a flag in `keyDown`, whereas `pushKey` queues a typed key. Dialogs listen to both, so
    // Esc can arrive either way.
    static void pressKey(int scanCode) { keyDown[scanCode] = 1; }
};

TEST_F(EdToolsTest, WindowStackStopsAtFiveAndWithoutWindows) {
    for (int i = 0; i < kEdMaxWindows; ++i) gEdTools->openWindow(100, 100, 540, 380, nullptr, kEdNoSavedScreen);
    // The sixth open must stop before it is counted; the loop below then has five windows to pop
    // and leaves the stack empty for the table.
    EXPECT_EQ(fatalOf([] { gEdTools->openWindow(100, 100, 540, 380, nullptr, kEdNoSavedScreen); }),
              "Can't open another window!");
    EXPECT_EQ(gEdTools->windowCount(), kEdMaxWindows);
    while (gEdTools->windowCount() > 0) gEdTools->popWindow();

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] { gEdTools->popWindow(); }, "CEditorTools::popWindow() called but no window was opened!"},
        {[] { gEdTools->paintWindow(); }, "CEditorTools::paintWindow() called but no window was opened!"},
        {[] { gEdTools->paintWindowSeparator(1); }, "CEditorTools::paintWindow() called but no window was opened!"},
        {[] { gEdTools->paintWindowBackground(); }, "paintWindowBackground called but no window was opened!"},
        {[] { gEdTools->updatePercentageWindow(1, 2, nullptr); },
         "CEditorTools::updatePercentageWindow - no window open!"},
    };
    for (const Case& c : cases) EXPECT_EQ(fatalOf(c.call), c.message);
}

TEST_F(EdToolsTest, NoFontStops) {
    gEdFont = nullptr;
    EXPECT_EQ(fatalOf([] { gEdTools->openWindow(0, 0, 10, 10, nullptr, 0); }),
              "gEdFont must be set by the application.");
    // The font is checked before the window is counted, so a failed open leaves nothing to close.
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(EdToolsTest, EachPaintStartsFromTheFrozenFrameAndClosingPutsAllBack) {
    const std::vector<std::uint32_t> scene = frame();
    const int clip[4] = {clipLeft, clipTop, clipRight, clipBottom};
    gEdTools->openWindow(200, 200, 440, 280, "Title", 0);
    // The frame lies outside the requested rectangle by a margin taken from the screen size: 640 /
    // 128 = 5, so left is 195. The top margin is 480 / 96 = 5 as well, and the title bar pushes
    // the top above 195.
    EXPECT_EQ(gEdTools->topWindow()->left, 200 - 640 / 128);
    EXPECT_LT(gEdTools->topWindow()->top, 200 - 480 / 96) << "the title moves the frame up";
    // While a window is open the clip window is its inside, below the title, which is why the four
    // clip values have to be restored on closing.
    EXPECT_GT(clipTop, 200) << "and the inside down";
    gEdTools->paintWindow();
    EXPECT_EQ(framePixel(320, 260), 0x000000u) << "window background";
    // Scribbles outside the window disappear at the next paint: the whole saved frame goes back.
    const std::uint32_t white = 0xFFFFFFFF;
    std::memcpy(rowTable[5] + 5 * 4, &white, 4);
    gEdTools->paintWindow();
    EXPECT_EQ(framePixel(5, 5), scene[5 * 640 + 5] & 0xFFFFFF);
    gEdTools->closeWindow();
    EXPECT_EQ(frame(), scene);
    EXPECT_EQ(gEdTools->windowCount(), 0);
    EXPECT_EQ(clipLeft, clip[0]);
    EXPECT_EQ(clipTop, clip[1]);
    EXPECT_EQ(clipRight, clip[2]);
    EXPECT_EQ(clipBottom, clip[3]);
}

TEST_F(EdToolsTest, MessageBoxClosesOnAnyTypedKey) {
    const std::vector<std::uint32_t> scene = frame();
    // The braces turn the characters into int; the list mixes them with int literals, and its type
    // could not be deduced otherwise.
    for (int key : {int{'q'}, int{'Z'}, int{' '}, 13, 27, int{'7'}}) {
        SCOPED_TRACE(key);
        const int before = display.presents;
        // The key is queued while the first picture is being presented. The next pass finds it and
        // leaves before drawing again, so the count rises by exactly one.
        display.onPresent = [&](int) { pushKey(key); };
        gEdTools->showMessage("Saved %d files", 3);
        EXPECT_EQ(display.presents, before + 1) << "one pass, then the key closes it";
        EXPECT_EQ(display.rgb(320, 240), 0x000000u) << "the box was drawn over the scene";
        EXPECT_EQ(buttons().size(), 1u) << "one OK button";
        EXPECT_EQ(frame(), scene);
        EXPECT_EQ(gEdTools->windowCount(), 0);
    }
}

TEST_F(EdToolsTest, OkClosesOnReleaseOverItOnly) {
    std::pair<int, int> ok{-1, -1};
    bool closedEarly = true;
    // Press on OK, move off, release: still open. Then press and release on it: closed.
    display.onPresent = [&](int n) {
        if (n == 1) {
            // A failed ASSERT returns from this lambda only; the dialog's loop goes on, and the
            // key typed after pass 8 ends it.
            ASSERT_EQ(buttons().size(), 1u);
            ok = buttons()[0];
            mouseX = ok.first + 4, mouseY = ok.second + 4, mouseButtons = 1;
        } else if (n == 2) {
            mouseX = 5, mouseY = 5;
        } else if (n == 3) {
            mouseButtons = 0;
        } else if (n == 5) {
            // Reached only if the release at (5, 5) in pass 3 left the box open.
            closedEarly = false;
            mouseX = ok.first + 4, mouseY = ok.second + 4, mouseButtons = 1;
        } else if (n == 6) {
            mouseButtons = 0;
        } else if (n > 8) {
            pushKey('x');
        }
    };
    gEdTools->showWarning("Careful");
    EXPECT_FALSE(closedEarly);
    // Passes 1 to 3 are press, move off and release; 4 is idle; 5 and 6 press and release on OK.
    // The box closes without a seventh picture. A count of 3 would mean that the release outside
    // had closed it.
    EXPECT_EQ(display.presents, 6);
    EXPECT_EQ(CEditorTools::capture(), nullptr);
}

TEST_F(EdToolsTest, YesAllCancelAnswersByKeyAndClick) {
    struct Case {
        const char* what;
        std::function<void()> input;
        int answer;
    };
    const Case cases[] = {
        {"Y", [] { pushKey('y'); }, 1},
        {"A", [] { pushKey('a'); }, 2},
        {"N", [] { pushKey('N'); }, 0},
        {"C", [] { pushKey('c'); }, -1},
        {"typed Esc", [] { pushKey(27); }, -1},
        {"Esc key", [] { pressKey(1); }, -1},
        {"Enter on the first", [] { pushKey(13); }, 1},
        {"Tab, Enter", [] {
             // Both inputs arrive in the same pass, so the Tab must move the focus before Enter is
             // taken: from Yes to Yes to All, answer 2.
             pressKey(15);
             pushKey(13);
         }, 2},
        {"Shift+Tab wraps to Cancel", [] {
             // Holding Shift reverses the Tab. From the first button the focus goes round to the
             // last one, Cancel, hence -1.
             keyDown[42] = 1;
             pressKey(15);
             pushKey(13);
         }, -1},
        {"a key without a button, then N", [] {
             // The Q matches no button and must be dropped without closing. The N was queued
             // before the Esc of a stray pass, so it is still the first key that answers.
             pushKey('q');
             pushKey('n');
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetInput();
        bool fed = false;
        display.onPresent = [&](int) {
            if (!fed) c.input();
            else pushKey(27);  // a stray pass ends anyway
            fed = true;
        };
        EXPECT_EQ(gEdTools->askYesAllCancel("Overwrite %s?", "a.txt"), c.answer);
        EXPECT_EQ(gEdTools->windowCount(), 0);
        // `keyScanMask` is global, so a dialog that did not put it back would change the keyboard
        // handling of whatever runs next.
        EXPECT_EQ(keyScanMask, savedMask);
    }
    // A click on the third button answers No.
    resetInput();
    bool pressed = false;
    display.onPresent = [&](int) {
        if (!pressed) {
            pressed = true;
            const auto found = buttons();
            ASSERT_EQ(found.size(), 4u);
            // The buttons stand in the order Yes, Yes to All, No, Cancel and answer 1, 2, 0, -1,
            // so index 2 is No. The offset of 4 puts the pointer past the bevel.
            mouseX = found[2].first + 4, mouseY = found[2].second + 4, mouseButtons = 1;
        } else {
            mouseButtons = 0;
        }
    };
    EXPECT_EQ(gEdTools->askYesAllCancel("Extract?"), 0);
}

TEST_F(EdToolsTest, ChoiceListsOutsideTheWindow) {
    EXPECT_EQ(gEdTools->askChoice("Nothing?", nullptr), -1);
    CStrList empty;
    EXPECT_EQ(gEdTools->askChoice("Nothing?", &empty), -1);
    EXPECT_EQ(display.presents, 0) << "no window for an empty list";

    CStrList list;
    list.add("^Build");
    list.add("E^xtract");
    list.add("Plain");
    // The caret stands before the hot-key letter, so "E^xtract" answers to X and gives index 1,
    // although its first letter is E.
    display.onPresent = [](int) { pushKey('x'); };
    EXPECT_EQ(gEdTools->askChoice("Which?", &list), 1);
    ASSERT_EQ(list.count(), 3);
    // The caller's own list is changed by the call, so its entries read without carets afterwards.
    EXPECT_STREQ(list.get(0), "Build");
    EXPECT_STREQ(list.get(1), "Extract");
    EXPECT_STREQ(list.get(2), "Plain");
}

TEST_F(EdToolsTest, QuittingAnswersAtOnce) {
    quitRequested = 1;
    // A question still draws the pass in which it found its answer; a box draws none.
    EXPECT_EQ(gEdTools->askYesNo("Sure?"), 0);
    EXPECT_EQ(gEdTools->askYesAllCancel("Sure?"), -1);
    // One picture for each of the two questions. The error box and the status box below add none.
    EXPECT_EQ(display.presents, 2);
    gEdTools->showError("Gone");
    EXPECT_EQ(display.presents, 2);
    const std::vector<std::uint32_t> scene = frame();
    gEdTools->showStatus("Working");
    EXPECT_EQ(display.presents, 2);
    EXPECT_EQ(frame(), scene);
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(EdToolsTest, StatusBoxIsPresentedOnceAndLeavesTheFrame) {
    const std::vector<std::uint32_t> scene = frame();
    gEdTools->showStatus("Reading %s", "level.lst");
    // `showStatus` does not wait for input, so no hook is needed to end it. The box stays visible
    // in the presented picture while the frame already holds the scene again.
    EXPECT_EQ(display.presents, 1);
    EXPECT_EQ(display.rgb(320, 240), 0x000000u);
    EXPECT_EQ(frame(), scene);
    EXPECT_EQ(gEdTools->windowCount(), 0);
}

TEST_F(EdToolsTest, LongTextsAreCut) {
    const std::string longText(3000, 'w');
    char out[kEdTextSize];
    // `formatEdText` takes a `va_list`, which only a variadic function can make, hence this small
    // wrapper.
    auto format = [&](const char* f, ...) {
        va_list args;
        va_start(args, f);
        formatEdText(out, f, args);
        va_end(args);
    };
    format("%s", longText.c_str());
    // 3,000 characters are cut to 1,023, leaving the last of the 1,024 bytes for the terminator.
    EXPECT_EQ(std::strlen(out), 1023u);
    gEdTools->openWindow(0, 200, 640, 280, std::string(1000, 'T').c_str(), kEdNoSavedScreen);
    EXPECT_LE(std::strlen(gEdTools->topWindow()->title), 399u);
    gEdTools->popWindow();
}

TEST_F(EdToolsTest, EditKeysTakeTheGreyKeyOrTheKeypadWithoutNumLock) {
    struct Case {
        bool grey, pad, numLock, pressed;
    };
    // With Num Lock on, a keypad press alone types a digit and does not count, but the grey key
    // counts in either state, also when both are down.
    const Case cases[] = {
        {true, false, true, true},  {true, false, false, true}, {false, true, false, true},
        {false, true, true, false}, {false, false, false, false}, {true, true, true, true},
    };
    constexpr int kHome = 71;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.grey << c.pad << c.numLock);
        platform::testing::ScopedNumLock numLock(c.numLock);
        keyDown[256 + kHome] = c.grey;
        keyDown[kHome] = c.pad;
        EXPECT_EQ(gEdTools->isEditKeyPressed(kHome), c.pressed);
        // Checked for the unsuccessful cases too: a keypad press ignored because of Num Lock is
        // cleared all the same and cannot show up in a later call.
        EXPECT_EQ(keyDown[kHome] + keyDown[256 + kHome], 0) << "both presses are taken";
    }
}

// A renderer whose locked surface is a picture of its own; each of its presents keeps what the
// surface shows and types a key.
struct SFakeSurface {
    // The renderer's entries are plain function pointers and carry no object, so the state lives
    // in function-local statics.
    static std::vector<std::uint32_t>& pixels() {
        static std::vector<std::uint32_t> value;
        return value;
    }
    static std::vector<std::uint32_t>& shown() {
        static std::vector<std::uint32_t> value;
        return value;
    }
    static std::uint8_t*& ownRows() {
        static std::uint8_t* value = nullptr;
        return value;
    }
    // Remembers where the program's rows began and points `rowTable` at the surface. `pixels()`
    // must have its full size by then and must not be resized before the unlock, or the rows would
    // dangle.
    static int lock() {
        ownRows() = rowTable[0];
        pointFrameRows(pixels().data(), xSize * 4);
        return 1;
    }
    static int unlock(int) {
        // Puts the program's rows back only if they point into the surface, so an unlock without a
        // lock does nothing.
        if (rowTable[0] == reinterpret_cast<std::uint8_t*>(pixels().data())) pointFrameRows(ownRows(), xSize * 4);
        return 1;
    }
    static int present() {
        shown() = pixels();
        // Takes the place of the `onPresent` hook: the key ends the message box after its first
        // picture.
        pushKey('k');
        return 0;
    }
};

TEST_F(EdToolsTest, WithARendererClosingBringsBackItsPicture) {
    // The renderer shows the scene; the program's own rows hold something else.
    const std::vector<std::uint32_t> scene = frame();
    SFakeSurface::pixels() = scene;
    // Fills the program's own rows with a different value, so a box drawn over them instead of
    // over the surface would show 0x11 bytes where the scene is expected.
    for (int y = 0; y < ySize; ++y) std::memset(rowTable[y], 0x11, xSize * 4u);
    rendererEntries.APIDLLlockFrame = &SFakeSurface::lock;
    rendererEntries.APIDLLunlockFrame = &SFakeSurface::unlock;
    rendererEntries.APIDLLtoggle = &SFakeSurface::present;
    // Set after the three entries are in place, since from here on the toolkit draws through them,
    // and cleared once the box is gone.
    rendererActive = 1;
    gEdTools->showMessage("Over the scene");
    rendererActive = 0;
    const std::vector<std::uint32_t>& shown = SFakeSurface::shown();
    ASSERT_EQ(shown.size(), scene.size());
    EXPECT_EQ(shown[240 * 640 + 320] & 0xFFFFFF, 0u) << "the box was drawn into the surface";
    EXPECT_EQ(shown[5 * 640 + 5], scene[5 * 640 + 5]) << "over the renderer's picture";
    EXPECT_EQ(SFakeSurface::pixels(), scene) << "and the picture is back after it";
}

TEST_F(EdToolsTest, PointerIsANineByNineCrossInTheBlinkColour) {
    mouseX = 100, mouseY = 50;
    display.onPresent = [](int) { pushKey(' '); };
    gEdTools->showMessage("Pointer");
    // Read from the centre of the cross rather than given as a constant, because the blink colour
    // depends on the clock.
    const std::uint32_t colour = display.rgb(100, 50);
    for (int d = -4; d <= 4; ++d) {
        EXPECT_EQ(display.rgb(100 + d, 50), colour) << d;
        EXPECT_EQ(display.rgb(100, 50 + d), colour) << d;
    }
    const std::vector<std::uint32_t> scene = frame();
    // (105, 50) is the first pixel past the right arm, and (101, 51) touches the centre
    // diagonally: the arms end after four pixels and are one pixel thick.
    EXPECT_EQ(display.rgb(105, 50), scene[50 * 640 + 105] & 0xFFFFFF);
    EXPECT_EQ(display.rgb(101, 51), scene[51 * 640 + 101] & 0xFFFFFF);
}

TEST_F(EdToolsTest, DottedRectangleSetsEverySecondPixelRoundTheEdges) {
    for (int y = 0; y < ySize; ++y) std::memset(rowTable[y], 0, xSize * 4u);
    // `drawDottedRect` takes no colour of its own; it uses the current one of the draw surface.
    CDrawSurface::setColor(255, 255, 255);
    // Corners given the wrong way round are put in order.
    gEdTools->drawDottedRect(20, 16, 10, 10, 1);
    // The loops walk the edges clockwise and leave out each side's last corner, which opens the
    // next side, so the 10 + 6 + 10 + 6 = 32 pixels are read once each. The pattern runs on round
    // the corners; with even sides, each starts with a gap.
    std::string top, right, bottom, left;
    for (int x = 10; x < 20; ++x) top += framePixel(x, 10) ? '#' : '.';
    for (int y = 10; y < 16; ++y) right += framePixel(20, y) ? '#' : '.';
    for (int x = 20; x > 10; --x) bottom += framePixel(x, 16) ? '#' : '.';
    for (int y = 16; y > 10; --y) left += framePixel(10, y) ? '#' : '.';
    EXPECT_EQ(top, ".#.#.#.#.#");
    EXPECT_EQ(right, ".#.#.#");
    EXPECT_EQ(bottom, ".#.#.#.#.#");
    EXPECT_EQ(left, ".#.#.#");
    EXPECT_EQ(framePixel(15, 13), 0u) << "nothing inside";

    for (int y = 0; y < ySize; ++y) std::memset(rowTable[y], 0, xSize * 4u);
    gEdTools->drawDottedRect(10, 10, 30, 20, 3);
    top.clear();
    for (int x = 10; x < 30; ++x) top += framePixel(x, 10) ? '#' : '.';
    // Pixel i along the path is set when (i + 1) / dash, rounded down, is even. With dash 3, i = 0
    // and 1 give 0 and are set, 2 to 4 give 1 and are gaps, and 5 to 7 give 2. With dash 1 the
    // same rule starts with a gap, as above.
    EXPECT_EQ(top, "##...###...###...###");
}

TEST(EdProgressFigures, AmountsRateAndTimes) {
    struct Case {
        double done, total, seconds;
        int percent;
        const char* amounts;
        const char* times;
    };
    // Done is held within 0 and the total before anything is computed: 3000 of 2000 counts as
    // 2000, and 2000 / 8 s = 250b/s. The rate is missing at 1 s, and the time line at 2 s. In the
    // last row 10 bytes in 6 s print as 1b/s, but the estimate uses the unrounded rate: 990 /
    // 1.667 = 594 s = 9:54.
    const Case cases[] = {
        {512, 2048, 2, 25, "512b of 2.0KB, 256b/s", ""},
        {1500000, 3000000, 10, 50, "1.4MB of 2.9MB, 146.5KB/s", "0:10 elapsed, estimated 0:10 remaining"},
        {512, 2048, 1, 25, "512b of 2.0KB", ""},
        {0.5, 0, 0, 0, "0 of 0", ""},
        {3000, 2000, 8, 100, "2.0KB of 2.0KB, 250b/s", ""},
        {-5, 100, 8, 0, "0 of 100b, 0/s", ""},
        {5.0 * 1073741824.0, 10.0 * 1073741824.0, 90, 50, "5.0GB of 10.0GB, 56.9MB/s",
         "1:30 elapsed, estimated 1:30 remaining"},
        {10, 1000, 6, 1, "10b of 1000b, 1b/s", "0:06 elapsed, estimated 9:54 remaining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amounts);
        char line[kEdTextSize];
        EXPECT_EQ(progressPercentage(c.done, c.total), c.percent);
        formatProgressAmounts(c.done, c.total, c.seconds, line, sizeof line);
        EXPECT_STREQ(line, c.amounts);
        formatProgressTimes(c.done, c.total, c.seconds, line, sizeof line);
        EXPECT_STREQ(line, c.times);
    }
}

TEST_F(EdToolsTest, ProgressRedrawsOnANewPercentageOrAfterFourSeconds) {
    uitesting::ScopedTestClock clock;
    const std::vector<std::uint32_t> scene = frame();
    gEdTools->openPercentageWindow("Building", kEdProgressAmounts);
    EXPECT_EQ(display.presents, 1) << "drawn at 0 % on opening";
    clock.advance(2);
    // 512 of 2048 is 25 %, which differs from the 0 % drawn on opening. The later 513 is 25.05 %
    // and still counts as 25, so only the time since the last drawing can cause a redraw.
    gEdTools->updatePercentageWindow(512, 2048, nullptr);
    EXPECT_EQ(display.presents, 2);
    EXPECT_EQ(gEdTools->topWindow()->lastPercentage, 25);
    clock.advance(3.9);
    gEdTools->updatePercentageWindow(513, 2048, nullptr);
    EXPECT_EQ(display.presents, 2) << "same percentage within 4 s";
    clock.advance(0.2);
    gEdTools->updatePercentageWindow(513, 2048, nullptr);
    EXPECT_EQ(display.presents, 3) << "same percentage after 4 s";
    gEdTools->updatePercentageWindow(1024, 2048, nullptr);
    EXPECT_EQ(display.presents, 4) << "a new percentage at once";
    gEdTools->closeWindow();
    EXPECT_EQ(frame(), scene);
}

TEST_F(EdToolsTest, ABoxOverTheProgressWindowLeavesItAsItWas) {
    gEdTools->openPercentageWindow("Extracting", kEdProgressAmounts | kEdProgressTextLine);
    gEdTools->updatePercentageWindow(30, 100, "sound\\engine.wav");
    // Taken with the progress window in the frame, because that is the picture the question box
    // freezes and must put back.
    const std::vector<std::uint32_t> withProgress = frame();
    SEdWindow* progress = gEdTools->topWindow();
    display.onPresent = [](int) { pushKey('n'); };
    EXPECT_EQ(gEdTools->askYesNo("Overwrite %s?", "engine.wav"), 0);
    EXPECT_EQ(gEdTools->windowCount(), 1);
    EXPECT_EQ(gEdTools->topWindow(), progress);
    // The percentage last drawn belongs to the window, not to the toolkit, so a dialog on top does
    // not disturb the decision when to redraw next.
    EXPECT_EQ(progress->lastPercentage, 30);
    EXPECT_EQ(frame(), withProgress);
    gEdTools->closeWindow();
}

TEST_F(EdToolsTest, ProgressBarFillStopsShortOfTheBarsLastPixel) {
    gEdTools->openPercentageWindow(nullptr, 0);
    // With the window open, the clip values are its inside, and the bar spans that width from `cl`
    // to `cr`.
    const int cl = clipLeft, cr = clipRight, ct = clipTop, lh = gEdFont->charHeight('j');
    const int y = ct + 2 * lh + lh;  // the bar's middle row
    gEdTools->updatePercentageWindow(5000, 5000, nullptr);
    EXPECT_EQ(display.rgb(cl + 1, y), 0x0000FFu) << "full: blue";
    EXPECT_EQ(display.rgb(cr - 2, y), 0x0000FFu);
    EXPECT_EQ(display.rgb(cr - 1, y), 0x000000u) << "the inside's last pixel stays empty";
    EXPECT_EQ(display.rgb(cr, y), 0xFFFFFFu) << "the bar's frame";
    // Without a total the percentage is 0. That differs from the 100 just drawn, so the bar is
    // redrawn at once.
    gEdTools->updatePercentageWindow(0, 0, nullptr);
    EXPECT_EQ(display.rgb(cl + 1, y), 0x000000u) << "no total: empty";
    gEdTools->closeWindow();
}

TEST_F(EdToolsTest, BlinkColourFollowsTickBits16And17) {
    uitesting::ScopedTestClock clock;
    // To just past a multiple of 4 x 65,536 ticks, then a colour every 65,536.
    const std::uint32_t start = readTicks();
    // The four colours repeat every 262,144 ticks, and the mask gives the position within that
    // cycle. From 300,000 the position is 37,856, so the clock moves 225,288 to 525,288, which is
    // 1,000 past a multiple. The margin keeps rounding in the conversion to seconds from landing
    // before the boundary.
    clock.advance(static_cast<double>(262144 - (start & 0x3FFFF) + 1000) / kTicksPerSecond);
    for (std::uint32_t expected : {0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0xFFFF00FFu}) {
        EXPECT_EQ(gEdTools->getBlinkColor(), expected);
        // Half a colour's time: the two readings fall at 1,000 and 33,768 ticks into it, and the
        // second half step leads to 1,000 ticks into the next colour.
        clock.advance(32768.0 / kTicksPerSecond);
        EXPECT_EQ(gEdTools->getBlinkColor(), expected) << "steady within 65,536 ticks";
        clock.advance(32768.0 / kTicksPerSecond);
    }
}

}  // namespace
