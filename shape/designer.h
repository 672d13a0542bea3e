// The shape designer: one program-wide polygon model in fixed tables (vertices, their normals,
// polygons, part names, the optional separating-plane tree and a few state words), the plain
// functions every designer command and the model tools share, and the designer's full-screen
// text menus on the software 2D layer.
#pragma once
#include <cstdint>
#include <memory>

constexpr int kDesignerMaxVertices = 30000;
constexpr int kDesignerMaxPolygons = 30000;
constexpr int kDesignerMaxParts = 500;
constexpr int kDesignerMaxCorners = 16;
constexpr int kDesignerPartNameLength = 32;  // 31 characters and the terminator
constexpr int kDesignerNameLength = 80;      // texture and model names
constexpr int kDesignerColourCount = 8;
// The designer's screens: text rows 11 pixels apart.
constexpr int kDesignerRowHeight = 11;

struct DesignerVertex {
    float x = 0, y = 0, z = 0;  // feet, y up
    float s = 0, t = 0;         // texture fractions of the sphere generators; files do not carry them
};

// A vertex's coordinate on an axis: 0 x, 1 y, any other z.
inline float& vertexAxis(DesignerVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline float vertexAxis(const DesignerVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

struct DesignerPolygon {
    std::int32_t kind = 1;  // 1 flat, 2 textured
    char textureName[kDesignerNameLength] = {};
    char sourceTextureName[kDesignerNameLength] = {};  // before cramming; the reducers compare it
    std::int32_t vertexCount = 0;
    float normalX = 0, normalY = 0, normalZ = 0;
    float planeD = 0;
    std::int32_t vertexIndex[kDesignerMaxCorners] = {};  // clockwise seen from the front
    float u[kDesignerMaxCorners] = {};                   // texels of a 256-texel map
    float v[kDesignerMaxCorners] = {};
    std::int32_t part = 0;
    std::int32_t colour = 0;
    std::int32_t colour2 = 0;
};

// A node of the separating-plane tree a .MDL model may carry; kind 0 is a leaf holding one
// value, any other kind an inner node holding a plane. The designer only keeps and writes it.
struct DesignerTreeNode {
    std::unique_ptr<DesignerTreeNode> left, right;
    std::int32_t kind = 0;
    float plane[4] = {};
    std::int32_t leaf = 0;
};

struct SDesignerModel {
    DesignerVertex vertices[kDesignerMaxVertices];
    DesignerVertex normals[kDesignerMaxVertices];  // x, y, z the unit normal; valid while gouraud is set
    int vertexCount = 0;
    DesignerPolygon polygons[kDesignerMaxPolygons];
    int polygonCount = 0;
    char partNames[kDesignerMaxParts][kDesignerPartNameLength] = {};
    int partCount = 0;
    std::unique_ptr<DesignerTreeNode> tree;

    char modelName[kDesignerNameLength] = {};  // empty: no model loaded
    int gouraud = 0;
    int selectedPolygon = -1;
    int partNumber = 0;     // the current part: new polygons get it
    int currentColour = 0;  // 0..15, new flat polygons get it
    int vertexReducerPasses = 0, polygonReducerPasses = 0;
    // The texture a display-list reader or writer set last; loadBinary starts from it.
    char currentTexture[kDesignerNameLength] = {};

    int backgroundColours[kDesignerColourCount] = {};
    int textColours[kDesignerColourCount] = {};
    int colourCount = 0;
    int backgroundIndex = 0, outlineIndex = 0;
    std::int32_t lightDirection[3] = {};  // 16.16
};

// The tables live for the whole run; nothing frees them.
extern SDesignerModel designerModel;

// Empties the model: counts 0, no name, no tree, selected polygon -1, pass counters 0.
void clearDesignerModel();
// The clean empty state a load starts from (counts, names, tree; the pass counters reset).
void resetDesignerModelForLoad();
// True when index names an entry of the vertex table.
bool reserveDesignerVertex(int index);
// Appends a polygon with its plane from its first three corners; false when the table is full,
// the corner count is outside 1..16 or a corner lies outside the vertex count.
bool registerDesignerPolygon(const DesignerPolygon& polygon);
// Sets the name of a part (cut to 31 characters), raising the part count to hold it; false
// past 500 parts.
bool setDesignerPartName(int part, const char* name);
const char* designerPartName(int part);
// Copies text into a fixed name field, cut to fit.
template <int N>
void setDesignerName(char (&field)[N], const char* text);

// Plane of the polygon from its first three corners: normal (P1 - P0) x (P2 - P1) made unit
// (a zero length counts as 1), planeD the normal dotted with P0.
void computePolygonPlane(DesignerPolygon& polygon);
// Every polygon's plane, then each vertex's normal as the unit sum of its polygons' normals.
void computeVertexNormals();
// True when the two index lists share exactly two indices (one edge).
bool countSharedVertices(const int* first, int firstCount, const int* second, int secondCount);

// Names typed at the designer's file prompts: one without a dot and of at most 8 characters
// gets the extension (".MDL", ".BIN", ".ASM").
void completeDesignerFileName(char* name, int size, const char* extension);

// ---- the designer's screens ----
// A designer screen is the cleared software frame with text rows; these draw into it.
void designerClearScreen();
void designerText(int x, int y, const char* text);
void designerTextf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Presents the frame and waits for a typed key; 27 when the program is quitting.
int designerWaitKey();
int designerWaitKeyUpper();
// The console line prompt at row y: the answer in buffer (at most maximum characters); false
// for Esc (buffer emptied).
bool designerPrompt(const char* prompt, char* buffer, int maximum, int y);
// The message on row y, then a key.
void designerMessage(const char* text, int y);
// Every text and prompt a designer screen draws goes to the trace as well (tests read the
// screens through it); null, the default, draws only. Returns the previous trace.
using DesignerTextTrace = void (*)(const char* text);
DesignerTextTrace setDesignerTextTrace(DesignerTextTrace trace);
// Shows a help file of the "help" folder page by page; nothing for a missing file.
void showDesignerHelp(const char* name);

// ---- the main menu ----
// One row of the main menu: its key (upper case), its text (null: the row stays empty) and
// what it does (null: nothing yet).
struct SDesignerMenuEntry {
    int key;
    const char* text;
    void (*action)();
};
extern const SDesignerMenuEntry designerMainMenu[];
extern const int designerMainMenuCount;
// The first menu row and the banner.
constexpr int kDesignerMenuTop = 22;
// Acts on one main-menu key (upper-cased here), then serves the shared Ctrl commands; false
// for Esc.
bool runDesignerMenuKey(int key);
// The shared Ctrl+L, Ctrl+S, Ctrl+W and Ctrl+B commands, read from the key table.
void serveDesignerCtrlCommands();
// The whole tool; returns when Esc is pressed in the main menu.
void runShapeDesigner();

template <int N>
void setDesignerName(char (&field)[N], const char* text) {
    int i = 0;
    if (text)
        for (; i < N - 1 && text[i]; ++i) field[i] = text[i];
    field[i] = 0;
}
