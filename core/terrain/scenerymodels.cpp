// The default models of a half tile without a scenery file (lit towers at the obstruction
// records, a rotating beacon beside each airport) and the ground settling of the airport and
// navaid objects once the terrain under them is loaded.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/math/units.h"
#include "core/terrain/globe.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"

// The bits choose the models: 1 for towers, 2 for beacons, so 3 places both and 0 places neither.
int loadDefaultSceneryModels = 3;

// The leading :: picks the free function; without it the name would find this method, which would
// then call itself without end.
std::int32_t CSceneryWorld::groundTypeAt(const SPosition& position) { return ::groundTypeAt(position); }

namespace {

constexpr int kPlaceTowers = 1;
constexpr int kPlaceBeacons = 2;
// No tower stands closer than a nautical mile to an airport.
constexpr double kTowerClearance = 6076.0;
// Half a nautical mile: where a beacon goes when the reference point lies on the airport.
constexpr double kBeaconOffset = 3038.0;
constexpr double kBeaconEast = UNITS_PI / 2.0;
constexpr double kBeaconWest = 1.5 * UNITS_PI;

struct STowerModel {
    double upTo;  // ft, inclusive
    const char* model;
    int lights;
};
// Rows must stay in rising order of upTo, because the first limit that reaches the height wins.
constexpr STowerModel kTowerModels[] = {
    {40, "tb30.bin", 1},     {80, "tb60.bin", 1},     {100, "t100.bin", 1},    {200, "t200.bin", 1},
    {300, "t300.bin", 1},    {400, "tp400.bin", 5},   {500, "tp500.bin", 5},   {750, "tp750.bin", 5},
    {1000, "tp1000.bin", 5}, {1500, "tp1500.bin", 5}, {1e300, "tp2000.bin", 5},
};

// The limits are inclusive: 40 gives tb30.bin and 41 gives tb60.bin. A negative height takes the
// first row.
const STowerModel& towerModelFor(std::int32_t height) {
    for (const STowerModel& m : kTowerModels)
        if (height <= m.upTo) return m;
    // The 1e300 limit of the last row already catches every 32-bit height, so this only gives the
    // function an end that returns.
    return kTowerModels[std::size(kTowerModels) - 1];
}

bool towerGround(std::int32_t type) {
    switch (type) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 6:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

// A text field of the record: up to its NUL or the next field.
std::string recordField(const unsigned char* record, int offset, int length) {
    std::string out;
    // A text that fills its field has no NUL, so the length bound is what keeps it from running
    // into the next field.
    for (int i = 0; i < length && record[offset + i]; ++i) out += static_cast<char>(record[offset + i]);
    return out;
}

template <typename T>
T recordValue(const unsigned char* record, int offset) {
    T value;
    // The bytes are copied because offsets such as 54 and 62 are not aligned for a double. T must
    // be trivially copyable.
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

void placeTowers(CSceneryWorld& world, int halfX, int halfZ) {
    std::vector<unsigned char> records;
    // Records come by whole globe tile, while the caller works in half tiles: half tiles 10 and 11
    // both ask for tile 5. The position check in the loop then keeps only the records of this
    // half.
    world.obstructionRecords(halfX / 2, halfZ / 2, records);
    // Bytes at the end that do not make up a whole record are left unread, so no field read goes
    // past the buffer.
    for (std::size_t at = 0; at + kObstructionRecordSize <= records.size(); at += kObstructionRecordSize) {
        const unsigned char* record = records.data() + at;
        const SPosition p = makePosition(recordValue<double>(record, 54), recordValue<double>(record, 62), 0.0);
        if (recordValue<std::int32_t>(record, 74) != 1) continue;
        if (halfGlobeTileX(p) != halfX || halfGlobeTileZ(p) != halfZ) continue;
        bool onSurface = false;
        const double distance = world.nearestAirport(p, onSurface);
        // A negative distance does not hold a tower back, and neither does one of exactly 6076.
        // Being on the surface rules the tower out whatever the distance.
        if (onSurface || (distance >= 0.0 && distance < kTowerClearance)) continue;
        if (!towerGround(world.groundTypeAt(p))) continue;
        const std::string second = recordField(record, 14, 3), first = recordField(record, 17, 16),
                          name = recordField(record, 33, 21);
        // Full fields give 21 + 16 + 3 characters plus 5 of punctuation, 45 in all, so the label
        // fits with room for its NUL.
        char label[96];
        if (!name.empty())
            std::snprintf(label, sizeof label, "%s (%s, %s)", name.c_str(), first.c_str(), second.c_str());
        else
            std::snprintf(label, sizeof label, "%s, %s", first.c_str(), second.c_str());
        const STowerModel& model = towerModelFor(recordValue<std::int32_t>(record, 70));
        int colour = 0;
        // Only models with several lights draw a number, so a one-light tower keeps colour 0 and
        // leaves the random sequence where it was.
        if (model.lights > 1) colour = platform::nextRandom() % 2 == 0 ? 1 : 0;
        world.addTower(p, label, model.model, model.lights, colour, colour);
    }
}

void placeBeacons(CSceneryWorld& world, int halfX, int halfZ) {
    std::vector<CStreamableObject*> airports;
    world.loadedAirports(airports);
    for (CStreamableObject* airport : airports) {
        SPosition reference;
        world.airportPosition(*airport, reference);
        // The reference point alone decides the half tile. A beacon moved east or west may stand
        // across the edge, yet its airport is still handled for one half tile only.
        if (halfGlobeTileX(reference) != halfX || halfGlobeTileZ(reference) != halfZ) continue;
        SPosition candidate = reference;
        // The reference point is tried first, then east, then west. If all three lie on the
        // surface, the airport gets no beacon.
        if (world.onAirportSurface(*airport, candidate)) {
            candidate.setFromCourseDistance(reference, kBeaconOffset, kBeaconEast);
            if (world.onAirportSurface(*airport, candidate)) {
                candidate.setFromCourseDistance(reference, kBeaconOffset, kBeaconWest);
                if (world.onAirportSurface(*airport, candidate)) continue;
            }
        }
        world.addBeacon(candidate);
    }
}

bool globeHoldsHalfTileOf(CSceneryWorld& world, CStreamableObject& object) {
    SPosition p;
    world.getPosition(object, p);
    // The null check must come first: with no globe, no half tile counts as loaded.
    return globe && globe->isLoadedHalfTile(halfGlobeTileX(p), halfGlobeTileZ(p));
}

void settleInHalfTile(CSceneryWorld& world, const std::vector<CStreamableObject*>& objects, int halfX, int halfZ) {
    for (CStreamableObject* object : objects) {
        SPosition p;
        world.getPosition(*object, p);
        if (halfGlobeTileX(p) == halfX && halfGlobeTileZ(p) == halfZ) world.followGround(*object);
    }
}

}  // namespace

void CSceneryManager::placeDefaultModels(int halfX, int halfZ) {
    // The count goes up even when there is no world or the setting places nothing.
    ++defaultModelPlacements;
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    if (loadDefaultSceneryModels & kPlaceTowers) placeTowers(*world, halfX, halfZ);
    if (loadDefaultSceneryModels & kPlaceBeacons) placeBeacons(*world, halfX, halfZ);
}

// The half tile passed in is not used: each airport and navaid is judged by its own position and
// settled if the globe holds the half tile there.
void CSceneryManager::settleNavObjects(int, int) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    std::vector<CStreamableObject*> objects, navaids;
    world->situationAirports(objects);
    world->situationNavaidModels(navaids);
    objects.insert(objects.end(), navaids.begin(), navaids.end());
    for (CStreamableObject* object : objects)
        if (globeHoldsHalfTileOf(*world, *object)) world->followGround(*object);
}

void CSceneryManager::settleAirportsInArea(int halfX, int halfZ) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    std::vector<CStreamableObject*> airports;
    world->situationAirports(airports);
    settleInHalfTile(*world, airports, halfX, halfZ);
}

void CSceneryManager::settleNavaidsInArea(int halfX, int halfZ) {
    CSceneryWorld* world = sceneryWorld();
    if (!world) return;
    std::vector<CStreamableObject*> navaids;
    world->situationNavaidModels(navaids);
    settleInHalfTile(*world, navaids, halfX, halfZ);
}
