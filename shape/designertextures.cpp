/*
 * Checks, assigns and rescales the textures of the global designer model, changing its polygons in
 * place. An empty texture name marks a polygon as unmapped: the check empties bad names, and the
 * cram steps then pass over those polygons. Coordinates count 256 to a tile, whatever the size of
 * the map. A cram runs in a fixed order: check the names, reset the crammer's list, move
 * coordinates to the first tile, register each used area, cram, and only on success rewrite the
 * polygons onto the pages. The combined map is read completely before it is applied, so a bad
 * response file leaves the model alone.
 */
#include "shape/designertextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "shape/crammer.h"
#include "shape/designer.h"
#include "shape/designerfiles.h"
#include "shape/designerprompt.h"
#include "support/filelookup.h"

namespace {

// Limits how many bad names are remembered for the report. Beyond it a bad name is still shown and
// emptied, but may be listed more than once.
constexpr int kCheckedNames = 200;

// Sizes in bytes at one byte a texel, from 16 x 16 = 256 to 512 x 512 = 262144. Only the total
// counts, so a 256 x 64 file passes like one of 128 x 128.
bool goodMapSize(std::int32_t size) {
    for (const std::int32_t good : {256, 1024, 4096, 16384, 65536, 262144})
        if (size == good) return true;
    return false;
}

// The name with its extension replaced by ".TGA".
std::string targaName(const char* name) {
    std::string n = name;
    const std::size_t dot = n.rfind('.');
    // A dot followed by a slash belongs to a folder and stays: "a.b\skin" becomes "a.b\skin.TGA",
    // while "skin.raw" becomes "skin.TGA".
    if (dot != std::string::npos && n.find_first_of("\\/", dot) == std::string::npos) n.erase(dot);
    return n + ".TGA";
}

}  // namespace

// Walks the polygons once, listing each bad name a single time while emptying it on all polygons
// that use it. The result counts report lines and not polygons.
int checkTextures(const char* folder, int mode) {
    if (mode != 0 && mode != 1) return -1;
    SDesignerModel& m = designerModel;
    designerText(0, 0, "Checking texture files...");
    std::vector<std::string> listed;
    int lines = 0;
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        // An empty name is left empty in mode 1 too. Turned into ".TGA" it would be reported as a
        // missing file instead of an unmapped polygon.
        const std::string name = mode == 1 && p.textureName[0] ? targaName(p.textureName) : p.textureName;
        const std::int32_t size = name.empty() ? -1 : getFileSize(folder, name.c_str());
        const bool bad = name.empty() || size < 0 || (mode == 0 && !goodMapSize(size));
        if (!bad) continue;
        // Polygons without a name are not treated as repeats, so each of them gets a line of its
        // own.
        const bool seen =
            !name.empty() && std::any_of(listed.begin(), listed.end(), [&](const std::string& s) { return s == name; });
        if (!seen) {
            // The screen is cleared only at the first bad texture, and a model without any keeps
            // the checking message.
            if (lines == 0) {
                designerClearScreen();
                designerText(0, 0, "WARNING: The following textures were invalid:");
            }
            char line[200];
            // The part number is checked against the count before it indexes the names; a part
            // that is out of range or unnamed gets the shorter line.
            if (name.empty() && p.part >= 0 && p.part < m.partCount && m.partNames[p.part][0])
                std::snprintf(line, sizeof line, "  NO TEXTURE    (poly not mapped in object '%s')", m.partNames[p.part]);
            else if (name.empty())
                std::snprintf(line, sizeof line, "  NO TEXTURE    (poly not mapped)");
            else
                std::snprintf(line, sizeof line, size < 0 ? "  %-12s  (texture not found)" : "  %-12s  (invalid texture size)",
                              name.c_str());
            designerText(0, 22 + kDesignerRowHeight * lines, line);
            ++lines;
            if (!name.empty() && static_cast<int>(listed.size()) < kCheckedNames) listed.push_back(name.substr(0, 79));
        }
        // Stands outside the report block so that polygons whose bad name was already listed lose
        // it as well.
        p.textureName[0] = 0;
    }
    if (lines > 0) designerMessage("Hit a key...", kDesignerRowHeight * lines + 33);
    return lines;
}

// Asks for a texture and gives it to all polygons. Without the face map each gets the same fixed
// corner coordinates; with it, x and y are spread over the map and z is ignored.
void applySimpleTexture() {
    SDesignerModel& m = designerModel;
    char name[41];
    if (!designerAsk("Enter texture name : ", name)) return;
    // Tested before any polygon is touched, so a wrong name changes nothing.
    if (!fileExists("art", name)) {
        designerMessage("ERROR! Bad texture name!", kDesignerRowHeight);
        return;
    }
    designerText(0, kDesignerRowHeight, "Face map on Z axis (Y/N) ?");
    const bool faceMap = designerWaitKeyUpper() == 'Y';
    if (!faceMap) {
        const float corners[4][2] = {{1, 1}, {255, 1}, {255, 255}, {1, 255}};
        for (int i = 0; i < m.polygonCount; ++i) {
            DesignerPolygon& p = m.polygons[i];
            p.kind = 2;
            setDesignerName(p.textureName, name);
            // Fills four slots whatever the corner count: a triangle does not use the last, and
            // corners past the fourth keep their old coordinates.
            for (int k = 0; k < 4; ++k) {
                p.u[k] = corners[k][0];
                p.v[k] = corners[k][1];
            }
        }
        return;
    }
    // The limits start the wrong way round so that the first vertex replaces them. Vertices that
    // no polygon uses count too.
    float xmin = 99999.9f, xmax = -99999.9f, ymin = 99999.9f, ymax = -99999.9f;
    for (int i = 0; i < m.vertexCount; ++i) {
        xmin = std::min(xmin, m.vertices[i].x);
        xmax = std::max(xmax, m.vertices[i].x);
        ymin = std::min(ymin, m.vertices[i].y);
        ymax = std::max(ymax, m.vertices[i].y);
    }
    // A flat or empty model has no extent to spread the map over.
    if (!(xmax > xmin) || !(ymax > ymin)) {
        designerMessage("The model has no extent in x or y to face map.", kDesignerRowHeight * 2);
        return;
    }
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        p.kind = 2;
        setDesignerName(p.textureName, name);
        for (int k = 0; k < p.vertexCount && k < kDesignerMaxCorners; ++k) {
            const int index = p.vertexIndex[k];
            // A corner with a bad vertex number keeps its old coordinates.
            if (index < 0 || index >= m.vertexCount) continue;
            const DesignerVertex& v = m.vertices[index];
            // The lowest x lands on 1 and the highest on 255. With x from -1 to 1, a vertex at 0
            // gets 1 * 254 / 2 + 1 = 128. The extent check above keeps the divisor from being
            // zero.
            p.u[k] = (v.x - xmin) * 254 / (xmax - xmin) + 1;
            p.v[k] = (v.y - ymin) * 254 / (ymax - ymin) + 1;
        }
    }
}

bool readCombinedMap(std::FILE* file, SCombinedMap& map) {
    map = SCombinedMap{};
    char name[80] = {};
    int count = 0;
    // The width of 79 leaves room for the terminator. Reading stops at white space, so names
    // cannot contain blanks.
    if (std::fscanf(file, "%79s", name) != 1) return false;
    if (std::fscanf(file, "%f,%f", &map.width, &map.height) != 2) return false;
    // Written as a negated comparison so that NaN fails too. Applying the map divides by both
    // sizes.
    if (!(map.width > 0) || !(map.height > 0) || !std::isfinite(map.width) || !std::isfinite(map.height)) return false;
    map.name = name;
    // A header without a count is still a usable map, just one with no places.
    if (std::fscanf(file, "%d", &count) != 1) return true;
    for (int i = 0; i < count; ++i) {
        SCombinedMap::SPlace place;
        char source[80] = {};
        // An incomplete entry ends the list; the ones before it are kept and the read still
        // succeeds.
        if (std::fscanf(file, "%79s", source) != 1) break;
        if (std::fscanf(file, "%f,%f,%f,%f", &place.x, &place.y, &place.w, &place.h) != 4) break;
        place.source = source;
        map.places.push_back(std::move(place));
    }
    return true;
}

void applyCombinedMap(const SCombinedMap& map) {
    SDesignerModel& m = designerModel;
    for (const SCombinedMap::SPlace& place : map.places)
        for (int i = 0; i < m.polygonCount; ++i) {
            DesignerPolygon& p = m.polygons[i];
            // The comparison respects case. Once renamed, a polygon no longer matches its old
            // source, so the first place listed for a source wins, provided the combined map has a
            // different name.
            if (place.source != p.textureName) continue;
            setDesignerName(p.textureName, map.name.c_str());
            for (int k = 0; k < 4; ++k) {
                // Scales into the place, then to the whole map: for a place at x 256 and 256 wide
                // in a map of 512, u 0 becomes 127.5 and u 255 stays 255.
                p.u[k] = (place.x + place.w * p.u[k] / 255) / map.width * 255;
                p.v[k] = (place.y + place.h * p.v[k] / 255) / map.height * 255;
            }
        }
}

void combineTextureMaps() {
    char name[71];
    if (!designerAsk("Enter response file :", name)) return;
    std::FILE* file = openFileInFolder("", name, "rt");
    if (!file) {
        designerMessage("Bad name", kDesignerRowHeight);
        return;
    }
    SCombinedMap map;
    const bool ok = readCombinedMap(file, map);
    // Closed before the result is looked at, so both outcomes release the file.
    std::fclose(file);
    if (!ok) {
        designerMessage("Bad response file", kDesignerRowHeight);
        return;
    }
    applyCombinedMap(map);
}

void normaliseTextureTiles() {
    SDesignerModel& m = designerModel;
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        const int corners = std::clamp(p.vertexCount, 0, kDesignerMaxCorners);
        if (corners == 0) continue;
        float umin = p.u[0], vmin = p.v[0];
        for (int k = 1; k < corners; ++k) {
            umin = std::min(umin, p.u[k]);
            vmin = std::min(vmin, p.v[k]);
        }
        // Shifts by whole tiles only, the same for all corners, so the shape of the mapping is
        // kept. The 4 lets a polygon start slightly before a tile: a lowest u of 252 counts as the
        // next tile and becomes -4, while 251 stays. Rounding down also handles negatives, so -20
        // becomes 236.
        const float du = std::floor((umin + 4) / 256) * 256, dv = std::floor((vmin + 4) / 256) * 256;
        for (int k = 0; k < corners; ++k) {
            p.u[k] -= du;
            p.v[k] -= dv;
        }
    }
}

void clearTextureNames() {
    for (int i = 0; i < designerModel.polygonCount; ++i) designerModel.polygons[i].textureName[0] = 0;
}

namespace {

// The menu's cram: the crammer's defaults on 256-pixel pages, named after the model.
SCramTexParams menuCramParams() {
    SCramTexParams params;
    params.pageSize = 256;
    std::string base = designerModel.modelName;
    const std::size_t slash = base.find_last_of("\\/");
    // The folder goes first, so a dot in a folder's name is not taken for the extension:
    // "models\BOX.MDL" gives "BOX".
    if (slash != std::string::npos) base.erase(0, slash + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    if (base.empty() || base == "?") base = "cram";
    std::snprintf(params.baseName, sizeof params.baseName, "%s", base.c_str());
    return params;
}

// Registers for each textured polygon the box its corners cover on the map, which needs the
// coordinates already moved to the first tile.
void addPolygonTextures() {
    SDesignerModel& m = designerModel;
    for (int i = 0; i < m.polygonCount; ++i) {
        const DesignerPolygon& p = m.polygons[i];
        const int corners = std::clamp(p.vertexCount, 0, kDesignerMaxCorners);
        if (!p.textureName[0] || corners == 0) continue;
        float umin = p.u[0], umax = p.u[0], vmin = p.v[0], vmax = p.v[0];
        for (int k = 1; k < corners; ++k) {
            umin = std::min(umin, p.u[k]);
            umax = std::max(umax, p.u[k]);
            vmin = std::min(vmin, p.v[k]);
            vmax = std::max(vmax, p.v[k]);
        }
        // 16.16 fixed point: 256 becomes 16777216.
        const auto fixed = [](float value) { return static_cast<std::int32_t>(value * 65536); };
        const std::string name = std::string("art\\") + p.textureName;
        addCramTexture(name.c_str(), fixed(umin), fixed(vmin), fixed(umax), fixed(vmax));
    }
}

void remapPolygons() {
    SDesignerModel& m = designerModel;
    for (int i = 0; i < m.polygonCount; ++i) {
        DesignerPolygon& p = m.polygons[i];
        if (!p.textureName[0]) continue;
        // The key must be built just as it was when the texture was registered, or the entry is
        // not found and the polygon stays unchanged.
        const int index = findCramTexture((std::string("art\\") + p.textureName).c_str());
        if (index < 0) continue;
        for (int k = 0; k < std::clamp(p.vertexCount, 0, kDesignerMaxCorners); ++k) {
            float u = p.u[k] / 256, v = p.v[k] / 256;
            fixupCramUV(index, u, v);
            p.u[k] = u * 256;
            p.v[k] = v * 256;
        }
        // The old name has to be saved before the page name replaces it.
        setDesignerName(p.sourceTextureName, p.textureName);
        setDesignerName(p.textureName, cramPageName(cramEntryPage(index), 0));
    }
}

}  // namespace

int cramDesignerTextures(const SCramTexParams* params, bool ask) {
    SDesignerModel& m = designerModel;
    if (params) {
        // The result is not needed: polygons with a bad texture have lost their names and are left
        // out of the cram.
        checkTextures("art", 1);
    } else {
        if (ask) {
            char name[41];
            if (!designerAsk("Model name to load : ", name)) return 0;
            completeDesignerFileName(name, sizeof name, ".MDL");
            if (!loadDesignerModel(name)) return 0;
        } else {
            // This name makes the default parameters fall back to "cram" as the base name.
            setDesignerName(m.modelName, "?");
        }
        if (checkTextures("art", 1) > 0) {
            designerClearScreen();
            designerText(0, 0, "WARNING: Only valid textures will appear in the crammed .RAW file.");
            designerMessage("Hit a key...", 22);
        }
    }
    // Entries from an earlier cram would otherwise still be in the list.
    resetCramList();
    normaliseTextureTiles();
    addPolygonTextures();
    // Built after the load, because the base name comes from the loaded model.
    const SCramTexParams defaults = menuCramParams();
    char error[256] = {};
    const bool crammed = cramTextures(params ? *params : defaults, error);
    if (!crammed) showDesignerError("Cram failed: %s", error);
    if (!params) designerMessage("Hit a key...", 110);
    // After a failed cram the polygons keep their names, though their coordinates have already
    // moved to the first tile and bad names are gone.
    if (!crammed) return 0;
    remapPolygons();  // the cram has flushed the texture cache for its new pages
    return 1;
}

void cramTexturesMenu() { cramDesignerTextures(nullptr, true); }
