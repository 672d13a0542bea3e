/*
 * Runs the editor window that walks through the scenery buildings of the situation and offers each
 * one other models of similar height. The constructor reads a list of model names, loads those
 * models and takes the first building. After that the two buttons drive everything through
 * eventNotice: one puts the next candidate model on the current building, the other moves on to
 * the next building and works out its candidates. The building pointer is kept between events
 * although the editor may delete the object meanwhile, so both actions check it against the
 * situation first.
 */
#include "editor/substitution.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sim/editobject.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "editor/placemodel.h"
#include "editor/sceneryeditor.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"

// Set by the constructor and cleared by the destructor, but only while it still points to the
// window being destroyed.
CSESubstituteBldgWindow* gSESubstituteBldgWindow = nullptr;

namespace {

// Reading stops once this many bytes are held. The text can pass the limit by less than one
// 4096-byte chunk.
constexpr std::size_t kLongestListFile = 1 << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

double boxHeight(const SVector& low, const SVector& high) { return high.y - low.y; }

double modelHeight(const CModel* model) {
    SVector low, high;
    model->getBoundingBox(low, high);
    return boxHeight(low, high);
}

// The file's name and extension without its folder.
std::string baseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}

// Returns the first match at or after start, or null. The last object is tested too, and the walk
// ends there without asking for the one after it.
CModelObject* firstBuildingFrom(CWorldObject* start) {
    if (!situation) return nullptr;
    CWorldObject* last = situation->lastObject();
    for (CWorldObject* object = start; object; object = situation->nextObject(object)) {
        // The cast holds because the check has already confirmed the type with dynamic_cast.
        if (isSubstitutableBuilding(object)) return static_cast<CModelObject*>(object);
        if (object == last) break;
    }
    return nullptr;
}

}  // namespace

bool isSubstitutableBuilding(CWorldObject* object) {
    return object && dynamic_cast<CModelObject*>(object) && object->testGestalt(gestalt::scenery);
}

// The text is a count followed by that many names, separated by blanks: "2 a b c" gives a and b. A
// missing, non-numeric or non-positive count gives an empty list, and a count larger than the
// number of names just ends with the text.
std::vector<std::string> parseSubstitutionList(const char* text, std::size_t length) {
    std::vector<std::string> names;
    std::size_t at = 0;
    auto nextWord = [&](std::string& word) {
        word.clear();
        while (at < length && isBlank(text[at])) ++at;
        if (at >= length) return false;
        while (at < length && !isBlank(text[at]) && text[at] != '\0') word.push_back(text[at++]);
        // A zero byte ends the whole list, not only the word, because nothing after it is read.
        if (at < length && text[at] == '\0') at = length;
        return !word.empty();
    };
    std::string word;
    if (!nextWord(word)) return names;
    char* end = nullptr;
    const long count = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || count <= 0) return names;
    // Bounds the count before the loop. A number too large for a long comes back from strtol as
    // the largest long and is cut down here as well.
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(count), kMostSubstituteModels);
    // The counter follows words read, not names kept, so a rejected name still uses up one place:
    // "3 a x/b c" gives a and c.
    for (std::size_t read = 0; read < wanted && nextWord(word); ++read)
        // A model's name is a file of the models folder: a folder in it could lead anywhere.
        if (word.size() <= kLongestSubstituteName && word.find_first_of("/\\:") == std::string::npos)
            names.push_back(word);
    return names;
}

// Finds the model closest in height to the building, then adds those within a tenth of that
// model's height, measured from the model and not from the building. For a building of 10 and
// models of 9.5, 12 and 10.2, the best is 10.2 and the band is 1.02, so the result is 0 and 2. On
// a tie the earlier model is the best one.
std::vector<std::size_t> substitutionCandidates(double buildingHeight, const std::vector<double>& modelHeights) {
    std::vector<std::size_t> chosen;
    if (modelHeights.empty()) return chosen;
    std::size_t best = 0;
    for (std::size_t i = 1; i < modelHeights.size(); ++i)
        if (std::fabs(modelHeights[i] - buildingHeight) < std::fabs(modelHeights[best] - buildingHeight)) best = i;
    const double bestHeight = modelHeights[best];
    for (std::size_t i = 0; i < modelHeights.size(); ++i)
        if (i == best || std::fabs(modelHeights[i] - bestHeight) < 0.1 * bestHeight) chosen.push_back(i);
    return chosen;
}

CSESubstituteBldgWindow::CSESubstituteBldgWindow() : CZylWindow("editsubs.win") {
    gSESubstituteBldgWindow = this;
    if (std::FILE* file = openFileInFolder("data", "editsubs.txt", "rb")) {
        std::string text;
        char chunk[4096];
        std::size_t got;
        while (text.size() < kLongestListFile && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, got);
        std::fclose(file);
        for (const std::string& name : parseSubstitutionList(text.data(), text.size())) {
            // A name that makes no model would end the program.
            if (!isModelFileName(name)) continue;
            if (CModel* model = createModelByExtension(name.c_str())) substitutes.append(model);
        }
    }
    takeBuilding(firstBuildingFrom(situation ? situation->firstObject() : nullptr));
    // The first building is offered models as every later one is.
    findCandidates();
}

CSESubstituteBldgWindow::~CSESubstituteBldgWindow() {
    if (gSESubstituteBldgWindow == this) gSESubstituteBldgWindow = nullptr;
    // The candidates are the same pointers as in this list, so releasing them there too would
    // release a model twice.
    for (std::size_t i = 0; i < substitutes.count(); ++i) substitutes.at(i)->release();
}

// Makes the found building current, or switches both buttons off when there is none. The editor's
// old selection is dropped before the new one is made, and the current object, if it is a model,
// is moved to the building's place and attitude.
void CSESubstituteBldgWindow::takeBuilding(CModelObject* found) {
    building = found;
    if (!building) {
        enableChild(makeTag("yes_"), false);
        enableChild(makeTag("no__"), false);
        return;
    }
    deselectSceneryObject();
    clearSceneryEditorSelection();
    selectForEditing(building);
    if (auto* user = dynamic_cast<CModelObject*>(gCurrentObject)) {
        user->setPosition(building->position());
        user->setAngularPosition(building->getAngularPosition());
    }
    // An offset or drag left from the previous selection would otherwise carry over to this
    // building.
    gEditOffset = SVector();
    gDraggingSelected = 0;
}

void CSESubstituteBldgWindow::findCandidates() {
    // Reset before the early return, so that with no building the list is empty and substitute
    // does nothing.
    candidates = CModelList();
    nextCandidate = 0;
    if (!building) return;
    SVector low, high;
    building->getBoundingBox(low, high);
    std::vector<double> heights;
    for (std::size_t i = 0; i < substitutes.count(); ++i) heights.push_back(modelHeight(substitutes.at(i)));
    for (std::size_t i : substitutionCandidates(boxHeight(low, high), heights)) candidates.append(substitutes.at(i));
}

bool CSESubstituteBldgWindow::buildingStillThere() {
    // The user may have deleted it in the editor since.
    if (building && !(situation && situation->containsObject(building))) building = nullptr;
    return building != nullptr;
}

void CSESubstituteBldgWindow::nextBuilding() {
    // Undoes the labels that substitute may have changed for the previous building.
    setChildText(makeTag("yes_"), "Yes");
    setChildText(makeTag("no__"), "No");
    CModelObject* found = nullptr;
    // After the last object, or when the building is gone, found stays null and takeBuilding
    // disables the buttons.
    if (buildingStillThere() && building != situation->lastObject())
        found = firstBuildingFrom(situation->nextObject(building));
    takeBuilding(found);
    findCandidates();
}

void CSESubstituteBldgWindow::substitute() {
    if (!buildingStillThere() || candidates.count() == 0) return;
    // Counts from one, with zero meaning none tried yet. With three candidates, repeated presses
    // give 1, 2, 3 and then 1 again.
    nextCandidate = nextCandidate + 1 > candidates.count() ? 1 : nextCandidate + 1;
    const CModel* model = candidates.at(nextCandidate - 1);
    const std::string file = baseName(model->name());
    // Both managers are emptied first. Otherwise the old night model would stay on the building
    // when the new one has no night file.
    if (CModelManager* day = building->dayModelManager()) day->clear();
    if (CModelManager* night = building->nightModelManager()) night->clear();
    building->loadModel(file.c_str(), makeTag("comp"), 0, -1);
    const std::size_t dot = file.rfind('.');
    // The N goes before the last dot, so house.x becomes houseN.x; a name without a dot gets it at
    // the end.
    const std::string nightFile =
        dot == std::string::npos ? file + "N" : file.substr(0, dot) + "N" + file.substr(dot);
    if (getFileSize("models", nightFile.c_str()) > 0) building->loadNightModel(nightFile.c_str(), makeTag("comp"), 0, -1);
    // With a single candidate another press would only load the same model, so the labels stay as
    // they are.
    if (candidates.count() > 1) {
        setChildText(makeTag("yes_"), "Yes, Again");
        setChildText(makeTag("no__"), "Next");
    }
}

int CSESubstituteBldgWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // The base window sees every notice first, including those ignored below.
    CZylWindow::eventNotice(source, event, data);
    if (event != kNoticeAction || !source || source == this) return 1;
    if (source->id == makeTag("yes_"))
        substitute();
    else if (source->id == makeTag("no__"))
        nextBuilding();
    return 1;
}
