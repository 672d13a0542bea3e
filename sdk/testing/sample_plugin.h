// Test support: the built sample plug-in ("modules\pc\zylramp.so" of the program folder)
// loaded on its own and started with a host table of the test's choice, as the manager would:
// DLLInitPrivate, then DLLInit; DLLKill and the unload when it goes.
#pragma once

#include <string>

#include "platform/system.h"
#include "sdk/include/zylsdk.h"

class SamplePlugin {
public:
    SamplePlugin() : module_(platform::loadLibraryIn("zylramp", std::string(ZYL_PROGRAM_DIR) + "/modules/pc")) {}
    ~SamplePlugin() {
        if (!module_) return;
        if (auto kill = reinterpret_cast<DLLKillProc>(platform::getProcAddress(module_, "DLLKill"))) kill();
        platform::freeLibrary(module_);
    }
    SamplePlugin(const SamplePlugin&) = delete;
    SamplePlugin& operator=(const SamplePlugin&) = delete;

    // Its two start-up calls with the table; false when it did not load or lacks either.
    bool start(ZylHostEntry* table) {
        if (!module_) return false;
        auto initPrivate = reinterpret_cast<DLLInitPrivateProc>(platform::getProcAddress(module_, "DLLInitPrivate"));
        auto init = reinterpret_cast<DLLInitProc>(platform::getProcAddress(module_, "DLLInit"));
        if (!initPrivate || !init) return false;
        initPrivate(table, &library_);
        init(&callbacks, &info, &registrations);
        return true;
    }

    SDLLCallbacks callbacks{};
    SDLLInfo info{};
    SDLLRegistration* registrations = nullptr;

private:
    void* module_;
    int library_ = 0;
};
