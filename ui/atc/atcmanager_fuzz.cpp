// Feeds arbitrary bytes to the ATC manager as the sites a situation file holds (text), over a
// work folder whose database has Zylvane Valley; the sites read are completed, written back,
// listed and stepped until they end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/dbwriter.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"
#include "ui/atc/atcmanager.h"
#include "ui/atc/atcsite.h"

// Runs once, before the inputs. The database must be on disk by then, because a site set up with a
// key takes its airport from there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("atcmanager_fuzz");
    std::filesystem::create_directories("database");
    const SDBSchema& a = airportSchema();
    DBRecord airport = newRecord(a);
    setRecordText(a, airport, "akey", "XZVA");
    setRecordText(a, airport, "afaa", "ZVA");
    std::vector<DBRecord> airports{airport};
    const SDBSchema& r = runwaySchema();
    DBRecord runway = newRecord(r);
    setRecordText(r, runway, "rkey", "XZVA0624");
    setRecordText(r, runway, "rapt", "XZVA");
    setRecordText(r, runway, "beid", "06");
    setRecordText(r, runway, "reid", "24");
    setRecordInt(r, runway, "rlen", 6000);
    std::vector<DBRecord> runways{runway};
    if (!writeDatabase("database", a, airports, 1000) || !writeDatabase("database", r, runways, 1000)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs above 32768 bytes are skipped; the shift is done before the comparison.
    if (size > 1 << 15) return 0;
    // The stream wants a writable char buffer, so the input is copied, and the copy is declared
    // first to outlive the stream.
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "atcm", 1, CStream::kTextMode);
    CATCManager manager;
    manager.readFrom(stream, 1);
    manager.completeLoad();
    CCountingStream counting("atcm", 1, CStream::kTextMode);
    manager.writeTo(counting, nullptr, nullptr);
    StringList lines;
    manager.listSites(lines);
    // listSites appends one line for each site, so the two counts must match.
    if (lines.count() != manager.sites.size()) std::abort();
    // With the AI counts at zero, a site can survive the update only through a subscription, which
    // the loop below checks. A dt of 0 is enough, since removal does not depend on it.
    for (auto& site : manager.sites) site->aiReferences = 0;
    manager.update(0.0f);
    for (auto& site : manager.sites)
        if (site->subscriptionCount() == 0) std::abort();
    return 0;
}
