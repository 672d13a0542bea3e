// The Bendix/King audio panel head, the KMA 26 ('kma2').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "support/clone.h"

class CAudioPanelRadio;

// 'kma2': the KMA 26 face: ten source buttons, three marker lamps and the selector knob.
class CBKAudioKMA26Gauge : public CKingAreaHead {
public:
    // Its tag and creator; classInfo answers the bitmap gauge's record.
    static const SClassInfo classRecord;
    // The marker lamps' half periods (1/65536 s): outer, middle, inner.
    static constexpr std::int32_t kBlinkLimits[3] = {28672, 20480, 8192};

    CBKAudioKMA26Gauge();
    CBKAudioKMA26Gauge(const CBKAudioKMA26Gauge& other) = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDrag(std::int32_t, std::int32_t, std::int32_t) override { return 1; }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override;
    void addHelpLines(StringList& lines) const override;
    void classSignature(char (&out)[5]) const override;

    // The switch bit of source button n (1 to 10).
    static std::uint32_t sourceBit(int n);
    // The selector's frame: 1 to 4 for 2, 4, 8, 16; 0 otherwise.
    static int selectorFrame(std::int32_t position);

    // ---- data, in order ----
    CAudioPanelRadio* radio = nullptr;  // the vehicle's
    SKingRadioLink link;
    std::int32_t blinkTimers[3] = {};  // outer, middle, inner
    std::int32_t blinkPhases[3] = {};

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int pressOrder(const std::uint8_t*& order) const override;
};
