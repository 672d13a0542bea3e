// Test support: the video layer's state is global. A test that sets modes puts in its own
// display (and hooks, renderer) and the video layer is released and put back at its end.
#pragma once
#include "wincore/video.h"

class ScopedVideoState {
public:
    ScopedVideoState() = default;
    ~ScopedVideoState() {
        releaseVideo();
        setVideoDisplay(nullptr);
        setVideoRenderer(nullptr);
        setVideoBackEnd(nullptr);
        setScreenHooks(hooks_);
        screenWidth = width_;
        screenHeight = height_;
        screenBitsPerPixel = bits_;
    }
    ScopedVideoState(const ScopedVideoState&) = delete;
    ScopedVideoState& operator=(const ScopedVideoState&) = delete;

private:
    SScreenHooks hooks_ = screenHooks();
    int width_ = screenWidth, height_ = screenHeight, bits_ = screenBitsPerPixel;
};
