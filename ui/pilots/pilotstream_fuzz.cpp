// Feeds arbitrary bytes to the AI pilot's reader (the `pilt` part of a vehicle), text or, when
// the first byte is 'B', binary: the pilot read must write, read back and write again to the
// same text, and must survive its description, its frames and its deletion.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airwaves.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"
#include "ui/pilots/aipilot.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

std::string writtenText(CAIPilot& pilot) {
    CCountingStream counting("sveh", 1, CStream::kTextMode);
    pilot.writeTo(counting, nullptr, nullptr);
    CMemoryStream stream(counting.getCount() + 1, "sveh", 1, CStream::kTextMode);
    pilot.writeTo(stream, nullptr, nullptr);
    return std::string(stream.getData(), stream.tell());
}

pilottesting::CPilotTestPlane* plane = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("pilotstream_fuzz");
    static CZylInstance registry;
    pilottesting::registerPilotGoals(registry);
    gZylInstance = &registry;
    plane = new pilottesting::CPilotTestPlane;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const bool binary = size > 0 && data[0] == 'B';
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1,
                         binary ? CStream::kBinaryMode : CStream::kTextMode);
    if (binary) stream.seek(1);
    const int fatal = fuzztesting::fatalReports;
    // Each input flies from the same place: a lifted aircraft stays lifted otherwise.
    plane->setPosition(makePosition(36000.0, 0.0, 0.0));
    auto* pilot = new CAIPilot;
    pilot->attachToVehicle(plane);
    pilot->readFrom(stream, 1);
    if (pilot->count < 0 || pilot->count > CPilotGoalStack::kCapacity) std::abort();
    if (fuzztesting::fatalReports == fatal) {
        const std::string first = writtenText(*pilot);
        std::vector<char> again(first.begin(), first.end());
        CMemoryStream back(again.data(), static_cast<std::uint32_t>(again.size()), "sveh", 1, CStream::kTextMode);
        auto* copy = new CAIPilot;
        copy->attachToVehicle(plane);
        copy->readFrom(back, 1);
        if (writtenText(*copy) != first) {
            std::fprintf(stderr, "FIRST\n%s\nSECOND\n%s\n", first.c_str(), writtenText(*copy).c_str());
            std::abort();
        }
        delete copy;
    }
    StringList lines;
    pilot->dumpLines(lines);
    for (int frame = 0; frame < 4 && pilot->status == CPilotGoal::kRunning; ++frame) pilot->update();
    delete pilot;
    clearFrequencySpectrum();
    return 0;
}
