// Puts the planner's overlay settings where a test keeps them, and back afterwards.
#pragma once

#include "ui/windows/plannerlayers.h"

class ScopedPlannerOverlaySettings {
public:
    explicit ScopedPlannerOverlaySettings(const SPlannerOverlaySettings& settings) : saved_(plannerOverlaySettings()) {
        setPlannerOverlaySettings(settings);
    }
    ~ScopedPlannerOverlaySettings() { setPlannerOverlaySettings(saved_); }
    ScopedPlannerOverlaySettings(const ScopedPlannerOverlaySettings&) = delete;
    ScopedPlannerOverlaySettings& operator=(const ScopedPlannerOverlaySettings&) = delete;

private:
    SPlannerOverlaySettings saved_;
};
