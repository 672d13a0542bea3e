// The report body: groups in their order, passing over what no group takes, bounded fields.
#include "core/weather/metar.h"

#include <gtest/gtest.h>

#include <string>

#include "core/weather/testing/metar_checks.h"

namespace {

// Short names for the record's missing values; a test expects these where a group was absent or
// rejected, so that a zero which was really read can be told from nothing read.
constexpr std::int32_t kNone = SDecodedMetar::kMissingInt;
constexpr float kNoneF = SDecodedMetar::kMissingFloat;

// One decode with its return value. The result starts at -1, which `decodeMetar` does not return
// by its contract, so a check cannot pass on a default.
struct BodyResult {
    int result = -1;
    SDecodedMetar r;
};

// Decodes a copy of the text, as the file reader hands it over.
BodyResult decodeBody(const std::string& text) {
    // `decodeMetar` cuts the text up in place, so it gets a writable copy; the caller's string
    // stays whole for the failure message below.
    std::string copy = text;
    BodyResult out;
    out.r.temperature = 99;  // the decoder starts the record over
    out.result = decodeMetar(copy.data(), out.r);
    // Checked on each decode that goes through this helper, so the tests built on it also test
    // that no text field runs past its bytes.
    EXPECT_TRUE(metarTextsTerminated(out.r)) << text;
    return out;
}

// One report with the body groups in order, so a group that takes too many or too few tokens shows
// up as a wrong value in the groups after it.
TEST(MetarBody, DecodesAFullReport) {
    const BodyResult d = decodeBody(
        "METAR KXYZ 121755Z 27015G25KT 180V240 3/4SM R28L/2400FT -RA BR BKN015 OVC030CB 18/M02 A2992 RMK AO2");
    ASSERT_EQ(d.result, 0);
    const SDecodedMetar& r = d.r;
    EXPECT_STREQ(r.reportType, "METAR");
    EXPECT_STREQ(r.stationId, "KXYZ");
    EXPECT_EQ(r.obsDay, 12);
    EXPECT_EQ(r.obsHour, 17);
    EXPECT_EQ(r.obsMinute, 55);
    EXPECT_EQ(r.windDirection, 270);
    EXPECT_EQ(r.windSpeed, 15);
    EXPECT_EQ(r.windGust, 25);
    EXPECT_STREQ(r.windUnits, "KT");
    EXPECT_FALSE(r.windVariable);
    EXPECT_EQ(r.windDirectionMin, 180);
    EXPECT_EQ(r.windDirectionMax, 240);
    // 0.75 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(r.visibilityMiles, 0.75f);
    EXPECT_STREQ(r.runwayVisualRange[0].runway, "28L");
    EXPECT_EQ(r.runwayVisualRange[0].value, 2400);
    EXPECT_FALSE(r.runwayVisualRange[0].isVariable);
    // An empty text marks the first unused entry; the same check follows for the weather items and
    // the sky layers.
    EXPECT_STREQ(r.runwayVisualRange[1].runway, "");
    EXPECT_STREQ(r.weather[0], "-RA");
    EXPECT_STREQ(r.weather[1], "BR");
    EXPECT_STREQ(r.weather[2], "");
    EXPECT_STREQ(r.skyLayers[0].cover, "BKN");
    EXPECT_STREQ(r.skyLayers[0].heightText, "015");
    // Heights are written in hundreds of feet: 015 is 1500 ft, or 457.2 m, kept as 457. The layer
    // below, 030, is 3000 ft, or 914.4 m, kept as 914.
    EXPECT_EQ(r.skyLayers[0].heightMetres, 457);
    EXPECT_STREQ(r.skyLayers[1].cover, "OVC");
    EXPECT_EQ(r.skyLayers[1].heightMetres, 914);
    EXPECT_STREQ(r.skyLayers[1].cloudType, "CB");
    EXPECT_STREQ(r.skyLayers[2].cover, "");
    EXPECT_EQ(r.temperature, 18);
    // The leading M means minus, so M02 is -2.
    EXPECT_EQ(r.dewPoint, -2);
    // A2992 is hundredths of an inch; 29.92 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(r.altimeterInHg, 29.92, 1e-9);
    EXPECT_TRUE(r.hasAltimeterInHg);
    EXPECT_FALSE(r.hasAltimeterHpa);
    EXPECT_STREQ(r.autoStationType, "AO2");  // the remarks ran
}

TEST(MetarBody, ResultsAndTheStationGroup) {
    SDecodedMetar r;
    // A null text is the one case with result 8, so it is called directly and not through the
    // helper, which needs a string.
    EXPECT_EQ(decodeMetar(nullptr, r), 8);

    // The report type word is optional: without it the type stays empty and the station is still
    // found.
    const BodyResult bare = decodeBody("KXYZ 121755Z 27015KT");
    EXPECT_EQ(bare.result, 0);
    EXPECT_STREQ(bare.r.reportType, "");
    EXPECT_STREQ(bare.r.stationId, "KXYZ");

    // Each text fails at the station group: a time in its place, a leading digit, five characters,
    // a hyphen, or nothing before the end or "RMK". The last two also show that the remarks are
    // not decoded after a 12, since the station type stays empty.
    for (const char* text :
         {"METAR 121755Z KXYZ", "1XYZ 121755Z", "METAR KXYZA", "METAR KX-Z", "METAR", "SPECI RMK AO2", "RMK AO2"}) {
        const BodyResult d = decodeBody(text);
        EXPECT_EQ(d.result, 12) << text;
        EXPECT_STREQ(d.r.stationId, "") << text;
        EXPECT_STREQ(d.r.autoStationType, "") << text;
    }
    const BodyResult typed = decodeBody("SPECI 121755Z");
    EXPECT_EQ(typed.result, 12);
    EXPECT_STREQ(typed.r.reportType, "SPECI");  // what came before the station stays

    // A text without a single token is no error: the result is 0, not 12, and the record holds its
    // missing values. Late array entries are checked as well as plain fields, because the whole
    // array has to be reset and not just its first entry.
    for (const char* text : {"", "   \t  "}) {
        const BodyResult d = decodeBody(text);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.r.temperature, kNone);
        EXPECT_EQ(d.r.obsDay, kNone);
        EXPECT_EQ(d.r.windSpeed, kNone);
        EXPECT_EQ(d.r.visibilityMiles, kNoneF);
        EXPECT_EQ(d.r.seaLevelPressure, kNoneF);
        EXPECT_EQ(d.r.altimeterInHg, SDecodedMetar::kMissingDouble);
        EXPECT_EQ(d.r.skyLayers[5].heightMetres, kNone);
        EXPECT_EQ(d.r.runwayVisualRange[11].minValue, kNone);
        EXPECT_EQ(d.r.weatherBeginEnd[2].endMinute, kNone);
        EXPECT_STREQ(d.r.stationId, "");
        EXPECT_FALSE(d.r.hasAltimeterInHg);
    }
}

TEST(MetarBody, WordsTimeAndSplitting) {
    // Tabs, line ends and repeated blanks all separate tokens. COR stands both before and after
    // the time here, and the four-digit time leaves the day missing.
    const BodyResult d = decodeBody("SPECI\tKXYZ NIL\r\n COR 1755Z AUTO COR 00000KT CAVOK");
    EXPECT_STREQ(d.r.reportType, "SPECI");
    EXPECT_TRUE(d.r.isNil);
    EXPECT_TRUE(d.r.isCorrection);
    EXPECT_TRUE(d.r.isAuto);
    EXPECT_TRUE(d.r.isCavok);
    EXPECT_EQ(d.r.obsDay, kNone);
    EXPECT_EQ(d.r.obsHour, 17);
    // Calm wind is a reading of 0, which must not be confused with the missing value.
    EXPECT_EQ(d.r.windSpeed, 0);

    // Six digits give day, hour and minute, four give hour and minute, and the Z may be left out.
    // Five or seven digits are no time at all, so none of the three fields is set.
    struct Time {
        const char* token;
        std::int32_t day, hour, minute;
    } const times[] = {
        {"121755Z", 12, 17, 55}, {"121755", 12, 17, 55}, {"0930", kNone, 9, 30},
        {"0930Z", kNone, 9, 30}, {"12175Z", kNone, kNone, kNone}, {"1217555Z", kNone, kNone, kNone},
    };
    for (const Time& t : times) {
        const BodyResult got = decodeBody(std::string("KXYZ ") + t.token);
        EXPECT_EQ(got.r.obsDay, t.day) << t.token;
        EXPECT_EQ(got.r.obsHour, t.hour) << t.token;
        EXPECT_EQ(got.r.obsMinute, t.minute) << t.token;
    }
}

TEST(MetarBody, Wind) {
    // Speed and gust may have two or three digits, and VRB sets the flag while the direction stays
    // missing. A rejected token must leave every wind field as it was, the units included:
    // 27015G5KT has a good direction and speed, yet neither is kept.
    struct Wind {
        const char* token;
        bool variable;
        std::int32_t direction, speed, gust;
        const char* units;
    } const winds[] = {
        {"27015G25KT", false, 270, 15, 25, "KT"},
        {"270115G125KT", false, 270, 115, 125, "KT"},
        {"VRB03KT", true, kNone, 3, kNone, "KT"},
        {"VRB03G15KT", true, kNone, 3, 15, "KT"},
        {"18010MPS", false, 180, 10, kNone, "MPS"},
        {"2705MPS", false, 270, 5, kNone, "MPS"},
        {"09030KMH", false, 90, 30, kNone, "KMH"},
        {"27015KTRAISEDWINDUNITSHERE", false, 270, 15, kNone, "KT"},  // units stay within their field
        {"27015G5KT", false, kNone, kNone, kNone, ""},                // one gust digit
        {"27015G2500KT", false, kNone, kNone, kNone, ""},
        {"2701500G25KT", false, kNone, kNone, kNone, ""},
        {"VRB0300KT", false, kNone, kNone, kNone, ""},
        {"27015", false, kNone, kNone, kNone, ""},
        {"KT27015", false, kNone, kNone, kNone, ""},
        {"27099999999999KT", false, kNone, kNone, kNone, ""},  // beyond int
        {"270X5KT", false, kNone, kNone, kNone, ""},
    };
    for (const Wind& w : winds) {
        const BodyResult d = decodeBody(std::string("KXYZ ") + w.token);
        // An unrecognised token is no error. Nothing follows it here, so no later token can be
        // taken for a station and fail.
        EXPECT_EQ(d.result, 0) << w.token;
        EXPECT_EQ(d.r.windVariable, w.variable) << w.token;
        EXPECT_EQ(d.r.windDirection, w.direction) << w.token;
        EXPECT_EQ(d.r.windSpeed, w.speed) << w.token;
        EXPECT_EQ(d.r.windGust, w.gust) << w.token;
        EXPECT_STREQ(d.r.windUnits, w.units) << w.token;
    }
    const BodyResult range = decodeBody("KXYZ 27015KT 180V240");
    EXPECT_EQ(range.r.windDirectionMin, 180);
    EXPECT_EQ(range.r.windDirectionMax, 240);
    // The second number goes beyond int, which rejects the whole range; the valid 180 must not be
    // kept on its own.
    EXPECT_EQ(decodeBody("KXYZ 27015KT 180V9999999999").r.windDirectionMin, kNone);
}

TEST(MetarBody, Visibility) {
    // Each row gives the value in one unit at most, the other two staying missing. M or < before a
    // fraction reads as 0 miles, while P6SM is not taken. Of the four-digit metre values some are
    // refused: 0150 and 3500 pass, 0550, 3100 and 9998 do not. NDV is accepted after the metres
    // but gives no direction.
    struct Visibility {
        const char* text;
        float miles, metres, km;
        const char* direction;
    } const cases[] = {
        {"1 1/2SM", 1.5f, kNoneF, kNoneF, ""},
        {"3/4SM", 0.75f, kNoneF, kNoneF, ""},
        {"10SM", 10.0f, kNoneF, kNoneF, ""},
        {"M1/4SM", 0.0f, kNoneF, kNoneF, ""},
        {"<1/4SM", 0.0f, kNoneF, kNoneF, ""},
        {"P6SM", kNoneF, kNoneF, kNoneF, ""},
        {"1/0SM", kNoneF, kNoneF, kNoneF, ""},  // n/0 is no visibility
        {"1 1/0SM", kNoneF, kNoneF, kNoneF, ""},
        {"1", kNoneF, kNoneF, kNoneF, ""},
        {"10KM", kNoneF, kNoneF, 10.0f, ""},
        {"X10KM", kNoneF, kNoneF, kNoneF, ""},
        {"99999999999KM", kNoneF, kNoneF, kNoneF, ""},  // beyond int
        {"99999999999SM", kNoneF, kNoneF, kNoneF, ""},
        {"1/99999999999SM", kNoneF, kNoneF, kNoneF, ""},
        {"9999", kNoneF, 9999.0f, kNoneF, ""},
        {"4000NE", kNoneF, 4000.0f, kNoneF, "NE"},
        {"0800W", kNoneF, 800.0f, kNoneF, "W"},
        {"0150", kNoneF, 150.0f, kNoneF, ""},
        {"3500", kNoneF, 3500.0f, kNoneF, ""},
        {"7000NDV", kNoneF, 7000.0f, kNoneF, ""},
        {"0000", kNoneF, kNoneF, kNoneF, ""},
        {"0550", kNoneF, kNoneF, kNoneF, ""},
        {"3100", kNoneF, kNoneF, kNoneF, ""},
        {"9998", kNoneF, kNoneF, kNoneF, ""},
        {"00009999999999", kNoneF, kNoneF, kNoneF, ""},
    };
    for (const Visibility& v : cases) {
        // What follows shows how many tokens the group took: "BR" is read as weather.
        const BodyResult d = decodeBody(std::string("KXYZ 121755Z 27015KT ") + v.text + " BR");
        EXPECT_EQ(d.r.visibilityMiles, v.miles) << v.text;
        EXPECT_EQ(d.r.visibilityMetres, v.metres) << v.text;
        EXPECT_EQ(d.r.visibilityKm, v.km) << v.text;
        EXPECT_STREQ(d.r.visibilityDirection, v.direction) << v.text;
        // Holds for the rejected rows too: the tokens of a bad visibility are passed over and the
        // weather after them is still found. For "1 1/2SM" it proves that both tokens were taken,
        // not one.
        EXPECT_STREQ(d.r.weather[0], "BR") << v.text;
        EXPECT_STREQ(d.r.weather[1], "") << v.text;
    }
}

TEST(MetarBody, RunwayVisualRange) {
    // The three forms: a variable range whose lower end is "below", a single value "above", and a
    // variable range whose upper end is "above".
    const BodyResult d = decodeBody("KXYZ 10SM R28L/M0600V1000FT R10/P6000FT R01C/1200VP6000FT");
    const auto& e = d.r.runwayVisualRange;
    EXPECT_STREQ(e[0].runway, "28L");
    EXPECT_EQ(e[0].minValue, 600);
    EXPECT_EQ(e[0].maxValue, 1000);
    // A variable range fills the two ends and leaves the single value missing; a plain range does
    // the opposite.
    EXPECT_EQ(e[0].value, kNone);
    EXPECT_TRUE(e[0].isBelow);
    EXPECT_TRUE(e[0].isVariable);
    EXPECT_FALSE(e[0].isAbove);
    EXPECT_STREQ(e[1].runway, "10");
    EXPECT_EQ(e[1].value, 6000);
    EXPECT_TRUE(e[1].isAbove);
    EXPECT_FALSE(e[1].isVariable);
    EXPECT_EQ(e[2].minValue, 1200);
    EXPECT_EQ(e[2].maxValue, 6000);
    EXPECT_TRUE(e[2].isAbove);

    // Builds R11/100FT to R23/1300FT. The twelfth, at index 11, is therefore runway 22 with 1200,
    // and the thirteenth finds no free entry.
    std::string thirteen = "KXYZ 10SM";
    for (int i = 1; i <= 13; ++i) thirteen += " R" + std::to_string(10 + i) + "/" + std::to_string(i * 100) + "FT";
    const BodyResult many = decodeBody(thirteen + " BR");
    EXPECT_STREQ(many.r.runwayVisualRange[11].runway, "22");
    EXPECT_EQ(many.r.runwayVisualRange[11].value, 1200);
    EXPECT_STREQ(many.r.weather[0], "BR");  // the thirteenth is passed over

    // Missing FT, a one-digit runway, no digits, a letter among the digits, numbers beyond int and
    // a missing lower end. Even where the first part is good, as in 1000V99999999999, nothing of
    // the group may be stored, the runway included.
    for (const char* bad : {"R28L/2400", "R2L/2400FT", "R28L/FT", "R28L/24X0FT", "R28L/99999999999FT",
                            "R28L/1000V99999999999FT", "R28L/V1000FT"}) {
        const BodyResult got = decodeBody(std::string("KXYZ 10SM ") + bad);
        EXPECT_STREQ(got.r.runwayVisualRange[0].runway, "") << bad;
        EXPECT_EQ(got.r.runwayVisualRange[0].value, kNone) << bad;
        EXPECT_EQ(got.r.runwayVisualRange[0].minValue, kNone) << bad;
    }
    // A long designator is cut to its field.
    EXPECT_STREQ(decodeBody("KXYZ 10SM R28LLLLLLLLLLLL/2400FT").r.runwayVisualRange[0].runway, "28LLL");
}

TEST(MetarBody, PresentWeather) {
    // One token may hold several items: +TSRA gives "+TS" and "RA", whereas -SHRA stays one item
    // because the code SHRA is found first.
    const BodyResult d = decodeBody("KXYZ 10SM +TSRA -SHRA VCSH FZFG BKN010");
    EXPECT_STREQ(d.r.weather[0], "+TS");
    EXPECT_STREQ(d.r.weather[1], "RA");
    EXPECT_STREQ(d.r.weather[2], "-SHRA");
    EXPECT_STREQ(d.r.weather[3], "VCSH");
    EXPECT_STREQ(d.r.weather[4], "FZFG");
    EXPECT_STREQ(d.r.weather[5], "");
    EXPECT_STREQ(d.r.skyLayers[0].cover, "BKN");

    // Ten items at most; after the tenth the sky groups follow.
    const BodyResult full = decodeBody("KXYZ 10SM RA RA RA RA RA RA RA RA RA RASN SN FEW005");
    // Nine plain RA tokens and the RA at the front of RASN make ten; the SN left in that token and
    // the SN after it have no room.
    EXPECT_STREQ(full.r.weather[9], "RA");
    EXPECT_STREQ(full.r.skyLayers[0].cover, "FEW");
    for (const auto& item : full.r.weather) EXPECT_STRNE(item, "SN");

    // A code list read by prefix, in list order; a remainder no code fits fails the group but
    // keeps the items it stored.
    const BodyResult partial = decodeBody("KXYZ 10SM -RAXX BR");
    EXPECT_STREQ(partial.r.weather[0], "-RA");
    EXPECT_STREQ(partial.r.weather[1], "BR");
    EXPECT_STREQ(decodeBody("KXYZ 10SM FZBR").r.weather[0], "FZBR");
    // A sign without a code is no weather, so the lone + is passed over and stores nothing.
    const BodyResult lone = decodeBody("KXYZ 10SM + BR");
    EXPECT_STREQ(lone.r.weather[0], "BR");

    // Every item holds one code and its sign within its field.
    const BodyResult longest = decodeBody("KXYZ 10SM +VCBLSNVCBLSAVCBLDU");
    EXPECT_STREQ(longest.r.weather[0], "+VCBLSN");
    EXPECT_STREQ(longest.r.weather[1], "VCBLSA");
    EXPECT_STREQ(longest.r.weather[2], "VCBLDU");
}

TEST(MetarBody, SkyCondition) {
    // VV002 is 200 ft, or 60.96 m, kept as 60. VV999 reads as 30000 m, not the 30449 m that 99900
    // ft comes to.
    const BodyResult vv = decodeBody("KXYZ 1/4SM FG VV999");
    EXPECT_EQ(vv.r.verticalVisibility, 30000);
    EXPECT_EQ(decodeBody("KXYZ 1/4SM FG VV002").r.verticalVisibility, 60);

    const BodyResult clear = decodeBody("KXYZ 10SM CLR 18/10");
    EXPECT_STREQ(clear.r.skyLayers[0].cover, "CLR");
    // CLR and SKC carry no height, so the height stays missing although the layer is in use, and
    // the groups after it are still read.
    EXPECT_EQ(clear.r.skyLayers[0].heightMetres, kNone);
    EXPECT_EQ(clear.r.temperature, 18);
    EXPECT_STREQ(decodeBody("KXYZ 10SM SKC").r.skyLayers[0].cover, "SKC");

    const BodyResult seven = decodeBody("KXYZ 10SM FEW010 SCT020 BKN030 OVC040 3CU050 5SC060 BKN070 18/10");
    // A cover may begin with a digit, as in 3CU050; the three characters before the height are
    // kept whole. 5000 ft is 1524 m.
    EXPECT_STREQ(seven.r.skyLayers[4].cover, "3CU");
    EXPECT_EQ(seven.r.skyLayers[4].heightMetres, 1524);
    EXPECT_STREQ(seven.r.skyLayers[5].cover, "5SC");
    EXPECT_STREQ(seven.r.skyLayers[5].heightText, "060");
    EXPECT_EQ(seven.r.temperature, 18);  // the seventh group is passed over
    // Sky groups read again after a passed-over token go on from the next free layer.
    const BodyResult resumed = decodeBody("KXYZ 10SM FEW010 XX SCT020");
    EXPECT_STREQ(resumed.r.skyLayers[0].cover, "FEW");
    EXPECT_STREQ(resumed.r.skyLayers[1].cover, "SCT");

    const BodyResult typed = decodeBody("KXYZ 10SM OVC030CBTCUANDMORETEXT");
    EXPECT_STREQ(typed.r.skyLayers[0].cloudType, "CBTCUA");  // cut to its field
    EXPECT_EQ(typed.r.skyLayers[0].heightMetres, 914);

    // Right after present weather, a cover with 000 or /// goes to the special groups and takes no
    // layer, so OVC010 becomes the first layer. The remarks later compare their own tokens with
    // these texts.
    const BodyResult special = decodeBody("KXYZ 1/2SM -RA SCT000 BKN/// OVC010");
    EXPECT_STREQ(special.r.specialSkyGroup[0], "SCT000");
    EXPECT_STREQ(special.r.specialSkyGroup[1], "BKN///");
    EXPECT_STREQ(special.r.skyLayers[0].cover, "OVC");
    EXPECT_STREQ(decodeBody("KXYZ 1/2SM SCT000").r.specialSkyGroup[0], "");  // only after weather
}

TEST(MetarBody, TemperatureForms) {
    // Either side may be MM for missing, and the dew point may be left out, but the temperature
    // side may not. A bare M after the slash reads as 0. If one side is malformed neither is kept:
    // 18/M99999999999 leaves the temperature missing too.
    struct Temperatures {
        const char* token;
        std::int32_t temperature, dewPoint;
    } const forms[] = {
        {"MM/05", kNone, 5},   {"MM/M05", kNone, -5}, {"18/MM", 18, kNone},  {"M05/MM", -5, kNone},
        {"18/10", 18, 10},     {"18/", 18, kNone},    {"M05/M10", -5, -10},  {"M05/10", -5, 10},
        {"18/M02", 18, -2},    {"18/M", 18, 0},       {"M05/", -5, kNone},   {"M123/", kNone, kNone},
        {"18/10X", kNone, kNone}, {"1810", kNone, kNone}, {"/10", kNone, kNone},
        {"99999999999/10", kNone, kNone}, {"18/M99999999999", kNone, kNone},
    };
    for (const Temperatures& f : forms) {
        const BodyResult d = decodeBody(std::string("KXYZ 10SM ") + f.token);
        EXPECT_EQ(d.r.temperature, f.temperature) << f.token;
        EXPECT_EQ(d.r.dewPoint, f.dewPoint) << f.token;
    }
}

TEST(MetarBody, AltimeterAndWhatFollowsIt) {
    // The wind after TEMPO belongs to a forecast; it must not land in the observed wind fields.
    const BodyResult q = decodeBody("KXYZ 18/10 Q1013 NOSIG BECMG TEMPO 25010KT");
    EXPECT_EQ(q.r.altimeterHpa, 1013);
    EXPECT_TRUE(q.r.hasAltimeterHpa);
    EXPECT_FALSE(q.r.hasAltimeterInHg);
    EXPECT_EQ(q.r.windSpeed, kNone);  // past the altimeter only altimeters are read

    // The fraction of a hectopascal is dropped, not rounded into the value or held against the
    // group.
    EXPECT_EQ(decodeBody("KXYZ Q1013.2").r.altimeterHpa, 1013);
    const BodyResult skipped = decodeBody("KXYZ A2992 Q1013");
    EXPECT_TRUE(skipped.r.hasAltimeterInHg);  // the token right after an altimeter is passed over
    EXPECT_EQ(skipped.r.altimeterHpa, kNone);
    // NOSIG is the token passed over here, so Q1013 is read. The later altimeter replaces the
    // earlier one and clears its flag, so only one kind is set at a time.
    const BodyResult again = decodeBody("KXYZ A2992 NOSIG Q1013");
    EXPECT_EQ(again.r.altimeterHpa, 1013);
    EXPECT_FALSE(again.r.hasAltimeterInHg);
    EXPECT_TRUE(again.r.hasAltimeterHpa);

    // Three digits, a letter among the digits, a wrong first letter and a number beyond int: the
    // flag and the value must both stay unset.
    for (const char* bad : {"A299", "A29X92", "B2992", "A99999999999"}) {
        const BodyResult d = decodeBody(std::string("KXYZ ") + bad);
        EXPECT_FALSE(d.r.hasAltimeterInHg) << bad;
        EXPECT_EQ(d.r.altimeterInHg, SDecodedMetar::kMissingDouble) << bad;
    }
}

TEST(MetarBody, PassingOverReturnsToTheLastAcceptedGroup) {
    // "P6SM" and "0000" fit no group; the walk goes back to the wind and meets the sky.
    const BodyResult d = decodeBody("KXYZ 121755Z 27015KT P6SM 0000 SCT250 18/10 A3001");
    EXPECT_EQ(d.result, 0);
    EXPECT_STREQ(d.r.skyLayers[0].cover, "SCT");
    EXPECT_EQ(d.r.temperature, 18);
    EXPECT_NEAR(d.r.altimeterInHg, 30.01, 1e-9);
    // Right after the station the walk goes back to the station group itself.
    EXPECT_EQ(decodeBody("KXYZ ZZZZZZ 27015KT").result, 12);
    // ZZZZZZ sends the walk back to the station group, so KABC is read as a station and replaces
    // KXYZ. In the check above, the wind is tried as a station in the same way and gives 12.
    EXPECT_STREQ(decodeBody("KXYZ ZZZZZZ KABC").r.stationId, "KABC");
    // Nothing of the body is read past "RMK".
    EXPECT_EQ(decodeBody("KXYZ RMK 27015KT").r.windSpeed, kNone);
}

TEST(MetarBody, ReadsAtMost499Tokens) {
    // Past an altimeter every other token is read; the 500th token would be one of them.
    const auto altimeters = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += " A2992";
        return text;
    };
    // The station is token 1 and the altimeters are tokens 2 to 499. Those with even numbers are
    // read, so the Q1013 at 500 would be read next if the limit did not stop the walk.
    const BodyResult cut = decodeBody("KXYZ" + altimeters(498) + " Q1013 Q1013");
    EXPECT_TRUE(cut.r.hasAltimeterInHg);
    EXPECT_EQ(cut.r.altimeterHpa, kNone);
    // The added time group shifts the count by one: the altimeters are tokens 3 to 498 and the odd
    // ones are read, so Q1013 is token 499, both in turn and within the limit.
    const BodyResult within = decodeBody("KXYZ 121755Z" + altimeters(496) + " Q1013");  // the 499th
    EXPECT_EQ(within.r.altimeterHpa, 1013);
}

TEST(MetarPattern, MatchesClassesFromTheStart) {
    // A match covers the start of the text only, so 18/MMX passes although X is left over. Blanks
    // in the pattern are skipped, an unknown class such as z matches nothing, an empty pattern
    // matches an empty text, and a quoted character is accepted without its closing quote.
    struct Match {
        const char* text;
        const char* pattern;
        bool matches;
    } const cases[] = {
        {"MM/05", "aa'/'dd", true},   {"M1/05", "aa'/'dd", false},   {"MM/0", "aa'/'dd", false},
        {"18/MMX", "dd'/'aa", true},  {"M05/MM", "'M'dd'/'aa", true}, {"P0015", "'P'dddd", true},
        {"P001", "'P'dddd", false},   {"P001", "'P' d d d", true},    {"a1", "c c", true},
        {"A#", "ut", true},           {"a#", "ut", false},            {"x", "i", true},
        {"\x01", "n", true},          {"~", "p", true},               {" ", "g", false},
        {"\t", "w", true},            {" x", "sa", true},             {"\tx", "sa", false},
        {"A \t  B", "ama", true},     {"AB", "ama", false},           {"", "", true},
        {"", "d", false},             {"5", "z", false},              {"'", "'''", true},  {"M", "'M", true},
    };
    for (const Match& m : cases) EXPECT_EQ(matchPattern(m.text, m.pattern), m.matches) << m.text << " " << m.pattern;
}

}  // namespace
