// The condensation trail behind an engine: a chain of up to 500 segments laid down at the
// exhaust once a frame, newest first. Segments widen, fade and die as they age, and the chain
// is drawn as a textured ribbon with a shallow ridge (the fin) so it reads from any side.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "engine/pipeline_seams.h"

class CEffectDisplayList;
struct SLitVertex;

class CContrail {
public:
    static constexpr int kSegments = 500;
    static constexpr float kDeathAge = 25.0f;

    struct SSegment {
        float age;
        float ageRate;  // age units per second
        std::int32_t active;
        std::uint32_t colour;              // 0xAARRGGBB, already scaled by the day's light
        std::int16_t noAlpha;              // made with alpha 0
        SVector leftEdge, rightEdge, fin;  // feet from position
        SVector width;                     // the half-width now applied to the edges
        SPosition position;
        SSegment* next;  // laid down before this one
    };

    CContrail();
    CContrail(const CContrail& other);
    CContrail& operator=(const CContrail&) = delete;

    // A segment at the exhaust, its colour dimmed by the situation's day phase (0 dawn, 1 day,
    // 2 dusk, 3 night).
    virtual void addPoint(const SPosition& position, const SVector& orientation, int red, int green, int blue,
                          int alpha, int dayPhase);
    virtual void addPointDefault(const SPosition& position, const SVector& orientation, int dayPhase);
    virtual void addPointWhite(const SPosition& position, const SVector& orientation, int dayPhase);
    virtual float getWidth();
    virtual void setWidth(float width);
    virtual void setColour(int red, int green, int blue, int alpha);
    virtual void setAgeRate(float rate);
    virtual void clear();
    virtual void update(float dt);
    // On the display list at the newest segment, while any lives.
    virtual void queueDraw(CEffectDisplayList& list);
    virtual void draw();
    virtual ~CContrail();

    int liveSegments() const { return liveCount_; }
    const SSegment* newest() const { return newest_; }
    const SSegment* segmentAt(int index) const { return &segments_[index]; }
    float textureOffset() const { return textureOffset_; }

    // The buffer every contrail fills while drawing, and how many contrails hold it.
    static SLitVertex* sharedVertices();
    static int liveContrails();

private:
    SSegment segments_[kSegments]{};
    SSegment* freeStore_[kSegments]{};
    SSegment* newest_ = nullptr;
    float ageRate_ = 15.0f;
    float fullWidth_ = 50.0f;
    std::int32_t red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
    std::int32_t liveCount_ = 0;
    float textureStep_ = 0.3f;
    float textureOffset_ = 0.0f;

    static STextureRef texture_;
};
