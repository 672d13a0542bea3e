/*
 * Checks the profile functions against real files, comparing returned lengths, buffer bytes and
 * the exact bytes left on disk. A test sets the starting file with give(), calls the functions
 * through kFile or another spelling of that name, and compares contents() afterwards. Larger
 * groups of cases sit in tables that one loop walks, and the write tables run twice, by single
 * calls and inside a ProfileSession, with the same bytes expected. A session writes when it ends,
 * so tests close its block before they compare the final file. The last tests cover files that
 * cannot be replaced and names that are refused.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/temp_folder.h"

namespace {

using namespace std::string_literals;

// Every case runs in a fresh current folder holding "system/zyl.ini" (or nothing).
class Profile : public ::testing::Test {
protected:
    // Backslashes, the leading dot and the upper-case folder make the calls go through name
    // resolution, since the folder on disk is "system". The last part is spelled as on disk, so
    // that a file created through this name is the one contents() reads.
    static constexpr const char* kFile = ".\\SYSTEM\\zyl.ini";  // a new file keeps the name's case
    // Only the folder is made; a test that never calls give() starts with no settings file.
    void SetUp() override { std::filesystem::create_directories(folder / "system"); }
    void give(const std::string& bytes) { folder.write("system/zyl.ini", bytes); }
    std::string contents() const { return folder.read("system/zyl.ini"); }
    bool exists() const { return std::filesystem::exists(folder / "system/zyl.ini"); }

    // Declared before `here`, which takes its path: members are built in this order and destroyed
    // in reverse, so the folder outlives the object that makes it current.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

// One read: the starting file, the arguments of the call, and the buffer and result it must give.
// An empty `file` means an existing file of no bytes, which is not the same case as null.
struct ReadCase {
    const char* name;
    const char* file;  // null: no file
    const char* section;
    const char* key;
    const char* fallback;
    std::uint32_t size;
    // For a list this includes the zero that ends each name. Such values need the "..."s form,
    // because a plain literal would stop at its first zero.
    std::string expected;  // the buffer's bytes before its final zero
    std::uint32_t result;
};

// Runs the table through getPrivateProfileString, checking the returned length, the bytes with
// their final zero, and the byte just past the size given.
TEST_F(Profile, ReadsWithWindowsSemantics) {
    // Two cuts worth tracing. With size 5, "abcdef" loses its quotes first and then gives abcd,
    // result 4; cutting first would leave the opening quote in. With size 10, the names Alpha and
    // Beta give Alpha, a zero, Be and two zeros: ten bytes, result 8. With size 8 only Alpha fits,
    // followed by its zero and two more, and the result is 6.
    const ReadCase cases[] = {
        {"plain value", "[Game]\r\nsuspendOnTaskSwitch=0\r\n", "Game", "suspendOnTaskSwitch", "1", 64, "0", 1},
        {"LF only", "[Game]\nkey=value\n", "Game", "key", "", 64, "value", 5},
        {"case-insensitive", "[GAME]\nSomeKey=v\n", "game", "SOMEKEY", "", 64, "v", 1},
        {"blanks trimmed", "[A]\n  key \t=  some value \t\r\n", "A", "key", "", 64, "some value", 10},
        {"names trimmed", "[ A ]\nk=1\n", " a ", " k ", "", 64, "1", 1},
        {"double quotes", "[A]\nk=\"quoted value\"\n", "A", "k", "", 64, "quoted value", 12},
        {"single quotes", "[A]\nk=' x '\n", "A", "k", "", 64, " x ", 3},
        {"unmatched quotes", "[A]\nk=\"x'\n", "A", "k", "", 64, "\"x'", 3},
        {"lone quote", "[A]\nk=\"\n", "A", "k", "", 64, "\"", 1},
        {"missing key", "[A]\nk=1\n", "A", "j", "dflt", 64, "dflt", 4},
        {"default loses trailing blanks", "[A]\n", "A", "j", "dflt  ", 64, "dflt", 4},
        {"null default", "[A]\n", "A", "j", nullptr, 64, "", 0},
        {"missing section", "[A]\nk=1\n", "B", "k", "d", 64, "d", 1},
        {"missing file", nullptr, "A", "k", "d", 64, "d", 1},
        {"empty value is not the default", "[A]\nk=\n", "A", "k", "d", 64, "", 0},
        {"line without '=' has no value", "[A]\nk\n", "A", "k", "d", 64, "d", 1},
        {"empty key gives the default", "[A]\n=1\n", "A", "", "d", 64, "d", 1},
        {"first section wins", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", "d", 64, "d", 1},
        {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "", 64, "1", 1},
        {"key of another section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", "d", 64, "d", 1},
        {"comment is no key", "[A]\n;k=1\n  ; k=3\nk=2\n", "A", "k", "", 64, "2", 1},
        {"keys before any section", "k=1\n[A]\n", "A", "k", "d", 64, "d", 1},
        {"header up to its last ']'", "[a]b]\nk=1\n", "a]b", "k", "", 64, "1", 1},
        {"'[' without ']' is a key", "[A]\n[odd=1\n", "A", "[odd", "", 64, "1", 1},
        {"value cut to the buffer", "[A]\nk=abcdef\n", "A", "k", "", 4, "abc", 3},
        {"default cut to the buffer", "", "A", "k", "abcdef", 3, "ab", 2},
        {"unquoted before the cut", "[A]\nk=\"abcdef\"\n", "A", "k", "", 5, "abcd", 4},
        {"UTF-8 mark skipped", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "", 64, "1", 1},
        {"CR LF and a last line without one", "[A]\r\nk=1\r\nj=2", "A", "j", "", 64, "2", 1},
        // lists
        {"section names", "[A]\nx=1\n[ B ]\n[]\n", nullptr, nullptr, "d", 64, "A\0B\0"s, 4},
        {"section names cut", "[Alpha]\n[Beta]\n", nullptr, "ignored", "", 10, "Alpha\0Be\0"s, 8},
        {"section names cut after a whole name", "[Alpha]\n[Beta]\n", nullptr, nullptr, "", 8, "Alpha\0\0"s, 6},
        {"no sections", "k=1\n", nullptr, nullptr, "d", 64, "\0"s, 0},
        {"section names, buffer of one", "[A]\n", nullptr, nullptr, "", 1, ""s, 0},
        {"key names", "[A]\nx=1\n;c=2\ny = 2\nz\n[B]\nw=3\n", "a", nullptr, "", 64, "x\0y\0z\0"s, 6},
        {"key names cut", "[A]\nfirst=1\nsecond=2\n", "A", nullptr, "", 10, "first\0se\0"s, 8},
        {"key names of a missing section", "[A]\nx=1\n", "B", nullptr, "d", 64, "d", 1},
        {"key names of an empty section", "[A]\n[B]\nx=1\n", "A", nullptr, "d", 64, "d", 1},
    };
    for (const ReadCase& c : cases) {
        // Each case sets or removes the file itself, so no case depends on the one before it.
        // Removing a file that is already gone is not an error.
        if (c.file)
            give(c.file);
        else
            std::filesystem::remove(folder / "system/zyl.ini");
        // Larger than the biggest size in the table, 64, so that buffer[c.size] below is still
        // inside the array.
        char buffer[80];
        // Refilled for each case, so that bytes left by an earlier read can neither pass for a
        // result nor hide a write past the end.
        std::memset(buffer, '#', sizeof buffer);
        const std::uint32_t result =
            platform::getPrivateProfileString(c.section, c.key, c.fallback, buffer, c.size, kFile);
        EXPECT_EQ(result, c.result) << c.name;
        // Compares by length and not as a C string, since lists hold zeros inside. The one extra
        // byte is the final zero, so a missing terminator fails too.
        EXPECT_EQ(std::string(buffer, c.expected.size() + 1), c.expected + "\0"s) << c.name;
        EXPECT_EQ(buffer[c.size], '#') << c.name << ": wrote past the buffer";
    }
}

// Reads and writes through two more spellings, with different case and separators. The write must
// change the existing file and not create a second one beside it.
TEST_F(Profile, FindsTheFileIgnoringCase) {
    give("[A]\nk=1\n");
    char buffer[8];
    EXPECT_EQ(platform::getPrivateProfileString("A", "k", "", buffer, sizeof buffer, "System\\ZYL.INI"), 1u);
    EXPECT_TRUE(platform::writePrivateProfileString("A", "k", "2", "system/Zyl.Ini"));
    // Only the replaced line changes to CR LF; the header keeps its LF.
    EXPECT_EQ(contents(), "[A]\nk=2\r\n");
}

// The key exists and has a value, yet with size 0 not even a final zero may be stored, and the
// result is 0.
TEST_F(Profile, ZeroSizedBufferIsLeftAlone) {
    give("[A]\nk=1\n");
    char buffer[4] = "xyz";
    EXPECT_EQ(platform::getPrivateProfileString("A", "k", "", buffer, 0, kFile), 0u);
    EXPECT_STREQ(buffer, "xyz");
}

// Covers signs, hex digits, trailing text, quotes and values without digits. Negative numbers come
// back as their 32-bit pattern, so -17 is returned as 4294967279.
TEST_F(Profile, ReadsTheLeadingInteger) {
    struct Case {
        const char* value;  // null: key missing
        std::uint32_t expected;
    };
    // 4294967297 is 2 to the power 32 plus 1, so 1 remains. The quotes around '7' are removed
    // before the digits are read. "abc", "-" and "0x" count as values without digits and give 0,
    // while an empty value gives the default 99.
    const Case cases[] = {
        {"42", 42},
        {"-17", static_cast<std::uint32_t>(-17)},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"0x1F", 31},
        {"0X1fz", 31},
        {"-0x10", static_cast<std::uint32_t>(-16)},
        {"0x", 0},
        {"'7'", 7},
        {"4294967297", 1},  // wraps in 32 bits
        {"", 99},           // empty reads as missing
        {nullptr, 99},
    };
    for (const Case& c : cases) {
        // A null value writes the section header alone, so the key is missing while its section
        // exists.
        give(c.value ? "[A]\nk = "s + c.value + "\n" : "[A]\n"s);
        EXPECT_EQ(platform::getPrivateProfileInt("a", "K", 99, kFile), c.expected) << (c.value ? c.value : "missing");
    }
    std::filesystem::remove(folder / "system/zyl.ini");
    // A negative default passes through the unsigned result unchanged in its bits.
    EXPECT_EQ(platform::getPrivateProfileInt("A", "k", -3, kFile), static_cast<std::uint32_t>(-3));
}

// One write and the whole file expected after it. A refused write has `after` equal to `before`,
// so the result and the untouched bytes are both checked.
struct WriteCase {
    const char* name;
    const char* before;  // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
    bool result;
};

// Compares whole files, so a change to a line end, comment or blank line outside the line
// concerned fails the case. New keys go after the section's last line that is not blank: n=5 lands
// between x=1 and the empty line before [B]. A last line without a line end first gets CR LF, or
// the new text would run on from it.
TEST_F(Profile, WritesOnlyTheLineConcerned) {
    const WriteCase cases[] = {
        {"creates the file", nullptr, "Game", "a", "1", "[Game]\r\na=1\r\n", true},
        {"replaces in its own section only", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "b", "K", "9",
         "[A]\r\nk=1\r\n[B]\r\nk=9\r\n", true},
        {"keeps the key's spelling and every other byte", "; top\n[A]\n  Key = old  \nz=1\n", "A", "key", "new",
         "; top\n[A]\nKey=new\r\nz=1\n", true},
        {"first of two same sections", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nk=3\r\n[A]\nk=2\n", true},
        {"appends at the end of its section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "n", "5",
         "[A]\r\nx=1\r\nn=5\r\n\r\n[B]\r\ny=2\r\n", true},
        {"appends after a comment that closes the section", "[A]\nx=1\n; end\n\n[B]\n", "A", "n", "5",
         "[A]\nx=1\n; end\nn=5\r\n\n[B]\n", true},
        {"appends to an empty section", "[A]\n[B]\n", "A", "n", "5", "[A]\nn=5\r\n[B]\n", true},
        {"appends after a last line without line end", "[A]\nx=1", "A", "n", "5", "[A]\nx=1\r\nn=5\r\n", true},
        {"appends a missing section", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\r\n[B]\r\nk=v\r\n", true},
        {"empty value", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n", true},
        {"value cut at a line break", "[A]\r\n", "A", "k", "x\r\n[Evil]\r\nk=2", "[A]\r\nk=x\r\n", true},
        {"deletes the key", "[A]\r\nk=1\r\nj=2\r\nK=3\r\n[B]\r\nk=3\r\n", "a", "K", nullptr,
         "[A]\r\nj=2\r\n[B]\r\nk=3\r\n", true},
        {"deleting a missing key", "[A]\nj=2\n", "A", "k", nullptr, "[A]\nj=2\n", true},
        {"deletes the section", "[A]\r\nk=1\r\n; c\r\n[B]\r\nk=3\r\n[a]\r\nq=1", "A", nullptr, nullptr,
         "[B]\r\nk=3\r\n", true},
        {"deleting a missing section", "[A]\nk=1\n", "B", nullptr, "ignored", "[A]\nk=1\n", true},
        {"key with '=' refused", "[A]\n", "A", "a=b", "1", "[A]\n", false},
        {"key with a line break refused", "[A]\n", "A", "a\n[B]", "1", "[A]\n", false},
        {"section with a line break refused", "[A]\n", "A]\n[B", "k", "1", "[A]\n", false},
    };
    // A session holds the file in memory between the calls: the bytes it writes must be the
    // same as those of single calls.
    for (const bool inSession : {false, true}) {
        for (const WriteCase& c : cases) {
            SCOPED_TRACE(inSession ? "in a session" : "single call");
            if (c.before)
                give(c.before);
            else
                std::filesystem::remove(folder / "system/zyl.ini");
            {
                // Optional, so that the same block serves both passes. Its end destroys the
                // session, which writes the file before contents() is compared below.
                std::optional<platform::ProfileSession> session;
                if (inSession) session.emplace(kFile);
                EXPECT_EQ(platform::writePrivateProfileString(c.section, c.key, c.value, kFile), c.result) << c.name;
            }
            EXPECT_EQ(contents(), c.after) << c.name;
        }
    }
}

// Makes twelve changes by single calls to get the reference bytes, then repeats them in a session
// from the same start. The order matters: section C is added and then deleted, and key y of B is
// deleted and then added again, which moves it after z.
TEST_F(Profile, ASessionKeepsEveryLineThroughManyChanges) {
    // Starts with a UTF-8 mark, has a second section of the same name in other case, and ends
    // without a line end, so the first section appended must also finish the last line.
    give("\xEF\xBB\xBF; settings\n[A]\nk=1\n\n[B]\nx=1\ny=2\n[a]\nk=9");
    const char* const writes[][3] = {
        {"A", "k", "2"},  {"A", "new", "n"}, {"C", "c", "3"},     {"B", "x", nullptr},
        {"b", "Y", "20"}, {"B", "z", "z"},   {"A", "k", "2"},     {"C", nullptr, nullptr},
        {"D", "d", "4"},  {"A", "k", "3"},   {"B", "y", nullptr}, {"B", "y", "again"},
    };
    const std::string start = contents();
    // These calls run with no session open, so each one reads and writes the file itself.
    for (const auto& w : writes) platform::writePrivateProfileString(w[0], w[1], w[2], kFile);
    const std::string expected = contents();
    give(start);
    {
        platform::ProfileSession session(kFile);
        for (const auto& w : writes) {
            // Writing the value already there also answers true; A.k is set to 2 twice.
            EXPECT_TRUE(platform::writePrivateProfileString(w[0], w[1], w[2], kFile));
            char buffer[16];
            platform::getPrivateProfileString(w[0], w[1], "<none>", buffer, sizeof buffer, kFile);
            // For the deleted section the key is null, so the read above asked for a list of key
            // names and there is no single value to compare.
            if (w[1]) {
                EXPECT_STREQ(buffer, w[2] ? w[2] : "<none>") << w[0] << "." << w[1];
            }
        }
        EXPECT_EQ(contents(), start) << "written before the session ended";
    }
    EXPECT_EQ(contents(), expected);
}

// Removals and additions that move a section's end, empty a name and bring it back: what
// is read after each change and the bytes at the end are those of the file as it stands.
TEST_F(Profile, RemovedSectionsAndKeysComeBackWhereNewOnesGo) {
    // One change and the read that follows it. The key read may be spelled differently from the
    // one written, or be another key, as after a section is deleted.
    struct Step {
        const char *section, *key, *value;
        const char* readKey;  // read back in `section` after the write
        const char* expected;
    };
    const Step steps[] = {
        {"A", "j", nullptr, "j", "<none>"},      // the section's last key: its end moves back to k
        {"A", "n", "5", "n", "5"},               // after k, before the blank lines
        {"a", nullptr, nullptr, "k", "<none>"},  // both sections named A
        {"A", "k", "7", "k", "7"},               // a new section at the end
        {"B", "x", nullptr, "x", "<none>"},      // the section is left empty
        {"B", "y", "1", "y", "1"},               // right after its header
        {"A", "K", "8", "k", "8"},
    };
    // The two blank lines show where a section's end is taken to be. The second [A] shows that
    // deleting a section takes all of that name: were it left, the read of k in the third step
    // would find 3.
    const std::string start = "[A]\nk=1\nj=2\n\n\n[B]\nx=1\n[A]\nk=3\n";
    for (const bool inSession : {false, true}) {
        SCOPED_TRACE(inSession ? "in a session" : "single calls");
        give(start);
        {
            std::optional<platform::ProfileSession> session;
            if (inSession) session.emplace(kFile);
            for (const Step& step : steps) {
                EXPECT_TRUE(platform::writePrivateProfileString(step.section, step.key, step.value, kFile));
                char buffer[16];
                platform::getPrivateProfileString(step.section, step.readKey, "<none>", buffer, sizeof buffer, kFile);
                EXPECT_STREQ(buffer, step.expected) << step.section << "." << step.readKey;
            }
            char keys[16];
            // One name of one letter plus its zero makes 2. The text comparison below stops at the
            // first zero, so it is this count that shows there is no second key.
            EXPECT_EQ(platform::getPrivateProfileString("A", nullptr, "", keys, sizeof keys, kFile), 2u);
            EXPECT_STREQ(keys, "k");
        }
        // [B] comes first because [A] was deleted and then added at the end. Its header keeps LF
        // as an untouched line, and k keeps its spelling although the last write named it K.
        EXPECT_EQ(contents(), "[B]\ny=1\r\n[A]\r\nk=8\r\n");
    }
    // The removed key's lines went, and the new one followed the last key left.
    give(start);
    platform::writePrivateProfileString("A", "j", nullptr, kFile);
    platform::writePrivateProfileString("A", "n", "5", kFile);
    // The new key stands before the two blank lines, and the second [A] is left as it was.
    EXPECT_EQ(contents(), "[A]\nk=1\nn=5\r\n\n\n[B]\nx=1\n[A]\nk=3\n");
}

// Shows when a session touches the disk: it reads at its first call, then answers from memory, and
// takes in the other program's contents only when it writes.
TEST_F(Profile, ASessionReadsOnceWritesOnceAndKeepsWhatOthersWroteMeanwhile) {
    give("[A]\r\nk=1\r\nj=1\r\n");
    struct stat before {};
    ASSERT_EQ(stat((folder / "system/zyl.ini").c_str(), &before), 0);
    {
        platform::ProfileSession session(kFile);
        // This read has to come before the file is swapped. A session loads the file at its first
        // call, so without it the later reads would see the new contents.
        EXPECT_EQ(platform::getPrivateProfileInt("A", "k", 0, kFile), 1u);
        // Another program replaces the file: the session goes on with what it read...
        std::filesystem::rename(folder / "system/zyl.ini", folder / "system/old.ini");
        give("[A]\r\nk=5\r\nj=5\r\n[Other]\r\no=1\r\n");
        // The disk now says 5; the 1 comes from the session's copy.
        EXPECT_EQ(platform::getPrivateProfileInt("A", "j", 0, kFile), 1u);
        EXPECT_TRUE(platform::writePrivateProfileString("A", "k", "2", kFile));
        EXPECT_TRUE(platform::writePrivateProfileString("A", "n", "3", kFile));
        // Both writes have answered true, yet the disk still holds only what the other program
        // wrote.
        EXPECT_EQ(contents(), "[A]\r\nk=5\r\nj=5\r\n[Other]\r\no=1\r\n");
    }
    // ...and its changes are made over the other program's file, not over its old copy.
    EXPECT_EQ(contents(), "[A]\r\nk=2\r\nj=5\r\nn=3\r\n[Other]\r\no=1\r\n");
    // After the session the file is read anew.
    give("[A]\r\nk=7\r\n");
    EXPECT_EQ(platform::getPrivateProfileInt("A", "k", 0, kFile), 7u);
}

// The inner session ends first and must leave the writing to the outer one, even though it was
// opened under another spelling of the name.
TEST_F(Profile, NestedSessionsWriteOnceWhenTheOutermostEnds) {
    give("[A]\r\nk=1\r\n");
    {
        platform::ProfileSession outer(kFile);
        {
            platform::ProfileSession inner("system/ZYL.INI");  // the same file by another name
            EXPECT_TRUE(platform::writePrivateProfileString("A", "k", "2", kFile));
        }
        EXPECT_EQ(contents(), "[A]\r\nk=1\r\n");
        // Three nulls write out the open session without ending it, so the next write is again
        // held in memory until the outer block closes.
        EXPECT_TRUE(platform::writePrivateProfileString(nullptr, nullptr, nullptr, kFile));  // flushes
        EXPECT_EQ(contents(), "[A]\r\nk=2\r\n");
        EXPECT_TRUE(platform::writePrivateProfileString("A", "k", "3", "system/zyl.ini"));
    }
    EXPECT_EQ(contents(), "[A]\r\nk=3\r\n");
}

// Renaming over a file needs permission on its folder only, so replacing a file whole would get
// past mode 0444. The write must therefore refuse by the file's own permissions.
TEST_F(Profile, AReadOnlyFileKeepsItsContents) {
    give("[A]\r\nk=1\r\n");
    ASSERT_EQ(chmod((folder / "system/zyl.ini").c_str(), 0444), 0);
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "2", kFile));
    {
        platform::ProfileSession session(kFile);
        // True here means only that the change was taken into memory; the failure shows in flush()
        // on the next line. The session's end must not get the change onto the disk either.
        EXPECT_TRUE(platform::writePrivateProfileString("A", "k", "2", kFile));
        EXPECT_FALSE(session.flush());
    }
    EXPECT_EQ(contents(), "[A]\r\nk=1\r\n");
}

// Opening a pipe for reading normally blocks until a writer appears, so a plain open would hang
// this test. The read must give the default instead, and the write must fail.
TEST_F(Profile, APipeStandingForTheFileIsNeitherReadNorReplaced) {
    ASSERT_EQ(mkfifo((folder / "system/zyl.ini").c_str(), 0644), 0);
    char buffer[16] = {};
    EXPECT_EQ(platform::getPrivateProfileString("A", "k", "none", buffer, sizeof buffer, kFile), 4u);
    EXPECT_STREQ(buffer, "none");
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "2", kFile));
    struct stat st {};
    ASSERT_EQ(stat((folder / "system/zyl.ini").c_str(), &st), 0);
    // A replacement by rename would have left an ordinary file under this name.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The value is compared as it reads, without its blanks, so "same" counts as unchanged although a
// rewritten line would have different bytes.
TEST_F(Profile, AnUnchangedValueLeavesTheFileUntouched) {
    give("[A]\nk =  same \n");
    struct stat before {};
    ASSERT_EQ(stat((folder / "system/zyl.ini").c_str(), &before), 0);
    EXPECT_TRUE(platform::writePrivateProfileString("a", "K", "same", kFile));
    struct stat after {};
    ASSERT_EQ(stat((folder / "system/zyl.ini").c_str(), &after), 0);
    // A file replaced by rename gets another inode number, so an equal number shows that no
    // replacement took place, even one with the same bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
    EXPECT_EQ(contents(), "[A]\nk =  same \n");
}

// Starts with no file, so the first write creates it. The third write goes back to [UI], and its
// line must land before [SIM] and not at the end of the file.
TEST_F(Profile, WrittenValuesReadBack) {
    ASSERT_TRUE(platform::writePrivateProfileString("UI", "startupAirport", "US10802", kFile));
    ASSERT_TRUE(platform::writePrivateProfileString("SIM", "autoMixture", "15", kFile));
    // Blanks and quotes are stored as given and removed only when read, so this value reads back
    // as 28R.
    ASSERT_TRUE(platform::writePrivateProfileString("UI", "startupRunway", " \"28R\" ", kFile));
    char buffer[32];
    EXPECT_EQ(platform::getPrivateProfileString("ui", "STARTUPAIRPORT", "", buffer, sizeof buffer, kFile), 7u);
    EXPECT_STREQ(buffer, "US10802");
    platform::getPrivateProfileString("UI", "startupRunway", "", buffer, sizeof buffer, kFile);
    EXPECT_STREQ(buffer, "28R");
    EXPECT_EQ(platform::getPrivateProfileInt("SIM", "autoMixture", 0, kFile), 15u);
    EXPECT_EQ(contents(), "[UI]\r\nstartupAirport=US10802\r\nstartupRunway= \"28R\" \r\n[SIM]\r\nautoMixture=15\r\n");
}

TEST_F(Profile, ReplacesThroughATemporaryFileAndKeepsThePermissions) {
    give("[A]\nk=1\n");
    const std::string disk = folder / "system/zyl.ini";
    // A mode other than the usual 0644, so that a new file made with default permissions would be
    // noticed.
    ASSERT_EQ(chmod(disk.c_str(), 0640), 0);
    ASSERT_TRUE(platform::writePrivateProfileString("A", "k", "2", kFile));
    struct stat st {};
    ASSERT_EQ(stat(disk.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Counts what is in the folder: the target alone should remain once the temporary file has
    // been renamed over it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "system")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "a temporary file was left beside the target";
}

TEST_F(Profile, AFailedWriteLosesNothing) {
    // Root may create files in a folder without write permission, so the write below would
    // succeed.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    give("[A]\nk=1\n");
    // The file itself stays writable; it is the folder that now forbids creating or renaming
    // entries.
    ASSERT_EQ(chmod((folder / "system").c_str(), 0555), 0);
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "2", kFile));
    // Restored before the comparison, so that the folder's entries can be removed again
    // afterwards.
    chmod((folder / "system").c_str(), 0755);
    EXPECT_EQ(contents(), "[A]\nk=1\n");
}

TEST_F(Profile, AWriteThatCannotMakeItsTemporaryFileLosesNothing) {
    // the temporary name beside this one is longer than a file name may be
    const std::string name(250, 'n');
    folder.write(name, "[A]\nk=1\n");
    // The name has no folder part, so it is looked up in the current folder, where folder.write()
    // put the file.
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "2", name.c_str()));
    EXPECT_EQ(folder.read(name), "[A]\nk=1\n");
}

// The first name is a full path, refused even though it points into the test's own folder. The
// second goes into system, back out, and then one level above the current folder. A null name on a
// read counts as a missing file and gives the default.
TEST_F(Profile, UnsafeFileNamesAreRefused) {
    const std::string outside = folder / "outside.ini";
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "1", outside.c_str()));
    EXPECT_FALSE(platform::writePrivateProfileString("A", "k", "1", "system\\..\\..\\x.ini"));
    EXPECT_FALSE(std::filesystem::exists(outside));
    char buffer[8];
    EXPECT_EQ(platform::getPrivateProfileString("A", "k", "d", buffer, sizeof buffer, nullptr), 1u);
    EXPECT_STREQ(buffer, "d");
}

}  // namespace
