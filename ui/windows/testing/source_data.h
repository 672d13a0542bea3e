// Test support: folders of the source tree's sample content ("UI" for the window templates)
// copied into the test's current folder.
#pragma once

#include <filesystem>
#include <initializer_list>

inline void copySourceData(std::initializer_list<const char*> folders) {
    for (const char* folder : folders) {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / folder, folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
    }
}
