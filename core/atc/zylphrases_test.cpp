/*
 * Checks the spoken form of each kind of value, from the stored number to the fragments of its
 * symbol. Every test gets a dictionary with one speaker, loaded from files written for it, and a
 * simple unit converter. Symbols are compared as "word/inflection" lists, where 1 is up, 2 even
 * and 3 down. One test goes further and renders whole rules to text and wave names.
 */
#include "core/atc/zylphrases.h"

#include <gtest/gtest.h>

#include <string>

#include "core/atc/testing/phrase_files.h"
#include "core/navdb/comm.h"

namespace {

using phrasetesting::describeValue;

class ZylPhrasesTest : public ::testing::Test {
protected:
    // The order of these members matters: the folder is current and the converter set before the
    // dictionary exists, and they are undone only after it is destroyed.
    phrasetesting::ScopedDataFolder folder;
    phrasetesting::ScopedPhraseGlobals globals;
    CZylPhrases phrases;

    void SetUp() override {
        // Rule 1 asks for nautical miles, rule 2 for hectopascals, and rule 3 has no unit and so
        // speaks the stored one.
        phrasetesting::writeDataFile("atcgram.txt", "1 [$visibility nmi]\n2 [$altimeter, hp]\n3 $altimeter\neof\n");
        phrasetesting::writeDataFile("c1.txt", phrasetesting::fragmentFileText(phrasetesting::spokenWords()));
        phrasetesting::writeDataFile("speakers.txt", phrasetesting::speakerFileText({{"atc", "c1.txt"}}));
        phrases.loadSpeakers("speakers.txt", 1);
    }
    std::string value(const char* name) { return describeValue(phrases, 0, phrases.findSymbol(name)); }
    // Checks that the name is known before describing its symbol, so a failure names the variable.
    std::string evaluated(const char* name, int unit) {
        EXPECT_EQ(phrases.evaluateVariable(0, name, unit), 1) << name;
        return value(name);
    }
};

TEST_F(ZylPhrasesTest, AltitudesAreSpokenInThousandsHundredsOrFlightLevels) {
    struct Case {
        int feet;
        bool flightLevels;
        const char* parts;
    } cases[] = {
        {18000, true, "flight level/2 one/1 eight/2 zero/3"},
        {17999, true, "one/1 seven/3 thousand/2 ' ' feet/2"},
        {25000, false, "two/1 five/3 thousand/2 ' ' feet/2"},
        {2500, false, "two/1 thousand/2 ' ' feet/2"},
        {800, false, "eight/1 hundred/2 ' ' feet/2"},
        {50, false, "five/1 zero/3 ' ' feet/2"},
        {-20, true, "minus/1 two/2 zero/3 ' ' feet/2"},
    };
    for (const Case& c : cases) {
        // The same symbol is refilled for each case, so parts left over from the case before would
        // show up.
        phrases.setAltitudeSymbol(0, "a", c.feet, c.flightLevels);
        EXPECT_EQ(value("a"), c.parts) << c.feet;
    }
    // Unit 0 stores the number as it is, which here means feet.
    phrases.setFlightAltitude(18000, 0);
    EXPECT_EQ(evaluated("flight_altitude", 0), "flight level/2 one/1 eight/2 zero/3");
    phrases.setFlightAltitude(17999, CZylPhrases::kFeet);
    EXPECT_EQ(evaluated("flight_altitude", 1), "one/1 seven/3 thousand/2 ' ' feet/2");
    phrases.setAltitude(25000, 0);
    EXPECT_EQ(evaluated("altitude", 0), "two/1 five/3 thousand/2 ' ' feet/2");
    EXPECT_EQ(evaluated("altitude", 2), "seven/1 thousand/2 ' ' feet/2");  // 7620 m
}

TEST_F(ZylPhrasesTest, StoredValuesAreSpokenInTheUnitAsked) {
    phrases.setWindSpeed(27.78, 15);  // km/h, 15 knots
    EXPECT_EQ(phrases.windSpeed, 15);
    EXPECT_EQ(evaluated("wind_speed", 0), "one/1 five/3");
    // 15 knots times 1.852 is 27.78 km/h, spoken as 28.
    EXPECT_EQ(evaluated("wind_speed", 15), "two/1 eight/3");
    phrases.setWindHeading(90);
    // A heading is spelled without leading zeros, and the unit passed here changes nothing.
    EXPECT_EQ(evaluated("wind_heading", 2), "nine/1 zero/3");
    phrases.setTemperature(-20, 8);  // -4 F
    EXPECT_EQ(phrases.temperature, -4);
    // The stored -4 F converts back to (-4 - 32) / 1.8 = -20 C, so nothing is lost on the way.
    EXPECT_EQ(evaluated("temperature", 8), "minus/1 two/2 zero/3");
    phrases.setDewpoint(50, 0);
    EXPECT_EQ(evaluated("dewpoint", 7), "five/1 zero/3");
    phrases.setGustSpeed(22.4, 13);
    // Stored as 22, since the setter rounds 22.4 before anything is spoken.
    EXPECT_EQ(evaluated("gust_speed", 13), "two/1 two/3");
    phrases.setVisibility(10, 0);
    EXPECT_EQ(evaluated("visibility", 10), "nine/1");  // 8.69 nm rounds to 9
    phrases.setAltimeter(29.92, 0);
    // The point counts as a character of its own when the positions are worked out, so only the
    // first digit is up and only the last is down.
    EXPECT_EQ(evaluated("altimeter", 0), "two/1 nine/2 point/2 nine/2 two/3");
    phrases.setFrequency(CFreq(121.9));
    EXPECT_EQ(evaluated("frequency", 13), "one/1 two/2 one/2 point/2 nine/2 zero/3");
    EXPECT_EQ(phrases.evaluateVariable(0, "Altitude", 0), 0);
    // The refused name must not have created a symbol either.
    EXPECT_EQ(phrases.findSymbol("Altitude"), nullptr);
}

TEST_F(ZylPhrasesTest, RulesSpeakConvertedValues) {
    phrases.setVisibility(10, CZylPhrases::kStatuteMiles);
    phrases.setAltimeter(29.92, CZylPhrases::kInchesOfMercury);
    std::string waves;
    std::string text;
    phrases.setPhrase(0, 1, waves, text);
    EXPECT_EQ(text, "nine");
    // Two blanks follow the wave name.
    EXPECT_EQ(waves, "nine.wav  ");
    phrases.setPhrase(0, 2, waves, text);
    // 29.92 times 33.88 is 1013.69, and the words run together because nothing is put between
    // fragment texts.
    EXPECT_EQ(text, "onezeroonethreepointsixnine");  // 1013.69 hPa
    phrases.setPhrase(0, 3, waves, text);
    EXPECT_EQ(text, "twoninepointninetwo");
}

TEST_F(ZylPhrasesTest, RunwaysLettersAndClockPositions) {
    phrases.setRunwaySymbol(0, "runway", "27l");
    // The test speaker's fragments are numbered from 100 and stop far below 1400, so describeValue
    // prints the number in place of a word.
    EXPECT_EQ(value("runway"), "two/2 seven/2 1400/2");
    phrases.setRunwaySymbol(0, "runway", "9C R-");
    // The blank and the hyphen each keep their place as a -1 part.
    EXPECT_EQ(value("runway"), "nine/2 1080/2 -1/2 1605/2 -1/2");
    phrases.setLettersSymbol(0, "airport", "kz1?");
    // Letters are looked up in either case, and the question mark has no word.
    EXPECT_EQ(value("airport"), "K/2 Z/2 one/2 -1/2");
    phrases.setClockSymbol(0, 11);
    EXPECT_EQ(value("oclock"), "eleven/2");
    phrases.setClockSymbol(0, 0);
    // Hour 0 has no word, so the symbol holds one -1 part and is not empty.
    EXPECT_EQ(value("oclock"), "-1/2");
}

TEST_F(ZylPhrasesTest, CallsignsSpellTheIdentAndKeepMakeAndHeavyOnlyWhenGiven) {
    // The make is found in spite of its capital, and the lower-case z still gives its phonetic
    // word.
    phrases.setCallsignSymbols(0, "Cessna", "N1z", true);
    EXPECT_EQ(value("make"), "cessna/2");
    EXPECT_EQ(value("acid"), "november/2 one/2 zulu/2");
    EXPECT_EQ(value("heavy"), "heavy/2");
    phrases.setCallsignSymbols(0, "", "k-", false);
    // Empty although the call before set a make, so old values do not carry over to the next
    // aircraft.
    EXPECT_EQ(value("make"), "");
    EXPECT_EQ(value("acid"), "kilo/2 -1/2");
    EXPECT_EQ(value("heavy"), "");
    phrases.setCallsignSymbols(0, "piper", "A", false);
    // The speaker has no such word, and an unknown make leaves the symbol empty where an unknown
    // ident character gives -1.
    EXPECT_EQ(value("make"), "");
}

TEST_F(ZylPhrasesTest, SitesNameTheirService) {
    struct Case {
        std::uint32_t type;
        const char* site;
        const char* service;
    } cases[] = {
        {CComm::kTower, "K/2 Z/2 V/2 A/2", "1760/3"},     {CComm::kClearance, "K/2 Z/2 V/2 A/2", "1110/3"},
        {CComm::kGround, "K/2 Z/2 V/2 A/2", "1300/3"},    {CComm::kApproach, "K/2 Z/2 V/2 A/2", "1030/3"},
        {CComm::kDeparture, "K/2 Z/2 V/2 A/2", "1180/3"}, {CComm::kFSS, "K/2 Z/2 V/2 A/2", "1580/3"},
        {CComm::kCenter, "", "1090/3"},                    {CComm::kCTAF, "K/2 Z/2 V/2 A/2", "2510/3"},
        {CComm::kMulticom, "K/2 Z/2 V/2 A/2", "2510/3"},  {CComm::kATIS, "K/2 Z/2 V/2 A/2", "-1/3"},
    };
    // The center is the one case without site letters, and the last type has no service fragment,
    // which gives -1. The service is always a single part with falling inflection.
    for (const Case& c : cases) {
        CComm comm;
        comm.flags = c.type;
        phrases.setSiteSymbols(0, "kzva", comm);
        EXPECT_EQ(value("site"), c.site) << c.type;
        EXPECT_EQ(value("service"), c.service) << c.type;
    }
}

}  // namespace
