#include "core/models/model.h"

#include <algorithm>
#include <cstring>

#include "core/base/podset.h"
#include "core/math/intersect.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

CModelList& globalModelList() {
    static CModelList list;
    return list;
}

void CModelList::remove(CModel* model) {
    auto at = std::find(models_.begin(), models_.end(), model);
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
    if (isShared() && --references_ > 0) return;
    delete this;
}

void CModel::getBoundingBox(SVector& minimum, SVector& maximum) const {
    if (&minimum != &minimum_) minimum = minimum_;
    if (&maximum != &maximum_) maximum = maximum_;
}

void CModel::getSize(double& dx, double& dy, double& dz) const {
    dx = maximum_.x - minimum_.x;
    dy = maximum_.y - minimum_.y;
    dz = maximum_.z - minimum_.z;
}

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
    for (std::uint32_t i = 1; i <= textures.count(); ++i) findArtFile(textures.at(i)->text(), list);
}

void CModel::registerModel(const char* fileName) {
    // The name holds at most 63 characters.
    name_ = StringSB::initPrefix(StringSB(fileName ? fileName : ""), 63);
    if (!globalModelList().contains(this)) globalModelList().append(this);
}

void CModel::setBox(const SVector& minimum, const SVector& maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    double dx, dy, dz;
    getSize(dx, dy, dz);
    radius_ = static_cast<float>(std::max({dx, dy, dz}));
}

CModel* findModel(const char* fileName) {
    if (!fileName) return nullptr;
    const CModelList& list = globalModelList();
    for (std::size_t i = 0; i < list.count(); ++i)
        if (strcasecmp(list.at(i)->name(), fileName) == 0) return list.at(i);
    return nullptr;
}

CModel* createModelByTag(const char* fileName, std::uint32_t classTag) {
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::modl, classTag) : nullptr;
    auto* model = dynamic_cast<CModel*>(made);
    if (!model) {
        delete made;
        GTFO("%s", translateText("Model type not in class dictionary"));
        return nullptr;
    }
    if (model->isShared()) {
        if (CModel* found = findModel(fileName)) {
            delete model;
            found->addReference();
            return found;
        }
    }
    model->setReferenceCount(1);
    model->load(fileName);
    model->registerModel(fileName);
    return model;
}

CModel* createModelByExtension(const char* fileName) {
    if (!fileName || !*fileName) return nullptr;
    const char* dot = std::strchr(fileName, '.');
    if (!dot) {
        GTFO("model filename (%s) needs an extension", fileName);
        return nullptr;
    }
    static const struct {
        const char* extension;
        std::uint32_t tag;
    } kKinds[] = {{".bin", makeTag("3dmd")},
                  {".smf", makeTag("3dmd")},
                  {".arm", makeTag("artc")},
                  {".bsp", makeTag("bspm")},
                  {".acm", makeTag("keyf")}};
    for (const auto& kind : kKinds)
        if (strcasecmp(dot, kind.extension) == 0) return createModelByTag(fileName, kind.tag);
    GTFO("unknown model extension (%s)", fileName);
    return nullptr;
}

// ---- the multi-part model wrapper ----

void CZyl3DModel::load(const char*) { loaded_ = true; }

void CZyl3DModel::draw() {
    if (!loaded_) GTFO("Can't draw null model");
}

CModel* CZyl3DModel::clone() {
    addReference();
    return this;
}

bool CZyl3DModel::segmentHits(const SVector&, const SVector&) { return false; }  // no parts to hit yet

bool CZyl3DModel::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    if (!segmentBoxOverlap(start, end, minimum_, maximum_, hit.best)) return false;
    hit.hit = 0;
    hit.stopAtFirst = 1;
    hit.best = 1.1;
    return false;  // no parts to hit yet
}

void CZyl3DModel::copyFrom(const CZyl3DModel& other) {
    if (&other == this) return;
    name_ = other.name_;
    environmentMapped_ = other.environmentMapped_;
    dayFlag_ = other.dayFlag_;
    registerModel(name_.text());
    loaded_ = other.loaded_;
    radius_ = other.radius_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    references_ = 1;
}
