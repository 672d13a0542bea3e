// A polygon set's files: the binary stream file, the text model, and shapefile import and
// export with the attribute table copied beside it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/terrain/complexpolygon.h"
#include "core/terrain/shapefile.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"

namespace {

// A model file names at most this many vertices or polygons: a count beyond is damage.
constexpr int kMaxModelItems = 1 << 22;

}  // namespace

void CComplexPolygonSet::saveBinary(const char* name) {
    OwnedFile file(openFileInFolder("data", name, "wb"));
    if (!file) {
        GTFO("Could not save file .\\data\\%s", name);
        return;
    }
    // The stream is declared after the file, so it is destroyed before the file closes.
    CFileStream stream(file.get(), "pset", 0, CStream::kBinaryMode);
    writeTo(stream, nullptr, nullptr);
}

void CComplexPolygonSet::loadBinary(const char* name) {
    // The set is emptied before the open, so a file that cannot be opened leaves it empty;
    // loadModel clears only after a successful open.
    clear();
    OwnedFile file(openPodFileStream("data", name, "rb"));
    if (!file) {
        GTFO("Could not open file .\\data\\%s", name);
        return;
    }
    CFileStream stream(file.get(), "pset", 0, CStream::kBinaryMode);
    // The object's begin tag, then its body up to the end tag.
    stream.readTag(*this);
    readFrom(stream, 1);
}

void CComplexPolygonSet::saveModel(const char* name) {
    // Saving changes the set: the clean-up runs on it, before the counts and the vertices are
    // written out.
    cleanUp();
    OwnedFile file(openFileInFolder("models", name, "w"));
    if (!file) {
        GTFO("Can't open file for saving");
        return;
    }
    std::FILE* f = file.get();
    std::fprintf(f, "%d\n", vertexCount());
    for (uint32_t i = 1; i <= pool_.count(); ++i) {
        const SComplexVertex& v = *pool_.at(i);
        std::fprintf(f, "%lf,%lf,%lf\n", v.x, v.y, v.z);
    }
    std::fprintf(f, "%d\n", polygonCount());
    for (uint32_t i = 1; i <= polygons_.count(); ++i) polygons_.at(i)->writeModelFace(f);
    // loadModel stops after the faces and does not read these two zeros.
    std::fprintf(f, "%d\n%d\n", 0, 0);
}

void CComplexPolygonSet::loadModel(const char* name) {
    OwnedFile file(openFileInFolder("models", name, "r"));
    if (!file) {
        GTFO("Can't open file for reading");
        return;
    }
    clear();
    std::FILE* f = file.get();
    int vertices = 0;
    // A short or malformed file ends the load without a message, and what was read before stays in
    // the set.
    if (std::fscanf(f, "%d", &vertices) != 1) return;
    // Forced: the pool keeps the file's order, which the faces address.
    for (int k = 0; k < std::min(vertices, kMaxModelItems); ++k) {
        SVector v;
        if (std::fscanf(f, "%lf,%lf,%lf", &v.x, &v.y, &v.z) != 3) return;
        addVertex(v, true);
    }
    int polygons = 0;
    if (std::fscanf(f, "%d\n", &polygons) != 1) return;
    for (int k = 0; k < std::min(polygons, kMaxModelItems); ++k) {
        CComplexPolygon* polygon = NewPolygon(this);
        if (!polygon) return;
        const bool read = polygon->readModelFace(f);
        if (read) addPolygonChecked(polygon, kSelfIntersectionLimit);
        // The polygon was only a carrier for the face; the set must hold its own copy, as this one
        // is deleted whether added or not.
        delete polygon;
        if (!read) return;
    }
}

void CComplexPolygonSet::importShapefile(const char* path) {
    OwnedFile file(openPodFileStream("", path, "rb"));
    if (!file) {
        GTFO("Could not load file %s", path);
        return;
    }
    std::vector<SShapeRecord> records;
    std::vector<std::int32_t> numbers;
    // A record that does not fit the file ends the import; the ones before it stay.
    readShapeRecords(file.get(), kShapePolygon, records, nullptr, &numbers);
    // `numbers` runs parallel to `records`. Nothing is cleared first, so the import adds to what
    // the set holds.
    for (std::size_t i = 0; i < records.size(); ++i) addShapeRecord(records[i], numbers[i]);
}

void CComplexPolygonSet::exportShapefile(const char* name, bool withTable) {
    const std::string mainName = companionName(name, ".shp");
    OwnedFile file(openPodFileStream("", mainName.c_str(), "wb"));
    if (!file) {
        GTFO("Could not open file %s", mainName.c_str());
        return;
    }
    std::FILE* f = file.get();
    SShapeHeader header;
    initShapeHeader(header);
    // Written now to reserve its place; the length and box are known only after the records, when
    // it is overwritten.
    if (!writeShapeHeader(header, f)) return;
    std::int64_t length = shapeHeaderSize();
    double box[4] = {};
    SShapeRecord record;
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        const CComplexPolygon* polygon = polygons_.at(i);
        polygon->toShapeRecord(record);
        // The set keeps rings counter-clockwise; the format's outer rings run clockwise.
        if (polygon->signedArea() > 0) std::reverse(record.points.begin(), record.points.end());
        // The first polygon replaces the zeros, which would otherwise pull the box to the origin;
        // an empty set keeps them.
        if (i == 1) {
            std::copy(record.box, record.box + 4, box);
        } else {
            box[0] = std::min(box[0], record.box[0]);
            box[1] = std::min(box[1], record.box[1]);
            box[2] = std::max(box[2], record.box[2]);
            box[3] = std::max(box[3], record.box[3]);
        }
        // The 4 bytes are the shape type, written ahead of the polygon content. Lengths in the
        // format count 16-bit words, so 128 bytes are stored as 64. The record's header is left
        // out here but counted in the file's length.
        const std::int64_t content = polygonContentSize(record) + 4;
        const SShapeRecordHeader recordHeader{static_cast<std::int32_t>(i), static_cast<std::int32_t>(content / 2)};
        if (!writeRecordHeader(recordHeader, f) || !writeInt32(f, kShapePolygon) || !writePolygonContent(record, f))
            return;
        length += kShapeRecordHeaderSize + content;
    }
    header.fileLength = static_cast<std::int32_t>(length / 2);
    header.shapeType = kShapePolygon;
    header.xMin = box[0];
    header.yMin = box[1];
    header.xMax = box[2];
    header.yMax = box[3];
    std::rewind(f);
    if (!writeShapeHeader(header, f)) return;
    // Closing by hand shows a failed final flush and completes the file before the index is built
    // from it. The release keeps OwnedFile from closing it twice.
    if (std::fclose(file.release()) != 0) {
        GTFO("Could not open file %s", mainName.c_str());
        return;
    }
    // The index and table go beside the main file, wherever the lookup put it.
    std::string disk;
    if (!diskPathForWriting("", mainName.c_str(), disk) || !writeShapeIndex(disk.c_str())) {
        GTFO("Could not open file %s", companionName(name, ".shx").c_str());
        return;
    }
    if (withTable && !writeShapeTable(disk.c_str())) GTFO("Could not open file %s", companionName(name, ".dbf").c_str());
}

// Builds a table with one record per polygon, in the set's order, copied from the source by record
// index. Pieces cut from one polygon carry the same index, so their record is repeated for each.
void CComplexPolygonSet::exportDBF(const char* sourcePath, const char* newName) {
    const std::string tableName = companionName(newName, ".dbf");
    OwnedFile source(openPodFileStream("", sourcePath, "rb"));
    if (!source) {
        GTFO("Can't open original DBF file");
        return;
    }
    OwnedFile table(openPodFileStream("", tableName.c_str(), "wb"));
    if (!table) {
        GTFO("Can't open new DBF file");
        return;
    }
    std::FILE* in = source.get();
    std::FILE* out = table.get();
    unsigned char header[32];
    if (!readWhole(header, sizeof header, 1, in)) return;
    const std::int32_t sourceRecords = getLittle32(header + 4);
    // Bytes 10 and 11 hold the length low byte first: 0x2C, 0x01 gives 44 + 256 = 300.
    const int recordLength = header[10] | (header[11] << 8);
    // Only the record count changes; the field layout, and with it the record length, stays as in
    // the source.
    putLittle32(header + 4, static_cast<std::uint32_t>(polygonCount()));
    if (!writeWhole(header, sizeof header, 1, out)) return;
    // Field descriptors up to the terminator; a table that ends first is cut short.
    for (;;) {
        const int next = std::fgetc(in);
        if (next == EOF) {
            GTFO("Could not read whole amount");
            return;
        }
        if (next == 0x0D) break;
        // The byte read ahead belongs to the next descriptor, so it goes back before the 32 are
        // read.
        std::ungetc(next, in);
        unsigned char descriptor[32];
        if (!readWhole(descriptor, sizeof descriptor, 1, in) || !writeWhole(descriptor, sizeof descriptor, 1, out))
            return;
    }
    const unsigned char terminator = 0x0D;
    if (!writeWhole(&terminator, 1, 1, out)) return;
    std::vector<unsigned char> buffer;
    try {
        buffer.resize(static_cast<std::size_t>(recordLength));
    } catch (const std::bad_alloc&) {
        GTFO("Can't allocate memory for a DBF record");
        return;
    }
    // Just past the terminator, where record 0 starts.
    const long dataStart = std::ftell(in);
    for (uint32_t i = 1; i <= polygons_.count(); ++i) {
        // Record indices count from 1 and the table's offsets from 0: index 3 at 300 bytes a
        // record is read at dataStart + 600. Index 0 becomes -1 and is refused below.
        const std::int32_t index = polygons_.at(i)->recordIndex() - 1;
        // The source holds records 0 .. count - 1 only.
        if (index < 0 || index >= sourceRecords) {
            GTFO("Polygon %d has a bad record index", index);
            return;
        }
        if (std::fseek(in, dataStart + static_cast<long>(index) * recordLength, SEEK_SET) != 0) {
            GTFO("Could not read whole amount");
            return;
        }
        if (recordLength > 0 &&
            (!readWhole(buffer.data(), buffer.size(), 1, in) || !writeWhole(buffer.data(), buffer.size(), 1, out)))
            return;
    }
    // The end-of-file mark that closes a DBF table.
    const unsigned char end = 0x1A;
    writeWhole(&end, 1, 1, out);
}
