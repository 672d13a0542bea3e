/*
 * Splits a grammar file into numbered rules and turns a rule's text into the parts a phrase is
 * rendered from. The two steps are separate: CVocabulary reads the bytes into its storage and
 * parseLines() takes just the id and text of each line, so a syntax error does not show while
 * loading. parsePhraseRule() later runs a RuleParser over one rule's text, appending parts to the
 * caller's list and stopping at the first error. Reading again reuses the storage and the rule
 * objects of the read before.
 */
#include "core/atc/phrasegrammar.h"

#include <climits>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/stream.h"
#include "support/gtfo.h"

namespace {

// Plain comparisons keep these tests independent of the locale and valid for negative char values,
// which the <cctype> functions do not accept.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
}

// The line feeds of a grammar's bytes, found 64 bytes at a time: a grammar's lines are short,
// and a search started anew at every line costs more than the line's own parse.
class LineFeeds {
public:
    LineFeeds(const char* begin, const char* end) : begin_(begin), end_(end) {}

    // The first LF at or after `from`, or null.
    const char* next(const char* from) {
        if (from >= end_) return nullptr;
        // Blocks start at multiples of 64 from begin_: for offset 130 the block at 128 is loaded.
        // Going back is needed too, because the caller may cut a long line and ask again from a
        // point before the block where the last LF was found.
        if (!block_ || from < block_ || from - block_ >= 64) load(begin_ + (from - begin_) / 64 * 64);
        // Clears the bits of bytes before `from`: offset 130 in block 128 shifts by 2 and drops
        // bits 0 and 1. The reload above keeps the shift within 0 to 63.
        std::uint64_t feeds = mask_ & (~std::uint64_t{0} << (from - block_));
        while (feeds == 0) {
            // This was the last block, so no LF follows.
            if (end_ - block_ <= 64) return nullptr;
            load(block_ + 64);
            feeds = mask_;
        }
        // The loop ends with at least one bit set, which __builtin_ctzll needs, as its result for
        // zero is undefined.
        return block_ + __builtin_ctzll(feeds);
    }

private:
    // Sets bit i of the mask when byte i of the block is an LF.
    void load(const char* block) {
        block_ = block;
        mask_ = 0;
        const std::ptrdiff_t count = end_ - block < 64 ? end_ - block : 64;
#if defined(__SSE2__)
        if (count == 64) {
            const __m128i lf = _mm_set1_epi8('\n');
            // The highest 16 bytes go first, so that the shifts leave bytes 0 to 15 in the lowest
            // bits.
            for (int i = 3; i >= 0; --i) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
                mask_ = mask_ << 16 | static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
            }
            return;
        }
#endif
        // A last block shorter than 64 bytes is read byte by byte, since a vector load could run
        // past the end.
        for (std::ptrdiff_t i = 0; i < count; ++i)
            if (block[i] == '\n') mask_ |= std::uint64_t{1} << i;
    }

    const char* begin_;
    const char* end_;
    const char* block_ = nullptr;
    std::uint64_t mask_ = 0;
};

// Characters of a rule past this count are not parsed, though an unrecognized character's message
// still quotes the whole rule.
constexpr std::size_t kMaxRuleParsed = 511;
constexpr std::size_t kMaxVariableName = 255;
constexpr std::size_t kMaxQuotedText = 256;

struct SUnitWord {
    const char* word;
    int code;
};
// Words are compared with their case, which is why inhg and inHg both stand here. Code 0 must stay
// unused, as it means that no unit was found.
constexpr SUnitWord kUnitWords[] = {
    {"feet", 1},         {"ft", 1},          {"meters", 2},       {"m", 2},       {"inches", 3},
    {"in", 3},           {"centimeters", 4}, {"cm", 4},           {"fahrenheit", 7}, {"f", 7},
    {"celcius", 8},      {"c", 8},           {"nmi", 10},         {"miles", 11},  {"sm", 11},
    {"mph", 12},         {"knots", 13},      {"kt", 13},          {"mps", 14},    {"kph", 15},
    {"fps", 16},         {"fpm", 17},        {"inhg", 19},        {"inHg", 19},   {"millibars", 20},
    {"mb", 20},          {"hectopascals", 21}, {"hp", 21},        {"psi", 22},
};

// Walks one rule; every error names the rest of the rule from where it stands.
class RuleParser {
public:
    RuleParser(std::string_view rule, CPhraseSpecifierList& out, std::string& message)
        : text(rule.substr(0, kMaxRuleParsed)), whole(rule), list(out), error(message) {}

    // Each part's function moves `at` past what it took, so parts may touch: (1,up)$x gives two.
    // An empty or blank rule succeeds with no parts.
    bool parse() {
        for (;;) {
            skipBlanks();
            if (at >= text.size()) return true;
            bool ok = false;
            switch (text[at]) {
                case '(':
                    ok = fragmentToken();
                    break;
                case '[':
                    ok = variableClause();
                    break;
                case '$':
                    ok = bareVariable();
                    break;
                case '"':
                    ok = quotedText();
                    break;
                default:
                    error = "Unrecognized character ";
                    error += text[at];
                    error += " in rule (";
                    error += whole;
                    error += ")";
                    return false;
            }
            if (!ok) return false;
        }
    }

private:
    std::string_view rest() const { return text.substr(at < text.size() ? at : text.size()); }
    // The NUL given at the end matches no digit, name character or expected sign, so the loops
    // built on it stop there.
    char peek() const { return at < text.size() ? text[at] : '\0'; }
    void skipBlanks() {
        while (at < text.size() && isBlank(text[at])) ++at;
    }
    bool fail(const char* message) {
        error = message;
        error += rest();
        return false;
    }
    // Steps forward on a match alone, so the error's text begins at the offending character.
    bool expect(char c, const char* message) {
        if (peek() != c) return fail(message);
        ++at;
        return true;
    }

    bool fragmentToken() {
        if (!expect('(', "ParseFragmentToken: Expected '(' but got ")) return false;
        skipBlanks();
        long long number = 0;
        while (isDigit(peek())) {
            // Adding stops once the number reaches INT_MAX, so long long cannot overflow:
            // 99999999999 stops at 9999999999 and is then lowered to 2147483647. Without any digit
            // the number is 0.
            if (number < INT_MAX) number = number * 10 + (text[at] - '0');
            ++at;
        }
        if (number > INT_MAX) number = INT_MAX;
        skipBlanks();
        if (!expect(',', "ParseFragmentToken: Expected ',' but got ")) return false;
        skipBlanks();
        int inflection = 0;
        const std::string_view word = rest();
        // Just the start of the word is compared; in "upper" the up is taken and the missing ')'
        // is reported next.
        if (word.substr(0, 2) == "up") {
            inflection = 1;
            at += 2;
        } else if (word.substr(0, 4) == "even") {
            inflection = 2;
            at += 4;
        } else if (word.substr(0, 4) == "down") {
            inflection = 3;
            at += 4;
        } else {
            return fail("ParseFragmentToken: bad inflection token ");
        }
        skipBlanks();
        std::string written;
        if (peek() == ',') {
            ++at;
            skipBlanks();
            if (!expect('"', "Expected '\"' but got ")) return false;
            const std::size_t close = text.find('"', at);
            // A missing closing quote is an error here, while quotedText() takes the rest of the
            // rule instead.
            if (close == std::string_view::npos) return fail("No terminating \" found in ");
            written.assign(text.substr(at, close - at));
            at = close + 1;
        }
        if (!expect(')', "ParseFragmentToken: Expected ')' but got ")) return false;
        list.push_back(std::make_unique<CPhraseFragmentSpecifier>(static_cast<int>(number), inflection,
                                                                  std::move(written)));
        return true;
    }

    // May return an empty name, as for a lone '$'. Characters past the 255th stay unread and are
    // taken for whatever comes next.
    std::string variableName() {
        const std::size_t start = at;
        while (isNameChar(peek()) && at - start < kMaxVariableName) ++at;
        return std::string(text.substr(start, at - start));
    }

    bool bareVariable() {
        ++at;  // '$'
        list.push_back(std::make_unique<CPhraseVariableSpecifier>(variableName(), 0));
        return true;
    }

    bool variableClause() {
        if (!expect('[', "ParseVariableClause: Expected '[' but got ")) return false;
        if (!expect('$', "ParseVariableClause: Expected variable designator '$' but got ")) return false;
        std::string name = variableName();
        skipBlanks();
        // The comma is optional: [$altitude feet] and [$flight_altitude, m] both parse.
        if (peek() == ',') ++at;
        skipBlanks();
        const std::size_t start = at;
        while (isNameChar(peek())) ++at;
        const std::string_view word = text.substr(start, at - start);
        const int unit = phraseUnitCode(word);
        // The unit is required: [$x] gives an empty word, which has no code and fails.
        if (unit == 0) {
            error = "Illegal unit or unit abbreviation ";
            error += word;
            return false;
        }
        skipBlanks();
        if (!expect(']', "ParseVariableClause: Expected ']' but got ")) return false;
        list.push_back(std::make_unique<CPhraseVariableSpecifier>(std::move(name), unit));
        return true;
    }

    bool quotedText() {
        if (!expect('"', "ParseQuotedString: Expected '\"' but got ")) return false;
        std::size_t close = text.find('"', at);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        // Past 256 characters the text is cut; the rest up to the quote is dropped.
        const std::size_t kept = end - at < kMaxQuotedText ? end - at : kMaxQuotedText;
        list.push_back(std::make_unique<CPhraseText>(std::string(text.substr(at, kept))));
        at = close == std::string_view::npos ? text.size() : close + 1;
        return true;
    }

    std::string_view text;
    std::string_view whole;
    CPhraseSpecifierList& list;
    std::string& error;
    std::size_t at = 0;
};

}  // namespace

int phraseUnitCode(std::string_view word) {
    for (const SUnitWord& u : kUnitWords)
        if (word == u.word) return u.code;
    return 0;
}

// Appends to the list without emptying it, and parts read before an error stay: "(1,even) bad"
// returns false with one part added.
bool parsePhraseRule(std::string_view ruleText, CPhraseSpecifierList& list, std::string& error) {
    error.clear();
    return RuleParser(ruleText, list, error).parse();
}

void CVocabulary::clear() {
    rules.clear();
    storage_.clear();
}

// With duplicate ids the first rule wins. The pointer leads into the vector, so reading or
// clearing the grammar can invalidate it.
CPhraseRule* CVocabulary::findRule(int id) {
    for (CPhraseRule& rule : rules)
        if (rule.id == id) return &rule;
    return nullptr;
}

void CVocabulary::readGrammar(const char* fileName) {
    CPodFileStream stream("", fileName, "rb", "none", CStream::kBinaryMode);
    if (!stream.isOpen()) {
        // Emptied before the error is raised, so a failed read does not leave the previous
        // grammar's rules behind.
        rules.clear();
        storage_.clear();
        GTFO("Could not open file %s", fileName);
        return;
    }
    // Over the bytes of the last read, so reading a grammar again allocates nothing.
    storage_.resize(stream.getLength());
    // Goes in as the size wanted; the storage is then cut to the count it holds after the read.
    std::uint32_t got = static_cast<std::uint32_t>(storage_.size());
    if (got) stream.readBytes(storage_.data(), got);
    storage_.resize(got);
    parseLines();
}

void CVocabulary::readGrammarText(std::string bytes) {
    clear();
    storage_ = std::move(bytes);
    parseLines();
}

void CVocabulary::parseLines() {
    const char* p = storage_.data();
    const char* const end = p + storage_.size();
    LineFeeds feeds(p, end);
    // The rules of the last read are written over, and those left over dropped at the end.
    std::size_t count = 0;
    auto dropTheRest = [this, &count] { rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(count), rules.end()); };
    for (int lines = 1;; ++lines) {
        // A file that ends before its "eof" line ends in the same report.
        if (p >= end) {
            dropTheRest();
            GTFO("More than 10000 phrases. Must have missed eof in file");
            return;
        }
        // A line through its LF, CR LF counted as one character, or the next 510 characters.
        const char* lf = feeds.next(p);
        const char* next = lf ? lf + 1 : end;
        std::size_t length = static_cast<std::size_t>((lf ? lf : end) - p);
        if (length > 0 && p[length - 1] == '\r') --length;
        // A line of 600 characters becomes one of 510 and another of 90, which is parsed as a line
        // of its own.
        if (length + (lf ? 1 : 0) > kMaxLineRead) {
            length = kMaxLineRead;
            next = p + kMaxLineRead;
        }
        const char* line = p;
        p = next;
        // Any line starting with these three letters ends the grammar. The test comes before the
        // line limit, so an eof just past the limit still ends normally.
        if (length >= 3 && line[0] == 'e' && line[1] == 'o' && line[2] == 'f') {
            dropTheRest();
            return;
        }
        if (lines > kMaxLines) {
            dropTheRest();
            GTFO("More than 10000 phrases. Must have missed eof in file");
            return;
        }
        if (length == 0 || line[0] == '#') continue;
        std::size_t i = 0;
        while (i < length && isBlank(line[i])) ++i;
        const std::size_t digits = i;
        std::uint64_t id = 0;
        // Stops adding once the id exceeds INT_MAX, so it cannot wrap around; it is lowered to
        // INT_MAX below.
        for (; i < length && isDigit(line[i]); ++i)
            if (id <= INT_MAX) id = id * 10 + static_cast<unsigned>(line[i] - '0');
        // A line without a leading number, or with the id 0, is skipped silently.
        if (i == digits || id == 0) continue;
        if (id > INT_MAX) id = INT_MAX;
        // Exactly one character is dropped, so "10 $x" leaves "$x"; a rule written without a
        // separator loses its first character.
        if (i < length) ++i;  // the separator, whatever it is
        const std::string_view text(line + i, length - i);
        if (count < rules.size()) {
            CPhraseRule& rule = rules[count];
            rule.id = static_cast<int>(id);
            // A reused rule may carry the mark of the read before, which would keep the new text
            // from being spoken.
            rule.failed = false;
            rule.text = text;
        } else {
            rules.emplace_back(static_cast<int>(id), text);
        }
        ++count;
    }
}
