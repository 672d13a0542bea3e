/*
 * Draws displays that move themselves as they are drawn: each draw shows the present state, then
 * advances it for the next one. The marquee and the ticker measure the clock ticks since their
 * last movement, kept in lastTicks, and turn them into pixels by their speed. The progress bar
 * clamps its value in the setters, so draw() can rely on the range, and picks a tile, a plain
 * fill, animation frames or stripes by what the theme supplied. The gauge shows a shared icon
 * loaded on demand.
 */
#include "ui/toolkit/progress.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/drawsurface.h"
#include "engine/packedbitmap.h"
#include "wincore/clock.h"

CPackedBitmap placeholderBitmap;

namespace {

std::int32_t progressNow() { return static_cast<std::int32_t>(readTicks()); }

// Clock ticks between then and now, whichever way the 32-bit clock turned.
std::int64_t progressTicksSince(std::int32_t then) {
    // The unsigned subtraction wraps without overflow: from 2147483647 to -2147483648 the gap is
    // 1. The result is widened before abs(), since the lowest 32-bit value has no positive
    // counterpart.
    const auto gap =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(progressNow()) - static_cast<std::uint32_t>(then));
    return std::abs(static_cast<std::int64_t>(gap));
}

// Float to int toward zero, held to the int range.
int progressTruncated(double v) {
    // NaN would pass through clamp() unchanged, and converting it or an out-of-range value to int
    // is undefined.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Leaves the colour untouched when the theme does not name it, so the caller's default stands.
void progressThemeColour(const CArtwork& art, const char* name, std::int32_t (&out)[3]) {
    if (const CWidgetData::SColourEntry* c = art.colour(name)) {
        out[0] = c->r;
        out[1] = c->g;
        out[2] = c->b;
    }
}

}  // namespace

void drawPlaceholder(const CDrawSurface& surface) {
    if (placeholderBitmap.isEmpty()) placeholderBitmap.loadPBM("ui\\icons\\plachold.pbm");
    surface.drawBitmap(0, 0, &placeholderBitmap);
}

// ---- CMarquee ----

CMarquee::CMarquee(const char* widgetName) : CLabel(widgetName) {}

void CMarquee::setLabel(const char* newText) { setLabel(newText, true); }

// The base label takes the text first, because the ends are measured from the stored text and its
// line breaks. A marquee 200 wide with a text of 120 runs from offset 200 to -120. An axis with
// speed 0 keeps offset and end at 0. Without a restart only the label changes.
void CMarquee::setLabel(const char* newText, bool restart) {
    CLabel::setLabel(newText);
    if (!restart) return;
    xOffset = yOffset = xEnd = yEnd = 0;
    setDrawFont(font);
    if (xSpeed > 0) {
        xOffset = static_cast<float>(width);
        xEnd = -static_cast<float>(textWidth(text));
    }
    if (ySpeed > 0) {
        yOffset = static_cast<float>(height);
        yEnd = -static_cast<float>(fontHeight() * (lineBreakCount + 1));
    }
    lastTicks = progressNow();
}

void CMarquee::drawTextAt(const char* line, int atY, int atX) {
    CLabel::drawTextAt(line, progressTruncated(atY + yOffset), progressTruncated(atX + xOffset));
    const float elapsed = static_cast<float>(progressTicksSince(lastTicks)) / static_cast<float>(kTicksPerSecond);
    lastTicks = progressNow();
    xOffset -= elapsed * xSpeed;
    yOffset -= elapsed * ySpeed;
    // Holds the text at its end however long the pause was, so it rests there until a restart.
    if (xOffset < xEnd) xOffset = xEnd;
    if (yOffset < yEnd) yOffset = yEnd;
}

// ---- CHorizMarquee ----

CHorizMarquee::CHorizMarquee(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

// Places the message speed pixels behind the last one, but not left of the right edge. In a ticker
// 300 wide, a last message at 100 with width 80 gives max(205, 300) = 300.
void CHorizMarquee::queueAtEnd(SMessage* message) {
    if (const SMessage* last = messages.last()) {
        message->x = std::max(progressTruncated(static_cast<double>(last->x) + last->width + speed), width);
    } else {
        message->x = width;
        // Restarts the clock, or the time before this message came would count as movement in the
        // next draw.
        lastTicks = progressNow();
    }
    messages.append(message);
}

// Null text counts as empty. The width is measured once, here, so the font must be selected first;
// later steps rely on the stored width.
void CHorizMarquee::addMessage(const char* text, bool repeat) {
    setDrawFont(font);
    auto* message = new SMessage;
    message->text = text ? text : "";
    message->width = textWidth(message->text.text());
    message->repeat = repeat ? 1 : 0;
    queueAtEnd(message);
}

// A message with no space at or past the edge stays whole. The walk removes the item it has just
// been given, so it depends on the iterator allowing that.
void CHorizMarquee::trimToWidth() {
    SMessageIter walk(&messages);
    while (SMessage* message = walk.getItem(true)) {
        if (message->x > width) {
            messages.remove(message);
            delete message;
            continue;
        }
        if (message->x + message->width < width) continue;
        setDrawFont(font);
        const std::string whole = message->text.text();
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // The cast is needed because isspace() is undefined for negative char values.
            if (!std::isspace(static_cast<unsigned char>(whole[i]))) continue;
            const std::string before = whole.substr(0, i);
            const int w = textWidth(before.c_str());
            if (message->x + w < width) continue;
            message->text = before.c_str();
            message->width = w;
            break;
        }
    }
}

void CHorizMarquee::draw() {
    setDrawFont(font);
    CDrawSurface::setColor(textColour[0], textColour[1], textColour[2]);
    const int shift = progressTruncated(static_cast<double>(progressTicksSince(lastTicks)) / kTicksPerSecond * speed);
    lastTicks = progressNow();
    // A message queued again is met once more in this walk; after a long pause it could leave
    // again at once, so the walk stops at twice the messages it started with.
    std::uint32_t visits = 2 * messages.count();
    SMessageIter walk(&messages);
    while (visits-- > 0) {
        SMessage* message = walk.getItem(true);
        if (!message) break;
        if (message->x < width) drawText(message->x, 0, message->text.text());
        message->x = progressTruncated(static_cast<double>(message->x) - shift);
        // Gone once the right end is left of 0; a right end at exactly 0 still stays. The sum is
        // 64-bit because x may have been held at the lowest int.
        if (static_cast<std::int64_t>(message->x) + message->width >= 0) continue;
        // Removed before it is queued again, otherwise it would be lined up behind itself.
        messages.remove(message);
        if (message->repeat)
            queueAtEnd(message);
        else
            delete message;
    }
}

void CHorizMarquee::loadPieces() {
    CComponent::loadPieces();
    progressThemeColour(*this, "TEXT", textColour);
}

// ---- CProgressIndicator ----

CProgressIndicator::CProgressIndicator(const char* widgetName) {
    // White unless the theme gives the background a colour.
    backColour[0] = backColour[1] = backColour[2] = 255;
    // Comes after the white default, which would otherwise overwrite the theme's background
    // colour.
    applyTheme(widgetName, kCurrentTheme);
}

void CProgressIndicator::setIndeterminate(bool flag) { indeterminate = flag ? 1 : 0; }

void CProgressIndicator::setMinimum(int n) {
    minimum = std::min(n, maximum);
    value = std::max(value, minimum);
}

void CProgressIndicator::setMaximum(int n) {
    maximum = std::max(n, minimum);
    value = std::min(value, maximum);
}

void CProgressIndicator::setProgress(int n) { value = std::max(std::min(n, maximum), minimum); }

void CProgressIndicator::draw() {
    drawBackground(this, 0, 0, 0, 0);
    const CPackedBitmap* topPiece = widgetPieceFrame(pieces[kTop], frame);
    const CPackedBitmap* leftPiece = widgetPieceFrame(pieces[kLeft], frame);
    const int top = topPiece ? topPiece->height : 0;
    const int left = leftPiece ? leftPiece->width : 0;
    if (!indeterminate) {
        // An empty range fills nothing.
        const double range = static_cast<double>(maximum) - minimum;
        const int w =
            range > 0 ? progressTruncated((static_cast<double>(value) - minimum) / range * (width - 2 * left)) : 0;
        if (barFrame) {
            // The tile ends at left + w, where the animation's right edge W - left is at a full bar.
            tile(left, top, left + w, barFrame->height - top, barFrame, this);
        } else if (w > 0) {
            CDrawSurface::setColor(barColour[0], barColour[1], barColour[2]);
            fillRect(0, 0, w - 1, height - 1);
        }
    } else if (animation && animation->count > 0) {
        // Also catches the initial -10, which is a stripe offset and not a frame number.
        if (animPos < 0 || animPos >= animation->count) animPos = 0;
        const CPackedBitmap* shown = widgetPieceFrame(animation, animPos);
        const std::int64_t frameTicks = kTicksPerSecond / (frameRate > 0 ? frameRate : 10);
        // The frame was chosen above, so the step shows at the next draw. Time beyond the frame's
        // length is not carried over.
        if (progressTicksSince(lastTicks) > frameTicks) {
            ++animPos;
            lastTicks = progressNow();
        }
        if (shown) tile(left, top, width - left, shown->height - top, shown, this);
    } else {
        CDrawSurface::setColor(barColour[0], barColour[1], barColour[2]);
        // Stripes 10 wide every 20 pixels, both corners included. They move 2 pixels a draw,
        // whatever time has passed.
        for (int at = animPos; at < width; at += 20) fillRect(at, 0, at + 9, height - 1);
        animPos += 2;
        if (animPos > 10) animPos = -10;
    }
    drawBorder(this, 0, 0, 0, 0);
}

// Both pointers refer to bitmaps that came with the pieces, so they are dropped with them; draw()
// then uses plain colour until loadPieces() sets them again.
void CProgressIndicator::clearPieces() {
    animation = nullptr;
    barFrame = nullptr;
    CComponent::clearPieces();
}

void CProgressIndicator::loadPieces() {
    CComponent::loadPieces();
    progressThemeColour(*this, "LINE", barColour);
    barFrame = widgetPieceFrame(pieces[kAltBack], frame);
    animation = bitmap("INDBACK");
    // Reset first, so a theme without a rate does not inherit the previous theme's. Text that is
    // no number reads as 0 and ends at 10 too, and the clamp keeps huge values within 32 bits.
    frameRate = 10;
    const std::string* rate = nullptr;
    if (option("FRAMERATE", &rate) && rate)
        frameRate = static_cast<std::int32_t>(std::clamp(std::strtol(rate->c_str(), nullptr, 10), -1L, 1L << 30));
    // A rate of 0 or less would divide the frame time by it.
    if (frameRate <= 0) frameRate = 10;
}

// ---- CPBGGauge ----

CPBGGauge::CPBGGauge(const char* widgetName) { applyTheme(widgetName, kCurrentTheme); }

void CPBGGauge::draw() { drawPlaceholder(*this); }
