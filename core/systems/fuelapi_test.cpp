// The fuel facade over a vehicle's fuel network or its tank model.
#include "core/systems/fuelapi.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sim/vehicle.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/fueltanks.h"
#include "core/systems/testing/fuel_testing.h"

namespace {

// Two shown cells of 20 gallons and a hidden 10-gallon one, 5 gallons in each.
const std::string kCells = "<bgno>\n" + fuelEntry("fCel", "celL", "<name>\nLeft\n<fcap>\n20\n<fqty>\n5\n") +
                           fuelEntry("fCel", "celH", "<name>\nHidden\n<fcap>\n10\n<fqty>\n5\n<nfdp>\n") +
                           fuelEntry("fCel", "celR", "<name>\nRight\n<fcap>\n20\n<fqty>\n5\n") + "<endo>\n";

// Two engine groups of one and two tanks; the description gives gallons of 6 pounds.
const std::string kTanks =
    "<bgno>\n"
    "<engn>\n<bgno>\n<cell>\n<bgno>\n<name>\nMain\n<fcap>\n5\n<fqty>\n2\n<endo>\n<endo>\n"
    "<engn>\n<bgno>\n<cell>\n<bgno>\n<name>\nAux A\n<fcap>\n10\n<fqty>\n1\n<endo>\n"
    "<cell>\n<bgno>\n<name>\nAux B\n<fcap>\n10\n<fqty>\n0\n<endo>\n<endo>\n"
    "<endo>\n";

// A vehicle that carries the fuel parts a test gives it.
class FuelVehicle : public CVehicle {
public:
    // Fills the network from text and hands it to the vehicle; the pointer returned lets a test
    // look at the nodes behind the facade.
    CFuelSystem* giveNetwork(const std::string& text) {
        auto* system = new CFuelSystem;
        readText(*system, text, "sveh");
        fuelSystem_ = system;
        return system;
    }
    CFuelManager* giveTanks(const std::string& text) {
        auto* manager = new CFuelManager;
        readText(*manager, text, "sveh");
        fuelManager_ = manager;
        return manager;
    }
};

// Gives each test a fresh vehicle, without fuel parts until the test adds them.
class FuelAPITest : public ::testing::Test {
protected:
    // Declared before the vehicle, so it is set up first and outlives the vehicle.
    ScopedFuelRegistry registry;
    FuelVehicle vehicle;
};

TEST_F(FuelAPITest, ANetworkListsItsShownCellsOnlyYetLoadsEveryCell) {
    CFuelSystem* system = vehicle.giveNetwork(kCells);
    // The vehicle carries both designs here, to show that the network wins.
    vehicle.giveTanks(kTanks);
    CFuelAPI api = makeFuelAPI(vehicle);
    ASSERT_EQ(api.getTankCount(), 2) << "the network's cells, not the tanks";
    EXPECT_EQ(std::string(api.getTankName(1).text()), "Left");
    EXPECT_EQ(std::string(api.getTankName(2).text()), "Right");
    EXPECT_DOUBLE_EQ(api.getQuantityGallons(2), 5.0);
    // 5 gallons at 6 pounds each. The cell keeps the conversion as a float of gallons per pound,
    // hence the tolerance.
    EXPECT_NEAR(api.getQuantityPounds(1), 30.0, 1e-4);
    EXPECT_NEAR(api.getCapacityPounds(1), 120.0, 1e-3);
    // One below the first number, one past the last and a negative one; setting such a tank must
    // change nothing either.
    for (int outside : {0, 3, -1}) {
        EXPECT_EQ(api.getQuantityPounds(outside), 0.0);
        EXPECT_TRUE(api.getTankName(outside).isEmpty());
        api.setQuantityPounds(outside, 10.0f);
    }
    // 300 pounds are 50 gallons, exactly what the three cells hold together (20 + 10 + 20), so the
    // total comes out right only if the hidden cell is filled as well.
    EXPECT_EQ(api.loadPounds(6.0f * 50.0f), 1);
    float total = 0.0f;
    for (int n = 1; n <= system->getSubsystemCount(); ++n) total += system->getSubsystem(n)->getQuantity();
    EXPECT_NEAR(total, 50.0f, 1e-3f);
    EXPECT_GT(system->getSubsystem(2)->getQuantity(), 0.0f) << "the hidden cell takes its share";
}

TEST_F(FuelAPITest, QuantitiesSetStayWithinZeroAndTheCapacity) {
    // One amount is tried on both designs, with the result expected from each.
    struct Case {
        float pounds;
        double cellPounds, tankPounds;  // a 20-gallon cell; a 30-pound tank
    };
    vehicle.giveTanks(kTanks);
    CFuelAPI tanks = makeFuelAPI(vehicle);
    FuelVehicle other;
    other.giveNetwork(kCells);
    CFuelAPI cells = makeFuelAPI(other);
    // 500 pounds is above both capacities, -5 is below zero and 18 fits in both.
    for (const Case c : {Case{500.0f, 120.0, 30.0}, Case{-5.0f, 0.0, 0.0}, Case{18.0f, 18.0, 18.0}}) {
        cells.setQuantityPounds(1, c.pounds);
        tanks.setQuantityPounds(1, c.pounds);
        EXPECT_NEAR(cells.getQuantityPounds(1), c.cellPounds, 1e-3) << c.pounds;
        EXPECT_DOUBLE_EQ(tanks.getQuantityPounds(1), c.tankPounds) << c.pounds;
    }
}

TEST_F(FuelAPITest, ATankModelListsEveryTankOfEveryGroupInOrder) {
    vehicle.giveTanks(kTanks);
    const CFuelAPI made = makeFuelAPI(vehicle);
    const CFuelAPI api = made;  // a copy has its own proxies over the same tanks
    ASSERT_EQ(api.getTankCount(), 3);
    EXPECT_EQ(std::string(api.getTankName(2).text()), "Aux A");
    EXPECT_EQ(std::string(api.getTankName(3).text()), "Aux B");
    // 1 gallon is read in as 6 pounds and comes back times 0.16666667, a hair over 1, so the match
    // is not exact.
    EXPECT_NEAR(api.getQuantityGallons(2), 1.0, 1e-6);
    // The description's 5 gallons are stored as 30 pounds.
    EXPECT_DOUBLE_EQ(api.getCapacityPounds(1), 30.0);
    EXPECT_EQ(api.getGrade(), 8);
    // The facade under test is const, so setting the grade needs a copy that can change.
    CFuelAPI changed = api;
    changed.setGrade(32);
    EXPECT_EQ(changed.getGrade(), 8) << "a tank model's grade is not set here";
}

TEST_F(FuelAPITest, TheGradeSetsTheNetworksWeightAGallon) {
    struct Case {
        std::int32_t grade;
        float poundsPerGallon;
    };
    // Grade 3 has no weight of its own and must leave the 6 pounds in place. A new carrier for
    // each case keeps an earlier case's weight from showing there.
    for (const Case c : {Case{32, 6.8f}, Case{512, 6.5f}, Case{1024, 6.0f}, Case{3, 6.0f}}) {
        FuelVehicle carrier;
        CFuelSystem* system = carrier.giveNetwork(kCells);
        CFuelAPI api = makeFuelAPI(carrier);
        api.setGrade(c.grade);
        EXPECT_EQ(api.getGrade(), c.grade);
        EXPECT_NEAR(1.0f / system->gallonsPerPound(), c.poundsPerGallon, 1e-4f) << c.grade;
        // Pounds are worked out with the cell's own conversion, so the network must pass its new
        // one on to every node.
        for (int n = 1; n <= system->getSubsystemCount(); ++n)
            EXPECT_EQ(system->getSubsystem(n)->gallonsPerPound(), system->gallonsPerPound()) << c.grade;
        // At grade 32, for example, 5 gallons read as 34 pounds.
        EXPECT_NEAR(api.getQuantityPounds(1), 5.0 * c.poundsPerGallon, 1e-3) << "the same gallons weigh more";
    }
}

TEST_F(FuelAPITest, AFacadeWithoutAContainerIsEmpty) {
    CFuelAPI api = makeFuelAPI(vehicle);
    EXPECT_EQ(api.getTankCount(), 0);
    EXPECT_EQ(api.getGrade(), 8);
    EXPECT_EQ(api.loadPounds(100.0f), 0);
    // Setting no system must be harmless when there was none before.
    api.setSystem(nullptr);
    EXPECT_EQ(api.getTankCount(), 0);
}

TEST_F(FuelAPITest, TheSelectorsOfTheTanksReadAndSetAsOneMaskAcrossTheGroups) {
    CFuelManager* manager = vehicle.giveTanks(kTanks);
    CFuelAPI api = makeFuelAPI(vehicle);
    // Tank 3 alone, then tanks 1 and 2, then none: each step must also close what the one before
    // had opened.
    for (std::uint32_t mask : {0b100u, 0b011u, 0u}) {
        api.selectTanks(mask);
        EXPECT_EQ(api.getSelectedTanks(), mask);
        // The first group has one tank, so bit 2 falls on index 1 of the second group.
        const CEngineFuel& second = *manager->getGroupIterator()[1];
        EXPECT_EQ(second.getTankIterator()[1]->valveOn, (mask & 0b100u) ? 1 : 0)
            << "tank 3 is the second group's second";
    }
    FuelVehicle other;
    other.giveNetwork(kCells);
    CFuelAPI cells = makeFuelAPI(other);
    // Ignored, as this facade has a network and no tank model.
    cells.selectTanks(0b11u);
    EXPECT_EQ(cells.getSelectedTanks(), 0u) << "cells have no selectors";
}

}  // namespace
