/*
 * Checks the phrase dictionary from the files it loads to the phrases it renders. The fixture
 * writes small grammar and fragment files into a data folder before each test; load() then writes
 * the speaker file and reads it, and the tests look at the speakers, set symbols and compare the
 * text and waves of spoken rules. A test that needs other fragments must rewrite their file before
 * load(). The choice among fragments and the word tables are tested without files.
 */
#include "core/atc/phrasedictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "core/atc/testing/phrase_files.h"
#include "core/base/testing/streamtext.h"
#include "support/testing/fatal_testing.h"

namespace {

using phrasetesting::SFragment;
using phrasetesting::writeDataFile;

// Members are built in this order and destroyed in reverse, so the folder and the globals are in
// place for the whole of the dictionary's life.
class PhraseDictionaryTest : public ::testing::Test {
protected:
    phrasetesting::ScopedDataFolder folder;
    phrasetesting::ScopedPhraseGlobals globals;
    CPhraseDictionary dictionary;

    // Each pair is a type word and a fragment file name. Loading empties the dictionary first, so
    // a test may call this more than once.
    void load(const std::vector<std::pair<std::string, std::string>>& entries) {
        writeDataFile("speakers.txt", phrasetesting::speakerFileText(entries));
        dictionary.loadSpeakers("speakers.txt", 1);
    }
    void SetUp() override {
        // Rule 10 splices in a symbol, 11 names a fragment and a symbol the rendering test leaves
        // undefined, 12 overrides a fragment's shown text, 13 breaks off at a word that is no
        // part, and 14 is text alone.
        writeDataFile("atcgram.txt", "10 (1, even) $heading\n11 (1,up)(77,up)$nothing\n12 (1, down, \"Hello\") \"!\"\n"
                                     "13 (1,even) bad\n14 \"x\"\neof\n");
        writeDataFile("atisgram.txt", "10 (2, even)\neof\n");
        writeDataFile("c1.txt", phrasetesting::fragmentFileText(phrasetesting::spokenWords()));
        for (const char* f : {"p1.txt", "p2.txt", "a1.txt"})
            writeDataFile(f, phrasetesting::fragmentFileText({{1, 2, "word", "Word", "w.wav"}}));
    }
};

TEST_F(PhraseDictionaryTest, SpeakersShareFilesAndGrammars) {
    load({{"atc", "c1.txt"}, {"Pilot", "p1.txt"}, {"USER", "P1.TXT"}, {"user", "p2.txt"}, {"atis", "a1.txt"}});
    // Five entries make four speakers: P1.TXT is p1.txt again, as file names are compared without
    // case. Controller and pilots share one grammar and ATIS has its own, hence two vocabularies.
    ASSERT_EQ(dictionary.speakerCount, 4);
    EXPECT_EQ(dictionary.vocabularyCount, 2);
    // The second entry of p1 adds nothing: it stays a pilot, and the user is the later file.
    EXPECT_EQ(dictionary.speakers[1].type, CSpeaker::kPilot);
    EXPECT_EQ(userSpeaker, 2);
    EXPECT_EQ(dictionary.speakers[3].type, CSpeaker::kATIS);
    EXPECT_EQ(dictionary.speakers[3].vocabulary, 1);
    EXPECT_EQ(dictionary.speakers[0].vocabulary, dictionary.speakers[2].vocabulary);
    int out[4] = {};
    int count = 0;
    dictionary.speakersOfType(CSpeaker::kPilot, out, count, 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    // Two pilots exist, but a maximum of 1 ends the list there, and the count starts anew instead
    // of adding to the 2 left by the call before.
    dictionary.speakersOfType(CSpeaker::kPilot, out, count, 1);
    EXPECT_EQ(count, 1);
    // Loading again starts from empty, the user voice with it.
    load({{"atc", "c1.txt"}});
    EXPECT_EQ(dictionary.speakerCount, 1);
    EXPECT_EQ(dictionary.vocabularyCount, 1);
    EXPECT_EQ(userSpeaker, -1);
}

TEST_F(PhraseDictionaryTest, TwentySpeakersAndTenVocabulariesAreTheLimits) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 21; ++i) {
        // Every entry needs a file name of its own: a repeated file adds no speaker, and the limit
        // would not be reached.
        const std::string name = "s" + std::to_string(i) + ".txt";
        writeDataFile(name, phrasetesting::fragmentFileText({}));
        entries.emplace_back("pilot", name);
    }
    writeDataFile("speakers.txt", phrasetesting::speakerFileText(entries));
    EXPECT_FATAL(dictionary.loadSpeakers("speakers.txt", 1), "Too many speakers");
    // The twenty-first entry fails before it is counted, and the twenty already read stay.
    EXPECT_EQ(dictionary.speakerCount, 20);
    entries.pop_back();
    load(entries);
    EXPECT_EQ(dictionary.speakerCount, 20);

    // Only the speaker file's types name grammars, so the other vocabularies are set by hand.
    for (int filled : {9, 10}) {
        dictionary.clear();
        // The made-up names match no grammar, so the atc entry needs a new slot: with 9 filled it
        // takes the tenth, with 10 there is none left.
        for (int i = 0; i < filled; ++i) dictionary.vocabularies[i].name = "v" + std::to_string(i);
        dictionary.vocabularyCount = filled;
        const std::string text = "<bgno>\n<spkr>\natc\nc1.txt\n<endo>\n";
        if (filled == 9) {
            // Read straight from text, because loadSpeakers() would first empty the vocabularies
            // filled above.
            readFromText(dictionary, text);
            EXPECT_EQ(dictionary.vocabularyCount, 10);
        } else {
            EXPECT_FATAL(readFromText(dictionary, text), "Too many vocabs");
        }
    }
}

TEST_F(PhraseDictionaryTest, BadSpeakerFilesAreFatal) {
    EXPECT_FATAL(dictionary.loadSpeakers("missing.txt", 1), "Could not open file .\\data\\missing.txt");
    writeDataFile("speakers.txt", phrasetesting::speakerFileText({{"tower", "c1.txt"}}));
    EXPECT_FATAL(dictionary.loadSpeakers("speakers.txt", 1), "Unknown speaker type: tower");
    writeDataFile("speakers.txt", phrasetesting::speakerFileText({{"atc", "gone.txt"}}));
    EXPECT_FATAL(dictionary.loadSpeakers("speakers.txt", 1), "Could not open file data\\gone.txt");
    // A fragment file outside the program folder is not looked for.
    writeDataFile("speakers.txt", phrasetesting::speakerFileText({{"atc", "..\\data\\c1.txt"}}));
    EXPECT_FATAL(dictionary.loadSpeakers("speakers.txt", 1), "Could not open file data\\..\\data\\c1.txt");
}

TEST(PhraseSpeaker, FindFragmentPrefersTheInflectionThenEvenThenTheFirst) {
    auto fragments = [](std::initializer_list<std::pair<int, int>> numberAndInflection) {
        CSpeaker s;
        for (auto [n, i] : numberAndInflection) {
            CPhraseFragment f;
            f.number = n;
            f.inflection = i;
            // The size before the push is the fragment's own index, so the text tells which one
            // was found even where number and inflection repeat.
            f.text = std::to_string(s.fragments.size());
            s.fragments.push_back(f);
        }
        return s;
    };
    // In the last two cases the wanted inflection 3 stands eleventh and tenth among equal numbers.
    // At most 10 are looked at (kMaxSameNumber), so the eleventh is missed and the first is
    // returned, while the tenth is found as index 9.
    struct Case {
        CSpeaker speaker;
        int number;
        int inflection;
        const char* found;  // the index of the fragment found, "-" for none
    } cases[] = {
        {fragments({{5, 2}, {5, 3}}), 5, 1, "0"},
        {fragments({{5, 3}}), 5, 1, "0"},
        {fragments({{5, 3}, {5, 1}}), 5, 1, "1"},
        {fragments({{5, 3}, {5, 1}, {5, 2}}), 5, 2, "2"},
        {fragments({{4, 1}}), 5, 1, "-"},
        {fragments({{5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 3}}), 5, 3, "0"},
        {fragments({{5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 3}}), 5, 3, "9"},
    };
    for (const Case& c : cases) {
        const CPhraseFragment* f = c.speaker.findFragment(c.number, c.inflection);
        EXPECT_EQ(f ? f->text : "-", c.found) << c.number << "/" << c.inflection;
    }
}

TEST_F(PhraseDictionaryTest, FragmentsAreReadFromTheirFile) {
    writeDataFile("odd.txt", phrasetesting::fragmentFileText({{3, 1, "Three", "3", "..\\..\\etc\\x.wav"},
                                                              {4, 2, "four", "4", "sound\\four.wav"}}));
    load({{"atc", "odd.txt"}});
    const CSpeaker& s = dictionary.speakers[0];
    ASSERT_EQ(s.fragments.size(), 2u);
    // Identifiers are matched without regard to case; the file spells this one Three.
    EXPECT_EQ(s.fragmentNumber("THREE"), 3);
    EXPECT_EQ(s.fragmentNumber("five"), -1);
    // A wave leading out of the program folder is not kept; the fragment still shows its text.
    EXPECT_EQ(s.fragments[0].wave, "");
    EXPECT_EQ(s.fragments[1].wave, "sound\\four.wav");
    EXPECT_EQ(s.fragments[1].inflection, 2);
}

TEST_F(PhraseDictionaryTest, NumbersAndSpelledTextsBecomeDigitFragments) {
    load({{"atc", "c1.txt"}});
    // Inflection follows the character's place: 250 goes up (1), even (2), down (3). A single
    // digit is first and last at once and goes up. A minus sign takes the first place, so -3 ends
    // in three/3.
    struct Case {
        int value;
        const char* parts;
    } cases[] = {
        {7, "seven/1"},
        {250, "two/1 five/2 zero/3"},
        {-3, "minus/1 three/3"},
        {1200, "one/1 two/2 zero/2 zero/3"},
    };
    for (const Case& c : cases) {
        dictionary.setNumberSymbol(0, "n", c.value);
        EXPECT_EQ(phrasetesting::describeValue(dictionary, 0, dictionary.findSymbol("n")), c.parts) << c.value;
    }
    // The question mark has no word but keeps its place as a part numbered -1, so the k before it
    // is not last and stays even.
    dictionary.setSpelledSymbol(0, "s", "29.9k?");
    EXPECT_EQ(phrasetesting::describeValue(dictionary, 0, dictionary.findSymbol("s")),
              "two/1 nine/2 point/2 nine/2 kilo/2 -1/3");
}

TEST_F(PhraseDictionaryTest, FragmentSymbolChangesOnlyWhenTheSpeakerHasIt) {
    load({{"atc", "c1.txt"}});
    dictionary.setFragmentSymbol(0, "s", "tower", 3);
    EXPECT_EQ(phrasetesting::describeValue(dictionary, 0, dictionary.findSymbol("s")), "tower/3");
    dictionary.setFragmentSymbol(0, "s", "runway", 2);
    EXPECT_EQ(phrasetesting::describeValue(dictionary, 0, dictionary.findSymbol("s")), "tower/3");
    dictionary.setFragmentSymbol(0, "fresh", "runway", 2);
    // A missing fragment must not leave an empty symbol behind either.
    EXPECT_EQ(dictionary.findSymbol("fresh"), nullptr);
    // symbol() empties the value it hands out, and names are compared with their case.
    EXPECT_TRUE(dictionary.symbol("s").value.empty());
    EXPECT_EQ(dictionary.findSymbol("S"), nullptr);
}

TEST_F(PhraseDictionaryTest, PhrasesRenderTextAndWaves) {
    // Written before load() reads it. Each digit of 250 has one fragment, in the inflection its
    // place asks for: 200 up, 201 even, 202 down.
    writeDataFile("c1.txt", phrasetesting::fragmentFileText({{1, 2, "heading", "Heading", "hdg.wav"},
                                                             {200, 1, "two", "2", "two.wav"},
                                                             {201, 2, "five", "5", "five.wav"},
                                                             {202, 3, "zero", "0", "zero.wav"}}));
    load({{"atc", "c1.txt"}});
    dictionary.setNumberSymbol(0, "heading", 250);
    std::string waves = "w ";
    std::string text = "t:";
    dictionary.speakPhrase(0, 10, waves, text);
    EXPECT_EQ(text, "t:Heading 250");
    // A blank follows each wave, and the symbol's waves have one more on either side, hence the
    // double blanks before two.wav and at the end.
    EXPECT_EQ(waves, "w hdg.wav  two.wav five.wav zero.wav  ");
    struct Case {
        int phrase;
        const char* text;
        const char* waves;
    } cases[] = {
        {11, "Heading<no frag 77> <no symbol>", "hdg.wav "},
        {12, "Hello!", "hdg.wav "},
        {14, "x", ""},
        {99, "", ""},
    };
    for (const Case& c : cases) {
        // setPhrase() replaces where speakPhrase() appends, so nothing of the case before may
        // show. In rule 12 the quoted Hello stands in for the fragment's text, yet its wave still
        // plays.
        dictionary.setPhrase(0, c.phrase, waves, text);
        EXPECT_EQ(text, c.text) << c.phrase;
        EXPECT_EQ(waves, c.waves) << c.phrase;
    }
    // An unknown phrase leaves what is there.
    dictionary.speakPhrase(0, 99, waves, text);
    EXPECT_EQ(text, "");
}

TEST_F(PhraseDictionaryTest, NoSpeakerAndABadRuleRenderNothing) {
    load({{"atc", "c1.txt"}});
    std::string waves = "w";
    std::string text = "t";
    // Index 1 lies inside the array but past the one speaker in use, and 20 lies past the array
    // itself.
    for (int speaker : {-1, 1, 20}) dictionary.speakPhrase(speaker, 14, waves, text);
    EXPECT_EQ(text, "t");
    testing::internal::CaptureStderr();
    dictionary.speakPhrase(0, 13, waves, text);
    // The first attempt marks the rule as failed, so the second prints no further line. Not even
    // the good fragment before the bad word is rendered.
    dictionary.speakPhrase(0, 13, waves, text);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "t");
    EXPECT_EQ(waves, "w");
    EXPECT_EQ(log, "phrase 13 of data\\atcgram.txt is not spoken: Unrecognized character b in rule ((1,even) bad)\n");
}

TEST(PhraseWords, CharactersAndHoursHaveTheirWords) {
    // Null is shown as a dash, since a std::string must not be built from a null pointer.
    auto word = [](const char* w) { return std::string(w ? w : "-"); };
    EXPECT_EQ(word(digitWord('0')), "zero");
    EXPECT_EQ(word(digitWord('9')), "nine");
    EXPECT_EQ(word(digitWord('-')), "minus");
    EXPECT_EQ(word(digitWord('.')), "point");
    EXPECT_EQ(word(digitWord('a')), "-");
    EXPECT_EQ(word(hourWord(10)), "ten");
    EXPECT_EQ(word(hourWord(12)), "twelve");
    EXPECT_EQ(word(hourWord(0)), "-");
    EXPECT_EQ(word(hourWord(13)), "-");
    EXPECT_EQ(word(phoneticWord('j')), "juliet");
    EXPECT_EQ(word(phoneticWord('X')), "xray");
    EXPECT_EQ(word(phoneticWord('1')), "-");
    EXPECT_EQ(word(letterText('k')), "K");
    // A letter gives its capital here and not its phonetic word, while a digit is still spelled
    // out.
    EXPECT_EQ(word(letterOrDigitWord('z')), "Z");
    EXPECT_EQ(word(letterOrDigitWord('4')), "four");
    EXPECT_EQ(word(letterOrDigitWord(' ')), "-");
}

}  // namespace
