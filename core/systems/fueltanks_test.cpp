/*
 * Builds fuel descriptions as text, reads them into a CFuelManager and checks the pounds in the
 * tanks after steps, loads and saves. tank() writes one cell, group() wraps cells into an engine's
 * group, and the fixture's load() reads the result as "sveh" and prepares the manager, which must
 * happen before a test steps it. The text is in gallons and the checks are mostly in pounds, so
 * expected quantities carry a factor of six.
 */
#include "core/systems/fueltanks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/alerthook.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/fuelnetwork.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"
#include "core/object/testing/object_world.h"

namespace {

// The alert hook is a plain function with no argument for a test's own data, so the list is
// reached through this pointer. While it is null, alerts are dropped.
std::vector<std::string>* gTankAlerts = nullptr;
void recordTankAlert(const char* text) {
    if (gTankAlerts) gTankAlerts->push_back(text);
}

// A tank's description: capacity and quantity in gallons, then any other tags.
std::string tank(const char* gallons, const char* quantity, const std::string& extra = "<valv>\n") {
    // An extra argument replaces the default <valv>, so a caller that adds other tags must repeat
    // it to keep the valve open.
    return std::string("<cell>\n<bgno>\n<fcap>\n") + gallons + "\n<fqty>\n" + quantity + "\n" + extra + "<endo>\n";
}

// A group with its cutoff on and its engine-driven pump at 5 psi, on unless told otherwise.
std::string group(const std::string& tanks, const std::string& extra = "", bool pumpOn = true) {
    // Switches are on when their tag is present, so a pump is left off by omitting <st8t>.
    return "<engn>\n<bgno>\n<ctof>\n<pmpE>\n<bgno>\n<pres>\n5\n" + std::string(pumpOn ? "<st8t>\n" : "") +
           "<endo>\n" + extra + tanks + "<endo>\n";
}

class FuelTanksTest : public ::testing::Test {
protected:
    void load(const std::string& groups) {
        readText(manager, "<bgno>\n" + groups + "<endo>\n", "sveh");
        manager.prepare();
    }
    CFuel* tankOf(int g, int n) const {
        return manager.group(g)->getTankIterator()[static_cast<std::size_t>(n - 1)];
    }

    CFuelManager manager;
};

TEST_F(FuelTanksTest, TanksFeedAlongThePriorityChainSkippingEmptyOnes) {
    struct Case {
        const char* secondGallons;
        int feeds;             // the tank that takes over
        double second, third;  // pounds after the step that dried the first
    } cases[] = {{"0", 3, 0.0, 12.0 - 2.4}, {"1", 2, 6.0 - 2.4, 12.0}};
    for (const Case& c : cases) {
        // A new manager for each row, so no group or burned fuel carries over from the row before.
        CFuelManager m;
        readText(m,
                 "<bgno>\n" +
                     group(tank("10", "1", "<valv>\n<prir>\n0\n") + tank("10", c.secondGallons, "<valv>\n<prir>\n1\n") +
                           tank("10", "2", "<valv>\n<prir>\n2\n")) +
                     "<endo>\n",
                 "sveh");
        m.prepare();
        CEngineFuel* g = m.group(1);
        // At 6 pounds per second a step of 0.4 seconds takes 2.4. The first tank holds 1 gallon,
        // so it goes from 6 to 3.6 to 1.2 and cannot cover the third step.
        g->setFuelFlow(6.0);
        const auto& tanks = g->getTankIterator();
        m.update(0.4);
        m.update(0.4);
        EXPECT_NEAR(tanks[0]->quantity, 1.2, 1e-9);
        EXPECT_EQ(tanks[c.feeds - 1]->feeding, 0) << c.secondGallons;
        // The third step dries the first tank; the successor burns in the same pass.
        m.update(0.4);
        EXPECT_EQ(tanks[0]->quantity, 0.0) << c.secondGallons;  // what it could not give is not carried over
        EXPECT_EQ(tanks[c.feeds - 1]->feeding, 1) << c.secondGallons;
        EXPECT_EQ(tanks[1]->feeding, c.feeds == 2 ? 1 : 0) << c.secondGallons;
        EXPECT_NEAR(tanks[1]->quantity, c.second, 1e-9) << c.secondGallons;
        EXPECT_NEAR(tanks[2]->quantity, c.third, 1e-9) << c.secondGallons;
        EXPECT_EQ(g->canFeed(), 1);
    }
}

TEST_F(FuelTanksTest, LoadsFillByOrderInPoundsAtSixPerGallonAndEnd) {
    load(group(tank("10", "0") + tank("10", "0", "<ordr>\n2\n") + tank("5", "0", "<ordr>\n0\n")));
    // The rows run on the same tanks, so 2.5 gallons after 30 shows that a load starts afresh. The
    // result is judged against all 150 pounds, order 0 included: 25 gallons report 1 although the
    // first two tanks take only 120.
    struct Case {
        double gallons;
        int fitted;
        double first, second;
    } cases[] = {{10, 1, 60, 0}, {15, 1, 60, 30}, {25, 1, 60, 60}, {30, 0, 60, 60}, {2.5, 1, 15, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager.loadGallons(c.gallons), c.fitted) << c.gallons;
        EXPECT_EQ(tankOf(1, 1)->quantity, c.first) << c.gallons;
        EXPECT_EQ(tankOf(1, 2)->quantity, c.second) << c.gallons;
        EXPECT_EQ(tankOf(1, 3)->quantity, 0.0) << c.gallons;  // order 0 is never filled
    }
    // A far fill order is filled next, without walking the orders between.
    tankOf(1, 2)->fillOrder = 2000000000;
    EXPECT_EQ(manager.loadGallons(15), 1);
    EXPECT_EQ(tankOf(1, 2)->quantity, 30.0);
    EXPECT_EQ(manager.getCapacityPounds(), 150.0);
    EXPECT_DOUBLE_EQ(manager.getCapacityGallons(), 25.0);
    manager.fillInQuarters();
    EXPECT_EQ(manager.getQuantityPounds(), 120.0);
}

TEST_F(FuelTanksTest, WithoutPressureAGroupFeedsOnlyThroughItsCrossfeedPartner) {
    load(group(tank("10", "5"), "<xfed>\n2\n", false) + group(tank("10", "5")));
    CEngineFuel* first = manager.group(1);
    CEngineFuel* second = manager.group(2);
    EXPECT_EQ(first->getPressure(), 0);
    EXPECT_EQ(first->canFeed(), 0);
    first->setFuelFlow(1.0);
    manager.update(1.0);
    // With no pressure and the crossfeed shut, the demand goes unmet and the tank keeps its 5
    // gallons.
    EXPECT_EQ(tankOf(1, 1)->quantity, 30.0);

    manager.setCrossfeedValve(1, 1);
    EXPECT_EQ(manager.getCrossfeedValve(1), 1);
    EXPECT_EQ(first->canFeed(), 1);
    manager.update(1.0);
    // The demand moved to the partner, which burned it from its own tank.
    EXPECT_EQ(first->getFuelFlow(), 0.0);
    EXPECT_EQ(second->getFuelFlow(), 1.0);
    EXPECT_EQ(tankOf(1, 1)->quantity, 30.0);
    EXPECT_EQ(tankOf(2, 1)->quantity, 29.0);
}

TEST_F(FuelTanksTest, ALeakDrainsOnlyATankThatIsBurned) {
    load(group(tank("10", "5", "<valv>\n<leak>\n1\n") + tank("10", "5", "<valv>\n<prir>\n1\n<leak>\n1\n")));
    // No flow is set, so the leak alone explains the change. Both valves are open, but only the
    // tank with priority 0 feeds.
    manager.update(2.0);
    EXPECT_EQ(tankOf(1, 1)->quantity, 28.0);
    EXPECT_EQ(tankOf(1, 2)->quantity, 30.0);
}

TEST_F(FuelTanksTest, WithFiniteFuelOffNothingBurnsAndEveryTankCounts) {
    {
        // The scope puts finiteFuel back before the checks, so preparing and stepping must both
        // happen inside it.
        const ScopedValue<int> off(finiteFuel, 0);
        load(group(tank("10", "5") + tank("10", "5", "<valv>\n<prir>\n1\n") + tank("10", "5", "<prir>\n3\n")));
        manager.group(1)->setFuelFlow(3.0);
        manager.update(1.0);
    }
    EXPECT_EQ(manager.getQuantityPounds(), 90.0);
    // The third tank counts although it has no <valv>: with finite fuel off, neither valve nor
    // priority keeps a tank out.
    EXPECT_EQ(manager.group(1)->feedingCount(), 3);
    EXPECT_DOUBLE_EQ(manager.group(1)->getAverageFraction(), 0.5);
}

TEST_F(FuelTanksTest, ASavedSituationRestoresStateAndReportsNumbersOutOfRange) {
    load(group(tank("10", "5") + tank("10", "0", "<prir>\n1\n<bPos>\n1,2,3\n")));
    // Both tanks have fill order 1 and share the load: 72 of 120 pounds is 0.6, so each gets 36.
    manager.loadGallons(12.0);
    CMemoryStream out(1u << 16, "levl", 1, CStream::kTextMode);
    manager.writeTo(out, nullptr, nullptr);
    const std::string saved(out.getData(), out.tell());
    EXPECT_EQ(saved.find("<bPos>"), std::string::npos);

    CFuelManager other;
    readText(other, "<bgno>\n" + group(tank("10", "0") + tank("10", "0", "<prir>\n1\n")) + "<endo>\n", "sveh");
    std::vector<std::string> alerts;
    gTankAlerts = &alerts;
    const AlertFunction previous = useAlertFunction(&recordTankAlert);
    readText(other, saved, "levl");
    // Group 3 and tank 0 do not exist, and each raises one alert. Reading goes on after them: the
    // second tank still receives its 1.5 gallons, which are 9 pounds.
    readText(other,
             "<bgno>\n<engn>\n3\n<bgno>\n<ctof>\n<endo>\n<engn>\n1\n<bgno>\n<cell>\n0\n<bgno>\n<valv>\n<endo>\n"
             "<cell>\n2\n<bgno>\n<fqty>\n1.5\n<endo>\n<endo>\n<endo>\n",
             "levl");
    // Put back before the checks, because the list that the hook fills is local to this test.
    useAlertFunction(previous);
    gTankAlerts = nullptr;
    EXPECT_EQ(alerts, (std::vector<std::string>{"Unable to match engine fuel groups", "Unable to match fuel tanks"}));
    EXPECT_EQ(other.group(1)->getTankIterator()[0]->quantity, 36.0);
    EXPECT_EQ(other.group(1)->getTankIterator()[1]->quantity, 9.0);
    EXPECT_EQ(other.group(1)->getTankIterator()[0]->valveOn, 1);

    // A description written back reads as the same tanks, in gallons.
    const std::string description = bodyText(manager, "sveh");
    CFuelManager copy;
    // bodyText gives the body alone, so the enclosing <bgno> and <endo> are added for reading.
    readText(copy, "<bgno>\n" + description + "<endo>\n", "sveh");
    EXPECT_EQ(copy.getCapacityPounds(), 120.0);
    EXPECT_EQ(copy.group(1)->getTankIterator()[1]->location.z, 3.0);
    EXPECT_EQ(copy.group(1)->getTankIterator()[1]->priority, 1);
}

TEST_F(FuelTanksTest, MassPropertiesWeighEveryTankAtItsLocation) {
    load(group(tank("10", "5", "<valv>\n<bPos>\n1,2,3\n") + tank("10", "10", "<valv>\n<bPos>\n-1,0,0\n")));
    double mass = 0.0;
    SVector first, second;
    manager.getMassProperties(mass, first, second);
    // Converts pounds to slugs, as one over 32.174.
    const double slugs = 0.031080997078386276;
    EXPECT_DOUBLE_EQ(mass, 90.0 * slugs);
    EXPECT_DOUBLE_EQ(first.x, (30.0 - 60.0) * slugs);
    // The moment about x uses y and z squared: 4 + 9 = 13 for the first tank. The second lies on
    // the x axis and adds nothing.
    EXPECT_DOUBLE_EQ(second.x, 30.0 * slugs * 13.0);
    // About y it is x and z squared: 1 + 9 = 10 for the first tank and 1 for the second.
    EXPECT_DOUBLE_EQ(second.y, (30.0 * 10.0 + 60.0) * slugs);
    EXPECT_DOUBLE_EQ(manager.getFuelMass(), mass);
}

TEST_F(FuelTanksTest, AFuelFileThatNamesItselfIsReadAFewTimesOnly) {
    TempFolder folder;
    // Declared after the folder, so it is destroyed first and the old current folder is back
    // before the temporary one goes.
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories("world");
    // The file names itself in capitals and must still be found, or only one group would be read.
    std::ofstream("world/self.fuel", std::ios::binary) << "<bgno>\n<file>\nSELF.FUEL\n" + group(tank("1", "1")) + "<endo>\n";
    readText(manager, "<bgno>\n<file>\nself.fuel\n<endo>\n", "sveh");
    EXPECT_EQ(manager.getGroupIterator().size(), 8u);
    StringList files;
    manager.listFiles(files);
    ASSERT_EQ(files.count(), 1u);
}

}  // namespace
