/*
 * Drives a CDeferredTaskManager by hand, calling runTasks as a frame loop would, and checks which
 * tasks ran, in what order, and when they were deleted. Tasks write their runs and their deletions
 * to one shared log, so a single comparison of strings covers order and ownership together. The
 * fixture gives each of its tests a fresh manager and log and holds the global frameStep at zero
 * unless a test sets it. The last test works on the global manager pointer instead and puts it
 * back.
 */
#include "core/base/deferred.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/framestep.h"

namespace {

// Records its runs in a shared log and answers what its body answers; counts its deletion.
class RecordingTask : public CDeferredTask {
public:
    RecordingTask(std::string taskName, std::vector<std::string>& taskLog, std::int32_t countdown = 0,
                  std::int32_t mode = kNextPass, const void* taskOwner = nullptr)
        : CDeferredTask(taskOwner, countdown, mode), name(std::move(taskName)), log(taskLog) {}
    // The log is held by reference and written here, so it must outlive the task, also when the
    // manager's destructor deletes it.
    ~RecordingTask() override { log.push_back("~" + name); }

    bool run() override {
        log.push_back(name);
        // Without a body the task answers false: it runs once, then the manager removes and
        // deletes it, which logs "a", "~a".
        return body ? body() : false;
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<bool()> body;
};

class DeferredTasks : public ::testing::Test {
protected:
    void SetUp() override { frameStep = 0; }
    // The saved step was taken when the fixture was constructed, before SetUp zeroed the global,
    // so later tests see the earlier value.
    void TearDown() override { frameStep = savedStep_; }
    // Runs passes until the task named has run; returns the pass number (1-based), 0 if never.
    int passesUntilRun(const std::string& name, int limit) {
        for (int pass = 1; pass <= limit; ++pass) {
            // Cleared before each pass, so a match can only come from the pass just made.
            log.clear();
            manager.runTasks();
            for (const auto& entry : log)
                if (entry == name) return pass;
        }
        return 0;
    }

    const std::int32_t savedStep_ = frameStep;
    std::vector<std::string> log;
    // Declared after the log and so destroyed before it: tasks still queued at the end of a test
    // log their deletion into a live vector.
    CDeferredTaskManager manager;
};

TEST_F(DeferredTasks, AddingTheSameTaskTwiceQueuesItOnce) {
    auto* task = new RecordingTask("a", log);
    EXPECT_TRUE(manager.addTask(task));
    EXPECT_FALSE(manager.addTask(task));
    manager.runTasks();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a"}));
    EXPECT_FALSE(manager.hasTask(task));
}

// A task runs in the pass that brings its countdown to zero or below. With 65536 and a step of
// 20000 the values go 45536, 25536, 5536, -14464, so it runs at pass 4, the same pass as with
// 16384, which lands exactly on zero.
TEST_F(DeferredTasks, CountdownModes) {
    const struct {
        std::int32_t countdown;
        std::int32_t mode;
        std::int32_t step;
        int pass;
    } cases[] = {
        {3, CDeferredTask::kPassCount, 0, 3},
        {0, CDeferredTask::kPassCount, 0, 1},
        {-5, CDeferredTask::kPassCount, 0, 1},
        {65536, CDeferredTask::kFrameTime, 16384, 4},
        {65536, CDeferredTask::kFrameTime, 20000, 4},
        {500, CDeferredTask::kNextPass, 0, 1},
        {1, 7, 0, 0},  // an unknown mode never counts down
    };
    for (const auto& c : cases) {
        frameStep = c.step;
        auto* task = new RecordingTask("t", log, c.countdown, c.mode);
        manager.addTask(task);
        EXPECT_EQ(passesUntilRun("t", 10), c.pass) << c.countdown << " mode " << c.mode;
        // The task that never ran is still queued and must leave the queue before it is deleted,
        // or the manager would dispose it a second time. The other cases were deleted by the
        // manager after their run.
        if (c.pass == 0) manager.removeTask(task), delete task;
    }
}

TEST_F(DeferredTasks, TaskAnsweringTrueRunsAtEveryPass) {
    auto* task = new RecordingTask("a", log);
    int runs = 0;
    // Answers true at runs 1 and 2 and false at run 3, so the last two of the five passes find an
    // empty queue.
    task->body = [&runs] { return ++runs < 3; };
    manager.addTask(task);
    for (int i = 0; i < 5; ++i) manager.runTasks();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "a", "~a"}));
}

TEST_F(DeferredTasks, RemovedTaskDoesNotStopTheNextOne) {
    manager.addTask(new RecordingTask("a", log));
    auto* waiting = new RecordingTask("b", log, 2, CDeferredTask::kPassCount);
    manager.addTask(waiting);
    manager.addTask(new RecordingTask("c", log));
    manager.runTasks();
    // Removing "a" in mid-pass must not make the iterator skip "b" or "c"; "b" only goes from 2 to
    // 1 and stays queued.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a", "c", "~c"}));
    EXPECT_TRUE(manager.hasTask(waiting));
}

TEST_F(DeferredTasks, TasksQueuedWhileRunningAreReachedInTheSamePass) {
    auto* first = new RecordingTask("a", log);
    first->body = [this] {
        EXPECT_TRUE(manager.isRunning());
        manager.addTask(new RecordingTask("b", log));
        return false;
    };
    manager.addTask(first);
    manager.runTasks();
    EXPECT_FALSE(manager.isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a", "b", "~b"}));
}

TEST_F(DeferredTasks, TaskThatTakesItselfOffTheQueueIsNotDeleted) {
    RecordingTask* self = nullptr;
    self = new RecordingTask("a", log);
    // The false answer would normally get the task disposed. Since it is no longer in the list,
    // runTasks leaves it alone, and the test deletes it after comparing the log.
    self->body = [this, &self] {
        manager.removeTask(self);
        return false;
    };
    auto* next = new RecordingTask("b", log);
    manager.addTask(self);
    manager.addTask(next);
    manager.runTasks();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "~b"}));
    delete self;
}

// A task that runs a modal loop enters runTasks again from inside its run: the nested pass
// runs the other due tasks but not the ones whose run is under way, and leaves the manager
// running for the pass around it.
TEST_F(DeferredTasks, ANestedPassPassesOverTheTasksUnderWay) {
    int depth = 0;  // bounds the recursion should a task be run again
    auto modal = [this, &depth] {
        if (++depth <= 3) manager.runTasks();
        --depth;
        // The nested pass puts the flag back to the value it found, which is still set because the
        // pass around it has not finished.
        EXPECT_TRUE(manager.isRunning());
        return false;
    };
    auto* outer = new RecordingTask("a", log);
    outer->body = modal;
    auto* inner = new RecordingTask("b", log);
    inner->body = modal;
    auto* waiting = new RecordingTask("w", log, 5, CDeferredTask::kPassCount);
    waiting->body = [] { return true; };
    manager.addTask(outer);
    manager.addTask(inner);
    manager.addTask(new RecordingTask("c", log));
    manager.addTask(waiting);
    manager.runTasks();
    // The pass inside "b" runs "c" to its end before "b" returns, and "b" is deleted before "a"
    // returns, so deletions come innermost first.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "~c", "~b", "~a"}));
    EXPECT_FALSE(manager.isRunning());
    // Innermost pass first, the countdown goes 5 to 4, 3 and 2.
    EXPECT_EQ(waiting->countdown, 2);  // counted down by each of the three passes
}

// A task that keeps its place and sets a new countdown inside its modal loop is not counted
// down by the nested pass.
TEST_F(DeferredTasks, ANestedPassLeavesTheCountdownOfATaskUnderWay) {
    auto* task = new RecordingTask("a", log);
    task->body = [this, &task] {
        task->setCountdown(2, CDeferredTask::kPassCount);
        manager.runTasks();
        return true;
    };
    manager.addTask(task);
    manager.runTasks();
    // Had the nested pass counted the task down, this would be 1. Reading it is valid because the
    // true answer kept the task queued and alive.
    EXPECT_EQ(task->countdown, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(DeferredTasks, OwnerQueries) {
    int owner = 0;
    auto* first = new RecordingTask("a", log, 5, CDeferredTask::kPassCount, &owner);
    auto* second = new RecordingTask("b", log, 5, CDeferredTask::kPassCount, &owner);
    manager.addTask(first);
    manager.addTask(second);
    EXPECT_TRUE(manager.removeOwnerTasks(&owner));  // only the first of the owner
    EXPECT_FALSE(manager.hasTask(first));
    EXPECT_TRUE(manager.hasOwnerTask(&owner));
    // Null is compared like any other owner; it would match only a task queued with a null owner.
    EXPECT_FALSE(manager.hasOwnerTask(nullptr));
    EXPECT_TRUE(log.empty());  // handed back, not deleted
    delete first;
    EXPECT_TRUE(manager.removeTask(second));
    EXPECT_FALSE(manager.removeTask(second));
    EXPECT_FALSE(manager.removeOwnerTasks(&owner));
    delete second;
}

TEST_F(DeferredTasks, EmptyQueueDoesNothing) {
    manager.runTasks();
    EXPECT_FALSE(manager.isRunning());
}

// Nine passes are still to go, so the log holds the deletion without a run. The destructor clears
// the global only when it points to the manager being destroyed.
TEST(DeferredTaskManager, DestroyingTheManagerDisposesTasksAndClearsTheGlobal) {
    std::vector<std::string> log;
    CDeferredTaskManager* const previous = deferredTaskManager;
    deferredTaskManager = new CDeferredTaskManager;
    deferredTaskManager->addTask(new RecordingTask("a", log, 9, CDeferredTask::kPassCount));
    delete deferredTaskManager;
    EXPECT_EQ(deferredTaskManager, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"~a"}));
    deferredTaskManager = previous;
}

}  // namespace
