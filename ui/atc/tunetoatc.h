// The dialogue in which the user picks an ATC service and a facility from the ATC window and
// has a COM radio tuned to it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object/eventhdl.h"

class CComm;
struct SPosition;
class CRadio;
class CVehicle;

class CTuneToATC : public CEventHandler {
public:
    CTuneToATC(CRadio* radio, int radioNumber) : radio(radio), radioNumber(radioNumber) {}
    ~CTuneToATC() override;
    CTuneToATC(const CTuneToATC&) = delete;
    CTuneToATC& operator=(const CTuneToATC&) = delete;

    // The service bit of a 1-based menu line; 0 for a line the menu does not have.
    static std::uint32_t serviceOfChoice(bool airborne, int choice);
    // A choice from the window ('atcw', an int value: the 1-based line, -1 for cancel);
    // 1 when taken.
    int takeChoice(int value);
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // Once a frame: opens the window of the step, or tunes the radio to the choice.
    void update(CVehicle& vehicle);
    // The facilities of the chosen service around the user, nearest first, at most nine, in
    // a window; false when there is none.
    bool offerFacilities(CVehicle& vehicle);
    void clearFacilities();
    // The nearest centre within 200 nm; none farther.
    static CComm* findAirTrafficCenter(const SPosition& position);

    CComm* chosenComm = nullptr;
    int step = 0;
    int airborne = 0;
    std::uint32_t chosenService = 0;
    int finished = 0;
    CRadio* radio = nullptr;
    int radioNumber = 1;
    std::vector<CComm*> facilities;  // one reference each
};
