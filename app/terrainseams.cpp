/*
 * Answers the terrain's requests by forwarding them to the situation, the navigation data, the
 * scenery editor, the plug-ins, the smoke puffs and the file manager's windows. One static object
 * does this for the whole program. Installing it also sets the scenery and traffic worlds and
 * keeps the pointers that were set before; removing puts those back. Installs and removals must
 * pair up, since a second install in a row would overwrite the saved pointers with the program's
 * own.
 */
#include "app/terrainseams.h"

#include "app/pluginseams.h"
#include "app/trafficseams.h"
#include "core/math/intersect.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/puffs.h"
#include "core/sim/sceneryworld.h"
#include "core/sim/situation.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/terrainworld.h"
#include "editor/sceneryeditor.h"
#include "shape/filemanager.h"
#include "ui/toolkit/ramps.h"

namespace {

class CProgramTerrainWorld final : public CTerrainWorld {
public:
    // The navigation data follows the user's vehicle while there is one.
    void loadNavigationArea(const SPosition& eye) override {
        if (!gDBCache) return;
        CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
        // With a vehicle the eye is ignored, so a camera far from it does not shift the area
        // loaded.
        gDBCache->loadAround(user ? user->position() : eye);
    }
    void resetObjectRegistry() override {
        if (situation) situation->resetObjectRegistry();
    }
    void drawSceneryEditor() override { drawSceneryEditorPass(); }
    // The first of the situation's airports whose rectangle holds the point and whose runways
    // give a surface.
    bool airportGroundType(const SPosition& position, std::int32_t& type) override {
        if (!situation || !situation->airportObjects) return false;
        CWorldObjectIter walker(situation->airportObjects);
        while (CWorldObject* object = walker.getItem(true)) {
            const auto* airport = dynamic_cast<const CAirport*>(object);
            // The rectangle is tested first, so surfaceAt runs only for airports around the point.
            // Where two rectangles overlap and the first airport has no surface there, the walk
            // goes on to the second.
            if (airport && airport->contains(position) && airport->surfaceAt(position, type)) return true;
        }
        return false;
    }
    void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast,
                                   const char* name) override {
        pluginTileScenery(southWest, northEast, name);
    }
    void releaseHalfTile(int column, int row) override { releaseNavigationHalfTile(column, row); }
    // The leading :: picks the toolkit's function; without it the call would find this member and
    // recurse without end.
    float lengthRamp(float x, float y, float near, float far) override { return ::lengthRamp(x, y, near, far); }

    void advanceSmoke(float seconds) override {
        // Puffs age only while the situation runs. submitSmoke has no such condition, so they are
        // still queued for drawing when it does not.
        if (situation && situation->isRunning()) updatePuffs(seconds);
    }
    void submitSmoke() override { queuePuffsForDrawing(); }
    bool lineHits(const SPosition& from, const SPosition& to, int classMask, bool ignoreUser) override {
        if (!situation) return false;
        SSegmentHit hit;
        // Only the yes or no is passed on; the details in hit are dropped.
        return situation->intersectSegment(from, to, classMask, ignoreUser ? situation->getUserVehicle() : nullptr,
                                           hit);
    }

    // The coastline jobs run from the file manager's menu and show in its windows.
    void openPercentageWindow(const char* title) override { fileManagerScreens().openPercentageWindow(title); }
    void updatePercentageWindow(std::int64_t done, std::int64_t total) override {
        fileManagerScreens().updatePercentageWindow(done, total);
    }
    void closeWindow() override { fileManagerScreens().closeWindow(); }
    void showMessage(const char* text) override { fileManagerScreens().showMessage(text); }
};

// Static, so the pointer given to setTerrainWorld stays valid while the program runs.
CProgramTerrainWorld terrainWorldOfProgram;
CTerrainWorld* previousTerrainWorld = nullptr;
CSceneryWorld* previousSceneryWorld = nullptr;
CTrafficWorld* previousTrafficWorld = nullptr;

}  // namespace

CTerrainWorld& programTerrainWorld() { return terrainWorldOfProgram; }

void installTerrainSeams() {
    previousTerrainWorld = setTerrainWorld(&terrainWorldOfProgram);
    previousSceneryWorld = setSceneryWorld(&situationSceneryWorld());
    previousTrafficWorld = setTrafficWorld(&programTrafficWorld());
}

// Without an install before it, this hands null to all three setters, as the saved pointers start
// out null and are cleared again here.
void removeTerrainSeams() {
    setTerrainWorld(previousTerrainWorld);
    setSceneryWorld(previousSceneryWorld);
    setTrafficWorld(previousTrafficWorld);
    previousTerrainWorld = nullptr;
    previousSceneryWorld = nullptr;
    previousTrafficWorld = nullptr;
}
