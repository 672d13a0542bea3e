/*
 * Shows one of several pages below rows of tab buttons. The page list keeps the pages in tab
 * order, but only the current page is a child of the control, while the buttons of all listed
 * pages are. A button carries its page's id, so its action notice comes back through eventNotice
 * and leads to selectPage. layoutButtons places the buttons and works out the page rectangle; it
 * must run after a change of buttons, size or theme, and before selectPage reads that rectangle.
 */
#include "ui/toolkit/tabs.h"

#include <cstdlib>
#include <string>

#include "engine/packedbitmap.h"
#include "ui/toolkit/labels.h"

namespace {

// A border piece's size in its current frame; 0 without the piece.
int tabPieceWidth(const CArtwork& art, CArtwork::EPiece piece) {
    const CPackedBitmap* f = widgetPieceFrame(art.pieces[piece], art.frame);
    return f ? f->width : 0;
}
int tabPieceHeight(const CArtwork& art, CArtwork::EPiece piece) {
    const CPackedBitmap* f = widgetPieceFrame(art.pieces[piece], art.frame);
    return f ? f->height : 0;
}

}  // namespace

// ---- page and button ----

CTabPage::CTabPage(std::uint32_t pageId, const char* widgetName) {
    setName("TabPage");
    id = pageId;
    applyTheme(widgetName, kCurrentTheme);
}

CTabButton::CTabButton(std::uint32_t buttonId, const char* labelText, const char* widgetName)
    : CPBGButton(widgetName) {
    setName("TabButton");
    id = buttonId;
    setLabelAlign(kButtonLabelCentreX | kButtonLabelCentreY);
    setLabel(labelText);
}

// ---- control ----

CTabControl::CTabControl(const char* widgetName) {
    setName("TabControl");
    id = makeTag("****");
    applyTheme(widgetName, kCurrentTheme);
    addEventNotice(this);
}

CTabControl::~CTabControl() {
    deselectPage(currentPage);
    removeEventNotice(this);
}

CTabPage* CTabControl::addPage(std::uint32_t pageId, const char* label, bool select) {
    CTabPage* page = newPage(pageId);
    CTabButton* button = newButton(pageId, label);
    if (buttonWidth != -1) button->setSize(buttonWidth, button->height);
    page->button = button;
    button->page = page;
    pages.append(page);
    addChild(button);
    // Runs before the selection because the new button may open another row and shrink the
    // rectangle that selectPage gives the page.
    layoutButtons();
    if (pageCount() == 1 || select) selectPage(page);
    return page;
}

CTabPage* CTabControl::findPage(std::uint32_t pageId) const {
    for (std::uint32_t i = 1; i <= pages.count(); ++i)
        if (pages.at(i)->id == pageId) return pages.at(i);
    return nullptr;
}

CTabPage* CTabControl::pageAt(int index) const {
    // The list counts from 1. The sign is checked first because -1 cast to unsigned and increased
    // by 1 would wrap round to position 0.
    return index < 0 ? nullptr : pages.at(static_cast<std::uint32_t>(index) + 1);
}

void CTabControl::selectPage(CTabPage* page) {
    if (!page || page == currentPage) return;
    // Must come before currentPage changes: deselectPage ignores a page that is not current, which
    // would leave the old one among the children with its button disabled.
    deselectPage(currentPage);
    if (page->button) page->button->setEnabled(false);
    addChild(page);
    currentPage = page;
    // layoutButtons resizes just the current page, so a page hidden during a resize catches up
    // here.
    page->setSize(pageWidth, pageHeight);
    page->setPosition(pageX, pageY);
}

void CTabControl::selectPageById(std::uint32_t pageId) {
    if (CTabPage* page = findPage(pageId)) selectPage(page);
}

void CTabControl::removePage(std::uint32_t pageId) {
    CTabPage* page = findPage(pageId);
    if (!page) return;
    // Has to precede the delete, or currentPage would still point at the freed page. No other page
    // is selected in its place.
    if (page == currentPage) deselectPage(page);
    pages.remove(page);
    if (CTabButton* button = page->button) {
        removeChild(button);
        delete button;
    }
    delete page;
    layoutButtons();
}

const char* CTabControl::getPageLabel(std::uint32_t pageId) const {
    const CTabPage* page = findPage(pageId);
    return page && page->button ? page->button->label : nullptr;
}

void CTabControl::setPageLabel(std::uint32_t pageId, const char* label) {
    if (CTabPage* page = findPage(pageId); page && page->button) page->button->setLabel(label);
}

CTabPage* CTabControl::newPage(std::uint32_t pageId) { return new CTabPage(pageId, "TabPage"); }

CTabButton* CTabControl::newButton(std::uint32_t buttonId, const char* label) {
    return new CTabButton(buttonId, label, "TabButton");
}

void CTabControl::deselectPage(CTabPage* page) {
    if (!page || page != currentPage) return;
    if (page->button) page->button->setEnabled(true);
    removeChild(page);
    currentPage = nullptr;
}

void CTabControl::layoutButtons() {
    buttonRowsBottom = 0;
    int left = 0, rowTop = 0;
    for (std::uint32_t i = 1; i <= pages.count(); ++i) {
        CTabButton* button = pages.at(i)->button;
        if (!button) continue;
        // A button wider than the control still starts a row of its own at 0.
        if (left + button->width > width) {
            // For the very first button this is still 0, so an oversized one opens no blank row
            // above itself.
            rowTop = buttonRowsBottom;
            left = 0;
        }
        button->setPosition(left, rowTop);
        buttonRowsBottom = rowTop + button->height;
        // The gap is added after the fit test, so a row's last button needs no room for it: three
        // 60 wide and 4 apart need 188, not 192.
        left += button->width + buttonSpace;
    }
    // Starts from the whole area below the buttons; each border piece present then takes its
    // share. With 40 of rows in a control 130 by 150 and pieces of 3 left, 2 right, 4 top and 5
    // bottom, the page is at (3, 44), 125 by 101.
    pageX = 0;
    pageY = buttonRowsBottom;
    pageWidth = width;
    pageHeight = height - buttonRowsBottom;
    if (pieces[kLeft]) {
        pageX = tabPieceWidth(*this, kLeft);
        pageWidth -= pageX;
    }
    if (pieces[kRight]) pageWidth -= tabPieceWidth(*this, kRight);
    if (pieces[kTop]) {
        pageY = buttonRowsBottom + tabPieceHeight(*this, kTop);
        pageHeight -= tabPieceHeight(*this, kTop);
    }
    if (pieces[kBottom]) pageHeight -= tabPieceHeight(*this, kBottom);
    if (currentPage) {
        currentPage->setSize(pageWidth, pageHeight);
        currentPage->setPosition(pageX, pageY);
    }
}

int CTabControl::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) {
    if (event == kNoticeAction && component) selectPageById(component->id);
    return 1;
}

void CTabControl::setSize(int newWidth, int newHeight) {
    CContainer::setSize(newWidth, newHeight);
    layoutButtons();
}

void CTabControl::draw() {
    CArtwork::drawBackground(this, 0, buttonRowsBottom, 0, 0);
    CArtwork::drawBorder(this, 0, buttonRowsBottom, 0, 0);
}

CComponent* CTabControl::findById(std::uint32_t findId) {
    // The control itself and its buttons are not asked, so an id shared by a button and its page
    // cannot yield the button.
    for (std::uint32_t i = 1; i <= pages.count(); ++i)
        if (CComponent* found = pages.at(i)->findById(findId)) return found;
    return nullptr;
}

void CTabControl::loadPieces() {
    CContainer::loadPieces();
    // Reset first so that an option missing from the new theme does not keep the old theme's
    // value; -1 leaves button widths alone.
    buttonWidth = -1;
    buttonSpace = 0;
    const std::string* value = nullptr;
    if (option("BUTTONWIDTH", &value) && value) buttonWidth = std::atoi(value->c_str());
    if (option("BUTTONSPACE", &value) && value) buttonSpace = std::atoi(value->c_str());
    if (buttonWidth != -1)
        for (std::uint32_t i = 1; i <= pages.count(); ++i)
            if (CTabButton* button = pages.at(i)->button) button->setSize(buttonWidth, button->height);
    layoutButtons();
}
