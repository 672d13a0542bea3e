// Feeds arbitrary bytes to the ATC centre reader as its three shapefile files: the input is
// cut into "centerdb.shx", "centerdb.shp" and "centerdb.dbf" at the first two "\n----\n"
// marks. A fixed index lists records 1 to 3 and a few that no file holds; a fresh centre
// database then looks up some points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/math/position.h"
#include "core/navdb/centerdb.h"
#include "core/navdb/centerwriter.h"
#include "support/testing/fuzz_testing.h"

namespace {

void putCentreFile(const char* name, const std::string& bytes) {
    fuzztesting::writeWholeFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("centerdb_fuzz");
    std::filesystem::create_directory("database");
    CQuadTreeIndex index;
    index.root = std::make_unique<CQuadTreeIndexNode>();
    index.root->region = CFloatRegion(-180, -90, 180, 90);
    index.root->nodeNumber = 1;
    setLeafRecords(*index.root, {1, 2, 3, 0, -1, 0x7fffffff, 2});
    if (!writeQuadTreeIndex("database", index)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::string mark = "\n----\n";
    const std::size_t a = all.find(mark);
    const std::size_t b = a == std::string::npos ? std::string::npos : all.find(mark, a + mark.size());
    putCentreFile("database/centerdb.shx", all.substr(0, a));
    putCentreFile("database/centerdb.shp", a == std::string::npos ? "" : all.substr(a + mark.size(), b - a - mark.size()));
    putCentreFile("database/centerdb.dbf", b == std::string::npos ? "" : all.substr(b + mark.size()));
    CCenterDatabase db;
    const double points[][2] = {{47.05, 8.15}, {47.05, 8.15}, {0, 0}, {-89, 179}};
    for (const auto& p : points) {
        CFreq frequency;
        char name[kCenterNameLength + 1 + 8];
        std::memset(name, 'x', sizeof name);
        name[sizeof name - 1] = 0x5a;
        if (db.find(p[0], p[1], frequency, name) && std::strlen(name) > kCenterNameLength) std::abort();
        if (name[sizeof name - 1] != 0x5a) std::abort();
    }
    return 0;
}
