// The airport page: the prepared texts, the runway and frequency screens, paging on to the
// remarks and the remarks saved and read back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "core/base/stream.h"
#include "core/navdb/dbwriter.h"
#include "core/sim/airport.h"
#include "platform/testing/temp_folder.h"
#include "ui/gps/gpsaptpages.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

// An airport with runways of the lengths given and comm records of (type bits, MHz) pairs.
std::unique_ptr<CAirport, void (*)(CAirport*)> aptAirport(const char* id, std::vector<float> lengths,
                                                          std::vector<std::pair<std::uint32_t, double>> comms = {}) {
    // The deleter calls release() instead of delete, so the test gives up its own hold and leaves
    // the destruction to the airport.
    std::unique_ptr<CAirport, void (*)(CAirport*)> airport(new CAirport, [](CAirport* a) { a->release(); });
    airport->icaoId = id;
    airport->name = "TEST FIELD";
    // Both angles are in arc-seconds: 135000 / 3600 is 37.5 degrees of latitude, and 856800 / 3600
    // is 238 degrees east, which is 122 degrees west. The time zone expected on sub-page 3,
    // UTC-08, follows from this longitude.
    airport->setPosition(makePosition(135000.0, 856800.0, 1234.0));
    airport->elevation = 1234;
    int n = 0;
    for (float length : lengths) {
        auto* runway = new CRunway(airport.get());
        runway->length = length;
        runway->surfaceType = 2;
        // Runway n gets the ends n and n + 18, the opposite direction in tens of degrees, so a
        // runway can be traced by its ends after sorting: the second length given becomes 2 and
        // 20.
        runway->base.id = std::to_string(++n).c_str();
        runway->recip.id = std::to_string(n + 18).c_str();
        airport->addRunway(runway);
    }
    // An empty list leaves the airport without comm records, which is how the tests reach the
    // screen that reports no frequencies.
    for (const auto& [type, mhz] : comms) {
        auto* comm = new CComm;
        comm->flags = type;
        comm->name = "OAKLAND CENTER";
        comm->frequencies[0] = CFreq(mhz);
        airport->comms.append(comm);
    }
    return airport;
}

// Reads a field back as trimmed text, so expected values can leave out the padding of the unused
// cells.
std::string aptShown(const CGPSStringField& field) {
    char text[CGPSPageField::kTextSize];
    field.trimmedText(text);
    return text;
}

// Holds a whole receiver, because the page under test is a member of it. The members are built in
// the order declared, so the empty temporary folder is already current when the receiver is
// constructed, and no databases are found there. Destruction runs the other way round: the
// receiver goes first and the folder last.
class GPSAirportPageTest : public ::testing::Test {
protected:
    GPSAirportPageTest() { gps.initialiseUnit(); }

    // (sub-page, runway scroll, frequency scroll) after each step.
    std::vector<std::vector<int>> page(int steps, bool forward) {
        // The steps start from wherever the page stands, so consecutive calls continue one walk.
        // They call the page directly and bypass the receiver's knob handling.
        std::vector<std::vector<int>> seen;
        for (int i = 0; i < steps; ++i) {
            forward ? apt().nextSubPage() : apt().previousSubPage();
            seen.push_back({apt().currentSubPage, apt().runwayScroll, apt().frequencyScroll});
        }
        return seen;
    }
    CGPSPageAPT& apt() { return gps.aptPage; }

    // The page drawn on a frame of its own; the text of `count` cells from a cell.
    std::string drawn(int row, int column, int count) {
        frame.reset();  // one frame mapped at a time
        // Assigning the new frame without the reset above would construct it while the old one
        // still exists, since make_unique runs before the assignment.
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        // The qualified name picks the CContainer version without virtual dispatch. It has to run
        // before draw(), as the frame has just been replaced.
        gps.CContainer::updateClip();
        apt().draw();
        return gpsRowText(*frame, row, column, count);
    }

    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedGPSBlink blink{0.0f};
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;
};

}  // namespace

TEST_F(GPSAirportPageTest, SevenRunwaysShowTheFiveLongestTwoAScreen) {
    // Sorted by falling length, the 2000 and 1000 foot runways fall off the end of the five
    // records. The two of 9000 feet are the second and fourth added, hence the ends 2/20 and 4/22
    // below.
    auto airport = aptAirport("KAAA", {3000, 9000, 5000, 9000, 1000, 7000, 2000});
    apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
    ASSERT_EQ(apt().runwayCount, 5);
    std::vector<float> lengths;
    std::vector<std::string> ends;
    for (const auto& r : apt().runways) {
        lengths.push_back(r.length);
        ends.emplace_back(r.ends.text());
    }
    EXPECT_EQ(lengths, (std::vector<float>{9000, 9000, 7000, 5000, 3000}));
    EXPECT_EQ(ends[0], "2  /20 ");  // equal lengths keep their order
    EXPECT_EQ(ends[1], "4  /22 ");

    apt().currentSubPage = 3;
    // The scroll counts screens, not runways: five runways at two a screen need three, numbered 0
    // to 2. It stays at 2 on sub-page 5, so paging back enters the runways at their last screen.
    EXPECT_EQ(page(4, true), (std::vector<std::vector<int>>{{4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {5, 2, 0}}));
    EXPECT_EQ(page(3, false), (std::vector<std::vector<int>>{{4, 2, 0}, {4, 1, 0}, {4, 0, 0}}));
}

TEST_F(GPSAirportPageTest, FourFrequenciesShowThreeThenTheFourthAndPagingGoesOnToTheRemarks) {
    auto airport = aptAirport("KAAA", {5000}, {{CComm::kTower, 118.3}, {CComm::kGround, 121.9}, {CComm::kATIS, 128.5},
                                              {CComm::kFSS, 122.2}, {CComm::kTower, 0.0}, {CComm::kCenter, 136.5}});
    apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
    ASSERT_EQ(apt().frequencyCount, 4);  // none, and 136.5 MHz, take no part
    std::vector<std::string> texts;
    // The first three texts come from the record's type. The FSS record has no such text and shows
    // the start of its name instead.
    for (int i = 0; i < apt().frequencyCount; ++i) texts.emplace_back(apt().frequencies[i].text.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"TWR", "GRND", "ATIS", "OAKLAND"}));

    apt().currentSubPage = 4;
    // One runway fills a single screen, so the first step already leaves sub-page 4. Four
    // frequencies at three a screen take scrolls 0 and 1, then come the remarks, and the step
    // after them wraps to sub-page 1 with the scroll back at 0.
    EXPECT_EQ(page(4, true), (std::vector<std::vector<int>>{{5, 0, 0}, {5, 0, 1}, {6, 0, 1}, {1, 0, 0}}));
    // Going back from sub-page 1 wraps to the remarks and puts the frequency scroll on its last
    // screen again, so the frequencies are walked in reverse, too.
    EXPECT_EQ(page(3, false), (std::vector<std::vector<int>>{{6, 0, 1}, {5, 0, 1}, {5, 0, 0}}));
    EXPECT_FALSE(apt().remarkFields[0].isVisible());
    // Two steps are needed from the first frequency screen: one to the second screen and one to
    // the remarks.
    page(1, true);
    page(1, true);
    EXPECT_EQ(apt().currentSubPage, CGPSPageAPT::kRemarksSubPage);
    for (const auto& field : apt().remarkFields) EXPECT_TRUE(field.isVisible());
}

TEST_F(GPSAirportPageTest, TheElevationIsInTheReceiversUnitsToTheNearestTen) {
    auto airport = aptAirport("KAAA", {5000});
    char text[16];
    apt().showAirport(nullptr, CGPSPageAPT::kTypedNothing);
    apt().elevationText(text, sizeof text);
    EXPECT_STREQ(text, "-----ft");
    apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
    apt().elevationText(text, sizeof text);
    EXPECT_STREQ(text, " 1230ft");
    // The unit is read when the text is made, so the airport need not be shown again. 1234 feet
    // are about 376 m, which rounds to 380; the one-letter unit is padded so the text keeps its
    // width.
    gps.altitudeUnits = 1;
    apt().elevationText(text, sizeof text);
    EXPECT_STREQ(text, "  380m ");
}

TEST_F(GPSAirportPageTest, RemarksSurviveASaveAndReloadWithAnEmptyMiddleLineClosedUp) {
    auto first = aptAirport("KAAA", {5000});
    auto second = aptAirport("KBBB", {5000});
    apt().showAirport(first.get(), CGPSPageAPT::kTypedIdentifier);
    // Typing alone stores nothing in the list. The fields are collected when another airport
    // replaces this one, and they must be filled before that call.
    apt().remarkFields[0].setFieldText("FUEL AT GATE 2");
    apt().remarkFields[2].setFieldText("CALL TWR");
    apt().showAirport(second.get(), CGPSPageAPT::kTypedIdentifier);  // stores the first's
    EXPECT_TRUE(apt().remarkFields[0].isBlank());

    // The first pass measures what the body writes, and the second writes it into a memory stream
    // of that size plus one.
    CCountingStream counting("levl", 1, CStream::kTextMode);
    apt().writeBody(counting);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
    apt().writeBody(out);
    CCountingStream elsewhere("desc", 1, CStream::kTextMode);
    apt().writeBody(elsewhere);
    EXPECT_EQ(elsewhere.getCount(), 0u);  // only a situation holds them

    CKLN89GPSRadio reloaded;
    reloaded.initialiseUnit();
    out.rewind();
    out.skipLine();  // the tag line, which the situation reads
    EXPECT_EQ(reloaded.aptPage.handleTag("bk89", out), CStreamableObject::kHandled);
    // Reading the tag fills the list, and showing the airport then copies its remarks into the
    // fields. The lookup goes by identifier, so it works in a receiver that never showed KAAA
    // before.
    reloaded.aptPage.showAirport(first.get(), CGPSPageAPT::kTypedIdentifier);
    EXPECT_EQ(aptShown(reloaded.aptPage.remarkFields[0]), "FUEL AT GATE 2");
    // This was typed in the third field. The blank second one was not stored, so the text moves up
    // a line on reload.
    EXPECT_EQ(aptShown(reloaded.aptPage.remarkFields[1]), "CALL TWR");
    EXPECT_TRUE(reloaded.aptPage.remarkFields[2].isBlank());
}

// The expected hours match signed degrees / 15 with the fraction cut off, where daylight time adds
// its hour before the cut. For 10 degrees, 0.67 gives 0 and 1.67 gives 1; for -10, -0.67 gives 0
// and 0.33 gives 0 as well. A minus sign takes one of the three places.
TEST(GPSAirportPage, TimeZonesFollowTheSignedLongitude) {
    struct {
        double degreesEast;
        const char* text;
    } const cases[] = {{-122.4, "UTC-08(-07DT)"}, {10.0, "UTC000(001DT)"}, {-10.0, "UTC000(000DT)"},
                       {75.5, "UTC005(006DT)"}, {180.0, "UTC012(013DT)"}};
    for (const auto& c : cases) {
        char text[32];
        // The function takes arc-seconds counted eastward from 0 to 360 degrees, so western
        // longitudes are wrapped: -122.4 becomes 237.6 degrees, or 855360 arc-seconds.
        const double east = c.degreesEast < 0 ? (360.0 + c.degreesEast) * 3600.0 : c.degreesEast * 3600.0;
        formatUTCOffsets(east, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.degreesEast;
    }
}

TEST_F(GPSAirportPageTest, UseFuelApproachAndRunwayTextsComeFromTheAirportsBits) {
    // The rows also pin which bit wins. Ownership 4 gives MILITARY although the kind is 4, which
    // reads HELIPORT under ownership 1, and fuel 0x8 hides 0x4, leaving 100L alone. The lighting
    // and surface values are unsigned because 0xC0000000 does not fit a signed 32-bit integer.
    struct {
        std::int32_t ownership, kind, fuel;
        std::uint32_t lighting, surface;
        const char *use, *fuelText, *lightingText, *surfaceText;
    } const cases[] = {
        {2, 0, 0x20 | 0x8 | 0x400, 2, 1, "PRIVATE", "JET 100L AUTO ", "L", "HRD"},
        {4, 4, 0x4, 0xC0000000u, 4, "MILITARY", "100 ", "L", "TRF"},
        {1, 4, 0x8 | 0x4, 8, 8, "HELIPORT", "100L ", "LPC", "DRT"},
        {1, 0, 0, 0x10, 1u << 12, "", "", "LPT", "CLY"},
        {1, 0, 0, 0, 1u << 8, "", "", "", ""},
    };
    for (const auto& c : cases) {
        auto airport = aptAirport("KAAA", {5000});
        airport->ownership = c.ownership;
        airport->airportType = c.kind;
        airport->fuelTypes = c.fuel;
        airport->lightingSchedule = static_cast<std::int32_t>(c.lighting);
        // The airport's list counts from 1, so this is its single runway; the page's own array,
        // read below, starts at 0.
        airport->runways.at(1)->surfaceType = static_cast<std::int32_t>(c.surface);
        apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
        EXPECT_STREQ(apt().use.text(), c.use) << c.use;
        EXPECT_STREQ(apt().fuel.text(), c.fuelText) << c.use;
        EXPECT_STREQ(apt().runways[0].lighting.text(), c.lightingText) << c.use;
        EXPECT_STREQ(apt().runways[0].surface.text(), c.surfaceText) << c.use;
        EXPECT_STREQ(apt().approach.text(), "NP APR");
    }
    apt().showAirport(nullptr, CGPSPageAPT::kTypedIdentifier);
    EXPECT_STREQ(apt().stateName.text(), "---");
    EXPECT_STREQ(apt().approach.text(), "-------  --- ---");
    EXPECT_EQ(apt().shown(), nullptr);
}

// Typing into the identifier cells searches the airport database from the first cell on.
TEST(GPSAirportPage, TypedLettersShowTheFirstAirportStartingWithThem) {
    const TempFolder dir;
    const ScopedCurrentFolder current(dir.path());
    const ScopedDigitFont font{std::nullopt};
    std::filesystem::create_directories("database");
    const SDBSchema& schema = airportSchema();
    std::vector<DBRecord> records;
    // KSJC is added before KSFO on purpose: the search for KS further down has to find KSFO, the
    // first by identifier and not by order of entry.
    for (const char* id : {"KOAK", "KSJC", "KSFO"}) {
        DBRecord r = newRecord(schema);
        setRecordText(schema, r, "akey", id);
        setRecordText(schema, r, "aica", id);
        setRecordText(schema, r, "anam", std::string(id) + " INTERNATIONAL");
        setRecordText(schema, r, "asta", "CA");
        records.push_back(r);
    }
    // This airport carries a country, so its state is looked up as XZ + LW. The three above have
    // none and use US + CA.
    DBRecord valley = newRecord(schema);
    for (const auto& [tag, text] : {std::pair{"akey", "XZVA"}, std::pair{"aica", "XZVA"}, std::pair{"actr", "XZ"},
                                    std::pair{"asta", "LW"}})
        setRecordText(schema, valley, tag, text);
    records.push_back(valley);
    ASSERT_TRUE(writeDatabase("database", schema, records, 1000));
    std::vector<DBRecord> states;
    for (const auto& [key, name] : {std::pair{"USCA", "CALIFORNIA"}, std::pair{"XZLW", "LOWLANDS"}}) {
        DBRecord r = newRecord(stateSchema());
        setRecordText(stateSchema(), r, "skey", key);
        setRecordText(stateSchema(), r, "snam", name);
        states.push_back(r);
    }
    ASSERT_TRUE(writeDatabase("database", stateSchema(), states, 1000));
    // Both databases must be written before the receiver is initialised, because that already
    // looks up a first airport to show.
    CKLN89GPSRadio gps;
    gps.initialiseUnit();
    CGPSPageAPT& page = gps.aptPage;
    ASSERT_NE(page.shown(), nullptr);  // "KSFO" when no airport is near
    EXPECT_EQ(aptShown(page.identifierField), "KSFO");

    page.identifierField.setFieldText("KS--");
    // With the cursor on the second cell, the letters KS are what is searched; the hyphens after
    // them take no part in the match.
    page.identifierField.cursor = 1;
    SMouseNotice click;
    click.set(&page.identifierField, kMouseClick, 0.0f, kButtonRight, 0, 0, 1);
    page.mouseNotice(click);
    ASSERT_NE(page.shown(), nullptr);
    EXPECT_EQ(aptShown(page.identifierField), "KSFO");
    EXPECT_EQ(page.edited, 1);
    EXPECT_STREQ(page.stateName.text(), "CALIFORNIA");  // no country: the US
    // The search also accepts no position. This makes XZVA the last airport found, which matters
    // for the page change at the end.
    page.searchIdentifier("XZVA", nullptr);
    EXPECT_STREQ(page.stateName.text(), "LOWLANDS");

    // No identifier starts with KQ, so the shown airport is dropped and the texts turn to hyphens.
    page.identifierField.setFieldText("KQ");
    page.identifierField.cursor = 1;
    page.mouseNotice(click);
    EXPECT_EQ(page.shown(), nullptr);
    EXPECT_EQ(aptShown(page.nameField), "--------------");
    EXPECT_STREQ(page.use.text(), "--------");
    page.handleEvent(kGPSEventPageChanged);  // leaving the page brings the last airport back
    ASSERT_NE(page.shown(), nullptr);
    EXPECT_EQ(aptShown(page.identifierField), "XZVA");
}

TEST_F(GPSAirportPageTest, TheScreensSayWhatTheAirportLacks) {
    auto airport = aptAirport("KAAA", {});
    apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
    apt().currentSubPage = 3;
    EXPECT_EQ(drawn(1, 7, 13), "UTC-08(-07DT)");
    apt().currentSubPage = 4;
    EXPECT_EQ(drawn(2, 8, 14), "No Runway Data");
    apt().currentSubPage = 5;
    EXPECT_EQ(drawn(2, 9, 12), "No Freq Data");
    apt().currentSubPage = CGPSPageAPT::kRemarksSubPage;
    // Setting currentSubPage directly does not update the remark fields; this call makes them
    // visible, as paging would.
    apt().subPageChanged();
    EXPECT_EQ(drawn(0, 13, 9), "[Remarks]");
    EXPECT_TRUE(apt().remarkFields[1].isVisible());

    // The page is still on the remarks here, so hiding the fields is due to the missing airport
    // and not to a change of sub-page.
    apt().showAirport(nullptr, CGPSPageAPT::kTypedIdentifier);
    EXPECT_EQ(drawn(2, 9, 11), "No Matching");
    EXPECT_EQ(drawn(3, 10, 8), "Waypoint");
    EXPECT_FALSE(apt().remarkFields[1].isVisible());
    apt().currentSubPage = 3;
    EXPECT_EQ(drawn(1, 7, 13), "UTC---(---DT)");
}

// The receiver's knob reaches the page, and each step's page-changed event keeps the airport
// and the screen it is on.
TEST_F(GPSAirportPageTest, TheKnobPagesThroughTheRunwaysOfTheShownAirport) {
    auto airport = aptAirport("KAAA", {3000, 9000, 5000, 1000, 7000});
    apt().showAirport(airport.get(), CGPSPageAPT::kTypedIdentifier);
    // The receiver has to be active, show this page and have its status set before a knob command
    // can get through to the page.
    gps.setActive(1);
    gps.showPage(&apt());
    gps.setStatus(4);
    apt().currentSubPage = 3;
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 4; ++i) {
        gps.command(CKLN89GPSRadio::kKnobRight);
        seen.push_back({apt().currentSubPage, apt().runwayScroll});
    }
    // These are the steps nextSubPage() gives when called directly: three runway screens, then the
    // frequencies with the runway scroll left at 2. The page-changed event must not reset the
    // scroll or replace the airport on the way.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{4, 0}, {4, 1}, {4, 2}, {5, 2}}));
    EXPECT_NE(apt().shown(), nullptr);
    EXPECT_EQ(apt().edited, 1);
}
