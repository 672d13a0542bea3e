/*
 * Drives the weather option windows as a user would and reads the settings records back to see
 * what each edit stored. The fixture saves the five records, starts every test from default-built
 * ones and puts the saved ones back at the end. Its helpers change a control first and send the
 * notice second, because a typed field's number is read from the control when the notice arrives.
 * The tests then check both directions: the control's effect on the record, and the record's
 * effect on what a window shows.
 */
#include "ui/windows/weatheroptions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sim/testing/object_testing.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/source_data.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/plannerweather.h"

namespace {

class WeatherOptionsTest : public ::testing::Test {
protected:
    WeatherOptionsTest() {
        // The members are built before this body runs, so the old records are already saved and
        // the temporary folder is in place when the data is copied.
        copySourceData({"UI"});
        setAreaParams({});
        setPrecipitationParams({});
        setCloudParams({});
        setTemperatureParams({});
        setWindParams({});
    }
    // The records outlive a window and a test, so without this the edits made here would still be
    // set for whatever runs next in the process.
    ~WeatherOptionsTest() override {
        setAreaParams(area_);
        setPrecipitationParams(precipitation_);
        setCloudParams(clouds_);
        setTemperatureParams(temperature_);
        setWindParams(wind_);
    }
    // The zeroed buffer makes a control that yields no text read as an empty string.
    static std::string text(CContainer& window, const char* id) {
        char buffer[64] = {};
        window.getChildText(makeTag(id), buffer, sizeof buffer);
        return buffer;
    }
    // The id must name a child of the window, since the control found is used at once.
    static bool enabled(CContainer& window, const char* id) { return window.findById(makeTag(id))->isEnabled(); }
    // What a user's typing tells the window.
    static void type(CFPWeatherOptions& window, const char* id, const char* typed) {
        window.setChildText(makeTag(id), typed);
        window.eventNotice(window.findById(makeTag(id)), kNoticeTextEdited, 0);
    }
    static void tick(CFPWeatherOptions& window, const char* id) {
        window.setChildValue(makeTag(id), 1);
        window.eventNotice(window.findById(makeTag(id)), kNoticeCheck, 0);
    }
    // The item goes into the control and into the notice's data, so a handler may take it from
    // either.
    static void choose(CFPWeatherOptions& window, const char* id, std::uint32_t item) {
        window.setChildValue(makeTag(id), static_cast<int>(item));
        window.eventNotice(window.findById(makeTag(id)), kNoticeSelect, static_cast<std::intptr_t>(item));
    }

    // These five are filled before the constructor's body resets the records, so they hold the
    // values from before the test.
    SFPAreaParams area_ = getAreaParams();
    SFPPrecipitationParams precipitation_ = getPrecipitationParams();
    SFPCloudParams clouds_ = getCloudParams();
    SFPTemperatureParams temperature_ = getTemperatureParams();
    SFPWindParams wind_ = getWindParams();
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
};

// The records hold feet and the fields miles of 5280 feet. The first window closes with its block,
// so the second can only know the radii from the record.
TEST_F(WeatherOptionsTest, RadiiAreTypedInMilesAndShownWithOneDecimalThenTwoAfterAToggle) {
    {
        CFPWindOptions window;
        EXPECT_FALSE(enabled(window, "cntr")) << "the default area has no radii to type";
        tick(window, "rang");
        EXPECT_EQ(getAreaParams().useDefault, 0);
        EXPECT_TRUE(enabled(window, "cntr"));
        EXPECT_EQ(text(window, "cntr"), "10.00");
        EXPECT_EQ(text(window, "efec"), "30.00");
        type(window, "cntr", "12.5");
        // 12.5 x 5280 = 66000 feet.
        EXPECT_FLOAT_EQ(getAreaParams().centreRadius, 66000.0f);
        type(window, "cntr", "10");
        EXPECT_FLOAT_EQ(getAreaParams().centreRadius, 52800.0f);
        type(window, "efec", "x");
        EXPECT_FLOAT_EQ(getAreaParams().effectRadius, 0.0f) << "text that is no number is 0";
    }
    CFPPrecipitationOptions again;
    EXPECT_EQ(text(again, "cntr"), "10.0");
    EXPECT_EQ(again.getChildValue(makeTag("rang")), 1);
    tick(again, "defa");
    EXPECT_EQ(getAreaParams().useDefault, 1);
    EXPECT_FALSE(enabled(again, "cntr"));
    EXPECT_EQ(text(again, "cntr"), "");
}

TEST_F(WeatherOptionsTest, PrecipitationItemsSetTheAmountKindAndDefault) {
    CFPPrecipitationOptions window;
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("much"))), makeTag("defa"));
    EXPECT_EQ(static_cast<std::uint32_t>(window.getChildValue(makeTag("type"))), makeTag("rain"));
    choose(window, "much", makeTag("lite"));
    EXPECT_EQ(getPrecipitationParams().useDefault, 0);
    EXPECT_EQ(getPrecipitationParams().amount, 2);
    choose(window, "type", makeTag("snow"));
    EXPECT_EQ(getPrecipitationParams().kind, 0x4000);
    // Choosing the default sets the flag alone, so the light amount, 2, is still there for a later
    // return from the default.
    choose(window, "much", makeTag("defa"));
    EXPECT_EQ(getPrecipitationParams().useDefault, 1);
    EXPECT_EQ(getPrecipitationParams().amount, 2) << "the default keeps the amount";
}

// The ids count layers from 1 and the arrays from 0: 'alt2' edits base[1] and 'typ3' edits
// coverage[2].
TEST_F(WeatherOptionsTest, ACloudLayersFieldChangesOnlyItsOwnLayer) {
    CFPCloudOptions window;
    EXPECT_FALSE(enabled(window, "alt2"));
    tick(window, "spec");
    EXPECT_EQ(getCloudParams().interpolate, 0);
    EXPECT_TRUE(enabled(window, "alt2"));
    EXPECT_EQ(text(window, "alt2"), "20000");
    type(window, "alt2", "4500");
    const SFPCloudParams p = getCloudParams();
    EXPECT_FLOAT_EQ(p.base[1], 4500.0f);
    EXPECT_FLOAT_EQ(p.base[0], 10000.0f);
    EXPECT_FLOAT_EQ(p.base[2], 25000.0f);
    // The typed base must not land in a height either.
    for (float h : p.height) EXPECT_NE(h, 4500.0f);
    choose(window, "typ3", 4);
    EXPECT_EQ(getCloudParams().coverage[2], 4);
    EXPECT_EQ(getCloudParams().coverage[1], 2);
}

TEST_F(WeatherOptionsTest, InterpolatingTemperatureEmptiesTheTemperatureAndShowsTheRange) {
    SFPTemperatureParams p;
    p.interpolate = 0;
    // The record is set before the window is built, so the window opens with interpolation off and
    // the tick below is a real change.
    setTemperatureParams(p);
    CFPTemperatureOptions window;
    EXPECT_TRUE(enabled(window, "temp"));
    EXPECT_EQ(text(window, "temp"), "30");
    EXPECT_FALSE(enabled(window, "maxt"));
    tick(window, "intp");
    EXPECT_FALSE(enabled(window, "temp"));
    EXPECT_EQ(text(window, "temp"), "");
    EXPECT_EQ(text(window, "maxt"), "40");
    EXPECT_EQ(text(window, "mint"), "-10");
    type(window, "mint", "-20");
    EXPECT_FLOAT_EQ(getTemperatureParams().minimum, -20.0f);
}

TEST_F(WeatherOptionsTest, AnOpenWindowIsFoundByItsIdAndNotOpenedTwice) {
    EXPECT_EQ(findWeatherOptionsWindow(makeTag("wino")), nullptr);
    CFPWeatherOptions* wind = openWeatherOptionsWindow(makeTag("wino"));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(findWeatherOptionsWindow(makeTag("wino")), wind);
    EXPECT_EQ(openWeatherOptionsWindow(makeTag("wino")), wind);
    // A tag that is none of the four window ids opens nothing.
    EXPECT_EQ(openWeatherOptionsWindow(makeTag("abcd")), nullptr);
    // The test deletes the window itself, while the fixture's desktop still exists.
    delete wind;
}

}  // namespace
