// The trainer's radios on the program's own data: the default flight tunes them, and a saved
// flight keeps their tuning.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"

namespace {

// Flies the default situation with the vehicle part makers installed, and gives both tests one way
// to read a radio's tuning as a plain number.
class SavedFlightRadios : public ProgramDataFlight {
protected:
    SavedFlightRadios() : ProgramDataFlight({"world", "models", "art"}) {}
    // The part makers go in before the base set-up, so that a vehicle made from then on finds
    // them.
    void SetUp() override {
        installVehicleParts();
        ProgramDataFlight::SetUp();
    }
    // Undoes SetUp in reverse: the base tears down while the part makers are still installed.
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
    }

    // The frequency the radio of that kind is tuned to for it: COM 2 and NAV 2 are the one
    // KX 155's two halves.
    static std::int32_t tunedKHz(std::uint32_t kind, int unit) {
        CRadio* radio = findRadioByKind(userVehicle(), kind, unit);
        // A missing radio reads as -1, which no row of the table below holds, so the comparison
        // fails instead of the test crashing on a null pointer.
        return radio ? radio->frequencyOfKind(kind).toKHz() : -1;
    }
};

// The tuning expected from the default flight, shared by both tests. Units count from 1 within a
// kind. Each value is a thousand times the dialled figure: 119.45 gives 119450, and on the same
// scale the transponder's 1200 gives 1200000.
const struct {
    std::uint32_t kind;
    int unit;
    std::int32_t kHz;
} kDefaultRadioTuning[] = {
    {radiokind::kCom, 1, 119450}, {radiokind::kCom, 2, 127350}, {radiokind::kNav, 1, 110300},
    {radiokind::kNav, 2, 114850}, {radiokind::kADF, 1, 386000}, {radiokind::kTransponder, 1, 1200000},
};

TEST_F(SavedFlightRadios, TheDefaultFlightTunesEveryRadio) {
    flyDefaultSituation();
    CRadioManager* radios = radioManagerOf(userVehicle());
    ASSERT_NE(radios, nullptr);
    // Seven lookups would succeed, the six rows of the table and the audio panel, but COM 2 and
    // NAV 2 find the same radio, which leaves six.
    EXPECT_EQ(radios->radios().count(), 6u);
    // The audio panel has no row in the tuning table, so its presence is checked by itself.
    EXPECT_NE(findRadioByKind(userVehicle(), radiokind::kAudioPanel, 1), nullptr);
    for (const auto& t : kDefaultRadioTuning) EXPECT_EQ(tunedKHz(t.kind, t.unit), t.kHz) << t.kind << "/" << t.unit;
}

TEST_F(SavedFlightRadios, ASavedFlightKeepsTheTuning) {
    flyDefaultSituation();
    CRadio* com1 = findRadioByKind(userVehicle(), radiokind::kCom, 1);
    ASSERT_NE(com1, nullptr);
    // 122.8 differs from the default 119.45, so a load that merely brought back the default tuning
    // would fail below.
    com1->setActiveFrequency(CFreq(122.8));
    situation->saveSituation("tuned");
    // The name given to saveSituation() becomes a .sit file in the world folder. If it can't be
    // opened, the text stays empty and the search below fails.
    std::ifstream in("world/tuned.sit", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // On failure the whole saved text is printed.
    EXPECT_NE(saved.find("<tune> ---- radio tune entry ----"), std::string::npos) << saved;

    // The world is reset before loading, so the tuning checked afterwards has to come from the
    // file. com1 belongs to the flight before the reset and is not used again; the radios are
    // looked up anew.
    situation->resetWorld(true);
    situation->loadSituationFile("tuned", nullptr);
    ASSERT_NE(userVehicle(), nullptr);
    EXPECT_EQ(tunedKHz(radiokind::kCom, 1), 122800);
    // COM 1 alone is left out, since it was retuned. COM 2 is of the same kind but unit 2, so it
    // is still checked: five of the six rows must hold their default values.
    for (const auto& t : kDefaultRadioTuning)
        if (t.kind != radiokind::kCom || t.unit != 1) {
            EXPECT_EQ(tunedKHz(t.kind, t.unit), t.kHz) << t.kind << "/" << t.unit;
        }
}

}  // namespace
