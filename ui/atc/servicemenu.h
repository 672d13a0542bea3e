// The request window the radar and information services share: a heading shown only while
// service names are on, notices that are always shown, then the numbered requests.
#pragma once
#include <cstdint>
#include <vector>

class CATCGoal;
class CComm;
class CAirport;

struct SServiceMenu {
    // Translated, "<<1>>" filled with the fill text; null for no heading.
    const char* heading = nullptr;
    const char* fill = nullptr;
    std::vector<const char*> notices;
    std::vector<const char*> requests;
};

// Opens the ATC window of the menu for the goal, unless one is shown already.
void openServiceWindow(CATCGoal* goal, const SServiceMenu& menu);

// The first comm record of the airport with the service bit, or null.
const CComm* airportComm(const CAirport* airport, std::uint32_t bit);
