// A polygon set through its files: binary and model round trips, shapefile import and export
// read back by our reader, and the attribute table copy with its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/terrain/complexpolygon.h"
#include "core/terrain/shapefile.h"
#include "core/terrain/testing/polygon_rings.h"
#include "support/ownedfile.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {


// Binary mode keeps carriage returns as stored, so the tests can look for exact line ends and
// count bytes. A file that can't be opened gives an empty string.
std::string polygonFileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are written out before the
// code under test opens the file.
void writePolygonFile(const char* path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two squares sharing an edge, and a triangle far off; record indices 2, 1 and 3.
void fillSampleSet(CComplexPolygonSet& set) {
    // Both squares run counter-clockwise and share the edge from (10, 0) to (10, 10). The eleven
    // ring points cover nine positions, the vertex count a merged pool should have.
    const std::vector<SRingPoint> rings[] = {
        {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{40, 40}, {50, 40}, {45, 48}}};
    for (int i = 0; i < 3; ++i) {
        auto ring = makeRing(set, rings[i]);
        // With indices 2, 1, 3 at list positions 1, 2, 3, a test can tell a record chosen by index
        // from one chosen by position.
        ring->setRecordIndex(i == 0 ? 2 : i == 1 ? 1 : 3);
        // addPolygon stores a clone, so the ring made here may go away at the end of the pass.
        set.addPolygon(ring.get());
    }
}

// Each test in a folder of its own, which the fatal checks keep to as well.
class PolygonSetFiles : public testing::Test {
    // here_ is built from folder_.path(), so folder_ must stay declared first. Members are
    // destroyed in reverse order, so the folder object outlives the scope that works in it.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
};

void expectSameSetRings(const CComplexPolygonSet& a, const CComplexPolygonSet& b, const char* what,
                        bool withRecords) {
    // The assertion leaves this helper when the counts differ, so the loop doesn't index past the
    // shorter set. The calling test still goes on.
    ASSERT_EQ(a.polygonCount(), b.polygonCount()) << what;
    for (int i = 0; i < a.polygonCount(); ++i) {
        EXPECT_EQ(ringCoordinates(*a.polygonAt(i)), ringCoordinates(*b.polygonAt(i))) << what << " " << i;
        if (withRecords) {
            EXPECT_EQ(a.polygonAt(i)->recordIndex(), b.polygonAt(i)->recordIndex()) << what << " " << i;
        }
        EXPECT_GT(b.polygonAt(i)->signedArea(), 0.0) << what << " " << i;
    }
}

TEST_F(PolygonSetFiles, BinaryAndModelRoundTrips) {
    CComplexPolygonSet set;
    fillSampleSet(set);
    set.saveBinary("sample.pset");
    CComplexPolygonSet binary;
    binary.addVertex(SVector(99, 0, 99), true);  // replaced by the load
    binary.loadBinary("sample.pset");
    expectSameSetRings(set, binary, "binary", true);
    // Four, four and three ring points less the two shared ones give 9. The vertex added before
    // the load would make it 10 if it stayed.
    EXPECT_EQ(binary.vertexCount(), 9);
    // findVertex searches the pool by x, so a loaded pool has to be in ascending x order; equal
    // neighbours are allowed.
    for (int i = 1; i < binary.vertexCount(); ++i) EXPECT_LE(binary.vertexAt(i - 1)->x, binary.vertexAt(i)->x);
    // The shared edge is one pair of pool vertices in the copy too.
    EXPECT_EQ(binary.polygonAt(0)->vertexAt(0), binary.polygonAt(1)->vertexAt(1));

    set.saveModel("sample.mdl");
    CComplexPolygonSet model;
    model.loadModel("sample.mdl");
    expectSameSetRings(set, model, "model", false);  // a model has no records
    // The face lists the ring from its last vertex to its first.
    const std::string text = polygonFileBytes("models/sample.mdl");
    EXPECT_NE(text.find("\n3\r\n1,4,x\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 6), "0\r\n0\r\n");

    EXPECT_FATAL(binary.loadBinary("missing.pset"), "Could not open file .\\data\\missing.pset");
    EXPECT_FATAL(binary.saveBinary("..\\..\\..\\outside.pset"), "Could not save file .\\data\\..\\..\\..\\outside.pset");
    EXPECT_FATAL(model.loadModel("missing.mdl"), "Can't open file for reading");
    EXPECT_FATAL(model.saveModel("..\\..\\outside.mdl"), "Can't open file for saving");
}

TEST_F(PolygonSetFiles, LevelAndVehicleStreamsCarryNoPolygons) {
    CComplexPolygonSet set;
    fillSampleSet(set);
    for (const char* caller : {"levl", "sveh"}) {
        // writeBody asks the stream for its caller and, for either of these two, returns after the
        // clean-up without writing the pool or the polygons.
        CMemoryStream out(4096u, caller, 1, CStream::kTextMode);
        set.writeTo(out, nullptr, nullptr);
        // The length comes from tell(), so the search covers what was written and not the rest of
        // the 4096-byte buffer.
        const std::string text(out.getData(), out.tell());
        EXPECT_EQ(text.find("<vert>"), std::string::npos) << caller;
        EXPECT_EQ(text.find("<poly>"), std::string::npos) << caller;
        EXPECT_NE(text.find("<endo>"), std::string::npos) << caller;
    }
}

// Signed area of a shapefile ring; negative for clockwise.
double shapeRingArea(const SShapeRecord& record, int part) {
    // Shoelace sum over a ring stored with its closing point, so the last pair ends on the first
    // point again. The clockwise square (0,0), (0,10), (10,10), (10,0), (0,0) sums to -200 and
    // gives -100.
    double sum = 0;
    for (int i = record.parts[part]; i + 1 < record.parts[part + 1]; ++i)
        sum += record.points[i].x * record.points[i + 1].y - record.points[i + 1].x * record.points[i].y;
    return sum / 2;
}

TEST_F(PolygonSetFiles, ExportedShapefilesReadBackWithClockwiseRings) {
    CComplexPolygonSet set;
    fillSampleSet(set);
    // The given extension is replaced by those of the three files. The flag asks for the attribute
    // table; with false, further down, no .dbf appears.
    set.exportShapefile("coast.xyz", true);
    for (const char* name : {"coast.shp", "coast.shx", "coast.dbf"}) EXPECT_TRUE(std::filesystem::exists(name)) << name;

    OwnedFile file(std::fopen("coast.shp", "rb"));
    ASSERT_TRUE(file);
    std::vector<SShapeRecord> records;
    std::vector<std::int32_t> numbers;
    SShapeHeader header;
    ASSERT_TRUE(readShapeRecords(file.get(), kShapePolygon, records, &header, &numbers));
    // A shapefile header gives the file length in 16-bit words, hence the doubling to compare it
    // with bytes.
    EXPECT_EQ(header.fileLength * 2, static_cast<std::int64_t>(std::filesystem::file_size("coast.shp")));
    EXPECT_EQ(header.shapeType, kShapePolygon);
    EXPECT_EQ(header.xMin, 0.0);
    EXPECT_EQ(header.yMin, 0.0);
    // The far corner comes from the triangle alone: x from (50, 40) and y from (45, 48).
    EXPECT_EQ(header.xMax, 50.0);
    EXPECT_EQ(header.yMax, 48.0);
    ASSERT_EQ(records.size(), 3u);
    // Record numbers follow the order in the set from 1 up, whatever record indices the polygons
    // carry.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3}));
    for (const SShapeRecord& r : records) {
        EXPECT_EQ(r.numParts, 1);
        EXPECT_LT(shapeRingArea(r, 0), 0.0) << "an outer ring runs clockwise";
        EXPECT_EQ(r.points.front(), r.points.back());
    }
    // The index file is a 100-byte header and then 8 bytes for each record.
    EXPECT_EQ(std::filesystem::file_size("coast.shx"), 100u + 8u * 3u);

    // Read back: counter-clockwise again, the record numbers as indices, the closing point gone.
    CComplexPolygonSet back;
    back.importShapefile("coast.shp");
    ASSERT_EQ(back.polygonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.polygonAt(i)->recordIndex(), i + 1);
        EXPECT_EQ(back.polygonAt(i)->vertexCount(), set.polygonAt(i)->vertexCount());
        EXPECT_NEAR(back.polygonAt(i)->signedArea(), set.polygonAt(i)->signedArea(), 1e-9);
    }
    // The second record's shared edge reuses the first's vertices but for its own first point.
    EXPECT_EQ(back.vertexCount(), 4 + 3 + 3);

    // Into a folder, named as the program names paths.
    std::filesystem::create_directory("maps");
    set.exportShapefile("maps\\coast", true);
    for (const char* name : {"maps/coast.shp", "maps/coast.shx", "maps/coast.dbf"})
        EXPECT_TRUE(std::filesystem::exists(name)) << name;

    CComplexPolygonSet empty;
    empty.exportShapefile("none", false);
    const std::string bytes = polygonFileBytes("none.shp");
    ASSERT_EQ(bytes.size(), 100u);
    // Bytes 24 to 27 hold the file length, high byte first, in 16-bit words. A bare header of 100
    // bytes is 50 words, which fits in the last byte.
    EXPECT_EQ(static_cast<unsigned char>(bytes[27]), 50);
    EXPECT_FALSE(std::filesystem::exists("none.dbf"));

    EXPECT_FATAL(back.importShapefile("missing.shp"), "Could not load file missing.shp");
    EXPECT_FATAL(set.exportShapefile("..\\..\\..\\x.shp", false), "Could not open file ..\\..\\..\\x.shp");
}

// A dBASE table of one 5-byte field and the given records.
std::string dbfTable(const std::vector<std::string>& records, bool terminated = true) {
    std::string header(32, '\0');
    header[0] = 3;
    header[4] = static_cast<char>(records.size());
    // The header length: 32 bytes of header, 32 for the one field and 1 for the terminator. The
    // records start right after it.
    header[8] = 65;
    header[10] = 5;
    std::string field(32, '\0');
    field.replace(0, 4, "NAME");
    field[11] = 'C';
    field[16] = 5;
    std::string out = header + field;
    // The cut table ends after 64 bytes, one short of the header length it declares, so a reader
    // that trusts the header runs out of data.
    if (!terminated) return out;
    out += '\x0D';
    for (const std::string& r : records) out += r;
    return out + '\x1A';
}

TEST_F(PolygonSetFiles, AttributeTableCopiesEachPolygonsSourceRecord) {
    CComplexPolygonSet set;
    fillSampleSet(set);
    writePolygonFile("source.dbf", dbfTable({"AAAAA", "BBBBB", "CCCCC"}));
    // Record indices count from 1. Polygons with indices 2, 1 and 3 take BBBBB, AAAAA and CCCCC in
    // that order, and the output name's .txt becomes .dbf.
    set.exportDBF("source.dbf", "copy.txt");
    const std::string copy = polygonFileBytes("copy.dbf");
    EXPECT_EQ(copy, [] {
        std::string t = dbfTable({"BBBBB", "AAAAA", "CCCCC"});
        return t;
    }());

    struct STableRefusal {
        std::int32_t recordIndex;
        const char* message;
    };
    // 0 and 4 lie just outside the valid range 1 to 3. The message names the index less one, hence
    // -1 and 3.
    for (const STableRefusal& k : {STableRefusal{0, "Polygon -1 has a bad record index"},
                              STableRefusal{4, "Polygon 3 has a bad record index"}}) {
        CComplexPolygonSet bad;
        fillSampleSet(bad);
        bad.polygonAt(2)->setRecordIndex(k.recordIndex);
        EXPECT_FATAL(bad.exportDBF("source.dbf", "bad"), k.message);
    }
    writePolygonFile("open.dbf", dbfTable({"AAAAA"}, false));
    EXPECT_FATAL(set.exportDBF("open.dbf", "cut"), "Could not read whole amount");
    EXPECT_FATAL(set.exportDBF("missing.dbf", "cut"), "Can't open original DBF file");
    EXPECT_FATAL(set.exportDBF("source.dbf", "..\\..\\..\\cut"), "Can't open new DBF file");
}

}  // namespace
