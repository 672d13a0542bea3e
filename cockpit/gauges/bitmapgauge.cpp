/*
 * Draws a face picture under the gauge's needles and an overlay above them. While a gauge body is
 * read, handleTag just stores names and offsets; readFinished then loads the pictures through
 * loadPictures, and copying ends there too. Each picture is placed by adding the gauge's position,
 * the draw offset and its own offset. With the gauge's light on and a mask present, the face, and
 * an overlay without an offset, are drawn through that mask.
 */
#include "cockpit/gauges/bitmapgauge.h"

#include <cstring>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/radio/byteimage.h"
#include "engine/renderer.h"
#include "support/filelookup.h"
#include "support/tag.h"

const SClassInfo CBitmapGauge::classRecord("CBitmapGauge", makeTag("bgge"), &newObject<CBitmapGauge>,
                                           &CGauge::classRecord, 0);

namespace {

// The overlay's edge file: its name with the extension (or none) replaced by ".AAI".
StringSB overlayEdgeFileName(const StringSB& overlayName) {
    const char* text = overlayName.text();
    const char* dot = std::strrchr(text, '.');
    // The last dot counts: "GLASS.PBM" is cut at index 5 to "GLASS" and becomes "GLASS.AAI". A
    // name without a dot is kept whole.
    StringSB name = dot ? StringSB::initPrefix(overlayName, static_cast<std::int32_t>(dot - text)) : overlayName;
    name += ".AAI";
    return name;
}

}  // namespace

CBitmapGauge::CBitmapGauge(const CBitmapGauge& other) : CGauge(other) {
    // The gauge part was copied while this was still a plain gauge: the pictures load here.
    copyPictures(other);
    loadPictures();
}

CBitmapGauge& CBitmapGauge::operator=(const CBitmapGauge& other) {
    if (this == &other) return *this;
    // Names first, so that the reload the gauge's copy ends with loads the copied pictures.
    copyPictures(other);
    CGauge::operator=(other);
    return *this;
}

void CBitmapGauge::copyPictures(const CBitmapGauge& other) {
    bitmapName = other.bitmapName;
    bitmapX = other.bitmapX;
    bitmapY = other.bitmapY;
    overlayName = other.overlayName;
    overlayX = other.overlayX;
    overlayY = other.overlayY;
    // The edges belong to the old overlay; loadPictures reads them again for the new name.
    overlayEdges.release();
}

CBitmapGauge::~CBitmapGauge() = default;

int CBitmapGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
        case makeTag("imag"):
            stream.readString(bitmapName);
            stream.readInt(bitmapX);
            stream.readInt(bitmapY);
            return kHandled;
        case makeTag("over"):
            stream.readString(overlayName);
            stream.readInt(overlayX);
            stream.readInt(overlayY);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CBitmapGauge::readFinished() {
    CGauge::readFinished();
    loadPictures();
}

void CBitmapGauge::loadPictures() {
    // Old pictures go first, since this runs again on assignment and a name that is now empty must
    // leave no picture behind.
    bitmap.freePackedBitmap();
    overlay.freePackedBitmap();
    overlayEdges.release();
    if (!bitmapName.isEmpty()) bitmap.loadPBM(bitmapName.text());
    if (overlayName.isEmpty()) return;
    overlay.loadPBM(overlayName.text());
    const StringSB edgeName = overlayEdgeFileName(overlayName);
    // An overlay may have no edge file: the list then stays empty and drawOverlay skips the
    // smoothing.
    if (fileExists("art", edgeName.text())) readEdgeList(edgeName.text(), overlayEdges);
}

void CBitmapGauge::setBrightness(float level) {
    brightness = level;
    // The level is stored even while the light is on, but the pictures then take getBrightness():
    // with a level of 0.5 and a light at 0.8 they are tinted 0.8.
    const float applied = isLightOn() ? getBrightness() : level;
    if (!bitmap.isEmpty()) bitmap.setBrightness(applied);
    if (!overlay.isEmpty()) overlay.setBrightness(applied);
}

void CBitmapGauge::findArtFiles(StringList& list) {
    CGauge::findArtFiles(list);
    if (!bitmapName.isEmpty()) findArtFile(bitmapName.text(), list);
    if (!overlayName.isEmpty()) findArtFile(overlayName.text(), list);
}

void CBitmapGauge::drawBitmap() {
    // Summed in 64 bits, as adding 32-bit values near their limit would overflow. A false result
    // from gaugeScreenPoint skips that picture.
    const std::int64_t sx = std::int64_t{x} + drawOffsetX, sy = std::int64_t{y} + drawOffsetY;
    std::int32_t px = 0, py = 0;
    const bool placed = gaugeScreenPoint(sx + bitmapX, sy + bitmapY, px, py);
    if (isLightOn() && maskImage) {
        std::int32_t gx = 0, gy = 0;
        // The panel art under the gauge must come first, or it would cover the face.
        if (gaugeScreenPoint(sx, sy, gx, gy)) drawBackgroundAt(gx, gy);
        if (placed && !bitmap.isEmpty())
            bitmap.drawMasked(px, py, 0, 0, static_cast<const SByteImage*>(maskImage), width - 1, height - 1, 1);
        return;
    }
    if (placed && !bitmap.isEmpty()) bitmap.drawRegionInclusive(px, py, 0, 0, width, height);
}

void CBitmapGauge::drawOverlay() {
    if (overlay.isEmpty()) return;
    std::int32_t ox = 0, oy = 0;
    if (!gaugeScreenPoint(std::int64_t{x} + drawOffsetX + overlayX, std::int64_t{y} + drawOffsetY + overlayY, ox, oy))
        return;
    // Only an overlay lying on the gauge itself fits the gauge's mask.
    if (isLightOn() && maskImage && overlayX == 0 && overlayY == 0) {
        overlay.drawMasked(ox, oy, 0, 0, static_cast<const SByteImage*>(maskImage), overlay.width - 1,
                           overlay.height - 1, 1);
    } else {
        // The unmasked overlay takes the panel's brightness at each draw, replacing the tint
        // setBrightness left.
        overlay.setBrightness(getPanelBrightness());
        overlay.drawRegion(ox, oy, 0, 0, overlay.width - 1, overlay.height - 1);
    }
    // Overlays reaching above the panel's scrolled top change what the renderer shows there.
    std::int32_t scrollLeft = 0, scrollTop = 0;
    if (panel) panel->getScroll(scrollLeft, scrollTop);
    // With a scrolled top of 50, an overlay at 40 is reported and one at 50 is not. Without a
    // panel, or with a negative top, the limit is 0.
    if (oy < (scrollTop > 0 ? scrollTop : 0)) rendererSetDirtyRect(ox, oy, ox + overlay.width, oy + overlay.height);
    if (overlayEdges.edges) drawBitmapEdges(overlay, overlayEdges, ox, oy);
}
