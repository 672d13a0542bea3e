// Fuzz support: one vehicle for the whole run, whose autopilot panel 'appl' answers the links
// the displays' descriptions name.
#pragma once

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/radio/autopilotpanel.h"
#include "support/tag.h"

inline COfferingVehicle& glassFuzzVehicle() {
    static COfferingVehicle vehicle;
    static CAutopilotPanel panel;
    static const bool wired = [] {
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        return true;
    }();
    (void)wired;
    return vehicle;
}
