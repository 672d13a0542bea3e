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
#include "core/subsystems/battery.h"
#include "core/subsystems/circuitmonitor.h"
#include "core/subsystems/enginesubsystem.h"
#include "core/subsystems/ignition.h"
#include "core/subsystems/indicators.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/sets.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/systems.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("systems_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    static ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>},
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
                                            {"grwn", &newObjectAs<CSubsystem, CGearWarning>}};
    static ScopedTestVehicleLink link;
    static CTestEngineManager engines{2};
    link.engines = &engines;
    link.step = 0.25;

    std::string text(reinterpret_cast<const char*>(data), size);
    CTestVehicle vehicle;
    CSystems systems(makeTag("elec"));
    systems.setVehicle(&vehicle);
    vehicle.addReceiver(&systems);
    {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        systems.readFrom(in, 1);
    }
    systems.connectAll();
    for (int i = 0; i < 3; ++i) {
        systems.update();
        systems.forcePass();
        systems.subStep();
    }
    // The writes go to one zeroed buffer made once (a fresh one for each write cost more
    // than the rest of the input), zeroed again as far as each write reached.
    static std::vector<char> buffer(1u << 18);
    {
        CMemoryStream description(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "sveh", 1,
                                  CStream::kTextMode);
        systems.writeTo(description, nullptr, nullptr);
        std::fill_n(buffer.begin(), description.tell(), 0);
    }
    std::string saved;
    {
        CMemoryStream situation(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "levl", 1,
                                CStream::kTextMode);
        systems.writeTo(situation, nullptr, nullptr);
        saved.assign(situation.getData(), situation.tell());
        std::fill_n(buffer.begin(), situation.tell(), 0);
    }
    {
        CMemoryStream in(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
        systems.readFrom(in, 1);
    }
    vehicle.removeReceiver(&systems);
    // Nothing this input's subsystems did to the engines or told the link is kept.
    engines.engines.clear();
    engines.engines.resize(2);
    engines.criticalRunning = false;
    link.associated.clear();
    link.sounds.clear();
    return 0;
}
