#include "cockpit/gauges/recordedgauges.h"

#include "core/object/registry.h"
#include "support/tag.h"

#define ZYL_GAUGE_RECORD(ClassName, tag, BaseName) \
    const SClassInfo ClassName::classRecord(#ClassName, makeTag(tag), &newObject<ClassName>, &BaseName::classRecord, 0)

ZYL_GAUGE_RECORD(CRMINeedleGauge, "rmig", CBitmapGauge);
ZYL_GAUGE_RECORD(CDigitalReadoutGauge, "dgrg", CBitmapGauge);
ZYL_GAUGE_RECORD(CMomentaryHotSpotGauge, "hspt", CBitmapGauge);
ZYL_GAUGE_RECORD(CCabinPressureRateKnobGauge, "cprk", CBitmapGauge);
ZYL_GAUGE_RECORD(CCabinPressureGauge, "cprs", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazCHTIndicatorGauge, "mcht", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazCHTButtonGauge, "mchb", CBitmapGauge);
ZYL_GAUGE_RECORD(CRoverazNavGpsPanelGauge, "mngp", CBitmapGauge);
ZYL_GAUGE_RECORD(CZylhawkNavGpsPanelGauge, "sngp", CBitmapGauge);
ZYL_GAUGE_RECORD(CGyroSlavingGauge, "gslv", CBitmapGauge);
ZYL_GAUGE_RECORD(CVerticalRateAltGauge, "vert", CBitmapGauge);
ZYL_GAUGE_RECORD(CGenericTransponderGauge, "xpdr", CBitmapGauge);
ZYL_GAUGE_RECORD(CGenericADFRadioGauge, "adf_", CBitmapGauge);
ZYL_GAUGE_RECORD(CPropSyncFanGauge, "sync", CBitmapGauge);
ZYL_GAUGE_RECORD(CDuvudoTemperatureAirSpeedGauge, "hsat", CGauge);
ZYL_GAUGE_RECORD(CUniversalFMSGauge, "ufms", CBitmapGauge);
ZYL_GAUGE_RECORD(CBrakePressureGauge, "brpg", CTwoNeedleGauge);
ZYL_GAUGE_RECORD(CDuvudoAPPanel, "happ", CGauge);
ZYL_GAUGE_RECORD(CN1NeedleGauge, "n1ng", CTwoNeedleGauge);
ZYL_GAUGE_RECORD(CLightSwitchSetGauge, "lssg", CGauge);
ZYL_GAUGE_RECORD(CRockerSwitchGauge, "rock", CGauge);
ZYL_GAUGE_RECORD(CAOANeedleGauge, "aoan", CTwoNeedleGauge);

#undef ZYL_GAUGE_RECORD
