// A mono sample played at a variable pitch: the sample record, one playing channel of a voice,
// and the inner loops that add a channel into the float mix block and turn a finished block into
// 8- or 16-bit output. Positions and steps are 32.32 fixed point; no interpolation, and no
// clipping until the output converters.
#pragma once
#include <cstdint>

#include "core/sound/jexa.h"

namespace JEXA {

constexpr int kMaxLoopSegments = 20;

}  // namespace JEXA

// A decoded sample of the cache (or of caller memory). The data is signed; 16-bit data starts at
// an even address.
struct SAMPLE {
    int bits = 0;    // 8 or 16
    int length = 0;  // samples
    int lengthBytes = 0;
    void* data = nullptr;
    int loopMode = 0;          // 0 none, 1 loop, 2 ping-pong
    int loopSegmentCount = 0;  // 0..20
    int segmentOrder = 0;      // 0 in turn, 1 random, anything else: stop after the first
    int loopEnds[JEXA::kMaxLoopSegments] = {};
    int loopStarts[JEXA::kMaxLoopSegments] = {};
    char fileName[260] = {};
    int blockIndex = -1;
    int useCount = 0;
    int pinned = 0;
    int callerMemory = 0;
    int rate = 0;
    long fileOffset = 0;  // of the data, in the file
    int fileDataBytes = 0;
    int firstDataByte = 0;
    int samplesToRead = 0;
    float volume = 1.0f;      // factor of the sample's volume file
    SAMPLE* newer = nullptr;  // resident list, most recently used first
    SAMPLE* older = nullptr;
};

// Gains of one channel, each 0 to 1.
struct VoiceGains {
    float left = 0.0f;
    float right = 0.0f;
    float mono = 0.0f;
};

// What the renderer reads of the owning voice: its pitch across the block and its glide.
struct VoicePitch {
    float blockStart = 1.0f;  // 1.0 = the sample's own rate
    float blockEnd = 1.0f;
    float glideTime = 0.0f;  // seconds of the block that glide, 0 = none
    bool noGlide = false;
    bool slowGlide = false;  // glide even when the rate changes slowly
};

// The output the channel is mixed for.
struct MixOutput {
    int rate = 22050;
    int speakers = JEXA::STEREO;
};

// One playing channel of a voice.
struct SAMPLE_VOICE {
    enum PlayState { kStopped = 0, kPlayOnce = 1, kLoopForward = 2, kPingPongForward = 3, kPingPongBackward = 4 };

    SAMPLE* sample = nullptr;
    std::int32_t positionWhole = 0;
    std::uint32_t positionFraction = 0;
    int playState = kStopped;
    int segment = 0;
    float sampleRate = 0.0f;  // Hz, multiplied into the pitch

    // Adds `frames` frames into `destination` (1 float a frame for mono output, 2 otherwise).
    // 1 while the channel still plays, 0 once it has stopped.
    int render(float* destination, int frames, const VoiceGains& gains, int forceSilent, const VoicePitch& pitch,
               const MixOutput& output);
};

namespace JEXA {

// The record an inner loop works on; the loop writes the position back.
struct MixDescriptor {
    float* destination = nullptr;
    std::int32_t positionWhole = 0;
    std::uint32_t positionFraction = 0;
    std::int32_t stepWhole = 0;
    std::uint32_t stepFraction = 0;
    std::int32_t changeWhole = 0;  // added to the step after each frame (gliding loops)
    std::uint32_t changeFraction = 0;
    int frames = 0;
    const void* data = nullptr;
    float left = 0.0f;
    float right = 0.0f;
    float mono = 0.0f;
};

// The record an output converter works on.
struct OutputDescriptor {
    void* destination = nullptr;
    const float* source = nullptr;  // float frames; stereo reads up to `delay` frames before it
    int frames = 0;
    int delay = 0;  // right-channel delay in frames
};

using MixLoop = void (*)(MixDescriptor&);
using OutputConverter = void (*)(const OutputDescriptor&);

void mix8Mono(MixDescriptor& d);
void mix16Mono(MixDescriptor& d);
void mix8Stereo(MixDescriptor& d);
void mix16Stereo(MixDescriptor& d);
void mix8Surround(MixDescriptor& d);
void mix16Surround(MixDescriptor& d);
void mix8MonoGlide(MixDescriptor& d);
void mix16MonoGlide(MixDescriptor& d);
void mix8StereoGlide(MixDescriptor& d);
void mix16StereoGlide(MixDescriptor& d);
void mix8SurroundGlide(MixDescriptor& d);
void mix16SurroundGlide(MixDescriptor& d);
void silentAdvance(MixDescriptor& d);
void silentGlideAdvance(MixDescriptor& d);

// The loop for a sample width and speaker configuration; null for any other.
MixLoop chooseMixLoop(int bits, int speakers, bool glide, bool silent);

void convert8Mono(const OutputDescriptor& d);
void convert8Stereo(const OutputDescriptor& d);
void convert16Mono(const OutputDescriptor& d);
void convert16Stereo(const OutputDescriptor& d);

// The converter for an output width and mix channel count (1 or 2); null for any other.
OutputConverter chooseOutputConverter(int bits, int mixChannels);

// 32.32 fixed point as one signed 64-bit value, and back.
inline std::int64_t fixedFrom(std::int32_t whole, std::uint32_t fraction) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(whole)) << 32 | fraction);
}
inline std::int32_t fixedWhole(std::int64_t value) { return static_cast<std::int32_t>(value >> 32); }
inline std::uint32_t fixedFraction(std::int64_t value) { return static_cast<std::uint32_t>(value); }
// Whole part toward zero and the fraction of what is left; a negative value as its two's
// complement (whole part one lower when the fraction is not zero).
std::int64_t fixedFromValue(double value);

}  // namespace JEXA
