// The running simulation: the lists of every world object of the flight, the world
// singletons it creates, the frame the shell runs every frame (update pass, draw with the
// simulation pass, frame-step measurement, deletion of removed objects), the situation
// clocks, the day phase and the light.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/math/polar.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "core/sim/editorbase.h"
#include "core/sim/screen/floatingwindows.h"
#include "core/sim/frameclock.h"
#include "core/sim/screen/mainwindow.h"
#include "core/sim/objectcache.h"
#include "core/sim/screen/overlay.h"
#include "core/sim/sim.h"
#include "core/weather/cloudlayer.h"
#include "support/stringsb.h"

class CControlManager;
class CEvent;
class CPackedBitmap;
class CFileStream;
class CMapViewer;
class CModelObject;
class CMouseCursor;
class CRunway;
class CScreenWorld;
class CMouseInputDevice;
class CBasicNavaid;
class CSlewObject;
class CVehicleInfoList;
class CSerialIndexedArray;
class CWorldObject;
struct SSegmentHit;

class CSituation : public CStreamableObject,
                   public CEventHandler,
                   public CEditorBase,
                   public CLightningListener,
                   public CSightLine {
public:
    using PendingCall = void (CSituation::*)();

    // Builds the lists, the class registry, the controls, the key commands and the weather.
    CSituation();
    // Resets the whole world, then deletes what it built; writes the key file last.
    ~CSituation() override;
    CSituation(const CSituation&) = delete;
    CSituation& operator=(const CSituation&) = delete;

    // Start-up work, once, after construction: camera types, the world singletons, the date
    // and time, the random table and the slew object.
    virtual void init();

    // ---- the catalogue of vehicle descriptions ----
    // Every "*.nfo" below "world" on disk, then those in the pods.
    virtual void scanVehicleInfos();
    virtual void clearVehicleInfos();
    // Loads the description the file names; kept unless an equal one is listed already.
    virtual void addVehicleInfo(const char* name);

    // ---- the situation file ----
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readStarting() override { beginRead(); }
    // Before the first tag of a file: the sky of the previous situation goes.
    virtual void beginRead();
    // Loads the situation of that name (none: an empty world), at the position when given.
    virtual void loadSituationFile(const char* name, const SPosition* position);
    virtual void LoadSituation(CFileStream& stream);
    virtual void LoadSituationPrefix(int hasName, int keepState);
    virtual void LoadSituationPostfix(int ignored);
    // Prepares every object and the world for the flight.
    virtual void Prepare();
    virtual void saveSituation(const char* name);
    // The vehicle a situation-level `_NFO` names: the catalogue's description of that file
    // (added to the catalogue when missing) builds it, and the vehicle stays linked to that
    // entry, which outlives it. Null when none can be made; the caller adds it.
    virtual CWorldObject* vehicleFromInfoFile(const char* fileName);
    // The art files a flight needs, appended to the list.
    virtual void listArtFiles(StringList& list);

    // ---- the frame ----
    virtual void runFrame();
    virtual void step();
    // The frame's mark, which each step sets: cleared, the frame is not presented.
    void clearFrameMark() { stepped = 0; }
    virtual void processControls();
    // Every key pressed or released since the last poll goes first to the user object's key
    // hooks (its cockpit in view); a press it takes reaches no key command.
    void offerKeysToUserObject();
    virtual void pollMouse();
    // The object the frame is seen from, whose cockpit draws and takes the pointer: the
    // camera's object, else the current one.
    virtual CWorldObject* viewObject() const;
    virtual void simulate();
    virtual void simulateObjects();
    virtual void submitVisibleObjects();
    virtual void runningPass();
    // Ends the flight's frame loop: the in-frame flag off, sounds suspended.
    virtual void endFlight();
    // The passes the frame runs through the top of the editor stack.
    void draw3D() override;
    // The 3D world (sky, effects, terrain, clouds and models) into the current view; the
    // camera-view windows draw it inside their window.
    virtual void drawWorld();
    void draw2D() override;
    // Every floating window over the frame, bottom to top, each 3D view in its own scene first.
    virtual void drawFloatingWindows();
    void simulatePass() override { simulate(); }
    // Deletes the queued objects (all of them with force, else not while the scenery editor
    // runs), except the slew object.
    virtual void deleteQueuedObjects(bool force);

    // ---- objects ----
    virtual void addObject(CWorldObject* object);
    virtual void addNavaidObject(CWorldObject* object);
    virtual void addAirportObject(CWorldObject* object);
    // What the navigation-data manager hands over: an airport with a reference for the
    // situation, a navaid model the situation then owns.
    virtual void addAirport(CWorldObject* airport) { addAirportObject(airport); }
    virtual void addNavaidModel(CWorldObject* model) { addNavaidObject(model); }
    virtual void assignObjectId(CWorldObject* object) { assignId(object); }
    // One loading-screen frame with the text, at once.
    virtual void showLoadingStatus(const char* text);
    // Takes the object out of every list; with queue set it is deleted at the frame's end,
    // otherwise the caller keeps it.
    virtual void removeObject(CWorldObject* object, int queue);
    // Empties the registry of world objects by place; the globe asks for it after a refresh
    // that changed its tiles.
    void resetObjectRegistry();
    virtual bool containsObject(CWorldObject* object) const;
    virtual CModelObject* findObjectById(const char* text) const;
    virtual CModelObject* findObjectByName(const char* text) const;
    // The object of the list of all objects with the serial number, null when none.
    CWorldObject* objectBySerial(std::uint32_t serial) const;
    virtual CWorldObject* firstObject() const;
    virtual CWorldObject* lastObject() const;
    // The neighbours in the object list, wrapping around at either end.
    virtual CWorldObject* nextObject(CWorldObject* object) const;
    virtual CWorldObject* previousObject(CWorldObject* object) const;
    virtual CModelObject* firstSelectable() const;
    virtual CWorldObject* lastSelectable() const;
    virtual CWorldObject* nextSelectable(CWorldObject* object) const;
    virtual CWorldObject* previousSelectable(CWorldObject* object) const;
    virtual CModelObject* getDefaultUserObject() const;
    virtual CWorldObject* getUserVehicle() const;
    virtual void setHolderOfAll(CWorldObject* holder);
    virtual std::int32_t nextSerial();
    virtual void assignId(CWorldObject* object);
    virtual void assignIdWithSuffix(CWorldObject* owner, CWorldObject* object);
    virtual bool acceptsDetailLevel(std::int32_t level) const;
    // Airports are shared by reference: the situation never deletes one.
    virtual bool isAirportObject(CWorldObject* object) const;
    // The segment against the terrain (and, with the line queries, the model objects of
    // `mask` other than `object`); the nearest hit stays in the record.
    virtual bool intersectSegment(const SPosition& from, const SPosition& to, int mask, CWorldObject* object,
                                  SSegmentHit& hit);
    // The line and proximity queries (segmentquery.cpp). Kinds: 1 terrain, 2 model objects
    // without gestalt bit 2048, 4 those with it. The caller clears the record; each test keeps
    // the nearest hit. With an excluded object and `nearOnly`, only its near list is walked.
    virtual bool intersectSegment(const SPosition& from, const SPosition& to, int kinds, SSegmentHit& hit,
                                  CWorldObject* excluded, int nearOnly);
    virtual bool intersectSegmentList(const SPosition& from, const SPosition& to, int kinds, CWorldObjectList* list,
                                      SSegmentHit& hit);
    virtual bool isInsideObjectSphere(const SPosition& position, CWorldObject* object);
    // The gap (ft) between `centre` and the nearest sphere of a model object other than
    // `excluded`, as the segment queries measure it (below zero inside one); `range` when no
    // sphere comes nearer. A segment starting less than this from the centre, with its length,
    // meets no object. A situation answering segment queries its own way answers below zero.
    virtual double objectClearance(const SPosition& centre, double range, CWorldObject* excluded);
    virtual std::int32_t objectCount() const;
    // Fatal "Duplicate ID" when two model objects share an identifier.
    virtual void checkDuplicateIds();
    // The first object known to a network peer by that identifier; none when no object is.
    virtual CWorldObject* findObjectByRemoteId(std::uint32_t id);
    // Starts the pilot-controlled lights of the first airport owning the runway.
    virtual void activateRunwayLights(CRunway* runway, std::int32_t minutes, std::int32_t level);
    // Starts the pilot-controlled lights of the first airport with that key; none matching,
    // nothing happens.
    virtual void requestPilotLighting(const char* airportKey, std::int32_t minutes, std::int32_t level);
    // The user object's near list, none for any other object.
    virtual CWorldObjectList* nearListOf(CWorldObject* object);

    // Clears the running world: with `all` every object but the slew object is deleted.
    virtual void resetWorld(bool all);
    // The user vehicle lets go of its cockpit, sounds and controls.
    virtual void releaseUserVehicle() {}

    // ---- life ----
    virtual bool isRunning() const { return inFrame != 0 && paused == 0; }
    virtual bool isPaused() const { return paused != 0; }
    // Runs the pause key command (mute, menu check, the clocks stop) when the flag changes.
    virtual void setPaused(bool value);
    virtual bool isLoaded() const { return loaded != 0; }
    virtual const StringSB& getFileName() const { return fileName; }
    virtual const StringSB& getDescription() const { return description; }
    virtual void setDescription(const char* text) { description = text; }
    virtual const StringSB& getName() const { return name; }
    // Objects without a holder start their sounds (while running); held objects stop theirs.
    virtual void startObjectSounds();
    virtual void stopObjectSounds();
    virtual bool isSceneryEditorActive() const { return sceneryEditorActive != 0; }
    void setSceneryEditorActive(bool active) { sceneryEditorActive = active ? 1 : 0; }
    virtual float getSlewRate() const { return slewRate; }
    virtual void setSlewRate(float value) { slewRate = value; }
    virtual float getRotationRate() const { return rotationRate; }
    virtual void setRotationRate(float value) { rotationRate = value; }
    // The mouse device the frame reads, made when there is none; the situation owns it.
    virtual CMouseInputDevice* prepareMouseInput() { return createMouseDevice(); }

    // ---- the pointer: window routing, drags and picking (picking.cpp) ----
    // The existing device, or a new one (the window-message device: the video layer never
    // asks for the DirectInput one), opened and centred on the screen.
    virtual CMouseInputDevice* createMouseDevice();
    // A press the 3D view holds is released first; then the device goes.
    virtual void releaseMouseDevice();
    // Each answers 1 when the event was used. A press goes to the floating windows top-most
    // first, then the view object, then the main window (its frame drags it, its client area
    // picks); `target` is the handler a window named to take the pointer until the release.
    virtual int mouseButtonDown(int x, int y, int button, CEventHandler*& target);
    virtual int mouseMove(int x, int y, int buttons);
    virtual int mouseButtonUp(int x, int y, int button);
    // The pointer moved: the window under it, else the view object, chooses the cursor.
    virtual int hoverMouse(int x, int y);
    // The terrain under a point of the 3D view, for the scenery editor.
    virtual int pickGroundPoint(int x, int y, SPosition& out);
    // Over no floating window and not over the view object's cockpit panel.
    virtual bool isMouseOverWorldView();
    virtual void showAirportDetail(CWorldObject* airport, int, int);
    virtual void showNavaidDetail(CBasicNavaid* navaid, int, int);
    virtual bool isMouseButtonDown();
    // The main window's floating window; none makes the whole screen the 3D view.
    virtual CManagedWindow* mainManagedWindow() { return mainWindow ? mainWindow->managedWindow() : nullptr; }

    // ---- floating windows, the cursor and the mouse capture (situationwindows.cpp) ----
    // Takes the window out of the list and deactivates it; with activateNext the top window
    // left becomes active.
    virtual void removeFloatingWindow(CManagedWindow* window, bool activateNext);
    // Forgets it as the open menu and the modal window, removes it, then deletes it when it
    // is deleted on close.
    virtual void closeFloatingWindow(CManagedWindow* window, bool activateNext);
    // The window stack: the first item is the bottom, the last the top-most window.
    virtual void invalidateMainWindow();
    virtual bool isModalWindow(const CEventHandler* window) const;
    // Places the window when cascading (and it asks to be placed), puts it on top, and with
    // activate makes it the only active window. Answers the window.
    virtual CManagedWindow* addWindow(CManagedWindow* window, bool cascade, bool activate);
    // Deleted at the start of the next step; a window queued twice is deleted once.
    virtual void queueWindowClose(CManagedWindow* window);
    virtual void closeWindowsWithId(const char* id);
    virtual void closeAllWindows();
    virtual void numberRadioWindows();
    virtual void bringWindowToFront(CManagedWindow* window);
    virtual void sendWindowToBack(CManagedWindow* window);
    // The lowest active window of the stack; the main window when none is.
    virtual CManagedWindow* activeWindow() const;
    virtual CManagedWindow* findWindow(const char* id) const;
    virtual bool hasWindow(const CManagedWindow* window) const;
    virtual int countWindowsWithId(const char* id) const;
    virtual void activateWindow(CManagedWindow* window);
    // A main window short of the whole screen has the whole screen redrawn for 8 frames.
    virtual void refreshMainWindow(bool updateViewport);
    virtual CManagedWindow* showModalWindow(CManagedWindow* window);
    virtual void closeVehicleFloatingWindows();
    // Deletes the windows queued for closing (the step's first work).
    void deleteClosingWindows();
    // A window that goes away leaves every reference the situation keeps of it.
    virtual void forgetFloatingWindow(CManagedWindow* window);
    // Each cursor call is ignored while the capture is held (by anyone but the owner).
    virtual void setCursor(CMouseCursor* cursor);
    virtual void setWindowCursor(CMouseCursor* cursor, CEventHandler* owner);
    virtual void showArrowCursor();
    // A window or object holds the pointer, or the 3D view holds a press.
    virtual bool isMouseCaptured() const;
    // Whether a floating window or menu lies under the screen point.
    virtual bool floatingWindowAt(int x, int y);
    // The time counter floating windows tell double presses by, in milliseconds.
    std::int32_t clockMs() const { return elapsedMs; }

    // ---- the overlay over the 3D view (situationoverlay.cpp) ----
    // Messages, the status and message bars, and the pick help, in the frame's 2D pass.
    virtual void drawOverlay();
    // The newest on-screen flight event of no vehicle or the view object, lower left.
    virtual void drawEventBar();
    // The status word, lower right.
    virtual void drawStatusWord(const char* text);
    // A message shown for the duration (1/65,536 s), under those before it.
    virtual void addMessage(const StringSB& text, std::int32_t duration);
    virtual void addMessage(const char* text, std::int32_t duration);
    virtual void clearMessages();
    // The box beside the pointer with the non-empty lines; nothing when all are empty.
    virtual void drawInfoBox(int x, int y, const char* line1, const char* line2, const char* line3);
    // What the ray from the eye through the screen point hits first, the view object left out
    // while the camera is inside it.
    virtual bool pickUnderPointer(int x, int y, SSegmentHit& hit);
    // ---- the loading screen and display changes (situationloading.cpp) ----
    // The grey picture turns to colour from the centre out as the steps are counted, with a
    // percentage picture at the top right and two lines of news.
    virtual void beginLoadingScreen(std::int32_t total);
    // Counts a step with a text (none: draws again) and draws the screen at once.
    virtual void loadingStep(const char* text);
    virtual void endLoadingScreen();
    // 1 hi-colour, 0 256 colours; answers 1 when it remapped (only while loading or in a frame).
    virtual int remapColours(int mode);
    // A new video mode or the program back in front: a new mouse device, the colours, and
    // every object and window told.
    virtual void displayModeChanged();
    // Loads the named situation (or, after restoreSituation, re-creates the video mode) and
    // starts its flight.
    virtual void enterSituation(const char* name, bool atPosition);
    virtual void restoreSituation();
    virtual bool isReloading() const { return reloadFlag != 0; }
    // The main window's frame, drawn in the 2D pass while it is the current main window.
    void drawMainWindowFrame();

    // ---- clocks, day phase and light ----
    virtual void getClocks(SDuration& day, SDuration& night, SDuration& total) const;
    virtual void getTotalClock(SDuration& out) const { out = totalClock; }
    virtual void clearClocks();
    virtual void updateDayPhaseAndLight();
    // The 3D layer's ambient level and main light (scaled by the brightness).
    virtual void applyAmbient(float level) { setAmbientLevel(level); }
    virtual void applyLightDirection(const SVector& direction) {
        setLightDirection(direction.x, direction.y, direction.z);
    }

    // ---- time of day, light and lightning (timeofday.cpp) ----
    virtual void setFogColourIndex(int index);
    virtual void updateFogColour();
    // The level times the light scale (`brightness`) lights the 3D layer and the pipeline;
    // the model brightness follows it, 0.1..0.5 spread to 0.1..1.
    virtual void setAmbientLevel(float level);
    // The flash's level while lightning flashes.
    virtual float currentLightLevel() const { return flashFlag ? flashLevel : lightLevel; }
    // All three 0 changes nothing.
    virtual void setLightDirection(double x, double y, double z);
    virtual void applyLightDirection();
    virtual void getLightDirection(double& x, double& y, double& z) const;
    virtual void getSecondaryLightDirection(SVector& out) const { out = secondaryLightDirection; }
    // The light model objects draw their shadows with: the main one at least 20 degrees high.
    virtual void applySecondaryLight();
    virtual void setSituationTime(const CQelTime& time);
    // The time at the longitude (arc-seconds east, 0..1,296,000) given as local time.
    virtual void setLocalTime(const CQelTime& time, double longitude);
    void flashLightning(const SPosition& position, float level, int thunder) override;
    void endLightning() override;
    // Terrain and world objects stand in the way; the user's own vehicle never does.
    bool lineOfSightBlocked(const SPosition& from, const SPosition& to) override;
    // The frame the scene, the clouds and the effects read, as it stands: the frame's time, the
    // day phase, the fog colour, the pause, the view object's velocity, whether the user's
    // vehicle is the current object seen from inside (its windshield shows), the heading of the
    // cockpit camera's panel when the view comes from it, and this situation to hear the
    // lightning and to see through the world.
    SCloudFrame cloudFrame();
    virtual std::int32_t getLightning(SPosition& out) const;
    // Moves the clock by the seconds; the airport lights follow the day phase.
    void advanceTime(float seconds);
    void rewindTime(float seconds);
    void updateAirportLights();
    virtual void refreshLighting() { ++lightingRefreshes; }
    // The cockpit's notices: its 3D window goes and the 3D view takes the whole screen again;
    // the panels shown or their view changed.
    virtual void restoreMainView();
    virtual void viewChanged() { ++viewChanges; }

    // ---- what the world objects ask ----
    const SPosition& getListenerPosition() const { return listenerPosition; }
    const SPolar& getListenerOrientation() const { return listenerOrientation; }
    const SVector& getListenerVelocity() const { return listenerVelocity; }
    // The view camera's listener update, once a frame: stored, and unless sounds are
    // suspended handed to the sound engine under its lock while every simulated object
    // without a holder updates its sounds, so the mixer never sees half a frame's listener.
    void updateListener(const SPosition& eye, const SPolar& orientation, const SVector& velocity, CWorldObject* object);
    void setListener(const SPosition& eye, const SPolar& orientation, const SVector& velocity, CWorldObject* object) {
        listenerPosition = eye;
        listenerOrientation = orientation;
        listenerVelocity = velocity;
        listenerObject = object;
    }
    float getFrameSeconds() const { return frameSeconds; }
    // 0 morning twilight, 1 day, 2 evening twilight, 3 night.
    std::int32_t getDayPhase() const { return dayPhase; }
    CSlewObject* getSlewObject() const { return slewObject; }
    // 1 while the slew object exists and is the current user object.
    virtual int isSlewCurrent() const;
    // Whether the slew object carries the user object.
    virtual bool isSlewing() const { return isSlewCurrent() != 0; }
    // Runs the slew key command when the state differs.
    virtual void setSlewing(bool on);
    // The situation's own key commands, bound in `keyCommands` (situationkeys.cpp).
    virtual void bindKeyCommands();
    virtual void releaseKeyCommands();
    // ---- view-vehicle change and remote vehicles (viewchange.cpp) ----
    // The status bar says the camera is switching.
    virtual void announceVehicleSwitch();
    // The view moves at the start of the next step; the last request of a frame wins. Home is
    // requested only while another object than the user vehicle is viewed.
    virtual void requestNextViewVehicle();
    virtual void requestPreviousViewVehicle();
    virtual void requestHomeViewVehicle();
    virtual void nextViewVehicle();
    virtual void previousViewVehicle();
    virtual void homeViewVehicle();
    // The detail windows' choice; null or the view object already changes nothing.
    virtual void setViewObject(CWorldObject* object);
    // Sounds stop, the old view object's cameras go, the candidate's come, sounds start.
    virtual void switchViewObject(CWorldObject* candidate);
    // A vehicle for a network peer from the catalogue: the description of the same file, else
    // of the same class flags, else of any shared class bit, else the first. Its identifier is
    // the remote identifier in eight hexadecimal digits. Null without a catalogue or vehicle.
    virtual CWorldObject* createRemoteVehicle(void* unused, std::uint32_t remoteId, const char* fileName,
                                              std::uint32_t classFlags);
    // Before the user vehicle jumps or changes: the script the situation's file ran is asked
    // to stop and the vehicle's floating windows close.
    virtual void closeVehicleWindows();
    SModelObjectCache* getModelObjectCache() const { return modelObjectCache; }

    // The lists; none of them owns its objects.
    CWorldObjectList* allObjects = nullptr;  // also indexed by serial (objectBySerial)
    CWorldObjectList* navaidObjects = nullptr;
    CWorldObjectList* airportObjects = nullptr;
    CWorldObjectList* simulatedObjects = nullptr;
    CWorldObjectList* airplanes = nullptr;
    CWorldObjectList* airVehicles = nullptr;
    CWorldObjectList* deletionQueue = nullptr;
    // World objects by place, 64 buckets; none of them owns its objects.
    std::vector<CWorldObject*> objectRegistry[64];
    CVehicleInfoList* vehicleInfos = nullptr;  // owns its descriptions

    CMouseInputDevice* mouseDevice = nullptr;
    std::int32_t mouseX = 0, mouseY = 0;
    std::int32_t mouseButtons = 0;
    std::int32_t mouseCapture = 0;
    std::int32_t mouseIdle = 0;
    std::int32_t mouseLook = 0;
    // The buttons the view object saw go down and not yet up, and where it last saw the pointer.
    std::int32_t viewButtons = 0;
    std::int32_t viewX = -1, viewY = -1;
    std::int32_t elapsedMs = 1;
    std::int32_t resetCount = 0;
    std::int32_t frameCount = 0;
    std::int32_t loaded = 0;
    CWorldObject* holderObject = nullptr;
    std::int32_t skipNextFrame = 0;
    std::int32_t paused = 0;
    CSlewObject* slewObject = nullptr;
    float slewRate = 10.0f;
    float rotationRate = 15.0f;
    std::int32_t serialCounter = 0;
    float frameSeconds = 0.0f;
    SPosition listenerPosition;
    CWorldObject* listenerObject = nullptr;
    SPolar listenerOrientation;
    SVector listenerVelocity;
    std::int32_t lastTicks = 0;
    std::int32_t stepped = 0;
    SVector lightDirection;
    float brightness = 1.0f;
    StringSB skyTexture;
    CQelTime situationTime;
    float ambientLevel = -1.0f;
    float appliedAmbient = 0.0f;
    std::int32_t colourMode = 1;
    std::int32_t situationState = 0;
    SDuration dayClock, nightClock, totalClock;
    float secondAccumulator = 0.0f;
    std::int32_t dayPhase = 1;
    std::int32_t sunUp = 0;
    std::int32_t lightingRefreshes = 0;
    float lightLevel = 0.0f;
    float modelBrightness[2] = {1.0f, 1.0f};
    SVector secondaryLightDirection;
    std::uint32_t fogColour = 0;  // 0x00RRGGBB
    std::int32_t fogColourUpdates = 0;
    // 0 while the day phase is 1: the airports read it when they switch their lights.
    std::int32_t airportLightsFlag = 0;
    std::int32_t flashFlag = 0;
    float flashLevel = 0.0f;
    SPosition flashPosition;
    std::int32_t viewChanges = 0;
    PendingCall pendingCall = nullptr;
    SModelObjectCache* modelObjectCache = nullptr;
    CControlManager* keyCommands = nullptr;
    // The floating windows and menus, the last the front-most; references (see
    // deleteFloatingWindows).
    DSTypedList<CManagedWindow> floatingWindows{true};
    // The windows the 2D pass draws this frame, kept so that the pass allocates nothing.
    std::vector<CManagedWindow*> windowsToDraw;
    CManagedWindow* openMenu = nullptr;
    // While set, the pointer goes to this window alone.
    CManagedWindow* focusWindow = nullptr;
    std::vector<CManagedWindow*> closingWindows;
    // The 3D view's window, owned (made by the program's maker; none without one), and the
    // one being drawn in the 2D pass.
    CMainWindowLink* mainWindow = nullptr;
    CMainWindowLink* currentMainWindow = nullptr;
    // Made at construction through the map viewer maker; none without one.
    CMapViewer* mapViewer = nullptr;
    // Frames left for which the whole screen is cleared and redrawn.
    std::int32_t fullRedrawFrames = 0;
    // The loading screen: active, steps counted of the total, the last step's text, and the
    // colour, grey and percentage pictures (owned; null when not loaded).
    std::int32_t loadingActive = 0;
    std::int32_t loadingCount = 0;
    std::int32_t loadingTotal = 0;
    std::int32_t loadingSpare[2] = {};
    char loadingText[256] = {};
    CPackedBitmap* loadingColour = nullptr;
    CPackedBitmap* loadingGrey = nullptr;
    CPackedBitmap* loadingPercent = nullptr;
    // Set by restoreSituation: the next enterSituation re-creates the video mode only.
    std::int32_t reloadFlag = 0;
    // The handler that takes the pointer while a press it accepted is held.
    CEventHandler* captureTarget = nullptr;
    CMouseCursor* arrowCursor = nullptr;  // "mparrow.csr"
    CMouseCursor* handCursor = nullptr;   // "mphand.csr"
    // The window the pointer moves or resizes, the region that started it, and the pointer's
    // offset from the window's left-top corner at the press.
    CManagedWindow* dragWindow = nullptr;
    std::int32_t dragMode = 0;
    std::int32_t dragOffsetX = 0, dragOffsetY = 0;
    // The last pick of the 3D view (never followed, only remembered) and its time; time 0
    // means none.
    const void* lastPicked = nullptr;
    std::int32_t lastPickTime = 0;
    CMouseCursor* crossCursor = nullptr;  // "mpcross.csr"
    CMouseCursor* rangeCursor = nullptr;  // "mprange.csr"
    std::int32_t sceneryEditorActive = 0;
    // Set by the pick-help key: a click on the 3D view then describes what is under it.
    std::int32_t pickHelp = 0;
    std::vector<SSituationMessage> messages;
    // What the overlay showed in the last frame: the status word and the event bar's text.
    StringSB statusWord;
    StringSB eventBarText;
    // The flight-data bar's texts, left to right, empty while the bar is not shown.
    StringSB flightDataBarText;
    // The statistics' and debug page's lines of the last frame, empty while neither is shown.
    std::vector<SStatusLine> statusLines;
    std::unique_ptr<SOverlayArt> overlayArt;  // loaded at the first overlay
    StringSB name, fileName, description;
    // The reference name the plug-ins know the situation file's script by; empty without one.
    StringSB scriptReference;
    StringSB weatherFile;

protected:
    // The 3D view's mouse handlers; picking comes with the view. A press answers whether
    // the view takes it (and so starts a drag); motion answers whether the drag goes on.
    virtual bool viewPointerDown(std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual bool viewPointerMove(std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual void viewPointerUp(std::int32_t, std::int32_t, std::int32_t) {}
    // One pointer state for the view object: a move while a button is held, a release; none
    // while a window has the pointer, unless a press of the view object's is still held.
    void passPointerToViewObject(std::int32_t x, std::int32_t y, std::int32_t buttons);
    // One pointer state for the floating windows, the capture and the main window: hover,
    // drag motion, release and press.
    void routePointer(std::int32_t x, std::int32_t y, std::int32_t buttons);
    // Steps 6 and 7 of a press on the 3D view: what lies under the point, and a double click.
    void pickAt(int x, int y);
    // The frame step from the clock, or from the movie's frame rate while capturing.
    void measureStep();
    // After a jump of the clock: the light and the airports' lights follow.
    void switchLightsForTimeJump();
    void link(CWorldObject* object);
    void unlink(CWorldObject* object);
    void createWorldSingletons();
    void deleteWorldSingletons();
    // The windows still listed go with the situation.
    void deleteFloatingWindows();

    // The status word this frame (taking the vehicle's brake event word) and the pick help.
    StringSB chooseStatusWord();
    const CEvent* eventForBar() const;
    void drawPickHelp();
    // The bar of the status display's mode 3 along the bottom of the view: speed, altitude,
    // vertical speed, engine speed and magnetic heading of the user vehicle.
    void drawFlightDataBar();
    // Modes 1 and 2 of the status display: the frame statistics (with debug information
    // allowed) and the debug page; the lines go to statusLines and are drawn.
    void layoutStatusLines(int mode);
    void drawStatusLines();
    SOverlayArt& overlayArtwork();

private:
    // Fills the screen's world while the situation lives, and puts back the one before.
    struct SScreenWorldInstall {
        SScreenWorldInstall();
        ~SScreenWorldInstall();
        SScreenWorldInstall(const SScreenWorldInstall&) = delete;
        SScreenWorldInstall& operator=(const SScreenWorldInstall&) = delete;
        CScreenWorld* before;
    };
    SScreenWorldInstall screenWorldInstall_;
    std::vector<CManagedWindow*> listedWindows() const;
    std::vector<CManagedWindow*> windowsBeingClosed;
    std::int32_t routeX_ = -1, routeY_ = -1, routeButtons_ = 0;
    CSerialIndexedArray* serialIndex_ = nullptr;  // allObjects' store
};
