/*
 * Checks the indicator's texts, mode steps and needle column on a receiver whose aircraft stands a
 * chosen distance off a northbound leg. CDIBench links vehicle, receiver and field; the leg comes
 * only with steer(), so the scale, mode and needle tests do without it. Nothing is drawn: results
 * are read from strings, fields and needleX().
 */
#include "ui/gps/gpscdifield.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/kln89_testing.h"

namespace {
SMouseNotice gpscdiClick(std::uint32_t buttons) {
    SMouseNotice notice;
    notice.set(nullptr, kMouseClick, 0.0f, buttons, 0, 0, 1);
    return notice;
}

// A receiver on a vehicle steering north to a waypoint at the equator's 1 deg N, the aircraft
// `eastNm` east of the leg.
struct CDIBench {
    explicit CDIBench(double eastNm = 0.0) {
        // Positions are in seconds of arc. 60 seconds are about 1 nm, this near the equator for
        // longitude too, so eastNm * 60 is the offset; 1800 is half a degree north, halfway from
        // the equator to the waypoint.
        vehicle.setPosition(makePosition(1800.0, eastNm * 60.0, 0.0));
        gps.setOwner(&vehicle);
        field.setOwner(&gps);
    }
    void steer() { steerDirectTo(gps, makePosition(3600.0, 0.0, 0.0), 1, 0.0); }
    std::string crossTrack() {
        char text[16];
        field.crossTrackText(text, sizeof text);
        return text;
    }
    // The order matters: the field is destroyed before the receiver it is bound to, and the
    // receiver before its vehicle.
    ScopedSituation world;
    CVehicle vehicle;
    CKLN89GPSRadio gps;
    CGPSCDIField field;
};
}  // namespace

TEST(GPSCDIField, ScaleTextInTheDistanceUnits) {
    struct Case {
        std::int32_t units;
        double scale;
        const char* text;
    } cases[] = {{0, 0.3, "CDI Scale:0.3nm"}, {1, 0.3, "CDI Scale:0.6km"}, {0, 5.0, "CDI Scale:5.0nm"},
                 {1, 1.0, "CDI Scale:1.9km"}, {1, 5.0, "CDI Scale:9.3km"}};
    // 1 nm is 1.852 km, shown as 1.9; 5 nm is 9.26 km, shown as 9.3.
    for (const Case& c : cases) {
        CDIBench bench;
        bench.gps.distanceUnits = c.units;
        bench.field.scale = c.scale;
        char text[32];
        bench.field.scaleText(text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(GPSCDIField, ScaleCyclesThroughItsThreeSettingsOnly) {
    CDIBench bench;
    EXPECT_EQ(bench.field.scale, 5.0) << "binding sets full scale";
    const double after[] = {0.3, 1.0, 5.0, 0.3};
    for (double expected : after) {
        bench.field.cycleScale();
        EXPECT_EQ(bench.field.scale, expected);
    }
    bench.field.scale = 2.0;
    bench.field.cycleScale();
    EXPECT_EQ(bench.field.scale, 2.0);
}

TEST(GPSCDIField, LeftClickStepsTheModeForwardRightClickBack) {
    CDIBench bench;
    struct Step {
        std::uint32_t button;
        std::int32_t mode;
    } steps[] = {{kButtonLeft, 1}, {kButtonLeft, 2}, {kButtonLeft, 0}, {kButtonRight, 2}, {kButtonRight, 1}};
    // Both ends wrap: a left click takes 2 to 0 and a right click takes 0 to 2.
    for (const Step& step : steps) {
        SMouseNotice click = gpscdiClick(step.button);
        bench.field.mouseNotice(click);
        EXPECT_EQ(bench.field.mode, step.mode);
    }
    EXPECT_FALSE(bench.field.isScaleMode());
    bench.field.mode = CGPSCDIField::kScaleText;
    EXPECT_TRUE(bench.field.isScaleMode());
}

TEST(GPSCDIField, CrossTrackTextKeepsItsWidthAndSide) {
    struct Case {
        double eastNm;
        std::int32_t units;
        const char* text;
    } cases[] = {
        {2.0, 0, "2.00`"},  {-3.0, 0, "3.00\\"}, {9.99, 0, "9.99`"}, {12.5, 0, "12.5`"},
        {-99.0, 0, "99.0\\"}, {150.0, 0, "-.--"}, {2.0, 1, "3.70`"},
    };
    // Negative offsets lie west, on the left of the leg, and take the backslash. 2 nm is 3.704 km,
    // printed as 3.70; 150 is past the limit of 100 and loses its side glyph too.
    for (const Case& c : cases) {
        // The aircraft's position is set in the constructor, so each case needs its own bench.
        CDIBench bench(c.eastNm);
        bench.gps.distanceUnits = c.units;
        bench.steer();
        EXPECT_EQ(bench.crossTrack(), c.text) << c.eastNm;
    }
}

TEST(GPSCDIField, WithoutGuidanceTheTextsShowDashes) {
    CDIBench bench(2.0);
    EXPECT_EQ(bench.crossTrack(), "-.--") << "no leg";
    char text[32];
    bench.field.flyText(text, sizeof text);
    EXPECT_STREQ(text, "Fly -  --.-nm");
    bench.steer();
    // East of a northbound leg is its right side, so the text steers left.
    bench.field.flyText(text, sizeof text);
    EXPECT_STREQ(text, "Fly L  2.00nm");
    bench.gps.setNavigationMode(CKLN89GPSRadio::kNoGuidance);
    EXPECT_EQ(bench.crossTrack(), "-.--") << "leg kept, guidance off";
}

TEST(GPSCDIField, NeedleSitsInTheGapAtZeroAndStopsOnTheOuterDots) {
    for (std::int32_t display : {CKLN89GPSRadio::kLargeDisplay, CKLN89GPSRadio::kSmallDisplay}) {
        CDIBench bench;
        bench.gps.setDisplaySize(display);
        const int w = gpsCellWidth(bench.gps);
        struct Case {
            double deviation;
            int cell;  // from the first dot
        } cases[] = {{0.0, 5}, {-1.0, 0}, {1.0, 10}, {-4.0, 0}, {7.5, 10}, {-0.6, 2}, {0.6, 8}};
        // Column 10 holds the first dot. -0.6 gives (0.4 * 0.5) * 10 = 2 cells from it and 0.6
        // gives 8; -4.0 and 7.5 are held at the ends.
        for (const Case& c : cases) {
            const int x = bench.field.needleX(10, c.deviation);
            EXPECT_GE(x, (10 + c.cell) * w) << display << " " << c.deviation;
            EXPECT_LT(x, (11 + c.cell) * w) << display << " " << c.deviation;
        }
        if (display == CKLN89GPSRadio::kLargeDisplay) {
            EXPECT_EQ(bench.field.needleX(10, 0.3) % 2, 1);
        }
    }
}
