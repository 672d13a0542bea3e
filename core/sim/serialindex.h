// The item store of the situation's list of all world objects, which also keeps its objects
// by serial number: a plug-in names a world object by its serial, and finding it must not
// walk every object of the world. Every way a list adds, replaces or drops an item passes
// through these operations, so the index holds exactly the objects the list holds.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "support/dslist.h"

class CWorldObject;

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
    std::unordered_map<std::uint32_t, CWorldObject*> bySerial_;
    std::unordered_map<const void*, SEntry> entries_;
};
