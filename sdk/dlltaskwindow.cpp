#include "sdk/dlltaskwindow.h"

#include <cmath>
#include <cstdio>

#include "core/base/framestep.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/clock.h"

namespace {

constexpr const char* kTaskTemplate = "task.win";
constexpr int kColumnWidths[] = {175, 170, 65, 40, 40};
constexpr int kNameColumn = 0, kTextColumn = 1, kCountColumn = 2, kShareColumn = 3, kTotalColumn = 4;
// Offsets of the name and version text in the library's information block.
constexpr std::size_t kInfoNameOffset = 0, kInfoVersionOffset = 384;
static_assert(offsetof(SDLLInfo, versionText) == kInfoVersionOffset && offsetof(SDLLInfo, name) == kInfoNameOffset);

void addTaskColumns(CTableList& list) {
    for (int width : kColumnWidths) list.addColumn(width, nullptr, 1, 1);
}

// Library i + 1 of the manager's list, null past its end.
CDLLFile* libraryAt(int row) {
    if (!dllManager || row < 0 || static_cast<std::uint32_t>(row) >= dllManager->files.count()) return nullptr;
    return dllManager->files.at(static_cast<std::uint32_t>(row) + 1);
}

int liveObjectsOf(const CDLLFile* library) {
    int count = 0;
    CDLLObjectIter walker(&SDLLObjectList);
    while (SDLLObject* record = walker.getItem(true))
        if (record->library == library) ++count;
    return count;
}

}  // namespace

std::string formatTaskTotal(double seconds) {
    const int hours = static_cast<int>(seconds * (1.0 / 3600.0));
    const double rest = seconds - 3600.0 * hours;
    const int minutes = static_cast<int>(rest * (1.0 / 60.0));
    const double secs = rest - 60.0 * minutes;
    char text[64];
    std::snprintf(text, sizeof text, secs >= 10.0 ? "%d:%02d:%.2f" : "%d:%02d:0%.2f", hours, minutes, secs);
    return text;
}

std::string formatTaskShare(double seconds, std::int32_t step) {
    const double frameSeconds = static_cast<double>(step) / 65536.0;
    const int share = frameSeconds > 0.0 ? static_cast<int>(100.0 * seconds / frameSeconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", share);
    return text;
}

CDLLTaskWindow::CDLLTaskWindow() : CZylWindow(kTaskTemplate) {
    armed = 1;
    lastFired = 0;
    period = 1.0f;
    pluginList = dynamic_cast<CTableList*>(findById(makeTag("list")));
    scriptList = dynamic_cast<CTableList*>(findById(makeTag("lis2")));
    if (scriptList) addTaskColumns(*scriptList);
    if (!pluginList) return;
    addTaskColumns(*pluginList);
    if (!dllManager) return;
    for (std::uint32_t i = 1; i <= dllManager->files.count(); ++i) {
        const CDLLFile* library = dllManager->files.at(i);
        const int row = pluginList->addRow(pluginList->defaultRowHeight);
        pluginList->setCellText(row, kNameColumn, library->info.name);
        pluginList->setCellText(row, kTextColumn, library->info.versionText);
    }
}

void CDLLTaskWindow::refresh() {
    CZylWindow::idle();
    const std::uint32_t now = readTicks();
    if (!isDue(now)) return;
    armed = 1;
    fire(now);
    if (!pluginList) return;
    char number[32];
    for (int row = 0; row < pluginList->rowCount(); ++row) {
        const CDLLFile* library = libraryAt(row);
        if (!library) continue;
        std::snprintf(number, sizeof number, "%d", liveObjectsOf(library));
        pluginList->setCellText(row, kCountColumn, number);
        pluginList->setCellText(row, kShareColumn, formatTaskShare(library->lastFrameTime, frameStep).c_str());
        pluginList->setCellText(row, kTotalColumn, formatTaskTotal(library->totalTime).c_str());
    }
    if (scriptList) refreshScripts();
}

void CDLLTaskWindow::refreshScripts() {
    if (pluginList->selectionCount() < 1) {
        if (scriptList->rowCount() > 0) scriptList->removeAllRows();
        return;
    }
    CDLLFile* library = libraryAt(pluginList->selectedRow(0));
    if (!library || !library->callbacks.DLLGetScriptInfo) return;
    std::int32_t count = 0;
    SScriptInfo* infos = nullptr;
    library->callbacks.DLLGetScriptInfo(&count, &infos);
    if (count >= 1 && infos) {
        if (count != scriptList->rowCount()) {
            scriptList->removeAllRows();
            scriptList->addRows(count, scriptList->defaultRowHeight);
        }
        for (int j = 0; j < count; ++j) {
            const SScriptInfo& info = infos[j];
            scriptList->setCellText(j, kNameColumn, info.name);
            scriptList->setCellText(j, kTextColumn, info.text);
            scriptList->setCellText(j, kShareColumn, formatTaskShare(info.frameTime, frameStep).c_str());
            scriptList->setCellText(j, kTotalColumn, formatTaskTotal(info.totalTime).c_str());
        }
    }
    // the plug-in hands over a fresh array (from entry 249) each time
    zylHostFreeBlock(infos);
}

CDLLTaskWindow* findTaskWindow() { return findDesktopWindow<CDLLTaskWindow>(kTaskWindowId); }

void toggleTaskWindow() {
    if (CDLLTaskWindow* open = findTaskWindow()) {
        delete open;
        return;
    }
    if (desktop) new CDLLTaskWindow;
}
