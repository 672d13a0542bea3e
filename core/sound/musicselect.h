// The game's music, one song at a time: a WAV file, a MOD file or a CD track. The request is
// remembered, so switching output, music or CD audio back on plays it again, and songs swap
// through two slots so that the outgoing one can fade while the new one starts.
#pragma once
#include <cstdint>

namespace JEXA {

// Song voices: non-positional music without echo taps, each module channel panned.
constexpr unsigned kSongVoiceFlags = 0xEDF;

// The handle of the song now playing (0: none). `rememberOnly` (or mute) only stops both slots
// and remembers the request; a fade of more than 0 s fades the new song in and the old one out.
std::uint32_t playSong(const char* name, int cdTrack, int restart, float fadeSeconds, int rememberOnly);
// Stops both slots and forgets the request; 0.
std::uint32_t stopSong();
// Plays the remembered request again (no fade); without one, the current slot's handle.
std::uint32_t resumeSong(int restart);

// The switches: music off stops the previous slot and the current one when it holds a file song;
// mute stops both slots.
void stopFileSongs();
void stopSongSlots();

// A CD song's handle: the serial above bit 8, bit 31 and slot byte 255 set.
constexpr std::uint32_t cdSongHandle(std::uint32_t serial) { return serial << 8 | 0x800000FFu; }
constexpr bool isCdSongHandle(std::uint32_t handle) { return (handle & 0x800000FFu) == 0x800000FFu; }

struct MusicSlots {
    std::uint32_t current = 0;
    std::uint32_t previous = 0;
    const char* rememberedName = "";
    int rememberedTrack = 0;
};
MusicSlots musicSlots();
// Back to nothing playing and nothing remembered, without stopping anything (tests, shutdown).
void resetMusicSlots();

// Wires music selection and CD audio into the engine core's switches, and frees the songs at
// shutdown after the sound objects' own shutdown step (install those first).
void installMusicHooks();

}  // namespace JEXA
