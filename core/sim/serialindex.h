// The item store of the situation's list of all world objects, which also keeps its objects
// by serial number: a plug-in names a world object by its serial, and finding it must not
// walk every object of the world. Every way a list adds, replaces or drops an item passes
// through these operations, so the index holds exactly the objects the list holds.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "support/dslist.h"

class CWorldObject;

// Serial -> object in one flat block: a lookup is a load or two from one place, where a node
// map chases a bucket, a node and its key, which at ten thousand objects come from far caches.
// Open addressing with linear probing; erasing shifts the run back, so no slot is ever dead.
// Serial 0 is the empty mark and names no object.
class CSerialTable {
public:
    CWorldObject* find(std::uint32_t serial) const;
    // Enters or replaces the object under the serial; 0 is passed over.
    void assign(std::uint32_t serial, CWorldObject* object);
    void erase(std::uint32_t serial);
    // Empties the table; the block stays for the next entries.
    void clear();

    std::uint32_t size() const { return size_; }
    // 0 before the first entry, then a power of two.
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    // The slot a serial's probe starts at (capacity must not be 0).
    std::uint32_t home(std::uint32_t serial) const { return (serial * 2654435769u) >> shift_; }

private:
    struct SSlot {
        std::uint32_t serial = 0;
        CWorldObject* object = nullptr;
    };
    void rehash(std::uint32_t slots);  // a power of two

    std::vector<SSlot> slots_;
    std::uint32_t shift_ = 32;
    std::uint32_t size_ = 0;
};

class CSerialIndexedArray : public DSArray {
public:
    CSerialIndexedArray() = default;
    CSerialIndexedArray(const CSerialIndexedArray&) = delete;
    CSerialIndexedArray& operator=(const CSerialIndexedArray&) = delete;

    std::uint32_t push(void* item) override;
    std::uint32_t insertAt(std::uint32_t index, void* item) override;
    void setAt(std::uint32_t index, void* item) override;
    void* removeAt(std::uint32_t index) override;
    void clear() override;
    void setCapacity(std::uint32_t n) override;

    // The listed object with the serial, null when none (0 names no object).
    CWorldObject* findSerial(std::uint32_t serial) const;

private:
    void enter(void* item);
    // Reads nothing of the item: it may be on its way to deletion.
    void leave(void* item);
    void rebuild();

    struct SEntry {
        std::uint32_t serial;
        std::uint32_t copies;  // a list may hold an object more than once
    };
    CSerialTable bySerial_;
    std::unordered_map<const void*, SEntry> entries_;
};
