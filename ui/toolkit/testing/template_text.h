// Test support: UI objects read from and written to template text in memory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "ui/toolkit/uiobject.h"

// A template file of UI/Templates under the current folder.
inline void writeTemplateFile(const char* name, const std::string& text) {
    std::filesystem::create_directories("UI/Templates");
    std::ofstream(std::string("UI/Templates/") + name, std::ios::binary) << text;
}

// Reads the object's body (from "<bgno>" to its "<endo>") from the text.
inline void readInto(CZylUIObject& object, const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    object.readFrom(stream, 1);
}

// What the object writes, as text.
inline std::string writtenText(CZylUIObject& object) {
    CMemoryStream stream(1u << 20, nullptr, 1, CStream::kTextMode);
    object.writeTo(stream, nullptr, nullptr);
    const std::uint32_t length = stream.tell();
    stream.rewind();
    std::string text(length, '\0');
    std::uint32_t count = length;
    stream.readBytes(text.data(), count);
    text.resize(count);
    return text;
}

// The lines that follow the first line "<tag>" of the text (indentation dropped).
inline std::vector<std::string> linesAfterTag(const std::string& text, const char* tag, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    bool found = false;
    while (at < text.size() && lines.size() < count) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        line.erase(0, line.find_first_not_of('\t'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (found) lines.push_back(line);
        if (!found && line == std::string("<") + tag + ">") found = true;
        at = end + 1;
    }
    return lines;
}

// Empty when the texts are equal; else the first line where they differ, with its number.
inline std::string firstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) line += a[at++] == '\n';
    if (at == a.size() && at == b.size()) return std::string();
    auto lineAround = [at](const std::string& text) {
        const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    return "line " + std::to_string(line) + ": \"" + lineAround(a) + "\" against \"" + lineAround(b) + "\"";
}
