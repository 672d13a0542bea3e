// The intro's situation list in the program's real window, thirty situations long, its
// drawing read from the presented frame: its scroll bar shows, a click on the bar's track
// scrolls the rows, a click on a row fills it in the theme's HILITE colour, and a double
// click on it flies that situation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/theme.h"
#include "ui/windows/shellwindows.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
constexpr int kSituations = 30;
// Frames a step may wait for what it caused before it counts as failed.
constexpr int kPatience = 200;

void check(bool ok, const char* what) { run.check(ok, what); }

// The HILITE colour of the default theme's list as the screen shows it, 0xRRGGBB: the
// toolkit draws with the palette's nearest entry. False when the theme has none.
bool themeHilite(std::uint32_t& rgb) {
    if (!themeManager) return false;
    const CWidgetData* widget = themeManager->findWidget("List", themeManager->findTheme(makeTag("defa")));
    const CWidgetData::SColourEntry* hilite = widget ? widget->findColour("HILITE") : nullptr;
    if (!hilite) return false;
    const int i = nearestPaletteIndex(hilite->r, hilite->g, hilite->b, 0, 255);
    rgb = static_cast<std::uint32_t>(vgaPalette[i * 3]) << 16 | vgaPalette[i * 3 + 1] << 8 | vgaPalette[i * 3 + 2];
    return true;
}

bool nearColour(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8) return false;
    return true;
}

program_window::SPresentedFrame presented;

// The frame on the screen now, as 0xRRGGBB pixels; false when it cannot be read.
bool readScreen() { return presented.read(); }

// The share, in percent, of the shown pixels of the screen rectangle in the colour.
int percentIn(int left, int top, int right, int bottom, std::uint32_t rgb) {
    if (!readScreen()) return -1;
    int inColour = 0, all = 0;
    for (int y = std::max(0, top); y < std::min(presented.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(presented.width, right); ++x) {
            ++all;
            inColour += nearColour(presented.at(x, y), rgb);
        }
    return all ? inColour * 100 / all : -1;
}

// How many different colours the screen rectangle shows.
int coloursIn(int left, int top, int right, int bottom) {
    if (!readScreen()) return 0;
    std::vector<std::uint32_t> seen;
    for (int y = std::max(0, top); y < std::min(presented.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(presented.width, right); ++x) {
            const std::uint32_t p = presented.at(x, y);
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        }
    return static_cast<int>(seen.size());
}

// The screen band of the row inside the list: [top, bottom); false when it is not shown.
bool rowBand(const CTableList& list, int row, int x, int& top, int& bottom) {
    top = bottom = -1;
    for (int y = 0; y < list.height; ++y) {
        const bool in = list.rowAt(x, y) == row;
        if (in && top < 0) top = y;
        if (!in && top >= 0) {
            bottom = y;
            break;
        }
    }
    if (top >= 0 && bottom < 0) bottom = list.height;
    top += list.absY();
    bottom += list.absY();
    return top >= list.absY();
}

std::string chosenName;  // the situation the double click flies

// The intro that runs the test's script in its idle steps, one step a frame.
class CScriptedIntro : public CUIIntroDialog {
public:
    void idle() override {
        CUIIntroDialog::idle();
        run.frame = ++frame_;  // failures tell the intro's step they came in
        CTableList* list = situationTable();
        if (!list) {
            check(false, "the intro has its situation list");
            choice = makeTag("quit");
            return;
        }
        CScrollBar* bar = list->verticalScrollBar();
        const int rowX = 30;
        switch (step_) {
            case 0:
                // Until the intro shows on the screen: the first frames still show what was there.
                if (!bar ||
                    coloursIn(bar->absX(), bar->absY(), bar->absX() + bar->width, bar->absY() + bar->height) < 2) {
                    if (waited() > kPatience) fail("the intro's list shows its drawn scroll bar");
                    return;
                }
                check(list->rowCount() == kSituations, "the list holds every situation");
                check(bar && bar->isVisible(), "the list has its vertical scroll bar");
                if (!bar) break;
                check(bar->absX() >= list->absX() && bar->absX() + bar->width <= list->absX() + list->width,
                      "the bar lies inside the list");
                check(list->topRow() == 0, "the first row shows first");
                // The track halfway down: below the thumb, above the lower arrow's zone.
                platform::testing::pushMotion(bar->absX() + bar->width / 2, bar->absY() + bar->height / 2);
                platform::testing::pushClick(bar->absX() + bar->width / 2, bar->absY() + bar->height / 2);
                next();
                return;
            case 1:
                if (list->topRow() <= 0) {
                    if (waited() > kPatience) fail("a click on the track scrolls the rows");
                    return;
                }
                row_ = list->topRow() + 1;
                if (!rowBand(*list, row_, rowX, top_, bottom_)) {
                    fail("the row below the top one shows");
                    return;
                }
                platform::testing::pushClick(list->absX() + rowX, (top_ + bottom_) / 2);
                next();
                return;
            case 2: {
                if (!list->isRowSelected(row_)) {
                    if (waited() > kPatience) fail("a click selects the row");
                    return;
                }
                std::uint32_t hilite = 0;
                if (!themeHilite(hilite)) {
                    fail("the default theme gives lists a HILITE colour");
                    return;
                }
                // The selection shows from the next frame drawn on.
                const int right = (bar ? bar->absX() : list->absX() + list->width) - 2;
                if (percentIn(list->absX() + 2, top_, right, bottom_, hilite) <= 50) {
                    if (waited() > kPatience) fail("the selected row is filled in the theme's HILITE colour");
                    return;
                }
                chosenName = list->getCellText(row_, 0);
                platform::testing::pushClick(list->absX() + rowX, (top_ + bottom_) / 2);
                platform::testing::pushClick(list->absX() + rowX, (top_ + bottom_) / 2);
                next();
                return;
            }
            default:
                if (waited() > kPatience) fail("a double click on the row flies it");
                return;
        }
        choice = makeTag("quit");
    }

private:
    void next() {
        ++step_;
        stepStart_ = frame_;
    }
    int waited() const { return frame_ - stepStart_; }
    void fail(const char* what) {
        check(false, what);
        choice = makeTag("quit");
    }

    int frame_ = 0, step_ = 0, stepStart_ = 0;
    int row_ = -1, top_ = 0, bottom_ = 0;
};

CUIIntroDialog* makeScriptedIntro() { return new CScriptedIntro; }

bool flown = false;

void onShell(const char* what) {
    const std::string event = what;
    if (event == "flight") {
        flown = true;
        const std::string path = shellSituationPath();
        check(!chosenName.empty() && path.find(chosenName) != std::string::npos,
              "the situation flown is the one double-clicked");
    }
    if (event == "frame") quitRequested = 1;
}

int flyFromTheList() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    // Thirty situations, each a copy of the default flight; the program's own go.
    std::vector<std::filesystem::path> own;
    for (const auto& entry : std::filesystem::directory_iterator("world"))
        if (entry.path().extension() == ".sit" || entry.path().extension() == ".SIT") own.push_back(entry.path());
    if (!std::filesystem::exists("world/default.sit")) return 102;
    for (int i = 1; i <= kSituations; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "world/Sit%02d.sit", i);
        std::filesystem::copy_file("world/default.sit", name);
    }
    for (const auto& path : own) std::filesystem::remove(path);
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    showIntroDialog = 1;
    setIntroDialogMaker(makeScriptedIntro);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(flown, "the double click started a flight");
    return run.failures;
}

TEST(IntroListWindow, TheSituationListScrollsHighlightsAndFliesTheDoubleClickedRow) {
    if (!std::filesystem::exists(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI" / "Themes" / "default.sch"))
        GTEST_SKIP() << "the program folder has no default theme";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyFromTheList()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
