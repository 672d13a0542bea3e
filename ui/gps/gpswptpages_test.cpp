// The VOR, NDB and intersection pages over a navaid database written for each test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "platform/testing/temp_folder.h"
#include "ui/gps/gpswptpages.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

// The two type values are the ones the receiver's nearest-VOR and nearest-NDB searches pass as
// their kinds, so a record of the wrong type would be missed by the page under test.
constexpr std::int32_t kWptVorType = 1, kWptNdbType = 8;

// The whole part of the latitude is appended to the identifier to keep the first argument distinct
// among navaids sharing one: three ABC records become ABC1000, ABC3000 and ABC5000. Two records
// with the same identifier and whole latitude would collide.
DBRecord wptNavaid(const std::string& id, const std::string& name, std::int32_t type, double latitude,
                   double longitude, double frequency, double variation = 0.0) {
    const SDBSchema& s = navaidSchema();
    DBRecord r = NavDBTest::navaid(id + std::to_string(static_cast<int>(latitude)), id, name, type, latitude, longitude);
    setRecordDouble(s, r, "nfrq", frequency);
    setRecordDouble(s, r, "nmag", variation);
    return r;
}

// A field's text without the spaces that pad it to its length.
std::string wptShown(const CGPSStringField& field) {
    char text[CGPSPageField::kTextSize];
    field.trimmedText(text);
    return text;
}

SMouseNotice wptClick(CComponent* target, std::uint32_t button) {
    SMouseNotice notice;
    notice.set(target, kMouseClick, 0.0f, button, 0, 0, 1);
    return notice;
}

// A receiver set up over the navaids given, in a program folder of its own.
class GPSNavaidPageTest : public ::testing::Test {
protected:
    // The database goes into a "database" folder under the temporary folder, which `current` has
    // made the working folder. An empty list leaves that folder without any navaid records.
    void start(std::vector<DBRecord> navaids) {
        std::filesystem::create_directories(std::filesystem::path(dir.path()) / "database");
        if (!navaids.empty()) {
            ASSERT_TRUE(writeDatabase((std::filesystem::path(dir.path()) / "database").string(), navaidSchema(),
                                      navaids, 1000));
        }
        // The receiver is created after the files are written, because setting it up already makes
        // the pages search. It has no vehicle, so the nearest-navaid searches return null and the
        // pages fall back on their default identifiers.
        gps = std::make_unique<CKLN89GPSRadio>();
        gps->initialiseUnit();
    }

    // The identifier typed up to the cursor, then a click on it.
    void typeIdentifier(CGPSNavaidPage& page, const char* text) {
        page.identifierField.setFieldText(text);
        // The cursor marks the last character typed, counted from 0, so "ABC" puts it at 2. The
        // text needs at least one character.
        page.identifierField.cursor = static_cast<int>(std::strlen(text)) - 1;
        SMouseNotice click = wptClick(&page.identifierField, kButtonRight);
        page.mouseNotice(click);
    }

    // The page drawn on a frame of its own; the text of `count` cells from a cell.
    std::string drawn(CGPSPage& page, int row, int column, int count) {
        frame.reset();  // one frame mapped at a time
        // The frame has the size of the large display, 322 by 78, which the receiver selects
        // during set-up.
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        // The page is drawn directly rather than through drawAt, which would otherwise update the
        // clip areas, so they are brought up to date here first.
        gps->CContainer::updateClip();
        page.draw();
        return gpsRowText(*frame, row, column, count);
    }

    // The members are built in this order and destroyed in reverse. The folder must exist before
    // `current` can enter it, and the receiver and frame must go before the font, drawing state
    // and folder they were used with.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedGPSBlink blink{0.0f};
    std::unique_ptr<CKLN89GPSRadio> gps;
    std::unique_ptr<MappedFrame> frame;
};

}  // namespace

// ABD is there to show that only exact identifiers count: four VORs are stored, but the match
// count is 3. Right clicks go 1, 2, 3 and wrap to 1.
TEST_F(GPSNavaidPageTest, ThreeVORsOfOneIdentifierStepThroughTheMatchNumber) {
    start({wptNavaid("ABC", "ALPHA", kWptVorType, 1000, 2000, 112.1), wptNavaid("ABC", "BRAVO", kWptVorType, 3000, 2000, 113.2),
           wptNavaid("ABC", "CHARLIE", kWptVorType, 5000, 2000, 114.3),
           wptNavaid("ABD", "DELTA", kWptVorType, 7000, 2000, 115.4)});
    CGPSPageVOR& page = gps->vorPage;
    typeIdentifier(page, "ABC");
    ASSERT_NE(page.shown(), nullptr);
    EXPECT_EQ(page.matchCount, 3);
    EXPECT_STREQ(page.matchNumberField.text(), "1");
    const double first = page.shown()->position.latitude;

    std::vector<std::string> numbers;
    std::vector<double> latitudes;
    for (int i = 0; i < 3; ++i) {
        SMouseNotice right = wptClick(&page.matchNumberField, kButtonRight);
        page.mouseNotice(right);
        numbers.emplace_back(page.matchNumberField.text());
        latitudes.push_back(page.shown()->position.latitude);
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_NE(latitudes[0], latitudes[1]);
    EXPECT_EQ(latitudes[2], first);
    // From match 1 a left click wraps the other way, to the last match, 3.
    SMouseNotice left = wptClick(&page.matchNumberField, kButtonLeft);
    page.mouseNotice(left);
    EXPECT_STREQ(page.matchNumberField.text(), "3");
    EXPECT_EQ(page.edited, 1);
}

TEST_F(GPSNavaidPageTest, AnIdentifierOfNoVORBlanksThePageAndLeavingItBringsTheLastOneBack) {
    start({wptNavaid("ABD", "DELTA", kWptVorType, 7000, 2000, 115.4)});
    CGPSPageVOR& page = gps->vorPage;
    typeIdentifier(page, "ABD");
    ASSERT_NE(page.shown(), nullptr);
    typeIdentifier(page, "XQ");
    EXPECT_EQ(page.shown(), nullptr);
    // The field pads what was typed to its three cells, hence the trailing space.
    EXPECT_STREQ(page.identifierField.text(), "XQ ");
    EXPECT_STREQ(page.nameField.text(), "--------------");
    EXPECT_EQ(page.toFromField.valid, 0);
    char text[16];
    page.frequencyText(text, sizeof text);
    EXPECT_STREQ(text, "---.--");

    // The failed search for XQ left `lastIdentifier` at ABD, and the page-changed event searches
    // for that again.
    page.handleEvent(kGPSEventPageChanged);
    ASSERT_NE(page.shown(), nullptr);
    EXPECT_EQ(wptShown(page.identifierField), "ABD");
    EXPECT_EQ(wptShown(page.nameField), "DELTA");

    // Another page's identifier of any length finds nothing and keeps the last one to go back to.
    page.showWaypoint("ABDABDABDABDABDABDABDABD", SPosition{}, 1);
    // The identifier passed has 24 characters, while `lastIdentifier` has room for seven and the
    // end. The nearest flag is still taken over although no navaid was found.
    EXPECT_EQ(page.shown(), nullptr);
    EXPECT_STREQ(page.lastIdentifier, "ABD");
    EXPECT_EQ(page.nearestView, 1);
}

// Both names begin with OAK, yet the match count stays 1, since the match number steps through
// navaids of one identifier and not through name results.
TEST_F(GPSNavaidPageTest, ANameSearchShowsTheFirstResultWithoutAMatchNumber) {
    start({wptNavaid("ABC", "OAKLAND", kWptVorType, 1000, 2000, 112.1), wptNavaid("XYZ", "OAKDALE", kWptVorType, 3000, 2000, 113.2)});
    CGPSPageVOR& page = gps->vorPage;
    page.nameField.setFieldText("OAK");
    page.nameField.cursor = 2;
    SMouseNotice click = wptClick(&page.nameField, kButtonRight);
    page.mouseNotice(click);
    ASSERT_NE(page.shown(), nullptr);
    EXPECT_STREQ(page.shown()->name.text(), "OAKDALE");  // the name index's order
    EXPECT_EQ(page.matchCount, 1);
}

TEST_F(GPSNavaidPageTest, SetUpShowsTheDefaultIdentifierWhenNoNavaidIsNearAndNothingWithoutIt) {
    start({wptNavaid("SFO", "SAN FRANCISCO", kWptVorType, 1000, 2000, 115.8),
           wptNavaid("SF", "SOFIA", kWptNdbType, 3000, 2000, 386)});
    // With no vehicle there is no nearest navaid, so the VOR page searches for SFO and the NDB
    // page for SF. Each finds only the navaid of its own type.
    ASSERT_NE(gps->vorPage.shown(), nullptr);
    EXPECT_EQ(wptShown(gps->vorPage.identifierField), "SFO");
    ASSERT_NE(gps->ndbPage.shown(), nullptr);
    EXPECT_EQ(wptShown(gps->ndbPage.identifierField), "SF");
    EXPECT_EQ(gps->vorPage.currentSubPage, 1);

    // A second receiver in an empty folder finds not even the default identifiers. The folder is
    // declared before the scope that enters it, so it is left before it is removed.
    const TempFolder elsewhere;
    const ScopedCurrentFolder noDatabase(elsewhere.path());
    CKLN89GPSRadio empty;
    empty.initialiseUnit();
    EXPECT_EQ(empty.vorPage.shown(), nullptr);
    EXPECT_EQ(empty.ndbPage.shown(), nullptr);
}

TEST_F(GPSNavaidPageTest, FrequenciesShowAsVORMegahertzAndNDBKilohertz) {
    start({wptNavaid("SFO", "SAN FRANCISCO", kWptVorType, 1000, 2000, 115.8),
           wptNavaid("SF", "SOFIA", kWptNdbType, 3000, 2000, 386)});
    char text[16];
    // The return value is the starting column. Both texts are six characters long, so the VOR
    // frequency fills columns 16 to 21 and the NDB frequency 17 to 22.
    EXPECT_EQ(gps->vorPage.frequencyText(text, sizeof text), 16);
    EXPECT_STREQ(text, "115.80");
    EXPECT_EQ(gps->ndbPage.frequencyText(text, sizeof text), 17);
    EXPECT_STREQ(text, "0386.0");
}

// The side is chosen after truncation: -0.4 becomes 0 and reads E, while -12.4 becomes -12 and
// reads W 12, not W 13. The number is padded to three cells, which 179 fills completely.
TEST(GPSNavaidPage, MagneticVariationIsTruncatedTowardZeroBeforeItsSide) {
    struct {
        double degrees;
        const char* text;
    } const cases[] = {{-12.4, "Mag Var  W 12^"}, {-0.4, "Mag Var  E  0^"}, {15.9, "Mag Var  E 15^"}, {-179.9, "Mag Var  W179^"}};
    for (const auto& c : cases) {
        char text[32];
        formatMagneticVariation(c.degrees, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.degrees;
    }
}

TEST_F(GPSNavaidPageTest, EachSubPageShowsItsFieldsAndTheEmbeddedPageOnlyItsBearing) {
    start({wptNavaid("SFO", "SAN FRANCISCO", kWptVorType, 1000, 2000, 115.8)});
    CGPSPageVOR& page = gps->vorPage;
    page.subPageChanged();
    EXPECT_TRUE(page.identifierField.isVisible());
    EXPECT_TRUE(page.nameField.isVisible());
    EXPECT_FALSE(page.toFromField.isVisible());
    page.currentSubPage = 2;
    // The sub-page number is set directly here, so the change has to be announced for the fields
    // to be shown and hidden to match.
    page.subPageChanged();
    EXPECT_FALSE(page.nameField.isVisible());
    EXPECT_TRUE(page.toFromField.isVisible());
    // refresh is the embedded use of the page: it leaves the bearing field alone visible.
    page.refresh();
    EXPECT_FALSE(page.identifierField.isVisible());
    EXPECT_TRUE(page.toFromField.isVisible());
    EXPECT_EQ(page.pageGroup, 5);
}

TEST_F(GPSNavaidPageTest, EnterOnAPickedVORFliesDirectToIt) {
    start({wptNavaid("SFO", "SAN FRANCISCO", kWptVorType, 1000, 2000, 115.8)});
    CGPSPageVOR& page = gps->vorPage;
    page.setPickForDirectTo(1);
    page.handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps->navigationMode, 0);
    EXPECT_EQ(gps->activeWaypoint.position.latitude, 1000);
    // Enter uses up the pick: the flag is back at 0, so another Enter does not fly direct again.
    EXPECT_EQ(page.pickForDirectTo, 0);

    page.setPickForNav(1);  // the NAV page's way to choose its reference
    page.handleEvent(kGPSEventEnter);
    EXPECT_STREQ(gps->navPage.referenceText, "SFO");
    EXPECT_EQ(gps->navPage.referencePosition.latitude, 1000);
    EXPECT_EQ(page.pickForNav, 0);

    CGPSPageNDB& ndb = gps->ndbPage;  // no NDB shown: nothing changes
    typeIdentifier(ndb, "QQ");
    // The direct-to above changed the mode, so it is put back by hand. The final check then shows
    // that Enter on an empty page starts no guidance.
    gps->setNavigationMode(CKLN89GPSRadio::kNoGuidance);
    ndb.setPickForDirectTo(1);
    ndb.handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps->navigationMode, CKLN89GPSRadio::kNoGuidance);
}

TEST_F(GPSNavaidPageTest, TheSecondSubPageShowsTheVORsVariationAndTheNDBsNone) {
    start({wptNavaid("SFO", "SAN FRANCISCO", kWptVorType, 1000, 2000, 115.8, -12.4),
           wptNavaid("SF", "SOFIA", kWptNdbType, 3000, 2000, 386)});
    gps->vorPage.currentSubPage = 2;
    EXPECT_EQ(drawn(gps->vorPage, 1, 7, 14), "Mag Var  W 12^");
    EXPECT_EQ(drawn(gps->vorPage, 3, 7, 1), ">");
    gps->ndbPage.currentSubPage = 2;
    // The cells that hold the variation on the VOR page must stay blank on the NDB page, whose
    // showsVariation returns false.
    EXPECT_EQ(drawn(gps->ndbPage, 1, 7, 14), std::string(14, ' '));
    gps->ndbPage.currentSubPage = 1;
    // Column 17 is the one the NDB's frequencyText returns, so this checks that drawing uses the
    // returned column.
    EXPECT_EQ(drawn(gps->ndbPage, 0, 17, 6), "0386.0");
    EXPECT_EQ(drawn(gps->intPage, 1, 9, 11), "No INT Data");
}
