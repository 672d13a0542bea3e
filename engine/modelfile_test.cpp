/*
 * Writes small model files into a temporary folder and checks what the reader makes of them:
 * extents, failure messages, refused lists, record sizes and the byte-order walk. The helpers
 * build the files word by word, and the fixture makes its folder current so that loadModelFile
 * finds them under "models". Whatever a test loads it also hands to freeModelStruct, including the
 * null of a refused file.
 */
#include "engine/modelfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

std::string words(const std::vector<std::int32_t>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
}

// A magnify record and one vertex list of the given vertices, then the end record.
std::string model(std::int32_t magnify, const std::vector<std::int32_t>& xyz) {
    std::vector<std::int32_t> w = {20, magnify, 2, 0, static_cast<std::int32_t>(xyz.size() / 3)};
    w.insert(w.end(), xyz.begin(), xyz.end());
    w.push_back(0);
    return words(w);
}

// A level-of-detail record naming another file.
std::string reference(const std::string& name) {
    // Zero-filled, so the name written at offset 24 is terminated as long as it is shorter than
    // its 256-byte field.
    std::string r(344, '\0');
    const std::int32_t op = 32;
    std::memcpy(r.data(), &op, 4);
    std::memcpy(r.data() + 24, name.data(), name.size());
    return r;
}

class ModelFileTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) { folder.write("models/" + name, bytes); }
    TempFolder folder;
    // Declared after folder because its initializer uses folder.path(); members are built in order
    // of declaration and destroyed in reverse, so this one goes first.
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(ModelFileTest, ExtentsScaleByMagnifyAfterDividingFirst) {
    // x from -2 to 65536, y 10..30, z -100..-100.
    write("box.bin", model(65536, {65536, 10, -100, -2, 30, -100}));
    std::int32_t* block = loadModelFile("box.bin");
    ASSERT_NE(block, nullptr);
    std::int32_t e[kExtentsCount];
    getModelExtents(e, block);
    freeModelStruct(block);
    // scale 65534; the product is shifted down, so every positive value loses a little.
    auto scaled = [](std::int64_t v) { return static_cast<std::int32_t>(v * 65534 >> 16); };
    // 10 becomes 9 because 10 * 65534 / 65536 is just under 10, while -100 rounds down to -100.
    // The mean x is (65536 - 2) / 2 = 32767 before scaling.
    const std::int32_t expected[kExtentsCount] = {-2, 9,    -100, 65534, 29, -100, scaled(32767),
                                                  19, -100, 0,    65534, 29, 100};
    // Entry 9, the radius, is only a 0 in the table and is checked on its own below.
    for (int i = 0; i < kExtentsCount; ++i) {
        if (i != 9) {
            EXPECT_EQ(e[i], expected[i]) << i;
        }
    }
    EXPECT_EQ(e[9], static_cast<std::int32_t>(std::lround(std::sqrt(65534.0 * 65534 + 29 * 29 + 100 * 100))));
}

TEST_F(ModelFileTest, AReferenceRecordTakesTheNamedFilesExtentsAndLoopsStop) {
    write("real.bin", model(65536, {256, 512, 768}));
    write("lod.bin", reference("real.bin"));
    write("loop.bin", reference("loop.bin"));
    std::int32_t* lod = loadModelFile("lod.bin");
    std::int32_t e[kExtentsCount] = {};
    getModelExtents(e, lod);
    freeModelStruct(lod);
    EXPECT_EQ(e[3], 255);  // 256 * 65534 >> 16
    EXPECT_EQ(e[4], 511);
    // Loading only reads the file; the loop is met in getModelExtents, which loads loop.bin again
    // at each level until the depth limit of 8 stops it.
    std::int32_t* loop = loadModelFile("loop.bin");
    EXPECT_FATAL(getModelExtents(e, loop), "Invalid model: loop.bin");
    freeModelStruct(loop);
}

TEST_F(ModelFileTest, LoadFailuresStopWithTheirMessages) {
    write("two.bin", words({2, 0, 0}));
    write("old.bin", words({38, 0, 0}));
    write("empty.bin", "");
    write("a.bin.txt", model(65536, {1, 2, 3}));
    write("short.bin", words({20, 65536, 2, 0, 1000, 1, 2, 3}));
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c :
         {Case{"house.t01", "modelStruct is no more!"}, Case{"house.Txt", "modelStruct is no more!"},
          Case{"two.bin", "Invalid model: two.bin"}, Case{"empty.bin", "Unable to get file size: empty.bin"},
          Case{"none.bin", "Unable to open model: none.bin"}}) {
        // A load that returned after its report would give null, which freeModelStruct accepts.
        // The house names need no file, as they are refused before the disk is touched.
        EXPECT_FATAL(freeModelStruct(loadModelFile(c.name)), c.message);
    }
    std::int32_t* text = loadModelFile("a.bin.txt");  // only the character after the first dot counts
    EXPECT_NE(text, nullptr);
    freeModelStruct(text);
    // validateMRGL refuses this list, so cut is null and the message ends with the empty name that
    // getModelExtents passes on.
    std::int32_t* cut = loadModelFile("short.bin");  // a vertex list reaching past the block
    std::int32_t e[kExtentsCount];
    EXPECT_FATAL(getModelExtents(e, cut), "Invalid model: ");
    freeModelStruct(cut);
}

// Lists that drawing could not walk are refused when read, not when drawn.
TEST_F(ModelFileTest, DisplayListsThatCannotBeDrawnAreRefusedWhenRead) {
    // After one complete list come four refused ones: 1000 vertices claimed with one present,
    // opcode 9 without a size, index 30000 in a record 5, and a record 29 with a count of 0.
    struct Case {
        const char* name;
        std::vector<std::int32_t> words;
        bool accepted;
    } cases[] = {
        {"fine.bin", {20, 65536, 2, 0, 3, 0, 0, 9, 1, 0, 9, 0, 1, 9, 5, 3, 0, 0, 0, 0, 0, 1, 2, 0}, true},
        {"cut.bin", {20, 65536, 2, 0, 1000, 1, 2, 3}, false},
        {"code.bin", {20, 65536, 9, 0, 0, 0}, false},
        {"index.bin", {20, 65536, 5, 3, 0, 0, 0, 0, 0, 1, 30000, 0}, false},
        {"frames.bin", {20, 65536, 29, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        write(c.name, words(c.words));
        std::int32_t* block = loadModelFile(c.name);
        EXPECT_EQ(block != nullptr, c.accepted) << c.name;
        freeModelStruct(block);
    }
}

TEST_F(ModelFileTest, RecordSizesFollowTheirCountWords) {
    struct Case {
        std::vector<std::int32_t> record;
        std::int64_t size;
    };
    // The records have three words because MRGLSize reads words 1 and 2 even when the size is
    // fixed. Opcode 29 with a count of 2 gives 32 * 2 + 28 = 92.
    const Case cases[] = {
        {{0, 0, 0}, 4},   {{2, 0, 5}, 72},  {{4, 0, 3}, 36},   {{59, 3, 0}, 36}, {{14, 4, 0}, 72},    {{22, 2, 0}, 16},
        {{29, 0, 2}, 92}, {{31, 0, 2}, 20}, {{32, 0, 0}, 344}, {{64, 0, 0}, 72}, {{20, 65536, 0}, 8}, {{13, 0, 0}, 24},
    };
    for (const Case& c : cases) EXPECT_EQ(MRGLSize(c.record.data()), c.size) << c.record[0];
    const std::int32_t bad[3] = {9, 0, 0};
    EXPECT_FATAL(MRGLSize(bad), "MRGLSize: Bad type : 9");
}

TEST_F(ModelFileTest, ByteOrderCheckStopsOnRecordsWithoutAConversion) {
    const std::vector<std::int32_t> fine = {20, 65536, 13, 0, 0, 0, 0, 0, 0, 0, 0};
    swapModelBytes(fine.data(), static_cast<std::int32_t>(fine.size() * 4));  // passes
    // Opcode 59 has a size, 24 bytes here, and so reaches the opcode check, while 9 below has none
    // and is stopped earlier by MRGLSize.
    const std::vector<std::int32_t> with59 = {20, 65536, 59, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FATAL(swapModelBytes(with59.data(), 48), "Need a new byteswap!");
    const std::vector<std::int32_t> with9 = {9, 0, 0};
    EXPECT_FATAL(swapModelBytes(with9.data(), 12), "MRGLSize: Bad type : 9");
}

}  // namespace
