// The class-wide state of the program's client, shared by its source files.
#pragma once
#include <cstdint>

#include "core/net/network.h"
#include "support/charstream.h"

struct SRemoteVehicle {
    std::uint32_t id;
    SNetAddress owner;
    char pilotName[20];
};

struct SZylNetState {
    // The user's vehicle.
    int requestCounter = 0;
    int pendingRequest = 0;
    const void* lastSentVehicle = nullptr;
    NetworkStamp lastUpdate = 0;
    SPosition lastPosition;
    double lastOrientation[3] = {};
    // The vehicles made for other pilots.
    SRemoteVehicle remotes[kMaxRemoteVehicles] = {};
    int remoteCount = 0;
    // The METAR download.
    char metarUrls[kMaxMetarUrls][128] = {};
    int metarUrlCount = 0;
    int metarIndex = 0;
    int metarState = 0;
    char metarStatus[256] = "";
    COutStreamFile* metarFile = nullptr;
    bool metarRequestActive = false;
    NetworkStamp lastMetar = 0;
    bool autoMetar = false;
    int metarInterval = 15;
};

extern SZylNetState zylState;
