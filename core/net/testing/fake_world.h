// Test support for the program's client: a world of plain records in place of the situation,
// and a scope that makes the program's client the network object with fresh state and a
// fake transport, putting everything back when it goes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/net/networld.h"
#include "core/net/testing/fake_transport.h"
#include "support/tag.h"

struct SFakeNetVehicle {
    std::uint32_t networkId = 0;
    std::string fileName;
    std::uint32_t classification = 0;
    SPosition position;
    double orientation[3] = {};
    bool marked = false;
    int changes = 0;  // value batches applied after the first
};

class CFakeNetWorld : public CNetWorld {
public:
    // The user's air vehicle; `hasUser` false for none.
    bool hasUser = true;
    int userSerial = 1;  // a new value is a new vehicle
    SNetVehicleState user;
    std::map<std::uint32_t, SFakeNetVehicle> remotes;
    bool refuseToCreate = false;
    int removals = 0;
    std::vector<std::string> metarFilesLoaded;  // their contents as read

    CFakeNetWorld() {
        std::snprintf(user.tailNumber, sizeof user.tailNumber, "%s", "N172ZV");
        std::snprintf(user.fileName, sizeof user.fileName, "%s", "trainer.nfo");
        user.classification = 1;
        user.position.latitude = 120000.0;
        user.position.longitude.value = -300000.0;
        user.position.altitude = 1500.0;
        user.orientation[1] = 1.5;
        user.bodyVelocity[2] = 120.0;
    }

    bool userVehicle(SNetVehicleState* state) override {
        if (!hasUser) return false;
        *state = user;
        state->identity = reinterpret_cast<const void*>(static_cast<std::intptr_t>(userSerial));
        return true;
    }
    void setUserNetworkId(std::uint32_t id) override { user.networkId = id; }
    bool applyToUser(int count, const SNetValue* values, bool) override {
        if (!hasUser) return false;
        apply(user.position, user.orientation, count, values);
        return true;
    }
    bool applyToRemote(std::uint32_t id, int count, const SNetValue* values, bool newObject) override {
        auto it = remotes.find(id);
        if (it == remotes.end() || it->second.marked) return false;
        apply(it->second.position, it->second.orientation, count, values);
        if (!newObject) ++it->second.changes;
        return true;
    }
    bool createRemoteVehicle(std::uint32_t, std::uint32_t id, const char* fileName,
                             std::uint32_t classification) override {
        if (refuseToCreate) return false;
        SFakeNetVehicle& v = remotes[id];
        v.networkId = id;
        v.fileName = fileName;
        v.classification = classification;
        return true;
    }
    void markRemoteForDeletion(std::uint32_t id) override {
        auto it = remotes.find(id);
        if (it != remotes.end()) it->second.marked = true;
    }
    void removeNetworkedObjects() override {
        ++removals;
        remotes.clear();
        user.networkId = 0;
    }
    void loadMetarFile(const char* fileName) override {
        std::ifstream in(fileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        metarFilesLoaded.push_back(in ? text.str() : "<unreadable>");
    }

    // Moves the user's vehicle north by that many feet and turns it.
    void moveUser(double feet, double radians = 0.0) {
        user.position.latitude += feet / 101.2686;  // feet in an arc-second of latitude
        user.orientation[1] += radians;
    }

private:
    static void apply(SPosition& position, double* orientation, int count, const SNetValue* values) {
        for (int i = 0; i < count; ++i) {
            if (static_cast<std::uint32_t>(values[i].tag) == makeTag("posi")) values[i].asPosition(&position);
            if (static_cast<std::uint32_t>(values[i].tag) == makeTag("orie"))
                values[i].asAngles(&orientation[0], &orientation[1], &orientation[2]);
        }
    }
};

// The program's client over the fake transport and world.
class ScopedZylNetwork {
public:
    ScopedZylNetwork() : previousNetwork_(networkObject), previousWorld_(setNetWorld(&world)) {
        CZylNetwork::resetZylState();
        network_ = new CZylNetwork;
        network_->init();
    }
    ~ScopedZylNetwork() {
        CZylNetwork::resetZylState();
        delete network_;
        networkObject = previousNetwork_;
        setNetWorld(previousWorld_);
    }
    ScopedZylNetwork(const ScopedZylNetwork&) = delete;
    ScopedZylNetwork& operator=(const ScopedZylNetwork&) = delete;

    CFakeNetWorld world;

private:
    CNetwork* previousNetwork_;
    CNetWorld* previousWorld_;
    CZylNetwork* network_ = nullptr;
};
