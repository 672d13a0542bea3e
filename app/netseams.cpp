/*
 * Lets the network client read and change the running situation through one CNetWorld object, and
 * carries news the other way when the situation drops an object. Incoming values go through
 * applyValues into state records for the user's vehicle or for the remote one whose id matches; an
 * id of 0 means an object has none. installNetworkSeams puts the object in place and keeps the
 * world it replaced, which removeNetworkSeams puts back. Requests that need the situation do
 * nothing or answer false while there is none.
 */
#include "app/netseams.h"

#include <cstdio>
#include <vector>

#include "core/flight/airvehicle.h"
#include "core/net/netlines.h"
#include "core/net/network.h"
#include "core/net/networld.h"
#include "core/sim/companion.h"
#include "core/sim/situation.h"
#include "core/sim/vehicleinfo.h"
#include "core/weather/weather.h"
#include "support/tag.h"
#include "ui/windows/chatwindows.h"

namespace {

// A dynamic_cast of null gives null, so callers need one test for three cases: no situation, no
// user vehicle, or a user object that is not an air vehicle.
CAirVehicle* userAirVehicle() {
    return situation ? dynamic_cast<CAirVehicle*>(situation->getUserVehicle()) : nullptr;
}

// A vehicle made for another pilot, still in the world and not on its way out.
CWorldObject* findRemote(std::uint32_t id) {
    if (!situation || !situation->allObjects || id == 0) return nullptr;
    CWorldObjectList& all = *situation->allObjects;
    // The list counts from 1, so the last index is count() itself.
    for (std::uint32_t i = 1; i <= all.count(); ++i) {
        CWorldObject* o = all.at(i);
        if (o->remoteId() == id && o->isRemote() && !o->deleteMark()) return o;
    }
    return nullptr;
}

// Each value becomes one record in the same order. Only "posi" and "orie" are decoded here; a
// record with another tag is passed on with its tag alone.
void applyValues(CWorldObject* object, int count, const SNetValue* values, bool newObject) {
    // A negative count gives an empty list; cast directly, -1 would become a huge size and the
    // vector would throw.
    std::vector<SStateRecord> records(static_cast<std::size_t>(count < 0 ? 0 : count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SStateRecord& r = records[i];
        r.tag = static_cast<std::uint32_t>(values[i].tag);
        if (r.tag == makeTag("posi")) r.decoded = values[i].asPosition(&r.position);
        if (r.tag == makeTag("orie")) r.decoded = values[i].asAngles(&r.angles[0], &r.angles[1], &r.angles[2]);
    }
    // The records live only until this function returns.
    object->applyPositionRecords(static_cast<int>(records.size()), records.data(), newObject);
}

class CSituationNetWorld final : public CNetWorld {
public:
    bool userVehicle(SNetVehicleState* state) override {
        CAirVehicle* v = userAirVehicle();
        if (!v) return false;
        *state = SNetVehicleState{};
        state->identity = v;
        state->networkId = v->remoteId();
        std::snprintf(state->tailNumber, sizeof state->tailNumber, "%s", v->getAircraftId().text());
        // Without vehicle info the file name and classification keep the cleared values set above.
        if (CVehicleInfo* info = v->vehicleInfo()) {
            const char* file = info->partFileName(1);
            std::snprintf(state->fileName, sizeof state->fileName, "%s", file ? file : "");
            state->classification = info->classification();
        }
        state->position = v->position();
        const SVector angles = v->getAngularPosition();
        state->orientation[0] = angles.x;
        state->orientation[1] = angles.y;
        state->orientation[2] = angles.z;
        const SVector& velocity = v->velocityBody();
        state->bodyVelocity[0] = velocity.x;
        state->bodyVelocity[1] = velocity.y;
        state->bodyVelocity[2] = velocity.z;
        return true;
    }
    void setUserNetworkId(std::uint32_t id) override {
        if (CAirVehicle* v = userAirVehicle()) v->setRemoteId(id);
    }
    bool applyToUser(int count, const SNetValue* values, bool newObject) override {
        CAirVehicle* v = userAirVehicle();
        if (!v) return false;
        applyValues(v, count, values, newObject);
        return true;
    }
    bool applyToRemote(std::uint32_t id, int count, const SNetValue* values, bool newObject) override {
        CWorldObject* o = findRemote(id);
        if (!o) return false;
        applyValues(o, count, values, newObject);
        return true;
    }
    bool createRemoteVehicle(std::uint32_t classTag, std::uint32_t id, const char* fileName,
                             std::uint32_t classification) override {
        (void)classTag;  // the description decides the kind of vehicle
        // True only if the situation really made a vehicle.
        return situation && situation->createRemoteVehicle(nullptr, id, fileName, classification) != nullptr;
    }
    void markRemoteForDeletion(std::uint32_t id) override {
        // The object is marked, not removed here. From then on findRemote passes over it, so later
        // values for this id are refused.
        if (CWorldObject* o = findRemote(id)) o->markForDeletion();
    }
    void removeNetworkedObjects() override {
        if (!situation || !situation->allObjects) return;
        CWorldObject* user = situation->getUserVehicle();
        // The objects are gathered first because removing them changes the list that the loop
        // walks by index.
        std::vector<CWorldObject*> networked;
        CWorldObjectList& all = *situation->allObjects;
        for (std::uint32_t i = 1; i <= all.count(); ++i)
            if (all.at(i)->remoteId() != 0 && all.at(i) != user) networked.push_back(all.at(i));
        for (CWorldObject* o : networked) situation->removeObject(o, 1);
        // The user's vehicle stays in the world and only loses its network id.
        if (user) user->setRemoteId(0);
    }
    void loadMetarFile(const char* fileName) override {
        if (weather) weather->loadObservations(fileName, true);
    }
    void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick) override {
        ::openChatRequest(ip, port, nick);
    }
    int companionChat(const char* text) override { return sendChatToCompanion(text); }
};

CSituationNetWorld situationNetWorld;
CNetWorld* previousWorld = nullptr;

}  // namespace

void dropNetworkObject(CWorldObject* object) {
    if (!object || !situation) return;
    // Only the user's vehicle has a network id without being another pilot's.
    if (object == situation->getUserVehicle() || (!object->isRemote() && object->remoteId() != 0)) {
        // The id is handed over before it is cleared; the other way round the client would be told
        // 0.
        CZylNetwork::userVehicleChanged(object->remoteId());
        object->setRemoteId(0);
    } else if (object->isRemote() && object->remoteId() != 0) {
        CZylNetwork::remoteVehicleRemoved(object->remoteId());
    }
}

void installNetworkSeams() {
    // Install and remove go in pairs: a second install in a row would keep this file's own object
    // as the previous world.
    previousWorld = setNetWorld(&situationNetWorld);
}

void removeNetworkSeams() {
    setNetWorld(previousWorld);
    previousWorld = nullptr;
}
