// Feeds arbitrary bytes to the situation as a situation file, saves what it read and reads
// that back over it, then clears the world for the next input. The objects are made through a
// registry that knows the simulated and the model object, the airport beacon, the windsock and
// the antenna tower.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/antenna.h"
#include "core/sim/modelobject.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/windsock.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("situationfile_fuzz");
    startSituation();
    gZylInstance->registerClass(category::wobj, makeTag("comp"), &newObject<CSimulatedObject>);
    gZylInstance->registerClass(category::wobj, makeTag("mobj"), &newObject<CModelObject>);
    gZylInstance->registerClass(category::wobj, makeTag("becn"), &newAirportBeacon);
    gZylInstance->registerClass(category::wobj, makeTag("wdsk"), &newWindsock);
    gZylInstance->registerClass(category::wobj, makeTag("atna"), &newObject<CAntennaObject>);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::vector<char> bytes(data, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, CStream::kTextMode);
    situation->readFrom(in, 1);
    situation->Prepare();
    CCountingStream counting("levl", 1, CStream::kTextMode);
    situation->writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, CStream::kTextMode);
    situation->writeTo(out, nullptr, nullptr);
    // What was written is read back over what it was written from: a world reset builds the
    // whole weather grid again, and one reset an input is all the clearing it needs.
    out.rewind();
    situation->readFrom(out, 1);
    situation->resetWorld(true);
    return 0;
}
