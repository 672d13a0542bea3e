/*
 * Turns a camera's angles and zoom into the view the renderer projects with, and manages the lists
 * of cameras a view is picked from. Cameras are counted: CreateCamera shares one exterior camera
 * per type and makes interior ones anew, and release deletes at zero. The current camera, its zoom
 * and the look offsets are static, so one view is in force at a time. In CCameraManager, cycling
 * moves a cursor, and selectCamera(true) then makes the camera under it current. Keys,
 * announcements and the listener are reached through optional service functions, tested before
 * each call. CChaseCamData::step turns acceleration into a bounded camera offset.
 */
#include "core/models/camera.h"

#include <algorithm>
#include <cmath>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/affine.h"
#include "core/math/matrix.h"
#include "core/models/interiorcamera.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"
#include "core/models/cameraworld.h"
#include "support/seamslot.h"

namespace {

// Returned when the world offers no services, so callers always get a valid reference and need to
// test just the entry they want.
const SCameraServices noCameraServices;
SeamSlot<CCameraWorld> cameraWorldSlot;

}  // namespace

CCameraWorld* setCameraWorld(CCameraWorld* world) { return cameraWorldSlot.install(world); }

CCameraWorld& cameraWorld() { return cameraWorldSlot.get(); }

const SCameraServices& cameraServices() {
    const SCameraServices* services = cameraWorld().cameras();
    return services ? *services : noCameraServices;
}

// Steps by 4096 while the zoom is above 4096 and by 1024 from there down: 8192, 4096, 3072. A zoom
// already below the minimum is raised to it.
std::int32_t zoomInStep(std::int32_t zoom, std::int32_t minimum) {
    if (zoom > minimum) zoom -= zoom > 4096 ? 4096 : 1024;
    return std::max(zoom, minimum);
}

std::int32_t zoomOutStep(std::int32_t zoom, std::int32_t maximum) {
    // The test is against 4095 so that 4096 itself takes the large step. That makes this the
    // reverse of zoomInStep: 3072, 4096, 8192.
    if (zoom < maximum) zoom += zoom > 4095 ? 4096 : 1024;
    return std::min(zoom, maximum);
}

// ---- the camera base ----

CCamera* CCamera::currentCamera = nullptr;
// Zoom runs against magnification: the projection scale is 65536 / zoom, so 0x8000 gives 2 and the
// wider 0xA000 gives 1.6.
std::int32_t CCamera::currentZoom = 0x8000;
std::int32_t CCamera::viewPitchOffset = 0;
std::int32_t CCamera::viewHeadingOffset = 0;
std::int32_t CCamera::existingCameraCount = 0;
std::int32_t CCamera::exteriorCamZoom = 0x8000;
std::int32_t CCamera::interiorCamZoom = 0xA000;
std::int32_t CCamera::minCameraZoom = 0x2000;
std::int32_t CCamera::maxCameraZoom = 0xC000;
std::int32_t CCamera::towerCamZoom = 0x1000;
// Kept in the order pitch, bank, heading, which is not the pitch, heading, bank order handed to
// the pipeline in setView.
std::int16_t CCamera::viewRotation16[3] = {};

// A local static, so the list exists whenever it is first asked for. It holds plain pointers and
// no references: CreateCamera adds a camera and the destructor takes it out.
std::vector<CCamera*>& cameraList() {
    static std::vector<CCamera*> list;
    return list;
}

CCamera::CCamera() : type_(makeTag("none")) { ++existingCameraCount; }

CCamera::CCamera(std::uint32_t type, bool interior) : type_(type), interior_(interior) { ++existingCameraCount; }

CCamera::~CCamera() {
    // The key service, the list and currentCamera hold bare pointers to this camera, so each has
    // to drop it here. For a camera that was never listed the erase does nothing.
    if (cameraServices().bindKeys) cameraServices().bindKeys(this, CCameraManager::kKeysForget);
    std::vector<CCamera*>& list = cameraList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (currentCamera == this) currentCamera = nullptr;
    if (--existingCameraCount < 0) GTFO("existingCameraCount is negative.  This is very bad");
}

// Clears the look offsets, so offsets meant for this view have to be set after update and before
// setView.
void CCamera::update(CWorldObject* target) {
    target_ = target;
    viewPitchOffset = 0;
    viewHeadingOffset = 0;
    currentZoom = getZoom();
    viewZoom = currentZoom;
    currentCamera = this;
}

// The camera may be gone when this returns. A count that is already zero also deletes it.
void CCamera::release() {
    if (--references_ <= 0) delete this;
}

void CCamera::pollViewKeys() {
    if (!cameraServices().keyHeld) return;
    // frameStep counts 65536 to the second, so a held key moves the view from centre to the 0x4000
    // limit in half a second.
    const std::int32_t step = frameStep / 2;
    if (cameraServices().keyHeld(makeTag("vvup"))) viewPitchOffset = std::min(viewPitchOffset + step, 0x4000);
    if (cameraServices().keyHeld(makeTag("vvdn"))) viewPitchOffset = std::max(viewPitchOffset - step, -0x4000);
    if (cameraServices().keyHeld(makeTag("vvrt"))) viewHeadingOffset = std::min(viewHeadingOffset + step, 0x4000);
    if (cameraServices().keyHeld(makeTag("vvlt"))) viewHeadingOffset = std::max(viewHeadingOffset - step, -0x4000);
}

void CCamera::setActive(bool on) {
    if (cameraServices().bindKeys) cameraServices().bindKeys(this, on ? CCameraManager::kKeysOn : CCameraManager::kKeysOff);
    // The announcement is made on every call with `on` set, even when the camera was active
    // already.
    if (on) {
        flags_ |= 1;
        announce();
    } else {
        flags_ &= ~1u;
    }
}

void CCamera::setViewOffsets(std::int32_t pitch16, std::int32_t heading16, bool recentre) {
    viewPitchOffset = pitch16;
    viewHeadingOffset = heading16;
    if (!recentre) return;
    // With a frameStep of 4096 the step is 1024: an offset of 3000 becomes 1976, and one of -500
    // stops at 0.
    const std::int32_t step = frameStep / 4;
    // Toward zero, never past it.
    for (std::int32_t* offset : {&viewPitchOffset, &viewHeadingOffset}) {
        if (*offset > 0)
            *offset = std::max(*offset - step, 0);
        else if (*offset < 0)
            *offset = std::min(*offset + step, 0);
    }
}

void CCamera::setZoom(std::int32_t zoom) {
    // applyZoom overwrites this with what getZoom returns, so that result, and not the argument as
    // such, is what gets projected.
    currentZoom = zoom;
    applyZoom();
}

void CCamera::applyZoom() {
    currentZoom = getZoom();
    viewZoom = currentZoom;  // the fixed-point layer projects with the same zoom
    // A zoom of zero keeps the earlier projection scale, because it cannot be divided by.
    if (currentZoom != 0) CMini3D::setProjectionScale(65536.0f / static_cast<float>(currentZoom));
}

namespace {

std::int32_t decayedRate(std::int32_t rate, std::int32_t step) {
    if (rate > 0) return std::max(rate - step, 0);
    if (rate < 0) return std::min(rate + step, 0);
    return 0;
}

}  // namespace

// The values go into the same two offsets that setViewOffsets writes, so whichever is called later
// wins.
void CCamera::setPanRates(std::int32_t pitchRate, std::int32_t headingRate, bool decay) {
    viewPitchOffset = pitchRate;
    viewHeadingOffset = headingRate;
    if (!decay) return;
    const std::int32_t step = frameStep / 4;
    viewPitchOffset = decayedRate(viewPitchOffset, step);
    viewHeadingOffset = decayedRate(viewHeadingOffset, step);
}

// Makes the camera current as update does, but leaves viewZoom alone until update or applyZoom
// sets it.
void CCamera::attach(CWorldObject* object) {
    target_ = object;
    viewPitchOffset = 0;
    viewHeadingOffset = 0;
    currentCamera = this;
    currentZoom = getZoom();
}

void CCamera::rebindKeys() {
    // The service lets go of the bindings before they change and takes them up again afterwards,
    // if the camera is active. Unlike setActive, this announces nothing.
    if (cameraServices().bindKeys) cameraServices().bindKeys(this, CCameraManager::kKeysOff);
    unbindKeys();
    bindKeys();
    if (isActive() && cameraServices().bindKeys) cameraServices().bindKeys(this, CCameraManager::kKeysOn);
}

void CCamera::assign(const CCamera& other) {
    if (&other == this) return;
    needsPlacement_ = other.needsPlacement_;
    type_ = other.type_;
    eye_ = other.eye_;
    previousEye_ = other.previousEye_;
    target_ = other.target_;
    interior_ = other.interior_;
    pluginKeys_ = other.pluginKeys_;
    keyBindings_ = other.keyBindings_;
    // Interior cameras are not shared by CreateCamera, so one that takes over another's state
    // starts with a single holder. The check has to follow the copying of interior_.
    if (isInteriorView()) references_ = 1;
}

// No copy is made: the caller gets this same camera with one more reference, which it must give
// back through release.
CCamera* CCamera::duplicate() {
    ++references_;
    return this;
}

// The base camera has no view of its own to keep. A record that was undefined stays so, and
// selectUserCamera then ignores it.
void CCamera::saveUserView(CCameraPos&) {}
void CCamera::restoreUserView(const CCameraPos&) {}

std::int32_t CCamera::getMinZoom() const { return minCameraZoom; }
std::int32_t CCamera::getMaxZoom() const { return maxCameraZoom; }

void CCamera::refreshBindings() {
    // Active bindings are attached again so the change takes effect at once.
    if (isActive() && cameraServices().bindKeys) {
        cameraServices().bindKeys(this, CCameraManager::kKeysOff);
        cameraServices().bindKeys(this, CCameraManager::kKeysOn);
    }
}

void CCamera::bindPluginKey(std::uint32_t keyTag, std::intptr_t userData) {
    // Repeats are kept, unlike in bindKey, and unbinding a tag removes all its entries at once.
    pluginKeys_.push_back({keyTag, false, userData});
    refreshBindings();
}

void CCamera::bindPluginKeyCode(std::uint32_t keyCode, std::uint32_t modifiers, std::intptr_t userData) {
    // The key code fills the low 16 bits and four modifier bits sit above it: code 0x41 with
    // modifiers 2 becomes 0x20041. The true flag keeps such a number apart from a tag of equal
    // value.
    pluginKeys_.push_back({(keyCode & 0xFFFFu) | ((modifiers & 0xFu) << 16), true, userData});
    refreshBindings();
}

void CCamera::unbindPluginKey(std::uint32_t keyTag) {
    std::erase_if(pluginKeys_, [&](const SPluginKey& k) { return !k.byCode && k.id == keyTag; });
    refreshBindings();
}

void CCamera::unbindPluginKeyCode(std::uint32_t keyCode, std::uint32_t modifiers) {
    // Must be packed exactly as in bindPluginKeyCode, or the entry is not found.
    const std::uint32_t id = (keyCode & 0xFFFFu) | ((modifiers & 0xFu) << 16);
    std::erase_if(pluginKeys_, [&](const SPluginKey& k) { return k.byCode && k.id == id; });
    refreshBindings();
}

void CCamera::onPluginKey(std::uint32_t id, std::intptr_t userData) {
    if (!cameraServices().pluginKey) return;
    for (const SPluginKey& k : pluginKeys_)
        if (k.id == id && k.userData == userData) {
            // Tag and code go in separate arguments, with 0 in the one that does not apply.
            // Returning straight after the call also keeps the loop off a list that the called
            // function may have changed.
            cameraServices().pluginKey(k.byCode ? 0 : id, k.byCode ? id : 0, 0, userData);
            return;
        }
}

void CCamera::bindKey(std::uint32_t tag, KeyCommand command, bool acknowledge) {
    // The first binding of a tag stays. To give the tag another command, call unbindKey first.
    for (const SKeyBinding& binding : keyBindings_)
        if (binding.tag == tag) return;
    keyBindings_.push_back({tag, command, acknowledge});
}

void CCamera::unbindKey(std::uint32_t tag) {
    std::erase_if(keyBindings_, [&](const SKeyBinding& binding) { return binding.tag == tag; });
}

void CCamera::onKey(std::uint32_t tag) {
    for (const SKeyBinding& binding : keyBindings_)
        if (binding.tag == tag) {
            if (binding.command) binding.command(*this);
            return;
        }
}

void CCamera::announceName(const char* name) {
    if (cameraServices().announce) cameraServices().announce(translateText(name), 2);
}

// Angles come in as radians. Once the look offsets are multiplied in, the three parameters are
// overwritten with the combined angles, so everything further down describes the turned view and
// not the camera's own.
void CCamera::setView(double pitch, double bank, double heading) {
    // View transforms (world to eye): the camera's, then the virtual-view offsets turning the
    // eye within the camera's own frame; the viewer's angles come back out of the product.
    SAffineTransform camera, offsets, view;
    camera.set(pitch, bank, heading, 0.0, 0.0, 0.0, false);
    offsets.set(units16ToRadians(viewPitchOffset), 0.0, units16ToRadians(viewHeadingOffset), 0.0, 0.0, 0.0, false);
    camera.multiply(view, offsets);
    SVector angles, origin;
    view.decomposeInverse(angles, origin);
    // The decomposition returns heading in y and bank in z, while the parameters run pitch, bank,
    // heading.
    pitch = angles.x;
    heading = angles.y;
    bank = angles.z;

    viewRotation16[0] = static_cast<std::int16_t>(radiansTo16(pitch));
    viewRotation16[1] = static_cast<std::int16_t>(radiansTo16(bank));
    viewRotation16[2] = static_cast<std::int16_t>(radiansTo16(heading));
    // The pipeline's view matrix is the view transform's rotation, row-major, with the angles
    // in its own order (pitch, heading, bank).
    float matrix[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix[i * 3 + j] = static_cast<float>(view.rotation[i][j]);
    const float viewAngles[3] = {static_cast<float>(pitch), static_cast<float>(heading), static_cast<float>(bank)};
    const std::int32_t zoom = getZoom();
    if (zoom != 0) CMini3D::setProjectionScale(65536.0f / static_cast<float>(zoom));
    CMini3D::setViewRotation(matrix, viewAngles);
    afterSetView();

    // fmod keeps the sign of its input, so -0.5 stays -0.5 and needs a full turn added, giving
    // about 5.78. The listener's heading is thus never negative.
    double wrapped = std::fmod(heading, 2.0 * kCameraPi);
    if (wrapped < 0.0) wrapped += 2.0 * kCameraPi;
    SPolar orientation;
    orientation.radius = 0.0;
    orientation.pitch = pitch;
    orientation.heading = wrapped;
    SVector velocity;
    // With no time passed the velocity keeps its initial value, as there is nothing to divide by.
    // Otherwise a move of 5 in a frameStep of 16384, a quarter second, gives 20 per second.
    if (frameStep > 0) {
        const double seconds = frameStep / 65536.0;
        const SVector moved = subtractPosition(eye_, previousEye_);
        velocity = SVector{moved.x / seconds, moved.y / seconds, moved.z / seconds};
    }
    // Must follow the velocity, which would be zero if the two positions were already equal.
    previousEye_ = eye_;
    // The listener follows one view, that of the camera object and not a second view, while
    // setViewer below is told the eye either way.
    if (!secondView_ && cameraServices().isCameraObject && cameraServices().isCameraObject(target_) && cameraServices().updateListener)
        cameraServices().updateListener(this, eye_, orientation, velocity, target_);
    if (cameraServices().setViewer) cameraServices().setViewer(eye_);
}

CCamera* findCameraByType(std::uint32_t type) {
    for (CCamera* camera : cameraList())
        if (camera->getType() == type) return camera;
    return nullptr;
}

// The caller receives one reference, whether the camera is new or shared, and has to release it.
// Null means that no camera of the type could be made.
CCamera* CreateCamera(std::uint32_t type) {
    CCamera* found = findCameraByType(type);
    if (found && !found->isInteriorView()) {
        found->setReferenceCount(found->referenceCount() + 1);
        return found;
    }
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::came, type) : nullptr;
    auto* camera = dynamic_cast<CCamera*>(made);
    if (!camera) {
        // What was made is not a camera, or is null, which delete accepts.
        delete made;
        return nullptr;
    }
    // Sharing looks cameras up by their own type, so one that answers to another type would never
    // be found again under the type requested.
    if (camera->getType() != type) {
        delete camera;
        GTFO("CreateCamera: wrong camera type returned");
        return nullptr;
    }
    cameraList().push_back(camera);
    camera->setReferenceCount(1);
    return camera;
}

// ---- the camera manager ----

CCameraManager::~CCameraManager() {
    if (cameraServices().managerKeys) cameraServices().managerKeys(this, kKeysForget);
    for (CCamera* camera : cameras_) camera->release();
    cameras_.clear();
}

// Takes over a reference the caller already holds and does not add one. The manager gives it back
// in releaseAll or its destructor.
void CCameraManager::append(CCamera* camera) {
    cameras_.push_back(camera);
    if (cameras_.size() == 1) cursor_ = 0;
}

void CCameraManager::moveCursorTo(CCamera* camera) {
    // A camera that is not in the list leaves the cursor where it was.
    const auto at = std::find(cameras_.begin(), cameras_.end(), camera);
    if (at != cameras_.end()) cursor_ = static_cast<std::size_t>(at - cameras_.begin());
}

void CCameraManager::assign(const CCameraManager& other) {
    if (&other == this) return;
    locked_ = other.locked_;
    suspended_ = other.suspended_;
    fileName_ = other.fileName_;
    // Releasing comes first and would drop the source's cameras on self-assignment, hence the
    // check at the top. Cameras held by both managers survive through the other's references.
    releaseAll();
    // Both managers then hold the same camera objects, not copies, so a change made through one
    // shows in the other.
    for (CCamera* camera : other.cameras_) append(camera->duplicate());
    chooseCurrentCamera();
}

CCameraManager* CCameraManager::clone() const {
    auto* copy = new CCameraManager;
    copy->assign(*this);
    return copy;
}

void CCameraManager::releaseAll() {
    for (CCamera* camera : cameras_) camera->release();
    cameras_.clear();
    cursor_ = 0;
    // These pointed into the released list and may now refer to deleted cameras.
    current_ = previous_ = nullptr;
}

CCamera* CCameraManager::addCameraByType(std::uint32_t type, CStream* stream) {
    CCamera* camera = CreateCamera(type);
    if (!camera) {
        GTFO("No memory for new camera");
        return nullptr;
    }
    // CreateCamera may have returned a shared camera, in which case the settings read here reach
    // all its holders.
    if (stream) camera->readFrom(*stream, 1);
    append(camera);
    return camera;
}

CCamera* CCameraManager::addCamera(std::uint32_t type, int, const char*) {
    CCamera* camera = CreateCamera(type);
    if (!camera) {
        // A type no family makes yet: a plain camera of the type, its own.
        camera = new CCamera(type, type == makeTag("cock"));
        // This camera stays out of cameraList, so CreateCamera cannot hand it to anyone else.
        camera->setReferenceCount(1);
    }
    append(camera);
    return camera;
}

void CCameraManager::addCamera(CCamera* camera) {
    if (camera) append(camera);
}

// The camera is taken out without being released, so the manager's reference passes back to the
// caller.
void CCameraManager::removeCamera(CCamera* camera) {
    if (!camera) return;
    const auto at = std::find(cameras_.begin(), cameras_.end(), camera);
    if (at == cameras_.end()) return;
    const std::size_t index = static_cast<std::size_t>(at - cameras_.begin());
    cameras_.erase(at);
    // Keeps the cursor on the same camera: at 2, removing entry 0 moves it to 1. Removing the
    // entry under it leaves it on the next camera, or on the new last one if there is no next.
    if (cursor_ > index || cursor_ >= cameras_.size()) cursor_ = cursor_ > 0 ? cursor_ - 1 : 0;
    if (current_ == camera) current_ = nullptr;
    if (previous_ == camera) previous_ = nullptr;
}

CCamera* CCameraManager::findCamera(std::uint32_t type) const {
    for (CCamera* camera : cameras_)
        if (camera->getType() == type) return camera;
    return nullptr;
}

int CCameraManager::isCurrentViewInterior() const {
    if (!current_) {
        // Having no view is an error only while the current object needs one; otherwise the answer
        // is simply 0.
        if (cameraServices().currentObjectNeedsView && cameraServices().currentObjectNeedsView()) GTFO("No current view set");
        return 0;
    }
    return current_->isInteriorView();
}

bool CCameraManager::selectCameraByTag(std::uint32_t type) {
    if (locked_ || cameras_.size() < 2) return false;
    CCamera* found = findCamera(type);
    if (!found || found == current_) return false;
    if (current_) current_->setActive(false);
    previous_ = current_;
    current_ = found;
    // selectCamera(true) takes its camera from the cursor, so without this move it would undo the
    // choice. The new camera is not activated until then.
    moveCursorTo(found);
    return true;
}

bool CCameraManager::selectCamera(bool activate) {
    CCamera* before = current_;
    if (activate && !cameras_.empty()) {
        current_ = cursorCamera();
        if (before && before != current_) before->setActive(false);
    }
    if (cameraServices().managerKeys) cameraServices().managerKeys(this, activate ? kKeysOn : kKeysOff);
    // Set before rebindKeys, which reads it to decide whether the keys go on again.
    active_ = activate ? 1 : 0;
    if (current_) current_->setActive(activate);
    rebindKeys();
    // True only when this call changed the camera. After selectCameraByTag the change has already
    // happened, so the result is false.
    return current_ && current_ != before;
}

// Moves just the cursor; the view changes when selectCamera(true) follows. Cameras that are not
// cyclable are passed over, and when no other one qualifies the search ends back at the start.
bool CCameraManager::nextCamera() {
    if (locked_ || cameras_.empty()) return false;
    const std::size_t n = cameras_.size();
    const std::size_t start = cursor_ < n ? cursor_ : 0;
    previous_ = cameras_[start];
    std::size_t at = start;
    do {
        at = (at + 1) % n;
    } while (at != start && !cameras_[at]->isCyclable());
    cursor_ = at;
    return true;
}

bool CCameraManager::previousCamera() {
    if (locked_ || cameras_.size() < 2) return false;
    const std::size_t n = cameras_.size();
    const std::size_t start = cursor_ < n ? cursor_ : 0;
    previous_ = cameras_[start];
    std::size_t at = start;
    do {
        // Adding n first keeps the unsigned index from going below zero: from 0 among 4 cameras it
        // gives 3.
        at = (at + n - 1) % n;
    } while (at != start && !cameras_[at]->isCyclable());
    cursor_ = at;
    return true;
}

void CCameraManager::chooseCurrentCamera() {
    if (locked_ || cameras_.empty()) return;
    previous_ = current_;
    // The first camera is the fallback when none of them is cyclable.
    current_ = cameras_.front();
    for (CCamera* camera : cameras_)
        if (camera->isCyclable()) {
            current_ = camera;
            break;
        }
    moveCursorTo(current_);
}

void CCameraManager::updateCurrentCamera(CWorldObject* target) {
    if (suspended_) return;
    if (!current_) {
        GTFO("Can't update NULL camera");
        return;
    }
    current_->update(target);
}

void CCameraManager::pollViewKeys() {
    if (current_) current_->pollViewKeys();
}

void CCameraManager::drawOverlay() {
    if (current_) current_->drawOverlay();
}

void CCameraManager::prepareCameras() {
    if (!current_) chooseCurrentCamera();
    // Cameras that already have defaults are skipped, so settings read from a file or shared with
    // another manager are not reset.
    for (CCamera* camera : cameras_)
        if (!camera->hasDefaults()) camera->setDefaults();
}

void CCameraManager::deactivateAll() {
    for (CCamera* camera : cameras_) camera->deactivate();
}

void CCameraManager::addStandardCameras() {
    for (const SCameraType& type : cameraTypeList()) {
        // Types already held keep their camera, so this can be called on a list filled from a
        // file.
        if (hasCamera(type.tag)) continue;
        CCamera* camera = CreateCamera(type.tag);
        if (!camera) {
            GTFO("No memory for new camera");
            return;
        }
        append(camera);
    }
}

void CCameraManager::setCockpitManager(CCockpitView* manager) {
    // The type alone is not enough: addCamera and handleTag can make a plain CCamera of type
    // "cock", which fails the cast and is passed over.
    for (CCamera* camera : cameras_)
        if (camera->getType() == makeTag("cock"))
            if (auto* cockpit = dynamic_cast<CCockpitCam*>(camera)) cockpit->setCockpitManager(manager);
}

void CCameraManager::defineUserCamera(int index) {
    if (!current_ || index < 0 || index > 7) return;
    current_->saveUserView(userCamera(index));
    if (cameraServices().announce) cameraServices().announce(translateText("Camera Defined"), 0x20000);
}

void CCameraManager::selectUserCamera(int index) {
    if (index < 0 || index > 7) return;
    const CCameraPos& record = userCamera(index);
    // Slots that were never filled are ignored, so their type is not searched for.
    if (!record.defined) return;
    if (!locked_ && cameras_.size() > 1) {
        CCamera* found = findCamera(record.type);
        if (found && found != current_) {
            if (current_) current_->setActive(false);
            previous_ = current_;
            current_ = found;
            moveCursorTo(found);
        }
    }
    // A locked manager stays on its camera, and a view saved from another type must not be applied
    // to it.
    if (current_ && current_->getType() == record.type) current_->restoreUserView(record);
}

void CCameraManager::rebindKeys() {
    if (current_) current_->rebindKeys();
    // The manager's keys and the camera's are switched off while the bindings are rebuilt, and go
    // on again only if the manager is active.
    if (cameraServices().managerKeys) cameraServices().managerKeys(this, kKeysOff);
    if (current_) current_->setActive(false);
    unbindKeys();
    bindKeys();
    if (active_) {
        if (cameraServices().managerKeys) cameraServices().managerKeys(this, kKeysOn);
        if (current_) current_->setActive(true);
    }
}

void CCameraManager::bindKeys() {
    if (current_) current_->bindKeys();
}

void CCameraManager::unbindKeys() {
    if (current_) current_->unbindKeys();
}

void CCameraManager::onCameraKey(std::uint32_t type) {
    if (!hasCamera(type)) return;
    selectCameraByTag(type);
    // Runs even when the tag selected nothing new, for instance because the camera was already
    // current, so the key also activates an inactive view.
    selectCamera(true);
    if (cameraServices().cameraChanged) cameraServices().cameraChanged();
}

void CCameraManager::addFileNames(StringList& list) {
    if (fileName_.length() == 0) return;
    StringSB path("world\\");
    path += fileName_;
    list.append(new StringSB(path));
}

int CCameraManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("came"): {
            // The code comes before the camera's description, the order in which writeBody writes
            // them.
            const std::uint32_t type = stream.readCode();
            CCamera* camera = CreateCamera(type);
            if (!camera) {
                // No family makes the type yet: its description is passed over.
                stream.skipObject();
                camera = new CCamera(type, type == makeTag("cock"));
                camera->setReferenceCount(1);
            } else {
                camera->readFrom(stream, 1);
            }
            append(camera);
            return kHandled;
        }
        case makeTag("file"): {
            StringSB name;
            stream.readString(name);
            // Set before the file is read, so when files name one another the name met last is the
            // one that remains.
            fileName_ = name;
            // A file that names itself, directly or through another, is read once.
            static std::vector<StringSB> reading;
            // Holds the files being read at this moment. If a names b and b names a, the second a
            // is found here and the chain ends. Names leave the list when done, so a later mention
            // reads the file again.
            for (const StringSB& open : reading)
                if (open.compare(name, false) == 0) return kHandled;
            CPodFileStream in("world", name.text(), "rb", "sveh", CStream::kTextMode);
            // A file that cannot be opened is passed over without a report, and the tag still
            // counts as handled.
            if (in.isOpen()) {
                reading.push_back(name);
                readFrom(in, 1);
                reading.pop_back();
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCameraManager::writeBody(CStream& stream) {
    for (CCamera* camera : cameras_) {
        // Four characters of the tag and the closing zero.
        char type[5];
        tagToString(camera->getType(), type);
        stream.writeTag("came", "---- camera entry ----");
        stream.writeCode(type);
        camera->writeTo(stream, nullptr, nullptr);
    }
}

// A tag that is absent leaves its vector as it was, so a file needs to give only the values it
// changes.
int CChaseCamData::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("filt"):
            stream.readVector(filterRates);
            return kHandled;
        case makeTag("gain"):
            stream.readVector(gain);
            return kHandled;
        case makeTag("limt"):
            stream.readVector(limit);
            return kHandled;
        case makeTag("wash"):
            stream.readVector(washout);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

namespace {

// A first-order lag: toward the input by dt x rate of the difference; at once when the rate
// is none or the step is longer than the lag.
double lag(double value, double input, double rate, double dt) {
    // Written as a negated test so that a rate that is not a number also passes the input through.
    // With rate 2 and dt 0.1, a value of 0 moves to 2 toward an input of 10; at dt 0.5 it arrives
    // at once, and longer steps would overshoot.
    if (!(rate > 0.0) || rate * dt >= 1.0) return input;
    return value + dt * rate * (input - value);
}

}  // namespace

void CChaseCamData::step(double dt) {
    constexpr double g = 32.174;
    const double h = heading;
    // Turns world acceleration into the heading's own axes. At heading 0 the lateral part is
    // acceleration.x and the longitudinal part is acceleration.z.
    const double lateral = std::cos(h + kCameraPi / 2) * acceleration.z + std::sin(h + kCameraPi / 2) * acceleration.x;
    const double vertical = acceleration.y;
    const double longitudinal = std::cos(h) * acceleration.z + std::sin(h) * acceleration.x;
    filtered.x = lag(filtered.x, lateral, filterRates.x, dt);
    filtered.y = lag(filtered.y, vertical, filterRates.y, dt);
    filtered.z = lag(filtered.z, longitudinal, filterRates.z, dt);

    // Dividing by g, in feet per second squared, turns acceleration into multiples of gravity. The
    // axes cross over: longitudinal acceleration in filtered.z drives offset.x, and lateral in
    // filtered.x drives offset.z. Gains, washouts and limits follow the offset's axes, filter
    // rates the filtered ones.
    offset.y -= filtered.y / g * gain.y * dt;
    offset.z += filtered.x / g * gain.z * dt;
    offset.x += filtered.z / g * gain.x * dt;
    // Washout pulls the offset back toward zero after the new push is added: with washout 0.5 and
    // dt 0.1, 10 becomes 9.5.
    offset.y -= dt * washout.y * offset.y;
    offset.z -= dt * washout.z * offset.z;
    offset.x -= dt * washout.x * offset.x;

    // A negative limit from the data bounds the same band (clamp needs low <= high).
    offset.y = std::clamp(offset.y, -std::fabs(limit.y), std::fabs(limit.y));
    offset.z = std::clamp(offset.z, -std::fabs(limit.z), std::fabs(limit.z));
    // This axis has a floor of its own instead of a band around zero. If the data put limit.x
    // below minimumDistance, the chain still has a defined result, where std::clamp would not.
    if (offset.x < minimumDistance)
        offset.x = minimumDistance;
    else if (offset.x > limit.x)
        offset.x = limit.x;
}
