// Feeds arbitrary text to the control subsystems (flight controls, trims, flaps, high lift,
// engine levers, gear handle, brakes, air brake, steering, thrust pitch, thrust reverser) as their description and as a saved state, then moves each
// through its controller block, steps it, writes it and copies it. A corrupt description can
// only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/enginebound.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/steeringcontrol.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// Runs once during static initialisation, before the first input. The handler throws, which turns
// a fatal report into an exception the entry point can catch, so the process goes on to the next
// input.
const bool installed = [] {
    fuzztesting::enterWorkFolder("controls_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

// The remainder is 0 to 16, and 16 falls to the default case. For example, a first byte of 20
// gives 3, the collective. The caller owns the result. When adding a kind, raise the divisor along
// with the cases, or the new one is never reached.
CSubsystem* make(int kind) {
    switch (kind % 17) {
        case 0:
            return new CElevatorControl;
        case 1:
            return new CRudderControl;
        case 2:
            return new CTailRotorControl;
        case 3:
            return new CCollectiveControl;
        case 4:
            return new CElevatorTrimControl;
        case 5:
            return new CFlapControl;
        case 6:
            return new CHighLiftControl;
        case 7:
            return new CThrottleControl;
        case 8:
            return new CMixtureControl;
        case 9:
            return new CPropellerControl;
        case 10:
            return new CPrimeControl;
        case 11:
            return new CGearControl;
        case 12:
            return new CBrakeControl;
        case 13:
            return new CAirBrakeControl;
        case 14:
            return new CSteeringControl;
        case 15:
            return new CThrustPitchControl;
        default:
            return new CThrustReverseControl;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    // The first byte picks the kind, so an empty input has nothing to pick with, and size - 1
    // bytes of text could not be formed.
    if (size == 0) return 0;
    try {
        std::unique_ptr<CSubsystem> subsystem(make(data[0]));
        // Both readings go into the same object, so the saved state lands on top of whatever the
        // description left there.
        for (const char* type : {"sveh", "levl"}) {
            // Each pass gets a fresh writable copy of the text after the first byte. A one-byte
            // input gives an empty text.
            std::vector<char> bytes(data + 1, data + size);
            CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
            subsystem->readFrom(stream, 1);
        }
        // Not every kind is a controller or has the extras below; a cast that fails gives null and
        // its block is skipped.
        if (auto* c = dynamic_cast<CController*>(subsystem.get())) {
            // The values lie inside and outside both -1..1 and 0..1, so the limits of either kind
            // of control are crossed on both sides.
            for (double v : {-2.0, -0.5, 0.0, 0.7, 3.0}) {
                c->setJoystickInput(v);
                c->setAutopilotInput(v);
                c->setPosition(v);
                c->increment();
            }
            c->fullPositive();
            c->center();
            (void)c->getAngle();
        }
        if (auto* flaps = dynamic_cast<CFlapControl*>(subsystem.get())) {
            flaps->fullFlaps();
            flaps->openDumpGate();
            flaps->closeDumpGate();
            (void)flaps->getFlapFraction();
        }
        if (auto* slats = dynamic_cast<CHighLiftControl*>(subsystem.get()))
            for (int i = 0; i < 5; ++i) slats->cycleHighLift();
        if (auto* prime = dynamic_cast<CPrimeControl*>(subsystem.get())) prime->addPrimeStrokes(9);
        if (auto* brakes = dynamic_cast<CBrakeControl*>(subsystem.get())) {
            // The first byte serves a second time here, so the failure value varies with the
            // input.
            brakes->setBrakeFailure(data[0]);
            brakes->applyBrake(0.5, -1);
            brakes->toggleParkingBrake();
            brakes->rampBrakes(1);
        }
        if (auto* airBrake = dynamic_cast<CAirBrakeControl*>(subsystem.get())) {
            airBrake->stepOut();
            airBrake->setAngle(15.0);
            airBrake->requestRetraction();
        }
        if (auto* reverser = dynamic_cast<CThrustReverseControl*>(subsystem.get())) {
            reverser->setArmed(1);
            reverser->toggle();
        }
        // A named variable, because poll takes its step by reference.
        float step = 0.1f;
        subsystem->updateActivity();
        subsystem->subStep();
        subsystem->poll(step);
        subsystem->poll(step);
        if (subsystem->forcePassFlag()) subsystem->updateForcePass(step);
        // Writes for the same two callers that were read above, after the object has been moved
        // and stepped.
        for (const char* type : {"sveh", "levl"}) {
            CCountingStream counting(type, 1, CStream::kTextMode);
            subsystem->writeTo(counting, nullptr, nullptr);
        }
        // Copy and original are both destroyed at the end of this block, so a pointer that cloning
        // wrongly shared would be deleted twice and show up.
        std::unique_ptr<CSubsystem> copy(subsystem->clone());
    } catch (const Fatal&) {
        // Unwinding has already freed the subsystem; this readies the fatal report for the next
        // input in the same process.
        resetGtfoForTests();
    }
    return 0;
}
