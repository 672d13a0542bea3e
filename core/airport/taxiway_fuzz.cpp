// Feeds arbitrary bytes to the taxiway graph reader as a .gph (first byte odd) or .bgr file
// would, asks the graph the questions its users ask, then writes it and reads that back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/airport/taxiway.h"
#include "core/base/stream.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterWorkFolder("taxiway"), true);
    (void)entered;
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "grph", 1, mode);
    CTaxiwayGraph graph;
    graph.loadFrom(in);
    for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) {
        const CTaxiwayEdge* edge = graph.edges.at(i);
        if (!graph.nodes.findIndex(edge->nodeA) || !graph.nodes.findIndex(edge->nodeB)) __builtin_trap();
    }
    graph.nearestSource(graph.origin);
    graph.nearestSink(graph.origin);
    if (graph.nodes.count() >= 2) {
        CTaxiwayWaypointList points;
        float length = 0.0f;
        graph.findTaxiPathLocal(graph.nodes.first()->location, graph.nodes.last()->location, 1.0, points, length);
    }
    CCountingStream counting("grph", 1, mode);
    graph.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "grph", 1, mode);
    graph.writeTo(out, nullptr, nullptr);
    out.rewind();
    CTaxiwayGraph back;
    back.loadFrom(out);
    // Strips between nodes that only the dropped heights or the text's six decimals told apart
    // are not made again.
    if (back.nodes.count() != graph.nodes.count() || back.edges.count() > graph.edges.count()) __builtin_trap();
    return 0;
}
