// The panel gauges that show the Collins primary flight and navigation displays. A display is
// an aircraft subsystem drawing with its own surface; the gauge finds it as the responder of
// its value message, hands it the panel light, places its surface where the gauge sits and
// has it draw. A responder of another kind counts as missing, and the gauge stays blank.
//   'cpfd' CCollinsPFDGauge
//   'cnvd' CCollinsNDGauge
#pragma once

#include "cockpit/gauges/bitmapgauge.h"

class ICollinsND;
class ICollinsPFD;
class IGlassDisplay;

// Lit gauges pass their light level on; then the display's surface covers the gauge on the
// screen and the display draws. Nothing without a display.
void drawGlassDisplayOverGauge(CGauge& gauge, IGlassDisplay* display);

class CCollinsPFDGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void drawNeedles() override;

    ICollinsPFD* display = nullptr;  // the value message's responder, not owned
};

class CCollinsNDGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void fetchValue() override;
    void drawNeedles() override;

    ICollinsND* display = nullptr;  // the value message's responder, not owned
};
