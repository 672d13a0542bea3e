// Feeds arbitrary bytes to the phrase files' readers; the first byte chooses which: 'G' a
// grammar file, whose rules are then spoken; 'S' a speaker file (over fixture grammar and
// fragment files); anything else a speaker's fragment file, text or, with 'B', binary. Each
// ends by speaking every rule of the fixture grammar with what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/atc/zylphrases.h"
#include "core/base/stream.h"
#include "support/testing/fuzz_testing.h"

namespace {

// speakEverything() speaks ids 1 to 4 for each speaker. Fragments 3 and 99 are absent from
// kFragments, so rules 3 and 4 also take the path for a missing fragment.
const char kGrammar[] =
    "1 (1, up) $acid [$altitude feet] \"x\"\n2 (2,even,\"two\") [$flight_altitude, m] $frequency\n"
    "3 [$altimeter hp] $site $service (3, down)\n4 $wind_speed $nothing (99,up)\neof\n";
// Fragment 1 has no inflection tag and keeps the default 2; fragment 2 sets 1.
const char kFragments[] =
    "<bgno>\n<frag>\n<bgno>\n<numb>\n1\n<iden>\none\n<text>\nOne\n<wave>\nsound\\one.wav\n<endo>\n"
    "<frag>\n<bgno>\n<numb>\n2\n<infl>\n1\n<iden>\nfeet\n<text>\nfeet\n<wave>\nfeet.wav\n<endo>\n<endo>\n";

void speakEverything(CZylPhrases& phrases) {
    std::string waves;
    std::string text;
    phrases.setAltitude(12500, 0);
    phrases.setFlightAltitude(-40000, 2);
    phrases.setCallsignSymbols(0, "one", "N12z-", true);
    // Runs from one below the first speaker to one past the last in use. speakerAt() gives null
    // for both ends, so the loop over rules runs zero times there and just the fixed ids are
    // tried.
    for (int speaker = -1; speaker <= phrases.speakerCount; ++speaker) {
        const CVocabulary* v = nullptr;
        if (const CSpeaker* s = phrases.speakerAt(speaker)) v = &phrases.vocabularies[s->vocabulary];
        const std::size_t rules = v ? v->rules.size() : 0;
        for (std::size_t i = 0; i < rules && i < 200; ++i) phrases.speakPhrase(speaker, v->rules[i].id, waves, text);
        for (int id = 1; id <= 4; ++id) phrases.speakPhrase(speaker, id, waves, text);
        // speakPhrase() appends, so the strings grow from speaker to speaker; past 1 MiB they are
        // emptied to bound the memory used.
        if (waves.size() > (1u << 20) || text.size() > (1u << 20)) {
            waves.clear();
            text.clear();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("phrasefiles_fuzz");
    std::filesystem::create_directory("data");
    // The - 1 leaves out the literal's terminating NUL. The path is relative, so the work folder
    // has to be entered first.
    fuzztesting::writeWholeFile("data/atcgram.txt", reinterpret_cast<const std::uint8_t*>(kGrammar), sizeof kGrammar - 1);
    fuzztesting::writeWholeFile("data/atisgram.txt", reinterpret_cast<const std::uint8_t*>(kGrammar),
                                sizeof kGrammar - 1);
    fuzztesting::writeWholeFile("data/f1.txt", reinterpret_cast<const std::uint8_t*>(kFragments),
                                sizeof kFragments - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1 << 16)) return 0;
    const char kind = static_cast<char>(data[0]);
    static fuzztesting::KeptStorage<CZylPhrases> storage;
    CZylPhrases& phrases = storage.make();
    std::vector<char> bytes(data + 1, data + size);
    if (kind == 'G') {
        // Speaker 0 keeps its default vocabulary index 0 and so speaks from this grammar. The
        // counts are set by hand because no speaker file is read here, and a speaker beyond
        // speakerCount is not spoken.
        phrases.vocabularies[0].readGrammarText(std::string(bytes.begin(), bytes.end()));
        phrases.vocabularyCount = 1;
        phrases.speakerCount = 1;
        phrases.speakers[0].readFragments("f1.txt", 1);
    } else {
        const int mode = kind == 'B' ? CStream::kBinaryMode : CStream::kTextMode;
        CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kind == 'S' ? "none" : "frag",
                             1, mode);
        if (kind == 'S') {
            // A speaker file fills the speakers, the vocabularies and both counts itself, so
            // nothing is set by hand.
            phrases.readFrom(stream, 1);
        } else {
            phrases.vocabularies[0].readGrammar("data\\atcgram.txt");
            phrases.vocabularyCount = 1;
            phrases.speakerCount = 1;
            phrases.speakers[0].readFrom(stream, 1);
        }
    }
    speakEverything(phrases);
    // The counts belong to fixed arrays of 20 speakers and 10 vocabularies; abort() makes a breach
    // of either limit visible to the fuzzer.
    if (phrases.speakerCount > CPhraseDictionary::kMaxSpeakers ||
        phrases.vocabularyCount > CPhraseDictionary::kMaxVocabularies)
        std::abort();
    return 0;
}
