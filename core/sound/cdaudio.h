// Music from the audio tracks of a CD: opening the drive on demand, keeping track of the disc
// (mode, track count and types), playing a range of tracks, reporting the position. Linux has
// no CD audio device here, so the program's drive never opens and every question reads "not
// ready", which sends the music to files; a test can stand a drive in.
#pragma once
#include <cstdint>

namespace JEXA {

// Drive modes.
constexpr int kCdNotReady = 524;
constexpr int kCdPlaying = 526;
constexpr int kCdSeeking = 528;
constexpr int kCdPaused = 529;
constexpr int kCdDoorOpen = 530;
constexpr int kCdMaxTracks = 200;

// A position word: track in bits 0..7, then minute, second and frame.
constexpr std::uint32_t cdPosition(int track, int minute, int second, int frame) {
    return static_cast<std::uint32_t>(track & 0xFF) | static_cast<std::uint32_t>(minute & 0xFF) << 8 |
           static_cast<std::uint32_t>(second & 0xFF) << 16 | static_cast<std::uint32_t>(frame & 0xFF) << 24;
}

// The "cdaudio" device as it answers in track:minute:second:frame positions. Every question
// answers false when the device does not; the base is the missing drive.
class CdDrive {
public:
    virtual ~CdDrive() = default;
    virtual bool open() { return false; }  // opened and set to the track time format
    virtual void close() {}
    virtual bool mode(int& mode) { return (mode = 0, false); }
    virtual bool discLength(std::uint32_t& length) { return (length = 0, false); }
    virtual bool trackCount(int& count) { return (count = 0, false); }
    virtual bool trackType(int track, int& type) { return (static_cast<void>(track), type = 0, false); }
    virtual bool position(std::uint32_t& position) { return (position = 0, false); }
    // Plays from `from` to `to`, or to the disc's end when `to` is null.
    virtual bool play(std::uint32_t from, const std::uint32_t* to) {
        static_cast<void>(from), static_cast<void>(to);
        return false;
    }
    virtual bool stop() { return false; }
};

// The drive in use (the missing one by default); null puts the missing one back. The CD
// state is reset with it.
void setCdDrive(CdDrive* drive);

int openCd();
int refreshCd();  // the mode
int getCdTrackCount();
int getCdTrackType(int track);
int getCdStatus(int* mode, int* track, int* minute, int* second, int* frame);
int startRedBook(int startTrack, int startMinute, int startSecond, int startFrame, int endTrack, int endMinute,
                 int endSecond, int endFrame);
int playCdTrack(int track);
int stopCd();
// Allows or forbids CD audio; then the remembered music request is resumed.
int setCdEnabled(int on);
int isCdEnabled();

// The range last started and whether it plays; the serial of the last CD song (-1: none).
struct CdPlayState {
    int playing = 0;
    int startTrack = 0;
    int endTrack = 0;
};
CdPlayState getCdPlayState();
int getLastCdSerial();
void setLastCdSerial(int serial);

}  // namespace JEXA
