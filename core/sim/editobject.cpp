#include "core/sim/editobject.h"

#include <cstring>
#include <new>

#include "core/base/framestep.h"
#include "core/math/viewpoint.h"
#include "core/sim/situation.h"
#include "engine/growablelist.h"
#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "support/tag.h"

std::uint32_t gEditMarkerColour = 0xFFFFFFFF;
std::int32_t gEditMarkerTime = 0;

namespace {

EditObjectReleaseHandler markerReleaseHandler = nullptr;

constexpr std::int32_t kMarkerBlinkPeriod = 8192;  // 1/8 s

using MarkerSlew = void (CModelObject::*)();

template <MarkerSlew Operation>
int markerSlew(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* marker = dynamic_cast<CEditObject*>(target)) (marker->*Operation)();
    return 1;
}

struct SMarkerKey {
    const char* tag;
    int (*handler)(CEventHandler*, SCallbackItem*, std::intptr_t);
};

const SMarkerKey kMarkerKeys[] = {
    {"sfwd", &markerSlew<&CModelObject::slewForward>},       {"sbkw", &markerSlew<&CModelObject::slewBackward>},
    {"slft", &markerSlew<&CModelObject::slewLeft>},          {"srgt", &markerSlew<&CModelObject::slewRight>},
    {"srtl", &markerSlew<&CModelObject::slewRotateLeft>},    {"srtr", &markerSlew<&CModelObject::slewRotateRight>},
    {"srl4", &markerSlew<&CModelObject::slewRotateLeft45>},  {"srr4", &markerSlew<&CModelObject::slewRotateRight45>},
    {"sbnl", &markerSlew<&CModelObject::slewBankLeft>},      {"sbnr", &markerSlew<&CModelObject::slewBankRight>},
    {"sptu", &markerSlew<&CModelObject::slewPitchUp>},       {"sptd", &markerSlew<&CModelObject::slewPitchDown>},
    {"slup", &markerSlew<&CModelObject::slewUp>},            {"sldn", &markerSlew<&CModelObject::slewDown>},
    {"sreo", &markerSlew<&CModelObject::slewReorient>},      {"sstp", &markerSlew<&CModelObject::slewStop>},
};

// Corners A, B, C, D of each bar, feet in the object's frame.
const float kMarkerBars[2][4][2] = {
    {{-2, -25}, {2, -25}, {2, 25}, {-2, 25}},
    {{-25, -2}, {25, -2}, {25, 2}, {-25, 2}},
};

STextureRef& markerTexture() {
    static STextureRef ref = [] {
        STextureRef r;
        std::strncpy(r.name, "white.raw", sizeof r.name - 1);
        return r;
    }();
    return ref;
}

}  // namespace

std::uint32_t stepEditMarkerBlink(std::int32_t ticks) {
    gEditMarkerTime += ticks;
    if (gEditMarkerTime > kMarkerBlinkPeriod) {
        gEditMarkerTime = (gEditMarkerTime - 1) % kMarkerBlinkPeriod + 1;
        gEditMarkerColour = gEditMarkerColour == 0xFFFFFFFF ? 0xFFFF0000 : 0xFFFFFFFF;
    }
    return gEditMarkerColour;
}

void buildEditMarker(SGrowableTriangleList& list, std::uint32_t colour) {
    for (const auto& bar : kMarkerBars) {
        int index[4];
        for (int i = 0; i < 4; ++i) {
            SLitVertex v{};
            v.x = bar[i][0];
            v.y = 0.0f;
            v.z = bar[i][1];
            v.diffuse = colour | 0xFF000000u;
            index[i] = list.addVertex(v);
        }
        list.addTriangle(index[0], index[3], index[2]);
        list.addTriangle(index[0], index[2], index[1]);
    }
}

CEditObject::CEditObject() {
    setType("edit");
    staticFile_ = "editobj.svh";
    readStaticFile();
    usesKeys_ = 1;
    gestalt_ |= gestalt::simulated | gestalt::user | gestalt::noZ;
    // After the file, so that no file moves the marker's starting place.
    position_ = makePosition(kEditDefaultLatitude, kEditDefaultLongitude, 0.0);
}

CEditObject::~CEditObject() {
    if (markerReleaseHandler) markerReleaseHandler(this);
}

void setEditObjectReleaseHandler(EditObjectReleaseHandler handler) { markerReleaseHandler = handler; }

int CEditObject::setModelTransform() {
    SViewPoint::setModelOrigin(position_);
    pushMini3DMatrixRotation(orientation_.toFloat(), 0.0, 0.0, 0.0);
    return 1;
}

void CEditObject::draw() {
    if (!setModelTransform()) return;
    CMini3D::setZBufferMode(0);
    CMini3D::enableBlending();
    CMini3D::enableFog();
    drawDetail();
    popMini3DMatrix();
}

void CEditObject::drawDetail() {
    const std::uint32_t colour = stepEditMarkerBlink(frameStep);
    SGrowableTriangleList list;
    buildEditMarker(list, colour);
    CMini3D::useTexture(markerTexture(), 0);
    if (list.vertexCount > 0 && list.triangleCount > 0)
        CMini3D::drawPolyListD3DL(list.vertices, list.vertexCount, list.triangles, list.triangleCount);
    list.release();
}

bool CEditObject::isVisible() { return situation && situation->isSceneryEditorActive(); }

void CEditObject::bindKeys() {
    CModelObject::bindKeys();
    for (const SMarkerKey& key : kMarkerKeys) bindKeyCommand(makeTag(key.tag), key.handler);
}

CStreamableObject* createEditObject() { return new (std::nothrow) CEditObject; }
