// The phrase grammar: rule files with one rule per phrase id, and the parser that turns a
// rule's text into the parts the phrase dictionary renders (fragments, variables, text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/streamable.h"

// One part of a parsed rule or of a symbol's value.
class CPhraseSpecifier {
public:
    enum : int { kFragment = 1, kVariable = 2, kText = 3 };
    explicit CPhraseSpecifier(int k) : kind(k) {}
    virtual ~CPhraseSpecifier() = default;
    int kind;
};

class CPhraseFragmentSpecifier : public CPhraseSpecifier {
public:
    CPhraseFragmentSpecifier(int n, int i, std::string t = {})
        : CPhraseSpecifier(kFragment), number(n), inflection(i), text(std::move(t)) {}
    int number;      // -1: the speaker has no such fragment
    int inflection;  // 1 up, 2 even, 3 down
    std::string text;  // replaces the fragment's own written form when not empty
};

class CPhraseVariableSpecifier : public CPhraseSpecifier {
public:
    CPhraseVariableSpecifier(std::string n, int u) : CPhraseSpecifier(kVariable), name(std::move(n)), unitCode(u) {}
    std::string name;
    int unitCode;  // 0: the value's own unit
};

class CPhraseText : public CPhraseSpecifier {
public:
    explicit CPhraseText(std::string t) : CPhraseSpecifier(kText), text(std::move(t)) {}
    std::string text;
};

using CPhraseSpecifierList = std::vector<std::unique_ptr<CPhraseSpecifier>>;

// Appends the parts of one rule to `list`. False on a syntax error, with `error` the message
// (what was parsed before the error stays in the list).
bool parsePhraseRule(std::string_view ruleText, CPhraseSpecifierList& list, std::string& error);

// The unit code of a grammar's unit word, 0 for a word it does not know.
int phraseUnitCode(std::string_view word);

class CPhraseRule : public CStreamableObject {
public:
    CPhraseRule(int i, std::string_view t) : id(i), text(t) {}
    int id;
    // Set when the rule failed to parse: it is reported once and renders nothing from then on.
    bool failed = false;
    // Lies in the vocabulary's copy of its file.
    std::string_view text;
};

using CPhraseRuleList = std::vector<CPhraseRule>;

class CVocabulary : public CStreamableObject {
public:
    CVocabulary() = default;
    // The rules point into the vocabulary's own bytes.
    CVocabulary(const CVocabulary&) = delete;
    CVocabulary& operator=(const CVocabulary&) = delete;

    static constexpr int kMaxLines = 10000;
    static constexpr std::size_t kMaxLineRead = 510;  // a line and its end

    // Empties the rules and reads the grammar file through the file lookup; a missing file
    // and a file without its "eof" line within kMaxLines lines are fatal.
    void readGrammar(const char* fileName);
    // The same over a file's bytes already read.
    void readGrammarText(std::string bytes);
    void clear();

    // The first rule of that id, or null.
    CPhraseRule* findRule(int id);

    std::string name;
    CPhraseRuleList rules;

private:
    void parseLines();

    std::string storage_;  // the file's bytes, which the rules' texts point into
};
