// The instant replay window: the recorder paused at its end while it is open, the buttons'
// play modes, speeds and sound, the movie recorded only while the replay plays, and a fresh
// recording once it closes.
#include "ui/windows/replaywindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/sim/recorder.h"
#include "core/sim/situation.h"
#include "core/sound/soundengine.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/movies.h"
#include "ui/windows/testing/plan_window.h"

namespace {

// A sound engine that only keeps its mute, current while it lives.
class MuteEngine : public CSoundEngine {
public:
    // The current engine is saved before this one takes its place, so the destructor can put it
    // back. Engines made inside one another must go in reverse order.
    MuteEngine() : previous_(gSoundEngine) { gSoundEngine = this; }
    ~MuteEngine() override { gSoundEngine = previous_; }
    MuteEngine(const MuteEngine&) = delete;
    MuteEngine& operator=(const MuteEngine&) = delete;
    void setMute(bool mute) override { muted = mute; }
    bool isMuted() override { return muted; }

    // Starts unmuted, so a mute seen after a window opens was set by that window.
    bool muted = false;

private:
    CSoundEngine* previous_;
};

// The program's themes are loaded, so the movie button shows the widget it is given.
class ReplayWindow : public PlanWindowTest {
protected:
    ReplayWindow() : PlanWindowTest("plan") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        loadThemes();
        // Ten samples a tenth of a second apart.
        recorder_.startRecording();
        CBlackBoxBasicEntry sample;
        // The times run from 0 to 900, which makes the start and the end of the history different
        // positions.
        for (int i = 0; i < 10; ++i) recorder_.addPacket(sample, i * 100);
    }
    void TearDown() override {
        // Nothing drawn with the themes outlives them.
        while (desktop->childCount() > 0) delete desktop->childAt(desktop->childCount() - 1);
        // A capture left running by one test must not reach the next, since the replay window's
        // destructor does not stop one.
        stopMovieCapture();
        unloadThemes();
        PlanWindowTest::TearDown();
    }
    // Passes the recorder explicitly, so the window's holder is 0 and the recorder counts as live.
    // It must outlive the window, which it does: TearDown() deletes the windows while the
    // fixture's members still exist.
    CReplayWindow* open(const SReplayMovieSettings& movie = {}) { return openReplayWindow(&recorder_, movie); }
    static void press(CComponent& window, const char* id) {
        CComponent* button = window.findById(makeTag(id));
        // A failed assertion leaves this helper but not the calling test, which goes on with its
        // own checks.
        ASSERT_NE(button, nullptr) << id;
        // The button names itself as the source, as the window expects: it ignores sources that
        // are not inside it and picks the action by the source's id.
        button->notice(button, kNoticeAction, 0);
    }
    static std::string look(const CComponent* button) {
        const char* widget = button ? button->getTheme(nullptr) : nullptr;
        // A missing button or theme gives an empty text, so the comparison fails plainly instead
        // of building a string from null.
        return widget ? widget : "";
    }

    MuteEngine sound_;
    CBlackBoxRecorder recorder_{nullptr, 100000};
};

TEST_F(ReplayWindow, OpeningPausesAtTheNewestSampleQuietlyAndClosingRecordsAfresh) {
    // The window moves to the newest sample just for a recorder that is recording, so that must
    // hold before it opens.
    ASSERT_TRUE(recorder_.isRecording());
    CReplayWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(recorder_.isPaused());
    EXPECT_EQ(recorder_.position(), recorder_.duration());
    ASSERT_NE(window->progress, nullptr);
    // At the end the progress is 1.0, and 1.0 x 100 gives 100.
    EXPECT_EQ(window->progress->value, 100);
    EXPECT_TRUE(gSoundEngine->isMuted());
    ASSERT_NE(window->stopRecordButton, nullptr);
    EXPECT_FALSE(window->stopRecordButton->isEnabled());
    EXPECT_EQ(look(window->recordButton), "edrec");

    press(*window, "frev");
    // The button moves the recorder; the bar follows at the next idle().
    window->idle();
    EXPECT_EQ(window->progress->value, 0);

    delete window;
    EXPECT_TRUE(recorder_.isRecording());
    // Starting to record again drops the ten samples of the fixture.
    EXPECT_EQ(recorder_.packetCount(), 0);
    EXPECT_FALSE(gSoundEngine->isMuted()) << "the sound comes back as it was";
}

TEST_F(ReplayWindow, EachButtonSetsItsModeAndOnlyForwardPlayIsHeard) {
    const struct {
        const char* button;
        int mode;
        bool quiet;
    } cases[] = {
        {"play", CBlackBoxRecorder::kPlayingForward, false}, {"rev_", CBlackBoxRecorder::kPlayingBackward, true},
        {"paus", CBlackBoxRecorder::kPaused, true},          {"stop", CBlackBoxRecorder::kStopped, true},
        {"frev", CBlackBoxRecorder::kPaused, true},          {"ffwd", CBlackBoxRecorder::kPaused, true},
    };
    for (const auto& c : cases) {
        // A new window for each case: the one before has restored the sound, so each case starts
        // from an unmuted engine and a paused recorder.
        CReplayWindow* window = open();
        ASSERT_NE(window, nullptr);
        // Paused at the end; every button but the one back to the start goes from the start.
        if (c.button != std::string("frev")) recorder_.toStart();
        press(*window, c.button);
        EXPECT_EQ(recorder_.mode(), c.mode) << c.button;
        EXPECT_EQ(gSoundEngine->isMuted(), c.quiet) << c.button;
        // With a std::string on one side the texts are compared; two plain character pointers
        // would compare addresses.
        if (c.button == std::string("frev")) {
            EXPECT_EQ(recorder_.position(), 0);
        }
        if (c.button == std::string("ffwd")) {
            EXPECT_EQ(recorder_.position(), recorder_.duration());
        }
        delete window;
        // Closing the window emptied the history, so it is filled again; without samples the next
        // case could not tell the start from the end.
        CBlackBoxBasicEntry sample;
        for (int i = 0; i < 10; ++i) recorder_.addPacket(sample, i * 100);
    }
}

TEST_F(ReplayWindow, PressingPlayAgainDoublesTheSpeedUpToEight) {
    CReplayWindow* window = open();
    ASSERT_NE(window, nullptr);
    // The first press plays at 1, the next three double it to 2, 4 and 8, and the fifth leaves it
    // at 8.
    for (const int speed : {1, 2, 4, 8, 8}) {
        press(*window, "play");
        EXPECT_EQ(recorder_.getSpeed(), speed);
    }
    press(*window, "rev_");
    EXPECT_EQ(recorder_.getSpeed(), 1) << "the other way starts slow";
}

TEST_F(ReplayWindow, SoundSwitchedOffBeforeStaysOff) {
    // Muted before the window opens, so the window saves "muted" and forward play restores that
    // instead of turning the sound on.
    gSoundEngine->setMute(true);
    CReplayWindow* window = open();
    ASSERT_NE(window, nullptr);
    press(*window, "play");
    EXPECT_TRUE(gSoundEngine->isMuted());
    delete window;
    EXPECT_TRUE(gSoundEngine->isMuted());
}

TEST_F(ReplayWindow, AMovieRecordsOnlyWhileTheReplayPlays) {
    CReplayWindow* window = open({64, 48, 10});
    ASSERT_NE(window, nullptr);
    // Paused: the next frame ends the movie again.
    press(*window, "rec_");
    // Recording is accepted while paused; it is idle() that ends it, because the recorder is not
    // playing.
    EXPECT_TRUE(isMovieCapturing());
    EXPECT_EQ(look(window->recordButton), "edrecr");
    EXPECT_TRUE(window->stopRecordButton->isEnabled());
    window->idle();
    EXPECT_FALSE(isMovieCapturing());
    EXPECT_EQ(look(window->recordButton), "edrec");
    EXPECT_FALSE(window->stopRecordButton->isEnabled());

    // Opening left the recorder at its newest sample, so it goes back to the start to have
    // something to play.
    press(*window, "frev");
    press(*window, "play");
    press(*window, "rec_");
    window->idle();
    EXPECT_TRUE(isMovieCapturing()) << "playing keeps it";
    // The replay is still playing here, so it is the button that ends the capture, not idle().
    press(*window, "srec");
    EXPECT_FALSE(isMovieCapturing());
    EXPECT_EQ(look(window->recordButton), "edrec");
    EXPECT_FALSE(window->stopRecordButton->isEnabled());
}

TEST_F(ReplayWindow, AMovieRateOfNoFramesIsRefused) {
    // Zero and a negative rate are turned away by the same check, before the capture is asked to
    // start.
    for (const int rate : {0, -5}) {
        CReplayWindow* window = open({64, 48, rate});
        ASSERT_NE(window, nullptr);
        // Playing first leaves the rate as the reason for the refusal, not a paused replay.
        press(*window, "play");
        press(*window, "rec_");
        EXPECT_FALSE(isMovieCapturing()) << rate;
        EXPECT_EQ(look(window->recordButton), "edrec");
        EXPECT_FALSE(window->stopRecordButton->isEnabled());
        delete window;
    }
}

TEST_F(ReplayWindow, AMoviePathLongerThanTheCaptureTakesIsRefusedNotCut) {
    CReplayWindow* window = open({64, 48, 10});
    ASSERT_NE(window, nullptr);
    // The three names and two separators make 120 + 1 + 120 + 1 + 40 = 282 characters, past the
    // limit of 255 even before the folder in front and the file name are added.
    const std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(40, 'c');
    std::filesystem::create_directories(deep);
    {
        // The movie's path is made absolute from the current folder, so being in the deep folder
        // while the button is pressed makes it too long. The block's end returns to the folder
        // before.
        const ScopedCurrentFolder there(deep);
        press(*window, "play");
        press(*window, "rec_");
    }
    EXPECT_FALSE(isMovieCapturing());
    EXPECT_FALSE(window->stopRecordButton->isEnabled());
}

TEST_F(ReplayWindow, WithoutARecorderAnAlertSaysSoAndNoWindowOpens) {
    // The fixture's vehicle has no recorder, so asking with null finds none and takes the alert's
    // path.
    ASSERT_EQ(vehicle->blackBoxRecorder(), nullptr);
    EXPECT_EQ(openReplayWindow(nullptr, {}), nullptr);
    EXPECT_EQ(findDesktopWindow<CReplayWindow>(kReplayWindowId), nullptr);
    CAlert* alert = nullptr;
    for (CComponent* child : desktop->children())
        if (auto* found = dynamic_cast<CAlert*>(child)) alert = found;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(textOf(alert->findById(makeTag("mesg"))), "The Instant Replay system is unavailable at this time.");
}

TEST_F(ReplayWindow, TheCommandTogglesTheUserVehiclesReplay) {
    // Made on the vehicle itself, so the command, which passes no recorder, has to find it through
    // the user vehicle.
    CBlackBoxRecorder* own = vehicle->makeBlackBoxRecorder(100000);
    ASSERT_NE(own, nullptr);
    own->startRecording();
    toggleReplayWindow({});
    CReplayWindow* window = findDesktopWindow<CReplayWindow>(kReplayWindowId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->recorder, own);
    EXPECT_TRUE(own->isPaused());
    // The second command finds the open window and deletes it, and the destructor sets the
    // vehicle's recorder recording again.
    toggleReplayWindow({});
    EXPECT_EQ(findDesktopWindow<CReplayWindow>(kReplayWindowId), nullptr);
    EXPECT_TRUE(own->isRecording());
}

TEST_F(ReplayWindow, AWindowOutlivingItsVehicleLeavesTheGoneRecorderAlone) {
    vehicle->makeBlackBoxRecorder(100000)->startRecording();
    // Opened without a recorder argument, so the window keeps the vehicle's serial and can notice
    // that the vehicle has gone.
    CReplayWindow* window = openReplayWindow(nullptr, {});
    ASSERT_NE(window, nullptr);
    situation->removeObject(vehicle, 0);
    delete vehicle;
    // Cleared so that the fixture holds no pointer to the deleted vehicle.
    vehicle = nullptr;
    window->idle();
    // The serial is no longer found, so the press returns before it reaches the recorder or the
    // sound.
    press(*window, "play");
    delete window;  // nothing reaches the recorder that went with the vehicle
    // The ignored press left the sound muted, so it is the destructor that restored it, without a
    // recorder to restart.
    EXPECT_FALSE(gSoundEngine->isMuted());
}

}  // namespace
