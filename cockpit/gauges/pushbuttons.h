// Two-state push buttons: a click presses the button (sends its pressed value) or lets a
// latched one out; a spring-loaded button goes back to its released value when the mouse button
// is let go. The picture is one frame of a packed bitmap set chosen by the subsystem's value.
//   'push' CPushButtonGauge: press and release sounds; the pressed frame lit by the gauge's light
//   'lbut' CLightButtonGauge: a lamp in the button, lit only while its subsystem is powered
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CDependent;

class CPushButtonGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kSpringLoaded = 1u;  // 'mmnt'

    CPushButtonGauge() = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet frames;  // frame 0 released, frame 1 pressed
    StringSB bitmapName;
    StringSB pressSound;
    StringSB releaseSound;
    std::int32_t stateValues[2] = {0, 1};  // released, pressed
    StringSB stateTexts[2];
    std::int32_t position = 0;  // the frame shown
    std::uint32_t buttonFlags = 0;
};

class CLightButtonGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::uint32_t kSpringLoaded = 1u;  // 'mmnt'

    CLightButtonGauge();

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    int pollValue(int ignored) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet frames;
    StringSB bitmapName;
    StringSB sound;
    std::int32_t stateValues[2] = {0, 1};
    StringSB stateTexts[2];
    std::int32_t position = 0;
    std::uint32_t buttonFlags = 0;
    CDependent* buttonSubsystem = nullptr;  // the responder, when it is a dependent
    EventMessage lampMessage;               // 'lmsg'; sent by this gauge
};
