// Host API entries 516 to 519: what a vehicle's radio is tuned to, the radio chosen by its
// kind bits and unit (0 names unit 1).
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

// The powered radio of the kind and unit of the referenced vehicle, else null.
CRadio* tunedRadioOf(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return nullptr;
    // Units count from 1, so 0 and 1 name the same radio.
    CRadio* radio = findRadioByKind(vehicle, static_cast<std::uint32_t>(kindMask), unit == 0 ? 1 : unit);
    return radio && radio->isPowered() ? radio : nullptr;
}

template <class Record>
void clearFirstWord(Record* record) {
    // Only the first four bytes are zeroed, which marks the record as empty; the rest keeps what
    // the caller had there.
    if (record) std::memset(record, 0, sizeof(std::int32_t));
}

// The tuned station when it is a navaid proper (not an ILS part).
const CNavaid* tunedNavaidOf(const CRadio& radio) { return dynamic_cast<const CNavaid*>(radio.tunedStation()); }

}  // namespace

extern "C" {

// 0 is nothing, 1 a navaid, 2 an ILS and 4 an ATC station. The getters below return the same
// numbers on success.
std::int32_t zylHostGetRadioTunedType(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit) {
    const CRadio* radio = tunedRadioOf(ref, kindMask, unit);
    if (!radio) return 0;
    // The caller's mask decides, not the radio's own kinds: a mask with both COM and NAV bits is
    // answered as COM and never reaches the navaid part.
    if (kindMask & (radiokind::kCom | radiokind::kHF)) return radio->atcStation() ? 4 : 0;
    if (const CBasicNavaid* station = radio->tunedStation()) {
        const bool ils = station == radio->ilsLocalizer() || dynamic_cast<const CILS*>(station);
        return ils ? 2 : 1;
    }
    // A localizer can be present without a tuned station and still counts as ILS.
    return radio->ilsLocalizer() ? 2 : 0;
}

std::int32_t zylHostGetRadioTunedNavaid(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit,
                                        SNavaid* out) {
    // Cleared before the lookup, so a failed call leaves no old record that looks valid.
    clearFirstWord(out);
    const CRadio* radio = tunedRadioOf(ref, kindMask, unit);
    const CNavaid* navaid = radio ? tunedNavaidOf(*radio) : nullptr;
    // A tuned ILS part is no CNavaid, so it ends here with 0, as does a null out.
    if (!navaid || !out) return 0;
    fillNavaidRecord(*out, *navaid);
    return 1;
}

std::int32_t zylHostGetRadioTunedILS(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit, SILS* localizer,
                                     SILS* second, SILS* third, SILS* fourth, SILS* fifth, SILS* sixth) {
    SILS* records[6] = {localizer, second, third, fourth, fifth, sixth};
    for (SILS* record : records) clearFirstWord(record);
    const CRadio* radio = tunedRadioOf(ref, kindMask, unit);
    const CILS* tuned = radio ? radio->ilsLocalizer() : nullptr;
    if (!tuned) return 0;
    // The slots start as null, so a component the radio does not fill in is skipped below.
    CILS* components[4] = {};
    radio->ilsComponents(components);
    // Same order as the caller's records: localizer, glide slope, then the components. The caller
    // may pass null for records it does not want.
    const CILS* sources[6] = {tuned, radio->glideSlope(), components[0], components[1], components[2], components[3]};
    for (int i = 0; i < 6; ++i)
        if (sources[i] && records[i]) fillILSRecord(*records[i], *sources[i]);
    // Returned even if only the localizer exists or every record pointer was null.
    return 2;
}

std::int32_t zylHostGetRadioTunedComm(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit, SComm* out) {
    clearFirstWord(out);
    const CRadio* radio = tunedRadioOf(ref, kindMask, unit);
    // The mask only selects the radio here; unlike in the type entry, its COM bits are not tested.
    const CComm* station = radio ? radio->atcStation() : nullptr;
    if (!station || !out) return 0;
    fillCommRecord(*out, *station);
    return 4;
}

}  // extern "C"

// Each function is stored under a common pointer type, so a caller must cast it back to its exact
// signature before the call.
void fillRadioEntries(ZylHostEntry* table) {
    table[kHostGetRadioTunedType] = reinterpret_cast<ZylHostEntry>(zylHostGetRadioTunedType);
    table[kHostGetRadioTunedNavaid] = reinterpret_cast<ZylHostEntry>(zylHostGetRadioTunedNavaid);
    table[kHostGetRadioTunedILS] = reinterpret_cast<ZylHostEntry>(zylHostGetRadioTunedILS);
    table[kHostGetRadioTunedComm] = reinterpret_cast<ZylHostEntry>(zylHostGetRadioTunedComm);
}
