// Feeds arbitrary bytes to a simulated object's description reader, as a situation file and
// as a vehicle part file, then writes what it read and reads that back. The first byte picks
// text or binary mode; the rest is the stream. Children are made through a registry that
// knows the simulated and the model object. Hooks read under `hoks` are paired with a copy's,
// carry it and are let go.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

// Every hook holds the same hook of a copy of its object; the copy dies first and must leave
// no hook pointing into it.
void exerciseHooks(CSimulatedObject& object) {
    CCaptainHook* holder = object.hookHolder();
    if (!holder) return;
    std::unique_ptr<CWorldObject> copy(object.clone());
    CCaptainHook* loads = static_cast<CSimulatedObject&>(*copy).hookHolder();
    for (int i = 1; i <= holder->hookCount(); ++i) {
        CHook* carrier = holder->hookByIndex(i);
        CHook* load = loads->hookByIndex(i);
        carrier->setPartner(load);
        load->setPartner(carrier);
        carrier->setState(1);
        load->setState(1);
        carrier->update(0.02);
        carrier->update(0.02);
        loads->update(0.02);
        if (i % 2) carrier->disarm();
    }
    holder->totalForce();
    loads->totalForce();
    copy.reset();
    for (int i = 1; i <= holder->hookCount(); ++i)
        if (holder->hookByIndex(i)->partner()) __builtin_trap();
}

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
        exerciseHooks(object);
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
    useFatalHandler(&throwFatal);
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
