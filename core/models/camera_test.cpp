/*
 * Checks the camera base, the type registry, the camera manager and the camera files against small
 * test families, with the services above the cameras replaced by stubs. Most manager tests follow
 * one path: cameras are added by type, prepared, then stepped through or picked by tag, and the
 * result is read back from the manager. Zoom, view offsets, user camera records, the type list and
 * the service record are process-wide, so a test that changes them puts them back or clears them.
 * The file tests work in a temporary current folder and compare what is saved with what is loaded.
 */
#include "core/models/camera.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/matrix.h"
#include "core/models/cameratypes.h"
#include "core/models/exteriorcamera.h"
#include "core/models/testing/model_testing.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "core/models/testing/camera_services.h"

namespace {

// Test families: an exterior spot camera, a chase camera that is not cyclable, an interior
// cockpit camera, and one that answers to the wrong type.
class TestSpot : public CCamera {
public:
    TestSpot() : CCamera(makeTag("spot")) {}
    // The radius is the one piece of view state this family keeps, so a test can change it between
    // defining and selecting a user camera and see whether the record brought it back.
    void saveUserView(CCameraPos& record) override {
        record.type = getType();
        record.defined = 1;
        record.polar.radius = radius;
    }
    void restoreUserView(const CCameraPos& record) override { radius = record.polar.radius; }
    double radius = 0.0;
};
class TestChase : public CCamera {
public:
    TestChase() : CCamera(makeTag("chas")) {}
};
class TestCockpit : public CCamera {
public:
    TestCockpit() : CCamera(makeTag("cock"), true) {}
    int isCyclable() const override { return cyclable; }
    // A plain member rather than a constant, so a test can take the camera out of the cycle after
    // the registry has made it.
    int cyclable = 1;
};
class WrongType : public CCamera {
public:
    WrongType() : CCamera(makeTag("spot")) {}
};

// The constructor body registers four types and leaves "flyb" out on purpose: tests use it for the
// case where no family exists. `frameStep` is a global that many tests overwrite; it is saved as
// the fixture is built and put back when the test ends.
class Cameras : public ::testing::Test {
protected:
    Cameras() {
        registry.add(category::came, makeTag("spot"), &newObject<TestSpot>);
        registry.add(category::came, makeTag("chas"), &newObject<TestChase>);
        registry.add(category::came, makeTag("cock"), &newObject<TestCockpit>);
        // The object made for "towr" reports "spot" as its type, the mismatch that `CreateCamera`
        // has to detect.
        registry.add(category::came, makeTag("towr"), &newObject<WrongType>);
    }
    ~Cameras() override { frameStep = savedStep; }
    ScopedModelRegistry registry;
    std::int32_t savedStep = frameStep;
};

TEST_F(Cameras, ExteriorCamerasAreSharedInteriorOnesAreNot) {
    // The count is class-wide, so the test measures the change from here and does not assume it
    // starts at 0.
    const std::int32_t before = CCamera::existingCameraCount;
    CCamera* spot = CreateCamera(makeTag("spot"));
    CCamera* again = CreateCamera(makeTag("spot"));
    EXPECT_EQ(spot, again);
    EXPECT_EQ(spot->referenceCount(), 2);
    CCamera* cockpit = CreateCamera(makeTag("cock"));
    CCamera* other = CreateCamera(makeTag("cock"));
    EXPECT_NE(cockpit, other);
    // Four calls made three cameras: one shared spot with two references, and two separate
    // cockpits.
    EXPECT_EQ(CCamera::existingCameraCount, before + 3);
    EXPECT_EQ(CreateCamera(makeTag("flyb")), nullptr);  // no family makes it

    // The first release takes the shared camera from 2 references to 1 and it stays findable; the
    // second takes it to 0, which deletes it and removes it from the list.
    spot->release();
    EXPECT_EQ(findCameraByType(makeTag("spot")), spot);
    again->release();
    EXPECT_EQ(findCameraByType(makeTag("spot")), nullptr);
    cockpit->release();
    other->release();
    EXPECT_EQ(CCamera::existingCameraCount, before);
    // The list does not own its cameras, so an entry left here would point at a deleted object.
    EXPECT_TRUE(cameraList().empty());
}

TEST_F(Cameras, AFamilyAnsweringToAnotherTypeIsFatal) {
    ScopedFatalCatcher fatal;
    try {
        CreateCamera(makeTag("towr"));
        // Reached only when the call returns normally; the catcher turns the fatal error into a
        // `FatalError` exception that leaves the block first.
        ADD_FAILURE() << "accepted";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "CreateCamera: wrong camera type returned");
    }
}

// The step is 4096 (one sixteenth in 16.16) for larger zooms and 1024 for smaller ones, then the
// limit applies: 0xBF00 + 0x1000 = 0xCF00 is held at 0xC000. At exactly 4096 the directions
// differ: zooming in takes the small step to 3072, zooming out the large one to 8192. So a step in
// and a step out undo each other across the boundary: 8192 to 4096 and back, 4096 to 3072 and
// back.
TEST(CameraZoom, StepsByQuartersAboveOneSixteenthAndStopsAtTheLimits) {
    const struct {
        bool in;
        std::int32_t from, limit, to;
    } kCases[] = {
        {true, 5000, 2000, 2000},  // 904, raised to the minimum
        {true, 4096, 0, 3072},     // not above 4096: 1024
        {true, 4097, 0, 1},        // above: 4096
        {true, 2000, 2000, 2000},  // at the minimum already
        {false, 4095, 0xC000, 5119}, {false, 4096, 0xC000, 8192}, {false, 0xBF00, 0xC000, 0xC000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.in << " " << c.from);
        EXPECT_EQ(c.in ? zoomInStep(c.from, c.limit) : zoomOutStep(c.from, c.limit), c.to);
    }
}

// A camera whose zoom is its own, as the camera families keep theirs.
class ZoomingCamera : public CCamera {
public:
    ZoomingCamera() : CCamera(makeTag("spot")) {}
    std::int32_t getZoom() const override { return zoom; }
    // The value must be stored before `applyZoom`, which takes no argument and learns the zoom
    // through the virtual `getZoom`; the other way round the previous zoom would be applied.
    void setZoom(std::int32_t z) override {
        zoom = z;
        applyZoom();
    }
    std::int32_t zoom = 0x10000;
};

TEST(CameraZoom, TheFixedPointLayerProjectsWithTheCameraZoom) {
    // The view zoom, the current zoom and the current camera are global, and the camera below
    // changes them, so all three are kept for the end of the test.
    const std::int32_t savedViewZoom = viewZoom, savedZoom = CCamera::currentZoom;
    CCamera* const savedCamera = CCamera::currentCamera;
    {
        ZoomingCamera camera;
        camera.setZoom(0x6000);
        EXPECT_EQ(viewZoom, 0x6000);
        // Written to the member directly, past `setZoom`, so that nothing but the `update` below
        // can carry the new zoom to the 3D layer.
        camera.zoom = 0x9000;
        viewZoom = 0x10000;  // a 3D window drew in between
        camera.update(nullptr);
        EXPECT_EQ(viewZoom, 0x9000);
        EXPECT_EQ(CCamera::currentZoom, 0x9000);
    }
    // Restored after the inner block, when the local camera is already destroyed, so the current
    // camera is not left pointing at it.
    viewZoom = savedViewZoom;
    CCamera::currentZoom = savedZoom;
    CCamera::currentCamera = savedCamera;
    CMini3D::resetState();
}

TEST_F(Cameras, RecentringMovesTheOffsetsTowardZeroWithoutCrossing) {
    // Recentring moves an offset by a quarter of the frame step: with a step of 64 that is 16, so
    // 100 becomes 84 and -100 becomes -84. An offset closer to 0 than 16, such as 3 or -3, stops
    // at 0 and does not change sign.
    const struct {
        std::int32_t offset, step, after;
    } kCases[] = {{-3, 64, 0}, {3, 64, 0}, {100, 64, 84}, {-100, 64, -84}, {0, 64, 0}};
    TestSpot camera;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.offset);
        frameStep = c.step;
        camera.setViewOffsets(c.offset, c.offset, true);
        EXPECT_EQ(CCamera::viewPitchOffset, c.after);
        EXPECT_EQ(CCamera::viewHeadingOffset, c.after);
    }
    // Without recentring the offsets are taken as given. The step is still 64 from the last case,
    // so the following `update` has 16 units to remove and brings -3 to 0.
    camera.setViewOffsets(-3, 5, false);
    EXPECT_EQ(CCamera::viewPitchOffset, -3);
    camera.update(nullptr);
    EXPECT_EQ(CCamera::viewPitchOffset, 0);
    EXPECT_EQ(CCamera::currentCamera, &camera);
    // The offsets belong to the class, not to the camera, and would carry over into the next test.
    CCamera::viewHeadingOffset = 0;
}

// A global, because the service is a plain function pointer and a lambda with captures cannot
// convert to one.
std::uint32_t heldKey = 0;

TEST_F(Cameras, HeldViewKeysMoveTheOffsetsByHalfTheStepUpToAQuarterTurn) {
    SCameraServices services;
    services.keyHeld = [](std::uint32_t tag) { return tag == heldKey; };
    // `useCameraServices` returns the record that was in force, which has to be put back at the
    // end; otherwise later tests would still call these stubs.
    const SCameraServices previous = useCameraServices(services);
    TestSpot camera;
    CCamera::viewPitchOffset = CCamera::viewHeadingOffset = 0;
    heldKey = makeTag("vvup");
    frameStep = 101;
    camera.pollViewKeys();
    EXPECT_EQ(CCamera::viewPitchOffset, 50);  // the step halved as an integer
    // Half of 0x10000 is 0x8000, which added to the 50 already there passes the limit, so the
    // offset is held at 0x4000, a quarter of the 65,536 units in a turn.
    frameStep = 0x10000;                      // a long step
    camera.pollViewKeys();
    EXPECT_EQ(CCamera::viewPitchOffset, 0x4000);
    heldKey = makeTag("vvlt");
    camera.pollViewKeys();
    // Left counts downwards: 0 - 0x8000 is held at -0x4000, the same limit on the other side.
    EXPECT_EQ(CCamera::viewHeadingOffset, -0x4000);
    useCameraServices(previous);
    CCamera::viewPitchOffset = CCamera::viewHeadingOffset = 0;
}

// Static members, since the stub that fills them cannot capture local variables.
struct ListenerLog {
    static inline int calls = 0;
    static inline SVector velocity;
    static inline const CWorldObject* cameraObject = nullptr;
};

TEST_F(Cameras, OnlyTheCameraObjectsViewFeedsTheListener) {
    SCameraServices services;
    services.isCameraObject = [](const CWorldObject* o) { return o == ListenerLog::cameraObject; };
    services.updateListener = [](CCamera*, const SPosition&, const SPolar&, const SVector& v, CWorldObject*) {
        ++ListenerLog::calls;
        ListenerLog::velocity = v;
    };
    const SCameraServices previous = useCameraServices(services);
    ListenerLog::calls = 0;
    // Made-up addresses that serve as identities: the stubs only compare them, and a camera that
    // read through its target in this test would touch invalid memory.
    auto* viewed = reinterpret_cast<CWorldObject*>(0x1000);
    auto* other = reinterpret_cast<CWorldObject*>(0x2000);
    ListenerLog::cameraObject = viewed;

    TestSpot camera;
    // `update` records the target that `setView` later asks `isCameraObject` about. This one is
    // not the viewed object, so the listener must hear nothing.
    camera.update(other);
    frameStep = 0x8000;  // half a second
    camera.setView(0.0, 0.0, 0.0);
    EXPECT_EQ(ListenerLog::calls, 0);

    camera.update(viewed);
    SPosition eye;
    eye.altitude = 10.0;
    camera.setEyePosition(eye);
    camera.setView(0.1, 0.0, -0.2);
    EXPECT_EQ(ListenerLog::calls, 1);
    EXPECT_NEAR(ListenerLog::velocity.y, 20.0, 1e-9);  // 10 ft up in half a second

    // A step of zero leaves no time to divide the 20 ft move by, so the velocity is reported as 0.
    // The previous eye still advances to 30 ft; if it did not, the next real step would count this
    // move as speed.
    frameStep = 0;
    eye.altitude = 30.0;
    camera.setEyePosition(eye);
    camera.setView(0.0, 0.0, 0.0);
    EXPECT_EQ(ListenerLog::velocity.y, 0.0);
    EXPECT_EQ(camera.previousEyePosition().altitude, 30.0);  // moved all the same

    // A window's camera on the viewed object: the listener stays with the main view.
    TestSpot windowCamera;
    windowCamera.setSecondView(true);
    windowCamera.update(viewed);
    windowCamera.setView(0.0, 0.0, 0.0);
    // Still the two calls made by the main camera. The window's camera has the same target, so
    // `setSecondView` alone keeps it from the listener.
    EXPECT_EQ(ListenerLog::calls, 2);
    useCameraServices(previous);
}

struct ViewLog {
    static inline SPolar orientation;
    static inline CWorldObject* target = nullptr;
};

// The object-to-world rotation of angles, as the math library defines it.
SMatrix3x3 objectToWorld(double pitch, double bank, double heading) {
    SMatrix3x3 m;
    // The parameters come as pitch, bank, heading, but the vector holds pitch, heading, bank in x,
    // y, z; bank and heading change places here.
    m.setFromAngles(SVector(pitch, heading, bank));
    return m;
}

// Multiplies the matrix by a column vector, so in `times(a, times(b, v))` the rotation `b` acts
// first and `a` second. The view test relies on this order to apply the virtual view inside the
// camera's own frame.
SVector times(const SMatrix3x3& m, const SVector& v) {
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

TEST_F(Cameras, TheViewLooksAlongTheCameraTurnedByTheVirtualViewWithinItsOwnFrame) {
    SCameraServices services;
    services.isCameraObject = [](const CWorldObject* object) { return object == ViewLog::target; };
    services.updateListener = [](CCamera*, const SPosition&, const SPolar& orientation, const SVector&, CWorldObject*) {
        ViewLog::orientation = orientation;
    };
    const SCameraServices previous = useCameraServices(services);
    CMini3D::resetState();
    CMini3D::setViewport(0, 0, 639, 479);
    ViewLog::target = reinterpret_cast<CWorldObject*>(0x1000);
    const double quarter = kCameraPi / 2;
    const struct {
        double pitch, bank, heading;
        std::int32_t pitch16, heading16;
    } kViews[] = {
        {0.0, 0.0, 0.0, 0, 0},
        // Angles off whole fixed-point units, so that truncation is not decided by rounding.
        {0.31, 0.0, 1.21, 0, 0},
        {0.23, 0.47, -2.03, 0, 0},       // the listener's heading wraps into [0, 2 pi)
        {0.0, 0.0, 0.0, 0, 0x4000},      // looking a quarter turn aside
        {0.0, quarter, 0.0, 0, 0x4000},  // banked: aside in the camera's frame, not the world's
        {0.41, 0.33, 1.07, 0x2000, 0},
        {0.13, -0.61, 2.53, -0x1000, 0x3000},
    };
    for (const auto& v : kViews) {
        SCOPED_TRACE(testing::Message() << v.pitch << " " << v.bank << " " << v.heading << " " << v.pitch16 << " "
                                        << v.heading16);
        TestSpot camera;
        camera.update(ViewLog::target);
        // The offsets are set after `update`, because `update` moves them towards 0 and would
        // change the angles being tested.
        CCamera::viewPitchOffset = v.pitch16;
        CCamera::viewHeadingOffset = v.heading16;
        camera.setView(v.pitch, v.bank, v.heading);

        // Each axis of the turned camera's frame is the same axis of the eye's.
        const SMatrix3x3 cameraFrame = objectToWorld(v.pitch, v.bank, v.heading);
        // The offset turn has no bank of its own. As an example of the units, 0x2000 is 8192 × pi
        // / 32768 = pi / 4, or 45 degrees.
        const SMatrix3x3 offsetFrame = objectToWorld(units16ToRadians(v.pitch16), 0.0, units16ToRadians(v.heading16));
        const float* r = CMini3D::currentMatrix->rotation;
        // The pipeline's matrix also carries the screen scaling in its first two columns. Dividing
        // it out leaves a pure rotation that can be compared with 1 and 0.
        const double scale[3] = {CMini3D::scaleX, CMini3D::scaleY, 1.0};
        const SVector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; ++k) {
            const SVector world = times(cameraFrame, times(offsetFrame, axes[k]));
            const double w[3] = {world.x, world.y, world.z};
            for (int j = 0; j < 3; ++j) {
                // Column j of the matrix gives eye axis j. Axis k of the turned camera must come
                // out as 1 on its own eye axis and 0 on the others, so the nine results together
                // form the identity.
                const double eye = (w[0] * r[j] + w[1] * r[3 + j] + w[2] * r[6 + j]) / scale[j];
                EXPECT_NEAR(eye, k == j ? 1.0 : 0.0, 1e-5) << "axis " << k << ", eye " << j;
            }
        }
        // The angles handed on are the turned camera's: the pipeline's own view of them is the
        // same rotation, and the fixed-point view is each times 10430, truncated.
        double pitch, heading, bank;
        CMini3D::getViewAngles(pitch, heading, bank);
        // Rotations are compared rather than angles, since different angle triples can describe
        // one rotation when the view points straight up or down. The row banked by a quarter turn
        // and looking a quarter turn aside is such a case.
        const SMatrix3x3 back = objectToWorld(pitch, bank, heading);
        for (int k = 0; k < 3; ++k) {
            const SVector a = times(back, axes[k]);
            const SVector b = times(cameraFrame, times(offsetFrame, axes[k]));
            EXPECT_NEAR(a.x, b.x, 1e-5);
            EXPECT_NEAR(a.y, b.y, 1e-5);
            EXPECT_NEAR(a.z, b.z, 1e-5);
        }
        SMatrix3x3 turned;
        for (int i = 0; i < 3; ++i) {
            // The image of axis i under both rotations is column i of the combined matrix, so
            // three axes are enough to fill it.
            const SVector column = times(cameraFrame, times(offsetFrame, axes[i]));
            turned.m[0][i] = column.x;
            turned.m[1][i] = column.y;
            turned.m[2][i] = column.z;
        }
        SVector exact;  // pitch, heading, bank in double precision
        exact.setAnglesFromMatrix(turned);
        const auto fixed = [](double radians) {
            // Truncates towards zero and does not round: 0.31 × 10430 = 3233.3 gives 3233, and a
            // quarter turn gives 16383, not 16384. The cast to 32 bits comes first, and the
            // narrowing to 16 bits follows.
            return static_cast<std::int16_t>(static_cast<std::int32_t>(radians * 10430));
        };
        EXPECT_EQ(CCamera::viewRotation16[0], fixed(exact.x));
        // The indices cross over: the fixed-point view is stored as pitch, bank, heading, while
        // `exact` holds heading in y and bank in z.
        EXPECT_EQ(CCamera::viewRotation16[1], fixed(exact.z));
        EXPECT_EQ(CCamera::viewRotation16[2], fixed(exact.y));
        EXPECT_NEAR(ViewLog::orientation.pitch, exact.x, 1e-9);
        EXPECT_GE(ViewLog::orientation.heading, 0.0);
        EXPECT_LT(ViewLog::orientation.heading, 2 * kCameraPi);
        // The listener's heading lies in [0, 2 pi) while `exact.y` may be negative: -2.03 is
        // reported as about 4.25. `std::remainder` removes whole turns before the two are
        // compared.
        EXPECT_NEAR(std::remainder(ViewLog::orientation.heading - exact.y, 2 * kCameraPi), 0.0, 1e-9);
    }
    CCamera::viewPitchOffset = CCamera::viewHeadingOffset = 0;
    CMini3D::resetState();
    useCameraServices(previous);
}

// ---- the manager ----

TEST_F(Cameras, NextCameraSkipsCamerasThatAreNotCyclable) {
    CCameraManager m;
    EXPECT_FALSE(m.nextCamera());
    m.addCameraByType(makeTag("spot"), nullptr);
    // The cast is valid because the fixture's registry makes a `TestCockpit` for "cock". The
    // camera sits between the other two, so going either way between them has to pass over it.
    static_cast<TestCockpit*>(m.addCameraByType(makeTag("cock"), nullptr))->cyclable = 0;
    m.addCameraByType(makeTag("chas"), nullptr);
    m.prepareCameras();
    EXPECT_EQ(m.getCurrentCameraTag(), makeTag("spot"));
    // Stepping moves only the cursor; the current camera stays the spot until `selectCamera` makes
    // the one under the cursor current.
    EXPECT_TRUE(m.nextCamera());
    EXPECT_EQ(m.getCurrentCameraTag(), makeTag("spot"));  // the caller selects
    EXPECT_TRUE(m.selectCamera(true));
    EXPECT_EQ(m.getCurrentCameraTag(), makeTag("chas"));
    EXPECT_TRUE(m.getCurrentCamera()->isActive());
    EXPECT_EQ(m.getPreviousCamera()->getType(), makeTag("spot"));
    EXPECT_TRUE(m.previousCamera());
    EXPECT_EQ(m.cursorCamera()->getType(), makeTag("spot"));
}

TEST_F(Cameras, WithOneCameraNextStaysAndPreviousRefuses) {
    CCameraManager m;
    m.addCameraByType(makeTag("spot"), nullptr);
    m.prepareCameras();
    // Going forward runs round the list and lands on the same camera, which counts as success,
    // while going back with a single camera returns false. A caller cannot treat the two results
    // alike.
    EXPECT_TRUE(m.nextCamera());
    EXPECT_FALSE(m.previousCamera());
    m.selectCamera(true);
    EXPECT_EQ(m.getCurrentCameraTag(), makeTag("spot"));
}

TEST_F(Cameras, SelectingTheCurrentCameraByTagChangesNothing) {
    CCameraManager m;
    m.addCameraByType(makeTag("spot"), nullptr);
    m.addCameraByType(makeTag("chas"), nullptr);
    m.prepareCameras();
    // Makes the spot camera active first, so the refused selection below can be seen to leave it
    // active.
    m.selectCamera(true);
    EXPECT_FALSE(m.selectCameraByTag(makeTag("spot")));
    EXPECT_TRUE(m.getCurrentCamera()->isActive());
    EXPECT_TRUE(m.selectCameraByTag(makeTag("chas")));
    // A change of camera switches off the one left behind, which remains available as the previous
    // camera.
    EXPECT_FALSE(m.getPreviousCamera()->isActive());
    // The lock refuses both ways of changing, by tag and by cycling.
    m.setLocked(true);
    EXPECT_FALSE(m.selectCameraByTag(makeTag("spot")));
    EXPECT_FALSE(m.nextCamera());
}

TEST_F(Cameras, UserCamerasBringTheirTypeForwardAndRestoreTheView) {
    CCameraManager m;
    auto* spot = static_cast<TestSpot*>(m.addCameraByType(makeTag("spot"), nullptr));
    m.addCameraByType(makeTag("chas"), nullptr);
    m.prepareCameras();
    spot->radius = 250.0;
    // Stores the current camera's type and view in record 2, here "spot" with radius 250. The
    // radius is then changed to 10, so that reading 250 later proves the record was applied.
    m.defineUserCamera(2);
    spot->radius = 10.0;
    ASSERT_TRUE(m.selectCameraByTag(makeTag("chas")));
    m.selectUserCamera(2);
    EXPECT_EQ(m.getCurrentCamera(), spot);
    EXPECT_EQ(spot->radius, 250.0);

    CCameraPos& record = userCamera(2);
    // The records are shared by the whole process, so the type altered next is put back at the end
    // and the record is marked undefined.
    const CCameraPos saved = record;
    record.type = makeTag("towr");  // a type the manager does not have
    m.selectCameraByTag(makeTag("chas"));
    m.selectUserCamera(2);
    // With no camera of the recorded type to bring forward, selecting the user camera leaves the
    // current one in place.
    EXPECT_EQ(m.getCurrentCameraTag(), makeTag("chas"));
    record.type = saved.type;
    record.defined = 0;
}

TEST_F(Cameras, TheManagerReadsAndWritesItsCameras) {
    // The outer `<bgno>` and `<endo>` frame the manager, and each `<came>` holds a type followed
    // by its own framed body. The `<name>` after the last `<endo>` belongs to whoever reads next.
    std::string text =
        "<bgno>\n<came>\nspot\n<bgno>\n<posi>\n1,2,3\n<endo>\n<came>\nflyb\n<bgno>\n<endo>\n<endo>\n"
        "<name>\nafter\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    CCameraManager m;
    m.readFrom(in, 1);
    ASSERT_EQ(m.getCameraCount(), 2u);
    EXPECT_NE(dynamic_cast<TestSpot*>(m.findCamera(makeTag("spot"))), nullptr);
    EXPECT_NE(m.findCamera(makeTag("flyb")), nullptr);  // no family yet: a plain camera of the type
    char line[64];
    // The manager must stop right after its own `<endo>`; if it read one line too many, the
    // enclosing reader would lose `<name>`.
    ASSERT_TRUE(in.nextLine(line, sizeof line - 1));
    EXPECT_STREQ(line, "<name>");

    CMemoryStream out(1024, "none", 1, CStream::kTextMode);
    m.writeTo(out, nullptr, nullptr);
    const std::string written(out.getData(), out.getLength());
    EXPECT_NE(written.find("<came> ---- camera entry ----"), std::string::npos);
    EXPECT_LT(written.find("spot"), written.find("flyb"));
}

TEST_F(Cameras, ACopyHoldsTheSharedCamerasOnceMore) {
    CCameraManager m;
    CCamera* spot = m.addCameraByType(makeTag("spot"), nullptr);
    CCamera* cockpit = m.addCameraByType(makeTag("cock"), nullptr);
    {
        // The copy shares the spot camera and adds a reference, giving 2. When the block ends, the
        // copy's destructor gives that reference back and the original still holds a live camera.
        std::unique_ptr<CCameraManager> copy(m.clone());
        EXPECT_EQ(copy->findCamera(makeTag("spot")), spot);
        EXPECT_EQ(spot->referenceCount(), 2);
        // The copy has a current camera although `prepareCameras` was not called on either
        // manager.
        EXPECT_EQ(copy->getCurrentCamera(), spot);
        (void)cockpit;
    }
    EXPECT_EQ(spot->referenceCount(), 1);
}

TEST_F(Cameras, StandardCamerasComeFromTheTypeList) {
    std::vector<SCameraType>& list = cameraTypeList();
    // A copy by value, needed because `list` refers to the process-wide type list that is cleared
    // next.
    const std::vector<SCameraType> saved = list;
    list.clear();
    for (const char* tag : {"spot", "chas"}) {
        SCameraType type;
        type.tag = makeTag(tag);
        list.push_back(type);
    }
    CCameraManager m;
    m.addCameraByType(makeTag("chas"), nullptr);
    m.addStandardCameras();
    // The list names two types and the manager already had "chas", so only "spot" is added; a
    // second "chas" would make the count 3.
    EXPECT_EQ(m.getCameraCount(), 2u);
    list = saved;
}

// ---- the camera files ----

TEST(CameraTypeFile, LinesGiveTagNameAndFlag) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    // The first line gives the number of entries. The four after it cover a normal line, a name
    // with a comma in it, a line with nothing but a short tag, and a name too long for its field.
    folder.write("data/cameras.txt",
                 "4\r\nspot,Spot Camera,1\r\nchas,Chase, the Camera,0\r\nab\r\n"
                 "towr," +
                     std::string(80, 'n') + ",1\r\n");
    CCameraTypes types;
    // The folder is written as "data" but asked for as "Data", so the lookup must not depend on
    // letter case.
    types.load("Data", "cameras.txt");
    ASSERT_EQ(types.count(), 4u);
    EXPECT_EQ(types.at(0).tag, makeTag("spot"));
    EXPECT_STREQ(types.at(0).name, "Spot Camera");
    EXPECT_EQ(types.at(0).flags, 1u);
    EXPECT_EQ(types.at(1).tag, makeTag("chas"));
    EXPECT_STREQ(types.at(1).name, " the Camera");  // the name follows the last comma but one
    EXPECT_EQ(types.at(1).flags, 0u);
    // A line that is too short still counts as an entry; the missing tag characters are 0.
    EXPECT_EQ(types.at(2).tag, makeTag('a', 'b', 0, 0));
    // The field has 67 bytes, so a name of 80 characters is cut to 66 and keeps its terminator.
    EXPECT_EQ(std::string(types.at(3).name), std::string(66, 'n'));
}

TEST(CameraTypeFile, AMissingFileGivesTheFiveDefaults) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    CCameraTypes types;
    types.load("Data", "cameras.txt");
    ASSERT_EQ(types.count(), 5u);
    const char* kTags[] = {"spot", "chas", "obsv", "flyb", "towr"};
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(types.at(i).tag, makeTag(kTags[i]));
        EXPECT_EQ(types.at(i).flags, 1u);
    }
    EXPECT_STREQ(types.at(3).name, "Fly-By Camera");
}

// A folder of its own, with its "system" folder; the eight user cameras are left undefined.
class UserCameraFile : public ::testing::Test {
protected:
    UserCameraFile() { std::filesystem::create_directories(folder / "system"); }
    ~UserCameraFile() override {
        // The eight records outlive the fixture, so they are reset for the tests that follow.
        for (int i = 0; i < 8; ++i) userCamera(i) = CCameraPos();
    }
    // The user camera at the index, defined with the type.
    static CCameraPos& defineCamera(int index, const char* type) {
        CCameraPos& record = userCamera(index);
        record.defined = 1;
        record.type = makeTag(type);
        return record;
    }
    TempFolder folder;
    // Declared after `folder`, so it is destroyed first and the old current folder is back before
    // the temporary one goes.
    ScopedCurrentFolder current{folder.path()};
};

TEST_F(UserCameraFile, EightFramesAreWrittenAndDefinedRecordsComeBack) {
    saveUserCameras();
    const std::string empty = folder.read("system/camera.sav");
    // The headings count from 1, so index 7 is camera #8. All eight frames are written even when
    // no camera is defined, and an undefined one has no `<defn>`.
    EXPECT_NE(empty.find("========== User Defined Camera #8 =========="), std::string::npos);
    EXPECT_NE(empty.find("========== End Camera #1 =========="), std::string::npos);
    EXPECT_EQ(empty.find("<defn>"), std::string::npos);

    CCameraPos& record = defineCamera(4, "spot");
    record.polar.radius = 120.5;
    record.polar.heading = 1.25;
    saveUserCameras();
    // Emptied before loading, so the values checked below can only have come from the file.
    record = CCameraPos();
    loadUserCameras();
    EXPECT_EQ(userCamera(4).defined, 1);
    EXPECT_EQ(userCamera(4).type, makeTag("spot"));
    EXPECT_EQ(userCamera(4).polar.radius, 120.5);
    EXPECT_EQ(userCamera(4).polar.heading, 1.25);
    EXPECT_EQ(userCamera(3).defined, 0);
    record = CCameraPos();

    // A file cut short after its first record is read as far as it goes.
    const std::string whole = folder.read("system/camera.sav");
    // The search starts at 1 to step over a `<bgno>` at the very beginning. The cut falls between
    // records, which loads as a short file; a cut inside a record is treated as damage in a later
    // test.
    folder.write("system/camera.sav", whole.substr(0, whole.find("<bgno>", 1)));
    loadUserCameras();
    EXPECT_EQ(userCamera(4).defined, 0);
}

TEST_F(UserCameraFile, TheHeadPositionComesBackWithItsPanelAndOnlyTheOffsetsGiven) {
    CCameraPos& record = defineCamera(6, "cock");
    CCockpitPanelEntry& head = record.head;
    head.panelId = makeTag("MAIN");
    head.neighbours[0] = makeTag("LEFT");
    head.neighbours[3] = makeTag("DOWN");
    head.eyePitch = kCameraPi / 6;  // 30 degrees in the file
    head.eyeHeading = -kCameraPi / 4;
    head.userPitch = kCameraPi / 18;
    head.eyePosition = {-1.25, 3.5, 2.0};
    head.scrollX = 12;
    head.scrollY = -40;
    // Bit n stands for offset n, so the value 2 is bit 1 alone: `renderOffset[1]`, written as
    // `<ofs2>`. The other two offsets must not appear in the file.
    head.flags = 2;  // the offset for 800 pixels alone
    head.renderOffset[1] = {0.5, -0.25, 1.0};
    head.scrollFactorX[2] = 0.75;
    head.scrollFactorY[2] = 1.5;
    head.use3DModel = 1;
    head.entryFlags = 1;
    saveUserCameras();
    const std::string text = folder.read("system/camera.sav");
    EXPECT_NE(text.find("<ofs2>"), std::string::npos);
    EXPECT_EQ(text.find("<ofst>"), std::string::npos);
    EXPECT_EQ(text.find("<ofs3>"), std::string::npos);
    EXPECT_NE(text.find("<main>"), std::string::npos);
    const std::size_t pitch = text.find("<ptch>");
    ASSERT_NE(pitch, std::string::npos);
    // The value stands on the line after its tag, hence the search for the line end and the step
    // of one past it.
    EXPECT_NEAR(std::strtod(text.c_str() + text.find('\n', pitch) + 1, nullptr), 30.0, 1e-9);

    record = CCameraPos();
    loadUserCameras();
    const CCockpitPanelEntry& back = userCamera(6).head;
    EXPECT_EQ(back.panelId, makeTag("MAIN"));
    EXPECT_EQ(back.neighbours[0], makeTag("LEFT"));
    EXPECT_EQ(back.neighbours[1], makeTag("NONE"));
    EXPECT_EQ(back.neighbours[3], makeTag("DOWN"));
    // Angles go through degrees and back, so they are compared with a tolerance. The other
    // numbers, such as -1.25 and 0.75, are exact in binary and must return unchanged.
    EXPECT_NEAR(back.eyePitch, kCameraPi / 6, 1e-12);
    EXPECT_NEAR(back.eyeHeading, -kCameraPi / 4, 1e-12);
    EXPECT_NEAR(back.userPitch, kCameraPi / 18, 1e-12);
    EXPECT_EQ(back.eyePosition.x, -1.25);
    EXPECT_EQ(back.eyePosition.y, 3.5);
    EXPECT_EQ(back.scrollX, 12);
    EXPECT_EQ(back.scrollY, -40);
    EXPECT_EQ(back.flags, 2u);
    EXPECT_EQ(back.renderOffset[1].y, -0.25);
    EXPECT_EQ(back.scrollFactorX[2], 0.75);
    EXPECT_EQ(back.scrollFactorY[2], 1.5);
    EXPECT_EQ(back.use3DModel, 1);
    EXPECT_TRUE(back.isMain());
}

// The file written at every shut-down: a kill at any moment of the save leaves it whole, the
// old or the new, and every later start reads it.
TEST_F(UserCameraFile, AKillAtAnyMomentOfTheSaveLeavesTheOldOrTheNewFileWhole) {
    CCameraPos& record = defineCamera(2, "spot");
    std::vector<std::string> wholes;
    for (double radius : {250.0, 90.5}) {
        record.polar.radius = radius;
        ASSERT_TRUE(saveUserCameras());
        // Keeps the full text of both versions; after a kill the file has to match one of them.
        wholes.push_back(folder.read("system/camera.sav"));
    }
    // Successive rounds alternate between the two radii, so a save normally replaces the other
    // version and a mixture of the two would match neither text.
    childprocess::expectWholeAfterKills(folder / "system/camera.sav", 50, [&](unsigned i) {
        record.polar.radius = i % 2 ? 250.0 : 90.5;
        saveUserCameras();
    }, wholes);
    record = CCameraPos();
    {
        ScopedFatalCatcher fatal;
        loadUserCameras();
    }
    EXPECT_EQ(userCamera(2).defined, 1);
    // The next save clears what the killed ones left beside the file.
    EXPECT_TRUE(saveUserCameras());
    // One entry means that the folder holds `camera.sav` and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "system"),
                            std::filesystem::directory_iterator()), 1)
        << "temporary files of killed saves were left";
}

// The file is the program's own: a damaged one is set aside, said, and the cameras start from
// their defaults, at this start and every later one.
TEST_F(UserCameraFile, ADamagedFileIsSetAsideAndTheCamerasStartFromTheirDefaults) {
    defineCamera(4, "spot").polar.radius = 120.5;
    defineCamera(6, "cock").head.panelId = makeTag("MAIN");
    ASSERT_TRUE(saveUserCameras());
    // The damaged versions are cut from a good file so that they end in the middle of a structure.
    // Defining one camera with a view and one with a panel ensures there is a `<polr>` and a
    // `<head>` to cut at.
    const std::string whole = folder.read("system/camera.sav");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut inside a record", whole.substr(0, whole.find("<polr>"))},
        {"cut inside a nested object", whole.substr(0, whole.find("<head>") + 20)},
        {"cut after its first line", whole.substr(0, whole.find('\n') + 1)},
        {"a begin alone", "<bgno>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("system/camera.sav", c.bytes);
        // Defined beforehand so that the check on all eight records shows a failed load clears
        // what was in memory, including records the damaged file never reached.
        defineCamera(1, "spot");  // what the records held before the read
        testing::internal::CaptureStderr();
        {
            ScopedFatalCatcher fatal;
            EXPECT_NO_THROW(loadUserCameras());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("System\\camera.sav was damaged: it is set aside as System\\camera.sav.bad"),
                  std::string::npos)
            << said;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(userCamera(i).defined, 0) << i;
        // The damaged file is moved and not copied: its old name is free and its bytes are intact
        // under the new one. This is why the next load finds no file and stays silent.
        EXPECT_FALSE(std::filesystem::exists(folder / "system/camera.sav"));
        EXPECT_EQ(folder.read("system/camera.sav.bad"), c.bytes);
        // The next start finds no file: the defaults, and nothing said.
        testing::internal::CaptureStderr();
        loadUserCameras();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // Removed so that the next case checks a file set aside in its own round.
        std::filesystem::remove(folder / "system/camera.sav.bad");
    }
}

// A save that cannot be written says so and leaves the old file as it was.
TEST_F(UserCameraFile, ASaveThatCannotBeWrittenKeepsTheOldFile) {
    CCameraPos& record = defineCamera(5, "chas");
    ASSERT_TRUE(saveUserCameras());
    const std::string old = folder.read("system/camera.sav");
    record.polar.radius = 3000;
    // Room for half the old file cannot hold the new one, so the save must fail partway. The
    // lambda turns the result into an exit value, where 0 means that the save reported failure.
    const int onAFullDisk = childprocess::runOnAFullDisk(old.size() / 2, [] { return saveUserCameras() ? 1 : 0; });
    EXPECT_EQ(onAFullDisk, 0);
    EXPECT_EQ(folder.read("system/camera.sav"), old);

    // On POSIX, renaming over a file needs write permission on the folder and not on the file, so
    // a save that replaces the file has to respect the read-only mode by itself.
    ASSERT_EQ(chmod((folder / "system/camera.sav").c_str(), 0444), 0);
    EXPECT_FALSE(saveUserCameras());
    EXPECT_EQ(folder.read("system/camera.sav"), old);
}

struct AnnounceLog {
    static inline std::vector<std::pair<std::string, std::int32_t>> seen;
};

TEST_F(Cameras, NamesAreFlightEventsAndADefinedCameraIsASituationMessage) {
    SCameraServices services;
    services.announce = [](const char* text, std::int32_t flags) { AnnounceLog::seen.emplace_back(text, flags); };
    const SCameraServices previous = useCameraServices(services);
    AnnounceLog::seen.clear();
    CCamera::announceName("Spot Camera");
    CCameraManager m;
    m.addCameraByType(makeTag("spot"), nullptr);
    m.prepareCameras();
    m.defineUserCamera(1);
    const std::vector<std::pair<std::string, std::int32_t>> expected = {{"Spot Camera", 2},
                                                                        {"Camera Defined", 0x20000}};
    // Comparing the whole list also shows that adding and preparing cameras announces nothing;
    // just the name and the message for the defined camera arrive, in that order.
    EXPECT_EQ(AnnounceLog::seen, expected);
    userCamera(1) = CCameraPos();
    useCameraServices(previous);
}

TEST_F(Cameras, TheWelcomeCameraIsNeverChosenByCycling) {
    CCameraManager m;
    auto* intro = new CIntroCam;
    // A new camera starts with 0 references, and `addCamera` takes one made elsewhere, so the
    // reference that the manager will later release is set by hand.
    intro->setReferenceCount(1);
    m.addCamera(intro);
    CCamera* spot = m.addCameraByType(makeTag("spot"), nullptr);
    m.prepareCameras();
    // The welcome camera is first in the list, yet preparing passes over it and picks the spot,
    // the first camera that can be cycled to.
    EXPECT_EQ(m.getCurrentCamera(), spot);
    EXPECT_TRUE(m.nextCamera());
    EXPECT_EQ(m.cursorCamera(), spot);  // round past the welcome camera, back to the spot
}

}  // namespace

namespace {

struct PluginLog {
    static inline std::vector<std::uint32_t> seen;
};

TEST(PluginCamera, KeysByTagOrByCodeAndModifiersReachThePlugin) {
    SCameraServices services;
    services.pluginKey = [](std::uint32_t tag, std::uint32_t code, int, std::intptr_t data) {
        // Logs whichever of tag and code is not 0, followed by the data, so each key press adds
        // two numbers to the list.
        PluginLog::seen.push_back(tag ? tag : code);
        PluginLog::seen.push_back(static_cast<std::uint32_t>(data));
    };
    const SCameraServices previous = useCameraServices(services);
    PluginLog::seen.clear();
    CCamera camera(makeTag("plgc"), true);
    EXPECT_TRUE(camera.isInterior());
    camera.bindPluginKey(makeTag("plgk"), 7);
    // The id is built as code | modifiers << 16 after both are masked: 0x12345 keeps 0x2345 and
    // 0x13 keeps 3, which gives 0x32345.
    camera.bindPluginKeyCode(0x12345, 0x13, 9);  // the code's low 16 bits, the modifiers' low 4
    ASSERT_EQ(camera.pluginKeys().size(), 2u);
    EXPECT_EQ(camera.pluginKeys()[1].id, 0x32345u);
    // The same call serves both kinds of key; the id is looked up among the bindings to decide
    // whether it goes out as a code or as a tag.
    camera.onPluginKey(0x32345, 9);
    camera.onPluginKey(makeTag("plgk"), 7);
    EXPECT_EQ(PluginLog::seen, (std::vector<std::uint32_t>{0x32345u, 9u, makeTag("plgk"), 7u}));
    // Given in already masked form, these values build the same id 0x32345 and so find the binding
    // made with the wider ones.
    camera.unbindPluginKeyCode(0x2345, 3);
    camera.unbindPluginKey(makeTag("plgk"));
    EXPECT_TRUE(camera.pluginKeys().empty());
    useCameraServices(previous);
}

}  // namespace
