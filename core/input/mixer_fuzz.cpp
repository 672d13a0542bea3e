// Feeds arbitrary bytes to the control mixer manager as a mixer block (the first byte picks
// text or binary), also saved as "world\fuzz.mix" so that `file` tags can name it. The
// manager is then bound through a vehicle whose one control answers every message, mixed,
// cloned and queried.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/input/mixer.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "support/stringsb.h"
#include "support/testing/fuzz_testing.h"

namespace {

class AnyControl : public CEventHandler, public CMixerControlSource {
public:
    int receiveMessage(std::uint32_t, std::uint32_t, EventMessage& message) override {
        message.setResponder(this);
        return 1;
    }
    double scaledValue() override { return -2.5; }
    double normalValue() override { return 0.75; }
    int isBipolar() override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mixer");
    std::filesystem::create_directory("world");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    if (std::FILE* file = std::fopen("world/fuzz.mix", "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    CEventHandler vehicle;
    AnyControl control;
    vehicle.addReceiver(&control);

    CControlMixerManager manager;
    manager.setSender(&vehicle);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "sveh", 1, mode);
    manager.readFrom(in, 1);
    // bind is fatal for a mixer without a message; the report returns here
    manager.bind();
    manager.mix();
    manager.disableGroupOne(1);
    manager.mix();
    std::unique_ptr<CControlMixerManager> copy(manager.clone());
    copy->setSender(&vehicle);
    copy->bind();
    copy->mix();
    StringList names(false);
    copy->addFileNames(names);
    for (std::int32_t i = -1; i <= static_cast<std::int32_t>(manager.channels().size()) + 1; ++i) {
        (void)manager.getScaled(i);
        (void)manager.getNormal(i);
    }
    return 0;
}
