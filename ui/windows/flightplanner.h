// The flight planner ('plan'): the world or a detail map on a lat/lon canvas with the
// airports, navaids, waypoints, weather and the user's plan, edited with the mouse in one of
// ten edit modes; three palettes (overlays, edit modes, the pointer's location), the departure
// and arrival airports, route generation, clearing the plan and starting the flight on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/math/position.h"
#include "core/navdb/displaycache.h"
#include "core/object/senderreceiver.h"
#include "support/safeptr.h"
#include "ui/toolkit/uiobject.h"
#include "ui/windows/plannerlayers.h"
#include "ui/windows/planningmap.h"
#include "ui/windows/waypointdir.h"

class CContainer;
class CFPWaypoint;
class CFlightPlan;
class CUILatLonCanvas;
class CUIFlightPlanner;

// The edit modes, indices into the mode table.
enum EPlannerMode {
    kModeSelect, kModeAdd, kModeDelete, kModeZoomIn, kModeZoomOut, kModeRain, kModeSnow, kModeClouds,
    kModeTemperature, kModeWind, kModeCount
};
struct SPlannerModeInfo {
    const char* tag;
    const char* cursorFile;
    std::int32_t hotX, hotY;
};
extern const SPlannerModeInfo kPlannerModes[kModeCount];

// The modifier keys an edit mode reads (Meta is the left GUI key).
struct SPlannerKeys {
    bool shift = false, control = false, alt = false, meta = false;
};
// The keys held now; a test may replace the reader (none: the program's key table).
SPlannerKeys plannerKeys();
using PlannerKeyReader = SPlannerKeys (*)();
PlannerKeyReader setPlannerKeyReader(PlannerKeyReader reader);

// The mode a click acts in, from the chosen mode, the keys and the precipitation kind.
int effectiveModeFor(int chosenMode, const SPlannerKeys& keys, std::int32_t precipitationKind);

// The palettes' settings of the section "UI"; each opens its palette with the planner (1 open,
// 0 not, -1 only on a display at least 800 wide) and follows the user's opening and closing.
extern int showOverlayPalette;
extern int showModePalette;
extern int showInfoPalette;

// Whether a palette setting opens it on a display of this width.
bool paletteSettingOpens(std::int32_t setting, std::int32_t displayWidth);

// The records of a display cache by position, so that a hit symbol finds its record without
// going through the cache; it takes in what the cache gained since it last looked.
class CDisplayPositionIndex {
public:
    void update(SDisplayCache& cache);
    // The first record at the position, -1 when none is.
    std::int64_t recordAt(SDisplayCache& cache, const SPosition& position);
    std::uint32_t indexed() const { return indexed_; }

private:
    std::unordered_map<std::string, std::uint32_t> records_;
    std::uint32_t indexed_ = 0;
};

class CUIFlightPlanner : public CZylWindow, public CReceiver {
public:
    CUIFlightPlanner();
    ~CUIFlightPlanner() override;
    CUIFlightPlanner(const CUIFlightPlanner&) = delete;
    CUIFlightPlanner& operator=(const CUIFlightPlanner&) = delete;

    // The canvas 'canv' once the first idle pass found it, else none.
    CUILatLonCanvas* latLonCanvas() const { return canvas; }
    CUIPlannerLayers& plannerLayers() { return layers; }
    CUIPlannerMaps* plannerMaps() { return maps.get(); }

    virtual void initialiseMap();
    virtual void clearFlightPlan();
    virtual void askClearFlightPlan();
    virtual void clearSelection();
    virtual CFPWaypoint* getPlanWaypoint(int index);
    virtual void selectWaypoint(CFPWaypoint* waypoint, bool centre);
    virtual void setModeByTag(std::uint32_t tag);
    virtual void showPalette(std::uint32_t tag, bool open);
    virtual void doCommand(std::uint32_t tag);
    virtual void showWaypointDetails(CFPWaypoint* waypoint);
    virtual void chooseArrival();
    virtual void chooseDeparture();
    virtual void updateArrivalLabel();
    virtual void updateDepartureLabel();
    virtual void onPlanChanged();
    virtual void beginStartFlightPlan();
    virtual void openChecklist();
    virtual void openNavLog();
    virtual void askGenerateRoute();
    virtual void generateRoute();
    virtual void onCanvasMove(std::int32_t x, std::int32_t y);
    virtual void onCanvasClick(std::int32_t x, std::int32_t y);
    virtual void onCanvasDoubleClick(std::int32_t x, std::int32_t y);
    // The waypoint under the canvas point (canvas pixels), none when nothing is hit; the
    // caller deletes it unless isPlanWaypoint comes back set.
    virtual CFPWaypoint* hitTest(std::int32_t x, std::int32_t y, SPosition& position, bool useExisting,
                                 bool* isPlanWaypoint);

    void setMode(int index, bool force);
    void updateEffectiveMode(bool force);
    void addWaypointAt(std::int32_t x, std::int32_t y, bool insertAfter);
    void deleteWaypointAt(std::int32_t x, std::int32_t y, bool truncate, bool afterIt);
    bool setOverlayByTag(std::uint32_t tag, bool on);
    void toggleOverlay(std::uint32_t tag);

    void idle() override;
    void updateCursor() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;

    int displayWidth() const;

    int chosenMode = 0;
    int effectiveMode = 0;
    std::int32_t lastPointerX = -1;
    std::int32_t lastPointerY = -1;
    std::int32_t startCountdown = 0;
    SafePtr<CZylWindow> overlayPalette;
    SafePtr<CZylWindow> modePalette;
    SafePtr<CZylWindow> locationPalette;
    SafePtr<CComponent> startAlert;
    SafePtr<CComponent> clearQuestion;
    SafePtr<CComponent> generateQuestion;
    SafePtr<CComponent> mapAlert;  // "No detail maps..." while it is open
    SafePtr<CUIWaypointDirectory> arrivalDirectory;
    SafePtr<CUIWaypointDirectory> departureDirectory;

    SDisplayCache airportCache{EDisplayCacheKind::kAirport};
    SDisplayCache navaidCache{EDisplayCacheKind::kNavaid};
    SDisplayCache waypointCache{EDisplayCacheKind::kWaypoint};

private:
    void checkMenuItem(const char* menuTag, std::uint32_t item, bool on);
    void checkOverlayBox(const char* tag, bool on);
    void paintWeatherAt(const SPosition& position, const SPlannerKeys& keys);
    // The options window of the weather tool in force, unless one with its id is open.
    void openWeatherOptions();
    void centreWithoutZoom(std::int32_t x, std::int32_t y);
    void receiveAirport(CUIWaypointDirectory* directory);
    void showMapAlert(const char* text);

    CDisplayPositionIndex airportIndex_, navaidIndex_, waypointIndex_;
    // A symbol selected on the map that is not in the plan: the plan manager points at it.
    std::unique_ptr<CFPWaypoint> heldSelection_;

    CUILatLonCanvas* canvas = nullptr;
    CUIPlannerLayers layers;
    std::unique_ptr<CUIPlannerMaps> maps;
};

// The palettes: each from its template, its setting set to 0 when the user closes it.
class CFPOverlays : public CZylWindow {
public:
    CFPOverlays();
    int closeMode() const override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

class CFPModes : public CZylWindow {
public:
    CFPModes();
    int closeMode() const override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

class CFPLocation : public CZylWindow {
public:
    CFPLocation();
    int closeMode() const override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    CComponent* latitudeField = nullptr;
    CComponent* longitudeField = nullptr;
    CComponent* nameField = nullptr;
    CComponent* distanceField = nullptr;
};

// The overlay detail window ('ovrd'): a check box per symbol class setting, each change kept
// at once and the planner's symbol layer of that class refiltered while it is shown.
class CUIOverlayDetail : public CZylWindow {
public:
    CUIOverlayDetail();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

// The planner with that window id inside a container (searched depth first), or none.
CUIFlightPlanner* findPlannerWindow(std::int32_t id, CContainer* container);

// Starts the flight on the user vehicle's plan; false (after an alert) when it cannot.
bool startFlightPlan();
