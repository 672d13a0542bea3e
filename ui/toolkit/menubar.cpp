#include "ui/toolkit/menubar.h"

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
