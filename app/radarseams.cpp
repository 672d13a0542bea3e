#include "app/radarseams.h"

#include "cockpit/glass/navaidmap.h"
#include "core/subsystems/radarmap.h"

namespace {

// Each radar draws its navaids with a moving map of its own.
class CProgramRadarMapWorld final : public CRadarMapWorld {
public:
    CRadarNavaidMap* makeRadarNavaidMap() override { return new CNavaidVectorSurface; }
};

CProgramRadarMapWorld programRadarMapWorld;
CRadarMapWorld* previousRadarMapWorld = nullptr;

}  // namespace

void installRadarSeams() { previousRadarMapWorld = setRadarMapWorld(&programRadarMapWorld); }

void removeRadarSeams() {
    setRadarMapWorld(previousRadarMapWorld);
    previousRadarMapWorld = nullptr;
}
