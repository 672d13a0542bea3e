// Feeds arbitrary datagrams to a client that pings one server: each input is a run of
// datagrams, each a 16-bit little-endian length and its bytes; the hooks read every packet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/net/testing/fake_transport.h"
#include "support/testing/fuzz_testing.h"

namespace {

std::size_t udpBytesSeen = 0;

int readPacket(int, void*, void* data) {
    const auto* event = static_cast<SNetUdpEvent*>(data);
    if (event->packet->length < 0 || event->packet->length > kMaxUdpReceive) std::abort();
    for (int i = 0; i < event->packet->length; ++i) udpBytesSeen += event->packet->payload[i];
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("netudp_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    ScopedNetClient client;
    client.transport.hosts["alpha.example"] = makeNetAddress(10, 0, 0, 1, 0).ip;
    client.connectWith("serverNet: Z\nserver: alpha.example:4000 4001 \"Alpha\"\n");
    networkObject->service();
    CNetwork::addEventHook(kNetEventUdp, &readPacket, nullptr);
    for (std::size_t at = 0; at + 2 <= size;) {
        const std::size_t length = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        client.transport.udpIncoming.push_back(
            {makeNetAddress(10, 0, 0, 1, 4001), std::vector<std::uint8_t>(data + at, data + at + length)});
        at += length;
    }
    networkObject->service();
    if (CNetwork::getServerList(0)->state < 2) std::abort();
    return 0;
}
