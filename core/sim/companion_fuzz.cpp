// Feeds arbitrary bytes to the exchange as the records a companion library fills: the first
// 16 as its desired time, the next 104 as its desired weather, the next 520 as its chat line
// (any of them short or missing). The time reaches a date the way the situation takes it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/sim/companion.h"
#include "support/testing/fuzz_testing.h"

namespace {

const std::uint8_t* input = nullptr;
std::size_t inputSize = 0;

void fill(void* record, std::size_t offset, std::size_t size) {
    if (offset >= inputSize) return;
    std::memcpy(record, input + offset, std::min(size, inputSize - offset));
}

void getTime(SCompanionTime* record, int) { fill(record, 0, sizeof *record); }
void getWeather(SCompanionWeather* record, int) { fill(record, 16, sizeof *record); }
int getChat(SCompanionChat* record, int) {
    fill(record, 120, sizeof *record);
    return 0;
}
void clear() {}

class FuzzHost : public CCompanionHost {
public:
    void fillState(SCompanionState&) override {}
    bool weatherExists() override { return true; }
    void setTime(const CQelTime& time) override {
        CQelTime later = time;
        later.addDuration(SDuration(0, 0, 0, 1, 0, 0, 0));
        int month = 0, day = 0, year = 0;
        later.getDate(month, day, year);
        sink += month + day + year;
    }
    void chatLine(const char* text) override { sink += static_cast<int>(std::strlen(text)); }
    int sink = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("companion");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = data;
    inputSize = size;
    FuzzHost host;
    CCompanionLibrary library(&host);
    SCompanionEntries entries;
    entries.GetDesiredTime = getTime;
    entries.ClearDesiredTime = clear;
    entries.GetDesiredWeather = getWeather;
    entries.ClearDesiredWeather = clear;
    entries.GetChatMessage = getChat;
    entries.ClearChatMessage = clear;
    library.bind(entries);
    library.exchange(true, 0);
    return 0;
}
