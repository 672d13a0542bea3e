// zylmpserver [masterHost [content folder]]: serves the master configuration and METARs over
// HTTP at masterHost ("127.0.0.1:7781" by default) and the multiplayer server on the next two
// ports (TCP, then UDP), until interrupted.
#include <csignal>
#include <cstdio>
#include <string>

#include "core/net/mpserver/mpserver.h"
#include "platform/system.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    const char* masterHost = argc > 1 ? argv[1] : "127.0.0.1:7781";
    SSocketAddress master;
    if (!parseSocketAddress(master, masterHost) || master.port == 0 || master.port > 65533) {
        std::fprintf(stderr, "zylmpserver: not an address and port: %s\n", masterHost);
        return 2;
    }
    CMpServer::Options options;
    options.address = master.address;
    options.httpPort = master.port;
    options.tcpPort = static_cast<std::uint16_t>(master.port + 1);
    options.udpPort = static_cast<std::uint16_t>(master.port + 2);
    options.contentFolder = argc > 2 ? argv[2] : platform::programFolder() + "/mpserver";
    CMpServer server;
    if (!server.start(options)) {
        std::fprintf(stderr, "zylmpserver: cannot listen at %s\n", masterHost);
        return 1;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::printf("zylmpserver: master at %s, server TCP %u, UDP %u\n", masterHost, server.tcpPort(), server.udpPort());
    std::fflush(stdout);
    while (!stopRequested) {
        server.step();
        platform::sleepMilliseconds(1);
    }
    return 0;
}
