/*
 * Builds real pods in a temporary folder and checks them by opening them again with CPodFile. Each
 * test writes sources and a "level.lst", creates a fileManager, changes the global
 * podBuildSettings and calls buildPod; the screens object of the folder records messages,
 * questions and menus for the checks. The manager has to come before the settings, because
 * creating it resets them. The tests cover both pod versions, the audit trail over a second build,
 * and builds that are refused or fail, which must leave an existing pod as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/crc.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/files.h"
#include "shape/filemanager.h"
#include "shape/testing/filemanager_screens.h"
#include "support/filelookup.h"
#include "support/testing/file_info_hooks.h"

namespace {

struct Source {
    const char* path;  // on disk
    std::string bytes;
    std::int32_t time;
};

// The time is set after the bytes, since writing a file gives it the current time. A failed ASSERT
// here leaves only this helper, and the calling test goes on.
void writeSources(const FileManagerFolder& f, const std::vector<Source>& sources, const std::string& list) {
    for (const Source& s : sources) {
        f.write(s.path, s.bytes);
        ASSERT_TRUE(platform::setModificationTime(f.folder / s.path, s.time));
    }
    f.write("level.lst", list);
}

// Leaves out the time of the record, which depends on the clock, and the four numbers, which
// auditNumbers checks where they matter. That lets a whole trail be compared with a fixed list.
struct Audit {
    std::string user;
    std::int32_t action;
    std::string text;
    bool operator==(const Audit& o) const { return user == o.user && action == o.action && text == o.text; }
};

std::vector<Audit> auditsOf(const CPodFile& pod) {
    std::vector<Audit> out;
    for (int i = 0; i < pod.auditCount; ++i) {
        SPodAuditRecord r;
        pod.getAuditRecord(r, i);
        out.push_back({r.userName, r.action, r.text});
    }
    return out;
}

// The four numbers after an audit record's text: old time, old size, new time, new size.
std::vector<std::int32_t> auditNumbers(const CPodFile& pod, int index) {
    SPodAuditRecord r;
    pod.getAuditRecord(r, index);
    std::vector<std::int32_t> out(4);
    // Reads the numbers behind the 256 bytes of text, the same place readOldPod takes them from:
    // four of 4 bytes make 16.
    std::memcpy(out.data(), r.text + 256, 16);
    return out;
}

// 0x0376E6E7 is the published check value of CRC-32/MPEG-2 for these nine digits. The engine's
// function and the one of the test helpers are both held to it, so that they cannot agree on a
// wrong checksum.
TEST(PodCrc, IsTheMpeg2Checksum) {
    EXPECT_EQ(updateCRC(kCrcStart, "123456789", 9), 0x0376E6E7u);
    EXPECT_EQ(podtesting::referenceCrc("123456789", 9), 0x0376E6E7u);
}

// The parameter is the pod version to build.
class PodBuild : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(PodBuild, ReadsBackSortedWithValidChecksumsAndExtractsByteIdentical) {
    FileManagerFolder f;
    // Chosen for the edges of the copy: 20004 bytes need three blocks, one file is empty, one
    // holds a NUL byte. The names mix upper and lower case and are not in sorted order.
    const std::vector<Source> sources = {
        {"world/b.dat", std::string(20000, 'b') + "tail", 1400000000},
        {"art/a.txt", "alpha", 1400000100},
        {"data/empty.bin", "", 1400000200},
        {"data/Zed.bin", std::string("\0\1\2\3", 4), 1400000300},
    };
    writeSources(f, sources, "world\\b.dat\nart\\a.txt\ndata\\empty.bin\ndata\\Zed.bin\n");
    {
        fileManager fm;  // made first: it resets the settings
        std::snprintf(podBuildSettings.company, sizeof podBuildSettings.company, "%s", "Zylvane makers");
        podBuildSettings.podVersion = GetParam();
        if (GetParam() == kPodVersion3) {
            podBuildSettings.dependencyCount = 1;
            std::snprintf(podBuildSettings.dependencies[0], 264, "%s", "system\\startup.pod");
        }
        std::snprintf(podBuildSettings.comment, sizeof podBuildSettings.comment, "%s", "first cut");
        podBuildSettings.revision = 2500;
        podBuildSettings.mountPriority = 7;
        // The folder "out" does not exist yet, so the build has to create it. The 0 keeps the
        // sources, the 1 makes the build unattended.
        fm.buildPod("out\\test.pod", "Test volume", 0, 1);
    }
    // The first message is only looked up when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(f.screens.shown("error: ").empty()) << f.screens.shown("error: ")[0];
    // every build resets the settings
    EXPECT_EQ(podBuildSettings.podVersion, kPodVersion2);

    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("out\\test.pod"), 1);
    EXPECT_EQ(pod.version, GetParam());
    EXPECT_EQ(pod.verifyCRC(), 1);
    EXPECT_STREQ(pod.volumeName, "Test volume");
    ASSERT_EQ(pod.entryCount, 4);
    std::vector<std::string> names;
    for (const SPodEntry& e : pod.entries) names.emplace_back(e.name);
    // The list file had another order and lower case names; the pod has them sorted and in upper
    // case.
    EXPECT_EQ(names, (std::vector<std::string>{"ART\\A.TXT", "DATA\\EMPTY.BIN", "DATA\\ZED.BIN", "WORLD\\B.DAT"}));
    EXPECT_EQ(pod.entries[0].time, 1400000100);
    EXPECT_EQ(pod.entries[3].size, 20004);
    const std::vector<Audit> expected = {{"tester", podAuditComment, "first cut"},
                                         {"tester", podAuditAdd, "ART\\A.TXT"},
                                         {"tester", podAuditAdd, "DATA\\EMPTY.BIN"},
                                         {"tester", podAuditAdd, "DATA\\ZED.BIN"},
                                         {"tester", podAuditAdd, "WORLD\\B.DAT"}};
    EXPECT_EQ(auditsOf(pod), expected);
    // Record 0 is the comment, so 1 is ART\A.TXT: nothing old, then its time and the 5 bytes of
    // "alpha".
    EXPECT_EQ(auditNumbers(pod, 1), (std::vector<std::int32_t>{0, 0, 1400000100, 5}));
    if (GetParam() == kPodVersion3) {
        EXPECT_EQ(pod.revision, 2500);
        EXPECT_EQ(pod.mountPriority, 7);
        EXPECT_STREQ(pod.company, "Zylvane makers");
        ASSERT_EQ(pod.dependencyCount, 1);
        SPodDependencyRecord d;
        pod.getDependencyRecord(d, 0);
        EXPECT_STREQ(d.podName, "system\\startup.pod");
        const podtesting::Bytes bytes = [&] {
            const std::string s = f.read("out/test.pod");
            return podtesting::Bytes(s.begin(), s.end());
        }();
        // The header is 288 bytes long and its checksum covers all but the first 8, which leaves
        // 280.
        EXPECT_EQ(podtesting::get32(bytes, 4), podtesting::crcOfRange(bytes, 8, 280));
        EXPECT_EQ(std::string(bytes.begin() + 288, bytes.begin() + 293), "alpha");  // data right after the header
    } else {
        const std::string s = f.read("out/test.pod");
        const podtesting::Bytes bytes(s.begin(), s.end());
        // A POD2 has one checksum for everything behind it, from byte 8 to the end of the file.
        EXPECT_EQ(podtesting::get32(bytes, 4), podtesting::crcOfRange(bytes, 8, bytes.size() - 8));
    }
    EXPECT_EQ(f.screens.shown("pick: ").size(), 0u);  // unattended: no closing menu

    // extracted into a fresh folder, every member comes back byte for byte with its time
    TempFolder other;
    std::filesystem::copy_file(f.folder / "out/test.pod", other / "test.pod");
    {
        // extractPod gets a bare name and writes below the current folder, so the test moves there
        // for the call. The original sources are out of reach and cannot stand in for extracted
        // files.
        ScopedCurrentFolder there(other.path());
        fileManager fm;
        fm.extractPod("test.pod", 0);
    }
    EXPECT_TRUE(f.screens.shown("error: ").empty());
    for (const Source& s : sources) {
        std::string path = s.path;  // written as the pod names it
        for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Compared inside EXPECT_TRUE, so a mismatch prints the path and not 20000 bytes of data.
        EXPECT_TRUE(other.read(path) == s.bytes) << path;
    }
    struct stat st {};
    ASSERT_EQ(stat((other / "WORLD/B.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1400000000);
}

INSTANTIATE_TEST_SUITE_P(Versions, PodBuild, ::testing::Values(kPodVersion2, kPodVersion3));

// Follows one pod through two builds by two users. The second must keep the first one's records
// and add its own in the order comment, removed files, then added or changed ones.
TEST(PodRebuild, KeepsOldRecordsThenCommentRemoveAndAddOrChange) {
    FileManagerFolder f;
    writeSources(f, {{"a.txt", "one", 1400000000}, {"b.txt", "two", 1400000000}, {"c.txt", "three", 1400000000}},
                 "a.txt\nb.txt\nc.txt\n");
    {
        fileManager fm;
        fm.buildPod("p.pod", "V", 0, 1);
    }
    // b changes its bytes, c only its time, a goes, d comes
    writeSources(f, {{"b.txt", "TWO!", 1400000500}, {"c.txt", "three", 1400000900}, {"d.txt", "four", 1400000000}},
                 "b.txt\nc.txt\nd.txt\n");
    // Another name than in the first build, so the expected list shows which build wrote which
    // record.
    std::snprintf(fileManagerUserName, sizeof fileManagerUserName, "%s", "second");
    {
        fileManager fm;
        std::snprintf(podBuildSettings.comment, sizeof podBuildSettings.comment, "%s", "round two");
        // The last 0 makes this build attended, so the closing menu with the report appears.
        fm.buildPod("p.pod", "V", 0, 0);
    }
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("p.pod"), 1);
    EXPECT_EQ(pod.verifyCRC(), 1);
    // C.TXT has no second record: its time changed but its bytes did not, and the checksum alone
    // decides.
    const std::vector<Audit> expected = {
        {"tester", podAuditAdd, "A.TXT"},      {"tester", podAuditAdd, "B.TXT"},
        {"tester", podAuditAdd, "C.TXT"},      {"second", podAuditComment, "round two"},
        {"second", podAuditRemove, "A.TXT"},   {"second", podAuditChange, "B.TXT"},
        {"second", podAuditAdd, "D.TXT"},
    };
    EXPECT_EQ(auditsOf(pod), expected);
    // Record 4 is the removal of A.TXT: its old time and the 3 bytes of "one", with zeros for the
    // new pair.
    EXPECT_EQ(auditNumbers(pod, 4), (std::vector<std::int32_t>{1400000000, 3, 0, 0}));
    EXPECT_EQ(auditNumbers(pod, 5), (std::vector<std::int32_t>{1400000000, 3, 1400000500, 4}));
    SPodAuditRecord first, last;
    pod.getAuditRecord(first, 3);
    pod.getAuditRecord(last, 6);
    // Comment and last addition belong to the same build, which takes the time once for all its
    // records.
    EXPECT_EQ(first.time, last.time);
    // the closing menu shows the counts
    ASSERT_FALSE(f.screens.shown("pick: ").empty());
    const std::string report = f.screens.shown("pick: ").back();
    // 13 bytes are "TWO!", "three" and "four": 4 + 5 + 4.
    EXPECT_NE(report.find("Successfully built p.pod\n\n3 files totaling 13 bytes\n\n1 files added\n1 files "
                          "removed\n1 files changed"),
              std::string::npos)
        << report;
    EXPECT_EQ(f.screens.pickRows.back(),
              (std::vector<std::string>{"Catalog the pod", "View audit trail", "Verify CRC", "OK"}));
    EXPECT_EQ(f.screens.pickStarts.back(), 3);
}

// The second build adds c.txt, removes a.txt and changes b.txt, so each count must be 1, although
// neither these records nor the old ones nor the comment may be written.
TEST(PodRebuild, DiscardAllWritesNoRecordsButStillCounts) {
    FileManagerFolder f;
    writeSources(f, {{"a.txt", "one", 1400000000}, {"b.txt", "two", 1400000000}}, "a.txt\nb.txt\n");
    {
        fileManager fm;
        fm.buildPod("p.pod", "V", 0, 1);
    }
    writeSources(f, {{"b.txt", "changed", 1400000000}, {"c.txt", "new", 1400000000}}, "b.txt\nc.txt\n");
    {
        fileManager fm;
        podBuildSettings.auditTrailMode = auditDiscardAll;
        std::snprintf(podBuildSettings.comment, sizeof podBuildSettings.comment, "%s", "dropped");
        fm.buildPod("p.pod", "V", 0, 0);
    }
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("p.pod"), 1);
    EXPECT_EQ(pod.auditCount, 0);
    EXPECT_EQ(pod.verifyCRC(), 1);
    EXPECT_NE(f.screens.shown("pick: ").back().find("1 files added\n1 files removed\n1 files changed"),
              std::string::npos);
}

// a.txt is listed again with the same bytes and so gets no new record. Its old one from the first
// build is dropped, which leaves only the addition of B.TXT.
TEST(PodRebuild, DiscardOldKeepsOnlyTheNewRecords) {
    FileManagerFolder f;
    writeSources(f, {{"a.txt", "one", 1400000000}}, "a.txt\n");
    {
        fileManager fm;
        fm.buildPod("p.pod", "V", 0, 1);
    }
    writeSources(f, {{"b.txt", "two", 1400000000}}, "a.txt\nb.txt\n");
    {
        fileManager fm;
        podBuildSettings.auditTrailMode = auditDiscardOld;
        fm.buildPod("p.pod", "V", 0, 1);
    }
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("p.pod"), 1);
    EXPECT_EQ(auditsOf(pod), (std::vector<Audit>{{"tester", podAuditAdd, "B.TXT"}}));
}

// These refusals come before buildPod creates its reset object, so the comment must survive them.
// MissingFilesAreListedAndTheSettingsReset shows the other side.
TEST(PodBuildRefusals, EarlyRefusalsKeepTheSettings) {
    struct Case {
        std::int32_t version;
        const char* list;
        const char* error;
    };
    // An unknown version is refused before the list is read. A list of blank lines only counts as
    // empty.
    const Case cases[] = {
        {250, "a.txt\n", "Can't build POD of this version"},
        {kPodVersion2, "\n  \n", "No files!!"},
    };
    for (const Case& c : cases) {
        FileManagerFolder f;
        f.write("a.txt", "x");
        f.write("level.lst", c.list);
        fileManager fm;
        podBuildSettings.podVersion = c.version;
        std::snprintf(podBuildSettings.comment, sizeof podBuildSettings.comment, "%s", "kept");
        fm.buildPod("p.pod", "V", 0, 1);
        EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{c.error});
        EXPECT_STREQ(podBuildSettings.comment, "kept");
        EXPECT_FALSE(std::filesystem::exists(f.folder / "p.pod"));
    }
}

TEST(PodBuildRefusals, AReadOnlyTargetAndACancelledNameStopBeforeWriting) {
    FileManagerFolder f;
    f.write("a.txt", "x");
    f.write("level.lst", "a.txt\n");
    f.write("locked.pod", "old");
    chmod((f.folder / "locked.pod").c_str(), 0444);
    fileManager fm;
    fm.buildPod("locked.pod", "V", 0, 1);
    EXPECT_EQ(f.screens.shown("error: "),
              std::vector<std::string>{"locked.pod exists and is read only.  Cannot build POD."});
    EXPECT_EQ(f.read("locked.pod"), "old");
    // Without a path from the caller or the settings the build has to ask. The recorded text is
    // the prompt followed by the suggested extension, and the question left unanswered ends the
    // build.
    fm.buildPod(nullptr, "V", 0, 1);
    EXPECT_EQ(f.screens.shown("filename: "), std::vector<std::string>{"Enter name of .POD to build pod"});
}

// The missing file is found in the planning step, after the reset object was created, so here the
// comment is gone afterwards.
TEST(PodBuildRefusals, MissingFilesAreListedAndTheSettingsReset) {
    FileManagerFolder f;
    f.write("a.txt", "x");
    f.write("level.lst", "a.txt\nmissing\\b.txt\n");
    fileManager fm;
    std::snprintf(podBuildSettings.comment, sizeof podBuildSettings.comment, "%s", "gone after");
    fm.buildPod("p.pod", "V", 0, 1);
    EXPECT_EQ(f.screens.shown("pick: "),
              std::vector<std::string>{"Couldn't build p.pod because the following files don't exist on the hard disk"});
    EXPECT_EQ(f.screens.pickRows.back(), std::vector<std::string>{"MISSING\\B.TXT"});
    EXPECT_STREQ(podBuildSettings.comment, "");
    EXPECT_FALSE(std::filesystem::exists(f.folder / "p.pod"));
}

TEST(PodBuildRefusals, ABuildOverFourGigabytesIsRefusedBeforeWriting) {
    FileManagerFolder f;
    f.write("big.bin", "");
    // 0xFFFFFF00 is 4294967040, just below the limit of 4294967295. The 1024 bytes of more.bin
    // take the sum over it, while neither file alone is too large.
    ASSERT_EQ(truncate((f.folder / "big.bin").c_str(), 0xFFFFFF00), 0);  // sparse
    f.write("more.bin", std::string(1024, 'm'));
    f.write("level.lst", "big.bin\nmore.bin\n");
    fileManager fm;
    fm.buildPod("p.pod", "V", 0, 1);
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"p.pod would be larger than 4 GB.  Cannot build POD."});
    EXPECT_FALSE(std::filesystem::exists(f.folder / "p.pod"));
}

// The lookup's view of "A.TXT": a member of an archive that is not there.
int ghostMember(SFileInfo& info) {
    // Every other name is reported as not handled.
    if (std::strcmp(info.name, "A.TXT") != 0) return 0;
    // The build takes the file as found and plans with its size of 5; only opening "ghost.pod"
    // fails. That brings the failure after the temporary file has been created.
    std::snprintf(info.path, sizeof info.path, "%s", "ghost.pod");
    info.offset = 100;
    info.size = 5;
    info.inPod = 1;
    info.time = 1400000000;
    return 1;
}

TEST(PodBuildRefusals, AFailedBuildLeavesTheOldPodAndNoPartialFile) {
    FileManagerFolder f;
    f.write("old.pod", "the old pod");
    f.write("level.lst", "a.txt\n");
    ScopedFileInfoHook hook(ghostMember);
    fileManager fm;
    // Sends the build through getFileInfo, where the hook answers, instead of looking on the disk.
    podBuildSettings.sourceFromDisk = 0;
    fm.buildPod("old.pod", "V", 0, 1);
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"Can't open A.TXT"});
    EXPECT_EQ(f.read("old.pod"), "the old pod");
    int files = 0;
    // A temporary left behind would be counted as a third file.
    for (const auto& e : std::filesystem::directory_iterator(f.folder.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);  // old.pod and level.lst
}

// The third argument asks for the sources to be deleted. a.txt must be gone from the disk and
// still be an entry of the pod.
TEST(PodBuildSources, DeletedSourcesAndLookupSources) {
    FileManagerFolder f;
    writeSources(f, {{"a.txt", "one", 1400000000}}, "a.txt\n");
    {
        fileManager fm;
        fm.buildPod("p.pod", "V", 1, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(f.folder / "a.txt"));
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("p.pod"), 1);
    EXPECT_EQ(pod.entryCount, 1);
}

}  // namespace
