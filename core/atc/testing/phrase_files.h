// Test support: grammar, speaker and fragment files written into the current folder's "data",
// the dictionary's globals put back afterwards, and a unit conversion for the spoken values.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/atc/phrasedictionary.h"
#include "core/atc/zylphrases.h"
#include "platform/testing/temp_folder.h"

namespace phrasetesting {

struct SFragment {
    int number;
    int inflection;
    std::string identifier;
    std::string text;
    std::string wave;
};

inline void writeDataFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories("data");
    std::ofstream(std::filesystem::path("data") / name, std::ios::binary) << text;
}

inline std::string fragmentFileText(const std::vector<SFragment>& fragments) {
    std::string out = "<bgno>\n";
    for (const SFragment& f : fragments)
        out += "<frag>\n<bgno>\n<numb>\n" + std::to_string(f.number) + "\n<infl>\n" + std::to_string(f.inflection) +
               "\n<iden>\n" + f.identifier + "\n<text>\n" + f.text + "\n<wave>\n" + f.wave + "\n<endo>\n";
    return out + "<endo>\n";
}

// Speaker entries as (type word, fragment file).
inline std::string speakerFileText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = "<bgno>\n";
    for (const auto& [type, file] : entries) out += "<spkr>\n" + type + "\n" + file + "\n";
    return out + "<endo>\n";
}

// The digits, letters and words the symbol builders look up, numbered from 100, each with
// its identifier as text and "<identifier>.wav" as wave.
inline std::vector<SFragment> spokenWords() {
    const char* words[] = {"zero",  "one",      "two",     "three",    "four",        "five",    "six",
                           "seven", "eight",    "nine",    "ten",      "eleven",      "twelve",  "minus",
                           "point", "thousand", "hundred", "feet",     "flight level", "heavy",  "alpha",
                           "bravo", "kilo",     "zulu",    "november", "K",           "Z",       "V",
                           "A",     "cessna",   "tower",   "ground"};
    std::vector<SFragment> out;
    int number = 100;
    for (const char* w : words) out.push_back({number++, 2, w, w, std::string(w) + ".wav"});
    return out;
}

// Feet and metres, statute and nautical miles, knots and km/h, inches of mercury and
// hectopascals, Fahrenheit and Celsius.
inline double testUnitConversion(double value, std::int32_t from, std::int32_t to) {
    auto toBase = [](double v, int unit) {
        switch (unit) {
            case 2: return v / 0.3048;
            case 10: return v * 6076.0 / 5280.0;
            case 15: return v / 1.852;
            case 21: return v / 33.88;
            case 8: return v * 1.8 + 32.0;
            default: return v;
        }
    };
    auto fromBase = [](double v, int unit) {
        switch (unit) {
            case 2: return v * 0.3048;
            case 10: return v * 5280.0 / 6076.0;
            case 15: return v * 1.852;
            case 21: return v * 33.88;
            case 8: return (v - 32.0) / 1.8;
            default: return v;
        }
    };
    return fromBase(toBase(value, from), to);
}

// A folder of the test's own, current while it lives, so fatal checks read the files written.
class ScopedDataFolder {
public:
    ScopedDataFolder() : here_(folder_.path()) {}

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// Puts back the user voice and the unit conversion a test changed.
class ScopedPhraseGlobals {
public:
    ScopedPhraseGlobals() : user_(userSpeaker), converter_(setPhraseUnitConverter(&testUnitConversion)) {}
    ~ScopedPhraseGlobals() {
        userSpeaker = user_;
        setPhraseUnitConverter(converter_);
    }
    ScopedPhraseGlobals(const ScopedPhraseGlobals&) = delete;
    ScopedPhraseGlobals& operator=(const ScopedPhraseGlobals&) = delete;

private:
    int user_;
    PhraseUnitConverter converter_;
};

// A symbol's value as "identifier/inflection" words and quoted text parts, for comparing.
inline std::string describeValue(const CPhraseDictionary& dictionary, int speaker, const CPhraseSymbol* symbol) {
    if (!symbol) return "<none>";
    std::string out;
    const CSpeaker* s = dictionary.speakerAt(speaker);
    for (const auto& part : symbol->value) {
        if (!out.empty()) out += ' ';
        if (part->kind == CPhraseSpecifier::kText) {
            out += "'" + static_cast<const CPhraseText&>(*part).text + "'";
            continue;
        }
        const auto& f = static_cast<const CPhraseFragmentSpecifier&>(*part);
        const CPhraseFragment* found = s ? s->findFragment(f.number, f.inflection) : nullptr;
        out += found ? found->identifier : std::to_string(f.number);
        out += "/" + std::to_string(f.inflection);
    }
    return out;
}

}  // namespace phrasetesting
