#include "app/windowseams.h"

#include "app/settings.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/displayservices.h"
#include "core/sim/mainwindow.h"
#include "core/sim/situationkeys.h"
#include "core/terrain/globedraw.h"
#include "editor/actionwindow.h"
#include "editor/sceneryeditor.h"
#include "support/tag.h"
#include "ui/atc/atcmanager.h"
#include "ui/gps/gpswindow.h"
#include "ui/toolkit/uifonts.h"
#include "ui/windows/checklistwindow.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/mapwindow.h"
#include "ui/windows/movies.h"
#include "ui/windows/radiowindow.h"

namespace {

class CProgramDisplayServices : public CDisplayServices {
public:
    // The loading screen's news and notices are in the set's tall font, as the title is.
    CBitFont* loadingFont() override { return uiFontTall; }
    void reloadInterfaceFonts() override { remapUIFonts(); }
};

class CProgramWindowKeys : public CSituationKeyServices {
public:
    void toggleWindow(std::uint32_t windowTag, bool alwaysNew) override {
        if (windowTag == makeTag("frat")) toggleFrameRateWindow();
        if (windowTag == makeTag("mapw")) toggleMapWindow(alwaysNew);
        if (windowTag == makeTag("gpsw")) toggleGPSWindow();
        if (windowTag == kChecklistWindowId) toggleChecklistWindow();
    }
    // Both keys open the tune-to-ATC dialogue on the vehicle's first COM radio; the menu key
    // shows the ATC window of a radio that already has its controller instead.
    void openAtcMenu(CVehicle* vehicle) override {
        CRadio* radio = findRadioByKind(vehicle, radiokind::kCom, 1);
        if (radio && radio->subscription()) {
            radio->subscription()->openATCWindow();
            return;
        }
        tuneAtc(vehicle);
    }
    void tuneAtc(CVehicle* vehicle) override {
        CRadio* radio = findRadioByKind(vehicle, radiokind::kCom, 1);
        if (atcManager && radio) atcManager->openTuneToATC(radio, 1);
    }
    // The recording goes to "zylmovie.mov" in the program folder, at the Graphics settings'
    // size and rate.
    void showSceneryEditor(bool show) override {
        if (show)
            startSceneryEditor();
        else
            stopSceneryEditor();
    }
    void toggleMovieCapture() override {
        if (isMovieCapturing())
            stopMovieCapture();
        else
            startMovieCapture(kMovieCaptureFile, movieSizeX, movieSizeY, movieFPS);
    }
};

CProgramDisplayServices displayServicesOfProgram;
CProgramWindowKeys windowKeysOfProgram;

CMainWindowLink* makeProgramMainWindow() { return new CMainWindow; }

CFrameRateWindow* openFrameRateWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CFrameRateWindow*>(child); window && window->id == makeTag("frat"))
            return window;
    return nullptr;
}

}  // namespace

void toggleFrameRateWindow() {
    if (CFrameRateWindow* window = openFrameRateWindow()) {
        delete window;
        writeFrameRateFile();
        return;
    }
    new CFrameRateWindow;
}

void installWindowSeams() {
    setMainWindowMaker(makeProgramMainWindow);
    setDisplayServices(&displayServicesOfProgram);
    setSituationKeyServices(&windowKeysOfProgram);
    installSceneryEditorWindows();
    installMapWindows();
    installRadioTextWindows();
}

void removeWindowSeams() {
    setMainWindowMaker(nullptr);
    setDisplayServices(nullptr);
    setSituationKeyServices(nullptr);
    releaseSceneryEditor();
    removeSceneryEditorWindows();
    removeMapWindows();
    removeRadioTextWindows();
}
