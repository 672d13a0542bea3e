#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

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

// A radio whose kind bits and tuned stations the test sets; it owns what it is given.
class SetRadio : public CRadio {
public:
    explicit SetRadio(std::uint32_t kind) : CRadio(nullptr, makeTag("navr")) { kindBits_ = kind; }
    CRadio* clone() const override { return nullptr; }
    void setStation(CBasicNavaid* station) { tunedStation_ = station; }
    void setLocalizer(CILS* localizer) { ilsLocalizer_ = localizer; }
    void setGlideSlope(CILS* glideSlope) { glideSlope_ = glideSlope; }
    void setComponent(int i, CILS* component) { ilsComponents_[i] = component; }
    void setStationComm(CComm* comm) { atcStation_ = comm; }
};

CILS* newILS(const char* runwayEnd) {
    const unsigned char record[CILS::kRecordSize] = {};
    auto* ils = new CILS(record);
    ils->airportKey = "XZVA";
    ils->runwayEnd = runwayEnd;
    return ils;
}

class RadioEntriesTest : public HostApiSituationTest {
protected:
    // A vehicle with a radio manager; the radios are the test's.
    CVehicle* addVehicle() {
        auto* vehicle = new CVehicle;
        {
            ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
                return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
            });
            readFromText(*vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        }
        situation->addObject(vehicle);
        return vehicle;
    }
    SetRadio& addRadio(CVehicle* vehicle, std::uint32_t kind, int unit) {
        auto& radio = radios_[radioCount_++];
        radio = std::make_unique<SetRadio>(kind);
        readFromText(*radio, "<bgno>\n<uNum>\n" + std::to_string(unit) + "\n<endo>\n", "sveh");
        radioManagerOf(vehicle)->addRadio(radio.get());
        return *radio;
    }
    static SDLLObjectRef refOf(const CWorldObject* object) {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), makeTag("wobj"), 0};
    }

    std::unique_ptr<SetRadio> radios_[4];
    int radioCount_ = 0;
};

TEST_F(RadioEntriesTest, TheTunedTypeFollowsWhatTheRadioOfThatKindHolds) {
    CVehicle* vehicle = addVehicle();
    SetRadio& com = addRadio(vehicle, 1, 1);
    SetRadio& nav1 = addRadio(vehicle, 2, 1);
    SetRadio& nav2 = addRadio(vehicle, 2, 2);
    const SDLLObjectRef ref = refOf(vehicle);
    const auto tunedType = entry<ZylGetRadioTunedTypeFn>(kHostGetRadioTunedType);

    EXPECT_EQ(tunedType(&ref, 1, 1), 0);
    com.setStationComm(new CComm);
    auto* navaid = new CNavaid;
    nav1.setStation(navaid);
    CILS* localizer = newILS("24");
    nav2.setStation(localizer->retain());
    nav2.setLocalizer(localizer);
    struct Row {
        std::int32_t mask;
        std::int32_t unit;
        std::int32_t type;
    };
    for (const Row& row : {Row{1, 1, 4}, Row{1, 0, 4}, Row{257, 1, 4}, Row{2, 1, 1}, Row{2, 0, 1}, Row{2, 2, 2},
                           Row{2, 3, 0}, Row{8, 1, 0}}) {
        EXPECT_EQ(tunedType(&ref, row.mask, row.unit), row.type) << row.mask << " unit " << row.unit;
    }
    // A localizer with no station tuned still counts as an ILS.
    nav1.setStation(nullptr);
    navaid->release();
    nav1.setLocalizer(newILS("06"));
    EXPECT_EQ(tunedType(&ref, 2, 1), 2);

    const SDLLObjectRef none{0, makeTag("wobj"), 0};
    EXPECT_EQ(tunedType(&none, 1, 1), 0);
    EXPECT_EQ(tunedType(nullptr, 1, 1), 0);
}

TEST_F(RadioEntriesTest, TheRecordsAreFilledFromTheTunedStations) {
    CVehicle* vehicle = addVehicle();
    SetRadio& nav = addRadio(vehicle, 3, 1);
    const SDLLObjectRef ref = refOf(vehicle);
    auto* navaid = new CNavaid;
    navaid->identifier = "ZVA";
    navaid->name = "VANE";
    nav.setStation(navaid);
    nav.setLocalizer(newILS("24L"));
    nav.setGlideSlope(newILS("24G"));
    nav.setComponent(1, newILS("24M"));
    auto* comm = new CComm;
    comm->name = "VANE TOWER";
    nav.setStationComm(comm);

    SNavaid navaidOut{};
    EXPECT_EQ(entry<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid)(&ref, 2, 0, &navaidOut), 1);
    EXPECT_STREQ(navaidOut.id, "ZVA");
    EXPECT_STREQ(navaidOut.name, "VANE");

    SILS ils[6];
    std::memset(ils, 0x5A, sizeof(ils));
    EXPECT_EQ(entry<ZylGetRadioTunedILSFn>(kHostGetRadioTunedILS)(&ref, 2, 1, &ils[0], &ils[1], &ils[2], &ils[3],
                                                                    &ils[4], &ils[5]),
              2);
    const char* expected[6] = {"24L", "24G", "", "24M", "", ""};
    for (int i = 0; i < 6; ++i) {
        if (expected[i][0] == '\0') {
            EXPECT_EQ(std::memcmp(ils[i].airportKey, "\0\0\0\0", 4), 0) << i;  // only cleared
        } else {
            EXPECT_STREQ(ils[i].runwayID, expected[i]) << i;
        }
    }

    SComm commOut{};
    EXPECT_EQ(entry<ZylGetRadioTunedCommFn>(kHostGetRadioTunedComm)(&ref, 1, 1, &commOut), 4);
    EXPECT_STREQ(commOut.name, "VANE TOWER");
}

TEST_F(RadioEntriesTest, NothingTunedOrNoRadioClearsTheRecords) {
    CVehicle* vehicle = addVehicle();
    SetRadio& nav = addRadio(vehicle, 2, 1);
    const SDLLObjectRef ref = refOf(vehicle);
    // An ILS is no navaid for entry 517.
    nav.setStation(newILS("24"));
    SNavaid navaid;
    std::memset(&navaid, 'x', sizeof(navaid));
    EXPECT_EQ(entry<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid)(&ref, 2, 1, &navaid), 0);
    EXPECT_STREQ(navaid.name, "");
    std::memset(&navaid, 'x', sizeof(navaid));
    EXPECT_EQ(entry<ZylGetRadioTunedNavaidFn>(kHostGetRadioTunedNavaid)(&ref, 32, 1, &navaid), 0);
    EXPECT_STREQ(navaid.name, "");

    SComm comm;
    std::memset(&comm, 'x', sizeof(comm));
    EXPECT_EQ(entry<ZylGetRadioTunedCommFn>(kHostGetRadioTunedComm)(&ref, 2, 1, &comm), 0);
    EXPECT_EQ(comm.airportKey[0], '\0');
    SILS ils[6];
    std::memset(ils, 'x', sizeof(ils));
    EXPECT_EQ(entry<ZylGetRadioTunedILSFn>(kHostGetRadioTunedILS)(&ref, 2, 1, &ils[0], &ils[1], &ils[2], &ils[3],
                                                                    &ils[4], &ils[5]),
              0);
    for (const SILS& record : ils) EXPECT_EQ(record.airportKey[0], '\0');
}

}  // namespace
