#include "app/layerseams.h"

#include "core/math/viewpoint.h"
#include "core/navdb/segment.h"
#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"

namespace {

// Palette white: the arrows stand out on any ground.
constexpr std::int32_t kArrowPaletteIndex = 255;

class CLayerSegmentDrawer : public CSegmentDrawer {
public:
    void setModelOrigin(const SPosition& origin) override { SViewPoint::setModelOrigin(origin); }
    // The layer takes its angles as pitch, bank, heading.
    void pushMatrixDouble(double heading, double pitch, double bank) override {
        ::pushMatrixDouble(pitch, bank, heading, 0.0, 0.0, 0.0);
    }
    void popMatrix() override { ::popMatrix(); }
    void setDrawColor() override {
        ::setDrawColor(-kArrowPaletteIndex);
        refreshDrawColor();
    }
    void transformVertex(int index, std::int32_t x, std::int32_t y, std::int32_t z) override {
        const std::int32_t point[3] = {x, y, z};
        ::transformVertex(index, point);
    }
    // An arrow may reach past the view or behind the eye: it is always clipped.
    void drawPolygon3D(const int (&vertices)[4]) override {
        const std::int32_t indices[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
        needsClipping = 1;
        ::drawPolygon3D(4, nullptr, indices);
    }
};

}  // namespace

CSegmentDrawer& layerSegmentDrawer() {
    static CLayerSegmentDrawer drawer;
    return drawer;
}

void installLayerSeams() { setSegmentDrawer(&layerSegmentDrawer()); }

void removeLayerSeams() { setSegmentDrawer(nullptr); }
