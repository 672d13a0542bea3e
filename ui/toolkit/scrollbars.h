// Scroll bars and sliders: a float value between a minimum and a maximum that the user moves
// with the arrows, the thumb and clicks on the track, reported with 'valu'. A bar wider than
// high is horizontal (LEFT, RIGHT, BACK and the thumb HTHUMB); any other is vertical (TOP,
// BOTTOM, ALTBACK and VTHUMB). Arrows show frame 0 normal, 1 held, 2 disabled; tracks 0 and 1
// disabled; thumbs 0 and 1 while dragged. The scroll area only shows the placeholder icon.
#pragma once
#include <cstddef>
#include <cstdint>

#include "support/safeptr.h"
#include "ui/toolkit/component.h"

class CPackedBitmap;
class CPackedBitmapSet;

inline constexpr std::uint32_t kNoticeValue = makeTag("valu");

class CScrollBar : public virtual CComponent {
public:
    explicit CScrollBar(const char* widgetName = "Scrollbar");

    // 'valu'.
    virtual void valueChanged();

    // Raised to the bar's minimum size: its arrows and the thumb along it, an arrow across.
    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    // Truncated toward zero.
    int getValue() const override;
    // Clamped; 'valu' only when the value changes.
    void setValue(int n) override;
    // A held arrow moves the value by one step a frame.
    void idle() override;
    void clearPieces() override;
    void loadPieces() override;

    bool isHorizontal() const { return width > height; }

    float minimum = 0;
    float maximum = 100;
    float value = 50;
    float pageStep = 0;  // 0: a track click jumps to the pointer
    std::int32_t dragOffset = 0;
    float step = 1;
    std::uint8_t dragging = 0;
    std::uint8_t decHeld = 0;
    std::uint8_t incHeld = 0;
    std::uint8_t arrowsShown = 1;
    CPackedBitmapSet* hThumb = nullptr;
    CPackedBitmapSet* vThumb = nullptr;

protected:
    float clampToRange(float v) const;
    // value = v clamped, then valueChanged, when that changes it.
    void moveValueTo(float v);
};

class CSlider : public CScrollBar {
public:
    static constexpr std::size_t kFormatBuffer = 256;

    explicit CSlider(const char* widgetName = "Slider");
    ~CSlider() override;
    CSlider(const CSlider&) = delete;
    CSlider& operator=(const CSlider&) = delete;

    // Snaps, shows the value in the value label, then 'valu'.
    void valueChanged() override;
    void draw() override;
    // The value format; empty without one.
    const char* getText(char* buffer, std::size_t size) const override;
    // The value format (none for an empty text), then valueChanged.
    void setText(const char* text) override;
    void clearPieces() override;
    void loadPieces() override;

    // Not owned; forgotten when it goes. Then valueChanged.
    void setValueLabel(CComponent* label);
    // The label's text for the value: the format (when it passes isSliderFormatUsable, else
    // "%.0f") given the value, the maximum and the minimum, cut to kFormatBuffer - 1 characters.
    void formatValue(char (&out)[kFormatBuffer]) const;

    const CPackedBitmap* hLargeTick = nullptr;
    const CPackedBitmap* hSmallTick = nullptr;
    const CPackedBitmap* vLargeTick = nullptr;
    const CPackedBitmap* vSmallTick = nullptr;
    float largeInterval = 10;
    float smallInterval = 5;
    std::uint8_t snap = 0;
    std::uint8_t showLargeTicks = 0;
    std::uint8_t showSmallTicks = 0;
    char* valueFormat = nullptr;  // owned; none means "%.0f"
    SafePtr<CComponent> valueLabel;

private:
    // The tick rows `offset` below (right of) the bar's edge.
    void drawSliderTicks(int offset) const;
    // Set while the value label is updated: a label that is this slider, or a slider showing
    // this one, would otherwise update it back without end.
    bool showingValue_ = false;
};

// Whether a value format (from a template, so anyone's text) may be given the slider's three
// doubles: only plain text, "%%" and at most three floating conversions (f F e E g G a A)
// with flags, a width and a precision of at most three digits each; no '*', no positions,
// no length other than 'l'.
bool isSliderFormatUsable(const char* format);

// A container that shows the placeholder icon under its artwork; it does not scroll.
class CScrollArea : public CContainer {
public:
    explicit CScrollArea(const char* widgetName = "ScrollArea");

    void draw() override;
};
