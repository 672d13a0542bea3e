/*
 * Pins down the observable behaviour of the string, its list and the two buffer-cutting functions
 * by comparing results with fixed expected texts, lengths, indexes and block sizes. Many cases sit
 * on a boundary: 7 against 8 characters for inline storage, an end index past the text, or 255
 * against 256 characters for the static buffer. Others pass a string a pointer into its own
 * storage, where the old text has to be read before its block is released. Tables of cases run
 * through one loop per test and print the failing input. The tests share no state and can run in
 * any order.
 */
#include "support/stringsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/testing/fatal_testing.h"

namespace {

// Copies the list into standard strings, so a whole list can be compared in one expectation by
// content rather than by pointer. List positions start at 1, hence the loop from 1 up to and
// including count().
std::vector<std::string> texts(const StringList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

// Seven characters and the terminator fill the 8-byte inline buffer. The eighth character forces a
// heap block of 8 + 1 = 9 bytes, erasing it brings the text back inline, and four more characters
// give length 11 and a block of 12.
TEST(StringSB, ShortTextsStayInlineAndLongOnesTakeExactBlocks) {
    StringSB s("abcdefg");
    EXPECT_TRUE(s.isInline());
    EXPECT_EQ(s.heapSize(), 0);
    s.appendChar('h');
    EXPECT_FALSE(s.isInline());
    EXPECT_EQ(s.heapSize(), 9);
    EXPECT_STREQ(s.text(), "abcdefgh");
    // Index 7 is the 'h' just added, and -1 stands for the last character, so exactly one
    // character goes.
    s.erase(7, -1);
    EXPECT_TRUE(s.isInline());
    EXPECT_STREQ(s.text(), "abcdefg");
    EXPECT_EQ(s.length(), 7);
    s.appendText("hijk");
    EXPECT_EQ(s.heapSize(), 12);
}

TEST(StringSB, ReassigningKeepsExactBlocks) {
    StringSB s("component name one");
    // The sequence covers each transition: same length (18 to 18), longer (23), heap to inline,
    // and inline back to heap. The block size must follow the new length each time, with no spare
    // capacity left over.
    for (const char* text : {"component name two", "a longer component name", "short", "component name six"}) {
        s.assignText(text);
        EXPECT_STREQ(s.text(), text);
        EXPECT_EQ(s.length(), static_cast<int32_t>(std::strlen(text)));
        EXPECT_EQ(s.heapSize(), s.isInline() ? 0 : s.length() + 1) << text;
    }
    // The new text has 17 characters and needs a block of 18, while the current block has 19. The
    // source lies in the block being replaced, so it must be copied before that block is freed.
    s.assignText(s.text() + 1);  // a text inside its own block
    EXPECT_STREQ(s.text(), "omponent name six");
}

TEST(StringSB, AssigningATextOfKnownLengthMatchesAssignText) {
    // Lengths about the inline size and the short moves' 8, 16 and 32 byte steps, each into a
    // block of its own size (kept) and into one of another size (replaced).
    const std::string source = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (const int32_t n : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
        // Starting with n characters means the old storage already has the right size; n + 5 gives
        // another size. With n = 7 the second start has 12 characters, so the text also moves from
        // heap to inline.
        for (const int32_t before : {n, n + 5}) {
            const std::string text = source.substr(0, static_cast<std::size_t>(n));
            StringSB viaLength(std::string(static_cast<std::size_t>(before), '#').c_str());
            StringSB viaText(std::string(static_cast<std::size_t>(before), '#').c_str());
            // The text of '#' has no placeholder, so this only raises the number to 2. Without it
            // the later check for 1 would pass even if the assignment never reset the number.
            viaLength.fillText("x");  // the placeholder goes back to 1
            viaLength.assignTextOfLength(text.c_str(), n);
            viaText.assignText(text.c_str());
            EXPECT_STREQ(viaLength.text(), text.c_str()) << n << " over " << before;
            EXPECT_EQ(viaLength.length(), n);
            EXPECT_EQ(viaLength.heapSize(), viaText.heapSize()) << n << " over " << before;
            EXPECT_EQ(viaLength.placeholder(), 1);
        }
    }
    StringSB own("component name of a record");
    own.assignTextOfLength(own.text() + 3, 20);  // a part of its own block
    EXPECT_STREQ(own.text(), "ponent name of a rec");
}

// Source and destination are the same object. The first append grows from inline to heap (4 to 8
// characters), the second from one block to a larger one (8 to 16), and the assignment takes the
// last four characters out of the block that is then given up.
TEST(StringSB, AppendingToItself) {
    StringSB s("abcd");
    s.append(s);
    EXPECT_STREQ(s.text(), "abcdabcd");
    s.append(s);
    EXPECT_STREQ(s.text(), "abcdabcdabcdabcd");
    s.assignText(s.text() + 12);
    EXPECT_STREQ(s.text(), "abcd");
    EXPECT_TRUE(s.isInline());
}

TEST(StringSB, FillsPlaceholdersInOrder) {
    StringSB speed("Speed <<1>> at <<2>>");
    speed.fillInt(120).fillText("ALT");
    EXPECT_STREQ(speed.text(), "Speed 120 at ALT");

    // The number in the marker decides, not its position: the first fill replaces "<<1>>" at the
    // end, the second "<<2>>" at the front. Two fills leave the number at 3.
    StringSB swapped("<<2>> <<1>>");
    swapped.fillText("a");
    swapped.fillText("b");
    EXPECT_STREQ(swapped.text(), "b a");
    EXPECT_EQ(swapped.placeholder(), 3);
}

// A fill that finds no marker still uses up its number, so a later "<<1>>" in the same string
// would no longer match until clear() or an assignment resets it.
TEST(StringSB, FillWithoutPlaceholderStillAdvances) {
    StringSB s("plain text");
    s.fillText("x");
    EXPECT_STREQ(s.text(), "plain text");
    EXPECT_EQ(s.placeholder(), 2);
    s.clear();
    EXPECT_EQ(s.placeholder(), 1);
}

TEST(StringSB, FillEdgeCases) {
    struct Case {
        const char* text;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"<<1>>", "value", "value"},
        {"ab", "x", "ab"},                                    // too short to search
        {"<<1", "x", "x1"},                                   // no ">>": only the last character remains
        {"<<1>> and <<1>>", "x", "x and <<1>>"},              // only the first match
        {"<<99999999999>> <<1>>", "x", "<<99999999999>> x"},  // digit run too long matches nothing
        {"<<>> <<1>>", "x", "<<>> x"},
        {"x<<1>>y", "", "xy"},
    };
    for (const Case& c : cases) {
        StringSB s(c.text);
        s.fillText(c.value);
        EXPECT_STREQ(s.text(), c.expected) << c.text;
    }
    // The value is the string itself. "<<1>>" is replaced by "<<1>>!" and the old "!" follows,
    // giving "<<1>>!!"; the marker that came in with the value is not filled again in the same
    // call.
    StringSB self("<<1>>!");
    self.fill(self);
    EXPECT_STREQ(self.text(), "<<1>>!!");
    StringSB withFloat("at <<1>>");
    withFloat.setPrecision(1);
    // 2.25 is exact in binary, so one decimal is a true tie, and the expected text has the even
    // digit: 2.2, not 2.3.
    withFloat.fillFloat(2.25f);
    EXPECT_STREQ(withFloat.text(), "at 2.2");
}

// Precision -2 starts from "%f" and trims: 2.500000 becomes 2.5, and 3.000000 loses its zeros and
// then the point. Zero keeps the "0" before the point. With precision 0, 2.5 is a tie and gives
// the even 2.
TEST(StringSB, FloatTextByPrecision) {
    struct Case {
        float value;
        int16_t precision;
        const char* expected;
    };
    const Case cases[] = {
        {2.5f, -1, "2.500000"}, {2.5f, 2, "2.50"}, {2.5f, -2, "2.5"},     {3.0f, -2, "3"},
        {0.0f, -2, "0"},        {2.5f, 0, "2"},    {-1.25f, -2, "-1.25"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(StringSB::initFromDouble(c.value, c.precision).text(), c.expected)
            << c.value << " at " << c.precision;
    }
}

TEST(StringSB, IntegerText) {
    EXPECT_STREQ(StringSB::initFromInt(255, true).text(), "FF");
    EXPECT_STREQ(StringSB::initFromInt(-12, false).text(), "-12");
    // The hex setting stays with the string after creation: appendInt(10) adds "A", and assignText
    // does not clear it. Only fillInt ignores it, which the last expectation shows.
    StringSB hex = StringSB::initFromInt(255, true);
    hex.appendInt(10);
    EXPECT_STREQ(hex.text(), "FFA");
    hex.assignText("<<1>>");
    hex.fillInt(10);  // always decimal
    EXPECT_STREQ(hex.text(), "10");
}

// A null text counts as empty. Bytes compare as signed, so "\xe9" is -23 and sorts before 'a'
// (97), unlike in the list's sort.
TEST(StringSB, Compare) {
    struct Case {
        const char* a;
        const char* b;
        bool exact;
        int expected;
    };
    const Case cases[] = {
        {"abc", "ABC", false, 0}, {"abc", "ABC", true, 1}, {"ab", "abc", true, -1}, {"abc", "ab", true, 1},
        {"", "", true, 0},        {"", nullptr, true, 0},  {"a", nullptr, true, 1}, {"\xe9", "a", true, -1},
    };
    for (const Case& c : cases) {
        StringSB s(c.a);
        EXPECT_EQ(s.compareText(c.b, c.exact), c.expected) << c.a << " / " << (c.b ? c.b : "(none)");
        // The same case through a StringSB operand, which also shows that a string can be built
        // from a null text.
        EXPECT_EQ(s.compare(StringSB(c.b), c.exact), c.expected) << c.a;
    }
    StringSB s("abcdef");
    EXPECT_EQ(s.compareTextN("abcxyz", 3, true), 0);
    // Upper-cased, the first three characters match and the fourth decides: 'D' is below 'X',
    // hence -1.
    EXPECT_EQ(s.compareTextN("ABCxyz", 4, false), -1);
    // The limit of 5 exceeds the shorter text, so 'c' meets the end of "ab" and the longer text is
    // greater.
    EXPECT_EQ(s.compareN(StringSB("ab"), 5, true), 1);
    EXPECT_EQ(s.compareTextN("zzz", 0, true), 0);
}

TEST(StringSB, ComparisonOperatorsAreExact) {
    StringSB abc("abc");
    StringSB upper("ABC");
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_FALSE(abc == upper);
    EXPECT_TRUE(abc != upper);
    EXPECT_TRUE(upper < abc);
    EXPECT_TRUE(abc > "ABC");
    EXPECT_TRUE(abc <= "abc");
    EXPECT_TRUE(abc >= upper);
    EXPECT_FALSE(abc < "abc");
}

TEST(StringSB, IndexOfAndCharAt) {
    StringSB s("abc");
    // Absent is -2. A caller must not test for -1, which substring and erase take as "the last
    // character".
    EXPECT_EQ(s.indexOf('x'), -2);
    EXPECT_EQ(s.indexOf('c'), 2);
    EXPECT_EQ(s.charAt(3), '\0');
    EXPECT_EQ(s.charAt(0), 'a');
    EXPECT_FATAL(s.charAt(4), "Index out of range");
}

// Both ends are inclusive. An end past the text is cut to the last character (2..99 gives "cd"),
// while a start past the text or an end before the start gives an empty result and removes
// nothing, even with remove set.
TEST(StringSB, Substring) {
    struct Case {
        int32_t start, end;
        bool remove;
        const char* result;
        const char* left;
    };
    const Case cases[] = {
        {1, 2, true, "bc", "ad"},  {1, -1, false, "bcd", "abcd"}, {2, 1, true, "", "abcd"},
        {2, 99, true, "cd", "ab"}, {0, 3, true, "abcd", ""},      {7, 9, true, "", "abcd"},
    };
    for (const Case& c : cases) {
        StringSB s("abcd");
        StringSB part = s.substring(c.start, c.end, c.remove);
        EXPECT_STREQ(part.text(), c.result) << c.start << ".." << c.end;
        EXPECT_STREQ(s.text(), c.left) << c.start << ".." << c.end;
    }
}

TEST(StringSB, EraseAndTrim) {
    StringSB s("abcdef");
    s.erase(3, 2);
    EXPECT_STREQ(s.text(), "abcdef");
    s.erase(1, 2);
    EXPECT_STREQ(s.text(), "adef");

    StringSB blank("  \t ");
    blank.trimRight();
    EXPECT_STREQ(blank.text(), "");
    StringSB alsoBlank(" \r\n ");
    EXPECT_EQ(alsoBlank.trimLeft(), '\0');
    StringSB padded("\t x y \r\n");
    // The 'x' is returned but stays in the text; only the whitespace before it is removed.
    EXPECT_EQ(padded.trimLeft(), 'x');
    padded.trimRight();
    EXPECT_STREQ(padded.text(), "x y");
}

TEST(StringSB, Tokens) {
    // One delimiter is dropped per call, so two adjacent spaces yield an empty token between them.
    // An empty token therefore does not mean the text is used up; the loop has to test isEmpty().
    StringSB s("a  b");
    std::vector<std::string> tokens;
    while (!s.isEmpty()) tokens.emplace_back(s.nextToken().text());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_STREQ(s.nextToken().text(), "");

    StringSB leading(" x");
    EXPECT_STREQ(leading.nextToken().text(), "");
    EXPECT_STREQ(leading.text(), "x");

    StringSB line("one two\tthree\nfour");
    EXPECT_STREQ(line.tokenAt(2).text(), "three");
    EXPECT_STREQ(line.text(), "one two\tthree\nfour");
    StringSB into;
    line.nextTokenInto(into);
    EXPECT_STREQ(into.text(), "one");
    // "one" is already gone, so the two skipped tokens are "two" and "three".
    line.skipTokens(2);
    EXPECT_STREQ(line.text(), "four");
}

// Unlike repeated nextToken calls, splitting drops the empty tokens that leading, trailing or
// doubled delimiters produce.
TEST(StringSB, SplitIntoKeepsNonEmptyTokens) {
    StringSB s("  a b  ");
    StringList list;
    s.splitInto(list);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_STREQ(s.text(), "  a b  ");
}

TEST(StringSB, AssignKeepsHexButTakesPlaceholderAndPrecision) {
    StringSB source("<<1>> <<2>> long enough");
    source.setPrecision(3);
    // Moves the source's placeholder to 2, so the copied number can be told apart from the default
    // of 1.
    source.fillText("x");
    StringSB target;
    target.setHex(true);
    target = source;
    EXPECT_STREQ(target.text(), "x <<2>> long enough");
    EXPECT_EQ(target.placeholder(), 2);
    EXPECT_EQ(target.precision(), 3);
    EXPECT_TRUE(target.hex());
    // Self-assignment of a heap text: releasing the block before reading it would lose the text.
    target.assign(target);
    EXPECT_STREQ(target.text(), "x <<2>> long enough");
}

TEST(StringSB, ValueSemantics) {
    StringSB s("n=");
    s += 5;
    s += ' ';
    // A double is narrowed to float and written with the default precision, hence six decimals.
    s += 2.5;
    s += "!";
    EXPECT_STREQ(s.text(), "n=5 2.500000!");
    StringSB t = s + 'x' + 7 + StringSB("y");
    EXPECT_STREQ(t.text(), "n=5 2.500000!x7y");
    EXPECT_STREQ(s.text(), "n=5 2.500000!");
    EXPECT_STREQ(("<" + StringSB("a") + ">").text(), "<a>");

    StringSB moved(std::move(t));
    EXPECT_STREQ(moved.text(), "n=5 2.500000!x7y");
    EXPECT_TRUE(t.isEmpty());  // NOLINT: checking the moved-from state
    StringSB shortOne("ab");
    StringSB copy(shortOne);
    // Growing the copy must not touch the original. It also puts the copy on the heap, so the move
    // below replaces an inline text with a heap one.
    copy.appendText("cdefghij");
    EXPECT_STREQ(shortOne.text(), "ab");
    shortOne = std::move(copy);
    EXPECT_STREQ(shortOne.text(), "abcdefghij");
}

TEST(StringSB, PlusLeavesTheStringAlone) {
    StringSB s("abc");
    EXPECT_STREQ(s.plusText("def").text(), "abcdef");
    EXPECT_STREQ(s.plusChar('!').text(), "abc!");
    EXPECT_STREQ(s.plusInt(42).text(), "abc42");
    EXPECT_STREQ(s.plusFloat(1.5f).text(), "abc1.500000");
    EXPECT_STREQ(s.plus(StringSB("x")).text(), "abcx");
    EXPECT_STREQ(s.text(), "abc");
    // A null text and a NUL character both append nothing; a stored NUL would make length()
    // disagree with the terminated text.
    s.appendText(nullptr);
    s.appendChar('\0');
    EXPECT_STREQ(s.text(), "abc");
}

TEST(StringSB, CaseAndNumbers) {
    StringSB s("Mixed Case 123");
    s.toUpper();
    EXPECT_STREQ(s.text(), "MIXED CASE 123");
    s.toLower();
    EXPECT_STREQ(s.text(), "mixed case 123");
    // Leading spaces are skipped and parsing stops at the first non-digit. A value beyond the
    // 32-bit range is held at INT32_MAX instead of wrapping.
    EXPECT_EQ(StringSB("  -42abc").toInt(), -42);
    EXPECT_EQ(StringSB("99999999999").toInt(), INT32_MAX);
    EXPECT_DOUBLE_EQ(StringSB("2.25").toDouble(), 2.25);
    EXPECT_EQ(StringSB::initPrefix(StringSB("abcdefghij"), 3), "abc");
    EXPECT_EQ(StringSB::initPrefix(StringSB("ab"), 5), "ab");
    EXPECT_EQ(s.textLength(nullptr), 0);
    EXPECT_EQ(s.textLength("four"), 4);
}

TEST(StringSB, PrefixIsACopyOfTheSettings) {
    StringSB source("<<1>> <<2>> and more");
    source.setPrecision(2);
    source.setHex(true);
    source.fillText("a");
    // After the fill the source reads "a <<2>> and more", and its first five characters fit
    // inline. The copied precision 2 and hex setting then turn 1.5 into "1.50" and 255 into "FF".
    // A negative count gives an empty text.
    StringSB prefix = StringSB::initPrefix(source, 5);
    EXPECT_STREQ(prefix.text(), "a <<2");
    EXPECT_TRUE(prefix.isInline());
    EXPECT_EQ(prefix.placeholder(), 2);
    EXPECT_EQ(prefix.precision(), 2);
    EXPECT_TRUE(prefix.hex());
    prefix.appendFloat(1.5f);
    prefix.appendInt(255);
    EXPECT_STREQ(prefix.text(), "a <<21.50FF");
    EXPECT_STREQ(StringSB::initPrefix(source, -3).text(), "");
}

TEST(StringSB, CopyToAndDuplicate) {
    StringSB s("abcdefghij");
    char small[4];
    EXPECT_EQ(s.copyTo(small, 4), 4);
    // Four bytes leave no room for the terminator, so the buffer is compared as raw memory. With
    // enough room the count includes the terminator: 10 + 1 = 11.
    EXPECT_EQ(std::memcmp(small, "abcd", 4), 0);
    char big[32];
    EXPECT_EQ(s.copyTo(big, 32), 11);
    EXPECT_STREQ(big, "abcdefghij");
    char* copy = s.duplicate();
    EXPECT_STREQ(copy, "abcdefghij");
    delete[] copy;
    StringSB shortOne("ab");
    EXPECT_EQ(shortOne.copyTo(big, 32), 3);
}

TEST(StringList, FindMergeAndSort) {
    StringList list;
    for (const char* t : {"pear", "Apple", "fig", "apple"}) list.append(new StringSB(t));
    // The items are local objects, one of them entered twice, so this list must not delete them.
    StringList other(true);
    StringSB fig("fig"), kiwi("kiwi");
    other.append(&kiwi);
    other.append(&fig);
    other.append(&kiwi);
    EXPECT_EQ(list.findText("fig"), 3u);
    EXPECT_EQ(list.findText("FIG"), 0u);

    StringList merged = list.merged(other);
    // "fig" is already in the first list, and the second "kiwi" is skipped because the check runs
    // against the growing result.
    EXPECT_EQ(texts(merged), (std::vector<std::string>{"pear", "Apple", "fig", "apple", "kiwi"}));
    // The merged list holds its own copies, so both lists can delete their items independently.
    EXPECT_NE(merged.at(1), list.at(1));

    CStringSortFilter keep;
    list.setFilter(&keep);
    list.sort();
    EXPECT_EQ(texts(list), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
    EXPECT_EQ(list.filter(), &keep);

    StringIter it(&list);
    EXPECT_STREQ(it.getItem(true)->text(), "Apple");
}

// Bytes are unsigned here: "\xe9" is 233 and comes after 'z' (122), although StringSB::compare
// puts it before 'a'. Upper case precedes lower case, and a prefix such as "zo" precedes "zoo".
TEST(StringList, SortOrdersBytesUnsigned) {
    StringList list;
    for (const char* t : {"\xe9t\xe9", "zoo", "Zoo", "", "zo"}) list.append(new StringSB(t));
    list.sort();
    EXPECT_EQ(texts(list), (std::vector<std::string>{"", "Zoo", "zo", "zoo", "\xe9t\xe9"}));
    EXPECT_EQ(list.filter(), nullptr);
}

// Each result is checked before the next call, which overwrites the shared static buffer. A count
// larger than the text takes all of it and leaves it empty.
TEST(Lexing, RemoveNChars) {
    char text[] = "abcdef";
    EXPECT_STREQ(removeNChars(text, 2), "ab");
    EXPECT_STREQ(text, "cdef");
    EXPECT_STREQ(removeNChars(text, 10), "cdef");
    EXPECT_STREQ(text, "");
}

// Only the first '=' cuts, and it ends up in neither part; the later one stays in the rest.
TEST(Lexing, CutToChar) {
    char text[] = "key=value=more";
    EXPECT_STREQ(cutToChar(text, '='), "key");
    EXPECT_STREQ(text, "value=more");
    EXPECT_STREQ(cutToChar(text, ','), "value=more");
    EXPECT_STREQ(text, "");
}

TEST(Lexing, LongTextsAreFatal) {
    std::string longText(256, 'x');
    std::vector<char> buffer(longText.begin(), longText.end());
    // The iterators copy only the characters, so the terminator has to be added by hand.
    buffer.push_back(0);
    EXPECT_FATAL(removeNChars(buffer.data(), 2), "removeNChars: string too big");
    EXPECT_FATAL(cutToChar(buffer.data(), ','), "removeNChars: string too big");

    // The longest accepted text: 255 characters. The comma is absent, so the whole text comes
    // back, which shows that nothing is cut off at the limit.
    std::string longest(255, 'y');
    std::vector<char> fits(longest.begin(), longest.end());
    fits.push_back(0);
    EXPECT_EQ(std::strlen(cutToChar(fits.data(), ',')), 255u);
}

}  // namespace
