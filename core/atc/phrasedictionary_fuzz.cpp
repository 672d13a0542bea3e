// Feeds arbitrary bytes to the phrase dictionary's rule parser and symbols: the input's first
// piece is rule text, parsed line by line as it stands and then read as a grammar; the pieces
// after NUL bytes are a spelled callsign, a fragment identifier and a number, set as the
// symbols the rules name. Every rule is then spoken, its symbols and nested symbols rendered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/atc/zylphrases.h"
#include "support/testing/fuzz_testing.h"

namespace {

const char kFragments[] =
    "<bgno>\n<frag>\n<bgno>\n<numb>\n1\n<iden>\none\n<text>\nOne\n<wave>\nsound\\one.wav\n<endo>\n"
    "<frag>\n<bgno>\n<numb>\n2\n<infl>\n1\n<iden>\nfeet\n<text>\nfeet\n<wave>\nfeet.wav\n<endo>\n<endo>\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("phrasedictionary_fuzz");
    std::filesystem::create_directory("data");
    fuzztesting::writeWholeFile("data/f1.txt", reinterpret_cast<const std::uint8_t*>(kFragments),
                                sizeof kFragments - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 13) return 0;
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && pieces.size() < 4) {
            pieces.emplace_back();
            continue;
        }
        pieces.back().push_back(static_cast<char>(data[i]));
    }
    pieces.resize(4);
    static fuzztesting::KeptStorage<CZylPhrases> storage;
    CZylPhrases& phrases = storage.make();
    phrases.vocabularyCount = 1;
    phrases.speakerCount = 1;
    phrases.speakers[0].readFragments("f1.txt", 1);

    // Each line as a rule of its own, whatever its id.
    std::string_view rules = pieces[0];
    for (std::size_t lines = 0; !rules.empty() && lines < 64; ++lines) {
        const std::size_t end = rules.find('\n');
        CPhraseSpecifierList parts;
        std::string error;
        if (!phrases.parseRule(rules.substr(0, end), parts, error) && error.empty()) std::abort();
        rules = end == std::string_view::npos ? std::string_view() : rules.substr(end + 1);
    }
    phrases.vocabularies[0].readGrammarText(pieces[0] + "\neof\n");

    int number = 0;
    std::memcpy(&number, pieces[3].data(), pieces[3].size() < sizeof number ? pieces[3].size() : sizeof number);
    phrases.setSpelledSymbol(0, "acid", pieces[1]);
    phrases.setFragmentSymbol(0, "site", pieces[2], number & 3);
    phrases.setNumberSymbol(0, "altitude", number);
    phrases.setCallsignSymbols(0, pieces[2].c_str(), pieces[1].c_str(), (number & 4) != 0);
    std::string waves;
    std::string text;
    const CPhraseRuleList& list = phrases.vocabularies[0].rules;
    for (std::size_t i = 0; i < list.size() && i < 64; ++i) {
        phrases.speakPhrase(0, list[i].id, waves, text);
        if (waves.size() > (1u << 20) || text.size() > (1u << 20)) std::abort();
        waves.clear();
        text.clear();
    }
    return 0;
}
