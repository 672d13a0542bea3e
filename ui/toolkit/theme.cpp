#include "ui/toolkit/theme.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "platform/files.h"
#include "platform/paths.h"

int windowLayoutStyle = 0;
CThemeManager* themeManager = nullptr;

namespace {

constexpr std::uint32_t kAnyTheme = makeTag("----");
constexpr std::uint32_t kDefaultTheme = makeTag("defa");
constexpr std::uint32_t kLargestThemeFile = 1u << 20;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A leading integer as the C library reads one; 0 for none, held to the int range.
int number(const std::vector<std::string>& w, std::size_t at) {
    if (at >= w.size()) return 0;
    const long long v = std::strtoll(w[at].c_str(), nullptr, 10);
    return static_cast<int>(std::max<long long>(-2147483647LL - 1, std::min<long long>(v, 2147483647LL)));
}

// Four characters as a tag; a shorter text leaves zero bytes.
std::uint32_t tagOf(const std::string& text) {
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < 4; ++i) tag = (tag << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return tag;
}

}  // namespace

const std::string* COptions::getOption(const std::string& keyword) const {
    auto it = options_.find(keyword);
    return it == options_.end() ? nullptr : &it->second;
}

void CWidgetData::setOption(const std::string& keyword, const std::string& value) {
    const std::vector<std::string> w = words(value);
    if (keyword == "BITMAP") {
        if (w.empty()) return;
        const std::string file = w.size() > 1 ? w[1] : std::string();
        for (auto& piece : bitmaps)
            if (piece.first == w[0]) {
                piece.second = file;
                return;
            }
        bitmaps.insert(bitmaps.begin(), {w[0], file});
    } else if (keyword == "COLOR") {
        if (w.empty()) return;
        colours.insert(colours.begin(), SColourEntry{w[0], number(w, 1), number(w, 2), number(w, 3), number(w, 4)});
    } else if (keyword == "SIZE") {
        if (w.empty()) return;
        sizes.insert(sizes.begin(), SSizeEntry{w[0], number(w, 1), number(w, 2)});
    } else {
        COptions::setOption(keyword, value);
    }
}

const CWidgetData::SColourEntry* CWidgetData::findColour(const std::string& colourName) const {
    for (const SColourEntry& c : colours)
        if (c.name == colourName) return &c;
    return nullptr;
}

const CWidgetData::SSizeEntry* CWidgetData::findSize(const std::string& sizeName) const {
    for (const SSizeEntry& s : sizes)
        if (s.name == sizeName) return &s;
    return nullptr;
}

const std::string* CWidgetData::findBitmap(const std::string& pieceName) const {
    for (const auto& piece : bitmaps)
        if (piece.first == pieceName) return &piece.second;
    return nullptr;
}

CWidgetData* CThemeManager::SThemeEntry::findWidget(const std::string& widgetName) const {
    for (const auto& w : widgets)
        if (w->name == widgetName) return w.get();
    return nullptr;
}

CThemeManager::SThemeEntry* CThemeManager::findTheme(std::uint32_t themeId) const {
    for (const auto& t : themes)
        if (t->id == themeId) return t.get();
    return nullptr;
}

CWidgetData* CThemeManager::findWidget(std::uint32_t themeId, const char* widgetName) const {
    const SThemeEntry* theme = findTheme(themeId);
    return theme && widgetName ? theme->findWidget(widgetName) : nullptr;
}

CThemeManager::SThemeEntry* CThemeManager::entryFor(std::uint32_t themeId, const char* fileName) {
    if (themeId != kAnyTheme)
        if (SThemeEntry* found = findTheme(themeId)) return found;
    auto entry = std::make_unique<SThemeEntry>();
    entry->id = themeId;
    entry->fileName = fileName ? fileName : "";
    themes.insert(themes.begin(), std::move(entry));
    return themes.front().get();
}

bool CThemeManager::load(const char* fileName, std::uint32_t themeId) {
    SThemeEntry* entry = entryFor(themeId, fileName);
    return loadFile(fileName, entry, 0);
}

void CThemeManager::loadText(const char* text, std::size_t size, const char* fileName, std::uint32_t themeId) {
    SThemeEntry* entry = entryFor(themeId, fileName);
    readLines(text, size, entry, 0);
}

bool CThemeManager::loadFile(const char* fileName, SThemeEntry*& entry, int depth) {
    if (!fileName || depth > kMaxIncludeDepth) return false;
    for (const std::string& open : reading_)
        if (strcasecmp(open.c_str(), fileName) == 0) return false;
    const char* slash = std::strrchr(fileName, '\\');
    const std::string folder =
        slash ? std::string(fileName, static_cast<std::size_t>(slash - fileName)) : std::string();
    CPodFileStream stream(folder.c_str(), slash ? slash + 1 : fileName, "rb", nullptr, CStream::kBinaryMode);
    if (!stream.isOpen()) return false;
    const std::uint32_t length = stream.getLength();
    if (length > kLargestThemeFile) return false;
    std::vector<char> bytes(length);
    std::uint32_t count = length;
    if (length) stream.readBytes(bytes.data(), count);
    reading_.emplace_back(fileName);
    readLines(bytes.data(), count, entry, depth);
    reading_.pop_back();
    return true;
}

void CThemeManager::readLines(const char* text, std::size_t size, SThemeEntry*& entry, int depth) {
    CWidgetData* widget = nullptr;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = at;
        while (end < size && text[end] != '\n') ++end;
        // Lines longer than the reader's line are cut; the rest of the line is dropped.
        std::string line(text + at, std::min(end - at, kMaxLine));
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        std::size_t k = 0;
        while (k < line.size() && !isSpace(line[k])) ++k;
        const std::string keyword = line.substr(0, k);
        while (k < line.size() && isSpace(line[k])) ++k;
        const std::string value = line.substr(k);
        if (keyword.empty() || keyword.compare(0, 2, "//") == 0) continue;
        if (keyword == "THEMENAME") {
            entry->displayName = value;
            entry->named = true;
        } else if (keyword == "THEMEID") {
            entry->id = tagOf(value);
        } else if (keyword == "WINDOWLAYOUT") {
            if (value == "MACOS") windowLayoutStyle = 0;
            if (value == "AQUA") windowLayoutStyle = 1;
            if (value == "WIN32") windowLayoutStyle = 2;
        } else if (keyword == "WIDGET") {
            widget = entry->findWidget(value);
            if (!widget) {
                entry->widgets.insert(entry->widgets.begin(), std::make_unique<CWidgetData>());
                widget = entry->widgets.front().get();
                widget->name = value;
            }
        } else if (keyword == "WIDGETEND") {
            widget = nullptr;
        } else if (keyword == "INCLUDE") {
            SThemeEntry* inner = entryFor(entry->id, value.c_str());
            loadFile(value.c_str(), inner, depth + 1);
        } else if (keyword == "THEMEFILE") {
            const std::vector<std::string> w = words(value);
            if (w.size() < 3) continue;
            const std::uint32_t id =
                w[0].size() <= 4 ? tagOf(w[0]) : static_cast<std::uint32_t>(std::strtoul(w[0].c_str(), nullptr, 10));
            altFiles.insert(altFiles.begin(), SAltFile{w[2], w[1], id});
        } else if (keyword == "END") {
            return;
        } else if (widget) {
            widget->setOption(keyword, value);
        } else {
            setOption(keyword, value);
        }
    }
}

void loadThemes() {
    if (!themeManager) themeManager = new CThemeManager;
    std::uint32_t provisional = 1;
    if (podSet) {
        SPodFindRecord record;
        for (bool more = podSet->findFirst("UI\\Themes\\*.sch", record); more; more = podSet->findNext(record))
            themeManager->load(record.info.name, provisional++);
    }
    for (const char* folder : {"UI\\Themes", "Themes"}) {
        std::string disk;
        std::vector<platform::FolderEntry> entries;
        if (!platform::resolvePath(folder, disk) || !platform::listFolder(disk, entries)) continue;
        for (const platform::FolderEntry& e : entries) {
            const std::size_t n = e.name.size();
            if (e.status.isFolder || n < 4) continue;
            std::string extension = e.name.substr(n - 4);
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension != ".sch") continue;
            themeManager->load((std::string(folder) + "\\" + e.name).c_str(), provisional++);
        }
    }
}

void unloadThemes() {
    delete themeManager;
    themeManager = nullptr;
}

bool themeColour(const char* widgetName, const char* colourName, SColour& colour) {
    if (!themeManager || !colourName) return false;
    const CWidgetData* widget = themeManager->findWidget(kDefaultTheme, widgetName);
    const CWidgetData::SColourEntry* entry = widget ? widget->findColour(colourName) : nullptr;
    if (!entry) return false;
    auto channel = [](int v) { return std::max(0, std::min(v, 255)); };
    colour = SColour{channel(entry->r), channel(entry->g), channel(entry->b)};
    return true;
}
