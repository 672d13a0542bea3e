// Thin wrappers over POSIX for what the program asks of its platform: clock, threads,
// mutexes, sleeping, libraries, message boxes, the debugger, the single-instance lock,
// user names and hardware-fault signals.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// ---- clock ----
// The performance counter: CLOCK_MONOTONIC in nanoseconds. The query can be made to fail
// in tests (setCounterAvailable) to exercise the multimedia-timer path, and tests can put
// a nanosecond source of their own in place of the system clock (null restores it).
bool queryCounterFrequency(std::uint64_t& countsPerSecond);
std::uint64_t queryCounter();
void setCounterAvailable(bool available);
using CounterSource = std::uint64_t (*)();
void setCounterSource(CounterSource source);
// The processor time the whole process (every thread) has used, in nanoseconds.
std::uint64_t processorTime();
// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t milliseconds();
// The 1 ms timer period; true on success (Linux timers need no period).
bool beginTimerPeriod(unsigned ms);
void endTimerPeriod(unsigned ms);

// ---- threads and mutexes ----
using MutexHandle = struct PlatformMutex*;
using ThreadHandle = struct PlatformThread*;
using ThreadFunction = void (*)(void* argument);

MutexHandle createMutex();  // recursive, not owned
bool waitMutex(MutexHandle m);
bool waitMutexMilliseconds(MutexHandle m, std::uint32_t ms);
void releaseMutex(MutexHandle m);
void closeMutex(MutexHandle m);
ThreadHandle startThread(ThreadFunction fn, void* argument);
void closeThread(ThreadHandle t);          // detaches; the thread runs on
void sleepMilliseconds(std::uint32_t ms);  // 0 yields the rest of the time slice
void sleepMicroseconds(std::uint64_t us);  // 0 yields as above

enum class ThreadPriority { idle, normal, aboveNormal, highest };
// Best effort; an unprivileged raise is ignored. No thread goes above the priority the
// program started with (a `nice -n 5` start stays at 5, even as root).
void setThreadPriority(ThreadPriority p);
// Takes the calling thread's priority now as the one the program started with; before any
// call, the first setThreadPriority takes it.
void rememberStartingPriority();

// ---- libraries ----
// Loads "<name>.so" from the program folder (a ".dll" ending is replaced), matching the
// name case-insensitively. Null when absent or when it does not load.
void* loadLibrary(const char* name);
// The same from another folder (empty: the current one), so libraries the program keeps
// beside its data (plug-ins) are found where the data is.
void* loadLibraryIn(const char* name, const std::string& folder);
// The file name loadLibrary opens for the name, as the disk spells it when it is there (so
// "qeldx8tl.dll" gives "qeldx8tl.so"); empty for no name.
std::string libraryFileName(const char* name);
void freeLibrary(void* module);
void* getProcAddress(void* module, const char* exportName);

// ---- message boxes ----
enum MessageBoxFlags : unsigned {
    mbOk = 0x0,
    mbOkCancel = 0x1,
    mbYesNo = 0x4,
    mbIconStop = 0x10,
    mbIconQuestion = 0x20,
    mbIconExclamation = 0x30,
    mbIconInformation = 0x40,
};
enum MessageBoxResult : int { idOk = 1, idCancel = 2, idYes = 6, idNo = 7 };
// Shows a modal box; without a display, or once SIGINT or SIGTERM asked the program to end,
// the text goes to standard error and the box answers with its first button.
int messageBox(const char* text, const char* title, unsigned flags);

// ---- debugger ----
bool debuggerPresent();
void debugOutput(const char* text);  // written to standard error while a debugger is attached
void debugBreak();

// ---- single instance ----
// Takes an exclusive lock on "<folder>/<name>.lock"; false when another process holds it.
// The lock lives until the process ends. A folder where no lock file can be opened does
// not stop the program (true).
bool acquireInstanceLock(const char* folder, const char* name);

// ---- names ----
std::string userName();
std::string computerName();

// ---- hardware faults and termination signals ----
// Hardware faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL; SIGTRAP is left alone so a debugger's
// break works) are mapped to the exception codes of the Windows program and handed to the
// translator, which reports the ones it takes (and does not come back). When it returns,
// the signal takes its default action (the unhandled-fault end). `address` is the fault
// address. The translator runs on the faulting thread inside the signal handler, on an
// alternate stack on the installing thread so a stack overflow can be reported.
using FaultTranslator = bool (*)(std::uint32_t code, std::uintptr_t address);
void installFaultTranslator(FaultTranslator translator);
void removeFaultTranslator();
// The translator installed now (null when none), so a guard can chain to it.
FaultTranslator faultTranslator();
// Maps a signal and its si_code to the exception code (exposed for tests).
std::uint32_t exceptionCodeForSignal(int signal, int signalCode, bool stackOverflow);

// SIGINT and SIGTERM: the flag is raised and the event pump turns it into one close
// message, so the program ends as when its window is closed. Installing unblocks both in
// the calling thread, so one sent before is taken too. Should the program not have ended
// `grace` seconds after the first (stuck in a box of the system's or a loop that does not
// pump), or when a second comes, it ends by the signal then, its children with it.
void installTerminationHandlers(unsigned grace = 20);
bool terminationRequested();

// ---- program folder ----
// The full path of the program file and its folder (no trailing slash).
std::string programPath();
std::string programFolder();
bool setCurrentFolder(const std::string& folder);
// The current folder's full path; empty when it cannot be had.
std::string currentFolder();

}  // namespace platform
