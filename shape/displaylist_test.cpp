/*
 * Checks the display-list writer and reader against exact words, listing text and messages. The
 * fixture provides the models folder and helpers that turn a written file back into words. The
 * writing tests fill designerModel, write a list and inspect the file; the reading tests pass
 * bytes to readBinaryDisplayList or a file name to loadBinary. The model is global, so it is
 * cleared between writing and reading back, which shows that the values come from the file.
 */
#include "shape/displaylist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shape/testing/designer_script.h"

namespace {

struct DisplayLists : designertesting::DesignerFixture {
    // writeDisplayList opens its files in this folder, so it has to exist before a test writes.
    DisplayLists() { std::filesystem::create_directories("models"); }
    // Opened in binary mode, so the \r\n line ends of a listing stay visible to the comparison.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::int32_t> words(const std::string& path) {
        const std::string bytes = read(path);
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            std::uint32_t u = 0;
            for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
            out.push_back(static_cast<std::int32_t>(u));
        }
        return out;
    }
    // Looks at all words, not just those in a record's type position, so an operand with the same
    // value counts too. The models have to be chosen with that in mind.
    static int countOf(const std::vector<std::int32_t>& w, std::int32_t type) {
        int n = 0;
        for (std::int32_t x : w) n += x == type;
        return n;
    }
    // A flat triangle facing -z: (0, 0, 0), (0, 2, 0), (2, 0, 0).
    static void flatTriangle(int colour) {
        vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
        designerModel.polygons[0] = polygon({0, 2, 1});
        designerModel.polygons[0].colour = colour;
        designerModel.polygonCount = 1;
    }
};

TEST_F(DisplayLists, ASmallModelIsWrittenRecordForRecord) {
    flatTriangle(5);
    ASSERT_TRUE(writeDisplayList("tri.bin", 'N', 5, 1, 'Y'));
    // In order: MAGNIFY at 1.0; a list of three vertices from 0, where 2 * 256 = 512; colour 5; a
    // type 25 facet with three corners, normal (0, 0, -1) as -65535 and distance 0; the corners 0,
    // 2, 1; and the end word.
    const std::vector<std::int32_t> expected = {20, 65536, 2, 0, 3, 0, 0, 0, 512, 0, 0, 0, 512, 0,
                                                10, 5,     25, 3, 0, 0, -65535, 0, 0, 2, 1, 0};
    EXPECT_EQ(words("models/tri.bin"), expected);

    designerModel.polygons[0].kind = 2;
    setDesignerName(designerModel.polygons[0].textureName, "skin.raw");
    // The second corner names vertex 2, so the listing shows it as 2,255,0, with the half cut off.
    designerModel.polygons[0].u[1] = 255.5f;
    ASSERT_TRUE(writeDisplayList("tri.asm", 'Y', 5, 0, 'Y'));
    const std::string listing = read("models/tri.asm");
    for (const char* line : {"; Model Display List\r\n", "\tinclude\t3d.inc\r\n\r\ncode\tsegment\r\n", "\tMAGNIFY\t65536\r\n\r\n",
                             "\tVLIST\t0,3\r\n\tVERTEX\t0,0,0\r\n\tVERTEX\t512,0,0\r\n", "\tZBUFFERPOLY\t0,3\r\n\r\n",
                             "\tTEXTURE\t\"skin.raw\"\r\n", "\tZFACET3TMAP\t0,0,-65535,0,0,0,0,2,255,0,1,0,0\r\n",
                             "\tRETURN\r\n\r\n\r\ncode\tends\r\n\tend\r\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
}

TEST_F(DisplayLists, TheScaleKeysGiveTheMagnificationAndVertexValues) {
    vertices({{10, -1.5f, 0}, {-0.3f, 2, 5}});
    // The largest coordinate is 10, so key 1 scales by 6.4: -1.5 * 6.4 * 256 = -2457.6 is cut to
    // -2457. Key 2 scales by 0.1, and 0.1 * 65536 = 6553.6 is cut to 6553.
    const struct {
        int key;
        std::int32_t magnify, x0, y0, x1;
    } cases[] = {
        {1, 419430, 16384, -2457, -491},  // 64 / 10
        {6, 262144, 10240, -1536, -307},  // 64 / 2^(3 + 1)
        {5, 65536, 2560, -384, -76},      // truncated toward zero
        {2, 6553, 256, -38, -7},          // 1 / largest x
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeDisplayList("s.bin", 'N', c.key, 1, 'Y'));
        const std::vector<std::int32_t> w = words("models/s.bin");
        ASSERT_GE(w.size(), 9u);
        // Word 1 is the MAGNIFY value, words 2 to 4 open the vertex list, 5 to 7 are the first
        // vertex and 8 is the x of the second.
        EXPECT_EQ(w[1], c.magnify) << c.key;
        EXPECT_EQ(w[5], c.x0) << c.key;
        EXPECT_EQ(w[6], c.y0) << c.key;
        EXPECT_EQ(w[8], c.x1) << c.key;
    }
    vertices({{0, 0, 0}});
    script(" ");
    EXPECT_FALSE(writeDisplayList("zero.bin", 'N', 1, 1, 'Y')) << "no extent to scale by";
    // The scale is tried before the file is opened, so a refusal must leave nothing behind.
    EXPECT_FALSE(std::filesystem::exists("models/zero.bin"));
    EXPECT_TRUE(shown("Unable to scale a model without size!"));
}

TEST_F(DisplayLists, ColoursAndTexturesAreWrittenOncePerRun) {
    vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    // Two flat polygons share colour 3 and need one COLOR record. The three textured ones need
    // three TEXTURE records, because a.raw and A.raw differ in case and do not form one run.
    const struct {
        int kind, colour;
        const char* texture;
    } polygons[] = {{1, 3, ""}, {1, 3, ""}, {2, 0, "b.raw"}, {2, 0, "a.raw"}, {2, 0, "A.raw"}};
    for (const auto& p : polygons) {
        designerModel.polygons[designerModel.polygonCount] = polygon({0, 2, 1}, p.kind, p.texture);
        designerModel.polygons[designerModel.polygonCount++].colour = p.colour;
    }
    ASSERT_TRUE(writeDisplayList("runs.bin", 'N', 5, 1, 'Y'));
    const std::vector<std::int32_t> w = words("models/runs.bin");
    EXPECT_EQ(countOf(w, kDlColor), 1);
    EXPECT_EQ(countOf(w, kDlTexture), 3) << "names compare exactly";
    EXPECT_EQ(countOf(w, kDlZTextureFacet), 3);
    EXPECT_STREQ(designerModel.polygons[4].textureName, "") << "the table stays sorted, untextured last";
    ASSERT_TRUE(writeDisplayList("plain.bin", 'N', 5, 1, 'N'));
    const std::vector<std::int32_t> plain = words("models/plain.bin");
    EXPECT_EQ(countOf(plain, kDlTexture), 0);
    EXPECT_EQ(countOf(plain, kDlZTextureFacet), 3) << "the facets stay textured";
}

TEST_F(DisplayLists, TheDepthKeysChooseTheFacetTypes) {
    flatTriangle(1);
    designerModel.polygons[1] = polygon({0, 2, 1}, 2, "t.raw");
    designerModel.polygonCount = 2;
    // X with Gouraud changes the flat type from 5 to 6 but leaves the textured one at 14, as
    // texturedType looks at the flag only for keys without their own case. H gives 14 for the
    // textured facet and still 25 for the flat one.
    const struct {
        int key;
        bool gouraud;
        std::int32_t textured, flat;
    } cases[] = {{'X', false, 14, 5}, {'X', true, 14, 6},  {'T', false, 17, 25}, {'R', false, 51, 25},
                 {'G', false, 52, 25}, {'H', false, 14, 25}, {'Z', false, 34, 25}, {'N', false, 24, 25},
                 {'Y', true, 41, 27}};
    for (const auto& c : cases) {
        designerModel.gouraud = c.gouraud;
        // Type 41 needs a corner with a non-zero normal besides the flag; without this step the Y
        // case could fall back to 24.
        computeVertexNormals();
        ASSERT_TRUE(writeDisplayList("d.bin", c.key, 5, 1, 'Y'));
        const std::vector<std::int32_t> w = words("models/d.bin");
        EXPECT_EQ(countOf(w, c.textured), c.textured == c.flat ? 2 : 1) << char(c.key);
        EXPECT_GE(countOf(w, c.flat), 1) << char(c.key);
    }
}

TEST_F(DisplayLists, ABinaryListReadsBackIntoTheTables) {
    vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 1, 1}});
    designerModel.polygons[0] = polygon({0, 2, 1}, 2, "skin.raw");
    designerModel.polygons[0].u[0] = 12.5f, designerModel.polygons[0].v[2] = 255.75f;
    designerModel.polygons[1] = polygon({3, 2, 1, 0});
    designerModel.polygons[1].colour = 9;
    designerModel.polygonCount = 2;
    // Key 1 brings the largest value, 2, to 64 with a scale of 32. The vertex is stored as 2 * 32
    // * 256 = 16384 and read back as 16384 / 256 / 32 = 2.
    ASSERT_TRUE(writeDisplayList("giant.bin", 'G', 1, 1, 'Y'));
    clearDesignerModel();
    const std::string bytes = read("models/giant.bin");
    std::string message;
    ASSERT_TRUE(readBinaryDisplayList(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), message));
    ASSERT_EQ(designerModel.vertexCount, 4);
    EXPECT_NEAR(designerModel.vertices[1].x, 2, 1e-4);
    ASSERT_EQ(designerModel.polygonCount, 2);
    const DesignerPolygon& p = designerModel.polygons[0];
    EXPECT_EQ(p.kind, 2);
    EXPECT_STREQ(p.textureName, "skin.raw");
    EXPECT_EQ(p.vertexIndex[1], 2);
    // 12.5 and 255.75 are whole numbers of 65536ths, so they survive the fixed point exactly.
    EXPECT_FLOAT_EQ(p.u[0], 12.5f);
    EXPECT_FLOAT_EQ(p.v[2], 255.75f);
    EXPECT_EQ(designerModel.polygons[1].colour, 9);
    EXPECT_EQ(designerModel.polygons[1].vertexCount, 4);

    // Key R turns the textured polygon into type 51, which the reader does not take. Sorting puts
    // it ahead of the flat one, so no facet has been stored when reading stops.
    ASSERT_TRUE(writeDisplayList("tree.bin", 'R', 1, 1, 'Y'));
    const std::string tree = read("models/tree.bin");
    EXPECT_FALSE(readBinaryDisplayList(reinterpret_cast<const std::uint8_t*>(tree.data()), tree.size(), message));
    EXPECT_EQ(message, "loadBinary: type 51 is not known");
    EXPECT_EQ(designerModel.polygonCount, 0) << "the textured facet comes first";
}

TEST_F(DisplayLists, ListsThatDoNotFitTheTablesStopReading) {
    const auto bytesOf = [](std::vector<std::int32_t> w) {
        std::string b;
        for (std::int32_t x : w)
            for (int k = 0; k < 4; ++k) b += static_cast<char>(static_cast<std::uint32_t>(x) >> (8 * k));
        return b;
    };
    // The counts are judged before the remaining length, so the first two cases give their message
    // although no vertices follow. In the fifth the list starts at 5, which makes corner 4 come
    // out as -1.
    const struct {
        std::vector<std::int32_t> words;
        const char* message;
    } cases[] = {
        {{2, 0, 30001}, "loadBinary: too many vertices (30001)"},
        {{2, 0, -1}, "loadBinary: too many vertices (-1)"},
        {{2, 0, 1, 0, 0, 0, 25, 17, 0, 0, 0, 0}, "loadBinary: a facet of 17 corners is not known"},
        {{2, 0, 1, 0, 0, 0, 25, 3, 0, 0, 0, 0, 0, 0, 1}, "loadBinary: corner 1 is outside the vertex list"},
        {{2, 5, 1, 0, 0, 0, 25, 3, 0, 0, 0, 0, 5, 5, 4}, "loadBinary: corner -1 is outside the vertex list"},
        {{20, 0, 2, 0, 1, 0, 0, 0}, "loadBinary: MAGNIFY 0 cannot scale"},
        {{99}, "loadBinary: type 99 is not known"},
        {{2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 3, 0, 0, 0, 0, 0, 1, 2, 2, 0, 1, 0, 0, 0},
         "loadBinary: a vertex list after 1 facets is not taken"},
    };
    for (const auto& c : cases) {
        const std::string b = bytesOf(c.words);
        std::string message;
        EXPECT_FALSE(readBinaryDisplayList(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), message));
        EXPECT_EQ(message, c.message);
    }
    const std::string cut = bytesOf({2, 0, 3, 0, 0});  // ends inside its record
    std::string message;
    // Three vertices are announced but two words follow, so the length check ends the loop: that
    // is a success with an empty table, not a stop.
    EXPECT_TRUE(readBinaryDisplayList(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size(), message));
    EXPECT_EQ(designerModel.vertexCount, 0);
}

TEST_F(DisplayLists, LoadingABinaryModelShowsItsSize) {
    flatTriangle(4);
    ASSERT_TRUE(writeDisplayList("shown.bin", 'N', 5, 1, 'Y'));
    clearDesignerModel();
    script("  ");
    EXPECT_EQ(loadBinary("shown.bin"), 1);
    EXPECT_EQ(designerModel.polygonCount, 1);
    // The engine's extent comes to 511 of 256ths, and 511 / 256 prints as 1.996094.
    EXPECT_TRUE(shown("X size : 1.996094")) << "2 ft in the engine's fixed point";
    EXPECT_TRUE(shown("Z size : 0.000000"));
    EXPECT_EQ(loadBinary("none.bin"), 0);
    EXPECT_TRUE(shown("loadBinary: Unable to read binary file: (none.bin)"));
}

}  // namespace
