// The protocol of the server connection: reading received lines into records and handling
// their commands, the logon replies, and the senders with the OBJVAL batches and queries.
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/net/netcodec.h"
#include "core/net/netlines.h"
#include "core/net/netstate.h"
#include "core/net/nettransport.h"
#include "support/tag.h"

namespace {

constexpr int kLineTokenBytes = 1024;

struct SProtocolState {
    // The texts of a line's tokens, and eight spare bytes: the token reader writes, and the
    // command lookup reads, eight bytes at a time.
    char lineTokens[kLineTokenBytes + 8];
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

// The commands handled here. A command word is folded to lower case and packed into one number,
// its first character lowest, so one look-up finds it; only letters fold to letters, so a word
// packs to a command's number exactly when it is that command in some case. The words are read
// eight bytes at once from the token pool, which has room past every token for that.
enum class ECommand {
    kOther, kAuth, kUsrUdp, kChat, kPing, kNewObj, kObjChg, kObjVal, kDelObj, kQrBeg, kQr, kQrEnd, kMotd, kAdmin
};

constexpr std::uint64_t packWord(const char* word) {
    std::uint64_t key = 0;
    for (int i = 0; word[i]; ++i) {
        if (i == 8) return 0;  // longer than any command
        key |= std::uint64_t(static_cast<unsigned char>(word[i]) | 0x20) << (8 * i);
    }
    return key;
}

// A line's tokens lie in the pool, which has room to read eight bytes past the end of each:
// a token is read and measured eight bytes at a time.
std::uint64_t tokenWord(const char* token) {
    std::uint64_t x;
    std::memcpy(&x, token, 8);
    return x;
}

// The place of the first zero byte of eight, the first lowest; 8 when none is.
int firstZeroByte(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t ends = (x - kOnes) & ~x & (kOnes * 0x80);  // the first is exact
    return ends ? std::countr_zero(ends) / 8 : 8;
}

int tokenLength(const char* token) {
    for (int n = 0;; n += 8)
        if (const int zero = firstZeroByte(tokenWord(token + n)); zero < 8) return n + zero;
}

// The commands by their packed words, in a table of 32 slots: a word's slot is the top five
// bits of its product with a multiplier that gives every command a slot of its own, so one
// comparison tells whether the word is the command of its slot.
struct SCommandWord {
    std::uint64_t key;
    ECommand command;
};

constexpr SCommandWord kCommandWords[] = {
    {packWord("AUTH"), ECommand::kAuth},     {packWord("USRUDP"), ECommand::kUsrUdp}, {packWord("CHAT"), ECommand::kChat},
    {packWord("PING"), ECommand::kPing},     {packWord("NEWOBJ"), ECommand::kNewObj}, {packWord("OBJCHG"), ECommand::kObjChg},
    {packWord("OBJVAL"), ECommand::kObjVal}, {packWord("DELOBJ"), ECommand::kDelObj}, {packWord("QRBEG"), ECommand::kQrBeg},
    {packWord("QR"), ECommand::kQr},         {packWord("QREND"), ECommand::kQrEnd},   {packWord("MOTD"), ECommand::kMotd},
    {packWord("ADMIN"), ECommand::kAdmin},
};

constexpr int commandSlot(std::uint64_t key, std::uint64_t multiplier) { return static_cast<int>((key * multiplier) >> 59); }

constexpr std::uint64_t findCommandMultiplier() {
    for (std::uint64_t m = 0x9E3779B97F4A7C15ull;; m += 0x9E3779B97F4A7C16ull) {
        std::uint32_t used = 0;
        bool apart = true;
        for (const SCommandWord& w : kCommandWords) {
            const std::uint32_t bit = std::uint32_t(1) << commandSlot(w.key, m);
            apart = apart && !(used & bit);
            used |= bit;
        }
        if (apart) return m;
    }
}

constexpr std::uint64_t kCommandMultiplier = findCommandMultiplier();

struct SCommandTable {
    SCommandWord slots[32];
};

// Empty slots hold the key 0, which no word of one character or more packs to.
constexpr SCommandTable makeCommandTable() {
    SCommandTable table{};
    for (const SCommandWord& w : kCommandWords) table.slots[commandSlot(w.key, kCommandMultiplier)] = w;
    return table;
}

constexpr SCommandTable kCommandTable = makeCommandTable();

constexpr bool everyCommandFound() {
    for (const SCommandWord& w : kCommandWords)
        if (kCommandTable.slots[commandSlot(w.key, kCommandMultiplier)].command != w.command) return false;
    return true;
}
static_assert(everyCommandFound());

// A command word's packed number in lower case, 0 for a word of eight letters or more.
std::uint64_t commandKey(const char* word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t x = tokenWord(word);
    const int length = firstZeroByte(x);
    if (length == 8) return 0;  // eight letters or more
    return (x | kOnes * 0x20) & ((std::uint64_t(1) << (8 * length)) - 1);
}

ECommand findCommand(std::uint64_t key) {
    const SCommandWord& slot = kCommandTable.slots[commandSlot(key, kCommandMultiplier)];
    return slot.key == key ? slot.command : ECommand::kOther;
}

// Numbers read as scanf reads them: leading white space and a sign, then digits; what
// follows is ignored. Out of range fails.
bool readHex(const char* text, std::uint32_t& out) {
#if defined(__SSE2__)
    // Eight digits, as the server writes every identifier, are checked and read at once. The
    // eight bytes are read whole: a line's tokens lie in the pool, which has room past each.
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text));
    const __m128i digit = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(x, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    if ((_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) & 0xFF) == 0xFF && netHexValue(text[8]) < 0) {
        const __m128i nibbles = _mm_or_si128(_mm_and_si128(isDigit, digit),
                                             _mm_andnot_si128(isDigit, _mm_add_epi8(letter, _mm_set1_epi8(10))));
        // The first digit is the lowest byte and the most significant: pairs, then fours, then eight.
        std::uint64_t v;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&v), nibbles);
        v = (v << 4 | v >> 8) & 0x00FF00FF00FF00FFull;
        v = (v << 8 | v >> 16) & 0x0000FFFF0000FFFFull;
        out = static_cast<std::uint32_t>(v << 16 | v >> 32);
        return true;
    }
#endif
    // Up to eight plain digits are read here; white space, signs, "0x" and longer numbers go
    // to strtoull.
    if (netHexValue(text[0]) >= 0 && !(text[0] == '0' && (text[1] | 0x20) == 'x')) {
        std::uint32_t v = 0;
        int i = 0;
        for (int d; i < 8 && (d = netHexValue(text[i])) >= 0; ++i) v = v << 4 | static_cast<std::uint32_t>(d);
        if (i < 8 || netHexValue(text[8]) < 0) {
            out = v;
            return true;
        }
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 16);
    if (end == text || errno == ERANGE || v > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}

// Clients send a class tag as its four characters ("NEWOBJ %q"), and the server relays it so;
// a tag written as eight hexadecimal digits reads too.
bool readClassTag(const char* text, std::uint32_t& out) {
    if (std::strlen(text) == 4) return (out = readNetTag(text, true)) != 0;
    return readHex(text, out);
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
        fireNetHooks(kNetEventNewObject, &proto.newObject);
    } else if (proto.valueMode == 2) {
        fireNetHooks(kNetEventObjectChange, &proto.objectChange);
    }
}

// A value's text into the batch, its terminator included (at least one byte). gcc copies a
// length it knows to be under 4 KiB with a string move, slow to start for the few bytes a value
// has; two overlapping pieces are not.
void copyValueText(char* to, const char* from, std::size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

int& batchCount() { return proto.valueMode == 1 ? proto.newObject.valueCount : proto.objectChange.valueCount; }

void handleObjectValues(const SNetLine& line) {
    if (proto.valueMode == 0) return;
    int* count = &batchCount();
    for (int i = 0; i < line.paramCount; i += 2) {
        const char* tag = line.params[i];
        const std::uint64_t word = tokenWord(tag);
        if (((word & 0xFFFFFFFFu) | 0x00202020u) == packWord("END")) {  // in any case
            deliverBatch();
            emptyBatch();
            return;
        }
        if (i + 1 >= line.paramCount) return;
        if (firstZeroByte(word) != 4) {  // four characters
            emptyBatch();
            return;
        }
        const char* value = line.params[i + 1];
        const int length = tokenLength(value) + 1;
        if (length > kBatchTextSize) continue;  // can never be held
        if (*count >= kMaxBatchValues || proto.valueTextUsed + length > kBatchTextSize) {
            // A full batch is delivered as it stands; the rest go on as changes of the object.
            const std::uint32_t id = proto.valueMode == 1 ? proto.newObject.objectId : proto.objectChange.objectId;
            const SNetAddress sender = proto.valueMode == 1 ? proto.newObject.owner : proto.objectChange.sender;
            deliverBatch();
            if (proto.valueMode == 0) return;  // a hook ended the connection
            proto.objectChange = SNetObjectChange{id, 0, proto.values, sender};
            proto.valueMode = 2;
            proto.valueTextUsed = 0;
            count = &proto.objectChange.valueCount;
        }
        SNetValue& v = proto.values[(*count)++];
        v = SNetValue{};
        v.tag = static_cast<std::int32_t>(makeTag(tag));
        v.kind = SNetValue::kText;
        v.text = proto.valueText + proto.valueTextUsed;
        copyValueText(v.text, value, static_cast<std::size_t>(length));
        proto.valueTextUsed += length;
    }
}

void handleNewObject(const SNetLine& line) {
    if (line.paramCount < 2) return;
    proto.newObject = SNetNewObject{};
    proto.valueMode = 1;
    proto.valueTextUsed = 0;
    proto.newObject.owner = line.sender;
    bool ok = readClassTag(line.params[0], proto.newObject.classTag) && readHex(line.params[1], proto.newObject.objectId) &&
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

namespace {

// A token before the command: the sender, nick, channel or position, else the command itself.
// False drops the line.
bool takeHeadToken(SNetLine& line, char* token) {
    switch (token[0]) {
    case '<':
        return std::strlen(token + 1) <= 255 && decodeNetAddress(token + 1, &line.sender);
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
    return true;
}

// One token of a line, in order: those before the command, then the parameters (most of a
// line's tokens, so they are taken without a call). False drops the line.
inline bool takeLineToken(SNetLine& line, char* token) {
    if (!line.command) return takeHeadToken(line, token);
    line.params[line.paramCount++] = token;
    return true;
}

// Parameters past the sixteenth are not read.
bool lineFull(const SNetLine& line) { return line.paramCount == kMaxLineParams; }

#if defined(__SSE2__)
enum class EPlainRead { kRead, kDropped, kLeft };  // kLeft: for the other reader

// The bytes a line's first token is its command with: not white space, not the text's end and
// not the mark of a token before the command.
const std::array<bool, 256> kBeginsCommand = [] {
    std::array<bool, 256> begins{};
    for (int c = 1; c < 256; ++c)
        begins[c] = !isNetWhite(static_cast<unsigned char>(c)) && c != '<' && c != '=' && c != '>' && c != '@';
    return begins;
}();

// A line without escapes keeps its length as tokens: it is copied to the pool as it is read,
// its '_' become blanks and its white space zeros, and each token stays where it was. Sixteen
// bytes are sorted at once and stored once: the pool's bytes are then read back whole (command
// words, value texts), which a store of one byte into them would hold up. The line ends at its
// length, at the CR or LF that ended it (white space, so a zero in the pool), or at a zero
// before it; its text has room to read sixteen bytes past its end and is not written here, so
// the terminator is put in after. The whole line is sorted before any
// token is taken, each at its beginning: a line with an escape is left to the other reader,
// which reads it from the start.
//
// Finding its end, the reader is given the held bytes instead and finds the line's end, the
// first CR or LF, in the same pass, giving back the line's length. A line whose end is not
// among them, or that has a zero or an escape before it, is left to the other reader.
template <bool kFindEnd>
EPlainRead readPlainLineTokens(SNetLine& line, const char* text, int& length) {
    char* pool = proto.lineTokens;
    const __m128i nine = _mm_set1_epi8(9), four = _mm_set1_epi8(4), blank = _mm_set1_epi8(' ');
    const __m128i under = _mm_set1_epi8('_'), percent = _mm_set1_epi8('%'), nul = _mm_setzero_si128();
    const __m128i underToBlank = _mm_set1_epi8('_' ^ ' ');
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    unsigned starts[kLineTokenBytes / 16 + 1];  // where tokens begin, a mark for each byte
    int chunks = 0;
    // A line that begins with its command, as most do, has no tokens before it: each piece's
    // tokens are parameters, taken as the piece is sorted. Taking a pointer reads nothing of
    // the token, whose end a later piece may hold.
    const bool direct = length > 0 && kBeginsCommand[static_cast<unsigned char>(text[0])];
    int count = 0;
    if (direct) line.command = pool;
    char** next = line.params;  // the direct reader's next parameter
    const auto take = [&](unsigned marks, int base) {
        if (!direct) {
            starts[chunks++] = marks;
            return;
        }
        // At most eight tokens begin in sixteen bytes: with room for eight more, none is checked.
        char* const chunk = pool + base;
        if (next <= line.params + (kMaxLineParams - 8)) {
            for (; marks; marks &= marks - 1) *next++ = chunk + std::countr_zero(marks);
        } else {
            for (; marks && next != line.params + kMaxLineParams; marks &= marks - 1)
                *next++ = chunk + std::countr_zero(marks);
        }
    };
    unsigned before = direct ? 0 : 1;  // the line begins as if after white space, its command taken
    for (int base = 0;; base += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + base));
        const __m128i zero = _mm_cmpeq_epi8(x, nul), escape = _mm_cmpeq_epi8(x, percent);
        const __m128i control = _mm_sub_epi8(x, nine);  // tab to carriage return: 0 to 4
        const __m128i white = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(control, four), control), _mm_cmpeq_epi8(x, blank));
        const __m128i blanked = _mm_xor_si128(x, _mm_and_si128(_mm_cmpeq_epi8(x, under), underToBlank));
        // Stored whole even when it holds an escape: the other reader then writes the pool again.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pool + base), _mm_andnot_si128(white, blanked));
        unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(white));
        const int left = length - base;
        if constexpr (kFindEnd) {
            // A piece without the end is whole only when more bytes are held after it.
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, cr));
            if (left > 16 && !_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zero, escape), ends))) {  // most chunks
                take(~stops & ((stops << 1) | before) & 0xFFFFu, base);
                before = stops >> 15;
                continue;
            }
            const unsigned held = left < 16 ? (1u << left) - 1 : 0xFFFFu;
            const unsigned end = static_cast<unsigned>(_mm_movemask_epi8(ends)) & held;
            if (!end) return EPlainRead::kLeft;
            // The end is white space, a stop; what follows it is not read.
            const unsigned upTo = (2u << std::countr_zero(end)) - 1;
            if (static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(zero, escape))) & upTo) return EPlainRead::kLeft;
            stops &= upTo;
            take(~stops & ((stops << 1) | before) & upTo, base);
            length = base + std::countr_zero(end);
            break;
        }
        if (left >= 16 && !_mm_movemask_epi8(_mm_or_si128(zero, escape))) {  // most chunks
            take(~stops & ((stops << 1) | before) & 0xFFFFu, base);
            before = stops >> 15;
            continue;
        }
        // The first zero or the end stops the text; what follows is not read.
        const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(zero)) | (left < 16 ? 1u << left : 0u);
        const unsigned upTo = zeros ? (2u << std::countr_zero(zeros)) - 1 : 0xFFFFu;
        if (static_cast<unsigned>(_mm_movemask_epi8(escape)) & upTo) return EPlainRead::kLeft;
        stops = (stops | zeros) & upTo;
        take(~stops & ((stops << 1) | before) & upTo, base);
        if (zeros) break;
        before = stops >> 15;
    }
    if (direct) {
        line.paramCount = static_cast<int>(next - line.params);
        return EPlainRead::kRead;
    }
    // Each token ends at a zero in the pool already. The tokens before the command are taken
    // first, so that the parameters, most of a line's tokens, are taken without asking which
    // part of the line they are in; they are counted here rather than in the record, whose
    // count would be stored and read back for each.
    int c = 0;
    unsigned marks = starts[0];
    for (;;) {
        while (!marks) {
            if (++c == chunks) return EPlainRead::kRead;  // no command
            marks = starts[c];
        }
        char* token = pool + 16 * c + std::countr_zero(marks);
        marks &= marks - 1;
        const char first = token[0];
        if (first != '<' && first != '=' && first != '>' && first != '@') {
            line.command = token;  // most lines begin with it
            break;
        }
        if (!takeHeadToken(line, token)) return EPlainRead::kDropped;
    }
    for (;;) {
        char* const chunk = pool + 16 * c;
        for (; marks; marks &= marks - 1) {
            if (count == kMaxLineParams) {
                line.paramCount = count;
                return EPlainRead::kRead;
            }
            line.params[count++] = chunk + std::countr_zero(marks);
        }
        if (++c == chunks) break;
        marks = starts[c];
    }
    line.paramCount = count;
    return EPlainRead::kRead;
}
#endif

#if defined(__SSE2__)
// gcc clears a record of this size with a string store, whose start-up costs as much as
// reading a short line; separate sixteen-byte stores do not.
template <std::size_t... I>
void zeroChunks(__m128i* at, std::index_sequence<I...>) {
    const __m128i zero = _mm_setzero_si128();
    (_mm_storeu_si128(at + I, zero), ...);
}
#endif

SNetLine freshLine(char* text, NetworkStamp receivedAt) {
    SNetLine line;
#if defined(__SSE2__)
    static_assert(sizeof line % 8 == 0);
    zeroChunks(reinterpret_cast<__m128i*>(&line), std::make_index_sequence<sizeof line / 16>{});
    if constexpr (sizeof line % 16 != 0) std::memset(reinterpret_cast<char*>(&line) + sizeof line - 8, 0, 8);
#else
    line = SNetLine{};
#endif
    line.server = line.sender = netState.serverAddress;
    line.receivedAt = receivedAt;
    line.text = text;
    return line;
}

}  // namespace

// Inlined in both readers: a call of its own would cost every line its saving and restoring.
[[gnu::always_inline]] inline void CNetwork::dispatchLine(SNetLine& line) {
    fireNetHooks(kNetEventLine, &line);
    const char* c = line.command;
    const std::uint64_t key = commandKey(c);
    // Object changes and their values, most of the lines a server sends, are told without the table.
    if (key == packWord("OBJVAL")) {
        handleObjectValues(line);
        return;
    }
    if (key == packWord("OBJCHG")) {
        handleObjectChange(line);
        return;
    }
    const ECommand command = findCommand(key);
    if (command == ECommand::kAuth) {
        handleAuth(line.paramCount, line.params);
    } else if (command == ECommand::kUsrUdp) {
        handleUsrUdp(line.paramCount, line.params);
    } else if (command == ECommand::kChat) {
        if (line.paramCount >= 1) {
            SNetChatLine chat{&line, line.params[0]};
            fireNetHooks(kNetEventChat, &chat);
        }
    } else if (command == ECommand::kPing) {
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
    } else if (command == ECommand::kNewObj) {
        handleNewObject(line);
    } else if (command == ECommand::kObjChg) {
        handleObjectChange(line);
    } else if (command == ECommand::kObjVal) {
        handleObjectValues(line);
    } else if (command == ECommand::kDelObj) {
        SNetDeleteObject deleted{0, line.sender};
        if (line.paramCount == 1 && readHex(line.params[0], deleted.objectId)) fireEvent(kNetEventDeleteObject, &deleted);
    } else if (command == ECommand::kQrBeg) {
        handleQueryBegin(line);
    } else if (command == ECommand::kQr) {
        handleQueryRow(line);
    } else if (command == ECommand::kQrEnd) {
        handleQueryEnd(line);
    } else if (command == ECommand::kMotd) {
        handleMotd(line);
    } else if (command == ECommand::kAdmin) {
        handleAdmin(line);
    } else if ((c[0] | 0x20) == 'e' && (c[1] | 0x20) == 'r' && (c[2] | 0x20) == 'r') {
        netMessage("Error: %s", line.text);
        SNetError error{line.command, line.paramCount, {}};
        std::memcpy(error.params, line.params, sizeof error.params);
        fireEvent(kNetEventError, &error);
    }
}

void CNetwork::handleLine(char* text, int length, NetworkStamp receivedAt) {
    SNetLine line = freshLine(text, receivedAt);
    bool plain = false;
#if defined(__SSE2__)
    if (length + 16 < kLineTokenBytes) {
        int plainLength = length;
        const EPlainRead read = readPlainLineTokens<false>(line, text, plainLength);
        if (read == EPlainRead::kDropped) return;
        plain = read == EPlainRead::kRead;
        if (!plain) line = freshLine(text, receivedAt);
    }
#endif
    text[length] = 0;  // the text's end, for the reader below and the hooks
    // The tokens of a line shorter than the pool always fit, so they are read without a budget,
    // eight bytes at a time (the receive buffer has room to read past the line's end); a
    // longer line's tokens are read within what is left of the pool.
    const bool fits = length < kLineTokenBytes;
    char* out = proto.lineTokens;
    int budget = kLineTokenBytes;
    for (const char* p = text; !plain;) {
        while (isNetWhite(static_cast<unsigned char>(*p))) ++p;
        if (!*p || lineFull(line)) break;
        char* token;
        if (fits) {
            token = out;
            p = parseNetToken(p, out);
        } else {
            token = proto.lineTokens + (kLineTokenBytes - budget);
            p = parseNetToken(p, token, &budget);
        }
        if (!p || !takeLineToken(line, token)) return;
    }
    if (line.command) dispatchLine(line);
}

int CNetwork::handleHeldLine(char* start, int held, NetworkStamp receivedAt) {
#if defined(__SSE2__)
    SNetLine line = freshLine(start, receivedAt);
    // Only a line the other reader would read plain: sixteen bytes shorter than the pool.
    int length = std::min(held, kLineTokenBytes - 16);
    const EPlainRead read = readPlainLineTokens<true>(line, start, length);
    if (read == EPlainRead::kLeft) return 0;
    const bool crlf = start[length] == '\r' && length + 1 < held && start[length + 1] == '\n';
    if (read == EPlainRead::kRead) {
        start[length] = 0;  // the text's end, for the hooks
        if (line.command) dispatchLine(line);
    }
    return length + (crlf ? 2 : 1);
#else
    return 0;
#endif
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
    NetworkStamp now = 0;
    networkTimeMinusSeconds(networkTime(now), 999.0f, netState.lastPass);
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
    networkTime(netState.lastSend);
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
