// The panel face of an engine monitor: four two-line text fields and twenty lights that the
// monitor answers, and sixteen buttons that choose its page, blank the text or show the outside
// air temperature of a clock in the fourth field.
//   'pmem' CRoverazEngineMonitorGauge
#pragma once

#include <cstdint>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"

class CDigitalClockOATSystem;
class CEngineMonitor;

class CRoverazEngineMonitorGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    static constexpr int kFields = 4;
    static constexpr int kLightPairs = 10;
    static constexpr int kAreaCount = 16;
    // Display flags.
    static constexpr std::uint32_t kShowOAT = 1u;  // the clock's temperature in the fourth field
    static constexpr std::uint32_t kBlanked = 2u;  // no text, lights still shown

    struct SPoint {
        std::int32_t x, y;
    };

    CRoverazEngineMonitorGauge();
    CRoverazEngineMonitorGauge(const CRoverazEngineMonitorGauge&) = delete;
    CRoverazEngineMonitorGauge& operator=(const CRoverazEngineMonitorGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void findArtFiles(StringList& list) override;
    int setCursor(std::int32_t px, std::int32_t py) override;
    void drawNeedles() override;
    // Every display button under the point acts, then the first page button; never a drag.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // ---- data, in order ----
    CEngineMonitor* monitor = nullptr;            // the message's responder, not owned
    CDigitalClockOATSystem* oatSystem = nullptr;  // the OAT message's responder, not owned
    EventMessage oatMessage;
    StringSB redLightName, greenLightName, yellowLightName;
    CPackedBitmap redLight, greenLight, yellowLight;
    SPoint fieldPositions[kFields] = {{30, 15}, {30, 43}, {84, 15}, {84, 43}};
    // Per pair k: the green light A_k, then the red light B_k.
    SPoint lightPositions[kLightPairs][2] = {
        {{15, 86}, {14, 126}},  {{118, 86}, {118, 126}},  {{15, 144}, {14, 184}}, {{118, 144}, {118, 184}},
        {{15, 202}, {14, 242}}, {{118, 202}, {118, 242}}, {{15, 261}, {15, 300}}, {{118, 261}, {118, 301}},
        {{15, 318}, {14, 358}}, {{118, 318}, {118, 358}}};
    std::uint32_t displayFlags = 0;
    // 'fuel', 'inst', 'blk ', 'fill', 'pwr ', 'set ', then the ten page buttons.
    CClickArea areas[kAreaCount];
};
