// A downloader for plain HTTP/1.0 URLs that never blocks the frame: startHttpRequest parses
// the URL and queues the host name with the resolver; httpGet, called once a frame, advances
// look-up, connect, request and receive by as much as is ready and writes the body into the
// caller's stream. States: 0 idle, 1 looking up, 2 contacting, 3 requesting, 4 receiving,
// 5 done; -1 invalid URL, -2 resolver failure, -3 connection failure, -4 request failure,
// -5 server or receive failure, -6 the output refused data.
#pragma once
#include <cstdint>

#include "support/resolver.h"
#include "support/sockets.h"

class COutStream;

struct SHttpRequest {
    char url[512] = {};
    char urlCopy[512] = {};
    char host[256] = {};
    char path[256] = {};
    SSocketAddress server;
    std::int32_t received = 0;
    std::int32_t contentLength = -1;
    unsigned char buffer[512] = {};
    std::int32_t bufferPos = 0;
    std::int32_t bufferCount = 0;
    char line[512] = {};
    char message[768] = {};
    std::int32_t headerState = 0;
    COutStream* output = nullptr;
    std::int32_t state = 0;
    SSocket socket;
    SDnsRequest dns;

    SHttpRequest() = default;
    SHttpRequest(const SHttpRequest&) = delete;
    SHttpRequest& operator=(const SHttpRequest&) = delete;
    ~SHttpRequest();
};

void initHttpRequest(SHttpRequest& request);
// A URL of 512 characters or more, or one holding control characters, is invalid.
void startHttpRequest(SHttpRequest& request, const char* url, COutStream* output);
// The status text buffer takes at least 768 characters.
int httpGet(SHttpRequest& request, char* status);
void resetHttpRequest(SHttpRequest& request);
bool parseUrl(const char* url, char* host /* 128 */, int* port, char* path, int pathSize);
