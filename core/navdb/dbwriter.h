// Writes navigation database files: templates, data files sorted by their master key, and
// indexes in every key form. The one writer behind the test fixtures, the benchmarks and the
// sample database generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDBFieldSpec {
    const char* tag;
    int offset;
    int length;
    char type;  // 'C' text, 'I' int32, 'D' double
    const char* description;
};

// kCountryPart keys a state by the two-letter country code that leads its key.
enum class EDBKeyForm {
    kSingle,
    kSingleVOR,
    kSingleNDB,
    kIdentAlternate,
    kJoined,
    kCell,
    kCellLocalizer,
    kCountryPart
};

struct SDBIndexSpec {
    const char* name;  // base name of the index file
    EDBKeyForm form;
    const char* field;
    const char* second;  // the alternate or joined field; null for none
};

struct SDBSchema {
    const char* name;  // base name of the data file
    std::uint32_t identifier;
    std::vector<SDBFieldSpec> fields;
    std::vector<SDBIndexSpec> indexes;

    int recordSize() const;
    const SDBFieldSpec* find(const char* tag) const;
};

// Our databases' layouts; the first field of each is its master key, at offset 4 but for the
// country and state databases.
const SDBSchema& airportSchema();
const SDBSchema& runwaySchema();
const SDBSchema& navaidSchema();
const SDBSchema& ilsSchema();
const SDBSchema& commSchema();
const SDBSchema& waypointSchema();
const SDBSchema& centerSchema();
// Countries (code, name) and their states (country code and state code joined, name); their
// master keys lie at offset 0.
const SDBSchema& countrySchema();
// Obstructions: 87-byte records with one cell index; not among allSchemas (no table names it).
const SDBSchema& obstructionSchema();
const SDBSchema& stateSchema();
// Airway segments between two fixes, split into the airway cells by splitAtsRoutes.
const SDBSchema& atsRouteSchema();
const std::vector<const SDBSchema*>& allSchemas();

using DBRecord = std::vector<unsigned char>;

DBRecord newRecord(const SDBSchema& schema);
// Field values by tag; false when the schema has no such field. Texts are cut to the field.
bool setRecordText(const SDBSchema& schema, DBRecord& record, const char* tag, const std::string& text);
bool setRecordInt(const SDBSchema& schema, DBRecord& record, const char* tag, std::int32_t value);
bool setRecordDouble(const SDBSchema& schema, DBRecord& record, const char* tag, double value);
std::string recordFieldText(const SDBSchema& schema, const DBRecord& record, const char* tag);

// Sorts by master key, keeping the order of equal keys.
void sortByMasterKey(const SDBSchema& schema, std::vector<DBRecord>& records);

// Disk paths. False when a file could not be written whole.
bool writeTemplateFile(const std::string& path, const SDBSchema& schema);
bool writeDataFile(const std::string& path, const SDBSchema& schema, const std::vector<DBRecord>& sortedRecords,
                   std::int32_t time);
bool writeIndexFile(const std::string& path, const SDBSchema& schema, const std::vector<DBRecord>& sortedRecords,
                    const SDBIndexSpec& index, std::int32_t time);
// NAME.DBT, NAME.DBD and every index of the schema into the folder; sorts the records.
bool writeDatabase(const std::string& folder, const SDBSchema& schema, std::vector<DBRecord>& records,
                   std::int32_t time);
