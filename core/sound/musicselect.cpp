/*
 * Chooses between a CD track and a WAV or MOD file for a music request and keeps the result in two
 * slots, the current song and the one before it. playSong tries the CD first, falls back to the
 * file, and moves the slots only once the new song is live. Stopping and resuming work on the same
 * slots and on the remembered name and track. playSong and stopSong hold Lock while stopSongSlots
 * takes it again, so Lock has to be re-entrant.
 */
#include "core/sound/musicselect.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/sound/cdaudio.h"
#include "core/sound/jexa.h"
#include "core/sound/modplayer.h"
#include "core/sound/soundobjects.h"

namespace JEXA {
namespace {

struct SongSlots {
    std::uint32_t current = 0;
    std::uint32_t previous = 0;
    char name[260] = {};
    int track = 0;
};
SongSlots gSongSlots;

// Undoes cdSongHandle: serial 5 gives 0x800005FF, the shift leaves 0x800005, and the mask drops
// the marker bit that moved down to bit 23.
std::uint32_t cdSerialOf(std::uint32_t handle) { return handle >> 8 & 0x7FFFFF; }

bool songIsLive(std::uint32_t handle) {
    if (handle == 0) return false;
    if (isCdSongHandle(handle))
        return getCdPlayState().playing && static_cast<int>(cdSerialOf(handle)) == getLastCdSerial();
    return isSoundPlaying(handle) != 0;
}

void stopSongHandle(std::uint32_t handle) {
    if (handle == 0) return;
    if (isCdSongHandle(handle)) {
        // Only the CD song that still plays; an older CD handle must not stop its successor.
        if (songIsLive(handle)) stopCd();
        return;
    }
    stopSound(handle);
}

void rememberSong(const char* name, int track) {
    std::snprintf(gSongSlots.name, sizeof gSongSlots.name, "%s", name);
    gSongSlots.track = track;
}

// Runs as the callback of the fade-out that playSong starts, so a faded song does not go on
// playing at volume 0.
void stopFadedSong(std::uint32_t handle, std::uint32_t, std::uint32_t) { stopSound(handle); }

// ".wav" or ".mod" after the last dot, case ignored; 0 for anything else.
int songKindOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return 0;
    if (strcasecmp(dot, ".wav") == 0) return 1;
    if (strcasecmp(dot, ".mod") == 0) return 2;
    return 0;
}

}  // namespace

std::uint32_t playSong(const char* name, int cdTrack, int restart, float fadeSeconds, int rememberOnly) {
    Lock guard;
    char wanted[260];
    // The name may point into gSongSlots.name, as musicSlots hands it out, so it is copied before
    // rememberSong writes there.
    std::snprintf(wanted, sizeof wanted, "%s", name ? name : "");
    const State& st = state();
    if (rememberOnly || st.mute) {
        stopSongSlots();
        rememberSong(wanted, cdTrack);
        return 0;
    }
    int cdMode = 0;
    bool cdTry = isCdEnabled() && cdTrack != 0 && getCdStatus(&cdMode, nullptr, nullptr, nullptr, nullptr) == 1;
    const bool fileTry = st.useModMusic && wanted[0] != '\0';
    if (!cdTry && !fileTry) {
        // With no usable source the request is still kept for a later resume, but an empty one
        // does not wipe what is remembered.
        if (wanted[0] || cdTrack) rememberSong(wanted, cdTrack);
        return 0;
    }
    const float fade = fadeSeconds > 0.0f ? fadeSeconds : 0.0f;
    std::uint32_t song = 0;
    // Runs at most twice: a CD track that fails to start clears cdTry, and the second pass first
    // checks whether the wanted file is already playing.
    for (;;) {
        if (!restart && songIsLive(gSongSlots.current)) {
            if (!cdTry && strcasecmp(wanted, gSongSlots.name) == 0) return gSongSlots.current;
            if (cdTry && isCdSongHandle(gSongSlots.current) && cdMode == kCdPlaying && gSongSlots.track == cdTrack)
                return gSongSlots.current;
        }
        if (cdTry) {
            if (playCdTrack(cdTrack)) {
                const std::uint32_t serial = nextSoundHandle();
                setLastCdSerial(static_cast<int>(serial));
                song = cdSongHandle(serial);
                break;
            }
            cdTry = false;
            if (fileTry) continue;
            break;
        }
        const int kind = songKindOf(wanted);
        if (kind == 0) return 0;
        song = kind == 1 ? createEffectVoice(wanted, 0, 0, 0, nullptr, kSongVoiceFlags, 0)
                         : createSongVoice(wanted, 1, 0, 0, 0, kSongVoiceFlags, 0);
        if (song && fade > 0.0f) {
            setSoundVolume(song, 0.0f);
            fadeVoiceVolume(song, 1.0f, fade, nullptr);
        }
        break;
    }
    // A song that failed to start leaves both slots and the remembered request as they were.
    if (!songIsLive(song)) return 0;
    // Its slot is about to be overwritten, after which nothing here could stop that voice.
    stopSongHandle(gSongSlots.previous);
    gSongSlots.previous = gSongSlots.current;
    gSongSlots.current = song;
    if (fade > 0.0f && gSongSlots.previous && !isCdSongHandle(gSongSlots.previous))
        fadeVoiceVolume(gSongSlots.previous, 0.0f, fade, &stopFadedSong);
    else
        stopSongHandle(gSongSlots.previous);
    rememberSong(wanted, cdTrack);
    return song;
}

std::uint32_t stopSong() {
    Lock guard;
    stopSongSlots();
    gSongSlots.name[0] = '\0';
    gSongSlots.track = 0;
    return 0;
}

std::uint32_t resumeSong(int restart) {
    Lock guard;
    if (gSongSlots.name[0] || gSongSlots.track) {
        char name[260];
        std::snprintf(name, sizeof name, "%s", gSongSlots.name);
        return playSong(name, gSongSlots.track, restart, 0.0f, 0);
    }
    return gSongSlots.current;
}

void stopFileSongs() {
    Lock guard;
    stopSongHandle(gSongSlots.previous);
    gSongSlots.previous = 0;
    if (!isCdSongHandle(gSongSlots.current)) {
        stopSongHandle(gSongSlots.current);
        gSongSlots.current = 0;
    }
}

void stopSongSlots() {
    Lock guard;
    stopSongHandle(gSongSlots.previous);
    stopSongHandle(gSongSlots.current);
    gSongSlots.previous = gSongSlots.current = 0;
}

MusicSlots musicSlots() {
    return MusicSlots{gSongSlots.current, gSongSlots.previous, gSongSlots.name, gSongSlots.track};
}

// Drops the handles of voices that may still play, so callers stop the songs first.
void resetMusicSlots() { gSongSlots = SongSlots{}; }

void installMusicHooks() {
    Lock guard;
    EngineHooks& hooks = state().hooks;
    hooks.stopFileMusic = [] { stopFileSongs(); };
    hooks.stopAllSongs = [] { stopSongSlots(); };
    hooks.resumeRememberedSong = [] { resumeSong(0); };
    hooks.setCdAllowed = [](int allowed) { setCdEnabled(allowed); };
    hooks.openCdAudio = [] { openCd(); };
    // Shutdown frees the loaded songs once the voices playing them have stopped.
    hooks.stopObjects = [stopVoices = hooks.stopObjects] {
        if (stopVoices) stopVoices();
        stopSongSlots();
        resetMusicSlots();
        freeAllSongs();
    };
}

}  // namespace JEXA
