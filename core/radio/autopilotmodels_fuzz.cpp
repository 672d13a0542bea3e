// Feeds arbitrary bytes to the description of the autopilot models. The first byte picks the
// model, text or binary mode and the caller (a vehicle description or a situation); the rest is
// the stream. What was read is written and read back and copied; then the panel is powered
// down and up, its buttons are pressed and frames run through its test and arming timers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotmodels.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "support/testing/fuzz_testing.h"

namespace {

CAutopilotPanel* makeModel(int index) {
    switch (index % 5) {
        case 0: return new CKAP140Panel;
        case 1: return new CKFC200Panel;
        case 2: return new CKFC150Panel;
        case 3: return new CAFCS85Panel;
        default: return new CAFCS65Panel;
    }
}

void writeModelBack(CAutopilotPanel& panel, int index, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    panel.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    panel.writeTo(out, nullptr, nullptr);
    out.rewind();
    std::unique_ptr<CAutopilotPanel> back(makeModel(index));
    back->readFrom(out, 1);
    if (back->navHold() != panel.navHold() || back->headingBug() != panel.headingBug()) std::abort();
}

void exerciseModel(CAutopilotPanel& panel) {
    float step = 0.5f;
    panel.setActive(0);
    panel.poll(step);
    panel.setActive(1);
    const char* const tags[] = {"test", "fdOn", "apOn", "_Hdg", "_Alt", "VS_S", "AltS", "__up", "__dn", "_Nav",
                          "_Apr", "__BC", "__lt", "__rt", "_IAS", "clmb", "gHdg", "gAlt", "fdOn"};
    pressPanelTags(panel, tags);
    panel.setVerticalSpeedCommand(800.0);
    panel.setAltitudePreselect(5000.0);
    panel.dropLateralModes();
    for (int i = 0; i < 40; ++i) {
        float elapsed = 0.5f;
        panel.poll(elapsed);
        panel.applyOutputs();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("autopilotmodels");
    installPanelTestModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static CTestApVehicle vehicle;
    vehicle.setStep(0.05);
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    const int index = data[0] >> 2;
    std::vector<char> bytes(data + 1, data + size);
    try {
        std::unique_ptr<CAutopilotPanel> panel(makeModel(index));
        panel->setOwner(&vehicle);
        panel->setActive(1);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        panel->readFrom(in, 1);
        panel->manager().setOwner(&vehicle);
        writeModelBack(*panel, index, caller, mode);
        std::unique_ptr<CAutopilotPanel> copy(panel->clone());
        exerciseModel(*panel);
        exerciseModel(*copy);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
