// What the primary flight display draws each frame, straight into the frame through its
// viewport: no picture is kept between frames.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "cockpit/glass/collinspfd.h"
#include "core/sim/simobject.h"
#include "engine/bitfont.h"

namespace {

constexpr double kPfdPi = 3.1415926535898;
// pfdWrapAngle converts with this constant both ways, so its rounding cancels out there.
constexpr double kPfdDegreesPerRadian = 57.29578;
constexpr float kPfdSin60 = 0.8660254f;
constexpr float kPfdKnotsPerFps = 0.592066f;

// Channels at full brightness, 0 to 255; setGlassColor dims them when they are used, so no
// constant here holds a dimmed colour.
struct SPfdColor {
    int r, g, b;
};
constexpr SPfdColor kPfdWhite{255, 255, 255};
constexpr SPfdColor kPfdGreen{0, 192, 0};
constexpr SPfdColor kPfdYellow{255, 255, 0};
constexpr SPfdColor kPfdCyan{0, 255, 255};
constexpr SPfdColor kPfdRed{255, 0, 0};
constexpr SPfdColor kPfdSky{31, 116, 193};
constexpr SPfdColor kPfdGround{158, 102, 84};
constexpr SPfdColor kPfdBlack{0, 0, 0};

// Into 0..2π by way of degrees.
double pfdWrapAngle(double radians) {
    // fmod keeps the sign of its first operand, so -10 degrees stays -10 here and needs the 360
    // added to become 350.
    double degrees = std::fmod(radians * kPfdDegreesPerRadian, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees / kPfdDegreesPerRadian;
}

// An empty span is a normal input: drawHorizonRuns passes one whenever the crossing lies at the
// rim and leaves one side without columns.
void pfdHorizontalRun(const CDrawSurface& s, int y, int x1, int x2) {
    if (x2 >= x1) s.hLine(x1, y, x2);
}

void pfdDot(const CDrawSurface& s, int x, int y) {
    s.drawCircle(x, y, 1);
    s.plot(x, y);
}

}  // namespace

// Dims each channel by brightness_ and cuts the fraction: 255 at brightness 0.5 becomes 127. The
// colour set is the one shared by all surfaces and stays current until the next call, so helpers
// that set none draw in whatever their caller left.
void CCollinsPFD::setGlassColor(int r, int g, int b) const {
    CDrawSurface::setColor(static_cast<int>(static_cast<float>(r) * brightness_),
                           static_cast<int>(static_cast<float>(g) * brightness_),
                           static_cast<int>(static_cast<float>(b) * brightness_));
}

// Fills and outlines a polygon of count x,y pairs, keeping the finished pixel runs in shape so
// that an unmoved figure costs one fillRuns call. Both ways through the method end with the
// outline colour current, and drawAircraftSymbol and drawSpeedReadout rely on that for what they
// draw next.
void CCollinsPFD::drawOutlinedShape(const CDrawSurface& s, SPfdShapeRuns& shape, int count,
                                    const std::int32_t* points, const int (&fill)[3], const int (&outline)[3]) const {
    setGlassColor(fill[0], fill[1], fill[2]);
    const std::uint32_t fillPixel = CDrawSurface::currentPixel();
    // Clipped, the outline's lines would bend: such a shape is drawn afresh.
    if (!s.holds(count, points)) {
        s.fillPoly(count, points);
        setGlassColor(outline[0], outline[1], outline[2]);
        s.drawPolyline(count, points);
        return;
    }
    setGlassColor(outline[0], outline[1], outline[2]);
    const std::uint32_t outlinePixel = CDrawSurface::currentPixel();
    const auto n = static_cast<std::size_t>(2 * count);
    // The pixels are compared after dimming, so a change of brightness rebuilds the runs just as a
    // moved point does. The size test must come before std::equal, which would otherwise read past
    // a shorter stored list; on first use that list is empty and the test forces the build.
    if (shape.fill != fillPixel || shape.outline != outlinePixel || shape.points.size() != n ||
        !std::equal(points, points + n, shape.points.begin())) {
        shape.points.assign(points, points + n);
        shape.fill = fillPixel;
        shape.outline = outlinePixel;
        shape.runs.clear();
        CDrawSurface::polygonRuns(count, points, fillPixel, shape.runs);
        // The outline's runs are appended after the fill's, the same order as in the clipped case,
        // where the outline is drawn over the fill.
        CDrawSurface::polylineRuns(count, points, outlinePixel, shape.runs);
    }
    s.fillRuns(static_cast<int>(shape.runs.size()), shape.runs.data());
}

// The present airspeed sits at half height and faster speeds lie above it, at 0.0126 of the height
// per knot. With a tape of 400 rows a knot is 5.04 rows, so a mark 10 knots faster falls at 200 -
// 50.4 = 149.6. About 39.7 knots fit on either side of the middle.
float CCollinsPFD::tapeY(float knots, int tapeHeight) const {
    const auto h = static_cast<float>(tapeHeight);
    return h / 2.0f + 0.0126f * h * (indicatedAirspeed() - knots);
}

// The order matters. drawAttitude computes the sphere's centre and radius, which the scales,
// annunciators and fast/slow indicator read afterwards, and what is drawn later lies on top.
// tapeWidth_ is measured after the attitude and the bugs have used it, so a new width reaches
// those two in the following frame.
void CCollinsPFD::draw() {
    if (!on_) return;
    // Texts cut at the display's edges rather than vanish there, for the frame only.
    const CPartialClippingScope clipped(fonts_);
    CGlassDisplay::draw();
    drawAttitude();
    if (lateralShown_) drawLocalizerScale();
    drawGlideslopeScale();
    if (flightDirectorShown_ == 1) drawFlightDirector();

    // The tape starts at row 20, so 30 rows less than the display leaves 10 rows free below it.
    const int tapeHeight = surface.height - 30;
    const CDrawSurface tape(0, tapeTop_, surface.width, tapeHeight, &surface);
    drawTapeBugs(tape, tapeHeight);
    // The scale and the readout need a vehicle to read; without one the tape's width and viewport
    // also keep their earlier values.
    if (owner()) {
        CDrawSurface::setFont(fonts_[2]);
        tapeWidth_ = CDrawSurface::textWidth("XXXXX");
        scaleWidth_ = tapeWidth_;
        tapeTop_ = 20;
        speedTape_.setViewport(0, tapeTop_, tapeWidth_, tapeHeight, &surface);
        drawSpeedScale(tapeHeight);
        drawSpeedReadout(tapeHeight);
    }
    drawAnnunciators();
    if (angleOfAttackShown_) drawFastSlowIndicator();
}

// ---- attitude ----

void CCollinsPFD::computeGeometry() {
    CDrawSurface::setFont(fonts_[1]);
    const int fh1 = CDrawSurface::fontHeight();
    const int w = surface.width;
    const int h = surface.height;
    // Three text lines are set aside before halving the smaller side: a display of 300 by 300 with
    // 12-row text gives (300 - 36) / 2 = 132. On a very small display the result can be negative.
    sphereRadius_ = static_cast<float>((std::min(w, h) - 3 * fh1) / 2);
    // A ninth of the radius stands for 5 degrees of pitch, since every pitch is scaled by 0.2 of
    // this unit per degree. The radius therefore spans 45 degrees.
    pitchUnit_ = sphereRadius_ * 0.11111111f;
    const int centreX = (w - tapeWidth_) / 2 + tapeWidth_ + CDrawSurface::textWidth("X");
    const int centreY = static_cast<int>(static_cast<float>(3 * fh1) + sphereRadius_);
    // A negative radius must not become a negative viewport size.
    const int size = std::max(0, static_cast<int>(2.0f * sphereRadius_));
    // The area begins 0.866 of the radius left of centreX but is two radii wide, so its middle
    // lies right of centreX: with a radius of 132 it begins 114 columns to the left and the middle
    // is 18 columns to the right.
    const int left = static_cast<int>(static_cast<float>(centreX) - kPfdSin60 * sphereRadius_);
    const int top = static_cast<int>(static_cast<float>(centreY) - sphereRadius_);
    attitudeArea_.setViewport(left, top, size, size, &surface);
    // The centre is taken from the area's truncated corner and half size, not from centreX, so
    // that figures drawn on the whole surface meet those drawn in the area around width / 2 and
    // height / 2.
    sphereX_ = left + size / 2;
    sphereY_ = top + size / 2;
}

void CCollinsPFD::drawAttitude() {
    computeGeometry();
    const float R = sphereRadius_;
    // A radius below 2 leaves no sphere to draw. The geometry is already stored by then, which the
    // scales still need.
    if (R < 2.0f) return;

    float phi = 0.0f;
    // This must precede the drawing: it stores the roll's sines and cosines and the pitch offset
    // that the horizon, ladder and bank pointer all read.
    const bool inverted = takeAttitude(phi);

    // The horizon fills the sphere, so it goes first; the ladder and bank scale are laid over it
    // and the aircraft symbol over them.
    drawHorizonRuns(attitudeArea_, inverted, phi, pitchOffset_);
    drawPitchLadder();
    drawBankScale();
    drawAircraftSymbol(sphereX_, sphereY_);
}

// Reads the vehicle's attitude into the members the picture is drawn from, puts the wrapped roll
// in its argument and returns whether the pitch is past the vertical. Without an owner the angles
// stay zero, which draws a level horizon.
bool CCollinsPFD::takeAttitude(float& roll) {
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    if (const CSimulatedObject* vehicle = owner()) vehicle->getAngularPositionParts(pitch, heading, bank);
    const double theta = pfdWrapAngle(pitch);
    const double phi = pfdWrapAngle(bank);
    // Folds the full circle of pitch into -90 to 90 degrees, with the sign turned: 10 degrees
    // gives -10, 170 also gives -10, and 350 gives 10. The angles 10 and 170 are told apart by the
    // returned flag, not by this value.
    const double shown = theta < kPfdPi ? -std::min(theta, kPfdPi - theta) * kPfdDegreesPerRadian
                                        : std::min(theta - kPfdPi, 2.0 * kPfdPi - theta) * kPfdDegreesPerRadian;
    const double signedTheta = theta > kPfdPi ? theta - 2.0 * kPfdPi : theta;
    rollCos_ = static_cast<float>(std::cos(phi));
    rollSin_ = static_cast<float>(std::sin(phi));
    // Cosine and sine of the roll less 90 degrees form a unit vector square to the horizon. At
    // zero roll it is (0, -1), straight up the screen.
    rollCos90_ = static_cast<float>(std::cos(phi - kPfdPi / 2.0));
    rollSin90_ = static_cast<float>(std::sin(phi - kPfdPi / 2.0));
    // The minus undoes the turned sign: a pitch of 10 degrees gives two pitch units, so at zero
    // roll the horizon moves up by 29.3 rows when the unit is 14.67.
    pitchOffset_ = static_cast<float>(-shown * 0.2 * pitchUnit_);
    roll = static_cast<float>(phi);
    return std::fabs(signedTheta) > kPfdPi / 2.0;
}

// Lays a diameter along the horizon, shifts it by offset along the vector square to it, and treats
// it as an endless line that cuts each row or column. The roll comes in through the stored sines
// and cosines, so takeAttitude must have run first.
void CCollinsPFD::drawHorizonRuns(const CDrawSurface& area, bool inverted, float, float offset) const {
    const float R = sphereRadius_;
    const int cxa = area.width / 2;
    const int cya = area.height / 2;
    const float ox = offset * rollCos90_;
    const float oy = offset * rollSin90_;
    const int x1 = static_cast<int>(static_cast<float>(cxa) - R * rollCos_ + ox);
    const int y1 = static_cast<int>(static_cast<float>(cya) - R * rollSin_ + oy);
    const int x2 = static_cast<int>(static_cast<float>(cxa) + R * rollCos_ + ox);
    const int y2 = static_cast<int>(static_cast<float>(cya) + R * rollSin_ + oy);
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const float r2 = R * R;
    // Half the sphere's width at a given distance from its centre, and 0 at or beyond the rim,
    // where the root would have no real value.
    const auto chord = [r2](int along) {
        const float rest = r2 - static_cast<float>(along * along);
        return rest > 0.0f ? static_cast<int>(std::sqrt(rest)) : 0;
    };
    const auto useColor = [this](const SPfdColor& c) { setGlassColor(c.r, c.g, c.b); };
    // The sky circle round the sphere, which the sphere's rows mostly cover.
    const auto rimCircle = [&] {
        useColor(kPfdSky);
        area.drawCircle(cxa, cya, static_cast<int>(R) - 1);
    };
    // The line is followed along its longer direction, so the divisor below is never the smaller
    // of the two differences and the white line has no gaps.
    if (std::abs(dy) <= std::abs(dx)) {
        // In this branch a zero dx means dy is zero too: the line has no direction, and
        // drawHorizonColumnsByRows would divide by zero.
        if (dx == 0) {
            rimCircle();
            return;
        }
        drawHorizonColumnsByRows(area, x1 > x2 || inverted, x1, y1, dx, dy);
    } else {
        rimCircle();
        const bool groundLeft = y1 < y2 || inverted;
        for (int r = 1; r <= area.height - 2; ++r) {
            const int k = chord(r - cya);
            // dy cannot be zero here, being larger in size than dx. The clamp deals with a line
            // that has left the sphere: with x at the right rim, the left colour fills the whole
            // row and the right span is empty.
            const int x = std::clamp(x1 + dx * (r - y1) / dy, cxa - k, cxa + k);
            useColor(kPfdWhite);
            pfdHorizontalRun(area, r, x - 1, x + 1);
            useColor(groundLeft ? kPfdGround : kPfdSky);
            pfdHorizontalRun(area, r, cxa - k, x - 2);
            useColor(groundLeft ? kPfdSky : kPfdGround);
            pfdHorizontalRun(area, r, x + 2, cxa + k);
            useColor(kPfdBlack);
            // The three-pixel black rim is written last because it covers the ends of the colours
            // and of the white line.
            pfdHorizontalRun(area, r, cxa - k - 1, cxa - k + 1);
            pfdHorizontalRun(area, r, cxa + k - 1, cxa + k + 1);
        }
    }
}

// The picture of a horizon no steeper than 45 degrees is made of column runs (the crossing,
// the sky and ground on either side of it, the rim at both ends of each column); here the
// same pixels are written row by row, where each row is a handful of spans: the columns
// inside the rim split in three by the monotonic crossing, and the rim flanks them. The
// spans are gathered first and written one colour at a time.
void CCollinsPFD::drawHorizonColumnsByRows(const CDrawSurface& area, bool groundAbove, int x1, int y1, int dx,
                                           int dy) const {
    const float r2 = sphereRadius_ * sphereRadius_;
    const int cxa = area.width / 2;
    const int cya = area.height / 2;
    // The outermost column on either side is left out, as the steep case leaves out the first and
    // last row.
    const int firstColumn = 1;
    const int lastColumn = area.width - 2;
    if (lastColumn < firstColumn) {
        setGlassColor(kPfdSky.r, kPfdSky.g, kPfdSky.b);
        area.drawCircle(cxa, cya, static_cast<int>(sphereRadius_) - 1);
        return;
    }
    // This scratch outlives the frame. The half-chords and the row table depend on the radius and
    // the area's size alone and are rebuilt when those change; the crossing and the runs are
    // written afresh each time and just reuse their memory.
    SPfdSphereScratch& k = sphereScratch_;
    // Half-chords by distance from the centre column, never growing outward.
    const int reach = std::max(cxa - firstColumn, lastColumn - cxa);
    if (k.chordRadius != sphereRadius_ || k.chordReach != reach) {
        k.chord.resize(static_cast<std::size_t>(reach) + 1);
        for (int u = 0; u <= reach; ++u) {
            const float rest = r2 - static_cast<float>(u * u);
            k.chord[static_cast<std::size_t>(u)] = rest > 0.0f ? static_cast<int>(std::sqrt(rest)) : 0;
        }
        // widest[t]: the farthest distance whose half-chord is at least t.
        k.widest.assign(static_cast<std::size_t>(k.chord[0]) + 4, -1);
        // As t falls, u can only grow, so one walk fills the whole table. A radius of 5 with a
        // reach of 4 has half-chords 5, 4, 4, 4, 3, giving widest[5] = 0, widest[4] = 3 and
        // widest[3] down to widest[0] = 4.
        for (int t = k.chord[0], u = 0; t >= 0; --t) {
            while (u < reach && k.chord[static_cast<std::size_t>(u) + 1] >= t) ++u;
            k.widest[static_cast<std::size_t>(t)] = u;
        }
        k.chordRadius = sphereRadius_;
        k.chordReach = reach;
        // The row table is derived from widest, so new half-chords must force its rebuild even
        // when the area's size is unchanged.
        k.rowsWidth = -1;
    }
    const int tallest = k.chord[0];
    // The rim reaches one row beyond the tallest half-chord, hence the extra row at top and
    // bottom, cut to the area.
    const int top = std::max(0, cya - tallest - 1);
    const int bottom = std::min(area.height - 1, cya + tallest + 1);
    if (k.rowsWidth != area.width || k.rowsHeight != area.height) {
        const auto widest = [&k](int t) { return k.widest[static_cast<std::size_t>(t)]; };
        k.rows.clear();
        for (int r = top; r <= bottom; ++r) {
            const int a = std::abs(r - cya);
            const int inside = a + 2 <= tallest ? widest(a + 2) : -1;  // two inside the rim or more
            // A column's rim covers its half-chord and one pixel to either side, so it touches
            // this row when the half-chord is at least a - 1. The inner max keeps the centre row,
            // where a is 0, from asking for index -1.
            const int rim = a - 1 <= tallest ? widest(std::max(a - 1, 0)) : -1;
            // The interior starts out as 1 to 0, an empty span. For a radius of 5 in an area 10
            // wide, the row 3 from the centre has inside 0 and rim 4: black in columns 1 to 4,
            // interior at column 5 alone, black in 6 to 8, the last cut from 9 by lastColumn.
            SPfdSphereRow row{std::max(cxa - rim, firstColumn), std::min(cxa - inside - 1, lastColumn), 1, 0,
                              std::max(cxa + inside + 1, firstColumn), std::min(cxa + rim, lastColumn)};
            if (inside >= 0) {
                row.lo = std::max(firstColumn, cxa - inside);
                row.hi = std::min(lastColumn, cxa + inside);
            }
            k.rows.push_back(row);
        }
        k.rowsWidth = area.width;
        k.rowsHeight = area.height;
    }
    // The crossing row of every column, monotonic along the columns.
    // y1 + dy (c - x1) / dx with the quotient truncated toward zero, stepped without dividing:
    // the numerator over a positive divisor, its floor quotient and remainder kept per column.
    k.crossing.resize(static_cast<std::size_t>(lastColumn) + 1);
    {
        // The sign of dx is moved into the step, so the divisor is positive and the remainder can
        // be kept between 0 and divisor - 1.
        const int divisor = std::abs(dx);
        const int step = dx > 0 ? dy : -dy;
        int numerator = step * (firstColumn - x1);
        int quotient = numerator / divisor;
        int remainder = numerator - quotient * divisor;
        if (remainder < 0) remainder += divisor, --quotient;  // floor
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // A floor quotient is one too low for a negative value that does not divide evenly.
            // For -7 over 3 the floor is -3 with remainder 2, and truncation wants -2, as the
            // plain integer division of the steep case would give.
            const int truncated = numerator < 0 && remainder != 0 ? quotient + 1 : quotient;
            k.crossing[static_cast<std::size_t>(c)] = y1 + truncated;
            numerator += step;
            // The step is no larger in size than the divisor, because this method is called for
            // horizons with |dy| <= |dx|; each correction below therefore runs at most once per
            // column.
            remainder += step;
            while (remainder >= divisor) remainder -= divisor, ++quotient;
            while (remainder < 0) remainder += divisor, --quotient;
        }
    }
    // Rising refers to row numbers, which grow downward: a rising crossing goes down the screen
    // from left to right, or is level.
    const bool rising = (dy >= 0) == (dx > 0);
    // Each colour's frame pixel, set in the order the parts were once filled in, so that the
    // colour left current is the same.
    const SPfdColor* colours[4] = {&kPfdBlack, &kPfdWhite, groundAbove ? &kPfdGround : &kPfdSky,
                                   groundAbove ? &kPfdSky : &kPfdGround};
    std::uint32_t pixels[4];
    for (int i = 0; i < 4; ++i) {
        setGlassColor(colours[i]->r, colours[i]->g, colours[i]->b);
        pixels[i] = CDrawSurface::currentPixel();
    }
    const std::uint32_t skyPixel = groundAbove ? pixels[3] : pixels[2];
    const std::uint32_t rimPixel = pixels[0], whitePixel = pixels[1];
    // When the crossing's row grows to the right, the columns left of it have the crossing above
    // them and so take the colour from below the horizon. When it falls, the two sides swap.
    const std::uint32_t lowColumnsPixel = rising ? pixels[3] : pixels[2];
    const std::uint32_t highColumnsPixel = rising ? pixels[2] : pixels[3];
    // At most five runs a row and the sky circle's pixels they leave, room made once.
    const int circleRadius = static_cast<int>(sphereRadius_) - 1;
    // The runs are written through a bare pointer with no check, so this must be an upper bound:
    // anyone adding a run per row or per circle step has to raise it. The circle has up to eight
    // mirrored points for each step.
    const std::size_t room =
        (bottom >= top ? 5 * static_cast<std::size_t>(bottom - top + 1) : 0) + 8 * static_cast<std::size_t>(circleRadius + 1);
    if (k.runs.size() < room) k.runs.resize(room);
    // Taken after the resize, which may move the storage.
    SSurfaceRun* const firstRun = k.runs.data();
    SSurfaceRun* next = firstRun;
    // Every row's runs left to right (the rim, the sides of the crossing, the rim), written in
    // one pass: the runs of a row never overlap but where both rims meet, in the same black.
    const auto rowsOf = [&](auto risingConstant) {
        // The direction is a compile-time constant, so the comparisons in the inner walks carry no
        // test of it.
        constexpr bool kRising = decltype(risingConstant)::value;
        const int* const crossing = k.crossing.data();
        // The first column from which the crossing has passed the threshold (last + 1 when
        // none has), walked from where the previous row left it.
        const auto past = [crossing](int c, int threshold) {
            return kRising ? crossing[c] >= threshold : crossing[c] <= threshold;
        };
        // Moves a split to the first column that is past the threshold, in either direction: down
        // the rows a rising crossing pushes it right and a falling one pulls it left. It stays
        // between firstColumn and lastColumn + 1, and the bounds are tested before crossing is
        // read. Starting from the previous row's place keeps the total walk over all rows short.
        const auto walk = [&](int& at, int threshold) {
            while (at > firstColumn && past(at - 1, threshold)) --at;
            while (at <= lastColumn && !past(at, threshold)) ++at;
        };
        int nearSplit = firstColumn, farSplit = firstColumn;
        const SPfdSphereRow* row = k.rows.data();
        for (int r = top; r <= bottom; ++r, ++row) {
            if (row->rimLeftFrom <= row->rimLeftTo) *next++ = {r, row->rimLeftFrom, row->rimLeftTo, rimPixel};
            // Below the crossing (r >= crossing + 2), on it, above it (r <= crossing - 2).
            walk(nearSplit, kRising ? r - 1 : r + 1);
            // The white line is three rows thick in each column. On row 50 of a rising crossing,
            // nearSplit is the first column whose crossing is 49 or more and farSplit the first
            // with 52 or more, so white covers crossings 49, 50 and 51.
            walk(farSplit, kRising ? r + 2 : r - 2);
            if (row->lo <= row->hi) {
                // Clamping to hi + 1 rather than hi lets a split lie beyond the interior, so that
                // a row entirely on one side of the horizon comes out as one colour and the other
                // two spans are dropped.
                const int whiteFrom = std::clamp(nearSplit, row->lo, row->hi + 1);
                const int afterWhite = std::clamp(farSplit, row->lo, row->hi + 1);
                if (whiteFrom > row->lo) *next++ = {r, row->lo, whiteFrom - 1, lowColumnsPixel};
                if (afterWhite > whiteFrom) *next++ = {r, whiteFrom, afterWhite - 1, whitePixel};
                if (row->hi >= afterWhite) *next++ = {r, afterWhite, row->hi, highColumnsPixel};
            }
            if (row->rimRightFrom <= row->rimRightTo) *next++ = {r, row->rimRightFrom, row->rimRightTo, rimPixel};
        }
    };
    if (rising)
        rowsOf(std::true_type{});
    else
        rowsOf(std::false_type{});
    // The sky circle drawn under the sphere shows only where the rows above leave it (its
    // column right of the last one): those pixels alone, the same midpoint circle. Its points
    // lie no farther from the centre than the current y, which only shrinks: once the square
    // of that half-width is within the rows' reach, every later point is covered.
    const auto circlePixel = [&](int x, int y) {
        if (x < firstColumn || x > lastColumn || y < top || y > bottom) *next++ = {y, x, x, skyPixel};
    };
    if (circleRadius >= 1)
        walkSurfaceCircle(circleRadius, [&](std::int64_t along, std::int64_t across) {
            const auto x = static_cast<int>(along), y = static_cast<int>(across);
            // Returning false ends the walk, once the whole square of this half-width is covered
            // by the rows.
            if (cxa - y >= firstColumn && cxa + y <= lastColumn && cya - y >= top && cya + y <= bottom) return false;
            circlePointsOfStep(cxa, cya, x, y, circlePixel);
            return true;
        });
    area.fillRuns(static_cast<int>(next - firstRun), firstRun);
}

// Draws one rung parallel to the horizon, distance pixels from the centre along the vector square
// to it; at zero roll a positive distance is upward. The label goes 12 pixels beyond both ends,
// and 0 stands for no label.
void CCollinsPFD::drawLadderRung(const CDrawSurface& ladder, float centre, float distance, float halfWidth,
                                 int label) const {
    const float px = centre + distance * rollCos90_;
    const float py = centre + distance * rollSin90_;
    const float ex = halfWidth * rollCos_;
    const float ey = halfWidth * rollSin_;
    ladder.drawLine(static_cast<int>(px - ex), static_cast<int>(py - ey), static_cast<int>(px + ex),
                    static_cast<int>(py + ey));
    if (label == 0) return;
    // to_chars writes no terminator, so one byte is held back for it.
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, label).ptr = '\0';
    const float lx = (halfWidth + 12.0f) * rollCos_;
    const float ly = (halfWidth + 12.0f) * rollSin_;
    ladder.drawTextCenteredXY(static_cast<int>(px - lx), static_cast<int>(py - ly), text);
    ladder.drawTextCenteredXY(static_cast<int>(px + lx), static_cast<int>(py + ly), text);
}

void CCollinsPFD::drawPitchLadder() {
    const float R = sphereRadius_;
    const int half = static_cast<int>(R * 0.625f);
    const int cxa = attitudeArea_.width / 2;
    const int cya = attitudeArea_.height / 2;
    // The ladder has its own surface, a square 1.25 radii wide, so rungs and labels are cut there
    // and stay clear of the rim along the axes. Its centre coincides with the sphere's.
    const CDrawSurface ladder(cxa - half, cya - half, 2 * half, 2 * half, &attitudeArea_);
    const auto centre = static_cast<float>(half);
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    CDrawSurface::setFont(fonts_[0]);
    // A rung (with its labels) this far off the centre across the ladder lies wholly outside
    // the ladder's square: it is clipped away whole, so it is not drawn at all.
    const float outside = static_cast<float>(half) * 1.4142136f + 24.0f;
    const auto rung = [&](float distance, float halfWidth, int label) {
        if (std::fabs(distance) <= outside) drawLadderRung(ladder, centre, distance, halfWidth, label);
    };
    // Two pitch units make 10 degrees. Adding pitchOffset_ along the same vector as the horizon
    // makes the ladder move with it. Labels are the same on both sides of the horizon and carry no
    // sign.
    for (int k = 1; k <= 9; ++k) {
        const float step = 2.0f * static_cast<float>(k) * pitchUnit_;
        rung(step + pitchOffset_, R / 6.0f, 10 * k);
        rung(-step + pitchOffset_, R / 6.0f, 10 * k);
    }
    // The odd units give the rungs at 5, 15 and on to 85 degrees, half as wide and without labels.
    for (int k = 1; k <= 9; ++k) {
        const float step = static_cast<float>(2 * k - 1) * pitchUnit_;
        rung(step + pitchOffset_, R / 12.0f, 0);
        rung(-step + pitchOffset_, R / 12.0f, 0);
    }
}

void CCollinsPFD::drawBankScale() { drawBankScaleParts(10.0f, 4.0f, 5); }

void CCollinsPFD::drawBankScaleParts(float pointerDepth, float pointerHalfBase, int triangleSize) {
    const float R = sphereRadius_;
    const auto cxa = static_cast<float>(attitudeArea_.width / 2);
    const auto cya = static_cast<float>(attitudeArea_.height / 2);
    setGlassColor(kPfdYellow.r, kPfdYellow.g, kPfdYellow.b);
    // The pointer's tip lies one pixel inside the rim and its base pointerDepth inside, both on
    // the vector that turns with the roll. The ticks and triangles are fixed, so the pointer moves
    // along them.
    const float ax = cxa + (R - 1.0f) * rollCos90_;
    const float ay = cya + (R - 1.0f) * rollSin90_;
    const float bx = cxa + (R - pointerDepth) * rollCos90_;
    const float by = cya + (R - pointerDepth) * rollSin90_;
    const std::int32_t pointer[6] = {static_cast<int>(ax),
                                     static_cast<int>(ay),
                                     static_cast<int>(bx - pointerHalfBase * rollCos_),
                                     static_cast<int>(by - pointerHalfBase * rollSin_),
                                     static_cast<int>(bx + pointerHalfBase * rollCos_),
                                     static_cast<int>(by + pointerHalfBase * rollSin_)};
    attitudeArea_.drawPolyline(3, pointer);
    // Angles run counterclockwise from the right with 90 at the top, so 80 and 100 mark 10 degrees
    // of bank, 60 and 120 mark 30, and 30 and 150 mark 60.
    const struct {
        float angle;
        int length;
    } ticks[] = {{80, 4}, {100, 4}, {70, 4}, {110, 4}, {60, 6}, {120, 6}, {30, 6}, {150, 6}};
    for (const auto& t : ticks) drawBankTick(t.angle, t.length);
    for (float a : {90.0f, 45.0f, 135.0f}) drawBankTriangle(a, triangleSize);
}

void CCollinsPFD::drawBankTick(float angle, int length) {
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    const double a = angle * kPfdPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double r1 = sphereRadius_;
    const double r2 = r1 + length;
    // The sine is subtracted because rows grow downward. The tick starts on the sphere's radius
    // and runs outward, beyond the attitude area, so it is drawn on the whole surface.
    surface.drawLine(static_cast<int>(sphereX_ + r1 * c), static_cast<int>(sphereY_ - r1 * s),
                     static_cast<int>(sphereX_ + r2 * c), static_cast<int>(sphereY_ - r2 * s));
}

void CCollinsPFD::drawBankTriangle(float angle, int) {
    // The side follows the sphere: a radius of 132 gives 14.
    drawBankTriangleOfSide(angle, static_cast<int>(sphereRadius_ * 0.11111111f));
}

void CCollinsPFD::drawBankTriangleOfSide(float angle, int s) const {
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    const int q = static_cast<int>(std::tan(kPfdPi / 3.0) * s);
    const double a = angle * kPfdPi / 180.0;
    const double turn = (90.0 - angle) * kPfdPi / 180.0;
    const double r = sphereRadius_ + 1.0;
    const double px = sphereX_ + r * std::cos(a);
    const double py = sphereY_ - r * std::sin(a);
    const double turnCos = std::cos(turn);
    const double turnSin = std::sin(turn);
    // The triangle is laid out as if at the top, its tip at the origin and its base s rows above,
    // then turned by 90 less the angle about the tip. At 45 degrees the base ends up to the upper
    // right, so each tip points at the centre.
    const int shape[3][2] = {{0, 0}, {-q / 2, -s}, {q / 2, -s}};
    std::int32_t points[6];
    for (int i = 0; i < 3; ++i) {
        const double x = shape[i][0];
        const double y = shape[i][1];
        points[2 * i] = static_cast<std::int32_t>(px + x * turnCos - y * turnSin);
        points[2 * i + 1] = static_cast<std::int32_t>(py + x * turnSin + y * turnCos);
    }
    surface.drawPolyline(3, points);
}

void CCollinsPFD::drawAircraftSymbol(int cx, int cy) const {
    const float R = sphereRadius_;
    const std::int32_t wing[8] = {cx,
                                  cy,
                                  static_cast<int>(static_cast<float>(cx) - R / 2.0f),
                                  static_cast<int>(static_cast<float>(cy) + R / 4.0f),
                                  cx,
                                  static_cast<int>(static_cast<float>(cy) + R / 8.0f),
                                  static_cast<int>(static_cast<float>(cx) + R / 2.0f),
                                  static_cast<int>(static_cast<float>(cy) + R / 4.0f)};
    // Leaves yellow current whether the runs were cached or drawn afresh, and the two rectangles
    // below take their colour from that.
    drawOutlinedShape(surface, wingRuns_, 4, wing, {kPfdBlack.r, kPfdBlack.g, kPfdBlack.b},
                      {kPfdYellow.r, kPfdYellow.g, kPfdYellow.b});
    const int length = std::max(5, static_cast<int>(0.2f * R));
    // The rectangles sit at 0.866 of the radius on either side. With a radius of 132 the left one
    // starts 113 columns from the centre and is 26 long.
    const int left = static_cast<int>(static_cast<float>(cx) - kPfdSin60 * R + 1.0f);
    surface.drawRect(left, cy - 3, left + length, cy);
    const int right = static_cast<int>(static_cast<float>(cx) + kPfdSin60 * R - static_cast<float>(length) - 1.0f);
    surface.drawRect(right, cy - 3, right + length, cy);
}

void CCollinsPFD::drawFlightDirector() const {
    const float R = sphereRadius_;
    const int a = static_cast<int>(R * 2.0f / 3.0f);
    const int c = static_cast<int>(R * 0.125f);
    // Two wedges that meet at the origin, which the path visits at its start, middle and end. For
    // a radius of 132 each reaches 88 to the side, between 16 and 32 rows lower at its outer end.
    const int shape[7][2] = {{0, 0}, {-a, c}, {-a, 2 * c}, {0, 0}, {a, 2 * c}, {a, c}, {0, 0}};
    const double theta = fdRoll_ * kPfdPi / 180.0;
    const int mx = attitudeArea_.width / 2;
    // Uses the same pixels per degree as the horizon, so the two can be compared by eye; a
    // positive fdPitch_ moves the bars down the screen.
    const int my = attitudeArea_.height / 2 + static_cast<int>(fdPitch_ * 0.2f * pitchUnit_);
    std::int32_t points[14];
    const double turnCos = std::cos(theta);
    const double turnSin = std::sin(theta);
    for (int i = 0; i < 7; ++i) {
        const double x = shape[i][0];
        const double y = shape[i][1];
        // Turned about the origin and truncated before the centre is added, so both wings round
        // toward the middle alike.
        points[2 * i] = static_cast<std::int32_t>(x * turnCos - y * turnSin) + mx;
        points[2 * i + 1] = static_cast<std::int32_t>(x * turnSin + y * turnCos) + my;
    }
    setGlassColor(kPfdRed.r, kPfdRed.g, kPfdRed.b);
    attitudeArea_.fillPoly(7, points);
}

// ---- scales ----

void CCollinsPFD::drawLocalizerScale() const {
    const int h = surface.height;
    const float d = sphereRadius_ / 4.0f;
    const int y = h - 3;
    const auto cx = static_cast<float>(sphereX_);
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    for (float step : {-2.0f, -1.0f, 1.0f, 2.0f}) pfdDot(surface, static_cast<int>(cx + step * d), y);
    surface.drawRect(sphereX_ - 1, h - 5, sphereX_ + 1, h - 1);
    if (!lateralShown_) return;
    const int offset = static_cast<int>(-2.0f * d * lateralDeviation_);
    // Full deviation would put the pointer on the outer dot, and there it is no longer drawn. With
    // a radius of 132 the dots are 33 apart: a deviation of 0.5 puts the pointer 33 columns left,
    // while 1 gives -66, which is not above -66.
    if (!(static_cast<float>(offset) > -2.0f * d && static_cast<float>(offset) < 2.0f * d)) return;
    setGlassColor(kPfdGreen.r, kPfdGreen.g, kPfdGreen.b);
    const int x = sphereX_ + offset;
    // The glyph tells the kind of navaid; for any other value the scale stands without a pointer.
    switch (navaidKind_) {
        case 0: drawTrapezoidGlyph(x, h - 10); break;
        case 1: drawBoxGlyph(x, h - 10); break;
        case 2: drawUpTriangleGlyph(x, h - 10); break;
        default: break;
    }
}

void CCollinsPFD::drawGlideslopeScale() const {
    if (!glideslopeShown_) return;
    const int w = surface.width;
    const float g = 0.2f * sphereRadius_;
    const auto cy = static_cast<float>(sphereY_);
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    for (float step : {-2.0f, -1.0f, 1.0f, 2.0f}) pfdDot(surface, w - 10, static_cast<int>(cy + step * g));
    surface.drawLine(w - 14, sphereY_, w - 9, sphereY_);
    setGlassColor(kPfdGreen.r, kPfdGreen.g, kPfdGreen.b);
    // A deviation of 1 reaches the outer dot, downward when positive. Unlike the localizer's, this
    // pointer is not dropped beyond it.
    drawLeftTriangleGlyph(w - 5, sphereY_ + static_cast<int>(2.0f * g * glideslopeDeviation_), surface);
}

// ---- the speed tape ----

void CCollinsPFD::drawTapeBugs(const CDrawSurface& tape, int tapeHeight) const {
    const int T = tapeWidth_;
    static const char* const names[4] = {"V1", "VR", "V2", "VF"};
    CDrawSurface::setFont(fonts_[1]);
    for (int i = 0; i < 4; ++i) {
        if (!vSpeedShown_[i]) continue;
        // A negative selection means that no V speed is being edited and all enabled ones are
        // drawn. Otherwise the selected one alone appears, and just while the blink is in its
        // shown phase.
        if (selectedVSpeed_ >= 0 && (selectedVSpeed_ != i || !blinkShown())) continue;
        const SPfdColor& c = selectedVSpeed_ < 0 ? kPfdCyan : kPfdYellow;
        setGlassColor(c.r, c.g, c.b);
        const int y = static_cast<int>(tapeY(vSpeedValue_[i], tapeHeight));
        // V1 and V2 point at the tape's edge from the left, VR and VF from the right.
        if (i == 0 || i == 2) {
            tape.drawLine(T - 1, y, T - 6, y - 5);
            tape.drawLine(T - 6, y - 5, T - 11, y - 5);
            tape.drawLine(T - 1, y, T - 6, y + 5);
            tape.drawLine(T - 6, y + 5, T - 11, y + 5);
            tape.drawTextAligned(names[i], T - 5, T - 5, y, y, 1);
        } else {
            tape.drawLine(T, y, T + 5, y - 5);
            tape.drawLine(T + 5, y - 5, T + 10, y - 5);
            tape.drawLine(T, y, T + 5, y + 5);
            tape.drawLine(T + 5, y + 5, T + 10, y + 5);
            tape.drawTextLeftMiddle(T + 5, y, names[i]);
        }
    }
    if (speedTargetShown_) {
        const int y = static_cast<int>(tapeY(speedTarget_, tapeHeight));
        const int d = static_cast<int>(6.0 * std::tan(kPfdPi / 3.0)) / 2;
        const std::int32_t bug[6] = {T + 1, y, T + 1 + d, y - 6, T + 1 + d, y + 6};
        // A running edit timer with no V speed selected means that the target itself is being
        // edited.
        const SPfdColor& c = editTimer_ > 0.0f && selectedVSpeed_ < 0 ? kPfdYellow : kPfdSky;
        setGlassColor(c.r, c.g, c.b);
        tape.drawPolyline(3, bug);
    }
    if (editTimer_ > 0.0f) {
        CDrawSurface::setFont(fonts_[2]);
        const int fh2 = CDrawSurface::fontHeight();
        // The larger font was set just to measure the height the legend is lifted by; the text
        // itself is written in fonts_[1], which must be current again here.
        CDrawSurface::setFont(fonts_[1]);
        const int fh1 = CDrawSurface::fontHeight();
        const CDrawSurface legend(0, tapeTop_ - fh2 - 2, T, fh1, &surface);
        char text[32];
        if (selectedVSpeed_ >= 0) {
            static const char* const labels[4] = {"V1=", "VR=", "V2=", "VF="};
            // selectedVSpeed_ indexes four-entry tables, so it must not exceed 3. Three digits
            // with leading zeros keep the width steady: 95 is shown as V1=095.
            std::snprintf(text, sizeof text, "%s%03d", labels[selectedVSpeed_],
                          static_cast<int>(vSpeedValue_[selectedVSpeed_]));
        } else {
            std::snprintf(text, sizeof text, "AP=%03d", static_cast<int>(speedTarget_));
        }
        setGlassColor(kPfdYellow.r, kPfdYellow.g, kPfdYellow.b);
        legend.drawTextRight(T - 1, 0, text);
    }
}

void CCollinsPFD::drawSpeedScale(int tapeHeight) const {
    const int T = tapeWidth_;
    const CDrawSurface scale(0, 0, scaleWidth_, tapeHeight, &speedTape_);
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    scale.vLine(scaleWidth_ - 1, 0, tapeHeight - 1);
    CDrawSurface::setFont(fonts_[2]);
    const int fh2 = CDrawSurface::fontHeight();
    const float ias = indicatedAirspeed();
    char text[16];
    // Marks run from 0 in steps of 5 up to 60 knots above the present speed, more than the 39.7
    // the upper half can show, and end at 400. Those below the tape's foot fall outside its
    // viewport.
    for (int v = 0; static_cast<float>(v) <= ias + 60.0f && v <= 400; v += 5) {
        const int y = static_cast<int>(tapeY(static_cast<float>(v), tapeHeight));
        if (v % 10 == 0)
            speedTape_.hLine(T - 5, y, T + 4);
        else
            speedTape_.hLine(T - 2, y, T + 4);
        if (v % 20 != 0) continue;
        *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
        // The label ends 9 columns left of the tape's edge whatever its width, and is raised by
        // half the height of the font it is drawn in.
        speedTape_.drawText(T - 9 - CDrawSurface::textWidth(text), y - fh2 / 2, text);
    }
}

// Writes one digit with its top left corner at x, y in the colour current at the call. The bitmaps
// are turned into runs once, on first use, for all digits together; a digit without pixels draws
// nothing.
void CCollinsPFD::drawDigitGlyph(const CDrawSurface& target, int digit, int x, int y) const {
    if (!digitPixels(digit)) return;
    if (digitRuns_.empty()) {
        // Each row's lit pixels as runs.
        for (int d = 0; d < kDigitFrames; ++d) {
            digitRunStart_[d] = static_cast<std::int32_t>(digitRuns_.size());
            const std::uint8_t* pixels = digitPixels(d);
            for (int row = 0; row < kDigitHeight; ++row) {
                const std::uint8_t* line = pixels + row * kDigitWidth;
                for (int col = 0; col < kDigitWidth;) {
                    // Just the value 255 counts as lit; any other value ends a run.
                    if (line[col] != 255) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end + 1 < kDigitWidth && line[end + 1] == 255) ++end;
                    // Stored relative to the glyph's corner and with a pixel of 0; place and
                    // colour are filled in for each drawing, so the cache does not depend on
                    // brightness.
                    digitRuns_.push_back({row, col, end, 0});
                    col = end + 1;
                }
            }
        }
        // The extra closing entry lets digit + 1 give the end of the last digit's runs as well.
        digitRunStart_[kDigitFrames] = static_cast<std::int32_t>(digitRuns_.size());
    }
    // Placed and coloured, written in one call.
    SSurfaceRun runs[kDigitHeight * (kDigitWidth / 2 + 1)];
    // Runs in a row are parted by at least one unlit pixel, so half the width plus one is enough
    // room for each row.
    int count = 0;
    const std::uint32_t pixel = CDrawSurface::currentPixel();
    const SSurfaceRun* from = digitRuns_.data() + digitRunStart_[digit];
    const SSurfaceRun* const end = digitRuns_.data() + digitRunStart_[digit + 1];
    for (; from != end; ++from) runs[count++] = {y + from->y, x + from->x1, x + from->x2, pixel};
    target.fillRuns(count, runs);
}

void CCollinsPFD::drawSpeedReadout(int tapeHeight) const {
    constexpr int gw = kDigitWidth;
    constexpr int gh = kDigitHeight;
    constexpr int c = gh / 2;
    const int D = tapeHeight / 2;
    const int f = D - c - 4;
    const int t = D - 2 * c - 8;
    const int x1 = 2 * gw;
    const int x2 = 3 * gw + 2;
    // With q = 16 the window's rows come out at t = D - 32, y1 = D - 12, y2 = D, y3 = D + 12 and
    // y4 = D + 32. The point of the window is thus on the tape's middle row, where tapeY puts the
    // present airspeed.
    const int q = c + 4;
    const int y1 = static_cast<int>(static_cast<float>(t) + 1.25f * static_cast<float>(q));
    const int y2 = static_cast<int>(static_cast<float>(y1) + 0.75f * static_cast<float>(q));
    const int y3 = static_cast<int>(static_cast<float>(y2) + 0.75f * static_cast<float>(q));
    const int y4 = static_cast<int>(static_cast<float>(y3) + 1.25f * static_cast<float>(q));
    const std::int32_t window[24] = {0,  f,  x1, f,  x1,          t,  x2, t,  x2, y1, 3 * gw + 9, y2,
                                     x2, y3, x2, y4, x1,          y4, x1, y4 - c - 4, 0, y4 - c - 4, 0, f};
    // Leaves green current, which is the colour the digits below are drawn in.
    drawOutlinedShape(speedTape_, readoutRuns_, 12, window, {kPfdBlack.r, kPfdBlack.g, kPfdBlack.b},
                      {kPfdGreen.r, kPfdGreen.g, kPfdGreen.b});

    const float ias = indicatedAirspeed();
    const int tens = static_cast<int>(ias * 0.1f);
    if (tens >= 1) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", tens);
        // At 137 knots the tens are 13 and fill both places; at 95 the single 9 goes in the second
        // place, next to the units. Below 10 knots both stay blank.
        if (digits[1] != '\0') {
            drawDigitGlyph(speedTape_, digits[0] - '0', 1, f + 3);
            drawDigitGlyph(speedTape_, digits[1] - '0', gw + 1, f + 3);
        } else {
            drawDigitGlyph(speedTape_, digits[0] - '0', gw + 1, f + 3);
        }
    }

    // The units roll inside their own surface, so digits entering or leaving are cut at the
    // window's top and bottom. Positions in it are therefore taken relative to x1 and t.
    const CDrawSurface drum(x1, t, x2 - x1 + 1, y4 - t + 1, &speedTape_);
    // floor rather than a cast keeps the fraction between 0 and 1 for a negative airspeed too.
    const float whole = std::floor(ias);
    const int units = static_cast<int>(whole);
    const int F = ((units % 10) + 10) % 10;
    // The fraction moves the units down by that part of a digit's height. With gh = 24 and q = 16
    // a whole speed puts the digit's top at t + 20, centred on the middle row; at 137.5 the 7 is
    // 12 rows lower and the 8 follows right above it.
    const int o = static_cast<int>((ias - whole) * static_cast<float>(gh) + static_cast<float>(2 * q - c));
    const auto wrapDigit = [](int d) { return ((d % 10) + 10) % 10; };
    for (int step = 2; step >= -2; --step) {
        // There are no digits for speeds below zero, so near a standstill the drum is empty under
        // the 0.
        if (units + step < 0) continue;
        const int y = t + o - step * gh;
        drawDigitGlyph(drum, wrapDigit(F + step), 2 * gw + 1 - x1, y - t);
    }
}

// ---- annunciators and readouts ----

void CCollinsPFD::drawModeAnnunciators(float radioFeet) const {
    const int w = surface.width;
    const int h = surface.height;
    const int T = tapeWidth_;
    CDrawSurface::setFont(fonts_[1]);
    const int fh = CDrawSurface::fontHeight();
    const auto color = [this](const SPfdColor& c) { setGlassColor(c.r, c.g, c.b); };
    // Mode 0 stands for none. Armed modes are white at the outer ends of the top line, active ones
    // green on either side of the sphere's centre.
    if (lateralArmed_) {
        color(kPfdWhite);
        surface.drawText(T + 10, 0, lateralModeText(lateralArmed_));
    }
    if (verticalArmed_) {
        color(kPfdWhite);
        surface.drawTextRight(w - 1, 0, verticalModeText(verticalArmed_));
    }
    if (lateralActive_) {
        color(kPfdGreen);
        surface.drawTextRight(sphereX_ - 2, 0, lateralModeText(lateralActive_));
    }
    if (verticalActive_) {
        color(kPfdGreen);
        surface.drawText(sphereX_ + 2, 0, verticalModeText(verticalActive_));
    }
    if (autopilotEngaged_) {
        color(kPfdGreen);
        surface.drawText(T + 10, static_cast<int>(1.5f * static_cast<float>(fh)), autopilotSide_ == 1 ? " AP/R" : " AP/L");
    }
    if (yawDamper_) {
        color(kPfdGreen);
        surface.drawText(T + 10, 3 * fh, " YD");
    }
    if (CSimulatedObject* vehicle = owner()) {
        const double mach = vehicle->mach();
        // One corner serves two readings: Mach above 0.4, otherwise acceleration while the radio
        // altitude is at most 1 foot. In slow flight it stays empty.
        if (mach > 0.4) {
            color(kPfdGreen);
            surface.drawTextF(0, h - fh, "Mach %5.02f", mach);
        } else if (radioFeet <= 1.0f) {
            // Forward acceleration in whole knots per second, rounded down; slowing down is shown
            // as 0.
            const int knotsPerSecond =
                std::max(0, static_cast<int>(std::floor(vehicle->accelerationBody().z * kPfdKnotsPerFps)));
            color(kPfdGreen);
            surface.drawTextF(0, h - fh, "ACC %2d", knotsPerSecond);
        }
    }
}

void CCollinsPFD::drawMarkerAndAltitudeAlert() const {
    CDrawSurface::setFont(fonts_[1]);
    const int aw = attitudeArea_.width;
    const int ah = attitudeArea_.height;
    if (markerLit_) {
        // Kind 0 is the outer marker in cyan, 2 the inner one, and any other value is shown as the
        // middle marker; both of these are yellow.
        const SPfdColor& c = markerKind_ == 0 ? kPfdCyan : kPfdYellow;
        setGlassColor(c.r, c.g, c.b);
        attitudeArea_.drawTextRight(aw - 4, ah / 2 - 20, markerKind_ == 0 ? "OM" : markerKind_ == 2 ? "IM" : "MM");
    }
    if (altitudeAlert_) {
        setGlassColor(kPfdYellow.r, kPfdYellow.g, kPfdYellow.b);
        attitudeArea_.drawTextRight(aw - 4, ah / 2 - 12, "ALT");
    }
}

void CCollinsPFD::drawAnnunciators() const {
    const int w = surface.width;
    const int h = surface.height;
    const auto color = [this](const SPfdColor& c) { setGlassColor(c.r, c.g, c.b); };
    // Read once and handed on, so the acceleration readout and the altitude figure use the same
    // value within a frame.
    const float radioFeet = radioAltitude();
    drawModeAnnunciators(radioFeet);
    CDrawSurface::setFont(fonts_[0]);
    const int fh0 = CDrawSurface::fontHeight();
    // At 2500 feet or more the figure is left out, while the decision height below it stays.
    if (radioFeet < 2500.0f) {
        color(kPfdGreen);
        surface.drawTextRightF(w - 1, h - 2 * fh0 - 1, "%4d", static_cast<int>(radioFeet));
    }
    color(kPfdCyan);
    surface.drawTextRightF(w - 1, h - fh0, "DH %4d", decisionHeight_);
    CDrawSurface::setFont(fonts_[1]);
    const int ah = attitudeArea_.height;
    if (decisionHeightAlert_) {
        color(kPfdYellow);
        attitudeArea_.drawTextRight(18, ah / 2 - 25, "DH");
    }
    drawMarkerAndAltitudeAlert();
}

void CCollinsPFD::drawFastSlowIndicator() const {
    const float R = sphereRadius_;
    const int x0 = static_cast<int>(static_cast<float>(sphereX_) - R);
    const float s = 0.4f * R;
    const auto cy = static_cast<float>(sphereY_);
    setGlassColor(kPfdWhite.r, kPfdWhite.g, kPfdWhite.b);
    surface.drawRect(x0, sphereY_ - 1, x0 + 5, sphereY_ + 1);
    const int xc = x0 + 2;
    pfdDot(surface, xc, static_cast<int>(cy + s / 2.0f));
    pfdDot(surface, xc, static_cast<int>(cy - s / 2.0f));
    CDrawSurface::setFont(fonts_[1]);
    surface.drawTextCenteredXY(xc, static_cast<int>(cy + s), "S");
    surface.drawTextCenteredXY(xc, static_cast<int>(cy - s), "F");
    // A value of 1 puts the diamond at the F and -1 at the S: with a radius of 132 they are 52.8
    // rows from the centre, so 0.5 lies about 26 rows above it. The value is not limited here.
    const int y = static_cast<int>(cy - s * fastSlowValue_);
    setGlassColor(kPfdGreen.r, kPfdGreen.g, kPfdGreen.b);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            // Pixels 2 or 3 steps from the middle, counted along rows and columns, form a hollow
            // diamond two steps thick; the middle and its four neighbours keep what was drawn
            // there before.
            const int distance = std::abs(dx) + std::abs(dy);
            if (distance == 2 || distance == 3) surface.plot(xc + dx, y + dy);
        }
}
