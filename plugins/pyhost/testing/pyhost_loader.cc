/* Loads the built pyhost.so the way the simulator does (RTLD_NOW | RTLD_LOCAL, in a program
   that does not link Python), starts the script named on the command line, runs one frame
   and stops. Messages the plug-in shows go to standard output. */
#include <dlfcn.h>

#include <cstdio>

#include "zylsdk.h"
#include "zylsdk_entries.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }

static unsigned int ticks;
static unsigned int readClock() { return ticks += 18; }
static void showMessage(const char* text) { std::printf("message: %s\n", text); }

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::printf("cannot load: %s\n", dlerror());
        return 1;
    }
    DLLInitPrivateProc initPrivate = reinterpret_cast<DLLInitPrivateProc>(dlsym(library, "DLLInitPrivate"));
    DLLInitProc init = reinterpret_cast<DLLInitProc>(dlsym(library, "DLLInit"));
    DLLKillProc kill = reinterpret_cast<DLLKillProc>(dlsym(library, "DLLKill"));
    if (!initPrivate || !init || !kill) return 1;
    static ZylHostEntry table[ZYL_HOST_API_ENTRIES];
    table[kHostGetSystemTimer] = reinterpret_cast<ZylHostEntry>(&readClock);
    table[kHostShowMessage] = reinterpret_cast<ZylHostEntry>(&showMessage);
    static int reference;
    initPrivate(table, &reference);
    SDLLCallbacks callbacks{};
    SDLLInfo info{};
    SDLLRegistration* registrations = nullptr;
    init(&callbacks, &info, &registrations);
    if (!callbacks.DLLRunScript || !callbacks.DLLIdle) return 1;
    std::printf("started: %d\n", callbacks.DLLRunScript(argv[2], nullptr, 0));
    callbacks.DLLIdle(0.1f);
    kill();
    return 0;
}
