// Test support: a desktop of its own over an 8-bit frame whose palette holds the toolkit's
// colours exactly, so drawn pixels read back as the colours meant. Everything is put back.
#pragma once
#include <cstring>
#include <string>

#include "engine/testing/draw_state.h"
#include "ui/toolkit/component.h"

// Palette entries of the test palette.
enum ETestInk { kInkBlack = 0, kInkGrey = 1, kInkLight = 2, kInkDark = 3, kInkNavy = 4, kInkWhite = 5, kInkOther = 6 };

// The component's text, as getText gives it.
inline std::string textOf(const CComponent* component) {
    char text[512];
    if (!component || !component->getText(text, sizeof text)) return std::string();
    return text;
}

// A desktop of its own, with the input layer's click state of its own.
class ScopedDesktop {
public:
    ScopedDesktop(int width, int height)
        : previous_(desktop), clickTime_(lastClickTime), clicks_(clickCount), keyboard_(keyboardToUi), mouse_(mouseToUi) {
        lastClickTime = 0;
        clickCount = 0;
        lastClickComponent = nullptr;
        keyboardToUi = mouseToUi = 1;
        desktop = new CDesktop;
        desktop->setBounds(0, 0, width, height);
    }
    ~ScopedDesktop() {
        delete desktop;
        desktop = previous_;
        lastClickTime = clickTime_;
        clickCount = clicks_;
        keyboardToUi = keyboard_;
        mouseToUi = mouse_;
    }
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    CDesktop* previous_;
    std::int32_t clickTime_, clicks_;
    std::uint8_t keyboard_, mouse_;
};

class ScopedUiFrame {
public:
    ScopedUiFrame(int width, int height) {
        std::memcpy(brightness_, paletteBrightness, sizeof brightness_);
        std::memcpy(quick_, quickMap, sizeof quick_);
        const unsigned char inks[][3] = {{0, 0, 0},   {128, 128, 128}, {192, 192, 192}, {64, 64, 64},
                                         {0, 0, 128}, {255, 255, 255}, {255, 0, 255}};
        for (int i = 0; i < 256; ++i) std::memcpy(vgaPalette + i * 3, inks[i < 6 ? i : 6], 3);
        buildQuickMap();
        frame_ = new MappedFrame(width, height, 8);
        desktop_ = new ScopedDesktop(width, height);
    }
    ~ScopedUiFrame() {
        delete desktop_;
        delete frame_;
        std::memcpy(paletteBrightness, brightness_, sizeof brightness_);
        std::memcpy(quickMap, quick_, sizeof quick_);
    }
    ScopedUiFrame(const ScopedUiFrame&) = delete;
    ScopedUiFrame& operator=(const ScopedUiFrame&) = delete;

    std::uint32_t pixel(int x, int y) const { return frame_->pixel(x, y); }
    void clear() { fillRect(0, 0, xSize - 1, ySize - 1, kInkOther); }

private:
    ScopedDrawState state_;
    MappedFrame* frame_ = nullptr;
    ScopedDesktop* desktop_ = nullptr;
    float brightness_[256];
    std::uint8_t quick_[32768];
};
