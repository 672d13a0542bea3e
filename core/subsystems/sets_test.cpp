/*
 * Exercises the switch and indicator sets against three recording members attached to a test
 * vehicle. The fixture reads a set from description text, connects it and clears what connecting
 * sent, so each test sees just the traffic it causes itself. Switch results are compared as
 * strings of the values each member received, indicator results through the indication and the
 * message replies.
 */
#include "core/subsystems/sets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// A member subsystem that notes every value set to it and answers a get with its value.
class RecordingMember : public CDependent {
public:
    explicit RecordingMember(const char* id) : CDependent(makeTag(id)) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != unitId()) return 0;
        if (id == kMessageSetData) {
            values.push_back(message.intValue());
            message.replyInt(this, message.intValue());
            return 1;
        }
        if (id == kMessageGetData && answers) {
            message.replyFloat(this, value);
            return 1;
        }
        return 0;
    }
    // Joins the values without separators, so 1, 0, 0 reads "100"; the tests keep to single digits
    // to stay unambiguous.
    std::string sent() const {
        std::string text;
        for (std::int32_t v : values) text += std::to_string(v);
        return text;
    }
    std::vector<std::int32_t> values;
    float value = 0.0f;
    bool answers = true;
};

// Notes the outside indices a set publishes.
class IndexListener : public CEventHandler {
public:
    // Returns 0 even for a message it notes, so listening does not count as answering.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == makeTag("chan") && message.addressPart(kAddressDataTag) == static_cast<std::int32_t>(makeTag("indx")))
            published.push_back(message.intValue());
        return 0;
    }
    std::vector<std::int32_t> published;
};

// Builds the text of messages to 'mbr1', 'mbr2' and so on. Each one ends with its own <endo>; the
// caller adds the one that closes the set.
std::string members(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "<smsg>\n<bgno>\n<grou>\n'mbr" + std::to_string(i) + "'\n<dtag>\n'st8t'\n<endo>\n";
    return text;
}

class SetTest : public ::testing::Test {
protected:
    SetTest() {
        for (const char* id : {"mbr1", "mbr2", "mbr3"}) {
            member.push_back(std::make_unique<RecordingMember>(id));
            vehicle.addReceiver(member.back().get());
        }
    }
    ~SetTest() override {
        // The vehicle holds plain pointers to the members, so they are taken off before the vector
        // destroys them.
        for (auto& m : member) vehicle.removeReceiver(m.get());
    }
    // The owner is set before reading and the messages are prepared before connecting, since
    // connect may already send through them. The recorded values are cleared last because
    // connecting a switch set passes through its positions.
    template <class Set>
    void bind(Set& set, const std::string& own) {
        set.setOwner(&vehicle);
        readText(set, members(3) + own + "<endo>\n");
        set.prepareMessages();
        set.connect();
        for (auto& m : member) m->values.clear();
    }
    std::string sent() const { return member[0]->sent() + "," + member[1]->sent() + "," + member[2]->sent(); }

    CTestVehicle vehicle;
    std::vector<std::unique_ptr<RecordingMember>> member;
};

TEST_F(SetTest, ASwitchSetSwitchesItsMembersWhenItsPositionChanges) {
    const struct {
        const char* own;
        std::vector<std::int32_t> positions;
        const char* sent;  // the values each member got, in order
    } cases[] = {
        {"", {2, 2}, "0,1,0"},                    // the same position again sends nothing
        {"<sync>\n", {2, 0}, "10,10,10"},         // all on, then all off
        {"<ssOn>\n7\n<ssOf>\n3\n", {1, 3}, "73,33,37"},
        {"", {9}, "0,0,1"},  // clamped to the last member
    };
    for (const auto& c : cases) {
        CSwitchSet set;
        bind(set, c.own);
        for (std::int32_t p : c.positions) set.setIndex(p);
        EXPECT_EQ(sent(), c.sent) << c.own;
        for (auto& m : member) m->values.clear();
    }
}

TEST_F(SetTest, ConnectingPassesEveryPositionAndEndsOnTheDefault) {
    CSwitchSet set;
    set.setOwner(&vehicle);
    readText(set, members(3) + "<dflt>\n2\n<endo>\n");
    set.prepareMessages();
    set.connect();
    // The positions passed are 1, 2, 3 and then the default 2, so the second member gets 0, 1, 0,
    // 1.
    EXPECT_EQ(sent(), "1000,0101,0010");
    EXPECT_EQ(set.getIndex(), 2);
}

TEST_F(SetTest, IndicesStepAndWrapByMessageAndCountFromZeroWhenAsked) {
    const struct {
        const char* own;
        const char* dataTag;
        std::int32_t from;  // outside index before
        std::int32_t to;    // answered outside index
    } cases[] = {
        {"", "incr", 3, 1},         {"", "decr", 1, 3},        {"", "incr", 1, 2},
        {"<zero>\n", "indx", 2, 0}, {"<zero>\n", "incr", 2, 0}, {"<zero>\n", "decr", 0, 2},
        {"", "indx", 2, 0},
    };
    for (const auto& c : cases) {
        CIndicatorSet set;
        bind(set, c.own);
        set.setIndex(c.from);
        EventMessage m = addressed("inds", c.dataTag);
        // Only the "indx" rows use this value: 0 selects the first member of a zero-based set and
        // nothing in a 1-based one.
        m.setIntValue(0);
        EXPECT_EQ(set.receiveMessage(kMessageSetData, m.group, m), 1);
        // The reply is written into the message that carried the request.
        EXPECT_EQ(m.intValue(), c.to) << c.own << c.dataTag << " from " << c.from;
        EventMessage get = addressed("inds", "indx");
        set.receiveMessage(kMessageGetData, get.group, get);
        EXPECT_EQ(get.intValue(), c.to);
    }
}

TEST_F(SetTest, SettingTheStateSelectsAndTogglingSwitchesTheFirstMember) {
    CSwitchSet set;
    bind(set, "");
    EventMessage m = addressed("swst", "st8t");
    m.setIntValue(3);
    set.receiveMessage(kMessageSetData, m.group, m);
    EXPECT_EQ(set.getIndex(), 3);
    set.toggleState();
    EXPECT_EQ(set.getIndex(), 0);
    set.toggleState();
    EXPECT_EQ(set.getIndex(), 1);
    // The positions are 3, 0 and 1, so the first member gets 0, 0, 1 and the third 1, 0, 0.
    EXPECT_EQ(sent(), "001,000,100");
}

TEST_F(SetTest, AnIndicatorSetShowsItsMemberScaledAndZeroForASilentOne) {
    CIndicatorSet set;
    bind(set, "<scal>\n2\n");
    member[0]->value = 3.5f;
    // This member still takes values but leaves a get unanswered, which memberValue turns into 0.
    member[1]->answers = false;
    float step = 0.1f;
    set.setIndex(1);
    set.poll(step);
    EXPECT_FLOAT_EQ(set.getIndication(), 3.5f);
    EXPECT_FLOAT_EQ(set.scaledIndication(), 7.0f);
    set.setIndex(2);
    set.poll(step);
    EXPECT_FLOAT_EQ(set.getIndication(), 0.0f);
    set.setIndex(0);
    EXPECT_FLOAT_EQ(set.memberValue(), 0.0f);

    EventMessage scale = addressed("inds", "scal");
    scale.setRealValue(0.5);
    set.receiveMessage(kMessageSetData, scale.group, scale);
    EventMessage scaled = addressed("inds", "scld");
    set.setIndex(1);
    set.poll(step);
    set.receiveMessage(kMessageGetData, scaled.group, scaled);
    double answer = 0.0;
    scaled.getDoubleValue(answer);
    // The member's 3.5 times the new scale of 0.5; the scale of 2 from the description no longer
    // counts.
    EXPECT_DOUBLE_EQ(answer, 1.75);
}

TEST_F(SetTest, APendingPositionIsTakenSomePollsLaterAndPublished) {
    CSwitchSet set;
    bind(set, "");
    IndexListener listener;
    set.addReceiver(&listener);
    EventMessage m = addressed("swst", "indx");
    m.setIntValue(1);
    // Asks for position 1 now and position 3 as the pending one.
    m.setAddressPart(kAddressSwitch, 3);
    set.receiveMessage(kMessageSetData, m.group, m);
    EXPECT_EQ(set.getIndex(), 1);
    EXPECT_EQ(listener.published, std::vector<std::int32_t>{1});
    int polls = 0;
    // The limit of 20 ends the loop if the pending position is never taken.
    while (set.getIndex() != 3 && polls < 20) {
        float step = 0.1f;
        set.poll(step);
        ++polls;
    }
    EXPECT_GE(polls, 5);
    EXPECT_LE(polls, 6);
    EXPECT_EQ(listener.published, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(set.pendingIndex, 0);
    // The listener is declared after the set and so destroyed before it; it must be detached
    // first.
    set.removeReceiver(&listener);
}

TEST_F(SetTest, TheSavedIndexIsTheInternalOne) {
    CIndicatorSet set;
    bind(set, "<zero>\n");
    set.setIndex(1);
    EXPECT_NE(bodyText(set, "levl").find("<andx>"), std::string::npos);
    CIndicatorSet restored;
    // The "levl" text holds the index but not the zero-based setting, which is therefore added by
    // hand. Outside 1 is saved as internal 2 and comes back as 1.
    readText(restored, members(3) + "<zero>\n" + bodyText(set, "levl") + "<endo>\n", "levl");
    EXPECT_EQ(restored.getIndex(), 1);
}

}  // namespace
