/*
 * Takes a processor fault back to the innermost guarded call on the same thread, by jumping into
 * the frame that guardedDLLCall prepared. Outside such a call the fault goes to the translator
 * installed before this one, if there was one.
 */
#include "sdk/dllguard.h"

#include <signal.h>

#include "platform/system.h"

constinit thread_local SDLLGuardFrame dllGuardFrames[kDLLGuardDepth] = {};
constinit thread_local int dllGuardDepth = 0;

namespace {

platform::FaultTranslator chainedTranslator = nullptr;
int guardInstalls = 0;

bool translateDLLFault(std::uint32_t code, std::uintptr_t address) {
    if (const int depth = dllGuardDepth; depth > 0 && depth <= kDLLGuardDepth) {
        SDLLGuardFrame& frame = dllGuardFrames[depth - 1];
        frame.code = code;
        siglongjmp(frame.jump, 1);
    }
    return chainedTranslator ? chainedTranslator(code, address) : false;
}

}  // namespace

void installDLLFaultGuard() {
    // Chaining a second time would make the translator its own predecessor, and a fault outside a
    // guarded call would recurse without end.
    if (guardInstalls++ > 0) return;
    chainedTranslator = platform::faultTranslator();
    platform::installFaultTranslator(&translateDLLFault);
}

void removeDLLFaultGuard() {
    if (guardInstalls == 0 || --guardInstalls > 0) return;
    // someone else took the translator over since: leave theirs in place
    if (platform::faultTranslator() != &translateDLLFault) return;
    if (chainedTranslator)
        platform::installFaultTranslator(chainedTranslator);
    else
        platform::removeFaultTranslator();
    chainedTranslator = nullptr;
}

void unblockDLLFaultSignals() {
    sigset_t faults;
    sigemptyset(&faults);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaddset(&faults, signal);
    // Changes the mask of the calling thread alone.
    pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
}
