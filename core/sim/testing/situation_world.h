// Test support: a situation world that serves the parts a test hands it (the sky under the
// pointer, the ATC sites, the key commands' windows, the loading screen's fonts); the parts
// left null keep their silent defaults.
#pragma once

#include "core/sim/situationworld.h"

class CTestSituationWorld : public CSituationWorld {
public:
    CSkyPickSource* skyPick() override { return sky; }
    CSituationATC* atc() override { return sites; }
    CSituationKeyServices* keyServices() override { return keys; }
    CDisplayServices* displayServices() override { return display; }

    CSkyPickSource* sky = nullptr;
    CSituationATC* sites = nullptr;
    CSituationKeyServices* keys = nullptr;
    CDisplayServices* display = nullptr;
};
