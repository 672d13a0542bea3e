// What the program's client asks of the world it replicates: the user's vehicle, the vehicles
// made for other pilots, and the weather that takes downloaded METARs; and what the chat hub
// opens for a peer's request. The program fills it with the situation and the chat windows;
// until then there is no world (no vehicle, nothing made, nothing loaded, nothing opened).
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/net/netcodec.h"

// The user's vehicle as one announcement or update sends it.
struct SNetVehicleState {
    const void* identity = nullptr;  // tells one vehicle from the next; never dereferenced
    std::uint32_t networkId = 0;     // 0 until the server gave one
    char tailNumber[64] = "";
    char fileName[128] = "";         // its description file, "unknown.nfo" without one
    std::uint32_t classification = 0;
    SPosition position;
    double orientation[3] = {};
    double bodyVelocity[3] = {};
};

class CNetWorld {
public:
    virtual ~CNetWorld() = default;

    // The user's vehicle when it is an air vehicle.
    virtual bool userVehicle(SNetVehicleState* state) {
        (void)state;
        return false;
    }
    virtual void setUserNetworkId(std::uint32_t id) { (void)id; }
    // Values for the user's vehicle, or for the vehicle of a network id made here; false when
    // there is no such vehicle.
    virtual bool applyToUser(int count, const SNetValue* values, bool newObject) {
        (void)count, (void)values, (void)newObject;
        return false;
    }
    virtual bool applyToRemote(std::uint32_t id, int count, const SNetValue* values, bool newObject) {
        (void)id, (void)count, (void)values, (void)newObject;
        return false;
    }
    // A vehicle for another pilot, from its description file name or its classification;
    // false when none could be made.
    virtual bool createRemoteVehicle(std::uint32_t classTag, std::uint32_t id, const char* fileName,
                                     std::uint32_t classification) {
        (void)classTag, (void)id, (void)fileName, (void)classification;
        return false;
    }
    virtual void markRemoteForDeletion(std::uint32_t id) { (void)id; }
    // Every object with a network id is removed and deleted but the user's vehicle, whose id
    // goes back to 0.
    virtual void removeNetworkedObjects() {}
    // The weather's observations replaced by the METAR file's.
    virtual void loadMetarFile(const char* fileName) { (void)fileName; }
    // The incoming request dialog for a peer who asks to chat.
    virtual void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick) {
        (void)ip, (void)port, (void)nick;
    }
    // A line the user sends, handed to the companion library too: its answer, 0 without one.
    virtual int companionChat(const char* text) {
        (void)text;
        return 0;
    }
};

// Returns the previous world; null puts the silent one back.
CNetWorld* setNetWorld(CNetWorld* world);
CNetWorld& netWorld();
