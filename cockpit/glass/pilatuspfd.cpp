/*
 * Draws a primary flight display in which the attitude fills a square around the centre of the
 * surface. Each frame, draw() runs the base glass display's draw, then paints the horizon, ladder
 * and bank scale, then the scales, command bars, bugs and readouts over them, so a later step
 * covers an earlier one. The steps share inherited fields instead of passing values:
 * drawAttitude() sets the radius, centre, pitch unit and pitch offset that the rest build on. Two
 * of those fields, the pitch unit and the radius, change value within a frame, which makes the
 * order of calls matter.
 */
#include "cockpit/glass/pilatuspfd.h"

#include <algorithm>
#include <cmath>

#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "engine/bitfont.h"
#include "support/tag.h"

namespace {

struct SPilatusColor {
    int r, g, b;
};
constexpr SPilatusColor kPilatusSky{21, 89, 201};
constexpr SPilatusColor kPilatusGround{173, 146, 72};
constexpr SPilatusColor kPilatusWhite{255, 255, 255};
constexpr SPilatusColor kPilatusYellow{255, 255, 0};
constexpr SPilatusColor kPilatusBlack{0, 0, 0};

// A run whose end lies before its start is empty and draws nothing. fillAttitude() counts on this
// when the horizon reaches an edge and leaves one side without pixels.
void pilatusRun(const CDrawSurface& s, int y, int x1, int x2) {
    if (x2 >= x1) s.hLine(x1, y, x2);
}
void pilatusColumn(const CDrawSurface& s, int x, int y1, int y2) {
    if (y2 >= y1) s.vLine(x, y1, y2);
}

}  // namespace

// Both records carry the tag 'ppfd', but only the gauge's holds a factory function; the display's
// has null there.
const SClassInfo CPilatusPFD::classRecord("CPilatusPFD", makeTag("ppfd"), nullptr, &CCollinsPFD::classRecord, 0);
const SClassInfo CPilatusPFDGauge::classRecord("CPilatusPFDGauge", makeTag("ppfd"), &newObject<CPilatusPFDGauge>,
                                               &CBitmapGauge::classRecord, 0);

CPilatusPFD::CPilatusPFD() : CCollinsPFD(makeTag("ppfd")) {}

// Calls CGlassDisplay::draw() directly, bypassing the Collins display's own draw. drawAttitude()
// must precede the readouts, which place the DH alert by attitudeArea_.
void CPilatusPFD::draw() {
    if (!on_) return;
    const CPartialClippingScope clipped(fonts_);
    CGlassDisplay::draw();
    drawAttitude();
    if (lateralShown_) drawLocalizerScale();
    drawGlideslopeScale();
    // The command bars take the ladder's unit left by the attitude.
    if (flightDirectorShown_ == 1) drawFlightDirector();
    // No tape is laid out: the bugs and their legend stand on one of width 0.
    tapeWidth_ = 0;
    const int tapeHeight = surface.height - 30;
    const CDrawSurface tape(0, tapeTop_, surface.width, tapeHeight, &surface);
    drawTapeBugs(tape, tapeHeight);
    drawReadouts();
    drawFastSlowIndicator();
}

// The pitch unit takes two values here. It is R/9 while takeAttitude() works out the pitch offset,
// then 0.2R for the ladder, and it stays so after the return. With R = 98, ten degrees of pitch
// shift the horizon 21.8 pixels while the 10 degree rung stands 39.2 from the ladder's zero.
void CPilatusPFD::drawAttitude() {
    CDrawSurface::setFont(fonts_[1]);
    const int w = surface.width;
    const int h = surface.height;
    sphereRadius_ = static_cast<float>(std::min(w, h) / 2 - 2);
    pitchUnit_ = sphereRadius_ * 0.11111111f;
    attitudeArea_.setViewport(0, 0, w, h, &surface);
    sphereX_ = w / 2;
    sphereY_ = h / 2;
    // Reached when the shorter side is under 8 pixels. The attitude is not taken then, so the
    // pitch offset keeps its earlier value.
    if (sphereRadius_ < 2.0f) return;

    float roll = 0.0f;
    const bool inverted = takeAttitude(roll);
    fillAttitude(inverted);
    pitchUnit_ = sphereRadius_ * 0.2f;
    drawLadder();
    drawBankScale();
    drawAircraftSymbol(sphereX_, sphereY_);
}

// Finds the horizon's two ends, R either side of the centre along the roll and shifted by the
// pitch offset, then fills by columns if the line is nearer level, by rows if nearer upright.
// Dividing by the larger difference gives each column or row a single crossing.
void CPilatusPFD::fillAttitude(bool inverted) {
    const CDrawSurface& area = attitudeArea_;
    const float R = sphereRadius_;
    const int cx = area.width / 2;
    const int cy = area.height / 2;
    const int reach = static_cast<int>(R + 2.0f);
    const float ox = pitchOffset_ * rollCos90_;
    const float oy = pitchOffset_ * rollSin90_;
    const int x1 = static_cast<int>(static_cast<float>(cx) - R * rollCos_ + ox);
    const int y1 = static_cast<int>(static_cast<float>(cy) - R * rollSin_ + oy);
    const int x2 = static_cast<int>(static_cast<float>(cx) + R * rollCos_ + ox);
    const int y2 = static_cast<int>(static_cast<float>(cy) + R * rollSin_ + oy);
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const auto use = [this](const SPilatusColor& c) { setGlassColor(c.r, c.g, c.b); };
    if (std::abs(dy) <= std::abs(dx)) {
        // Here dy is 0 as well: both ends fell on one pixel, so there is no direction to follow
        // and the division below would be by zero.
        if (dx == 0) return;
        const bool groundAbove = x1 > x2 || inverted;
        const int top = std::max(1, cy - reach), bottom = std::min(area.height - 1, cy + reach);
        const int left = std::max(1, cx - reach), right = std::min(area.width - 1, cx + reach);
        for (int c = left; c <= right; ++c) {
            // The line is extended past its ends, since the square reaches 2 pixels further than
            // R. Level at 240 x 200, y is 100: sky fills rows 1 to 98, white 99 to 101, ground 102
            // to 199.
            const int y = y1 + dy * (c - x1) / dx;
            use(groundAbove ? kPilatusGround : kPilatusSky);
            pilatusColumn(area, c, top, std::min(bottom, y - 2));
            use(kPilatusWhite);
            pilatusColumn(area, c, std::max(top, y - 1), std::min(bottom, y + 1));
            use(groundAbove ? kPilatusSky : kPilatusGround);
            pilatusColumn(area, c, std::max(top, y + 2), bottom);
        }
        return;
    }
    const bool groundLeft = y1 < y2 || inverted;
    const int top = std::max(1, cy - reach), bottom = std::min(area.height - 1, cy + reach);
    for (int r = top; r <= bottom; ++r) {
        // Where the line passes beyond the square, x is held at its edge and the run on that side
        // comes out empty.
        const int x = std::clamp(x1 + dx * (r - y1) / dy, cx - reach, cx + reach);
        use(kPilatusWhite);
        pilatusRun(area, r, x - 1, x + 1);
        use(groundLeft ? kPilatusGround : kPilatusSky);
        pilatusRun(area, r, cx - reach, x - 2);
        use(groundLeft ? kPilatusSky : kPilatusGround);
        pilatusRun(area, r, x + 2, cx + reach);
    }
}

// Rungs are placed by distance from the centre, positive being up in level flight. Nose 10 degrees
// up with R = 98, the upper 10 degree rung stands at 39.2 - 21.8 = 17.4.
void CPilatusPFD::drawLadder() {
    const float R = sphereRadius_;
    const int half = static_cast<int>(R * 0.75f);
    const int cx = attitudeArea_.width / 2;
    const int cy = attitudeArea_.height / 2;
    const CDrawSurface ladder(cx - half, cy - half, 2 * half, 2 * half, &attitudeArea_);
    const auto centre = static_cast<float>(half);
    setGlassColor(kPilatusWhite.r, kPilatusWhite.g, kPilatusWhite.b);
    CDrawSurface::setFont(fonts_[0]);
    // A rung this far off the centre lies wholly outside the ladder's square.
    const float outside = static_cast<float>(half) * 1.4142136f + R / 4.0f + 24.0f;
    const auto rung = [&](float distance, float halfWidth, int label) {
        if (std::fabs(distance) <= outside) drawLadderRung(ladder, centre, distance, halfWidth, label);
    };
    for (int k = 1; k <= 9; ++k) {
        const float step = 2.0f * static_cast<float>(k) * pitchUnit_;
        rung(step + pitchOffset_, R / 4.0f, 10 * k);
        rung(-step + pitchOffset_, R / 4.0f, 10 * k);
        // Odd multiples of the unit give the short rungs at 5, 15 and so on to 85 degrees; they
        // pass 0 as their label.
        const float shortStep = static_cast<float>(2 * k - 1) * pitchUnit_;
        rung(shortStep + pitchOffset_, R / 10.0f, 0);
        rung(-shortStep + pitchOffset_, R / 10.0f, 0);
    }
}

void CPilatusPFD::drawBankScale() {
    // The whole scale on 0.9 of the sphere's radius.
    const float full = sphereRadius_;
    // The radius is lent to the inherited drawing at 0.9 and must be put back, as later steps of
    // the frame measure from it.
    sphereRadius_ = 0.9f * full;
    drawBankScaleParts(7.0f, 3.0f, 3);
    sphereRadius_ = full;
}

// Ignores the size passed in and takes a tenth of the current radius. While drawBankScale() has it
// reduced, R = 98 gives 8.
void CPilatusPFD::drawBankTriangle(float angle, int) {
    drawBankTriangleOfSide(angle, static_cast<int>(sphereRadius_ * 0.1f));
}

void CPilatusPFD::drawReadouts() const {
    const int w = surface.width;
    const int h = surface.height;
    const auto color = [this](const SPilatusColor& c) { setGlassColor(c.r, c.g, c.b); };
    const float radioFeet = radioAltitude();
    drawModeAnnunciators(radioFeet);
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    // From 2500 feet up the radio altitude is left blank; below that its fraction is cut off.
    if (radioFeet < 2500.0f) {
        color(kPilatusWhite);
        surface.drawTextRightF(w - 3, 3, "%4d", static_cast<int>(radioFeet));
    }
    color(kPilatusWhite);
    surface.drawTextRightF(w - 3, h - fh - 1, "DH %4d", decisionHeight_);
    const int aw = attitudeArea_.width;
    const int ah = attitudeArea_.height;
    // Blinking at 1 Hz on the display's half-second toggle.
    if (decisionHeightAlert_ && halfSecondToggle_) {
        color(kPilatusBlack);
        attitudeArea_.fillRect(aw / 2 + 15, ah / 2 - 10, aw / 2 + 19 + CDrawSurface::textWidth("DH"), ah / 2 - 10 + fh);
        color(kPilatusYellow);
        attitudeArea_.drawTextRight(aw / 2 + 23, ah / 2 - 10, "DH");
    }
    drawMarkerAndAltitudeAlert();
}
