/*
 * Drives the USR page inside a whole receiver: drawing with no data, picking the nearest of a
 * list, making a waypoint from a mouse click, and streaming the remarks out and back in. UserBench
 * brings up what the page needs, usrWaypoint builds list entries by hand, and usrWritten and
 * usrRead carry the page through text in memory. The page is a member of the receiver, so the
 * receiver is initialised before the page is used.
 */
#include "ui/gps/gpsuserpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/navdb/navaid.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

// Arc-seconds, as the waypoints store them: 47 degrees is 169200 and 8 degrees is 28800.
const SPosition kUsrHere = makePosition(47.0 * 3600.0, 8.0 * 3600.0, 0.0);

// The coordinates narrow from double to float. Whole arc-seconds of this size are exact in a
// float, so offsets of 60 east and 60 west stay equal.
CGPSUserDefinedWaypoint* usrWaypoint(const char* id, double latitude, double longitude) {
    auto* w = new CGPSUserDefinedWaypoint;
    w->identifier = id;
    w->latitude = static_cast<float>(latitude);
    w->longitude = static_cast<float>(longitude);
    return w;
}

// Two passes: the first counts the bytes, the second writes them into a buffer one byte larger.
// The string is cut at the count, which leaves the spare byte out.
std::string usrWritten(CGPSPageUSR& page) {
    CCountingStream counting("levl", 1, CStream::kTextMode);
    page.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
    page.writeTo(out, nullptr, nullptr);
    return std::string(out.getData(), counting.getCount());
}

// Takes the text by value so that the stream works on a copy and the caller's string can be used
// again.
void usrRead(std::string text, CGPSPageUSR& page) {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "levl", 1, CStream::kTextMode);
    page.readFrom(in, 1);
}

// The scoped guards are declared before the receiver, so they are in place when it is built and
// are undone after it is destroyed.
struct UserBench {
    UserBench() {
        gps.setActive(1);
        gps.initialiseUnit();
        gps.setStatus(4);
    }
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CKLN89GPSRadio gps;
};

}  // namespace

TEST(GPSUserPage, AfterPowerUpShowsNoUserDataAndNoField) {
    UserBench bench;
    CGPSPageUSR& page = bench.gps.usrPage;
    bench.gps.showPage(&page);
    MappedFrame frame(322, 78, 32);
    bench.gps.CContainer::updateClip();
    page.draw();
    EXPECT_EQ(gpsRowText(frame, 1, 9, 11), "No USR Data");
    for (int i = 0; i < page.childCount(); ++i)
        if (page.childAt(i) != &page.pageNumberField) {
            EXPECT_FALSE(page.childAt(i)->isVisible()) << i;
        }
    // Keeps the loop above from passing merely because the page has no children.
    EXPECT_GT(page.childCount(), 10);
    EXPECT_EQ(page.selectNearestUserWaypoint(kUsrHere), 0) << "an empty list selects nothing";
}

// FAR lies 600 arc-seconds north, EAST and WEST 60 to either side. EAST was appended before WEST,
// so the tie goes to it.
TEST(GPSUserPage, TheNearestWaypointIsSelectedAndTheFirstOfEqualDistancesWins) {
    UserBench bench;
    CGPSPageUSR& page = bench.gps.usrPage;
    page.waypoints.append(usrWaypoint("FAR", kUsrHere.latitude + 600.0, kUsrHere.longitude.value));
    page.waypoints.append(usrWaypoint("EAST", kUsrHere.latitude, kUsrHere.longitude.value + 60.0));
    page.waypoints.append(usrWaypoint("WEST", kUsrHere.latitude, kUsrHere.longitude.value - 60.0));
    ASSERT_EQ(page.selectNearestUserWaypoint(kUsrHere), 1);
    // The list counts from 1, so at(2) is EAST.
    EXPECT_EQ(page.currentWaypoint, page.waypoints.at(2));
    EXPECT_STREQ(page.currentIdentifier(), "EAST");
    EXPECT_EQ(page.currentSubPage, 1);
    // The field pads its text with blanks, while the current identifier is held without them.
    EXPECT_STREQ(page.identifierField.text(), "EAST ");
}

TEST(GPSUserPage, PresentPositionMakesAWaypointReferencedToTheNearestVOR) {
    UserBench bench;
    CNavDataManager manager;
    CNavDataManager* const previous = gDBCache;
    gDBCache = &manager;
    const DBRecord vor = NavDBTest::navaid("ZLVK", "ZLV", "ZYLVANE", 1, kUsrHere.latitude + 300.0,
                                           kUsrHere.longitude.value);
    manager.navaids.append(new CNavaid(vor.data()));
    CVehicle vehicle;
    vehicle.setPosition(kUsrHere);
    bench.gps.CGPSRadio::setOwner(&vehicle);
    CGPSPageUSR& page = bench.gps.usrPage;
    SMouseNotice click;
    // The notice names the prompt as its target, so the test needs no window and no real pointer.
    click.set(&page.presentPositionPrompt, kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    page.mouseNotice(click);
    EXPECT_EQ(page.waypoints.count(), 0u) << "a blank identifier does nothing";

    page.identifierField.setFieldText("HOME");
    page.mouseNotice(click);
    ASSERT_EQ(page.waypoints.count(), 1u);
    const CGPSUserDefinedWaypoint& made = *page.waypoints.at(1);
    EXPECT_STREQ(made.identifier.text(), "HOME ");
    EXPECT_STREQ(page.currentIdentifier(), "HOME");
    EXPECT_STREQ(made.reference.text(), "ZLV  ");
    // A hundredth of a minute is 60 / 100 = 0.6 arc-seconds.
    EXPECT_NEAR(made.latitude, kUsrHere.latitude, 0.6) << "to the field's hundredth of a minute";
    EXPECT_NEAR(made.longitude, kUsrHere.longitude.value, 0.6);
    EXPECT_EQ(page.currentSubPage, 1);
    for (int i = 0; i < page.childCount(); ++i)
        if (page.childAt(i) != &page.pageNumberField) {
            EXPECT_FALSE(page.childAt(i)->isVisible()) << i;
        }
    // The vehicle and the manager are declared after the bench and are destroyed before it, so the
    // receiver and the global pointer let go of them here.
    bench.gps.CGPSRadio::setOwner(nullptr);
    gDBCache = previous;
}

TEST(GPSUserPage, RemarksTravelUnderTheirOwnTagWithEmptyLinesClosedUp) {
    UserBench bench;
    CGPSPageUSR& page = bench.gps.usrPage;
    page.identifierField.setFieldText("HOME");
    SMouseNotice click;
    click.set(&page.presentPositionPrompt, kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    page.mouseNotice(click);
    page.remarkFields[0].setFieldText("GATE");
    page.remarkFields[2].setFieldText("FUEL");
    const std::string text = usrWritten(page);
    std::string flat = text;
    // Tabs are taken out so that the checks below don't depend on the indentation.
    flat.erase(std::remove(flat.begin(), flat.end(), '\t'), flat.end());
    EXPECT_NE(flat.find("<bk89> -- Remark List --\n1\n"), std::string::npos) << text;
    // The second remark line was left empty: the count is 2, and FUEL moves up from the third line
    // to the second.
    EXPECT_NE(flat.find("<data> -- List Item --\nHOME\n2\nGATE\nFUEL\n<endo>"), std::string::npos) << text;

    CKLN89GPSRadio otherGps;
    otherGps.initialiseUnit();
    CGPSPageUSR& other = otherGps.usrPage;
    usrRead(text, other);
    ASSERT_EQ(other.remarks.count(), 1u);
    const CRemarkData& back = *other.remarks.at(1);
    EXPECT_STREQ(back.lines[0].text(), "GATE");
    EXPECT_STREQ(back.lines[1].text(), "FUEL");
    EXPECT_STREQ(back.lines[2].text(), "");
    // Lower case on purpose: the remarks stored under HOME must still be found.
    other.loadRemarks("home");
    char shown[CGPSPageField::kTextSize];
    other.remarkFields[1].trimmedText(shown);
    EXPECT_STREQ(shown, "FUEL");

    CCountingStream counting("sveh", 1, CStream::kTextMode);
    page.writeTo(counting, nullptr, nullptr);
    CMemoryStream vehicleFile(counting.getCount() + 1, "sveh", 1, CStream::kTextMode);
    page.writeTo(vehicleFile, nullptr, nullptr);
    EXPECT_EQ(std::string(vehicleFile.getData(), counting.getCount()).find("bk89"), std::string::npos)
        << "only a situation carries the remarks";
}
