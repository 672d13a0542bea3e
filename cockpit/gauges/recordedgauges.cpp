#include "cockpit/gauges/recordedgauges.h"

#include "core/object/registry.h"
#include "support/tag.h"

#define ZYL_GAUGE_RECORD(ClassName, tag, BaseName) \
    const SClassInfo ClassName::classRecord(#ClassName, makeTag(tag), &newObject<ClassName>, &BaseName::classRecord, 0)

ZYL_GAUGE_RECORD(CDigitalReadoutGauge, "dgrg", CBitmapGauge);
ZYL_GAUGE_RECORD(CMomentaryHotSpotGauge, "hspt", CBitmapGauge);
ZYL_GAUGE_RECORD(CCabinPressureRateKnobGauge, "cprk", CBitmapGauge);
ZYL_GAUGE_RECORD(CCabinPressureGauge, "cprs", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazCHTIndicatorGauge, "mcht", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazCHTButtonGauge, "mchb", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazNavGpsPanelGauge, "mngp", CBitmapGauge);
ZYL_GAUGE_RECORD(CZylhawkNavGpsPanelGauge, "sngp", CBitmapGauge);
ZYL_GAUGE_RECORD(CPropSyncFanGauge, "sync", CBitmapGauge);
ZYL_GAUGE_RECORD(CLitLandingGearKnobGauge, "llgr", CPushPullKnobGauge);
ZYL_GAUGE_RECORD(CMasterCautionButton, "mcwb", CGauge);
ZYL_GAUGE_RECORD(CKAFireExtinguishButton, "kafe", CGauge);
ZYL_GAUGE_RECORD(CHorizonBallGauge, "hbal", CBitmapGauge);
ZYL_GAUGE_RECORD(CDuvudoTemperatureAirSpeedGauge, "hsat", CGauge);
ZYL_GAUGE_RECORD(CBrakePressureGauge, "brpg", CTwoNeedleGauge);
ZYL_GAUGE_RECORD(CDuvudoAPPanel, "happ", CGauge);
ZYL_GAUGE_RECORD(CN1NeedleGauge, "n1ng", CTwoNeedleGauge);
ZYL_GAUGE_RECORD(CLightSwitchSetGauge, "lssg", CGauge);
ZYL_GAUGE_RECORD(CDuvudoFirePanel, "rhfp", CGauge);
ZYL_GAUGE_RECORD(CRockerSwitchGauge, "rock", CGauge);
ZYL_GAUGE_RECORD(CAnalogAltPreselectGauge, "apre", CGauge);
ZYL_GAUGE_RECORD(CAOANeedleGauge, "aoan", CTwoNeedleGauge);
ZYL_GAUGE_RECORD(CDigitsReadoutGauge, "drog", CGauge);
ZYL_GAUGE_RECORD(CPilatusEFISPanel, "pefs", CGauge);

#undef ZYL_GAUGE_RECORD
