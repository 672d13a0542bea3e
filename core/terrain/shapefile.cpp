/*
 * Reads and writes shapefile main files, and derives the .shx index and .dbf table from a finished
 * main file. Fields go through byte buffers one at a time, big-endian or little-endian as each
 * needs, so neither struct layout nor host byte order reaches the disk. Reading trusts lengths
 * only after comparing them with the bytes that remain, and polygon counts must fit their record
 * before arrays are sized. The two companion writers share one walk over the record headers, which
 * hands them a word offset and a length per record. Both write a provisional header first and
 * patch it once the records are counted.
 */
#include "core/terrain/shapefile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "support/gtfo.h"
#include "support/ownedfile.h"

#define SHAPE_GTFO(...) GTFO_AT("core\\shapefile", __LINE__, __VA_ARGS__)

namespace {

// Stores the most significant byte first: 0x01020304 becomes 01 02 03 04. Signed fields are cast
// to unsigned by the callers, so the shifts work on plain bits.
void putBig32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[3 - i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::int32_t getBig32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | p[i];
    return static_cast<std::int32_t>(v);
}
// The double's bits are copied into an integer with memcpy, which avoids aliasing trouble, then
// stored low byte first whatever the host order.
void putDouble(std::uint8_t* p, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
double getDouble(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

// The buffer holds four doubles, so count must not exceed 4; the callers here pass 4 for a box and
// 2 for a point.
bool writeDoubles(const double* values, int count, std::FILE* file) {
    std::uint8_t bytes[8 * 4];
    for (int i = 0; i < count; ++i) putDouble(bytes + 8 * i, values[i]);
    return writeWhole(bytes, 8, static_cast<std::size_t>(count), file);
}

bool writeBigPair(std::int32_t a, std::int32_t b, std::FILE* file) {
    std::uint8_t bytes[8];
    putBig32(bytes, static_cast<std::uint32_t>(a));
    putBig32(bytes + 4, static_cast<std::uint32_t>(b));
    return writeWhole(bytes, 1, 8, file);
}

// Bytes from the current position to the end; -1 when the file cannot seek.
std::int64_t bytesLeft(std::FILE* file) {
    // The end is found by seeking there, and the old position is then restored, so callers can go
    // on reading where they were.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end < here ? 0 : end - here;
}

// Calls `visit` with each record header of an open main file, the content skipped, from the
// first record to the end. False when the header is short or a record runs past the end.
template <class Visit>
bool walkRecordHeaders(std::FILE* main, Visit visit) {
    SShapeHeader header;
    // The bound is the real size of the file, not the length its header states. The stream must
    // stand at the start, since both the size and the header are taken from the current position.
    std::int64_t left = bytesLeft(main);
    if (left < shapeHeaderSize() || !readShapeHeader(header, main)) return false;
    left -= shapeHeaderSize();
    // Offsets count 16-bit words, so the first record is at 100 / 2 = 50. With 112 bytes of
    // content it takes (8 + 112) / 2 = 60 words, which puts the next record at 110.
    std::int64_t offset = shapeHeaderSize() / 2;
    while (left > 0) {
        SShapeRecordHeader record;
        if (left < kShapeRecordHeaderSize || !readRecordHeader(record, main)) return false;
        const std::int64_t content = 2 * static_cast<std::int64_t>(record.contentLength);
        // This comes before the visit, so a record cut off by the end of the file is never
        // reported. The offset test keeps the narrowing cast below from losing bits.
        if (content < 0 || content > left - kShapeRecordHeaderSize || offset > INT32_MAX) return false;
        if (std::fseek(main, static_cast<long>(content), SEEK_CUR) != 0) return false;
        if (!visit(static_cast<std::int32_t>(offset), record)) return false;
        left -= kShapeRecordHeaderSize + content;
        offset += (kShapeRecordHeaderSize + content) / 2;
    }
    return true;
}

// Closing flushes what is buffered: a failure there is a failed write.
bool closeWritten(OwnedFile& file) { return std::fclose(file.release()) == 0; }

}  // namespace

void putLittle32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::int32_t getLittle32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<std::int32_t>(v);
}

// A dot counts only after the last slash. "coast.v1.shp" loses just ".shp", while "out.d/coast"
// keeps its whole name because its dot belongs to the folder.
std::string companionName(const char* mainFileName, const char* extension) {
    std::string name = mainFileName;
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name + extension;
}

bool readWhole(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    if (std::fread(buffer, size, count, file) == count) return true;
    SHAPE_GTFO("Could not read whole amount");
    return false;
}

bool writeWhole(const void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    if (std::fwrite(buffer, size, count, file) == count) return true;
    SHAPE_GTFO("Could not read whole amount");
    return false;
}

void initShapeHeader(SShapeHeader& header) {
    header = SShapeHeader{};
    header.fileCode = kShapeFileCode;
    header.version = kShapeVersion;
}

// Nothing is stored in the header until all 100 bytes have arrived, so a short read leaves it
// unchanged. The file code, unused words and length are big-endian; the version, shape type and
// doubles are little-endian.
bool readShapeHeader(SShapeHeader& header, std::FILE* file) {
    std::uint8_t b[100];
    if (!readWhole(b, 1, sizeof b, file)) return false;
    header.fileCode = getBig32(b);
    for (int i = 0; i < 5; ++i) header.unused[i] = getBig32(b + 4 + 4 * i);
    header.fileLength = getBig32(b + 24);
    header.version = getLittle32(b + 28);
    header.shapeType = getLittle32(b + 32);
    // The order of these pointers is the order on disk, and writeShapeHeader must list the same
    // one. Eight doubles from byte 36 end exactly at byte 100.
    double* doubles[8] = {&header.xMin, &header.yMin, &header.xMax, &header.yMax,
                          &header.zMin, &header.zMax, &header.mMin, &header.mMax};
    for (int i = 0; i < 8; ++i) *doubles[i] = getDouble(b + 36 + 8 * i);
    return true;
}

bool writeShapeHeader(const SShapeHeader& header, std::FILE* file) {
    std::uint8_t b[100];
    putBig32(b, static_cast<std::uint32_t>(header.fileCode));
    for (int i = 0; i < 5; ++i) putBig32(b + 4 + 4 * i, static_cast<std::uint32_t>(header.unused[i]));
    putBig32(b + 24, static_cast<std::uint32_t>(header.fileLength));
    putLittle32(b + 28, static_cast<std::uint32_t>(header.version));
    putLittle32(b + 32, static_cast<std::uint32_t>(header.shapeType));
    const double doubles[8] = {header.xMin, header.yMin, header.xMax, header.yMax,
                               header.zMin, header.zMax, header.mMin, header.mMax};
    for (int i = 0; i < 8; ++i) putDouble(b + 36 + 8 * i, doubles[i]);
    return writeWhole(b, 1, sizeof b, file);
}

bool readRecordHeader(SShapeRecordHeader& header, std::FILE* file) {
    std::uint8_t b[8];
    if (!readWhole(b, 1, sizeof b, file)) return false;
    header.number = getBig32(b);
    header.contentLength = getBig32(b + 4);
    return true;
}

bool writeRecordHeader(const SShapeRecordHeader& header, std::FILE* file) {
    return writeBigPair(header.number, header.contentLength, file);
}

bool writeIndexRecord(const SShapeIndexRecord& record, std::FILE* file) {
    return writeBigPair(record.offset, record.contentLength, file);
}

std::int32_t readInt32(std::FILE* file) {
    std::uint8_t b[4];
    return readWhole(b, 1, sizeof b, file) ? getLittle32(b) : 0;
}

bool writeInt32(std::FILE* file, std::int32_t value) {
    std::uint8_t b[4];
    putLittle32(b, static_cast<std::uint32_t>(value));
    return writeWhole(b, 1, sizeof b, file);
}

// Empties the arrays but leaves the box and the counts as they were; clear() also keeps the
// vectors' capacity for reuse.
void initShapeRecord(SShapeRecord& record) {
    record.parts.clear();
    record.points.clear();
}

// Swapping with an empty temporary gives the memory back, which clear() does not. The counts stay,
// so readPolygonContent zeroes them itself.
void freeShapeRecord(SShapeRecord& record) {
    std::vector<std::int32_t>().swap(record.parts);
    std::vector<SShapePoint>().swap(record.points);
}

void copyShapeRecord(SShapeRecord& destination, const SShapeRecord& source) {
    std::memcpy(destination.box, source.box, sizeof destination.box);
    destination.numParts = source.numParts;
    destination.numPoints = source.numPoints;
    // Copies at most numParts starts, so the closing entry that reading adds is left out: parts
    // {0, 3, 6} with numParts 2 becomes {0, 3}. A negative count copies none.
    const auto parts = static_cast<std::size_t>(source.numParts < 0 ? 0 : source.numParts);
    destination.parts.assign(source.parts.begin(), source.parts.begin() + std::min(parts, source.parts.size()));
    destination.points = source.points;
}

// Widening before multiplying keeps the result exact for any pair of 32-bit counts; in 32 bits,
// 0x10000000 points times 16 would wrap to 0 and look small.
std::int64_t polygonContentSize(const SShapeRecord& record) {
    return 40 + 4 * static_cast<std::int64_t>(record.numParts) + 16 * static_cast<std::int64_t>(record.numPoints);
}

bool readPolygonContent(SShapeRecord& record, std::FILE* file, std::int64_t available) {
    freeShapeRecord(record);
    record.numParts = record.numPoints = 0;
    if (available < 0) available = bytesLeft(file);
    std::uint8_t b[40];
    if (available < 40 || !readWhole(b, 1, sizeof b, file)) return false;
    for (int i = 0; i < 4; ++i) record.box[i] = getDouble(b + 8 * i);
    // The counts are held apart until the arrays' bytes are read, so a refusal leaves the record
    // with zero counts and empty arrays. With 108 bytes available, 1 part and 4 points need 40 + 4
    // + 64 = 108 and pass; 5 points need 124 and are refused.
    SShapeRecord counts;
    counts.numParts = getLittle32(b + 32);
    counts.numPoints = getLittle32(b + 36);
    // Counts a hostile file sets are checked against its bytes before anything is allocated.
    if (counts.numParts < 0 || counts.numPoints < 0 || polygonContentSize(counts) > available) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(polygonContentSize(counts) - 40));
    if (!bytes.empty() && !readWhole(bytes.data(), 1, bytes.size(), file)) return false;
    record.numParts = counts.numParts;
    record.numPoints = counts.numPoints;
    record.parts.resize(static_cast<std::size_t>(record.numParts) + 1);
    for (std::int32_t k = 0; k < record.numParts; ++k) record.parts[k] = getLittle32(bytes.data() + 4 * k);
    // The closing entry gives the last part an end, so part k runs from parts[k] to parts[k + 1]
    // without a special case.
    record.parts[record.numParts] = record.numPoints;
    const std::uint8_t* p = bytes.data() + 4 * static_cast<std::size_t>(record.numParts);
    record.points.resize(static_cast<std::size_t>(record.numPoints));
    for (SShapePoint& point : record.points) {
        point.x = getDouble(p);
        point.y = getDouble(p + 8);
        p += 16;
    }
    return true;
}

bool writeShapeBox(const double box[4], std::FILE* file) { return writeDoubles(box, 4, file); }

// Writes in the order readPolygonContent reads, and the shape type must already have been written
// by the caller. The loop stops at numParts, so a record that was read does not write its closing
// entry.
bool writePolygonContent(const SShapeRecord& record, std::FILE* file) {
    if (!writeShapeBox(record.box, file) || !writeInt32(file, record.numParts) || !writeInt32(file, record.numPoints))
        return false;
    for (std::int32_t k = 0; k < record.numParts && k < static_cast<std::int32_t>(record.parts.size()); ++k)
        if (!writeInt32(file, record.parts[k])) return false;
    for (std::int32_t k = 0; k < record.numPoints && k < static_cast<std::int32_t>(record.points.size()); ++k) {
        const double xy[2] = {record.points[k].x, record.points[k].y};
        if (!writeDoubles(xy, 2, file)) return false;
    }
    return true;
}

bool readShapeRecords(std::FILE* file, std::int32_t shapeType, std::vector<SShapeRecord>& records,
                      SShapeHeader* header, std::vector<std::int32_t>* numbers) {
    SShapeHeader main;
    std::int64_t inFile = bytesLeft(file);
    if (inFile < shapeHeaderSize() || !readShapeHeader(main, file)) return false;
    if (header) *header = main;
    inFile -= shapeHeaderSize();
    // The smaller of the stated length and the real size wins. Bytes after the stated end are
    // ignored, and a stated length of 50 words or less yields no records and still succeeds.
    std::int64_t left = std::min<std::int64_t>(2 * static_cast<std::int64_t>(main.fileLength) - shapeHeaderSize(), inFile);
    while (left > 0) {
        SShapeRecordHeader recordHeader;
        if (left < kShapeRecordHeaderSize || !readRecordHeader(recordHeader, file)) return false;
        const std::int64_t content = 2 * static_cast<std::int64_t>(recordHeader.contentLength);
        // Content must at least hold the 4-byte shape type read next.
        if (content < 4 || content > left - kShapeRecordHeaderSize) return false;
        const long start = std::ftell(file);
        if (readInt32(file) == shapeType) {
            SShapeRecord record;
            if (!readPolygonContent(record, file, content - 4)) return false;
            records.push_back(std::move(record));
            if (numbers) numbers->push_back(recordHeader.number);
        }
        // A record of another type, or with room to spare, is passed over whole.
        if (std::fseek(file, start + static_cast<long>(content), SEEK_SET) != 0) return false;
        left -= kShapeRecordHeaderSize + content;
    }
    return true;
}

bool writeShapeIndex(const char* mainFileName) {
    OwnedFile main(std::fopen(mainFileName, "rb"));
    if (!main) return false;
    SShapeHeader header;
    if (bytesLeft(main.get()) < shapeHeaderSize() || !readShapeHeader(header, main.get())) return false;
    // Opened only once the main header has been read, because "wb" empties an index that already
    // exists.
    OwnedFile index(std::fopen(companionName(mainFileName, ".shx").c_str(), "wb"));
    if (!index || !writeShapeHeader(header, index.get())) return false;
    // The walk reads the header again and measures from the current position, so it must begin at
    // byte 0.
    std::rewind(main.get());
    std::int32_t records = 0;
    const bool whole = walkRecordHeaders(main.get(), [&](std::int32_t offset, const SShapeRecordHeader& record) {
        ++records;
        return writeIndexRecord({offset, record.contentLength}, index.get());
    });
    // Each index entry takes 8 bytes: three records give (24 + 100) / 2 = 62 words. The other
    // fields stay as copied from the main file.
    header.fileLength = (8 * records + shapeHeaderSize()) / 2;
    std::rewind(index.get());
    const bool written = writeShapeHeader(header, index.get());
    // The close stands first so that the short circuit cannot skip it. After a failed walk the
    // index still holds the entries written before it stopped.
    return closeWritten(index) && written && whole;
}

bool writeShapeTable(const char* mainFileName) {
    OwnedFile main(std::fopen(mainFileName, "rb"));
    if (!main) return false;
    OwnedFile table(std::fopen(companionName(mainFileName, ".dbf").c_str(), "wb"));
    if (!table) return false;
    std::uint8_t head[32 + 32 + 1] = {3, 99, 2, 10};
    // A placeholder count; the true one is written over these four bytes after the walk.
    putLittle32(head + 4, 1);
    // 65 is the size of this whole head, where the rows begin, and 9 is the length of one row.
    // Both must change if the field layout does.
    head[8] = 65;
    head[10] = 9;
    std::memcpy(head + 32, "ID", 2);
    head[32 + 11] = 'N';
    head[32 + 16] = 8;
    head[64] = 0x0D;
    if (!writeWhole(head, 1, sizeof head, table.get())) return false;
    std::int32_t records = 0;
    const bool whole = walkRecordHeaders(main.get(), [&](std::int32_t, const SShapeRecordHeader&) {
        char row[16];
        // A space, which marks the row as not deleted, then the ID right-aligned in 8 columns. IDs
        // count from 0, and the 9 bytes written leave out the terminator.
        std::snprintf(row, sizeof row, " %8d", static_cast<int>(records++));
        return writeWhole(row, 1, 9, table.get());
    });
    const std::uint8_t end = 0x1A;
    bool written = writeWhole(&end, 1, 1, table.get());
    written = written && std::fseek(table.get(), 4, SEEK_SET) == 0 && writeInt32(table.get(), records);
    return closeWritten(table) && written && whole;
}

// The operands are promoted to int, so the cast drops the bits above 16: 0x12AB gives 0x12AB12,
// then 0xAB12.
void swapBytes16(std::uint16_t& value) { value = static_cast<std::uint16_t>((value >> 8) | (value << 8)); }
