// Shadows of models on the ground: a small world object keeping the point where a model's
// shadow falls along the light; the planar shadow (each triangle of a model projected onto the
// ground plane); the shadow texture (the vehicle's "body" rendered from the sun into an image)
// and that image laid as a decal on the terrain and on the boxes of nearby objects.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/worldobject.h"
#include "engine/growablelist.h"
#include "engine/pipeline_seams.h"

class CModel;
class CModelManager;
class CPartMesh;

class CShadow : public CWorldObject {
public:
    // The light ray is searched from 100 ft toward the sun to 3,000 ft along the light.
    static constexpr double kLightStep = 100.0;
    static constexpr double kLightReach = 30.0;

    CShadow() = default;
    ~CShadow() override = default;

    // A shadow reads no tags of its own: only the stream's frame.
    int handleTag(const char* tagText, CStream& stream) override;
    CWorldObject* clone() override;
    // It moves with its owner and stands in no index over positions.
    bool movesBySimulation() const override { return true; }

    // True when the light ray from the model meets the terrain: the position is then the
    // ground point and the distance the feet from the model to it.
    virtual bool placeAlongLight(const SPosition& modelPosition);

    std::int32_t radius() const { return radius_; }  // 1/256 ft
    void setRadius(std::int32_t radius) { radius_ = radius; }
    bool groundPointFound() const { return groundPointFound_ != 0; }
    float distance() const { return distance_; }

private:
    std::int32_t radius_ = 0;
    std::int32_t groundPointFound_ = 0;
    float distance_ = 0.0f;
};

// The length of the shadow of something that tall (feet): height / tan(sun elevation), in
// whole feet.
float shadowLength(float height);

// The model's triangles projected along the pipeline's light onto the plane through the point
// with that normal (model frame), drawn with "shadow.raw".
void drawPlanarShadow(CModel* model, const SVector& normal, const SVector& point);
// The list the planar shadow was last built in; null before the first.
const SGrowableTriangleList* planarShadowList();
// Frees the list (at program end; the next planar shadow makes it again).
void freePlanarShadowList();
// The most vertices the 16-bit indices of the planar list reach.
constexpr int kPlanarShadowVertexLimit = 65536;

// The mesh of the current model's part named "body"; null without one.
CPartMesh* shadowBodyOf(CModelManager* manager);
// The height (y extent, feet) of the body's bounds.
double shadowBodyHeight(const CPartMesh& body);
// The decal's scale: 2 for a body more than 100 ft tall, else 12.
int shadowDecalScale(const CPartMesh& body);
// The zoom the body is rendered with: 8 without a renderer library, else the decal's scale.
int shadowRenderZoom(const CPartMesh& body);

constexpr int kShadowRenderSize = 512;
constexpr int kShadowTextureSize = 256;
constexpr int kShadowBorder = 2;
// The 512 x 512 render reduced to 256 x 256, each pixel the rounded-down mean of a 2 x 2
// block per 8-bit channel, with a clear border of 2 pixels.
void reduceShadowImage(const std::uint32_t* render, std::uint32_t* out);
// The texture a manager's shadow image is uploaded as.
STextureRef shadowTextureOf(const CModelManager& manager);

// Renders the manager's body from the light into its shadow texture; angles are the model's
// orientation and origin the model origin put back afterwards.
void renderShadowTexture(CModelManager* manager, const SVector& angles, const SPosition& origin);
// A terrain triangle wholly past one edge of the decal's texture, which is not drawn.
bool isOutsideDecal(const SLitVertex& a, const SLitVertex& b, const SLitVertex& c);
// The shadow texture as a decal on the terrain around the position.
void drawTerrainShadow(CModelManager* manager, const SPosition& position);
// The shadow texture on the boxes of the objects near the current model object.
void drawShadowOnObjects(CModelManager* manager);
// The decal's texture coordinates of a point offset from the shadow's centre (feet), for the
// light frame's right and up axes and the scale.
void shadowDecalCoordinates(const SVector& offset, const SVector& right, const SVector& up, int scale, float& u,
                            float& v);
// The light frame's right and up axes for the light direction.
void shadowLightFrame(const SVector& light, SVector& right, SVector& up);
