// Fuzz support for the checklist and failure runners: the vehicle their items talk to, which
// answers every group whose low bit is clear, so that items both land and go unanswered, and
// the input read into a runner as its file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/stream.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"

namespace runnerfuzzing {

class CAnsweringVehicle : public CEventHandler {
public:
    int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        return receiveMessage(id, group, message);
    }
    int receiveMessage(std::uint32_t, std::uint32_t group, EventMessage& message) override {
        if (group & 1) return 0;
        message.setResponder(this);
        return 1;
    }
};

// Inputs above 64 KiB are passed over.
inline bool fitsRunner(std::size_t size) { return size <= 1 << 16; }

// The bytes read into the runner as a vehicle description's text.
template <class Runner>
void readRunnerText(Runner& runner, const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    runner.readFrom(in, 1);
}

}  // namespace runnerfuzzing
