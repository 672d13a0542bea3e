/*
 * Checks the installed cockpit camera callbacks by calling them through cockpitCameraServices(),
 * then the gauges' unit choice and the cockpit camera of the default flight. Tests that need the
 * callbacks hold a scoped object that installs them and puts the earlier state back at the end.
 * Settings changed on the way are restored by hand in the test itself.
 */
#include "app/cockpitcamseams.h"

#include <gtest/gtest.h>

#include "app/cameraseams.h"
#include "app/settings.h"
#include "app/testing/program_data_testing.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gaugeunits.h"
#include "core/input/testing/input_testing.h"
#include "core/models/interiorcamera.h"
#include "core/sim/modelobject.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "core/models/cameraworld.h"

namespace {

class ScopedCockpitSeams {
public:
    ScopedCockpitSeams() : previous_(setCameraWorld(nullptr)) {
        // Runs after both members are initialised, so the records have already been copied when
        // the install overwrites their cockpit part.
        installCockpitCameraSeams();
    }
    ~ScopedCockpitSeams() {
        programCameraRecords() = records_;
        setCameraWorld(previous_);
    }
    ScopedCockpitSeams(const ScopedCockpitSeams&) = delete;
    ScopedCockpitSeams& operator=(const ScopedCockpitSeams&) = delete;

private:
    CCameraWorld* previous_;
    // Declared with an initialiser so that the copy is taken before the constructor's body runs;
    // taken later, it would hold the installed callbacks and the destructor would restore nothing.
    const SProgramCameraRecords records_ = programCameraRecords();
};

TEST(CockpitCameraSeams, TheSeatIsTurnedByTheObjectsAttitudeAndPlacedAtIt) {
    ScopedCockpitSeams seams;
    const SCockpitCameraServices& s = cockpitCameraServices();
    CModelObject object;
    object.setPosition(makePosition(3600.0, -7200.0, 1500.0));
    // Three different angles in the order pitch, heading, bank, so a callback that mixes up
    // heading and bank fails below.
    object.setAngularPosition(SVector{0.1, 0.5, -0.2});
    const SVector seat{-0.9, 3.2, 1.6};
    SPosition eye;
    // 9.0 is none of the expected angles, so a callback that returns true without writing them is
    // caught.
    double pitch = 9.0, bank = 9.0, heading = 9.0;
    ASSERT_TRUE(s.placement(&object, seat, eye, pitch, bank, heading));
    // Built from the same two calls the callback makes: this checks how they are combined, not the
    // rotation itself.
    const SPosition expected = addVector(object.position(), object.rotateByOrientation(seat));
    EXPECT_DOUBLE_EQ(eye.latitude, expected.latitude);
    EXPECT_DOUBLE_EQ(eye.longitude, expected.longitude);
    EXPECT_DOUBLE_EQ(eye.altitude, expected.altitude);
    EXPECT_DOUBLE_EQ(pitch, 0.1);
    EXPECT_DOUBLE_EQ(heading, 0.5);
    EXPECT_DOUBLE_EQ(bank, -0.2);
    // A null target fails the cast, and the callback returns false before it writes to its
    // outputs.
    EXPECT_FALSE(s.placement(nullptr, seat, eye, pitch, bank, heading));
}

TEST(CockpitCameraSeams, ThePanLeftKeyTheCurrentObjectAndTheArrowSetting) {
    ScopedKeyManager keys(true);
    ScopedAttentionObjects objects;
    ScopedCockpitSeams seams;
    const SCockpitCameraServices& s = cockpitCameraServices();
    EXPECT_EQ(s.boundKeyCode(makeTag("cplf")), 0x1004Bu);  // control with the left arrow
    // A tag with no key bound to it gives code 0.
    EXPECT_EQ(s.boundKeyCode(makeTag("zzzz")), 0u);

    CModelObject object;
    gCurrentObject = nullptr;
    EXPECT_FALSE(s.isCurrentObject(&object));
    gCurrentObject = &object;
    EXPECT_TRUE(s.isCurrentObject(&object));
    gCameraObject = &object;
    EXPECT_FALSE(s.isViewCamera(nullptr));  // the object has no cameras

    // The checks up to the restore are EXPECTs, which carry on after a failure, so the setting is
    // put back either way.
    const int kept = drawCockpitArrows;
    drawCockpitArrows = 0;
    EXPECT_FALSE(s.drawArrows());
    drawCockpitArrows = 1;
    EXPECT_TRUE(s.drawArrows());
    drawCockpitArrows = kept;
}

// Each kind of unit follows its SIM setting: a feet value, a gallon value and so on in the
// unit the setting names.
TEST(CockpitCameraSeams, TheGaugesShowTheUnitsTheSettingsNameNow) {
    ScopedCockpitSeams seams;
    const struct Case {
        int* setting;
        std::int32_t (*preferred)();
        int own, other;
    } cases[] = {
        {&unitsFeet, [] { return preferredUnitCode(1); }, 1, 2},
        {&unitsVolume, [] { return preferredUnitCode(5); }, 5, 6},
        {&unitsTemp, [] { return preferredUnitCode(7); }, 7, 8},
        {&unitsPressure, [] { return preferredUnitCode(19); }, 19, 21},
        {&unitsSpeed, [] { return preferredUnitCode(13); }, 13, 15},
        {&unitsInch, [] { return preferredSmallLengthCode(); }, 3, 4},
    };
    // Each query keeps asking with the same code while the setting changes. For unitsFeet the
    // setting becomes 1 and then 2, and preferredUnitCode(1) must answer 1 and then 2. The own
    // code is printed on failure to tell the rows apart.
    for (const Case& c : cases) {
        const int kept = *c.setting;
        for (int value : {c.own, c.other}) {
            *c.setting = value;
            EXPECT_EQ(c.preferred(), value) << c.own;
        }
        *c.setting = kept;
    }
}

class SampleCockpit : public ProgramDataFlight {
protected:
    SampleCockpit() : ProgramDataFlight({"world", "models", "art"}) {}
};

TEST_F(SampleCockpit, TheTrainersCockpitCameraSitsAtTheSeatOnItsFrontPanel) {
    flyDefaultSituation();
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    auto* camera = dynamic_cast<CCockpitCam*>(user->findCamera(makeTag("cock"), 0));
    // An ASSERT, because the lines below dereference the camera; the cast also gives null when the
    // camera found is of another type.
    ASSERT_NE(camera, nullptr);
    EXPECT_DOUBLE_EQ(camera->seatPosition.x, -0.9);
    EXPECT_DOUBLE_EQ(camera->seatPosition.y, 3.2);
    EXPECT_DOUBLE_EQ(camera->seatPosition.z, 1.6);
    ASSERT_NE(camera->currentEntry(), nullptr);
    EXPECT_EQ(camera->currentEntry()->panelId, makeTag("frnt"));
    EXPECT_EQ(CCockpitCam::arrows().count, 4);  // the program's arrows
}

}  // namespace
