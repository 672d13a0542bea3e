/*
 * Tests the shapefile code by writing small main files, sometimes damaging them, and checking both
 * what is read back and the raw bytes of the .shx and .dbf companions. makeRecord builds shapes
 * with predictable coordinates and writeMainFile lays them out as a complete main file, returning
 * the content lengths from which expected offsets are computed. Raw bytes are decoded by helpers
 * local to the tests, so a byte order that is wrong in both reading and writing still shows. Tests
 * that touch files use the fixture and relative names.
 */
#include "core/terrain/shapefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "support/ownedfile.h"
#include "support/testing/fatal_testing.h"

namespace {

// Binary mode keeps bytes such as 0x0D and 0x1A as they are. A file that does not open gives an
// empty string, which the size checks then report.
std::string fileBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise be
// sign-extended and overwrite the higher bits.
std::int32_t big32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

std::int32_t little32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// A record of `parts` parts of `perPart` points each, with coordinates no two alike.
SShapeRecord makeRecord(int parts, int perPart, double seed) {
    SShapeRecord r;
    r.numParts = parts;
    r.numPoints = parts * perPart;
    // Only the starts are stored, without the closing entry that reading adds: 3 parts of 4 points
    // give {0, 4, 8}.
    for (int k = 0; k < parts; ++k) r.parts.push_back(k * perPart);
    for (int i = 0; i < r.numPoints; ++i) r.points.push_back({seed + i, -seed - 0.5 * i});
    r.box[0] = seed;
    // y falls while x rises, so Ymin comes from the last point and Ymax from the first. Seed 10
    // with 12 points gives x from 10 to 21 and y from -15.5 to -10.
    r.box[1] = -seed - 0.5 * (r.numPoints - 1);
    r.box[2] = seed + r.numPoints - 1;
    r.box[3] = -seed;
    return r;
}

// The type decides which of the other two members is used: shape for polygons and polylines,
// otherBytes for the rest.
struct SWrittenRecord {
    std::int32_t type;
    SShapeRecord shape;  // Polygon/PolyLine content; otherwise `otherBytes` of data follow the type
    int otherBytes = 0;
};

// Writes a main file as an exporter does; returns each record's content length in words.
std::vector<std::int32_t> writeMainFile(const char* name, const std::vector<SWrittenRecord>& records) {
    OwnedFile f(std::fopen(name, "wb"));
    SShapeHeader header;
    initShapeHeader(header);
    header.shapeType = kShapePolygon;
    std::vector<std::int32_t> lengths;
    std::int64_t words = shapeHeaderSize() / 2;
    // The lengths need a pass of their own because the main header, written first, states the
    // total. One part of 4 points has (108 + 4) / 2 = 56 words of content, and the 4 added to the
    // total is the 8-byte record header.
    for (const SWrittenRecord& r : records) {
        const bool poly = r.type == kShapePolygon || r.type == kShapePolyLine;
        lengths.push_back(static_cast<std::int32_t>(((poly ? polygonContentSize(r.shape) : r.otherBytes) + 4) / 2));
        words += 4 + lengths.back();
    }
    header.fileLength = static_cast<std::int32_t>(words);
    writeShapeHeader(header, f.get());
    for (std::size_t i = 0; i < records.size(); ++i) {
        writeRecordHeader({static_cast<std::int32_t>(i + 1), lengths[i]}, f.get());
        writeInt32(f.get(), records[i].type);
        if (records[i].type == kShapePolygon || records[i].type == kShapePolyLine)
            writePolygonContent(records[i].shape, f.get());
        else
            for (int b = 0; b < records[i].otherBytes; ++b) std::fputc(0x41, f.get());
    }
    return lengths;
}

// Doubles are compared exactly, since their bits are stored unchanged and no rounding is allowed
// for.
void expectSameShape(const SShapeRecord& read, const SShapeRecord& written) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.box[i], written.box[i]);
    EXPECT_EQ(read.numParts, written.numParts);
    EXPECT_EQ(read.numPoints, written.numPoints);
    std::vector<std::int32_t> parts = written.parts;
    parts.push_back(written.numPoints);  // the extra entry reading adds
    EXPECT_EQ(read.parts, parts);
    EXPECT_EQ(read.points, written.points);
}

class ShapeFileTest : public ::testing::Test {
protected:
    // Must be declared before `here`, whose initializer calls folder.path(); members are built in
    // declaration order and destroyed in reverse.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

TEST(ShapeFileSizes, ContentSizeAndLengthInWords) {
    // The third case works out as 40 + 4 x 3 + 16 x 12 = 244 bytes; with the 4-byte shape type
    // that is 248 bytes, or 124 words.
    struct Case {
        int parts, points;
        std::int64_t bytes, words;
    } cases[] = {{1, 4, 108, 56}, {0, 0, 40, 22}, {3, 12, 244, 124}};
    for (const Case& c : cases) {
        SShapeRecord r;
        r.numParts = c.parts;
        r.numPoints = c.points;
        EXPECT_EQ(polygonContentSize(r), c.bytes) << c.parts << " parts";
        EXPECT_EQ((polygonContentSize(r) + 4) / 2, c.words) << c.parts << " parts";
    }
}

TEST_F(ShapeFileTest, HeaderRoundTripsWithItsByteOrders) {
    SShapeHeader header;
    initShapeHeader(header);
    // Four different bytes, so any wrong byte order changes the value read at byte 24.
    header.fileLength = 0x01020304;
    header.shapeType = kShapePolyLine;
    header.xMin = -1.5;
    header.yMax = 2.25;
    header.mMax = 7;
    {
        // The inner scope ends the writing handle before the bytes are read, so nothing is still
        // waiting in its buffer.
        OwnedFile f(std::fopen("h.shp", "wb"));
        writeShapeHeader(header, f.get());
    }
    const std::string bytes = fileBytes("h.shp");
    ASSERT_EQ(bytes.size(), 100u);
    EXPECT_EQ(big32At(bytes, 0), 9994);
    EXPECT_EQ(big32At(bytes, 24), 0x01020304);
    EXPECT_EQ(little32At(bytes, 28), 1000);
    EXPECT_EQ(little32At(bytes, 32), 3);
    EXPECT_EQ(bytes.substr(4, 20), std::string(20, '\0'));
    SShapeHeader read;
    OwnedFile f(std::fopen("h.shp", "rb"));
    ASSERT_TRUE(readShapeHeader(read, f.get()));
    // The defaulted comparison covers every field, including those left at zero.
    EXPECT_EQ(read, header);
}

TEST_F(ShapeFileTest, RecordsWrittenReadBackTheSame) {
    // The seeds lie far enough apart that no x value occurs in two records, so records returned in
    // the wrong order would be noticed.
    const std::vector<SWrittenRecord> written = {{kShapePolygon, makeRecord(3, 4, 10)},
                                                 {kShapePolygon, makeRecord(1, 4, 100)},
                                                 {kShapePolygon, makeRecord(2, 5, 1000)}};
    writeMainFile("r.shp", written);
    OwnedFile f(std::fopen("r.shp", "rb"));
    std::vector<SShapeRecord> read;
    ASSERT_TRUE(readShapeRecords(f.get(), kShapePolygon, read));
    ASSERT_EQ(read.size(), 3u);
    ASSERT_EQ(read[0].parts.size(), 4u);
    // The fourth entry is the closing one: 3 parts of 4 points end at 12.
    EXPECT_EQ(read[0].parts[3], 12);
    for (std::size_t i = 0; i < 3; ++i) expectSameShape(read[i], written[i].shape);
}

TEST_F(ShapeFileTest, RecordsOfAnotherTypeAreSkippedWhole) {
    // A Point record (20 bytes of data) and a PolyLine between the polygons.
    const std::vector<SWrittenRecord> written = {{kShapePolygon, makeRecord(1, 4, 1)},
                                                 {1, {}, 16},
                                                 {kShapePolyLine, makeRecord(2, 3, 50)},
                                                 {kShapePolygon, makeRecord(2, 4, 9)}};
    // The PolyLine has the same layout as a polygon, so only its type keeps it out. A skip of the
    // wrong length would spoil the last polygon, which is compared in full.
    writeMainFile("m.shp", written);
    OwnedFile f(std::fopen("m.shp", "rb"));
    std::vector<SShapeRecord> read;
    ASSERT_TRUE(readShapeRecords(f.get(), kShapePolygon, read));
    ASSERT_EQ(read.size(), 2u);
    expectSameShape(read[0], written[0].shape);
    expectSameShape(read[1], written[3].shape);
}

TEST_F(ShapeFileTest, CountsBeyondTheRecordAreRefusedWithoutReading) {
    struct Case {
        // The first two cases would pass if the size were computed in 32 bits: 4 x 0x7fffffff
        // wraps to -4 and 16 x 0x10000000 to 0. The negative counts test the sign check, and {1,
        // 5} is just one point too many, 124 bytes against 108.
        std::int32_t parts, points;
    } cases[] = {{0x7fffffff, 1}, {1, 0x10000000}, {-1, 4}, {1, -4}, {1, 5}};
    for (const Case& c : cases) {
        // Content with room for one part of four points, whatever the counts say.
        SShapeRecord honest = makeRecord(1, 4, 3);
        writeMainFile("c.shp", {{kShapePolygon, honest}});
        {
            OwnedFile f(std::fopen("c.shp", "r+b"));
            // Skips the main header, the record header, the shape type and the four box doubles to
            // reach the part count at byte 144; the point count follows it.
            std::fseek(f.get(), 100 + 8 + 4 + 32, SEEK_SET);
            writeInt32(f.get(), c.parts);
            writeInt32(f.get(), c.points);
        }
        OwnedFile f(std::fopen("c.shp", "rb"));
        std::vector<SShapeRecord> read;
        EXPECT_FALSE(readShapeRecords(f.get(), kShapePolygon, read)) << c.parts << " " << c.points;
        EXPECT_TRUE(read.empty());

        // Starts out filled, so the checks below prove that a refusal clears old contents. The
        // seek goes to the box at byte 112, and 108 is the content of 112 bytes less its shape
        // type.
        SShapeRecord alone = makeRecord(2, 2, 0);
        std::fseek(f.get(), 100 + 8 + 4, SEEK_SET);
        EXPECT_FALSE(readPolygonContent(alone, f.get(), 108));
        EXPECT_EQ(alone.numParts, 0);
        EXPECT_TRUE(alone.parts.empty() && alone.points.empty());
    }
}

TEST_F(ShapeFileTest, ARecordRunningPastTheFileEndsTheReading) {
    writeMainFile("t.shp", {{kShapePolygon, makeRecord(1, 4, 1)}, {kShapePolygon, makeRecord(1, 4, 2)}});
    // Each record takes 8 + 112 bytes, so the cut leaves the second header whole and 102 of its
    // 112 content bytes. The main header still states the full length, so the real file size has
    // to stop the reading.
    std::filesystem::resize_file("t.shp", 100 + 2 * (8 + 112) - 10);
    OwnedFile f(std::fopen("t.shp", "rb"));
    std::vector<SShapeRecord> read;
    EXPECT_FALSE(readShapeRecords(f.get(), kShapePolygon, read));
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(ShapeFileTest, IndexHoldsEachRecordsOffsetAndLength) {
    // The content lengths come to 56, 10 and 74 words; the middle one is 16 bytes of data plus the
    // 4-byte type.
    const std::vector<std::int32_t> c = writeMainFile(
        "three.shp", {{kShapePolygon, makeRecord(1, 4, 1)}, {1, {}, 16}, {kShapePolygon, makeRecord(2, 3, 5)}});
    ASSERT_TRUE(writeShapeIndex("three.shp"));
    const std::string index = fileBytes("three.shx");
    ASSERT_EQ(index.size(), 124u);
    EXPECT_EQ(big32At(index, 0), 9994);
    EXPECT_EQ(big32At(index, 24), 62);
    EXPECT_EQ(little32At(index, 32), kShapePolygon);
    // Each record before adds its content and 4 words of header, giving 50, 110 and 124.
    const std::int32_t offsets[3] = {50, 54 + c[0], 58 + c[0] + c[1]};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(big32At(index, 100 + 8 * i), offsets[i]) << i;
        EXPECT_EQ(big32At(index, 104 + 8 * i), c[i]) << i;
    }
}

TEST_F(ShapeFileTest, IndexOfACutMainFileHoldsItsWholeRecordsAndFails) {
    const std::vector<std::int32_t> c =
        writeMainFile("cut.shp", {{kShapePolygon, makeRecord(1, 4, 1)}, {kShapePolygon, makeRecord(1, 4, 2)}});
    // Leaves the second record its header and 10 bytes of content, so the walk refuses it before
    // it is visited.
    std::filesystem::resize_file("cut.shp", 100 + 8 + 2 * c[0] + 8 + 10);
    EXPECT_FALSE(writeShapeIndex("cut.shp"));
    const std::string index = fileBytes("cut.shx");
    // One 8-byte entry follows the header, and the patched length agrees: 108 / 2 = 54 words, even
    // though the call failed.
    ASSERT_EQ(index.size(), 108u);
    EXPECT_EQ(big32At(index, 24), 54);
    EXPECT_EQ(big32At(index, 100), 50);
}

TEST_F(ShapeFileTest, TableHoldsOneIdPerRecord) {
    writeMainFile("three.shp",
                  {{kShapePolygon, makeRecord(1, 4, 1)}, {1, {}, 16}, {kShapePolygon, makeRecord(2, 3, 5)}});
    ASSERT_TRUE(writeShapeTable("three.shp"));
    const std::string table = fileBytes("three.dbf");
    // The head, three rows of 9 bytes and one end byte.
    ASSERT_EQ(table.size(), 65u + 3 * 9 + 1);
    const std::string head("\x03\x63\x02\x0a", 4);
    EXPECT_EQ(table.substr(0, 4), head);
    EXPECT_EQ(little32At(table, 4), 3);
    EXPECT_EQ(table[8], 65);
    EXPECT_EQ(table[10], 9);
    // The explicit length is needed because the name is padded with zero bytes, at which a plain C
    // string would stop.
    EXPECT_EQ(table.substr(32, 11), std::string("ID\0\0\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(table[43], 'N');
    EXPECT_EQ(table[48], 8);
    EXPECT_EQ(table[64], 0x0D);
    // IDs start at 0 although record numbers start at 1, and the Point record gets a row like the
    // others.
    EXPECT_EQ(table.substr(65, 27), std::string("        0") + "        1" + "        2");
    EXPECT_EQ(table.back(), 0x1A);
}

TEST_F(ShapeFileTest, CompanionNamesReplaceOrAddTheExtension) {
    // The dot in the folder name must not be taken for the start of an extension.
    std::filesystem::create_directory("out.d");
    struct Case {
        const char* main;
        const char* index;
        const char* table;
    } cases[] = {{"coast", "coast.shx", "coast.dbf"},
                 {"coast.v1.shp", "coast.v1.shx", "coast.v1.dbf"},
                 {"out.d/coast", "out.d/coast.shx", "out.d/coast.dbf"}};
    for (const Case& c : cases) {
        writeMainFile(c.main, {{kShapePolygon, makeRecord(1, 4, 1)}});
        EXPECT_TRUE(writeShapeIndex(c.main));
        EXPECT_TRUE(writeShapeTable(c.main));
        EXPECT_TRUE(std::filesystem::exists(c.index)) << c.main;
        EXPECT_TRUE(std::filesystem::exists(c.table)) << c.main;
    }
}

TEST_F(ShapeFileTest, WritersFailWhenAFileDoesNotOpen) {
    EXPECT_FALSE(writeShapeIndex("missing.shp"));
    EXPECT_FALSE(writeShapeTable("missing.shp"));
    // The main file is opened first, so its absence leaves no empty companion behind.
    EXPECT_FALSE(std::filesystem::exists("missing.shx"));
    EXPECT_FALSE(std::filesystem::exists("missing.dbf"));
    // The companion's name is taken by a folder: it cannot be opened for writing.
    writeMainFile("taken.shp", {{kShapePolygon, makeRecord(1, 4, 1)}});
    std::filesystem::create_directory("taken.shx");
    std::filesystem::create_directory("taken.dbf");
    EXPECT_FALSE(writeShapeIndex("taken.shp"));
    EXPECT_FALSE(writeShapeTable("taken.shp"));
}

TEST_F(ShapeFileTest, ShortTransfersAreFatal) {
    {
        OwnedFile f(std::fopen("short.shp", "wb"));
        // Ten bytes, well short of the 100 a header needs.
        std::fputs("0123456789", f.get());
    }
    OwnedFile f(std::fopen("short.shp", "rb"));
    SShapeHeader header;
    EXPECT_FATAL(readShapeHeader(header, f.get()), "Could not read whole amount");
    // The stream was opened for reading only, so the write transfers nothing. Both directions
    // report the same text.
    EXPECT_FATAL(writeInt32(f.get(), 1), "Could not read whole amount");
}

TEST(ShapeFileRecords, CopyIsDeepAndDropsTheExtraPartEntry) {
    SShapeRecord source = makeRecord(2, 3, 4);
    // Mimics a record that has been read, with parts {0, 3, 6}; the copy must stop after numParts
    // entries.
    source.parts.push_back(source.numPoints);
    SShapeRecord copy;
    initShapeRecord(copy);
    copyShapeRecord(copy, source);
    EXPECT_EQ(copy.parts, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(copy.points, source.points);
    // Changing the source after the copy shows that the two do not share point storage.
    source.points[0].x = 99;
    EXPECT_NE(copy.points[0].x, 99);
    freeShapeRecord(copy);
    EXPECT_TRUE(copy.parts.empty() && copy.points.empty());
}

TEST(ShapeFileRecords, SwapBytes16ExchangesTheBytes) {
    std::uint16_t v = 0x12AB;
    swapBytes16(v);
    EXPECT_EQ(v, 0xAB12);
}

}  // namespace
