// The aero model's analysis files, over a copy of the trainer's wing with the output tag.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"

namespace {

// A file that can't be opened reads as an empty string, so a later search in it finds nothing and
// the expectation fails there.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream whole;
    whole << file.rdbuf();
    return whole.str();
}

// One comma-separated line of an output file, with its numbers in column order.
struct SRow {
    std::vector<double> values;
};

// A missing file gives no rows, which the size checks catch before any row is indexed. A field
// that isn't a number makes std::stod throw, which fails the test.
std::vector<SRow> readRows(const char* name) {
    std::vector<SRow> rows;
    std::ifstream file(name);
    std::string line;
    while (std::getline(file, line)) {
        SRow row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) row.values.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

// Overrides massPass so that the weight can be fixed between the mass pass and the work Prepare
// does after it.
class AnalysedTrainer : public CAirplane {
public:
    // The trainer's own figures, its wing with the given output tag and a weight of 2300 lb.
    void build(const char* outputTag) {
        std::string head = readWhole(std::string(ZYL_SOURCE_DATA) + "/world/zylhawk.svh");
        // The text is cut before the sfxd tag and closed with an end tag, so the airplane is read
        // from the part in front of it alone.
        head = head.substr(0, head.find("<sfxd>")) + "<endo>\n";
        readFromText(*this, head);
        std::string wing = readWhole(std::string(ZYL_SOURCE_DATA) + "/world/zylhawk.wng");
        // The tag goes in after the first line, inside the object that line opens, so the
        // manager's handleTag meets it before the rest of the wing.
        wing.insert(wing.find('\n') + 1, std::string("<") + outputTag + ">\n");
        std::filesystem::create_directories("world");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened again for reading below.
        std::ofstream("world/outp.wng", std::ios::binary) << wing;
        auto* model = new CWingSectionManager;
        CPodFileStream file("world", "outp.wng", "rb", "sveh", CStream::kTextMode);
        // ASSERT_TRUE leaves this method alone and needs it to return void; the calling test
        // carries on.
        ASSERT_TRUE(file.isOpen());
        model->readFrom(file, 1);
        setAeroModel(model);
    }
    // Mass is the weight divided by kGravity, so the two totals agree with each other.
    void weigh() {
        totalMass_ = 2300.0 / kGravity;
        totalWeight_ = 2300.0;
    }
    // The flag has to be raised before Prepare, because massPass looks at it while Prepare is
    // running.
    void prepareWeighed() {
        // The analysis runs at the end of Prepare with the weight the mass pass left.
        weighBeforeAnalysis = true;
        Prepare();
    }
    // The base pass goes first, since the fixed weight has to replace the totals it leaves.
    void massPass() override {
        CAirplane::massPass();
        if (weighBeforeAnalysis) weigh();
    }
    bool weighBeforeAnalysis = false;
};

const char* const kFiles[] = {"stats.out",   "ACvsAOA.out",   "CLvsAOA.out", "CDvsAOA.out",
                              "CLCDAOA.out", "CruiseAOA.out", "ClimbAOA.out"};

TEST(AeroAnalysis, TheOutputTagWritesTheLiftDragAndTrimFiles) {
    // Files left by an earlier run are removed, so finding them afterwards proves that this run
    // wrote them.
    for (const char* name : kFiles) std::remove(name);
    AnalysedTrainer plane;
    plane.build("outp");
    ASSERT_NE(plane.getAeroModel(), nullptr);
    EXPECT_EQ(plane.getAeroModel()->outputMode, 1);
    plane.prepareWeighed();
    for (const char* name : kFiles) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    // The climb file is created in this mode but nothing is written to it.
    EXPECT_EQ(std::filesystem::file_size("ClimbAOA.out"), 0u);
    EXPECT_EQ(plane.centreAdjustment(), 0.0f) << "mode 1 adjusts nothing";

    const std::string stats = readWhole("stats.out");
    EXPECT_NE(stats.find("\n  Aerodynamic Center Adjustment: 0.00 \n"), std::string::npos) << stats;
    EXPECT_NE(stats.find("\n  Total Weight: 2300.00 \n"), std::string::npos) << stats;

    const std::vector<SRow> ac = readRows("ACvsAOA.out");
    // 2001 rows from 0 to 20 degrees make a step of 0.01 degree, both ends included.
    ASSERT_EQ(ac.size(), 2001u);
    EXPECT_DOUBLE_EQ(ac.front().values[0], 0.0);
    EXPECT_NEAR(ac.back().values[0], 20.0, 1e-9);

    const std::vector<SRow> lift = readRows("CLvsAOA.out");
    ASSERT_EQ(lift.size(), 201u);
    // Row 10 is 1 degree, so the step is 0.1 degree: row 40 below stands for 4 degrees and row 140
    // for 14, still under the stall.
    EXPECT_NEAR(lift[10].values[0], 1.0, 1e-9);
    // Below the stall (15 degrees) lift rises with the angle; near 0 it is the cambered wing's.
    for (int i = 1; i <= 140; ++i) EXPECT_GT(lift[i].values[1], lift[i - 1].values[1]) << i;
    EXPECT_GT(lift[0].values[1], 0.0);
    EXPECT_LT(lift[0].values[1], 0.6);
    EXPECT_EQ(readRows("CDvsAOA.out").size(), 201u);
    const std::vector<SRow> ratio = readRows("CLCDAOA.out");
    ASSERT_EQ(ratio.size(), 201u);
    EXPECT_GT(ratio[40].values[1], 5.0) << "a trainer glides better than 5:1 at 4 degrees";

    const std::vector<SRow> cruise = readRows("CruiseAOA.out");
    // There is a row for each whole knot from 0 to the never-exceed speed, hence the one added
    // below. The 1e-6 keeps a converted speed such as 163.9999999 from being cut down to 163.
    const int neverExceed = static_cast<int>(plane.neverExceedSpeed() * CAirplane::kFpsToKnots + 1e-6);
    ASSERT_EQ(cruise.size(), static_cast<std::size_t>(neverExceed + 1));
    for (std::size_t i = 0; i < cruise.size(); ++i) {
        // The column count is asserted first, as the checks below index up to column 4.
        ASSERT_EQ(cruise[i].values.size(), 5u);
        EXPECT_DOUBLE_EQ(cruise[i].values[0], static_cast<double>(i));
        EXPECT_GE(cruise[i].values[1], -15.0);
        EXPECT_LE(cruise[i].values[1], 20.0);
        EXPECT_LE(std::abs(cruise[i].values[4]), 45.0);
    }
    // Standing still no angle lifts the weight: the search ends at its upper limit. At cruise
    // the trim angle is small and positive, and faster still it is lower.
    EXPECT_DOUBLE_EQ(cruise[0].values[1], 20.0);
    // Column 0 equals the row number, so rows 122 and 150 are the trim at 122 and 150 knots. The
    // never-exceed speed must be at least 150 knots for both to exist.
    EXPECT_GT(cruise[122].values[1], -3.0);
    EXPECT_LT(cruise[122].values[1], 6.0);
    EXPECT_LT(cruise[150].values[1], cruise[122].values[1]);
    EXPECT_GT(cruise[122].values[2], 0.0) << "drag at trim";
    EXPECT_DOUBLE_EQ(plane.elevator(), 0.0) << "the elevator is put back";
}

TEST(AeroAnalysis, TheApplyTagFindsAndAppliesTheCentreAdjustment) {
    AnalysedTrainer plane;
    plane.build("aply");
    EXPECT_EQ(plane.getAeroModel()->outputMode, 2);
    // Items count from 1. The position is copied before Prepare, which is where the adjustment
    // moves the model.
    const SVector before = plane.getAeroModel()->item(1)->bodyPosition;
    plane.prepareWeighed();
    const float adjustment = plane.centreAdjustment();
    EXPECT_NE(adjustment, 0.0f);
    EXPECT_TRUE(std::isfinite(adjustment));
    const SVector after = plane.getAeroModel()->item(1)->bodyPosition;
    EXPECT_NE(after.z, before.z) << "the model moved by the adjustment";
    char line[64];
    // The expected line is built with the two decimals the stats file uses: an adjustment of 0.126
    // is looked for as 0.13.
    std::snprintf(line, sizeof line, "\n  Aerodynamic Center Adjustment: %.2f \n", adjustment);
    EXPECT_NE(readWhole("stats.out").find(line), std::string::npos);
}

}  // namespace
