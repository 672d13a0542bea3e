// Test support for the plug-in host: a program folder of the test's own (made current) with
// "modules\pc" and "system\modules\pc", into which the test copies the fixture plug-ins of
// sdk/testing/fixture_plugin.c by name; and the calls they log. The libraries get the
// program's host API table; a manager of them can be put in charge for a scope.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "sdk/dllmanager.h"

namespace plugintest {

inline SDLLObject* newRecordEntry(void* library) { return newDLLObjectRecord(library); }

inline SDLLRegistration* addRegistrationEntry(SDLLRegistration** head, std::int32_t classTag, std::int32_t objectTag) {
    auto* node = new SDLLRegistration{classTag, objectTag, nullptr};
    SDLLRegistration** end = head;
    while (*end) end = &(*end)->next;
    *end = node;
    return node;
}

// While alive: the folder, current, with the plug-in folders.
class PluginFolder {
public:
    PluginFolder() : here_(folder_.path()) {
        std::filesystem::create_directories(folder_ / "modules/pc");
        std::filesystem::create_directories(folder_ / "system/modules/pc");
    }
    PluginFolder(const PluginFolder&) = delete;
    PluginFolder& operator=(const PluginFolder&) = delete;

    // Copies the fixture built as `fixture` to the folder ("modules/pc" or
    // "system/modules/pc") under the file name `as` (default: the fixture's name).
    void add(const std::string& fixture, const std::string& folder = "modules/pc", std::string as = {}) const {
        if (as.empty()) as = fixture + ".so";
        std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/" + fixture + ".so",
                                   folder_ / (folder + "/" + as), std::filesystem::copy_options::overwrite_existing);
    }

    // The lines the fixtures logged so far, in order.
    std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::ifstream log(folder_ / "plugin.log");
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    // The logged lines that begin with the text.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : calls())
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        return lines;
    }
    void clearCalls() const { std::filesystem::remove(folder_ / "plugin.log"); }

    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// The plug-in manager of the folder's plug-ins in charge while the scope lives.
class ScopedPluginManager {
public:
    ScopedPluginManager() : previous_(dllManager), manager_(std::make_unique<CDLLManager>()) {
        manager_->scanPlugins(true);
        dllManager = manager_.get();
    }
    ~ScopedPluginManager() { dllManager = previous_; }
    ScopedPluginManager(const ScopedPluginManager&) = delete;
    ScopedPluginManager& operator=(const ScopedPluginManager&) = delete;
    CDLLManager& operator*() const { return *manager_; }

private:
    CDLLManager* previous_;
    std::unique_ptr<CDLLManager> manager_;
};

}  // namespace plugintest
