/*
 * Reads and writes objects as tagged streams, in a text form with one value to a line or a binary
 * form of little-endian numbers and NUL-ended strings. CStream turns typed values into calls on a
 * few virtual primitives; the memory stream carries these out on a buffer, while the counting
 * stream only adds up the bytes a write would take. An object is read through readTag, which hands
 * a tag to the object's handleTag and skips what the object does not know. The value methods work
 * in the shared lineBuffer, so its text lasts only until the next value is read or written.
 */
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
#include "core/base/streamparts.h"

using namespace streamparts;

namespace {

// The bytes are picked out by shifts, so the stored form does not depend on the machine:
// 0x01020304 becomes 04 03 02 01.
void putLE32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t getLE32(const unsigned char* in) {
    std::uint32_t v = 0;
    // The cast comes before the shift: an unsigned char would otherwise become a signed int, and a
    // top byte of 0x80 or more would be shifted into its sign.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return v;
}

void putLE64(unsigned char* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t getLE64(const unsigned char* in) {
    std::uint64_t v = 0;
    // Widened first, since a shift by 32 or more is undefined on a 32-bit value.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}

// A double narrowed to float as the hardware rounds it: up to half a unit beyond the largest
// float still gives the largest float, further out gives infinity.
float narrow(double value) {
    constexpr double kOverflow = 0x1.ffffffp127;  // halfway between FLT_MAX and 2^128
    // C++ leaves the conversion of a finite double beyond the float range undefined, so these
    // values are settled by hand. Infinities and NaN go through the plain cast below.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        const float magnitude = std::fabs(value) >= kOverflow ? HUGE_VALF : FLT_MAX;
        return value < 0 ? -magnitude : magnitude;
    }
    return static_cast<float>(value);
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
    // A load may reach past the window but not past the readable bytes. The first LF found
    // decides: if it lies beyond the window, a later one does too, so null is the answer.
    for (; offset < window && readable - offset >= 16; offset += 16) {
        if (const std::uint32_t found = lineFeeds(offset)) {
            const std::uint32_t at = offset + static_cast<std::uint32_t>(__builtin_ctz(found));
            return at < window ? p + at : nullptr;
        }
    }
#endif
    // The steps may have overshot the window (20 bytes of 40 readable are covered by two loads,
    // leaving offset at 32), and window - offset would then wrap round.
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
    // One byte more than kMaxLine, so that a line of exactly kMaxLine characters is still taken
    // together with its LF.
    const std::uint32_t window = left < kMaxLine + 1 ? left : kMaxLine + 1;
    if (const char* lf = findLineFeed(start, window, left)) {
        lineLength = static_cast<std::uint32_t>(lf - start);
        taken = lineLength + 1;
    } else {
        // Without an LF in reach nothing but the characters is taken, and the next call goes on at
        // the very next one. TABs at the start of such a later piece are dropped as an indent too.
        lineLength = left < kMaxLine ? left : kMaxLine;
        taken = lineLength;
    }
    std::uint32_t tabs = 0;
#if defined(__SSE2__)
    if (left >= 16) {
        const auto indent = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start)), _mm_set1_epi8(kTab))));
        // Inverting the mask sets the bits from 16 up, so the count stops at 16 and __builtin_ctz
        // is not given 0. Two TABs and a letter give ...011, inverted ...100, count 2.
        tabs = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
    }
    // Sixteen TABs fill the whole load and the run may go on, so the loop continues from there;
    // with fewer than 16 bytes left it counts from 0.
    if (tabs == 16 || left < 16)
#endif
        while (tabs < lineLength && start[tabs] == kTab) ++tabs;
    if (tabs > lineLength) tabs = lineLength;
    // Characters beyond maxLength are lost to the caller: the bytes taken cover the whole line, so
    // the next call does not return them. The buffer needs maxLength + 1 bytes for the NUL.
    const std::uint32_t n = lineLength - tabs < maxLength ? lineLength - tabs : maxLength;
    moveShort(buffer, start + tabs, n);
    buffer[n] = 0;
    return taken;
}

// takeTextLine into the stream's own line buffer (room for kMaxLine characters and a NUL), for
// the lines takeOwnTextLine leaves: each 16 bytes after the indent are stored as they are
// searched for the LF. Lines this cannot take whole (a long one, one near the end of the
// bytes, an indent of 16 TABs or more) go through takeTextLine; what the buffer holds past
// the NUL is no one's.
[[gnu::noinline]] std::uint32_t takeLongerOwnTextLine(const char* start, std::uint32_t left, char* buffer) {
#if defined(__SSE2__)
    // The stores below run in whole steps of 16 up to kMaxLine + 1 bytes, which fits only while
    // the buffer has that size.
    static_assert(CStream::kMaxLine + 1 == CStream::kLineBufferSize);
    if (left >= 32) {
        const auto indent = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start)), _mm_set1_epi8(kTab))));
        const auto tabs = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
        if (tabs == 16) return takeTextLine(start, left, buffer, CStream::kMaxLine);
        const char* from = start + tabs;
        // The LF must lie within the first kMaxLine + 1 bytes of the line, as takeTextLine asks.
        const std::uint32_t room = std::min(left - tabs, CStream::kMaxLine + 1 - tabs);
        const __m128i lfs = _mm_set1_epi8('\n');
        // A step is made only if all its 16 bytes lie within room, which bounds the load by the
        // stream's bytes and the store by the buffer. If no LF turns up, takeTextLine starts again
        // from the line's first byte and overwrites what was stored.
        for (std::uint32_t offset = 0; offset + 16 <= room; offset += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + offset));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + offset), bytes);
            if (const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs)))) {
                const std::uint32_t length = offset + static_cast<std::uint32_t>(__builtin_ctz(found));
                // The NUL replaces the LF already copied. For one TAB, "abc" and an LF, length is
                // 3 and 1 + 3 + 1 = 5 bytes are taken.
                buffer[length] = 0;
                return tabs + length + 1;
            }
        }
    }
#endif
    return takeTextLine(start, left, buffer, CStream::kMaxLine);
}

// The same in the stream's own readers. A line that ends within the first 64 bytes is found
// and copied without a branch on its length: its LF and its indent come from the same loads
// at the line's start, so the next line's start waits on nothing else, and 64 bytes from past
// the indent are stored whatever the line's length.
[[gnu::always_inline]] inline std::uint32_t takeOwnTextLine(const char* start, std::uint32_t left, char* buffer) {
#if defined(__SSE2__)
    static_assert(CStream::kLineBufferSize >= 64);
    // At most 15 TABs are skipped before 64 bytes are loaded, which touches 79 bytes; 80 keeps the
    // loads inside the stream.
    if (left >= 80) {
        const __m128i lfs = _mm_set1_epi8('\n');
        const auto* in = reinterpret_cast<const __m128i*>(start);
        const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
        const auto mask = [lfs](__m128i bytes) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs))));
        };
        // Bit i stands for byte i of the line, so the lowest set bit is the first LF. The masks
        // are widened to 64 bits beforehand, as the shifts by 32 and 48 would not fit in 32.
        const std::uint64_t found = mask(a) | mask(b) << 16 | mask(c) << 32 | mask(d) << 48;
        const auto indent = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(kTab))));
        const auto tabs = static_cast<std::uint32_t>(__builtin_ctz(~indent));  // bit 16 and up are clear
        if (found != 0 && tabs < 16) [[likely]] {
            // The LF is no TAB, so the indent ends at or before it.
            const auto length = static_cast<std::uint32_t>(__builtin_ctzll(found));
            const auto* from = reinterpret_cast<const __m128i*>(start + tabs);
            auto* out = reinterpret_cast<__m128i*>(buffer);
            _mm_storeu_si128(out, _mm_loadu_si128(from));
            _mm_storeu_si128(out + 1, _mm_loadu_si128(from + 1));
            _mm_storeu_si128(out + 2, _mm_loadu_si128(from + 2));
            _mm_storeu_si128(out + 3, _mm_loadu_si128(from + 3));
            // length is at most 63, so the NUL falls within the 64 bytes just stored and cuts off
            // the LF and whatever followed it.
            buffer[length - tabs] = 0;
            return length + 1;
        }
    }
#endif
    return takeLongerOwnTextLine(start, left, buffer);
}

// strlen over a line buffer, whose NUL lies within its kLineBufferSize bytes, without the call.
inline std::int32_t lineTextLength(const char* buffer) {
#if defined(__SSE2__)
    // Steps of 16 then end exactly at the buffer's end, and no load reads beyond it.
    static_assert(CStream::kLineBufferSize % 16 == 0);
    const __m128i zeros = _mm_setzero_si128();
    for (std::uint32_t offset = 0; offset < CStream::kLineBufferSize; offset += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + offset));
        if (const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zeros))))
            return static_cast<std::int32_t>(offset + static_cast<std::uint32_t>(__builtin_ctz(found)));
    }
#endif
    return static_cast<std::int32_t>(std::strlen(buffer));
}

// The first six characters of a line against "<" tag ">".
bool startsWithFramedTag(const char* line, const char* tagText) {
    char framed[7] = {'<', 0, 0, 0, 0, '>', 0};
    for (int i = 0; i < 4 && tagText[i]; ++i) framed[1 + i] = tagText[i];
    // Six characters decide, so a comment behind the tag, as writeTag adds when pretty is set,
    // does not disturb the match.
    return std::strncmp(line, framed, 6) == 0;
}

}  // namespace

// ---- CStream ----

CStream::CStream(const char* tagText, int prettyFlag, int streamMode) : pretty(prettyFlag), mode(streamMode) {
    // Only the first four characters are kept; tag has no room for a NUL of its own to rely on.
    if (tagText)
        for (int i = 0; i < 4 && tagText[i]; ++i) tag[i] = tagText[i];
}

CStream::~CStream() = default;

std::uint32_t CStream::tell() { return position; }

void CStream::seek(std::uint32_t offset) {
    // Offsets past the end are pulled back to it, so that length - position does not wrap in the
    // readers.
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

// The fourth value, written as 0, belongs to the stored form: readPositionParts reads over it in
// binary, and without it every later value would be read four bytes off.
int CStream::writePositionParts(double latitude, double longitude, double altitude) {
    if (!isText()) {
        const int ok = writeDouble(latitude) & writeDouble(longitude) & writeDouble(altitude);
        return ok & writeInt(0);
    }
    // Room for the longest finite double: 309 digits, a sign, the point, six decimals and the NUL
    // make 318 characters.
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
    // Set to the present value first, so that a text line ending before the longitude leaves it
    // unchanged.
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
        // All parts are written even after one fails, and one failure makes the whole result 0.
        // readDuration must take them in this same order.
        for (std::int32_t part : parts) ok &= writeLong(part);
        return ok;
    }
    d.formatDuration(lineBuffer, sizeof lineBuffer);
    return writeLine(lineBuffer);
}

int CStream::writeTime(const CQelTime& t) {
    if (!isText()) {
        // The order here is month, day, year, unlike a duration, which begins with the years. The
        // binary form holds month and day as the fields do, from 0, while the text form prints
        // them from 1.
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
    // The start must reach the stream before the end, as readTimeRange takes them in that order; a
    // statement of its own settles it.
    const int first = writeClockTime(start);
    return first & writeClockTime(end);
}

// Milliseconds are stored in neither form, and readClockTime sets them to 0.
int CStream::writeClockTime(const CQelTime& t) {
    if (!isText()) return writeLong(t.hour) & writeLong(t.minute) & writeLong(t.second);
    std::snprintf(lineBuffer, sizeof lineBuffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return writeLine(lineBuffer);
}

int CStream::writeString(const StringSB& string) { return writeLine(string.text()); }

int CStream::writeCode(const char* text) {
    // Zero filled, so a shorter code is padded to the four bytes the binary form always takes, and
    // a null text gives an empty code.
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
    // Widening to double loses nothing; readFloat narrows the number again.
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

[[gnu::always_inline]] inline int CStream::nextOwnLine() {
    // A memory stream's lines are taken without the virtual call (its nextLine is final), text
    // lines without a call at all.
    if (linesInMemory) {
        // The cast holds because the CMemoryStream constructors set linesInMemory. A stream not
        // derived from that class must leave it false, or this would treat a foreign object as a
        // memory stream.
        auto* memory = static_cast<CMemoryStream*>(this);
        if (isText() && memory->data && position < length) {
            position += takeOwnTextLine(memory->data + position, length - position, lineBuffer);
            return 1;
        }
        // Binary lines, a missing buffer and the end of the data come here; the last two return 0.
        return memory->CMemoryStream::nextLine(lineBuffer, kMaxLine);
    }
    return nextLine(lineBuffer, kMaxLine);
}

[[gnu::always_inline]] inline int CStream::readValueLine() {
    if (nextOwnLine()) return 1;
    // At the end of the stream the caller then parses an empty text, not the value of the line
    // before once more.
    lineBuffer[0] = 0;
    return 0;
}

int CStream::readRaw(void* data, std::uint32_t count) {
    // Cleared first because several readers ignore the result: missing bytes count as 0. An
    // integer cut off after the bytes 2C 01 reads as 300.
    std::memset(data, 0, count);
    std::uint32_t got = count;
    const int ok = readBytes(data, got);
    // The count is compared too, since readBytes may report success for a short read, as the
    // memory stream's does.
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
    // A failed read leaves the line empty, so nothing parses and the three values stay as they
    // were. The binary branch differs: values missing at the end become 0.
    readValueLine();
    // Fields read in order as long as they parse; the trailing integer is not kept.
    double* targets[] = {&latitude, &longitude, &altitude};
    const char* p = lineBuffer;
    for (int i = 0; i < 3; ++i) {
        const char* end = nullptr;
        const double value = textToDouble(p, lineBuffer + sizeof lineBuffer, &end);
        // Nothing parsed, so this target and those after it keep what the caller put in. "1,2"
        // sets latitude and longitude and leaves altitude alone.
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
    // Without a line, d is not touched and 0 is returned. In binary, missing parts read as 0 and
    // still count as read, because readInt returns 1.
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
    // Loaded from the span because readClockTime sets only the time of day: the dates, and an end
    // that cannot be read, keep their former values. If the start is missing the span is not
    // changed at all.
    span.get(start, end);
    if (!readClockTime(start)) return 0;
    readClockTime(end);
    span.set(start, end);
    return 1;
}

int CStream::readClockTime(CQelTime& t) {
    if (!isText()) {
        unsigned char bytes[12];
        // All twelve bytes are read before t is set, so a short read leaves t as it was.
        if (!readRaw(bytes, sizeof bytes)) return 0;
        t.setTime(static_cast<std::int32_t>(getLE32(bytes)), static_cast<std::int32_t>(getLE32(bytes + 4)),
                  static_cast<std::int32_t>(getLE32(bytes + 8)), 0);
        return 1;
    }
    if (!readValueLine()) return 0;
    // Fields the line lacks are 0, counted from the hour: "8:30" stores 8, then 30, stops at the
    // NUL and gives 8:30:00. CQelTime::parse takes one colon as minute and second instead.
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
        string.assignTextOfLength(lineBuffer, lineTextLength(lineBuffer));
        return 1;
    }
    // Up to the NUL; what lies beyond the line buffer's size is read and dropped.
    std::uint32_t kept = 0;
    // Becomes 1 only when the NUL is met. If the bytes end before it, the string still receives
    // the characters gathered so far, but the result is 0.
    int result = 0;
    for (;;) {
        char c = 0;
        std::uint32_t n = 1;
        if (!readBytes(&c, n) || n != 1) break;
        if (c == 0) {
            result = 1;
            break;
        }
        // Reading goes on past kMaxLine so that the stream ends up behind the NUL and the next
        // value starts at its own first byte.
        if (kept < kMaxLine) lineBuffer[kept++] = c;
    }
    lineBuffer[kept] = 0;
    string.assignTextOfLength(lineBuffer, static_cast<std::int32_t>(kept));  // no NUL before kept
    return result;
}

std::uint32_t CStream::readCode() {
    // Zero filled, so a code shorter than four characters gives the same tag from a text line as
    // from its padded binary form.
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
    // At the end of the stream the value is 0 and the result is still 1, as with the number
    // readers.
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
        // Parsed as a double and then narrowed by hand, so that a number too large for a float
        // becomes infinity without an undefined cast.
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

int CStream::tagLinesEnded() {
    // A tolerant caller such as readStateFile wants to learn of the cut and go on, so it is noted
    // here without the fatal error.
    if (cutShortTolerated) {
        cutShortSeen = true;
        return 2;
    }
    char place[320];
    describePlace(place, sizeof place);
    GTFO_AT("streamio", 826, "Stream corrupt. Cannot process next tag line [%s].", place);
    return 2;  // ends the reader's loop should the program go on
}

int CStream::readTag(CStreamableObject& object) {
    if (!nextOwnLine()) [[unlikely]]
        return tagLinesEnded();
    // "<", four characters (none the line's end) and ">", tested on one word of the line.
    std::uint64_t word = 0;
    // Eight bytes are loaded even for a shorter line; those after its NUL may be left from an
    // earlier one and are weeded out below.
    std::memcpy(&word, lineBuffer, sizeof word);
    // Puts the line's first byte lowest on a big-endian machine too, so the shifts below pick the
    // same characters.
    if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
    const auto four = static_cast<std::uint32_t>(word >> 8);
    // Finds a 0 byte among the four at once: 00 less 01 gives FF, whose top bit is new, while 41
    // gives 40, and ~four rules out bytes whose top bit was set already. A short line "<ab" could
    // otherwise match on an old ">" behind its NUL.
    const bool noNul = ((four - 0x01010101u) & ~four & 0x80808080u) == 0;
    if ((word & 0xFF) != '<' || (word >> 40 & 0xFF) != '>' || !noNul) {
        // A line that is no tag is passed over, and 0 lets the caller go on with the next tag.
        skipToNextTag();
        return 0;
    }
    char tagText[5];
    // Copied out because handleTag may read values, and these overwrite lineBuffer while the tag
    // is still in use.
    std::memcpy(tagText, lineBuffer + 1, 4);
    tagText[4] = 0;
    const int result = object.handleTag(tagText, *this);
    // The object did not take the tag, so its values are skipped here; a nested object that
    // follows goes as a whole, or its tags would be offered to this one.
    if (result == 0) skipToNextTag();
    return result;
}

int CStream::writeTag(const char* tagText, const char* comment) {
    // The comment is for people only: readTag looks at the first six characters and ignores the
    // rest of the line.
    if (pretty && comment)
        std::snprintf(lineBuffer, sizeof lineBuffer, "<%s> %s", tagText, comment);
    else
        std::snprintf(lineBuffer, sizeof lineBuffer, "<%s>", tagText);
    return writeLine(lineBuffer);
}

int CStream::skipLine() { return nextLine(lineBuffer, kMaxLine); }

int CStream::skipObject() {
    // Counts open objects: the lines bgno, bgno, endo, endo give 1, 2, 1, 0, and reading stops
    // behind the last. If the first line opens nothing, only that line is taken. The end of the
    // stream stops the loop as well.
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

// Searches forward from the present position, at any depth of nesting, and leaves the stream
// behind the line found. To search the whole stream it must be rewound first.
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

// fileName and linesInMemory are not copied. The latter tells nextOwnLine what kind of object this
// is, so it must not come from another stream; assignCopy takes over the name itself.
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
    // The buffer stays the caller's and must outlive the stream: the ownership bit in flags is not
    // set here, so release does not free it. A null buffer counts as empty.
    length = buffer ? size : 0;
}

CMemoryStream::CMemoryStream(std::uint32_t size, const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {
    linesInMemory = true;
    // At least one byte is asked for, so an empty stream still has a buffer and null means that
    // the allocation failed. The bytes start as 0.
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
    // A source of unknown length cannot be copied this way, as the length decides the allocation.
    if (sourceLength == kNoLimit) return;
    data = new (std::nothrow) char[std::size_t{sourceLength} + 1]();
    if (!data) return;
    flags |= 1;
    // The source is read from its start and put back where it stood, so the caller sees no change
    // in it.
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
    // One NUL counts as part of the data. A text reader therefore meets one last empty line after
    // the final LF before atEnd is true.
    length = kept + 1;
    source.seek(saved);
    fileName = source.getFileName();
}

CMemoryStream::~CMemoryStream() { release(); }

void CMemoryStream::release() {
    if (flags & 1) delete[] data;
    data = nullptr;
    // With the bit cleared and data null a second call does nothing, so assignCopy may release
    // before the destructor does.
    flags &= ~1u;
}

char* CMemoryStream::getData() { return data; }

std::uint32_t CMemoryStream::countLineEnds(std::uint32_t count) const {
    if (!data) return 0;
    const std::uint32_t n = count < length ? count : length;
    return static_cast<std::uint32_t>(std::count(data, data + n, '\n'));
}

void CMemoryStream::assignCopy(const CMemoryStream& other) {
    // Copying onto itself would free the bytes before they are copied.
    if (&other == this) return;
    assign(other);
    fileName = other.fileName;
    release();
    data = new (std::nothrow) char[other.length == 0 ? 1 : other.length]();
    if (!data) {
        // assign has already taken over the other's length, which must not stand without a buffer
        // behind it.
        length = 0;
        position = 0;
        return;
    }
    flags |= 1;
    if (other.data && other.length) std::memcpy(data, other.data, other.length);
}

int CMemoryStream::reset() {
    rewind();
    // The length stays as it is: the whole buffer is cleared and can be filled again from the
    // start.
    if (data) std::memset(data, 0, length);
    return 0;
}

void CMemoryStream::put(const void* bytes, std::uint32_t count) {
    if (!data || position >= length) return;
    const std::uint32_t room = length - position;
    // What does not fit is cut off and position stops at length. The writers find this out by
    // comparing position before and after.
    const std::uint32_t n = count < room ? count : room;
    std::memcpy(data + position, bytes, n);
    position += n;
}

void CMemoryStream::writeIndent() {
    if (!isText() || !pretty) return;
    // Must hold a TAB for each of its kMaxIndent places: elements without an initialiser would be
    // NULs in the output.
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
    // Taken after the indent, which is not part of the checked count. If the indent already filled
    // the buffer, no room is left and the line itself fails the test.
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

// Passes on the bytes before position, not the whole buffer, so it must be called while position
// stands at the end of what was written; after a rewind it copies nothing.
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
        // A binary text longer than kMaxLine is shortened and its rest dropped, since position
        // moves behind the NUL either way. A long text line comes back in pieces instead.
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
    // The count is the only sign of a short read: the result is 1 even when nothing was left.
    inOutCount = n;
    return 1;
}

const char* CMemoryStream::getTypeName() { return translateText("Memory"); }

void CMemoryStream::skipToNextTag() {
    if (!data || position >= length) return;
    const void* lt = std::memchr(data + position, '<', length - position);
    if (!lt) {
        // Nothing more to find, so the next readTag meets the end and reports it through
        // tagLinesEnded.
        position = length;
        return;
    }
    position = static_cast<std::uint32_t>(static_cast<const char*>(lt) - data);
    // An object that opens here belongs to a tag nobody took and is skipped up to its closing
    // line. At least five bytes must be left for the comparison to stay within the data.
    if (length - position >= 5 && std::memcmp(data + position + 1, "bgno", 4) == 0) skipObject();
}

// ---- CCountingStream ----

CCountingStream::CCountingStream(const char* tagText, int prettyFlag, int streamMode)
    : CStream(tagText, prettyFlag, streamMode) {}

// Counted whatever the mode, whereas the memory stream indents only pretty text. The sum may
// therefore exceed what that stream writes but does not fall short of it, so a buffer of this size
// is large enough.
void CCountingStream::writeIndent() { byteCount += static_cast<std::uint32_t>(clampIndent(indentLevel)); }

int CCountingStream::writeLine(const char* text) {
    writeIndent();
    // One more for the line's end, an LF in text and a NUL in binary.
    byteCount += static_cast<std::uint32_t>(std::strlen(text)) + 1;
    return 1;
}

int CCountingStream::writeBytes(const void*, std::uint32_t count) {
    writeIndent();
    byteCount += count;
    return 1;
}

// There is nothing to read here: lines and bytes report 0, so a loop that reads until failure ends
// at once.
int CCountingStream::nextLine(char*, std::uint32_t) { return 0; }

int CCountingStream::readBytes(void*, std::uint32_t& inOutCount) {
    inOutCount = 0;
    return 0;
}

void CCountingStream::skipToNextTag() {}

std::uint32_t CCountingStream::getCount() { return byteCount; }
