// The magnetic compass: a window onto a horizontal card ribbon that scrolls with the heading.
// The ribbon shows north at 'orgx' and again one turn ('nton' pixels) further right; headings
// grow to the left along it.
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

// The ribbon's first column shown in a window of `windowWidth` for a heading in [0, 360).
std::int32_t compassRibbonLeft(double heading, std::int32_t northOrigin, std::int32_t turnWidth,
                               std::int32_t windowWidth);

class CBasicCompassGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(int x, int y) override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawNeedles() override;

    // The subsystem's heading asked again, wrapped to [0, 360); 0 without a subsystem.
    double heading();

    CPackedBitmap ribbon;
    StringSB ribbonName;          // 'comp'
    std::int32_t windowWidth = 0;  // 'wind'
    std::int32_t northOrigin = 0;  // 'orgx'
    std::int32_t turnWidth = 0;    // 'nton'
};
