/*
 * Keeps an editable triangle mesh in which vertices are stored once per frame while faces,
 * materials and parts are shared by the frames, and reworks it into a drawable form. Every frame
 * is sized to the same vertex capacity, and only entries below the counts are live. The usual path
 * is optimize, which drops collapsed faces and welds vertices, then prepareForMini3D, which splits
 * vertices again where texture coordinates differ, sorts the faces and renumbers. Several steps
 * use the tag field of frame 0 as scratch space, so a tag means nothing once its step has ended.
 * The static settings steer welding, status output and texture packing for all meshes at once.
 */
#include "core/models/edmesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "core/models/modeltools.h"
#include "engine/filefuncs.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "core/models/modelworld.h"

// Largest difference allowed on each axis, not a straight-line distance, for two vertices to be
// welded. Zero welds only equal positions, and a negative value turns welding off.
float CEdMesh::weldTolerance = 0.01f;
float CEdMesh::normalTolerance = 0.0f;  // cos 90 degrees
// When false, two vertices weld only if the faces they came from belong to the same part.
bool CEdMesh::weldAcrossParts = true;
bool CEdMesh::showStatus = true;
int CEdMesh::cramPageSize = 256;
// Largest UV span, in texture repeats per direction, that cram passes on to the packer before it
// cuts the span down.
float CEdMesh::tileClampLimit = 3.0f;
bool CEdMesh::warnOnClamp = true;
int CEdMesh::cramTimeLimit = 300;
int CEdMesh::cramExtra = 0;

void CEdMesh::showMeshStatus(const char* text) {
    if (showStatus) modelWorld().showMeshStatus(text);
}

namespace {

// A zero vector comes back unchanged, which avoids a division by zero. Collapsed faces and
// vertices without faces therefore end up with a zero normal.
SVector normalized(const SVector& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? SVector(v.x / length, v.y / length, v.z / length) : v;
}

double dot(const SVector& a, const SVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Exact comparison without tolerance; it is also used on normals when vertices are split for UVs.
bool samePosition(const SVector& a, const SVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// About 0.00024 of a texture repeat, which is a quarter of a texel on a texture 1024 texels wide.
constexpr float kUVMatch = 1.0f / 4096;

}  // namespace


// An empty box has its minimum above its maximum, so the first point sets both corners to itself.
void SMeshBox::extend(const SVector& p) {
    minimum = SVector(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum = SVector(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
}

// Welding compares a dot product of unit normals with this cosine, so a larger angle gives a
// smaller value and lets more pairs weld. For example, 60 degrees stores 0.5.
void CEdMesh::setNormalTolerance(float degrees) {
    normalTolerance = static_cast<float>(std::cos(degrees * 3.14159265358979323846 / 180));
}

// There is at least one frame at all times, because the code reads frames_[0] without checking;
// setFrameCount refuses zero for the same reason.
CEdMesh::CEdMesh() { frames_.resize(1); }

void CEdMesh::clear() {
    frames_.assign(1, {});
    faces_.clear();
    materials_.clear();
    parts_.clear();
    vertexCapacity_ = vertexCount_ = faceCapacity_ = faceCount_ = 0;
}

// The capacities are copied along with the vectors because they describe the vectors' sizes; a
// mismatch would let the set-count methods write past the end.
void CEdMesh::copyFrom(const CEdMesh& other) {
    // Without this test, clear would wipe the very data about to be copied.
    if (&other == this) return;
    clear();
    std::memcpy(name, other.name, sizeof name);
    materials_ = other.materials_;
    parts_ = other.parts_;
    frames_ = other.frames_;
    faces_ = other.faces_;
    vertexCapacity_ = other.vertexCapacity_;
    vertexCount_ = other.vertexCount_;
    faceCapacity_ = other.faceCapacity_;
    faceCount_ = other.faceCount_;
}

// Resizes all frames together so that one capacity holds for each of them. The storage may move,
// so references obtained from vertex() must not be used afterwards.
void CEdMesh::reallocateFrames(int capacity) {
    for (auto& frame : frames_) frame.resize(static_cast<std::size_t>(capacity));
    vertexCapacity_ = capacity;
}

// Frames are cut from the end, and added ones start as copies of the last remaining frame, so the
// vertex count stays valid in each of them.
void CEdMesh::setFrameCount(int n) {
    if (n <= 0) {
        GTFO("CEdMesh::setFrameCount - no dice: %d", n);
        return;
    }
    while (static_cast<int>(frames_.size()) > n) frames_.pop_back();
    for (auto& frame : frames_) frame.resize(static_cast<std::size_t>(vertexCapacity_));
    while (static_cast<int>(frames_.size()) < n) frames_.push_back(frames_.back());
}

// Shrinking only lowers the count and keeps the storage. Adding vertices can move the storage and
// so invalidates references to vertices.
void CEdMesh::setVertexCount(int n) {
    if (n < 0) {
        GTFO("CEdMesh::setVertexCount - %d is no bueno", n);
        return;
    }
    // The spare 100 keeps one-by-one growth cheap: going from 0 to 1 vertex allocates 101, and the
    // next allocation comes at 102.
    if (n > vertexCapacity_) reallocateFrames(std::max(n + 100, vertexCount_));
    // Slots above the old count may hold leftovers from before an earlier shrink, so they are
    // reset before they become live.
    for (auto& frame : frames_)
        for (int i = vertexCount_; i < n; ++i) frame[static_cast<std::size_t>(i)] = SMeshVertex{};
    vertexCount_ = n;
}

// Works as setVertexCount does, but for the single face list: storage grows with 100 to spare and
// newly live faces are reset to defaults.
void CEdMesh::setFaceCount(int n) {
    if (n < 0) {
        GTFO("CEdMesh::setFaceCount - %d is no bueno", n);
        return;
    }
    if (n > faceCapacity_) {
        faceCapacity_ = n + 100;
        faces_.resize(static_cast<std::size_t>(faceCapacity_));
    }
    for (int i = faceCount_; i < n; ++i) faces_[static_cast<std::size_t>(i)] = SMeshFace{};
    faceCount_ = n;
}

// Faces that point outside the new range move to material 0. After going from 5 materials to 3, a
// face on material 4 lands on 0 and a face on 2 stays. At least one material is required so that 0
// is a valid target.
void CEdMesh::setMaterialCount(int n) {
    if (n <= 0) {
        GTFO("CEdMesh::setMaterialCount - count of %d is no bueno", n);
        return;
    }
    materials_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < faceCount_; ++i)
        if (faces_[static_cast<std::size_t>(i)].material >= n || faces_[static_cast<std::size_t>(i)].material < 0)
            faces_[static_cast<std::size_t>(i)].material = 0;
}

// Follows the rule of setMaterialCount: a face whose part no longer exists goes to part 0.
void CEdMesh::setPartCount(int n) {
    if (n <= 0) {
        GTFO("CEdMesh::setPartCount - count of %d is no bueno", n);
        return;
    }
    parts_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < faceCount_; ++i)
        if (faces_[static_cast<std::size_t>(i)].part >= n || faces_[static_cast<std::size_t>(i)].part < 0)
            faces_[static_cast<std::size_t>(i)].part = 0;
}

// The reference points into the frame's storage and lasts only until something resizes it, such as
// setVertexCount, addDuplicateVertex or detachFaces.
SMeshVertex& CEdMesh::vertex(int index, int frame) {
    if (frame < 0 || frame >= frameCount()) {
        GTFO("CEdMesh::vertex - bogus frame index %d, count is %d", frame, frameCount());
        frame = 0;
    }
    if (index < 0 || index >= vertexCount_) {
        GTFO("CEdMesh::vertex - bogus vertex index %d, count is %d", index, vertexCount_);
        // Static so that the returned reference outlives the call; it stands apart from the mesh,
        // so writing to it changes no real vertex.
        static SMeshVertex none;
        return none;
    }
    return frames_[static_cast<std::size_t>(frame)][static_cast<std::size_t>(index)];
}

SMeshFace& CEdMesh::face(int index) {
    if (index < 0 || index >= faceCount_) {
        GTFO("CEdMesh::face - bogus index %d, count is %d", index, faceCount_);
        static SMeshFace none;
        return none;
    }
    return faces_[static_cast<std::size_t>(index)];
}

SMeshMaterial& CEdMesh::material(int index) {
    if (index < 0 || index >= materialCount()) {
        GTFO("CEdMesh::material - bogus index %d, count is %d", index, materialCount());
        static SMeshMaterial none;
        return none;
    }
    return materials_[static_cast<std::size_t>(index)];
}

SMeshPart& CEdMesh::part(int index) {
    if (index < 0 || index >= partCount()) {
        GTFO("CEdMesh::part - bogus index %d, count is %d", index, partCount());
        static SMeshPart none;
        return none;
    }
    return parts_[static_cast<std::size_t>(index)];
}

// Checks faces in order and stops at the first bad one, testing material, then part, then the
// three corners. On success errorText is left untouched, so callers must go by the return value.
bool CEdMesh::isValid(char* errorText) {
    char reason[256] = {};
    for (int i = 0; i < faceCount_ && !reason[0]; ++i) {
        const SMeshFace& f = faces_[static_cast<std::size_t>(i)];
        if (f.material < 0 || f.material >= materialCount()) {
            std::snprintf(reason, sizeof reason, "Face %d has invalid material %d (material count is %d)", i,
                          f.material, materialCount());
        } else if (f.part < 0 || f.part >= partCount()) {
            std::snprintf(reason, sizeof reason, "Face %d has invalid part %d (part count is %d)", i, f.part,
                          partCount());
        } else {
            for (int k = 0; k < 3 && !reason[0]; ++k)
                if (f.vertex[k] < 0 || f.vertex[k] >= vertexCount_)
                    std::snprintf(reason, sizeof reason, "Face %d vertex %d has invalid vertex %d (vertex count is %d)",
                                  i, k, f.vertex[k], vertexCount_);
        }
    }
    if (!reason[0]) return true;
    if (errorText)
        std::memcpy(errorText, reason, sizeof reason);
    else
        GTFO("CEdMesh fails validity check: %s", reason);
    return false;
}

// Appends a copy of the vertex in every frame and returns its index, which is the old vertex
// count. With 20 vertices the copy gets index 20.
int CEdMesh::addDuplicateVertex(int source) {
    if (source < 0 || source >= vertexCount_) {
        GTFO("CEdMesh::addDuplicateVertex - invalid srcVertex %d, vertexCount = %d", source, vertexCount_);
        return 0;
    }
    // Room for 500 means the next 499 copies need no reallocation. It must come before the copy,
    // as the slot at vertexCount_ may not exist yet.
    if (vertexCount_ >= vertexCapacity_) reallocateFrames(vertexCount_ + 500);
    for (auto& frame : frames_) frame[static_cast<std::size_t>(vertexCount_)] = frame[static_cast<std::size_t>(source)];
    return vertexCount_++;
}

int CEdMesh::addDuplicateVertexFromOtherMesh(const CEdMesh& source, int vertex) {
    if (vertex < 0 || vertex >= source.vertexCount_) {
        GTFO("CEdMesh::addDuplicateVertex - invalid srcVertex %d, vertexCount = %d", vertex, source.vertexCount_);
        return 0;
    }
    // The copy pairs frames by index, so both meshes need the same number of them.
    if (source.frameCount() != frameCount()) {
        GTFO("CEdMesh::addDuplicateVertexFromOtherMesh - frame count mismatch (%d and %d)", frameCount(),
             source.frameCount());
        return 0;
    }
    if (vertexCount_ >= vertexCapacity_) reallocateFrames(vertexCount_ + 500);
    for (std::size_t f = 0; f < frames_.size(); ++f)
        frames_[f][static_cast<std::size_t>(vertexCount_)] = source.frames_[f][static_cast<std::size_t>(vertex)];
    return vertexCount_++;
}

// Keeps folder and extension and lengthens only the base name, so wood becomes wood_height.
// Materials that already name a height map are skipped.
void CEdMesh::findHeightMaps() {
    for (SMeshMaterial& m : materials_) {
        if (m.heightMap[0]) continue;
        char drive[kMaxPath], folder[kMaxPath], base[kMaxFileName], extension[kMaxExtension], path[kMaxPath];
        splitPath(m.texture, drive, folder, base, extension);
        // The limit leaves room for the terminator, so a long base name is cut short instead of
        // overrunning the buffer.
        std::strncat(base, "_height", sizeof base - std::strlen(base) - 1);
        makePath(path, drive, folder, base, extension);
        if (getFileSize("", path) > 0) std::snprintf(m.heightMap, sizeof m.heightMap, "%.255s", path);
    }
}

namespace {

SModelCramEntry cramEntryOf(const SMeshMaterial& m) {
    SModelCramEntry entry;
    entry.texture = m.texture;
    entry.heightMap = m.heightMap;
    entry.minU = m.minU;
    entry.maxU = m.maxU;
    entry.minV = m.minV;
    entry.maxV = m.maxV;
    return entry;
}

// Returns false in every case so that a caller can store the reason and leave in one statement; a
// null errorText just drops the reason.
bool refuse(char* errorText, const char* reason) {
    if (errorText) std::snprintf(errorText, 256, "%s", reason);
    return false;
}

}  // namespace

// Registers one entry per material, lets the tools pack them, then points each face at its page
// and remaps its UVs. Until cramTextures succeeds, the mesh has changed only by losing unused
// materials and getting fresh UV bounds, so cancelling leaves faces and texture names usable.
bool CEdMesh::cram(const char* baseName, char* errorText) {
    IModelTools& tools = modelTools();
    tools.resetCramList();
    tools.setCramLimit(64);
    tools.setCramSourceExtension(".tif");
    // Unused materials go first so that they take no room in the pages. The bounds are computed
    // afterwards because the entries below are built from them.
    discardUnusedMaterials();
    computeUVBounds();

    std::vector<SModelCramEntry> entries;
    std::vector<std::string> warnings;
    for (const SMeshMaterial& m : materials_) {
        SModelCramEntry entry = cramEntryOf(m);
        const float du = m.maxU - m.minU, dv = m.maxV - m.minV;
        // Only the upper end moves. With a limit of 3 and U running from 1 to 6, the span of 5 is
        // cut and the entry covers 1 to 4; the material keeps its real bounds.
        if (du > tileClampLimit) entry.maxU = entry.minU + tileClampLimit;
        if (dv > tileClampLimit) entry.maxV = entry.minV + tileClampLimit;
        if (du > tileClampLimit || dv > tileClampLimit) {
            char line[320];
            std::snprintf(line, sizeof line, "%s\t%.1fx%.1f", m.texture, du, dv);
            warnings.emplace_back(line);
        }
        tools.addCramEntry(entry);
        // The entry is kept exactly as registered, clamped bounds included, because it is the key
        // for findCramEntry after packing.
        entries.push_back(std::move(entry));
    }
    if (warnOnClamp && !warnings.empty() &&
        tools.pick("WARNING!\nSome textures tiled too much and UVs were clamped.\n", warnings, 0, "Cram it anyway",
                   "Forget about it") < 0)
        return refuse(errorText, "Canceled because something tiled too much.");

    SModelCramParams params;
    if (cramPageSize > 0) {
        params.pageSize = cramPageSize;
    } else {
        const int chosen = tools.pick("Select cram size", {"64x64", "128x128", "256x256", "512x512", "1024x1024"}, 0,
                                      nullptr, nullptr);
        if (chosen < 0 || chosen > 4) return refuse(errorText, "Canceled.");
        // The list position is the power of two above 64, so choice 2 gives 64 << 2 = 256,
        // matching the third label.
        params.pageSize = 64 << chosen;
    }
    params.afterPageSize = 5;
    params.mapCount = 1;
    params.timeLimit = cramTimeLimit;
    params.last = cramExtra;
    char base[kMaxFileName] = {};
    // The base name is the caller's if given, otherwise the file name part of the mesh's own name;
    // if both are empty the user is asked.
    if (baseName && baseName[0])
        std::snprintf(base, sizeof base, "%s", baseName);
    else
        splitPath(name, nullptr, nullptr, base, nullptr);
    if (!base[0]) {
        char asked[81] = {};
        if (!tools.inputString("Enter cram base name", asked, sizeof asked)) return refuse(errorText, "Canceled.");
        std::snprintf(base, sizeof base, "%s", asked);
    }
    params.baseName = base;
    if (!tools.cramTextures(params, errorText)) return false;

    // The remap goes by the material's texture entry; the face then takes its page.
    std::vector<int> entryOfMaterial(materials_.size());
    // Two numbers are needed per material: the entry, which selects the UV remap, and the page,
    // which becomes the face's new material. Materials that share a page still have separate
    // entries.
    for (std::size_t m = 0; m < materials_.size(); ++m) {
        const int index = tools.findCramEntry(entries[m]);
        if (index < 0) {
            GTFO("Hell froze - material not in cram list");
            return false;
        }
        entryOfMaterial[m] = index;
        materials_[m].work = tools.cramEntryPage(index);
    }
    for (int i = 0; i < faceCount_; ++i) {
        SMeshFace& f = faces_[static_cast<std::size_t>(i)];
        const int page = material(f.material).work;  // a bogus material is fatal here
        // The entry has to be looked up while f.material is still the old material number; the
        // next statement replaces it with the page.
        const int entry = entryOfMaterial[static_cast<std::size_t>(f.material)];
        f.material = page;
        for (int k = 0; k < 3; ++k) tools.fixupCramUV(entry, f.u[k], f.v[k]);
    }
    const int pages = tools.getCramPageCount();
    // The old materials give way to one per page, in page order, which is what makes the page
    // numbers stored in the faces valid material indices.
    if (pages > 0) {
        materials_.assign(static_cast<std::size_t>(pages), SMeshMaterial{});
        for (int p = 0; p < pages; ++p) {
            std::snprintf(materials_[p].texture, sizeof materials_[p].texture, "%s", tools.cramPageName(p, 0).c_str());
            std::snprintf(materials_[p].heightMap, sizeof materials_[p].heightMap, "%s",
                          tools.cramPageName(p, 1).c_str());
        }
    }
    return true;
}

// The normal is the cross product of the first two edges, and plane is its dot product with the
// centre of the face. For (0,0,5), (1,0,5), (0,1,5) the edges are (1,0,0) and (-1,1,0), giving
// normal (0,0,1) and plane 5. A face without area gets a zero normal and plane 0.
void CEdMesh::computeFacePlane(int index, int frame) {
    SMeshFace& f = face(index);
    const SVector& p0 = vertex(f.vertex[0], frame).position;
    const SVector& p1 = vertex(f.vertex[1], frame).position;
    const SVector& p2 = vertex(f.vertex[2], frame).position;
    const SVector a(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z), b(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    f.normal = normalized(SVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x));
    const SVector centre((p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3, (p0.z + p1.z + p2.z) / 3);
    f.plane = static_cast<float>(dot(f.normal, centre));
}

// A vertex normal is the sum of the unit normals of the faces that use it, made unit length again,
// so a small face weighs as much as a large one.
void CEdMesh::computeFaceNormals() {
    showMeshStatus("Computing vertex normals");
    for (int frame = 0; frame < frameCount(); ++frame) {
        for (int i = 0; i < faceCount_; ++i) computeFacePlane(i, 0);
        auto& list = frames_[static_cast<std::size_t>(frame)];
        for (int i = 0; i < vertexCount_; ++i) list[static_cast<std::size_t>(i)].normal = SVector();
        for (int i = 0; i < faceCount_; ++i) {
            const SMeshFace& f = faces_[static_cast<std::size_t>(i)];
            // A face with a repeated corner has no area and would visit one vertex twice, so it
            // adds nothing.
            if (f.vertex[0] == f.vertex[1] || f.vertex[1] == f.vertex[2] || f.vertex[0] == f.vertex[2]) continue;
            for (int k = 0; k < 3; ++k) {
                SVector& n = vertex(f.vertex[k], frame).normal;
                n = SVector(n.x + f.normal.x, n.y + f.normal.y, n.z + f.normal.z);
            }
        }
        for (int i = 0; i < vertexCount_; ++i)
            list[static_cast<std::size_t>(i)].normal = normalized(list[static_cast<std::size_t>(i)].normal);
    }
}

// Bounds start inverted so that the first corner sets both ends. A material without faces keeps
// the inverted values, so its span comes out negative.
void CEdMesh::computeUVBounds() {
    for (SMeshMaterial& m : materials_) {
        m.minU = m.minV = 1e30f;
        m.maxU = m.maxV = -1e30f;
    }
    for (int i = 0; i < faceCount_; ++i) {
        const SMeshFace& f = faces_[static_cast<std::size_t>(i)];
        SMeshMaterial& m = material(f.material);
        for (int k = 0; k < 3; ++k) {
            m.minU = std::min(m.minU, f.u[k]);
            m.maxU = std::max(m.maxU, f.u[k]);
            m.minV = std::min(m.minV, f.v[k]);
            m.maxV = std::max(m.maxV, f.v[k]);
        }
    }
}

// Gives every face corner a vertex of its own, numbered 3 * face + corner, so face 2 uses vertices
// 6, 7 and 8. Vertices that no face used disappear in the process, and each new vertex takes its
// UV from the face.
void CEdMesh::detachFaces() {
    if (faceCount_ == 0) return;
    showMeshStatus("Detaching faces and discarding unused vertices");
    const int count = 3 * faceCount_;
    for (auto& frame : frames_) {
        // Never smaller than the current capacity, so all frames stay equal in size and spare room
        // is kept.
        std::vector<SMeshVertex> detached(static_cast<std::size_t>(std::max(count, vertexCapacity_)));
        for (int i = 0; i < faceCount_; ++i) {
            const SMeshFace& f = faces_[static_cast<std::size_t>(i)];
            for (int k = 0; k < 3; ++k) {
                SMeshVertex v = f.vertex[k] >= 0 && f.vertex[k] < vertexCount_
                                    ? frame[static_cast<std::size_t>(f.vertex[k])]
                                    : SMeshVertex{};
                v.u = f.u[k];
                v.v = f.v[k];
                detached[static_cast<std::size_t>(3 * i + k)] = v;
            }
        }
        // Each frame is rebuilt from the old face indices, so the faces may be renumbered only
        // after the last frame is done.
        frame = std::move(detached);
    }
    vertexCapacity_ = static_cast<int>(frames_[0].size());
    vertexCount_ = count;
    for (int i = 0; i < faceCount_; ++i)
        for (int k = 0; k < 3; ++k) faces_[static_cast<std::size_t>(i)].vertex[k] = 3 * i + k;
}

// Splits everything apart and then merges corners that are close in every frame. After detachFaces
// a vertex belongs to one face, so the normals compared here are face normals and sharp edges can
// stay split. Merged vertices stay in the list unused until optimizeVertexOrder drops them.
void CEdMesh::weldVertices() {
    detachFaces();
    computeFaceNormals();
    // Leaving here keeps the mesh fully detached, with three vertices per face and their normals
    // computed.
    if (vertexCount_ < 2 || weldTolerance < 0) return;
    showMeshStatus("Welding vertices");
    auto& base = frames_[0];
    // A tag equal to the vertex's own index marks a survivor; a merged vertex holds the index of
    // its survivor instead.
    for (int i = 0; i < vertexCount_; ++i) base[static_cast<std::size_t>(i)].tag = i;
    for (int i = 0; i < faceCount_; ++i)
        for (int k = 0; k < 3; ++k)
            base[static_cast<std::size_t>(faces_[static_cast<std::size_t>(i)].vertex[k])].owner =
                faces_[static_cast<std::size_t>(i)].part;
    SMeshBox box;
    for (int i = 0; i < vertexCount_; ++i) box.extend(base[static_cast<std::size_t>(i)].position);
    const double ex = box.maximum.x - box.minimum.x, ey = box.maximum.y - box.minimum.y,
                 ez = box.maximum.z - box.minimum.z;
    const int axis = ex > ey && ex > ez ? 0 : ex < ey ? (ey > ez ? 1 : 2) : 2;
    auto along = [&](int i) {
        const SVector& p = base[static_cast<std::size_t>(i)].position;
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    std::vector<int> order(static_cast<std::size_t>(vertexCount_));
    std::iota(order.begin(), order.end(), 0);
    // Sorting along one axis lets the inner loop stop early. Equal coordinates are ordered by
    // index, so the outcome does not depend on how the sort treats ties.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const double pa = along(a), pb = along(b);
        return pa < pb || (pa == pb && a < b);
    });
    int removed = 0;
    const double tolerance = weldTolerance;
    for (std::size_t s = 0; s < order.size(); ++s) {
        const int k = order[s];
        if (base[static_cast<std::size_t>(k)].tag != k) continue;
        for (std::size_t t = s + 1; t < order.size(); ++t) {
            const int j = order[t];
            if (base[static_cast<std::size_t>(j)].tag != j) continue;
            // Candidates are in ascending order, so all later ones are too far away as well. The
            // distance is taken from the survivor, so merges do not chain: with tolerance 0.01 and
            // points at 0, 0.008 and 0.016, the second joins the first and the third stays.
            if (along(j) - along(k) > tolerance) break;
            if (!weldAcrossParts && base[static_cast<std::size_t>(j)].owner != base[static_cast<std::size_t>(k)].owner)
                continue;
            bool close = true;
            // The pair must match in every frame; vertices that meet in one frame but part in
            // another would otherwise be torn out of place.
            for (const auto& frame : frames_) {
                const SMeshVertex& a = frame[static_cast<std::size_t>(k)];
                const SMeshVertex& b = frame[static_cast<std::size_t>(j)];
                if (std::fabs(a.position.x - b.position.x) > tolerance ||
                    std::fabs(a.position.y - b.position.y) > tolerance ||
                    std::fabs(a.position.z - b.position.z) > tolerance || dot(a.normal, b.normal) < normalTolerance) {
                    close = false;
                    break;
                }
            }
            if (!close) continue;
            base[static_cast<std::size_t>(j)].tag = k;
            ++removed;
        }
    }
    for (int i = 0; i < faceCount_; ++i)
        for (int k = 0; k < 3; ++k) {
            std::int32_t& v = faces_[static_cast<std::size_t>(i)].vertex[k];
            // One lookup is enough, because a survivor is never merged later: only vertices after
            // the current one in the order are given a new tag.
            v = base[static_cast<std::size_t>(v)].tag;
        }
    char text[80];
    std::snprintf(text, sizeof text, "Finished vertex welding....%d removed", removed);
    showMeshStatus(text);
}

// Makes UVs a property of the vertex. The first corner to reach a vertex claims it with its UV; a
// later corner with another UV moves to a matching vertex or to a new copy. If vertex 7 is claimed
// with U 0 and another face needs U 1 there, that face gets a different vertex, which later
// corners with U 1 can share.
void CEdMesh::duplicateVerticesForUVs(bool compareNormals) {
    if (vertexCount_ < 2 || faceCount_ == 0) return;
    showMeshStatus("Duplicating vertices for UVs");
    for (int i = 0; i < vertexCount_; ++i) frames_[0][static_cast<std::size_t>(i)].tag = 0;
    auto within = [](const SMeshVertex& c, float u, float v) {
        return std::fabs(c.u - u) <= kUVMatch && std::fabs(c.v - v) <= kUVMatch;
    };
    for (int fi = 0; fi < faceCount_; ++fi)
        for (int k = 0; k < 3; ++k) {
            SMeshFace& f = faces_[static_cast<std::size_t>(fi)];
            const int i = f.vertex[k];
            const float u = f.u[k], v = f.v[k];
            SMeshVertex& vi = vertex(i, 0);
            // Tag 0 means no corner has claimed the vertex yet, so its stored UV does not count.
            if (!vi.tag) {
                vi.u = u;
                vi.v = v;
                vi.tag = 1;
                continue;
            }
            if (std::fabs(vi.u - u) < kUVMatch && std::fabs(vi.v - v) < kUVMatch) continue;
            int chosen = -1;
            for (int c = 0; c < vertexCount_ && chosen < 0; ++c) {
                const SMeshVertex& vc = frames_[0][static_cast<std::size_t>(c)];
                // An unclaimed vertex may take any UV; a claimed one qualifies only if its UV
                // already matches.
                if (vc.tag && !within(vc, u, v)) continue;
                bool same = true;
                // The candidate must coincide in all frames, since the face will use the same
                // index in each of them.
                for (const auto& frame : frames_) {
                    const SMeshVertex& a = frame[static_cast<std::size_t>(c)];
                    const SMeshVertex& b = frame[static_cast<std::size_t>(i)];
                    if (!samePosition(a.position, b.position) ||
                        (compareNormals && !samePosition(a.normal, b.normal))) {
                        same = false;
                        break;
                    }
                }
                if (same) chosen = c;
            }
            const bool copy = chosen < 0;
            if (copy) chosen = addDuplicateVertex(i);
            // Fetched only now because addDuplicateVertex may have moved the storage, which would
            // leave an earlier reference dangling.
            SMeshVertex& vc = frames_[0][static_cast<std::size_t>(chosen)];
            // A copy inherits tag 1 and the old UV from its source, so the tag alone would not
            // show that the new UV still has to be written.
            if (!vc.tag || copy) {
                vc.u = u;
                vc.v = v;
                vc.tag = 1;
            }
            faces_[static_cast<std::size_t>(fi)].vertex[k] = chosen;
        }
    // UVs and tags were handled in frame 0 only, so the result, including that of added copies, is
    // carried to the other frames here.
    for (std::size_t fr = 1; fr < frames_.size(); ++fr)
        for (int i = 0; i < vertexCount_; ++i) {
            frames_[fr][static_cast<std::size_t>(i)].u = frames_[0][static_cast<std::size_t>(i)].u;
            frames_[fr][static_cast<std::size_t>(i)].v = frames_[0][static_cast<std::size_t>(i)].v;
        }
}

// Numbers vertices in the order the faces first use them. Corners 9, 4, 9, 2 become 0, 1, 0, 2,
// and vertices no face mentions get no number and vanish.
void CEdMesh::optimizeVertexOrder() {
    if (vertexCount_ == 0 || faceCount_ == 0) return;
    showMeshStatus("Optimizing vertex order and discarding unused vertices");
    std::vector<int> newIndex(static_cast<std::size_t>(vertexCount_), -1);
    std::vector<int> oldOf;
    for (int i = 0; i < faceCount_; ++i)
        for (int k = 0; k < 3; ++k) {
            std::int32_t& v = faces_[static_cast<std::size_t>(i)].vertex[k];
            if (v < 0 || v >= vertexCount_) continue;
            if (newIndex[static_cast<std::size_t>(v)] < 0) {
                newIndex[static_cast<std::size_t>(v)] = static_cast<int>(oldOf.size());
                oldOf.push_back(v);
            }
            v = newIndex[static_cast<std::size_t>(v)];
        }
    for (auto& frame : frames_) {
        // Keeps the old frame size so that vertexCapacity_ remains true although the count drops.
        std::vector<SMeshVertex> moved(frame.size());
        for (std::size_t n = 0; n < oldOf.size(); ++n) moved[n] = frame[static_cast<std::size_t>(oldOf[n])];
        frame = std::move(moved);
    }
    vertexCount_ = static_cast<int>(oldOf.size());
}

// A mesh without faces is left alone, since every material would count as unused and none would
// remain.
void CEdMesh::discardUnusedMaterials() {
    if (materialCount() < 2 || faceCount_ == 0) return;
    std::vector<int> used(materials_.size(), 0);
    for (int i = 0; i < faceCount_; ++i) {
        const int m = faces_[static_cast<std::size_t>(i)].material;
        material(m);  // checked
        if (m >= 0 && m < materialCount()) used[static_cast<std::size_t>(m)] = 1;
    }
    // Maps old numbers to new ones. If only materials 0 and 2 of three are used, the map is 0, -1,
    // 1, and no face refers to the -1.
    std::vector<int> renumber(materials_.size(), -1);
    std::vector<SMeshMaterial> kept;
    for (std::size_t m = 0; m < materials_.size(); ++m)
        if (used[m]) {
            renumber[m] = static_cast<int>(kept.size());
            kept.push_back(materials_[m]);
        }
    if (kept.size() == materials_.size()) return;
    for (int i = 0; i < faceCount_; ++i) {
        std::int32_t& m = faces_[static_cast<std::size_t>(i)].material;
        m = renumber[static_cast<std::size_t>(m)];
    }
    materials_ = std::move(kept);
}

void CEdMesh::discardUnusedParts() {
    if (partCount() < 2) return;
    // With no faces there is nothing to tell the parts apart, so the list shrinks to one part with
    // a fixed name.
    if (faceCount_ == 0) {
        parts_.resize(1);
        std::snprintf(parts_[0].name, sizeof parts_[0].name, "TheOnlyPart");
        return;
    }
    std::vector<int> used(parts_.size(), 0);
    for (int i = 0; i < faceCount_; ++i) {
        const int p = faces_[static_cast<std::size_t>(i)].part;
        part(p);
        if (p >= 0 && p < partCount()) used[static_cast<std::size_t>(p)] = 1;
    }
    std::vector<SMeshPart> kept;
    for (std::size_t p = 0; p < parts_.size(); ++p)
        if (used[p]) {
            // firstFace serves here as the map from old to new part number, so whatever it held
            // before is lost, even when no part is dropped.
            parts_[p].firstFace = static_cast<std::int32_t>(kept.size());
            kept.push_back(parts_[p]);
        }
    if (kept.size() == parts_.size()) return;
    for (int i = 0; i < faceCount_; ++i) {
        std::int32_t& p = faces_[static_cast<std::size_t>(i)].part;
        p = parts_[static_cast<std::size_t>(p)].firstFace;
    }
    parts_ = std::move(kept);
}

void CEdMesh::scale(const SVector& factors) {
    for (auto& frame : frames_)
        for (int i = 0; i < vertexCount_; ++i) {
            SVector& p = frame[static_cast<std::size_t>(i)].position;
            p = SVector(p.x * factors.x, p.y * factors.y, p.z * factors.z);
        }
}

// Adds the other mesh's data behind this one's and shifts its indices by the old counts. A mesh
// without vertices, faces or parts is ignored, and if this mesh is the empty one it becomes a full
// copy, name and frame count included.
void CEdMesh::appendMesh(const CEdMesh& other) {
    if (&other == this || other.faceCount_ == 0 || other.parts_.empty() || other.vertexCount_ == 0) return;
    if (faceCount_ == 0 || parts_.empty() || vertexCount_ == 0) {
        copyFrom(other);
        return;
    }
    if (other.frameCount() != frameCount()) {
        GTFO("CEdMesh::appendMesh - frame count mismatch (%d and %d)", frameCount(), other.frameCount());
        return;
    }
    // The old sizes are the offsets for everything appended, so they must be read before anything
    // grows.
    const int vo = vertexCount_, fo = faceCount_, mo = materialCount(), po = partCount();
    setVertexCount(vo + other.vertexCount_);
    setFaceCount(fo + other.faceCount_);
    materials_.insert(materials_.end(), other.materials_.begin(), other.materials_.end());
    for (const SMeshPart& p : other.parts_) {
        parts_.push_back(p);
        // A parent is an index into the part list and shifts too: with 3 parts already present,
        // parent 1 becomes 4, while -1 still means no parent.
        if (parts_.back().parent >= 0) parts_.back().parent += po;
    }
    for (std::size_t fr = 0; fr < frames_.size(); ++fr)
        std::copy(other.frames_[fr].begin(), other.frames_[fr].begin() + other.vertexCount_, frames_[fr].begin() + vo);
    for (int i = 0; i < other.faceCount_; ++i) {
        const SMeshFace& from = other.faces_[static_cast<std::size_t>(i)];
        SMeshFace& to = faces_[static_cast<std::size_t>(fo + i)];
        to = SMeshFace{};
        for (int k = 0; k < 3; ++k) {
            to.vertex[k] = from.vertex[k] + vo;
            to.u[k] = from.u[k];
            to.v[k] = from.v[k];
        }
        to.part = from.part + po;
        to.material = from.material + mo;
        to.normal = from.normal;
    }
}

// The first usable mesh is copied whole and so fixes the frame count that the following ones must
// match.
void CEdMesh::buildFromMeshes(int count, const CEdMesh* const* meshes) {
    clear();
    for (int i = 0; i < count; ++i) appendMesh(*meshes[i]);
}

// The target is emptied first, so it must be a different mesh. Each source vertex is copied once,
// with its index in the target noted in the source's frame 0 tag, so faces that shared vertices
// still share them.
void CEdMesh::extractOnePartOneMaterial(int partIndex, int materialIndex, CEdMesh& target) {
    target.clear();
    target.setFrameCount(frameCount());
    if (partIndex < 0 || partIndex >= partCount()) {
        GTFO("CEdMesh::extractOnePartOneMaterial - invalid partIndex %d, partCount=%d", partIndex, partCount());
        return;
    }
    if (materialIndex < 0 || materialIndex >= materialCount()) {
        GTFO("CEdMesh::extractOnePartOneMaterial - invalid materialIndex %d, materialCount=%d", materialIndex,
             materialCount());
        return;
    }
    if (vertexCount_ == 0 || faceCount_ == 0) return;
    target.parts_.assign(1, parts_[static_cast<std::size_t>(partIndex)]);
    target.materials_.assign(1, materials_[static_cast<std::size_t>(materialIndex)]);
    for (int i = 0; i < vertexCount_; ++i) frames_[0][static_cast<std::size_t>(i)].tag = -1;
    for (int i = 0; i < faceCount_; ++i) {
        const SMeshFace& from = faces_[static_cast<std::size_t>(i)];
        if (from.part != partIndex || from.material != materialIndex) continue;
        // Part and material keep their default of 0, which is right because the target holds
        // exactly one of each.
        SMeshFace copy;
        for (int k = 0; k < 3; ++k) {
            SMeshVertex& source = vertex(from.vertex[k], 0);
            if (source.tag < 0) {
                const int index = target.vertexCount_;
                target.setVertexCount(index + 1);
                for (std::size_t fr = 0; fr < frames_.size(); ++fr)
                    target.frames_[fr][static_cast<std::size_t>(index)] =
                        frames_[fr][static_cast<std::size_t>(from.vertex[k])];
                source.tag = index;
            }
            copy.vertex[k] = source.tag;
            copy.u[k] = from.u[k];
            copy.v[k] = from.v[k];
        }
        target.setFaceCount(target.faceCount_ + 1);
        target.faces_[static_cast<std::size_t>(target.faceCount_ - 1)] = copy;
    }
    target.discardUnusedParts();
    target.discardUnusedMaterials();
}

namespace {
// Drops the faces whose three corners are not all different, keeping the others in order.
int dropDegenerateFaces(std::vector<SMeshFace>& faces, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        SMeshFace& f = faces[static_cast<std::size_t>(i)];
        f.deleted = f.vertex[0] == f.vertex[1] || f.vertex[1] == f.vertex[2] || f.vertex[0] == f.vertex[2];
        // Writing in place works because kept never runs ahead of i. The caller must then lower
        // the face count to the returned value.
        if (!f.deleted) faces[static_cast<std::size_t>(kept++)] = f;
    }
    return kept;
}
}  // namespace

// Welding works on whatever faces exist, so collapsed ones are removed beforehand, along with
// materials and parts that only they used.
void CEdMesh::optimize() {
    isValid();
    const bool status = showStatus;
    // A small mesh shows a single line and silences the individual steps; the flag is shared by
    // all meshes, so it is put back at the end.
    if (vertexCount_ < 2000 && faceCount_ < 3000) {
        showMeshStatus("Optimizing mesh...");
        showStatus = false;
    }
    setFaceCount(dropDegenerateFaces(faces_, faceCount_));
    discardUnusedMaterials();
    discardUnusedParts();
    weldVertices();
    // Welding can pull two corners of a thin face onto one vertex, so a second pass removes those,
    // and the normals are recomputed for the merged vertices.
    setFaceCount(dropDegenerateFaces(faces_, faceCount_));
    computeFaceNormals();
    showStatus = status;
}

// Splitting comes first because it adds vertices, and renumbering last because it follows the
// final face order.
void CEdMesh::prepareForMini3D() {
    const bool status = showStatus;
    if (vertexCount_ < 2000 && faceCount_ < 3000) {
        showMeshStatus("Massaging mesh for use with mini3d...");
        showStatus = false;
    }
    duplicateVerticesForUVs(true);
    auto first = faces_.begin(), last = faces_.begin() + faceCount_;
    // Sorting by material and then stably by part leaves the faces grouped by part and, within
    // each part, by material. Reversing the two sorts would make material the outer grouping.
    if (materialCount() > 1)
        std::stable_sort(first, last, [](const SMeshFace& a, const SMeshFace& b) { return a.material < b.material; });
    if (partCount() > 1)
        std::stable_sort(first, last, [](const SMeshFace& a, const SMeshFace& b) { return a.part < b.part; });
    optimizeVertexOrder();
    isValid();
    showStatus = status;
}
