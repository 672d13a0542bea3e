// The shape designer's facet/part editor: the model drawn from a movable eye on the software
// 3D layer, polygons selected by key or mouse, and the polygon, part, view and file commands
// bound to keys read from the key table every frame.
#pragma once
#include <cstdint>

// Scan codes the editors read (extended keys are 256 + code).
namespace designerkeys {
constexpr int kEsc = 1, kMinus = 12, kEquals = 13, kQ = 16, kW = 17, kR = 19, kT = 20, kU = 22, kI = 23,
              kO = 24, kP = 25, kCtrl = 29, kA = 30, kS = 31, kD = 32, kF = 33, kG = 34, kH = 35, kL = 38,
              kShift = 42, kZ = 44, kX = 45, kC = 46, kV = 47, kB = 48, kN = 49, kM = 50, kPeriod = 52,
              kAlt = 56, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kPadMinus = 74, kLeft = 75, kRight = 77,
              kPadPlus = 78, kDown = 80;
// Held in the key table, as a plain or an extended key.
bool keyHeld(int code);
// A press acts once: a held key's bytes are cleared when it is taken.
bool takeKey(int code);
}  // namespace designerkeys

struct SFacetView {
    std::int32_t eyeX = 0, eyeY = 0, eyeZ = -65536;  // 16.16 feet
    std::int32_t pitch = 0, bank = 0, heading = 0;   // 65536 a turn
    // The eye's own turn (the point editor's axis views); the facet editor turns the model.
    std::int32_t viewPitch = 0, viewBank = 0, viewHeading = 0;
    std::int32_t zoom = 65536;
    int fov60 = 0;
    int renderer = 0;  // 0..4
    int showPartOnly = 0, antialias = 0;
    int showUVs = 0, showVertexInfo = 0;
    int vertexNumbers = 0, cornerNumbers = 0;
    int missingColour = 0;
    int depthBuffer = 0;
    int mouseMode = 0, mouseOperation = 0, mergerFirst = -1;
    int mouseVertices = 0, mousePolygons = 0;
    char mouseModel[80] = {};
    int wheelMode = 0;
    int frameStep = 1 << 12;
    int blink = 0;
    bool leftWasDown = false;
};

constexpr int kDesignerZoomMinimum = 4096;
constexpr int kDesignerZoomMaximum = 16777216;
extern const char* const kDesignerRendererNames[5];

class CFacetPartEditor {
public:
    SFacetView view;
    void resetView();
    // Serves the keys held in the key table; false when Esc leaves.
    bool serveKeys();
    void drawFrame();

private:
    bool shift() const;
    bool ctrl() const;
    bool alt() const;
    void serveMovement();
    void servePolygonKeys();
    void serveToggles();
    void serveMouseModes();
    void drawStatus();
};

// Runs the editor until Esc.
void runFacetPartEditor();
// The editors' light, set before the model's rotation is pushed.
void setDesignerLight();
// The toggles of the model's drawing: G (Gouraud, the vertex normals redone), Z (depth
// buffer), Shift+A (antialiased outlines) and F10 (current part only).
void serveDesignerModelToggles(SFacetView& view);
void drawDesignerModel(const SFacetView& view);
// Numbers of every vertex and/or of the selected polygon's corners at their projections.
void drawDesignerVertexNumbers(const SFacetView& view, bool allVertices, bool selectedCorners);
int pickPolygonAtMouse(const SFacetView& view, int mouseX, int mouseY);
void listPolygons(bool currentPartOnly);
void showFacetEditorKeys();
void showPalette();
// Ctrl+A: every u and v made fit a 64 x 64 filter, value * 0.96875 + 4 within 4..252.
void adjustForFiltering();
// P: the part of that exact name becomes current, else a new one (false past 500 parts).
bool chooseOrAddPart(const char* name);
