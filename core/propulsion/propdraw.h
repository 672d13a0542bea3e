// What the propeller's and the rotor's blurred discs draw with: the 3D pipeline's calls, the
// keyframe model's parts and the globe's display list. The program binds them once the
// renderer, the models and the globe are up; until then (and for a vehicle without a keyframe
// model) no disc is set up and nothing is drawn.
#pragma once

#include <cstdint>
#include <vector>

class CModelManager;
class CSimpleModel;
struct SXform;

struct SDiscVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};

// A corner of a lit list: its colour 0xAARRGGBB is drawn as given, modulating the texture.
struct SDiscLitVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint32_t colour = 0;
    float u = 0.0f, v = 0.0f;
};

// How the model whose draw callback runs is being drawn.
enum class EDiscModelView {
    kOwnTransform,   // within the model's own transform: draw as it stands
    kViewTransform,  // through the camera's transform, pushed for the draw
    kHidden,         // the camera gives no transform: nothing is drawn
};

using PropDrawCallback = void (*)(void* data);

class CPropDrawServices {
public:
    virtual ~CPropDrawServices() = default;
    // The keyframe model of the vehicle: a part's key (0..1 through its animation), the
    // bounding box of its vertices as now keyed, and its triangles (three vertices each). The
    // silent answers: no parts, nothing drawn.
    virtual bool hasPart(const char* part) {
        (void)part;
        return false;
    }
    virtual void keyPart(const char* part, float key) { (void)part, (void)key; }
    virtual bool partBounds(const char* part, float low[3], float high[3]) {
        (void)part, (void)low, (void)high;
        return false;
    }
    virtual void partTriangles(const char* part, std::vector<SDiscVertex>& out) { (void)part, (void)out; }
    virtual void* partTexture(const char* part) {
        (void)part;
        return nullptr;
    }
    // The 3D pipeline.
    virtual void useTexture(void* texture) { (void)texture; }
    virtual void setZBufferMode(int mode) { (void)mode; }
    virtual void setAlpha(float alpha) { (void)alpha; }  // global alpha, 0..255
    virtual void enableBlending() {}
    virtual void disableBlending() {}
    virtual void setDestBlend(int mode) { (void)mode; }
    virtual void drawPolygon(const SDiscVertex* vertices, int count) { (void)vertices, (void)count; }
    virtual void pushRotation(int axis, float degrees) { (void)axis, (void)degrees; }  // axis 0 x, 1 y, 2 z
    virtual void popMatrix() {}
    // The globe's display list at the position of the model being drawn; the model's own
    // draw callback.
    virtual void addDisplayItem(PropDrawCallback callback, void* data, int value) {
        (void)callback, (void)data, (void)value;
    }
    virtual void registerModelCallback(PropDrawCallback callback, void* data) { (void)callback, (void)data; }

    // What the rotor's blur disc adds. Whether the vehicle
    // the situation is drawing uses the manager as its active one; how its model is drawn
    // (the view transform for kViewTransform).
    virtual bool isDrawnVehicleModel(const CModelManager* manager) {
        (void)manager;
        return false;
    }
    virtual EDiscModelView modelView(const CModelManager* manager, SXform& view) {
        (void)manager, (void)view;
        return EDiscModelView::kHidden;
    }
    virtual void pushTransform(const SXform& transform) { (void)transform; }
    virtual float alpha() { return 255.0f; }       // the global alpha, 0..255
    virtual int zBufferMode() { return 0xC0; }     // the depth mode, put back after a draw
    virtual float ambientLevel() { return 1.0f; }  // the scene's ambient light, 0..1
    virtual void useModelTexture(const CSimpleModel& model) { (void)model; }
    // A model drawn at a transform, in the current states.
    virtual void drawModel(CSimpleModel& model, const SXform& transform) { (void)model, (void)transform; }
    // Triangles of three indices each into the corners.
    virtual void drawLitIndexedList(const SDiscLitVertex* corners, int count, const std::uint16_t* indices,
                                    int triangles) {
        (void)corners, (void)count, (void)indices, (void)triangles;
    }
};

// Null unbinds. Returns the previous binding.
CPropDrawServices* setPropDrawServices(CPropDrawServices* services);
CPropDrawServices* propDrawServices();

// The polygon's part on the side of the plane where coordinate `axis` is at least `offset`
// (below it when `below`), the texture coordinates carried along the cut edges. Answers the
// corner count written to out, which holds count + 1 corners.
int clipDiscPolygon(const SDiscVertex* polygon, int count, int axis, float offset, bool below, SDiscVertex* out);
