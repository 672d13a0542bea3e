/*
 * Loads, poses, draws and measures a model made of a tree of parts. Reading fills the keyframe
 * arrays and the parent indices, where -1 marks a root; setting a key interpolates a part's
 * keyframes into its current position and orientation, relative to its parent. Drawing, part
 * matrices and bounds work from that current pose. The tree walks recurse without a depth limit,
 * so they depend on read having refused parent loops.
 */
#include "core/models/aircraftmodel.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"

int CAircraftModel::holdPose[CAircraftModel::kMaxParts] = {};

namespace {

// The next line without its line end; false at the end of the stream.
bool nextTextLine(CStream& stream, char* line, std::uint32_t size) {
    if (!stream.nextLine(line, size - 1)) return false;
    // Cuts at the first CR or LF, so either style of line end reads alike.
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

}  // namespace

// The model owns its meshes. Resetting the pointers and the count makes a repeated call do
// nothing, as when the destructor runs after an explicit call.
void CAircraftModel::freeParts() {
    for (int i = 0; i < count_; ++i) {
        delete parts_[i];
        parts_[i] = nullptr;
    }
    count_ = 0;
}

// The old parts go first, so if the fatal report for too many parts returns, the model is left
// empty. A negative count is taken as 0.
void CAircraftModel::allocMemory(int count) {
    freeParts();
    if (count > kMaxParts) {
        GTFO("CAircraftModel::allocMemory - Too many parts: requested %d, max is %d", count, kMaxParts);
        return;
    }
    count = std::max(count, 0);
    for (int i = 0; i < count; ++i) {
        parts_[i] = makePartMesh();
        if (!parts_[i]) {
            // Counts the parts made so far so that freeParts can still delete them.
            count_ = i;
            GTFO("C3DModel::allocMemory - Out of it!");
            return;
        }
    }
    count_ = count;
}

// Names longer than 31 characters are cut, and null gives an empty name. The index is not checked.
void CAircraftModel::setPartName(int index, const char* name) {
    std::snprintf(names_[index], sizeof names_[index], "%s", name ? name : "");
}

void CAircraftModel::load(const char* name) {
    CPodFileStream stream("models", name, "rb", "none", CStream::kTextMode);
    if (!stream.isOpen()) {
        // Nothing has been freed yet, so if this report returns, the previous model is still in
        // place.
        GTFO("Unable to load aircraft model : %s", name);
        return;
    }
    read(stream);
    std::snprintf(fileName_, sizeof fileName_, "%s", name);
}

// Each part is a name, a visibility, a parent, its mesh and 31 key lines, in that order and with
// no tags, so the mesh loader must stop exactly before the first key line. A missing line leaves
// defaults: an empty name, visibility 0, parent -1 and zero keys.
void CAircraftModel::read(CStream& stream) {
    // The flags are shared, so reading one model clears them for every other.
    std::fill(std::begin(holdPose), std::end(holdPose), 0);
    char line[CStream::kLineBufferSize];
    nextTextLine(stream, line, sizeof line);  // "CAircraftModel"
    int version = 0, count = 0;
    if (nextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &version);
    if (nextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &count);
    allocMemory(count);
    // Runs to count_ rather than count, because allocMemory may have refused or limited the number
    // in the file.
    for (int i = 0; i < count_; ++i) {
        char word[32] = {};
        // Reading stops at white space, so a part name is a single word; 31 characters and the
        // terminator fill the buffer.
        if (nextTextLine(stream, line, sizeof line)) std::sscanf(line, "%31s", word);
        setPartName(i, word);
        float visibility = 0.0f;
        if (nextTextLine(stream, line, sizeof line)) std::sscanf(line, "%f", &visibility);
        visibility_[i] = visibility;
        int parent = -1;
        if (nextTextLine(stream, line, sizeof line)) std::sscanf(line, "%d", &parent);
        parents_[i] = parent;
        parts_[i]->load(stream);
        for (int k = 0; k < kKeyframes; ++k) {
            float v[6] = {};
            if (nextTextLine(stream, line, sizeof line))
                std::sscanf(line, "%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            // A line ending in 0.1,0.2,0.3 means pitch 0.1, bank 0.2, heading 0.3, and is stored
            // as x = 0.1, y = 0.3, z = 0.2.
            keyPosition_[i][k] = SVector{v[0], v[1], v[2]};
            // pitch, bank, heading: x, z, y of the orientation
            keyOrientation_[i][k] = SVector{v[3], v[5], v[4]};
        }
    }
    // Must come before computeBounds, whose part matrices follow the parents upwards and would
    // never finish in a loop.
    if (!checkParents()) {
        freeParts();  // when the fatal report returns
        return;
    }
    for (int i = 0; i < count_; ++i)
        if (!holdPose[i]) {
            position_[i] = keyPosition_[i][0];
            orientation_[i] = keyOrientation_[i][0];
        }
    computeBounds();
}

bool CAircraftModel::checkParents() const {
    // Every parent is range-checked first, so the walk below can index parents_ freely.
    for (int i = 0; i < count_; ++i)
        if (parents_[i] < -1 || parents_[i] >= count_) {
            GTFO("CAircraftModel: part %s has no parent %d", names_[i], parents_[i]);
            return false;
        }
    // A chain longer than the parts comes back on itself.
    for (int i = 0; i < count_; ++i) {
        int at = i;
        for (int steps = 0; at >= 0; ++steps) {
            // A sound chain ends within count_ steps. With two parts that name each other, at
            // never goes below 0 and steps reaches 3.
            if (steps > count_) {
                GTFO("CAircraftModel: part %s is its own ancestor", names_[i]);
                return false;
            }
            at = parents_[at];
        }
    }
    return true;
}

// Writes the layout that read expects, with bank and heading swapped back into file order. Values
// keep six decimals, so a saved key may differ slightly from the one in memory.
void CAircraftModel::write(CStream& stream) {
    char line[256];
    stream.writeBytes("CAircraftModel\n", 15);
    const int n = std::snprintf(line, sizeof line, "%d\n%d\n", 1, count_);
    stream.writeBytes(line, static_cast<std::uint32_t>(n));
    for (int i = 0; i < count_; ++i) {
        const int head = std::snprintf(line, sizeof line, "%s\n%f\n%d\n", names_[i], visibility_[i], parents_[i]);
        stream.writeBytes(line, static_cast<std::uint32_t>(head));
        parts_[i]->save(stream);
        for (int k = 0; k < kKeyframes; ++k) {
            const SVector& p = keyPosition_[i][k];
            const SVector& o = keyOrientation_[i][k];
            const int length = std::snprintf(line, sizeof line, "%f,%f,%f,%f,%f,%f\n", p.x, p.y, p.z, o.x, o.z, o.y);
            stream.writeBytes(line, static_cast<std::uint32_t>(length));
        }
    }
}

// Draws the parts under the given parent, depth first. Pass 0 draws opaque parts and pass 1
// transparent ones, but both walk the whole tree, since a transparent part may hang under an
// opaque one. A part with no visibility hides everything below it.
void CAircraftModel::drawChildren(int parent, int pass) {
    for (int i = 0; i < count_; ++i) {
        if (parents_[i] != parent || !(visibility_[i] > 0.0f)) continue;
        // Roots are drawn in the matrix already current, without their own pose; the pop below has
        // the same condition to keep the stack balanced.
        if (parent != -1)
            pushMini3DMatrix(orientation_[i].x, orientation_[i].y, orientation_[i].z, position_[i].x, position_[i].y,
                             position_[i].z);
        const bool transparent = parts_[i]->isTransparent();
        if ((pass == 0 && !transparent) || (pass == 1 && transparent)) {
            // A part named "L…" is a light, drawn additively.
            const bool light = names_[i][0] == 'L' || names_[i][0] == 'l';
            if (pass == 1) {
                setMini3DDestBlend(light ? 1 : 0);
                CMini3D::setZBufferMode(light ? 0x41 : 0xC1);
            }
            // Visibility doubles as alpha: 0.5 draws the part half faded, and 1 or more leaves the
            // alpha alone.
            if (visibility_[i] < 1.0f) CMini3D::setAlpha(visibility_[i]);
            setMini3DDestBlend(light ? 1 : 0);
            parts_[i]->render(0.0f);
        }
        drawChildren(i, pass);
        if (visibility_[i] < 1.0f) CMini3D::setAlpha(1.0f);
        if (parent != -1) popMini3DMatrix();
    }
}

// The same walk as drawChildren in a single pass; draw sets the texture and alpha beforehand.
void CAircraftModel::envMapChildren(int parent) {
    for (int i = 0; i < count_; ++i) {
        if (parents_[i] != parent || !(visibility_[i] > 0.0f)) continue;
        if (parent != -1)
            pushMini3DMatrix(orientation_[i].x, orientation_[i].y, orientation_[i].z, position_[i].x, position_[i].y,
                             position_[i].z);
        parts_[i]->envMap();
        envMapChildren(i);
        if (parent != -1) popMini3DMatrix();
    }
}

int environmentMap = 0;

// Opaque parts go first so that transparent ones blend over a finished background. The callbacks
// run even when the exterior is suppressed.
void CAircraftModel::draw() {
    if (!suppressExterior_) {
        drawChildren(-1, 0);
        drawChildren(-1, 1);
        setMini3DDestBlend(0);
        if (environmentMap) {
            // Built on the first use and then shared by all models.
            static STextureRef clouds = [] {
                STextureRef ref;
                std::snprintf(ref.name, sizeof ref.name, "%s", "CLOUDENV.RAW");
                return ref;
            }();
            CMini3D::useTexture(clouds, 0);
            CMini3D::setAlpha(0.5f);
            envMapChildren(-1);
            CMini3D::setAlpha(1.0f);
        }
    }
    // A callback registered with a null argument keeps its slot but is not called.
    for (const Callback& c : callbacks_)
        if (c.function && c.argument) c.function(c.argument);
    // Suppression lasts for one draw; the caller must set it again before each frame that needs
    // it.
    suppressExterior_ = 0;
}

// Returns the slot used, or kCallbacks when all are taken. Pairs are not compared, so adding one
// twice calls it twice per draw.
int CAircraftModel::addDrawCallback(AircraftDrawCallback function, void* argument) {
    for (int i = 0; i < kCallbacks; ++i)
        if (!callbacks_[i].function) {
            callbacks_[i] = {function, argument};
            return i;
        }
    return kCallbacks;
}

// Clears every matching slot. The next callback added takes the first gap, so calls follow slot
// order, not the order of adding.
void CAircraftModel::removeDrawCallback(AircraftDrawCallback function, void* argument) {
    for (Callback& c : callbacks_)
        if (c.function == function && c.argument == argument) c = Callback();
}

void CAircraftModel::clearDrawCallbacks() {
    for (Callback& c : callbacks_) c = Callback();
}

void CAircraftModel::setPartVisibility(int index, float visibility) {
    if (index >= 0 && index < count_) visibility_[index] = visibility;
}

// Spreads the key over the 30 gaps between 31 keyframes: 0.25 gives t = 7.5, so the pose is
// halfway between frames 7 and 8. An index outside the parts is ignored.
void CAircraftModel::setPartKeyByIndex(int index, float visibility, float key) {
    if (index < 0 || index >= count_) return;
    key = std::clamp(key, 0.0f, 1.0f);
    // The clamped key is stored, so getPartState may return a different value from the one passed
    // in.
    keys_[index] = key;
    visibility_[index] = visibility;
    const float t = key * 30.0f;
    const int k = static_cast<int>(std::floor(t));
    if (t < 0.0001f) {
        position_[index] = keyPosition_[index][0];
        orientation_[index] = keyOrientation_[index][0];
        return;
    }
    // At key 1 there is no frame k + 1 to blend with, so the last frame is copied.
    if (k >= 30) {
        position_[index] = keyPosition_[index][30];
        orientation_[index] = keyOrientation_[index][30];
        return;
    }
    const float f = t - static_cast<float>(k);
    const SVector& a = keyPosition_[index][k];
    const SVector& b = keyPosition_[index][k + 1];
    position_[index] = SVector{(1.0f - f) * a.x + f * b.x, (1.0f - f) * a.y + f * b.y, (1.0f - f) * a.z + f * b.z};
    // Blending through quaternions takes the shorter way round: a heading going from 3.1 to -3.1
    // turns 0.08 radians across pi instead of swinging back through 0.
    SFloatQuaternion from, to, mid;
    quaternionFromEuler(from, keyOrientation_[index][k]);
    quaternionFromEuler(to, keyOrientation_[index][k + 1]);
    slerp(mid, from, to, f);
    quaternionToEuler(orientation_[index], mid);
}

// An unknown name becomes index -1, which setPartKeyByIndex ignores.
void CAircraftModel::setPartKey(const char* name, float visibility, float key) {
    setPartKeyByIndex(findPart(name), visibility, key);
}

void CAircraftModel::getPartStateByIndex(int index, float& visibility, float& key) const {
    if (index < 0 || index >= kMaxParts) return;
    visibility = visibility_[index];
    key = keys_[index];
}

// An unknown name leaves both outputs as the caller had them.
void CAircraftModel::getPartState(const char* name, float& visibility, float& key) const {
    const int index = findPart(name);
    if (index >= 0) getPartStateByIndex(index, visibility, key);
}

// Sets the pose only; visibility and the stored key stay, so getPartState still reports the last
// key.
void CAircraftModel::setPartFrame(const char* name, int frame) {
    const int index = findPart(name);
    if (index < 0 || frame < 0 || frame >= kKeyframes) return;
    position_[index] = keyPosition_[index][frame];
    orientation_[index] = keyOrientation_[index][frame];
}

// Ignores case and returns the first match, so a later part with the same name can't be reached by
// name.
int CAircraftModel::findPart(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count_; ++i)
        if (strcasecmp(names_[i], name) == 0) return i;
    return -1;
}

// Counts children and their children, without the part itself: if 1 and 3 hang under 0, and 2
// under 1, part 0 has three. The i != index test stops a part that is its own parent from
// recursing forever.
int CAircraftModel::countDescendants(int index) const {
    int count = 0;
    for (int i = 0; i < count_; ++i)
        if (parents_[i] == index && i != index) count += 1 + countDescendants(i);
    return count;
}

int CAircraftModel::countDescendantsByName(const char* name) const { return countDescendants(findPart(name)); }

// Appends each child followed at once by its own descendants; out is not cleared first.
void CAircraftModel::listDescendants(int index, std::vector<int>& out) const {
    for (int i = 0; i < count_; ++i)
        if (parents_[i] == index && i != index) {
            out.push_back(i);
            listDescendants(i, out);
        }
}

// Applies the part's own pose first, then each ancestor's up to and including the root. A bad
// index gives the identity. For an unrotated parent at x = 10 and a child at x = 1, the child's
// origin lands at 11.
SXform CAircraftModel::getPartMatrix(int index) const {
    SXform own;
    if (index < 0 || index >= count_) return own;
    own.setFromAnglesAndPosition(position_[index], orientation_[index]);
    if (parents_[index] < 0) return own;
    SXform result;
    own.multiply(result, getPartMatrix(parents_[index]));
    return result;
}

void CAircraftModel::getPartExtremes(const char* name, SVector out[6]) const {
    const int index = findPart(name);
    if (index < 0) return;
    // Each entry holds the whole vertex that is extreme on one axis, and only the compared
    // coordinate is seeded. A mesh without vertices therefore leaves the other coordinates
    // untouched.
    out[0].x = out[1].y = out[2].z = 999999.875;
    out[3].x = out[4].y = out[5].z = -999999.875;
    const SXform matrix = getPartMatrix(index);
    const CPartMesh* mesh = parts_[index];
    for (int v = 0; v < mesh->vertexCount(); ++v) {
        const SVector p = matrix.transformPoint(mesh->vertex(v));
        if (p.x < out[0].x) out[0] = p;
        if (p.y < out[1].y) out[1] = p;
        if (p.z < out[2].z) out[2] = p;
        if (p.x > out[3].x) out[3] = p;
        if (p.y > out[4].y) out[4] = p;
        if (p.z > out[5].z) out[5] = p;
    }
}

// Measures the parts in their current pose, hidden ones included. Setting a key does not refresh
// the result, so call this again after posing. A model without vertices keeps a minimum above its
// maximum.
void CAircraftModel::computeBounds() {
    minimum_ = SVector{99999.0, 99999.0, 99999.0};
    maximum_ = SVector{-99999.0, -99999.0, -99999.0};
    for (int i = 0; i < count_; ++i) {
        const SXform matrix = getPartMatrix(i);
        for (int v = 0; v < parts_[i]->vertexCount(); ++v) {
            const SVector p = matrix.transformPoint(parts_[i]->vertex(v));
            minimum_ = SVector{std::min(minimum_.x, p.x), std::min(minimum_.y, p.y), std::min(minimum_.z, p.z)};
            maximum_ = SVector{std::max(maximum_.x, p.x), std::max(maximum_.y, p.y), std::max(maximum_.z, p.z)};
        }
    }
}
