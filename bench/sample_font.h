// Benchmarks run in a folder of their own: a sample font is copied there from the data, into
// the "art" folder where the font lookup finds it.
#pragma once
#include <filesystem>
#include <string>

inline void copySampleFont(const std::string& stem) {
    std::filesystem::create_directories("art");
    for (const char* ext : {".fnt", ".raw", ".act"})
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "art" / (stem + ext),
                                   std::filesystem::path("art") / (stem + ext),
                                   std::filesystem::copy_options::overwrite_existing);
}
