// Scenery areas: each ".SCF" file of the folder "SCENERY" names an area, the rectangle in
// which its pods are mounted and the pods themselves. The scenery manager keeps the areas
// read at start-up for the whole run.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/stringsb.h"

class CZylPod;

class CSceneryFile : public CStreamableObject {
public:
    // `path` is the ".SCF" file's path; its folder (up to its last '\') prefixes the pod names.
    CSceneryFile(CZylPod* pods, const char* path);
    CSceneryFile(const CSceneryFile&) = delete;
    CSceneryFile& operator=(const CSceneryFile&) = delete;
    ~CSceneryFile() override;  // dismounts first

    int handleTag(const char* tagText, CStream& stream) override;
    virtual bool isMounted() const { return (flags & 1) != 0; }
    virtual void mount();
    virtual void dismount();
    virtual bool containsLoadPoint(const SPosition& p) const;
    virtual bool containsAreaPoint(const SPosition& p) const;

    StringSB name;
    StringSB folder;
    CZylPod* pods = nullptr;  // not owned
    SPosition loadLowerLeft, loadUpperRight, areaLowerLeft, areaUpperRight;
    StringList podFiles;
    std::uint32_t flags = 0;  // bit 0: its pods are mounted
};

class CSceneryFileList : public DSTypedList<CSceneryFile> {
public:
    using DSTypedList::DSTypedList;
};

class CSceneryManager {
public:
    CSceneryManager() = default;
    CSceneryManager(const CSceneryManager&) = delete;
    CSceneryManager& operator=(const CSceneryManager&) = delete;
    virtual ~CSceneryManager();  // deletes every scenery area

    // Takes the area; the manager deletes it at the end.
    virtual void addSceneryFile(CSceneryFile* area);

    // The flight's life: start, reset before a flight, the update once a frame. So far every
    // detail level is shown.
    virtual void start() { started_ = true; }
    virtual void reset() { ++resets_; }
    virtual void update() {}
    // True when the scenery detail level is at least the level.
    virtual bool acceptsDetailLevel(std::int32_t level) const;

    // What the globe tells the manager of its tiles. So far they are only counted.
    // A half-tile left the globe's window: its navigation objects leave the world (the
    // handler's work) and are shown again when the half-tile comes back.
    virtual void unloadTile(int column, int row);
    virtual void setPendingTileCount(int count) {
        if (count >= 0) pendingTiles = count;
    }
    virtual void loadTileFolder(const char*, int, int) { ++tileFolderLoads; }
    virtual void addTileNavigationScenery(int, int) { ++navigationSceneryLoads; }
    // Mounts the areas whose load rectangle holds the position and dismounts the others;
    // nothing while the navigation data is loading cells.
    virtual void UpdateSceneryPods(const SPosition& position);
    // The airports, navaids, default models and traffic of a half tile: placed and spawned
    // by later work; so far nothing is placed.
    virtual void settleNavObjects(int, int) {}
    virtual void placeDefaultModels(int, int) {}
    virtual void populateTraffic(int, int) {}
    virtual void releaseTrafficInArea(int, int) {}
    virtual void returnAllTraffic() {}
    virtual int idleVehicleCount() const { return 0; }
    virtual int activeVehicleCount() const { return 0; }
    // Scenery around a position: idle until the scenery loading joins.
    virtual void loadAround(const SPosition&) {}
    // The navigation data of a half-tile was loaded (or shown again) or dropped. So far they
    // are only counted.
    virtual void halfTileLoaded(int, int) { ++halfTileLoads; }
    virtual void halfTileDropped(int, int) { ++halfTileDrops; }
    int halfTileLoads = 0;
    int halfTileDrops = 0;
    int tileUnloads = 0;
    int pendingTiles = 2;
    int tileFolderLoads = 0;
    int navigationSceneryLoads = 0;
    int podUpdates = 0;

    const CSceneryFileList& sceneryAreas() const { return areas; }
    bool started() const { return started_; }
    std::uint32_t resets() const { return resets_; }

private:
    CSceneryFileList areas{true};
    bool started_ = false;
    std::uint32_t resets_ = 0;
};

// Whether the navigation data is loading cells: scenery pods stay as they are meanwhile.
using NavigationLoadingQuery = bool (*)();
void setNavigationLoadingQuery(NavigationLoadingQuery query);  // null: never loading

// The situation's scenery manager, or null while there is none.
extern CSceneryManager* currentSceneryManager;

// What a released half-tile's navigation objects need: installed by start-up, null does nothing.
using HalfTileReleaseHandler = void (*)(int column, int row);
void setHalfTileReleaseHandler(HalfTileReleaseHandler handler);

// The pod set's scenery area reader: reads an area file into a new area of the current
// scenery manager; without a manager the file is skipped.
void readSceneryArea(CZylPod& pods, const char* path, CStream& stream);
