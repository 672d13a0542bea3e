#include "core/sim/flightplanpart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "core/sim/testing/partmaker_testing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A vehicle in physics mode, flying level, that makes its plan part with the plan's maker and
// reads waypoints of the user class.
class PlanVehicle : public CVehicle {
public:
    PlanVehicle() : CVehicle("plan") {
        setMass(45.0);
        setInertia(SVector(1000.0, 1500.0, 800.0));
        setPhysicsMode();
        setMaxStep(0.04);
        setGroundForTest(0.0, SVector(0.0, 1.0, 0.0), 1);
    }
    void frame(double seconds) {
        simulateFrameFor(seconds);
        postSimulatePhysics();
        afterSimulate();
    }
    using CVehicle::setPosition;
};

class VehiclePlan : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry = gZylInstance;
        registry.registerClass(category::sway, makeTag("usrw"), &newObject<CFPUserWaypoint>);
        gZylInstance = &registry;
        previousEvents = eventManager;
        eventManager = &events;
    }
    void TearDown() override {
        gZylInstance = previousRegistry;
        eventManager = previousEvents;
    }

    // Three waypoints a tenth of a degree apart, northward from 47 N 8 E; the plan started.
    static std::string planText() {
        std::string text = "<bgno>\n<plan>\n<bgno>\n";
        for (int i = 0; i < 3; ++i)
            text +=
                "<wpnt>\nusrw\n<bgno>\n<llps>\n" + std::to_string((47.0 + 0.1 * i) * 3600) + ",28800.0,0.0,0\n<endo>\n";
        return text + "<indx>\n1\n<endo>\n<endo>\n";
    }

    ScopedVehiclePartMaker parts{&makeFlightPlanPart};
    CZylInstance* previousRegistry = nullptr;
    CZylInstance registry;
    CEventManager events;
    CEventManager* previousEvents = nullptr;
};

TEST_F(VehiclePlan, ReadsWritesAndSequencesItsPlanEachFrame) {
    PlanVehicle vehicle;
    readFromText(vehicle, planText(), "sveh");
    CFlightPlan* plan = vehicleFlightPlan(vehicle);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->waypoints.count(), 3u);
    EXPECT_EQ(plan->getCurrentIndex(), 1);
    // What a situation holds under the vehicle's plan tag.
    EXPECT_NE(writeToText(*vehicle.flightPlanPart(), "levl").find("<indx>"), std::string::npos);

    // 1,000 ft short of the second waypoint at 150 ft/s: under the 25 s anticipation.
    SPosition at;
    at.setFromCourseDistance(plan->waypoints.at(2)->position, 1000.0, kPi);
    at.altitude = 5000.0;
    vehicle.setPosition(at);
    vehicle.setVelocityWorld(SVector(0.0, 0.0, 150.0));
    vehicle.frame(0.04);
    EXPECT_EQ(plan->getCurrentIndex(), 2);
}

}  // namespace
