/*
 * Sets up small pods and loose files in a test folder and checks which of them a look-up by folder
 * and name reaches, for reading, writing and asking about size. Most tests follow one path: write
 * a pod and mount it, call installFileLookupOrder, then open or query a name and compare bytes
 * with what was put there. The hook tests register their own functions instead, and a few tests
 * install nothing. The look-up settings, the mounted pods and the hook list are shared state, so
 * the order of set-up calls within a test matters.
 */
#include "support/filelookup.h"
#include "core/base/podset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/testing/fatal_testing.h"
#include "core/base/testing/podset_fixture.h"
#include "support/testing/file_info_hooks.h"
#include "core/base/stream.h"
#include "engine/filefuncs.h"
#include "support/charstream.h"

namespace {

// Gives at most n bytes: the string is cut to the count fread returned, so asking for 20 of an
// 8-byte text compares equal to the text alone, without trailing zeros.
std::string readAll(std::FILE* f, std::size_t n) {
    std::string s(n, 0);
    s.resize(std::fread(s.data(), 1, n, f));
    return s;
}

using FileLookup = PodSetTest;

TEST_F(FileLookup, LookupOrderFollowsSearchPodFilesFirst) {
    writePod("pods/a.pod", {{"data\\same.txt", "from pod", 5}});
    dir.write("Data/Same.txt", "from disk");
    char error[256];
    ASSERT_EQ(pods.mount("pods\\a.pod", error), 1) << error;

    // Both rounds use the same pod and disk file, so the setting alone decides the winner. The two
    // texts differ, which shows in the bytes read which copy was opened, and inPod must agree with
    // them.
    for (int podsFirst : {1, 0}) {
        searchPodFilesFirst = podsFirst;
        installFileLookupOrder();
        std::FILE* f = openFileInFolder("data", "same.txt", "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(readAll(f, 20), podsFirst ? "from pod" : "from disk") << podsFirst;
        std::fclose(f);
        SFileInfo info{};
        std::snprintf(info.name, sizeof info.name, "DATA\\SAME.TXT");
        ASSERT_EQ(getFileInfo(info), 1);
        EXPECT_EQ(info.inPod, podsFirst);
    }
}

TEST_F(FileLookup, AMemberIsReadFromItsOffsetWithTheMemberSize) {
    // A first member stands before the wanted one so that its offset matters: a stream left at the
    // first member's data would begin with "1111".
    writePod("a.pod", {{"first.txt", "1111"}, {"second.txt", "second"}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    installFileLookupOrder();
    EXPECT_EQ(getFileSize("", "second.txt"), 6);
    EXPECT_EQ(getFileSize("", "third.txt"), -1);
    std::FILE* f = openPodFileStream("", "SECOND.TXT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f, 6), "second");
    closePodFileStream(f);
}

TEST_F(FileLookup, WithoutHooksTheDiskAnswers) {
    dir.write("System/Zyl.ini", "x=1");
    // No look-up order is installed here, and the name asked for differs from the disk file in
    // case and separator. A loose file reports offset 0 and its own time as the archive time.
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "system\\ZYL.INI");
    ASSERT_EQ(getFileInfo(info), 1);
    EXPECT_EQ(info.size, 3);
    EXPECT_EQ(info.inPod, 0);
    EXPECT_EQ(info.offset, 0);
    EXPECT_EQ(info.archiveTime, info.time);
    EXPECT_EQ(fileExists("system", "zyl.ini"), 1);
    EXPECT_EQ(fileExists("system", "none.ini"), 0);
    EXPECT_EQ(fileExists("", "system"), 0);  // a folder is not a file
}

TEST_F(FileLookup, NamesThatLeaveTheProgramFolderAreNotFound) {
    // The file really exists one level above the current folder, so a null result means the name
    // was refused, not that nothing was there.
    std::filesystem::create_directory("inner");
    ScopedCurrentFolder inner(dir / "inner");
    dir.write("outside.txt", "secret");
    EXPECT_EQ(openFileInFolder("", "..\\outside.txt", "rb"), nullptr);
    EXPECT_EQ(openFileInFolder("", (dir / "outside.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(openFileInFolder("..", "new.txt", "wt"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.txt"));
}

TEST_F(FileLookup, WritingCreatesEveryFolderLevel) {
    std::FILE* f = openFileInFolder("one\\two/three", "file.txt", "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("text", f);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::is_directory("one/two/three"));
    EXPECT_EQ(dir.read("one/two/three/file.txt"), "text");

    // Only the folder given is made: folders inside the name must exist already.
    EXPECT_EQ(openFileInFolder("", "new\\file.txt", "wt"), nullptr);
    EXPECT_FALSE(std::filesystem::exists("new"));
    keepFoldersInJoinedPaths(true);
    // With folders kept, the joined path is "inner\file.txt", without "made". The folder argument
    // is still created, but the open fails because "inner" is not.
    EXPECT_EQ(openFileInFolder("made", "inner\\file.txt", "wb"), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory("made"));
    EXPECT_FALSE(std::filesystem::exists("inner"));
}

TEST_F(FileLookup, WritingGoesToDiskEvenWhenAPodHoldsTheName) {
    writePod("a.pod", {{"out.txt", "pod bytes"}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    installFileLookupOrder();
    std::FILE* f = openFileInFolder("", "out.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists("out.txt"));
}

TEST_F(FileLookup, JoinersAndOpenPodFileStream) {
    char out[256];
    joinPath("art", "x.pbm", out);
    EXPECT_STREQ(out, "art\\x.pbm");
    joinPath("art", "sub\\x.pbm", out);
    EXPECT_STREQ(out, "art\\sub\\x.pbm");
    joinPath("", "x.pbm", out);
    EXPECT_STREQ(out, "x.pbm");
    keepFoldersInJoinedPaths(true);
    joinPath("art", "sub\\x.pbm", out);
    EXPECT_STREQ(out, "sub\\x.pbm");
    keepFoldersInJoinedPaths(false);

    dir.write("sub/x.txt", "in sub");
    // Folder keeping is off again by now, so "elsewhere" is dropped by openPodFileStream itself
    // and not by that setting.
    std::FILE* f = openPodFileStream("elsewhere", "sub\\x.txt", "rb");  // the folder is ignored
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f, 10), "in sub");
    closePodFileStream(f);
}

// Returning 0 means "not answered" and lets the next hook be asked. These serve to fill places in
// the list.
int hookA(SFileInfo&) { return 0; }
int hookB(SFileInfo&) { return 0; }
int hookC(SFileInfo&) { return 0; }
// Returning 1 ends the search. The size 42 matches no file written by the test, so it identifies
// this hook as the source.
int answeringHook(SFileInfo& info) {
    info.size = 42;
    return 1;
}

TEST_F(FileLookup, ASixthHookIsFatal) {
    // Five hooks fill the list exactly, so this needs the list to be empty when the test starts.
    ScopedFileInfoHook a(hookA), b(hookB), c(hookC), pod(podFileInfoHook), disk(diskFileInfoHook);
    EXPECT_FATAL(addGetFileInfoHook(answeringHook), "addGetFileInfoHook - too many!");
}

TEST_F(FileLookup, HooksAreAskedInOrderAndRemovalKeepsTheOthersOrder) {
    ScopedFileInfoHook a(hookA);
    addGetFileInfoHook(answeringHook);
    ScopedFileInfoHook disk(diskFileInfoHook);
    dir.write("f.txt", "x");
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "f.txt");
    // The answers are kept in locals and checked after the removal, so no failed check can return
    // early and leave the hook registered. Once it is gone, the disk hook behind it answers with
    // the one byte of "x".
    const int answered = getFileInfo(info);
    const std::int32_t answeredSize = info.size;
    removeGetFileInfoHook(answeringHook);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(answeredSize, 42);
    ASSERT_EQ(getFileInfo(info), 1);
    EXPECT_EQ(info.size, 1);
}

// ---- writing ----

TEST_F(FileLookup, EveryModeThatWritesGoesToADiskFileAndLeavesThePodsAlone) {
    struct Case {
        const char* mode;
        const char* before;    // the disk file's bytes before the open; null when there is none
        const char* expected;  // its bytes after "new" is written; null when the open fails
    };
    // "r+" needs an existing file and overwrites in place: "new" over "old!" leaves the fourth
    // byte, giving "new!". The "w" modes empty the file first, and the "a" modes add after "old".
    const Case cases[] = {
        {"a", nullptr, "new"},  {"ab", nullptr, "new"},   {"a+", nullptr, "new"},   {"at", nullptr, "new"},
        {"a", "old", "oldnew"}, {"a+b", "old", "oldnew"}, {"r+", nullptr, nullptr}, {"r+b", nullptr, nullptr},
        {"r+", "old!", "new!"}, {"r+b", "old!", "new!"},  {"w+", nullptr, "new"},   {"w+", "old", "new"},
        {"wb", "old", "new"},
    };
    writePod("a.pod", {{"data\\out.txt", "pod bytes"}});
    const std::string archive = dir.read("a.pod");
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    installFileLookupOrder();  // pods first: the member hides any disk file for reading
    for (const Case& c : cases) {
        // Each case starts without the folder, so when there is no earlier file the open has to
        // create "data" as well.
        std::filesystem::remove_all("data");
        if (c.before) dir.write("data/out.txt", c.before);
        std::FILE* f = openFileInFolder("data", "out.txt", c.mode);
        if (!c.expected) {
            EXPECT_EQ(f, nullptr) << c.mode;
            if (f) std::fclose(f);
        } else {
            ASSERT_NE(f, nullptr) << c.mode;
            std::fputs("new", f);
            std::fclose(f);
            EXPECT_EQ(dir.read("data/out.txt"), c.expected) << c.mode;
        }
        // Checked for the modes that fail too: the archive must stay byte for byte as it was
        // before mounting.
        EXPECT_EQ(dir.read("a.pod"), archive) << c.mode;
    }
}

TEST_F(FileLookup, TextWritesEndLinesWithCrLf) {
    struct Case {
        const char* mode;
        const char* before;
        const char* expected;
    };
    // A mode without "b" counts as text, so plain "w" behaves like "wt". Bytes already in the file
    // are not converted, only what is written now.
    const Case cases[] = {
        {"wt", nullptr, "a\r\nb\r\n"},      {"w", nullptr, "a\r\nb\r\n"}, {"wb", nullptr, "a\nb\n"},
        {"at", "x\r\n", "x\r\na\r\nb\r\n"}, {"ab", "x\n", "x\na\nb\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("text");
        if (c.before) dir.write("text/t.txt", c.before);
        std::FILE* f = openFileInFolder("text", "t.txt", c.mode);
        ASSERT_NE(f, nullptr) << c.mode;
        std::fprintf(f, "%s\n", "a");
        std::fputs("b\n", f);
        // The position counts the bytes as stored, CR included: for "at" that is 3 bytes already
        // there plus 6 written, 9 in all.
        EXPECT_EQ(std::ftell(f), static_cast<long>(std::strlen(c.expected))) << c.mode;
        std::fclose(f);
        EXPECT_EQ(dir.read("text/t.txt"), c.expected) << c.mode;
    }

    // a stream that ends its own lines with CR LF gets them once
    {
        // If both the stream and the file layer added a CR, the file would hold "line\r\r\n". The
        // block ends the stream's life before the file is read back.
        CPodFileStream stream("", "stream.txt", "wt", nullptr, CStream::kTextMode);
        ASSERT_TRUE(stream.isOpen());
        stream.writeLine("line");
    }
    EXPECT_EQ(dir.read("stream.txt"), "line\r\n");
    std::FILE* f = openFileInFolder("", "stream.txt", "rt");  // reading gives the bytes as they are
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(readAll(f, 10), "line\r\n");
    std::fclose(f);
}

// ---- names ----

TEST_F(FileLookup, ANameIsMatchedWholeOrNotAtAll) {
    // The lengths are chosen to expose cutting: "long\" and 250 letters make 255 characters, and
    // "xyz" makes 258. Cut to 255, the longer name would equal the shorter and wrongly find its 6
    // bytes.
    const std::string tail(250, 'n');
    const std::string prefix = "long\\" + tail;  // 255 characters: the most a look-up holds
    const std::string longer = prefix + "xyz";
    writePod("a.pod", {{prefix, "prefix"}, {longer, "whole"}, {"long\\short", "short"}});
    const std::string diskPrefix = "d/" + std::string(253, 'm');
    dir.write(diskPrefix, "on disk");
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    installFileLookupOrder();
    ASSERT_EQ(getFileSize("", prefix.c_str()), 6);

    // One name is a real pod member and the other extends a disk file's name. Both must be missed
    // by every way of asking, even though the pod does hold the first in full.
    for (const std::string& name : {longer, "d\\" + std::string(253, 'm') + "xyz"}) {
        EXPECT_EQ(getFileSize("", name.c_str()), -1) << name.size();
        EXPECT_EQ(fileExists("", name.c_str()), 0) << name.size();
        EXPECT_EQ(openPodFileStream("", name.c_str(), "rb"), nullptr) << name.size();
        EXPECT_EQ(getFileAttributes("", name.c_str()), -1) << name.size();
        CInStreamFile in;
        EXPECT_EQ(in.open("", name.c_str(), 1), 0) << name.size();
        char text[300];
        EXPECT_EQ(copyFileIfNewer(name.c_str(), "copy.txt", text, sizeof text), -1) << name.size();
    }
    // a folder and a name that only together pass the limit
    const std::string name = tail + "xyz";
    int index = -1;
    EXPECT_EQ(getFileSize("long", name.c_str()), -1);
    EXPECT_EQ(openFileInFolder("long", name.c_str(), "rb"), nullptr);
    EXPECT_EQ(openPodFileStream("long", name.c_str(), "rb"), nullptr);
    EXPECT_EQ(pods.findPodHolding("long", name.c_str(), index), nullptr);
    // Writing is refused as well; a shortened name would have emptied the existing 255-character
    // disk file.
    EXPECT_EQ(openFileInFolder("d", (std::string(253, 'm') + "xyz").c_str(), "wb"), nullptr);
    // A short name in the same folder is still found, so the misses above come from length alone.
    EXPECT_EQ(getFileSize("long", "short"), 5);

    // a search never hands out a name cut short
    SPodFindRecord record;
    std::vector<std::string> found;
    // The record carries the search from one call to the next and is refilled each time, so each
    // name is copied out before going on. The 258-character member matches the pattern but is
    // skipped, and the search continues to the one after it.
    for (bool more = pods.findFirst("long\\*", record); more; more = pods.findNext(record))
        found.push_back(record.info.name);
    EXPECT_EQ(found, (std::vector<std::string>{prefix, "long\\short"}));
}

}  // namespace
