// The scenery editor's property windows: one for model objects and one each for wheeled
// vehicles, airport beacons and antenna towers. At most one is open; it shows the selected
// object and writes the user's changes into it only on 'aply'.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CAirportBeacon;
class CAntennaObject;
class CComponent;
class CModelObject;
class CWheeledVehicle;
class CWorldObject;

class CSEPropertyWindowBase : public CZylWindow {
public:
    explicit CSEPropertyWindowBase(const char* templateName) : CZylWindow(templateName) {}
    // Fills and enables the controls (null: nothing to show).
    virtual void show(CWorldObject* object) = 0;
    // Writes the controls into the object.
    virtual void apply(CWorldObject* object) = 0;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

class CSEObjectPropertiesWindow : public CSEPropertyWindowBase {
public:
    CSEObjectPropertiesWindow();
    ~CSEObjectPropertiesWindow() override;
    void show(CWorldObject* object) override;
    void apply(CWorldObject* object) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

class CSEVehiclePropertiesWindow : public CSEPropertyWindowBase {
public:
    CSEVehiclePropertiesWindow();
    ~CSEVehiclePropertiesWindow() override;
    void show(CWorldObject* object) override;
    void apply(CWorldObject* object) override;

    CWheeledVehicle* vehicle = nullptr;  // the one shown
};

class CSEBeaconPropertiesWindow : public CSEPropertyWindowBase {
public:
    CSEBeaconPropertiesWindow();
    ~CSEBeaconPropertiesWindow() override;
    void show(CWorldObject* object) override;
    void apply(CWorldObject* object) override;
};

class CSETowerPropertiesWindow : public CSEPropertyWindowBase {
public:
    CSETowerPropertiesWindow();
    ~CSETowerPropertiesWindow() override;
    void show(CWorldObject* object) override;
    void apply(CWorldObject* object) override;
};

extern CSEObjectPropertiesWindow* gSEObjectPropertiesWindow;
extern CSEVehiclePropertiesWindow* gSEVehiclePropertiesWindow;
extern CSEBeaconPropertiesWindow* gSEBeaconPropertiesWindow;
extern CSETowerPropertiesWindow* gSETowerPropertiesWindow;

// Keeps the open property window in step with the selection, swapping it when the selected
// object's class calls for another one.
void syncSceneryPropertyWindowsFor(CWorldObject* selected);
// A double click on the selected object: the open window shows it, else the one of its class
// opens (none for a windsock).
void showScenerySelectedProperties(CWorldObject* selected);
// Stopping the editor: all four go.
void deleteSceneryPropertyWindows();
