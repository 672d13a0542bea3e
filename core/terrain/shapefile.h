// ESRI shapefiles as the outline tools use them: the 100-byte main header (also the start of
// the .shx index), record headers, Polygon/PolyLine record content, the index file and a
// one-field dBASE table. Lengths and offsets in headers count 16-bit words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::int32_t kShapeFileCode = 9994;
constexpr std::int32_t kShapeVersion = 1000;
constexpr std::int32_t kShapePolyLine = 3;
constexpr std::int32_t kShapePolygon = 5;
constexpr int kShapeRecordHeaderSize = 8;

// The main header's fields, held in host order (the big-endian ones are swapped on transfer).
struct SShapeHeader {
    std::int32_t fileCode = 0;
    std::int32_t unused[5] = {};
    std::int32_t fileLength = 0;  // 16-bit words, header included
    std::int32_t version = 0;
    std::int32_t shapeType = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double zMin = 0, zMax = 0, mMin = 0, mMax = 0;
    bool operator==(const SShapeHeader&) const = default;
};

struct SShapeRecordHeader {
    std::int32_t number = 0;         // 1 for the first record
    std::int32_t contentLength = 0;  // 16-bit words: shape type and shape data
};

struct SShapeIndexRecord {
    std::int32_t offset = 0;  // of the record header in the main file, 16-bit words
    std::int32_t contentLength = 0;
};

struct SShapePoint {
    double x = 0;
    double y = 0;
    bool operator==(const SShapePoint&) const = default;
};

struct SShapeRecord {
    double box[4] = {};  // Xmin, Ymin, Xmax, Ymax
    std::int32_t numParts = 0;
    std::int32_t numPoints = 0;
    // After reading, one entry more than numParts holding numPoints: part k is
    // points[parts[k]] .. points[parts[k + 1] - 1].
    std::vector<std::int32_t> parts;
    std::vector<SShapePoint> points;
};

// Exactly count items or a fatal "Could not read whole amount"; false when short (a fatal
// handler may return).
bool readWhole(void* buffer, std::size_t size, std::size_t count, std::FILE* file);
bool writeWhole(const void* buffer, std::size_t size, std::size_t count, std::FILE* file);

void initShapeHeader(SShapeHeader& header);
bool readShapeHeader(SShapeHeader& header, std::FILE* file);
bool writeShapeHeader(const SShapeHeader& header, std::FILE* file);
constexpr int shapeHeaderSize() { return 100; }

bool readRecordHeader(SShapeRecordHeader& header, std::FILE* file);
bool writeRecordHeader(const SShapeRecordHeader& header, std::FILE* file);
bool writeIndexRecord(const SShapeIndexRecord& record, std::FILE* file);

// Little-endian 32-bit values; readInt32 gives 0 after a short read.
std::int32_t readInt32(std::FILE* file);
bool writeInt32(std::FILE* file, std::int32_t value);

void initShapeRecord(SShapeRecord& record);
void freeShapeRecord(SShapeRecord& record);
void copyShapeRecord(SShapeRecord& destination, const SShapeRecord& source);
// Bytes of the shape data after the shape type: 40 + 4 x parts + 16 x points.
std::int64_t polygonContentSize(const SShapeRecord& record);

// Reads the shape data after the shape type. Its part and point counts must fit in
// `available` bytes (the record's content less its shape type; negative: the rest of the
// file), else nothing is read and the record is left empty. False when refused or short.
bool readPolygonContent(SShapeRecord& record, std::FILE* file, std::int64_t available = -1);
bool writePolygonContent(const SShapeRecord& record, std::FILE* file);
bool writeShapeBox(const double box[4], std::FILE* file);

// Reads a whole main file: its header, then every record of `shapeType` (others are
// skipped whole). False when a record does not fit in the file; the records before it stay.
// `numbers`, when given, gets each kept record's number from its header.
bool readShapeRecords(std::FILE* file, std::int32_t shapeType, std::vector<SShapeRecord>& records,
                      SShapeHeader* header = nullptr, std::vector<std::int32_t>* numbers = nullptr);
// Little-endian 32-bit values, as the format's headers and dBASE tables keep them.
void putLittle32(std::uint8_t* p, std::uint32_t v);
std::int32_t getLittle32(const std::uint8_t* p);
// The name with the extension of its last path component (from its last '.') replaced, or added.
std::string companionName(const char* mainFileName, const char* extension);

// Write the .shx index / the .dbf table beside an existing .shp file. False when a file does
// not open, a main-file record runs past its end or a write fails.
bool writeShapeIndex(const char* mainFileName);
bool writeShapeTable(const char* mainFileName);

void swapBytes16(std::uint16_t& value);
