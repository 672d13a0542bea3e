#include "ui/windows/shellwindows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/base/podset.h"
#include "core/input/mouse.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/versiontext.h"
#include "wincore/video.h"

int graphicsAccepted = 0;
int gamePIXX = 640;
int gamePIXY = 480;
int gameBitsPerPixel = 8;

namespace {

// The video mode the settings ask for, as "1024x768x32", and the renderer library's file name
// or "Software".
void fillModeText(CContainer& window) {
    char mode[48];
    std::snprintf(mode, sizeof mode, "%dx%dx%d", gamePIXX, gamePIXY, gameBitsPerPixel);
    window.setChildText(makeTag("resb"), mode);
    window.setChildText(makeTag("rend"),
                        rendererLoaded ? platform::libraryFileName(rendererDllName()).c_str() : "Software");
}

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char l, char r) {
        return std::tolower(static_cast<unsigned char>(l)) < std::tolower(static_cast<unsigned char>(r));
    });
}

bool sameNoCase(const std::string& a, const std::string& b) { return !lessNoCase(a, b) && !lessNoCase(b, a); }

// '*' any run, '?' any one character; letter case does not count.
bool matchesPattern(const char* pattern, const char* name) {
    if (!*pattern) return !*name;
    if (*pattern == '*') return matchesPattern(pattern + 1, name) || (*name && matchesPattern(pattern, name + 1));
    if (!*name) return false;
    if (*pattern != '?' &&
        std::tolower(static_cast<unsigned char>(*pattern)) != std::tolower(static_cast<unsigned char>(*name)))
        return false;
    return matchesPattern(pattern + 1, name + 1);
}

struct SFoundFile {
    std::string name;
    std::int64_t size = 0;
    std::int64_t time = 0;
};

std::string fileLine(const SFoundFile& file) {
    const std::size_t dot = file.name.rfind('.');
    const std::string base = dot == std::string::npos ? file.name : file.name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : file.name.substr(dot + 1);
    char size[32];
    std::snprintf(size, sizeof size, "%lldK", static_cast<long long>((file.size + 1023) / 1024));
    char date[32] = "";
    const std::time_t when = static_cast<std::time_t>(file.time);
    if (const std::tm* local = std::localtime(&when)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", local);
    return base + "\t" + extension + "\t" + size + "\t" + date + "\t";
}

}  // namespace

void listMatchingFiles(std::vector<std::string>& lines, const char* folder, const char* pattern) {
    if (!folder || !pattern) return;
    std::vector<SFoundFile> found;
    auto add = [&](const std::string& name, std::int64_t size, std::int64_t time) {
        for (const SFoundFile& f : found)
            if (sameNoCase(f.name, name)) return;
        found.push_back({name, size, time});
    };
    if (podSet) {
        const std::string spec = std::string(folder) + "\\" + pattern;
        SPodFindRecord record;
        for (bool more = podSet->findFirst(spec.c_str(), record); more; more = podSet->findNext(record)) {
            const char* slash = std::strrchr(record.info.name, '\\');
            add(slash ? slash + 1 : record.info.name, record.info.size, record.info.time);
        }
    }
    std::string disk;
    std::vector<platform::FolderEntry> entries;
    if (platform::resolvePath(folder, disk) && platform::listFolder(disk, entries))
        for (const platform::FolderEntry& e : entries)
            if (!e.status.isFolder && matchesPattern(pattern, e.name.c_str()))
                add(e.name, e.status.size, e.status.modificationTime);
    std::sort(found.begin(), found.end(),
              [](const SFoundFile& a, const SFoundFile& b) { return lessNoCase(a.name, b.name); });
    for (const SFoundFile& f : found) lines.push_back(fileLine(f));
}

CUIIntroDialog::CUIIntroDialog() : CZylWindow("introd.win") {
    fillModeText(*this);
    // One display, no card list: the chosen card is always the primary one.
    setChildText(makeTag("card"), "primary");
    setChildText(makeTag("agps"), useAGPFlag ? "On" : "Off");
    if (CTableList* table = situationTable()) {
        for (int width : {-1, 50, 50, 165}) table->addColumn(width, nullptr);
        std::vector<std::string> lines;
        listMatchingFiles(lines, "world", "*.sit");
        for (const std::string& line : lines) {
            const int row = table->addRow(-1);
            // The cells are the fields that end with a tab.
            std::size_t start = 0;
            for (int column = 0;; ++column) {
                const std::size_t tab = line.find('\t', start);
                if (tab == std::string::npos) break;
                table->setCellText(row, column, line.substr(start, tab - start).c_str());
                start = tab + 1;
            }
        }
    }
    updateLoadButton();
}

void CUIIntroDialog::updateLoadButton() {
    CComponent* load = findById(makeTag("load"));
    if (!load) return;
    char path[256];
    selectedPath(path, sizeof path);
    if (path[0]) {
        load->setText(translateText("Load Situation"));
        load->setEnabled(true);
    } else if (situation && situation->isLoaded()) {
        load->setText(translateText("Resume Situation"));
        load->setEnabled(true);
    } else {
        load->setText(translateText("Load Situation"));
        load->setEnabled(false);
    }
}

void CUIIntroDialog::idle() { CZylWindow::idle(); }

CTableList* CUIIntroDialog::situationTable() const {
    return dynamic_cast<CTableList*>(const_cast<CUIIntroDialog*>(this)->findById(makeTag("sits")));
}

int CUIIntroDialog::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeSelect && source != this && isOrContains(source)) updateLoadButton();
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        choice = source->id;
        return 1;
    }
    return CZylWindow::notice(source, event, data);
}

void CUIIntroDialog::selectedPath(char* path, std::size_t size) const {
    if (size == 0) return;
    path[0] = 0;
    const CTableList* table = situationTable();
    const int row = table ? table->selectedRow(0) : -1;
    if (row < 0) return;
    std::string name = table->getCellText(row, 0);
    const std::string extension = table->getCellText(row, 1);
    if (!extension.empty()) name += "." + extension;
    // A name that does not fit would name another file.
    if (name.size() >= size) return;
    std::memcpy(path, name.c_str(), name.size() + 1);
}

CUIGraphics::CUIGraphics() : CZylWindow("Graphics.win") {
    fillModeText(*this);
    StringSB version;
    if (findById(makeTag("vers"))) setChildText(makeTag("vers"), versionText(version).text());
    fillLanguages();
}

SLanguageInfo* CUIGraphics::offeredLanguage(int value) {
    SLanguageInfo* language = value > 0 ? languages.languages.at(static_cast<std::uint32_t>(value)) : nullptr;
    return language && language->available && language->hasUsableId() ? language : nullptr;
}

void CUIGraphics::fillLanguages() {
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("lang")));
    if (!popup || !popup->getMenu() || languages.languages.count() == 0) return;
    CComponentMenu* items = popup->getMenu();
    items->removeAllItems();
    const SLanguageInfo* current = languages.pickLanguage();
    languageChoice = 0;
    for (std::uint32_t i = 1; i <= languages.languages.count(); ++i) {
        const auto count = static_cast<int>(i);
        SLanguageInfo* language = offeredLanguage(count);
        if (!language) continue;
        items->addItem(language->name.text(), count, 255);
        if (language == current) languageChoice = count;
    }
    popup->setValue(languageChoice);
    languageChanged = false;
}

void CUIGraphics::selectLanguage(int value) {
    if (value == languageChoice) return;
    SLanguageInfo* language = offeredLanguage(value);
    if (!language) return;
    applyLanguage(language);
    languageChoice = value;
    languageChanged = true;
    closed = 1;
    reopen = 1;
}

void CUIGraphics::idle() { CZylWindow::idle(); }

int CUIGraphics::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The popup's menu tells the chosen item's value; the menu lives on the desktop.
    if (event == kNoticeSelect && source && source != this && source->id == makeTag("lang") &&
        findById(makeTag("lang"))) {
        selectLanguage(static_cast<int>(data));
        return 1;
    }
    if (event == kNoticeAction && source != this && isOrContains(source)) {
        if (source->id == makeTag("butn")) ok();
        if (source->id == makeTag("quit")) quit();
        return 1;
    }
    return CZylWindow::notice(source, event, data);
}

void CUIGraphics::ok() {
    graphicsAccepted = 1;
    closed = 1;
}

void CUIGraphics::quit() {
    graphicsAccepted = 0;
    closed = 1;
}

void applyGraphicsChoice() {
    graphicsAccepted = 0;
    const int width = gamePIXX, height = gamePIXY, bits = gameBitsPerPixel;
    if (width == screenWidth && height == screenHeight && bits == screenBitsPerPixel) return;
    // The renderer library hands the screen back for the change and takes it again after.
    const int previousWidth = screenWidth, previousHeight = screenHeight, previousBits = screenBitsPerPixel;
    const bool accelerated = leaveAcceleration() != 0;
    if (!setScreenResolution(width, height, bits)) setScreenResolution(previousWidth, previousHeight, previousBits);
    if (accelerated) forceAccelerationBitDepth();
    if (desktop) desktop->setBounds(0, 0, xSize, ySize);
    // The situation renews its mouse, colours and windows for the new screen.
    if (situation) situation->displayModeChanged();
}
