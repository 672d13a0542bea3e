#include "core/terrain/scene.h"

#include <cstdint>
#include <cstdio>

#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/weather/domesky.h"
#include "engine/drawlast.h"
#include "engine/mini3d.h"

CScene* scene = nullptr;

void CScene::clearToFogColour() {
    // A cube round the eye in the fog colour, drawn without depth: everything drawn after it
    // covers it. Its corners stay within the far plane of the terrain's depth range.
    constexpr float d = 500000.0f;
    const std::uint8_t* c = globeFrame.fogColor;
    const std::uint32_t colour =
        0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
    SLitVertex v[8];
    for (int k = 0; k < 8; ++k)
        v[k] = SLitVertex{k & 1 ? d : -d, k & 2 ? d : -d, k & 4 ? d : -d, 0, colour, 0, 0.5f, 0.5f};
    static const std::uint16_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    static STextureRef white;
    if (!white.name[0]) std::snprintf(white.name, sizeof white.name, "white.raw");
    CMini3D::translateTo(0.0, 0.0, 0.0);
    CMini3D::useTexture(white, 0);
    CMini3D::disableFog();
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(0);
    setMini3DCulling(0);
    CMini3D::drawPolyListD3DL(v, 8, faces, 12);
    CMini3D::setZBufferMode(192);
}

void CScene::draw() {
    const std::uint8_t* c = globeFrame.fogColor;
    if (globe) CMini3D::setFog(c[0], c[1], c[2], globe->fogStart, globe->fogEnd);
    clearToFogColour();
    gDomeSky->setMode(1);
    gDomeSky->draw();
    CMini3D::setZBufferMode(192);
    if (globe) {
        CMini3D::enableFog();
        globe->drawGroundPlane();
        globe->draw();
        globe->drawLateItems();
    }
    // Even with no terrain the queued items go, so the list never outlives its frame.
    drawLastList.drawAll();
}
