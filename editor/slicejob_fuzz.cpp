// Feeds arbitrary bytes to the slicer's job file reader as a file (a key file when it starts
// with '#', the older line form otherwise), then writes the record back and reads it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "editor/slicejob.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("slicejob_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    if (std::FILE* f = std::fopen("job.txt", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    SSliceSettings settings;
    if (readSliceJobFile("job.txt", settings) && writeSliceJobFile("back.txt", settings)) {
        SSliceSettings again;
        readSliceJobFile("back.txt", again);
    }
    return 0;
}
