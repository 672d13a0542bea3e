/*
 * Keeps a hash table from serial to object in step with an array of items, so a lookup by serial
 * needs no walk over the array. The overrides pair each DSArray change with enter and leave, which
 * count an item's copies in entries_ and touch the table only for the first copy in and the last
 * one out. A capacity change can drop several items at once, so it rebuilds both from what the
 * array still holds.
 */
#include "core/sim/serialindex.h"

#include <algorithm>
#include <bit>

#include "core/sim/worldobject.h"

CWorldObject* CSerialTable::find(std::uint32_t serial) const {
    if (serial == 0 || size_ == 0) return nullptr;
    const std::uint32_t mask = capacity() - 1;
    // The loop needs no end test: assign leaves at least a quarter of the slots empty, so a probe
    // for a missing serial meets an empty one.
    for (std::uint32_t i = home(serial);; i = (i + 1) & mask) {
        const SSlot& slot = slots_[i];
        if (slot.serial == serial) return slot.object;
        if (slot.serial == 0) return nullptr;
    }
}

// With 16 slots, 12 entries fit; for the 13th, 13 * 4 = 52 exceeds 48 and the block doubles first.
void CSerialTable::assign(std::uint32_t serial, CWorldObject* object) {
    if (serial == 0) return;
    // At most three quarters full: runs stay short, and the block small enough to stay near.
    if ((size_ + 1) * 4 > capacity() * 3) rehash(capacity() ? capacity() * 2 : 16);
    const std::uint32_t mask = capacity() - 1;
    std::uint32_t i = home(serial);
    while (slots_[i].serial != 0 && slots_[i].serial != serial) i = (i + 1) & mask;
    if (slots_[i].serial == 0) ++size_;
    slots_[i] = SSlot{serial, object};
}

void CSerialTable::erase(std::uint32_t serial) {
    if (serial == 0 || size_ == 0) return;
    const std::uint32_t mask = capacity() - 1;
    std::uint32_t hole = home(serial);
    while (slots_[hole].serial != serial) {
        if (slots_[hole].serial == 0) return;
        hole = (hole + 1) & mask;
    }
    // Pull back every later entry of the run whose probe would otherwise cross the hole.
    for (std::uint32_t j = (hole + 1) & mask; slots_[j].serial != 0; j = (j + 1) & mask) {
        const std::uint32_t start = home(slots_[j].serial);
        // An entry moves only if its home is not past the hole. With the hole at 3 and an entry at
        // 5, home 3 gives 2 >= 2 and moves; home 5 gives 0 >= 2 and stays, as find would miss it
        // ahead of its home.
        if (((j - start) & mask) >= ((j - hole) & mask)) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = SSlot{};
    --size_;
}

void CSerialTable::clear() {
    std::fill(slots_.begin(), slots_.end(), SSlot{});
    size_ = 0;
}

void CSerialTable::rehash(std::uint32_t slots) {
    std::vector<SSlot> old(slots);
    old.swap(slots_);
    // Must be set before the loop calls home: 16 slots give a shift of 28, leaving results 0 to
    // 15.
    shift_ = 32 - static_cast<std::uint32_t>(std::countr_zero(slots));
    const std::uint32_t mask = slots - 1;
    for (const SSlot& slot : old) {
        if (slot.serial == 0) continue;
        std::uint32_t i = home(slot.serial);
        while (slots_[i].serial != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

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
    return bySerial_.find(serial);
}

void CSerialIndexedArray::enter(void* item) {
    if (!item) return;
    auto [entry, added] = entries_.try_emplace(item, SEntry{0, 0});
    if (added) {
        auto* object = static_cast<CWorldObject*>(item);
        // Kept in the entry so that leave can erase by serial without the object.
        entry->second.serial = object->serial();
        bySerial_.assign(entry->second.serial, object);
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
