/*
 * Draws a map of navaids around the user vehicle in a window, and turns menu choices, buttons and
 * double clicks into changes to that map. One table, kOptions, ties each menu tag to a global
 * setting and a map flag. The window copies the globals into options_, and applyOptions turns that
 * copy into the flag word, the button groups and the background. A menu choice changes the copy
 * first, then the global if this window is the first of its kind, so several open windows can
 * differ. Every draw with an owner hands the map its viewport, range and fonts again before it
 * paints.
 */
#include "cockpit/glass/vectorwindow.h"

#include "core/input/cursor.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/sim/airport.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/vehicledetails.h"
#include "ui/windows/waypointdetails.h"

int vectorWindowShowZoomButtons = 1;
int vectorWindowShowRoseButtons = 1;
int vectorWindowDrawAirport = 1;
int vectorWindowDrawVOR = 1;
int vectorWindowDrawNDB = 1;
int vectorWindowDrawAirportName = 0;
int vectorWindowDrawAirportIdentifier = 1;
int vectorWindowDawVORName = 0;
int vectorWindowDrawVORIdentifier = 1;
int vectorWindowDrawVORFrequency = 1;
int vectorWindowDrawNDBName = 0;
int vectorWindowDrawNDBIdentifier = 1;
int vectorWindowDrawLabels = 1;
int vectorWindowDrawCompassPlate = 1;
int vectorWindowDrawCursorInformation = 0;
int vectorWindowDrawCursorDistance = 1;
int vectorWindowDrawCursorBearingTo = 1;
int vectorWindowDrawCursorRadialFrom = 0;
int vectorWindowDrawTime = 0;
int vectorWindowDrawDate = 0;
int vectorWindowDrawSpeed = 1;
int vectorWindowDrawAltitude = 0;
int vectorWindowDrawViewDistance = 1;
int vectorWindowDrawLatLon = 0;
int vectorWindowGraphicsMode = 1;
int vectorWindowBackgroundMode = 0;
int vectorWindowDistanceMeasurementMode = 4;
int vectorWindowCompassPlateFadeState = 1;
// Rewritten by the first window whenever its zoom changes, so a window opened later starts at the
// last zoom used there.
int vectorWindowZoomPercent = 25;

namespace {

using Map = CNavaidVectorSurface;

// These ids must match the ones in the window's template. A menu bar or button group that is not
// found is passed over.
constexpr std::uint32_t kVectorWindowId = makeTag("vect");
constexpr std::uint32_t kMenuBarId = makeTag("menu");
constexpr std::uint32_t kZoomGroup = makeTag("zoom");
constexpr std::uint32_t kRoseGroup = makeTag("rose");
// Places in kOptions, like kMeasurementOption in the class: moving a row of the table means
// changing these too.
constexpr int kZoomOption = 0;
constexpr int kRoseOption = 1;
constexpr int kBackgroundOption = 25;
constexpr float kMapRangeNm = 150.0f;

// Switches take 0 or 1 and the measurement option 0 to 4, so the -1 set by the constructor fails
// for every index and makes initialise take the global.
bool optionInRange(int index, int value) {
    const int top = index == CVectorWindow::kMeasurementOption ? 4 : 1;
    return value >= 0 && value <= top;
}

}  // namespace

// The index constants fix the order of the rows, while menu items are matched by tag. A row with
// map bit 0 adds nothing to the flag word; of these, applyOptions reads zoom, rose and trns by
// index.
const std::array<CVectorWindow::SOption, CVectorWindow::kOptionCount> CVectorWindow::kOptions = {{
    {makeTag("zoom"), &vectorWindowShowZoomButtons, 0},
    {makeTag("rose"), &vectorWindowShowRoseButtons, 0},
    {makeTag("drwa"), &vectorWindowDrawAirport, Map::kAirports},
    {makeTag("drwv"), &vectorWindowDrawVOR, Map::kVors},
    {makeTag("drwn"), &vectorWindowDrawNDB, Map::kNdbs},
    {makeTag("nama"), &vectorWindowDrawAirportName, Map::kAirportNames},
    {makeTag("idsa"), &vectorWindowDrawAirportIdentifier, Map::kAirportIds},
    {makeTag("namv"), &vectorWindowDawVORName, Map::kVorNames},
    {makeTag("idsv"), &vectorWindowDrawVORIdentifier, Map::kVorIds},
    {makeTag("frqn"), &vectorWindowDrawVORFrequency, Map::kVorFrequencies},
    {makeTag("namn"), &vectorWindowDrawNDBName, Map::kNdbNames},
    {makeTag("idsn"), &vectorWindowDrawNDBIdentifier, Map::kNdbIds},
    {makeTag("labl"), &vectorWindowDrawLabels, Map::kLabels},
    {makeTag("plat"), &vectorWindowDrawCompassPlate, Map::kRoses},
    {makeTag("curs"), &vectorWindowDrawCursorInformation, 0},
    {makeTag("dist"), &vectorWindowDrawCursorDistance, 0},
    {makeTag("bear"), &vectorWindowDrawCursorBearingTo, 0},
    {makeTag("radl"), &vectorWindowDrawCursorRadialFrom, 0},
    {makeTag("time"), &vectorWindowDrawTime, 0},
    {makeTag("date"), &vectorWindowDrawDate, 0},
    {makeTag("sped"), &vectorWindowDrawSpeed, 0},
    {makeTag("alti"), &vectorWindowDrawAltitude, 0},
    {makeTag("view"), &vectorWindowDrawViewDistance, 0},
    {makeTag("llps"), &vectorWindowDrawLatLon, 0},
    {makeTag("grph"), &vectorWindowGraphicsMode, Map::kIcons},
    {makeTag("trns"), &vectorWindowBackgroundMode, 0},
    {makeTag("meas"), &vectorWindowDistanceMeasurementMode, 0},
    {makeTag("fade"), &vectorWindowCompassPlateFadeState, Map::kRoseFading},
}};

CVectorWindow::CVectorWindow(CVehicle* owner) : CZylWindow("vector.win"), owner_(owner) {
    options_.fill(-1);  // out of range until the globals fill them
    initialise();
}

// The members go in reverse order: the value requests before the map, then the window.
CVectorWindow::~CVectorWindow() = default;

// Runs once, from the constructor. loadOptions has to come before applyOptions, which looks only
// at options_ and never at the globals.
void CVectorWindow::initialise() {
    map_.activate();
    for (int i = 0; i < kOptionCount; ++i)
        if (!optionInRange(i, options_[i])) options_[i] = *kOptions[i].global;
    if (zoomPercent_ < 0 || zoomPercent_ > 100) zoomPercent_ = vectorWindowZoomPercent;
    if (cursorManager) {
        fingerCursor_ = cursorManager->findCursor("mpfinger.csr");
        handCursor_ = cursorManager->findCursor("mphand.csr");
    }
    panX_ = panY_ = dragX_ = dragY_ = 0;
    // The limits go in before the fraction, which is measured against them: 25 percent of 0 to 128
    // is step 32.
    map_.setMinZoomStep(0);
    map_.setMaxZoomStep(128);
    map_.setZoomFraction(static_cast<float>(zoomPercent_) * 0.01f);
    if (owner_) addReceiver(owner_);
    sendValueRequests();
    loadOptions();
    applyOptions();
}

void CVectorWindow::sendValueRequests() {
    // The answers are not shown; the requests only find their responders.
    const std::uint32_t tags[2] = {makeTag("kias"), makeTag("ktas")};
    for (int i = 0; i < 2; ++i) {
        // The window owns its requests, which are built on `this`, so they never outlive it.
        speedRequests_[i] = std::make_unique<EventMessage>(this);
        EventMessage& request = *speedRequests_[i];
        request.dataType = msgtype::real;
        request.group = tags[i];
        request.setAddressPart(kAddressUnit, 1);
        request.setAddressPart(kAddressHardware, 6);
        request.sendAction(kMessageGetData);
    }
}

// The first window has a nonzero uniqueId. Later windows read the globals at start but keep their
// changes to themselves.
bool CVectorWindow::isFirstOfItsKind() const { return uniqueId != 0; }

// Replaces the window's own choices with the globals, so choices made in a later window are lost.
// Only the check marks follow at once; the map's flags wait for applyOptions, and the zoom percent
// is not passed on to the map here.
void CVectorWindow::loadOptions() {
    for (int i = 0; i < kOptionCount; ++i) options_[i] = *kOptions[i].global;
    zoomPercent_ = vectorWindowZoomPercent;
    auto* bar = dynamic_cast<CMenuBar*>(findById(kMenuBarId));
    if (!bar) return;
    // Nonzero counts as checked, so measurement mode 4 carries the mark just as 1 does.
    for (int i = 0; i < kOptionCount; ++i) bar->checkItem(kOptions[i].menuTag, options_[i] != 0);
}

void CVectorWindow::showButtonGroups(bool zoomShown, bool roseShown) {
    // A template without the groups leaves nothing to show.
    if (findById(kZoomGroup)) showChild(kZoomGroup, zoomShown);
    if (findById(kRoseGroup)) showChild(kRoseGroup, roseShown);
}

// Starts from the base bits each time, so an option switched off loses its bit. With the default
// settings the options add 0x61DDA to 0x90001, which gives 0xF1DDB.
void CVectorWindow::applyOptions() {
    std::uint32_t flags = kBaseFlags;
    for (int i = 0; i < kOptionCount; ++i)
        if (options_[i] != 0) flags |= kOptions[i].mapBit;
    map_.flags = flags;
    showButtonGroups(options_[kZoomOption] != 0, options_[kRoseOption] != 0);
    setTransparent(options_[kBackgroundOption] != 0);
}

// Asks the map for the zoom it really has, since the map keeps to its steps and limits. The cast
// cuts the rest off: step 33 of 128 is 25.78 percent and is kept as 25.
void CVectorWindow::takeZoomFromMap() {
    zoomPercent_ = static_cast<int>(map_.zoomFraction() * 100.0f);
    if (isFirstOfItsKind()) vectorWindowZoomPercent = zoomPercent_;
}

void CVectorWindow::setZoomFraction(float fraction) {
    map_.setZoomFraction(fraction);
    takeZoomFromMap();
}

// The base class sees each notice first. Losing the focus hides the button groups without touching
// their options, so they return as before. The rose buttons change this window's map alone and
// store nothing.
int CVectorWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event == kNoticeFocus) {
        showButtonGroups(options_[kZoomOption] != 0, options_[kRoseOption] != 0);
    } else if (event == kNoticeFocusLost) {
        showButtonGroups(false, false);
    } else if (event == kNoticeAction && source) {
        // Tags have four characters, so shorter names are filled up with a space.
        if (source->id == makeTag("zin ")) {
            map_.zoomIn();
            takeZoomFromMap();
        } else if (source->id == makeTag("zout")) {
            map_.zoomOut();
            takeZoomFromMap();
        } else if (source->id == makeTag("rin ")) {
            map_.shrinkRose();
        } else if (source->id == makeTag("rout")) {
            map_.growRose();
        }
    } else if (event == kNoticeSelect) {
        const auto tag = static_cast<std::uint32_t>(data);
        for (int i = 0; i < kOptionCount; ++i) {
            if (kOptions[i].menuTag != tag) continue;
            // Nonzero becomes 0 and 0 becomes 1, so the measurement option goes from 4 to 0 and
            // then to 1.
            options_[i] = options_[i] == 0 ? 1 : 0;
            if (isFirstOfItsKind()) *kOptions[i].global = options_[i];
            if (auto* bar = dynamic_cast<CMenuBar*>(findById(kMenuBarId))) bar->checkItem(tag, options_[i] != 0);
            break;
        }
        // Also reached with a tag that no row has; the options are then unchanged and the same
        // flags are built again.
        applyOptions();
    }
    return 1;
}

void CVectorWindow::draw() {
    CZylWindow::draw();
    updateClip();
    if (!owner_) return;
    map_.surface.setViewport(0, 0, width, height, this);
    // A transparent window skips the clear, so what lies behind it shows through the map.
    if (!isTransparent()) {
        setDrawColorIndex(0);
        map_.surface.clear();
    }
    // Without a user vehicle the map keeps the centre it had.
    if (CWorldObject* user = situation ? situation->getUserVehicle() : nullptr) map_.setCenter(user->position());
    map_.setRangeNm(kMapRangeNm);
    // Half the width goes with the range, so the map follows a resize: in a window 600 wide, 300
    // pixels go with 150 miles.
    map_.setRangePixels(static_cast<float>(xSize) * 0.5f);
    map_.setPanOffset(panX_ + dragX_, panY_ + dragY_);
    map_.setLabelFont(uiFontSmal);
    map_.setHighlightFont(uiFontTall);
    {
        // Labels cut at the map's edge rather than vanish there, for this draw only.
        CBitFont* const fonts[2] = {uiFontSmal, uiFontTall};
        const CPartialClippingScope clipped(fonts);
        map_.draw();
    }
    if (uiFontMo12 && font != uiFontMo12) setFont(uiFontMo12);
}

void CVectorWindow::mouseNotice(SMouseNotice& mouse) {
    // The three tests are independent, so one double click can open details for an airport, a
    // navaid and a vehicle together. Traffic that is not a CVehicle opens nothing.
    if (mouse.isDoubleClick()) {
        if (CAirport* airport = map_.hoveredAirport()) openAirportDetail(airport->key.text());
        if (CNavaid* navaid = map_.hoveredNavaid()) openNavaidDetail(navaid);
        if (auto* vehicle = dynamic_cast<CVehicle*>(map_.hoveredTraffic())) openVehicleDetails(vehicle);
    }
    CZylWindow::mouseNotice(mouse);
}

CVectorWindow* openVectorWindow() { return findDesktopWindow<CVectorWindow>(kVectorWindowId); }

void toggleVectorWindow(bool alwaysNew) {
    if (!alwaysNew) {
        if (CVectorWindow* open = openVectorWindow()) {
            delete open;
            return;
        }
    }
    // The pointer can be dropped because a window is on the desktop once it is built, where
    // openVectorWindow finds it and a later toggle deletes it. With no situation, or a user object
    // that is not a CVehicle, the owner is null.
    new CVectorWindow(situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr);
}
