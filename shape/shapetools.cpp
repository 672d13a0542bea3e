#include "shape/shapetools.h"

#include <cstdio>

#include "platform/system.h"
#include "shape/crammer.h"
#include "shape/designer.h"
#include "shape/edtools.h"
#include "shape/inputstring.h"
#include "shape/strlist.h"
#include "ui/toolkit/uifonts.h"

namespace {

SCramEntry entryOf(const SModelCramEntry& e) {
    SCramEntry entry;
    entry.init(e.texture.c_str(), e.heightMap.c_str(), e.minU, e.minV, e.maxU, e.maxV);
    return entry;
}

}  // namespace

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
void CShapeModelTools::fixupCramUV(int index, float& u, float& v) { ::fixupCramUV(index, u, v); }

bool CShapeModelTools::cramTextures(const SModelCramParams& p, char* errorText) {
    return ::cramTextures(cramParamsOf(p), errorText);
}

int CShapeModelTools::designerPolygonCount() { return designerModel.polygonCount; }

bool CShapeModelTools::designerPolygon(int index, SDesignerPolygonView& out) {
    if (index < 0 || index >= designerModel.polygonCount) return false;
    const DesignerPolygon& p = designerModel.polygons[index];
    out.kind = p.kind;
    out.texture = p.textureName;
    out.corners.assign(p.vertexIndex, p.vertexIndex + p.vertexCount);
    out.u.clear();
    out.v.clear();
    for (int k = 0; k < p.vertexCount; ++k) {
        out.u.push_back(static_cast<int>(p.u[k]));
        out.v.push_back(static_cast<int>(p.v[k]));
    }
    out.part = p.part;
    return true;
}

int CShapeModelTools::designerVertexCount() { return designerModel.vertexCount; }

bool CShapeModelTools::designerVertex(int index, float position[3], float normal[3]) {
    if (index < 0 || index >= designerModel.vertexCount) return false;
    const DesignerVertex& v = designerModel.vertices[index];
    const DesignerVertex& n = designerModel.normals[index];
    position[0] = v.x, position[1] = v.y, position[2] = v.z;
    normal[0] = n.x, normal[1] = n.y, normal[2] = n.z;
    return true;
}

bool CShapeModelTools::setDesignerVertex(int index, const float position[3], const float normal[3]) {
    if (!reserveDesignerVertex(index)) return false;
    designerModel.vertices[index] = {position[0], position[1], position[2], 0, 0};
    designerModel.normals[index] = {normal[0], normal[1], normal[2], 0, 0};
    return true;
}

void CShapeModelTools::setDesignerVertexCount(int count) {
    if (count >= 0 && count <= kDesignerMaxVertices) designerModel.vertexCount = count;
}

int CShapeModelTools::designerPartNumber() { return designerModel.partNumber; }

void CShapeModelTools::setDesignerPartNumber(int part) { designerModel.partNumber = part; }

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
    designerModel.vertexCount = saved;
}

bool CShapeModelTools::designerIsGouraud() { return designerModel.gouraud != 0; }

void CShapeModelTools::setDesignerGouraud(bool on) { designerModel.gouraud = on ? 1 : 0; }

int CShapeModelTools::designerPartCount() { return designerModel.partCount; }

std::string CShapeModelTools::designerPartName(int part) { return ::designerPartName(part); }

void CShapeModelTools::setDesignerPartName(int part, const char* name) { ::setDesignerPartName(part, name); }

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
