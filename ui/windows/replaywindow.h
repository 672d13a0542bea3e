// The instant replay window "replay.win" ('insR'): while it is open the user vehicle's flight
// data recorder stops recording and plays its history forwards or backwards at rising speeds,
// the sound silenced except for forward play; a movie can be recorded of what is replayed.
// Closing the window drops the history and records afresh.
#pragma once

#include <cstdint>

#include "support/tag.h"
#include "ui/toolkit/uiobject.h"

class CBlackBoxRecorder;
class CPBGButton;
class CProgressIndicator;

inline constexpr std::uint32_t kReplayWindowId = makeTag("insR");

// What a movie recorded from the window is made at (the Graphics settings').
struct SReplayMovieSettings {
    int width = 256;
    int height = 192;
    int framesPerSecond = 10;
};

class CReplayWindow : public CZylWindow {
public:
    // Pauses the recorder at its newest sample when it records. A recorder of a vehicle (its
    // serial given) is left alone once the vehicle is gone; any other must outlive the window.
    CReplayWindow(CBlackBoxRecorder& controlled, const SReplayMovieSettings& movieSettings,
                  std::uint32_t holderSerial = 0);
    ~CReplayWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The progress bar follows the replay; a movie ends once the replay no longer plays.
    void idle() override;

    CBlackBoxRecorder* recorder;
    CProgressIndicator* progress = nullptr;
    CPBGButton* recordButton = nullptr;
    CPBGButton* stopRecordButton = nullptr;
    bool savedQuiet = false;
    SReplayMovieSettings movie;
    std::uint32_t holder = 0;  // the recorder's vehicle by serial; 0 for none

private:
    // Null once the vehicle holding the recorder is deleted.
    CBlackBoxRecorder* liveRecorder() const;
    void startMovie();
    void showMovieStopped();
};

// A replay window for the recorder (null: the user vehicle's); without one an alert says the
// replay is unavailable and no window opens.
CReplayWindow* openReplayWindow(CBlackBoxRecorder* recorder, const SReplayMovieSettings& movie);
// The situation's 'bbox' command: closes the open replay window, else opens one.
void toggleReplayWindow(const SReplayMovieSettings& movie);
