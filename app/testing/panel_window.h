// The window tests' look at the trainer's panel: the user vehicle's current cockpit panel, its
// gauges by unique id, and the program run from its copied folders in that cockpit, drawn by
// the software frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/cockpitmanager.h"
#include "cockpit/framework/gauge.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace program_window {

// A message to the user vehicle's subsystem `unit` about `dataTag`, its value set by `fill`,
// sent as 'getd' (or 'setd'): the answer is in it, with a responder when one answered.
template <class Fill>
EventMessage askSubsystem(const char* unit, const char* dataTag, bool set, Fill fill) {
    EventMessage message;
    message.group = makeTag(unit);
    message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    fill(message);
    if (CVehicle* user = userVehicle()) user->receiveMessage(set ? kMessageSetData : kMessageGetData, message.group, message);
    return message;
}

// A subsystem's integer answer to 'getd' (or to 'setd' with the value), -1 without an answer.
inline std::int32_t subsystemInt(const char* unit, const char* dataTag, std::int32_t value, bool set) {
    const EventMessage m = askSubsystem(unit, dataTag, set, [value](EventMessage& e) {
        e.dataType = msgtype::intType;
        e.setIntValue(value);
    });
    return m.responder ? m.intValue() : -1;
}

// A subsystem's real answer to 'getd', `missing` without an answer.
inline double subsystemReal(const char* unit, const char* dataTag, double missing = -1.0) {
    const EventMessage m = askSubsystem(unit, dataTag, false, [missing](EventMessage& e) {
        e.dataType = msgtype::real;
        e.setRealValue(missing);
    });
    return m.responder ? m.realValue() : missing;
}

// None until the flight has its panel.
inline CCockpit* userPanel() {
    CVehicle* user = userVehicle();
    auto* cockpits = user ? dynamic_cast<CCockpitManager*>(user->cockpitManager()) : nullptr;
    return cockpits ? cockpits->current() : nullptr;
}

// The shell's trace followed: from the flight's third frame on, the user's panel, with the
// frames since the flight began in `step`. None before; none, a failure and the run's end when
// the vehicle has no panel then.
inline CCockpit* panelOfFlightStep(SWindowRun& run, const char* what, int& step,
                                   const char* missing = "the trainer has its panel") {
    if (!run.followShell(what) || !run.flightBegun()) return nullptr;
    step = run.frame - run.flightFrame;
    if (step < 3) return nullptr;
    CCockpit* panel = userPanel();
    if (!panel) {
        run.check(false, missing);
        quitRequested = 1;
    }
    return panel;
}

// The gauge with that unique id as a G; none when there is none or it is no G.
template <class G = CGauge>
G* panelGauge(CCockpit& panel, const char* id) {
    for (std::uint32_t i = 1; i <= panel.gauges.count(); ++i) {
        CGauge* gauge = panel.gauges.at(i);
        if (makeTag(gauge->uniqueId) == makeTag(id)) return dynamic_cast<G*>(gauge);
    }
    return nullptr;
}

// A gauge's rectangle on the screen.
struct SRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

inline SRect screenRect(const CGauge& gauge) {
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    gauge.getRect(l, t, r, b);
    return {l + gauge.drawOffsetX, t + gauge.drawOffsetY, r + gauge.drawOffsetX, b + gauge.drawOffsetY};
}

// A gauge's rectangle on the screen; empty without the gauge.
inline SRect gaugeRect(CCockpit& panel, const char* id) {
    CGauge* gauge = panelGauge(panel, id);
    return gauge ? screenRect(*gauge) : SRect{};
}

// A press or a release of a mouse button at (dx, dy) inside the rectangle.
inline void press(const SRect& r, int dx, int dy, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    platform::testing::pushMouseButton(r.left + dx, r.top + dy, down, button);
}

// The pixels of the rectangle (its right column and bottom row left out) that differ between
// two frames.
inline int differingPixels(const SFrame& a, const SFrame& b, const SRect& r) {
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, a.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, a.width); ++x) count += a.at(x, y) != b.at(x, y);
    return count;
}

// The same frame with the panel's gauges left out of its drawing: the bare panel art.
inline SFrame bareFrame(CCockpit& panel) {
    std::vector<CGauge*> drawn;
    for (std::uint32_t i = 1; i <= panel.drawList.count(); ++i) drawn.push_back(panel.drawList.at(i));
    panel.drawList.removeAll();
    SFrame bare = softwareFrame(true);
    for (CGauge* gauge : drawn) panel.drawList.append(gauge);
    return bare;
}

// The program's run from start-up to shut-down with the shell's trace going to `trace`:
// 0, or the code the window could not be opened with or `started` returned. `prepare` may
// change the copied program folder before start-up; `started` runs after it; `ended` runs
// after shut-down while the copied folders, and what the program saved in them, are there.
inline int runInCockpit(SWindowRun& run, ShellTrace trace, void (*prepare)() = nullptr,
                        const std::function<int()>& started = {}, const std::function<void()>& ended = {}) {
    CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    chooseRendererLibrary(false);  // the frame read is the software one
    if (prepare) prepare();
    if (const int failed = openProgramWindow()) return failed;
    startUp(0, nullptr);
    if (started)
        if (const int failed = started()) return failed;
    run.keepCockpit = true;
    setShellTrace(trace);
    shellLoop();
    shutDown();
    if (ended) ended();
    return 0;
}

}  // namespace program_window
