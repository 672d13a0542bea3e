// scanStream and printStream: the C library's formatted input and output over CInStream and
// COutStream, with the Windows program's sizes ("l" is 32 bits).
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "support/charstream.h"

namespace {

// Tab to carriage return is the run 9 to 13, so vertical tab and form feed count too, whatever the
// locale.
bool isFormatSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// 99 is above the bases used here (8, 10 and 16), so a caller's test against the base also rejects
// characters that are no digit at all.
int digitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Reads through peek and getc so that a character that does not belong to a field is
// left in the stream, and counts what was consumed for "%n".
class Scanner {
public:
    explicit Scanner(CInStream& in) : in_(in) {}
    int peek() { return in_.peek(); }
    void take() {
        // A failed read is not counted, so consumed_ is the number of characters really removed
        // from the stream.
        if (in_.getc() >= 0) ++consumed_;
    }
    // Returns the first character that is not white space, still unread, or the negative code from
    // peek.
    int skipWhite() {
        int c = peek();
        while (isFormatSpace(c)) {
            take();
            c = peek();
        }
        return c;
    }
    int consumed() const { return consumed_; }

private:
    CInStream& in_;
    int consumed_ = 0;
};

enum class Size { none, h, l, L };

struct ScanSet {
    bool member[256] = {};
};

// Parses the set after "[" up to its closing "]"; null when the set is not closed.
const char* parseScanSet(const char* f, ScanSet& set) {
    bool negate = false;
    if (*f == '^') {
        negate = true;
        ++f;
    }
    // A "]" directly after "[" or "[^" is a member and not the end: "[]a]" matches "]" and "a".
    if (*f == ']') {
        set.member[static_cast<unsigned char>(']')] = true;
        ++f;
    }
    while (*f && *f != ']') {
        const auto first = static_cast<unsigned char>(f[0]);
        // A range includes both ends and may be written backwards, so "z-a" equals "a-z". A "-"
        // just before the closing "]" is an ordinary member. The loop counts in an int because an
        // unsigned char could never pass a high end of 255.
        if (f[1] == '-' && f[2] && f[2] != ']') {
            auto last = static_cast<unsigned char>(f[2]);
            unsigned char low = first < last ? first : last;
            unsigned char high = first < last ? last : first;
            for (int c = low; c <= high; ++c) set.member[c] = true;
            f += 3;
        } else {
            set.member[first] = true;
            ++f;
        }
    }
    if (*f != ']') return nullptr;
    // Negation waits until the set is complete: "[^0-9]" first marks the ten digits, then flips
    // all 256 entries.
    if (negate)
        for (bool& m : set.member) m = !m;
    return f + 1;
}

}  // namespace

int scanStream(CInStream& in, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = vscanStream(in, format, args);
    va_end(args);
    return result;
}

int vscanStream(CInStream& in, const char* format, std::va_list args) {
    // The arguments are walked through a copy that belongs to this function, so exits after this
    // point go through done, where va_end releases it.
    va_list ap;
    va_copy(ap, args);
    Scanner s(in);
    int assigned = 0;
    bool converted = false;
    int result = 0;
    // Input ended (or failed) where a character was needed.
    auto inputFailure = [&](int c) { return (c == -2 || !converted) ? -1 : assigned; };

    const char* f = format;
    while (*f) {
        if (isFormatSpace(static_cast<unsigned char>(*f))) {
            while (isFormatSpace(static_cast<unsigned char>(*f))) ++f;
            // White space in the format matches any amount, even none, so reaching the end of
            // input here is no failure: "%d " on "5" still returns 1.
            if (s.skipWhite() == -2) {
                result = -1;
                goto done;
            }
            continue;
        }
        // Ordinary characters must match exactly. "%%" comes this way too, but skips white space
        // in the input before it compares the "%".
        if (*f != '%' || f[1] == '%') {
            if (*f == '%') {
                ++f;
                s.skipWhite();
            }
            const int c = s.peek();
            if (c < 0) {
                result = inputFailure(c);
                goto done;
            }
            // The character that did not match stays in the stream for the next reader.
            if (c != static_cast<unsigned char>(*f)) {
                result = assigned;
                goto done;
            }
            s.take();
            ++f;
            continue;
        }

        ++f;
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        int width = 0;
        while (*f >= '0' && *f <= '9') {
            // Stops adding digits once the width has six, which keeps the int from overflowing
            // while the loop still steps over the rest: 1234567 is read as 123456.
            if (width < 100000) width = width * 10 + (*f - '0');
            ++f;
        }
        Size size = Size::none;
        while (*f && std::strchr("hlLFN", *f)) {
            // "F" is a size letter only in front of a conversion; alone it is the float conversion
            if (*f == 'F' && !(f[1] && std::strchr("hlLFNdDioOuUxXeEfFgGcs[npP", f[1]))) break;
            if (*f == 'h') size = Size::h;
            if (*f == 'l') size = Size::l;
            if (*f == 'L') size = Size::L;
            ++f;
        }
        const char conversion = *f;
        // The format ended inside a conversion. This leaves the outer loop, and the count so far
        // is returned.
        if (!conversion) break;
        ++f;

        switch (conversion) {
            case 'n':
                // "%n" reads no input and counts neither as an assignment nor as a conversion, so
                // an end of input after it can still return -1.
                if (!suppress) {
                    if (size == Size::h)
                        *va_arg(ap, short*) = static_cast<short>(s.consumed());
                    else
                        *va_arg(ap, int*) = s.consumed();
                }
                break;

            case 'c': {
                // Unlike "%s", this skips no white space and writes no terminator. Input that ends
                // early still counts as one assignment: "%3c" on "ab" stores two characters.
                const int count = width > 0 ? width : 1;
                char* out = suppress ? nullptr : va_arg(ap, char*);
                int c = s.peek();
                if (c < 0) {
                    result = inputFailure(c);
                    goto done;
                }
                for (int i = 0; i < count && c >= 0; ++i, c = s.peek()) {
                    if (out) out[i] = static_cast<char>(c);
                    s.take();
                }
                converted = true;
                if (out) ++assigned;
                break;
            }

            case 's':
            case '[': {
                ScanSet set;
                if (conversion == '[') {
                    // Moves f past the closing "]", so the main loop resumes after the set. An
                    // unclosed set ends the scan before an argument is taken for it.
                    f = parseScanSet(f, set);
                    if (!f) {
                        result = assigned;
                        goto done;
                    }
                } else {
                    for (int c = 0; c < 256; ++c) set.member[c] = !isFormatSpace(c);
                    if (s.skipWhite() == -2) {
                        result = -1;
                        goto done;
                    }
                }
                char* out = suppress ? nullptr : va_arg(ap, char*);
                const int limit = width > 0 ? width : INT_MAX;
                int count = 0;
                int c = s.peek();
                // The test for a negative c must come before the lookup, because c is the index
                // into the set.
                while (count < limit && c >= 0 && set.member[c]) {
                    if (out) out[count] = static_cast<char>(c);
                    ++count;
                    s.take();
                    c = s.peek();
                }
                // An empty match fails and writes nothing, so the caller's buffer keeps its old
                // contents, without even a terminator.
                if (count == 0) {
                    result = c < 0 ? inputFailure(c) : assigned;
                    goto done;
                }
                if (out) {
                    // The terminator is not part of the width: "%5s" can write six bytes.
                    out[count] = 0;
                    ++assigned;
                }
                converted = true;
                break;
            }

            case 'd':
            case 'D':
            case 'i':
            case 'o':
            case 'O':
            case 'u':
            case 'U':
            case 'x':
            case 'X':
            case 'p':
            case 'P': {
                int base = 10;
                if (conversion == 'i') base = 0;
                if (conversion == 'o' || conversion == 'O') base = 8;
                if (conversion == 'x' || conversion == 'X' || conversion == 'p' || conversion == 'P') base = 16;
                int c = s.skipWhite();
                if (c < 0) {
                    result = inputFailure(c);
                    goto done;
                }
                // The width covers sign and prefix as well as digits. "%3x" on "0x1F" spends its
                // three characters on "0x1", stores 1 and leaves the "F" unread.
                int left = width > 0 ? width : INT_MAX;
                bool negative = false;
                if (c == '+' || c == '-') {
                    negative = c == '-';
                    s.take();
                    --left;
                    c = s.peek();
                }
                unsigned long long value = 0;
                int digits = 0;
                // A leading zero settles the base for "%i": "0x1F" is read as 31, "017" as 15 and
                // "17" as 17. The zero counts as a digit, so that "0" alone is a valid number.
                if ((base == 0 || base == 16) && left > 0 && c == '0') {
                    s.take();
                    --left;
                    ++digits;
                    c = s.peek();
                    if (left > 0 && (c == 'x' || c == 'X')) {
                        base = 16;
                        s.take();
                        --left;
                        c = s.peek();
                    } else if (base == 0) {
                        base = 8;
                    }
                }
                if (base == 0) base = 10;
                while (left > 0 && c >= 0 && digitValue(c) < base) {
                    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(c));
                    ++digits;
                    s.take();
                    --left;
                    c = s.peek();
                }
                if (digits == 0) {
                    result = c < 0 ? inputFailure(c) : assigned;
                    goto done;
                }
                // Negating the unsigned value wraps, and the narrowing casts below then give the
                // signed result. Numbers too large for the target keep their low bits only:
                // "4294967297" is stored as 1 by "%d".
                if (negative) value = 0 - value;
                converted = true;
                // A suppressed conversion must leave before the first va_arg, or the later
                // arguments would be taken one place off.
                if (suppress) break;
                if (conversion == 'p' || conversion == 'P')
                    *va_arg(ap, void**) = reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
                else if (size == Size::h)
                    *va_arg(ap, short*) = static_cast<short>(value);
                else if (size == Size::l || conversion == 'D' || conversion == 'O' || conversion == 'U')
                    *va_arg(ap, std::int32_t*) = static_cast<std::int32_t>(value);
                else
                    *va_arg(ap, int*) = static_cast<int>(value);
                ++assigned;
                break;
            }

            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G': {
                int c = s.skipWhite();
                if (c < 0) {
                    result = inputFailure(c);
                    goto done;
                }
                // At most 99 characters are collected, so text cannot overflow however long the
                // number in the input is.
                const int limit = (width > 0 && width < 99) ? width : 99;
                char text[100];
                int n = 0;
                int mantissaDigits = 0;
                // Stores the current character, removes it from the stream and looks at the next
                // one. Callers test n against limit first.
                auto accept = [&]() {
                    text[n++] = static_cast<char>(c);
                    s.take();
                    c = s.peek();
                };
                if (n < limit && (c == '+' || c == '-')) accept();
                while (n < limit && c >= '0' && c <= '9') {
                    accept();
                    ++mantissaDigits;
                }
                if (n < limit && c == '.') {
                    accept();
                    while (n < limit && c >= '0' && c <= '9') {
                        accept();
                        ++mantissaDigits;
                    }
                }
                // An exponent needs a digit before it. With one character of lookahead, the "e" is
                // taken before it is known whether digits follow; from_chars reads a bare "1e" as
                // 1.
                if (mantissaDigits > 0 && n < limit && (c == 'e' || c == 'E')) {
                    accept();
                    if (n < limit && (c == '+' || c == '-')) accept();
                    while (n < limit && c >= '0' && c <= '9') accept();
                }
                if (mantissaDigits == 0) {
                    result = (c < 0 && n == 0) ? inputFailure(c) : assigned;
                    goto done;
                }
                const char* first = text;
                // std::from_chars accepts a leading "-" but not a "+".
                if (*first == '+') ++first;
                double value = 0;
                std::from_chars(first, text + n, value);
                converted = true;
                if (suppress) break;
                // The pointer type hangs on the size letter: "%f" stores a float, "%lf" and "%Lf"
                // a double. A mismatch would write the wrong number of bytes.
                if (size == Size::l || size == Size::L)
                    *va_arg(ap, double*) = value;
                else
                    *va_arg(ap, float*) = static_cast<float>(value);
                ++assigned;
                break;
            }

            default:  // not a conversion: the scan stops as the C library's does
                result = assigned;
                goto done;
        }
    }
    result = assigned;
done:
    va_end(ap);
    return result;
}

// ---- printStream ----

namespace {
// The longest output of one conversion; text has one more byte for the terminator. Literal text in
// the format bypasses this buffer and has no such limit.
constexpr int kConversionLimit = 2027;
}

int printStream(COutStream& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = vprintStream(out, format, args);
    va_end(args);
    return result;
}

int vprintStream(COutStream& out, const char* format, std::va_list args) {
    va_list ap;
    va_copy(ap, args);
    int total = 0;
    int result = 0;
    char text[kConversionLimit + 1];
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const int r = out.putc(static_cast<unsigned char>(*p));
            if (r < 0) {
                // A negative code from the stream ends the printing and is returned in place of
                // the count; what was written before stays written.
                result = r;
                goto done;
            }
            ++total;
            ++p;
            continue;
        }
        ++p;
        {
            // The conversion is rebuilt for the C library with the sizes of this platform.
            std::string piece = "%";  // one conversion, rebuilt for snprintf
            while (*p && std::strchr("-+ #0", *p)) piece += *p++;
            if (*p == '*') {
                // A negative width needs no special case: -5 turns "%*d" into "%-5d", which is
                // left alignment in a field of 5.
                piece += std::to_string(va_arg(ap, int));
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') piece += *p++;
            }
            if (*p == '.') {
                ++p;
                if (*p == '*') {
                    const int precision = va_arg(ap, int);
                    // A negative precision counts as none given, so the point is left out too; a
                    // point alone would mean precision 0.
                    if (precision >= 0) {
                        piece += '.';
                        piece += std::to_string(precision);
                    }
                    ++p;
                } else {
                    piece += '.';
                    while (*p >= '0' && *p <= '9') piece += *p++;
                }
            }
            // Size letters are left out of piece and only noted here. A single "l" has no effect,
            // because such a value is 32 bits and is read as an int; "ll" is put back below and
            // reads a long long.
            int longs = 0;
            bool shortSize = false;
            while (*p && std::strchr("hlLFN", *p)) {
                if (*p == 'h') shortSize = true;
                if (*p == 'l') ++longs;
                ++p;
            }
            const char conversion = *p;
            // A format that ends inside a conversion prints nothing for it and leaves the outer
            // loop.
            if (!conversion) break;
            ++p;
            int length = -1;
            switch (conversion) {
                case '%': {
                    const int r = out.putc('%');
                    if (r < 0) {
                        result = r;
                        goto done;
                    }
                    ++total;
                    // This continues the loop over the format and so passes by the write after the
                    // switch, which is meant for the cases that filled text.
                    continue;
                }
                case 'n': {
                    if (shortSize)
                        *va_arg(ap, short*) = static_cast<short>(total);
                    else
                        *va_arg(ap, int*) = total;
                    continue;
                }
                case 'd':
                case 'i':
                case 'u':
                case 'o':
                case 'x':
                case 'X':
                case 'c': {
                    if (longs >= 2) {
                        piece += "ll";
                        piece += conversion;
                        length = std::snprintf(text, sizeof text, piece.c_str(), va_arg(ap, long long));
                    } else {
                        // "%hd" keeps its "h", so the C library cuts the value to a short; for
                        // "%c" the letter is dropped.
                        if (shortSize && conversion != 'c') piece += 'h';
                        piece += conversion;
                        length = std::snprintf(text, sizeof text, piece.c_str(), va_arg(ap, int));
                    }
                    break;
                }
                case 'e':
                case 'E':
                case 'f':
                case 'F':
                case 'g':
                case 'G':
                case 'a':
                case 'A':
                    piece += conversion;
                    // The argument is read as a double even after "L", so callers must not pass a
                    // wider type.
                    length = std::snprintf(text, sizeof text, piece.c_str(), va_arg(ap, double));
                    break;
                case 's': {
                    piece += 's';
                    const char* value = va_arg(ap, const char*);
                    length = std::snprintf(text, sizeof text, piece.c_str(), value ? value : "(null)");
                    break;
                }
                case 'p':
                    piece += 'p';
                    length = std::snprintf(text, sizeof text, piece.c_str(), va_arg(ap, void*));
                    break;
                // No argument is used, and flags, width and precision are dropped: "%5y" prints
                // "y".
                default: {  // not a conversion: the character itself
                    const int r = out.putc(static_cast<unsigned char>(conversion));
                    if (r < 0) {
                        result = r;
                        goto done;
                    }
                    ++total;
                    continue;
                }
            }
            // A conversion that snprintf rejects prints nothing, and the rest of the format goes
            // on.
            if (length < 0) length = 0;
            // snprintf returns the length the full text would have had, so 3000 must become 2027
            // before it is used to read from text.
            if (length > kConversionLimit) length = kConversionLimit;  // cut at the buffer
            if (length > 0) {
                const std::int32_t r = out.write(text, length);
                if (r < 0) {
                    result = r;
                    goto done;
                }
                total += r;
            }
        }
    }
    result = total;
done:
    va_end(ap);
    return result;
}
