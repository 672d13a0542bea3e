/*
 * Runs one HTTP GET as a state machine kept in an SHttpRequest: startHttpRequest queues the name
 * lookup, and each httpGet call advances the state and formats a status text. A call that finds
 * nothing ready leaves the state alone, so the caller repeats it until the state is 5 or negative.
 * Received bytes land in r.buffer, are gathered into r.line while the header lasts, and then go to
 * r.output, which must stay alive for the whole transfer. Failures close the socket and leave a
 * negative state.
 */
#include "support/httpfetch.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/system.h"
#include "support/charstream.h"

namespace {

// The same size as SHttpRequest::message, so a failure message reaches the status text uncut.
constexpr int kStatusSize = 768;
constexpr std::uint64_t kBodySliceNanoseconds = 100000000;  // 0.1 s a call

// `size` must be at least 1, since size - 1 would wrap round for 0.
void copyCut(char* to, const char* from, std::size_t size) {
    std::size_t n = std::strlen(from);
    if (n > size - 1) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

// `format` takes one or two strings; with one, the extra argument is ignored.
void fail(SHttpRequest& r, int state, const char* format, const char* a, const char* b = "") {
    r.state = state;
    std::snprintf(r.message, sizeof r.message, format, a, b);
    closeSocket(r.socket);
}

bool wantsNoCache(const char* path) {
    // Only a dot after the last slash counts as an extension: "/x/RUN.CGI" matches, "/a.cgi/list"
    // does not.
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(slash ? slash : path, '.');
    return dot && (strcasecmp(dot, ".cgi") == 0 || strcasecmp(dot, ".asp") == 0);
}

// A Content-length value: digits that fit the body counter, else no length worth trusting.
bool readContentLength(const char* text, std::int32_t& length) {
    while (*text == ' ' || *text == '\t') ++text;
    if (*text < '0' || *text > '9') return false;
    long long n = 0;
    while (*text >= '0' && *text <= '9') {
        n = n * 10 + (*text++ - '0');
        // Tested after each digit, so n is at most 2147483647 before the next multiplication and
        // cannot overflow. 2147483648 is refused.
        if (n > 0x7FFFFFFF) return false;
    }
    length = static_cast<std::int32_t>(n);
    return true;
}

enum class Refill { data, nothing, ended, failed };

Refill refill(SHttpRequest& r) {
    // Discards whatever is still in the buffer, so callers must have used it up first.
    r.bufferPos = r.bufferCount = 0;
    if (pollSocket(r.socket) & 4) return Refill::failed;
    const int n = receiveSocket(r.socket, r.buffer, sizeof r.buffer, nullptr);
    if (n > 0) {
        r.bufferCount = n;
        return Refill::data;
    }
    if (n == 0) return Refill::nothing;
    // A closed connection is a normal end only for a body of undeclared length. During the header,
    // or while a declared length is still incomplete, it means data is missing and counts as a
    // failure.
    if (n == -2 && r.headerState == 2 && r.contentLength < 0) return Refill::ended;
    return Refill::failed;
}

void failReceiving(SHttpRequest& r) { fail(r, -5, "Error receiving %s from %s", r.path, r.host); }

// Handles one header line; false when the request has failed.
bool headerLine(SHttpRequest& r) {
    if (r.headerState == 0) {
        int code = 0;
        char reason[256] = "Unknown error";
        // Skips the protocol word, then reads the code and the reason: "HTTP/1.0 404 Not Found"
        // gives 404 and "Not Found". A line without a reason still passes with one field and keeps
        // the default text. Nine digits at most keep the code within an int.
        if (std::sscanf(r.line, "%*[^ ]%9d %255[^\n]", &code, reason) < 1) {
            fail(r, -5, "%s", "Invalid HTTP header returned by server");
            return false;
        }
        if (code >= 400) {
            r.state = -5;
            std::snprintf(r.message, sizeof r.message, "%d: %s", code, reason);
            closeSocket(r.socket);
            return false;
        }
        // Redirects are not followed; they end the request like an error.
        if (code >= 300) {
            r.state = -5;
            std::snprintf(r.message, sizeof r.message, "Not implemented: %d: %s", code, reason);
            closeSocket(r.socket);
            return false;
        }
        r.headerState = 1;
        // -1 means no length was declared, in which case the body runs until the server closes the
        // connection.
        r.contentLength = -1;
        return true;
    }
    if (strncasecmp(r.line, "Content-length:", 15) == 0) {
        if (!readContentLength(r.line + 15, r.contentLength)) {
            fail(r, -5, "%s", "Invalid HTTP header returned by server");
            return false;
        }
    } else if (r.line[0] == 0) {
        // The empty line ends the header. Bytes after it in the buffer already belong to the body,
        // and receiveBody takes them before it refills.
        r.received = 0;
        r.headerState = 2;
    }
    return true;
}

// Reads header characters from the buffer; a refill ends the call.
void receiveHeader(SHttpRequest& r) {
    // A header line can be split between calls, so its length so far is taken from the text kept
    // in r.line.
    std::size_t length = std::strlen(r.line);
    while (r.state == 4 && r.headerState < 2) {
        if (r.bufferPos >= r.bufferCount) {
            if (refill(r) == Refill::failed) failReceiving(r);
            return;
        }
        const char c = static_cast<char>(r.buffer[r.bufferPos++]);
        if (c == '\r') continue;
        if (c == '\n') {
            if (!headerLine(r)) return;
            r.line[0] = 0;
            length = 0;
            continue;
        }
        // Characters past 511 are dropped, but the line is still handled when its end arrives.
        if (length < sizeof r.line - 1) {
            r.line[length++] = c;
            r.line[length] = 0;
        }
    }
}

void receiveBody(SHttpRequest& r) {
    const std::uint64_t start = platform::queryCounter();
    while (r.state == 4) {
        int count = r.bufferCount - r.bufferPos;
        // Bytes beyond the declared length are not written: with a length of 1000, 900 received
        // and 512 in the buffer, count becomes 100.
        if (r.contentLength >= 0 && count > r.contentLength - r.received) count = r.contentLength - r.received;
        if (count > 0) {
            if (!r.output || r.output->write(r.buffer + r.bufferPos, count) != count) {
                r.state = -6;
                closeSocket(r.socket);
                return;
            }
            r.received += count;
        }
        r.bufferPos = r.bufferCount;
        // Tested before refilling, so a declared length of 0 or a body already complete finishes
        // without waiting for more data.
        if (r.contentLength >= 0 && r.received >= r.contentLength) break;
        const Refill got = refill(r);
        if (got == Refill::failed) return failReceiving(r);
        if (got == Refill::ended) break;
        // Looked at only after a refill, so each call makes some progress before it yields to the
        // frame. With no data ready the loop keeps polling until the slice is used up.
        if (platform::queryCounter() - start >= kBodySliceNanoseconds) return;
    }
    if (r.state == 4) {
        r.state = 5;
        closeSocket(r.socket);
    }
}

void writeStatus(const SHttpRequest& r, char* status) {
    if (!status) return;
    const SIPAddress& a = r.server.address;
    switch (r.state) {
        case 0: status[0] = 0; break;
        case 1: std::snprintf(status, kStatusSize, "Looking up %s...", r.host); break;
        case 2: std::snprintf(status, kStatusSize, "Contacting %u.%u.%u.%u:%d...", a.a, a.b, a.c, a.d, r.server.port); break;
        case 3: std::snprintf(status, kStatusSize, "Requesting %s...", r.path); break;
        case 4: {
            // Widened before multiplying, because received * 100 passes the 32-bit range from
            // about 21 MB on. A length of 0 or -1 gives 0 and so avoids the division.
            const long long percent = r.contentLength > 0 ? static_cast<long long>(r.received) * 100 / r.contentLength : 0;
            if (r.contentLength >= 0 && percent >= 1 && percent <= 99)
                std::snprintf(status, kStatusSize, "Received %d%% of %s... ", static_cast<int>(percent), r.path);
            else
                std::snprintf(status, kStatusSize, "Receiving %s...", r.path);
            break;
        }
        case 5: std::snprintf(status, kStatusSize, "Done"); break;
        default: std::snprintf(status, kStatusSize, "%s", r.message); break;
    }
}

}  // namespace

SHttpRequest::~SHttpRequest() { resetHttpRequest(*this); }

void initHttpRequest(SHttpRequest& r) {
    initSocket(r.socket);
    initDnsRequest(r.dns);
    r.url[0] = r.urlCopy[0] = r.host[0] = r.path[0] = r.line[0] = r.message[0] = 0;
    r.received = r.bufferPos = r.bufferCount = r.headerState = r.state = 0;
    r.contentLength = -1;
    r.output = nullptr;
}

// Stops the socket and the pending lookup but leaves the URL, message and output fields as they
// were. The destructor relies on it to release both.
void resetHttpRequest(SHttpRequest& r) {
    r.received = r.bufferPos = r.bufferCount = r.headerState = r.state = 0;
    closeSocket(r.socket);
    dnsCancel(r.dns);
}

// `host` must hold 128 characters. For "host:8080/a" it gives "host", 8080 and "/a"; without a
// port or path it gives 80 and "/". The smallest path needs two characters, hence the limit on
// pathSize.
bool parseUrl(const char* url, char* host, int* port, char* path, int pathSize) {
    host[0] = 0;
    if (pathSize > 0) path[0] = 0;
    *port = 80;
    if (!url || pathSize < 2) return false;
    const char* p = url;
    if (strncasecmp(p, "http:", 5) == 0) p += 5;
    if (p[0] == '/' && p[1] == '/') p += 2;
    const char* end = p;
    while (*end && *end != ':' && *end != '/') ++end;
    const std::size_t hostLength = static_cast<std::size_t>(end - p) < 127 ? static_cast<std::size_t>(end - p) : 127;
    std::memcpy(host, p, hostLength);
    host[hostLength] = 0;
    p = end;
    if (*p == ':') {
        const char* digits = p + 1;
        long value = 0;
        int n = 0;
        while (digits[n] >= '0' && digits[n] <= '9' && n < 6) value = value * 10 + (digits[n++] - '0');
        if (n == 0 || value < 1 || value > 65535 || (digits[n] >= '0' && digits[n] <= '9')) return false;
        *port = static_cast<int>(value);
        p = digits + n;
    }
    copyCut(path, *p ? p : "/", static_cast<std::size_t>(pathSize));
    return true;
}

void startHttpRequest(SHttpRequest& r, const char* url, COutStream* output) {
    // Comes first so that the socket and lookup of an earlier request are dropped before the
    // object is filled again.
    resetHttpRequest(r);
    r.url[0] = r.urlCopy[0] = r.host[0] = r.path[0] = r.line[0] = r.message[0] = 0;
    r.contentLength = -1;
    r.server = SSocketAddress{};
    r.output = output;
    if (!url) url = "";
    copyCut(r.url, url, sizeof r.url);
    // A URL that does not fit, or with a control character that would end the request line
    // early, is not fetched.
    bool valid = std::strlen(url) < sizeof r.url;
    // The cast matters where char is signed: bytes above 127 would be negative there and be
    // refused as control characters.
    for (const char* p = url; *p && valid; ++p) valid = static_cast<unsigned char>(*p) >= 32 && *p != 127;
    int port = 80;
    if (valid) {
        copyCut(r.urlCopy, url, sizeof r.urlCopy);
        valid = parseUrl(r.urlCopy, r.host, &port, r.path, sizeof r.path);
    }
    if (!valid) {
        r.state = -1;
        // At most 700 characters of the URL plus the 13 of the prefix fit the 768-character
        // message.
        std::snprintf(r.message, sizeof r.message, "Invalid URL: %.700s", url);
        return;
    }
    r.server.port = static_cast<std::uint16_t>(port);
    r.state = 1;
    dnsLookup(r.dns, r.host);
}

int httpGet(SHttpRequest& r, char* status) {
    switch (r.state) {
        case 1: {
            SHostRecord record;
            const int answer = dnsResult(r.dns, record);
            if (answer == SDnsRequest::kDone) {
                if (record.name[0]) copyCut(r.host, record.name, 128);
                r.server.address = record.addresses[0];
                // Set before connecting, so that the -3 from fail is not overwritten.
                r.state = 2;
                // Non-blocking mode has to be on before the connect, or the call would wait for
                // the server. State 2 then polls for the result.
                if (!openTcpSocket(r.socket) || !setSocketBlocking(r.socket, false) || !bindSocket(r.socket, 0) ||
                    !connectSocket(r.socket, r.server))
                    fail(r, -3, "Error connecting socket to %s", r.host);
            } else if (answer != SDnsRequest::kPending) {
                fail(r, -2, "DNS error resolving %s", r.host);
            }
            break;
        }
        case 2: {
            const int ready = pollSocket(r.socket);
            if (ready & 4) {
                fail(r, -3, "Error contacting %s", r.host);
            } else if (ready & 2) {
                r.state = 3;
                char request[1024];
                // Host and path hold at most 255 characters each, so the request fits and n is its
                // true length.
                const int n = std::snprintf(request, sizeof request, "GET %s HTTP/1.0\r\nHost: %s:%d\r\n%sConnection: close\r\n\r\n",
                                            r.path, r.host, r.server.port,
                                            wantsNoCache(r.path) ? "Cache-Control: no-cache\r\n" : "");
                // A partial send counts as a failure; there is no code to send the rest later.
                if (sendSocket(r.socket, request, n, nullptr) != n) fail(r, -4, "Error requesting %s", r.path);
            }
            break;
        }
        case 3:
            if (pollSocket(r.socket) & 4) {
                fail(r, -4, "Error requesting %s", r.host);
            } else {
                r.state = 4;
                r.line[0] = 0;
                r.headerState = 0;
            }
            break;
        case 4:
            if (r.headerState < 2) receiveHeader(r);
            // A second test rather than an else, so a header completed in this call goes straight
            // on to the body. The state is checked again because receiveHeader may have failed.
            if (r.state == 4 && r.headerState == 2) receiveBody(r);
            break;
        default: break;
    }
    if (r.state < 0) closeSocket(r.socket);
    writeStatus(r, status);
    return r.state;
}
