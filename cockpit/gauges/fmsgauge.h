// The face of the flight management system's control display unit: the FMS renders its screen
// into a buffer the gauge sizes from its 'scrn' area, the gauge blits it and draws the key caps,
// and each click on a key becomes one key event for the FMS. The gauge keeps no FMS state.
//   'ufms' CUniversalFMSGauge
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"

class CFMSys;

class CUniversalFMSGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    // 'scrn' first, then the 63 keys in the order they are tested.
    static constexpr int kAreaCount = 64;
    static constexpr int kLineKeys = 10;
    static constexpr int kFunctionKeys = 17;
    static constexpr int kDigitKeys = 10;
    static constexpr int kLetterKeys = 26;

    CUniversalFMSGauge();
    CUniversalFMSGauge(const CUniversalFMSGauge&) = delete;
    CUniversalFMSGauge& operator=(const CUniversalFMSGauge&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    // The message's responder as the FMS, its screen laid out when the 'scrn' size changed.
    void fetchValue() override;
    void drawNeedles() override;
    void showHelp(int x, int y) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void findArtFiles(StringList& list) override;
    // Every key under the point sends its event; never captured.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    // A held key repeats nothing.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;

    CClickArea& screenArea() { return areas[0]; }

    // ---- data, in order ----
    CFMSys* fms = nullptr;  // not owned
    CClickArea areas[kAreaCount];
};
