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

ZYL_RECORDED_GAUGE(CLitLandingGearKnobGauge, CPushPullKnobGauge);
ZYL_RECORDED_GAUGE(CMasterCautionButton, CGauge);
ZYL_RECORDED_GAUGE(CKAFireExtinguishButton, CGauge);
ZYL_RECORDED_GAUGE(CHorizonBallGauge, CBitmapGauge);
ZYL_RECORDED_GAUGE(CDuvudoFirePanel, CGauge);
ZYL_RECORDED_GAUGE(CAnalogAltPreselectGauge, CGauge);
ZYL_RECORDED_GAUGE(CDigitsReadoutGauge, CGauge);
ZYL_RECORDED_GAUGE(CPilatusEFISPanel, CGauge);
