// The remarks after "RMK": every remark form, repeated remarks, bounded fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/weather/metar.h"
#include "core/weather/testing/metar_checks.h"

namespace {

// Tests compare fields with these sentinels to tell a field that was never set from a decoded
// zero, such as minute 0 in "WSHFT 0100".
constexpr std::int32_t kMissing = SDecodedMetar::kMissingInt;
constexpr float kMissingF = SDecodedMetar::kMissingFloat;

// Decodes one report made of the body, "RMK" and the remarks. The returned record outlives the
// local text, so the checks that follow rely on its text fields holding their own characters.
SDecodedMetar withRemarks(const std::string& remarks, const std::string& body = "KXYZ 10SM") {
    std::string text = body + " RMK " + remarks;
    SDecodedMetar r;
    // The EXPECT form is needed here: the ASSERT macros return without a value, which does not
    // compile in a function that returns a record.
    EXPECT_EQ(decodeMetar(text.data(), r), 0) << remarks;
    EXPECT_TRUE(metarTextsTerminated(r)) << remarks;
    return r;
}

bool near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

// One row of a table: the remarks to decode and a predicate over the finished record. A failing
// row reports its remark text but not which part of the predicate failed, so keep each predicate
// about one remark form.
struct RemarkCase {
    const char* remarks;
    std::function<bool(const SDecodedMetar&)> holds;
};

// Each row gets a record of its own, so a remark in one row cannot count as a repeat in another. A
// failed row does not stop the rows after it.
void expectAll(const std::vector<RemarkCase>& cases) {
    for (const RemarkCase& c : cases) EXPECT_TRUE(c.holds(withRemarks(c.remarks))) << c.remarks;
}

// SLP132 stands for 1013.2: the digits are tenths, with the leading 10 left out. T01830022 is two
// groups of a sign digit and three digits in tenths, 0 183 and 0 022, hence 18.3 and 2.2.
TEST(MetarRemarks, StationTypePressureAndPreciseTemperature) {
    const SDecodedMetar r = withRemarks("AO2 SLP132 T01830022");
    EXPECT_STREQ(r.autoStationType, "AO2");
    EXPECT_FLOAT_EQ(r.seaLevelPressure, 1013.2f);
    EXPECT_FLOAT_EQ(r.temperaturePrecise, 18.3f);
    EXPECT_FLOAT_EQ(r.dewPointPrecise, 2.2f);
    EXPECT_EQ(r.temperature, kMissing);  // remarks do not touch the body's fields

    // The rows pin where the pressure's missing front digits change: 549 becomes 1054.9, while 550
    // becomes 955.0. Two or four digits are no pressure at all. In the T group a sign digit of 1
    // means below zero, so 1005 is -0.5 and 1012 is -1.2, and a sign digit of 2 rejects the group.
    // The second half may be absent, as in T0183, which sets the temperature alone.
    expectAll({
        {"SLP982", [](const SDecodedMetar& m) { return near(m.seaLevelPressure, 998.2f); }},
        {"SLP 549", [](const SDecodedMetar& m) { return near(m.seaLevelPressure, 1054.9f); }},
        {"SLP 550", [](const SDecodedMetar& m) { return near(m.seaLevelPressure, 955.0f); }},
        {"SLPNO", [](const SDecodedMetar& m) { return m.seaLevelPressureMissing && m.seaLevelPressure == kMissingF; }},
        {"SLP13", [](const SDecodedMetar& m) { return m.seaLevelPressure == kMissingF; }},
        {"SLP1322", [](const SDecodedMetar& m) { return m.seaLevelPressure == kMissingF; }},
        {"T10051012", [](const SDecodedMetar& m) { return near(m.temperaturePrecise, -0.5f) && near(m.dewPointPrecise, -1.2f); }},
        {"T0183", [](const SDecodedMetar& m) { return near(m.temperaturePrecise, 18.3f) && m.dewPointPrecise == kMissingF; }},
        {"T21830022", [](const SDecodedMetar& m) { return m.temperaturePrecise == kMissingF; }},
        {"AO2A", [](const SDecodedMetar& m) { return std::string(m.autoStationType) == "AO2A"; }},
        {"A02", [](const SDecodedMetar& m) { return std::string(m.autoStationType) == "A02"; }},
        {"AO3", [](const SDecodedMetar& m) { return m.autoStationType[0] == 0; }},
    });
}

TEST(MetarRemarks, PeakWindAndWindShift) {
    // The first three digits are the direction and the two or three before the slash are the
    // speed. Thus 28045 splits into 280 and 45, and 280105 below into 280 and 105.
    const SDecodedMetar peak = withRemarks("PK WND 28045/15");
    EXPECT_EQ(peak.peakWindDirection, 280);
    EXPECT_EQ(peak.peakWindSpeed, 45);
    EXPECT_EQ(peak.peakWindMinute, 15);
    // Two digits after the slash are a minute only. The hour stays missing and is not filled in
    // from the report.
    EXPECT_EQ(peak.peakWindHour, kMissing);
    const SDecodedMetar timed = withRemarks("PK WND 280105/1715");
    EXPECT_EQ(timed.peakWindSpeed, 105);
    EXPECT_EQ(timed.peakWindHour, 17);
    EXPECT_EQ(timed.peakWindMinute, 15);

    // The length decides how the time is read: two digits are a minute, four are hour and minute.
    // FROPA is an optional word after it.
    const SDecodedMetar shift = withRemarks("WSHFT 30 FROPA");
    EXPECT_EQ(shift.windShiftMinute, 30);
    EXPECT_EQ(shift.windShiftHour, kMissing);
    EXPECT_TRUE(shift.frontalPassage);
    const SDecodedMetar early = withRemarks("WSHFT 0100");
    EXPECT_EQ(early.windShiftHour, 1);
    // A real zero, which must stay distinct from kMissing.
    EXPECT_EQ(early.windShiftMinute, 0);
    EXPECT_FALSE(early.frontalPassage);

    // What a form takes when it fits only partly: the next token is read afresh.
    expectAll({
        {"PK AO2", [](const SDecodedMetar& m) { return std::string(m.autoStationType) == "AO2"; }},
        {"PK WND AO2", [](const SDecodedMetar& m) { return std::string(m.autoStationType) == "AO2"; }},
        {"PK WND 280/15 AO2", [](const SDecodedMetar& m) { return std::string(m.autoStationType) == "AO2"; }},
        {"PK WND 2804515/15", [](const SDecodedMetar& m) { return m.peakWindSpeed == kMissing; }},
        {"WSHFT 01000 AO2", [](const SDecodedMetar& m) {
             // Five digits fit neither time form, so nothing is stored, and AO2 after them must
             // still be decoded.
             return m.windShiftMinute == kMissing && std::string(m.autoStationType) == "AO2";
         }},
    });
}

TEST(MetarRemarks, WeatherBeginAndEnd) {
    // Each group is a weather code followed by times marked B for begin or E for end. A time has
    // two digits for the minute or four for hour and minute, so B1215 is 12:15 and B05 is minute 5
    // with no hour.
    const SDecodedMetar r = withRemarks("RAB05E30 TSB1215E1250 SNE45B20 FGB10 AO2");
    EXPECT_STREQ(r.weatherBeginEnd[0].code, "RA");
    EXPECT_EQ(r.weatherBeginEnd[0].beginMinute, 5);
    EXPECT_EQ(r.weatherBeginEnd[0].beginHour, kMissing);
    EXPECT_EQ(r.weatherBeginEnd[0].endMinute, 30);
    EXPECT_STREQ(r.weatherBeginEnd[1].code, "TS");
    EXPECT_EQ(r.weatherBeginEnd[1].beginHour, 12);
    EXPECT_EQ(r.weatherBeginEnd[1].beginMinute, 15);
    EXPECT_EQ(r.weatherBeginEnd[1].endHour, 12);
    EXPECT_EQ(r.weatherBeginEnd[1].endMinute, 50);
    EXPECT_STREQ(r.weatherBeginEnd[2].code, "SN");
    // SNE45B20 gives the end before the begin. The letter picks the field, not the position, and
    // an end of 45 with a begin of 20 is kept as reported.
    EXPECT_EQ(r.weatherBeginEnd[2].endMinute, 45);
    EXPECT_EQ(r.weatherBeginEnd[2].beginMinute, 20);
    EXPECT_STREQ(r.autoStationType, "AO2");  // the fourth group is taken without an entry

    // Codes longer than the entry's field are cut to it.
    EXPECT_STREQ(withRemarks("+FZRAB05").weatherBeginEnd[0].code, "+FZR");
    // The code here is the six letters VCBLSN, of which four fit. The E that follows starts an end
    // time and is not part of the code.
    EXPECT_STREQ(withRemarks("VCBLSNE1030").weatherBeginEnd[0].code, "VCBL");
    // One wrong part rejects the whole group, so no entry is left half filled. The list covers one
    // and three digits in a time, a second begin, a short end after a good begin, a letter that is
    // neither B nor E, and a code without any time.
    for (const char* bad : {"RAB5", "RAB055", "RAB05B10", "RAB05E3", "RAX05", "RA"})
        EXPECT_STREQ(withRemarks(bad).weatherBeginEnd[0].code, "") << bad;
}

TEST(MetarRemarks, TornadicActivity) {
    // The parts come in a fixed order here: activity, times, distance, direction. B13 has two
    // digits and so sets the minute alone.
    const SDecodedMetar r = withRemarks("TORNADO B13 6 NE");
    EXPECT_STREQ(r.tornadicActivity, "TORNADO");
    EXPECT_EQ(r.tornadicBeginMinute, 13);
    EXPECT_EQ(r.tornadicBeginHour, kMissing);
    EXPECT_EQ(r.tornadicDistance, 6);
    EXPECT_STREQ(r.tornadicDirection, "NE");

    // The plural in the report is stored as the singular name. DSNT takes the place of a distance
    // in front of the direction, and AO2 at the end shows that the movement consumes just its own
    // two tokens.
    const SDecodedMetar funnel = withRemarks("FUNNEL CLOUDS B1315E1340 DSNT NW MOV E AO2");
    EXPECT_STREQ(funnel.tornadicActivity, "FUNNEL CLOUD");
    EXPECT_EQ(funnel.tornadicBeginHour, 13);
    EXPECT_EQ(funnel.tornadicBeginMinute, 15);
    EXPECT_EQ(funnel.tornadicEndHour, 13);
    EXPECT_EQ(funnel.tornadicEndMinute, 40);
    EXPECT_STREQ(funnel.tornadicLocation, "DSNT");
    EXPECT_STREQ(funnel.tornadicDirection, "NW");
    EXPECT_STREQ(funnel.tornadicMovement, "E");
    EXPECT_STREQ(funnel.autoStationType, "AO2");

    // This location spans two tokens and is stored with one space between them.
    EXPECT_STREQ(withRemarks("WATERSPOUTS VC STN").tornadicLocation, "VC STN");
    EXPECT_STREQ(withRemarks("TORNADOES VCY").tornadicLocation, "VCY");
    // FUNNEL alone is no activity; the word for cloud has to follow it.
    EXPECT_STREQ(withRemarks("FUNNEL AO2").tornadicActivity, "");
}

TEST(MetarRemarks, LightningAndThunderstorms) {
    expectAll({
        {"OCNL LTGICCG DSNT NE",
         [](const SDecodedMetar& m) {
             // The types after LTG have to be read in pairs: ICCG is IC and CG. A plain substring
             // search would also find CC across the two pairs, which is why cloud to cloud is
             // checked to be off.
             return m.lightningOccasional && m.lightningInCloud && m.lightningCloudToGround && m.lightningDistant &&
                    std::string(m.lightningDirection) == "NE" && !m.lightningCloudToCloud && !m.thunderstormVicinity;
         }},
        {"FRQ LTG OHD", [](const SDecodedMetar& m) { return m.lightningFrequent && m.lightningOverhead; }},
        {"LTGCG OHD", [](const SDecodedMetar& m) { return m.lightningCloudToGround && !m.lightningOverhead; }},
        {"CNS LTGCCCAXXIC VC", [](const SDecodedMetar& m) {
             // The pairs are CC, CA, XX and IC. Reading stops at the unknown XX, so the IC behind
             // it is not set, yet the two pairs before it are kept and the VC token is still
             // taken.
             return m.lightningContinuous && m.lightningCloudToCloud && m.lightningCloudToAir && !m.lightningInCloud &&
                    m.lightningVicinity;
         }},
        {"LTG AP SW", [](const SDecodedMetar& m) {
             return m.lightningAtAirport && std::string(m.lightningDirection) == "SW";
         }},
        {"VCTS", [](const SDecodedMetar& m) { return m.thunderstormVicinity; }},
        {"TS NE MOV E", [](const SDecodedMetar& m) {
             // The direction before MOV is where the storm is, and the one after it is where it is
             // heading.
             return std::string(m.thunderstormLocation) == "NE" && std::string(m.thunderstormMovement) == "E";
         }},
        {"TS SW MOV AO2", [](const SDecodedMetar& m) {
             // MOV without a direction after it does not undo the location already found, and AO2
             // is read as a remark of its own.
             return std::string(m.thunderstormLocation) == "SW" && std::string(m.autoStationType) == "AO2";
         }},
        {"TS MOV E", [](const SDecodedMetar& m) { return m.thunderstormLocation[0] == 0; }},
    });
}

TEST(MetarRemarks, SpecialSkyAndObscurationLayers) {
    // A phenomenon counts as special sky only if the layer named after it also stands in the body.
    // Here SCT000 is in both, so FG is stored. The next two checks break one side each: an unknown
    // phenomenon, then a body without the group.
    const SDecodedMetar fog = withRemarks("FG SCT000", "KXYZ 1/2SM FG SCT000");
    EXPECT_STREQ(fog.specialSkyPhenomenon[0], "FG");
    EXPECT_STREQ(withRemarks("XX SCT000", "KXYZ 1/2SM FG SCT000").specialSkyPhenomenon[0], "");
    EXPECT_STREQ(withRemarks("FG SCT000").specialSkyPhenomenon[0], "");  // no such group in the body

    // With two groups in the body, each phenomenon lands at the index of its own group: FG with
    // SCT000 at 0, BR with BKN/// at 1.
    const SDecodedMetar two = withRemarks("FG SCT000 BR BKN///", "KXYZ 1/2SM FG SCT000 BKN///");
    EXPECT_STREQ(two.specialSkyPhenomenon[0], "FG");
    EXPECT_STREQ(two.specialSkyPhenomenon[1], "BR");
    // The extra remark clears the two phenomena already stored as well; it is not merely dropped.
    const SDecodedMetar three = withRemarks("FG SCT000 BR BKN/// HZ BKN///", "KXYZ 1/2SM FG SCT000 BKN///");
    EXPECT_STREQ(three.specialSkyPhenomenon[0], "");  // a third one makes them unreliable
    EXPECT_STREQ(three.specialSkyPhenomenon[1], "");

    // The body has no such group here, so the same shape of remark is read as an obscuration
    // layer. Its height is in hundreds of feet: 020 becomes 2000.
    const SDecodedMetar smoke = withRemarks("FU BKN020 AO2");
    EXPECT_STREQ(smoke.obscurationPhenomenon, "FU");
    EXPECT_STREQ(smoke.obscurationCover, "BKN");
    EXPECT_EQ(smoke.obscurationHeight, 2000);
    EXPECT_STREQ(smoke.autoStationType, "AO2");
    // Height 000 is not accepted for an obscuration layer, so even the phenomenon stays empty.
    const SDecodedMetar low = withRemarks("FGHZ FEW000 AO1");
    EXPECT_STREQ(low.obscurationPhenomenon, "");
    EXPECT_STREQ(low.autoStationType, "AO1");
    // Sixteen letters go in and eleven are kept. The cut falls inside a pair, so a stored value
    // can end in half a code.
    EXPECT_STREQ(withRemarks("FGFGFGFGFGFGFGFG OVC001").obscurationPhenomenon, "FGFGFGFGFGF");  // cut

    // After "-X" come two-letter codes and then one digit for the tenths of sky covered: FG, HZ
    // and 3.
    const SDecodedMetar partial = withRemarks("-XFGHZ3");
    EXPECT_STREQ(partial.partialObscuration[0], "FG");
    EXPECT_STREQ(partial.partialObscuration[1], "HZ");
    EXPECT_STREQ(partial.partialObscuration[2], "");
    EXPECT_EQ(partial.partialObscurationTenths, 3);
    EXPECT_EQ(withRemarks("-XFGFGFGFGFGFGFG3").partialObscurationTenths, kMissing);  // seven are too many
    // An unknown code rejects the group, so the valid digit after it is not stored either.
    EXPECT_EQ(withRemarks("-XQQ3").partialObscurationTenths, kMissing);
}

TEST(MetarRemarks, VisibilityAndCeilingForms) {
    // A value may be a whole number, a fraction, or both in two tokens, so "1 1/2" is 1.5. A zero
    // denominator, as in "1/0V2", fails the remark before it can become an infinite visibility.
    // Mind the units in the ceiling rows: "CIG 005V010" keeps 5 and 10 as written, in hundreds of
    // feet, whereas "CIG005" is stored as 500.
    expectAll({
        {"TWR VIS 1 1/2", [](const SDecodedMetar& m) { return near(m.towerVisibility, 1.5f); }},
        {"SFC VIS 1/4", [](const SDecodedMetar& m) { return near(m.surfaceVisibility, 0.25f); }},
        {"VIS 1/2V2", [](const SDecodedMetar& m) {
             return near(m.variableVisibilityMin, 0.5f) && near(m.variableVisibilityMax, 2.0f);
         }},
        {"VIS 1 1/2V2 1/2", [](const SDecodedMetar& m) {
             // The range spans three tokens, and the middle one, "1/2V2", holds the end of the
             // minimum and the start of the maximum: 1 + 1/2 and 2 + 1/2.
             return near(m.variableVisibilityMin, 1.5f) && near(m.variableVisibilityMax, 2.5f);
         }},
        {"VIS 2 RY11", [](const SDecodedMetar& m) {
             // A place instead of a V makes this a second site's visibility, so the variable range
             // must stay unset.
             return near(m.secondSiteVisibility, 2.0f) && std::string(m.secondSiteVisibilityLocation) == "RY11" &&
                    m.variableVisibilityMin == kMissingF;
         }},
        {"VIS 1 1/2 RYABCDEFGHIJK", [](const SDecodedMetar& m) {
             // Nine characters of the place are kept.
             return near(m.secondSiteVisibility, 1.5f) && std::string(m.secondSiteVisibilityLocation) == "RYABCDEFG";
         }},
        {"VIS NE2 1/2", [](const SDecodedMetar& m) {
             // The direction is joined to the whole number, and the fraction follows in a token of
             // its own: NE, then 2 + 1/2.
             return near(m.sectorVisibility, 2.5f) && std::string(m.sectorVisibilityDirection) == "NE";
         }},
        {"VIS SW1/2", [](const SDecodedMetar& m) {
             return near(m.sectorVisibility, 0.5f) && std::string(m.sectorVisibilityDirection) == "SW";
         }},
        {"VIS 1/0V2", [](const SDecodedMetar& m) { return m.variableVisibilityMin == kMissingF; }},
        {"CIG 005V010", [](const SDecodedMetar& m) { return m.variableCeilingMin == 5 && m.variableCeilingMax == 10; }},
        {"CIG 002 RY11", [](const SDecodedMetar& m) {
             // With a place after it the height is stored in feet, 002 becoming 200, unlike the
             // variable ceiling above.
             return m.ceilingSecondSiteHeight == 200 && std::string(m.ceilingSecondSiteLocation) == "RY11";
         }},
        {"CIG 002 RY1234567890", [](const SDecodedMetar& m) {
             return std::string(m.ceilingSecondSiteLocation) == "RY1234567";
         }},
        {"CIGNO", [](const SDecodedMetar& m) { return m.ceilingSensorOff; }},
        {"CIG005", [](const SDecodedMetar& m) { return m.ceilingHeight == 500 && m.ceilingEstimated == kMissing; }},
        {"CIGE010", [](const SDecodedMetar& m) { return m.ceilingEstimated == 1000 && m.ceilingHeight == kMissing; }},
        {"BKN014 V OVC", [](const SDecodedMetar& m) {
             // The height belongs to the first cover and is scaled to feet, 014 to 1400. In the
             // next row it is left out and stays missing.
             return std::string(m.variableSkyLowCover) == "BKN" && std::string(m.variableSkyHighCover) == "OVC" &&
                    m.variableSkyHeight == 1400;
         }},
        {"SCT V BKN", [](const SDecodedMetar& m) {
             return std::string(m.variableSkyLowCover) == "SCT" && m.variableSkyHeight == kMissing;
         }},
        {"VISNO RY11", [](const SDecodedMetar& m) { return m.visno && std::string(m.visnoLocation) == "RY11"; }},
        {"VISNO RY123456", [](const SDecodedMetar& m) { return std::string(m.visnoLocation) == "RY123"; }},
        {"CHINO RY22", [](const SDecodedMetar& m) { return m.chino && std::string(m.chinoLocation) == "RY22"; }},
        {"CHINO RWY22 AO2", [](const SDecodedMetar& m) {
             // The runway must begin with RY followed by its number. RWY22 does not fit, so the
             // flag is not set either.
             return !m.chino && std::string(m.autoStationType) == "AO2";
         }},
        {"DVR/M0600V1000FT", [](const SDecodedMetar& m) {
             // M marks a value below what can be measured and P one above it. A range fills the
             // minimum and maximum and leaves the single value missing; a lone value does the
             // reverse.
             return m.dvrMin == 600 && m.dvrMax == 1000 && m.dvrVariable && m.dvrBelow && !m.dvrAbove &&
                    m.dvrValue == kMissing;
         }},
        {"DVR/P6000FT", [](const SDecodedMetar& m) { return m.dvrValue == 6000 && m.dvrAbove && !m.dvrVariable; }},
        {"DVR1200FT AO2", [](const SDecodedMetar& m) {
             return m.dvrValue == kMissing && std::string(m.autoStationType) == "AO2";
         }},
    });
}

TEST(MetarRemarks, PrecipitationTemperatureAndSensorGroups) {
    // GS needs no size, but GR without one is not taken. "GR M1/4" means less than a quarter and
    // is stored as half of it, 0.125. The precipitation rows are in hundredths, so P0015 is 0.15,
    // and leading zeros do not matter. In 52032 the 2 is the tendency and 032 the change in
    // tenths, 3.2; a tendency of 9 is refused.
    expectAll({
        {"GS", [](const SDecodedMetar& m) { return m.hail && m.hailSize == kMissingF; }},
        {"GR 1 3/4", [](const SDecodedMetar& m) { return m.hail && near(m.hailSize, 1.75f); }},
        {"GR M1/4", [](const SDecodedMetar& m) { return near(m.hailSize, 0.125f); }},
        {"GR 1/2", [](const SDecodedMetar& m) { return near(m.hailSize, 0.5f); }},
        {"GR", [](const SDecodedMetar& m) { return !m.hail; }},
        {"VIRGA SW", [](const SDecodedMetar& m) { return m.virga && std::string(m.virgaDirection) == "SW"; }},
        {"VIRGA", [](const SDecodedMetar& m) { return m.virga && m.virgaDirection[0] == 0; }},
        {"NOSPECI LAST", [](const SDecodedMetar& m) { return m.noSpeci && m.lastReport; }},
        {"8/578", [](const SDecodedMetar& m) {
             // Cloud types are kept as characters, not numbers, because a slash may stand in place
             // of a digit, as in the next row.
             return std::string(m.cloudTypeGroup) == "8/578" && m.lowCloudType == '5' && m.middleCloudType == '7' &&
                    m.highCloudType == '8';
         }},
        {"8/6//", [](const SDecodedMetar& m) { return m.lowCloudType == '6' && m.highCloudType == '/'; }},
        {"SNINCR 2/10", [](const SDecodedMetar& m) { return m.snowIncrease == 2 && m.snowDepthTotal == 10; }},
        {"SNINCR 2 AO2", [](const SDecodedMetar& m) {
             // Both numbers are needed around the slash, so a lone 2 stores nothing.
             return m.snowIncrease == kMissing && std::string(m.autoStationType) == "AO2";
         }},
        {"4/021", [](const SDecodedMetar& m) { return std::string(m.snowDepthGroup) == "4/021" && m.snowDepth == 21; }},
        {"933036", [](const SDecodedMetar& m) { return near(m.snowWaterEquivalent, 3.6f); }},
        {"98096", [](const SDecodedMetar& m) { return m.sunshineMinutes == 96 && !m.sunshineMissing; }},
        {"98///", [](const SDecodedMetar& m) { return m.sunshineMissing && m.sunshineMinutes == kMissing; }},
        {"P0015", [](const SDecodedMetar& m) { return near(m.precipHourly, 0.15f); }},
        {"P015", [](const SDecodedMetar& m) { return near(m.precipHourly, 0.15f); }},
        {"P 115", [](const SDecodedMetar& m) { return near(m.precipHourly, 1.15f); }},
        {"60012", [](const SDecodedMetar& m) { return near(m.precip6h, 0.12f) && !m.precip6hIndeterminate; }},
        {"6////", [](const SDecodedMetar& m) { return m.precip6hIndeterminate && m.precip6h == kMissingF; }},
        {"70125", [](const SDecodedMetar& m) { return near(m.precip24h, 1.25f); }},
        {"10183 21011", [](const SDecodedMetar& m) {
             // After the leading 1 or 2 come a sign digit and tenths: 10183 is 0 183, or 18.3, and
             // 21011 is 1 011, or -1.1. The nine-character group starting with 4 holds two such
             // parts, and slashes in the second leave the first valid.
             return near(m.maxTemp6h, 18.3f) && near(m.minTemp6h, -1.1f);
         }},
        {"10///", [](const SDecodedMetar& m) { return m.maxTemp6h == kMissingF; }},
        {"401831011", [](const SDecodedMetar& m) { return near(m.maxTemp24h, 18.3f) && near(m.minTemp24h, -1.1f); }},
        {"40183////", [](const SDecodedMetar& m) { return near(m.maxTemp24h, 18.3f) && m.minTemp24h == kMissingF; }},
        {"52032", [](const SDecodedMetar& m) { return m.pressureTendency == 2 && near(m.pressureChange, 3.2f); }},
        {"58///", [](const SDecodedMetar& m) { return m.pressureTendency == 8 && m.pressureChange == kMissingF; }},
        {"59032", [](const SDecodedMetar& m) { return m.pressureTendency == kMissing; }},
        {"PWINO FZRANO TSNO $ RVRNO PNO", [](const SDecodedMetar& m) {
             return m.presentWeatherSensorOff && m.freezingRainSensorOff && m.lightningSensorOff &&
                    m.maintenanceNeeded && m.rvrMissing && m.precipSensorOff;
         }},
    });
}

TEST(MetarRemarks, RepeatedRemarksAreReset) {
    // The second remark of a kind puts its fields back to missing, and a third does not set them
    // again, so the decoder has to count repeats and not toggle. Not every field of a kind is
    // reset; the rows below pin which ones survive.
    expectAll({
        {"PRESFR PRESFR", [](const SDecodedMetar& m) { return !m.pressureFallingRapidly; }},
        {"PRESFR PRESFR PRESFR", [](const SDecodedMetar& m) { return !m.pressureFallingRapidly; }},
        {"AO2 AO1", [](const SDecodedMetar& m) { return m.autoStationType[0] == 0; }},
        {"PK WND 28045/15 PK WND 30050/20", [](const SDecodedMetar& m) {
             return m.peakWindDirection == kMissing && m.peakWindMinute == kMissing;
         }},
        {"SLPNO SLP132", [](const SDecodedMetar& m) {
             // SLPNO and SLP with digits are the same kind, so the second one stores no pressure,
             // while the flag from the first remains.
             return m.seaLevelPressure == kMissingF && m.seaLevelPressureMissing;
         }},
        {"WSHFT 30 FROPA WSHFT 45", [](const SDecodedMetar& m) {
             // The reset covers the time but leaves the frontal passage flag.
             return m.windShiftMinute == kMissing && m.frontalPassage;
         }},
        {"6//// 60012", [](const SDecodedMetar& m) { return m.precip6h == kMissingF && m.precip6hIndeterminate; }},
        {"TORNADO B13 6 NE MOV E TORNADO", [](const SDecodedMetar& m) {
             // The activity, its begin time and its direction are cleared, but distance and
             // movement stay as the first remark set them.
             return m.tornadicActivity[0] == 0 && m.tornadicBeginMinute == kMissing && m.tornadicDirection[0] == 0 &&
                    m.tornadicDistance == 6 && std::string(m.tornadicMovement) == "E";
         }},
        {"OCNL LTGICCG DSNT NE VCTS", [](const SDecodedMetar& m) {
             // Lightning and VCTS count as one kind. The VCTS here is therefore a repeat: it
             // clears the lightning fields and does not set its own flag.
             return !m.thunderstormVicinity && !m.lightningOccasional && !m.lightningInCloud && !m.lightningDistant &&
                    m.lightningDirection[0] == 0;
         }},
        {"VCTS VCTS", [](const SDecodedMetar& m) { return !m.thunderstormVicinity; }},
        {"T01830022 T00100005", [](const SDecodedMetar& m) {
             return m.temperaturePrecise == kMissingF && m.dewPointPrecise == kMissingF;
         }},
        {"RAB05 SNB10 RAE20 SNE30", [](const SDecodedMetar& m) {  // appended, never reset
             // The RA that ends at 20 gets a new entry at index 2; it is not merged into the RA
             // that began at 05.
             return std::string(m.weatherBeginEnd[0].code) == "RA" && std::string(m.weatherBeginEnd[2].code) == "RA" &&
                    m.weatherBeginEnd[2].endMinute == 20;
         }},
        {"AO2 PRESFR", [](const SDecodedMetar& m) {  // each kind counts its own
             return std::string(m.autoStationType) == "AO2" && m.pressureFallingRapidly;
         }},
    });
}

TEST(MetarRemarks, NumbersBeyondIntFailTheirRemark) {
    // Eleven nines exceed the largest 32-bit value, 2147483647. The remark has to fail as a whole,
    // neither wrapping around nor keeping a part: "P00159999999999" must not pass for the valid
    // P0015 it starts with.
    expectAll({
        {"SNINCR 99999999999/10", [](const SDecodedMetar& m) { return m.snowIncrease == kMissing; }},
        {"CIG 99999999999V1", [](const SDecodedMetar& m) { return m.variableCeilingMin == kMissing; }},
        {"GR 99999999999", [](const SDecodedMetar& m) { return !m.hail; }},
        {"P 99999999999", [](const SDecodedMetar& m) { return m.precipHourly == kMissingF; }},
        {"P00159999999999", [](const SDecodedMetar& m) { return m.precipHourly == kMissingF; }},
        {"TWR VIS 99999999999", [](const SDecodedMetar& m) { return m.towerVisibility == kMissingF; }},
        {"VIS 1/99999999999V2", [](const SDecodedMetar& m) { return m.variableVisibilityMin == kMissingF; }},
        {"DVR/99999999999FT", [](const SDecodedMetar& m) { return m.dvrValue == kMissing; }},
        {"TORNADO 99999999999 NE", [](const SDecodedMetar& m) { return m.tornadicDistance == kMissing; }},
    });
}

TEST(MetarRemarks, NothingWithoutRmk) {
    const char* tokens[] = {"KXYZ", "AO2", "SLP132", nullptr};
    SDecodedMetar r;
    // Without "RMK" the decoder must run to the null that ends the table and leave the new record
    // as it was.
    decodeMetarRemarks(tokens, r);
    EXPECT_STREQ(r.autoStationType, "");
    EXPECT_EQ(r.seaLevelPressure, kMissingF);

    // The same tokens in the body are not taken for remarks, and they do not make decodeMetar
    // fail.
    std::string text = "KXYZ 10SM AO2 SLP132 T01830022 98096";
    ASSERT_EQ(decodeMetar(text.data(), r), 0);
    EXPECT_STREQ(r.autoStationType, "");
    EXPECT_EQ(r.seaLevelPressure, kMissingF);
    EXPECT_EQ(r.temperaturePrecise, kMissingF);
    EXPECT_EQ(r.sunshineMinutes, kMissing);

    // The table from the first "RMK" on, also when called directly.
    const char* direct[] = {"KXYZ", "PRESFR", "RMK", "AO1", nullptr};
    // The record is reused, but its station type was just checked to be empty, so AO1 can only
    // come from this call. PRESFR stands before "RMK" and must be skipped.
    decodeMetarRemarks(direct, r);
    EXPECT_STREQ(r.autoStationType, "AO1");
    EXPECT_FALSE(r.pressureFallingRapidly);
}

}  // namespace
