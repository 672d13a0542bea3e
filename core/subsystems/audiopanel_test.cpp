/*
 * Checks both audio panels for what they load, save, clone and announce. Templates run the same
 * checks on each class, and the toPanel overloads hide the difference in addressing. Panels are
 * filled from description text, then compared by switch index, by saved text or by the notices a
 * listener receives.
 */
#include "core/subsystems/audiopanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// The unit id "audi" is what the newer panel is addressed by and what both panels put in their
// notices.
std::string withSwitches(const std::string& lines) { return "<bgno>\n<unId>\naudi\n" + lines + "<endo>\n"; }

// The lines a situation save writes after the dependent's part.
template <class Panel>
std::string savedSwitches(Panel& panel) {
    // Copies only the dependent's part into a plain CDependent and saves that too. Its length
    // tells where the switches begin, which works only while the panel writes the dependent's part
    // first and unchanged.
    CDependent plain;
    static_cast<CDependent&>(plain) = panel;
    return bodyText(panel, "levl").substr(bodyText(plain, "levl").size());
}

template <class Panel>
void checkSavesOnlyWhatIsOn() {
    Panel panel;
    // "mics" is index 1 and carries the value 2; "pCm1" is index 12 and is a bare flag, which
    // reads as 1.
    readText(panel, withSwitches("<mics>\n2\n<pCm1>\n"));
    EXPECT_EQ(savedSwitches(panel), "<mics> -- MIC Select --\n2\n<pCm1> -- COM1 on headphones --\n");
    EXPECT_EQ(bodyText(panel, "sveh").find("pCm1"), std::string::npos) << "a description carries no switches";
    Panel again;
    // Reads the saved text into a fresh panel, so a switch that was not written has to come out as
    // 0.
    readText(again, "<bgno>\n" + bodyText(panel, "levl") + "<endo>\n", "levl");
    for (int i = 0; i < CAudioSwitches::kCount; ++i)
        EXPECT_EQ(again.switches.values[i], i == 1 ? 2 : i == 12 ? 1 : 0) << i;
    // The clone belongs to the caller, so the unique_ptr deletes it.
    const std::unique_ptr<Panel> copy(panel.clone());
    EXPECT_EQ(copy->switches.values[1], 2);
    EXPECT_EQ(copy->switches.values[12], 1);
    EXPECT_EQ(copy->unitId(), makeTag("audi"));
}

TEST(AudioPanel, SavesOnlyTheSwitchesThatAreOn) { checkSavesOnlyWhatIsOn<CAudioPanel>(); }
TEST(AudioPanelV1, SavesOnlyTheSwitchesThatAreOn) { checkSavesOnlyWhatIsOn<CAudioPanelV1>(); }

TEST(AudioPanelV1, StartsWithTheDescribedSwitchesOn) {
    CAudioPanelV1 panel;
    readText(panel, withSwitches("<sCm1>\n<pCm1>\n"));
    for (int i = 0; i < CAudioSwitches::kCount; ++i)
        EXPECT_EQ(panel.switches.values[i], i == 3 || i == 12 ? 1 : 0) << i;
}

// A set or get to each panel in its own addressing: the newer by unit id and data tag, the
// older by the switch's tag as GROUP.
EventMessage toPanel(const CAudioPanel&, const char* tag) { return addressed("audi", tag, hardware::SWITCH); }
// The unit is left at its default, which the panel numbered 2 in the test below still has to
// answer.
EventMessage toPanel(const CAudioPanelV1&, const char* tag) {
    EventMessage m;
    m.group = makeTag(tag);
    return m;
}

template <class Panel>
void checkAnnouncesEachChangeOnce() {
    Panel panel;
    readText(panel, withSwitches("<uNum>\n2\n<sCm1>\n"));
    // Announcements are prepared before the listener joins and before the first set.
    panel.prepareMessages();
    CChangeNoticeRecorder listener;
    panel.addReceiver(&listener);
    const struct {
        const char* tag;
        std::int32_t value;
        // The last number is the running total of notices. sCm1 is already 1 from the description,
        // so setting it to 1 adds none; pNv2 going from 0 to 1 adds one and its repeat none; mics
        // to 3 and sCm1 to 0 add one each, giving 3.
        int changes;
    } steps[] = {{"sCm1", 1, 0}, {"pNv2", 1, 1}, {"pNv2", 1, 1}, {"mics", 3, 2}, {"sCm1", 0, 3}};
    for (const auto& s : steps) {
        EventMessage m = toPanel(panel, s.tag);
        m.setIntValue(s.value);
        ASSERT_EQ(panel.receiveMessage(kMessageSetData, m.group, m), 1) << s.tag;
        EXPECT_EQ(m.responder, nullptr) << "a set has no answer";
        EXPECT_EQ(listener.changes(), s.changes) << s.tag;
        EventMessage get = toPanel(panel, s.tag);
        ASSERT_EQ(panel.receiveMessage(kMessageGetData, get.group, get), 1);
        EXPECT_EQ(get.intValue(), s.value) << s.tag;
    }
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{1, 3, 0}));
    EventMessage other = toPanel(panel, "sCm1");
    // The panel is unit 2, so unit 3 must get 0 even though the switch is known.
    other.setAddressPart(kAddressUnit, 3);
    EXPECT_EQ(panel.receiveMessage(kMessageGetData, other.group, other), 0) << "another unit's";
    // The listener is declared after the panel and is destroyed first, so it has to leave the
    // receiver list before the scope ends.
    panel.removeReceiver(&listener);
}

TEST(AudioPanel, AnnouncesEachChangeOnce) { checkAnnouncesEachChangeOnce<CAudioPanel>(); }
TEST(AudioPanelV1, AnnouncesEachChangeOnce) { checkAnnouncesEachChangeOnce<CAudioPanelV1>(); }

// What the change notice says: the panel's unit id, the switch as data tag, SWITCH, unit.
class CNoticeAddress : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Keeps a copy of the latest change notice, so its address can be checked after the call
        // that sent it has returned.
        if (id == makeTag("chan")) last = message;
        return 0;
    }
    EventMessage last;
};

TEST(AudioPanelV1, ChangeNoticeNamesTheSwitch) {
    CAudioPanelV1 panel;
    readText(panel, withSwitches("<uNum>\n2\n"));
    panel.prepareMessages();
    CNoticeAddress listener;
    panel.addReceiver(&listener);
    EventMessage m = toPanel(panel, "pNv2");
    m.setIntValue(1);
    panel.receiveMessage(kMessageSetData, m.group, m);
    // The older panel takes requests with the switch as group, but its notices carry the unit id
    // there and name the switch in the data tag.
    EXPECT_EQ(listener.last.group, makeTag("audi"));
    EXPECT_EQ(static_cast<std::uint32_t>(listener.last.addressPart(kAddressDataTag)), makeTag("pNv2"));
    EXPECT_EQ(listener.last.addressPart(kAddressHardware), hardware::SWITCH);
    EXPECT_EQ(listener.last.addressPart(kAddressUnit), 2);
    panel.removeReceiver(&listener);
}

}  // namespace
