/*
 * Checks the fixed facts of seven of the receiver's pages, such as type, title and numbering, and
 * that the receiver finds each by its type. Knob events then page each one through the base
 * handler.
 */
#include "ui/gps/gpspages.h"

#include <gtest/gtest.h>

#include "ui/gps/kln89gps.h"

TEST(GPSPages, CarryTheirTypeTitleNumberingAndGroup) {
    struct Case {
        // The page is a member of a receiver that is created after the table, so each row holds a
        // function that picks it. Lambdas without captures convert to this pointer.
        CGPSPage* (*page)(CKLN89GPSRadio&);
        std::int32_t type;
        const char* title;
        std::int32_t first, count, group;
    };
    const Case cases[] = {
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.usrPage; }, 10, "USR", 0, 1, 4},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.calPage; }, 14, "CAL", 1, 8, 8},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.setPage; }, 15, "SET", 1, 11, 9},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.othPage; }, 16, "OTH", 1, 12, 10},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.altPage; }, 17, "ALT", 1, 1, 18},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.nrstPage; }, 18, "NRST", 1, 1, 18},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.ctrPage; }, 22, "CTR", 1, 1, 18},
    };
    CKLN89GPSRadio gps;
    gps.initialiseUnit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CGPSPage& page = *c.page(gps);
        EXPECT_EQ(page.pageType(), c.type);
        EXPECT_STREQ(page.name.text(), c.title);
        EXPECT_EQ(page.currentSubPage, c.first);
        EXPECT_EQ(page.subPageCount, c.count);
        EXPECT_EQ(page.pageGroup, c.group);
        EXPECT_EQ(gps.pageByType(c.type), &page);
        // The base pages them: back from the first is the last.
        page.handleEvent(1);
        // CAL goes from 1 to 1 + 8 - 1 = 8 and back to 1. A page with a single sub-page, such as
        // USR with 0 + 1 - 1 = 0, stays where it is.
        EXPECT_EQ(page.currentSubPage, c.first + c.count - 1);
        page.handleEvent(0);
        EXPECT_EQ(page.currentSubPage, c.first);
    }
}
