// Writes Zylvane Valley's taxiway graph, "data\ZVA.bgr" (what the navigation manager reads)
// and "data\ZVA.gph" (its readable twin), and its taxiway models, "data\ZVA.tms" (the strips
// and the apron as pavement tiles, yellow centre lines, blue edge lights), into the program
// folder given.
//
// The layout follows the runways of the sample table: a parallel 600 ft north-west of 06/24
// that crosses 15/33, four connectors down to holding points 250 ft from 06/24's centre line
// (the sinks), and an apron stand beyond the parallel (the source).
//
//   taxigen <program folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/airport/taxiway.h"
#include "core/airport/taxiwaymodelset.h"
#include "core/airport/testing/taxiway_tiles.h"
#include "core/base/stream.h"
#include "core/math/position.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Feet from the airport's reference point along 06/24 (positive toward 24's threshold) and
// across it (positive north-west).
SVector place(double along, double across) {
    const double h = 62.0 * kPi / 180.0;
    const double ux = std::sin(h), uz = std::cos(h);
    const double nx = -uz, nz = ux;
    return {along * ux + across * nx, 0.0, along * uz + across * nz};
}

CTaxiwayNode* addNode(CTaxiwayGraph& graph, const SVector& at, int flow = CTaxiwayNode::kPlain) {
    auto* node = new CTaxiwayNode;
    node->location = at;
    node->flow = flow;
    graph.nodes.append(node);
    return node;
}

using taxiwaytesting::SPoint;
using Polygon = std::vector<SPoint>;

// The rectangle of a strip from a to b, `halfWidth` to each side, reaching `overrun` past
// each end so that strips meeting at a node leave no gap.
Polygon strip(const SVector& a, const SVector& b, double halfWidth, double overrun) {
    double ux = b.x - a.x, uz = b.z - a.z;
    const double length = std::hypot(ux, uz);
    ux /= length, uz /= length;
    const double nx = uz * halfWidth, nz = -ux * halfWidth;
    const double ax = a.x - ux * overrun, az = a.z - uz * overrun;
    const double bx = b.x + ux * overrun, bz = b.z + uz * overrun;
    return {{ax - nx, az - nz}, {bx - nx, bz - nz}, {bx + nx, bz + nz}, {ax + nx, az + nz}};
}

// A convex polygon cut to the rectangle [x0, x1] x [z0, z1].
Polygon clipToCell(const Polygon& shape, double x0, double z0, double x1, double z1) {
    Polygon out = shape;
    auto cut = [&out](auto inside, auto cross) {
        Polygon kept;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const SPoint& p = out[i];
            const SPoint& q = out[(i + 1) % out.size()];
            if (inside(p)) kept.push_back(p);
            if (inside(p) != inside(q)) kept.push_back(cross(p, q));
        }
        out = kept;
    };
    auto atX = [](double x) {
        return [x](const SPoint& p, const SPoint& q) { return SPoint{x, p.z + (q.z - p.z) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atZ = [](double z) {
        return [z](const SPoint& p, const SPoint& q) { return SPoint{p.x + (q.x - p.x) * (z - p.z) / (q.z - p.z), z}; };
    };
    cut([x0](const SPoint& p) { return p.x >= x0; }, atX(x0));
    cut([x1](const SPoint& p) { return p.x <= x1; }, atX(x1));
    cut([z0](const SPoint& p) { return p.z >= z0; }, atZ(z0));
    cut([z1](const SPoint& p) { return p.z <= z1; }, atZ(z1));
    return out;
}

// The part of segment a-b inside the rectangle, as the fractions along it; false when none.
bool clipSegment(const SPoint& a, const SPoint& b, double x0, double z0, double x1, double z1, double& t0,
                 double& t1) {
    t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double p[4] = {-dx, dx, -dz, dz}, q[4] = {a.x - x0, x1 - a.x, a.z - z0, z1 - a.z};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t1 - t0 > 1e-6;
}

struct SCellShapes {
    std::vector<Polygon> pavement, centreline;
    taxiwaytesting::SLightBlock lights;
    bool hasLights = false;
};

void saveTaxiwayModels(const CTaxiwayGraph& graph) {
    std::vector<Polygon> pavement, centreline;
    struct SEdgeLine {
        SPoint a, b;
    };
    std::vector<SEdgeLine> edgeLights;
    for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) {
        const CTaxiwayEdge* edge = graph.edges.at(i);
        const SVector a = edge->nodeA->location, b = edge->nodeB->location;
        pavement.push_back(strip(a, b, edge->width / 2.0, edge->width / 2.0));
        centreline.push_back(strip(a, b, 0.5, 0.0));
        const Polygon side = strip(a, b, edge->width / 2.0 + 2.0, 0.0);
        edgeLights.push_back({side[0], side[1]});
        edgeLights.push_back({side[3], side[2]});
    }
    for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i) {
        const CTaxiwayNode* node = graph.nodes.at(i);
        if (node->flow != CTaxiwayNode::kSource) continue;
        const SVector& c = node->location;  // the apron: 400 ft square around the stand
        pavement.push_back({{c.x - 200, c.z - 200}, {c.x - 200, c.z + 200}, {c.x + 200, c.z + 200}, {c.x + 200, c.z - 200}});
    }
    double minX = 1e9, minZ = 1e9, maxX = -1e9, maxZ = -1e9;
    for (const Polygon& p : pavement)
        for (const SPoint& c : p) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
        }
    CTaxiwayModelSet set;
    set.origin = graph.origin;
    set.lowerLeft = {std::floor(minX / 100) * 100, 0.0, std::floor(minZ / 100) * 100};
    const double spanX = maxX - set.lowerLeft.x, spanZ = maxZ - set.lowerLeft.z;
    set.feetPerTile = static_cast<float>(std::ceil(std::max(spanX, spanZ) / 8 / 100) * 100);
    set.tilesX = std::min(8, static_cast<int>(std::ceil(spanX / set.feetPerTile)));
    set.tilesZ = std::min(8, static_cast<int>(std::ceil(spanZ / set.feetPerTile)));
    for (int ix = 0; ix < set.tilesX; ++ix)
        for (int iz = 0; iz < set.tilesZ; ++iz) {
            const double x0 = set.lowerLeft.x + ix * set.feetPerTile, z0 = set.lowerLeft.z + iz * set.feetPerTile;
            const double x1 = x0 + set.feetPerTile, z1 = z0 + set.feetPerTile;
            SCellShapes cell;
            for (const Polygon& p : pavement)
                if (Polygon piece = clipToCell(p, x0, z0, x1, z1); piece.size() >= 3) cell.pavement.push_back(piece);
            for (const Polygon& p : centreline)
                if (Polygon piece = clipToCell(p, x0, z0, x1, z1); piece.size() >= 3) cell.centreline.push_back(piece);
            for (const SEdgeLine& line : edgeLights) {
                double t0, t1;
                if (!clipSegment(line.a, line.b, x0, z0, x1, z1, t0, t1)) continue;
                const double dx = line.b.x - line.a.x, dz = line.b.z - line.a.z;
                cell.lights.line(true, static_cast<float>(line.a.x + dx * t0), static_cast<float>(line.a.z + dz * t0),
                                 static_cast<float>(line.a.x + dx * t1), static_cast<float>(line.a.z + dz * t1), 100.0f);
                cell.hasLights = true;
            }
            if (cell.pavement.empty()) continue;
            auto* tile = new CTaxiwayTile;
            tile->cellX = ix;
            tile->cellZ = iz;
            taxiwaytesting::give(tile->pavementBlock, taxiwaytesting::surfaceBlock(cell.pavement));
            if (!cell.centreline.empty())
                taxiwaytesting::give(tile->centrelineBlock, taxiwaytesting::surfaceBlock(cell.centreline));
            if (cell.hasLights) taxiwaytesting::give(tile->lightBlock, cell.lights.done());
            set.tiles[ix * CTaxiwayModelSet::kGridSide + iz] = tile;
        }
    CPodFileStream stream("data", "ZVA.tms", "wb", "none", CStream::kBinaryMode);
    set.writeTo(stream, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: taxigen <program folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "data", error);
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "taxigen: cannot enter %s\n", argv[1]);
        return 1;
    }

    CTaxiwayGraph graph;
    graph.origin = makePosition(47.0 * 3600 + 3 * 60, 8.0 * 3600 + 9 * 60, 1480);
    constexpr double kParallel = 600, kHold = 250;
    CTaxiwayNode* apron = addNode(graph, place(800, 1100), CTaxiwayNode::kSource);
    // Where the parallel meets 15/33's centre line (heading 150 through the reference point).
    const double v = 150.0 * kPi / 180.0;
    const SVector crossingDirection{std::sin(v), 0.0, std::cos(v)};
    const SVector across = place(0, 1);
    const double t = kParallel / (crossingDirection.x * across.x + crossingDirection.z * across.z);
    const SVector crossing{crossingDirection.x * t, 0.0, crossingDirection.z * t};

    const double stations[] = {-3400, -1700, 800, 1700, 3400};
    std::vector<CTaxiwayNode*> parallel;
    for (double s : stations) {
        if (s > 0 && parallel.size() == 2) parallel.push_back(addNode(graph, crossing));
        parallel.push_back(addNode(graph, place(s, kParallel)));
    }
    for (std::size_t i = 1; i < parallel.size(); ++i) graph.connect(parallel[i - 1], parallel[i], 75.0f, 1);
    // Four connectors, at the runway's ends and a third of the way in.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{5}}) {
        const double s = stations[i > 2 ? i - 1 : i];
        graph.connect(parallel[i], addNode(graph, place(s, kHold), CTaxiwayNode::kSink), 60.0f, 2);
    }
    graph.connect(apron, parallel[3], 100.0f, 2);
    graph.finishLoad();
    graph.save("ZVA.bgr");
    graph.save("ZVA.gph");
    saveTaxiwayModels(graph);
    return 0;
}
