// A plug-in whose DLLIdle throws a C++ exception out of the library.
#include <cstdint>
#include <stdexcept>

#include "zylsdk.h"

namespace {

void throwingIdle(float) { throw std::runtime_error("thrown by a plug-in"); }

}  // namespace

extern "C" __attribute__((visibility("default"))) void DLLInit(SDLLCallbacks* callbacks, SDLLInfo*,
                                                               SDLLRegistration**) {
    callbacks->DLLIdle = throwingIdle;
}
