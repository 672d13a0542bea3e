// Hardware-fault signals reported as the exception codes of the Windows program,
// termination signals turned into an orderly close, and the single-instance lock.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/system.h"

namespace platform {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// The handler runs on its own stack so a stack overflow can still be reported; the report
// (formatting, a log file, perhaps a message box) needs room.
constexpr std::size_t kAlternateStackSize = 512 * 1024;
// Faults this close below the stack (or below the faulting stack pointer) are overflows:
// the kernel keeps a guard gap of 256 pages under a growing stack.
constexpr std::uintptr_t kGuardRegion = 1024 * 1024;

std::atomic<FaultTranslator> translator{nullptr};
struct sigaction previousActions[kFaultSignalCount];
bool signalsInstalled = false;
void* alternateStack = nullptr;
std::uintptr_t stackLow = 0;  // lowest address of the installing thread's stack

std::atomic<bool> terminationFlag{false};

bool nearStackOverflow(std::uintptr_t address, void* context) {
    if (stackLow && address < stackLow + 4096 && address + kGuardRegion >= stackLow) return true;
    std::uintptr_t sp = 0;
#if defined(__x86_64__)
    sp = static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    sp = static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.sp);
#endif
    // A fault within reach of the stack pointer means the stack ran into unmapped memory.
    return sp && address + 65536 >= sp && address < sp + 4096;
}

void setDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void onFault(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const bool overflow = signal == SIGSEGV && info->si_code > 0 && nearStackOverflow(address, context);
    const std::uint32_t code = exceptionCodeForSignal(signal, info->si_code, overflow);
    const FaultTranslator report = translator.load();
    if (report) report(code, address);
    // Not taken over (a pass-through code), or the report came back: the fault ends the
    // program as an unhandled one does. A real fault happens again when the handler
    // returns; a signal sent by kill or raise has to be sent again.
    setDefaultAction(signal);
    if (info->si_code <= 0) raise(signal);
}

// The orderly end is asked for once. A program that is past hearing it (a box of the
// system's own on the screen, a loop that does not pump) is ended anyway: by a second
// signal at once, else after the grace time, by the watchdog.
std::atomic<int> terminationSignal{0};
sem_t watchdogWake;
std::atomic<bool> watchdogStarted{false};
std::atomic<unsigned> graceSeconds{20};

void endNow(int signal) {
    // The default action: the process ends by the signal, as though never caught.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal);
}

void onTermination(int signal) {
    if (terminationFlag.exchange(true)) {
        endNow(signal);
        return;
    }
    terminationSignal.store(signal);
    if (watchdogStarted.load()) sem_post(&watchdogWake);
}

// Children of this process go with it: a message box of SDL's runs in one, which has our
// handlers and so would only raise its own flag at a SIGTERM.
void endChildren() {
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
        std::FILE* f = std::fopen(path, "r");
        if (!f) continue;
        char line[512] = "";
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        int parent = 0;
        if (close && std::sscanf(close + 1, " %*c %d", &parent) == 1 && parent == getpid()) kill(pid, SIGKILL);
    }
    closedir(proc);
}

void watchdog() {
    while (sem_wait(&watchdogWake) != 0) {
    }
    timespec wait{static_cast<time_t>(graceSeconds.load()), 0};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    endChildren();
    endNow(terminationSignal.load());
}

void recordStackBounds() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) stackLow = reinterpret_cast<std::uintptr_t>(low);
    pthread_attr_destroy(&attributes);
}

}  // namespace

std::uint32_t exceptionCodeForSignal(int signal, int signalCode, bool stackOverflow) {
    switch (signal) {
        case SIGSEGV:
            return stackOverflow ? 0xC00000FDu : 0xC0000005u;
        case SIGBUS:
            return signalCode == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
        case SIGILL:
            return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
        case SIGFPE:
            switch (signalCode) {
                case FPE_INTDIV:
                    return 0xC0000094u;
                case FPE_INTOVF:
                    return 0xC0000095u;
                case FPE_FLTDIV:
                    return 0xC000008Eu;
                case FPE_FLTOVF:
                    return 0xC0000091u;
                case FPE_FLTUND:
                    return 0xC0000093u;
                case FPE_FLTRES:
                    return 0xC000008Fu;
                case FPE_FLTINV:
                    return 0xC0000090u;
                case FPE_FLTSUB:
                    return 0xC000008Cu;
                default:
                    return 0xC0000090u;  // sent from outside: no cause known
            }
        case SIGTRAP:
            return 0x80000003u;
        default:
            return 0;
    }
}

void installFaultTranslator(FaultTranslator handler) {
    translator.store(handler);
    if (signalsInstalled) return;
    recordStackBounds();
    if (!alternateStack) {
        void* memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED) alternateStack = memory;
    }
    if (alternateStack) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = kAlternateStackSize;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kFaultSignalCount; ++i) sigaction(kFaultSignals[i], &action, &previousActions[i]);
    signalsInstalled = true;
}

FaultTranslator faultTranslator() { return translator.load(); }

void removeFaultTranslator() {
    // May run inside the fault handler: only signal-safe calls here.
    translator.store(nullptr);
    if (!signalsInstalled) return;
    for (int i = 0; i < kFaultSignalCount; ++i) sigaction(kFaultSignals[i], &previousActions[i], nullptr);
    signalsInstalled = false;
}

void installTerminationHandlers(unsigned grace) {
    graceSeconds.store(grace);
    if (!watchdogStarted.load() && sem_init(&watchdogWake, 0, 0) == 0) {
        // A thread of its own, with every signal blocked, so the handlers run elsewhere.
        sigset_t all, previous;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous);
        std::thread(watchdog).detach();
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        watchdogStarted.store(true);
    }
    struct sigaction action {};
    action.sa_handler = onTermination;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A parent may start us with them blocked; one already pending is taken now.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
}

bool terminationRequested() { return terminationFlag.load(); }

bool acquireInstanceLock(const char* folder, const char* name) {
    static std::vector<std::string> held;
    static pid_t holder = 0;
    if (holder != getpid()) held.clear();  // a forked child holds nothing of its own
    holder = getpid();
    const std::string path = std::string(folder && *folder ? folder : ".") + "/" + (name ? name : "") + ".lock";
    for (const std::string& h : held)
        if (h == path) return true;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A folder we cannot even read a lock file in cannot keep a second copy out; run.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    held.push_back(path);  // the descriptor stays open, and the lock held, until the process ends
    return true;
}

}  // namespace platform
