/*
 * Checks the rows, layout and tuning of the autotune window against radios that the test builds
 * itself. The fixture puts a vehicle in the situation as the user's, and each test fits radios to
 * it before making the window, because the rows are made at opening. Results are read back through
 * the window's controls and through a radio that records what it was asked to tune.
 */
#include "ui/windows/autotune.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/radio/commradio.h"
#include "core/radio/kx155radio.h"
#include "core/radio/radiomanager.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/testing/plan_window.h"

namespace {

// A vehicle carrying the radios the test gives it; the radios stay the test's.
class TunedPlane : public CVehicle {
public:
    TunedPlane() : CVehicle("tune") {}
    // The manager made in fit is freed here and the pointer cleared, so the base destructor finds
    // null.
    ~TunedPlane() override {
        delete radioManager_;
        radioManager_ = nullptr;
    }
    // Replaces the whole manager, so a second call starts from no radios, and an empty list leaves
    // a manager without any.
    void fit(const std::vector<CRadio*>& radios) {
        delete radioManager_;
        auto* manager = new CRadioManager(this);
        radioManager_ = manager;
        for (CRadio* r : radios) manager->addRadio(r);
    }
};

template <class Radio>
class UnitRadio : public Radio {
public:
    // The unit number becomes the digit in the row's name, so unit 2 gives "COM2" and "NAV2".
    explicit UnitRadio(int unit) {
        this->unitNumber_ = unit;
        this->CDependent::setActive(1);
    }
};

// Keeps what the window asked the radio to tune, which the radio may refuse.
class AskedCom : public UnitRadio<CCommRadio> {
public:
    AskedCom() : UnitRadio(1) {}
    // Records the request before passing it on, so a refusal by the base radio can't hide what the
    // window asked for.
    void setComFrequency(const CFreq& frequency, int which) override {
        asked = frequency.toKHz();
        UnitRadio::setComFrequency(frequency, which);
    }
    int asked = -1;
};

class AutoTuneTest : public PlanWindowTest {
protected:
    AutoTuneTest() : PlanWindowTest("tune") {}
    void SetUp() override {
        // The base set-up comes first, as the situation is used right after it.
        PlanWindowTest::SetUp();
        plane = new TunedPlane;
        situation->addObject(plane);
        gCurrentObject = plane;
    }
    // A row's name and its field share one id, the row's index from 0, so the type of the control
    // tells them apart. The result is empty when neither matches.
    static std::string text(CUIAutoTune& window, std::uint32_t id, bool label) {
        char buffer[64] = {};
        for (CComponent* c : window.clientArea.children())
            if (c->id == id && (dynamic_cast<CTextField*>(c) != nullptr) != label) c->getText(buffer, sizeof buffer);
        return buffer;
    }
    // The list counts from 1 while the tests count rows from 0.
    static CZylTextField* field(CUIAutoTune& window, std::uint32_t row) { return window.rows.at(row + 1)->textField; }

    TunedPlane* plane = nullptr;
};

TEST_F(AutoTuneTest, ANavComRadioGivesAComRowThenANavRowEachWithItsFrequency) {
    UnitRadio<CBKNavCommKX155Radio> navCom(2);
    navCom.setComFrequency(CFreq(122.8), 0);
    navCom.setNavFrequency(CFreq(110.3), 0);
    plane->fit({&navCom});
    CUIAutoTune window;
    ASSERT_EQ(window.rows.count(), 2u);
    EXPECT_EQ(text(window, 0, true), "COM2");
    EXPECT_EQ(text(window, 1, true), "NAV2");
    EXPECT_EQ(text(window, 0, false), "122.800");
    EXPECT_EQ(text(window, 1, false), "110.300");
}

TEST_F(AutoTuneTest, RowsFillColumnsOfFiveAndTheWindowLeavesRoomForTheNextRow) {
    // The window's size for each count of rows, against a window of one row (147 x 35 inside);
    // the empty one (147 x 25) may be held at the window's least height.
    struct Case {
        // The one-row case must stay first, since the others are measured against its size. A
        // height of -1 means the height is not checked. Five rows are already 137 wider, because a
        // sixth would start the next column; the height grows by 4 x 25 = 100.
        int radios;
        int extraWidth, extraHeight;
    } cases[] = {{1, 0, 0}, {0, 0, -1}, {5, 137, 100}, {6, 137, 100}};
    int oneRowWidth = 0, oneRowHeight = 0;
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<UnitRadio<CCommRadio>>> owned;
        std::vector<CRadio*> radios;
        for (int i = 0; i < c.radios; ++i) {
            owned.push_back(std::make_unique<UnitRadio<CCommRadio>>(i + 1));
            radios.push_back(owned.back().get());
        }
        plane->fit(radios);
        {
            CUIAutoTune window;
            if (c.radios == 1) {
                oneRowWidth = window.width;
                oneRowHeight = window.height;
            }
            EXPECT_EQ(window.width - oneRowWidth, c.extraWidth) << c.radios;
            if (c.extraHeight >= 0) {
                EXPECT_EQ(window.height - oneRowHeight, c.extraHeight) << c.radios;
            }
            if (c.radios == 6) {
                EXPECT_EQ(field(window, 5)->x - field(window, 0)->x, 137) << "the sixth row starts the second column";
                EXPECT_EQ(field(window, 5)->y, field(window, 0)->y);
                EXPECT_EQ(field(window, 4)->y - field(window, 0)->y, 100);
            }
        }
        // The manager holds plain pointers to radios that die at the end of this pass, so it is
        // replaced while they still exist.
        plane->fit({});  // before the radios go
    }
}

TEST_F(AutoTuneTest, EndingAnEntryTunesTheRadioAndTextThatIsNoNumberTunesZero) {
    AskedCom com;
    com.setComFrequency(CFreq(119.45), 0);
    plane->fit({&com});
    CUIAutoTune window;
    EXPECT_EQ(text(window, 0, true), "COM1");
    struct Case {
        const char* typed;
        int kHz;
    } cases[] = {{"121.5", 121500}, {"abc", 0}, {"118.975", 118975}};
    for (const Case& c : cases) {
        field(window, 0)->setText(c.typed);
        window.eventNotice(field(window, 0), kNoticeTextEntered, 0);
        EXPECT_EQ(com.asked, c.kHz) << c.typed;
        // For 0 the request alone is checked, as the radio may keep its old frequency.
        if (c.kHz) {
            EXPECT_EQ(com.activeCopy().toKHz(), c.kHz) << c.typed;
        }
    }
}

TEST_F(AutoTuneTest, OpeningAgainRaisesTheOpenWindow) {
    plane->fit({});
    CUIAutoTune* first = openAutoTuneWindow();
    EXPECT_EQ(openAutoTuneWindow(), first);
    delete first;
}

}  // namespace
