// The designer's main menu: one row a key, its action; the shared Ctrl commands; the loop.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/models/modeltoolsmenu.h"
#include "core/models/multicram.h"
#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "shape/designer.h"
#include "shape/designerfiles.h"
#include "shape/designergeometry.h"
#include "shape/designerprompt.h"
#include "shape/designerreduce.h"
#include "shape/designertextures.h"
#include "shape/displaylist.h"
#include "shape/faceteditor.h"
#include "shape/pointeditor.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// Entry i of this table and entry i of the next form one pair, background and text, copied into
// the model together when the designer starts. Keep both in the same order.
constexpr int kBackgroundColours[kDesignerColourCount] = {0, 255, 248, 3, 2, 252, 4, 1};
constexpr int kTextColours[kDesignerColourCount] = {7, 248, 255, 255, 255, 255, 7, 7};

void modelEditorNotAvailable() { designerNotice("The Model Editor is not available.  Hit a key..."); }

// Scales about the origin, not about the model's own centre, so an off-centre model also moves:
// with sx 2, vertices at x 10 and 12 go to 20 and 24.
void scaleVertices(float sx, float sy, float sz) {
    for (int i = 0; i < designerModel.vertexCount; ++i) {
        DesignerVertex& v = designerModel.vertices[i];
        v.x *= sx, v.y *= sy, v.z *= sz;
    }
}

void scaleModel() {
    char answer[21];
    if (!designerAsk("Enter in scale multiplier : ", answer)) return;
    const auto factor = static_cast<float>(std::atof(answer));
    scaleVertices(factor, factor, factor);
}

void squashModel() {
    const int key = designerAskKey("Enter squash axis - X, Y, or Z : ");
    for (int i = 0; i < designerModel.vertexCount; ++i) {
        DesignerVertex& v = designerModel.vertices[i];
        // designerAskKey returns the key upper-cased, so x works as X does. A key other than these
        // three matches no test and leaves the model as it was.
        if (key == 'X') v.x = 0;
        if (key == 'Y') v.y = 0;
        if (key == 'Z') v.z = 0;
    }
}

// Flattens the model onto its lowest point. The lowest y has to be known before a vertex is
// changed, hence two loops: heights 2, 5 and -1 all become -1.
void crushModel() {
    float lowest = 9999;
    for (int i = 0; i < designerModel.vertexCount; ++i)
        if (designerModel.vertices[i].y < lowest) lowest = designerModel.vertices[i].y;
    for (int i = 0; i < designerModel.vertexCount; ++i) designerModel.vertices[i].y = lowest;
    designerNotice("Model crushed.  Hit a key...");
}

void scaleAxes() {
    char answer[51];
    if (!designerAsk("Enter X,Y,Z scales : ", answer)) return;
    float sx = 0, sy = 0, sz = 0;
    // Scales only when three numbers are read. Blanks may follow a comma but not precede it: 2, 1,
    // 0.5 is taken, while 2 ,1,0.5 stops after one number and changes nothing.
    if (std::sscanf(answer, "%f,%f,%f", &sx, &sy, &sz) == 3) scaleVertices(sx, sy, sz);
}

// The smoothing step does nothing to the model, so it says so rather than report success.
void meshSmooth() { designerNotice("Mesh smoothing is not available."); }

void mainHelp() { showDesignerHelp("editmain.hlp"); }

void runMultiCram() {
    CMultiCram batch;
    batch.run();
}

void drawMainMenu() {
    designerClearScreen();
    designerTextf(0, 0, "Brimbel Shape Editor    Build date: %s %s", __DATE__, __TIME__);
    // The row's place comes from its index, so an entry without text, such as B or H, leaves a
    // blank line and the rows below keep their positions.
    for (int i = 0; i < designerMainMenuCount; ++i)
        if (designerMainMenu[i].text)
            designerText(0, kDesignerMenuTop + i * kDesignerRowHeight, designerMainMenu[i].text);
}

}  // namespace

// New rows go where their key stands; a row's action joins as its command does.
const SDesignerMenuEntry designerMainMenu[] = {
    {'1', "1. Point Editor", runPointEditor},
    {'2', "2. Facet/Part Editor", runFacetPartEditor},
    {'3', "3. Model Editor", modelEditorNotAvailable},
    {'4', "4. Center object", centreModel},
    {'5', "5. Inside out", turnInsideOut},
    {'6', "6. Simple texture", applySimpleTexture},
    {'7', "7. Scale model", scaleModel},
    {'8', "8. Vertex reducer", runVertexReducerMenu},
    {'9', "9. Polygon reducer", runPolygonReducerMenu},
    {'A', "A. Ground center object", groundModel},
    {'B', nullptr, nullptr},
    {'C', "C. Squash model for 3D morph", squashModel},
    {'D', "D. Crush model", crushModel},
    {'E', "E. Create center vertex", createCentreVertex},
    {'F', "F. Globe gen", generateGlobe},
    {'G', "G. Shell gen", generateShell},
    {'H', nullptr, mainHelp},
    {'I', "I. Octant gen", generateOctants},
    {'J', "J. Scale X,Y,Z", scaleAxes},
    {'K', "K. Size model in one dimension", sizeModelOneAxis},
    {'L', "L. Size model to X feet", sizeModelToX},
    {'M', "M. Size model to Y feet", sizeModelToY},
    {'N', "N. Size model to Z feet", sizeModelToZ},
    {'O', "O. Size stadium", sizeStadium},
    {'P', "P. Combine texture maps", combineTextureMaps},
    {'Q', "Q. Tile texture maps", cramTexturesMenu},
    {'R', "R. Multicram", runMultiCram},
    {'S', "S. Detach faces", detachFaces},
    {'T', "T. Mesh smooth", meshSmooth},
    {'U', "U. Bisect mesh", bisectMesh},
    {'Z', "Z. Simple model editor", openSimpleModelEditor},
};
const int designerMainMenuCount = static_cast<int>(sizeof designerMainMenu / sizeof designerMainMenu[0]);

void serveDesignerCtrlCommands() {
    using namespace designerkeys;
    if (!keyHeld(kCtrl)) return;
    struct SCtrlCommand {
        int scan;
        void (*action)();
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in the
    // table. The kB entry writes the input list before it opens the display list menu.
    static const SCtrlCommand commands[] = {
        {kL, loadModelCommand},
        {kS, saveModelCommand},
        {kW, [] { saveDisplayListMenu(0); }},
        {kB,
         [] {
             writeInputList();
             saveDisplayListMenu(1);
         }},
    };
    for (const SCtrlCommand& c : commands)
        if (takeKey(c.scan) && c.action) c.action();
}

// Runs one key's command and says whether the main loop goes on. Esc returns at once, before the
// Ctrl commands; other keys reach them even when no menu row matched.
bool runDesignerMenuKey(int key) {
    // The mask keeps the value in 0 to 255, the range toupper is defined for; lower-case letters
    // then match the table's capitals.
    key = std::toupper(key & 0xFF);
    if (key == 27) return false;
    for (int i = 0; i < designerMainMenuCount; ++i)
        if (designerMainMenu[i].key == key && designerMainMenu[i].action) {
            designerMainMenu[i].action();
            break;
        }
    serveDesignerCtrlCommands();
    // Read after the action, so a quit requested inside an editor also ends the main loop.
    return !quitRequested;
}

void runShapeDesigner() {
    SDesignerModel& m = designerModel;
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    loadVgaPalette("vga.act");
    loadQuickMap("vga.act");
    setColorTable16();
    for (int i = 0; i < kDesignerColourCount; ++i) {
        m.backgroundColours[i] = kBackgroundColours[i];
        m.textColours[i] = kTextColours[i];
    }
    m.colourCount = kDesignerColourCount;
    designerClearScreen();
    showScreen();
    flushKeyboard();
    m.lightDirection[0] = -46333;
    m.lightDirection[1] = -46333;
    m.lightDirection[2] = 0;
    for (;;) {
        // The menu is drawn anew before each key, since the actions' own screens clear it away.
        drawMainMenu();
        if (!runDesignerMenuKey(designerWaitKey())) break;
    }
    flushKeyboard();
}
