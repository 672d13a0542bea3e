/*
 * Checks the manager, its two link classes and the sites behind them; the fixture writes a small
 * database before each of its tests. Sites are made by frequency or by airport key, joined to
 * radios by subscriptions, stepped with update, and streamed out and back. Comm records are
 * counted objects that the tests release by hand. A radio must outlive the subscription that
 * points at it, so radios are declared before the manager, or the sites are cleared first. Tests
 * that go through a link need their manager in the global atcManager.
 */
#include "ui/atc/atcmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/airport/runway.h"
#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/radio/airwaves.h"
#include "core/radio/commradio.h"
#include "core/sim/airport.h"
#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "support/testing/scoped_value.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/testing/window_state.h"

namespace {

// Zylvane Valley with runways 36/18 then 27/09 in the database.
// The program's manager for the test's scope.
struct ScopedATCManager {
    CATCManager manager;
    CATCManager* previous = std::exchange(atcManager, &manager);
    // The destructor body runs before the members are destroyed, so atcManager stops pointing at
    // this manager while it is still alive.
    ~ScopedATCManager() { atcManager = previous; }
};

// XZVA is the airport's key and ZVA its afaa text: sites are found by the first and named by the
// second, so the tests can tell the two apart.
class ATCManagerSites : public NavDBTest {
protected:
    void SetUp() override {
        SPosition base;
        base.latitude = 162000.0;
        base.longitude.value = 1000000.0;
        DBRecord airport = NavDBTest::airport("XZVA", "XZ", base.latitude, base.longitude.value);
        setRecordText(airportSchema(), airport, "afaa", "ZVA");
        writeDb(airportSchema(), {airport});
        const SDBSchema& r = runwaySchema();
        std::vector<DBRecord> runways;
        const struct {
            const char* key;
            const char* first;
            const char* second;
            double course;
        } rows[] = {{"XZVA3618", "36", "18", 0.0}, {"XZVA2709", "27", "09", 270.0}};
        for (const auto& s : rows) {
            SPosition recip;
            // Both runways start at base and end 6000 along their course, given in radians: 270 *
            // pi / 180 is about 4.712. They differ in direction, which is what a choice by wind
            // needs.
            recip.setFromCourseDistance(base, 6000, s.course * UNITS_PI / 180.0);
            DBRecord rec = recordWith(r, {{"rkey", s.key}, {"rapt", "XZVA"}, {"beid", s.first}, {"reid", s.second}});
            setRecordInt(r, rec, "rlen", 6000);
            setRecordInt(r, rec, "rwid", 100);
            setRecordDouble(r, rec, "blat", base.latitude);
            setRecordDouble(r, rec, "blon", base.longitude.value);
            setRecordDouble(r, rec, "rlat", recip.latitude);
            setRecordDouble(r, rec, "rlon", recip.longitude.value);
            runways.push_back(rec);
        }
        writeDb(r, runways);
    }

    // What ATC logged in the program folder, empty without a log.
    static std::string logText() {
        std::ifstream in("atclog.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A comm record as the database gives it: its airport's key and the facility's own name.
    static CComm* comm(const char* airportKey, const char* name, std::uint32_t flags) {
        // Starts with one reference, held by the caller, who must release it at the end of the
        // test.
        auto* c = new CComm;
        c->airportKey = airportKey;
        c->name = name;
        c->flags = flags;
        return c;
    }
};

// Tower and ground carry the same airport key, so the second lookup finds the first one's site. A
// kCenter record skips the lookup, so two tunings add two sites: 1 + 2 = 3.
TEST_F(ATCManagerSites, TowerAndGroundOfOneAirportShareOneSiteAndEachCentreTuningMakesOne) {
    CATCManager manager;
    CComm* tower = comm("XZVA", "ZYLVANE TOWER", 1);
    CComm* ground = comm("XZVA", "ZYLVANE GROUND", 4);
    CComm* centre = comm("", "ZYL CENTER", CComm::kCenter);
    CATCSite* site = manager.findOrAddSiteByFreq(CFreq(), tower);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(manager.findOrAddSiteByFreq(CFreq(), ground), site);
    EXPECT_STREQ(site->name().text(), "ZVA");
    ASSERT_NE(site->airport, nullptr);
    EXPECT_EQ(site->manager, &manager);
    CATCSite* first = manager.findOrAddSiteByFreq(CFreq(), centre);
    CATCSite* second = manager.findOrAddSiteByFreq(CFreq(), centre);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->airport, nullptr);
    EXPECT_STREQ(first->name().text(), "Center");
    EXPECT_EQ(manager.sites.size(), 3u);
    tower->release();
    ground->release();
    centre->release();
}

TEST_F(ATCManagerSites, TowerAndGroundOnTwoRadiosAreTwoSubscriptionsOfOneSite) {
    // Declared before the manager and so destroyed after its sites, whose subscriptions hold
    // pointers to these radios.
    CCommRadio first, second;
    ScopedATCManager installed;
    CATCManager& manager = installed.manager;
    CATCRadioLink link;
    CComm* tower = comm("XZVA", "ZYLVANE TOWER", 1);
    CComm* ground = comm("XZVA", "ZYLVANE GROUND", 4);
    CATCSite* site = link.findOrAddSiteByFreq(CFreq(119.45), tower);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(link.findOrAddSiteByFreq(CFreq(121.85), ground), site);
    CATCSubscription* a = link.subscribe(site, first, tower, CFreq(119.45));
    // Within a site a subscription belongs to a radio: the second radio gets its own, while a
    // repeated call with the first returns the one it already has.
    CATCSubscription* b = link.subscribe(site, second, ground, CFreq(121.85));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.sites.size(), 1u);
    EXPECT_EQ(site->subscriptionCount(), 2u);
    EXPECT_EQ(link.siteOf(a), site);
    EXPECT_EQ(a->subscribedRadio, &first);
    EXPECT_EQ(a->commRecord, tower);
    EXPECT_EQ(tower->refCount, 2) << "the subscription holds a reference";

    CATCGoal* const top = a->topGoal;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->subscription, a);
    // A marker: it stays in the queue if subscribe changes nothing, and is gone when a retune
    // clears the queue.
    a->pilotQueue.push(CRadioTransmission());
    EXPECT_EQ(link.subscribe(site, first, tower, CFreq(119.45)), a);
    EXPECT_FALSE(a->pilotQueue.isEmpty()) << "the same frequency and service change nothing";
    EXPECT_EQ(a->topGoal, top);
    // The retune also lets go of the old comm record, so the count of tower falls from 2 back to
    // 1.
    EXPECT_EQ(link.subscribe(site, first, ground, CFreq(121.85)), a) << "retuned, still one subscription";
    EXPECT_TRUE(a->pilotQueue.isEmpty());
    EXPECT_EQ(a->tunedFrequency, CFreq(121.85));
    ASSERT_NE(a->topGoal, nullptr) << "a fresh top goal for the new service";
    EXPECT_EQ(a->topGoal->subscription, a);
    EXPECT_EQ(tower->refCount, 1);
    EXPECT_EQ(site->subscriptionCount(), 2u);

    link.endSubscription(b);
    EXPECT_EQ(site->subscriptionCount(), 1u);
    EXPECT_EQ(logText(), "");
    tower->release();
    ground->release();
}

// The radio keeps its own listener as the subscription's pilot side; the site listens on the
// frequency itself, so each side's messages reach the other.
TEST_F(ATCManagerSites, PilotAndControllerMessagesReachTheOtherSide) {
    goaltesting::ScopedSpectrum spectrum;
    ScopedATCManager installed;
    CATCManager& manager = installed.manager;
    CATCRadioLink link;
    CCommRadio radio;
    CComm* tower = comm("XZVA", "ZYLVANE TOWER", 1);
    CATCSite* site = link.findOrAddSiteByFreq(CFreq(119.45), tower);
    CATCSubscription* subscription = link.subscribe(site, radio, tower, CFreq(119.45));
    ASSERT_NE(subscription, nullptr);
    CRadioTransmissionQueue inbound;
    // This is the radio's side: what this listener hears lands in inbound, while what the site's
    // own listener hears lands in the subscription's pilotQueue.
    const std::int32_t own = listenerList.tune("N1", &radio, CFreq(119.45), 0, SPosition{}, &inbound);
    link.setListenerId(subscription, own);
    EXPECT_EQ(subscription->pilotListenerId, own);
    EXPECT_EQ(link.listenerId(subscription), own);
    ASSERT_GE(subscription->atcListenerId, 0);
    EXPECT_NE(subscription->atcListenerId, own);

    CRadioTransmission request;
    subscription->beginPilotMessage(request);
    transmit(request);
    advanceTransmissions(1.0f);
    EXPECT_EQ(subscription->pilotQueue.count(), 1) << "the pilot's message reaches the controller";
    // The sender does not hear itself, though both listeners are on the same frequency.
    EXPECT_TRUE(inbound.isEmpty());
    CRadioTransmission answer;
    subscription->beginControllerMessage(answer);
    transmit(answer);
    advanceTransmissions(1.0f);
    EXPECT_EQ(inbound.count(), 1) << "the controller's message reaches the radio";
    EXPECT_EQ(subscription->pilotQueue.count(), 1);
    // Ends the site and its subscription while the tower record, and the radio and inbound queue
    // declared after the manager, still exist.
    manager.sites.clear();
    tower->release();
}

TEST_F(ATCManagerSites, ASiteWithSubscriptionsLivesWithoutAIReferences) {
    CCommRadio radio;
    const ScopedValue<int> logging(useATCLog, 1);
    CATCManager manager;
    CComm* tower = comm("XZVA", "ZYLVANE TOWER", 1);
    CATCSite* site = manager.findOrAddSiteByFreq(CFreq(119.45), tower);
    CATCSubscription* subscription = site->subscribe(radio, tower, CFreq(119.45));
    // Taken now, because the expected log text needs it after unsubscribe has ended the
    // subscription.
    const std::string listener = std::to_string(subscription->atcListenerId);
    // One subscription and no AI reference: the site stays. After unsubscribe both are zero, and
    // the next update erases it.
    manager.update(0.1f);
    ASSERT_EQ(manager.sites.size(), 1u);
    site->unsubscribe(subscription);
    manager.update(0.1f);
    EXPECT_TRUE(manager.sites.empty());
    // The count is shared by all subscriptions and runs on from test to test, so the id is worked
    // out from it: if this subscribe raised it from 4 to 5, the id is 4.
    const std::string id = std::to_string(CATCSubscription::subscriptionCount - 1);
    // The site's side listens on the frequency for as long as the subscription lasts.
    EXPECT_EQ(logText(), "ZVA (" + listener + ") tuned to 119.45 and became listener " + listener +
                             "\r\n subscribed and became id " + id + "\r\n unsubscribed\r\nZVA (" + listener +
                             ") untuned from 119.45\r\nsite ZVA destructed\r\n")
        << "a radio without a vehicle has no call sign";
    tower->release();
}

TEST_F(ATCManagerSites, ARunwayChosenFromTheDatabaseRunwaysFacesTheWind) {
    CATCManager manager;
    CATCSite* site = manager.findOrAddSite("XZVA");
    ASSERT_NE(site->getActiveEnd(), nullptr);
    // The wind is set by hand, and completeLoad then chooses again from it. 270 fits end 27, which
    // belongs to the second runway written, so merely taking the first runway would fail the test.
    site->windHeadingAtChoice = 270.0f;
    site->completeLoad();
    EXPECT_STREQ(site->getActiveEnd()->id.text(), "27");
    EXPECT_NEAR(site->runwayAxis[0] * site->runwayAxis[0] + site->runwayAxis[2] * site->runwayAxis[2], 1.0, 1e-6);
}

TEST_F(ATCManagerSites, AnAIReferenceKeepsASiteUntilItIsReleased) {
    CATCManager manager;
    CATCSite* site = manager.findOrAddSite("XZVA");
    EXPECT_EQ(manager.findOrAddSite("XZVA"), site);
    // Each findOrAddSite call adds one reference, found or new, so it takes two releases to bring
    // the count to 0.
    EXPECT_EQ(site->aiReferences, 2);
    manager.releaseSite(site);
    manager.update(0.1f);
    ASSERT_EQ(manager.sites.size(), 1u);
    manager.releaseSite(site);
    EXPECT_EQ(manager.sites.size(), 1u) << "released sites end in the next update";
    manager.update(0.1f);
    EXPECT_TRUE(manager.sites.empty());
    CATCSite other;
    manager.releaseSite(&other);
    EXPECT_EQ(other.aiReferences, 0) << "a site the manager does not own is left alone";
}

TEST_F(ATCManagerSites, ListedSitesGiveTheirNameReferencesAndSubscriptions) {
    CATCManager manager;
    manager.findOrAddSite("XZVA");
    manager.findOrAddSite("XNONE");
    StringList lines;
    manager.listSites(lines);
    ASSERT_EQ(lines.count(), 2u);
    // The list's at counts from 1, while the number printed in the line starts at 0.
    EXPECT_STREQ(lines.at(1)->text(), "0: ZVA, 1 ai ref, 0 subs");
    EXPECT_STREQ(lines.at(2)->text(), "1: Center, 1 ai ref, 0 subs") << "a key naming no airport";
}

TEST_F(ATCManagerSites, StreamedSitesComeBackWithTheirWindAndDieWithoutSubscribers) {
    CATCManager written;
    CATCSite* site = written.findOrAddSite("XZVA");
    site->windHeadingAtChoice = 270.0f;
    CMemoryStream out(1 << 16, "atcm", 1, CStream::kTextMode);
    written.writeTo(out, nullptr, nullptr);
    const std::string text(out.getData(), out.tell());
    EXPECT_NE(text.find(" ATC Site: ZVA "), std::string::npos) << text;
    EXPECT_EQ(text.find("actu"), std::string::npos) << "no runway user, no runway user line";

    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "atcm", 1, CStream::kTextMode);
    CATCManager read;
    read.readFrom(in, 1);
    ASSERT_EQ(read.sites.size(), 1u);
    EXPECT_STREQ(read.sites[0]->airportKey.text(), "XZVA");
    EXPECT_EQ(read.sites[0]->windHeadingAtChoice, 270.0f);
    read.completeLoad();
    EXPECT_STREQ(read.sites[0]->getActiveEnd()->id.text(), "27");
    // The written site had one AI reference, but the loaded one comes up with none, and no radio
    // has subscribed, so the first update erases it.
    read.update(0.1f);
    EXPECT_TRUE(read.sites.empty()) << "a loaded site lives only through the subscriptions it read";
}

TEST(ATCSiteStream, TheRunwayUserIsReadUnderEitherTag) {
    for (const char* tag : {"actu", "atcu"}) {
        // A site's body alone, as handleTag passes it to readFrom after the tag and key are taken
        // off, so no manager is needed.
        std::string text = "<bgno>\n<" + std::string(tag) + ">\nN123\n<wind>\n90\n<endo>\n";
        std::vector<char> bytes(text.begin(), text.end());
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "atcm", 1, CStream::kTextMode);
        CATCSite site;
        site.readFrom(in, 1);
        EXPECT_STREQ(site.runwayUserName.text(), "N123") << tag;
        EXPECT_EQ(site.windHeadingAtChoice, 90.0f) << tag;
    }
}

// The radios and the situation's load close an open ATC window through the manager's links,
// after the frame, as the situation closes its windows.
TEST(ATCWindowClose, TheRadioLinkAndTheLoadQueueTheOpenWindowForAfterTheFrame) {
    ScopedWindowState windowState;
    ScopedKeyManager keys{true};
    ScopedControlState controlState;
    CControlEventManager controls;
    keyboardToUi = 0;
    ScopedDesktop screen{640, 480};
    goaltesting::copyWindowArt();
    CDeferredTaskManager tasks;
    // Puts both globals back at the end. The task manager is swapped in at once; atcManager is
    // only remembered here and set once the new manager exists.
    struct Installed {
        CDeferredTaskManager* previousTasks;
        CATCManager* previousManager;
        ~Installed() {
            deferredTaskManager = previousTasks;
            atcManager = previousManager;
        }
    } installed{std::exchange(deferredTaskManager, &tasks), atcManager};
    CATCManager manager;
    atcManager = &manager;
    CATCRadioLink radioLink;
    CATCSituationLink situationLink;
    // Each closer is called through its base class, so it is the overrides in the link classes
    // that run.
    const struct {
        const char* closer;
        std::function<void()> close;
    } closers[] = {
        {"the radio link", [&] { static_cast<CRadioATCLink&>(radioLink).closeATCWindow(); }},
        {"the situation's load", [&] { static_cast<CSituationATC&>(situationLink).completeLoad(); }},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.closer);
        c.close();  // none open: nothing to close
        StringList requests;
        requests.append(new StringSB("Request taxi"));
        goaltesting::CScriptedGoal goal;
        // The test never deletes the window: it is on the desktop once constructed, and the queued
        // close takes it away.
        auto* window = new CATCWindow(&requests, &goal);
        c.close();
        EXPECT_TRUE(window->closeQueued());
        EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), window) << "open until the frame ends";
        // Runs the queued close, standing for the end of the frame. The window pointer must not be
        // dereferenced after this.
        tasks.runTasks();
        EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), nullptr);
        EXPECT_TRUE(goal.choices.empty()) << "closed without a cancel to its goal";
    }
}

}  // namespace
