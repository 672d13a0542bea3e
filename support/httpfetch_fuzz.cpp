// A server's reply, whole, through the HTTP fetch's receiving states over a local socket
// pair: whatever the header says, the body written is what was counted, never more than a
// stated length, and the request ends in a known state.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/charstream.h"
#include "support/httpfetch.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("httpfetch_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 60000) return 0;  // what the socket pair holds without a reader
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) std::abort();
    if (size && ::send(pair[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
    ::close(pair[1]);

    SHttpRequest request;
    initHttpRequest(request);
    COutStreamMemory out;
    request.output = &out;
    std::strcpy(request.host, "fuzz.test");
    std::strcpy(request.path, "/f.txt");
    request.socket.handle = pair[0];
    setSocketBlocking(request.socket, false);
    request.state = 4;
    request.headerState = 0;
    char status[768];
    int state = 4;
    for (int step = 0; step < 100000 && state == 4; ++step) state = httpGet(request, status);
    if (state != 5 && state != -5) std::abort();
    if (request.received != out.highWater() && request.headerState == 2) std::abort();
    if (request.contentLength >= 0 && request.received > request.contentLength) std::abort();
    if (std::strlen(status) >= sizeof status) std::abort();
    if (isSocketOpen(request.socket)) std::abort();
    return 0;
}
