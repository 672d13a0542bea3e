#include "shape/shapetools.h"

#include <cstdio>

#include "engine/draw2d.h"
#include "engine/mini3d.h"
#include "platform/system.h"
#include "shape/crammer.h"
#include "shape/designer.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "wincore/winmain.h"

namespace {

SCramEntry entryOf(const SModelCramEntry& e) {
    SCramEntry entry;
    entry.init(e.texture.c_str(), e.heightMap.c_str(), e.minU, e.maxU, e.minV, e.maxV);
    return entry;
}

}  // namespace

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

void CShapeModelTools::resetCramList() { ::resetCramList(); }
void CShapeModelTools::setCramLimit(int limit) { ::setCramLimit(limit); }
void CShapeModelTools::setCramSourceExtension(const char* extension) { ::setCramSourceExtension(extension); }
void CShapeModelTools::addCramEntry(const SModelCramEntry& entry) { ::addCramEntry(entryOf(entry)); }
int CShapeModelTools::findCramEntry(const SModelCramEntry& entry) { return ::findCramEntry(entryOf(entry)); }
int CShapeModelTools::cramEntryPage(int index) { return ::cramEntryPage(index); }
std::string CShapeModelTools::cramPageName(int page, int which) { return ::cramPageName(page, which); }
int CShapeModelTools::getCramPageCount() { return ::getCramPageCount(); }
void CShapeModelTools::fixupCramUV(int page, float& u, float& v) { ::fixupCramUV(page, u, v); }

bool CShapeModelTools::cramTextures(const SModelCramParams& p, char* errorText) {
    SCramTexParams params;
    std::snprintf(params.baseName, sizeof params.baseName, "%s", p.baseName.c_str());
    params.pageSize = p.pageSize;
    params.afterPageSize = p.afterPageSize;
    params.mapCount = p.mapCount;
    params.timeLimit = p.timeLimit;
    params.last = p.last;
    return ::cramTextures(params, errorText);
}

int CShapeModelTools::designerPolygonCount() { return designerModel.polygonCount; }

bool CShapeModelTools::designerPolygon(int index, SDesignerPolygonView& out) {
    if (index < 0 || index >= designerModel.polygonCount) return false;
    const SDesignerPolygon& p = designerModel.polygons[static_cast<std::size_t>(index)];
    out.kind = p.textured;
    out.texture = p.texture;
    out.corners.assign(p.vertices.begin(), p.vertices.begin() + p.count);
    out.u.assign(p.u.begin(), p.u.begin() + p.count);
    out.v.assign(p.v.begin(), p.v.begin() + p.count);
    out.part = p.part;
    return true;
}

int CShapeModelTools::designerVertexCount() { return designerModel.vertexCount; }

bool CShapeModelTools::designerVertex(int index, float position[3], float normal[3]) {
    if (index < 0 || index >= designerModel.vertexCount) return false;
    const SDesignerVertex& v = designerModel.vertices[static_cast<std::size_t>(index)];
    const SDesignerVertex& n = designerModel.normals[static_cast<std::size_t>(index)];
    position[0] = v.x, position[1] = v.y, position[2] = v.z;
    normal[0] = n.x, normal[1] = n.y, normal[2] = n.z;
    return true;
}

bool CShapeModelTools::setDesignerVertex(int index, const float position[3], const float normal[3]) {
    if (!reserveDesignerVertex(index)) return false;
    designerModel.vertices[static_cast<std::size_t>(index)] = {position[0], position[1], position[2]};
    designerModel.normals[static_cast<std::size_t>(index)] = {normal[0], normal[1], normal[2]};
    return true;
}

void CShapeModelTools::setDesignerVertexCount(int count) {
    if (count >= 0 && reserveDesignerVertex(count - 1 < 0 ? 0 : count - 1)) designerModel.vertexCount = count;
}

int CShapeModelTools::designerPartNumber() { return designerModel.partNumber; }

void CShapeModelTools::setDesignerPartNumber(int part) { designerModel.partNumber = part; }

void CShapeModelTools::addDesignerPolygon(const SDesignerPolygonView& view) {
    SDesignerPolygon p;
    p.count = static_cast<int>(view.corners.size());
    p.part = view.part;
    p.textured = view.kind;
    std::snprintf(p.texture, sizeof p.texture, "%s", view.texture.c_str());
    std::snprintf(p.originalTexture, sizeof p.originalTexture, "%s", view.texture.c_str());
    p.vertices = view.corners;
    p.u = view.u;
    p.v = view.v;
    // The new corners lie past the designer's count until the caller raises it.
    const int saved = designerModel.vertexCount;
    designerModel.vertexCount = static_cast<int>(designerModel.vertices.size());
    registerDesignerPolygon(p);
    designerModel.vertexCount = saved;
}

bool CShapeModelTools::designerIsGouraud() { return designerModel.gouraud; }

void CShapeModelTools::setDesignerGouraud(bool on) { designerModel.gouraud = on; }

int CShapeModelTools::designerPartCount() { return designerModel.partCount; }

std::string CShapeModelTools::designerPartName(int part) { return ::designerPartName(part); }

void CShapeModelTools::setDesignerPartName(int part, const char* name) { ::setDesignerPartName(part, name); }

void CShapeModelTools::emptyDesignerModel() {
    designerModel.partNumber = 0;
    designerModel.polygonCount = 0;
    designerModel.vertexCount = 0;
}

void showDesignerWarning(const char* text) {
    platform::messageBox(text, "Warning", platform::mbOk | platform::mbIconExclamation);
}

void showDesignerStatus(const char* text) { platform::debugOutput(text); }

// ---- the articulated model's text screens ----

void CShapeModelTools::presentAndWaitForKey() {
    CMini3D::presentFrame();
    flushKeyboard();
    waitKey();
}
