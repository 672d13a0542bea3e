// Test support for radio heads: a vehicle that answers the heads' radio requests ('getd' with
// GROUP 'radi', the unique id in the ENGINE word) from radios the test hands it, and radios
// powered on from the start.
#pragma once

#include <cstdint>
#include <map>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/object/eventmsg.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "support/tag.h"

class CRadioTestVehicle : public COfferingVehicle {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (group != makeTag("radi")) return COfferingVehicle::receiveMessage(id, group, message);
        if (id != kMessageGetData || silent) return 0;
        ++requests;
        lastHardware = message.addressPart(kAddressHardware);
        void* slot = nullptr;
        if (!message.getVoidPointer(slot) || !slot) return 0;
        const auto found = radios.find(static_cast<std::uint32_t>(message.addressPart(kAddressEngine)));
        *static_cast<CRadio**>(slot) = found == radios.end() ? nullptr : found->second;
        message.setResponder(this);
        return 1;
    }
    // The radio answered for a unique id ("nav1" ...).
    void offer(const char* uniqueId, CRadio* radio) { radios[makeTag(uniqueId)] = radio; }

    std::map<std::uint32_t, CRadio*> radios;
    bool silent = false;  // nobody answers
    int requests = 0;
    std::int32_t lastHardware = -1;
};

template <class Radio>
class CPoweredRadio : public Radio {
public:
    CPoweredRadio() { this->setActive(1); }
};
using CPoweredNavRadio = CPoweredRadio<CNavRadio>;
using CPoweredCommRadio = CPoweredRadio<CCommRadio>;
