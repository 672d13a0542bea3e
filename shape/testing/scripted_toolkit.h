// Test support: a 640 x 480 32-bit frame presented to a display that runs the test's script at
// every present (the user's input for the next pass), and a small font for the toolkit. The
// video layer, the font, the key tables and the window globals are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"
#include "shape/edtools.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/testing/fake_video.h"
#include "wincore/testing/video_state.h"
#include "wincore/winmain.h"

namespace edtesting {

class CScriptScreen : public CFakeDisplay {
public:
    std::function<void(int)> onPresent;
    // The colour of a presented pixel, without its alpha.
    std::uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        CFakeDisplay::present(pixels, w, h, pitchBytes);
        if (onPresent) onPresent(presents);
    }
};

// Solid 4 x 7 glyphs for '!'..'~', one column apart, a marker row above and below.
inline std::string solidGlyphs(int& width) {
    constexpr int glyphs = 126 - 33 + 1;
    width = glyphs * 5;
    std::string raw;
    for (int x = 0; x < width; ++x) raw += static_cast<char>(x % 5 == 4 ? 255 : 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < width; ++x) raw += static_cast<char>(x % 5 == 4 ? 255 : 100);
    raw += std::string(static_cast<std::size_t>(width), '\x02');
    return raw;
}

inline void clearToolkitInput() {
    clearKeyBuffer();
    std::memset(keyDown, 0, sizeof keyDown);
    mouseButtons = 0;
    mouseX = mouseY = 0;
}

struct ScriptedToolkit : ::testing::Test {
    CScriptScreen screen;  // outlives the video state, which releases it
    ScopedDrawState drawState;
    ScopedVideoState videoState;
    std::unique_ptr<ScopedSurfaceFont> glyphs;
    CBitFont* previousFont = gEdFont;
    int previousActive = appActive, previousInactive = appInactive, previousWait = waitWhileInactive,
        previousQuit = quitRequested, previousMask = keyCodeMask, previousScanMask = keyScanMask;

    ScriptedToolkit() {
        appActive = 1;
        appInactive = 0;
        waitWhileInactive = 0;
        quitRequested = 0;
        installScreenHooks();
        setVideoDisplay(&screen);
        initVideoMemory();
        EXPECT_EQ(setScreenResolution(640, 480, 32), 1);
        int width = 0;
        const std::string pixels = solidGlyphs(width);
        glyphs = std::make_unique<ScopedSurfaceFont>("entryfont", pixels, width, 9, 33, 126, 1);
        EXPECT_TRUE(glyphs->loaded);
        gEdFont = &glyphs->font;
        clearToolkitInput();
        screen.presents = 0;
    }
    ~ScriptedToolkit() override {
        screen.onPresent = nullptr;
        while (gEdTools->windowCount() > 0) gEdTools->popWindow();
        gEdFont = previousFont;
        glyphs.reset();
        clearToolkitInput();
        appActive = previousActive, appInactive = previousInactive, waitWhileInactive = previousWait;
        quitRequested = previousQuit, keyCodeMask = previousMask, keyScanMask = previousScanMask;
    }

    // Types the characters into the key ring.
    static void type(const char* text) {
        for (; *text; ++text) pushKey(static_cast<unsigned char>(*text));
    }
    // The title of the topmost window, empty without one.
    static std::string topTitle() {
        const SEdWindow* w = gEdTools->topWindow();
        return w ? w->title : "";
    }
    // Ends any dialog that asks for more than the script gives: the program quits.
    void quitAfter(int passes, int pass) {
        if (pass >= passes) quitRequested = 1;
    }
};

}  // namespace edtesting
