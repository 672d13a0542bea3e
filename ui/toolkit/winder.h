// The frame of a toolkit window: a title area holding the title text and the close, minimise
// and zoom buttons, a client area that takes the window's controls, a border drawn from the
// theme, dragging by the title and an optional resizer. The window listens to its own event
// notices, so a window class reacts to its controls by overriding eventNotice. Every window
// is in the desktop's window list from construction to destruction.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/toolkit/component.h"
#include "ui/toolkit/labels.h"

class CPBGButton;
class CWindowResizeAttachment;

inline constexpr std::uint32_t kNoticeClose = makeTag("clos");
inline constexpr std::uint32_t kMinimizeButtonId = makeTag("MINI");
inline constexpr std::uint32_t kZoomButtonId = makeTag("ZOOM");

// Window flags.
enum : std::uint32_t {
    kWinderResizable = 0x02,
    kWinderMovable = 0x04,
    kWinderBorder = 0x08,
    kWinderTitle = 0x10,
};
// dragState while the title is being dragged.
inline constexpr std::uint32_t kWinderMoving = 0x10;

class CWinder : public CContainer, public CEventNotice {
public:
    // The theme widget of the window.
    explicit CWinder(const char* widgetName = "Window");
    ~CWinder() override;
    CWinder(const CWinder&) = delete;
    CWinder& operator=(const CWinder&) = delete;

    // Into the client area.
    void addChild(CComponent* child) override;
    void endRadioGroup() override;
    void setRadioGroup(void* group) override;
    void* getRadioGroup() const override;
    virtual void endTitleRadioGroup();
    virtual void setTitleRadioGroup(void* group);
    virtual void* getTitleRadioGroup() const;
    // 1 hides the window on close, 2 deletes it.
    virtual int closeMode() const;
    // No window zooms: answers 0 and changes nothing.
    virtual int toggleZoom(bool flag);

    // The component's, then 'open'.
    void addTo(CContainer* container, std::uint32_t newId) override;
    void drawBackground() override;
    void draw() override;
    void drawForeground() override;
    void mouseNotice(SMouseNotice& mouse) override;
    // Keeps the title and client areas; empties the client area.
    void removeAllChildren() override;
    // The window's listeners only, unless propagateNotices is set.
    int notice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    const char* getText(char* buffer, std::size_t size) const override;
    void setText(const char* text) override;
    // Lays the title, the client area and the buttons out.
    void updateClip() override;
    // Binds the widget, then the title's and the buttons' widgets its options name.
    void applyTheme(const char* widgetName, std::uint32_t themeId) override;
    // Also the title's and the client area's; the height follows the change of line height.
    void setFont(CBitFont* textFont) override;

    void setTitle(const char* text);
    void show(bool flag) { setVisible(flag); }
    void setClientSize(int clientWidth, int clientHeight);
    void setBorderVisible(bool flag);
    void setTitleVisible(bool flag);
    void setResizable(bool flag);
    void setMovable(bool flag);
    void setTransparent(bool flag);
    void showCloseButton(bool flag);
    void showMinimizeButton(bool flag);
    void showZoomButton(bool flag);
    bool isCloseButtonShown() const;
    bool isMinimizeButtonShown() const;
    bool isZoomButtonShown() const;
    bool isResizable() const { return (flags & kWinderResizable) != 0; }
    bool isMovable() const { return (flags & kWinderMovable) != 0; }
    bool isBorderVisible() const { return (flags & kWinderBorder) != 0; }
    bool isTitleVisible() const { return (flags & kWinderTitle) != 0; }
    bool isTransparent() const { return transparent != 0; }
    int getBorderSize() const { return leftBorder; }
    const char* getTitleText() const;
    // The frame sizes from the LEFT, RIGHT, TOP and BOTTOM pieces; `fallback` for a missing one.
    void computeBorders(int fallback);
    // The keyboard focus is the window or inside it.
    bool hasFocus() const;
    // toggleZoom on every window of the desktop's list.
    static void zoomAllWindows(bool flag);

    std::uint32_t flags = 0;
    std::uint32_t dragState = 0;
    std::int32_t pressX = 0, pressY = 0;
    std::int32_t pressWidth = 0, pressHeight = 0, pressLeft = 0, pressTop = 0;
    std::uint8_t propagateNotices = 0;
    std::uint8_t transparent = 0;
    std::int32_t bottomBorder = 4, leftBorder = 4, rightBorder = 4, topBorder = 4;
    std::int32_t titleMarginTop = 2, titleMarginLeft = 2, titleMarginRight = 2, titleMarginBottom = 2;
    std::int32_t titleTextX = 0;
    std::int32_t savedWidth = 0, savedHeight = 0, savedX = 0, savedY = 0;
    std::int32_t pendingX = 0, pendingY = 0;
    std::int32_t pendingMove = 0;
    std::int32_t autoDelete = 0;
    CBorderArea titleArea{"WindowTitle"};
    CBorderArea clientArea{nullptr};
    std::int32_t buttonMargin = 5;
    std::int32_t buttonGap = 2;
    std::int32_t buttonY = -1;
    CPBGButton* closeButton = nullptr;           // owned by the title area
    CPBGButton* minimizeButton = nullptr;        // owned by the title area
    CPBGButton* zoomButton = nullptr;            // owned by the title area
    CWindowResizeAttachment* resizer = nullptr;  // one reference is the window's

private:
    void layoutButtons(int titleHeight);
    bool laidOut_ = false;  // the areas are placed only once construction has made them children
};

// The desktop's windows (`CDesktop::windowList`), oldest first; the list never deletes them.
class CWinderList : public DSTypedList<CWinder> {
public:
    CWinderList() : DSTypedList(true) {}
};

class CWinderIter : public DSTypedIter<CWinder> {
public:
    using DSTypedIter::DSTypedIter;
};
