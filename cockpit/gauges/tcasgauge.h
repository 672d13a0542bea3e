// The traffic display of a TCAS: own aircraft at the centre, north up, each intruder within
// the panel's view range at its bearing and range, drawn by its alert class with its height
// relative to us in hundreds of feet.
//   'tcag' CTCASGauge
#pragma once

#include <cstdint>

#include "cockpit/framework/gauge.h"

class CTCASPanel;

class CTCASGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Asks its subsystem and binds the panel that answers.
    void fetchValue() override;
    void drawNeedles() override;

    CTCASPanel* panel = nullptr;  // not owned
    // The knob limits of a panel's range and criterion controls, kept from the panel file.
    std::int32_t highSetting = 0;
    std::int32_t lowSetting = 0;
    std::int32_t incrementSetting = 0;
};
