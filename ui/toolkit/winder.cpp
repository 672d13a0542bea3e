/*
 * Builds a window from a title area holding three buttons and a client area holding its children,
 * and keeps their rectangles in step with size, flags, art and font. updateClip is the one place
 * that computes this layout; methods that change a border, margin or button call it afterwards.
 * Showing or hiding the border or title resizes the window by the same amount, so the client area
 * keeps its size. For drawing, drawBackground shrinks the window to its client rectangle and
 * drawForeground restores it, so the two must run as a pair. A left press records where the mouse
 * and window were, and later drags are measured from there.
 */
#include "ui/toolkit/winder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/bitfont.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "ui/toolkit/attachmentkinds.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/uifonts.h"

namespace {

// The fallback serves art that has no such piece.
int winderPieceWidth(const CArtwork& art, const char* piece, int fallback) {
    const CPackedBitmap* f = art.bitmapFrame(piece);
    return f ? f->width : fallback;
}

int winderPieceHeight(const CArtwork& art, const char* piece, int fallback) {
    const CPackedBitmap* f = art.bitmapFrame(piece);
    return f ? f->height : fallback;
}

// The line height text of the font is laid out with (the built-in font's without one).
int winderLineHeight(CBitFont* textFont) {
    // The current font is shared by everything that draws, so it is put back after measuring.
    CBitFont* const current = CDrawSurface::font();
    CDrawSurface::setFont(textFont);
    const int h = CDrawSurface::fontHeight();
    CDrawSurface::setFont(current);
    return h;
}

// A button as large as its art (a new component covers the screen, and the art only widens it).
void fitWinderButton(CPBGButton* button) {
    button->CComponent::setSize(0, 0);
    button->loadPieces();
}

CPBGButton* makeWinderButton(const char* widgetName, const char* buttonName, std::uint32_t buttonId) {
    auto* button = new CPBGButton(widgetName);
    fitWinderButton(button);
    button->setName(buttonName);
    // An id of 0 leaves the component with the id it already has.
    if (buttonId) button->setId(buttonId);
    return button;
}

}  // namespace

CWinder::CWinder(const char* widgetName) {
    // The buttons come first because the layout reads their sizes without a null check.
    closeButton = makeWinderButton("WindowCloseButton", "Close Button", 0);
    minimizeButton = makeWinderButton("WindowMinimizeButton", "Minimize Button", kMinimizeButtonId);
    zoomButton = makeWinderButton("WindowZoomButton", "Zoom Button", kZoomButtonId);
    setFont(nullptr);
    computeBorders(4);
    titleMarginTop = titleMarginLeft = titleMarginRight = titleMarginBottom = 2;
    setResizable(false);
    setMovable(false);
    setBorderVisible(false);
    setMinimumSize(70, 20);
    setName("Winder");
    titleArea.setName("Title Area");
    clientArea.setName("Client Area");
    // The title shows only with its flag.
    titleArea.visible = 0;
    // The base version is named on purpose: this class's addChild puts a child into the client
    // area, which would nest the title area there and add the client area to itself.
    CContainer::addChild(&titleArea);
    CContainer::addChild(&clientArea);
    titleArea.addChild(closeButton);
    titleArea.addChild(minimizeButton);
    titleArea.addChild(zoomButton);
    // Until this is set, updateClip stops after the base step, so the calls above cannot lay out
    // areas that are not yet attached. The setSize below comes after it so that the areas can
    // follow the new size.
    laidOut_ = true;
    setSize(100, 75);
    // Inside a constructor this runs CWinder's own version even for a derived window. It also
    // replaces the title margins of 2 set above with 0.
    applyTheme(widgetName, kCurrentTheme);
    addEventNotice(this);
    if (desktop && desktop->windowList) desktop->windowList->append(this);
}

// Takes the window out of the list before another is activated, and sends the close notice while
// both areas are still attached. In a destructor that notice call reaches this class's version,
// not one overridden in a derived window.
CWinder::~CWinder() {
    if (desktop && desktop->windowList) desktop->windowList->remove(this);
    if (desktop) desktop->activateNextWindow(this);
    if (resizer) {
        resizer->release();
        resizer = nullptr;
    }
    notice(this, kNoticeClose, 0);
    // The areas are members, not separately allocated, so they are detached before their own
    // destructors run.
    CContainer::removeChild(&titleArea);
    CContainer::removeChild(&clientArea);
    // A window whose parent is itself counts as having none, the same test mouseNotice makes.
    if (CContainer* const up = parent; up && static_cast<CComponent*>(up) != this) up->removeChild(this);
}

// ---- children and groups ----

void CWinder::addChild(CComponent* child) { clientArea.addChild(child); }
// Ordinary radio groups go to the client area, where addChild puts the children; the title area
// keeps its own group apart.
void CWinder::endRadioGroup() { clientArea.endRadioGroup(); }
void CWinder::setRadioGroup(void* group) { clientArea.setRadioGroup(group); }
void* CWinder::getRadioGroup() const { return clientArea.getRadioGroup(); }
void CWinder::endTitleRadioGroup() { titleArea.endRadioGroup(); }
void CWinder::setTitleRadioGroup(void* group) { titleArea.setRadioGroup(group); }
void* CWinder::getTitleRadioGroup() const { return titleArea.getRadioGroup(); }

// mouseNotice deletes the window on 2 and only hides it on 1.
int CWinder::closeMode() const { return autoDelete ? 2 : 1; }

int CWinder::toggleZoom(bool) { return 0; }

void CWinder::zoomAllWindows(bool flag) {
    if (!desktop || !desktop->windowList) return;
    CWinderIter walker(desktop->windowList);
    while (CWinder* window = walker.getItem(true)) window->toggleZoom(flag);
}

void CWinder::addTo(CContainer* container, std::uint32_t newId) {
    // The base call comes first, so the open notice is sent once the window has been added; the
    // destructor sends the matching close notice.
    CComponent::addTo(container, newId);
    notice(this, kNoticeOpen, 0);
}

void CWinder::removeAllChildren() {
    for (CComponent* child : children()) {
        // The two areas are members that the layout depends on, so they stay; the title area also
        // keeps its buttons.
        if (child == &titleArea || child == &clientArea) continue;
        child->removeAllChildren();
        removeChild(child);
    }
    clientArea.removeAllChildren();
    // The focus may point at a child just removed, and hasFocus would go on using it.
    keyboardFocus = nullptr;
}

int CWinder::notice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    // Without propagation the notice ends here: it is handled by this window and answered with 1.
    if (propagateNotices) return CContainer::notice(component, event, data);
    handleNotice(component, event, data);
    return 1;
}

// ---- title ----

const char* CWinder::getText(char* buffer, std::size_t size) const {
    // A hidden title reads as null here, while getTitleText still gives the stored label.
    if (!isTitleVisible()) {
        copyWidgetText("", buffer, size);
        return nullptr;
    }
    return copyWidgetText(getTitleText(), buffer, size);
}

void CWinder::setText(const char* text) { setTitle(text); }

void CWinder::setTitle(const char* text) { titleArea.setLabel(text, true); }

const char* CWinder::getTitleText() const { return titleArea.label ? titleArea.label : ""; }

// ---- look ----

void CWinder::applyTheme(const char* widgetName, std::uint32_t themeId) {
    CComponent::applyTheme(widgetName, themeId);
    const std::pair<const char*, CArtwork*> parts[] = {
        {"TITLE", &titleArea}, {"CLOSE", closeButton}, {"MINIMIZE", minimizeButton}, {"ZOOM", zoomButton}};
    // An option named after a part gives the widget name for that part's look; a part without the
    // option, or with an empty one, is not rethemed here.
    for (const auto& [key, part] : parts) {
        const std::string* value = nullptr;
        if (part && option(key, &value) && value && !value->empty()) part->applyTheme(value->c_str(), kCurrentTheme);
    }
    // New art can differ in size, so the buttons are refitted before the layout places them by
    // width and height.
    for (CPBGButton* button : {closeButton, minimizeButton, zoomButton})
        if (button) fitWinderButton(button);
    computeBorders(4);
    titleMarginTop = titleMarginLeft = titleMarginRight = titleMarginBottom = 0;
    // computeBorders has already laid out once with the old margins, so the zeroed ones need a
    // second pass.
    updateClip();
}

// Each side falls back by itself: with a LEFT piece 6 wide, no RIGHT piece and a fallback of 4,
// the borders are 6 and 4. The window keeps its size, so a thicker border takes room from the
// client area.
void CWinder::computeBorders(int fallback) {
    leftBorder = winderPieceWidth(*this, "LEFT", fallback);
    rightBorder = winderPieceWidth(*this, "RIGHT", fallback);
    topBorder = winderPieceHeight(*this, "TOP", fallback);
    bottomBorder = winderPieceHeight(*this, "BOTTOM", fallback);
    updateClip();
}

void CWinder::setFont(CBitFont* textFont) {
    // The old line height has to be measured before the font is replaced. Going from a line of 12
    // to one of 16 makes the window 4 taller.
    const int oldLine = winderLineHeight(font);
    font = textFont;
    CDrawSurface::setFont(font);
    clientArea.setFont(font);
    titleArea.setFont(font);
    const int change = winderLineHeight(font) - oldLine;
    if (change != 0) setSize(width, height + change);
}

// ---- size and flags ----

void CWinder::setClientSize(int clientWidth, int clientHeight) {
    // Reverses the layout's subtraction: with borders of 4 and a title 18 high, a 200 by 100
    // client area needs a window of 208 by 126. The title height is the one from the last layout.
    int w = clientWidth, h = clientHeight;
    if (isBorderVisible()) {
        w += leftBorder + rightBorder;
        h += topBorder + bottomBorder;
    }
    if (isTitleVisible()) h += titleArea.height;
    setSize(w, h);
}

void CWinder::setBorderVisible(bool flag) {
    // Without this return a repeated call would add or remove the border's size a second time.
    if (isBorderVisible() == flag) return;
    const int dw = leftBorder + rightBorder, dh = topBorder + bottomBorder;
    if (flag) {
        flags |= kWinderBorder;
        setSize(width + dw, height + dh);
    } else {
        flags &= ~kWinderBorder;
        setSize(width - dw, height - dh);
    }
}

void CWinder::setTitleVisible(bool flag) {
    if (isTitleVisible() == flag) return;
    if (flag) {
        // The title takes its height at the layout; the window grows by it.
        flags |= kWinderTitle;
        // A hidden title is laid out with height 0, so updateClip must run before the title's
        // height is read for the growth.
        titleArea.setVisible(true);
        updateClip();
        setSize(width, height + titleArea.height);
    } else {
        // Read before hiding, because the next layout sets the height to 0 and the window would
        // not shrink.
        const int titleHeight = titleArea.height;
        flags &= ~kWinderTitle;
        titleArea.setVisible(false);
        setSize(width, height - titleHeight);
    }
}

void CWinder::setResizable(bool flag) {
    if (flag)
        flags |= kWinderResizable;
    else
        flags &= ~kWinderResizable;
    // The attachment is made on the first request and kept; later calls just switch it on or off.
    // Its grip is as high as the BOTTOM piece, or -1 without that art.
    if (flag && !resizer) {
        resizer = new CWindowResizeAttachment(this);
        resizer->drawGrip = 0;
        resizer->setGripSize(winderPieceHeight(*this, "BOTTOM", -1));
        addAttachment(resizer);
    }
    if (resizer) resizer->enabled = flag ? 1 : 0;
}

void CWinder::setMovable(bool flag) {
    if (flag)
        flags |= kWinderMovable;
    else
        flags &= ~kWinderMovable;
}

void CWinder::setTransparent(bool flag) {
    // With windows of the operating system the request is ignored and the window stays opaque.
    transparent = flag && !useOSWindows ? 1 : 0;
}

void CWinder::showCloseButton(bool flag) {
    closeButton->setVisible(flag);
    updateClip();
}

void CWinder::showMinimizeButton(bool flag) {
    minimizeButton->setVisible(flag);
    updateClip();
}

void CWinder::showZoomButton(bool flag) {
    zoomButton->setVisible(flag);
    updateClip();
}

bool CWinder::isCloseButtonShown() const { return closeButton->isVisible(); }
bool CWinder::isMinimizeButtonShown() const { return minimizeButton->isVisible(); }
bool CWinder::isZoomButtonShown() const { return zoomButton->isVisible(); }

// Focus on a component nested in the window counts too. Drawing uses this to pick the title's
// frame and to decide whether a transparent window shows its border.
bool CWinder::hasFocus() const {
    const CComponent* focus = keyboardFocus;
    return focus && isOrContains(focus);
}

// ---- layout ----

void CWinder::updateClip() {
    CContainer::updateClip();
    if (!laidOut_) return;
    CDrawSurface::setFont(font);
    int titleHeight = 0;
    if (isTitleVisible()) {
        const CPackedBitmap* left = titleArea.bitmapFrame("LEFT");
        // The art's LEFT piece decides the title height; without it, the line height plus the two
        // margins does.
        titleHeight = left ? left->height : winderLineHeight(font) + titleMarginTop + titleMarginBottom;
    }
    int left = 0, top = 0, right = width, bottom = height;
    if (isBorderVisible()) {
        left = leftBorder;
        top = topBorder;
        right = width - rightBorder;
        bottom = height - bottomBorder;
    }
    // A window narrower than its borders gets an area of width 0, not a negative one; the client
    // height below is limited likewise.
    const int innerWidth = std::max(right - left, 0);
    auto place = [](CBorderArea& area, int l, int t, int w, int h) {
        // An area already in place is left alone, so repeated layouts do not set its bounds again.
        if (area.x != l || area.y != t || area.width != w || area.height != h) area.setBounds(l, t, l + w, t + h);
    };
    place(titleArea, left, top, innerWidth, titleHeight);
    clientArea.layoutChildren = layoutChildren;
    // For a 100 by 75 window with borders of 4 and a title 18 high, the title lies at (4, 4), 92
    // by 18, and the client area at (4, 22), 92 by 49.
    place(clientArea, left, top + titleHeight, innerWidth, std::max(bottom - top - titleHeight, 0));
    layoutButtons(titleHeight);
}

void CWinder::layoutButtons(int titleHeight) {
    // A buttonY of -1 centres the buttons by the close button's height: a title of 18 and a button
    // of 12 give 9 - 6 = 3.
    const int by = buttonY != -1 ? buttonY : titleHeight / 2 - closeButton->height / 2;
    const int titleWidth = titleArea.width;
    int closeX = 0, minimizeX = 0, zoomX = 0;
    // Positions are relative to the title area, and hidden buttons keep their room. With buttons
    // 12 wide, a margin of 4 and a gap of 2, style 1 puts them at 4, 18 and 32. In a title 100
    // wide, style 2 works from the right: close at 84, zoom at 70, minimize at 56.
    switch (windowLayoutStyle) {
        case 1:  // AQUA: all three on the left
            closeX = buttonMargin;
            minimizeX = closeX + closeButton->width + buttonGap;
            zoomX = minimizeX + minimizeButton->width + buttonGap;
            titleTextX = zoomX + zoomButton->width + titleMarginLeft;
            break;
        case 2:  // WIN32: all three on the right
            closeX = titleWidth - closeButton->width - buttonMargin;
            zoomX = closeX - zoomButton->width - buttonGap;
            minimizeX = zoomX - minimizeButton->width - buttonGap;
            titleTextX = titleMarginLeft;
            break;
        default:  // MACOS: close on the left, the others on the right
            closeX = buttonMargin;
            minimizeX = titleWidth - minimizeButton->width - buttonMargin;
            zoomX = minimizeX - zoomButton->width - buttonGap;
            titleTextX = closeButton->width + titleMarginLeft;
            break;
    }
    for (auto [button, bx] : {std::pair{closeButton, closeX}, {minimizeButton, minimizeX}, {zoomButton, zoomX}})
        if (button->x != bx || button->y != by) button->setPosition(bx, by);
}

// ---- drawing ----

void CWinder::drawBackground() {
    CDrawSurface::setFont(font);
    // There is one set of saved values, so a second call before drawForeground would overwrite the
    // real rectangle with the narrowed one.
    savedX = x;
    savedY = y;
    savedWidth = width;
    savedHeight = height;
    // The background covers the client area only.
    x += clientArea.x;
    y += clientArea.y;
    width = clientArea.width;
    height = clientArea.height;
    // The base version is called because this class's updateClip would lay out both areas again
    // inside the narrowed rectangle.
    CComponent::updateClip();
}

void CWinder::draw() {
    // The title art has two frames in use: 1 with the keyboard focus, 0 without.
    titleArea.frame = hasFocus() ? 1 : 0;
    if (!transparent) CArtwork::drawBackground(this, 0, 0, 0, 0);
}

void CWinder::drawForeground() {
    CDrawSurface::setFont(font);
    x = savedX;
    y = savedY;
    width = savedWidth;
    height = savedHeight;
    CComponent::updateClip();
    // The rectangle is restored before this return, so a nested redraw still leaves the window
    // whole; it only skips the border and the dirty mark.
    if (nestedRedrawDepth != 0) return;
    // The frame goes around the client rectangle: into the whole window.
    if (isBorderVisible() && (!transparent || hasFocus())) drawBorder(this, 0, 0, 0, 0);
    rendererSetDirtyRect(absX(), absY(), absX() + width, absY() + height);
}

// ---- mouse ----

void CWinder::mouseNotice(SMouseNotice& mouse) {
    // Closing is handled first and returns at once, since after the deletion no member may be
    // touched.
    if (mouse.isLeftClick() && mouse.isFor(closeButton) && closeButton->isEnabled() && closeButton->isVisible()) {
        if (closeMode() == 2)
            delete this;
        else if (closeMode() == 1)
            setVisible(false);
        return;
    }
    if (mouse.isLeftDown()) {
        // Recorded on any left press the window is told of, but only one on the visible title of a
        // movable window starts a move.
        pressX = mouse.x;
        pressY = mouse.y;
        pressLeft = x;
        pressTop = y;
        pressWidth = width;
        pressHeight = height;
        if (mouse.isFor(&titleArea) && isTitleVisible() && isMovable()) dragState |= kWinderMoving;
    } else if (mouse.isLeftDrag() && (dragState & kWinderMoving)) {
        int px = mouse.x, py = mouse.y;
        // Holding the mouse point inside the parent keeps the grabbed spot of the title within it.
        // The inner max covers a parent of size 0, where clamp would get an upper limit below its
        // lower one.
        if (parent && static_cast<CComponent*>(parent) != this) {
            px = std::clamp(px, 0, std::max(parent->width - 1, 0));
            py = std::clamp(py, 0, std::max(parent->height - 1, 0));
        }
        // Measured from the press and not from the last step, so errors do not add up: pressed at
        // 110 with the window at 100, a mouse at 150 puts it at 140.
        pendingX = px + pressLeft - pressX;
        pendingY = py + pressTop - pressY;
        pendingMove = 1;
        setPosition(pendingX, pendingY);
    } else if (mouse.isLeftUp()) {
        // A release ends the move wherever the mouse is by then.
        dragState = 0;
        pendingMove = 0;
    }
}
