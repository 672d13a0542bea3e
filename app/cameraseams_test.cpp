#include "app/cameraseams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/models/exteriorcamera.h"
#include "core/navdb/navdata.h"
#include "core/sim/simobject.h"
#include "core/sim/sim.h"
#include "core/models/cameraworld.h"

namespace {

class ScopedExteriorCameraSeams {
public:
    ScopedExteriorCameraSeams() : previous_(setCameraWorld(nullptr)) { installExteriorCameraSeams(); }
    ~ScopedExteriorCameraSeams() {
        programCameraRecords() = records_;
        setCameraWorld(previous_);
    }

private:
    CCameraWorld* previous_;
    const SProgramCameraRecords records_ = programCameraRecords();
};

constexpr double kDeg = 3.1415926535898 / 180.0;

// A simulated object as its data makes it: its chase spring from its `chas` record, its
// motion, its heading; no situation, no airports.
TEST(CameraSeams, ASimulatedObjectIsDescribedWithItsMotionAndItsOwnSpring) {
    ASSERT_EQ(situation, nullptr);
    ASSERT_EQ(gDBCache, nullptr);
    ScopedExteriorCameraSeams seams;
    std::string text = "<bgno>\n<chas>\n<bgno>\n<gain>\n200,20,100\n<endo>\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    CSimulatedObject vehicle;
    vehicle.readFrom(in, 1);
    ASSERT_NE(vehicle.chaseCamera(), nullptr);
    EXPECT_EQ(vehicle.chaseCamera()->gain.x, 200.0);

    SPosition place;
    place.latitude = 40.0 * 3600.0;
    place.altitude = 3000.0;
    vehicle.setPosition(place);
    vehicle.setAngularPosition(SVector(0.0, 90.0 * kDeg, 0.0));  // facing east
    vehicle.setVelocityWorld(SVector(150.0, 0.0, 0.0));
    vehicle.setAcceleration(SVector(10.0, 0.0, 0.0));

    SCameraTarget t;
    ASSERT_TRUE(exteriorCameraServices().describe(&vehicle, t));
    EXPECT_TRUE(t.position.equals(place));
    EXPECT_NEAR(t.heading, 90.0 * kDeg, 1e-12);
    EXPECT_NE(t.gestalt & 0x40000000u, 0u);  // what the chase and fly-by cameras follow
    EXPECT_EQ(t.velocity.x, 150.0);
    EXPECT_EQ(t.acceleration.x, 10.0);
    EXPECT_EQ(t.chase, vehicle.chaseCamera());
    const SVector nose = t.rotation.transform(SVector(0.0, 0.0, 1.0));
    EXPECT_NEAR(nose.x, 1.0, 1e-9);  // body forward is east

    // The chase camera swings on the vehicle's own spring: pushed forward, it falls back.
    const std::int32_t step = frameStep;
    frameStep = 0x1999;
    CChaseCam chase;
    for (int n = 0; n < 20; ++n) chase.update(&vehicle);
    EXPECT_GT(vehicle.chaseCamera()->offset.x, vehicle.chaseCamera()->minimumDistance);

    // Without a navigation database the tower stands south of the vehicle.
    CTowerCam tower;
    tower.update(&vehicle);
    SPosition eye;
    tower.getEyePosition(eye);
    EXPECT_NEAR(subtractPosition(eye, place).z, -3038.0, 1.0);
    frameStep = step;
}

}  // namespace
