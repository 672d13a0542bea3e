// The axis indicator ('axis'): for each flight control of the user vehicle a pair of sliders,
// where the control's input stands and where its trim stands, following them every frame.
// Helicopters have their own template ("axisind_helo.win"), other vehicles "axisind.win".
#pragma once

#include <cstdint>

#include "support/tag.h"
#include "ui/toolkit/uiobject.h"

class CVehicle;

inline constexpr std::uint32_t kAxisWindowId = makeTag("axis");

class CAxisWindow : public CZylWindow {
public:
    // The template of the vehicle's kind; a vehicle is required.
    explicit CAxisWindow(CVehicle& shown);
    // Follows the controls. Once the vehicle is gone the window takes the user vehicle; one of
    // the other kind gets a new window in place of this one, which is deleted.
    void idle() override;

    // The vehicle shown; null once it is deleted.
    CVehicle* vehicle() const;

    std::uint32_t vehicleSerial = 0;
    bool isHelicopter = false;

private:
    void updateControls(CVehicle& shown);
};

// An axis window for the vehicle (null: the user vehicle); none without a vehicle.
CAxisWindow* openAxisWindow(CVehicle* vehicle);
// The situation's 'axis' command: closes the open axis window, else opens one.
void toggleAxisWindow();
