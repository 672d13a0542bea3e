/*
 * Keeps one set of designer tables and derives face planes and smoothed vertex normals from it.
 * computeVertexNormals() refreshes each polygon's plane on the way, so it has to run after
 * vertices or corners change.
 */
#include "shape/designerbridge.h"

#include <cmath>
#include <memory>

SDesignerTables& designerTables() {
    static const std::unique_ptr<SDesignerTables> tables = std::make_unique<SDesignerTables>();
    return *tables;
}

void computePolygonPlane(DesignerPolygon& p) {
    const SDesignerTables& t = designerTables();
    // Without three corners the old normal and planeD stay as they were.
    if (p.vertexCount < 3) return;
    const DesignerVertex& a = t.vertices[p.vertexIndex[0]];
    const DesignerVertex& b = t.vertices[p.vertexIndex[1]];
    const DesignerVertex& c = t.vertices[p.vertexIndex[2]];
    float nx = (b.y - a.y) * (c.z - b.z) - (b.z - a.z) * (c.y - b.y);
    float ny = (b.z - a.z) * (c.x - b.x) - (b.x - a.x) * (c.z - b.z);
    float nz = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Collinear corners give a zero cross product; dividing by 1 stores zeros instead of NaN.
    if (length == 0) length = 1;
    p.normalX = nx / length, p.normalY = ny / length, p.normalZ = nz / length;
    p.planeD = p.normalX * a.x + p.normalY * a.y + p.normalZ * a.z;
}

void computeVertexNormals() {
    SDesignerTables& t = designerTables();
    // The whole table is cleared, so entries past vertexCount don't keep old sums.
    for (auto& n : t.normals) n = DesignerVertex{};
    for (int i = 0; i < t.polygonCount; ++i) {
        DesignerPolygon& p = t.polygons[i];
        computePolygonPlane(p);
        for (int k = 0; k < p.vertexCount; ++k) {
            DesignerVertex& n = t.normals[p.vertexIndex[k]];
            n.x += p.normalX, n.y += p.normalY, n.z += p.normalZ;
        }
    }
    for (int i = 0; i < t.vertexCount; ++i) {
        DesignerVertex& n = t.normals[i];
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Normals that cancel out stay zero.
        if (length > 0) n.x /= length, n.y /= length, n.z /= length;
    }
}
