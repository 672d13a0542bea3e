// Test support for the frame-picking instruments: frame sets whose frame k is one pixel of
// palette index k + 1, so the frame a gauge drew and where it drew it read back from an 8-bit
// frame; a vehicle that offers the gauges' requests to the handlers below it; and handlers
// answering one group with a real value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"

namespace attitude_art {

// art/<name>: `count` frames of one pixel each, frame k in index k + 1.
inline void writeNumberedFrames(const std::string& name, int count) {
    std::vector<pbmfiles::Rows> frames;
    for (int k = 0; k < count; ++k) frames.push_back(pbmfiles::solid(1, 1, k + 1));
    pbmfiles::writePbg("art/" + name, frames);
}

// art/<name>: an edge-list file that says it holds `lists` lists, each empty.
inline void writeEmptyEdgeLists(const std::string& name, std::int32_t lists) {
    std::vector<std::uint8_t> bytes;
    pbmfiles::appendLe32(bytes, static_cast<std::uint32_t>(lists));
    for (std::int32_t i = 0; i < lists; ++i) pbmfiles::appendLe32(bytes, 0);
    pbmfiles::writeBytes("art/" + name, bytes);
}

// The one lit pixel of the frame: its place and its index (frame number + 1); index 0 when
// none or several are lit.
struct SLitPixel {
    int x = -1, y = -1;
    std::uint32_t index = 0;
};
inline SLitPixel onlyLitPixel(const MappedFrame& frame) {
    const std::vector<std::pair<int, int>> lit = frame.lit();
    if (lit.size() != 1) return {};
    return {lit[0].first, lit[0].second, frame.pixel(lit[0].first, lit[0].second)};
}

// A subsystem stand-in answering 'getd' of one group with a real value.
class CRealAnswer : public CEventHandler {
public:
    CRealAnswer(const char* group, double answer) : group(makeTag(group)), answer(answer) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != group) return 0;
        message.replyDouble(this, answer);
        return 1;
    }
    std::uint32_t group;
    double answer;
};

using ::COfferingVehicle;

}  // namespace attitude_art
