// Placeholder: fault and termination signals are being written.
#include "platform/system.h"

namespace platform {
void installFaultTranslator(FaultTranslator) {}
void removeFaultTranslator() {}
std::uint32_t exceptionCodeForSignal(int, int, bool) { return 0; }
void installTerminationHandlers() {}
bool terminationRequested() { return false; }
bool acquireInstanceLock(const char*, const char*) { return true; }
}  // namespace platform
