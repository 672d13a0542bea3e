/*
 * Defines the class records of gauges that add nothing to their bases, each record joining the
 * class's name and tag to a creator and to the base's record.
 */
#include "cockpit/gauges/recordedgauges.h"

#include "core/object/registry.h"
#include "support/tag.h"

// BaseName must be the base the header gives the class; nothing here compares the two.
#define ZYL_GAUGE_RECORD(ClassName, tag, BaseName) \
    const SClassInfo ClassName::classRecord(#ClassName, makeTag(tag), &newObject<ClassName>, &BaseName::classRecord, 0)

ZYL_GAUGE_RECORD(CLitLandingGearKnobGauge, "llgr", CPushPullKnobGauge);
ZYL_GAUGE_RECORD(CMasterCautionButton, "mcwb", CGauge);
ZYL_GAUGE_RECORD(CKAFireExtinguishButton, "kafe", CGauge);
ZYL_GAUGE_RECORD(CHorizonBallGauge, "hbal", CBitmapGauge);
ZYL_GAUGE_RECORD(CDuvudoFirePanel, "rhfp", CGauge);
ZYL_GAUGE_RECORD(CAnalogAltPreselectGauge, "apre", CGauge);
ZYL_GAUGE_RECORD(CDigitsReadoutGauge, "drog", CGauge);
ZYL_GAUGE_RECORD(CPilatusEFISPanel, "pefs", CGauge);

#undef ZYL_GAUGE_RECORD
