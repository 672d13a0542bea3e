/*
 * Runs an instrument panel: it finds and reads the panel's description file, builds the gauges and
 * lights named there, and scrolls, lights and hit-tests the result. activate loads in a fixed
 * order: file, art, prepare, brightness. unload deletes it all and clears loaded, so the next
 * activate reads again. update is the per-frame entry: it reloads for a new screen height or day
 * phase, applies pending scroll speed and polls the lights. The scroll position is shared by gauge
 * drawing, hit tests and the 3D window, so scrolling functions end by moving the gauges.
 */
#include "cockpit/framework/cockpit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/cockpitlight.h"
#include "cockpit/framework/gauge.h"
#include "core/base/framestep.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/input/mouse.h"
#include "core/models/camera.h"
#include "core/object/msgreader.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/packedbitmap.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"

std::int32_t cockpitToolTipShown = 0;
int mouseScrollingEnabled = 1;
// When 0, setupView leaves the viewport alone.
int autoStretchMainWindow = 1;
int forceFullWidthMainWindow = 0;
// Puts the .IFN and .IFR files ahead of .VFN and .VFR in the panel file search; read at load time
// and when the day phase turns.
int useIFRPanels = 0;

namespace {

constexpr std::uint32_t kPanelLightKey = makeTag("acpl");

// Answers 1 even when the target is not a cockpit; in that case nothing is toggled.
int panelLightKeyCallback(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* cockpit = dynamic_cast<CCockpit*>(target)) cockpit->toggleLights();
    return 1;
}

// The comparison ends at a common terminator, so two tags shorter than four characters are equal
// only when they have the same length and text.
bool sameFour(const char* a, const char* b) { return std::strncmp(a, b, 4) == 0; }

// The text of name before its last '.', all of it without one.
StringSB panelStem(const StringSB& name) {
    // The last dot counts: "a.b.pnl" gives "a.b".
    const char* text = name.text();
    const char* dot = std::strrchr(text, '.');
    StringSB stem;
    if (!dot) {
        stem = text;
        return stem;
    }
    std::string head(text, static_cast<std::size_t>(dot - text));
    stem = head.c_str();
    return stem;
}

StringSB withExtension(const StringSB& stem, const char* extension) {
    std::string text = stem.text();
    text += extension;
    StringSB out;
    out = text.c_str();
    return out;
}

StringSB heightExtension(int height) {
    char buffer[16];
    // The height is padded with spaces to three places and never cut: 768 gives ".768" and 1024
    // gives ".1024". Sixteen characters hold the dot, the longest int and the terminator.
    std::snprintf(buffer, sizeof buffer, ".%3d", height);
    StringSB out;
    out = buffer;
    return out;
}

bool panelFileExists(const StringSB& fileName) { return fileExists("data", fileName.text()) != 0; }

// Phase 1 is day. Without a situation the panel is treated as a day panel.
int dayPhaseNow() { return situation ? situation->getDayPhase() : 1; }

float daylightLevel() {
    if (!situation) return 1.0f;
    // A negative ambient level counts as full daylight, the same as having no situation.
    return situation->ambientLevel < 0.0f ? 1.0f : situation->ambientLevel;
}

}  // namespace

CGaugeList::CGaugeList(bool referencesOnly) : DSTypedList(referencesOnly) {}
CGaugeList::~CGaugeList() = default;

// ---------------------------------------------------------------------------------------------

CCockpit::CCockpit() : lightSwitch(this) {
    scrollY = ySize / 2;
    // Held apart until both have loaded: a missing one is fatal, and may unwind from here.
    auto left = std::make_unique<CPackedBitmap>();
    left->loadPBM("divileft.pbm");
    auto right = std::make_unique<CPackedBitmap>();
    right->loadPBM("divirght.pbm");
    dividerLeft = left.release();
    dividerRight = right.release();
    keys = new CControlManager(1);
    keys->setTarget(this);
    keys->bind(kPanelLightKey, &panelLightKeyCallback);
}

CCockpit::~CCockpit() {
    // The gauges go first, while the key manager and the divider art still exist.
    unload();
    if (keys) keys->setActive(nullptr);
    delete keys;
    keys = nullptr;
    delete dividerLeft;
    delete dividerRight;
}

int CCockpit::command(std::uint32_t flags) {
    if (flags == kPanelLightKey) {
        toggleLights();
        return 1;
    }
    return CEventHandler::command(flags);
}

// ---- reading -------------------------------------------------------------------------------

void CCockpit::readFinished() {
    // The view position and the home entries must be read before this runs: the sign of view3DY
    // picks the scroll mode and the divider's starting row, and goHome picks its entry from the
    // home table.
    hoverGauge = nullptr;
    hoverTime = 0;
    if (scrolling) {
        // Mode 1 is for a 3D view that starts above the panel's top and puts the divider on the
        // first row; mode 2 puts it on the last row. setupView uses the mode to decide which edge
        // of the 3D window gives way to the divider.
        scrollMode = view3DY < 0 ? 1 : 2;
        dividerY = scrollMode == 1 ? 0 : ySize - 1;
    }
    goHome();
}

int CCockpit::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("3Dsz"):
            readPanelInt(stream, view3DWidth);
            readPanelInt(stream, view3DHeight);
            return kHandled;
        case makeTag("3Dxy"):
            readPanelInt(stream, view3DX);
            readPanelInt(stream, view3DY);
            return kHandled;
        case makeTag("clao"):
            // Sets both light bits: bit 0 means the lights are on, bit 1 locks them so that
            // toggleLights leaves them alone.
            lightFlags |= 3u;
            return kHandled;
        case makeTag("dlid"):
            tagToString(stream.readCode(), lightId);
            return kHandled;
        case makeTag("gage"): {
            const std::uint32_t classTag = stream.readCode();
            CGauge* gauge = createGauge(classTag);
            if (!gauge) return kHandled;
            // The gauge gets its vehicle and panel before it reads its own description, and joins
            // the lists only afterwards, since addGauge asks it which passes it wants.
            gauge->connect(vehicle, this);
            gauge->readFrom(stream, 1);
            addGauge(gauge);
            return kHandled;
        }
        case makeTag("home"): {
            std::int32_t entry[3] = {};
            // All three numbers are read even when the table is full, so that the stream stays in
            // step; a sixth entry is then dropped.
            for (std::int32_t& v : entry) readPanelInt(stream, v);
            if (homeCount < 5) {
                std::copy(entry, entry + 3, home[homeCount]);
                ++homeCount;
            }
            return kHandled;
        }
        case makeTag("isiz"):
            readPanelInt(stream, panelWidth);
            readPanelInt(stream, panelHeight);
            return kHandled;
        case makeTag("keep"):
            keep = 1;
            return kHandled;
        case makeTag("lite"): {
            if (!lights) lights = new CCockpitLightList;
            auto* light = new CCockpitLight(vehicle);
            light->readFrom(stream, 1);
            lights->append(light);
            return kHandled;
        }
        case makeTag("mlsw"): {
            EventMessageReader reader(lightSwitch);
            reader.readFrom(stream, 1);
            // Set after the read, so the panel replaces whatever receiver the message held until
            // then.
            lightSwitch.receiver = this;
            lightSwitchRead = true;
            return kHandled;
        }
        case makeTag("panl"):
            stream.readString(panelName);
            // Either spelling of null means a panel without art; the empty name makes
            // loadPanelBitmap return at once.
            if (std::strcmp(panelName.text(), "NULL") == 0 || std::strcmp(panelName.text(), "null") == 0)
                panelName = "";
            return kHandled;
        case makeTag("scrl"):
            scrolling = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCockpit::loadPanelFile(const char* baseName) {
    const bool day = dayPhaseNow() == 1;
    nightPanel = 0;
    otherPhaseMissing = false;
    StringSB base;
    base = baseName ? baseName : "";
    const StringSB stem = panelStem(base);

    struct SCandidate {
        const char* extension;  // null: the screen-height variant
        int night;
    };
    // At most six entries are filled. At night with useIFRPanels set and a height of 768 the order
    // is .768, .IFN, .IFR, .VFN, .VFR, .PNL; by day without it, .768, .VFR, .PNL. The first file
    // that exists and opens wins.
    SCandidate candidates[8];
    int count = 0;
    candidates[count++] = {nullptr, 0};
    if (useIFRPanels) {
        if (!day) candidates[count++] = {".IFN", 1};
        candidates[count++] = {".IFR", 0};
    }
    if (!day) candidates[count++] = {".VFN", 1};
    candidates[count++] = {".VFR", 0};
    candidates[count++] = {".PNL", 0};

    for (int i = 0; i < count; ++i) {
        const StringSB fileName =
            withExtension(stem, candidates[i].extension ? candidates[i].extension : heightExtension(ySize).text());
        if (!panelFileExists(fileName)) continue;
        CPodFileStream stream("data", fileName.text(), "rb", "none", CStream::kTextMode);
        if (!stream.isOpen()) continue;
        nightPanel = candidates[i].night;
        // A panel file need not name every field, so values of the previous panel are reset before
        // the read. The gauges and lights are not reset here; unload must have removed them.
        clearFileFields();
        readFrom(stream, 1);
        // From here on name is the file really read. Later searches cut it back to its stem, so a
        // panel found as .VFR can still become .VFN.
        name = fileName;
        if (candidates[i].extension)
            flags |= 1u;
        else
            flags &= ~1u;
        loadedForHeight = ySize;
        return;
    }
    // Searched for this height: without this every frame's update would search again.
    loadedForHeight = ySize;
}

void CCockpit::clearFileFields() {
    panelName = "";
    view3DX = view3DY = view3DWidth = view3DHeight = 0;
    panelWidth = panelHeight = 0;
    homeCount = 0;
    // Fifteen is five entries of three numbers: screen height, scroll x and scroll y.
    std::fill(&home[0][0], &home[0][0] + 15, 0);
    keep = 0;
    scrolling = 0;
    scrollMode = 0;
    std::memcpy(lightId, "ambi", sizeof lightId);
    lightFlags &= ~2u;  // the lock; whether the lights are on is the pilot's
    lightSwitchRead = false;
}

void CCockpit::loadPanelBitmap() {
    if (panelName.length() == 0 || panelBitmap) return;
    panelBitmap = new CPackedBitmap;
    panelBitmap->loadPBM(panelName.text());
    // The art's size replaces the one given by the isiz tag, which therefore counts only for
    // panels without art.
    panelWidth = panelBitmap->width;
    panelHeight = panelBitmap->height;
    const StringSB edgeFile = withExtension(panelStem(panelName), ".AAI");
    if (fileExists("ART", edgeFile.text())) {
        edges = new SEdgeList;
        readEdgeList(edgeFile.text(), *edges);
    }
}

void CCockpit::unload() {
    // The gauges are deleted through this list alone; the three other lists hold the same pointers
    // and are just emptied.
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) delete gauges.at(i);
    gauges.removeAll();
    drawList.removeAll();
    secondList.removeAll();
    thirdList.removeAll();
    // These pointers lead to gauges that no longer exist, so they have to go together with the
    // lists.
    hoverGauge = nullptr;
    hoverTime = 0;
    highlightedGauge = nullptr;
    pressTarget = nullptr;
    delete edges;
    edges = nullptr;
    delete panelBitmap;
    panelBitmap = nullptr;
    delete lights;
    lights = nullptr;
    loaded = 0;
}

// ---- identity and life ---------------------------------------------------------------------

int CCockpit::isLightOn(const char* lightTag) {
    // The ambient light counts as on whatever the light switch says.
    if (sameFour(lightTag, "ambi")) return 1;
    const CCockpitLight* light = findLight(lightTag);
    if (!light) return 0;
    return isLightOnFor(light);
}

void CCockpit::setIdentity(const char* newName, const char* newTag) {
    name = newName ? newName : "";
    std::memset(tag, 0, sizeof tag);
    if (newTag) std::strncpy(tag, newTag, 4);
}

void CCockpit::activate() {
    if (!active) {
        if (!loaded) {
            // The order matters: the file names the art, the art sets the panel's size, and
            // prepare needs the gauges and lights the file created.
            loadPanelFile(name.text());
            loadPanelBitmap();
            prepare();
            // New art and gauges start at full brightness; the level the panel had still holds.
            applyBrightness();
            loaded = 1;
        }
        active = 1;
    }
    keys->setActive(this);
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->setActive(1);
    // Moves nothing by itself, but brings the scroll position into its limits, which goHome does
    // not check, and places the gauges.
    scrollBy(0, 0);
}

void CCockpit::deactivate() {
    // The pointer is let go first, while a gauge that may be holding it still exists.
    if (situation) situation->pointerUp(0, 0, 0);
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->setActive(0);
    // A panel with the keep tag stays loaded, so its next activation skips the file search and the
    // reading.
    if (active && !keep) unload();
    active = 0;
    arrowActive = 0;
    highlightedGauge = nullptr;
    pressTarget = nullptr;
    dividerHeld = 0;
    dragging = 0;
    keys->setActive(nullptr);
}

void CCockpit::setVehicle(CVehicle* newVehicle) {
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->connect(newVehicle, this);
    if (lights)
        for (std::uint32_t i = 1; i <= lights->count(); ++i) lights->at(i)->setVehicle(newVehicle);
    // The old vehicle is detached before the new one is stored, so the cockpit has one vehicle as
    // a receiver at a time.
    if (vehicle) removeReceiver(vehicle);
    vehicle = newVehicle;
    if (vehicle) addReceiver(vehicle);
}

void CCockpit::collectPanelFiles(StringList& list) {
    if (name.length() == 0) return;
    const StringSB saved = name;
    // The stem is taken once before the loop, and the name is put back at the end, so collecting
    // does not leave another file's name behind.
    const StringSB stem = panelStem(saved);
    static const char* const kExtensions[] = {".480", ".600", ".624", ".768", ".PNL", ".VFR", ".IFR"};
    for (const char* extension : kExtensions) {
        const StringSB fileName = withExtension(stem, extension);
        if (!panelFileExists(fileName)) continue;
        StringSB path;
        path = (std::string("data\\") + fileName.text()).c_str();
        list.append(new StringSB(path));
        collectFromPanelFile(path.text(), list);
    }
    name = saved;
}

void CCockpit::collectGaugeFilesB(StringList& list) {
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->findExtraFiles(list);
}

void CCockpit::collectGaugeFilesC(StringList& list) {
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->findSharedFiles(list);
    findArtFile("divileft.pbm", list);
    findArtFile("divirght.pbm", list);
}

void CCockpit::collectFromPanelFile(const char* path, StringList& list) {
    // Reading fills the cockpit itself, so the current panel has to go first; this leaves it
    // inactive, with the gauges of the file read last.
    deactivate();
    unload();
    CFileStream stream("", path, "rb", "none", 1, CStream::kTextMode);
    if (!stream.isOpen()) return;
    clearFileFields();
    readFrom(stream, 1);
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->findArtFiles(list);
    if (panelName.length() == 0) return;
    list.append(new StringSB((std::string("art\\") + panelName.text()).c_str()));
    const StringSB stem = panelStem(panelName);
    // The .ACT file is listed without a check; the .AAI file below is listed only if it exists.
    list.append(new StringSB((std::string("art\\") + withExtension(stem, ".ACT").text()).c_str()));
    const StringSB edgeFile = withExtension(stem, ".AAI");
    if (fileExists("art", edgeFile.text())) list.append(new StringSB((std::string("art\\") + edgeFile.text()).c_str()));
}

// ---- scrolling -----------------------------------------------------------------------------

void CCockpit::repositionGauges() {
    // The signs differ: a larger scrollX moves the panel left, a larger scrollY moves it down.
    // With a scroll of 100, 50 a gauge at panel point 300, 20 appears at 200, 70.
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->setDrawOffset(-scrollX, scrollY);
}

void CCockpit::getHome(std::int32_t (&out)[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (homeCount == 0) return;
    // The first entry is the fallback when none matches the screen height exactly. Without any
    // entries the result is all zero.
    int chosen = 0;
    for (int i = 0; i < homeCount; ++i)
        if (home[i][0] == ySize) {
            chosen = i;
            break;
        }
    std::copy(home[chosen], home[chosen] + 3, out);
}

void CCockpit::goHome() {
    std::int32_t entry[3];
    getHome(entry);
    scrollX = entry[1];
    scrollY = entry[2];
    repositionGauges();
}

void CCockpit::scrollTo(int x, int y) {
    if (x == scrollX && y == scrollY) return;
    scrollX = x;
    scrollY = y;
    repositionGauges();
}

void CCockpit::getScroll(int& x, int& y) const {
    x = scrollX;
    y = scrollY;
}

void CCockpit::addScrollSpeed(int dx, int dy) {
    // The speeds add up until the next update, which uses them as one frame's movement in pixels
    // and clears them. A speed already pending also keeps the mouse from scrolling at the screen
    // edge in that frame.
    scrollSpeedX += dx;
    scrollSpeedY += dy;
}

float CCockpit::scrollFraction() const {
    if (!panelBitmap) return 0.0f;
    // Maps the scroll to -1 at the left end and 1 at the right. With art 1000 wide on a screen of
    // 600 the span is 400, and a scrollX of 100 gives 0.25 * 2 - 1 = -0.5. Art as wide as the
    // screen cannot scroll and gives -1, which avoids dividing by zero.
    const int span = panelBitmap->width - xSize;
    if (span == 0) return -1.0f;
    const float f = static_cast<float>(std::abs(scrollX)) / static_cast<float>(span) * 2.0f - 1.0f;
    return std::clamp(f, -1.0f, 1.0f);
}

void CCockpit::scrollBy(int dx, int dy) {
    const int w = xSize, h = ySize;
    const int minX = std::min(view3DX, 0);
    // The right limit lets the wider of panel and 3D view reach the screen's right edge: a panel
    // 1000 wide with its view inside it scrolls from 0 to 400 on a screen of 600. The outer max
    // keeps the range from turning round when the content is narrower than the screen.
    const int maxX = std::max(std::max(panelWidth, view3DX + view3DWidth) + minX - w, minX);
    int minY, maxY;
    if (view3DY > 0) {
        if (view3DY + view3DHeight < panelHeight) {
            minY = 0;
            maxY = view3DHeight + h - view3DY;
        } else {
            // The view reaches the panel's bottom or passes it, so the panel scrolls between
            // bottom aligned and top aligned: 800 rows on a screen of 600 give -200 to 0.
            minY = h - panelHeight;
            maxY = 0;
        }
    } else {
        minY = h - panelHeight;
        const int reach = scrollY + view3DHeight + view3DY;
        maxY = reach > scrollY + panelHeight ? reach : std::abs(view3DY);
    }
    scrollX += dx;
    scrollY += dy;
    // The lower limit is applied first, so where the two limits cross the upper one wins.
    if (scrollX < minX) scrollX = minX;
    if (scrollX > maxX) scrollX = maxX;
    if (scrollY < minY) scrollY = minY;
    if (scrollY > maxY) scrollY = maxY;
    repositionGauges();
}

int CCockpit::setupView() {
    if (!shown) return 0;
    // The zoom is set again even when the viewport is left alone below.
    CCamera::currentZoom = 0xA000;
    if (!autoStretchMainWindow) return 1;
    if (!panelBitmap) return 1;
    // The main window is the screen.
    const int w = xSize, h = ySize;
    const int left = 0;
    const int right = w;
    // The 3D view is placed in panel coordinates, so its screen rows move with the vertical
    // scroll.
    const int t0 = scrollY + view3DY;
    const int b0 = t0 + view3DHeight;
    int top = std::clamp(t0, 0, h - 1);
    if (scrollMode == 2) {
        // The unclamped row is tested when it is not negative, so a view that starts below the
        // screen still counts as lying beyond the divider and is pulled up to just above it.
        const int tested = t0 < 0 ? top : t0;
        if (tested > dividerY) top = dividerY - 1;
        top = std::clamp(top, 0, h - 1);
    }
    int bottom = std::clamp(b0, 0, h - 1);
    if (scrollMode == 1 && bottom < dividerY) bottom = dividerY + 1;
    // The window keeps at least 20 rows. On a screen of 600 with top 590 and bottom 599, 590 + 20
    // passes the last row, so the window becomes 580 to 599.
    if (bottom - top < 20) {
        bottom = top + 20;
        if (bottom >= h - 1) {
            bottom = h - 1;
            top = h - 20;
        }
    }
    CMini3D::setViewport(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom));
    return 1;
}

// ---- per frame -----------------------------------------------------------------------------

void CCockpit::update() {
    // Comes first, so that the rest of the frame works with the panel that fits the current
    // height.
    if (loadedForHeight != ySize) reload(1);
    // The other phase's file is looked for once a phase: missing, it stays missing until the
    // phase turns or the panel is read again, and looking costs a file search every frame.
    const bool day = dayPhaseNow() == 1;
    // True when a night panel is up by day or a day panel by night. It reads nightPanel at each
    // call, because switchDayNight may load another file between the two calls.
    const auto otherPhaseWanted = [this, day] { return day == (nightPanel != 0); };
    if (!otherPhaseWanted()) {
        otherPhaseMissing = false;
    } else if (!otherPhaseMissing) {
        switchDayNight();
        otherPhaseMissing = otherPhaseWanted();
    }
    if (scrolling) {
            const int w = xSize, h = ySize;
        const int mx = situation ? situation->mouseX : 0;
        const int my = situation ? situation->mouseY : 0;
        const bool allowed = !overDividerHandle(mx, my);
        if (mouseScrollingEnabled) {
            if (allowed && !arrowActive && pointerShown() && !situation->isMouseCaptured() && scrollSpeedX == 0 &&
                scrollSpeedY == 0 && shown) {
                // frameStep counts 65536 to the second. A frame of a twentieth of a second moves
                // the panel 15 pixels sideways or 10 vertically.
                const double seconds = frameStep / 65536.0;
                if (mx <= 0) scrollSpeedX = static_cast<int>(seconds * -300.0);
                if (mx >= w - 1) scrollSpeedX = static_cast<int>(seconds * 300.0);
                if (my <= 0) scrollSpeedY = static_cast<int>(seconds * 200.0);
                if (my >= h - 1) scrollSpeedY = static_cast<int>(seconds * -200.0);
                if (mx > 0 && mx < w - 1 && my > 0 && my < h - 1) edgeScrollSuppressed = 0;
            }
        } else {
            edgeScrollSuppressed = 0;
        }
        if (scrollSpeedX != 0 || scrollSpeedY != 0) {
            // After a reload the pending speed is thrown away until the mouse has been seen inside
            // the screen, so a pointer resting at the edge does not drag the new panel off its
            // home. An active arrow overrides this.
            if (!(edgeScrollSuppressed && !arrowActive)) scrollBy(scrollSpeedX, scrollSpeedY);
            scrollSpeedX = scrollSpeedY = 0;
            setupView();
        }
    } else {
        scrollSpeedX = scrollSpeedY = 0;
    }
    pollLights(0);
}

void CCockpit::reload(int force) {
    // Set even when nothing is read again below.
    edgeScrollSuppressed = 1;
    if (loadedForHeight == ySize && !force) return;
    if (!fallbackFile() || force) {
        const bool wasActive = active != 0;
        deactivate();
        // deactivate spares a panel marked keep, so this explicit unload is what makes sure the
        // file is read anew. wasActive is taken before, because deactivate clears active.
        unload();
        if (wasActive) activate();
    }
    goHome();
}

// ---- brightness and lights -----------------------------------------------------------------

void CCockpit::setAmbientBrightness(float level) {
    // An unchanged level returns early, so calling this every frame does not touch the art and the
    // gauges.
    if (level == ambientBrightness) return;
    ambientBrightness = level;
    applyBrightness();
}

CCockpitLight* CCockpit::findLight(const char* lightTag) const {
    if (!lights || !lightTag) return nullptr;
    for (std::uint32_t i = 1; i <= lights->count(); ++i)
        if (lights->at(i)->matches(lightTag)) return lights->at(i);
    return nullptr;
}

float CCockpit::lightLevelFor(const CCockpitLight* light) const {
    if (!light) return ambientBrightness;
    const bool night = dayPhaseNow() != 1;
    // At night the panel's light switch works every light of the panel, not only the one lighting its art.
    if (night && (lightFlags & 3u) == 0) return ambientBrightness;
    const bool locked = (lightFlags & 2u) != 0;
    if (light->isOn() == 1 || locked) {
        if (light->isAmbient()) {
            // In reduced daylight the brighter of the two wins: light 0.7 and ambient 0.5 give 0.7
            // at a daylight of 0.8, but 0.5 at 0.95.
            if (daylightLevel() < 0.9f) return std::max(light->level, ambientBrightness);
            return ambientBrightness;
        }
        // At night a light dimmed below the daylight still leaves the gauge at the daylight.
        if (light->isOn() == 1) return night ? std::max(light->level, ambientBrightness) : light->level;
    }
    return ambientBrightness;
}

float CCockpit::brightnessOf(const char* lightTag) const {
    if (sameFour(lightTag, "ambi")) return ambientBrightness;
    const CCockpitLight* light = findLight(lightTag);
    // An unknown light reads as 0, whereas lightLevelFor answers the ambient brightness for a null
    // light.
    return light ? light->level : 0.0f;
}

void CCockpit::setLightLevel(const char* lightTag, float level) {
    if (sameFour(lightTag, "ambi")) {
        setAmbientBrightness(level);
    } else if (CCockpitLight* light = findLight(lightTag)) {
        light->setLevel(level);
        // Read back now, so the level applied below is the new one and not the last frame's.
        light->poll();
    }
    applyBrightness();
}

int CCockpit::isLightOnFor(const CCockpitLight* light) const {
    if (!light) return 0;
    // The light's own state counts only while the panel lights are on or locked.
    return (lightFlags & 3u) ? (light->isOn() == 1 ? 1 : 0) : 0;
}

void CCockpit::applyBrightness() {
    // The light named by the dlid tag lights the art. It can only raise the brightness: ambient
    // 0.3 and light 0.8 give 0.8 when it is on, and 0.3 when it or the panel lights are off.
    const CCockpitLight* light = findLight(lightId);
    const bool lightsOff = (lightFlags & 3u) == 0;
    if (lightsOff || !light || light->isOn() != 1)
        appliedBrightness = ambientBrightness;
    else
        appliedBrightness = std::max(ambientBrightness, light->level);
    if (panelBitmap) panelBitmap->setBrightness(appliedBrightness);
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->setBrightness(appliedBrightness);
}

void CCockpit::pollLights(int force) {
    bool applied = false;
    if (lightSwitchRead && (lightSwitch.responder || lightSwitch.receiver)) {
        lightSwitch.sendAction(kMessageGetData);
        // Without a responder nobody holds the switch state, so bit 0 stays as toggleLights left
        // it.
        if (lightSwitch.responder) {
            const std::uint32_t on = lightSwitch.intValue() != 0 ? 1u : 0u;
            if (on != (lightFlags & 1u)) {
                lightFlags = (lightFlags & ~1u) | on;
                applyBrightness();
                applied = true;
            }
        }
    }
    bool changed = false;
    if (lights)
        for (std::uint32_t i = 1; i <= lights->count(); ++i)
            if (lights->at(i)->poll()) changed = true;
    if (changed) {
        applyBrightness();
        applied = true;
    }
    // force makes sure the brightness is applied in this call, but not once more when a change
    // above has already done so.
    if (force && !applied) applyBrightness();
}

void CCockpit::toggleLights() {
    keys->releaseKey(kPanelLightKey);
    if (!(lightFlags & 2u)) {
        if (lightSwitchRead && lightSwitch.responder) {
            // The flag is not touched here. The opposite value goes out to the switch, and
            // pollLights below reads the answer back and changes the flag and brightness from it.
            const int on = lightSwitch.intValue() != 0 ? 1 : 0;
            lightSwitch.setIntValue(on ? 0 : 1);
            lightSwitch.sendAction(kMessageSetData);
        } else {
            lightFlags ^= 1u;
            // Nothing else re-applies the brightness when no switch or light changes.
            applyBrightness();
        }
    }
    pollLights(0);
}

void CCockpit::hide() {
    shown = 0;
    // The clip window's edges are inclusive, so this opens it to the whole screen.
    setClipWindow(0, 0, xSize - 1, ySize - 1);
}

// ---- gauges --------------------------------------------------------------------------------

void CCockpit::prepare() {
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->update();
    if (lights)
        for (std::uint32_t i = 1; i <= lights->count(); ++i) lights->at(i)->prepare();
    if (lightSwitchRead) lightSwitch.sendAction(kMessageGetData);
}

void CCockpit::notifyGauges() {
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->panelNotify();
}

CGauge* CCockpit::findGauge(const char* gaugeId) const {
    if (!gaugeId) return nullptr;
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) {
        CGauge* gauge = gauges.at(i);
        const auto id = gauge->getUniqueId();
        if (sameFour(id.text, gaugeId)) return gauge;
    }
    return nullptr;
}

void CCockpit::holdOnly(CGauge* gauge) {
    // The chosen gauge is stopped along with the others and then started afresh; null just ends
    // all holds.
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) gauges.at(i)->stopHold();
    if (gauge) gauge->startHold();
}

CGauge* CCockpit::gaugeAt(int px, int py, bool clickableOnly) const {
    // Where gauges overlap, the one read first from the panel file wins. With clickableOnly a
    // gauge that takes no clicks is passed over, and one sharing its place can still answer.
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) {
        CGauge* gauge = gauges.at(i);
        if (gauge->containsPoint(px, py) && (!clickableOnly || gauge->isClickable())) return gauge;
    }
    return nullptr;
}

void CCockpit::toGaugeEntry(int px, int py, int& sx, int& sy) const {
    // The inverse of toPanel while scroll offsets are in use: panel point 300, 20 at a scroll of
    // 100, 50 gives screen point 200, 70.
    sx = px - scrollX;
    sy = py + scrollY;
}

void CCockpit::toPanel(int x, int y, int& px, int& py) const {
    if (noScrollOffset) {
        px = x;
        py = y;
    } else {
        px = x + scrollX;
        py = y - scrollY;
    }
}

bool CCockpit::overDividerHandle(int x, int y) const {
    if (!scrolling) return false;
    const int w = xSize;
    const int lw = dividerLeft->width, rw = dividerRight->width;
    // The taller handle sets the height for both sides. With a height of 20 and the divider at row
    // 300, rows 290 to 310 count, within the handle's width of either screen edge.
    const int half = std::max(dividerLeft->height, dividerRight->height) / 2;
    if (y < dividerY - half || y > dividerY + half) return false;
    return (x >= 0 && x <= lw) || (x >= w - rw && x <= w);
}

int CCockpit::isOverPanel(int x, int y) const {
    if (overDividerHandle(x, y)) return 1;
    if (panelBitmap && scrollY < ySize) {
        const int top = std::max(scrollY, 0);
        // Rows scrolled off above the screen do not count: 800 rows at scrollY -200 on a screen of
        // 600 leave min(600, 800 - 200) = 600.
        const int sourceTop = scrollY < 0 ? -scrollY : 0;
        const int rows = std::min(ySize - top, panelHeight - sourceTop);
        if (rows <= 0) return 0;
        // A negative pixel value counts as no panel here, and the gauges are asked next, since one
        // may cover a hole in the art.
        if (panelBitmap->getPixel(x + scrollX, y - scrollY) >= 0) return 1;
    }
    int px, py;
    toPanel(x, y, px, py);
    return gaugeAt(px, py, false) ? 1 : 0;
}

void CCockpit::runThirdList() {
    for (std::uint32_t i = 1; i <= thirdList.count(); ++i) thirdList.at(i)->extraPass();
}

void CCockpit::switchDayNight() {
    const char* text = name.text();
    const char* dot = std::strrchr(text, '.');
    if (!dot) return;
    const StringSB stem = panelStem(name);
    const bool ifr = useIFRPanels != 0;
    StringSB next;
    // The search always takes the screen-height variant first: from it no night file is ever
    // reached, and trying would read the panel again every frame.
    if (!nightPanel && dot[1] >= '0' && dot[1] <= '9') return;
    // next only proves that there is a file to change to, so that a panel is not reloaded for
    // nothing. The file itself is picked again by the full search in loadPanelFile.
    if (nightPanel) {
        if (dot[1] >= '0' && dot[1] <= '9')
            next = withExtension(stem, heightExtension(ySize).text());
        else
            next = withExtension(stem, ifr ? ".IFR" : ".VFR");
        if (!panelFileExists(next)) {
            next = withExtension(stem, ".PNL");
            if (!panelFileExists(next)) return;
        }
    } else {
        next = withExtension(stem, ifr ? ".IFN" : ".VFN");
        if (!panelFileExists(next)) return;
    }
    // Read before deactivate clears it. An inactive cockpit is left unloaded and finds the right
    // file at its next activation.
    const bool wasActive = active != 0;
    deactivate();
    unload();
    if (wasActive) activate();
}

void CCockpit::highlightGauge(CGauge* gauge, float seconds) {
    if (highlightedGauge) highlightedGauge->stopHighlight();
    highlightedGauge = gauge;
    if (!gauge) return;
    std::uint32_t yellow = 0xFFFF00;
    // At 32 bits the red and green channels are placed by the display's own layout; other depths
    // keep the plain value.
    if (bitsPerPixel == 32) yellow = (0xFFu << displayChannels32.redShift) | (0xFFu << displayChannels32.greenShift);
    gauge->startHighlight(0x102, yellow, seconds);
    // The time is kept with 65536 to the second, so 2.5 seconds become 163840.
    arrowTime = static_cast<std::int32_t>(seconds * 65536.0f);
    int l, t, r, b;
    gauge->getRect(l, t, r, b);
    arrowRect[0] = l - 5;
    arrowRect[1] = t - 5;
    arrowRect[2] = r + 5;
    arrowRect[3] = b + 5;
    // While this is set, update does not scroll for a mouse at the screen edge, and scroll speed
    // is let through even after a reload.
    arrowActive = 1;
}

void CCockpit::addGauge(CGauge* gauge) {
    // This list is the one unload deletes from. The gauge is asked once, here, which passes it
    // wants; a later change of its answer does not move it between the lists.
    gauges.append(gauge);
    if (gauge->wantsDraw()) drawList.append(gauge);
    if (gauge->wantsModelDraw()) secondList.append(gauge);
    if (gauge->wantsExtraPass()) thirdList.append(gauge);
}

void CCockpit::indicateGauge(const char* gaugeId, int style, std::uint32_t colour, float seconds) {
    // Unlike highlightGauge this leaves the current highlight and the arrow alone, so several
    // gauges can be marked at once. An unknown id does nothing.
    if (CGauge* gauge = findGauge(gaugeId)) gauge->startHighlight(style, colour, seconds);
}
