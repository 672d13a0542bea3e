// An antenna or radio tower: its model and one, three or five obstruction lights stacked up its
// height, facing the viewer, fading or flashing with a period of its own.
#pragma once

#include <cstdint>

#include "core/sim/modelobject.h"
#include "engine/vertex.h"

class CAntennaObject : public CModelObject {
public:
    static constexpr int kMostLights = 5;
    static constexpr std::int32_t kShortFlash = 16384;  // a quarter second
    static constexpr float kLightHalfSize = 5.0f;

    CAntennaObject();

    // Made by the registry as 'atna', it keeps the model object's type.
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("atna"), out); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void drawDetail() override;
    void Prepare() override;

    // 1, 3 or 5.
    int lightCount() const;
    // The lights a tower made from an obstruction record gets (its `fnum`, `fclr`, `ftyp`).
    void setLights(std::int32_t number, std::int32_t colour, std::int32_t type) {
        flashNumber_ = number;
        flashColour_ = colour;
        flashType_ = type;
    }
    // One frame of the lights over the model's box: the phase runs on by the frame step, then
    // the lights are drawn.
    void drawLights(const SVector& low, const SVector& high);
    // The alpha of each light this frame, top first; -1 for a light not drawn.
    int lightAlphas(std::int32_t (&out)[kMostLights]) const;
    void advancePhase(std::int32_t step);

    std::int32_t phaseCounter() const { return counter_; }
    std::int32_t flashSpeed() const { return flashSpeed_; }
    void setFlashSpeed(std::int32_t speed) { flashSpeed_ = speed; }
    std::int32_t direction() const { return direction_; }
    std::int32_t flashColour() const { return flashColour_; }
    std::int32_t flashType() const { return flashType_; }
    std::int32_t flashNumber() const { return flashNumber_; }
    const SLitVertex* lightVertices() const { return vertices_; }

private:
    std::int32_t counter_ = 0;
    std::int32_t flashSpeed_ = 0;
    std::int32_t direction_ = 1;
    std::int32_t flashColour_ = 0;
    std::int32_t flashType_ = 0;
    std::int32_t flashNumber_ = 1;
    SLitVertex vertices_[kMostLights * 4] = {};
    std::uint16_t indices_[kMostLights * 6] = {};
};
