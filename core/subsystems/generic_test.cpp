#include "core/subsystems/generic.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// The other systems a generic subsystem asks: each group answers its number, or nothing
// when it has none.
class ValueSources : public CEventHandler {
public:
    // Looks up the message's group in the map and replies with its number. Returning 0 for an
    // unknown group or another message id leaves the message unanswered, and the "none" and "gone"
    // cases depend on that.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        char group[5];
        tagToString(message.group, group);
        const auto found = values.find(group);
        if (id != kMessageGetData || found == values.end()) return 0;
        message.replyFloat(this, found->second);
        return 1;
    }
    std::map<std::string, float> values;
};

// Describes one message to poll: a real-valued request to the given group for its "indn" data.
std::string valueMessage(const char* group) {
    return std::string("<mVal>\n<bgno>\n<grou>\n'") + group + "'\n<type>\nREAL\n<dtag>\n'indn'\n<endo>\n";
}

// A generic subsystem read from its description, asking the sources.
template <class T>
std::unique_ptr<T> genericFrom(const std::string& body, ValueSources& sources) {
    // The description names the unit genr, the group genericAnswer() addresses. The sources are
    // attached after reading and before any poll, since a poll is what sends the messages.
    auto made = std::make_unique<T>();
    readText(*made, "<bgno>\n<unId>\ngenr\n" + body + "<endo>\n");
    made->addReceiver(&sources);
    return made;
}

// Sends one message carrying the value and returns what the message holds afterwards. An untouched
// message gives back the value put in, so a caller that must tell an answer from an echo passes
// handled or checks the field.
float genericAnswer(CSubsystem& subsystem, std::uint32_t id, const char* dataTag, float value, int* handled = nullptr) {
    EventMessage m = addressed("genr", dataTag);
    m.setRealValue(value);
    const int answer = subsystem.receiveMessage(id, m.group, m);
    if (handled) *handled = answer;
    return static_cast<float>(m.realValue());
}

TEST(GenericIndicator, CombinesItsAnswersAndConvertsThem) {
    struct Case {
        const char* operation;
        const char* more;
        float shown;
    } cases[] = {
        {"<++++>\n", "", 7.0f},
        {"<---->\n", "", -1.0f},
        {"<****>\n", "", 12.0f},
        {"<////>\n", "", 0.75f},
        {"<---->\n", "<abs_>\n", 1.0f},
        {"", "", 7.0f},  // the indicator adds by default
        {"<++++>\n", "<cvrt>\n<bgno>\n<coef>\n1 2\n<endo>\n", 15.0f},
    };
    // The sources answer 3 and 4 in message order, so minus gives 3 - 4 = -1 and divide gives
    // 0.75. With abs_ the result becomes 1, so the absolute value is taken after combining.
    // Coefficients 1 and 2 turn the sum 7 into 1 + 2 * 7 = 15.
    ValueSources sources;
    sources.values = {{"aaaa", 3.0f}, {"bbbb", 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + c.more);
        auto indicator = genericFrom<CGenericIndicator>(
            std::string(c.operation) + c.more + valueMessage("aaaa") + valueMessage("bbbb"), sources);
        float step = 0.1f;
        indicator->poll(step);
        EXPECT_FLOAT_EQ(indicator->getIndication(), c.shown);
    }
}

TEST(GenericIndicator, AnUnansweredMessageKeepsTheLastValueAndAnInactiveOneShowsNothing) {
    ValueSources sources;
    // Message order matters here: "none" comes before any answer and falls back to the off value,
    // while "gone" comes after aaaa and repeats its 3. The default addition gives 16, and the
    // coefficients 2 and 1 make it 18.
    sources.values = {{"aaaa", 3.0f}};
    auto indicator = genericFrom<CGenericIndicator>(
        "<offV>\n10\n" + valueMessage("none") + valueMessage("aaaa") + valueMessage("gone") +
            "<cvrt>\n<bgno>\n<coef>\n2 1\n<endo>\n",
        sources);
    float step = 0.1f;
    indicator->poll(step);
    // none: the off value 10; aaaa: 3; gone: 3 again.
    EXPECT_FLOAT_EQ(indicator->getIndication(), 2.0f + 10.0f + 3.0f + 3.0f);
    // Inactive means the input is 0, not that the conversion is skipped, so the constant
    // coefficient 2 still shows.
    indicator->setActive(0);
    indicator->poll(step);
    EXPECT_FLOAT_EQ(indicator->getIndication(), 2.0f) << "convert(0)";
}

TEST(GenericIndicator, AnswersItsIndicationUnderItsAlias) {
    ValueSources sources;
    auto indicator = genericFrom<CGenericIndicator>("<alia>\noilT\n", sources);
    // A value set under the alias is read back under indn, which shows that both names reach the
    // same indication.
    EXPECT_FLOAT_EQ(genericAnswer(*indicator, kMessageSetData, "oilT", 42.0f), 42.0f);
    EXPECT_FLOAT_EQ(genericAnswer(*indicator, kMessageGetData, "indn", 0.0f), 42.0f);
    EXPECT_FLOAT_EQ(genericAnswer(*indicator, kMessageSetData, "offV", 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(indicator->offset, 5.0f);
    // An operator used as a data tag answers 1 while it is the current operation; here it is the
    // default one. Setting an operator tag selects it even when the value sent is 0.
    EXPECT_FLOAT_EQ(genericAnswer(*indicator, kMessageGetData, "++++", 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(genericAnswer(*indicator, kMessageSetData, "****", 0.0f), 0.0f);
    EXPECT_STREQ(indicator->operation, "****") << "whatever the value sent";
    int handled = -1;
    // A message for a group other than the unit's own is refused with 0.
    EventMessage other = addressed("othr", "indn");
    EXPECT_EQ(indicator->receiveMessage(kMessageGetData, other.group, other), 0);
    genericAnswer(*indicator, kMessageGetData, "abs_", 0.0f, &handled);
    EXPECT_EQ(handled, 1);
}

TEST(GenericMonitor, ComparesTheCombinedValue) {
    struct Case {
        const char* comparator;
        float value;
        int on;
    } cases[] = {
        {"BTWN", 20.0f, 1}, {"BTWN", 20.5f, 0}, {"BTWN", 10.0f, 1}, {"XEED", 20.0f, 0}, {"XEED", 20.5f, 1},
        {"XEED", 9.5f, 1},  {".GT.", 15.0f, 0}, {".GE.", 15.0f, 1}, {".LT.", 14.0f, 1}, {".LE.", 16.0f, 0},
        {".EQ.", 15.0f, 1}, {".NE.", 15.0f, 0}, {"UNKN", 15.0f, 0},
    };
    // The limits are 10 and 20 and the comparator value is 15. BTWN includes both ends, while XEED
    // needs a value strictly outside them: 20 is off, 20.5 and 9.5 are on. An unknown comparator
    // gives 0.
    ValueSources sources;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.comparator) + " " + std::to_string(c.value));
        sources.values = {{"aaaa", c.value}};
        auto monitor = genericFrom<CGenericMonitor>(
            "<loLm>\n10\n<hiLm>\n20\n<comp>\n15\n<" + std::string(c.comparator) + ">\n" + valueMessage("aaaa"),
            sources);
        float step = 0.1f;
        monitor->poll(step);
        EXPECT_EQ(monitor->getState(), c.on);
    }
}

TEST(GenericMonitor, TwoOrThreeMessagesGiveTheComparatorOrTheLimits) {
    ValueSources sources;
    // The first answer is the value compared; the later ones replace stored settings. The 50 read
    // from the description below is overwritten by the second answer, 2.
    sources.values = {{"aaaa", 5.0f}, {"bbbb", 2.0f}, {"cccc", 8.0f}};
    // Two answers with no operator: 5 is compared with 2, which became the comparator value.
    auto two = genericFrom<CGenericMonitor>("<comp>\n50\n<.GT.>\n" + valueMessage("aaaa") + valueMessage("bbbb"),
                                            sources);
    float step = 0.1f;
    two->poll(step);
    EXPECT_FLOAT_EQ(two->comparatorValue, 2.0f);
    EXPECT_EQ(two->getState(), 1);
    // Three: the limits 2 and 8; 5 is between them.
    auto three = genericFrom<CGenericMonitor>("<BTWN>\n" + valueMessage("aaaa") + valueMessage("bbbb") +
                                                  valueMessage("cccc") + valueMessage("none"),
                                              sources);
    // The fourth message gets no answer and leaves the limits taken from the second and third as
    // they are.
    three->poll(step);
    EXPECT_FLOAT_EQ(three->lowLimit, 2.0f);
    EXPECT_FLOAT_EQ(three->highLimit, 8.0f);
    EXPECT_EQ(three->getState(), 1);
    // An operator adds the second answer: 5 + 2 = 7 against 6.
    auto added = genericFrom<CGenericMonitor>(
        "<++++>\n<comp>\n6\n<.GT.>\n" + valueMessage("aaaa") + valueMessage("bbbb"), sources);
    // With an operator present the second answer goes into the value, so the comparator value
    // keeps the 6 it was read with.
    added->poll(step);
    EXPECT_FLOAT_EQ(added->comparatorValue, 6.0f);
    EXPECT_EQ(added->getState(), 1);
}

TEST(GenericMonitor, KeepsItsStateWhileItsSourceIsOff) {
    ValueSources sources;
    sources.values = {{"aaaa", 5.0f}};
    auto monitor = genericFrom<CGenericMonitor>("<swch>\npowr\n<comp>\n9\n<.GT.>\n" + valueMessage("aaaa"), sources);
    // A plain dependent serves as the power source, so its activity can be switched by hand
    // between polls.
    CDependent power;
    power.setActive(0);
    monitor->addIndependent(&power);
    ASSERT_EQ(monitor->getState(), 1);
    float step = 0.1f;
    monitor->poll(step);
    EXPECT_EQ(monitor->getState(), 1) << "5 > 9 is false, but the source is off";
    power.setActive(1);
    monitor->poll(step);
    EXPECT_EQ(monitor->getState(), 0);
}

TEST(GenericMonitor, AnswersAndSwitchesItsComparator) {
    ValueSources sources;
    auto monitor = genericFrom<CGenericMonitor>("<.GT.>\n", sources);
    // A comparator tag answers 1 for the current comparator and 0 for another. Setting one
    // switches to it and sends back the value given, while a limit tag stores the value.
    EXPECT_FLOAT_EQ(genericAnswer(*monitor, kMessageGetData, ".GT.", 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(genericAnswer(*monitor, kMessageGetData, ".LT.", 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(genericAnswer(*monitor, kMessageSetData, ".LT.", 7.0f), 7.0f);
    EXPECT_STREQ(monitor->comparator, ".LT.");
    EXPECT_FLOAT_EQ(genericAnswer(*monitor, kMessageSetData, "hiLm", 3.5f), 3.5f);
    EXPECT_FLOAT_EQ(monitor->highLimit, 3.5f);
    EXPECT_FLOAT_EQ(genericAnswer(*monitor, kMessageGetData, "comp", 0.0f), 0.0f);
}

TEST(GenericMonitor, WritesItsLimitsEvenWhenZero) {
    ValueSources sources;
    auto monitor = genericFrom<CGenericMonitor>("<---->\n<abs_>\n<XEED>\n", sources);
    const std::string written = bodyText(*monitor);
    // The positions are compared because order is part of the check: low limit, high limit,
    // comparator value, then the comparator. Zero values must be present too.
    const std::size_t low = written.find("<loLm> -- Low Limit --\n0");
    const std::size_t high = written.find("<hiLm> -- High Limit --\n0");
    const std::size_t comp = written.find("<comp> -- Comparator Value --\n0");
    const std::size_t xeed = written.find("<XEED> -- Value > LoLimit OR Value > HiLimit --");
    EXPECT_NE(written.find("<----> -- Value1 - Value2 --\n<abs_> -- Absolute Value1 --"), std::string::npos);
    ASSERT_NE(low, std::string::npos);
    EXPECT_LT(low, high);
    EXPECT_LT(high, comp);
    EXPECT_LT(comp, xeed);
    ASSERT_NE(xeed, std::string::npos);
    // Reading the written text back shows that the comments inside it do not disturb the tags.
    auto reread = genericFrom<CGenericMonitor>(written, sources);
    EXPECT_STREQ(reread->comparator, "XEED");
    EXPECT_EQ(reread->absolute, 1);
}

}  // namespace
