/*
 * Shows a vehicle's control inputs and trims on sliders, refreshed from its control mixers every
 * frame. A table for each kind of vehicle pairs a container of the template with the mixer axes
 * that feed its two sliders. The window keeps the vehicle's serial and looks the object up anew
 * each frame, so a deleted vehicle is noticed without a dangling pointer. It then adopts the user
 * vehicle or gives way to a window of the other kind.
 */
#include "ui/windows/axiswindow.h"

#include <algorithm>

#include "core/flight/airvehicle.h"
#include "core/flight/helicopter.h"
#include "core/input/mixer.h"
#include "core/sim/sim.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/controller.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/windowsearch.h"

namespace {

struct SAxisRow {
    const char* container;
    int axisMixer;
    int trimMixer;
};
constexpr SAxisRow kAirplaneRows[] = {{"elvr", 4, 1}, {"ailr", 3, 0}, {"rudd", 5, 2}};
constexpr SAxisRow kHelicopterRows[] = {{"latc", 12, 8}, {"lonc", 13, 9}, {"coll", 14, 10}, {"tail", 15, 11}};

bool isHelicopterVehicle(const CVehicle& vehicle) { return dynamic_cast<const CHelicopter*>(&vehicle) != nullptr; }

CController* mixerController(const CControlMixerManager& mixers, int axis) {
    return dynamic_cast<CController*>(mixers.findMixerController(axis));
}

// The value, held within the slider's range.
void showOnSlider(CComponent* control, double v) {
    auto* slider = dynamic_cast<CSlider*>(control);
    if (!slider) return;
    const float shown = std::clamp(static_cast<float>(v), slider->minimum, slider->maximum);
    // Written on a change only, so a still control leaves its slider alone.
    if (shown != slider->value) slider->value = shown;  // drawn with the next frame
}

}  // namespace

// The base is built before the members, so the template choice tests the vehicle itself and can't
// use isHelicopter.
CAxisWindow::CAxisWindow(CVehicle& shown)
    : CZylWindow(isHelicopterVehicle(shown) ? "axisind_helo.win" : "axisind.win"),
      vehicleSerial(shown.serial()),
      isHelicopter(isHelicopterVehicle(shown)) {}

CVehicle* CAxisWindow::vehicle() const { return dynamic_cast<CVehicle*>(findWorldObjectBySerial(vehicleSerial)); }

void CAxisWindow::updateControls(CVehicle& shown) {
    auto* air = dynamic_cast<CAirVehicle*>(&shown);
    const CControlMixerManager* mixers = air ? air->getControlMixer() : nullptr;
    const auto update = [this, mixers](const SAxisRow& row) {
        CComponent* box = findById(makeTag(row.container));
        auto* holder = dynamic_cast<CContainer*>(box);
        // Without a mixer manager the sliders keep their last values; a single missing mixer shows
        // 0 instead.
        if (!holder || !mixers) return;
        CController* axis = mixerController(*mixers, row.axisMixer);
        CController* trim = mixerController(*mixers, row.trimMixer);
        // The two sliders read different things: the axis what the pilot puts in, the trim where
        // its controller stands.
        showOnSlider(holder->findById(makeTag("axis")), axis ? axis->getPilotInput() : 0.0);
        showOnSlider(holder->findById(makeTag("trim")), trim ? trim->getPosition() : 0.0);
    };
    if (isHelicopter)
        for (const SAxisRow& row : kHelicopterRows) update(row);
    else
        for (const SAxisRow& row : kAirplaneRows) update(row);
}

void CAxisWindow::idle() {
    CZylWindow::idle();
    if (CVehicle* shown = vehicle()) {
        updateControls(*shown);
        return;
    }
    CVehicle* user = userVehicle();
    // With no user vehicle the window stays open and tries again next frame.
    if (!user) return;
    if (isHelicopterVehicle(*user) == isHelicopter) {
        // The new vehicle's values appear with the next frame, as this one ends here.
        vehicleSerial = user->serial();
        return;
    }
    new CAxisWindow(*user);
    delete this;  // nothing touches the window after this
}

CAxisWindow* openAxisWindow(CVehicle* vehicle) {
    if (!vehicle) vehicle = userVehicle();
    return vehicle ? new CAxisWindow(*vehicle) : nullptr;
}

void toggleAxisWindow() {
    if (CAxisWindow* open = findDesktopWindow<CAxisWindow>(kAxisWindowId)) {
        delete open;
        return;
    }
    // The new window needs no keeping here, since the next toggle finds it on the desktop.
    if (desktop) openAxisWindow(nullptr);
}
