// The aircraft selection window: the situation's eligible aircraft, filtered by class, each
// with its icon; the chosen one replaces the user's vehicle in flight, which it takes over.
#pragma once

#include <cstdint>
#include <vector>

#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CAlert;
class CVehicle;
class CVehicleInfo;

// Section UI: 1 builds every chosen aircraft anew from its files.
extern int alwaysCreateVehicle;

// The icon file a description shows: its own, else the program's for its part-1 file, else
// the trainer's.
StringSB vehicleIconFile(const CVehicleInfo& info);

// "SetupAir.win" ('seta').
class CUISetupAircraft : public CZylWindow {
public:
    // Passes after the request before the change, so the alert is drawn first.
    static constexpr int kSwitchPasses = 4;

    CUISetupAircraft();
    ~CUISetupAircraft() override;
    CUISetupAircraft(const CUISetupAircraft&) = delete;
    CUISetupAircraft& operator=(const CUISetupAircraft&) = delete;

    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Counts a pending change down; the change runs, and the window goes, on its last pass.
    void idle() override;

    void fillTypes();
    void fillAircraft();
    void selectCurrent();
    void beginSwitch();
    void switchAircraft();

    CVehicle* vehicle = nullptr;
    CAlert* alert = nullptr;
    int countdown = 0;
    std::vector<CVehicleInfo*> rows;  // row r shows rows[r]; the situation owns them
};
