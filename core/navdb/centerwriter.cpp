/*
 * Writes centre boundaries as a shapefile with its index and attribute table, and separately the
 * quad-tree index that points into them. Shapes and table rows are written in the order of the
 * centres given, so shape n, row n and record number n in a leaf mean the same centre. A leaf is
 * filled by setLeafRecords before the tree is handed to writeQuadTreeIndex. Failures come back as
 * false, and files already written stay.
 */
#include "core/navdb/centerwriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/navdb/quadtree.h"
#include "core/terrain/complexpolygon.h"
#include "support/ownedfile.h"

namespace {

// Field layout of a centre record: deletion flag, then these.
struct SCenterField {
    const char* name;
    char type;
    std::uint8_t length;
};
// The order and lengths must match the format string in writeCenterTable. They put NAME at 1 + 9 =
// 10 and FREQ at 10 + 32 + 30 = 72.
constexpr SCenterField kCenterFields[] = {{"ID", 'N', 9}, {"NAME", 'C', 32}, {"TYPE", 'C', 30}, {"FREQ", 'C', 8}};
constexpr int kCenterRecordLength = 1 + 9 + 32 + 30 + 8;

// Lowest byte first: 161 in two bytes becomes A1 00.
void putCentreLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Joins the rings into one list of points, with the start of each ring in parts. Two closed
// rectangles give ten points and the starts 0 and 5.
SShapeRecord centreShape(const SCenterBoundary& centre) {
    SShapeRecord r;
    // The box starts inside out, so the first point replaces all four sides.
    r.box[0] = r.box[1] = 1e300;
    r.box[2] = r.box[3] = -1e300;
    for (const auto& ring : centre.rings) {
        r.parts.push_back(static_cast<std::int32_t>(r.points.size()));
        for (const SShapePoint& p : ring) {
            r.points.push_back(p);
            r.box[0] = std::min(r.box[0], p.x);
            r.box[1] = std::min(r.box[1], p.y);
            r.box[2] = std::max(r.box[2], p.x);
            r.box[3] = std::max(r.box[3], p.y);
        }
    }
    r.numParts = static_cast<std::int32_t>(r.parts.size());
    r.numPoints = static_cast<std::int32_t>(r.points.size());
    // An end mark after the last start, so that ring i runs from parts[i] to parts[i + 1]. It is
    // added after numParts is taken and is not counted there.
    r.parts.push_back(r.numPoints);
    return r;
}

// The header stands first in the file but needs the total length and extent, so all shapes are
// built before anything is written.
bool writeCenterShapes(const std::string& path, const std::vector<SCenterBoundary>& centres) {
    OwnedFile shp(std::fopen(path.c_str(), "wb"));
    if (!shp) return false;
    SShapeHeader header;
    initShapeHeader(header);
    header.shapeType = kShapePolygon;
    std::vector<SShapeRecord> shapes;
    // Shapefile lengths count 16-bit words. A one-ring rectangle has 128 content bytes with its
    // type, so 64 words, and takes 68 with the record header.
    std::int64_t words = shapeHeaderSize() / 2;
    for (const SCenterBoundary& c : centres) {
        shapes.push_back(centreShape(c));
        const SShapeRecord& s = shapes.back();
        words += (kShapeRecordHeaderSize + 4 + polygonContentSize(s)) / 2;
        // The first shape's box is taken as it is; what the header held before is no extent and
        // must not enter the minimum.
        header.xMin = shapes.size() == 1 ? s.box[0] : std::min(header.xMin, s.box[0]);
        header.yMin = shapes.size() == 1 ? s.box[1] : std::min(header.yMin, s.box[1]);
        header.xMax = shapes.size() == 1 ? s.box[2] : std::max(header.xMax, s.box[2]);
        header.yMax = shapes.size() == 1 ? s.box[3] : std::max(header.yMax, s.box[3]);
    }
    header.fileLength = static_cast<std::int32_t>(words);
    bool ok = writeShapeHeader(header, shp.get());
    for (std::size_t i = 0; ok && i < shapes.size(); ++i) {
        const SShapeRecordHeader h{static_cast<std::int32_t>(i + 1),
                                   static_cast<std::int32_t>((polygonContentSize(shapes[i]) + 4) / 2)};
        ok = writeRecordHeader(h, shp.get()) && writeInt32(shp.get(), kShapePolygon) &&
             writePolygonContent(shapes[i], shp.get());
    }
    // The file is closed whatever ok says, and a close that fails to write the last bytes counts
    // as failure. The release keeps the owner from closing it again.
    return std::fclose(shp.release()) == 0 && ok;
}

bool writeCenterTable(const std::string& path, const std::vector<SCenterBoundary>& centres) {
    OwnedFile dbf(std::fopen(path.c_str(), "wb"));
    if (!dbf) return false;
    constexpr int kFields = sizeof kCenterFields / sizeof kCenterFields[0];
    // 32 bytes, 32 for each of the four fields and the end mark: 161 bytes.
    std::vector<std::uint8_t> head(32 + 32 * kFields + 1, 0);
    head[0] = 3;
    head[1] = 125;  // 2025-01-01, the generator's fixed date
    head[2] = 1;
    head[3] = 1;
    putCentreLittle(&head[4], static_cast<std::uint32_t>(centres.size()), 4);
    putCentreLittle(&head[8], static_cast<std::uint32_t>(head.size()), 2);
    putCentreLittle(&head[10], kCenterRecordLength, 2);
    for (int f = 0; f < kFields; ++f) {
        std::uint8_t* d = &head[32 + 32 * f];
        std::memcpy(d, kCenterFields[f].name, std::strlen(kCenterFields[f].name));
        d[11] = static_cast<std::uint8_t>(kCenterFields[f].type);
        d[16] = kCenterFields[f].length;
    }
    head.back() = 0x0D;
    bool ok = std::fwrite(head.data(), 1, head.size(), dbf.get()) == head.size();
    int id = 0;
    for (const SCenterBoundary& c : centres) {
        // One byte more than a record, for the terminating null that is not written to the file.
        char row[kCenterRecordLength + 1];
        const int n =
            std::snprintf(row, sizeof row, " %9d%-32.32s%-30.30s%8.3f", ++id, c.name.c_str(), "CENTER", c.mhz);
        // Text is padded or cut to its width, but a number can outgrow it: 12345.678 needs nine
        // characters, n becomes 81 and the table is refused.
        ok = ok && n == kCenterRecordLength &&
             std::fwrite(row, 1, kCenterRecordLength, dbf.get()) == static_cast<std::size_t>(kCenterRecordLength);
    }
    ok = ok && std::fputc(0x1A, dbf.get()) != EOF;
    return std::fclose(dbf.release()) == 0 && ok;
}

}  // namespace

std::vector<SShapePoint> rectangleRing(double west, double south, double east, double north) {
    return {{west, south}, {east, south}, {east, north}, {west, north}, {west, south}};
}

// The order matters: the shape index is made from the path of the main file, which must be
// complete and closed by then.
bool writeCenterBoundaries(const std::string& folder, const std::vector<SCenterBoundary>& centres) {
    const std::string shp = folder + "/centerdb.shp";
    return writeCenterShapes(shp, centres) && writeShapeIndex(shp.c_str()) &&
           writeCenterTable(folder + "/centerdb.dbf", centres);
}

void setLeafRecords(CQuadTreeIndexNode& leaf, const std::vector<std::int32_t>& records) {
    leaf.leaf = 1;
    leaf.recordList = records;
    leaf.recordCount = static_cast<std::int32_t>(records.size());
    leaf.shapes = std::make_unique<CComplexPolygonSet>();
    // Numbers are taken as given, with repeats, zeros and negatives, so that a test can build a
    // leaf naming records that do not exist.
    for (std::int32_t r : records) {
        CComplexPolygon* shape = leaf.shapes->NewPolygon(leaf.shapes.get());
        shape->setRecordIndex(r);
        leaf.shapes->appendPolygon(shape);
    }
}

bool writeQuadTreeIndex(const std::string& folder, const CQuadTreeIndex& index) {
    OwnedFile file(std::fopen((folder + "/centerdb.qti").c_str(), "wb"));
    if (!file) return false;
    {
        CFileStream stream(file.get(), "ndex", 1, CStream::kBinaryMode);
        const_cast<CQuadTreeIndex&>(index).writeTo(stream, nullptr, nullptr);
    }
    return std::fclose(file.release()) == 0;
}
