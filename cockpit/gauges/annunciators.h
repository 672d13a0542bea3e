// Warning lamps.
//   'shan' CZylhawkAnnunciatorPanel: the trainer's strip of nine lamp pictures driven by six
//          messages (fuel left and right, oil pressure, vacuum left and right, low voltage)
//   'shts' CZylhawkAnnunciatorTestSwitch: its spring-loaded TEST / BRIGHT / DIM switch
//   'annc' CAnnunciatorLightGauge: one lamp lit while its subsystem's value is set and the
//          subsystem is active
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"

class CDependent;
class CMouseCursor;

class CZylhawkAnnunciatorPanel : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kLampCount = 9;
    static constexpr int kMessageCount = 6;
    // The messages, in drawing order.
    enum { kFuelLeft, kFuelRight, kOil, kVacuum1, kVacuum2, kVoltage };

    struct SLamp {
        StringSB name;
        CPackedBitmap picture;
        std::int32_t x = 0, y = 0;
    };

    CZylhawkAnnunciatorPanel();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;

    // ---- data, in order ----
    SLamp lamps[kLampCount];
    EventMessage messages[kMessageCount];
};

class CZylhawkAnnunciatorTestSwitch : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    enum { kTest, kBright, kDim };

    CZylhawkAnnunciatorTestSwitch();

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // Sends the test state and the dimming level of the position.
    void applyPosition();

    // ---- data, in order ----
    EventMessage testMessage;
    EventMessage brightMessage;
    EventMessage dimMessage;
    CPackedBitmapSet switchFrames;
    StringSB switchFramesName;
    CMouseCursor* upCursor = nullptr;
    StringSB upCursorName;
    CMouseCursor* downCursor = nullptr;
    StringSB downCursorName;
    StringSB upSound;
    StringSB downSound;
    std::int32_t position = kDim;
};

class CAnnunciatorLightGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;

    // ---- data, in order ----
    CPackedBitmapSet lampFrames;
    StringSB lampFramesName;
    std::int32_t lampX = 0, lampY = 0;
    CDependent* activeSource = nullptr;
};
