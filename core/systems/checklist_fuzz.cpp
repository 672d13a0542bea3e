// Feeds arbitrary bytes to a checklist runner as a checklist file: it is read, every list is
// run by its type in normal steps and at once, listed by name, copied and written as a saved
// situation writes it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/stream.h"
#include "core/systems/checklist.h"
#include "core/systems/testing/runner_fuzzing.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("checklist_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!runnerfuzzing::fitsRunner(size)) return 0;
    runnerfuzzing::CAnsweringVehicle vehicle;
    CCheckSetManager runner(&vehicle);
    runnerfuzzing::readRunnerText(runner, data, size);
    for (const CCheckSet* set : runner.sets()) {
        const StringSB type = set->type;
        runner.runByType(type.text());
        runner.runByType(type.text());  // queued behind itself
        for (int i = 0; i < 64 && runner.isRunning(); ++i) runner.stepNormal(0.25f);
        runner.clearQueue();
        runner.runByType(type.text());
        for (int i = 0; i < 8 && runner.isRunning(); ++i) runner.stepInstant(0.0f);
        StringList names;
        runner.listItemsOf(set->name, names);
    }
    StringList names;
    runner.listNames(names);
    runner.listFiles(names);
    std::unique_ptr<CCheckSetManager> copy(runner.clone());
    copy->setReceiver(&vehicle);
    CMemoryStream out(1u << 12, "levl", 1, CStream::kTextMode);
    copy->writeTo(out, nullptr, nullptr);
    return 0;
}
