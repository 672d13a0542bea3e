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
struct SPopulationAirport;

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
    // The editor's save: every placed scenery object and editor-placed vehicle written back
    // to its scenery file (saveAll). False when a file could not be written; its old
    // contents stay.
    virtual bool saveEditedScenery();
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
    // Every airport and navaid model of the situation whose half tile the globe holds follows
    // the ground; the two others do it for one half tile's airports or navaid models.
    virtual void settleNavObjects(int halfX, int halfZ);
    virtual void settleAirportsInArea(int halfX, int halfZ);
    virtual void settleNavaidsInArea(int halfX, int halfZ);
    // The lit towers of the obstruction records and the airport beacons of a half tile without
    // a scenery file, by the bits of loadDefaultSceneryModels.
    virtual void placeDefaultModels(int halfX, int halfZ);
    // A half tile's airports were loaded: its airport groups are built, traffic vehicles start
    // from the large, medium and small airports within the budget, and bird flocks are placed
    // near the large, then the medium airports.
    virtual void populateTraffic(int halfX, int halfZ);
    // The active vehicles of the half tile go back to the idle pool.
    virtual void releaseTrafficInArea(int halfX, int halfZ);
    // The idle vehicle of that name flies from the airport `fromId` towards `toId` (the last
    // loaded airports of those identifiers), placed at the position.
    virtual void spawnTrafficAt(const SPosition& position, const char* name, const char* fromId, const char* toId);
    // Puts the vehicle into traffic mode, parks it at the origin's start position or starts it
    // in the air, and hands it to a new AI pilot.
    virtual void startTrafficFlight(CStreamableObject* vehicle, CStreamableObject* from, CStreamableObject* to,
                                    int park);
    virtual CStreamableObject* findIdleVehicle(const char* name);
    // Out of the situation (not deleted), parked, back in the idle pool.
    virtual void returnVehicle(CStreamableObject* vehicle);
    // From the idle pool to the active list and into the situation.
    virtual void activateVehicle(CStreamableObject* vehicle);
    virtual void returnAllTraffic();
    virtual int idleVehicleCount() const { return static_cast<int>(idle.count()); }
    virtual int activeVehicleCount() const { return static_cast<int>(active.count()); }
    bool isActiveTraffic(const CStreamableObject* object) const;
    // Whether the vehicle is a traffic airplane whose class and usage words pass the needs and
    // exclusions (0 needs nothing).
    bool vehicleMatches(CStreamableObject* vehicle, std::uint32_t needClass, std::uint32_t needUsage,
                        std::uint32_t notClass, std::uint32_t notUsage);
    // An idle vehicle that matches, else one made from a matching vehicle description; null
    // when there is none. The vehicle is not yet in the idle pool or the active list.
    CStreamableObject* takeTrafficVehicle(std::uint32_t needClass, std::uint32_t needUsage, std::uint32_t notClass,
                                          std::uint32_t notUsage);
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
    // False when a file could not be written.
    bool saveNames(const StringList& names, bool areaOnly, int halfX, int halfZ);

    // Starts up to `count` flights from the first airports of the group (each taken off it);
    // false once the budget stops the cell.
    bool startGroupTraffic(std::vector<SPopulationAirport>& group, int count, int kind, int& starts);

    CSceneryObjectList loaded;
    CSceneryObjectList pending;
    // The traffic vehicles: the idle pool is the manager's own (deleted with it); the active
    // ones are also in the situation.
    CSceneryObjectList idle;
    CSceneryObjectList active;
    StringSB currentFile;
    bool endSeen_ = false;
    CSceneryFileList areas{true};
    bool started_ = false;
    std::uint32_t resets_ = 0;
};

// The most bird flocks a populated half tile gets, the most traffic vehicles in the world, and
// the default models placed where a half tile has no scenery file (bit 1 towers, bit 2
// beacons) (settings, section SIM).
extern int numBirdFlocksPerQuadTile;
extern int numDynamicScenery;
extern int loadDefaultSceneryModels;

// How the population sees an airport of a half tile (the airports are world objects above).
struct SPopulationAirport {
    enum Group { kLarge, kMedium, kSmall };
    CStreamableObject* airport = nullptr;  // not owned
    SPosition position;
    float longestRunway = 0.0f;  // ft
    Group group = kMedium;
    bool preferredRunway = true;
    // Its preferred runway has no hard surface and no lights.
    bool unlitSoftRunway = false;
};

// What the traffic needs of the navigation data, the vehicles, their AI pilots and ATC, and
// the situation above the terrain: installed by start-up, none by default (nothing is
// populated). Vehicles and airports are world objects the terrain sees by their stream base.
class CTrafficWorld {
public:
    virtual ~CTrafficWorld() = default;
    // The airports the navigation data loaded for the half tile, airports without runways
    // left out, each with its group.
    virtual void cellAirports(int halfX, int halfZ, std::vector<SPopulationAirport>& out) = 0;
    // A new bird flock at the position, prepared and handed to the situation.
    virtual void addBirdFlock(const SPosition& at) = 0;

    // ---- vehicles ----
    // Whether the vehicle is an airplane with a radio of kind 1, unit 1.
    virtual bool isTrafficAirplane(CStreamableObject&) { return false; }
    virtual void vehicleWords(CStreamableObject&, std::uint32_t& classification, std::uint32_t& usage) {
        classification = usage = 0;
    }
    virtual void vehicleName(CStreamableObject&, StringSB& out);
    // The situation's vehicle descriptions: their count, class and usage words, and a vehicle
    // made from one (cloned, else created and cloned); null when none could be made.
    virtual int vehicleInfoCount() { return 0; }
    virtual void vehicleInfoWords(int, std::uint32_t& classification, std::uint32_t& usage) {
        classification = usage = 0;
    }
    virtual CStreamableObject* vehicleFromInfo(int) { return nullptr; }
    // A vehicle taken for traffic: gestalt 512, systems reset, prepared, state bit 1, traffic.
    virtual void readyTrafficVehicle(CStreamableObject&) {}
    virtual void deleteVehicle(CStreamableObject& vehicle) { delete &vehicle; }
    virtual void addToSituation(CStreamableObject&) {}
    // Out of the situation without deleting it, stopped, its AI pilot deleted.
    virtual void parkVehicle(CStreamableObject&) {}
    virtual void objectPosition(CStreamableObject&, SPosition& out) { out = SPosition(); }
    // Animated, gestalt 128 cleared, traffic flag set, systems reset.
    virtual void enterTrafficMode(CStreamableObject&) {}
    // The start position the origin's ATC site gives; false without one.
    virtual bool parkingPosition(CStreamableObject*, SPosition&) { return false; }
    // Stopped, placed, on the ground, in its ground configuration.
    virtual void parkAt(CStreamableObject&, const SPosition&) {}
    // An airplane's ceiling (ft) and cruise speed (knots); false for other vehicles.
    virtual bool airplanePerformance(CStreamableObject&, double& ceiling, double& cruiseKnots) {
        ceiling = cruiseKnots = 0.0;
        return false;
    }
    // Placed at the position with the heading (radians), in flight.
    virtual void startInAir(CStreamableObject&, const SPosition&, double) {}
    // The old AI pilot goes; a new one flies from the origin to the destination.
    virtual void startAIPilot(CStreamableObject&, CStreamableObject*, CStreamableObject*) {}
    // The navigation data's destination choice for a start from `from`.
    enum Destination { kLargeJet, kLargeMajor, kMediumDestination, kSmallDestination };
    virtual CStreamableObject* chooseDestination(Destination, CStreamableObject*) { return nullptr; }
    // The position of the situation's current object; false without one.
    virtual bool currentObjectPosition(SPosition&) { return false; }
    // The last loaded airport with that identifier; null without one.
    virtual CStreamableObject* lastAirportWithId(const char*) { return nullptr; }
    // After a spawn's flight start: placed, motion reset, on the ground, traffic, AI state 3,
    // initialised again.
    virtual void finishSpawn(CStreamableObject&, const SPosition&) {}
};
// Null: none. Returns the previous world.
CTrafficWorld* setTrafficWorld(CTrafficWorld* world);
CTrafficWorld* trafficWorld();

// Whether the navigation data is loading cells: scenery pods stay as they are meanwhile.
using NavigationLoadingQuery = bool (*)();
void setNavigationLoadingQuery(NavigationLoadingQuery query);  // null: never loading

// The situation's scenery manager, or null while there is none.
extern CSceneryManager* currentSceneryManager;

// The pod set's scenery area reader: reads an area file into a new area of the current
// scenery manager; without a manager the file is skipped.
void readSceneryArea(CZylPod& pods, const char* path, CStream& stream);
