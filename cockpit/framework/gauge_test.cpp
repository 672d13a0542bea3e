/*
 * Exercises the gauge base class through a small probe subclass: panel-file reading, value
 * fetching, copying, drawing, help text, markers and input. Most gauges are built by wrapping a
 * few tag lines in a block and reading it as text, then checked by their public fields or by what
 * the probe recorded. Value tests connect the gauge to a vehicle with two fake subsystems, which
 * count the questions they get and answer for one group each. Several tests replace process-wide
 * state, such as the class registry, unit preferences, help font, frame buffer, key callback and
 * current folder. Those replacements must not outlive their test, so they are put back by scoped
 * members, fixture destructors or explicit restores.
 */
#include "cockpit/framework/gauge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/framework/testing/unit_preferences.h"
#include "core/base/table.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/byteimage.h"
#include "core/sim/vehicle.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/uifonts.h"

namespace {

// A gauge class of the tests' own, which records its draw passes and, when asked, takes presses.
class CProbeGauge : public CGauge {
public:
    static const SClassInfo probeRecord;
    const SClassInfo* classInfo() const override { return &probeRecord; }
    // Each draw pass appends one letter, so the string holds both the order and the number of
    // passes: one full draw reads "bno", a second would make it "bnobno".
    void drawBitmap() override { passes += 'b'; }
    void drawNeedles() override { passes += 'n'; }
    void drawOverlay() override { passes += 'o'; }
    // Keeps whether a target slot was passed, not the pointer, which may refer to a caller's
    // local. The press is recorded even when it is refused.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override {
        presses.push_back({px, py, buttons, target != nullptr});
        return takesPresses ? 1 : 0;
    }
    struct SPress {
        int x, y, buttons;
        bool withTarget;
    };
    std::string passes;
    std::vector<SPress> presses;
    bool takesPresses = false;
};
// The parent pointer is what makes CGauge follow CProbeGauge in the help lines; the tag is the one
// returned as the class signature and used to register the probe for creation.
const SClassInfo CProbeGauge::probeRecord("CProbeGauge", makeTag("prob"), nullptr, &CGauge::classRecord, 0);

// The body goes straight between the opening and closing tags, so a non-empty body must end in a
// newline or its last line would run into the closing tag. An empty body is fine and leaves the
// defaults.
std::unique_ptr<CProbeGauge> gaugeFromText(const std::string& body) {
    auto gauge = std::make_unique<CProbeGauge>();
    readFromText(*gauge, "<bgno>\n" + body + "<endo>\n");
    return gauge;
}

// A subsystem stand-in: answers 'getd' for its group with its value, as a real one records
// itself as the responder.
class CFakeSubsystem : public CEventHandler {
public:
    CFakeSubsystem(const char* groupTag, double answer) : group(makeTag(groupTag)), answer(answer) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Counted before the filter, so a question that is refused or meant for the other group
        // still shows up. The tests rely on this to tell who was asked, not just who answered.
        ++asked;
        if (!answering || id != kMessageGetData || message.group != group) return 0;
        // The address words are kept only for an accepted question; they show that the gauge's two
        // user numbers travelled with it.
        seenHardware = message.addressPart(kAddressHardware);
        seenEngine = message.addressPart(kAddressEngine);
        // Replies with a double whatever type the gauge asked for; a gauge of type INT reads 28.0
        // back as 28. Passing this makes the subsystem the message's responder.
        message.replyDouble(this, answer);
        return 1;
    }
    std::uint32_t group;
    double answer;
    bool answering = true;
    int asked = 0;
    std::int32_t seenHardware = 0, seenEngine = 0;
};

}  // namespace

// ---- panel-file tags ----

TEST(GaugeTags, TheCentreDefaultsToHalfTheSizeOnlyWhenNoneIsGiven) {
    // Halves are whole numbers: 64 and 65 both give 32, and 9 gives 4. In the last case a centre
    // of 0, 0 read before the size counts as not given, so the size still fills it in.
    const struct {
        const char* body;
        int centreX, centreY;
    } cases[] = {
        {"<size>\n10\n20\n64\n65\n", 32, 32},
        {"<size>\n10\n20\n64\n65\n<cntr>\n5\n7\n", 5, 7},
        {"<cntr>\n0\n0\n<size>\n0\n0\n9\n9\n", 4, 4},
    };
    for (const auto& c : cases) {
        const auto gauge = gaugeFromText(c.body);
        EXPECT_EQ(gauge->centreX, c.centreX) << c.body;
        EXPECT_EQ(gauge->centreY, c.centreY) << c.body;
    }
}

// A word that matches nothing leaves the default, real for the type and 0 for the unit. The
// comparison is case-sensitive, and the spelling that selects unit 8 is CELCIUS. INTPTR and
// CHARPTR also end up as real.
TEST(GaugeTags, DataTypeAndUnitWordsMatchExactly) {
    const struct {
        const char* tag;
        const char* word;
        std::uint32_t dataType;
        int unit;
    } cases[] = {
        {"dtyp", "CHAR", msgtype::charType, 0},   {"dtyp", "INT", msgtype::intType, 0},
        {"dtyp", "REAL", msgtype::real, 0},       {"dtyp", "INTPTR", msgtype::real, 0},
        {"dtyp", "CHARPTR", msgtype::real, 0},    {"dtyp", "int", msgtype::real, 0},
        {"unit", "FEET", msgtype::real, 1},       {"unit", "feet", msgtype::real, 0},
        {"unit", "CELCIUS", msgtype::real, 8},    {"unit", "CELSIUS", msgtype::real, 0},
        {"unit", "ANGULARDEGREES", msgtype::real, 25}, {"unit", "PERCENTAGE", msgtype::real, 26},
    };
    for (const auto& c : cases) {
        const auto gauge = gaugeFromText(std::string("<") + c.tag + ">\n" + c.word + "\n");
        EXPECT_EQ(gauge->dataType, c.dataType) << c.word;
        EXPECT_EQ(gauge->unit, c.unit) << c.word;
    }
}

TEST(GaugeTags, EachTagSetsItsField) {
    // The tags nomc and igno stand alone with no value line; reading one for them would swallow
    // the next tag and shift everything after it.
    const auto gauge = gaugeFromText(
        "<unid>\nasi1\n<conn>\nPITO\n<fore>\n0\n<gmin>\n-5\n<gmax>\n250.5\n<usr1>\n3\n<usr2>\n2\n"
        "<lite>\nflod\n<nomc>\n<igno>\n<crsr>\ngaugehand.csr\n<help>\nAirspeed\n<zzzz>\n7\n<size>\n1\n2\n3\n4\n");
    EXPECT_STREQ(gauge->getUniqueId().text, "asi1");
    EXPECT_STREQ(gauge->connection, "PITO");
    EXPECT_EQ(gauge->layer, 0);
    EXPECT_EQ(gauge->minValue, -5.0);
    EXPECT_EQ(gauge->maxValue, 250.5);
    EXPECT_EQ(gauge->user1, 3);
    EXPECT_EQ(gauge->user2, 2);
    EXPECT_STREQ(gauge->lightTag, "flod");
    EXPECT_TRUE(gauge->hasLight());
    EXPECT_FALSE(gauge->isClickable());
    EXPECT_EQ(gauge->ignore, 1);
    EXPECT_EQ(gauge->cursorName, "gaugehand.csr");
    EXPECT_EQ(gauge->helpText, "Airspeed");
    // The unknown tag's value line was skipped: the size after it still reads.
    EXPECT_EQ(gauge->x, 1);
    EXPECT_EQ(gauge->height, 4);
}

// A gauge may draw before its first update (or never run the base's): its table answers at once.
TEST(GaugeTags, AValueTableIsReadyToLookUpOnceRead) {
    // No update or fetch comes before the lookup, so reading alone must prepare the table. 5 lies
    // halfway between the points 0 and 10, hence 50 between 0 and 100.
    const auto gauge = gaugeFromText("<gtbl>\n<bgno>\n<fmt1>\n0 0\n10 100\n<endf>\n<endo>\n");
    ASSERT_NE(gauge->table, nullptr);
    EXPECT_DOUBLE_EQ(gauge->table->lookup(5.0), 50.0);
}

TEST(GaugeTags, AMessageWithoutConnectionGivesItsGroup) {
    const auto plain = gaugeFromText("<mesg>\n<bgno>\n<grou>\nFUEL\n<dtag>\nqty_\n<endo>\n");
    EXPECT_STREQ(plain->connection, "FUEL");
    EXPECT_TRUE(plain->message.specified);
    EXPECT_EQ(plain->message.addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("qty_")));

    // A connection already read wins over the message's group while the file is being read, but
    // only until the first fetch, which overwrites it.
    const auto connected = gaugeFromText("<conn>\nELEC\n<mesg>\n<bgno>\n<grou>\nFUEL\n<endo>\n");
    EXPECT_STREQ(connected->connection, "ELEC");
    connected->fetchValue();  // every fetch takes the message's group again
    EXPECT_STREQ(connected->connection, "FUEL");
}

// The part before the comma names the address field and the part after it is the value. A line
// without a comma changes nothing. Setting a field this way does not mark the message as
// specified; a message block does.
TEST(GaugeTags, AUserLineSetsOneMessageField) {
    const auto gauge = gaugeFromText("<user>\nHARDWARE,7\n<user>\nno comma here\n");
    EXPECT_EQ(gauge->message.addressPart(kAddressHardware), 7);
    EXPECT_FALSE(gauge->message.specified);
}

// A format from the file becomes printf's format: it may read one double and nothing else.
TEST(GaugeTags, AValueFormatThatWouldReadMoreThanOneDoubleIsDropped) {
    // Plain text such as "Flaps" reads no argument and is kept, as is an escaped percent sign. The
    // dropped ones read another type, a second value or a width or precision taken from the
    // arguments, give a huge width, or stop after the percent sign. A dropped format leaves the
    // field empty.
    const struct {
        const char* format;
        bool kept;
    } cases[] = {
        {"%.1f", true},  {"%6.2f kts", true}, {"%.0f%%", true}, {"Flaps", true},  {"%+08.3e", true},
        {"%lf", true},   {"%s", false},       {"%d", false},    {"%n", false},    {"%f %f", false},
        {"%*f", false},  {"%.*f", false},     {"%Lf", false},   {"%9999f", false}, {"%", false},
    };
    for (const auto& c : cases) {
        const auto gauge = gaugeFromText(std::string("<dfmt>\n") + c.format + "\n");
        EXPECT_EQ(gauge->displayFormat == c.format, c.kept) << c.format;
        EXPECT_EQ(gauge->displayFormat.isEmpty(), !c.kept) << c.format;
    }
}

// ---- the mask ----

class GaugeMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The members below are built before this runs, so the relative path lands in the
        // temporary folder. Twelve bytes are exactly one per pixel of a 4 by 3 gauge.
        std::filesystem::create_directory("art");
        std::ofstream("art/mask.raw", std::ios::binary) << std::string(12, '\x01');
    }
    TempFolder folder_;
    // Declared after the folder because it needs its path; destruction runs in reverse, so this
    // one goes before the folder does.
    ScopedCurrentFolder here_{folder_.path()};
};

// The size has to come before the mask tag, since the mask is read with the dimensions known so
// far. Pixel (3, 2) is the last of the twelve. A file that does not exist leaves the image null.
TEST_F(GaugeMaskTest, AMaskOfTheGaugesSizeLoadsFromArt) {
    const auto gauge = gaugeFromText("<size>\n0\n0\n4\n3\n<mask>\nmask.raw\n");
    ASSERT_NE(gauge->maskImage, nullptr);
    EXPECT_EQ(gauge->maskImage->width, 4);
    EXPECT_EQ(*gauge->maskImage->pixelAt(3, 2), 1);
    EXPECT_EQ(gaugeFromText("<size>\n0\n0\n4\n3\n<mask>\nnone.raw\n")->maskImage, nullptr);
}

// A size the panel file gives must not be trusted to allocate or address the mask.
TEST_F(GaugeMaskTest, ANonPositiveOrOverflowingSizeLoadsNoMask) {
    // Each size defeats a simpler check. -4 by -3 and -2 by -6 both multiply to 12, the file's
    // true length, so the sign of each side matters. 65536 times 65537 is 4295032832, which wraps
    // to 65536 in 32 bits. 5 by 3 needs 15 bytes where the file has 12.
    const char* sizes[] = {"0\n0\n0\n3\n", "0\n0\n-4\n-3\n", "0\n0\n-2\n-6\n", "0\n0\n65536\n65537\n",
                           "0\n0\n5\n3\n"};
    for (const char* size : sizes)
        EXPECT_EQ(gaugeFromText(std::string("<size>\n") + size + "<mask>\nmask.raw\n")->maskImage, nullptr) << size;
}

// ---- the value ----

class GaugeValueTest : public ::testing::Test {
protected:
    // The fuel subsystem is placed first so that a question passed down by the vehicle meets it
    // before the electrical one; the polling test depends on that order.
    GaugeValueTest() { vehicle.below = {&fuel, &elec}; }
    // The gauge holds on to the fixture's vehicle, which outlives it because a test's locals are
    // destroyed before the fixture.
    std::unique_ptr<CProbeGauge> connected(const std::string& body) {
        auto gauge = gaugeFromText(body);
        gauge->connect(&vehicle, nullptr);
        return gauge;
    }
    COfferingVehicle vehicle;
    CFakeSubsystem fuel{"FUEL", 21.5};
    CFakeSubsystem elec{"ELEC", 28.0};
};

TEST_F(GaugeValueTest, TheConnectionsSubsystemAnswersWithTheAddressWords) {
    const auto gauge = connected("<conn>\nFUEL\n<usr1>\n4\n<usr2>\n2\n");
    gauge->fetchValue();
    EXPECT_EQ(gauge->message.realValue(), 21.5);
    EXPECT_EQ(gauge->message.responder, &fuel);
    EXPECT_EQ(fuel.seenHardware, 4);
    EXPECT_EQ(fuel.seenEngine, 2);
}

// With the subsystem silenced, the second update must not show the old 28: the value returns to 0,
// the type stays INT and the responder is cleared.
TEST_F(GaugeValueTest, EveryFrameResetsTheValueAndAsksAgain) {
    const auto gauge = connected("<conn>\nELEC\n<dtyp>\nINT\n");
    gauge->update();
    EXPECT_EQ(gauge->message.intValue(), 28);
    elec.answering = false;
    const int before = elec.asked;
    gauge->update();
    EXPECT_EQ(elec.asked, before + 1);  // asked again, not the remembered responder alone
    EXPECT_EQ(gauge->message.dataType, msgtype::intType);
    EXPECT_EQ(gauge->message.intValue(), 0);
    EXPECT_EQ(gauge->message.responder, nullptr);
}

TEST_F(GaugeValueTest, NoConnectionAsksNobody) {
    const auto gauge = connected("<usr1>\n1\n");
    gauge->fetchValue();
    EXPECT_EQ(fuel.asked + elec.asked, 0);
    EXPECT_EQ(gauge->message.realValue(), 0.0);
}

// Polling needs both a message block and a responder from an earlier fetch. The second gauge has a
// responder after its fetch but no message block, so polling returns 0 without asking.
TEST_F(GaugeValueTest, OffScreenOnlyADescribedMessageWithAResponderIsPolled) {
    const auto described = connected("<mesg>\n<bgno>\n<grou>\nELEC\n<type>\nREAL\n<endo>\n");
    EXPECT_EQ(described->pollValue(0), 0);  // no responder yet
    described->fetchValue();
    const int before = elec.asked;
    const int fuelFirst = fuel.asked;
    EXPECT_EQ(described->pollValue(0), 1);
    EXPECT_EQ(elec.asked, before + 1);
    EXPECT_EQ(fuel.asked, fuelFirst);  // straight to the responder, past the vehicle's first subsystem

    const auto plain = connected("<conn>\nFUEL\n");
    plain->fetchValue();
    const int fuelBefore = fuel.asked;
    EXPECT_EQ(plain->pollValue(0), 0);
    EXPECT_EQ(fuel.asked, fuelBefore);
}

// The second vehicle is given no subsystems, so a responder here could only come from the first
// one. The first vehicle's receiver list is expected to be null, not merely empty, once its last
// receiver leaves.
TEST_F(GaugeValueTest, ReconnectingLeavesThePreviousVehicle) {
    const auto gauge = connected("<conn>\nFUEL\n");
    COfferingVehicle other;
    gauge->connect(&other, nullptr);
    gauge->fetchValue();
    EXPECT_EQ(gauge->message.responder, nullptr);
    EXPECT_EQ(vehicle.receivers(), nullptr);  // the gauge was the first vehicle's only receiver
    ASSERT_NE(other.receivers(), nullptr);
    EXPECT_EQ(other.receivers()->count(), 1u);
}

// ---- copies ----

TEST(GaugeCopy, ACopyHasNoParentNorBindingsAndRebuildsItsTable) {
    // Declared before the gauges so that it outlives them and their key bindings.
    ScopedKeyManager keys;
    CProbeGauge parent;
    auto original = gaugeFromText(
        "<size>\n1\n2\n30\n40\n<unid>\nabcd\n<help>\nHelp\n<unit>\nFEET\n"
        "<gtbl>\n<bgno>\n<fmt1>\n0 0\n10 100\n<endf>\n<endo>\n");
    original->attachToParent(&parent);
    original->bindKey(makeTag("plgk"), 5);
    original->startHighlight(CGauge::kMarkFrame, 0xFF0000, 3.0f);

    CProbeGauge copy;
    // Assigning through the base reference runs CGauge's own assignment and leaves the probe's
    // recorded passes and presses out of it.
    static_cast<CGauge&>(copy) = *original;
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_EQ(copy.keyBindings->events().count(), 0u);
    EXPECT_EQ(original->keyBindings->events().count(), 1u);
    EXPECT_STREQ(copy.getUniqueId().text, "abcd");
    EXPECT_EQ(copy.helpText, "Help");
    EXPECT_EQ(copy.unit, 1);
    EXPECT_TRUE(copy.isHighlighted());
    // The receiver must be the copy itself; a plain member-by-member copy would leave it pointing
    // at the original, and could dangle once that is destroyed.
    EXPECT_EQ(copy.message.receiver, static_cast<CEventHandler*>(&copy));
    ASSERT_NE(copy.table, nullptr);
    // Two gauges need two tables. The copy's must also be prepared already, since nothing updates
    // the copy before the lookup.
    EXPECT_NE(copy.table, original->table);
    EXPECT_TRUE(copy.table->isPrepared());
    EXPECT_DOUBLE_EQ(copy.table->lookup(5.0), 50.0);
}

// ---- lineage ----

TEST(GaugeNames, TheRecordsParentChainNamesTheGauge) {
    CProbeGauge gauge;
    StringSB name;
    gauge.className(name);
    EXPECT_EQ(name, "CProbeGauge");
    // Four characters of the tag and the terminating zero.
    char signature[5];
    gauge.classSignature(signature);
    EXPECT_STREQ(signature, "prob");
    StringList lines(false);
    gauge.addHelpLines(lines);
    // An assertion, not an expectation, because the next lines dereference these entries. The most
    // derived class comes first, then its parent.
    ASSERT_GE(lines.count(), 2u);
    EXPECT_EQ(*lines.at(1), "CProbeGauge");
    EXPECT_EQ(*lines.at(2), "CGauge");
}

// ---- creation by tag ----

TEST(GaugeCreation, ARegisteredTagMakesItsGaugeAndAnyOtherIsFatal) {
    CZylInstance registry;
    registry.registerClass(category::gage, makeTag("prob"), &newObject<CProbeGauge>);
    CZylInstance* previous = gZylInstance;
    // The global points at a local registry, so it has to be put back before the function ends.
    // The checks in between are expectations, which carry on after a failure and so always reach
    // the restore.
    gZylInstance = &registry;
    std::unique_ptr<CGauge> made(createGauge(makeTag("prob")));
    EXPECT_NE(dynamic_cast<CProbeGauge*>(made.get()), nullptr);
    // Tags are case-sensitive: PROB is a different tag from the registered prob. The base class's
    // own category tag creates nothing either.
    EXPECT_FATAL(createGauge(makeTag("PROB")), "Invalid Guage Identifier (PROB)");
    EXPECT_FATAL(createGauge(makeTag("gage")), "Invalid Guage Identifier (gage)");
    gZylInstance = previous;
}

// ---- place and drawing ----

TEST(GaugePlace, OnScreenFollowsTheClipWindowAndTheDrawOffset) {
    ScopedDrawState state;
    setClipWindow(0, 0, 99, 99);
    // The window covers 0 to 99 and the far edge is position plus size, touching included. With
    // size 10, x = -10 puts the right edge at 0, which is on, and -11 puts it at -1, which is off.
    // The offset is added first: 150 - 60 = 90 is on, 150 - 50 = 100 is off.
    const struct {
        int x, y, dx, dy;
        bool on;
    } cases[] = {
        {0, 0, 0, 0, true},       {99, 99, 0, 0, true},   {100, 0, 0, 0, false},  {100, 0, -1, 0, true},
        {-10, 0, 0, 0, true},     {-11, 0, 0, 0, false},  {0, -11, 0, 1, true},   {0, 150, 0, -60, true},
        {0, 150, 0, -50, false},
    };
    for (const auto& c : cases) {
        CProbeGauge gauge;
        gauge.width = gauge.height = 10;
        gauge.setPosition(c.x, c.y);
        gauge.setDrawOffset(c.dx, c.dy);
        EXPECT_EQ(gauge.isOnScreen(), c.on) << c.x << "," << c.y << " offset " << c.dx << "," << c.dy;
    }
    // A panel file's size and the scroll near the int range do not wrap a far gauge onto the screen.
    CProbeGauge far;
    // The offset brings x back to 0, so only y keeps this gauge off screen. Its y plus height is
    // 0xFFFFFFE0, past the signed 32-bit range, and would turn negative if summed there.
    far.width = far.height = 0x7FFFFFF0;
    far.setPosition(0x7FFFFFF0, 0x7FFFFFF0);
    far.setDrawOffset(-0x7FFFFFF0, 0);
    EXPECT_FALSE(far.isOnScreen());
}

// A file's place and size at the int range are cut, so the edges summed from them stay in range.
TEST(GaugePlace, AFilesPlaceAndSizeAtTheIntRangeGiveEdgesInRange) {
    // The limits are checked only loosely, as beyond a million either way, so the exact cut can
    // change. The ordinary height of 300 must survive unchanged, and right must stay greater than
    // left, which a wrapped sum would break.
    const auto gauge = gaugeFromText("<size>\n2147483647\n-2147483648\n2147483647\n300\n<cntr>\n-2147483648\n5\n");
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    gauge->getRect(left, top, right, bottom);
    EXPECT_GT(left, 1000000);
    EXPECT_LT(top, -1000000);
    EXPECT_GT(right, left);
    EXPECT_EQ(bottom, top + 300);
    EXPECT_LT(gauge->centreX, -1000000);
    EXPECT_TRUE(gauge->containsPoint(left + 1, top + 1));
}

// A gauge without the fore tag belongs to layer 1. Both layers are offered to both gauges, and
// each still draws once: bitmap, then needles, then overlay.
TEST(GaugePlace, ALayerDrawsOnlyItsOwnGaugesInThreePasses) {
    auto behind = gaugeFromText("<fore>\n0\n");
    CProbeGauge front;
    for (int layer : {0, 1}) {
        behind->drawLayer(layer);
        front.drawLayer(layer);
    }
    EXPECT_EQ(behind->passes, "bno");
    EXPECT_EQ(front.passes, "bno");
    front.drawLayer(0);
    EXPECT_EQ(front.passes, "bno");
}

TEST(GaugePlace, AMemberTakesItsParentsRectangleAndLight) {
    auto parent = gaugeFromText("<size>\n10\n20\n30\n40\n");
    parent->setBrightness(0.25f);
    CProbeGauge member;
    // The member has no size of its own, so the rectangle is the parent's: 10 + 30 = 40 and 20 +
    // 40 = 60. The right and bottom edges count as inside, which is why 40 hits and 41 misses.
    member.attachToParent(parent.get());
    std::int32_t l, t, r, b;
    member.getRect(l, t, r, b);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(b, 60);
    EXPECT_TRUE(member.containsPoint(40, 60));
    EXPECT_FALSE(member.containsPoint(41, 60));
    EXPECT_FLOAT_EQ(member.getBrightness(), 0.25f);
    EXPECT_FALSE(member.isLightOn());
}

// ---- help text ----

namespace {

// Preferences are unit numbers as used by the unit field: 8 for Celsius, 2 for metres. The other
// kinds keep their defaults.
SUnitPreferences celsiusAndMetres() {
    SUnitPreferences p;
    p.temperature = 8;
    p.distance = 2;
    return p;
}


}  // namespace

TEST(GaugeHelp, TheValueTextFollowsUnitAndFormat) {
    // Without a format, percent is scaled and cut, 0.456 to 45.6 to 45, and degrees are cut, 271.9
    // to 271. With a format the percent value is printed as it stands: 0.5 rounds to 0, the format
    // adds one percent sign and the unit's suffix the second. Unit 0 without a format gives no
    // text at all.
    const struct {
        int unit;
        const char* format;
        double value;
        bool metric;
        const char* text;
    } cases[] = {
        {26, "", 0.456, false, "45%"},
        {1, "", 12.5, false, "12.500000 ft"},
        {25, "", 271.9, false, "271\xAA"},
        {2, "", 3.0, false, "3.000000 m"},  // without a format nothing is converted
        {7, "%.0f", 212.0, false, "212\xAF F"},
        {0, "%.1f", 3.14, false, "3.1"},
        {0, "", 3.14, false, ""},
        {26, "%.0f%%", 0.5, false, "0%%"},  // the percent unit is never converted
        {7, "%.0f", 212.0, true, "100\xAF C"},
        {1, "%.0f", 10.0, true, "3 m"},
        {6, "%.1f", 10.0, false, "2.6 gal"},
    };
    for (const auto& c : cases) {
        // Scoped to one case, so metric preferences do not carry over into the next row.
        ScopedUnitPreferences preferences(c.metric ? celsiusAndMetres() : SUnitPreferences{});
        CProbeGauge gauge;
        gauge.unit = c.unit;
        gauge.displayFormat = c.format;
        gauge.value = c.value;
        EXPECT_EQ(gauge.helpValueText(), c.text) << c.unit << " " << c.format << " " << c.value;
    }
}

// The value is shown in the user's unit: so is its suffix.
TEST(GaugeHelp, AConvertedValueCarriesTheSuffixOfTheUnitItIsShownIn) {
    CProbeGauge celsius;
    celsius.unit = 8;
    celsius.displayFormat = "%.0f";
    celsius.value = 100.0;
    EXPECT_EQ(celsius.helpValueText(), "212\xAF F");  // Fahrenheit is the default preference

    // Installed only now because the check above relies on the default preferences; from here 32
    // Fahrenheit shows as 0 Celsius.
    ScopedUnitPreferences metric(celsiusAndMetres());
    CProbeGauge fahrenheit;
    fahrenheit.unit = 7;
    fahrenheit.displayFormat = "%.0f";
    fahrenheit.value = 32.0;
    EXPECT_EQ(fahrenheit.helpValueText(), "0\xAF C");
}

TEST(GaugeHelp, UnitsConvertWithinTheirKind) {
    // Units 25, 26 and 0 hand the value through unchanged, and 9 to 18 gives 0. The tolerance is
    // 1e-9, so the expected values are written with the full conversion factors; rounded ones
    // would fail. Mixing kinds, such as 1 to 6, is fatal instead of returning a number.
    const struct {
        double value;
        int from, to;
        double expected;
    } cases[] = {
        {100.0, 8, 7, 212.0}, {212.0, 7, 8, 100.0}, {1.0, 2, 1, 3.280839895013123}, {10.0, 1, 2, 3.048},
        {36.0, 15, 13, 10.0 * 1.943844492457398}, {1.0, 5, 6, 3.785411784}, {2.0, 10, 1, 12152.0},
        {5.0, 25, 26, 5.0}, {5.0, 9, 18, 0.0}, {5.0, 0, 7, 5.0},
        {29.92, 19, 21, 29.92 * 0.4911205406254911 * 2.03616 * 33.88},
    };
    for (const auto& c : cases) EXPECT_NEAR(convertUnits(c.value, c.from, c.to), c.expected, 1e-9) << c.from << "->" << c.to;
    EXPECT_FATAL(convertUnits(1.0, 1, 6), "Can't convert units that aren't the same type of unit");
}

TEST(GaugeHelp, WholeNumbersTruncateAndPreferredUnitsConvert) {
    EXPECT_NEAR(convertUnits(29.92, 19, 21), 1013.69, 0.01);
    // 7 feet are 84 inches. 5 inches are 0.41 feet and become 0, and -5 also gives 0, because the
    // cut is toward zero and not down to -1.
    EXPECT_EQ(convertUnitsInt(7, 1, 3), 84);
    EXPECT_EQ(convertUnitsInt(5, 3, 1), 0);
    EXPECT_EQ(convertUnitsInt(-5, 3, 1), 0);

    // Restored by hand at the end, so the checks between must stay expectations: a failed
    // assertion would return early and leave metric preferences for later tests. Unit 25 has no
    // preferred counterpart here and passes 42 through.
    const int savedFeet = unitsFeet, savedTemp = unitsTemp;
    unitsFeet = 2;
    unitsTemp = 8;
    EXPECT_NEAR(convertToPreferredUnits(10.0, 1), 3.048, 1e-9);
    EXPECT_NEAR(convertToPreferredUnits(212.0, 7), 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(convertToPreferredUnits(42.0, 25), 42.0);
    unitsFeet = savedFeet;
    unitsTemp = savedTemp;
}

class GaugeHelpBoxTest : public ::testing::Test {
protected:
    // The font pointer is saved in the initialiser list, before the body clears it. The pixel
    // buffer, though declared last, already exists when the body maps it.
    GaugeHelpBoxTest() : savedFont_(uiFontSmal) {
        uiFontSmal = nullptr;  // boxes of 6 x 2 pixels a line
        mapFrameBuffer(pixels_.data(), kWidth, kHeight, 8, kWidth);
        setClipWindow(0, 0, kWidth - 1, kHeight - 1);
    }
    ~GaugeHelpBoxTest() override { uiFontSmal = savedFont_; }
    // Rows holding the box's colour.
    std::pair<int, int> boxRows() const {
        // Both stay at -1 when no pixel has colour 7, which is how a test sees that nothing was
        // drawn. The last row is inclusive.
        int first = -1, last = -1;
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < kWidth; ++col)
                if (pixels_[row * kWidth + col] == 7) {
                    if (first < 0) first = row;
                    last = row;
                }
        return {first, last};
    }
    static constexpr int kWidth = 160, kHeight = 120;
    ScopedDrawState state_;
    CBitFont* savedFont_;
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kWidth * kHeight, 0);
};

TEST_F(GaugeHelpBoxTest, TheBoxGoesUnderTheGaugeOrAboveItAtTheBottom) {
    CProbeGauge middle;
    middle.setPosition(40, 20);
    middle.width = middle.height = 20;
    middle.helpText = "Fuel";
    middle.showHelp(-1, -1);
    // The gauge ends at 20 + 20 = 40, and 10 further is 50. The box's last row is its first plus 2
    // per line, so one line gives 50 to 52.
    EXPECT_EQ(boxRows(), std::make_pair(50, 52));  // 10 below, one line of 2 rows

    // Cleared between boxes, or the rows found next would still include the previous one.
    std::fill(pixels_.begin(), pixels_.end(), 0);
    CProbeGauge low;
    low.setPosition(40, 95);
    low.width = low.height = 20;
    low.helpText = "Oil";
    low.drawHelpBox("Oil", "hot", nullptr, nullptr, -1);
    // Below the gauge the box would start at 95 + 20 + 10 = 125, past the last row, 119. It goes
    // above instead, ending at 95 - 10 = 85, and two lines take it up to 81.
    EXPECT_EQ(boxRows(), std::make_pair(81, 85));  // ends 10 above the gauge

    std::fill(pixels_.begin(), pixels_.end(), 0);
    // An empty first line suppresses the whole box, even when a second line is given.
    EXPECT_EQ(low.drawHelpBox("", "x", nullptr, nullptr, -1), 0);
    EXPECT_EQ(boxRows(), std::make_pair(-1, -1));
}

// ---- attention markers ----

TEST(GaugeMarker, AMarkerLastsItsTimeOrUntilStopped) {
    CProbeGauge forever;
    // A time of 0 means no limit, so ageing by 100 seconds leaves the marker on.
    forever.startHighlight(CGauge::kMarkCircles | CGauge::kMarkBlink, 0x00FF00, 0.0f);
    forever.ageHighlight(100.0f);
    EXPECT_TRUE(forever.isHighlighted());
    EXPECT_EQ(forever.getHighlightMode(), CGauge::kMarkCircles | CGauge::kMarkBlink);
    EXPECT_EQ(forever.getHighlightColour(), 0x00FF00u);

    CProbeGauge timed;
    timed.startHighlight(CGauge::kMarkFrame, 0xFFFF00, 2.0f);
    timed.ageHighlight(1.5f);
    EXPECT_TRUE(timed.isHighlighted());
    timed.ageHighlight(0.6f);
    EXPECT_FALSE(timed.isHighlighted());

    // Mode 0 stops the marker whatever time comes with it; the 5 seconds are ignored.
    forever.startHighlight(0, 0, 5.0f);
    EXPECT_FALSE(forever.isHighlighted());
    EXPECT_EQ(forever.getHighlightMode(), 0);
}

// Frame times of whole 1/32 s use up a timed marker to exactly nothing: that ends it too,
// rather than leaving a marker with no time limit.
TEST(GaugeMarker, AMarkerWhoseTimeRunsOutExactlyEnds) {
    CProbeGauge gauge;
    gauge.startHighlight(CGauge::kMarkFrame, 0xFFFF00, 2.0f);
    // 1/32 is exact in binary, so 64 frames take 2.0 to exactly 0 with no rounding left over. That
    // is the same number that means no limit when a marker starts, hence the further ageing step
    // afterwards.
    for (int frame = 0; frame < 64; ++frame) gauge.ageHighlight(2048.0f / 65536.0f);
    EXPECT_FALSE(gauge.isHighlighted());
    gauge.ageHighlight(1.0f);
    EXPECT_FALSE(gauge.isHighlighted());
}

// ---- input ----

class GaugeInputTest : public ::testing::Test {
protected:
    GaugeInputTest() { controlEventManager = &events_; }
    // The callback is global; clearing it keeps later tests from calling into this fixture's
    // recorder.
    ~GaugeInputTest() override { setGaugeKeyCallback(nullptr); }
    static void record(std::uint32_t id, std::uint32_t code, std::int32_t zero, std::intptr_t user) {
        calls.push_back({id, code, zero, user});
    }
    struct SCall {
        std::uint32_t id, code;
        std::int32_t zero;
        std::intptr_t user;
    };
    // Static because the callback is a plain function with no fixture to reach. It therefore
    // outlives each test, and those that use it clear it first.
    static inline std::vector<SCall> calls;
    ScopedKeyManager keys_;
    ScopedControlState controls_;
    CControlEventManager events_;
};

TEST_F(GaugeInputTest, AKeyCodeWithModifiersBindsItsComposedKeyForThePlugIn) {
    calls.clear();
    setGaugeKeyCallback(&record);
    CProbeGauge gauge;
    gauge.setActive(1);
    gauge.bindKeyCode(65, 3, 77);
    // The key is the modifiers shifted up 16 bits plus the code: 65 is 0x41, so with modifiers 3
    // it becomes 0x30041. Here 0x12345 is cut to its low 16 bits, 0x2345, and 0x13 to 3, giving
    // 0x32345.
    gauge.bindKeyCode(0x12345, 0x13, 78);  // code and modifiers cut to their fields
    ASSERT_NE(gauge.keyBindings->findEventById(0x30041), nullptr);
    EXPECT_NE(gauge.keyBindings->findEventById(0x32345), nullptr);

    EXPECT_EQ(events_.dispatchKeyId(0x30041), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 0x30041u);
    EXPECT_EQ(calls[0].zero, 0);
    EXPECT_EQ(calls[0].user, 77);

    gauge.unbindKeyCode(65, 3);
    EXPECT_EQ(gauge.keyBindings->findEventById(0x30041), nullptr);
    EXPECT_EQ(events_.dispatchKeyId(0x30041), 0);
}

TEST_F(GaugeInputTest, HidingThePanelKeepsTheBindingsButStopsKeysAndTheMarker) {
    calls.clear();
    setGaugeKeyCallback(&record);
    CProbeGauge gauge;
    gauge.bindKey(makeTag("plgk"), 9);
    EXPECT_EQ(events_.dispatchKeyId(makeTag("plgk")), 0);  // not shown yet
    gauge.setActive(1);
    EXPECT_EQ(events_.dispatchKeyId(makeTag("plgk")), 1);
    gauge.startHighlight(CGauge::kMarkArrow, 0xFFFF00, 0.0f);

    gauge.setActive(0);
    EXPECT_FALSE(gauge.isHighlighted());
    EXPECT_EQ(events_.dispatchKeyId(makeTag("plgk")), 0);
    gauge.setActive(1);
    EXPECT_EQ(events_.dispatchKeyId(makeTag("plgk")), 1);
    // Four dispatches were made, but only the two while the gauge was active reached the callback.
    EXPECT_EQ(calls.size(), 2u);
}

// The gauge is never set active here: hold bindings follow startHold and stopHold alone, apart
// from the ordinary key bindings.
TEST_F(GaugeInputTest, HoldBindingsActOnlyWhileHeld) {
    CProbeGauge gauge;
    gauge.holdBindings->bindSdkKey(makeTag("ival"), nullptr, 1);
    EXPECT_EQ(events_.dispatchKeyId(makeTag("ival")), 0);
    gauge.startHold();
    EXPECT_TRUE(gauge.isHolding());
    EXPECT_EQ(events_.dispatchKeyId(makeTag("ival")), 1);
    gauge.stopHold();
    EXPECT_FALSE(gauge.isHolding());
    EXPECT_EQ(events_.dispatchKeyId(makeTag("ival")), 0);
}

TEST(GaugeMouse, TheBaseIgnoresPressesAndADragIsARepeatedPress) {
    // The raw reference stays valid because the next line takes ownership straight away.
    CGauge& plain = *gaugeFromText("").release();
    std::unique_ptr<CGauge> owner(&plain);
    CEventHandler* target = nullptr;
    // The qualified call bypasses the probe's override, so the base's own answer is tested.
    EXPECT_EQ(plain.CGauge::mouseDown(1, 1, 1, &target), 0);
    EXPECT_EQ(plain.CGauge::mouseDrag(1, 1, 1), 0);
    EXPECT_EQ(plain.setCursor(1, 1), 0);  // no cursor: the panel's stays

    CProbeGauge knob;
    knob.takesPresses = true;
    EXPECT_EQ(knob.mouseDragEntry(5, 6, 2), 1);  // without a panel, no scroll to add
    EXPECT_EQ(knob.pointerDown(7, 8, 1), 1);
    // The drag arrived as a press of its own, so it is entry 0 and the pointer press is entry 1.
    // The pointer press passes no target slot.
    ASSERT_EQ(knob.presses.size(), 2u);
    EXPECT_EQ(knob.presses[1].x, 7);
    EXPECT_FALSE(knob.presses[1].withTarget);
    EXPECT_EQ(knob.mouseUpEntry(5, 6, 2), 0);
}
