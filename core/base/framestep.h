// The time of the last frame in 1/65,536 s. The situation's frame measures it once a frame
// from the clock; deferred tasks and timed world objects read it.
#pragma once
#include <cstdint>

extern std::int32_t frameStep;

constexpr std::int32_t kMaxFrameStep = 0x4000;  // 0.25 s

// The repeat of a group of held step keys. A held key reaches its command once for every
// repeat the keyboard sends, however many fall in one frame, so each press adds the time that
// passed since the group's last press on `clock` (1/65,536 s, advanced once a frame) rather
// than a frame step per press: the group steps after `threshold` of held time and then every
// `threshold`, whatever the frame rate and the keyboard's repeat rate. A press after a longer
// pause than that counts as one frame held.
struct SKeyRepeat {
    std::int32_t held = 0;
    std::int64_t lastPress = -1;

    bool due(std::int64_t clock, std::int32_t threshold) {
        std::int64_t gap = lastPress < 0 ? frameStep : clock - lastPress;
        if (gap < 0 || gap > threshold) gap = frameStep;
        lastPress = clock;
        held += static_cast<std::int32_t>(gap);
        if (held <= threshold) return false;
        held = 0;
        return true;
    }
};
