// The pages of the Collins radio tuning unit's display: the main page with its five radios,
// and the COM, NAV, ADF and transponder pages, the selection mark and the annunciators.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cockpit/gauges/collinsrtu.h"
#include "cockpit/gauges/screenpoint.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "core/radio/dmepanel.h"
#include "core/radio/navradio.h"
#include "core/radio/transponder.h"
#include "engine/bitfont.h"
#include "support/stringsb.h"

namespace {

// Passed to the font by the text helpers below, so what they draw takes whatever colour
// useRtuColour set last.
constexpr int kRtuTextColour = -2;  // the font's current colour

// A colour component times the brightness, truncated toward zero; kept within a byte, so a
// brightness from a message cannot take the product past what an int holds.
int rtuComponent(std::int32_t component, float brightness) {
    // The product is formed in double, where a 32-bit component cannot overflow. A component of
    // 200 at brightness 0.5 gives 100; 255 at 1.5 gives 382.5 and is held to 255.
    const double product = static_cast<double>(component) * brightness;
    // Written as a negated test so that a NaN brightness also ends here as 0; a plain "product <=
    // 0.0" would let NaN through to the cast.
    if (!(product > 0.0)) return 0;
    return product >= 255.0 ? 255 : static_cast<int>(product);
}

// The colour belongs to CBitFont as a whole, not to one gauge, and stays until the next call. Code
// that switches to the highlight has to switch back before it draws plain text.
void useRtuColour(const int (&colour)[3]) { CBitFont::setTrueColor(colour[0], colour[1], colour[2]); }

const char* rtuComLabel(const CCollinsRTUGauge& g) { return g.com == g.com1 ? "COM1" : "COM2"; }
const char* rtuAdfLabel(const CCollinsRTUGauge& g) { return g.adf == g.adf1 ? "ADF1" : "ADF2"; }
// Reads the nav pointer without a test, so callers check it first. The label is worked out at each
// drawing and changes between VOR and ILS as soon as the tuned station does.
const char* rtuNavLabel(const CCollinsRTUGauge& g) {
    const bool ils = g.nav->tunedILS() != nullptr;
    if (g.nav == g.nav1) return ils ? "ILS1" : "VOR1";
    return ils ? "ILS2" : "VOR2";
}
const char* rtuTestLabel(const CRadio& radio) { return radio.testModeOn() ? "ON TST" : "TST"; }

bool rtuAdfModeOn(const CAutoDirectionFinder& adf) { return (adf.adfFlags() & CAutoDirectionFinder::kAdfMode) != 0; }
bool rtuBfoOn(const CAutoDirectionFinder& adf) { return (adf.adfFlags() & CAutoDirectionFinder::kBfo) != 0; }

}  // namespace

// Works out both colours from the current brightness, draws the chosen page, then the selection
// mark, and last the two annunciators. Those come after the page switch and depend on their own
// units, so they show on whichever page is up.
void CCollinsRTUGauge::drawNeedles() {
    if (!rtu || !rtu->isActive() || !font) return;
    // Widened to 64 bits before adding, so that large offsets cannot overflow. The sums stay wide
    // until gaugeScreenPoint yields 32-bit coordinates, and the helpers draw nothing when it
    // returns false.
    const std::int64_t bx = std::int64_t{drawOffsetX} + x, by = std::int64_t{drawOffsetY} + y;
    const float level = rtu->brightness;
    normalColour_[0] = rtuComponent(normalRed, level);
    normalColour_[1] = rtuComponent(normalGreen, level);
    normalColour_[2] = rtuComponent(normalBlue, level);
    highlightColour_[0] = rtuComponent(highlightRed, level);
    highlightColour_[1] = rtuComponent(highlightGreen, level);
    highlightColour_[2] = rtuComponent(highlightBlue, level);
    useRtuColour(normalColour_);

    // Stays true for the main page, which has no single unit of its own. The other pages clear it
    // when their radio is absent, so no mark is left on an empty page.
    bool unitShown = true;
    switch (rtu->page) {
        case CCollinsRTU::kMainPage:
            drawMainPage(bx, by);
            break;
        case CCollinsRTU::kComPage:
            unitShown = com != nullptr;
            drawComPage(bx, by);
            break;
        case CCollinsRTU::kNavPage:
            unitShown = nav != nullptr;
            drawNavPage(bx, by);
            break;
        case CCollinsRTU::kAdfPage:
            unitShown = adf != nullptr;
            drawAdfPage(bx, by);
            break;
        case CCollinsRTU::kAtcPage:
            unitShown = xpdr != nullptr;
            drawAtcPage(bx, by);
            break;
        default:
            unitShown = false;
            break;
    }
    // The marked lines are areas 1 to 5; any other line value means no mark and is never used as
    // an index here.
    if (unitShown && rtu->line >= 1 && rtu->line <= 5) {
        useRtuColour(normalColour_);
        drawMark(rtu->line, bx, by);
    }
    // A value of 1 is a highlight for one drawing: drawGroup has just shown it, and it is now
    // reset to 0. This must follow drawMainPage, or the highlight would be gone before it was
    // seen. Values above 1 are left alone and keep their group highlighted.
    if (rtu->page == CCollinsRTU::kMainPage)
        for (int n = kComMain; n <= kReadAreas; ++n)
            if (area(n).getUserValue1() == 1) area(n).setUserValue1(0);
    if (dme && dme->getMode() == CDMEPanel::kHold) drawAnnunciator(dmeHoldBitmap, bx + dmeHoldX, by + dmeHoldY);
    if (xpdr && xpdr->replyLight()) drawAnnunciator(replyBitmap, bx + replyX, by + replyY);
}

// Draws a block for each radio that is connected and leaves the lines of the others blank. Each
// block ends in the normal colour, since drawGroup may have left the highlight set.
void CCollinsRTUGauge::drawMainPage(std::int64_t bx, std::int64_t by) {
    StringSB text;
    const auto lineTop = [&](int line) { return by + area(line).top; };
    const auto lineLeft = [&](int line) { return bx + area(line).left; };
    if (com) {
        com->comFrequencyText(0, text);
        // The inner call runs first: it draws characters 0 to 2 and returns where they end, which
        // is where the outer call starts characters 3 to 5. A text of "118.30" splits into "118"
        // and ".30", each lit by its own knob area.
        drawGroup(text.text(), 3, 6, drawGroup(text.text(), 0, 3, lineLeft(1), lineTop(1), kComMain), lineTop(1),
                  kComMain + 1);
        useRtuColour(normalColour_);
        drawRight(1, bx, by, rtuComLabel(*this));
        com->comFrequencyText(1, text);
        drawGroup(text.text(), 3, 6, drawGroup(text.text(), 0, 3, lineLeft(2), lineTop(2), kComMain + 2), lineTop(2),
                  kComMain + 3);
        useRtuColour(normalColour_);
        drawRight(2, bx, by, "PRE^");
    }
    if (nav) {
        nav->navFrequencyText(0, text);
        drawGroup(text.text(), 3, 6, drawGroup(text.text(), 0, 3, lineLeft(3), lineTop(3), kNavMain), lineTop(3),
                  kNavMain + 1);
        useRtuColour(normalColour_);
        drawRight(3, bx, by, rtuNavLabel(*this));
    }
    if (adf) {
        adf->navFrequencyText(0, text);
        std::int64_t at = lineLeft(4);
        // The first four characters each have their own knob area, and the position returned by
        // one is the start of the next. The fifth and sixth characters share the area after those
        // four.
        for (int k = 0; k < 4; ++k) at = drawGroup(text.text(), k, k + 1, at, lineTop(4), kAdfMain + k);
        drawGroup(text.text(), 4, 6, at, lineTop(4), kAdfMain + 4);
        useRtuColour(normalColour_);
        drawRight(4, bx, by, rtuAdfLabel(*this));
    }
    if (xpdr) {
        xpdr->codeText(text);
        std::int64_t at = lineLeft(5);
        for (int k = 0; k < 4; ++k) at = drawGroup(text.text(), k, k + 1, at, lineTop(5), kXpdrMain + k);
        useRtuColour(normalColour_);
        // Standby hides which transponder is selected; only in the other modes does the label tell
        // the two apart.
        const char* mode = xpdr->displayMode() == CTransponder::kStandby ? "STBY" : xpdr == xpdr1 ? "ATC1" : "ATC2";
        drawRight(5, bx, by, mode);
    }
}

// Shows both frequencies as whole strings through drawLeft, without the per-knob highlighting of
// the main page, so the normal colour set by drawNeedles holds throughout.
void CCollinsRTUGauge::drawComPage(std::int64_t bx, std::int64_t by) {
    if (!com) return;
    StringSB text;
    com->comFrequencyText(0, text);
    drawLeft(1, bx, by, text.text());
    drawRight(1, bx, by, rtuComLabel(*this));
    com->comFrequencyText(1, text);
    drawLeft(2, bx, by, text.text());
    drawRight(2, bx, by, "PRE  ");
    drawRight(3, bx, by, "SQ");
    drawRight(4, bx, by, rtuTestLabel(*com));
    drawRight(5, bx, by, rtuComLabel(*this));
}

void CCollinsRTUGauge::drawNavPage(std::int64_t bx, std::int64_t by) {
    if (!nav) return;
    StringSB text;
    nav->navFrequencyText(0, text);
    drawLeft(2, bx, by, text.text());
    // Line 3 shows the standby that its knobs tune.
    nav->navFrequencyText(1, text);
    drawLeft(3, bx, by, text.text());
    drawRight(3, bx, by, "RTN");
    drawRight(4, bx, by, rtuTestLabel(*nav));
    drawRight(5, bx, by, rtuNavLabel(*this));
}

void CCollinsRTUGauge::drawAdfPage(std::int64_t bx, std::int64_t by) {
    if (!adf) return;
    drawLeft(1, bx, by, rtuBfoOn(*adf) ? "ON" : "OFF");
    drawRight(1, bx, by, "BFO");
    if (rtuAdfModeOn(*adf))
        drawMark(2, bx, by);
    else
        drawMark(3, bx, by);
    drawRight(2, bx, by, "ADF");
    drawRight(3, bx, by, "ANT");
    StringSB text;
    adf->frequencyText(text);
    drawLeft(4, bx, by, text.text());
    drawRight(4, bx, by, "RTN");
    drawRight(5, bx, by, rtuAdfLabel(*this));
}

void CCollinsRTUGauge::drawAtcPage(std::int64_t bx, std::int64_t by) {
    if (!xpdr) return;
    drawRight(1, bx, by, rtuAltitudeReporting(*xpdr) ? "ON ALT" : "OFF ALT");
    char text[32];
    const double feet = xpdr->reportedAltitude();
    // Converting a double that does not fit a long is undefined, so NaN, infinities and sizes from
    // 1e9 up become 0. Otherwise the fraction is dropped: 4999.9 shows as 4999.
    const long whole = std::isfinite(feet) && std::fabs(feet) < 1e9 ? static_cast<long>(feet) : 0;
    std::snprintf(text, sizeof text, "%ld FT", whole);
    drawRight(2, bx, by, text);
    drawRight(4, bx, by, rtuTestLabel(*xpdr));
    // Padded with zeros to four digits, so a code held as 21 reads "0021".
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(xpdr->code()));
    drawLeft(5, bx, by, text);
    drawRight(5, bx, by, "RTN");
}

void CCollinsRTUGauge::drawLeft(int line, std::int64_t bx, std::int64_t by, const char* text) {
    std::int32_t sx = 0, sy = 0;
    if (gaugeScreenPoint(bx + area(line).left, by + area(line).top, sx, sy))
        font->drawText(text, sx, sy, kRtuTextColour, 0);
}

// Anchored at the area's right edge, where drawLeft uses the left one; both take the area's top.
void CCollinsRTUGauge::drawRight(int line, std::int64_t bx, std::int64_t by, const char* text) {
    std::int32_t sx = 0, sy = 0;
    if (gaugeScreenPoint(bx + area(line).right, by + area(line).top, sx, sy))
        font->drawTextRight(sx, sy, kRtuTextColour, 0, text);
}

void CCollinsRTUGauge::drawMark(int line, std::int64_t bx, std::int64_t by) {
    const CClickArea& box = area(line);
    // The sum is taken in 64 bits so that two large edges cannot overflow. Edges of 10 and 51 give
    // 30.
    const std::int64_t middle = (std::int64_t{box.left} + box.right) / 2;
    std::int32_t sx = 0, sy = 0;
    if (gaugeScreenPoint(bx + middle, by + box.top, sx, sy)) font->drawChar('*', sx, sy, kRtuTextColour, 0);
}

// Draws characters from "from" up to but not including "to" and returns the x after the last one
// drawn, so that calls can be chained. It leaves the font in the colour it chose from the knob's
// user value, which the caller has to reset.
std::int64_t CCollinsRTUGauge::drawGroup(const char* text, int from, int to, std::int64_t x, std::int64_t y, int knob) {
    const int length = static_cast<int>(std::strlen(text));
    useRtuColour(area(knob).getUserValue1() >= 1 ? highlightColour_ : normalColour_);
    // The length test lets a short text end early: with "118.3", a group from 3 to 6 draws two
    // characters, and a group that starts past the end returns x unchanged.
    for (int k = from; k < to && k < length; ++k) {
        std::int32_t sx = 0, sy = 0;
        if (!gaugeScreenPoint(x, y, sx, sy)) break;
        // The cast keeps characters above 127 from reaching the font as negative numbers where
        // char is signed.
        x += font->drawChar(static_cast<unsigned char>(text[k]), sx, sy, kRtuTextColour, 0);
    }
    return x;
}

void CCollinsRTUGauge::drawAnnunciator(const CPackedBitmap& bitmap, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (bitmap.isEmpty() || !gaugeScreenPoint(x, y, sx, sy)) return;
    bitmap.drawRegion(sx, sy, 0, 0, bitmap.width - 1, bitmap.height - 1);
}
