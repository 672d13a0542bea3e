/*
 * Draws a tower's model, then a stack of lights over the model's box, and reads and writes the
 * four values that shape their blinking. drawDetail gets the box and passes it to drawLights,
 * which advances the phase, turns it into alphas and sends the lit squares as one list. The phase
 * is counter_, running up to flashSpeed_, plus direction_, which flips at each period's end. It
 * advances as part of drawing, so a tower that isn't drawn keeps its phase.
 */
#include "core/sim/antenna.h"

#include <cstdint>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/vector.h"
#include "core/models/modelmanager.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/tag.h"

namespace {

STextureRef antennaTexture(const char* name) {
    STextureRef ref;
    std::snprintf(ref.name, sizeof ref.name, "%s", name);
    return ref;
}

STextureRef antennaWhite = antennaTexture("WHTANTN.RAW");
STextureRef antennaRed = antennaTexture("REDANTN.RAW");

}  // namespace

CAntennaObject::CAntennaObject() {
    // 65536 units make a second, so periods run from 1.3125 to about 2.31 seconds; a draw of 0.5
    // gives 118784. The period comes first because the starting phase is scaled by it.
    flashSpeed_ = static_cast<std::int32_t>(platform::nextRandomUnit() * 65536.0 + 86016.0);
    counter_ = static_cast<std::int32_t>(platform::nextRandomUnit() * flashSpeed_);
}

int CAntennaObject::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("fspd"):
            // The counter keeps its value, so it may exceed a shorter period until the next
            // advance resets it.
            stream.readInt(flashSpeed_);
            return kHandled;
        case makeTag("fclr"):
            stream.readInt(flashColour_);
            return kHandled;
        case makeTag("ftyp"):
            stream.readInt(flashType_);
            return kHandled;
        case makeTag("fnum"):
            stream.readInt(flashNumber_);
            return kHandled;
        default:
            return CModelObject::handleTag(tagText, stream);
    }
}

void CAntennaObject::writeBody(CStream& stream) {
    CModelObject::writeBody(stream);
    stream.writeTag("fspd", "---- flash speed ----");
    stream.writeInt(flashSpeed_);
    stream.writeTag("fclr", "---- flash color ----");
    stream.writeInt(flashColour_);
    stream.writeTag("ftyp", "---- flash type ----");
    stream.writeInt(flashType_);
    stream.writeTag("fnum", "---- flash number ----");
    stream.writeInt(flashNumber_);
}

void CAntennaObject::Prepare() {
    if (!dayManager_) loadModel("tp500.bin", makeTag("comp"), 0, 0);
    CModelObject::Prepare();
}

void CAntennaObject::drawDetail() {
    CModelManager* manager = activeModelManager();
    if (!manager) return;
    setDrawState();
    manager->draw();
    SVector low, high;
    manager->getBoundingBox(low, high);
    drawLights(low, high);
}

// Other numbers, 0 and negatives included, fall back to one light, so drawLights never divides by
// zero and the fixed arrays hold every light.
int CAntennaObject::lightCount() const { return flashNumber_ == 3 || flashNumber_ == 5 ? flashNumber_ : 1; }

void CAntennaObject::advancePhase(std::int32_t step) {
    // A tower read with no period does not blink (the phase would divide by it).
    if (flashSpeed_ <= 0) return;
    const std::int64_t counter = static_cast<std::int64_t>(counter_) + step;
    if (counter >= flashSpeed_) {
        // The overshoot is dropped and one call ends at most one period: 60000 plus a step of
        // 10000 in 65536 gives 0, not 4464.
        counter_ = 0;
        direction_ = direction_ ? 0 : 1;
    } else {
        counter_ = static_cast<std::int32_t>(counter);
    }
}

int CAntennaObject::lightAlphas(std::int32_t (&out)[kMostLights]) const {
    const int n = lightCount();
    const bool blinks = flashSpeed_ > 0;
    double w = 1.0;
    if (blinks && flashType_ == 0) {
        // At 16384 of 65536 this is 0.25 rising, alpha 63, and 0.75 falling, alpha 191.
        w = static_cast<double>(counter_) / flashSpeed_;
        if (direction_ == 0) w = 1.0 - w;
    }
    const std::int32_t flashing = w <= 0.0 ? 0 : w >= 1.0 ? 255 : static_cast<std::int32_t>(w * 255.0);
    // Type 1 ignores the direction, so it flashes once a period, while a fade takes two periods to
    // come round.
    const bool flashShows = !blinks || flashType_ != 1 || counter_ <= kShortFlash;
    for (int i = 0; i < kMostLights; ++i) {
        if (i >= n) {
            out[i] = -1;
        } else if (n == 5 && i % 2 == 0) {
            out[i] = 255;  // the top, middle and bottom lights burn steadily
        } else if (flashType_ == 1 && blinks) {
            out[i] = flashShows ? 255 : -1;
        } else {
            out[i] = flashing;
        }
    }
    return n;
}

void CAntennaObject::drawLights(const SVector& low, const SVector& high) {
    const int n = lightCount();
    // Dividing by n leaves the lowest light one spacing above the box's bottom: five lights on 0
    // to 500 stand at 500, 400, 300, 200 and 100.
    const double spacing = (high.y - low.y) / n;
    // This must precede the early return below, or a flash that went dark would never light again.
    advancePhase(frameStep);
    std::int32_t alphas[kMostLights];
    lightAlphas(alphas);
    const float* m = CMini3D::getInverseMatrix();
    const float right[3] = {m[0], m[4], m[8]};
    const float up[3] = {m[1], m[5], m[9]};
    const float s = kLightHalfSize;
    // Half diagonals: adding and subtracting each gives the four corners, going round the square
    // in order.
    const float sum[3] = {s * (right[0] + up[0]), s * (right[1] + up[1]), s * (right[2] + up[2])};
    const float diff[3] = {s * (right[0] - up[0]), s * (right[1] - up[1]), s * (right[2] - up[2])};
    constexpr float lo = 0.03125f, hi = 0.96875f;
    const float x = static_cast<float>((low.x + high.x) / 2), z = static_cast<float>((low.z + high.z) / 2);
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        // Dark lights take no slot, so vertices and indices stay packed for the draw call.
        if (alphas[i] < 0) continue;
        const float y = static_cast<float>(high.y - i * spacing);
        const std::uint32_t colour = (static_cast<std::uint32_t>(alphas[i]) << 24) | 0x00FFFFFFu;
        SLitVertex* v = vertices_ + drawn * 4;
        v[0] = {x + sum[0], y + sum[1], z + sum[2], 0, colour, 0, hi, lo};
        v[1] = {x + diff[0], y + diff[1], z + diff[2], 0, colour, 0, hi, hi};
        v[2] = {x - sum[0], y - sum[1], z - sum[2], 0, colour, 0, lo, hi};
        v[3] = {x - diff[0], y - diff[1], z - diff[2], 0, colour, 0, lo, lo};
        std::uint16_t* t = indices_ + drawn * 6;
        const auto base = static_cast<std::uint16_t>(drawn * 4);
        t[0] = base;
        t[1] = static_cast<std::uint16_t>(base + 1);
        t[2] = static_cast<std::uint16_t>(base + 2);
        t[3] = base;
        t[4] = static_cast<std::uint16_t>(base + 2);
        t[5] = static_cast<std::uint16_t>(base + 3);
        ++drawn;
    }
    if (drawn == 0) return;
    CMini3D::useTexture(flashColour_ == 1 ? antennaWhite : antennaRed, 0);
    CMini3D::enableFog();
    setMini3DDestBlend(1);
    CMini3D::enableBlending();
    CMini3D::setZBufferMode(0);
    CMini3D::drawPolyListD3DL(vertices_, drawn * 4, indices_, drawn * 2);
    CMini3D::setZBufferMode(192);
    CMini3D::disableBlending();
    setMini3DDestBlend(0);
    CMini3D::disableFog();
}
