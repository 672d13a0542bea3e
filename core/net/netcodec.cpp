/*
 * Turns a format and its arguments into one line of printable tokens, and turns received tokens
 * back into addresses, positions, angles, tags and numbers. The formatter gathers its output in a
 * bounded writer, calling the same encoders that callers can use on their own, and gives up the
 * whole line when one conversion fails. On the way in, the token reader first undoes the escapes,
 * and the decoders then work on the terminated token. Apart from constant tables there is no
 * shared state, so calls do not depend on one another. The decoders store their results only after
 * the whole field has been accepted.
 */
#include "core/net/netcodec.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

// A digit's value is its index: '!' is 0, '0' is 5, 'A' is 15 and 'z' is 63. Both directions
// depend on this order, so moving one character changes the meaning of every address and angle.
// Neither '_' nor '%' is a digit, so encoded fields pass through the token reader unchanged.
const char netDigits[65] = "!()*-0123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

namespace {

const char kHexDigits[] = "0123456789ABCDEF";
// 4096 / 2 pi and its inverse, in single precision as peers compute them.
const double kAngleToDigits = static_cast<double>(651.8986f);
const double kDigitsToAngle = static_cast<double>(0.0015339808f);
// Half a turn, 2048 * kDigitsToAngle, comes out as exactly this value, so the comparison in
// readAnglePair leaves it positive.
const double kPiSingle = static_cast<double>(3.1415927f);
const double kTwoPiSingle = static_cast<double>(6.2831855f);

// The inverse of netDigits, indexed by byte, with -1 for bytes that are not digits. The
// terminating zero is one of those, which is how the decoders stop at the end of a short text.
struct DigitTable {
    signed char value[256];
    DigitTable() {
        std::memset(value, -1, sizeof value);
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(netDigits[i])] = static_cast<signed char>(i);
        // Look-alikes read as the digits they resemble: 'O' as '0' (value 5), 'I' and 'l' as '1'
        // (value 6). They are accepted but never written.
        value[static_cast<unsigned char>('O')] = 5;
        value[static_cast<unsigned char>('I')] = 6;
        value[static_cast<unsigned char>('l')] = 6;
    }
};
const DigitTable kDigitTable;

// The output of the formatter: fails rather than cut a conversion short.
struct NetWriter {
    char* out;
    int room;  // characters left before the terminator
    int length = 0;

    // Comparing with the room left, rather than adding n to length, keeps a large n from
    // overflowing the sum.
    bool fits(int n) const { return n <= room - length; }
    bool put(char c) {
        if (!fits(1)) return false;
        out[length++] = c;
        return true;
    }
    bool put(const char* text, int n) {
        // A negative n is what snprintf returns on an error, so its result can be passed on
        // without a separate check.
        if (n < 0 || !fits(n)) return false;
        std::memcpy(out + length, text, static_cast<std::size_t>(n));
        length += n;
        return true;
    }
};

// An empty or null text still has to occupy a token, or the fields after it would shift by one.
// "%00" does that: it reads back as a zero byte, hence as an empty string.
bool writeEscaped(NetWriter& w, const char* text) {
    if (!text || !*text) return w.put("%00", 3);
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Tab and line breaks become '_' as well, so they come back as plain blanks.
        if (isNetWhite(c)) {
            if (!w.put('_')) return false;
        } else if (c == '%') {
            if (!w.put("%%", 2)) return false;
        } else if (c >= 32 && c < 127 && c != '_') {
            if (!w.put(static_cast<char>(c))) return false;
        } else {
            // A literal '_' must take this path because a bare one reads back as a blank: 0x5F
            // gives "%5F". There is no terminator in the array, so its length is passed along.
            const char hex[3] = {'%', kHexDigits[c >> 4], kHexDigits[c & 15]};
            if (!w.put(hex, 3)) return false;
        }
    }
    return true;
}

void writeAngleField(char* out, double arcsec) {
    // Three digits of degrees hold any real angle; what is not one is written as 0. The field
    // is split from whole hundredths of a second, rounded: split as fractions, 120001" came
    // out as 120000.99" and every copy of a position lay a foot short of it.
    double v = std::fabs(arcsec);
    if (!std::isfinite(v)) v = 0.0;
    // The remainder below 1000 degrees keeps the degrees to three digits.
    v = std::fmod(v, 3600000.0);
    long long h = static_cast<long long>(std::floor(v * 100.0 + 0.5));
    // Rounding can reach the limit again: 3599999.996 gives 360000000 hundredths, which would
    // print four digits of degrees, so it wraps to 0.
    if (h >= 360000000LL) h -= 360000000LL;
    // For 120001 seconds of arc h is 12000100, which splits into 33 degrees, 20 minutes, 1 second
    // and 0 hundredths: "033200100".
    const long long degrees = h / 360000, minutes = h / 6000 % 60, seconds = h / 100 % 60, hundredths = h % 100;
    char field[40];
    std::snprintf(field, sizeof field, "%03lld%02lld%02lld%02lld", degrees, minutes, seconds, hundredths);
    // Exactly nine characters and no terminator; the caller fills in what follows.
    std::memcpy(out, field, 9);
}

bool readAngleField(const char* text, double& arcsec) {
    int digits[9];
    for (int i = 0; i < 9; ++i) {
        // Stopping at the first byte that is not a digit also keeps the loop from reading past the
        // end of a short text.
        if (text[i] < '0' || text[i] > '9') return false;
        digits[i] = text[i] - '0';
    }
    const int degrees = digits[0] * 100 + digits[1] * 10 + digits[2];
    const int minutes = digits[3] * 10 + digits[4];
    const int seconds = digits[5] * 10 + digits[6];
    const int hundredths = digits[7] * 10 + digits[8];
    arcsec = degrees * 3600.0 + minutes * 60.0 + seconds + hundredths * 0.01;
    return true;
}

void writeAnglePair(char* out, double angle) {
    // Rounds to the nearest of 4096 steps per turn. Negative angles need no special case, since
    // masking the two's complement value wraps them: minus a quarter turn is -1024, whose low 12
    // bits are 3072, or digits 48 and 0, "j!".
    const double scaled = std::floor(angle * kAngleToDigits + 0.5);
    // The low 12 bits of the turn; anything out of range of an int is no angle worth keeping.
    const long long v = std::isfinite(scaled) && std::fabs(scaled) < 1e15 ? static_cast<long long>(scaled) : 0;
    out[0] = netDigits[(v >> 6) & 63];
    out[1] = netDigits[v & 63];
}

bool readAnglePair(const char* text, double& angle) {
    // The cast keeps bytes above 127 from becoming negative indexes. The second character is read
    // only once the first is known to be a digit, and so not the terminator.
    const int hi = kDigitTable.value[static_cast<unsigned char>(text[0])];
    if (hi < 0) return false;
    const int lo = kDigitTable.value[static_cast<unsigned char>(text[1])];
    if (lo < 0) return false;
    angle = (hi * 64 + lo) * kDigitsToAngle;
    // Folds the upper half of the turn to negative angles: 3072 steps is about 4.712 and becomes
    // about -1.571.
    if (angle > kPiSingle) angle -= kTwoPiSingle;
    return true;
}

}  // namespace

// Addresses and positions travel by value through the argument list; both are trivially
// copyable, which is all va_arg needs.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wnon-pod-varargs"
#endif
// Copies the format through and expands each conversion in turn. Any failure empties the buffer
// and returns -1, so a caller never sees part of a line. The arguments must match the format in
// type and order, because va_arg cannot check them.
int formatNetMessage(char* buffer, int size, const char* format, va_list args) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = 0;
    if (!format) return -1;
    NetWriter w{buffer, size - 1};
    char scratch[96];
    for (const char* f = format; *f; ++f) {
        const auto c = static_cast<unsigned char>(*f);
        // A '_' in the format would be read back as a blank. Blanks themselves are allowed, as
        // they separate the tokens.
        if (c < 32 || c >= 128 || c == '_') return buffer[0] = 0, -1;
        if (c != '%') {
            if (!w.put(static_cast<char>(c))) return buffer[0] = 0, -1;
            continue;
        }
        bool ok = true;
        // A lone '%' at the end makes this read the terminator, which falls to the default case
        // and fails, so the loop does not step beyond the format.
        switch (*++f) {
            case 'x': {
                const auto v = static_cast<std::uint32_t>(va_arg(args, int));
                for (int shift = 28; shift >= 0; shift -= 4) scratch[(28 - shift) / 4] = kHexDigits[(v >> shift) & 15];
                ok = w.put(scratch, 8);
                break;
            }
            case 'q': {
                const auto v = static_cast<std::uint32_t>(va_arg(args, int));
                // The four bytes go out as they are, without escaping, so the tag has to be made
                // of characters a token may hold.
                const char tag[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
                ok = w.put(tag, 4);
                break;
            }
            case 'd': {
                const int n = std::snprintf(scratch, sizeof scratch, "%d", va_arg(args, int));
                // Eight free characters are demanded even for a short number. A longer one, such
                // as -2147483648 with eleven, is still checked by put.
                ok = w.fits(8) && w.put(scratch, n);
                break;
            }
            case 's': ok = writeEscaped(w, va_arg(args, const char*)); break;
            case 'r': {
                const char* text = va_arg(args, const char*);
                // A null raw text fails the line, whereas %s writes an empty token for it.
                ok = text && w.put(text, static_cast<int>(std::strlen(text)));
                break;
            }
            case 'a': {
                encodeNetAddress(va_arg(args, SNetAddress), scratch);
                // The encoder also writes a terminator into scratch; only the eight digits are
                // taken over.
                ok = w.put(scratch, 8);
                break;
            }
            case 'p': {
                encodeNetPosition(va_arg(args, SPosition), scratch);
                ok = w.put(scratch, 28);
                break;
            }
            case 'v': {
                // Separate statements fix the order: inside one call the three va_arg reads could
                // be evaluated in any order.
                const double x = va_arg(args, double);
                const double y = va_arg(args, double);
                const double z = va_arg(args, double);
                const int n = std::snprintf(scratch, sizeof scratch, "%g,%g,%g", x, y, z);
                ok = n > 0 && n < static_cast<int>(sizeof scratch) && w.put(scratch, n);
                break;
            }
            case 'e': {
                const double a0 = va_arg(args, double);
                const double a1 = va_arg(args, double);
                const double a2 = va_arg(args, double);
                encodeNetAngles(a0, a1, a2, scratch);
                ok = w.put(scratch, 6);
                break;
            }
            default: ok = false; break;  // "%%", a lone '%' at the end and unknown letters
        }
        if (!ok) return buffer[0] = 0, -1;
    }
    buffer[w.length] = 0;
    return w.length;
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

int formatNetText(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = formatNetMessage(buffer, size, format, args);
    va_end(args);
    return n;
}

// The second digit is looked at only if the first is valid, so a '%' at the end of the text is not
// read past. "%41" gives 4 * 16 + 1 = 65, 'A'.
int readNetEscape(const char* p, int* used) {
    if (p[1] == '%') {
        *used = 2;
        return '%';
    }
    const int hi = netHexValue(p[1]);
    const int lo = hi < 0 ? -1 : netHexValue(p[2]);
    if (lo < 0) return -1;
    *used = 3;
    return hi * 16 + lo;
}

// Leading white space is not skipped: at a blank the result is an empty token and the position
// stays put. On failure *budget is unchanged, but the destination may hold characters without a
// terminator.
const char* parseNetToken(const char* text, char* destination, int* budget) {
    if (!text || !destination || !budget) return nullptr;
    const char* p = text;
    char* out = destination;
    int left = *budget;
    while (*p && !isNetWhite(static_cast<unsigned char>(*p))) {
        int used;
        const int c = readNetTokenChar(p, &used);
        if (c < 0) return nullptr;
        p += used;
        if (left <= 1) return nullptr;  // the last unit belongs to the terminator
        *out++ = static_cast<char>(c);
        --left;
    }
    // Reached with no unit left only when the token is empty and the budget began at zero or less.
    if (left < 1) return nullptr;
    *out = 0;
    *budget = left - 1;
    return p;
}

void encodeNetAddress(const SNetAddress& address, char* buffer) {
    unsigned char octets[4];
    std::memcpy(octets, &address.ip, 4);
    const std::uint64_t a = std::uint64_t(octets[0]) | std::uint64_t(octets[1]) << 8 |
                            std::uint64_t(octets[2]) << 16 | std::uint64_t(octets[3]) << 24;
    // 48 bits, the last octet highest and the port lowest, cut into eight digits of six bits from
    // the top. Port 4000 ends the text with 62 and 32, "yT".
    const std::uint64_t v = a << 16 | address.port;
    for (int i = 0; i < 8; ++i) buffer[i] = netDigits[(v >> (42 - 6 * i)) & 63];
    buffer[8] = 0;
}

bool decodeNetAddress(const char* text, SNetAddress* address) {
    if (!text) return false;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        const int d = kDigitTable.value[static_cast<unsigned char>(text[i])];
        if (d < 0) return false;
        v = v << 6 | static_cast<unsigned>(d);
    }
    // The text must be exactly eight digits long. This byte can be read because none of the eight
    // before it was the terminator.
    if (text[8]) return false;
    if (address) {
        const auto a = static_cast<std::uint32_t>(v >> 16);
        const unsigned char octets[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(a >> 8),
                                         static_cast<unsigned char>(a >> 16), static_cast<unsigned char>(a >> 24)};
        std::memcpy(&address->ip, octets, 4);
        address->port = static_cast<std::uint16_t>(v & 0xFFFF);
    }
    return true;
}

void encodeNetPosition(const SPosition& position, char* buffer) {
    writeAngleField(buffer, position.latitude);
    // A latitude that is not a number fails the comparison and is written as 'S' with a zero
    // field.
    buffer[9] = position.latitude >= 0.0 ? 'N' : 'S';
    // Brings any longitude into one turn of 1296000 seconds. -300100 becomes 995900, which is past
    // the half turn and is written as 300100 west; exactly 648000 stays east.
    double x = position.longitude.value - std::floor(position.longitude.value / 1296000.0) * 1296000.0;
    char hemisphere = 'E';
    if (x > 648000.0) {
        x = 1296000.0 - x;
        hemisphere = 'W';
    }
    writeAngleField(buffer + 10, x);
    buffer[19] = hemisphere;
    buffer[20] = position.altitude >= 0.0 ? '+' : '-';
    double tenths = std::fabs(position.altitude) * 10.0;
    if (!(tenths <= 9999999.0)) tenths = 9999999.0;  // not a number counts as the top too
    char field[16];
    // The cap is a whole number, so rounding cannot push it to an eighth digit. -12.34 gives 123.4
    // tenths, written as "0000123" after the '-'.
    std::snprintf(field, sizeof field, "%07d", static_cast<int>(std::floor(tenths + 0.5)));
    std::memcpy(buffer + 21, field, 7);
    buffer[28] = 0;
}

// Every fixed offset is read only after the characters before it were accepted, so a short text
// fails before its end is passed. The position is left untouched on failure.
bool decodeNetPosition(SPosition* position, const char* text) {
    if (!position || !text) return false;
    double latitude = 0.0;
    double longitude = 0.0;
    if (!readAngleField(text, latitude)) return false;
    const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(text[9])));
    if (ns != 'N' && ns != 'S') return false;
    if (ns == 'S') latitude = -latitude;
    if (!readAngleField(text + 10, longitude)) return false;
    const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(text[19])));
    if (ew != 'E' && ew != 'W') return false;
    if (ew == 'W') longitude = 1296000.0 - longitude;
    const char sign = text[20];
    // Without a '+' or '-' the old altitude is kept, so the caller's position must be initialized
    // before the call.
    double altitude = position->altitude;
    if (sign == '+' || sign == '-') {
        // A decimal number; more digits than a tenth-foot altitude can hold are no number.
        const char* p = text + 21;
        long long n = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 12) n = n * 10 + (*p++ - '0'), ++digits;
        // Fails on no digits at all or on a thirteenth one; other text after the number is
        // ignored.
        if (digits == 0 || (*p >= '0' && *p <= '9')) return false;
        altitude = static_cast<double>(n) * 0.1;
        if (sign == '-') altitude = -altitude;
    }
    position->latitude = latitude;
    position->longitude = longitude;
    position->altitude = altitude;
    return true;
}

void encodeNetAngles(double a0, double a1, double a2, char* buffer) {
    writeAnglePair(buffer, a0);
    writeAnglePair(buffer + 2, a2);
    writeAnglePair(buffer + 4, a1);
    buffer[6] = 0;
}

bool decodeNetAngles(const char* text, double* a0, double* a1, double* a2) {
    if (!text) return false;
    double v0, v1, v2;
    // All three pairs are read into locals first, so a bad last pair leaves the outputs as they
    // were. Text after the sixth character is not looked at.
    if (!readAnglePair(text, v0) || !readAnglePair(text + 2, v2) || !readAnglePair(text + 4, v1)) return false;
    if (a0) *a0 = v0;
    if (a1) *a1 = v1;
    if (a2) *a2 = v2;
    return true;
}

std::uint32_t readNetTag(const char* text, bool requireEnd) {
    if (!text) return 0;
    std::uint32_t tag = 0;
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The terminator is refused here too, so a short text ends the loop early, and a valid tag
        // can never be 0, the failure value.
        if (c <= 32 || c >= 127 || c == '%' || c == '_') return 0;
        tag = tag << 8 | c;
    }
    if (requireEnd && text[4]) return 0;
    return tag;
}

// Text is cut to fit and still counts as success, while a number, position or vector that does not
// fit returns false. Angles have no text form here.
bool SNetValue::asText(char* buffer, int size) const {
    if (!buffer || size <= 0) return false;
    switch (kind) {
        case kText: {
            const char* t = text ? text : "";
            std::size_t n = std::strlen(t);
            if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
            std::memcpy(buffer, t, n);
            // Clears the whole rest of the buffer, not just one terminator.
            std::memset(buffer + n, 0, static_cast<std::size_t>(size) - n);
            return true;
        }
        case kInt: {
            const int n = std::snprintf(buffer, static_cast<std::size_t>(size), "%d", intValue);
            return n >= 0 && n < size;
        }
        case kFloat: {
            const int n = std::snprintf(buffer, static_cast<std::size_t>(size), "%g", static_cast<double>(floatValue));
            return n >= 0 && n < size;
        }
        case kDouble: {
            const int n = std::snprintf(buffer, static_cast<std::size_t>(size), "%lg", doubleValue);
            return n >= 0 && n < size;
        }
        case kPosition: return formatNetText(buffer, size, "%p", position) >= 0;
        case kVector: return formatNetText(buffer, size, "%v", vector[0], vector[1], vector[2]) >= 0;
        default: return false;
    }
}

// Reads a leading number from a text and ignores what follows it. *out is written only on success.
bool SNetValue::asInt(int* out) const {
    if (!out) return false;
    if (kind == kInt) {
        *out = intValue;
        return true;
    }
    if (kind != kText || !text) return false;
    // "%d" without its overflow: a number out of range is no number.
    const char* p = text;
    while (isNetWhite(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        // Checking after each digit keeps n small enough never to overflow. 2147483648 is let
        // through because it is valid with a minus sign; the test after the loop refuses it
        // without one.
        if (n > 2147483648LL) return false;
    }
    if (negative) n = -n;
    if (n > 2147483647LL) return false;
    *out = static_cast<int>(n);
    return true;
}

// For a text value, *out also supplies the altitude when the text has no sign character, so it
// must be initialized.
bool SNetValue::asPosition(SPosition* out) const {
    if (!out) return false;
    if (kind == kPosition) {
        *out = position;
        return true;
    }
    return kind == kText && text && decodeNetPosition(out, text);
}

bool SNetValue::asAngles(double* a0, double* a1, double* a2) const {
    if (kind == kAngles) {
        if (a0) *a0 = angles[0];
        if (a1) *a1 = angles[1];
        if (a2) *a2 = angles[2];
        return true;
    }
    return kind == kText && text && decodeNetAngles(text, a0, a1, a2);
}
