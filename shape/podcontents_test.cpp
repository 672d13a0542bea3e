/*
 * Runs the file manager's pod commands on small pods built in temporary folders and checks the
 * files left on disk and what the user was shown. Scripted screens stand in for the dialogs: a
 * test queues answers, picks or typed text first, runs the command, and then reads the recorded
 * questions, errors and list rows. The pods are opened by relative names, so the commands work in
 * the test's current folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/files.h"
#include "platform/testing/child_process.h"
#include "shape/filemanager.h"
#include "shape/testing/filemanager_screens.h"

namespace {

// A fixed time in the past, so setting it on an extracted file is not refused as being in the
// future.
constexpr std::int32_t kMemberTime = 1400000000;

// Builds a pod from the members and writes it at path inside the test folder. The audit test asks
// for the pod3 form; the others use pod2.
void writePod(const FileManagerFolder& f, const std::string& path, const std::vector<podtesting::Member>& members,
              bool pod3 = false, const std::vector<podtesting::AuditRecord>& audits = {}) {
    podtesting::PodContent content;
    content.members = members;
    content.audits = audits;
    const podtesting::Bytes bytes = pod3 ? podtesting::buildPod3(content) : podtesting::buildPod2(content);
    f.write(path, std::string(bytes.begin(), bytes.end()));
}

// The time is set after the write, because writing the bytes changes the modification time. A
// failed ASSERT here leaves only this helper, not the calling test.
void writeLocal(const FileManagerFolder& f, const std::string& path, const std::string& bytes, std::int64_t time) {
    f.write(path, bytes);
    ASSERT_TRUE(platform::setModificationTime(f.folder / path, time));
}

// Local copies of all three members exist, so each one would bring a question. The count of
// questions and the files that changed together show how far an answer reaches.
TEST(ExtractAll, AnswersDecideWhichExistingFilesAreReplaced) {
    struct Case {
        std::vector<int> answers;
        int questions;
        std::string replaced;  // which of A, B, C now hold the pod's bytes
    };
    const Case cases[] = {
        {{2}, 1, "ABC"},         // Yes to All once: the rest unasked
        {{0, 1, 0}, 3, "B"},     // No skips one member only
        {{1, -1}, 2, "A"},       // Cancel ends the loop
    };
    for (const Case& c : cases) {
        FileManagerFolder f;
        writePod(f, "p.pod", {{"A.TXT", "pod a", kMemberTime}, {"B.TXT", "pod b", kMemberTime}, {"C.TXT", "pod c", kMemberTime}});
        for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) writeLocal(f, n, "local", kMemberTime);
        f.screens.replaceAnswers.assign(c.answers.begin(), c.answers.end());
        fileManager fm;
        fm.extractPod("p.pod", 0);
        EXPECT_EQ(static_cast<int>(f.screens.shown("replace: ").size()), c.questions);
        std::string replaced;
        // A file that no longer reads "local" was replaced, and its letter joins the string
        // compared with the expected one.
        for (const char* n : {"A", "B", "C"})
            if (f.read(std::string(n) + ".TXT") != "local") replaced += n;
        EXPECT_EQ(replaced, c.replaced);
    }
}

// An extraction that cannot finish (a full disk here; a kill does the same) leaves the file
// that was there whole, not the first part of the member.
TEST(ExtractAll, AMemberThatCannotBeWrittenWholeLeavesTheFileBefore) {
    FileManagerFolder f;
    // The member is 100000 bytes against the 50000 given for the disk, so the copy fails after
    // several blocks have been written, not at the first.
    writePod(f, "p.pod", {{"BIG.TXT", std::string(100000, 'p'), kMemberTime}});
    writeLocal(f, "BIG.TXT", "local", kMemberTime);
    // The answer 2 permits the replacement, so the old file survives because of the failed write
    // and not because of a refusal.
    f.screens.replaceAnswers.assign({2});
    EXPECT_EQ(childprocess::runOnAFullDisk(50000, [&] {
        fileManager fm;
        fm.extractPod("p.pod", 0);
        return 0;
    }), 0);
    EXPECT_EQ(f.read("BIG.TXT"), "local");
    // The unfinished replacement must be gone as well, not left beside the old file.
    for (const auto& entry : std::filesystem::directory_iterator(f.folder.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(ExtractAll, TheQuestionNamesBothFilesAndTheMenuObjectNeverAsks) {
    FileManagerFolder f;
    // The local file has 3 bytes and the member 9, so the two sizes in the question show which
    // side each belongs to. B.TXT lies in a folder that does not exist yet and has to be created.
    writePod(f, "p.pod", {{"A.TXT", "pod bytes", kMemberTime}, {"NEW\\B.TXT", "b", kMemberTime}});
    writeLocal(f, "A.TXT", "old", kMemberTime);
    // A single No: A.TXT is kept, while NEW\B.TXT has no local file and is written without a
    // question.
    f.screens.replaceAnswers = {0};
    {
        fileManager fm;
        fm.extractPod("p.pod", 0);
    }
    ASSERT_EQ(f.screens.shown("replace: ").size(), 1u);
    const std::string question = f.screens.shown("replace: ")[0];
    // The text is compared up to the first date and again from the second size, because the dates
    // depend on the local time zone.
    EXPECT_EQ(question.rfind("A.TXT already exists on disk.\n\nWould you like to replace the existing file\n\n3 bytes\n", 0), 0u)
        << question;
    EXPECT_NE(question.find("with this one?\n\n9 bytes\nmodified on "), std::string::npos);
    EXPECT_EQ(f.read("NEW/B.TXT"), "b");
    EXPECT_EQ(f.read("A.TXT"), "old");
    CZylFileManager menu;
    menu.extractPod("p.pod", 0);
    // Still one question in total, the earlier one, although A.TXT exists again for this object.
    // Its content then changes to the pod's.
    EXPECT_EQ(f.screens.shown("replace: ").size(), 1u);
    EXPECT_EQ(f.read("A.TXT"), "pod bytes");
}

TEST(ExtractAll, AMemberTimedInTheFutureIsWrittenButNotExtracted) {
    FileManagerFolder f;
    // One day ahead of the clock, which setting the file time refuses.
    const auto future = static_cast<std::int32_t>(std::time(nullptr) + 86400);
    writePod(f, "p.pod", {{"LATER.TXT", "later", future}, {"NOW.TXT", "now", kMemberTime}});
    fileManager fm;
    fm.extractPod("p.pod", 0);
    EXPECT_EQ(f.read("LATER.TXT"), "later");
    EXPECT_EQ(f.read("NOW.TXT"), "now");
    const std::vector<std::string> errors = f.screens.shown("error: ");
    // One failure gives two messages: extractFile warns about the time, then extractPod reports
    // the member its false result stands for. NOW.TXT adds none, so the loop went on after the
    // failure.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("WARNING: Error setting date/time on LATER.TXT.\n", 0), 0u);
    EXPECT_EQ(errors[1], "Unable to extract file:\nLATER.TXT");
}

// Four names lead out of the current folder: through a parent, an absolute path, a drive letter,
// and a path that goes down one folder and up two. Each must be refused without stopping the
// member that is allowed.
TEST(ExtractAll, MembersNamedOutsideTheFolderAreRefusedAndReported) {
    TempFolder outer;
    // The current folder lies one level inside the temporary one, so a file that escaped by one
    // level would land where the test can find it.
    const std::string inner = outer / "inner";
    std::filesystem::create_directory(inner);
    ScopedCurrentFolder here(inner);
    ScriptedScreens screens;
    podtesting::PodContent content;
    content.members = {{"..\\ESCAPED.TXT", "x", kMemberTime},
                       {"/tmp/ABSOLUTE.TXT", "x", kMemberTime},
                       {"C:\\DRIVE.TXT", "x", kMemberTime},
                       {"SUB\\..\\..\\UP.TXT", "x", kMemberTime},
                       {"OK.TXT", "fine", kMemberTime}};
    const podtesting::Bytes bytes = podtesting::buildPod2(content);
    ASSERT_TRUE(podtesting::writeBytes(inner + "/p.pod", bytes));
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("p.pod"), 1);  // the reader takes such names; the extraction must not
    fileManager fm;
    fm.extractPod("p.pod", 0);
    std::vector<std::string> errors = screens.shown("error: ");
    // Sorted so that the check does not depend on the order of the pod's entries.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{"Unable to extract file:\n..\\ESCAPED.TXT",
                                                "Unable to extract file:\n/tmp/ABSOLUTE.TXT",
                                                "Unable to extract file:\nC:\\DRIVE.TXT",
                                                "Unable to extract file:\nSUB\\..\\..\\UP.TXT"}));
    int outside = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(outer.path()))
        if (e.path().string().rfind(inner, 0) != 0) ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(std::filesystem::exists("/tmp/ABSOLUTE.TXT"));
    EXPECT_EQ(outer.read("inner/OK.TXT"), "fine");
}

TEST(ExtractAll, OffersToDismountAMountedPod) {
    FileManagerFolder f;
    writePod(f, "p.pod", {{"A.TXT", "a", kMemberTime}});
    // The first line is the number of pods. The entry is in capitals while the command gets p.pod,
    // so the match must ignore case.
    f.write("pod.ini", "2\nother.pod\nP.POD\n");
    f.screens.yesNo = {true};
    fileManager fm;
    fm.extractPod("p.pod", 1);
    EXPECT_EQ(f.screens.shown("yesno: "), std::vector<std::string>{"p.pod is currently mounted.\nDo you want to dismount it now?"});
    // The count drops to 1 with the removed entry, and the other pod keeps its place.
    EXPECT_EQ(f.read("pod.ini"), "1\r\nother.pod\r\n");
}

TEST(ExtractAll, AnInvalidChecksumAsksFirst) {
    FileManagerFolder f;
    podtesting::PodContent content;
    content.members = {{"A.TXT", "a", kMemberTime}};
    podtesting::Bytes bytes = podtesting::buildPod2(content);
    // Flipping the last byte changes the content after the checksum was made, so the two no longer
    // agree.
    bytes.back() ^= 0xFF;
    f.write("p.pod", std::string(bytes.begin(), bytes.end()));
    fileManager fm;
    fm.extractPod("p.pod", 0);
    ASSERT_EQ(f.screens.shown("yesno: ").size(), 1u);
    EXPECT_EQ(f.screens.shown("yesno: ")[0].rfind("Warning!  This .POD file has an invalid CRC.", 0), 0u);
    // No answer was queued, and the missing file shows that extraction did not go on.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "A.TXT"));
    fm.verifyPodCRC("p.pod");
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"WARNING!  CRC is invalid.  This may be an old .POD"});
}

TEST(ExtractInteractively, ExtractedRowsLeaveTheList) {
    FileManagerFolder f;
    writePod(f, "p.pod", {{"A.TXT", "a", kMemberTime}, {"B.TXT", "bb", kMemberTime}});
    // One pick is queued, for the second row. The list then appears once more, and that showing
    // ends the command.
    f.screens.picks = {1};
    fileManager fm;
    fm.extractInteractively("p.pod");
    ASSERT_EQ(f.screens.pickRows.size(), 2u);
    EXPECT_EQ(f.screens.pickRows[0], (std::vector<std::string>{"A.TXT\t1", "B.TXT\t2"}));
    EXPECT_EQ(f.screens.pickRows[1], std::vector<std::string>{"A.TXT\t1"});
    EXPECT_EQ(f.screens.pickStarts[1], 0);  // moved onto the last row left
    EXPECT_EQ(f.read("B.TXT"), "bb");
    EXPECT_FALSE(std::filesystem::exists(f.folder / "A.TXT"));
}

// Six members of the same time and size differ only in their local files: offsets of 2 seconds
// either way, 3 seconds either way, a longer file within the slack, and no file at all.
TEST(CompareWithLocalFiles, TimesWithinTwoSecondsAreEqual) {
    FileManagerFolder f;
    writePod(f, "p.pod",
             {{"A.TXT", "same", kMemberTime},
              {"B.TXT", "same", kMemberTime},
              {"C.TXT", "same", kMemberTime},
              {"D.TXT", "same", kMemberTime},
              {"E.TXT", "same", kMemberTime},
              {"F.TXT", "same", kMemberTime}});
    writeLocal(f, "A.TXT", "same", kMemberTime + 2);
    writeLocal(f, "B.TXT", "same", kMemberTime - 2);
    writeLocal(f, "C.TXT", "same", kMemberTime + 3);
    writeLocal(f, "D.TXT", "same", kMemberTime - 3);
    // One second off is within the slack, so the size decides: 6 bytes against 4.
    writeLocal(f, "E.TXT", "longer", kMemberTime + 1);
    fileManager fm;
    fm.compareWithLocalFiles("p.pod");
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    EXPECT_EQ(f.screens.pickRows[0], (std::vector<std::string>{"A.TXT\tsame", "B.TXT\tsame", "C.TXT\tLocal file is newer",
                                                               "D.TXT\tLocal file is older",
                                                               "E.TXT\tLocal file has different size",
                                                               "F.TXT\tNo local file"}));
    // A.TXT and B.TXT make the 2 in sync, the other four verdicts have 1 each, and together they
    // give the total of 6.
    EXPECT_EQ(f.screens.shown("pick: ")[0],
              "Comparing files in:\np.pod\n-----------------------\n2 files in sync with local files\n1 files in pod "
              "don't exist locally\n1 files with local file newer than file in pod\n1 files with local file older "
              "than file in pod\n1 sizeMismatch\n-----------------------\n6 total files in pod");
}

TEST(AuditTrail, OneHeadingPerBuildThenItsActions) {
    FileManagerFolder f;
    writePod(f, "p.pod", {{"A.TXT", "a", kMemberTime}}, true,
             {{"ann", 1000, podAuditAdd, "A.TXT"},
              {"ANN", 1000, podAuditAdd, "B.TXT"},
              {"bob", 1000, podAuditRemove, "B.TXT"},
              {"bob", 2000, 7, "odd"}});
    fileManager fm;
    fm.viewAuditTrail("p.pod");
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    const std::vector<std::string>& rows = f.screens.pickRows[0];
    ASSERT_EQ(rows.size(), 7u);
    // Only the start of a heading is compared, since its date depends on the local time zone.
    EXPECT_EQ(rows[0].rfind("--\tann\t", 0), 0u);
    EXPECT_EQ(rows[1], "\tAdd\tA.TXT");
    EXPECT_EQ(rows[2], "\tAdd\tB.TXT");
    EXPECT_EQ(rows[3].rfind("--\tbob\t", 0), 0u);
    EXPECT_EQ(rows[4], "\tRemove\tB.TXT");
    EXPECT_EQ(rows[5].rfind("--\tbob\t", 0), 0u);
    EXPECT_EQ(rows[6], "\t???\todd");

    // Built in the pod2 form without audit records, so the command must answer with an error
    // instead of an empty list.
    writePod(f, "empty.pod", {{"A.TXT", "a", kMemberTime}});
    fm.viewAuditTrail("empty.pod");
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"empty.pod doesn't contain any audit information"});
}

TEST(CrossReference, ThreePodsHoldingAMemberGiveOneBlock) {
    FileManagerFolder f;
    writePod(f, "pods/a.pod", {{"SHARED.TXT", "1", kMemberTime}, {"ONLY_A.TXT", "x", kMemberTime}});
    // The name is in lower case here, so it counts as a duplicate only if the lookup ignores case.
    // The content differs too, which gives another checksum.
    writePod(f, "pods/b.pod", {{"shared.txt", "2", kMemberTime}});
    writePod(f, "pods/c.pod", {{"SHARED.TXT", "1", kMemberTime}});
    f.screens.entries = {std::string("pods")};
    fileManager fm;
    fm.crossReferencePods(nullptr);
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    const std::vector<std::string>& rows = f.screens.pickRows[0];
    // A blank row, the heading with the first pod, and one row for each of the other two.
    // ONLY_A.TXT and repeated blocks from b.pod or c.pod would raise the count.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1].rfind("SHARED.TXT\tpods\\a.pod\t", 0), 0u);
    EXPECT_EQ(rows[2].rfind("\tpods\\b.pod\t", 0), 0u);
    EXPECT_EQ(rows[3].rfind("\tpods\\c.pod\t", 0), 0u);
    // The checksum is printed as eight hex digits at the end of a row, so the last eight
    // characters are enough to compare it.
    EXPECT_EQ(rows[1].substr(rows[1].size() - 8), rows[3].substr(rows[3].size() - 8));  // same CRC
    EXPECT_NE(rows[1].substr(rows[1].size() - 8), rows[2].substr(rows[2].size() - 8));

    // Two pods without a common name must end in a message, not in an empty list.
    writePod(f, "lone/a.pod", {{"A.TXT", "1", kMemberTime}});
    writePod(f, "lone/b.pod", {{"B.TXT", "1", kMemberTime}});
    f.screens.entries = {std::string("lone")};
    fm.crossReferencePods(nullptr);
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"No duplicates found."});
}

TEST(CatalogToResponseFile, WritesTheTagsAndOneLinePerMember) {
    FileManagerFolder f;
    writePod(f, "p.pod", {{"WORLD\\B.TXT", "b", kMemberTime}, {"A.TXT", "a", kMemberTime}});
    fileManager fm;
    fm.catalogPodToResponseFile("p.pod", "out.txt", "new.pod");
    // The tag holds the name passed in, new.pod, not the pod that was read. The members come out
    // in name order although they were given the other way round, and the lines end in CR LF.
    EXPECT_EQ(f.read("out.txt"), "podFilename:new.pod\r\nvolumeName:Test volume\r\nA.TXT\r\nWORLD\\B.TXT\r\n");
    fm.catalogPod("p.pod");
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    // WORLD\B.TXT is the second row for the same reason. Its folder keeps the trailing backslash,
    // and the extension has lost its dot.
    EXPECT_EQ(f.screens.pickRows[0][1].rfind("WORLD\\\tB\tTXT\t1\t", 0), 0u) << f.screens.pickRows[0][1];
}

}  // namespace
