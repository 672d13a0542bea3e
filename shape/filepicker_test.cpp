#include "shape/filepicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/filefuncs.h"
#include "shape/strlist.h"
#include "shape/testing/pod_folder.h"
#include "shape/testing/scripted_toolkit.h"
#include "wincore/winmain.h"

namespace {

TEST(MatchWildcard, StarsQuestionMarksAndCase) {
    struct Case {
        const char* pattern;
        const char* name;
        int caseSensitive;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "PLANE.POD", 0, true},
        {"*.*", "README", 0, false},  // "*.*" needs a dot
        {"*.*", ".", 0, true},
        {"a*", "A", 0, true},
        {"a*", "A", 1, false},
        {"a*", "abc", 1, true},
        {"?", "", 0, false},
        {"?", "x", 0, true},
        {"??", "x", 0, false},
        {"*", "", 0, true},
        {"", "", 0, true},
        {"", "x", 0, false},
        {"*.pod", "SYSTEM\\STARTUP.POD", 0, true},
        {"*.pod", "startup.pod.bak", 0, false},
        {"s*p*.?od", "STARTUP.POD", 0, true},
        {"**x", "abx", 0, true},
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchWildcard(c.pattern, c.name, c.caseSensitive), c.matches)
            << c.pattern << " / " << c.name << " / " << c.caseSensitive;
}

}  // namespace

namespace {

// A program folder of its own with a mounted pod beside disk files, and the toolkit's screen.
struct FilePicker : edtesting::ScriptedToolkit {
    PodSetFolder pods;
    std::vector<std::string> rows(const CStrList& list) const {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.emplace_back(list.get(i));
        return out;
    }
    std::string dateOf(std::int32_t seconds) const {
        const std::time_t t = seconds;
        char text[31] = {};
        std::strftime(text, sizeof text, "%m/%d/%y %I:%M:%S %p", std::localtime(&t));
        return text;
    }
};

TEST_F(FilePicker, AFileInAPodAndOnDiskIsListedOnceAsThePods) {
    pods.writePod("system/extra.pod", {{"data\\plane.txt", "from the pod", 1000000000}});
    char error[256];
    ASSERT_EQ(pods.pods.mount("system\\extra.pod", error), 1) << error;
    pods.dir.write("data/PLANE.TXT", "on the disk, longer");
    pods.dir.write("data/other.txt", "abc");
    pods.dir.write("data/skip.ini", "abc");
    CPickList list;
    addMatchingFiles(list, "data", "*.txt");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(std::string(list.get(1)), "PLANE\tTXT\t12\t" + dateOf(1000000000) + "\tEXTRA.POD");
    EXPECT_EQ(std::string(list.get(0)).substr(0, 12), "OTHER\tTXT\t3\t");
    EXPECT_EQ(std::string(list.get(0)).back(), '\t') << "a disk file names no pod";

    CStrList names;
    names.add("OTHER.TXT");
    addFileNames(names, "data", "*.txt");
    EXPECT_EQ(rows(names), (std::vector<std::string>{"OTHER.TXT", "plane.txt"})) << "the disk's PLANE.TXT is the same";

    char chosen[16] = "plane.txt";
    screen.onPresent = [&](int pass) {
        if (pass == 1) type("\r");
        quitAfter(10, pass);
    };
    EXPECT_EQ(chooseFile("Pick a file", "data", "*.txt", chosen, 1), 1);
    EXPECT_STREQ(chosen, "PLANE.TXT");
}

TEST_F(FilePicker, NoMatchingFileShowsTheErrorAndAnswersZero) {
    std::string titles;
    screen.onPresent = [&](int pass) {
        titles += topTitle() + ";";
        type("x");  // closes the box
        quitAfter(10, pass);
    };
    char chosen[16] = "keep";
    EXPECT_EQ(chooseFile("Pick a file", "data", "*.txt", chosen, 0), 0);
    EXPECT_STREQ(chosen, "keep");
    EXPECT_EQ(titles, "Error;");
}

TEST_F(FilePicker, TheBrowserWalksFoldersAndAnswersThePathWithinTheProgramFolder) {
    pods.dir.write("art/sub/x.tga", "x");
    pods.dir.write("art/y.tga", "y");
    // One step a pass, each waiting for its window.
    struct Step {
        const char* window;
        std::function<void()> input;
    };
    const auto key = [](int code) { return [code] { keyDown[256 + code] = 1; }; };
    const auto text = [](const char* t) { return [t] { type(t); }; };
    const std::vector<Step> steps = {
        {"Open\n\\", text("ART")},  // the folder row by typing
        {"Open\n\\", text("\r")},
        {"Open\n\\ART", key(79)},  // End: "(Change Path)"
        {"Open\n\\ART", text("\r")},
        {"Enter new path", text("..\\outside\r")},  // would leave the program folder
        {"Error", text(" ")},
        {"Enter new path", text("\r")},  // still there, so refused again (empty would go home)
        {"Error", text(" ")},
        {"Enter new path", text("\x1B")},
        {"Open\n\\ART", key(80)},  // Y.TGA, .., SUB
        {"Open\n\\ART", key(80)},
        {"Open\n\\ART", text("\r")},
        {"Open\n\\ART\\SUB", text("\r")},  // X.TGA
    };
    std::size_t next = 0;
    std::vector<std::string> titles;
    screen.onPresent = [&](int pass) {
        if (titles.empty() || titles.back() != topTitle()) titles.push_back(topTitle());
        if (next < steps.size() && topTitle() == steps[next].window) steps[next++].input();
        quitAfter(60, pass);
    };
    char path[260] = {};
    EXPECT_EQ(browseFile("Open", "*.tga", path, sizeof path, 0), 1);
    EXPECT_STREQ(path, "ART\\SUB\\X.TGA");
    EXPECT_EQ(next, steps.size()) << "every window came as the user expected";
    EXPECT_EQ(titles.back(), "Open\n\\ART\\SUB");
}

}  // namespace

namespace {

TEST_F(FilePicker, TheBrowserStartsAtAGivenPathWithItsFileSelected) {
    pods.dir.write("art/a.tga", "a");
    pods.dir.write("art/b.tga", "b");
    pods.dir.write("art/c.tga", "c");
    screen.onPresent = [&](int pass) {
        if (topTitle() == "Open\n\\ART") type("\r");
        quitAfter(10, pass);
    };
    char path[260] = "art\\b.tga";
    EXPECT_EQ(browseFile("Open", nullptr, path, sizeof path, 1), 1);
    EXPECT_STREQ(path, "ART\\B.TGA");

    char folder[260] = "art";  // a path naming a folder opens it
    EXPECT_EQ(browseFile("Open", "*.tga", folder, sizeof folder, 1), 1);
    EXPECT_STREQ(folder, "ART\\A.TGA");
}

TEST_F(FilePicker, PathsOfMatchingDiskFilesAreAddedInFull) {
    pods.dir.write("Data/Sub/one.txt", "1");
    pods.dir.write("Data/Sub/two.ini", "2");
    pods.dir.write("Data/Sub/deeper/three.txt", "3");
    CStrList paths;
    addFilePaths(paths, "DATA\\SUB", "*.txt");
    ASSERT_EQ(paths.count(), 1);
    char expected[kMaxPath];
    fullPathOrCopy(expected, "DATA\\SUB\\one.txt");
    EXPECT_STREQ(paths.get(0), expected);
    EXPECT_NE(std::string(expected).find("Sub"), std::string::npos) << "the disk's own spelling";
}

}  // namespace
