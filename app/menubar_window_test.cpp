// The menu bar in the program's real window: SDL input in, the presented frame read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/intro_click.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/object/alerthook.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "platform/testing/temp_folder.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace {

int failures = 0;
// Counts the "frame" events of the whole run, the intro's included; the script's steps are keyed
// to it and not to the start of the flight.
int frame = 0;
int flights = 0;
int frameOfSecondFlight = 0;

// A failed check is printed with its frame and counted, and the script goes on, so one run can
// report several failures.
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed at frame %d: %s\n", frame, what);
    ++failures;
}

// Reads the whole presented frame back for one pixel. A failed read or a point past the right or
// bottom edge gives 0xDEAD.
std::uint32_t presentedPixel(int x, int y) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::readPresentedFrame(mainWindow, pixels, width, height) || x >= width || y >= height) return 0xDEAD;
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

// The RGB the frame shows for a toolkit colour: its nearest entry of the program's palette.
std::uint32_t shown(int r, int g, int b) {
    // The expected colour goes through the palette because that is how it reaches the screen: the
    // palette holds three bytes per entry, so entry 10 gives bytes 30, 31 and 32 as red, green and
    // blue.
    const int i = nearestPaletteIndex(r, g, b, 0, 255);
    return (static_cast<std::uint32_t>(vgaPalette[i * 3]) << 16) | (vgaPalette[i * 3 + 1] << 8) | vgaPalette[i * 3 + 2];
}

// The centre of item `row` of menu `menu`, which opens under its title: the pointer moves
// there, then clicks.
void clickItem(const CUIMenu& bar, int menu, int row) {
    // The row's top is relative to the menu, which begins right below the bar, so the bar's height
    // is added; half a glyph more puts the pointer in the middle of the text.
    const int x = bar.titleLeft(menu) + 20, y = bar.height + bar.menuAt(menu)->itemTop(row) + kGlyphRows / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

void clickTitle(const CUIMenu& bar, int menu) { platform::testing::pushClick(bar.titleLeft(menu) + 2, 5); }

// Clicks the middle of the child with that tag. When the window has no such child nothing is
// clicked, and the check of the next step shows it.
void clickChild(CContainer& window, const char* id) {
    if (const CComponent* c = window.findById(makeTag(id)))
        platform::testing::pushClick(c->absX() + c->width / 2, c->absY() + c->height / 2);
}

// Pixels of a span of rows in the colour: text drawn there.
int pixelsOf(int left, int right, int top, int bottom, std::uint32_t rgb) {
    // The right and bottom bounds are not included. Every pixel costs a full read of the frame, so
    // the spans are kept to a title or one item row.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) count += presentedPixel(x, y) == rgb;
    return count;
}

std::vector<std::uint32_t> beforeCursor;  // the top rows as they were before the pointer came
// The width of the kept frame, needed to find a pixel in the flat list of rows.
int beforeWidth = 0;

// Has to run before the pointer arrives, as cursorPixelsShown compares against these rows. Only
// the first rows are kept, or the whole frame when it has fewer.
void keepTopRows(int rows) {
    int height = 0;
    beforeCursor.clear();
    if (!platform::readPresentedFrame(mainWindow, beforeCursor, beforeWidth, height)) return;
    beforeCursor.resize(static_cast<std::size_t>(std::min(rows, height)) * beforeWidth);
}

// A point below the kept rows gives 0xDEAD, the same value that presentedPixel gives outside the
// frame.
std::uint32_t pixelBefore(int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * beforeWidth + x;
    return at < beforeCursor.size() ? beforeCursor[at] & 0xFFFFFF : 0xDEAD;
}

// How many of the selection cursor's pixels, placed with its hot spot (4, 4) at the point, show
// something else than the frame did before the pointer came; `inBar` counts those that fall on
// the bar.
int cursorPixelsShown(int x, int y, int barHeight, int& inBar) {
    std::ifstream in("UI/Cursors/cursor_select.PBM", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CPackedBitmap image;
    // An unreadable cursor file ends in -1 with inBar untouched; the caller starts inBar at 0, so
    // its check fails.
    if (!image.readPBM(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) return -1;
    int shownCount = 0;
    inBar = 0;
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column) {
            // With the pointer at (600, 4) the image's corner lands at (596, 0), so the cursor's
            // top row is the bar's top row.
            const int px = x - 4 + column, py = y - 4 + row;
            // A negative value is a pixel that the cursor leaves see-through, which proves
            // nothing. Rows below the bar are left out because only the bar's rows were kept.
            if (image.getPixel(column, row) < 0 || px < 0 || py < 0 || py >= barHeight) continue;
            ++inBar;
            shownCount += presentedPixel(px, py) != pixelBefore(px, py);
        }
    return shownCount;
}

// Most of the window's title shows the theme's focused title art, which is blue.
bool titleShown(const CWinder& window) {
    const CComponent& title = window.titleArea;
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform::readPresentedFrame(mainWindow, pixels, width, height)) return false;
    int blue = 0;
    // The title's area is cut to the frame, so a window partly off the screen is not read outside
    // it. The comparison at the end still uses the full area: a title more than half off the
    // screen fails.
    for (int y = std::max(title.absY(), 0); y < std::min(title.absY() + title.height, height); ++y)
        for (int x = std::max(title.absX(), 0); x < std::min(title.absX() + title.width, width); ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // A pixel counts as blue when its blue exceeds its red by more than 40: blue 120 over
            // red 60 counts, blue 120 over red 90 does not, nor does any grey.
            blue += static_cast<int>(p & 0xFF) > static_cast<int>((p >> 16) & 0xFF) + 40;
        }
    return blue * 2 > title.width * title.height;
}

// Where the alert was when its title was pressed for dragging.
int alertLeft = 0, alertTop = 0;

// Press and release are queued together, so the key is not left held for later steps.
void pressKey(SDL_Scancode scancode, SDL_Keycode sym) {
    platform::testing::pushKey(scancode, sym, true);
    platform::testing::pushKey(scancode, sym, false);
}

// Counts the questions on the desktop itself instead of asking the bar, whose single quitDialog
// pointer could not show a second one.
int questionsOpen() {
    int count = 0;
    for (CComponent* child : desktop->children()) count += dynamic_cast<COKCancel*>(child) != nullptr;
    return count;
}

// A COKCancel is passed over, so that a quit question still open is not taken for the report's
// window.
CAlert* openAlertWindow() {
    for (CComponent* child : desktop->children())
        if (auto* alert = dynamic_cast<CAlert*>(child); alert && !dynamic_cast<COKCancel*>(child)) return alert;
    return nullptr;
}

// The script of the flight, a step every few frames so the input is pumped and drawn.
void onShell(const char* what) {
    const std::string event = what;
    if (event == "flight") {
        ++flights;
        // The second flight begins at a frame that depends on the intro, so its steps are counted
        // from here.
        if (flights == 2) frameOfSecondFlight = frame;
    }
    // The intro comes up twice, at the start and after Return to Intro. Each time its button has
    // to be clicked, or no flight follows.
    if (event == "intro" && desktop && !clickIntroFlyNow()) check(false, "the intro has its Fly Now button");
    if (event != "frame") return;
    ++frame;
    CUIMenu* bar = currentMenuBar;
    // Frames without a menu bar are counted above but run no step.
    if (!bar) return;
    switch (frame) {
        case 3: {
            check(bar->isShown(), "the bar is shown for the flight");
            const SColour& ink = bar->textColour;
            // Some pixels in the text colour are enough to show that text is there; the check does
            // not depend on the glyphs' exact shapes.
            check(pixelsOf(bar->titleLeft(0), bar->titleLeft(0) + bar->titleWidth(0), 0, bar->height,
                           shown(ink.r, ink.g, ink.b)) > 5,
                  "the bar's first title is drawn");
            // The pattern of all steps: check what the last input did, then queue the next input
            // and leave it two or more frames to take effect.
            clickTitle(*bar, 0);
            break;
        }
        case 6: {
            const CComponentMenu* menu = bar->menuAt(0);
            check(bar->openMenu == menu && menu->isVisible(), "a click on the title opens its menu");
            const SColour& ink = menu->textColour;
            const int top = menu->absY() + menu->itemTop(0);
            check(pixelsOf(menu->absX() + 11, menu->absX() + menu->width, top, top + kGlyphRows,
                           shown(ink.r, ink.g, ink.b)) > 5,
                  "the menu's first item is drawn");
            clickItem(*bar, 0, 4);  // Quit
            break;
        }
        case 9:
            check(bar->quitDialog != nullptr, "the item ran the quit binding");
            check(!bar->menuAt(0)->isVisible(), "the menu closed");
            if (bar->quitDialog) check(titleShown(*bar->quitDialog), "the question's window is drawn");
            // The same item is chosen again while its question is still open, to see that no
            // second question appears. The title click has to be queued first, for the item can
            // only be hit in an open menu.
            clickTitle(*bar, 0);
            clickItem(*bar, 0, 4);
            break;
        case 12:
            check(questionsOpen() == 1, "quit twice gives one question");
            // The bar's own pointer must name the one question counted on the desktop, for the
            // Cancel click below goes through that pointer.
            check(bar->quitDialog && desktop->hasChild(bar->quitDialog.get()),
                  "the question stays on the desktop");
            if (bar->quitDialog) clickChild(*bar->quitDialog, "canc");
            break;
        case 15:
            check(questionsOpen() == 0 && !bar->quitDialog, "its Cancel button closed the question");
            // Cancel must leave the quit flag alone: a set flag would end the loop before the
            // remaining steps.
            check(quitRequested == 0, "without quitting");
            pressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);  // the key of the menu bar's toggle
            break;
        case 18:
            check(!bar->isShown(), "the menu key hides the bar");
            pressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
            break;
        case 21:
            check(bar->isShown(), "the menu key shows the bar again");
            clickTitle(*bar, 2);
            clickItem(*bar, 2, 0);  // Pause
            break;
        case 24:
            check(situation && situation->isPaused(), "the item paused through the situation's binding");
            check(bar->findItem(makeTag("paus")) && bar->findItem(makeTag("paus"))->checked, "its check follows");
            // Once the themes are loaded no key notice reaches an open menu: it is chosen by the pointer.
            clickTitle(*bar, 2);
            clickItem(*bar, 2, 0);
            break;
        case 27:
            check(situation && !situation->isPaused(), "chosen again it resumes");
            check(bar->findItem(makeTag("paus")) && !bar->findItem(makeTag("paus"))->checked, "unchecked");
            check(bar->isShown(), "the bar stays");
            showAlert("Unable to match engines\nSave Game Invalid");
            // Taken before the click is queued: the pointer still lies elsewhere in this frame, so
            // the rows show the bar without a cursor on it.
            keepTopRows(bar->height);
            platform::testing::pushClick(600, 4);  // the bar's empty end: the pointer rests there
            break;
        case 30: {
            int inBar = 0;
            const int drawn = cursorPixelsShown(600, 4, bar->height, inBar);
            // More than half of the cursor's pixels must differ, not all, since a cursor pixel may
            // happen to have the colour of the bar behind it.
            check(inBar > 0 && drawn * 2 > inBar, "the selection cursor is drawn at the pointer");
            // A point 40 pixels left of the pointer must be unchanged, which rules out that the
            // whole bar was redrawn in another colour.
            check(presentedPixel(560, 2) == pixelBefore(560, 2), "and nowhere else on the bar");
            check(openAlertWindow() != nullptr, "a report opens an alert window");
            if (CAlert* alert = openAlertWindow()) {
                // Its title bar drags it.
                alertLeft = alert->x;
                alertTop = alert->y;
                const int grabX = alert->absX() + alert->width / 2, grabY = alert->titleArea.absY() + 5;
                // A drag is press, move, release. The release is at the moved point, so the window
                // should end 30 right and 20 down of the place remembered above.
                platform::testing::pushMouseButton(grabX, grabY, true);
                platform::testing::pushMotion(grabX + 30, grabY + 20);
                platform::testing::pushMouseButton(grabX + 30, grabY + 20, false);
            }
            break;
        }
        // The position is checked one frame after the drag, the drawn title one frame later still,
        // when the window has been presented at its new place.
        case 31:
            if (CAlert* alert = openAlertWindow())
                check(alert->x == alertLeft + 30 && alert->y == alertTop + 20, "the alert follows its title bar");
            break;
        case 32:
            if (CAlert* alert = openAlertWindow()) {
                check(titleShown(*alert), "and is drawn where it went");
                clickChild(*alert, "butn");
            }
            break;
        case 35:
            check(openAlertWindow() == nullptr, "its OK closes it");
            clickTitle(*bar, 0);
            clickItem(*bar, 0, 3);  // Return to Intro
            break;
        default:
            // This is reached at frame 45 only with a bar present. The second flight quits about
            // three frames in, so a bar this late means that the first flight never ended.
            if (frame == 45) check(false, "the return to the intro ended the flight");
            if (flights == 2 && frame == frameOfSecondFlight + 3) {
                check(questionsOpen() == 0, "no question left");
                // Here the question is opened and confirmed by direct calls, as the earlier steps
                // have already tested the way through the menu.
                bar->quitCommand();
                if (bar->quitDialog) bar->quitDialog->ok();
            }
            if (frame > 70) quitRequested = 1;  // a safety net
            break;
    }
}

int flyWithTheMenuBar() {
    // Works on a copy of the program's folders, so the settings written at shutdown land in the
    // copy. The current-folder object is declared after the folder and is therefore undone first.
    TempFolder folder;
    for (const char* sub : {"data", "system", "art", "world", "UI", "models"})
        std::filesystem::copy(std::string(ZYL_PROGRAM_DIR) + "/" + sub, folder / sub,
                              std::filesystem::copy_options::recursive);
    ScopedCurrentFolder inFolder(folder.path());
    if (const int failed = program_window::openSoftwareWindow()) return failed;

    startUp(0, nullptr);
    // Set after start-up and before the loop: the loop's events drive the script, and without them
    // nothing would ask it to quit.
    setShellTrace(onShell);
    shellLoop();
    check(flights == 2, "debg returned to the intro, which started the default flight again");
    check(quitRequested == 1, "the confirmed question quits");
    shutDown();
    // The file is looked for only after shutDown, which has to be complete before the settings can
    // be judged.
    check(std::filesystem::exists(std::filesystem::path(folder.path()) / "system" / "zyl.ini"), "the settings written");
    std::ifstream ini(std::filesystem::path(folder.path()) / "system" / "zyl.ini", std::ios::binary);
    const std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    check(settings.find("[Windows]") != std::string::npos && settings.find("WindowX_intr=") != std::string::npos,
          "the intro, centred by the shell, keeps its place under Windows");
    return failures;
}

TEST(MenuBarWindow, TitlesItemsKeysAndTheQuitQuestionInTheProgramsWindow) {
    // The child is a fresh start of the test binary, so the counters above begin at zero in it.
    // Its exit code is the number of failures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyWithTheMenuBar()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
