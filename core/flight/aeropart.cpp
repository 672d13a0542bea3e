/*
 * Reads movable-part descriptions from a tagged stream, ties each part to a model and to outside
 * doubles, and poses the model from those doubles. The manager owns the parts and passes each call
 * on to them in list order. Parts keep pointers to their sources, so a new value takes effect at
 * the next applyAll without binding again. The working order is read, bindModel, captureRestPoses,
 * bind the sources, then applyAll each frame.
 */
#include "core/flight/aeropart.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/models/modelmanager.h"
#include "support/tag.h"

namespace {

// The position in this table is the axis number used by component() and setComponent(): LATERAL is
// 0 and x, VERTICAL 1 and y, LONGITUDINAL 2 and z. Reorder one and the others must follow.
constexpr const char* kAxisWords[3] = {"LATERAL", "VERTICAL", "LONGITUDINAL"};

double component(const SVector& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
void setComponent(SVector& v, int axis, double value) { (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value; }

}  // namespace

// ---- parts ----

int CAeroPart::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(partName);
            return kHandled;
        case makeTag("dflc"):
            stream.readString(channelName);
            return kHandled;
        case makeTag("dply"):
            stream.readString(deployName);
            return kHandled;
        // This tag carries no value; its presence alone flips the sign.
        case makeTag("nvrt"):
            direction = -1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The read fields are written back, so a written description keeps its parts.
void CAeroPart::writeBody(CStream& stream) {
    stream.writeTag("name", "-- part name --");
    stream.writeString(partName);
    stream.writeTag("dflc", "-- channel --");
    stream.writeString(channelName);
    // The deploy and inverted tags are written only when they differ from the defaults, so reading
    // the result into a new part restores the same state.
    if (deployName.length() != 0) {
        stream.writeTag("dply", "-- deploy --");
        stream.writeString(deployName);
    }
    if (direction == -1) stream.writeTag("nvrt", "-- inverted --");
}

// The two source pointers are left out, so a copy stays still until it is bound again.
void CAeroPart::copyFieldsTo(CAeroPart& copy) const {
    copy.partName = partName;
    copy.channelName = channelName;
    copy.deployName = deployName;
    copy.direction = direction;
    copy.hasTravel = hasTravel;
    copy.hasSwing = hasSwing;
    copy.travel = travel;
    copy.swing = swing;
}

int CArticAeroPart::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("axis"): {
            StringSB word;
            stream.readString(word);
            // The match is exact, including case. An unknown word leaves axis as it was, which
            // keeps it within 0 to 2 for writeBody's table lookup.
            for (int i = 0; i < 3; ++i)
                if (std::strcmp(word.text(), kAxisWords[i]) == 0) axis = i;
            return kHandled;
        }
        case makeTag("rPos"): {
            SVector v;
            stream.readVector(v);
            // Going through the setter also raises hasTravel, so even a zero vector counts as
            // given and is written back.
            setTravel(v);
            return kHandled;
        }
        case makeTag("rAng"): {
            SVector v;
            stream.readVector(v);
            // Text holds degrees and memory holds radians: 90 in the file is stored as about
            // 1.571, and writeBody converts it back.
            setSwing(v * RADIANS_PER_DEGREE);
            return kHandled;
        }
        default:
            return CAeroPart::handleTag(tagText, stream);
    }
}

void CArticAeroPart::writeBody(CStream& stream) {
    CAeroPart::writeBody(stream);
    stream.writeTag("axis", "-- axis --");
    stream.writeLine(kAxisWords[axis]);
    if (hasTravel) {
        stream.writeTag("rPos", "-- travel (ft) --");
        stream.writeVector(travel);
    }
    if (hasSwing) {
        stream.writeTag("rAng", "-- swing (deg) --");
        stream.writeVector(swing * DEGREES_PER_RADIAN);
    }
}

// The rest pose is copied but the model pointer is not, so the clone needs bindModel before it can
// move anything.
CAeroPart* CArticAeroPart::clone() const {
    auto* copy = new CArticAeroPart;
    copyFieldsTo(*copy);
    copy->axis = axis;
    copy->restPosition = restPosition;
    copy->restOrientation = restOrientation;
    return copy;
}

// The cast gives null when the manager does not offer part access, and the part then leaves the
// model alone.
void CArticAeroPart::bindModel(CModelManager* manager) { model = dynamic_cast<CArticulatedPartAccess*>(manager); }

// Call this after bindModel and before the first apply. Captured later, an already shifted
// position would become the new rest, and travel would be added on top of it.
void CArticAeroPart::captureRestPose() {
    if (!model) return;
    model->partPosition(partName.text(), restPosition);
    model->partOrientation(partName.text(), restOrientation);
}

void CArticAeroPart::apply() {
    // With no source bound, the part keeps whatever pose the model already has.
    if (!positionSource && !deflectionSource) return;
    SVector angles;
    if (positionSource) {
        const double value = *positionSource;
        // Travel moves along its whole vector, not just the chosen axis; a value of 0.5 puts the
        // part halfway from rest.
        if (hasTravel && model) model->setPartPosition(partName.text(), restPosition + travel * value);
        // Swing uses the chosen axis only: rest 0.1, swing 0.4 and value 0.5 give 0.3 radians.
        if (hasSwing) setComponent(angles, axis, component(restOrientation, axis) + component(swing, axis) * value);
    }
    // Deflection is added on top of the swing, in radians. Direction affects this term alone: with
    // 0.3 from above, a deflection of 0.2 and direction -1, the angle becomes 0.1.
    if (deflectionSource) setComponent(angles, axis, component(angles, axis) + direction * *deflectionSource);
    // A part that only travels must not have its orientation overwritten, hence the test for a
    // deflection source or swing.
    if (model && (deflectionSource || hasSwing)) model->setPartOrientation(partName.text(), angles);
}

CAeroPart* CKeyedAeroPart::clone() const {
    auto* copy = new CKeyedAeroPart;
    copyFieldsTo(*copy);
    return copy;
}

void CKeyedAeroPart::bindModel(CModelManager* manager) { model = dynamic_cast<CKeyframeAccess*>(manager); }

// Needs both a keyframe model and at least one bound source; otherwise no animation is run.
void CKeyedAeroPart::apply() {
    if (model && (positionSource || deflectionSource)) model->runKeyframe(partName.text(), 1.0, 0.5);
}

// ---- the manager ----

CAeroPartManager::~CAeroPartManager() {
    for (CAeroPart* part : parts_) delete part;
}

int CAeroPartManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("part"): {
            auto* part = new CArticAeroPart;
            // The part joins the owning list before it is read, so the destructor still frees it
            // if reading throws.
            addPart(part);
            part->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("keyd"): {
            auto* part = new CKeyedAeroPart;
            addPart(part);
            part->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CAeroPartManager::writeBody(CStream& stream) {
    // Parts belong to the vehicle description, so a stream with any other tag gets nothing.
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    for (CAeroPart* part : parts_) {
        // listTag() returns the same "part" or "keyd" that handleTag accepts, so each part is read
        // back as its own kind. Parts that came from an included file are written here in full.
        stream.writeTag(part->listTag(), "-- Aero Movable Part --");
        part->writeTo(stream, nullptr, nullptr);
    }
}

void CAeroPartManager::listFiles(StringList& list) {
    if (fileName_.length() == 0) return;
    auto* path = new StringSB("world\\");
    path->append(fileName_);
    list.append(path);
}

// Each part is cloned, so the two managers share none, and the copy must be bound to a model and
// sources again.
CAeroPartManager* CAeroPartManager::clone() const {
    auto* copy = new CAeroPartManager;
    copy->fileName_ = fileName_;
    for (const CAeroPart* part : parts_) copy->addPart(part->clone());
    return copy;
}

void CAeroPartManager::addPart(CAeroPart* part) {
    // Dropping nulls here lets every loop over the list skip the check.
    if (part) parts_.push_back(part);
}

void CAeroPartManager::captureRestPoses() {
    for (CAeroPart* part : parts_) part->captureRestPose();
}

void CAeroPartManager::applyAll() {
    for (CAeroPart* part : parts_) part->apply();
}

void CAeroPartManager::bindModel(CModelManager* manager) {
    for (CAeroPart* part : parts_) part->bindModel(manager);
}

// Every part on the channel gets the pointer, so one value can drive several surfaces; passing
// null unbinds them. The double must outlive the binding. The result is not a match count: two
// matches among five parts still return 5.
int CAeroPartManager::bindDeflection(const char* name, const double* source) {
    for (CAeroPart* part : parts_)
        if (part->channelName.compare(name, false) == 0) part->deflectionSource = source;
    return static_cast<int>(parts_.size());
}

// Matches on the channel name as well, but this source scales travel and swing instead of adding
// an angle.
int CAeroPartManager::bindPosition(const char* name, const double* source) {
    for (CAeroPart* part : parts_)
        if (part->channelName.compare(name, false) == 0) part->positionSource = source;
    return static_cast<int>(parts_.size());
}
