// Feeds arbitrary bytes to the reader of a saved ATC subscription: its queues, messages, taxi
// path and assignments. The first byte picks text or binary mode; the rest is the stream. What
// was read is written and read back, and must come back the same. Goal trees of the
// readback goal are made; other goal tags are passed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/segment.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/testing/fuzz_testing.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("atcsubscription");
    static CZylInstance registry;
    registry.registerClass(category::goal, makeTag("tack"), &newObjectAs<CATCGoal, CGoalTransmitWaitAck>);
    gZylInstance = &registry;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
    CATCSubscription subscription;
    subscription.readFrom(in, 1);
    if (subscription.pilotQueue.count() > 7 || subscription.controllerQueue.count() > 7) std::abort();
    const CRadioTransmission& message = subscription.messageUnderConstruction;
    if (message.phraseCount < 0 || message.phraseCount > CRadioTransmission::kMaxPhrases) std::abort();

    CATCSubscription back;
    writeAndReadBack(subscription, back, "levl", mode);
    if (back.controllerQueue.count() != subscription.controllerQueue.count() ||
        back.pilotQueue.count() != subscription.pilotQueue.count() ||
        back.taxiPath->count() != subscription.taxiPath->count() ||
        back.desiredSquawkCode != subscription.desiredSquawkCode || back.vfr != subscription.vfr ||
        (back.topGoal == nullptr) != (subscription.topGoal == nullptr))
        std::abort();
    return 0;
}
