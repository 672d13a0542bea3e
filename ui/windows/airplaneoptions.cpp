/*
 * Copies six control settings from the loaded vehicle to sliders when the dialog opens, and back
 * when it is destroyed with OK as its result. One table pairs slider and label ids with a getter
 * and a setter, and the constructor, the label updates and the write-back loop over it. Until then
 * a moved slider changes just its label, so Cancel has nothing to undo.
 */
#include "ui/windows/airplaneoptions.h"

#include <cmath>

#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/windows/loadwindows.h"

namespace {

struct SControlOption {
    const char* slider;
    const char* label;
    bool steps;
    float (CVehicle::*read)() const;
    void (CVehicle::*write)(float);
};

// The two ids of a row differ just in the case of the last letter, so swapping them would look up
// the wrong control.
constexpr SControlOption kControlOptions[] = {
    {"trmE", "trme", true, &CVehicle::getElevatorTrimStep, &CVehicle::setElevatorTrimStep},
    {"trmA", "trma", true, &CVehicle::getAileronTrimStep, &CVehicle::setAileronTrimStep},
    {"trmR", "trmr", true, &CVehicle::getRudderTrimStep, &CVehicle::setRudderTrimStep},
    {"expE", "expe", false, &CVehicle::getElevatorBend, &CVehicle::setElevatorBend},
    {"expA", "expa", false, &CVehicle::getAileronBend, &CVehicle::setAileronBend},
    {"expR", "expr", false, &CVehicle::getRudderBend, &CVehicle::setRudderBend},
};

}  // namespace

CUIAirplaneOptions::CUIAirplaneOptions() : CDialog("vehoptions.win") {
    CVehicle* vehicle = loadWindowVehicle();
    for (const SControlOption& option : kControlOptions) {
        auto* slider = dynamic_cast<CSlider*>(findById(makeTag(option.slider)));
        // A layout that lacks a slider, or has another kind of control under its id, skips that
        // row.
        if (!slider) continue;
        slider->setEnabled(vehicle != nullptr);
        if (vehicle) {
            float v = (vehicle->*option.read)();
            // The value is held to the slider's range, and OK writes the held one: 1.5 on a slider
            // ending at 1 goes back as 1.
            if (v < slider->minimum) v = slider->minimum;
            if (v > slider->maximum) v = slider->maximum;
            if (v != slider->value) {
                slider->value = v;
                slider->redraw();
            }
        }
        showSliderValue(*slider, makeTag(option.label), option.steps);
    }
    if (vehicle && vehicle->vehicleInfo()) {
        StringSB title(translateText("Airplane Options - <<1>>"));
        title.fillText(vehicle->vehicleInfo()->make().text());
        setTitle(title.text());
    }
}

// This runs before the base destructors, while the sliders can still be found by id.
CUIAirplaneOptions::~CUIAirplaneOptions() {
    if (resultId == makeTag("butn")) applyToVehicle();
}

void CUIAirplaneOptions::showSliderValue(const CSlider& slider, std::uint32_t labelId, bool steps) {
    StringSB text(translateText(steps ? "<<1>> steps" : "<<1>>%"));
    // The product is a float first: 0.125 x 100 is 12.5 and shows 12.
    const float hundredfold = slider.value * 100.0f;
    text.fillInt(static_cast<std::int32_t>(std::trunc(hundredfold)));
    setChildText(labelId, text.text());
}

int CUIAirplaneOptions::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeValue && source && source != this && isOrContains(source) && loadWindowVehicle())
        if (const auto* slider = dynamic_cast<const CSlider*>(source))
            for (const SControlOption& option : kControlOptions)
                if (slider->id == makeTag(option.slider)) showSliderValue(*slider, makeTag(option.label), option.steps);
    return CDialog::eventNotice(source, event, data);
}

void CUIAirplaneOptions::applyToVehicle() {
    CVehicle* vehicle = loadWindowVehicle();
    if (!vehicle) return;
    // Each slider found is written, moved or not.
    for (const SControlOption& option : kControlOptions)
        if (auto* slider = dynamic_cast<CSlider*>(findById(makeTag(option.slider))))
            (vehicle->*option.write)(slider->value);
}
