/*
 * Draws scroll bars and sliders and turns mouse and idle events into changes of their value.
 * Presses, drags, held arrows and setValue all go through moveValueTo, which clamps, stores and
 * then calls the virtual valueChanged; CSlider overrides that to snap the value and refresh its
 * label before the notice goes out. mouseNotice records a held arrow or a drag, which idle and
 * later drag notices act on until a button-up clears it. The artwork pointers must be loaded by
 * loadPieces and dropped by clearPieces, and drawing and sizing treat a missing piece as taking no
 * room.
 */
#include "ui/toolkit/scrollbars.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/drawsurface.h"
#include "engine/packedbitmap.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/progress.h"

namespace {

int scrollWidthOf(const CPackedBitmap* f) { return f ? f->width : 0; }
int scrollHeightOf(const CPackedBitmap* f) { return f ? f->height : 0; }

// Float to int toward zero, held to the int range (a template may give any range).
int scrollTruncated(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // As a float this constant rounds up to 2147483648, so >= stops the first value an int can't
    // hold.
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Where the thumb's centre lies along a bar: `arrow` the decreasing arrow's length, `thumb`
// the thumb's, f the value's fraction of the range.
struct SScrollTrack {
    // The centre travels from `start` to `start + span`, keeping half a thumb clear of each arrow.
    // Length 200, arrow 16 and thumb 20 give start 26 and span 148, so f = 0.5 puts the centre at
    // 100. The span is zero or negative when the bar is too short for the thumb to travel.
    int start, span, centre;
    SScrollTrack(int length, int arrow, int thumb, float f) {
        start = arrow + thumb / 2;
        span = length - 2 * start;
        centre = scrollTruncated(static_cast<float>(span) * f + static_cast<float>(start));
    }
};

// Anybody's mouse button still down on the component.
bool scrollPressedByAButton(const CComponent* component) {
    // The pointers are only compared, so a null target simply doesn't match.
    for (const SafePtr<CComponent>* target : {&leftButtonTarget, &middleButtonTarget, &rightButtonTarget})
        if (target->get() == component) return true;
    return false;
}

}  // namespace

// ---- CScrollBar ----

CScrollBar::CScrollBar(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

void CScrollBar::valueChanged() { notice(this, kNoticeValue, 0); }

// The minimum is tested last, so it wins if the range is reversed. NaN has to be caught first
// because it would pass both comparisons unchanged.
float CScrollBar::clampToRange(float v) const {
    if (std::isnan(v)) return minimum;
    if (v > maximum) v = maximum;
    if (v < minimum) v = minimum;
    return v;
}

void CScrollBar::moveValueTo(float v) {
    v = clampToRange(v);
    // An unchanged value stops here without a notice, which also ends a chain of controls that set
    // each other to the same value.
    if (v == value) return;
    value = v;
    valueChanged();
}

void CScrollBar::setSize(int newWidth, int newHeight) {
    // -1 keeps the current size in that direction.
    const int w = newWidth == -1 ? width : newWidth;
    const int h = newHeight == -1 ? height : newHeight;
    int minW = 0, minH = 0;
    // The orientation comes from the requested size, before the minimum is applied, by the same
    // rule as isHorizontal: a square bar is vertical.
    if (h < w) {
        const CPackedBitmap* left = widgetPieceFrame(pieces[kLeft], frame);
        const CPackedBitmap* right = widgetPieceFrame(pieces[kRight], frame);
        minW = scrollWidthOf(left) + scrollWidthOf(right) + (hThumb ? hThumb->commonWidth : 0);
        minH = right ? right->height : scrollHeightOf(left);
    } else {
        const CPackedBitmap* top = widgetPieceFrame(pieces[kTop], frame);
        const CPackedBitmap* bottom = widgetPieceFrame(pieces[kBottom], frame);
        minW = bottom ? bottom->width : scrollWidthOf(top);
        minH = scrollHeightOf(top) + scrollHeightOf(bottom) + (vThumb ? vThumb->commonHeight : 0);
    }
    CComponent::setSize(std::max(w, minW), std::max(h, minH));
}

void CScrollBar::draw() {
    const bool horizontal = isHorizontal();
    // An empty or reversed range is drawn as disabled, even on an enabled bar.
    const bool usable = isEnabled() && maximum > minimum;
    const int decFrame = !usable ? 2 : decHeld ? 1 : 0;
    const int incFrame = !usable ? 2 : incHeld ? 1 : 0;
    const CPackedBitmap* track = widgetPieceFrame(pieces[horizontal ? kBack : kAltBack], usable ? 0 : 1);
    if (track) {
        if (horizontal)
            tile(0, 0, width, track->height, track, this);
        else
            tile(0, 0, track->width, height, track, this);
    }
    const CPackedBitmap* dec = widgetPieceFrame(pieces[horizontal ? kLeft : kTop], decFrame);
    if (arrowsShown) {
        if (dec) drawBitmap(0, 0, dec);
        if (const CPackedBitmap* inc = widgetPieceFrame(pieces[horizontal ? kRight : kBottom], incFrame))
            drawBitmap(horizontal ? width - inc->width : 0, horizontal ? 0 : height - inc->height, inc);
    }
    // Leaving here also guarantees a positive range for the division that places the thumb.
    if (!usable) return;
    const CPackedBitmap* thumb = widgetPieceFrame(horizontal ? hThumb : vThumb, dragging ? 1 : 0);
    if (!thumb) return;
    const int along = horizontal ? thumb->width : thumb->height;
    // The decreasing arrow's length stands for both ends, as in mouseNotice, so the two arrows are
    // expected to be equally long.
    const int arrow = !arrowsShown ? 0 : horizontal ? scrollWidthOf(dec) : scrollHeightOf(dec);
    const SScrollTrack at(horizontal ? width : height, arrow, along, (value - minimum) / (maximum - minimum));
    if (horizontal)
        drawBitmap(at.centre - along / 2, 2, thumb);
    else
        drawBitmap(2, at.centre - along / 2, thumb);
}

// Works out the same thumb position as draw, then runs it backwards to get a value from the
// pointer. A press is tested against the arrows first, then the thumb, then the track; a drag
// counts only if the press took hold of the thumb.
void CScrollBar::mouseNotice(SMouseNotice& mouse) {
    // Whoever the button-up was meant for: an arrow or a drag never sticks.
    if (mouse.isButtonUp()) {
        decHeld = incHeld = dragging = 0;
        dragOffset = 0;
        return;
    }
    if (!mouse.isFor(this)) return;
    const bool horizontal = isHorizontal();
    // The pointer's distance along the bar, measured from its left or top edge.
    const int q = horizontal ? mouse.x - x : mouse.y - y;
    const int length = horizontal ? width : height;
    const CPackedBitmapSet* thumbSet = horizontal ? hThumb : vThumb;
    const int along = !thumbSet ? 0 : horizontal ? thumbSet->commonWidth : thumbSet->commonHeight;
    const CPackedBitmapSet* decSet = pieces[horizontal ? kLeft : kTop];
    const int arrow = !arrowsShown || !decSet ? 0 : horizontal ? decSet->commonWidth : decSet->commonHeight;
    // A range that isn't positive puts the thumb at the start instead of dividing by zero.
    const float f = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
    const SScrollTrack at(length, arrow, along, f);
    const float range = maximum - minimum;
    if (mouse.isButtonDown()) {
        decHeld = incHeld = dragging = 0;
        if (arrowsShown) {
            // The arrow zones reach half a thumb into the track, to where the thumb's centre can't
            // go. With start 26, a press at 20 counts as the arrow even if the arrow is 16 long.
            // The value itself moves later, in idle.
            decHeld = q < at.start;
            if (decHeld) return;
            incHeld = q > length - at.start;
            if (incHeld) return;
        }
        dragging = at.centre - along / 2 <= q && q <= at.centre + along / 2;
        if (dragging) {
            // Remembers how far the centre lies from the pointer, so that the thumb doesn't jump
            // to the pointer when the drag begins.
            dragOffset = at.centre - q;
            return;
        }
        // A track without room for the thumb to travel maps no position to a value.
        if (at.span <= 0) return;
        // The inverse of SScrollTrack: with start 26, span 148 and a range of 0 to 100, a press at
        // 137 gives 111 / 148 * 100 = 75.
        float v = range * static_cast<float>(q - at.start) / static_cast<float>(at.span) + minimum;
        // With a page step the pointer only picks the direction: from 50 with a step of 10, a
        // press at 75 gives 60.
        if (pageStep != 0) v = value < v ? value + pageStep : value - pageStep;
        moveValueTo(v);
    } else if (mouse.isDrag() && dragging && at.span > 0) {
        // Adding dragOffset turns the pointer back into the thumb's centre. Gripped at 95 with the
        // centre at 100, the offset is 5, so dragging to 132 maps 137 and gives 75. moveValueTo
        // clamps a pointer beyond the ends.
        moveValueTo(range * static_cast<float>(dragOffset - at.start + q) / static_cast<float>(at.span) + minimum);
    }
}

int CScrollBar::getValue() const { return scrollTruncated(value); }

// Whole numbers beyond 16777216 may be rounded, since the value is kept as a float.
void CScrollBar::setValue(int n) { moveValueTo(static_cast<float>(n)); }

// Once the clamp holds the value at an end, moveValueTo sees no change and a held arrow sends no
// more notices.
void CScrollBar::idle() {
    // A button-up over a disabled component reaches nobody: the arrow lets go all the same.
    if ((decHeld || incHeld) && !scrollPressedByAButton(this)) decHeld = incHeld = 0;
    if (decHeld)
        moveValueTo(value - step);
    else if (incHeld)
        moveValueTo(value + step);
}

void CScrollBar::clearPieces() {
    CComponent::clearPieces();
    hThumb = vThumb = nullptr;
}

void CScrollBar::loadPieces() {
    CComponent::loadPieces();
    hThumb = bitmap("HTHUMB");
    vThumb = bitmap("VTHUMB");
}

// ---- CSlider ----

CSlider::CSlider(const char* widgetName) : CScrollBar(widgetName) {
    arrowsShown = 0;
    setName("Slider");
    // The scroll bar bound the widget before the slider's own pieces could be read.
    if (themeData) {
        // Virtual calls made while CScrollBar is being constructed stop at its own versions, so
        // the tick artwork is read only by this second pass.
        clearPieces();
        loadPieces();
    }
}

CSlider::~CSlider() { delete[] valueFormat; }

void CSlider::valueChanged() {
    if (snap) {
        // The finer of the two intervals is the grid, and one that isn't positive turns snapping
        // off. With 5, a value of 52 becomes 54.5 / 5 = 10.9, cut to 10, giving 50; 52.5 gives 55.
        const float i = std::min(largeInterval, smallInterval);
        // Toward zero; + 0 turns a snapped -0 into 0.
        if (i > 0) value = std::trunc((value + i * 0.5f) / i) * i + 0.0f;
    }
    CComponent* label = valueLabel;
    if (label && !showingValue_) {
        showingValue_ = true;
        char text[kFormatBuffer];
        formatValue(text);
        label->setText(text);
        label->setValue(scrollTruncated(value));
        showingValue_ = false;
    }
    // Sent last, so the receiver finds the value snapped and the label already updated.
    notice(this, kNoticeValue, 0);
}

void CSlider::formatValue(char (&out)[kFormatBuffer]) const {
    // The format is checked at every use, since valueFormat is a public field. "%.0f of %.0f"
    // shows "50 of 100"; arguments the format doesn't use are ignored.
    const char* format = valueFormat && isSliderFormatUsable(valueFormat) ? valueFormat : "%.0f";
    std::snprintf(out, sizeof out, format, static_cast<double>(value), static_cast<double>(maximum),
                  static_cast<double>(minimum));
}

void CSlider::draw() {
    const bool horizontal = isHorizontal();
    const int thumbFrame = !isEnabled() ? 2 : dragging ? 1 : 0;
    const CPackedBitmap* thumb = widgetPieceFrame(horizontal ? hThumb : vThumb, thumbFrame);
    const CPackedBitmap* track = widgetPieceFrame(pieces[horizontal ? kBack : kAltBack], isEnabled() ? 0 : 1);
    if (track) {
        if (horizontal) {
            // Centres the track across the thumb's thickness: a thumb 16 high and a track 6 high
            // give y0 = 5.
            const int y0 = (scrollHeightOf(thumb) - track->height) / 2;
            tile(0, y0, width, y0 + track->height, track, this);
        } else {
            const int x0 = (scrollWidthOf(thumb) - track->width) / 2;
            tile(x0, 0, x0 + track->width, height, track, this);
        }
    }
    const int length = horizontal ? width : height;
    const int along = !thumb ? 0 : horizontal ? thumb->width : thumb->height;
    const int half = along / 2;
    // Half the thumb stands outside the slider at either end, over the ticks at the ends: the
    // clip widens along the bar while they are drawn, still inside the parent and the screen.
    const CDrawSurface* up =
        parent && static_cast<CComponent*>(parent) != this ? static_cast<CComponent*>(parent) : nullptr;
    const CDrawSurface wide(horizontal ? x - half : x, horizontal ? y : y - half, horizontal ? width + 2 * half : width,
                            horizontal ? height : height + 2 * half, up);
    // The clip belongs to the component and outlives this call, so the widened one must be undone
    // after the ticks.
    const int saved[4] = {clipLeft, clipTop, clipRight, clipBottom};
    clipLeft = wide.clipLeft;
    clipTop = wide.clipTop;
    clipRight = wide.clipRight;
    clipBottom = wide.clipBottom;
    if (thumb) {
        // An empty range puts the thumb at the start rather than dividing by it.
        const float f = maximum != minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
        const int p = scrollTruncated(static_cast<float>(length) * f);
        if (horizontal)
            drawBitmap(p - half, 0, thumb);
        else
            drawBitmap(0, p - half, thumb);
    }
    drawSliderTicks(horizontal ? scrollHeightOf(thumb) : scrollWidthOf(thumb));
    clipLeft = saved[0];
    clipTop = saved[1];
    clipRight = saved[2];
    clipBottom = saved[3];
}

void CSlider::drawSliderTicks(int offset) const {
    const bool horizontal = isHorizontal();
    const int length = horizontal ? width : height;
    const float range = maximum - minimum;
    struct STickRow {
        bool shown;
        float interval;
        const CPackedBitmap* tick;
        bool farEnd;  // a tick at the far end too
    };
    const STickRow rows[] = {
        {showLargeTicks != 0, largeInterval, horizontal ? hLargeTick : vLargeTick, true},
        {showSmallTicks != 0 && length > 0, smallInterval, horizontal ? hSmallTick : vSmallTick, false},
    };
    for (const STickRow& row : rows) {
        // The comparisons are negated so that a NaN interval or range skips the row too.
        if (!row.shown || !(row.interval > 0) || !row.tick || !(range >= row.interval)) continue;
        // Pixels between ticks: a length of 200, a range of 100 and an interval of 10 give 20,
        // hence 11 large ticks from 0 to 200.
        const float d = static_cast<float>(length) / (range / row.interval);
        // Ticks closer than a pixel would fill the row: none rather than a long loop.
        if (!(d >= 1) || length < 0) continue;
        for (int i = 0;; ++i) {
            // Multiplying afresh keeps rounding errors from adding up along the row.
            const float t = static_cast<float>(i) * d;
            if (row.farEnd ? t > static_cast<float>(length) : t >= static_cast<float>(length)) break;
            if (horizontal)
                drawBitmap(static_cast<int>(t), offset, row.tick);
            else
                drawBitmap(offset, static_cast<int>(t), row.tick);
        }
    }
}

const char* CSlider::getText(char* buffer, std::size_t size) const { return copyWidgetText(valueFormat, buffer, size); }

void CSlider::setText(const char* text) {
    char* copy = nullptr;
    if (text && *text) {
        // The copy is made before the old format is freed, so `text` may point into valueFormat
        // itself.
        copy = new char[std::strlen(text) + 1];
        std::strcpy(copy, text);
    }
    delete[] valueFormat;
    valueFormat = copy;
    valueChanged();
}

void CSlider::clearPieces() {
    CScrollBar::clearPieces();
    hLargeTick = hSmallTick = vLargeTick = vSmallTick = nullptr;
}

void CSlider::loadPieces() {
    CScrollBar::loadPieces();
    hLargeTick = bitmapFrame("HLTICK");
    hSmallTick = bitmapFrame("HSTICK");
    vLargeTick = bitmapFrame("VLTICK");
    vSmallTick = bitmapFrame("VSTICK");
}

void CSlider::setValueLabel(CComponent* label) {
    valueLabel = label;
    // Fills the new label at once; the notice goes out even though the value may be the same.
    valueChanged();
}

// snprintf trusts the format about the number and type of its arguments, so each conversion
// accepted here has to match one of the doubles formatValue passes. "%.1f / %.0f" passes; "%d",
// "%s" and "%*f" don't.
bool isSliderFormatUsable(const char* format) {
    if (!format) return false;
    int conversions = 0;
    // At most three digits: wider fields or longer precisions only fill the cut-off buffer.
    auto skipNumber = [](const char*& p) {
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            // "%999f" passes and "%1000f" doesn't. No digits at all is fine, as in "%.f".
            if (++digits > 3) return false;
        }
        return true;
    };
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it isn't counted.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        if (!skipNumber(p)) return false;
        if (*p == '.') {
            ++p;
            if (!skipNumber(p)) return false;
        }
        // An 'l' changes nothing for a floating conversion: "%lf" also takes a double.
        if (*p == 'l') ++p;
        // The end of the text needs its own test because strchr also finds the terminating zero;
        // without it a trailing "%" would pass and the loop would step past the end.
        if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
        if (++conversions > 3) return false;
    }
    return true;
}

// ---- CScrollArea ----

CScrollArea::CScrollArea(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

void CScrollArea::draw() {
    // Drawn first so that the artwork covers it.
    drawPlaceholder(*this);
    CComponent::draw();
}
