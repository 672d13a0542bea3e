/*
 * Turns S3D files into C3DModel objects, one at a time with a dialogue or many from a text list.
 * An import reads the file into a CEdMesh, applies the chosen options, prepares the textures,
 * welds and optimizes the mesh, and only then converts it to the model. Textures are either
 * written singly as 8-bit files or crammed into pages, depending on the cram size. The weld and
 * cram settings are static members of CEdMesh, so an import saves them before changing them and
 * puts them back on leaving. The batch run passes ready-made options, which skips the dialogue,
 * and collects its results as tab-separated rows.
 */
#include "core/models/modelimport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/modeltools.h"
#include "core/models/modeltoolsmenu.h"
#include "core/models/multipartmodel.h"
#include "core/terrain/imagefile.h"
#include "engine/filefuncs.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace modelimport {

constexpr int kMessageSize = 256;

// The mesh settings an import changes for its while.
struct SSavedMeshSettings {
    // The initializers read the current settings as the object is made, so it must be declared
    // before the first setting is changed.
    float weld = CEdMesh::weldTolerance;
    float normal = CEdMesh::normalTolerance;
    bool acrossParts = CEdMesh::weldAcrossParts;
    int page = CEdMesh::cramPageSize;
    int extra = CEdMesh::cramExtra;
    // Runs on every return after the object was made, so a failed import leaves the settings as it
    // found them.
    ~SSavedMeshSettings() {
        CEdMesh::weldTolerance = weld;
        CEdMesh::normalTolerance = normal;
        CEdMesh::weldAcrossParts = acrossParts;
        CEdMesh::cramPageSize = page;
        CEdMesh::cramExtra = extra;
    }
};

// Drops the part structure but keeps the faces. They are moved to part 0 before the count shrinks,
// so none is left naming a part that is gone. The remaining part has no parent.
void makeSinglePart(CEdMesh& mesh) {
    for (int f = 0; f < mesh.faceCount(); ++f) mesh.face(f).part = 0;
    mesh.setPartCount(1);
    mesh.part(0).parent = -1;
}

// Answers 0 for a file that can't be found; since 0 could also be a real time, callers must look
// at the found flag.
std::int32_t fileTime(const char* path, bool& found) {
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "%s", path);
    found = getFileInfo(info) != 0;
    return found ? info.time : 0;
}

// A texture name with its folder and extension replaced as the options say.
void rebuildTextureName(char* name, std::size_t size, const SImportOptions& o) {
    // An empty name stays empty, so a material without a texture is not given a path made of a
    // folder alone. With neither option set the name is left untouched.
    if (!name[0] || (o.sourcePath.empty() && o.sourceFormat.empty())) return;
    char drive[kMaxDrive] = {}, folder[kMaxDir] = {}, base[kMaxFileName] = {}, extension[kMaxExtension] = {};
    splitPath(name, drive, folder, base, extension);
    char path[kMaxPath];
    // A given source path replaces both drive and folder, hence the null drive. With source path
    // "D:\tex" and no format, "C:\art\wing.bmp" keeps only its base "wing" and its extension.
    if (!o.sourcePath.empty())
        makePath(path, nullptr, o.sourcePath.c_str(), base, o.sourceFormat.empty() ? extension : o.sourceFormat.c_str());
    else
        makePath(path, drive, folder, base, o.sourceFormat.c_str());
    std::snprintf(name, size, "%s", path);
}

// A power of two has a single bit set, so w & (w - 1) is 0: 128 & 127 gives 0, while 100 & 99
// gives 96 and is refused. The lower limit also keeps out 0, which would pass the bit test.
bool squarePowerOfTwo(int w, int h) { return w == h && w >= 64 && w <= 1024 && (w & (w - 1)) == 0; }

// An 8-bit ".tif" beside each material's texture, made again only when it is missing, of
// another size or depth, or its time is more than a second off the source's.
bool writeEightBitTextures(CEdMesh& mesh, const SImportOptions& o, char* message) {
    char drive[kMaxDrive], folder[kMaxDir], base[kMaxFileName], extension[kMaxExtension];
    splitPath(mesh.name, nullptr, nullptr, base, nullptr);
    // Copied now because the buffer is used again for each texture's own base name in the loop.
    const std::string meshBase = base;
    for (int m = 0; m < mesh.materialCount(); ++m) {
        SMeshMaterial& material = mesh.material(m);
        if (!material.texture[0]) continue;
        char reason[kMessageSize] = {};
        SImageFile source;
        initImageRecord(source);
        std::snprintf(source.name, sizeof source.name, "%s", material.texture);
        if (!openImageFile(source, reason)) {
            std::snprintf(message, kMessageSize, "Can't load %.120s: %.120s", material.texture, reason);
            clearImageRecord(source);
            return false;
        }
        if (!squarePowerOfTwo(source.width, source.height)) {
            std::snprintf(message, kMessageSize, "%.160s is %dx%d, must be square power of 2 from 64...1024", material.texture,
                          source.width, source.height);
            clearImageRecord(source);
            return false;
        }
        splitPath(material.texture, drive, folder, base, extension);
        // The texture's own name wins if it is to be kept, then the cram base name, then the mesh
        // name. With the base name "jet", materials 0, 1 and 2 write jet, jet_1 and jet_2. The
        // number is the material's index, so materials without a texture leave gaps.
        std::string outName = o.keepSourceNames ? std::string(base) : !o.cramBaseName.empty() ? o.cramBaseName : meshBase;
        // Materials named after the mesh or the base name would write one file over another.
        if (!o.keepSourceNames && m > 0) outName += "_" + std::to_string(m);
        char outPath[kMaxPath];
        makePath(outPath, drive, folder, outName.c_str(), ".tif");
        bool sourceFound = false, outFound = false;
        const std::int32_t sourceTime = fileTime(material.texture, sourceFound);
        const std::int32_t outTime = fileTime(outPath, outFound);
        SImageFile existing;
        initImageRecord(existing);
        std::snprintf(existing.name, sizeof existing.name, "%.255s", outPath);
        // The order of the tests matters: the file is opened only if it was found, and its size
        // and depth are looked at only once it has opened. The times are subtracted as 64-bit
        // numbers, so two far apart can't overflow.
        const bool current = outFound && openImageFile(existing, reason) && existing.width == source.width &&
                             existing.height == source.height && existing.bitsPerPixel == 8 &&
                             std::llabs(static_cast<long long>(outTime) - sourceTime) <= 1;
        // Cleared whether or not the file opened, and before the same path may be written again
        // below.
        clearImageRecord(existing);
        if (!current) {
            SImageFile target;
            initImageRecord(target);
            std::snprintf(target.name, sizeof target.name, "%.255s", outPath);
            target.width = source.width;
            target.height = source.height;
            target.bitsPerPixel = 8;
            // Size and depth have to be set by now, as the buffers are allocated from the record
            // and the conversion then fills them.
            if (!allocImageBuffers(target) || !convertImage(source, target, reason)) {
                std::snprintf(message, kMessageSize, "Error quantizing %.120s: %.110s", material.texture, reason);
                clearImageRecord(target);
                clearImageRecord(source);
                return false;
            }
            char outFolder[kMaxPath];
            makePath(outFolder, drive, folder, nullptr, nullptr);
            // A texture name without drive or folder leaves this text empty, and there is nothing
            // to create.
            if (outFolder[0]) createFolders(outFolder);
            const bool saved = createImageFile(target, reason) != 0;
            clearImageRecord(target);
            if (!saved) {
                std::snprintf(message, kMessageSize, "Error saving %.120s: %.110s", outPath, reason);
                clearImageRecord(source);
                return false;
            }
            // The output takes over the source's time, which is what the next import compares.
            // With its own writing time it would look out of date and be made again.
            if (sourceFound) setFileModTime(outPath, sourceTime);
        }
        clearImageRecord(source);
        // The material now names the 8-bit file, without its folder, even if an existing file was
        // kept. On a later failure the materials before it have already been renamed.
        std::snprintf(material.texture, sizeof material.texture, "%s.tif", outName.c_str());
    }
    return true;
}

std::string scaleText(const SVector& s) {
    char text[96];
    // The comparisons are exact, so 1.0001 on all three axes is shown as "Uniform 1.000", not as
    // the same size.
    if (s.x == 1.0 && s.y == 1.0 && s.z == 1.0)
        std::snprintf(text, sizeof text, "%s", "Scale:\t(same size)");
    else if (s.x == s.y && s.y == s.z)
        std::snprintf(text, sizeof text, "Scale:\tUniform %.3f", s.x);
    else
        std::snprintf(text, sizeof text, "Scale:\t%.3f, %.3f, %.3f", s.x, s.y, s.z);
    return text;
}

// The box covers the vertices of every frame, so an animated mesh is measured over its whole
// movement, not just its first pose.
void meshBounds(CEdMesh& mesh, SVector& minimum, SVector& maximum) {
    SMeshBox box;
    for (int f = 0; f < mesh.frameCount(); ++f)
        for (int v = 0; v < mesh.vertexCount(); ++v) box.extend(mesh.vertex(v, f).position);
    minimum = box.minimum;
    maximum = box.maximum;
}

std::string folderOf(const char* path) {
    char folder[kMaxPath];
    folderOfPath(path, folder);
    return folder;
}

}  // namespace modelimport

using namespace modelimport;

// Shows the options as a menu and loops until "Go for it" returns true or a negative row returns
// false. The changes go straight into o, so they stay there after a cancel too; the caller has to
// drop them.
bool askImportOptions(CEdMesh& mesh, const char* path, SImportOptions& o, int& lastScaleChoice) {
    IModelTools& tools = modelTools();
    char title[320];
    std::snprintf(title, sizeof title, "Import options\n%s", path ? path : "");
    const bool parts = mesh.partCount() > 1, frames = mesh.frameCount() > 1;
    // The tool works on a double, so the value goes through a copy and is written back only if the
    // entry was accepted.
    const auto askFloat = [&tools](const char* prompt, float& value, double minimum, double maximum) {
        double v = value;
        if (tools.inputNumber(prompt, v, minimum, maximum)) value = static_cast<float>(v);
    };
    // The row picked last is passed back in, so the menu reopens where the user was; it first
    // opens on "Go for it". The rows are built afresh each time round to show the new values.
    for (int row = 12;;) {
        const bool weld = o.weldVertices;
        char line[320];
        std::vector<std::string> rows;
        if (o.cramSize < 1)
            rows.emplace_back("Cram:\t(do not cram)");
        else
            rows.emplace_back("Cram:\t" + std::to_string(o.cramSize) + "x" + std::to_string(o.cramSize));
        std::snprintf(line, sizeof line, "  Clamp if tiling exceeds:\t%g", o.tilingClamp);
        rows.emplace_back(line);
        rows.emplace_back(o.sourcePath.empty() ? "Path for source textures:\t(use paths in S3D)"
                                               : "Path for source textures:\t" + o.sourcePath);
        rows.emplace_back(o.sourceFormat.empty() ? "Source texture format:\t(use extensions in S3D)"
                                                 : "Source texture format:\t" + o.sourceFormat);
        rows.emplace_back(o.preserveParts ? "Preserve parts:\tYes" : "Preserve parts:\tNo");
        rows.push_back(scaleText(o.scale));
        rows.emplace_back(!parts            ? "Weld vertices after detaching faces:\tModel is single part"
                          : o.weldVertices ? "Weld vertices after detaching faces:\tYes"
                                           : "Weld vertices after detaching faces:\tNo");
        std::snprintf(line, sizeof line, "  Vertex tolerance:\t%g", o.vertexTolerance);
        rows.emplace_back(line);
        // Two normals can't be more than 180 degrees apart, so at that tolerance the normals no
        // longer keep any vertices from being welded.
        if (o.normalTolerance >= 180.0f)
            std::snprintf(line, sizeof line, "%s", "  Face normal tolerance:\t(ignore poly normals)");
        else
            std::snprintf(line, sizeof line, "  Face normal tolerance:\t%g degrees", o.normalTolerance);
        rows.emplace_back(line);
        rows.emplace_back(!parts              ? "  Weld across parts:\tModel is single part"
                          : !o.preserveParts ? "  Weld across parts:\tDiscarding parts"
                          : o.weldAcrossParts ? "  Weld across parts:\tYes"
                                              : "  Weld across parts:\tNo");
        // Frame 0 is the one kept, so a mesh of 5 frames offers to discard 1..4.
        if (frames)
            std::snprintf(line, sizeof line, "Discard extra frames (1..%d)\t%s", mesh.frameCount() - 1,
                          o.discardExtraFrames ? "Yes" : "No");
        else
            std::snprintf(line, sizeof line, "%s", "Discard extra frames\t(mesh is not animated)");
        rows.emplace_back(line);
        rows.emplace_back("");
        rows.emplace_back("Go for it");
        row = tools.pick(title, rows, row, "Select", nullptr);
        // The cases are positions in the list built above: adding or moving a row means
        // renumbering them. Row 11 is the blank line and falls to the default, which just shows
        // the menu again.
        switch (row) {
            case 0: {
                // Runs parallel to the names offered below: choice 3 gives 512, and the last gives
                // -1, which counts as no cramming because it is below 1. A canceled choice keeps
                // the old size.
                static const int kSizes[] = {64, 128, 256, 512, 1024, -1};
                const int choice = tools.pick("Select cram size",
                                              {"64x64", "128x128", "256x256", "512x512", "1024x1024", "Do not cram"}, 0,
                                              nullptr, nullptr);
                if (choice >= 0 && choice < 6) o.cramSize = kSizes[choice];
                break;
            }
            case 1:
                if (o.cramSize >= 1) askFloat("Clamp UVs if they tile more than N times:", o.tilingClamp, 1.0, 999999.875);
                break;
            case 2: {
                const std::string folder = folderOf(path ? path : "");
                const int choice = tools.pick("Select source path for textures",
                                              {"Use paths in .S3D", folder, "Enter another path"}, 0, nullptr, nullptr);
                if (choice == 0) o.sourcePath.clear();
                if (choice == 1) o.sourcePath = folder;
                if (choice == 2) {
                    char entered[256];
                    // Starts the entry with the present path, so it can be edited; the option
                    // changes only if the entry is confirmed.
                    std::snprintf(entered, sizeof entered, "%s", o.sourcePath.c_str());
                    if (tools.inputString("Enter source path for textures", entered, sizeof entered)) o.sourcePath = entered;
                }
                break;
            }
            case 3: {
                const int choice = tools.pick("Override source texture file extensions:",
                                              {"Use file extensions specified in .S3D", "TGA", "TIF"}, 0, nullptr, nullptr);
                if (choice == 0) o.sourceFormat.clear();
                if (choice == 1) o.sourceFormat = "TGA";
                if (choice == 2) o.sourceFormat = "TIF";
                break;
            }
            case 4:
                o.preserveParts = !o.preserveParts;
                break;
            case 5: {
                SVector minimum, maximum, scale;
                meshBounds(mesh, minimum, maximum);
                // The mesh is not scaled until the dialogue is over, so the box shown is the
                // file's own size and a new scale replaces the earlier one instead of multiplying
                // it.
                if (askScale(minimum, maximum, scale, lastScaleChoice)) o.scale = scale;
                break;
            }
            case 6:
                if (parts) o.weldVertices = !o.weldVertices;
                break;
            case 7:
                if (weld) askFloat("Enter vertex distance tolerance", o.vertexTolerance, 0.0, 999999.875);
                break;
            case 8:
                if (weld) askFloat("Enter face normal tolerance.  Use 180 to ignore poly normals", o.normalTolerance, 0.0, 180.0);
                break;
            case 9:
                // Welding across parts needs welding turned on, parts that are kept, and more than
                // one of them; otherwise the row only shows why it has no effect.
                if (weld && o.preserveParts && parts) o.weldAcrossParts = !o.weldAcrossParts;
                break;
            case 10:
                if (frames) o.discardExtraFrames = !o.discardExtraFrames;
                break;
            case 12:
                return true;
            default:
                if (row < 0) return false;
                break;
        }
    }
}

// Returns 1 when the model was filled, 0 when the dialogue was canceled or cramming returned
// false, and -1 on an error. The message buffer must hold at least kMessageSize characters. Null
// options bring up the dialogue. The model itself is not touched until the last step, so on the
// other results it keeps its contents.
int C3DModel::importFromS3D(const char* path, char* message, const SImportOptions* given) {
    message[0] = 0;
    CEdMesh mesh;
    if (!mesh.importS3D(path, message)) return -1;
    SImportOptions options;
    if (given) {
        options = *given;
    } else {
        // Lives as long as the dialogue, so askScale gets the same variable on each visit to the
        // scale row.
        int lastScale = 7;
        if (!askImportOptions(mesh, path, options, lastScale)) {
            std::snprintf(message, kMessageSize, "%s", "Canceled");
            return 0;
        }
    }
    if (!options.preserveParts) makeSinglePart(mesh);
    if (options.discardExtraFrames && mesh.frameCount() > 1) mesh.setFrameCount(1);
    // Scaling comes before optimizing, so the vertex tolerance applies to the scaled size: at
    // scale 0.5, vertices 0.02 apart in the file are 0.01 apart when they are compared.
    mesh.scale(options.scale);
    for (int m = 0; m < mesh.materialCount(); ++m) {
        rebuildTextureName(mesh.material(m).texture, sizeof mesh.material(m).texture, options);
        rebuildTextureName(mesh.material(m).heightMap, sizeof mesh.material(m).heightMap, options);
    }
    // Comes after the names were rebuilt, so the search starts from the final paths.
    mesh.findHeightMaps();
    // Made before the first change to the CEdMesh settings below and kept to the end, so
    // optimizing and converting still run under the import's own values.
    SSavedMeshSettings saved;
    if (options.cramSize < 1) {
        // Keeping each texture's own name and giving one base name for them exclude each other.
        if (options.keepSourceNames && !options.cramBaseName.empty()) {
            GTFO("Specified to use original texture names, but also gave a cram base name!");
            return -1;
        }
        if (!writeEightBitTextures(mesh, options, message)) return -1;
    } else {
        // Crammed pages take neither naming option, so callers that cram must leave both unset.
        if (options.keepSourceNames || !options.cramBaseName.empty()) {
            GTFO("Fix this!");
            return -1;
        }
        CEdMesh::cramPageSize = options.cramSize;
        CEdMesh::cramExtra = options.cramOption;
        if (!mesh.cram(nullptr, message)) return 0;
    }
    // -1 stands for no welding, because 0 is a tolerance the user may enter. These settings have
    // to be in place before optimize is called.
    CEdMesh::weldTolerance = options.weldVertices ? options.vertexTolerance : -1.0f;
    CEdMesh::weldAcrossParts = options.weldAcrossParts;
    CEdMesh::setNormalTolerance(options.normalTolerance);
    mesh.optimize();
    fromEdMesh(mesh);
    return 1;
}

namespace modelimport {

const char* const kBatchHelp[] = {
    "BATCH IMPORT",
    "",
    "Batch imports automates the process of importing S3D",
    "files and saving them to SMF.  To use batch import:",
    "",
    "   * You must create a simple text file containing",
    "     the filenames of all the .S3D files you wish to",
    "     import",
    "   * The textures for the models MUST be in the directories",
    "     listed in the .S3D file.",
    "   * The output .SMF and .TIF files will use the same filename",
    "     as the input .S3D files (except for the extension)",
    "",
    "Your text file is a simple tab delimited text file,",
    "and can easily be entered using a text editor, or exported",
    "from a spreadsheet.  Each line in the file will describe",
    "a single model to be imported.  The format of each line is:",
    "",
    "s3dFilename<tab>cramSize<tab>modelHeight",
    "",
    "s3dFilename   Specifies the FULL path of the S3D file",
    "              to be imported",
    "cramSize      Specifies the output cram size.",
    "modelHeight   Specifies that the model should undergo standard",
    "              scaling and ground biasing.  modelHeight specifies",
    "              the high of the model, in feet.",
    "",
    "              If you do not wish for the model to be scaled or",
    "              biased, enter 0 for this field.",
};

// The format must take the number first and the text second. It may leave out the text, as printf
// ignores spare arguments.
std::string formatted(const char* format, int number, const char* text) {
    char line[640];
    std::snprintf(line, sizeof line, format, number, text);
    return line;
}

// Imports one list line's model and saves it beside its S3D file as ".smf".
void importListedModel(const SBatchLine& entry, std::vector<std::string>& results) {
    char message[kMessageSize] = {};
    C3DModel model;
    CSimpleModelEditor editor(model);
    SImportOptions options;
    // A listed model always ends up as a single part with a single frame.
    options.preserveParts = false;
    options.discardExtraFrames = true;
    options.cramSize = entry.cramSize;
    // Ties the naming to the cram size, since the import refuses kept names together with
    // cramming.
    options.keepSourceNames = entry.cramSize < 1;
    // When this folder is not empty, it replaces the one in each texture name, so the textures are
    // read from beside the S3D file.
    options.sourcePath = folderOf(entry.name.c_str());
    const int imported = model.importFromS3D(entry.name.c_str(), message, &options);
    // The results are rows of three tabbed columns: status, line number, text. The line number
    // stays empty here because the caller's row before it already shows it.
    if (imported < 0) {
        results.push_back(std::string("ERROR\t\t") + message);
        return;
    }
    if (imported == 0) {
        results.emplace_back("WARNING\t\tUser canceled");
        return;
    }
    char line[320];
    if (entry.height > 0.0f) {
        SVector minimum, maximum;
        editor.modelBounds(minimum, maximum);
        const double height = maximum.y - minimum.y;
        // Guards the division: a flat or empty model has no height to scale from. Otherwise a
        // model 5 high with 20 asked for gets the factor 4 on all axes, which keeps its
        // proportions.
        if (height > 0.0) {
            const double factor = entry.height / height;
            editor.scaleModel(SVector(factor, factor, factor));
            std::snprintf(line, sizeof line, "\t\tScaled to height %g", static_cast<double>(entry.height));
            results.emplace_back(line);
        } else {
            results.emplace_back("WARNING\t\tNothing to scale, or model is flat");
        }
        // Measured again because scaling moved the bounds. For x from -3 to 5 the shift is -1,
        // giving -4 to 4; z is centered the same way, and y is raised or lowered until the lowest
        // point is at 0. A model too flat to scale is still moved.
        editor.modelBounds(minimum, maximum);
        editor.biasModel(SVector(-(minimum.x + maximum.x) / 2, -minimum.y, -(minimum.z + maximum.z) / 2));
        results.emplace_back("\t\tRecentered and ground biased");
    }
    char smf[kMaxPath];
    std::snprintf(smf, sizeof smf, "%s", entry.name.c_str());
    replaceExtension(smf, "smf");
    editor.model().save(smf);
    std::snprintf(line, sizeof line, "\t\tSaved to %s", smf);
    results.emplace_back(line);
}

}  // namespace modelimport

// Returns false only if the list can't be opened; a bad line or a failed import is reported in the
// results and the run goes on. One pass of the loop stands for one line of the file, so the
// numbers match what a text editor shows.
bool runBatchList(const char* listPath, std::vector<std::string>& results) {
    IModelTools& tools = modelTools();
    std::FILE* file = openFileInFolder("", listPath, "rb");
    if (!file) return false;
    char raw[514];
    for (int lineNumber = 1; std::fgets(raw, sizeof raw, file); ++lineNumber) {
        std::string text = raw;
        // A longer line goes on in the next read: the rest is dropped.
        if (!text.empty() && text.back() != '\n' && !std::feof(file)) {
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
        std::size_t first = 0, last = text.size();
        while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
        // The file is read in binary mode, so a carriage return may still be at the end; trimming
        // takes it off with the newline. Blank lines are skipped but still counted.
        text = text.substr(first, last - first);
        if (text.empty()) continue;
        SBatchLine entry;
        if (!parseBatchLine(text.c_str(), entry)) {
            results.push_back(formatted("ERROR\tLine %d\tError parsing file", lineNumber, ""));
            continue;
        }
        tools.showStatus(formatted("Line %d: %s", lineNumber, entry.name.c_str()).c_str());
        // Escape is looked at between models, so one already being imported is finished first.
        // Waiting for the key to be let go keeps this press from also closing the results list.
        if (tools.escapeHeld()) {
            while (tools.escapeHeld()) tools.showStatus("OK, let go of ESCAPE now.");
            results.emplace_back("");
            results.emplace_back("\t\tUSER CANCELED");
            break;
        }
        results.push_back(formatted("\tLine %d\t%s", lineNumber, entry.name.c_str()));
        importListedModel(entry, results);
    }
    std::fclose(file);
    return true;
}

void batchImport() {
    IModelTools& tools = modelTools();
    const int choice = tools.pick("Batch import.", {"Let's do it.", "What is batch import?"}, 0, nullptr, nullptr);
    if (choice < 0) return;
    // Closing the help leads on to the file choice, not back to the question.
    if (choice == 1)
        tools.pick("Help on batch import", std::vector<std::string>(std::begin(kBatchHelp), std::end(kBatchHelp)), 0,
                   "I knew that.", "");
    char path[256] = {};
    if (!tools.browseFile("Select txt file containing list of models", "*.txt", path) || !path[0]) return;
    std::vector<std::string> results;
    if (!runBatchList(path, results)) {
        char text[320];
        std::snprintf(text, sizeof text, "Can't open %s", path);
        tools.showError(text);
        return;
    }
    tools.pick("Results.", results, 0, nullptr, "");
    // Each import has put back the page size it found, so this sets it to -1 whatever it was
    // before the batch. The early returns above leave it alone.
    CEdMesh::cramPageSize = -1;
}
