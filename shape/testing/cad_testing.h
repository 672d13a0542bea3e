// Test support for the command-line editors: the message a line's command error carries, and
// files the tests write.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "shape/cad.h"

// The command error the work raised, empty when it ran.
template <class Work>
std::string cadErrorFrom(Work&& work) {
    try {
        work();
    } catch (const CCadError& error) {
        return error.what();
    }
    return "";
}

// The command error of the line, empty when it ran.
inline std::string cadErrorOf(CCad& editor, const char* line) {
    return cadErrorFrom([&] { editor.doCommand(line); });
}

inline void writeCadFile(const std::string& path, const std::string& text) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}
