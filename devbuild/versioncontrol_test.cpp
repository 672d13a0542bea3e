/*
 * Checks check-out, check-in and undo against a share made in a temporary program folder, and then
 * the list, history, shared-file, copy and question functions on their own. The fixtures build on
 * each other: ShareFolder lays out the share, CheckOutTest adds the manager, and CheckInTest
 * starts with a.pod already checked out. Answers are queued in f.screens before a call, and what
 * was shown is read from its log afterwards. Locks are taken with flock inside the same process to
 * play another user. The tests change global settings and therefore put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devbuild/devfilemanager.h"
#include "devbuild/testing/test_file_manager.h"
#include "devbuild/versioncontrol.h"
#include "platform/files.h"
#include "shape/testing/filemanager_screens.h"

namespace {

// A fixed time in the past, so a copy that was stamped with the current time shows up.
constexpr std::int64_t kNetworkTime = 1600000000;

// Looks at the owner's write bit instead of trying to open the file, which would succeed for root
// whatever the mode.
bool writable(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

std::int64_t timeOf(const std::string& path) {
    platform::FileStatus st;
    // A missing file gives -1, which matches none of the times the tests expect.
    return platform::fileStatus(path, st) ? st.modificationTime : -1;
}

// A program folder with a share beside it: "checkout.txt", "history" and network files, read-only
// as the share keeps them. The retries do not wait.
struct ShareFolder : FileManagerFolder {
    std::string share = folder / "share";
    // Initialised before the constructor body sets the wait to 0, so the destructor restores the
    // real value.
    int savedWait = shareRetryMilliseconds;
    ShareFolder() {
        shareRetryMilliseconds = 0;
        std::filesystem::create_directories(share + "/history");
    }
    ~ShareFolder() { shareRetryMilliseconds = savedWait; }
    // Takes the name by value because its backslashes are turned into folders. The bytes go in
    // before the mode drops to 0444, which would refuse an ordinary user's later write.
    void network(std::string name, const std::string& bytes, std::int64_t time = kNetworkTime) {
        std::replace(name.begin(), name.end(), '\\', '/');
        write("share/" + name, bytes);
        platform::setModificationTime(share + "/" + name, time);
        ::chmod((share + "/" + name).c_str(), 0444);
    }
    void checkOutList(const std::string& text) { write("share/checkout.txt", text); }
    std::string checkOutList() const { return read("share/checkout.txt"); }
};


class CheckOutTest : public ::testing::Test {
protected:
    // Comes before fm, so the manager is built after the folder and destroyed ahead of it.
    ShareFolder f;
    CTestFileManager fm;
};

TEST_F(CheckOutTest, HeldFilesAreRefusedNamingTheHolder) {
    f.network("a.pod", "network a");
    // The current user is "tester"; the capitals in the second record show that neither the file
    // nor the user is matched by case.
    f.checkOutList("a.pod = alice\nB.POD = Tester\n");
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"a.pod", "message: a.pod is currently checked out by alice"},
        {"b.pod", "message: You already have b.pod checked out"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count and log.back() speak of this call alone.
        f.screens.log.clear();
        EXPECT_EQ(fm.checkOutFile(f.share.c_str(), c.name), 0) << c.name;
        EXPECT_EQ(f.screens.shown("message: ").size(), 1u) << c.name;
        EXPECT_EQ(f.screens.log.back(), c.message);
    }
    // A refusal leaves the list byte for byte as it was and makes no local copy.
    EXPECT_EQ(f.checkOutList(), "a.pod = alice\nB.POD = Tester\n");
    EXPECT_FALSE(std::filesystem::exists("a.pod"));
}

TEST_F(CheckOutTest, CheckOutRecordsTheUserAndGivesAWritableCopyWithTheNetworkTime) {
    f.network("art\\x.pod", "network bytes");
    f.checkOutList("other.pod = alice\n");
    EXPECT_EQ(fm.checkOutFile(f.share.c_str(), "art\\x.pod"), 1);
    // The record keeps the backslash of the name as given, while the local copy lands in the
    // folder art.
    EXPECT_EQ(f.checkOutList(), "other.pod = alice\nart\\x.pod = tester\n");
    EXPECT_EQ(f.read("art/x.pod"), "network bytes");
    EXPECT_TRUE(writable("art/x.pod"));
    EXPECT_EQ(timeOf("art/x.pod"), kNetworkTime);
    // a missing network file takes the record out again
    EXPECT_EQ(fm.checkOutFile(f.share.c_str(), "gone.pod"), -1);
    EXPECT_EQ(f.checkOutList(), "other.pod = alice\nart\\x.pod = tester\n");
}

TEST_F(CheckOutTest, AWritableLocalCopyIsReplacedOnlyWhenTheUserSaysSo) {
    f.network("a.pod", "network");
    f.write("a.pod", "my own edits");
    // Row 2 of Yes, Yes to all, No, No to all, Cancel.
    f.screens.picks = {2};  // No
    EXPECT_EQ(fm.checkOutFile(f.share.c_str(), "a.pod"), 0);
    EXPECT_EQ(f.read("a.pod"), "my own edits");
    // Opening the list for rewriting creates it when missing, so an empty checkout.txt is accepted
    // here as well as none.
    EXPECT_FALSE(std::filesystem::exists(f.share + "/checkout.txt") && !f.checkOutList().empty());
    f.screens.picks = {0};  // Yes
    EXPECT_EQ(fm.checkOutFile(f.share.c_str(), "a.pod"), 1);
    EXPECT_EQ(f.read("a.pod"), "network");
}

TEST_F(CheckOutTest, UndoBookkeepingRemovesTheNamedRecordAndLeavesACorruptListAlone) {
    // Without a '=' the list cannot be read, and it must not be rewritten from the empty list that
    // a failed read leaves.
    f.checkOutList("garbage\n");
    EXPECT_FALSE(fm.removeCheckOutBookkeeping(f.share.c_str(), "a.pod"));
    EXPECT_EQ(f.checkOutList(), "garbage\n");
    f.checkOutList("b.pod = alice\n");
    f.screens.log.clear();
    // No record of a.pod is only a warning: the call still succeeds, and b.pod's record stays for
    // the removal below.
    EXPECT_TRUE(fm.removeCheckOutBookkeeping(f.share.c_str(), "a.pod"));
    ASSERT_EQ(f.screens.shown("warning: ").size(), 1u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // text.
    EXPECT_EQ(f.screens.shown("warning: ")[0].rfind("Tried to undo checkout on a.pod, but you didn't", 0), 0u);
    EXPECT_TRUE(fm.removeCheckOutBookkeeping(f.share.c_str(), "B.POD"));  // whoever holds it
    EXPECT_EQ(f.checkOutList(), "");
}

// Checks a.pod out, changes it and checks it in with the answer to "Keep … checked out?".
class CheckInTest : public CheckOutTest {
protected:
    void SetUp() override {
        f.network("a.pod", "old");
        // A fatal failure in SetUp keeps the test body from running on a file that was never
        // checked out.
        ASSERT_EQ(fm.checkOutFile(f.share.c_str(), "a.pod"), 1);
    }
    void change(const std::string& bytes) {
        f.write("a.pod", bytes);
        // 100 seconds is well over kSameTimeSeconds, so the file counts as changed even when its
        // size is the same.
        platform::setModificationTime("a.pod", kNetworkTime + 100);
    }
};

TEST_F(CheckInTest, CheckInReplacesTheNetworkFileWritesHistoryAndFreesTheFile) {
    change("new bytes");
    // Answers no to keeping the file checked out, so the record goes and the local copy turns
    // read-only.
    f.screens.yesNo = {false};
    EXPECT_EQ(fm.checkInFile(f.share.c_str(), "a.pod"), 1);
    EXPECT_EQ(f.read("share/a.pod"), "new bytes");
    EXPECT_FALSE(writable(f.share + "/a.pod"));
    EXPECT_EQ(timeOf(f.share + "/a.pod"), kNetworkTime + 100);
    EXPECT_FALSE(writable("a.pod"));
    EXPECT_EQ(f.checkOutList(), "");
    // The new bytes reach the share under this name first and are then renamed; a finished
    // check-in leaves no such file.
    EXPECT_FALSE(std::filesystem::exists(f.share + "/a.pod.$tmp$"));
    const std::string history = f.read("share/history/a.pod.history");
    // regex_match covers the whole text, so there is exactly one line. Without an earlier history
    // the revision is 1, padded to four places.
    EXPECT_TRUE(std::regex_match(history, std::regex("   1: \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d \"tester\"\n")))
        << history;
}

TEST_F(CheckInTest, KeptCheckedOutUpdatesTheNetworkAndHistoryButKeepsTheRecord) {
    // The highest revision is 7, so this check-in must become 8.
    f.write("share/history/a.pod.history", "   7: 2020/01/02 03:04:05 \"alice\"\n");
    change("kept");
    f.screens.yesNo = {true};
    // 2 means checked in and still held, against 1 for a file that was freed.
    EXPECT_EQ(fm.checkInFile(f.share.c_str(), "a.pod"), 2);
    EXPECT_EQ(f.read("share/a.pod"), "kept");
    EXPECT_EQ(f.checkOutList(), "a.pod = tester\n");
    EXPECT_TRUE(writable("a.pod"));
    const std::string history = f.read("share/history/a.pod.history");
    // The newline in front shows that the line was added behind alice's instead of replacing it.
    EXPECT_NE(history.find("\n   8: "), std::string::npos) << history;
}

TEST_F(CheckInTest, AnUnchangedFileOffersUndoWhichRestoresTheReadOnlyNetworkCopy) {
    // same size, two seconds apart: unchanged
    f.write("a.pod", "xyz");
    // "xyz" is as long as "old", and 2 seconds is the largest difference that kSameTimeSeconds
    // still takes as equal. One second more would make it a changed file.
    platform::setModificationTime("a.pod", kNetworkTime + 2);
    f.screens.picks = {0};
    EXPECT_EQ(fm.checkInFile(f.share.c_str(), "a.pod"), 1);
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    EXPECT_EQ(f.screens.pickRows[0],
              (std::vector<std::string>{"Undo the checkout.",
                                        "Yes, I did change the file.  Check it in, like I said to do in the first "
                                        "place.",
                                        "Oops.  Keep the file checked out."}));
    EXPECT_EQ(f.checkOutList(), "");
    EXPECT_EQ(f.read("a.pod"), "xyz");  // same size and time: the copy is kept
    EXPECT_FALSE(writable("a.pod"));
    // An undo is not a check-in, so no revision is written.
    EXPECT_FALSE(std::filesystem::exists(f.share + "/history/a.pod.history"));
}

TEST_F(CheckInTest, AReaderHoldingTheNetworkFileLeavesItWholeAndKeepsTheFinishedCopy) {
    change("newer");
    f.screens.yesNo = {false};
    // flock belongs to the open file, not to the process, so this descriptor blocks the manager
    // just as another user's would.
    const int reader = ::open((f.share + "/a.pod").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // A shared lock is enough to hold off a writer, which needs the file alone.
    ASSERT_EQ(::flock(reader, LOCK_SH), 0);
    EXPECT_EQ(fm.checkInFile(f.share.c_str(), "a.pod"), 0);
    ::close(reader);
    EXPECT_EQ(f.read("share/a.pod"), "old");
    // The upload was complete before the replacement failed, so the new bytes stay on the share
    // under the temporary name.
    EXPECT_EQ(f.read("share/a.pod.$tmp$"), "newer");
    // The record stays too: the file is still held and can be checked in again.
    EXPECT_EQ(f.checkOutList(), "a.pod = tester\n");
    EXPECT_EQ(f.screens.shown("progress: Waiting for ").size(), 1u);
    ASSERT_FALSE(f.screens.shown("error: Error renaming").empty());
    EXPECT_FALSE(std::filesystem::exists(f.share + "/history/a.pod.history"));
}

TEST_F(CheckInTest, UndoOfAFileNotHeldIsRefused) {
    // Replaces the record that SetUp made for tester, so the local copy exists but alice is the
    // holder.
    f.checkOutList("a.pod = alice\n");
    EXPECT_EQ(fm.checkInFile(f.share.c_str(), "a.pod"), 0);
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"You do not currently have a.pod checked out"});
    EXPECT_EQ(f.checkOutList(), "a.pod = alice\n");
}

TEST(CheckOutList, ReadsTrimmedRecordsAndRefusesCorruptOrDoubledLists) {
    // A null shownStart marks a list that must be read; otherwise it is the beginning of the one
    // error expected. The good list mixes padding, CR LF, a blank line and a last line without a
    // newline. The 300-letter name is too long for the 260-byte field, so add refuses it.
    struct Case {
        std::string text;
        int count;
        const char* shownStart;
    } cases[] = {
        {"", 0, nullptr},
        {"  a.pod   =   Alice Smith \r\n\nb\\c.pod=bob", 2, nullptr},
        {"no separator\n", 0, "error: Checkout file is corrupt, or file I/O error."},
        {"= nobody\n", 0, "error: Checkout file is corrupt"},
        {"a.pod = x\nA.POD = y\n", 0, "error: Multiple checkout detected for A.POD (users x and y)."},
        {std::string(300, 'n') + " = u\n", 0, "error: Checkout file is corrupt"},
    };
    for (const Case& c : cases) {
        // A new folder for each case also means an empty log, which the size check below needs.
        ShareFolder f;
        f.write("list.txt", c.text);
        std::FILE* file = std::fopen("list.txt", "rb");
        ASSERT_TRUE(file);
        CCheckOutList list;
        EXPECT_EQ(list.read(file), c.shownStart == nullptr) << c.text;
        std::fclose(file);
        // Zero after a failure as well: records read before the bad line are dropped.
        EXPECT_EQ(list.count(), c.count) << c.text;
        if (c.shownStart) {
            ASSERT_EQ(f.screens.log.size(), 1u) << c.text;
            EXPECT_EQ(f.screens.log[0].rfind(c.shownStart, 0), 0u) << f.screens.log[0];
        } else if (c.count == 2) {
            EXPECT_STREQ(list.at(0).fileName, "a.pod");
            EXPECT_STREQ(list.at(0).userName, "Alice Smith");
            EXPECT_STREQ(list.at(1).userName, "bob");
        }
    }
}

TEST(CheckOutList, WriteCutsTheFileAndRemoveChecksTheIndex) {
    ShareFolder f;
    f.write("list.txt", "a = 1\nb = 2\nc = 3\n");
    std::FILE* file = std::fopen("list.txt", "r+b");
    CCheckOutList list;
    ASSERT_TRUE(list.read(file));
    // The later index goes first. Removing 1 and then 0 takes out b and a; in the other order, the
    // indexes would hit a and c.
    list.remove(1);
    list.remove(0);
    ASSERT_TRUE(list.write(file));
    std::fclose(file);
    EXPECT_EQ(f.read("list.txt"), "c = 3\n");
    // One record is left, so 1 is the first index outside the list.
    EXPECT_FATAL(list.remove(1), "CCheckOutList::remove - invalid index!");
}

TEST(History, LinesAreRightAlignedAndTheHighestRevisionIsCurrent) {
    std::tm when{};
    when.tm_year = 2026 - 1900, when.tm_mon = 0, when.tm_mday = 2, when.tm_hour = 3, when.tm_min = 4, when.tm_sec = 5;
    EXPECT_EQ(historyLine(1, when, "tester"), "   1: 2026/01/02 03:04:05 \"tester\"\n");
    // The second text has loose spacing, a user with a blank in it, and its highest revision in
    // the middle. The third fails at its second record, and the fourth only for want of the
    // closing quote. `bad` keeps its 0 when the text parses.
    struct Case {
        const char* text;
        int revision;
        int bad;
    } cases[] = {
        {"", 0, 0},
        {"   1: 2026/01/02 03:04:05 \"a\"\n  12:2026 / 1 / 2  3 : 4 : 5 \"b c\"\n   3: 2026/01/02 03:04:05 \"a\"\n", 12,
         0},
        {"   1: 2026/01/02 03:04:05 \"a\"\n   2: garbage\n", -1, 2},
        {"   1: 2026/01/02 03:04:05 \"unterminated\n", -1, 1},
    };
    for (const Case& c : cases) {
        int bad = 0;
        EXPECT_EQ(currentRevision(c.text, bad), c.revision) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

TEST(SharedFile, AFileHeldByAnotherIsRefusedAfterTheRetriesAndSharesReading) {
    ShareFolder f;
    f.write("share/checkout.txt", "x = y\n");
    const std::string path = f.share + "/checkout.txt";
    // Holds a shared lock, so another reader gets in while both changing modes are refused after
    // ten tries. ShareFolder sets the wait to 0, which keeps those tries quick.
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    std::FILE* reader = openSharedFile(path.c_str(), "rt");
    EXPECT_TRUE(reader);
    if (reader) std::fclose(reader);
    EXPECT_EQ(openSharedFile(path.c_str(), "r+t"), nullptr);
    EXPECT_EQ(openSharedFile(path.c_str(), "wb"), nullptr);
    ::close(holder);
    EXPECT_EQ(f.read("share/checkout.txt"), "x = y\n");  // the refused writer cut nothing
    // Neither deep nor er exists yet; the opening has to make both.
    std::FILE* nested = openSharedFile((f.share + "/deep/er/new.txt").c_str(), "at");
    ASSERT_TRUE(nested);
    std::fclose(nested);
}

TEST(SharedFile, CopyReportsTheSideThatFailed) {
    ShareFolder f;
    // Over 51200 bytes, so this copy opens the progress window. It is also more than two blocks,
    // which covers a short last one.
    f.write("src.bin", std::string(70000, 'q'));
    std::FILE* in = std::fopen("src.bin", "rb");
    std::FILE* out = std::fopen("dst.bin", "wb");
    EXPECT_EQ(copyFileData(in, out, "src.bin", "dst.bin", 70000), "");
    std::fclose(out);
    EXPECT_EQ(f.read("dst.bin"), std::string(70000, 'q'));
    EXPECT_EQ(f.screens.shown("progress: "), std::vector<std::string>{"Copying src.bin -> dst.bin"});
    // The first copy left the stream at its end, and the next one has to find bytes to read so
    // that only the write can fail.
    std::rewind(in);
    // /dev/full refuses what is written to it. The stream is buffered and takes the 10 bytes, so
    // the error appears only at the flush inside copyFileData.
    const std::string tooLong = copyFileData(in, std::fopen("/dev/full", "wb"), "src.bin", "full", 10);
    std::fclose(in);
    EXPECT_EQ(tooLong.rfind("Error writing full\n", 0), 0u) << tooLong;
    std::FILE* empty = std::fopen("dst.bin", "rb");
    // Nothing is left to read from here, so asking for 5 bytes comes up short and the source is
    // blamed.
    std::fseek(empty, 0, SEEK_END);
    const std::string shortRead = copyFileData(empty, std::fopen("other.bin", "wb"), "dst.bin", "other.bin", 5);
    std::fclose(empty);
    EXPECT_EQ(shortRead.rfind("Error reading dst.bin\n", 0), 0u) << shortRead;
}

TEST(Answers, ToAllAnswersRepeatWithoutAskingAndTheLastAnswerIsPreselected) {
    ShareFolder f;
    int state = answerYes;
    // No, then Yes to all. The third call finds the "to all" answer in `state` and takes no pick.
    f.screens.picks = {2, 1};
    EXPECT_EQ(askYesAllNoNoAll("q?", state), 0);
    EXPECT_EQ(askYesAllNoNoAll("q?", state), 1);
    EXPECT_EQ(askYesAllNoNoAll("q?", state), 1);
    // The second question starts on row 2, the No given to the first.
    EXPECT_EQ(f.screens.pickStarts, (std::vector<int>{0, 2}));
    state = answerNoToAll;
    EXPECT_EQ(askYesAllNoNoAll("q?", state), 0);
    state = answerYes;
    EXPECT_EQ(askYesAllNoNoAll("q?", state), -1);  // Esc
    // Two answered questions and the Esc; the calls settled by a "to all" state showed no list.
    EXPECT_EQ(f.screens.pickRows.size(), 3u);
}

TEST(LogOn, OnlyTheEmptyAccountRuns) {
    ShareFolder f;
    CTestFileManager fm;
    EXPECT_TRUE(fm.logOnAsVersionControlUser());
    std::snprintf(versionControlAccount.userName, sizeof versionControlAccount.userName, "%s", "builder");
    EXPECT_FALSE(fm.logOnAsVersionControlUser());
    // The account is global, so it is emptied again for whatever runs next.
    versionControlAccount.userName[0] = 0;
    // Exactly one error, from the attempt as builder; the empty account logged on without a
    // message.
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"Can't log on to server as version control user."});
}

}  // namespace
