/*
 * Checks the radio, detail window, map layer and sound entries by calling them through the host
 * entry table and looking at the objects they act on. The first fixture gives a vehicle a radio
 * manager and fills it with stand-alone radios that keep two frequencies. Its tests also write
 * small databases and open real windows, which they delete themselves because the close entries do
 * nothing. The second fixture runs a sound engine on a generated wave file. Map options are
 * process-wide globals, so the test that switches them saves and restores them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "cockpit/glass/vectorwindow.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/freq.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/sound/testing/jexa_testing.h"
#include "core/sound/testing/sound_objects_testing.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/testing/map_files.h"
#include "ui/windows/waypointdetails.h"

namespace {

// A radio with an active and a standby frequency that takes what it is tuned to.
class TwoFrequencyRadio : public CRadio {
public:
    explicit TwoFrequencyRadio(std::uint32_t kinds) : CRadio(nullptr, makeTag("comr")) { kindBits_ = kinds; }
    CRadio* clone() const override { return nullptr; }
    // Slot 0 is the active frequency and slot 1 the standby. COM and NAV reads share the slots, so
    // a radio of either kind gives back what it was tuned to.
    CFreq comFrequency(int which) const override { return frequency[which & 1]; }
    CFreq navFrequency(int which) const override { return frequency[which & 1]; }
    // Takes any frequency without a range check; the tune entry is expected to hand this 1 back to
    // its caller.
    int setFrequencyChecked(const CFreq& f, int which) override {
        frequency[which & 1] = f;
        return 1;
    }
    CFreq frequency[2];
};

class RadioMapEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        vehicle_ = addVehicleWithRadioManager();
        // The reference names the vehicle by its serial number, not by its address.
        ref_ = SDLLObjectRef{static_cast<std::int32_t>(vehicle_->serial()), static_cast<std::int32_t>(makeTag("wobj")), 0};
    }
    void TearDown() override {
        // The map test points this global at a vehicle of the situation, so it is cleared before
        // the windows and the situation are taken down.
        gCurrentObject = nullptr;
        situation->closeAllWindows();
        HostApiSituationTest::TearDown();
    }
    TwoFrequencyRadio* addRadio(std::uint32_t kinds, int unit, bool working) {
        // radios_ owns the radio and the vehicle's manager gets a plain pointer. The vector is
        // destroyed only after TearDown, and since it holds pointers the radios stay in place when
        // it grows.
        radios_.push_back(std::make_unique<TwoFrequencyRadio>(kinds));
        TwoFrequencyRadio* radio = radios_.back().get();
        // The unit number gets into the radio by reading a short text record that carries it as
        // uNum.
        readFromText(*radio, "<bgno>\n<uNum>\n" + std::to_string(unit) + "\n<endo>\n", "sveh");
        radio->setActive(working ? 1 : 0);
        radioManagerOf(vehicle_)->addRadio(radio);
        return radio;
    }
    double frequency(const SDLLObjectRef& ref, std::int32_t mask, std::int32_t unit, std::int32_t which) {
        return entry<ZylGetRadioFrequencyFn>(kHostGetRadioFrequency)(&ref, mask, unit, which);
    }
    std::int32_t tune(const SDLLObjectRef& ref, std::int32_t mask, std::int32_t unit, float mhz, std::int32_t which) {
        return entry<ZylTuneVehicleRadioFn>(kHostTuneVehicleRadio)(&ref, mask, unit, mhz, which);
    }

    CVehicle* vehicle_ = nullptr;
    SDLLObjectRef ref_{};
    std::vector<std::unique_ptr<TwoFrequencyRadio>> radios_;
};

// Reading gives 0.0 when the vehicle, the radio or its power is missing. Tuning tells these apart:
// 0 when the reference finds no vehicle, -1 when the vehicle has no working radio of that kind and
// unit.
TEST_F(RadioMapEntries, FrequenciesAreReadAndTunedOnTheWorkingRadioOfTheKindAndUnit) {
    TwoFrequencyRadio* com1 = addRadio(radiokind::kCom, 1, true);
    TwoFrequencyRadio* com2 = addRadio(radiokind::kCom, 2, true);
    // This radio also has the COM bit and unit 1, but mask 1 must still reach com1, which was
    // added before it. Mask 2 reaches only this one, and it is off.
    addRadio(radiokind::kNav | radiokind::kCom, 1, false);
    com1->frequency[0] = CFreq(118.3);
    com1->frequency[1] = CFreq(121.5);
    com2->frequency[0] = CFreq(126.7);
    // A serial number that no vehicle here has.
    const SDLLObjectRef nobody{987654, static_cast<std::int32_t>(makeTag("wobj")), 0};

    EXPECT_NEAR(frequency(ref_, 1, 0, 0), 118.3, 1e-9);  // unit 0 is unit 1
    EXPECT_NEAR(frequency(ref_, 1, 1, 1), 121.5, 1e-9);  // the standby frequency
    EXPECT_NEAR(frequency(ref_, 1, 2, 0), 126.7, 1e-9);
    EXPECT_EQ(frequency(ref_, 2, 1, 0), 0.0) << "the NAV/COM does not work";
    EXPECT_EQ(frequency(ref_, 64, 1, 0), 0.0) << "no radio of the mask";
    EXPECT_EQ(frequency(nobody, 1, 1, 0), 0.0);

    EXPECT_EQ(tune(ref_, 1, 2, 122.8f, 1), 1);
    EXPECT_EQ(com2->frequency[1].toKHz(), 122800);
    // 118.1f is really about 118.0999985, or 118099.9985 kHz. Rounding gives 118100, where cutting
    // off the fraction would give 118099.
    EXPECT_EQ(tune(ref_, 1, 1, 118.1f, 0), 1);
    EXPECT_EQ(com1->frequency[0].toKHz(), 118100) << "the thousandths are rounded";
    EXPECT_EQ(tune(ref_, 32, 1, 122.8f, 0), -1) << "no GPS";
    EXPECT_EQ(tune(ref_, 2, 1, 110.5f, 0), -1) << "not working";
    EXPECT_EQ(tune(nobody, 1, 1, 122.8f, 0), 0);
}

TEST_F(RadioMapEntries, DetailWindowsOpenOnTheDatabaseRecordOfTheKeyOrIdentifier) {
    std::error_code ignored;
    // The windows are built from UI files under the working directory. The error code overload
    // keeps a failed copy from throwing.
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI", std::filesystem::copy_options::recursive,
                          ignored);
    std::filesystem::create_directories("database");
    const SDBSchema& a = airportSchema();
    std::vector<DBRecord> airports = {
        NavDBTest::recordWith(a, {{"akey", "XZVA"}, {"anam", "ZYLVANE VALLEY"}, {"afaa", "XZV"}})};
    // The navaid entry tries the VOR index first and the NDB index second. ZYLVA is found by the
    // first and ZN only by the second, so both lookups run.
    std::vector<DBRecord> navaids = {NavDBTest::navaid("XZN1", "ZYLVA", "VALLEY VOR", 1),
                                     NavDBTest::navaid("XZN2", "ZN", "NORTH NDB", 8)};
    ASSERT_TRUE(writeDatabase("database", a, airports, 1000));
    ASSERT_TRUE(writeDatabase("database", navaidSchema(), navaids, 1000));
    ScopedUiFrame frame(800, 600);
    // Gives null unless exactly one detail window is open, so a stray second window fails the
    // checks too.
    auto only = [] { return openDetailWindows().count() == 1 ? openDetailWindows().first() : nullptr; };
    auto text = [](CComponent& window, const char* id) { return textOf(window.findById(makeTag(id))); };

    entry<ZylCreateAirportWindowFn>(kHostCreateAirportWindow)("NONE", 0, 0);
    EXPECT_EQ(openDetailWindows().count(), 0u) << "a key the database does not hold";
    entry<ZylCreateAirportWindowFn>(kHostCreateAirportWindow)("XZVA", 10, 20);
    CUIGeneralDetail* airport = only();
    ASSERT_NE(airport, nullptr);
    EXPECT_TRUE(dynamic_cast<CUIAirportDetail*>(airport));
    // The title joins the record's name and its FAA identifier.
    EXPECT_EQ(text(*airport, "name"), "ZYLVANE VALLEY (XZV)");
    entry<ZylCloseAirportWindowFn>(kHostCloseAirportWindow)("XZVA");
    EXPECT_EQ(only(), airport) << "closes nothing";
    // Nothing else closes the window, and it has to be gone before only() can find the next one.
    delete airport;

    // The plug-in's record on the heap, every byte set: an identifier filling its 8 bytes
    // without an end is read within them (ASan sees a read past the record), and compares as
    // far as the index's key goes.
    struct Case {
        const char* id;
        const char* name;
        const char* identifier;
    };
    for (const Case& c : {Case{"ZYLVAQQQ", "VALLEY VOR", "ZYLVA ("}, Case{"ZN", "NORTH NDB", "ZN ("}}) {
        auto record = std::make_unique<SNavaid>();
        // Bytes outside the identifier are not zero, so a read running past a full field would
        // find no end there. The field itself is cleared next, which gives the two-letter ZN its
        // terminator.
        std::memset(record.get(), 0x7F, sizeof(SNavaid));
        std::memset(record->id, 0, sizeof record->id);
        std::memcpy(record->id, c.id, std::strlen(c.id));
        entry<ZylCreateNavaidWindowFn>(kHostCreateNavaidWindow)(record.get(), 0, 0);
        CUIGeneralDetail* navaid = only();
        ASSERT_NE(navaid, nullptr) << c.id;
        EXPECT_TRUE(dynamic_cast<CUINavaidDetail*>(navaid));
        EXPECT_EQ(text(*navaid, "name"), c.name) << c.id;
        // rfind from position 0 matches only at the start, so this asks whether the text begins
        // with the identifier.
        EXPECT_EQ(text(*navaid, "nvid").rfind(c.identifier, 0), 0u) << text(*navaid, "nvid");
        entry<ZylCloseNavaidWindowFn>(kHostCloseNavaidWindow)(record.get());
        EXPECT_EQ(only(), navaid) << "closes nothing";
        delete navaid;
    }
    // An identifier that neither index holds: the record is well formed, but no window may open.
    SNavaid missing{};
    std::memcpy(missing.id, "QQ", 2);
    entry<ZylCreateNavaidWindowFn>(kHostCreateNavaidWindow)(&missing, 0, 0);
    EXPECT_EQ(openDetailWindows().count(), 0u);
}

TEST_F(RadioMapEntries, MapLayersReachTheOpenVectorMapOnly) {
    std::error_code ignored;
    std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI", std::filesystem::copy_options::recursive,
                          ignored);
    maptesting::writeIconSets(1, 4);
    ScopedUiFrame frame(800, 600);
    std::vector<int> saved;
    // The layer entries write to these globals, so without the restore at the end later tests
    // would start with changed options.
    for (const auto& option : CVectorWindow::kOptions) saved.push_back(*option.global);
    const int vorBefore = vectorWindowDrawVOR;
    // Asks for the opposite of the present value, so a write would show. Without an open map the
    // entry returns before it touches the global.
    entry<ZylVectorMapSwitchFn>(kHostVectorMapDrawVOR)(vorBefore ? 0 : 1);  // no map window
    EXPECT_EQ(vectorWindowDrawVOR, vorBefore);

    auto* user = new CVehicle("plan");
    user->setGestalt(0x20000000);
    situation->addObject(user);
    gCurrentObject = user;
    entry<ZylOpenBuiltInWindowFn>(kHostOpenBuiltInWindow)(3, 0, 0, 0, 0);
    CVectorWindow* map = openVectorWindow();
    ASSERT_NE(map, nullptr);
    // The option is the one the entry's place in the layer table maps to: VOR is at index 1 and
    // gives option 3, the NDB identifiers at index 9 give 11.
    const struct {
        int index;
        int option;
    } layers[] = {{kHostVectorMapDrawAirports, 2}, {kHostVectorMapDrawVOR, 3}, {kHostVectorMapDrawNDBID, 11},
                  {kHostVectorMapDrawLabels, 12}, {kHostVectorMapDrawCompassPlate, 13}};
    for (const auto& layer : layers) {
        // Off and then on, so at least one of the calls changes the value whatever it was before.
        entry<ZylVectorMapSwitchFn>(layer.index)(0);
        EXPECT_EQ(map->optionValue(layer.option), 0) << layer.index;
        entry<ZylVectorMapSwitchFn>(layer.index)(1);
        EXPECT_EQ(map->optionValue(layer.option), 1) << layer.index;
    }
    // The map goes first, so the restored values are not applied to an open window.
    delete map;
    for (std::size_t i = 0; i < saved.size(); ++i) *CVectorWindow::kOptions[i].global = saved[i];
}

}  // namespace

namespace {

class SoundOwnerEntries : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        // 22,050 samples at 22,050 Hz make exactly one second, the duration expected below.
        writeFile("sound/tick.wav", soundobjectstesting::steadyWave(22050, 22050));
        writeFile("zyl.ini", "");
        engine_.loadSettings("zyl.ini", "Sound");
        engine_.initialize(1 << 20);
    }
    void TearDown() override {
        engine_.stopAllSounds();
        engine_.shutdown();
        HostApiSituationTest::TearDown();
    }
    std::int32_t load(const char* name, float delay, float* duration) {
        return entry<ZylLoadSoundFileFn>(kHostLoadSoundFile)(name, delay, duration);
    }
    // Declared before engine_, so it is constructed first and destroyed last.
    ScopedJexaEngine core_;
    CScopedFlightSoundEngine engine_;
};

TEST_F(SoundOwnerEntries, LoadedSoundsTellTheirDurationAndStopByTheirOwnerWords) {
    // A value no sound can have: it must still be there after the failed load, which returns
    // before writing a duration.
    float duration = -1.0f;
    EXPECT_EQ(load("missing.wav", 0.0f, &duration), 0);
    EXPECT_EQ(duration, -1.0f);
    // The file was written under sound, but the name is given without that folder. The delay of -2
    // is raised to 0 by the entry.
    const std::int32_t first = load("tick.wav", -2.0f, &duration);
    ASSERT_NE(first, 0);
    EXPECT_FLOAT_EQ(duration, 1.0f);  // 22,050 samples at 22,050 Hz
    // A null duration is allowed and simply not written.
    const std::int32_t second = load("tick.wav", 0.5f, nullptr);
    ASSERT_NE(second, 0);

    const auto stopOwned = entry<ZylStopOwnedSoundsFn>(kHostStopOwnedSounds);
    const auto setOwner = entry<ZylSetSoundOwnerFn>(kHostSetSoundOwner);
    EXPECT_EQ(stopOwned(0x1234, 0x5678), 0) << "no sound carries these words";
    EXPECT_EQ(setOwner(first, 0x1234, 0x5678), 1);
    // Both words have to match; sharing only the first stops nothing.
    EXPECT_EQ(stopOwned(0x1234, 0x9999), 0);
    EXPECT_EQ(stopOwned(0x1234, 0x5678), 1);
    EXPECT_FALSE(gFlightSoundEngine->isSoundPlaying(static_cast<std::uint32_t>(first)));
    // The second sound was never given these words, so it plays on.
    EXPECT_TRUE(gFlightSoundEngine->isSoundPlaying(static_cast<std::uint32_t>(second)));
    EXPECT_EQ(setOwner(first, 1, 2), 0) << "a stale handle";
}

}  // namespace
