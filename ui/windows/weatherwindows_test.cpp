/*
 * Drives the cloud, wind and further weather dialogs through their own controls and checks what
 * they show and what they write. The usual path is to set fields in the weather the dialogs open
 * on, build a dialog, work its popups, sliders and text fields by tag, press a button, and then
 * read the weather back at the selected point. One fixture serves the three suites under different
 * alias names. Frames are simulated by passing tick readings by hand, so a refresh depends on the
 * numbers given and not on real time.
 */
#include "ui/windows/weatherwindows.h"

#include <gtest/gtest.h>

#include <string>

#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/environment.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/testing/dialog_controls.h"
#include "ui/windows/testing/plan_window.h"
#include "wincore/clock.h"

namespace {

// The selected waypoint and the remembered winds layer live outside the dialogs and outlast them.
// Both are reset before and after each test, so the result of one test does not depend on which
// ran before it.
class WeatherDialogTest : public PlanWindowTest {
protected:
    WeatherDialogTest() : PlanWindowTest("envt") {}
    // The base set-up runs first and the base tear-down last, so the plan manager is touched only
    // between the two.
    void SetUp() override {
        PlanWindowTest::SetUp();
        uiPlanManager->selectWaypoint(nullptr);
        setWindsLayer(0);
    }
    void TearDown() override {
        uiPlanManager->selectWaypoint(nullptr);
        setWindsLayer(0);
        PlanWindowTest::TearDown();
    }
    // Hands out a reference, so a test changes the weather in place: before the dialog is built to
    // set what it opens on, or while it is open to give a refresh something to find.
    static CWeatherStatus& reported() { return dialogtesting::heldSelectedWeather(); }
    static void press(CComponent& window, const char* id) { dialogtesting::press(window, id); }
    static std::string text(CContainer& window, const char* id) { return dialogtesting::childText(window, id); }
    static bool enabled(CComponent& window, const char* id) { return dialogtesting::childEnabled(window, id); }
    // What an apply wrote: the global weather at the selected point.
    static CWeatherStatus written() {
        // The position is looked up again on each call and the status is returned by value, so a
        // copy taken before an apply can be compared with one taken after it.
        SPosition at;
        uiPlanManager->getSelectedPosition(at);
        CWeatherStatus status;
        weather->getStatusAt(status, at);
        return status;
    }
    // The item is unsigned because some popups number their items with tags, while the cloud
    // popups use small tokens. A failed assertion here leaves only this helper; the calling test
    // carries on.
    static void choose(CComponent& window, const char* id, std::uint32_t item) {
        auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)));
        ASSERT_NE(popup, nullptr) << id;
        popup->setValue(static_cast<int>(item));
    }
    // Gives null both when there is no such child and when the child is of another type. The
    // helper below checks for that, while tests that read a slider directly rely on its being
    // there.
    static CSlider* slider(CComponent& window, const char* id) {
        return dynamic_cast<CSlider*>(window.findById(makeTag(id)));
    }
    static void slide(CComponent& window, const char* id, float value) {
        CSlider* s = slider(window, id);
        ASSERT_NE(s, nullptr) << id;
        s->value = value;
        // Storing the value moves nothing else. This call lets the window react, so titles, labels
        // and the chosen layer follow as they would after a drag.
        s->valueChanged();
    }
};

// ---- clouds ----

using CloudsTest = WeatherDialogTest;

// Fractions are dropped, not rounded: 4500.9 shows as 4500 and 799.6 as 799.
TEST_F(CloudsTest, OpensOnTheWeathersLayersCutToWholeFeet) {
    CWeatherStatus& status = reported();
    status.setCloudCover(0, 4);
    status.setCloudBase(0, 4500.9f);
    status.setCloudReserved(0, 799.6f);
    // Cover 1 is the clear state. The base of 9000 stored with it must not show, and both fields
    // of that layer stay disabled.
    status.setCloudCover(1, 1);
    status.setCloudBase(1, 9000.0f);
    CUIClouds window;
    EXPECT_EQ(window.id, makeTag("clds"));
    EXPECT_EQ(window.getChildValue(makeTag("typ1")), 4);
    EXPECT_EQ(text(window, "bas1"), "4500");
    EXPECT_EQ(text(window, "hgt1"), "799");
    EXPECT_TRUE(enabled(window, "bas1"));
    EXPECT_EQ(window.getChildValue(makeTag("typ2")), 1);
    EXPECT_EQ(text(window, "bas2"), "") << "no layer shows no base";
    EXPECT_FALSE(enabled(window, "bas2"));
    EXPECT_FALSE(enabled(window, "hgt2"));
}

TEST_F(CloudsTest, EachPopupListsTheCoverTokensFromNoneToOvercast) {
    CUIClouds window;
    for (const char* id : {"typ1", "typ2", "typ3"}) {
        auto* popup = dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->getMenu(), nullptr);
        // With a null buffer of length 0 the call only answers whether the item exists. Tokens 1
        // to 5 do, and 0 and 6 check that the list ends there on both sides.
        for (int token = 1; token <= 5; ++token) EXPECT_TRUE(popup->getMenu()->getItemText(token, false, nullptr, 0));
        EXPECT_FALSE(popup->getMenu()->getItemText(0, false, nullptr, 0));
        EXPECT_FALSE(popup->getMenu()->getItemText(6, false, nullptr, 0));
    }
}

TEST_F(CloudsTest, SwitchingALayerOnFillsTheWeathersValuesOrTheDefaults) {
    // Base and height fall back separately, and a stored 0 counts as not set. For the second
    // layer, a base of 3200.5 with height 0 shows 3200 from the weather beside the default height
    // of 1000. The third layer with base 0 and height 750 shows the default 20000 beside 750.
    struct Case {
        unsigned layer;
        float base, height;
        const char *shownBase, *shownHeight;
    } cases[] = {{0, 0, 0, "5000", "500"},
                 {1, 0, 0, "10000", "1000"},
                 {2, 0, 0, "20000", "2000"},
                 {1, 3200.5f, 0, "3200", "1000"},
                 {2, 0, 750, "20000", "750"}};
    for (const Case& c : cases) {
        CWeatherStatus& status = reported();
        // All three layers start clear, so choosing cover 3 below really is a change from off to
        // on, which is what fills the fields.
        for (unsigned n = 0; n < 3; ++n) status.setCloudCover(n, 1);
        status.setCloudBase(c.layer, c.base);
        status.setCloudReserved(c.layer, c.height);
        CUIClouds window;
        // Layers count from 0 but the control ids from 1, so layer 2 is reached through "typ3",
        // "bas3" and "hgt3".
        const std::string digit(1, static_cast<char>('1' + c.layer));
        choose(window, ("typ" + digit).c_str(), 3);
        EXPECT_TRUE(enabled(window, ("bas" + digit).c_str()));
        EXPECT_TRUE(enabled(window, ("hgt" + digit).c_str()));
        EXPECT_EQ(text(window, ("bas" + digit).c_str()), c.shownBase) << c.layer;
        EXPECT_EQ(text(window, ("hgt" + digit).c_str()), c.shownHeight) << c.layer;
    }
}

TEST_F(CloudsTest, ALayerSwitchedOffIsEmptiedAndApplyWritesOnlyItsCover) {
    CWeatherStatus& status = reported();
    status.setCloudCover(0, 4);
    status.setCloudBase(0, 3000.0f);
    status.setCloudReserved(0, 800.0f);
    status.setCloudCover(1, 2);
    status.setCloudBase(1, 6000.0f);
    status.setCloudReserved(1, 400.0f);
    CUIClouds window;
    // Item 1 is the clear cover: choosing it blanks and disables the layer's two fields at once,
    // before anything is applied.
    choose(window, "typ1", 1);
    EXPECT_EQ(text(window, "bas1"), "");
    EXPECT_EQ(text(window, "hgt1"), "");
    EXPECT_FALSE(enabled(window, "bas1"));
    EXPECT_FALSE(enabled(window, "hgt1"));
    // Typed text keeps its fraction when written, so 6500.7 comes back whole. The cut to whole
    // feet belongs to the display only.
    window.setChildText(makeTag("bas2"), "6500.7");
    window.setChildText(makeTag("hgt2"), "many");
    press(window, "set!");
    EXPECT_EQ(window.resultId, 0u) << "Apply leaves the dialog open";
    const CWeatherStatus out = written();
    EXPECT_EQ(out.getCloudCover(0), 1);
    EXPECT_FLOAT_EQ(out.getCloudBase(0), 3000.0f) << "the switched-off layer keeps its base";
    EXPECT_FLOAT_EQ(out.getCloudReserved(0), 800.0f);
    EXPECT_EQ(out.getCloudCover(1), 2);
    EXPECT_FLOAT_EQ(out.getCloudBase(1), 6500.7f);
    EXPECT_FLOAT_EQ(out.getCloudReserved(1), 0.0f) << "text that is no number reads 0";
}

TEST_F(CloudsTest, AfterApplyTheNextFrameRewritesEveryFieldAndTheReport) {
    // The report has to be open and carry this id before the apply, since the dialog's next frame
    // is expected to update it as well.
    auto* report = new CUIEnvironment;
    report->id = makeTag("envr");
    auto* window = new CUIClouds;
    choose(*window, "typ1", 5);
    window->setChildText(makeTag("bas1"), "2500");
    window->setChildText(makeTag("hgt1"), "1500");
    press(*window, "set!");
    window->setChildText(makeTag("hgt1"), "99");  // typed after the apply
    // Five seconds is short of the thirty-second period that the periodic refresh test pins down,
    // so the rewriting seen here can come only from the apply having forced it.
    const std::uint32_t start = 5 * kTicksPerSecond;
    window->tick(start);
    EXPECT_EQ(text(*window, "hgt1"), "1500");
    EXPECT_EQ(window->getChildValue(makeTag("typ1")), 5);
    CTableList* clouds = report->cloudTable();
    ASSERT_NE(clouds, nullptr);
    // The first cloud layer appears in row 2 of the report's table, with its cover in column 0 and
    // its base in column 1.
    EXPECT_STREQ(clouds->getCellText(2, 0), "overcast");
    EXPECT_STREQ(clouds->getCellText(2, 1), "2500 ft");
    // The tick uses up the request. If the flag stayed set, each later frame would overwrite what
    // the user is typing.
    EXPECT_EQ(window->forceRefresh, 0);

    // A later frame that is neither due nor forced leaves typed text alone.
    window->setChildText(makeTag("hgt1"), "99");
    window->tick(start + kTicksPerSecond);
    EXPECT_EQ(text(*window, "hgt1"), "99");
    delete window;
    delete report;
}

TEST_F(CloudsTest, ThePeriodicRefreshRewritesOnlyWhatDiffersFromTheOpeningWeather) {
    CWeatherStatus& status = reported();
    status.setCloudCover(0, 3);
    status.setCloudBase(0, 4000.0f);
    status.setCloudReserved(0, 600.0f);
    CUIClouds window;
    window.setChildText(makeTag("bas1"), "111");
    window.setChildText(makeTag("hgt1"), "222");
    // Only the base moves away from the opening weather, 4000 to 7000, while the height stays 600.
    // The typed 111 is therefore replaced and the typed 222 survives, although neither matches the
    // weather.
    reported().setCloudBase(0, 7000.0f);
    window.tick(29 * kTicksPerSecond);
    EXPECT_EQ(text(window, "bas1"), "111") << "the period runs from the clock's start";
    window.tick(30 * kTicksPerSecond);
    EXPECT_EQ(text(window, "bas1"), "7000");
    EXPECT_EQ(text(window, "hgt1"), "222") << "an unchanged height keeps what was typed";

    // A new selected waypoint refreshes at once.
    window.setChildText(makeTag("bas1"), "111");
    // The weather has not changed since the last refresh, yet 111 is replaced again. The notice
    // acts within the call, with no tick in between.
    window.notify(makeTag("done"), makeTag("wayp"), nullptr);
    EXPECT_EQ(text(window, "bas1"), "7000");
}

TEST_F(CloudsTest, OKWritesTheLayersAndCancelChangesNothing) {
    // Cancel goes first, while this test has not yet applied anything.
    for (const char* ending : {"canc", "butn"}) {
        CWeatherStatus& status = reported();
        status.setCloudCover(2, 1);
        // Read back instead of assumed to be 1, because the weather a dialog opens on and the
        // weather it writes to are reached by different calls.
        const std::int32_t before = written().getCloudCover(2);
        auto* window = new CUIClouds;
        // The dialog deletes itself when it ends. The guarded pointer turns null then, and is
        // tested in place of the raw pointer, which must not be used after the press.
        SafePtr<CComponent> alive(window);
        choose(*window, "typ3", 4);
        press(*window, ending);
        EXPECT_FALSE(alive) << ending << " ends the dialog";
        // Reached only if the expectation above failed, to keep the window from staying on the
        // desktop for later tests.
        if (alive) delete window;
        EXPECT_EQ(written().getCloudCover(2), std::string(ending) == "butn" ? 4 : before) << ending;
    }
}

TEST_F(CloudsTest, FindEnvironmentWindowSearchesNestedContainersForTheId) {
    EXPECT_EQ(findEnvironmentWindow(makeTag("envr"), desktop), nullptr);
    auto* holder = new CZylWindow(nullptr);
    auto* report = new CUIEnvironment;
    report->id = makeTag("envr");
    // The report now sits one level below the desktop's own children, so a search that looked only
    // at those would miss it.
    holder->addChild(report);
    EXPECT_EQ(findEnvironmentWindow(makeTag("envr"), desktop), report);
    EXPECT_EQ(findEnvironmentWindow(makeTag("envx"), desktop), nullptr);
    EXPECT_EQ(findEnvironmentWindow(makeTag("envr"), nullptr), nullptr);
    // Only the holder is deleted, as the report is its child by now.
    delete holder;
}

// ---- winds ----

using WindsTest = WeatherDialogTest;

TEST_F(WindsTest, TheSliderPicksTheLayerAndItsTitle) {
    CWeatherStatus& status = reported();
    status.windHeading = 250;
    status.windSpeed = 12;
    status.windGust = 0;
    // The entries hold heading, speed and gust after the leading flag. Slider position 0 is the
    // surface and position n shows entry n - 1, so entry 4 appears at 5 and entry 14 at 15.
    status.windsAloft[4] = {false, 300, 40, 55};
    status.windsAloft[14] = {false, 10, 90, 0};
    CUIWinds window;
    EXPECT_EQ(window.id, makeTag("wind"));
    window.tick(1);
    // Rows with null fields check the title alone. A gust of 0 is expected as an empty field, not
    // as "0".
    struct Case {
        float slider;
        const char *title, *heading, *speed, *gust;
    } cases[] = {{5, "Winds Aloft (15000 ft)", "300", "40", "55"},
                 {15, "Winds Aloft (60,000 ft)", "10", "90", ""},
                 {1, "Winds Aloft (3000 ft)", nullptr, nullptr, nullptr},
                 {14, "Winds Aloft (42000 ft)", nullptr, nullptr, nullptr},
                 {0, "Surface Winds", "250", "12", ""}};
    for (const Case& c : cases) {
        slide(window, "walt", c.slider);
        EXPECT_EQ(window.layer, static_cast<int>(c.slider));
        EXPECT_EQ(text(window, "wher"), c.title);
        // The layer and title follow the slider at once, but the three fields are read only after
        // a frame. The reading is 2 on each pass, so from the second row on no time has passed and
        // the new layer alone must bring the new values.
        window.tick(2);
        if (!c.heading) continue;
        EXPECT_EQ(text(window, "head"), c.heading) << c.slider;
        EXPECT_EQ(text(window, "sped"), c.speed) << c.slider;
        EXPECT_EQ(text(window, "gust"), c.gust) << c.slider;
    }
}

TEST_F(WindsTest, ApplyCutsTypedNumbersAndWritesOnlyWhatChanged) {
    CWeatherStatus& status = reported();
    status.windHeading = 90;
    status.windSpeed = 10;
    status.windGust = 0;
    // Heading and speed differ from layer to layer, so a write that landed in the wrong layer
    // would show up.
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i) status.windsAloft[i] = {false, 40 + i, 20 + i, 0};
    const CWeatherStatus before = status;
    CUIWinds window;
    window.tick(1);
    // Only the heading is edited, and 270.9 is stored as 270. Since the surface speed stays at 10,
    // the layers aloft must keep both speed and heading.
    window.setChildText(makeTag("head"), "270.9");
    press(window, "set!");
    CWeatherStatus out = written();
    EXPECT_EQ(out.windHeading, 270);
    EXPECT_EQ(out.windSpeed, 10);
    EXPECT_EQ(out.windGust, 0) << "an empty gust field keeps no gust";
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i) {
        EXPECT_EQ(out.windsAloft[i].speed, before.windsAloft[i].speed) << "no new variations, layer " << i;
        EXPECT_EQ(out.windsAloft[i].heading, before.windsAloft[i].heading) << i;
    }

    // Sheared, a new speed leaves the other layers as they are.
    window.tick(2);
    // The box is set before the press because that is when the typed speed is written to the
    // weather.
    window.setChildValue(makeTag("sher"), 1);
    window.setChildText(makeTag("sped"), "25");
    window.setChildText(makeTag("gust"), "33");
    press(window, "set!");
    out = written();
    EXPECT_EQ(out.windSpeed, 25);
    EXPECT_EQ(out.windGust, 33);
    for (int i = 0; i < CWeatherStatus::kWindsAloftLayers; ++i)
        EXPECT_EQ(out.windsAloft[i].speed, before.windsAloft[i].speed) << i;
}

TEST_F(WindsTest, OnlyOKWritesOnClosingAndTheLayerIsRememberedEitherWay) {
    for (const char* ending : {"canc", "butn"}) {
        // Entry 2 is the layer at slider position 3, the one remembered just below.
        reported().windsAloft[2] = {false, 100, 30, 0};
        const std::int32_t before = written().windsAloft[2].heading;
        // Has to come before the window is built, as the constructor takes its starting layer from
        // here.
        setWindsLayer(3);
        auto* window = new CUIWinds;
        EXPECT_EQ(window->layer, 3);
        EXPECT_FLOAT_EQ(slider(*window, "walt")->value, 3.0f);
        EXPECT_EQ(text(*window, "wher"), "Winds Aloft (9000 ft)");
        window->tick(1);
        window->setChildText(makeTag("head"), "200");
        // Moves the slider to the layer it is already on. The 200 just typed has to survive that,
        // or OK would have nothing new to write.
        slide(*window, "walt", 3);
        SafePtr<CComponent> alive(window);
        press(*window, ending);
        EXPECT_FALSE(alive);
        if (alive) delete window;
        EXPECT_EQ(written().windsAloft[2].heading, std::string(ending) == "butn" ? 200 : before) << ending;
        EXPECT_EQ(rememberedWindsLayer(), 3);
    }
    // 40 lies beyond the layers, so the window opens on layer 0 and does not clamp to the highest
    // one.
    setWindsLayer(40);
    CUIWinds window;
    EXPECT_EQ(window.layer, 0) << "a layer out of range starts on the surface";
}

// ---- other weather ----

using MoreWeatherTest = WeatherDialogTest;

TEST_F(MoreWeatherTest, PrecipitationIntensityAndLightningAsApplied) {
    // Rain without an intensity is written as code 4, the same as moderate, while no precipitation
    // writes 0. The lightning value is 0 when the box is off. When it is on, the value depends on
    // kind and intensity together: rain gives 0.5, 0.65 and 0.8 from light to heavy, moderate snow
    // 0.13, and no precipitation 0.1.
    struct Case {
        const char *kind, *intensity;
        bool lightning;
        std::int32_t code;
        float value;
        std::int32_t kindBits;
    } cases[] = {{"rain", "none", false, 4, 0.0f, 0x2000},   {"rain", "hevy", true, 8, 0.8f, 0x2000},
                 {"none", "none", true, 0, 0.1f, 0},          {"snow", "modr", true, 4, 0.13f, 0x4000},
                 {"rain", "lite", true, 2, 0.5f, 0x2000},     {"snow", "vici", false, 1, 0.0f, 0x4000},
                 {"rain", "modr", true, 4, 0.65f, 0x2000}};
    for (const Case& c : cases) {
        CUIMoreEnvironment window;
        choose(window, "type", makeTag(c.kind));
        choose(window, "intn", makeTag(c.intensity));
        // Set directly, even where the dialog disables the box, as it does for snow. The value
        // still counts when applied, hence 0.13 in the moderate snow row.
        window.setChildValue(makeTag("zapp"), c.lightning ? 1 : 0);
        press(window, "set!");
        const CWeatherStatus out = written();
        EXPECT_EQ(out.getIntensity(), c.code) << c.kind << " " << c.intensity;
        EXPECT_NEAR(out.lightning, c.value, 1e-5) << c.kind << " " << c.intensity;
        EXPECT_EQ(out.getPrecipitationKind(), c.kindBits) << c.kind;
    }
}

TEST_F(MoreWeatherTest, PrecipitationGetsACloudToFallFrom) {
    struct Layer {
        std::int32_t cover;
        float base, reserved;
    };
    // The carrying layer ends with at least cover 4, or 5 with lightning. A clear layer also gets
    // base 10000 and height 2000. In the third row lightning passes over the first layer because
    // its base is 18000, so the second goes from cover 2 to 5 and keeps 5000 and 500. Without
    // lightning the first layer carries the rain and stays at 18000.
    struct Case {
        Layer layers[3];
        bool lightning;
        unsigned carrier;
        Layer expected;
    } cases[] = {
        {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, false, 0, {4, 10000, 2000}},
        {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, true, 0, {5, 10000, 2000}},
        // With lightning a layer at 18,000 ft or more is passed over.
        {{{3, 18000, 3000}, {2, 5000, 500}, {1, 0, 0}}, true, 1, {5, 5000, 500}},
        {{{3, 18000, 3000}, {2, 5000, 500}, {1, 0, 0}}, false, 0, {4, 18000, 3000}},
        // The only cloud too high for lightning: the first clear layer below it carries it.
        {{{3, 25000, 3000}, {1, 0, 0}, {1, 0, 0}}, true, 1, {5, 10000, 2000}},
        // No layer at all below 18,000 ft: the first layer, brought down.
        {{{3, 25000, 3000}, {2, 19000, 0}, {4, 30000, 500}}, true, 0, {5, 10000, 3000}},
        // A broken layer already carries it.
        {{{2, 3000, 500}, {4, 8000, 50}, {1, 0, 0}}, false, 1, {4, 8000, 50}},
    };
    for (const Case& c : cases) {
        CWeatherStatus& status = reported();
        // All three layers are set on each pass, clear ones included, so nothing from the case
        // before remains.
        for (unsigned n = 0; n < 3; ++n) {
            status.setCloudCover(n, c.layers[n].cover);
            status.setCloudBase(n, c.layers[n].base);
            status.setCloudReserved(n, c.layers[n].reserved);
        }
        CUIMoreEnvironment window;
        choose(window, "type", makeTag("rain"));
        window.setChildValue(makeTag("zapp"), c.lightning ? 1 : 0);
        press(window, "set!");
        const CWeatherStatus out = written();
        // Only the layer expected to carry the precipitation is checked; the case makes no claim
        // about the other two.
        const unsigned n = c.carrier;
        EXPECT_EQ(out.getCloudCover(n), c.expected.cover) << n;
        EXPECT_FLOAT_EQ(out.getCloudBase(n), c.expected.base) << n;
        EXPECT_FLOAT_EQ(out.getCloudReserved(n), c.expected.reserved) << n;
    }
}

TEST_F(MoreWeatherTest, ControlsFollowTheWeatherAndTheKindChosen) {
    CWeatherStatus& status = reported();
    // Kind and intensity share one field: 0x2000 is rain and 8 is heavy, and the two popups each
    // pick out their own part.
    status.phenomena = 0x2000 | 8;
    status.lightning = 0.5f;
    status.visibility = 12.0f;
    status.altimeter = 30.12;
    status.temperature = 21;
    status.dewPoint = 70;  // beyond the slider
    CUIMoreEnvironment window;
    EXPECT_EQ(window.id, makeTag("env+"));
    // Child values are signed and tags unsigned, so the cast keeps the comparison between like
    // types.
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("type"))), makeTag("rain"));
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("intn"))), makeTag("hevy"));
    EXPECT_EQ(window.getChildValue(makeTag("zapp")), 1);
    EXPECT_TRUE(enabled(window, "zapp"));
    EXPECT_EQ(text(window, "lvis"), "clear");
    EXPECT_NEAR(slider(window, "altm")->value, 30.12f, 1e-4);
    EXPECT_FLOAT_EQ(slider(window, "temp")->value, 21.0f);
    EXPECT_FLOAT_EQ(slider(window, "dewp")->value, slider(window, "dewp")->maximum);

    choose(window, "type", makeTag("none"));
    EXPECT_FALSE(enabled(window, "intn"));
    EXPECT_FALSE(enabled(window, "zapp"));
    EXPECT_EQ(window.getChildValue(makeTag("intn")), -1) << "the intensity is cleared";
    // The intensity was cleared just before, so choosing a kind again has to supply one, and that
    // is moderate. Lightning stays disabled, because snow does not offer it.
    choose(window, "type", makeTag("snow"));
    EXPECT_TRUE(enabled(window, "intn"));
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("intn"))), makeTag("modr"));
    EXPECT_FALSE(enabled(window, "zapp"));

    slide(window, "visi", 4.0f);
    EXPECT_NE(text(window, "lvis"), "clear");
    // At 10 the label already reads "clear", as it did for the 12 the window opened on; at 4 it
    // does not.
    slide(window, "visi", 10.0f);
    EXPECT_EQ(text(window, "lvis"), "clear");

    window.setChildText(makeTag("lvis"), "");
    // Cut toward zero: -5.6 is written as -5, not -6.
    slide(window, "temp", -5.6f);
    press(window, "set!");
    EXPECT_EQ(written().temperature, -5);
    EXPECT_EQ(written().getPrecipitationKind(), 0x4000);
}

TEST_F(MoreWeatherTest, OKAppliesAndRefreshesTheReportAndCancelChangesNothing) {
    auto* report = new CUIEnvironment;
    report->id = makeTag("envr");
    for (const char* ending : {"canc", "butn"}) {
        // Cleared on each pass, so rain found afterwards can only come from the press that
        // follows.
        reported().phenomena = 0;
        const std::int32_t before = written().getPrecipitationKind();
        auto* window = new CUIMoreEnvironment;
        SafePtr<CComponent> alive(window);
        choose(*window, "type", makeTag("rain"));
        press(*window, ending);
        EXPECT_FALSE(alive);
        if (alive) delete window;
        const bool ok = std::string(ending) == "butn";
        EXPECT_EQ(written().getPrecipitationKind(), ok ? 0x2000 : before) << ending;
        char precipitation[64] = {};
        // The test never ticks the report itself, so its text has to be brought up to date by the
        // OK press.
        report->getChildText(makeTag("prec"), precipitation, sizeof precipitation);
        if (ok) {
            EXPECT_STREQ(precipitation, "Rain") << "the open report follows";
        }
    }
    delete report;
}

}  // namespace
