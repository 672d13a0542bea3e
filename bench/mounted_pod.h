// For the benchmarks that read the navigation database from disk and from a pod: the pod
// "nav.pod" of the current folder mounted for the while, and a file's bytes for packing.
#pragma once

#include <cstdio>
#include <string>

#include "core/base/podset.h"
#include "support/filelookup.h"

// The lookup's hooks and the previous pod set are put back when it goes.
class MountedPod {
public:
    MountedPod() : saved_(podSet) {
        podSet = &pods_;
        char error[256];
        pods_.mount("nav.pod", error);
        installFileLookupOrder();
    }
    ~MountedPod() {
        for (GetFileInfoHook hook : {podFileInfoHook, diskFileInfoHook}) removeGetFileInfoHook(hook);
        pods_.dismountAll();
        podSet = saved_;
    }
    MountedPod(const MountedPod&) = delete;
    MountedPod& operator=(const MountedPod&) = delete;

private:
    CZylPod pods_;
    CZylPod* saved_;
};

// The whole of a file the benchmark has just written.
inline std::string fileBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}
