// The two other cloud layer classes of the scene: high clouds, thin textured streaks for any
// layer 18,000 ft or more above the ground, and cumulus, a field of camera-facing puffs for few
// and scattered layers below that. Both keep their elements on a square field of 120 miles
// centred on the eye and move them against the eye's horizontal motion, wrapping at the
// field's edges, so the clouds stay over the ground while the field follows the eye.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/weather/cloudlayer.h"

// Section Graphics of the settings file: the puffs of a few and of a scattered layer.
extern std::int32_t fewCloudCount;
extern std::int32_t scatteredCloudCount;

// Field coordinates: feet east and north of the field's south-west corner; the eye always
// stands at the centre.
inline constexpr double kCloudFieldSize = 633600.0;
inline constexpr double kCloudFieldCentre = 316800.0;

struct SHighCloudStreak {
    double east = 0.0, north = 0.0;
    float length = 0.0f, width = 0.0f;
    std::int32_t variant = 0;  // 0 "hwisp2.raw", 1 "hwisp3.raw"
};

class CHighCloudModel : public CCloudLayer {
public:
    static constexpr int kMostStreaks = 25;

    CHighCloudModel();

    void draw(const SCloudFrame& frame) override;
    bool isSeeThrough() const override { return true; }
    // Under or in a streak, at or below its top.
    virtual bool isEyeInColumn() const;
    // In a streak, between its base and top.
    virtual bool isEyeInside() const;
    virtual std::int32_t getMode() const { return mode_; }
    virtual void setMode(std::int32_t mode) { mode_ = mode; }
    virtual void setBlock(const void* block);

    // The streaks for the layer's kind, placed only in mode 2.
    void buildStreaks();
    int streakCount() const { return count_; }
    const SHighCloudStreak& streak(int i) const;
    // Whether the eye stood over or under a streak at the last draw.
    bool eyeOverStreak() const { return inside_ != 0; }

private:
    bool eyeInAStreak() const;
    void followEye();
    void drawVeil(const SCloudFrame& frame);

    std::int32_t mode_ = 2;
    std::int32_t count_ = 0;
    std::int32_t kindCount_ = 0;
    int firstDraw_ = 1;
    SPosition lastEye_;
    SHighCloudStreak streaks_[kMostStreaks];
    int inside_ = 0;
    std::uint8_t block_[24] = {};
};

struct SCumulusPuff {
    std::uint32_t colour = 0;  // 0xAARRGGBB of the last draw
    float halfWidth = 0.0f, halfHeight = 0.0f;
    float cloudHalfWidth = 0.0f;  // the largest half-width of the puff's cloud
    double relativeEast = 0.0, relativeUp = 0.0, relativeNorth = 0.0;
    double east = 0.0, up = 0.0, north = 0.0;  // field coordinates
    int texture = 0;                           // 0..6
    int variant = 0;
    float depth = 0.0f;
    float altitude = 0.0f;
    int wrapped = 0;
    int alpha = 255;
    // Where and how the display list draws it.
    SPosition position;
    SFloatMatrix3x3 orientation;
};

class CCumulus : public CCloudLayer {
public:
    CCumulus();
    ~CCumulus() override;

    void draw(const SCloudFrame& frame) override;
    bool isSeeThrough() const override { return true; }
    // Resizes every puff for the new thickness.
    void setThickness(float feet) override;
    // Four puffs a cloud, as many as the layer's kind asks the settings for.
    void buildPuffs();
    // Moves the first cloud over the eye, so that a shower reported where the eye is falls
    // there; nothing without clouds.
    void standOverEye();
    int puffCount() const { return count_; }
    // In the order they were built.
    const SCumulusPuff& puff(int i) const;
    // Far to near, as the last draw sorted them.
    const SCumulusPuff& sortedPuff(int i) const;
    // Whether the last draw found the eye over or under a cloud.
    bool eyeInCloud() const { return inCloud_; }
    // What the display list calls for a puff it holds.
    static int drawListedPuff(void* puff);

private:
    void followEye();
    void sizePuff(SCumulusPuff& p) const;
    void sizeClouds();
    void updateDepths();

    SPosition lastEye_;
    std::unique_ptr<SCumulusPuff[]> puffs_;
    std::unique_ptr<SCumulusPuff*[]> order_;
    int firstDraw_ = 1;
    int count_ = 0;
    bool inCloud_ = false;
};
