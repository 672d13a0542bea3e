#include "ui/toolkit/menubar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "support/stringsb.h"
#include "support/translate.h"
#include "wincore/clock.h"

namespace {

// The UI font's line height and text widths: the built-in font until the UI fonts join.
constexpr int kLineHeight = kGlyphRows;
int textSpan(const char* text) { return text ? textWidth(text) : 0; }

constexpr int kMenuLayer = 4;
constexpr int kSeparatorHeight = 5;
constexpr int kTitleGap = 10;
constexpr int kTitleStart = 5;
constexpr int kBarHeight = 15;  // the bar's height without a theme piece to give it

constexpr int kMenuKeyEscape = 1, kMenuKeyEnter = 28, kMenuKeySpace = 57, kMenuKeyUp = 72, kMenuKeyDown = 80;

void line(int x1, int y1, int x2, int y2, const SColour& colour) {
    colorIndex = static_cast<std::uint32_t>(colour.index());
    ::drawLine(x1, y1, x2, y2);
}

}  // namespace

// ---- menu ----

CComponentMenu::SItem::~SItem() { delete submenu; }

CComponentMenu::CComponentMenu(std::int32_t menuId, const char* menuTitle, CComponent* menuOwner) : owner_(menuOwner) {
    setLayer(kMenuLayer);
    backColour[0] = backColour[1] = backColour[2] = 64;
    if (menuTitle) {
        std::strncpy(title, menuTitle, sizeof title - 1);
        title[sizeof title - 1] = 0;
    }
    applyTheme("Menu", kCurrentTheme);
    addTo(nullptr, static_cast<std::uint32_t>(menuId));
    updateClip();
}

CComponentMenu::~CComponentMenu() {
    if (holder_) {
        for (auto& item : holder_->items)
            if (item->submenu == this) item->submenu = nullptr;
    } else if (auto* bar = dynamic_cast<CMenuBar*>(owner_.get())) {
        bar->menuGone(this);
    }
    // The submenus go with their items and tell no one.
    const std::vector<std::unique_ptr<SItem>> gone = std::move(items);
    for (const auto& item : gone)
        if (item->submenu) {
            item->submenu->holder_ = nullptr;
            item->submenu->forgetOwner();
        }
}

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

CComponentMenu::SItem* CComponentMenu::findItem(std::int32_t itemId, bool deep) const {
    for (const auto& item : items) {
        if (item->id == itemId) return item.get();
        if (deep && item->submenu)
            if (SItem* found = item->submenu->findItem(itemId, true)) return found;
    }
    return nullptr;
}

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

void CComponentMenu::setSubmenu(std::int32_t itemId, CComponentMenu* menu) {
    SItem* item = findItem(itemId, true);
    if (!item) return;
    delete item->submenu;
    item->submenu = menu;
    if (menu) menu->holder_ = this;
}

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

CComponentMenu::SItem* CComponentMenu::itemAt(std::int32_t index) const {
    if (index < 0 || index >= itemCount()) return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

void CComponentMenu::show(bool flag, float time) {
    CComponentGuard guard(this);
    setVisible(flag);
    if (!guard.alive) return;
    openTime = time;
    if (flag) {
        takeFocus(this);
    } else if (keyboardFocus.get() == this) {
        focusLostHooked();
        if (guard.alive && keyboardFocus.get() == this) keyboardFocus = nullptr;
    }
}

void CComponentMenu::measure(int& measuredWidth, int& measuredHeight) const {
    measuredWidth = 50;
    measuredHeight = items.empty() ? 15 : 0;
    for (const auto& item : items) {
        if (!item->shown) continue;
        if (item->text) {
            measuredHeight += kLineHeight;
            measuredWidth = std::max(measuredWidth, textSpan(item->text.get()) + 18);
        } else {
            measuredHeight += kSeparatorHeight;
        }
    }
}

void CComponentMenu::updateClip() {
    CContainer::updateClip();
    measure(width, height);
    CComponent::updateClip();
}

void CComponentMenu::draw() {
    CComponent::draw();
    const CClipToSurface clip(*this);
    if (clip.empty) return;
    const int ox = absX(), oy = absY();
    const int left = 1, right = width - 1;
    int e = 0;
    for (std::int32_t i = 0; i < itemCount(); ++i) {
        const SItem& item = *items[static_cast<std::size_t>(i)];
        if (!item.shown) continue;
        if (!item.text) {
            line(ox + left, oy + e + 2, ox + right, oy + e + 2, lineColour);
            e += kSeparatorHeight;
            continue;
        }
        const bool hot = i == hotIndex;
        if (hot) ::fillRect(ox + left, oy + e, ox + right, oy + e + kLineHeight, hiliteColour.index());
        const SColour& ink = !item.enabled ? greyTextColour : hot ? hiliteTextColour : textColour;
        drawStringRun(item.text.get(), ox + 11, oy + e, ink.index());
        const int t = e + kLineHeight / 2, u = t + 1;
        if (item.checked) {
            line(ox + 2, oy + t, ox + 3, oy + u, ink);
            line(ox + 3, oy + u, ox + 7, oy + t - 3, ink);
        }
        if (item.submenu) {
            const int a = width - 4;
            line(ox + a, oy + t - 1, ox + a, oy + u, ink);
            line(ox + a, oy + u, ox + width - 3, oy + t, ink);
            line(ox + width - 3, oy + t, ox + a, oy + t - 1, ink);
        }
        e += kLineHeight;
    }
}

void CComponentMenu::mouseNotice(SMouseNotice& mouse) {
    // The point lies in the desktop's coordinates, as the menu's own position does.
    if (mouse.target != this) {
        if (mouse.isButtonDown() && isVisible() && !(mouse.target == owner_.get() && mouse.time == openTime))
            show(false, 0);
        return;
    }
    if (mouse.isMove() || mouse.isEnter()) {
        hotIndex = -1;
        if (mouse.x < x || mouse.x > x + width || mouse.y < y || mouse.y >= y + height) return;
        int e = y;
        for (std::int32_t i = 0; i < itemCount(); ++i) {
            const SItem& item = *items[static_cast<std::size_t>(i)];
            if (!item.shown) continue;
            const int rowHeight = item.text ? kLineHeight : kSeparatorHeight;
            if (item.text && item.enabled && mouse.y >= e && mouse.y < e + rowHeight) {
                hotIndex = i;
                break;
            }
            e += rowHeight;
        }
    } else if (mouse.isLeave()) {
        hotIndex = -1;
    } else if (mouse.isButtonDown() || mouse.isButtonUp()) {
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

CComponentMenu* CMenuBar::addMenu(std::int32_t menuId, const char* menuTitle) {
    if (menuCount() >= kMaxMenus) return nullptr;  // the bar has room for 16
    CComponentMenu* menu = createMenu(menuId, menuTitle);
    menu->show(false, 0);
    menus.push_back(menu);
    return menu;
}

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
    const std::vector<CComponentMenu*> all = std::move(menus);
    menus.clear();
    openMenu = nullptr;
    tracking = 0;
    for (CComponentMenu* menu : all) {
        menu->forgetOwner();
        delete menu;
    }
}

void CMenuBar::menuGone(CComponentMenu* menu) {
    if (menu == openMenu) {
        openMenu = nullptr;
        tracking = 0;
    }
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

void CMenuBar::setParent(CContainer* container) {
    CComponent::setParent(container);
    if (!container) return;
    setPosition(0, 0);
    setSize(container->width, height);
}

int CMenuBar::titleLeft(int menu) const {
    int left = kTitleStart;
    for (int i = 0; i < menu && i < menuCount(); ++i) left += titleWidth(i) + kTitleGap;
    return left;
}

int CMenuBar::titleWidth(int menu) const { return textSpan(menus[static_cast<std::size_t>(menu)]->menuTitle()); }

void CMenuBar::draw() {
    CComponent::draw();
    const CClipToSurface clip(*this);
    if (clip.empty) return;
    const int ox = absX(), oy = absY();
    const int top = height / 2 - kLineHeight / 2;
    int left = kTitleStart;
    for (CComponentMenu* menu : menus) {
        const int tw = textSpan(menu->menuTitle());
        const bool open = tracking != 0 && menu == openMenu;
        if (open) ::fillRect(ox + left, oy + top, ox + left + tw, oy + top + kLineHeight, hiliteColour.index());
        drawStringRun(menu->menuTitle(), ox + left, oy + top, (open ? hiliteTextColour : textColour).index());
        left += tw + kTitleGap;
    }
}

void CMenuBar::mouseNotice(SMouseNotice& mouse) {
    if (tracking != 0) {
        if (mouse.isButtonDown()) {
            tracking = 0;
            return;
        }
        if (mouse.isButtonUp()) {
            if (tracking == 1) {
                tracking = 2;
            } else if (tracking == 3) {
                tracking = 0;
                if (openMenu) openMenu->show(false, 0);
            }
            return;
        }
        if (!mouse.isMove() || mouse.target != this) return;
    } else {
        if (mouse.target != this) return;
        if (mouse.isButtonDown()) {
            tracking = 1;
            pressTime = readTicks();
            heldTicks = 0;
        } else if (!mouse.isMove()) {
            return;
        }
    }
    // The point lies in the parent's coordinates, as the bar's own position does.
    const int at = mouse.x - x;
    int left = kTitleStart;
    CComponentMenu* found = nullptr;
    int foundLeft = 0;
    for (CComponentMenu* menu : menus) {
        const int tw = textSpan(menu->menuTitle());
        if (at >= left && at <= left + tw) {
            found = menu;
            foundLeft = left;
            break;
        }
        left += tw + kTitleGap;
    }
    if (!found) return;
    if (found == openMenu && found->isVisible()) return;
    if (openMenu && tracking != 0) openMenu->show(false, 0);
    openMenu = found;
    const int parentLeft = parent && static_cast<CComponent*>(parent) != this ? parent->absX() : 0;
    found->setPosition(parentLeft + foundLeft, absY() + height);
    if (tracking != 0) found->show(true, mouse.time);
}

void CMenuBar::idle() {
    if (tracking != 0 && (!openMenu || !openMenu->isVisible())) tracking = 0;
    if (tracking == 1) {
        const std::uint32_t now = readTicks();
        const auto step = static_cast<std::int32_t>(now - pressTime);
        heldTicks += static_cast<std::uint32_t>(step < 0 ? -static_cast<std::int64_t>(step) : step);
        pressTime = now;
        if (heldTicks >= kHoldTicks) tracking = 3;
    }
}

// ---- streamed menu bar ----

CZylMenuBar::CZylMenuBar(CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?mbr"));
    addMenu(static_cast<std::int32_t>(makeTag("?mnu")), "Menu");
}

CZylMenuBar::CZylMenuBar(CStream& stream, CContainer* parent) : CZylUIObject(static_cast<CComponent&>(*this)) {
    addTo(parent, makeTag("?mbr"));
    readFrom(stream, 1);
}

int readMenuItemTag(CComponentMenu& menu, const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    StringSB id, text;
    std::int32_t flags = 255;
    switch (tag) {
        case makeTag("itm?"):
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

int CZylMenuBar::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("menu")) {
        StringSB id, title;
        stream.readString(id);
        stream.readString(title);
        // A seventeenth menu has no room: its items are read into nothing.
        currentMenu = addMenu(static_cast<std::int32_t>(idFromLine(id.text())), translateText(title.text()));
        return kHandled;
    }
    if (currentMenu && readMenuItemTag(*currentMenu, tagText, stream)) return kHandled;
    return CZylUIObject::handleTag(tagText, stream);
}
