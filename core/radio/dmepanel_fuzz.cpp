// Feeds arbitrary bytes to the readers of the DME panels and the weather radar as their
// descriptions or saved states. The first byte picks text or binary mode, the caller (a vehicle
// description or a situation) and the class; the rest is the stream. What was read is written
// back and copied, and the knobs, the texts and a few samples run on it without a vehicle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/radio/dmepanel.h"
#include "core/subsystems/weatherradar.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeBackPanel(CStreamableObject& object, const char* caller, int mode) {
    CCountingStream counting(caller, 1, mode);
    object.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, caller, 1, mode);
    object.writeTo(out, nullptr, nullptr);
}

void pollPanel(CSubsystem& panel) {
    for (float step : {1.5f, 1.0f, 2.0f}) panel.poll(step);
}

void exerciseFirst(CDMEPanel& panel) {
    panel.setActive(1);
    StringSB text;
    for (int turn = 0; turn < 4; ++turn) {
        panel.knobRight(turn & 1);
        panel.distanceText(text);
        panel.speedText(text);
        panel.timeText(text);
        pollPanel(panel);
    }
    panel.knobLeft(1);
    panel.setMode(panel.getMode());
}

void exerciseSecond(CDME2Panel& panel) {
    panel.setActive(1);
    StringSB text;
    for (int turn = 0; turn < 5; ++turn) {
        panel.stepMode(turn & 1);
        panel.stepSelect();
        panel.distanceText(text);
        panel.selectedText(text);
        pollPanel(panel);
    }
    panel.togglePower();
    panel.selectedText(text);
}

void exerciseRadar(CWeatherRadar& radar) {
    radar.setActive(1);
    pollPanel(radar);
    float warm = 64.0f;
    radar.poll(warm);
    radar.modeUp();
    radar.rangeUp();
    radar.rangeDown();
    radar.toggleVerticalProfile();
    radar.tiltUp();
    radar.trackPlus();
    radar.modeDown();
    radar.brightnessUp();
    radar.setScreenSize(radar.width, radar.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("dmepanel_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    const char* caller = (data[0] & 2) ? "levl" : "sveh";
    const int kind = (data[0] >> 2) % 3;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), caller, 1, mode);
    if (kind == 0) {
        CDMEPanel panel;
        panel.readFrom(in, 1);
        writeBackPanel(panel, caller, mode);
        std::unique_ptr<CDMEPanel> copy(panel.clone());
        exerciseFirst(*copy);
    } else if (kind == 1) {
        CDME2Panel panel;
        panel.readFrom(in, 1);
        writeBackPanel(panel, caller, mode);
        std::unique_ptr<CDME2Panel> copy(panel.clone());
        exerciseSecond(*copy);
    } else {
        CWeatherRadar radar;
        radar.readFrom(in, 1);
        writeBackPanel(radar, caller, mode);
        std::unique_ptr<CWeatherRadar> copy(radar.clone());
        exerciseRadar(*copy);
    }
    return 0;
}
