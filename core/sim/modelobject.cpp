/*
 * Implements a world object drawn from a day model and an optional night model, with cameras, key
 * controls and a shadow if it has them. Loading runs tag by tag through handleTag, where a static
 * file is read into the same object, and writeBody chooses what to write by the stream's own tag.
 * Prepare then sets up keys, model, cameras, orientation and height, in that order. The object
 * owns its managers and its shadow, but activeManager_ only points to one of the two model
 * managers and must be cleared whenever that one is deleted.
 */
#include "core/sim/modelobject.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/modelshadow.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Shared by all model objects, so a chain of static files that runs through other objects is
// counted as well.
int CModelObject::staticDepth_ = 0;

namespace {

// Written in capitals because afterManagerRead turns the model's name into capitals before it
// compares.
const char* const kTowerModels[] = {"LAXTWR1.BIN", "LAXTWR2.BIN", "CTOWER.BIN", "NYTWR1.BIN", "CHTWR1.BIN"};

const std::uint32_t kSlewCommands[] = {makeTag("sfwd"), makeTag("sbkw"), makeTag("slft"), makeTag("srgt"),
                                       makeTag("srtl"), makeTag("srtr"), makeTag("srl4"), makeTag("srr4"),
                                       makeTag("sbnl"), makeTag("sbnr"), makeTag("sptu"), makeTag("sptd"),
                                       makeTag("slup"), makeTag("sldn"), makeTag("sreo"), makeTag("sstp")};

// Null for a null target and for a target of another type, so the handlers below then do nothing.
CModelObject* asModelObject(CEventHandler* target) { return dynamic_cast<CModelObject*>(target); }

// The handlers return 1 even when the target is no model object.
int onNextCamera(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CModelObject* object = asModelObject(target)) object->nextCamera();
    return 1;
}

int onPreviousCamera(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CModelObject* object = asModelObject(target)) object->previousCamera();
    return 1;
}

// A handler gets no camera number from its caller, so each number from 1 to 8 has its own
// instance.
template <int N>
int onSelectUserCamera(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CModelObject* object = asModelObject(target)) object->selectUserCamera(N);
    return 1;
}

template <int N>
int onDefineUserCamera(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (CModelObject* object = asModelObject(target)) object->defineUserCamera(N);
    return 1;
}

using Handler = int (*)(CEventHandler*, SCallbackItem*, std::intptr_t);
// Camera 1 is at index 0, so the lookup uses n - 1.
const Handler kSelectUser[] = {onSelectUserCamera<1>, onSelectUserCamera<2>, onSelectUserCamera<3>,
                               onSelectUserCamera<4>, onSelectUserCamera<5>, onSelectUserCamera<6>,
                               onSelectUserCamera<7>, onSelectUserCamera<8>};
// Must keep the order and the length of kSelectUser, as bindKeys walks both tables in one loop.
const Handler kDefineUser[] = {onDefineUserCamera<1>, onDefineUserCamera<2>, onDefineUserCamera<3>,
                               onDefineUserCamera<4>, onDefineUserCamera<5>, onDefineUserCamera<6>,
                               onDefineUserCamera<7>, onDefineUserCamera<8>};

// Adds two decimal digits to a prefix of two letters: "cs" and 3 give "cs03". Past 99 the tens
// would no longer be a digit.
std::uint32_t numberedTag(const char* prefix, int n) {
    return makeTag(prefix[0], prefix[1], static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10));
}

// Writes nothing for a null manager. The tag tells handleTag which class to create on reading, so
// it has to follow the kind of manager that is written.
void writeManager(CStream& stream, CModelManager* manager, const char* keyframeTag, const char* articTag,
                  const char* comment) {
    if (!manager) return;
    stream.writeTag(manager->isKeyframed() ? keyframeTag : articTag, comment);
    manager->writeTo(stream, nullptr, nullptr);
}

// Re-activates a control manager so that the control event manager sees changed bindings.
void refresh(CControlManager* manager) {
    // A manager that is not attached stays that way.
    if (!manager || !manager->attached()) return;
    // Kept in a local, because the same value is needed to attach again after the detaching call.
    void* flag = manager->attached();
    manager->setActive(nullptr);
    manager->setActive(flag);
}

}  // namespace

// The two placeholder texts are the ones that hasName and hasObjectId count as missing, so
// writeBody does not save them.
CModelObject::CModelObject() : name_("NO-NAME") {
    identifier_ = "NO-ID";
    setType("mobj");
    gestalt_ |=
        gestalt::visible | gestalt::modelDefault | gestalt::proximity | gestalt::castsShadow | gestalt::modelObject;
    // Decided once, at construction: an object made while the scenery editor is not active does
    // not get the flag here, and makeCurrent refuses an object without it.
    if (situation && situation->isSceneryEditorActive()) gestalt_ |= gestalt::selectable;
}

CModelObject::~CModelObject() {
    // Detached before anything is deleted, because the key handlers have this object as their
    // target and reach its cameras.
    if (controlManager_) controlManager_->setActive(nullptr);
    delete shadow_;
    shadow_ = nullptr;
    delete dayManager_;
    delete nightManager_;
    dayManager_ = nightManager_ = activeManager_ = nullptr;
    delete cameraManager_;
    cameraManager_ = nullptr;
    delete controlManager_;
    controlManager_ = nullptr;
}

// The day model also serves at night when there is no night model. With a night model, each day
// phase other than 1 selects it. The result is null if the chosen manager does not exist, for
// example in phase 1 with only a night model.
CModelManager* CModelObject::activeModelManager() const {
    if (!nightManager_) return dayManager_;
    if (!situation || situation->getDayPhase() == 1) return dayManager_;
    return nightManager_;
}

// Finishes a manager that handleTag has just read. The local name is a reference to the member, so
// setting it to null below clears dayManager_ or nightManager_ itself.
void CModelObject::afterManagerRead(bool day) {
    CModelManager*& manager = day ? dayManager_ : nightManager_;
    if (!manager) return;
    // A manager without a model is dropped, so that later code can take a null pointer to mean
    // that there is nothing to draw.
    if (!manager->hasModel()) {
        // Cleared before the deletion, or activeManager_ would point to freed memory.
        if (activeManager_ == manager) activeManager_ = nullptr;
        delete manager;
        manager = nullptr;
        return;
    }
    gestalt_ |= gestalt::hasModel;
    manager->selectCompositeModel();
    // Only the day model's name decides whether the object is a tower.
    if (!day) return;
    if (const StringSB* name = manager->currentModelName()) {
        StringSB upper(*name);
        upper.toUpper();
        for (const char* tower : kTowerModels)
            if (upper.compareText(tower, true) == 0) gestalt_ |= gestalt::tower;
    }
}

void CModelObject::readStaticFile() {
    // A file that names itself, directly or through its children, would never end.
    if (staticDepth_ >= kMaxStaticDepth) return;
    // Lowers the depth again on each way out of the function, an exception included.
    struct Depth {
        Depth() { ++staticDepth_; }
        ~Depth() { --staticDepth_; }
    } depth;
    // Opened under the tag "sveh", for which writeBody has a branch of its own.
    CPodFileStream file("world", staticFile_.text(), "rb", "sveh", CStream::kTextMode);
    // Read into this same object, so the tags of the file act as if they stood in the outer
    // stream. A file that cannot be opened is passed over and the object keeps what it has.
    if (file.isOpen()) readFrom(file, 0);
}

int CModelObject::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cmgr"):
            // An existing manager is kept, so a second block of cameras is read into the same one.
            if (!cameraManager_) cameraManager_ = new CCameraManager;
            cameraManager_->readFrom(stream, 1);
            // An empty manager is not kept, and the flag for cameras is set only when there is at
            // least one.
            if (cameraManager_->cameraCount() == 0) {
                delete cameraManager_;
                cameraManager_ = nullptr;
            } else {
                gestalt_ |= gestalt::hasCameras;
            }
            return kHandled;
        case makeTag("iang"):
            // Stores the angles only; the orientation follows when Prepare recomputes it.
            stream.readVector(angularPosition_);
            return kHandled;
        case makeTag("id  "):
            stream.readString(identifier_);
            return kHandled;
        case makeTag("kmmd"):
        case makeTag("mmgr"):
            // The tag chooses the class only when there is no manager yet. If a static file has
            // already brought one, that one reads the block, whichever of the two tags it has.
            if (!dayManager_) {
                if (makeTag(tagText) == makeTag("kmmd"))
                    dayManager_ = new CKeyframeModelManager;
                else
                    dayManager_ = new CArticModelManager;
            }
            dayManager_->readFrom(stream, 1);
            afterManagerRead(true);
            return kHandled;
        case makeTag("kmmn"):
        case makeTag("nmgr"):
            // The same rule as for the day manager: the tag counts only for the first block.
            if (!nightManager_) {
                if (makeTag(tagText) == makeTag("kmmn"))
                    nightManager_ = new CKeyframeModelManager;
                else
                    nightManager_ = new CArticModelManager;
                nightManager_->setOperation43(nullptr);
            }
            nightManager_->readFrom(stream, 1);
            afterManagerRead(false);
            return kHandled;
        case makeTag("name"):
            stream.readString(name_);
            return kHandled;
        case makeTag("noZu"):
            gestalt_ |= gestalt::noZUnderlay;
            return kHandled;
        case makeTag("no_Z"):
            gestalt_ |= gestalt::noZ;
            return kHandled;
        case makeTag("shdw"):
            // Shadows come with the terrain; the description is passed over whole.
            stream.skipObject();
            return kHandled;
        case makeTag("slew"):
            stream.readVector(slewRates_);
            return kHandled;
        case makeTag("sort"):
            gestalt_ |= gestalt::zSorted;
            return kHandled;
        case makeTag("stat"):
            stream.readString(staticFile_);
            // Read at once, before the next tag of the outer stream. A value that comes after this
            // tag therefore replaces the one from the static file.
            readStaticFile();
            return kHandled;
        case makeTag("user"):
            gestalt_ |= gestalt::user;
            return kHandled;
        case makeTag("vmod"): {
            // The code is read even without cameras, so that the stream stands at the next tag.
            // The view is selected only if the cameras were read earlier.
            const std::uint32_t tag = stream.readCode();
            if (cameraManager_) cameraManager_->selectCameraByTag(tag);
            return kHandled;
        }
        default:
            return CWorldObject::handleTag(tagText, stream);
    }
}

// The stream's tag selects the content: "levl" gets the state of this one object, "sveh" the
// models and cameras that static files share. For another tag only the base class writes.
void CModelObject::writeBody(CStream& stream) {
    CWorldObject::writeBody(stream);
    const std::uint32_t purpose = makeTag(stream.getTag());
    if (purpose == makeTag("levl")) {
        if (hasObjectId()) {
            stream.writeTag("id  ", "---- object id (unique) ----");
            stream.writeString(identifier_);
        }
        if (hasName()) {
            stream.writeTag("name", "---- object name (descriptive) ----");
            stream.writeString(name_);
        }
        // Has to come before the view mode: on reading, the static file brings the cameras from
        // which "vmod" selects.
        if (staticFile_.length() != 0) {
            stream.writeTag("stat", "---- static data file ----");
            stream.writeString(staticFile_);
        }
        // Model managers only while the scenery manager writes its files (the shadow comes
        // with the terrain's shadows).
        if (currentSceneryManager && currentSceneryManager->saving) {
            writeManager(stream, dayManager_, "kmmd", "mmgr", "---- model manager ----");
            writeManager(stream, nightManager_, "kmmn", "nmgr", "---- night model manager ----");
        }
        if (gestalt_ & gestalt::user) stream.writeTag("user", "---- default user vehicle ----");
        stream.writeTag("iang", "---- inertial angular position ----");
        stream.writeVector(angularPosition_);
        if (cameraManager_) {
            // Four characters of the tag and a terminator.
            char code[5];
            tagToString(cameraManager_->currentCameraTag(), code);
            stream.writeTag("vmod", "---- view mode ----");
            stream.writeCode(code);
        }
    } else if (purpose == makeTag("sveh")) {
        writeManager(stream, dayManager_, "kmmd", "mmgr", "---- model manager ----");
        writeManager(stream, nightManager_, "kmmn", "nmgr", "---- night model manager ----");
        if (cameraManager_) {
            stream.writeTag("cmgr", "---- camera manager info ----");
            cameraManager_->writeTo(stream, nullptr, nullptr);
        }
    } else {
        // Leaves before the three drawing flags below, which belong to both known kinds of stream.
        return;
    }
    if (gestalt_ & gestalt::noZ) stream.writeTag("no_Z", "---- disable z-buffer ----");
    if (gestalt_ & gestalt::noZUnderlay) stream.writeTag("noZu", "---- non-Z buffered underlay ----");
    if (gestalt_ & gestalt::zSorted) stream.writeTag("sort", "---- z-sorted ----");
}

// Makes a plain CModelObject, so a derived class needs its own version to keep its type. The new
// object is returned through a bare pointer.
CWorldObject* CModelObject::clone() {
    CModelObject* copy = new CModelObject;
    copy->assignFrom(*this);
    return copy;
}

void CModelObject::assignFrom(const CModelObject& other) {
    // Assigning to itself would delete the managers before they could be cloned.
    if (&other == this) return;
    copyFrom(other);
    identifier_ = other.identifier_;
    name_ = other.name_;
    staticFile_ = other.staticFile_;
    orientation_ = other.orientation_;
    angularPosition_ = other.angularPosition_;
    usesKeys_ = other.usesKeys_;
    delete dayManager_;
    delete nightManager_;
    // It pointed to one of the managers just deleted. Prepare or selectModelManager sets it again.
    activeManager_ = nullptr;
    // The managers are cloned and not shared, since each object deletes its own.
    dayManager_ = other.dayManager_ ? other.dayManager_->clone() : nullptr;
    nightManager_ = other.nightManager_ ? other.nightManager_->clone() : nullptr;
    delete cameraManager_;
    cameraManager_ = other.cameraManager_ ? other.cameraManager_->clone() : nullptr;
    delete shadow_;
    shadow_ = other.shadow_ ? static_cast<CShadow*>(other.shadow_->clone()) : nullptr;
    // The old bindings are detached before their manager goes.
    if (controlManager_) controlManager_->setActive(nullptr);
    delete controlManager_;
    controlManager_ = nullptr;
    if (other.controlManager_) {
        controlManager_ = new CControlManager(other.controlManager_->priority());
        // The copied bindings must act on this object and not on the one they came from. The copy
        // is not attached here.
        controlManager_->setTarget(this);
        controlManager_->assign(*other.controlManager_);
    }
}

int CModelObject::RequestInfo(std::uint32_t, void*, void*) {
    GTFO_AT("worldobj", 0, "CModelObject::RequestInfo : can't process message");
    return 0;
}

// Calls setModelManager only when the choice has changed, for instance when the day phase moves
// from 1 to another and there is a night model.
CModelManager* CModelObject::selectModelManager() {
    CModelManager* manager = activeModelManager();
    if (manager != activeManager_) setModelManager(manager);
    return manager;
}

namespace {

// Drawing callback for the globe. The pointer must have been a CModelObject pointer when it became
// void, as in submitForDrawing, because the cast back is not checked.
int drawModelObject(void* object) {
    static_cast<CModelObject*>(object)->draw();
    return 1;
}

}  // namespace

// The order of the tests is the priority. A user vehicle with noZ still goes to kDisplayThird,
// while one with zSorted goes to kDisplayLate.
int CModelObject::drawListKind() const {
    const bool user = situation && situation->getUserVehicle() == this;
    if (gestalt_ & gestalt::noZ) return kDisplayThird;
    if (user) return kDisplayLate;
    if (gestalt_ & gestalt::noZUnderlay) return kDisplayFirst;
    if (gestalt_ & gestalt::zSorted) return kDisplayTransparent;
    return kDisplayWorldObject;
}

void CModelObject::submitForDrawing() {
    if (globe && isVisible()) {
        SVector low, high;
        getBoundingBox(low, high);
        globe->addBox(&drawModelObject, this, position_, orientation_.toFloat(), low, high, drawListKind());
    }
    // Outside the test above, so the shadow is submitted even when the object itself is not.
    submitShadow();
}

void CModelObject::popMatrix() { popMini3DMatrix(); }

void CModelObject::drawDetail() {
    // Without a day model nothing is drawn, even if there is a night model.
    if (!dayManager_) return;
    setDrawState();
    if (CModelManager* manager = activeModelManager()) manager->draw();
}

// Without a model the radius is 1.0 and not zero.
double CModelObject::getRadius() {
    CModelManager* manager = activeModelManager();
    return manager ? static_cast<double>(manager->radius()) : 1.0;
}

// Makes this object the current one or takes that role away. Returns zero without changing
// anything if the object is not selectable, and otherwise the selectable flag.
std::uint32_t CModelObject::makeCurrent(int becomeCurrent, int withCamera) {
    if (!(gestalt_ & gestalt::selectable)) return 0;
    if (becomeCurrent) {
        // The former object steps down while gCurrentObject still names it. Its call takes the
        // other branch, so the recursion ends after one step.
        if (gCurrentObject && gCurrentObject != this) gCurrentObject->makeCurrent(0, 1);
        gCurrentObject = this;
        if (withCamera) {
            gCameraObject = this;
            gFocusObject = this;
        }
        // Has to be set before setControlsActive, which attaches the controls only to an object
        // with the user flag.
        gestalt_ |= gestalt::current | gestalt::user;
    } else {
        clearGestalt(gestalt::current);
        clearGestalt(gestalt::user);
    }
    setControlsActive(becomeCurrent);
    if (cameraManager_) {
        // Becoming current without taking the view leaves the cameras of this object off, unless
        // it already held the view.
        if (becomeCurrent && gCameraObject == this) {
            cameraManager_->selectCamera(1);
            announceView();
        } else {
            cameraManager_->selectCamera(0);
        }
    }
    return gestalt_ & gestalt::selectable;
}

// Detaches, changes the bindings and then attaches with the former value, so the key changes of
// this object happen while its controls are off. A manager that was not attached is left detached.
void CModelObject::rebindKeys() {
    if (!controlManager_) return;
    void* flag = controlManager_->attached();
    controlManager_->setActive(nullptr);
    releaseKeys();
    bindKeys();
    if (cameraManager_) cameraManager_->rebindKeys();
    if (flag) controlManager_->setActive(flag);
}

void CModelObject::stopSlew(int) { slewStop(); }

void CModelObject::slewStop() {
    slewRates_ = SVector();
    slewDirection_ = SVector();
}

// Sets the object up after reading. The order matters: keys need the control manager, and the
// height above ground needs the model's bounding box.
void CModelObject::Prepare() {
    // Made only once, so a second call keeps the manager and its bindings.
    if (usesKeys_ && !controlManager_) {
        controlManager_ = new CControlManager(0);
        controlManager_->setTarget(this);
        controlManager_->setActive(this);
    }
    bindKeys();
    // Starts with the day model whatever the phase; selectModelManager changes to the night model
    // later.
    if (dayManager_) setModelManager(dayManager_);
    if (cameraManager_) cameraManager_->prepareCameras();
    recomputeOrientation();
    if (!(gestalt_ & gestalt::noGroundFollow)) followGround();
}

void CModelObject::afterPrepare() {
    if (cameraManager_) cameraManager_->afterPrepare();
}

void CModelObject::completeLoad() {
    // Even an empty manager is of use, since addCamera does nothing without one.
    if (!cameraManager_) cameraManager_ = new CCameraManager;
}

// Replaces the object's cameras with just two, "spot" and "flyb", and leaves them switched off.
void CModelObject::reduceToAnimated() {
    if (!cameraManager_) cameraManager_ = new CCameraManager;
    cameraManager_->removeAllCameras();
    cameraManager_->addCamera(makeTag("spot"), 0, nullptr);
    cameraManager_->addCamera(makeTag("flyb"), 0, nullptr);
    cameraManager_->selectCamera(0);
    gestalt_ |= gestalt::hasCameras;
}

// The base class goes first. Of several decoded "orie" records the last one wins, and each goes
// through setAngularPosition so that the orientation follows the angles.
void CModelObject::applyPositionRecords(int count, const SStateRecord* records, bool newObject) {
    CWorldObject::applyPositionRecords(count, records, newObject);
    for (int i = 0; i < count; ++i)
        if (records[i].tag == makeTag("orie") && records[i].decoded)
            setAngularPosition(SVector(records[i].angles[0], records[i].angles[1], records[i].angles[2]));
}

void CModelObject::listFiles(StringList& list) {
    if (staticFile_.length() != 0) {
        // The same folder from which readStaticFile opens the file, here written as part of the
        // path.
        StringSB path("world\\");
        path += staticFile_;
        list.append(new StringSB(path));
    }
    if (dayManager_) dayManager_->listFiles(list);
    if (nightManager_) nightManager_->listFiles(list);
    if (cameraManager_) cameraManager_->listFiles(list);
}

void CModelObject::gatherResources(SResourceRecord&) {}

void CModelObject::gatherResourceNames(StringList& list) {
    if (dayManager_) dayManager_->gatherResourceNames(list);
    if (nightManager_) nightManager_->gatherResourceNames(list);
}

double CModelObject::groundElevation() { return groundAltitudeAt(position_); }

// Measured in the model's own coordinates and not as an altitude. Without a model it is 0.
double CModelObject::getLowestPoint() {
    SVector low, high;
    getBoundingBox(low, high);
    return low.y;
}

// Sets the altitude so that the bottom of the bounding box touches the ground. With the ground at
// 100 and the bottom at -4, the object goes to 100 - (-4) = 104.
void CModelObject::followGround() {
    if (gestalt_ & gestalt::noGroundFollow) return;
    SVector low, high;
    getBoundingBox(low, high);
    position_.altitude = groundElevation() - low.y;
    // A lowered object sits 6 units deeper, at 98 in the example above.
    if (gestalt_ & gestalt::lowered) position_.altitude -= 6.0;
}

void CModelObject::getBoundingBox(SVector& low, SVector& high) {
    // Cleared first, so that without a model the box is a single point at the origin.
    low = SVector();
    high = SVector();
    if (CModelManager* manager = activeModelManager()) manager->getBoundingBox(low, high);
}

// Binds next and previous camera and the tags "cs01" to "cs08" and "cd01" to "cd08". An object
// that does not use keys binds nothing.
void CModelObject::bindKeys() {
    if (!usesKeys_) return;
    bindKeyCommand(makeTag("camn"), onNextCamera);
    bindKeyCommand(makeTag("camp"), onPreviousCamera);
    for (int n = 1; n <= 8; ++n) {
        bindKeyCommand(numberedTag("cs", n), kSelectUser[n - 1]);
        bindKeyCommand(numberedTag("cd", n), kDefineUser[n - 1]);
    }
}

void CModelObject::releaseKeys() {
    for (std::uint32_t tag : kSlewCommands) releaseKeyCommand(tag);
}

// Without a control manager the binding is dropped without a word, which is why Prepare creates
// the manager before it calls bindKeys.
void CModelObject::bindKeyCommand(std::uint32_t tag, Handler handler) {
    if (controlManager_) controlManager_->bind(tag, handler);
}

// Refreshing after each tag makes the removal count at once for a manager that is attached.
void CModelObject::releaseKeyCommand(std::uint32_t tag) {
    if (!controlManager_) return;
    controlManager_->unbind(tag);
    refresh(controlManager_);
}

// Does nothing here, though the camera commands call it with their tag before they act.
void CModelObject::reportKeyCommand(std::uint32_t) {}

void CModelObject::setDrawState() {}

void CModelObject::shadowPass() { drawProjectedShadow(); }

void CModelObject::currentCameraHook() {}

// Returns whether the controls were attached before the call. Switching on has no effect without
// the user flag, while switching off works with or without it.
bool CModelObject::setControlsActive(int flag) {
    if (!controlManager_) return false;
    const bool before = controlManager_->attached() != nullptr;
    if (!flag)
        controlManager_->setActive(nullptr);
    else if (gestalt_ & gestalt::user)
        controlManager_->setActive(this);
    return before;
}

void CModelObject::updateCamera() {
    // The camera follows this object: a camera made before the object was placed has no target yet.
    if (cameraManager_ && cameraManager_->currentCamera()) cameraManager_->updateCurrentCamera(this);
}

void CModelObject::updateCameraTarget() {
    if (cameraManager_) cameraManager_->updateCurrentCamera(this);
}

// Switches the object's cameras on or off. Switching off is announced even if nothing changed,
// switching on only after a change.
void CModelObject::selectCamera(int flag) {
    if (!cameraManager_) return;
    const bool changed = cameraManager_->selectCamera(flag);
    if (changed || flag == 0) announceView();
    // A manager without cameras has none to update (viewing such an object is no error).
    if (flag && cameraManager_->currentCamera()) cameraManager_->updateCurrentCamera(this);
}

void CModelObject::selectCameraByTag(std::uint32_t tag) {
    if (!cameraManager_) return;
    // The camera in use stays; only a camera the object lacks falls back to the first usable.
    if (cameraManager_->currentCameraTag() != tag && !cameraManager_->selectCameraByTag(tag)) {
        // If there is no usable camera either, the selection is left as the failed lookup left it.
        if (CCamera* first = cameraManager_->firstUsableCamera()) cameraManager_->selectCameraByTag(first->tag());
    }
    // Runs even when the wanted camera was already the current one, because it may have been
    // switched off.
    cameraManager_->selectCamera(1);
    announceView();
}

void CModelObject::announceView() {
    // The main window's view comes with the situation's windows.
}

CCamera* CModelObject::currentCamera() { return cameraManager_ ? cameraManager_->currentCamera() : nullptr; }

CCamera* CModelObject::findCamera(std::uint32_t tag, int flag) {
    return cameraManager_ ? cameraManager_->findCamera(tag, flag) : nullptr;
}

// False without a camera, and so is isCameraInside. One being false therefore does not mean that
// the other is true.
bool CModelObject::isCameraOutside() {
    CCamera* camera = currentCamera();
    return camera && !camera->isInterior();
}

bool CModelObject::isCameraInside() {
    CCamera* camera = currentCamera();
    return camera && camera->isInterior();
}

bool CModelObject::hasCamera(std::uint32_t tag, int flag) { return cameraManager_ && findCamera(tag, flag); }

// Adds nothing if the object has no camera manager or already has a camera with this tag and flag.
void CModelObject::addCamera(std::uint32_t tag, int flag, const char* description) {
    if (!cameraManager_ || hasCamera(tag, flag)) return;
    cameraManager_->addCamera(tag, flag, description);
}

// Loads one entry of the day model and creates the manager if needed. When the load leaves the
// manager without a model, the manager is deleted again and the object has no day model.
void CModelObject::loadModel(const char* file, std::uint32_t tag, int index, int parameter) {
    if (!dayManager_) dayManager_ = new CKeyframeModelManager;
    const StringSB* held = dayManager_->entryFile(tag, index);
    // The same file under the same tag and index is not loaded twice, and the current selection
    // stays as it is.
    if (held && file && held->compareText(file, false) == 0) return;
    // A negative parameter is passed on as 0.
    dayManager_->loadModel(file, tag, index, parameter < 0 ? 0 : parameter);
    if (dayManager_->hasModel()) {
        gestalt_ |= gestalt::hasModel;
        dayManager_->selectCompositeModel();
    } else {
        // The pointer in use has to go before the manager it names.
        if (activeManager_ == dayManager_) activeManager_ = nullptr;
        delete dayManager_;
        dayManager_ = nullptr;
    }
}

// Works like loadModel, but on the night manager, whose presence makes activeModelManager depend
// on the day phase.
void CModelObject::loadNightModel(const char* file, std::uint32_t tag, int index, int parameter) {
    if (!nightManager_) {
        nightManager_ = new CKeyframeModelManager;
        nightManager_->setOperation43(nullptr);
    }
    const StringSB* held = nightManager_->entryFile(tag, index);
    if (held && file && held->compareText(file, false) == 0) return;
    nightManager_->loadModel(file, tag, index, parameter < 0 ? 0 : parameter);
    if (nightManager_->hasModel()) {
        gestalt_ |= gestalt::hasModel;
        nightManager_->selectCompositeModel();
    } else {
        // As with the day model, activeManager_ must not outlive its manager. Once the night
        // manager is gone, the day model serves in each phase.
        if (activeManager_ == nightManager_) activeManager_ = nullptr;
        delete nightManager_;
        nightManager_ = nullptr;
    }
}

// An entry that the manager lacks gives the composite model instead, so a wrong tag or index still
// leaves a selection.
void CModelObject::selectDayModel(std::uint32_t tag, int index) {
    if (!dayManager_) return;
    if (dayManager_->hasEntry(tag, index))
        dayManager_->selectEntry(tag, index);
    else
        dayManager_->selectCompositeModel();
}

void CModelObject::selectNightModel(std::uint32_t tag, int index) {
    if (!nightManager_) return;
    if (nightManager_->hasEntry(tag, index))
        nightManager_->selectEntry(tag, index);
    else
        nightManager_->selectCompositeModel();
}

void CModelObject::getModelExtent(double out[3]) {
    // Zeroed first, so the caller gets defined values even without a model.
    out[0] = out[1] = out[2] = 0.0;
    if (CModelManager* manager = activeModelManager()) manager->getExtent(out);
}

// Fixes the meaning of the vector: x is pitch, y heading and z bank.
void CModelObject::getAngularPositionParts(double& pitch, double& heading, double& bank) const {
    pitch = angularPosition_.x;
    heading = angularPosition_.y;
    bank = angularPosition_.z;
}

void CModelObject::setAngularPosition(const SVector& angles) {
    angularPosition_ = angles;
    // Recomputed before the notification, so that whatever reacts to the change finds an
    // orientation that matches the new angles.
    recomputeOrientation();
    angularPositionChanged();
}

// An empty name and the constructor's placeholder both count as no name.
bool CModelObject::hasName() const { return name_.length() != 0 && name_.compareText("NO-NAME", true) != 0; }

bool CModelObject::hasObjectId() const {
    return identifier_.length() != 0 && identifier_.compareText("NO-ID", true) != 0;
}

void CModelObject::nextCamera() {
    reportKeyCommand(makeTag("camn"));
    // The object with the controls need not be the one in view. The command then passes to the
    // viewed object, which is gCameraObject itself, so it goes no further. If there is none, or it
    // is no model object, nothing happens.
    if (gCameraObject != this) {
        if (auto* view = dynamic_cast<CModelObject*>(gCameraObject)) view->nextCamera();
        return;
    }
    // The manager reports whether it moved to another camera. If not, nothing is switched on or
    // announced.
    if (cameraManager_ && cameraManager_->nextCamera()) {
        cameraManager_->selectCamera(1);
        announceView();
    }
}

// Mirrors nextCamera, including the hand-over to the object in view.
void CModelObject::previousCamera() {
    reportKeyCommand(makeTag("camp"));
    if (gCameraObject != this) {
        if (auto* view = dynamic_cast<CModelObject*>(gCameraObject)) view->previousCamera();
        return;
    }
    if (cameraManager_ && cameraManager_->previousCamera()) {
        cameraManager_->selectCamera(1);
        announceView();
    }
}

// Commands count the user cameras from 1 and the manager from 0, so "cs03" selects number 2 there.
// Unlike nextCamera, this acts on the object's own cameras even when another object is in view.
void CModelObject::selectUserCamera(int n) {
    reportKeyCommand(numberedTag("cs", n));
    if (cameraManager_) cameraManager_->selectUserCamera(n - 1);
}

// Uses the same shift by one as selectUserCamera, so that a camera defined with "cd03" is the one
// that "cs03" selects.
void CModelObject::defineUserCamera(int n) {
    reportKeyCommand(numberedTag("cd", n));
    if (cameraManager_) cameraManager_->defineUserCamera(n - 1);
}

