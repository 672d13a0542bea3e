/*
 * Makes models from file names and puts three kinds of mesh behind the one CModel interface. The
 * extension picks a class tag, the class registry makes an object for it, and createModelByTag
 * then either hands out an already registered model of that name or loads and registers the new
 * one. Each wrapper owns one inner model, takes its box from it on load and passes drawing, hit
 * tests and texture names on to it. The global list holds bare pointers, so a model leaves it in
 * its destructor, which release runs when the last reference goes.
 */
#include "core/models/model.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/math/xform.h"
#include "core/models/aircraftmodel.h"
#include "core/models/multipartmodel.h"
#include "core/models/simplepart.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"
#include "core/models/modelworld.h"

CModelList& globalModelList() {
    // Built at the first call, so the list exists whenever a model first needs it.
    static CModelList list;
    return list;
}

void CModelList::remove(CModel* model) {
    auto at = std::find(models_.begin(), models_.end(), model);
    // A model that is not listed is no error: createModelByTag deletes objects that were never
    // registered, and their destructor still comes here.
    if (at != models_.end()) models_.erase(at);
}

bool CModelList::contains(const CModel* model) const {
    return std::find(models_.begin(), models_.end(), model) != models_.end();
}

CModel::~CModel() {
    globalModelList().remove(this);
    name_.clear();
}

void CModel::release() {
    // With two holders the first release leaves 1 and returns; the second reaches 0 and deletes. A
    // holder must not touch its pointer after releasing it.
    if (--references_ > 0) return;
    delete this;
}

void CModel::getBoundingBox(SVector& minimum, SVector& maximum) const {
    // The outputs may be the model's own corners; that copy is then skipped.
    if (&minimum != &minimum_) minimum = minimum_;
    if (&maximum != &maximum_) maximum = maximum_;
}

void CModel::getSize(double& dx, double& dy, double& dz) const {
    dx = maximum_.x - minimum_.x;
    dy = maximum_.y - minimum_.y;
    dz = maximum_.z - minimum_.z;
}

// Takes over the name and flags only; the box, the radius and the reference count stay this
// model's own.
void CModel::assign(const CModel& other) {
    if (&other == this) return;
    name_ = other.name_;
    environmentMapped_ = other.environmentMapped_;
    dayFlag_ = other.dayFlag_;
    registerModel(name_.text());
}

void CModel::collectFileNames(StringList& list) {
    if (name_.length() != 0) {
        StringSB path("models\\");
        path += name_;
        list.append(new StringSB(path));
    }
    StringList textures;
    collectTextureNames(textures);
    // StringList counts from 1, so the loop runs up to and including count().
    for (std::uint32_t i = 1; i <= textures.count(); ++i) findArtFile(textures.at(i)->text(), list);
}

void CModel::registerModel(const char* fileName) {
    // A null name becomes the empty one. The name is cut before it is stored, so lookups compare
    // against at most 63 characters.
    name_ = StringSB::initPrefix(StringSB(fileName ? fileName : ""), kNameLength);
    // One entry per model however often it is registered; remove takes out only one, so a second
    // would outlive the model.
    if (!globalModelList().contains(this)) globalModelList().append(this);
}

void CModel::setBox(const SVector& minimum, const SVector& maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    double dx, dy, dz;
    getSize(dx, dy, dz);
    // The radius is a full extent, not half of one: a box of 2 by 4 by 3 gets radius 4.
    radius_ = static_cast<float>(std::max({dx, dy, dz}));
}

void CModel::copyNameOf(const CModel& other) {
    name_ = other.name_;
    environmentMapped_ = other.environmentMapped_;
    dayFlag_ = other.dayFlag_;
    registerModel(name_.text());
}

void CModel::copyBoxOf(const CModel& other) {
    radius_ = other.radius_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    // The source's holders do not hold the copy, so its count starts afresh. This makes copyFrom
    // fit only for a model with a single holder.
    references_ = 1;
}

bool CModel::segmentBoxOverlapOf(const SVector& start, const SVector& end, double margin) const {
    return segmentBoxOverlap(start, end, minimum_, maximum_, margin);
}

CModel* findModel(const char* fileName) {
    if (!fileName) return nullptr;
    const CModelList& list = globalModelList();
    // Several models can bear one name, as keyframe models are not shared; the earliest registered
    // wins.
    for (std::size_t i = 0; i < list.count(); ++i)
        if (strcasecmp(list.at(i)->name(), fileName) == 0) return list.at(i);
    return nullptr;
}

CModel* createModelByTag(const char* fileName, std::uint32_t classTag) {
    // Without a class registry nothing is made, and the null takes the same fatal path as an
    // unknown tag.
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::modl, classTag) : nullptr;
    auto* model = dynamic_cast<CModel*>(made);
    if (!model) {
        // The registry may have made an object that is not a model; it is deleted here since
        // nobody else gets the pointer. Deleting null does nothing.
        delete made;
        GTFO("%s", translateText("Model type not in class dictionary"));
        return nullptr;
    }
    // Only an object can tell whether its kind is shared, so one is made first and dropped again
    // if the file is already registered. The caller gets the registered model with one reference
    // more and owes it one release.
    if (model->isShared()) {
        if (CModel* found = findModel(fileName)) {
            delete model;
            found->addReference();
            return found;
        }
    }
    model->setReferenceCount(1);
    model->load(fileName);
    // Listed here only after load has returned, so that a lookup by name finds a model that has
    // been through its load.
    model->registerModel(fileName);
    return model;
}

std::uint32_t modelClassOfExtension(const char* fileName) {
    // The extension starts at the first dot, so "wing.v2.bin" is looked up as ".v2.bin" and gives
    // 0, while "wing.BIN" matches ".bin".
    const char* dot = fileName ? std::strchr(fileName, '.') : nullptr;
    if (!dot) return 0;
    static const struct {
        const char* extension;
        std::uint32_t tag;
    } kKinds[] = {{".bin", makeTag("3dmd")},
                  {".smf", makeTag("3dmd")},
                  {".arm", makeTag("artc")},
                  {".bsp", makeTag("bspm")},
                  {".acm", makeTag("keyf")}};
    for (const auto& kind : kKinds)
        if (strcasecmp(dot, kind.extension) == 0) return kind.tag;
    return 0;
}

std::uint32_t modelClassByExtension(const char* fileName) {
    if (!fileName || !*fileName) return 0;
    // A missing dot is tested apart from the table lookup, which gives 0 for both cases, so that
    // each gets its own message.
    if (!std::strchr(fileName, '.')) {
        GTFO("model filename (%s) needs an extension", fileName);
        return 0;
    }
    if (const std::uint32_t tag = modelClassOfExtension(fileName)) return tag;
    GTFO("unknown model extension (%s)", fileName);
    return 0;
}

CModel* createModelByExtension(const char* fileName) {
    const std::uint32_t classTag = modelClassByExtension(fileName);
    // A tag of 0 stops here, before the registry is asked; any fatal report has been made by then.
    return classTag ? createModelByTag(fileName, classTag) : nullptr;
}

// ---- the multi-part model wrapper ----

CZyl3DModel::~CZyl3DModel() { delete multi_; }

void CZyl3DModel::load(const char* fileName) {
    // load may be called again: the earlier parts go first. Pointers obtained from parts() are
    // dead after this.
    delete multi_;
    multi_ = new C3DModel;
    multi_->load(fileName);
    // A model without parts (a binary file until its reader comes) keeps an empty box.
    if (multi_->partCount() == 0) return;
    SVector minimum, maximum;
    multi_->getBounds(minimum, maximum);
    setBox(minimum, maximum);
}

void CZyl3DModel::draw() {
    if (!multi_) {
        GTFO("Can't draw null model");
        return;
    }
    multi_->render(0.0f);
}

void CZyl3DModel::drawShadow(const SVector& offset, const SVector& normal) {
    // drawPlanarShadow takes the normal before the offset, the reverse of this method. Both are
    // SVector, so the compiler would not notice a swap.
    modelWorld().drawPlanarShadow(this, normal, offset);
}

void CZyl3DModel::drawSecondPass() {
    // Unlike draw, a model that is not loaded is passed over in silence here.
    if (multi_ && environmentMapped_) multi_->envMap();
}

CModel* CZyl3DModel::clone() {
    // The clone is this very model with one more reference. A change made through it shows for
    // every holder, and it needs its own release.
    addReference();
    return this;
}

void CZyl3DModel::collectTextureNames(StringList& list) {
    if (!multi_) return;
    for (int i = 0; i < multi_->partCount(); ++i) multi_->part(i)->collectTextureNames(list);
}

namespace {

// Each part in order until one reports a hit.
template <class Model>
bool partsHit(const Model& model, const SVector& start, const SVector& end, SModelHit& hit) {
    for (int i = 0; i < model.partCount(); ++i)
        if (segmentHitsMesh(*model.part(i), start, end, hit)) return true;
    return false;
}

}  // namespace

bool CZyl3DModel::segmentHits(const SVector& start, const SVector& end) {
    // The box test spares the walk over the parts for segments that pass well clear. The null test
    // has to come first, as the parts are dereferenced below.
    if (!multi_ || !segmentBoxOverlap(start, end, minimum_, maximum_, 1.1)) return false;
    SModelHit hit;
    // Only yes or no is wanted, so the mesh test may stop at its first hit; the details in hit are
    // dropped.
    hit.stopAtFirst = 1;
    return partsHit(*multi_, start, end, hit);
}

bool CZyl3DModel::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    // nearestHit tests the box with the caller's hit.best as margin and only then resets hit. A
    // segment that misses the box returns false with hit unchanged, so go by the return value and
    // not by hit.hit.
    return nearestHit(start, end, hit, [&](SModelHit& h) { return multi_ && partsHit(*multi_, start, end, h); });
}

void CZyl3DModel::copyFrom(const CZyl3DModel& other) {
    // Without this a copy from itself would delete the parts it is about to read.
    if (&other == this) return;
    copyNameOf(other);
    delete multi_;
    // If the other model has no parts the pointer stays null; otherwise the destructor would
    // delete the old parts a second time.
    multi_ = nullptr;
    if (other.multi_) {
        multi_ = new C3DModel;
        multi_->assign(*other.multi_);
    }
    copyBoxOf(other);
}

// ---- the simple model wrapper ----

CZylSimpleModel::~CZylSimpleModel() { delete simple_; }

void CZylSimpleModel::load(const char* fileName) {
    CPodFileStream stream("models", fileName ? fileName : "", "rb", "none", CStream::kTextMode);
    // Checked before the old mesh is deleted, so a file that does not open leaves an earlier mesh
    // and box in place.
    if (!stream.isOpen()) {
        StringSB message(translateText("Can't open file <<1>>"));
        message.fillText(fileName ? fileName : "");
        GTFO("%s", message.text());
        return;
    }
    delete simple_;
    // The nothrow form returns null when memory runs out, so the failure can be reported through
    // GTFO instead of as an exception.
    simple_ = new (std::nothrow) CSimpleModelPart;
    if (!simple_) {
        GTFO("Can't allocate memory for CZylSimpleModel");
        return;
    }
    simple_->load(stream);
    const CSimpleModel& m = simple_->model;
    // A mesh without vertices has no extent to take, so its bounds are not used.
    if (simple_->vertexCount() > 0)
        setBox(SVector(m.boundsMin[0], m.boundsMin[1], m.boundsMin[2]),
               SVector(m.boundsMax[0], m.boundsMax[1], m.boundsMax[2]));
}

void CZylSimpleModel::draw() {
    if (!simple_) {
        GTFO("Can't draw null model");
        return;
    }
    simple_->model.render(0.0f);
}

void CZylSimpleModel::drawSecondPass() {
    if (simple_ && environmentMapped_) simple_->model.envMap();
}

void CZylSimpleModel::drawShadow(const SVector& offset, const SVector& normal) {
    // Normal and offset change places here too.
    modelWorld().drawPlanarShadow(this, normal, offset);
}

CModel* CZylSimpleModel::clone() {
    addReference();
    return this;
}

void CZylSimpleModel::collectTextureNames(StringList& list) {
    if (simple_) simple_->collectTextureNames(list);
}

void CZylSimpleModel::collectFileNames(StringList& list) {
    // The one texture name goes to the art-file finder directly.
    if (name_.length() != 0) {
        StringSB path("models\\");
        path += name_;
        list.append(new StringSB(path));
    }
    // An empty texture name is not looked up.
    if (simple_ && simple_->model.material.texture.name[0]) findArtFile(simple_->model.material.texture.name, list);
}

bool CZylSimpleModel::segmentHits(const SVector& start, const SVector& end) {
    if (!simple_ || !segmentBoxOverlap(start, end, minimum_, maximum_, 1.1)) return false;
    SModelHit hit;
    hit.stopAtFirst = 1;
    return segmentHitsMesh(*simple_, start, end, hit);
}

bool CZylSimpleModel::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    return nearestHit(start, end, hit, [&](SModelHit& h) { return simple_ && segmentHitsMesh(*simple_, start, end, h); });
}

void CZylSimpleModel::copyFrom(const CZylSimpleModel& other) {
    if (&other == this) return;
    copyNameOf(other);
    delete simple_;
    simple_ = nullptr;
    if (other.simple_) {
        simple_ = new (std::nothrow) CSimpleModelPart;
        if (!simple_) {
            GTFO("No memory to clone CZylSimpleModel");
            return;
        }
        // The copy gets a mesh of its own, so each wrapper can delete its mesh without regard to
        // the other.
        simple_->model.assign(other.simple_->model);
    }
    copyBoxOf(other);
}

// ---- the keyframe model ----

CKeyframeModel::~CKeyframeModel() { delete aircraft_; }

void CKeyframeModel::load(const char* fileName) {
    delete aircraft_;
    aircraft_ = new CAircraftModel;
    // The name is set here already, before registerModel, because copyFrom reads it from the
    // source to load the file again.
    name_ = StringSB::initPrefix(StringSB(fileName ? fileName : ""), 63);
    aircraft_->load(fileName);
    SVector minimum, maximum;
    aircraft_->getBounds(minimum, maximum);
    setBox(minimum, maximum);
}

void CKeyframeModel::drawShadow(const SVector& offset, const SVector& normal) {
    modelWorld().drawPlanarShadow(this, normal, offset);
}

void CKeyframeModel::draw() {
    if (!aircraft_) {
        GTFO("Can't draw null model");
        return;
    }
    aircraft_->draw();
}

CModel* CKeyframeModel::clone() {
    // Part visibility and keys belong to one holder, so the clone is a separate object with one
    // reference, which the caller releases.
    auto* copy = new CKeyframeModel;
    copy->copyFrom(*this);
    return copy;
}

void CKeyframeModel::copyFrom(const CKeyframeModel& other) {
    if (&other == this) return;
    name_ = other.name_;
    environmentMapped_ = other.environmentMapped_;
    dayFlag_ = other.dayFlag_;
    registerModel(name_.text());
    delete aircraft_;
    aircraft_ = nullptr;
    if (other.aircraft_) {
        aircraft_ = new CAircraftModel;
        // The aircraft model is read again from its file, not copied. The source's name must
        // therefore still name a readable file, and the part states are those load leaves;
        // captureStates and restoreStates can carry the source's over.
        aircraft_->load(other.name_.text());
    }
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    radius_ = other.radius_;
    // As in copyBoxOf, the copy starts with one reference.
    references_ = 1;
}

void CKeyframeModel::collectTextureNames(StringList& list) {
    if (!aircraft_) return;
    for (int i = 0; i < aircraft_->partCount(); ++i) aircraft_->part(i)->collectTextureNames(list);
}

bool CKeyframeModel::segmentHits(const SVector& start, const SVector& end) {
    if (!aircraft_ || !segmentBoxOverlap(start, end, minimum_, maximum_, 1.1)) return false;
    SModelHit hit;
    hit.stopAtFirst = 1;
    return partsHit(*aircraft_, start, end, hit);
}

bool CKeyframeModel::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    return nearestHit(start, end, hit, [&](SModelHit& h) { return aircraft_ && partsHit(*aircraft_, start, end, h); });
}

void CKeyframeModel::addDrawCallback(ModelDrawCallback function, void* argument) {
    // Callbacks are kept by the aircraft model, so one added before load is dropped, and a new
    // load deletes those added earlier.
    if (aircraft_) aircraft_->addDrawCallback(function, argument);
}
void CKeyframeModel::removeDrawCallback(ModelDrawCallback function, void* argument) {
    if (aircraft_) aircraft_->removeDrawCallback(function, argument);
}
void CKeyframeModel::clearDrawCallbacks() {
    if (aircraft_) aircraft_->clearDrawCallbacks();
}
void CKeyframeModel::setPartKey(const char* name, float visibility, float key) {
    if (aircraft_) aircraft_->setPartKey(name, visibility, key);
}
void CKeyframeModel::setPartKeyByIndex(int index, float visibility, float key) {
    if (aircraft_) aircraft_->setPartKeyByIndex(index, visibility, key);
}
void CKeyframeModel::setPartVisibility(int index, float visibility) {
    if (aircraft_) aircraft_->setPartVisibility(index, visibility);
}
void CKeyframeModel::getPartStateByIndex(int index, float& visibility, float& key) const {
    // Before load the outputs keep what the caller put in them, so set them beforehand;
    // getPartState and getPartMatrix do the same.
    if (aircraft_) aircraft_->getPartStateByIndex(index, visibility, key);
}
void CKeyframeModel::getPartState(const char* name, float& visibility, float& key) const {
    if (aircraft_) aircraft_->getPartState(name, visibility, key);
}
void CKeyframeModel::setPartFrame(const char* name, int frame) {
    if (aircraft_) aircraft_->setPartFrame(name, frame);
}
// Without an aircraft model the index is -1, not the 0 that the CModel default returns.
int CKeyframeModel::findPartIndex(const char* name) const { return aircraft_ ? aircraft_->findPart(name) : -1; }
int CKeyframeModel::countDescendants(int index) const { return aircraft_ ? aircraft_->countDescendants(index) : 0; }
int CKeyframeModel::countDescendantsByName(const char* name) const {
    return aircraft_ ? aircraft_->countDescendantsByName(name) : 0;
}
void CKeyframeModel::listDescendants(int index, std::vector<int>& out) const {
    if (aircraft_) aircraft_->listDescendants(index, out);
}
void CKeyframeModel::getPartMatrix(int index, SXform& out) const {
    if (aircraft_) out = aircraft_->getPartMatrix(index);
}
void CKeyframeModel::suppressExterior(int flag) {
    if (aircraft_) aircraft_->setSuppressExterior(flag);
}
int CKeyframeModel::isExteriorSuppressed() const { return aircraft_ ? aircraft_->isExteriorSuppressed() : 0; }
void CKeyframeModel::collectPartNames(StringList& list) const {
    if (!aircraft_) return;
    // Names are appended in part order: in a list that was empty, part 0 is at(1), since
    // StringList counts from 1.
    for (int i = 0; i < aircraft_->partCount(); ++i) list.append(new StringSB(aircraft_->partName(i)));
}

CPartMesh* CKeyframeModel::getPartModel(int index) const { return aircraft_ ? aircraft_->part(index) : nullptr; }

void CKeyframeModel::getPartExtremes(const char* name, SVector* block) const {
    if (aircraft_) aircraft_->getPartExtremes(name, block);
}

void CKeyframeModel::getPartExtremesTo(const char* name, SVector& minX, SVector& minY, SVector& minZ, SVector& maxX,
                                       SVector& maxY, SVector& maxZ) const {
    SVector* const outputs[6] = {&minX, &minY, &minZ, &maxX, &maxY, &maxZ};
    SVector block[6];
    // The block starts with the caller's values because all six are copied back: for a part that
    // is not there each output then gets its own old value again.
    for (int i = 0; i < 6; ++i) block[i] = *outputs[i];
    getPartExtremes(name, block);
    for (int i = 0; i < 6; ++i) *outputs[i] = block[i];
}

// which must be 0 to 5 and is not checked: 0 to 2 are the points of least x, y and z, 3 to 5 those
// of greatest. Each call fetches all six, so a caller that needs several does better with
// getPartExtremes.
SVector CKeyframeModel::extreme(const char* name, int which) const {
    SVector block[6] = {};
    getPartExtremes(name, block);
    return block[which];
}

void CKeyframeModel::captureStates(std::vector<SPartState>& states) const {
    if (!aircraft_) return;
    const int parts = aircraft_->partCount();
    for (int i = 0; i < parts; ++i) {
        // The vector only grows, so it can be reused between calls. With 3 parts and 5 entries,
        // the last two keep their old contents.
        if (static_cast<std::size_t>(i) >= states.size()) states.emplace_back();
        aircraft_->getPartStateByIndex(i, states[i].visibility, states[i].key);
    }
}

void CKeyframeModel::restoreStates(const std::vector<SPartState>& states) {
    if (!aircraft_) return;
    // Tested before the first part is set, so a list that is too short changes nothing. A longer
    // one is accepted and its extra entries are ignored.
    if (states.size() < static_cast<std::size_t>(aircraft_->partCount())) {
        GTFO("CKeyframeModel: Unhandled condition");
        return;
    }
    // Entry i belongs to part i, the order captureStates writes, so states fit only a model with
    // the same part order.
    for (int i = 0; i < aircraft_->partCount(); ++i)
        aircraft_->setPartKeyByIndex(i, states[i].visibility, states[i].key);
}
