// Gauge classes that panels may name before their instruments are built: each has its record
// on its base and a constructor with its base's defaults, so a panel naming one loads and the
// gauge behaves as its base does until the class is completed.
#pragma once

#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/pushpullknob.h"
#include "cockpit/gauges/twoneedlegauge.h"

#define ZYL_RECORDED_GAUGE(ClassName, BaseName)                               \
    class ClassName : public BaseName {                                       \
    public:                                                                   \
        static const SClassInfo classRecord;                                  \
        const SClassInfo* classInfo() const override { return &classRecord; } \
    }

ZYL_RECORDED_GAUGE(CRMINeedleGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CDigitalReadoutGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CMomentaryHotSpotGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CCabinPressureRateKnobGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CCabinPressureGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CRoverazCHTIndicatorGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CRoverazCHTButtonGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CRoverazNavGpsPanelGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CZylhawkNavGpsPanelGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CGyroSlavingGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CVerticalRateAltGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CGenericTransponderGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CGenericADFRadioGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CPropSyncFanGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CDuvudoTemperatureAirSpeedGauge, CGauge);
ZYL_RECORDED_GAUGE(CUniversalFMSGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CBrakePressureGauge, CTwoNeedleGauge);
ZYL_RECORDED_GAUGE(CDuvudoAPPanel, CGauge);
ZYL_RECORDED_GAUGE(CN1NeedleGauge, CTwoNeedleGauge);
ZYL_RECORDED_GAUGE(CLightSwitchSetGauge, CGauge);
ZYL_RECORDED_GAUGE(CRockerSwitchGauge, CGauge);
ZYL_RECORDED_GAUGE(CAOANeedleGauge, CTwoNeedleGauge);
