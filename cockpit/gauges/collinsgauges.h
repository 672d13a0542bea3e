// The panel gauges that show the Collins primary flight and navigation displays. A display is
// an aircraft subsystem drawing with its own surface; the gauge finds it as the responder of
// its value message, hands it the panel light, places its surface where the gauge sits and
// has it draw. A responder of another kind counts as missing, and the gauge stays blank.
//   'cpfd' CCollinsPFDGauge
//   'cnvd' CCollinsNDGauge
#pragma once

#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/glassdisplays.h"

// Lit gauges pass their light level on; then the display's surface covers the gauge on the
// screen and the display draws. Nothing without a display.
void drawGlassDisplayOverGauge(CGauge& gauge, IGlassDisplay* display);

// A gauge that shows a display of the kind Display, with nothing else to draw or work.
template <class Display>
class CGlassDisplayGauge : public CBitmapGauge {
public:
    void fetchValue() override {
        CGauge::fetchValue();
        display = dynamic_cast<Display*>(message.responder);
    }
    void drawNeedles() override { drawGlassDisplayOverGauge(*this, display); }

    Display* display = nullptr;  // the value message's responder, not owned
};

class CCollinsPFDGauge : public CGlassDisplayGauge<ICollinsPFD> {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};

class CCollinsNDGauge : public CGlassDisplayGauge<ICollinsND> {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};
