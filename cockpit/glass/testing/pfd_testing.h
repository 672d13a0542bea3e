// Test support: a primary flight display whose inner state a test can set, a vehicle whose
// speed and attitude the test sets, and a font whose letters draw no ink but keep their
// widths, so texts take room without covering the pixels a test reads.
#pragma once

#include <cmath>
#include <string>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/glass/collinspfd.h"
#include "core/math/units.h"
#include "engine/testing/surface_font.h"

class CProbedPFD : public CCollinsPFD {
public:
    using CCollinsPFD::CCollinsPFD;
    void useFont(CBitFont* font) {
        for (int i = 0; i < 3; ++i) fonts_[i] = font;
    }
    void showLocalizer(float deviation, int kind) {
        lateralShown_ = 1;
        lateralDeviation_ = deviation;
        navaidKind_ = kind;
    }
    void followAutopilot(CAutopilotPanel* panel) { apSelected_ = panel; }
    void followAudioPanel(CAudioPanelRadio* panel) { audioSelected_ = panel; }
};

class CPfdTestVehicle : public COfferingVehicle {
public:
    void setIndicatedKnots(double knots) { velocityBody_.z = knots / KNOTS_PER_FPS; }
    // Degrees; pitch positive nose down, as the vehicle keeps it.
    void setAttitude(double pitch, double bank) {
        const double k = 3.1415926535898 / 180.0;
        setOrientation(SVector{pitch * k, 0.0, bank * k});
    }
};

// Glyphs 'E' to 'X', each 7 pixels wide, 7 pixels tall, all transparent.
inline std::string inklessFontPixels() {
    constexpr int glyphs = 'X' - 'E' + 1;
    std::string raw;
    for (int g = 0; g < glyphs; ++g) raw += std::string(7, '\x02') + '\xff';
    for (int line = 0; line < 5; ++line) raw += std::string(glyphs * 8, '\xff');
    raw += std::string(glyphs * 8, '\x02');
    return raw;
}

class ScopedInklessFont : public ScopedSurfaceFont {
public:
    ScopedInklessFont() : ScopedSurfaceFont("inkless", inklessFontPixels(), ('X' - 'E' + 1) * 8, 7, 'E', 'X', 0) {
        font.lineHeight = 7;
    }
};
