// The flight planner's display caches: for every airport, navaid and waypoint of a navigation
// database only its position, key and map-symbol bits, kept in a file of fixed 56-byte
// records ("system\airports.dat", "system\navaids.dat", "system\waypoints.dat"). A cache is
// built from its database a few records per idle step and reused while the database's time
// of last change stays the same; the planner reads it by record index through one page of
// records in memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/math/position.h"
#include "support/stringsb.h"

class CDatabase;

enum class EDisplayCacheKind { kAirport, kNavaid, kWaypoint };

// One record as the planner sees it; the file image is 56 bytes, little-endian.
class DisplayData {
public:
    static constexpr int kFileSize = 56;

    virtual ~DisplayData() = default;
    virtual void assignPosition(const DisplayData& other) { position = other.position; }
    // All fields of another record of the same kind; of another kind only its position.
    virtual void assign(const DisplayData& other) { assignPosition(other); }
    // The whole file image, the bytes this kind does not use as 0.
    virtual void write(unsigned char* out) const;
    // From a file image; a key without its zero is cut to the field.
    virtual void read(const unsigned char* in);

    SPosition position;
};

class DisplayAirportData : public DisplayData {
public:
    void assign(const DisplayData& other) override;
    void write(unsigned char* out) const override;
    void read(const unsigned char* in) override;
    // From a 260-byte "airport" record.
    void build(const unsigned char* record);

    char key[10] = {};
    std::int8_t iconCategory = 0;
    std::uint8_t iconFlag = 0;
    std::uint8_t useClassFlag = 0;
};

class DisplayNavaidData : public DisplayData {
public:
    void assign(const DisplayData& other) override;
    void write(unsigned char* out) const override;
    void read(const unsigned char* in) override;
    // From a 129-byte "navaid" record.
    void build(const unsigned char* record);

    char key[12] = {};
    std::uint32_t typeBits = 0;
};

class DisplayWaypointData : public DisplayData {
public:
    void assign(const DisplayData& other) override;
    void write(unsigned char* out) const override;
    void read(const unsigned char* in) override;
    // From a 105-byte "waypoint" record.
    void build(const unsigned char* record);

    char key[10] = {};
    std::uint8_t flag = 0;
    std::uint32_t typeBits = 0;
};

// One cache per database. The page holds file images; a record is found by its index alone.
class SDisplayCache {
public:
    static constexpr int kHeaderSize = 28;
    static constexpr int kRecordsPerStep = 25;
    static constexpr std::uint32_t kPageRecords = 256;
    static constexpr std::uint32_t kMaxAge = 10;

    explicit SDisplayCache(EDisplayCacheKind kind) : kind_(kind) {}
    SDisplayCache(const SDisplayCache&) = delete;
    SDisplayCache& operator=(const SDisplayCache&) = delete;
    ~SDisplayCache() { close(); }

    // A Windows-style file name relative to the working folder; empty for an anonymous file.
    void open(const char* databaseName, const char* fileName);
    void idleStep();
    void importNext();
    std::uint32_t count() const;
    // A zero record when index is not held or cannot be read; out must be of the cache's kind.
    void getRecord(std::uint32_t index, DisplayData& out);
    void append(const DisplayData& record);
    void loadPage(std::uint32_t first, std::uint32_t last);
    void allocPage(std::uint32_t capacity);
    void writeBack();
    void writeHeader(bool complete);
    void release();
    void close();

    EDisplayCacheKind kind() const { return kind_; }
    int databaseRecordSize() const;

    CDatabase* database = nullptr;
    std::uint8_t opened = 0;
    StringSB fileName;
    std::FILE* file = nullptr;
    std::uint32_t recordCount = 0;
    std::uint8_t dirty = 0;
    std::uint32_t pageStart = 0;
    std::uint32_t pageCount = 0;
    std::uint32_t pageCapacity = 0;
    std::unique_ptr<unsigned char[]> page;  // pageCapacity file images
    std::uint32_t age = 0;

    // Reads of records from the file, for checking that held records are not read again.
    std::uint64_t fileReads() const { return fileReads_; }

private:
    void freePage();
    void closeDatabase();
    void finishImport();
    void bumpAge() { age = age + 1 < kMaxAge ? age + 1 : kMaxAge; }

    EDisplayCacheKind kind_;
    std::string diskPath_;   // the finished file
    std::string buildPath_;  // where a build is written until it is complete
    std::uint64_t fileReads_ = 0;
};
