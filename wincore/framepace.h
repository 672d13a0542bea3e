// The frame loops' pace. A frame lasts at least one refresh of the display: what its work
// leaves of the period is slept, and a frame that took longer sleeps nothing. A resting
// program (paused, or its window minimised) then waits on its message queue up to a slow
// tick that keeps its timers and clock going; any event ends the wait, so the screen answers
// at once what the user does. A resting frame that costs more than a twentieth of the tick in
// processor time waits twenty times its cost (up to fifteen seconds), so however slow its
// frames, a resting program takes a twentieth of a core or little more. A frame's cost is what
// the process used since the frame before was measured, its rest included, so the work a frame
// leaves to other threads counts too.
#pragma once
#include <cstdint>

constexpr int kUnknownRefreshRate = 60;  // a display that reports none (Xvfb, headless)
constexpr int kRestTicksPerSecond = 10;
constexpr int kRestShare = 20;  // a resting frame's length over its processor time, at least
constexpr std::int64_t kLongestRest = 15000000000;  // ns: the longest a resting frame lasts

// One frame as the pace sees it, in nanoseconds: its length so far on a monotonic clock and
// the processor time the process used in it.
struct SFrameSpan {
    std::int64_t elapsed = 0;
    std::int64_t processor = 0;
};

// What is left of a frame: slept first, then waited for an event at most so long.
struct SFrameRest {
    std::int64_t sleep = 0;
    std::int64_t wait = 0;
    bool operator==(const SFrameRest&) const = default;
};

// The rest of a frame at `refreshRate` hertz (0 or below: kUnknownRefreshRate).
SFrameRest frameRest(const SFrameSpan& frame, int refreshRate, bool resting);

// The loops' own: rests the frame that began when the last rest ended (the first frame
// rests nothing), sleeping and then waiting on the platform's message queue, at the refresh
// rate of the main window's display. A minimised window rests as a paused program does.
void restFrame(bool paused);
