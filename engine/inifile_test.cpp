/*
 * Checks the settings reader and writer against real files in a temporary current folder. Most
 * tests put exact bytes on disk, call readProfileString, writeProfileString or a CIniFile method,
 * and then compare the returned value or the whole file byte for byte, so a changed line end shows
 * up as well. Calls that must end in gtfo go through expectIniFatal, which turns the fatal error
 * into an exception it can compare. The file names are relative, so the tests depend on the
 * fixture having switched folders first.
 */
#include "engine/inifile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in an empty folder of its own.
class IniFileTest : public ::testing::Test {
protected:
    // Binary mode keeps CR and LF exactly as given. The stream is a temporary, so it is closed,
    // and its bytes written, before the next statement runs.
    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Always reads test.ini. size must be from 1 to 256: the reader zero-fills size bytes of the
    // buffer here, and for zero or less it returns without touching it, which would leave
    // uninitialised bytes to build the string from.
    static std::string read(const char* section, const char* key, const char* fallback = "none", int size = 64,
                            int* result = nullptr) {
        char buffer[256];
        const int r = readProfileString(section, key, fallback, buffer, size, "test.ini");
        if (result) *result = r;
        return buffer;
    }

    // The order of these two members matters: here_ is built from folder_.path(), and as the later
    // member it is destroyed first.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
};

// Runs the call and expects it to end in gtfo with this message, from "ini" at this line.
template <typename Call>
void expectIniFatal(Call call, const char* message, int line) {
    // Must be in place before the call, as the catch below relies on gtfo arriving as a
    // FatalError.
    ScopedFatalCatcher catcher;
    try {
        call();
        ADD_FAILURE() << "expected a fatal error: " << message;
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), message);
        EXPECT_EQ(e.file, "ini") << message;
        // This is the number handed to GTFO_AT, such as 743, and not a position in the source, so
        // it stays the same when code moves.
        EXPECT_EQ(e.line, line) << message;
    }
}

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(IniFileTest, ReadsValuesByTheFileRules) {
    const ReadCase cases[] = {
        {"plain", "[Textures]\nmaxTextures64=16\n", "Textures", "maxTextures64", "16"},
        {"CR LF line ends", "[Textures]\r\nmaxTextures64=16\r\n", "Textures", "maxTextures64", "16"},
        {"later section searched too", "[A]\nx=1\n[B]\nonlyInB=7\n", "A", "onlyInB", "7"},
        {"key before the section ignored", "key=early\n[S]\nother=1\n", "S", "key", "none"},
        {"missing section", "[A]\nkey=1\n", "B", "key", "none"},
        {"section compared with case", "[textures]\nkey=1\n", "Textures", "key", "none"},
        {"key compared with case", "[S]\nKey=1\n", "S", "key", "none"},
        {"whole line is the section", "[S] \nkey=1\n", "S", "key", "none"},
        {"value after the first equals", "[S]\nkey=a=b\n", "S", "key", "a=b"},
        {"lines are not trimmed", "[S]\nkey = 1\nkey=2\n", "S", "key", "2"},
        {"last line without line end", "[S]\nkey=whole value", "S", "key", "whole value"},
        {"CR ending the last line", "[S]\r\nkey=v\r", "S", "key", "v"},
        {"empty value", "[S]\nkey=\n", "S", "key", ""},
        {"first of two keys", "[S]\nkey=1\nkey=2\n", "S", "key", "1"},
    };
    // The result is 1 even where "none" is expected, because a default that fits counts as
    // success. In the untrimmed case, "key = 1" has the four-character key "key " with its blank,
    // so the search goes on to "key=2".
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        put("test.ini", c.file);
        int result = 0;
        EXPECT_EQ(read(c.section, c.key, "none", 64, &result), c.expected);
        EXPECT_EQ(result, 1);
    }
}

TEST_F(IniFileTest, MissingFileGivesTheDefault) {
    int result = 0;
    EXPECT_EQ(read("S", "key", "fallback", 64, &result), "fallback");
    EXPECT_EQ(result, 1);
}

TEST_F(IniFileTest, ValueIsCutToTheBufferAndADefaultThatDoesNotFitIsRefused) {
    put("test.ini", "[S]\nkey=abcdefgh\n");
    // Five bytes hold four characters and the closing zero. A found value is cut to that, but a
    // default is taken whole or not at all: "12345" has length 5 and is refused, leaving the
    // zero-filled buffer, while "1234" just fits.
    EXPECT_EQ(read("S", "key", "", 5), "abcd");
    int result = 1;
    EXPECT_EQ(read("S", "missing", "12345", 5, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read("S", "missing", "1234", 5, &result), "1234");
    EXPECT_EQ(result, 1);
}

TEST_F(IniFileTest, ALongLineIsOneLine) {
    // A line longer than the format's 254 characters must not split into a fake key line.
    put("test.ini", "[S]\nnote=" + std::string(300, 'x') + "key=wrong\nkey=right\n");
    // The note line is 5 + 300 + 9 = 314 characters long, and its first "=" ends the key "note",
    // so the "key=wrong" at its tail is part of a value.
    EXPECT_EQ(read("S", "key", "none", 64), "right");
}

TEST_F(IniFileTest, UnchangedValueLeavesBytesAndTimeUntouched) {
    const std::string bytes = "[S]\nkey=1\n[T]\nother=2";
    put("test.ini", bytes);
    // Writing the same value back would produce the same bytes, so only the file time can reveal a
    // needless rewrite. A time one day back cannot be confused with that of a fresh write.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time("test.ini", past);
    EXPECT_EQ(writeProfileString("S", "key", "1", "test.ini"), 1);
    EXPECT_EQ(get("test.ini"), bytes);
    EXPECT_EQ(fs::last_write_time("test.ini"), past);
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(IniFileTest, WritesTouchOnlyTheNamedSection) {
    const WriteCase cases[] = {
        {"replaces in place, other line ends kept", "[S]\na=1\nkey=old\nb=2\n", "S", "key", "new",
         "[S]\na=1\nkey=new\nb=2\n"},
        {"new key right after the section line", "[S]\r\na=1\r\n", "S", "key", "v", "[S]\r\nkey=v\r\na=1\r\n"},
        {"missing section appended at the end", "[S]\r\na=1", "T", "key", "v", "[S]\r\na=1\r\n[T]\r\nkey=v\r\n"},
        {"same key of a later section left alone", "[A]\r\nx=1\r\n[B]\r\nkey=old\r\n", "A", "key", "new",
         "[A]\r\nkey=new\r\nx=1\r\n[B]\r\nkey=old\r\n"},
        {"same key of an earlier section left alone", "[A]\r\nkey=old\r\n[B]\r\nx=1\r\n", "B", "key", "new",
         "[A]\r\nkey=old\r\n[B]\r\nkey=new\r\nx=1\r\n"},
        {"a line end in the value does not start a line", "[S]\r\n", "S", "key", "v\r\n[Evil]", "[S]\r\nkey=v\r\n"},
        {"section line without line end", "[S]", "S", "key", "v", "[S]\r\nkey=v\r\n"},
        {"section line ending the file in a CR", "[S]\r", "S", "key", "v", "[S]\r\nkey=v\r\n"},
        {"last line ending in a CR", "[S]\r\na=1\r", "T", "key", "v", "[S]\r\na=1\r\n[T]\r\nkey=v\r\n"},
    };
    // A replaced line keeps its own line end, hence the plain LF in the first case, while added
    // lines end in CR LF. A line that gets a new one after it must first end in LF: a missing end
    // or a lone CR becomes CR LF, otherwise the two would run together.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        put("test.ini", c.before);
        EXPECT_EQ(writeProfileString(c.section, c.key, c.value, "test.ini"), 1);
        EXPECT_EQ(get("test.ini"), c.after);
    }
}

TEST_F(IniFileTest, WriteCreatesAMissingFileAndLeavesNoTemporary) {
    EXPECT_EQ(writeProfileString("S", "key", "v", "test.ini"), 1);
    EXPECT_EQ(get("test.ini"), "[S]\r\nkey=v\r\n");
    // The folder started out empty, so a count of one means that only test.ini is left.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, AWriteRemovesTemporaryFilesThatKilledWritersLeft) {
    // A child that exits at once and is waited for yields a process number that no longer belongs
    // to a running process, which marks the temporary file named after it as abandoned. The child
    // uses _exit so that it does not run the exit handlers inherited from the test program.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = "test.ini." + std::to_string(gone) + ".0.tmp";
    put(stale, "[S]\r\nkey=");
    put("test.ini", "[S]\r\nkey=old\r\n");
    EXPECT_EQ(writeProfileString("S", "key", "new", "test.ini"), 1);
    EXPECT_EQ(get("test.ini"), "[S]\r\nkey=new\r\n");
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails) {
    // Failure is a plain 0 here and not fatal, since the fatal error is kept for a file that
    // already exists.
    EXPECT_EQ(writeProfileString("S", "key", "v", "nowhere\\test.ini"), 0);
    EXPECT_FALSE(fs::exists("nowhere"));
}

TEST_F(IniFileTest, AnOutputThatCannotBeCreatedIsFatal) {
    // the temporary name beside this one is longer than a file name may be
    const std::string name(250, 'n');
    // The file has to exist and hold a different value: without it the write would return 0, and
    // with "new" already in it the write would return 1 before opening any output.
    put(name, "[S]\r\nkey=old\r\n");
    expectIniFatal([&] { writeProfileString("S", "key", "new", name.c_str()); },
                   "cIni::writeProfileString: Unable to open output", 508);
    EXPECT_EQ(get(name), "[S]\r\nkey=old\r\n");
}

TEST_F(IniFileTest, ReadOnlyFileKeepsItsContents) {
    put("test.ini", "[S]\nkey=old\n");
    fs::permissions("test.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The writer tests for read-only before it tests whether the output is open, so this ends in 0
    // and not in the fatal error.
    EXPECT_EQ(writeProfileString("S", "key", "new", "test.ini"), 0);
    EXPECT_EQ(get("test.ini"), "[S]\nkey=old\n");
}

TEST_F(IniFileTest, TypedAccessKeepsMissingValuesAndUsesTheCLocale) {
    put("test.ini", "[Sky]\nint=42\nfloat=2.5\nbad=abc\n");
    CIniFile ini("test.ini", "Sky");

    int i = 7;
    // A missing key still converts one field: getInt prints the current 7 as the default text,
    // gets it back and scans it.
    EXPECT_EQ(ini.getInt("missing", i), 1);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(ini.getInt("int", i), 1);
    EXPECT_EQ(i, 42);
    // The key is found, but "abc" starts with no number, so scanInt returns 0 before assigning and
    // the 42 from the previous read stays.
    EXPECT_EQ(ini.getInt("bad", i), 0);
    EXPECT_EQ(i, 42);

    float f = 0.25f;
    EXPECT_EQ(ini.getFloat("missing", f), 1);
    // The float makes the same trip through text with six significant digits. 0.25 survives that
    // exactly, so an exact comparison works; a value needing more digits would come back rounded.
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(ini.getFloat("float", f), 1);
    EXPECT_EQ(f, 2.5f);

    ini.setFloat("small", 1e-7f);
    ini.setFloat("half", 0.5f);
    ini.setInt("negative", -3);
    char text[32];
    // Reading the raw text shows the stored form: the exponent has at least two digits and the
    // decimal sign is a point.
    EXPECT_EQ(read("Sky", "small"), "1e-07");
    EXPECT_EQ(read("Sky", "half"), "0.5");
    EXPECT_EQ(read("Sky", "negative"), "-3");

    std::snprintf(text, sizeof text, "keep");
    ini.getString("missing", text, sizeof text);
    EXPECT_STREQ(text, "keep");
}

// A null argument is stored as an empty string, and that is what the accessors test before they
// touch a file, so no test.ini is needed. getInt reports getString's message and number because it
// reads through it.
TEST_F(IniFileTest, UnsetNameOrSectionIsFatal) {
    CIniFile noPath(nullptr, "S");
    CIniFile noSection("test.ini", nullptr);
    char buffer[8] = "";
    int number = 0;
    expectIniFatal([&] { noPath.getString("k", buffer, sizeof buffer); }, "CIniFile::getString - filename not set!",
                   743);
    expectIniFatal([&] { noSection.getString("k", buffer, sizeof buffer); }, "CIniFile::getString - section not set!",
                   744);
    expectIniFatal([&] { noPath.setString("k", "v"); }, "CIniFile::setString - filename not set!", 749);
    expectIniFatal([&] { noSection.setString("k", "v"); }, "CIniFile::setString - section not set!", 750);
    expectIniFatal([&] { noSection.getInt("k", number); }, "CIniFile::getString - section not set!", 744);
}

}  // namespace
