// The gauge's help box (its help text and value under or over it) and its attention marker.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cockpit/framework/gauge.h"
#include "cockpit/framework/gaugeunits.h"
#include "core/math/units.h"
#include "core/sim/situation.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/translate.h"
#include "ui/toolkit/uifonts.h"

namespace {

// While this is true, drawHelpBox moves a box that would cover the pointer to above the gauge. The
// last fit to the clip window runs either way.
bool helpKeepsAway = true;

// The help font's symbol drawn after temperatures.
constexpr char kTemperatureMark = '\xAF';

// Keeps the box inside the clip window; a box that would run off the bottom goes above the
// gauge instead.
void fitHelpBox(SGaugeBox& box, int aboveBottom, int boxHeight) {
    // The sides and top are settled first because this call can push the box down, and the bottom
    // must be tested on the final position.
    moveGaugeBoxInsideClipSides(box);
    if (box.bottom > clipBottom) {
        box.bottom = aboveBottom;
        box.top = aboveBottom - boxHeight;
    }
}

bool helpBoxHolds(const SGaugeBox& box, int px, int py) {
    return px >= box.left && px <= box.right && py >= box.top && py <= box.bottom;
}

}  // namespace

// Shifts both edges of an axis by the same amount, so the box keeps its size: with clipLeft 0, a
// box from -20 to 80 becomes 0 to 100. The right side is handled after the left, so a box wider
// than the window ends flush right. The bottom is not looked at here; fitHelpBox deals with it.
void moveGaugeBoxInsideClipSides(SGaugeBox& box) {
    if (box.left < clipLeft) {
        const int d = clipLeft - box.left;
        box.left += d;
        box.right += d;
    }
    if (box.right > clipRight) {
        const int d = box.right - clipRight;
        box.left -= d;
        box.right -= d;
    }
    if (box.top < clipTop) {
        const int d = clipTop - box.top;
        box.top += d;
        box.bottom += d;
    }
}

StringSB CGauge::helpValueText() const {
    const char* format = nullptr;
    if (!displayFormat.isEmpty()) {
        // The check has to follow the translation, since the translated text is what reaches
        // snprintf with a single double.
        format = translateFormat(displayFormat.text());
        // A format set by a class rather than read from the file is held to the same rule.
        if (!isSafeValueFormat(format)) format = nullptr;
    }
    char text[128] = {};
    // Without a unit there is no conversion and no suffix. With no format either, the text stays
    // empty and showHelp drops the value line.
    if (unit == 0) {
        if (format) std::snprintf(text, sizeof text, format, value);
        return StringSB(text);
    }
    // The unit the value is shown in: the user's preferred one when the format converts it.
    std::int32_t shown = unit;
    // Only a formatted value is converted. Otherwise `shown` stays equal to `unit`, so number and
    // suffix still agree.
    if (format) {
        shown = preferredUnitCode(unit);
        std::snprintf(text, sizeof text, format, convertUnits(value, unit, shown));
    } else if (unit == 25) {
        std::snprintf(text, sizeof text, "%d", truncToInt32(value));
    } else if (unit == 26) {
        // The value is a fraction of one: 0.256 becomes 25.6 and prints as 25.
        std::snprintf(text, sizeof text, "%d", truncToInt32(value * 100.0));
    } else {
        std::snprintf(text, sizeof text, "%f", value);
    }
    StringSB result(text);
    // Goes by the unit shown, not the stored one, because the conversion may have changed it.
    if (shown == 7 || shown == 8) result.appendChar(kTemperatureMark);
    if (unit != 25 && unit != 26) result.appendText(" ");
    result.appendText(gaugeUnitSuffix(shown));
    return result;
}

void CGauge::showHelp(std::int32_t, std::int32_t) {
    const StringSB valueText = helpValueText();
    drawHelpBox(helpText.text(), valueText.isEmpty() ? nullptr : valueText.text(), nullptr, nullptr, -1);
}

// Returns 0 and draws nothing when line1 is null or empty; the other lines may be either. A
// negative boxCentreX centres the box on the gauge. The box starts below the gauge and goes above
// it if it would leave the window or cover the pointer.
int CGauge::drawHelpBox(const char* line1, const char* line2, const char* line3, const char* line4, int boxCentreX) {
    if (!line1 || !*line1) return 0;
    CBitFont* font = uiFontSmal;
    const int step = (font ? font->tallestGlyph : 0) + 2;
    const char* lines[4] = {line1, line2, line3, line4};
    int boxWidth = 0;
    int count = 0;
    for (const char* line : lines) {
        if (!line || !*line) continue;
        boxWidth = std::max(boxWidth, (font ? font->textWidth(line) : 0) + 6);
        ++count;
    }
    const int boxHeight = step * count;

    // With x 10, no offset and width 60 this is 80 / 2 = 40, the middle of the gauge.
    if (boxCentreX < 0) boxCentreX = (width + 2 * (drawOffsetX + x)) / 2;
    SGaugeBox box{boxCentreX - boxWidth / 2, 0, boxCentreX + boxWidth / 2, 0};
    const int aboveBottom = y + drawOffsetY - 10;

    const bool haveMouse = situation != nullptr;
    const int mouseX = haveMouse ? situation->mouseX : 0;
    const int mouseY = haveMouse ? situation->mouseY : 0;
    box.top = y + height + drawOffsetY + 10;
    // Keeps the box near the pointer on tall gauges: a top at 410 with the mouse at 50 is 360
    // away, so the top becomes 150.
    if (haveMouse && std::abs(box.top - mouseY) > 100) box.top = mouseY + 100;
    box.bottom = box.top + boxHeight;

    if (helpKeepsAway) {
        fitHelpBox(box, aboveBottom, boxHeight);
        if (haveMouse && (helpBoxHolds(box, mouseX, mouseY) || helpBoxHolds(box, mouseX + 16, mouseY + 16))) {
            // The sides are worked out again because the first fit may have shifted them.
            box.left = boxCentreX - boxWidth / 2;
            box.right = boxCentreX + boxWidth / 2;
            box.bottom = aboveBottom;
            box.top = box.bottom - boxHeight;
            if (std::abs(box.top - mouseY) > 200) {
                box.top = mouseY - 200;
                box.bottom = box.top + boxHeight;
            }
            fitHelpBox(box, aboveBottom, boxHeight);
        }
    }
    // With helpKeepsAway off this is the only fit. Otherwise it also checks the top of a box that
    // the previous fit has just placed above the gauge, which that fit did after its own check of
    // the top.
    fitHelpBox(box, aboveBottom, boxHeight);

    fillRect(box.left, box.top, box.right, box.bottom, 7);
    if (font) {
        for (int i = 0; i < 4; ++i)
            if (lines[i] && *lines[i]) font->drawTextCentered(box.left, box.right, box.top + i * step + 2, 0, -1, lines[i]);
    }
    return 1;
}

// ---- the attention marker ----

void CGauge::startHighlight(std::int32_t mode, std::uint32_t colour, float seconds) {
    highlightMode = mode;
    highlightColour = colour;
    if (mode == 0) {
        stopHighlight();
        return;
    }
    highlightFlags |= 1u;
    highlightTime = seconds;
}

int CGauge::stopHighlight() {
    highlightMode = 0;
    // Clears bit 0 alone, so other bits in highlightFlags survive.
    highlightFlags &= ~1u;
    highlightTime = 0.0f;
    return 0;
}

// Counts a limited marker down: 0.5 s aged twice by 0.3 s goes to 0.2, then below zero, and stops.
// A time already at 0 returns early and leaves an unlimited marker running.
void CGauge::ageHighlight(float seconds) {
    if (highlightTime <= 0.0f) return;
    highlightTime -= seconds;
    // Time used up to exactly nothing ends the marker too: 0 would mean no limit.
    if (highlightTime <= 0.0f) stopHighlight();
}
