/*
 * Checks the dial gauge built from text descriptions: the path from value to angle, with and
 * without a table, the fetch through a connection, the sharing of needles between gauges, the
 * pivot on screen, and what a clone keeps. Tests of the angle alone need no art; those that read
 * or draw a needle set up a ScopedGaugeArt first, whose needle store holds the needles the gauges
 * refer to. Drawing is judged by the first lit pixel and its colour.
 */
#include "cockpit/gauges/needlegauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/object/eventmsg.h"
#include "engine/bitmapmanager.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

TEST(NeedleGauge, TheValueBecomesAnAngleThroughTheRangesTheScaleAndTheStart) {
    // The first rows scale by (330 - 30) / (200 - 0) = 1.5, so 100 gives 150 + 30 = 180. Across 0,
    // 300 to 60 spans 120 degrees for 120 units: 100 gives 100 + 300 = 400, which wraps to 40.
    // With 'dunt' 2 and 'sang' 90, 200 gives 490 and wraps to 130.
    const struct {
        const char* body;
        double value;
        double angle;
    } cases[] = {
        // The scale comes from the value and angle ranges; the start defaults to the low angle.
        {"<gmin>\n0\n<gmax>\n200\n<rang>\n30\n330\n", 100.0, 180.0},
        {"<gmin>\n0\n<gmax>\n200\n<rang>\n30\n330\n", 250.0, 330.0},  // the value is limited first
        {"<gmin>\n0\n<gmax>\n200\n<rang>\n30\n330\n", -50.0, 30.0},
        // ... and replaces a 'dunt'.
        {"<dunt>\n7\n<gmin>\n0\n<gmax>\n200\n<rang>\n30\n330\n", 100.0, 180.0},
        // A range across 0.
        {"<gmin>\n0\n<gmax>\n120\n<rang>\n300\n60\n", 10.0, 310.0},
        {"<gmin>\n0\n<gmax>\n120\n<rang>\n300\n60\n", 100.0, 40.0},
        // No value range: the plain scale and start; whole turns come off.
        {"<dunt>\n2\n<sang>\n90\n", 200.0, 130.0},
        {"<dunt>\n1\n<sang>\n0\n<rang>\n0\n0\n", -360.0, 360.0},  // an exact negative turn gives 360
        {"<dunt>\n1\n<sang>\n0\n<rang>\n0\n0\n", -10.5, 349.5},
        {"<dunt>\n1\n<sang>\n0\n<rang>\n0\n0\n", 725.5, 5.5},
        // A start of 0 is a start: only -999 is "not set".
        {"<gmin>\n0\n<gmax>\n100\n<rang>\n30\n330\n<sang>\n0\n", 50.0, 150.0},
        {"<gmin>\n0\n<gmax>\n100\n<rang>\n30\n330\n<sang>\n-999\n", 50.0, 180.0},
        // An angle in the gap of a range across 0 takes the nearer end.
        {"<dunt>\n1\n<sang>\n0\n<rang>\n300\n60\n", 100.0, 60.0},
        {"<dunt>\n1\n<sang>\n0\n<rang>\n300\n60\n", 250.0, 300.0},
        {"<dunt>\n1\n<sang>\n0\n<rang>\n300\n60\n", 330.0, 330.0},
    };
    for (const auto& c : cases) {
        auto gauge = gaugeFromBody<CNeedleGauge>(c.body);
        gauge->setValue(c.value);
        // The angle is taken from the stored value, which setValue has limited. Passing 250
        // straight in would give 405, wrapped to 45, instead of the 330 at the end of the dial.
        EXPECT_DOUBLE_EQ(gauge->valueToAngle(gauge->value), c.angle) << c.body << " value " << c.value;
    }
}

TEST(NeedleGauge, ATableGivesTheAngleWithoutLimitsAndTurnsOnlyByAStartAngle) {
    // The table runs at 5 degrees per unit. The angle range of 0 to 90 is there to show that it
    // does not limit a table's result.
    const std::string table = "<gtbl>\n<bgno>\n<fmt1>\n0 0\n100 500\n<endf>\n<endo>\n<rang>\n0\n90\n";
    // A start of 0 leaves 500 unwrapped, while a start of 90 gives 590 and wraps to 230. In the
    // last row 60 lies outside the value range of 0 to 10 and still maps to 300.
    const struct {
        const char* start;
        double value;
        double angle;
    } cases[] = {
        {"", 50.0, 250.0},
        {"<sang>\n0\n", 100.0, 500.0},
        {"<sang>\n90\n", 100.0, 230.0},
        {"<gmin>\n0\n<gmax>\n10\n", 60.0, 300.0},
    };
    for (const auto& c : cases) {
        auto gauge = gaugeFromBody<CNeedleGauge>(table + c.start);
        gauge->update();  // prepares the table
        gauge->setValue(c.value);
        // Looks at the stored value itself, since a limited 10 in the last row would already be
        // wrong before the angle is worked out.
        EXPECT_DOUBLE_EQ(gauge->value, c.value) << "a table leaves the value unlimited";
        EXPECT_DOUBLE_EQ(gauge->valueToAngle(gauge->value), c.angle) << c.start << c.value;
    }
}

TEST(NeedleGauge, TheValueComesFromItsConnectionAndStaysWithoutOne) {
    ScopedGaugeArt art;
    CValueTestSubsystem source("RPM_", 2400.0);
    auto gauge = gaugeFromBody<CNeedleGauge>("<conn>\nRPM_\n<gmin>\n0\n<gmax>\n3000\n");
    gauge->addReceiver(&source);
    gauge->fetchNeedleValue();
    EXPECT_EQ(gauge->value, 2400.0);
    // Above 'gmax', so the next fetch stores 3000 and moves the earlier 2400 to previousValue.
    source.value = 3500.0;
    gauge->fetchNeedleValue();
    EXPECT_EQ(gauge->value, 3000.0);
    EXPECT_EQ(gauge->previousValue, 2400.0);
    // After a fetch the message keeps the object that answered it.
    EXPECT_EQ(gauge->message.responder, &source);

    // This gauge has the same receiver but no 'conn', so the fetch returns early and the value set
    // by hand stays.
    auto idle = gaugeFromBody<CNeedleGauge>("<gmin>\n0\n<gmax>\n3000\n");
    idle->addReceiver(&source);
    idle->value = 12.0;
    idle->fetchNeedleValue();
    EXPECT_EQ(idle->value, 12.0);
    gauge->removeReceiver(&source);
    idle->removeReceiver(&source);
}

TEST(NeedleGauge, GaugesNamingOneNeedleShareItAndOnlyTheFirstReadsIt) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("hand", 36, 8);
    auto first = gaugeFromBody<CNeedleGauge>("<nedl>\nhand\n<bgno>\n<base>\nhand\n<maxd>\n180\n<endo>\n<radi>\n30\n");
    // Same id with another range: 90 must be skipped, and the reader must end up exactly after the
    // description for 'radi' to be seen.
    auto second = gaugeFromBody<CNeedleGauge>("<nedl>\nhand\n<bgno>\n<base>\nhand\n<maxd>\n90\n<endo>\n<radi>\n40\n");
    ASSERT_NE(first->needle, nullptr);
    EXPECT_EQ(second->needle, first->needle);
    EXPECT_EQ(first->needle->maxAngle, 180.0);
    EXPECT_EQ(second->radius, 40);  // the tags after the skipped description still count
    EXPECT_EQ(art.needles.needles.count(), 1u);
    EXPECT_TRUE(second->hasNeedleArt());
    // The needle exists here but names no base, which counts as having no art.
    EXPECT_FALSE(gaugeFromBody<CNeedleGauge>("<nedl>\nbare\n<bgno>\n<maxd>\n90\n<endo>\n")->hasNeedleArt());
}

// The store's shared needle outlives the bitmap manager its pictures came from (a panel
// loaded with pictures of its own, then gone): a gauge naming it later draws the living
// manager's pictures, not freed ones.
TEST(NeedleGauge, ASharedNeedleNamedAgainTakesItsPicturesFromTheLivingManager) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("hand", 36, 8);
    const std::string body = "<nedl>\nhand\n<bgno>\n<base>\nhand\n<shar>\n<endo>\n<radi>\n30\n";
    auto* gone = new CPackedBitmapManager;
    packedBitmapManager = gone;
    // The gauge goes at once, but the needle stays in the store of 'art', still referring to
    // pictures of the manager deleted next.
    gaugeFromBody<CNeedleGauge>(body).reset();
    delete gone;
    {
        CPackedBitmapManager living;
        packedBitmapManager = &living;
        auto again = gaugeFromBody<CNeedleGauge>(body);
        ASSERT_NE(again->needle, nullptr);
        // Still one needle, so the second reading found the old one rather than making a new one
        // with fresh pictures.
        EXPECT_EQ(art.needles.needles.count(), 1u);
        EXPECT_EQ(again->needle->pictures, living.getBitmapSet("hand.PBG"));
        // Brightness and the frame lookup exercise the needle after its pictures were taken again;
        // 90 * 36 / 360 = 9.
        again->needle->setBrightness(0.5f);
        EXPECT_EQ(again->needle->frameForAngle(90.0), 9);
        // Put back before 'living' leaves its scope, so the global does not go on pointing at a
        // destroyed manager.
        packedBitmapManager = &art.pictures;
    }
}

TEST(NeedleGauge, TheNeedleTurnsAboutTheCentreOrTheCornerPlusItsOffset) {
    ScopedGaugeArt art;
    ScopedDrawState state;
    MappedFrame frame(120, 120, 8);
    setClipWindow(0, 0, 119, 119);
    ScopedGaugeArt::writeNeedleFrames("dot", 36, 2);
    // With the needle's own pivot at (0, 0), the frame's top left pixel is the pivot, so the first
    // lit pixel shows it directly.
    const std::string needle = "<nedl>\ndot_\n<bgno>\n<base>\ndot\n<offx>\n0\n<offy>\n0\n<endo>\n";
    // A 40-pixel gauge at 10 has its centre at 10 + 20 = 30, and the offset (5, -5) moves that to
    // (35, 25). With 'noac' the offset counts from the corner: 10 + 10 = 20.
    const struct {
        const char* body;
        int x, y;
    } cases[] = {
        {"<size>\n10\n10\n40\n40\n", 30, 30},
        {"<size>\n10\n10\n40\n40\n<noff>\n5\n-5\n", 35, 25},
        {"<size>\n10\n10\n40\n40\n<noac>\n<noff>\n10\n10\n", 20, 20},
    };
    for (const auto& c : cases) {
        // Pixels from the case before could otherwise come first in the lit list.
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        auto gauge = gaugeFromBody<CNeedleGauge>(needle + c.body + "<dunt>\n1\n<sang>\n0\n");
        gauge->value = 95.0;  // no connection: the value stays
        gauge->drawNeedles();
        const auto lit = frame.lit();
        ASSERT_FALSE(lit.empty()) << c.body;
        EXPECT_EQ(lit.front(), std::make_pair(c.x, c.y)) << c.body;
        // 95 * 36 / 360 = 9.5 is cut to frame 9, and the art draws a frame in its number plus one,
        // hence 10.
        EXPECT_EQ(frame.pixel(c.x, c.y), 10u) << "95 degrees of 36 frames is frame 9";
    }
}

TEST(NeedleGauge, ACopyKeepsTheDialAndSharesOnlyASharedNeedle) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("pair", 36, 4);
    // One needle has 'shar' and the other has not; that tag alone decides whether the clone gets
    // the same needle or one of its own.
    auto sharedDial = gaugeFromBody<CNeedleGauge>(
        "<nedl>\nshr_\n<bgno>\n<base>\npair\n<shar>\n<endo>\n<gmin>\n0\n<gmax>\n10\n"
        "<rang>\n10\n110\n<noac>\n<noff>\n3\n4\n<radi>\n12\n");
    auto ownDial = gaugeFromBody<CNeedleGauge>("<nedl>\nown_\n<bgno>\n<base>\npair\n<endo>\n");
    // Declared after the source dials and 'art', so the clones are destroyed first, while the
    // shared needle and the pictures still exist.
    std::unique_ptr<CGauge> sharedCopy(sharedDial->clone());
    std::unique_ptr<CGauge> ownCopy(ownDial->clone());
    auto* dial = dynamic_cast<CNeedleGauge*>(sharedCopy.get());
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->needle, sharedDial->needle);
    // Derived in the source as (110 - 10) / (10 - 0) and carried over by the copy. The start angle
    // of 10 was likewise filled in from the low angle when the source was read.
    EXPECT_EQ(dial->degreesPerUnit, 10.0);
    EXPECT_EQ(dial->startAngle, 10.0);
    EXPECT_EQ(dial->needleFlags, CNeedleGauge::kPivotAtCorner);
    EXPECT_EQ(dial->needleOffsetY, 4);
    EXPECT_EQ(dial->radius, 12);
    auto* own = dynamic_cast<CNeedleGauge*>(ownCopy.get());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->needle, nullptr);
    // The clone deletes its private needle itself; the picture set below stays common to both.
    EXPECT_NE(own->needle, ownDial->needle);
    EXPECT_EQ(own->needle->pictures, ownDial->needle->pictures);
    EXPECT_TRUE(ownDial->canPopOut());
}

}  // namespace
