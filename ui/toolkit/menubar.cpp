/*
 * Runs drop-down menus, the bar that opens them and a button that shows one as a popup, and reads
 * and writes bars as tagged streams. Mouse and key notices move a menu's hot row; a choice ends in
 * chooseItem, which hides the menu, runs the item's callback and then tells the owner. Bar, button
 * and menus point at one another, so a dying menu reports to its holder or owner unless it was
 * first told to forget the owner. The bar's tracking value, shared by its mouse notices and idle,
 * decides whether a release closes the open menu.
 */
#include "ui/toolkit/menubar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "core/input/keys.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

namespace {

constexpr int kMenuLayer = 4;
// Height of a row without text. measure, itemTop, draw and the pointer search in mouseNotice must
// all use it, or the highlighted row would not be the one under the pointer.
constexpr int kSeparatorHeight = 5;
constexpr int kTitleGap = 10;
constexpr int kTitleStart = 5;
constexpr int kBarHeight = 15;  // the bar's height without a theme piece to give it

constexpr int kMenuKeyEscape = 1, kMenuKeyEnter = 28, kMenuKeySpace = 57, kMenuKeyUp = 72, kMenuKeyDown = 80;

// The component's font selected for measuring and drawing: its line height and text widths.
int menuLineHeight(const CComponent& c) {
    setDrawFont(c.font);
    return CDrawSurface::fontHeight();
}
int menuTextWidth(const CComponent& c, const char* text) {
    setDrawFont(c.font);
    return text ? CDrawSurface::textWidth(text) : 0;
}

// The current frame of a piece; null without the piece.
const CPackedBitmap* menuPiece(const CArtwork& art, CArtwork::EPiece piece) {
    return widgetPieceFrame(art.pieces[piece], art.frame);
}
int menuPieceWidth(const CArtwork& art, CArtwork::EPiece piece) {
    const CPackedBitmap* f = menuPiece(art, piece);
    return f ? f->width : 0;
}
int menuPieceHeight(const CArtwork& art, CArtwork::EPiece piece) {
    const CPackedBitmap* f = menuPiece(art, piece);
    return f ? f->height : 0;
}

// The theme's colour of that name, when it has one.
void menuThemeColour(const CArtwork& art, const char* colourName, SColour& into) {
    if (const CWidgetData::SColourEntry* c = art.colour(colourName)) into = SColour{c->r, c->g, c->b};
}

void menuInk(const SColour& colour) { CDrawSurface::setColor(colour.index()); }

}  // namespace

// ---- menu ----

CComponentMenu::SItem::~SItem() { delete submenu; }

CComponentMenu::CComponentMenu(std::int32_t menuId, const char* menuTitle, CComponent* menuOwner) : owner_(menuOwner) {
    setLayer(kMenuLayer);
    backColour[0] = backColour[1] = backColour[2] = 64;
    if (menuTitle) {
        // strncpy writes no terminator when the title fills the array, so the last byte is set by
        // hand; a longer title is cut.
        std::strncpy(title, menuTitle, sizeof title - 1);
        title[sizeof title - 1] = 0;
    }
    applyTheme("Menu", kCurrentTheme);
    addTo(nullptr, static_cast<std::uint32_t>(menuId));
    updateClip();
}

// A submenu clears the pointer in the item that holds it; another menu tells the bar or button
// that owns it. Without this the item's destructor or the owner would go on to use a deleted menu.
CComponentMenu::~CComponentMenu() {
    if (holder_) {
        for (auto& item : holder_->items)
            if (item->submenu == this) item->submenu = nullptr;
    } else if (auto* bar = dynamic_cast<CMenuBar*>(owner_.get())) {
        bar->menuGone(this);
    } else if (auto* popup = dynamic_cast<CPBGPopupMenu*>(owner_.get())) {
        popup->menuGone(this);
    }
    // The submenus go with their items and tell no one.
    const std::vector<std::unique_ptr<SItem>> gone = std::move(items);
    for (const auto& item : gone)
        if (item->submenu) {
            // With both links cut, the submenu's own destructor does not look through the items of
            // this menu, which is itself being destroyed.
            item->submenu->holder_ = nullptr;
            item->submenu->forgetOwner();
        }
}

// Copies the text, so the caller's buffer need not outlive the call. A null text makes a separator
// row. The flag of value 2 shows the row: 255 shows it, while 1 keeps it out of measuring, drawing
// and pointing.
void CComponentMenu::addItem(const char* itemText, std::int32_t itemId, std::int32_t itemFlags) {
    auto item = std::make_unique<SItem>();
    if (itemText) {
        const std::size_t length = std::strlen(itemText);
        item->text = std::make_unique<char[]>(length + 1);
        std::memcpy(item->text.get(), itemText, length + 1);
    }
    item->id = itemId;
    item->flags = itemFlags;
    item->shown = (itemFlags & 2) ? 1 : 0;
    items.push_back(std::move(item));
    updateClip();
}

void CComponentMenu::removeItem(std::int32_t itemId) {
    for (auto it = items.begin(); it != items.end(); ++it)
        if ((*it)->id == itemId) {
            items.erase(it);
            break;
        }
    // Keeps the hot row inside the shortened list: with three items and row 2 hot it drops to 1,
    // and removing the last item gives -1, which stands for no row.
    hotIndex = std::min(hotIndex, itemCount() - 1);
    updateClip();
}

void CComponentMenu::setItemCallback(std::int32_t itemId, ItemCallback function) {
    if (SItem* item = findItem(itemId, true)) item->callback = function;
}

void CComponentMenu::removeAllItems() {
    items.clear();
    hotIndex = -1;
    updateClip();
}

// Searches depth first: an item's submenu is gone through before the next item of this level, and
// the first match in that order wins. Without deep, submenus are left out.
CComponentMenu::SItem* CComponentMenu::findItem(std::int32_t itemId, bool deep) const {
    for (const auto& item : items) {
        if (item->id == itemId) return item.get();
        if (deep && item->submenu)
            if (SItem* found = item->submenu->findItem(itemId, true)) return found;
    }
    return nullptr;
}

// With create set, an item that has no submenu gets an empty, hidden one. It shares this menu's
// owner, so choices made in it are reported to the same component. Null means there is no such
// item, or it has no submenu and none was asked for.
CComponentMenu* CComponentMenu::getSubmenu(std::int32_t itemId, bool create) {
    SItem* item = findItem(itemId, true);
    if (!item) return nullptr;
    if (!item->submenu && create) {
        item->submenu = new CComponentMenu(itemId, "", owner_);
        item->submenu->holder_ = this;
        item->submenu->show(false, 0);
    }
    return item->submenu;
}

// The item owns its submenu: the one it had is deleted, and a null menu just takes it away. For an
// unknown id the menu is not taken over and stays with the caller.
void CComponentMenu::setSubmenu(std::int32_t itemId, CComponentMenu* menu) {
    SItem* item = findItem(itemId, true);
    if (!item) return;
    delete item->submenu;
    item->submenu = menu;
    if (menu) menu->holder_ = this;
}

// The menu closes even when the id is unknown or the item is disabled; in those cases neither the
// callback nor the owner hears of it. Telling the owner comes last, since the owner may delete the
// menu in answer.
void CComponentMenu::chooseItem(std::int32_t itemId) {
    show(false, 0);
    const SItem* item = findItem(itemId, true);
    if (!item || !item->enabled) return;
    const auto menuId = static_cast<std::int32_t>(id);
    if (item->callback) item->callback(menuId, itemId);
    if (owner_) owner_->notice(this, kNoticeSelect, itemId);
}

void CComponentMenu::setItemChecked(std::int32_t itemId, bool flag) {
    if (SItem* item = findItem(itemId, true)) item->checked = flag ? 1 : 0;
}

void CComponentMenu::setItemEnabled(std::int32_t itemId, bool flag) {
    if (SItem* item = findItem(itemId, true)) item->enabled = flag ? 1 : 0;
}

// The result tells whether the item exists; a separator gives an empty string. The text is cut to
// size - 1 characters and terminated. With a null buffer or a size of 0 the call is only a test
// for the item.
bool CComponentMenu::getItemText(std::int32_t itemId, bool deep, char* buffer, std::size_t size) const {
    const SItem* item = findItem(itemId, deep);
    if (!item) return false;
    if (buffer && size > 0) {
        const char* from = item->text ? item->text.get() : "";
        std::strncpy(buffer, from, size - 1);
        buffer[size - 1] = 0;
    }
    return true;
}

// Gives null for an index outside the list, so callers can pass hotIndex as it stands, -1
// included.
CComponentMenu::SItem* CComponentMenu::itemAt(std::int32_t index) const {
    if (index < 0 || index >= itemCount()) return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

// The guard is asked after setVisible and again after the focus hook, because the menu may be gone
// by then. The time is kept so that mouseNotice can recognise the press that opened the menu.
void CComponentMenu::show(bool flag, float time) {
    CComponentGuard guard(this);
    setVisible(flag);
    if (!guard.alive) return;
    openTime = time;
    if (flag) {
        takeFocus(this);
    } else if (keyboardFocus.get() == this) {
        focusLostHooked();
        // The hook may already have handed the focus to another component; it is cleared only
        // while it still rests here.
        if (guard.alive && keyboardFocus.get() == this) keyboardFocus = nullptr;
    }
}

// The width is at least 50, and an empty menu is 15 high. With a line height of 12, two text rows
// and a separator give 12 + 12 + 5 = 29, to which the theme's top piece adds its height and the
// bottom piece its height plus 1. Hidden rows count for nothing.
void CComponentMenu::measure(int& measuredWidth, int& measuredHeight) const {
    const int lineHeight = menuLineHeight(*this);
    measuredWidth = 50;
    measuredHeight = items.empty() ? 15 : 0;
    for (const auto& item : items) {
        if (!item->shown) continue;
        if (item->text) {
            measuredHeight += lineHeight;
            // A text's width is kept with the item and measured again only for another font or
            // after setFont or loadPieces has put -1 here.
            if (item->width < 0 || item->widthFont != font) {
                item->width = menuTextWidth(*this, item->text.get());
                item->widthFont = font;
            }
            measuredWidth = std::max(measuredWidth, item->width + 18);
        } else {
            measuredHeight += kSeparatorHeight;
        }
    }
    if (menuPiece(*this, kTop)) measuredHeight += menuPieceHeight(*this, kTop);
    if (menuPiece(*this, kBottom)) measuredHeight += menuPieceHeight(*this, kBottom) + 1;
}

// Gives the row's top within the menu, or -1 for a hidden row or an index out of range. It adds up
// the shown rows before it from the same start as draw, so the two must change together.
int CComponentMenu::itemTop(std::int32_t index) const {
    const SItem* wanted = itemAt(index);
    if (!wanted || !wanted->shown) return -1;
    const int lineHeight = menuLineHeight(*this);
    int e = menuPieceHeight(*this, kTop);
    for (std::int32_t i = 0; i < index; ++i) {
        const SItem& item = *items[static_cast<std::size_t>(i)];
        if (item.shown) e += item.text ? lineHeight : kSeparatorHeight;
    }
    return e;
}

void CComponentMenu::updateClip() {
    CContainer::updateClip();
    // The size follows from the items, fonts and theme pieces, so it is worked out before
    // CComponent::updateClip, which then finds the new width and height.
    measure(width, height);
    CComponent::updateClip();
}

void CComponentMenu::setFont(CBitFont* textFont) {
    CContainer::setFont(textFont);
    for (const auto& item : items) item->width = -1;
    updateClip();
}

void CComponentMenu::loadPieces() {
    CContainer::loadPieces();
    // A colour name the theme lacks leaves the colour already set.
    menuThemeColour(*this, "LINE", lineColour);
    menuThemeColour(*this, "HILITE", hiliteColour);
    menuThemeColour(*this, "TEXT", textColour);
    menuThemeColour(*this, "TEXTHILITE", hiliteTextColour);
    menuThemeColour(*this, "TEXTGREY", greyTextColour);
    for (const auto& item : items) item->width = -1;
    updateClip();  // the pieces take room
}

void CComponentMenu::draw() {
    CComponent::draw();
    const int lineHeight = menuLineHeight(*this);
    // The theme's side pieces bound the separator lines and the highlight; without a piece, one
    // pixel is left free on that side.
    const int left = menuPiece(*this, kLeft) ? menuPieceWidth(*this, kLeft) : 1;
    const int right = menuPiece(*this, kRight) ? width - menuPieceWidth(*this, kRight) : width - 1;
    int e = menuPieceHeight(*this, kTop);
    for (std::int32_t i = 0; i < itemCount(); ++i) {
        const SItem& item = *items[static_cast<std::size_t>(i)];
        if (!item.shown) continue;
        if (!item.text) {
            menuInk(lineColour);
            drawLine(left, e + 2, right, e + 2);
            e += kSeparatorHeight;
            continue;
        }
        const bool hot = i == hotIndex;
        if (hot) {
            menuInk(hiliteColour);
            fillRect(left, e, right - 1, e + lineHeight - 1);
        }
        menuInk(!item.enabled ? greyTextColour : hot ? hiliteTextColour : textColour);
        drawText(11, e, item.text.get());
        const int t = e + lineHeight / 2, u = t + 1;
        if (item.checked) {
            drawLine(2, t, 3, u);
            drawLine(3, u, 7, t - 3);
        }
        if (item.submenu) {
            const int a = width - 4;
            drawLine(a, t - 1, a, u);
            drawLine(a, u, width - 3, t);
            drawLine(width - 3, t, a, t - 1);
        }
        e += lineHeight;
    }
    rendererSetDirtyRect(absX(), absY(), absX() + width, absY() + height);
}

void CComponentMenu::mouseNotice(SMouseNotice& mouse) {
    // The point lies in the desktop's coordinates, as the menu's own position does.
    if (mouse.target != this) {
        // A press on the bar that owns the menu is the bar's to judge, whichever of the two
        // hears it first: the bar opens, keeps or closes its menus.
        CComponent* const holder = owner_.get();
        const bool onOwnBar = mouse.target == holder && dynamic_cast<CMenuBar*>(holder);
        // The press that opens a menu is heard here too; its time equals openTime, so it does not
        // close the menu again at once. A later press on the same popup button has another time
        // and does hide it.
        if (mouse.isButtonDown() && isVisible() && !onOwnBar && !(mouse.target == holder && mouse.time == openTime))
            show(false, 0);
        return;
    }
    if (mouse.isMove() || mouse.isEnter()) {
        const int lineHeight = menuLineHeight(*this);
        // Cleared before the search, so a pointer over a separator, a disabled row or the frame
        // leaves nothing hot.
        hotIndex = -1;
        if (mouse.x < x || mouse.x > x + width || mouse.y < y || mouse.y >= y + height) return;
        int e = y + menuPieceHeight(*this, kTop);
        for (std::int32_t i = 0; i < itemCount(); ++i) {
            const SItem& item = *items[static_cast<std::size_t>(i)];
            if (!item.shown) continue;
            const int rowHeight = item.text ? lineHeight : kSeparatorHeight;
            if (item.text && item.enabled && mouse.y >= e && mouse.y < e + rowHeight) {
                hotIndex = i;
                break;
            }
            e += rowHeight;
        }
    } else if (mouse.isLeave()) {
        hotIndex = -1;
    } else if (mouse.isButtonDown() || mouse.isButtonUp()) {
        // A release chooses as well as a press does, so the pointer can be dragged from a title to
        // an item in one movement. hotIndex is reset before chooseItem, after which no member may
        // be touched.
        const SItem* hot = itemAt(hotIndex);
        hotIndex = -1;
        if (hot)
            chooseItem(hot->id);  // the owner may delete this menu
        else
            show(false, 0);
    }
}

void CComponentMenu::keyNotice(SKeyNotice& key) {
    if (key.kind != kKeyDown || key.target != this || key.handled) return;
    switch (key.keyCode) {
        case kMenuKeySpace:
        case kMenuKeyEnter:
            if (const SItem* hot = itemAt(hotIndex)) {
                key.handled = 1;
                hotIndex = -1;
                chooseItem(hot->id);  // may delete the menu
            }
            return;
        case kMenuKeyEscape:
            key.handled = 1;
            hotIndex = -1;
            show(false, 0);
            return;
        case kMenuKeyUp:
            key.handled = 1;
            // Wraps to the last row, also when nothing is hot: with four rows both 0 and -1 lead
            // to 3, and an empty menu ends at -1.
            if (--hotIndex < 0) hotIndex = itemCount() - 1;
            return;
        case kMenuKeyDown:
            key.handled = 1;
            if (++hotIndex >= itemCount()) hotIndex = 0;
            return;
        default:
            return;
    }
}

// ---- menu bar ----

CMenuBar::CMenuBar() {
    backColour[0] = backColour[1] = backColour[2] = 128;
    anchors = 0x13;
    setLayer(kMenuLayer);
    setSize(-1, kBarHeight);
    applyTheme("WindowMenuBar", kCurrentTheme);
}

CMenuBar::~CMenuBar() { deleteAllMenus(); }

CComponentMenu* CMenuBar::createMenu(std::int32_t menuId, const char* menuTitle) {
    return new CComponentMenu(menuId, menuTitle, this);
}

// The menu starts hidden and with the bar's font. The bar deletes it in deleteAllMenus unless
// removeMenu has taken it off the list before.
CComponentMenu* CMenuBar::addMenu(std::int32_t menuId, const char* menuTitle) {
    CComponentMenu* menu = createMenu(menuId, menuTitle);
    menu->show(false, 0);
    menu->setFont(font);
    menus.push_back(menu);
    return menu;
}

// Takes the menu off the bar without deleting it. If it is the open one it is closed first, so
// that tracking does not go on for a menu the bar no longer lists.
void CMenuBar::removeMenu(CComponentMenu* menu) {
    if (!menu) return;
    if (menu == openMenu) {
        menu->show(false, 0);
        openMenu = nullptr;
        tracking = 0;
    }
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
}

void CMenuBar::removeMenuById(std::int32_t menuId) {
    if (CComponentMenu* menu = findMenu(menuId)) removeMenu(menu);
}

CComponentMenu* CMenuBar::findMenu(std::int32_t menuId) const {
    for (CComponentMenu* menu : menus)
        if (menu->id == static_cast<std::uint32_t>(menuId)) return menu;
    return nullptr;
}

void CMenuBar::setItemCallback(std::int32_t menuId, std::int32_t itemId, CComponentMenu::ItemCallback function) {
    if (CComponentMenu* menu = findMenu(menuId)) menu->setItemCallback(itemId, function);
}

void CMenuBar::clearMenu(std::int32_t menuId) {
    if (CComponentMenu* menu = findMenu(menuId)) menu->removeAllItems();
}

void CMenuBar::deleteAllMenus() {
    // The list is emptied and each menu forgets its owner before it is deleted, so no destructor
    // calls menuGone and changes the list during the loop.
    const std::vector<CComponentMenu*> all = std::move(menus);
    menus.clear();
    openMenu = nullptr;
    tracking = 0;
    for (CComponentMenu* menu : all) {
        menu->forgetOwner();
        delete menu;
    }
}

// Called from a menu's destructor, so the pointer is only compared and dropped here; the menu
// itself must not be used.
void CMenuBar::menuGone(CComponentMenu* menu) {
    if (menu == openMenu) {
        openMenu = nullptr;
        tracking = 0;
    }
    if (menu == pressedMenu) pressedMenu = nullptr;
    menus.erase(std::remove(menus.begin(), menus.end(), menu), menus.end());
}

CComponentMenu::SItem* CMenuBar::findItem(std::uint32_t itemId) const {
    for (CComponentMenu* menu : menus)
        if (CComponentMenu::SItem* item = menu->findItem(static_cast<std::int32_t>(itemId), true)) return item;
    return nullptr;
}

void CMenuBar::removeItem(std::int32_t itemId) {
    for (CComponentMenu* menu : menus)
        if (menu->findItem(itemId, true)) return menu->removeItem(itemId);
}

// The first menu on the bar that holds the id, submenus included, takes the call, and later menus
// are not asked. An id found nowhere does nothing.
void CMenuBar::chooseItem(std::int32_t itemId) {
    for (CComponentMenu* menu : menus)
        if (menu->findItem(itemId, true)) return menu->chooseItem(itemId);
}

void CMenuBar::setItemChecked(std::int32_t itemId, bool flag) {
    for (CComponentMenu* menu : menus)
        if (menu->findItem(itemId, true)) return menu->setItemChecked(itemId, flag);
}

void CMenuBar::setItemEnabled(std::int32_t itemId, bool flag) {
    for (CComponentMenu* menu : menus)
        if (menu->findItem(itemId, true)) return menu->setItemEnabled(itemId, flag);
}

// Lays the bar along the top of its new container at the container's full width. With a null
// container the bar is only detached and keeps its place and size.
void CMenuBar::setParent(CContainer* container) {
    CComponent::setParent(container);
    if (!container) return;
    setPosition(0, 0);
    setSize(container->width, height);
}

// With titles 30 and 40 wide, title 0 starts at 5, title 1 at 5 + 30 + 10 = 45 and title 2 at 45 +
// 40 + 10 = 95. draw and titleAt take the same steps, so a title is picked where it is drawn.
int CMenuBar::titleLeft(int menu) const {
    int left = kTitleStart;
    for (int i = 0; i < menu && i < menuCount(); ++i) left += titleWidth(i) + kTitleGap;
    return left;
}

int CMenuBar::titleWidth(int menu) const {
    return menuTextWidth(*this, menus[static_cast<std::size_t>(menu)]->menuTitle());
}

// With a background piece in the theme, its height replaces whatever height the caller asks for.
void CMenuBar::setSize(int newWidth, int newHeight) {
    if (menuPiece(*this, kBack)) newHeight = menuPieceHeight(*this, kBack);
    CComponent::setSize(newWidth, newHeight);
}

void CMenuBar::loadPieces() {
    CComponent::loadPieces();
    if (menuPiece(*this, kBack) && menuPieceHeight(*this, kBack) != height) setSize(width, menuPieceHeight(*this, kBack));
    menuThemeColour(*this, "TEXT", textColour);
    menuThemeColour(*this, "TEXTHILITE", hiliteTextColour);
    menuThemeColour(*this, "HILITE", hiliteColour);
}

void CMenuBar::draw() {
    CComponent::draw();
    const int lineHeight = menuLineHeight(*this);
    const int top = height / 2 - lineHeight / 2;
    int left = kTitleStart;
    for (CComponentMenu* menu : menus) {
        const int tw = menuTextWidth(*this, menu->menuTitle());
        // openMenu alone is not enough here: a pointer passing over the closed bar sets it too,
        // without showing a menu.
        const bool open = tracking != 0 && menu == openMenu;
        if (open) {
            menuInk(hiliteColour);
            fillRect(left, top, left + tw, top + lineHeight - 1);
        }
        menuInk(open ? hiliteTextColour : textColour);
        drawText(left, top, menu->menuTitle());
        left += tw + kTitleGap;
    }
    rendererSetDirtyRect(absX(), absY(), absX() + width, absY() + height);
}

// px is in the parent's coordinates, while left comes back as the title's offset within the bar,
// ready for placing its menu. The gap belongs to no title: if the first spans 5 to 35 and the next
// starts at 45, an offset of 40 gives null.
CComponentMenu* CMenuBar::titleAt(int px, int& left) const {
    const int at = px - x;
    left = kTitleStart;
    for (CComponentMenu* menu : menus) {
        const int tw = menuTextWidth(*this, menu->menuTitle());
        if (at >= left && at <= left + tw) return menu;
        left += tw + kTitleGap;
    }
    return nullptr;
}

// The result tells whether a visible menu was there to close; the Escape binding uses it to decide
// if the key is passed on.
bool CMenuBar::closeOpenMenu() {
    if (!openMenu || !openMenu->isVisible()) return false;
    openMenu->show(false, 0);
    tracking = 0;
    return true;
}

void CMenuBar::mouseNotice(SMouseNotice& mouse) {
    // The point lies in the parent's coordinates, as the bar's own position does.
    int titleLeft = 0;
    bool press = false;
    // tracking is 0 while no menu is followed and 1 from the press on. A release before idle has
    // counted kHoldTicks makes it 2, which leaves the menu open; after that idle makes it 3, and
    // the release closes the menu.
    if (tracking != 0) {
        if (mouse.isButtonDown()) {
            // While a menu is open a press on another title opens that one at once, and so does
            // a press on the title the pointer switched to on its way; a press on the title
            // whose own press opened the menu, or anywhere else, closes it.
            CComponentMenu* title = mouse.target == this ? titleAt(mouse.x, titleLeft) : nullptr;
            if (!title || (title == openMenu && title == pressedMenu && title->isVisible())) {
                tracking = 0;
                // For a press off the bar only tracking ends here. The menu hears that press
                // itself, and hiding it now would spoil a press on one of its items.
                if (mouse.target == this && openMenu) openMenu->show(false, 0);
                return;
            }
            press = true;
        } else if (mouse.isButtonUp()) {
            if (tracking == 1) {
                tracking = 2;
            } else if (tracking == 3) {
                tracking = 0;
                if (openMenu) openMenu->show(false, 0);
            }
            return;
        } else if (!mouse.isMove() || mouse.target != this) {
            return;
        }
    } else {
        if (mouse.target != this) return;
        if (mouse.isButtonDown())
            press = true;
        else if (!mouse.isMove())
            return;
    }
    if (press) {
        tracking = 1;
        pressTime = readTicks();
        heldTicks = 0;
    }
    CComponentMenu* found = titleAt(mouse.x, titleLeft);
    if (!found) return;
    if (press) pressedMenu = found;
    if (found == openMenu && found->isVisible()) {
        // Kept open: the menu lets the press that keeps it pass, as the one that opened it.
        if (press) found->show(true, mouse.time);
        return;
    }
    if (openMenu && tracking != 0) openMenu->show(false, 0);
    openMenu = found;
    const int parentLeft = parent && static_cast<CComponent*>(parent) != this ? parent->absX() : 0;
    found->setPosition(parentLeft + titleLeft, absY() + height);
    // With no press so far, the title is only remembered and its menu placed below it. A later
    // press on that title finds openMenu set but not visible, and so comes through here and shows
    // it.
    if (tracking != 0) {
        found->show(true, mouse.time);
        menuOpened();
    }
}

void CMenuBar::idle() {
    // A menu also closes by itself, on a choice for example, and a press on the bar beside the
    // titles starts tracking without opening one. Both are put right here.
    if (tracking != 0 && (!openMenu || !openMenu->isVisible())) tracking = 0;
    if (tracking == 1) {
        const std::uint32_t now = readTicks();
        // The unsigned difference read as signed stays right when the counter wraps: from
        // 0xFFFFFFF0 to 0x10 the step is 32. A step backwards counts by its size, and it is
        // negated in 64 bits because the least int32 has no positive counterpart. pressTime then
        // moves on, so the next call adds only newer time.
        const auto step = static_cast<std::int32_t>(now - pressTime);
        heldTicks += static_cast<std::uint32_t>(step < 0 ? -static_cast<std::int64_t>(step) : step);
        pressTime = now;
        if (heldTicks >= kHoldTicks) tracking = 3;
    }
}

// ---- popup menu button ----

CPBGPopupMenu::CPBGPopupMenu(const char* widgetName) : CPBGButton("Button") {
    applyTheme(widgetName, kCurrentTheme);
    setLabelAlign(0x91);  // above the art, at the left
    setLabelMargins(2, 0);
    menu = new CComponentMenu(static_cast<std::int32_t>(id), "", this);
    menu->show(false, 0);
    menu->setFont(font);
}

// The parent stops sending notices first. The menu then forgets its owner, so that its destructor
// does not call menuGone on a button already being destroyed.
CPBGPopupMenu::~CPBGPopupMenu() {
    if (parent) parent->removeEventNotice(this);
    if (menu) menu->forgetOwner();
    delete menu;
}

// The stored id counts only while the menu has an item with it. Otherwise the answer is 0 and the
// buffer is left as it was.
std::int32_t CPBGPopupMenu::getSelection(char* buffer, std::size_t size) const {
    if (!menu || !menu->getItemText(selectedId, true, buffer, size)) return 0;
    return selectedId;
}

void CPBGPopupMenu::menuGone(CComponentMenu* gone) {
    if (gone == menu) menu = nullptr;
}

// Takes over the new menu and deletes the old one; null leaves the button without a menu, which
// the other methods allow for. Passing the present menu must do nothing, as deleting it would
// leave newMenu pointing at freed memory.
void CPBGPopupMenu::setMenu(CComponentMenu* newMenu) {
    if (newMenu == menu) return;
    if (menu) menu->forgetOwner();
    delete menu;
    menu = newMenu;
}

int CPBGPopupMenu::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    // Select notices from other components are passed over, so another menu under the same parent
    // does not change this button's selection.
    if (event == kNoticeSelect && menu && component == menu) selectedId = static_cast<std::int32_t>(data);
    return 1;
}

// Item callbacks are given the menu's id, so it has to follow the button's.
void CPBGPopupMenu::setId(std::uint32_t newId) {
    CPBGButton::setId(newId);
    if (menu) menu->setId(newId);
}

void CPBGPopupMenu::draw() {
    CPBGButton::draw();
    char text[1024];
    if (!menu || !menu->getItemText(selectedId, true, text, sizeof text)) return;
    const int lineHeight = menuLineHeight(*this);
    menuInk(selectionColour);
    drawText(artX + 10, (height - artY) / 2 + artY - lineHeight / 2, text);
}

void CPBGPopupMenu::mouseNotice(SMouseNotice& mouse) {
    // The base call may change pressed. Comparing it with the value from before shows or hides the
    // menu once per change, not on every notice.
    const std::int32_t wasPressed = pressed;
    CPBGButton::mouseNotice(mouse);
    if (!menu) return;
    const bool freeWindows = useOSWindows != 0;
    if (pressed != wasPressed) {
        if (pressed) {
            // Below the button, its right edge at the button's; kept on the screen.
            int menuX = absX() + width - menu->width, menuY = absY() + height;
            if (!freeWindows) {
                // On a screen 480 high, a menu 60 high wanted at 450 would reach 510, so it moves
                // up to 420. One taller than the screen starts at 0 and runs off the bottom.
                if (menuY + menu->height >= ySize) menuY = std::max(0, ySize - menu->height);
                if (absX() + width >= xSize) menuX = std::max(0, xSize - menu->width);
            }
            menu->setPosition(menuX, menuY);
            if (desktop && menu->getParent() == desktop) desktop->bringToFront(menu);
        }
        // Released over an item, the menu in front has chosen it already.
        menu->show(pressed != 0, mouse.time);
    }
    if (menu->isVisible())
        pointerInside = 1;
    else if (freeWindows)
        pointerInside = 0;
}

// The registration for notices moves with the button: it is taken from the old parent while parent
// still points there, and given to the new one after the base call.
void CPBGPopupMenu::setParent(CContainer* container) {
    if (parent) parent->removeEventNotice(this);
    CPBGButton::setParent(container);
    if (container) container->addEventNotice(this);
}

// The button's own action notice ends here with 0; notices from the menu, and other events, go on
// to the base class.
int CPBGPopupMenu::notice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    if (component == this && event == kNoticeAction) return 0;
    return CPBGButton::notice(component, event, data);
}

// Setting a value acts like a click on the item: its callback runs and the owner is told. An
// unknown or disabled id does neither.
void CPBGPopupMenu::setValue(int value) {
    if (menu) menu->chooseItem(value);
}

void CPBGPopupMenu::setFont(CBitFont* textFont) {
    CPBGButton::setFont(textFont);
    if (menu) menu->setFont(textFont);
}

void CPBGPopupMenu::loadPieces() {
    CPBGButton::loadPieces();
    menuThemeColour(*this, "SELECTION", selectionColour);
}

// ---- streamed menu bar ----

CZylMenuBar::CZylMenuBar(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?mbr"));
    // A bar made without a stream starts with this one empty menu; one read from a stream gets its
    // menus from handleTag.
    addMenu(static_cast<std::int32_t>(makeTag("?mnu")), "Menu");
}

CZylMenuBar::CZylMenuBar(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?mbr"));
    readFrom(stream, 1);
}

CZylMenuBar::~CZylMenuBar() { delete menuKeys; }

namespace {

// Escape with a menu open closes it; without one the key goes on to the next binding.
int closeMenuKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    auto* bar = dynamic_cast<CZylMenuBar*>(target);
    if (bar && bar->closeOpenMenu()) return 1;
    if (controlEventManager)
        if (CControlEvent* event = controlEventManager->currentEvent()) event->handled = 0;
    return 1;
}

}  // namespace

void CZylMenuBar::menuOpened() {
    if (!keyManager || !controlEventManager) return;
    // Made when the first menu opens and kept until the bar is destroyed; later openings only
    // activate it anew.
    if (!menuKeys) {
        menuKeys = new CControlManager(1);
        menuKeys->setTarget(this);
        menuKeys->bind(makeTag("esc "), closeMenuKey);
    }
    // The newest binding of a priority goes first.
    menuKeys->setActive(nullptr);
    menuKeys->setActive(this);
}

// Returns 1 once the tag was an item tag and its fields have been read. For another tag it returns
// 0 and reads nothing, so the caller can offer the tag elsewhere.
int readMenuItemTag(CComponentMenu& menu, const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    StringSB id, text;
    std::int32_t flags = 255;
    switch (tag) {
        case makeTag("itm?"):
            // This tag carries its flags ahead of the fields it shares with the plain one, which
            // keeps 255 and is therefore shown.
            stream.readInt(flags);
            [[fallthrough]];
        case makeTag("item"):
            stream.readString(id);
            stream.readString(text);
            menu.addItem(translateText(text.text()), static_cast<std::int32_t>(idFromLine(id.text())), flags);
            return 1;
        case makeTag("sepr"):
            menu.addItem(nullptr, 0, 255);
            return 1;
        case makeTag("sepi"):
            stream.readString(id);
            menu.addItem(nullptr, static_cast<std::int32_t>(idFromLine(id.text())), 255);
            return 1;
        default:
            return 0;
    }
}

namespace {

// A menu's or item's id: a code from 1000 up (as an unsigned number), else its decimal text.
void writeMenuId(CStream& stream, std::int32_t itemId) {
    // 999 goes out as digits and 1000 as a code of four characters; -1 is 4294967295 when unsigned
    // and so becomes a code too.
    if (static_cast<std::uint32_t>(itemId) >= 1000) {
        char code[5];
        tagToString(static_cast<std::uint32_t>(itemId), code);
        stream.writeCode(code);
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(itemId));
        stream.writeLine(text);
    }
}

}  // namespace

// The counterpart of readMenuItemTag: flags, id and text must go out in the order they are read
// there. Flags of 255 are not written, since the reader assumes them, and a separator writes its
// id only when it is not 0.
void writeMenuItems(const CComponentMenu& menu, CStream& stream) {
    for (std::int32_t i = 0; i < menu.itemCount(); ++i) {
        const CComponentMenu::SItem* item = menu.itemAt(i);
        if (!item) continue;
        if (!item->text) {
            if (item->id == 0) {
                stream.writeTag("sepr", nullptr);
            } else {
                stream.writeTag("sepi", nullptr);
                writeMenuId(stream, item->id);
            }
            continue;
        }
        if (item->flags == 255) {
            stream.writeTag("item", nullptr);
        } else {
            stream.writeTag("itm?", nullptr);
            stream.writeInt(item->flags);
        }
        writeMenuId(stream, item->id);
        stream.writeLine(item->text.get());
    }
}

void CZylMenuBar::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    for (CComponentMenu* menu : menus) {
        // The menu's own tag goes before its items, because on reading an item joins the menu
        // whose tag came last.
        stream.writeTag("menu", nullptr);
        writeMenuId(stream, static_cast<std::int32_t>(menu->id));
        stream.writeLine(menu->menuTitle());
        writeMenuItems(*menu, stream);
    }
}

int CZylMenuBar::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("menu")) {
        StringSB id, title;
        stream.readString(id);
        stream.readString(title);
        currentMenu = addMenu(static_cast<std::int32_t>(idFromLine(id.text())), translateText(title.text()));
        return kHandled;
    }
    // Item tags that come before a first menu, and tags that are not item tags, are left to the
    // base class.
    if (currentMenu && readMenuItemTag(*currentMenu, tagText, stream)) return kHandled;
    return CZylUIObject::handleTag(tagText, stream);
}
