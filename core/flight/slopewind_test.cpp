/*
 * Checks the slope-wind model by setting its inputs, calling update and reading the result, and by
 * reading its settings from tagged text. Most tests start from jumpingModel, whose tables hold one
 * value each and whose speeds reach their targets in a single update; the fading tests put real
 * rates back to see one step of the change. The last test reads a vehicle's own data file and runs
 * the model until it settles.
 */
#include "core/flight/slopewind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/simutil.h"
#include "core/sim/simobject.h"
#include "platform/testing/temp_folder.h"

namespace {

// Both entries hold the same value, so every lookup between -100000 and 100000 gives it, whatever
// the height, elevation or slope.
CTable* flatTable(double value) {
    auto* table = new CTable;
    table->addEntry(-100000.0, value);
    table->addEntry(100000.0, value);
    table->prepare();
    return table;
}

// Rates of 0 jump to the targets, so one update shows them.
CSlopeWind jumpingModel(double nAGL, double tAGL) {
    CSlopeWind model;
    // A value of 0 leaves the slot null, which stands for a missing table and not for a table of
    // zeros.
    if (nAGL != 0.0) model.tables[CSlopeWind::kNormalByHeight] = flatTable(nAGL);
    if (tAGL != 0.0) model.tables[CSlopeWind::kTangentByHeight] = flatTable(tAGL);
    model.normalRate = 0.0f;
    model.tangentRate = 0.0f;
    model.setTimeStep(0.1f);
    // Above the default minHeight of 0, so update does not take the fading path.
    model.setHeightAboveGround(200.0f);
    return model;
}

// Puts the global switch back when the scope ends, also when a failed assertion leaves the test
// early, so later tests see the old value.
class ScopedIgnoreSlopeWind {
public:
    explicit ScopedIgnoreSlopeWind(int value) : previous_(ignoreSlopeWind) { ignoreSlopeWind = value; }
    ~ScopedIgnoreSlopeWind() { ignoreSlopeWind = previous_; }

private:
    int previous_;
};

TEST(SlopeWind, FlatGroundCarriesTheHorizontalWindAndTheSlopeTableAtOne) {
    CSlopeWind model = jumpingModel(10.0, 5.0);
    auto* bySlope = new CTable;  // 1 at flat ground, 0 on a cliff
    bySlope->addEntry(0.0, 0.0);
    bySlope->addEntry(1.0, 1.0);
    bySlope->prepare();
    model.tables[CSlopeWind::kNormalBySlope] = bySlope;
    model.setGroundNormal(SVector(0.0, 1.0, 0.0));
    model.setWind(SVector(0.0, 0.0, 20.0));
    model.update();
    EXPECT_NEAR(model.result.x, 0.0, 1e-9);
    EXPECT_NEAR(model.result.z, 5.0, 1e-6);  // along the wind
    // Level ground takes the sinking sign, so the height table's 10 times the slope table's 1
    // comes out as -10.
    EXPECT_NEAR(model.result.y, -10.0, 1e-6);
    EXPECT_FLOAT_EQ(model.looked[4], 1.0f);
}

TEST(SlopeWind, WindIntoTheSlopeRisesAndWindAwaySinks) {
    // The normal leans toward +x, so a wind with negative x blows against the face and rises. The
    // whole 7 ft/s is vertical; it is not scaled by the normal's 0.8.
    const SVector slopeFacingEast(0.6, 0.8, 0.0);
    struct Case {
        double windEast;
        double vertical;
    };
    for (const Case& c : {Case{-10.0, 7.0}, Case{10.0, -7.0}}) {
        CSlopeWind model = jumpingModel(7.0, 0.0);
        model.setGroundNormal(slopeFacingEast);
        model.setWind(SVector(c.windEast, 0.0, 0.0));
        model.update();
        EXPECT_NEAR(model.result.y, c.vertical, 1e-6) << c.windEast;
    }
}

TEST(SlopeWind, WithoutTheHeightTableThereIsNoVerticalWind) {
    CSlopeWind model = jumpingModel(0.0, 4.0);
    // An elevation table alone must not bring back a vertical wind, however large its value.
    model.tables[CSlopeWind::kNormalByElevation] = flatTable(50.0);
    model.setGroundNormal(SVector(0.6, 0.8, 0.0));
    model.setWind(SVector(-10.0, 0.0, 3.0));
    model.update();
    EXPECT_EQ(model.result.y, 0.0);
    // Along the slope (-6.4, 4.8, 3), reversed into it, at 4 ft/s before the vertical goes.
    EXPECT_NEAR(model.result.x, 6.4 * 4.0 / std::sqrt(73.0), 1e-6);
    // The wind's dot product with the normal is -6, and adding 6 times the normal to (-10, 0, 3)
    // gives (-6.4, 4.8, 3). Its length is the root of 40.96 + 23.04 + 9 = 73, so x is about 3.0
    // and z about -1.4.
    EXPECT_NEAR(model.result.z, -3.0 * 4.0 / std::sqrt(73.0), 1e-6);
}

TEST(SlopeWind, AStrongTableIsHeldToTheMaximumWind) {
    CSlopeWind model = jumpingModel(500.0, 0.0);
    model.setGroundNormal(SVector(0.0, 1.0, 0.0));
    model.update();
    EXPECT_NEAR(model.result.length(), 168.9, 1e-3);  // 100 knots
}

TEST(SlopeWind, TheReadOutShowsTheTablesAndTheResult) {
    CSlopeWind model = jumpingModel(10.0, 5.0);
    model.setGroundNormal(SVector(0.0, 1.0, 0.0));
    model.setWind(SVector(0.0, 0.0, 20.0));
    model.update();
    // Collects every piece in one string, so the check does not depend on how the lines are split
    // between calls.
    struct Text : CDebugTextTarget {
        void appendText(const char* text) override { all += text; }
        std::string all;
    } text;
    model.debugPrint(text);
    EXPECT_EQ(text.all,
              "-- Slope Wind --\nElevation 0.000000\nNormal 1.000000\nnAGL 10.000000\nnElv 0.000000\n"
              "nSlp 0.000000\ntAGL 5.000000\ntElv 0.000000\ntSlp 0.000000\nnSpd -10.000000\n"
              "tSpd 5.000000\nnorth 5.000000\n");
}

TEST(SlopeWind, IgnoringSlopeWindClearsTheResultAtOnce) {
    CSlopeWind model = jumpingModel(10.0, 5.0);
    model.setGroundNormal(SVector(0.0, 1.0, 0.0));
    model.setWind(SVector(10.0, 0.0, 0.0));
    model.update();
    // Makes sure there is a wind to clear; otherwise the zero below would prove nothing.
    ASSERT_GT(model.result.length(), 1.0);
    ScopedIgnoreSlopeWind ignore(1);
    model.update();
    EXPECT_EQ(model.result.length(), 0.0);
}

TEST(SlopeWind, BelowTheMinimumHeightItFadesAtTheRates) {
    CSlopeWind model = jumpingModel(10.0, 5.0);
    model.setGroundNormal(SVector(0.0, 1.0, 0.0));
    model.setWind(SVector(10.0, 0.0, 0.0));
    // The first update, still with zero rates and no minimum height, sets the speeds to -10 and 5.
    // Only then do the rates and the minimum change.
    model.update();
    model.normalRate = 5.0f;
    model.tangentRate = 1.0f;
    model.minHeight = 50.0f;
    model.setHeightAboveGround(20.0f);
    model.update();
    // One step of 0.1 s at a rate of 5 moves -10 by 0.5 toward 0; the tangent speed loses 0.1 at
    // its rate of 1.
    EXPECT_NEAR(model.normalSpeed, -9.5f, 1e-5);
    EXPECT_NEAR(model.tangentSpeed, 4.9f, 1e-5);
    EXPECT_NEAR(model.result.x, 4.9, 1e-5);  // the direction it had
    EXPECT_NEAR(model.result.y, -9.5, 1e-5);
}

// A died-out wind near the ground stays at plain zeros; any speed or direction left over
// still fades as before.
TEST(SlopeWind, BelowTheMinimumHeightADiedOutWindStaysAtPlainZeros) {
    struct Case {
        float normal, tangent;
        SVector result;
        float normalAfter, tangentAfter;
        SVector resultAfter;
    } cases[] = {
        {0.0f, 0.0f, SVector(), 0.0f, 0.0f, SVector()},
        {-0.0f, -0.0f, SVector(-0.0, 0.0, -0.0), 0.0f, 0.0f, SVector()},
        {0.0f, 0.5f, SVector(), 0.0f, 0.4f, SVector()},  // no direction left to fade along
        {0.0f, 0.5f, SVector(0.0, 0.0, 2.0), 0.0f, 0.4f, SVector(0.0, 0.0, 0.4)},
        {0.0f, 0.0f, SVector(3.0, 0.0, 0.0), 0.0f, 0.0f, SVector()},
        {-0.2f, 0.0f, SVector(), 0.0f, 0.0f, SVector()},
    };
    // The steps are 0.5 for the normal speed and 0.1 for the tangent speed. So -0.2 stops at 0
    // instead of overshooting to 0.3, and 0.5 becomes 0.4. A leftover (0, 0, 2) gives only its
    // direction, so the result is 0.4 long.
    for (const Case& c : cases) {
        CSlopeWind model = jumpingModel(10.0, 5.0);
        model.normalRate = 5.0f;
        model.tangentRate = 1.0f;
        model.minHeight = 50.0f;
        model.setHeightAboveGround(20.0f);
        model.normalSpeed = c.normal;
        model.tangentSpeed = c.tangent;
        model.result = c.result;
        model.update();
        EXPECT_NEAR(model.normalSpeed, c.normalAfter, 1e-6) << c.tangent;
        EXPECT_NEAR(model.tangentSpeed, c.tangentAfter, 1e-6) << c.tangent;
        EXPECT_NEAR(model.result.x, c.resultAfter.x, 1e-6) << c.tangent;
        EXPECT_NEAR(model.result.z, c.resultAfter.z, 1e-6) << c.tangent;
        EXPECT_EQ(model.result.y, 0.0);
        // Negative zero compares equal to zero, so the checks above would let it through; only the
        // sign bit shows it.
        for (double v : {model.result.x, model.result.y, model.result.z}) EXPECT_FALSE(std::signbit(v));
        EXPECT_FALSE(std::signbit(model.normalSpeed));
        EXPECT_FALSE(std::signbit(model.tangentSpeed));
    }
}

TEST(SlopeWind, ReadsItsSettingsAndTablesAndCopiesThem) {
    std::string text =
        "<bgno>\n<maxW>\n50\n<sAlt>\n30\n<timN>\n2\n<timT>\n3\n"
        "<tAGL>\n<bgno>\n<fmt1>\n0 1\n1000 2\n<endf>\n<endo>\n<endo>\n";
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    CSlopeWind model;
    model.readFrom(stream, 1);
    // The text gives knots and the field holds ft/s: 50 * 1.689 = 84.45.
    EXPECT_NEAR(model.maxWind, 84.45f, 1e-4);
    EXPECT_FLOAT_EQ(model.minHeight, 30.0f);
    EXPECT_FLOAT_EQ(model.normalRate, 2.0f);
    EXPECT_FLOAT_EQ(model.tangentRate, 3.0f);
    ASSERT_NE(model.tables[CSlopeWind::kTangentByHeight], nullptr);
    EXPECT_EQ(model.tables[CSlopeWind::kNormalByHeight], nullptr);
    std::unique_ptr<CSlopeWind> copy(model.clone());
    ASSERT_NE(copy->tables[CSlopeWind::kTangentByHeight], nullptr);
    // A copy must have its own table, not share the pointer.
    EXPECT_NE(copy->tables[CSlopeWind::kTangentByHeight], model.tables[CSlopeWind::kTangentByHeight]);
    copy->prepare();
    // Halfway between the entries 0 1 and 1000 2, the lookup interpolates to 1.5.
    EXPECT_NEAR(copy->tables[CSlopeWind::kTangentByHeight]->lookup(500.0), 1.5, 1e-9);
}

TEST(SlopeWind, TheTrainerRidesTheKestrelRidgeLiftButNotTheValley) {
    TempFolder folder;
    // Declared after folder and so destroyed before it: the working folder is given back before
    // the temporary one goes.
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories(folder / "world");
    std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/zylhawk.swd", folder / "world/zylhawk.swd");
    CPodFileStream file("world", "zylhawk.swd", "rb", "sveh", CStream::kTextMode);
    ASSERT_TRUE(file.isOpen());
    CSlopeWind model;
    model.readFrom(file, 1);
    model.prepare();
    struct Case {
        float elevation;
        SVector normal;
        float windEast;
        double vertical;  // ft/s once settled
    };
    // 500 ft above a slope facing east (slope value 0.8: factor 0.84) in the ridge band.
    const Case cases[] = {
        {2500.0f, SVector(0.6, 0.8, 0.0), -15.0f, 8.0 * 0.84},
        {2500.0f, SVector(0.6, 0.8, 0.0), 15.0f, -8.0 * 0.84},
        {1000.0f, SVector(0.6, 0.8, 0.0), -15.0f, 0.0},  // the valley floor
        {2500.0f, SVector(0.0, 1.0, 0.0), -15.0f, 0.0},  // the flat top
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so speeds built up in one do not carry over to the
        // next.
        CSlopeWind copy(model);
        copy.prepare();
        copy.setTimeStep(0.1f);
        copy.setElevation(c.elevation);
        copy.setGroundNormal(c.normal);
        copy.setHeightAboveGround(500.0f);
        copy.setWind(SVector(c.windEast, 0.0, 0.0));
        // 100 steps of 0.1 s make 10 s, enough for the speeds to reach their targets.
        for (int i = 0; i < 100; ++i) copy.update();
        EXPECT_NEAR(copy.result.y, c.vertical, 1e-4) << c.elevation << " " << c.windEast;
        EXPECT_LE(copy.result.length(), 30.0 * 1.689 + 1e-4);
    }
}

}  // namespace
