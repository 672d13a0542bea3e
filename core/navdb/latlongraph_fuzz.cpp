// Feeds arbitrary bytes to the route graph reader as a graph file (first byte: text when odd),
// with the route graph's node and edge classes registered; the graph then marks its groups,
// walks its path, is copied, written and read back, and has its nodes removed one by one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/routegraph.h"
#include "core/navdb/testing/route_registry.h"
#include "support/testing/fuzz_testing.h"

namespace {

void checkLinks(const CLatLonGraph& g) {
    for (std::uint32_t i = 1; i <= g.edges.count(); ++i) {
        const CLatLonGraphEdge* e = g.edges.at(i);
        if (!e->nodeA || !e->nodeB || e->nodeA == e->nodeB) __builtin_trap();
        if (!e->nodeA->edges.findIndex(const_cast<CLatLonGraphEdge*>(e))) __builtin_trap();
        if (!e->nodeB->edges.findIndex(const_cast<CLatLonGraphEdge*>(e))) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterWorkFolder("latlongraph"), true);
    (void)entered;
    static CZylInstance* registry = [] {
        auto* r = new CZylInstance;
        registerRouteGraphClasses(*r);
        return r;
    }();
    gZylInstance = registry;
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "grph", 1, mode);
    CFlightRoute route;
    route.readFrom(in, 1);
    checkLinks(route);
    route.finishLoad();
    route.buildPath();
    if (route.pathEdges.count() && route.pathEdges.count() + 1 != route.pathNodes.count()) __builtin_trap();
    CFlightRoute copy;
    copy.assign(route);
    checkLinks(copy);
    CCountingStream counting("grph", 1, mode);
    copy.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "grph", 1, mode);
    copy.writeTo(out, nullptr, nullptr);
    out.rewind();
    CFlightRoute back;
    back.readFrom(out, 1);
    checkLinks(back);
    while (back.nodes.count() > 0) {
        back.pathNodes.removeAll();
        back.pathEdges.removeAll();
        back.startNode = back.endNode = nullptr;
        back.removeNode(back.nodes.at(back.nodes.count() / 2 + 1));
        checkLinks(back);
    }
    if (back.edges.count() != 0) __builtin_trap();
    return 0;
}
