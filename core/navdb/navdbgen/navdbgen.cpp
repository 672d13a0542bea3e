// Writes the navigation database files from a hand-made table (see core/navdb/dbtable.h).
// Every file carries one fixed time, so the same table always gives the same bytes.
//
//   navdbgen <table> <output folder>
#include <cstdio>
#include <fstream>

#include "core/navdb/dbtable.h"

int main(int argc, char** argv) {
    constexpr std::int32_t kFixedTime = 1735689600;  // 1 January 2025, 00:00 UTC
    if (argc != 3) {
        std::fprintf(stderr, "usage: navdbgen <table> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "navdbgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    if (!readNavTable(in, records, error) || !writeNavTables(argv[2], records, kFixedTime, error)) {
        std::fprintf(stderr, "navdbgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
