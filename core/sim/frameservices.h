// What the frame reaches above the simulation layer: the desktop, the windows, the screen,
// the scenery editor, air traffic control, the radios' frequency spectrum, the plug-ins, the
// network client and the companion library. The program installs its services; the default
// presents the screen and pumps the messages, and does nothing else.
#pragma once

class CBasicNavaid;
class CWorldObject;
struct SPosition;

class CFrameServices {
public:
    virtual ~CFrameServices() = default;

    // The desktop's idle work, at the start of a frame.
    virtual void desktopIdle() {}
    // Whether a window of the desktop lies under the screen point (it then has the pointer).
    virtual bool windowAtPoint(int x, int y) {
        (void)x;
        (void)y;
        return false;
    }
    // The first screen row below the program's menu bar while the bar shows; 0 without one.
    virtual int menuBarBottom() { return 0; }
    virtual void updateSceneryEditor() {}
    // A pick in the 3D view while the scenery editor runs: an object for its selection, the
    // same object again on a double click, or the ground point when no object was hit.
    virtual void sceneryEditorSelect(CWorldObject* object) { (void)object; }
    virtual void sceneryEditorSecondPick(CWorldObject* object) { (void)object; }
    virtual void sceneryEditorPoint(const SPosition& position) { (void)position; }
    // The scenery editor's own marker, which the situation keeps while the editor runs.
    virtual CWorldObject* sceneryEditorObject() { return nullptr; }
    // The detail windows a double click on the 3D view opens.
    virtual void openVehicleDetail(CWorldObject* vehicle) { (void)vehicle; }
    virtual void openAirportDetail(CWorldObject* airport) { (void)airport; }
    virtual void openNavaidDetail(CBasicNavaid* navaid) { (void)navaid; }
    // Movie capture: whether a movie is being captured and its frames per second.
    virtual bool movieCapturing() { return false; }
    virtual int movieCaptureRate() { return 0; }
    virtual void captureMovieFrame() {}
    // Shows the drawn frame; pumps the messages while the program is inactive.
    virtual void present();
    virtual void pumpMessages();

    // The world singletons above the simulation: the frequency spectrum, the ATC manager,
    // the phrase dictionary and the plug-in manager (each created when missing).
    virtual void createWorldServices() {}
    // Deletes the frequency spectrum and the ATC manager; creates them anew unless leaving.
    virtual void renewWorldServices(bool create) { (void)create; }
    virtual void destroyWorldServices() {}

    virtual void updateATC(float seconds) { (void)seconds; }
    virtual void advanceTransmissions(float seconds) { (void)seconds; }
    virtual void pluginsBeginFrame() {}
    virtual void pluginsIdle(float seconds) { (void)seconds; }
    virtual void pluginsEndSituation() {}
    // The plug-ins: a situation started; a situation file names a script (a bare name).
    virtual void pluginsStartSituation() {}
    virtual void runPluginScript(const char* script, const char* situationFile) {
        (void)script;
        (void)situationFile;
    }
    // The plug-ins stop the script they know by the reference name.
    virtual void stopPluginScript(const char* referenceName) { (void)referenceName; }
    // The loading screen's status line (already translated).
    virtual void loadingStatus(const char* text) { (void)text; }
    virtual void pluginDestroyObject(CWorldObject* object) { (void)object; }
    virtual void networkService() {}
    // Told of every object leaving the situation; drops it when the client flies it.
    virtual void networkDropObject(CWorldObject* object) { (void)object; }
    // The companion library's exchange (companion.h), and a chat line it delivers, handed to
    // the multiplayer chat as an incoming line.
    virtual void exchangeCompanionData(bool force) { (void)force; }
    virtual void companionChatLine(const char* text) { (void)text; }
    // Switches an airport object's lights when the day begins or ends.
    virtual void switchAirportLights(CWorldObject* airport, bool day) {
        (void)airport;
        (void)day;
    }
};

CFrameServices& frameServices();
// Returns the previous services (null for the default); null puts the default back. The
// caller keeps ownership.
CFrameServices* setFrameServices(CFrameServices* services);
