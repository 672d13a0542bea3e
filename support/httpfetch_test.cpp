/*
 * Runs the HTTP fetch against a local server and checks its end state, status text and body. A
 * request is started once and httpGet is then called until it returns 5 for success, or zero or
 * less. The fetch helper does this for the tests that need only the outcome; those that look at
 * each status text or at the request afterwards poll for themselves. URL parsing is tested
 * directly, with no server.
 */
#include "support/httpfetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/wait_for.h"
#include "support/charstream.h"
#include "support/testing/loopback_server.h"

namespace {

struct Fetch {
    int state = 0;
    std::string status;
    std::string body;
};

// Runs one request to its end and returns what a caller would see: the last state, the last status
// text and the bytes written to the output.
Fetch fetch(const std::string& url) {
    SHttpRequest request;
    initHttpRequest(request);
    COutStreamMemory out;
    startHttpRequest(request, url.c_str(), &out);
    Fetch f;
    char status[768];
    testwait::waitFor([&] {
        f.state = httpGet(request, status);
        // Other positive states mean that the request is still under way and httpGet must be
        // called again.
        return f.state <= 0 || f.state == 5;
    });
    f.status = status;
    // The high-water mark counts the bytes written, so a reply that broke off still yields the
    // part that arrived.
    f.body.assign(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(out.highWater()));
    return f;
}

// The scheme may be missing or in capitals, the port defaults to 80 and the path to "/". A port
// must lie in 1 to 65535: 65535 passes, while 0, an empty port, 65536 and a number too big for 32
// bits are refused.
TEST(HttpFetch, ParseUrlTakesHostPortAndPath) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://example.test/a/b.txt", true, "example.test", 80, "/a/b.txt"},
        {"HTTP://example.test", true, "example.test", 80, "/"},
        {"example.test:8080", true, "example.test", 8080, "/"},
        {"//h:65535/x", true, "h", 65535, "/x"},
        {"example.test:0/x", false, "", 0, ""},
        {"example.test:/x", false, "", 0, ""},
        {"example.test:65536", false, "", 0, ""},
        {"example.test:99999999999", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        char host[128], path[256];
        int port = 0;
        ASSERT_EQ(parseUrl(c.url, host, &port, path, sizeof path), c.ok) << c.url;
        // The outputs of a refused URL are not checked; the empty host and path in those rows are
        // fillers.
        if (!c.ok) continue;
        EXPECT_STREQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_STREQ(path, c.path) << c.url;
    }
    char host[128], path[8];
    int port;
    // Parts that are too long are cut, not refused: 300 letters leave 127 and a terminator in
    // host[128], and "/long/path" leaves the seven characters "/long/p" in path[8].
    ASSERT_TRUE(parseUrl(("http://" + std::string(300, 'h') + "/long/path").c_str(), host, &port, path, sizeof path));
    EXPECT_EQ(std::string(host), std::string(127, 'h'));
    EXPECT_STREQ(path, "/long/p");
}

// A line break in the path would end the request line early and let the URL add header lines of
// its own, so both CR LF and a lone LF are refused, as are port 0 and a path of 600 characters.
TEST(HttpFetch, UrlsThatCannotBeRequestedAreRefused) {
    const std::string cases[] = {"http://h:0/x", "http://h/a\r\nX-Injected: 1", "http://h/a\nb",
                                 "http://h/" + std::string(600, 'p')};
    for (const std::string& url : cases) {
        SHttpRequest request;
        COutStreamMemory out;
        startHttpRequest(request, url.c_str(), &out);
        char status[768];
        // The refusal shows on the first httpGet call, so there is no need to poll and no server
        // is set up.
        EXPECT_EQ(httpGet(request, status), -1) << url;
        // rfind from position 0 can match only at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(std::string(status).rfind("Invalid URL: ", 0), 0u) << status;
    }
}

// A redirect is reported, not followed, and a status line without a reason gets "Unknown error".
// The length 4294967396 is 2^32 + 100: cut to 32 bits it would pass for 100, so it has to be
// refused as a whole.
TEST(HttpFetch, ErrorStatusesEndWithTheirCodeAndReason) {
    struct Case {
        const char* reply;
        const char* message;
    } cases[] = {
        {"HTTP/1.0 404 Not Found\r\n\r\n", "404: Not Found"},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", "Not implemented: 302: Found"},
        {"HTTP/1.0 500\r\n\r\n", "500: Unknown error"},
        {"garbage\r\n\r\n", "Invalid HTTP header returned by server"},
        {"HTTP/1.0 200 OK\r\nContent-length: -5\r\n\r\nabc", "Invalid HTTP header returned by server"},
        {"HTTP/1.0 200 OK\r\ncontent-LENGTH: 4294967396\r\n\r\nabc", "Invalid HTTP header returned by server"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server({c.reply});
        const Fetch f = fetch(server.url("/f.txt"));
        EXPECT_EQ(f.state, -5) << c.reply;
        EXPECT_EQ(f.status, c.message) << c.reply;
        // Even where "abc" follows the bad header, none of it may reach the output.
        EXPECT_EQ(f.body, "") << c.reply;
    }
}

// A stated length ends the body: "hel" and "lo and more" give the five bytes "hello" and the
// surplus is dropped. Without a length the close is the normal end. A close after 5 of 10 bytes is
// an error, but the bytes already written stay.
TEST(HttpFetch, BodyEndsAtItsLengthOrAtTheClose) {
    struct Case {
        std::vector<std::string> pieces;
        int state;
        const char* body;
    } cases[] = {
        {{"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhel", "lo and more"}, 5, "hello"},
        {{"HTTP/1.0 200 OK\r\n", "Server: t\r\n\r\nno length ", "given"}, 5, "no length given"},
        {{"HTTP/1.0 200 OK\r\nContent-length: 10\r\n\r\nshort"}, -5, "short"},
        {{"HTTP/1.0 200 OK\r\nContent-length: 0\r\n\r\n"}, 5, ""},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.pieces);
        const Fetch f = fetch(server.url("/m.txt"));
        EXPECT_EQ(f.state, c.state) << c.pieces[0];
        EXPECT_EQ(f.body, c.body) << c.pieces[0];
        if (c.state == -5) {
            EXPECT_EQ(f.status, "Error receiving /m.txt from 127.0.0.1");
        }
        if (c.state == 5) {
            EXPECT_EQ(f.status, "Done");
        }
    }
}

TEST(HttpFetch, RequestNamesHostAndAsksScriptsNotToBeCached) {
    struct Case {
        const char* path;
        bool noCache;
    } cases[] = {{"/cgi-bin/metar.CGI", true}, {"/a.asp", true}, {"/a.txt", false}, {"/cgi.d/x", false}};
    for (const Case& c : cases) {
        LoopbackHttpServer server({"HTTP/1.0 200 OK\r\n\r\nx"});
        ASSERT_EQ(fetch(server.url(c.path)).state, 5);
        const std::string expected = std::string("GET ") + c.path + " HTTP/1.0\r\nHost: 127.0.0.1:" +
                                     std::to_string(server.port()) + "\r\n" +
                                     (c.noCache ? "Cache-Control: no-cache\r\n" : "") + "Connection: close\r\n\r\n";
        // Comparing the whole text also catches an extra, missing or reordered header line.
        EXPECT_EQ(server.request(), expected);
    }
}

// The pause between the pieces lets a call return with 250 of 1000 bytes, which gives the 25%
// text. Without it both pieces could arrive in one call and that text might not appear.
TEST(HttpFetch, StatusTextFollowsTheStates) {
    LoopbackHttpServer server({"HTTP/1.0 200 OK\r\nContent-length: 1000\r\n\r\n" + std::string(250, 'b'),
                               std::string(750, 'e')},
                              300);  // longer than one call waits for data
    SHttpRequest request;
    COutStreamMemory out;
    startHttpRequest(request, server.url("/p.bin").c_str(), &out);
    char status[768];
    std::vector<std::string> seen;
    int state = 0;
    testwait::waitFor([&] {
        state = httpGet(request, status);
        // Only changes are recorded, so repeated polls in one state add nothing.
        if (seen.empty() || seen.back() != status) seen.emplace_back(status);
        return state <= 0 || state == 5;
    });
    ASSERT_EQ(state, 5);
    const std::string contacting = "Contacting 127.0.0.1:" + std::to_string(server.port()) + "...";
    EXPECT_NE(std::find(seen.begin(), seen.end(), contacting), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Received 25% of /p.bin... "), seen.end());
    EXPECT_EQ(seen.back(), "Done");
    EXPECT_EQ(out.highWater(), 1000);
}

TEST(HttpFetch, NoListenerIsAContactError) {
    int port;
    {
        // This server exists only to obtain a port number. It is gone at the end of the block, so
        // nothing of ours listens there when the fetch tries it.
        LoopbackHttpServer gone({});
        port = gone.port();
    }
    const Fetch f = fetch("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_EQ(f.state, -3);
    EXPECT_EQ(f.status, "Error contacting 127.0.0.1");
}

}  // namespace

namespace {

TEST(HttpFetch, OutputThatRefusesDataEndsTheRequest) {
    LoopbackHttpServer server({"HTTP/1.0 200 OK\r\nContent-length: 5\r\n\r\nhello"});
    SHttpRequest request;
    char small[3];
    COutStreamMemory out;
    // Three bytes of room cannot take the five-byte body, so the write fails though the reply
    // itself is good. The result is -6, distinct from the -5 of a bad or broken reply.
    out.attach(small, sizeof small);
    startHttpRequest(request, server.url("/f.txt").c_str(), &out);
    char status[768];
    int state = 1;
    testwait::waitFor([&] {
        state = httpGet(request, status);
        return state <= 0 || state == 5;
    });
    EXPECT_EQ(state, -6);
    // The request object is still alive here, so this shows that the fetch closed the socket
    // itself.
    EXPECT_FALSE(isSocketOpen(request.socket));
}

}  // namespace
