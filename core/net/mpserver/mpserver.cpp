/*
 * Serves pilots from one thread: an HTTP listener hands out the master configuration and METARs, a
 * TCP listener carries the line protocol, and a UDP socket answers pings and completes logons.
 * Each call of step() makes one pass over nonblocking sockets, with limits on what it takes. A
 * logon starts with USER over TCP, which is answered by a challenge, and ends with a pass packet
 * over UDP. After that, lines are relayed between pilots, and objects are kept so that later
 * arrivals can be told of them. Line handlers only mark a client as closing; step() drops it once
 * they have returned.
 */
#include "core/net/mpserver/mpserver.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "core/net/passcode.h"
#include "platform/system.h"

namespace {

constexpr std::size_t kMaxInput = 4096;  // a longer run without a line end is discarded
// Lines must be shorter than this, so the longest is 503 characters before its newline.
constexpr int kMaxOutLine = 504;
// Where sendValues starts a new OBJVAL line; a single item longer than this still goes out, on a
// line of its own.
constexpr std::size_t kMaxValueLine = 134;
constexpr std::size_t kMaxHttpConnections = 32;
constexpr long kMaxObjectsPerClient = 16;
constexpr std::size_t kMaxChannelsPerClient = 16;
constexpr std::size_t kMaxChannelName = 64;
constexpr std::size_t kMaxCountedAddresses = 4096;
constexpr int kReadPerStep = 4096;       // bytes taken from one connection in one step
constexpr int kDatagramsPerStep = 64;    // datagrams taken in one step; the rest wait
constexpr int kAcceptsPerStep = 64;      // connections taken from each listener in one step

// A value travels in an OBJVAL line of its own at worst: one that could not is refused.
bool relayable(const std::string& tag, const std::string& value) {
    // The two blanks stand before the tag and before the value. Together the two may have up to
    // 495 bytes: 8 + 495 = 503.
    return std::strlen("OBJVAL  ") + tag.size() + value.size() < static_cast<std::size_t>(kMaxOutLine);
}

// The one measure behind storedBytes_: what is added for an object must be taken off by the same
// count when it goes.
std::size_t valueBytes(const std::vector<std::pair<std::string, std::string>>& values) {
    std::size_t n = 0;
    for (const auto& [tag, value] : values) n += tag.size() + value.size();
    return n;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Runs of blanks count as one and no token is ever empty, so callers may look at a token's first
// character unchecked.
std::vector<std::string> splitTokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// Eight digits fill 32 bits exactly, so the shift loses nothing; "1F" gives 31. On false the value
// may already be changed.
bool readHex(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (char c : text) {
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return true;
}

// Nine digits reach at most 999999999, which fits an int. Signs are refused.
bool readDecimal(const std::string& text, int& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A token that does not parse gives an empty string, which nickTaken treats as no name.
std::string unescape(const std::string& token) {
    char out[1024];
    int budget = sizeof out;
    return parseNetToken(token.c_str(), out, &budget) ? std::string(out) : std::string();
}

void replaceAll(std::string& text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again. The key must not be empty.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// Low byte first, whatever the byte order of the machine.
std::uint32_t putLE(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
    return v;
}

}  // namespace

CMpServer::~CMpServer() { stop(); }

// Stops first, so it can be called on a running server. Each socket is opened only if all before
// it succeeded, and any failure closes those already open.
bool CMpServer::start(const Options& options) {
    stop();
    options_ = options;
    SSocketAddress at;
    initSocketAddress(at, options.address, options.httpPort);
    bool ok = openTcpSocket(http_) && bindSocketTo(http_, at) && listenOnSocket(http_, 16) && setSocketBlocking(http_, false);
    at.port = options.tcpPort;
    ok = ok && openTcpSocket(tcp_) && bindSocketTo(tcp_, at) && listenOnSocket(tcp_, 16) && setSocketBlocking(tcp_, false);
    at.port = options.udpPort;
    ok = ok && openUdpSocket(udp_) && bindSocketTo(udp_, at) && setSocketBlocking(udp_, false);
    if (!ok) stop();
    challengeSeed_ = platform::milliseconds() * 2654435761u;
    return ok;
}

// Clients are cut off without DELOBJ lines, since everyone who could receive one goes too.
void CMpServer::stop() {
    closeSocket(http_);
    closeSocket(tcp_);
    closeSocket(udp_);
    for (auto& c : httpConnections_) closeSocket(c->socket);
    httpConnections_.clear();
    for (auto& c : clients_) closeSocket(c->socket);
    clients_.clear();
    objects_.clear();
    storedBytes_ = 0;
    wrongPasses_.clear();
    pingReplies_.clear();
}

int CMpServer::loggedOnCount() const {
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->loggedOn; }));
}

// Datagrams come before lines, so a pilot whose pass packet has just arrived can have lines
// handled in the same step. They also come before the deadline check, so that packet still counts
// when time is nearly up.
void CMpServer::step() {
    if (!isSocketOpen(tcp_)) return;
    acceptConnections();
    for (auto& h : httpConnections_) serveHttp(*h);
    httpConnections_.erase(std::remove_if(httpConnections_.begin(), httpConnections_.end(),
                                          [](const auto& h) { return !isSocketOpen(h->socket); }),
                           httpConnections_.end());
    handleDatagrams();
    // The unsigned difference from connectedAt stays right when the millisecond counter wraps
    // around.
    const std::uint32_t now = platform::milliseconds();
    for (auto& c : clients_)
        if (!c->loggedOn && now - c->connectedAt > static_cast<std::uint32_t>(options_.logonMilliseconds)) c->closing = true;
    for (std::size_t i = 0; i < clients_.size(); ++i) receiveLines(*clients_[i]);
    // Telling the others about dropped objects can mark further clients as closing. One further on
    // in the list goes in this same loop, an earlier one in the next step.
    for (std::size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i]->closing) dropClient(*clients_[i]);
    // dropClient closes the socket and leaves the entry, so the list does not shift while the loop
    // above walks it.
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const auto& c) { return !isSocketOpen(c->socket); }),
                   clients_.end());
}

void CMpServer::acceptConnections() {
    for (int k = 0; k < kAcceptsPerStep; ++k) {
        auto h = std::make_unique<HttpConnection>();
        if (!acceptSocketConnection(http_, h->socket, nullptr)) break;
        setSocketBlocking(h->socket, false);
        // Requests that never finish do not pile up: the oldest gives way.
        if (httpConnections_.size() >= kMaxHttpConnections) httpConnections_.erase(httpConnections_.begin());
        httpConnections_.push_back(std::move(h));
    }
    for (int k = 0; k < kAcceptsPerStep; ++k) {
        auto c = std::make_unique<Client>();
        SSocketAddress from;
        if (!acceptSocketConnection(tcp_, c->socket, &from)) break;
        setSocketBlocking(c->socket, false);
        // The TCP address as the server sees it becomes the client's node: the name for private
        // lines and the owner mark on its objects.
        c->node.ip = from.address.raw();
        c->node.port = from.port;
        c->connectedAt = platform::milliseconds();
        admit(std::move(c));
    }
}

// Makes room at the expense of connections that have not logged on, the oldest first, when too
// many of them wait or the server is full. New clients are added at the back, so the first one
// waiting is the oldest. Pilots are not displaced: when they hold every place, the newcomer is let
// go.
void CMpServer::admit(std::unique_ptr<Client> c) {
    const auto pending = [](const auto& other) { return !other->loggedOn && !other->closing; };
    const auto oldestPending = std::find_if(clients_.begin(), clients_.end(), pending);
    const auto pendingCount = std::count_if(clients_.begin(), clients_.end(), pending);
    // A connection that has not logged on owns no objects and is in no channel: it can go at once.
    if (oldestPending != clients_.end() &&
        (pendingCount >= options_.maxPendingConnections || static_cast<int>(clients_.size()) >= options_.maxConnections))
        clients_.erase(oldestPending);
    if (static_cast<int>(clients_.size()) >= options_.maxConnections) return;  // full of pilots: refused
    clients_.push_back(std::move(c));
}

// Read afresh on each call, so an edited file takes effect without a restart. A missing file gives
// an empty text, not an error.
std::string CMpServer::readContent(const char* name) const {
    std::ifstream in(options_.contentFolder + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The placeholders take this server's own address and ports, so the same content file works
// wherever the server listens.
std::string CMpServer::masterConfiguration() const {
    std::string text = readContent("zyl2-pc-english-backend.txt");
    char host[16];
    formatDottedAddress(options_.address, host);
    replaceAll(text, "{host}", host);
    replaceAll(text, "{http}", std::to_string(httpPort()));
    replaceAll(text, "{tcp}", std::to_string(tcpPort()));
    replaceAll(text, "{udp}", std::to_string(udpPort()));
    return text;
}

// False means the blank line that ends the headers has not arrived yet. Anything but a GET gives
// an empty path, which httpReply answers with 404.
bool readHttpRequest(const std::string& request, std::string* path) {
    if (request.find("\r\n\r\n") == std::string::npos && request.find("\n\n") == std::string::npos) return false;
    const std::vector<std::string> words = splitTokens(request.substr(0, request.find('\n')));
    *path = words.size() >= 2 && words[0] == "GET" ? words[1] : "";
    return true;
}

// The path only chooses between two fixed content files and is not itself opened. The
// configuration is recognised by the part after the last slash, without regard to case; every path
// under /metar/ gets the same text.
std::string CMpServer::httpReply(const std::string& path) const {
    std::string body;
    bool found = false;
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (strcasecmp(name.c_str(), "zyl2-pc-english-backend.txt") == 0) {
        body = masterConfiguration();
        found = true;
    } else if (path.rfind("/metar/", 0) == 0) {
        body = readContent("metar.txt");
        // The time of the request goes into the report, so the file's METARs look current. The
        // stamp is day, hour and minute in UTC: the 5th at 14:07 gives "051407".
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char date[32], stamp[16];
        std::strftime(date, sizeof date, "%Y/%m/%d %H:%M", &utc);
        std::strftime(stamp, sizeof stamp, "%d%H%M", &utc);
        replaceAll(body, "{date}", date);
        replaceAll(body, "{stamp}", stamp);
        found = true;
    }
    const std::string head = found ? "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n\r\n"
                                   : std::string("HTTP/1.0 404 Not Found\r\n\r\n");
    return head + body;
}

// An empty reply means the request is still being read; once the reply is made, later steps only
// send. Both the partial request and the count of bytes sent are kept in the connection between
// steps.
void CMpServer::serveHttp(HttpConnection& c) {
    if (c.reply.empty()) {
        char buffer[1024];
        for (;;) {
            const int n = receiveSocket(c.socket, buffer, sizeof buffer, nullptr);
            if (n > 0) {
                c.request.append(buffer, static_cast<std::size_t>(n));
                if (c.request.size() > kMaxInput) return closeSocket(c.socket);
                continue;
            }
            // A peer that stops sending after a complete request still gets its answer.
            if (n < 0 && c.request.find("\r\n\r\n") == std::string::npos) return closeSocket(c.socket);
            break;
        }
        std::string path;
        if (!readHttpRequest(c.request, &path)) return;
        c.reply = httpReply(path);
    }
    // The reply goes out as the peer takes it: one that reads slowly holds up nobody else.
    const int n = sendSocket(c.socket, c.reply.data() + c.sent, static_cast<int>(c.reply.size() - c.sent), nullptr);
    // A partial send is normal here; the next step goes on from this count.
    if (n > 0) c.sent += static_cast<std::size_t>(n);
    char rest[256];
    // A negative send result alone does not end the connection: the receive must fail too, or
    // pollSocket must report its 4 bit. Otherwise the next step tries again.
    if (c.sent == c.reply.size() || (n < 0 && (receiveSocket(c.socket, rest, sizeof rest, nullptr) < 0 || pollSocket(c.socket) & 4)))
        closeSocket(c.socket);
}

// Either CR or LF ends a line, so CR LF gives an empty line in between, which is skipped. Text
// after the last line end stays in the input until the next read completes it.
void CMpServer::receiveLines(Client& c) {
    // One read a step: a peer that never stops sending holds up nobody else.
    char buffer[kReadPerStep];
    const int n = receiveSocket(c.socket, buffer, sizeof buffer, nullptr);
    if (n < 0) {
        c.closing = true;
        return;
    }
    if (n == 0) return;
    c.input.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t end; (end = c.input.find_first_of("\r\n", start)) != std::string::npos;) {
        const std::string line = c.input.substr(start, end - start);
        start = end + 1;
        if (!line.empty()) handleLine(c, line);
        // Whatever follows a line that closes the client, such as quit, is not handled.
        if (c.closing) return;
    }
    c.input.erase(0, start);
    if (c.input.size() >= kMaxInput) c.input.clear();
}

// Builds the sender part of a relayed line, such as "<node =Ann_Lee ". The nick goes out in the
// escaped form it came in.
std::string CMpServer::prefix(const Client& from) const {
    char text[64];
    formatNetText(text, sizeof text, "<%a ", from.node);
    std::string p = text;
    if (!from.nick.empty()) p += "=" + from.nick + " ";
    return p;
}

// A line that is too long is dropped without notice. A send that takes only part of a line marks
// the client as closing, because the next line would run into the broken one. The client is not
// removed here, since callers are often looping over clients_.
void CMpServer::sendRaw(Client& c, const std::string& line) {
    if (!isSocketOpen(c.socket) || line.size() >= static_cast<std::size_t>(kMaxOutLine)) return;
    const std::string out = line + "\n";
    if (sendSocket(c.socket, out.data(), static_cast<int>(out.size()), nullptr) != static_cast<int>(out.size()))
        c.closing = true;
}

// Takes the verbs of formatNetMessage, among them %a for a node and %q for a class tag. If
// formatting fails or gives nothing, nothing is sent.
void CMpServer::sendLine(Client& c, const char* format, ...) {
    char line[kMaxOutLine];
    va_list args;
    va_start(args, format);
    const int n = formatNetMessage(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) sendRaw(c, line);
}

// Packs pairs into OBJVAL lines and closes the list with "end", which tells the receiver it is
// complete. With 120 characters in the line and an item of 20, the 120 go out first and the item
// starts a new line. An empty list gives just "OBJVAL end".
void CMpServer::sendValues(Client& c, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string line = "OBJVAL";
    for (const auto& [tag, value] : values) {
        const std::string item = " " + tag + " " + value;
        // "OBJVAL" has 6 characters, so the second test keeps an oversized first item from sending
        // an empty line ahead of itself.
        if (line.size() + item.size() > kMaxValueLine && line.size() > 6) {
            sendRaw(c, line);
            line = "OBJVAL";
        }
        line += item;
    }
    if (line.size() + 4 > kMaxValueLine) {
        sendRaw(c, line);
        line = "OBJVAL";
    }
    sendRaw(c, line + " end");
}

// Tells one client of somebody else's object. The sender is built from the node and nick stored
// with the object, so it shows the nick under which the object was made. The request number is
// left out; it goes to the owner alone.
void CMpServer::announceObject(Client& to, std::uint32_t id, const Object& o) {
    char head[128];
    if (formatNetText(head, sizeof head, "NEWOBJ %q %x", static_cast<int>(o.classTag), static_cast<int>(id)) < 0) return;
    char owner[16];
    formatNetText(owner, sizeof owner, "<%a ", o.owner);
    sendRaw(to, owner + (o.nick.empty() ? std::string() : "=" + o.nick + " ") + head);
    sendValues(to, o.values);
}

// Nicknames compare as they read, without regard to case: nobody passes for a pilot who is on.
bool CMpServer::nickTaken(const Client& by, const std::string& nick) const {
    // Compared unescaped, so two spellings of the same name still match. An empty name is never
    // taken, so several clients may go without one.
    const std::string wanted = unescape(nick);
    if (wanted.empty()) return false;
    // Clients still logging on do not hold a name. Two can therefore wait with the same one, which
    // is why the pass packet checks again.
    for (const auto& c : clients_)
        if (c.get() != &by && c->loggedOn && !c->closing && strcasecmp(unescape(c->nick).c_str(), wanted.c_str()) == 0)
            return true;
    return false;
}

// Returns the counter itself, for the caller to raise at once. A window starts with the first
// event and is not extended by later ones: with 1000 ms, an event 1001 ms after the first begins
// again from 0.
int& CMpServer::recentCount(AddressCounts& counts, std::uint32_t ip, int windowMs) {
    const std::uint32_t now = platform::milliseconds();
    const auto expired = [&](const AddressCount& e) { return now - e.since > static_cast<std::uint32_t>(windowMs); };
    // When the table is full, a new address first pushes out entries whose window has passed and,
    // if that frees nothing, the one whose window began longest ago.
    if (counts.size() >= kMaxCountedAddresses && counts.find(ip) == counts.end()) {
        std::erase_if(counts, [&](const auto& e) { return expired(e.second); });
        if (counts.size() >= kMaxCountedAddresses)
            counts.erase(std::max_element(counts.begin(), counts.end(), [&](const auto& x, const auto& y) {
                return now - x.second.since < now - y.second.since;
            }));
    }
    AddressCount& e = counts[ip];
    // A count of 0 also covers the entry the line above has just created.
    if (e.count == 0 || expired(e)) e = AddressCount{now, 0};
    return e.count;
}

CMpServer::Client* CMpServer::findNode(const SNetAddress& node) {
    for (auto& c : clients_)
        if (c->loggedOn && c->node == node && !c->closing) return c.get();
    return nullptr;
}

// Reads the leading tokens that start with '=', '>', '<' or '@', takes the first other token as
// the command and the rest as its parameters. ">#lobby CHAT hi" gives the destination "#lobby",
// the command CHAT and one parameter. Before the logon only USER and quit have an effect.
void CMpServer::handleLine(Client& c, const std::string& text) {
    const std::vector<std::string> tokens = splitTokens(text);
    std::string nick, destination, command;
    std::size_t i = 0;
    for (; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t[0] == '=') nick = t.substr(1);
        else if (t[0] == '>') destination = t.substr(1);
        else if (t[0] == '<' || t[0] == '@') continue;  // a client does not name the sender
        else {
            command = t;
            break;
        }
    }
    if (command.empty()) return;
    const std::vector<std::string> params(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
    const char* cmd = command.c_str();

    if (strcasecmp(cmd, "USER") == 0) {
        // A second USER is ignored, so the nick and challenge the pass code is computed from stay
        // fixed until the logon.
        if (c.authSent) return;
        if (nickTaken(c, nick.substr(0, 60))) {
            sendLine(c, "ERRNICK %s", "Nickname in use");
            c.closing = true;
            return;
        }
        c.nick = nick.substr(0, 60);
        challengeSeed_ = challengeSeed_ * 1103515245u + 12345u;
        c.challenge = challengeSeed_ ^ platform::milliseconds();
        c.authSent = true;
        // Gives the client what its pass packet needs: the challenge, its node as the server sees
        // it, and the UDP port to send to.
        sendLine(c, "AUTH %x %a %d", static_cast<int>(c.challenge), c.node, static_cast<int>(udpPort()));
        return;
    }
    if (strcasecmp(cmd, "quit") == 0) {
        c.closing = true;
        return;
    }
    if (!c.loggedOn) return;
    // The change is not announced; the new nick shows in the prefix of the pilot's later lines.
    // Objects keep the nick they were made under.
    if (strcasecmp(cmd, "NICK") == 0) {
        if (nick.empty()) return;
        if (nickTaken(c, nick.substr(0, 60))) return sendLine(c, "ERRNICK %s", "Nickname in use");
        c.nick = nick.substr(0, 60);
        return;
    }

    // A line addressed to a node goes to that node alone, naming its sender.
    SNetAddress to;
    if (!destination.empty() && destination[0] != '#' && decodeNetAddress(destination.c_str(), &to)) {
        // Whatever the command is, it is passed on from its own token to the end without being
        // interpreted. With no such pilot on, the line is dropped and the sender gets no answer.
        if (Client* target = findNode(to)) {
            std::string rest = ">" + destination;
            for (std::size_t k = i; k < tokens.size(); ++k) rest += " " + tokens[k];
            sendRaw(*target, prefix(c) + rest);
        }
        return;
    }
    if (strcasecmp(cmd, "ping") == 0) return sendLine(c, "PONG");
    // Names are compared exactly, so "#Lobby" and "#lobby" are two channels. A repeated JOIN and a
    // PART from a channel not joined change nothing.
    if (strcasecmp(cmd, "JOIN") == 0 || strcasecmp(cmd, "PART") == 0) {
        if (params.empty() || params[0][0] != '#' || params[0].size() > kMaxChannelName) return;
        auto at = std::find(c.channels.begin(), c.channels.end(), params[0]);
        if (strcasecmp(cmd, "JOIN") == 0 && at == c.channels.end() && c.channels.size() < kMaxChannelsPerClient)
            c.channels.push_back(params[0]);
        if (strcasecmp(cmd, "PART") == 0 && at != c.channels.end()) c.channels.erase(at);
        return;
    }
    if (strcasecmp(cmd, "CHAT") == 0) {
        // Only the first parameter is relayed, so the text must be a single escaped token. The
        // sender need not be in the channel, and does not get its own line back.
        if (params.empty() || destination.empty() || destination[0] != '#') return;
        for (auto& other : clients_) {
            if (other.get() == &c || !other->loggedOn) continue;
            const auto& ch = other->channels;
            if (std::find(ch.begin(), ch.end(), destination) != ch.end())
                sendRaw(*other, prefix(c) + ">" + destination + " CHAT " + params[0]);
        }
        return;
    }
    if (strcasecmp(cmd, "MOTD") == 0) {
        // The lines are collected first because the opening MOTD line announces how many follow.
        std::vector<std::string> lines;
        std::istringstream in(readContent("motd.txt"));
        for (std::string l; std::getline(in, l) && lines.size() < 50;) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l.substr(0, 200));
        }
        sendLine(c, "MOTD %d %d", static_cast<int>(lines.size()), 1);
        for (const std::string& l : lines) sendLine(c, "MOTD %s", l.c_str());
        return;
    }
    if (strcasecmp(cmd, "NEWOBJ") == 0 || strcasecmp(cmd, "OBJCHG") == 0) {
        // NEWOBJ and OBJCHG only open a batch; the OBJVAL lines after them fill it, and "end"
        // applies it. Resetting it first means that a refused opening leaves mode 0, so the values
        // that follow it are ignored.
        c.batch = Batch{};
        const bool isNew = strcasecmp(cmd, "NEWOBJ") == 0;
        if (isNew) {
            if (params.empty() || !(c.batch.classTag = readNetTag(params[0].c_str(), true))) return;
            if (params.size() > 1 && !readHex(params[1], c.batch.requestId)) return;
            c.batch.mode = 1;
        } else {
            std::uint32_t id;
            if (params.empty() || !readHex(params[0], id)) return;
            auto o = objects_.find(id);
            if (o == objects_.end() || o->second.owner != c.node) return;  // only the owner changes it
            c.batch.objectId = id;
            c.batch.mode = 2;
        }
        return;
    }
    if (strcasecmp(cmd, "OBJVAL") == 0) {
        if (c.batch.mode == 0) return;
        // Tags stand at the even places, so a value that reads "end" does not finish the batch. A
        // pair past the hundredth, or too long to relay, is left out while the others stay.
        for (std::size_t k = 0; k < params.size(); k += 2) {
            if (params[k] == "end") return finishBatch(c);
            if (k + 1 >= params.size()) break;
            if (c.batch.values.size() < 100 && relayable(params[k], params[k + 1]))
                c.batch.values.emplace_back(params[k], params[k + 1]);
        }
        return;
    }
    if (strcasecmp(cmd, "DELOBJ") == 0) {
        std::uint32_t id;
        if (params.size() != 1 || !readHex(params[0], id)) return;
        auto o = objects_.find(id);
        if (o == objects_.end() || o->second.owner != c.node) return;
        // Taken off before the erase, which ends the values being counted.
        storedBytes_ -= valueBytes(o->second.values);
        objects_.erase(o);
        for (auto& other : clients_)
            if (other.get() != &c && other->loggedOn) sendRaw(*other, prefix(c) + "DELOBJ " + params[0]);
        return;
    }
    // Answers with one QR line for each pilot from row `first`, at most `count` of them, between
    // QRBEG and QREND. QREND carries the number of all pilots on, so the client can page: with 5
    // pilots, first 2 and count 2, rows 2 and 3 go out and QREND says 5.
    if (strcasecmp(cmd, "QUERY") == 0) {
        std::uint32_t queryId;
        int first = 0, count = 0;
        if (params.size() < 4 || !readHex(params[0], queryId) || !readDecimal(params[1], first) ||
            !readDecimal(params[2], count))
            return;
        std::vector<std::string> tags;
        std::stringstream list(params[3]);
        for (std::string tag; std::getline(list, tag, ',') && tags.size() < 16;) tags.push_back(tag);
        sendLine(c, "QRBEG %x %d %r", static_cast<int>(queryId), first, params[3].c_str());
        int row = 0, sent = 0;
        for (auto& other : clients_) {
            if (!other->loggedOn) continue;
            // The row is counted before either test can skip it, which keeps the total right.
            if (row++ < first || sent >= count) continue;
            std::string line = "QR";
            for (const std::string& tag : tags) {
                // Stands in for a value nobody has set, so each tag asked for keeps its column.
                std::string value = "%00";
                if (tag == "addr") {
                    char a[9];
                    encodeNetAddress(other->node, a);
                    value = a;
                } else if (tag == "nick" && !other->nick.empty()) {
                    value = other->nick;
                } else {
                    // Any other tag is looked up in the pilot's objects; if several have it, the
                    // last one found counts.
                    for (const auto& [id, o] : objects_) {
                        if (o.owner != other->node) continue;
                        for (const auto& [t, v] : o.values)
                            if (t == tag) value = v;
                    }
                }
                line += " " + value;
            }
            sendRaw(c, line);
            ++sent;
        }
        sendLine(c, "QREND %d", row);
        return;
    }
}

void CMpServer::finishBatch(Client& c) {
    // Moved out and reset at once, so whichever way this ends, further values need a new NEWOBJ or
    // OBJCHG.
    Batch batch = std::move(c.batch);
    c.batch = Batch{};
    if (batch.mode == 1) {
        // A pilot flies a vehicle or two: a client cannot fill the server with objects.
        const auto owned = std::count_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.second.owner == c.node; });
        if (owned >= kMaxObjectsPerClient) return;
        const std::size_t bytes = valueBytes(batch.values);
        // The limit covers the values of all clients' objects together. A refused object is not
        // answered.
        if (storedBytes_ + bytes > options_.maxStoredBytes) return;
        storedBytes_ += bytes;
        const std::uint32_t id = nextObjectId_++;
        Object& o = objects_[id];
        o.owner = c.node;
        o.nick = c.nick;
        o.classTag = batch.classTag;
        o.values = batch.values;
        // The owner learns its object's id from the answer that names its request.
        sendLine(c, "NEWOBJ %q %x %x", static_cast<int>(o.classTag), static_cast<int>(id), static_cast<int>(batch.requestId));
        // The owner already has the values, so its list is closed empty.
        sendRaw(c, "OBJVAL end");
        for (auto& other : clients_)
            if (other.get() != &c && other->loggedOn) announceObject(*other, id, o);
    } else if (batch.mode == 2) {
        // Looked up again because the owner may have sent DELOBJ between OBJCHG and "end".
        auto it = objects_.find(batch.objectId);
        if (it == objects_.end()) return;
        std::vector<std::pair<std::string, std::string>> relayed;
        for (const auto& item : batch.values) {
            auto& stored = it->second.values;
            auto at = std::find_if(stored.begin(), stored.end(), [&](const auto& v) { return v.first == item.first; });
            if (at == stored.end() && stored.size() >= 100) {  // relayed, not kept
                relayed.push_back(item);
                continue;
            }
            const std::size_t before = at != stored.end() ? at->first.size() + at->second.size() : 0;
            const std::size_t after = item.first.size() + item.second.size();
            // Only growth is measured against the limit, so a value can still shrink when the
            // store is full. For the tag "alt", going from "900" to "12000" means 6 bytes before,
            // 8 after and a growth of 2.
            if (after > before && storedBytes_ + (after - before) > options_.maxStoredBytes) continue;
            if (at != stored.end()) at->second = item.second;
            else stored.push_back(item);
            // Adding before subtracting keeps the unsigned sum from passing below zero.
            storedBytes_ = storedBytes_ + after - before;
            relayed.push_back(item);
        }
        // A change that came without values is still relayed, as its heading and "OBJVAL end".
        if (relayed.empty() && !batch.values.empty()) return;  // all of it refused
        char head[32];
        formatNetText(head, sizeof head, "OBJCHG %x", static_cast<int>(batch.objectId));
        for (auto& other : clients_) {
            if (other.get() == &c || !other->loggedOn) continue;
            sendRaw(*other, prefix(c) + head);
            sendValues(*other, relayed);
        }
    }
}

void CMpServer::handleDatagrams() {
    unsigned char packet[1024];
    for (int k = 0; k < kDatagramsPerStep; ++k) {
        SSocketAddress from;
        const int n = receiveSocket(udp_, packet, sizeof packet, &from);
        if (n <= 0) return;
        // Six bytes are the shortest packet: two of header and a four-letter tag.
        if (n < 6 || !(packet[0] & 0x80) || (packet[0] & 0x30)) continue;
        // The length has 12 bits, the upper four in the first byte: 0xC0 0x20 means 32. Bytes
        // received beyond it are ignored, while a length greater than what arrived drops the
        // packet.
        const int size = (packet[0] & 0x0F) * 256 + packet[1];
        if (size < 6 || size > n) continue;
        // The stamp to be returned lies in bytes 10 to 13, hence at least 14.
        if (std::memcmp(packet + 2, "sprq", 4) == 0 && size >= 14) {
            const bool pilot = std::any_of(clients_.begin(), clients_.end(), [&](const auto& c) {
                return c->loggedOn && c->udp.address == from.address && c->udp.port == from.port;
            });
            // Pilots are known by the UDP address they logged on from and are not counted; other
            // addresses get a limited number of replies a second.
            if (!pilot && ++recentCount(pingReplies_, from.address.raw(), 1000) > options_.pingRepliesPerSecond) continue;
            unsigned char reply[32] = {};
            reply[0] = 0xC0;
            reply[1] = sizeof reply;
            std::memcpy(reply + 2, "sprp", 4);
            const std::uint32_t ip = options_.address.raw();
            std::memcpy(reply + 6, &ip, 4);
            reply[10] = static_cast<unsigned char>(udpPort());
            reply[11] = static_cast<unsigned char>(udpPort() >> 8);
            std::memcpy(reply + 12, packet + 10, 4);  // the stamp of the ping answered
            putLE(reply + 24, static_cast<std::uint32_t>(loggedOnCount()));
            putLE(reply + 28, static_cast<std::uint32_t>(objects_.size()));
            sendSocket(udp_, reply, sizeof reply, &from);
            continue;
        }
        SNetAddress node;
        std::uint32_t code;
        if (!readPassPacket(packet, size, &node, &code)) continue;
        // Looked up with find, not recentCount, so that checking an address does not add it to the
        // table.
        const auto guessed = wrongPasses_.find(from.address.raw());
        if (guessed != wrongPasses_.end() && guessed->second.count >= options_.maxWrongPasses &&
            platform::milliseconds() - guessed->second.since <= static_cast<std::uint32_t>(options_.wrongPassMilliseconds))
            continue;  // this address has guessed enough for now
        for (auto& c : clients_) {
            if (!c->authSent || c->loggedOn || c->closing || c->node != node) continue;
            const std::string nick = unescape(c->nick);
            // The code is computed from the node, the challenge and the unescaped nick, so it fits
            // only this one logon.
            if (computePassCode(c->node, c->challenge, nick.c_str()) != code) {
                ++recentCount(wrongPasses_, from.address.raw(), options_.wrongPassMilliseconds);
                break;
            }
            if (nickTaken(*c, c->nick)) {  // another took it since the challenge
                sendLine(*c, "ERRNICK %s", "Nickname in use");
                c->closing = true;
                break;
            }
            // Kept so that later pings from this address are recognised as a pilot's.
            c->udp = from;
            c->loggedOn = true;
            char address[22];
            formatSocketAddress(from, address);
            sendLine(*c, "USRUDP %r", address);
            // The newcomer is told of every object that already exists; later ones reach it as
            // they are made.
            for (const auto& [id, o] : objects_) announceObject(*c, id, o);
            break;
        }
    }
}

// Takes the client's objects away, tells the remaining pilots and closes the socket; step() then
// removes the entry. The client must still be whole here, because prefix() names it as the sender
// of each DELOBJ.
void CMpServer::dropClient(Client& c) {
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it->second.owner != c.node) {
            ++it;
            continue;
        }
        char line[32];
        formatNetText(line, sizeof line, "DELOBJ %x", static_cast<int>(it->first));
        for (auto& other : clients_)
            if (other.get() != &c && other->loggedOn && !other->closing) sendRaw(*other, prefix(c) + line);
        storedBytes_ -= valueBytes(it->second.values);
        // The erase returns the next entry, so the loop moves on by itself only past objects of
        // other owners.
        it = objects_.erase(it);
    }
    c.loggedOn = false;
    closeSocket(c.socket);
}
