/*
 * The tests drive a manager by calling run directly, or through a deferred task manager in one
 * case, and look at what was logged and what is still kept. ScopedFlightEvents supplies the
 * manager together with a log book that collects its records and can be told to fail.
 * ScopedFrameStep fixes the frame time, so that display times turn into exact numbers of runs.
 * Tests that swap a global pointer put the previous one back before they end.
 */
#include "core/sim/flightevents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/testing/framestep_testing.h"
#include "core/sim/situation.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "core/sim/situationworld.h"
#include "support/testing/scoped_seam.h"

namespace {

TEST(FlightEvents, AnIdIsRefusedOnlyWhileAnEventOfItIsKept) {
    ScopedFlightEvents events;
    ScopedFrameStep step(0x4000);  // a quarter second a frame
    EXPECT_NE(events.events.postEvent("Cockpit Camera", 2, nullptr, 0, 5), nullptr);
    EXPECT_NE(events.events.postEvent("Cockpit Camera", 2, nullptr, 0, 5), nullptr);  // no id: always
    // 0x20002 is kWarningMark with kShow; without kLog the event is kept only for its display
    // time.
    EXPECT_NE(events.events.postEvent("Warning: Icing Conditions", 0x20002, nullptr, makeTag("iceC"), 5), nullptr);
    EXPECT_EQ(events.events.postEvent("Warning: Icing Conditions", 0x20002, nullptr, makeTag("iceC"), 5), nullptr);
    ASSERT_EQ(events.kept().size(), 3u);
    EXPECT_EQ(events.kept()[2]->countdown, 327680);  // 5 s in 1/65,536 s

    // Five seconds are twenty quarter-second frames: the events stay for 19 runs.
    for (int run = 1; run <= 19; ++run) {
        events.events.run();
        ASSERT_EQ(events.count("iceC"), 1) << run;
    }
    // After 19 runs 327,680 - 19 * 16,384 = 16,384 is left, so the twentieth run reaches zero and
    // deletes the event, which frees its id.
    events.events.run();
    EXPECT_TRUE(events.kept().empty());
    EXPECT_NE(events.events.postEvent("Warning: Icing Conditions", 0x20002, nullptr, makeTag("iceC"), 5), nullptr);
}

TEST(FlightEvents, TheLogBookGetsTheMarkedEventsOnceAndTheDisplayTimeDecidesWhatIsKept) {
    struct Case {
        std::int32_t flags, seconds;
        int logged, kept;
    } cases[] = {
        {1, 0, 1, 0},  // a log-only record: written and finished at once
        {1, 5, 1, 1},  // the flight statistics: written once, kept 5 s, never shown
        {3, 5, 1, 1},  // logged and shown
        {2, 0, 0, 1},  // shown, then deleted by the next run
        {4, 0, 0, 1},  // kept for its vehicle's reset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // A new manager for each case; otherwise the shared id would be refused while an earlier
        // case's event is kept.
        ScopedFlightEvents events;
        ScopedFrameStep step(0x4000);
        events.events.postEvent("text", c.flags, nullptr, makeTag("XL D"), c.seconds);
        EXPECT_EQ(static_cast<int>(events.logBook.events.size()), c.logged);
        ASSERT_EQ(static_cast<int>(events.kept().size()), c.kept);
        if (c.kept) {
            EXPECT_EQ((events.kept()[0]->flags & CEvent::kLogged) != 0, c.logged == 1);
        }
        events.events.run();
        EXPECT_EQ(static_cast<int>(events.logBook.events.size()), c.logged) << "written once";
        // One run takes a quarter second: 5 s events have 4.75 s left, and those without display
        // time are gone.
        EXPECT_EQ(events.kept().size(), c.seconds > 0 ? 1u : 0u);
    }
}

// A record that never reached the file is not marked as written, and is not kept for it.
TEST(FlightEvents, AnEventTheLogBookCouldNotWriteIsNotMarkedWritten) {
    ScopedFlightEvents events;
    events.logBook.failing = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(events.events.postEvent("Ouch!", 1, nullptr, makeTag("ouch"), 0), nullptr);
    // Null here means finished, not refused: the first event was deleted, so its id is free again.
    EXPECT_EQ(events.events.postEvent("Ouch!", 1, nullptr, makeTag("ouch"), 0), nullptr);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("could not be written"), std::string::npos);
    // The only line feed is the last character, so two losses gave one message.
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "told once: " << told;
    EXPECT_TRUE(events.kept().empty()) << "nothing more to do with a log-only record";
    // The failed record doesn't cost the event its display: it is kept for 5 s, with flags still 3
    // because kLogged was not added.
    CEvent* kept = events.events.postEvent("Ouch!", 3, nullptr, makeTag("ouch"), 5);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->flags, 3);
    events.logBook.failing = false;
    // Id 0, since "ouch" is still kept and would be refused.
    events.events.postEvent("Ouch again", 3, nullptr, 0, 5);
    ASSERT_EQ(events.kept().size(), 2u);
    EXPECT_EQ(events.kept()[1]->flags, 3 | CEvent::kLogged);
}

TEST(FlightEvents, AKeptEventForgetsAVehicleThatLeaves) {
    ScopedFlightEvents events;
    ScopedFrameStep step(0x4000);
    auto* vehicle = new CVehicle;
    events.events.postEvent("Reset", CEvent::kResetVehicle | 2, vehicle, makeTag("rset"), 1);
    events.events.postEvent("Gear up", 2, vehicle, 0, 1);
    // Both events must lose the pointer, not just the one waiting for a reset; run would otherwise
    // read a deleted vehicle.
    delete vehicle;
    for (const CEvent* e : events.kept()) EXPECT_EQ(e->vehicle, nullptr);
    events.events.run();
    EXPECT_TRUE(events.logBook.events.empty()) << "no vehicle is left to reset";
}

TEST(FlightEvents, AResetEventResetsItsVehicleOnceAndTellsTheLogBook) {
    ScopedFlightEvents events;
    ScopedFrameStep step(0x4000);
    CVehicle vehicle;
    // One second is four runs. The first posts the notice, and the three further ones below use up
    // the time without posting another.
    events.events.postEvent("Reset", CEvent::kResetVehicle, &vehicle, makeTag("rset"), 1);
    events.events.run();
    ASSERT_EQ(events.logBook.events.size(), 1u);
    EXPECT_EQ(events.logBook.events[0].text, "Your airplane has been reset!");
    // The notice is recorded before addEvent sets kLogged, so the log book sees 3 and not 11.
    EXPECT_EQ(events.logBook.events[0].flags, 3);
    ASSERT_EQ(events.kept().size(), 1u) << "the notice itself is not kept";
    EXPECT_EQ(events.kept()[0]->vehicle, nullptr);
    events.events.run();
    events.events.run();
    events.events.run();
    EXPECT_EQ(events.logBook.events.size(), 1u);
    EXPECT_TRUE(events.kept().empty());
}

// At namespace scope because the member function of the local class below can't use an automatic
// variable of the test.
int damageReports = 0;

TEST(FlightEvents, AFatalEventAsksForTheDamageReportAndIsStillKept) {
    ScopedFlightEvents events;
    damageReports = 0;
    struct MenuBar : CSituationWorld {
        void openDamageReport() override { ++damageReports; }
    } menuBar;
    {
        const ScopedSeam<CSituationWorld> seam(setSituationWorld, &menuBar);
        events.events.postEvent("Crashed", 2, nullptr, makeTag("fatl"), 5);
        events.events.postEvent("Crashed", 2, nullptr, makeTag("fatl"), 5);  // refused before it asks
    }
    EXPECT_EQ(damageReports, 1);
    EXPECT_EQ(events.count("fatl"), 1);
}

// The manager is a deferred task while it keeps events: it joins with its first kept event
// and leaves when the last one runs out.
TEST(FlightEvents, TheManagerRunsAfterEveryFrameOnlyWhileItKeepsEvents) {
    CDeferredTaskManager tasks;
    CDeferredTaskManager* previousTasks = deferredTaskManager;
    deferredTaskManager = &tasks;
    {
        // The inner block ends before the previous task manager is put back, because the event
        // manager's destructor removes itself through that global pointer.
        ScopedFlightEvents events;
        ScopedFrameStep step(0x4000);
        events.events.postEvent("Landed", 1, nullptr, makeTag("Llnd"), 0);
        EXPECT_FALSE(tasks.hasTask(&events.events)) << "nothing kept";
        events.events.postEvent("Spot Camera", 2, nullptr, 0, 1);
        EXPECT_TRUE(tasks.hasTask(&events.events));
        // Four quarter-second frames use up the one-second event.
        for (int frame = 0; frame < 4; ++frame) tasks.runTasks();
        EXPECT_TRUE(events.kept().empty());
        EXPECT_FALSE(tasks.hasTask(&events.events));
        EXPECT_FALSE(events.events.isRegistered());
        // This event is still kept when the block ends, so the manager is destroyed while
        // registered.
        events.events.postEvent("Spot Camera", 2, nullptr, 0, 1);
        EXPECT_TRUE(tasks.hasTask(&events.events)) << "joins again";
    }
    EXPECT_EQ(tasks.hasOwnerTask(nullptr), false) << "a deleted manager leaves the queue";
    deferredTaskManager = previousTasks;
}

TEST(FlightEvents, EventsAreStampedWithBothClocksAndTheVehicle) {
    ScopedFlightEvents events;
    // Built while no situation is set, so only the local time is stamped.
    CEvent bare("Spot Camera", 2, nullptr, 0, 5);
    ASSERT_NE(bare.findInfo(makeTag("Edat")), nullptr);
    EXPECT_EQ(std::strlen(bare.findInfo(makeTag("Edat"))->text.text()), 24u);
    for (const char* tag : {"Esim", "ETdl", "Vnam", "Vsvh"}) EXPECT_EQ(bare.findInfo(makeTag(tag)), nullptr) << tag;

    CSituation world;
    CSituation* previous = situation;
    situation = &world;
    world.situationTime.setDate(7, 4, 2001);
    world.situationTime.setTime(9, 5, 3, 250);
    world.totalClock.set(0, 0, 1, 2, 3, 4, 500);
    CVehicle vehicle;
    readFromText(vehicle, "<bgno>\n<name>\nZylhawk N461ZH\n<endo>\n", "sveh");
    vehicle.readFromFile("zylhawk.svh");  // the file the registry read it from
    CEvent stamped("Crashed", 2, &vehicle, makeTag("fatl"), 5);
    // Put back before the next ASSERT, which leaves the test on failure and would strand the
    // pointer on a destroyed local. The stamps are already made and don't need the situation.
    situation = previous;

    const CEventInfo* date = stamped.findInfo(makeTag("Esim"));
    ASSERT_NE(date, nullptr);
    // The 250 ms set above don't show; the stamp keeps whole seconds.
    EXPECT_STREQ(date->text.text(), "7/4/2001  9:05:03");
    EXPECT_EQ(date->numbers, (std::vector<std::int32_t>{7, 4, 2001, 9, 5, 3}));
    const CEventInfo* elapsed = stamped.findInfo(makeTag("ETdl"));
    ASSERT_NE(elapsed, nullptr);
    EXPECT_EQ(elapsed->numbers, (std::vector<std::int32_t>{0, 1, 0, 2, 3, 4}));  // months, days, years first
    ASSERT_NE(stamped.findInfo(makeTag("Vnam")), nullptr);
    EXPECT_STREQ(stamped.findInfo(makeTag("Vnam"))->text.text(), "Zylhawk N461ZH");
    EXPECT_STREQ(stamped.findInfo(makeTag("Vsvh"))->text.text(), "zylhawk.svh");

    CEvent empty("Crashed", CEvent::kEmpty, &vehicle, makeTag("fatl"), 5);
    EXPECT_EQ(empty.valid, 0);
    EXPECT_EQ(empty.infos.count(), 0u);
    // The id passed in is ignored too, since kEmpty ends the constructor before it is stored.
    EXPECT_EQ(empty.id, 0u);
}

TEST(FlightEvents, PostsGoNowhereWithoutTheProgramsManager) {
    CEventManager* previous = eventManager;
    eventManager = nullptr;
    postFlightEvent("lost", 2, nullptr, 0, 5);
    addFlightEvent(new CEvent("lost", 1, nullptr, 0, 5));  // deleted, not leaked
    {
        ScopedFlightEvents events;
        postFlightEvent("kept", 2, nullptr, 0, 5);
        EXPECT_EQ(events.texts(), (std::vector<std::string>{"kept"}));
    }
    // The scoped manager was the program's inside the block; afterwards the pointer must be null
    // again and not refer to the destroyed one.
    EXPECT_EQ(eventManager, nullptr);
    eventManager = previous;
}

}  // namespace
