/*
 * Lets one fuzzing program hold many targets: libFuzzer calls the initializer before any input,
 * which picks the table entry matching the name the program was started under, and each input then
 * goes to that entry.
 */
#include "platform/testing/fuzz_dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const FuzzTarget* chosenTarget = nullptr;

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* name = baseName((*argv)[0]);
    for (std::size_t i = 0; i < kFuzzTargetCount; ++i) {
        if (std::strcmp(kFuzzTargets[i].name, name) == 0) chosenTarget = &kFuzzTargets[i];
    }
    if (!chosenTarget) {
        std::fprintf(stderr, "%s is no fuzz target; start it as one of:\n", name);
        for (std::size_t i = 0; i < kFuzzTargetCount; ++i) std::fprintf(stderr, "  %s\n", kFuzzTargets[i].name);
        // Exiting here keeps the per-input function from ever running with a null target.
        std::exit(2);
    }
    return chosenTarget->initialize ? chosenTarget->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return chosenTarget->testOneInput(data, size);
}
