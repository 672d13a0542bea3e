// Writes Zylvane Valley's taxiway graph, "data\ZVA.bgr" (what the navigation manager reads)
// and "data\ZVA.gph" (its readable twin), into the program folder given.
//
// The layout follows the runways of the sample table: a parallel 600 ft north-west of 06/24
// that crosses 15/33, four connectors down to holding points 250 ft from 06/24's centre line
// (the sinks), and an apron stand beyond the parallel (the source).
//
//   taxigen <program folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/airport/taxiway.h"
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
    return 0;
}
