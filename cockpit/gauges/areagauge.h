// Helpers of gauges made of several click areas (buttons, knobs, a screen): the first area
// under a point, its cursor and its help, and texts placed by sums of panel-file numbers.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "cockpit/framework/clickarea.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/base/stream.h"
#include "core/input/mouse.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "support/tag.h"

// The first of the areas that contains the point; none when none does.
inline CClickArea* firstAreaAt(std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py) {
    for (CClickArea* area : areas)
        if (area->contains(px, py)) return area;
    return nullptr;
}

// True when this press on the area follows the last press, on the same area, within the
// mouse's double-click time (500 ms without a mouse); the press is remembered as the last.
inline bool isSecondPress(CClickArea* area, CClickArea*& lastArea, std::uint32_t& lastTimeMs) {
    const std::uint32_t now = situation ? static_cast<std::uint32_t>(situation->clockMs()) : 0;
    const unsigned limit = situation && situation->mouseDevice ? situation->mouseDevice->doubleClickTime() : 500;
    const bool second = area == lastArea && now - lastTimeMs <= limit;
    lastArea = area;
    lastTimeMs = now;
    return second;
}

// The cursor of the first area under the point, else the gauge's own.
inline int setAreaCursor(CGauge& gauge, std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py) {
    if (CClickArea* area = firstAreaAt(areas, px, py)) return area->setCursor(&gauge);
    return gauge.CGauge::setCursor(px, py);
}

// The help text of the first area under the point that has one, as the single line of the
// gauge's help box, or under a title line when one is given; 0 when no area has one there.
inline int showAreaHelp(CGauge& gauge, std::initializer_list<CClickArea*> areas, std::int32_t px, std::int32_t py,
                        const char* title = nullptr) {
    for (CClickArea* area : areas) {
        StringSB text;
        if (area->contains(px, py) && area->showHelp(text)) {
            if (title)
                gauge.drawHelpBox(title, text.text(), nullptr, nullptr, -1);
            else
                gauge.drawHelpBox(text.text(), nullptr, nullptr, nullptr, -1);
            return 1;
        }
    }
    return 0;
}

// Draws the text with its corner at a wide position; nothing without a font or out of reach.
inline void drawGaugeText(CBitFont* font, const char* text, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (font && gaugeScreenPoint(x, y, sx, sy)) font->drawText(text, sx, sy, -2, -1);
}

// The same with the text's right edge at the position.
inline void drawGaugeTextRight(CBitFont* font, const char* text, std::int64_t right, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (font && gaugeScreenPoint(right, y, sx, sy)) font->drawTextRight(sx, sy, -2, -1, text);
}

// The area's current frame with the area's corner relative to a wide position.
inline void drawAreaFrame(const CClickArea& area, std::int64_t x, std::int64_t y, int frame = -1) {
    std::int32_t sx = 0, sy = 0, cornerX = 0, cornerY = 0;
    if (gaugeScreenPoint(x, y, sx, sy) && gaugeScreenPoint(x + area.left, y + area.top, cornerX, cornerY))
        area.drawFrame(sx, sy, frame);
}

// Reads the area, its rectangle kept within `reach` so that sums with the gauge's place stay
// in range.
inline void readAreaWithin(CClickArea& area, CStream& stream, std::int32_t reach) {
    area.readFrom(stream, 1);
    for (std::int32_t* v : {&area.left, &area.top, &area.right, &area.bottom})
        *v = *v < -reach ? -reach : *v > reach ? reach : *v;
}

// Reads the area named by the tag, kept within `reach`; false when no area has that name.
inline bool readNamedArea(CClickArea* areas, int count, const char* tagText, CStream& stream, std::int32_t reach) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < count; ++i) {
        if (tag != makeTag(areas[i].name)) continue;
        readAreaWithin(areas[i], stream, reach);
        return true;
    }
    return false;
}

// A bitmap gauge's picture tags ('bmap', 'imag', 'over') through the bitmap gauge, every other
// through the gauge base.
inline int readPictureOrGaugeTag(CBitmapGauge& gauge, const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bmap"):
        case makeTag("imag"):
        case makeTag("over"):
            return gauge.CBitmapGauge::handleTag(tagText, stream);
        default:
            return gauge.CGauge::handleTag(tagText, stream);
    }
}
