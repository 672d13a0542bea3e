// The caging window ("caging.win"): freezes chosen parts of the user vehicle's motion through
// its motion hold. A ticked box holds its quantity at the present value, which its field shows
// and Apply takes back as edited; approach mode holds a steady approach from an angle of
// attack, a speed and a vertical speed. Two more boxes switch the standard day and the wind.
#pragma once

#include <cstdint>

#include "ui/toolkit/uiobject.h"

class CVehicle;
class CWorldObject;
struct SMotionHold;

class CCageOptions : public CZylWindow {
public:
    CCageOptions();
    ~CCageOptions() override;

    void idle() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The fields' texts into the hold for every quantity held; approach mode instead computes.
    void applyValues();
    // Pitch and body velocities of the approach; nothing stored when they have no value.
    void applyApproach();
    void setApproachMode(int on);
    // The value as "%f".
    void showValue(std::uint32_t fieldId, double value);
    // Ticks or clears the box without a notice.
    void setBoxState(std::uint32_t boxId, int state);

    CVehicle* vehicle() const { return vehicle_; }
    // The vehicle's motion hold; null without a vehicle.
    SMotionHold* hold() const;
    std::int32_t approachMode() const { return approach_; }

    static CCageOptions* open;

private:
    void takeUserVehicle();
    void quantityBox(int row, bool ticked);

    CVehicle* vehicle_ = nullptr;
    CWorldObject* seenUser_ = nullptr;
    std::int32_t approach_ = 0;
};
