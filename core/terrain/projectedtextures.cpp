/*
 * Keeps a reusable list of projected textures and turns each active one into a small mesh that
 * follows the ground. update() empties the list, lets the callbacks refill it and queues one
 * display list item; when that item is drawn, draw() points `current` at each active record in
 * turn. drawProjection() builds the mesh around that record and renderMesh() clips, subdivides,
 * fades and draws it. These last steps read `current` instead of taking a record, so it must be
 * set before they run.
 */
#include "core/terrain/projectedtextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "core/math/viewpoint.h"
#include "core/terrain/displaylist.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "engine/polyutil.h"
#include "engine/renderer.h"
#include "support/gtfo.h"

namespace {

CProjectedTextures theProjectedTextures;

// Records made up front, not a limit: addProjection() appends more when all are in use.
constexpr int kPreparedProjections = 10;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kClearWhite = 0x00FFFFFFu;

STextureRef defaultProjectionTexture() {
    STextureRef ref;
    std::snprintf(ref.name, sizeof ref.name, "%s", kDefaultProjectionTexture);
    return ref;
}

int drawProjectedItem(void* data) {
    static_cast<CProjectedTextures*>(data)->draw();
    return 1;
}

// Does nothing without an active renderer, or when the renderer does not provide this entry.
void setMipMappingOff() {
    if (rendererActive && rendererEntries.APIDLLsetMipMapLevel) rendererEntries.APIDLLsetMipMapLevel(0);
}

}  // namespace

CProjectedTextures* gProjectedTextures = &theProjectedTextures;

// Shifting the bits halves the exponent, and adding half of 1.0's bit pattern restores its bias.
// 4.0 is 0x40800000, giving 0x20400000 + 0x1FC00000 = 0x40000000, which is 2.0; 2.0 itself gives
// 1.5. Zero would give a tiny positive number, so the caller handles it apart.
float approximateSquareRoot(float q) {
    std::uint32_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    bits = (bits >> 1) + (0x3F800000u >> 1);
    float root;
    std::memcpy(&root, &bits, sizeof root);
    return root;
}

std::uint32_t projectionVertexColour(std::uint32_t colour, float squaredDistance, float size) {
    const float d = squaredDistance > 0.0f ? approximateSquareRoot(squaredDistance) : 0.0f;
    if (d > size) return kClearWhite;
    if (d <= 0.0f) return colour & 0x00FFFFFFu;
    // With size 100 and a squared distance of 1024, d is 32 and the opacity 128 * 68 / 100, cut to
    // 87. The early returns also keep a size of zero from reaching this division.
    const auto opacity = static_cast<std::uint32_t>(128.0f * (size - d) / size);
    return (colour & 0x00FFFFFFu) | opacity << 24;
}

CProjectedTextures::CProjectedTextures() { initialise(); }

CProjectedTextures::~CProjectedTextures() { freeAll(); }

void CProjectedTextures::initialise() {
    callbacks = std::make_unique<SProjectedCallbackList>();
    projections = std::make_unique<SProjectedTexList>();
    for (int i = 0; i < kPreparedProjections; ++i) {
        auto record = std::make_unique<SProjectedTexture>();
        record->texture = defaultProjectionTexture();
        projections->push_back(std::move(record));
    }
    vertexBuffer.assign(kVertexCapacity, SLitVertex{});
    indexBuffer.assign(kIndexCapacity, 0);
    current = nullptr;
    activeCount = 0;
}

std::unique_ptr<CProjectedTextures> CProjectedTextures::clone() const {
    auto copy = std::make_unique<CProjectedTextures>();
    // The constructor has already put in the prepared records; they go first so that the copy
    // holds exactly the source's. Callback arguments are copied as pointers, so both objects hand
    // their callbacks the same data.
    copy->projections->clear();
    if (projections)
        for (const auto& record : *projections) copy->projections->push_back(std::make_unique<SProjectedTexture>(*record));
    if (callbacks)
        for (const auto& record : *callbacks) copy->callbacks->push_back(std::make_unique<SProjectedCallback>(*record));
    copy->activeCount = activeCount;
    copy->lastPosition = lastPosition;
    return copy;
}

void CProjectedTextures::reset() {
    if (projections)
        for (auto& record : *projections) record->active = 0;
    activeCount = 0;
    // The callbacks go altogether, while projection records stay for reuse. update() then does
    // nothing until addCallback() makes a new list.
    callbacks.reset();
}

void CProjectedTextures::freeAll() {
    projections.reset();
    callbacks.reset();
    // `current` points into the list just freed.
    current = nullptr;
}

void CProjectedTextures::addProjection(const SPosition& position, const double direction[3], float size,
                                       float textureScale, const STextureRef* texture) {
    if (!projections) projections = std::make_unique<SProjectedTexList>();
    const double length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    // Tested before a record is taken, so a refused projection neither divides by zero nor raises
    // activeCount.
    if (length == 0.0) return;
    SProjectedTexture* record = nullptr;
    for (auto& candidate : *projections)
        if (!candidate->active) {
            record = candidate.get();
            break;
        }
    if (!record) {
        // Records are held by pointer, so growing the list does not move them. A reused record has
        // all its fields overwritten below.
        projections->push_back(std::make_unique<SProjectedTexture>());
        record = projections->back().get();
    }
    record->position = position;
    for (int k = 0; k < 3; ++k) record->direction[k] = direction[k] / length;
    record->size = size;
    record->textureScale = textureScale;
    record->active = 1;
    record->texture = texture ? *texture : defaultProjectionTexture();
    ++activeCount;
    lastPosition = position;
}

int CProjectedTextures::addCallback(void (*function)(void*), void* argument) {
    if (!callbacks) callbacks = std::make_unique<SProjectedCallbackList>();
    int place = 1;
    SProjectedCallback* record = nullptr;
    for (auto& candidate : *callbacks) {
        if (!candidate->active) {
            record = candidate.get();
            break;
        }
        // After a full walk without a free record, `place` is the list's size plus one, which is
        // where the new record goes: three busy records give place 4.
        ++place;
    }
    if (!record) {
        callbacks->push_back(std::make_unique<SProjectedCallback>());
        record = callbacks->back().get();
    }
    record->function = function;
    record->argument = argument;
    record->active = 1;
    return place;
}

// The record stays in the list so that other owners' places keep their meaning. A removed place
// must not be used again by its old owner, since addCallback() may have given it to another.
void CProjectedTextures::removeCallback(int place) {
    if (!callbacks || place < 1 || place > static_cast<int>(callbacks->size())) return;
    (*callbacks)[static_cast<std::size_t>(place - 1)]->active = 0;
}

void CProjectedTextures::update() {
    if (!callbacks || !projections) return;
    for (auto& record : *projections) record->active = 0;
    activeCount = 0;
    // A callback may add callbacks: walk by place.
    for (std::size_t i = 0; i < callbacks->size(); ++i) {
        // The size is read afresh each time, so a callback added during the walk runs in the same
        // frame. This reference stays good if the list grows, because the records are separate
        // allocations.
        SProjectedCallback& callback = *(*callbacks)[i];
        if (callback.active && callback.function) callback.function(callback.argument);
    }
    if (activeCount > 0) globeDisplayListAddPositioned(drawProjectedItem, this, kDisplayProjected);
}

void CProjectedTextures::draw() {
    if (!projections || activeCount <= 0) return;
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    setMipMappingOff();
    CMini3D::setTextureClamp(1, 1, 0);
    for (auto& record : *projections) {
        if (!record->active) continue;
        current = record.get();
        drawProjection();
    }
    CMini3D::setTextureClamp(0, 0, 0);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
    // renderMesh() leaves the depth mode at its `blend` argument, which is 0 from
    // drawProjection(), so it is set again once the loop is done.
    CMini3D::setZBufferMode(192);
}

void CProjectedTextures::drawProjection() {
    if (!current) return;
    const SProjectedTexture& p = *current;
    const float s = p.size;
    SViewPoint::setModelOrigin(p.position);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // The sphere is centred on the model origin, so the origin has to be set first. Radius s is
    // enough although the corners lie 1.41 s out, as the fade leaves no opacity beyond s.
    if (!CMini3D::isSphereVisible(origin, s)) return;
    SVector angles;
    anglesFromDirection(angles, SVector{p.direction[0], p.direction[1], p.direction[2]});
    const double heading = angles.y;
    const double c = std::cos(heading), sn = std::sin(heading);
    // Corners (x east, z north) round from the south-west, with their texture corners.
    const double corners[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SLitVertex mesh[5] = {};
    for (int i = 0; i < 4; ++i) {
        // Turns the corner clockwise seen from above: at a heading of 90 degrees the north-east
        // corner (s, s) goes to (s, -s), south-east. Only the heading is used, so the square stays
        // square in plan.
        const double x = corners[i][0] * c + corners[i][1] * sn;
        const double z = -corners[i][0] * sn + corners[i][1] * c;
        // The world point the corner stands for, and its model-frame place over the ground there.
        const SPosition world = p.position.subtractVector(SVector{x, 0.0, z});
        mesh[i].x = static_cast<float>(-x);
        mesh[i].z = static_cast<float>(-z);
        // Height counts in the fade distance too. With size 100 and the ground 60 below the
        // projection, the centre vertex gets an opacity of 51, and from more than 100 above
        // nothing shows.
        mesh[i].y = static_cast<float>(groundAltitudeAt(world) - p.position.altitude);
        mesh[i].diffuse = kOpaqueWhite;
        mesh[i].u = uv[i][0];
        mesh[i].v = uv[i][1];
    }
    // The centre, under the projection's position.
    mesh[4].y = static_cast<float>(groundAltitudeAt(p.position) - p.position.altitude);
    mesh[4].diffuse = kOpaqueWhite;
    mesh[4].u = mesh[4].v = 0.5f;
    // Four triangles around the centre vertex 4, all wound the same way.
    static constexpr std::uint16_t kFan[12] = {0, 3, 4, 0, 4, 1, 4, 2, 1, 4, 3, 2};
    renderMesh(mesh, 5, kFan, 4, 0);
}

void CProjectedTextures::renderMesh(const SLitVertex* vertices, int vertexCount, const std::uint16_t* indices,
                                    int triangleCount, int blend) {
    if (!current) {
        GTFO("No current projection to render.");
        return;
    }
    // Cleared before the early return, so the caller never reads an earlier mesh's counts.
    meshVertexCount = meshTriangleCount = 0;
    if (vertexCount < 3 || triangleCount < 1) return;
    setProjectionTransform();
    const SProjectedTexture& p = *current;
    const SVector toProjection = subtractPosition(p.position, SViewPoint::eye);
    // The mesh lies about the projection's centre: what lies behind the eye along the
    // projection's direction is cut away.
    const double offset = p.direction[0] * toProjection.x + p.direction[1] * toProjection.y +
                          p.direction[2] * toProjection.z;
    setClipPlane(static_cast<float>(p.direction[0]), static_cast<float>(p.direction[1]),
                 static_cast<float>(p.direction[2]), static_cast<float>(-offset));
    int outVertices = 0, outTriangles = 0;
    clipPolyList(vertices, vertexCount, indices, triangleCount, vertexBuffer.data(), &outVertices, indexBuffer.data(),
                 &outTriangles);
    // Three subdivisions while the buffers hold them.
    for (int level = 0; level < 3 && outTriangles > 0; ++level) {
        // The bounds allow for four triangles, or twelve indices, from each one. An uncut fan of 4
        // can become 16, 64 and 256, and the last step needs 768 indices.
        if (outVertices * 3 > kTessellateMaxVertices || outVertices + 3 * outTriangles > kVertexCapacity ||
            12 * outTriangles > kIndexCapacity)
            break;
        tessellate(vertexBuffer.data(), &outVertices, indexBuffer.data(), &outTriangles, 1);
    }
    // The fade must follow the subdivision: on level ground at the projection's height the four
    // corners and the centre all get zero opacity, and only the vertices added between them show.
    for (int i = 0; i < outVertices; ++i) {
        SLitVertex& v = vertexBuffer[static_cast<std::size_t>(i)];
        v.diffuse = projectionVertexColour(v.diffuse, v.x * v.x + v.y * v.y + v.z * v.z, p.size);
    }
    meshVertexCount = outVertices;
    meshTriangleCount = outTriangles;
    if (outVertices < 3 || outTriangles < 1) return;
    setMipMappingOff();
    CMini3D::setTextureClamp(1, 1, 0);
    setMini3DDestBlend(1);
    // Adds 0x400 to the mode and keeps the low byte: 0 becomes 0x400. The plain value is put back
    // after the draw.
    CMini3D::setZBufferMode(((blend >> 8 | 4) << 8) | (blend & 0xFF));
    CMini3D::useTexture(current->texture, 0);
    CMini3D::drawPolyListD3DL(vertexBuffer.data(), outVertices, indexBuffer.data(), outTriangles);
    CMini3D::setTextureClamp(0, 0, 0);
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(blend);
}

void CProjectedTextures::setProjectionTransform() {
    if (!current) return;
    const SProjectedTexture& p = *current;
    const SVector v = subtractPosition(p.position, SViewPoint::eye);
    SVector angles;
    anglesFromDirection(angles, SVector{p.direction[0], p.direction[1], p.direction[2]});
    SFloatMatrix3x3 rotation;
    rotation.setFromAngles(angles);
    const float k = p.textureScale;
    float m[16] = {};
    for (int row = 0; row < 3; ++row) {
        m[row * 4 + 0] = rotation.m[row][0] * k;
        m[row * 4 + 1] = rotation.m[row][1] * k;
        m[row * 4 + 2] = rotation.m[row][2];
    }
    // The last row is -v times the rotation, so with a scale of 1 the projection's own position,
    // at v from the eye, maps to zero.
    for (int column = 0; column < 3; ++column)
        m[12 + column] = -static_cast<float>(v.x * rotation.m[0][column] + v.y * rotation.m[1][column] +
                                             v.z * rotation.m[2][column]);
    m[15] = 1.0f;
    CMini3D::setTextureProjection(m, 0);
}
