// Feeds arbitrary bytes to the database editor's readers: the input is cut into a template, a
// data file and an extract (at the first two "\n----\n" marks); every index kind is built over
// them, the data file is written as text and the extract is merged into it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shape/dbeditor.h"
#include "shape/filemanager.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("dbeditor_fuzz");
    std::filesystem::create_directory("database");
    // Questions and progress go nowhere: there is no screen.
    static CFileManagerScreens silent;
    setFileManagerScreens(&silent);
    return 0;
}

namespace {

void put(const char* path, const std::string& bytes) {
    fuzztesting::writeWholeFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string part(const std::string& all, std::size_t from, std::size_t to) {
    if (from == std::string::npos) return {};
    return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) return 0;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::string mark = "\n----\n";
    const std::size_t a = all.find(mark);
    const std::size_t b = a == std::string::npos ? std::string::npos : all.find(mark, a + mark.size());
    put("database/FUZZ.DBT", part(all, 0, a));
    put("database/FUZZ.DBD", part(all, a == std::string::npos ? a : a + mark.size(), b));
    put("database/X.DEX", part(all, b == std::string::npos ? b : b + mark.size(), std::string::npos));
    CDatabaseEditor editor;
    const char* path = "database\\FUZZ.DBD";
    editor.readTemplate("database\\FUZZ.DBT");
    editor.buildIndex(path, "database\\A.DBI", "akey", 1);
    editor.buildJoinedIndex(path, "database\\B.DBI", "akey", "anam", 1);
    editor.buildCellIndex(path, "database\\C.DBI", "alat", "alon", 1);
    editor.buildLocalizerIndex(path, "database\\D.DBI", "alat", "nolo", 1);
    editor.buildVorIndex(path, "database\\E.DBI", "anam", 1);
    editor.buildNdbIndex(path, "database\\F.DBI", "akey", 1);
    editor.buildIdentIndex(path, "database\\G.DBI", "akey", "anam", 1);
    editor.exportText(path, "database\\FUZZ.DBT");
    editor.importExtract("database\\X.DEX");
    return 0;
}
