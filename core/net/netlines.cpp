// The protocol of the server connection: reading received lines into records and handling
// their commands, the logon replies, and the senders with the OBJVAL batches and queries.
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/net/netcodec.h"
#include "core/net/netlines.h"
#include "core/net/netstate.h"
#include "core/net/nettransport.h"
#include "support/tag.h"

namespace {

struct SProtocolState {
    char lineTokens[1024];
    SPosition linePosition;
    int valueMode = 0;  // 0 no batch, 1 new object, 2 change
    SNetNewObject newObject{};
    SNetObjectChange objectChange{};
    SNetValue values[kMaxBatchValues];
    char valueText[kBatchTextSize];
    int valueTextUsed = 0;
    char sendBatch[128] = "";
    int sendPosition = -1;
    std::uint32_t queryTags[kMaxQueryTags] = {};
    int queryTagCount = 0;
    char queryConditions[512] = "";
    std::uint32_t resultQueryId = 0;
    int resultRow = -1;
    std::uint32_t resultTags[kMaxQueryTags] = {};
    int resultTagCount = 0;
    int motdCount = -1;
    int motdLine = -1;
    std::uint32_t motdId = 0;
};

SProtocolState proto;

// The word against a command of upper-case letters, in any case.
bool sameNoCase(const char* word, const char* command) {
    for (; *word && *command; ++word, ++command)
        if ((*word | 0x20) != (*command | 0x20)) return false;
    return *word == *command;
}

// Numbers read as scanf reads them: leading white space and a sign, then digits; what
// follows is ignored. Out of range fails.
bool readHex(const char* text, std::uint32_t& out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 16);
    if (end == text || errno == ERANGE || v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

bool readDecimal(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v < low || v > high) return false;
    out = v;
    return true;
}

bool readInt(const char* text, int& out) {
    long long v = 0;
    if (!readDecimal(text, INT32_MIN, INT32_MAX, v)) return false;
    out = static_cast<int>(v);
    return true;
}

void formatDotted(const SNetAddress& a, char* out, std::size_t size) {
    std::uint8_t o[4];
    std::memcpy(o, &a.ip, 4);
    std::snprintf(out, size, "%u.%u.%u.%u:%u", o[0], o[1], o[2], o[3], static_cast<unsigned>(a.port));
}

void clearResultContext() {
    proto.resultQueryId = 0;
    proto.resultTagCount = 0;
    proto.resultRow = -1;
}

void emptyBatch() {
    proto.valueMode = 0;
    proto.valueTextUsed = 0;
}

void deliverBatch() {
    if (proto.valueMode == 1) {
        CNetwork::fireEvent(kNetEventNewObject, &proto.newObject);
    } else if (proto.valueMode == 2) {
        CNetwork::fireEvent(kNetEventObjectChange, &proto.objectChange);
    }
}

int& batchCount() { return proto.valueMode == 1 ? proto.newObject.valueCount : proto.objectChange.valueCount; }

void handleObjectValues(const SNetLine& line) {
    if (proto.valueMode == 0) return;
    for (int i = 0; i < line.paramCount; i += 2) {
        const char* tag = line.params[i];
        if (sameNoCase(tag, "END")) {
            deliverBatch();
            emptyBatch();
            return;
        }
        if (i + 1 >= line.paramCount) return;
        if (std::strlen(tag) != 4) {
            emptyBatch();
            return;
        }
        const char* value = line.params[i + 1];
        const int length = static_cast<int>(std::strlen(value)) + 1;
        if (length > kBatchTextSize) continue;  // can never be held
        if (batchCount() >= kMaxBatchValues || proto.valueTextUsed + length > kBatchTextSize) {
            // A full batch is delivered as it stands; the rest go on as changes of the object.
            const std::uint32_t id = proto.valueMode == 1 ? proto.newObject.objectId : proto.objectChange.objectId;
            const SNetAddress sender = proto.valueMode == 1 ? proto.newObject.owner : proto.objectChange.sender;
            deliverBatch();
            if (proto.valueMode == 0) return;  // a hook ended the connection
            proto.objectChange = SNetObjectChange{id, 0, proto.values, sender};
            proto.valueMode = 2;
            proto.valueTextUsed = 0;
        }
        SNetValue& v = proto.values[batchCount()++];
        v = SNetValue{};
        v.tag = static_cast<std::int32_t>(makeTag(tag));
        v.kind = SNetValue::kText;
        v.text = proto.valueText + proto.valueTextUsed;
        std::memcpy(v.text, value, static_cast<std::size_t>(length));
        proto.valueTextUsed += length;
    }
}

void handleNewObject(const SNetLine& line) {
    if (line.paramCount < 2) return;
    proto.newObject = SNetNewObject{};
    proto.valueMode = 1;
    proto.valueTextUsed = 0;
    proto.newObject.owner = line.sender;
    bool ok = readHex(line.params[0], proto.newObject.classTag) && readHex(line.params[1], proto.newObject.objectId) &&
              (line.paramCount < 3 || readHex(line.params[2], proto.newObject.requestId));
    if (!ok) {
        // Bad identifiers leave no batch: later OBJVAL lines are ignored.
        emptyBatch();
        return;
    }
    if (line.nick) std::snprintf(proto.newObject.nick, sizeof proto.newObject.nick, "%s", line.nick);
    proto.newObject.valueCount = 0;
    proto.newObject.values = proto.values;
}

void handleObjectChange(const SNetLine& line) {
    if (line.paramCount < 1) return;
    proto.objectChange = SNetObjectChange{};
    proto.objectChange.sender = line.sender;
    proto.valueMode = 2;
    proto.valueTextUsed = 0;
    if (!readHex(line.params[0], proto.objectChange.objectId)) {
        emptyBatch();
        return;
    }
    proto.objectChange.valueCount = 0;
    proto.objectChange.values = proto.values;
}

void handleQueryBegin(const SNetLine& line) {
    const char* failure = nullptr;
    std::uint32_t id = 0;
    long long first = 0;
    if (proto.resultRow >= 0)
        failure = "Received QRBEG, but previous query context still active!";
    else if (line.paramCount < 3)
        failure = "Received QRBEG with invalid number of parms";
    else if (!readHex(line.params[0], id))
        failure = "Received QRBEG with invalid queryId";
    else if (!readDecimal(line.params[1], 0, INT32_MAX, first))
        failure = "Received QRBEG with invalid firstIndexReturned";
    if (!failure) {
        proto.resultTagCount = 0;
        const char* p = line.params[2];
        for (;;) {
            if (proto.resultTagCount == kMaxQueryTags) break;
            const std::uint32_t tag = readNetTag(p, false);
            if (tag == 0 || (p[4] != ',' && p[4] != 0)) {
                failure = "Received QRBEG with invalid infoReturned";
                break;
            }
            proto.resultTags[proto.resultTagCount++] = tag;
            if (p[4] == 0) break;
            p += 5;
        }
    }
    if (failure) {
        CNetwork::netMessage("%s", failure);
        clearResultContext();
        return;
    }
    proto.resultQueryId = id;
    proto.resultRow = static_cast<int>(first);
}

void handleQueryRow(const SNetLine& line) {
    if (proto.resultRow < 0) {
        CNetwork::netMessage("Received QR, but no query result context established!");
        return;
    }
    SNetValue rowValues[kMaxQueryTags];
    SNetQueryResult r{proto.resultQueryId, proto.resultRow, -1, 0, SNetAddress{}, 0, rowValues};
    const int n = std::min(line.paramCount, proto.resultTagCount);
    for (int i = 0; i < n; ++i) {
        if (proto.resultTags[i] == makeTag("addr")) {
            decodeNetAddress(line.params[i], &r.node);
            continue;
        }
        SNetValue& v = rowValues[r.valueCount++];
        v.tag = static_cast<std::int32_t>(proto.resultTags[i]);
        v.kind = SNetValue::kText;
        v.text = line.params[i];
    }
    ++proto.resultRow;
    CNetwork::fireEvent(kNetEventQueryResult, &r);
}

void handleQueryEnd(const SNetLine& line) {
    if (proto.resultRow < 0) {
        CNetwork::netMessage("Received QREND, but no query result context established!");
        return;
    }
    int total = proto.resultRow;
    if (line.paramCount >= 1 && !readInt(line.params[0], total)) total = proto.resultRow;
    SNetQueryResult r{proto.resultQueryId, -1, total, 0, SNetAddress{}, 0, nullptr};
    clearResultContext();
    CNetwork::fireEvent(kNetEventQueryResult, &r);
}

void handleMotd(const SNetLine& line) {
    if (line.paramCount == 0) {
        proto.motdCount = proto.motdLine = -1;
        return;
    }
    if (line.paramCount >= 2) {
        int count = 0;
        long long id = 0;
        if (!readInt(line.params[0], count) || !readDecimal(line.params[1], 0, 0xFFFFFFFFll, id)) {
            proto.motdCount = -1;
            CNetwork::netMessage("Received invalid MOTD header");
            return;
        }
        proto.motdCount = count;
        proto.motdId = static_cast<std::uint32_t>(id);
        if (count == 0) {
            SNetMotdLine m{-1, 0, nullptr, proto.motdId};
            CNetwork::fireEvent(kNetEventMotd, &m);
        } else {
            proto.motdLine = 0;
        }
        return;
    }
    SNetMotdLine m{proto.motdLine, proto.motdCount, line.params[0], proto.motdId};
    ++proto.motdLine;
    CNetwork::fireEvent(kNetEventMotd, &m);
}

void handleAdmin(const SNetLine& line) {
    int flag = 0;
    if (line.paramCount < 1 || !readInt(line.params[0], flag)) {
        CNetwork::netMessage("Received invalid ADMIN message - ignoring");
        return;
    }
    SNetAdminNotice notice{line.sender, flag != 0, line.nick, line.paramCount >= 2 ? line.params[1] : nullptr};
    CNetwork::fireEvent(kNetEventAdmin, &notice);
}

}  // namespace

void resetProtocolState() {
    proto.sendPosition = -1;
    emptyBatch();
    clearResultContext();
    CNetwork::resetQuery();
    proto.motdCount = proto.motdLine = -1;
}

// ---------------------------------------------------------------- received lines

void CNetwork::handleLine(char* text) {
    SNetLine line{};
    line.server = line.sender = netState.serverAddress;
    line.receivedAt = readClock();
    line.text = text;
    int budget = static_cast<int>(sizeof proto.lineTokens);
    const char* p = text;
    for (;;) {
        while (isNetWhite(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        // Parameters past the sixteenth are not read.
        if (line.paramCount == kMaxLineParams) break;
        char* token = proto.lineTokens + (sizeof proto.lineTokens - static_cast<std::size_t>(budget));
        p = parseNetToken(p, token, &budget);
        if (!p) return;
        if (line.command) {
            line.params[line.paramCount++] = token;
            continue;
        }
        switch (token[0]) {
        case '<':
            if (std::strlen(token + 1) > 255 || !decodeNetAddress(token + 1, &line.sender)) return;
            break;
        case '=':
            line.nick = token + 1;
            break;
        case '>':
            line.channel = token[1] == '#' ? token + 1 : nullptr;
            break;
        case '@':
            if (std::strlen(token + 1) <= 59 && decodeNetPosition(&proto.linePosition, token + 1))
                line.position = &proto.linePosition;
            break;
        default:
            line.command = token;
            break;
        }
    }
    if (!line.command) return;
    fireEvent(kNetEventLine, &line);
    const char* c = line.command;
    if (sameNoCase(c, "AUTH")) {
        handleAuth(line.paramCount, line.params);
    } else if (sameNoCase(c, "USRUDP")) {
        handleUsrUdp(line.paramCount, line.params);
    } else if (sameNoCase(c, "CHAT")) {
        if (line.paramCount >= 1) {
            SNetChatLine chat{&line, line.params[0]};
            fireEvent(kNetEventChat, &chat);
        }
    } else if (sameNoCase(c, "PING")) {
        netMessage("Rx PING");
        if (line.sender == line.server) {
            if (line.paramCount >= 1)
                sendLine("PONG %s", line.params[0]);
            else
                sendLine("PONG");
        } else if (line.paramCount >= 1) {
            sendLine(">%a PONG %s", line.sender, line.params[0]);
        } else {
            sendLine(">%a PONG", line.sender);
        }
    } else if (sameNoCase(c, "NEWOBJ")) {
        handleNewObject(line);
    } else if (sameNoCase(c, "OBJCHG")) {
        handleObjectChange(line);
    } else if (sameNoCase(c, "OBJVAL")) {
        handleObjectValues(line);
    } else if (sameNoCase(c, "DELOBJ")) {
        SNetDeleteObject deleted{0, line.sender};
        if (line.paramCount == 1 && readHex(line.params[0], deleted.objectId)) fireEvent(kNetEventDeleteObject, &deleted);
    } else if (sameNoCase(c, "QRBEG")) {
        handleQueryBegin(line);
    } else if (sameNoCase(c, "QR")) {
        handleQueryRow(line);
    } else if (sameNoCase(c, "QREND")) {
        handleQueryEnd(line);
    } else if (sameNoCase(c, "MOTD")) {
        handleMotd(line);
    } else if (sameNoCase(c, "ADMIN")) {
        handleAdmin(line);
    } else if ((c[0] | 0x20) == 'e' && (c[1] | 0x20) == 'r' && (c[2] | 0x20) == 'r') {
        netMessage("Error: %s", text);
        SNetError error{line.command, line.paramCount, {}};
        std::memcpy(error.params, line.params, sizeof error.params);
        fireEvent(kNetEventError, &error);
    }
}

void CNetwork::handleAuth(int count, char** params) {
    netMessage("Rx AUTH message from server");
    if (netState.logonPhase != 2 || count < 3) return;
    std::uint32_t challenge = 0;
    long long port = 0;
    if (!readHex(params[0], challenge)) return;
    // The node is kept as it decodes, even when the port then fails.
    if (!decodeNetAddress(params[1], &netState.nodeAddress)) return;
    if (!readDecimal(params[2], 0, 65535, port)) return;
    netState.serverUdpAddress = SNetAddress{netState.serverAddress.ip, static_cast<std::uint16_t>(port)};
    char text[32];
    netMessage("Our node ID will be %s", params[1]);
    formatDotted(netState.nodeAddress, text, sizeof text);
    netMessage("Our TCP address to the outside world is %s", text);
    formatDotted(netState.serverUdpAddress, text, sizeof text);
    netMessage("Server is listening for UDP at %s", text);
    setNetStatus(netState.serverStatus, "Authenticating to server %s...", netState.servers[netState.currentServer].host);
    netState.logonPhase = 3;
    netState.passCode = passCode(netState.nodeAddress, challenge, netState.nick);
    netState.lastPass = clockStampBefore(readClock(), 999.0f);
    netState.passInterval = 0.3f;
}

void CNetwork::getNodeIdText(char* buffer) {
    if (netState.nodeAddress.ip == 0 || netState.nodeAddress.port == 0) {
        buffer[0] = 0;
        return;
    }
    encodeNetAddress(netState.nodeAddress, buffer);
}

// ---------------------------------------------------------------- senders

namespace {

int sendFormatted(const char* format, va_list args) {
    CNetTransport& t = netTransport();
    if (!t.tcpOpen()) return -1;
    char line[504];
    const int n = formatNetMessage(line, static_cast<int>(sizeof line), format, args);
    if (n < 0) {
        CNetwork::dropServerConnection();
        std::snprintf(netState.serverStatus, sizeof netState.serverStatus, "%s", "Tried to send invalid message");
        return -1;
    }
    if (n == 0) return 0;
    line[n] = '\n';
    t.sendTcp(line, n + 1);
    netState.lastSend = readClock();
    return n + 1;
}

void sendBatchLine() {
    CNetwork::sendLine("OBJVAL%r", proto.sendBatch);
    proto.sendPosition = 0;
    proto.sendBatch[0] = 0;
}

// Appends " item" to the send batch, sending the batch first when the item does not fit.
void appendToBatch(const char* item, int length) {
    if (proto.sendPosition + length + 1 > 127 && proto.sendPosition > 0) sendBatchLine();
    if (proto.sendPosition < 0) return;  // the connection ended while sending
    proto.sendBatch[proto.sendPosition++] = ' ';
    std::memcpy(proto.sendBatch + proto.sendPosition, item, static_cast<std::size_t>(length) + 1);
    proto.sendPosition += length;
}

}  // namespace

int CNetwork::sendLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = sendFormatted(format, args);
    va_end(args);
    return n;
}

bool CNetwork::joinChannel(const char* name) {
    if (netState.serverState != 3 || !name || name[0] != '#') return false;
    return sendLine("JOIN %s", name) > 0;
}

void CNetwork::partChannel(const char* name) { sendLine("PART %s", name); }

void CNetwork::sendPrivateChat(const SNetAddress& node, const char* text) { sendLine(">%a CHAT %s", node, text); }

void CNetwork::sendChannelChat(const char* destination, const char* text) {
    sendLine(">%s CHAT %s", destination, text);
}

void CNetwork::requestMotd() { sendLine("MOTD"); }

void CNetwork::sendNewObject(std::uint32_t classTag, std::uint32_t requestId) {
    sendLine("NEWOBJ %q %x", classTag, requestId);
    proto.sendPosition = 0;
    proto.sendBatch[0] = 0;
}

void CNetwork::sendObjectChange(std::uint32_t objectId) {
    sendLine("OBJCHG %x", objectId);
    proto.sendPosition = 0;
    proto.sendBatch[0] = 0;
}

int CNetwork::addObjectValue(std::uint32_t tag, const char* format, ...) {
    if (proto.sendPosition < 0) return proto.sendPosition;
    char item[128];
    const int head = formatNetText(item, static_cast<int>(sizeof item), "%q ", tag);
    if (head < 0) return head;
    va_list args;
    va_start(args, format);
    const int body = formatNetMessage(item + head, static_cast<int>(sizeof item) - head, format, args);
    va_end(args);
    if (body < 0) return body;
    const int length = head + body;
    if (length >= 127) return 0;
    appendToBatch(item, length);
    return proto.sendPosition;
}

int CNetwork::addObjectText(std::uint32_t tag, const char* text) { return addObjectValue(tag, "%s", text); }
int CNetwork::addObjectInt(std::uint32_t tag, int value) { return addObjectValue(tag, "%d", value); }
int CNetwork::addObjectPosition(std::uint32_t tag, const SPosition& position) {
    return addObjectValue(tag, "%p", position);
}
int CNetwork::addObjectVector(std::uint32_t tag, double x, double y, double z) {
    return addObjectValue(tag, "%v", x, y, z);
}
int CNetwork::addObjectAngles(std::uint32_t tag, double a0, double a1, double a2) {
    return addObjectValue(tag, "%e", a0, a1, a2);
}

void CNetwork::endObjectValues() {
    if (proto.sendPosition < 0) return;
    appendToBatch("end", 3);
    if (proto.sendPosition < 0) return;
    sendBatchLine();
    proto.sendPosition = -1;
}

void CNetwork::sendDeleteObject(std::uint32_t objectId) { sendLine("DELOBJ %x", objectId); }

void CNetwork::resetQuery() {
    proto.queryTags[0] = makeTag("addr");
    proto.queryTagCount = 1;
    proto.queryConditions[0] = 0;
}

int CNetwork::addQueryTag(std::uint32_t tag) {
    for (int i = 0; i < proto.queryTagCount; ++i)
        if (proto.queryTags[i] == tag) return i;
    if (proto.queryTagCount >= kMaxQueryTags) return kMaxQueryTags;
    proto.queryTags[proto.queryTagCount] = tag;
    return proto.queryTagCount++;
}

int CNetwork::addQueryCondition(const char* text) {
    const std::size_t used = std::strlen(proto.queryConditions);
    const int n = formatNetText(proto.queryConditions + used, static_cast<int>(sizeof proto.queryConditions - used),
                                " %s", text);
    if (n < 0) proto.queryConditions[used] = 0;
    return n;
}

void CNetwork::sendQuery(std::uint32_t queryId, int firstRow, int rowCount) {
    char tags[kMaxQueryTags * 5 + 1];
    int n = 0;
    for (int i = 0; i < proto.queryTagCount; ++i) {
        if (i > 0) tags[n++] = ',';
        char t[5];
        tagToString(proto.queryTags[i], t);
        std::memcpy(tags + n, t, 4);
        n += 4;
    }
    tags[n] = 0;
    sendLine("QUERY %x %d %d %s%r", queryId, firstRow, rowCount, tags, proto.queryConditions);
    resetQuery();
}
