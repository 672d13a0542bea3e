/*
 * Keeps a model of one material as a block of vertices, frame after frame, with one triangle list
 * shared by the frames, and builds, loads, saves, converts and draws it. Frame f starts at f *
 * vertexCapacity, not f * vertexCount, in both vertices and basis. allocMemory sizes the lists
 * from the counts and the material's bump name, so load, assign and fromEdMesh set these first.
 * Faces are built through logVertex, which joins equal vertices with the help of a hash index.
 * render and envMap share one scratch list for vertices they work out.
 */
#include "core/models/simplemodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/math/xform.h"
#include "core/models/edmesh.h"
#include "core/models/modeltools.h"
#include "core/models/stripper.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "platform/system.h"
#include "support/charstream.h"
#include "support/gtfo.h"
#include "core/models/modelworld.h"

// Nonzero makes render sort the faces by depth, for models below kDepthSortLimit.
int simpleModelDepthSort = 0;

namespace {

// One list for all models: render and envMap overwrite it, so its contents are good just until the
// next of these calls.
SVertex* frameScratch = nullptr;
// The sort buffers: fixed, so drawing allocates nothing.
float vertexDepths[kDepthSortLimit];
// Indexed by the face's number in the model, not by its place in the sorted order.
float faceKeys[kDepthSortLimit];
int faceOrder[kDepthSortLimit];
std::uint16_t sortedFaces[kDepthSortLimit * 3];


// The face list's size in blocks of 32 bytes, at 6 bytes a face. The + 1 covers the rest that the
// division drops: 10 faces take 60 bytes, 60 / 32 = 1, and 2 blocks hold 64.
int faceUnits(int faces) { return faces * 6 / 32 + 1; }

// A key of the eight values, -0 taken as 0 so that equal values hash alike.
std::uint64_t vertexKey(const SVertex& v) {
    // Reads the vertex as eight floats in a row, so the members from x to v must stay floats
    // without gaps; sameVertex and hasNaN rely on the same layout.
    const float* f = &v.x;
    std::uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 8; ++i) {
        const float value = f[i] == 0.0f ? 0.0f : f[i];
        std::uint32_t bits;
        // Copies the bit pattern; a conversion would drop fractions and give many different
        // vertices one key.
        std::memcpy(&bits, &value, 4);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

// An exact comparison without tolerance, under which 0 equals -0. A NaN is unequal even to itself,
// so a vertex holding one matches nothing.
bool sameVertex(const SVertex& a, const SVertex& b) {
    const float* p = &a.x;
    const float* q = &b.x;
    for (int i = 0; i < 8; ++i)
        if (!(p[i] == q[i])) return false;
    return true;
}

// logVertex asks this to leave out the search for a vertex that could not be found anyway.
bool hasNaN(const SVertex& v) {
    const float* f = &v.x;
    for (int i = 0; i < 8; ++i)
        if (std::isnan(f[i])) return true;
    return false;
}

// The stream's bytes after its position, or -1 when it cannot tell.
std::int64_t bytesLeft(CInStream& in) {
    // Measures by moving to the end and back, so the position must be restored before the caller
    // reads on. On -1, load goes without its size check.
    const std::int32_t here = in.tell();
    if (here < 0 || !in.seek(0, 2)) return -1;
    const std::int32_t end = in.tell();
    in.seek(here, 0);
    return end >= here ? end - here : -1;
}

}  // namespace

void allocFrameScratchList() {
    // Allocates on the first call and does nothing after that, so callers can ask before each use.
    if (!frameScratch) frameScratch = static_cast<SVertex*>(CMini3D::alloc32(kFrameScratchVertices));
}

void freeFrameScratchList() {
    CMini3D::free32(frameScratch);
    // Cleared so that the next allocFrameScratchList allocates again.
    frameScratch = nullptr;
}

// Releases the lists and the renderer's mesh but leaves the counts, the material and the bounds as
// they are. A caller has to set the counts itself before allocMemory, which takes them into
// account.
void CSimpleModel::freeAll() {
    CMini3D::free32(vertices);
    CMini3D::free32(faces);
    delete[] basis;
    vertices = nullptr;
    faces = nullptr;
    basis = nullptr;
    // The pointer holds the renderer's integer handle and not an address, hence the casts there
    // and back.
    if (meshHandle && rendererEntries.APIDLLfreeOptimizedMesh)
        rendererEntries.APIDLLfreeOptimizedMesh(static_cast<int>(reinterpret_cast<std::intptr_t>(meshHandle)));
    meshHandle = nullptr;
    vertexCapacity = faceCapacity = 0;
    // The index refers to vertices that are gone; kept, it would make logVertex look into the
    // freed list.
    vertexIndex_.clear();
    indexedCount_ = 0;
}

// Makes room for at least the wanted vertices per frame and faces, and replaces the renderer's
// mesh with one of the new size. The lists never shrink here: with a capacity of 100, a request
// for 40 keeps 100. The vertex and face lists may move, so pointers taken from them earlier must
// not be used afterwards.
void CSimpleModel::allocMemory(int wantVertices, int wantFaces) {
    const int v = std::max({wantVertices, vertexCount, vertexCapacity});
    const int f = std::max({wantFaces, faceCount, faceCapacity});
    // Multiplied in 64 bits, and without a frame or a vertex there is nothing to allocate: the
    // vertex list and its capacity stay as they are.
    if (static_cast<std::int64_t>(v) * frameCount > 0) {
        vertices = static_cast<SVertex*>(CMini3D::realloc32(vertices, v * frameCount));
        // Basis vectors exist just for a material with a bump texture, so its name must be in
        // place before this call.
        if (material.bumpTexture.name[0]) {
            auto* grown = new (std::nothrow) SUVBasisVectors[static_cast<std::size_t>(v) * frameCount]();
            if (!grown) {
                GTFO("CSimpleModel::allocMemory - out of memory for basis vectors");
                return;
            }
            // vertexCapacity is still the old size here and limits what is read from the old
            // basis; that is why it is set further down.
            if (basis)
                std::memcpy(
                    grown, basis,
                    sizeof(SUVBasisVectors) * static_cast<std::size_t>(std::min(vertexCapacity, v)) * frameCount);
            delete[] basis;
            basis = grown;
        }
        vertexCapacity = v;
    }
    if (f > 0) {
        faces = static_cast<std::uint16_t*>(CMini3D::realloc32(faces, faceUnits(f)));
        faceCapacity = f;
    }
    // The renderer's mesh was made for the old capacities, so it is given up and asked for anew.
    if (meshHandle && rendererEntries.APIDLLfreeOptimizedMesh)
        rendererEntries.APIDLLfreeOptimizedMesh(static_cast<int>(reinterpret_cast<std::intptr_t>(meshHandle)));
    meshHandle = nullptr;
    if (rendererActive && rendererEntries.APIDLLallocOptimizedMesh && vertexCapacity > 0 && faceCapacity > 0 &&
        frameCount > 0) {
        const int handle =
            rendererEntries.APIDLLallocOptimizedMesh(vertexCapacity, frameCount, faceCapacity, basis ? 1 : 0);
        meshHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
    }
    // The new mesh has received nothing yet, so no state of the old one may remain.
    meshState = 0;
}

void CSimpleModel::assign(const CSimpleModel& other) {
    // Without this, freeAll would destroy the source before it is copied.
    if (&other == this) return;
    freeAll();
    vertexCount = other.vertexCount;
    frameCount = other.frameCount;
    faceCount = other.faceCount;
    // Copied before allocMemory, which looks at the bump texture's name.
    material = other.material;
    allocMemory(vertexCount, faceCount);
    // Copied frame by frame because the two models may have different capacities. With 4 vertices
    // in use and room for 10 in the source, its frame 1 starts at vertex 10 and the copy's at
    // vertex 4.
    if (vertices && other.vertices)
        for (int f = 0; f < frameCount; ++f)
            std::memcpy(vertices + static_cast<std::size_t>(f) * vertexCapacity,
                        other.vertices + static_cast<std::size_t>(f) * other.vertexCapacity,
                        sizeof(SVertex) * static_cast<std::size_t>(vertexCount));
    if (faces && other.faces) std::memcpy(faces, other.faces, sizeof(std::uint16_t) * 3 * faceCount);
    std::memcpy(boundsMin, other.boundsMin, sizeof boundsMin);
    std::memcpy(boundsMax, other.boundsMax, sizeof boundsMax);
    computeBasis();  // the copy's basis matches its vertices
}

// An invalid frame is reported and answered with the start of the list, that is frame 0.
SVertex* CSimpleModel::getVertexList(int frame) {
    if (frame < 0 || frame >= frameCount) {
        GTFO("CSimpleModel::getVertexList - frame %d is invalid", frame);
        return vertices;
    }
    return vertices + static_cast<std::size_t>(frame) * vertexCapacity;
}

void CSimpleModel::computeBasis() {
    // A model without a bump texture has no basis, so callers need not ask before calling this
    // after a change of vertices or faces.
    if (!basis || !vertices || !faces) return;
    for (int f = 0; f < frameCount; ++f)
        computeTangentBasis(vertices + static_cast<std::size_t>(f) * vertexCapacity, vertexCount, faces, faceCount,
                            basis + static_cast<std::size_t>(f) * vertexCapacity);
}

void CSimpleModel::load(CInStream& in, const char* fileName) {
    // the file's name, when known, says which of the many model files is damaged
    const bool named = fileName && *fileName;
    // With these three strings one format serves both cases: " (name)" follows the message when
    // the name is known, and nothing when it is not.
    const char* const openName = named ? " (" : "";
    const char* const name = named ? fileName : "";
    const char* const closeName = named ? ")" : "";
    // The old model goes first, so a refusal before the counts are taken over leaves an empty one.
    freeAll();
    vertexCount = frameCount = faceCount = 0;
    char line[512];
    int version = 0;
    if (readLine(in, line, sizeof line) < 0 || std::sscanf(line, "%d", &version) != 1) {
        GTFO("CSimpleModel::load - corrupt%s%s%s", openName, name, closeName);
        return;
    }
    if (version != 1) {
        GTFO("CSimpleModel::load - Bad version : %d%s%s%s", version, openName, name, closeName);
        return;
    }
    // Vertices per frame, frames, faces and a fourth number that must be present but is not used;
    // save writes 0 for it.
    int counts[4] = {};
    if (readLine(in, line, sizeof line) < 0 ||
        std::sscanf(line, "%d,%d,%d,%d", &counts[0], &counts[1], &counts[2], &counts[3]) != 4) {
        GTFO("CSimpleModel::load - corrupt%s%s%s", openName, name, closeName);
        return;
    }
    // The material stands between the counts and the vertices in the stream, and its bump name
    // must be known before allocMemory decides on a basis.
    material.load(in);
    // Every vertex line takes at least 16 bytes and every face line 6: counts the rest of
    // the record cannot hold are refused before anything is allocated.
    const std::int64_t left = bytesLeft(in);
    // In 64 bits, as 65536 * 65536 does not fit an int. The shortest vertex line is eight digits,
    // seven commas and a line end, 16 bytes; the shortest face line, "0,1,2" and its end, is 6. So
    // 100 vertices in one frame and 50 faces need at least 1600 + 300 = 1900 bytes.
    const std::int64_t vertexLines = static_cast<std::int64_t>(counts[0]) * counts[1];
    // The limit of 65536 vertices matches the 16-bit face indices, 0 to 65535. The caps on vertex
    // lines and faces also keep the int products in allocMemory and faceUnits from overflowing.
    if (counts[0] < 0 || counts[1] < 0 || counts[2] < 0 || counts[0] > 65536 || counts[1] > 65536 ||
        (left >= 0 && vertexLines * 16 + static_cast<std::int64_t>(counts[2]) * 6 > left) ||
        vertexLines > 64 * 1024 * 1024 || counts[2] > 64 * 1024 * 1024) {
        GTFO("CSimpleModel::load - corrupt%s%s%s", openName, name, closeName);
        return;
    }
    vertexCount = counts[0];
    frameCount = counts[1];
    faceCount = counts[2];
    allocMemory(vertexCount, faceCount);
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            if (readLine(in, line, sizeof line) < 0 ||
                std::sscanf(line, "%f,%f,%f,%f,%f,%f,%f,%f", &v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.u, &v.v) != 8) {
                GTFO("CSimpleModel::load - corrupt%s%s%s", openName, name, closeName);
                return;
            }
        }
    for (int i = 0; i < faceCount; ++i) {
        int a, b, c;
        // Indices are checked as ints before they are narrowed; afterwards 65536 would look like
        // vertex 0.
        if (readLine(in, line, sizeof line) < 0 || std::sscanf(line, "%d,%d,%d", &a, &b, &c) != 3 || a < 0 || b < 0 ||
            c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            GTFO("CSimpleModel::load - corrupt%s%s%s", openName, name, closeName);
            return;
        }
        faces[3 * i] = static_cast<std::uint16_t>(a);
        faces[3 * i + 1] = static_cast<std::uint16_t>(b);
        faces[3 * i + 2] = static_cast<std::uint16_t>(c);
    }
    // Bounds and basis are computed from the finished lists, so they come last.
    resetBounds();
    computeBasis();
}

// Writes the lines in the order load reads them: version, counts, material, vertices by frame,
// faces. Vertex values go out with %g, which keeps six significant digits, so 1234.5678 is saved
// as 1234.57.
void CSimpleModel::save(COutStream& out) {
    printStream(out, "%d\n", 1);
    printStream(out, "%d,%d,%d,%d\n", vertexCount, frameCount, faceCount, 0);
    printStream(out, "v%d\n", 1);
    char text[256];
    std::snprintf(text, sizeof text, "%g,%g,%g,%d,%d,", material.diffuse, material.specular, material.power,
                  material.transparent, material.environmentMapped);
    printStream(out, "%s%s\n", text, material.texture.name);
    // The quotes keep the line from being blank when there is no bump texture.
    printStream(out, "\"%s\"\n", material.bumpTexture.name);
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            const SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            std::snprintf(text, sizeof text, "%g,%g,%g,%g,%g,%g,%g,%g\n", v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v);
            printStream(out, "%s", text);
        }
    for (int i = 0; i < faceCount; ++i)
        printStream(out, "%d,%d,%d\n", faces[3 * i], faces[3 * i + 1], faces[3 * i + 2]);
    // Looks at the first frame alone and warns once, after all has been written, so the model is
    // saved in either case.
    for (int i = 0; i < vertexCount && frameCount > 0; ++i)
        if (vertices[i].nx == 0 && vertices[i].ny == 0 && vertices[i].nz == 0) {
            modelWorld().warnSimpleModel("Improper vertex normals detected.  (Two-sided face(s)?)  Please fix your model ASAP!");
            break;
        }
}

// Draws the model at a frame that may lie between two stored ones. The blending state is noted
// first, so that a transparent model can put it back at the end.
void CSimpleModel::render(float frame) {
    if (vertexCount == 0 || faceCount == 0 || frameCount == 0 || !vertices || !faces) return;
    CMini3D::useTexture(material.texture, 0);
    CMini3D::setLightConstants(material.diffuse, material.specular, material.power);
    const int wasBlending = CMini3D::blendingEnabled;
    if (material.transparent) CMini3D::enableBlending();

    if (frameCount == 1) {
        frame = 0;
    } else {
        // Wraps by one round at most. With 4 frames, 4.5 becomes 0.5, while 9 becomes 5, is still
        // out of range and ends as 0. The negated test also turns a NaN into 0.
        if (frame < 0) frame = 0;
        if (frame >= static_cast<float>(frameCount)) frame -= static_cast<float>(frameCount);
        if (!(frame >= 0 && frame < static_cast<float>(frameCount))) frame = 0;
    }
    const int lower = static_cast<int>(frame);
    SVertex* list = getVertexList(lower);
    if (frame != 0.0f) {
        if (vertexCount > kFrameScratchVertices) {
            GTFO("CSimpleModel::render - Too many vertices");
            return;
        }
        allocFrameScratchList();
        // The last frame blends into the first: at 3.25 of 4 frames, lower is 3, upper goes from 4
        // to 0 and t is 0.25.
        int upper = static_cast<int>(frame + 1);
        if (upper >= frameCount) upper -= frameCount;
        const SVertex* a = list;
        const SVertex* b = vertices + static_cast<std::size_t>(upper) * vertexCapacity;
        const float t = frame - static_cast<float>(lower);
        for (int i = 0; i < vertexCount; ++i) {
            SVertex& o = frameScratch[i];
            o.x = a[i].x + t * (b[i].x - a[i].x);
            o.y = a[i].y + t * (b[i].y - a[i].y);
            o.z = a[i].z + t * (b[i].z - a[i].z);
            o.nx = a[i].nx + t * (b[i].nx - a[i].nx);
            o.ny = a[i].ny + t * (b[i].ny - a[i].ny);
            o.nz = a[i].nz + t * (b[i].nz - a[i].nz);
            // Texture coordinates are not blended; they come from the lower frame.
            o.u = a[i].u;
            o.v = a[i].v;
        }
        list = frameScratch;
    }

    const std::uint16_t* drawn = faces;
    // Larger models are drawn unsorted, as the sort buffers have a fixed size.
    if (simpleModelDepthSort && vertexCount < kDepthSortLimit && faceCount < kDepthSortLimit) {
        for (int i = 0; i < vertexCount; ++i) vertexDepths[i] = CMini3D::depthOf(&list[i].x);
        for (int i = 0; i < faceCount; ++i) {
            const float d0 = vertexDepths[faces[3 * i]], d1 = vertexDepths[faces[3 * i + 1]],
                        d2 = vertexDepths[faces[3 * i + 2]];
            // The key is the middle between the smallest and the greatest corner depth, not the
            // mean of the three: depths 2, 4 and 10 give 6.
            faceKeys[i] = (std::min({d0, d1, d2}) + std::max({d0, d1, d2})) / 2;
            faceOrder[i] = i;
        }
        // Sorts face numbers with the greatest key first, so later faces are drawn over those of
        // greater depth. Faces with equal keys may come in either order.
        std::sort(faceOrder, faceOrder + faceCount, [](int a, int b) { return faceKeys[a] > faceKeys[b]; });
        // Six bytes are the three indices of one face; the model's own list keeps its order.
        for (int i = 0; i < faceCount; ++i) std::memcpy(sortedFaces + 3 * i, faces + 3 * faceOrder[i], 6);
        drawn = sortedFaces;
        // The sorted order can change from draw to draw, so this bit must not stay set from an
        // earlier one.
        meshState &= ~2u;
    }

    if (material.bumpTexture.name[0] && basis) {
        // Read after the transparent case above, so a transparent model stays blended until the
        // end of the function.
        const int blending = CMini3D::blendingEnabled;
        // Two passes over the same mesh: the first with the bump texture on stage 1 in blend mode
        // 1, the second blended over it in mode 2. Both modes go back to 0 afterwards.
        CMini3D::setMultiTextureBlend(1);
        CMini3D::useTexture(material.bumpTexture, 1);
        CMini3D::drawOptimizedMesh(meshHandle, meshState, vertices, vertexCount, faces, faceCount, basis);
        CMini3D::enableBlending();
        setMini3DDestBlend(1);
        CMini3D::setMultiTextureBlend(2);
        CMini3D::drawOptimizedMesh(meshHandle, meshState, vertices, vertexCount, faces, faceCount, basis);
        if (!blending) CMini3D::disableBlending();
        CMini3D::setMultiTextureBlend(0);
        setMini3DDestBlend(0);
    } else if (rendererEntries.APIDLLrenderOptimizedMesh && list != frameScratch) {
        CMini3D::drawOptimizedMesh(meshHandle, meshState, list, vertexCount, drawn, faceCount, nullptr);
    } else {
        CMini3D::drawPolyList(list, vertexCount, drawn, faceCount);
    }
    if (material.transparent && !wasBlending) CMini3D::disableBlending();
}

// Draws the first frame once more, blended over what is there, with texture coordinates taken from
// the direction a reflection leaves the surface. It sets no texture itself, so the one in force is
// used, and it leaves blending off.
void CSimpleModel::envMap() {
    if (!material.environmentMapped || !vertices || !faces) return;
    if (vertexCount > kFrameScratchVertices) {
        GTFO("CSimpleModel::envMap - Too many vertices");
        return;
    }
    allocFrameScratchList();
    SVector t;
    CMini3D::getTranslation(t);
    // One direction, to the model's origin, serves all vertices. At the origin itself it is zero,
    // which gives u = v = 0.5 everywhere instead of a division by zero.
    const double length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    const float e[3] = {length > 0 ? static_cast<float>(t.x / length) : 0.0f,
                        length > 0 ? static_cast<float>(t.y / length) : 0.0f,
                        length > 0 ? static_cast<float>(t.z / length) : 0.0f};
    const float* m = CMini3D::getInverseMatrix();
    for (int i = 0; i < vertexCount; ++i) {
        const SVertex& v = vertices[i];
        SVertex& o = frameScratch[i];
        o = v;
        // Mirrors the direction e about the normal: r = 2(n.e)n - e. With n and e both (0,0,1), k
        // is 2 and r is (0,0,1) again.
        const float k = 2 * (v.nx * e[0] + v.ny * e[1] + v.nz * e[2]);
        const float r[3] = {k * v.nx - e[0], k * v.ny - e[1], k * v.nz - e[2]};
        // The inverse is kept as a 4 x 4, rows of four.
        o.u = (m[0] * r[0] + m[1] * r[1] + m[2] * r[2] + 1) / 2;
        o.v = (m[8] * r[0] + m[9] * r[1] + m[10] * r[2] + 1) / 2;
    }
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    CMini3D::drawPolyList(frameScratch, vertexCount, faces, faceCount);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
}

// Widens the box it is given by the vertices of all frames and never narrows it, so the caller
// must start it off, as resetBounds does.
void CSimpleModel::extendBounds(double* min, double* max) const {
    if (!vertices) return;
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            const SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            const double p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                min[k] = std::min(min[k], p[k]);
                max[k] = std::max(max[k], p[k]);
            }
        }
}

void CSimpleModel::resetBounds() {
    for (int k = 0; k < 3; ++k) {
        // Starts inside out, so the first vertex sets both ends: an x of 5 gives min(99999, 5) = 5
        // and max(-99999, 5) = 5. A model without vertices keeps these values.
        boundsMin[k] = 99999;
        boundsMax[k] = -99999;
    }
    extendBounds(boundsMin, boundsMax);
}

void CSimpleModel::transform(const SXform& xform) {
    if (!vertices) return;
    SXform rotation = xform;
    // Normals are directions and must not be moved, so they go through a copy without the
    // translation.
    rotation.clearTranslation();
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            const SVector p = xform.transformPoint(SVector(v.x, v.y, v.z));
            SVector n = rotation.transformPoint(SVector(v.nx, v.ny, v.nz));
            // A scaling in the transform would change the length of a normal, so it is brought
            // back to 1; a zero normal stays zero.
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (length > 0) n = SVector(n.x / length, n.y / length, n.z / length);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            v.z = static_cast<float>(p.z);
            v.nx = static_cast<float>(n.x);
            v.ny = static_cast<float>(n.y);
            v.nz = static_cast<float>(n.z);
        }
    // The keys in the index were made from the old values, so logVertex has to index the vertices
    // afresh.
    vertexIndex_.clear();
    indexedCount_ = 0;
    resetBounds();
    meshState = 0;
}

// Gives the lists their full size before the first vertex is added. Once they have it, the call
// costs two comparisons, so logVertex can make it every time.
void CSimpleModel::prepareToBuild() {
    if (frameCount == 0) frameCount = 1;
    if (vertexCapacity < kSimpleModelMaxVertices || faceCapacity < kSimpleModelMaxFaces)
        allocMemory(kSimpleModelMaxVertices, kSimpleModelMaxFaces);
}

// Returns the index of a vertex equal to record and appends it when there is none. It also ensures
// that the lists exist, which appendFanFace relies on.
int CSimpleModel::logVertex(const SVertex& record) {
    prepareToBuild();
    // The vertex count has been set back since the last call, so the index may name vertices no
    // longer in use and is rebuilt.
    if (indexedCount_ > vertexCount) {
        vertexIndex_.clear();
        indexedCount_ = 0;
    }
    // Takes in vertices that were written without logVertex. One holding a NaN may enter the index
    // here, but sameVertex never matches it.
    for (; indexedCount_ < vertexCount; ++indexedCount_)
        vertexIndex_.emplace(vertexKey(vertices[indexedCount_]), indexedCount_);
    const bool searchable = !hasNaN(record);
    if (searchable) {
        // The lowest index among equal vertices, as a search from the start finds.
        int found = -1;
        const auto range = vertexIndex_.equal_range(vertexKey(record));
        // Different vertices can share a key, so each candidate is compared in full.
        for (auto it = range.first; it != range.second; ++it)
            if (sameVertex(vertices[it->second], record) && (found < 0 || it->second < found)) found = it->second;
        if (found >= 0) return found;
    }
    // Tested after the search, so a full model still answers for vertices it already has.
    if (vertexCount >= kSimpleModelMaxVertices) {
        GTFO("CSimpleModel::logVertex - too many");
        return 0;
    }
    vertices[vertexCount] = record;
    if (searchable) vertexIndex_.emplace(vertexKey(record), vertexCount);
    // Counts the new vertex as seen even when a NaN kept it out of the index.
    indexedCount_ = vertexCount + 1;
    return vertexCount++;
}

namespace {

// Appends the fan's triangle (first, previous, current); false, after the fatal report in
// the caller's name, when the model holds all the faces it can.
bool appendFanFace(CSimpleModel& model, int first, int previous, int current, const char* caller) {
    if (model.faceCount >= kSimpleModelMaxFaces) {
        GTFO("CSimpleModel::%s - too many", caller);
        return false;
    }
    // The caller has logged the corners before, so the list is already at its full size here.
    std::uint16_t* face = model.faces + 3 * model.faceCount;
    face[0] = static_cast<std::uint16_t>(first);
    face[1] = static_cast<std::uint16_t>(previous);
    face[2] = static_cast<std::uint16_t>(current);
    ++model.faceCount;
    return true;
}

// A vertex from MRGL fixed-point values: positions in 1/256 ft, normals in 1/65536.
SVertex mrglVertex(const std::int32_t* position, const std::int32_t* normal, float u, float v) {
    SVertex vertex;
    // A position of 384 becomes 1.5, and a normal component of 32768 becomes 0.5.
    vertex.x = static_cast<float>(position[0]) / 256.0f;
    vertex.y = static_cast<float>(position[1]) / 256.0f;
    vertex.z = static_cast<float>(position[2]) / 256.0f;
    vertex.nx = static_cast<float>(normal[0]) / 65536.0f;
    vertex.ny = static_cast<float>(normal[1]) / 65536.0f;
    vertex.nz = static_cast<float>(normal[2]) / 65536.0f;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

}  // namespace

// Splits the polygon into a fan around its first corner: corners 0, 1, 2, 3 give the triangles
// (0,1,2) and (0,2,3). Fewer than three corners add their vertices but no face.
void CSimpleModel::addFace(int count, const SVertex* records) {
    if (count < 3) {
        for (int i = 0; i < count; ++i) logVertex(records[i]);
        return;
    }
    int first = logVertex(records[0]);
    int previous = logVertex(records[1]);
    for (int k = 2; k < count; ++k) {
        const int current = logVertex(records[k]);
        if (!appendFanFace(*this, first, previous, current, "addFace")) return;
        previous = current;
    }
}

void CSimpleModel::addMRGLFace(const std::int32_t* polygon, const std::int32_t* positions, const std::int32_t* normals,
                               int firstIndex, int positionCount) {
    // In the polygon, [1] is the corner count, [2] to [4] the face normal, and from [6] on each
    // corner takes three values: vertex index, u and v.
    const int count = polygon[1];
    if (count < 3) return;
    int logged[3] = {};
    for (int k = 0; k < count; ++k) {
        const std::int32_t* point = polygon + 6 + 3 * k;
        // Subtracted in 64 bits so that extreme indices cannot wrap into the valid range. With
        // firstIndex 100, index 103 means position 3.
        const std::int64_t at = static_cast<std::int64_t>(point[0]) - firstIndex;
        if (at < 0 || at >= positionCount) {
            GTFO("CSimpleModel::addMRGLFace - bad vertex index %d", point[0]);
            return;
        }
        const std::int32_t* p = positions + 3 * at;
        // Without vertex normals the polygon's own normal serves all its corners, which gives flat
        // shading.
        const std::int32_t* n = normals ? normals + 3 * at : polygon + 2;
        // Texture coordinates are in units of 1/16777216, so 8388608 becomes 0.5.
        const int index = logVertex(
            mrglVertex(p, n, static_cast<float>(point[1]) / 16777216.0f, static_cast<float>(point[2]) / 16777216.0f));
        // The first two corners are just remembered; from the third on, each one completes a
        // triangle.
        if (k < 2) {
            logged[k] = index;
            continue;
        }
        if (!appendFanFace(*this, logged[0], logged[1], index, "addMRGLFace")) return;
        logged[1] = index;
    }
}

// Like addMRGLFace, but from [6] on a corner is a single index counted from 0. The normal is the
// polygon's, and all corners get the middle of the texture, 0.5, 0.5.
void CSimpleModel::addMRGLPolygon(const std::int32_t* polygon, const std::int32_t* positions, int positionCount) {
    const int count = polygon[1];
    if (count < 3) return;
    int logged[2] = {};
    for (int k = 0; k < count; ++k) {
        const std::int32_t index = polygon[6 + k];
        if (index < 0 || index >= positionCount) {
            GTFO("CSimpleModel::addMRGLFace - bad vertex index %d", index);
            return;
        }
        const std::int32_t* p = positions + 3 * static_cast<std::int64_t>(index);
        const int vertex = logVertex(mrglVertex(p, polygon + 2, 0.5f, 0.5f));
        if (k < 2) {
            logged[k] = vertex;
            continue;
        }
        if (!appendFanFace(*this, logged[0], logged[1], vertex, "addMRGLFace")) return;
        logged[1] = vertex;
    }
}

void CSimpleModel::optimizeFaceOrder() {
    // All indices are checked before the list is handed over, so a bad one is reported with its
    // place and the order stays untouched.
    for (int i = 0; i < faceCount; ++i)
        for (int c = 0; c < 3; ++c)
            if (faces[3 * i + c] >= vertexCount) {
                GTFO("CSimpleModel::optimizeFaceOrder - face %d vertex %d is invalid vertex %d.  (Vertex count is %d)",
                     i, c, faces[3 * i + c], vertexCount);
                return;
            }
    stripTriangles(faceCount, faces);
}

// Cuts the lists down from building size to what is in use. fromDesigner calls it with one frame,
// whose vertices already lie together at the front. An empty list is left as it is.
void CSimpleModel::shrinkLists() {
    if (vertices && frameCount * vertexCount > 0) {
        vertices = static_cast<SVertex*>(CMini3D::realloc32(vertices, frameCount * vertexCount));
        vertexCapacity = vertexCount;
    }
    if (faces && faceCount > 0) {
        faces = static_cast<std::uint16_t*>(CMini3D::realloc32(faces, faceUnits(faceCount)));
        if (!faces) {
            GTFO("shrinkLists - realloc failed?");
            return;
        }
        faceCapacity = faceCount;
    }
    // Building is over, so the index is released; a later logVertex grows the lists and fills it
    // again.
    vertexIndex_.clear();
    indexedCount_ = 0;
}

void CSimpleModel::listTextureFiles(std::FILE* file) const {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    if (material.texture.name[0]) ::listTextureFiles(material.texture.name, file);
    if (material.bumpTexture.name[0]) ::listTextureFiles(material.bumpTexture.name, file);
}

void CSimpleModel::fromEdMesh(CEdMesh& mesh) {
    mesh.isValid();
    // A simple model has one material and no parts, so other meshes are refused, before the
    // present contents are freed.
    if (mesh.materialCount() != 1 || mesh.partCount() != 1) {
        GTFO("CSimpleModel::fromEdMesh - material and part count must be 1");
        return;
    }
    freeAll();
    vertexCount = mesh.vertexCount();
    faceCount = mesh.faceCount();
    frameCount = mesh.frameCount();
    // The whole reference is reset, not just the name, so that nothing of the old texture stays
    // with the new one. Names are cut at 63 characters.
    material.texture = STextureRef{};
    material.bumpTexture = STextureRef{};
    std::snprintf(material.texture.name, sizeof material.texture.name, "%.63s", mesh.material(0).texture);
    std::snprintf(material.bumpTexture.name, sizeof material.bumpTexture.name, "%.63s", mesh.material(0).heightMap);
    // Comes after the counts and the bump name, from which the lists and the basis are sized.
    allocMemory(vertexCount, faceCount);
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            const SMeshVertex& m = mesh.vertex(i, f);
            SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            v = {static_cast<float>(m.position.x),
                 static_cast<float>(m.position.y),
                 static_cast<float>(m.position.z),
                 static_cast<float>(m.normal.x),
                 static_cast<float>(m.normal.y),
                 static_cast<float>(m.normal.z),
                 m.u,
                 m.v};
        }
    for (int i = 0; i < faceCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const std::int32_t index = mesh.face(i).vertex[k];
            // Checked before narrowing: 65536 would become 0 in 16 bits and point at the wrong
            // vertex.
            if (index > 65535) {
                GTFO("CSimpleModel::fromEdMesh - too many vertices");
                return;
            }
            faces[3 * i + k] = static_cast<std::uint16_t>(index);
        }
    optimizeFaceOrder();
    resetBounds();
    computeBasis();
}

// Replaces the mesh with one part and one material; a model without frames leaves it empty.
void CSimpleModel::toEdMesh(CEdMesh& mesh) {
    mesh.clear();
    if (frameCount == 0) return;
    // The counts are set first, because the loops below write straight into the mesh's vertices
    // and faces.
    mesh.setMaterialCount(1);
    mesh.setPartCount(1);
    mesh.setFrameCount(frameCount);
    mesh.setVertexCount(vertexCount);
    mesh.setFaceCount(faceCount);
    for (int f = 0; f < frameCount; ++f)
        for (int i = 0; i < vertexCount; ++i) {
            const SVertex& v = vertices[static_cast<std::size_t>(f) * vertexCapacity + i];
            SMeshVertex& m = mesh.vertex(i, f);
            m.position = SVector(v.x, v.y, v.z);
            m.normal = SVector(v.nx, v.ny, v.nz);
            m.u = v.u;
            m.v = v.v;
        }
    for (int i = 0; i < faceCount; ++i) {
        SMeshFace& face = mesh.face(i);
        for (int k = 0; k < 3; ++k) {
            face.vertex[k] = faces[3 * i + k];
            // The mesh keeps texture coordinates per corner as well as per vertex; both get the
            // same values, here those of the first frame.
            face.u[k] = vertices[faces[3 * i + k]].u;
            face.v[k] = vertices[faces[3 * i + k]].v;
        }
        face.part = 0;
        face.material = 0;
    }
    std::snprintf(mesh.part(0).name, sizeof mesh.part(0).name, "TheOnlyPart");
    std::snprintf(mesh.material(0).texture, sizeof mesh.material(0).texture, "%s", material.texture.name);
    std::snprintf(mesh.material(0).heightMap, sizeof mesh.material(0).heightMap, "%s", material.bumpTexture.name);
    mesh.isValid();
}

// Builds a one-frame model from the designer's polygons first to last - 1 that belong to part. The
// texture is that of polygon first, whatever part it is in.
void CSimpleModel::fromDesigner(int part, int first, int last) {
    IModelTools& tools = modelTools();
    freeAll();
    allocMemory(kSimpleModelMaxVertices, kSimpleModelMaxFaces);
    frameCount = 1;
    vertexCount = faceCount = 0;
    material.texture = STextureRef{};
    const int count = tools.designerPolygonCount();
    // Two zeros stand for all polygons; last is exclusive, so it becomes the count.
    if (first == 0 && last == 0) last = count;
    last = std::min(last, count);
    SDesignerPolygonView polygon;
    if (first >= 0 && first < count && tools.designerPolygon(first, polygon))
        std::snprintf(material.texture.name, sizeof material.texture.name, "%.63s", polygon.texture.c_str());
    std::vector<SVertex> corners;
    for (int p = std::max(first, 0); p < last; ++p) {
        if (!tools.designerPolygon(p, polygon) || polygon.part != part) continue;
        const std::size_t n = polygon.corners.size();
        // A polygon without a u and v for each corner is passed over, as the loop below reads them
        // by corner.
        if (polygon.u.size() < n || polygon.v.size() < n) continue;
        corners.assign(n, SVertex{});
        bool inside = true;
        for (std::size_t k = 0; k < n && inside; ++k) {
            float position[3], normal[3];
            // One corner that the designer cannot supply drops the whole polygon, since the fan
            // would otherwise use unset values.
            inside = tools.designerVertex(polygon.corners[k], position, normal);
            // The designer counts texture coordinates in 256ths: 128 becomes 0.5.
            corners[k] = {position[0], position[1], position[2],           normal[0],
                          normal[1],   normal[2],   polygon.u[k] / 256.0f, polygon.v[k] / 256.0f};
        }
        if (inside) addFace(static_cast<int>(n), corners.data());
    }
    // The lists take their final size first; bounds and basis are then computed from the finished
    // faces and vertices.
    shrinkLists();
    optimizeFaceOrder();
    resetBounds();
    computeBasis();
}

// Appends the first frame to what the designer holds, as a part of its own. When a vertex is
// refused it stops before any polygon is added or a count raised.
void CSimpleModel::toDesigner() {
    IModelTools& tools = modelTools();
    const int base = tools.designerVertexCount();
    const int part = tools.designerPartNumber();
    for (int i = 0; i < vertexCount; ++i) {
        const SVertex& v = vertices[i];
        const float position[3] = {v.x, v.y, v.z}, normal[3] = {v.nx, v.ny, v.nz};
        if (!tools.setDesignerVertex(base + i, position, normal)) return;
    }
    SDesignerPolygonView polygon;
    polygon.kind = 2;
    polygon.texture = material.texture.name;
    polygon.part = part;
    polygon.corners.resize(3);
    polygon.u.resize(3);
    polygon.v.resize(3);
    for (int f = 0; f < faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            const SVertex& v = vertices[faces[3 * f + k]];
            // The new vertices follow the old ones: with 100 already there, face (0,1,2) gets
            // corners 100, 101 and 102.
            polygon.corners[k] = base + faces[3 * f + k];
            // Back to 256ths, cut toward zero: 0.5 gives 128 and 0.999 gives 255.
            polygon.u[k] = static_cast<int>(v.u * 256);
            polygon.v[k] = static_cast<int>(v.v * 256);
        }
        tools.addDesignerPolygon(polygon);
    }
    // Raised at the end, as base and part must keep their old values for all vertices and polygons
    // above. The next model then starts behind this one.
    tools.setDesignerVertexCount(base + vertexCount);
    tools.setDesignerPartNumber(part + 1);
}
