/*
 * Tunes radios by hand and checks what the host entries then tell a plug-in about them: a type
 * code, or a record filled from the tuned station. The fixture makes a vehicle with a radio
 * manager and a reference naming it. Each test adds radios by kind, sets their stations and calls
 * entries with that reference and a kind mask. The codes expected are 1 for a navaid, 2 for a
 * localizer, 4 for a station and 0 for no answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/navdb/comm.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"

namespace {

// A radio of the given kinds whose tuned stations the test sets; it releases them as radios do.
class TunedRadio : public CRadio {
public:
    // The kind bits belong to the base class, so they are assigned in the body rather than in the
    // initializer list.
    explicit TunedRadio(std::uint32_t kinds) : CRadio(nullptr, makeTag("navr")) { kindBits_ = kinds; }
    CRadio* clone() const override { return nullptr; }
    void tuneNavaid(CBasicNavaid* station) { tunedStation_ = station; }
    // All three slots are overwritten, so a null argument empties its slot instead of leaving the
    // earlier station there.
    void tuneLocalizer(CILS* localizer, CILS* glideSlope, CILS* outerMarker) {
        ilsLocalizer_ = localizer;
        glideSlope_ = glideSlope;
        ilsComponents_[0] = outerMarker;
    }
    void tuneStation(CComm* station) { atcStation_ = station; }
};

CILS* newILS(const char* identifier) {
    std::vector<unsigned char> record(CILS::kRecordSize, 0);
    auto* ils = new CILS(record.data());
    ils->identifier = identifier;
    return ils;
}

class RadioEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        vehicle_ = addVehicleWithRadioManager();
        ref_ = SDLLObjectRef{static_cast<std::int32_t>(vehicle_->serial()), static_cast<std::int32_t>(makeTag("wobj")), 0};
    }
    // The fixture keeps ownership and the manager gets a plain pointer. The radio is switched on
    // here because one without power answers 0 whatever it is tuned to.
    TunedRadio* addRadio(std::uint32_t kinds) {
        radios_.push_back(std::make_unique<TunedRadio>(kinds));
        TunedRadio* radio = radios_.back().get();
        readFromText(*radio, "<bgno>\n<uNum>\n1\n<endo>\n", "sveh");
        radio->setActive(1);
        radioManagerOf(vehicle_)->addRadio(radio);
        return radio;
    }
    std::int32_t tunedType(std::int32_t mask) const {
        return entry<ZylGetRadioTunedTypeFn>(kHostGetRadioTunedType)(&ref_, mask, 0);
    }

    CVehicle* vehicle_ = nullptr;
    SDLLObjectRef ref_{};
    // Members are destroyed after TearDown has run, so the manager's plain pointers stay valid
    // throughout it.
    std::vector<std::unique_ptr<TunedRadio>> radios_;
};

TEST_F(RadioEntriesTest, TheTypeTellsNavaidLocalizerOrStation) {
    TunedRadio* nav = addRadio(radiokind::kNav);
    TunedRadio* com = addRadio(radiokind::kCom);
    EXPECT_EQ(tunedType(radiokind::kNav), 0) << "nothing tuned";
    EXPECT_EQ(tunedType(radiokind::kCom), 0);
    nav->tuneLocalizer(newILS("IZVA"), nullptr, nullptr);
    EXPECT_EQ(tunedType(radiokind::kNav), 2) << "a localizer and no navaid";
    // The localizer is still tuned here, so the answer 1 shows that a navaid takes precedence over
    // it.
    nav->tuneNavaid(new CNavaid);
    EXPECT_EQ(tunedType(radiokind::kNav), 1);
    com->tuneStation(new CComm);
    EXPECT_EQ(tunedType(radiokind::kCom), 4);
    // The station stays tuned; only the power changes, so the answer drops from 4 to 0 for that
    // reason alone.
    com->setActive(0);
    EXPECT_EQ(tunedType(radiokind::kCom), 0) << "a radio without power";
    const SDLLObjectRef none{};
    EXPECT_EQ(entry<ZylGetRadioTunedTypeFn>(kHostGetRadioTunedType)(&none, radiokind::kNav, 1), 0);
}

TEST_F(RadioEntriesTest, RecordsAreClearedThenFilledFromWhatIsTuned) {
    TunedRadio* nav = addRadio(radiokind::kNav);
    TunedRadio* com = addRadio(radiokind::kCom);
    SNavaid navaid;
    // The 'x' fill makes untouched bytes visible: after a call with nothing tuned, byte 0 is zero
    // while byte 4 still holds 'x'.
    std::memset(&navaid, 'x', sizeof navaid);
    EXPECT_EQ(entry<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid)(&ref_, radiokind::kNav, 1, &navaid), 0);
    EXPECT_EQ(navaid.name[0], 0);
    EXPECT_EQ(navaid.name[4], 'x') << "only the first word";

    auto* station = new CNavaid;
    station->identifier = "ZLV";
    nav->tuneNavaid(station);
    EXPECT_EQ(entry<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid)(&ref_, radiokind::kNav, 1, &navaid), 1);
    EXPECT_STREQ(navaid.id, "ZLV");

    SILS ils[6];
    std::memset(ils, 'x', sizeof ils);
    const auto tunedILS = entry<ZylGetRadioTunedILSFn>(kHostGetRadioTunedILS);
    EXPECT_EQ(tunedILS(&ref_, radiokind::kNav, 1, &ils[0], &ils[1], &ils[2], &ils[3], &ils[4], &ils[5]), 0);
    for (const SILS& record : ils) EXPECT_EQ(record.airportKey[0], 0);
    nav->tuneLocalizer(newILS("IZVA"), nullptr, newILS("OM"));
    // The records are not refilled between the two calls, so an 'x' still at byte 4 proves that
    // neither call wrote past the first word of the glide slope's record or of the fourth one.
    EXPECT_EQ(tunedILS(&ref_, radiokind::kNav, 1, &ils[0], &ils[1], &ils[2], &ils[3], &ils[4], &ils[5]), 2);
    EXPECT_EQ(ils[1].airportKey[4], 'x') << "no glide slope: left cleared";
    EXPECT_EQ(ils[3].airportKey[4], 'x');

    SComm comm;
    std::memset(&comm, 'x', sizeof comm);
    EXPECT_EQ(entry<ZylGetRadioTunedCommFn>(kHostGetRadioTunedComm)(&ref_, radiokind::kCom, 0, &comm), 0);
    EXPECT_EQ(comm.airportKey[0], 0);
    auto* tower = new CComm;
    tower->name = "ZYLVANE TOWER";
    com->tuneStation(tower);
    EXPECT_EQ(entry<ZylGetRadioTunedCommFn>(kHostGetRadioTunedComm)(&ref_, radiokind::kCom, 0, &comm), 4);
    EXPECT_STREQ(comm.name, "ZYLVANE TOWER");
}

}  // namespace
