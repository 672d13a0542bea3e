// Feeds arbitrary bytes to a failure runner as a failure file: it is read, every set is run by
// its type in normal steps and at once, written into a vehicle description and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/stream.h"
#include "core/systems/failures.h"
#include "core/systems/testing/runner_fuzzing.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("failures_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!runnerfuzzing::fitsRunner(size)) return 0;
    runnerfuzzing::CAnsweringVehicle vehicle;
    CFailureSetManager runner(&vehicle);
    runnerfuzzing::readRunnerText(runner, data, size);
    for (const CCheckSet* set : runner.sets()) {
        const StringSB type = set->type;
        runner.setInstant(0);
        runner.runByType(type.text());
        for (int i = 0; i < 64 && runner.isRunning(); ++i) runner.step(0.25f);
        runner.reset();
        runner.setInstant(1);
        runner.runByType(type.text());
        runner.step(0.0f);
    }
    std::string written;
    {
        CMemoryStream out(1u << 18, "sveh", 1, CStream::kTextMode);
        runner.writeTo(out, nullptr, nullptr);
        written.assign(out.getData(), out.tell());
    }
    CFailureSetManager reread(&vehicle);
    CMemoryStream in(written.data(), static_cast<std::uint32_t>(written.size()), "sveh", 0, CStream::kTextMode);
    reread.readFrom(in, 1);
    return 0;
}
