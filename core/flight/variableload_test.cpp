#include "core/flight/variableload.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/testing/streamtext.h"
#include "platform/testing/temp_folder.h"

namespace {

std::string unit(const std::string& body) { return "<unit>\n<bgno>\n" + body + "<endo>\n"; }

TEST(VariableLoad, LimitsAreNormalisedAfterReading) {
    struct Case {
        const char* body;
        std::int32_t load, low, high;
        int empty, mayBeEmpty;
    };
    const Case cases[] = {
        {"<load>\n50\n<loLm>\n200\n<hiLm>\n100\n", 100, 100, 200, 0, 0},  // crossed limits swapped
        {"<load>\n0\n", 0, 0, 0, 1, 1},                                   // empty, weighs nothing
        {"<load>\n900\n<hiLm>\n300\n", 300, 0, 300, 0, 1},                // lowered to the limit
        {"<load>\n-5\n<loLm>\n-10\n", -5, 0, 0, 0, 1},                    // no upper limit: kept
    };
    for (const Case& c : cases) {
        CVariableLoad load;
        readFromText(load, std::string("<bgno>\n") + c.body + "<endo>\n");
        EXPECT_EQ(load.load, c.load) << c.body;
        EXPECT_EQ(load.lowerLimit, c.low) << c.body;
        EXPECT_EQ(load.upperLimit, c.high) << c.body;
        EXPECT_EQ(load.empty, c.empty) << c.body;
        EXPECT_EQ(load.mayBeEmpty, c.mayBeEmpty) << c.body;
    }
}

TEST(VariableLoad, SettersRefuseValuesOutsideTheRules) {
    CVariableLoad load;
    EXPECT_EQ(load.setLoad(5000), 1);    // no upper limit: anything at or above the lower
    EXPECT_EQ(load.setLowLimit(10), 0);  // a lower limit needs an upper one first
    EXPECT_EQ(load.setHighLimit(-1), 0);
    EXPECT_EQ(load.setHighLimit(300), 1);
    EXPECT_EQ(load.setLowLimit(10), 1);
    EXPECT_EQ(load.setHighLimit(10), 0);  // not above the lower
    EXPECT_EQ(load.setLoad(301), 0);
    EXPECT_EQ(load.setLoad(9), 0);
    EXPECT_EQ(load.setLoad(150), 1);
    EXPECT_EQ(load.load, 150);
}

TEST(VariableLoadManager, MassAndMomentsAboutTheDesignCg) {
    CVariableLoadManager manager;
    readFromText(manager, "<bgno>\n" + unit("<bPos>\n0,0,10\n<load>\n321.74\n") +
                              unit("<bPos>\n3,4,0\n<load>\n0\n") +  // empty: weighs nothing
                              "<sect>\n<bgno>\n<load>\n500\n<rows>\n2\n<endo>\n<endo>\n");
    // Loads are whole pounds: 321.74 reads as 321, about 100 slug ft and 1000 slug ft².
    const double m = 321.0 / 32.174;
    EXPECT_NEAR(manager.mass(), m, 1e-5);
    EXPECT_NEAR(manager.firstMoment().z, m * 10.0, 1e-9);
    EXPECT_NEAR(manager.firstMoment().z, 100.0, 0.25);
    EXPECT_NEAR(manager.secondMoment().x, m * 100.0, 1e-9);
    EXPECT_NEAR(manager.secondMoment().x, 1000.0, 2.5);
    EXPECT_NEAR(manager.secondMoment().y, m * 100.0, 1e-9);
    EXPECT_EQ(manager.secondMoment().z, 0.0);
    EXPECT_EQ(manager.sections().size(), 1u);

    CVariableLoadManager exact;
    readFromText(exact, "<bgno>\n" + unit("<bPos>\n0,0,10\n<load>\n32174\n") + "<endo>\n");
    EXPECT_NEAR(exact.mass(), 1000.0, 1e-3);
    EXPECT_NEAR(exact.firstMoment().z, 10000.0, 1e-2);
    EXPECT_NEAR(exact.secondMoment().x, 100000.0, 0.1);

    double mass = 0.0;
    SVector moment, inertia;
    EXPECT_TRUE(exact.massReport(mass, moment, inertia));
    EXPECT_EQ(mass, exact.mass());
}

TEST(VariableLoadManager, AWindowChangeCountsAfterRecomputing) {
    CVariableLoadManager manager;
    readFromText(manager, "<bgno>\n" + unit("<load>\n0\n") + "<endo>\n");
    EXPECT_EQ(manager.mass(), 0.0f);
    CVariableLoad& seat = *manager.loads().front();
    ASSERT_EQ(seat.setLoad(170), 1);
    seat.empty = (170 < 1 && seat.mayBeEmpty) ? 1 : 0;
    manager.computeMassProperties();
    EXPECT_NEAR(manager.mass(), 170.0 / 32.174, 1e-5);
}

TEST(VariableLoadManager, AFileNameStaysInsideTheProgramFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("world/seats.vld", "<bgno>\n" + unit("<load>\n100\n") + "<endo>\n");
    struct Case {
        const char* name;
        std::size_t loads;
    };
    for (const Case& c :
         {Case{"seats.vld", 1}, Case{"..\\world\\seats.vld", 0}, Case{"/etc/passwd", 0}, Case{"missing.vld", 0}}) {
        CVariableLoadManager manager;
        readFromText(manager, std::string("<bgno>\n<file>\n") + c.name + "\n<endo>\n");
        EXPECT_EQ(manager.loads().size(), c.loads) << c.name;
    }
    // A file naming itself ends.
    folder.write("world/self.vld", "<bgno>\n<file>\nself.vld\n" + unit("<load>\n1\n") + "<endo>\n");
    CVariableLoadManager self;
    readFromText(self, "<bgno>\n<file>\nself.vld\n<endo>\n");
    EXPECT_LE(self.loads().size(), 5u);
    StringList files;
    self.listFiles(files);
    ASSERT_EQ(files.count(), 1);
}

TEST(VariableLoadManager, ACloneKeepsLoadsAndSums) {
    CVariableLoadManager manager;
    readFromText(manager, "<bgno>\n" + unit("<name>\nPilot\n<bPos>\n0,0,2\n<load>\n170\n") + "<endo>\n");
    std::unique_ptr<CVariableLoadManager> copy(manager.clone());
    ASSERT_EQ(copy->loads().size(), 1u);
    EXPECT_STREQ(copy->loads().front()->name.text(), "Pilot");
    EXPECT_EQ(copy->mass(), manager.mass());
    EXPECT_NE(copy->loads().front().get(), manager.loads().front().get());
}

}  // namespace
