// The aircraft model's tools: the S3D import, the editor menu and the keyframe viewer.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/matrix.h"
#include "core/models/aircraftmodel.h"
#include "core/models/modeltools.h"
#include "core/models/multipartmodel.h"
#include "core/models/s3dfile.h"
#include "core/models/simplepart.h"
#include "engine/draw2d.h"
#include "engine/filefuncs.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "engine/renderer.h"
#include "engine/text2d.h"
#include "engine/vertex.h"
#include "support/gtfo.h"
#include "wincore/clock.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// The length of each part's key arrays; an imported file must have exactly this many frames.
constexpr int kFrames = CAircraftModel::kKeyframes;

// The inverse of the transform setFromAnglesAndPosition builds of the pose.
SXform inverseOfPose(const SVector& position, const SVector& orientation) {
    // With a zero position this is a pure rotation, whose inverse is its transpose, so no general
    // matrix inversion is needed.
    SXform pose;
    pose.setFromAnglesAndPosition(SVector{}, orientation);
    SXform result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) result.m[i][j] = pose.m[j][i];
    // The inverse's translation is the position turned by the inverse rotation and negated.
    // Without any turn, position (10,0,0) gives -10 in x, which brings a point at the part's
    // origin back to zero.
    for (int i = 0; i < 3; ++i)
        result.m[i][3] = -static_cast<float>(result.m[i][0] * position.x + result.m[i][1] * position.y +
                                             result.m[i][2] * position.z);
    return result;
}

SXform poseOf(const SVector& position, const SVector& orientation) {
    SXform pose;
    pose.setFromAnglesAndPosition(position, orientation);
    return pose;
}

SXform followedBy(const SXform& first, const SXform& second) {
    // Returns the product as a value, so that it can be nested in the calls of makeKeysRelative().
    SXform result;
    first.multiply(result, second);
    return result;
}

// Letter case counts here, unlike in isTransparentName(), so names must be in lower case before
// they are compared with lower-case prefixes.
bool beginsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

bool isTransparentName(const char* name) {
    return strncasecmp(name, "GLASS", 5) == 0 || strncasecmp(name, "LIGHT", 5) == 0;
}

bool isEnvironmentMappedName(const char* name) {
    // Prefixes, not whole names: "flapleft" matches "flap". "glasse" takes the exterior glass and
    // leaves out names such as "glassi".
    static const char* const kPrefixes[] = {"body",   "geard",    "aileron",  "elevator", "rudder",
                                            "flap",   "glasse",   "rotormast", "airbrake", "thrustre"};
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes), [&](const char* p) { return beginsWith(name, p); });
}

bool containsUpper(const char* name, const char* upperWord) {
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. Only the name is converted, so upperWord must already be in upper case.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(upperWord) != std::string::npos;
}

// The attribute makes the compiler check the arguments against the format, as it does for printf.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 511 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// What the import reads of the file before the model changes.
struct SS3DAircraft {
    // The name and parent lists hold one entry for each part, and the two pose lists hold parts
    // times 31 entries once reading succeeds.
    int parts = 0;
    std::vector<std::string> names;
    std::vector<int> parents;
    std::vector<SVector> positions, orientations;  // frame by frame, part by part
};

// Reads and checks the file; the message of the first fault, or empty. refused is set for a
// fault that leaves the model as it was.
std::string readS3DAircraft(CS3DLines& in, SS3DAircraft& out, bool& refused) {
    // Goes through the file once from top to bottom, filling out as it goes, so after an error out
    // may be partly filled and must not be used. With refused set the caller keeps its model; any
    // other message makes it free the parts.
    refused = false;
    std::string_view line;
    in.skip(1);
    int version = 0;
    if (!in.next(line) || scanS3DFields(line, "d", &version, nullptr) != 1 || version != 103)
        return "Version of S3D must be 103";
    in.skip(1);
    int counts[7] = {};
    if (!in.next(line) || scanS3DFields(line, "d,d,d,d,d,d,d", counts, nullptr) != 7) return "Unable to scan in info";
    // Only the counts needed by name are taken out here; entries 5 and 6 serve further down to
    // compute how many lines to pass over.
    const int textures = counts[0], vertices = counts[2], parts = counts[3], frames = counts[4];
    // The model's key arrays have a fixed number of frames, so a shorter or longer animation can't
    // be stored.
    if (frames != kFrames) return "Frame count must be 31 frames";
    // The model holds 100 parts; a larger file is refused before anything changes.
    if (parts > CAircraftModel::kMaxParts) {
        refused = true;
        return formatted("The model has %d parts, at most %d can be imported", parts, CAircraftModel::kMaxParts);
    }
    // At least one part is needed, since the code below relies on part 0 being there as the root.
    if (parts < 1) return "Unable to scan in info";
    out.parts = parts;
    in.skip(1);
    std::vector<int> triangles;
    for (int i = 0; i < parts; ++i) {
        int integers[4] = {};
        std::string name;
        if (!in.next(line) || !scanS3DPartLine(line, false, integers, name))
            return formatted("Corrupt reading part %d of %d", i, parts);
        // Part 0 is renamed instead of refused: a first part called "Fuselage" becomes "body"
        // after a warning. makeKeysRelative() finds the root by this name.
        if (i == 0 && strcasecmp(name.c_str(), "body") != 0) {
            modelTools().showWarning(
                formatted("The root part must be named 'body' - changing part '%s' name to 'body'", name.c_str()).c_str());
            name = "body";
        }
        // Names are kept in 32-character buffers, so 31 characters and the terminator are the most
        // that fit.
        if (name.size() > 31) {
            modelTools().showWarning(formatted("Part %s is over 32 characters. Truncating name.", name.c_str()).c_str());
            name.resize(31);
        }
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.names.push_back(name);
        // Kept because the polygon list has no part markers; it simply runs through the parts in
        // order, each with this many lines.
        triangles.push_back(integers[3]);
    }
    in.skip(1);
    for (int t = 0; t < textures; ++t)
        if (!in.next(line) || line.empty()) return formatted("Texture list corrupt at texture %d", t);
    in.skip(1);
    // Counts on across the parts, so the message gives the line's place in the whole list.
    int poly = 0;
    for (int i = 0; i < parts; ++i)
        for (int t = 0; t < triangles[static_cast<std::size_t>(i)]; ++t, ++poly) {
            int ints[4];
            float floats[6];
            // The fields are checked and dropped. The geometry itself is loaded later through the
            // designer tools, once the file has proved readable.
            if (!in.next(line) || scanS3DFields(line, "d,d,f,f,d,f,f,d,f,f", ints, floats) != 10)
                return formatted("Poly %d is corrupt", poly);
        }
    in.skip(1);
    for (int v = 0; v < vertices; ++v) {
        float xyz[3];
        if (!in.next(line) || scanS3DFields(line, "f,f,f", nullptr, xyz) != 3)
            return formatted("Error parsing vertex %d", v);
    }
    // Computed in 64 bits: at 100 million vertices, 30 lines each come to 3 billion, more than an
    // int holds.
    in.skip(30 * std::int64_t{vertices});
    in.skip(2 + std::int64_t{counts[5]} + 5 * std::int64_t{counts[6]});

    bool tree = false, poses = false;
    if (!in.next(line) || line.empty()) return "No 'partTree' extension found";
    // Each round handles one extension, a header with a line count followed by that many lines.
    // Their order is free, and the loop ends at an empty line or the end of the file.
    do {
        const std::string header(line.substr(0, 255));
        std::string name;
        int lineCount = 0;
        if (!scanS3DExtensionHeader(header, name, lineCount))
            return formatted("Error parsing extension header: '%s'", header.c_str());
        if (sameS3DName(name, "partTree")) {
            if (lineCount != parts) return formatted("partTree extension has %d lines, expecting %d", lineCount, parts);
            out.parents.assign(static_cast<std::size_t>(parts), -1);
            for (int i = 0; i < parts; ++i) {
                // A line that is absent or unreadable leaves -1, the mark of a root; the check
                // below then refuses it for any part but 0.
                int parent = -1;
                if (in.next(line)) scanS3DFields(line, "d", &parent, nullptr);
                out.parents[static_cast<std::size_t>(i)] = parent < 0 ? -1 : parent;
            }
            // One root, part 0, and every chain reaching it: anything else is refused before
            // the model changes.
            bool oneRoot = out.parents[0] == -1;
            // Climbs from each part towards part 0. With parents -1, 0, 1, part 2 goes to 1 and
            // then 0 and passes. With -1, 2, 1, parts 1 and 2 lead to each other; the step limit
            // ends the climb away from 0 and the file is refused.
            for (int i = 1; i < parts && oneRoot; ++i) {
                int at = i;
                for (int steps = 0; at > 0 && steps <= parts; ++steps) {
                    const int parent = out.parents[static_cast<std::size_t>(at)];
                    // A negative parent here means a second root, and one at or past the count
                    // would index outside the list. Both end the climb with -1.
                    if (parent < 0 || parent >= parts) {
                        at = -1;
                        break;
                    }
                    at = parent;
                }
                oneRoot = at == 0;
            }
            if (!oneRoot) {
                refused = true;
                return "Multiple root parts in the model.\nThe 'body' part must be the only root in the model";
            }
            tree = true;
        } else if (sameS3DName(name, "posOrientList")) {
            // One line for each part in each frame, so a model of 3 parts needs 93.
            if (lineCount != parts * kFrames)
                return formatted("posOrientList extension has %d lines, expecting %d", lineCount, parts * kFrames);
            // If the extension appears twice, the later one replaces the earlier instead of being
            // added to it, which would break the indexing by frame and part.
            out.positions.clear();
            out.orientations.clear();
            for (int f = 0; f < kFrames; ++f)
                for (int i = 0; i < parts; ++i) {
                    float v[6];
                    if (!in.next(line) || scanS3DFields(line, "f,f,f,f,f,f", nullptr, v) != 6)
                        return formatted("Error parsing posOrient for part %d, frame %d", i, f);
                    out.positions.emplace_back(v[0], v[1], v[2]);
                    // The second and third angles change places: the file gives pitch, bank,
                    // heading, while the vector keeps heading in y and bank in z.
                    out.orientations.emplace_back(v[3], v[5], v[4]);
                }
            poses = true;
        } else {
            in.skip(lineCount);
        }
    } while (in.next(line) && !line.empty());
    // Both extensions are required, because importS3D() indexes the parents and the poses without
    // further checks.
    if (!tree) return "No 'partTree' extension found";
    if (!poses) return "No 'posOrientList' extension found";
    return {};
}

}  // namespace

// Checks the file first, then copies names, parents and poses into the model. The geometry takes
// another path, through the shared designer model, where it is textured and welded, into a
// C3DModel whose parts are cloned. Last come the change to part-relative coordinates and the
// writing of the .acm file. Cancelling the file choice changes nothing, while aborting at a later
// prompt frees the parts.
void CAircraftModel::importS3D() {
    IModelTools& tools = modelTools();
    char chosen[256] = {};
    if (!tools.chooseFile("Load", "models", "*.s3d", chosen)) return;
    CS3DLines in;
    if (!in.open("models", chosen)) {
        GTFO("Can't open :%s", chosen);
        return;
    }
    // The bare file name, used both for the texture pages and for the .acm file.
    char base[256] = {};
    splitPath(chosen, nullptr, nullptr, base, nullptr);

    SS3DAircraft file;
    bool refused = false;
    std::string error = readS3DAircraft(in, file, refused);
    // Must come before fail is used, because fail frees the parts and a refusal promises to keep
    // the model.
    if (!error.empty() && refused) {
        tools.showError(error.c_str());
        return;
    }
    auto fail = [&](const std::string& text) {
        tools.showError(text.c_str());
        freeParts();
    };
    if (!error.empty()) return fail(error);
    const int parts = file.parts;
    for (int i = 0; i < parts; ++i) {
        setPartName(i, file.names[static_cast<std::size_t>(i)].c_str());
        parents_[i] = file.parents[static_cast<std::size_t>(i)];
        for (int f = 0; f < kFrames; ++f) {
            // The lists run frame by frame: with 3 parts, part 1 at frame 2 is entry 2 * 3 + 1 =
            // 7.
            keyPosition_[i][f] = file.positions[static_cast<std::size_t>(f * parts + i)];
            keyOrientation_[i][f] = file.orientations[static_cast<std::size_t>(f * parts + i)];
        }
    }

    if (!tools.loadDesignerModel(chosen)) return freeParts();
    static const int kPageSizes[] = {1024, 512, 256, 128};
    // The answer indexes kPageSizes, so both lists must keep the same order; choice 1 means 512. A
    // negative answer aborts the import.
    const int size = tools.pick("Pick cram size", {"1024x1024", "512x512", "256x256", "128x128"}, -1, nullptr, nullptr);
    if (size < 0 || size > 3) return fail("Import aborted");
    SModelCramParams cram;
    cram.baseName = base;
    cram.pageSize = kPageSizes[size];
    cram.afterPageSize = 5;
    cram.timeLimit = 300;
    tools.cramDesignerTextures(cram, 1);
    double tolerance = 60;
    if (!tools.inputNumber("Enter reduction tolerance", tolerance, 0, 90)) return fail("Import aborted");
    // The order matters: detaching and welding settle which vertices the faces share, and the
    // normals are computed from that result.
    tools.detachDesignerFaces();
    tools.weldDesignerVerticesQuietly(0.001, tolerance);
    tools.setDesignerGouraud(true);
    tools.computeDesignerNormals();
    auto model = std::make_unique<C3DModel>();
    model->fromDesigner();

    // The exterior glass draws after the interior one.
    int exterior = -1, interior = -1;
    // Covers all the parts without stopping, so if several names match, the last one counts.
    for (int i = 0; i < model->partCount(); ++i) {
        if (containsUpper(model->partName(i), "GLASSE")) exterior = i;
        if (containsUpper(model->partName(i), "GLASSI")) interior = i;
    }
    // Swaps only when the exterior glass has the lower number. The final condition keeps both
    // indexes inside the tables, as the multi-part model may have more parts than the file listed.
    if (exterior >= 0 && interior >= 0 && exterior < interior && interior < parts) {
        model->swapParts(exterior, interior);
        // From here each table must be swapped along with the meshes, or a part would take on the
        // name, pose or parent of the other glass.
        const int e = exterior, g = interior;
        char name[32];
        std::memcpy(name, names_[e], sizeof name);
        std::memcpy(names_[e], names_[g], sizeof name);
        std::memcpy(names_[g], name, sizeof name);
        std::swap(position_[e], position_[g]);
        std::swap(orientation_[e], orientation_[g]);
        std::swap_ranges(keyPosition_[e], keyPosition_[e] + kFrames, keyPosition_[g]);
        std::swap_ranges(keyOrientation_[e], keyOrientation_[e] + kFrames, keyOrientation_[g]);
        std::swap(parents_[e], parents_[g]);
        std::swap(keys_[e], keys_[g]);
        // Parents are stored as numbers, so references to the two parts must follow the swap. With
        // e = 3 and g = 5, a part whose parent was 3 now gets 5. Running after the swap of
        // parents_, this also corrects the two parts' own entries.
        for (int i = 0; i < parts; ++i) {
            if (parents_[i] == e)
                parents_[i] = g;
            else if (parents_[i] == g)
                parents_[i] = e;
        }
    }

    // The parts' meshes come from the multi-part model; a part it lacks stays empty.
    allocMemory(parts);
    for (int i = 0; i < parts && i < model->partCount(); ++i)
        if (CPartMesh* copy = model->part(i)->clone()) {
            delete parts_[i];
            parts_[i] = copy;
        }
    model.reset();
    for (int i = 0; i < parts; ++i) visibility_[i] = 1.0f;

    // Each part's vertices into its own frame.
    for (int i = 0; i < parts; ++i) {
        auto* mesh = dynamic_cast<CSimpleModelPart*>(parts_[i]);
        if (!mesh || !mesh->model.vertices) continue;
        // Keyframe 0 must still be in the file's common space here. For a part at (10,0,0) without
        // a turn, the vertex (12,1,0) becomes (2,1,0); drawing with the pose later adds the 10
        // again.
        const SXform toPart = inverseOfPose(keyPosition_[i][0], keyOrientation_[i][0]);
        // Normals are directions, so they get the rotation without the translation; otherwise the
        // part's position would be added to them.
        SXform turn = toPart;
        turn.clearTranslation();
        SVertex* list = mesh->model.getVertexList(0);
        for (int v = 0; v < mesh->model.vertexCount; ++v) {
            const SVector p = toPart.transformPoint(SVector{list[v].x, list[v].y, list[v].z});
            const SVector n = turn.transformPoint(SVector{list[v].nx, list[v].ny, list[v].nz});
            list[v].x = static_cast<float>(p.x), list[v].y = static_cast<float>(p.y), list[v].z = static_cast<float>(p.z);
            list[v].nx = static_cast<float>(n.x), list[v].ny = static_cast<float>(n.y), list[v].nz = static_cast<float>(n.z);
        }
        // The vertices have moved, so bounds taken from the old coordinates no longer hold.
        mesh->model.resetBounds();
    }
    // Has to follow the loop above, which needs the keys in the space the vertices were in.
    makeKeysRelative();

    for (int i = 0; i < parts; ++i)
        if (isTransparentName(names_[i])) parts_[i]->setTransparent();
    for (int i = 0; i < parts; ++i) {
        // Lower case comes first because the test for environment mapping on the next line
        // respects letter case.
        for (char* c = names_[i]; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (auto* mesh = dynamic_cast<CSimpleModelPart*>(parts_[i]); mesh && isEnvironmentMappedName(names_[i]))
            mesh->model.material.environmentMapped = 1;
    }

    char written[sizeof fileName_];
    // 251 characters, ".acm" and the terminator make 256, so a long name loses its own tail and
    // not the extension.
    std::snprintf(written, sizeof written, "%.251s.acm", base);
    {
        CPodFileStream out("models", written, "wt", "none", CStream::kTextMode);
        if (out.isOpen()) {
            write(out);
            out.close();
            // The model takes the new name only once the file could be opened; if not, the import
            // stays in memory and the error is shown.
            std::snprintf(fileName_, sizeof fileName_, "%s", written);
        } else {
            tools.showError(formatted("Can't write %s", written).c_str());
        }
    }
    // The poses must be set before the bounds are computed, as the bounds cover the posed parts.
    // Parts still held from the viewer keep their pose.
    for (int i = 0; i < count_; ++i)
        if (!holdPose[i]) {
            position_[i] = keyPosition_[i][0];
            orientation_[i] = keyOrientation_[i][0];
        }
    computeBounds();
}

// Turns keys given in one common space into keys relative to each part's parent, in two passes:
// first everything relative to the body, then parts deeper in the tree relative to their own
// parent. Without a part named "body" the keys stay as they are.
void CAircraftModel::makeKeysRelative() {
    int body = -1;
    for (int i = 0; i < count_ && body < 0; ++i)
        if (strcasecmp(names_[i], "body") == 0) body = i;
    if (body < 0) return;
    // The matrices handed in combine a parent's pose with the inverse of the part's pose, so the
    // position is read back through inversePosition(). With the body at x = 10 and a part at 13,
    // neither turned, the key becomes 3.
    auto setKey = [this](int part, int frame, const SXform& m) {
        keyPosition_[part][frame] = m.inversePosition();
        keyOrientation_[part][frame] = m.toAngles();
    };
    // Taken before the loop, which sets the body's own keys to zero. The body's pose at frame 0
    // serves as the reference for all the frames.
    const SXform bodyPose = poseOf(keyPosition_[body][0], keyOrientation_[body][0]);
    for (int i = 0; i < count_; ++i)
        for (int j = 0; j < kFrames; ++j) {
            if (i == body) {
                keyPosition_[i][j] = SVector{};
                keyOrientation_[i][j] = SVector{};
            } else {
                setKey(i, j, followedBy(bodyPose, inverseOfPose(keyPosition_[i][j], keyOrientation_[i][j])));
            }
        }
    // Going from the last part to the first, a part with a lower-numbered parent is converted
    // while that parent's keys are still relative to the body. For body 0, gear 1, door 2, the
    // door is done against the gear before the gear's turn comes.
    for (int i = count_ - 1; i >= 0; --i) {
        const int p = parents_[i];
        // Roots have no parent to refer to, and direct children of the body already got their
        // final keys in the first pass.
        if (p < 0 || p == body || p >= count_) continue;
        // Part and parent are compared at the same frame, so a child that merely moves along with
        // its parent ends up with constant keys.
        for (int j = 0; j < kFrames; ++j)
            setKey(i, j,
                   followedBy(poseOf(keyPosition_[p][j], keyOrientation_[p][j]),
                              inverseOfPose(keyPosition_[i][j], keyOrientation_[i][j])));
    }
}

namespace {

// The menu over the frame, so a renderer's picture does not hide it.
void drawAircraftMenu(const char* fileName) {
    drawOverFrame([&] {
        clearFrameBuffer();
        static const char* const kLines[] = {"1. Load model", "2. Save model",
                                             "3. Import S3D", "4. Spin model",
                                             "5. Edit material properties", "6. Part status editor"};
        for (int i = 0; i < 6; ++i) drawText(kLines[i], 0, 22 + 11 * i);
        drawText(formatted("Current model : %s", fileName[0] ? fileName : "None").c_str(), 0, 165);
    });
    // The whole screen is marked as changed, since the menu clears all of it.
    rendererSetDirtyRect(0, 0, xSize - 1, ySize - 1);
    CMini3D::presentFrame();
}

}  // namespace

// Runs until key 27 or a request to quit. Each choice works on this same model, so an import can
// be spun, edited and then saved without leaving the menu.
void CAircraftModel::editMenu() {
    IModelTools& tools = modelTools();
    fileName_[0] = 0;
    int key = 0;
    do {
        drawAircraftMenu(fileName_);
        // Drops keys left over from a dialog or the viewer, so that they don't choose a menu
        // entry.
        flushKeyboard();
        // Drawn again for every frame it waits, as the toolkit's dialogs are.
        while (!isKeyWaiting() && !quitRequested) drawAircraftMenu(fileName_);
        key = std::toupper(waitKey());
        switch (key) {
        case '1': {
            char name[256] = {};
            if (tools.chooseFile("Load", "models", "*.acm", name)) load(name);
            break;
        }
        case '2': {
            char name[256];
            // The dialog starts from the current name in a copy, so cancelling leaves fileName_
            // alone.
            std::snprintf(name, sizeof name, "%s", fileName_);
            if (!tools.askFileName("Save", "models", "acm", name)) break;
            CPodFileStream out("models", name, "wt", "none", CStream::kTextMode);
            if (!out.isOpen()) {
                tools.showError(formatted("Can't write %s", name).c_str());
                break;
            }
            write(out);
            out.close();
            std::snprintf(fileName_, sizeof fileName_, "%s", name);
            break;
        }
        case '3':
            importS3D();
            break;
        case '4':
            view();
            break;
        case '5': {
            int last = 0;
            for (;;) {
                std::vector<std::string> rows;
                for (int i = 0; i < count_; ++i) rows.emplace_back(names_[i]);
                const int chosen = tools.pick("Choose part to edit", rows, last, nullptr, nullptr);
                if (chosen < 0 || chosen >= count_) break;
                // The list opens again at the part just edited. The loop ends when the answer is
                // outside the parts, as on cancelling.
                last = chosen;
                // Only simple parts have a material to edit; for other kinds the choice does
                // nothing and the list returns.
                if (auto* mesh = dynamic_cast<CSimpleModelPart*>(parts_[chosen])) mesh->model.material.edit(names_[chosen]);
            }
            break;
        }
        case '6': {
            int last = 0;
            for (;;) {
                // Built anew on each round so that the On and Off marks show the last change.
                std::vector<std::string> rows;
                for (int i = 0; i < count_; ++i)
                    rows.push_back(formatted(visibility_[i] > 0 ? "%s\tOn" : "%s\tOff", names_[i]));
                const int chosen = tools.pick("Choose part to enable/disable", rows, last, nullptr, nullptr);
                if (chosen < 0 || chosen >= count_) break;
                last = chosen;
                // A plain switch between 0 and 1: a half-visible part at 0.5 goes to 0 and comes
                // back at 1, not 0.5.
                visibility_[chosen] = visibility_[chosen] > 0 ? 0.0f : 1.0f;
            }
            break;
        }
        default:
            break;
        }
    } while (key != 27 && !quitRequested);
}

// Applies the keys held now to the view state. Movement keys act for as long as they are down,
// scaled by the frame's duration; the others go through pressed() and act once.
void CAircraftModel::viewerKeys(SAircraftViewState& s) {
    const float rate = keyDown[56] ? 0.4f : 4.0f;
    // At the full rate this is 40 units, and below about 3.14 radians or half a turn, for each
    // second of duration; the slow rate gives a tenth. Scaling by duration keeps the speed
    // independent of the frame rate.
    const double linear = s.duration * rate * 10;
    const double angular = s.duration * rate * 0.7853982;
    const bool shift = keyDown[42] != 0;
    if (keyDown[75]) shift ? s.orientation.y -= angular : s.position.x += linear;
    if (keyDown[77]) shift ? s.orientation.y += angular : s.position.x -= linear;
    if (keyDown[72]) shift ? s.orientation.x += angular : s.position.z -= linear;
    if (keyDown[80]) shift ? s.orientation.x -= angular : s.position.z += linear;
    if (keyDown[16] && !shift) s.position.y += linear;
    if (keyDown[30] && !shift) s.position.y -= linear;
    if (keyDown[71] && shift) s.orientation.z += angular;
    if (keyDown[73] && shift) s.orientation.z -= angular;
    // Clearing the entry after reading it makes one press count once, where the frame loop would
    // otherwise step on at every pass.
    auto pressed = [](int code) {
        if (!keyDown[code]) return false;
        keyDown[code] = 0;
        return true;
    };
    if (pressed(19)) {
        s.position = s.orientation = SVector{};
        s.zoom = 28.0f;
    }
    if (pressed(13)) s.zoom += 1;
    // The zoom stays above zero.
    if (pressed(12)) s.zoom = std::max(s.zoom - 1, 1.0f);
    // Frames stop at 0 and 30 instead of wrapping, which keeps the index into the key arrays
    // valid.
    if (pressed(51)) s.frame = std::max(s.frame - 1, 0);
    if (pressed(52)) s.frame = std::min(s.frame + 1, kFrames - 1);
    if (pressed(45)) s.extreme = (s.extreme + 1) % 6;
    // The count is checked first because a remainder by zero is undefined. The extremes are
    // fetched again at once, as the marker and the status line show those of the selected part.
    if (pressed(25) && count_ > 0) {
        s.part = (s.part + 1) % count_;
        getPartExtremes(names_[s.part], s.extremes);
    }
    if (pressed(35) && s.part < count_) visibility_[s.part] = 1.0f - visibility_[s.part];
    // A held part is skipped when view() sets the poses, so it stays where it is while the others
    // follow the frame.
    if (pressed(37) && s.part < count_) holdPose[s.part] = !holdPose[s.part];
}

void CAircraftModel::view() {
    // An empty model is turned away here, which makes names_[0] below and the selected part's name
    // valid.
    if (count_ == 0) {
        modelTools().showError("Nothing to spin.");
        return;
    }
    // Holds from an earlier viewing are dropped, so all the parts follow the frame at first. Those
    // set in this session remain after it ends.
    std::fill(std::begin(holdPose), std::end(holdPose), 0);
    SAircraftViewState s;
    getPartExtremes(names_[0], s.extremes);
    forceAccelerationBitDepth();
    std::uint32_t last = readTicks();
    STextureRef backdrop;
    std::snprintf(backdrop.name, sizeof backdrop.name, "BBWHITE.RAW");
    do {
        for (int i = 0; i < count_; ++i)
            if (!holdPose[i]) {
                // Poses are copied straight from the chosen keyframe without blending, so the
                // viewer shows exactly what the file stores.
                position_[i] = keyPosition_[i][s.frame];
                orientation_[i] = keyOrientation_[i][s.frame];
            }
        const int W = xSize, H = ySize;
        CMini3D::beginScene();
        CMini3D::clearFrame();
        CMini3D::clearZBuffer();
        CMini3D::setViewport(0, 0, static_cast<float>(W), static_cast<float>(H));
        CMini3D::setLightConstants(1.0f, 1.0f, 64.0f);
        // Distance of the bounds' upper corner from the origin. With a corner at (3,4,12) it is
        // 13, and the eye stands 26 back along z, so larger models are seen from further away.
        const double reach = std::sqrt(maximum_.x * maximum_.x + maximum_.y * maximum_.y + maximum_.z * maximum_.z);
        CMini3D::setEyePosition(SVector{0, 0, -2 * reach});
        CMini3D::setZoom(s.zoom);
        CMini3D::setViewAngles(0, 0, 0);
        CMini3D::setAmbientLight(0.25f);
        setMini3DLightVector(SVector{-1, -1, 1}, 0.75f);
        CMini3D::disableBlending();
        CMini3D::disableFog();
        CMini3D::setAlpha(1.0f);
        // The backdrop covers the whole screen, whatever its size.
        CMini3D::useTexture(backdrop, 0);
        const float corners[4][2] = {{0, 0}, {static_cast<float>(W - 1), 0},
                                     {static_cast<float>(W - 1), static_cast<float>(H - 1)},
                                     {0, static_cast<float>(H - 1)}};
        SD3DTLVertex quad[4];
        // The fourth value is the reciprocal of the third, 1 / 10000, and puts the quad far behind
        // the model. All corners use the texture's middle, so the backdrop has one even colour.
        for (int i = 0; i < 4; ++i) quad[i] = {corners[i][0], corners[i][1], 10000.0f, 0.0001f, 0xFF101040u, 0, 0.5f, 0.5f};
        static const std::uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
        CMini3D::drawPolyListD3DTL(quad, 4, kQuad, 2);
        // Reset after the backdrop, so the counts shown are those of the model alone.
        CMini3D::verticesDrawn = CMini3D::trianglesDrawn = 0;
        CMini3D::setZBufferMode(0xC0);
        CMini3D::translateTo(s.position);
        pushMini3DMatrix(s.orientation.x, s.orientation.y, s.orientation.z, 0, 0, 0);
        draw();
        popMini3DMatrix();
        CMini3D::endScene();
        const int vertices = CMini3D::verticesDrawn, polygons = CMini3D::trianglesDrawn;

        // Text goes on top between locking and unlocking the frame. The model's transform is set
        // up again because the marker must be projected from the same place and angle as the
        // model.
        CMini3D::lockFrame();
        CMini3D::translateTo(s.position);
        pushMini3DMatrix(s.orientation.x, s.orientation.y, s.orientation.z, 0, 0, 0);
        const SVector& mark = s.extremes[s.extreme];
        const float point[3] = {static_cast<float>(mark.x), static_cast<float>(mark.y), static_cast<float>(mark.z)};
        SClipVertex eye{};
        // The marker is drawn only when the projection returns 0; for other results the screen
        // position is not used.
        if (CMini3D::transformToEye(point, eye) == 0)
            drawText("x", static_cast<int>(eye.sx), static_cast<int>(eye.sy));
        popMini3DMatrix();
        constexpr double kDegrees = 180 / 3.1415927;
        drawText(formatted("x:%3.2f,y:%3.2f,z:%3.2f,p:%3.2f,b:%3.2f,h:%3.2f", s.position.x, s.position.y, s.position.z,
                           s.orientation.x * kDegrees, s.orientation.z * kDegrees, s.orientation.y * kDegrees)
                     .c_str(),
                 0, 0);
        // No frame measured yet: no rate.
        drawText(formatted("%3.2f", s.duration > 0 ? 1 / s.duration : 0.0).c_str(), W - 140, H - 33);
        drawText(formatted("Vertex count : %d   Poly count : %d   Frame %2d of %2d", vertices, polygons, s.frame + 1,
                           kFrames)
                     .c_str(),
                 0, H - 33);
        drawText(formatted("%s Scrape: %.2f %.2f %.2f", names_[s.part], mark.x, mark.y, mark.z).c_str(), 0, H - 55);
        CMini3D::unlockFrame();
        CMini3D::presentFrame();

        // The tick counter is unsigned, so the difference taken from it stays right when the
        // counter wraps past zero.
        const std::uint32_t now = readTicks();
        frameStep = static_cast<std::int32_t>((now - last) / 18);
        last = now;
        // frameStep counts in 65536ths, so 1,179,648 ticks, 18 times 65536, make a duration of 1.
        // Fewer than 18 ticks give 0, which the rate display above allows for.
        s.duration = static_cast<float>(frameStep) / 65536.0f;
        viewerKeys(s);
    } while (!keyDown[1] && !quitRequested);
    // Keys pressed in the viewer are dropped so that the menu doesn't take them as choices.
    flushKeyboard();
    leaveAcceleration();
}
