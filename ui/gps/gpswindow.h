// The GPS window: the KLN 89 receiver shown as a picture of the whole unit, "gps.win" with
// the face "art\gps_off.pbm" (and "art\gps_on.pbm" over it while the unit is on), the
// receiver's screen at (102, 24). Clicks on the drawn buttons and knobs become the receiver's
// event codes; clicks on the screen reach the field under the pointer. One of the vehicle's
// windows ('gpsw'): it closes with them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/toolkit/uiobject.h"

class CKLN89GPSRadio;
class CMouseCursor;
class CPackedBitmap;
class CVehicle;

class CGPSWindow : public CZylWindow {
public:
    // Where the receiver's screen sits inside the window, and how far beyond it (right and
    // down) a pointer is still handed to the receiver's fields.
    static constexpr int kScreenX = 102, kScreenY = 24;
    static constexpr int kScreenReachX = 525, kScreenReachY = 163;

    // One clickable rectangle of the face, window pixels (right and bottom inside), and the
    // receiver event a single click on it sends.
    struct SArea {
        int left, top, right, bottom;
        std::int32_t event;
    };
    // The concentric knob: a left click steps back (1), a right click forward (0).
    static constexpr SArea kKnob = {443, 76, 505, 153, 1};
    static constexpr std::int32_t kKnobRightEvent = 0;
    static constexpr int kButtonCount = 20;
    // Power, the seven buttons under the screen, CRSR, then the eleven page buttons APT to OTH;
    // the first in this order under the pointer answers.
    static const std::array<SArea, kButtonCount> kButtons;

    // The window for `receiver`, carried by `vehicle`, the user vehicle (none: a window of no
    // vehicle shows no unit). The receiver's component moves to the screen origin.
    CGPSWindow(CKLN89GPSRadio* receiver, CVehicle* vehicle);
    ~CGPSWindow() override;
    CGPSWindow(const CGPSWindow&) = delete;
    CGPSWindow& operator=(const CGPSWindow&) = delete;

    // The window, then the face and the receiver's screen: looked up again on the vehicle
    // ('gpsr' unit 1) every frame.
    void draw() override;
    // The knob and buttons send their events; elsewhere near the screen the notice goes on to
    // the receiver's fields.
    void mouseNotice(SMouseNotice& mouse) override;
    // Over the screen, the receiver's field under the point.
    CComponent* componentAtPoint(int px, int py) override;

    CKLN89GPSRadio* receiver() const { return receiver_; }
    CVehicle* vehicle() const { return vehicle_; }
    // Set when the pointer moved over one of the window's parts or the receiver's fields;
    // cleared by each draw.
    std::uint32_t hoverChanged = 0;

protected:
    // To the receiver shown.
    virtual void sendEvent(std::int32_t event);

private:
    CComponent* knobArea_ = nullptr;  // the areas belong to the window's client area
    std::array<CComponent*, kButtonCount> buttonAreas_{};
    std::unique_ptr<CPackedBitmap> offPicture_, onPicture_;
    CKLN89GPSRadio* receiver_;
    CVehicle* vehicle_;
    CMouseCursor* fingerCursor_ = nullptr;

    // Forgets the vehicle and its receiver once the vehicle is no longer the situation's user
    // vehicle.
    void dropGoneVehicle();
    // The window itself, without any of its areas.
    bool isOwnPart(const CComponent* component) const;
    // The window, its areas or the receiver's fields.
    bool isOverWindow(const CComponent* component) const;
};

// The situation's 'gwin' command: closes the open GPS window, or opens one for the user
// vehicle's receiver ('gpsr' unit 1); nothing opens without one.
void toggleGPSWindow();
// The open GPS window, if any.
CGPSWindow* openGPSWindow();
// The first GPS window with the identifier among a container's children, searching inside
// every child that is a container; null when none is there.
CGPSWindow* findGPSWindow(std::uint32_t identifier, CContainer& container);
// The KLN 89 head's double click: raises the open GPS window ('gpsw'), else opens one for the
// receiver and vehicle.
void openOrRaiseGPSWindow(CKLN89GPSRadio& receiver, CVehicle* vehicle);
