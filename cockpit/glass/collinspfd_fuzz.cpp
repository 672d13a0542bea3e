// Feeds arbitrary bytes to a primary flight display's description: the glass display's tags
// and the six links of its own. The first byte picks text or binary mode; the rest is the
// stream. What was read is copied, connected on a vehicle with an autopilot panel, polled,
// asked its values and drawn into a small memory frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cockpit/glass/collinspfd.h"
#include "cockpit/glass/testing/fuzz_vehicle.h"
#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

namespace {

void exercisePfd(CCollinsPFD& pfd, CVehicle& vehicle) {
    pfd.setOwner(&vehicle);
    pfd.connect();
    float step = 0.25f;
    pfd.poll(step);
    for (const char* tag : {"aoai", "dh__", "fbar", "nsys"}) {
        EventMessage asked;
        asked.group = pfd.unitId();
        asked.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        pfd.receiveMessage(kMessageGetData, asked.group, asked);
    }
    pfd.decisionHeightUp();
    pfd.selectNextVSpeed();
    pfd.setVSpeedValue(140.0f);
    pfd.syncSpeedTarget();
    pfd.surface.setViewport(0, 0, 96, 96, nullptr);
    pfd.draw();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("collinspfd");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    COfferingVehicle& vehicle = glassFuzzVehicle();
    ScopedDrawState state;
    MappedFrame frame(96, 96, 32);
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    try {
        CCollinsPFD pfd;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
        pfd.readFrom(in, 1);
        std::unique_ptr<CDependent> copy(pfd.clone());
        exercisePfd(pfd, vehicle);
        if (auto* other = dynamic_cast<CCollinsPFD*>(copy.get())) exercisePfd(*other, vehicle);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
