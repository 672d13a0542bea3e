/*
 * Draws two navigation panels with their lights and buttons, and a cylinder display with its
 * button. The two panels share CNavGpsPanelBase: fetchValue looks up the GPS radio and the
 * autopilot, and drawing and clicks then work on those two pointers, either of which may be null.
 * A click passes through the base's mouseDown, which calls the panel's pressButton only while the
 * autopilot is active. The cylinder gauges find their engine monitor the same way, through the
 * responder of their message. Places read from the panel file are relative to the gauge and are
 * added to its corner when drawing.
 */
#include "cockpit/gauges/navgpspanels.h"

#include <cstring>

#include "cockpit/gauges/areagauge.h"
#include "cockpit/gauges/setframe.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/vehicleradios.h"
#include "core/subsystems/indicators.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"

// The parent named in the record is CBitmapGauge, not CNavGpsPanelBase, and it is also where tags
// unknown to the panel are passed on.
const SClassInfo CRoverazNavGpsPanelGauge::classRecord("CRoverazNavGpsPanelGauge", makeTag("mngp"),
                                                       &newObject<CRoverazNavGpsPanelGauge>, &CBitmapGauge::classRecord,
                                                       0);
const SClassInfo CZylhawkNavGpsPanelGauge::classRecord("CZylhawkNavGpsPanelGauge", makeTag("sngp"),
                                                       &newObject<CZylhawkNavGpsPanelGauge>, &CBitmapGauge::classRecord,
                                                       0);
const SClassInfo CRoverazCHTIndicatorGauge::classRecord("CRoverazCHTIndicatorGauge", makeTag("mcht"),
                                                        &newObject<CRoverazCHTIndicatorGauge>,
                                                        &CBitmapGauge::classRecord, 0);
const SClassInfo CRoverazCHTButtonGauge::classRecord("CRoverazCHTButtonGauge", makeTag("mchb"),
                                                     &newObject<CRoverazCHTButtonGauge>, &CBitmapGauge::classRecord, 0);

namespace {

constexpr std::uint32_t kGpsRadioKind = 32;

// The kind of each of the Roveraz's fixed pictures: a frame set or a single bitmap.
struct SFixedLight {
    const char* file;
    // The panel file's tag that is followed by the light's x and y.
    const char* placeTag;
    // Decides which member of the light gets the picture. It has to agree with the drawing:
    // drawLight uses the bitmap, drawLightFrame the frame set.
    bool frameSet;
};
// Row i fills lights[i], which the drawing addresses as kNav, kGps and so on, so the rows must
// stay in the order of those constants.
constexpr SFixedLight kRoverazLights[CRoverazNavGpsPanelGauge::kLights] = {
    {"pmngpnav.pbm", "xnav", false}, {"pmngpgps.pbm", "xgps", false}, {"pmngpapr.pbg", "xapr", true},
    {"pmngparm.pbm", "xarm", false}, {"pmngpact.pbm", "xact", false}, {"pmngpcrs.pbg", "xcrs", true},
    {"pmngpobs.pbm", "xobs", false}, {"pmngpleg.pbm", "xleg", false}, {"pmngpmsg.pbm", "xmsg", false},
    {"pmngpwpt.pbm", "xwpt", false}, {"pmngpyaw.pbg", "xyaw", true},
};

struct SNamedLight {
    const char* file;
    // The tag by which a panel file replaces the default file name.
    const char* nameTag;
    const char* placeTag;
};
// Rows share their index with lights, as in the table above, but the files are only defaults.
constexpr SNamedLight kZylhawkLights[CZylhawkNavGpsPanelGauge::kLights] = {
    {"csngpnav.pbm", "bnav", "xnav"}, {"csngpgps.pbm", "bgps", "xgps"}, {"csngparm.pbm", "barm", "xarm"},
    {"csngpmsg.pbm", "bmsg", "xmsg"}, {"csngpwpt.pbm", "bwpt", "xwpt"},
};

// The annunciators' names are fixed or defaulted, not given by the panel file: one the
// aircraft does not ship stays dark.
void loadLight(SNavGpsLight& light, bool frameSet) {
    // Leaves before any loading, so both the bitmap and the frame set stay empty for a missing
    // name or file.
    if (light.fileName.isEmpty() || !fileExists("art", light.fileName.text())) return;
    if (frameSet)
        light.frames.load(light.fileName.text(), 0, 1);
    else
        light.bitmap.loadPBM(light.fileName.text());
}

// The corner comes in as 64 bits, so adding a place from the panel file cannot overflow.
void drawLight(const SNavGpsLight& light, std::int64_t left, std::int64_t top) {
    drawBitmapAt(light.bitmap, left + light.x, top + light.y);
}

void drawLightFrame(const SNavGpsLight& light, int frame, std::int64_t left, std::int64_t top) {
    drawSetFrame(light.frames, frame, left + light.x, top + light.y);
}

void readPlace(CStream& stream, SNavGpsLight& light) {
    stream.readInt(light.x);
    stream.readInt(light.y);
}

}  // namespace

// ---- shared ----

void CNavGpsPanelBase::fetchValue() {
    CGauge::fetchValue();
    // Both pointers are looked up anew on every fetch. A radio or responder of another type casts
    // to null, which the users of these pointers test for.
    gps = dynamic_cast<CKLN89GPSRadio*>(findRadioByKind(vehicle, kGpsRadioKind, 1));
    autopilot = dynamic_cast<CAutopilotPanel*>(message.responder);
}

// True also guarantees that autopilot is not null, which toggleNavSource and the pressButton
// methods rely on.
bool CNavGpsPanelBase::autopilotActive() const { return autopilot && autopilot->isActive(); }

// Position 1 goes to -1, and every other position, 0 included, goes to 1. The caller must have
// checked the autopilot pointer, as mouseDown does.
void CNavGpsPanelBase::toggleNavSource() {
    autopilot->setFcsSwitchPosition(autopilot->fcsSwitchPosition() == 1 ? -1 : 1);
}

// The answer is 0 whether or not a button was hit; what pressButton returns is not passed on.
int CNavGpsPanelBase::mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) {
    if (autopilotActive()) pressButton(px, py);
    return 0;
}

void CNavGpsPanelBase::drawSourceAndGps(std::int64_t left, std::int64_t top, SNavGpsLight& nav, SNavGpsLight& gpsLight,
                                        SNavGpsLight& msg, SNavGpsLight& wpt) {
    if (autopilotActive()) {
        // A position of 1 or more lights nav, -1 or less lights GPS, and 0 lights neither.
        const std::int32_t source = autopilot->fcsSwitchPosition();
        if (source >= 1) drawLight(nav, left, top);
        if (source <= -1) drawLight(gpsLight, left, top);
    }
    // The message and waypoint lights need only the GPS, not an active autopilot. The waypoint
    // light needs both of its conditions at once.
    if (!gps) return;
    if (gps->messagePending()) drawLight(msg, left, top);
    if (gps->waypointAlert() && gps->waypointSecondCondition()) drawLight(wpt, left, top);
}

// ---- the Roveraz ----

CRoverazNavGpsPanelGauge::CRoverazNavGpsPanelGauge() {
    // The names are fixed, so the pictures can load before the panel file is read; the file only
    // supplies their places.
    for (int i = 0; i < kLights; ++i) {
        lights[i].fileName = kRoverazLights[i].file;
        loadLight(lights[i], kRoverazLights[i].frameSet);
    }
}

int CRoverazNavGpsPanelGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kLights; ++i) {
        if (tag != makeTag(kRoverazLights[i].placeTag)) continue;
        readPlace(stream, lights[i]);
        return kHandled;
    }
    // Each button's own name serves as its tag, so a button added to buttons() is read here
    // without further code.
    for (CClickArea* area : buttons()) {
        if (tag != makeTag(area->name)) continue;
        area->readFrom(stream, 1);
        return kHandled;
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CRoverazNavGpsPanelGauge::readFinished() {
    CBitmapGauge::readFinished();
    // Done after all tags are read, so it does not matter whether the file gives the gauge's
    // position before or after its buttons.
    for (CClickArea* area : buttons()) area->setOffset(x, y);
}

void CRoverazNavGpsPanelGauge::drawNeedles() {
    // Widened before the first addition, because x plus the draw offset could already exceed 32
    // bits. With x 100, an offset of -20 and a light at 5, the light lands at 85.
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    if (!autopilotActive()) {
        // Without an active autopilot the three frame sets rest on frame 0; this branch must not
        // touch the pointer, which may be null.
        for (const int light : {kApr, kCrs, kYaw}) drawLightFrame(lights[light], 0, left, top);
    } else {
        drawLightFrame(lights[kYaw], autopilot->isYawDamperOn() ? 1 : 0, left, top);
    }
    // Lit whenever a GPS radio was found, whatever the autopilot does.
    if (gps) drawLight(lights[kObs], left, top);
    drawSourceAndGps(left, top, lights[kNav], lights[kGps], lights[kMsg], lights[kWpt]);
}

// Only the nav and yaw buttons act; the other three serve for help and cursor. Callers must have
// made sure that the autopilot is active, since both branches use it unchecked.
bool CRoverazNavGpsPanelGauge::pressButton(std::int32_t px, std::int32_t py) {
    if (navButton.contains(px, py)) {
        toggleNavSource();
        return true;
    }
    if (yawButton.contains(px, py)) {
        autopilot->setYawDamper(autopilot->isYawDamperOn() ? 0 : 1);
        return true;
    }
    return false;
}

void CRoverazNavGpsPanelGauge::showHelp(int px, int py) {
    // An area that has answered ends the search; otherwise the gauge shows its own help.
    if (showAreaHelp(*this, {&navButton, &aprButton, &crsButton, &msgButton, &yawButton}, px, py)) return;
    CGauge::showHelp(px, py);
}

int CRoverazNavGpsPanelGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setAreaCursor(*this, {&navButton, &aprButton, &crsButton, &msgButton, &yawButton}, px, py);
}

void CRoverazNavGpsPanelGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    // Read back instead of using level, so that buttons and lights get the value the base class
    // settled on.
    const float lit = getBrightness();
    for (CClickArea* area : buttons()) area->setBrightness(lit);
    for (SNavGpsLight& light : lights) {
        // A light holds either a bitmap or a frame set, or neither when its file was missing, so
        // each is tested before use.
        if (!light.bitmap.isEmpty()) light.bitmap.setBrightness(lit);
        if (light.frames.count > 0) light.frames.setBrightness(lit);
    }
}

void CRoverazNavGpsPanelGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    // Goes by the table and not by what was loaded, so files that were missing at loading are
    // asked for too.
    for (const SFixedLight& light : kRoverazLights) findArtFile(light.file, list);
}

// ---- the Zylhawk ----

CZylhawkNavGpsPanelGauge::CZylhawkNavGpsPanelGauge() {
    // Only the default names are set here. Loading waits for readFinished, because a name tag may
    // still replace them.
    for (int i = 0; i < kLights; ++i) lights[i].fileName = kZylhawkLights[i].file;
}

int CZylhawkNavGpsPanelGauge::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kLights; ++i) {
        if (tag == makeTag(kZylhawkLights[i].nameTag)) {
            // An empty name is allowed and switches the light off: loadLight and findArtFiles both
            // skip it.
            stream.readString(lights[i].fileName);
            return kHandled;
        }
        if (tag == makeTag(kZylhawkLights[i].placeTag)) {
            readPlace(stream, lights[i]);
            return kHandled;
        }
    }
    for (CClickArea* area : {&navButton, &aprButton}) {
        if (tag != makeTag(area->name)) continue;
        area->readFrom(stream, 1);
        return kHandled;
    }
    return CBitmapGauge::handleTag(tagText, stream);
}

void CZylhawkNavGpsPanelGauge::readFinished() {
    CBitmapGauge::readFinished();
    // The names are final only now. All five pictures are single bitmaps, hence false.
    for (SNavGpsLight& light : lights) loadLight(light, false);
    navButton.setOffset(x, y);
    aprButton.setOffset(x, y);
}

void CZylhawkNavGpsPanelGauge::drawNeedles() {
    // Unlike the Roveraz, this panel goes wholly dark without an active autopilot, the GPS lights
    // included.
    if (!autopilotActive()) return;
    const std::int64_t left = std::int64_t{x} + drawOffsetX, top = std::int64_t{y} + drawOffsetY;
    drawAreaFrame(navButton, left, top, 1);
    drawAreaFrame(aprButton, left, top, 1);
    drawSourceAndGps(left, top, lights[kNav], lights[kGps], lights[kMsg], lights[kWpt]);
}

bool CZylhawkNavGpsPanelGauge::pressButton(std::int32_t px, std::int32_t py) {
    // The nav button is the only one that acts; the apr button has just help, a cursor and a
    // picture.
    if (!navButton.contains(px, py)) return false;
    toggleNavSource();
    return true;
}

void CZylhawkNavGpsPanelGauge::showHelp(int px, int py) {
    if (showAreaHelp(*this, {&navButton, &aprButton}, px, py)) return;
    CGauge::showHelp(px, py);
}

int CZylhawkNavGpsPanelGauge::setCursor(std::int32_t px, std::int32_t py) {
    return setAreaCursor(*this, {&navButton, &aprButton}, px, py);
}

// The trainer's lights keep the brightness they were loaded with.
void CZylhawkNavGpsPanelGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    navButton.setBrightness(getBrightness());
    aprButton.setBrightness(getBrightness());
}

void CZylhawkNavGpsPanelGauge::findArtFiles(StringList& list) {
    CBitmapGauge::findArtFiles(list);
    navButton.findArtFiles(list);
    aprButton.findArtFiles(list);
    // Uses the current names, so after reading it lists the replacements from the panel file
    // rather than the defaults.
    for (const SNavGpsLight& light : lights)
        if (!light.fileName.isEmpty()) findArtFile(light.fileName.text(), list);
}

// ---- the CHT cylinder select ----

int CRoverazCHTIndicatorGauge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("xoff"):
            // One x for each cylinder, in order, while yoff below gives a single y for all: the
            // marks stand in one row.
            for (std::int32_t& offset : cylinderX) stream.readInt(offset);
            return kHandled;
        case makeTag("yoff"):
            stream.readInt(cylinderY);
            return kHandled;
        default:
            return CBitmapGauge::handleTag(tagText, stream);
    }
}

void CRoverazCHTIndicatorGauge::fetchValue() {
    CGauge::fetchValue();
    // Null when the responder is something other than an engine monitor; nothing is drawn then.
    monitor = dynamic_cast<CEngineMonitor*>(message.responder);
}

void CRoverazCHTIndicatorGauge::drawNeedles() {
    if (!monitor || !monitor->isActive()) return;
    const std::int32_t cylinder = monitor->getCylinder();
    // Cylinders count from 1, the array from 0: cylinder 3 uses cylinderX[2]. Zero or a number
    // past the last cylinder would index outside the array, so it draws nothing.
    if (cylinder < 1 || cylinder > kCylinders) return;
    drawBitmapAt(bitmap, std::int64_t{x} + drawOffsetX + cylinderX[cylinder - 1],
                 std::int64_t{y} + drawOffsetY + cylinderY);
}

void CRoverazCHTButtonGauge::fetchValue() {
    CGauge::fetchValue();
    monitor = dynamic_cast<CEngineMonitor*>(message.responder);
}

// Pointer position and mouse button are ignored, so any press handed to this gauge counts. It
// passes 0, which is below the numbers the indicator draws.
int CRoverazCHTButtonGauge::mouseDown(std::int32_t, std::int32_t, std::int32_t, CEventHandler**) {
    if (monitor) monitor->setCylinder(0);
    return 0;
}
