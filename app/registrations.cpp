/*
 * Ties class names and four-character tags to the functions that make the objects, and puts these
 * tables in force for the object system and the window commands. installRegistrations() is the way
 * in: it gives the shared object parts the rows and the pool resets, switches to the program's
 * object world, then registers a creator for each window class name. The autopilot loop table is
 * not installed there; callers read it through autopilotLoopSetups() or fetch one row by tag. The
 * tables are constants with static storage, so spans and pointers into them stay valid while the
 * program runs.
 */
#include "app/registrations.h"

#include <iterator>
#include <utility>

#include "app/objectseams.h"
#include "app/settings.h"
#include "app/uimenu.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/adfgauge.h"
#include "cockpit/gauges/airspeed.h"
#include "cockpit/gauges/altimeter.h"
#include "cockpit/gauges/altpreselect.h"
#include "cockpit/gauges/analogclock.h"
#include "cockpit/gauges/annunciators.h"
#include "cockpit/gauges/attitude.h"
#include "cockpit/gauges/bell407indicators.h"
#include "cockpit/gauges/cabinpressure.h"
#include "cockpit/gauges/cautionbuttons.h"
#include "cockpit/gauges/collinsgauges.h"
#include "cockpit/gauges/collinspanels.h"
#include "cockpit/gauges/collinsrtu.h"
#include "cockpit/gauges/compass.h"
#include "cockpit/gauges/coveredswitches.h"
#include "cockpit/gauges/digitalclocks.h"
#include "cockpit/gauges/digitalneedlegauge.h"
#include "cockpit/gauges/digitsreadout.h"
#include "cockpit/gauges/directionalgyro.h"
#include "cockpit/gauges/dmegauges.h"
#include "cockpit/gauges/duvudogauges.h"
#include "cockpit/gauges/eltswitches.h"
#include "cockpit/gauges/enginegauges.h"
#include "cockpit/gauges/enginemonitorgauge.h"
#include "cockpit/gauges/firepanels.h"
#include "cockpit/gauges/fmsgauge.h"
#include "cockpit/gauges/fuelselectors.h"
#include "cockpit/gauges/genericheads.h"
#include "cockpit/gauges/hobbsmeter.h"
#include "cockpit/gauges/horizon.h"
#include "cockpit/gauges/horizonball.h"
#include "cockpit/gauges/hsi.h"
#include "cockpit/gauges/inoutswitches.h"
#include "cockpit/gauges/jometers.h"
#include "cockpit/gauges/kingadf.h"
#include "cockpit/gauges/kingaudio.h"
#include "cockpit/gauges/kingautopilots.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/gauges/kingnavcomm.h"
#include "cockpit/gauges/kingradios.h"
#include "cockpit/gauges/kingtransponders.h"
#include "cockpit/gauges/knobneedles.h"
#include "cockpit/gauges/lightknobs.h"
#include "cockpit/gauges/magnetoswitches.h"
#include "cockpit/gauges/navgpspanels.h"
#include "cockpit/gauges/navigationgauge.h"
#include "cockpit/gauges/pilatusefis.h"
#include "cockpit/gauges/pushbuttons.h"
#include "cockpit/gauges/pushpullknob.h"
#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/readouts.h"
#include "cockpit/gauges/reversiblethrottle.h"
#include "cockpit/gauges/suction.h"
#include "cockpit/gauges/switches.h"
#include "cockpit/gauges/switchsets.h"
#include "cockpit/gauges/tcasgauge.h"
#include "cockpit/gauges/trimwheels.h"
#include "cockpit/gauges/turncoordinator.h"
#include "cockpit/gauges/twinnavgauges.h"
#include "cockpit/gauges/twinradioheads.h"
#include "cockpit/gauges/twoneedlegauge.h"
#include "cockpit/gauges/verticalspeed.h"
#include "cockpit/gauges/weatherradargauge.h"
#include "cockpit/glass/collinsad.h"
#include "cockpit/glass/collinsmnd.h"
#include "cockpit/glass/collinsnd.h"
#include "cockpit/glass/collinspfd.h"
#include "cockpit/glass/pilatuspfd.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/flight/groundvehicle.h"
#include "core/flight/helicopter.h"
#include "core/flight/hooksubsystem.h"
#include "core/flight/tairplane.h"
#include "core/flight/wheel.h"
#include "core/models/articmodel.h"
#include "core/models/bspmodel.h"
#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"
#include "core/models/model.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/routegraph.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/simplejets.h"
#include "core/propulsion/tablejets.h"
#include "core/propulsion/turbineapu.h"
#include "core/propulsion/turbofan.h"
#include "core/propulsion/turboprop.h"
#include "core/radio/adf.h"
#include "core/radio/attitudeholds.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotmaster.h"
#include "core/radio/autopilotmodels.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/commradio.h"
#include "core/radio/dampers.h"
#include "core/radio/dmepanel.h"
#include "core/radio/groundsteering.h"
#include "core/radio/headinghold.h"
#include "core/radio/hfradio.h"
#include "core/radio/kap140radio.h"
#include "core/radio/kt76radio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/rnavradio.h"
#include "core/radio/simplemodules.h"
#include "core/radio/speedholds.h"
#include "core/radio/transponder.h"
#include "core/radio/verticalholds.h"
#include "core/radio/virtualgps.h"
#include "core/sim/airport.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/animobject.h"
#include "core/sim/antenna.h"
#include "core/sim/brick.h"
#include "core/sim/collisiondebug.h"
#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/particles.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehiclelights.h"
#include "core/sim/windsock.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/airdatav1.h"
#include "core/subsystems/airsubsystem.h"
#include "core/subsystems/alternator.h"
#include "core/subsystems/audiopanel.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/cabin.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/cowlflap.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/enginecontrolv1.h"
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
#include "core/subsystems/mixersubsystem.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/navigationgage.h"
#include "core/subsystems/oxygen.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/pressurization.h"
#include "core/subsystems/rotorsubsystem.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/tcas.h"
#include "core/subsystems/turncompass.h"
#include "core/subsystems/weatherradar.h"
#include "core/systems/attitudeindicator.h"
#include "core/systems/directionalgyro.h"
#include "core/systems/fms.h"
#include "core/systems/fuelnetwork.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/departureapproach.h"
#include "ui/atc/flightfollowing.h"
#include "ui/atc/flightservice.h"
#include "ui/atc/groundcontrol.h"
#include "ui/atc/landinggoals.h"
#include "ui/atc/multicom.h"
#include "ui/atc/tower.h"
#include "ui/gps/kln89gps.h"
#include "ui/pilots/approachgoals.h"
#include "ui/pilots/arrivegoal.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/departgoals.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/pilotlanding.h"
#include "ui/pilots/pilotradio.h"
#include "ui/pilots/taxigoals.h"
#include "ui/windows/about.h"
#include "ui/windows/airplaneoptions.h"
#include "ui/windows/autotune.h"
#include "ui/windows/chatwindows.h"
#include "ui/windows/cockpitoptions.h"
#include "ui/windows/damagereport.h"
#include "ui/windows/environment.h"
#include "ui/windows/findpilot.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/fpchecklist.h"
#include "ui/windows/joystickwindows.h"
#include "ui/windows/keysetup.h"
#include "ui/windows/loadwindows.h"
#include "ui/windows/mpdialogs.h"
#include "ui/windows/mpmotd.h"
#include "ui/windows/mpstatus.h"
#include "ui/windows/navlog.h"
#include "ui/windows/optiondialogs.h"
#include "ui/windows/quickflight.h"
#include "ui/windows/setupaircraft.h"
#include "ui/windows/weatherwindows.h"
#include "ui/windows/welcome.h"
#include "ui/toolkit/invisiblebutton.h"
#include "ui/windows/curwaypoint.h"
#include "ui/windows/shellwindows.h"
#include "ui/windows/datetime.h"
#include "ui/windows/logbookchooser.h"
#include "ui/windows/metarimport.h"
#include "ui/windows/situationfiles.h"
#include "ui/windows/teleport.h"
#include "ui/windows/zylnow.h"
#include "wincore/winmain.h"
// The object editor (its row "obcd").
#include "shape/objecteditor.h"

namespace {

// egag and ngns both make a CEngineSubsystem through one creator.
constexpr InstanceCreator kEngineSubsystemCreator = &newObjectAs<CSubsystem, CEngineSubsystem>;

// clang-format off
const SRegistrationRow kRegistrations[] = {
    // wobj (14)
    {category::wobj, makeTag("mobj"), "CModelObject", &newObject<CModelObject>},
    {category::wobj, makeTag("comp"), "CSimulatedObject", &newObject<CSimulatedObject>},
    {category::wobj, makeTag("heli"), "CHelicopter", &newObject<CHelicopter>},
    {category::wobj, makeTag("edit"), "CEditObject", &createEditObject},
    {category::wobj, makeTag("plan"), "CAirplane", &newObject<CAirplane>},
    {category::wobj, makeTag("airp"), "CAirport", &newAirport},
    {category::wobj, makeTag("tpln"), "TAirplane", &newObject<TAirplane>},
    {category::wobj, makeTag("becn"), "CAirportBeacon", &newAirportBeacon},
    {category::wobj, makeTag("wdsk"), "CWindsock", &newWindsock},
    {category::wobj, makeTag("anim"), "CAnimatedObject", &newObject<CAnimatedObject>},
    {category::wobj, makeTag("atna"), "CAntennaObject", &newObject<CAntennaObject>},
    {category::wobj, makeTag("chan"), "CChain", &newObject<CChain>},
    {category::wobj, makeTag("brck"), "CBrick", &newObject<CBrick>},
    {category::wobj, makeTag("gvew"), "CWheeledVehicle", &newObject<CWheeledVehicle>},
    // came (8)
    {category::came, makeTag("spot"), "CSpotCam", &newObject<CSpotCam>},
    {category::came, makeTag("cock"), "CCockpitCam", &newObject<CCockpitCam>},
    {category::came, makeTag("obsv"), "CObserverCam", &newObject<CObserverCam>},
    {category::came, makeTag("flyb"), "CFlyByCam", &newObject<CFlyByCam>},
    {category::came, makeTag("edit"), "CEditorCam", &newObject<CEditorCam>},
    {category::came, makeTag("demo"), "CDemoCam", &newObject<CDemoCam>},
    {category::came, makeTag("towr"), "CTowerCam", &newObject<CTowerCam>},
    {category::came, makeTag("chas"), "CChaseCam", &newObject<CChaseCam>},
    // gage (138)
    {category::gage, makeTag("bgge"), "CBitmapGauge", &newObject<CBitmapGauge>},
    {category::gage, makeTag("need"), "CNeedleGauge", &newObject<CNeedleGauge>},
    {category::gage, makeTag("dned"), "CDigitalNeedleGauge", &newObject<CDigitalNeedleGauge>},
    {category::gage, makeTag("2ned"), "CTwoNeedleGauge", &newObject<CTwoNeedleGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("3ned"), "CThreeNeedleGauge", &newObject<CThreeNeedleGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("atti"), "CAttitudeGauge", &newObject<CAttitudeGauge>},
    {category::gage, makeTag("ghst"), "CGhostGauge", &newObject<CGhostGauge>},
    {category::gage, makeTag("hori"), "CHorizonGauge", &newObject<CHorizonGauge>},
    {category::gage, makeTag("fdhz"), "CFDHorizonGauge", &newObject<CFDHorizonGauge>},
    {category::gage, makeTag("aspd"), "CAirspeedGauge", &newObject<CAirspeedGauge>},
    {category::gage, makeTag("vspd"), "CVerticalSpeedGauge", &newObject<CVerticalSpeedGauge>},
    {category::gage, makeTag("alti"), "CAltimeterGauge", &newObject<CAltimeterGauge>},
    {category::gage, makeTag("altr"), "CRollingAltimeterGauge", &newObject<CRollingAltimeterGauge>},
    {category::gage, makeTag("turn"), "CTurnCoordinatorGauge", &newObject<CTurnCoordinatorGauge>},
    {category::gage, makeTag("slip"), "CSlipIndicatorGauge", &newObject<CSlipIndicatorGauge>},
    {category::gage, makeTag("navg"), "CNavigationGauge", &newObject<CNavigationGauge>},
    {category::gage, makeTag("gyro"), "CDirectionalGyroGauge", &newObject<CDirectionalGyroGauge>},
    {category::gage, makeTag("nrdg"), "CNavRadioGauge", &newObject<CNavRadioGauge>},
    {category::gage, makeTag("swit"), "CSimpleSwitchGauge", &newObject<CSimpleSwitchGauge>},  // switches and small instruments
    {category::gage, makeTag("fswi"), "CSimpleFloatSwitchGauge", &newObject<CSimpleFloatSwitchGauge>},  // switches and small instruments
    {category::gage, makeTag("dswi"), "CDualSwitchGauge", &newObject<CDualSwitchGauge>},  // switches and small instruments
    {category::gage, makeTag("knob"), "CPushPullKnobGauge", &newObject<CPushPullKnobGauge>},
    {category::gage, makeTag("tknb"), "CTurnKnobGauge", &newObject<CTurnKnobGauge>},
    {category::gage, makeTag("fuel"), "CFuelGauge", &newObject<CFuelGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("oilt"), "COilTemperatureGauge", &newObject<COilTemperatureGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("oilp"), "COilPressureGauge", &newObject<COilPressureGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("magn"), "CBasicMagnetoSwitch", &newObject<CBasicMagnetoSwitch>},
    {category::gage, makeTag("batt"), "CBasicBatterySwitch", &newObject<CBasicBatterySwitch>},
    {category::gage, makeTag("amms"), "CAmmeterGauge", &newObject<CAmmeterGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("tach"), "CTachometerGauge", &newObject<CTachometerGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("dtch"), "CDualTachometerGauge", &newObject<CDualTachometerGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("vacu"), "CVacuumGauge", &newObject<CVacuumGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("aclk"), "CAnalogClockGauge", &newObject<CAnalogClockGauge>},  // switches and small instruments
    {category::gage, makeTag("adfg"), "CBasicADFGauge", &newObject<CBasicADFGauge>},
    {category::gage, makeTag("kn53"), "CBasicKingNavRadioGauge", &newObject<CBasicKingNavRadioGauge>},
    {category::gage, makeTag("kn80"), "CComplexKingNavRadioGauge", &newObject<CComplexKingNavRadioGauge>},
    {category::gage, makeTag("comm"), "CCommRadioGauge", &newObject<CCommRadioGauge>},
    {category::gage, makeTag("ky96"), "CBasicKingCommRadioGauge", &newObject<CBasicKingCommRadioGauge>},
    {category::gage, makeTag("kt79"), "CBasicKingTransponderGauge", &newObject<CBasicKingTransponderGauge>},
    {category::gage, makeTag("comp"), "CBasicCompassGauge", &newObject<CBasicCompassGauge>},  // switches and small instruments
    {category::gage, makeTag("egtg"), "CExhaustGasTempGauge", &newObject<CExhaustGasTempGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("fflw"), "CFuelFlowGauge", &newObject<CFuelFlowGauge>},  // engine and fuel instruments, multi-needle dials
    {category::gage, makeTag("suct"), "CSuctionGauge", &newObject<CSuctionGauge>},  // switches and small instruments
    {category::gage, makeTag("ngrp"), "CNavRadioGroup", &newObject<CNavRadioGroup>},
    {category::gage, makeTag("cgrp"), "CCommRadioGroup", &newObject<CCommRadioGroup>},
    {category::gage, makeTag("atop"), "CBasicKingAutopilotGauge", &newObject<CBasicKingAutopilotGauge>},
    {category::gage, makeTag("ogrp"), "CNavGaugeGroup", &newObject<CNavGaugeGroup>},
    {category::gage, makeTag("prim"), "CPrimerKnobGauge", &newObject<CPrimerKnobGauge>},
    {category::gage, makeTag("sios"), "CSimpleInOutStateSwitch", &newObject<CSimpleInOutStateSwitch>},
    {category::gage, makeTag("lios"), "CLitInOutStateSwitch", &newObject<CLitInOutStateSwitch>},
    {category::gage, makeTag("cdcg"), "CZylhawkDigitalClockGauge", &newObject<CZylhawkDigitalClockGauge>},
    {category::gage, makeTag("bdcg"), "CBasicDigitalClockGauge", &newObject<CBasicDigitalClockGauge>},
    {category::gage, makeTag("k155"), "CBKNavCommKX155Gauge", &newObject<CBKNavCommKX155Gauge>},
    {category::gage, makeTag("kl89"), "CBKGPSKLN89Gauge", &newObject<CBKGPSKLN89Gauge>},
    {category::gage, makeTag("kt76"), "CBKXPDRKT76Gauge", &newObject<CBKXPDRKT76Gauge>},
    {category::gage, makeTag("kr87"), "CBKADFKR87Gauge", &newObject<CBKADFKR87Gauge>},
    {category::gage, makeTag("ka14"), "CBKKAP140Gauge", &newObject<CBKKAP140Gauge>},
    {category::gage, makeTag("kma2"), "CBKAudioKMA26Gauge", &newObject<CBKAudioKMA26Gauge>},
    {category::gage, makeTag("dual"), "CDualKnob", &newObject<CDualKnob>},
    {category::gage, makeTag("shlk"), "CZylhawkLightKnob", &newObject<CZylhawkLightKnob>},
    {category::gage, makeTag("hobb"), "CHobbsMeterGauge", &newObject<CHobbsMeterGauge>},  // switches and small instruments
    {category::gage, makeTag("shfs"), "CZylhawkFuelSelector", &newObject<CZylhawkFuelSelector>},
    {category::gage, makeTag("njfs"), "CJoFuelSelector", &newObject<CJoFuelSelector>},
    {category::gage, makeTag("shet"), "CZylhawkElevatorTrim", &newObject<CZylhawkElevatorTrim>},
    {category::gage, makeTag("shan"), "CZylhawkAnnunciatorPanel", &newObject<CZylhawkAnnunciatorPanel>},
    {category::gage, makeTag("shts"), "CZylhawkAnnunciatorTestSwitch", &newObject<CZylhawkAnnunciatorTestSwitch>},
    {category::gage, makeTag("vsld"), "CVerticalSliderGauge", &newObject<CVerticalSliderGauge>},
    {category::gage, makeTag("namp"), "CJoAmpsGauge", &newObject<CJoAmpsGauge>},
    {category::gage, makeTag("twhl"), "CTrimWheelGauge", &newObject<CTrimWheelGauge>},
    {category::gage, makeTag("indi"), "CIndicatorGauge", &newObject<CIndicatorGauge>},
    {category::gage, makeTag("annc"), "CAnnunciatorLightGauge", &newObject<CAnnunciatorLightGauge>},
    {category::gage, makeTag("nral"), "CJoRadarAltimeterGauge", &newObject<CJoRadarAltimeterGauge>},
    {category::gage, makeTag("hsi_"), "CHorizontalSituationGauge", &newObject<CHorizontalSituationGauge>},
    {category::gage, makeTag("selt"), "CZylhawkELTSwitch", &newObject<CZylhawkELTSwitch>},
    {category::gage, makeTag("cswi"), "CCoveredSwitchGauge", &newObject<CCoveredSwitchGauge>},
    {category::gage, makeTag("cbtn"), "CCoveredLightButtonGauge", &newObject<CCoveredLightButtonGauge>},
    {category::gage, makeTag("kf20"), "CBKFC200Gauge", &newObject<CBKFC200Gauge>},
    {category::gage, makeTag("twhi"), "CTrimWheelIndicatorGauge", &newObject<CTrimWheelIndicatorGauge>},
    {category::gage, makeTag("mfss"), "CRoverazFuelSelectSlider", &newObject<CRoverazFuelSelectSlider>},
    {category::gage, makeTag("find"), "CFlapsIndicatorGauge", &newObject<CFlapsIndicatorGauge>},
    {category::gage, makeTag("push"), "CPushButtonGauge", &newObject<CPushButtonGauge>},
    {category::gage, makeTag("dmei"), "CDMEIndicatorGauge", &newObject<CDMEIndicatorGauge>},
    {category::gage, makeTag("dme2"), "CDME2IndicatorGauge", &newObject<CDME2IndicatorGauge>},
    {category::gage, makeTag("wrad"), "CWeatherRadarGauge", &newObject<CWeatherRadarGauge>},
    {category::gage, makeTag("lbut"), "CLightButtonGauge", &newObject<CLightButtonGauge>},
    {category::gage, makeTag("pmem"), "CRoverazEngineMonitorGauge", &newObject<CRoverazEngineMonitorGauge>},
    {category::gage, makeTag("navr"), "CGenericNavRadioGauge", &newObject<CGenericNavRadioGauge>},
    {category::gage, makeTag("comr"), "CGenericCommRadioGauge", &newObject<CGenericCommRadioGauge>},
    {category::gage, makeTag("xpdr"), "CGenericTransponderGauge", &newObject<CGenericTransponderGauge>},
    {category::gage, makeTag("adf_"), "CGenericADFRadioGauge", &newObject<CGenericADFRadioGauge>},
    {category::gage, makeTag("rmig"), "CRMINeedleGauge", &newObject<CRMINeedleGauge>},
    {category::gage, makeTag("dgrg"), "CDigitalReadoutGauge", &newObject<CDigitalReadoutGauge>},
    {category::gage, makeTag("drog"), "CDigitsReadoutGauge", &newObject<CDigitsReadoutGauge>},
    {category::gage, makeTag("hspt"), "CMomentaryHotSpotGauge", &newObject<CMomentaryHotSpotGauge>},
    {category::gage, makeTag("cprk"), "CCabinPressureRateKnobGauge", &newObject<CCabinPressureRateKnobGauge>},
    {category::gage, makeTag("cprs"), "CCabinPressureGauge", &newObject<CCabinPressureGauge>},
    {category::gage, makeTag("mcht"), "CRoverazCHTIndicatorGauge", &newObject<CRoverazCHTIndicatorGauge>},
    {category::gage, makeTag("mchb"), "CRoverazCHTButtonGauge", &newObject<CRoverazCHTButtonGauge>},
    {category::gage, makeTag("mngp"), "CRoverazNavGpsPanelGauge", &newObject<CRoverazNavGpsPanelGauge>},
    {category::gage, makeTag("mdcg"), "CRoverazDigitalClockGauge", &newObject<CRoverazDigitalClockGauge>},
    {category::gage, makeTag("gslv"), "CGyroSlavingGauge", &newObject<CGyroSlavingGauge>},
    {category::gage, makeTag("vert"), "CVerticalRateAltGauge", &newObject<CVerticalRateAltGauge>},
    {category::gage, makeTag("kf15"), "CBKKFC150Gauge", &newObject<CBKKFC150Gauge>},
    {category::gage, makeTag("elt_"), "CTwoStateELTSwitch", &newObject<CTwoStateELTSwitch>},
    {category::gage, makeTag("flap"), "CFlapsSwitchGauge", &newObject<CFlapsSwitchGauge>},
    {category::gage, makeTag("cpfd"), "CCollinsPFDGauge", &newObject<CCollinsPFDGauge>},
    {category::gage, makeTag("ppfd"), "CPilatusPFDGauge", &newObject<CPilatusPFDGauge>},
    {category::gage, makeTag("cnvd"), "CCollinsNDGauge", &newObject<CCollinsNDGauge>},
    {category::gage, makeTag("crtu"), "CCollinsRTUGauge", &newObject<CCollinsRTUGauge>},
    {category::gage, makeTag("cadd"), "CCollinsADGauge", &newObject<CCollinsADGauge>},
    {category::gage, makeTag("cmnd"), "CCollinsMNDGauge", &newObject<CCollinsMNDGauge>},
    {category::gage, makeTag("sync"), "CPropSyncFanGauge", &newObject<CPropSyncFanGauge>},
    {category::gage, makeTag("llgr"), "CLitLandingGearKnobGauge", &newObject<CLitLandingGearKnobGauge>},
    {category::gage, makeTag("tswi"), "CTurnSwitchGauge", &newObject<CTurnSwitchGauge>},  // switches and small instruments
    {category::gage, makeTag("mcwb"), "CMasterCautionButton", &newObject<CMasterCautionButton>},
    {category::gage, makeTag("kafe"), "CKAFireExtinguishButton", &newObject<CKAFireExtinguishButton>},
    {category::gage, makeTag("hbal"), "CHorizonBallGauge", &newObject<CHorizonBallGauge>},
    {category::gage, makeTag("hsat"), "CDuvudoTemperatureAirSpeedGauge", &newObject<CDuvudoTemperatureAirSpeedGauge>},
    {category::gage, makeTag("ufms"), "CUniversalFMSGauge", &newObject<CUniversalFMSGauge>},
    {category::gage, makeTag("cesp"), "CCollinsEFISSelectionPanel", &newObject<CCollinsEFISSelectionPanel>},
    {category::gage, makeTag("brpg"), "CBrakePressureGauge", &newObject<CBrakePressureGauge>},
    {category::gage, makeTag("happ"), "CDuvudoAPPanel", &newObject<CDuvudoAPPanel>},
    {category::gage, makeTag("n1ng"), "CN1NeedleGauge", &newObject<CN1NeedleGauge>},
    {category::gage, makeTag("lssg"), "CLightSwitchSetGauge", &newObject<CLightSwitchSetGauge>},
    {category::gage, makeTag("cvsp"), "CCollinsVSpeedPanel", &newObject<CCollinsVSpeedPanel>},
    {category::gage, makeTag("rhfp"), "CDuvudoFirePanel", &newObject<CDuvudoFirePanel>},
    {category::gage, makeTag("khfr"), "CCollinsHFRadioGauge", &newObject<CCollinsHFRadioGauge>},
    {category::gage, makeTag("mixt"), "CMixtureKnobGauge", &newObject<CMixtureKnobGauge>},
    {category::gage, makeTag("sngp"), "CZylhawkNavGpsPanelGauge", &newObject<CZylhawkNavGpsPanelGauge>},
    {category::gage, makeTag("rock"), "CRockerSwitchGauge", &newObject<CRockerSwitchGauge>},
    {category::gage, makeTag("revt"), "CReversibleThrottleKnob", &newObject<CReversibleThrottleKnob>},
    {category::gage, makeTag("apre"), "CAnalogAltPreselectGauge", &newObject<CAnalogAltPreselectGauge>},
    {category::gage, makeTag("aoan"), "CAOANeedleGauge", &newObject<CAOANeedleGauge>},
    {category::gage, makeTag("pair"), "CSwitchPairGauge", &newObject<CSwitchPairGauge>},
    {category::gage, makeTag("tgrp"), "CTransponderRadioGroup", &newObject<CTransponderRadioGroup>},
    {category::gage, makeTag("agrp"), "CADFRadioGroup", &newObject<CADFRadioGroup>},
    {category::gage, makeTag("tcag"), "CTCASGauge", &newObject<CTCASGauge>},
    {category::gage, makeTag("radg"), "CRadioGaugeGroup", &newObject<CRadioGaugeGroup>},
    {category::gage, makeTag("pefs"), "CPilatusEFISPanel", &newObject<CPilatusEFISPanel>},
    // obcd (1)
    {category::obcd, makeTag("obcd"), "CObjectEditor", &newObject<CObjectEditor>},
    // lnod (3)
    {category::lnod, makeTag("plwy"), "CPlanWaypoint", &newObject<CPlanWaypoint>},
    {category::lnod, makeTag("plar"), "CPlanAirport", &newObject<CPlanAirport>},
    {category::lnod, makeTag("plfx"), "CPlanFix", &newObject<CPlanFix>},
    // ledg (1)
    {category::ledg, makeTag("plne"), "CPlanEdge", &newObject<CPlanEdge>},
    // sway (4)
    {category::sway, makeTag("sarw"), "CFPAirportWaypoint", &newObject<CFPAirportWaypoint>},
    {category::sway, makeTag("snav"), "CFPNavaidWaypoint", &newObject<CFPNavaidWaypoint>},
    {category::sway, makeTag("wywy"), "CFPWaypointWaypoint", &newObject<CFPWaypointWaypoint>},
    {category::sway, makeTag("usrw"), "CFPUserWaypoint", &newObject<CFPUserWaypoint>},
    // ptcl (1)
    {category::ptcl, makeTag("ptcl"), "CParticle", &newObject<CParticle>},  // taken from the particle pools
    // wobj (1)
    {category::wobj, makeTag("pgen"), "CParticleGenerator", &newObject<CParticleGenerator>},  // taken from the particle pools
    // ptcl (1)
    {category::ptcl, makeTag("fcte"), "CFacetEffect", &newObject<CFacetEffect>},  // taken from the particle pools
    // wobj (1)
    {category::wobj, makeTag("fctg"), "CFacetEffectGenerator", &newObject<CFacetEffectGenerator>},  // taken from the particle pools
    // engn (8)
    {category::engn, makeTag("engP"), "CPlaneEngine", &newObject<CPlaneEngine>},
    {category::engn, makeTag("engC"), "CCarEngine", &newObject<CCarEngine>},
    {category::engn, makeTag("Tprp"), "CTurbopropEngine", &newObject<CTurbopropEngine>},
    {category::engn, makeTag("Tfan"), "CTurbofanEngine", &newObject<CTurbofanEngine>},
    {category::engn, makeTag("eZnJ"), "CEzJetEngine", &newObject<CEzJetEngine>},
    {category::engn, makeTag("Tapu"), "CTurbineAPU", &newObject<CTurbineAPU>},
    {category::engn, makeTag("JetA"), "CJet_A_Engine", &newObject<CJet_A_Engine>},
    {category::engn, makeTag("JetB"), "CJet_B_Engine", &newObject<CJet_B_Engine>},
    // aapt (35)
    {category::aapt, makeTag("aflp"), "CAFlapHold", &newObject<CAFlapHold>},
    {category::aapt, makeTag("abrk"), "CABrakeHold", &newObject<CABrakeHold>},
    {category::aapt, makeTag("ahdg"), "CAHeadingHold", &newObject<CAHeadingHold>},
    {category::aapt, makeTag("ayaw"), "CABankHold", &newObject<CABankHold>},
    {category::aapt, makeTag("apit"), "CAPitchHold", &newObject<CAPitchHold>},
    {category::aapt, makeTag("aspd"), "CASpeedHold", &newObject<CASpeedHold>},
    {category::aapt, makeTag("aaoa"), "CAAOAHold", &newObject<CAAOAHold>},
    {category::aapt, makeTag("albs"), "CALateralBeamSteering", &newObject<CALateralBeamSteering>},
    {category::aapt, makeTag("avbs"), "CAVerticalBeamSteering", &newObject<CAVerticalBeamSteering>},
    {category::aapt, makeTag("aalt"), "CAAltitudeHold", &newObject<CAAltitudeHold>},
    {category::aapt, makeTag("aagl"), "CAAGLHold", &newObject<CAAGLHold>},
    {category::aapt, makeTag("avrh"), "CAVerticalRateHold", &newObject<CAVerticalRateHold>},
    {category::aapt, makeTag("pspd"), "CAPitchSpeedHold", &newObject<CAPitchSpeedHold>},
    {category::aapt, makeTag("paoa"), "CAPitchAOAHold", &newObject<CAPitchAOAHold>},
    {category::aapt, makeTag("pdmp"), "CAPitchDamper", &newObject<CAPitchDamper>},
    {category::aapt, makeTag("cord"), "CACoordinatedRudder", &newObject<CACoordinatedRudder>},
    {category::aapt, makeTag("gdss"), "CAGroundSegmentSteering", &newObject<CAGroundSegmentSteering>},
    {category::aapt, makeTag("gnds"), "CAGroundSteering", &newObject<CAGroundSteering>},
    {category::aapt, makeTag("ydmp"), "CAYawDamper", &newObject<CAYawDamper>},
    {category::aapt, makeTag("etrm"), "CAElevatorTrim", &newObject<CAElevatorTrim>},
    {category::aapt, makeTag("atrm"), "CAAileronTrim", &newObject<CAAileronTrim>},
    {category::aapt, makeTag("rtrm"), "CARudderTrim", &newObject<CARudderTrim>},
    {category::aapt, makeTag("mach"), "CAMachHold", &newObject<CAMachHold>},
    {category::aapt, makeTag("zhdg"), "CAEzHeadingHold", &newObject<CAEzHeadingHold>},
    {category::aapt, makeTag("zyaw"), "CAEzBankHold", &newObject<CAEzBankHold>},
    {category::aapt, makeTag("zpit"), "CAEzPitchHold", &newObject<CAEzPitchHold>},
    {category::aapt, makeTag("zspd"), "CAEzSpeedHold", &newObject<CAEzSpeedHold>},
    {category::aapt, makeTag("zaoa"), "CAEzAOAHold", &newObject<CAEzAOAHold>},
    {category::aapt, makeTag("zlbs"), "CAEzLateralBeamSteering", &newObject<CAEzLateralBeamSteering>},
    {category::aapt, makeTag("zvbs"), "CAEzVerticalBeamSteering", &newObject<CAEzVerticalBeamSteering>},
    {category::aapt, makeTag("zalt"), "CAEzAltitudeHold", &newObject<CAEzAltitudeHold>},
    {category::aapt, makeTag("zagl"), "CAEzAGLHold", &newObject<CAEzAGLHold>},
    {category::aapt, makeTag("zvrh"), "CAEzVerticalRateHold", &newObject<CAEzVerticalRateHold>},
    {category::aapt, makeTag("zgds"), "CAEzGroundSegmentSteering", &newObject<CAEzGroundSegmentSteering>},
    {category::aapt, makeTag("zgnd"), "CAEzGroundSteering", &newObject<CAEzGroundSteering>},
    // plgl (17): every goal class a pilot's stream can hold
    {category::plgl, makeTag("arrv"), "CPilotArrive", &newObjectAs<CPilotGoal, CPilotArrive>},
    {category::plgl, makeTag("vfrl"), "CPilotVFRLand", &newObjectAs<CPilotGoal, CPilotVFRLand>},
    {category::plgl, makeTag("ifra"), "CPilotIFRApproach", &newObjectAs<CPilotGoal, CPilotIFRApproach>},
    {category::plgl, makeTag("vfra"), "CPilotVFRApproach", &newObjectAs<CPilotGoal, CPilotVFRApproach>},
    {category::plgl, makeTag("flyt"), "CPilotFlyTo", &newObjectAs<CPilotGoal, CPilotFlyTo>},
    {category::plgl, makeTag("dprt"), "CPilotDepart", &newObjectAs<CPilotGoal, CPilotDepart>},
    {category::plgl, makeTag("tkof"), "CPilotTakeoff", &newObjectAs<CPilotGoal, CPilotTakeoff>},
    {category::plgl, makeTag("txtk"), "CPilotTaxiToTakeoff", &newObjectAs<CPilotGoal, CPilotTaxiToTakeoff>},
    {category::plgl, makeTag("txpk"), "CPilotTaxiToParking", &newObjectAs<CPilotGoal, CPilotTaxiToParking>},
    {category::plgl, makeTag("txsg"), "CPilotTaxiViaSegments", &newObjectAs<CPilotGoal, CPilotTaxiViaSegments>},
    {category::plgl, makeTag("dead"), "CPilotDeadReckon", &newObjectAs<CPilotGoal, CPilotDeadReckon>},
    {category::plgl, makeTag("tran"), "CPilotTransmitWaitAck", &newObjectAs<CPilotGoal, CPilotTransmitWaitAck>},
    {category::plgl, makeTag("ifrl"), "CPilotIFRLand", &newObjectAs<CPilotGoal, CPilotIFRLand>},
    {category::plgl, makeTag("seng"), "CPilotStartEngines", &newObjectAs<CPilotGoal, CPilotStartEngines>},
    {category::plgl, makeTag("txoc"), "CPilotTaxiOnCourse", &newObjectAs<CPilotGoal, CPilotTaxiOnCourse>},
    {category::plgl, makeTag("txtc"), "CPilotTaxiToCourse", &newObjectAs<CPilotGoal, CPilotTaxiToCourse>},
    {category::plgl, makeTag("land"), "CPilotLandOnActive", &newObjectAs<CPilotGoal, CPilotLandOnActive>},
    // goal (18)
    {category::goal, makeTag("atop"), "CGoalATCTop", &newObjectAs<CATCGoal, CGoalATCTop>},
    {category::goal, makeTag("tack"), "CGoalTransmitWaitAck", &newObjectAs<CATCGoal, CGoalTransmitWaitAck>},
    {category::goal, makeTag("traf"), "CGoalSendTrafficUpdate", &newObjectAs<CATCGoal, CGoalSendTrafficUpdate>},
    {category::goal, makeTag("flfl"), "CFlightFollowing", &newObjectAs<CATCGoal, CFlightFollowing>},
    {category::goal, makeTag("fllw"), "CGoalFollowSegment", &newObjectAs<CATCGoal, CGoalFollowSegment>},
    {category::goal, makeTag("snag"), "CGoalSquawkNag", &newObjectAs<CATCGoal, CGoalSquawkNag>},
    {category::goal, makeTag("fss_"), "CGoalFlightService", &newObjectAs<CATCGoal, CGoalFlightService>},
    {category::goal, makeTag("cler"), "CGoalClearance", &newObjectAs<CATCGoal, CGoalClearance>},
    {category::goal, makeTag("atis"), "CGoalATIS", &newObjectAs<CATCGoal, CGoalATIS>},
    {category::goal, makeTag("gndc"), "CGoalGroundControl", &newObjectAs<CATCGoal, CGoalGroundControl>},
    {category::goal, makeTag("towr"), "CGoalTower", &newObjectAs<CATCGoal, CGoalTower>},
    {category::goal, makeTag("dprt"), "CGoalDeparture", &newObjectAs<CATCGoal, CGoalDeparture>},
    {category::goal, makeTag("ifra"), "CGoalIFRApproach", &newObjectAs<CATCGoal, CGoalIFRApproach>},
    {category::goal, makeTag("vfra"), "CGoalVFRApproach", &newObjectAs<CATCGoal, CGoalVFRApproach>},
    {category::goal, makeTag("vfrl"), "CGoalVFRLanding", &newObjectAs<CATCGoal, CGoalVFRLanding>},
    {category::goal, makeTag("ifrl"), "CGoalIFRLanding", &newObjectAs<CATCGoal, CGoalIFRLanding>},
    {category::goal, makeTag("mult"), "CGoalMulticom", &newObjectAs<CATCGoal, CGoalMulticom>},
    {category::goal, makeTag("cntr"), "CGoalCenter", &newObjectAs<CATCGoal, CGoalCenter>},
    // vlit (5)
    {category::vlit, makeTag("rlit"), "CRunningLight", &newObject<CRunningLight>},
    {category::vlit, makeTag("spot"), "CSpotLight", &newObject<CSpotLight>},
    {category::vlit, makeTag("flsh"), "CStrobeLight", &newObject<CStrobeLight>},
    {category::vlit, makeTag("keyd"), "CKeyframeLight", &newObject<CKeyframeLight>},
    {category::vlit, makeTag("kspt"), "CKeyframeSpot", &newObject<CKeyframeSpot>},
    // subs (173)
    {category::subs, makeTag("alti"), "CAltimeterV1", &newObjectAs<CSubsystem, CAltimeterV1>},
    {category::subs, makeTag("vsi_"), "CVerticalSpeedIndicatorV1", &newObjectAs<CSubsystem, CVerticalSpeedIndicatorV1>},
    {category::subs, makeTag("sped"), "CAirspeedIndicatorV1", &newObjectAs<CSubsystem, CAirspeedIndicatorV1>},
    {category::subs, makeTag("atti"), "CAttitudeIndicatorV1", &newObjectAs<CSubsystem, CAttitudeIndicatorV1>},
    {category::subs, makeTag("gyro"), "CDirectionalGyroV1", &newObjectAs<CSubsystem, CDirectionalGyroV1>},
    {category::subs, makeTag("turn"), "CTurnCoordinaterV1", &newObjectAs<CSubsystem, CTurnCoordinaterV1>},
    {category::subs, makeTag("tach"), "CTachometerV1", &newObjectAs<CSubsystem, CTachometerV1>},
    {category::subs, makeTag("audp"), "CAudioPanelV1", &newObjectAs<CSubsystem, CAudioPanelV1>},
    {category::subs, makeTag("thro"), "CThrottleControlV1", &newObjectAs<CSubsystem, CThrottleControlV1>},
    {category::subs, makeTag("mixt"), "CMixtureControlV1", &newObjectAs<CSubsystem, CMixtureControlV1>},
    {category::subs, makeTag("blad"), "CPropellerControlV1", &newObjectAs<CSubsystem, CPropellerControlV1>},
    {category::subs, makeTag("prim"), "CPrimeControlV1", &newObjectAs<CSubsystem, CPrimeControlV1>},
    {category::subs, makeTag("carb"), "CEngineAntiIceV1", &newObjectAs<CSubsystem, CEngineAntiIceV1>},
    {category::subs, makeTag("idle"), "CIdleControlV1", &newObjectAs<CSubsystem, CIdleControlV1>},
    {category::subs, makeTag("ALTI"), "CAltimeter", &newObjectAs<CSubsystem, CAltimeter>},
    {category::subs, makeTag("VSI_"), "CVerticalSpeedIndicator", &newObjectAs<CSubsystem, CVerticalSpeedIndicator>},
    {category::subs, makeTag("SPED"), "CAirspeedIndicator", &newObjectAs<CSubsystem, CAirspeedIndicator>},
    {category::subs, makeTag("ATTI"), "CAttitudeIndicator", &newObjectAs<CSubsystem, CAttitudeIndicator>},
    {category::subs, makeTag("GYRO"), "CDirectionalGyro", &newObjectAs<CSubsystem, CDirectionalGyro>},
    {category::subs, makeTag("TURN"), "CTurnCoordinater", &newObjectAs<CSubsystem, CTurnCoordinater>},
    {category::subs, makeTag("mcmp"), "CMagneticCompass", &newObjectAs<CSubsystem, CMagneticCompass>},
    {category::subs, makeTag("egag"), "CEngineSubsystem", kEngineSubsystemCreator},  // listed as CEngineGage
    {category::subs, makeTag("fgag"), "CFuelGage", &newObjectAs<CSubsystem, CFuelGage>},
    {category::subs, makeTag("TACH"), "CTachometer", &newObjectAs<CSubsystem, CTachometer>},
    {category::subs, makeTag("flap"), "CFlapControl", &newObjectAs<CSubsystem, CFlapControl>},
    {category::subs, makeTag("gear"), "CGearControl", &newObjectAs<CSubsystem, CGearControl>},
    {category::subs, makeTag("navg"), "CNavigationGage", &newObjectAs<CSubsystem, CNavigationGage>},
    {category::subs, makeTag("AUDP"), "CAudioPanel", &newObjectAs<CSubsystem, CAudioPanel>},
    {category::subs, makeTag("THRO"), "CThrottleControl", &newObjectAs<CSubsystem, CThrottleControl>},
    {category::subs, makeTag("MIXT"), "CMixtureControl", &newObjectAs<CSubsystem, CMixtureControl>},
    {category::subs, makeTag("BLAD"), "CPropellerControl", &newObjectAs<CSubsystem, CPropellerControl>},
    {category::subs, makeTag("PRIM"), "CPrimeControl", &newObjectAs<CSubsystem, CPrimeControl>},
    {category::subs, makeTag("bulb"), "CExteriorLight", &newObjectAs<CSubsystem, CExteriorLight>},
    {category::subs, makeTag("hild"), "CHighLiftControl", &newObjectAs<CSubsystem, CHighLiftControl>},
    {category::subs, makeTag("dpnd"), "CDependent", &newObjectAs<CSubsystem, CDependent>},
    {category::subs, makeTag("grlt"), "CGearLight", &newObjectAs<CSubsystem, CGearLight>},
    {category::subs, makeTag("CARB"), "CEngineAntiIce", &newObjectAs<CSubsystem, CEngineAntiIce>},
    {category::subs, makeTag("rign"), "CRotoryIgnitionSwitch", &newObjectAs<CSubsystem, CRotoryIgnitionSwitch>},
    {category::subs, makeTag("batt"), "CBattery", &newObjectAs<CSubsystem, CBattery>},
    {category::subs, makeTag("natr"), "CAlternator", &newObjectAs<CSubsystem, CAlternator>},
    {category::subs, makeTag("amps"), "CAmmeter", &newObjectAs<CSubsystem, CAmmeter>},
    {category::subs, makeTag("strt"), "CStarterControl", &newObjectAs<CSubsystem, CStarterControl>},
    {category::subs, makeTag("neto"), "CMagnetoControl", &newObjectAs<CSubsystem, CMagnetoControl>},
    {category::subs, makeTag("fsrc"), "CFuelSource", &newObjectAs<CSubsystem, CFuelSource>},
    {category::subs, makeTag("ftnk"), "CFuelTank", &newObjectAs<CSubsystem, CFuelTank>},
    {category::subs, makeTag("fflw"), "CFuelflowGage", &newObjectAs<CSubsystem, CFuelflowGage>},
    {category::subs, makeTag("fprs"), "CFuelPressureGage", &newObjectAs<CSubsystem, CFuelPressureGage>},
    {category::subs, makeTag("fpsw"), "CFuelPumpControl", &newObjectAs<CSubsystem, CFuelPumpControl>},
    {category::subs, makeTag("edfp"), "CEngineFuelPump", &newObjectAs<CSubsystem, CEngineFuelPump>},
    {category::subs, makeTag("anlt"), "CAnnunciatorLight", &newObjectAs<CSubsystem, CAnnunciatorLight>},
    {category::subs, makeTag("suct"), "CSuctionGage", &newObjectAs<CSubsystem, CSuctionGage>},
    {category::subs, makeTag("flpg"), "CFlapGage", &newObjectAs<CSubsystem, CFlapGage>},
    {category::subs, makeTag("navi"), "CNavRadio", &newObjectAs<CSubsystem, CNavRadio>},
    {category::subs, makeTag("rnav"), "CRNavRadio", &newObjectAs<CSubsystem, CRNavRadio>},
    {category::subs, makeTag("comm"), "CCommRadio", &newObjectAs<CSubsystem, CCommRadio>},
    {category::subs, makeTag("xpdr"), "CTransponder", &newObjectAs<CSubsystem, CTransponder>},
    {category::subs, makeTag("adfr"), "CAutoDirectionFinder", &newObjectAs<CSubsystem, CAutoDirectionFinder>},
    {category::subs, makeTag("gpsr"), "CKLN89GPSRadio", &newObjectAs<CSubsystem, CKLN89GPSRadio>},
    {category::subs, makeTag("kx15"), "CBKNavCommKX155Radio", &newObjectAs<CSubsystem, CBKNavCommKX155Radio>},
    {category::subs, makeTag("kt76"), "CBKXPDRKT76Radio", &newObjectAs<CSubsystem, CBKXPDRKT76Radio>},
    {category::subs, makeTag("ka14"), "CBKKAP140Radio", &newObjectAs<CSubsystem, CBKKAP140Radio>},
    {category::subs, makeTag("adio"), "CAudioPanelRadio", &newObjectAs<CSubsystem, CAudioPanelRadio>},
    {category::subs, makeTag("lsst"), "CLightSettingState", &newObjectAs<CSubsystem, CLightSettingState>},
    {category::subs, makeTag("hobs"), "CHobbsMeter", &newObjectAs<CSubsystem, CHobbsMeter>},
    {category::subs, makeTag("takt"), "CTachTimer", &newObjectAs<CSubsystem, CTachTimer>},
    {category::subs, makeTag("oilP"), "COilPressureGage", &newObjectAs<CSubsystem, COilPressureGage>},
    {category::subs, makeTag("phsw"), "CPitotHeatControl", &newObjectAs<CSubsystem, CPitotHeatControl>},
    {category::subs, makeTag("sssw"), "CStaticSourceControl", &newObjectAs<CSubsystem, CStaticSourceControl>},
    {category::subs, makeTag("stal"), "CStallWarning", &newObjectAs<CSubsystem, CStallWarning>},
    {category::subs, makeTag("brak"), "CBrakeControl", &newObjectAs<CSubsystem, CBrakeControl>},
    {category::subs, makeTag("grwn"), "CGearWarning", &newObjectAs<CSubsystem, CGearWarning>},
    {category::subs, makeTag("doat"), "CDigitalClockOATSystem", &newObjectAs<CSubsystem, CDigitalClockOATSystem>},
    {category::subs, makeTag("volt"), "CVoltmeter", &newObjectAs<CSubsystem, CVoltmeter>},
    {category::subs, makeTag("sync"), "CSynchrophaser", &newObjectAs<CSubsystem, CSynchrophaser>},
    {category::subs, makeTag("sdic"), "CSurfaceDeice", &newObjectAs<CSubsystem, CSurfaceDeice>},
    {category::subs, makeTag("pdic"), "CPropellerDeice", &newObjectAs<CSubsystem, CPropellerDeice>},
    {category::subs, makeTag("xfed"), "CCrossfeedControl", &newObjectAs<CSubsystem, CCrossfeedControl>},
    {category::subs, makeTag("oxyg"), "COxygen", &newObjectAs<CSubsystem, COxygen>},
    {category::subs, makeTag("annr"), "CAnnunciator", &newObjectAs<CSubsystem, CAnnunciator>},
    {category::subs, makeTag("elts"), "CEmergencyLocator", &newObjectAs<CSubsystem, CEmergencyLocator>},
    {category::subs, makeTag("pzat"), "CPressurization", &newObjectAs<CSubsystem, CPressurization>},
    {category::subs, makeTag("_N1_"), "CN1Tachometer", &newObjectAs<CSubsystem, CN1Tachometer>},
    {category::subs, makeTag("_N2_"), "CN2Tachometer", &newObjectAs<CSubsystem, CN2Tachometer>},
    {category::subs, makeTag("torq"), "CTorqueMeter", &newObjectAs<CSubsystem, CTorqueMeter>},
    {category::subs, makeTag("genr"), "CGenerator", &newObjectAs<CSubsystem, CGenerator>},
    {category::subs, makeTag("StIg"), "CStarterIgniter", &newObjectAs<CSubsystem, CStarterIgniter>},
    {category::subs, makeTag("IDLE"), "CIdleControl", &newObjectAs<CSubsystem, CIdleControl>},
    {category::subs, makeTag("eMnr"), "CEngineMonitor", &newObjectAs<CSubsystem, CEngineMonitor>},
    {category::subs, makeTag("fmnt"), "CFuelManagement", &newObjectAs<CSubsystem, CFuelManagement>},
    {category::subs, makeTag("mark"), "CMarkerPanel", &newObjectAs<CSubsystem, CMarkerPanel>},
    {category::subs, makeTag("dmep"), "CDMEPanel", &newObjectAs<CSubsystem, CDMEPanel>},
    {category::subs, makeTag("dme2"), "CDME2Panel", &newObjectAs<CSubsystem, CDME2Panel>},
    {category::subs, makeTag("wrdr"), "CWeatherRadar", &newObjectAs<CSubsystem, CWeatherRadar>},
    {category::subs, makeTag("swst"), "CSwitchSet", &newObjectAs<CSubsystem, CSwitchSet>},
    {category::subs, makeTag("inds"), "CIndicatorSet", &newObjectAs<CSubsystem, CIndicatorSet>},
    {category::subs, makeTag("cntr"), "CContactor", &newObjectAs<CSubsystem, CContactor>},
    {category::subs, makeTag("flsh"), "CFlasher", &newObjectAs<CSubsystem, CFlasher>},
    {category::subs, makeTag("fire"), "CFireSystem", &newObjectAs<CSubsystem, CFireSystem>},
    {category::subs, makeTag("fimb"), "CFuelImbalance", &newObjectAs<CSubsystem, CFuelImbalance>},
    {category::subs, makeTag("cowl"), "CCowlFlap", &newObjectAs<CSubsystem, CCowlFlap>},
    {category::subs, makeTag("temp"), "CTempControl", &newObjectAs<CSubsystem, CTempControl>},
    {category::subs, makeTag("wipe"), "CWiperControl", &newObjectAs<CSubsystem, CWiperControl>},
    {category::subs, makeTag("freq"), "CFrequencyMeter", &newObjectAs<CSubsystem, CFrequencyMeter>},
    {category::subs, makeTag("elvr"), "CElevatorControl", &newObjectAs<CSubsystem, CElevatorControl>},
    {category::subs, makeTag("ailr"), "CAileronControl", &newObjectAs<CSubsystem, CAileronControl>},
    {category::subs, makeTag("rudr"), "CRudderControl", &newObjectAs<CSubsystem, CRudderControl>},
    {category::subs, makeTag("etrm"), "CElevatorTrimControl", &newObjectAs<CSubsystem, CElevatorTrimControl>},
    {category::subs, makeTag("atrm"), "CAileronTrimControl", &newObjectAs<CSubsystem, CAileronTrimControl>},
    {category::subs, makeTag("rtrm"), "CRudderTrimControl", &newObjectAs<CSubsystem, CRudderTrimControl>},
    {category::subs, makeTag("abrk"), "CAirBrakeControl", &newObjectAs<CSubsystem, CAirBrakeControl>},
    {category::subs, makeTag("trev"), "CThrustReverseControl", &newObjectAs<CSubsystem, CThrustReverseControl>},
    {category::subs, makeTag("tasd"), "CTemperatureAirSpeedDisplay", &newObjectAs<CSubsystem, CTemperatureAirSpeedDisplay>},
    {category::subs, makeTag("cpfd"), "CCollinsPFD", &newObjectAs<CSubsystem, CCollinsPFD>},
    {category::subs, makeTag("cnvd"), "CCollinsND", &newObjectAs<CSubsystem, CCollinsND>},
    {category::subs, makeTag("cadd"), "CCollinsAD", &newObjectAs<CSubsystem, CCollinsAD>},  // hands back its CSubsystem part
    {category::subs, makeTag("cmnd"), "CCollinsMND", &newObjectAs<CSubsystem, CCollinsMND>},
    {category::subs, makeTag("crtu"), "CCollinsRTU", &newObjectAs<CSubsystem, CCollinsRTU>},
    {category::subs, makeTag("ppfd"), "CPilatusPFD", &newObjectAs<CSubsystem, CPilatusPFD>},
    {category::subs, makeTag("fAPU"), "CAPUFuelSource", &newObjectAs<CSubsystem, CAPUFuelSource>},
    {category::subs, makeTag("hifr"), "CHFCommRadio", &newObjectAs<CSubsystem, CHFCommRadio>},
    {category::subs, makeTag("hist"), "CHistory", &newObjectAs<CSubsystem, CHistory>},
    {category::subs, makeTag("aprs"), "CPerformanceReserve", &newObjectAs<CSubsystem, CPerformanceReserve>},
    {category::subs, makeTag("rbia"), "CRudderBias", &newObjectAs<CSubsystem, CRudderBias>},
    {category::subs, makeTag("stlI"), "CStallIdent", &newObjectAs<CSubsystem, CStallIdent>},
    {category::subs, makeTag("fosm"), "CFastSlowMeter", &newObjectAs<CSubsystem, CFastSlowMeter>},
    {category::subs, makeTag("ognd"), "COnGroundMonitor", &newObjectAs<CSubsystem, COnGroundMonitor>},
    {category::subs, makeTag("altm"), "CAltitudeMonitor", &newObjectAs<CSubsystem, CAltitudeMonitor>},
    {category::subs, makeTag("spdm"), "CSpeedMonitor", &newObjectAs<CSubsystem, CSpeedMonitor>},
    {category::subs, makeTag("ests"), "CEngineStatus", &newObjectAs<CSubsystem, CEngineStatus>},
    {category::subs, makeTag("ignc"), "CIgniterControl", &newObjectAs<CSubsystem, CIgniterControl>},
    {category::subs, makeTag("vgps"), "CVirtualGPS", &newObjectAs<CSubsystem, CVirtualGPS>},
    {category::subs, makeTag("nvrt"), "CInverter", &newObjectAs<CSubsystem, CInverter>},
    {category::subs, makeTag("oilT"), "COilTemperatureGage", &newObjectAs<CSubsystem, COilTemperatureGage>},
    {category::subs, makeTag("eEGT"), "CExhaustGasTemperatureGage", &newObjectAs<CSubsystem, CExhaustGasTemperatureGage>},
    {category::subs, makeTag("eCHT"), "CCylinderHeadTemperatureGage", &newObjectAs<CSubsystem, CCylinderHeadTemperatureGage>},
    {category::subs, makeTag("eITT"), "CInterturbineTemperatureGage", &newObjectAs<CSubsystem, CInterturbineTemperatureGage>},
    {category::subs, makeTag("eMAP"), "CManifoldPressureGage", &newObjectAs<CSubsystem, CManifoldPressureGage>},
    {category::subs, makeTag("acel"), "CAccelerometer", &newObjectAs<CSubsystem, CAccelerometer>},
    {category::subs, makeTag("genM"), "CGenericMonitor", &newObjectAs<CSubsystem, CGenericMonitor>},
    {category::subs, makeTag("genI"), "CGenericIndicator", &newObjectAs<CSubsystem, CGenericIndicator>},
    {category::subs, makeTag("fMat"), "CFuelMath", &newObjectAs<CSubsystem, CFuelMath>},
    {category::subs, makeTag("ngns"), "CEngineSubsystem", kEngineSubsystemCreator},
    {category::subs, makeTag("tcas"), "CTCASPanel", &newObjectAs<CSubsystem, CTCASPanel>},
    {category::subs, makeTag("vaci"), "CVacuumIndicator", &newObjectAs<CSubsystem, CVacuumIndicator>},
    {category::subs, makeTag("wdic"), "CWingDeice", &newObjectAs<CSubsystem, CWingDeice>},
    {category::subs, makeTag("pnup"), "CPneuPump", &newObjectAs<CSubsystem, CPneuPump>},
    {category::subs, makeTag("tdla"), "CTimeDelay", &newObjectAs<CSubsystem, CTimeDelay>},
    {category::subs, makeTag("keyd"), "CKeyedSystem", &newObjectAs<CSubsystem, CKeyedSystem>},
    {category::subs, makeTag("rtrs"), "CRotorSubsystem", &newObjectAs<CSubsystem, CRotorSubsystem>},
    {category::subs, makeTag("ster"), "CSteeringControl", &newObjectAs<CSubsystem, CSteeringControl>},
    {category::subs, makeTag("x407"), "C407DigitalIndicators", &newObjectAs<CSubsystem, C407DigitalIndicators>},
    {category::subs, makeTag("hook"), "CHookSubsystem", &newObjectAs<CSubsystem, CHookSubsystem>},
    {category::subs, makeTag("tvpc"), "CThrustPitchControl", &newObjectAs<CSubsystem, CThrustPitchControl>},
    {category::subs, makeTag("zCyc"), "CLonCyclicControl", &newObjectAs<CSubsystem, CLonCyclicControl>},
    {category::subs, makeTag("xCyc"), "CLatCyclicControl", &newObjectAs<CSubsystem, CLatCyclicControl>},
    {category::subs, makeTag("tRtr"), "CTailRotorControl", &newObjectAs<CSubsystem, CTailRotorControl>},
    {category::subs, makeTag("coll"), "CCollectiveControl", &newObjectAs<CSubsystem, CCollectiveControl>},
    {category::subs, makeTag("zCyt"), "CLonCyclicTrimControl", &newObjectAs<CSubsystem, CLonCyclicTrimControl>},
    {category::subs, makeTag("xCyt"), "CLatCyclicTrimControl", &newObjectAs<CSubsystem, CLatCyclicTrimControl>},
    {category::subs, makeTag("tRtt"), "CTailRotorTrimControl", &newObjectAs<CSubsystem, CTailRotorTrimControl>},
    {category::subs, makeTag("tCol"), "CCollectiveTrimControl", &newObjectAs<CSubsystem, CCollectiveTrimControl>},
    {category::subs, makeTag("airS"), "CAirSubsystem", &newObjectAs<CSubsystem, CAirSubsystem>},
    {category::subs, makeTag("mixr"), "CMixerSubsystem", &newObjectAs<CSubsystem, CMixerSubsystem>},
    {category::subs, makeTag("whls"), "CWheelSubsystem", &newObjectAs<CSubsystem, CWheelSubsystem>},
    {category::subs, makeTag("wngs"), "CWingSubsystem", &newObjectAs<CSubsystem, CWingSubsystem>},
    {category::subs, makeTag("MrAp"), "CAutopilotMasterPanel", &newObjectAs<CSubsystem, CAutopilotMasterPanel>},
    {category::subs, makeTag("appl"), "CAutopilotPanel", &newObjectAs<CSubsystem, CAutopilotPanel>},
    {category::subs, makeTag("K140"), "CKAP140Panel", &newObjectAs<CSubsystem, CKAP140Panel>},
    {category::subs, makeTag("K150"), "CKFC150Panel", &newObjectAs<CSubsystem, CKFC150Panel>},
    {category::subs, makeTag("K200"), "CKFC200Panel", &newObjectAs<CSubsystem, CKFC200Panel>},
    {category::subs, makeTag("C065"), "CAFCS65Panel", &newObjectAs<CSubsystem, CAFCS65Panel>},
    {category::subs, makeTag("C085"), "CAFCS85Panel", &newObjectAs<CSubsystem, CAFCS85Panel>},
    {category::subs, makeTag("ufms"), "CFMSys", &newObjectAs<CSubsystem, CFMSys>},
    // wobj (1)
    {category::wobj, makeTag("cldb"), "CCollisionDebug", &newCollisionDebug},
    // modl (5)
    {category::modl, makeTag("3dmd"), "CZyl3DModel", &newObject<CZyl3DModel>},
    {category::modl, makeTag("smmd"), "CZylSimpleModel", &newObject<CZylSimpleModel>},
    {category::modl, makeTag("artc"), "CArticModel", &newArticModel},
    {category::modl, makeTag("bspm"), "CBSPModel", &newObject<CBSPModel>},
    {category::modl, makeTag("keyf"), "CKeyframeModel", &newObject<CKeyframeModel>},
    // fSub (5)
    {category::fSub, makeTag("fSub"), "CFuelSubsys", &newObject<CFuelSubsys>},
    {category::fSub, makeTag("fTap"), "CFuelTap", &newObject<CFuelTap>},
    {category::fSub, makeTag("fCel"), "CFuelCell", &newObject<CFuelCell>},
    {category::fSub, makeTag("fPmp"), "CFuelPumper", &newObject<CFuelPumper>},
    {category::fSub, makeTag("fHtr"), "CFuelHeater", &newObject<CFuelHeater>},
};
// clang-format on

static_assert(std::size(kRegistrations) == 441);

// One reset for each of the four registered classes whose rows are marked as taken from the
// particle pools: CParticle, CParticleGenerator, CFacetEffect and CFacetEffectGenerator.
// installRegistrations() hands this list over beside the rows. Nothing ties the two lists together
// at compile time, so a further pooled class needs both its row in the table above and its reset
// here. The array takes its length from its entries, and no assertion checks that length, unlike
// the tables before and after it.
const InitKillFunction kPoolResets[] = {resetParticles, resetParticleGenerators, resetFacetEffects,
                                        resetFacetEffectGenerators};

// Lets the loop table below state its angles in degrees while it stores radians: 30.0 *
// kRadiansPerDegree is about 0.5236, and 10.0 * kRadiansPerDegree about 0.1745. The 30 degree
// value stands in the heading and lateral beam rows of both families (ahdg, albs, zhdg, zlbs). The
// 10 degree value stands in avbs, aalt, aagl and avrh, but not in their Ez counterparts, which
// hold 0.0 like the remaining rows; a new Ez row copied from a plain one must not bring the angle
// along unnoticed.
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// clang-format off
const SAutopilotLoopSetup kAutopilotLoops[] = {
    {makeTag("aflp"), "CAFlapHold", 16, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("abrk"), "CABrakeHold", 40, {}, 0, false, false, 0.0, false, EOwnWordsCleared::oneWord},
    {makeTag("ahdg"), "CAHeadingHold", 3, {{makeTag("ayaw"), "CABankHold", 2}}, 1, false, false, 30.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("ayaw"), "CABankHold", 2, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("apit"), "CAPitchHold", 260, {{makeTag("ptrm"), "CAPitchTrim", 256}}, 1, false, true, 0.0, false, EOwnWordsCleared::none},
    {makeTag("aspd"), "CASpeedHold", 40, {{makeTag("abrk"), "CABrakeHold", 40}}, 1, false, false, 0.0, true, EOwnWordsCleared::none},
    {makeTag("aaoa"), "CAAOAHold", 8, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("albs"), "CALateralBeamSteering", 3, {{makeTag("ahdg"), "CAHeadingHold", 3}, {makeTag("ayaw"), "CABankHold", 2}}, 2, false, false, 30.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("avbs"), "CAVerticalBeamSteering", 260, {{makeTag("avrh"), "CAVerticalRateHold", 260}, {makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 3, false, true, 10.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("aalt"), "CAAltitudeHold", 260, {{makeTag("avrh"), "CAVerticalRateHold", 260}, {makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 3, false, true, 10.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("aagl"), "CAAGLHold", 260, {{makeTag("aalt"), "CAAltitudeHold", 260}, {makeTag("avrh"), "CAVerticalRateHold", 260}, {makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 4, false, true, 10.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("avrh"), "CAVerticalRateHold", 260, {{makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 2, false, true, 10.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("pspd"), "CAPitchSpeedHold", 260, {{makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 2, false, true, 0.0, false, EOwnWordsCleared::none},
    {makeTag("paoa"), "CAPitchAOAHold", 268, {{makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 2, false, true, 0.0, false, EOwnWordsCleared::none},
    {makeTag("pdmp"), "CAPitchDamper", 4, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("cord"), "CACoordinatedRudder", 1, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("gdss"), "CAGroundSegmentSteering", 1, {{makeTag("gnds"), "CAGroundSteering", 1}}, 1, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("gnds"), "CAGroundSteering", 1, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("ydmp"), "CAYawDamper", 1, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("etrm"), "CAElevatorTrim", 256, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("atrm"), "CAAileronTrim", 128, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("rtrm"), "CARudderTrim", 64, {}, 0, false, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("mach"), "CAMachHold", 260, {{makeTag("pspd"), "CAPitchSpeedHold", 260}, {makeTag("apit"), "CAPitchHold", 260}, {makeTag("ptrm"), "CAPitchTrim", 256}}, 3, false, true, 0.0, false, EOwnWordsCleared::none},
    {makeTag("zhdg"), "CAEzHeadingHold", 3, {{makeTag("zyaw"), "CAEzBankHold", 2}}, 1, true, false, 30.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("zyaw"), "CAEzBankHold", 2, {}, 0, true, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("zpit"), "CAEzPitchHold", 4, {}, 0, true, false, 0.0, false, EOwnWordsCleared::fiveWords},
    {makeTag("zspd"), "CAEzSpeedHold", 40, {}, 0, true, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("zaoa"), "CAEzAOAHold", 8, {}, 0, true, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("zlbs"), "CAEzLateralBeamSteering", 3, {{makeTag("zhdg"), "CAEzHeadingHold", 3}, {makeTag("zyaw"), "CAEzBankHold", 2}}, 2, true, false, 30.0 * kRadiansPerDegree, false, EOwnWordsCleared::none},
    {makeTag("zvbs"), "CAEzVerticalBeamSteering", 4, {{makeTag("zvrh"), "CAEzVerticalRateHold", 4}, {makeTag("zpit"), "CAEzPitchHold", 4}}, 2, true, false, 0.0, false, EOwnWordsCleared::all},
    {makeTag("zalt"), "CAEzAltitudeHold", 4, {{makeTag("zvrh"), "CAEzVerticalRateHold", 4}, {makeTag("zpit"), "CAEzPitchHold", 4}}, 2, true, false, 0.0, false, EOwnWordsCleared::all},
    {makeTag("zagl"), "CAEzAGLHold", 4, {{makeTag("zalt"), "CAEzAltitudeHold", 4}, {makeTag("zvrh"), "CAEzVerticalRateHold", 4}, {makeTag("zpit"), "CAEzPitchHold", 4}}, 3, true, false, 0.0, false, EOwnWordsCleared::all},
    {makeTag("zvrh"), "CAEzVerticalRateHold", 4, {{makeTag("zpit"), "CAEzPitchHold", 4}}, 1, true, false, 0.0, false, EOwnWordsCleared::all},
    {makeTag("zgds"), "CAEzGroundSegmentSteering", 1, {{makeTag("zgnd"), "CAEzGroundSteering", 1}}, 1, true, false, 0.0, false, EOwnWordsCleared::none},
    {makeTag("zgnd"), "CAEzGroundSteering", 1, {}, 0, true, false, 0.0, false, EOwnWordsCleared::none},
};
// clang-format on

static_assert(std::size(kAutopilotLoops) == 35);

// The windows the menu bar's commands open, by class name; a class not listed opens nothing.
CComponent* newWelcome() { return new CUIWelcome(startupOptions, firstRun != 0); }
// Gives each window class that needs no constructor arguments a creator of its own, so that its
// entry in the table below needs no hand-written function. T must have a default constructor and
// derive from CComponent, or the instantiation does not compile. A window that takes arguments
// needs a function such as newRealism() or a lambda instead.
template <class T>
CComponent* newWindow() {
    // The new T converts to its CComponent base on return, which gives all instantiations the same
    // signature whatever the window class. The window is handed over as a raw pointer; nothing
    // here keeps it or deletes it.
    return new T;
}
// CUIRealism takes a function to read settings with, so it can't use newWindow().
CComponent* newRealism() {
    // The window receives a reader and not a set of values: a setting is looked up when the window
    // calls the function with a key, so it gets the value as it stands at that moment. The lambda
    // binds the section, kIniSim, and leaves only the key to the window. It captures nothing, so
    // it has no state that could go out of date after this function returns.
    return new CUIRealism([](const char* key) { return integerSetting(kIniSim, key); });
}
// CUICockpit works on variables of the program, so it needs their addresses and can't use
// newWindow().
CComponent* newCockpitOptions() {
    // These are pointers to the program's own variables, not copies of their values, so the window
    // can read and change the live settings through them. The variables must therefore outlive the
    // window. The braces fill one constructor argument by position: keep the order of gauge
    // detail, mouse scrolling, auto-stretch and forced full width in step with the type that
    // receives them.
    return new CUICockpit({&gaugeDetail, &mouseScrollingEnabled, &autoStretchMainWindow, &forceFullWidthMainWindow});
}
// Each entry pairs the name a command asks for with the function that opens the window. The name
// is plain text, so renaming a class does not change it, and a wrong spelling compiles but leaves
// the command without its window. Entries come in three forms: newWindow<T> for windows without
// arguments, a named function where arguments must be supplied, and a lambda for an opening
// function or a short expression. The casts and the trailing return type make the lambdas return
// CComponent*, as the other creators do. Being evaluated inside the lambda, keyDown[42] is read
// when the command comes, not when the table is set up.
const std::pair<const char*, WindowCreator> kWindowCreators[] = {
    {"CUIWelcome", &newWelcome},
    {"CQuickFlight", &newWindow<CQuickFlight>},
    {"CUISetupAircraft", &newWindow<CUISetupAircraft>},
    {"CUINavLog", &newWindow<CUINavLog>},
    {"CUIFPChecklist", &newWindow<CUIFPChecklist>},
    {"CUIFlightPlanner", &newWindow<CUIFlightPlanner>},
    {"CUIEnvironment", &newWindow<CUIEnvironment>},
    {"CUIClouds", &newWindow<CUIClouds>},
    {"CUIWinds", &newWindow<CUIWinds>},
    {"CUIMoreEnvironment", &newWindow<CUIMoreEnvironment>},
    {"CUIImportMETAR", &newWindow<CUIImportMETAR>},
    {"CMP_Start", &newWindow<CMP_Start>},
    {"CMP_Disconnect", &newWindow<CMP_Disconnect>},
    {"CMP_MOTD", &newWindow<CMP_MOTD>},
    {"CMP_SysopLogin", &newWindow<CMP_SysopLogin>},
    {"CMultiplayerWindow", &newWindow<CMultiplayerWindow>},
    {"CUIFindPilot", &newWindow<CUIFindPilot>},
    {"CUIChat", &newWindow<CUIChat>},
    {"CUIKeySetup", [] { return static_cast<CComponent*>(openKeySetupWindow()); }},
    {"CUICockpit", &newCockpitOptions},
    {"CUISound", &newWindow<CUISound>},
    {"CUISetupAxes", &newWindow<CUISetupAxes>},
    {"CUITestControls", [] { return static_cast<CComponent*>(openTestControlsWindow()); }},
    {"CUIRealism", &newRealism},
    {"CUIScenery", &newWindow<CUIScenery>},
    {"CStartupOptions", [] { return static_cast<CComponent*>(new CStartupOptions(&startupOptions)); }},
    // Left Shift as the command comes chooses the tile window.
    {"CUITeleport", [] { return static_cast<CComponent*>(openTeleportWindow(keyDown[42] != 0)); }},
    {"CUIAutoTune", [] { return static_cast<CComponent*>(openAutoTuneWindow()); }},
    {"CUIAbout", [] { return static_cast<CComponent*>(openAboutWindow()); }},
    {"CLoadSituation", &newWindow<CLoadSituation>},
    {"CSaveSituation", &newWindow<CSaveSituation>},
    {"CUIDateTime", &newWindow<CUIDateTime>},
    {"CUIZylNow", &newWindow<CUIZylNow>},
    {"CUICurWaypoint", &newWindow<CUICurWaypoint>},
    {"CUIUnderConstruction", &newWindow<CUIUnderConstruction>},
    {"CUIAirplaneOptions", &newWindow<CUIAirplaneOptions>},
    {"CUIDamageReport", &newWindow<CUIDamageReport>},
    {"CUIFuel", &newWindow<CUIFuel>},
    {"CUIWeight", &newWindow<CUIWeight>},
    {"CUICGIndicator", &newWindow<CUICGIndicator>},
    // The chooser when it has a choice to offer; else the window it opened stands alone.
    {"CUILogBookProxy", []() -> CComponent* { return openLogBookChooser(); }},
};

}  // namespace

// A view of the whole table, without copying. Each row holds a category, a tag, a class name and a
// creator. Rows of subs, plgl and goal use newObjectAs with the base they share (CSubsystem,
// CPilotGoal, CATCGoal), so a new row there must name that base too; most others use newObject. A
// few classes have a creator of their own, among them CEditObject, CAirport, CWindsock and
// CArticModel, and must not be moved to newObject just to look alike. The static_assert after the
// table fixes its size, so adding or removing a row means changing the number there.
std::span<const SRegistrationRow> registrationTable() { return kRegistrations; }

// Each row lists its inner loops from the outside in, already flattened, followed by their count.
// The list is the first inner loop plus that loop's own list: aagl holds aalt, avrh, apit and
// ptrm, count 4, and aalt's own row holds avrh, apit and ptrm, count 3. A loop added inside avrh
// must therefore also be added to aalt, avbs and aagl. The number after an inner loop's name
// repeats the one in that loop's own row, as with 260 for apit, so the two have to be changed
// together.
std::span<const SAutopilotLoopSetup> autopilotLoopSetups() { return kAutopilotLoops; }

// Finds the row for a loop's own tag, or gives nullptr. The flags in a row follow patterns that a
// new row should keep. The first is true in exactly the rows of the Ez classes, whose tags begin
// with z. The second is true in exactly the rows whose inner list ends with CAPitchTrim, such as
// apit, avrh and mach. The flag after the angle is true for aspd alone. The last field differs
// from none for abrk, zpit, zvbs, zalt, zagl and zvrh.
const SAutopilotLoopSetup* findAutopilotLoopSetup(std::uint32_t tag) {
    // A plain scan from the top that returns the first match: ayaw is found at the fourth row,
    // zgnd only at the thirty-fifth and last. The loop variable has to stay a reference, because
    // its address is returned; with a copy the caller would get a pointer to a local that is gone.
    // Tags compare as whole numbers, so upper and lower case count as different.
    for (const SAutopilotLoopSetup& setup : kAutopilotLoops)
        if (setup.tag == tag) return &setup;
    // An unknown tag ends here, so callers must check the result before using it. So does a tag
    // that occurs only as an inner loop: ptrm stands in the lists of apit, avrh and others but has
    // no row of its own, and the scan does not look inside the lists.
    return nullptr;
}

// Puts the tables in force by writing to state shared by the program, so it has to run before
// anything makes objects by tag or opens a window by name. It returns nothing and reports no
// failure. The autopilot loop table needs no step here, as its readers call the functions above.
void installRegistrations() {
    // The category is part of a row's key, because the same tag occurs in several: aspd is
    // CAirspeedGauge under gage and CASpeedHold under aapt, and dprt is CPilotDepart under plgl
    // and CGoalDeparture under goal. Case matters as well: under subs, alti makes CAltimeterV1 and
    // ALTI makes CAltimeter. Rows of one category need not stand together, since wobj rows appear
    // in four places and ptcl rows in two, so a reader of the rows must not stop at the first
    // change of category.
    programObjectParts().rows = kRegistrations;
    // The resets travel with the rows because four of the registered classes draw on pools.
    // Without them the object system would know how to make those objects but not how to reset the
    // pools behind them.
    programObjectParts().resets = kPoolResets;
    // Comes after both assignments, so whatever runs from the moment the program's object world is
    // in use finds the rows and the resets already filled in. Moved above them, it would open a
    // gap in which the world is in use without its tables.
    useProgramObjectWorld();
    // Registers the 41 windows one by one. Only the name and the creator are passed on, and no
    // window is built here: the arguments that newWelcome() or newCockpitOptions() supply are
    // taken when the creator is called. The names are string literals and the creators plain
    // functions or lambdas without captures, so they remain valid after the loop has finished. A
    // window left out of the table is not registered by this function.
    for (const auto& [className, creator] : kWindowCreators) setWindowCreator(className, creator);
}
