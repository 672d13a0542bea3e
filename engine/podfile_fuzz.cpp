// Feeds arbitrary bytes to the pod reader, both as a signed archive and as an EPD. Whatever
// it accepts must be self-consistent: every member inside the data, every name terminated
// inside the name table and findable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/podfile.h"
#include "support/charstream.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void readAs(const std::uint8_t* data, std::size_t size, bool epd) {
    CInStreamMemory in;
    in.attach(data, static_cast<std::int32_t>(size));
    CPodFile pod;
    char error[64];
    if (!pod.openPodStream(in, "fuzz.pod", 0, epd, error, sizeof error)) {
        check(pod.entryCount == 0 && pod.entries.empty() && pod.nameTable.empty());
        check(std::memchr(error, 0, sizeof error) != nullptr);
        return;
    }
    check(static_cast<std::size_t>(pod.entryCount) == pod.entries.size());
    const char* tableBegin = pod.nameTable.data();
    const char* tableEnd = tableBegin + pod.nameTable.size();
    for (const SPodEntry& e : pod.entries) {
        check(e.offset >= 0 && e.size >= 0 && static_cast<std::size_t>(e.offset) + e.size <= size);
        check(e.name >= tableBegin && e.name < tableEnd);
        check(std::memchr(e.name, 0, static_cast<std::size_t>(tableEnd - e.name)) != nullptr);
        const int found = pod.findEntry(e.name);
        check(found >= 0 && found < pod.entryCount);
    }
    check(pod.auditOffset >= 0 &&
          static_cast<std::size_t>(pod.auditOffset) + std::size_t{312} * pod.auditCount <= size);
    check(pod.dependencyOffset >= 0 &&
          static_cast<std::size_t>(pod.dependencyOffset) + std::size_t{264} * pod.dependencyCount <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    readAs(data, size, false);
    readAs(data, size, true);
    return 0;
}
