// What the propeller's blurred disc draws with: the 3D pipeline's calls, the keyframe
// model's parts and the globe's display list. The program binds them once the renderer,
// the models and the globe are up; until then (and for a vehicle without a keyframe model)
// no disc is set up and nothing is drawn.
#pragma once

#include <vector>

struct SDiscVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};

using PropDrawCallback = void (*)(void* data);

class CPropDrawServices {
public:
    virtual ~CPropDrawServices() = default;
    // The keyframe model of the vehicle: a part's key (0..1 through its animation), the
    // bounding box of its vertices as now keyed, and its triangles (three vertices each).
    virtual bool hasPart(const char* part) = 0;
    virtual void keyPart(const char* part, float key) = 0;
    virtual bool partBounds(const char* part, float low[3], float high[3]) = 0;
    virtual void partTriangles(const char* part, std::vector<SDiscVertex>& out) = 0;
    virtual void* partTexture(const char* part) = 0;
    // The 3D pipeline.
    virtual void useTexture(void* texture) = 0;
    virtual void setZBufferMode(int mode) = 0;
    virtual void setAlpha(float alpha) = 0;  // global alpha, 0..255
    virtual void enableBlending() = 0;
    virtual void disableBlending() = 0;
    virtual void setDestBlend(int mode) = 0;
    virtual void drawPolygon(const SDiscVertex* vertices, int count) = 0;
    virtual void pushRotation(int axis, float degrees) = 0;  // axis 0 x, 1 y, 2 z
    virtual void popMatrix() = 0;
    // The globe's display list at the position of the model being drawn; the model's own
    // draw callback.
    virtual void addDisplayItem(PropDrawCallback callback, void* data, int value) = 0;
    virtual void registerModelCallback(PropDrawCallback callback, void* data) = 0;
};

// Null unbinds. Returns the previous binding.
CPropDrawServices* setPropDrawServices(CPropDrawServices* services);
CPropDrawServices* propDrawServices();
