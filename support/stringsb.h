// The system's text string. Texts of up to 7 characters live inside the object; longer ones
// in a heap block of exactly length + 1 bytes. Numbered placeholders "<<1>>", "<<2>>" in a
// text are filled in order by successive fill calls.
//
// Besides the named operations the string has the usual value semantics: copy and move,
// += and + with a string, text, character, integer or floating value, and the comparison
// operators (all case-sensitive).
#pragma once

#include <cstdint>

#include "support/dslist.h"

class StringList;

class StringSB {
public:
    StringSB();
    StringSB(const char* text);                  // NOLINT: implicit on purpose, like a text literal
    StringSB(const StringSB& other);             // text, placeholder, precision and hex
    StringSB(StringSB&& other) noexcept;         // leaves the other empty
    StringSB& operator=(const StringSB& other);  // as assign: hex stays this string's
    StringSB& operator=(StringSB&& other) noexcept;
    StringSB& operator=(const char* text);  // as assignText

    // A copy (placeholder, precision and hex too) cut to its first n characters when n is
    // smaller than its length.
    static StringSB initPrefix(const StringSB& source, int32_t n);
    static StringSB initFromInt(int32_t value, bool hex);
    static StringSB initFromDouble(float value, int16_t precision);

    virtual ~StringSB();
    // Empties the text and resets the placeholder to 1; precision and hex stay.
    virtual void clear();
    virtual void toUpper();
    virtual void toLower();
    // Length of a zero-terminated text, 0 for none.
    virtual int32_t textLength(const char* text) const;
    // -1, 0 or 1 over signed bytes; with exact false both sides are upper-cased first.
    virtual int compare(const StringSB& other, bool exact) const;
    virtual int compareText(const char* text, bool exact) const;
    // As compare over at most n characters.
    virtual int compareN(const StringSB& other, int32_t n, bool exact) const;
    virtual int compareTextN(const char* text, int32_t n, bool exact) const;
    // Takes the text up to the first TAB, LF, CR or space off the front; that one delimiter
    // is dropped too.
    virtual StringSB nextToken();
    virtual void nextTokenInto(StringSB& target);
    // Appends a new string for every non-empty token of the text; the text is unchanged.
    virtual void splitInto(StringList& list) const;
    // Characters start..end (end -1: the last); with remove set, this string loses them.
    virtual StringSB substring(int32_t start, int32_t end, bool remove);
    // Removes characters from..to inclusive (to -1: the last); nothing when to < from.
    virtual void erase(int32_t from, int32_t to);
    virtual void trimRight();
    // Returns the first remaining character, 0 when the text is empty.
    virtual char trimLeft();
    // Index of the first occurrence, -2 when absent.
    virtual int32_t indexOf(char character) const;
    // Copies text, placeholder and precision (not hex).
    virtual void assign(const StringSB& other);
    virtual void assignText(const char* text);
    // As assignText on a text whose first NUL lies at `length`, for a caller that knows it.
    void assignTextOfLength(const char* text, int32_t length);
    virtual void setFloat(float value);
    virtual void setInt(int32_t value);
    virtual StringSB& append(const StringSB& other);
    virtual StringSB& appendText(const char* text);
    virtual StringSB& appendChar(char character);
    virtual StringSB& appendFloat(float value);
    virtual StringSB& appendInt(int32_t value);
    virtual StringSB plus(const StringSB& other) const;
    virtual StringSB plusText(const char* text) const;
    virtual StringSB plusChar(char character) const;
    virtual StringSB plusFloat(float value) const;
    virtual StringSB plusInt(int32_t value) const;

    bool operator==(const StringSB& other) const { return compare(other, true) == 0; }
    bool operator==(const char* text) const { return compareText(text, true) == 0; }
    bool operator!=(const StringSB& other) const { return compare(other, true) != 0; }
    bool operator!=(const char* text) const { return compareText(text, true) != 0; }
    bool operator<=(const StringSB& other) const { return compare(other, true) <= 0; }
    bool operator<=(const char* text) const { return compareText(text, true) <= 0; }
    bool operator>=(const StringSB& other) const { return compare(other, true) >= 0; }
    bool operator>=(const char* text) const { return compareText(text, true) >= 0; }
    bool operator<(const StringSB& other) const { return compare(other, true) < 0; }
    bool operator<(const char* text) const { return compareText(text, true) < 0; }
    bool operator>(const StringSB& other) const { return compare(other, true) > 0; }
    bool operator>(const char* text) const { return compareText(text, true) > 0; }

    // The character at index; index == length gives the terminator; past it is fatal.
    virtual char charAt(int32_t index) const;
    // Fill the next placeholder; the placeholder number rises whether or not it was found.
    virtual StringSB& fillFloat(float value);  // by this string's precision
    virtual StringSB& fillInt(int32_t value);  // always decimal
    virtual StringSB& fillText(const char* text);
    virtual StringSB& fill(const StringSB& other);
    // Copies at most size bytes of the storage (text and terminator); returns the number copied.
    virtual int32_t copyTo(char* buffer, int32_t size) const;
    // A new block (free it with delete[]) holding a copy of the storage.
    virtual char* duplicate() const;

    int32_t toInt() const;
    double toDouble() const;
    // On a copy, drops n tokens and returns the next one.
    StringSB tokenAt(int32_t n) const;
    void skipTokens(int32_t n);

    StringSB& operator+=(const StringSB& other) { return append(other); }
    StringSB& operator+=(const char* text) { return appendText(text); }
    StringSB& operator+=(char character) { return appendChar(character); }
    StringSB& operator+=(int32_t value) { return appendInt(value); }
    StringSB& operator+=(float value) { return appendFloat(value); }
    StringSB& operator+=(double value) { return appendFloat(static_cast<float>(value)); }
    StringSB operator+(const StringSB& other) const { return plus(other); }
    StringSB operator+(const char* text) const { return plusText(text); }
    StringSB operator+(char character) const { return plusChar(character); }
    StringSB operator+(int32_t value) const { return plusInt(value); }
    StringSB operator+(float value) const { return plusFloat(value); }
    StringSB operator+(double value) const { return plusFloat(static_cast<float>(value)); }

    // The text: the heap block when there is one, else the inline buffer. Always terminated.
    const char* text() const { return heapText_ ? heapText_ : inlineText_; }
    int32_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    bool isInline() const { return heapText_ == nullptr; }
    int32_t heapSize() const { return heapSize_; }
    int16_t placeholder() const { return placeholder_; }
    int16_t precision() const { return precision_; }
    // -1: "%f"'s six digits; -2: "%f" less trailing zeros (and then a trailing point).
    void setPrecision(int16_t precision) { precision_ = precision; }
    bool hex() const { return hex_; }
    void setHex(bool hex) { hex_ = hex; }

private:
    // Makes the text a followed by b (either may point into this string's own text).
    void setText(const char* a, int32_t aLength, const char* b, int32_t bLength, int32_t heapSize = 0);
    void fillWith(const char* text);
    StringSB numberText(int32_t value, bool hex) const;
    StringSB numberText(float value) const;

    char* heapText_ = nullptr;
    char inlineText_[8] = {};
    int32_t heapSize_ = 0;
    int32_t length_ = 0;
    int16_t placeholder_ = 1;
    int16_t precision_ = -1;
    bool hex_ = false;
};

inline StringSB operator+(const char* text, const StringSB& string) { return StringSB(text).plus(string); }

class StringList : public DSTypedList<StringSB> {
public:
    using DSTypedList::DSTypedList;

    // Index of the first string equal to it (case-sensitive), 0 when none.
    virtual uint32_t findText(const StringSB& string) const;
    // A new owning list of copies of this list's strings, then of each of the other's
    // strings that the result does not hold yet.
    virtual StringList merged(const StringList& other) const;
    // Byte order, case-sensitive; the list's own filter is put back afterwards.
    void sort() override;
};

class StringIter : public DSTypedIter<StringSB> {
public:
    using DSTypedIter::DSTypedIter;
};

// Orders two StringSB items by their bytes (unsigned, case-sensitive).
class CStringSortFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// Cuts the first n characters off the text and returns them in a static buffer that the next
// call overwrites. Texts of 256 characters or more are fatal.
const char* removeNChars(char* text, int32_t n);
// Returns the part before the first occurrence of the character and leaves the part after it
// in the text; when the character is absent, returns the whole text and empties it.
const char* cutToChar(char* text, char character);
