// The phrase dictionary: speakers (voices and their recorded fragments), the vocabularies
// they speak from, and the symbols whose values are spliced into phrases. A phrase id said by
// one speaker becomes a display text and a blank-separated list of the waves to play.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/atc/phrasegrammar.h"
#include "core/base/streamable.h"

class CStream;

class CPhraseFragment : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;

    int number = -1;
    std::string wave;        // empty when the file named none the program may open
    std::string text;
    std::string identifier;
    int inflection = 2;
};

using CPhraseFragmentList = std::vector<CPhraseFragment>;

class CSpeaker : public CStreamableObject {
public:
    enum : int { kController = 0, kPilot = 1, kATIS = 2 };
    static constexpr int kMaxSameNumber = 10;

    // Reads "data\<fileName>"; a missing file is fatal.
    void readFragments(const char* fileName, int textMode);
    int handleTag(const char* tagText, CStream& stream) override;
    const CPhraseFragment* findFragment(int number, int inflection) const;
    int fragmentNumber(std::string_view identifier) const;
    void clear();

    int type = kController;
    int vocabulary = 0;
    CPhraseFragmentList fragments;
    std::string name;
};

class CPhraseSymbol {
public:
    explicit CPhraseSymbol(std::string n) : name(std::move(n)) {}
    std::string name;
    CPhraseSpecifierList value;
};

using CPhraseSymbolList = std::vector<std::unique_ptr<CPhraseSymbol>>;

class CPhraseDictionary : public CStreamableObject {
public:
    static constexpr int kMaxSpeakers = 20;
    static constexpr int kMaxVocabularies = 10;

    CPhraseDictionary() = default;
    CPhraseDictionary(const CPhraseDictionary&) = delete;
    CPhraseDictionary& operator=(const CPhraseDictionary&) = delete;

    // Sets the symbol `name` to the variable's spoken value in unitCode; false for a name
    // the dictionary does not know.
    virtual int evaluateVariable(int speaker, const std::string& name, int unitCode);
    int handleTag(const char* tagText, CStream& stream) override;

    // Empties the dictionary and reads the speaker file "data\<fileName>".
    void loadSpeakers(const char* fileName, int textMode);
    void clear();
    void speakersOfType(int type, int* out, int& outCount, int maximum) const;
    void speakPhrase(int speaker, int phraseId, std::string& waves, std::string& text);
    void setPhrase(int speaker, int phraseId, std::string& waves, std::string& text);
    // The rule's parts appended to `list`; false, with the error's text, on a syntax error.
    bool parseRule(std::string_view ruleText, CPhraseSpecifierList& list, std::string& error) const;

    CPhraseSymbol& symbol(std::string_view name);
    CPhraseSymbol* findSymbol(std::string_view name);
    void setFragmentSymbol(int speaker, std::string_view name, std::string_view identifier, int inflection);
    void setNumberSymbol(int speaker, std::string_view name, int value);
    void setSpelledSymbol(int speaker, std::string_view name, std::string_view text);

    // The speaker of that index, or null outside the speakers in use.
    const CSpeaker* speakerAt(int index) const;
    // The fragment number of the identifier for that speaker, -1 when it has none.
    int fragmentNumber(int speaker, std::string_view identifier) const;
    // Appends one fragment part looked up by identifier (number -1 when missing).
    void appendFragment(CPhraseSymbol& symbol, int speaker, const char* identifier, int inflection) const;

    CPhraseSymbolList symbols;
    int speakerCount = 0;
    std::array<CSpeaker, kMaxSpeakers> speakers;
    int vocabularyCount = 0;
    std::array<CVocabulary, kMaxVocabularies> vocabularies;

protected:
    void render(int speaker, const CPhraseSpecifierList& specifiers, std::string& waves, std::string& text,
                bool nested);

private:
    void addSpeaker(const std::string& typeWord, const std::string& fileName);
};

// The index of the user's own voice, -1 until the speaker file names one.
extern int userSpeaker;

// Spoken words of characters and numbers; null for anything else.
const char* digitWord(char c);
const char* hourWord(int hour);
const char* phoneticWord(char c);
const char* letterText(char c);
const char* letterOrDigitWord(char c);

// Inflection of the character at `index` of `count`: up first, down last, even between.
inline int positionInflection(std::size_t index, std::size_t count) {
    if (index == 0) return 1;
    return index + 1 == count ? 3 : 2;
}
