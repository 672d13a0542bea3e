// Requests as peers send them to zylmpserver's HTTP port, read as they arrive: a head
// complete in part of the request reads the same in the whole, a path comes from the request
// line, and every complete request has a reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/net/mpserver/mpserver.h"
#include "support/testing/fuzz_testing.h"

namespace {
CMpServer* server = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mpserverhttp_fuzz");
    server = new CMpServer;
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    o.contentFolder = ZYL_MPSERVER_CONTENT;
    if (!server->start(o)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const std::string request(reinterpret_cast<const char*>(data), size);
    std::string path, partPath;
    const bool complete = readHttpRequest(request, &path);
    const std::string part = request.substr(0, size / 2);
    if (readHttpRequest(part, &partPath) && (!complete || partPath != path)) std::abort();
    if (!complete) return 0;
    if (!path.empty() && request.substr(0, request.find('\n')).find(path) == std::string::npos) std::abort();
    const std::string reply = server->httpReply(path);
    const bool found = reply.rfind("HTTP/1.0 200 OK\r\n", 0) == 0;
    if (!found && reply != "HTTP/1.0 404 Not Found\r\n\r\n") std::abort();
    if (found && reply.find("\r\n\r\n") + 4 + std::stoul(reply.substr(reply.find("Content-Length: ") + 16)) != reply.size())
        std::abort();
    return 0;
}
