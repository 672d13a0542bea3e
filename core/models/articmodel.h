// The articulated model: a tree of nodes, each a part placed relative to its parent by a base
// orientation and position and moved at run time by a relative orientation and position
// (gear legs, control surfaces, a beacon's lamp). A node's geometry is an articulated part,
// a model loaded from a ".bin" file, or nothing (a pivot, or a "site" attachment point).
// Part callbacks let the owner decide each frame whether a node's model is drawn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/math/affine.h"
#include "core/models/damageregion.h"
#include "core/models/model.h"
#include "support/dslist.h"

class CArticPart;
class CStream;

using PartDrawCallback = int (*)(void* user);
// The shadow pass: the light direction and the point, in the node's frame.
using PartShadowCallback = int (*)(void* user, SVector& direction, SVector& point);

struct SPartCallback {
    PartDrawCallback draw = nullptr;
    PartShadowCallback second = nullptr;
    void* user = nullptr;
    // Called in the node's frame when it is drawn; the node's model is drawn after it.
    void (*visit)(void* user) = nullptr;
};

class CPartCallbackList : public DSTypedList<SPartCallback> {
public:
    using DSTypedList::DSTypedList;
};

class CPartCallbackIter : public DSTypedIter<SPartCallback> {
public:
    using DSTypedIter::DSTypedIter;
};

// Called with each region and the node's full transform into the model frame.
class CDamageRegionVisitor {
public:
    virtual ~CDamageRegionVisitor() = default;
    virtual void visit(CDamageRegion& region, const SAffineTransform& toModel) = 0;
};

// Where a "site" node stands in the model frame.
struct SArticSite {
    float x, y, z;
    float first, second, third;
};

// Component by component, a takes the smaller and b the larger value.
void orderBoxCorners(SVector& a, SVector& b);
void mergeBox(SVector& minimum, SVector& maximum, const SVector& otherMin, const SVector& otherMax);

class CArticModel : public CModel {
public:
    static constexpr int kChildSlots = 45;
    static constexpr int kMaxChildren = 44;
    static constexpr int kMaxCallbacks = 50;
    static constexpr int kNameSize = 32;

    CArticModel();
    ~CArticModel() override;

    // ---- CModel ----
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void release() override { delete this; }
    void load(const char* fileName) override;
    void draw() override;
    void drawSecondPass() override;
    void drawShadow(const SVector& direction, const SVector& point) override;
    void drawBox() override {}
    bool isShared() const override { return false; }
    void getBoundingBox(SVector& minimum, SVector& maximum) const override;
    float getRadius() const override;
    void getSize(double& dx, double& dy, double& dz) const override;
    CModel* clone() override;
    void assign(const CModel& other) override;
    bool isArticulated() const override { return true; }
    void collectTextureNames(StringList& list) override;
    void collectFileNames(StringList& list) override;
    bool segmentHits(const SVector& start, const SVector& end) override;
    bool segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) override;
    void removeAllCallbacks() override;

    virtual bool segmentHitNearestAnimated(const SVector& start, const SVector& end, SModelHit& hit);
    // 1 when the part was found; 0 (nothing changed) when not.
    virtual int addPartCallback(const char* partName, PartDrawCallback draw, void* user,
                                PartShadowCallback second = nullptr);
    // A callback called with the user data, in the node's frame, when the named node is next
    // drawn; its model is drawn after it. 1 when the part was found.
    int addPartVisitor(const char* partName, void (*visit)(void*), void* user);
    virtual void moveCallbacksTo(CArticModel& other);
    virtual void getOwnBox(SVector& minimum, SVector& maximum) const { CModel::getBoundingBox(minimum, maximum); }

    // ---- the tree ----
    CArticModel* findPart(const char* partName);
    CArticModel* findPartByIndex(int index);
    int countNodes() const;
    void renumber(int parentIndex = -1);
    // The nodes in file order, each with its parent index; returns the root.
    static CArticModel* linkTree(CArticModel* const* nodes, int count);
    void addChild(CArticModel* child);
    void removeAllChildren();
    void ComputeBoundingBox();

    // ---- placement ----
    void setRelativePosition(double x, double y, double z);
    void setRelativeOrientation(double a0, double a1, double a2);
    void getRelativePosition(SVector& out) const { out = relativePosition_; }
    void getRelativeOrientation(SVector& out) const { out = relativeOrientation_; }
    void addRelativeOrientation(double d0, double d1, double d2);
    void getModelTransform(SAffineTransform& out) const;
    void accumulateTransform(SAffineTransform& t) const;
    // The orientation comes first, third, second angle.
    void setPose(const SVector& position, const SVector& orientation);
    void getNodeTransform(SAffineTransform& out) const { nodeTransform_.multiply(out, relativeTransform_); }
    void setNodeTransform(const SAffineTransform& t);
    void transformNode(const SAffineTransform& t);
    void applyPivots();
    void alignTo(const CArticModel& other);
    void scale(double factor);
    void scaleToMatch(const CArticModel& other);
    void setBasePlacement(const SVector& orientation, const SVector& position);

    // ---- damage regions, scrape points, sites ----
    void addDamageRegion(CDamageRegion* region);
    // Out of this node's list, handed to the caller; null when the node does not hold it.
    std::unique_ptr<CDamageRegion> takeDamageRegion(CDamageRegion* region);
    CDamageRegion* getDamageRegion(int i) const;
    int getDamageRegionCount() const;
    bool hasDamageRegions() const;
    void collectScrapePoints(CScrapePointList& list) const;
    void collectDamageRegions(CDamageRegionList& list) const;
    void visitDamageRegions(CDamageRegionVisitor& visitor) const;
    void collectActiveScrapePoints(CScrapePointList& list) const;
    void collectSites(std::vector<SArticSite>& list) const;

    // ---- picking: the view ray through a screen point of the current 3D view ----
    // The node hit, or -1.
    int pickNode(float x, float y);
    // Whether the ray hit the tree, and where (the root's parent frame unless animated).
    bool pickPoint(float x, float y, SVector& out, int useAnimated);

    // ---- detail files ----
    // "%s%02d%c.%s": base, node index, h/m/l, the extension without its dot.
    std::string makeDetailFileName(const char* base, const char* extension, int level) const;
    void saveDetailLevel(const char* base, int level, std::int32_t& vertexBase);
    // The parts into the shape designer's buffers, each polygon labelled with its node's
    // index, taken out of the node's import frame; and back.
    void exportPartsToDesigner();
    void importPartsFromDesigner();
    // Every node's part made afresh from its file through the designer's loader (empty when
    // the node names no file); loaded models are released.
    void reloadParts();
    // Every part renamed to its "mdl" detail name and saved through the designer under its
    // node's file name.
    void renameDetailLevel(const char* base, int level);
    // Before a cram: the tree's texture names checked in the texture folder, mode 0 as ".raw"
    // art of 256 to 65536 bytes, mode 1 as ".TGA" files of any size; the problems are listed
    // on the screen and a key awaited. The number of problems (-1 for another mode).
    int checkTextures(const char* textureFolder, int mode);

    // ---- the editors' views: the software 3D layer's matrix stack from the current frame ----
    // Each node's part name centred on its projected origin.
    void drawNames();
    // This node's row and its children's, a depth further in: "%d: ", file and part names at
    // x 7, depth x 21 + 20 and depth x 21 + 150, on y = index x 11.
    void drawTreeText(int depth);
    // "%d: ", a tab for each depth level and the part name, then the children a level deeper.
    void printTree(std::FILE* file, int depth) const;
    // The axes of the node numbered index, its subtree's box, its own box, every part's normals.
    void drawAxesOfNode(int index);
    void drawNodeBox(int index);
    void drawSelectedNodeBox(int index);
    void drawNormals();
    // Every region's box, the selected one in colour -1 and the others in -255.
    void drawDamageRegions(const CDamageRegion* selected);

    // ---- fields ----
    void setPartName(const char* text);
    void setFileName(const char* text);
    const char* partName() const { return partName_; }
    const char* fileName() const { return fileName_; }
    CArticPart* part() const { return part_; }
    void setPart(CArticPart* part);  // owned
    CModel* loadedModel() const { return loadedModel_; }
    void setLoadedModel(CModel* model);  // owned, released; the part goes
    CPartCallbackList* callbacks() const { return callbacks_; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    int parentIndex() const { return parentIndex_; }
    void setParentIndex(int index) { parentIndex_ = index; }
    CArticModel* parent() const { return parent_; }
    int childCount() const { return childCount_; }
    CArticModel* child(int i) const { return i >= 0 && i < childCount_ ? children_[i] : nullptr; }
    const SVector& baseOrientation() const { return baseOrientation_; }
    const SVector& basePosition() const { return basePosition_; }
    const SAffineTransform& nodeTransform() const { return nodeTransform_; }
    SAffineTransform& importTransform() { return importTransform_; }
    SVector& pivot() { return pivot_; }
    void subtreeBox(SVector& minimum, SVector& maximum) const {
        minimum = subtreeMin_;
        maximum = subtreeMax_;
    }
    int hidden() const { return hidden_; }
    void setHidden(int flag) { hidden_ = flag; }
    int transparent() const { return transparent_; }
    void setTransparent(int flag) { transparent_ = flag; }

private:
    void rederiveBase();
    void rebuildRelative();
    void drawLoadedModel();
    void finishRead();
    void resolveFileName(CStream& stream);
    CPartCallbackList& callbackList();
    template <class Visit>
    void walk(Visit visit);
    template <class Visit>
    void walk(Visit visit) const;
    // This node's full transform into the model frame: relative inverse, base part-to-parent,
    // then the ancestors'.
    void fullToModel(SAffineTransform& out) const;
    void baseToModel(SAffineTransform& out) const;
    // The node's placement (base, then relative when it moves) on the software 3D layer's
    // stack; the count of entries to pop.
    int pushPlacement() const;
    template <class Draw>
    void inPlacement(Draw draw);

    char fileName_[kNameSize + 1] = {};
    char partName_[kNameSize + 1] = {};
    CArticPart* part_ = nullptr;
    CModel* loadedModel_ = nullptr;
    CPartCallbackList* callbacks_ = nullptr;
    int index_ = 0;
    int parentIndex_ = -1;
    CArticModel* parent_ = nullptr;
    SVector pivot_;
    SVector baseOrientation_;
    SVector basePosition_;
    SVector relativeOrientation_;
    SVector relativePosition_;
    SAffineTransform relativeTransform_;
    SAffineTransform nodeTransform_;
    SAffineTransform importTransform_;
    SVector subtreeMin_, subtreeMax_;
    CDamageRegionList* damageRegions_ = nullptr;
    int childCount_ = 0;
    CArticModel* children_[kChildSlots] = {};
    int boxFixed_ = 0;
    int transparent_ = 0;
    int hidden_ = 0;
};

// The registry's creator ('artc').
CStreamableObject* newArticModel();

// The one-entry lookup of the articulated model manager: the last model searched, the node
// found and the name asked for. Any change to a tree clears it.
struct SArticPartCache {
    const CArticModel* model = nullptr;
    CArticModel* part = nullptr;
    char name[32] = {};
};
SArticPartCache& articPartCache();
void clearArticPartCache();

// Every node of the tree from this one down, parents first (articfile.cpp walks it too).
template <class Visit>
void CArticModel::walk(Visit visit) {
    visit(*this);
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->walk(visit);
}

template <class Visit>
void CArticModel::walk(Visit visit) const {
    visit(*this);
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) static_cast<const CArticModel*>(children_[i])->walk(visit);
}

// ---- the files ----
// A ".arm" file from "models" into a new model; none for a name beginning "site".
CArticModel* loadArticulatedModel(const char* fileName);
void saveArticulatedModel(CArticModel& model, const char* fileName);
// A keyframe text file with its ASCII mesh file, and an S3D file, from "models".
CArticModel* importKeyframeModel(const char* keyframeFile, const char* ascFile);
CArticModel* importS3DModel(const char* fileName);
