// Feeds arbitrary bytes to the autopilot panel's description: its mode and aide flags, the
// value lines, the limits, the climb schedules, the messages it sends and the embedded
// manager ('atop' with its 'loop' entries). The first byte picks text or binary mode and the
// caller (a vehicle description or a situation); the rest is the stream. What was read is
// written and read back, copied, and then its buttons are pressed and a frame is run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writePanelBack(CAutopilotPanel& panel, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    panel.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    panel.writeTo(out, nullptr, nullptr);
    out.rewind();
    CAutopilotPanel back;
    back.readFrom(out, 1);
    if (back.navHold() != panel.navHold() || back.headingBug() != panel.headingBug()) std::abort();
}

void pressPanel(CAutopilotPanel& panel) {
    const char* const tags[] = {"fdOn", "apOn", "_Hdg", "_Alt", "VS_S", "AltS", "__up", "__dn", "rckr", "_Nav",
                          "__lt", "__rt", "_IAS", "clmb", "psel", "__AT", "swAB", "sync", "gHdg", "gAlt"};
    pressPanelTags(panel, tags);
    panel.setVerticalSpeedCommand(800.0);
    panel.setAltitudePreselect(5000.0);
    float elapsed = 2.5f;
    panel.poll(elapsed);
    panel.applyOutputs();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("autopilotpanel");
    installPanelTestModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static CTestApVehicle vehicle;
    vehicle.setStep(0.05);
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    std::vector<char> bytes(data + 1, data + size);
    try {
        CAutopilotPanel panel;
        panel.setOwner(&vehicle);
        panel.setActive(1);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
        panel.readFrom(in, 1);
        panel.manager().setOwner(&vehicle);
        writePanelBack(panel, caller, mode);
        std::unique_ptr<CAutopilotPanel> copy(panel.clone());
        pressPanel(panel);
        pressPanel(*copy);
    } catch (const fuzztesting::Fatal&) {
    }
    return 0;
}
