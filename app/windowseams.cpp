#include "app/windowseams.h"

#include "app/settings.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/displayservices.h"
#include "core/sim/situationkeys.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globedraw.h"
#include "core/net/network.h"
#include "core/sim/worldobject.h"
#include "editor/actionwindow.h"
#include "editor/sceneryeditor.h"
#include "sdk/dlltaskwindow.h"
#include "sdk/hostapi_surfaces.h"
#include "support/tag.h"
#include "ui/atc/atcmanager.h"
#include "ui/gps/gpswindow.h"
#include "core/weather/domesky.h"
#include "ui/toolkit/profiler.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/axiswindow.h"
#include "ui/windows/chatwindows.h"
#include "ui/windows/checklistwindow.h"
#include "ui/windows/debugwindows.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/flightplanprint.h"
#include "ui/windows/mainwindow.h"
#include "ui/windows/mapwindow.h"
#include "ui/windows/movies.h"
#include "ui/windows/radiowindow.h"
#include "ui/windows/replaywindow.h"
#include "ui/windows/waypointdetails.h"
#include "ui/windows/windowsworld.h"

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
        if (windowTag == makeTag("vect")) toggleVectorWindow(alwaysNew);
        if (windowTag == kChecklistWindowId) toggleChecklistWindow();
        if (windowTag == kAxisWindowId) toggleAxisWindow();
        if (windowTag == kReplayWindowId) toggleReplayWindow({movieSizeX, movieSizeY, movieFPS});
        if (windowTag == kTaskWindowId) toggleTaskWindow();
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
    // The cargo door key.
    void pulseCargoDoor(CVehicle* vehicle) override {
        if (vehicle) vehicle->cargoDoorPulse();
    }
    // The recording goes to "zylmovie.mov" in the program folder, at the Graphics settings'
    // size and rate.
    void showSceneryEditor(bool show) override {
        if (show)
            startSceneryEditor();
        else
            stopSceneryEditor();
    }
    void openDebugWindow() override { openSimDebugWindow(); }
    void toggleMovieCapture() override {
        if (isMovieCapturing())
            stopMovieCapture();
        else
            startMovieCapture(kMovieCaptureFile, movieSizeX, movieSizeY, movieFPS);
    }
    // The user vehicle's plan to the default printer, else to "zylplan%04d.pdf".
    void printFlightPlan(CWorldObject* user) override { ::printFlightPlan(user); }
    // The profiler window and the sky tweaker (the key checks allowSkyTweaker).
    void showProfiler() override { CZylProfiler::open(); }
    void toggleSkyTweaker() override {
        if (gDomeSky) gDomeSky->toggleTweakWindow();
    }
};

// The windows start the planner's flight plan, open the chat and detail windows, draw movies
// as the plug-ins' surfaces and show the multiplayer client's ids and METAR download.
class CProgramWindowsWorld final : public CWindowsWorld {
public:
    bool startFlightPlan() override { return ::startFlightPlan(); }
    void openPrivateChat(const SNetAddress& node, const char* nick) override { ::openPrivateChat(node, nick); }
    // The directory's, the navigation log's and the planner's copies go to their detail window.
    void openWaypointDetail(CFPWaypoint* waypoint, int, CFPWaypoint*, CFPWaypoint*) override {
        ::openWaypointDetail(waypoint, true, false);
    }
    // A movie's picture reaches the screen as a plug-in's surface does: the same record, whole.
    void blitMovieSurface(const SMovieSurface& picture) override {
        SSurface surface{picture.buffer, picture.width, picture.height, picture.pitch, picture.x, picture.y};
        blitPluginSurface(surface, 0, 0, picture.width, picture.height, nullptr);
    }
    std::uint32_t networkObjectId(CWorldObject* vehicle) override { return vehicle ? vehicle->remoteId() : 0; }
    int getMetarStatus(char* text256) override { return CZylNetwork::getMetarStatus(text256); }
    void startMetarDownload() override { CZylNetwork::startMetarDownload(); }
    void cancelMetarDownload() override { CZylNetwork::cancelMetarDownload(); }
    bool getAutoMetar() override { return CZylNetwork::getAutoMetar(); }
    void setAutoMetar(bool on) override { CZylNetwork::setAutoMetar(on); }
    int getMetarInterval() override { return CZylNetwork::getMetarInterval(); }
    void setMetarInterval(int minutes) override { CZylNetwork::setMetarInterval(minutes); }
    float secondsToNextMetar() override { return CZylNetwork::secondsToNextMetar(); }
    bool isMetarAvailable() override { return CZylNetwork::isMetarAvailable(); }
    void saveGlobalSettings() override { ::saveGlobalSettings(); }
};

CProgramDisplayServices displayServicesOfProgram;
CProgramWindowsWorld windowsWorldOfProgram;
CProgramWindowKeys windowKeysOfProgram;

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

CWindowsWorld& programWindowsWorld() { return windowsWorldOfProgram; }

CSituationKeyServices& programWindowKeys() { return windowKeysOfProgram; }

CDisplayServices& programDisplayServices() { return displayServicesOfProgram; }

void installWindowSeams() {
    setWindowsWorld(&windowsWorldOfProgram);
    installSceneryEditorWindows();
    installMapWindows();
    installRadioTextWindows();
}

void removeWindowSeams() {
    setWindowsWorld(nullptr);
    releaseSceneryEditor();
    removeSceneryEditorWindows();
    removeMapWindows();
    removeRadioTextWindows();
}
