// Weather from files: the words and reports of METAR collection files, decoded reports placed
// at their stations, and weather files of observations.
#include "core/weather/weatherfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/weather/metarfilter.h"
#include "core/weather/objweather.h"
#include "core/weather/stationdb.h"
#include "core/weather/testing/station_files.h"
#include "core/weather/weather.h"
#include "core/weather/weatherworld.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "support/testing/scoped_seam.h"

namespace {

// Feet in a statute mile, the unit of the reach a report has: 30 * 5280 = 158400. The airport 20
// miles off lies at 105600 and gets the weather, the one 40 miles off lies at 211200 and does not.
constexpr double kFileMile = 5280.0;

// Keeps the text alive for as long as a stream reads it. The stream is given a pointer into bytes,
// so bytes must stay declared before stream: it is then built first and destroyed last. A copy of
// this object would carry a stream attached to the other object's text.
struct SMemoryText {
    explicit SMemoryText(std::string text) : bytes(std::move(text)) {
        stream.attach(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    std::string bytes;
    CInStreamMemory stream;
};

// One report copied out of the reader, which clears its text buffer at each report and overwrites
// its date at each date line. Month and day are as the file writes them, counted from 1, because
// the reader converts nothing.
struct SReadReport {
    std::string text;
    int year, month, day, hour, minute;
};

// Drains the reader. next() returns false both at the end of the file and at a report that runs on
// too long, so overlong() is asked after the loop to tell the two apart.
std::vector<SReadReport> readReports(const std::string& file, bool* overlong = nullptr) {
    SMemoryText in(file);
    CMetarReportReader reader(in.stream);
    std::vector<SReadReport> out;
    while (reader.next())
        out.push_back({reader.text(), reader.year, reader.month, reader.day, reader.hour, reader.minute});
    if (overlong) *overlong = reader.overlong();
    return out;
}

TEST(MetarFile, WordsAreSplitAtWhiteSpaceAndLongOnesAreCut256CharactersAtATime) {
    // 300 letters do not fit the word buffer: the first read stops at 256 and leaves the rest in
    // the stream. The next read finds no white space to skip and returns the remaining 300 - 256 =
    // 44.
    const std::string longWord(300, 'x');
    SMemoryText in("  KJFK\t151853Z\r\n\n" + longWord + " end  \n");
    char word[kMetarWordSize];
    std::vector<std::string> words;
    for (readWord(in.stream, word); word[0]; readWord(in.stream, word)) words.emplace_back(word);
    const std::vector<std::string> expected = {"KJFK", "151853Z", std::string(256, 'x'), std::string(44, 'x'), "end"};
    EXPECT_EQ(words, expected);
    // Reading on at the end of the stream gives an empty word again, which lets next() keep
    // returning false there.
    readWord(in.stream, word);
    EXPECT_STREQ(word, "");
}

TEST(MetarFile, ReportsAreLinesContinuedByIndentedOnesUnderTheirDateLine) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<SReadReport> reports;
    };
    // An empty line belongs to the report before it, because its first character, CR or LF, counts
    // as white space; it adds no text, not even a blank. In the date word only ten characters are
    // tested, so "2002/12/15Z" passes and its day stops at the Z, while "2002-12-15" fails at its
    // fifth character and becomes the first word of a report. The clock needs no leading zeros:
    // "7:4" reads as 7 and 4.
    const Case cases[] = {
        {"one date, two reports",
         "2002/12/15 18:53\nKJFK 151853Z 31012KT 10SM FEW050\nKBOS 151854Z 28008KT\n",
         {{"KJFK 151853Z 31012KT 10SM FEW050", 2002, 12, 15, 18, 53}, {"KBOS 151854Z 28008KT", 2002, 12, 15, 18, 53}}},
        {"continued on indented lines, an empty line among them",
         "2002/12/15 18:53\r\nKJFK 151853Z 31012KT\r\n     10SM FEW050\r\n\r\n\tA3012\r\nKBOS 151854Z\r\n",
         {{"KJFK 151853Z 31012KT 10SM FEW050 A3012", 2002, 12, 15, 18, 53}, {"KBOS 151854Z", 2002, 12, 15, 18, 53}}},
        {"a second date line dates what follows",
         "2002/12/15 18:53\nKJFK 151853Z\n2002/12/16 06:05\nKJFK 160605Z",
         {{"KJFK 151853Z", 2002, 12, 15, 18, 53}, {"KJFK 160605Z", 2002, 12, 16, 6, 5}}},
        {"a report before any date line has none", "KJFK 151853Z\n2002/12/15 18:53\n",
         {{"KJFK 151853Z", 0, 0, 0, 0, 0}}},
        {"only ten characters make the date; the word alone on its line", "2002/12/15Z 7:4\nKJFK\n  151853Z\n",
         {{"KJFK 151853Z", 2002, 12, 15, 7, 4}}},
        {"not a date", "2002-12-15 18:53\n", {{"2002-12-15 18:53", 0, 0, 0, 0, 0}}},
        {"nothing", "\n\n  \n", {}},
    };
    for (const Case& c : cases) {
        const std::vector<SReadReport> got = readReports(c.file);
        // The loop below indexes the expected reports by the count of those read, so a difference
        // in number has to end the test here.
        ASSERT_EQ(got.size(), c.reports.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const SReadReport &g = got[i], &e = c.reports[i];
            EXPECT_EQ(g.text, e.text) << c.what;
            EXPECT_EQ(g.year, e.year) << c.what;
            EXPECT_EQ(g.month, e.month) << c.what;
            EXPECT_EQ(g.day, e.day) << c.what;
            EXPECT_EQ(g.hour, e.hour) << c.what;
            EXPECT_EQ(g.minute, e.minute) << c.what;
        }
    }
}

TEST(MetarFile, AReportIsCutAt8095CharactersAndLinesAt255) {
    std::string file = "2002/12/15 18:53\nKJFK " + std::string(400, 'a') + "\n";
    // Each line adds a blank and 250 letters, so 40 lines offer 10040 characters. After the first
    // line's 259 characters there is room for 7836: 31 whole lines take 7781, and the 32nd gives
    // its blank and 54 letters. The lines after that are still read and their text dropped, which
    // is why KBOS starts a report of its own.
    for (int i = 0; i < 40; ++i) file += "  " + std::string(250, 'b') + "\n";
    file += "KBOS 151854Z\n";
    const std::vector<SReadReport> got = readReports(file);
    ASSERT_EQ(got.size(), 2u);  // the cut report still ends where its lines end
    EXPECT_EQ(got[0].text.size(), 8095u);
    // 255 characters of the rest of the word's line: its blank and 254 of its letters.
    EXPECT_EQ(got[0].text.substr(0, 5 + 254 + 2), "KJFK " + std::string(254, 'a') + " b");
    EXPECT_EQ(got[1].text, "KBOS 151854Z");
}

// A report that runs on over 50,000 continuation lines stops the reading; 50,000 do not.
TEST(MetarFile, MoreThan50000ContinuationLinesStopTheReading) {
    // The reader counts the rest of the word's own line as -1, so the count reaches 50000 after
    // 50000 continuation lines. It looks at the next character before it tests the limit: a K
    // there ends the report normally, one more blank line makes it overlong. The lines hold only
    // white space, so the limit is reached by their number, not by the size of the text.
    for (const int lines : {50000, 50001}) {
        std::string file = "2002/12/15 18:53\nKJFK 151853Z\n";
        for (int i = 0; i < lines; ++i) file += " \n";
        file += "KBOS 151854Z\n";
        bool overlong = false;
        const std::vector<SReadReport> got = readReports(file, &overlong);
        EXPECT_EQ(overlong, lines > 50000) << lines;
        // The overlong report is not handed out, and KBOS behind it is never reached, hence none.
        // Otherwise both reports arrive.
        EXPECT_EQ(got.size(), lines > 50000 ? 0u : 2u) << lines;
    }
}

// ---- decoded reports placed at their stations ----

const SPosition kValley = makePosition(169380.0, 29340.0, 1480.0);

// Airports 20 and 40 miles north of the valley station, put back afterwards.
struct ScopedReportAirports {
    // Stands in for the world while the weather is made, so that observations exist at known
    // distances from the valley station. The third component of the offset points north.
    class CTwoAirports : public CWeatherWorld {
    public:
        void listAirportPositions(std::vector<SPosition>& out) override {
            out = {addVector(kValley, SVector{0.0, 0.0, 20 * kFileMile}),
                   addVector(kValley, SVector{0.0, 0.0, 40 * kFileMile})};
        }
    };
    CTwoAirports airports;
    // Declared after airports because it holds its address: it is destroyed first, so the world is
    // put back while the object still exists.
    const ScopedSeam<CWeatherWorld> seam{setWeatherWorld, &airports};
};

// Builds a decoded record directly, so that placing is tested without the decoder. The ID must
// have at least four characters: exactly four are copied, without a NUL, and applyMetarReport adds
// the NUL in a buffer of its own. Fields not set here keep the record's defaults. The weather item
// is copied with its NUL and has to fit its field.
SDecodedMetar decoded(const char* id, int knots, const char* weatherItem = nullptr) {
    SDecodedMetar r;
    std::memcpy(r.stationId, id, 4);
    r.windDirection = 240;
    r.windSpeed = knots;
    std::memcpy(r.windUnits, "KT", 2);
    r.visibilityMiles = 4.0f;
    r.temperature = 7;
    std::memcpy(r.skyLayers[0].cover, "OVC", 3);
    r.skyLayers[0].heightMetres = 457;  // 1,500 ft
    if (weatherItem) std::strcpy(r.weather[0], weatherItem);
    return r;
}

// Takes month and day as a calendar counts them. CQelTime holds them from zero, so 15 December is
// month 11 and day 14; applyMetarReport adds one to each again before it passes them to setDate.
CQelTime reportTime(int year, int month, int day, int hour = 18, int minute = 53) {
    CQelTime t;
    t.setDate(month, day, year);
    t.setTime(hour, minute, 0, 0);
    return t;
}

class ReportPlacingTest : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, so a failed write is recorded here and the test
    // body still runs.
    ReportPlacingTest() { EXPECT_TRUE(written); }
    // Finds the observation at an airport by place, within 100 feet. Null means none there or more
    // than one, so a lost observation and a doubled one both show up.
    CWeatherObservation* airportAt(int miles) {
        CWeatherObservationList list;
        weather.observationTree.collectWithinRadius(list, addVector(kValley, SVector{0.0, 0.0, miles * kFileMile}),
                                                    100.0f);
        return list.size() == 1 ? list[0] : nullptr;
    }

    // The order of these members matters, as they are built from top to bottom: the folder is made
    // and entered, the station files are written and the airports are installed before the weather
    // and the station database exist. The two stations are the only ones a report can be placed
    // at.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    bool written = stationtesting::writeStationFiles(
        folder.path(), {{"XZVA", 169380.0, 29340.0, 1480.0}, {"XZKR", 167580.0, 26820.0, 2130.0}});
    ScopedReportAirports airports;
    CWeather weather;
    CWeatherStationDatabase stations;
};

TEST_F(ReportPlacingTest, OneReportMakesOneObservationAtItsStationAndWeatherWithin30Miles) {
    // A new weather already holds observations, so the tests compare counts with this one and not
    // with zero.
    const int before = weather.observationTree.count();
    ASSERT_TRUE(weather.applyMetar(decoded("XZVA", 12), reportTime(2002, 12, 15), stations));
    ASSERT_EQ(weather.observationTree.count(), before + 1);
    const CWeatherObservation* station = weather.observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->positionKnown);
    EXPECT_TRUE(station->statusKnown);
    EXPECT_TRUE(station->position.equals(kValley));
    EXPECT_EQ(station->time.year, 2002);
    EXPECT_EQ(station->time.month, 11);
    EXPECT_EQ(station->time.day, 14);
    EXPECT_EQ(station->time.hour, 18);
    EXPECT_EQ(station->time.minute, 53);
    EXPECT_EQ(station->status.windSpeed, 12);
    EXPECT_EQ(station->status.getCloudCover(0), 5);
    // The record gives 457 metres, which is 457 / 0.3048 = 1499.3 feet, hence the tolerance of one
    // foot.
    EXPECT_NEAR(station->status.getCloudBase(0), 1500.0f, 1.0f);
    EXPECT_FLOAT_EQ(station->status.visibility, 4.0f);

    CWeatherObservation* near = airportAt(20);
    CWeatherObservation* far = airportAt(40);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(near->statusKnown);
    EXPECT_EQ(near->status.windSpeed, 12);
    EXPECT_EQ(near->status.getCloudCover(0), 5);
    EXPECT_STRNE(near->status.stationId, "XZVA");  // it keeps its own ID
    EXPECT_FALSE(far->statusKnown);
    EXPECT_NE(far->status.getCloudCover(0), 5);
}

TEST_F(ReportPlacingTest, AReportThatCannotBeDatedOrPlacedChangesNothing) {
    // The earlier report has 12 knots and the rejected ones below have 30, so whatever a rejected
    // report changed would show in the wind, at the station or at the airport 20 miles away.
    ASSERT_TRUE(weather.applyMetar(decoded("XZVA", 12), reportTime(2002, 12, 15), stations));
    const int count = weather.observationTree.count();
    struct Case {
        const char* what;
        const char* id;
        CQelTime time;
    };
    // Year 0 is what the reader holds before the first date line, and isValidReportDate requires a
    // year above zero.
    CQelTime undated;
    undated.year = 0;
    // Counted from zero, 29 February is day 28, which is not below the 28 days of February 2003
    // but is below the 29 of 2004. The lower-case case requires the station lookup to tell case
    // apart.
    const Case cases[] = {
        {"an unknown station", "XZZZ", reportTime(2002, 12, 15)},
        {"a station in lower case", "xzva", reportTime(2002, 12, 15)},
        {"before any date line", "XZVA", undated},
        {"month 13", "XZVA", reportTime(2002, 13, 1)},
        {"29 February of a common year", "XZVA", reportTime(2003, 2, 29)},
        {"day 0", "XZVA", reportTime(2002, 12, 0)},
        {"year 0", "XZVA", reportTime(0, 12, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(weather.applyMetar(decoded(c.id, 30), c.time, stations)) << c.what;
        EXPECT_EQ(weather.observationTree.count(), count) << c.what;
        const CWeatherObservation* station = weather.observationTree.findById("XZVA");
        ASSERT_NE(station, nullptr) << c.what;  // the earlier report stays
        EXPECT_EQ(station->status.windSpeed, 12) << c.what;
        EXPECT_EQ(airportAt(20)->status.windSpeed, 12) << c.what;
    }
    EXPECT_TRUE(weather.applyMetar(decoded("XZVA", 30), reportTime(2004, 2, 29), stations));  // a leap day
}

// A second report of a station keeps its one observation; what the report gives replaces the
// first report's values, what it leaves missing stays, and its phenomena are its own.
TEST_F(ReportPlacingTest, ASecondReportReplacesWhatItGivesAndItsPhenomenaReplaceTheFirst) {
    ASSERT_TRUE(weather.applyMetar(decoded("XZVA", 12, "+RA"), reportTime(2002, 12, 15), stations));
    CWeatherObservation* station = weather.observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    // The rain has to be there first, or its absence after the second report would prove nothing.
    EXPECT_TRUE(station->status.hasRain());
    const int count = weather.observationTree.count();

    SDecodedMetar second = decoded("XZVA", 5);
    // decoded() sets 7 degrees, so the value is taken out here. The check for 7 below then fails
    // if the marker for a missing value is stored as a temperature.
    second.temperature = SDecodedMetar::kMissingInt;
    ASSERT_TRUE(weather.applyMetar(second, reportTime(2002, 12, 15, 19, 53), stations));
    EXPECT_EQ(weather.observationTree.count(), count);
    EXPECT_EQ(weather.observationTree.findById("XZVA"), station);
    EXPECT_EQ(station->status.windSpeed, 5);
    EXPECT_EQ(station->status.temperature, 7);  // missing: the first report's
    EXPECT_EQ(station->time.hour, 19);
    EXPECT_FALSE(station->status.hasRain());  // the rain has stopped
    EXPECT_EQ(station->status.phenomena, 0);
    // The airport got its rain from the first report, so the second must clear it there as well as
    // at the station.
    EXPECT_FALSE(airportAt(20)->status.hasRain());
}

// An observation of the station read from elsewhere is moved to the station, where the tree
// then finds it.
TEST_F(ReportPlacingTest, AnObservationOfTheStationElsewhereMovesToIt) {
    const SPosition elsewhere = makePosition(100000.0, 500000.0, 0.0);
    // Once insert succeeds the test leaves the object to the tree, as applyMetarReport does: it
    // deletes a new observation only when insert fails.
    auto* o = new CWeatherObservation;
    o->position = elsewhere;
    o->status.setStationId("XZKR");
    ASSERT_TRUE(weather.observationTree.insert(o));
    const int count = weather.observationTree.count();
    ASSERT_TRUE(weather.applyMetar(decoded("XZKR", 9), reportTime(2002, 12, 15), stations));
    EXPECT_EQ(weather.observationTree.count(), count);
    CWeatherObservationList there, old;
    // The third coordinate is 0 here and 2130 at the station, with a radius of only 10, so the
    // search must go by horizontal distance alone.
    weather.observationTree.collectWithinRadius(there, makePosition(167580.0, 26820.0, 0.0), 10.0f);
    weather.observationTree.collectWithinRadius(old, elsewhere, 10.0f);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0], o);
    EXPECT_TRUE(old.empty());
}

// ---- collection files ----

TEST_F(ReportPlacingTest, AFileOfOneReportGivesOneObservationAndItsWeatherWithin30Miles) {
    // The groups that the checks read back: 24012KT is wind from 240 at 12 knots, 4SM is 4 miles
    // of visibility, and OVC015 is an overcast at 15 * 100 = 1500 feet.
    folder.write("metar/one.txt", "2002/12/15 18:53\nXZVA 151853Z 24012KT 4SM OVC015 07/03 A2998\n");
    const int before = weather.observationTree.count();
    ASSERT_TRUE(weather.readMetarFile("metar\\one.txt"));
    EXPECT_EQ(weather.observationTree.count(), before + 1);
    const CWeatherObservation* station = weather.observationTree.findById("XZVA");
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->position.equals(kValley));
    EXPECT_EQ(station->time.year, 2002);
    EXPECT_EQ(station->time.hour, 18);
    EXPECT_EQ(station->status.windSpeed, 12);
    EXPECT_FLOAT_EQ(station->status.visibility, 4.0f);
    EXPECT_EQ(station->status.getCloudCover(0), 5);
    EXPECT_NEAR(station->status.getCloudBase(0), 1500.0f, 10.0f);
    EXPECT_EQ(airportAt(20)->status.getCloudCover(0), 5);
    EXPECT_EQ(airportAt(20)->status.windSpeed, 12);
    EXPECT_FALSE(airportAt(40)->statusKnown);
}

// Reports of a file find their station's observation as the tree does: one made by an
// earlier report of the file, and where two observations share the ID, the tree's first.
TEST_F(ReportPlacingTest, AFilesReportsFindTheObservationTheTreeFinds) {
    const SPosition elsewhere = makePosition(100000.0, 500000.0, 0.0);
    const SPosition further = makePosition(-100000.0, 900000.0, 0.0);
    // With two holders of the ID the station index keeps a null for it and passes the question on
    // to the tree.
    for (const SPosition& p : {elsewhere, further}) {
        auto* o = new CWeatherObservation;
        o->position = p;
        o->status.setStationId("XZKR");
        ASSERT_TRUE(weather.observationTree.insert(o));
    }
    // The tree answers in its own order, which need not be the order of insertion, so it is asked
    // which of the two comes first.
    CWeatherObservation* first = weather.observationTree.findById("XZKR");
    ASSERT_NE(first, nullptr);
    // Copied now, because reading the file moves this observation. The last check needs the old
    // place to know where the other one must still be.
    const SPosition firstWas = first->position;
    const int before = weather.observationTree.count();
    folder.write("metar/two.txt",
                 "2002/12/15 18:53\nXZVA 151853Z 24012KT 4SM OVC015 07/03 A2998\n"
                 "XZKR 151853Z 30009KT 4SM OVC015 07/03 A2998\n"
                 "XZVA 151853Z 24020KT 4SM OVC015 07/03 A2998\n");
    ASSERT_TRUE(weather.readMetarFile("metar\\two.txt"));
    // The first XZVA report makes the observation and adds it to the index. Without that step the
    // third report would not find it and would make a second one.
    EXPECT_EQ(weather.observationTree.count(), before + 1);  // one for XZVA, however often reported
    ASSERT_NE(weather.observationTree.findById("XZVA"), nullptr);
    EXPECT_EQ(weather.observationTree.findById("XZVA")->status.windSpeed, 20);
    EXPECT_EQ(first->status.windSpeed, 9);
    EXPECT_EQ(first->position.latitude, 167580.0);  // moved to its station
    EXPECT_EQ(first->position.longitude.value, 26820.0);
    // The observation that shares the ID must be left alone: no status from the report, and still
    // at whichever of the two places was not the first one's.
    for (CWeatherObservation* o : weather.observationTree.allObservations)
        if (o != first && std::strcmp(o->status.stationId, "XZKR") == 0) {
            EXPECT_FALSE(o->statusKnown);
            EXPECT_TRUE(o->position.equals(firstWas.equals(elsewhere) ? further : elsewhere));
        }
}

TEST_F(ReportPlacingTest, OnlyReportsThatDecodeAreDatedAndHaveTheirStationArePlaced) {
    struct Case {
        const char* what;
        const char* file;
        bool placed;
        int knots;
    };
    // 30 February is day 29 counted from zero, past the end of the month. In the continued report
    // the wind stands only on the indented line, so 17 knots arrive only if the lines are joined
    // before decoding.
    const Case cases[] = {
        {"a station the database does not hold", "2002/12/15 18:53\nXZZZ 151853Z 24012KT 4SM OVC015\n", false, 0},
        {"before every date line", "XZVA 151853Z 24012KT 4SM OVC015\n2002/12/15 18:53\n", false, 0},
        {"a date that is none", "2002/02/30 18:53\nXZVA 151853Z 24012KT 4SM OVC015\n", false, 0},
        {"no station group", "2002/12/15 18:53\n12 151853Z 24012KT\n", false, 0},
        {"continued on an indented line", "2002/12/15 18:53\nXZVA 151853Z\n    24017KT 4SM OVC015\n", true, 17},
        {"twice, the second's wind", "2002/12/15 18:53\nXZVA 151853Z 24012KT\nXZVA 151923Z 24021KT\n", true, 21},
    };
    for (const Case& c : cases) {
        // A fresh weather for each case, or a station placed by one case would still be found in
        // the next.
        CWeather w;
        folder.write("metar/case.txt", c.file);
        const int before = w.observationTree.count();
        // The result is true even when nothing was placed: it tells that the file opened and no
        // report was overlong, not that a report was used.
        EXPECT_TRUE(w.readMetarFile("metar\\case.txt")) << c.what;
        EXPECT_EQ(w.observationTree.count(), before + (c.placed ? 1 : 0)) << c.what;
        const CWeatherObservation* station = w.observationTree.findById("XZVA");
        EXPECT_EQ(station != nullptr, c.placed) << c.what;
        if (station) {
            EXPECT_EQ(station->status.windSpeed, c.knots) << c.what;
        }
    }
}

// What would have ended the program, a missing file or a report without end, is reported;
// the weather keeps what it had, and the reports read before the long one.
TEST_F(ReportPlacingTest, AMissingFileOrAReportWithoutEndIsReportedAndTheWeatherStays) {
    folder.write("metar/one.txt", "2002/12/15 18:53\nXZVA 151853Z 24012KT 4SM OVC015\n");
    ASSERT_TRUE(weather.loadObservations("metar\\one.txt", false));
    const int count = weather.observationTree.count();
    // A missing file, a path that climbs out of the folder, an absolute path and an empty name
    // must all be refused. The reset is asked for, so the checks below also fail if it is made
    // before the file is known to exist.
    for (const char* name : {"metar\\missing.txt", "", "..\\metar\\one.txt", "/etc/hostname"}) {
        EXPECT_FALSE(weather.loadObservations(name, true)) << name;
        EXPECT_FALSE(weather.readMetarFile(name)) << name;
        EXPECT_EQ(weather.observationTree.count(), count) << name;
        const CWeatherObservation* station = weather.observationTree.findById("XZVA");
        ASSERT_NE(station, nullptr) << name;
        EXPECT_TRUE(station->statusKnown) << name;  // not reset
        EXPECT_EQ(station->status.windSpeed, 12) << name;
    }
    // Reports are applied as they are read, so XZKR keeps its 8 knots although the call fails. The
    // XZVA report is the one that runs on; it is never handed out, and the station keeps the 12
    // knots it had.
    std::string endless = "2002/12/15 18:53\nXZKR 151853Z 09008KT\nXZVA 151853Z 24030KT\n";
    for (int i = 0; i < 50001; ++i) endless += "  \n";
    folder.write("metar/endless.txt", endless);
    EXPECT_FALSE(weather.readMetarFile("metar\\endless.txt"));
    ASSERT_NE(weather.observationTree.findById("XZKR"), nullptr);
    EXPECT_EQ(weather.observationTree.findById("XZKR")->status.windSpeed, 8);
    EXPECT_EQ(weather.observationTree.findById("XZVA")->status.windSpeed, 12);
}

// Loading resets the observations when asked, reads the file the plug-ins' filter names and
// attaches every object record again.
TEST_F(ReportPlacingTest, LoadingResetsFiltersAndAttachesTheRecordsAgain) {
    folder.write("metar/first.txt", "2002/12/15 18:53\nXZVA 151853Z 24012KT 4SM OVC015 07/03\n");
    folder.write("metar/filtered.txt", "2002/12/15 19:53\nXZKR 151953Z 09008KT 02/M01\n");
    ASSERT_TRUE(weather.loadObservations("metar\\first.txt", false));
    // A record of this weather (not the global one), out of it again whatever happens.
    struct SLocalRecord {
        // The weather's list of subscribers holds only the address of data. The destructor takes
        // it out again even when an ASSERT leaves the test early; weather is the fixture's and
        // outlives this object.
        CWeather& weather;
        CObjectWeatherData data;
        explicit SLocalRecord(CWeather& w) : weather(w) {
            data.position = kValley;
            weather.subscribers.push_back(&data);
        }
        ~SLocalRecord() { weather.unsubscribe(&data); }
    } record(weather);
    class CFilter : public CWeatherWorld {
    public:
        // The filter rewrites the name in place, within its capacity. loadObservations calls it
        // before it looks for the file, so both the check and the reading use the new name.
        void filterMetarFile(char* name, std::size_t capacity) override {
            std::snprintf(name, capacity, "%s", "metar\\filtered.txt");
        }
    };
    {
        CFilter world;
        const ScopedSeam<CWeatherWorld> filter(setWeatherWorld, &world);
        // The call names first.txt, but the filter turns it into filtered.txt, which reports only
        // XZKR.
        ASSERT_TRUE(weather.loadObservations("metar\\first.txt", true));
    }
    const CWeatherObservation* valley = weather.observationTree.findById("XZVA");
    ASSERT_NE(valley, nullptr);
    EXPECT_FALSE(valley->statusKnown);  // reset, and the filtered file does not report it
    // The first file gave 7 and 3 degrees, so 15 and 10 can only come from the reset.
    EXPECT_EQ(valley->status.temperature, 15);
    EXPECT_EQ(valley->status.dewPoint, 10);
    const CWeatherObservation* ridge = weather.observationTree.findById("XZKR");
    ASSERT_NE(ridge, nullptr);
    EXPECT_EQ(ridge->status.windSpeed, 8);
    // loadObservations attaches the records after the reading, so the record refers to the
    // observations as the file left them.
    EXPECT_EQ(record.data.attachedTo, weather.serial());  // attached again
    EXPECT_FALSE(record.data.proxies.empty());
}

// ---- weather files ----

std::string fileObservation(const char* id, const char* position, int knots) {
    return std::string("<obsr>\n") + id + "\n<bgno>\n<time>\n12/15/2002 18:53:00\n<lpos>\n" + position +
           "\n<name>\n" + id + "\n<stat>\n<bgno>\n<wdhd>\n240\n<wdsk>\n" + std::to_string(knots) +
           "\n<vssm>\n4\n<clod>\n0\n5\n1500\n1500\n<endo>\n<endo>\n";
}

// No station files and no airports here: an observation in a weather file brings its own position,
// so nothing is looked up.
class WeatherFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(WeatherFileTest, AWeatherFileAddsItsObservationsWithTheirTimes) {
    folder.write("metar/overcast.wtr", "<bgno>\n" + fileObservation("XZVA", "169380.,29340.,1480.,0", 12) +
                                           fileObservation("XZKR", "167580.,26820.,2130.,0", 6) + "<endo>\n");
    CWeather w;
    const int before = w.observationTree.count();
    // The name is given without its folder, because loadWeatherFile opens it in metar, where the
    // test wrote it.
    ASSERT_TRUE(w.loadWeatherFile("overcast.wtr"));
    EXPECT_EQ(w.observationTree.count(), before + 2);
    const CWeatherObservation* valley = w.observationTree.findById("XZVA");
    ASSERT_NE(valley, nullptr);
    EXPECT_TRUE(valley->statusKnown);
    EXPECT_EQ(valley->time.year, 2002);  // the time is read under the weather files' caller tag
    EXPECT_EQ(valley->time.hour, 18);
    EXPECT_EQ(valley->status.windSpeed, 12);
    EXPECT_EQ(valley->status.getCloudCover(0), 5);
    // Asks for the weather at a place instead of reading the observation, so this also checks that
    // the loaded observation is used in the answer.
    CWeatherStatus at;
    w.getStatusAt(at, kValley);
    EXPECT_EQ(at.getCloudCover(0), 5);
    EXPECT_NEAR(at.visibility, 4.0f, 1e-3);
}

TEST_F(WeatherFileTest, AMissingWeatherFileLeavesTheWeather) {
    CWeather w;
    folder.write("metar/overcast.wtr", "<bgno>\n" + fileObservation("XZVA", "169380.,29340.,1480.,0", 12) + "<endo>\n");
    ASSERT_TRUE(w.loadWeatherFile("overcast.wtr"));
    const int count = w.observationTree.count();
    // loadWeatherFile returns before it reads anything when the stream did not open, so neither
    // the count nor the wind may change.
    for (const char* name : {"missing.wtr", "..\\overcast.wtr", "/etc/passwd", ""}) {
        EXPECT_FALSE(w.loadWeatherFile(name)) << name;
        EXPECT_EQ(w.observationTree.count(), count) << name;
        EXPECT_EQ(w.observationTree.findById("XZVA")->status.windSpeed, 12) << name;
    }
}

// Observations written by one weather and read by another are the same; one already held is
// read again and moves to the position it reads.
TEST_F(WeatherFileTest, ObservationsRoundTripAndAKnownOneMovesToWhereItReads) {
    struct ScopedSaveAll {
        class CSaveAll : public CWeatherWorld {
        public:
            // Sets all, so that writing is not limited to a list of places and the text holds the
            // observations to compare.
            bool savePlaces(std::vector<SPosition>&, bool& all) override {
                all = true;
                return true;
            }
        };
        CSaveAll world;
        const ScopedSeam<CWeatherWorld> seam{setWeatherWorld, &world};
    };
    CWeather w;
    readFromText(w, "<bgno>\n" + fileObservation("XZVA", "169380.,29340.,1480.,0", 12) + "<endo>\n", "wthr");
    std::string text;
    {
        // The seam lasts for the writing only; the reading below runs with the usual world again.
        ScopedSaveAll all;
        text = writeToText(w, "levl");
    }
    folder.write("metar/saved.wtr", text);
    CWeather back;
    ASSERT_TRUE(back.loadWeatherFile("saved.wtr"));
    // Both weathers start with observations of their own and the text holds those of w. The counts
    // agree only if the ones back already has are matched instead of added a second time.
    EXPECT_EQ(back.observationTree.count(), w.observationTree.count());
    const CWeatherObservation* was = w.observationTree.findById("XZVA");
    CWeatherObservation* is = back.observationTree.findById("XZVA");
    ASSERT_NE(is, nullptr);
    EXPECT_TRUE(is->position.equals(was->position));
    EXPECT_EQ(is->status.windSpeed, 12);
    EXPECT_EQ(is->status.windHeading, 240);
    EXPECT_EQ(is->status.getCloudCover(0), 5);
    EXPECT_FLOAT_EQ(is->status.visibility, 4.0f);

    const SPosition moved = makePosition(100000.0, 500000.0, 0.0);
    // The same ID with another position and wind. The pointer checked below must stay the same, so
    // the reading changes the observation it finds and does not replace it.
    readFromText(back, "<bgno>\n" + fileObservation("XZVA", "100000.,500000.,0.,0", 30) + "<endo>\n", "wthr");
    EXPECT_EQ(back.observationTree.count(), w.observationTree.count());
    EXPECT_EQ(back.observationTree.findById("XZVA"), is);
    CWeatherObservationList there, before;
    back.observationTree.collectWithinRadius(there, moved, 10.0f);
    back.observationTree.collectWithinRadius(before, kValley, 10.0f);
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0], is);
    EXPECT_EQ(is->status.windSpeed, 30);
    // Nothing may be left at the old place: an observation whose position changed without the tree
    // being told would still be filed there.
    EXPECT_TRUE(before.empty());
}

}  // namespace
