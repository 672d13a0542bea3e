/*
 * Checks the texts, the DME gate and the class signatures of the RNAV receiver. A small subclass
 * puts a navaid of a chosen type straight into the tuned-station slot, so no tuning or navigation
 * database is needed. The tests then set the public DME fields by hand and compare the three
 * texts.
 */
#include "core/radio/rnavradio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/navdb/navaid.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "support/stringsb.h"

namespace {

// An RNAV receiver whose station the test chooses: a navaid of that type (DME bits 4 and 16),
// or none.
class CStationRNavRadio : public CRNavRadio {
public:
    void receive(bool station, std::uint32_t type) {
        // The old station is released first, so the tests can call this repeatedly on one radio;
        // with no station wanted, the slot stays as the release left it.
        releaseStations();
        if (!station) return;
        auto* navaid = new CNavaid;  // the radio's reference, released with it
        navaid->type = type;
        tunedStation_ = navaid;
    }
};

struct SReadouts {
    std::string distance, speed, time;
};

SReadouts readoutsOf(const CRNavRadio& radio) {
    StringSB distance, speed, time;
    radio.distanceText(distance);
    radio.groundSpeedText(speed);
    radio.timeText(time);
    return {distance.text(), speed.text(), time.text()};
}

}  // namespace

TEST(RNavRadio, ReadoutsShowWithADmeStationAndDashesPastTheirWidth) {
    // The rows sit on the edges of the display: 4.56 rounds to "04.6" while 99.9 kt truncates to
    // "099", 99 minutes shows but 100 does not, and 999 shows where 1000 gives dashes.
    const struct {
        double distance, speed;
        int minutes;
        const char *shownDistance, *shownSpeed, *shownTime;
    } cases[] = {
        {12.34, 120.0, 6, "12.3", "120", "06"},  {4.56, 99.9, 0, "04.6", "099", "00"},
        {0.0, 0.0, 99, "00.0", "000", "99"},     {250.7, 999.0, 100, "250", "999", "--"},
        {999.0, 1000.0, 5, "999", "---", "05"},  {1000.0, -120.0, 12, "---", "-120", "12"},
    };
    CStationRNavRadio radio;
    radio.receive(true, 16);
    for (const auto& c : cases) {
        radio.dmeDistance = c.distance;
        radio.dmeSpeed = c.speed;
        radio.dmeMinutes = c.minutes;
        const SReadouts shown = readoutsOf(radio);
        EXPECT_EQ(shown.distance, c.shownDistance) << c.distance;
        EXPECT_EQ(shown.speed, c.shownSpeed) << c.speed;
        EXPECT_EQ(shown.time, c.shownTime) << c.minutes;
    }
}

TEST(RNavRadio, WithoutADmeStationEveryReadoutIsDashes) {
    CStationRNavRadio radio;
    // All three values would be displayable, so dashes can only come from the station test.
    radio.dmeDistance = 12.0;
    radio.dmeSpeed = 100.0;
    radio.dmeMinutes = 7;
    for (bool station : {false, true}) {
        radio.receive(station, 1);  // a station without the DME bits
        const SReadouts shown = readoutsOf(radio);
        EXPECT_EQ(shown.distance, "---");
        EXPECT_EQ(shown.speed, "---");
        EXPECT_EQ(shown.time, "--");
    }
    // The same radio and the same values now show, which proves that bit 4 alone is enough; the
    // test above uses 16 alone.
    radio.receive(true, 4);
    EXPECT_EQ(readoutsOf(radio).distance, "12.0");
}

// Radio heads take their radio by signature: each receiver answers its own class tag.
TEST(RNavRadio, ReceiversAnswerTheirClassAsSignature) {
    CNavRadio nav;
    CCommRadio com;
    CRNavRadio rnav;
    CAutoDirectionFinder adf;
    const struct {
        const CRadio* radio;
        const char* signature;
    } cases[] = {{&nav, "navi"}, {&com, "comm"}, {&rnav, "rnav"}, {&adf, "adfr"}};
    for (const auto& c : cases) {
        char signature[5] = {};
        c.radio->classSignature(signature);
        EXPECT_STREQ(signature, c.signature);
    }
    EXPECT_EQ(rnav.kind(), radiokind::kNav | radiokind::kDME);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<CRNavRadio> copy(rnav.clone());
    char signature[5] = {};
    copy->classSignature(signature);
    EXPECT_STREQ(signature, "rnav");
}
