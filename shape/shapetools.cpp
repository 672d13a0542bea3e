/*
 * Gives the model tools one object through which they reach the crammer, the designer's model, the
 * dialogs and the text screens. Most methods turn the caller's types into those of a global
 * function of the same name and pass the result back. They work on the global designerModel and
 * the toolkit in gEdTools, and several have a fallback for when there is no toolkit. The object
 * itself keeps three things between calls: whether its progress window is open, the lines of the
 * text screen, and the part models taken from the designer. Part models are addressed by the order
 * in which they were taken, until they are all freed together.
 */
#include "shape/shapetools.h"

#include <cctype>
#include <cstdio>
#include <new>

#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "platform/system.h"
#include "shape/crammer.h"
#include "shape/designer.h"
#include "shape/designerfiles.h"
#include "shape/designergeometry.h"
#include "shape/designerreduce.h"
#include "shape/designertextures.h"
#include "shape/displaylist.h"
#include "shape/edtools.h"
#include "shape/filepicker.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "shape/vsemodel.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/winmain.h"

namespace {

// Adding and looking up both go through this conversion, so a lookup is made from the same fields
// as the entry that was added.
SCramEntry entryOf(const SModelCramEntry& e) {
    SCramEntry entry;
    entry.init(e.texture.c_str(), e.heightMap.c_str(), e.minU, e.minV, e.maxU, e.maxV);
    return entry;
}

}  // namespace

// Fields not set here keep the defaults of SCramTexParams. A base name too long for its array is
// cut, not refused.
SCramTexParams cramParamsOf(const SModelCramParams& p) {
    SCramTexParams params;
    std::snprintf(params.baseName, sizeof params.baseName, "%s", p.baseName.c_str());
    params.pageSize = p.pageSize;
    params.padPixels = p.afterPageSize;
    params.mapCount = p.mapCount;
    params.timeLimit = p.timeLimit;
    params.gloss = p.last;
    return params;
}

// A null button text leaves the list's own caption in place.
int CShapeModelTools::pick(const char* title, const std::vector<std::string>& rows, int startRow, const char* okText,
                           const char* cancelText) {
    CPickList list;
    for (const std::string& row : rows) list.add(row.c_str());
    if (okText) list.setOkButtonText(okText);
    if (cancelText) list.setCancelButtonText(cancelText);
    return list.pick(title, startRow, 0);
}

bool CShapeModelTools::inputNumber(const char* prompt, double& value, double minimum, double maximum) {
    auto number = static_cast<float>(value);
    if (!::inputNumber(prompt, &number, 1, static_cast<float>(minimum), static_cast<float>(maximum), 1)) return false;
    value = number;
    return true;
}

bool CShapeModelTools::inputString(const char* prompt, char* buffer, int size) {
    return ::inputString(prompt, buffer, size, 1) != 0;
}

// The leading :: matters in these forwarders. Without it the name would find the member itself,
// which would call itself without end.
void CShapeModelTools::resetCramList() { ::resetCramList(); }
void CShapeModelTools::setCramLimit(int limit) { ::setCramLimit(limit); }
void CShapeModelTools::setCramSourceExtension(const char* extension) { ::setCramSourceExtension(extension); }
void CShapeModelTools::addCramEntry(const SModelCramEntry& entry) { ::addCramEntry(entryOf(entry)); }
int CShapeModelTools::findCramEntry(const SModelCramEntry& entry) { return ::findCramEntry(entryOf(entry)); }
int CShapeModelTools::cramEntryPage(int index) { return ::cramEntryPage(index); }
std::string CShapeModelTools::cramPageName(int page, int which) { return ::cramPageName(page, which); }
int CShapeModelTools::getCramPageCount() { return ::getCramPageCount(); }
void CShapeModelTools::fixupCramUV(int index, float& u, float& v) { ::fixupCramUV(index, u, v); }

bool CShapeModelTools::cramTextures(const SModelCramParams& p, char* errorText) {
    return ::cramTextures(cramParamsOf(p), errorText);
}

int CShapeModelTools::designerPolygonCount() { return designerModel.polygonCount; }

// Copies one polygon out, so the caller may change the view without touching the model. An index
// out of range returns false and leaves the view as it was.
bool CShapeModelTools::designerPolygon(int index, SDesignerPolygonView& out) {
    if (index < 0 || index >= designerModel.polygonCount) return false;
    const DesignerPolygon& p = designerModel.polygons[index];
    out.kind = p.kind;
    out.texture = p.textureName;
    out.corners.assign(p.vertexIndex, p.vertexIndex + p.vertexCount);
    // The view may be reused from an earlier polygon, and push_back would otherwise add to its old
    // coordinates.
    out.u.clear();
    out.v.clear();
    for (int k = 0; k < p.vertexCount; ++k) {
        // The cast cuts toward zero: 12.7 becomes 12, so a polygon read here and added back loses
        // its fractions.
        out.u.push_back(static_cast<int>(p.u[k]));
        out.v.push_back(static_cast<int>(p.v[k]));
    }
    out.part = p.part;
    return true;
}

int CShapeModelTools::designerVertexCount() { return designerModel.vertexCount; }

// Vertices and normals are parallel arrays, and one index serves both.
bool CShapeModelTools::designerVertex(int index, float position[3], float normal[3]) {
    if (index < 0 || index >= designerModel.vertexCount) return false;
    const DesignerVertex& v = designerModel.vertices[index];
    const DesignerVertex& n = designerModel.normals[index];
    position[0] = v.x, position[1] = v.y, position[2] = v.z;
    normal[0] = n.x, normal[1] = n.y, normal[2] = n.z;
    return true;
}

// reserveDesignerVertex decides whether the index can be used, so it has to succeed before either
// array is written. The last two fields of both entries are set to zero, whatever they held
// before.
bool CShapeModelTools::setDesignerVertex(int index, const float position[3], const float normal[3]) {
    if (!reserveDesignerVertex(index)) return false;
    designerModel.vertices[index] = {position[0], position[1], position[2], 0, 0};
    designerModel.normals[index] = {normal[0], normal[1], normal[2], 0, 0};
    return true;
}

// A count out of range is ignored without a report. Only the count changes; the vertices
// themselves are neither cleared nor moved.
void CShapeModelTools::setDesignerVertexCount(int count) {
    if (count >= 0 && count <= kDesignerMaxVertices) designerModel.vertexCount = count;
}

int CShapeModelTools::designerPartNumber() { return designerModel.partNumber; }

void CShapeModelTools::setDesignerPartNumber(int part) { designerModel.partNumber = part; }

// Adds a copy of the view as a new polygon. It is dropped silently if it has more corners than the
// fixed arrays hold, or if u or v has fewer values than there are corners, such as four corners
// with three u values.
void CShapeModelTools::addDesignerPolygon(const SDesignerPolygonView& view) {
    const int count = static_cast<int>(view.corners.size());
    if (count > kDesignerMaxCorners || static_cast<int>(view.u.size()) < count ||
        static_cast<int>(view.v.size()) < count)
        return;
    DesignerPolygon p;
    p.vertexCount = count;
    p.part = view.part;
    p.kind = view.kind;
    setDesignerName(p.textureName, view.texture.c_str());
    setDesignerName(p.sourceTextureName, view.texture.c_str());
    for (int k = 0; k < count; ++k) {
        p.vertexIndex[k] = view.corners[static_cast<std::size_t>(k)];
        p.u[k] = static_cast<float>(view.u[static_cast<std::size_t>(k)]);
        p.v[k] = static_cast<float>(view.v[static_cast<std::size_t>(k)]);
    }
    // The new corners lie past the designer's count until the caller raises it.
    const int saved = designerModel.vertexCount;
    designerModel.vertexCount = kDesignerMaxVertices;
    registerDesignerPolygon(p);
    // Put back at once, so adding a polygon never changes the count. With 8 vertices and a polygon
    // on corners 8 to 11 it is still 8 here, and the caller has to raise it to 12.
    designerModel.vertexCount = saved;
}

bool CShapeModelTools::designerIsGouraud() { return designerModel.gouraud != 0; }

void CShapeModelTools::setDesignerGouraud(bool on) { designerModel.gouraud = on ? 1 : 0; }

int CShapeModelTools::designerPartCount() { return designerModel.partCount; }

std::string CShapeModelTools::designerPartName(int part) { return ::designerPartName(part); }

void CShapeModelTools::setDesignerPartName(int part, const char* name) { ::setDesignerPartName(part, name); }

// Only these three numbers are reset. The arrays keep their old contents, and the part count, part
// names and gouraud flag stay as they are.
void CShapeModelTools::emptyDesignerModel() {
    designerModel.partNumber = 0;
    designerModel.polygonCount = 0;
    designerModel.vertexCount = 0;
}

// Before the toolkit's font is loaded (or after it is gone) the boxes cannot be drawn; the
// host's box and the debug output stand in.
void showDesignerWarning(const char* text) {
    if (gEdFont)
        gEdTools->showWarning("%s", text);
    else
        platform::messageBox(text, "Warning", platform::mbOk | platform::mbIconExclamation);
}

void showDesignerStatus(const char* text) {
    if (gEdFont)
        gEdTools->showStatus("%s", text);
    else
        platform::debugOutput(text);
}

// ---- the S3D imports and the aircraft model editor ----

void CShapeModelTools::showWarning(const char* text) {
    if (gEdTools)
        gEdTools->showWarning("%s", text);
    else
        showDesignerWarning(text);
}

void CShapeModelTools::showError(const char* text) {
    if (gEdTools)
        gEdTools->showError("%s", text);
    else
        platform::messageBox(text, "Error", platform::mbOk | platform::mbIconExclamation);
}

// The flag records whether a window was really opened, so the two calls below do nothing when
// there is no toolkit.
void CShapeModelTools::openProgress(const char* title) {
    if (gEdTools) gEdTools->openPercentageWindow(title, 0);
    progressOpen_ = gEdTools != nullptr;
}

void CShapeModelTools::setProgress(int percent) {
    if (progressOpen_) gEdTools->updatePercentageWindow(percent, 100, nullptr);
}

void CShapeModelTools::closeProgress() {
    if (progressOpen_ && gEdTools) gEdTools->closeWindow();
    // Cleared on each call, so a second close cannot shut a window that belongs to someone else.
    progressOpen_ = false;
}

// name must have room for 256 characters, the size passed on here; the same holds for askFileName
// and for browseFile's path.
bool CShapeModelTools::chooseFile(const char* title, const char* folder, const char* pattern, char* name) {
    return ::chooseFile(title, folder, pattern, name, 256, 0) != 0;
}

bool CShapeModelTools::askFileName(const char* title, const char* folder, const char* extension, char* name) {
    return ::askFileName(title, folder, extension, name, 256, 1) != 0;
}

bool CShapeModelTools::loadDesignerModel(const char* name) { return ::loadDesignerModel(name) != 0; }

bool CShapeModelTools::cramDesignerTextures(const SModelCramParams& p, int mode) {
    const SCramTexParams params = cramParamsOf(p);
    return ::cramDesignerTextures(&params, mode != 0) != 0;
}

void CShapeModelTools::computeDesignerNormals() { ::computeVertexNormals(); }

// ---- the simple model editor's questions and screens ----

namespace {

// Draws a screen of white text lines until a key is typed, as the toolkit's dialogs do (the
// plain wait would present the software frame, which hides a renderer's picture); the key,
// 27 when the program is quitting.
template <class Draw>
int drawUntilKey(const Draw& draw) {
    // Drops keys typed earlier, which would otherwise end the screen before it could be read.
    flushKeyboard();
    do {
        presentOverFrame([&] {
            clearFrameBuffer();
            draw();
        });
    } while (!isKeyWaiting() && !quitRequested);
    // On quitting there may be no key to fetch, so this returns before waitKey could block.
    if (quitRequested) return 27;
    const int key = waitKey();
    // A key code of 0 is reported as 27 too, so callers have a single value for leaving.
    return key == 0 ? 27 : key;
}

}  // namespace

bool CShapeModelTools::inputVector(const char* prompt, double vector[3]) {
    return ::inputVector(prompt, vector, 1) != 0;
}

// Without the toolkit the text is simply dropped, while showWarning and showError fall back to
// another box.
void CShapeModelTools::showStatus(const char* text) {
    if (gEdTools) gEdTools->showStatus("%s", text);
}

bool CShapeModelTools::browseFile(const char* title, const char* pattern, char* path) {
    return ::browseFile(title, pattern, path, 256, 0) != 0;
}

bool CShapeModelTools::escapeHeld() { return keyDown[1] != 0; }

std::uint32_t CShapeModelTools::blinkColor() { return gEdTools ? gEdTools->getBlinkColor() : 0xFFFFFFFFu; }

// Shows the lines as a menu and returns the typed key as a capital, so callers compare with 'A'
// and not 'a'. The 27 for leaving comes through unchanged.
int CShapeModelTools::menuKey(const std::vector<std::string>& lines) {
    if (gEdTools) gEdTools->refreshMetrics();
    // Falls back to 11 when there is no toolkit or it has no usable height yet; the third line
    // then starts at 22.
    const int lineHeight = gEdTools && gEdTools->lineHeight() > 0 ? gEdTools->lineHeight() : 11;
    const int key = drawUntilKey([&] {
        for (std::size_t i = 0; i < lines.size(); ++i)
            edText(0, static_cast<int>(i) * lineHeight, lines[i].c_str(), 0xFFFFFFFFu);
    });
    return std::toupper(key);
}

void CShapeModelTools::clearTextScreen() {
    // The stored lines must go as well as the picture, or the next showTextLine would draw them
    // again.
    textScreen_.clear();
    presentOverFrame([] { clearFrameBuffer(); });
}

// Each call clears the frame and draws all the stored lines again, so the line is kept as well as
// drawn. A second line at the same row does not replace the first: both are drawn until
// clearTextScreen. The row is used directly as the vertical position, not multiplied by a line
// height as in menuKey.
void CShapeModelTools::showTextLine(int row, const char* text) {
    textScreen_.push_back({row, text ? text : ""});
    presentOverFrame([this] {
        clearFrameBuffer();
        drawTextScreen();
    });
}

void CShapeModelTools::drawTextScreen() const {
    for (const STextLine& line : textScreen_) edText(0, line.row, line.text.c_str(), 0xFFFFFFFFu);
}

// In the same units as showTextLine's row; 480 stands in while the screen size is not set.
int CShapeModelTools::textScreenHeight() { return ySize > 0 ? ySize : 480; }

int CShapeModelTools::waitForAnyKey() {
    // The stored lines are drawn anew on every turn of the wait, so the text stays up until the
    // key comes.
    const int key = drawUntilKey([this] { drawTextScreen(); });
    // Further keys typed meanwhile are dropped, so they don't answer the next question.
    flushKeyboard();
    return key;
}

// ---- the articulated model's text screens ----

void CShapeModelTools::presentAndWaitForKey() {
    CMini3D::presentFrame();
    // Flushed after the frame is shown, so only a key typed from then on ends the wait.
    flushKeyboard();
    waitKey();
}

// ---- the designer's files, part models and cram for the model tools ----

CShapeModelTools::CShapeModelTools() = default;
// Defaulted here and not in the class because deleting the part models needs the full CVSEModel
// type.
CShapeModelTools::~CShapeModelTools() = default;

bool CShapeModelTools::saveDesignerModel(const char* fileName) { return ::saveDesignerModel(fileName); }

bool CShapeModelTools::writeDesignerBinary(const char* fileName, char firstOption, char lastOption) {
    return writeDisplayList(fileName, firstOption, 5, 1, lastOption);  // scale key 5: unit scale
}

// Interactive: the designer asks for everything. Else the crammer's defaults with the
// request's base name, page width, fill and the two fields the request carries.
bool CShapeModelTools::cramDesignerModel(const SDesignerCramRequest& request, char* errorText) {
    bool crammed = false;
    if (request.interactive) {
        // Null parameters together with true make the designer ask for the settings, so the rest
        // of the request is not used.
        crammed = ::cramDesignerTextures(nullptr, true) != 0;
    } else {
        // Starts from the crammer's defaults; fields that are not assigned below keep them.
        SCramTexParams params;
        std::snprintf(params.baseName, sizeof params.baseName, "%s", request.baseName.c_str());
        params.pageSize = request.pageWidth;
        params.coverage = request.fillPercent;
        params.minSquareSize = request.afterFill;
        params.padPixels = request.levels;
        crammed = ::cramDesignerTextures(&params, false) != 0;
    }
    // errorText may be null, else it must hold 256 characters. The same message is given whatever
    // the reason.
    if (!crammed && errorText) std::snprintf(errorText, 256, "%s", "The textures were not crammed.");
    return crammed;
}

// The one place where a model number is checked. A negative number or one past the end gives null,
// which the methods below turn into an empty name, false or no action. The object keeps ownership,
// so the pointer must not be used after freeDesignerPartModels.
CVSEModel* CShapeModelTools::partModel(int model) const {
    return model >= 0 && model < static_cast<int>(partModels_.size()) ? partModels_[model].get() : nullptr;
}

// The new model goes at the end, so its number is the count of models taken before it: the first
// is 0, the next 1. The number is not returned, so the caller has to keep count. False means there
// was no memory, and then no number is used up.
bool CShapeModelTools::takeDesignerPartModel(int part) {
    std::unique_ptr<CVSEModel> model(new (std::nothrow) CVSEModel);
    if (!model) return false;
    model->fromDesignerPart(part);
    partModels_.push_back(std::move(model));
    return true;
}

std::string CShapeModelTools::designerPartModelName(int model) {
    const CVSEModel* m = partModel(model);
    return m ? std::string(m->name) : std::string();
}

// False covers both an unknown number and a fit that failed.
bool CShapeModelTools::fitDesignerPartModel(int model, const char* binaryFile) {
    CVSEModel* m = partModel(model);
    return m && m->fitToModel(binaryFile);
}

void CShapeModelTools::storeDesignerPartModel(int model) {
    if (const CVSEModel* m = partModel(model)) m->storeToDesigner();
}

// All numbers given out so far become invalid, and the next model taken is 0 again.
void CShapeModelTools::freeDesignerPartModels() { partModels_.clear(); }

void CShapeModelTools::weldDesignerVertices(double tolerance, double second) {
    reduceVertices(static_cast<float>(tolerance), static_cast<float>(second), 0);
}

void CShapeModelTools::mergeDesignerPolygons(double angle) { reducePolygons(static_cast<float>(angle), false, 0); }

void CShapeModelTools::detachDesignerFaces() { detachFaces(); }

// Without a word on the screen: the aircraft import welds as it goes.
void CShapeModelTools::weldDesignerVerticesQuietly(double distance, double degrees) {
    // The same reduction as weldDesignerVertices; the -1 in place of 0 is what keeps it off the
    // screen.
    reduceVertices(static_cast<float>(distance), static_cast<float>(degrees), -1);
}
