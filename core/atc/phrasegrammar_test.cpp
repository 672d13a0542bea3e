/*
 * Checks the two halves of the grammar code: how a file's bytes become numbered rules, and how one
 * rule's text becomes parts or an error message. The helpers rulesOf and parsed flatten a result
 * into one string, so a case table can compare a whole outcome, order included. The file tests
 * feed text straight to the vocabulary, except the one that writes real files and reads them by
 * name.
 */
#include "core/atc/phrasegrammar.h"

#include <gtest/gtest.h>

#include <string>

#include "core/atc/testing/phrase_files.h"
#include "support/testing/fatal_testing.h"

namespace {

// Writes the rules in list order as "id=text|". The closing bar makes trailing blanks and empty
// texts visible, as in "7=seven  |" and "9=|".
std::string rulesOf(const CVocabulary& v) {
    std::string out;
    for (const CPhraseRule& r : v.rules) out += std::to_string(r.id) + "=" + std::string(r.text) + "|";
    return out;
}

// The result is a copy, since the rules' texts point into the local vocabulary's bytes and end
// with it.
std::string grammarRules(const std::string& text) {
    CVocabulary v;
    v.readGrammarText(text);
    return rulesOf(v);
}

// Blanks before the digits are skipped and one blank, tab or colon after them is dropped, while
// trailing blanks stay. Lines without leading digits give no rule. The end line is matched by its
// first three characters at the very start of the line, so "eofx" ends the file but "EOF" and "
// eof" do not. An id too large for int becomes 2147483647.
TEST(PhraseGrammarFile, LinesGiveRulesByTheirLeadingDigits) {
    struct Case {
        const char* text;
        const char* rules;
    } cases[] = {
        {"  120 two words\neof\n", "120=two words|"},
        {"  120:two words\neof\n", "120=two words|"},
        {"\t7\tseven  \r\neof\r\n", "7=seven  |"},
        {"0 zero\nabc 1\n# 3 comment\n\n   \n9\neof\n", "9=|"},
        {"5 first\n5 second\n6 x eof y\neof", "5=first|5=second|6=x eof y|"},
        {"1 a\neofx\n2 b\neof\n", "1=a|"},
        {"1 a\nEOF\n2 b\n eof\neof\n", "1=a|2=b|"},
        {"99999999999 big\neof\n", "2147483647=big|"},
    };
    for (const Case& c : cases) EXPECT_EQ(grammarRules(c.text), c.rules) << c.text;
}

TEST(PhraseGrammarFile, LinesOfEveryLengthEndWhereTheirLineFeedIs) {
    // Line ends fall at every place of the file's 64-byte blocks, the last ones in its tail.
    std::string text, rules;
    for (int length = 0; length < 150; ++length) {
        const std::string body(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
        // Every third length, 0 included, ends in CR LF, so the first line is "1 " with an empty
        // text. The body's letter changes with the length, which shows a text cut from the wrong
        // line.
        text += std::to_string(length + 1) + " " + body + (length % 3 ? "\n" : "\r\n");
        rules += std::to_string(length + 1) + "=" + body + "|";
    }
    // The end line counts with or without a line feed of its own.
    for (const char* end : {"eof\n", "eof"}) EXPECT_EQ(grammarRules(text + end), rules) << end;
}

TEST(PhraseGrammarFile, FirstRuleOfAnIdIsTheOneFound) {
    CVocabulary v;
    v.readGrammarText("5 first\n5 second\neof\n");
    ASSERT_NE(v.findRule(5), nullptr);
    EXPECT_EQ(v.findRule(5)->text, "first");
    EXPECT_EQ(v.findRule(6), nullptr);
}

TEST(PhraseGrammarFile, LongLinesAreCutAndTheirRestReadAsTheNextLine) {
    // 510 characters with the line end make one line, CR LF counting as one.
    const std::string full = "1 " + std::string(507, 'a');
    // The id and blank take 2 characters, so 2 + 507 plus the line end as one make exactly 510.
    EXPECT_EQ(grammarRules(full + "\r\neof\n"), "1=" + std::string(507, 'a') + "|");
    // Longer: the first 510 characters, then the rest, which here is a rule of its own.
    const std::string cut = "1 " + std::string(508, 'b');
    // Here 2 + 508 characters already fill the 510, so the 7 that follows starts a new line and is
    // read as an id.
    EXPECT_EQ(grammarRules(cut + "7 seven\neof\n"), "1=" + std::string(508, 'b') + "|7=seven|");
}

TEST(PhraseGrammarFile, TenThousandLinesBeforeTheEndLoadAndOneMoreIsFatal) {
    std::string lines;
    // Odd lines are comments and even ones rules: 10000 lines give 5000 rules, which shows that
    // the limit counts lines and not rules.
    for (int i = 1; i <= 10000; ++i) lines += (i % 2 ? "# note\n" : std::to_string(i) + " r\n");
    CVocabulary v;
    v.readGrammarText(lines + "eof\n");
    EXPECT_EQ(v.rules.size(), 5000u);
    EXPECT_FATAL(v.readGrammarText(lines + "1 more\neof\n"), "More than 10000 phrases. Must have missed eof in file");
    // Text that runs out before an end line gives the same message as too many lines.
    EXPECT_FATAL(v.readGrammarText("1 no end\n"), "More than 10000 phrases. Must have missed eof in file");
}

TEST(PhraseGrammarFile, IsReadThroughTheFileLookup) {
    phrasetesting::ScopedDataFolder folder;
    // Written in mixed case and read below as "data\\gram.txt", so the lookup has to bridge both
    // the case and the backslash.
    phrasetesting::writeDataFile("Gram.TXT", "3 three\neof\n");
    phrasetesting::writeDataFile("long.txt", "1 one\n2 two\n3 three\n4 four\neof\n");
    CVocabulary v;
    v.readGrammar("data\\long.txt");
    v.rules[0].failed = true;
    // A second read holds only its own rules, none of the first's marks.
    v.readGrammar("data\\gram.txt");
    EXPECT_EQ(rulesOf(v), "3=three|");
    EXPECT_FALSE(v.rules[0].failed);
    phrasetesting::writeDataFile("noend.txt", "5 five\n");
    v.readGrammar("data\\long.txt");
    EXPECT_FATAL(v.readGrammar("data\\noend.txt"), "More than 10000 phrases. Must have missed eof in file");
    // The rules read before the missing end line stay in the list, and those of the earlier file
    // are gone.
    EXPECT_EQ(rulesOf(v), "5=five|");
    EXPECT_FATAL(v.readGrammar("data\\none.txt"), "Could not open file data\\none.txt");
    // The list is emptied even when the file cannot be opened, so no rule of the previous grammar
    // survives.
    EXPECT_TRUE(v.rules.empty());
}

// Writes fragments as F number/inflection, variables as V name/unit and texts as T'text'. On
// failure only the message is returned, and the parts parsed before the error are dropped.
std::string parsed(const std::string& rule, std::string* error = nullptr) {
    CPhraseSpecifierList list;
    std::string message;
    const bool ok = parsePhraseRule(rule, list, message);
    if (error) *error = message;
    if (!ok) return "error: " + message;
    std::string out;
    for (const auto& p : list) {
        if (!out.empty()) out += ' ';
        // The kind is set by each part's constructor, so it decides which static_cast is valid.
        if (p->kind == CPhraseSpecifier::kFragment) {
            const auto& f = static_cast<const CPhraseFragmentSpecifier&>(*p);
            out += "F" + std::to_string(f.number) + "/" + std::to_string(f.inflection);
            if (!f.text.empty()) out += "'" + f.text + "'";
        } else if (p->kind == CPhraseSpecifier::kVariable) {
            const auto& v = static_cast<const CPhraseVariableSpecifier&>(*p);
            out += "V" + v.name + "/" + std::to_string(v.unitCode);
        } else {
            out += "T'" + static_cast<const CPhraseText&>(*p).text + "'";
        }
    }
    return out;
}

// A missing fragment number reads as 0, so "(,up)" gives F0/1. A blank or a comma may stand before
// the unit, and a variable outside brackets has unit 0. A quoted text of its own may lack the
// closing quote and then runs to the end of the rule.
TEST(PhraseRule, ElementsGiveTheirParts) {
    struct Case {
        const char* rule;
        const char* parts;
    } cases[] = {
        {"(12, even)", "F12/2"},
        {"( 3 ,down , \"three\")", "F3/3'three'"},
        {"(,up)(7,down,\"\")", "F0/1 F7/3"},
        {"[$altitude feet] [$alt,m]\t[$v , nmi] [$p inHg]", "Valtitude/1 Valt/2 Vv/10 Vp/19"},
        {"$runway_1 \"to \"$acid", "Vrunway_1/0 T'to ' Vacid/0"},
        {"\"unclosed", "T'unclosed'"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.rule), c.parts) << c.rule;
}

// Most messages quote the rule from where parsing stopped. "upper" matches as "up" and leaves
// "per)" where the parenthesis was due. Blanks after a fragment's text are not skipped, unit words
// are case-sensitive, and a bracketed variable must name a unit.
TEST(PhraseRule, SyntaxErrorsNameTheRestOfTheRule) {
    struct Case {
        const char* rule;
        const char* message;
    } cases[] = {
        {"(12, even, \"x\" )", "ParseFragmentToken: Expected ')' but got  )"},
        {"(1, upper)", "ParseFragmentToken: Expected ')' but got per)"},
        {"(1 up)", "ParseFragmentToken: Expected ',' but got up)"},
        {"(1, sideways)", "ParseFragmentToken: bad inflection token sideways)"},
        {"(1, up, x)", "Expected '\"' but got x)"},
        {"(1, up, \"open)", "No terminating \" found in open)"},
        {"[$alt]", "Illegal unit or unit abbreviation "},
        {"[$alt yards]", "Illegal unit or unit abbreviation yards"},
        {"[$alt Feet]", "Illegal unit or unit abbreviation Feet"},
        {"[alt feet]", "ParseVariableClause: Expected variable designator '$' but got alt feet]"},
        {"[$alt feet", "ParseVariableClause: Expected ']' but got "},
        {"(1,up) x (2,up)", "Unrecognized character x in rule ((1,up) x (2,up))"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.rule), std::string("error: ") + c.message) << c.rule;
}

TEST(PhraseRule, LongTextsAreBounded) {
    // Quoted text keeps 256 characters; names 255, the rest of a longer name is no element.
    EXPECT_EQ(parsed("\"" + std::string(300, 'q') + "\""), "T'" + std::string(256, 'q') + "'");
    EXPECT_EQ(parsed("$" + std::string(255, 'n')), "V" + std::string(255, 'n') + "/0");
    // The 256th name character is left over and read as an element of its own. The message goes on
    // with the whole rule, so only its first 31 characters, up to the x, are compared.
    EXPECT_EQ(parsed("$" + std::string(255, 'n') + "x").substr(0, 31), "error: Unrecognized character x");
    // Only the first 511 characters are parsed.
    EXPECT_EQ(parsed(std::string(511, ' ') + "(1,up)"), "");
}

}  // namespace
