/*
 * Drives animated objects built from text through fixed time steps and checks which segment is
 * running, where the object stands and which sounds were played. Most tests read a chain, call
 * Prepare, begin the first segment by hand and then step with simulateFor. Distances are
 * arc-seconds of longitude east of 8°, so with the usual 100″ segments of 1 s a 0.25 s step covers
 * 25″ and a segment takes four steps.
 */
#include "core/sim/animobject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/sim/testing/object_testing.h"
#include "core/sound/testing/flight_sound_testing.h"

namespace {

// A segment from (47°, 8° + fromSec″) to (47°, 8° + toSec″) at the altitudes given.
std::string segmentText(const char* id, double fromSec, double toSec, double secs, double fromAlt = 0.0,
                        double toAlt = 0.0, const std::string& extra = "") {
    // Each end is a latitude line, a longitude line in degrees, minutes and seconds, and an
    // altitude line. The segment has its own bgno/endo pair, nested in the object's, and extra
    // tags go in just before its endo.
    return "<anim>\n<bgno>\n<id__>\n" + std::string(id) + "\n<strt>\n47 0 0\n8 0 " + std::to_string(fromSec) + "\n" +
           std::to_string(fromAlt) + "\n<end_>\n47 0 0\n8 0 " + std::to_string(toSec) + "\n" + std::to_string(toAlt) +
           "\n<secs>\n" + std::to_string(secs) + "\n" + extra + "<endo>\n";
}

// Two 1-s segments out along the longitude, 0″ → 100″ → 200″, with the action given.
void readTwoSegments(CAnimatedObject& o, int action, const char* current = nullptr) {
    std::string text = "<bgno>\n" + segmentText("seg1", 0, 100, 1.0) + segmentText("seg2", 100, 200, 1.0) +
                       "<actn>\n" + std::to_string(action) + "\n";
    if (current) text += "<crnt>\n" + std::string(current) + "\n";
    readFromText(o, text + "<endo>\n");
}

// Longitude is held in arc-seconds, so 8° is 28800.
double longitudeSec(const CAnimatedObject& o) { return o.position().longitude.value - 8 * 3600.0; }

// The segment ids entered, in order, with the direction each ran in.
std::vector<std::string> runFrames(CAnimatedObject& o, int frames, double dt) {
    // Only changes are recorded, so steps spent on one segment collapse into one entry. The first
    // entry is the state after the first step.
    std::vector<std::string> seen;
    std::string last;
    for (int i = 0; i < frames; ++i) {
        o.simulateFor(dt);
        std::string now = o.currentSegment() ? std::string(o.currentSegment()->id()) : "none";
        now += o.direction() ? "<" : ">";
        if (now != last) seen.push_back(now);
        last = now;
    }
    return seen;
}

TEST(AnimatedObject, ReadsTheChainAndChoosesTheStart) {
    struct Case {
        int action;
        const char* current;
        const char* expected;
        bool ring;
    };
    // Covers a missing, a matching and an unknown current id; the unknown one starts at seg1. Only
    // action 0 links the last segment to the first.
    const Case cases[] = {
        {0, nullptr, "seg1", true}, {0, "seg2", "seg2", true}, {2, "nope", "seg1", false}, {1, nullptr, "seg1", false}};
    for (const Case& c : cases) {
        CAnimatedObject o;
        readTwoSegments(o, c.action, c.current);
        ASSERT_NE(o.currentSegment(), nullptr);
        EXPECT_STREQ(o.currentSegment()->id(), c.expected);
        EXPECT_EQ(o.lastSegment()->next() == o.firstSegment(), c.ring) << c.action;
        EXPECT_EQ(o.typeTag(), makeTag("anim"));
        // 100″ a second, and the heading offset in radians
        EXPECT_DOUBLE_EQ(o.firstSegment()->longitudeRate(), 100.0);
    }
}

TEST(AnimatedObject, ALoopingChainGoesRoundAndRound) {
    CAnimatedObject o;
    readTwoSegments(o, 0);
    o.Prepare();
    // Neither reading nor Prepare begins a segment, so the test does it.
    o.firstSegment()->begin();
    // The segment changes on every fourth step, which gives 11 entries: the first, then one at
    // each of steps 4, 8, up to 40.
    const auto seen = runFrames(o, 40, 0.25);  // 10 s: five times round
    ASSERT_GE(seen.size(), 9u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 ? "seg2>" : "seg1>") << i;
}

TEST(AnimatedObject, AStoppingChainKeepsItsEndPosition) {
    CAnimatedObject o;
    readTwoSegments(o, 2);
    o.Prepare();
    o.firstSegment()->begin();
    // The end is reached on step 8. The other four steps, and the one below, find no current
    // segment and must leave the object where it is.
    runFrames(o, 12, 0.25);
    EXPECT_EQ(o.currentSegment(), nullptr);
    EXPECT_NEAR(longitudeSec(o), 200.0, 1e-6);
    o.simulateFor(0.25);
    EXPECT_NEAR(longitudeSec(o), 200.0, 1e-6);
    EXPECT_EQ(o.deleteMark(), 0);
}

TEST(AnimatedObject, TurningBackPingPongs) {
    CAnimatedObject o;
    readTwoSegments(o, 1);
    o.Prepare();
    o.firstSegment()->begin();
    const auto seen = runFrames(o, 40, 0.25);
    // After the turn at 200″ seg2 is still current, so it shows up twice in a row with opposite
    // directions; seg1 does the same at 0″. A full there-and-back takes 16 steps.
    const std::vector<std::string> expected = {"seg1>", "seg2>", "seg2<", "seg1<", "seg1>", "seg2>", "seg2<", "seg1<"};
    ASSERT_GE(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << i;
    // Running back, the object heads west and never leaves the chain's span.
    EXPECT_GE(longitudeSec(o), -1e-6);
    EXPECT_LE(longitudeSec(o), 200.0 + 1e-6);
}

TEST(AnimatedObject, DeletingChainMarksTheObject) {
    CAnimatedObject o;
    readTwoSegments(o, 3);
    o.Prepare();
    o.firstSegment()->begin();
    // Ends like the stopping chain, with no current segment, but also sets the delete mark.
    runFrames(o, 12, 0.25);
    EXPECT_EQ(o.currentSegment(), nullptr);
    EXPECT_NE(o.deleteMark(), 0);
}

TEST(AnimatedObject, AShortSegmentIsEnteredRunAndLeftWithinASecond) {
    CAnimatedObject o;
    // At 40″ a second a 1/30 s step covers about 1.33″. Arrival needs 10″ or less to go, so a___
    // is left on step 8. The second segment keeps currentSegment() from being null in the loop.
    readFromText(o, "<bgno>\n" + segmentText("a___", 0, 20, 0.5) + segmentText("b___", 20, 1000, 100) +
                        "<actn>\n2\n<endo>\n");
    o.Prepare();
    o.firstSegment()->begin();
    int frames = 0;
    // The cap on frames ends the loop if the segment is never left.
    while (std::string(o.currentSegment()->id()) == "a___" && frames < 60) {
        o.simulateFor(1.0 / 30.0);
        ++frames;
    }
    EXPECT_LT(frames, 30);
    // the heading follows the course east
    EXPECT_NEAR(o.getAngularPosition().y, 3.14159265358979 / 2, 1e-3);
}

TEST(AnimatedObject, ArrivalIgnoresAltitudeAndCrossesDegenerateSegments) {
    struct Case {
        const char* what;
        double toSec, secs, toAlt;
    };
    // Climbing only: already there. No duration: one step across, not a division by zero.
    // Faster than the frame: the step that would pass the end stops on it.
    const Case cases[] = {{"climb", 0, 10, 500}, {"zero", 300, 0, 0}, {"fast", 1000, 0.1, 0}};
    // One 0.25 s step must be enough to enter two_. In "fast" the rate is 10000″ a second, so an
    // unchecked step would land at 2500″; with only 0.1 s left it stops on 1000″. In "climb" both
    // horizontal rates are zero and the object is at its end from the start.
    for (const Case& c : cases) {
        CAnimatedObject o;
        readFromText(o, "<bgno>\n" + segmentText("one_", 0, c.toSec, c.secs, 0, c.toAlt) +
                            segmentText("two_", c.toSec, c.toSec + 500, 100) + "<actn>\n2\n<endo>\n");
        o.Prepare();
        o.firstSegment()->begin();
        o.simulateFor(0.25);
        ASSERT_NE(o.currentSegment(), nullptr) << c.what;
        EXPECT_STREQ(o.currentSegment()->id(), "two_") << c.what;
        EXPECT_TRUE(std::isfinite(o.position().latitude)) << c.what;
        // Entering two_ places the object at that segment's start, which is the end of the first.
        EXPECT_NEAR(longitudeSec(o), c.toSec, 1e-6) << c.what;
    }
}

TEST(AnimatedObject, ASavedSituationCarriesOnAlongTheSegmentRunning) {
    CAnimatedObject o;
    readTwoSegments(o, 2);
    o.Prepare();
    o.firstSegment()->begin();
    // Four steps finish seg1, and two more of 25″ reach 150″.
    for (int i = 0; i < 6; ++i) o.simulateFor(0.25);  // halfway along seg2
    ASSERT_STREQ(o.currentSegment()->id(), "seg2");
    // The chain itself comes with its static file; here it is read again as that would be.
    CAnimatedObject back;
    // The saved body follows the segments and supplies both the position and the current id.
    readFromText(back, "<bgno>\n" + segmentText("seg1", 0, 100, 1.0) + segmentText("seg2", 100, 200, 1.0) +
                           "<actn>\n2\n" + bodyText(o, "levl") + "<endo>\n");
    ASSERT_NE(back.currentSegment(), nullptr);
    EXPECT_STREQ(back.currentSegment()->id(), "seg2");
    EXPECT_NEAR(longitudeSec(back), 150.0, 1e-6);
    // begin() is left out on purpose: it would put the object back at 100″. From 150″ two steps
    // reach the end, and the third changes nothing.
    back.Prepare();
    for (int i = 0; i < 3; ++i) back.simulateFor(0.25);
    EXPECT_EQ(back.currentSegment(), nullptr);
    EXPECT_NEAR(longitudeSec(back), 200.0, 1e-6);
}

// Stands in for the sound engine and logs the calls. Handles count up from 1 in order of playing,
// so handle n belongs to played[n - 1] and 0 stays free to mean no sound.
class RecordingSounds : public CScopedFlightSoundEngine {
public:
    std::uint32_t playSoundAt(const char* name, double, double, double) override {
        played.push_back(name);
        return static_cast<std::uint32_t>(played.size());
    }
    void setSoundVolume(std::uint32_t handle, float volume) override { volumes[handle] = volume; }
    // Every handle counts as playing except stoppedHandle, which a test sets to imitate a sound
    // that has run out.
    bool isSoundPlaying(std::uint32_t handle) override { return handle != 0 && handle != stoppedHandle; }
    void stopSound(std::uint32_t handle) override { stopped.push_back(handle); }
    void setSoundLocation(std::uint32_t, double, double, double) override { ++moves; }

    std::vector<std::string> played;
    std::vector<std::uint32_t> stopped;
    std::map<std::uint32_t, float> volumes;
    std::uint32_t stoppedHandle = 0;
    int moves = 0;
};

TEST(AnimatedObject, SegmentsPlayTheirSounds) {
    RecordingSounds sounds;
    CAnimatedObject o;
    readFromText(o, "<bgno>\n" +
                        segmentText("a___", 0, 100, 1.0, 0, 0,
                                    "<ssfx>\nstart.wav\n<svol>\n0.5\n<csfx>\nengine.wav\n<esfx>\nstop.wav\n<evol>\n0.25\n") +
                        segmentText("b___", 100, 200, 1.0) + "<actn>\n2\n<endo>\n");
    o.Prepare();
    o.firstSegment()->begin();
    // Start sound first, then the continuous one, so their handles are 1 and 2. The continuous
    // sound has no volume tag and plays at the default 1.0.
    ASSERT_EQ(sounds.played, (std::vector<std::string>{"start.wav", "engine.wav"}));
    EXPECT_FLOAT_EQ(sounds.volumes[1], 0.5f);
    EXPECT_FLOAT_EQ(sounds.volumes[2], 1.0f);
    o.simulateFor(0.25);
    // One move only: the start sound is not tracked after it is played.
    EXPECT_EQ(sounds.moves, 1);  // the live continuous sound follows the object
    sounds.stoppedHandle = 2;    // it ran out: started again
    o.simulateFor(0.25);
    // The restarted sound gets handle 3, which is the one stopped on arrival.
    EXPECT_EQ(sounds.played.back(), "engine.wav");
    sounds.stoppedHandle = 0;
    o.simulateFor(0.25);
    // The fourth step reaches 100″. The end sound becomes handle 4, so the number of sounds played
    // also gives its volume entry, and b___ adds none as it has no sounds.
    o.simulateFor(0.25);
    EXPECT_STREQ(o.currentSegment()->id(), "b___");
    EXPECT_EQ(sounds.played.back(), "stop.wav");
    EXPECT_FLOAT_EQ(sounds.volumes[static_cast<std::uint32_t>(sounds.played.size())], 0.25f);
    EXPECT_EQ(sounds.stopped, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(o.firstSegment()->continuousHandle(), 0u);
}

}  // namespace
