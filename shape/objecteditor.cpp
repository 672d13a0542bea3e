#include "shape/objecteditor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/modelshadow.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "engine/debugdraw.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/text2d.h"
#include "platform/paths.h"
#include "shape/articeditormaker.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

constexpr const char* kObjectSource = "drwvhcle";
constexpr const char* kObjectsFile = "objects.txt";

std::int32_t siteAngle(double degrees) { return cadWrapToWord(degrees * kCadUnitsPerDegree); }
std::int32_t siteUnits(double units) { return cadClampToWord(std::trunc(units * 256.0)); }

// Reads one line of at most `size` - 1 characters; false at the end of the file.
bool readSiteLine(std::FILE* file, char* line, int size) {
    if (!std::fgets(line, size, file)) return false;
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

// The leading integer of the next line that holds one ("%d\n" skips blank lines); false at the end.
bool readCount(std::FILE* file, int& count) {
    char line[256];
    while (readSiteLine(file, line, sizeof line)) {
        if (line[std::strspn(line, " \t")] == 0) continue;
        return std::sscanf(line, "%d", &count) == 1;
    }
    return false;
}

// A new world object of the class code; null when the registry makes none or no world object.
CSimulatedObject* createWorldObject(std::uint32_t code) {
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::wobj, code) : nullptr;
    auto* created = dynamic_cast<CSimulatedObject*>(made);
    if (!created) delete made;
    return created;
}

}  // namespace

CSimulatedObject* findObjectByName(CSimulatedObject* root, const char* name) {
    if (!root || !name) return nullptr;
    if (root->getName() == name) return root;
    if (!root->children()) return nullptr;
    CSimulatedObjectIter walker(root->children());
    while (CSimulatedObject* child = walker.getItem(true))
        if (CSimulatedObject* found = findObjectByName(child, name)) return found;
    return nullptr;
}

CObjectEditor::CObjectEditor() { prompt = "object> "; }

CObjectEditor::CObjectEditor(CSimulatedObject* existing) : CObjectEditor() {
    object = existing;
    nested_ = existing != nullptr;
    if (object) requestViewFit(cadClampToWord(object->getRadius()));
}

CObjectEditor::~CObjectEditor() {
    clear();
    delete articEditor;
    delete shadow;
}

void CObjectEditor::dropObject() {
    // An object that belongs to a parent is only let go.
    if (object && !nested_ && !object->getParent()) delete object;
    object = nullptr;
}

void CObjectEditor::clear() {
    // Models are shared by name: holders give them back.
    if (baseModel) baseModel->release();
    baseModel = nullptr;
    dropObject();
    delete sites;
    sites = nullptr;
}

// ---- reading and writing ----

int CObjectEditor::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("obcd")) return CCad::handleTag(tagText, stream);
    const std::uint32_t code = stream.readCode();
    CSimulatedObject* created = createWorldObject(code);
    if (!created) {
        GTFO_AT(kObjectSource, __LINE__, "Could not create object");
        return kHandled;
    }
    dropObject();
    object = created;
    objectCode = code;
    object->readFrom(stream, 1);
    return kHandled;
}

void CObjectEditor::writeBody(CStream& stream) {
    const bool dynamic = stream.callerIs("levl");
    if (dynamic || stream.callerIs("sveh")) {
        if (!object) cadError("No loaded object to save");
        if (dynamic) {
            char code[5];
            tagToString(objectCode, code);
            stream.writeTag("obcd", "----  Cad Dynamic object ----");
            stream.writeCode(code);
        }
        object->writeTo(stream, nullptr, nullptr);
    } else if (stream.callerIs("mmgr")) {
        stream.writeTag("mmgr", "---- model manager info ----");
        stream.writeTag("bgno", kBeginComment);
        stream.writeTag("modl", "---- model entry ----");
        stream.writeCode(componentCode);
        stream.writeString(baseFileName);
        stream.writeTag("endo", kEndComment);
    } else if (stream.callerIs("shdw")) {
        if (!shadow) return;
        stream.writeTag("shdw", "---- shadow info ----");
        shadow->writeTo(stream, nullptr, nullptr);
    }
}

void CObjectEditor::feedObject(const char* callerCode) {
    CCountingStream counter(callerCode, 1, CStream::kTextMode);
    writeTo(counter, nullptr, nullptr);
    CMemoryStream memory(counter.getCount() + 1, callerCode, 1, CStream::kTextMode);
    writeTo(memory, nullptr, nullptr);
    memory.rewind();
    object->readFrom(memory, 1);
}

// ---- the command line ----

void CObjectEditor::doCommand(StringSB line) {
    if (articEditor) {
        if (line.tokenAt(0) == "exit") {
            delete articEditor;
            articEditor = nullptr;
        } else {
            articEditor->doCommand(line);
        }
        return;
    }
    StringSB words(line);
    const StringSB word = words.nextToken();
    if (word == "artic") {
        if (articEditor) cadError("Already have an articulated model editor open");
        articEditor = articEditorMaker().makeArticEditor();
    } else if (word == "run") {
        runCommand(words);
    } else if (word == "create") {
        createObject(words);
    } else if (word == "show" || word == "hide") {
        const bool show = word == "show";
        const StringSB what = words.nextToken();
        if (what == "sites") {
            if (show && !baseModel) cadError("No articulated model loaded");
            showSites = show ? 1 : 0;
        } else if (what == "site") {
            if (show) siteNumber = words.nextToken().toInt();
            showOneSite = show ? 1 : 0;
        }
    } else if (word == "edit") {
        editChild(words);
    } else if (word == "add") {
        addCommand(words);
    } else if (word == "save") {
        save(words);
    } else if (word == "load") {
        load(words);
    } else if (word == "reorient") {
        reorient();
    } else if (word == "remove") {
        removeChild(words);
    } else if (word == "clear" || word == "reset") {
        clear();
    } else if (word == "translate") {
        translate(words);
    } else if (word == "filelist") {
        fileList(words);
    } else if (word == "swap") {
        swapModels = 1;
    } else if (word == "noswap") {
        swapModels = 0;
    } else {
        CCad::doCommand(line);
    }
}

void CObjectEditor::runCommand(StringSB& words) {
    const StringSB word = words.nextToken();
    if (word == "macro") {
        runMacro(words.nextToken(), 0);
    } else if (word == "editor") {
        if (words.nextToken() != "artic") return;
        std::unique_ptr<CCad> editor(articEditorMaker().makeArticEditor());
        if (editor) editor->run();
    } else {
        cadError("run editor: syntax error at token (<<1>>)", word);
    }
}

SObjectType CObjectEditor::matchObjectType(StringSB& words) {
    OwnedFile file(platform::openResolved(kObjectsFile, "r"));
    if (!file) cadError("Could not open file objects.txt");
    int headerLines = 0;
    readCount(file.get(), headerLines);
    char line[256];
    for (int i = 0; i < headerLines; ++i)
        if (!readSiteLine(file.get(), line, 80)) break;
    const StringSB typeName = words.nextToken();
    int entries = 0;
    readCount(file.get(), entries);
    for (int i = 0; i < entries && readSiteLine(file.get(), line, sizeof line); ++i) {
        if (line[std::strspn(line, " \t")] == 0) {
            --i;
            continue;
        }
        int number = 0;
        char code[5] = {};
        char text[256] = {};
        if (std::sscanf(line, " %d,%c%c%c%c,%255s", &number, &code[0], &code[1], &code[2], &code[3], text) != 6)
            cadError("Syntax error in objects.txt");
        char* comma = std::strchr(text, ',');
        if (!comma) cadError("Syntax error in objects.txt");
        *comma = 0;
        for (char* p = text; *p; ++p)
            if (*p == '_') *p = '-';
        if (typeName != text) continue;
        SObjectType found;
        found.classCode = makeTag(code);
        found.objectName = words.nextToken().text();
        found.fileName = std::string(comma + 1).substr(0, kFileNameLength);
        return found;
    }
    cadError("Could not match (<<1>>) with an object in objects.txt", typeName);
}

void CObjectEditor::createObject(StringSB& words) {
    const SObjectType type = matchObjectType(words);
    CSimulatedObject* created = createWorldObject(type.classCode);
    if (!created) {
        GTFO_AT(kObjectSource, __LINE__, "create vehicle: creation of vehicle failed");
        return;
    }
    dropObject();
    object = created;
    nested_ = false;
    object->setName(type.objectName.c_str());
    objectCode = type.classCode;
    if (words.nextToken() != "from") return;
    const StringSB file = words.nextToken();
    // A name that is no model file is the user's typo: the editor carries on.
    std::string disk;
    platform::FileStatus status;
    if (file.isEmpty() || !modelClassOfExtension(file.text()) ||
        !platform::findFile((std::string("models\\") + file.text()).c_str(), disk, status))
        cadError("load base : failed");
    if (baseModel) baseModel->release();
    baseModel = createModelByExtension(file.text());
    if (!baseModel) cadError("load base : failed");
    buildSiteList();
    baseFileName = file;
    std::memcpy(componentCode, "comp", 5);
    feedObject("mmgr");
}

void CObjectEditor::buildSiteList() {
    if (!baseModel) return;
    delete sites;
    sites = new SSiteList;
    auto* artic = dynamic_cast<CArticModel*>(baseModel);
    if (!artic) return;
    std::vector<SArticSite> found;
    artic->collectSites(found);
    constexpr double kUnitsPerRadian = 65536.0 / (2.0 * std::numbers::pi);
    for (const SArticSite& s : found) {
        SSite site;
        site.x = siteUnits(s.x);
        site.y = siteUnits(s.y);
        site.z = siteUnits(s.z);
        site.pitch = cadWrapToWord(s.first * kUnitsPerRadian);
        site.bank = cadWrapToWord(s.second * kUnitsPerRadian);
        site.heading = cadWrapToWord(s.third * kUnitsPerRadian);
        sites->sites.push_back(site);
    }
}

SSite CObjectEditor::getSiteByIndex(int index) const {
    if (!sites || index < 0 || index >= sites->count()) return {};
    return sites->sites[static_cast<std::size_t>(index)];
}

SSite CObjectEditor::readSite(StringSB& words) {
    if (words.tokenAt(0) != "site") return parseSite(words);
    words.nextToken();
    const std::int32_t n = words.nextToken().toInt();
    if (!sites) return {};
    if (n < 0 || n >= sites->count()) cadErrorNumber("Site number <<1>> is out of range", n);
    return getSiteByIndex(n);
}

SSite CObjectEditor::parseSite(StringSB& words) {
    double v[6];
    for (double& value : v) {
        const StringSB word = words.nextToken();
        if (word.isEmpty()) cadError("syntax error: bad site");
        value = word.toDouble();
    }
    SSite site;
    site.pitch = siteAngle(v[0]);
    site.bank = siteAngle(v[1]);
    site.heading = siteAngle(v[2]);
    site.x = siteUnits(v[3]);
    site.y = siteUnits(v[4]);
    site.z = siteUnits(v[5]);
    return site;
}

void CObjectEditor::addCommand(StringSB& words) {
    if (!object) cadError("No object to add to");
    const StringSB word = words.nextToken();
    if (word == "child") {
        const SObjectType type = matchObjectType(words);
        const StringSB at = words.nextToken();
        if (at != "at") cadError("add child: expected token 'at' but got <<1>>", at);
        const SSite site = readSite(words);
        CStreamableObject* made =
            gZylInstance ? gZylInstance->createAndLoad(category::wobj, type.classCode, type.fileName.c_str()) : nullptr;
        auto* child = dynamic_cast<CSimulatedObject*>(made);
        if (!child) {
            delete made;
            cadError("add child: could not create (<<1>>)", type.fileName.c_str());
        }
        child->setName(type.objectName.c_str());
        child->setChildAttachment(site.pitch, site.bank, site.heading, site.x, site.y, site.z);
        object->addChild(child);
    } else if (word == "shadow") {
        const StringSB from = words.nextToken();
        if (from != "from") cadError("add shadow: expected token 'from' but got <<1>>", from);
        const StringSB file = words.nextToken();
        if (file.isEmpty()) cadError("Usage: add shadow from <filename>");
        if (!platform::isSafeRelativePath(file.text())) cadError("Could not open file (<<1>>)", file);
        CFileStream stream("models", file.text(), "rb", "sveh", 1, CStream::kTextMode);
        if (!stream.isOpen()) cadError("Could not open file (<<1>>)", file);
        delete shadow;
        shadow = new CShadow;
        shadow->readFrom(stream, 1);
        feedObject("shdw");
    } else {
        cadError("add: syntax error at token <<1>>", word);
    }
}

void CObjectEditor::editChild(StringSB& words) {
    if (!object) cadError("edit: no current object to edit");
    CSimulatedObject* child = findObjectByName(object, words.nextToken().text());
    if (!child) cadError("edit: child name not found");
    {
        CObjectEditor nested(child);
        nested.run();
    }
    viewZoom = savedZoom;
}

void CObjectEditor::save(StringSB& words) {
    if (!object) cadError("No current object to save");
    const StringSB dynamicFile = words.nextToken();
    const StringSB staticFile = words.nextToken();
    if (dynamicFile.isEmpty() || staticFile.isEmpty()) cadError("Usage: save dynamicFile.dvh staticFile.svh");
    object->setStaticFile(staticFile.text());
    const struct {
        const StringSB& name;
        const char* code;
    } files[] = {{dynamicFile, "levl"}, {staticFile, "sveh"}};
    for (const auto& f : files) {
        CReplacingFileStream stream("world", f.name.text(), "wt", f.code, 1, CStream::kTextMode);
        if (!stream.isOpen()) cadError("Could not save file .\\world\\<<1>>", f.name);
        writeTo(stream, nullptr, nullptr);
        if (!stream.commit()) cadError("Could not save file .\\world\\<<1>>", f.name);
    }
}

void CObjectEditor::load(StringSB& words) {
    const StringSB file = words.nextToken();
    CPodFileStream stream("world", file.text(), "rb", "sveh", CStream::kTextMode);
    if (file.isEmpty() || !stream.isOpen()) cadError("Could not open file (<<1>>)", file);
    clear();
    auto* vehicle = new CVehicle;
    vehicle->readFrom(stream, 1);
    stream.close();
    object = vehicle;
    nested_ = false;
    requestViewFit(cadClampToWord(object->getRadius()));
}

void CObjectEditor::reorient() {
    if (!object) cadError("No object to reorient");
    object->setChildAttachment(cadNearestQuarter(pitch), cadNearestQuarter(bank), cadNearestQuarter(heading), 0, 0, 0);
    pitch = bank = heading = 0;
}

void CObjectEditor::removeChild(StringSB& words) {
    if (!object) cadError("No current object");
    CSimulatedObject* found = findObjectByName(object, words.nextToken().text());
    // The edited object itself has no parent to be taken from.
    if (!found || !found->getParent()) cadError("edit: child name not found");
    found->getParent()->removeChild(found);
    delete found;
}

void CObjectEditor::translate(StringSB& words) {
    if (!object) cadError("No object");
    double v[3];
    for (double& value : v) value = cadUnits(words.nextToken().toDouble());
    object->addChildOffset(v[0], v[1], v[2]);
}

void CObjectEditor::fileList(StringSB& words) {
    if (!object) cadError("no object");
    const StringSB name = words.nextToken();
    if (name.isEmpty()) cadError("Usage: filelist outputFileName");
    OwnedFile out(platform::openResolved(name.text(), "a"));
    if (!out) cadError("Could not save file (<<1>>)", name);
    StringList files;
    if (CModelManager* manager = object->activeModelManager()) manager->collectFileNames(files);
    StringIter walker(&files);
    while (StringSB* file = walker.getItem(true)) std::fprintf(out.get(), "%s\n", file->text());
}

// ---- drawing and keys ----

void CObjectEditor::drawAt(const SSite& site) {
    pushMatrix(site.pitch, site.bank, site.heading, site.x, site.y, site.z);
    drawDebugAxes();
    popMatrix();
}

void CObjectEditor::drawSites() {
    if (!sites) return;
    SSiteIter walker(*sites);
    while (const SSite* site = walker.next()) drawAt(*site);
}

void CObjectEditor::drawSite(int index) {
    if (!sites || index <= 0 || index >= sites->count()) return;
    drawAt(getSiteByIndex(index));
    char text[32];
    std::snprintf(text, sizeof text, "site #: %d", index);
    drawText(text, 21, clipBottom - 44);
}

namespace {

// Each child of the object drawn in its attachment's frame.
template <class Draw>
void drawEachChild(CSimulatedObject* object, const Draw& draw) {
    if (!object->children()) return;
    CSimulatedObjectIter walker(object->children());
    while (CSimulatedObject* child = walker.getItem(true)) {
        int at[6];
        child->getChildAttachmentRaw(at);
        pushMatrix(at[0], at[1], at[2], at[3], at[4], at[5]);
        draw(child);
        popMatrix();
    }
}

// The object's model, then each child's at its attachment.
void drawObjectTree(CSimulatedObject* object, bool swap, float distance) {
    if (CModelManager* manager = object->activeModelManager()) {
        if (swap) manager->selectByDistance(distance);
        if (manager->getCurrentModel()) manager->draw();
    }
    drawEachChild(object, [swap, distance](CSimulatedObject* child) { drawObjectTree(child, swap, distance); });
}

void drawOwnBox(CSimulatedObject* object) {
    CModelManager* manager = object->activeModelManager();
    if (manager && manager->getCurrentModel()) manager->drawBox();
}

}  // namespace

void CObjectEditor::drawObject() {
    if (object) drawObjectTree(object, swapModels != 0, static_cast<float>(-z) / 256.0f);
    if (showAxes) drawDebugAxes();
    if (showSites) drawSites();
    if (showOneSite) drawSite(siteNumber);
    if (object && showBoxesA) drawOwnBox(object);
    if (object && showBoxesB) drawEachChild(object, drawOwnBox);
}

void CObjectEditor::handleInput() {
    if (takeKey(kCadKeyB)) {
        if (keyHeld(kCadKeyCtrl))
            showBoxesB = !showBoxesB;
        else
            showBoxesA = !showBoxesA;
    }
    CCad::handleInput();
}

void CObjectEditor::drawStatus() {
    CCad::drawStatus();
    if (!object) return;
    const StringSB name = object->getName();
    drawCadTextCentred(name.text(), clipTop);
    char text[64];
    std::snprintf(text, sizeof text, "%d", projectScreenY(cadClampToWord(object->getRadius())));
    drawText(text, clipLeft, clipTop + 33);
    drawText(swapModels ? "Swapping on" : "Swapping off", clipLeft, clipTop + 44);
    CModelManager* manager = object->activeModelManager();
    const char* model = manager && manager->getCurrentModel() ? manager->getCurrentModelName() : nullptr;
    drawText(model ? model : "none", clipLeft, clipTop + 55);
}
