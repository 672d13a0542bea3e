#include "core/sim/serialindex.h"

#include "core/sim/worldobject.h"

std::uint32_t CSerialIndexedArray::push(void* item) {
    const std::uint32_t count = DSArray::push(item);
    if (count) enter(item);
    return count;
}

std::uint32_t CSerialIndexedArray::insertAt(std::uint32_t index, void* item) {
    const std::uint32_t count = DSArray::insertAt(index, item);
    if (count) enter(item);
    return count;
}

void CSerialIndexedArray::setAt(std::uint32_t index, void* item) {
    if (index < 1 || index > count()) return;
    leave(itemAt(index));
    DSArray::setAt(index, item);
    enter(item);
}

void* CSerialIndexedArray::removeAt(std::uint32_t index) {
    void* item = DSArray::removeAt(index);
    leave(item);
    return item;
}

void CSerialIndexedArray::clear() {
    DSArray::clear();
    bySerial_.clear();
    entries_.clear();
}

void CSerialIndexedArray::setCapacity(std::uint32_t n) {
    // A smaller block keeps only the items that fit.
    DSArray::setCapacity(n);
    rebuild();
}

CWorldObject* CSerialIndexedArray::findSerial(std::uint32_t serial) const {
    if (serial == 0) return nullptr;
    const auto found = bySerial_.find(serial);
    return found == bySerial_.end() ? nullptr : found->second;
}

void CSerialIndexedArray::enter(void* item) {
    if (!item) return;
    auto [entry, added] = entries_.try_emplace(item, SEntry{0, 0});
    if (added) {
        auto* object = static_cast<CWorldObject*>(item);
        entry->second.serial = object->serial();
        bySerial_[entry->second.serial] = object;
    }
    ++entry->second.copies;
}

void CSerialIndexedArray::leave(void* item) {
    if (!item) return;
    const auto entry = entries_.find(item);
    if (entry == entries_.end()) return;
    if (--entry->second.copies) return;
    bySerial_.erase(entry->second.serial);
    entries_.erase(entry);
}

void CSerialIndexedArray::rebuild() {
    bySerial_.clear();
    entries_.clear();
    for (std::uint32_t i = 1; i <= count(); ++i) enter(itemAt(i));
}
