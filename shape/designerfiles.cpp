/*
 * Loads, saves and imports the designer's model, with designerModel as the one place where the
 * result ends up. loadDesignerModel() picks a reader by extension. The text readers fill the model
 * directly and return false with a message in error, so their callers reset the half-filled model
 * before they show it. Text files are read strictly line by line, so a reader has to consume each
 * line in the order in which it was written. Normals are not stored in the .MDL and .S3D texts and
 * are computed once vertices and polygons are in place.
 */
#include "shape/designerfiles.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "core/models/multipartmodel.h"
#include "engine/filefuncs.h"
#include "platform/paths.h"
#include "shape/designer.h"
#include "shape/designerprompt.h"
#include "shape/designertextures.h"
#include "shape/displaylist.h"
#include "shape/edtools.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// Node numbers are written as int32 (the left child of n is 2n): deeper trees cannot be named.
constexpr int kMaxTreeDepth = 30;
// The largest texture coordinate kept on loading, just under 256, so that its whole part is at
// most 255.
constexpr float kMaxTexel = 255.99974f;

// The attribute lets the compiler check the arguments against the format. Text past 511 characters
// is cut.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// One line without its end; false at the end of the file.
bool readLine(std::FILE* file, char* line, int size) {
    if (!std::fgets(line, size, file)) return false;
    const std::size_t length = std::strlen(line);
    // No '\n' means that the line was longer than the buffer or was the last one in the file.
    // Without the skipping, the rest of a long line would be read as the next record and shift all
    // that follows.
    if (length && line[length - 1] != '\n') {
        int c;  // the rest of an over-long line goes with it
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    // Cutting at the first '\r' or '\n' makes lines with DOS and with Unix ends read alike.
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

// The line is used up even if it holds no number, and value then stays as it was. Callers set
// their default before the call.
bool readInt(std::FILE* file, int& value) {
    char line[256];
    return readLine(file, line, sizeof line) && std::sscanf(line, "%d", &value) == 1;
}

// A count line of a model; past the table's limit false with the "Too many" message. A
// negative count reads as none.
bool readCount(std::FILE* file, int limit, const char* what, const char* model, int& count, std::string& error) {
    // An empty or unreadable line leaves this 0 in place and so counts as none.
    count = 0;
    readInt(file, count);
    if (count > limit) {
        error = formatted("Too many %s in %s (%d, max is %d)", what, model, count, limit);
        return false;
    }
    count = std::max(count, 0);
    return true;
}

// -3 becomes 0, 300 becomes kMaxTexel and 12.5 stays. The test is written as "not >= 0" because
// each comparison with NaN is false.
float clampedTexel(float value) {
    if (!(value >= 0)) return 0;  // below 0 or not a number
    return value > 255.999741f ? kMaxTexel : value;
}

// Splits at runs of commas, as the standard token splitter does: empty fields vanish.
std::vector<std::string> commaFields(const char* line) {
    // Since empty fields vanish, the later ones move up: "2,4,,WOOD" gives the three fields "2",
    // "4" and "WOOD".
    std::vector<std::string> fields;
    std::string field;
    for (const char* c = line;; ++c) {
        if (*c == ',' || *c == 0) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
            if (*c == 0) break;
        } else {
            field += *c;
        }
    }
    return fields;
}

// Reads a node, then its whole left subtree, then its right one. A line of six numbers is a split,
// one of three is a leaf, and anything else, or the end of the file, gives a null node. The node
// number is parsed but not used: position alone decides where a node goes.
std::unique_ptr<DesignerTreeNode> readTreeNodes(std::FILE* file, int depth, bool& tooDeep) {
    char line[256];
    if (!readLine(file, line, sizeof line)) return nullptr;
    int number = 0, kind = 0;
    float a = 0, b = 0, c = 0, d = 0;
    const int read = std::sscanf(line, "%d,%d,%f,%f,%f,%f", &number, &kind, &a, &b, &c, &d);
    if (read != 3 && read != 6) return nullptr;
    auto node = std::make_unique<DesignerTreeNode>();
    node->kind = kind;
    if (read == 3) {
        // The leaf value is read a second time as an integer, because a float can't hold every
        // int: 16777217 would come back as 16777216.
        int leaf = 0;
        std::sscanf(line, "%d,%d,%d", &number, &kind, &leaf);
        node->leaf = leaf;
        return node;
    }
    node->plane[0] = a, node->plane[1] = b, node->plane[2] = c, node->plane[3] = d;
    // The root has depth 0, so a leaf at depth 30 is still accepted, but a split there would need
    // children numbered from 2^31, past int32. That makes 31 levels in all, the number given in
    // the error message.
    if (depth >= kMaxTreeDepth) {
        tooDeep = true;
        return node;
    }
    node->left = readTreeNodes(file, depth + 1, tooDeep);
    // After the limit is hit the load fails anyway, so the right side is not read.
    if (tooDeep) return node;
    node->right = readTreeNodes(file, depth + 1, tooDeep);
    return node;
}

// Writes in the order readTreeNodes() expects: node, left, right. The root is 1 and the children
// of n are 2n and 2n + 1; long long keeps that doubling from overflowing before the cast. Kind 0
// marks a leaf and selects the short line of three numbers.
void writeTreeNodes(std::FILE* file, const DesignerTreeNode* node, long long number) {
    if (!node) return;
    if (node->kind == 0) {
        std::fprintf(file, "%d,%d,%d\n", static_cast<int>(number), 0, node->leaf);
        return;
    }
    std::fprintf(file, "%d,%d,%f,%f,%f,%f\n", static_cast<int>(number), node->kind, node->plane[0], node->plane[1],
                 node->plane[2], node->plane[3]);
    writeTreeNodes(file, node->left.get(), 2 * number);
    writeTreeNodes(file, node->right.get(), 2 * number + 1);
}

void upperCase(char* text) {
    // The cast to unsigned char is needed because toupper() is undefined for negative values,
    // which a plain char can hold for letters outside ASCII.
    for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

}  // namespace

void showDesignerError(const char* format, ...) {
    char text[kEdTextSize];
    va_list args;
    va_start(args, format);
    formatEdText(text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in a file name is not taken for a
    // format. With no gEdTools the message is dropped.
    if (gEdTools) gEdTools->showError("%s", text);
}

// Brings polygons with the same texture together, ignoring case, and puts the untextured ones
// last: "b", "", "A" becomes "A", "b", "". The sort is stable, so polygons with equal names keep
// their order.
void sortDesignerPolygonsByTexture() {
    SDesignerModel& m = designerModel;
    std::stable_sort(m.polygons, m.polygons + m.polygonCount, [](const DesignerPolygon& a, const DesignerPolygon& b) {
        if (!a.textureName[0]) return false;
        if (!b.textureName[0]) return true;
        return strcasecmp(a.textureName, b.textureName) < 0;
    });
}

// The sections are vertices, polygons with their corners, part names, a part for each polygon, a
// colour for each polygon and the tree, as writeDesignerModelText() writes them. On false the
// model is partly filled and the caller must reset it; the caller also closes the file.
bool readDesignerModelText(std::FILE* file, const char* name, std::string& error) {
    SDesignerModel& m = designerModel;
    resetDesignerModelForLoad();
    setDesignerName(m.modelName, name);
    char line[512];
    int vertices = 0;
    if (!readCount(file, kDesignerMaxVertices, "vertices", m.modelName, vertices, error)) return false;
    for (int i = 0; i < vertices; ++i) {
        DesignerVertex v;
        // v starts at zero for each vertex, so a missing or unreadable line gives a point at the
        // origin instead of an error.
        if (readLine(file, line, sizeof line)) std::sscanf(line, "%f,%f,%f", &v.x, &v.y, &v.z);
        m.vertices[i] = v;
    }
    m.vertexCount = vertices;
    int polygons = 0;
    if (!readCount(file, kDesignerMaxPolygons, "polygons", m.modelName, polygons, error)) return false;
    for (int i = 0; i < polygons; ++i) {
        DesignerPolygon p;
        readLine(file, line, sizeof line);
        line[80] = 0;  // the header holds at most 80 characters
        const std::vector<std::string> fields = commaFields(line);
        p.kind = fields.size() > 0 ? std::atoi(fields[0].c_str()) : 0;
        const int corners = fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
        // The corner loop below writes one array entry per corner, so the count has to be checked
        // before it starts.
        if (corners < 0 || corners > kDesignerMaxCorners) {
            error = formatted("Too many corners in %s (%d, max is %d)", m.modelName, corners, kDesignerMaxCorners);
            return false;
        }
        p.vertexCount = corners;
        // An "x" in the third field stands for no texture.
        if (fields.size() > 2 && fields[2] != "x") setDesignerName(p.textureName, fields[2].c_str());
        if (fields.size() > 3) setDesignerName(p.sourceTextureName, fields[3].c_str());
        for (int k = 0; k < corners; ++k) {
            int index = 0;
            float u = 0, v = 0;
            if (readLine(file, line, sizeof line)) std::sscanf(line, "%d,%f,%f", &index, &u, &v);
            // Checked here because computeVertexNormals() uses the index to reach into the vertex
            // table. A corner line that can't be read keeps index 0, which passes if the model has
            // a vertex.
            if (index < 0 || index >= vertices) {
                error = formatted("Bad vertex index in %s (%d)", m.modelName, index);
                return false;
            }
            p.vertexIndex[k] = index;
            p.u[k] = clampedTexel(u);
            p.v[k] = clampedTexel(v);
        }
        m.polygons[i] = p;
        m.polygonCount = i + 1;
    }
    int parts = 0;
    if (!readCount(file, kDesignerMaxParts, "parts", m.modelName, parts, error)) return false;
    for (int i = 0; i < parts; ++i) {
        if (!readLine(file, line, sizeof line)) line[0] = 0;
        setDesignerPartName(i, line);
    }
    m.partCount = parts;
    for (int i = 0; i < polygons; ++i) {
        int part = 0;
        readInt(file, part);
        // With no parts there is no range to check against, but the lines are still read, or the
        // colours after them would be taken from the wrong place.
        if (parts > 0 && (part < 0 || part >= parts)) {
            error = formatted("Bad part index in %s (%d)", m.modelName, part);
            return false;
        }
        m.polygons[i].part = part;
    }
    // A file without parts puts all its polygons in part 0, which gets the name BODY; partCount
    // itself stays 0.
    if (parts == 0) {
        for (int i = 0; i < polygons; ++i) m.polygons[i].part = 0;
        setDesignerPartName(0, "BODY");
    }
    for (int i = 0; i < polygons; ++i) {
        int colour = 0;
        readInt(file, colour);
        // The file holds one colour for each polygon, and both fields start from it.
        m.polygons[i].colour = m.polygons[i].colour2 = colour;
    }
    bool tooDeep = false;
    // The tree comes last and may be missing: at the end of the file readTreeNodes() returns null
    // and the load still succeeds.
    m.tree = readTreeNodes(file, 0, tooDeep);
    if (tooDeep) {
        error = formatted("Tree too deep in %s (max is %d levels)", m.modelName, kMaxTreeDepth + 1);
        return false;
    }
    computeVertexNormals();
    return true;
}

namespace {

// What the model and the corner list both begin with.
void writeVerticesAndPolygonCount(std::FILE* file) {
    const SDesignerModel& m = designerModel;
    std::fprintf(file, "%d\n", m.vertexCount);
    for (int i = 0; i < m.vertexCount; ++i)
        std::fprintf(file, "%f,%f,%f\n", m.vertices[i].x, m.vertices[i].y, m.vertices[i].z);
    std::fprintf(file, "%d\n", m.polygonCount);
}

}  // namespace

void writeDesignerModelText(std::FILE* file) {
    const SDesignerModel& m = designerModel;
    writeVerticesAndPolygonCount(file);
    for (int i = 0; i < m.polygonCount; ++i) {
        const DesignerPolygon& p = m.polygons[i];
        if (p.sourceTextureName[0])
            std::fprintf(file, "%d,%d,%s,%s\n", p.kind, p.vertexCount, p.textureName, p.sourceTextureName);
        else if (p.textureName[0])
            std::fprintf(file, "%d,%d,%s\n", p.kind, p.vertexCount, p.textureName);
        else
            std::fprintf(file, "%d,%d,x\n", p.kind, p.vertexCount);
        for (int k = 0; k < p.vertexCount && k < kDesignerMaxCorners; ++k)
            std::fprintf(file, "%d,%f,%f\n", p.vertexIndex[k], p.u[k], p.v[k]);
    }
    std::fprintf(file, "%d\n", m.partCount);
    for (int i = 0; i < m.partCount; ++i) std::fprintf(file, "%s\n", m.partNames[i]);
    for (int i = 0; i < m.polygonCount; ++i) std::fprintf(file, "%d\n", m.polygons[i].part);
    for (int i = 0; i < m.polygonCount; ++i) std::fprintf(file, "%d\n", m.polygons[i].colour);
    writeTreeNodes(file, m.tree.get(), 1);
}

namespace {

// A file that can't be opened leaves the current model alone. Once reading starts the old model is
// gone, so a failed read ends with a reset model.
int loadMdl(const char* name) {
    std::FILE* file = openFileInFolder("models", name, "rt");
    if (!file) {
        showDesignerError("Can't open models\\%s", name);
        return 0;
    }
    std::string error;
    const bool read = readDesignerModelText(file, name, error);
    std::fclose(file);
    if (!read) {
        resetDesignerModelForLoad();
        showDesignerError("%s", error.c_str());
        return 0;
    }
    return 1;
}

int loadSmf(const char* name) {
    // The simple model's reader stops the program on a missing file: a name typed wrong is
    // reported as the .MDL reader reports it.
    if (!fileExists("models", name)) {
        showDesignerError("Can't open models\\%s", name);
        return 0;
    }
    // The nothrow form gives null when memory runs out, so that GTFO_AT reports it instead of an
    // exception.
    auto* model = new (std::nothrow) C3DModel;
    if (!model) GTFO_AT("DESIGN", __LINE__, "Out of memory loading SMF file");
    model->load(name);
    model->toDesigner();
    delete model;
    designerModel.gouraud = 1;
    // Has to follow toDesigner(), which fills in the geometry that the normals are computed from.
    computeVertexNormals();
    designerModel.vertexReducerPasses = designerModel.polygonReducerPasses = 0;
    setDesignerName(designerModel.modelName, name);
    return 1;
}

// A dot counts only after the last slash of either kind: "MAPS.V2\BOX" has no extension,
// "MAPS.V2\BOX.BIN" has ".BIN". The result points into name, or to an empty string.
const char* extensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::max(std::strrchr(name, '\\'), std::strrchr(name, '/'));
    return dot && (!slash || dot > slash) ? dot : "";
}

}  // namespace

int loadDesignerModel(const char* given) {
    if (gEdTools) gEdTools->showStatus("Loading model...");
    char name[kMaxPath];
    std::snprintf(name, sizeof name, "%s", given ? given : "");
    // Upper case first, so the plain comparisons below match an extension typed in any case. An
    // extension they don't know is read as .MDL text.
    upperCase(name);
    const char* extension = extensionOf(name);
    if (!std::strcmp(extension, ".BIN") || !std::strcmp(extension, ".S3D")) {
        const int loaded = !std::strcmp(extension, ".BIN") ? loadBinary(name) : importS3D(name);
        // A failed load leaves the model's name and reducer counts untouched here.
        if (loaded) {
            designerModel.vertexReducerPasses = designerModel.polygonReducerPasses = 0;
            setDesignerName(designerModel.modelName, name);
        }
        return loaded;
    }
    if (!std::strcmp(extension, ".SMF")) return loadSmf(name);
    return loadMdl(name);
}

bool saveDesignerModel(const char* name) {
    // The sort changes the order in designerModel too, not just in the file.
    sortDesignerPolygonsByTexture();
    std::FILE* file = openFileInFolder("models", name, "wt");
    if (!file) {
        designerText(0, 22, "FILE ERROR! Nothing changed!");
        // Holds the message on the screen until a key is pressed.
        designerWaitKey();
        return false;
    }
    writeDesignerModelText(file);
    std::fclose(file);
    return true;
}

// Writes geometry without textures: the vertices, then for each polygon its corner count and
// indices on one line, such as "4,0,1,2,3" for a quad. A file that can't be opened goes to
// GTFO_AT, where saveDesignerModel() would return false.
void writeInputList() {
    std::FILE* file = openFileInFolder("models", "input.lst", "wt");
    if (!file) GTFO_AT("DESIGN", __LINE__, "Unable to open input.lst");
    const SDesignerModel& m = designerModel;
    writeVerticesAndPolygonCount(file);
    for (int i = 0; i < m.polygonCount; ++i) {
        const DesignerPolygon& p = m.polygons[i];
        std::fprintf(file, "%d", p.vertexCount);
        for (int k = 0; k < p.vertexCount && k < kDesignerMaxCorners; ++k) std::fprintf(file, ",%d", p.vertexIndex[k]);
        std::fprintf(file, "\n");
    }
    std::fclose(file);
}

// ---- .S3D import ----

bool refreshTextureIntoArt(const char* folder, const char* name, std::string& error) {
    // A texture is up to three files with one base name: for "wood.raw" these are wood.raw,
    // wood.act and wood.opa. The first two are required. They are copied in this order, so a
    // failure at .act leaves the .raw already copied.
    static const char* const kExtensions[] = {".raw", ".act", ".opa"};
    char base[kMaxFileName] = {};
    splitPath(name, nullptr, nullptr, base, nullptr);
    for (const char* extension : kExtensions) {
        char source[kMaxPath * 2], destination[kMaxPath];
        std::snprintf(source, sizeof source, "%s%s%s", folder, base, extension);
        std::snprintf(destination, sizeof destination, "art\\%s%s", base, extension);
        const bool optional = !std::strcmp(extension, ".opa");
        // Only files of the program folder are taken: the path comes from a file made elsewhere.
        std::string disk;
        bool inside = false;
        // A relative path is resolved to its place on disk. An absolute one is used as it stands,
        // but only without a parent step in the middle and if it lies inside the program folder.
        if (platform::isSafeRelativePath(source)) {
            inside = platform::resolvePath(source, disk);
        } else if (source[0] == '/' && !std::strstr(source, "/../") && !std::strstr(source, "\\..\\")) {
            disk = source;
            inside = platform::liesInsideFolder(disk);
        }
        if (!inside) {
            if (optional) continue;
            error = formatted("Can't copy %s: it lies outside the program folder", source);
            return false;
        }
        char reason[256] = {};
        const int result = copyFileIfNewer(disk.c_str(), destination, reason, sizeof reason);
        if (result < 0) {
            if (optional && result == -1) continue;  // a missing ".opa" is accepted
            // The copy's own reason is preferred to the general text. For the optional .opa a
            // failure other than a missing file is shown, yet the function still returns true.
            error = reason[0] ? reason : formatted("Can't copy %s", source);
            if (!optional) return false;
            if (gEdTools) gEdTools->showError("%s", error.c_str());
        }
    }
    return true;
}

namespace {

// Steps over a heading line. Callers ignore the result, since a file that ends here fails at the
// next record they read.
bool skipLine(std::FILE* file) {
    char line[512];
    return readLine(file, line, sizeof line);
}

}  // namespace

bool readS3DText(std::FILE* file, const char* path, int refresh, const char* sourceFolder, bool interactive,
                 std::string& error) {
    // The sections are version, counts, parts, textures, triangles and vertices, each after a
    // heading line; the textures' heading is expected only if there are textures. The model is not
    // reset here: importS3D() does so before the call and again after a failure.
    SDesignerModel& m = designerModel;
    const std::string corrupt = formatted("%s is corrupt.", path);
    char line[512];
    int version = 0;
    skipLine(file);
    if (!readLine(file, line, sizeof line) || std::sscanf(line, "%d", &version) != 1) {
        error = corrupt;
        return false;
    }
    if (version != 103) {
        error = formatted("Invalid .S3D version: %d, we can only handle files version of %d", version, 103);
        return false;
    }
    skipLine(file);
    int textures = 0, triangles = 0, vertices = 0, parts = 0, ignored[3];
    // All seven numbers must be present, although the last three are not used.
    if (!readLine(file, line, sizeof line) ||
        std::sscanf(line, "%d,%d,%d,%d,%d,%d,%d", &textures, &triangles, &vertices, &parts, &ignored[0], &ignored[1],
                    &ignored[2]) != 7 ||
        textures < 0 || triangles < 0 || vertices < 0 || parts < 0) {
        error = corrupt;
        return false;
    }
    if (triangles > kDesignerMaxPolygons) {
        error = formatted("Too many polygons: %d, max is %d", triangles, kDesignerMaxPolygons);
        return false;
    }
    if (vertices > kDesignerMaxVertices) {
        error = formatted("Too many vertices: %d, max is %d", vertices, kDesignerMaxVertices);
        return false;
    }
    if (parts > kDesignerMaxParts) {
        error = formatted("Too many parts: %d, max is %d", parts, kDesignerMaxParts);
        return false;
    }
    if (interactive && gEdTools) gEdTools->showStatus("Reading %d parts...", parts);
    skipLine(file);
    // Triangles carry no part number; they follow in part order. With counts of 2 and 3, triangles
    // 0 and 1 belong to part 0 and triangles 2 to 4 to part 1.
    std::vector<int> partTriangles(static_cast<std::size_t>(parts));
    int total = 0;
    for (int i = 0; i < parts; ++i) {
        int a = 0, b = 0, c = 0, count = 0;
        char name[256] = {};
        // Comparing count with what is left of triangles keeps the running total within the
        // polygon limit checked above, and can't overflow as total + count could. A part name
        // needs at least one character, or the line counts as corrupt.
        if (!readLine(file, line, sizeof line) ||
            std::sscanf(line, "%d,%d,%d,%d,\"%255[^\"]\"", &a, &b, &c, &count, name) != 5 || count < 0 ||
            count > triangles - total) {
            error = corrupt;
            return false;
        }
        total += count;
        partTriangles[static_cast<std::size_t>(i)] = count;
        setDesignerPartName(i, name);
    }
    m.partCount = parts;
    std::vector<std::string> names;  // file name and extension, cut to the name fields
    if (textures > 0) {
        if (interactive && gEdTools) gEdTools->showStatus("Reading %d textures...", textures);
        skipLine(file);
        names.resize(static_cast<std::size_t>(textures));
        const bool progress = interactive && gEdTools && refresh != kRefreshNone;
        if (progress) gEdTools->openPercentageWindow("Refreshing textures into art directory", 0);
        for (int i = 0; i < textures; ++i) {
            if (!readLine(file, line, sizeof line)) {
                if (progress) gEdTools->closeWindow();
                error = corrupt;
                return false;
            }
            line[259] = 0;
            char folder[kMaxDir] = {}, base[kMaxFileName] = {}, extension[kMaxExtension] = {}, drive[kMaxDrive] = {};
            splitPath(line, drive, folder, base, extension);
            char fileName[kMaxPath];
            std::snprintf(fileName, sizeof fileName, "%s%s", base, extension);
            // One place of the name field is left for the terminating zero.
            names[static_cast<std::size_t>(i)] = std::string(fileName).substr(0, kDesignerNameLength - 1);
            if (refresh != kRefreshNone) {
                char from[kMaxPath * 2];
                std::snprintf(from, sizeof from, "%s%s", refresh == kRefreshFromPaths ? drive : "",
                              refresh == kRefreshFromPaths ? folder : (sourceFolder ? sourceFolder : ""));
                std::string copyError;
                // A texture that can't be copied does not stop the import; the polygons still get
                // its name.
                if (!refreshTextureIntoArt(from, fileName, copyError) && gEdTools && interactive)
                    gEdTools->showError("%s", copyError.c_str());
                if (progress) gEdTools->updatePercentageWindow(i + 1, textures, nullptr);
            }
        }
        if (progress) {
            gEdTools->updatePercentageWindow(textures, textures, nullptr);
            gEdTools->closeWindow();
        }
    }
    skipLine(file);
    m.polygonCount = 0;
    for (int part = 0; part < parts; ++part) {
        for (int t = 0; t < partTriangles[static_cast<std::size_t>(part)]; ++t) {
            int texture = 0, index[3] = {};
            float u[3] = {}, v[3] = {};
            if (!readLine(file, line, sizeof line) ||
                std::sscanf(line, "%d,%d,%f,%f,%d,%f,%f,%d,%f,%f", &texture, &index[0], &u[0], &v[0], &index[1], &u[1],
                            &v[1], &index[2], &u[2], &v[2]) != 10) {
                error = corrupt;
                return false;
            }
            DesignerPolygon p;
            p.vertexCount = 3;
            p.part = part;
            for (int k = 0; k < 3; ++k) {
                // The vertices come after the triangles in the file, so an index is checked
                // against the count from the header.
                if (index[k] < 0 || index[k] >= vertices) {
                    error = formatted("Bad vertex index in %s (%d)", path, index[k]);
                    return false;
                }
                p.vertexIndex[k] = index[k];
                p.u[k] = u[k];
                p.v[k] = v[k];
            }
            // A negative texture number means a plain polygon, kind 1. With 2 textures, 0 and 1
            // are valid and 2 is an error.
            if (texture < 0) {
                p.kind = 1;
            } else if (texture >= textures) {
                error = formatted("Bad texture index in %s (%d)", path, texture);
                return false;
            } else {
                p.kind = 2;
                setDesignerName(p.textureName, names[static_cast<std::size_t>(texture)].c_str());
                setDesignerName(p.sourceTextureName, names[static_cast<std::size_t>(texture)].c_str());
            }
            m.polygons[m.polygonCount++] = p;
        }
    }
    skipLine(file);
    for (int i = 0; i < vertices; ++i) {
        DesignerVertex vertex;
        if (!readLine(file, line, sizeof line) ||
            std::sscanf(line, "%f,%f,%f", &vertex.x, &vertex.y, &vertex.z) != 3) {
            error = corrupt;
            return false;
        }
        m.vertices[i] = vertex;
    }
    m.vertexCount = vertices;
    if (interactive && gEdTools) gEdTools->showStatus("Computing vertex normals...");
    computeVertexNormals();
    return true;
}

// A name with a drive or folder is opened as given, and the user is asked how to refresh the
// textures. A bare name is opened in the models folder and no textures are refreshed.
int importS3D(const char* name) {
    SDesignerModel& m = designerModel;
    char drive[kMaxDrive] = {}, folder[kMaxDir] = {}, base[kMaxFileName] = {}, extension[kMaxExtension] = {};
    splitPath(name, drive, folder, base, extension);
    const bool located = drive[0] || folder[0];
    std::FILE* file = nullptr;
    int refresh = kRefreshNone;
    char source[261] = {};
    if (located) {
        file = platform::openResolved(name, "rt");
        if (!file) showDesignerError("Can't open %s", name);
        for (;;) {
            CPickList list;
            // The position picked is compared with the kRefresh constants, so the order of these
            // entries has to match their values.
            list.add("Do not refresh textures");
            list.add("Refresh textures from paths specified in .s3d file");
            list.add("Refresh textures from a directory");
            refresh = list.pick("Refresh textures into art directory", 0, 0);
            if (refresh != kRefreshFromFolder) break;
            std::snprintf(source, sizeof source, "%s%s", drive, folder);
            // Leaving the folder prompt without an answer goes back to the list instead of ending
            // the import.
            if (inputString("Specify source directory containing textures", source, sizeof source, 0)) {
                char d[kMaxDrive] = {}, f[kMaxDir] = {};
                splitPath(source, d, f, nullptr, nullptr);
                // Just the drive and folder are kept, as file names are appended directly to
                // source: "C:\TEX\WOOD.RAW" becomes "C:\TEX\".
                std::snprintf(source, sizeof source, "%s%s", d, f);
                break;
            }
        }
        // A negative pick means that the list was cancelled; the file may already be open by then
        // and has to be closed.
        if (refresh < 0 || !file) {
            if (file) std::fclose(file);
            return 0;
        }
    } else {
        file = openFileInFolder("models", name, "rt");
        if (!file) {
            showDesignerError("Can't open models\\%s", name);
            return 0;
        }
    }
    // Reset only now that the file is open, so a wrong name or a cancelled list leaves the current
    // model in place.
    resetDesignerModelForLoad();
    std::snprintf(m.modelName, sizeof m.modelName, "%s%s", base, extension);
    std::string error;
    // The joined path is a temporary that lives until the call has returned, so its c_str() stays
    // valid while the file is read.
    const bool read = readS3DText(file, located ? name : (std::string("models\\") + name).c_str(), refresh, source,
                                  true, error);
    std::fclose(file);
    if (!read) {
        resetDesignerModelForLoad();
        showDesignerError("%s", error.c_str());
        return 0;
    }
    if (gEdTools) gEdTools->showStatus("Imported %s OK...", m.modelName);
    return 1;
}

// ---- the shared commands ----

void loadModelCommand() {
    char name[41];
    if (!designerAsk("Model name to load : ", name)) return;
    // A short name without a dot is taken as .MDL. Typing the extension, as in "barbox.bin", is
    // how another format is chosen.
    completeDesignerFileName(name, sizeof name, ".MDL");
    // The texture check runs over the loaded model, so it is skipped when the load fails.
    if (loadDesignerModel(name)) checkTextures("art", 0);
}

void saveModelCommand() {
    char name[41];
    if (!designerAsk("Model name to save : ", name)) return;
    completeDesignerFileName(name, sizeof name, ".MDL");
    // The result can be ignored because saveDesignerModel() shows its own message on failure.
    saveDesignerModel(name);
}
