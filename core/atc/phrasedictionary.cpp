/*
 * Loads the voices of the radio messages and turns a phrase id into display text and a
 * blank-separated list of wave names. Loading reads a list of speakers, and each entry brings in a
 * grammar, shared between voices that use the same one, and the voice's own fragments. Callers
 * then set symbols, which hold fragment numbers, and ask for a phrase; its rule is parsed and
 * rendered with the chosen voice's fragments. Symbols are shared by all voices and keep their
 * value until set again or cleared, so they must be set before the phrase that uses them.
 */
#include "core/atc/phrasedictionary.h"

#include <strings.h>

#include <cstdio>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

// Index of the "user" voice in the dictionary's speakers, or -1 when none is loaded.
int userSpeaker = -1;

namespace {

// The sizes are compared first because a view need not end in a zero; the comparison then stays
// inside both.
bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void readText(CStream& stream, std::string& out) {
    StringSB value;
    stream.readString(value);
    out.assign(value.text());
}

// These words are looked up as fragment identifiers, so they must match the "iden" texts in the
// speakers' files.
constexpr const char* kDigitWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr const char* kHourWords[] = {"one", "two", "three", "four", "five", "six",
                                      "seven", "eight", "nine", "ten", "eleven", "twelve"};
constexpr const char* kPhoneticWords[] = {"alpha",  "bravo",   "charlie", "delta",  "echo",    "foxtrot", "golf",
                                          "hotel",  "india",   "juliet",  "kilo",   "lima",    "mike",    "november",
                                          "oscar",  "papa",    "quebec",  "romeo",  "sierra",  "tango",   "uniform",
                                          "victor", "whiskey", "xray",    "yankee", "zulu"};
// Each letter is followed by a zero, so letter i is a complete C string at offset 2 * i: "C" has
// index 2 and starts at 4. The literal's own ending zero closes "Z".
constexpr const char kLetterTexts[] = "A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z";

int letterIndex(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

}  // namespace

// Returns null for a character that has no word; appendFragment accepts that null.
const char* digitWord(char c) {
    if (c >= '0' && c <= '9') return kDigitWords[c - '0'];
    if (c == '-') return "minus";
    if (c == '.') return "point";
    return nullptr;
}

// Takes a 12-hour clock: 12 gives "twelve", while 0 and 13 give null.
const char* hourWord(int hour) { return hour >= 1 && hour <= 12 ? kHourWords[hour - 1] : nullptr; }

const char* phoneticWord(char c) {
    const int i = letterIndex(c);
    return i < 0 ? nullptr : kPhoneticWords[i];
}

const char* letterText(char c) {
    const int i = letterIndex(c);
    return i < 0 ? nullptr : kLetterTexts + 2 * i;
}

// The digit range is tested here because digitWord would also accept "-" and ".".
const char* letterOrDigitWord(char c) {
    if (letterIndex(c) >= 0) return letterText(c);
    return c >= '0' && c <= '9' ? digitWord(c) : nullptr;
}

// ---- fragments and speakers ----

int CPhraseFragment::handleTag(const char* tagText, CStream& stream) {
    // The tags are case labels, so makeTag is worked out at compile time and two tags with the
    // same value would not compile.
    switch (makeTag(tagText)) {
        case makeTag("numb"):
            stream.readInt(number);
            return kHandled;
        case makeTag("infl"):
            stream.readInt(inflection);
            return kHandled;
        case makeTag("iden"):
            readText(stream, identifier);
            return kHandled;
        case makeTag("text"):
            readText(stream, text);
            return kHandled;
        case makeTag("wave"):
            readText(stream, wave);
            // The sound side opens it: a name leading out of the program folder plays nothing.
            if (!isProgramDataName(wave.c_str())) wave.clear();
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Speaker slots are reused by the next load, so all that a voice has read must be reset here.
void CSpeaker::clear() {
    fragments.clear();
    name.clear();
    type = kController;
    vocabulary = 0;
}

// A file that is refused or cannot be opened is reported and leaves the fragments as they were.
// The voice stays in the dictionary, and its phrases then show "<no frag" marks.
void CSpeaker::readFragments(const char* fileName, int textMode) {
    if (!isProgramDataName(fileName)) {
        GTFO("Could not open file data\\%s", fileName ? fileName : "");
        return;
    }
    CPodFileStream stream("data", fileName, "rb", "frag", textMode ? CStream::kTextMode : CStream::kBinaryMode);
    if (!stream.isOpen()) {
        GTFO("Could not open file data\\%s", fileName);
        return;
    }
    readFrom(stream, 1);
}

// Each "frag" tag opens a nested object, whose own tags go to the new fragment's handleTag.
int CSpeaker::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("frag")) {
        fragments.emplace_back();
        fragments.back().readFrom(stream, 1);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

// Picks the recording for a number: the exact inflection if there is one, else inflection 2, else
// the first one met. With inflections 1 and 2 on file, asking for 3 gives the one with 2. Returns
// null when the number is absent. The pointer leads into the fragments and must not be kept across
// a reload.
const CPhraseFragment* CSpeaker::findFragment(int number, int inflection) const {
    const CPhraseFragment* even = nullptr;
    const CPhraseFragment* first = nullptr;
    int met = 0;
    for (const CPhraseFragment& f : fragments) {
        if (f.number != number) continue;
        if (f.inflection == inflection) return &f;
        if (!first) first = &f;
        if (!even && f.inflection == 2) even = &f;
        // Only this many non-matching fragments of one number are looked at, so an exact match
        // stored after them is not found.
        if (++met >= kMaxSameNumber) break;
    }
    return even ? even : first;
}

// Inflections of one word can share a number, so the first match is enough; -1 means that the
// voice lacks the word.
int CSpeaker::fragmentNumber(std::string_view identifier) const {
    for (const CPhraseFragment& f : fragments)
        if (sameTextIgnoringCase(f.identifier, identifier)) return f.number;
    return -1;
}

// ---- the dictionary ----

int CPhraseDictionary::evaluateVariable(int, const std::string&, int) { return 0; }

void CPhraseDictionary::clear() {
    for (CSpeaker& s : speakers) s.clear();
    for (CVocabulary& v : vocabularies) {
        v.clear();
        v.name.clear();
    }
    speakerCount = 0;
    vocabularyCount = 0;
    symbols.clear();
}

// The old content is dropped before the file is opened, so a failed load leaves an empty
// dictionary.
void CPhraseDictionary::loadSpeakers(const char* fileName, int textMode) {
    clear();
    // A reload that names no user voice must not keep pointing at the old one.
    userSpeaker = -1;
    CPodFileStream stream("data", fileName, "rb", "none", textMode ? CStream::kTextMode : CStream::kBinaryMode);
    if (!stream.isOpen()) {
        GTFO("Could not open file .\\data\\%s", fileName);
        return;
    }
    readFrom(stream, 1);
}

int CPhraseDictionary::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("spkr")) return CStreamableObject::handleTag(tagText, stream);
    std::string typeWord;
    std::string fileName;
    // The order is that of the file: the type word, then the name of the fragment file.
    readText(stream, typeWord);
    readText(stream, fileName);
    addSpeaker(typeWord, fileName);
    return kHandled;
}

void CPhraseDictionary::addSpeaker(const std::string& typeWord, const std::string& fileName) {
    struct SType {
        const char* word;
        const char* grammar;
        int type;
    };
    // A "user" voice is a pilot with the pilots' grammar; only its word sets it apart, and that is
    // tested again below.
    static constexpr SType kTypes[] = {{"atc", "data\\atcgram.txt", CSpeaker::kController},
                                       {"pilot", "data\\atcgram.txt", CSpeaker::kPilot},
                                       {"atis", "data\\atisgram.txt", CSpeaker::kATIS},
                                       {"user", "data\\atcgram.txt", CSpeaker::kPilot}};
    const SType* kind = nullptr;
    for (const SType& t : kTypes)
        if (sameTextIgnoringCase(typeWord, t.word)) kind = &t;
    if (!kind) {
        GTFO("Unknown speaker type: %s", typeWord.c_str());
        return;
    }
    // Grammars are shared by name, so "atc", "pilot" and "user" voices all use a single copy of
    // atcgram.txt.
    int vocabulary = -1;
    for (int i = 0; i < vocabularyCount; ++i)
        if (sameTextIgnoringCase(vocabularies[i].name, kind->grammar)) vocabulary = i;
    if (vocabulary < 0) {
        if (vocabularyCount >= kMaxVocabularies) {
            GTFO("Too many vocabs");
            return;
        }
        // The slot is taken and named whatever the reading gives, so each grammar is read once per
        // load.
        vocabulary = vocabularyCount++;
        vocabularies[vocabulary].readGrammar(kind->grammar);
        vocabularies[vocabulary].name = kind->grammar;
    }
    // A fragment file is loaded once, and its first entry decides the type. A later entry with the
    // same file changes nothing, not even userSpeaker.
    for (int i = 0; i < speakerCount; ++i)
        if (sameTextIgnoringCase(speakers[i].name, fileName)) return;
    if (speakerCount >= kMaxSpeakers) {
        GTFO("Too many speakers");
        return;
    }
    const int index = speakerCount++;
    CSpeaker& s = speakers[index];
    s.type = kind->type;
    s.vocabulary = vocabulary;
    s.name = fileName;
    if (std::string_view(kind->word) == "user") userSpeaker = index;
    s.readFragments(fileName.c_str(), 1);
}

// Writes indices in load order; the caller's array must have room for maximum entries, and further
// voices are left out.
void CPhraseDictionary::speakersOfType(int type, int* out, int& outCount, int maximum) const {
    outCount = 0;
    for (int i = 0; i < speakerCount && outCount < maximum; ++i)
        if (speakers[i].type == type) out[outCount++] = i;
}

// Returns null for an index out of range, so a userSpeaker of -1 can be passed in.
const CSpeaker* CPhraseDictionary::speakerAt(int index) const {
    return index >= 0 && index < speakerCount ? &speakers[index] : nullptr;
}

bool CPhraseDictionary::parseRule(std::string_view ruleText, CPhraseSpecifierList& list, std::string& error) const {
    return parsePhraseRule(ruleText, list, error);
}

// Appends to both strings, which lets callers join phrases; an unknown id or a failed rule leaves
// them as they were.
void CPhraseDictionary::speakPhrase(int speaker, int phraseId, std::string& waves, std::string& text) {
    // A voice that is no speaker (none of its type was loaded) says nothing.
    const CSpeaker* s = speakerAt(speaker);
    if (!s || s->vocabulary < 0 || s->vocabulary >= vocabularyCount) return;
    CPhraseRule* rule = vocabularies[s->vocabulary].findRule(phraseId);
    if (!rule || rule->failed) return;
    CPhraseSpecifierList list;
    std::string error;
    if (!parseRule(rule->text, list, error)) {
        // The mark keeps a bad rule from being parsed and reported again at each call.
        rule->failed = true;
        std::fprintf(stderr, "phrase %d of %s is not spoken: %s\n", phraseId,
                     vocabularies[s->vocabulary].name.c_str(), error.c_str());
        return;
    }
    std::string partWaves;
    std::string partText;
    render(speaker, list, partWaves, partText, false);
    waves += partWaves;
    text += partText;
}

void CPhraseDictionary::setPhrase(int speaker, int phraseId, std::string& waves, std::string& text) {
    waves.clear();
    text.clear();
    speakPhrase(speaker, phraseId, waves, text);
}

// Walks the parsed parts in order and appends their text and waves. With nested set, the parts are
// a symbol's value and get no blanks between them, so the fragments for 2, 4 and L read "24L".
void CPhraseDictionary::render(int speaker, const CPhraseSpecifierList& specifiers, std::string& waves,
                               std::string& text, bool nested) {
    const CSpeaker* s = speakerAt(speaker);
    for (std::size_t i = 0; i < specifiers.size(); ++i) {
        const CPhraseSpecifier& part = *specifiers[i];
        switch (part.kind) {
            case CPhraseSpecifier::kFragment: {
                const auto& f = static_cast<const CPhraseFragmentSpecifier&>(part);
                const CPhraseFragment* fragment = s ? s->findFragment(f.number, f.inflection) : nullptr;
                if (!fragment) {
                    text += "<no frag ";
                    text += std::to_string(f.number);
                    text += '>';
                    break;
                }
                // The test is on the part's position, not on what was written, so a fragment after
                // a silent variable still gets its blank.
                if (!nested && i > 0) text += ' ';
                // A text given in the rule replaces the fragment's own text, but the recording is
                // still the fragment's.
                text += f.text.empty() ? fragment->text : f.text;
                if (!fragment->wave.empty()) {
                    waves += fragment->wave;
                    waves += ' ';
                }
                break;
            }
            case CPhraseSpecifier::kVariable: {
                const auto& v = static_cast<const CPhraseVariableSpecifier&>(part);
                // Called before the lookup, so that a symbol it sets is the one rendered.
                evaluateVariable(speaker, v.name, v.unitCode);
                CPhraseSymbol* sym = findSymbol(v.name);
                if (!sym) {
                    text += " <no symbol>";
                    break;
                }
                // A symbol that is set but empty is silent and adds no blank, unlike a missing
                // one, which is marked in the text.
                if (sym->value.empty()) break;
                if (i > 0) {
                    text += ' ';
                    waves += ' ';
                }
                std::string valueWaves;
                std::string valueText;
                render(speaker, sym->value, valueWaves, valueText, true);
                text += valueText;
                waves += valueWaves;
                waves += ' ';
                break;
            }
            // Literal text is added as it stands, so it must carry its own blanks, and it has no
            // recording.
            case CPhraseSpecifier::kText:
                text += static_cast<const CPhraseText&>(part).text;
                break;
        }
    }
}

// Symbol names must match in case, unlike fragment identifiers and speaker types.
CPhraseSymbol* CPhraseDictionary::findSymbol(std::string_view name) {
    for (auto& s : symbols)
        if (s->name == name) return s.get();
    return nullptr;
}

// Finds or creates the symbol and always empties it, so setters start from nothing. Each symbol is
// allocated on its own, so the reference stays good when others are added.
CPhraseSymbol& CPhraseDictionary::symbol(std::string_view name) {
    CPhraseSymbol* s = findSymbol(name);
    if (!s) {
        symbols.push_back(std::make_unique<CPhraseSymbol>(std::string(name)));
        s = symbols.back().get();
    }
    s->value.clear();
    return *s;
}

int CPhraseDictionary::fragmentNumber(int speaker, std::string_view identifier) const {
    const CSpeaker* s = speakerAt(speaker);
    return s ? s->fragmentNumber(identifier) : -1;
}

void CPhraseDictionary::appendFragment(CPhraseSymbol& sym, int speaker, const char* identifier,
                                       int inflection) const {
    // A null or unknown identifier is still appended, as -1, so the gap shows up in the text
    // instead of a character being lost silently.
    const int number = identifier ? fragmentNumber(speaker, identifier) : -1;
    sym.value.push_back(std::make_unique<CPhraseFragmentSpecifier>(number, inflection));
}

void CPhraseDictionary::setFragmentSymbol(int speaker, std::string_view name, std::string_view identifier,
                                          int inflection) {
    const int number = fragmentNumber(speaker, identifier);
    // Returns before symbol() is called, so an unknown identifier leaves the former value in
    // place.
    if (number < 0) return;
    symbol(name).value.push_back(std::make_unique<CPhraseFragmentSpecifier>(number, inflection));
}

void CPhraseDictionary::setNumberSymbol(int speaker, std::string_view name, int value) {
    // The longest value, -2147483648, takes 11 characters and the ending zero, so 16 are enough.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    CPhraseSymbol& sym = symbol(name);
    // Spoken digit by digit: 30 becomes "three", "zero", and -5 becomes "minus", "five".
    for (int i = 0; i < n; ++i) appendFragment(sym, speaker, digitWord(digits[i]), positionInflection(i, n));
}

// Letters become phonetic words and the rest goes through digitWord: "B" gives "bravo", and "1.4"
// gives "one", "point", "four". An empty text leaves an empty symbol, which is silent.
void CPhraseDictionary::setSpelledSymbol(int speaker, std::string_view name, std::string_view text) {
    CPhraseSymbol& sym = symbol(name);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* word = letterIndex(c) >= 0 ? phoneticWord(c) : digitWord(c);
        appendFragment(sym, speaker, word, positionInflection(i, text.size()));
    }
}
