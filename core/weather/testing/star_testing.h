// Test support: the program's star catalogue ("data\visfk5.txt") in the current folder, where
// preparing a situation reads it.
#pragma once
#include <filesystem>

inline void placeStarCatalogue() {
    namespace fs = std::filesystem;
    fs::create_directories("data");
    fs::copy_file(ZYL_SOURCE_DATA "/data/visfk5.txt", "data/visfk5.txt", fs::copy_options::overwrite_existing);
}
