/*
 * Implements a string that keeps up to seven characters inside the object and longer texts in a
 * heap block, with the list and lexing helpers built on such text. Changes of length go through
 * setText, apart from moves, clear and a short cut in assignTextOfLength; setText accepts pointers
 * into the string itself, which is why the cutting and appending methods can pass parts of their
 * own text. Besides the text, a string carries the number of its next placeholder and the
 * precision and base used to write numbers. Storage errors are reported through GTFO.
 */
#include "support/stringsb.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "support/gtfo.h"

namespace {

// Seven characters and the terminator. setText copies this many bytes into inlineText_, so the
// member must not be smaller.
constexpr int32_t kInlineSize = 8;

bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Upper case as the C locale has it: only a..z change.
signed char upper(char c) { return static_cast<signed char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// -1, 0 or 1 over at most n characters (n < 0: no limit); a missing text counts as empty.
int compareTexts(const char* a, const char* b, int64_t n, bool exact) {
    if (!a) a = "";
    if (!b) b = "";
    for (int64_t i = 0; n < 0 || i < n; ++i) {
        char ca = a[i];
        char cb = b[i];
        // The end of either text is handled before case folding, so a prefix sorts first: "ab"
        // against "abc" gives -1. Two texts that end together are equal whatever n is.
        if (ca == 0 || cb == 0) {
            if (ca == cb) return 0;
            return ca == 0 ? -1 : 1;
        }
        signed char sa = exact ? static_cast<signed char>(ca) : upper(ca);
        signed char sb = exact ? static_cast<signed char>(cb) : upper(cb);
        if (sa != sb) return sa < sb ? -1 : 1;
    }
    return 0;
}

// memmove, without the call for the short texts most strings hold: each part is loaded
// before any is stored, so the two may overlap.
inline void moveText(char* to, const char* from, std::size_t n) {
    // Covers the text with two chunks, one at each end, that may overlap in the middle. For n = 20
    // the 16-byte chunks hold bytes 0 to 15 and 4 to 19. This only works while n lies between one
    // and two chunk sizes.
    const auto movePair = [to, from, n](auto chunk) {
        decltype(chunk) head;
        decltype(chunk) tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
    };
    struct Sixteen {
        char bytes[16];
    };
    if (n >= 16 && n <= 32)
        movePair(Sixteen{});
    else if (n >= 8 && n < 16)
        movePair(std::uint64_t{});
    else if (n != 0)
        std::memmove(to, from, n);
}

int32_t lengthOf(const char* text) {
    if (!text) return 0;
    std::size_t n = std::strlen(text);
    // The limit leaves room for the terminator within an int32_t size.
    if (n > static_cast<std::size_t>(INT32_MAX - 1)) {
        GTFO("Cannot allocate new array");
        return 0;
    }
    return static_cast<int32_t>(n);
}

std::string formatFloat(float value, int16_t precision) {
    char format[16] = "%f";
    // A precision of 2 builds "%.2f". Negative values keep "%f" with its six decimals, and -2 also
    // trims what is not needed: 1.5 goes from "1.500000" to "1.5", and 2 from "2.000000" to "2".
    if (precision >= 0) std::snprintf(format, sizeof format, "%%.%df", precision);
    int n = std::snprintf(nullptr, 0, format, static_cast<double>(value));
    if (n < 0) return std::string();
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, static_cast<double>(value));
    text.resize(static_cast<std::size_t>(n));
    if (precision == -2 && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and storage

StringSB::StringSB() = default;

StringSB::StringSB(const char* text) { setText(text, lengthOf(text), nullptr, 0); }

StringSB::StringSB(const StringSB& other)
    : placeholder_(other.placeholder_), precision_(other.precision_), hex_(other.hex_) {
    // Passing the other's heap size gives a long text a block of the same size; a short one goes
    // inline regardless.
    setText(other.text(), other.length_, nullptr, 0, other.heapSize_);
}

// Takes over the heap block instead of copying it. The source must lose its pointer, or both
// destructors would free the block; it is left as an empty string that can be used again.
StringSB::StringSB(StringSB&& other) noexcept
    : heapText_(std::exchange(other.heapText_, nullptr)),
      heapSize_(std::exchange(other.heapSize_, 0)),
      length_(std::exchange(other.length_, 0)),
      placeholder_(other.placeholder_),
      precision_(other.precision_),
      hex_(other.hex_) {
    std::memcpy(inlineText_, other.inlineText_, sizeof inlineText_);
    other.inlineText_[0] = 0;
    other.placeholder_ = 1;
}

StringSB& StringSB::operator=(const StringSB& other) {
    assign(other);
    return *this;
}

StringSB& StringSB::operator=(StringSB&& other) noexcept {
    // Without this test a self-move would free the block and then go on using it.
    if (this == &other) return *this;
    delete[] heapText_;
    heapText_ = std::exchange(other.heapText_, nullptr);
    heapSize_ = std::exchange(other.heapSize_, 0);
    length_ = std::exchange(other.length_, 0);
    std::memcpy(inlineText_, other.inlineText_, sizeof inlineText_);
    other.inlineText_[0] = 0;
    placeholder_ = std::exchange(other.placeholder_, 1);
    precision_ = other.precision_;
    return *this;
}

StringSB& StringSB::operator=(const char* text) {
    assignText(text);
    return *this;
}

StringSB StringSB::initPrefix(const StringSB& source, int32_t n) {
    StringSB result(source);
    // Starting from a full copy carries over the placeholder, precision and base. A negative n
    // gives an empty string, and an n beyond the length gives the whole text.
    if (n < 0) n = 0;
    if (n < result.length_) result.setText(source.text(), n, nullptr, 0);
    return result;
}

StringSB StringSB::initFromInt(int32_t value, bool hex) {
    StringSB result;
    // The base must be set before setInt, which reads hex_ to choose the format.
    result.hex_ = hex;
    result.setInt(value);
    return result;
}

StringSB StringSB::initFromDouble(float value, int16_t precision) {
    StringSB result;
    result.precision_ = precision;
    result.setFloat(value);
    return result;
}

StringSB::~StringSB() { delete[] heapText_; }

// Replaces the text with a followed by b. A null part counts as empty. The new text is complete
// before the old block is freed, so both parts may point into this string. On failure the string
// keeps its old text. Placeholder, precision and base are not touched.
void StringSB::setText(const char* a, int32_t aLength, const char* b, int32_t bLength, int32_t heapSize) {
    if (!a) aLength = 0;
    if (!b) bLength = 0;
    // Added in 64 bits, since two int32_t lengths can exceed the range of their type.
    int64_t total = static_cast<int64_t>(aLength) + bLength;
    if (total + 1 > INT32_MAX) {
        GTFO("Cannot allocate new array");
        return;
    }
    int32_t length = static_cast<int32_t>(total);
    if (length + 1 <= kInlineSize) {
        // The parts may lie in this string's own buffers: gather them first.
        char gathered[kInlineSize] = {};
        if (aLength) std::memcpy(gathered, a, static_cast<std::size_t>(aLength));
        if (bLength) std::memcpy(gathered + aLength, b, static_cast<std::size_t>(bLength));
        delete[] heapText_;
        heapText_ = nullptr;
        heapSize_ = 0;
        std::memcpy(inlineText_, gathered, sizeof gathered);
        length_ = length;
        return;
    }
    // A larger heapSize from the caller is kept, otherwise the block fits exactly: 10 characters
    // take 11 bytes. The bytes after the text are zeroed because copyTo and duplicate copy the
    // whole block.
    int32_t size = heapSize > length ? heapSize : length + 1;
    if (size == heapSize_ && !bLength) {
        // A block of the size wanted is kept: a reader assigning lines of one length
        // allocates once. The text may lie inside it.
        moveText(heapText_, a, static_cast<std::size_t>(aLength));
        if (size - length == 1)
            heapText_[length] = 0;
        else
            std::memset(heapText_ + length, 0, static_cast<std::size_t>(size - length));
        length_ = length;
        return;
    }
    char* block = new (std::nothrow) char[static_cast<std::size_t>(size)];
    if (!block) {
        GTFO("Cannot allocate new array");
        return;
    }
    if (aLength) std::memcpy(block, a, static_cast<std::size_t>(aLength));
    if (bLength) std::memcpy(block + aLength, b, static_cast<std::size_t>(bLength));
    std::memset(block + length, 0, static_cast<std::size_t>(size - length));
    delete[] heapText_;
    heapText_ = block;
    heapSize_ = size;
    length_ = length;
    inlineText_[0] = 0;
}

// ---------------------------------------------------------------------------------------------
// Operations

void StringSB::clear() {
    // Unlike setText, clear also restarts the placeholder count; precision and base stay as they
    // are.
    delete[] heapText_;
    heapText_ = nullptr;
    heapSize_ = 0;
    length_ = 0;
    inlineText_[0] = 0;
    placeholder_ = 1;
}

void StringSB::toUpper() {
    char* t = heapText_ ? heapText_ : inlineText_;
    for (int32_t i = 0; i < length_; ++i)
        if (t[i] >= 'a' && t[i] <= 'z') t[i] = static_cast<char>(t[i] - 'a' + 'A');
}

void StringSB::toLower() {
    char* t = heapText_ ? heapText_ : inlineText_;
    for (int32_t i = 0; i < length_; ++i)
        if (t[i] >= 'A' && t[i] <= 'Z') t[i] = static_cast<char>(t[i] - 'A' + 'a');
}

int32_t StringSB::textLength(const char* text) const { return lengthOf(text); }

int StringSB::compare(const StringSB& other, bool exact) const { return compareTexts(text(), other.text(), -1, exact); }

int StringSB::compareText(const char* text, bool exact) const { return compareTexts(this->text(), text, -1, exact); }

int StringSB::compareN(const StringSB& other, int32_t n, bool exact) const {
    // The test is needed because compareTexts takes a negative n as no limit.
    return n <= 0 ? 0 : compareTexts(text(), other.text(), n, exact);
}

int StringSB::compareTextN(const char* text, int32_t n, bool exact) const {
    return n <= 0 ? 0 : compareTexts(this->text(), text, n, exact);
}

// Cuts the text at the first blank and returns the part before it. Exactly one blank is removed,
// so "a  b" with two blanks yields "a", then an empty token, then "b". The token has to be copied
// before setText changes the text that t points to.
StringSB StringSB::nextToken() {
    StringSB token;
    if (length_ == 0) return token;
    const char* t = text();
    int32_t pos = 0;
    while (pos < length_ && !isBlank(t[pos])) ++pos;
    token.setText(t, pos, nullptr, 0);
    if (pos >= length_) {
        setText(nullptr, 0, nullptr, 0);
    } else {
        setText(t + pos + 1, length_ - pos - 1, nullptr, 0);
    }
    return token;
}

void StringSB::nextTokenInto(StringSB& target) { target.assign(nextToken()); }

void StringSB::splitInto(StringList& list) const {
    StringSB rest(*this);
    while (rest.length_ > 0) {
        StringSB token = rest.nextToken();
        // Dropping empty tokens makes runs of blanks act as one separator here, unlike in tokenAt
        // and skipTokens.
        if (token.length_ > 0) list.append(new StringSB(std::move(token)));
    }
}

// Both ends are included, and an end of -1 or past the text means the last character. On "hello",
// 1 and 3 give "ell"; with remove set, "ho" stays behind.
StringSB StringSB::substring(int32_t start, int32_t end, bool remove) {
    StringSB result;
    if (start < 0) start = 0;
    int32_t lastIndex = length_ - 1;
    if (end == -1 || end > lastIndex) end = lastIndex;
    if (end < start) return result;
    const char* t = text();
    result.setText(t + start, end - start + 1, nullptr, 0);
    if (remove) setText(t, start, t + end + 1, length_ - end - 1);
    return result;
}

void StringSB::erase(int32_t from, int32_t to) {
    // Same range rules as substring. For an empty string to becomes -1, so the test below returns
    // before anything is touched.
    if (from < 0) from = 0;
    if (to == -1 || to > length_ - 1) to = length_ - 1;
    if (to < from) return;
    const char* t = text();
    setText(t, from, t + to + 1, length_ - to - 1);
}

void StringSB::trimRight() {
    const char* t = text();
    int32_t n = length_;
    while (n > 0 && isBlank(t[n - 1])) --n;
    if (n != length_) setText(t, n, nullptr, 0);
}

char StringSB::trimLeft() {
    const char* t = text();
    int32_t n = 0;
    while (n < length_ && isBlank(t[n])) ++n;
    if (n) setText(t + n, length_ - n, nullptr, 0);
    // Returns the first character left, or 0 when nothing remains.
    return text()[0];
}

int32_t StringSB::indexOf(char character) const {
    const char* t = text();
    for (int32_t i = 0; i < length_; ++i)
        if (t[i] == character) return i;
    // Absent is -2 and not -1, because substring and erase read an end of -1 as the last
    // character.
    return -2;
}

void StringSB::assign(const StringSB& other) {
    // Needed because clear would destroy the text before it is copied. Assignment takes over
    // placeholder and precision but leaves this string's hex_ as it was.
    if (&other == this) return;
    clear();
    placeholder_ = other.placeholder_;
    precision_ = other.precision_;
    setText(other.text(), other.length_, nullptr, 0, other.heapSize_);
}

void StringSB::assignText(const char* text) {
    if (text == this->text()) return;
    // The text may lie inside this string: setText copies before it frees.
    setText(text, lengthOf(text), nullptr, 0);
    placeholder_ = 1;
}

void StringSB::assignTextOfLength(const char* text, int32_t length) {
    if (text == this->text() && length == length_) return;
    placeholder_ = 1;
    // heapSize_ counts the terminator: a block of 11 bytes is reused for a line of exactly 10
    // characters. Other lengths take the way through setText.
    if (heapText_ && text && length + 1 == heapSize_) {
        // setText's kept block, without its call: a reader assigning lines of one length.
        moveText(heapText_, text, static_cast<std::size_t>(length));
        heapText_[length] = 0;
        length_ = length;
        return;
    }
    setText(text, length, nullptr, 0);
}

void StringSB::setFloat(float value) { assignText(formatFloat(value, precision_).c_str()); }

void StringSB::setInt(int32_t value) {
    // Enough for the longest result, "-2147483648", which takes 12 bytes with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, hex_ ? "%X" : "%d", hex_ ? static_cast<unsigned>(value) : value);
    assignText(buffer);
}

StringSB StringSB::numberText(int32_t value, bool hex) const {
    StringSB number;
    number.hex_ = hex;
    number.setInt(value);
    return number;
}

StringSB StringSB::numberText(float value) const {
    StringSB number;
    number.precision_ = precision_;
    number.setFloat(value);
    return number;
}

StringSB& StringSB::append(const StringSB& other) {
    // Appending a string to itself works, because setText copies both parts before it frees the
    // old block.
    if (other.length_) setText(text(), length_, other.text(), other.length_);
    return *this;
}

StringSB& StringSB::appendText(const char* text) {
    int32_t n = lengthOf(text);
    if (n) setText(this->text(), length_, text, n);
    return *this;
}

StringSB& StringSB::appendChar(char character) {
    // A zero character is ignored; storing it would make length_ disagree with the terminated
    // text.
    if (character) setText(text(), length_, &character, 1);
    return *this;
}

StringSB& StringSB::appendFloat(float value) { return append(numberText(value)); }

StringSB& StringSB::appendInt(int32_t value) { return append(numberText(value, hex_)); }

StringSB StringSB::plus(const StringSB& other) const {
    StringSB result(*this);
    result.append(other);
    return result;
}

StringSB StringSB::plusText(const char* text) const {
    StringSB result(*this);
    result.appendText(text);
    return result;
}

StringSB StringSB::plusChar(char character) const {
    StringSB result(*this);
    result.appendChar(character);
    return result;
}

StringSB StringSB::plusFloat(float value) const {
    StringSB result(*this);
    result.appendFloat(value);
    return result;
}

StringSB StringSB::plusInt(int32_t value) const {
    StringSB result(*this);
    result.appendInt(value);
    return result;
}

char StringSB::charAt(int32_t index) const {
    // An index equal to the length is allowed and reads the terminator; a negative one gives 0
    // without a report.
    if (index > length_) {
        GTFO("Index out of range");
        return 0;
    }
    return index < 0 ? 0 : text()[index];
}

// Replaces the first placeholder that bears the current number, then moves to the next number.
// With the count at 1, "<<1>> of <<2>>" filled with "3" becomes "3 of <<2>>", and the next call
// looks for 2. The count rises even when nothing matched. Inserted text is scanned by later calls
// too, so a placeholder inside a value can be filled in turn.
void StringSB::fillWith(const char* value) {
    if (!value) value = "";
    if (length_ >= 3) {
        const char* t = text();
        for (int32_t p = 0; p <= length_ - 2; ++p) {
            if (t[p] != '<' || t[p + 1] != '<') continue;
            int32_t q = p + 2;
            int32_t number = 0;
            bool tooBig = false;
            for (; q < length_ && t[q] >= '0' && t[q] <= '9'; ++q) {
                // A run longer than a placeholder number can hold matches nothing.
                if (number > INT16_MAX)
                    tooBig = true;
                else
                    number = number * 10 + (t[q] - '0');
            }
            // The whole run of digits is compared, so "<<12>>" is not taken for number 1. The scan
            // resumes one character on, which lets "<<<1>>" match at its second "<".
            if (tooBig || number != placeholder_) continue;
            const char* close = std::strstr(t + q, ">>");
            const char* rest = close ? close + 2 : t + length_ - 1;
            // Built in a separate buffer, as the pieces around the placeholder still lie in this
            // string.
            std::string filled(t, static_cast<std::size_t>(p));
            filled += value;
            filled += rest;
            setText(filled.data(), static_cast<int32_t>(filled.size()), nullptr, 0);
            break;
        }
    }
    ++placeholder_;
}

StringSB& StringSB::fillFloat(float value) {
    fillWith(numberText(value).text());
    return *this;
}

StringSB& StringSB::fillInt(int32_t value) {
    // Always decimal, even when hex_ is set, whereas appendInt follows hex_.
    fillWith(numberText(value, false).text());
    return *this;
}

StringSB& StringSB::fillText(const char* text) {
    fillWith(text);
    return *this;
}

StringSB& StringSB::fill(const StringSB& other) {
    // The other may be this string: fill from a copy of its text.
    if (&other == this) {
        StringSB copy(other);
        fillWith(copy.text());
    } else {
        fillWith(other.text());
    }
    return *this;
}

// Returns the number of bytes copied, terminator included if it fits: "abc" into 16 bytes returns
// 4. With a smaller size the copy stops there and no terminator is added.
int32_t StringSB::copyTo(char* buffer, int32_t size) const {
    if (!buffer || size <= 0) return 0;
    int32_t storage = heapText_ ? heapSize_ : length_ + 1;
    int32_t n = size < storage ? size : storage;
    std::memcpy(buffer, text(), static_cast<std::size_t>(n));
    return n;
}

// The caller owns the block and must free it with delete[]. It is null when the allocation failed.
char* StringSB::duplicate() const {
    int32_t storage = heapText_ ? heapSize_ : length_ + 1;
    char* block = new (std::nothrow) char[static_cast<std::size_t>(storage)];
    if (!block) {
        GTFO("Cannot allocate new array");
        return nullptr;
    }
    std::memcpy(block, text(), static_cast<std::size_t>(storage));
    return block;
}

int32_t StringSB::toInt() const {
    char* buffer = new (std::nothrow) char[static_cast<std::size_t>(length_) + 1];
    if (!buffer) {
        GTFO("Cannot allocate temporary storage");
        return 0;
    }
    std::memcpy(buffer, text(), static_cast<std::size_t>(length_) + 1);
    // Out-of-range values end at the nearest limit instead of wrapping.
    errno = 0;
    long value = std::strtol(buffer, nullptr, 10);
    delete[] buffer;
    // These two tests matter where long is wider than 32 bits; strtol itself stops at the limits
    // of long.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

double StringSB::toDouble() const { return std::strtod(text(), nullptr); }

// Counts from 0 and works on a copy, so this string keeps its tokens. Each extra blank counts as
// an empty token: on "a  b" with two blanks, token 1 is empty and "b" is token 2.
StringSB StringSB::tokenAt(int32_t n) const {
    StringSB copy(*this);
    copy.skipTokens(n);
    return copy.nextToken();
}

void StringSB::skipTokens(int32_t n) {
    for (int32_t i = 0; i < n && length_ > 0; ++i) nextToken();
}

// ---------------------------------------------------------------------------------------------
// StringList

uint32_t StringList::findText(const StringSB& string) const {
    // Positions start at 1, which leaves 0 free to mean not found.
    for (uint32_t i = 1; i <= count(); ++i) {
        const StringSB* item = at(i);
        if (item && item->compare(string, true) == 0) return i;
    }
    return 0;
}

StringList StringList::merged(const StringList& other) const {
    StringList result(false);
    for (uint32_t i = 1; i <= count(); ++i)
        if (const StringSB* item = at(i)) result.append(new StringSB(*item));
    for (uint32_t i = 1; i <= other.count(); ++i) {
        const StringSB* item = other.at(i);
        // The search runs over the result built so far, so repeats within the second list are
        // dropped as well, while those of the first list stay: a, a merged with b, b, a gives a,
        // a, b.
        if (item && !result.findText(*item)) result.append(new StringSB(*item));
    }
    return result;
}

void StringList::sort() {
    CStringSortFilter byBytes;
    DSFilter* previous = setFilter(&byBytes);
    DSList::sort();
    // The old filter must be put back before returning, as byBytes lives only in this call.
    setFilter(previous);
}

int CStringSortFilter::compare(void* a, void* b) {
    const char* ta = a ? static_cast<StringSB*>(a)->text() : "";
    const char* tb = b ? static_cast<StringSB*>(b)->text() : "";
    int order = std::strcmp(ta, tb);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Lexing

namespace {

constexpr std::size_t kLexBufferSize = 256;
// Results of the two functions below point into these shared buffers, so a caller must use or copy
// one before the next call overwrites it.
char cutBuffer[kLexBufferSize];
char wholeBuffer[kLexBufferSize];

// The text's length, or -1 (after the fatal report) for texts the buffers cannot hold.
int32_t lexLength(const char* text) {
    std::size_t n = text ? std::strlen(text) : 0;
    if (n >= kLexBufferSize) {
        GTFO("removeNChars: string too big");
        return -1;
    }
    return static_cast<int32_t>(n);
}

}  // namespace

// Moves the first n characters out of text and returns them: "abcdef" with 2 returns "ab" and
// leaves "cdef". n is clamped to the text's length. An empty, null or too long text returns an
// empty string and is not changed.
const char* removeNChars(char* text, int32_t n) {
    cutBuffer[0] = 0;
    int32_t length = lexLength(text);
    if (length <= 0) return cutBuffer;
    if (n < 0) n = 0;
    if (n > length) n = length;
    std::memcpy(cutBuffer, text, static_cast<std::size_t>(n));
    cutBuffer[n] = 0;
    // The extra byte moves the terminator along with the rest.
    std::memmove(text, text + n, static_cast<std::size_t>(length - n) + 1);
    return cutBuffer;
}

// Splits at the first such character, which itself is dropped: "key=value" cut at "=" returns
// "key" and leaves "value". If it does not occur, the whole text is returned and text becomes
// empty. The two outcomes use different buffers, so a whole result does not overwrite an earlier
// cut one.
const char* cutToChar(char* text, char character) {
    int32_t length = lexLength(text);
    if (length <= 0) {
        wholeBuffer[0] = 0;
        return wholeBuffer;
    }
    // A zero character counts as not found; strchr would otherwise match the terminator, and the
    // move below would read past the end of the text.
    const char* found = character ? std::strchr(text, character) : nullptr;
    if (found) {
        std::size_t n = static_cast<std::size_t>(found - text);
        std::memcpy(cutBuffer, text, n);
        cutBuffer[n] = 0;
        std::memmove(text, found + 1, std::strlen(found + 1) + 1);
        return cutBuffer;
    }
    std::size_t n = static_cast<std::size_t>(length);
    if (n > kLexBufferSize - 1) n = kLexBufferSize - 1;
    std::memcpy(wholeBuffer, text, n);
    wholeBuffer[n] = 0;
    text[0] = 0;
    return wholeBuffer;
}
