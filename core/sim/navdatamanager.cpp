/*
 * Keeps the navigation records of the half-tiles around a position in memory and hands VORs and
 * airports to the situation. loadAround reads the half-tile under the position and the neighbours
 * the globe holds, then drops those out of range and queues the missing ones. service, called
 * regularly, reads the queue one half-tile at a time, reports dropped ones and publishes what is
 * new. The cell table remembers what has been read; a cell's active flag tells whether it is in
 * the world, so an inactive one can be published again without reading files.
 */
#include "core/sim/navdatamanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/navdb/database.h"
#include "core/sim/navaidmodel.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiling.h"
#include "support/filelookup.h"
#include "support/translate.h"
#include "wincore/winmain.h"

void navHalfTile(const SPosition& position, int& column, int& row) {
    column = halfGlobeTileX(position);
    row = halfGlobeTileZ(position);
}

namespace {

constexpr double kNavDegToRad = M_PI / 180.0;

bool globeHolds(int column, int row) { return globe && globe->isLoadedHalfTile(column, row); }

bool inHalfTile(const SPosition& position, int column, int row) {
    int c, r;
    navHalfTile(position, c, r);
    return c == column && r == row;
}

// Keeps a latitude within the outermost band edge in either direction, so the corners of the keep
// area still fall on a row of the globe.
void clampToGlobe(SPosition& position) {
    const double edge = latitudeBandEdges[kLatitudeBands];
    if (position.latitude > edge) position.latitude = edge;
    if (position.latitude < -edge) position.latitude = -edge;
}

// Highest first; a zero (no frequency) after every set one.
void orderFrequencies(unsigned char* record) {
    double values[5];
    for (int i = 0; i < 5; ++i) values[i] = recordDouble(record, 48 + 8 * i);
    std::stable_sort(values, values + 5, [](double a, double b) {
        if ((a == 0.0) != (b == 0.0)) return b == 0.0;
        return a > b;
    });
    for (int i = 0; i < 5; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        // Writes the lowest byte first, whatever the byte order of the machine.
        for (int k = 0; k < 8; ++k) record[48 + 8 * i + k] = static_cast<unsigned char>(bits >> (8 * k));
    }
}

bool allFrequenciesZero(const unsigned char* record) {
    for (int i = 0; i < 5; ++i)
        if (recordDouble(record, 48 + 8 * i) != 0.0) return false;
    return true;
}

// The lists count from 1, and removeAt(1) gives null once the list is empty, which ends the loop.
// This one is for items with a reference count, deleteAll for those the manager owns alone.
template <class List>
void releaseAll(List& list) {
    while (auto* item = list.removeAt(1)) item->release();
}
template <class List>
void deleteAll(List& list) {
    while (auto* item = list.removeAt(1)) delete item;
}

}  // namespace

// ---- the cell tables ----

int CNavDataManager::SCellTable::find(int column, int row) const {
    for (int i = 0; i < count; ++i)
        if (entries[i].column == column && entries[i].row == row) return i;
    return -1;
}

void CNavDataManager::SCellTable::removeAt(int i) {
    // Index -1 is ignored, so callers can pass the result of find directly without checking
    // whether the cell was there.
    if (i < 0 || i >= count) return;
    std::memmove(&entries[i], &entries[i + 1], sizeof(SNavCell) * static_cast<std::size_t>(count - i - 1));
    --count;
}

bool CNavDataManager::SCellTable::append(const SNavCell& cell) {
    if (count >= kMaxCells) return false;
    entries[count++] = cell;
    return true;
}

// ---- life ----

CNavDataManager::CNavDataManager() = default;

CNavDataManager::~CNavDataManager() {
    // The two lists of new items hold no references of their own, so they are emptied without a
    // release, before the objects they point to go.
    newNavaids.removeAll();
    newAirports.removeAll();
    releaseAll(navaids);
    releaseAll(ilsList);
    deleteAll(waypoints);
    releaseAll(airportComms);
    releaseAll(centerComms);
    releaseAll(airports);
    deleteAll(taxiwayGraphs);
    // Another manager may have become the shared one meanwhile; its pointer has to stay.
    if (gDBCache == this) gDBCache = nullptr;
}

// ---- loading ----

void CNavDataManager::loadAround(const SPosition& position) {
    int column, row;
    navHalfTile(position, column, row);
    loadCell(column, row);
    static constexpr int kNeighbours[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (const auto& step : kNeighbours) {
        const int c = column + step[0], r = row + step[1];
        if (globeHolds(c, r)) loadCell(c, r);
    }
    // dropFarCells measures from lastPosition, so this has to come first.
    copyPosition(lastPosition, position);
    dropFarCells();
}

void CNavDataManager::loadCell(int column, int row) {
    const int known = cells.find(column, row);
    // An active half-tile needs nothing. A known but inactive one still has its records in memory
    // and is republished, since reading it again would append them a second time.
    if (known >= 0 && cells.entries[known].active) return;
    if (cells.count >= kMaxCells) return;
    if (known >= 0) {
        republish(known);
        return;
    }

    char key[32];
    // The database key names a whole tile, so four half-tiles share it: column 261 and row 300
    // give "130150", as do 260 and 301. That is why each record's position is checked below.
    std::snprintf(key, sizeof key, "%03d%03d", column / 2, row / 2);
    ++cellReads;

    struct SSource {
        const char* database;
        const char* index;  // null: the database's own
        int recordSize;
        int latitudeOffset;
        int longitudeOffset;
    };
    static constexpr SSource kSources[6] = {
        {"navaid", nullptr, CNavaid::kRecordSize, 101, 109},
        {"ils", "ilsglob", CILS::kRecordSize, 78, 86},
        {"waypoint", "waypoint", CNavWaypoint::kRecordSize, 55, 63},
        {"comm", "commglob", CComm::kRecordSize, 88, 96},
        {"center", "center", CComm::kRecordSize, 88, 96},
        {"airport", "aprtglob", CAirport::kRecordSize, 93, 101},
    };

    for (int s = 0; s < 6; ++s) {
        const SSource& source = kSources[s];
        CDatabase database = source.index ? CDatabase(source.database, source.index, 0, 0, nullptr, 1)
                                          : CDatabase(source.database, 0, 0, nullptr, 1);
        const SDBSearchResult found = database.search(key, 6, 0);
        SRecordArray records(source.recordSize);
        records.load(database, found);
        // No source may have records longer than this buffer, which is sized by the airport's.
        unsigned char record[CAirport::kRecordSize + 16];
        for (std::int32_t i = 0; i < records.count() && globe; ++i) {
            // Works on a copy, because orderFrequencies rewrites the record in place.
            std::memcpy(record, records.at(i), static_cast<std::size_t>(source.recordSize));
            const SPosition at = makePosition(recordDouble(record, source.latitudeOffset),
                                              recordDouble(record, source.longitudeOffset), 0);
            if (inHalfTile(at, column, row)) {
                switch (s) {
                    case 0: {
                        auto* navaid = new CNavaid(record);
                        Busy busy(*this, kNavaidsBusy);
                        navaids.append(navaid);
                        // Also noted as new, so that publishNew can put it into the world later;
                        // the reading itself does not.
                        newNavaids.append(navaid);
                        break;
                    }
                    case 1: {
                        auto* ils = new CILS(record);
                        Busy busy(*this, kILSBusy);
                        ilsList.append(ils);
                        break;
                    }
                    case 2: {
                        auto* fix = new CNavWaypoint(record);
                        Busy busy(*this, kWaypointsBusy);
                        waypoints.append(fix);
                        break;
                    }
                    case 3:
                    case 4: {
                        // A station without any frequency is left out altogether.
                        if (allFrequenciesZero(record)) break;
                        orderFrequencies(record);
                        auto* comm = new CComm(record);
                        Busy busy(*this, s == 3 ? kAirportCommsBusy : kCenterCommsBusy);
                        (s == 3 ? airportComms : centerComms).append(comm);
                        break;
                    }
                    default: {
                        auto* airport = new CAirport(record);
                        {
                            // The inner block ends the busy mark on the airports before the
                            // taxiway file is looked up and read.
                            Busy busy(*this, kAirportsBusy);
                            airports.append(airport);
                            newAirports.append(airport);
                        }
                        // Its taxiways come with it, so nothing that draws it reads a file.
                        if (!findTaxiwayGraph(airport->key)) readTaxiwayGraph(*airport);
                        break;
                    }
                }
            }
            if (quitRequested) return;
        }
    }
    if (currentSceneryManager) {
        currentSceneryManager->halfTileLoaded(column, row);
        currentSceneryManager->populateTraffic(column, row);
    }
    // A half-tile the globe does not hold is recorded as inactive, and a later loadCell can
    // republish it from memory.
    cells.append({column, row, globeHolds(column, row) ? 1 : 0});
}

// The model gets a reference of its own, so the navaid lives until both the manager's list and the
// model have let go of it.
void CNavDataManager::addNavaidModel(CNavaid* navaid) {
    auto* model = new (std::nothrow) CNavaidModelObject(navaid->retain());
    if (!model) {
        navaid->release();
        return;
    }
    if (situation) situation->assignObjectId(model);
    model->Prepare();
    if (situation)
        situation->addNavaidModel(model);
    else
        delete model;
}

// Takes over the caller's reference: the situation receives it, or it is released here when there
// is none.
void CNavDataManager::handAirport(CAirport* airport) {
    if (situation)
        situation->addAirport(airport);
    else
        airport->release();
}

void CNavDataManager::showLoadingStatus(const char* text) {
    if (situation) situation->showLoadingStatus(text);
}

// Puts the VORs and airports of a half-tile that is already in memory back into the world. The
// active flag is set at the end from what the globe holds then.
void CNavDataManager::republish(int index) {
    const int column = cells.entries[index].column, row = cells.entries[index].row;
    {
        Busy busy(*this, kNavaidsBusy);
        for (std::uint32_t i = 1; i <= navaids.count(); ++i) {
            CNavaid* navaid = navaids.at(i);
            if ((navaid->type & 1) && inHalfTile(navaid->position, column, row) && globeHolds(column, row))
                addNavaidModel(navaid);
        }
    }
    {
        Busy busy(*this, kAirportsBusy);
        for (std::uint32_t i = 1; i <= airports.count(); ++i) {
            CAirport* airport = airports.at(i);
            if (inHalfTile(airport->position(), column, row) && globeHolds(column, row)) handAirport(airport->retain());
        }
    }
    if (currentSceneryManager) currentSceneryManager->halfTileLoaded(column, row);
    cells.entries[index].active = globeHolds(column, row) ? 1 : 0;
}

// Hands out what loadCell noted as new. Items whose half-tile the globe does not hold are passed
// over, yet both lists are emptied, so those reach the world through republish. An airport also
// needs at least one runway.
void CNavDataManager::publishNew() {
    {
        Busy busy(*this, kNavaidsBusy);
        if (newNavaids.count()) {
            for (std::uint32_t i = 1; i <= newNavaids.count(); ++i) {
                CNavaid* navaid = newNavaids.at(i);
                int column, row;
                navHalfTile(navaid->position, column, row);
                if ((navaid->type & 1) && globeHolds(column, row)) addNavaidModel(navaid);
            }
            newNavaids.removeAll();
        }
    }
    Busy busy(*this, kAirportsBusy);
    if (newAirports.count()) {
        for (std::uint32_t i = 1; i <= newAirports.count(); ++i) {
            CAirport* airport = newAirports.at(i);
            int column, row;
            navHalfTile(airport->position(), column, row);
            if (globeHolds(column, row) && airport->getRunwayCount() >= 1) handAirport(airport->retain());
        }
        newAirports.removeAll();
    }
}

void CNavDataManager::service(std::int32_t force) {
    // A forced call leaves the countdown alone and loads at once; otherwise one queued half-tile
    // is read each time the interval has run out.
    if (!force) loadCountdown -= frameStep;
    if (pending.count > 0 && (loadCountdown < 0 || force)) {
        loadCountdown = kLoadInterval;
        showLoadingStatus(translateText("Loading Airports & Navdata..."));
        const SNavCell next = pending.entries[0];
        loadCell(next.column, next.row);
        // Looked up again by its coordinates, which stays right even if the queue changed during
        // the load.
        pending.removeAt(pending.find(next.column, next.row));
    }
    if (dropped.count > 0) {
        if (currentSceneryManager)
            for (int i = 0; i < dropped.count; ++i)
                currentSceneryManager->halfTileDropped(dropped.entries[i].column, dropped.entries[i].row);
        // Cleared even without a scenery manager, so old drops are not reported to one that
        // appears later.
        dropped.count = 0;
    }
    publishNew();
}

void CNavDataManager::dropCell(const SNavCell& cell) {
    const int column = cell.column, row = cell.row;
    if (currentSceneryManager) currentSceneryManager->releaseTrafficInArea(column, row);
    pending.removeAt(pending.find(column, row));
    {
        Busy busy(*this, kNavaidsBusy);
        // Runs from the last item down, so removing one does not shift those still to be visited.
        // The lists start at 1, so the unsigned index stops at 0 without wrapping.
        for (std::uint32_t i = navaids.count(); i >= 1; --i) {
            CNavaid* navaid = navaids.at(i);
            if (!inHalfTile(navaid->position, column, row)) continue;
            navaids.removeAt(i);
            // Has to leave the new list before the release, or publishNew could reach a navaid
            // that no longer exists.
            newNavaids.remove(navaid);
            navaid->release();
        }
    }
    // The same backward walk for the other lists: position tells where an item lies, and discard
    // gives it up in the way its type needs, by release or by delete.
    auto dropFrom = [&](auto& list, std::uint32_t bit, auto&& position, auto&& discard) {
        Busy busy(*this, bit);
        for (std::uint32_t i = list.count(); i >= 1; --i) {
            auto* item = list.at(i);
            if (!inHalfTile(position(item), column, row)) continue;
            list.removeAt(i);
            discard(item);
        }
    };
    dropFrom(
        ilsList, kILSBusy, [](CILS* x) { return x->position; }, [](CILS* x) { x->release(); });
    dropFrom(
        waypoints, kWaypointsBusy, [](CNavWaypoint* x) { return x->position; }, [](CNavWaypoint* x) { delete x; });
    dropFrom(
        airportComms, kAirportCommsBusy, [](CComm* x) { return x->position; }, [](CComm* x) { x->release(); });
    dropFrom(
        centerComms, kCenterCommsBusy, [](CComm* x) { return x->position; }, [](CComm* x) { x->release(); });
    // An airport also leaves the new list and takes its taxiway graph with it. Both come before
    // the release, because the graph is found by the airport's key.
    dropFrom(
        airports, kAirportsBusy, [](CAirport* x) { return x->position(); },
        [this](CAirport* x) {
            newAirports.remove(x);
            removeTaxiwayGraph(x->key);
            x->release();
        });
    // The scenery manager is told at the next service call, not here.
    dropped.append(cell);
}

void CNavDataManager::dropFarCells() {
    if (!globe) return;
    SPosition cornerNW, cornerSE;
    // Nautical miles to feet. The distance runs along the diagonals to the north-west and
    // south-east corners, so the sides of the area lie about 0.71 of the radius away.
    const double feet = static_cast<double>(radiusNm) * 6076.0;
    cornerNW.setFromCourseDistance(lastPosition, feet, 315.0 * kNavDegToRad);
    cornerSE.setFromCourseDistance(lastPosition, feet, 135.0 * kNavDegToRad);
    clampToGlobe(cornerNW);
    clampToGlobe(cornerSE);
    int westColumn, northRow, eastColumn, southRow;
    navHalfTile(cornerNW, westColumn, northRow);
    navHalfTile(cornerSE, eastColumn, southRow);
    int width = eastColumn - westColumn;
    // Columns wrap at 512: from 510 in the west to 2 in the east the difference is -508, which
    // becomes 4 and covers 510, 511, 0, 1 and 2.
    if (westColumn >= eastColumn) width += 512;
    int height = northRow - southRow;
    if (southRow >= northRow) height += 512;

    // Most of the keep set only answers "is it in": a bitmap of the 512 x 512 grid answers that
    // in one step, the list keeps the order new half-tiles are queued in.
    static thread_local SCellTable keep;
    static thread_local std::uint8_t inKeep[512 * 512 / 8];
    // The table and the bitmap are static and keep the last call's contents, so both are emptied
    // first.
    std::memset(inKeep, 0, sizeof inKeep);
    keep.count = 0;
    for (int i = 0; i <= width && keep.count < kMaxCells; ++i)
        for (int j = 0; j <= height && keep.count < kMaxCells; ++j) {
            const int c = (westColumn + i) % 512, r = (southRow + j) % 512;
            keep.append({c, r, 0});
            // One bit for each half-tile: column 3, row 10 is number 1,546, which is bit 2 of byte
            // 193.
            inKeep[(c * 512 + r) >> 3] |= static_cast<std::uint8_t>(1u << ((c * 512 + r) & 7));
        }
    auto kept = [&](int c, int r) {
        // Coordinates off the grid would index outside the bitmap, so they count as not kept.
        if (c < 0 || c >= 512 || r < 0 || r >= 512) return false;
        return ((inKeep[(c * 512 + r) >> 3] >> ((c * 512 + r) & 7)) & 1) != 0;
    };

    for (int i = cells.count - 1; i >= 0; --i) {
        // A copy, because removing the entry moves the later ones down over it.
        const SNavCell cell = cells.entries[i];
        if (kept(cell.column, cell.row)) continue;
        dropCell(cell);
        cells.removeAt(i);
    }
    for (int i = pending.count - 1; i >= 0; --i)
        if (!kept(pending.entries[i].column, pending.entries[i].row)) pending.removeAt(i);
    for (int k = 0; k < keep.count && pending.count < kMaxCells; ++k) {
        const SNavCell& cell = keep.entries[k];
        if (cells.find(cell.column, cell.row) >= 0 || pending.find(cell.column, cell.row) >= 0) continue;
        pending.append({cell.column, cell.row, 0});
        // A half-tile that was dropped but is wanted again comes off the dropped list, so service
        // does not report it as gone.
        dropped.removeAt(dropped.find(cell.column, cell.row));
    }
}

// Takes a half-tile's navaid and airport objects out of the world but keeps its records: the cell
// just turns inactive, so loadCell can republish it without reading files.
void releaseNavigationHalfTile(int column, int row) {
    if (situation) {
        for (CWorldObjectList* list : {situation->navaidObjects, situation->airportObjects}) {
            if (!list) continue;
            // From the last: a removal moves only the items after it.
            for (std::uint32_t i = list->count(); i >= 1; --i) {
                CWorldObject* object = list->at(i);
                if (!object || !inHalfTile(object->position(), column, row)) continue;
                situation->removeObject(object, 1);
            }
        }
    }
    if (gDBCache) gDBCache->deactivateCell(column, row);
}

void CNavDataManager::deactivateCell(int column, int row) {
    const int i = cells.find(column, row);
    if (i >= 0) cells.entries[i].active = 0;
}

void CNavDataManager::deactivateAllCells() {
    for (SNavCell& cell : cells.entries) cell.active = 0;
}

// A forced call takes a half-tile off the queue even if it was already loaded, which is what lets
// the loop end.
void CNavDataManager::ForceLoadRemainingData() {
    while (pending.count > 0) service(1);
}

void CNavDataManager::reset() {
    // The queue goes first: loading can mark cells active, and the call below has to catch those
    // too.
    ForceLoadRemainingData();
    deactivateAllCells();
}

// ---- taxiway graphs and airports by key ----

CTaxiwayGraph* CNavDataManager::findTaxiwayGraph(const StringSB& airportKey) {
    Busy busy(*this, kTaxiwaysBusy);
    for (std::uint32_t i = 1; i <= taxiwayGraphs.count(); ++i)
        if (std::strcmp(taxiwayGraphs.at(i)->name.text(), airportKey.text()) == 0) return taxiwayGraphs.at(i);
    return nullptr;
}

CTaxiwayGraph* CNavDataManager::loadTaxiwayGraph(const StringSB& airportKey) {
    // Looks in memory first, so a graph is not read and appended twice.
    if (CTaxiwayGraph* loaded = findTaxiwayGraph(airportKey)) return loaded;
    // The airport is used without a reference of its own, so the busy mark stays up until its
    // graph has been read.
    Busy busy(*this, kAirportsBusy);
    CAirport* airport = nullptr;
    for (std::uint32_t i = 1; i <= airports.count() && !airport; ++i)
        if (std::strcmp(airports.at(i)->key.text(), airportKey.text()) == 0) airport = airports.at(i);
    return airport ? readTaxiwayGraph(*airport) : nullptr;
}

CTaxiwayGraph* CNavDataManager::readTaxiwayGraph(const CAirport& airport) {
    // Tries the facility identifier first and the ICAO one second; the first with a file that is
    // not empty wins.
    for (const StringSB* identifier : {&airport.facilityId, &airport.icaoId}) {
        StringSB base(*identifier);
        base.toUpper();
        // These are device names on Windows and cannot serve as file names, so "CON" is looked up
        // as "CON_.bgr".
        for (const char* reserved : {"CON", "COM", "LPT", "PRN"})
            if (std::strcmp(base.text(), reserved) == 0) {
                base.appendText("_");
                break;
            }
        char fileName[64];
        std::snprintf(fileName, sizeof fileName, "%s.bgr", base.text());
        if (getFileSize("data", fileName) <= 0) continue;
        auto* graph = new CTaxiwayGraph;
        graph->load(fileName);
        // Named by the airport's key, not by the file, because the lookups and the removal compare
        // with the key.
        graph->name = airport.key;
        Busy taxiways(*this, kTaxiwaysBusy);
        taxiwayGraphs.append(graph);
        return graph;
    }
    return nullptr;
}

void CNavDataManager::removeTaxiwayGraph(const StringSB& airportKey) {
    Busy busy(*this, kTaxiwaysBusy);
    for (std::uint32_t i = 1; i <= taxiwayGraphs.count(); ++i)
        if (std::strcmp(taxiwayGraphs.at(i)->name.text(), airportKey.text()) == 0) {
            delete taxiwayGraphs.removeAt(i);
            return;
        }
}

// The caller gets a reference to release in either case: a retained airport from the list, or a
// new one read from the database. The new one is not added to the list, so asking again reads it
// again.
CAirport* CNavDataManager::findAirportByKey(const StringSB& key, std::int32_t loadIfMissing) {
    {
        Busy busy(*this, kAirportsBusy);
        for (std::uint32_t i = 1; i <= airports.count(); ++i)
            if (std::strcmp(airports.at(i)->key.text(), key.text()) == 0) return airports.at(i)->retain();
    }
    if (!loadIfMissing) return nullptr;
    CDatabase database("airport", 0, 0, nullptr, 0);
    const SDBSearchResult found = database.search(key.text(), key.length(), 0);
    if (found.count == 0) return nullptr;
    SAirportRecordArray records(database, found);
    if (records.count() == 0) return nullptr;
    return new CAirport(records.at(0));
}
