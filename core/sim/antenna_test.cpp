/*
 * Checks the tower's light count, phase, alphas, tags and drawn geometry. The plain tests feed
 * tags as text and step advancePhase by hand, reading the result through alphasOf, so they need no
 * drawing; the fixture tests set up a view and record the lists that drawLights sends. setUp
 * brings the random starting phase to a known one, which the exact alphas of the blinking lights
 * depend on.
 */
#include "core/sim/antenna.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/testing/framestep_testing.h"
#include "core/math/vector.h"
#include "core/sim/testing/lit_list_recorder.h"
#include "core/sim/testing/object_testing.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"

namespace {

using Alphas = std::vector<std::int32_t>;

// Only the first n entries are kept, so comparing the result also checks the light count.
Alphas alphasOf(const CAntennaObject& tower) {
    std::int32_t out[CAntennaObject::kMostLights];
    const int n = tower.lightAlphas(out);
    return Alphas(out, out + n);
}

// A tower read from its tags with the phase at the start of a rising period.
void setUp(CAntennaObject& tower, int speed, int type, int number) {
    readFromText(tower, "<bgno>\n<fspd>\n" + std::to_string(speed) + "\n<ftyp>\n" + std::to_string(type) +
                            "\n<fnum>\n" + std::to_string(number) + "\n<endo>\n");
    // The step is far longer than the periods used here, yet each call ends just one. Two calls
    // are needed because one would leave direction_ at 0.
    tower.advancePhase(1 << 30);  // ends the period: counter 0, falling
    tower.advancePhase(1 << 30);  // and the next: counter 0, rising
}

TEST(Antenna, TowersMadeInARowBlinkApart) {
    // The fixed seed makes the draws repeatable. The bounds below are the constructor's: 86016,
    // and 86016 + 65536 = 151552.
    platform::seedRandom(7);
    CAntennaObject first, second;
    for (const CAntennaObject* t : {&first, &second}) {
        EXPECT_GE(t->flashSpeed(), 86016);
        EXPECT_LE(t->flashSpeed(), 151552);
        EXPECT_GE(t->phaseCounter(), 0);
        EXPECT_LE(t->phaseCounter(), t->flashSpeed());
        EXPECT_EQ(t->direction(), 1);
        EXPECT_EQ(t->flashNumber(), 1);
        EXPECT_STREQ(t->typeText(), "mobj");
    }
    EXPECT_NE(first.flashSpeed(), second.flashSpeed());
    EXPECT_NE(first.phaseCounter(), second.phaseCounter());
}

TEST(Antenna, NumberOfLights) {
    const struct {
        int number, lights;
    } cases[] = {{1, 1}, {2, 1}, {3, 3}, {4, 1}, {5, 5}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        CAntennaObject tower;
        setUp(tower, 65536, 0, c.number);
        EXPECT_EQ(tower.lightCount(), c.lights) << c.number;
    }
}

TEST(Antenna, FadingLightsRunATriangleWaveOverTwoPeriods) {
    CAntennaObject tower;
    setUp(tower, 65536, 0, 5);
    ASSERT_EQ(tower.direction(), 1);
    // The steps add up: 16384 / 65536 x 255 = 63.75, cut to 63; 49152 gives 191; 65535 gives 254;
    // one unit more ends the period, and the fall starts from 255.
    const struct {
        std::int32_t step;
        std::int32_t flashing;
    } steps[] = {{16384, 63}, {32768, 191}, {16383, 254}, {1, 255}, {16384, 191}, {49152, 0}, {1, 0}};
    // Rising through the first period; at 65536 it ends (counter 0, falling from 255), and
    // the end of the falling one starts a rising one at 0.
    int i = 0;
    for (const auto& s : steps) {
        tower.advancePhase(s.step);
        EXPECT_EQ(alphasOf(tower), (Alphas{255, s.flashing, 255, s.flashing, 255})) << i;
        ++i;
    }
}

TEST(Antenna, ShortFlashesAndSteadyTypes) {
    CAntennaObject flash;
    setUp(flash, 65536, 1, 3);
    EXPECT_EQ(alphasOf(flash), (Alphas{255, 255, 255}));
    // 16384 is the last counter value that still shows, as lightAlphas includes the limit.
    flash.advancePhase(16384);
    EXPECT_EQ(alphasOf(flash), (Alphas{255, 255, 255})) << "a quarter second on";
    flash.advancePhase(1);
    EXPECT_EQ(alphasOf(flash), (Alphas{-1, -1, -1})) << "then dark";
    // 16385 + 65536 passes the period's end, and the counter goes to 0 rather than to the 16385
    // left over, which would still be dark.
    flash.advancePhase(65536);  // the next period
    EXPECT_EQ(alphasOf(flash), (Alphas{255, 255, 255}));

    CAntennaObject five;
    setUp(five, 65536, 1, 5);
    // 30000 is past the short flash, so the second and fourth lights go dark while the steady
    // three stay lit.
    five.advancePhase(30000);
    EXPECT_EQ(alphasOf(five), (Alphas{255, -1, 255, -1, 255}));

    CAntennaObject steady;
    setUp(steady, 65536, 2, 3);
    for (int k = 0; k < 5; ++k) {
        // The fourth step ends a period, so the steady type is checked across a change of
        // direction too.
        steady.advancePhase(20000);
        EXPECT_EQ(alphasOf(steady), (Alphas{255, 255, 255})) << k;
    }
}

TEST(Antenna, NoFlashSpeedNoBlink) {
    // setUp isn't used here: with a period of 0 advancePhase returns before touching the counter
    // or the direction, so it could not bring the phase to a known start.
    for (int type : {0, 1}) {
        CAntennaObject tower;
        readFromText(tower, "<bgno>\n<fspd>\n0\n<ftyp>\n" + std::to_string(type) + "\n<endo>\n");
        const int direction = tower.direction();
        for (int k = 0; k < 4; ++k) {
            tower.advancePhase(40000);
            EXPECT_EQ(alphasOf(tower), (Alphas{255})) << type;
        }
        EXPECT_EQ(tower.direction(), direction);
    }
}

TEST(Antenna, WritesItsFlashTagsInOrder) {
    CAntennaObject tower;
    readFromText(tower, "<bgno>\n<fspd>\n90000\n<fclr>\n1\n<ftyp>\n2\n<fnum>\n5\n<endo>\n");
    const std::string body = bodyText(tower, "levl");
    const std::size_t speed = body.find("<fspd>"), colour = body.find("<fclr>"), type = body.find("<ftyp>"),
                      number = body.find("<fnum>");
    // The comparisons below cover the other three tags: a missing one is npos, the largest value,
    // and fails to be less than the next.
    ASSERT_NE(number, std::string::npos);
    EXPECT_LT(speed, colour);
    EXPECT_LT(colour, type);
    EXPECT_LT(type, number);
    // Colour, type and number differ from their defaults, so a tag lost in writing or reading
    // would show here.
    CAntennaObject copy;
    readFromText(copy, "<bgno>\n" + body + "<endo>\n");
    EXPECT_EQ(copy.flashSpeed(), 90000);
    EXPECT_EQ(copy.flashColour(), 1);
    EXPECT_EQ(copy.flashType(), 2);
    EXPECT_EQ(copy.flashNumber(), 5);
}

// Looks along z without rotation, so the viewer's right and up are x and y and corner offsets can
// be checked axis by axis. The zero frame step keeps drawLights from moving the phase, and the
// destructor pops the matrix that the constructor pushes, so the stack is level again after each
// test.
class AntennaLights : public ::testing::Test {
protected:
    AntennaLights() {
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1.0f);
        const float alongZ[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const float angles[3] = {0, 0, 0};
        CMini3D::setViewRotation(alongZ, angles);
        CMini3D::setEyePosition(0, 250, -3000);
        CMini3D::translateTo(0, 0, 0);
        pushMini3DMatrix(0, 0, 0, 0, 0, 0);  // the tower's own frame, as drawing puts it
    }
    ~AntennaLights() override { popMini3DMatrix(); }

    ScopedFrameStep step_{0};
    ScopedDrawState state_;
    LitListRecorder recorder_;
};

TEST_F(AntennaLights, StackedFromTheTopFacingTheViewerInOneList) {
    const struct {
        int colour;
        const char* texture;
    } colours[] = {{1, "WHTANTN.RAW"}, {0, "REDANTN.RAW"}, {2, "REDANTN.RAW"}};
    for (const auto& c : colours) {
        CAntennaObject tower;
        setUp(tower, 65536, 2, 5);
        // This second read changes just the colour; the type and number from setUp stay.
        readFromText(tower, "<bgno>\n<fclr>\n" + std::to_string(c.colour) + "\n<endo>\n");
        // The lists are shared by all recorders, so those of the previous colour must go before
        // the size is checked.
        LitListRecorder::lists.clear();
        tower.drawLights(SVector(-10, 0, 20), SVector(30, 500, 40));
        ASSERT_EQ(LitListRecorder::lists.size(), 1u);
        const SRecordedLitList& list = LitListRecorder::lists[0];
        EXPECT_EQ(list.texture, c.texture);
        ASSERT_EQ(list.vertices.size(), 20u);
        ASSERT_EQ(list.indices.size(), 30u);
        for (int i = 0; i < 5; ++i) {
            const SLitVertex* v = &list.vertices[i * 4];
            // Opposite corners meet at the light; the view looks along z, so the square stands in x and y.
            EXPECT_FLOAT_EQ((v[0].x + v[2].x) / 2, 10) << i;
            EXPECT_FLOAT_EQ((v[0].z + v[2].z) / 2, 30) << i;
            EXPECT_FLOAT_EQ((v[0].y + v[2].y) / 2, 500 - 100 * i) << i;
            EXPECT_FLOAT_EQ(v[0].x - v[2].x, 10) << i;
            EXPECT_FLOAT_EQ(v[0].y - v[2].y, 10) << i;
            EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    EXPECT_EQ(CMini3D::fogEnabled, 0);
}

TEST_F(AntennaLights, DarkFlashDrawsNothingAndThePhaseRunsOnlyWhenDrawn) {
    CAntennaObject tower;
    setUp(tower, 65536, 1, 1);
    // 20000 is past the 16384 of the flash, so the single light is dark, while the counter shows
    // that the phase moved before drawLights returned.
    frameStep = 20000;
    LitListRecorder::lists.clear();
    tower.drawLights(SVector(0, 0, 0), SVector(10, 100, 10));
    EXPECT_TRUE(LitListRecorder::lists.empty());
    EXPECT_EQ(tower.phaseCounter(), 20000);
}

}  // namespace
