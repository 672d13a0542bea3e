/*
 * Turns model list text into records, shows them in a window and builds a world object from the
 * chosen one. The window's constructor reads the lists, sorts the categories and fills its rows,
 * in that order, because the filter number refers to the sorted places. Choosing a filter item
 * refills the rows; an action on the list or the place button hands the selected record to
 * placeSceneryModel, which itself needs no window. One table of flag letters serves both
 * directions, letters to gestalt bits and back. The window owns the records, while the shown list
 * borrows the same pointers.
 */
#include "editor/placemodel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string_view>
#include <strings.h>

#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "editor/sceneryeditor.h"
#include "engine/filefuncs.h"
#include "shape/strlist.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/zylcontrols.h"

CSEPlaceModelWindow* gSEPlaceModelWindow = nullptr;
std::int32_t gModelListFilter = -1;

namespace {

// Reading a list file stops once this many bytes, 1,048,576, are held. The test comes before a
// read of up to 4096 bytes, so the text can end slightly above it.
constexpr std::size_t kLongestModelListFile = 1 << 20;
constexpr int kModelRowHeight = 14;

struct SFlagLetter {
    char letter;
    std::uint32_t bit;
    std::uint32_t gestaltBit;
    bool setWhenFlagged;  // false: the flag clears the gestalt bit, its absence sets it
};

// A letter in kLetterOrder needs an entry here, since sceneryModelLetters uses the lookup's result
// without a null test. C and N have none because they choose the detail level instead.
constexpr SFlagLetter kFlagLetters[] = {
    {'U', 0x1, gestalt::lowered, true},         {'T', 0x2, gestalt::tower, true},
    {'L', 0x4, gestalt::editor2, true},         {'G', 0x8, gestalt::noGroundFollow, false},
    {'H', 0x10, gestalt::distanceHidden, true}, {'D', 0x20, gestalt::castsShadow, true},
    {'Z', 0x40, gestalt::noZ, true},            {'Y', 0x80, gestalt::noZUnderlay, true},
    {'X', 0x100, gestalt::proximity, false},    {'B', 0x200, gestalt::zSorted, true},
};

// The order templates write the letters in.
constexpr char kLetterOrder[] = "DGHLTUXZYB";

const SFlagLetter* flagLetter(char letter) {
    for (const SFlagLetter& entry : kFlagLetters)
        if (entry.letter == letter) return &entry;
    return nullptr;
}

// Size must be at least 1, as the last byte is kept for the terminator: with size 32 at most 31
// characters are copied.
void copyBounded(char* target, std::size_t size, const char* text, std::size_t length) {
    length = std::min(length, size - 1);
    std::memcpy(target, text, length);
    target[length] = '\0';
}

// Why the record line is not a record; null when it is one. The parts are filled.
const char* splitRecord(const std::string& line, std::string& file, std::string& name, std::string& letters,
                        std::vector<std::string>& names) {
    // In vor.smf,"VOR",G,Aids the quotes stand at 8 and 12, so the file is characters 0 to 6, the
    // name 9 to 11, the letters start at 14 and the categories at 16. The quotes are found first,
    // which lets the name itself contain commas.
    const std::size_t open = line.find('"');
    if (open == std::string::npos) return "no opening quote";
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return "no closing quote";
    if (open == 0) return "no file name";
    // The one character before the quote is dropped as a separator without being looked at, so a
    // semicolon serves as well as a comma.
    file = line.substr(0, open - 1);
    if (file.empty()) return "no file name";
    // An exact fit is refused because the array also holds the terminator: 31 characters pass, 32
    // do not.
    if (file.size() >= sizeof SceneryModel{}.file) return "file name too long";
    if (!isModelFileName(file)) return "not a model file";
    name = line.substr(open + 1, close - open - 1);
    if (name.size() >= sizeof SceneryModel{}.name) return "display name too long";
    const std::size_t start = close + 2;
    const std::size_t comma = start <= line.size() ? line.find(',', start) : std::string::npos;
    if (comma == std::string::npos) return "no comma after the letters";
    letters = line.substr(start, comma - start);
    names.clear();
    for (std::size_t from = comma + 1; from <= line.size();) {
        std::size_t end = line.find(',', from);
        if (end == std::string::npos) end = line.size();
        // An empty name between two commas, or after the last, is no category.
        if (end > from) names.push_back(line.substr(from, end - from));
        from = end + 1;
    }
    // This limit keeps the slot index in readModelListText inside the record's category array.
    if (names.size() > static_cast<std::size_t>(kModelCategorySlots)) return "more than eight categories";
    for (const std::string& category : names)
        if (category.size() > kLongestModelCategory) return "category name too long";
    return nullptr;
}

void noteSkipped(std::vector<std::string>* skipped, const char* why, const std::string& line) {
    if (skipped) skipped->push_back(std::string(why) + ": " + line.substr(0, 80));
}

std::string upperModelName(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool modelFileOpens(const std::string& name) {
    std::FILE* file = openPodFileStream("models", name.c_str(), "rb");
    if (!file) return false;
    closePodFileStream(file);
    return true;
}

// The level a variant's name gives it: 'simp' for "-L.", 'high' for "-H.", else 'norm'.
void levelOf(const std::string& upper, std::uint32_t& tag, std::int32_t& value) {
    // Expects a name already in capitals, as the search is case-sensitive. HANGAR-L.SMF gives simp
    // and 20, HANGARN-H.SMF high and 200, HANGARN.SMF norm and 100. The dot in the pattern keeps
    // MAST-LOW.SMF from counting as simp.
    if (upper.find("-L.") != std::string::npos) {
        tag = makeTag("simp");
        value = 20;
    } else if (upper.find("-H.") != std::string::npos) {
        tag = makeTag("high");
        value = 200;
    } else {
        tag = makeTag("norm");
        value = 100;
    }
}

}  // namespace

bool isModelFileName(const std::string& name) {
    // Everything from the first dot is compared, so tower.SMF passes but tower.old.smf fails, its
    // tail being .old.smf.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    for (const char* known : {".bin", ".smf", ".arm", ".bsp", ".acm"})
        if (strcasecmp(name.c_str() + dot, known) == 0) return true;
    return false;
}

SceneryModel emptySceneryModel() {
    SceneryModel model{};
    // Zero is a valid category index, so a zeroed slot would claim the first category.
    std::fill(std::begin(model.categories), std::end(model.categories), -1);
    model.detail = 1;
    return model;
}

std::uint32_t sceneryModelFlags(const char* letters, std::size_t length) {
    std::uint32_t flags = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (const SFlagLetter* entry = flagLetter(letters[i])) flags |= entry->bit;
    return flags;
}

std::int32_t sceneryModelDetail(const char* letters, std::size_t length) {
    const std::string_view text(letters, length);
    if (text.find('C') != std::string_view::npos) return 5;
    if (text.find('N') != std::string_view::npos) return 3;
    return 1;
}

std::uint32_t sceneryModelGestalt(std::uint32_t gestaltBits, std::uint32_t flags) {
    // Both states of a flag are written, so the table's bits do not depend on what came in. With
    // flags 0x8 (G) noGroundFollow is cleared and, X being absent, proximity is set; with flags 0
    // both are set and the table's other bits are cleared.
    for (const SFlagLetter& entry : kFlagLetters) {
        const bool flagged = (flags & entry.bit) != 0;
        if (flagged == entry.setWhenFlagged)
            gestaltBits |= entry.gestaltBit;
        else
            gestaltBits &= ~entry.gestaltBit;
    }
    return gestaltBits;
}

std::string sceneryModelLetters(std::uint32_t gestaltBits) {
    std::string letters;
    for (const char* c = kLetterOrder; *c; ++c) {
        const SFlagLetter* entry = flagLetter(*c);
        const bool set = (gestaltBits & entry->gestaltBit) != 0;
        // The comparison of sceneryModelGestalt run backwards: a clear noGroundFollow bit yields
        // G, a set tower bit yields T. A gestalt of 0 therefore gives GX.
        if (set == entry->setWhenFlagged) letters.push_back(*c);
    }
    return letters;
}

void readModelListText(const char* text, std::size_t length, CStrList& categories, SceneryModelList& records,
                       std::vector<std::string>* skipped) {
    bool begun = false;
    std::string file, name, letters;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < length;) {
        std::size_t end = at;
        while (end < length && text[end] != '\n') ++end;
        std::string line(text + at, end - at);
        at = end + 1;
        // Written on Windows or not, the line's end is no part of it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Text after a zero byte is dropped. A line that starts with one becomes empty and so ends
        // the records.
        const std::size_t zero = line.find('\0');
        if (zero != std::string::npos) line.resize(zero);
        if (!begun) {
            begun = line == "BEGIN";
            continue;
        }
        if (line.empty() || line == "END") return;
        if (line.size() > kLongestModelListLine) {
            noteSkipped(skipped, "line too long", line);
            continue;
        }
        // The whole line is checked before anything is stored, so a skipped record leaves neither
        // a category nor a half-filled model behind.
        if (const char* why = splitRecord(line, file, name, letters, names)) {
            noteSkipped(skipped, why, line);
            continue;
        }
        auto* model = new SceneryModel(emptySceneryModel());
        copyBounded(model->file, sizeof model->file, file.data(), file.size());
        copyBounded(model->name, sizeof model->name, name.data(), name.size());
        model->flags = sceneryModelFlags(letters.data(), letters.size());
        model->detail = sceneryModelDetail(letters.data(), letters.size());
        int slot = 0;
        for (const std::string& category : names) {
            int index = categories.find(category.c_str());
            // A new name goes to the end, so its index is the count minus one, and indexes given
            // out earlier stay valid while more files are read into the same list.
            if (index < 0) {
                categories.add(category.c_str());
                index = categories.count() - 1;
            }
            // A category named twice in a record fills one slot.
            if (std::find(model->categories, model->categories + slot, index) == model->categories + slot)
                model->categories[slot++] = index;
        }
        records.append(model);
    }
}

void sortModelCategories(CStrList& categories, SceneryModelList& records) {
    // Run this once, after the last file: a second run would sort the added Show All in with the
    // categories. Given Towers at 0 and masts at 1, order becomes 1, 0; masts takes place 1 and
    // Towers place 2, so renumbered holds 2, 1.
    const int count = categories.count();
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return strcasecmp(categories.get(a), categories.get(b)) < 0; });
    // By place, not by name: a category the files call "Show All" stays a category.
    std::vector<int> renumbered(static_cast<std::size_t>(count));
    CStrList sorted;
    sorted.add("Show All");
    for (int i = 0; i < count; ++i) {
        sorted.add(categories.get(order[static_cast<std::size_t>(i)]));
        renumbered[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i + 1;
    }
    // Replaced after the loop, which still reads the names by their old indexes. Empty slots, at
    // -1, fail the range test below and stay as they are.
    categories = sorted;
    SceneryModelIter walker(&records);
    while (SceneryModel* model = walker.getItem(true))
        for (std::int32_t& slot : model->categories)
            if (slot >= 0 && slot < count) slot = renumbered[static_cast<std::size_t>(slot)];
}

CModelObject* placeSceneryModel(const SceneryModel& model, const SVector* offset, const SVector* orientation,
                                bool select) {
    const std::string main(model.file, strnlen(model.file, sizeof model.file));
    if (!isModelFileName(main)) return nullptr;
    deselectSceneryObject();
    // The record's own file goes in without an opening test; variants join if they open. For
    // hangar.smf the day names tried are hangar-l.smf and hangar-h.smf, the night names
    // hangarn.smf, hangarn-l.smf and hangarn-h.smf.
    std::vector<std::string> dayFiles{main}, nightFiles;
    const std::size_t dot = main.find('.');
    if (dot != std::string::npos) {
        const std::string base = main.substr(0, dot), extension = main.substr(dot + 1);
        for (const char* suffix : {"-l.", "-h."})
            if (const std::string name = base + suffix + extension; modelFileOpens(name)) dayFiles.push_back(name);
        for (const char* suffix : {"n.", "n-l.", "n-h."})
            if (const std::string name = base + suffix + extension; modelFileOpens(name)) nightFiles.push_back(name);
    }

    auto* object = new CModelObject;
    object->setGestalt(gestalt::scenery | gestalt::visible);
    // Read after scenery and visible are set, so both count as present. The two calls below then
    // touch just the differences: bits gained are set, bits lost are cleared.
    const std::uint32_t before = object->testGestalt(0xFFFFFFFFu);
    const std::uint32_t after = sceneryModelGestalt(before, model.flags);
    object->setGestalt(after & ~before);
    object->clearGestalt(before & ~after);
    object->setDetailLevel(model.detail);
    std::uint32_t tag = 0;
    std::int32_t value = 0;
    for (const std::string& file : dayFiles) {
        const std::string upper = upperModelName(file);
        levelOf(upper, tag, value);
        object->loadModel(upper.c_str(), tag, 0, value);
    }
    for (const std::string& file : nightFiles) {
        const std::string upper = upperModelName(file);
        levelOf(upper, tag, value);
        object->loadNightModel(upper.c_str(), tag, 0, value);
    }
    object->Prepare();
    object->setStateBits(CWorldObject::kStatePrepared);

    // The order matters: the offset is added to the position just copied from the user object, a
    // given orientation overwrites the copied one, and followGround runs once the object stands in
    // its final place. Without a user object the new object's own position is the starting point.
    if (CWorldObject* user = gCurrentObject) {
        object->setPosition(user->position());
        if (auto* userModel = dynamic_cast<CModelObject*>(user))
            object->setAngularPosition(userModel->getAngularPosition());
    }
    if (offset) object->setPosition(addVector(object->position(), *offset));
    if (orientation) object->setAngularPosition(*orientation);
    object->followGround();
    object->setHolder(gEditObject);
    if (select) {
        clearSceneryEditorSelection();
        selectForEditing(object);
    }
    if (situation) situation->addObject(object);
    return object;
}

// ---- the window ----

CSEPlaceModelWindow::CSEPlaceModelWindow() : CZylWindow("editpmod.win") {
    gSEPlaceModelWindow = this;
    list = dynamic_cast<CZylList*>(findById(makeTag("list")));
    preview = dynamic_cast<CZylModelPreview*>(findById(makeTag("modl")));
    filter = dynamic_cast<CZylPopupMenu*>(findById(makeTag("filt")));
    categories = new CStrList;
    allModels = new SceneryModelList;
    shownModels = new SceneryModelList;
    readModelLists();
    sortModelCategories(*categories, *allModels);
    if (filter && filter->getMenu()) {
        // The item number is the category's place in the sorted list, the same number the records'
        // slots hold, so a chosen item can be compared with them directly.
        CComponentMenu* items = filter->getMenu();
        items->removeAllItems();
        for (int i = 0; i < categories->count(); ++i) items->addItem(categories->get(i), i, 255);
    }
    // A filter from an earlier list may name a category this one lacks.
    if (gModelListFilter >= categories->count()) gModelListFilter = -1;
    if (list) {
        list->addColumn(-1, "");
        list->showVerticalScrollBar(true);
    }
    if (filter) filter->setValue(gModelListFilter < 0 ? 0 : gModelListFilter);
    fillList();
}

CSEPlaceModelWindow::~CSEPlaceModelWindow() {
    if (gSEPlaceModelWindow == this) gSEPlaceModelWindow = nullptr;
    // Records are freed through allModels alone, because shownModels holds some of the same
    // pointers.
    SceneryModelIter walker(allModels);
    while (SceneryModel* model = walker.getItem(true)) delete model;
    delete shownModels;
    delete allModels;
    delete categories;
}

void CSEPlaceModelWindow::readModelLists() {
    CFileFinder finder;
    for (bool found = finder.start(".\\data\\*.mlf"); found; found = finder.open()) {
        if (finder.attributes & kFileFolder) continue;
        std::FILE* file = openPodFileStream("data", finder.foundName, "rb");
        if (!file) continue;
        std::string text;
        char chunk[4096];
        std::size_t got;
        while (text.size() < kLongestModelListFile && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, got);
        closePodFileStream(file);
        std::vector<std::string> skipped;
        readModelListText(text.data(), text.size(), *categories, *allModels, &skipped);
        for (const std::string& why : skipped) std::fprintf(stderr, "%s: record skipped, %s\n", finder.foundName, why.c_str());
    }
}

void CSEPlaceModelWindow::fillList() {
    shownModels->removeAll();
    if (list) list->removeAllRows();
    if (allModels->count() == 0) {
        // Without a model list the window stays, empty, and says why.
        new CAlert("I believe your are missing your MLF file", 0, false);
        return;
    }
    std::int32_t row = 0;
    SceneryModelIter walker(allModels);
    while (SceneryModel* model = walker.getItem(true)) {
        const bool taken = gModelListFilter < 0 || std::find(std::begin(model->categories), std::end(model->categories),
                                                             gModelListFilter) != std::end(model->categories);
        if (!taken) continue;
        model->row = row++;
        shownModels->append(model);
    }
    std::vector<SceneryModel*> sorted;
    for (std::uint32_t i = 1; i <= shownModels->count(); ++i) sorted.push_back(shownModels->at(i));
    // strcmp puts capitals before small letters, so Zebra precedes apple; equal names keep their
    // reading order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SceneryModel* a, const SceneryModel* b) { return std::strcmp(a->name, b->name) < 0; });
    shownModels->removeAll();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->row = static_cast<std::int32_t>(i);
        shownModels->append(sorted[i]);
    }
    if (!list) return;
    // Rows are added in sorted order, so row r of the control is record r + 1 of shownModels.
    // selectedModel relies on this.
    for (SceneryModel* model : sorted) {
        const int at = list->addRow(kModelRowHeight);
        list->setCellText(at, 0, model->name);
    }
    if (!sorted.empty()) {
        list->selectRow(0, false, false);
        if (preview) preview->setModelFile(sorted.front()->file);
    }
}

SceneryModel* CSEPlaceModelWindow::selectedModel() const {
    if (!list) return nullptr;
    const int row = list->selectedRow(0);
    if (row < 0 || static_cast<std::uint32_t>(row) >= shownModels->count()) return nullptr;
    return shownModels->at(static_cast<std::uint32_t>(row) + 1);
}

int CSEPlaceModelWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    const std::uint32_t id = source->id;
    if (event == kNoticeAction) {
        if (id == makeTag("canc")) {
            delete this;
        } else if (id == makeTag("list") || id == makeTag("plac")) {
            // Placing comes before the delete because the record belongs to this window and is
            // freed with it. After delete this, control runs straight to the return without
            // touching a member.
            if (SceneryModel* model = selectedModel()) {
                placeSceneryModel(*model, nullptr, nullptr, true);
                delete this;
            }
        }
    } else if (event == kNoticeSelect) {
        if (id == makeTag("filt")) {
            const auto chosen = static_cast<std::int32_t>(data);
            // After sorting, 0 is the place of Show All and stands in no record's slots, so
            // filtering on it would show nothing.
            const std::int32_t wanted = chosen == 0 ? -1 : chosen;
            if (wanted != gModelListFilter) {
                gModelListFilter = wanted;
                fillList();
            }
        } else if (id == makeTag("list")) {
            if (SceneryModel* model = selectedModel(); model && preview) preview->setModelFile(model->file);
        }
    }
    return 1;
}
