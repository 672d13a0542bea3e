// 'apre' CAnalogAltPreselectGauge: the autopilot panel's preselected altitude on five rolling
// drums, an alert lamp while the altitude alerter is on, and a knob that changes the altitude
// while it is held, faster the longer.
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CAutopilotPanel;

class CAnalogAltPreselectGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kDrumCells = 11;  // 0 to 9 and 0 again, top to bottom

    // The drums' places for an altitude, in cells from the top of their bitmaps.
    struct SDrums {
        std::int32_t tenThousands = 0, thousands = 0, hundreds = 0, ones = 0;
        double tenThousandsCells = 0.0, thousandsCells = 0.0, hundredsCells = 0.0;
    };
    static SDrums drumsFor(double feet);

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int px, int py) override;
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void setBrightness(float level) override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    CClickArea alertArea{"aler"};
    CClickArea knobArea{"knob"};
    CPackedBitmap zeroDrum, digitDrum, tenThousandsDrum;
    StringSB zeroDrumName, digitDrumName, tenThousandsDrumName;  // 'zero', 'digi', 'fdig'
    std::int32_t thousandsX = 0, thousandsY = 0, hundredsX = 0, hundredsY = 0, onesX = 0, onesY = 0;
    std::int32_t digitSpacing = 0, zeroSpacing = 0;  // 'dspc', 'zspc'
    std::int32_t digitCellHeight = 0, zeroCellHeight = 0;
    std::int32_t repeatTimer = 0;  // 1/65536 s
    std::int32_t heldTime = 0;     // 1/65536 s
    double step = 10.0;            // feet
    double ceiling = 40000.0;      // 'ceil', feet
    CAutopilotPanel* autopilotPanel = nullptr;

private:
    void drawDrum(const CPackedBitmap& drum, std::int64_t left, std::int64_t top, double offset, int cell) const;
};
