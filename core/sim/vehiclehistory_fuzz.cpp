// Feeds arbitrary bytes to the history reader (.HST) as the user vehicle's history file, then
// writes the history again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/sim/vehicle.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("vehiclehistory");
    std::filesystem::create_directory("AIRCRAFT");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(std::filesystem::path("AIRCRAFT") / "N123AB.HST", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CVehicle vehicle("plan");
    vehicle.setGestalt(gestalt::user);
    vehicle.setAircraftId("N123AB");
    vehicle.readHistory();
    vehicle.makeTailNumber();
    vehicle.writeHistory();
    return 0;
}
