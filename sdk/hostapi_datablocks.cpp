// Host API entries 505 to 515: the data blocks of the current vehicle. Tags come big-endian and
// go to the vehicle as tag texts (first character in the lowest byte), as the blocks take them.
#include <cstdint>
#include <cstring>

#include "core/sim/sim.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "sdk/datablock.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

// Stricter than a look at gCurrentObject alone: without a situation there is no vehicle here, even
// if the global is still set.
CVehicle* currentVehicle() { return situation ? dynamic_cast<CVehicle*>(gCurrentObject) : nullptr; }

// Reverses the byte order: the tag 'alti', 0x616C7469, becomes 0x69746C61, with 'a' (0x61) in the
// lowest byte.
std::uint32_t tagText(std::int32_t tag) { return tagTextOfTag(static_cast<std::uint32_t>(tag)); }

}  // namespace

extern "C" {

SDataItem* zylHostOpenDataBlock(const char* name, const char* file) {
    CVehicle* vehicle = currentVehicle();
    // Stays null without a vehicle or when the open fails. On success it points at the block's own
    // items, not a copy, so later reads change what the plug-in sees through it.
    SDataItem* items = nullptr;
    if (vehicle) vehicle->openDataBlock(name, file, &items);
    return items;
}

std::int32_t zylHostCloseDataBlock(const char* name) {
    CVehicle* vehicle = currentVehicle();
    return vehicle ? vehicle->closeDataBlock(name) : 0;
}

// Counts items, not bytes: a block with three definitions answers 3.
std::int32_t zylHostDataBlockSize(const char* name) {
    CVehicle* vehicle = currentVehicle();
    return vehicle ? vehicle->dataBlockSize(name) : 0;
}

std::int32_t zylHostReadDataBlockItems(const char* name, SDataItem* items) {
    CVehicle* vehicle = currentVehicle();
    if (!vehicle) return 0;
    // Null refreshes only the block's own items; otherwise the values also go to the caller's
    // array. No length is passed, so that array needs room for as many items as the size entry
    // reports.
    return items ? vehicle->readDataBlock(name, items) : vehicle->refreshDataBlock(name);
}

std::int32_t zylHostWriteDataBlock(const char* name, const SDataItem* items) {
    CVehicle* vehicle = currentVehicle();
    if (!vehicle) return 0;
    // Null sends the values now held in the block's own items, which the plug-in may have changed
    // through the pointer from the open entry.
    return items ? vehicle->writeDataBlock(name, items) : vehicle->writeDataBlockAll(name);
}

std::int32_t zylHostReadDataItem(const char* name, std::int32_t tag, SDataItem* out) {
    CVehicle* vehicle = currentVehicle();
    return vehicle ? vehicle->readDataItem(name, tagText(tag), 0, out) : 0;
}

// Returns the value word unconverted, so a real item holding 1.0 reads as 1065353216. A 0 may be
// the value or a failed read; the entry above tells them apart.
std::int32_t zylHostReadDataItemInt(const char* name, std::int32_t tag) {
    SDataItem item{};
    return zylHostReadDataItem(name, tag, &item) ? item.value : 0;
}

float zylHostReadDataItemFloat(const char* name, std::int32_t tag) {
    SDataItem item{};
    if (!zylHostReadDataItem(name, tag, &item)) return 0.0f;
    float value = 0.0f;
    // Copies the bits instead of converting the number: the word 0x3F800000 gives 1.0, where a
    // cast would give 1065353216.0.
    std::memcpy(&value, &item.value, sizeof value);
    return value;
}

// The item carries its own tag and goes on unchanged, so tagText is not applied here as it is for
// the entries that take a bare tag.
std::int32_t zylHostWriteDataItem(const char* name, const SDataItem* item) {
    CVehicle* vehicle = currentVehicle();
    return vehicle ? vehicle->writeDataItem(name, item) : 0;
}

std::int32_t zylHostWriteDataItemInt(const char* name, std::int32_t tag, std::int32_t value) {
    CVehicle* vehicle = currentVehicle();
    // Only the raw word is passed; the item's declared type decides whether it is sent as a real
    // or an integer.
    return vehicle ? vehicle->writeDataItemByTag(name, tagText(tag), 0, value) : 0;
}

// The float's bits are the value word, exactly as 514 sends an integer.
std::int32_t zylHostWriteDataItemFloat(const char* name, std::int32_t tag, float value) {
    // Going through the integer entry keeps one path for both, so 1.5f and the integer 0x3FC00000
    // have the same effect.
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return zylHostWriteDataItemInt(name, tag, bits);
}

}  // extern "C"

void fillDataBlockEntries(ZylHostEntry* table) {
    // The cast hides the signature, so an index must be paired with the function whose type
    // callers expect there.
    table[kHostOpenDataBlock] = reinterpret_cast<ZylHostEntry>(zylHostOpenDataBlock);
    table[kHostCloseDataBlock] = reinterpret_cast<ZylHostEntry>(zylHostCloseDataBlock);
    table[kHostDataBlockSize] = reinterpret_cast<ZylHostEntry>(zylHostDataBlockSize);
    table[kHostReadDataBlockItems] = reinterpret_cast<ZylHostEntry>(zylHostReadDataBlockItems);
    table[kHostWriteDataBlock] = reinterpret_cast<ZylHostEntry>(zylHostWriteDataBlock);
    table[kHostReadDataItem] = reinterpret_cast<ZylHostEntry>(zylHostReadDataItem);
    table[kHostReadDataItemInt] = reinterpret_cast<ZylHostEntry>(zylHostReadDataItemInt);
    table[kHostReadDataItemFloat] = reinterpret_cast<ZylHostEntry>(zylHostReadDataItemFloat);
    table[kHostWriteDataItem] = reinterpret_cast<ZylHostEntry>(zylHostWriteDataItem);
    table[kHostWriteDataItemInt] = reinterpret_cast<ZylHostEntry>(zylHostWriteDataItemInt);
    table[kHostWriteDataItemFloat] = reinterpret_cast<ZylHostEntry>(zylHostWriteDataItemFloat);
}
