/*
 * Drives a flight data recorder from the window's buttons and keeps the sound and the movie
 * capture in step with it. Opening pauses the recorder and mutes the sound; the destructor starts
 * a new recording and puts the mute back as it was found. Button notices and idle() go through
 * liveRecorder() first, since the vehicle holding the recorder can be deleted while the window is
 * open.
 */
#include "ui/windows/replaywindow.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/sim/recorder.h"
#include "core/sim/sim.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/movies.h"

namespace {

// The movie file's absolute path must fit the capture's 255 characters: a cut path would
// write elsewhere.
constexpr std::size_t kReplayMoviePathMax = 255;

void setQuiet(bool quiet) {
    if (gSoundEngine) gSoundEngine->setMute(quiet);
}

// Without a sound engine this is false, and setQuiet() does nothing.
bool isQuiet() { return gSoundEngine && gSoundEngine->isMuted(); }

}  // namespace

CReplayWindow::CReplayWindow(CBlackBoxRecorder& controlled, const SReplayMovieSettings& movieSettings,
                             std::uint32_t holderSerial)
    : CZylWindow("replay.win"), recorder(&controlled), movie(movieSettings), holder(holderSerial) {
    progress = dynamic_cast<CProgressIndicator*>(findById(makeTag("indy")));
    recordButton = dynamic_cast<CPBGButton*>(findById(makeTag("rec_")));
    stopRecordButton = dynamic_cast<CPBGButton*>(findById(makeTag("srec")));
    if (stopRecordButton) stopRecordButton->setEnabled(false);
    // A recorder that is not recording keeps its position and is just paused there.
    if (recorder->isRecording()) recorder->toEnd();
    // Read before the mute below; afterwards it would read as muted and closing would leave the
    // sound off.
    savedQuiet = isQuiet();
    setQuiet(true);
    recorder->pause();
    // The cast cuts the fraction: a progress of 0.999 shows as 99, and 100 needs the full 1.0.
    if (progress) progress->setProgress(static_cast<int>(recorder->getProgress() * 100));
}

CReplayWindow::~CReplayWindow() {
    if (CBlackBoxRecorder* live = liveRecorder()) live->startRecording();
    // Outside the check above, so the sound comes back even when the recorder is gone.
    setQuiet(savedQuiet);
}

CBlackBoxRecorder* CReplayWindow::liveRecorder() const {
    // Looks the vehicle up by serial because the recorder pointer itself cannot tell whether its
    // target still exists. Serial 0 means no vehicle to check.
    return holder == 0 || findWorldObjectBySerial(holder) ? recorder : nullptr;
}

void CReplayWindow::startMovie() {
    if (isMovieCapturing()) return;
    // A rate of none would divide the frame step by zero.
    if (movie.framesPerSecond <= 0) return;
    std::error_code failed;
    const std::string path = std::filesystem::absolute(kMovieCaptureFile, failed).string();
    // A path of 255 characters passes and one of 256 is refused, before any capture starts.
    if (failed || path.size() > kReplayMoviePathMax) return;
    startMovieCapture(path.c_str(), movie.width, movie.height, movie.framesPerSecond);
    // The start can fail, so the buttons change once a capture is really running.
    if (!isMovieCapturing()) return;
    if (recordButton) recordButton->applyTheme("edrecr", kCurrentTheme);
    if (stopRecordButton) stopRecordButton->setEnabled(true);
}

void CReplayWindow::showMovieStopped() {
    if (recordButton) recordButton->applyTheme("edrec", kCurrentTheme);
    if (stopRecordButton) stopRecordButton->setEnabled(false);
}

int CReplayWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    CBlackBoxRecorder* const live = liveRecorder();
    // With the recorder gone the movie buttons do nothing either.
    if (event != kNoticeAction || !source || !isOrContains(source) || !live) return 1;
    switch (source->id) {
        case makeTag("play"):
            live->play();
            // Restores the saved state instead of unmuting, so sound that was off before the
            // window opened stays off.
            setQuiet(savedQuiet);
            break;
        case makeTag("rev_"):
            live->rewind();
            setQuiet(true);
            break;
        case makeTag("paus"):
            live->pause();
            setQuiet(true);
            break;
        case makeTag("stop"):
            live->stop();
            setQuiet(true);
            break;
        case makeTag("frev"):
            live->toStart();
            setQuiet(true);
            break;
        case makeTag("ffwd"):
            live->toEnd();
            setQuiet(true);
            break;
        case makeTag("rec_"):
            startMovie();
            break;
        case makeTag("srec"):
            if (isMovieCapturing()) {
                stopMovieCapture();
                showMovieStopped();
            }
            break;
        default:
            break;
    }
    return 1;
}

void CReplayWindow::idle() {
    CZylWindow::idle();
    CBlackBoxRecorder* const live = liveRecorder();
    if (!progress || !live) return;
    progress->setProgress(static_cast<int>(live->getProgress() * 100));
    // A capture started while the replay is paused therefore ends at the next idle().
    if (!live->isPlaying() && isMovieCapturing()) {
        stopMovieCapture();
        showMovieStopped();
    }
}

CReplayWindow* openReplayWindow(CBlackBoxRecorder* recorder, const SReplayMovieSettings& movie) {
    std::uint32_t holder = 0;
    if (!recorder) {
        CVehicle* user = userVehicle();
        recorder = user ? user->blackBoxRecorder() : nullptr;
        // The serial is kept just for a recorder looked up here; one passed in goes with holder 0.
        holder = user ? user->serial() : 0;
    }
    // Reached without a user vehicle as well as with one that has no recorder.
    if (!recorder) {
        openAlert(translateText("The Instant Replay system is unavailable at this time."));
        return nullptr;
    }
    return new CReplayWindow(*recorder, movie, holder);
}

void toggleReplayWindow(const SReplayMovieSettings& movie) {
    if (CReplayWindow* open = findDesktopWindow<CReplayWindow>(kReplayWindowId)) {
        // The destructor does the rest: a new recording starts and the mute is restored.
        delete open;
        return;
    }
    if (desktop) openReplayWindow(nullptr, movie);
}
