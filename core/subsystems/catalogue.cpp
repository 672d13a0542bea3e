#include "core/subsystems/catalogue.h"

#include <cstring>

#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/announce.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/enginesubsystem.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/generic.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/subsystem.h"
#include "support/tag.h"

namespace {

// The classes that have not joined yet: their records, with no creator until they do.
const SClassInfo kFuelSubsystem("CFuelSubsystem", makeTag("fuel"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kFuelGage("CFuelGage", makeTag("fgag"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelSource("CFuelSource", makeTag("fsrc"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kAPUFuelSource("CAPUFuelSource", makeTag("fAPU"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelTank("CFuelTank", makeTag("ftnk"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelflowGage("CFuelflowGage", makeTag("fflw"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelPressureGage("CFuelPressureGage", makeTag("fprs"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kCrossfeedControl("CCrossfeedControl", makeTag("xfed"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelManagement("CFuelManagement", makeTag("fmnt"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelImbalance("CFuelImbalance", makeTag("fimb"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kFuelPumpControl("CFuelPumpControl", makeTag("fpsw"), nullptr, &kFuelSubsystem, 0);
const SClassInfo kEngineFuelPump("CEngineFuelPump", makeTag("edfp"), nullptr, &kFuelPumpControl, 0);
const SClassInfo kAltimeter("CAltimeter", makeTag("ALTI"), nullptr, &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo kVerticalSpeedIndicator("CVerticalSpeedIndicator", makeTag("VSI_"), nullptr,
                                         &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo kPitotHeatControl("CPitotHeatControl", makeTag("phsw"), nullptr, &CPitotStaticSubsystem::classRecord,
                                   0);
const SClassInfo kStaticSourceControl("CStaticSourceControl", makeTag("sssw"), nullptr,
                                      &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo kAirspeedIndicator("CAirspeedIndicator", makeTag("SPED"), nullptr,
                                    &CAirspeedIndicatorBase::classRecord, 0);
const SClassInfo kTurnCoordinater("CTurnCoordinater", makeTag("TURN"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kAudioPanel("CAudioPanel", makeTag("AUDP"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kMagneticCompass("CMagneticCompass", makeTag("mcmp"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kOxygen("COxygen", makeTag("oxyg"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kEmergencyLocator("CEmergencyLocator", makeTag("elts"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kTempControl("CTempControl", makeTag("temp"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kWiperControl("CWiperControl", makeTag("wipe"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kFuelMath("CFuelMath", makeTag("fMat"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kKeyedSystem("CKeyedSystem", makeTag("keyd"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kTimeDelay("CTimeDelay", makeTag("tdla"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kRotorSubsystem("CRotorSubsystem", makeTag("rtrs"), nullptr, &CDependent::classRecord, 0);
const SClassInfo kEngineGage("CEngineGage", makeTag("egag"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kOilTemperatureGage("COilTemperatureGage", makeTag("oilT"), nullptr, &kEngineGage, 0);
const SClassInfo kExhaustGasTemperatureGage("CExhaustGasTemperatureGage", makeTag("eEGT"), nullptr, &kEngineGage, 0);
const SClassInfo kCylinderHeadTemperatureGage("CCylinderHeadTemperatureGage", makeTag("eCHT"), nullptr, &kEngineGage,
                                              0);
const SClassInfo kInterturbineTemperatureGage("CInterturbineTemperatureGage", makeTag("eITT"), nullptr, &kEngineGage,
                                              0);
const SClassInfo kManifoldPressureGage("CManifoldPressureGage", makeTag("eMAP"), nullptr, &kEngineGage, 0);
const SClassInfo kTachometer("CTachometer", makeTag("TACH"), nullptr, &CTachometerBase::classRecord, 0);
const SClassInfo kAlternator("CAlternator", makeTag("natr"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kHobbsMeter("CHobbsMeter", makeTag("hobs"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kTachTimer("CTachTimer", makeTag("takt"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kOilPressureGage("COilPressureGage", makeTag("oilP"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kPressurization("CPressurization", makeTag("pzat"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kN1Tachometer("CN1Tachometer", makeTag("_N1_"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kN2Tachometer("CN2Tachometer", makeTag("_N2_"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kTorqueMeter("CTorqueMeter", makeTag("torq"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kGenerator("CGenerator", makeTag("genr"), nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kCowlFlap("CCowlFlap", makeTag("cowl"), nullptr, &CEngineSubsystem::classRecord, 0);

// Every class of the catalogue, parents before their children.
const SCatalogueEntry kCatalogue[] = {
    {&CSubsystem::classRecord, true},
    {&CAnnouncement::classRecord, true},
    {&CDependent::classRecord, false},
    {&kControllerRecord, true},
    {&kAeroTrimControlRecord, true},
    {&CElevatorTrimControl::classRecord, false},
    {&CAileronTrimControl::classRecord, false},
    {&CRudderTrimControl::classRecord, false},
    {&CLonCyclicTrimControl::classRecord, false},
    {&CLatCyclicTrimControl::classRecord, false},
    {&CTailRotorTrimControl::classRecord, false},
    {&CCollectiveTrimControl::classRecord, false},
    {&kAeroControlRecord, true},
    {&CElevatorControl::classRecord, false},
    {&CAileronControl::classRecord, false},
    {&CRudderControl::classRecord, false},
    {&CLonCyclicControl::classRecord, false},
    {&CLatCyclicControl::classRecord, false},
    {&CTailRotorControl::classRecord, false},
    {&CCollectiveControl::classRecord, false},
    {&CBrakeControl::classRecord, false},
    {&CAirBrakeControl::classRecord, false},
    {&CFlapControl::classRecord, false},
    {&CHighLiftControl::classRecord, false},
    {&CSteeringControl::classRecord, false},
    {&CThrustPitchControl::classRecord, false},
    {&CGenericBase::classRecord, true},
    {&CGenericMonitor::classRecord, false},
    {&CGenericIndicator::classRecord, false},
    {&CCircuitMonitor::classRecord, true},
    {&CAmmeter::classRecord, false},
    {&CVoltmeter::classRecord, false},
    {&CFrequencyMeter::classRecord, false},
    {&CSubsystemSet::classRecord, true},
    {&CSwitchSet::classRecord, false},
    {&CIndicatorSet::classRecord, false},
    {&kFuelSubsystem, true},
    {&kFuelGage, false},
    {&kFuelSource, false},
    {&kAPUFuelSource, false},
    {&kFuelTank, false},
    {&kFuelflowGage, false},
    {&kFuelPressureGage, false},
    {&kCrossfeedControl, false},
    {&kFuelManagement, false},
    {&kFuelImbalance, false},
    {&kFuelPumpControl, false},
    {&kEngineFuelPump, false},
    {&CPitotStaticSubsystem::classRecord, true},
    {&kAltimeter, false},
    {&kVerticalSpeedIndicator, false},
    {&kPitotHeatControl, false},
    {&kStaticSourceControl, false},
    {&CAirspeedIndicatorBase::classRecord, true},
    {&kAirspeedIndicator, false},
    {&CStallWarning::classRecord, false},
    {&CStallIdent::classRecord, false},
    {&CFastSlowMeter::classRecord, false},
    {&kTurnCoordinater, false},
    {&kAudioPanel, false},
    {&kMagneticCompass, false},
    {&CFlapGage::classRecord, false},
    {&CNavigationGage::classRecord, false},
    {&CExteriorLight::classRecord, false},
    {&CGearLight::classRecord, false},
    {&CBattery::classRecord, false},
    {&CAnnunciator::classRecord, false},
    {&CAnnunciatorLight::classRecord, false},
    {&CLightSettingState::classRecord, false},
    {&CGearWarning::classRecord, false},
    {&CDigitalClockOATSystem::classRecord, false},
    {&kOxygen, false},
    {&kEmergencyLocator, false},
    {&CEngineMonitor::classRecord, false},
    {&CMarkerPanel::classRecord, false},
    {&CContactor::classRecord, false},
    {&CFlasher::classRecord, false},
    {&kTempControl, false},
    {&kWiperControl, false},
    {&CTemperatureAirSpeedDisplay::classRecord, false},
    {&CHistory::classRecord, false},
    {&COnGroundMonitor::classRecord, false},
    {&CAltitudeMonitor::classRecord, false},
    {&CSpeedMonitor::classRecord, false},
    {&CInverter::classRecord, false},
    {&CAccelerometer::classRecord, false},
    {&kFuelMath, false},
    {&kKeyedSystem, false},
    {&kTimeDelay, false},
    {&kRotorSubsystem, false},
    {&CEngineSubsystem::classRecord, false},
    {&CTwinEngineMonitor::classRecord, true},
    {&CSynchrophaser::classRecord, false},
    {&CRudderBias::classRecord, false},
    {&CPerformanceReserve::classRecord, false},
    {&kEngineControlRecord, true},
    {&kIdleControlBaseRecord, true},
    {&CIdleControl::classRecord, false},
    {&kEngineAntiIceBaseRecord, true},
    {&CEngineAntiIce::classRecord, false},
    {&kPrimeControlBaseRecord, true},
    {&CPrimeControl::classRecord, false},
    {&kPropellerControlBaseRecord, true},
    {&CPropellerControl::classRecord, false},
    {&kMixtureControlBaseRecord, true},
    {&CMixtureControl::classRecord, false},
    {&kThrottleControlBaseRecord, true},
    {&CThrottleControl::classRecord, false},
    {&kEngineGage, true},
    {&kOilTemperatureGage, false},
    {&kExhaustGasTemperatureGage, false},
    {&kCylinderHeadTemperatureGage, false},
    {&kInterturbineTemperatureGage, false},
    {&kManifoldPressureGage, false},
    {&CTachometerBase::classRecord, true},
    {&kTachometer, false},
    {&CGearControl::classRecord, false},
    {&CRotoryIgnitionSwitch::classRecord, false},
    {&kAlternator, false},
    {&CStarterControl::classRecord, false},
    {&CIgniterControl::classRecord, false},
    {&CMagnetoControl::classRecord, false},
    {&kHobbsMeter, false},
    {&kTachTimer, false},
    {&kOilPressureGage, false},
    {&CPropellerDeice::classRecord, false},
    {&kPressurization, false},
    {&kN1Tachometer, false},
    {&kN2Tachometer, false},
    {&kTorqueMeter, false},
    {&kGenerator, false},
    {&CStarterIgniter::classRecord, false},
    {&CFireSystem::classRecord, false},
    {&kCowlFlap, false},
    {&CThrustReverseControl::classRecord, false},
    {&CEngineStatus::classRecord, false},
};

}  // namespace

std::span<const SCatalogueEntry> subsystemCatalogue() { return kCatalogue; }

const SClassInfo* findCatalogueClass(const char* name) {
    for (const SCatalogueEntry& entry : kCatalogue)
        if (name && std::strcmp(entry.record->name.text(), name) == 0) return entry.record;
    return nullptr;
}

const SClassInfo* findCatalogueTag(std::uint32_t tag) {
    if (tag == 0) return nullptr;
    for (const SCatalogueEntry& entry : kCatalogue)
        if (entry.record->tag == tag) return entry.record;
    return nullptr;
}

void catalogueLineage(const SClassInfo* record, StringList& out) {
    for (; record; record = record->parent) out.append(new StringSB(record->name));
}
