// The airport and navaid detail windows a pick opens: what they show of the database record,
// the identifier in Morse code and the kind names, and the waypoint they own.
#include "ui/windows/waypointdetails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/navdb/dbwriter.h"
#include "core/navdb/navaid.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

class DetailWindows : public NavDBTest {
protected:
    DetailWindows() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        const SDBSchema& c = countrySchema();
        writeDb(c, {recordWith(c, {{"ccod", "XZ"}, {"cnam", "ZYLVANIA"}})});
        const SDBSchema& s = stateSchema();
        writeDb(s, {recordWith(s, {{"skey", "XZHL"}, {"snam", "HIGHLANDS"}})});
    }
    // The one detail window open; null for none or several.
    static CUIGeneralDetail* onlyWindow() {
        return openDetailWindows().count() == 1 ? openDetailWindows().first() : nullptr;
    }
    static std::string text(CComponent& window, const char* id) { return textOf(window.findById(makeTag(id))); }

    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
};

TEST_F(DetailWindows, AnAirportShowsItsNameWithItsIdentifierItsElevationAndRegion) {
    const SDBSchema& a = airportSchema();
    DBRecord r =
        recordWith(a, {{"akey", "XZAPT"}, {"anam", "ZYL FIELD"}, {"afaa", "ZYL"}, {"actr", "XZ"}, {"asta", "HL"}});
    setRecordInt(a, r, "aelv", 1234);
    writeDb(a, {r});

    openAirportDetail("");
    EXPECT_TRUE((openDetailWindows().count() == 0)) << "a record without a key opens nothing";
    openAirportDetail("XZAPT");
    CUIGeneralDetail* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dynamic_cast<CUIAirportDetail*>(window));
    EXPECT_EQ(text(*window, "name"), "ZYL FIELD (ZYL)");
    EXPECT_STREQ(window->getTitleText(), "ZYL FIELD (ZYL)");
    EXPECT_EQ(text(*window, "high"), "1234 ft.");
    EXPECT_EQ(text(*window, "cnty"), "HIGHLANDS, ZYLVANIA");
    EXPECT_NE(text(*window, "latv"), "");
    EXPECT_TRUE(window->ownsWaypoints);
    EXPECT_FALSE(window->inPlan);
    delete window;  // with the waypoint it owns
    EXPECT_TRUE((openDetailWindows().count() == 0));
}

TEST_F(DetailWindows, ANavaidShowsItsIdentifierInMorseItsKindsAndFrequency) {
    const SDBSchema& n = navaidSchema();
    DBRecord r = recordWith(n, {{"nkey", "XZNAV"}, {"naid", "ZV"}, {"nnam", "ZYLVOR"}, {"ncty", "XZ"}});
    setRecordInt(n, r, "ntyp", 0x11);
    setRecordInt(n, r, "nelv", 812);
    setRecordDouble(n, r, "nfrq", 113.5);
    writeDb(n, {r});

    CNavaid navaid;
    navaid.key = "XZNAV";
    openNavaidDetail(&navaid);
    CUIGeneralDetail* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(*window, "name"), "ZYLVOR") << "a navaid's name stands alone";
    EXPECT_EQ(text(*window, "nvid"), "ZV (--.. ...-)");
    EXPECT_EQ(text(*window, "type"), "VOR\\DME");
    EXPECT_EQ(text(*window, "freq"), "113.50 KHz");
    EXPECT_EQ(text(*window, "high"), "812 ft.");
    EXPECT_EQ(text(*window, "cnty"), "ZYLVANIA");
    delete window;
}

TEST(NavaidDetailTexts, TheIdentifierIsFollowedByTheMorseOfItsLettersAndDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"ABC", "ABC (.- -... -.-.)"}, {"X1", "X1 (-..- .----)"}, {"ab", "ab (.- -...)"}, {"A-", "A- (.-)"}, {"", ""},
    };
    for (const auto& [identifier, text] : cases) EXPECT_STREQ(morseIdentifierText(identifier).text(), text);
}

TEST(NavaidDetailTexts, TheKindsAreNamedInTheirOwnOrderBetweenBackslashes) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x11, "VOR\\DME"}, {0x2000 | 0x80 | 0x40, "LOC\\GS\\VOT"}, {0x8, "NDB"}, {0x100, ""}, {0, ""},
    };
    for (const auto& [bits, text] : cases) EXPECT_STREQ(navaidKindText(bits).text(), text) << std::hex << bits;
}

}  // namespace
