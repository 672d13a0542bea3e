#include "ui/toolkit/menubar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "engine/text2d.h"
#include "support/stringsb.h"
#include "support/translate.h"

namespace {

// Palette indices of the sample palette: greys, white ink, the built-in font's yellow.
constexpr int kBarColour = 5;
constexpr int kMenuColour = 3;
constexpr int kFrameColour = 8;
constexpr int kTextColour = 255;
constexpr int kGreyText = 7;
constexpr int kHiliteText = 248;
constexpr int kTitleGap = 10;

}  // namespace

int COKCancel::openCount = 0;

void CMenuBar::addMenu(const SMenu& menu, const char* caption) {
    menus.push_back(menu);
    if (caption) menus.back().caption = caption;
}

SMenuItem* CMenuBar::findItem(std::uint32_t keyId) {
    for (SMenu& menu : menus)
        for (SMenuItem& item : menu.items)
            if (item.keyId == keyId) return &item;
    return nullptr;
}

void CMenuBar::enableItem(std::uint32_t keyId, bool enable) {
    if (SMenuItem* item = findItem(keyId)) item->enabled = enable;
}

void CMenuBar::checkItem(std::uint32_t keyId, bool check) {
    if (SMenuItem* item = findItem(keyId)) item->checked = check;
}

bool CMenuBar::choose(std::size_t menu, std::size_t item) {
    if (menu >= menus.size() || item >= menus[menu].items.size()) return false;
    const SMenuItem& chosen = menus[menu].items[item];
    if (!chosen.enabled || !listener) return false;
    listener->eventNotice(this, kNoticeSelect, static_cast<std::intptr_t>(chosen.keyId));
    return true;
}

void COKCancel::close(std::uint32_t event) {
    CEventNotice* const to = listener;
    const bool deleteSelf = !persistent;
    if (to) to->eventNotice(this, event, 0);
    if (deleteSelf) delete this;
}

int CMenuBar::titleLeft(std::size_t menu) const {
    int x = 5;
    for (std::size_t i = 0; i < menu && i < menus.size(); ++i) x += textWidth(menus[i].caption.c_str()) + kTitleGap;
    return x;
}

int CMenuBar::titleRight(std::size_t menu) const { return titleLeft(menu) + textWidth(menus[menu].caption.c_str()); }

int CMenuBar::menuWidth(std::size_t menu) const {
    int widest = 0;
    for (const SMenuItem& item : menus[menu].items) widest = std::max(widest, textWidth(item.caption.c_str()));
    return widest + 20;
}

void CMenuBar::draw() const {
    if (!isVisible() || xSize <= 0 || !rowTable[0]) return;
    fillRect(0, 0, xSize - 1, kBarHeight - 1, kBarColour);
    for (std::size_t i = 0; i < menus.size(); ++i)
        drawStringRun(menus[i].caption.c_str(), titleLeft(i), 2,
                      static_cast<int>(i) == openMenu ? kHiliteText : kTextColour);
    if (openMenu < 0 || openMenu >= static_cast<int>(menus.size())) return;
    const SMenu& menu = menus[openMenu];
    const int left = titleLeft(openMenu), top = kBarHeight;
    const int right = left + menuWidth(openMenu), bottom = top + static_cast<int>(menu.items.size()) * kRowHeight + 2;
    drawFramedRect(left, top, right, bottom, kMenuColour, kFrameColour);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const SMenuItem& item = menu.items[i];
        const int y = top + 2 + static_cast<int>(i) * kRowHeight;
        if (item.checked) fillRect(left + 4, y + 3, left + 8, y + 7, kTextColour);
        drawStringRun(item.caption.c_str(), left + 14, y, item.enabled ? kTextColour : kGreyText);
    }
}

int CMenuBar::pointerDown(std::int32_t x, std::int32_t y, std::int32_t) {
    if (!isVisible()) return 0;
    if (y >= 0 && y < kBarHeight) {
        for (std::size_t i = 0; i < menus.size(); ++i)
            if (x >= titleLeft(i) && x < titleRight(i)) {
                openMenu = openMenu == static_cast<int>(i) ? -1 : static_cast<int>(i);
                return 1;
            }
        openMenu = -1;
        return 1;
    }
    if (openMenu < 0 || openMenu >= static_cast<int>(menus.size())) return 0;
    const std::size_t menu = static_cast<std::size_t>(openMenu);
    const int left = titleLeft(menu), right = left + menuWidth(menu);
    const int row = (y - kBarHeight - 2) / kRowHeight;
    openMenu = -1;
    if (x < left || x > right || y < kBarHeight + 2 || row >= static_cast<int>(menus[menu].items.size())) return 0;
    choose(menu, static_cast<std::size_t>(row));
    return 1;
}

std::uint32_t CZylMenuBar::idFromLine(const char* line) {
    if (std::strlen(line) >= 4) return makeTag(line);
    return static_cast<std::uint32_t>(std::strtoul(line, nullptr, 10));
}

int CZylMenuBar::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (tag == makeTag("menu")) {
        StringSB id, title;
        stream.readString(id);
        stream.readString(title);
        addMenu(SMenu{"", {}}, translateText(title.text()));
        return kHandled;
    }
    if ((tag == makeTag("item") || tag == makeTag("sepr")) && !menus.empty()) {
        if (tag == makeTag("sepr")) return kHandled;  // separators take no row yet
        StringSB id, text;
        stream.readString(id);
        stream.readString(text);
        SMenuItem item;
        item.caption = translateText(text.text());
        item.keyId = idFromLine(id.text());
        menus.back().items.push_back(item);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}
