// Feeds arbitrary bytes to the tank fuel model as a vehicle's `fman` description: it is read,
// prepared, burned with and without crossfeed, loaded, written as a description and as a saved
// situation, and the saved situation is read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/systems/fueltanks.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("fueltanks_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shift binds before the comparison, so inputs above 16384 bytes are skipped.
    if (size > 1 << 14) return 0;
    // The stream gets a copy, because libFuzzer does not allow its input to be changed.
    std::string text(reinterpret_cast<const char*>(data), size);
    CFuelManager manager;
    {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        manager.readFrom(in, 1);
    }
    manager.prepare();
    // Crossfeed valves are addressed by group number, which starts at 1.
    int number = 1;
    for (CEngineFuel* group : manager.getGroupIterator()) {
        // Without a demand and a running pump the updates below would have little to burn.
        group->setFuelFlow(0.5);
        group->setPumpOn(CEngineFuel::kEnginePump, 1);
        manager.setCrossfeedValve(number++, 1);
        group->canFeed();
    }
    for (int i = 0; i < 3; ++i) manager.update(0.5);
    manager.loadGallons(manager.getCapacityGallons() * 0.5);
    manager.fillInQuarters();
    double mass = 0.0;
    SVector first, second;
    manager.getMassProperties(mass, first, second);
    CVehiclePart* copy = manager.clone();
    // Static, so its 256 KB are allocated once and reused by later runs.
    static std::vector<char> buffer(1u << 18);
    {
        CMemoryStream description(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "sveh", 1,
                                  CStream::kTextMode);
        copy->writeTo(description, nullptr, nullptr);
        // Only the bytes just written are cleared, which leaves the buffer all zeros for the next
        // stream without wiping all of it.
        std::fill_n(buffer.begin(), description.tell(), 0);
    }
    delete copy;
    std::string saved;
    {
        CMemoryStream situation(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "levl", 1,
                                CStream::kTextMode);
        manager.writeTo(situation, nullptr, nullptr);
        // Copied out before the clearing below, which would otherwise erase the situation that is
        // read back.
        saved.assign(situation.getData(), situation.tell());
        std::fill_n(buffer.begin(), situation.tell(), 0);
    }
    {
        // Read into the same manager, so the saved group and tank numbers meet the groups they
        // came from.
        CMemoryStream in(saved.data(), static_cast<std::uint32_t>(saved.size()), "levl", 0, CStream::kTextMode);
        manager.readFrom(in, 1);
    }
    manager.update(0.5);
    return 0;
}
