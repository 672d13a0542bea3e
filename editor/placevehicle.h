// Placing a ground vehicle or an antenna tower at the user object; the placed object becomes
// the editor's selection.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CComponent;
class CPBGRadioButton;
class CVehicleInfo;
class CZylList;

class CSEPlaceVehicleWindow : public CZylWindow {
public:
    CSEPlaceVehicleWindow();
    ~CSEPlaceVehicleWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // The selected row's vehicle, placed and selected; false when none was.
    bool placeSelected();

    CZylList* list = nullptr;
};

class CSEPlaceTowerWindow : public CZylWindow {
public:
    CSEPlaceTowerWindow();
    ~CSEPlaceTowerWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void placeTower();
    // One of the two kinds on, the other off.
    void choosePole(bool poleOn);

    CPBGRadioButton* pole = nullptr;
    CPBGRadioButton* tower = nullptr;
    CComponent* poleHeight = nullptr;
    CComponent* towerHeight = nullptr;
};

extern CSEPlaceVehicleWindow* gSEPlaceVehicleWindow;
extern CSEPlaceTowerWindow* gSEPlaceTowerWindow;

// The model of a pole ('pole' on) or a tower of the height item; null for an item the kind
// does not come in.
const char* sceneryTowerModelFile(bool poleChosen, std::uint32_t heightItem);
// Whether the place-vehicle list offers the description: capability 0x2 or 0x4 and
// classification 0x1000 or 0x2000.
bool isPlaceableGroundVehicle(std::uint32_t capability, std::uint32_t classification);
