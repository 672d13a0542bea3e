// The nav log's headings in the program's window: opened from the Navigation menu, in its full
// and its small layout, every heading stands over the column of values it names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/drawsurface.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/navlog.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun columnsRun;
// Turns true only when the script reaches its last step with both layouts counted, which tells a
// full run from one that ended early.
bool columnsDone = false;
int layoutsSeen = 0;

// The headings in the order of the table's columns from the second on (the first marks the
// waypoints passed and has none).
constexpr const char* kHeadings[] = {"Waypoint", "Ident", "Dist", "TC", "Var", "MC", "Knots", "Alt"};

// Compares tags, not titles, and gives the first match; callers must test for -1 before using the
// result as an index.
int menuIndexOf(const CUIMenu& bar, const char* id) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag(id)) return i;
    return -1;
}

// Walks the tree depth first, a component before its children. Null children are skipped, and so
// is a component that returns itself as a child, which would otherwise recurse without end.
void collectLabels(CComponent* component, std::vector<CLabel*>& labels) {
    if (auto* label = dynamic_cast<CLabel*>(component)) labels.push_back(label);
    for (int i = 0; i < component->childCount(); ++i)
        if (CComponent* child = component->childAt(i); child && child != component) collectLabels(child, labels);
}

// The match is on the exact text, and the first label in tree order wins. Labels without text are
// passed over, since building a string from null is undefined.
CLabel* headingOf(CUINavLog& log, const char* text) {
    std::vector<CLabel*> labels;
    collectLabels(&log, labels);
    for (CLabel* label : labels)
        if (label->text && std::string(label->text) == text) return label;
    return nullptr;
}

// Each heading lies within the screen span of its column, as the table draws it, and shows
// its whole text.
void checkHeadings(CUINavLog& log) {
    CTableList* list = log.table();
    columnsRun.check(list && list->columnCount() == 9, "the log's table has its nine columns");
    if (!list || list->columnCount() != 9) return;
    // Column 0 has no heading, so the walk starts at its right edge. With the table at 100 and
    // drawn widths of 20 and 60, column 1 spans 120 to 180; a heading at 125 that is 50 wide ends
    // at 175 and passes.
    int left = list->absX() + list->drawnWidth(0);
    for (int c = 1; c < 9; ++c) {
        const int right = left + list->drawnWidth(c);
        CLabel* heading = headingOf(log, kHeadings[c - 1]);
        columnsRun.check(heading != nullptr, "every column has its heading");
        if (heading) {
            const int x = heading->absX();
            // Touching either edge still counts as over the column.
            const bool over = x >= left && x + heading->width <= right;
            if (!over)
                std::fprintf(stderr, "%s: heading %d-%d, column %d-%d\n", kHeadings[c - 1], x, x + heading->width,
                             left, right);
            columnsRun.check(over, "a heading stands over its column");
            // The text is measured in the current draw font, so the heading's own font has to be
            // set first.
            setDrawFont(heading->font);
            columnsRun.check(CDrawSurface::textWidth(heading->text) <= heading->width, "a heading shows whole");
        }
        // Moves on even when a heading was missing, so one failure doesn't shift the spans of the
        // columns after it.
        left = right;
    }
}

// Gives null both when no component has the tag and when the one found is of another type.
CUINavLog* openLog() { return dynamic_cast<CUINavLog*>(desktop->findById(makeTag("navl"))); }

// Step 3 opens the menu, 5 picks the log, 8 checks the full layout and clicks the layout button,
// and 11 checks the small layout and quits.
void onColumnsShell(const char* what) {
    if (!columnsRun.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || columnsRun.flightFrame < 0) return;
    const int menu = menuIndexOf(*bar, "plan");
    const int step = columnsRun.frame - columnsRun.flightFrame;
    if (step == 3) {
        columnsRun.check(menu >= 0, "the bar has the Navigation menu");
        if (menu >= 0) platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
    } else if (step == 5 && menu >= 0) {
        const int x = bar->titleLeft(menu) + 20;
        const int y = bar->height + bar->menuAt(menu)->itemTop(1) + kGlyphRows / 2;
        platform::testing::pushMotion(x, y);
        platform::testing::pushClick(x, y);
    } else if (step == 8 || step == 11) {
        // Looked up again at each step, so no pointer is kept across the frames in which the
        // layout changes.
        CUINavLog* log = openLog();
        columnsRun.check(log != nullptr, "the nav log is open");
        if (!log) {
            quitRequested = 1;
            return;
        }
        // Expects compact to be false at step 8 and true at step 11, which also proves that the
        // click on the button took effect.
        columnsRun.check(log->compact == (step == 11), "the layout the log was asked in");
        checkHeadings(*log);
        ++layoutsSeen;
        // Its layout button switches the log to the other layout.
        CComponent* zoom = log->findById(makeTag("ZOOM"));
        columnsRun.check(zoom != nullptr, "the log has its layout button");
        // Only step 8 with a button found carries on. Without the button the run quits here with
        // layoutsSeen at 1, so columnsDone stays false.
        if (step == 8 && zoom) {
            const int x = zoom->absX() + zoom->width / 2, y = zoom->absY() + zoom->height / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
        } else {
            columnsDone = layoutsSeen == 2;
            quitRequested = 1;
        }
    } else if (step > 40) {
        // Reached from step 41 on if nothing has quit before, so a stalled script fails instead of
        // running on.
        columnsRun.check(false, "the script ran");
        quitRequested = 1;
    }
}

int lookAtTheHeadings() {
    if (const int failed = program_window::runDefaultFlight(onColumnsShell)) return failed;
    // Catches a run that closed before step 11 without any check having failed.
    columnsRun.check(columnsDone, "both layouts were looked at");
    return columnsRun.failures;
}

TEST(NavLogColumnsWindow, EveryHeadingStandsOverItsColumnInBothLayouts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(lookAtTheHeadings()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
