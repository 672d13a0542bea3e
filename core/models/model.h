// The model base: a 3D model named by its file under "models\", with its box, a reference
// count and the operations every model answers. Models are made from file names through the
// class registry (family `modl`); models that may be shared are unique by name in the global
// model list. Holders give a model back with release, never delete.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "support/stringsb.h"

struct SXform;
class CPartMesh;

// What segmentHitNearest fills.
struct SModelHit {
    std::uint8_t hit = 0;
    std::uint8_t stopAtFirst = 0;
    SVector normal;
    SVector point;
    double best = 1.1;  // a fraction of the segment
};

// One part's state as captureStates and restoreStates keep it.
struct SPartState {
    float visibility = 0.0f;
    float key = 0.0f;
};

using ModelDrawCallback = void (*)(void* argument);

class CModel : public CStreamableObject {
public:
    // The most characters of a file name the model keeps as its name.
    static constexpr int kNameLength = 63;

    CModel() = default;
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;
    // Out of the global model list.
    ~CModel() override;

    // One reference less, deleted at none. A model that is not shared has one reference per
    // entry of its holder that names its file (one, unless a manager's entries repeat a file).
    virtual void release();
    virtual void load(const char* fileName) = 0;
    virtual void draw() = 0;
    virtual void drawSecondPass() {}
    // The shadow projection: the shadow's offset from the model and the ground normal there,
    // both in the model's frame.
    virtual void drawShadow(const SVector& offset, const SVector& normal) = 0;
    virtual void drawBox() = 0;
    virtual bool isShared() const = 0;
    virtual void getBoundingBox(SVector& minimum, SVector& maximum) const;
    virtual float getRadius() const { return radius_; }
    virtual void getSize(double& dx, double& dy, double& dz) const;
    virtual CModel* clone() = 0;
    virtual void assign(const CModel& other);
    virtual bool isArticulated() const { return false; }
    // What updateGlobalModels clears on articulated models once a frame.
    virtual void removeAllCallbacks() {}
    virtual void collectTextureNames(StringList& list) = 0;
    // "models\" and the name, then the art files of every texture.
    virtual void collectFileNames(StringList& list);
    virtual void addFileNames(StringList& list) { collectFileNames(list); }
    virtual bool segmentHits(const SVector& start, const SVector& end) = 0;
    virtual bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) = 0;
    virtual void setEnvironmentMapped(int flag) { environmentMapped_ = flag; }
    virtual int isEnvironmentMapped() const { return environmentMapped_; }
    virtual void setDayFlag(int value) { dayFlag_ = value; }
    virtual void getName(StringSB& out) const { out = name_; }

    // The keyframe operations: only keyframe models answer them.
    virtual void addDrawCallback(ModelDrawCallback, void*) {}
    virtual void removeDrawCallback(ModelDrawCallback, void*) {}
    virtual void clearDrawCallbacks() {}
    virtual void setPartKey(const char*, float, float) {}
    virtual void setPartKeyByIndex(int, float, float) {}
    virtual void setPartVisibility(int, float) {}
    virtual CPartMesh* getPartModel(int) const { return nullptr; }
    virtual void getPartStateByIndex(int, float&, float&) const {}
    virtual void getPartState(const char*, float&, float&) const {}
    virtual void setPartFrame(const char*, int) {}
    virtual int findPartIndex(const char*) const { return 0; }
    virtual int countDescendants(int) const { return 0; }
    virtual int countDescendantsByName(const char*) const { return 0; }
    virtual void listDescendants(int, std::vector<int>&) const {}
    virtual void getPartMatrix(int, SXform&) const {}
    virtual void suppressExterior(int) {}
    virtual int isExteriorSuppressed() const { return 0; }
    virtual void collectPartNames(StringList&) const {}
    virtual void captureStates(std::vector<SPartState>&) const {}
    // The six extreme points of a part's frame-0 vertices after its current transform: least
    // x, y and z, then greatest x, y and z. A part that is not there leaves the outputs alone;
    // the single points are then the zero point.
    virtual void getPartExtremes(const char*, SVector*) const {}
    virtual void getPartExtremesTo(const char*, SVector&, SVector&, SVector&, SVector&, SVector&, SVector&) const {}
    virtual SVector getPartMinX(const char*) const { return {}; }
    virtual SVector getPartMinY(const char*) const { return {}; }
    virtual SVector getPartMinZ(const char*) const { return {}; }
    virtual SVector getPartMaxX(const char*) const { return {}; }
    virtual SVector getPartMaxY(const char*) const { return {}; }
    virtual SVector getPartMaxZ(const char*) const { return {}; }

    // Takes the name and joins the global model list (once).
    virtual void registerModel(const char* fileName);

    const char* name() const { return name_.text(); }
    std::int32_t referenceCount() const { return references_; }
    void addReference() { ++references_; }
    void setReferenceCount(std::int32_t count) { references_ = count; }

protected:
    // The radius is the largest of the box's extents.
    void setBox(const SVector& minimum, const SVector& maximum);
    // A wrapper's copy: the other's name and flags, registered under the name; then its
    // radius and box, with one reference.
    void copyNameOf(const CModel& other);
    void copyBoxOf(const CModel& other);
    // The nearest hit test of a wrapper over its meshes: the box first, then the meshes.
    template <class Meshes>
    bool nearestHit(const SVector& start, const SVector& end, SModelHit& hit, const Meshes& testMeshes) const {
        if (!segmentBoxOverlapOf(start, end, hit.best)) return false;
        hit.hit = 0;
        hit.stopAtFirst = 1;
        hit.best = 1.1;
        return testMeshes(hit);
    }
    bool segmentBoxOverlapOf(const SVector& start, const SVector& end, double margin) const;

    StringSB name_;
    int environmentMapped_ = 0;
    std::int32_t references_ = 1;
    int dayFlag_ = 1;
    SVector minimum_;
    SVector maximum_;
    float radius_ = -1.0f;
};

// The global model list: every registered model, in the order registered; not owning.
class CModelList {
public:
    void append(CModel* model) { models_.push_back(model); }
    void remove(CModel* model);
    bool contains(const CModel* model) const;
    std::size_t count() const { return models_.size(); }
    CModel* at(std::size_t i) const { return models_[i]; }

private:
    std::vector<CModel*> models_;
};

CModelList& globalModelList();

// The model of a file by its extension, from the first dot: .bin and .smf make `3dmd`, .arm
// `artc`, .bsp `bspm`, .acm `keyf`. None for a null or empty name.
CModel* createModelByExtension(const char* fileName);

// The class tag createModelByExtension makes a file's model as; 0 for a null or empty name, and
// 0 after the fatal report of a name without an extension or with an unknown one.
std::uint32_t modelClassByExtension(const char* fileName);
// The same class tag without the report: 0 for no name, no extension or an unknown one.
std::uint32_t modelClassOfExtension(const char* fileName);
CModel* createModelByTag(const char* fileName, std::uint32_t classTag);
// The first registered model of that name, letter case aside.
CModel* findModel(const char* fileName);

class C3DModel;

// The multi-part model wrapper, shared by name.
class CZyl3DModel : public CModel {
public:
    ~CZyl3DModel() override;
    void load(const char* fileName) override;
    void draw() override;
    void drawSecondPass() override;
    void drawShadow(const SVector& offset, const SVector& normal) override;
    void drawBox() override {}
    bool isShared() const override { return true; }
    CModel* clone() override;
    void collectTextureNames(StringList& list) override;
    bool segmentHits(const SVector& start, const SVector& end) override;
    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) override;
    virtual void copyFrom(const CZyl3DModel& other);
    C3DModel* parts() const { return multi_; }

private:
    C3DModel* multi_ = nullptr;
};

class CSimpleModelPart;

// The simple model wrapper: one single-material mesh read from its text record under
// "models\", shared by name. It is made by class tag only: no extension names it.
class CZylSimpleModel : public CModel {
public:
    ~CZylSimpleModel() override;
    void load(const char* fileName) override;
    void draw() override;
    void drawSecondPass() override;
    void drawShadow(const SVector& offset, const SVector& normal) override;
    void drawBox() override {}
    bool isShared() const override { return true; }
    CModel* clone() override;
    void collectTextureNames(StringList& list) override;
    void collectFileNames(StringList& list) override;
    bool segmentHits(const SVector& start, const SVector& end) override;
    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) override;
    virtual void copyFrom(const CZylSimpleModel& other);
    // The wrapped mesh; null until load.
    CSimpleModelPart* mesh() const { return simple_; }

private:
    CSimpleModelPart* simple_ = nullptr;
};

class CAircraftModel;

// The keyframe model: an aircraft model read from an ".acm" file, one per holder.
class CKeyframeModel : public CModel {
public:
    ~CKeyframeModel() override;
    void load(const char* fileName) override;
    void draw() override;
    void drawShadow(const SVector& offset, const SVector& normal) override;
    void drawBox() override {}
    bool isShared() const override { return false; }
    CModel* clone() override;
    void collectTextureNames(StringList& list) override;
    bool segmentHits(const SVector& start, const SVector& end) override;
    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) override;

    void addDrawCallback(ModelDrawCallback function, void* argument) override;
    void removeDrawCallback(ModelDrawCallback function, void* argument) override;
    void clearDrawCallbacks() override;
    void setPartKey(const char* name, float visibility, float key) override;
    void setPartKeyByIndex(int index, float visibility, float key) override;
    void setPartVisibility(int index, float visibility) override;
    void getPartStateByIndex(int index, float& visibility, float& key) const override;
    void getPartState(const char* name, float& visibility, float& key) const override;
    void setPartFrame(const char* name, int frame) override;
    int findPartIndex(const char* name) const override;
    int countDescendants(int index) const override;
    int countDescendantsByName(const char* name) const override;
    void listDescendants(int index, std::vector<int>& out) const override;
    void getPartMatrix(int index, SXform& out) const override;
    void suppressExterior(int flag) override;
    int isExteriorSuppressed() const override;
    void collectPartNames(StringList& list) const override;
    void captureStates(std::vector<SPartState>& states) const override;
    CPartMesh* getPartModel(int index) const override;
    void getPartExtremes(const char* name, SVector* block) const override;
    void getPartExtremesTo(const char* name, SVector& minX, SVector& minY, SVector& minZ, SVector& maxX, SVector& maxY,
                           SVector& maxZ) const override;
    SVector getPartMinX(const char* name) const override { return extreme(name, 0); }
    SVector getPartMinY(const char* name) const override { return extreme(name, 1); }
    SVector getPartMinZ(const char* name) const override { return extreme(name, 2); }
    SVector getPartMaxX(const char* name) const override { return extreme(name, 3); }
    SVector getPartMaxY(const char* name) const override { return extreme(name, 4); }
    SVector getPartMaxZ(const char* name) const override { return extreme(name, 5); }

    virtual void copyFrom(const CKeyframeModel& other);
    // One state per part at least, else fatal.
    virtual void restoreStates(const std::vector<SPartState>& states);
    CAircraftModel* aircraft() const { return aircraft_; }

private:
    SVector extreme(const char* name, int which) const;

    CAircraftModel* aircraft_ = nullptr;
};
