// Feeds arbitrary bytes to a simulated object's description reader, as a situation file and
// as a vehicle part file, then writes what it read and reads that back. The first byte picks
// text or binary mode; the rest is the stream. Children are made through a registry that
// knows the simulated and the model object.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/simobject.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void readAndRewrite(std::vector<char>& bytes, int mode, const char* purpose) {
    try {
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), purpose, 1, mode);
        CSimulatedObject object;
        object.readFrom(in, 1);
        // what the situation asks of a loaded object
        object.Prepare();
        int raw[6];
        object.getChildAttachmentRaw(raw);
        object.cgFraction();
        object.size();
        object.getExtent();
        object.totalTemperature();
        CCountingStream counting(purpose, 1, mode);
        object.writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, purpose, 1, mode);
        object.writeTo(out, nullptr, nullptr);
        out.rewind();
        CSimulatedObject back;
        back.readFrom(out, 1);
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A "world" folder that holds nothing a `stat` tag could name.
    fuzztesting::enterWorkFolder("simobject_fuzz");
    std::filesystem::create_directories("world");
    setFatalHandler(&throwFatal);
    gZylInstance = new CZylInstance;
    gZylInstance->registerClass(category::wobj, makeTag("comp"), &newObject<CSimulatedObject>);
    gZylInstance->registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    readAndRewrite(bytes, mode, "levl");
    readAndRewrite(bytes, mode, "sveh");
    return 0;
}
