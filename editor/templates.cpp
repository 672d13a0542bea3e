/*
 * Saves a gathering of placed models as a text file in the data folder and places such a file
 * again around the marker. Defining turns the gathered models into offsets from gCircleCentre,
 * writes them as text and replaces the file; placing takes the selected row's file name, reads the
 * file, parses it and places its objects one by one. Writer and reader share one layout that must
 * change in both together: description, count, then five lines an object. Both windows publish
 * themselves in a global and delete themselves on "ok__" or "canc", so they have to be created
 * with new.
 */
#include "editor/templates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/models/modelmanager.h"
#include "core/sim/modelobject.h"
#include "editor/placemodel.h"
#include "editor/sceneryeditor.h"
#include "engine/filefuncs.h"
#include "platform/atomicfile.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"

CSEDefineTemplateWindow* gSEDefineTemplateWindow = nullptr;
CSEPlaceTemplateWindow* gSEPlaceTemplateWindow = nullptr;

namespace {

constexpr std::size_t kLongestTemplateFile = 1 << 20;
constexpr std::size_t kLongestTemplateModel = 31;
constexpr int kTemplateRowHeight = 14;

// The lines of a text, each without its line feed (and a carriage return before it).
class CLineReader {
public:
    CLineReader(const char* text, std::size_t length) : text_(text), length_(length) {}
    // A last line without a line feed still counts, and a line feed at the very end starts no
    // further line: "a\nb" and "a\nb\n" both give a and b. at_ can end up one past the length,
    // hence the >= in the test.
    bool next(std::string& line) {
        if (at_ >= length_) return false;
        std::size_t end = at_;
        while (end < length_ && text_[end] != '\n') ++end;
        line.assign(text_ + at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    const char* text_;
    std::size_t length_;
    std::size_t at_ = 0;
};

// A line without three numbers becomes the zero vector and returns true; false means a nan or an
// infinity. All three are reset together because sscanf on "1,2" has already filled x and y.
bool readVector(const std::string& line, SVector& v) {
    double x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &x, &y, &z) != 3) x = y = z = 0;
    v = SVector(x, y, z);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

void appendVector(std::string& text, const SVector& v) {
    // Room for three of the longest numbers "%lf" writes (about 320 characters each).
    char line[1024];
    std::snprintf(line, sizeof line, "%lf,%lf,%lf\n", v.x, v.y, v.z);
    text += line;
}

std::string readWholeFile(std::FILE* file) {
    std::string text;
    char chunk[4096];
    std::size_t got;
    while (text.size() < kLongestTemplateFile && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    return text;
}

// A missing field reads as empty, which writeTemplate refuses when it is the file name.
std::string templateFieldText(const CZylTextField* field) {
    char text[256] = {};
    const char* got = field ? field->getText(text, sizeof text) : nullptr;
    return got ? got : "";
}

}  // namespace

// Strings go out as they are, so none may hold a line feed. Empty letters still get a line of
// their own: the reader takes five lines an object and would otherwise slip by one.
std::string writeTemplateText(const SModelTemplate& group) {
    std::string text = group.description + "\n" + std::to_string(group.objects.size()) + "\n";
    for (const STemplateObject& object : group.objects) {
        text += object.file + "\n" + object.letters + "\n" + std::to_string(object.detail) + "\n";
        appendVector(text, object.offset);
        appendVector(text, object.orientation);
    }
    return text;
}

SModelTemplate readTemplateText(const char* text, std::size_t length) {
    SModelTemplate group;
    CLineReader lines(text, length);
    std::string line;
    if (!lines.next(group.description)) return group;
    if (!lines.next(line)) return group;
    // The count just caps the loop: text that is no number gives 0, a negative count reads
    // nothing, and one too large ends with the text.
    const long count = std::strtol(line.c_str(), nullptr, 10);
    std::string file, letters, detail, offset, orientation;
    for (long i = 0; i < count; ++i) {
        if (!lines.next(file) || !lines.next(letters) || !lines.next(detail) || !lines.next(offset) ||
            !lines.next(orientation))
            break;
        STemplateObject object;
        // Also cut at an embedded null, where its use as a C string would end; without one, find
        // gives npos and the bound of 31 decides.
        object.file = file.substr(0, std::min(file.find('\0'), kLongestTemplateModel));
        object.letters = letters;
        object.detail = static_cast<std::int32_t>(std::strtol(detail.c_str(), nullptr, 10));
        // All five lines are consumed by now, so dropping this object leaves the reader at the
        // start of the next one.
        if (!readVector(offset, object.offset) || !readVector(orientation, object.orientation)) continue;
        group.objects.push_back(std::move(object));
    }
    return group;
}

bool templateObjectOf(CModelObject& object, const SPosition& centre, STemplateObject& out) {
    CModelManager* manager = object.dayModelManager();
    const StringSB* name = manager ? manager->currentModelName() : nullptr;
    if (!name || name->length() == 0) return false;
    out.file = name->text();
    out.letters = sceneryModelLetters(object.testGestalt(0xFFFFFFFFu));
    out.detail = object.getDetailLevel();
    out.offset = subtractPosition(object.position(), centre);
    out.orientation = object.getAngularPosition();
    return true;
}

void placeModelTemplate(const SModelTemplate& group) {
    for (const STemplateObject& object : group.objects) {
        // Started afresh for each object, so that what a template does not hold keeps its empty
        // value and nothing carries over from the object before.
        SceneryModel model = emptySceneryModel();
        std::snprintf(model.file, sizeof model.file, "%s", object.file.c_str());
        model.flags = sceneryModelFlags(object.letters.data(), object.letters.size());
        model.detail = object.detail;
        placeSceneryModel(model, &object.offset, &object.orientation, false);
    }
}

// ---- defining ----

CSEDefineTemplateWindow::CSEDefineTemplateWindow() : CZylWindow("editdtpl.win") {
    gSEDefineTemplateWindow = this;
    file = dynamic_cast<CZylTextField*>(findById(makeTag("file")));
    description = dynamic_cast<CZylTextField*>(findById(makeTag("desc")));
}

CSEDefineTemplateWindow::~CSEDefineTemplateWindow() {
    // A second window may have taken over the global; closing the first must not clear it.
    if (gSEDefineTemplateWindow == this) gSEDefineTemplateWindow = nullptr;
}

bool CSEDefineTemplateWindow::writeTemplate() {
    if (gSelection.count() == 0) return false;
    const std::string name = templateFieldText(file);
    if (name.empty()) return false;
    SModelTemplate group;
    // Only description lines: a line feed typed into it would shift every line after.
    group.description = templateFieldText(description);
    group.description = group.description.substr(0, group.description.find_first_of("\r\n"));
    // Positions in the gathering are 1-based. Members without a model are passed over, so the
    // count written is that of the objects kept, not of the gathering.
    for (std::uint32_t i = 1; i <= gSelection.count(); ++i) {
        STemplateObject object;
        if (CModelObject* member = gSelection.at(i); member && templateObjectOf(*member, gCircleCentre, object))
            group.objects.push_back(std::move(object));
    }
    if (group.objects.empty()) return false;
    // Binary: every line ends with a line feed alone. Replaced whole, so that a kill or a
    // full disk leaves the template that was there rather than half of the new one.
    std::string disk;
    return diskPathForWriting("data", name.c_str(), disk) && platform::replaceFile(disk, writeTemplateText(group));
}

int CSEDefineTemplateWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("ok__")) {
        // The window closes whether or not a file was written. Nothing of it may be touched after
        // the delete, so the method goes straight to its constant return.
        writeTemplate();
        delete this;
    } else if (source->id == makeTag("canc")) {
        delete this;
    }
    return 1;
}

// ---- placing ----

CSEPlaceTemplateWindow::CSEPlaceTemplateWindow() : CZylWindow("editptpl.win") {
    gSEPlaceTemplateWindow = this;
    list = dynamic_cast<CZylList*>(findById(makeTag("list")));
    if (!list) return;
    list->addColumn(100, "File");
    list->addColumn(400, "Description");
    list->showVerticalScrollBar(true);
    CFileFinder finder;
    for (bool found = finder.start(".\\data\\*.mtf"); found; found = finder.open()) {
        if (finder.attributes & kFileFolder) continue;
        std::FILE* in = openFileInFolder("data", finder.foundName, "rb");
        if (!in) continue;
        char first[256] = {};
        // An empty file gives no line; clearing the buffer keeps its row, with a blank description
        // instead of whatever a failed read left.
        if (!std::fgets(first, sizeof first, in)) first[0] = '\0';
        std::fclose(in);
        first[std::strcspn(first, "\r\n")] = '\0';
        const int row = list->addRow(kTemplateRowHeight);
        // placeSelected opens the file by the text of this cell, so it has to be the name as
        // found.
        list->setCellText(row, 0, finder.foundName);
        list->setCellText(row, 1, first);
    }
}

CSEPlaceTemplateWindow::~CSEPlaceTemplateWindow() {
    if (gSEPlaceTemplateWindow == this) gSEPlaceTemplateWindow = nullptr;
}

bool CSEPlaceTemplateWindow::placeSelected() {
    if (!list) return false;
    const int row = list->selectedRow(0);
    const char* name = row >= 0 ? list->getCellText(row, 0) : nullptr;
    if (!name || !*name) return false;
    std::FILE* in = openFileInFolder("data", name, "rb");
    if (!in) return false;
    const std::string text = readWholeFile(in);
    std::fclose(in);
    const SModelTemplate group = readTemplateText(text.data(), text.size());
    placeModelTemplate(group);
    return !group.objects.empty();
}

int CSEPlaceTemplateWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("ok__")) {
        placeSelected();
        delete this;
    } else if (source->id == makeTag("canc")) {
        delete this;
    }
    return 1;
}
