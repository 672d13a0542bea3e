// The Bendix/King KLN 89 GPS head ('kl89').
#pragma once

#include <cstdint>

#include "cockpit/gauges/kingheads.h"
#include "support/clone.h"

class CKLN89GPSRadio;

class CBKGPSKLN89Gauge : public CKingAreaHead {
public:
    // The knob's repeat timer after a press or release: -0.625 s.
    static constexpr std::int32_t kKnobRest = -40960;
    // A knob step every 0.1875 s while dragged, one control per 40 pixels from its centre.
    static constexpr std::int32_t kKnobInterval = 12288;
    static constexpr int kKnobPixelsPerStep = 40;

    CBKGPSKLN89Gauge();
    // The radio is looked up again at once.
    CBKGPSKLN89Gauge(const CBKGPSKLN89Gauge& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void update() override;
    void drawNeedles() override;
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t buttons) override;
    void onDoubleClick(CClickArea* clicked) override;
    CGauge* clone() const override { return cloneOf(*this); }
    void className(StringSB& out) const override { out = "CBKGPSKLN89Gauge"; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    std::int32_t knobTimer = kKnobRest;
    SKingRadioLink link;
    CKLN89GPSRadio* radio = nullptr;  // the vehicle's
    std::int32_t screenX = 36, screenY = 6, screenWidth = 184, screenHeight = 44;

protected:
    bool hasUnit() const override { return radio != nullptr; }
    int pressOrder(const std::uint8_t*& order) const override;
    bool tintsArea(int n) const override { return n <= 9 || n == 22; }
};
