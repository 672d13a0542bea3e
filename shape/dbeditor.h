// The navigation database editor: a full-screen console over the database files (.DBD data,
// .DBT templates, .DBI indexes, .DEX extracts) and the file tools behind its menu. It works on
// plain disk files named by path ("DATABASE\\AIRPORT.DBD") and asks its questions through the
// file manager's screens. Indexes are built in memory and written once.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/navdb/database.h"

// Names and paths as the console and the file tools both use them: upper-cased; with the
// extension from the last dot (or the first) on replaced.
std::string dbUpperCased(std::string s);
std::string dbWithExtension(const std::string& path, const char* extension, bool fromFirstDot = false);

class CDatabaseEditor {
public:
    static constexpr int kHeaderSize = CDatabase::kDataHeaderSize;
    static constexpr int kIndexHeaderSize = CDatabase::kIndexHeaderSize;
    static constexpr int kExtractHeaderSize = 40;
    static constexpr int kMaxRecordSize = 65536;

    // Index sets an import asks to rebuild.
    enum : int {
        kAirportSet = 1,
        kRunwaySet = 2,
        kCommSet = 4,
        kIlsSet = 8,
        kNavaidSet = 16,
        kWaypointSet = 64,
        kObstacleSet = 128,
    };

    CDatabaseEditor() = default;
    CDatabaseEditor(const CDatabaseEditor&) = delete;
    CDatabaseEditor& operator=(const CDatabaseEditor&) = delete;
    ~CDatabaseEditor() { closeData(); }

    // The console: the menu until Esc, then back to the tool that started it.
    static void run();
    void mainMenu();
    // One menu key; false for Esc.
    bool runMenuCommand(int key);

    // ---- file tools ----
    void readTemplate(const char* templatePath);
    int openForEdit(const char* dataPath, const char* templatePath);
    void createDatabase(const char* dataPath, const char* templatePath);
    void buildIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet);
    void buildJoinedIndex(const char* dataPath, const char* indexPath, const char* tag1, const char* tag2, int quiet);
    void buildCellIndex(const char* dataPath, const char* indexPath, const char* latTag, const char* lonTag,
                        int quiet);
    void buildLocalizerIndex(const char* dataPath, const char* indexPath, const char* latTag, const char* lonTag,
                             int quiet);
    void buildVorIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet);
    void buildNdbIndex(const char* dataPath, const char* indexPath, const char* tag, int quiet);
    void buildIdentIndex(const char* dataPath, const char* indexPath, const char* tag, const char* alternateTag,
                         int quiet);
    void buildAirportIndexes();
    void buildRunwayIndexes();
    void buildNavaidIndexes();
    void buildIlsIndexes();
    void buildCommIndexes();
    void buildWaypointIndexes();
    void buildObstacleIndexes();
    // The sets of an import's bits, in the order their indexes depend on one another.
    void rebuildSets(int bits);
    void sortDatabase(const char* dataPath, const char* templatePath);
    void exportText(const char* dataPath, const char* templatePath);
    void exportMarked(const char* dataPath, const char* templatePath);
    int importExtract(const char* extractPath);
    void clearExportMarks(const char* dataPath, const char* templatePath);

    // ---- the record editor ----
    void editRecords(const char* dataPath, const char* templatePath);
    // One pass of the record editor's keys; false when it is to be left.
    bool handleRecordKeys();
    void drawFields(int first, int selected);
    // The first field the list shows with the selected one in view, for that many rows.
    static int firstShownField(int selected, int rows);
    std::string formatValue(int field) const;
    void editField(int field);
    // Stores typed text into a field of the record buffer as the entry would.
    void storeFieldText(int field, const char* input);
    void findRecord(int field);
    void deleteRecord();
    void insertRecord(std::uint32_t identifier);

    // ---- state, open for the console and its tests ----
    unsigned char header[kHeaderSize] = {};
    int fieldCount = 0;
    SDBField fields[CDatabase::kMaxFields];
    std::FILE* dataFile = nullptr;
    char name[32] = {};
    std::vector<unsigned char> record;
    std::int32_t currentRecord = 0;
    std::uint8_t newRecord = 0;
    int selectedField = 0;
    bool modified = false;

    std::int32_t recordCount() const;
    std::int32_t recordSize() const;
    std::uint32_t identifier() const;
    bool isMarked() const { return record.size() > 2 && (record[2] & 1) != 0; }

private:
    struct SKeySpec;
    void buildKeyed(const char* dataPath, const char* indexPath, const SKeySpec& spec, int quiet);
    bool readRecord(std::int32_t number);   // 1-based, into the record buffer
    bool writeRecord(std::int32_t number);  // the record buffer at its place
    bool writeHeader();
    // count records from record `from` moved to stand from record `to` (1-based).
    void moveRecords(std::int32_t from, std::int32_t count, std::int32_t to);
    // The header's record count set, stamped with the time and written.
    void storeCount(std::int32_t count);
    void closeData();
    // The header's record count held to what the open file holds.
    void clampCountToFile();
    int compareMasterKeys(const unsigned char* a, const unsigned char* b, bool withSecond) const;
    bool askDiscard();
    bool moveTo(std::int32_t number);

    int repeatKey_ = 0;
    std::int32_t repeatCountdown_ = 0;
    bool skipPass_ = false;
};
