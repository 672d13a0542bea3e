// The header of a RIFF WAVE file of mono PCM samples of 8 or 16 bits: its format, length and
// where its data starts; its samples read into the engine's signed form; and the length of a
// sound file in seconds.
#pragma once
#include <cstdint>
#include <cstdio>

namespace JEXA {

struct SWavHeader {
    std::int32_t bits = 0;      // 8 or 16
    std::int32_t is16Bit = 0;   // 1 for 16-bit samples
    std::uint32_t samples = 0;  // data bytes / bytes per sample
    std::uint32_t dataBytes = 0;
    std::uint32_t dataOffset = 0;  // from the start of the RIFF header
    std::int32_t rate = 0;         // samples a second, its low 16 bits
};

constexpr int kWavUsable = 0;
constexpr int kWavRejected = 1;
constexpr int kWavReadFailed = -1;

// Data as the engine holds it: signed samples. `delta` data holds each sample's difference from
// the one before; data not `isSigned` is offset by half its range (8-bit WAV data). 16-bit
// samples are little-endian.
void convertLoadedSamples(void* buffer, int bits, int isSigned, std::uint32_t count, int delta);
// Reads `count` samples (twice as many bytes at 16 bits) from where the file stands, or from
// base + offset, and converts them; 0 when the seek or read failed.
int readSamples(std::FILE* file, int bits, int isSigned, std::uint32_t count, void* buffer, int delta);
int readSamplesAt(std::FILE* file, long base, long offset, int bits, int isSigned, std::uint32_t count, void* buffer,
                  int delta);

// Reads the header that starts `offset` bytes into the open file. kWavUsable leaves the file
// open; kWavRejected (not a usable wave) and kWavReadFailed (a seek or read failed) close it.
int readWavHeader(std::FILE* file, long offset, SWavHeader& header);
// Seconds of the named file in the "sound" folder (the name alone when it holds a '\'); 0 on
// any failure.
float getWavDuration(const char* name);

}  // namespace JEXA
