/*
 * Draws a traffic display from the intruder list of a TCAS panel. fetchValue keeps the panel that
 * answers the gauge's message, and drawNeedles reads its mode, range and intruders anew at each
 * draw. Positions are scaled so that the view range fits inside the gauge, and the alert class
 * chooses shape and colour. Drawing changes the shared clip window, projection and colour index,
 * so these are saved first and put back at the end.
 */
#include "cockpit/gauges/tcasgauge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cockpit/gauges/screenpoint.h"
#include "engine/bitfont.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/subsystems/tcas.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

const SClassInfo CTCASGauge::classRecord("CTCASGauge", makeTag("tcag"), &newObject<CTCASGauge>, &CGauge::classRecord,
                                         0);

namespace {

struct SRgb {
    int r, g, b;
};
constexpr SRgb kOwnColour{255, 255, 255};
constexpr SRgb kTrafficColour{0, 255, 255};  // classes 0 and 1
constexpr SRgb kAdvisoryColour{255, 176, 0};
constexpr SRgb kResolutionColour{255, 0, 0};
constexpr int kSymbol = 3;  // half size, pixels

// The index depends on the palette in force, so it is looked up at each draw and not kept.
int paletteColour(const SRgb& c) { return nearestPaletteIndex(c.r, c.g, c.b, 0, 255); }

void drawDiamond(int cx, int cy, bool filled) {
    for (int dy = -kSymbol; dy <= kSymbol; ++dy) {
        // The half width shrinks by one for each row away from the centre: 3 at dy 0, which is
        // seven pixels, and 0 at dy 3, which is a single tip.
        const int half = kSymbol - std::abs(dy);
        if (filled) {
            hLine(cx - half, cy + dy, cx + half);
        } else {
            putPixel(cx - half, cy + dy);
            putPixel(cx + half, cy + dy);
        }
    }
}

void drawDisc(int cx, int cy) {
    for (int dy = -kSymbol; dy <= kSymbol; ++dy) {
        // Adding 0.5 before the cast rounds to the nearest pixel. The half widths for dy 0 to 3
        // are 3, 3, 2 and 0.
        const int half = static_cast<int>(std::sqrt(static_cast<double>(kSymbol * kSymbol - dy * dy)) + 0.5);
        hLine(cx - half, cy + dy, cx + half);
    }
}

void drawOwnSymbol(int cx, int cy) {
    hLine(cx - kSymbol, cy, cx + kSymbol);
    vLine(cx, cy - kSymbol, cy + kSymbol);
}

}  // namespace

int CTCASGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The three tags share one field, so if several are present the last one read stays.
        case makeTag("hiCZ"):
        case makeTag("hiVR"):
        case makeTag("hi_T"):
            stream.readInt(highSetting);
            return kHandled;
        case makeTag("loCZ"):
        case makeTag("loVR"):
        case makeTag("lo_T"):
            stream.readInt(lowSetting);
            return kHandled;
        case makeTag("inCZ"):
        case makeTag("inVR"):
        case makeTag("incT"):
            stream.readInt(incrementSetting);
            return kHandled;
        default:
            return CGauge::handleTag(tagText, stream);
    }
}

void CTCASGauge::fetchValue() {
    CGauge::fetchValue();
    // The cast gives null for no responder or for one of another type, and the panel bound earlier
    // then stays in place.
    if (auto* answered = dynamic_cast<CTCASPanel*>(message.responder)) panel = answered;
}

void CTCASGauge::drawNeedles() {
    // These exits come before any shared drawing state is touched, so they have nothing to
    // restore.
    if (!panel || !panel->isActive() || panel->displayMode == 2 || width <= 0 || height <= 0) return;
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    std::int32_t sx = 0, sy = 0;
    // Both corners must pass before the 64-bit position is narrowed. The second call reuses sx and
    // sy, so they are set again from left and top afterwards.
    if (!gaugeScreenPoint(left, top, sx, sy) || !gaugeScreenPoint(left + width, top + height, sx, sy)) return;
    sx = static_cast<std::int32_t>(left);
    sy = static_cast<std::int32_t>(top);
    const int saved[4] = {clipLeft, clipTop, clipRight, clipBottom};
    const std::int32_t projection[4] = {projScaleX, projScaleY, projCenterX, projCenterY};
    const std::uint32_t savedColour = colorIndex;
    // The gauge's rectangle is cut with the clip window already in force, so drawing cannot spread
    // beyond either. Edges are inclusive, hence the - 1.
    setClipWindow(std::max(clipLeft, sx), std::max(clipTop, sy), std::min(clipRight, sx + width - 1),
                  std::min(clipBottom, sy + height - 1));
    const int cx = sx + width / 2, cy = sy + height / 2;
    colorIndex = static_cast<std::uint32_t>(paletteColour(kOwnColour));
    drawOwnSymbol(cx, cy);

    // Leaves room for a whole symbol at the edge of the range: a 64 pixel gauge gives 32 - 3 - 1 =
    // 28, and 28 + 3 stays within its half size.
    const int radius = std::min(width, height) / 2 - kSymbol - 1;
    const double reach = panel->viewRange * CTCASPanel::kFeetPerNauticalMile;
    CIntruderInfoIter it(panel->intruders);
    while (CIntruderInfo* info = it.getItem(true)) {
        // Stops before the divisions by reach below. The own symbol is already drawn, so it stays
        // visible without a range.
        if (reach <= 0.0 || radius <= 0) break;
        if (panel->displayMode == 1 && info->alertClass == 0) continue;
        const double east = info->range * info->direction.x, north = info->range * info->direction.z;
        const double up = info->range * info->direction.y;
        // Only the distance over the ground counts, compared as squares. With a 10 nm range, 7.8
        // nm both east and north gives 121.68 against 100 and is left out.
        if (east * east + north * north > reach * reach) continue;
        // At a radius of 28, 5 nm of a 10 nm range moves the symbol 14 pixels. North is subtracted
        // because rows count downwards.
        const int px = cx + static_cast<int>(std::lround(east / reach * radius));
        const int py = cy - static_cast<int>(std::lround(north / reach * radius));
        const SRgb& colour = info->alertClass == 3   ? kResolutionColour
                             : info->alertClass == 2 ? kAdvisoryColour
                                                     : kTrafficColour;
        colorIndex = static_cast<std::uint32_t>(paletteColour(colour));
        switch (info->alertClass) {
            case 3:
                for (int dy = -kSymbol; dy <= kSymbol; ++dy) hLine(px - kSymbol, py + dy, px + kSymbol);
                break;
            case 2:
                drawDisc(px, py);
                break;
            // Class 1 is filled, and class 0 or a value not handled above is hollow.
            default:
                drawDiamond(px, py, info->alertClass == 1);
                break;
        }
        if (CBitFont* font = uiFontTiny) {
            char text[16];
            const long hundreds = std::lround(up / 100.0);
            // The cap at 99 keeps the label to three characters: 500 feet gives +05, and -800
            // gives -08.
            std::snprintf(text, sizeof text, "%c%02ld", hundreds < 0 ? '-' : '+', std::min(std::labs(hundreds), 99L));
            // An 8-bit frame has no true colour: the text takes the symbol's palette colour.
            CBitFont::setTrueColor(colour.r, colour.g, colour.b);
            // The text starts 5 rows below the centre for lower traffic. For higher traffic its
            // own height is added, so a font 6 high starts 11 rows above.
            const int below = up < 0.0 ? kSymbol + 2 : -(kSymbol + 2 + font->tallestGlyph);
            font->drawText(text, px - font->textWidth(text) / 2, py + below,
                           bitsPerPixel == 8 ? static_cast<int>(colorIndex) : -2, -1);
        }
    }
    colorIndex = savedColour;
    // The projection is written back after this call, so whatever setting the clip window does to
    // it is undone as well.
    setClipWindow(saved[0], saved[1], saved[2], saved[3]);
    projScaleX = projection[0];
    projScaleY = projection[1];
    projCenterX = projection[2];
    projCenterY = projection[3];
}
