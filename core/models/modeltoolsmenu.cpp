/*
 * Runs the simple model editor as a loop of menu keys, and supplies the scale question and the
 * parser for batch lines. A key is either read from the menu or left pending by the previous
 * command, then dispatched to a command that works on the one model the editor holds. A change
 * flag and a file name are shared by the commands; the flag decides whether a save is offered
 * before the model is replaced or the editor is left. Edits to vertices end in a common step that
 * resets bounds and sets that flag. Commands that rebuild meshes borrow CEdMesh's static
 * tolerances and must put them back.
 */
#include "core/models/modeltoolsmenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/modelimport.h"
#include "core/models/modeltools.h"
#include "core/models/multipartmodel.h"
#include "core/models/simplepart.h"
#include "engine/filefuncs.h"

namespace modeltoolsmenu {

constexpr int kEscape = 27;

std::string trimmed(const std::string& text) {
    // The kept text is the range from first up to but not including last. For "  a b " that is 2
    // to 5, giving "a b". Both loops stop when the two meet, so blank text gives an empty string.
    // The casts matter because isspace is undefined for negative char values.
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// Returns null for a part of another kind, which callers use to skip it. The pointer leads into
// the part itself, so edits through it change the model directly and it must not outlive the part.
CSimpleModel* simpleOf(CPartMesh* mesh) {
    auto* part = dynamic_cast<CSimpleModelPart*>(mesh);
    return part ? &part->model : nullptr;
}

}  // namespace modeltoolsmenu

using namespace modeltoolsmenu;

// Needs a name, a tab, a whole number and a height, and leaves out untouched if it returns false.
// The name "models\plane" followed by a tab and "256 1.5" gives "models\plane.s3d", 256 and 1.5.
bool parseBatchLine(const char* line, SBatchLine& out) {
    if (!line) return false;
    // The name runs to the first tab; the buffer is as long as the line may be.
    char name[513] = {};
    int cram = 0;
    float height = 0.0f;
    // The width in the format below would cut a longer name short without an error, so an overlong
    // line is refused first. The buffer holds 512 characters and the terminating zero.
    if (std::strlen(line) > 512) return false;
    // The name may contain spaces, as it ends only at a tab. An empty line returns EOF, which is
    // negative and so also fails the test for three fields.
    if (std::sscanf(line, "%512[^\t] %d %f", name, &cram, &height) < 3) return false;
    out.name = trimmed(name);
    const std::size_t slash = out.name.find_last_of("\\/");
    // The search for a dot starts after the last slash, so a dot in a folder name does not count
    // as an extension: "v1.2\plane" still gets ".s3d", while "plane.smf" stays as it is.
    if (out.name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) out.name += ".s3d";
    out.cramSize = cram;
    out.height = height;
    return true;
}

// Returns true with the factors in scale, or false with scale unchanged if the user backs out or
// the extent cannot be scaled.
bool askScale(const SVector& minimum, const SVector& maximum, SVector& scale, int& lastChoice) {
    IModelTools& tools = modelTools();
    const SVector extent = maximum - minimum;
    char head[512];
    std::snprintf(head, sizeof head,
                  "Current dimensions (includes all frames)\nX: %6.2f ... %6.2f = %g (width)\n"
                  "Y: %6.2f ... %6.2f = %g (height)\nZ: %6.2f ... %6.2f = %g (depth)\n",
                  minimum.x, maximum.x, extent.x, minimum.y, maximum.y, extent.y, minimum.z, maximum.z, extent.z);
    char title[640];
    std::snprintf(title, sizeof title, "%s\nSelect type of scale to perform:", head);
    static const std::vector<std::string> rows = {"Scale uniform to width (X axis)",
                                                  "Scale uniform to height (Y axis)",
                                                  "Scale uniform to depth (Z axis)",
                                                  "Scale X axis only",
                                                  "Scale Y axis only",
                                                  "Scale Z axis only",
                                                  "Scale uniform by entering scale factor",
                                                  "Scale nonuniform by entering scale factor for each axis"};
    const int choice = tools.pick(title, rows, lastChoice, nullptr, nullptr);
    if (choice < 0 || choice >= static_cast<int>(rows.size())) return false;
    // Stored before any value is asked for, so the list opens on this row next time even if the
    // entry that follows is cancelled.
    lastChoice = choice;
    char prompt[640];
    if (choice < 6) {
        static const char* const kWhat[] = {"width", "height", "depth"};
        // Rows 0 to 2 scale uniformly and rows 3 to 5 scale one axis, both in the order x, y, z.
        // Row 4 gives axis 1, the height.
        const int axis = choice % 3;
        const double current = axis == 0 ? extent.x : axis == 1 ? extent.y : extent.z;
        std::snprintf(prompt, sizeof prompt, "%s\nEnter desired object %s:", head, kWhat[axis]);
        double desired = current;
        if (!tools.inputNumber(prompt, desired, 0.0, 999999.875)) return false;
        // Guards the division below. Written as a negated comparison, it catches zero, negative
        // and NaN extents alike. A negative extent does occur: modelBounds returns a minimum above
        // the maximum when there is no simple part to measure.
        if (!(current > 0.0)) {
            tools.showError("Nothing to scale, or model is flat!");
            return false;
        }
        // A width of 2 with 5 entered gives 2.5. Row 0 then returns (2.5, 2.5, 2.5), and row 3
        // returns (2.5, 1, 1).
        const double factor = desired / current;
        if (choice < 3) {
            scale = SVector(factor, factor, factor);
        } else {
            scale = SVector(1.0, 1.0, 1.0);
            (axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z) = factor;
        }
        return true;
    }
    if (choice == 6) {
        std::snprintf(prompt, sizeof prompt, "%s\nEnter uniform scale factor:", head);
        // A typed factor does not depend on the extent, so this row and the next also work on a
        // flat model. Negative values are accepted and mirror the model through the origin.
        double factor = 0.0;
        if (!tools.inputNumber(prompt, factor, -999999.875, 999999.875)) return false;
        scale = SVector(factor, factor, factor);
        return true;
    }
    std::snprintf(prompt, sizeof prompt, "%s\nEnter x,y,z scale factors:", head);
    double factors[3] = {1.0, 1.0, 1.0};
    if (!tools.inputVector(prompt, factors)) return false;
    scale = SVector(factors[0], factors[1], factors[2]);
    return true;
}

void C3DModel::editor() { CSimpleModelEditor(*this).run(); }

std::vector<std::string> CSimpleModelEditor::menuLines() const {
    std::vector<std::string> lines = {"Simple model editor", "Current model : " + (fileName_.empty() ? std::string("None") : fileName_),
                                      "1. Load model"};
    // Commands that work on parts are listed only when there are some. handleKey applies the same
    // condition to the same keys, so an entry added to one has to be added to the other.
    const bool parts = model_->partCount() > 0;
    if (parts) lines.emplace_back("2. Save model");
    lines.emplace_back("3. Import S3D");
    if (parts) {
        for (const char* line : {"4. View model", "7. Edit material properties", "9. Part status editor",
                                 "M. Create shadow model out of current model", "S. Scale model", "B. Bias model",
                                 "C. Center model on all axes", "G. GroundBias model", "R. Re-process model vertices"})
            lines.emplace_back(line);
    }
    lines.emplace_back("Z. Batch import");
    return lines;
}

void CSimpleModelEditor::run() {
    for (;;) {
        int key = pendingKey_;
        // Cleared before the key is handled, so a pending key runs once, and a command can set a
        // new one for the next pass.
        pendingKey_ = 0;
        if (!key) key = modelTools().menuKey(menuLines());
        // Raising the key to upper case lets the letter commands match in either case.
        if (!handleKey(std::toupper(key))) return;
    }
}

// Returns false to leave the editor and true to show the menu again.
bool CSimpleModelEditor::handleKey(int key) {
    IModelTools& tools = modelTools();
    const bool parts = model_->partCount() > 0;
    switch (key) {
        case kEscape:
            // A true answer from askSaveChanges means that it is fine to go on, here to leave,
            // hence the negation. Cancelling the question or the save dialog keeps the editor
            // open.
            return !askSaveChanges();
        case '1':
            // Loading and importing replace the current model, so the chance to save comes first.
            // These keys stand before the check for parts because they must also work with an
            // empty model.
            if (askSaveChanges()) load();
            return true;
        case '3':
            if (askSaveChanges()) importS3D();
            return true;
        case 'Z':
            if (askSaveChanges()) batchImport();
            return true;
        default:
            break;
    }
    if (!parts) return true;
    switch (key) {
        case '2':
            save();
            break;
        case '4':
            viewer();
            break;
        case '7':
            editMaterials();
            break;
        case '9':
            partStatus();
            break;
        case 'M':
            makeShadowModel();
            break;
        case 'S': {
            SVector minimum, maximum, factors;
            modelBounds(minimum, maximum);
            // The factors are filled in only when askScale returns true, so a cancelled question
            // must not reach scaleModel.
            if (askScale(minimum, maximum, factors, lastScaleChoice_)) scaleModel(factors);
            break;
        }
        case 'B': {
            double offset[3] = {0.0, 0.0, 0.0};
            if (tools.inputVector("Enter bias value x,y,z", offset)) biasModel(SVector(offset[0], offset[1], offset[2]));
            break;
        }
        case 'C':
            tools.showStatus("Centering model...");
            centreModel();
            break;
        case 'G':
            tools.showStatus("Ground biasing model...");
            groundBiasModel();
            break;
        case 'R':
            reduceModel();
            break;
        default:
            break;
    }
    return true;
}

// Proposes the current name with the extension changed to smf, so a model loaded from "plane.kfm"
// is offered as "plane.smf". A cancelled dialog returns false and leaves the name and the change
// flag as they were, which also makes askSaveChanges stop the command that was waiting.
bool CSimpleModelEditor::save() {
    char name[256] = {};
    if (!fileName_.empty()) {
        std::snprintf(name, sizeof name, "%s", fileName_.c_str());
        replaceExtension(name, "smf");
    }
    if (!modelTools().askFileName("Save", "models", "smf", name) || !name[0]) return false;
    model_->save(name);
    fileName_ = name;
    changed_ = false;
    return true;
}

void CSimpleModelEditor::load() {
    char name[256] = {};
    if (!modelTools().chooseFile("Load", "models", "*.smf,*.bin,*.smb,*.kfm", name) || !name[0]) return;
    model_->load(name);
    fileName_ = name;
    changed_ = false;
}

// Returns true when the caller may go on. Choosing not to save leaves the change flag set, so if
// the file dialog that follows is cancelled, the edits still count as unsaved.
bool CSimpleModelEditor::askSaveChanges() {
    if (!changed_) return true;
    char title[320];
    if (fileName_.empty())
        std::snprintf(title, sizeof title, "%s", "You have made changes to this model.  Save it first?");
    else
        std::snprintf(title, sizeof title, "Save changes to\n%s?", fileName_.c_str());
    const int choice = modelTools().pick(title, {"Yes, save it first", "No, don't save it"}, 0, nullptr, nullptr);
    if (choice < 0) return false;
    if (choice == 0) return save();
    return true;
}

void CSimpleModelEditor::importS3D() {
    IModelTools& tools = modelTools();
    char path[256] = {};
    if (!tools.browseFile("Import Keyframed model", "*.s3d", path) || !path[0]) return;
    // Backing out of the file dialog has left the current model alone up to here. From this point
    // it is gone, whether or not the import succeeds.
    model_->freeParts();
    fileName_.clear();
    char message[256] = {};
    const int result = model_->importFromS3D(path, message);
    if (result == 1) {
        char base[kMaxFileName], extension[kMaxExtension];
        splitPath(path, nullptr, nullptr, base, extension);
        // The folder is dropped and the name keeps its own extension for now, which save then
        // swaps: "plane.s3d" is proposed as "plane.smf".
        fileName_ = std::string(base) + extension;
        changed_ = true;
        // The save question follows at once.
        pendingKey_ = '2';
        return;
    }
    // Only a negative result comes with a message to show. Zero ends the import silently, and in
    // both cases any parts already built are freed.
    if (result < 0) tools.showError(message);
    model_->freeParts();
}

void CSimpleModelEditor::editMaterials() {
    for (int row = 0;;) {
        std::vector<std::string> names;
        for (int i = 0; i < model_->partCount(); ++i) names.emplace_back(model_->partName(i));
        // The chosen row is passed back in as the starting row, so the list reopens where the user
        // was.
        row = modelTools().pick("Choose part to edit", names, row, nullptr, nullptr);
        if (row < 0 || row >= model_->partCount()) return;
        if (CSimpleModel* simple = simpleOf(model_->part(row))) {
            simple->material.edit(model_->partName(row));
            // Set whenever the dialog has been opened for a part, whether or not a value was
            // altered in it.
            changed_ = true;
        }
    }
}

void CSimpleModelEditor::partStatus() {
    for (int row = 0;;) {
        std::vector<std::string> rows;
        // The rows are built anew on every pass so that the state just toggled is shown.
        for (int i = 0; i < model_->partCount(); ++i)
            rows.push_back(std::string(model_->partName(i)) + (model_->isEnabled(i) ? "\tOn" : "\tOff"));
        row = modelTools().pick("Choose part to enable/disable", rows, row, nullptr, nullptr);
        if (row < 0 || row >= model_->partCount()) return;
        model_->setEnabled(row, !model_->isEnabled(row));
        changed_ = true;
    }
}

// Replaces the geometry of each simple part in place, so the current model itself becomes the
// shadow model. Each part goes through a mesh of its own, which keeps the parts separate.
void CSimpleModelEditor::makeShadowModel() {
    const float weld = CEdMesh::weldTolerance, normal = CEdMesh::normalTolerance;
    CEdMesh::weldTolerance = 0.00001f;
    // At 180 degrees the direction of the normals no longer keeps corners apart, and the tiny weld
    // distance limits merging to vertices at practically the same position.
    CEdMesh::setNormalTolerance(180.0f);
    for (int i = 0; i < model_->partCount(); ++i) {
        CSimpleModel* simple = simpleOf(model_->part(i));
        if (!simple) continue;
        CEdMesh mesh;
        simple->toEdMesh(mesh);
        // Untextured: the one material loses its texture names.
        for (int m = 0; m < mesh.materialCount(); ++m) {
            mesh.material(m).texture[0] = 0;
            mesh.material(m).heightMap[0] = 0;
        }
        mesh.optimize();
        mesh.prepareForMini3D();
        simple->fromEdMesh(mesh);
    }
    CEdMesh::weldTolerance = weld;
    // The saved value was read straight from the field, so it is written back to the field and not
    // passed through the setter, which takes degrees.
    CEdMesh::normalTolerance = normal;
    verticesChanged();
}

void CSimpleModelEditor::reduceModel() {
    IModelTools& tools = modelTools();
    bool weld = true;
    double vertexTolerance = 0.01, normalTolerance = 80.0;
    // Starting on row 4, "Go for it", lets the user accept the defaults at once. Row 3 is a blank
    // separator, and rows 1 and 2 do nothing while welding is off.
    for (int row = 4;;) {
        char line[96];
        std::vector<std::string> rows;
        rows.emplace_back(weld ? "Weld vertices after detaching faces:\tYes" : "Weld vertices after detaching faces:\tNo");
        std::snprintf(line, sizeof line, "  Vertex tolerance:\t%g", vertexTolerance);
        rows.emplace_back(line);
        if (normalTolerance >= 180.0)
            std::snprintf(line, sizeof line, "%s", "  Face normal tolerance:\t(ignore poly normals)");
        else
            std::snprintf(line, sizeof line, "  Face normal tolerance:\t%g degrees", normalTolerance);
        rows.emplace_back(line);
        rows.emplace_back("");
        rows.emplace_back("Go for it");
        row = tools.pick("Reduce model", rows, row, "Select", nullptr);
        if (row < 0) return;
        if (row == 0) {
            weld = !weld;
        } else if (row == 1 && weld) {
            tools.inputNumber("Enter vertex distance tolerance", vertexTolerance, 0.0, 999999.875);
        } else if (row == 2 && weld) {
            // Edited in a copy because the entry is capped before it is kept: 200 becomes 180, the
            // value at which normals are ignored.
            double value = normalTolerance;
            if (tools.inputNumber("Enter face normal tolerance.  Use 180 to ignore poly normals", value, 0.0, 1e9))
                normalTolerance = std::min(value, 180.0);
        } else if (row == 4) {
            break;
        }
    }
    const float savedWeld = CEdMesh::weldTolerance, savedNormal = CEdMesh::normalTolerance;
    // Switching welding off is passed on as a negative distance, which the prompt above does not
    // let the user type.
    CEdMesh::weldTolerance = weld ? static_cast<float>(vertexTolerance) : -1.0f;
    CEdMesh::setNormalTolerance(static_cast<float>(normalTolerance));
    CEdMesh mesh;
    // Here the whole model goes through one mesh, unlike in makeShadowModel, where every part has
    // its own.
    model_->toEdMesh(mesh);
    mesh.optimize();
    model_->fromEdMesh(mesh);
    CEdMesh::weldTolerance = savedWeld;
    CEdMesh::normalTolerance = savedNormal;
    verticesChanged();
}

// Applies edit to the vertices of all frames of each simple part, then calls verticesChanged once,
// so the callers need not do it themselves.
template <class Edit>
void CSimpleModelEditor::eachVertex(Edit edit) {
    for (int i = 0; i < model_->partCount(); ++i) {
        CSimpleModel* simple = simpleOf(model_->part(i));
        if (!simple || !simple->vertices) continue;
        const int count = simple->frameCount * simple->vertexCapacity;
        for (int f = 0; f < simple->frameCount; ++f) {
            // Frames lie vertexCapacity apart, not vertexCount. With a capacity of 10 and 4
            // vertices in use, frame 2 starts at 20 and entries 20 to 23 are edited. The second
            // loop condition keeps the index below frameCount * vertexCapacity even if vertexCount
            // is larger than the capacity.
            SVertex* list = simple->vertices + f * simple->vertexCapacity;
            for (int v = 0; v < simple->vertexCount && f * simple->vertexCapacity + v < count; ++v) edit(list[v]);
        }
    }
    verticesChanged();
}

// Has to follow any change to vertex data, since bounds worked out earlier no longer fit the new
// positions.
void CSimpleModelEditor::verticesChanged() {
    for (int i = 0; i < model_->partCount(); ++i)
        if (CSimpleModel* simple = simpleOf(model_->part(i))) {
            simple->resetBounds();
            simple->meshState = 0;
        }
    model_->resetBounds();
    changed_ = true;
}

void CSimpleModelEditor::modelBounds(SVector& minimum, SVector& maximum) const {
    // The limits start inverted so that the first vertex replaces both. Without a simple part they
    // stay that way and each extent is -199998, which askScale refuses for the rows that divide by
    // it.
    double low[3] = {99999.0, 99999.0, 99999.0}, high[3] = {-99999.0, -99999.0, -99999.0};
    for (int i = 0; i < model_->partCount(); ++i)
        if (CSimpleModel* simple = simpleOf(model_->part(i))) simple->extendBounds(low, high);
    minimum = SVector(low[0], low[1], low[2]);
    maximum = SVector(high[0], high[1], high[2]);
}

// Scales about the origin and not the model's centre, so a vertex at x 10 moves to 20 with a
// factor of 2.
void CSimpleModelEditor::scaleModel(const SVector& f) {
    eachVertex([&f](SVertex& v) {
        v.x = static_cast<float>(v.x * f.x);
        v.y = static_cast<float>(v.y * f.y);
        v.z = static_cast<float>(v.z * f.z);
    });
}

void CSimpleModelEditor::biasModel(const SVector& d) {
    eachVertex([&d](SVertex& v) {
        v.x = static_cast<float>(v.x + d.x);
        v.y = static_cast<float>(v.y + d.y);
        v.z = static_cast<float>(v.z + d.z);
    });
}

void CSimpleModelEditor::centreModel() {
    SVector minimum, maximum;
    modelBounds(minimum, maximum);
    // The negated midpoint moves the middle of the box to the origin: x from -2 to 6 gives an
    // offset of -2 and a new range of -4 to 4. All frames get the same offset, so movement between
    // them is kept.
    biasModel((minimum + maximum) * -0.5);
}

void CSimpleModelEditor::groundBiasModel() {
    SVector minimum, maximum;
    modelBounds(minimum, maximum);
    // Puts the lowest point at height 0: a minimum y of -3 raises the model by 3. The x and z
    // positions stay as they are.
    biasModel(SVector(0.0, -minimum.y, 0.0));
}

void openSimpleModelEditor() {
    // The model lives only as long as this call, so whatever has not been saved when the editor
    // closes is lost.
    C3DModel model;
    model.editor();
}
