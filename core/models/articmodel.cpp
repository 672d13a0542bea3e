/*
 * Implements a tree of model nodes. A node may hold a loaded model or an editable part, and stands
 * in its parent by a base placement with a relative placement on top, which moves the part. The
 * node transform takes parent coordinates into the node, so hit tests and shadows carry points
 * down through it, while collected regions and scrape points go up through inverses. Boxes are
 * kept until boxFixed_ is cleared. A node owns its part, callback records and damage regions, and
 * releases its children and loaded model. One lookup cache serves all trees and is cleared where
 * their shape changes.
 */
#include "core/models/articmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/math/intersect.h"
#include "core/models/articpart.h"
#include "core/models/modeltools.h"
#include "engine/debugdraw.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/translate.h"

namespace {

// Holds the last lookup for all trees together. It stores a bare node pointer, so whatever
// destroys or rearranges nodes has to clear it.
SArticPartCache partCache;

// Keeps at most kNameSize characters and ends the text with a zero; a null pointer becomes an
// empty name.
void copyNodeName(char* out, const char* text) {
    std::snprintf(out, CArticModel::kNameSize + 1, "%s", text ? text : "");
}

// Compares four characters with regard to case: site1 and sites match, Site1 does not.
bool beginsWithSite(const char* text) { return std::strncmp(text, "site", 4) == 0; }

// The corners of a box taken through a transform, as a box again.
void transformBox(const SAffineTransform& t, const SVector& low, const SVector& high, SVector& outLow,
                  SVector& outHigh) {
    outLow = t.transformPoint(low);
    outHigh = t.transformPoint(high);
    // A rotation can exchange the smaller and larger coordinate. Turned by half a turn, 0 and 2
    // become 0 and -2, so the corners are put in order again.
    orderBoxCorners(outLow, outHigh);
}

bool anyNonZero(const SVector& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; }

}  // namespace

SArticPartCache& articPartCache() { return partCache; }
void clearArticPartCache() { partCache = SArticPartCache(); }

// Sorts each axis by itself, so a and b may both end up as corners that neither was before.
void orderBoxCorners(SVector& a, SVector& b) {
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    if (a.z > b.z) std::swap(a.z, b.z);
}

// Grows the first box to enclose the second. Both must have ordered corners.
void mergeBox(SVector& minimum, SVector& maximum, const SVector& otherMin, const SVector& otherMax) {
    minimum = SVector(std::min(minimum.x, otherMin.x), std::min(minimum.y, otherMin.y), std::min(minimum.z, otherMin.z));
    maximum = SVector(std::max(maximum.x, otherMax.x), std::max(maximum.y, otherMax.y), std::max(maximum.z, otherMax.z));
}

// Returns the base type so that it can serve as a factory for streamed objects. Running out of
// memory is reported instead of thrown.
CStreamableObject* newArticModel() {
    auto* model = new (std::nothrow) CArticModel;
    if (!model) GTFO("No memory for new CArticModel");
    return model;
}

CArticModel::CArticModel() = default;

CArticModel::~CArticModel() {
    // The cache may point at this node, and a later lookup would otherwise return freed memory.
    clearArticPartCache();
    delete part_;
    if (loadedModel_) loadedModel_->release();
    delete callbacks_;
    if (damageRegions_) {
        CDamageRegionIter walker(damageRegions_);
        while (CDamageRegion* region = walker.getItem(true)) delete region;
        // The regions are already deleted here; the list is emptied of their pointers before it is
        // deleted itself.
        damageRegions_->removeAll();
        delete damageRegions_;
    }
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->release();
}

// ---- fields ----

void CArticModel::setPartName(const char* text) { copyNodeName(partName_, text); }
void CArticModel::setFileName(const char* text) { copyNodeName(fileName_, text); }

// Takes ownership. Setting the part already held is harmless, because the old one is deleted only
// when it differs.
void CArticModel::setPart(CArticPart* part) {
    if (part_ != part) delete part_;
    part_ = part;
}

// Takes over the caller's reference and releases the previous model. A loaded model replaces the
// editable part; passing null leaves the part alone, which reloadParts() relies on to clear the
// model before it sets a new part.
void CArticModel::setLoadedModel(CModel* model) {
    if (loadedModel_ && loadedModel_ != model) loadedModel_->release();
    loadedModel_ = model;
    if (model) setPart(nullptr);
}

// Creates the list on first use. A null callbacks_ therefore means that none was ever added, and
// draw() branches on it.
CPartCallbackList& CArticModel::callbackList() {
    if (!callbacks_) {
        callbacks_ = new (std::nothrow) CPartCallbackList;
        if (!callbacks_) GTFO("No memory for new part callback list");
    }
    return *callbacks_;
}

// ---- the tree ----

CArticModel* CArticModel::findPart(const char* name) {
    // The node itself is tested before its children, depth first and without regard to case. When
    // names repeat, the first in that order wins.
    if (!name) return nullptr;
    if (strcasecmp(partName_, name) == 0) return this;
    for (int i = 0; i < childCount_; ++i)
        if (CArticModel* found = children_[i] ? children_[i]->findPart(name) : nullptr) return found;
    return nullptr;
}

// Indices are meaningful after renumber() or when they came with the tree; with duplicates the
// first match depth first is returned.
CArticModel* CArticModel::findPartByIndex(int index) {
    if (index_ == index) return this;
    for (int i = 0; i < childCount_; ++i)
        if (CArticModel* found = children_[i] ? children_[i]->findPartByIndex(index) : nullptr) return found;
    return nullptr;
}

int CArticModel::countNodes() const {
    int n = 0;
    walk([&n](const CArticModel&) { ++n; });
    return n;
}

// Numbers the tree depth first from 0, parents before children. With root A, children B and D, and
// C under B, the result is A 0, B 1, C 2, D 3, and D gets parent index 0. The parentIndex argument
// is stored in the starting node alone; draw() recognises a batch root by the value -1.
void CArticModel::renumber(int parentIndex) {
    int counter = 0;
    struct SRenumber {
        static void run(CArticModel& node, int parent, int& counter) {
            node.index_ = counter++;
            node.parentIndex_ = parent;
            for (int i = 0; i < node.childCount_; ++i)
                if (node.children_[i]) run(*node.children_[i], node.index_, counter);
        }
    };
    SRenumber::run(*this, parentIndex, counter);
}

// Takes over the child even when it is refused: past kMaxChildren it is released here, so the
// caller must not use the pointer afterwards.
void CArticModel::addChild(CArticModel* child) {
    if (childCount_ >= kMaxChildren) {
        child->release();
        GTFO("Too many children per parent");
        return;
    }
    children_[childCount_++] = child;
    child->parent_ = this;
    // The kept box does not include the new child yet.
    boxFixed_ = 0;
    clearArticPartCache();
}

// Joins separate nodes by their parentIndex_, which is a position in the nodes array. Parent
// indices -1, 0, 0 give a root with two children in array order. The result is null when no node
// has -1, as with two nodes that name each other, so callers must check it.
CArticModel* CArticModel::linkTree(CArticModel* const* nodes, int count) {
    CArticModel* root = nullptr;
    for (int i = 0; i < count; ++i) {
        CArticModel* node = nodes[i];
        const int parent = node->parentIndex_;
        if (parent == -1) {
            node->parent_ = nullptr;
            root = node;
        } else if (parent >= 0 && parent < count && parent != i) {
            nodes[parent]->addChild(node);
        } else {
            GTFO("Bad parent index %d", parent);
        }
    }
    return root;
}

// Releases the children and clears the slots, so that a node can be filled again, as assign()
// does.
void CArticModel::removeAllChildren() {
    for (int i = 0; i < childCount_; ++i) {
        if (children_[i]) children_[i]->release();
        children_[i] = nullptr;
    }
    childCount_ = 0;
    boxFixed_ = 0;
    clearArticPartCache();
}

// Computes two boxes in this node's frame: its own geometry through setBox(), and the subtree box
// that also encloses the children. Children are computed first, since their subtree boxes are
// carried into this frame and merged. A node whose box is still marked as valid returns at once,
// without looking at its children.
void CArticModel::ComputeBoundingBox() {
    if (boxFixed_) return;
    SVector low, high;
    if (loadedModel_) {
        loadedModel_->getBoundingBox(low, high);
    } else if (part_ && part_->vertexCount() > 0) {
        part_->getBounds(low, high);
    }
    setBox(low, high);
    subtreeMin_ = low;
    subtreeMax_ = high;
    for (int i = 0; i < childCount_; ++i) {
        CArticModel* child = children_[i];
        if (!child) {
            GTFO("ComputeBoundingBox: Bad model tree");
            return;
        }
        child->ComputeBoundingBox();
        SAffineTransform toChild, toHere;
        // getNodeTransform() leads from this frame into the child, so its inverse is needed to
        // bring the child's box here.
        child->getNodeTransform(toChild);
        toChild.getInverse(toHere);
        SVector cl, ch;
        transformBox(toHere, child->subtreeMin_, child->subtreeMax_, cl, ch);
        mergeBox(subtreeMin_, subtreeMax_, cl, ch);
    }
    // The boxes hold until something moves a node of the subtree.
    boxFixed_ = 1;
}

// ---- placement ----

void CArticModel::rederiveBase() { nodeTransform_.decomposeInverse(baseOrientation_, basePosition_); }

// Must follow each change of the relative vectors, since the transform is derived from them.
// Clearing the flag up to the root matters because ComputeBoundingBox() stops at the first node
// still marked valid, so a stale ancestor would hide the move.
void CArticModel::rebuildRelative() {
    relativeTransform_.setFromVectors(relativeOrientation_, relativePosition_, false);
    boxFixed_ = 0;
    // The boxes of the ancestors hold this node where it was.
    for (CArticModel* up = parent_; up; up = up->parent_) up->boxFixed_ = 0;
}

// Keeps both forms of the base placement in step: the vectors, which drawing uses, and the
// transform, which hit tests and boxes use. setNodeTransform() does the same from the other side.
void CArticModel::setBasePlacement(const SVector& orientation, const SVector& position) {
    baseOrientation_ = orientation;
    basePosition_ = position;
    nodeTransform_.setFromVectors(orientation, position, false);
    boxFixed_ = 0;
}

void CArticModel::setNodeTransform(const SAffineTransform& t) {
    nodeTransform_ = t;
    rederiveBase();
    boxFixed_ = 0;
}

void CArticModel::setRelativePosition(double x, double y, double z) {
    relativePosition_ = SVector(x, y, z);
    rebuildRelative();
}

void CArticModel::setRelativeOrientation(double a0, double a1, double a2) {
    relativeOrientation_ = SVector(a0, a1, a2);
    rebuildRelative();
}

// Adds angle by angle rather than combining rotations: two calls with 0.1 in the first angle leave
// 0.2.
void CArticModel::addRelativeOrientation(double d0, double d1, double d2) {
    relativeOrientation_ = relativeOrientation_ + SVector(d0, d1, d2);
    rebuildRelative();
}

void CArticModel::getModelTransform(SAffineTransform& out) const {
    // From the root down: a point of the model frame meets the root's placement first.
    SAffineTransform t;
    // Walks from this node up to the root and puts each ancestor's transform in front of what was
    // gathered so far. A.multiply(out, B) applies A first and then B, so the order of the operands
    // matters.
    for (const CArticModel* node = this; node; node = node->parent_) {
        SAffineTransform own, combined;
        node->getNodeTransform(own);
        own.multiply(combined, t);
        t = combined;
    }
    out = t;
}

// The same climb as getModelTransform(), but starting from the transform the caller passes in,
// which is applied last. Starting from the identity gives the same result.
void CArticModel::accumulateTransform(SAffineTransform& t) const {
    SAffineTransform own, combined;
    getNodeTransform(own);
    own.multiply(combined, t);
    t = combined;
    if (parent_) parent_->accumulateTransform(t);
}

// Places the node in the model frame. A root takes the pose as its relative placement and leaves
// its base alone; a child has its base vectors worked out from the pose and the place of its
// parent.
void CArticModel::setPose(const SVector& position, const SVector& orientation) {
    // The caller's second and third angles trade places: (1, 2, 3) is used as (1, 3, 2).
    const SVector angles(orientation.x, orientation.z, orientation.y);
    if (!parent_) {
        relativePosition_ = position;
        relativeOrientation_ = angles;
        rebuildRelative();
        return;
    }
    SAffineTransform wanted, parentModel, inverse, base;
    wanted.setFromVectors(angles, position, false);
    parent_->getModelTransform(parentModel);
    parentModel.getInverse(inverse);
    // From the parent's frame out to the model, then from the model into the wanted pose. The
    // product leads from parent to node, which is the form decomposeInverse() turns back into a
    // placement.
    inverse.multiply(base, wanted);
    base.decomposeInverse(baseOrientation_, basePosition_);
    boxFixed_ = 0;
}

// Changes this node's frame without moving the geometry in the model. The vertices go through t,
// and the children get its inverse put before their own transforms. If the frame moves by 256
// along x, a vertex at 0 becomes -256 and a child at 300 is then placed at 44.
void CArticModel::transformNode(const SAffineTransform& t) {
    nodeTransform_.multiplyInPlace(t);
    rederiveBase();
    if (part_) part_->transformVertices(t);
    SAffineTransform inverse;
    t.getInverse(inverse);
    for (int i = 0; i < childCount_; ++i) {
        CArticModel* child = children_[i];
        SAffineTransform moved;
        inverse.multiply(moved, child->nodeTransform_);
        child->setNodeTransform(moved);
    }
    boxFixed_ = 0;
}

// Moves the origin of each frame to its pivot, given in the node's own coordinates, while the
// shape of the whole model stays put. The pivots are not reset, so a second call would shift the
// frames again.
void CArticModel::applyPivots() {
    for (int i = 0; i < childCount_; ++i) children_[i]->applyPivots();
    SAffineTransform shift;
    shift.set(0.0, 0.0, 0.0, pivot_.x, pivot_.y, pivot_.z, false);
    transformNode(shift);
}

// Moves this node so that the middle of its box meets the middle of the other's, in whole units;
// both boxes must have been computed. With low corners 0 and 10 and high corners 10 and 30 the
// differences are 10 and 20, so the move is 15. An odd sum loses its half: 2 and 3 give 2.
void CArticModel::alignTo(const CArticModel& other) {
    SVector low, high, otherLow, otherHigh;
    getBoundingBox(low, high);
    other.getBoundingBox(otherLow, otherHigh);
    auto axis = [](double lowDiff, double highDiff) {
        const auto sum = static_cast<long long>(std::llround(lowDiff)) + std::llround(highDiff);
        return static_cast<double>(sum / 2);
    };
    const SVector move(axis(otherLow.x - low.x, otherHigh.x - high.x), axis(otherLow.y - low.y, otherHigh.y - high.y),
                       axis(otherLow.z - low.z, otherHigh.z - high.z));
    setBasePlacement(baseOrientation_, basePosition_ + move);
}

void CArticModel::scale(double factor) {
    if (part_) {
        part_->scale(factor);
        // Only the offsets grow with the part; the rotations stay as they are. The base vectors
        // are then derived anew from the scaled transform.
        nodeTransform_.scaleTranslation(factor);
        importTransform_.scaleTranslation(factor);
        rederiveBase();
        pivot_ = pivot_ * factor;
    } else if (loadedModel_) {
        // Loaded geometry cannot be resized here. The return comes before the damage regions and
        // children, so this branch is left unscaled.
        GTFO("Can't scale articulated model represented in this form");
        return;
    }
    for (int i = 0; i < getDamageRegionCount(); ++i) getDamageRegion(i)->scale(factor);
    for (int i = 0; i < childCount_; ++i) children_[i]->scale(factor);
    boxFixed_ = 0;
}

// Picks the one box coordinate in which the two models already agree best and scales by its ratio.
// If mine and theirs are 2 and 4 on one side and 9 and 10 on another, the relative differences are
// 0.5 and 0.1, so the factor is 10/9. The boxes must be computed beforehand; if no pair is free of
// zeros, nothing is scaled.
void CArticModel::scaleToMatch(const CArticModel& other) {
    const double mine[6] = {minimum_.x, minimum_.y, minimum_.z, maximum_.x, maximum_.y, maximum_.z};
    const double theirs[6] = {other.minimum_.x, other.minimum_.y, other.minimum_.z,
                              other.maximum_.x, other.maximum_.y, other.maximum_.z};
    int chosen = -1;
    double best = 0.0;
    for (int i = 0; i < 6; ++i) {
        // A zero coordinate cannot give a ratio.
        if (theirs[i] == 0.0 || mine[i] == 0.0) continue;
        const double difference = std::fabs((theirs[i] - mine[i]) / theirs[i]);
        if (chosen < 0 || difference < best) {
            chosen = i;
            best = difference;
        }
    }
    if (chosen >= 0) scale(theirs[chosen] / mine[chosen]);
}

// ---- the CModel operations ----

void CArticModel::getBoundingBox(SVector& minimum, SVector& maximum) const {
    // The result is in the parent's frame and covers the subtree with the base placement alone;
    // this node's relative motion is left out. Being const, it does not compute the box, so
    // ComputeBoundingBox() must have run.
    SAffineTransform toParent;
    nodeTransform_.getInverse(toParent);
    transformBox(toParent, subtreeMin_, subtreeMax_, minimum, maximum);
}

void CArticModel::getSize(double& dx, double& dy, double& dz) const {
    // The extent is rounded to whole units before it is turned by the base rotation, and truncated
    // afterwards. Signs are dropped, since a turn can make an extent negative.
    const SVector extent(std::round(subtreeMax_.x - subtreeMin_.x), std::round(subtreeMax_.y - subtreeMin_.y),
                         std::round(subtreeMax_.z - subtreeMin_.z));
    const SVector turned = nodeTransform_.rotatePoint(extent);
    dx = std::fabs(std::trunc(turned.x));
    dy = std::fabs(std::trunc(turned.y));
    dz = std::fabs(std::trunc(turned.z));
}

// An average of the three extents, not an enclosing sphere: sizes of 10, 20 and 30 give 20.
float CArticModel::getRadius() const {
    double dx, dy, dz;
    getSize(dx, dy, dz);
    return static_cast<float>((dx + dy + dz) / 3.0);
}

void CArticModel::drawLoadedModel() {
    loadedModel_->setEnvironmentMapped(environmentMapped_);
    loadedModel_->draw();
    // An opaque node finishes its second pass at once. For a transparent one it is left to
    // drawSecondPass(), which draw() calls at a transparent root after the polygon batch has been
    // flushed.
    if (!transparent_) loadedModel_->drawSecondPass();
}

void CArticModel::draw() {
    pushMini3DMatrix(baseOrientation_.x, baseOrientation_.y, baseOrientation_.z, basePosition_.x, basePosition_.y,
                     basePosition_.z);
    // The second matrix is pushed when there is a relative placement. The same flag decides the
    // pop at the end, so it must be worked out once, before callbacks can change the placement.
    const bool relative = anyNonZero(relativeOrientation_) || anyNonZero(relativePosition_);
    if (relative)
        pushMini3DMatrix(relativeOrientation_.x, relativeOrientation_.y, relativeOrientation_.z, relativePosition_.x,
                         relativePosition_.y, relativePosition_.z);
    // The batch is opened at the root alone, so that the transparent polygons of the whole tree
    // are gathered and flushed together.
    const bool batchRoot = parentIndex_ == -1 && transparent_;
    if (batchRoot) beginPolygonBatch();
    if (callbacks_) {
        bool all = true;
        CPartCallbackIter walker(callbacks_);
        // Each record is visited even after one has returned 0, so a callback may rely on being
        // called for its effects. One 0 is enough to suppress the model.
        while (SPartCallback* record = walker.getItem(true)) {
            if (record->visit) record->visit(record->user);
            if (record->draw && record->draw(record->user) == 0) all = false;
        }
        if (loadedModel_) {
            if (all && !hidden_)
                drawLoadedModel();
            else
                loadedModel_->setEnvironmentMapped(0);
        }
    } else if (!hidden_) {
        if (loadedModel_)
            drawLoadedModel();
        else if (part_)
            part_->draw();
    }
    // Hiding a node hides its whole subtree, whereas a callback that returns 0 suppresses this
    // node's model and still lets the children draw.
    if (!hidden_)
        for (int i = 0; i < childCount_; ++i) {
            children_[i]->setEnvironmentMapped(environmentMapped_);
            children_[i]->draw();
        }
    if (batchRoot) {
        flushPolygonBatch();
        drawSecondPass();
    }
    if (relative) popMini3DMatrix();
    popMini3DMatrix();
}

void CArticModel::drawSecondPass() {
    if (!environmentMapped_ || hidden_) return;
    if (loadedModel_) loadedModel_->drawSecondPass();
    for (int i = 0; i < childCount_; ++i) children_[i]->drawSecondPass();
}

void CArticModel::drawShadow(const SVector& direction, const SVector& point) {
    SAffineTransform toNode;
    getNodeTransform(toNode);
    // A direction is turned and not shifted, while the point goes through the full transform. Both
    // are handed down in this node's frame, where the children expect them.
    SVector d = toNode.rotatePoint(direction);
    SVector p = toNode.transformPoint(point);
    pushMini3DMatrix(baseOrientation_.x, baseOrientation_.y, baseOrientation_.z, basePosition_.x, basePosition_.y,
                     basePosition_.z);
    pushMini3DMatrix(relativeOrientation_.x, relativeOrientation_.y, relativeOrientation_.z, relativePosition_.x,
                     relativePosition_.y, relativePosition_.z);
    if (loadedModel_) {
        bool all = true;
        CPartCallbackIter walker(callbacks_);
        // A node without callbacks skips the loop and casts its shadow. Records without a shadow
        // callback have no vote; any other that returns 0 suppresses this node's shadow but not
        // its children's.
        while (SPartCallback* record = callbacks_ ? walker.getItem(true) : nullptr)
            if (record->second && record->second(record->user, d, p) == 0) all = false;
        if (all) loadedModel_->drawShadow(d, p);
    }
    for (int i = 0; i < childCount_; ++i) children_[i]->drawShadow(d, p);
    popMini3DMatrix();
    popMini3DMatrix();
}

CModel* CArticModel::clone() {
    auto* copy = new CArticModel;
    copy->assign(*this);
    return copy;
}

// Makes a deep copy: the loaded model, callback records, damage regions and children are
// duplicated, so the two trees can be destroyed separately. A target that holds a part is refused.
void CArticModel::assign(const CModel& from) {
    if (&from == this) return;
    const auto* other = dynamic_cast<const CArticModel*>(&from);
    if (part_) {
        GTFO("Illegal call of operator = ");
        return;
    }
    clearArticPartCache();
    CModel::assign(from);
    // A source that is a different kind of model passes on its base state alone.
    if (!other) return;
    std::memcpy(fileName_, other->fileName_, sizeof fileName_);
    std::memcpy(partName_, other->partName_, sizeof partName_);
    setLoadedModel(other->loadedModel_ ? other->loadedModel_->clone() : nullptr);
    delete callbacks_;
    callbacks_ = nullptr;
    if (other->callbacks_) {
        CPartCallbackIter walker(other->callbacks_);
        while (SPartCallback* record = walker.getItem(true)) {
            // Each node deletes its own records, so they are copied. The user pointer inside is
            // shared with the source.
            auto* copy = new (std::nothrow) SPartCallback(*record);
            if (!copy) {
                GTFO("No memory for clone of part callback");
                return;
            }
            callbackList().append(copy);
        }
    }
    index_ = other->index_;
    parentIndex_ = other->parentIndex_;
    // The copy is the root of its own tree until a caller adds it to another one.
    parent_ = nullptr;
    pivot_ = other->pivot_;
    baseOrientation_ = other->baseOrientation_;
    basePosition_ = other->basePosition_;
    relativeOrientation_ = other->relativeOrientation_;
    relativePosition_ = other->relativePosition_;
    relativeTransform_ = other->relativeTransform_;
    nodeTransform_ = other->nodeTransform_;
    importTransform_ = other->importTransform_;
    minimum_ = other->minimum_;
    maximum_ = other->maximum_;
    radius_ = other->radius_;
    subtreeMin_ = other->subtreeMin_;
    subtreeMax_ = other->subtreeMax_;
    for (int i = 0; i < other->getDamageRegionCount(); ++i) addDamageRegion(other->getDamageRegion(i)->clone());
    // Must come before the loop below, which fills the slots from childCount_ = 0.
    removeAllChildren();
    for (int i = 0; i < other->childCount_; ++i) {
        auto* child = static_cast<CArticModel*>(other->children_[i]->clone());
        children_[childCount_++] = child;
        child->parent_ = this;
    }
    // Comes after removeAllChildren(), which clears the flag. The copied boxes are as valid as
    // those of the source.
    boxFixed_ = other->boxFixed_;
    transparent_ = other->transparent_;
    hidden_ = other->hidden_;
}

void CArticModel::collectTextureNames(StringList& list) {
    walk([&list](CArticModel& node) {
        if (node.part_) node.part_->collectTextureNames(list);
        if (node.loadedModel_) {
            StringList own;
            node.loadedModel_->collectTextureNames(own);
            // The lists count from 1, and findText() returns 0 for a text that is not there. Names
            // already collected from other nodes are left out.
            for (std::uint32_t i = 1; i <= own.count(); ++i)
                if (list.findText(*own.at(i)) == 0) list.append(new StringSB(*own.at(i)));
        }
    });
}

void CArticModel::collectFileNames(StringList& list) {
    walk([&list](CArticModel& node) {
        // Sites and nodes without a file name add nothing. A node named wheel.BIN adds
        // models\wheel.BIN, followed by the files its loaded model needs.
        if (beginsWithSite(node.partName_) || beginsWithSite(node.fileName_) || !node.fileName_[0]) return;
        StringSB path("models\\");
        path += node.fileName_;
        list.append(new StringSB(path));
        if (node.loadedModel_) node.loadedModel_->collectFileNames(list);
    });
}

// ---- hits ----

bool CArticModel::segmentHits(const SVector& start, const SVector& end) {
    // A node without a loaded model answers no for its whole subtree.
    if (!loadedModel_) return false;
    if (!boxFixed_) ComputeBoundingBox();
    SAffineTransform t;
    getNodeTransform(t);
    const SVector s = t.transformPoint(start), e = t.transformPoint(end);
    // The subtree box is tested first, so that a miss costs no test of the geometry or the
    // children.
    if (!segmentBoxOverlap(s, e, subtreeMin_, subtreeMax_, 1.1)) return false;
    if (loadedModel_->segmentHits(s, e)) return true;
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]->segmentHits(s, e)) return true;
    return false;
}

namespace {
// Index of the node that last accepted a hit. The picking calls reset it to -1, run a hit test and
// read it, so it is a side channel shared by all trees.
int pickedNodeIndex = -1;

// The nearest hit of one node and its subtree, the point left in the node's frame.
template <class ChildTest>
bool nodeHitNearest(CArticModel& node, CModel* loaded, CArticPart* part, const SVector& s, const SVector& e,
                    SModelHit& hit, ChildTest childTest) {
    bool any = false;
    if (loaded ? loaded->segmentHitNearest(s, e, hit) : part && part->segmentHitNearest(s, e, hit)) {
        any = true;
        // A later child overwrites this when it reports a hit of its own. The hit tests share one
        // record with the best hit so far, so the last node to accept is the nearest one.
        pickedNodeIndex = node.index();
    }
    for (int i = 0; i < node.childCount(); ++i) {
        // When any hit will do, the remaining children are left untested.
        if (any && hit.stopAtFirst) break;
        if (childTest(*node.child(i), s, e, hit)) any = true;
    }
    return any;
}
}  // namespace

bool CArticModel::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) {
    if (!boxFixed_) ComputeBoundingBox();
    SAffineTransform t;
    getNodeTransform(t);
    const SVector s = t.transformPoint(start), e = t.transformPoint(end);
    // Passing hit.best lets hits already found elsewhere in the tree rule out this subtree.
    if (!segmentBoxOverlap(s, e, subtreeMin_, subtreeMax_, hit.best)) return false;
    const bool any = nodeHitNearest(*this, loadedModel_, part_, s, e, hit,
                                    [](CArticModel& c, const SVector& a, const SVector& b, SModelHit& h) {
                                        return c.segmentHitNearest(a, b, h);
                                    });
    if (!any) return false;
    SAffineTransform back;
    t.getInverse(back);
    // Each level brings the hit from its own frame into its parent's, so after the recursion the
    // point is in the frame in which start and end were given. The normal is a direction and is
    // turned without a shift.
    hit.point = back.transformPoint(hit.point);
    hit.normal = back.rotatePoint(hit.normal);
    return true;
}

// Stays with the animated test from node to node as long as each has a loaded model. Below a node
// without one the children are tested by segmentHitNearest().
bool CArticModel::segmentHitNearestAnimated(const SVector& start, const SVector& end, SModelHit& hit) {
    if (!boxFixed_) ComputeBoundingBox();
    SAffineTransform t;
    getNodeTransform(t);
    const SVector s = t.transformPoint(start), e = t.transformPoint(end);
    if (!segmentBoxOverlap(s, e, subtreeMin_, subtreeMax_, hit.best)) return false;
    const bool animated = loadedModel_ != nullptr;
    return nodeHitNearest(*this, loadedModel_, part_, s, e, hit,
                          [animated](CArticModel& c, const SVector& a, const SVector& b, SModelHit& h) {
                              return animated ? c.segmentHitNearestAnimated(a, b, h) : c.segmentHitNearest(a, b, h);
                          });
}

// ---- callbacks ----

int CArticModel::addPartCallback(const char* name, PartDrawCallback drawCallback, void* user,
                                 PartShadowCallback second) {
    // The search starts at this node and takes the first part with the name. A missing part gives
    // 0 and is no error.
    CArticModel* node = findPart(name);
    if (!node) return 0;
    auto* record = new (std::nothrow) SPartCallback{drawCallback, second, user};
    if (!record) {
        GTFO("No memory for new part callback");
        return 0;
    }
    CPartCallbackList& list = node->callbackList();
    list.append(record);
    // The record is already in the list when it is counted, so kMaxCallbacks records pass and the
    // next one is reported.
    if (list.count() > kMaxCallbacks) GTFO("Reasonable number of callbacks exceeded for model");
    return 1;
}

namespace {
// Lets a visitor be stored as an ordinary callback record without suppressing the drawing.
int drawnAlways(void*) { return 1; }
}  // namespace

int CArticModel::addPartVisitor(const char* name, void (*visit)(void*), void* user) {
    CArticModel* node = findPart(name);
    // The node searches for its own name and is the first to be tested, so the record is sure to
    // land on this node. It is then the last in the list, which is how visit gets set.
    if (!node || !node->addPartCallback(node->partName_, &drawnAlways, user)) return 0;
    node->callbacks_->last()->visit = visit;
    return 1;
}

void CArticModel::removeAllCallbacks() {
    walk([](CArticModel& node) {
        if (!node.callbacks_) return;
        CPartCallbackIter walker(node.callbacks_);
        while (SPartCallback* record = walker.getItem(true)) delete record;
        // The records are deleted during the walk, so the list must drop its pointers afterwards.
        // The empty list itself stays in place.
        node.callbacks_->removeAll();
    });
}

// Hands each record to the first node of the other tree with the same part name. The records
// themselves move and are not copied; those without a matching part are deleted.
void CArticModel::moveCallbacksTo(CArticModel& other) {
    walk([&other](CArticModel& node) {
        if (!node.callbacks_) return;
        CArticModel* target = other.findPart(node.partName_);
        CPartCallbackIter walker(node.callbacks_);
        while (SPartCallback* record = walker.getItem(true)) {
            if (target)
                target->callbackList().append(record);
            else
                delete record;
        }
        // Both lists would otherwise own the same records and delete them twice.
        node.callbacks_->removeAll();
    });
}

// ---- damage regions, scrape points, sites ----

void CArticModel::addDamageRegion(CDamageRegion* region) {
    // The node takes ownership of the region and deletes it in its destructor.
    if (!damageRegions_) damageRegions_ = new CDamageRegionList;
    damageRegions_->append(region);
}

// Gives ownership back to the caller. A region this node does not hold gives null and stays where
// it is.
std::unique_ptr<CDamageRegion> CArticModel::takeDamageRegion(CDamageRegion* region) {
    if (!damageRegions_ || !region || !damageRegions_->remove(region)) return nullptr;
    return std::unique_ptr<CDamageRegion>(region);
}

CDamageRegion* CArticModel::getDamageRegion(int i) const {
    if (!damageRegions_ || i < 0 || i >= static_cast<int>(damageRegions_->count())) return nullptr;
    // Callers count from 0 and the list from 1, so i = 0 reads at(1). Indices out of range were
    // turned away above with a null result.
    return damageRegions_->at(static_cast<std::uint32_t>(i + 1));
}

int CArticModel::getDamageRegionCount() const {
    return damageRegions_ ? static_cast<int>(damageRegions_->count()) : 0;
}

bool CArticModel::hasDamageRegions() const {
    bool any = false;
    walk([&any](const CArticModel& node) { any |= node.getDamageRegionCount() > 0; });
    return any;
}

// Leads from the node to the model frame by base placements alone, which is the model at rest.
// fullToModel() includes the relative motion: with the gear moved by -2 in y and no other offsets,
// a point at y = -1 comes out at -1 here and at -3 there.
void CArticModel::baseToModel(SAffineTransform& out) const {
    SAffineTransform t;
    for (const CArticModel* node = this; node; node = node->parent_) {
        SAffineTransform up, combined;
        node->nodeTransform_.getInverse(up);
        t.multiply(combined, up);
        t = combined;
    }
    out = t;
}

void CArticModel::fullToModel(SAffineTransform& out) const {
    SAffineTransform toNode;
    getModelTransform(toNode);
    toNode.getInverse(out);
}

// Appends copies in the model frame at rest, so moved parts do not affect the result. The stored
// points stay in their node's frame.
void CArticModel::collectScrapePoints(CScrapePointList& list) const {
    walk([&list](const CArticModel& node) {
        if (node.getDamageRegionCount() == 0) return;
        SAffineTransform toModel;
        node.baseToModel(toModel);
        for (int r = 0; r < node.getDamageRegionCount(); ++r) {
            const CDamageRegion* region = node.getDamageRegion(r);
            for (std::size_t i = 0; i < region->getScrapePointCount(); ++i) {
                CScrapePoint* copy = region->getScrapePoint(i)->clone();
                copy->transform(toModel);
                list.append(copy);
            }
        }
    });
}

void CArticModel::collectDamageRegions(CDamageRegionList& list) const {
    walk([&list](const CArticModel& node) {
        if (node.getDamageRegionCount() == 0) return;
        SAffineTransform toModel;
        node.baseToModel(toModel);
        for (int r = 0; r < node.getDamageRegionCount(); ++r) {
            CDamageRegion* copy = node.getDamageRegion(r)->clone();
            copy->transform(toModel);
            list.append(copy);
        }
    });
}

// Hands out the stored regions together with their transform, without copying. The visitor has to
// apply the transform itself, and it includes the present motion of the parts.
void CArticModel::visitDamageRegions(CDamageRegionVisitor& visitor) const {
    walk([&visitor](const CArticModel& node) {
        if (node.getDamageRegionCount() == 0) return;
        SAffineTransform toModel;
        node.fullToModel(toModel);
        for (int r = 0; r < node.getDamageRegionCount(); ++r) visitor.visit(*node.getDamageRegion(r), toModel);
    });
}

void CArticModel::collectActiveScrapePoints(CScrapePointList& list) const {
    // Copies: the stored points stay in their part's frame, so every call gives the same points.
    walk([&list](const CArticModel& node) {
        if (node.getDamageRegionCount() == 0) return;
        SAffineTransform toModel;
        node.fullToModel(toModel);
        for (int r = 0; r < node.getDamageRegionCount(); ++r) {
            const CDamageRegion* region = node.getDamageRegion(r);
            for (std::size_t i = 0; i < region->getScrapePointCount(); ++i) {
                const CScrapePoint* point = region->getScrapePoint(i);
                // Points that do not collide are passed over before the copy is made.
                if (!point->collides) continue;
                CScrapePoint* copy = point->clone();
                copy->transform(toModel);
                list.append(copy);
            }
        }
    });
}

void CArticModel::collectSites(std::vector<SArticSite>& list) const {
    walk([&list](const CArticModel& node) {
        // Tests the part name alone. The placement reported is that of the node in the model frame
        // with its relative motion included, narrowed to float.
        if (!beginsWithSite(node.partName_)) return;
        SAffineTransform toNode;
        node.getModelTransform(toNode);
        SVector angles, position;
        toNode.decomposeInverse(angles, position);
        list.push_back({static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z),
                        static_cast<float>(angles.x), static_cast<float>(angles.y), static_cast<float>(angles.z)});
    });
}

// ---- detail files ----

std::string CArticModel::makeDetailFileName(const char* base, const char* extension, int level) const {
    if (std::strchr(base, '.')) {
        GTFO("base name already contains extension");
        return {};
    }
    static const char kLevels[] = {'h', 'm', 'l'};
    if (level < 0 || level > 2) {
        GTFO("Illegal detail level");
        return {};
    }
    if (extension[0] == '.') ++extension;
    char name[256];
    std::snprintf(name, sizeof name, "%s%02d%c.%s", base, index_, kLevels[level], extension);
    return name;
}

// Writes the parts depth first while vertexBase counts on through the tree: if it starts at 0 and
// the first part has 100 vertices, the next is written with 100. Nodes whose file name begins with
// site are not written, but their children are.
void CArticModel::saveDetailLevel(const char* base, int level, std::int32_t& vertexBase) {
    if (!beginsWithSite(fileName_)) {
        const std::string name = makeDetailFileName(base, "bin", level);
        if (part_) {
            setFileName(name.c_str());
            part_->setName(name.c_str());
            part_->writeBinary(name.c_str(), vertexBase);
            int any = 0;
            for (int i = 0; i < part_->faceCount(); ++i) any |= part_->polygon(i).transparent;
            // The node becomes transparent as soon as one polygon is, and draw() chooses its
            // passes by this.
            transparent_ = any;
            vertexBase += part_->vertexCount();
        }
    }
    for (int i = 0; i < childCount_; ++i) children_[i]->saveDetailLevel(base, level, vertexBase);
}

void CArticModel::exportPartsToDesigner() {
    if (part_) {
        std::string bare(fileName_);
        const std::size_t dot = bare.find('.');
        // Cuts at the first dot, so wheel.bin is passed on as wheel.
        if (dot != std::string::npos) bare.resize(dot);
        part_->setName(bare.c_str());
        SAffineTransform out;
        // Undoes the transform that importPartsFromDesigner() applies, so that a part goes out in
        // the coordinates it came in with.
        importTransform_.getInverse(out);
        part_->exportToDesigner(index_, parent_ == nullptr, &out);
    }
    for (int i = 0; i < childCount_; ++i) children_[i]->exportPartsToDesigner();
}

void CArticModel::importPartsFromDesigner() {
    if (part_) {
        part_->importDesignerPart(importTransform_, index_);
        setFileName((std::string(part_->name()) + ".mdl").c_str());
    }
    for (int i = 0; i < childCount_; ++i) children_[i]->importPartsFromDesigner();
}

// ---- picking ----

namespace {
// From the eye 500 ft along the view direction through the screen point.
void pickRay(float x, float y, SVector& from, SVector& to) {
    float through[3];
    CMini3D::screenToWorld(x, y, through);  // a point one unit out along the view
    CMini3D::getEyePosition(from);
    SVector d = SVector(through[0], through[1], through[2]) - from;
    const double length = d.length();
    // Stretches the direction to 500. A length of zero is left alone to avoid the division, and
    // the ray is then a single point.
    if (length > 0.0) d = d * (500.0 / length);
    to = from + d;
}
}  // namespace

int CArticModel::pickNode(float x, float y) {
    SVector from, to;
    pickRay(x, y, from, to);
    SModelHit hit;
    // Without the reset a miss would return the node of an earlier pick; as it is, a miss returns
    // -1.
    pickedNodeIndex = -1;
    segmentHitNearestAnimated(from, to, hit);
    return pickedNodeIndex;
}

bool CArticModel::pickPoint(float x, float y, SVector& out, int useAnimated) {
    SVector from, to;
    pickRay(x, y, from, to);
    SModelHit hit;
    pickedNodeIndex = -1;
    const bool any = useAnimated ? segmentHitNearest(from, to, hit) : segmentHitNearestAnimated(from, to, hit);
    // On a miss the caller's vector keeps its value.
    if (any) out = hit.point;
    return any;
}

// ---- the designer's files ----

void CArticModel::reloadParts() {
    walk([](CArticModel& node) {
        // The loaded model goes first, and each node then gets a fresh part. A node without a file
        // name, or whose model cannot be loaded, is left with an empty one.
        node.setLoadedModel(nullptr);
        node.setPart(new CArticPart);
        if (node.fileName_[0] && modelTools().loadDesignerModel(node.fileName_)) node.part_->importDesignerModel();
    });
}

void CArticModel::renameDetailLevel(const char* base, int level) {
    walk([base, level](CArticModel& node) {
        if (!node.part_) return;
        const std::string name = node.makeDetailFileName(base, "mdl", level);
        node.part_->setName(name.c_str());
        // The part already bears the new name, while fileName_ still holds the old one and is
        // passed along.
        node.part_->saveThroughDesigner(node.fileName_);
    });
}

// Returns the number of problems shown, or -1 for an unknown mode. Mode 0 looks up the names as
// they are and also checks file sizes; mode 1 looks for a .TGA of the same name and checks only
// that it exists.
int CArticModel::checkTextures(const char* textureFolder, int mode) {
    if (mode != 0 && mode != 1) return -1;
    StringList names;
    collectTextureNames(names);
    std::vector<std::string> reported, lines;
    auto report = [&](const std::string& key, const char* text) {
        // Reports each name once. In mode 1 names that differ just in their extension become the
        // same key and share one line.
        if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
        reported.push_back(key);
        lines.emplace_back(text);
    };
    for (std::uint32_t i = 1; i <= names.count(); ++i) {
        std::string name(names.at(i)->text());
        if (name.size() > 20) name.resize(20);
        if (name.empty()) {
            report(name, "  NO TEXTURE    (object not mapped)");
            continue;
        }
        if (mode == 1) {
            const std::size_t dot = name.rfind('.');
            name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".TGA";
        }
        const std::int32_t size = getFileSize(textureFolder, name.c_str());
        // The accepted sizes run from 256 to 65536 bytes, each four times the one before.
        const bool sized = size == 256 || size == 1024 || size == 4096 || size == 16384 || size == 65536;
        char text[96];
        if (size < 0)
            std::snprintf(text, sizeof text, "  %-12s  (texture not found)", name.c_str());
        else if (mode == 0 && !sized)
            std::snprintf(text, sizeof text, "  %-12s  (invalid texture size)", name.c_str());
        else
            continue;
        report(name, text);
    }
    drawOverFrame([&lines] {
        clearFrameBuffer();
        drawString(translateText("Checking texture files..."), 7, 11);
        if (lines.empty()) return;
        drawString(translateText("WARNING: The following textures were invalid:"), 7, 22);
        for (std::size_t i = 0; i < lines.size(); ++i)
            drawString(lines[i].c_str(), 7, 22 + 11 * static_cast<int>(i + 1));
        // Leaves one row free: with two lines at 33 and 44 the prompt stands at 66.
        drawString(translateText("Hit a key..."), 7, 22 + 11 * static_cast<int>(lines.size() + 2));
    });
    if (!lines.empty()) modelTools().presentAndWaitForKey();
    return static_cast<int>(lines.size());
}

// ---- the editors' views ----

int CArticModel::pushPlacement() const {
    // Returns how many matrices were pushed, one or two, so that inPlacement() can pop the same
    // number.
    pushMatrixDouble(baseOrientation_.x, baseOrientation_.y, baseOrientation_.z, basePosition_.x, basePosition_.y,
                     basePosition_.z);
    if (!anyNonZero(relativeOrientation_) && !anyNonZero(relativePosition_)) return 1;
    pushMatrixDouble(relativeOrientation_.x, relativeOrientation_.y, relativeOrientation_.z, relativePosition_.x,
                     relativePosition_.y, relativePosition_.z);
    return 2;
}

// The draw in this node's frame, then each child's within it.
template <class Draw>
void CArticModel::inPlacement(Draw draw) {
    // The children are drawn before the pop, so their placements build on this one. The count is
    // kept from the push, because the draw may change the node.
    const int pushed = pushPlacement();
    draw(*this);
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->inPlacement(draw);
    for (int i = 0; i < pushed; ++i) popMatrix();
}

void CArticModel::drawNames() {
    inPlacement([](CArticModel& node) {
        const std::int32_t origin[3] = {0, 0, 0};
        // Sends the node's origin through the matrices now in force; the result is read from slot
        // 0 of the vertex list.
        transformVertex(0, origin);
        const SPolygonVertex& v = vertexList3D[0];
        if (v.rest[1] < 0 || !node.partName_[0]) return;
        const int length = static_cast<int>(std::strlen(node.partName_));
        // The values carry 16 fraction bits, hence the division by 65536. A letter counts as 7
        // wide, so a name of four letters starts 14 to the left and is centred on the origin.
        drawString(node.partName_, v.rest[1] / 65536 - length * 7 / 2, v.rest[2] / 65536);
    });
}

void CArticModel::drawTreeText(int depth) {
    char number[16];
    std::snprintf(number, sizeof number, "%d: ", index_);
    // The row comes from the index and not from the order of drawing, so nodes with equal indices
    // would be drawn over each other.
    const int y = index_ * 11;
    drawString(number, 7, y);
    // Each level indents by 21: at depth 2 the file name starts at 62 and the part name at 192.
    drawString(fileName_, depth * 21 + 20, y);
    drawString(partName_, depth * 21 + 150, y);
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->drawTreeText(depth + 1);
}

void CArticModel::printTree(std::FILE* file, int depth) const {
    std::fprintf(file, "%d: ", index_);
    // The tabs stand between number and name, so the numbers stay in one column at any depth.
    for (int i = 0; i < depth; ++i) std::fputc('\t', file);
    std::fprintf(file, "%s\n", partName_);
    for (int i = 0; i < childCount_; ++i)
        if (children_[i]) children_[i]->printTree(file, depth + 1);
}

void CArticModel::drawAxesOfNode(int index) {
    inPlacement([index](CArticModel& node) {
        if (node.index_ == index) drawDebugAxes();
    });
}

void CArticModel::drawNodeBox(int index) {
    inPlacement([index](CArticModel& node) {
        if (node.index_ != index) return;
        // Brings the box up to date first, since subtreeMin_ and subtreeMax_ may be left from
        // before a move.
        node.ComputeBoundingBox();
        const double low[3] = {node.subtreeMin_.x, node.subtreeMin_.y, node.subtreeMin_.z};
        const double high[3] = {node.subtreeMax_.x, node.subtreeMax_.y, node.subtreeMax_.z};
        drawDebugBox(low, high, -1);
    });
}

void CArticModel::drawSelectedNodeBox(int index) {
    inPlacement([index](CArticModel& node) {
        if (node.index_ != index) return;
        SVector a, b;
        // Shows the node's own geometry without its children, unlike drawNodeBox().
        node.getOwnBox(a, b);
        const double low[3] = {a.x, a.y, a.z}, high[3] = {b.x, b.y, b.z};
        drawDebugBox(low, high, -1);
    });
}

void CArticModel::drawNormals() {
    inPlacement([](CArticModel& node) {
        if (node.part_) node.part_->drawNormals();
    });
}

void CArticModel::drawDamageRegions(const CDamageRegion* selected) {
    inPlacement([selected](CArticModel& node) {
        for (int i = 0; i < node.getDamageRegionCount(); ++i) {
            const CDamageRegion* region = node.getDamageRegion(i);
            if (!region) continue;
            // The selected region gets a colour of its own. Null regions were passed over above,
            // so a null selection marks none.
            setDrawColor(region == selected ? -1 : -255);
            refreshDrawColor();
            region->draw();
        }
    });
}
