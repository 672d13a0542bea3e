// Test support: a real airplane as its sound set reads it, made from a small description with
// the parts the links answer from (one piston engine, the battery master, flaps with three
// notches, an optional stand-in locator, the audio panel, two COM, a NAV and an ADF), and the
// registry and part maker that build them, kept for the while.
#pragma once

#include <string>

#include "core/object/registry.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/vehsfx/vehiclelink.h"

// Stands in for the emergency locator until it is built: transmits while told to.
class CStandInLocator : public CDependent {
public:
    CStandInLocator() : CDependent(makeTag("tElt")) { unitId_ = makeTag("elts"); }
    void transmit(bool on) { indication_ = on ? 1.0f : 0.0f; }
};

inline CVehiclePart* makeSfxLinkPart(std::uint32_t tag, CVehicle& vehicle) {
    if (tag == makeTag("engm")) return new CEngineManager(&vehicle);
    return makeRadioTestPart(tag, vehicle);
}

inline std::string sfxLinkSubsystem(const char* tag, const std::string& body) {
    return std::string("<subs>\n") + tag + "\n<bgno>\n" + body + "<endo>\n";
}

// The airplane's description naming the set file `sfxFile` (psen) with the master at
// `master` (0 off, 1 on).
inline std::string sfxLinkPlaneText(const char* sfxFile, int master) {
    return std::string("<bgno>\n<sfxd>\npsen\n") + sfxFile + "\n<posG>\n3.8\n<negG>\n-1.52\n" +
           "<engm>\n<bgno>\n<engn>\nengP Only\n<bgno>\n<endo>\n<endo>\n<elec>\nzylh\n<bgno>\n" +
           sfxLinkSubsystem("dpnd", "<unId>\nmstr\n<hwId>\nSWITCH\n<st8t>\n" + std::to_string(master) + "\n") +
           sfxLinkSubsystem("flap", "<flpP>\n4\n0\n10\n20\n30\n") + sfxLinkSubsystem("tElt", "") +
           sfxLinkSubsystem("adio", "<unId>\nadio\n<uNum>\n1\n") +
           sfxLinkSubsystem("comm", "<unId>\ncomm\n<uNum>\n1\n") +
           sfxLinkSubsystem("comm", "<unId>\ncomm\n<uNum>\n2\n") +
           sfxLinkSubsystem("navi", "<unId>\nnavi\n<uNum>\n1\n") +
           sfxLinkSubsystem("adfr", "<unId>\nadfr\n<uNum>\n1\n") +
           "<endo>\n<rdmn>\n<bgno>\n<rdio>\nadio\n1\n<rdio>\ncomm\n1\n<rdio>\ncomm\n2\n<rdio>\nnavi\n1\n<rdio>"
           "\nadfr\n1\n"
           "<endo>\n<endo>\n";
}

// While alive: the classes above in the registry, their part maker, and the sound-set maker
// of the program.
class ScopedSfxLinkWorld {
public:
    ScopedSfxLinkWorld() {
        registry_.registry().registerClass(category::engn, makeTag("engP"), &newObject<CPlaneEngine>);
    }
    ScopedSfxLinkWorld(const ScopedSfxLinkWorld&) = delete;
    ScopedSfxLinkWorld& operator=(const ScopedSfxLinkWorld&) = delete;

private:
    ScopedSubsystemRegistry registry_{
        {"dpnd", &newObjectAs<CSubsystem, CDependent>},          {"flap", &newObjectAs<CSubsystem, CFlapControl>},
        {"tElt", &newObjectAs<CSubsystem, CStandInLocator>},     {"adio", &newObjectAs<CSubsystem, CAudioPanelRadio>},
        {"comm", &newObjectAs<CSubsystem, CCommRadio>},          {"navi", &newObjectAs<CSubsystem, CNavRadio>},
        {"adfr", &newObjectAs<CSubsystem, CAutoDirectionFinder>}};
    ScopedVehicleWorld makers_{&makeSfxLinkPart, &makeVehicleSoundSet};
};
