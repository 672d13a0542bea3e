// Work that must not run inside the code that asks for it (closing a window from its own
// handler, a check once a frame) is queued as a CDeferredTask with the one manager, which
// runs the due tasks after every frame.
#pragma once
#include <cstdint>
#include <vector>

#include "support/dslist.h"

class CDeferredTask {
public:
    enum CountdownMode : std::int32_t {
        kNextPass = 0,   // runs at the next pass
        kFrameTime = 1,  // countdown in 1/65,536 s, falls by the frame step each pass
        kPassCount = 2,  // countdown in passes
    };

    // `owner` names who queued the task; it is only compared, never used.
    CDeferredTask(const void* owner, std::int32_t countdown, std::int32_t countdownMode);
    CDeferredTask(const CDeferredTask&) = delete;
    CDeferredTask& operator=(const CDeferredTask&) = delete;
    virtual ~CDeferredTask();

    virtual void setCountdown(std::int32_t countdown, std::int32_t countdownMode);
    virtual void dispose();
    // The task's work: true to stay queued, false to be removed and disposed.
    virtual bool run() = 0;

    const void* owner;
    std::int32_t countdown;
    std::int32_t countdownMode;
};

class CDeferredTaskList : public DSTypedList<CDeferredTask> {
public:
    using DSTypedList::DSTypedList;
};

class CDeferredTaskIter : public DSTypedIter<CDeferredTask> {
public:
    using DSTypedIter::DSTypedIter;
};

class CDeferredTaskManager {
public:
    CDeferredTaskManager();
    CDeferredTaskManager(const CDeferredTaskManager&) = delete;
    CDeferredTaskManager& operator=(const CDeferredTaskManager&) = delete;
    // Disposes every queued task.
    virtual ~CDeferredTaskManager();

    // False when the task is queued already; the manager owns it from here.
    virtual bool addTask(CDeferredTask* task);
    // Removes the first task of that owner and hands it back (not deleted).
    virtual bool removeOwnerTasks(const void* owner);
    virtual bool removeTask(CDeferredTask* task);
    virtual bool hasOwnerTask(const void* owner);
    virtual bool hasTask(CDeferredTask* task);
    // Counts every task down and runs those that are due, in queue order; tasks queued by a
    // running task are reached in the same pass. Entered again from inside a task (a modal
    // loop), it passes over the tasks whose run is under way.
    virtual void runTasks();

    bool isRunning() const { return running != 0; }

private:
    CDeferredTaskList list{true};
    std::uint8_t running = 0;
    std::vector<CDeferredTask*> underWay;  // innermost last
};

// The one manager; set at start-up, cleared when it is deleted.
extern CDeferredTaskManager* deferredTaskManager;
