/*
 * Answers the scenery manager's questions about objects, airports and obstructions by passing them
 * on to the running situation, the navigation data cache and the obstruction database. It keeps no
 * state: the globals are looked at again on each call, so it can be installed while no situation
 * exists and then gives empty lists or does nothing. Objects handed in for adding belong to the
 * situation afterwards, or are deleted at once when there is none.
 */
#include "core/sim/sceneryworld.h"

#include <cstdio>
#include <new>

#include "core/navdb/database.h"
#include "core/sim/airport.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/antenna.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "core/sim/worldobject.h"
#include "support/stringsb.h"

namespace {

// Every object handed here is a world object: made by the registry and checked, or taken
// from the situation's lists.
CWorldObject& world(CStreamableObject& object) { return static_cast<CWorldObject&>(object); }

// Copies pointers only, so the objects stay with their owner. The result is a snapshot: a caller
// can add or remove objects while walking it without upsetting the walk. A null list gives an
// empty result.
template <typename List>
void copyList(const List* list, std::vector<CStreamableObject*>& out) {
    out.clear();
    if (!list) return;
    out.reserve(list->count());
    // These lists count from 1, so the last valid index is count() itself.
    for (std::uint32_t i = 1; i <= list->count(); ++i) out.push_back(list->at(i));
}

class CSituationSceneryWorld : public CSceneryWorld {
public:
    // The one real type check here. The other methods cast without checking, so an object of
    // unknown type has to pass this first.
    bool isWorldObject(CStreamableObject& object) override { return dynamic_cast<CWorldObject*>(&object) != nullptr; }
    void prepare(CStreamableObject& object) override { world(object).Prepare(); }
    void getPosition(CStreamableObject& object, SPosition& out) override { world(object).getPosition(out); }
    std::uint32_t gestalt(CStreamableObject& object) override { return world(object).gestaltBits(); }
    void setGestalt(CStreamableObject& object, std::uint32_t bits) override { world(object).setGestalt(bits); }
    const StringSB& sceneryFileName(CStreamableObject& object) override { return world(object).sceneryFileName(); }
    void setSceneryFileName(CStreamableObject& object, const char* name) override {
        world(object).setSceneryFileName(name);
    }
    std::uint32_t classTag(CStreamableObject& object) override { return world(object).typeTag(); }

    void allObjects(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->allObjects : nullptr, out);
    }
    void removedObjects(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->deletionQueue : nullptr, out);
    }
    // Takes the object over in either case; without a situation it is deleted here, and the caller
    // must not touch it after the call.
    void addObject(CStreamableObject& object) override {
        if (situation)
            situation->addObject(&world(object));
        else
            delete &object;
    }
    // Goes straight into the list of all objects, without the situation's own addObject. Ownership
    // passes as it does there.
    void appendObject(CStreamableObject& object) override {
        if (situation && situation->allObjects)
            situation->allObjects->append(&world(object));
        else
            delete &object;
    }
    // Unlike the two adding calls, this leaves the object alone when there is no situation.
    void removeObject(CStreamableObject& object) override {
        if (situation) situation->removeObject(&world(object), 1);
    }
    void purgeRemovedObjects() override {
        if (situation) situation->deleteQueuedObjects(true);
    }
    bool sceneryEditorOpen() override { return situation && situation->isSceneryEditorActive(); }
    void showLoadingStatus(const char* text) override {
        if (situation) situation->showLoadingStatus(text);
    }

    void obstructionRecords(int tileX, int tileZ, std::vector<unsigned char>& out) override {
        // Cleared first, so that a missing database or an empty search leaves no records from an
        // earlier call.
        out.clear();
        char key[16];
        // Both numbers are padded to three digits, so tile 12, 7 becomes "012007", the six
        // characters that the search below compares.
        std::snprintf(key, sizeof key, "%03d%03d", tileX, tileZ);
        CDatabase database("obstruct", "obstglob", 0, 0, nullptr, 0);
        if (!database.isOpen() || !database.hasIndex()) return;
        const SDBSearchResult found = database.search(key, 6, 0);
        SObstructionRecordArray records(database, found);
        // Copies the raw bytes out, since the records and the database end with this function. The
        // count is widened before multiplying so that the product is worked out as a size and not
        // as an int.
        if (records.count() > 0)
            out.assign(records.at(0), records.at(0) + static_cast<std::size_t>(records.count()) * kObstructionRecordSize);
    }
    // A negative result means that no airport was found; onSurface is then false.
    double nearestAirport(const SPosition& p, bool& onSurface) override {
        onSurface = false;
        double distance = -1.0;
        CAirport* airport = gDBCache ? gDBCache->findNearestAirport(p, &distance, 0) : nullptr;
        if (!airport) return -1.0;
        onSurface = airport->contains(p);
        // Released only after its last use, the surface test above.
        airport->release();
        return distance;
    }
    void addTower(const SPosition& p, const char* name, const char* model, int lights, int colour,
                  int type) override {
        auto* tower = new (std::nothrow) CAntennaObject;
        if (!tower) return;
        tower->setPosition(p);
        tower->setName(name);
        tower->setLights(lights, colour, type);
        tower->loadModel(model, makeTag("comp"), 0, 0);
        // Set before place(), so the bits are already there when the object is prepared and joins
        // the situation.
        tower->setGestalt(512 | 1024);
        place(*tower);
    }
    void loadedAirports(std::vector<CStreamableObject*>& out) override {
        copyList(gDBCache ? &gDBCache->airports : static_cast<CAirportList*>(nullptr), out);
    }
    // The cast is unchecked: pass only objects that came from one of the airport lists.
    void airportPosition(CStreamableObject& airport, SPosition& out) override {
        out = static_cast<CAirport&>(airport).position();
    }
    bool onAirportSurface(CStreamableObject& airport, const SPosition& p) override {
        return static_cast<CAirport&>(airport).contains(p);
    }
    // False means that no beacon was put up, either for lack of memory or because the airport has
    // none.
    bool addBeacon(const SPosition& p) override {
        auto* beacon = new (std::nothrow) CAirportBeacon;
        if (!beacon) return false;
        beacon->setPosition(p);
        beacon->takeLensSequenceFromAirport();
        // Kinds 0 and 1 are airports without a rotating beacon.
        if (beacon->getLensSequence() == 0 || beacon->getLensSequence() == 1) {
            // Not handed to the situation yet, so it is still ours to delete.
            delete beacon;
            return false;
        }
        beacon->followGround();
        place(*beacon);
        return true;
    }
    void situationAirports(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->airportObjects : nullptr, out);
    }
    void situationNavaidModels(std::vector<CStreamableObject*>& out) override {
        copyList(situation ? situation->navaidObjects : nullptr, out);
    }
    void followGround(CStreamableObject& object) override { world(object).followGround(); }

private:
    // Prepared and handed to the situation; without one it goes.
    void place(CWorldObject& object) {
        // Owns the object from here on, so callers must not use their pointer after this call.
        if (!situation) {
            delete &object;
            return;
        }
        // The id and the preparation come first, so that nothing walking the situation's lists
        // meets a half-finished object.
        situation->assignObjectId(&object);
        object.Prepare();
        situation->addObject(&object);
    }
};

}  // namespace

CSceneryWorld& situationSceneryWorld() {
    // Made on the first call and kept until the program ends, so a stored pointer to it stays
    // valid from one situation to the next.
    static CSituationSceneryWorld instance;
    return instance;
}
