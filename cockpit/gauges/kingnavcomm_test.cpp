#include "cockpit/gauges/kingnavcomm.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

TEST(KX155Head, VolumeKnobStepsEveryDragFrameUpToTheTop) {
    ScopedCockpitWorld world;
    struct {
        int start, expected;
    } cases[] = {{30, 80}, {70, 100}};
    for (const auto& c : cases) {
        KingNavCommRig rig;
        while (rig.kx155.commVolume() > c.start) rig.kx155.commVolumeDown();
        placeKingArea(rig.head, 15);
        ASSERT_TRUE(rig.head.mouseDown(kingAreaX(15), 5, 2, nullptr));
        for (int frame = 0; frame < 50; ++frame) rig.head.mouseDrag(kingAreaX(15), 5, 2);
        EXPECT_EQ(rig.kx155.commVolume(), c.expected) << c.start;
    }
}

TEST(KX155Head, KnobStepsAtOnceThenEveryRepeatWhileOverIt) {
    ScopedCockpitWorld world;
    KingFrameStep step(4096);
    KingNavCommRig rig;
    placeKingArea(rig.head, 5);
    auto navMHz = [&] { return rig.kx155.navFrequency(0).whole; };
    const std::uint32_t start = navMHz();
    ASSERT_TRUE(rig.head.mouseDown(kingAreaX(5), 5, 2, nullptr));
    rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 1);
    for (int i = 0; i < 5; ++i) rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 1);
    rig.head.mouseDrag(kingAreaX(5), 5, 2);
    EXPECT_EQ(navMHz(), start + 2);
    for (int i = 0; i < 20; ++i) rig.head.mouseDrag(500, 5, 2);  // off the knob
    EXPECT_EQ(navMHz(), start + 2);
}

// Frame steps that add up to exactly the five seconds end the entry too, rather than leaving the
// timer at 0 and the head holding the keys for good.
TEST(KingTypedEntry, TheADFAndNavCommHeadsGiveTheKeysBackAtExactlyFiveSeconds) {
    ScopedCockpitWorld world;
    KingFrameStep step(0x4000);
    KingAdfRig adf;
    KingNavCommRig navComm;
    const struct {
        CGauge* head;
        const char* name;
    } heads[] = {{&adf.head, "kr87"}, {&navComm.head, "k155"}};
    for (const auto& h : heads) {
        h.head->startHold();
        for (int frame = 0; frame < 19; ++frame) h.head->drawNeedles();
        EXPECT_TRUE(h.head->isHolding()) << h.name;
        h.head->drawNeedles();
        EXPECT_FALSE(h.head->isHolding()) << h.name;
    }
}

TEST(KX155Head, FiveTypedDigitsFillTheFrequencyAndTheSelectionMovesToKilohertz) {
    ScopedCockpitWorld world;
    KingNavCommRig rig;
    rig.head.receiveNotice(static_cast<int>(makeTag("acom")));
    EXPECT_EQ(rig.head.groups[kKx155CommActiveMHz], kKingDigitSelected);
    const struct {
        int digit, position;
        bool kHzSelected;
    } typed[] = {{1, 1, false}, {2, 0, false}, {1, -1, true}, {5, -2, true}, {5, 2, false}};
    for (const auto& t : typed) {
        rig.head.typeDigit(t.digit);
        EXPECT_EQ(rig.head.entryPosition, t.position) << t.digit;
        EXPECT_EQ(rig.head.groups[kKx155CommActiveKHz] == kKingDigitSelected, t.kHzSelected) << t.position;
    }
    EXPECT_EQ(rig.kx155.commActive().toKHz(), 121550);
}

namespace {

// A KX 155 whose station the test places around the vehicle: a VOR or a localizer `east` and
// `north` feet from the course tests' origin (the radio's references, released with it).
class CStationKx155Radio : public CBKNavCommKX155Radio {
public:
    void receiveVor(double east, double north) {
        auto* vor = new CNavaid;
        vor->position = courseOffset(east, north);
        tunedStation_ = vor;
    }
    void receiveLocalizer(double east, double north, double localizerCourse) {
        auto* ils = new CILS(newRecord(ilsSchema()).data());
        ils->position = courseOffset(east, north);
        ils->localizerCourse = localizerCourse;
        tunedStation_ = ils;
        ilsLocalizer_ = ils->retain();
    }
    void setCourse(std::int32_t degrees) {
        while (course() != degrees) courseUp();
    }
    void setNavMode(std::int32_t mode) {
        while (navMode() != mode) nextNavDisplayMode();
    }
};

enum class Kx155Station { kNone, kVor, kLocalizer };

}  // namespace

// The KX 155 head at the corner of a 240 by 40 frame with its radio 'kx15' and the vehicle at the
// course tests' origin. Its nav half spans x 168 to 223; the scale line is y 23, the needle
// reaches down to y 31, the tiny labels are 6 rows high. 'R' is narrower than the other labels,
// so that "FR" and "TO" differ in width.
class KX155NavDrawTest : public KingHeadTest {
protected:
    static constexpr int kNeedleRow = 30;  // below the scale's labels

    KX155NavDrawTest() {
        setClipWindow(0, 0, 239, 39);
        vehicle_.setPosition(courseOrigin());
        uiFontTiny->glyphWidths[static_cast<unsigned char>('R')] = 2;
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        amber = fontTextPixel();
    }
    // A head drawn on a cleared frame with a new radio (unique ids "k100", "k101" ...) tuned
    // to that station, in that nav display mode and course.
    void draw(Kx155Station station, std::int32_t mode, std::int32_t course) {
        frame_.bytes().assign(frame_.bytes().size(), 0);
        auto& radio = *radios.emplace_back(std::make_unique<CStationKx155Radio>());
        const std::string id = "k" + std::to_string(100 + radios.size());
        addRadio(radio, id.c_str());
        if (station == Kx155Station::kVor) radio.receiveVor(-6076.0, 500.0);  // 274.7 degrees, a mile away
        if (station == Kx155Station::kLocalizer) radio.receiveLocalizer(0.0, 30380.0, 2.0);
        radio.setNavMode(mode);
        radio.setCourse(course);
        auto gauge = head<CBKNavCommKX155Gauge>("<radi>\n" + id + "\n1\n");
        ASSERT_EQ(gauge->radio, &radio);
        gauge->drawNeedles();
    }
    // The columns lit in a row of the nav half's lower part (right of the separator at 117).
    std::vector<int> litColumns(int row) const {
        std::vector<int> lit;
        for (int x = 120; x < 240; ++x)
            if (frame_.pixel(x, row) != 0) lit.push_back(x);
        return lit;
    }
    bool isLabel(int x, int y) const { return frame_.pixel(x, y) == amber; }

    ScopedDrawState state_;
    MappedFrame frame_{240, 40, 32};
    ScopedHeightDigitFont digits_;
    std::vector<std::unique_ptr<CStationKx155Radio>> radios;
    std::uint32_t amber = 0;
};

TEST_F(KX155NavDrawTest, TheDeviationModeShowsTheScaleAndNeedleOrTheFlagWithoutASignal) {
    // The scale is centred at 175: "------^------" 64 pixels wide, the localizer's
    // "------><------" 69; "TO" ends 3 pixels left of the VOR scale, at 140, and starts at 132,
    // "FR" at 134. The needle moves half the scale's width at full deflection.
    const struct {
        Kx155Station station;
        std::int32_t course;
        bool flag, loc;
        const char* label;
        int needle;
    } cases[] = {
        {Kx155Station::kVor, 274, false, false, "TO", 177},  // 0.7 degrees right of the course
        {Kx155Station::kVor, 279, false, false, "TO", 161},  // 4.3 degrees left
        {Kx155Station::kVor, 269, false, false, "TO", 193},
        {Kx155Station::kVor, 300, false, false, "TO", 143},  // past full scale
        {Kx155Station::kVor, 87, false, false, "FR", 150},   // 7.7 degrees off the reciprocal
        {Kx155Station::kVor, 5, true, false, "", 0},         // abeam
        {Kx155Station::kNone, 274, true, false, "", 0},
        {Kx155Station::kLocalizer, 0, false, true, "", 161},  // 2 of 5 degrees
    };
    for (const auto& c : cases) {
        draw(c.station, CBKNavCommKX155Radio::kNavDeviation, c.course);
        const std::string name = std::to_string(static_cast<int>(c.station)) + " " + std::to_string(c.course);
        EXPECT_EQ(isLabel(163, 22), c.flag) << name;   // "FLAG" ends 5 pixels left of the nav half
        EXPECT_EQ(isLabel(211, 25), c.flag) << name;   // "------" ends at 213
        EXPECT_EQ(isLabel(174, 25), !c.flag) << name;  // the scale's middle
        EXPECT_EQ(isLabel(190, 8), c.loc) << name;     // "LOC" over the nav half, left of the course
        EXPECT_EQ(isLabel(140, 25), *c.label != 0) << name;
        EXPECT_EQ(isLabel(132, 25), std::string(c.label) == "TO") << name;
        EXPECT_EQ(litColumns(kNeedleRow), c.flag ? std::vector<int>{} : std::vector<int>{c.needle}) << name;
    }
}

TEST_F(KX155NavDrawTest, BearingAndRadialModesShowWholeDegreesOrDashes) {
    const struct {
        Kx155Station station;
        std::int32_t mode, course;
        const char* shown;
    } cases[] = {
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavBearingTo, 274, "274"},
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavRadialFrom, 274, "094"},
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavBearingTo, 94, "274"},   // FROM on the course
        {Kx155Station::kVor, CBKNavCommKX155Radio::kNavRadialFrom, 5, "----"},  // abeam
        {Kx155Station::kNone, CBKNavCommKX155Radio::kNavRadialFrom, 274, "----"},
        {Kx155Station::kLocalizer, CBKNavCommKX155Radio::kNavBearingTo, 0, "----"},
    };
    for (const auto& c : cases) {
        draw(c.station, c.mode, c.course);
        // Centred between 173 and 218 on the text line, y 7.
        int first = 170;
        while (first < 222 && frame_.pixel(first, 7) == 0) ++first;
        EXPECT_EQ(ScopedHeightDigitFont::textAt(frame_, first, 7, 4), c.shown) << c.mode << " " << c.course;
    }
}
