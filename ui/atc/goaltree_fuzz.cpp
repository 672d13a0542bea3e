// Feeds arbitrary bytes to the ATC goal tree reader, text or, when the first byte is 'B',
// binary: the tree read must write, read back and write again to the same text, and must
// survive its own frames, its description and its deletion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airwaves.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/departureapproach.h"
#include "ui/atc/flightfollowing.h"
#include "ui/atc/flightservice.h"
#include "ui/atc/landinggoals.h"
#include "ui/atc/multicom.h"
#include "ui/atc/groundcontrol.h"
#include "ui/atc/tower.h"

namespace {

// Writes the goal twice: a counting pass finds the length, then a memory stream of that size plus
// one byte takes the text. Only the bytes written are returned.
std::string writtenText(CATCGoal& goal) {
    CCountingStream counting("goal", 1, CStream::kTextMode);
    goal.writeTo(counting, nullptr, nullptr);
    CMemoryStream stream(counting.getCount() + 1, "goal", 1, CStream::kTextMode);
    goal.writeTo(stream, nullptr, nullptr);
    return std::string(stream.getData(), stream.tell());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("goaltree_fuzz");
    // Static, because gZylInstance keeps pointing to it after this function returns.
    static CZylInstance registry;
    // Each tag must equal the one the class writes in classTag, such as "fss_" for flight service,
    // or a written tree could not be read back.
    registry.registerClass(category::goal, makeTag("tack"), &newObjectAs<CATCGoal, CGoalTransmitWaitAck>);
    registry.registerClass(category::goal, makeTag("atop"), &newObjectAs<CATCGoal, CGoalATCTop>);
    registry.registerClass(category::goal, makeTag("traf"), &newObjectAs<CATCGoal, CGoalSendTrafficUpdate>);
    registry.registerClass(category::goal, makeTag("flfl"), &newObjectAs<CATCGoal, CFlightFollowing>);
    registry.registerClass(category::goal, makeTag("fllw"), &newObjectAs<CATCGoal, CGoalFollowSegment>);
    registry.registerClass(category::goal, makeTag("snag"), &newObjectAs<CATCGoal, CGoalSquawkNag>);
    registry.registerClass(category::goal, makeTag("vfrl"), &newObjectAs<CATCGoal, CGoalVFRLanding>);
    registry.registerClass(category::goal, makeTag("ifrl"), &newObjectAs<CATCGoal, CGoalIFRLanding>);
    registry.registerClass(category::goal, makeTag("gndc"), &newObjectAs<CATCGoal, CGoalGroundControl>);
    registry.registerClass(category::goal, makeTag("towr"), &newObjectAs<CATCGoal, CGoalTower>);
    registry.registerClass(category::goal, makeTag("fss_"), &newObjectAs<CATCGoal, CGoalFlightService>);
    registry.registerClass(category::goal, makeTag("cler"), &newObjectAs<CATCGoal, CGoalClearance>);
    registry.registerClass(category::goal, makeTag("dprt"), &newObjectAs<CATCGoal, CGoalDeparture>);
    registry.registerClass(category::goal, makeTag("ifra"), &newObjectAs<CATCGoal, CGoalIFRApproach>);
    registry.registerClass(category::goal, makeTag("vfra"), &newObjectAs<CATCGoal, CGoalVFRApproach>);
    registry.registerClass(category::goal, makeTag("mult"), &newObjectAs<CATCGoal, CGoalMulticom>);
    registry.registerClass(category::goal, makeTag("cntr"), &newObjectAs<CATCGoal, CGoalCenter>);
    gZylInstance = &registry;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shift binds before the comparison, so inputs above 65536 bytes are skipped.
    if (size > 1 << 16) return 0;
    const bool binary = size > 0 && data[0] == 'B';
    // The stream is given a writable copy, since the input itself is const.
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "goal", 1,
                         binary ? CStream::kBinaryMode : CStream::kTextMode);
    // Steps over the 'B' that chose the mode. In text mode the first byte belongs to the tree.
    if (binary) stream.seek(1);
    const int fatal = fuzztesting::fatalReports;
    auto* tree = new CATCGoal;
    tree->readFrom(stream, 1);
    // Whatever count the input claims, the reader must leave one that fits the slots.
    if (tree->count < 0 || tree->count > CGoalStack::kCapacity) std::abort();
    // The round trip is demanded only of input read without a fatal report. Other trees go
    // straight to the frames below.
    if (fuzztesting::fatalReports == fatal) {
        const std::string first = writtenText(*tree);
        std::vector<char> again(first.begin(), first.end());
        CMemoryStream back(again.data(), static_cast<std::uint32_t>(again.size()), "goal", 1, CStream::kTextMode);
        auto* copy = new CATCGoal;
        copy->readFrom(back, 1);
        // Compared with the first written text and not with the input, which may spell the same
        // tree differently.
        if (writtenText(*copy) != first) std::abort();
        delete copy;
    }
    StringList lines;
    // Partly read trees run too, so the goals must bear any state the reader can leave. Moving the
    // transmissions on by one second per frame lets waiting goals advance.
    for (int frame = 0; frame < 4; ++frame) {
        tree->update();
        advanceTransmissions(1.0f);
    }
    tree->describe(lines, 0);
    delete tree;
    // The fuzzer runs many inputs in one process, so transmissions left on the air would change
    // how the next tree behaves.
    clearFrequencySpectrum();
    return 0;
}
