#include "ui/atc/tunetoatc.h"

#include "core/navdb/comm.h"

CTuneToATC::~CTuneToATC() { clearFacilities(); }

void CTuneToATC::clearFacilities() {
    for (CComm* comm : facilities) comm->release();
    facilities.clear();
    chosenComm = nullptr;
}

std::uint32_t CTuneToATC::serviceOfChoice(bool inAir, int choice) {
    static constexpr std::uint32_t kAirborne[] = {1, 16, 64, 8, 128, 32, 512};
    static constexpr std::uint32_t kGround[] = {2, 4, 1, 128, 32, 512};
    if (inAir) return choice >= 1 && choice <= 7 ? kAirborne[choice - 1] : 0;
    return choice >= 1 && choice <= 6 ? kGround[choice - 1] : 0;
}

int CTuneToATC::takeChoice(int value) {
    if (step == 0) {
        if (value == -1) {
            finished = 1;
            return 1;
        }
        const std::uint32_t service = serviceOfChoice(airborne != 0, value);
        if (!service) return 0;
        chosenService = service;
        step = 1;
        return 1;
    }
    if (step == 1) {
        if (facilities.empty()) {
            finished = 1;
            return 1;
        }
        if (value == -1) {
            step = 0;
            clearFacilities();
            return 1;
        }
        if (value < 1 || value > 9 || static_cast<std::size_t>(value) > facilities.size()) return 0;
        chosenComm = facilities[static_cast<std::size_t>(value - 1)];
        step = 2;
        return 1;
    }
    return 0;
}
