#include "shape/strlist.h"

#include <algorithm>
#include <cstring>

void CStrList::add(const char* text) { texts_.emplace_back(text ? text : ""); }

const char* CStrList::get(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return texts_[static_cast<std::size_t>(index)].c_str();
}

int CStrList::indexOf(const char* text) const {
    if (!text) return -1;
    for (int i = 0; i < count(); ++i)
        if (texts_[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

void CPickList::enableItem(int index, bool on) {
    if (index < 0 || index >= count()) return;
    const auto at = std::find(disabled_.begin(), disabled_.end(), index);
    if (on && at != disabled_.end()) disabled_.erase(at);
    if (!on && at == disabled_.end()) disabled_.push_back(index);
}

bool CPickList::isEnabled(int index) const {
    return index >= 0 && index < count() && std::find(disabled_.begin(), disabled_.end(), index) == disabled_.end();
}

int CPickList::pick(const char*, int, int) { return -1; }

void CPickList::clear() {
    CStrList::clear();
    disabled_.clear();
}
