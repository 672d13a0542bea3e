/*
 * Keeps a view from inside a vehicle, with a seat position and look angles, and couples it to 2D
 * cockpit panels. Stream tags fill the seat and the panel entries; selecting an entry copies its
 * look angles into the seat and tells the cockpit manager, if one is set, to show the panel. Each
 * update turns seat, lateral shift and head tilt into an eye position and view angles. Key
 * commands are bound as small callbacks that lead back to the methods here. The cockpit manager
 * and the service callbacks are optional, so they are tested before use, and panel selection works
 * before a manager is attached.
 */
#include "core/models/interiorcamera.h"

#include <algorithm>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "core/models/cameraworld.h"

namespace {

// Stands in when the camera world offers no services; its callbacks are all null, which is why
// callers test each pointer before calling it.
const SCockpitCameraServices noCockpitServices;

constexpr double kCockpitDegreesToRadians = kCameraPi / 180.0;
constexpr std::uint32_t kNone = makeTag("NONE");
constexpr std::uint32_t kFront = makeTag("frnt");
constexpr const char* kArrowFile = "eyearrow.pbg";

// The arrows' key: control, shift or meta held with the pan-left key.
constexpr std::uint32_t kArrowModifiers = 0x10000 | 0x40000 | 0x80000;

// The cast is unchecked, so it is only for callbacks that CCockpitCam::bindKeys registers on
// itself.
CCockpitCam& cockpit(CCamera& camera) { return static_cast<CCockpitCam&>(camera); }

}  // namespace

const SCockpitCameraServices& cockpitCameraServices() {
    const SCockpitCameraServices* services = cameraWorld().cockpitCameras();
    return services ? *services : noCockpitServices;
}

// ---- the interior camera ----

CInteriorCam::CInteriorCam(std::uint32_t type) : CCamera(type, true) {}

// Base state is copied from any camera, the seat only from another interior one; otherwise the
// present seat stays.
void CInteriorCam::assign(const CCamera& other) {
    if (&other == this) return;
    CCamera::assign(other);
    if (const auto* interior = dynamic_cast<const CInteriorCam*>(&other)) {
        seatPosition = interior->seatPosition;
        seatPitch = interior->seatPitch;
        seatHeading = interior->seatHeading;
        seatBank = interior->seatBank;
    }
}

void CInteriorCam::zoomIn() { setZoom(zoomInStep(getZoom(), getMinZoom())); }

void CInteriorCam::zoomOut() { setZoom(zoomOutStep(getZoom(), getMaxZoom())); }

void CInteriorCam::setZoom(std::int32_t zoom) {
    interiorCamZoom = zoom;
    applyZoom();
}

// Two tags lead to each zoom direction. The callbacks go through the virtual zoom methods, so an
// override in a derived camera is honoured.
void CInteriorCam::bindKeys() {
    const auto in = [](CCamera& camera) { static_cast<CInteriorCam&>(camera).zoomIn(); };
    const auto out = [](CCamera& camera) { static_cast<CInteriorCam&>(camera).zoomOut(); };
    bindKey(makeTag("czin"), in, true);
    bindKey(makeTag("czri"), in, true);
    bindKey(makeTag("czot"), out, true);
    bindKey(makeTag("czro"), out, true);
}

void CInteriorCam::unbindKeys() {
    for (const char* tag : {"czin", "czri", "czot", "czro"}) unbindKey(makeTag(tag));
}

// ---- the panel entries ----

CCockpitPanelEntry* CCockpitPanelEntryList::append(std::unique_ptr<CCockpitPanelEntry> entry) {
    // Each entry has its own allocation, so the returned pointer stays valid while the vector
    // grows. The camera's current entry relies on this.
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

CCockpitPanelEntry* CCockpitPanelEntryList::find(std::uint32_t panelId) const {
    for (const auto& entry : entries_)
        if (entry->panelId == panelId) return entry.get();
    return nullptr;
}

CCockpitPanelEntry* CCockpitPanelEntryList::findMain() const {
    for (const auto& entry : entries_)
        if (entry->isMain()) return entry.get();
    return nullptr;
}

// ---- the cockpit camera ----

int CCockpitCam::cyclable = 1;
std::int32_t CCockpitCam::arrowTimer = 0;
bool CCockpitCam::arrowsShown = false;

CPackedBitmapSet& CCockpitCam::arrows() {
    // Built on the first call, so the images do not depend on the order of static initialisation.
    static CPackedBitmapSet set;
    return set;
}

CCockpitCam::CCockpitCam() : CInteriorCam(makeTag("cock")) {
    CPackedBitmapSet& set = arrows();
    // One successful load serves all later cameras. While the set is still empty, each new camera
    // looks for the file again.
    if (set.count > 0) return;
    // Without the arrow file the cockpit works on, without arrows.
    std::FILE* probe = openPodFileStream("art", kArrowFile, "rb");
    if (!probe) return;
    closePodFileStream(probe);
    set.load(kArrowFile, 0, 1);
}

int CCockpitCam::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("panl"): {
            auto entry = std::make_unique<CCockpitPanelEntry>();
            // The entry starts from the seat as read so far, before its own data is read; a seat
            // tag that comes later in the stream does not change entries already made.
            entry->eyePosition = seatPosition;
            entry->readFrom(stream, 1);
            entries_.append(std::move(entry));
            return kHandled;
        }
        // These six values are in the order writeBody writes them; change both together.
        case makeTag("seat"):
            stream.readDouble(seatPitch);
            stream.readDouble(seatHeading);
            stream.readDouble(seatBank);
            stream.readDouble(seatPosition.x);
            stream.readDouble(seatPosition.y);
            stream.readDouble(seatPosition.z);
            return kHandled;
        case makeTag("wdth"):
            stream.readFloat(width_);
            return kHandled;
        default:
            return CInteriorCam::handleTag(tagText, stream);
    }
}

void CCockpitCam::writeBody(CStream& stream) {
    stream.writeTag("seat", "---- seat location (p,h,b,x,y,z) ----");
    stream.writeDouble(seatPitch);
    stream.writeDouble(seatHeading);
    stream.writeDouble(seatBank);
    stream.writeDouble(seatPosition.x);
    stream.writeDouble(seatPosition.y);
    stream.writeDouble(seatPosition.z);
}

// With no main entry the selection stays as it was, possibly null, so users of the current entry
// test it first.
void CCockpitCam::readFinished() {
    if (CCockpitPanelEntry* main = entries_.findMain()) {
        current_ = main;
        selectPanel(main->panelId);
    }
}

void CCockpitCam::assign(const CCamera& other) {
    if (&other == this) return;
    CInteriorCam::assign(other);
    const auto* source = dynamic_cast<const CCockpitCam*>(&other);
    if (!source) return;
    for (std::size_t i = 0; i < source->entries_.count(); ++i)
        entries_.append(std::make_unique<CCockpitPanelEntry>(*source->entries_.at(i)));
    // The source's current entry belongs to the source's list, so the selection is carried over by
    // panel ID and resolved among this camera's own copies. Selecting also replaces the seat pitch
    // and heading just copied with those of the entry.
    if (source->current_)
        selectPanel(source->current_->panelId);
    else
        selectMainPanel();
}

void CCockpitCam::setCockpitManager(CCockpitView* manager) {
    manager_ = manager;
    // A manager attached to an active camera gets the current panel put in place without a full
    // switch; for an inactive camera it is only stored.
    if (manager_ && isActive() && current_) manager_->showPanel(current_->panelId, 0);
}

// An unknown ID changes nothing. A known one sets pitch and heading but leaves seat position and
// bank alone.
void CCockpitCam::selectPanel(std::uint32_t panelId) {
    CCockpitPanelEntry* entry = entries_.find(panelId);
    if (!entry) return;
    current_ = entry;
    seatPitch = entry->eyePitch;
    seatHeading = entry->eyeHeading;
    // The selection above holds even without a manager, as when the data has just been read;
    // setCockpitManager can show the panel later.
    if (!manager_) return;
    manager_->showPanel(panelId, 1);
    if (cockpitCameraServices().refreshViews) cockpitCameraServices().refreshViews();
}

void CCockpitCam::selectMainPanel() {
    if (const CCockpitPanelEntry* main = entries_.findMain()) selectPanel(main->panelId);
}

// Neighbours are stored as panel IDs in the order left, right, up, down. The "NONE" tag marks a
// side without a panel, and an ID that matches no entry leaves the view where it is.
void CCockpitCam::panelLeft() {
    if (current_ && current_->neighbours[0] != kNone) selectPanel(current_->neighbours[0]);
}

void CCockpitCam::panelRight() {
    if (current_ && current_->neighbours[1] != kNone) selectPanel(current_->neighbours[1]);
}

void CCockpitCam::panelUp() {
    if (current_ && current_->neighbours[2] != kNone) selectPanel(current_->neighbours[2]);
}

void CCockpitCam::panelDown() {
    if (current_ && current_->neighbours[3] != kNone) selectPanel(current_->neighbours[3]);
}

namespace {

// Pixels per second times the frame step, truncated toward zero.
std::int32_t scrollStep(double pixelsPerSecond) {
    // The frame step counts 1/65,536 s. At 1092 (about 1/60 s) a speed of 400 gives 6.67, so 6
    // pixels, and -400 gives -6. Steps under 164 give 0 at that speed.
    return static_cast<std::int32_t>(pixelsPerSecond * (frameStep / 65536.0));
}

}  // namespace

void CCockpitCam::scrollLeft() {
    if (manager_) manager_->scroll(scrollStep(-400.0), 0);
}

void CCockpitCam::scrollRight() {
    if (manager_) manager_->scroll(scrollStep(400.0), 0);
}

void CCockpitCam::scrollUp() {
    if (manager_) manager_->scroll(0, scrollStep(250.0));
}

void CCockpitCam::scrollDown() {
    if (manager_) manager_->scroll(0, scrollStep(-250.0));
}

// Moves half the screen height at once, whatever the frame step, since its key acts once per
// event.
void CCockpitCam::pageUp() {
    if (manager_) manager_->scroll(0, -(ySize / 2));
}

void CCockpitCam::pageDown() {
    if (manager_) manager_->scroll(0, ySize / 2);
}

void CCockpitCam::home() {
    seatPitch = 0.0;
    seatHeading = 0.0;
    if (!manager_) return;
    // Selecting the main panel replaces the zeroed look with that entry's own angles. The manager
    // scrolls home afterwards, so it acts on the panel just selected.
    selectMainPanel();
    manager_->home();
}

namespace {

// Tilts the head within 45 degrees either way: from level, nine presses of 5 degrees reach the
// limit and further ones have no effect. The tilt lives in the entry, so each panel keeps its own.
void stepUserPitch(CCockpitPanelEntry* entry, double degrees) {
    if (!entry) return;
    constexpr double kLimit = 45.0 * kCockpitDegreesToRadians;
    entry->userPitch = std::clamp(entry->userPitch + degrees * kCockpitDegreesToRadians, -kLimit, kLimit);
    // A static copy of the main panel's tilt, shared beyond this one entry and camera.
    if (entry->isMain()) CCockpitPanelEntry::lastMainUserPitch = static_cast<float>(entry->userPitch);
}

}  // namespace

void CCockpitCam::headPitchUp() { stepUserPitch(current_, -5.0); }

void CCockpitCam::headPitchDown() { stepUserPitch(current_, 5.0); }

void CCockpitCam::update(CWorldObject* target) {
    // The factor scales half the cockpit width: with the default width of 8 feet, a factor of 0.5
    // moves the eye 2 feet along the vehicle's x axis.
    const double lateral = (manager_ ? manager_->lateralViewFactor() : 0.0) * (width_ * 0.5);
    CCamera::update(target);
    double pitch = 0.0, bank = 0.0, heading = 0.0;
    const SVector seat{seatPosition.x + lateral, seatPosition.y, seatPosition.z};
    // Runs after the base update so that its eye position is the one that stays. Without this
    // service the attitude angles remain 0.
    if (cockpitCameraServices().placement) cockpitCameraServices().placement(target, seat, eye_, pitch, bank, heading);
    // The tilt is added here and not stored in the seat pitch, so repeated updates do not
    // accumulate it.
    const double lookPitch = seatPitch + (current_ ? current_->userPitch : 0.0);
    setViewOffsets(radiansTo16(lookPitch), radiansTo16(seatHeading), false);
    setView(pitch, bank, heading);
}

// The manager is told only when the state really changes. Switching off an active camera also
// releases its keys and clears the flag bit here, without going through the base method; the other
// cases do go through it.
void CCockpitCam::setActive(bool on) {
    if (on && !isActive()) {
        if (manager_) manager_->activate(true);
    } else if (!on && isActive()) {
        if (manager_) manager_->activate(false);
        if (cameraServices().bindKeys) cameraServices().bindKeys(this, CCameraManager::kKeysOff);
        flags_ &= ~1u;
        return;
    }
    CInteriorCam::setActive(on);
}

void CCockpitCam::deactivate() {
    // The base runs while the manager is still attached; once the pointer is dropped, scrolling
    // and panel display do nothing until a new one is set.
    CInteriorCam::deactivate();
    manager_ = nullptr;
}

// The copy has its own entries but no manager, so selecting its panel shows nothing yet. The
// caller receives a raw pointer to a new object.
CCamera* CCockpitCam::duplicate() {
    auto* copy = new CCockpitCam;
    copy->assign(*this);
    return copy;
}

void CCockpitCam::bindKeys() {
    CInteriorCam::bindKeys();
    // The scroll keys act on every dispatch while held; the others once per key event.
    bindKey(
        makeTag("cklf"), [](CCamera& c) { cockpit(c).scrollLeft(); }, false);
    bindKey(
        makeTag("ckri"), [](CCamera& c) { cockpit(c).scrollRight(); }, false);
    bindKey(
        makeTag("ckup"), [](CCamera& c) { cockpit(c).scrollUp(); }, false);
    bindKey(
        makeTag("ckdn"), [](CCamera& c) { cockpit(c).scrollDown(); }, false);
    bindKey(
        makeTag("cplf"), [](CCamera& c) { cockpit(c).panelLeft(); }, true);
    bindKey(
        makeTag("cprt"), [](CCamera& c) { cockpit(c).panelRight(); }, true);
    bindKey(
        makeTag("cpup"), [](CCamera& c) { cockpit(c).panelUp(); }, true);
    bindKey(
        makeTag("cpdn"), [](CCamera& c) { cockpit(c).panelDown(); }, true);
    bindKey(
        makeTag("ckpu"), [](CCamera& c) { cockpit(c).pageUp(); }, true);
    bindKey(
        makeTag("ckpd"), [](CCamera& c) { cockpit(c).pageDown(); }, true);
    bindKey(
        makeTag("ckhm"), [](CCamera& c) { cockpit(c).home(); }, true);
    bindKey(
        makeTag("chpu"), [](CCamera& c) { cockpit(c).headPitchUp(); }, true);
    bindKey(
        makeTag("chpd"), [](CCamera& c) { cockpit(c).headPitchDown(); }, true);
    panLeftBound_ = true;
    // The key code is looked up once, here; a changed binding reaches the arrow test only when the
    // keys are bound again.
    panLeftKey_ = cockpitCameraServices().boundKeyCode ? cockpitCameraServices().boundKeyCode(makeTag("cplf")) : 0;
}

void CCockpitCam::unbindKeys() {
    CInteriorCam::unbindKeys();
    // This list must match the tags bound above, or a command would stay bound after the release.
    for (const char* tag :
         {"cklf", "ckri", "ckup", "ckdn", "cplf", "cprt", "cpup", "cpdn", "ckpu", "ckpd", "ckhm", "chpu", "chpd"})
        unbindKey(makeTag(tag));
    // Clearing both values also stops drawOverlay from drawing arrows.
    panLeftBound_ = false;
    panLeftKey_ = 0;
}

void CCockpitCam::drawOverlay() {
    const CPackedBitmapSet& set = arrows();
    if (set.count <= 0 || !current_) return;
    // For these three questions a missing service counts as "no", so nothing is drawn.
    if (!cockpitCameraServices().mainViewNormal || !cockpitCameraServices().mainViewNormal()) return;
    if (!cockpitCameraServices().isCurrentObject || !cockpitCameraServices().isCurrentObject(target_)) return;
    if (!cockpitCameraServices().isViewCamera || !cockpitCameraServices().isViewCamera(this)) return;
    if (!panLeftBound_ || panLeftKey_ == 0) return;
    const std::uint32_t held = cockpitCameraServices().heldModifiers ? cockpitCameraServices().heldModifiers() : 0;
    // The same modifier must be in the binding and held. A binding with 0x40000 passes while
    // 0x40000 is held, not while only 0x10000 is; one without any of the three bits never shows
    // arrows.
    if ((panLeftKey_ & kArrowModifiers & held) == 0) return;

    // The clip window is shared drawing state: it is opened to the full screen for the edge arrows
    // and put back at the end.
    const std::int32_t keptClip[4] = {clipLeft, clipTop, clipRight, clipBottom};
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    arrowTimer -= frameStep;
    // Arrows show for 0x4000 (1/4 s) and hide for 0x2000 (1/8 s). The timer is reset, not added
    // to, so overshoot is dropped. With the setting off they stay hidden, and the setting is asked
    // again only when a phase ends.
    if (arrowTimer < 0) {
        if (cockpitCameraServices().drawArrows && cockpitCameraServices().drawArrows()) {
            arrowsShown = !arrowsShown;
            arrowTimer = arrowsShown ? 0x4000 : 0x2000;
        } else {
            arrowsShown = false;
            arrowTimer = 0x2000;
        }
    }
    if (arrowsShown) {
        // Frames: up, down, right, left; the neighbours are left, right, up, down.
        static constexpr int kNeighbourOfFrame[4] = {2, 3, 1, 0};
        for (int frame = 0; frame < 4 && frame < set.count; ++frame) {
            // No arrow is drawn toward a side without a panel.
            if (current_->neighbours[kNeighbourOfFrame[frame]] == kNone) continue;
            const CPackedBitmap& bitmap = set.frames[frame];
            const int w = bitmap.width, h = bitmap.height;
            int x = 0, y = 0;
            // Each arrow sits centred on its screen edge: on a 640 pixel wide screen a 32 pixel
            // wide up arrow starts at x = 320 - 16 = 304, y = 0.
            switch (frame) {
                case 0:
                    x = xSize / 2 - w / 2;
                    break;
                case 1:
                    x = xSize / 2 - w / 2;
                    y = ySize - h;
                    break;
                case 2:
                    x = xSize - w;
                    y = ySize / 2 - h / 2;
                    break;
                default:
                    y = ySize / 2 - h / 2;
                    break;
            }
            bitmap.draw(x, y);
            rendererSetDirtyRect(x, y, x + w, y + h);
        }
    }
    setClipWindow(keptClip[0], keptClip[1], keptClip[2], keptClip[3]);
}

void CCockpitCam::saveUserView(CCameraPos& record) {
    record.type = type_;
    record.defined = 1;
    // Copies the whole entry, then overwrites its scroll values with the live ones, or with 0 when
    // there is no manager.
    record.head = current_ ? *current_ : CCockpitPanelEntry();
    std::int32_t x = 0, y = 0;
    if (manager_) manager_->getScrollOffsets(x, y);
    record.head.scrollX = x;
    record.head.scrollY = y;
}

void CCockpitCam::restoreUserView(const CCameraPos& record) {
    if (record.type != type_ || !record.defined) return;
    // Must come first: selecting a panel sets pitch and heading, which the recorded values then
    // replace, and the scroll offsets are meant for the panel now shown.
    selectPanel(record.head.panelId);
    seatPitch = record.head.eyePitch;
    seatHeading = record.head.eyeHeading;
    seatPosition = record.head.eyePosition;
    if (manager_) manager_->setScrollOffsets(record.head.scrollX, record.head.scrollY);
    if (cockpitCameraServices().refreshViews) cockpitCameraServices().refreshViews();
}

// The result indexes the per-width arrays of a panel entry and is also the bit number in its
// flags, so the order must not change.
int CCockpitCam::widthIndex() {
    switch (xSize) {
        case 1024:
            return 0;
        case 800:
            return 1;
        case 640:
            return 2;
        default:
            return -1;
    }
}

bool CCockpitCam::getExteriorRenderOffset(SVector& out) const {
    if (!current_) return false;
    const int w = widthIndex();
    bool found = false;
    // The flag bit tells whether an offset was stored for this width: at 800 the index is 1 and
    // the bit tested is 2.
    if (w >= 0 && (current_->flags & (1u << w))) {
        out = current_->renderOffset[w];
        found = true;
    }
    if (manager_ && current_->panelId == kFront) {
        std::int32_t sx = 0, sy = 0;
        manager_->getScrollOffsets(sx, sy);
        double fx = w >= 0 ? current_->scrollFactorX[w] : 0.0;
        double fy = w >= 0 ? current_->scrollFactorY[w] : 0.0;
        // A zero factor, or an unlisted width, means one unit per pixel and avoids dividing by
        // zero. A scroll of 40 with factor 2 shifts x by 20.
        if (fx == 0.0) fx = 1.0;
        if (fy == 0.0) fy = 1.0;
        // Adds to what out already holds, so the caller must give it a starting value; the result
        // only reports whether a stored offset was used.
        out.x += sx / fx;
        out.y -= sy / fy;
    }
    return found;
}

void CCockpitCam::setExteriorRenderOffset(const SVector& offset) {
    const int w = widthIndex();
    if (!current_ || w < 0) return;
    current_->renderOffset[w] = offset;
    // Marks the offset as set for this width only; without the bit getExteriorRenderOffset ignores
    // it.
    current_->flags |= 1u << w;
}
