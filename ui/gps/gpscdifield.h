// The receiver's course deviation indicator: two rows of five dots with a needle and a TO or
// FROM mark showing how far the aircraft is off the active leg; clicked, it shows the
// "Fly" steering text or its full-scale setting instead.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/gps/gpsfield.h"

class CGPSCDIField : public CGPSPageField {
public:
    enum EMode : std::int32_t { kGraphic = 0, kFlyText = 1, kScaleText = 2 };
    enum EForm : std::int32_t { kToForm = 0, kFromForm = 1 };

    void setOwner(CKLN89GPSRadio* receiver) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;

    bool isScaleMode() const { return mode == kScaleText; }
    // 0.3, 1.0, 5.0 and round again; any other scale stays.
    void cycleScale();
    // The signed distance off the active leg in the receiver's units, as the NAV page shows
    // it, with the side glyph; "-.--" without guidance or beyond 100. Bounded by size.
    void crossTrackText(char* out, std::size_t size);
    // The screen x of the needle's first column for a deviation, dots starting at the cell column.
    int needleX(int cellColumn, double deviation) const;
    // The dots, the needle at deviation (-1 to 1 is full scale left to right) and the mark.
    void drawDeviation(int cellRow, int cellColumn, double deviation, std::int32_t form) const;
    // The scale line's text, "CDI Scale:0.6km" and alike.
    void scaleText(char* out, std::size_t size) const;
    // The "Fly" line's text.
    void flyText(char* out, std::size_t size) const;

    std::int32_t mode = kGraphic;
    // In the receiver's distance units; positive right of the leg.
    double crossTrack = 0.0;
    // Full-scale deflection, nm.
    double scale = 5.0;

private:
    // The cross-track distance in feet; false without guidance or a leg.
    bool crossTrackFeet(double& feet) const;
    void drawContent() const;
};
