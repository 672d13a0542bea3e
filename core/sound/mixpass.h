// One mixing pass: the listener is brought up to date, the voices to mix are chosen, each
// adds its frames (and echoes up to three seconds ahead) into the float ring, the wide-stereo
// history is kept, and the block is converted into the output block the driver supplies.
// Everything runs under the engine mutex.
#pragma once
#include <climits>
#include <cstdint>

struct SOUND;

namespace JEXA {

constexpr int maxMixVoices = 140;
constexpr int mixedVoiceLimit = 16;
constexpr int topPriority = INT_MAX;

// Where a voice adds one block: `frames` frames at `block`, `framesToEnd` frames from there
// to the ring's end, after which it continues at `wrap` for `wrapFrames` frames (null, 0
// when the three seconds ahead fit before the end).
struct RingSpan {
    float* block = nullptr;
    int frames = 0;
    int framesToEnd = 0;
    float* wrap = nullptr;
    int wrapFrames = 0;
};

struct ListenerVector {
    const double* base = nullptr;  // a live vector of the caller, or none
    double offset[3] = {};
    double value[3] = {};  // base + offset, as of the last pass
};

struct Listener {
    ListenerVector position, orientation, velocity;
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float ducking = 1.0f;
    float attackRate = 1.0f;
    float releaseRate = 1.0f;
};

Listener& listener();
void setListenerPosition(const double* base, double x, double y, double z);
void setListenerOrientation(const double* base, double x, double y, double z);
void setListenerVelocity(const double* base, double x, double y, double z);
// The listener matrix of orientation angles (a, b, c), in radians.
void buildListenerMatrix(double a, double b, double c, float matrix[9]);
// A world vector in the listener's frame.
void toListenerSpace(const double v[3], double out[3]);

// Chooses the voices of this block into `voices` (room for 140): every active voice is
// brought up to the block, those to mix come first (their number is the answer), the rest
// after them (`*total` of all), to be advanced silently.
int collectVoices(SOUND** voices, int* total = nullptr);
// Mixes one block of output samples (bytes per block) into the destination.
void mixBlock(void* destination);

}  // namespace JEXA
