// The situation's own key commands (pause, time, slew, vehicles, windows, distance
// compression and the rest) and what they reach above the simulation.
#pragma once

#include <cstdint>

class CVehicle;
class CWorldObject;

// The settings the key commands read (section UI: the maps, the debug information, the sky
// tweaker; section SIM: the ATC menu, what catches up when the distance compression ends).
extern int allowMultipleMaps;
extern int allowDebugInfo;
extern int allowSkyTweaker;
extern int useFactoryATC;
extern int distanceCompressionUpdateFuel;
extern int distanceCompressionUpdateTime;

// What the key commands reach in the windows, the screen, the ATC and the editors. Each does
// nothing until the program fills it.
class CSituationKeyServices {
public:
    virtual ~CSituationKeyServices() = default;

    virtual void printFlightPlan(CWorldObject* user) { (void)user; }
    virtual void takeScreenshot() {}
    // Stops the movie capture that runs, else starts one.
    virtual void toggleMovieCapture() {}
    // Closes the window of that tag when one is open, else opens a new one ('mapw', 'vect',
    // 'gpsw', 'frat', 'axis', 'clst', 'insR', 'task'); `alwaysNew` skips the search.
    virtual void toggleWindow(std::uint32_t windowTag, bool alwaysNew) {
        (void)windowTag;
        (void)alwaysNew;
    }
    // Loads the situation file anew (the world is reset already).
    virtual void enterSituation(const char* fileName) { (void)fileName; }
    virtual void openAtcMenu(CVehicle* vehicle) { (void)vehicle; }
    virtual void tuneAtc(CVehicle* vehicle) { (void)vehicle; }
    virtual void showProfiler() {}
    virtual void toggleSkyTweaker() {}
    // The simulation debug window: the open one comes to the front, else one opens.
    virtual void openDebugWindow() {}
    virtual void showSceneryEditor(bool show) { (void)show; }
    virtual void pulseCargoDoor(CVehicle* vehicle) { (void)vehicle; }
};

// The situation world's (`CSituationWorld::keyServices`), else the silent ones.
CSituationKeyServices& situationKeyServices();

// The status overlay's mode, 0 to 3, which the overlay reads.
extern std::int32_t statusOverlayMode;
// 1 while the scenery editor's windows are shown.
extern std::int32_t sceneryEditorShown;
