/*
 * Drives the weather report window on top of a plan window and checks the texts a user would read.
 * The tests write into the weather record that reported returns, call refreshReport or tick, and
 * read the child texts or table cells back. Times are passed to tick by hand, so the 30 second
 * period is tested without waiting. The button test builds its own menu bar and records which
 * commands arrive there.
 */
#include "ui/windows/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/navdb/flightplan.h"
#include "core/weather/objweather.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/testing/dialog_controls.h"
#include "ui/windows/testing/plan_window.h"
#include "ui/windows/weatherwindows.h"
#include "wincore/clock.h"

namespace {

class WeatherReport : public PlanWindowTest {
protected:
    WeatherReport() : PlanWindowTest("envt") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        // Without a selection the report starts from "No waypoint selected", whatever an earlier
        // test left behind.
        uiPlanManager->selectWaypoint(nullptr);
        situation->situationTime.setDate(7, 4, 2001);
        situation->situationTime.setTime(14, 5, 0, 0);
        // Made last, because the constructor already reads the selection and the simulation's
        // clock.
        window = new CUIEnvironment;
    }
    void TearDown() override {
        // The window goes before the base class tears down, as it is subscribed to the plan
        // manager.
        delete window;
        uiPlanManager->selectWaypoint(nullptr);
        // The layer is remembered outside the window, so it is put back for the next test.
        setWindsLayer(0);
        PlanWindowTest::TearDown();
    }
    // Changes made through this reference show only after the next refresh of the window.
    static CWeatherStatus& reported() { return dialogtesting::heldSelectedWeather(); }
    std::string text(const char* id) {
        char buffer[128] = {};
        const char* t = window->getChildText(makeTag(id), buffer, sizeof buffer);
        // A missing text reads as empty, so a failed lookup ends in a plain mismatch.
        return t ? t : "";
    }
    static std::string cell(CTableList* table, int row, int column) {
        const char* t = table->getCellText(row, column);
        return t ? t : "";
    }

    CUIEnvironment* window = nullptr;
};

TEST_F(WeatherReport, TimeReadsHoursAndTwoDigitMinutesInUTC) {
    struct Case {
        int hour, minute;
        // 5 and 10 minutes lie on either side of the switch to the unpadded template; midnight
        // shows that the hour stays a single digit.
        const char* expected;
    } cases[] = {{14, 5, "14:05 UTC"}, {14, 10, "14:10 UTC"}, {0, 0, "0:00 UTC"}, {9, 59, "9:59 UTC"}};
    for (const Case& c : cases) {
        situation->situationTime.setTime(c.hour, c.minute, 30, 0);
        window->updateTime();
        EXPECT_EQ(text("time"), c.expected);
    }
    // updateTime does not write the date, so this text comes from the refresh in the constructor.
    EXPECT_EQ(text("date"), "7/4/2001");
}

TEST_F(WeatherReport, VisibilityPrecipitationAndScalarsReadAsTheUserSeesThem) {
    // The rows include 10.0, the lowest visibility that reads "clear", and a mask with both the
    // snow and rain bits, where snow wins.
    struct Case {
        float visibility;
        std::int32_t phenomena;
        const char* visi;
        const char* prec;
    } cases[] = {
        {9.5f, 0, "9.50 miles", "none"},
        {10.0f, 0x2000, "clear", "Rain"},
        {0.25f, 0x2000 | 0x2, "0.25 miles", "Light Rain"},
        {3.0f, 0x2000 | 0x8, "3.00 miles", "Heavy Rain"},
        {50.0f, 0x4000 | 0x2000 | 0x8, "clear", "Heavy Snow"},
        {2.0f, 0x4000 | 0x2, "2.00 miles", "Light Snow"},
        {2.0f, 0x4000, "2.00 miles", "Snow"},
    };
    for (const Case& c : cases) {
        CWeatherStatus& status = reported();
        status.visibility = c.visibility;
        status.phenomena = c.phenomena;
        status.altimeter = 29.92;
        status.temperature = -3;
        status.dewPoint = 12;
        window->refreshReport();
        EXPECT_EQ(text("visi"), c.visi);
        EXPECT_EQ(text("prec"), c.prec) << std::hex << c.phenomena;
    }
    // The scalar inputs are the same on each pass, so checking them once after the loop is enough.
    EXPECT_EQ(text("altm"), "29.92\" Hg / 1014 hPa");
    EXPECT_EQ(text("temp"), "-3 C");
    EXPECT_EQ(text("dewp"), "12 C");
    EXPECT_EQ(text("loca"), "No waypoint selected");
}

TEST_F(WeatherReport, CloudLayersStandHighestOnTopAndClearOnesShowNoHeights) {
    CWeatherStatus& status = reported();
    // Emptied first so that the three layers added next become layers 0, 1 and 2.
    status.clearCloudLayers();
    status.addCloudLayer(5, 1200.0f, 3400.0f);
    status.addCloudLayer(1, 5000.0f, 6000.0f);
    // Cover 7 lies outside the known range and must read "unknown" while still showing its
    // heights.
    status.addCloudLayer(7, 9000.0f, 9500.0f);
    window->refreshReport();
    CTableList* clouds = window->cloudTable();
    ASSERT_NE(clouds, nullptr);
    ASSERT_EQ(clouds->rowCount(), 3);
    EXPECT_EQ(clouds->columnCount(), 3);
    // Listed from the top row down, the reverse of the order in which the layers were added.
    const std::vector<std::vector<std::string>> expected = {
        {"unknown", "9000 ft", "9500 ft"}, {"clear", "", ""}, {"overcast", "1200 ft", "3400 ft"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(cell(clouds, row, column), expected[row][column]) << row << "," << column;

    const char* covers[] = {"clear", "clear", "few", "scattered", "broken"};
    for (int cover = 0; cover < 5; ++cover) {
        // Layer 0 is the lowest, so its cover is read from row 2. Cover 5 was already checked
        // above.
        reported().setCloudCover(0, cover);
        window->refreshReport();
        EXPECT_EQ(cell(clouds, 2, 0), covers[cover]) << cover;
    }
}

TEST_F(WeatherReport, WindsRunFromTheGroundTo60000Feet) {
    CWeatherStatus& status = reported();
    status.windHeading = 270;
    status.windSpeed = 12;
    status.windGust = 20;
    // Each layer gets its own heading and speed, so a row that reads the wrong layer is noticed.
    // Only the last layer, 14, has a gust.
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i)
        status.windsAloft[i] = {false, 10 * i, 20 + i, i == 14 ? 55 : 0};
    window->refreshReport();
    CTableList* winds = window->windTable();
    ASSERT_NE(winds, nullptr);
    ASSERT_EQ(winds->rowCount(), 16);
    ASSERT_EQ(winds->columnCount(), 4);
    // Row 14 takes layer 13: heading 10 * 13 = 130 and speed 20 + 13 = 33 at 42000 ft. Row 15
    // takes layer 14 and jumps to 60000 ft.
    struct Row {
        int row;
        const char* cells[4];
    } rows[] = {{0, {"Ground", "270 deg", "12 kts", "gusting 20 kts"}},
                {1, {"3000 ft", "0 deg", "20 kts", ""}},
                {14, {"42000 ft", "130 deg", "33 kts", ""}},
                {15, {"60000 ft", "140 deg", "34 kts", "gusting 55 kts"}}};
    for (const Row& r : rows)
        for (int column = 0; column < 4; ++column) EXPECT_EQ(cell(winds, r.row, column), r.cells[column]) << r.row;
}

TEST_F(WeatherReport, ASelectedWaypointIsReportedAtOnceAndTheTimerWaitsItsPeriod) {
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    ASSERT_NE(plan, nullptr);
    auto* waypoint = new CFPUserWaypoint(makePosition(47.0 * 3600, 8.0 * 3600, 0));
    plan->waypoints.append(waypoint);
    uiPlanManager->selectWaypoint(waypoint);
    // Nothing has called a refresh here; the selection alone must have reached the window.
    EXPECT_EQ(text("loca"), waypoint->getName().text());
    EXPECT_NE(text("loca"), "No waypoint selected");

    // Set after the selection, whose own refresh would otherwise have shown it already.
    reported().visibility = 4.0f;
    window->tick(29 * kTicksPerSecond);
    EXPECT_NE(text("visi"), "4.00 miles") << "the period runs from the clock's start";
    // 40 seconds is past the first period, so this tick reports and the next period runs from 40
    // to 70.
    const std::uint32_t start = 40 * kTicksPerSecond;
    window->tick(start);
    EXPECT_EQ(text("visi"), "4.00 miles");
    reported().visibility = 3.0f;
    // Only the time may follow this change at second 69; the visibility has to wait for second 70.
    situation->situationTime.setTime(14, 10, 0, 0);
    window->tick(start + 29 * kTicksPerSecond);
    EXPECT_EQ(text("time"), "14:10 UTC") << "the time follows every tick";
    EXPECT_EQ(text("visi"), "4.00 miles") << "not yet refreshed";
    window->tick(start + 30 * kTicksPerSecond);
    EXPECT_EQ(text("visi"), "3.00 miles");
}

TEST_F(WeatherReport, ButtonsRunTheMainMenusWeatherCommands) {
    // Static, so the callback below can reach it without a capture; cleared because it outlives a
    // single run of the test.
    static std::vector<std::string> chosen;
    chosen.clear();
    auto* bar = new CZylMenuBar(desktop);
    bar->id = makeTag("MBar");
    CComponentMenu* menu = bar->addMenu(1, "Weather");
    for (const char* command : {"envc", "cwpt", "envm", "date", "envw"}) {
        // The item's id is the command's tag, which lets the callback turn it back into four
        // letters; its buffer has a fifth byte for the terminator.
        const auto item = static_cast<std::int32_t>(makeTag(command));
        menu->addItem(command, item, 0);
        menu->setItemCallback(item, [](std::int32_t, std::int32_t id) {
            char name[5];
            tagToString(static_cast<std::uint32_t>(id), name);
            chosen.emplace_back(name);
        });
    }
    for (const char* id : {"clod", "dcld", "dloc", "doth", "dtim"}) {
        CComponent* control = window->findById(makeTag(id));
        ASSERT_NE(control, nullptr) << id;
        // The control names itself as the source, which is what eventNotice switches on.
        control->notice(control, kNoticeAction, 0);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"envc", "envc", "cwpt", "envm", "date"}));

    // The winds dialog starts on the wind row chosen, when one is.
    CComponent* button = window->findById(makeTag("dwin"));
    ASSERT_NE(button, nullptr);
    // 2 differs from both the default 0 and the row chosen later, so an unwanted change would
    // show.
    setWindsLayer(2);
    button->notice(button, kNoticeAction, 0);
    EXPECT_EQ(rememberedWindsLayer(), 2) << "no row chosen: the layer stays";
    window->windTable()->selectRow(4, false, false);
    CComponent* list = window->windTable();
    list->notice(list, kNoticeAction, 0);
    EXPECT_EQ(rememberedWindsLayer(), 4);
    EXPECT_EQ(chosen.back(), "envw");
    // Five controls in the loop, then the winds button and the winds table.
    EXPECT_EQ(chosen.size(), 7u);
    delete bar;
}

}  // namespace
