/*
 * Gathers the class records of the subsystems in one fixed table and finds a record by class name
 * or by tag. Both searches walk the table from the top and return the first match, so its order
 * decides between entries that share a key. The table holds pointers to records defined elsewhere,
 * and a search hands back that same pointer, not a copy. The lineage function does not use the
 * table: it follows the parent pointers inside the records, so it also works for a record that is
 * not listed.
 */
#include "core/subsystems/catalogue.h"

#include <cstring>

#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/alternator.h"
#include "core/subsystems/announce.h"
#include "core/subsystems/audiopanel.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/cabin.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/cowlflap.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/enginesubsystem.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/fuelmath.h"
#include "core/subsystems/fuelselect.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/generic.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/keyedsystem.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/oxygen.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/pressurization.h"
#include "core/subsystems/rotorsubsystem.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/subsystem.h"
#include "core/subsystems/turncompass.h"
#include "support/tag.h"

namespace {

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
    {&CFuelSubsystem::classRecord, true},
    {&CFuelGage::classRecord, false},
    {&CFuelSource::classRecord, false},
    {&CAPUFuelSource::classRecord, false},
    {&CFuelTank::classRecord, false},
    {&CFuelflowGage::classRecord, false},
    {&CFuelPressureGage::classRecord, false},
    {&CCrossfeedControl::classRecord, false},
    {&CFuelManagement::classRecord, false},
    {&CFuelImbalance::classRecord, false},
    {&CFuelPumpControl::classRecord, false},
    {&CEngineFuelPump::classRecord, false},
    {&CPitotStaticSubsystem::classRecord, true},
    {&CAltimeter::classRecord, false},
    {&CVerticalSpeedIndicator::classRecord, false},
    {&CPitotHeatControl::classRecord, false},
    {&CStaticSourceControl::classRecord, false},
    {&CAirspeedIndicatorBase::classRecord, true},
    {&CAirspeedIndicator::classRecord, false},
    {&CStallWarning::classRecord, false},
    {&CStallIdent::classRecord, false},
    {&CFastSlowMeter::classRecord, false},
    {&CTurnCoordinater::classRecord, false},
    {&CAudioPanel::classRecord, false},
    {&CMagneticCompass::classRecord, false},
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
    {&COxygen::classRecord, false},
    {&CEmergencyLocator::classRecord, false},
    {&CEngineMonitor::classRecord, false},
    {&CMarkerPanel::classRecord, false},
    {&CContactor::classRecord, false},
    {&CFlasher::classRecord, false},
    {&CTempControl::classRecord, false},
    {&CWiperControl::classRecord, false},
    {&CTemperatureAirSpeedDisplay::classRecord, false},
    {&CHistory::classRecord, false},
    {&COnGroundMonitor::classRecord, false},
    {&CAltitudeMonitor::classRecord, false},
    {&CSpeedMonitor::classRecord, false},
    {&CInverter::classRecord, false},
    {&CAccelerometer::classRecord, false},
    {&CFuelMath::classRecord, false},
    {&CKeyedSystem::classRecord, false},
    {&CTimeDelay::classRecord, false},
    {&CRotorSubsystem::classRecord, false},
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
    {&CEngineGage::classRecord, true},
    {&COilTemperatureGage::classRecord, false},
    {&CExhaustGasTemperatureGage::classRecord, false},
    {&CCylinderHeadTemperatureGage::classRecord, false},
    {&CInterturbineTemperatureGage::classRecord, false},
    {&CManifoldPressureGage::classRecord, false},
    {&CTachometerBase::classRecord, true},
    {&CTachometer::classRecord, false},
    {&CGearControl::classRecord, false},
    {&CRotoryIgnitionSwitch::classRecord, false},
    {&CAlternator::classRecord, false},
    {&CStarterControl::classRecord, false},
    {&CIgniterControl::classRecord, false},
    {&CMagnetoControl::classRecord, false},
    {&CHobbsMeter::classRecord, false},
    {&CTachTimer::classRecord, false},
    {&COilPressureGage::classRecord, false},
    {&CPropellerDeice::classRecord, false},
    {&CPressurization::classRecord, false},
    {&CN1Tachometer::classRecord, false},
    {&CN2Tachometer::classRecord, false},
    {&CTorqueMeter::classRecord, false},
    {&CGenerator::classRecord, false},
    {&CStarterIgniter::classRecord, false},
    {&CFireSystem::classRecord, false},
    {&CCowlFlap::classRecord, false},
    {&CThrustReverseControl::classRecord, false},
    {&CEngineStatus::classRecord, false},
};

}  // namespace

// Returns a view of the table, not a copy. The array has static storage, so the span stays valid
// for the whole run, and callers can read entries but not change them. Entries come out in table
// order, which lets a caller that builds something per class handle a parent before its children.
std::span<const SCatalogueEntry> subsystemCatalogue() { return kCatalogue; }

// Finds a record by its exact class name, case included: "CTempControl" gives the address of
// CTempControl::classRecord, while "ctempcontrol" gives null. The result points at the shared
// record, so it can be compared by address with what classInfo() returns and must not be deleted.
const SClassInfo* findCatalogueClass(const char* name) {
    // The name is tested before strcmp, which must not be given a null pointer; a null name
    // therefore matches nothing and ends in the null return. The text is read through each record,
    // so a search made while static objects are still being constructed could meet a record that
    // is not ready, as nothing here orders that.
    for (const SCatalogueEntry& entry : kCatalogue)
        if (name && std::strcmp(entry.record->name.text(), name) == 0) return entry.record;
    // Reached for an unknown or null name alike, so callers have to check before they use the
    // result.
    return nullptr;
}

// Finds a record by its packed four-character tag, the form that makeTag() yields. With
// makeTag("wipe") it returns the wiper control's record, unless an entry higher up carries the
// same tag. As parents stand before their children, a parent sharing its tag with a child would be
// the one found.
const SClassInfo* findCatalogueTag(std::uint32_t tag) {
    // Zero counts as "no tag" and is refused before the search; otherwise it would match the first
    // record whose tag is 0. Such a record can still be found by name.
    if (tag == 0) return nullptr;
    // Compares whole integers, so all four characters must agree; there is no partial match.
    for (const SCatalogueEntry& entry : kCatalogue)
        if (entry.record->tag == tag) return entry.record;
    return nullptr;
}

// Appends the class's own name first and then its ancestors up to the root, the reverse of the
// table's parent-first order. For the wiper control the list gains CWiperControl, then CDependent,
// then whatever lies above that. Names already in the list stay, so a caller that wants one
// lineage alone passes an empty list.
void catalogueLineage(const SClassInfo* record, StringList& out) {
    // A null record appends nothing, so a failed search can be passed straight in. The walk ends
    // at the record whose parent is null, which means the parent pointers must not form a loop.
    // Each name becomes a new StringSB, handed to the list by pointer.
    for (; record; record = record->parent) out.append(new StringSB(record->name));
}
