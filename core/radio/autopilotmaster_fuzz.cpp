// Feeds arbitrary bytes to the autopilot master panel's description: its two panel messages.
// The first byte picks text or binary mode and the caller (a vehicle description or a
// situation); the rest is the stream. What was read is written and read back and copied;
// both are connected to two panels and every message the master answers is sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotmaster.h"
#include "core/radio/autopilotmodels.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeMasterBack(CAutopilotMasterPanel& master, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    master.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    master.writeTo(out, nullptr, nullptr);
    out.rewind();
    CAutopilotMasterPanel back;
    back.readFrom(out, 1);
}

void exerciseMaster(CAutopilotMasterPanel& master, CAutopilotPanel& first, CAutopilotPanel& second) {
    master.addReceiver(&first);
    master.addReceiver(&second);
    master.connect();
    const char* tags[] = {"apOn", "fdOn", "ydOn", "Turb", "__up", "__dn", "__lt", "__rt", "slct", "xfer"};
    for (std::int32_t value : {1, 2, 0, -1, 7}) {
        for (const char* tag : tags) {
            for (std::uint32_t id : {kMessageSetData, kMessageGetData}) {
                EventMessage m;
                m.group = master.unitId();
                m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
                m.setIntValue(value);
                master.receiveMessage(id, m.group, m);
            }
        }
    }
    master.removeReceiver(&first);
    master.removeReceiver(&second);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("autopilotmaster");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static CTestApVehicle vehicle;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    try {
        CKAP140Panel first;
        CKFC200Panel second;
        first.setUnitId(makeTag("appl"));
        second.setUnitId(makeTag("app2"));
        for (CAutopilotPanel* panel : {static_cast<CAutopilotPanel*>(&first), static_cast<CAutopilotPanel*>(&second)}) {
            panel->setOwner(&vehicle);
            panel->manager().setOwner(&vehicle);
            panel->setActive(1);
        }
        CAutopilotMasterPanel master;
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        master.readFrom(in, 1);
        writeMasterBack(master, caller, mode);
        std::unique_ptr<CAutopilotMasterPanel> copy(master.clone());
        exerciseMaster(master, first, second);
        exerciseMaster(*copy, first, second);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
