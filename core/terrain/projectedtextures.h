// Textures laid onto the terrain as if cast from a point, such as a landing light's pool: each
// projection a square of a given half size at a position, turned to the heading of its
// direction, draped over the ground heights and drawn in the terrain's display list with an
// opacity that follows the distance from its centre. Owners register callbacks, run every
// frame before the terrain, in which they submit their projections; a projection lasts until
// the next frame's update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/position.h"
#include "engine/pipeline_seams.h"
#include "engine/vertex.h"

// The pool the projections use unless given another.
inline constexpr const char* kDefaultProjectionTexture = "light22.raw";

struct SProjectedTexture {
    SPosition position;
    double direction[3] = {0.0, 0.0, 0.0};  // normalised
    float size = 0.0f;                       // half the side and the fade radius, ft
    float textureScale = 1.0f;
    std::int32_t active = 0;
    STextureRef texture;
};

struct SProjectedCallback {
    void (*function)(void* argument) = nullptr;
    void* argument = nullptr;
    std::int32_t active = 0;
};

using SProjectedTexList = std::vector<std::unique_ptr<SProjectedTexture>>;
using SProjectedCallbackList = std::vector<std::unique_ptr<SProjectedCallback>>;

// Walks a list's records in order; null past the end.
template <class List, class Record>
class CProjectedListIter {
public:
    explicit CProjectedListIter(List* list) : list_(list) {}
    Record* next() { return list_ && at_ < list_->size() ? (*list_)[at_++].get() : nullptr; }

private:
    List* list_;
    std::size_t at_ = 0;
};
using SProjectedTexIter = CProjectedListIter<SProjectedTexList, SProjectedTexture>;
using SProjectedCallbackIter = CProjectedListIter<SProjectedCallbackList, SProjectedCallback>;

class CProjectedTextures {
public:
    static constexpr int kVertexCapacity = 500;
    static constexpr int kIndexCapacity = 2000;

    CProjectedTextures();
    virtual ~CProjectedTextures();
    CProjectedTextures(const CProjectedTextures&) = delete;
    CProjectedTextures& operator=(const CProjectedTextures&) = delete;

    virtual std::unique_ptr<CProjectedTextures> clone() const;
    virtual int getActiveCount() const { return activeCount; }
    virtual void reset();
    // A zero direction adds nothing; a null texture takes the default pool.
    virtual void addProjection(const SPosition& position, const double direction[3], float size, float textureScale,
                               const STextureRef* texture);
    // The callback's 1-based place, the first free record reused.
    virtual int addCallback(void (*function)(void*), void* argument);
    virtual void removeCallback(int place);
    // Once a frame before the terrain: the projections cleared, the callbacks run, and the
    // draw item added while any projection was submitted.
    virtual void update();
    virtual void draw();
    virtual void initialise();
    virtual void drawProjection();
    // The mesh (model frame of the current projection) clipped, subdivided, faded by the
    // distance from the centre and drawn; fatal without a current projection.
    virtual void renderMesh(const SLitVertex* vertices, int vertexCount, const std::uint16_t* indices,
                            int triangleCount, int blend);
    virtual void setProjectionTransform();
    virtual void freeAll();

    std::unique_ptr<SProjectedCallbackList> callbacks;
    std::unique_ptr<SProjectedTexList> projections;
    SProjectedTexture* current = nullptr;
    SPosition lastPosition;
    std::int32_t activeCount = 0;
    std::vector<SLitVertex> vertexBuffer;
    std::vector<std::uint16_t> indexBuffer;
    // The mesh of the last renderMesh as it went to the pipeline, for the caller to inspect.
    int meshVertexCount = 0, meshTriangleCount = 0;
};

// The opacity a mesh vertex at the squared distance q from the centre gets, in the colour
// word: none at the centre and beyond `size` (there the colour becomes 0x00FFFFFF), else
// 128 (size - d) / size in the top byte, d the bit-trick square root of q.
std::uint32_t projectionVertexColour(std::uint32_t colour, float squaredDistance, float size);
// The bit-trick square root: exact for powers of four.
float approximateSquareRoot(float q);

// The one instance, alive for the whole run.
extern CProjectedTextures* gProjectedTextures;
