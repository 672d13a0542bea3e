// The guard around the host's own calls into plug-in libraries: a processor fault (through
// the program's fault translator) or a C++ exception raised inside the guarded routine comes
// back to the call as a failure instead of ending the program there, so the caller can clear
// the routine's slot and report which library and routine faulted.
#pragma once
#include <setjmp.h>

#include <cstdint>
#include <utility>

struct SDLLGuardFrame {
    sigjmp_buf jump;
    std::uint32_t code = 0;  // the exception code of a processor fault, 0 for an exception
    SDLLGuardFrame* outer = nullptr;
};

// The innermost guarded call on this thread (plug-ins call the host, which may call plug-ins).
extern thread_local SDLLGuardFrame* activeDLLGuard;

// Chains the guard in front of the program's fault translator; removing puts that one back.
// Counted, so nested owners (the manager and tests) may each install it.
void installDLLFaultGuard();
void removeDLLFaultGuard();

// After a fault was taken back out of the signal handler, its signal is still blocked.
void unblockDLLFaultSignals();

// Runs the routine; false when it faulted or threw. The signal mask is not saved per call
// (that would cost a system call each time); the fault path unblocks the signals instead.
template <class Routine>
bool guardedDLLCall(Routine&& routine) {
    SDLLGuardFrame frame;
    frame.outer = activeDLLGuard;
    if (sigsetjmp(frame.jump, 0) != 0) {
        activeDLLGuard = frame.outer;
        unblockDLLFaultSignals();
        return false;
    }
    activeDLLGuard = &frame;
    try {
        std::forward<Routine>(routine)();
    } catch (...) {
        activeDLLGuard = frame.outer;
        return false;
    }
    activeDLLGuard = frame.outer;
    return true;
}
