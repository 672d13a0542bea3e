// Feeds arbitrary bytes to the pod reader: from memory as a signed archive and as an EPD, and
// from disk under a ".pod" and an ".epd" name, where the checksum checks, the whole-file
// stamp and the audit and dependency records run too. Whatever it accepts must be
// self-consistent, the same from disk as from memory, and every checksum must agree with
// one computed here over the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/crc.h"
#include "engine/podfile.h"
#include "support/charstream.h"
#include "support/testing/fuzz_testing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Aborts rather than asserts, so the checks also run in builds with NDEBUG; the abort is what the
// fuzzer records as a failing input.
void check(bool condition) {
    if (!condition) std::abort();
}

// Needs at + 3 inside the bytes and does not test it, so it is called only for archives the reader
// has accepted. Each byte is widened to unsigned before its shift, as a high byte shifted in a
// signed int could reach the sign bit: 2C 01 00 00 gives 300.
std::int32_t le32(const Bytes& b, std::int64_t at) {
    return static_cast<std::int32_t>(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                                     std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
}

// An empty or negative range gives the start value without forming a pointer, as an empty section
// may lie at the very end of the bytes.
std::uint32_t crcOf(const Bytes& b, std::int64_t from, std::int64_t size) {
    return size > 0 ? updateCRC(kCrcStart, b.data() + from, static_cast<std::size_t>(size)) : kCrcStart;
}

bool writeFile(const char* name, const Bytes& b) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

Bytes readFile(const char* name) {
    Bytes b;
    if (std::FILE* f = std::fopen(name, "rb")) {
        std::uint8_t chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return b;
}

bool endsInside(const char* text, std::size_t field) { return std::memchr(text, 0, field) != nullptr; }

// Opens from memory; the record must be consistent with the bytes.
int readAs(const Bytes& data, bool epd, CPodFile& pod) {
    CInStreamMemory in;
    in.attach(data.data(), static_cast<std::int32_t>(data.size()));
    char error[64];
    if (!pod.openPodStream(in, epd ? "fuzz.epd" : "fuzz.pod", 0, epd, error, sizeof error)) {
        check(pod.entryCount == 0 && pod.entries.empty() && pod.nameTable.empty());
        check(endsInside(error, sizeof error));
        return 0;
    }
    const std::size_t size = data.size();
    check(static_cast<std::size_t>(pod.entryCount) == pod.entries.size());
    const char* tableBegin = pod.nameTable.data();
    const char* tableEnd = tableBegin + pod.nameTable.size();
    for (const SPodEntry& e : pod.entries) {
        // The sum is taken in size_t, because two int32 values can pass 2^31 together; the tests
        // for negative values come first, since a negative one would turn into a huge size.
        check(e.offset >= 0 && e.size >= 0 && static_cast<std::size_t>(e.offset) + e.size <= size);
        check(e.name >= tableBegin && e.name < tableEnd);
        check(std::memchr(e.name, 0, static_cast<std::size_t>(tableEnd - e.name)) != nullptr);
        // Names may repeat or differ only in case, so the search may land on another entry than e;
        // only the range of the index can be required.
        const int found = pod.findEntry(e.name);
        check(found >= 0 && found < pod.entryCount);
    }
    check(pod.auditOffset >= 0 &&
          static_cast<std::size_t>(pod.auditOffset) + std::size_t{312} * pod.auditCount <= size);
    check(pod.dependencyOffset >= 0 &&
          static_cast<std::size_t>(pod.dependencyOffset) + std::size_t{264} * pod.dependencyCount <= size);
    check(endsInside(pod.volumeName, sizeof pod.volumeName) && endsInside(pod.company, sizeof pod.company) &&
          endsInside(pod.copyright, sizeof pod.copyright));
    return 1;
}

// What verifyCRC must answer for an archive read from these bytes with a recent file time.
int expectedVerify(const Bytes& b, const CPodFile& pod) {
    if (pod.version == kPodVersionEpd) return 1;
    if (pod.version == kPodVersion2 || pod.version == kPodVersion3)
        for (const SPodEntry& e : pod.entries)
            if (crcOf(b, e.offset, e.size) != e.crc) return 0;
    if (pod.version == kPodVersion3) {
        // The directory checksum spans the 20-byte entries and the name table behind them: 2
        // entries and a 4-byte table make 44 bytes. The header checksum covers bytes 8 to 287, and
        // so also the stored section checksums at 268, 280 and 284.
        const std::int64_t directorySize = std::int64_t{20} * le32(b, 88) + le32(b, 272);
        return crcOf(b, 8, 280) == static_cast<std::uint32_t>(le32(b, 4)) &&
               crcOf(b, le32(b, 264), directorySize) == static_cast<std::uint32_t>(le32(b, 268)) &&
               crcOf(b, pod.dependencyOffset, std::int64_t{264} * pod.dependencyCount) ==
                   static_cast<std::uint32_t>(le32(b, 280)) &&
               crcOf(b, pod.auditOffset, std::int64_t{312} * pod.auditCount) ==
                   static_cast<std::uint32_t>(le32(b, 284));
    }
    // The whole-file checksum covers what follows its own field, from byte 84 in a POD1 and from
    // byte 8 in a POD2; the bytes before the field are not covered.
    const std::int64_t storedAt = pod.version == kPodVersion1 ? 80 : 4;
    return crcOf(b, storedAt + 4, static_cast<std::int64_t>(b.size()) - storedAt - 4) ==
           static_cast<std::uint32_t>(le32(b, storedAt));
}

// The same bytes as an archive on disk, named so that `epd` is what its extension says.
void readFromDisk(const Bytes& data, bool epd) {
    const char* name = epd ? "fuzz.epd" : "fuzz.pod";
    if (!writeFile(name, data)) std::abort();
    CPodFile memory;
    const int inMemory = readAs(data, epd, memory);

    // The count is not reset here, so only differences are compared. A fatal report returns to the
    // caller in this program, which lets a refused stamp be checked by its result as well.
    const int fatalBefore = fuzztesting::fatalReports;
    CPodFile pod;
    char error[256];
    check(pod.openPodFile(name, error) == inMemory);
    if (!inMemory) {
        check(verifyPod(name) == 0);
        check(stampWholeFileCRC(name) == 0 && fuzztesting::fatalReports == fatalBefore + 1);  // can't mount
        return;
    }
    check(pod.version == memory.version && pod.entryCount == memory.entryCount && pod.auditCount == memory.auditCount &&
          pod.auditOffset == memory.auditOffset && pod.dependencyCount == memory.dependencyCount &&
          pod.dependencyOffset == memory.dependencyOffset && std::strcmp(pod.volumeName, memory.volumeName) == 0);
    for (int i = 0; i < pod.entryCount; ++i) {
        const SPodEntry& e = pod.entries[i];
        const SPodEntry& m = memory.entries[i];
        check(std::strcmp(e.name, m.name) == 0 && e.size == m.size && e.offset == m.offset && e.crc == m.crc);
        // POD1 and EPD entries take the archive's own time, which is 0 in memory and the file's
        // time on disk, so only the formats that store a time per member can be compared.
        if (pod.version == kPodVersion2 || pod.version == kPodVersion3) check(e.time == m.time);
        check(pod.computeOneFileCRC(i) == crcOf(data, e.offset, e.size));
    }

    for (int i = 0; i < pod.auditCount; ++i) {
        SPodAuditRecord audit;
        pod.getAuditRecord(audit, i);
        const std::int64_t at = pod.auditOffset + std::int64_t{312} * i;
        check(endsInside(audit.userName, sizeof audit.userName) && audit.end == 0);
        // A record is a 32-byte user name, the time at 32, the action at 36 and 272 bytes of text
        // at 40. The name is not compared byte for byte, as its last byte may have been replaced
        // by a NUL.
        check(audit.time == le32(data, at + 32) && audit.action == le32(data, at + 36));
        check(std::memcmp(audit.text, data.data() + at + 40, sizeof audit.text) == 0);
    }
    for (int i = 0; i < pod.dependencyCount; ++i) {
        SPodDependencyRecord dependency;
        pod.getDependencyRecord(dependency, i);
        const std::int64_t at = pod.dependencyOffset + std::int64_t{264} * i;
        check(dependency.end == 0 && std::memcmp(dependency.podName, data.data() + at, 264) == 0);
    }
    check(fuzztesting::fatalReports == fatalBefore);

    check(pod.verifyCRC() == expectedVerify(data, pod));
    check(fuzztesting::fatalReports == fatalBefore);

    if (pod.version != kPodVersion1 && pod.version != kPodVersion2) {
        check(stampWholeFileCRC(name) == 0 && fuzztesting::fatalReports == fatalBefore + 1);
        return;
    }
    // Stamping changes the four bytes of the stored checksum and nothing else; the archive
    // then passes unless one of its members is damaged.
    check(stampWholeFileCRC(name) == 1 && fuzztesting::fatalReports == fatalBefore);
    const Bytes stamped = readFile(name);
    const std::int64_t storedAt = pod.version == kPodVersion1 ? 80 : 4;
    check(stamped.size() == data.size());
    check(std::memcmp(stamped.data(), data.data(), storedAt) == 0);
    check(std::memcmp(stamped.data() + storedAt + 4, data.data() + storedAt + 4, data.size() - storedAt - 4) == 0);
    CPodFile again;
    check(readAs(stamped, false, again) == 1 && again.version == pod.version);
    check(verifyPod(name) == expectedVerify(stamped, again));
    // A POD1 has only the checksum just stamped and must pass; a POD2 may still fail through a
    // member whose stored checksum does not match its bytes.
    check(expectedVerify(stamped, again) == 1 || pod.version == kPodVersion2);
    check(fuzztesting::fatalReports == fatalBefore);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("podfile_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shift binds before the comparison: inputs over 1048576 bytes are skipped, and one of
    // exactly that size still runs. The limit also keeps the sizes cast to int32 in range.
    if (size > 1 << 20) return 0;
    const Bytes bytes(data, data + size);
    for (bool epd : {false, true}) readFromDisk(bytes, epd);
    // Both names are written anew for the next input, so no handle cached for this one may stay
    // open on them.
    closeCachedFileHandles();
    return 0;
}
