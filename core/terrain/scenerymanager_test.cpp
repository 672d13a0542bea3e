#include "core/terrain/scenerymanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "engine/testing/podbuilder.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SceneryFiles, TileFileNamesCarryGlobeTileLetterAndParities) {
    const struct {
        int x, z;
        char letter;
        const char* name;
    } cases[] = {
        {7, 9, 'A', "DATA\\D003004\\SCENERYA.S11"},
        {6, 9, 'B', "DATA\\D003004\\SCENERYB.S01"},
        {511, 200, 'C', "DATA\\D255100\\SCENERYC.S10"},
    };
    for (const auto& c : cases) {
        char out[64];
        sceneryTileFileName(c.x, c.z, c.letter, out);
        EXPECT_STREQ(out, c.name);
    }
}

TEST(SceneryFiles, ScnIsAddedOnlyToANameWithoutADot) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"town", "town.scn"},
                 {"town.scn", "town.scn"},
                 {"DATA\\D001002\\SCENERYA.S01", "DATA\\D001002\\SCENERYA.S01"},
                 {"a.b\\c", "a.b\\c"}};
    for (const auto& c : cases) {
        StringSB name;
        sceneryObjectFileName(c.in, name);
        EXPECT_STREQ(name.text(), c.out);
    }
}

TEST(SceneryFiles, ANewFileTakesTheFirstLetterNoPodHolds) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    podtesting::PodContent content;
    content.members = {{"DATA\\D003004\\SCENERYA.S11", "x"},
                       {"DATA\\D003004\\SCENERYA.S01", "x"},
                       {"DATA\\D003004\\SCENERYB.S01", "x"}};
    ASSERT_TRUE(podtesting::writeBytes(std::filesystem::path(folder.path()) / "s.pod", podtesting::buildPod3(content)));
    CPod pods;
    char error[256];
    ASSERT_EQ(pods.mount("s.pod", error), 1) << error;
    // A file on disk only does not count: it is reused.
    std::filesystem::create_directories("DATA/D003004");
    std::ofstream("DATA/D003004/SCENERYA.S00") << "x";
    const struct {
        int x, z;
        const char* name;
    } cases[] = {
        {7, 9, "DATA\\D003004\\SCENERYB.S11"},
        {6, 9, "DATA\\D003004\\SCENERYC.S01"},
        {6, 8, "DATA\\D003004\\SCENERYA.S00"},
    };
    for (const auto& c : cases) {
        char out[64];
        newSceneryTileFileName(&pods, c.x, c.z, out);
        EXPECT_STREQ(out, c.name);
    }
    char out[64];
    newSceneryTileFileName(nullptr, 7, 9, out);
    EXPECT_STREQ(out, "DATA\\D003004\\SCENERYA.S11");
}

TEST(SceneryFiles, SavingWritesTheFrameAndReplacesTheOldFileWhole) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    const char* path = "DATA\\D003004\\SCENERYA.S11";
    ASSERT_TRUE(writeSceneryObjectFile(path, [](CStream& s) {
        writeSceneryObjectHead(s, "tree");
        s.writeLine("body");
    }));
    const std::string first = readAll("DATA/D003004/SCENERYA.S11");
    EXPECT_NE(first.find("bgno"), std::string::npos);
    EXPECT_NE(first.find("BEGIN SCENERY"), std::string::npos);
    EXPECT_LT(first.find("wobj"), first.find("tree"));
    EXPECT_NE(first.find("endo"), std::string::npos);
    // A second save replaces the text whole; no temporary file is left beside it.
    ASSERT_TRUE(writeSceneryObjectFile(path, [](CStream& s) { s.writeLine("second"); }));
    const std::string second = readAll("DATA/D003004/SCENERYA.S11");
    EXPECT_EQ(second.find("tree"), std::string::npos);
    EXPECT_NE(second.find("second"), std::string::npos);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("DATA/D003004")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(SceneryFiles, ASaveBrokenOffKeepsTheOldFile) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories("DATA/D003004");
    std::ofstream("DATA/D003004/SCENERYA.S11") << "old scenery";
    // An object that fails while it writes itself: the old file is neither deleted nor cut.
    EXPECT_THROW(writeSceneryObjectFile("DATA\\D003004\\SCENERYA.S11",
                                        [](CStream& s) {
                                            s.writeLine("half");
                                            throw std::runtime_error("object failed");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(readAll("DATA/D003004/SCENERYA.S11"), "old scenery");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("DATA/D003004")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace
