/*
 * Tests the flock's tags, scatter, freezing, averaging, landing, roaming and flapping, and that a
 * script reproduces a set of model files. The simulating tests build a FlockScene first: it seeds
 * the generator and sets the camera, without which simulateFor could return at once. prepareFlock
 * then reads the tags, makes the flock visible, places it and calls Prepare, in that order because
 * Prepare takes the home and the scatter from the position. Frame lengths are passed straight to
 * simulateFor, so the tests control the time.
 */
#include "core/sim/birdgroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/models/model.h"
#include "core/models/partmesh.h"
#include "core/models/simplepart.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/testing/object_testing.h"
#include "platform/testing/temp_folder.h"
#include "platform/random.h"

namespace {

std::string fileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk, which the exact comparison needs. A file
    // that can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WorldAnimModels, TheGeneratorRemakesTheCommittedFiles) {
    TempFolder folder;
    const std::string command = "python3 " ZYL_SOURCE_DIR "/scripts/make_world_anim_models.py " + folder.path();
    // The script needs python3; a failed run stops the test here, before any file is compared.
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"models/bird.smf", "models/truck.smf", "models/cargo.smf", "models/hangar.smf",
                             "models/hangar-l.smf", "models/hangarn.smf", "models/mast.smf"}) {
        SCOPED_TRACE(file);
        const std::string made = folder.read(file);
        // Two empty results would compare equal, so this check keeps a file missing on both sides
        // from passing.
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(made, fileBytes(std::string(ZYL_SOURCE_DIR "/data/") + file));
    }
}

SPosition flockHome() { return makePosition(47.0 * 3600, 8.0 * 3600, 0.0); }

// A camera object at the given distance north of the flock's home; the flock is visible.
class FlockScene {
public:
    // The default 1000 ft lies well inside the 12152 ft active range. gCameraObject points at a
    // member, so the scene must outlive the frames run in it.
    explicit FlockScene(double cameraFeetNorth = 1000.0) {
        platform::seedRandom(7);
        camera_.setPosition(addVector(flockHome(), SVector(0.0, 50.0, cameraFeetNorth)));
        gCameraObject = &camera_;
    }

private:
    ScopedAttentionObjects attention_;
    CModelObject camera_;
};

void prepareFlock(CBirdGroup& flock, const std::string& tags = "") {
    readFromText(flock, "<bgno>\n" + tags + "<endo>\n");
    flock.setGestalt(gestalt::visible);
    flock.setPosition(flockHome());
    flock.Prepare();
}

TEST(BirdGroup, ReadsWritesAndKeepsToItsRecords) {
    CBirdGroup flock;
    EXPECT_STREQ(flock.getName().text(), "Birds");
    EXPECT_NE(flock.testGestalt(gestalt::simulated), 0u);
    EXPECT_EQ(flock.birdCount(), 8);
    readFromText(flock, "<bgno>\n<numb>\n40\n<minA>\n20\n<maxA>\n300\n<radi>\n250\n<endo>\n");
    EXPECT_EQ(flock.birdCount(), CBirdGroup::kMaxBirds);  // cut to the records there are
    EXPECT_EQ(flock.roamingState(), 0);
    const std::string body = bodyText(flock, "levl");
    const auto numb = body.find("<numb>"), minA = body.find("<minA>"), maxA = body.find("<maxA>"),
               radi = body.find("<radi>"), roam = body.find("<roam>");
    ASSERT_NE(roam, std::string::npos) << body;
    EXPECT_TRUE(numb < minA && minA < maxA && maxA < radi && radi < roam) << body;

    CBirdGroup back;
    readFromText(back, "<bgno>\n" + body + "<endo>\n");
    // The first flock is in state 0, but writeBody emits the roam tag regardless, and reading that
    // tag sets state 2.
    EXPECT_EQ(back.roamingState(), 2);
    EXPECT_EQ(back.birdCount(), 32);
    EXPECT_FLOAT_EQ(back.minimumAltitude(), 20.0f);
    EXPECT_FLOAT_EQ(back.maximumAltitude(), 300.0f);
    EXPECT_FLOAT_EQ(back.travelRadius(), 250.0f);
    EXPECT_EQ(back.getRadius(), 250.0);
}

TEST(BirdGroup, PrepareSpreadsTheBirdsAroundTheRaisedCentre) {
    FlockScene scene;
    CBirdGroup flock;
    prepareFlock(flock, "<numb>\n32\n");
    EXPECT_NEAR(flock.roamCentre().altitude, flockHome().altitude + 100.0, 1e-9);
    EXPECT_TRUE(flock.home().equals(flockHome()));
    for (int i = 0; i < flock.birdCount(); ++i) {
        const SBird& b = flock.bird(i);
        // The offset is measured from the raised centre, as resetBird places the birds; the small
        // tolerance allows for rounding on the way to a position and back.
        const SVector off = subtractPosition(b.position, flock.roamCentre());
        EXPECT_GE(off.x, -40.0 - 1e-6);
        EXPECT_LE(off.x, 60.0 + 1e-6);
        EXPECT_GE(b.separation, 3.0f);
        EXPECT_LE(b.separation, 33.0f);
        EXPECT_GE(b.speed, 10.0f);
        EXPECT_LE(b.speed, 20.0f);
        // An exact comparison works because the velocity is set from the stored float, which
        // widens to double without loss.
        EXPECT_EQ(b.velocity.x, b.speed);
        EXPECT_EQ(b.group, &flock);
    }
}

TEST(BirdGroup, AFlockBeyondTwoNauticalMilesIsFrozen) {
    // 3 x 6076 = 18228 ft, beyond the 12152 ft limit.
    FlockScene scene(3.0 * 6076.0);
    CBirdGroup flock;
    prepareFlock(flock);
    const SPosition before = flock.bird(0).position;
    EXPECT_FALSE(flock.isVisible());
    // simulateFor returns before it touches the timers or the birds, so the position can be
    // compared exactly.
    flock.simulateFor(0.1);
    EXPECT_TRUE(flock.bird(0).position.equals(before));
}

TEST(BirdGroup, MeanVelocityDividesByOneLessThanTheFlock) {
    struct Case {
        int birds;
        double divisor;
    };
    const Case cases[] = {{1, 1.0}, {2, 1.0}, {8, 7.0}};
    for (const Case& c : cases) {
        FlockScene scene;
        CBirdGroup flock;
        prepareFlock(flock, "<numb>\n" + std::to_string(c.birds) + "\n");
        SVector sum;
        // The sum must be taken before the frame runs, since updateBird changes the velocities
        // after the mean has been formed from them.
        for (int i = 0; i < c.birds; ++i) sum = sum + flock.bird(i).velocity;
        // The short frame keeps the steering added after the clamp to 20 x 0.01 = 0.2 ft/s, the
        // margin used below.
        flock.simulateFor(0.01);
        const SVector expected = sum * (1.0 / c.divisor);
        EXPECT_NEAR(flock.meanVelocity().x, expected.x, 1e-9) << c.birds;
        EXPECT_NEAR(flock.meanVelocity().z, expected.z, 1e-9) << c.birds;
        for (int i = 0; i < c.birds; ++i) {
            const SVector& v = flock.bird(i).velocity;
            // steering after the limit may add at most 20 ft/s² x dt
            EXPECT_LE(std::fabs(v.x), CBirdGroup::kSpeedLimit + 0.2 + 1e-9);
            EXPECT_LE(std::fabs(v.y), CBirdGroup::kSpeedLimit + 0.2 + 1e-9);
            EXPECT_LE(std::fabs(v.z), CBirdGroup::kSpeedLimit + 0.2 + 1e-9);
        }
    }
}

TEST(BirdGroup, ABirdTouchingTheGroundRestsAndTakesOffUpwards) {
    FlockScene scene;
    CBirdGroup flock;
    prepareFlock(flock, "<numb>\n1\n");
    SBird& bird = flock.bird(0);
    bird.position.altitude = 0.05;  // over ground at 0
    bird.velocity = SVector(0.0, -12.0, 0.0);
    // The seed matters here: this frame draws a new roam centre, and cohesion adds 0.3 ft/s for
    // each foot the centre stands above the bird. A centre higher than about 38 ft would keep the
    // bird from reaching the ground.
    flock.simulateFor(0.1);
    ASSERT_EQ(bird.landed, 1);
    EXPECT_NEAR(bird.position.altitude, 0.1, 1e-9);
    EXPECT_EQ(bird.velocity.length(), 0.0);
    EXPECT_LE(bird.rest, 10.0f);
    EXPECT_EQ(bird.flapFrame, 0.0f);
    int frames = 0;
    // The cap of 200 frames ends the loop even if the bird never takes off, so a failure shows in
    // the checks below instead of hanging the test.
    while (bird.landed && frames < 200) {
        flock.simulateFor(0.1);
        ++frames;
    }
    // A rest of at most 10 s takes 100 frames of 0.1 s, with one more allowed for float rounding.
    EXPECT_LE(frames, 101);
    EXPECT_EQ(bird.landed, 0);
    EXPECT_GT(bird.velocity.y, 0.0);  // the launch push, turned by the resting body
    // On the frame of take-off updateBird returns before the flocking rules, so the velocity is
    // still the bare push, whose length the rotation keeps.
    EXPECT_NEAR(bird.velocity.length(), 2.0, 1e-9);
}

TEST(BirdGroup, RoamingAlternatesAndKeepsTheHome) {
    FlockScene scene;
    CBirdGroup roaming;
    prepareFlock(roaming, "<roam>\n<radi>\n300\n");
    int seen[3] = {0, 0, 0};
    // A state lasts at most 120 s, so 300 s are enough to see both of them.
    for (int i = 0; i < 3000; ++i) {  // 5 minutes
        roaming.simulateFor(0.1);
        ++seen[roaming.roamingState()];
        EXPECT_TRUE(roaming.home().equals(flockHome()));
        // Each axis is checked by itself because wander draws the centre from a square around the
        // home.
        const SVector c = subtractPosition(roaming.roamCentre(), flockHome());
        ASSERT_LE(std::fabs(c.x), 300.0 + 1e-6);
        ASSERT_LE(std::fabs(c.z), 300.0 + 1e-6);
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);

    CBirdGroup still;
    prepareFlock(still);
    // 130 s outlast the longest roaming timer, so state 0 is shown to survive its running out.
    for (int i = 0; i < 1300; ++i) still.simulateFor(0.1);
    EXPECT_EQ(still.roamingState(), 0);
}

// A wandering flock moves by simulation: its frames leave the world's placements as they were.
TEST(BirdGroup, AWanderingFlockPlacesNothingInTheWorld) {
    FlockScene scene;
    CBirdGroup roaming;
    prepareFlock(roaming, "<roam>\n<radi>\n300\n");
    const SPosition before = roaming.position();
    const std::uint32_t placements = worldPlacementEpoch;
    for (int i = 0; i < 600; ++i) roaming.simulateFor(0.1);
    EXPECT_EQ(worldPlacementEpoch, placements);
    // Without this check, an unchanged epoch could just mean that the flock had stood still.
    EXPECT_FALSE(roaming.position().equals(before)) << "the flock wandered";
}

TEST(BirdGroup, BirdsFlapThroughTheFramesOfTheirModel) {
    // The part mesh maker is a global setting, so it is put back at the end, after the inner block
    // has destroyed the flock and the registry that were used with it.
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    {
        ScopedModelRegistry registry;
        // Prepare takes a mesh only from a CZyl3DModel, so that class is registered for the bird
        // file to load as.
        registry.add(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
        TempFolder folder;
        // The model is looked up by a relative path, so the temporary folder becomes the current
        // one and the file is copied into it.
        ScopedCurrentFolder current(folder.path());
        folder.write("models/bird.smf", fileBytes(ZYL_SOURCE_DIR "/data/models/bird.smf"));
        FlockScene scene;
        CBirdGroup flock;
        prepareFlock(flock, "<numb>\n4\n");
        ASSERT_NE(flock.bird(0).mesh, nullptr);
        EXPECT_EQ(flock.meshFrames(), 8);
        // Flying level, a bird beats its wings through the frames and back.
        SBird& bird = flock.bird(0);
        float lowest = 8.0f, highest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            // Velocity and position are set anew each frame, or the flocking rules would carry the
            // bird away from level flight. At 16 frames a second the run from 0.5 to 7.5 takes
            // about 0.44 s, so the 2 s here reach both ends.
            bird.velocity = SVector(10.0, 0.0, 0.0);
            copyPosition(bird.position, flock.roamCentre());
            flock.simulateFor(1.0 / 60.0);
            if (bird.landed) continue;
            lowest = std::fmin(lowest, bird.flapFrame);
            highest = std::fmax(highest, bird.flapFrame);
            ASSERT_GE(bird.flapFrame, 0.5f - 1e-6f);
            ASSERT_LE(bird.flapFrame, 7.5f + 1e-6f);
        }
        EXPECT_LT(lowest, 1.0f);
        EXPECT_GT(highest, 7.0f);
    }
    setPartMeshMaker(previous);
}

}  // namespace
