// The navigation database files: a data file of fixed-size records (.DBD), its text template
// (.DBT) and sorted index files (.DBI), all in the folder "database" of a pod or the disk.
// A CDatabase opens one data file with its template and one index, finds records by key and
// reads them by their byte offset; results carry offsets only and the record arrays copy the
// records out. Nothing is cached: every query opens, reads and closes the files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

struct SDBField {
    char tag[5] = {};
    std::int32_t offset = 0;
    std::int32_t length = 0;
    char type = 0;
    char description[83] = {};
};

struct SDBSearchResult;

class CDatabase {
public:
    static constexpr int kMaxFields = 100;
    static constexpr int kMaxDescription = 82;
    static constexpr int kDataHeaderSize = 56;
    static constexpr int kIndexHeaderSize = 68;

    struct FromTemplate {};

    // open: NAME.DBD with NAME.DBT and NAME.DBI. Flag bit 0 opens through openFileInFolder and
    // closes with fclose, else through openPodFileStream and closePodFileStream; both look the
    // files up in the pods and on disk.
    CDatabase(const char* name, int createIfMissing, std::uint32_t identifier, const char* mode, int flags);
    // openWithIndex: the same with the index file named apart.
    CDatabase(const char* name, const char* indexName, int createIfMissing, std::uint32_t identifier, const char* mode,
              int flags);
    // openFromTemplate: the template named apart, for data files that share one.
    CDatabase(FromTemplate, const char* name, const char* templateName, int createIfMissing, std::uint32_t identifier,
              const char* mode);
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    ~CDatabase();

    void close();
    void openIndex(const char* indexName);

    // Records whose key begins with the first keyLength bytes of key (0 or less: whole keys);
    // maxCount 0 is no limit.
    SDBSearchResult search(const void* key, int keyLength, int maxCount);
    SDBSearchResult searchContaining(const char* text, int maxCount);
    SDBSearchResult listAll();

    int getRecord(std::int32_t recordOffset, void* destination, int length);
    int findByMasterKey(const void* key, void* destination, int length);
    void rewind();
    int nextRecord();
    int copyRecord(void* destination, int maximum);
    // 1 when inserted; 0 when refused (length, duplicate) or when the file could not be
    // written, in which case neither the count nor the record buffer changes.
    int insertRecord(const void* record, int length, int allowDuplicate);
    int updateCurrentRecord(const void* record, int length);

    // Reads the record at an offset into the record buffer and makes it current; false when
    // it cannot be read whole. Used by the record arrays.
    bool readRecordAt(std::int32_t recordOffset);
    const unsigned char* recordBuffer() const { return record_; }

    bool isOpen() const { return data_ != nullptr; }
    bool hasIndex() const { return index_ != nullptr; }
    std::uint32_t identifier() const;
    std::int32_t recordCount() const { return recordCount_; }
    std::int32_t recordSize() const { return recordSize_; }
    std::int32_t time() const { return time_; }
    std::int32_t currentRecord() const { return current_; }
    std::int32_t indexEntryCount() const { return indexCount_; }
    int fieldCount() const { return fieldCount_; }
    const SDBField& field(int i) const { return fields_[i]; }

    std::int32_t firstMatchOnly = 0;

private:
    void openData(const char* name, const char* templateName, bool templateGiven, int createIfMissing,
                  std::uint32_t identifier, const char* mode, bool alwaysChosenOpener);
    std::FILE* openChosen(const char* name, const char* mode) const;
    void closeChosen(std::FILE* file) const;
    bool createDataFile(const char* name, const char* templateName, bool templateGiven, std::uint32_t identifier);
    void readTemplate(const char* name, bool fromTemplateName);
    bool readAt(std::FILE* file, long base, long offset, void* out, std::size_t count) const;
    bool readEntry(std::int32_t i, unsigned char* key, std::int32_t& offset) const;
    bool writeHeader();

    std::FILE* data_ = nullptr;
    std::FILE* index_ = nullptr;
    unsigned char* record_ = nullptr;
    std::int32_t current_ = 0;
    std::uint32_t flags_ = 0;
    unsigned char dataHeader_[kDataHeaderSize] = {};
    std::int32_t time_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t recordSize_ = 0;
    long dataBase_ = 0;
    std::int32_t indexCount_ = 0;
    std::int32_t entrySize_ = 0;
    std::int32_t keyLength_ = 0;
    long indexBase_ = 0;
    int fieldCount_ = 0;
    SDBField fields_[kMaxFields];
    mutable std::vector<unsigned char> entryBuffer_;  // one index entry, kept between reads
};

struct SDBSearchResult {
    char tag[5] = {};
    std::int32_t count = 0;
    std::int32_t elementSize = 0;  // 0 until an element was held
    std::int32_t capacity = 0;
    unsigned char* elements = nullptr;

    SDBSearchResult() = default;
    explicit SDBSearchResult(const CDatabase& database);
    explicit SDBSearchResult(std::uint32_t identifier);
    SDBSearchResult(const SDBSearchResult& other);
    SDBSearchResult(SDBSearchResult&& other) noexcept;
    SDBSearchResult& operator=(const SDBSearchResult& other) { return assign(other); }
    SDBSearchResult& operator=(SDBSearchResult&& other) noexcept;
    ~SDBSearchResult() { free(); }

    SDBSearchResult& assign(const SDBSearchResult& other);
    void free();
    void addOffset(const void* element, std::int32_t size);
    void addOffset(std::int32_t offset) { addOffset(&offset, 4); }
    std::int32_t offsetAt(std::int32_t i) const;
    void swap(std::int32_t i, std::int32_t j);

    SDBSearchResult unite(const SDBSearchResult& other) const;
    SDBSearchResult merge(const SDBSearchResult& other) const;
    SDBSearchResult subtract(const SDBSearchResult& other) const;
    SDBSearchResult intersect(const SDBSearchResult& other) const;
    SDBSearchResult first(std::int32_t n) const;

private:
    bool agrees(const SDBSearchResult& other) const;
    bool holds(const unsigned char* element) const;
    SDBSearchResult emptyLike() const;
};

// Raw records of one data file, copied out in a result's order.
class SRecordArray {
public:
    explicit SRecordArray(std::int32_t elementSize) : elementSize_(elementSize) {}
    SRecordArray(const SRecordArray&) = delete;
    SRecordArray& operator=(const SRecordArray&) = delete;
    ~SRecordArray() { free(); }

    // Only from a database whose record size is the array's; otherwise nothing is loaded.
    std::int32_t load(CDatabase& database, const SDBSearchResult& result);
    void* get(void* destination, std::int32_t i) const;
    const unsigned char* at(std::int32_t i) const { return data_ + static_cast<std::size_t>(i) * elementSize_; }
    void free();

    std::int32_t count() const { return count_; }
    std::int32_t elementSize() const { return elementSize_; }

private:
    unsigned char* data_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t elementSize_;
};

template <int Size>
class STypedRecordArray : public SRecordArray {
public:
    static constexpr int kSize = Size;
    STypedRecordArray() : SRecordArray(Size) {}
    STypedRecordArray(CDatabase& database, const SDBSearchResult& result) : SRecordArray(Size) {
        load(database, result);
    }
};

using SAirportRecordArray = STypedRecordArray<260>;
using SRunwayRecordArray = STypedRecordArray<271>;
using SNavaidRecordArray = STypedRecordArray<129>;
using SILSRecordArray = STypedRecordArray<130>;
using SCountryRecordArray = STypedRecordArray<63>;
using SStateRecordArray = STypedRecordArray<71>;
using SWaypointRecordArray = STypedRecordArray<105>;
using SObstructionRecordArray = STypedRecordArray<87>;
using SCommRecordArray = STypedRecordArray<104>;

// Little-endian field readers for records.
std::int32_t recordInt(const unsigned char* record, int offset);
double recordDouble(const unsigned char* record, int offset);
// One template line "tttt,offset,length,type,description" into the field; false when the
// tag and numbers are not there (the field is then left as it was).
bool parseTemplateLine(const char* line, SDBField& field);
// The text of a field, up to its first NUL or its length.
void recordText(const unsigned char* record, int offset, int length, char* out);
// Key text compared over at most n bytes, stopping at the first NUL, as unsigned bytes.
int compareKeyText(const unsigned char* a, const unsigned char* b, std::int32_t n);

// Where a record goes among count records sorted by key, found by halving. compare(i) orders
// the new record against record i (0-based): negative before it, 0 the same key; nothing when
// record i cannot be read, which ends the search with nothing.
struct SKeyPlace {
    std::int32_t position = 0;  // 0..count
    bool found = false;         // a record of the same key stands at the place
};
template <class Compare>
std::optional<SKeyPlace> findKeyPlace(std::int32_t count, Compare compare) {
    std::int32_t lo = 0, hi = count - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const std::optional<int> c = compare(mid);
        if (!c) return std::nullopt;
        if (*c == 0) return SKeyPlace{mid, true};
        if (*c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return SKeyPlace{lo, false};
}
