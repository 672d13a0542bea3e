// ReadDataBlockItems (entry 508) of a 32-item block against the same 32 'getd' requests made
// directly, each answered by a subsystem of the user's vehicle. "ratio" is the time per block
// read through the entry over the time of the 32 direct requests, measured side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/datablockstore.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "platform/testing/temp_folder.h"
#include "sdk/datablock.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace datablock_bench {

// Both the block file and the direct messages are built from this count, so one block read and one
// pass over the messages ask for the same 32 tags.
constexpr int kItems = 32;

// Answers every 'getd' with its data tag's low byte.
class CAnswering : public CEventHandler {
public:
    // Returns 0 for a message of another kind, leaving it unanswered, and 1 once the reply has
    // been written into the message itself.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData) return 0;
        message.answerInt(this, message.addressPart(kAddressDataTag) & 0xFF);
        return 1;
    }
};

// Item 7 gives "v007": four characters and the terminator fill the buffer exactly. Tags stay
// distinct up to 999; 1000 would be cut to "v100" and repeat item 100.
std::string dataTagOf(int i) {
    char text[5];
    std::snprintf(text, sizeof text, "v%03d", i);
    return text;
}

class BlockWorld {
public:
    BlockWorld() : current_(folder_.path()) {
        startSituation();
        fillHostApi(table_);
        previousMaker_ = setDataBlockMaker(&sdkDataBlockMaker());
        vehicle_ = new CVehicle("plan");
        situation->addObject(vehicle_);
        previousCurrent_ = gCurrentObject;
        gCurrentObject = vehicle_;
        // The vehicle is given the address of a member, so the situation is stopped in the
        // destructor's body, while that member still exists.
        vehicle_->addReceiver(&answering_);
        std::ofstream file("bench.blk", std::ios::binary);
        file << "<bgno>\n";
        // Each item carries its tag twice, as its own name and as the DATATAG the read asks the
        // vehicle for.
        for (int i = 0; i < kItems; ++i)
            file << "<dDef>\n"
                 << dataTagOf(i) << "\n<bgno>\n<type>\nINT\n<user>\nDATATAG,'" << dataTagOf(i) << "'\n<endo>\n";
        file << "<endo>\n";
        // Closing flushes the buffered text to disk, which must happen before the block is opened
        // by name below.
        file.close();
        for (int i = 0; i < kItems; ++i) {
            // Target, type and tag are set once here, so the timed loop over these messages only
            // sends requests and reads replies.
            auto& message = direct_.emplace_back(static_cast<CEventHandler*>(vehicle_));
            message.dataType = msgtype::intType;
            message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTagOf(i).c_str())));
        }
        read_ = reinterpret_cast<ZylDataBlockItemsFn>(table_[kHostReadDataBlockItems]);
        open_ = reinterpret_cast<ZylOpenDataBlockFn>(table_[kHostOpenDataBlock]);
        ready_ = open_("bench", "bench.blk") != nullptr;
    }
    ~BlockWorld() {
        // The messages were made with the vehicle's address, so they go before the situation is
        // stopped.
        direct_.clear();
        gCurrentObject = previousCurrent_;
        stopSituation();
        setDataBlockMaker(previousMaker_);
    }
    BlockWorld(const BlockWorld&) = delete;
    BlockWorld& operator=(const BlockWorld&) = delete;

    bool ready() const { return ready_; }

    // Mean time of one call, which covers all 32 items. The total is divided by the number of
    // rounds, so that must be above zero.
    double secondsPerBlock(int rounds) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r) benchmark::DoNotOptimize(read_("bench", items_));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    }
    // One round is a full pass over the messages, so the result compares directly with one block
    // read.
    double secondsPerDirect(int rounds) {
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
            for (EventMessage& message : direct_) {
                message.request(kMessageGetData);
                benchmark::DoNotOptimize(message.intValue());
            }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    }

private:
    // Declared before the member below, which is initialised from this folder's path.
    TempFolder folder_;
    ScopedCurrentFolder current_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    CDataBlockMaker* previousMaker_ = nullptr;
    CWorldObject* previousCurrent_ = nullptr;
    CVehicle* vehicle_ = nullptr;
    CAnswering answering_;
    std::vector<EventMessage> direct_;
    ZylDataBlockItemsFn read_ = nullptr;
    ZylOpenDataBlockFn open_ = nullptr;
    // The read is passed no length, so this array needs room for every item in the block.
    SDataItem items_[kItems] = {};
    bool ready_ = false;
};

void BM_ReadDataBlockItemsOverDirectRequests(benchmark::State& state) {
    BlockWorld world;
    if (!world.ready()) {
        state.SkipWithError("the block did not open");
        return;
    }
    double blockTotal = 0;
    double directTotal = 0;
    for (auto _ : state) {
        directTotal += world.secondsPerDirect(200);
        const double per = world.secondsPerBlock(200);
        blockTotal += per;
        // Turns the mean back into the time of the whole batch: 5 microseconds a block reports 1
        // millisecond.
        state.SetIterationTime(per * 200);
    }
    // Both totals add one mean per iteration, so the iteration count cancels: 18 over 12
    // microseconds after three iterations is 1.5.
    state.counters["ratio"] = directTotal > 0 ? blockTotal / directTotal : 0;
}
BENCHMARK(BM_ReadDataBlockItemsOverDirectRequests)->UseManualTime();

}  // namespace datablock_bench
