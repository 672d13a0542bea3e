#include "app/situationseams.h"

#include "app/uimenu.h"
#include "app/windowseams.h"
#include "cockpit/gauges/needle.h"
#include "core/sim/screen/overlay.h"
#include "core/sim/situationworld.h"
#include "core/sound/soundengine.h"
#include "core/weather/domesky.h"
#include "support/tag.h"
#include "ui/atc/atcmanager.h"
#include "ui/windows/mainwindow.h"

namespace {

// The pick help names the sun, the moon or a star under the pointer from where the sky drew them.
struct SDomeSkyPick : CSkyPickSource {
    bool sunAt(int x, int y, double& distance) override { return gDomeSky->hitSun(x, y, distance); }
    bool moonAt(int x, int y, double& distance) override { return gDomeSky->hitMoon(x, y, distance); }
    const char* starAt(int x, int y) override { return gDomeSky->pickStar(x, y); }
};

class CProgramSituationWorld final : public CSituationWorld {
public:
    void pauseChanged(bool paused) override {
        if (!currentMenuBar) return;
        // The pause mutes the sound and resuming puts the mute back: both checks follow.
        currentMenuBar->checkItem(makeTag("mute"), gSoundEngine->isMuted());
        currentMenuBar->checkItem(makeTag("paus"), paused);
    }
    // The situation makes the gauges' shared needles before their pictures.
    bool makeNeedleStore() override { return makeNeedleManager(); }
    void releaseNeedleStore() override { deleteNeedleManager(); }
    CMainWindowLink* makeMainWindow() override { return new CMainWindow; }
    // A destroyed vehicle's event brings up the damage report.
    void openDamageReport() override {
        if (currentMenuBar) showWindowOnce("CUIDamageReport", makeTag("ouch"));
    }
    CSkyPickSource* skyPick() override { return &sky_; }
    // The situation streams its sites through the ATC manager.
    CSituationATC* atc() override { return &atc_; }
    CSituationKeyServices* keyServices() override { return &programWindowKeys(); }
    CDisplayServices* displayServices() override { return &programDisplayServices(); }

private:
    SDomeSkyPick sky_;
    CATCSituationLink atc_;
};

CProgramSituationWorld situationWorldOfProgram;

}  // namespace

CSituationWorld& programSituationWorld() { return situationWorldOfProgram; }

void installSituationSeams() { setSituationWorld(&situationWorldOfProgram); }

void removeSituationSeams() { setSituationWorld(nullptr); }
