// The program's own speakers, grammar and voices, as the build lays them out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/atc/testing/phrase_files.h"
#include "core/atc/zylphrases.h"
#include "core/navdb/comm.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The phrase ids the controllers' and pilots' messages are built from: what only controllers
// say, what only pilots say (their requests and readbacks), and what both say (a pilot reads
// these back in the controller's words, or a controller answers "roger").
constexpr int kControllerIds[] = {970,  980,  1000, 1010, 1020, 1030, 1060, 1070, 1116, 1120, 1130, 1140,
                                  2500, 2510, 2520, 2530, 2540, 3500, 3520, 3540, 3560,
                                  3590, 4500, 5500, 5540, 5550, 6500, 6510, 6520, 7510, 7520};
constexpr int kPilotIds[] = {900,  950,  1040, 1071, 1117, 2000, 2010, 2030, 2040, 2501, 2511, 2521, 2531,
                             2541, 3000, 3005, 3010, 3020, 3030, 3040, 3050, 3501, 3521, 3541, 3561, 3591, 4000, 4501, 5000,
                             5010, 5020, 5030, 5040, 5050, 5060, 5501, 5551, 6000, 6010, 6020, 6030, 6040,
                             7511, 8000, 8010, 8020, 9000};
// Each speaker's id list starts from these, but the ATIS voice drops them again, as its ids belong
// to another grammar.
constexpr int kSharedIds[] = {1080, 1100, 1110, 1160, 3060, 3070, 3080, 3530, 3570, 5530};
// The ATIS broadcast's phrases, in its own grammar.
constexpr int kATISIds[] = {1000, 1010, 1020, 1030, 1040, 1060, 1070, 1080, 1090,
                            1100, 1110, 1120, 1130, 1150, 1160, 1170};

// Fills the symbols that the phrases name as variables, before any phrase is rendered. A symbol
// that was never set shows up in the text as "<no symbol>", which the test searches for, so a
// phrase that uses a new variable needs a setter call here.
void setEverySymbol(CZylPhrases& phrases, int speaker) {
    CComm tower;
    tower.flags = CComm::kTower;
    phrases.setSiteSymbols(speaker, "ZVA", tower);
    phrases.setCallsignSymbols(speaker, "zylhawk", "N12Z", true);
    phrases.setRunwaySymbol(speaker, "runway", "24L");
    phrases.setClockSymbol(speaker, 10);
    phrases.setLettersSymbol(speaker, "airport", "ZVA");
    phrases.setSpelledSymbol(speaker, "squawk_code", "4721");
    phrases.setSpelledSymbol(speaker, "heading", "270");
    phrases.setSpelledSymbol(speaker, "distance", "1.4");
    phrases.setSpelledSymbol(speaker, "time", "1430");
    phrases.setSpelledSymbol(speaker, "atis_code", "B");
    phrases.setNumberSymbol(speaker, "minutes", 30);
    phrases.setFragmentSymbol(speaker, "compass_direction", "northwest", 2);
    phrases.setFrequency(CFreq(119.45));
    phrases.setFlightAltitude(6500, 0);
    phrases.setWindSpeed(12, 0);
    phrases.setWindHeading(270);
    phrases.setGustSpeed(20, 0);
    phrases.setAltimeter(29.92, 0);
    phrases.setSpelledSymbol(speaker, "zulu_time", "1430");
    phrases.setFragmentSymbol(speaker, "intensity", "moderate", 2);
    phrases.setFragmentSymbol(speaker, "precipitation", "rain", 1);
    phrases.setVisibility(10, 0);
    phrases.setAltitude(2500, 0);
    phrases.setTemperature(15, 0);
    phrases.setDewpoint(10, 0);
}

// Loads the real speaker list, renders each id a voice's type can say, and checks both the text
// and that the recordings exist. A few whole sentences are compared at the end.
TEST(PhraseContent, EveryVoiceSpeaksEveryPhraseWithItsRecordings) {
    phrasetesting::ScopedPhraseGlobals globals;
    // The wave names are tested below as relative paths, so they resolve against this folder.
    ScopedCurrentFolder here(ZYL_PROGRAM_DIR);
    CZylPhrases phrases;
    phrases.loadSpeakers("speakers.txt", 1);
    // An assertion that ends the test, because the code below indexes the voices found. The five
    // are two controllers, two pilots and one ATIS; a "user" voice is stored as a pilot and counts
    // among those two.
    ASSERT_EQ(phrases.speakerCount, 5);
    int controllers[4];
    int pilots[4];
    int controllerCount = 0;
    int pilotCount = 0;
    phrases.speakersOfType(CSpeaker::kController, controllers, controllerCount, 4);
    phrases.speakersOfType(CSpeaker::kPilot, pilots, pilotCount, 4);
    EXPECT_EQ(controllerCount, 2);
    EXPECT_EQ(pilotCount, 2);
    int atis[4];
    int atisCount = 0;
    phrases.speakersOfType(CSpeaker::kATIS, atis, atisCount, 4);
    EXPECT_EQ(atisCount, 1);
    // loadSpeakers sets this global, and it stays -1 when the list has no "user" line.
    EXPECT_GE(userSpeaker, 0);
    for (int speaker = 0; speaker < phrases.speakerCount; ++speaker) {
        // Symbols belong to the whole dictionary but are filled with fragment numbers looked up in
        // one speaker's own fragments, so they are set again for each voice.
        setEverySymbol(phrases, speaker);
        std::vector<int> ids(std::begin(kSharedIds), std::end(kSharedIds));
        if (phrases.speakers[speaker].type == CSpeaker::kATIS)
            ids.assign(std::begin(kATISIds), std::end(kATISIds));
        else if (phrases.speakers[speaker].type == CSpeaker::kController)
            ids.insert(ids.end(), std::begin(kControllerIds), std::end(kControllerIds));
        else
            ids.insert(ids.end(), std::begin(kPilotIds), std::end(kPilotIds));
        for (const int id : ids) {
            std::string waves;
            std::string text;
            phrases.setPhrase(speaker, id, waves, text);
            // setPhrase empties both strings first, so an id with no rule, or with a rule that
            // does not parse, is caught here as empty text.
            EXPECT_FALSE(text.empty()) << id;
            // The renderer marks what it cannot find in the text itself, as in "<no frag 12>", so
            // no "<" may remain.
            EXPECT_EQ(text.find('<'), std::string::npos) << speaker << " " << id << ": " << text;
            std::istringstream list(waves);
            // Names are parted by one or more blanks, and reading by word skips the extra ones.
            for (std::string wave; list >> wave;) {
                std::string path = wave;
                // The data files write backslashes, which are turned so that the path is also
                // found where only "/" parts folders.
                for (char& c : path)
                    if (c == '\\') c = '/';
                EXPECT_TRUE(fs::exists(path)) << wave;
            }
        }
    }
    std::string waves;
    // The symbols are not set again after the loop, so the sentences below use the values it left,
    // with their fragment numbers looked up in the voice named in each call.
    std::string text;
    // Phrases are joined as they are: each one after the opening brings its own blank.
    phrases.setPhrase(controllers[1], 970, waves, text);
    EXPECT_EQ(text, "Zylhawk N12Z heavy, ZVA Tower");
    // speakPhrase appends where setPhrase starts afresh, so the expected text still opens with the
    // sentence before it.
    phrases.speakPhrase(controllers[0], 3500, waves, text);
    EXPECT_EQ(text, "Zylhawk N12Z heavy, ZVA Tower runway 24L cleared for takeoff");
    // The hundreds of an altitude are not spoken.
    phrases.setPhrase(pilots[0], 5010, waves, text);
    EXPECT_EQ(text, " 1.4 miles northwest at 6,000 feet");
}

}  // namespace
