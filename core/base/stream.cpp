#include "core/base/stream.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>

#include "support/gtfo.h"
#include "support/filelookup.h"
#include "core/base/numtext.h"
#include "core/math/position.h"
#include "core/base/streamable.h"
#include "platform/atomicfile.h"
#include "platform/paths.h"
#include "support/tag.h"
#include "core/math/vector.h"
#include "platform/fileread.h"
#include "support/charstream.h"
#include "support/stringsb.h"
#include "support/translate.h"

namespace {

constexpr char kTab = '\t';
constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

void putLE32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getLE32(const unsigned char* in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

void putLE64(unsigned char* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t getLE64(const unsigned char* in) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}

// A double narrowed to float as the hardware rounds it: up to half a unit beyond the largest
// float still gives the largest float, further out gives infinity.
float narrow(double value) {
    constexpr double kOverflow = 0x1.ffffffp127;  // halfway between FLT_MAX and 2^128
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        const float magnitude = std::fabs(value) >= kOverflow ? HUGE_VALF : FLT_MAX;
        return value < 0 ? -magnitude : magnitude;
    }
    return static_cast<float>(value);
}

// Joins texts into a buffer, cut rather than overrun (huge values need more than a line
// holds).
template <std::size_t N>
void joinCut(char (&line)[N], std::initializer_list<const char*> parts) {
    std::size_t used = 0;
    for (const char* part : parts)
        for (; *part && used < N - 1; ++part) line[used++] = *part;
    line[used] = 0;
}

int clampIndent(int level) { return level < 0 ? 0 : (level > CStream::kMaxIndent ? CStream::kMaxIndent : level); }

// Moves n bytes as memmove does. The short lines most files hold go through loads and stores
// of their own bytes only (a piece from each end, loaded before either is stored), without a
// call.
template <std::size_t Size>
struct Piece {
    unsigned char bytes[Size];
};

template <std::size_t Size>
inline void moveEnds(char* out, const char* in, std::uint32_t n) {
    Piece<Size> first, last;
    std::memcpy(&first, in, Size);
    std::memcpy(&last, in + n - Size, Size);
    std::memcpy(out, &first, Size);
    std::memcpy(out + n - Size, &last, Size);
}

inline void moveShort(char* out, const char* in, std::uint32_t n) {
    if (n > 32) {
        std::memmove(out, in, n);
    } else if (n >= 16) {
        moveEnds<16>(out, in, n);
    } else if (n >= 8) {
        moveEnds<8>(out, in, n);
    } else if (n >= 4) {
        moveEnds<4>(out, in, n);
    } else if (n > 0) {
        const char a = in[0], b = in[n / 2], c = in[n - 1];
        out[0] = a;
        out[n / 2] = b;
        out[n - 1] = c;
    }
}

// Copies a line to a reader's buffer: leading TABs dropped in text mode, at most maxLength
// characters, then a NUL.
void deliverLine(const char* line, std::uint32_t lineLength, bool text, char* buffer, std::uint32_t maxLength) {
    if (text)
        while (lineLength > 0 && *line == kTab) {
            ++line;
            --lineLength;
        }
    const std::uint32_t n = lineLength < maxLength ? lineLength : maxLength;
    moveShort(buffer, line, n);
    buffer[n] = 0;
}

// The first LF among the first `window` bytes at p, null when none; `readable` bytes (at least
// window) may be loaded. Most lines end within the first step of 64 bytes, so that the one
// branch on it is foreseen whatever their lengths.
inline const char* findLineFeed(const char* p, std::uint32_t window, std::uint32_t readable) {
    std::uint32_t offset = 0;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    const auto lineFeeds = [p, lfs](std::uint32_t at) {
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), lfs)));
    };
    for (; offset < window && readable - offset >= 16; offset += 16) {
        if (const std::uint32_t found = lineFeeds(offset)) {
            const std::uint32_t at = offset + static_cast<std::uint32_t>(__builtin_ctz(found));
            return at < window ? p + at : nullptr;
        }
    }
#endif
    if (offset >= window) return nullptr;
    return static_cast<const char*>(std::memchr(p + offset, '\n', window - offset));
}

// Takes a text line from the `left` bytes at start into a reader's buffer: through the first LF
// (a longer line comes back in pieces; the last line may lack its LF), its leading TABs dropped,
// then at most maxLength characters and a NUL. Returns the bytes taken. Inlined in the stream's
// own readers, which take most lines.
[[gnu::always_inline]] inline std::uint32_t takeTextLine(const char* start, std::uint32_t left, char* buffer,
                                                         std::uint32_t maxLength) {
    constexpr std::uint32_t kMaxLine = CStream::kMaxLine;
    std::uint32_t lineLength = 0;
    std::uint32_t taken = 0;
    const std::uint32_t window = left < kMaxLine + 1 ? left : kMaxLine + 1;
    if (const char* lf = findLineFeed(start, window, left)) {
        lineLength = static_cast<std::uint32_t>(lf - start);
        taken = lineLength + 1;
    } else {
        lineLength = left < kMaxLine ? left : kMaxLine;
        taken = lineLength;
    }
    std::uint32_t tabs = 0;
#if defined(__SSE2__)
    if (left >= 16) {
        const auto indent = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start)), _mm_set1_epi8(kTab))));
        tabs = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
    }
    if (tabs == 16 || left < 16)
#endif
        while (tabs < lineLength && start[tabs] == kTab) ++tabs;
    if (tabs > lineLength) tabs = lineLength;
    const std::uint32_t n = lineLength - tabs < maxLength ? lineLength - tabs : maxLength;
    moveShort(buffer, start + tabs, n);
    buffer[n] = 0;
    return taken;
}

// The first six characters of a line against "<" tag ">".
bool startsWithFramedTag(const char* line, const char* tagText) {
    char framed[7] = {'<', 0, 0, 0, 0, '>', 0};
    for (int i = 0; i < 4 && tagText[i]; ++i) framed[1 + i] = tagText[i];
    return std::strncmp(line, framed, 6) == 0;
}

// Builds the path of a file stream and the open mode given to the C library. False when
// the path was cut to fit.
bool fileStreamPath(const char* folder, const char* name, char (&path)[256]) {
    if (!name) name = "";
    const int n = !folder || !*folder || std::strchr(name, '\\')
                      ? std::snprintf(path, sizeof path, "%s", name)
                      : std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    return n >= 0 && n < static_cast<int>(sizeof path);
}

// At most nine characters; a mode that reads has every 't' turned into 'b' so that the line
// reader sees every byte.
void fileStreamMode(const char* openMode, char (&mode)[10]) {
    std::snprintf(mode, sizeof mode, "%s", openMode ? openMode : "");
    if (std::strchr(mode, 'r'))
        for (char* p = mode; *p; ++p)
            if (*p == 't') *p = 'b';
}

bool writesText(const char* mode) {
    return (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) && !std::strchr(mode, 'b');
}

}  // namespace

// ---- CStream ----

CStream::CStream(const char* tagText, int prettyFlag, int streamMode) : pretty(prettyFlag), mode(streamMode) {
    if (tagText)
        for (int i = 0; i < 4 && tagText[i]; ++i) tag[i] = tagText[i];
}

CStream::~CStream() = default;

std::uint32_t CStream::tell() { return position; }

void CStream::seek(std::uint32_t offset) {
    if (offset > length)
        seekEnd();
    else
        position = offset;
}

void CStream::rewind() { position = 0; }
void CStream::seekEnd() { position = length; }
std::uint32_t CStream::getLength() { return length; }

int CStream::reset() {
    rewind();
    return 1;
}

int CStream::atEnd() { return position >= length; }

int CStream::writePositionParts(double latitude, double longitude, double altitude) {
    if (!isText()) {
        const int ok = writeDouble(latitude) & writeDouble(longitude) & writeDouble(altitude);
        return ok & writeInt(0);
    }
    char a[330], b[330], c[330];
    formatFixed6(latitude, a, sizeof a);
    formatFixed6(longitude, b, sizeof b);
    formatFixed6(altitude, c, sizeof c);
    joinCut(lineBuffer, {a, ",", b, ",", c, ",0"});
    return writeLine(lineBuffer);
}

int CStream::writeVectorParts(double x, double y, double z) {
    if (!isText()) return writeDouble(x) & writeDouble(y) & writeDouble(z);
    char a[330], b[330], c[330];
    formatFixed6(x, a, sizeof a);
    formatFixed6(y, b, sizeof b);
    formatFixed6(z, c, sizeof c);
    joinCut(lineBuffer, {a, ",", b, ",", c});
    return writeLine(lineBuffer);
}

int CStream::writeVectorFlag(const SPosition& p) {
    return writePositionParts(p.latitude, p.longitude.value, p.altitude);
}

int CStream::writeVector(const SVector& v) { return writeVectorParts(v.x, v.y, v.z); }

int CStream::readVectorFlag(SPosition& p) {
    double longitude = p.longitude.value;
    const int result = readPositionParts(p.latitude, longitude, p.altitude);
    p.longitude.value = longitude;  // stored as read, as the binary form is
    return result;
}

int CStream::readVector(SVector& v) { return readVectorParts(v.x, v.y, v.z); }

int CStream::writeDuration(const SDuration& d) {
    if (!isText()) {
        const std::int32_t parts[] = {d.years, d.months, d.days, d.hours, d.minutes, d.seconds, d.ms};
        int ok = 1;
        for (std::int32_t part : parts) ok &= writeLong(part);
        return ok;
    }
    d.formatDuration(lineBuffer, sizeof lineBuffer);
    return writeLine(lineBuffer);
}

int CStream::writeTime(const CQelTime& t) {
    if (!isText()) {
        const std::int32_t parts[] = {t.month, t.day, t.year, t.hour, t.minute, t.second, t.ms};
        int ok = 1;
        for (std::int32_t part : parts) ok &= writeLong(part);
        return ok;
    }
    char date[64];
    char time[64];
    t.formatDate(date, sizeof date);
    t.formatTime(time, sizeof time);
    std::snprintf(lineBuffer, sizeof lineBuffer, "%s %s", date, time);
    return writeLine(lineBuffer);
}

int CStream::writeTimeRange(const CQelTimeSpan& span) {
    CQelTime start;
    CQelTime end;
    span.get(start, end);
    const int first = writeClockTime(start);
    return first & writeClockTime(end);
}

int CStream::writeClockTime(const CQelTime& t) {
    if (!isText()) return writeLong(t.hour) & writeLong(t.minute) & writeLong(t.second);
    std::snprintf(lineBuffer, sizeof lineBuffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return writeLine(lineBuffer);
}

int CStream::writeString(const StringSB& string) { return writeLine(string.text()); }

int CStream::writeCode(const char* text) {
    char code[5] = {};
    for (int i = 0; i < 4 && text && text[i]; ++i) code[i] = text[i];
    if (isText()) {
        std::memcpy(lineBuffer, code, sizeof code);
        return writeLine(lineBuffer);
    }
    return writeBytes(code, 4);
}

int CStream::writeChar(char value) {
    if (!isText()) return writeBytes(&value, 1);
    lineBuffer[0] = value;
    lineBuffer[1] = 0;
    return writeLine(lineBuffer);
}

int CStream::writeDouble(double value) {
    if (!isText()) {
        unsigned char bytes[8];
        putLE64(bytes, std::bit_cast<std::uint64_t>(value));
        return writeBytes(bytes, sizeof bytes);
    }
    formatDouble31(value, lineBuffer, sizeof lineBuffer);
    return writeLine(lineBuffer);
}

int CStream::writeFloat(float value) {
    if (!isText()) {
        unsigned char bytes[4];
        putLE32(bytes, std::bit_cast<std::uint32_t>(value));
        return writeBytes(bytes, sizeof bytes);
    }
    return writeDouble(value);
}

int CStream::writeLong(std::int32_t value) { return writeInt(value); }

int CStream::writeInt(std::int32_t value) {
    if (!isText()) {
        unsigned char bytes[4];
        putLE32(bytes, static_cast<std::uint32_t>(value));
        return writeBytes(bytes, sizeof bytes);
    }
    std::snprintf(lineBuffer, sizeof lineBuffer, "%d", value);
    return writeLine(lineBuffer);
}

int CStream::copyTo(CStream&) { return 0; }

inline int CStream::nextOwnLine() {
    // A memory stream's lines are taken without the virtual call (its nextLine is final), text
    // lines without a call at all.
    if (linesInMemory) {
        auto* memory = static_cast<CMemoryStream*>(this);
        if (isText() && memory->data && position < length) {
            position += takeTextLine(memory->data + position, length - position, lineBuffer, kMaxLine);
            return 1;
        }
        return memory->CMemoryStream::nextLine(lineBuffer, kMaxLine);
    }
    return nextLine(lineBuffer, kMaxLine);
}

int CStream::readValueLine() {
    if (nextOwnLine()) return 1;
    lineBuffer[0] = 0;
    return 0;
}

int CStream::readRaw(void* data, std::uint32_t count) {
    std::memset(data, 0, count);
    std::uint32_t got = count;
    const int ok = readBytes(data, got);
    return ok && got == count;
}

int CStream::readPositionParts(double& latitude, double& longitude, double& altitude) {
    if (!isText()) {
        std::int32_t flag = 0;
        readDouble(latitude);
        readDouble(longitude);
        readDouble(altitude);
        readInt(flag);
        return 1;
    }
    readValueLine();
    // Fields read in order as long as they parse; the trailing integer is not kept.
    double* targets[] = {&latitude, &longitude, &altitude};
    const char* p = lineBuffer;
    for (int i = 0; i < 3; ++i) {
        const char* end = nullptr;
        const double value = textToDouble(p, lineBuffer + sizeof lineBuffer, &end);
        if (end == p) break;
        *targets[i] = value;
        while (*end == ' ' || *end == '\t') ++end;
        if (*end != ',') break;
        p = end + 1;
    }
    return 1;
}

int CStream::readVectorParts(double& x, double& y, double& z) {
    if (!isText()) {
        readDouble(x);
        readDouble(y);
        readDouble(z);
        return 1;
    }
    return readPositionParts(x, y, z);
}

int CStream::readDuration(SDuration& d) {
    if (!isText()) {
        std::int32_t* parts[] = {&d.years, &d.months, &d.days, &d.hours, &d.minutes, &d.seconds, &d.ms};
        int ok = 1;
        for (std::int32_t* part : parts) ok &= readLong(*part);
        return ok;
    }
    const int result = readValueLine();
    if (result) d.parseDuration(lineBuffer);
    return result;
}

int CStream::readTime(CQelTime& t) {
    if (!isText()) {
        std::int32_t* parts[] = {&t.month, &t.day, &t.year, &t.hour, &t.minute, &t.second, &t.ms};
        int ok = 1;
        for (std::int32_t* part : parts) ok &= readLong(*part);
        return ok;
    }
    const int result = readValueLine();
    if (result) t.parse(lineBuffer);
    return result;
}

int CStream::readTimeRange(CQelTimeSpan& span) {
    CQelTime start;
    CQelTime end;
    span.get(start, end);
    if (!readClockTime(start)) return 0;
    readClockTime(end);
    span.set(start, end);
    return 1;
}

int CStream::readClockTime(CQelTime& t) {
    if (!isText()) {
        unsigned char bytes[12];
        if (!readRaw(bytes, sizeof bytes)) return 0;
        t.setTime(static_cast<std::int32_t>(getLE32(bytes)), static_cast<std::int32_t>(getLE32(bytes + 4)),
                  static_cast<std::int32_t>(getLE32(bytes + 8)), 0);
        return 1;
    }
    if (!readValueLine()) return 0;
    std::int32_t parts[3] = {};
    const char* p = lineBuffer;
    for (int i = 0; i < 3; ++i) {
        const char* end = nullptr;
        parts[i] = textToInt(p, &end);
        if (end == p || *end != ':') break;
        p = end + 1;
    }
    t.setTime(parts[0], parts[1], parts[2], 0);
    return 1;
}

int CStream::readString(StringSB& string) {
    if (isText()) {
        readValueLine();
        string.assignText(lineBuffer);
        return 1;
    }
    // Up to the NUL; what lies beyond the line buffer's size is read and dropped.
    std::uint32_t kept = 0;
    int result = 0;
    for (;;) {
        char c = 0;
        std::uint32_t n = 1;
        if (!readBytes(&c, n) || n != 1) break;
        if (c == 0) {
            result = 1;
            break;
        }
        if (kept < kMaxLine) lineBuffer[kept++] = c;
    }
    lineBuffer[kept] = 0;
    string.assignText(lineBuffer);
    return result;
}

std::uint32_t CStream::readCode() {
    char code[4] = {};
    if (isText()) {
        readValueLine();
        for (int i = 0; i < 4 && lineBuffer[i]; ++i) code[i] = lineBuffer[i];
    } else {
        readRaw(code, sizeof code);
    }
    return makeTag(code[0], code[1], code[2], code[3]);
}

int CStream::readChar(char& value) {
    if (isText()) {
        readValueLine();
        value = lineBuffer[0];
        return 1;
    }
    value = 0;
    readRaw(&value, 1);
    return 1;
}

int CStream::readDouble(double& value) {
    if (isText()) {
        readValueLine();
        value = textToDouble(lineBuffer, lineBuffer + sizeof lineBuffer, nullptr);
        return 1;
    }
    unsigned char bytes[8];
    readRaw(bytes, sizeof bytes);
    value = std::bit_cast<double>(getLE64(bytes));
    return 1;
}

int CStream::readFloat(float& value) {
    if (isText()) {
        readValueLine();
        value = narrow(textToDouble(lineBuffer, lineBuffer + sizeof lineBuffer, nullptr));
        return 1;
    }
    unsigned char bytes[4];
    readRaw(bytes, sizeof bytes);
    value = std::bit_cast<float>(getLE32(bytes));
    return 1;
}

int CStream::readLong(std::int32_t& value) { return readInt(value); }

int CStream::readInt(std::int32_t& value) {
    if (isText()) {
        readValueLine();
        value = textToInt(lineBuffer);
        return 1;
    }
    unsigned char bytes[4];
    readRaw(bytes, sizeof bytes);
    value = static_cast<std::int32_t>(getLE32(bytes));
    return 1;
}

void CStream::describePlace(char* out, std::size_t size) {
    if (fileName.empty()) {
        std::snprintf(out, size, "%s", getTypeName());
        return;
    }
    // The line the next tag line was looked for on: one after the line ends passed.
    std::uint32_t lineEnds = 0;
    bool counted = false;
    if (isText()) {
        if (auto* memory = dynamic_cast<CMemoryStream*>(this)) {
            lineEnds = memory->countLineEnds(position);
            counted = true;
        } else if (auto* file = dynamic_cast<CFileStream*>(this)) {
            counted = file->countLineEnds(position, lineEnds);
        }
    }
    if (counted)
        std::snprintf(out, size, "%s, line %u", fileName.c_str(), lineEnds + 1);
    else
        std::snprintf(out, size, "%s", fileName.c_str());
}

int CStream::readTag(CStreamableObject& object) {
    if (!nextOwnLine()) {
        if (cutShortTolerated) {
            cutShortSeen = true;
            return 2;
        }
        char place[320];
        describePlace(place, sizeof place);
        GTFO_AT("streamio", 826, "Stream corrupt. Cannot process next tag line [%s].", place);
        return 2;  // ends the reader's loop should the program go on
    }
    // "<", four characters (none the line's end) and ">".
    const char* l = lineBuffer;
    if (l[0] != '<' || !l[1] || !l[2] || !l[3] || !l[4] || l[5] != '>') {
        skipToNextTag();
        return 0;
    }
    char tagText[5];
    std::memcpy(tagText, lineBuffer + 1, 4);
    tagText[4] = 0;
    const int result = object.handleTag(tagText, *this);
    if (result == 0) skipToNextTag();
    return result;
}

int CStream::writeTag(const char* tagText, const char* comment) {
    if (pretty && comment)
        std::snprintf(lineBuffer, sizeof lineBuffer, "<%s> %s", tagText, comment);
    else
        std::snprintf(lineBuffer, sizeof lineBuffer, "<%s>", tagText);
    return writeLine(lineBuffer);
}

int CStream::skipLine() { return nextLine(lineBuffer, kMaxLine); }

int CStream::skipObject() {
    int depth = 0;
    do {
        if (!nextLine(lineBuffer, kMaxLine)) break;
        if (startsWithFramedTag(lineBuffer, "bgno"))
            ++depth;
        else if (startsWithFramedTag(lineBuffer, "endo"))
            --depth;
    } while (depth > 0);
    return 1;
}

int CStream::seekTag(const char* tagText) {
    while (!atEnd()) {
        if (!nextLine(lineBuffer, kMaxLine)) return 0;
        if (startsWithFramedTag(lineBuffer, tagText)) return 1;
    }
    return 0;
}

const char* CStream::getTypeName() { return translateText("Generic"); }

void CStream::indent() { ++indentLevel; }

void CStream::outdent() {
    if (indentLevel > 0) --indentLevel;
}

void CStream::assign(const CStream& other) {
    position = other.position;
    length = other.length;
    std::memcpy(tag, other.tag, 4);
    pretty = other.pretty;
    mode = other.mode;
    indentLevel = other.indentLevel;
    std::memcpy(lineBuffer, other.lineBuffer, sizeof lineBuffer);
}

// ---- CMemoryStream ----

CMemoryStream::CMemoryStream(char* buffer, std::uint32_t size, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode), data(buffer) {
    linesInMemory = true;
    length = buffer ? size : 0;
}

CMemoryStream::CMemoryStream(std::uint32_t size, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    linesInMemory = true;
    data = new (std::nothrow) char[size == 0 ? 1 : size]();
    if (data) {
        flags |= 1;
        length = size;
    }
}

CMemoryStream::CMemoryStream(CStream& source, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    linesInMemory = true;
    const std::uint32_t sourceLength = source.getLength();
    if (sourceLength == kNoLimit) return;
    data = new (std::nothrow) char[std::size_t{sourceLength} + 1]();
    if (!data) return;
    flags |= 1;
    const std::uint32_t saved = source.tell();
    source.rewind();
    std::uint32_t got = sourceLength;
    source.readBytes(data, got);
    if (got > sourceLength) got = sourceLength;
    std::uint32_t kept = got;
    if (isText()) {
        // Line ends become plain LF, whichever system wrote the source.
        kept = 0;
        for (std::uint32_t i = 0; i < got; ++i)
            if (data[i] != '\r') data[kept++] = data[i];
    }
    std::memset(data + kept, 0, sourceLength + 1 - kept);
    length = kept + 1;
    source.seek(saved);
    fileName = source.getFileName();
}

CMemoryStream::~CMemoryStream() { release(); }

void CMemoryStream::release() {
    if (flags & 1) delete[] data;
    data = nullptr;
    flags &= ~1u;
}

char* CMemoryStream::getData() { return data; }

std::uint32_t CMemoryStream::countLineEnds(std::uint32_t count) const {
    if (!data) return 0;
    const std::uint32_t n = count < length ? count : length;
    return static_cast<std::uint32_t>(std::count(data, data + n, '\n'));
}

void CMemoryStream::assignCopy(const CMemoryStream& other) {
    if (&other == this) return;
    assign(other);
    fileName = other.fileName;
    release();
    data = new (std::nothrow) char[other.length == 0 ? 1 : other.length]();
    if (!data) {
        length = 0;
        position = 0;
        return;
    }
    flags |= 1;
    if (other.data && other.length) std::memcpy(data, other.data, other.length);
}

int CMemoryStream::reset() {
    rewind();
    if (data) std::memset(data, 0, length);
    return 0;
}

void CMemoryStream::put(const void* bytes, std::uint32_t count) {
    if (!data || position >= length) return;
    const std::uint32_t room = length - position;
    const std::uint32_t n = count < room ? count : room;
    std::memcpy(data + position, bytes, n);
    position += n;
}

void CMemoryStream::writeIndent() {
    if (!isText() || !pretty) return;
    static const char tabs[kMaxIndent] = {
#define T8 kTab, kTab, kTab, kTab, kTab, kTab, kTab, kTab
        T8, T8, T8, T8, T8, T8, T8, T8, T8, T8, T8, T8,   T8,   T8,   T8,   T8,   T8,   T8,  T8, T8,
        T8, T8, T8, T8, T8, T8, T8, T8, T8, T8, T8, kTab, kTab, kTab, kTab, kTab, kTab, kTab
#undef T8
    };
    put(tabs, static_cast<std::uint32_t>(clampIndent(indentLevel)));
}

int CMemoryStream::writeLine(const char* text) {
    writeIndent();
    const std::uint32_t before = position;
    const auto n = static_cast<std::uint32_t>(std::strlen(text));
    put(text, n);
    const char end = isText() ? '\n' : '\0';
    put(&end, 1);
    return position - before == n + 1;
}

int CMemoryStream::writeBytes(const void* bytes, std::uint32_t count) {
    writeIndent();
    const std::uint32_t before = position;
    put(bytes, count);
    return position - before == count;
}

int CMemoryStream::copyTo(CStream& other) { return data ? other.writeBytes(data, position) : 0; }

int CMemoryStream::nextLine(char* buffer, std::uint32_t maxLength) {
    if (!data || position >= length) return 0;
    const char* start = data + position;
    const std::uint32_t left = length - position;
    std::uint32_t lineLength = 0;
    if (isText()) {
        position += takeTextLine(start, left, buffer, maxLength);
        return 1;
    } else {
        const void* nul = std::memchr(start, 0, left);
        const std::uint32_t through =
            nul ? static_cast<std::uint32_t>(static_cast<const char*>(nul) - start) + 1 : left;
        lineLength = through - (nul ? 1 : 0);
        if (lineLength > kMaxLine) lineLength = kMaxLine;
        position += through;
    }
    deliverLine(start, lineLength, isText(), buffer, maxLength);
    return 1;
}

int CMemoryStream::readBytes(void* bytes, std::uint32_t& inOutCount) {
    const std::uint32_t left = data && position < length ? length - position : 0;
    const std::uint32_t n = inOutCount < left ? inOutCount : left;
    if (n) std::memcpy(bytes, data + position, n);
    position += n;
    inOutCount = n;
    return 1;
}

const char* CMemoryStream::getTypeName() { return translateText("Memory"); }

void CMemoryStream::skipToNextTag() {
    if (!data || position >= length) return;
    const void* lt = std::memchr(data + position, '<', length - position);
    if (!lt) {
        position = length;
        return;
    }
    position = static_cast<std::uint32_t>(static_cast<const char*>(lt) - data);
    if (length - position >= 5 && std::memcmp(data + position + 1, "bgno", 4) == 0) skipObject();
}

// ---- CFileStream ----

namespace {

constexpr std::uint32_t kReadBlock = 64 * 1024;
constexpr std::uint32_t kSmallReadBlock = 1024;                    // for small members, or when 64 KB cannot be had
constexpr std::uint32_t kDirectRead = 4096;                        // reads this large skip the block
constexpr std::uint32_t kSeekRead = 2048;                          // the first fill after a seek
constexpr std::uint32_t kMaxFileLineRead = CStream::kMaxLine - 1;  // bytes, CRs included
constexpr std::uint32_t kScanPadding = 32;                         // a line scan loads 32 bytes at a time

// A file stream's line as its reader gets it: every CR dropped, the LF that ends it dropped,
// then leading TABs; at most maxLength characters and a NUL.
void deliverFileLine(const char* bytes, std::uint32_t count, char* buffer, std::uint32_t maxLength) {
    const char* end = bytes + count;
    if (end > bytes && end[-1] == '\n') --end;
    while (bytes < end && (*bytes == kTab || *bytes == '\r')) ++bytes;
    std::uint32_t kept = 0;
    while (bytes < end && kept < maxLength) {
        const void* cr = std::memchr(bytes, '\r', static_cast<std::size_t>(end - bytes));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        std::uint32_t n = static_cast<std::uint32_t>(stop - bytes);
        if (n > maxLength - kept) n = maxLength - kept;
        std::memcpy(buffer + kept, bytes, n);
        kept += n;
        bytes = cr ? stop + 1 : end;
    }
    buffer[kept] = 0;
}

// Takes a file stream's line from [src, src + n): through the first LF, or all n bytes when
// none lies in them. Delivers it as deliverFileLine does and returns the bytes it took. Loads
// may reach kScanPadding - 1 bytes past n.
std::uint32_t takeFileLine(const char* src, std::uint32_t n, char* out, std::uint32_t room) {
    std::uint32_t i = 0;
    std::uint32_t kept = 0;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    {
        // The leading TABs (and CRs among them), up to sixteen at once.
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const auto indent = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(head, _mm_set1_epi8(kTab)), _mm_cmpeq_epi8(head, crs))));
        i = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
        if (i > n) i = n;
    }
    if (i == 16)
#endif
        while (i < n && (src[i] == kTab || src[i] == '\r')) ++i;
#if defined(__SSE2__)
    // Thirty-two bytes a step, copied whole, then the run before the first CR or LF kept.
    while (i < n && kept + 32 <= room) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        auto maskOf = [](__m128i bytes, __m128i of) {
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
        };
        std::uint32_t lf = maskOf(low, lfs) | maskOf(high, lfs) << 16;
        std::uint32_t cr = maskOf(low, crs) | maskOf(high, crs) << 16;
        const std::uint32_t left = n - i;
        std::uint32_t end = 0;
        if (left < 32) {
            // the bytes end there
            const std::uint32_t valid = (1u << left) - 1;
            lf &= valid;
            cr &= valid;
            end = 1u << left;
        }
        const std::uint32_t stops = lf | cr | end;
        if (stops == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kept + 16), high);
            kept += 32;
            i += 32;
            continue;
        }
        // Only the line's own bytes reach the caller's buffer: readers look past the NUL
        // (an ID line may hold zeros), so nothing beyond the line may change there.
        const auto run = static_cast<std::uint32_t>(__builtin_ctz(stops));
        std::memcpy(out + kept, src + i, run);
        kept += run;
        i += run;
        if (i == n) break;
        if (lf >> run & 1) {
            out[kept] = 0;
            return i + 1;
        }
        if (run < 31 ? (lf >> (run + 1) & 1) : (i + 1 < n && src[i + 1] == '\n')) {
            out[kept] = 0;
            return i + 2;  // CR LF
        }
        ++i;  // a CR within the line
    }
#endif
    for (; i < n; ++i) {
        const char c = src[i];
        if (c == '\n') {
            out[kept] = 0;
            return i + 1;
        }
        if (c != '\r' && kept < room) out[kept++] = c;
    }
    out[kept] = 0;
    return n;
}

bool readsOnly(const char* mode) {
    return std::strchr(mode, 'r') && !std::strchr(mode, '+') && !std::strchr(mode, 'w') && !std::strchr(mode, 'a');
}

}  // namespace

CFileStream::CFileStream(const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {}

CFileStream::CFileStream(const char* folder, const char* name, const char* openMode, const char* tagText,
                         int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    char path[256];
    char modeCopy[10];
    fileStreamPath(folder, name, path);
    fileStreamMode(openMode, modeCopy);
    fileName = path;
    // A disk file, never a pod member: offsets count from the file's first byte.
    std::FILE* handle = platform::openResolved(path, modeCopy);
    setFile(handle, true, writesText(modeCopy), false, readsOnly(modeCopy));
    if (file) length = getLength();
}

CFileStream::CFileStream(std::FILE* handle, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    setFile(handle, false, true);
    // The stream's bytes are the file's from where it stands; a pipe's length is not known.
    if (file && readAhead) {
        const long here = std::ftell(file);
        const std::uint32_t end = getLength();
        length = here >= 0 && end > static_cast<std::uint32_t>(here) ? end - static_cast<std::uint32_t>(here) : 0;
    }
}

CFileStream::~CFileStream() {
    CFileStream::close();
    delete[] readBlock;
}

void CFileStream::setFile(std::FILE* handle, bool owned, bool textWrites, bool seekable, bool readOnly) {
    file = handle;
    ownsFile = handle && owned;
    newlinesAsCrLf = textWrites && isText();
    forgetReadAhead();
    endSeen = false;
    // A pipe or a terminal is read as asked: reading ahead could wait for input not yet due.
    readAhead = seekable || (handle && std::ftell(handle) >= 0);
    positional = readAhead && readOnly;
}

void CFileStream::detachFile() {
    file = nullptr;
    ownsFile = false;
    forgetReadAhead();
    endSeen = false;
}

void CFileStream::close() {
    if (file && ownsFile)
        std::fclose(file);
    else if (file)
        syncFile();  // a caller's file goes on from where the stream's reads ended
    detachFile();
}

int CFileStream::isOpen() { return file != nullptr; }

std::FILE* CFileStream::getFile() {
    syncFile();
    return file;
}

bool CFileStream::countLineEnds(std::uint32_t count, std::uint32_t& lineEnds) {
    lineEnds = 0;
    if (!file || !readAhead) return false;
    char block[4096];
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t want = count - done < sizeof block ? count - done : sizeof block;
        const std::int64_t got = platform::readFileAt(file, fileBase + done, block, want);
        if (got <= 0) return false;
        lineEnds += static_cast<std::uint32_t>(std::count(block, block + got, '\n'));
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

int CFileStream::atEndOfFile() { return file ? endSeen : 1; }
std::uint32_t CFileStream::readLimit() const { return kNoLimit; }

void CFileStream::dropReadAhead() {
    const std::uint32_t unread = ready();
    forgetReadAhead();
    if (!file) return;
    if (positional)
        std::fseek(file, static_cast<long>(fileBase + position), SEEK_SET);
    else if (unread)
        std::fseek(file, -static_cast<long>(unread), SEEK_CUR);
}

void CFileStream::syncFile() {
    if (!file) return;
    dropReadAhead();
    // Reading ahead may have met the end before the reader did, or a seek back cleared it.
    if (std::feof(file) && !endSeen) std::fseek(file, 0, SEEK_CUR);
    if (endSeen && !std::feof(file)) {
        const int c = std::getc(file);
        if (c != EOF) std::ungetc(c, file);
    }
}

void CFileStream::seekFile(long offset, int origin) {
    forgetReadAhead();
    endSeen = false;
    sought = true;
    // Reads at offsets need the file in place only when it is handed out.
    if (!positional || origin != SEEK_SET) std::fseek(file, offset, origin);
}

bool CFileStream::seekWithinReadAhead(std::uint32_t offset) {
    // The block's first byte is the stream's position less what has been read of it.
    if (!positional || readEnd == 0) return false;
    const std::uint32_t blockStart = position - readNext;
    if (offset < blockStart || offset - blockStart > readEnd) return false;
    readNext = offset - blockStart;
    position = offset;
    endSeen = false;  // as a seek clears the end mark
    return true;
}

void CFileStream::seek(std::uint32_t offset) {
    if (!file) return;
    if (seekWithinReadAhead(offset)) return;
    position = offset;
    seekFile(static_cast<long>(offset), SEEK_SET);
}

void CFileStream::rewind() {
    if (!file) return;
    position = 0;
    forgetReadAhead();
    endSeen = false;
    if (!positional) std::rewind(file);
}

void CFileStream::seekEnd() {
    if (!file) return;
    seekFile(0, SEEK_END);
    const long end = std::ftell(file);
    position = end > 0 ? static_cast<std::uint32_t>(end) : 0;
}

std::uint32_t CFileStream::getLength() {
    if (!file) return 0;
    // The file stands after the read-ahead and comes back there: the block stays good.
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    endSeen = false;  // the seek cleared the end mark
    return end > 0 ? static_cast<std::uint32_t>(end) : 0;
}

bool CFileStream::put(const void* bytes, std::uint32_t count) {
    if (!file) return false;
    dropReadAhead();
    const auto* p = static_cast<const char*>(bytes);
    std::uint32_t written = 0;
    bool ok = true;
    if (newlinesAsCrLf) {
        // Text written to a text file ends its lines with CR LF, as the system's files do.
        std::uint32_t from = 0;
        for (std::uint32_t i = 0; i <= count && ok; ++i) {
            if (i < count && p[i] != '\n') continue;
            const std::uint32_t run = i - from;
            if (run) {
                const std::size_t n = std::fwrite(p + from, 1, run, file);
                written += static_cast<std::uint32_t>(n);
                ok = n == run;
            }
            if (i < count && ok) {
                const std::size_t n = std::fwrite("\r\n", 1, 2, file);
                written += static_cast<std::uint32_t>(n);
                ok = n == 2;
            }
            from = i + 1;
        }
    } else if (count) {
        const std::size_t n = std::fwrite(p, 1, count, file);
        written = static_cast<std::uint32_t>(n);
        ok = n == count;
    }
    position += written;
    if (position > length) length = position;
    return ok;
}

void CFileStream::writeIndent() {
    if (!isText() || !pretty || !file) return;
    char tabs[kMaxIndent];
    const int n = clampIndent(indentLevel);
    std::memset(tabs, kTab, static_cast<std::size_t>(n));
    put(tabs, static_cast<std::uint32_t>(n));
}

int CFileStream::writeLine(const char* text) {
    if (!file) return 0;
    writeIndent();
    const bool ok = put(text, static_cast<std::uint32_t>(std::strlen(text)));
    const char end = isText() ? '\n' : '\0';
    return put(&end, 1) && ok;
}

int CFileStream::writeBytes(const void* bytes, std::uint32_t count) {
    if (!file) return 0;
    writeIndent();
    return put(bytes, count);
}

int CFileStream::copyTo(CStream&) { return 0; }

std::uint32_t CFileStream::fillReady(std::uint32_t wanted, bool& endMet) {
    std::uint32_t have = ready();
    if (!file) return have;
    if (!readBlock) {
        // A member smaller than the block needs no more than itself. The block has room for
        // a line scan's last loads past its end.
        const std::uint32_t left = readLimit();
        const std::uint64_t whole = left == kNoLimit ? kNoLimit : std::uint64_t{left} + position;
        readBlockSize =
            whole < kReadBlock - kSmallReadBlock ? static_cast<std::uint32_t>(whole) + kSmallReadBlock : kReadBlock;
        readBlock = new (std::nothrow) char[readBlockSize + kScanPadding]();
        if (!readBlock) {
            readBlockSize = kSmallReadBlock;
            readBlock = new (std::nothrow) char[readBlockSize + kScanPadding]();
        }
        if (!readBlock) {
            readBlockSize = 0;
            return have;
        }
    }
    if (wanted > readBlockSize) wanted = readBlockSize;
    if (readNext > 0) {
        std::memmove(readBlock, readBlock + readNext, have);
        readNext = 0;
        readEnd = have;
    }
    std::uint32_t room = readAhead ? readBlockSize - readEnd : wanted - have;
    // After a seek a small block first: a reader that seeks from record to record reads
    // each one, not 64 KB after it; one that goes on reading gets whole blocks again.
    if (sought && readAhead) room = std::min(room, std::max(wanted - have, kSeekRead));
    sought = false;
    const std::uint32_t limit = readLimit();
    if (limit != kNoLimit) {
        const std::uint32_t fetchable = limit > have ? limit - have : 0;
        if (room > fetchable) room = fetchable;
    }
    // At a member's end the file is not asked at all.
    if (room == 0) return have;
    bool fetchMetEnd = false;
    const std::uint32_t got = fetch(readBlock + readEnd, room, fetchMetEnd);
    readEnd += got;
    have += got;
    endMet = have < wanted && fetchMetEnd;
    return have;
}

std::uint32_t CFileStream::fetch(char* out, std::uint32_t count, bool& endMet) {
    if (positional) {
        const std::int64_t at = fileBase + position + ready();
        const std::int64_t got = platform::readFileAt(file, at, out, count);
        endMet = got >= 0 && got < count;
        return got > 0 ? static_cast<std::uint32_t>(got) : 0;
    }
    const std::size_t got = std::fread(out, 1, count, file);
    endMet = std::feof(file) != 0;
    return static_cast<std::uint32_t>(got);
}

int CFileStream::nextLine(char* buffer, std::uint32_t maxLength) {
    if (!isText()) return nextBinaryLine(buffer, maxLength);
    if (!readAhead) return nextLineAsAsked(buffer, maxLength);
    lineBuffer[0] = 0;
    // Through the first LF, at most 510 bytes with the CRs. A reader that found no LF before
    // the bytes ran out met the end of the file, as a byte-by-byte reader would.
    bool endMet = false;
    const std::uint32_t have = ensureReady(kMaxFileLineRead, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    const std::uint32_t window = have < kMaxFileLineRead ? have : kMaxFileLineRead;
    const char* line = readPointer();
    const std::uint32_t through = takeFileLine(line, window, buffer, maxLength);
    if (line[through - 1] != '\n' && through < kMaxFileLineRead) endSeen = endSeen || endMet;
    consume(through);
    return 1;
}

// The same for a file that cannot seek: its bytes asked for one at a time, as a pipe gives
// what it has.
int CFileStream::nextLineAsAsked(char* buffer, std::uint32_t maxLength) {
    lineBuffer[0] = 0;
    bool endMet = false;
    std::uint32_t have = ensureReady(1, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    std::uint32_t scanned = 0;
    std::uint32_t through = 0;
    for (;;) {
        const std::uint32_t window = have < kMaxFileLineRead ? have : kMaxFileLineRead;
        const void* lf = std::memchr(readPointer() + scanned, '\n', window - scanned);
        if (lf) {
            through = static_cast<std::uint32_t>(static_cast<const char*>(lf) - readPointer()) + 1;
            break;
        }
        scanned = window;
        if (window == kMaxFileLineRead) {
            through = window;
            break;
        }
        const std::uint32_t more = ensureReady(have + 1, endMet);
        if (more == have) {
            endSeen = endSeen || endMet;
            through = have;
            break;
        }
        have = more;
    }
    const char* line = readPointer();
    consume(through);
    deliverFileLine(line, through, buffer, maxLength);
    return 1;
}

int CFileStream::nextBinaryLine(char* buffer, std::uint32_t maxLength) {
    bool endMet = false;
    std::uint32_t have = ensureReady(1, endMet);
    if (have == 0) {
        endSeen = endSeen || endMet;
        return 0;
    }
    // Through the NUL however far it lies; the first 511 bytes are kept.
    char line[kLineBufferSize];
    std::uint32_t kept = 0;
    for (;;) {
        const char* start = readPointer();
        const void* nul = std::memchr(start, 0, have);
        const std::uint32_t through =
            nul ? static_cast<std::uint32_t>(static_cast<const char*>(nul) - start) + 1 : have;
        std::uint32_t n = through - (nul ? 1 : 0);
        if (n > kMaxLine - kept) n = kMaxLine - kept;
        std::memcpy(line + kept, start, n);
        kept += n;
        consume(through);
        if (nul) break;
        have = ensureReady(1, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            break;
        }
    }
    if (kept > 0 && line[kept - 1] == '\n') --kept;
    deliverLine(line, kept, false, buffer, maxLength);
    return 1;
}

int CFileStream::readBytes(void* bytes, std::uint32_t& inOutCount) {
    if (!file) {
        inOutCount = 0;
        return 0;
    }
    const std::uint32_t wanted = inOutCount;
    const std::uint32_t limit = readLimit();
    const std::uint32_t n = wanted < limit ? wanted : limit;
    auto* out = static_cast<char*>(bytes);
    std::uint32_t got = 0;
    while (got < n) {
        const std::uint32_t rest = n - got;
        bool endMet = false;
        if (ready() == 0 && (rest >= kDirectRead || !readAhead)) {
            forgetReadAhead();  // read through: the block no longer lies at the position
            const std::uint32_t direct = fetch(out + got, rest, endMet);
            position += direct;
            got += direct;
            if (direct < rest) endSeen = endSeen || endMet;
            break;
        }
        const std::uint32_t have = ensureReady(rest < kReadBlock ? rest : kReadBlock, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            break;
        }
        const std::uint32_t take = have < rest ? have : rest;
        std::memcpy(out + got, readPointer(), take);
        consume(take);
        got += take;
    }
    inOutCount = got;
    return got == wanted;
}

const char* CFileStream::getTypeName() { return translateText("File"); }

void CFileStream::skipToNextTag() {
    if (!file) return;
    bool endMet = false;
    for (;;) {
        const std::uint32_t have = ensureReady(1, endMet);
        if (have == 0) {
            endSeen = endSeen || endMet;
            return;
        }
        const void* lt = std::memchr(readPointer(), '<', have);
        if (lt) {
            consume(static_cast<std::uint32_t>(static_cast<const char*>(lt) - readPointer()));
            break;
        }
        consume(have);
    }
    // Look at "<bgno" without consuming it (a look that, unbuffered, seeks back and so
    // clears any end mark).
    const std::uint32_t have = ensureReady(5, endMet);
    endSeen = false;
    if (have >= 5 && std::memcmp(readPointer() + 1, "bgno", 4) == 0) skipObject();
}

// ---- CPodFileStream ----

CPodFileStream::CPodFileStream(const char* folder, const char* name, const char* openMode, const char* tagText,
                               int streamMode)
    : CFileStream(tagText, 1, streamMode) {
    char modeCopy[10];
    fileStreamMode(openMode, modeCopy);
    char path[256];
    fileStreamPath(folder, name, path);
    fileName = path;
    if (readsOnly(modeCopy)) {
        openForReading(folder, name, modeCopy);
        return;
    }
    std::FILE* handle = openPodFileStream(folder, name, modeCopy);
    if (!handle) return;
    setFile(handle, true, writesText(modeCopy));
    // The size under the same name the open used.
    const bool nameOnly = !folder || !*folder || (name && std::strchr(name, '\\'));
    const std::int32_t size = nameOnly ? getFileSize("", name) : getFileSize(folder, name);
    memberSize = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    const long base = std::ftell(handle);
    memberBase = base > 0 ? static_cast<std::uint32_t>(base) : 0;
    fileBase = memberBase;
    length = memberSize;
}

void CPodFileStream::openForReading(const char* folder, const char* name, const char* mode) {
    // The lookup openPodFileStream makes, made once: its answer holds the size too. A name
    // too long for the lookup finds nothing (cut, it could name another file).
    char joined[257];
    if (folder && *folder && name && !std::strchr(name, '\\'))
        joinCut(joined, {folder, "\\", name});
    else
        joinCut(joined, {name ? name : ""});
    if (std::strlen(joined) > 255) return;
    SFileInfo info{};
    joinPath("", joined, info.name);
    if (!getFileInfo(info) || info.offset < 0) return;
    std::FILE* handle = nullptr;
    std::string cacheFolder;
    if (info.offset != 0) {
        // An archive: the handle of an earlier member read saves opening it again.
        cacheFolder = currentFolderForCache();
        handle = takeCachedFileHandle(info.path, cacheFolder);
    }
    if (!handle) {
        handle = platform::openResolved(info.path, mode);
        if (!handle) return;
    }
    // A member of an archive: the archive could be sought, it was read when mounted.
    setFile(handle, true, false, info.offset != 0, true);
    memberSize = info.size > 0 ? static_cast<std::uint32_t>(info.size) : 0;
    memberBase = info.offset > 0 ? static_cast<std::uint32_t>(info.offset) : 0;
    fileBase = memberBase;
    length = memberSize;
    if (info.offset != 0) {
        archivePath = info.path;
        archiveFolder = std::move(cacheFolder);
    }
}

CPodFileStream::~CPodFileStream() { CPodFileStream::close(); }

void CPodFileStream::close() {
    if (file && ownsFile) {
        if (!archivePath.empty())
            keepCachedFileHandle(file, archivePath.c_str(), archiveFolder);
        else
            closePodFileStream(file);
    }
    archivePath.clear();
    archiveFolder.clear();
    detachFile();
}

void CPodFileStream::seek(std::uint32_t offset) {
    if (!file) return;
    if (seekWithinReadAhead(offset)) return;
    position = offset;
    seekFile(static_cast<long>(std::uint64_t{memberBase} + offset), SEEK_SET);
}

void CPodFileStream::rewind() { seek(0); }
void CPodFileStream::seekEnd() { seek(memberSize); }

std::uint32_t CPodFileStream::getLength() {
    // A file written through the stream grows past the size found when it was opened.
    if (length > memberSize) memberSize = length;
    return memberSize;
}

int CPodFileStream::atEndOfFile() { return position >= memberSize || CFileStream::atEndOfFile(); }

// Reads stop at the member's last byte, never running into the next member of the archive.
std::uint32_t CPodFileStream::readLimit() const {
    const std::uint32_t size = length > memberSize ? length : memberSize;
    return position < size ? size - position : 0;
}

// ---- CReplacingFileStream ----

CReplacingFileStream::CReplacingFileStream(const char* folder, const char* name, const char* openMode,
                                           const char* tagText, int prettyFlag, int streamMode)
    : CFileStream(tagText, prettyFlag, streamMode) {
    char path[256];
    char modeCopy[10];
    const bool whole = fileStreamPath(folder, name, path);
    fileStreamMode(openMode, modeCopy);
    fileName = path;
    // A path cut short would name another file; a link out of the program folder leads to
    // a file that is not the program's.
    std::string disk;
    if (!whole || !platform::resolvePath(path, disk) || !platform::replacesInsideFolder(disk)) return;
    replacement = std::make_unique<platform::AtomicFile>(disk);
    if (replacement->isOpen()) setFile(replacement->file(), false, writesText(modeCopy));
}

CReplacingFileStream::~CReplacingFileStream() {
    // The temporary file goes with the replacement; the stream must not touch it after.
    detachFile();
}

bool CReplacingFileStream::commit() {
    if (!file) return false;
    detachFile();
    return replacement->commit();
}

// ---- CCountingStream ----

CCountingStream::CCountingStream(const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {}

void CCountingStream::writeIndent() { byteCount += static_cast<std::uint32_t>(clampIndent(indentLevel)); }

int CCountingStream::writeLine(const char* text) {
    writeIndent();
    byteCount += static_cast<std::uint32_t>(std::strlen(text)) + 1;
    return 1;
}

int CCountingStream::writeBytes(const void*, std::uint32_t count) {
    writeIndent();
    byteCount += count;
    return 1;
}

int CCountingStream::nextLine(char*, std::uint32_t) { return 0; }

int CCountingStream::readBytes(void*, std::uint32_t& inOutCount) {
    inOutCount = 0;
    return 0;
}

void CCountingStream::skipToNextTag() {}

std::uint32_t CCountingStream::getCount() { return byteCount; }
