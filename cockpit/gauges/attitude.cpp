/*
 * Draws an artificial horizon and a generated needle dial with the software 3D layer, whose view
 * state is global. The horizon asks its links for pitch and bank at each model draw, points the
 * layer at its own rectangle, draws one ground quad and puts projection, eye, zoom and colours
 * back. The dial opens a 3D window instead, draws its ticks and labels under one turned matrix
 * after another, then the needle model. Each matrix or window pushed is popped before the method
 * ends.
 */
#include "cockpit/gauges/attitude.h"

#include <cstdio>

#include "core/base/stream.h"
#include "core/models/modelmanager.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/polyclip.h"
#include "engine/polyscan.h"
#include "engine/text2d.h"
#include "engine/vertexlight.h"
#include "support/tag.h"

const SClassInfo CAttitudeGauge::classRecord("CAttitudeGauge", makeTag("atti"), &newObject<CAttitudeGauge>,
                                             &CBitmapGauge::classRecord, 0);
const SClassInfo CGhostGauge::classRecord("CGhostGauge", makeTag("ghst"), &newObject<CGhostGauge>,
                                          &CNeedleGauge::classRecord, 0);

namespace {

constexpr double kUnitsPerDegree = 182.04444444444445;  // 65536 a turn

// The answer of one 'getd' of the group, addressed by the gauge's user words.
double askAttitude(CGauge& gauge, std::uint32_t group) {
    // A new message for each call, so no responder is kept: pitch and bank go out through the
    // links every time. The value starts at 0.0, which stands for level when nobody answers.
    EventMessage m;
    m.initReal(&gauge, 0.0, gauge.user1, gauge.user2);
    m.send(kMessageGetData, group, 0);
    return m.realValue();
}

}  // namespace

// Cuts towards zero, then keeps the low 16 bits, so negative angles wrap: -90 gives -16384, which
// becomes 0xC000, and 540 gives 98304, which becomes 0x8000. The unsigned step keeps the masking
// independent of the sign.
std::int32_t attitudeAngle(double degrees) {
    const auto whole = static_cast<std::int64_t>(degrees * 32768.0 / 180.0);
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(whole) & 0xFFFFu);
}

// ---- the plain horizon ----

void CAttitudeGauge::drawNeedles() {
    const std::int32_t sx = x + drawOffsetX, sy = y + drawOffsetY;
    fillRect(sx + 1, sy + 1, sx + width - 2, sy + height - 2, 4);
}

void CAttitudeGauge::drawModel() {
    const double pitch = askAttitude(*this, makeTag("pich"));
    const double bank = askAttitude(*this, makeTag("roll"));

    const std::int32_t savedProjection[4] = {projScaleX, projScaleY, projCenterX, projCenterY};
    const std::int32_t savedZoom = viewZoom;
    const std::int32_t savedEye[3] = {eyePosition3D[0], eyePosition3D[1], eyePosition3D[2]};
    const std::uint32_t savedColour = colorIndex;
    // The half extents leave out the one-pixel border: a width of 100 gives 49. Centre and scale
    // are in 1/65536 pixel.
    const std::int32_t halfWidth = (width - 2) / 2, halfHeight = (height - 2) / 2;
    projCenterX = (x + halfWidth + drawOffsetX) * 65536;
    projCenterY = (y + halfHeight + drawOffsetY) * 65536;
    projScaleX = halfWidth * 65536;
    projScaleY = -halfHeight * 65536;  // the screen's y axis upwards
    viewZoom = 0x10000;

    setRotation3D(attitudeAngle(pitch), attitudeAngle(bank), 0);
    // The plane hangs below the gauge's own eye, whatever view the frame drew before.
    setEyePosition3D(0, 0, 0);
    setModelOrigin(0, 0, 0);
    static constexpr std::int32_t kGround[4][3] = {
        {32767, -255, 32767}, {-32767, -255, 32767}, {-32767, -255, -32767}, {32767, -255, -32767}};
    // The vertices take the rotation, eye and origin in force at this moment, so all three must be
    // set first.
    for (int i = 0; i < 4; ++i) transformVertex(i, kGround[i]);
    // Palette colour 7, through the layer's own colour.
    const std::int32_t savedLayerColour = mrglColor;
    setDrawColor(-7);
    refreshDrawColor();
    // The plane reaches behind the eye: it must go through the clipper.
    needsClipping = 1;
    static constexpr std::int32_t kQuad[4] = {0, 1, 2, 3};
    drawPolygon3D(4, nullptr, kQuad);

    mrglColor = savedLayerColour;
    colorIndex = savedColour;
    setEyePosition3D(savedEye[0], savedEye[1], savedEye[2]);
    projScaleX = savedProjection[0];
    projScaleY = savedProjection[1];
    projCenterX = savedProjection[2];
    projCenterY = savedProjection[3];
    viewZoom = savedZoom;
}

CGauge* CAttitudeGauge::clone() const {
    auto* copy = new CAttitudeGauge;
    // The horizon has no fields of its own, so assigning the bitmap gauge part copies it whole.
    static_cast<CBitmapGauge&>(*copy) = *this;
    return copy;
}

// ---- the generated dial ----

int CGhostGauge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("ghst")) return CNeedleGauge::handleTag(tagText, stream);
    stream.readInt(tickStep);
    stream.readInt(tickCount);
    stream.readInt(labelDivisor);
    return 1;
}

void CGhostGauge::drawModel() {
    // The needle's request, but the answer is taken whole: the dial has no range.
    const double before = value;
    fetchNeedleValue();
    previousValue = before;
    value = message.realValue();
    // With 0.054 degrees a unit and a start of -135, a value of 1000 stands at -81 degrees, or
    // -14745 in layer units.
    const auto needleAngle = static_cast<std::int32_t>((value * degreesPerUnit + startAngle) * kUnitsPerDegree);

    const std::int32_t r = radius;
    const std::int32_t rk = mul16(aspectFactor, r);
    push3DWindow(x + centreX - rk, y + centreY - r, 2 * rk, 2 * r);
    setLightVector16(0, 0, 0xFFFF);
    setEyePosition3D(0, 0, -0x10000);
    setViewAngles3D(0, 0, 0);
    setModelOrigin(0, 0, 0);

    const std::int32_t savedLayerColour = mrglColor;
    auto tickAngle = static_cast<std::int32_t>(startAngle * kUnitsPerDegree);
    std::int32_t tickValue = 0;
    for (std::int32_t i = 0; i < tickCount; ++i) {
        pushMatrix(0, -tickAngle, 0, 0, 0, 0);
        static constexpr std::int32_t kInner[3] = {0, 45000, 0}, kOuter[3] = {0, 50000, 0}, kLabel[3] = {0, 60000, 0};
        transformVertex(0, kInner);
        transformVertex(1, kOuter);
        setDrawColor(-1);
        static constexpr std::int32_t kTick[2] = {0, 1};
        drawVertexLineStrip(2, kTick);
        // Vertex 0 is reused for the label once the tick is drawn. It must be transformed before
        // the pop, while the matrix still has this tick's turn.
        transformVertex(0, kLabel);
        popMatrix();
        if (labelDivisor != 0) {
            char label[16];
            // Integer division: step 500 with divisor 1000 labels the ticks 0, 0, 1, 1, 2.
            std::snprintf(label, sizeof label, "%d", tickValue / labelDivisor);
            const SPolygonVertex& at = vertexList3D[0];
            if (at.rest[kPolySx] >= 0)
                drawStringRun(label, at.rest[kPolySx] / 65536 - textWidth(label) / 2, at.rest[kPolySy] / 65536 - 5,
                              255);
        }
        tickValue += tickStep;
        // The fraction is cut at each step: 1000 units at 0.054 degrees make 9830.4, added as
        // 9830, so the fifth tick lies 1.6 of 65536 units short.
        tickAngle += static_cast<std::int32_t>(tickStep * degreesPerUnit * kUnitsPerDegree);
    }

    // Put back before the needle, so that the ticks' colour does not carry over to the model.
    mrglColor = savedLayerColour;

    pushMatrix(0, -needleAngle, 0, 0, 0, 0);
    setModelOrigin(0, 0, 0);
    if (model) model->draw();
    popMatrix();
    pop3DWindow();
}
