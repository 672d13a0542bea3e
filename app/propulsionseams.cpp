/*
 * Adapts the disc drawing's service interface to the 3D pipeline, so that code can set state, push
 * matrices and draw without calling the pipeline itself. A single static object implements the
 * interface; installing hands out its address and removing replaces that with null. Most calls
 * forward directly, with alpha rescaled and vertices repacked on the way.
 */
#include "app/propulsionseams.h"

#include <vector>

#include "core/math/xform.h"
#include "core/models/simplemodel.h"
#include "core/propulsion/propdraw.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/worldobject.h"
#include "engine/mini3d.h"

namespace {

void pushXform(const SXform& xf) {
    // The upper-left 3x3 is flattened row by row; the fourth column goes separately as the
    // translation.
    const float rotation[9] = {xf.m[0][0], xf.m[0][1], xf.m[0][2], xf.m[1][0], xf.m[1][1],
                               xf.m[1][2], xf.m[2][0], xf.m[2][1], xf.m[2][2]};
    pushMini3DMatrixRotation(rotation, xf.m[0][3], xf.m[1][3], xf.m[2][3]);
}

// The rotor's disc draws inside its vehicle's model draw, where the model's transform stands.
// The propeller binds no model parts yet: its disc is not set up.
class CProgramPropDraw final : public CPropDrawServices {
public:
    void setZBufferMode(int mode) override { CMini3D::setZBufferMode(mode); }
    // Callers count alpha from 0 to 255 and the pipeline from 0 to 1, so 51 becomes 0.2; alpha()
    // scales back the other way.
    void setAlpha(float alpha) override { CMini3D::setAlpha(alpha / 255.0f); }
    void enableBlending() override { CMini3D::enableBlending(); }
    void disableBlending() override { CMini3D::disableBlending(); }
    void setDestBlend(int mode) override { setMini3DDestBlend(mode); }
    void popMatrix() override { popMini3DMatrix(); }

    // The list is indexed from 1, hence the inclusive bound. Objects that are not model objects
    // fail the cast and are skipped; a null manager or no situation gives false.
    bool isDrawnVehicleModel(const CModelManager* manager) override {
        if (!manager || !situation || !situation->simulatedObjects) return false;
        for (std::uint32_t i = 1; i <= situation->simulatedObjects->count(); ++i) {
            auto* object = dynamic_cast<CModelObject*>(situation->simulatedObjects->at(i));
            if (object && object->activeModelManager() == manager) return true;
        }
        return false;
    }
    EDiscModelView modelView(const CModelManager*, SXform&) override { return EDiscModelView::kOwnTransform; }
    // Leaves the matrix pushed: the caller must balance it with popMatrix(), unlike drawModel(),
    // which pops its own.
    void pushTransform(const SXform& transform) override { pushXform(transform); }
    float alpha() override { return CMini3D::alpha * 255.0f; }
    int zBufferMode() override { return CMini3D::depthFlags; }
    float ambientLevel() override { return CMini3D::ambientLight; }
    void useModelTexture(const CSimpleModel& model) override {
        CMini3D::useTexture(const_cast<STextureRef&>(model.material.texture), 0);
    }
    void drawModel(CSimpleModel& model, const SXform& transform) override {
        pushXform(transform);
        model.render(0.0f);
        popMini3DMatrix();
    }
    void drawLitIndexedList(const SDiscLitVertex* corners, int count, const std::uint16_t* indices,
                            int triangles) override {
        lit_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            lit_[i] = SLitVertex{corners[i].x, corners[i].y, corners[i].z, 0, corners[i].colour, 0,
                                 corners[i].u, corners[i].v};
        CMini3D::drawPolyListD3DL(lit_.data(), count, indices, triangles);
    }

private:
    // Kept between calls so that its storage is reused; each draw overwrites the first count
    // entries.
    std::vector<SLitVertex> lit_;
} programPropDraw;

}  // namespace

void installPropulsionSeams() { setPropDrawServices(&programPropDraw); }

void removePropulsionSeams() { setPropDrawServices(nullptr); }
