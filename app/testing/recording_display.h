// The host window's presenting for the content tools' window tests: each presented frame goes
// to the window and is kept, and the last one the intro showed (while the keyboard's control
// events were on) is kept apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/input/controls.h"
#include "platform/window.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

class CRecordingDisplay final : public CVideoDisplay {
public:
    std::vector<std::uint32_t> last, intro;
    int width = 0, height = 0;
    bool setMode(int w, int h, int bits) override {
        if (!platform::displayCanShow(w, h, bits)) return false;
        if (mainWindow) platform::setWindowSize(mainWindow, w, h);
        return true;
    }
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        if (mainWindow) platform::presentFrame(mainWindow, pixels, w, h, pitchBytes);
        width = w;
        height = h;
        last.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&last[static_cast<std::size_t>(y) * w],
                        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitchBytes,
                        static_cast<std::size_t>(w) * 4);
        if (keyboardEnabled) intro = last;
    }
    void yieldToRenderer() override {
        if (mainWindow) platform::dropPresenter(mainWindow);
    }
};
