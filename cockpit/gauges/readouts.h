// Small gauges that show or set one subsystem value through the gauge's message.
//   'dgrg' CDigitalReadoutGauge: a number drawn with digit pictures, the first decimal from
//          a set of its own
//   'hspt' CMomentaryHotSpotGauge: a button that sets one value while pressed, another after
//   'sync' CPropSyncFanGauge: the propeller synchroniser's fan as a frame of a set
//   'brpg' CBrakePressureGauge: two brake needles and a supply-pressure frame
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/twoneedlegauge.h"

class CSynchrophaser;

// The readout's text of a value: "%d" of the truncated value for whole numbers, else "%.1f",
// padded with zeros to `digits` (at most 9) when asked; cut to the readout's 11 characters.
StringSB digitalReadoutText(double value, bool whole, bool padZeros, std::int32_t digits);

class CDigitalReadoutGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kMaxDigits = 9;
    static constexpr std::uint32_t kWhole = 2u;
    static constexpr std::uint32_t kPadZeros = 4u;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;

    // ---- data, in order ----
    StringSB wholeSetName;
    CPackedBitmapSet wholeSet;
    StringSB decimalSetName;
    CPackedBitmapSet decimalSet;
    std::int32_t digitY = 0;
    std::int32_t digitX[kMaxDigits] = {};  // index 0 the rightmost digit
    std::int32_t maxDigits = kMaxDigits;
    std::uint32_t readoutFlags = 0;
};

class CMomentaryHotSpotGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // The press value is sent once: holding sends nothing more.
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    std::int32_t pressValue = 1;
    std::int32_t releaseValue = 0;

private:
    void sendValue(std::int32_t v);
};

class CPropSyncFanGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void setBrightness(float level) override;
    void findArtFiles(StringList& list) override;
    void drawNeedles() override;

    CSynchrophaser* synchroniser = nullptr;
    StringSB fanSetName;
    CPackedBitmapSet fanSet;
    std::int32_t fanX = 0, fanY = 0;
};

class CBrakePressureGauge : public CTwoNeedleGauge {
public:
    static const SClassInfo classRecord;

    CBrakePressureGauge() = default;
    CBrakePressureGauge(const CBrakePressureGauge&) = delete;
    CBrakePressureGauge& operator=(const CBrakePressureGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t px, std::int32_t py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    CGauge* clone() const override { return nullptr; }
    bool canPopOut() const override { return false; }
    void drawNeedles() override;

    // ---- data, in order ----
    CClickArea leftArea{"left"};
    CClickArea rightArea{"rght"};
    CClickArea supplyArea{"supp"};
    EventMessage supplyMessage{this};
    double supplyMin = 0.0, supplyMax = 4000.0;
    double supplyValue = 0.0;
};
