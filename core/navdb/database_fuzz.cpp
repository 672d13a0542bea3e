// Feeds arbitrary bytes to the database reader: the input is cut into a data file, a
// template and an index (at the first two "\n----\n" marks), which are then opened,
// searched, listed and copied out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/navdb/database.h"
#include "platform/testing/fuzz_folder.h"

namespace {
void put(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered =
        (fuzztesting::enterFreshFolder("database"), std::filesystem::create_directory("database"), true);
    (void)entered;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::string mark = "\n----\n";
    const std::size_t a = all.find(mark);
    const std::size_t b = a == std::string::npos ? std::string::npos : all.find(mark, a + mark.size());
    put("database/FUZZ.DBD", all.substr(0, a));
    put("database/FUZZ.DBT",
        a == std::string::npos
            ? ""
            : all.substr(a + mark.size(), b == std::string::npos ? std::string::npos : b - a - mark.size()));
    put("database/FUZZ.DBI", b == std::string::npos ? "" : all.substr(b + mark.size()));
    CDatabase db("fuzz", 0, 0x66757A7A, nullptr, 0);
    SDBSearchResult found = db.search("AB", 2, 0);
    SDBSearchResult every = db.listAll();
    SDBSearchResult containing = db.searchContaining("a", 50);
    SRecordArray records(db.recordSize() > 0 ? db.recordSize() : 1);
    records.load(db, found.unite(every).merge(containing));
    unsigned char record[300];
    char key[64] = "AB";
    db.findByMasterKey(key, record, sizeof record);
    db.rewind();
    while (db.nextRecord()) db.copyRecord(record, sizeof record);
    return 0;
}
