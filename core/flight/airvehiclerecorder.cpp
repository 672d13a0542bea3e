// The air vehicle's flight-recorder packet: what the recorder keeps of it every frame and what a
// replay poses it with.
#include "core/flight/airvehicle.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/recorder.h"

// One packet is made and then refilled by each call, so the returned reference shows the latest
// frame only.
const CBlackBoxEntry& CAirVehicle::recorderPacket() {
    auto* packet = dynamic_cast<CBlackBoxAircraftEntry*>(recorderPacket_);
    if (!packet) {
        // A null pointer and a packet of another class both fail the cast, and deleting null does
        // nothing, so the same path serves both.
        delete recorderPacket_;
        recorderPacket_ = packet = new CBlackBoxAircraftEntry;
    }
    fillRecorderPacket(*packet);
    return *packet;
}

void CAirVehicle::fillRecorderPacket(CBlackBoxEntry& entry) {
    auto* packet = dynamic_cast<CBlackBoxAircraftEntry*>(&entry);
    if (!packet) return;
    packet->position = position();
    packet->position.reserved = 0;
    packet->secondPosition = cgPosition();
    packet->secondPosition.reserved = 0;
    packet->orientation = getAngularPosition();
    packet->bodyVelocity = airVelocityBody();
    packet->angularVelocity = angularVelocity();
    // Engine 1 speaks for the whole aircraft; without an engine manager the packet keeps its
    // earlier throttle.
    if (auto* engines = dynamic_cast<CEngineManager*>(engineManager()))
        packet->throttle = static_cast<float>(engines->getEngineThrottle(1));
}

void CAirVehicle::applyRecorderPacket(const CBlackBoxEntry& entry) {
    const auto* packet = dynamic_cast<const CBlackBoxAircraftEntry*>(&entry);
    if (!packet) return;
    setPosition(packet->position);
    setOrientation(packet->orientation);
    setAirVelocityBody(packet->bodyVelocity);
    setAngularVelocity(packet->angularVelocity);
    // Engines count from 1. With engine 1 recorded at 0.8 and engine 2 at 0.4, both replay at 0.8.
    if (auto* engines = dynamic_cast<CEngineManager*>(engineManager()))
        for (std::int32_t n = 1; n <= engines->getEngineCount(); ++n) engines->setEngineThrottle(n, packet->throttle);
}
