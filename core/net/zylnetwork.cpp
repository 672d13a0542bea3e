// The program's client: the built-in master address, the user's vehicle announced to the
// server and kept up to date, and the vehicles of other pilots made, moved and removed.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/net/netlines.h"
#include "core/net/netstate.h"
#include "core/net/networld.h"
#include "core/net/zylnetstate.h"
#include "support/tag.h"

SZylNetState zylState;

namespace {

CNetWorld silentWorld;
// Null stands for silentWorld, so netWorld() has an object to return even before setNetWorld is
// called.
CNetWorld* currentWorld = nullptr;

// The owner's entry of a vehicle made for another pilot; null for any other id.
SRemoteVehicle* findRemote(std::uint32_t id) {
    // The pointer returned is good only until the table changes, since forgetRemote moves entries.
    for (int i = 0; i < zylState.remoteCount; ++i)
        if (zylState.remotes[i].id == id) return &zylState.remotes[i];
    return nullptr;
}

// Fills the gap with the last entry, so order is not kept: forgetting A in A, B, C leaves C, B.
// Only the table changes; the world's vehicle is left to the caller. An unknown id does nothing,
// so a second call for the same id is harmless.
void forgetRemote(std::uint32_t id) {
    SRemoteVehicle* r = findRemote(id);
    if (!r) return;
    *r = zylState.remotes[--zylState.remoteCount];
}

bool loggedOn() { return netState.serverState == 3; }

// The first value with the tag that converts to text wins; a match that fails is passed over. The
// clear at the end drops whatever a failed asText may have left in the buffer.
void readValueText(const SNetValue* values, int count, std::uint32_t tag, char* out, int size) {
    out[0] = 0;
    for (int i = 0; i < count; ++i)
        if (static_cast<std::uint32_t>(values[i].tag) == tag && values[i].asText(out, size)) return;
    out[0] = 0;
}

// Unlike readValueText, the first value with the tag decides: if it is not an integer the result
// is 0, the same as when the tag is absent.
int readValueInt(const SNetValue* values, int count, std::uint32_t tag) {
    int v = 0;
    for (int i = 0; i < count; ++i)
        if (static_cast<std::uint32_t>(values[i].tag) == tag) return values[i].asInt(&v) ? v : 0;
    return 0;
}

void ourObjectCreated(const SNetNewObject& o) {
    CNetwork::netMessage("RX our object was created, requestID = %d", static_cast<int>(o.requestId));
    CNetWorld& world = netWorld();
    SNetVehicleState user;
    const bool hasUser = world.userVehicle(&user);
    // Catches an answer that comes after the vehicle was changed. If request 3 was out,
    // userVehicleChanged cleared it and request 4 followed, the answer to 3 no longer matches and
    // its object is deleted on the server instead of being given to the new vehicle.
    if (static_cast<int>(o.requestId) != zylState.pendingRequest) {
        CNetwork::netMessage("Received notification of our object being created, but we have changed already");
        CNetwork::netMessage("  Requesting to delete object %08X", static_cast<unsigned>(o.objectId));
        CNetwork::sendDeleteObject(o.objectId);
    } else if (!hasUser) {
        CNetwork::sendDeleteObject(o.objectId);
    } else {
        CNetwork::netMessage("RX our object is assigned network object ID %08X", static_cast<unsigned>(o.objectId));
        world.setUserNetworkId(o.objectId);
        world.applyToUser(o.valueCount, o.values, true);
    }
}

void remoteObjectCreated(const SNetNewObject& o) {
    // An id already held is not made twice, and the table of other pilots' vehicles is bounded.
    if (o.objectId == 0 || findRemote(o.objectId) || zylState.remoteCount >= kMaxRemoteVehicles) return;
    char fileName[128];
    // Without a "vehf" value the name is empty, and without "vtyp" the classification is 0; the
    // world decides whether it can make a vehicle from that.
    readValueText(o.values, o.valueCount, makeTag("vehf"), fileName, sizeof fileName);
    const int classification = readValueInt(o.values, o.valueCount, makeTag("vtyp"));
    CNetWorld& world = netWorld();
    if (!world.createRemoteVehicle(o.classTag, o.objectId, fileName, static_cast<std::uint32_t>(classification)))
        return;
    // The entry is added only once the world has made the vehicle, so a refusal leaves nothing in
    // the table and a later notice for the same id can try again.
    SRemoteVehicle& r = zylState.remotes[zylState.remoteCount++];
    r.id = o.objectId;
    r.owner = o.owner;
    std::snprintf(r.pilotName, sizeof r.pilotName, "%s", o.nick);
    // Comes after the creation because the world finds the vehicle by its id; true marks these as
    // its first values.
    world.applyToRemote(o.objectId, o.valueCount, o.values, true);
}

}  // namespace

// Ownership is not taken. The caller keeps the returned pointer, which may be null, to put the
// earlier world back.
CNetWorld* setNetWorld(CNetWorld* world) {
    CNetWorld* previous = currentWorld;
    currentWorld = world;
    return previous;
}

CNetWorld& netWorld() { return currentWorld ? *currentWorld : silentWorld; }

// ---------------------------------------------------------------- the network object

CZylNetwork::CZylNetwork() { networkObject = this; }

CZylNetwork::~CZylNetwork() = default;

void CZylNetwork::init() {
    CNetwork::init();
    addEventHook(-1, &CZylNetwork::onNetEvent, nullptr);
    char address[sizeof masterHost + 64];
    std::snprintf(address, sizeof address, "%s/%s", masterHost, kMasterConfigPath);
    addMasterUrl(address);
    NetworkStamp now = 0;
    // Backdated by 86400 seconds, so the last METAR counts as a day old from the start.
    networkTimeMinusSeconds(networkTime(now), 86400.0f, zylState.lastMetar);
}

void CZylNetwork::shutdown() { CNetwork::shutdown(); }

void CZylNetwork::handleConfigLine(const char* key, const char* value) {
    if (strcasecmp(key, "metarUrl") == 0) {
        // URLs past kMaxMetarUrls are dropped, yet the line still counts as handled and does not
        // reach the base class. A URL longer than 127 characters is cut.
        if (zylState.metarUrlCount < kMaxMetarUrls)
            std::snprintf(zylState.metarUrls[zylState.metarUrlCount++], sizeof zylState.metarUrls[0], "%s", value);
        return;
    }
    CNetwork::handleConfigLine(key, value);
}

void CZylNetwork::service() {
    // The base class goes first, so the steps below act on the log-on state it leaves behind.
    CNetwork::service();
    requestPrimaryObject();
    sendStateUpdate();
    pollMetarDownload();
}

void CZylNetwork::resetZylState() {
    // Must come before the rebuild, which sets metarFile to null and metarRequestActive to false
    // and would lose track of a running download.
    cancelMetarDownload();
    zylState.~SZylNetState();
    new (&zylState) SZylNetState;
}

// ---------------------------------------------------------------- the user's vehicle

void CZylNetwork::requestPrimaryObject() {
    // Clearing the request while logged off lets the next log-on announce the vehicle afresh.
    if (!loggedOn()) {
        zylState.pendingRequest = 0;
        return;
    }
    SNetVehicleState v;
    // pendingRequest stays set after the server's answer, and that keeps a vehicle from being
    // announced again on every service call.
    if (zylState.pendingRequest != 0 || !netWorld().userVehicle(&v)) return;
    netMessage("Requesting creation of primary object");
    // The counter steps from -1 to 1 because 0 is taken: it means no request here, and another
    // pilot's object in onNetEvent.
    zylState.requestCounter = zylState.requestCounter == -1 ? 1 : zylState.requestCounter + 1;
    zylState.pendingRequest = zylState.requestCounter;
    netMessage("Requesting to create our user primary, requestID = %d", zylState.pendingRequest);
    // Opens the object; the values added below belong to it until endObjectValues closes the list.
    sendNewObject(makeTag("aveh"), static_cast<std::uint32_t>(zylState.pendingRequest));
    addObjectText(makeTag("tail"), v.tailNumber);
    addObjectText(makeTag("vehf"), v.fileName[0] ? v.fileName : "unknown.nfo");
    addObjectInt(makeTag("vtyp"), static_cast<int>(v.classification));
    addObjectPosition(makeTag("posi"), v.position);
    addObjectAngles(makeTag("orie"), v.orientation[0], v.orientation[1], v.orientation[2]);
    addObjectVector(makeTag("bvel"), v.bodyVelocity[0], v.bodyVelocity[1], v.bodyVelocity[2]);
    endObjectValues();
}

void CZylNetwork::sendStateUpdate() {
    SNetVehicleState v;
    if (!loggedOn() || !netWorld().userVehicle(&v) || v.networkId == 0) {
        // Forgetting the last vehicle makes the first update after a gap go out at once, without
        // the time and movement checks below.
        zylState.lastSentVehicle = nullptr;
        return;
    }
    // For the same vehicle, nothing goes out within 0.33 seconds of the last update, however far
    // it moved. After that, a move of 0.5 or a turn of 0.01 on one axis is enough: moved 0.3 and
    // turned 0.02 is sent, moved 0.3 and turned 0.005 is not.
    if (v.identity == zylState.lastSentVehicle) {
        if (secondsSinceNetworkTime(zylState.lastUpdate) < 0.33f) return;
        const double moved = subtractPosition(v.position, zylState.lastPosition).length();
        bool turned = false;
        for (int i = 0; i < 3; ++i) turned = turned || std::fabs(v.orientation[i] - zylState.lastOrientation[i]) >= 0.01;
        if (moved < 0.5 && !turned) return;
    }
    sendObjectChange(v.networkId);
    addObjectPosition(makeTag("posi"), v.position);
    addObjectAngles(makeTag("orie"), v.orientation[0], v.orientation[1], v.orientation[2]);
    addObjectVector(makeTag("bvel"), v.bodyVelocity[0], v.bodyVelocity[1], v.bodyVelocity[2]);
    endObjectValues();
    // The baseline moves only when an update is sent, so slow drift adds up: at 0.2 per check, the
    // third check sees 0.6 and sends.
    networkTime(zylState.lastUpdate);
    zylState.lastSentVehicle = v.identity;
    zylState.lastPosition = v.position;
    std::memcpy(zylState.lastOrientation, v.orientation, sizeof v.orientation);
}

void CZylNetwork::userVehicleChanged(std::uint32_t oldNetworkId) {
    // With no request pending, the next service call announces the new vehicle, and a late answer
    // for the old one fails the match in ourObjectCreated.
    zylState.pendingRequest = 0;
    zylState.lastSentVehicle = nullptr;
    // With id 0 there is no server object to delete.
    if (oldNetworkId == 0) return;
    netMessage("Chaning our object, so deleting the old object");
    netMessage("  Requesting to delete object %08X", static_cast<unsigned>(oldNetworkId));
    sendDeleteObject(oldNetworkId);
}

// ---------------------------------------------------------------- other pilots' vehicles

void CZylNetwork::remoteVehicleRemoved(std::uint32_t networkId) { forgetRemote(networkId); }

// Either output may be null; pilotName needs room for 20 bytes. Both are left alone when the id is
// unknown.
bool CZylNetwork::remoteVehicleOwner(std::uint32_t networkId, SNetAddress* owner, char* pilotName) {
    const SRemoteVehicle* r = findRemote(networkId);
    if (!r) return false;
    if (owner) *owner = r->owner;
    if (pilotName) std::snprintf(pilotName, sizeof r->pilotName, "%s", r->pilotName);
    return true;
}

int CZylNetwork::remoteVehicleCount() { return zylState.remoteCount; }

int CZylNetwork::onNetEvent(int event, void*, void* eventData) {
    switch (event) {
    case kNetEventInternetEnded:
        cancelMetarDownload();
        break;
    case kNetEventLoggedOn:
        zylState.pendingRequest = 0;
        break;
    case kNetEventServerEnded:
        // The world drops its objects and sets the user's id back to 0, so the table has to be
        // emptied with it or it would list vehicles that are gone.
        netWorld().removeNetworkedObjects();
        zylState.remoteCount = 0;
        zylState.lastSentVehicle = nullptr;
        break;
    case kNetEventNewObject: {
        const auto& o = *static_cast<const SNetNewObject*>(eventData);
        // A non-zero request id answers our own announcement; 0 marks an object of another pilot.
        if (o.requestId != 0)
            ourObjectCreated(o);
        else
            remoteObjectCreated(o);
        break;
    }
    // Only the vehicles made for other pilots change or go, and only on their owner's word:
    // the user's vehicle and other objects of the world are out of any peer's reach.
    case kNetEventObjectChange: {
        const auto& c = *static_cast<const SNetObjectChange*>(eventData);
        const SRemoteVehicle* r = findRemote(c.objectId);
        if (r && r->owner != c.sender) break;
        // An unknown id is reported without asking the world; a known one is reported only when
        // the world cannot apply the values.
        if (!r || !netWorld().applyToRemote(c.objectId, c.valueCount, c.values, false))
            netMessage("Received state update for unknown object %08X", static_cast<unsigned>(c.objectId));
        break;
    }
    case kNetEventDeleteObject: {
        const auto& d = *static_cast<const SNetDeleteObject*>(eventData);
        const SRemoteVehicle* r = findRemote(d.objectId);
        if (!r || r->owner != d.sender) break;
        // The world only marks the vehicle, while the table entry goes now, so later changes for
        // this id count as unknown.
        netWorld().markRemoteForDeletion(d.objectId);
        forgetRemote(d.objectId);
        break;
    }
    default:
        break;
    }
    return 0;
}
