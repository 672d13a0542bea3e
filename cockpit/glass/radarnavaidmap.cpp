// The moving map as the weather radar's navaid overlay.
#include "cockpit/glass/navaidmap.h"

void CNavaidVectorSurface::resetRadarMap(int red, int green, int blue) {
    flags = kAirports | kVors | kNdbs | kSingleColor;
    setMonoColor(red, green, blue);
    setCentreAtBottom();
    setPanOffset(0, 0);
    setRotation(0.0f);
}

// Sets just the position, scale, rotation and rectangle; layers, colour and the bottom-centre
// anchor come from resetRadarMap, which is called first. heading is in radians. With 40 nm over 85
// pixels, 10 nm spans 21.25 pixels.
void CNavaidVectorSurface::drawRadarMap(const SPosition& centre, double heading, double rangeNm, double rangePixels,
                                        int left, int top, int width, int height) {
    setCenter(centre);
    setRangeNm(static_cast<float>(rangeNm));
    setRangePixels(static_cast<float>(rangePixels));
    setRotation(static_cast<float>(heading));
    drawAt(left, top, width, height, nullptr);
}
