// Host API entries 516 to 519: what a vehicle's radio is tuned to. The radio is the first of
// the referenced vehicle whose kind bits meet the mask, with that unit number (0 is 1); the
// records are filled as the navigation entries fill them.
#include <cstdint>
#include <cstring>

#include "core/navdb/comm.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/hostapi_navrecords.h"
#include "sdk/include/zylsdk_entries.h"

namespace {

constexpr std::int32_t kTunedNothing = 0;
constexpr std::int32_t kTunedNavaid = 1;
constexpr std::int32_t kTunedILS = 2;
constexpr std::int32_t kTunedComm = 4;
constexpr std::uint32_t kCommKinds = 1u | 256u;  // COM and HF

CRadio* tunedRadio(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return nullptr;
    return findRadioByKind(vehicle, static_cast<std::uint32_t>(kindMask), unit == 0 ? 1 : unit);
}

// What the entries clear before they fill: the record's first word (the start of its first text).
void clearFirstWord(void* record) {
    if (record) std::memset(record, 0, sizeof(std::int32_t));
}

void fillILS(SILS* out, const CILS* ils) {
    if (out && ils) fillILSRecord(*out, *ils);
}

}  // namespace

extern "C" {

std::int32_t zylHostGetRadioTunedType(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit) {
    const CRadio* radio = tunedRadio(ref, kindMask, unit);
    if (!radio) return kTunedNothing;
    if (static_cast<std::uint32_t>(kindMask) & kCommKinds) return radio->atcStation() ? kTunedComm : kTunedNothing;
    if (const CBasicNavaid* station = radio->tunedStation()) {
        const bool ils = station == radio->ilsLocalizer() || dynamic_cast<const CILS*>(station) != nullptr;
        return ils ? kTunedILS : kTunedNavaid;
    }
    return radio->ilsLocalizer() ? kTunedILS : kTunedNothing;
}

std::int32_t zylHostGetRadioTunedNavaid(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit,
                                        SNavaid* out) {
    clearFirstWord(out);
    const CRadio* radio = tunedRadio(ref, kindMask, unit);
    const auto* navaid = radio ? dynamic_cast<const CNavaid*>(radio->tunedStation()) : nullptr;
    if (!navaid || !out) return 0;
    fillNavaidRecord(*out, *navaid);
    return 1;
}

std::int32_t zylHostGetRadioTunedILS(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit,
                                     SILS* localizer, SILS* second, SILS* third, SILS* fourth, SILS* fifth,
                                     SILS* sixth) {
    SILS* records[] = {localizer, second, third, fourth, fifth, sixth};
    for (SILS* record : records) clearFirstWord(record);
    const CRadio* radio = tunedRadio(ref, kindMask, unit);
    if (!radio) return 0;
    fillILS(localizer, radio->ilsLocalizer());
    fillILS(second, radio->glideSlope());
    CILS* components[4] = {};
    radio->ilsComponents(components);
    for (int i = 0; i < 4; ++i) fillILS(records[2 + i], components[i]);
    return radio->ilsLocalizer() ? kTunedILS : 0;
}

std::int32_t zylHostGetRadioTunedComm(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit, SComm* out) {
    clearFirstWord(out);
    const CRadio* radio = tunedRadio(ref, kindMask, unit);
    const CComm* station = radio ? radio->atcStation() : nullptr;
    if (!station || !out) return 0;
    fillCommRecord(*out, *station);
    return kTunedComm;
}

}  // extern "C"

void fillRadioEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto entry) { table[index] = reinterpret_cast<ZylHostEntry>(entry); };
    set(kHostGetRadioTunedType, zylHostGetRadioTunedType);
    set(kHostGetRadioTunedNavaid, zylHostGetRadioTunedNavaid);
    set(kHostGetRadioTunedILS, zylHostGetRadioTunedILS);
    set(kHostGetRadioTunedComm, zylHostGetRadioTunedComm);
}
