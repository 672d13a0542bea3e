// The toolkit's animated and auxiliary displays: a label whose text scrolls across (or up)
// once after each new text, a news ticker of queued messages moving right to left, a
// progress bar that shows a value in a range or an animation when none applies, and a gauge
// placeholder that shows a fixed icon. Movement follows the clock (1,179,648 ticks a second).
#pragma once
#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/labels.h"

class CPackedBitmap;
class CPackedBitmapSet;

// The icon of components that show no content of their own; loaded from
// "ui\icons\plachold.pbm" by the first drawing that finds it empty.
extern CPackedBitmap placeholderBitmap;
// The placeholder at (0, 0) of the surface.
void drawPlaceholder(const CDrawSurface& surface);

class CMarquee : public CLabel {
public:
    explicit CMarquee(const char* widgetName = "Marquee");

    // setLabel(text, true).
    void setLabel(const char* newText) override;
    // Draws at the offsets, then moves the text on by the time since the last movement.
    void drawTextAt(const char* line, int atY, int atX) override;
    // Restarting puts the text just outside the right (or bottom) edge.
    virtual void setLabel(const char* newText, bool restart);

    float xOffset = 0, yOffset = 0;
    float xEnd = 0, yEnd = 0;
    float xSpeed = 25;  // pixels a second to the left
    float ySpeed = 0;   // pixels a second upwards
    std::int32_t lastTicks = 0;
};

class CHorizMarquee : public virtual CComponent {
public:
    struct SMessage {
        StringSB text;
        std::int32_t x = 0;  // the left end
        std::int32_t width = 0;
        std::uint8_t repeat = 0;  // queued again once it has left
    };
    class SMessageList : public DSTypedList<SMessage> {
    public:
        SMessageList() : DSTypedList(false) {}
    };
    class SMessageIter : public DSTypedIter<SMessage> {
    public:
        using DSTypedIter::DSTypedIter;
    };

    explicit CHorizMarquee(const char* widgetName = "HorizMarquee");

    // Drops the messages beyond the right edge and cuts the one crossing it after the first
    // word that reaches the edge.
    virtual void trimToWidth();
    // Queued a gap (speed pixels) behind the last message, never inside the ticker.
    virtual void addMessage(const char* text, bool repeat);

    void draw() override;
    void loadPieces() override;

    std::int32_t textColour[3] = {};
    SMessageList messages;
    float speed = 25;  // pixels a second, and the gap between messages
    std::int32_t lastTicks = 0;

private:
    // Appends the message behind the last one (at the right edge when the queue is empty).
    void queueAtEnd(SMessage* message);
};

class CProgressIndicator : public virtual CComponent {
public:
    explicit CProgressIndicator(const char* widgetName = "Progress");

    virtual void setIndeterminate(bool flag);
    // The value follows into the range.
    virtual void setMinimum(int n);
    virtual void setMaximum(int n);
    virtual void setProgress(int n);

    void draw() override;
    void clearPieces() override;
    void loadPieces() override;

    std::int32_t indeterminate = 0;
    std::int32_t animPos = -10;  // the stripes' offset, or the animation's frame
    std::int32_t lastTicks = 0;
    std::int32_t frameRate = 10;  // animation frames a second
    std::int32_t minimum = 0;
    std::int32_t maximum = 100;
    std::int32_t value = 0;
    std::int32_t barColour[3] = {0, 255, 0};
    CPackedBitmapSet* animation = nullptr;
    const CPackedBitmap* barFrame = nullptr;  // the filled part's tile
};

class CPBGGauge : public virtual CComponent {
public:
    explicit CPBGGauge(const char* widgetName = "Gauge");

    void draw() override;
};
