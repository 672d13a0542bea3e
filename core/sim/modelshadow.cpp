/*
 * Draws a model's shadow in two separate ways. The planar way flattens the model's triangles onto
 * a plane along the light and draws them at once from one list that is reused from call to call.
 * The texture way first renders the part named "body" from the light into a 512 x 512 buffer,
 * reduces that to 256 x 256 and uploads it; the terrain and object passes then lay the image down
 * as a blended decal. Those passes use the same light frame and find the texture by the same
 * manager name, and they draw nothing until it is loaded. The shadow object is independent of both
 * and only finds where the light ray through a position meets the ground. Buffers, lists and
 * pipeline state are shared globals, so none of the drawing may run on two threads or re-enter
 * itself.
 */
#include "core/sim/modelshadow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/math/matrix.h"
#include "core/math/viewpoint.h"
#include "core/math/xform.h"
#include "core/models/aircraftmodel.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/multipartmodel.h"
#include "core/models/partmesh.h"
#include "core/models/simplepart.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectcache.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/trianglelist.h"
#include "support/gtfo.h"

namespace {

// The planar list, made at its first use and freed at program end.
struct SPlanarListHolder {
    SGrowableTriangleList* list = nullptr;
    void free() {
        if (list) list->release();
        delete list;
        list = nullptr;
    }
    ~SPlanarListHolder() { free(); }
} planarHolder;

// Bodies taller than this get the far (small) scale.
constexpr double kTallBody = 100.0;
// With the divisor 512 in shadowDecalCoordinates, scale 2 spreads the image over 512 / 2 = 256 ft
// and scale 12 over about 42.7 ft.
constexpr int kTallScale = 2;
constexpr int kShortScale = 12;
constexpr int kSoftwareZoom = 8;
// The decal's square reaches this far east, west, north and south of the shadow's centre.
constexpr double kFootprint = 2000.0;
// The body is rendered from this far back along the light, in front of the near plane.
constexpr double kRenderBack = 2000.0;
constexpr float kPlanarAlpha = 0.75f;
// The planar shadow's vertices are black; the texture and the alpha make them translucent.
constexpr std::uint32_t kPlanarShadowColour = 0xFF000000u;
constexpr double kGrazing = 0.15;

// One megabyte of 32-bit pixels, kept static and cleared before each render.
std::uint32_t renderBuffer[kShadowRenderSize * kShadowRenderSize];

// Points the way the light travels, so y is negative while the sun is up. Without a situation it
// shines straight down. The length is not normalized here; callers that need a unit vector do it
// themselves.
SVector lightDirection() { return situation ? situation->lightDirection : SVector(0.0, -1.0, 0.0); }

bool rendererBound() { return rendererActive != 0; }

// The projection onto the plane, v - ((v - P) . N / (s . N)) s, after the part's transform,
// as one affine map: rows of three factors and an offset.
struct SPlaneProjection {
    double a[3][4];
    // The caller must rule out sn == 0. Example: light (0, -1, 0), normal (0, 1, 0) and point (0,
    // 5, 0) give sn = -1 and offset = -5; row y becomes 0, 0, 0 with offset 5, so each point lands
    // at height 5 with x and z unchanged.
    SPlaneProjection(const SVector& s, const SVector& n, const SVector& point, double sn) {
        const double sv[3] = {s.x, s.y, s.z}, nv[3] = {n.x, n.y, n.z};
        const double offset = point.dot(n) / sn;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) a[r][c] = (r == c ? 1.0 : 0.0) - sv[r] * nv[c] / sn;
            a[r][3] = sv[r] * offset;
        }
    }
};

// A projected point: the first half of its shadow vertex, whose other half is the same for all.
struct SProjectedPoint {
    // The field order and size must match the start of SLitVertex up to its diffuse colour,
    // because the bytes are copied over as a block.
    float x, y, z;
    std::uint32_t reserved;
};

struct SShadowMap {
    // Multiplies the projection by the part's transform, so each vertex needs one affine step
    // instead of two. The fourth column carries the offsets and therefore also adds the
    // projection's own. A null part counts as the identity.
    SShadowMap(const SXform* part, const SPlaneProjection& projection) {
        const auto& a = projection.a;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = c == 3 ? a[r][3] : 0.0;
                for (int k = 0; k < 3; ++k) sum += a[r][k] * (part ? part->m[k][c] : (k == c ? 1.0 : 0.0));
                f[r][c] = static_cast<float>(sum);
            }
    }
    void apply(float x, float y, float z, SProjectedPoint& v) const {
        v.x = f[0][0] * x + f[0][1] * y + f[0][2] * z + f[0][3];
        v.y = f[1][0] * x + f[1][1] * y + f[1][2] * z + f[1][3];
        v.z = f[2][0] * x + f[2][1] * y + f[2][2] * z + f[2][3];
        v.reserved = 0;
    }
    float f[3][4];
};

// Each vertex of a mesh projected once; its triangles take copies.
std::vector<SProjectedPoint> projectedScratch;

// The shadow vertex of a projected point: black, the texture's centre.
void putShadowVertex(const SProjectedPoint& p, SLitVertex& v) {
    // Together with the assert on kRest this stops the build if SLitVertex changes its layout,
    // since the two block copies must fill it exactly.
    static_assert(sizeof(SProjectedPoint) == offsetof(SLitVertex, diffuse));
    static constexpr struct {
        std::uint32_t diffuse, specular;
        float u, v;
    } kRest{kPlanarShadowColour, 0, 0.5f, 0.5f};
    static_assert(sizeof kRest == sizeof(SLitVertex) - offsetof(SLitVertex, diffuse));
    auto* bytes = reinterpret_cast<unsigned char*>(&v);
    std::memcpy(bytes, &p, sizeof p);
    std::memcpy(bytes + sizeof p, &kRest, sizeof kRest);
}

// Room for `vertices` and `triangles` more, grown in the list's steps as adding them one by one
// would grow it.
void reserveShadowRoom(SGrowableTriangleList& list, int vertices, int triangles) {
    while (list.vertexCapacity <= list.vertexCount + vertices) list.growVertList(list.vertexCapacity + list.growthStep);
    while (list.triangleCapacity < list.triangleCount + triangles)
        list.growPolyList(list.triangleCapacity + list.growthStep);
}

// Projects and appends one mesh's triangles; false once the 16-bit indices are used up.
bool addProjectedMesh(SGrowableTriangleList& list, const CPartMesh& mesh, const SShadowMap& map) {
    const int vertices = mesh.vertexCount();
    const int faces = mesh.faceCount();
    // Each triangle takes three vertices of its own. An empty list has room for 65536 / 3 = 21845
    // triangles, whose last index, 65534, still fits 16 bits.
    const int room = std::min(faces, (kPlanarShadowVertexLimit - list.vertexCount) / 3);
    // A mesh without faces is no sign of a full list, so it returns true and the caller goes on to
    // the next part.
    if (room <= 0) return faces == 0;
    // Must come before the write pointers are taken below, because growing may move the arrays.
    reserveShadowRoom(list, 3 * room, room);
    // A simple part lets its arrays be read directly; other kinds of mesh go through the vertex
    // and face calls.
    const auto* simple = dynamic_cast<const CSimpleModelPart*>(&mesh);
    const SVertex* points = simple ? simple->model.vertices : nullptr;
    const std::uint16_t* indices = simple ? simple->model.faces : nullptr;
    // The scratch only grows, so it settles at the largest mesh met and later calls allocate
    // nothing.
    if (projectedScratch.size() < static_cast<std::size_t>(vertices))
        projectedScratch.resize(static_cast<std::size_t>(vertices));
    SProjectedPoint* projected = projectedScratch.data();
    // Locals: with stores through vertex pointers the compiler would reload members each time.
    const SShadowMap local = map;
    for (int i = 0; i < vertices; ++i) {
        if (points) {
            local.apply(points[i].x, points[i].y, points[i].z, projected[i]);
        } else {
            const SVector v = mesh.vertex(i);
            local.apply(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), projected[i]);
        }
    }
    SLitVertex* out = list.vertices + list.vertexCount;
    std::uint16_t* triangle = list.triangles + 3 * list.triangleCount;
    int next = list.vertexCount;
    int added = 0;
    // A face that names a vertex the mesh lacks is dropped. It uses up no room, and the test keeps
    // reads inside the projected points.
    const auto inside = [vertices](int c) { return c >= 0 && c < vertices; };
    // Vertices are not shared between triangles, so the indices simply count up: 0, 1, 2 for the
    // first triangle of an empty list, then 3, 4, 5.
    const auto emit = [&](int a, int b, int c) {
        putShadowVertex(projected[a], out[0]);
        putShadowVertex(projected[b], out[1]);
        putShadowVertex(projected[c], out[2]);
        for (int k = 0; k < 3; ++k) triangle[k] = static_cast<std::uint16_t>(next + k);
        next += 3;
        out += 3;
        triangle += 3;
        ++added;
    };
    // A plain part's faces are read straight from its index array, kept in registers.
    if (indices) {
        for (int f = 0; f < faces && added < room; ++f) {
            const int a = indices[3 * f], b = indices[3 * f + 1], c = indices[3 * f + 2];
            if (inside(a) && inside(b) && inside(c)) emit(a, b, c);
        }
    } else {
        for (int f = 0; f < faces && added < room; ++f) {
            int corners[3];
            mesh.face(f, corners);
            if (inside(corners[0]) && inside(corners[1]) && inside(corners[2])) emit(corners[0], corners[1], corners[2]);
        }
    }
    // The counts are stored only now; until then the list still describes its earlier contents.
    list.vertexCount = next;
    list.triangleCount += added;
    // False only when the room ran out and was smaller than the face count. Dropped faces alone
    // leave added below room and still give true.
    return added < room || room == faces;
}

// The aircraft's part transforms of this shadow, each made once from its parent's (as
// CAircraftModel::getPartMatrix makes them, without making the parents again for every part).
std::vector<SXform> partMatrices;
std::vector<char> partMatrixState;  // 0 not made, 1 being made, 2 made

// Recursive with a memo: a part asks for its parent's matrix first, and each finished matrix is
// reused by its other children. The returned reference stays valid because projectModel sizes both
// vectors before the first call and nothing resizes them during the recursion.
const SXform& partMatrix(const CAircraftModel& aircraft, int index) {
    SXform& out = partMatrices[static_cast<std::size_t>(index)];
    char& state = partMatrixState[static_cast<std::size_t>(index)];
    if (state == 2) return out;
    SXform own;
    own.setFromAnglesAndPosition(aircraft.position(index), aircraft.orientation(index));
    const int parent = aircraft.parent(index);
    // A loop through the parents stops at the part met again (the model's reader refuses them).
    if (parent < 0 || parent >= aircraft.partCount() || state == 1 || partMatrixState[parent] == 1) {
        out = own;
    } else {
        // Marked before the parent is visited, so a loop is noticed. If parts 0 and 1 name each
        // other as parent, asking for 0 marks it, part 1 then finds its parent marked and keeps
        // its own transform, and 0 is built on that.
        state = 1;
        const SXform& above = partMatrix(aircraft, parent);
        own.multiply(out, above);
    }
    state = 2;
    return out;
}

// Tries the known model kinds first and returns after the one that fits. A kind whose parts or
// aircraft are missing falls through to the later tests. In each loop over parts, a false from
// addProjectedMesh ends the model early with the triangles gathered so far.
void projectModel(SGrowableTriangleList& list, CModel* model, const SPlaneProjection& projection) {
    // These parts, like the simple model's mesh below, are projected without a transform, their
    // vertices taken as already in the model's frame.
    if (auto* multi = dynamic_cast<CZyl3DModel*>(model); multi && multi->parts()) {
        const C3DModel& parts = *multi->parts();
        for (int i = 0; i < parts.partCount(); ++i)
            if (const CPartMesh* mesh = parts.part(i); mesh && mesh->faceCount() > 0)
                if (!addProjectedMesh(list, *mesh, SShadowMap(nullptr, projection))) return;
        return;
    }
    if (auto* simple = dynamic_cast<CZylSimpleModel*>(model)) {
        if (const CPartMesh* mesh = simple->mesh(); mesh && mesh->faceCount() > 0)
            addProjectedMesh(list, *mesh, SShadowMap(nullptr, projection));
        return;
    }
    // The keyframe models: their parts, each where its transform puts it.
    if (auto* keyframe = dynamic_cast<CKeyframeModel*>(model); keyframe && keyframe->aircraft()) {
        const CAircraftModel& aircraft = *keyframe->aircraft();
        const int count = aircraft.partCount();
        partMatrices.resize(static_cast<std::size_t>(count));
        // Clearing the states is what discards the previous model's matrices; their stale values
        // stay in partMatrices but are not read before being remade.
        partMatrixState.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            if (const CPartMesh* mesh = aircraft.part(i); mesh && mesh->faceCount() > 0)
                if (!addProjectedMesh(list, *mesh, SShadowMap(&partMatrix(aircraft, i), projection))) return;
        return;
    }
    // Any other model is walked by index until it returns a null part, so a gap in its parts would
    // end the walk.
    for (int i = 0; const CPartMesh* mesh = model->getPartModel(i); ++i) {
        SXform matrix;
        model->getPartMatrix(i, matrix);
        if (!addProjectedMesh(list, *mesh, SShadowMap(&matrix, projection))) return;
    }
}

// The pixel's channels halved, each keeping its own 7 bits.
std::uint32_t halve(std::uint32_t x) { return (x >> 1) & 0x7f7f7f7fu; }

// Turns a stored place into feet from the given position. The subtraction happens before anything
// is narrowed to float, which keeps vertices near the eye precise.
SVector placeOffset(const SListPlace& place, const SPosition& from) {
    SPosition p;
    p.latitude = place.latitude;
    p.longitude.value = place.longitude;
    p.altitude = place.altitude;
    return subtractPosition(p, from);
}

// The corners of a box, low and high, in the order of kBoxFaces.
void boxCorners(const SVector& low, const SVector& high, SVector (&out)[8]) {
    // Bit 0 of the index picks high x, bit 1 high y and bit 2 high z. Corner 5, binary 101, is
    // high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        out[i] = SVector(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
}

// Two triangles a side, in the order low z, high z, low y, high y, low x, high x. The numbers
// depend on the bit order in boxCorners, so both must change together.
constexpr std::uint16_t kBoxFaces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

// The shadow texture's states on; false when it is not loaded.
bool bindDecal(STextureRef& texture) {
    // Fails before touching any state, so a caller may return at once. After true the caller must
    // disable blending and set the Z-buffer mode back.
    if (!CMini3D::isTextureLoaded(texture)) return false;
    CMini3D::useTexture(texture, 0);
    // Coordinates past the image then read its edge, which reduceShadowImage has cleared, so the
    // decal neither repeats nor smears.
    CMini3D::setTextureClamp(1, 1, 0);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(0);
    return true;
}

}  // namespace

// ---- the shadow object ----

int CShadow::handleTag(const char* tagText, CStream& stream) { return CStreamableObject::handleTag(tagText, stream); }

// Returns null when memory runs out; otherwise the caller owns the copy.
CWorldObject* CShadow::clone() {
    auto* copy = new (std::nothrow) CShadow;
    if (!copy) {
        GTFO("No memory to clone shadow");
        return nullptr;
    }
    // The found flag and the distance are not copied: the clone reports no ground point until its
    // own placeAlongLight succeeds.
    copy->position_ = position_;
    copy->radius_ = radius_;
    return copy;
}

// The ray starts on the sun's side of the model, so ground slightly above the model's own position
// is still met. Both flag and distance describe the latest call.
bool CShadow::placeAlongLight(const SPosition& p) {
    const SVector d = lightDirection().normalized() * kLightStep;
    const SPosition start = addVector(p, d * -1.0);
    // kLightReach is a multiple of the 100 ft step, not a length: 30 x 100 = 3,000 ft.
    const SPosition end = addVector(p, d * kLightReach);
    SSegmentHit hit;
    if (!globe || !globe->intersectSegment(start, end, hit) || !hit.hasHit) {
        // On a miss position_ keeps its earlier value, so callers must check the result or
        // groundPointFound before using it.
        groundPointFound_ = 0;
        distance_ = 0.0f;
        return false;
    }
    // A plain length without sign: it does not tell whether the ground point lies before or behind
    // the model along the light.
    distance_ = static_cast<float>(subtractPosition(hit.position, p).length());
    groundPointFound_ = 1;
    position_ = hit.position;
    return true;
}

float shadowLength(float height) {
    const SVector l = lightDirection();
    // The ratio of drop to horizontal run makes the light's length irrelevant. Light (1, -1, 0)
    // stands at 45 degrees, so a height of 50 ft gives 50 ft of shadow.
    const double elevation = std::atan2(-l.y, std::sqrt(l.x * l.x + l.z * l.z));
    // A sun on or under the horizon casts no length worth drawing.
    if (elevation <= 0.0) return 0.0f;
    return static_cast<float>(std::lround(height / std::tan(elevation)));
}

// ---- the planar shadow ----

const SGrowableTriangleList* planarShadowList() { return planarHolder.list; }

// Any pointer obtained from planarShadowList is dead after this. Calling it twice does no harm, as
// the holder resets its pointer to null.
void freePlanarShadowList() { planarHolder.free(); }

// The current pipeline matrix must already be the model's, since its entry supplies the light;
// normal and point must be in that same frame.
void drawPlanarShadow(CModel* model, const SVector& normal, const SVector& point) {
    if (!planarHolder.list) {
        planarHolder.list = new SGrowableTriangleList;
        // Must be set before projectModel, because the room is grown in multiples of it.
        planarHolder.list->growthStep = 100;
    }
    SGrowableTriangleList& list = *planarHolder.list;
    // Only the counts are reset, so the capacity carries over. Done before the early returns, it
    // also leaves an empty list, not the last shadow, when there is no model or the light is too
    // flat.
    list.vertexCount = 0;
    list.triangleCount = 0;
    if (!model) return;
    // Elements 12 to 14 of the entry: the light in the model's frame.
    const float* e = CMini3D::currentMatrix->light;
    const SVector s(e[0], e[1], e[2]);
    const double sn = s.dot(normal);
    // Tested on the absolute value, so light from either side of the plane passes. Nothing in the
    // pipeline has been changed yet.
    if (std::fabs(sn) < kGrazing) return;
    projectModel(list, model, SPlaneProjection(s, normal, point, sn));
    STextureRef texture;
    std::strcpy(texture.name, "shadow.raw");
    CMini3D::useTexture(texture, 0);
    CMini3D::setAlpha(kPlanarAlpha);
    CMini3D::setZBufferMode(0);
    CMini3D::enableFog();
    CMini3D::enableBlending();
    if (list.vertexCount > 0 && list.triangleCount > 0)
        CMini3D::drawPolyListD3DL(list.vertices, list.vertexCount, list.triangles, list.triangleCount);
    CMini3D::disableBlending();
}

// ---- the shadow texture ----

CPartMesh* shadowBodyOf(CModelManager* manager) {
    // A missing manager, model or "body" part all end as null, which the drawing functions take as
    // nothing to draw.
    CModel* model = manager ? manager->getCurrentModel() : nullptr;
    if (!model) return nullptr;
    const int index = model->findPartIndex("body");
    return index < 0 ? nullptr : model->getPartModel(index);
}

// The first vertex sets both bounds, so a body wholly above or below y = 0 is measured correctly.
// A mesh without vertices has height 0 and thus gets the short scale.
double shadowBodyHeight(const CPartMesh& body) {
    double low = 0.0, high = 0.0;
    for (int i = 0; i < body.vertexCount(); ++i) {
        const double y = body.vertex(i).y;
        if (i == 0 || y < low) low = y;
        if (i == 0 || y > high) high = y;
    }
    return high - low;
}

// Strictly greater: y from -20 to 90 is 110 ft and gets scale 2, while exactly 100 ft still gets
// 12.
int shadowDecalScale(const CPartMesh& body) { return shadowBodyHeight(body) > kTallBody ? kTallScale : kShortScale; }

int shadowRenderZoom(const CPartMesh& body) { return rendererBound() ? shadowDecalScale(body) : kSoftwareZoom; }

// Halving each pixel before adding keeps a channel's sum within 127 + 127 = 254, so no carry
// spills into the neighbouring channel. The dropped bits add up: four pixels of 255 give 254.
void reduceShadowImage(const std::uint32_t* render, std::uint32_t* out) {
    for (int y = 0; y < kShadowTextureSize; ++y)
        for (int x = 0; x < kShadowTextureSize; ++x) {
            const std::uint32_t* lower = render + (2 * y) * kShadowRenderSize + 2 * x;
            const std::uint32_t* upper = lower + kShadowRenderSize;
            out[y * kShadowTextureSize + x] =
                halve(halve(lower[0]) + halve(lower[1])) + halve(halve(upper[0]) + halve(upper[1]));
        }
    // A second pass overwrites the outer frame after averaging, whatever the body covered there.
    // The clamped decal relies on this frame being zero.
    for (int y = 0; y < kShadowTextureSize; ++y)
        for (int x = 0; x < kShadowTextureSize; ++x)
            if (x < kShadowBorder || y < kShadowBorder || x >= kShadowTextureSize - kShadowBorder ||
                y >= kShadowTextureSize - kShadowBorder)
                out[y * kShadowTextureSize + x] = 0;
}

STextureRef shadowTextureOf(const CModelManager& manager) {
    STextureRef ref;
    const char* name = manager.shadowImageName();
    // Longer names are cut to fit. The copy writes no terminator, so it counts on a new
    // STextureRef having a zeroed name.
    std::memcpy(ref.name, name, strnlen(name, sizeof ref.name - 1));
    return ref;
}

// Uses the same angle conversion as the render's view, so the decal's axes line up with the image.
// Changing one without the other would turn the shadow on the ground.
void shadowLightFrame(const SVector& light, SVector& right, SVector& up) {
    SVector angles;
    anglesFromDirection(angles, light);
    SFloatMatrix3x3 m;
    m.setFromAngles(angles);
    // The view's axes are the matrix's columns.
    right = SVector(m.m[0][0], m.m[1][0], m.m[2][0]);
    up = SVector(m.m[0][1], m.m[1][1], m.m[2][1]);
}

void shadowDecalCoordinates(const SVector& offset, const SVector& right, const SVector& up, int scale, float& u,
                            float& v) {
    // At scale 2 a point 64 ft to the right gets 0.5 + 128 / 512 = 0.75. v falls as the point goes
    // up, since image rows run downward. The offset's part along the light drops out, so points on
    // one light ray share a texel, which is what projects the shadow.
    u = static_cast<float>(0.5 + scale * right.dot(offset) / 512.0);
    v = static_cast<float>(0.5 - scale * up.dot(offset) / 512.0);
}

// Takes over the global view, so everything it changes is saved first and put back at the end.
// Without a body it returns before touching anything, and the old texture stays.
void renderShadowTexture(CModelManager* manager, const SVector& angles, const SPosition& origin) {
    CPartMesh* body = shadowBodyOf(manager);
    if (!body) return;
    const int zoom = shadowRenderZoom(*body);
    SVector savedEye;
    CMini3D::getEyePosition(savedEye);
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;
    CMini3D::getViewAngles(a0, a1, a2);
    const float savedScale = CMini3D::projectionScale;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // The view's matrix as the camera made it, which its angles alone may not give again.
    const SMini3DMatrix savedEntry = *CMini3D::currentMatrix;
    float savedInverse[9];
    std::memcpy(savedInverse, CMini3D::inverseView, sizeof savedInverse);
    std::unique_ptr<std::uint32_t[]> image(new (std::nothrow) std::uint32_t[kShadowTextureSize * kShadowTextureSize]);
    // Allocated before the render to memory begins, so this return leaves the pipeline as it was.
    if (!image) {
        GTFO("Unable to allocate shadow buffer.");
        return;
    }
    // Pixels the body does not cover must read zero, or remains of the previous render would show
    // in the shadow.
    std::memset(renderBuffer, 0, sizeof renderBuffer);
    CMini3D::beginRenderToMemory(kShadowRenderSize, kShadowRenderSize, renderBuffer, 1);

    const SVector light = lightDirection().normalized();
    SVector viewAngles;
    anglesFromDirection(viewAngles, light);
    // The body stands kRenderBack feet in front of the eye along the light.
    const auto fixed = [](double feet) { return static_cast<double>(std::lround(feet * 256.0)) / 256.0; };
    // The eye backs off against the light while the body stays at the origin, so the view looks
    // along the light at the body's centre of coordinates.
    CMini3D::setEyePosition(fixed(-light.x * kRenderBack), fixed(-light.y * kRenderBack), fixed(-light.z * kRenderBack));
    CMini3D::setProjectionScale(static_cast<float>(zoom));
    CMini3D::setViewAngles(viewAngles.x, viewAngles.y, viewAngles.z);
    CMini3D::translateTo(0.0, 0.0, 0.0);
    SMatrix3x3 orientation;
    orientation.setFromAngles(angles);
    SFloatMatrix3x3 rotation;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rotation.m[r][c] = static_cast<float>(orientation.m[r][c]);
    // Only the orientation is applied. The push and pop must stay paired around the render.
    pushMini3DMatrixRotation(rotation, 0.0, 0.0, 0.0);
    body->render(0.0f);
    popMini3DMatrix();
    CMini3D::endRenderToMemory();

    reduceShadowImage(renderBuffer, image.get());
    STextureRef texture = shadowTextureOf(*manager);
    CMini3D::updateTextureImageBGRA(texture, image.get(), kShadowTextureSize, kShadowTextureSize);

    CMini3D::setViewport(left, top, right, bottom);
    CMini3D::setEyePosition(savedEye);
    CMini3D::setProjectionScale(savedScale);
    // Comes before the saved matrix and inverse are copied back, because setting angles would
    // otherwise replace the exact saved values with rebuilt ones.
    CMini3D::setViewAngles(a0, a1, a2);
    *CMini3D::currentMatrix = savedEntry;
    std::memcpy(CMini3D::inverseView, savedInverse, sizeof savedInverse);
    SViewPoint::setModelOrigin(origin);
}

// All three corners must lie past the same edge. u values 1.1, 1.2, 1.5 are dropped, but -1, 0.5,
// 2 are kept because the triangle may cross the image. The 0.01 margin is 2.56 of 256 pixels,
// about the width of the cleared border.
bool isOutsideDecal(const SLitVertex& a, const SLitVertex& b, const SLitVertex& c) {
    return (a.u > 0.99f && b.u > 0.99f && c.u > 0.99f) || (a.v > 0.99f && b.v > 0.99f && c.v > 0.99f) ||
           (a.u < 0.01f && b.u < 0.01f && c.u < 0.01f) || (a.v < 0.01f && b.v < 0.01f && c.v < 0.01f);
}

// Relies on renderShadowTexture having filled the texture for the same manager; the scale is
// worked out again from the same body.
void drawTerrainShadow(CModelManager* manager, const SPosition& position) {
    if (CMini3D::shadowsSuppressed || !globe) return;
    CPartMesh* body = shadowBodyOf(manager);
    if (!body) return;
    const int scale = shadowDecalScale(*body);
    SVector right, up;
    shadowLightFrame(lightDirection(), right, up);
    // The tiles under the square's four corners, each listed once: a tile drawn twice would blend
    // the shadow twice and darken it. Corners alone find every tile touched only while a tile is
    // at least 4,000 ft across.
    int cells[4][2];
    int cellCount = 0;
    for (int k = 0; k < 4; ++k) {
        const SVector corner(k & 1 ? kFootprint : -kFootprint, 0.0, k & 2 ? kFootprint : -kFootprint);
        const SPosition at = addVector(position, corner);
        const int x = detailTileX(at), z = detailTileZ(at);
        bool seen = false;
        for (int i = 0; i < cellCount; ++i) seen = seen || (cells[i][0] == x && cells[i][1] == z);
        if (!seen) {
            cells[cellCount][0] = x;
            cells[cellCount][1] = z;
            ++cellCount;
        }
    }
    STextureRef texture = shadowTextureOf(*manager);
    if (!bindDecal(texture)) return;
    // Saved after the last early return, so the restore at the end is always reached.
    const int mip = getMipMapping();
    mipMapping = 0;
    const SPosition eye = SViewPoint::eye;
    // The vertices below are offsets from the eye, so the model origin must be the eye as well.
    SViewPoint::setModelOrigin(eye);
    const SVector centre = subtractPosition(position, eye);
    // Static only to keep their memory between calls; both are refilled for each mesh.
    static std::vector<SLitVertex> vertices;
    static std::vector<std::uint16_t> kept;
    for (int c = 0; c < cellCount; ++c) {
        const STriangleList* mesh = globe->nearMeshAt(cells[c][0], cells[c][1]);
        if (!mesh || mesh->vertexCount == 0 || mesh->triangleCount == 0) continue;
        vertices.resize(static_cast<std::size_t>(mesh->vertexCount));
        for (int i = 0; i < mesh->vertexCount; ++i) {
            const SVector v = placeOffset(mesh->places[static_cast<std::size_t>(i)], eye);
            SLitVertex& out = vertices[static_cast<std::size_t>(i)];
            out = SLitVertex{};
            out.x = static_cast<float>(v.x);
            out.y = static_cast<float>(v.y);
            out.z = static_cast<float>(v.z);
            out.diffuse = 0xFFFFFFFFu;
            // Takes the offset from the shadow's centre, not from the eye, so the image's middle
            // falls on the given position.
            shadowDecalCoordinates(v - centre, right, up, scale, out.u, out.v);
        }
        // Draws the mesh unfiltered; triangles off the decal then pick up only its clear edge.
        if (CMini3D::wholeListShadows) {
            CMini3D::drawPolyListD3DL(vertices.data(), mesh->vertexCount, mesh->indices.data(), mesh->triangleCount);
            continue;
        }
        kept.clear();
        for (int t = 0; t < mesh->triangleCount; ++t) {
            const std::uint16_t* tri = &mesh->indices[static_cast<std::size_t>(3 * t)];
            // Keeps the original indices, so the full vertex array is still passed and nothing is
            // renumbered.
            if (!isOutsideDecal(vertices[tri[0]], vertices[tri[1]], vertices[tri[2]])) kept.insert(kept.end(), tri, tri + 3);
        }
        if (!kept.empty())
            CMini3D::drawPolyListD3DL(vertices.data(), mesh->vertexCount, kept.data(),
                                      static_cast<int>(kept.size() / 3));
    }
    CMini3D::disableBlending();
    mipMapping = mip;
    // Undoes the mode 0 set by bindDecal.
    CMini3D::setZBufferMode(192);
}

// The manager must belong to gCurrentObject: the body and texture come from the manager, but the
// shadow's centre and the list of neighbours come from that object.
void drawShadowOnObjects(CModelManager* manager) {
    if (!rendererBound() || CMini3D::shadowsSuppressed || !situation) return;
    auto* current = dynamic_cast<CModelObject*>(gCurrentObject);
    CPartMesh* body = shadowBodyOf(manager);
    if (!current || !body) return;
    CWorldObjectList* near = situation->nearListOf(current);
    if (!near) return;
    const int scale = shadowDecalScale(*body);
    SVector right, up;
    shadowLightFrame(lightDirection(), right, up);
    STextureRef texture = shadowTextureOf(*manager);
    if (!bindDecal(texture)) return;
    const SPosition eye = SViewPoint::eye;
    SViewPoint::setModelOrigin(eye);
    const SVector centre = subtractPosition(current->position(), eye);
    // The list counts from 1, so the last index equals count().
    for (std::uint32_t i = 1; i <= near->count(); ++i) {
        auto* other = dynamic_cast<CModelObject*>(near->at(i));
        // Skipping the current object keeps its shadow off its own box.
        if (!other || other == current || !(other->testGestalt(gestalt::modelObject))) continue;
        CModelManager* otherManager = other->activeModelManager();
        CModel* model = otherManager ? otherManager->getCurrentModel() : nullptr;
        if (!model) continue;
        SVector low, high;
        model->getBoundingBox(low, high);
        SVector corners[8];
        boxCorners(low, high, corners);
        const SVector at = subtractPosition(other->position(), eye);
        SLitVertex box[8];
        for (int i = 0; i < 8; ++i) {
            // Corners are turned by the object's orientation first and then moved to its place
            // relative to the eye, so the box follows the object and is not axis-aligned in the
            // world.
            const SVector v = at + other->rotateByOrientation(corners[i]);
            box[i] = SLitVertex{};
            box[i].x = static_cast<float>(v.x);
            box[i].y = static_cast<float>(v.y);
            box[i].z = static_cast<float>(v.z);
            box[i].diffuse = 0xFFFFFFFFu;
            shadowDecalCoordinates(v - centre, right, up, scale, box[i].u, box[i].v);
        }
        // The corners already hold their final offsets, so the pushed translation is zero. It is
        // popped for each object to keep the matrix stack level.
        pushMini3DTranslation(0.0, 0.0, 0.0);
        CMini3D::drawPolyListD3DL(box, 8, kBoxFaces, 12);
        popMini3DMatrix();
    }
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
}
