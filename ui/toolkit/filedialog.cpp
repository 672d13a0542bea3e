/*
 * Runs the open and save dialogs over one shared template: a name field, a file list, a folder
 * popup and an accept button. Construction splits the given folder into parts, which feed the
 * popup, the search patterns and the final path alike. Selecting a row copies its name into the
 * field; the button or an activated row checks the name and ends the dialog. The owner then asks
 * for the chosen path, which is worked out from the controls at that moment, so it must do so
 * before deleting the dialog.
 */
#include "ui/toolkit/filedialog.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/filefuncs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/filelookup.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"

namespace {

constexpr std::uint32_t kName = makeTag("name");
constexpr std::uint32_t kList = makeTag("list");
constexpr std::uint32_t kFolder = makeTag("fold");
// Also the result id of an accepted dialog, which getChosenPath tests for.
constexpr std::uint32_t kAccept = makeTag("butn");

// A name that would reach outside the dialog's folder.
bool leavesFolder(const StringSB& name) {
    const char* text = name.text();
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    return std::strchr(text, '\\') || std::strchr(text, '/') || std::strchr(text, ':') || std::strstr(text, "..");
}

// The popup's first part: the program folder, which every path here is relative to.
std::string programFolderName() {
    std::error_code ignored;
    // On an error current_path gives an empty path, and a root folder has no file name; both end
    // up as ".".
    std::string name = std::filesystem::current_path(ignored).filename().string();
    return name.empty() ? std::string(".") : name;
}

}  // namespace

int CSortStringsFilter::compare(void* a, void* b) {
    return static_cast<StringSB*>(a)->compare(*static_cast<StringSB*>(b), false);
}

CFileDialog::CFileDialog(const char* title, StringList* extensionList, const char* initialName, const char* folder,
                         bool createFolder, bool listNow, bool mustExist)
    : CDialog("OpenFile.win"), extensions(true), listNow(listNow ? 1 : 0), mustExist(mustExist ? 1 : 0) {
    // The caller's string pointers are passed on without new strings being made, unlike the
    // constructor below, which allocates its own and gives the list the opposite flag. Lists count
    // from 1.
    if (extensionList)
        for (std::uint32_t i = 1; i <= extensionList->count(); ++i) extensions.append(extensionList->at(i));
    setUp(title, initialName, folder, createFolder);
}

CFileDialog::CFileDialog(const char* title, const char* extension, const char* initialName, const char* folder,
                         bool createFolder, bool listNow, bool mustExist)
    : CDialog("OpenFile.win"), extensions(false), listNow(listNow ? 1 : 0), mustExist(mustExist ? 1 : 0) {
    // A null extension leaves the list empty: fill then finds no files and pathOf adds no ending.
    if (extension) extensions.append(new StringSB(extension));
    setUp(title, initialName, folder, createFolder);
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::setUp(const char* title, const char* initialName, const char* folder, bool createFolder) {
    // The owner reads the result and deletes the dialog.
    autoDelete = 0;
    if (title) setText(title);
    if (initialName) setChildText(kName, initialName);
    // Without listNow the folder is neither created nor split here, so pathParts stays empty and
    // the chosen path has no folder in front.
    if (listNow) fill(folder, createFolder);
    takeFocusById(kName);
}

void CFileDialog::fill(const char* folder, bool createFolder) {
    const std::string path = folder ? folder : "";
    // Done before the search below so that the folder can exist by then. A path that does not
    // resolve is skipped silently.
    if (createFolder && !path.empty())
        if (std::string disk; platform::resolvePath(path.c_str(), disk)) platform::makeFolder(disk);
    // The parts before each backslash; what follows the last one is no folder.
    pathParts.removeAll();
    // "data\maps\x" gives the parts "data" and "maps" and drops "x"; "data" without a backslash
    // gives none.
    std::size_t start = 0;
    for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', start)) {
        pathParts.append(new StringSB(path.substr(start, at - start).c_str()));
        start = at + 1;
    }
    if (auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(kFolder)); popup && popup->getMenu()) {
        CComponentMenu* menu = popup->getMenu();
        menu->removeAllItems();
        // The program folder is item 0 and the parts follow from 1, so the part count is the
        // number of the deepest folder: two parts make items 0, 1 and 2, and the popup is set to
        // 2.
        menu->addItem(programFolderName().c_str(), 0, 255);
        for (std::uint32_t i = 1; i <= pathParts.count(); ++i)
            menu->addItem(pathParts.at(i)->text(), static_cast<std::int32_t>(i), 255);
        popup->setValue(static_cast<int>(pathParts.count()));
    }
    auto* list = dynamic_cast<CTableList*>(findById(kList));
    if (!list) return;
    list->removeAllRows();
    list->removeAllColumns();
    list->addColumn(-1, nullptr);
    const std::string prefix = folderPath().text();
    CSortStringsFilter byName;
    for (std::uint32_t e = 1; e <= extensions.count(); ++e) {
        const char* extension = extensions.at(e)->text();
        // Takes extensions with or without their dot: in folder "data", both "txt" and ".txt" give
        // "data\*.txt".
        const std::string pattern = prefix + (extension[0] == '.' ? "*" : "*.") + extension;
        // A fresh list for each extension, so names are sorted within an extension and the groups
        // keep the order of the extensions.
        StringList names;
        CFileFinder finder;
        for (bool found = finder.start(pattern.c_str()); found; found = finder.open())
            if (!(finder.attributes & kFileFolder)) names.insertSorted(new StringSB(finder.foundName), &byName);
        for (std::uint32_t n = 1; n <= names.count(); ++n) {
            const int row = list->addRow(-1);
            list->setCellText(row, 0, names.at(n)->text());
        }
    }
}

// Typed text wins; the first selected row counts only when the field is empty or cannot be read.
// With neither, the result is empty, which accept refuses.
StringSB CFileDialog::chosenName() {
    char buffer[256] = {};
    StringSB name = getChildText(kName, buffer, sizeof buffer) ? buffer : "";
    if (name.isEmpty())
        if (auto* list = dynamic_cast<CTableList*>(findById(kList)); list && list->selectionCount() > 0)
            if (const char* cell = list->getCellText(list->selectedRow(0), 0)) name = cell;
    return name;
}

// Every part gets a trailing backslash, so a name or pattern can be added directly; with no parts
// the path is empty, meaning the program folder.
StringSB CFileDialog::folderPath() {
    StringSB path;
    for (std::uint32_t i = 1; i <= pathParts.count(); ++i) path.append(*pathParts.at(i)).appendChar('\\');
    return path;
}

StringSB CFileDialog::pathOf(const StringSB& name) {
    StringSB path = folderPath();
    path.append(name);
    // Only a name without any dot is completed, and only with the first extension: "level" becomes
    // "level.txt" for either "txt" or ".txt", while "level.bak" is kept.
    if (!std::strchr(name.text(), '.') && extensions.count() > 0) {
        const StringSB& first = *extensions.at(1);
        if (first.charAt(0) != '.') path.appendChar('.');
        path.append(first);
    }
    return path;
}

void CFileDialog::getChosenPath(StringSB& out) { out = resultId == kAccept ? pathOf(chosenName()) : StringSB(); }

void CFileDialog::accept() {
    const StringSB name = chosenName();
    const char* refusal = nullptr;
    // The name is checked before the disk is asked, so one that leaves the folder never reaches
    // fileExists.
    if (name.isEmpty() || leavesFolder(name))
        refusal = "You must specify a valid filename.";
    else if (mustExist && !fileExists("", pathOf(name).text()))
        refusal = "You must specify an existing file.";
    if (refusal) {
        // The dialog stays open after a refusal; with the result at 0, getChosenPath gives an
        // empty string.
        handled = 1;
        resultId = 0;
        openAlert(translateText(refusal));
        return;
    }
    end(kAccept);  // may delete the dialog
}

int CFileDialog::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const bool child = source && source != this && isOrContains(source);
    if (child && event == kNoticeAction && (source->id == kAccept || source->id == kList)) {
        // Activating a row accepts the dialog as the button does.
        accept();
        // No member may be used after accept, since the dialog may be gone by now.
        return 1;
    }
    if (child && event == kNoticeSelect && source->id == kList) {
        auto* list = dynamic_cast<CTableList*>(source);
        // With no row selected the typed name is left alone, but the notice still counts as dealt
        // with.
        if (list && list->selectionCount() > 0)
            if (const char* cell = list->getCellText(list->selectedRow(0), 0)) setChildText(kName, cell);
        return 1;
    }
    return CDialog::eventNotice(source, event, data);
}

// Runs after the base constructor, which has already set any title given; a null or empty one is
// replaced here by the translated default.
void CFileDialog::setLabels(const char* title, const char* defaultTitle, const char* buttonText) {
    if (!title || !*title) setText(translateText(defaultTitle));
    setChildText(kAccept, translateText(buttonText));
}

COpenFile::COpenFile(const char* title, StringList* extensionList, const char* initialName, const char* folder,
                     bool createFolder, bool listNow, bool mustExist)
    : CFileDialog(title, extensionList, initialName, folder, createFolder, listNow, mustExist) {
    setLabels(title, "Open File", "Open");
}

COpenFile::COpenFile(const char* title, const char* extension, const char* initialName, const char* folder,
                     bool createFolder, bool listNow, bool mustExist)
    : CFileDialog(title, extension, initialName, folder, createFolder, listNow, mustExist) {
    setLabels(title, "Open File", "Open");
}

CSaveFile::CSaveFile(const char* title, StringList* extensionList, const char* initialName, const char* folder,
                     bool createFolder, bool listNow, bool mustExist)
    : CFileDialog(title, extensionList, initialName, folder, createFolder, listNow, mustExist) {
    setLabels(title, "Save File", "Save");
}

CSaveFile::CSaveFile(const char* title, const char* extension, const char* initialName, const char* folder,
                     bool createFolder, bool listNow, bool mustExist)
    : CFileDialog(title, extension, initialName, folder, createFolder, listNow, mustExist) {
    setLabels(title, "Save File", "Save");
}
