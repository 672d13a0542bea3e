/*
 * Checks that the class records of the gauges agree with the objects their creators make. One test
 * walks a table of expected names, tags and parents, makes a gauge from each record and compares
 * what the gauge says about itself. The other spells out two complete lineages from the class down
 * to the event handler. Both read the lineage through lineageOf(), which collects the help lines a
 * handler adds, and take the closing line from handlerLine().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/airspeed.h"
#include "cockpit/gauges/cabinpressure.h"
#include "cockpit/gauges/digitalneedlegauge.h"
#include "cockpit/gauges/duvudogauges.h"
#include "cockpit/gauges/knobneedles.h"
#include "cockpit/gauges/navgpspanels.h"
#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/readouts.h"
#include "cockpit/gauges/recordedgauges.h"
#include "cockpit/gauges/fmsgauge.h"
#include "cockpit/gauges/twinnavgauges.h"
#include "cockpit/gauges/twinradioheads.h"
#include "cockpit/gauges/reversiblethrottle.h"
#include "cockpit/gauges/switchsets.h"
#include "cockpit/gauges/tcasgauge.h"
#include "core/object/registry.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// The list counts from 1, so the loop runs up to and including count(). The texts are copied into
// strings because the list ends with this function.
std::vector<std::string> lineageOf(const CEventHandler& handler) {
    StringList lines(false);
    handler.addHelpLines(lines);
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= lines.count(); ++i) out.emplace_back(lines.at(i)->text());
    return out;
}

// The line the event handler base adds after the lineage.
std::string handlerLine() {
    // Taking the line from a plain handler keeps its wording out of the tests: if the base changes
    // the text, the expected value follows.
    const CEventHandler bare;
    return lineageOf(bare).back();
}

// One expected row: the record under test and the name, tag and parent name it must carry. The
// parent is the one in the record, which differs from what parentName() answers.
struct RecordCase {
    const SClassInfo* record;
    const char* name;
    const char* tag;
    const char* parent;
};

// A new row needs a record with a creator and a parent, and a lineage that ends in CGauge and the
// handler line; the table test requires all of these.
const RecordCase kRecords[] = {
    {&CBitmapGauge::classRecord, "CBitmapGauge", "bgge", "CGauge"},
    {&CNeedleGauge::classRecord, "CNeedleGauge", "need", "CBitmapGauge"},
    {&CDigitalNeedleGauge::classRecord, "CDigitalNeedleGauge", "dned", "CNeedleGauge"},
    {&CPushPullKnobGauge::classRecord, "CPushPullKnobGauge", "knob", "CGauge"},
    {&CTransponderRadioGroup::classRecord, "CTransponderRadioGroup", "tgrp", "CGauge"},
    {&CRMINeedleGauge::classRecord, "CRMINeedleGauge", "rmig", "CBitmapGauge"},
    {&CDigitalReadoutGauge::classRecord, "CDigitalReadoutGauge", "dgrg", "CBitmapGauge"},
    {&CMomentaryHotSpotGauge::classRecord, "CMomentaryHotSpotGauge", "hspt", "CBitmapGauge"},
    {&CCabinPressureRateKnobGauge::classRecord, "CCabinPressureRateKnobGauge", "cprk", "CBitmapGauge"},
    {&CCabinPressureGauge::classRecord, "CCabinPressureGauge", "cprs", "CBitmapGauge"},
    {&CRoverazCHTIndicatorGauge::classRecord, "CRoverazCHTIndicatorGauge", "mcht", "CBitmapGauge"},
    {&CRoverazCHTButtonGauge::classRecord, "CRoverazCHTButtonGauge", "mchb", "CBitmapGauge"},
    {&CRoverazNavGpsPanelGauge::classRecord, "CRoverazNavGpsPanelGauge", "mngp", "CBitmapGauge"},
    {&CZylhawkNavGpsPanelGauge::classRecord, "CZylhawkNavGpsPanelGauge", "sngp", "CBitmapGauge"},
    {&CGyroSlavingGauge::classRecord, "CGyroSlavingGauge", "gslv", "CBitmapGauge"},
    {&CVerticalRateAltGauge::classRecord, "CVerticalRateAltGauge", "vert", "CBitmapGauge"},
    {&CGenericTransponderGauge::classRecord, "CGenericTransponderGauge", "xpdr", "CBitmapGauge"},
    {&CGenericADFRadioGauge::classRecord, "CGenericADFRadioGauge", "adf_", "CBitmapGauge"},
    {&CPropSyncFanGauge::classRecord, "CPropSyncFanGauge", "sync", "CBitmapGauge"},
    {&CLitLandingGearKnobGauge::classRecord, "CLitLandingGearKnobGauge", "llgr", "CPushPullKnobGauge"},
    {&CMasterCautionButton::classRecord, "CMasterCautionButton", "mcwb", "CGauge"},
    {&CKAFireExtinguishButton::classRecord, "CKAFireExtinguishButton", "kafe", "CGauge"},
    {&CHorizonBallGauge::classRecord, "CHorizonBallGauge", "hbal", "CBitmapGauge"},
    {&CDuvudoTemperatureAirSpeedGauge::classRecord, "CDuvudoTemperatureAirSpeedGauge", "hsat", "CGauge"},
    {&CUniversalFMSGauge::classRecord, "CUniversalFMSGauge", "ufms", "CBitmapGauge"},
    {&CBrakePressureGauge::classRecord, "CBrakePressureGauge", "brpg", "CTwoNeedleGauge"},
    {&CDuvudoAPPanel::classRecord, "CDuvudoAPPanel", "happ", "CGauge"},
    {&CN1NeedleGauge::classRecord, "CN1NeedleGauge", "n1ng", "CTwoNeedleGauge"},
    {&CLightSwitchSetGauge::classRecord, "CLightSwitchSetGauge", "lssg", "CGauge"},
    {&CDuvudoFirePanel::classRecord, "CDuvudoFirePanel", "rhfp", "CGauge"},
    {&CRockerSwitchGauge::classRecord, "CRockerSwitchGauge", "rock", "CGauge"},
    {&CReversibleThrottleKnob::classRecord, "CReversibleThrottleKnob", "revt", "CPushPullKnobGauge"},
    {&CAnalogAltPreselectGauge::classRecord, "CAnalogAltPreselectGauge", "apre", "CGauge"},
    {&CAOANeedleGauge::classRecord, "CAOANeedleGauge", "aoan", "CTwoNeedleGauge"},
    {&CDigitsReadoutGauge::classRecord, "CDigitsReadoutGauge", "drog", "CGauge"},
    {&CPilatusEFISPanel::classRecord, "CPilatusEFISPanel", "pefs", "CGauge"},
    {&CTCASGauge::classRecord, "CTCASGauge", "tcag", "CGauge"},
};

TEST(GaugeRecords, EachClassMadeByItsRecordsCreatorNamesItselfAndAnswersNoParent) {
    for (const RecordCase& c : kRecords) {
        // Names the row in a failure message, since the same checks run for every class.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record->name, c.name);
        EXPECT_EQ(c.record->tag, makeTag(c.tag));
        // The ASSERT checks guard the dereferences after them. A failed one leaves the whole test,
        // so the rows after it are not checked in that run.
        ASSERT_NE(c.record->parent, nullptr);
        EXPECT_EQ(c.record->parent->name, c.parent);
        ASSERT_NE(c.record->creator, nullptr);
        // The creator hands over a new object, which the unique_ptr deletes at the end of the row;
        // the gauge pointer below just borrows it.
        std::unique_ptr<CStreamableObject> made(c.record->creator());
        auto* gauge = dynamic_cast<CGauge*>(made.get());
        ASSERT_NE(gauge, nullptr);
        // Compares addresses: the object must point at this very record, not at an equal one or at
        // its parent's.
        EXPECT_EQ(gauge->classInfo(), c.record);
        StringSB name, parent;
        gauge->className(name);
        gauge->parentName(parent);
        EXPECT_EQ(name, c.name);
        // The gauge answers this fixed text even though its record has a parent, so code that
        // wants the real parent has to follow the record.
        EXPECT_EQ(parent, "NoParent");
        // Four tag characters and the closing zero.
        char signature[5];
        gauge->classSignature(signature);
        EXPECT_STREQ(signature, c.tag);
        // The lineage runs through the named parent down to the gauge base.
        const auto lines = lineageOf(*gauge);
        // The shortest lineage is the class, CGauge and the handler line. There lines[1] and the
        // last but one are the same entry, as for CTCASGauge; for CDigitalNeedleGauge they are
        // CNeedleGauge and CGauge. The size check also keeps both indexes in range.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], c.parent);
        EXPECT_EQ(lines[lines.size() - 2], "CGauge");
        EXPECT_EQ(lines.back(), handlerLine());
    }
}

// The table test looks at the second entry and the last two, so a missing or doubled class in
// between could pass there. Here the whole list is compared: four classes and the handler line for
// the airspeed gauge, three and the handler line for the gear knob.
TEST(GaugeRecords, TheLineageListsEveryRecordUpToTheGaugeThenTheHandler) {
    const std::vector<std::string> airspeed = {"CAirspeedGauge", "CNeedleGauge", "CBitmapGauge", "CGauge",
                                               handlerLine()};
    EXPECT_EQ(lineageOf(CAirspeedGauge()), airspeed);
    const std::vector<std::string> knob = {"CLitLandingGearKnobGauge", "CPushPullKnobGauge", "CGauge", handlerLine()};
    EXPECT_EQ(lineageOf(CLitLandingGearKnobGauge()), knob);
}

}  // namespace
