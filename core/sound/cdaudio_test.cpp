/*
 * Runs the CD music functions against a fake drive whose fields set the mode, length, track count
 * and position, and which records the plays and stops it receives. The fixture installs that drive
 * before each test, then takes it out again and resets the shared sound state. Tests read results
 * both from the JEXA functions and from what the fake recorded. The first test runs with the
 * missing drive instead and cleans up after itself.
 */
#include "core/sound/cdaudio.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/sound/jexa.h"
#include "core/sound/testing/fake_cd_drive.h"

using cdtesting::FakeCdDrive;

namespace {

class CdAudio : public ::testing::Test {
protected:
    void SetUp() override { JEXA::setCdDrive(&drive); }
    void TearDown() override {
        // The engine must let go of the drive before this member is destroyed, or it would keep a
        // dangling pointer.
        JEXA::setCdDrive(nullptr);
        JEXA::resetState();
    }
    FakeCdDrive drive;
};

}  // namespace

TEST(CdAudioMissing, WithoutADriveEverythingReadsNotReady) {
    JEXA::setCdDrive(nullptr);
    int resumed = 0;
    JEXA::state().hooks.resumeRememberedSong = [&resumed] { ++resumed; };
    EXPECT_EQ(JEXA::refreshCd(), JEXA::kCdNotReady);
    EXPECT_EQ(JEXA::getCdTrackCount(), 0);
    EXPECT_EQ(JEXA::getCdTrackType(1), 0);
    // The 9 shows that the call really writes 0 to track rather than leaving it alone.
    int mode = 0, track = 9;
    EXPECT_EQ(JEXA::getCdStatus(&mode, &track, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(mode, JEXA::kCdNotReady);
    EXPECT_EQ(track, 0);
    EXPECT_EQ(JEXA::playCdTrack(1), 0);
    EXPECT_EQ(JEXA::getCdPlayState().playing, 0);
    EXPECT_EQ(JEXA::stopCd(), 1);
    EXPECT_EQ(JEXA::setCdEnabled(1), 0);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(JEXA::setCdEnabled(0), 1);
    EXPECT_EQ(JEXA::isCdEnabled(), 0);
    EXPECT_EQ(resumed, 2);
    // The hook holds a reference to the local counter, so the state is reset before that local
    // goes away.
    JEXA::resetState();
    JEXA::setCdDrive(nullptr);
}

TEST_F(CdAudio, TracksPlayToTheNextTrackOrTheDiscEnd) {
    const struct {
        int start[4], end[4];
        bool plays;
        std::uint32_t from;
        std::optional<std::uint32_t> to;
    } cases[] = {
        {{2, 0, 0, 0}, {2, -1, -1, -1}, true, JEXA::cdPosition(2, 0, 0, 0), JEXA::cdPosition(3, 0, 0, 0)},
        // The last track plays to the end of the disc.
        {{5, 0, 0, 0}, {5, -1, -1, -1}, true, JEXA::cdPosition(5, 0, 0, 0), std::nullopt},
        {{1, 3, 20, 5}, {0, 0, 0, 0}, true, JEXA::cdPosition(1, 3, 20, 5), std::nullopt},
        {{1, 0, 0, 0}, {3, 1, 2, 3}, true, JEXA::cdPosition(1, 0, 0, 0), JEXA::cdPosition(3, 1, 2, 3)},
        {{0, 0, 0, 0}, {0, -1, -1, -1}, false, 0, std::nullopt},
        {{6, 0, 0, 0}, {6, -1, -1, -1}, false, 0, std::nullopt},
        {{1, 60, 0, 0}, {1, -1, -1, -1}, false, 0, std::nullopt},
        {{1, 0, 60, 0}, {1, -1, -1, -1}, false, 0, std::nullopt},
        {{1, 0, 0, -1}, {1, -1, -1, -1}, false, 0, std::nullopt},
        {{3, 0, 0, 0}, {2, 0, 0, 0}, false, 0, std::nullopt},
        {{3, 0, 0, 0}, {7, 0, 0, 0}, false, 0, std::nullopt},
    };
    // With five tracks on the disc, an end of -1s for track 2 becomes the start of track 3, while
    // track 5 has no successor and gets no end. Track 6, minute 60, a negative frame and an end
    // before the start are refused with no play recorded.
    for (const auto& c : cases) {
        drive.plays.clear();
        const int started =
            JEXA::startRedBook(c.start[0], c.start[1], c.start[2], c.start[3], c.end[0], c.end[1], c.end[2], c.end[3]);
        EXPECT_EQ(started, c.plays ? 1 : 0) << c.start[0] << ":" << c.start[1];
        if (!c.plays) {
            EXPECT_TRUE(drive.plays.empty());
            continue;
        }
        ASSERT_EQ(drive.plays.size(), 1u);
        EXPECT_EQ(drive.plays[0].first, c.from);
        EXPECT_EQ(drive.plays[0].second, c.to);
        EXPECT_EQ(JEXA::getCdPlayState().startTrack, c.start[0]);
    }
}

TEST_F(CdAudio, ARefusedEndIsTriedOnceWithoutIt) {
    drive.refuseEnds = true;
    EXPECT_EQ(JEXA::playCdTrack(2), 1);
    ASSERT_EQ(drive.plays.size(), 1u);
    EXPECT_EQ(drive.plays[0].second, std::nullopt);
    EXPECT_EQ(JEXA::getCdPlayState().playing, 1);
    // The end track stays on record as 3 although the drive was started without an end.
    EXPECT_EQ(JEXA::getCdPlayState().endTrack, 3);
}

TEST_F(CdAudio, ANewDiscIsToldByItsLength) {
    EXPECT_EQ(JEXA::getCdTrackCount(), 5);
    EXPECT_EQ(JEXA::getCdTrackType(3), 103);
    EXPECT_EQ(JEXA::getCdTrackType(6), 0);
    JEXA::getCdTrackCount();
    // The disc's length has not changed since the first question, so the remembered count serves
    // all four calls.
    EXPECT_EQ(drive.countQuestions, 1);
    drive.length = 2000;
    drive.tracks = 250;
    EXPECT_EQ(JEXA::getCdTrackCount(), JEXA::kCdMaxTracks);
    EXPECT_EQ(drive.countQuestions, 2);
    drive.driveMode = JEXA::kCdDoorOpen;
    EXPECT_EQ(JEXA::getCdTrackCount(), 0);
    EXPECT_EQ(JEXA::playCdTrack(1), 0);
}

TEST_F(CdAudio, StatusGivesThePositionOnlyWhilePlayingOrPaused) {
    drive.at = JEXA::cdPosition(4, 2, 30, 12);
    for (int mode : {JEXA::kCdPlaying, JEXA::kCdPaused, JEXA::kCdSeeking, JEXA::kCdDoorOpen}) {
        drive.driveMode = mode;
        int m = 0, track = -1, minute = -1, second = -1, frame = -1;
        EXPECT_EQ(JEXA::getCdStatus(&m, &track, &minute, &second, &frame), 1);
        EXPECT_EQ(m, mode);
        // Seeking reports a position as well; only the open door gives zeros.
        const bool positioned = mode != JEXA::kCdDoorOpen;
        EXPECT_EQ(track, positioned ? 4 : 0) << mode;
        EXPECT_EQ(minute, positioned ? 2 : 0) << mode;
        EXPECT_EQ(second, positioned ? 30 : 0) << mode;
        EXPECT_EQ(frame, positioned ? 12 : 0) << mode;
    }
}

TEST_F(CdAudio, SwitchingOffStopsAndClosesTheDrive) {
    int resumed = 0;
    JEXA::state().hooks.resumeRememberedSong = [&resumed] { ++resumed; };
    ASSERT_EQ(JEXA::playCdTrack(1), 1);
    JEXA::setLastCdSerial(42);
    EXPECT_EQ(JEXA::setCdEnabled(0), 1);
    EXPECT_EQ(drive.stops, 1);
    EXPECT_FALSE(drive.opened);
    EXPECT_EQ(JEXA::getCdPlayState().playing, 0);
    EXPECT_EQ(JEXA::getLastCdSerial(), -1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(JEXA::setCdEnabled(1), 1);
    EXPECT_TRUE(drive.opened);
    EXPECT_EQ(resumed, 2);
    // Stopping reaches the drive again although nothing is playing.
    EXPECT_EQ(JEXA::stopCd(), 1);
    EXPECT_EQ(drive.stops, 2);
}
