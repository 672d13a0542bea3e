// The network client's service reading 10,000 received lines (chat, object changes and their
// values, statistics) with 50 servers in its table, against reading the same bytes in the
// same pieces and finding their line ends with memchr, the two one after the other in every
// iteration. Reports the ratio and the allocations per line, which should be none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/net/netlines.h"
#include "core/net/testing/fake_transport.h"

namespace netservice_bench {

constexpr int kLines = 10000;

std::string receivedLines() {
    const char* const kinds[] = {
        "=Ann_Lee >#VHF119.450 CHAT Turning_final_runway_27\n",
        "OBJCHG 0000001F\n",
        "OBJVAL posn 033300000S001000000W+0001000 angl B!!!j! velo 1.5,-2,30.25\n",
        "OBJVAL ctrl 0.1,0.2,0.3 end\n",
        "STATS 12 34\n",
    };
    std::string text;
    for (int i = 0; i < kLines; ++i) text += kinds[i % 5];
    return text;
}

// Hands out the prepared bytes in the socket's pieces without allocating.
class CReplayTransport final : public CFakeTransport {
public:
    int receiveTcp(void* buffer, int size) override {
        if (!replaying) return CFakeTransport::receiveTcp(buffer, size);
        const int n = std::min<int>(size, static_cast<int>(bytes.size() - at));
        std::memcpy(buffer, bytes.data() + at, static_cast<std::size_t>(n));
        at += static_cast<std::size_t>(n);
        return n;
    }
    bool replaying = false;
    std::string bytes;
    std::size_t at = 0;
};

long long seen = 0;
int countEvent(int, void*, void*) {
    ++seen;
    return 0;
}

// Copies the bytes in the pieces the service takes and finds every line end.
long long readBytes(const std::string& bytes) {
    char buffer[kNetReceiveBufferSize];
    long long lines = 0;
    std::size_t at = 0;
    int held = 0;
    while (at < bytes.size()) {
        const int n = std::min<int>(kNetReceiveBufferSize - held, static_cast<int>(bytes.size() - at));
        std::memcpy(buffer + held, bytes.data() + at, static_cast<std::size_t>(n));
        at += static_cast<std::size_t>(n);
        held += n;
        const char* p = buffer;
        const char* end = buffer + held;
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++lines;
        }
        held = static_cast<int>(end - p);
        std::memmove(buffer, p, static_cast<std::size_t>(held));
    }
    return lines;
}

std::string fiftyServers() {
    std::string config = "serverNet: Zylvane\nserver: alpha.example:4000 4001 \"Alpha\"\n";
    for (int i = 1; i < 50; ++i) config += "server: host" + std::to_string(i) + ".example:4000 4001 \"S\"\n";
    return config;
}

void BM_ServiceDispatchingLines(benchmark::State& state) {
    ScopedNetClient client;  // the clock and a fresh client, put back at the end
    CReplayTransport transport;
    setNetTransport(&transport);
    transport.hosts["alpha.example"] = makeNetAddress(10, 0, 0, 1, 0).ip;
    CNetwork::addMasterUrl("master.example/config.txt");
    transport.downloads.push_back({5, fiftyServers()});
    CNetwork::connectToInternet();
    for (int i = 0; i < 4; ++i) networkObject->service();
    CNetwork::connectToServer(0);
    transport.tcpPoll = CFakeTransport::kPollWritable;
    networkObject->service();
    char node[9];
    encodeNetAddress(makeNetAddress(192, 168, 1, 2, 4000), node);
    transport.tcpIncoming.push_back(std::string("AUTH 1 ") + node + " 6000\n");
    networkObject->service();
    transport.tcpIncoming.push_back("USRUDP 192.168.1.2:5000\n");
    networkObject->service();
    if (CNetwork::getServerStatus(nullptr) != 3 || CNetwork::getServerCount() != 50) {
        state.SkipWithError("not logged on");
        CNetwork::resetState();
        setNetTransport(&client.transport);
        return;
    }
    CNetwork::addEventHook(-1, &countEvent, nullptr);
    transport.bytes = receivedLines();
    transport.replaying = true;
    // The baseline runs beside the service in every iteration, so that both meet the same
    // load on the machine; only the service's own allocations are counted.
    long long allocations = 0;
    sideBySide(
        state, [&transport] { benchmark::DoNotOptimize(readBytes(transport.bytes)); },
        [&transport, &allocations] {
            const long long before = allocationCount.load();
            transport.at = 0;
            while (transport.at < transport.bytes.size()) networkObject->service();
            allocations += allocationCount.load() - before;
        });
    const double runs = static_cast<double>(state.iterations());
    state.counters["allocations_per_line"] = static_cast<double>(allocations) / (runs * kLines);
    benchmark::DoNotOptimize(seen);
    transport.replaying = false;
    CNetwork::resetState();
    setNetTransport(&client.transport);
}
BENCHMARK(BM_ServiceDispatchingLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace netservice_bench
