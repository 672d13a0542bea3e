// The image canvas ('canv'): a control showing a picture larger than itself. Graphic objects
// draw the picture into the canvas's own buffer, which may be larger than the visible part and
// moves (and is redrawn) only when a scroll leaves it; each frame the visible part goes
// straight into the frame buffer. Scroll bars at the right and bottom edges scroll it; clicks,
// double clicks and moves on the picture go to the parent as 'canv' notices.
#pragma once

#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/uiobject.h"
#include "ui/toolkit/uisurface.h"

class CScrollBar;
class CStream;

inline constexpr std::uint32_t kNoticeCanvas = makeTag("canv");
inline constexpr std::uint32_t kCanvasClick = makeTag("CVcl");
inline constexpr std::uint32_t kCanvasDoubleClick = makeTag("CVdb");
inline constexpr std::uint32_t kCanvasMove = makeTag("CVmv");

class CUIImageCanvas : public CUISurface, public CContainer, public CZylStreamContainer, public CEventNotice {
public:
    static constexpr int kScrollBarThickness = 14;

    // Centred in the parent (or on the screen), never at a negative place.
    explicit CUIImageCanvas(CContainer* parent);
    // The template form; hears its own scroll bars.
    CUIImageCanvas(CStream& stream, CContainer* parent);
    ~CUIImageCanvas() override;
    CUIImageCanvas(const CUIImageCanvas&) = delete;
    CUIImageCanvas& operator=(const CUIImageCanvas&) = delete;

    std::uint32_t typeTag() const override { return makeTag("canv"); }
    // 'hscr', 'vscr'; others as the UI object's.
    int handleTag(const char* tagText, CStream& stream) override;
    // The UI object's body, then "vscr" and "hscr"; the scroll bars are not written.
    void writeBody(CStream& stream) override;

    void setSize(int newWidth, int newHeight) override;
    void draw() override;
    void mouseNotice(SMouseNotice& mouse) override;
    void setPortRect(const SUIRect& rect) override;
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override;

    virtual void createBuffer(const SUIRect& rect);
    virtual void createViewBuffer();
    // For the frame buffer's depth: 'ARGB' at 32 bits, '1555' at 16, none at others.
    virtual void allocateBuffer(const SUIRect& rect);
    virtual void redrawBuffer(bool redraw);
    // The range of view origins.
    virtual void scrollLimits(SUIRect& out) const;
    // The view's top-left in content coordinates.
    virtual void viewOrigin(SUIPoint& out) const;
    // Content coordinates of the wanted view origin; ignored while a scroll is running.
    virtual void scrollTo(std::int32_t x, std::int32_t y, bool redraw);
    virtual void showVerticalScrollBar(bool on);
    virtual void showHorizontalScrollBar(bool on);
    virtual void updateView();
    void updateScrollRanges();

    // The visible size: the control less its scroll bars.
    std::int32_t visibleWidth() const;
    std::int32_t visibleHeight() const;

    SUIPoint lastMouse{-1, -1};
    SUIRect view;  // in buffer pixels
    bool needsRedraw = false;
    bool inScroll = false;
    CScrollBar* verticalBar = nullptr;    // a child
    CScrollBar* horizontalBar = nullptr;  // a child

protected:
    // The depth the buffer is made for: the frame buffer's.
    virtual int bufferBits() const;

private:
    void copyViewToFrame();
    void setBarValue(CScrollBar* bar, std::int32_t value);
};
