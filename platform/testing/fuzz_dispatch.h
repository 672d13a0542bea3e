// The one program of the libraries' fuzz targets: which target runs is the name it was started
// under (fuzz/<name>_fuzz links to it).
#pragma once
#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the target has none
};

// Every target, made at build time.
extern const FuzzTarget kFuzzTargets[];
extern const std::size_t kFuzzTargetCount;
