// Feeds arbitrary bytes to the systems container as a vehicle's subsystem description: it is
// read, connected and updated, written as a description and as a saved situation, and the
// saved situation is read back. Every subsystem class built so far is registered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/zylinstance.h"
#include "core/subsystems/airdatav1.h"
#include "core/subsystems/alternator.h"
#include "core/subsystems/battery.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/cowlflap.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginecontrolv1.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/enginesubsystem.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/fuelselect.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/generic.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/pitotstatic.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/pressurization.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/steeringcontrol.h"
#include "core/subsystems/testing/fuel_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/subsystems/turncompass.h"
#include "core/systems/attitudeindicator.h"
#include "core/systems/directionalgyro.h"
#include "core/systems/fms.h"
#include "core/systems/fueltanks.h"
#include "core/systems/ports.h"
#include "core/systems/systems.h"
#include "support/testing/fuzz_testing.h"

// libFuzzer calls this once, before the first input. A description can make the container write
// files such as subsystem.log and announce.svh by relative name, so the work folder is entered
// before anything is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("systems_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shift binds tighter than the comparison, so the limit is 65536 bytes: an input of
    // exactly that size runs and one of 65537 is dropped. An empty input passes and gives an empty
    // description. Oversized inputs return before any of the statics below is built.
    if (size > 1 << 16) return 0;
    // Built on the first accepted input and kept for the whole run. The word after a subs tag
    // selects the factory, and case matters: "alti" makes a CAltimeterV1 while "ALTI" makes a
    // CAltimeter. A class without a row here can't be created by any input, so a new subsystem
    // class needs one to be exercised.
    static ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>},
                                            {"flap", &newObjectAs<CSubsystem, CFlapControl>},
                                            {"brak", &newObjectAs<CSubsystem, CBrakeControl>},
                                            {"abrk", &newObjectAs<CSubsystem, CAirBrakeControl>},
                                            {"ster", &newObjectAs<CSubsystem, CSteeringControl>},
                                            {"tvpc", &newObjectAs<CSubsystem, CThrustPitchControl>},
                                            {"trev", &newObjectAs<CSubsystem, CThrustReverseControl>},
                                            {"batt", &newObjectAs<CSubsystem, CBattery>},
                                            {"amps", &newObjectAs<CSubsystem, CAmmeter>},
                                            {"volt", &newObjectAs<CSubsystem, CVoltmeter>},
                                            {"freq", &newObjectAs<CSubsystem, CFrequencyMeter>},
                                            {"ngns", &newObjectAs<CSubsystem, CEngineSubsystem>},
                                            {"rign", &newObjectAs<CSubsystem, CRotoryIgnitionSwitch>},
                                            {"strt", &newObjectAs<CSubsystem, CStarterControl>},
                                            {"ignc", &newObjectAs<CSubsystem, CIgniterControl>},
                                            {"StIg", &newObjectAs<CSubsystem, CStarterIgniter>},
                                            {"neto", &newObjectAs<CSubsystem, CMagnetoControl>},
                                            {"genM", &newObjectAs<CSubsystem, CGenericMonitor>},
                                            {"genI", &newObjectAs<CSubsystem, CGenericIndicator>},
                                            {"alti", &newObjectAs<CSubsystem, CAltimeterV1>},
                                            {"vsi_", &newObjectAs<CSubsystem, CVerticalSpeedIndicatorV1>},
                                            {"sped", &newObjectAs<CSubsystem, CAirspeedIndicatorV1>},
                                            {"turn", &newObjectAs<CSubsystem, CTurnCoordinaterV1>},
                                            {"tach", &newObjectAs<CSubsystem, CTachometerV1>},
                                            {"thro", &newObjectAs<CSubsystem, CThrottleControlV1>},
                                            {"mixt", &newObjectAs<CSubsystem, CMixtureControlV1>},
                                            {"blad", &newObjectAs<CSubsystem, CPropellerControlV1>},
                                            {"prim", &newObjectAs<CSubsystem, CPrimeControlV1>},
                                            {"carb", &newObjectAs<CSubsystem, CEngineAntiIceV1>},
                                            {"idle", &newObjectAs<CSubsystem, CIdleControlV1>},
                                            {"suct", &newObjectAs<CSubsystem, CSuctionGage>},
                                            {"sdic", &newObjectAs<CSubsystem, CSurfaceDeice>},
                                            {"atti", &newObjectAs<CSubsystem, CAttitudeIndicatorV1>},
                                            {"gyro", &newObjectAs<CSubsystem, CDirectionalGyroV1>},
                                            {"pnup", &newObjectAs<CSubsystem, CPneuPump>},
                                            {"vaci", &newObjectAs<CSubsystem, CVacuumIndicator>},
                                            {"wdic", &newObjectAs<CSubsystem, CWingDeice>},
                                            {"ATTI", &newObjectAs<CSubsystem, CAttitudeIndicator>},
                                            {"GYRO", &newObjectAs<CSubsystem, CDirectionalGyro>},
                                            {"bulb", &newObjectAs<CSubsystem, CExteriorLight>},
                                            {"grlt", &newObjectAs<CSubsystem, CGearLight>},
                                            {"anlt", &newObjectAs<CSubsystem, CAnnunciatorLight>},
                                            {"annr", &newObjectAs<CSubsystem, CAnnunciator>},
                                            {"lsst", &newObjectAs<CSubsystem, CLightSettingState>},
                                            {"flsh", &newObjectAs<CSubsystem, CFlasher>},
                                            {"cntr", &newObjectAs<CSubsystem, CContactor>},
                                            {"swst", &newObjectAs<CSubsystem, CSwitchSet>},
                                            {"inds", &newObjectAs<CSubsystem, CIndicatorSet>},
                                            {"stal", &newObjectAs<CSubsystem, CStallWarning>},
                                            {"stlI", &newObjectAs<CSubsystem, CStallIdent>},
                                            {"fosm", &newObjectAs<CSubsystem, CFastSlowMeter>},
                                            {"grwn", &newObjectAs<CSubsystem, CGearWarning>},
                                            {"natr", &newObjectAs<CSubsystem, CAlternator>},
                                            {"genr", &newObjectAs<CSubsystem, CGenerator>},
                                            {"pzat", &newObjectAs<CSubsystem, CPressurization>},
                                            {"cowl", &newObjectAs<CSubsystem, CCowlFlap>},
                                            {"fgag", &newObjectAs<CSubsystem, CFuelGage>},
                                            {"fflw", &newObjectAs<CSubsystem, CFuelflowGage>},
                                            {"fprs", &newObjectAs<CSubsystem, CFuelPressureGage>},
                                            {"fpsw", &newObjectAs<CSubsystem, CFuelPumpControl>},
                                            {"edfp", &newObjectAs<CSubsystem, CEngineFuelPump>},
                                            {"ftnk", &newObjectAs<CSubsystem, CFuelTank>},
                                            {"fsrc", &newObjectAs<CSubsystem, CFuelSource>},
                                            {"fAPU", &newObjectAs<CSubsystem, CAPUFuelSource>},
                                            {"xfed", &newObjectAs<CSubsystem, CCrossfeedControl>},
                                            {"fmnt", &newObjectAs<CSubsystem, CFuelManagement>},
                                            {"fimb", &newObjectAs<CSubsystem, CFuelImbalance>},
                                            {"ALTI", &newObjectAs<CSubsystem, CAltimeter>},
                                            {"VSI_", &newObjectAs<CSubsystem, CVerticalSpeedIndicator>},
                                            {"SPED", &newObjectAs<CSubsystem, CAirspeedIndicator>},
                                            {"phsw", &newObjectAs<CSubsystem, CPitotHeatControl>},
                                            {"sssw", &newObjectAs<CSubsystem, CStaticSourceControl>},
                                            {"TURN", &newObjectAs<CSubsystem, CTurnCoordinater>},
                                            {"mcmp", &newObjectAs<CSubsystem, CMagneticCompass>},
                                            {"TACH", &newObjectAs<CSubsystem, CTachometer>},
                                            {"_N1_", &newObjectAs<CSubsystem, CN1Tachometer>},
                                            {"_N2_", &newObjectAs<CSubsystem, CN2Tachometer>},
                                            {"torq", &newObjectAs<CSubsystem, CTorqueMeter>},
                                            {"oilP", &newObjectAs<CSubsystem, COilPressureGage>},
                                            {"oilT", &newObjectAs<CSubsystem, COilTemperatureGage>},
                                            {"eEGT", &newObjectAs<CSubsystem, CExhaustGasTemperatureGage>},
                                            {"eCHT", &newObjectAs<CSubsystem, CCylinderHeadTemperatureGage>},
                                            {"eITT", &newObjectAs<CSubsystem, CInterturbineTemperatureGage>},
                                            {"eMAP", &newObjectAs<CSubsystem, CManifoldPressureGage>},
                                            {"hobs", &newObjectAs<CSubsystem, CHobbsMeter>},
                                            {"takt", &newObjectAs<CSubsystem, CTachTimer>},
                                            {"ufms", &newObjectAs<CSubsystem, CFMSys>}};
    // The link outlives every input while some of what it points to doesn't. Whatever an input
    // changes in it has to be set again at the top or cleared at the bottom of this function, or
    // one input's result would depend on those before it.
    static ScopedFuelVehicleLink link;
    // Two engines, to agree with the two engine entries of the fuel model below and with the
    // resize at the end; the three numbers have to change together.
    static CTestEngineManager engines{2};
    static CTestFuelGroup fuelGroup;
    link.engines = &engines;
    // A pitot and a static port in group 1 for the air-data instruments.
    static CPortManager ports;
    // The port manager is static, so only the first input finds it empty and fills it; later
    // inputs skip the parsing and the pressure update.
    if (ports.ports().count() == 0) {
        // The text begins inside the outer block: each port has its own bgno and endo, and the
        // second endo at the very end closes the list itself. The tank text below is built the
        // same way.
        std::string description = "<port>\n<bgno>\n<type>\nPITOT\n<gNum>\n1\n<endo>\n"
                                  "<port>\n<bgno>\n<type>\nSTATIC\n<gNum>\n1\n<endo>\n<endo>\n";
        CMemoryStream in(description.data(), static_cast<std::uint32_t>(description.size()), "sveh", 0,
                         CStream::kTextMode);
        ports.readFrom(in, 1);
        // This needs the ports to exist, so it follows the read. It runs once, and later inputs
        // start from the pressures left here.
        ports.updatePressure(1760.0, 0.0017, 1077.0, SVector(0.0, 0.0, 200.0), SVector());
    }
    link.ports = &ports;
    // Assigning a braced list replaces the old contents, so the group is listed once however many
    // inputs have run.
    link.fuelGroups = {&fuelGroup};
    static CTestBrakes wheels;
    link.wheelBrakeMover = &wheels;
    // Each update stands for a quarter of a second, so the three rounds further down cover 0.75 s
    // of simulated time.
    link.step = 0.25;

    // A tank fuel model of two engines with two tanks each, made again for every input.
    CFuelManager fuel;
    {
        std::string tanks;
        for (int engine = 0; engine < 2; ++engine) {
            // The expression 2 - engine writes 2 into the first entry and 1 into the second, which
            // is the other engine's number when they are counted from one.
            tanks += "<engn>\n<bgno>\n<ctof>\n<xfed>\n" + std::to_string(2 - engine) +
                     "\n<pmpE>\n<bgno>\n<pres>\n5\n<endo>\n";
            // The first coordinate, tank * 12 - 6, comes out as -6 for the first tank and 6 for
            // the second, so each engine has one tank on either side of zero.
            for (int tank = 0; tank < 2; ++tank)
                tanks += "<cell>\n<bgno>\n<fcap>\n20\n<fqty>\n15\n<bPos>\n" + std::to_string(tank * 12 - 6) +
                         ",0,0\n<valv>\n<endo>\n";
            tanks += "<endo>\n";
        }
        tanks += "<endo>\n";
        // The stream is handed the string's own storage, so the text must be complete before this
        // line and stay untouched until the read is over.
        CMemoryStream in(tanks.data(), static_cast<std::uint32_t>(tanks.size()), "sveh", 0, CStream::kTextMode);
        fuel.readFrom(in, 1);
        // Preparation comes after the whole model has been read and before the link offers it to
        // any subsystem.
        fuel.prepare();
    }
    // This points the static link at a local object. It holds only until the function ends, which
    // is why the pointer is cleared before the return.
    link.model = &fuel;
    // The input is const, while the stream is given writable characters, so it gets a copy. The
    // length is passed explicitly, which keeps zero bytes inside the input instead of ending the
    // text at the first one.
    std::string text(reinterpret_cast<const char*>(data), size);
    CTestVehicle vehicle;
    CSystems systems(makeTag("elec"));
    systems.setVehicle(&vehicle);
    // The vehicle is declared before the container and so is destroyed after it. This registration
    // therefore has to be undone by hand before the function returns.
    vehicle.addReceiver(&systems);
    {
        // The kind "sveh" makes readFrom build subsystems from a description; with "levl", further
        // down, the same method looks up existing subsystems and only restores their values.
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        systems.readFrom(in, 1);
    }
    // Connecting waits until the whole text is read, because an entry may name a unit that is
    // described after it.
    systems.connectAll();
    // The procedures and the runners, as the vehicle's messages start them.
    systems.engineStart();
    // The argument runs from 0 to 6 and comes from the input's length alone, so a given input
    // repeats exactly: 100 bytes give 2, 105 bytes give 0.
    systems.configure(static_cast<int>(size % 7));
    // Several rounds let what one round leaves behind, such as countdowns and changed states, feed
    // the next.
    for (int i = 0; i < 3; ++i) {
        systems.update();
        systems.forcePass();
        systems.subStep();
    }
    // The writes go to one zeroed buffer made once (a fresh one for each write cost more
    // than the rest of the input), zeroed again as far as each write reached.
    static std::vector<char> buffer(1u << 18);
    {
        // The last number before the mode is 1 for the streams that are written and 0 for those
        // that are read. The buffer's 262144 bytes are four times the largest input.
        CMemoryStream description(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "sveh", 1,
                                  CStream::kTextMode);
        // This text is thrown away; only the act of writing it is exercised.
        systems.writeTo(description, nullptr, nullptr);
        // The count comes from the stream's position, so this must happen while the stream still
        // exists. It gives the next write zeros to start from.
        std::fill_n(buffer.begin(), description.tell(), 0);
    }
    std::string saved;
    {
        CMemoryStream situation(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "levl", 1,
                                CStream::kTextMode);
        systems.writeTo(situation, nullptr, nullptr);
        // The copy has to be taken before the fill on the next line, which wipes the same bytes.
        // It is declared outside the block so that it survives the stream.
        saved.assign(situation.getData(), situation.tell());
        std::fill_n(buffer.begin(), situation.tell(), 0);
    }
    {
        // The situation goes back into the container that wrote it, because a situation needs
        // subsystems already in place to match its entries against.
        CMemoryStream in(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
        systems.readFrom(in, 1);
    }
    // Done while both objects are alive; otherwise the vehicle would still list a container that
    // is destroyed before it.
    vehicle.removeReceiver(&systems);
    // Nothing this input's subsystems did to the engines or told the link is kept.
    engines.engines.clear();
    // Resizing alone would keep two engines as this input changed them. Emptying the list first
    // makes both of them new.
    engines.engines.resize(2);
    engines.criticalRunning = false;
    wheels.parked = false;
    link.associated.clear();
    link.sounds.clear();
    fuelGroup.asked.clear();
    // The fuel model dies with this call but the link doesn't; the next input sets a model of its
    // own.
    link.model = nullptr;
    // Nothing compares the text written with the text read back, so an input fails only by
    // crashing or by tripping a check built into the program.
    return 0;
}
