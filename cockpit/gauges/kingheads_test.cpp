/*
 * Checks the frequency readout helpers and the behaviour that the King heads share: class names
 * and records, cloning, double clicks and click areas that follow the gauge. The KingHeadTest
 * fixture supplies the world, registers radios under a tag and builds a head from tag text, so the
 * click tests go through the same tag reading as a panel does.
 */
#include "cockpit/gauges/kingheads.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

namespace {

// ---- shared readouts ----

TEST(KingReadouts, FrequencyTextsHaveSixCharactersWithZerosInFront) {
    // 118.025 shows as 118.02 and not 118.03, and 8.5 gets zeros in front; the fixed six
    // characters let the heads split the text into whole and fraction digits.
    const struct {
        double mhz;
        const char* text;
    } cases[] = {{110.3, "110.30"}, {118.025, "118.02"}, {8.5, "008.50"}, {0.0, "000.00"}};
    for (const auto& c : cases) {
        char text[16];
        kingFrequencyText(CFreq(c.mhz), text);
        EXPECT_STREQ(text, c.text) << c.mhz;
    }
}

TEST(KingReadouts, LitDigitsGoBackToNormalAfterOneDrawingAndSelectedOnesStay) {
    std::uint8_t mhz = kKingDigitLit, fraction = kKingDigitSelected;
    // Passes no font: the states have to change even when nothing can be drawn.
    drawKingFrequency(nullptr, 0, 0, "110.30", mhz, fraction);
    EXPECT_EQ(mhz, kKingDigitNormal);
    EXPECT_EQ(fraction, kKingDigitSelected);
}

TEST_F(KingHeadTest, HeadsNameThemselvesAndAnswerTheirBasesRecord) {
    const struct {
        std::unique_ptr<CGauge> gauge;
        const char* tag;
        const char* name;
        const SClassInfo* base;
    } cases[] = {
        {std::make_unique<CBasicKingNavRadioGauge>(), "kn53", "CBasicKingNavRadioGauge", &CNavRadioGauge::classRecord},
        {std::make_unique<CComplexKingNavRadioGauge>(), "kn80", "CComplexKingNavRadioGauge",
         &CNavRadioGauge::classRecord},
        {std::make_unique<CBasicKingCommRadioGauge>(), "ky96", "CBasicKingCommRadioGauge",
         &CCommRadioGauge::classRecord},
        {std::make_unique<CBasicKingTransponderGauge>(), "kt79", "CBasicKingTransponderGauge",
         &CBitmapGauge::classRecord},
        {std::make_unique<CBKXPDRKT76Gauge>(), "kt76", "CBKXPDRKT76Gauge", &CBitmapGauge::classRecord},
        {std::make_unique<CBasicKingAutopilotGauge>(), "atop", "CBasicKingAutopilotGauge", &CBitmapGauge::classRecord},
        {std::make_unique<CBKAudioKMA26Gauge>(), "kma2", "CBKAudioKMA26Gauge", &CBitmapGauge::classRecord},
    };
    for (const auto& c : cases) {
        char signature[5] = {};
        c.gauge->classSignature(signature);
        EXPECT_STREQ(signature, c.tag);
        StringSB name;
        c.gauge->className(name);
        EXPECT_STREQ(name.text(), c.name);
        // The class record is the base's, so only className() and the signature tell these heads
        // apart.
        EXPECT_EQ(c.gauge->classInfo(), c.base) << c.tag;
        StringList lines(false);
        c.gauge->addHelpLines(lines);
        ASSERT_GE(lines.count(), 2u);
        EXPECT_STREQ(lines.at(1)->text(), c.name);
        // The list counts from 1, so at(2) is the second line, and it names the base class.
        EXPECT_EQ(std::string(lines.at(2)->text()), std::string(c.base->name.text()));
        std::unique_ptr<CGauge> copy(c.gauge->clone());
        ASSERT_NE(copy, nullptr);
        // The signature is asked of the copy, which shows that clone() kept the derived type.
        copy->classSignature(signature);
        EXPECT_STREQ(signature, c.tag);
    }
}

// ---- click-area heads ----

class DoubleClickProbe : public CBKAudioKMA26Gauge {
public:
    void onDoubleClick(CClickArea* clicked) override { doubles.push_back(areaNumber(clicked)); }
    std::vector<int> doubles;
};

// A second click counts up to and including 500 ms after the last one on the same area. The gap of
// 501 ms from 2000 to 2501 misses, and the click on area 2 at 1950 breaks the chain for the one at
// 2000.
TEST_F(KingHeadTest, TwoQuickClicksOnOneAreaAreADoubleClickAndAThirdIsAnother) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<DoubleClickProbe>(
        "<radi>\nadio\n1\n<ca01>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca02>\n<bgno>\n<rect>\n10\n0\n19\n9\n<endo>\n");
    const struct {
        int x;
        std::int32_t ms;
        std::vector<int> doubles;
    } clicks[] = {{5, 1000, {}},     {5, 1500, {1}},    {5, 1900, {1, 1}},   {15, 1950, {1, 1}},
                  {5, 2000, {1, 1}}, {5, 2501, {1, 1}}, {5, 2600, {1, 1, 1}}};
    for (const auto& c : clicks) {
        world_.world().elapsedMs = c.ms;
        CEventHandler* target = nullptr;
        ASSERT_EQ(gauge->mouseDown(c.x, 5, 1, &target), 1);
        gauge->mouseUp(c.x, 5, 1);
        EXPECT_EQ(gauge->doubles, c.doubles) << c.ms;
    }
}

TEST_F(KingHeadTest, AreasMoveWithTheGaugeAndKeepTheirRectangles) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>("<size>\n100\n200\n60\n20\n<radi>\nadio\n1\n<ca01>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(105, 205, 1, &target), 1);
    gauge->setPosition(300, 400);
    // The rectangle stays relative to the gauge. Moving the gauge from 100, 200 to 300, 400
    // changes only where a press has to land.
    EXPECT_EQ(gauge->area(1)->left, 0);
    EXPECT_EQ(gauge->mouseDown(105, 205, 1, &target), 0);
    EXPECT_EQ(gauge->mouseDown(305, 405, 1, &target), 1);
}

}  // namespace
