// Feeds arbitrary bytes to the client as a downloaded master configuration; every kept
// server and serverNet entry must stay within its table and its texts within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/net/netstate.h"
#include "core/net/network.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("masterconfig_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    CNetwork::parseMasterConfig(reinterpret_cast<const char*>(data), size);
    if (netState.serverNetCount < 0 || netState.serverNetCount > kMaxServerNets) std::abort();
    if (CNetwork::getServerCount() < 0 || CNetwork::getServerCount() > kMaxServers) std::abort();
    if (CNetwork::getServerCount() > 0 && netState.serverNetCount == 0) std::abort();
    for (int i = 0; i < netState.serverNetCount; ++i)
        if (std::strlen(netState.serverNets[i]) > 63) std::abort();
    for (int i = 0; i < CNetwork::getServerCount(); ++i) {
        const SNetServer& s = *CNetwork::getServerList(i);
        if (std::strlen(s.host) > 63 || std::strlen(s.name) > 63) std::abort();
        if (s.network < 0 || s.network >= netState.serverNetCount) std::abort();
    }
    return 0;
}
