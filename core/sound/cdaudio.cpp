/*
 * Keeps the state of one CD drive and plays, stops and queries disc audio through a replaceable
 * CdDrive. The shared state sits in gCd, and gDrive is never null, because gMissingDrive takes the
 * place of an absent drive. Track queries refresh first, which opens the drive on demand and reads
 * the track table again only when the disc length differs from the remembered one. Playing relies
 * on that table to check its range.
 */
#include "core/sound/cdaudio.h"

#include <cstring>

#include "core/sound/jexa.h"

namespace JEXA {
namespace {

// A discIdentity of 0 means that no disc is known. Tracks are numbered from 1, hence the extra
// slot in trackTypes.
struct CdState {
    int open = 0;
    int allowed = 1;
    int mode = kCdNotReady;
    std::uint32_t discIdentity = 0;
    int trackCount = 0;
    int trackTypes[kCdMaxTracks + 1] = {};
    CdPlayState play;
    int lastSerial = -1;
};

CdState gCd;
CdDrive gMissingDrive;
CdDrive* gDrive = &gMissingDrive;

void clearCdDisc() {
    gCd.trackCount = 0;
    // Forgetting the identity makes a later refresh read the table again; otherwise the same disc
    // would match and keep an empty table.
    gCd.discIdentity = 0;
    std::memset(gCd.trackTypes, 0, sizeof gCd.trackTypes);
}

bool cdHasNoDisc(int mode) { return mode == kCdNotReady || mode == kCdDoorOpen; }

// Needs an open drive. The mode is returned even when a later disc query fails, and the track
// count is then 0.
int refreshOpenCd() {
    int mode = 0;
    if (!gDrive->mode(mode)) {
        gCd.mode = kCdNotReady;
        clearCdDisc();
        return gCd.mode;
    }
    gCd.mode = mode;
    // The old table stays in place here, so callers must test the mode before they use it.
    if (cdHasNoDisc(mode)) return mode;
    std::uint32_t length = 0;
    if (!gDrive->discLength(length)) {
        clearCdDisc();
        return mode;
    }
    if (length == gCd.discIdentity) return mode;
    // Another disc: its length tells it apart, and its track table is built anew.
    gCd.discIdentity = length;
    int count = 0;
    if (!gDrive->trackCount(count)) {
        clearCdDisc();
        return mode;
    }
    // The clamp keeps the loop below inside trackTypes.
    gCd.trackCount = count > kCdMaxTracks ? kCdMaxTracks : (count < 0 ? 0 : count);
    for (int t = 1; t <= gCd.trackCount; ++t)
        if (!gDrive->trackType(t, gCd.trackTypes[t])) {
            // A half-read table is dropped as a whole.
            clearCdDisc();
            return mode;
        }
    return mode;
}

void resumeMusicRequest() {
    if (state().hooks.resumeRememberedSong) state().hooks.resumeRememberedSong();
}

}  // namespace

// Closes the old drive before the switch and resets all state, including allowed. The drive is not
// deleted here, so it must outlive its use.
void setCdDrive(CdDrive* drive) {
    if (gCd.open) gDrive->close();
    gDrive = drive ? drive : &gMissingDrive;
    gCd = CdState{};
}

int openCd() {
    if (gCd.open) return 1;
    gCd.mode = kCdNotReady;
    gCd.lastSerial = -1;
    if (!gDrive->open()) return 0;
    gCd.open = 1;
    gCd.discIdentity = 0;
    return 1;
}

int refreshCd() {
    if (!gCd.open && !openCd()) {
        gCd.mode = kCdNotReady;
        clearCdDisc();
        return gCd.mode;
    }
    return refreshOpenCd();
}

int getCdTrackCount() {
    const int mode = refreshCd();
    return cdHasNoDisc(mode) ? 0 : gCd.trackCount;
}

int getCdTrackType(int track) {
    const int mode = refreshCd();
    if (cdHasNoDisc(mode) || track < 1 || track > gCd.trackCount) return 0;
    return gCd.trackTypes[track];
}

int getCdStatus(int* mode, int* track, int* minute, int* second, int* frame) {
    int m = kCdNotReady;
    std::uint32_t where = 0;
    bool answered = false;
    if (openCd()) {
        answered = gDrive->mode(m);
        if (!answered) m = kCdNotReady;
        // A position is asked for only in these modes; otherwise, or if the query fails, the
        // fields below are 0.
        if (answered && (m == kCdPlaying || m == kCdSeeking || m == kCdPaused) && !gDrive->position(where)) where = 0;
        refreshCd();
    }
    if (mode) *mode = m;
    // The lowest byte is the track, followed by minute, second and frame: 0x04030201 is track 1,
    // 2:03, frame 4.
    if (track) *track = static_cast<int>(where & 0xFF);
    if (minute) *minute = static_cast<int>(where >> 8 & 0xFF);
    if (second) *second = static_cast<int>(where >> 16 & 0xFF);
    if (frame) *frame = static_cast<int>(where >> 24 & 0xFF);
    return answered ? 1 : 0;
}

int startRedBook(int startTrack, int startMinute, int startSecond, int startFrame, int endTrack, int endMinute,
                 int endSecond, int endFrame) {
    gCd.lastSerial = -1;
    if (!openCd()) return 0;
    if (cdHasNoDisc(refreshCd())) return 0;
    // On a disc of 12 tracks, an end track of 12 becomes 13, which the range check allows and
    // which is played without an end position.
    if (endTrack > 0 && endMinute < 0) {
        // The end of a track is the start of the next.
        ++endTrack;
        endMinute = endSecond = endFrame = 0;
    } else if (endTrack <= 0) {
        endTrack = gCd.trackCount + 1;
        endMinute = endSecond = endFrame = 0;
    }
    if (startTrack < 1 || startTrack > gCd.trackCount || startMinute < 0 || startMinute > 59 || startSecond < 0 ||
        startSecond > 59 || startFrame < 0 || endTrack > gCd.trackCount + 1 || endTrack < startTrack)
        return 0;
    const std::uint32_t from = cdPosition(startTrack, startMinute, startSecond, startFrame);
    const std::uint32_t to = cdPosition(endTrack, endMinute, endSecond, endFrame);
    // A range to the disc's end plays without an end position; a refused end is tried once without.
    bool started = gDrive->play(from, endTrack <= gCd.trackCount ? &to : nullptr);
    if (!started) started = gDrive->play(from, nullptr);
    if (!started) return 0;
    // The adjusted end is kept, so playing track 3 alone records 4.
    gCd.play.endTrack = endTrack;
    gCd.play.startTrack = startTrack;
    gCd.play.playing = 1;
    return 1;
}

int playCdTrack(int track) { return startRedBook(track, 0, 0, 0, track, -1, -1, -1); }

int stopCd() {
    gCd.lastSerial = -1;
    gCd.play.playing = 0;
    if (!gCd.open) return 1;
    const bool stopped = gDrive->stop();
    refreshCd();
    return stopped ? 1 : 0;
}

// Switching off stops and refreshes while the drive is still open, and only then closes it and
// clears the state. A failed open gives 0 but leaves allowed set. The music request follows in
// either case, once the state is settled.
int setCdEnabled(int on) {
    gCd.allowed = on ? 1 : 0;
    int result = 1;
    if (gCd.allowed) {
        if (!openCd())
            result = 0;
        else
            refreshCd();
    } else if (gCd.open) {
        if (gCd.play.playing) gDrive->stop();
        refreshOpenCd();
        gDrive->close();
        gCd.open = 0;
        gCd.mode = kCdNotReady;
        gCd.lastSerial = -1;
        gCd.play.playing = 0;
        clearCdDisc();
    }
    resumeMusicRequest();
    return result;
}

int isCdEnabled() { return gCd.allowed; }
CdPlayState getCdPlayState() { return gCd.play; }
int getLastCdSerial() { return gCd.lastSerial; }
void setLastCdSerial(int serial) { gCd.lastSerial = serial; }

}  // namespace JEXA
