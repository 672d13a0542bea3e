/*
 * Checks CPodFile and the checksum code against archives made by the podtesting builders. The
 * first tests compare checksums with a second implementation. The PodRead tests open bytes from
 * memory through MemoryPod, either as built or altered afterwards, and look at the directory or
 * the reason for refusal. The PodFiles tests write archives into a temporary folder, since
 * verifying, stamping and record reads go back to the archive by its path. Their fixture makes
 * that folder current and installs a display that captures failure lists, and both are undone
 * after each test.
 */
#include "engine/podfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/crc.h"
#include "engine/testing/podbuilder.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/testing/fatal_testing.h"

namespace {

namespace fs = std::filesystem;
using namespace podtesting;

// The members are neither in sorted order nor in one case, and one is empty, so each reader has to
// sort: Sky.PCX comes first here and second in kSortedNames, behind SKY.act.
PodContent sampleContent() {
    PodContent c;
    c.volume = "Sample volume";
    c.members = {
        {"Art\\Sky.PCX", "sky bytes", 111},
        {"art\\SKY.act", "palette", 222},
        {"World\\a.xml", "", 333},
        {"zeta.txt", "z", 444},
    };
    return c;
}

// The sample's members sorted by name without case.
const char* const kSortedNames[] = {"art\\SKY.act", "Art\\Sky.PCX", "World\\a.xml", "zeta.txt"};

// Opens archive bytes from memory, as the fuzz target does.
struct MemoryPod {
    CInStreamMemory in;
    CPodFile pod;
    char error[256] = {};
    int result = 0;
    // Reading of the archive ends in the constructor and the pod keeps its own name table, so the
    // bytes may be a temporary; a test that looks at archive bytes afterwards has to keep them
    // itself.
    explicit MemoryPod(const Bytes& bytes, bool epd = false, std::int32_t time = 0) {
        in.attach(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        result = pod.openPodStream(in, "memory.pod", time, epd, error, sizeof error);
    }
};

// ---- checksums ----

TEST(PodCrc, CheckValueOfTheNineDigits) {
    // The CRC-32 of zlib gives 0xCBF43926 for these digits, so the two cannot stand in for each
    // other when a pod is checked or written.
    EXPECT_EQ(updateCRC(kCrcStart, "123456789", 9), 0x0376E6E7u);
    std::uint32_t crc = kCrcStart;
    for (char c : std::string("123456789")) crc = updateCRC(crc, static_cast<std::uint8_t>(c));
    EXPECT_EQ(crc, 0x0376E6E7u);
    EXPECT_EQ(updateCRC(kCrcStart, "", 0), kCrcStart);
}

TEST(PodCrc, TableAgreesWithTheBitwiseDefinition) {
    platform::seedRandom(7);
    std::vector<unsigned char> data(5000);
    for (unsigned char& b : data) b = static_cast<unsigned char>(platform::nextRandom());
    for (std::size_t size : {1u, 2u, 255u, 5000u})
        EXPECT_EQ(updateCRC(kCrcStart, data.data(), size), referenceCrc(data.data(), size)) << size;
    // a checksum continues over split ranges
    EXPECT_EQ(updateCRC(updateCRC(kCrcStart, data.data(), 1234), data.data() + 1234, 3766),
              referenceCrc(data.data(), 5000));
}

TEST(PodCrc, CalculateCrcOverAFileRange) {
    Bytes data(200000);
    platform::seedRandom(3);
    for (unsigned char& b : data) b = static_cast<unsigned char>(platform::nextRandom());
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), f), data.size());
    // more than two 64 KiB blocks and a rest
    EXPECT_EQ(calculateCRC(f, 1000, 150000, kCrcStart), referenceCrc(data.data() + 1000, 150000));
    // With no bytes to read the incoming checksum comes back unchanged, not kCrcStart; 1234 tells
    // the two apart.
    EXPECT_EQ(calculateCRC(f, 1000, 0, 1234u), 1234u);
    EXPECT_EQ(calculateCRC(f, 1000, -5, 1234u), 1234u);
    // 150000 + 60000 runs 10000 bytes past the 200000 in the file; the next range ends at 200001,
    // one byte past it.
    EXPECT_FATAL(calculateCRC(f, 150000, 60000, kCrcStart), "calculateCRC - error reading file");
    EXPECT_FATAL(calculateCRC(f, 100000, 100001, kCrcStart), "calculateCRC - error reading file");
    std::fclose(f);
}

// ---- reading archives from memory: layouts and corruption ----

TEST(PodRead, EachFormatGivesItsDirectorySortedWithoutCase) {
    struct Case {
        const char* label;
        Bytes bytes;
        bool epd;
        std::int32_t version;
        bool memberTimes;  // else every member has the archive's time
        bool memberCrcs;
    };
    const PodContent c = sampleContent();
    const Case cases[] = {
        {"POD1", buildPod1(c), false, 1, false, false},
        {"POD2", buildPod2(c), false, 200, true, true},
        {"POD3", buildPod3(c), false, 300, true, true},
        {"EPD", buildEpd(c), true, 0, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // 999 differs from each member's time, so the time check below can tell a stored time from
        // one taken over from the archive.
        MemoryPod m(k.bytes, k.epd, 999);
        ASSERT_EQ(m.result, 1) << m.error;
        const CPodFile& pod = m.pod;
        EXPECT_EQ(pod.version, k.version);
        EXPECT_STREQ(pod.volumeName, "Sample volume");
        EXPECT_STREQ(pod.path, "memory.pod");
        EXPECT_EQ(pod.fileTime, 999);
        ASSERT_EQ(pod.entryCount, 4);
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(pod.entries[i].name, kSortedNames[i]);

        const int sky = pod.findEntry("ART\\sky.pcx");
        ASSERT_EQ(sky, 1);
        const SPodEntry& e = pod.entries[sky];
        EXPECT_EQ(e.size, 9);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(k.bytes.data()) + e.offset, 9), "sky bytes");
        EXPECT_EQ(e.time, k.memberTimes ? 111 : 999);
        EXPECT_EQ(e.crc, k.memberCrcs ? referenceCrc("sky bytes", 9) : 0u);
        EXPECT_EQ(pod.findEntry("art\\sky.ACT"), 0);
        EXPECT_EQ(pod.findEntry("ZETA.TXT"), 3);
        EXPECT_EQ(pod.findEntry("art\\sky"), -1);
        EXPECT_EQ(pod.findEntry("zz"), -1);
        EXPECT_EQ(pod.findEntry(""), -1);
    }
}

TEST(PodRead, Pod3HeaderFieldsAndRecordOffsets) {
    PodContent c = sampleContent();
    c.company = "Makers";
    c.copyright = "(c) Makers";
    c.revision = 2500;
    c.mountPriority = 10;
    c.dependencies = {"base.pod", "other.pod"};
    c.audits = {{"ann", 5, podAuditAdd, "zeta.txt"}};
    const Bytes b = buildPod3(c);
    MemoryPod m(b);
    ASSERT_EQ(m.result, 1) << m.error;
    EXPECT_STREQ(m.pod.company, "Makers");
    EXPECT_STREQ(m.pod.copyright, "(c) Makers");
    EXPECT_EQ(m.pod.revision, 2500);
    EXPECT_EQ(m.pod.mountPriority, 10);
    EXPECT_EQ(m.pod.dependencyCount, 2);
    EXPECT_EQ(m.pod.auditCount, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data()) + m.pod.dependencyOffset + 264, "other.pod");
    EXPECT_EQ(m.pod.auditOffset, m.pod.dependencyOffset + 2 * 264);
    EXPECT_EQ(m.pod.auditOffset + 312, static_cast<std::int32_t>(b.size()));
}

TEST(PodRead, OtherFormatsKeepTheDefaults) {
    MemoryPod m(buildPod2(sampleContent()));
    ASSERT_EQ(m.result, 1);
    EXPECT_EQ(m.pod.mountPriority, 1000);
    EXPECT_EQ(m.pod.revision, 1000);
    EXPECT_STREQ(m.pod.company, "");
    EXPECT_EQ(m.pod.auditOffset, static_cast<std::int32_t>(m.in.size()));  // after the last member
}

TEST(PodRead, EmptyArchivesOpen) {
    PodContent c;
    // An empty name table is fine when the count is 0; the same table with a member is refused
    // among the damaged POD2 archives.
    for (const Bytes& b : {buildPod1(c), buildPod2(c), buildPod3(c)}) {
        MemoryPod m(b);
        EXPECT_EQ(m.result, 1) << m.error;
        EXPECT_EQ(m.pod.entryCount, 0);
        EXPECT_EQ(m.pod.findEntry("x"), -1);
    }
    MemoryPod epd(buildEpd(c), true);
    EXPECT_EQ(epd.result, 1);
}

TEST(PodRead, NamesDifferingOnlyInCaseSortTogether) {
    PodContent c;
    // '_' is 0x5F, above 'Z' (0x5A) and below 'a' (0x61), so folding names to upper case instead
    // would move it behind the letters and change the order.
    c.members = {{"b", "1"}, {"A_x", "2"}, {"a_X", "3"}, {"a", "4"}, {"_", "5"}};
    MemoryPod m(buildPod2(c));
    ASSERT_EQ(m.result, 1);
    // "_" sorts before letters, as names lower-cased compare
    EXPECT_STREQ(m.pod.entries[0].name, "_");
    EXPECT_STREQ(m.pod.entries[1].name, "a");
    EXPECT_EQ(std::string(m.pod.entries[2].name) + m.pod.entries[3].name, "A_xa_X");  // kept in order
    EXPECT_STREQ(m.pod.entries[4].name, "b");
    // Either of two equal names may be found, but letter case in the query must not change which
    // one.
    const int either = m.pod.findEntry("A_X");
    EXPECT_TRUE(either == 2 || either == 3);
    EXPECT_EQ(m.pod.findEntry("a_x"), either);
}

// Archives altered after building, with the reason each must give.
struct PodDamage {
    const char* label;
    Bytes bytes;
    bool epd;
    const char* error;  // null: it must open
};

// kCorrupt goes with values that were read and are out of range; kIo with an archive that ends, or
// a directory offset that points, where the header, entries or name table can't be read.
const char* const kCorrupt = "File is corrupt";
const char* const kIo = "I/O Error accessing file, or file is corrupt";

// Takes the archive by value, so the caller's copy stays whole and one built archive can serve
// many cases.
Bytes withWord(Bytes b, std::size_t at, std::uint32_t value) {
    put32(b, at, value);
    return b;
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// Copies the characters without a NUL and leaves the length alone; the text must fit between `at`
// and the end, which is not tested.
Bytes withBytes(Bytes b, std::size_t at, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size());
    return b;
}

// The default name and its NUL take 2 bytes, so a padding of 254 makes a POD2 name table of 256,
// the most one member may have, and 255 goes one past it.
PodContent oneMember(const std::string& name = "A", std::size_t padding = 0) {
    PodContent c;
    c.members = {{name, "data", 1}};
    c.nameTablePadding = padding;
    return c;
}

// The POD2 name table is the 4 bytes A, NUL, B, NUL, placed at 96 + 2 x 20 = 136. Offset 4 is
// therefore the first that lies outside it, and byte 139 is the NUL that ends the last name.
PodContent twoMembers() {
    PodContent c;
    c.members = {{"A", "one", 1}, {"B", "two", 2}};
    return c;
}

// The positions below are the header's size plus a place in an entry. A POD1 entry is 40 bytes
// with size at 32 and offset at 36; a POD2 or POD3 entry is 20 bytes with name offset, size and
// data offset at 0, 4 and 8; an EPD entry has its size at 64.
TEST(PodRead, DamagedArchivesAreRefused) {
    const Bytes pod1 = buildPod1(oneMember());
    const Bytes pod2 = buildPod2(twoMembers());
    const Bytes pod3 = buildPod3(twoMembers());
    const Bytes epd = buildEpd(oneMember());
    const std::uint32_t pod3Directory = get32(pod3, 264);
    // The huge record counts would pass a bounds check done in 32 bits, where 0x80000000 x 264 is
    // 0 and 0x7FFFFFFF x 312 is -312. POD4 is not a known signature, so its four bytes are taken
    // as a POD1 count, 876891984, which is above kPodMaxEntries.
    const PodDamage cases[] = {
        // the name table of POD2 runs from the directory to the first member's data
        {"POD2 name table of 0", withWord(buildPod2(oneMember()), 96 + 8, 96 + 20), false, kCorrupt},
        {"POD2 name table below the count", withWord(pod2, 96 + 8, 96 + 40 + 1), false, kCorrupt},
        {"POD2 name table of 256 x count", buildPod2(oneMember("A", 254)), false, nullptr},
        {"POD2 name table one past 256 x count", buildPod2(oneMember("A", 255)), false, kCorrupt},
        {"POD2 name table without its NUL", withBytes(pod2, 96 + 40 + 3, "x"), false, kCorrupt},
        {"POD2 name offset past the table", withWord(pod2, 96 + 20, 4), false, kCorrupt},
        {"POD2 negative name offset", withWord(pod2, 96 + 20, 0xFFFFFFFF), false, kCorrupt},
        {"POD2 member past the end", withWord(pod2, 96 + 4, 1000), false, kCorrupt},
        {"POD2 negative member size", withWord(pod2, 96 + 4, 0xFFFFFFFF), false, kCorrupt},
        {"POD2 negative member offset", withWord(pod2, 96 + 28, 0x80000000), false, kCorrupt},
        {"POD2 negative count", withWord(pod2, 88, 0xFFFFFFFF), false, kCorrupt},
        {"POD2 directory past the end", withWord(pod2, 88, 5000), false, kIo},
        {"POD2 audit records past the end", withWord(pod2, 92, 1), false, kCorrupt},
        {"POD2 negative audit count", withWord(pod2, 92, 0xFFFFFFFF), false, kCorrupt},
        {"POD2 short header", cut(pod2, 95), false, kIo},
        // POD1 entries: offset at least 84, size within bounds
        {"POD1 offset 84", withWord(pod1, 84 + 36, 84), false, nullptr},
        {"POD1 offset 83", withWord(pod1, 84 + 36, 83), false, kCorrupt},
        {"POD1 size past the end", withWord(pod1, 84 + 32, 100), false, kCorrupt},
        {"POD1 size above 999999999", withWord(pod1, 84 + 32, 1000000000), false, kCorrupt},
        {"POD1 negative size", withWord(pod1, 84 + 32, 0xFFFFFFFF), false, kCorrupt},
        {"POD1 name without its NUL", buildPod1(oneMember(std::string(32, 'n'))), false, kCorrupt},
        {"POD1 name of 31", buildPod1(oneMember(std::string(31, 'n'))), false, nullptr},
        {"POD1 count -1", withWord(pod1, 0, 0xFFFFFFFF), false, kCorrupt},
        {"POD1 count 10000000", withWord(pod1, 0, 10000000), false, kCorrupt},
        {"POD1 count 9999999 in a small file", withWord(pod1, 0, 9999999), false, kIo},
        {"POD1 short directory", cut(pod1, 84 + 39), false, kIo},
        {"empty file", Bytes{}, false, kIo},
        {"POD and the digit 4 reads as POD1", withBytes(pod2, 0, "POD4"), false, kCorrupt},
        // POD3
        {"POD3 directory past the end", withWord(pod3, 264, static_cast<std::uint32_t>(pod3.size())), false, kIo},
        {"POD3 negative directory offset", withWord(pod3, 264, 0xFFFFFFF0), false, kIo},
        {"POD3 name table of 0", withWord(pod3, 272, 0), false, kCorrupt},
        {"POD3 name table past the end", withWord(pod3, 272, 512), false, kIo},
        {"POD3 dependencies past the end", withWord(pod3, 276, 1), false, kCorrupt},
        {"POD3 negative dependency count", withWord(pod3, 276, 0x80000000), false, kCorrupt},
        {"POD3 audit records past the end", withWord(pod3, 92, 0x7FFFFFFF), false, kCorrupt},
        {"POD3 member past the end", withWord(pod3, pod3Directory + 4, 0x7FFFFFFF), false, kCorrupt},
        {"POD3 short header", cut(pod3, 287), false, kIo},
        // EPD
        {"EPD name without its NUL", buildEpd(oneMember(std::string(64, 'n'))), true, kCorrupt},
        {"EPD name of 63", buildEpd(oneMember(std::string(63, 'n'))), true, nullptr},
        {"EPD member past the end", withWord(epd, 272 + 64, 0x7FFFFFFF), true, kCorrupt},
        {"EPD count past the end", withWord(epd, 260, 2), true, kIo},
        {"EPD count 10000000", withWord(epd, 260, 10000000), true, kCorrupt},
        {"EPD short header", cut(epd, 271), true, kIo},
    };
    for (const PodDamage& d : cases) {
        MemoryPod m(d.bytes, d.epd);
        // Cases with no reason sit just inside a limit, such as a 31-character POD1 name with its
        // NUL in 32 bytes, and must open.
        if (!d.error) {
            EXPECT_EQ(m.result, 1) << d.label << ": " << m.error;
            continue;
        }
        EXPECT_EQ(m.result, 0) << d.label;
        EXPECT_STREQ(m.error, d.error) << d.label;
        EXPECT_EQ(m.pod.entryCount, 0) << d.label;  // a failed read leaves the record empty
        EXPECT_TRUE(m.pod.entries.empty()) << d.label;
        EXPECT_STREQ(m.pod.path, "") << d.label;
    }
}

TEST(PodRead, ErrorTextIsCutToTheCallersBuffer) {
    CInStreamMemory in;
    in.attach("", 0);
    CPodFile pod;
    // Room for four characters and the NUL, so the reason is cut after "I/O ".
    char error[5];
    EXPECT_EQ(pod.openPodStream(in, "x", 0, false, error, sizeof error), 0);
    EXPECT_STREQ(error, "I/O ");
    in.attach("", 0);
    EXPECT_EQ(pod.openPodStream(in, "x", 0, false, nullptr, 0), 0);  // no buffer at all
}

TEST(PodRead, AFailedOpenEmptiesAnOpenedRecord) {
    const Bytes good = buildPod3(sampleContent());
    CInStreamMemory in;
    in.attach(good.data(), static_cast<std::int32_t>(good.size()));
    CPodFile pod;
    ASSERT_EQ(pod.openPodStream(in, "good.pod", 5, false, nullptr, 0), 1);
    // Word 88 is the entry count. The volume name and the header's other fields are still whole in
    // these bytes, so finding them empty below shows that a failed open clears them too.
    const Bytes bad = withWord(good, 88, 0xFFFFFFFF);
    in.attach(bad.data(), static_cast<std::int32_t>(bad.size()));
    EXPECT_EQ(pod.openPodStream(in, "bad.pod", 5, false, nullptr, 0), 0);
    EXPECT_EQ(pod.version, 0);
    EXPECT_EQ(pod.entryCount, 0);
    EXPECT_TRUE(pod.nameTable.empty());
    EXPECT_STREQ(pod.volumeName, "");
    EXPECT_STREQ(pod.company, "");
    EXPECT_EQ(pod.mountPriority, 1000);
}

// ---- archives on disk ----

std::vector<std::string> reportedFailures;
// The display's functions take no context argument, so what they are told has to go into globals;
// SetUp clears both before each test.
std::string reportedTitle;

void captureFailures(const char* title, const std::vector<std::string>& names) {
    reportedTitle = title;
    reportedFailures = names;
}
void ignoreStatus(const char*) {}
void ignoreProgress(int, int) {}
void ignoreClose() {}
const SPodCrcDisplay kCapture = {ignoreStatus, ignoreProgress, ignoreClose, captureFailures};

// Gives each test a folder of its own and routes failure lists to captureFailures. When SetUp
// skips, the body does not run but TearDown does, with previousDisplay_ still null, and null
// restores the debugger-output display.
class PodFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string probe;
        if (!platform::resolvePath("probe", probe)) GTEST_SKIP() << "the path resolver is not available";
        fs::create_directory("podfile_files");
        previousDisplay_ = setPodCrcDisplay(&kCapture);
        reportedFailures.clear();
        reportedTitle.clear();
    }
    void TearDown() override {
        setPodCrcDisplay(previousDisplay_);
        closeCachedFileHandles();  // no archive handle may outlive the folder
    }
    // Writes the archive and gives its Windows-style path.
    static std::string write(const std::string& name, const Bytes& bytes) {
        // The file is written under a plain relative path with a slash, while the tests get the
        // backslash form that the path resolver has to translate.
        EXPECT_TRUE(writeBytes("podfile_files/" + name, bytes));
        return "podfile_files\\" + name;
    }
    static Bytes readBack(const std::string& name) {
        Bytes b(fs::file_size("podfile_files/" + name));
        std::FILE* f = std::fopen(("podfile_files/" + name).c_str(), "rb");
        EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
        std::fclose(f);
        return b;
    }

private:
    // Declared before current_, which needs its path; members are destroyed in reverse, so the
    // working folder is left before the folder itself goes.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    const SPodCrcDisplay* previousDisplay_ = nullptr;
};

TEST_F(PodFiles, OpensFromDiskWithTheFilesTime) {
    const std::string path = write("Sample.POD", buildPod2(sampleContent()));
    CPodFile pod;
    char error[256] = "unchanged";
    ASSERT_EQ(pod.openPodFile("PODFILE_FILES\\sample.pod", error), 1) << error;
    EXPECT_STREQ(error, "unchanged");
    EXPECT_EQ(pod.entryCount, 4);
    SFileInfo disk{};
    std::snprintf(disk.name, sizeof disk.name, "PODFILE_FILES\\sample.pod");
    ASSERT_TRUE(diskFileInfoHook(disk));
    EXPECT_EQ(pod.fileTime, disk.time);
    EXPECT_STREQ(pod.path, disk.path);
}

TEST_F(PodFiles, EpdIsKnownByItsExtensionWhateverItsBytes) {
    // an EPD whose first bytes read as a POD2 signature
    const Bytes epd = withBytes(buildEpd(sampleContent()), 0, "POD2");
    for (const char* name : {"upper.EPD", "lower.epd"}) {
        const std::string path = write(name, epd);
        CPodFile pod;
        ASSERT_EQ(pod.openPodFile(path.c_str()), 1) << name;
        EXPECT_EQ(pod.version, 0) << name;
        EXPECT_EQ(pod.entryCount, 4) << name;
    }
    // the same bytes without the extension read as the signature says
    const std::string other = write("epd.pod", epd);
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile(other.c_str()), 1);
    EXPECT_EQ(pod.version, 200);
    // A POD2 has its count at byte 88, where this EPD holds zero; the EPD's own count of 4 is at
    // 260. The archive therefore opens, but empty.
    EXPECT_EQ(pod.entryCount, 0);
}

TEST_F(PodFiles, MissingFilesAreNotFound) {
    CPodFile pod;
    char error[256];
    EXPECT_EQ(pod.openPodFile("podfile_files\\absent.pod", error), 0);
    EXPECT_STREQ(error, "File not found");
    // 14 + 300 characters do not fit the 256-byte path; the open must refuse it as a missing file
    // rather than cut it and look for another name.
    const std::string tooLong = "podfile_files\\" + std::string(300, 'x');
    EXPECT_EQ(pod.openPodFile(tooLong.c_str(), error), 0);
    EXPECT_STREQ(error, "File not found");
    EXPECT_EQ(pod.openPodFile(nullptr, error), 0);
    EXPECT_EQ(verifyPod("podfile_files\\absent.pod"), 0);
}

TEST_F(PodFiles, MemberReadStopsAtItsEnd) {
    const std::string path = write("members.pod", buildPod3(sampleContent()));
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile(path.c_str()), 1);
    const SPodEntry& e = pod.entries[pod.findEntry("art\\sky.act")];
    SFileInfo info{};
    std::snprintf(info.path, sizeof info.path, "%s", pod.path);
    info.offset = e.offset;
    info.size = e.size;
    CInStreamFile in;
    ASSERT_TRUE(in.openInfo(info, 1));
    char buffer[64] = {};
    // The buffer is larger than the member, so the 7 comes from info.size; without that limit the
    // read would run on into whatever follows in the archive.
    EXPECT_EQ(in.read(buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "palette");
}

TEST_F(PodFiles, EveryFormatVerifiesAsBuilt) {
    const PodContent c = sampleContent();
    const std::pair<const char*, Bytes> archives[] = {
        {"a.pod", buildPod1(c)}, {"b.pod", buildPod2(c)}, {"c.pod", buildPod3(c)}, {"d.epd", buildEpd(c)}};
    for (const auto& [name, bytes] : archives) EXPECT_EQ(verifyPod(write(name, bytes).c_str()), 1) << name;
}

TEST_F(PodFiles, DamagedMemberIsListedByName) {
    Bytes b = buildPod2(sampleContent());
    {
        MemoryPod m(b);
        const SPodEntry& e = m.pod.entries[m.pod.findEntry("zeta.txt")];
        // The offset comes from reading the undamaged archive first. Flipping the lowest bit turns
        // the member's single z into {, so its stored checksum no longer matches.
        b[static_cast<std::size_t>(e.offset)] ^= 1;
    }
    put32(b, 4, crcOfRange(b, 8, b.size() - 8));  // the whole-file checksum still matches
    EXPECT_EQ(verifyPod(write("damaged.pod", b).c_str()), 0);
    EXPECT_EQ(reportedTitle, "!!!CRC CHECK FAILED!! on these files:");
    EXPECT_EQ(reportedFailures, std::vector<std::string>{"zeta.txt"});
}

TEST_F(PodFiles, WholeFileChecksums) {
    const PodContent c = sampleContent();
    Bytes pod2 = buildPod2(c);
    put32(pod2, 4, get32(pod2, 4) ^ 0x100);
    EXPECT_EQ(verifyPod(write("wrong2.pod", pod2).c_str()), 0);
    EXPECT_TRUE(reportedFailures.empty());  // the members themselves are fine

    const std::string pod1 = write("unstamped.pod", buildPod1(c, false));
    EXPECT_EQ(verifyPod(pod1.c_str()), 0);
    EXPECT_EQ(stampWholeFileCRC(pod1.c_str()), 1);
    EXPECT_EQ(verifyPod(pod1.c_str()), 1);
    EXPECT_EQ(readBack("unstamped.pod"), buildPod1(c, true));

    const std::string wrong2 = "podfile_files\\wrong2.pod";
    EXPECT_EQ(stampWholeFileCRC(wrong2.c_str()), 1);
    EXPECT_EQ(verifyPod(wrong2.c_str()), 1);
    EXPECT_EQ(readBack("wrong2.pod"), buildPod2(c));
}

TEST_F(PodFiles, StampingClosesTheCachedHandles) {
    const std::string path = write("cached.pod", buildPod2(sampleContent()));
    {
        CPodFile pod;
        ASSERT_EQ(pod.openPodFile(path.c_str()), 1);
        SFileInfo info{};
        std::snprintf(info.path, sizeof info.path, "%s", pod.path);
        info.offset = pod.entries[0].offset;
        info.size = pod.entries[0].size;
        CInStreamFile in;
        ASSERT_TRUE(in.openInfo(info, 1));
    }
    // The stream was closed when its scope ended, yet its handle is still cached; without that the
    // zero after stamping would prove nothing.
    ASSERT_GE(cachedFileHandleCount(), 1);
    EXPECT_EQ(stampWholeFileCRC(path.c_str()), 1);
    EXPECT_EQ(cachedFileHandleCount(), 0);
}

TEST_F(PodFiles, StampingNeedsAPod1OrPod2) {
    const std::string pod3 = write("three.pod", buildPod3(sampleContent()));
    EXPECT_FATAL(stampWholeFileCRC(pod3.c_str()), "Invalid pod version for podfile_files\\three.pod: 300");
    EXPECT_FATAL(stampWholeFileCRC("podfile_files\\none.pod"), "Can't mount podfile_files\\none.pod to check version");
    // No archive opens with version 7, so the record is filled in by hand to reach the refusal in
    // verifyCRC.
    CPodFile odd;
    odd.version = 7;
    std::snprintf(odd.path, sizeof odd.path, "odd.pod");
    EXPECT_FATAL(odd.verifyCRC(), "Invalid pod version for odd.pod: 7");
}

TEST_F(PodFiles, Pod3SectionChecksums) {
    PodContent c = sampleContent();
    c.dependencies = {"base.pod"};
    c.audits = {{"ann", 5, podAuditAdd, "zeta.txt"}, {"ann", 5, podAuditComment, "first build"}};
    const Bytes good = buildPod3(c);
    const std::uint32_t directory = get32(good, 264);
    struct Case {
        const char* label;
        Bytes bytes;
        std::int32_t fileTime;
        int valid;
    };
    // The limit itself is the first time at which the audit checksum counts; the last case, one
    // second earlier, has the same wrong checksum and passes.
    const std::uint32_t newer = kPodAuditCrcSince;
    // Four entries of 20 bytes put the name table 80 bytes after the directory's start, inside the
    // range of the checksum at 268. The words at 280 and 284 are the dependency and audit
    // checksums; word 96, the revision, is covered by the header's.
    const Case cases[] = {
        {"as built", good, newer, 1},
        {"header", withWord(good, 4, get32(good, 4) + 1), newer, 0},
        {"revision changed", withWord(good, 96, 1001), newer, 0},
        {"directory", withWord(good, 268, get32(good, 268) + 1), newer, 0},
        {"name table byte", withBytes(good, directory + 4 * 20, "a"), newer, 0},
        {"dependency", withWord(good, 280, 0), newer, 0},
        {"audit", withWord(good, 284, 0), newer, 0},
        {"audit before the audit checksum counted", withWord(good, 284, 0), kPodAuditCrcSince - 1, 1},
    };
    for (const Case& k : cases) {
        // the header checksum is restamped so that only the section named is wrong
        Bytes b = k.bytes;
        // The checksums at 268, 280 and 284 lie inside bytes 8 to 287, which the header checksum
        // covers, so without the restamp each of those cases would fail on the header and show
        // nothing about its section. The two cases named here are about the header itself and keep
        // the mismatch.
        if (std::string(k.label) != "header" && std::string(k.label) != "revision changed")
            put32(b, 4, crcOfRange(b, 8, 280));
        const std::string path = write("sections.pod", b);
        // Opened through a stream because openPodStream takes the file time as an argument, while
        // openPodFile would use the time on disk.
        CInStreamFile in;
        ASSERT_TRUE(in.openPath(path.c_str(), 1));
        CPodFile pod;
        ASSERT_EQ(pod.openPodStream(in, path.c_str(), k.fileTime, false, nullptr, 0), 1) << k.label;
        // verifyCRC opens the archive again by the recorded path, so the stream is not needed any
        // more, and the next case overwrites this file.
        in.close();
        EXPECT_EQ(pod.verifyCRC(), k.valid) << k.label;
    }
}

TEST_F(PodFiles, EpdCarriesNoChecksumToCheck) {
    Bytes b = buildEpd(sampleContent());
    // Byte 76 of an EPD entry holds the member's checksum. It is read into the entry, but a wrong
    // one does not make the check fail.
    put32(b, 272 + 76, 0);
    EXPECT_EQ(verifyPod(write("loose.epd", b).c_str()), 1);
}

TEST_F(PodFiles, OneMembersChecksum) {
    const std::string path = write("crc.pod", buildPod1(sampleContent()));
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile(path.c_str()), 1);
    // A POD1 entry has 0 as its checksum, so this value can come only from the member's bytes.
    EXPECT_EQ(pod.computeOneFileCRC(pod.findEntry("Art\\Sky.PCX")), referenceCrc("sky bytes", 9));
    EXPECT_EQ(pod.computeOneFileCRC(pod.findEntry("World\\a.xml")), kCrcStart);
    EXPECT_FATAL(pod.computeOneFileCRC(4), "CPodFile::computeOneFileCRC - invalid index");
    EXPECT_FATAL(pod.computeOneFileCRC(-1), "CPodFile::computeOneFileCRC - invalid index");
    fs::remove("podfile_files/crc.pod");
    EXPECT_FATAL(pod.computeOneFileCRC(0), "CPodFile::computeOneFileCRC - can't open podfile_files\\crc.pod");
}

TEST_F(PodFiles, AuditAndDependencyRecords) {
    PodContent c = sampleContent();
    c.dependencies = {"base.pod", "Other.POD"};
    // The second record fills both texts to the last byte with no NUL. The user name loses its
    // 32nd character to the NUL, while all 272 of the text survive, ended by the zero byte kept
    // after the field.
    c.audits = {{"ann", 983055100, podAuditAdd, "zeta.txt"},
                {std::string(32, 'u'), 983055100, podAuditComment, std::string(272, 'c')}};
    for (const auto& [name, bytes] :
         {std::pair{"records3.pod", buildPod3(c)}, std::pair{"records2.pod", buildPod2(c)}}) {
        SCOPED_TRACE(name);
        const std::string path = write(name, bytes);
        CPodFile pod;
        ASSERT_EQ(pod.openPodFile(path.c_str()), 1);
        ASSERT_EQ(pod.auditCount, 2);
        SPodAuditRecord audit;
        pod.getAuditRecord(audit, 0);
        EXPECT_STREQ(audit.userName, "ann");
        EXPECT_EQ(audit.time, 983055100);
        EXPECT_EQ(audit.action, podAuditAdd);
        EXPECT_STREQ(audit.text, "zeta.txt");
        pod.getAuditRecord(audit, 1);
        EXPECT_EQ(std::string(audit.userName), std::string(31, 'u'));  // a full field is cut, not overrun
        EXPECT_EQ(std::string(audit.text), std::string(272, 'c'));
        EXPECT_FATAL(pod.getAuditRecord(audit, 2), "CPodFile::getAuditRecord - invalid index.  Pod not mounted?");
        EXPECT_FATAL(pod.getAuditRecord(audit, -1), "CPodFile::getAuditRecord - invalid index.  Pod not mounted?");
    }

    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("podfile_files\\records3.pod"), 1);
    SPodDependencyRecord dependency;
    pod.getDependencyRecord(dependency, 1);
    EXPECT_STREQ(dependency.podName, "Other.POD");
    EXPECT_FATAL(pod.getDependencyRecord(dependency, 2),
                 "CPodFile::getDependencyRecord - invalid index.  Pod not mounted?");

    // the archive changed under the record
    fs::resize_file("podfile_files/records3.pod", static_cast<std::uintmax_t>(pod.dependencyOffset) + 10);
    // Only 10 of the first dependency record's 264 bytes remain, and the audit records behind it
    // are gone. The counts in memory still allow index 0, so the failure is found only on reading;
    // once the file is removed below, the same calls fail on opening instead.
    SPodAuditRecord audit;
    EXPECT_FATAL(pod.getAuditRecord(audit, 0), "CPodFile::getAuditRecord - error reading podfile_files\\records3.pod");
    EXPECT_FATAL(pod.getDependencyRecord(dependency, 0),
                 "CPodFile::getDependencyRecord - error reading podfile_files\\records3.pod");
    fs::remove("podfile_files/records3.pod");
    EXPECT_FATAL(pod.getAuditRecord(audit, 0), "CPodFile::getAuditRecord - can't open podfile_files\\records3.pod");
    EXPECT_FATAL(pod.getDependencyRecord(dependency, 0),
                 "CPodFile::getDependencyRecord - can't open podfile_files\\records3.pod");
}

}  // namespace
