#include "cockpit/gauges/radiogauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/testing/framestep_testing.h"
#include "core/input/testing/input_testing.h"
#include "core/radio/rnavradio.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// Knob area 10..20 x 10..20, swap area 30..40 x 10..20, bound to the radio "rad1".
const std::string kRadioNavHead = "<conn>\nrad1\n<knob>\n10\n10\n20\n20\n<swap>\n30\n10\n40\n20\n";
std::string radioCommHead(const std::string& art) {
    return "<conn>\nrad1\n<knob>\n10\n10\n20\n20\n<swap>\n30\n10\n40\n20\n" + art + "\n";
}

constexpr int kRadioLeft = 1, kRadioRight = 2;

long radioKhz(const CFreq& frequency) { return static_cast<long>(frequency.toKHz()); }

// The nav and comm heads share their knob and swap: each case runs on both.
class RadioHeadTest : public ::testing::Test {
protected:
    ScopedCockpitWorld world;
    CRadioTestVehicle vehicle;
    CPoweredNavRadio nav;
    CPoweredCommRadio com;

    std::unique_ptr<CNavRadioGauge> navHead() {
        vehicle.offer("rad1", &nav);
        auto head = gaugeFromBody<CNavRadioGauge>(kRadioNavHead);
        head->connect(&vehicle, nullptr);
        head->update();
        return head;
    }
    std::unique_ptr<CCommRadioGauge> commHeadOn() {
        vehicle.offer("rad1", &com);
        auto head = gaugeFromBody<CCommRadioGauge>(radioCommHead(""));
        head->connect(&vehicle, nullptr);
        head->update();
        return head;
    }
};

// Press, `drags` repeats of the held press (one frame step each), the frequencies reached.
template <class Head>
std::vector<long> holdRadioKnob(Head& head, CRadio& radio, int buttons, int drags) {
    std::vector<long> seen;
    CEventHandler* target = nullptr;
    EXPECT_EQ(head.mouseDown(15, 15, buttons, &target), 1);
    EXPECT_EQ(target, static_cast<CEventHandler*>(&head));
    seen.push_back(radioKhz(radio.activeCopy()));
    for (int i = 0; i < drags; ++i) {
        head.mouseDrag(15, 15, buttons);
        seen.push_back(radioKhz(radio.activeCopy()));
    }
    return seen;
}

}  // namespace

// 1/64 s frames: a step at the press, then at the first repeat past 1/16 s (the fifth frame,
// as the fourth only reaches it), the repeat time then back to 1/16 s.
TEST_F(RadioHeadTest, ARightPressOnTheKnobStepsUpAtOnceThenEverySixteenthOfASecond) {
    ScopedFrameStep step(1024);
    nav.setFrequency(CFreq(110.0), 0);
    com.setFrequency(CFreq(120.0), 0);
    const std::vector<long> navExpected = {110050, 110050, 110050, 110050, 110050, 110100,
                                           110100, 110100, 110100, 110100, 110150};
    auto navGauge = navHead();
    EXPECT_EQ(holdRadioKnob(*navGauge, nav, kRadioRight, 10), navExpected);
    auto comGauge = commHeadOn();
    const std::vector<long> comExpected = {120050, 120050, 120050, 120050, 120050, 120100};
    EXPECT_EQ(holdRadioKnob(*comGauge, com, kRadioRight, 5), comExpected);
}

TEST_F(RadioHeadTest, TheLeftButtonStepsDownAndWrapsBelowTheBandToItsTop) {
    nav.setFrequency(CFreq(108.0), 0);
    auto gauge = navHead();
    CEventHandler* target = nullptr;
    ASSERT_EQ(gauge->mouseDown(15, 15, kRadioLeft, &target), 1);
    EXPECT_EQ(radioKhz(nav.activeCopy()), 117950);
    com.setFrequency(CFreq(121.5), 0);
    auto comGauge = commHeadOn();
    ASSERT_EQ(comGauge->mouseDown(10, 20, kRadioLeft, &target), 1);  // borders belong to the area
    EXPECT_EQ(radioKhz(com.activeCopy()), 121450);
}

// A release over the knob starts the next press afresh; one elsewhere keeps the time left.
TEST_F(RadioHeadTest, AReleaseOffTheKnobKeepsTheRepeatTimeForTheNextPress) {
    ScopedFrameStep step(1024);
    nav.setFrequency(CFreq(110.0), 0);
    auto gauge = navHead();
    CEventHandler* target = nullptr;
    gauge->mouseDown(15, 15, kRadioRight, &target);
    gauge->mouseUp(100, 100, kRadioRight);
    EXPECT_EQ(gauge->knobRepeat, 4096);
    gauge->mouseDown(15, 15, kRadioRight, &target);
    EXPECT_EQ(radioKhz(nav.activeCopy()), 110050) << "the remainder has not run out";
    gauge->mouseUp(15, 15, kRadioRight);
    EXPECT_EQ(gauge->knobRepeat, 0);
    gauge->mouseDown(15, 15, kRadioRight, &target);
    EXPECT_EQ(radioKhz(nav.activeCopy()), 110100);
}

// The swap is decided where the button comes up: over the swap area it swaps, over the knob
// it only tunes the active frequency again, elsewhere nothing.
TEST_F(RadioHeadTest, TheSwapHappensOnlyWhenReleasedOverTheSwapArea) {
    const struct {
        int upX, upY;
        bool swapped;
    } cases[] = {{35, 15, true}, {40, 20, true}, {15, 15, false}, {100, 15, false}};
    // The same cases on each head, with frequencies of its radio's band.
    auto check = [&](CGauge& head, auto& radio, double active, double standby) {
        for (const auto& c : cases) {
            radio.setFrequency(CFreq(active), 0);
            radio.setFrequency(CFreq(standby), 1);
            CEventHandler* target = nullptr;
            EXPECT_EQ(head.mouseDown(35, 15, kRadioLeft, &target), 1);
            EXPECT_EQ(head.mouseUp(c.upX, c.upY, kRadioLeft), 0);
            EXPECT_EQ(radioKhz(radio.activeCopy()), radioKhz(CFreq(c.swapped ? standby : active))) << c.upX;
            EXPECT_EQ(radioKhz(radio.standbyCopy()), radioKhz(CFreq(c.swapped ? active : standby))) << c.upX;
        }
    };
    auto navGauge = navHead();
    check(*navGauge, nav, 110.0, 112.5);
    auto comGauge = commHeadOn();
    check(*comGauge, com, 120.0, 121.5);
}

TEST_F(RadioHeadTest, TheHeadAsksTheVehicleForItsConnectionEveryFrameAndTakesOnlyItsClass) {
    CRNavRadio rnav;
    rnav.setActive(1);
    vehicle.offer("rad1", &nav);
    vehicle.offer("rnav", &rnav);
    vehicle.offer("com1", &com);
    auto gauge = gaugeFromBody<CNavRadioGauge>(kRadioNavHead);
    gauge->connect(&vehicle, nullptr);
    gauge->update();
    gauge->update();
    EXPECT_EQ(vehicle.requests, 2);
    EXPECT_EQ(vehicle.lastHardware, 0);
    EXPECT_EQ(gauge->radio, &nav);
    EXPECT_EQ(gauge->message.value.pointer(), nullptr) << "the message keeps no address of the slot";

    // Nobody answers: the radio found last stays.
    vehicle.silent = true;
    gauge->update();
    EXPECT_EQ(gauge->radio, &nav);
    vehicle.silent = false;

    const struct {
        const char* connection;
        bool navTakes, commTakes;
    } cases[] = {{"rad1", true, false}, {"rnav", false, false}, {"com1", false, true}, {"none", false, false}};
    for (const auto& c : cases) {
        auto navGauge = gaugeFromBody<CNavRadioGauge>("<conn>\n" + std::string(c.connection) + "\n<knob>\n10\n10\n20\n20\n");
        auto comGauge = gaugeFromBody<CCommRadioGauge>("<conn>\n" + std::string(c.connection) + "\n<knob>\n10\n10\n20\n20\n");
        for (CGauge* head : {static_cast<CGauge*>(navGauge.get()), static_cast<CGauge*>(comGauge.get())}) {
            head->connect(&vehicle, nullptr);
            head->update();
        }
        EXPECT_EQ(navGauge->radio != nullptr, c.navTakes) << c.connection;
        EXPECT_EQ(comGauge->radio != nullptr, c.commTakes) << c.connection;
        CEventHandler* target = nullptr;
        EXPECT_EQ(navGauge->mouseDown(15, 15, kRadioRight, &target), c.navTakes ? 1 : 0) << c.connection;
        EXPECT_EQ(comGauge->mouseDown(15, 15, kRadioRight, &target), c.commTakes ? 1 : 0) << c.connection;
    }
}

TEST_F(RadioHeadTest, AnInactiveRadioOrUnsetAreasTakeNoClicks) {
    auto gauge = navHead();
    nav.setActive(0);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(15, 15, kRadioRight, &target), 0);
    EXPECT_EQ(target, nullptr);
    nav.setActive(1);
    nav.setFrequency(CFreq(110.0), 0);

    // A head whose file sets neither area: no point of the gauge is in either, 0, 0 included.
    auto bare = gaugeFromBody<CCommRadioGauge>("<conn>\nrad1\n<size>\n0\n0\n50\n50\n");
    vehicle.offer("rad1", &com);
    bare->connect(&vehicle, nullptr);
    bare->update();
    ASSERT_EQ(bare->radio, &com);
    for (int p : {0, -1, 25})
        EXPECT_EQ(bare->mouseDown(p, p, kRadioRight, &target), 0) << p;
    EXPECT_EQ(bare->setCursor(0, 0), 0);
}

// The comm head shows its pressed swap button for one drawn frame per press; a head without
// swap art draws nothing.
TEST_F(RadioHeadTest, TheCommHeadShowsItsPressedSwapArtForOneFrame) {
    ScopedDrawState drawState;
    pbmfiles::writePbm("art/swapdown.pbm", pbmfiles::solid(3, 2, 7));
    vehicle.offer("rad1", &com);
    auto gauge = gaugeFromBody<CCommRadioGauge>(radioCommHead("swapdown.pbm"));
    auto bare = gaugeFromBody<CCommRadioGauge>(radioCommHead(""));
    ASSERT_FALSE(gauge->swapArt.isEmpty());
    EXPECT_TRUE(bare->swapArt.isEmpty());
    for (CCommRadioGauge* head : {gauge.get(), bare.get()}) {
        head->connect(&vehicle, nullptr);
        head->update();
        head->setDrawOffset(2, 1);
    }
    auto pressAndDraw = [&](CCommRadioGauge& head) {
        CEventHandler* target = nullptr;
        EXPECT_EQ(head.mouseDown(32, 12, kRadioLeft, &target), 1);
        head.drawNeedles();
    };
    {
        MappedFrame frame(64, 48, 8);
        setClipWindow(0, 0, 63, 47);
        pressAndDraw(*bare);
        EXPECT_TRUE(frame.lit().empty());
    }
    {
        MappedFrame frame(64, 48, 8);
        setClipWindow(0, 0, 63, 47);
        pressAndDraw(*gauge);
        EXPECT_EQ(frame.pixel(32, 11), 7u);  // swap left + 2, swap top + 1
        EXPECT_EQ(frame.pixel(34, 12), 7u);
        EXPECT_EQ(frame.lit().size(), 6u);
    }
    MappedFrame next(64, 48, 8);
    setClipWindow(0, 0, 63, 47);
    gauge->drawNeedles();
    EXPECT_TRUE(next.lit().empty()) << "one frame per press";

    // A radio switched off shows nothing, whatever was pressed.
    gauge->commFlags |= CCommRadioGauge::kSwapPressed;
    com.setActive(0);
    gauge->drawNeedles();
    EXPECT_TRUE(next.lit().empty());
}

TEST_F(RadioHeadTest, TheCommHeadListsItsSwapArtWithItsPictures) {
    pbmfiles::writePbm("art/swapdown.pbm", pbmfiles::solid(3, 2, 7));
    pbmfiles::writePbm("art/face.pbm", pbmfiles::solid(4, 4, 3));
    auto gauge = gaugeFromBody<CCommRadioGauge>("<bmap>\nface.pbm\n0\n0\n" + radioCommHead("swapdown.pbm"));
    StringList files;
    gauge->findArtFiles(files);
    std::vector<std::string> names;
    for (std::uint32_t i = 1; i <= files.count(); ++i) names.emplace_back(files.at(i)->text());
    EXPECT_EQ(names, (std::vector<std::string>{"art\\FACE.PBM", "art\\SWAPDOWN.PBM"}));

    // A copy loads its own swap art.
    CCommRadioGauge copy(*gauge);
    EXPECT_FALSE(copy.swapArt.isEmpty());
    EXPECT_NE(copy.swapArt.runData, gauge->swapArt.runData);
}

// ---- groups ----

namespace {

class CRadioMemberGauge : public CGauge {
public:
    explicit CRadioMemberGauge(const char* id) { std::copy(id, id + 4, uniqueId); }
    void startHold() override {
        CGauge::startHold();
        ++holds;
    }
    void receiveNotice(int notice) override { notices.push_back(notice); }
    int holds = 0;
    std::vector<int> notices;
};

class RadioGroupTest : public ::testing::Test {
protected:
    RadioGroupTest() {
        for (const char* id : {"nv_1", "nv_2", "cm_1"}) {
            auto* gauge = new CRadioMemberGauge(id);
            panel.gauges.append(gauge);
            members.push_back(gauge);
        }
        panel.gauges.append(new CRadioMemberGauge("\0\0\0\0"));  // a gauge without an id
    }
    // Adds the group to the panel (which owns it) after reading its body.
    template <class Group>
    Group& addGroup(const std::string& body) {
        auto* group = gaugeFromBody<Group>(body).release();
        group->connect(nullptr, &panel);
        panel.gauges.append(group);
        return *group;
    }

    ScopedKeyManager keys{true};
    ScopedControlState controls;
    CControlEventManager events;
    ScopedCockpitWorld world;
    // A panel loads its divider art when it is made.
    struct SDividerArt {
        SDividerArt() {
            for (const char* name : {"divileft.pbm", "divirght.pbm"})
                pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 10, 3));
        }
    } dividers;
    CCockpit panel;
    std::vector<CRadioMemberGauge*> members;
};

}  // namespace

TEST_F(RadioGroupTest, TwoMemberGroupsGatherTheirMembersOnceInTheOrderFound) {
    auto& navs = addGroup<CNavRadioGroup>("<nav1>\nnv_2\n<nav2>\nnv_1\n");
    auto& coms = addGroup<CCommRadioGroup>("<com1>\nxxxx\n<com2>\ncm_1\n");
    auto& adfs = addGroup<CADFRadioGroup>("");  // no ids: not even the gauge without one
    auto& xpds = addGroup<CTransponderRadioGroup>("<xpd1>\ncm_1\n<xpd2>\nnv_1\n");
    auto& lost = addGroup<CTransponderRadioGroup>("<xpd1>\nzzzz\n<xpd2>\nyyyy\n");
    for (int frame = 0; frame < 3; ++frame)
        for (CGauge* group : {static_cast<CGauge*>(&navs), static_cast<CGauge*>(&coms), static_cast<CGauge*>(&adfs),
                              static_cast<CGauge*>(&xpds), static_cast<CGauge*>(&lost)})
            group->update();
    ASSERT_EQ(navs.members.count(), 2u);
    EXPECT_EQ(navs.members.at(1), members[1]);
    EXPECT_EQ(navs.members.at(2), members[0]);
    ASSERT_EQ(coms.members.count(), 1u);
    EXPECT_EQ(coms.members.at(1), members[2]);
    EXPECT_EQ(adfs.members.count(), 0u);
    ASSERT_EQ(xpds.members.count(), 2u);
    EXPECT_EQ(xpds.members.at(1), members[2]);
    EXPECT_EQ(xpds.members.at(2), members[0]);
    EXPECT_EQ(lost.members.count(), 0u);
}

namespace {

void pressRadioKey(const char* id) { controlEventManager->dispatchKeyId(makeTag(id)); }

}  // namespace

TEST_F(RadioGroupTest, TheGroupKeyHoldsTheKeysAndARadioKeyHandsThemToThatMember) {
    controlEventManager = &events;
    auto& group = addGroup<CRadioGaugeGroup>("<rad1>\nnv_1\n<rad2>\ncm_1\n<key_>\nanav\n");
    group.setActive(1);
    for (int frame = 0; frame < 3; ++frame) group.update();
    ASSERT_EQ(group.members.count(), 2u);
    EXPECT_EQ(group.keyBindings->events().count(), 1u) << "binding every frame binds once";
    EXPECT_EQ(group.holdBindings->events().count(), 4u);

    pressRadioKey("anav");
    EXPECT_TRUE(group.isHolding());
    EXPECT_EQ(group.timer, CRadioGaugeGroup::kFocusTime);

    pressRadioKey("rad2");
    EXPECT_FALSE(group.isHolding());
    EXPECT_TRUE(members[2]->isHolding());
    EXPECT_EQ(members[2]->notices, std::vector<int>{static_cast<int>(makeTag("anav"))});

    // Only two members: the third radio key drops the focus and gives it to nobody.
    pressRadioKey("anav");
    EXPECT_FALSE(members[2]->isHolding());
    pressRadioKey("rad3");
    EXPECT_FALSE(group.isHolding());
    for (CRadioMemberGauge* member : members) EXPECT_FALSE(member->isHolding());
}

// 1/16 s frames divide the 5 s: the time-out reaches exactly 0 on the 80th drawn frame and the
// focus must end there, or the group would keep the keys for good.
TEST_F(RadioGroupTest, TheFocusEndsFiveSecondsAfterTheGroupKey) {
    ScopedFrameStep step(4096);
    controlEventManager = &events;
    auto& group = addGroup<CRadioGaugeGroup>("<rad1>\nnv_1\n<key_>\nanav\n");
    group.setActive(1);
    group.update();
    pressRadioKey("anav");
    for (int frame = 1; frame < 80; ++frame) group.drawNeedles();
    EXPECT_TRUE(group.isHolding());
    group.drawNeedles();
    EXPECT_FALSE(group.isHolding());
    EXPECT_EQ(group.timer, 0);
    pressRadioKey("rad1");
    EXPECT_FALSE(members[0]->isHolding()) << "the radio keys are off again";
}

// A key id the key set lacks would bind anew on every update.
TEST_F(RadioGroupTest, AnUnknownGroupKeyBindsNothing) {
    auto& group = addGroup<CRadioGaugeGroup>("<key_>\nzzzz\n");
    for (int frame = 0; frame < 5; ++frame) group.update();
    EXPECT_EQ(group.keyBindings->events().count(), 0u);
    EXPECT_EQ(group.holdBindings->events().count(), 4u);
}
