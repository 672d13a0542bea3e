/*
 * Drives the message-file loader with small files built in memory and checks what the text, format
 * and header lookups then return. A fixture test writes msg.txt into a temporary current folder,
 * loads it and looks texts up; the table is shared by the whole process, so the fixture unloads it
 * after each test. Malformed files must end in a fatal report, caught here as an exception, and
 * leave no table. The lookup order of tags is compared with a reference sort, without any file.
 */
#include "support/translate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/random.h"
#include "support/testing/fatal_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"

namespace {

// Title, label wording and line ends differ from headerWith's, and both load: what counts is the
// version on the second line, the double-byte flag on the fourth and the quoted font on the sixth.
// Bodies are appended directly, so the last line end must stay.
const std::string kHeader = "Zylvane message file\r\n0\r\nDouble-byte characters\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n";

std::string headerWith(const char* version, const char* doubleByte) {
    return std::string("Messages\n") + version + "\nDouble-byte\n" + doubleByte + "\nFont\n\"MS Gothic\"\n";
}

class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override { unloadMessageFile(); }
    static void load(const std::string& bytes) {
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the loader opens it. Binary mode keeps the line ends as the test wrote them.
        std::ofstream("msg.txt", std::ios::binary) << bytes;
        loadMessageFile("msg.txt");
    }

    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
};

// Loads the file and expects the load to end in gtfo with this message, from "NewMsg" at
// this line, leaving no table behind.
void expectLoadFatal(const std::string& bytes, const std::string& message, int line) {
    ScopedFatalCatcher catcher;
    try {
        std::ofstream("msg.txt", std::ios::binary) << bytes;
        loadMessageFile("msg.txt");
        // Records the failure without stopping, so a caller's loop goes on to its next case.
        ADD_FAILURE() << "expected a fatal error: " << message;
    } catch (const FatalError& e) {
        EXPECT_EQ(e.what(), message);
        EXPECT_EQ(e.file, "NewMsg") << message;
        EXPECT_EQ(e.line, line) << message;
    }
}

TEST_F(TranslateTest, WithoutATableTextsComeBackUnchanged) {
    const char* text = "Loading scenery...";
    // EXPECT_EQ on two char pointers compares addresses: the very pointer passed in must come
    // back, not an equal copy.
    EXPECT_EQ(translateText(text), text);
    loadMessageFile("missing.txt");
    EXPECT_EQ(translateText(text), text);
}

TEST_F(TranslateTest, TranslatesByExactTag) {
    load(kHeader +
         "\"Quit\", \"Beenden\"\r\n"
         "\"Line\", \"one\\ntwo\\t\\\"q\\\" \\'s\\' back\\\\slash\\r\"\r\n"
         "\"Fill <<1>> then <<2>>\", \"Erst <<2>>, dann <<1>>\"\n\n  \"Abort\",\"Abbrechen\"");
    EXPECT_STREQ(translateText("Quit"), "Beenden");
    EXPECT_STREQ(translateText("Line"), "one\ntwo\t\"q\" 's' back\\slash\r");
    EXPECT_STREQ(translateText("Fill <<1>> then <<2>>"), "Erst <<2>>, dann <<1>>");
    EXPECT_STREQ(translateText("Abort"), "Abbrechen");
    // Differs from a loaded tag in case alone, so this fails if the lookup ignores case.
    const char* other = "quit";
    EXPECT_EQ(translateText(other), other);
    EXPECT_STREQ(messageFontName(), "DejaVu Sans");
    EXPECT_FALSE(isDoubleByteMessageFile());
}

TEST_F(TranslateTest, ATranslationMayReorderItsPlaceholders) {
    load(kHeader + "\"<<1>> landed at <<2>>\", \"In <<2>> ist <<1>> gelandet\"\n");
    StringSB text(translateText("<<1>> landed at <<2>>"));
    // The first call fills <<1>> and the second <<2>>, wherever they stand in the text.
    text.fillText("N123").fillText("KSFO");
    EXPECT_STREQ(text.text(), "In KSFO ist N123 gelandet");
}

TEST_F(TranslateTest, LoadingAMissingFileDropsTheOldTable) {
    load(kHeader + "\"Quit\", \"Beenden\"\r\n");
    loadMessageFile("missing.txt");
    EXPECT_STREQ(translateText("Quit"), "Quit");
}

TEST_F(TranslateTest, ATagGivenTwiceGivesOneOfItsTexts) {
    load(kHeader + "\"b\", \"B\"\n\"dup\", \"first\"\n\"a\", \"A\"\n\"dup\", \"second\"\n\"c\", \"C\"\n");
    const std::string found = translateText("dup");
    EXPECT_TRUE(found == "first" || found == "second") << found;
    EXPECT_STREQ(translateText("a"), "A");
    EXPECT_STREQ(translateText("b"), "B");
    EXPECT_STREQ(translateText("c"), "C");
}

// The exchange sort the table has always used: each position against every later one.
std::vector<std::size_t> exchangeSorted(const std::vector<const char*>& tags) {
    std::vector<std::size_t> order(tags.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal tags are not swapped with each other, but a swap with a smaller tag can carry one past
    // its equals. For dup, dup, a, dup the first pass swaps positions 0 and 2, giving the order 2,
    // 1, 0, 3: the second dup now precedes the first.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            if (std::strcmp(tags[order[j]], tags[order[i]]) < 0) std::swap(order[i], order[j]);
    return order;
}

// Tags given several times end up in the exchange sort's order however they interleave
// with smaller and larger tags.
TEST(MessageLookupOrder, KeepsTheExchangeSortOrderOfRepeatedTags) {
    // Listed in strcmp order, with prefixes such as "b" and "b " and a byte above 127, which
    // strcmp compares as unsigned and puts last. A round draws from the first `kinds` names, so
    // with kinds 1 all its tags are equal.
    const char* const names[] = {"", "a", "ab", "b", "b ", "c", "\xE4"};
    platform::seedRandom(5);
    for (int round = 0; round < 3000; ++round) {
        const int size = platform::nextRandom() % 40;
        const int kinds = 1 + platform::nextRandom() % 7;
        std::vector<const char*> tags;
        for (int i = 0; i < size; ++i) tags.push_back(names[platform::nextRandom() % kinds]);
        ASSERT_EQ(messageLookupOrder(tags), exchangeSorted(tags)) << "round " << round;
    }
    std::vector<const char*> reversed;  // many passes move every pair
    // Runs through the names from last to first: 200 entries are 28 whole descending runs of seven
    // and four more.
    for (int i = 0; i < 200; ++i) reversed.push_back(names[6 - i % 7]);
    EXPECT_EQ(messageLookupOrder(reversed), exchangeSorted(reversed));
}

TEST_F(TranslateTest, ARepeatedTagGivesTheTextItAlwaysGave) {
    // the exchange sort leaves "a", then "dup" as second, first, third; the search lands on
    // the first of them (a plain stable sort would give "first")
    load(kHeader + "\"dup\", \"first\"\n\"dup\", \"second\"\n\"a\", \"A\"\n\"dup\", \"third\"\n");
    EXPECT_STREQ(translateText("dup"), "second");
}

TEST_F(TranslateTest, FindsEveryTagOfAFullTable) {
    std::string body = kHeader;
    for (int i = 3999; i >= 0; --i) body += "\"tag" + std::to_string(i) + "\", \"text" + std::to_string(i) + "\"\n";
    load(body);
    // A failed lookup returns the key's own pointer, and the key is a temporary here, so the
    // result is copied into a string within the same expression.
    for (int i = 0; i < 4000; i += 37)
        EXPECT_EQ(std::string(translateText(("tag" + std::to_string(i)).c_str())), "text" + std::to_string(i));
}

// The system's code page for the life of the object; the program starts with 1252.
class ScopedCodePage {
public:
    explicit ScopedCodePage(int codePage) { platform::setSystemCodePage(codePage); }
    // Goes back to 1252 rather than to the value found at construction, so these objects must not
    // be nested.
    ~ScopedCodePage() { platform::setSystemCodePage(1252); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;
};

struct DoubleByteCase {
    const char* name;
    int codePage;
    std::string quoted;  // the text as written between the quotes
    std::string text;
};

TEST_F(TranslateTest, DoubleByteCharactersFollowTheSystemCodePage) {
    // In the first case 0x82 takes the quote and 0x95 the backslash, so neither ends the text nor
    // starts an escape, and all five bytes come back as written. In the fourth, 0xE0 takes 0x40
    // but 0xA1 stands alone, so the \n after it is still an escape.
    const DoubleByteCase cases[] = {
        {"a lead byte takes a quote or backslash after it", 932, "\x82\"\x95\\x", "\x82\"\x95\\x"},
        // half-width katakana are single bytes in 932, so the quote after one ends the text
        {"half-width katakana before the quote", 932, "\xB1", "\xB1"},
        {"two half-width katakana", 932, "\xDF\xA1", "\xDF\xA1"},
        {"katakana before an escape", 932, "\xE0\x40\xA1\\n", "\xE0\x40\xA1\n"},
        {"in 936 the same byte leads a character", 936, "\xB1\"\xB1\\", "\xB1\"\xB1\\"},
        {"a western code page has no lead bytes", 1252, "\xE9\\n\x82\\t", "\xE9\n\x82\t"},
    };
    for (const DoubleByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedCodePage codePage(c.codePage);
        ScopedFatalCatcher catcher;
        try {
            // The second pair shows that the first text ended at the right quote: had a byte
            // swallowed the closing quote, z would not be found.
            load(headerWith("0", "1") + "\"k\", \"" + c.quoted + "\"\n\"z\", \"Z\"\n");
        } catch (const FatalError& e) {
            ADD_FAILURE() << "fatal: " << e.what();
        }
        EXPECT_EQ(std::string(translateText("k")), c.text);
        EXPECT_STREQ(translateText("z"), "Z");
        // True under 1252 as well, because the answer comes from the header and not from the code
        // page.
        EXPECT_TRUE(isDoubleByteMessageFile());
        EXPECT_STREQ(messageFontName(), "MS Gothic");
    }
}

TEST_F(TranslateTest, VersionOtherThanZeroIsFatal) {
    expectLoadFatal(headerWith("1", "0") + "\"a\", \"b\"\n", "Unknown message file version", 228);
    EXPECT_STREQ(translateText("a"), "a");
}

struct BadFile {
    const char* name;
    std::string body;
    std::string message;
    int line;
};

TEST_F(TranslateTest, FormatErrorsAreFatal) {
    const BadFile cases[] = {
        {"tag without quote", "a, \"b\"\n", "Error reading message file", 82},
        {"missing comma", "\"a\" \"b\"\n", "Error reading message file", 82},
        {"end of file inside a string", "\"a\", \"b", "Error reading message file", 82},
        {"line end inside a string", "\"a\", \"b\nc\"\n", "Error reading message file", 82},
        {"tag without text", "\"a\"\n", "Error reading message file", 82},
        {"unknown escape", "\"a\", \"b\\q\"\n", "Unknown character excape sequence \\q in message file", 117},
        {"string of 1025 characters", "\"a\", \"" + std::string(1025, 'x') + "\"\n", "Message too long", 122},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoadFatal(kHeader + c.body, c.message, c.line);
        // No pair may survive a failed load, even where the tag had been read before the error.
        EXPECT_STREQ(translateText("a"), "a");
    }
}

TEST_F(TranslateTest, LimitsOfStringLengthAndPairCount) {
    load(kHeader + "\"a\", \"" + std::string(1024, 'x') + "\"\n");
    EXPECT_EQ(std::string(translateText("a")).size(), 1024u);

    std::string body = kHeader;
    // One pair more than the 4000 that FindsEveryTagOfAFullTable loads.
    for (int i = 0; i < 4001; ++i) body += "\"t" + std::to_string(i) + "\", \"x\"\n";
    expectLoadFatal(body, "Too many messages in msg.txt", 268);
}

struct FormatCase {
    const char* format;
    const char* translation;
    bool used;
};

TEST_F(TranslateTest, TranslatedFormatIsUsedOnlyWithTheSameConversions) {
    // A printf call reads its arguments by the format's conversions, so number, type and order
    // must agree. Width, precision and flags may change, and %% takes no argument, so it may move.
    // The star in "%*d" takes an extra int, and "%ld" reads another type than "%d".
    const FormatCase cases[] = {
        {"%d files", "%d Dateien", true},
        {"%5.2f ft of %s", "%s: %.1f ft", false},
        {"%5.2f ft", "%-8.3f Fuss", true},
        {"100%% at %d", "%d bei 100%%", true},
        {"%d left", "%d %d", false},
        {"%d right", "", false},
        {"%%d", "%d", false},
        {"%*d", "%d", false},
        {"%ld", "%d", false},
        {"%d and %s", "%1$d und %2$s", false},
        {"%s", "%", false},
        {"no conversions", "keine", true},
    };
    std::string body = kHeader;
    // All cases share one table, so their formats must differ from each other.
    for (const FormatCase& c : cases) body += std::string("\"") + c.format + "\", \"" + c.translation + "\"\n";
    load(body);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(translateFormat(c.format), c.used ? c.translation : c.format);
    }
    const char* unknown = "%d unknown";
    EXPECT_EQ(translateFormat(unknown), unknown);
}

}  // namespace
