#include "platform/system.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/paths.h"
#include "platform/window.h"

namespace platform {

// ---- clock ----

namespace {
bool counterAvailable = true;
CounterSource counterSource = nullptr;

std::uint64_t monotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
}
}  // namespace

bool queryCounterFrequency(std::uint64_t& countsPerSecond) {
    if (!counterAvailable) return false;
    countsPerSecond = 1000000000ull;
    return true;
}

std::uint64_t queryCounter() { return counterSource ? counterSource() : monotonicNanoseconds(); }

void setCounterAvailable(bool available) { counterAvailable = available; }

void setCounterSource(CounterSource source) { counterSource = source; }

std::uint64_t processorTime() {
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(ts.tv_nsec);
}

std::uint32_t milliseconds() { return static_cast<std::uint32_t>(monotonicNanoseconds() / 1000000ull); }

bool beginTimerPeriod(unsigned) { return true; }
void endTimerPeriod(unsigned) {}

// ---- threads and mutexes ----

struct PlatformMutex {
    std::recursive_timed_mutex mutex;
};

struct PlatformThread {
    std::thread thread;
};

MutexHandle createMutex() { return new PlatformMutex; }

bool waitMutex(MutexHandle m) {
    if (!m) return false;
    m->mutex.lock();
    return true;
}

bool waitMutexMilliseconds(MutexHandle m, std::uint32_t ms) {
    if (!m) return false;
    return m->mutex.try_lock_for(std::chrono::milliseconds(ms));
}

void releaseMutex(MutexHandle m) {
    if (m) m->mutex.unlock();
}

void closeMutex(MutexHandle m) { delete m; }

ThreadHandle startThread(ThreadFunction fn, void* argument) {
    auto* t = new PlatformThread;
    t->thread = std::thread([fn, argument] { fn(argument); });
    return t;
}

void closeThread(ThreadHandle t) {
    if (!t) return;
    if (t->thread.joinable()) t->thread.detach();
    delete t;
}

void sleepMilliseconds(std::uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void sleepMicroseconds(std::uint64_t us) {
    if (us == 0) {
        sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

namespace {

int niceOfThisThread() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    return errno == 0 ? nice : 0;
}

// The nice value the program was started with (by `nice -n 5`, say): no thread is ever given
// a higher priority than that, even where it could be (as root). -100 until it is known.
std::atomic<int> startingNice{-100};

int ceilingNice() {
    int nice = startingNice.load();
    if (nice == -100) {
        const int now = niceOfThisThread();
        startingNice.compare_exchange_strong(nice, now);
        nice = startingNice.load();
    }
    return nice;
}

// The privilege to give any thread any nice value (root has it). Dropped from the calling
// thread, it is gone from the threads it starts after, SDL's among them (its audio thread
// asks for the highest priority it can get).
constexpr int kCapabilitySysNice = 23;

struct CapabilityHeader {
    std::uint32_t version;
    int pid;
};
struct CapabilityData {
    std::uint32_t effective, permitted, inheritable;
};
constexpr std::uint32_t kCapabilityVersion3 = 0x20080522;

bool hasNicePrivilege() {
    CapabilityHeader header{kCapabilityVersion3, 0};
    CapabilityData data[2] = {};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << kCapabilitySysNice));
}

bool dropNicePrivilege() {
    CapabilityHeader header{kCapabilityVersion3, 0};
    CapabilityData data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const std::uint32_t bit = 1u << kCapabilitySysNice;
    if (!((data[0].effective | data[0].permitted) & bit)) return true;
    data[0].effective &= ~bit;
    data[0].permitted &= ~bit;
    data[0].inheritable &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

void rememberStartingPriority() {
    const int nice = niceOfThisThread();
    startingNice.store(nice);
    // The nice limit lets a thread come back to the starting value, and no higher, once the
    // privilege to go past it is gone. Without the privilege a limit that is already tighter
    // stays as it is (the call fails).
    const rlimit reach{static_cast<rlim_t>(20 - nice), static_cast<rlim_t>(20 - nice)};
    setrlimit(RLIMIT_NICE, &reach);
    dropNicePrivilege();
}

void setThreadPriority(ThreadPriority p) {
    int nice = 0;
    switch (p) {
        case ThreadPriority::idle: nice = 19; break;
        case ThreadPriority::normal: nice = 0; break;
        case ThreadPriority::aboveNormal: nice = -5; break;
        case ThreadPriority::highest: nice = -10; break;
    }
    const int ceiling = ceilingNice();
    if (nice < ceiling) nice = ceiling;
    // Per-thread on Linux; raising needs privileges and is simply refused without them.
    // Without them a thread dropped to idle could never come back, so it is dropped only
    // when the way back is open (the privilege, or a nice limit reaching the starting value).
    if (nice > ceiling) {
        rlimit limit{};
        const bool canComeBack = hasNicePrivilege() || (getrlimit(RLIMIT_NICE, &limit) == 0 &&
                                                        limit.rlim_cur >= static_cast<rlim_t>(20 - ceiling));
        if (!canComeBack) return;
    }
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    if (setpriority(PRIO_PROCESS, thread, nice) != 0 && nice < 0) setpriority(PRIO_PROCESS, thread, ceiling);
}

// ---- libraries ----

namespace {

// "<name>.so" for the library name, a ".dll" ending replaced.
std::string sharedObjectName(const char* name) {
    std::string file = name;
    if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".dll") == 0) file.resize(file.size() - 4);
    if (file.size() < 3 || file.compare(file.size() - 3, 3, ".so") != 0) file += ".so";
    return file;
}

}  // namespace

void* loadLibrary(const char* name) { return loadLibraryIn(name, programFolder()); }

void* loadLibraryIn(const char* name, const std::string& folder) {
    if (!name || !*name) return nullptr;
    std::string disk;
    if (!resolvePath(sharedObjectName(name).c_str(), disk, folder)) return nullptr;
    // a relative name must not send dlopen searching the library path
    if (disk.find('/') == std::string::npos) disk = "./" + disk;
    struct stat status {};
    if (stat(disk.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || access(disk.c_str(), R_OK) != 0) return nullptr;
    // as for data files: a link that leads out of the folder brings in code that is not the program's
    if (!liesInsideFolder(disk, folder)) return nullptr;
    return dlopen(disk.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::string libraryFileName(const char* name) {
    if (!name || !*name) return {};
    const std::string file = sharedObjectName(name);
    std::string disk;
    if (!resolvePath(file.c_str(), disk, programFolder())) return file;
    const std::size_t slash = disk.find_last_of('/');
    return slash == std::string::npos ? disk : disk.substr(slash + 1);
}

void freeLibrary(void* module) {
    if (module) dlclose(module);
}

void* getProcAddress(void* module, const char* exportName) {
    if (!module || !exportName) return nullptr;
    return dlsym(module, exportName);
}

// ---- message boxes ----

int messageBox(const char* text, const char* title, unsigned flags) {
    const bool twoButtons = (flags & 0xF) == mbOkCancel || (flags & 0xF) == mbYesNo;
    const int first = (flags & 0xF) == mbYesNo ? idYes : idOk;
    const int second = (flags & 0xF) == mbYesNo ? idNo : idCancel;
    // Once the program is asked to end, no box waits for a click that never comes.
    if (!isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) && !terminationRequested()) {
        SDL_MessageBoxButtonData buttons[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, first, first == idYes ? "Yes" : "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, second, second == idNo ? "No" : "Cancel"},
        };
        const unsigned icon = flags & 0xF0;
        SDL_MessageBoxData data{};
        data.flags = icon == mbIconStop          ? SDL_MESSAGEBOX_ERROR
                     : icon == mbIconExclamation ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
        data.title = title ? title : "";
        data.message = text ? text : "";
        data.numbuttons = twoButtons ? 2 : 1;
        data.buttons = buttons;
        int pressed = first;
        // closing the box answers as its escape button does
        if (SDL_ShowMessageBox(&data, &pressed) == 0) return pressed >= 0 ? pressed : twoButtons ? second : first;
    }
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
    return first;
}

// ---- debugger ----

bool debuggerPresent() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

void debugOutput(const char* text) {
    // Asking the kernel costs a file read, and reports can come by the thousand: the answer
    // is kept for a second, so a debugger attached meanwhile hears within a second.
    static std::atomic<std::int64_t> askedAt{std::numeric_limits<std::int64_t>::min() / 2};
    static std::atomic<bool> attached{false};
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    if (now - askedAt.load(std::memory_order_relaxed) >= 1000) {
        attached.store(debuggerPresent(), std::memory_order_relaxed);
        askedAt.store(now, std::memory_order_relaxed);
    }
    if (text && attached.load(std::memory_order_relaxed)) std::fputs(text, stderr);
}

void debugBreak() { raise(SIGTRAP); }

// ---- names ----

std::string userName() {
    if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return pw->pw_name;
    return {};
}

std::string computerName() {
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0) return {};
    host[sizeof host - 1] = 0;
    return host;
}

// ---- program folder ----

std::string programPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return path;
}

std::string programFolder() {
    std::string path = programPath();
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

bool setCurrentFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

std::string currentFolder() {
    char path[4096];
    return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

}  // namespace platform
