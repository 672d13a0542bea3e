// The articulated model editor's command words, in front of the model editor's and the base's.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/math/affine.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "shape/editors/articmodeleditor.h"
#include "shape/editors/articnodes.h"
#include "shape/editors/editmodel.h"
#include "core/models/modeltools.h"
#include "engine/draw2d.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "platform/paths.h"
#include "support/gtfo.h"
#include "wincore/winmain.h"

namespace {

constexpr const char* kCommandSource = "drwvhcle";
// Angles are whole units with 65,536 to a full turn, so 16,384 becomes a quarter turn, pi / 2.
constexpr double kAngleToRadians = 2.0 * 3.14159265358979323846 / 65536.0;
constexpr int kSaveNameLength = 38;

// The first four characters of a file name before its ".".
std::string baseOf(const char* fileName) {
    std::string name(fileName);
    // The cut is at the first dot, while load() picks the format by the last one: "a.b.s3d" is
    // read as .s3d and gets the base name "a".
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return name.substr(0, CEditModel::kBaseNameLength);
}

// A rotation from three angles in 1/65,536 turns, pitch, bank, heading.
SAffineTransform rotationOf(double pitch, double bank, double heading) {
    SAffineTransform r;
    r.set(pitch * kAngleToRadians, bank * kAngleToRadians, heading * kAngleToRadians, 0.0, 0.0, 0.0, false);
    return r;
}

// Mode "wt" empties a file that already exists. The result can be null, and both callers test it
// before writing.
std::FILE* openUserFile(const StringSB& name) { return platform::openResolved(name.text(), "wt"); }

}  // namespace

// A command goes through up to three stages: the handler table, then positional(), then the base
// editor. The line is taken by value, so dropping words from it leaves the caller's copy alone.
void CArticModelEditor::doCommand(StringSB line) {
    const StringSB word = line.tokenAt(0);
    using Handler = bool (CArticModelEditor::*)(StringSB&);
    static const struct {
        const char* word;
        Handler handler;
    } kHandlers[] = {
        {"run", &CArticModelEditor::runWord},       {"load", &CArticModelEditor::load},
        {"scale", &CArticModelEditor::scale},       {"convert", &CArticModelEditor::convert},
        {"reorient", &CArticModelEditor::reorient}, {"rotate", &CArticModelEditor::rotate},
        {"save", &CArticModelEditor::save},         {"cram", &CArticModelEditor::cramWord},
        {"set", &CArticModelEditor::settings},      {"create", &CArticModelEditor::create},
    };
    for (const auto& row : kHandlers) {
        if (!(word == row.word)) continue;
        StringSB rest(line);
        rest.skipTokens(1);
        // The handler takes its own words off rest. True sends what is left to the base editor's
        // doCommand, not back through this table; false drops it.
        if ((this->*row.handler)(rest)) CModelEditor::doCommand(rest);
        return;
    }
    // A positive result is the number of leading words that were used up. With 0 or -1 the line
    // goes to the base whole.
    const int uses = positional(line);
    if (uses > 0) line.skipTokens(uses);
    CModelEditor::doCommand(line);
}

// ---- handlers ----

bool CArticModelEditor::runWord(StringSB& line) {
    // Handles "run macro <name> [step]" and "run editor <kind> [name]". An unknown second word
    // returns false, so the rest of the line is dropped.
    const StringSB what = line.nextToken();
    if (what == "macro") {
        const StringSB name = line.nextToken();
        int step = 0;
        // The word is looked at before it is taken, so a following command that isn't "step" stays
        // on the line for the base.
        if (line.tokenAt(0) == "step") {
            line.nextToken();
            step = 1;
        }
        runMacro(name, step);
        return true;
    }
    if (!(what == "editor")) return false;
    const StringSB kind = line.nextToken();
    if (kind == "damage") {
        CArticModel& root = needModel();
        const StringSB name = line.nextToken();
        CArticModel* node = root.findPart(name.text());
        // The code counts on cadError not returning: node is dereferenced straight after. The same
        // holds for the null tests in the other handlers.
        if (!node) cadError("edit: child name not found");
        runArticDamageEditor(*node);
    } else if (kind == "part") {
        CArticModel& root = needModel();
        CArticModel* node = nullptr;
        // A name is optional here. Without one the current part is edited, whereas "damage" above
        // needs a name that can be found.
        if (!line.tokenAt(0).isEmpty())
            node = root.findPart(line.nextToken().text());
        else
            node = currentPart();
        if (!node) cadError("edit: target not found");
        // A node can exist without a part of its own; then no editor opens and the command still
        // counts as done.
        if (node->part()) runArticPartEditor(*node->part());
    } else if (!(kind == "lights")) {
        cadError("run editor damage: syntax error at token (<<1>>)", kind);
    }
    return true;
}

// Hands the editor a new model, which it owns from here on. The old one is released unless it was
// borrowed. model and editModel.model must stay the same pointer, so both are set here.
void CArticModelEditor::replaceModel(CArticModel* replacement) {
    cancelTool();  // the tools hold nodes of the model that goes
    // This test has to come before borrowed is cleared on the next line, or a model that belongs
    // to someone else would be released.
    if (editModel.model && !borrowedModel()) editModel.model->release();
    borrowed = 0;
    model = replacement;
    editModel.model = replacement;
}

bool CArticModelEditor::load(StringSB& line) {
    const StringSB name = line.nextToken();
    if (name == "3dstudio") {
        const StringSB base = line.nextToken();
        // One base name stands for two files: "load 3dstudio crane" reads keys from crane.txt and
        // the mesh from crane.asc.
        const std::string keys = std::string(base.text()) + ".txt", mesh = std::string(base.text()) + ".asc";
        CArticModel* read = importKeyframeModel(keys.c_str(), mesh.c_str());
        if (!read) cadError("load 3dstudio: failed");
        replaceModel(read);
        editModel.setBaseName(base.text());
        // Freshly imported geometry counts as not crammed, so "convert mrgl" is refused until a
        // cram, or the word "crammed", sets this again.
        editModel.cramTextured = 0;
        countParts();
        return false;
    }
    const char* dot = std::strrchr(name.text(), '.');
    if (!dot) cadError("No extension");
    bool goesOn = true;
    if (strcasecmp(dot, ".fed") == 0) {
        const StringSB mode = line.nextToken();  // always read, whatever it is
        const bool binary = mode == "bin" || mode == "binary";
        std::unique_ptr<CEditModel> read(
            CEditModel::load(name.text(), binary ? CFlightEditorFormat::kBinary : CFlightEditorFormat::kText));
        // If nothing was read, the present model and its settings stay as they are, and the part
        // count is simply taken again.
        if (read && read->model) {
            // replaceModel must run before editModel is overwritten. It releases the model that
            // editModel still points to; after the copy that pointer would be the new one.
            replaceModel(read->model);
            editModel = *read;
            editModel.setBaseName(baseOf(name.text()).c_str());
            fitToModel(256.0);
        }
    } else if (strcasecmp(dot, ".s3d") == 0) {
        if (CArticModel* read = importS3DModel(name.text())) {
            replaceModel(read);
            // A default CEditModel clears the settings left from the last model. That also clears
            // the model pointer, so it is put back on the next line.
            editModel = CEditModel();
            editModel.model = read;
            editModel.setBaseName(baseOf(name.text()).c_str());
            fitToModel(256.0);
        }
    } else {
        CArticModel* read = loadArticulatedModel(name.text());
        // The failure is raised before replaceModel, so the model being edited survives a load
        // that didn't work.
        if (!read) cadError("load: failed to load model (<<1>>)", name);
        replaceModel(read);
        editModel.setBaseName(baseOf(name.text()).c_str());
        // This format counts as crammed already, so "convert mrgl" can follow at once.
        editModel.cramTextured = 1;
        fitToModel(1.0);
        goesOn = false;
    }
    countParts();
    return goesOn;
}

// Three forms: "tofit" works the factor out from a size or from the second model, a number is used
// as given, and no word at all repeats lastScale.
bool CArticModelEditor::scale(StringSB& line) {
    CArticModel& root = needModel("No model to scale");
    const StringSB word = line.nextToken();
    if (word == "tofit") {
        const StringSB axis = line.nextToken();
        if (axis == "model") {
            if (!secondModel.model) cadError("No second model");
            root.scaleToMatch(*secondModel.model);
            line.nextToken();
        } else if (axis == "x" || axis == "y" || axis == "z") {
            const double size = line.nextToken().toDouble();
            double extent[3];
            root.getSize(extent[0], extent[1], extent[2]);  // feet
            const double along = extent[axis == "x" ? 0 : axis == "y" ? 1 : 2];
            if (along == 0.0) return false;  // nothing to measure against
            // One factor is passed, taken from the chosen axis: "scale tofit x 20" on a model 10
            // feet along x gives 20 / 10 = 2.
            root.scale(size / along);
        } else {
            cadError("scale tofit: Unrecognized axes <<1>>", axis);
        }
    } else if (word.isEmpty()) {
        // Zero counts as no scale to repeat. The return comes before relight(), as nothing has
        // changed.
        if (lastScale == 0.0f) return false;
        root.scale(lastScale);
    } else {
        root.scale(word.toDouble());
    }
    relight();
    return false;
}

bool CArticModelEditor::convert(StringSB& line) {
    const StringSB word = line.nextToken();
    if (word == "mrgl") {
        if (!model) cadError("convert: no model");
        // The flag is set by a cram, by loading a compiled model or by the word "crammed". It
        // records a state and doesn't inspect the textures.
        if (!editModel.cramTextured) cadError("Must cram texture first");
        saveDetailBinaries();
    } else if (word == "mdl") {
        if (model) {
            model->reloadParts();
            relight();
        }
    } else {
        cadError("convert : syntax error at token <<1>>", word);
    }
    return false;
}

// Turns the whole model by typed angles in degrees or, with none given, by the present view angles
// rounded by cadNearestQuarter.
bool CArticModelEditor::reorient(StringSB& line) {
    CArticModel& root = needModel("No model to reorient");
    double angles[3];
    const bool fromView = line.tokenAt(0).isEmpty();
    if (fromView) {
        std::int32_t* view[3] = {&pitch, &bank, &heading};
        for (int i = 0; i < 3; ++i) {
            *view[i] = cadNearestQuarter(*view[i]);
            angles[i] = *view[i];
        }
    } else {
        // The fraction is dropped here, while rotate() rounds to the nearest unit: a product of
        // 182.9 becomes 182 here and 183 there.
        for (double& angle : angles) angle = std::trunc(line.nextToken().toDouble() * kCadUnitsPerDegree);
    }
    turnNode(root, rotationOf(angles[0], angles[1], angles[2]), true);
    relight();
    // The turn now sits in the model itself. Leaving the view angles as they were would apply it a
    // second time on screen.
    if (fromView) pitch = bank = heading = 0;
    return false;
}

// Takes "rotate axis [all] <pitch> <bank> <heading>", in degrees. With "all" the root is turned,
// otherwise the current part; other words after "rotate" do nothing.
bool CArticModelEditor::rotate(StringSB& line) {
    if (!(line.nextToken() == "axis")) return false;
    const bool whole = line.tokenAt(0) == "all";
    if (whole) line.nextToken();
    CArticModel* node = whole ? model : currentPart();
    // No model with "all" ends quietly, but a missing current part is an error, since the user can
    // put that right with a selection.
    if (!node) {
        if (whole) return false;
        cadError("Invalid current part.  Use 'set current (x)'");
    }
    double angles[3];
    for (double& angle : angles) angle = std::round(line.nextToken().toDouble() * kCadUnitsPerDegree);
    turnNode(*node, rotationOf(angles[0], angles[1], angles[2]), whole);
    relight();
    return false;
}

char CArticModelEditor::detailLetter() const {
    if (editModel.levelOfDetail < 0 || editModel.levelOfDetail > 2) cadError("Illegal detail level");
    // The level is an index into the string: 0 gives 'h', 1 'm' and 2 'l'. The test above keeps it
    // inside those three letters.
    return "hml"[editModel.levelOfDetail];
}

// Needs a model; both callers check for one first. The vertex base starts again at 200 on each
// call, so nothing carries over from an earlier save.
void CArticModelEditor::saveDetailBinaries() {
    std::int32_t vertexBase = 200;
    model->saveDetailLevel(editModel.baseName, editModel.levelOfDetail, vertexBase);
}

bool CArticModelEditor::save(StringSB& line) {
    CArticModel& root = needModel();
    // The file names add a letter, a dot and an extension to the base name. "set basename" accepts
    // a dot, so it is caught here, before a name is built.
    if (std::strchr(editModel.baseName, '.')) cadError("base name already contains extension");
    const char letter = detailLetter();
    // One buffer serves each name that named() builds, so a returned pointer holds its text only
    // until the next call. With base "jeep" at level 1, named("arm") gives "jeepm.arm".
    char name[64];
    auto named = [&](const char* extension) {
        std::snprintf(name, sizeof name, "%s%c.%s", editModel.baseName, letter, extension);
        return name;
    };
    const StringSB word = line.nextToken();
    if (word == "as") {
        const StringSB kind = line.nextToken();
        if (kind == "mdl") {
            root.renameDetailLevel(editModel.baseName, editModel.levelOfDetail);
        } else if (kind == "fed") {
            if (!root.part()) cadError("Model has no part data.  Not saved!");
            const StringSB mode = line.nextToken();
            CFlightEditorFormat format;
            format.editModel = &editModel;
            format.save(named("fed"),
                        mode == "bin" || mode == "binary" ? CFlightEditorFormat::kBinary : CFlightEditorFormat::kText);
        } else if (kind == "arm") {
            saveDetailBinaries();
            saveArticulatedModel(root, named("arm"));
        }
    } else if (word == "current" && line.nextToken() == "as") {
        std::string file(line.nextToken().text());
        // The name is shortened before the path test below, so the test sees the very name that
        // will be opened.
        if (file.size() > kSaveNameLength) file.resize(kSaveNameLength);
        // A name typed here stays in the program's folders.
        if (file.empty() || !platform::isSafeRelativePath(file.c_str()))
            cadError("Could not save file (<<1>>)", file.c_str());
        CArticModel* node = currentPart();
        if (!node) cadErrorNumber("Part <<1>> could not be found", editModel.currentPartIndex);
        // The part gets numbers of its own, as the head of a separate tree, for the file written
        // next. root.renumber() at the end gives the whole model its numbering back.
        node->renumber();
        saveArticulatedModel(*node, file.c_str());
        std::int32_t vertexBase = 200;
        node->saveDetailLevel(editModel.baseName, editModel.levelOfDetail, vertexBase);
        saveDetailBinaries();
        saveArticulatedModel(root, named("arm"));
        root.renumber();
    }
    return false;
}

// Returns true, so words after the setting still reach the base editor. A model is needed even for
// "basename", because needModel() runs first.
bool CArticModelEditor::settings(StringSB& line) {
    needModel();
    const StringSB word = line.nextToken();
    if (word == "basename") {
        editModel.setBaseName(line.nextToken().text());
    } else if (word == "name" || word == "model") {
        CArticModel* node = currentPart();
        if (!node) cadErrorNumber("Part <<1>> could not be found", editModel.currentPartIndex);
        const StringSB value = line.nextToken();
        if (value.isEmpty()) cadError(word == "name" ? "Usage: set name <name>" : "Usage: set model <name>");
        if (word == "name")
            node->setPartName(value.text());
        else
            node->setFileName(value.text());
    } else if (word == "detail") {
        const StringSB level = line.nextToken();
        // A level word that matches none of the three tests leaves the level as it was, without an
        // error.
        if (level == "hi" || level == "high") editModel.levelOfDetail = 0;
        if (level == "med" || level == "medium") editModel.levelOfDetail = 1;
        if (level == "low" || level == "lo") editModel.levelOfDetail = 2;
    } else {
        cadError("Syntax error at token <<1>>", word);
    }
    return true;
}

// Strips a node down to a bare named place: no file, no loaded model, no part and no children. The
// node stays in the tree and its transform isn't touched. Number 7 gives the name "site7".
void CArticModelEditor::makeSite(CArticModel& node, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "site%d", number);
    node.setPartName(name);
    node.setFileName("");
    node.setLoadedModel(nullptr);
    node.setPart(nullptr);
    node.removeAllChildren();
}

bool CArticModelEditor::create(StringSB& line) {
    CArticModel& root = needModel();
    cancelTool();  // a site's children go, and a tool may hold one of them
    const StringSB word = line.nextToken();
    if (word == "site") {
        const int number = line.nextToken().toInt();
        // "create site 7 from 3" turns the part with index 3 into site7. Without "from" the
        // current part is used, and nothing is changed if there is none.
        if (line.tokenAt(0) == "from") {
            line.nextToken();
            const int from = line.nextToken().toInt();
            CArticModel* node = root.findPartByIndex(from);
            if (!node) cadErrorNumber("Part <<1>> could not be found", from);
            makeSite(*node, number);
        } else if (CArticModel* node = currentPart()) {
            makeSite(*node, number);
        }
    } else if (word == "gear") {
        if (CArticModel* node = currentPart()) makeSite(*node, 255);
    } else if (word == "shadow") {
        const StringSB file = line.nextToken(), texture = line.nextToken();
        if (file.isEmpty() || texture.isEmpty()) cadError("Usage: create shadow <filename> <texture.raw>");
    } else {
        cadError("Syntax error at token <<1>>", word);
    }
    // makeSite may have removed children, so the count has to be taken again.
    countParts();
    return false;
}

// Stores each node's model transform in its import transform. Do this before parts go to or come
// from the designer, so that the stored transforms match the tree as it stands.
void CArticModelEditor::carryWorldTransforms() {
    if (!model) return;
    forEachArticNode(*model, [](CArticModel& node) { node.getModelTransform(node.importTransform()); });
}

// cram() returns nothing, so this wrapper gives it the shape the handler table needs. False drops
// the rest of the line.
bool CArticModelEditor::cramWord(StringSB& line) {
    cram(line);
    return false;
}

// Sends the parts to the designer, has the textures crammed there and takes the parts back.
// Missing texture files stop it before anything is exported.
void CArticModelEditor::cram(StringSB& line) {
    CArticModel& root = needModel();
    if (root.checkTextures("art", 0) > 0) cadError("All files are necessary for processing");
    SDesignerCramRequest request;
    request.baseName = editModel.baseName;
    // The word is only looked at, so it can still be read as the first number: "cram 80 90 3 256"
    // gives fillPercent 80, afterFill 90, levels 3 and pageWidth 256. With no words the request
    // keeps its defaults.
    const StringSB first = line.tokenAt(0);
    if (first == "interactive" || first == "i") {
        request.interactive = true;
    } else if (!first.isEmpty()) {
        request.fillPercent = line.nextToken().toInt();
        request.afterFill = line.nextToken().toInt();
        request.levels = line.nextToken().toInt();
        request.pageWidth = line.nextToken().toInt();
        if (request.pageWidth != 32 && request.pageWidth != 64 && request.pageWidth != 128 && request.pageWidth != 256)
            cadError("cram: Texture map width must be 256, 128, 64, or 32.");
    }
    carryWorldTransforms();
    root.exportPartsToDesigner();
    // The preset text is what the user sees if the cram fails without writing a reason of its own.
    char reason[256] = "Canceled.";
    // The parts come back only from a cram that was done: the designer holds nothing else.
    if (!modelTools().cramDesignerModel(request, reason)) cadError(reason);
    root.importPartsFromDesigner();
    editModel.cramTextured = 1;
    editModel.wireframe = 0;
    fitToModel(1.0);
}

// ---- the rows read by position ----

int CArticModelEditor::showOrHide(const StringSB& line, int value) {
    // Returns the words used, 2 or 3, or -1 for a word not known here, which leaves the line whole
    // so the base can try its own.
    const StringSB what = line.tokenAt(1);
    if (what == "names")
        editModel.modelNameFlag = value;
    else if (what == "ids")
        editModel.showCurrentPartFlag = value;
    else if (what == "damage")
        editModel.showDamageRegionsFlag = value;
    else if (what == "display" && line.tokenAt(2) == "model") {
        displaySecondModel = value;
        return 3;
    } else
        return -1;
    return 2;
}

int CArticModelEditor::reduce(const StringSB& line) {
    CArticModel& root = needModel();
    const StringSB what = line.tokenAt(1);
    // The numbers are the command's own: none goes on to the base words.
    if (what == "polygon") {
        const double angle = line.tokenAt(2).toDouble();
        forEachArticPart(root, [angle](CArticPart& part) { part.mergeCoplanarThroughDesigner(angle); });
        return 3;
    }
    if (what == "vertex") {
        const StringSB second = line.tokenAt(3);
        // A missing second number is passed on as -1. The return value then counts 3 words instead
        // of 4, so no word of a following command is lost.
        const double a = line.tokenAt(2).toDouble(), b = second.isEmpty() ? -1.0 : second.toDouble();
        forEachArticPart(root, [a, b](CArticPart& part) { part.weldThroughDesigner(a, b); });
        return second.isEmpty() ? 3 : 4;
    }
    cadError("reduce: syntax error at token (<<1>>)", what);
}

void CArticModelEditor::select(const StringSB& word) {
    CArticModel& root = needModel();
    // The first character decides: "wing2" is looked up by name, "2" by index, and so a name that
    // begins with a digit can't be reached by name. The cast is needed because isalpha isn't
    // defined for negative values.
    const bool byName = std::isalpha(static_cast<unsigned char>(word.text()[0])) != 0;
    CArticModel* node = byName ? root.findPart(word.text()) : root.findPartByIndex(word.toInt());
    if (!node) cadError("Illegal selection.  Part <<1>>", word);
    // The selection is kept as an index, not a pointer, so it can mean another node once the tree
    // is renumbered.
    editModel.currentPartIndex = node->index();
}

void CArticModelEditor::fileList(const StringSB& file) {
    if (!model) return;
    if (file.isEmpty()) cadError("Usage: filelist outputFileName");
    std::FILE* out = openUserFile(file);
    if (!out) {
        StringSB message("Could not save file (<<1>>)");
        message.fillText(file.text());
        GTFO_AT(kCommandSource, __LINE__, "%s", message.text());
        return;
    }
    StringList names;
    model->collectFileNames(names);
    // This list counts from 1, hence the start at 1 and the <= test.
    for (std::uint32_t i = 1; i <= names.count(); ++i) std::fprintf(out, "%s\n", names.at(i)->text());
    std::fclose(out);
}

void CArticModelEditor::printNames(const StringSB& file) {
    CArticModel& root = needModel();
    std::FILE* out = openUserFile(file);
    if (!out) {
        GTFO_AT(kCommandSource, __LINE__, "Can't open file for writing");
        return;
    }
    root.printTree(out, 0);
    std::fclose(out);
}

void CArticModelEditor::printTree() {
    CArticModel& root = needModel();
    drawOverFrame([&] {
        clearScreen();
        root.drawTreeText(0);
    });
    CMini3D::presentFrame();
    // Keys typed before the tree appeared are thrown away; otherwise one of them would end
    // waitKey() before the user could read it.
    flushKeyboard();
    waitKey();
}

void CArticModelEditor::assignNames() {
    if (!model) return;
    forEachArticNode(*model, [](CArticModel& node) {
        // The buffer is cleared anew for each node and has one extra place for the end mark. An
        // empty answer keeps the node's present name.
        char answer[kCadLineLength + 1] = {};
        drawOverFrame([&] {
            char text[96];
            drawText("Enter a name for this part:             ", 210, clipBottom - 66);
            std::snprintf(text, sizeof text, "model name: %20s", node.fileName());
            drawText(text, 210, clipBottom - 55);
            std::snprintf(text, sizeof text, "name: %20s", node.partName());
            drawText(text, 210, clipBottom - 44);
            inputString(answer, kCadLineLength, 210, clipBottom - 33, ">                        ");
        });
        if (answer[0]) node.setPartName(answer);
    });
}

// Opens a second editor of this class on the current part and waits for it to finish. The part is
// renumbered as a root of its own for that time, and the full tree is renumbered afterwards.
void CArticModelEditor::editCurrentPart() {
    CArticModel& root = needModel();
    CArticModel* node = currentPart();
    if (!node) cadError("edit: child not found");
    // The zoom is kept aside because the inner editor may change it, and put back as the last
    // step.
    const std::int32_t zoom = viewZoom;
    node->renumber();
    {
        CArticModelEditor inner(node);
        inner.run();
    }
    root.renumber();
    countParts();
    viewZoom = zoom;
}

void CArticModelEditor::swapModels() {
    cancelTool();
    const CEditModel first(editModel);
    editModel = secondModel;
    secondModel = first;
    // model must follow editModel.model, since the rest of the editor uses either one. It becomes
    // null if there was no second model.
    model = editModel.model;
    countParts();
}

// Gives the nodes the damage regions of the second model, paired by index, so both trees should be
// numbered alike.
void CArticModelEditor::copyRegions() {
    if (!model || !secondModel.model) return;
    CArticModel& other = *secondModel.model;
    forEachArticNode(*model, [&other](CArticModel& node) {
        const CArticModel* from = other.findPartByIndex(node.index());
        // A node without a partner keeps its own regions; this return comes before they are taken
        // off.
        if (!from) return;
        while (node.getDamageRegionCount() > 0) node.takeDamageRegion(node.getDamageRegion(0));
        // Regions are cloned, so the two models don't share them and either can later be changed
        // or released alone.
        for (int i = 0; i < from->getDamageRegionCount(); ++i) node.addDamageRegion(from->getDamageRegion(i)->clone());
    });
}

// Copies a fixed patch, vertices 288 to 294 and the polygons among 284 to 288 that use no others,
// from the root's part to the part with index 2. The counts are tested first, as those indexes
// must exist.
void CArticModelEditor::developerTest() {
    if (!model) return;
    CArticModel* target = model->findPartByIndex(2);
    CArticPart* source = model->part();
    if (!target || !target->part() || !source || source->vertexCount() <= 294 || source->faceCount() <= 288) return;
    CArticPart& part = *target->part();
    SAffineTransform toTarget;
    target->getModelTransform(toTarget);
    // Taken before the new vertices are added, so it is the index of the first one. With 40
    // vertices there already, old reference 290 becomes 290 - 288 + 40 = 42.
    const int base = part.vertexCount();
    for (int i = 288; i <= 294; ++i) {
        const CPartVertex& v = source->vertex(i);
        const SVector at = toTarget.transformPoint(SVector(v.x, v.y, v.z));
        part.addVertex(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
    }
    for (int i = 284; i <= 288; ++i) {
        CPartPolygon copy = source->polygon(i);
        bool inside = true;
        for (int k = 0; k < copy.vertexCount; ++k) {
            // The range is tested on the old number, so this must come before the shift. One
            // reference outside the patch is enough to leave the polygon out.
            inside &= copy.refs[k] >= 288 && copy.refs[k] <= 294;
            copy.refs[k] = copy.refs[k] - 288 + base;
        }
        if (inside) part.addPolygon(copy);
    }
}

void CArticModelEditor::exportShape(bool withParts) {
    // Without parts, the file gets whatever the designer holds at the moment. Either way the
    // designer is emptied after the save.
    if (withParts && model) {
        carryWorldTransforms();
        model->exportPartsToDesigner();
    }
    modelTools().saveDesignerModel("export.mdl");
    modelTools().emptyDesignerModel();
}

void CArticModelEditor::importShape() {
    CArticModel& root = needModel();
    carryWorldTransforms();
    root.importPartsFromDesigner();
}

// Reads its words by position and leaves the line alone. The result tells doCommand how many to
// skip: "hide names" gives 2, while -1 means the word isn't handled here.
int CArticModelEditor::positional(const StringSB& line) {
    const StringSB word = line.tokenAt(0), second = line.tokenAt(1), third = line.tokenAt(2);
    if (word == "measure") {
        if (second == "rotation" && (third == "x" || third == "y" || third == "z")) {
            tool = kRotation;
            toolStep = 0;
            rotationAxis = third == "x" ? 0 : third == "y" ? 1 : 2;
        }
        return 3;
    }
    if (word == "add") {
        if (second == "rear" && third == "tires") {
            tool = kRearTires;
            // Picks left from an earlier use of the tool are cleared, so it starts with no tire or
            // region chosen.
            leftTire = rightTire = nullptr;
            leftRegion = rightRegion = nullptr;
        } else if (second == "front" && third == "tire") {
            tool = kFrontTire;
            frontTire = nullptr;
            frontRegion = nullptr;
        } else if (second == "lights") {
            tool = kLights;
            // This branch returns early with 2 words, so it sets the step itself; the tire
            // branches share the reset below.
            toolStep = 0;
            return 2;
        } else {
            return -1;
        }
        toolStep = 0;
        return 3;
    }
    if (word == "filelist") {
        fileList(second);
        return 2;
    }
    if (word == "crammed") {
        needModel();
        // Marks the model as crammed without doing a cram, which is enough for "convert mrgl" to
        // go ahead.
        editModel.cramTextured = 1;
        editModel.wireframe = 0;
        return 1;
    }
    if (word == "print") {
        if (second == "names") {
            printNames(third);
            return 3;
        }
        printTree();
        return 1;
    }
    if (word == "assign") {
        assignNames();
        return 1;
    }
    if (word == "center") {
        CArticModel& root = needModel();
        // The base orientation is kept and its offset set to zero.
        root.setBasePlacement(root.baseOrientation(), SVector());
        return 1;
    }
    if (word == "reduce") return reduce(line);
    if (word == "edit") {
        editCurrentPart();
        return 1;
    }
    if (word == "show" || word == "hide") return showOrHide(line, word == "show" ? 1 : 0);
    if (word == "hull") {
        needModel();
        return 1;
    }
    if (word == "current" || word == "select") {
        select(second);
        return 2;
    }
    if (word == "translate") {
        CArticModel* node = currentPart();
        if (node && node->part()) {
            const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            // The offsets are negated: "translate 2 0 0" builds a transform with -2 in x. It is
            // applied to the part's vertices, and the node's own transform stays as it is.
            const double by3[3] = {-second.toDouble(), -third.toDouble(), -line.tokenAt(3).toDouble()};
            SAffineTransform by;
            by.setElements(identity, by3);
            node->part()->transformVertices(by);
            relight();
        }
        // Four words are used up even when there is no part to move, so the numbers don't reach
        // the base as commands.
        return 4;
    }
    if (word == "transparent") {
        if (model) model->setTransparent(!model->transparent());
        return 1;
    }
    if (word == "perimeter") {
        if (model) {
            carryWorldTransforms();
            model->exportPartsToDesigner();
            // The parts are left in the designer and the editor is asked to close.
            exitRequested = 1;
        }
        return 2;
    }
    if (word == "intensities") {
        if (model) relightArticParts(*model);
        return 1;
    }
    // Zero words used has the same effect as -1: the base editor gets the line with "runway" still
    // on it.
    if (word == "runway") return 0;
    if (word == "zero") {
        if (model) {
            // Works on a copy and writes it back. The translation is cleared and the rotation
            // stays.
            SAffineTransform t = model->nodeTransform();
            t.setTranslation(0.0, 0.0, 0.0);
            model->setNodeTransform(t);
        }
        return 1;
    }
    if (word == "align") {
        if (model && secondModel.model) model->alignTo(*secondModel.model);
        return 1;
    }
    if (word == "wireframe") {
        editModel.wireframe = !editModel.wireframe;
        return 1;
    }
    if (word == "export") {
        exportShape(second == "shape");
        return 2;
    }
    if (word == "import" && second == "shape") {
        importShape();
        return 2;
    }
    if (word == "dup" || word == "duplicate" || word == "lambert") {
        CArticModel& root = needModel();
        const auto angle = static_cast<float>(second.toDouble());
        // The three words share one angle: "dup" and "duplicate" split the creases, "lambert"
        // flattens them.
        const bool split = !(word == "lambert");
        forEachArticPart(root, [angle, split](CArticPart& part) {
            if (split)
                part.splitCreases(angle);
            else
                part.flattenCreases(angle);
        });
        return 2;
    }
    if (word == "swap") {
        swapModels();
        return 1;
    }
    if (word == "copy" && second == "info") {
        copyRegions();
        return 2;
    }
    if (word == "test") {
        developerTest();
        return 1;
    }
    return -1;
}
