/*
 * Runs the flight planner window: a map canvas with stacked layers, on which the user selects,
 * adds and deletes waypoints, zooms and paints weather. The window's idle step builds the map,
 * feeds the airport, navaid and waypoint caches a little at a time and turns held keys into the
 * mode in effect. Canvas notices become clicks and moves, which go through one hit test to a
 * waypoint and from there to the plan or the selection. The user's plan and the selected waypoint
 * live in the shared plan manager, whose notifications bring changes made elsewhere back into the
 * labels and layers. Small palettes at the window's edge find the planner on the desktop and pass
 * their boxes on to it.
 */
#include "ui/windows/flightplanner.h"

#include <cstdio>
#include <cstring>

#include "core/navdb/flightplan.h"
#include "core/navdb/routefinder.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "engine/filename.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/placement.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/plannerweather.h"
#include "ui/windows/weatheroptions.h"
#include "ui/windows/quickflight.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

// A row's place is the index of its mode: setMode and the cursor code read kPlannerModes[mode]
// directly, so a new row must go where its kMode constant points. The tag does triple duty as menu
// item, palette box and command tag.
const SPlannerModeInfo kPlannerModes[kModeCount] = {
    {"arow", "UI\\Cursors\\cursor_select.PBM", 4, 4},   {"addm", "UI\\Cursors\\cursor_add.PBM", 5, 5},
    {"delm", "UI\\Cursors\\cursor_remove.PBM", 5, 5},   {"zoom", "UI\\Cursors\\cursor_zoom_in.PBM", 9, 9},
    {"zomo", "UI\\Cursors\\cursor_zoom_out.PBM", 9, 9}, {"prcm", "UI\\Cursors\\cursor_rain.PBM", 6, 6},
    {"snow", "UI\\Cursors\\cursor_snow.PBM", 5, 5},     {"cldm", "UI\\Cursors\\cursor_clouds.PBM", 5, 5},
    {"tmpm", "UI\\Cursors\\cursor_temp.PBM", 6, 6},     {"wndm", "UI\\Cursors\\cursor_wind.PBM", 6, 6},
};

// These outlive the window. 1 opens the palette with the next planner, 0 keeps it shut and -1
// leaves it to the width of the display; the location palette begins at 0 and so waits until it is
// asked for.
int showOverlayPalette = -1;
int showModePalette = -1;
int showInfoPalette = 0;

namespace {

// The program's key table: the left keys, Meta the left GUI key.
constexpr int kPlannerLeftShift = 0x2A;
constexpr int kPlannerRightShift = 0x36;
constexpr int kPlannerLeftControl = 0x1D;
constexpr int kPlannerLeftAlt = 0x38;
constexpr int kPlannerLeftMeta = 0x5B;

constexpr std::int32_t kPrecipitationRain = 0x2000;  // the kinds of the precipitation settings
constexpr std::int32_t kPrecipitationSnow = 0x4000;
constexpr int kWideDisplay = 800;
constexpr double kPlannerFeetPerNauticalMile = 6076.0;

// Either shift key counts, while control, alt and meta are read from the left key.
SPlannerKeys tableKeys() {
    SPlannerKeys keys;
    keys.shift = keyDown[kPlannerLeftShift] || keyDown[kPlannerRightShift];
    keys.control = keyDown[kPlannerLeftControl] != 0;
    keys.alt = keyDown[kPlannerLeftAlt] != 0;
    keys.meta = keyDown[kPlannerLeftMeta] != 0;
    return keys;
}
PlannerKeyReader keyReader = &tableKeys;

// Shared by every planner window: the turn of the caches and the selection's re-entry guard.
int cacheTurn = 0;
bool selecting = false;

// Gives -1 for a tag that is no mode. Menu notices rely on this, as eventNotice offers a menu tag
// to setModeByTag without knowing whether it names a mode.
int modeIndexOf(std::uint32_t tag) {
    for (int i = 0; i < kModeCount; ++i)
        if (makeTag(kPlannerModes[i].tag) == tag) return i;
    return -1;
}

// The first letter sits in the highest byte, so 0x706C616E becomes "plan"; the fifth char ends the
// text.
std::string tagText(std::uint32_t tag) {
    char text[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                    static_cast<char>(tag), 0};
    return text;
}

// The precipitation kind the rain and snow modes follow, from the weather tools' settings.
std::int32_t precipitationKind() { return getPrecipitationParams().kind; }

CFlightPlan* userPlan() { return uiPlanManager ? uiPlanManager->getFlightPlan() : nullptr; }

CFPAirportWaypoint* asAirport(CFPWaypoint* waypoint) { return dynamic_cast<CFPAirportWaypoint*>(waypoint); }

std::string positionKey(const SPosition& position) {
    // Equal places give equal keys: -0 and 0 alike, as SPosition::equals takes them.
    std::string key(2 * sizeof(double), '\0');
    // Adding 0.0 turns -0.0 into +0.0, whose bytes differ although the two compare equal. The key
    // is the sixteen raw bytes of both doubles, so it matches exact values and not near ones, and
    // the altitude plays no part.
    const double lat = position.latitude + 0.0, lon = position.longitude.value + 0.0;
    std::memcpy(key.data(), &lat, sizeof(double));
    std::memcpy(key.data() + sizeof(double), &lon, sizeof(double));
    return key;
}

// The base name and extension of a path, its folders left out.
StringSB baseNameOf(const char* path) {
    FileName name;
    name.parseText(StringSB(path));
    StringSB out;
    name.writeName(out, true);
    return out;
}

// Null when no planner is open on the desktop. The palettes and the details window can get such a
// null, so the result is tested before use.
CUIFlightPlanner* desktopPlanner() { return findPlannerWindow(static_cast<std::int32_t>(makeTag("plan")), desktop); }

void setPlacementInDisplay(CComponent& palette, int left, int top) {
    const int displayHeight = desktop ? desktop->height : 0;
    if (left < 0) left = 0;
    // The bottom edge is handled before the top, so a palette taller than the display keeps its
    // top in view: with a display of 600, a height of 650 and a top of 100, this gives -50 and the
    // next line makes it 0.
    if (top + palette.height > displayHeight) top = displayHeight - palette.height;
    if (top < 0) top = 0;
    palette.setPosition(left, top);
}

}  // namespace

SPlannerKeys plannerKeys() { return keyReader(); }

// Null puts the key table back in charge. The former reader is returned so that a caller can
// restore it afterwards.
PlannerKeyReader setPlannerKeyReader(PlannerKeyReader reader) {
    const PlannerKeyReader previous = keyReader;
    keyReader = reader ? reader : &tableKeys;
    return previous;
}

// Works out the mode in effect from the chosen one without changing it, so releasing a key brings
// the chosen mode back. The order of the tests decides between keys held together: with select
// chosen, Meta wins over Alt and Alt over Control, and Meta with Shift zooms out.
int effectiveModeFor(int chosen, const SPlannerKeys& keys, std::int32_t kind) {
    switch (chosen) {
    case kModeSelect:
        if (keys.meta) return keys.shift ? kModeZoomOut : kModeZoomIn;
        if (keys.alt) return kModeAdd;
        if (keys.control) return kModeDelete;
        return kModeSelect;
    case kModeAdd:
    case kModeDelete: return keys.control ? kModeSelect : chosen;
    case kModeZoomIn: return keys.shift ? kModeZoomOut : kModeZoomIn;
    // Rain and snow share one precipitation setting, so its kind can overrule the chosen mode:
    // rain chosen while the kind is snow gives snow. A kind that is neither leaves the choice
    // alone.
    case kModeRain: return kind == kPrecipitationSnow ? kModeSnow : kModeRain;
    case kModeSnow: return kind == kPrecipitationRain ? kModeRain : kModeSnow;
    default: return chosen;
    }
}

// With -1 a display 1024 wide opens the palette and one 640 wide does not; 0 keeps it shut at
// either width.
bool paletteSettingOpens(std::int32_t setting, std::int32_t width) {
    return setting == 1 || (setting == -1 && width >= kWideDisplay);
}

CUIFlightPlanner* findPlannerWindow(std::int32_t id, CContainer* container) {
    return findWindowIn<CUIFlightPlanner>(container, static_cast<std::uint32_t>(id));
}

// ---- palettes ----

CFPOverlays::CFPOverlays() : CZylWindow("fp_overlays.win") {}

int CFPOverlays::closeMode() const {
    // The close is remembered, and initialiseMap of the next planner reads it and leaves the
    // palette shut.
    showOverlayPalette = 0;
    return CZylWindow::closeMode();
}

int CFPOverlays::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Notices come from the boxes, whose ids are the overlay tags, so the id passes straight
    // through. The planner is looked up for each notice because the palette keeps no pointer to
    // it.
    if (source && source != this && (event == makeTag("chek") || event == makeTag("uchk")))
        if (CUIFlightPlanner* planner = desktopPlanner()) planner->setOverlayByTag(source->id, event == makeTag("chek"));
    return 1;
}

CFPModes::CFPModes() : CZylWindow("fp_editmode.win") {}

int CFPModes::closeMode() const {
    showModePalette = 0;
    return CZylWindow::closeMode();
}

int CFPModes::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Unchecking is ignored: a mode ends when another is chosen, so there is no state without one.
    if (source && source != this && event == makeTag("chek"))
        if (CUIFlightPlanner* planner = desktopPlanner()) planner->setModeByTag(source->id);
    return 1;
}

// The fields are looked up once, since onCanvasMove writes to them on each pointer move. It tests
// a field for null before writing.
CFPLocation::CFPLocation() : CZylWindow("fp_location.win") {
    latitudeField = findById(makeTag("llat"));
    longitudeField = findById(makeTag("llon"));
    nameField = findById(makeTag("name"));
    distanceField = findById(makeTag("dist"));
}

int CFPLocation::closeMode() const {
    showInfoPalette = 0;
    return CZylWindow::closeMode();
}

int CFPLocation::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    return 1;
}

// ---- the overlay details ----

namespace {

struct SOverlayBox {
    const char* id;
    int group;     // 0 airports, 1 navaids, 2 waypoints
    int position;  // of the group's settings; -1 the military airports
};
// The positions do not follow the numbers in the ids, so a box has to be looked up here: "a002" is
// airportOverlays[7], "n002" is *navaidOverlays[1], and "a011" with -1 is the separate military
// flag.
constexpr SOverlayBox kOverlayBoxes[] = {
    {"a001", 0, 1}, {"a002", 0, 7}, {"a003", 0, 2},  {"a004", 0, 8}, {"a005", 0, 4},  {"a006", 0, 10},
    {"a007", 0, 3}, {"a008", 0, 9}, {"a009", 0, 5},  {"a010", 0, 11}, {"a011", 0, -1}, {"n001", 1, 0},
    {"n002", 1, 1}, {"n003", 1, 2}, {"n004", 1, 3},  {"w001", 2, 0}, {"w002", 2, 1},  {"w003", 2, 2},
};

// Returns a reference so that the same lookup serves for reading when the window opens and for
// writing when a box changes. The navaid and waypoint tables hold pointers to their settings,
// hence the extra dereference.
std::uint8_t& overlayOption(const SOverlayBox& box) {
    if (box.group == 0) return box.position < 0 ? airportOverlaysMilitary : airportOverlays[box.position];
    if (box.group == 1) return *navaidOverlays[box.position];
    return *waypointOverlays[box.position];
}

}  // namespace

CUIOverlayDetail::CUIOverlayDetail() : CZylWindow("overlays.win") {
    for (const SOverlayBox& box : kOverlayBoxes) setChildValue(makeTag(box.id), overlayOption(box) ? 1 : 0);
}

int CUIOverlayDetail::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || (event != makeTag("chek") && event != makeTag("uchk"))) return 1;
    for (const SOverlayBox& box : kOverlayBoxes) {
        if (source->id != makeTag(box.id)) continue;
        // The setting is stored before the planner is looked for, so a change counts even when no
        // planner is open.
        overlayOption(box) = event == makeTag("chek") ? 1 : 0;
        CUIFlightPlanner* planner = desktopPlanner();
        if (!planner) break;
        CUIPlannerLayers& layers = planner->plannerLayers();
        static constexpr int kGroupLayers[] = {kLayerAirport, kLayerNavaid, kLayerWaypoint};
        // A hidden layer needs no filtering or redraw at this moment; the new setting is already
        // stored.
        if (!layers.layer(kGroupLayers[box.group]).visible) break;
        if (box.group == 0) layers.applyAirportOverlays();
        else if (box.group == 1) layers.applyNavaidOverlays();
        else layers.applyWaypointOverlays();
        layers.requestRedraw(true);
        break;
    }
    return 1;
}

// ---- the planner ----

CUIFlightPlanner::CUIFlightPlanner()
    : CZylWindow(desktop && desktop->width < kWideDisplay ? "fplanner_small.win" : "fplanner.win") {
    layers.airportCache = &airportCache;
    layers.navaidCache = &navaidCache;
    layers.waypointCache = &waypointCache;
    layers.addBudget = 1000;
    layers.hooks.readTicks = [] { return readTicks(); };
    // Keeps the menu and the overlay palette in step with the layers, whichever of them caused the
    // change. The hook captures this, which holds because the layers are a member of the planner.
    layers.hooks.checkOverlay = [this](const char* tag, bool on) {
        checkMenuItem("ovrm", makeTag(tag), on);
        checkOverlayBox(tag, on);
    };
    uiPlanManager->subscribe(this);
    updateArrivalLabel();
    updateDepartureLabel();
}

CUIFlightPlanner::~CUIFlightPlanner() {
    // heldSelection_ is a waypoint owned by the planner and dies with it, so the plan manager has
    // to drop its pointer first. Unsubscribing before that keeps the change of selection from
    // calling notify() on a planner that is being taken apart.
    if (heldSelection_ && uiPlanManager->getSelectedWaypoint() == heldSelection_.get()) {
        uiPlanManager->unsubscribe(this);
        uiPlanManager->selectWaypoint(nullptr);
    }
    delete overlayPalette.get();
    delete modePalette.get();
    delete locationPalette.get();
    layers.clearAllLayers();
    // The layers are members of the planner and the canvas does not own them, so it must forget
    // them before they are destroyed.
    if (canvas) canvas->objects().removeAll();
    delete arrivalDirectory.get();
    delete departureDirectory.get();
    delete clearQuestion.get();
    delete generateQuestion.get();
    delete startAlert.get();
    delete mapAlert.get();
    // The mode's cursor is the planner's own: the desktop's default comes back with it gone.
    if (desktop) desktop->cursor.setDefault();
    airportCache.close();
    navaidCache.close();
    waypointCache.close();
}

int CUIFlightPlanner::displayWidth() const { return desktop ? desktop->width : 0; }

// The menu tag goes unused because the bar finds the item by its own tag.
void CUIFlightPlanner::checkMenuItem(const char* /*menuTag*/, std::uint32_t item, bool on) {
    if (auto* bar = dynamic_cast<CMenuBar*>(findById(makeTag("mbar")))) bar->checkItem(item, on);
}

void CUIFlightPlanner::checkOverlayBox(const char* tag, bool on) {
    if (overlayPalette) overlayPalette->setChildValue(makeTag(tag), on ? 1 : 0);
}

// Builds the map once, from the first idle step that finds the canvas. Without a canvas it returns
// early, and the next idle step tries again. The order matters: the maps must exist before the
// layers that show them, and the palettes come last because they display the state set up here.
void CUIFlightPlanner::initialiseMap() {
    canvas = dynamic_cast<CUILatLonCanvas*>(findById(makeTag("canv")));
    if (!canvas) return;
    // The objects added later are the GUISet layers held inside the planner, so the canvas must
    // not delete them.
    canvas->setOwnsObjects(false);
    layers.canvas = canvas;
    maps = std::make_unique<CUIPlannerMaps>(*canvas, layers.layer(kLayerMapBox), layers.layer(kLayerMapImage));
    maps->hooks.alert = [this](const char* text) { showMapAlert(text); };
    layers.attachMaps(*maps);
    clearSelection();
    canvas->sizeImageToComponent();
    // The view box is the whole world in arc seconds: 90 * 3600 = 324000 for the poles and 360 *
    // 3600 = 1296000 for a full turn of longitude.
    SPosition northWest, southEast;
    northWest.latitude = 324000;
    northWest.longitude.value = 0;
    southEast.latitude = -324000;
    southEast.longitude.value = 1296000;
    canvas->setViewBox(northWest, southEast);

    for (GUISet& layer : layers.layers) layer.visible = false;
    layers.buildBackgroundLayer();
    maps->buildMapImageLayer();
    layers.buildWaypointLayer();
    layers.buildNavaidLayer();
    layers.buildAirportLayer();
    layers.refreshTemperatureLayer();
    layers.refreshPrecipitationLayer();
    layers.refreshCloudLayer();
    layers.refreshWindLayer();
    maps->buildMapBoxLayer();
    layers.buildRouteLayer();
    layers.buildGridLayer();
    layers.buildVehicleLayer();

    // The states are copied before the layers are switched, so the loop works from the values as
    // they stood at the start even if setOverlay writes to overlayState.
    std::uint8_t wanted[kLayerCount];
    std::memcpy(wanted, overlayState, sizeof wanted);
    for (int i = 0; i < kLayerCount; ++i) {
        canvas->addObject(&layers.layer(i));
        layers.setOverlay(i, wanted[i] != 0, false);
    }
    layers.applyAirportOverlays();
    layers.applyNavaidOverlays();
    layers.applyWaypointOverlays();

    if (!*rememberedMapName()) rememberMapName("world.fpm");
    if (maps->currentMap) {
        maps->selectMap(maps->currentMap, false);
    } else {
        loadMapList();
        // Folders are left out on both sides, so a remembered map is still found when the list
        // holds it under another folder. When nothing matches there is no current map, and the
        // image layer is switched off below.
        const StringSB remembered = baseNameOf(rememberedMapName());
        SPlanningMapIter walker(&planningMapList());
        while (SPlanningMap* map = walker.getItem(true))
            if (baseNameOf(map->fileName.text()).compare(remembered, false) == 0) {
                maps->selectMap(map, false);
                break;
            }
    }
    layers.setOverlay(kLayerMapImage, maps->currentMap != nullptr, false);
    if (CVehicle* vehicle = CUIPlanManager::getUserVehicle()) maps->centreOn(vehicle->position());

    // Select is forced because setMode would otherwise return early when it is already the chosen
    // mode, and the cursor and the menu check would not be set.
    setMode(kModeSelect, true);
    canvas->repaint(true);
    // The repaint above has just drawn everything, so a redraw still pending from the layer
    // building would be wasted work.
    layers.redrawPending = layers.fullRedraw = 0;
    layers.redrawCountdown = 0;
    for (int i = 0; i < kLayerCount; ++i) checkMenuItem("ovrm", makeTag(kOverlayTags[i]), layers.layer(i).visible);

    if (paletteSettingOpens(showModePalette, displayWidth())) showPalette(makeTag("mode"), true);
    if (paletteSettingOpens(showOverlayPalette, displayWidth())) showPalette(makeTag("ovrl"), true);
    if (paletteSettingOpens(showInfoPalette, displayWidth())) showPalette(makeTag("loca"), true);
}

void CUIFlightPlanner::idle() {
    CZylWindow::idle();
    if (!canvas) initialiseMap();
    // Keys are read here on each idle step, so pressing or releasing one changes the mode and the
    // cursor without waiting for the mouse to move.
    updateEffectiveMode(false);
    if (!airportCache.opened) airportCache.open("airport", "system\\airports.dat");
    if (!navaidCache.opened) navaidCache.open("navaid", "system\\navaids.dat");
    if (!waypointCache.opened) waypointCache.open("waypoint", "system\\waypoints.dat");

    // Each cache gets a step on every third idle call, and on every call while its layer is shown.
    // With just the navaids visible, three calls give the navaid cache three steps and the other
    // two one each. The position index follows the cache step so that a record can be found by
    // hitTest before its symbol is added.
    if (cacheTurn == 0 || layers.layer(kLayerAirport).visible) {
        airportCache.idleStep();
        airportIndex_.update(airportCache);
        if (layers.airportsPending) layers.addNewAirports();
    }
    if (cacheTurn == 1 || layers.layer(kLayerNavaid).visible) {
        navaidCache.idleStep();
        navaidIndex_.update(navaidCache);
        if (layers.navaidsPending) layers.addNewNavaids();
    }
    if (cacheTurn == 2 || layers.layer(kLayerWaypoint).visible) {
        waypointCache.idleStep();
        waypointIndex_.update(waypointCache);
        if (layers.waypointsPending) layers.addNewWaypoints();
    }
    cacheTurn = (cacheTurn + 1) % 3;

    layers.runRedrawCountdown();

    // beginStartFlightPlan sets the count to 4, so the flight starts on the fourth idle step after
    // it. The steps in between leave room for the alert to be painted before the long work begins.
    if (startAlert && --startCountdown <= 0) {
        delete startAlert.get();
        startAlert = nullptr;
        if (startFlightPlan()) {
            // The planner deletes itself once the flight has started, so nothing after this may
            // touch a member. When the start fails it stays open with its plan.
            delete this;
            return;
        }
    }
}

// ---- modes ----

void CUIFlightPlanner::setModeByTag(std::uint32_t tag) {
    const int index = modeIndexOf(tag);
    if (index >= 0) setMode(index, false);
}

void CUIFlightPlanner::setMode(int index, bool force) {
    if (index < 0 || index >= kModeCount) return;
    if (index == chosenMode && !force) return;
    checkMenuItem("modm", makeTag(kPlannerModes[chosenMode].tag), false);
    // The new mode is stored before the palette box is set. If setting the box raises a check
    // notice, that comes back here with the same index and ends at the early return above.
    chosenMode = index;
    updateEffectiveMode(force);
    if (modePalette) modePalette->setChildValue(makeTag(kPlannerModes[index].tag), 1);
    checkMenuItem("modm", makeTag(kPlannerModes[index].tag), true);
}

void CUIFlightPlanner::updateEffectiveMode(bool force) {
    const int mode = effectiveModeFor(chosenMode, plannerKeys(), precipitationKind());
    // The switch looks at the chosen mode, not the one in effect. As idle() calls this again and
    // again, a weather layer hidden while its mode is chosen comes back on the next step, so the
    // user sees what is being painted.
    switch (chosenMode) {
    case kModeRain:
    case kModeSnow:
        if (!layers.layer(kLayerPrecipitation).visible) layers.setOverlay(kLayerPrecipitation, true, true);
        break;
    case kModeClouds:
        if (!layers.layer(kLayerCloud).visible) layers.setOverlay(kLayerCloud, true, true);
        break;
    case kModeTemperature:
        if (!layers.layer(kLayerTemperature).visible) layers.setOverlay(kLayerTemperature, true, true);
        break;
    case kModeWind:
        if (!layers.layer(kLayerWind).visible) layers.setOverlay(kLayerWind, true, true);
        break;
    default: break;
    }
    // The cursor is set when the mode changes, not on each idle step; force sets it regardless.
    if (mode != effectiveMode || force) {
        effectiveMode = mode;
        if (desktop)
            desktop->cursor.set(kPlannerModes[mode].cursorFile, kPlannerModes[mode].hotX, kPlannerModes[mode].hotY);
    }
}

void CUIFlightPlanner::updateCursor() {
    CZylWindow::updateCursor();
    if (desktop)
        desktop->cursor.set(kPlannerModes[effectiveMode].cursorFile, kPlannerModes[effectiveMode].hotX,
                            kPlannerModes[effectiveMode].hotY);
}

bool CUIFlightPlanner::setOverlayByTag(std::uint32_t tag, bool on) {
    return layers.setOverlayByTag(tagText(tag).c_str(), on);
}

void CUIFlightPlanner::toggleOverlay(std::uint32_t tag) { layers.toggleOverlay(tagText(tag).c_str()); }

// ---- notices ----

int CUIFlightPlanner::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    const std::uint32_t id = source ? source->id : 0;
    if (event == kNoticeAction) {
        if (id == makeTag("barv")) chooseArrival();
        else if (id == makeTag("bdep")) chooseDeparture();
        else if (id == makeTag("chek")) openChecklist();
        else if (id == makeTag("genr")) askGenerateRoute();
        else if (id == makeTag("navl")) openNavLog();
        else if (id == makeTag("strt")) beginStartFlightPlan();
    } else if (event == makeTag("canv") && canvas && source == canvas) {
        const auto what = static_cast<std::uint32_t>(data);
        // The canvas keeps the point in its picture; the handlers take it in the control and
        // add the scroll themselves.
        std::int32_t sx = 0, sy = 0;
        canvas->scrollPosition(sx, sy);
        const std::int32_t px = canvas->lastMouse.x - sx, py = canvas->lastMouse.y - sy;
        if (what == makeTag("CVcl")) onCanvasClick(px, py);
        else if (what == makeTag("CVdb")) onCanvasDoubleClick(px, py);
        else if (what == makeTag("CVmv")) onCanvasMove(px, py);
    } else if (event == kNoticeDialogOk && source) {
        // Emptying the slot first means that a later request opens a new question instead of
        // raising the one just answered. COKCancel reports to the planner because it was added
        // with addEventNotice.
        if (source == generateQuestion.get()) {
            generateQuestion = nullptr;
            generateRoute();
        } else if (source == clearQuestion.get()) {
            clearQuestion = nullptr;
            clearFlightPlan();
        }
    } else if (event == kNoticeDialogCancel && source) {
        if (source == generateQuestion.get()) generateQuestion = nullptr;
        else if (source == clearQuestion.get()) clearQuestion = nullptr;
    } else if (event == kNoticeSelect) {
        // A menu tag is offered to the palettes, overlays, modes and commands in turn, since
        // nothing in the notice says which kind it is. showPalette, setModeByTag and doCommand do
        // nothing for a tag they do not know.
        const auto tag = static_cast<std::uint32_t>(data);
        showPalette(tag, true);
        if (tag == makeTag("loca")) showInfoPalette = 1;
        else if (tag == makeTag("mode")) showModePalette = 1;
        else if (tag == makeTag("ovrl")) showOverlayPalette = 1;
        toggleOverlay(tag);
        setModeByTag(tag);
        doCommand(tag);
    }
    return 1;
}

void CUIFlightPlanner::receiveAirport(CUIWaypointDirectory* directory) {
    // The waypoint handed over belongs to this method: it is deleted on the two early exits and
    // otherwise passes to the plan's list.
    CFPWaypoint* chosen = directory->getSelectedWaypoint(true);
    if (!chosen) return;
    if (!asAirport(chosen)) {
        openAlert(translateText("You must select an airport for both the arrival and departure points."));
        delete chosen;
        return;
    }
    CFlightPlan* plan = userPlan();
    if (!plan) {
        delete chosen;
        return;
    }
    CFPWaypointList& list = plan->waypoints;
    if (directory == arrivalDirectory.get()) {
        CFPWaypoint* last = list.last();
        // An airport at the end is replaced, unless it is also the first entry and therefore the
        // departure. With A alone, choosing B gives A, B; with A, X, B, choosing C gives A, X, C.
        if (list.count() > 0 && asAirport(last) && last != list.first()) delete list.remove(last);
        list.append(chosen);
        arrivalDirectory = nullptr;
    } else {
        CFPWaypoint* first = list.first();
        if (list.count() > 0 && asAirport(first)) delete list.remove(first);
        // The count is tested again because the removal above may have emptied the list. Positions
        // begin at 1, so A, X, B with C chosen becomes C, X, B.
        if (list.count() > 0) list.insertAt(1, chosen);
        else list.append(chosen);
        departureDirectory = nullptr;
    }
    onPlanChanged();
}

void CUIFlightPlanner::notify(std::uint32_t event, std::uint32_t subject, void* datum) {
    if (subject == makeTag("selw")) {
        auto* directory = static_cast<CUIWaypointDirectory*>(datum);
        // The datum is compared with the two directories held here before it is used, so a message
        // from a directory opened by another window is ignored.
        const bool ours = directory && (directory == arrivalDirectory.get() || directory == departureDirectory.get());
        if (!ours) return;
        if (event == makeTag("bye.")) {
            if (directory == arrivalDirectory.get()) arrivalDirectory = nullptr;
            else departureDirectory = nullptr;
        } else if (event == makeTag("wsel")) {
            receiveAirport(directory);
        }
    } else if (subject == makeTag("wayp") && event == makeTag("done")) {
        // The selection was changed through the plan manager, so the map follows it and centres.
        // When the change came from selectWaypoint itself, its guard ends this call at once.
        selectWaypoint(uiPlanManager->getSelectedWaypoint(), true);
    } else if (subject == makeTag("plan") && event == makeTag("gone")) {
        layers.clearRouteLayer();
        clearSelection();
    } else if (subject == makeTag("plan") && event == makeTag("mckd")) {
        updateArrivalLabel();
        updateDepartureLabel();
        // A hidden route layer is not rebuilt here; the labels are brought up to date either way.
        if (layers.layer(kLayerRoute).visible) {
            layers.buildRouteLayer();
            layers.requestRedraw(true);
        }
    }
}

// ---- the plan ----

CFPWaypoint* CUIFlightPlanner::getPlanWaypoint(int index) {
    CFlightPlan* plan = userPlan();
    if (!plan) return nullptr;
    const auto count = static_cast<int>(plan->waypoints.count());
    // Positions begin at 1, with 0 standing for the first and -1 for the last. In a plan of four,
    // 0 gives the first, -1 the fourth and 5 null. In an empty plan -1 becomes 0 and 0 becomes 1,
    // and both fail the range test.
    if (index == 0) index = 1;
    if (index == -1) index = count;
    if (index <= 0 || index > count) return nullptr;
    return plan->waypoints.at(static_cast<std::uint32_t>(index));
}

void CUIFlightPlanner::clearSelection() { layers.clearSelection(); }

void CUIFlightPlanner::selectWaypoint(CFPWaypoint* waypoint, bool centre) {
    // Telling the plan manager makes it notify its subscribers, which leads back into this method.
    // Without the guard the two would call each other again.
    if (selecting) return;
    selecting = true;
    if (waypoint != uiPlanManager->getSelectedWaypoint()) uiPlanManager->selectWaypoint(waypoint);
    clearSelection();
    if (waypoint) {
        CFlightPlan* plan = userPlan();
        // findIndex gives 0 for a waypoint that is not in the list, so the icon can differ between
        // a route point and one merely looked at.
        const bool inRoute = plan && plan->waypoints.findIndex(waypoint) != 0;
        if (CUILatLonSymbol* symbol = makeSymbol(waypoint->getIconName(true, inRoute, false))) {
            symbol->position1 = symbol->position2 = waypoint->position;
            layers.layer(kLayerSelection).add(symbol);
        }
        if (centre && maps) maps->centreOn(waypoint->position);
        else layers.requestRedraw(true);
    }
    selecting = false;
}

// An end that is not an airport shows as no airport selected. A plan of one airport shows it in
// both labels, as it is the first and the last entry at once.
void CUIFlightPlanner::updateArrivalLabel() {
    CFlightPlan* plan = userPlan();
    if (!plan) return;
    CFPWaypoint* last = plan->waypoints.last();
    setChildText(makeTag("larv"), last && asAirport(last) ? last->getName().text() : translateText("no airport selected"));
}

void CUIFlightPlanner::updateDepartureLabel() {
    CFlightPlan* plan = userPlan();
    if (!plan) return;
    CFPWaypoint* first = plan->waypoints.first();
    setChildText(makeTag("ldep"),
                 first && asAirport(first) ? first->getName().text() : translateText("no airport selected"));
}

void CUIFlightPlanner::onPlanChanged() {
    if (CFlightPlan* plan = userPlan()) plan->updateTimesAndNotify();
    updateArrivalLabel();
    updateDepartureLabel();
    layers.buildRouteLayer();
}

void CUIFlightPlanner::addWaypointAt(std::int32_t x, std::int32_t y, bool insertAfter) {
    CFlightPlan* plan = userPlan();
    if (!plan) return;
    SPosition position;
    bool isPlan = false;
    // hitTest fills in the position even when it returns null, and that place becomes a user
    // waypoint when the click met no symbol.
    CFPWaypoint* w = hitTest(x, y, position, true, &isPlan);
    if (!w) w = new CFPUserWaypoint(position);
    CFPWaypointList& list = plan->waypoints;
    // A click on the route returns the plan's own object. The list must not hold one object twice,
    // or deleting one entry would leave the other dangling, so a clone goes in.
    if (list.findIndex(w) != 0) {
        CFPWaypoint* copy = w->clone();
        if (!copy) return;
        w = copy;
    }
    const std::uint32_t current = list.findIndex(uiPlanManager->getSelectedWaypoint());
    // With A, B, C and B selected, an insert after gives A, B, X, C and an insert before gives A,
    // X, B, C. An index of 0 means that nothing in this plan is selected.
    if (current != 0) {
        if (insertAfter) list.insertAfter(current, w);
        else list.insertAt(current, w);
    } else if (list.count() >= 2 && asAirport(list.last())) {
        // The arrival airport stays last: with A, B, C and no selection, inserting at 3 gives A,
        // B, X, C. A list with fewer than two entries, or one that does not end in an airport,
        // grows at its end.
        list.insertAt(list.count(), w);
    } else {
        list.append(w);
    }
    selectWaypoint(w, false);
    layers.buildRouteLayer();
    if (canvas) {
        layers.layer(kLayerRoute).draw(*canvas);
        canvas->repaint(false);
    }
    // The route has just been drawn straight onto the canvas, so the redraw requested by the
    // selection is cancelled.
    layers.redrawPending = layers.fullRedraw = 0;
    layers.redrawCountdown = 0;
    onPlanChanged();
}

void CUIFlightPlanner::deleteWaypointAt(std::int32_t x, std::int32_t y, bool truncate, bool afterIt) {
    CFlightPlan* plan = userPlan();
    if (!plan) return;
    SPosition position;
    bool isPlan = false;
    CFPWaypoint* w = hitTest(x, y, position, true, &isPlan);
    CFPWaypointList& list = plan->waypoints;
    const std::uint32_t i = w ? list.findIndex(w) : 0;
    if (i == 0) {
        // A waypoint made by hitTest for a symbol outside the route belongs to the caller and is
        // freed here; one from the plan must not be.
        if (w && !isPlan) delete w;
        return;
    }
    // The selected waypoint may be among those about to go, so both the selection layer and the
    // plan manager let go of it before anything is deleted.
    clearSelection();
    uiPlanManager->selectWaypoint(nullptr);
    // With A, B, C, D and a hit on B, i is 2. A plain delete leaves A, C, D; truncating after it
    // removes from the end until two are left, A and B; truncating before it removes the first
    // entry once, leaving B, C, D.
    if (!truncate) {
        delete list.remove(w);
    } else if (afterIt) {
        while (list.count() > i) delete list.removeAt(list.count());
    } else {
        for (std::uint32_t k = 1; k < i; ++k) delete list.removeAt(1);
    }
    layers.buildRouteLayer();
    layers.requestRedraw(true);
    onPlanChanged();
}

void CUIFlightPlanner::clearFlightPlan() {
    clearSelection();
    uiPlanManager->clearPlan();
    onPlanChanged();
    layers.buildRouteLayer();
    layers.requestRedraw(true);
}

void CUIFlightPlanner::askClearFlightPlan() {
    if (clearQuestion) {
        if (CContainer* holder = clearQuestion->getParent()) holder->bringToFront(clearQuestion);
        return;
    }
    auto* question = new COKCancel(translateText("Are you sure you want to clear the current flight plan?"), true);
    question->addEventNotice(this);
    clearQuestion = question;
}

// One map alert at a time: a further click over the same empty area brings it forward.
void CUIFlightPlanner::showMapAlert(const char* text) {
    if (mapAlert) {
        if (CContainer* holder = mapAlert->getParent()) holder->bringToFront(mapAlert);
        return;
    }
    mapAlert = new CAlert(text, 0, false);
}

// ---- hit testing ----

void CDisplayPositionIndex::update(SDisplayCache& cache) {
    const std::uint32_t held = cache.count();
    // Fewer records than were indexed means that the cache has been emptied and filled again, so
    // the old numbers are worthless and the index starts over. Otherwise just the records from
    // indexed_ onwards are read.
    if (held < indexed_) {
        records_.clear();
        indexed_ = 0;
    }
    if (indexed_ == held) return;
    std::unique_ptr<DisplayData> record;
    if (cache.kind() == EDisplayCacheKind::kAirport) record = std::make_unique<DisplayAirportData>();
    else if (cache.kind() == EDisplayCacheKind::kNavaid) record = std::make_unique<DisplayNavaidData>();
    else record = std::make_unique<DisplayWaypointData>();
    for (std::uint32_t j = indexed_; j < held; ++j) {
        cache.getRecord(j, *record);
        records_.emplace(positionKey(record->position), j);  // the first record of a place stays
    }
    indexed_ = held;
}

std::int64_t CDisplayPositionIndex::recordAt(SDisplayCache& cache, const SPosition& position) {
    // Brings the index up to date first, so records loaded since the last idle step can be found
    // too. The answer is -1 when no record has exactly this position.
    update(cache);
    const auto found = records_.find(positionKey(position));
    return found == records_.end() ? -1 : static_cast<std::int64_t>(found->second);
}

// Returns the waypoint under a point given in picture pixels, or null. Ownership depends on
// isPlanWaypoint: when it comes back true the object belongs to the plan, otherwise the caller
// must delete a non-null result or pass it on. The position comes back as the place of the symbol
// that was hit, or else as the place under the pixel.
CFPWaypoint* CUIFlightPlanner::hitTest(std::int32_t x, std::int32_t y, SPosition& position, bool useExisting,
                                       bool* isPlanWaypoint) {
    if (isPlanWaypoint) *isPlanWaypoint = false;
    position = SPosition{};
    if (!canvas) return nullptr;
    position = canvas->pixelToPosition(x, y);
    position.altitude = 0;
    // The route is tried first, so a plan waypoint wins over the airport or navaid symbol it lies
    // on. Hidden layers are skipped, and the first layer with a hit decides, even if its record is
    // then not found.
    static constexpr int kHitOrder[] = {kLayerRoute, kLayerAirport, kLayerNavaid, kLayerWaypoint};
    for (int index : kHitOrder) {
        GUISet& layer = layers.layer(index);
        if (!layer.visible) continue;
        CUIGraphicObject* hit = layer.hitTestMembers(*canvas, x, y);
        if (!hit) continue;
        // A repeater's own lat/lon part holds the entry that was hit.
        if (auto* latLon = dynamic_cast<CUILatLon*>(hit)) position = latLon->position1;
        if (index == kLayerRoute) {
            CFlightPlan* plan = userPlan();
            if (!plan) return nullptr;
            // The symbol does not name its waypoint, so the plan is searched by position. Where
            // two entries share a place, the earlier one is returned.
            CFPWaypointIter walker(&plan->waypoints);
            while (CFPWaypoint* w = walker.getItem(true))
                if (w->position.equals(position)) {
                    if (!useExisting) return w->clone();
                    if (isPlanWaypoint) *isPlanWaypoint = true;
                    return w;
                }
            return nullptr;
        }
        if (index == kLayerAirport) {
            // The lookup needs the exact stored coordinates, which is why the position was taken
            // from the symbol; the coordinates of the clicked pixel would hardly ever match.
            const std::int64_t r = airportIndex_.recordAt(airportCache, position);
            if (r < 0) return nullptr;
            DisplayAirportData record;
            airportCache.getRecord(static_cast<std::uint32_t>(r), record);
            // The record's key may fill its array without an ending zero, so the copy has one more
            // byte, already cleared.
            char key[sizeof record.key + 1] = {};
            std::memcpy(key, record.key, sizeof record.key);
            return new CFPAirportWaypoint(key, "", "", "", "");
        }
        if (index == kLayerNavaid) {
            const std::int64_t r = navaidIndex_.recordAt(navaidCache, position);
            if (r < 0) return nullptr;
            DisplayNavaidData record;
            navaidCache.getRecord(static_cast<std::uint32_t>(r), record);
            char key[sizeof record.key + 1] = {};
            std::memcpy(key, record.key, sizeof record.key);
            return new CFPNavaidWaypoint(key);
        }
        const std::int64_t r = waypointIndex_.recordAt(waypointCache, position);
        if (r < 0) return nullptr;
        DisplayWaypointData record;
        waypointCache.getRecord(static_cast<std::uint32_t>(r), record);
        char key[sizeof record.key + 1] = {};
        std::memcpy(key, record.key, sizeof record.key);
        return new CFPWaypointWaypoint(key);
    }
    return nullptr;
}

// ---- the canvas ----

void CUIFlightPlanner::centreWithoutZoom(std::int32_t x, std::int32_t y) {
    if (!canvas || !maps) return;
    const SPosition position = canvas->pixelToPosition(x, y);
    layers.setOverlay(kLayerMapImage, !maps->worldMode, false);
    std::int32_t px = 0, py = 0, w = 0, h = 0;
    canvas->positionToPixel(position, px, py);
    SUIRect world;
    // The longitude repeats around the globe, so the pixel is moved by whole world widths until it
    // lies in the picture. With a world from 0 to 2000, -300 becomes 1700 and 2100 becomes 100. A
    // width of 0 would keep these loops running forever, hence the test.
    if (canvas->worldRect(world) && world.width() > 0) {
        while (px < world.left) px += world.width();
        while (px >= world.right) px -= world.width();
    }
    canvas->visibleSize(w, h);
    // Half the visible size is taken off to put the point in the middle: at px 1700 and a width of
    // 800 the scroll goes to 1300.
    canvas->scrollTo(px - w / 2, py - h / 2, false);
    layers.requestRedraw(true);
}

void CUIFlightPlanner::paintWeatherAt(const SPosition& position, const SPlannerKeys& keys) {
    switch (effectiveMode) {
    case kModeRain:
    case kModeSnow:
        paintPrecipitation(getPrecipitationParams(), getAreaParams(), position, keys.shift, keys.control);
        break;
    case kModeClouds: paintClouds(getCloudParams(), getAreaParams(), position, keys.shift); break;
    case kModeTemperature: paintTemperature(getTemperatureParams(), getAreaParams(), position, keys.shift); break;
    case kModeWind: paintWind(getWindParams(), getAreaParams(), position, keys.shift, keys.control); break;
    default: break;
    }
}

void CUIFlightPlanner::openWeatherOptions() {
    switch (effectiveMode) {
    case kModeRain:
    case kModeSnow: openWeatherOptionsWindow(makeTag("rano")); break;
    case kModeClouds: openWeatherOptionsWindow(makeTag("cldo")); break;
    case kModeTemperature: openWeatherOptionsWindow(makeTag("tmpo")); break;
    case kModeWind: openWeatherOptionsWindow(makeTag("wino")); break;
    default: break;
    }
}

void CUIFlightPlanner::onCanvasClick(std::int32_t x, std::int32_t y) {
    if (!canvas) return;
    std::int32_t sx = 0, sy = 0;
    canvas->scrollPosition(sx, sy);
    x += sx;
    y += sy;
    const SPlannerKeys keys = plannerKeys();
    switch (effectiveMode) {
    case kModeSelect: {
        SPosition position;
        bool isPlan = false;
        CFPWaypoint* w = hitTest(x, y, position, true, &isPlan);
        // The one held before goes once the plan manager has moved on to the new one.
        std::unique_ptr<CFPWaypoint> previous = std::move(heldSelection_);
        // A waypoint outside the plan has no other owner, so the planner holds it for as long as
        // it is selected. One from the plan is left to the plan.
        if (w && !isPlan) heldSelection_.reset(w);
        selectWaypoint(w, false);
        // If the plan manager still has the old waypoint selected, deleting it would leave the
        // manager with a dangling pointer, so it is let go instead of freed.
        if (previous && uiPlanManager->getSelectedWaypoint() == previous.get()) previous.release();
        break;
    }
    case kModeAdd: addWaypointAt(x, y, !keys.shift); break;
    case kModeDelete:
        // Alt cuts off one side of the route and Shift chooses the side before the waypoint. Meta
        // reaches this case when delete itself is the chosen mode, because with select chosen it
        // means zoom.
        if (keys.meta) clearFlightPlan();
        else deleteWaypointAt(x, y, keys.alt, !keys.shift);
        break;
    case kModeZoomIn:
    case kModeZoomOut:
        // Alt moves the map without a change of scale. When select is the chosen mode, Meta is
        // what brought the zoom about, so Meta can change the last argument in the zoom-in mode
        // alone.
        if (keys.alt) centreWithoutZoom(x, y);
        else if (maps)
            maps->zoomAt(x, y, keys.shift || chosenMode == kModeZoomOut, keys.control,
                         chosenMode == kModeZoomIn ? !keys.meta : true);
        break;
    default:
        if (keys.alt)
            openWeatherOptions();
        else
            paintWeatherAt(canvas->pixelToPosition(x, y), keys);
        break;
    }
}

void CUIFlightPlanner::onCanvasDoubleClick(std::int32_t, std::int32_t) {
    if (effectiveMode == kModeSelect) showWaypointDetails(nullptr);
}

void CUIFlightPlanner::onCanvasMove(std::int32_t x, std::int32_t y) {
    auto* palette = dynamic_cast<CFPLocation*>(locationPalette.get());
    // Without the location palette there is nothing to show, and the hit test is spared on each
    // move.
    if (!palette || !canvas) return;
    auto setField = [](CComponent* field, const char* text) {
        if (field) field->setText(text);
    };
    // A point of -1, -1 stands for no pointer position, so the fields are blanked.
    if (x == -1 && y == -1) {
        for (CComponent* field : {palette->latitudeField, palette->longitudeField, palette->nameField,
                                  palette->distanceField})
            setField(field, "");
        lastPointerX = lastPointerY = -1;
        return;
    }
    if (x == lastPointerX && y == lastPointerY) return;
    lastPointerX = x;
    lastPointerY = y;
    std::int32_t sx = 0, sy = 0;
    canvas->scrollPosition(sx, sy);
    SPosition position;
    bool isPlan = false;
    CFPWaypoint* hit = hitTest(x + sx, y + sy, position, true, &isPlan);
    StringSB text;
    formatLatitude(position, text, true);
    setField(palette->latitudeField, text.text());
    formatLongitude(position, text, true);
    setField(palette->longitudeField, text.text());
    if (!hit) setField(palette->nameField, "");
    else if (asAirport(hit))
        setField(palette->nameField, StringSB("<<1>> (<<2>>)").fill(hit->getName().text()).fill(hit->getIdentifier().text()).text());
    else setField(palette->nameField, hit->getName().text());
    if (CFPWaypoint* current = uiPlanManager->getSelectedWaypoint()) {
        // The distance runs from the selected waypoint to the symbol under the pointer, or to the
        // bare position. A result of 12152 feet divided by 6076 shows as 2.00 NM.
        const double miles = greatCircleDistance(current->position, hit ? hit->position : position) /
                             kPlannerFeetPerNauticalMile;
        char number[48];
        std::snprintf(number, sizeof number, "%.2f", miles);
        setField(palette->distanceField, (std::string(number) + translateText(" NM")).c_str());
    } else {
        setField(palette->distanceField, "");
    }
    // The move handler keeps nothing, so a waypoint created for this one look is freed here.
    // Returning earlier, once the hit test has run, would leak it.
    if (hit && !isPlan) delete hit;
}

// ---- windows and commands ----

void CUIFlightPlanner::showWaypointDetails(CFPWaypoint* waypoint) {
    if (!waypoint) waypoint = uiPlanManager->getSelectedWaypoint();
    if (!waypoint) return;
    // The details window gets a clone, so it does not work on the object held by the plan or the
    // selection.
    if (CFPWaypoint* copy = waypoint->clone()) openWaypointDetail(copy, 0, nullptr, nullptr);
}

void CUIFlightPlanner::chooseArrival() {
    // One directory per purpose: a second request raises the open one. The slot has to hold the
    // directory before a choice arrives, because notify() tells arrival from departure by
    // comparing pointers.
    if (arrivalDirectory) {
        if (CContainer* holder = arrivalDirectory->getParent()) holder->bringToFront(arrivalDirectory);
        return;
    }
    auto* directory = new CUIWaypointDirectory;
    directory->autoDelete = 1;
    arrivalDirectory = directory;
    directory->subscribe(this);
}

void CUIFlightPlanner::chooseDeparture() {
    if (departureDirectory) {
        if (CContainer* holder = departureDirectory->getParent()) holder->bringToFront(departureDirectory);
        return;
    }
    auto* directory = new CUIWaypointDirectory;
    directory->autoDelete = 1;
    departureDirectory = directory;
    directory->subscribe(this);
}

void CUIFlightPlanner::openChecklist() { runMainMenuCommand(makeTag("fpck")); }

void CUIFlightPlanner::openNavLog() { runMainMenuCommand(makeTag("navl")); }

void CUIFlightPlanner::askGenerateRoute() {
    CFlightPlan* plan = userPlan();
    // Two waypoints or fewer are just the ends, which the new route keeps, so the question is
    // asked from the third onwards. The answer arrives in eventNotice, which then calls
    // generateRoute.
    if (plan && plan->waypoints.count() > 2) {
        auto* question = new COKCancel(
            translateText("Generating a route will create a new flight plan in place of your current flight plan.  "
                          "Do you wish to continue?"),
            true);
        question->addEventNotice(this);
        generateQuestion = question;
        return;
    }
    generateRoute();
}

void CUIFlightPlanner::generateRoute() {
    CFlightPlan* plan = userPlan();
    if (!plan) return;
    CFPAirportWaypoint* dep = asAirport(plan->waypoints.first());
    CFPAirportWaypoint* arr = asAirport(plan->waypoints.last());
    if (!dep) {
        openAlert(translateText("Cannot generate route.  You must select a departure airport."));
        return;
    }
    if (!arr) {
        openAlert(translateText("Cannot generate route.  You must select an arrival airport."));
        return;
    }
    // This compares objects: a plan with a single airport has the same entry first and last.
    if (dep == arr) {
        openAlert(translateText("Cannot generate route.  You must select different arrival and departure airports."));
        return;
    }
    auto finder = std::make_unique<CRouteFinder>();
    auto route = std::make_unique<CFlightRoute>();
    const SRouteSearchOptions options{35000.0f, 100.0f, 0.0f, 30000.0f};
    // The route is built apart from the plan, so a failed search leaves the plan as it was. Both
    // airports point into the plan, so they must not be used once clear() has run.
    if (finder->findRoute(dep->airportRecord, arr->airportRecord, options, *route, nullptr) == 1) {
        plan->clear();
        routeToFlightPlan(*route, *plan);
        plan->refresh();
    } else {
        openAlert(translateText(
            "Cannot generate route. A path between the departure and arrival points could not be determined."));
    }
}

void CUIFlightPlanner::beginStartFlightPlan() {
    // Pressing start again replaces the alert and begins the countdown anew.
    delete startAlert.get();
    startAlert = new CAlert(translateText("Starting flight plan.  Please wait..."), 2, true);
    startCountdown = 4;
}

void CUIFlightPlanner::showPalette(std::uint32_t tag, bool open) {
    const bool location = tag == makeTag("loca"), mode = tag == makeTag("mode"), overlay = tag == makeTag("ovrl");
    if (!location && !mode && !overlay) return;
    // The reference lets one piece of code open and close whichever palette the tag names, and
    // assigning to it sets the member itself.
    SafePtr<CZylWindow>& slot = location ? locationPalette : mode ? modePalette : overlayPalette;
    if (!open) {
        delete slot.get();
        slot = nullptr;
        return;
    }
    const int displayHeight = desktop ? desktop->height : 0;
    if (!slot) {
        CZylWindow* palette = nullptr;
        if (location) {
            palette = new CFPLocation;
            // Centres the palette below the window: at x 100, with a width of 800 and a palette
            // 300 wide, left is 100 + 250 = 350. If there is no room below, it is pushed up until
            // it fits the display.
            int left = x + (width - palette->width) / 2;
            int top = y + height + 5;
            if (top + palette->height > displayHeight) top = displayHeight - palette->height;
            setPlacementInDisplay(*palette, left, top);
        } else if (mode) {
            palette = new CFPModes;
            // The mode and overlay palettes share the column left of the window. Whichever opens
            // second starts below the height of the other, so they do not cover each other at
            // first.
            const int top = y + (overlayPalette ? overlayPalette->height : 0);
            setPlacementInDisplay(*palette, x - 5 - palette->width, top);
            palette->setChildValue(makeTag(kPlannerModes[chosenMode].tag), 1);
        } else {
            palette = new CFPOverlays;
            const int top = y + (modePalette ? modePalette->height : 0);
            setPlacementInDisplay(*palette, x - 5 - palette->width, top);
            for (int i = 0; i < kLayerCount; ++i)
                palette->setChildValue(makeTag(kOverlayTags[i]), layers.layer(i).visible ? 1 : 0);
        }
        palette->autoDelete = 1;
        slot = palette;
    }
    if (desktop) desktop->bringToFront(slot.get());
}

void CUIFlightPlanner::doCommand(std::uint32_t tag) {
    if (tag == makeTag("cfpl")) askClearFlightPlan();
    else if (tag == makeTag("detl")) showWaypointDetails(nullptr);
    else if (tag == makeTag("ovrd")) {
        if (!desktop) return;
        // An open details window is raised instead of a second one being made.
        CZylWindow* detail = findWindowIn<CUIOverlayDetail>(desktop, makeTag("ovrd"));
        if (!detail) {
            detail = new CUIOverlayDetail;
            detail->autoDelete = 1;
        }
        desktop->bringToFront(detail);
    }
}

// ---- starting the flight ----

bool startFlightPlan() {
    CVehicle* vehicle = CUIPlanManager::getUserVehicle();
    CFlightPlan* plan = vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
    if (!plan) {
        // Without a user vehicle there is no plan either.
        openAlert(translateText("Cannot start flight plan.  No flight plan to start."));
        return false;
    }
    CFPWaypoint* first = plan->waypoints.first();
    if (!first) {
        openAlert(translateText("Cannot start flight plan.  No waypoints specified."));
        return false;
    }
    // The fresh vehicle is taken before the old one goes: without one the user keeps flying.
    CVehicleInfo* info = vehicle->vehicleInfo();
    CVehicle* fresh = nullptr;
    if (info) {
        // The first release takes a vehicle that the info already has ready. If there is none, one
        // is created and the release is tried again; still null means that creation failed, and
        // the flight is left untouched.
        fresh = info->releaseVehicle(false);
        if (!fresh) {
            info->createVehicle(false);
            fresh = info->releaseVehicle(false);
        }
    }
    if (!fresh) {
        openAlert(translateText("Cannot start flight plan.  No flight plan to start."));
        return false;
    }
    // Slewing is off while the vehicles are exchanged, and the user's former setting comes back
    // near the end.
    const bool wasSlewing = situation->isSlewing();
    situation->setSlewing(false);
    closeVehicleWindows();
    // The plan part is taken out before the old vehicle is removed, or the plan would go with it.
    // The position is copied now for the same reason.
    CVehiclePart* planPart = vehicle->releaseFlightPlanPart();
    const SPosition place = vehicle->position();
    vehicle->makeCurrent(0, 1);
    situation->removeObject(vehicle, 1);

    // The new vehicle gets its info and the old place before it joins the situation, and is
    // prepared before it becomes current. The plan part is attached afterwards, so the plan is
    // asked for again from the new vehicle.
    fresh->setVehicleInfo(info);
    fresh->setPosition(place);
    situation->addObject(fresh);
    fresh->setGestalt(0x80);
    fresh->Prepare();
    fresh->markState2();
    fresh->setStateBits(CWorldObject::kStatePrepared);
    fresh->makeCurrent(1, 1);
    fresh->setFlightPlanPart(planPart);
    CFlightPlan* started = vehicleFlightPlan(*fresh);

    CFPWaypoint* start = started ? started->waypoints.first() : nullptr;
    // A departure airport lets the teleport work from the airport; another first waypoint gives
    // just its position. Without a plan the vehicle stays at the old one's place.
    if (auto* airport = asAirport(start)) teleportToAirport(*airport, fresh, false);
    else if (start) teleportObject(start->position, true, fresh);

    returnToUserVehicle();
    situation->setSlewing(wasSlewing);
    if (auto* user = dynamic_cast<CModelObject*>(situation->getUserVehicle())) user->selectCameraByTag(makeTag("cock"));
    if (started) {
        started->setCurrentIndex(1);
        started->activate(true);
    }
    auto* note = new CAlert(translateText("If this is an IFR flight, be sure to contact the FSS to open your flight plan."),
                            0, false);
    note->setIcon(2);
    // True tells the planner's idle step that the flight has begun and that it can delete its
    // window.
    return true;
}
