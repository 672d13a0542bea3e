// The details of one vehicle of the flight, opened by a double click on it: make, class and
// tail number, its place, speed and height every 5 s, and buttons to fly it or to go to it.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CAlert;
class CVehicle;

// "vehinfo.win". The window keeps the vehicle by its serial number, so a vehicle that leaves
// the flight is never touched again: the window then closes itself at its next idle pass.
class CVehicleDetails : public CZylWindow, public CUITimer {
public:
    explicit CVehicleDetails(CVehicle* vehicle);
    ~CVehicleDetails() override;
    CVehicleDetails(const CVehicleDetails&) = delete;
    CVehicleDetails& operator=(const CVehicleDetails&) = delete;

    // Make, class, icon (the trainer's when the description names none), tail number; the network pilot's line and chat
    // button are cut away, as no network pilot flies a vehicle; the user's own vehicle cannot be gone to.
    virtual void refresh();
    // Latitude and longitude, speed in knots (0 below 1.5), altitude; 'view' for another
    // vehicle than the user's.
    virtual void updatePosition();
    // Closes the window when the vehicle left; the position every 5 s; a pending go-to.
    void idle() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The vehicle while it is still in the flight, else null.
    CVehicle* vehicle() const;
    // Moves the user vehicle 500 ft behind this one: at its own height above the ground when
    // it is below 50 ft, else at the vehicle's altitude, at least 50 ft above the ground.
    void teleportToVehicle();

    CAlert* alert = nullptr;
    int countdown = 0;

private:
    CVehicle* vehicle_ = nullptr;
    std::uint32_t serial_ = 0;
};

// A new details window for the vehicle; none without one.
void openVehicleDetails(CVehicle* vehicle);
