/*
 * Drives the two pilot search windows without a server: each test builds a window, feeds it
 * network events through CNetwork::fireEvent, and reads the result back from the list cells, the
 * info text and the state of the buttons. deliver() sends one row and finish() sends the end of
 * the query with its total; both carry a query id, by which a window knows its own rows. The
 * client is logged on before each test, and what it sent is read from its transport. A test
 * deletes the results windows it made, while the finder is expected to close itself.
 */
#include "ui/windows/findpilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/net/netlines.h"
#include "support/safeptr.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/testing/mp_windows.h"

namespace {

class FindPilot : public MultiplayerWindowTest {
protected:
    void SetUp() override {
        MultiplayerWindowTest::SetUp();
        client.logOn();
    }

    // One result row of the query: the node, then text values by tag, then an optional position.
    struct SRow {
        SNetAddress node;
        std::vector<std::pair<const char*, std::string>> texts;
        // Zero is a real class value, so the missing case needs a negative number; deliver() adds
        // 'vtyp' from 0 upwards.
        int classBits = -1;  // -1: no 'vtyp'
        bool withPosition = false;
    };
    static void deliver(std::uint32_t queryId, int row, const SRow& r) {
        std::vector<SNetValue> values;
        std::vector<std::string> keep;
        // The values keep raw pointers into these strings. Without the reserve a growing vector
        // would move its strings, and v.text of the earlier values would point at freed or moved
        // storage.
        keep.reserve(r.texts.size());
        for (const auto& [tag, text] : r.texts) {
            keep.push_back(text);
            SNetValue v;
            v.tag = static_cast<std::int32_t>(makeTag(tag));
            v.kind = SNetValue::kText;
            v.text = keep.back().data();
            values.push_back(v);
        }
        if (r.classBits >= 0) {
            SNetValue v;
            v.tag = static_cast<std::int32_t>(makeTag("vtyp"));
            v.kind = SNetValue::kInt;
            v.intValue = r.classBits;
            values.push_back(v);
        }
        if (r.withPosition) {
            SNetValue v;
            v.tag = static_cast<std::int32_t>(makeTag("posi"));
            v.kind = SNetValue::kPosition;
            // Angles are in arc seconds: 10.0 * 3600 = 36000 is ten degrees north and -30.0 * 3600
            // is thirty degrees west.
            v.position = makePosition(10.0 * 3600, -30.0 * 3600, 1000);
            values.push_back(v);
        }
        // A row carries its index and -1 as the total; the end message in finish() is the reverse,
        // with row -1 and the total filled in.
        SNetQueryResult result{queryId, row, -1, 0, r.node, static_cast<int>(values.size()), values.data()};
        CNetwork::fireEvent(kNetEventQueryResult, &result);
    }
    static void finish(std::uint32_t queryId, int total) {
        SNetQueryResult end{queryId, -1, total, 0, SNetAddress{}, 0, nullptr};
        CNetwork::fireEvent(kNetEventQueryResult, &end);
    }
    static std::string textOfChild(CContainer* window, const char* id) {
        char text[256];
        window->getChildText(makeTag(id), text, sizeof text);
        return text;
    }
    static bool enabled(CContainer* window, const char* id) { return window->findById(makeTag(id))->isEnabled(); }
};

TEST_F(FindPilot, TheSearchSendsOneQueryForNicknamesBeginningWithTheText) {
    auto* finder = new CUIFindPilot;
    finder->setChildText(makeTag("text"), "ab");
    finder->eventNotice(finder->findById(makeTag("find")), kNoticeAction, 0);
    EXPECT_TRUE(windows<CUIFindPilot>().empty());
    ASSERT_EQ(windows<CUIFindPilotResults>().size(), 1u);
    CUIFindPilotResults* results = windows<CUIFindPilotResults>()[0];
    const std::string sent = client.transport.takeTcpSent();
    char id[16];
    // The id goes out as eight upper-case hex digits, so a queryId of 10 gives "QUERY 0000000A 0
    // 25 ". The rfind with position 0 below matches at the start of the text alone, and 25 equals
    // kMaxRows.
    std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(results->queryId));
    EXPECT_EQ(sent.rfind(std::string("QUERY ") + id + " 0 25 ", 0), 0u) << sent;
    EXPECT_NE(sent.find("nick,tail,vehf,vtyp,posi"), std::string::npos) << sent;
    EXPECT_NE(sent.find("nick=ab*"), std::string::npos) << sent;
    delete results;
}

TEST_F(FindPilot, TwentyFiveOfFortyRowsArriveAndTheCountFollowsTheEnd) {
    auto* results = new CUIFindPilotResults("p");
    auto* other = new CUIFindPilotResults("q");
    for (int i = 0; i < 25; ++i)
        deliver(static_cast<std::uint32_t>(results->queryId), i,
                {makeNetAddress(10, 0, 1, static_cast<int>(i), 4000), {{"nick", "pilot" + std::to_string(i)}}});
    deliver(static_cast<std::uint32_t>(results->queryId) + 99, 0, {makeNetAddress(10, 0, 2, 1, 4000), {{"nick", "x"}}});
    finish(static_cast<std::uint32_t>(results->queryId), 40);
    ASSERT_NE(results->list, nullptr);
    EXPECT_EQ(results->list->rowCount(), 25);
    EXPECT_EQ(other->list->rowCount(), 0);  // another window's id
    EXPECT_STREQ(results->list->getCellText(24, 0), "pilot24");
    EXPECT_STREQ(results->list->getCellText(0, 1), "No position information");
    // The two numbers differ in source: 25 is what the list holds, 40 is the total that came with
    // the end message. The other window has had no end message, so its text is still empty.
    EXPECT_EQ(textOfChild(results, "info"), "Showing 25 of 40");
    EXPECT_EQ(textOfChild(other, "info"), "");
    delete other;
    delete results;
}

TEST_F(FindPilot, TheButtonsNeedAnotherPilotAndGoToAPosition) {
    auto* results = new CUIFindPilotResults("p");
    const auto id = static_cast<std::uint32_t>(results->queryId);
    deliver(id, 0, {CNetwork::getNodeAddress(), {{"nick", "me"}}, -1, true});
    deliver(id, 1, {makeNetAddress(10, 0, 1, 2, 4000), {{"nick", "far"}}, -1, true});
    deliver(id, 2, {makeNetAddress(10, 0, 1, 3, 4000), {{"nick", "lost"}}});
    struct Case {
        int row;
        bool chat, go;
    };
    // Row 0 has the client's own address, so neither button applies; row 1 is another pilot with a
    // position; row 2 is another pilot without one, which leaves chat alone enabled. The select
    // notice is sent by hand so that the buttons are worked out for the row just chosen.
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        results->list->selectRow(c.row, false, false);
        results->eventNotice(results->list, kNoticeSelect, 0);
        EXPECT_EQ(enabled(results, "chat"), c.chat) << c.row;
        EXPECT_EQ(enabled(results, "goto"), c.go) << c.row;
    }
    EXPECT_FALSE(results->findById(makeTag("tune"))->isVisible());
    // Without an airport in the tile the place is its latitude and longitude.
    EXPECT_NE(std::string(results->list->getCellText(1, 1)).find("; "), std::string::npos);

    // A lost connection takes Chat away; the window stays.
    CNetwork::dropServerConnection();
    EXPECT_FALSE(results->canChat);
    results->eventNotice(results->list, kNoticeSelect, 0);
    EXPECT_FALSE(enabled(results, "chat"));
    delete results;
}

TEST_F(FindPilot, AClassValueAfterTheAircraftFileWritesOverIt) {
    auto* results = new CUIFindPilotResults("p");
    const auto id = static_cast<std::uint32_t>(results->queryId);
    deliver(id, 0, {makeNetAddress(10, 0, 1, 2, 4000), {{"vehf", "trainer.nfo"}}});
    // deliver() puts 'vtyp' behind the text values, so the class is handled after the file name
    // and takes over the same cell, column 3.
    deliver(id, 1, {makeNetAddress(10, 0, 1, 3, 4000), {{"vehf", "trainer.nfo"}}, 0});
    EXPECT_STREQ(results->list->getCellText(0, 3), "trainer.nfo");  // not installed here
    EXPECT_STRNE(results->list->getCellText(1, 3), "trainer.nfo");
    EXPECT_STRNE(results->list->getCellText(1, 3), "");
    delete results;
}

TEST_F(FindPilot, TheFinderClosesWithTheServerConnection) {
    // SafePtr turns null when its component is destroyed, so a false finder proves that the window
    // deleted itself and the test has nothing left to free.
    SafePtr<CComponent> finder(new CUIFindPilot);
    CNetwork::dropServerConnection();
    EXPECT_FALSE(finder);
}

}  // namespace
