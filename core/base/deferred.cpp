#include "core/base/deferred.h"

#include <algorithm>
#include <limits>

#include "core/base/framestep.h"

CDeferredTaskManager* deferredTaskManager = nullptr;

namespace {

std::int32_t saturate(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

CDeferredTask::CDeferredTask(const void* taskOwner, std::int32_t taskCountdown, std::int32_t mode)
    : owner(taskOwner), countdown(taskCountdown), countdownMode(mode) {}

CDeferredTask::~CDeferredTask() = default;

void CDeferredTask::setCountdown(std::int32_t taskCountdown, std::int32_t mode) {
    countdown = taskCountdown;
    countdownMode = mode;
}

void CDeferredTask::dispose() { delete this; }

CDeferredTaskManager::CDeferredTaskManager() = default;

CDeferredTaskManager::~CDeferredTaskManager() {
    while (list.count() > 0) list.removeAt(1)->dispose();
    if (deferredTaskManager == this) deferredTaskManager = nullptr;
}

bool CDeferredTaskManager::addTask(CDeferredTask* task) {
    if (!task || list.findIndex(task) != 0) return false;
    list.append(task);
    return true;
}

bool CDeferredTaskManager::removeOwnerTasks(const void* owner) {
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        if (list.at(i)->owner != owner) continue;
        list.removeAt(i);
        return true;
    }
    return false;
}

bool CDeferredTaskManager::removeTask(CDeferredTask* task) { return list.remove(task) != nullptr; }

bool CDeferredTaskManager::hasOwnerTask(const void* owner) {
    for (std::uint32_t i = 1; i <= list.count(); ++i)
        if (list.at(i)->owner == owner) return true;
    return false;
}

bool CDeferredTaskManager::hasTask(CDeferredTask* task) { return list.findIndex(task) != 0; }

void CDeferredTaskManager::runTasks() {
    if (list.count() == 0) return;
    // A pass entered from inside a task leaves the flag set for the pass around it.
    struct RunningFlag {
        std::uint8_t& flag;
        const std::uint8_t before;
        explicit RunningFlag(std::uint8_t& f) : flag(f), before(f) { flag = 1; }
        ~RunningFlag() { flag = before; }
    } runningFlag(running);
    struct UnderWay {
        std::vector<CDeferredTask*>& tasks;
        UnderWay(std::vector<CDeferredTask*>& t, CDeferredTask* task) : tasks(t) { tasks.push_back(task); }
        ~UnderWay() { tasks.pop_back(); }
    };
    // The iterator follows removals and insertions, including those a running task makes.
    CDeferredTaskIter it(&list);
    while (CDeferredTask* task = it.getItem(true)) {
        // A task whose run has not returned is neither counted down nor run again by a pass
        // that its run entered.
        if (std::find(underWay.begin(), underWay.end(), task) != underWay.end()) continue;
        switch (task->countdownMode) {
            case CDeferredTask::kNextPass:
                task->countdown = 0;
                break;
            case CDeferredTask::kFrameTime:
                task->countdown = saturate(std::int64_t{task->countdown} - frameStep);
                break;
            case CDeferredTask::kPassCount:
                task->countdown = saturate(std::int64_t{task->countdown} - 1);
                break;
            default:
                break;
        }
        if (task->countdown > 0) continue;
        bool keep;
        {
            UnderWay mark(underWay, task);
            keep = task->run();
        }
        if (keep) continue;
        // The iterator stands on the task, so it goes on with the one that followed. A task
        // that took itself off the queue while running belongs to whoever took it.
        const std::uint32_t index = list.at(it.position()) == task ? it.position() : list.findIndex(task);
        if (index == 0) continue;
        list.removeAt(index);
        task->dispose();
    }
}
