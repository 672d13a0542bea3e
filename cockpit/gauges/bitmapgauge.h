// The first drawable gauge: a face picture of its own and an overlay drawn after the needles
// (glass, bezel, a pointer cover), both re-tinted with the panel light and drawn lit through
// the gauge's mask when its own light is on; the overlay may carry smoothing edges. The base of
// the needle gauges and of most instruments.
#pragma once

#include <cstdint>

#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/gauge.h"
#include "engine/packedbitmap.h"
#include "support/stringsb.h"

class CBitmapGauge : public CGauge {
public:
    static const SClassInfo classRecord;

    CBitmapGauge() = default;
    // As assignment below.
    CBitmapGauge(const CBitmapGauge& other);
    // The gauge's copy, then the picture names and offsets; the copy loads its own pictures.
    CBitmapGauge& operator=(const CBitmapGauge& other);

    ~CBitmapGauge() override;
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    void drawBitmap() override;
    void drawOverlay() override;

    StringSB bitmapName;
    CPackedBitmap bitmap;
    std::int32_t bitmapX = 0, bitmapY = 0;
    StringSB overlayName;
    CPackedBitmap overlay;
    std::int32_t overlayX = 0, overlayY = 0;
    SEdgeList overlayEdges;  // its count is the overlay's edge count

private:
    void copyPictures(const CBitmapGauge& other);
    void loadPictures();
};
