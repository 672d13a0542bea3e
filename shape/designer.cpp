#include "shape/designer.h"

#include <cmath>
#include <cstdio>

SDesignerModel designerModel;

void clearDesignerModel() { designerModel = SDesignerModel{}; }

bool reserveDesignerVertex(int index) {
    if (index < 0 || index >= kDesignerMaxVertices) return false;
    if (static_cast<int>(designerModel.vertices.size()) <= index) {
        designerModel.vertices.resize(static_cast<std::size_t>(index) + 1);
        designerModel.normals.resize(static_cast<std::size_t>(index) + 1);
    }
    return true;
}

bool registerDesignerPolygon(const SDesignerPolygon& polygon) {
    SDesignerModel& m = designerModel;
    if (m.polygonCount >= kDesignerMaxPolygons || polygon.count < 1 ||
        static_cast<int>(polygon.vertices.size()) < polygon.count ||
        static_cast<int>(polygon.u.size()) < polygon.count || static_cast<int>(polygon.v.size()) < polygon.count)
        return false;
    for (int k = 0; k < polygon.count; ++k)
        if (polygon.vertices[static_cast<std::size_t>(k)] < 0 ||
            polygon.vertices[static_cast<std::size_t>(k)] >= m.vertexCount)
            return false;
    SDesignerPolygon added = polygon;
    if (polygon.count >= 3) {
        const SDesignerVertex& a = m.vertices[static_cast<std::size_t>(polygon.vertices[0])];
        const SDesignerVertex& b = m.vertices[static_cast<std::size_t>(polygon.vertices[1])];
        const SDesignerVertex& c = m.vertices[static_cast<std::size_t>(polygon.vertices[2])];
        const float e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0)
            for (float& x : n) x /= length;
        for (int k = 0; k < 3; ++k) added.normal[k] = n[k];
        added.distance = n[0] * a.x + n[1] * a.y + n[2] * a.z;
    }
    if (static_cast<int>(m.polygons.size()) > m.polygonCount)
        m.polygons.resize(static_cast<std::size_t>(m.polygonCount));
    m.polygons.push_back(std::move(added));
    ++m.polygonCount;
    return true;
}

void setDesignerPartName(int part, const char* name) {
    if (part < 0) return;
    SDesignerModel& m = designerModel;
    while (static_cast<int>(m.partNames.size()) <= part) m.partNames.emplace_back(kDesignerPartNameLength, '\0');
    std::snprintf(m.partNames[static_cast<std::size_t>(part)].data(), kDesignerPartNameLength, "%s", name ? name : "");
    if (m.partCount <= part) m.partCount = part + 1;
}

const char* designerPartName(int part) {
    if (part < 0 || part >= static_cast<int>(designerModel.partNames.size())) return "";
    return designerModel.partNames[static_cast<std::size_t>(part)].data();
}
