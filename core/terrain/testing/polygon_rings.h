// Test support: polygons made from x-z coordinate lists in a set's pool.
#pragma once
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "core/terrain/complexpolygon.h"

struct SRingPoint {
    double x, z;
};

// A ring of the set's vertices (found or added), not stored in the set.
inline std::unique_ptr<CComplexPolygon> makeRing(CComplexPolygonSet& set, const std::vector<SRingPoint>& points) {
    auto polygon = std::make_unique<CComplexPolygon>(&set);
    for (const SRingPoint& p : points) polygon->appendVertex(set.addVertex(SVector(p.x, 0.0, p.z), false));
    return polygon;
}

// A counter-clockwise regular polygon around (cx, cz), its vertex 0 on the +x axis.
inline std::vector<SRingPoint> regularRing(int n, double radius, double cx = 0.0, double cz = 0.0) {
    std::vector<SRingPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        points.push_back({cx + radius * std::cos(a), cz + radius * std::sin(a)});
    }
    return points;
}

// The ring's x-z coordinates, in order.
inline std::vector<std::pair<double, double>> ringCoordinates(const CComplexPolygon& polygon) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < polygon.vertexCount(); ++i) out.emplace_back(polygon.vertexAt(i)->x, polygon.vertexAt(i)->z);
    return out;
}
