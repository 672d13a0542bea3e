// Test support: a display and a renderer library for the video layer that answer as the test
// sets them and record what they are asked.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "wincore/video.h"

// A display that shows only the modes its rule allows and keeps the last picture.
class CFakeDisplay : public CVideoDisplay {
public:
    // Replace to refuse modes: a rule that rejects heights under 480 sends
    // setScreenResolution(320, 200, 8) on to 640 x 480.
    std::function<bool(int, int, int)> accepts = [](int, int, int) { return true; };
    // Asked with two back buffers in video memory, then one there, then one in system memory,
    // until it says yes.
    std::function<bool(int, bool)> chainAccepts = [](int, bool) { return true; };
    std::vector<std::string> calls;
    std::vector<std::uint32_t> picture;
    int width = 0, height = 0, presents = 0;

    bool setMode(int w, int h, int bits) override {
        // The request is recorded before the rule answers, so refused modes are in the list too,
        // as "mode 320x200x8".
        calls.push_back("mode " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bits));
        return accepts(w, h, bits);
    }
    void restoreMode() override { calls.push_back("restore"); }
    void yieldToRenderer() override { calls.push_back("yield"); }
    bool createFlipChain(int backBuffers, bool videoMemory) override {
        calls.push_back("chain " + std::to_string(backBuffers) + (videoMemory ? " video" : " system"));
        return chainAccepts(backBuffers, videoMemory);
    }
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        ++presents;
        width = w;
        height = h;
        // Rows are stored packed whatever the caller's pitch, so pixel (x, y) is found at y *
        // width + x.
        picture.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(&picture[static_cast<std::size_t>(y) * w],
                        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitchBytes,
                        static_cast<std::size_t>(w) * 4);
    }
    // Throws when the index lies past the picture, as it does before the first present.
    std::uint32_t at(int x, int y) const { return picture.at(static_cast<std::size_t>(y) * width + x); }
};

// A renderer whose answers the test sets and whose calls it records.
class CFakeRenderer : public CVideoRenderer {
public:
    // Starts bound but inactive, the state in which forceAccelerationBitDepth goes on to ask for a
    // mode.
    bool bound_ = true, active_ = false, acceptsMode = true, hasEntries = false, openGL = false;
    std::vector<std::string> calls;
    bool bound() const override { return bound_; }
    bool active() const override { return active_; }
    void setState(bool b, bool a) override {
        bound_ = b;
        active_ = a;
        calls.push_back(std::string("state ") + (b ? "bound" : "unbound") + (a ? " active" : " inactive"));
    }
    void present() override { calls.push_back("present"); }
    bool setVideoMode(int w, int h, int bits) override {
        calls.push_back("mode " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bits));
        // A refusal leaves the active flag alone; the video layer then clears it through setState.
        if (acceptsMode) active_ = true;
        return acceptsMode;
    }
    bool saveVideo() override {
        calls.push_back("save");
        // One flag answers both save and restore: true stands for a library with its own entries,
        // false sends the video layer down its own path.
        return hasEntries;
    }
    bool restoreVideo() override {
        calls.push_back("restore");
        return hasEntries;
    }
    bool isOpenGL() const override { return openGL; }
    void restoreDesktopMode() override { calls.push_back("desktop"); }
    void reloadTextures() override { calls.push_back("textures"); }
};
