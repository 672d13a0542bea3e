// What the situation asks of the program above it: the menu bar's pause check, the cockpit's
// store of shared needles, the main window, the damage report, the sky under the pointer, the
// ATC sites of a situation file, the windows its key commands reach and the fonts of the
// loading screen and display changes. The program fills it;
// until then each answer is the silent one (nothing is made, told or opened).
#pragma once

class CDisplayServices;
class CMainWindowLink;
class CSituationATC;
class CSituationKeyServices;
class CSkyPickSource;

class CSituationWorld {
public:
    virtual ~CSituationWorld() = default;

    // The pause key command toggled the pause, so the menu bar's check follows.
    virtual void pauseChanged(bool paused) { (void)paused; }
    // The cockpit's store of shared needles, made with the situation just before its pictures:
    // made when none lives, answering whether it was; released is the one made.
    virtual bool makeNeedleStore() { return false; }
    virtual void releaseNeedleStore() {}
    // The situation's main window; null makes none.
    virtual CMainWindowLink* makeMainWindow() { return nullptr; }
    // A post of the id 'fatl' (the vehicle destroyed) shows the damage report.
    virtual void openDamageReport() {}
    // What the sky shows under a point, the ATC sites, the key commands' windows and the
    // loading screen's fonts; null for the silent defaults.
    virtual CSkyPickSource* skyPick() { return nullptr; }
    virtual CSituationATC* atc() { return nullptr; }
    virtual CSituationKeyServices* keyServices() { return nullptr; }
    virtual CDisplayServices* displayServices() { return nullptr; }
};

// Returns the previous world; null puts the silent one back.
CSituationWorld* setSituationWorld(CSituationWorld* world);
CSituationWorld& situationWorld();
