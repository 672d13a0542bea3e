// Feeds arbitrary bytes to the fuel network as a vehicle's `fSys` description: it is read,
// connected, solved and stepped, loaded and burned, listed, written as a description and as a
// saved situation, and the saved situation is read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/testing/fuel_testing.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("fuelsystem_fuzz");
    return 0;
}

// Runs one input through the whole life of a network. The order follows what the network needs:
// nodes must be read before prepare, and prepare comes before the steps and loads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    // Static, so it is set up at the first input that gets this far and then kept for later ones.
    static ScopedFuelRegistry registry;
    std::string text(reinterpret_cast<const char*>(data), size);
    FuelRig rig;
    {
        // The caller tag sveh makes each entry create a node; with levl the empty network would
        // have nothing to match.
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        rig.system.readFrom(in, 1);
    }
    rig.system.prepare();
    // The taps are gathered into a temporary list first, which the range-for keeps alive for the
    // whole loop.
    for (CEngineFuelTap* tap : [&] {
             std::vector<CEngineFuelTap*> taps;
             for (const auto& [n, t] : rig.engines.taps) taps.push_back(t);
             return taps;
         }())
        tap->setFuelFlow(3.0, 0.1);
    for (int i = 0; i < 3; ++i) rig.system.timeSlice(0.1f);
    rig.system.loadGallons(rig.system.getCapacityGallons() * 0.5f);
    rig.system.burnElapsedTime(60.0f);
    double mass = 0.0;
    SVector first, second;
    rig.system.getMassProperties(mass, first, second);
    for (int i = 1; i <= rig.system.getSubsystemCount(); ++i) {
        StringList lines;
        rig.system.printSubsystem(lines, i);
        CFuelSubsys* node = rig.system.getSubsystem(i);
        for (const char* tag : {"aPct", "fPct", "pph_", "nabl"}) {
            rig.ask(kMessageGetData, node->unitIdText(), tag);
            rig.ask(kMessageSetData, node->unitIdText(), tag, 1.0);
        }
    }
    static std::vector<char> buffer(1u << 18);
    {
        CMemoryStream description(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "sveh", 1,
                                  CStream::kTextMode);
        rig.system.writeTo(description, nullptr, nullptr);
        // The buffer outlives the input, so the written bytes are cleared before the next use.
        std::fill_n(buffer.begin(), description.tell(), 0);
    }
    std::string saved;
    {
        CMemoryStream situation(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "levl", 1,
                                CStream::kTextMode);
        rig.system.writeTo(situation, nullptr, nullptr);
        // Copied out because the buffer is cleared right after.
        saved.assign(situation.getData(), situation.tell());
        std::fill_n(buffer.begin(), situation.tell(), 0);
    }
    {
        // Read as levl into the same network, so the entries are matched to the existing nodes by
        // unit id and class.
        CMemoryStream in(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
        rig.system.readFrom(in, 1);
    }
    rig.system.timeSlice(0.1f);
    return 0;
}
