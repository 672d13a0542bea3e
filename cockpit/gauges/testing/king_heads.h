// Test support for the King heads: a running clock the tests move, fonts of solid boxes, the
// fixture with a vehicle and its radio manager, the drawing fixture, an autopilot panel the
// tests set, ten-pixel areas and the rigs of the ADF and nav/comm heads.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/kingadf.h"
#include "cockpit/gauges/kingaudio.h"
#include "cockpit/gauges/kingautopilots.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/gauges/kingheads.h"
#include "cockpit/gauges/kingnavcomm.h"
#include "cockpit/gauges/kingradios.h"
#include "cockpit/gauges/kingtransponders.h"
#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/framestep.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/commradio.h"
#include "core/radio/kt76radio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/rnavradio.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/system.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/gps/kln89gps.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

namespace kingtesting {

// The running clock as the test moves it: the real counter's reading when the test began,
// plus what the test added.
struct KingTestClock {
    static inline std::uint64_t base = 0;
    static inline std::uint64_t added = 0;
    static std::uint64_t read() { return base + added; }
};

// Fonts without pictures: digits 7 wide and the point 3, one pixel apart, rows 9 high; the
// tiny font's digits 4 wide.
// Every glyph a solid box; the labels' own colour is kLabelPixel.
class ScopedKingFonts {
public:
    static constexpr std::uint32_t kLabelPixel = 0x00ABCDEF;

    ScopedKingFonts() : digits_(uiFontDigi), labels_(uiFontTiny) {
        for (const char* c = "0123456789-"; *c; ++c) solidGlyph(digitFont_, *c, 7, 9);
        solidGlyph(digitFont_, '.', 3, 9);
        digitFont_.tallestGlyph = 9;
        for (const char* c = "0123456789-<>^ACDEFGIKLMNOQRSTUVY"; *c; ++c) solidGlyph(tinyFont_, *c, 4, 6);
        tinyFont_.tallestGlyph = 6;
        tinyFont_.bitmapPixelTables[0][1] = kLabelPixel;
        uiFontDigi = &digitFont_;
        uiFontTiny = &tinyFont_;
    }
    ~ScopedKingFonts() {
        uiFontDigi = digits_;
        uiFontTiny = labels_;
    }
    ScopedKingFonts(const ScopedKingFonts&) = delete;
    ScopedKingFonts& operator=(const ScopedKingFonts&) = delete;

private:
    static void solidGlyph(CBitFont& font, char c, int width, int height) {
        static const std::vector<std::uint8_t> solid(7 * 9, 1);
        const auto code = static_cast<unsigned char>(c);
        font.glyphWidths[code] = width;
        font.glyphHeights[code] = height;
        font.glyphs[code] = solid.data();
        font.bitmapWidths[0] = 7;
    }

    CBitFont* digits_;
    CBitFont* labels_;
    CBitFont digitFont_;
    CBitFont tinyFont_;
};

// A radio's unit id and number, as its subsystem description gives them.
inline void nameRadio(CRadio& radio, const char* unitId) {
    readFromText(radio, std::string("<bgno>\n<unId>\n") + unitId + "\n<uNum>\n1\n<endo>\n");
}

class KingHeadTest : public ::testing::Test {
protected:
    KingHeadTest() {
        // The running clock never goes back: a test starts where the last one left it when
        // that lies ahead of the real counter.
        KingTestClock::base = std::max(platform::queryCounter(), KingTestClock::read());
        KingTestClock::added = 0;
        platform::setCounterSource(&KingTestClock::read);
        controlEventManager = &events_;
        readFromText(vehicle_, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        radios_ = radioManagerOf(&vehicle_);
    }
    ~KingHeadTest() override {
        platform::setCounterSource(nullptr);
        frameStep = savedStep_;
    }

    static void advanceSeconds(double seconds) { KingTestClock::added += static_cast<std::uint64_t>(seconds * 1e9); }
    // Adds a powered radio with that unit id to the vehicle.
    void addRadio(CRadio& radio, const char* unitId) {
        nameRadio(radio, unitId);
        radio.setActive(1);
        ASSERT_NE(radios_, nullptr);
        radios_->addRadio(&radio);
    }
    // A head read from its panel-file body and linked to the vehicle.
    template <class Gauge>
    std::unique_ptr<Gauge> head(const std::string& body) {
        auto gauge = gaugeFromBody<Gauge>(body);
        gauge->connect(&vehicle_, nullptr);
        gauge->update();
        return gauge;
    }
    // A typed digit as the keyboard gives it.
    int type(char digit) { return events_.dispatchKey(0x02, digit); }

    ScopedCockpitWorld world_;
    ScopedKingFonts fonts_;
    ScopedKeyManager keys_{true};
    ScopedControlState controls_;
    CControlEventManager events_;
    ScopedVehiclePartMaker maker_{&makeRadioManagerPart};
    std::int32_t savedStep_ = frameStep;
    CVehicle vehicle_{"zylh"};
    CRadioManager* radios_ = nullptr;
};

// Pixels of a drawn head at 32 bits per pixel; the amber and bright values as the font makes them.
class KingDrawTest : public KingHeadTest {
protected:
    KingDrawTest() {
        setClipWindow(0, 0, 199, 99);
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        amber = fontTextPixel();
        CBitFont::setTrueColor(kKingBright.red, kKingBright.green, kKingBright.blue);
        bright = fontTextPixel();
    }
    ScopedDrawState state_;
    MappedFrame frame_{200, 100, 32};
    std::uint32_t amber = 0, bright = 0;
};

// An autopilot panel whose lamp states a test sets, and which keeps the modes sent to it.
class KingTestAutopilot : public CAutopilotPanel {
public:
    KingTestAutopilot() { setActive(1); }
    bool isEngaged() const override { return engaged; }
    bool isAltitudeHold() const override { return altitude; }
    std::int32_t headingModeState() const override { return heading; }
    std::int32_t navModeState() const override { return nav; }
    std::int32_t approachModeState() const override { return approach; }
    std::int32_t backCourseModeState() const override { return backCourse; }
    bool isCoupled() const override { return coupled; }
    bool isRollMode() const override { return roll; }
    bool isLateralArmed() const override { return armed; }
    bool isHeadingShown() const override { return false; }
    std::int32_t testStep() const override { return step; }
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id == kMessageSetData) {
            char tag[5] = {};
            tagToString(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)), tag);
            sent.emplace_back(tag, message.intValue());
        }
        return 1;
    }

    bool engaged = false, altitude = false, coupled = false, roll = false, armed = false;
    std::int32_t heading = 0, nav = 0, approach = 0, backCourse = 0, step = 0;
    std::vector<std::pair<std::string, std::int32_t>> sent;
};

template <class Head>
void linkAutopilot(Head& head, KingTestAutopilot& panel) {
    head.autopilot = &panel;
    head.message.responder = &panel;
}

// Area n of a head as a 10-pixel square at (20 n, 0).
inline void placeKingArea(CKingAreaHead& head, int n) { head.area(n)->setRect(20 * n, 0, 20 * n + 10, 10); }
inline int kingAreaX(int n) { return 20 * n + 5; }

class KingFrameStep {
public:
    explicit KingFrameStep(std::int32_t step) : saved_(frameStep) { frameStep = step; }
    ~KingFrameStep() { frameStep = saved_; }
    KingFrameStep(const KingFrameStep&) = delete;
    KingFrameStep& operator=(const KingFrameStep&) = delete;

private:
    std::int32_t saved_;
};

struct KingAdfRig {
    KingAdfRig() {
        adf.setActive(1);
        adf.setFrequency(CFreq(350.0), 0);
        head.radio = &adf;
    }
    std::string leftText() {
        StringSB text;
        adf.frequencyText(text);
        return text.text();
    }
    CAutoDirectionFinder adf;
    CBKADFKR87Gauge head;
};

struct KingNavCommRig {
    KingNavCommRig() {
        kx155.setActive(1);
        head.radio = &kx155;
    }
    CBKNavCommKX155Radio kx155;
    CBKNavCommKX155Gauge head;
};

}  // namespace kingtesting
