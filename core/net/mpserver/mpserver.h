// zylmpserver's engine: the master configuration and METAR texts over HTTP, and a multiplayer
// server that logs clients on (USER, AUTH, UDP pass packets, USRUDP), answers UDP pings and
// relays objects, values, chat, node-addressed lines, queries and the message of the day.
// One thread: step() does whatever is ready on every socket and returns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/net/netcodec.h"
#include "support/sockets.h"

// Reads an HTTP request as far as it came: false until its head is complete; then `path` is
// what it gets, or empty when it is no GET.
bool readHttpRequest(const std::string& request, std::string* path);

class CMpServer {
public:
    struct Options {
        SIPAddress address{127, 0, 0, 1};
        std::uint16_t httpPort = 7781;  // 0: the system chooses (tests)
        std::uint16_t tcpPort = 7782;
        std::uint16_t udpPort = 7783;
        std::string contentFolder;  // the configuration template, MOTD and METAR texts
        // TCP connections held at most, logged on or not; well under the usual limit of 1,024
        // open files, so that HTTP and logons go on whatever peers do.
        int maxConnections = 256;
        // Of those, connections not logged on yet: the oldest gives way to a new one, which
        // keeps the rest for logged-on pilots.
        int maxPendingConnections = 32;
        int logonMilliseconds = 30000;  // a connection not logged on by then is closed
        // Bytes of object tags and values held for all pilots together; what would go past
        // it is refused.
        std::size_t maxStoredBytes = 8u << 20;
        // Wrong pass codes taken from one address in a time; past them its pass packets are
        // ignored until that time has run from its first wrong one.
        int maxWrongPasses = 8;
        int wrongPassMilliseconds = 60000;
        // Ping answers a second to an address that is no logged-on pilot's, so that the server
        // cannot be made to send its larger answers at others.
        int pingRepliesPerSecond = 4;
    };

    CMpServer() = default;
    CMpServer(const CMpServer&) = delete;
    CMpServer& operator=(const CMpServer&) = delete;
    ~CMpServer();

    bool start(const Options& options);  // false when a socket cannot be opened or bound
    void stop();
    void step();

    std::uint16_t httpPort() const { return socketPort(http_); }
    std::uint16_t tcpPort() const { return socketPort(tcp_); }
    std::uint16_t udpPort() const { return socketPort(udp_); }
    int loggedOnCount() const;
    int objectCount() const { return static_cast<int>(objects_.size()); }
    std::size_t storedBytes() const { return storedBytes_; }  // tags and values of the objects
    // The master configuration as served, with this server's address and ports.
    std::string masterConfiguration() const;
    // The whole HTTP reply to a GET of `path`: the configuration, the METARs or "404".
    std::string httpReply(const std::string& path) const;

private:
    struct Batch {
        int mode = 0;  // 0 none, 1 new object, 2 change
        std::uint32_t classTag = 0, objectId = 0, requestId = 0;
        std::vector<std::pair<std::string, std::string>> values;  // tag and value, as sent
    };
    struct Client {
        SSocket socket;
        SNetAddress node;  // the outside address of its TCP connection
        std::string nick;  // escaped, as it travels
        std::uint32_t challenge = 0;
        bool authSent = false;
        bool loggedOn = false;
        SSocketAddress udp;
        std::string input;
        std::vector<std::string> channels;
        Batch batch;
        bool closing = false;
        std::uint32_t connectedAt = 0;  // platform::milliseconds()
        ~Client() { closeSocket(socket); }
    };
    struct Object {
        SNetAddress owner;
        std::string nick;
        std::uint32_t classTag = 0;
        std::vector<std::pair<std::string, std::string>> values;
    };
    struct AddressCount {
        std::uint32_t since = 0;  // platform::milliseconds() of the first one counted
        int count = 0;
    };
    using AddressCounts = std::map<std::uint32_t, AddressCount>;  // by IPv4 address
    struct HttpConnection {
        SSocket socket;
        std::string request;
        std::string reply;  // once the request is complete
        std::size_t sent = 0;
        ~HttpConnection() { closeSocket(socket); }
    };

    void acceptConnections();
    void admit(std::unique_ptr<Client> c);
    void serveHttp(HttpConnection& c);
    void receiveLines(Client& c);
    void handleLine(Client& c, const std::string& line);
    void handleDatagrams();
    void dropClient(Client& c);
    void sendRaw(Client& c, const std::string& line);
    void sendLine(Client& c, const char* format, ...);
    void sendValues(Client& c, const std::vector<std::pair<std::string, std::string>>& values);
    void announceObject(Client& to, std::uint32_t id, const Object& o);
    void finishBatch(Client& c);
    Client* findNode(const SNetAddress& node);
    bool nickTaken(const Client& by, const std::string& nick) const;
    static int& recentCount(AddressCounts& counts, std::uint32_t ip, int windowMs);
    std::string readContent(const char* name) const;
    std::string prefix(const Client& from) const;  // "<node =nick "

    Options options_;
    SSocket http_, tcp_, udp_;
    std::vector<std::unique_ptr<HttpConnection>> httpConnections_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::map<std::uint32_t, Object> objects_;
    std::size_t storedBytes_ = 0;
    AddressCounts wrongPasses_, pingReplies_;
    std::uint32_t nextObjectId_ = 0x100;
    std::uint32_t challengeSeed_ = 0;
};
