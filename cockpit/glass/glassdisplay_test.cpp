/*
 * Checks a glass display in its role as an aircraft subsystem: finding sources on connect,
 * answering for itself, stepping its brightness, following power, being cloned and falling back to
 * the owner's speed. The fixture wires one vehicle to a panel and a navigation gauge, which the
 * display reaches by messages through its owner. Links are read from text before connect() is
 * called, because connect() looks up the sources they name.
 */
#include "cockpit/glass/glassdisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/navigationgage.h"
#include "support/tag.h"

namespace {

// Its body velocity set by the test.
class CMovingOfferingVehicle : public COfferingVehicle {
public:
    void setForwardSpeed(double feetPerSecond) { velocityBody_.z = feetPerSecond; }
};

// A display on a vehicle that forwards its messages to an autopilot panel and a navigation
// gauge, the way a loaded aircraft's subsystems answer.
class GlassDisplayTest : public ::testing::Test {
protected:
    GlassDisplayTest() {
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        gauge.setUnitId(makeTag("navg"));
        gauge.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        vehicle.addReceiver(&gauge);
        display.setUnitId(makeTag("cpfd"));
        display.setOwner(&vehicle);
    }
    // The vehicle is declared first and so destroyed last. Taking the receivers out here keeps it
    // from holding pointers to a gauge and a panel that are already gone.
    ~GlassDisplayTest() override {
        vehicle.removeReceiver(&gauge);
        vehicle.removeReceiver(&panel);
    }
    static std::string link(const char* tag, const char* group) {
        return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + group + "'\n<endo>\n";
    }
    // The 7 is a marker: an answer that writes 0 can be told from one that leaves the value alone.
    EventMessage getd(std::uint32_t group) {
        EventMessage m;
        m.group = group;
        m.setIntValue(7);
        return m;
    }

    CMovingOfferingVehicle vehicle;
    CAutopilotPanel panel;
    CNavigationGage gauge;
    CGlassDisplay display{makeTag("cpfd")};
};

TEST_F(GlassDisplayTest, ConnectFindsSourcesOfTheirOwnClassAndActivates) {
    readFromText(display, "<bgno>\n" + link("ap__", "appl") + "<endo>\n");
    display.connect();
    EXPECT_EQ(display.autopilotPanel(), &panel);
    EXPECT_EQ(display.ready(), 1);

    // The panel's link answered by a navigation gauge: not an autopilot panel, no source.
    CGlassDisplay wrong(makeTag("cpfd"));
    wrong.setOwner(&vehicle);
    readFromText(wrong, "<bgno>\n" + link("ap__", "navg") + "<endo>\n");
    wrong.connect();
    // The link must have been read and its message kept; otherwise the null panel below would only
    // show that nothing was asked.
    ASSERT_NE(wrong.sourceMessage(CGlassDisplay::kAutopilotSource), nullptr);
    EXPECT_EQ(wrong.autopilotPanel(), nullptr);

    CGlassDisplay bare(makeTag("cpfd"));
    bare.setOwner(&vehicle);
    bare.connect();
    // With no links read, each source stays null, yet connecting still makes the display ready.
    for (int i = 0; i < CGlassDisplay::kSourceCount; ++i) EXPECT_EQ(bare.source(i), nullptr) << i;
    EXPECT_EQ(bare.ready(), 1);
}

TEST_F(GlassDisplayTest, GetdAddressedToTheDisplayIsAnsweredWithZeroAndTheDisplay) {
    EventMessage asked = getd(makeTag("cpfd"));
    EXPECT_EQ(display.receiveMessage(kMessageGetData, asked.group, asked), 1);
    // The responder is compared as a CEventHandler reached through the CDependent base.
    // CGlassSurface is the first base, so that part need not share the display's own address.
    EXPECT_EQ(asked.responder, static_cast<CEventHandler*>(static_cast<CDependent*>(&display)));
    EXPECT_EQ(asked.dataType, msgtype::intType);
    EXPECT_EQ(asked.intValue(), 0);

    EventMessage readOnly = getd(makeTag("cpfd"));
    readOnly.readOnly = 1;
    EXPECT_EQ(display.receiveMessage(kMessageGetData, readOnly.group, readOnly), 1);
    EXPECT_NE(readOnly.responder, nullptr);
    EXPECT_EQ(readOnly.intValue(), 7) << "a read-only message keeps its value";

    EventMessage other = getd(makeTag("cnvd"));
    EXPECT_EQ(display.receiveMessage(kMessageGetData, other.group, other), 0) << "not ours: refused";
    EXPECT_EQ(other.responder, nullptr);
}

TEST_F(GlassDisplayTest, BrightnessStepsStayWithinZeroAndOne) {
    // A step is 0.05: two up from 0.5 give 0.6, while two down from 0.05 would reach -0.05 and
    // have to stop at 0.
    const struct {
        float from;
        int brighter, dimmer;
        float expected;
    } cases[] = {{1.0f, 1, 0, 1.0f}, {0.05f, 0, 2, 0.0f}, {0.5f, 2, 0, 0.6f}, {0.0f, 0, 1, 0.0f}};
    for (const auto& c : cases) {
        display.setBrightness(c.from);
        for (int i = 0; i < c.brighter; ++i) display.brighter();
        for (int i = 0; i < c.dimmer; ++i) display.dimmer();
        EXPECT_NEAR(display.brightness(), c.expected, 1e-6f) << "from " << c.from;
        // The tolerance above would let a tiny negative through, so the lower bound is checked
        // exactly.
        EXPECT_GE(display.brightness(), 0.0f);
    }
}

TEST_F(GlassDisplayTest, PollFollowsTheSubsystemsActivity) {
    float step = 0.1f;
    EXPECT_EQ(display.on(), 1);
    // A change of activity reaches on() through poll(), so each change here is followed by one.
    display.setActive(0);
    display.poll(step);
    EXPECT_EQ(display.on(), 0) << "unpowered";
    display.setActive(1);
    display.poll(step);
    EXPECT_EQ(display.on(), 1) << "powered again";
}

TEST_F(GlassDisplayTest, AClonedDisplayCarriesItsLinksAddressedToItself) {
    readFromText(display, "<bgno>\n" + link("ap__", "appl") + link("alti", "altm") + "<endo>\n");
    // A new display starts with on() at 1. Bringing the original to 0 first means that only a
    // copied value can give 0 in the clone.
    display.setActive(0);
    float step = 0.1f;
    display.poll(step);
    std::unique_ptr<CDependent> copyPart(display.clone());
    auto* copy = dynamic_cast<CGlassDisplay*>(copyPart.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->classTag(), makeTag("cpfd")) << "the copied description overwrites the generic tag";
    EXPECT_EQ(copy->on(), 0);
    for (int i : {CGlassDisplay::kAutopilotSource, CGlassDisplay::kAltimeterSource}) {
        const EventMessage* m = copy->sourceMessage(i);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_NE(m, display.sourceMessage(i));
        EXPECT_EQ(m->group, display.sourceMessage(i)->group);
        // The messages are copies with a new receiver: one still naming the original would not
        // belong to the clone that owns it.
        EXPECT_EQ(m->receiver, static_cast<CEventHandler*>(copyPart.get())) << i;
    }
    EXPECT_EQ(copy->sourceMessage(CGlassDisplay::kAirspeedSource), nullptr);
    copy->setOwner(&vehicle);
    copy->connect();
    EXPECT_EQ(copy->autopilotPanel(), &panel);
}

TEST_F(GlassDisplayTest, AirspeedWithoutAnIndicatorIsTheOwnersForwardSpeedInKnots) {
    // 168.9 ft/s must read 100 knots to within 0.001, which holds for a divisor of 1.689; the
    // finer 1.68781 would give about 100.07 and fail.
    vehicle.setForwardSpeed(168.9);
    EXPECT_NEAR(display.indicatedAirspeed(), 100.0f, 1e-3f);
}

}  // namespace
