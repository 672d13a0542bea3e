// Trim wheels and frame-stepped position indicators.
//   'twhl' CTrimWheelGauge: a wheel with an up and a down area; holding a button over one sends
//          the trim subsystem a command every 1/16 s and turns the picture one frame a command
//   'twhi' CTrimWheelIndicatorGauge: the same control, its picture showing the trim position
//   'shet' CZylhawkElevatorTrim: the trainer's wheel and position indicator in one gauge
//   'indi' CIndicatorGauge: the frame of a set matching a value between a low and a high one
//   'find' CFlapsIndicatorGauge: the flap position indicator
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"

// What every trim gauge holds of the wheel: the areas, the held area and the repeat.
struct STrimWheelHold {
    CClickArea upArea{"up  "};
    CClickArea downArea{"down"};
    CClickArea* heldArea = nullptr;
    std::int32_t heldTime = 0;
};

class CTrimWheelGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kCommandTime = 0x1000;  // 1/16 s

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet wheelFrames;
    StringSB wheelFramesName;
    std::int32_t wheelFrame = 0;
    STrimWheelHold hold;
    std::int32_t vertical = 1;
};

class CTrimWheelIndicatorGauge : public CTrimWheelGauge {
public:
    static const SClassInfo classRecord;
    static constexpr std::int32_t kIndicatorCommandTime = 0x2000;  // 1/8 s
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
};

class CZylhawkElevatorTrim : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CPackedBitmapSet wheelFrames;
    StringSB wheelFramesName;
    std::int32_t wheelFrame = 0;
    std::int32_t wheelX = 0, wheelY = 0;
    CPackedBitmapSet indicatorFrames;
    StringSB indicatorFramesName;
    std::int32_t indicatorX = 0, indicatorY = 0;
    STrimWheelHold hold;
};

class CIndicatorGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    // The frame of v between the low and the high value, held to the set; 0 when they are equal.
    std::int32_t frameOf(double v) const;

    // ---- data, in order ----
    CPackedBitmapSet indicatorFrames;
    StringSB indicatorFramesName;
    double lowValue = -1.0, highValue = 1.0;
};

class CFlapsIndicatorGauge : public CIndicatorGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void drawNeedles() override;
};
