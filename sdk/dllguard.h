// The guard around the host's own calls into plug-in libraries: a processor fault (through
// the program's fault translator) or a C++ exception raised inside the guarded routine comes
// back to the call as a failure instead of ending the program there, so the caller can clear
// the routine's slot and report which library and routine faulted.
#pragma once
#include <setjmp.h>

#include <cstdint>
#include <type_traits>

struct SDLLGuardFrame {
    sigjmp_buf jump;
    std::uint32_t code;  // the exception code of a processor fault, 0 for an exception
};

// The guarded calls in progress on this thread (plug-ins call the host, which may call
// plug-ins again), innermost last. The frames are kept here rather than on the stack: a
// guarded call is made hundreds of times a frame.
constexpr int kDLLGuardDepth = 32;
extern constinit thread_local SDLLGuardFrame dllGuardFrames[kDLLGuardDepth];
extern constinit thread_local int dllGuardDepth;

// Chains the guard in front of the program's fault translator; removing puts that one back.
// Counted, so nested owners (the manager and tests) may each install it.
void installDLLFaultGuard();
void removeDLLFaultGuard();

// After a fault was taken back out of the signal handler, its signal is still blocked.
void unblockDLLFaultSignals();

// Calls the routine with the arguments (storing its answer in *result unless it answers
// nothing); false when it faulted or threw. The signal mask is not saved per call (that would
// cost a system call each time); the fault path unblocks the signals instead. Calls nested
// deeper than the frames reach run unguarded.
template <class Result, class Routine, class... Args>
bool guardedDLLCall(Result* result, Routine routine, Args... args) {
    const int depth = dllGuardDepth;
    if (depth >= kDLLGuardDepth) {
        if constexpr (std::is_void_v<Result>)
            routine(args...);
        else
            *result = routine(args...);
        return true;
    }
    if (sigsetjmp(dllGuardFrames[depth].jump, 0) != 0) {
        dllGuardDepth = depth;
        unblockDLLFaultSignals();
        return false;
    }
    dllGuardDepth = depth + 1;
    try {
        if constexpr (std::is_void_v<Result>)
            routine(args...);
        else
            *result = routine(args...);
    } catch (...) {
        dllGuardDepth = depth;
        return false;
    }
    dllGuardDepth = depth;
    return true;
}
