// Scenery areas: each ".SCF" file of the folder "SCENERY" names an area, the rectangle in
// which its pods are mounted and the pods themselves. The scenery manager keeps the areas
// read at start-up for the whole run.
#pragma once
#include <cstdint>
#include <vector>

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

// The objects a scenery file holds are world objects of the layers above; the manager keeps
// them through their stream base and reaches what it needs of them through the scenery
// world (scenerymanager.h).
class CSceneryObjectList : public DSTypedList<CStreamableObject> {
public:
    CSceneryObjectList() : DSTypedList(true) {}  // never deletes its objects
};

class CSceneryManager : public CStreamableObject {
public:
    CSceneryManager() = default;
    CSceneryManager(const CSceneryManager&) = delete;
    CSceneryManager& operator=(const CSceneryManager&) = delete;
    // Deletes every scenery area; loaded and pending objects are not deleted.
    ~CSceneryManager() override;

    // The scenery object file: `wobj` entries make objects through the class registry.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Reads one scenery object file (".scn" added to a name without a dot) into the loaded
    // objects and prepares them. A file that does not open is passed over quietly.
    virtual void loadFile(const char* name);
    // Returns all traffic, then deletes every loaded object.
    virtual void clearLoaded();
    virtual void returnAllTrafficSlot() { returnAllTraffic(); }
    // loadFile; the objects of the half tile go to the situation, the others are deleted.
    virtual void loadAreaFile(const char* name, int halfX, int halfZ);
    // loadFile; every object goes onto the situation's list of all objects.
    virtual void loadFileIntoWorld(const char* name);
    // Writes the scenery files of the half tile's objects (each file whole), or of every
    // scenery object. Files inside pods are never written.
    virtual void saveArea(int halfX, int halfZ);
    virtual void saveAll();
    // The loaded object at the 0-based index; null past the end.
    virtual CStreamableObject* loadedObject(int index) const;
    virtual int loadedCount() const { return static_cast<int>(loaded.count()); }

    // Takes the area; the manager deletes it at the end.
    virtual void addSceneryFile(CSceneryFile* area);

    // The flight's life: start, reset before a flight (the loaded objects go), the update
    // once a step (the pending plug-in objects join the world).
    virtual void start() { started_ = true; }
    virtual void reset() {
        ++resets_;
        clearLoaded();
    }
    virtual void update() { addPendingObjects(); }
    // True when the scenery detail level is at least the level.
    virtual bool acceptsDetailLevel(std::int32_t level) const;

    // What the globe tells the manager of its tiles.
    // A half-tile left the globe's window: its scenery objects leave the world, and its
    // navigation objects (the handler's work) are shown again when the half-tile comes back.
    virtual void unloadTile(int column, int row);
    virtual void setPendingTileCount(int count) {
        if (count >= 0) pendingTiles = count;
    }
    // Loads every scenery file of the half tile in the globe tile's folder; the default
    // models when it has none.
    virtual void loadTileFolder(const char* folder, int halfX, int halfZ);
    virtual void addTileNavigationScenery(int halfX, int halfZ) {
        ++navigationSceneryLoads;
        settleNavObjects(halfX, halfZ);
    }
    // Mounts the areas whose load rectangle holds the position and dismounts the others;
    // nothing while the navigation data is loading cells.
    virtual void UpdateSceneryPods(const SPosition& position);
    // The airports, navaids, default models and traffic of a half tile: placed and spawned
    // by later work; so far nothing is placed.
    virtual void settleNavObjects(int, int) {}
    virtual void settleAirportsInArea(int, int) {}
    virtual void settleNavaidsInArea(int, int) {}
    virtual void placeDefaultModels(int, int) { ++defaultModelPlacements; }
    // A half tile's airports were loaded: its airport groups are built and bird flocks placed
    // near the large, then the medium airports (the traffic vehicles join later).
    virtual void populateTraffic(int halfX, int halfZ);
    virtual void releaseTrafficInArea(int, int) {}
    // Traffic vehicles (world objects of the layers above): there is no pool yet, so none
    // is found, spawned or started.
    virtual void spawnTrafficAt(const SPosition&, const char*) {}
    virtual void startTrafficFlight(CStreamableObject*, CStreamableObject*, CStreamableObject*, int) {}
    virtual CStreamableObject* findIdleVehicle(const char*) { return nullptr; }
    virtual void returnVehicle(CStreamableObject*) {}
    virtual void activateVehicle(CStreamableObject*) {}
    virtual void returnAllTraffic() {}
    virtual int idleVehicleCount() const { return 0; }
    virtual int activeVehicleCount() const { return 0; }
    // Objects handed over by plug-ins wait here for the next step.
    void addPluginObject(CStreamableObject* object);
    virtual void addPendingObjects();
    int pendingCount() const { return static_cast<int>(pending.count()); }
    // The plug-in objects inside the rectangle leave the world (deleted).
    void removePluginObjectsIn(const SPosition& lowerLeft, const SPosition& upperRight);
    // The situation's objects inside the rectangle.
    int countObjectsIn(const SPosition& lowerLeft, const SPosition& upperRight) const;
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
    int defaultModelPlacements = 0;
    int podUpdates = 0;
    // 1 while saveArea or saveAll writes: model objects write their scenery form.
    std::int32_t saving = 0;

    const CSceneryFileList& sceneryAreas() const { return areas; }
    const StringSB& currentFileName() const { return currentFile; }
    bool started() const { return started_; }
    std::uint32_t resets() const { return resets_; }

private:
    // Writes the files of the collected names and deletes those whose last object was
    // removed (with areaOnly, of the removed objects of the half tile alone).
    void saveNames(const StringList& names, bool areaOnly, int halfX, int halfZ);

    CSceneryObjectList loaded;
    CSceneryObjectList pending;
    StringSB currentFile;
    bool endSeen_ = false;
    CSceneryFileList areas{true};
    bool started_ = false;
    std::uint32_t resets_ = 0;
};

// The most bird flocks a populated half tile gets (setting, section SIM).
extern int numBirdFlocksPerQuadTile;

// How the population sees an airport of a half tile (the airports are world objects above).
struct SPopulationAirport {
    enum Group { kLarge, kMedium, kSmall };
    CStreamableObject* airport = nullptr;  // not owned
    SPosition position;
    float longestRunway = 0.0f;  // ft
    Group group = kMedium;
};

// What populateTraffic needs of the navigation data and the situation above the terrain:
// installed by start-up, none by default (nothing is populated).
class CTrafficWorld {
public:
    virtual ~CTrafficWorld() = default;
    // The airports the navigation data loaded for the half tile, airports without runways
    // left out, each with its group.
    virtual void cellAirports(int halfX, int halfZ, std::vector<SPopulationAirport>& out) = 0;
    // A new bird flock at the position, prepared and handed to the situation.
    virtual void addBirdFlock(const SPosition& at) = 0;
};
void setTrafficWorld(CTrafficWorld* world);
CTrafficWorld* trafficWorld();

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
