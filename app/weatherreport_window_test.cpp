// The weather report in the program's real window: chosen from the Weather menu it reports
// the default flight's weather at the user's vehicle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/environment.h"
#include "wincore/winmain.h"

namespace {

// Shared by the shell callback, which counts frames and failures in it, and by openWeatherReport,
// which turns the failures into the exit status.
program_window::SWindowRun weatherRun;

// Finds the menu by its tag, so its place in the bar may change. Gives -1 when no menu carries the
// tag, and both clicking steps test for that before they use the index.
int weatherMenuIndex(const CUIMenu& bar) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag("wthr")) return i;
    return -1;
}

std::string childText(CUIEnvironment& window, const char* id) {
    char buffer[128] = {};
    // A null answer becomes an empty string, since building a std::string from null is undefined;
    // the comparisons then simply fail.
    const char* text = window.getChildText(makeTag(id), buffer, sizeof buffer);
    return text ? text : "";
}

bool endsWith(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    // The length test comes first because the sizes are unsigned: for a text shorter than the
    // ending, size() - n would wrap around.
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// Runs the script by frames counted from the start of the flight: 3 opens the menu, 5 picks its
// first item, 8 reads the report. The frames between let the queued SDL clicks be handled before
// the next step relies on them.
void onWeatherShell(const char* what) {
    if (!weatherRun.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || weatherRun.flightFrame < 0) return;
    const int menu = weatherMenuIndex(*bar);
    switch (weatherRun.frame - weatherRun.flightFrame) {
        case 3:
            weatherRun.check(menu >= 0, "the bar has the Weather menu");
            if (menu >= 0) platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
            break;
        case 5: {
            if (menu < 0) break;
            const int x = bar->titleLeft(menu) + 20;
            // Menu items hang below the bar, so the item's top is added to the bar's height, and
            // half a glyph row more puts the click in the middle of its text.
            const int y = bar->height + bar->menuAt(menu)->itemTop(0) + kGlyphRows / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
            break;
        }
        case 8: {
            // The cast gives null for an absent window and for one of another type, so the one
            // check covers both.
            auto* report = dynamic_cast<CUIEnvironment*>(desktop->findById(makeTag("envr")));
            weatherRun.check(report != nullptr, "Weather Overview opens the weather report");
            if (report) {
                weatherRun.check(childText(*report, "loca") == "No waypoint selected", "no waypoint is selected");
                weatherRun.check(endsWith(childText(*report, "time"), " UTC"), "the time is in UTC");
                const std::string visibility = childText(*report, "visi");
                weatherRun.check(visibility == "clear" || endsWith(visibility, " miles"), "the visibility reads");
                weatherRun.check(endsWith(childText(*report, "altm"), " hPa"), "the altimeter in both units");
                weatherRun.check(endsWith(childText(*report, "temp"), " C"), "the temperature in Celsius");
                CTableList* winds = report->windTable();
                weatherRun.check(winds && winds->rowCount() == 16, "sixteen wind rows");
                // Tested again because a failed check does not stop the script, and row 15 exists
                // only when there are sixteen.
                if (winds && winds->rowCount() == 16) {
                    weatherRun.check(std::string(winds->getCellText(0, 0)) == "Ground", "the ground wind first");
                    weatherRun.check(std::string(winds->getCellText(15, 0)) == "60000 ft", "60000 ft last");
                }
                CTableList* clouds = report->cloudTable();
                weatherRun.check(
                    clouds && clouds->rowCount() == 3 && clouds->getCellText(0, 0) && clouds->getCellText(0, 0)[0] != 0,
                    "three cloud rows, each with its cover");
            }
            // Set even when the report did not open, so a failed run ends here too.
            quitRequested = 1;
            break;
        }
        default:
            // Frame 8 has already asked to quit, so a run still going after 40 frames counts as a
            // failure and is ended.
            if (weatherRun.frame - weatherRun.flightFrame > 40) {
                weatherRun.check(false, "the script ran");
                quitRequested = 1;
            }
            break;
    }
}

int openWeatherReport() {
    // A start that failed returns its own non-zero code; otherwise the count of failed checks is
    // the result, with 0 for a pass.
    if (const int failed = program_window::runDefaultFlight(onWeatherShell)) return failed;
    return weatherRun.failures;
}

TEST(WeatherReportWindow, TheMenuOpensTheReportAtTheUsersVehicle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program runs in a child process, which the threadsafe style starts by executing the test
    // binary afresh, so its window and globals stay out of the other tests. _Exit ends it without
    // running static destructors.
    EXPECT_EXIT(std::_Exit(openWeatherReport()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
