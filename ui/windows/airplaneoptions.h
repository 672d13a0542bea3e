// How the user vehicle answers its controls ("vehoptions.win", 'aplo'): the trim steps and the
// bends of the elevator, aileron and rudder on six sliders, written back only by OK.
#pragma once

#include <cstdint>

#include "ui/toolkit/dialogs.h"

class CSlider;

class CUIAirplaneOptions : public CDialog {
public:
    CUIAirplaneOptions();
    ~CUIAirplaneOptions() override;

    // A slider's move rewrites its label; every notice then goes to the dialog.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // "<<1>> steps" (steps) or "<<1>>%" with the value x 100, cut to a whole number.
    void showSliderValue(const CSlider& slider, std::uint32_t labelId, bool steps);
    void applyToVehicle();
};
