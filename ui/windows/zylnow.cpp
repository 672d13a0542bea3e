/*
 * Reads scenario files into a sorted list, shows them by category and starts the chosen one. The
 * window's constructor loads the list, builds the category menu from it and fills the table. Later
 * notices refill the table, refresh the description and picture, or load the situation. Table rows
 * carry no link back to their scenario, so filling the table and finding the selected scenario
 * must walk the same list in the same order with the same category test.
 */
#include "ui/windows/zylnow.h"

#include <cstring>
#include <ctime>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/sim/situation.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"

namespace {

constexpr std::uint32_t kCategories = makeTag("cats");
constexpr int kMaxPodScenarios = 25;
constexpr int kPodNameWidth = 32;

}  // namespace

// A tag that the file leaves out never gets here, so its string stays empty.
int SScenarioInfo::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"): stream.readString(name); return kHandled;
        case makeTag("cate"): stream.readString(category); return kHandled;
        case makeTag("sitf"): stream.readString(situationFile); return kHandled;
        case makeTag("desc"): stream.readString(description); return kHandled;
        case makeTag("pict"): stream.readString(picture); return kHandled;
        default: return CStreamableObject::handleTag(tagText, stream);
    }
}

void SScenarioInfo::writeBody(CStream& stream) {
    stream.writeTag("name", "Name");
    stream.writeString(name);
    stream.writeTag("cate", "Category");
    stream.writeString(category);
    stream.writeTag("sitf", "Situation file");
    stream.writeString(situationFile);
    stream.writeTag("desc", "Description");
    stream.writeString(description);
    stream.writeTag("pict", "Picture");
    stream.writeString(picture);
}

int CUISitFilter::compare(void* a, void* b) {
    return static_cast<SScenarioInfo*>(a)->file.compare(static_cast<SScenarioInfo*>(b)->file, true);
}

void SScenarioInfoList::add(const char* path) {
    auto* info = new SScenarioInfo;
    // The path is set before the insertion because the sort compares it. A file that does not open
    // still gets an entry, with its path and no other text.
    info->file = path;
    CPodFileStream stream("", path, "rt", nullptr, CStream::kTextMode);
    if (stream.isOpen()) info->readFrom(stream, 1);
    CUISitFilter byPath;
    insertSorted(info, &byPath);
}

void SScenarioInfoList::load() {
    StringList onDisk;
    listFilesRecursive("Adventures", "*.sce", onDisk, nullptr);
    // List positions run from 1 to count(), here and in the loops over the scenarios.
    for (std::uint32_t i = 1; i <= onDisk.count(); ++i) add(onDisk.at(i)->text());
    if (!podSet) return;
    // One block of 25 cells of 32 bytes each; findFiles gets both sizes, and names[i] is the start
    // of cell i.
    char names[kMaxPodScenarios][kPodNameWidth] = {};
    const int found = podSet->findFiles("sce", &names[0][0], kMaxPodScenarios, kPodNameWidth);
    for (int i = 0; i < found; ++i) add(names[i]);
}

CUIZylNow::CUIZylNow() : CZylWindow("zylnow.win") {
    scenarios.load();
    auto* categories = dynamic_cast<CPBGPopupMenu*>(findById(kCategories));
    if (CComponentMenu* menu = categories ? categories->getMenu() : nullptr) {
        menu->removeAllItems();
        menu->addItem(translateText("<All Scenarios>"), 0, 255);
        // Id 0 is taken by the entry for all scenarios, so categories count from 1 in the order
        // they first appear: Training, Airshow, Training gives Training 1 and Airshow 2.
        std::int32_t next = 1;
        for (std::uint32_t i = 1; i <= scenarios.count(); ++i) {
            const char* text = translateText(scenarios.at(i)->category.text());
            bool known = false;
            // Looks through the ids given out so far. The translated texts are compared, so
            // categories that translate alike share one item.
            for (std::int32_t id = 0; id < next && !known; ++id) {
                char item[256] = {};
                known = menu->getItemText(id, false, item, sizeof item) && std::strcmp(item, text) == 0;
            }
            if (!known) menu->addItem(text, next++, 255);
        }
    }
    // fillTable writes column 0, so the column has to exist before the first fill.
    if (CTableList* list = table()) list->addColumn(-1, nullptr);
    if (categories) categories->setValue(0);
    fillTable();
}

// Null when the window has no such child or it is of another type; callers check for it.
CTableList* CUIZylNow::table() { return dynamic_cast<CTableList*>(findById(makeTag("list"))); }

StringSB CUIZylNow::filterText() {
    auto* categories = dynamic_cast<CPBGPopupMenu*>(findById(kCategories));
    char text[256] = {};
    // An empty filter means no filter: a missing menu or the item with id 0 lets all scenarios
    // pass.
    if (!categories || categories->getSelection(text, sizeof text) == 0) return StringSB();
    return StringSB(text);
}

void CUIZylNow::fillTable() {
    CTableList* list = table();
    if (!list) return;
    list->removeAllRows();
    const StringSB filter = filterText();
    for (std::uint32_t i = 1; i <= scenarios.count(); ++i) {
        const SScenarioInfo& info = *scenarios.at(i);
        // The menu holds translated text, so the category is translated before it is compared.
        if (!filter.isEmpty() && filter != translateText(info.category.text())) continue;
        list->setCellText(list->addRow(-1), 0, translateText(info.name.text()));
    }
    // With no rows nothing is selected, and showSelection then empties the description and
    // picture.
    if (list->rowCount() > 0) list->selectRow(0, false, false);
    showSelection();
}

SScenarioInfo* CUIZylNow::selectedScenario() {
    CTableList* list = table();
    if (!list || list->selectionCount() == 0) return nullptr;
    int wanted = list->selectedRow(0);
    const StringSB filter = filterText();
    for (std::uint32_t i = 1; i <= scenarios.count(); ++i) {
        SScenarioInfo* info = scenarios.at(i);
        if (!filter.isEmpty() && filter != translateText(info->category.text())) continue;
        // Counts down over the scenarios that pass the filter. For row 1 of Training, the first
        // match takes wanted from 1 to 0 and the second is returned.
        if (wanted-- == 0) return info;
    }
    return nullptr;
}

void CUIZylNow::showSelection() {
    const SScenarioInfo* info = selectedScenario();
    setChildText(makeTag("desc"), info ? translateText(info->description.text()) : "");
    if (auto* picture = dynamic_cast<CZylPicture*>(findById(makeTag("pict"))))
        picture->setPictureFile(info ? info->picture.text() : "");
}

void CUIZylNow::loadSelected() {
    const SScenarioInfo* info = selectedScenario();
    if (!info || !situation) return;
    // The scenario names a shared file: one that is missing (or outside the program folder)
    // loads nothing rather than an empty world.
    const StringSB path = situationFilePath(info->situationFile.text());
    // Checked before anything changes, so on failure the window stays open and the running world
    // is untouched.
    if (info->situationFile.isEmpty() || !fileExists("", path.text())) return;
    show(false);
    situation->resetWorld(true);
    situation->loadSituationFile(path.text(), nullptr);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    // Copied after the load, so the situation keeps its own time of day and just the date is
    // replaced.
    CQelTime time = situation->situationTime;
    // tm_mon counts from 0 and tm_year from 1900: values 2 and 124 become March 2024. The day is
    // the one in UTC.
    time.setDate(today.tm_mon + 1, today.tm_mday, today.tm_year + 1900);
    situation->setSituationTime(time);
    // The window must have been created with new, and no member may be used after this, here or in
    // the callers.
    delete this;
}

int CUIZylNow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    auto* categories = dynamic_cast<CPBGPopupMenu*>(findById(kCategories));
    // A choice of category may be reported by the popup or by the menu it owns, so both count.
    const bool fromCategories = categories && (source == categories || source == categories->getMenu());
    if (!fromCategories && !isOrContains(source)) return 1;
    if (event == kNoticeSelect && fromCategories)
        fillTable();
    else if (event == kNoticeSelect && source->id == makeTag("list"))
        showSelection();
    else if (event == kNoticeAction && source->id == makeTag("load"))
        loadSelected();  // may delete the window
    // A constant, because the window may be gone by now and its members can't be read.
    return 1;
}
