// Host API entries 334 to 354 and 356: the airport and navaid detail windows, the frequencies
// of a vehicle's radios, the owners of sounds, the layers of the vector map window and sounds
// loaded from files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "cockpit/glass/vectorwindow.h"
#include "core/navdb/database.h"
#include "core/navdb/freq.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sound/soundengine.h"
#include "core/sim/vehicle.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "ui/windows/waypointdetails.h"

namespace {

constexpr std::uint32_t kComBits = 1 | 256;

// The first record the index finds for the key, or an empty text.
std::string firstRecord(const char* database, const char* index, const std::string& key) {
    if (key.empty()) return {};
    CDatabase db = index ? CDatabase(database, index, 0, 0, nullptr, 0) : CDatabase(database, 0, 0, nullptr, 0);
    if (!db.isOpen()) return {};
    const SDBSearchResult found = db.search(key.data(), static_cast<int>(key.size()), 0);
    if (found.count <= 0) return {};
    std::string record(static_cast<std::size_t>(db.recordSize()), '\0');
    if (!db.getRecord(found.offsetAt(0), reinterpret_cast<unsigned char*>(record.data()), db.recordSize())) return {};
    return record;
}

// The navaid of the record's identifier: a VOR, else an NDB. The identifier is read within its
// 8-byte field even without an end.
CNavaid* navaidOf(const SNavaid* record) {
    if (!record) return nullptr;
    const std::string id(record->id, strnlen(record->id, sizeof record->id));
    for (const char* index : {"navvorid", "navndbid"}) {
        const std::string found = firstRecord("navaid", index, id);
        if (found.size() == static_cast<std::size_t>(CNavaid::kRecordSize))
            return new CNavaid(reinterpret_cast<const unsigned char*>(found.data()));
    }
    return nullptr;
}

// The vehicle's radio of the kind and unit (0 is 1), when it works.
CRadio* workingRadio(CVehicle* vehicle, std::int32_t kindMask, std::int32_t unit) {
    CRadio* radio = findRadioByKind(vehicle, static_cast<std::uint32_t>(kindMask), unit == 0 ? 1 : unit);
    return radio && radio->isPowered() ? radio : nullptr;
}

CFreq radioFrequency(const CRadio& radio, std::int32_t kindMask, std::int32_t which) {
    const bool com = radio.isKind(kComBits) && (static_cast<std::uint32_t>(kindMask) & kComBits);
    return com ? radio.comFrequency(which) : radio.navFrequency(which);
}

// Whole MHz and the thousandths rounded: a float's 118.1 is 118.100, not 118.099.
CFreq frequencyOfMHz(float mhz) {
    CFreq frequency;
    const double value = static_cast<double>(mhz);
    if (!(value >= 0.0 && value < 4.0e6)) return frequency;
    const long long kHz = std::llround(value * 1000.0);
    frequency.whole = static_cast<std::uint32_t>(kHz / 1000);
    frequency.fraction = static_cast<std::uint32_t>(kHz % 1000);
    return frequency;
}

// The vector map layers in the order of entries 342 to 354, as the window's options.
constexpr int kMapLayerOptions[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25};

void setMapLayer(int layer, std::int32_t on) {
    CVectorWindow* window = openVectorWindow();
    if (!window) return;
    *CVectorWindow::kOptions[static_cast<std::size_t>(kMapLayerOptions[layer])].global = on;
    window->loadOptions();
    window->applyOptions();
}

}  // namespace

extern "C" {

void zylHostCreateAirportWindow(const char* key, std::int32_t, std::int32_t) {
    const std::string record = firstRecord("airport", nullptr, key ? key : "");
    if (record.size() != static_cast<std::size_t>(CAirport::kRecordSize)) return;
    auto* airport = new CAirport(reinterpret_cast<const unsigned char*>(record.data()));
    openAirportDetail(airport->key.text());
    airport->release();
}

// The situation closes no airport or navaid window for a plug-in.
void zylHostCloseAirportWindow(const char*) {}
void zylHostCloseNavaidWindow(const SNavaid*) {}

void zylHostCreateNavaidWindow(const SNavaid* record, std::int32_t, std::int32_t) {
    CNavaid* navaid = navaidOf(record);
    if (!navaid) return;
    openNavaidDetail(navaid);
    navaid->release();
}

double zylHostGetRadioFrequency(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit,
                                std::int32_t which) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    const CRadio* radio = vehicle ? workingRadio(vehicle, kindMask, unit) : nullptr;
    if (!radio) return 0.0;
    const CFreq frequency = radioFrequency(*radio, kindMask, which);
    return frequency.toKHz() / 1000.0;  // whole MHz and thousandths
}

// 1 once handed to the radio, which ignores a frequency outside its range.
std::int32_t zylHostTuneVehicleRadio(const SDLLObjectRef* ref, std::int32_t kindMask, std::int32_t unit, float mhz,
                                     std::int32_t which) {
    CVehicle* vehicle = ref ? dllVehicle(ref->objectPtr) : nullptr;
    if (!vehicle) return 0;
    return tuneRadio(vehicle, static_cast<std::uint32_t>(kindMask), unit, frequencyOfMHz(mhz), which);
}

std::int32_t zylHostStopOwnedSounds(std::int32_t a, std::int32_t b) {
    if (!gFlightSoundEngine) return 0;
    return gFlightSoundEngine->stopSoundsOfOwner(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}

// A handle whose channel no longer holds its sound is stale.
std::int32_t zylHostSetSoundOwner(std::int32_t handle, std::int32_t a, std::int32_t b) {
    const auto sound = static_cast<std::uint32_t>(handle);
    if (!gFlightSoundEngine || !gFlightSoundEngine->isSoundPlaying(sound)) return 0;
    gFlightSoundEngine->setUserDataAndGroup(sound, static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    return 1;
}

// Category 31 is every one of the five sound switches: the sound plays whatever they are. The
// float is the sound's start delay in seconds; the duration is its samples over its rate.
std::int32_t zylHostLoadSoundFile(const char* fileName, float delay, float* duration) {
    if (!fileName || !gFlightSoundEngine) return 0;
    const std::uint32_t handle = gFlightSoundEngine->playSound(fileName);
    if (!handle) return 0;
    gFlightSoundEngine->setStartDelay(handle, std::max(delay, 0.0f));
    if (duration) *duration = static_cast<float>(gFlightSoundEngine->getSoundDuration(handle));
    return static_cast<std::int32_t>(handle);
}

void zylHostVectorMapDrawAirports(std::int32_t on) { setMapLayer(0, on); }
void zylHostVectorMapDrawVOR(std::int32_t on) { setMapLayer(1, on); }
void zylHostVectorMapDrawNDB(std::int32_t on) { setMapLayer(2, on); }
void zylHostVectorMapDrawAirportName(std::int32_t on) { setMapLayer(3, on); }
void zylHostVectorMapDrawAirportID(std::int32_t on) { setMapLayer(4, on); }
void zylHostVectorMapDrawVORName(std::int32_t on) { setMapLayer(5, on); }
void zylHostVectorMapDrawVORID(std::int32_t on) { setMapLayer(6, on); }
void zylHostVectorMapDrawVORFrequency(std::int32_t on) { setMapLayer(7, on); }
void zylHostVectorMapDrawNDBName(std::int32_t on) { setMapLayer(8, on); }
void zylHostVectorMapDrawNDBID(std::int32_t on) { setMapLayer(9, on); }
void zylHostVectorMapDrawLabels(std::int32_t on) { setMapLayer(10, on); }
void zylHostVectorMapDrawCompassPlate(std::int32_t on) { setMapLayer(11, on); }
void zylHostVectorMapDrawBackground(std::int32_t on) { setMapLayer(12, on); }

}  // extern "C"

void fillRadioMapEntries(ZylHostEntry* table) {
    const auto set = [table](int index, auto function) { table[index] = reinterpret_cast<ZylHostEntry>(function); };
    set(kHostCreateAirportWindow, zylHostCreateAirportWindow);
    set(kHostCloseAirportWindow, zylHostCloseAirportWindow);
    set(kHostCreateNavaidWindow, zylHostCreateNavaidWindow);
    set(kHostCloseNavaidWindow, zylHostCloseNavaidWindow);
    set(kHostGetRadioFrequency, zylHostGetRadioFrequency);
    set(kHostTuneVehicleRadio, zylHostTuneVehicleRadio);
    set(kHostStopOwnedSounds, zylHostStopOwnedSounds);
    set(kHostSetSoundOwner, zylHostSetSoundOwner);
    set(kHostLoadSoundFile, zylHostLoadSoundFile);
    set(kHostVectorMapDrawAirports, zylHostVectorMapDrawAirports);
    set(kHostVectorMapDrawVOR, zylHostVectorMapDrawVOR);
    set(kHostVectorMapDrawNDB, zylHostVectorMapDrawNDB);
    set(kHostVectorMapDrawAirportName, zylHostVectorMapDrawAirportName);
    set(kHostVectorMapDrawAirportID, zylHostVectorMapDrawAirportID);
    set(kHostVectorMapDrawVORName, zylHostVectorMapDrawVORName);
    set(kHostVectorMapDrawVORID, zylHostVectorMapDrawVORID);
    set(kHostVectorMapDrawVORFrequency, zylHostVectorMapDrawVORFrequency);
    set(kHostVectorMapDrawNDBName, zylHostVectorMapDrawNDBName);
    set(kHostVectorMapDrawNDBID, zylHostVectorMapDrawNDBID);
    set(kHostVectorMapDrawLabels, zylHostVectorMapDrawLabels);
    set(kHostVectorMapDrawCompassPlate, zylHostVectorMapDrawCompassPlate);
    set(kHostVectorMapDrawBackground, zylHostVectorMapDrawBackground);
}
