// Host API entries 230 to 242: the values the subsystem framework keeps for a plug-in's
// subsystem. The handle is the subsystem's record; only a record the host lists, of family
// 'dpnd', is acted on, so a stale or foreign address changes nothing and reads 0.
#include <cstdint>

#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"

namespace {

// Turns a plug-in's handle into the subsystem behind it, or null, and every entry below goes
// through it. The setters then do nothing and the getters answer zero, so a caller cannot tell a
// refused handle from a subsystem whose value really is zero.
CDLLDependent* dependentEntryOf(SDLLObject* handle) {
    if (!handle || handle->familyTag != static_cast<std::int32_t>(makeTag("dpnd"))) return nullptr;
    // findIndex counts from 1, so 0 means not listed. A byte-for-byte copy of a listed record has
    // the right tag and object word and is turned away only here, before the word is used as a
    // pointer.
    if (SDLLObjectList.findIndex(handle) == 0 || !handle->object) return nullptr;
    // The word must hold the address of the CStreamableObject base, because the integer cast
    // adjusts nothing. The dynamic_cast then moves to the CDLLDependent part, or gives null for an
    // object of another class.
    return dynamic_cast<CDLLDependent*>(reinterpret_cast<CStreamableObject*>(handle->object));
}

}  // namespace

extern "C" {

void zylHostSetDependentAddress(SDLLObject* handle, std::int32_t word) {
    if (CDLLDependent* d = dependentEntryOf(handle)) d->setAddressWord(word);
}

std::int32_t zylHostGetDependentAddress(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->addressWord() : 0;
}

void zylHostSetDependentIndication(SDLLObject* handle, double value) {
    if (CDLLDependent* d = dependentEntryOf(handle)) d->setIndicationValue(value);
}

double zylHostGetDependentIndication(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->getIndication() : 0.0;
}

std::int32_t zylHostGetDependentUnitId(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    // The id is a four-character tag returned as a number: 'bat1' reads 0x62617431.
    return d ? static_cast<std::int32_t>(d->unitId()) : 0;
}

std::int32_t zylHostGetDependentUnitNumber(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->unitNumber() : 0;
}

void zylHostSetDependentState(SDLLObject* handle, std::int32_t state) {
    if (CDLLDependent* d = dependentEntryOf(handle)) d->setState(state);
}

std::int32_t zylHostGetDependentState(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->getState() : 0;
}

std::int32_t zylHostIsDependentActive(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->isActive() : 0;
}

void zylHostSetDependentLoad(SDLLObject* handle, double load) {
    // The load is narrowed to float on the way in: 3.5 comes back exactly, 0.1 as the nearest
    // float.
    if (CDLLDependent* d = dependentEntryOf(handle)) d->setLoad(static_cast<float>(load));
}

double zylHostGetDependentLoad(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->getLoad() : 0.0;
}

void zylHostSetDependentMinimumVolts(SDLLObject* handle, double volts) {
    // The setter takes an address, here that of this call's own parameter, which is valid only
    // until the entry returns.
    if (CDLLDependent* d = dependentEntryOf(handle)) d->setVoltageValue(&volts);
}

double zylHostGetDependentMinimumVolts(SDLLObject* handle) {
    const CDLLDependent* d = dependentEntryOf(handle);
    return d ? d->getVoltage() : 0.0;
}

}  // extern "C"

// Writes only this group's slots and leaves the rest of the table alone, so the table must reach
// at least the highest of these indexes. The casts drop the signatures: a caller has to cast a
// slot back to its function's exact type before calling it.
void fillDependentEntries(ZylHostEntry* table) {
    table[kHostSetDependentAddress] = reinterpret_cast<ZylHostEntry>(zylHostSetDependentAddress);
    table[kHostGetDependentAddress] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentAddress);
    table[kHostSetDependentIndication] = reinterpret_cast<ZylHostEntry>(zylHostSetDependentIndication);
    table[kHostGetDependentIndication] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentIndication);
    table[kHostGetDependentUnitId] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentUnitId);
    table[kHostGetDependentUnitNumber] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentUnitNumber);
    table[kHostSetDependentState] = reinterpret_cast<ZylHostEntry>(zylHostSetDependentState);
    table[kHostGetDependentState] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentState);
    table[kHostIsDependentActive] = reinterpret_cast<ZylHostEntry>(zylHostIsDependentActive);
    table[kHostSetDependentLoad] = reinterpret_cast<ZylHostEntry>(zylHostSetDependentLoad);
    table[kHostGetDependentLoad] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentLoad);
    table[kHostSetDependentMinimumVolts] = reinterpret_cast<ZylHostEntry>(zylHostSetDependentMinimumVolts);
    table[kHostGetDependentMinimumVolts] = reinterpret_cast<ZylHostEntry>(zylHostGetDependentMinimumVolts);
}
