// The program's default flight for benchmarks that measure against a whole airplane frame:
// the sample airplane in a folder of its own, its engine running at full throttle. The program
// counts as active while it lives: with a frame mapped, the loading screen presents, and the
// message pump of a program with no window would wait for an activation that never comes.
#pragma once

#include <filesystem>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "core/flight/airplane.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/sim.h"
#include "core/weather/testing/star_testing.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "ui/windows/quickflight.h"
#include "wincore/winmain.h"

namespace bench_flight {

class SampleFlight {
public:
    // One frame, seconds.
    static constexpr double kSeconds = 1.0 / 60.0;

    SampleFlight() : here_(folder_.path()) {
        appActive = 1;
        appInactive = 0;
        waitWhileInactive = 0;
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "world", "world", fs::copy_options::recursive);
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "models", "models", fs::copy_options::recursive);
        // The trainer's cockpit panels load their divider art as they are made.
        fs::copy(fs::path(ZYL_PROGRAM_DIR) / "art", "art", fs::copy_options::recursive);
        // Every situation fills its night sky from the star catalogue.
        placeStarCatalogue();
        platform::seedRandom(1);
        installVehicleParts();
        installRegistrations();
        startSituation();
        startQuickFlight(false);
        plane = dynamic_cast<CAirplane*>(userVehicle());
        if (!plane) return;
        start_ = plane->position();
        engines = dynamic_cast<CEngineManager*>(plane->engineManager());
        if (engines) {
            engines->quickStartAll();
            engines->throttleFull();
        }
    }
    ~SampleFlight() {
        stopSituation();
        removeVehicleParts();
        appActive = active_[0];
        appInactive = active_[1];
        waitWhileInactive = active_[2];
    }
    // The state the frame starts from: on the runway at 40 kt, or at 1,000 ft at 74 kt, over
    // the spot the flight started at. Placed from where it last got to, a run of many frames
    // would travel on for miles, off the runway and into the weather of other places.
    void place(bool climbing) {
        SPosition p = start_;
        p.altitude = climbing ? 1000.0 : 2.8;
        plane->setPosition(p);
        plane->setForwardSpeed((climbing ? 74.0 : 40.0) * 1.689);
        plane->setAngularVelocity(SVector());
    }
    void frame() {
        plane->readControls();
        plane->simulateFrameFor(kSeconds);
    }

    CAirplane* plane = nullptr;
    CEngineManager* engines = nullptr;

private:
    int active_[3] = {appActive, appInactive, waitWhileInactive};
    SPosition start_;
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

}  // namespace bench_flight
