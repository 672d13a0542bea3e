#include "ui/pilots/pilotaircraft.h"

#include <gtest/gtest.h>

#include "core/navdb/segment.h"
#include "ui/pilots/testing/flying_testing.h"

namespace {

// Wheels whose parking brake the test sets; they count the key's flips.
class CParkedWheels : public CVehiclePart {
public:
    explicit CParkedWheels(bool parked) : parked_(parked) {}
    int anyParkingBrake() const override { return parked_ ? 1 : 0; }
    // Flips the state both ways, so a second toggle would set the brake again.
    void toggleParkingBrake() override {
        parked_ = !parked_;
        ++flips;
    }
    int flips = 0;

private:
    bool parked_;
};

class CWheeledPlane : public flyingtesting::CFlyingPlane {
public:
    // Keeps a typed pointer for the test beside the base class's wheelManager_, through which the
    // code under test finds the part.
    explicit CWheeledPlane(bool parked) {
        wheels = new CParkedWheels(parked);
        wheelManager_ = wheels;
    }
    CParkedWheels* wheels;  // owned by the airplane
};

}  // namespace

TEST(PilotAircraft, ReleasingTheParkingBrakeNeverSetsIt) {
    for (bool parked : {true, false}) {
        CWheeledPlane plane(parked);
        pilotaircraft::releaseParkingBrake(&plane);
        // The second call meets a brake already off and must leave it so: one flip in all when
        // parked, none otherwise.
        pilotaircraft::releaseParkingBrake(&plane);
        EXPECT_EQ(plane.wheels->flips, parked ? 1 : 0) << parked;
        EXPECT_EQ(plane.wheels->anyParkingBrake(), 0);
    }
}

TEST(PilotAircraft, TheRunwaySegmentStartsAtTheActiveEnd) {
    flyingtesting::FlyingWorld w;
    for (CRunwayEndData* active : {&w.runway.base, &w.runway.recip}) {
        w.site.activeEnd = active;
        std::unique_ptr<CSegment> runway(pilotaircraft::newActiveRunwaySegment(&w.site));
        ASSERT_NE(runway, nullptr);
        EXPECT_EQ(runway->nearEnd.latitude, active->pos.latitude);
        EXPECT_EQ(runway->farEnd.latitude, pilotaircraft::otherEnd(w.runway, *active)->pos.latitude);
    }
    w.site.activeEnd = nullptr;
    EXPECT_EQ(pilotaircraft::newActiveRunwaySegment(&w.site), nullptr);
    EXPECT_EQ(pilotaircraft::newActiveRunwaySegment(nullptr), nullptr);
}
