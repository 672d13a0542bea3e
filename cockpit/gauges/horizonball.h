// The horizon ball: an attitude sphere drawn in software. A square picture of a ball carrying
// a 511 x 511 sky-and-ground texture ("art\sphere.raw"), turned by pitch, bank and heading,
// shaded by a fixed light spot with a little noise and copied into the frame.
//   'hbal' CHorizonBallGauge: a bitmap gauge that owns one ball sized to itself and turns it
//          with its vehicle's pitch and bank.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cockpit/gauges/bitmapgauge.h"

class CHorizonBall {
public:
    static constexpr int kTextureSize = 511;

    // Loads the texture; unusable until setSize.
    CHorizonBall();
    CHorizonBall(const CHorizonBall&) = delete;
    CHorizonBall& operator=(const CHorizonBall&) = delete;
    virtual ~CHorizonBall() = default;

    // Radians. Nothing before setSize.
    virtual void render(double pitch, double bank, double heading);
    // The picture with its corner at (x, y), clipped to the clip window; 16 and 32 bits only.
    virtual void draw(int x, int y);
    virtual void setSize(int width, int height);
    // 0 (a black ball) to 1; each store re-shades with new noise.
    virtual void setBrightness(double level);
    // "art\sphere.raw"; what the file does not hold is a checkerboard of 16-texel squares.
    virtual void loadTexture();
    virtual void computeMap();
    virtual void computeShading();

    // Another ball's size and settings; the texture stays.
    void assign(const CHorizonBall& other);

    // 0x00RRGGBB row after row.
    std::uint32_t pictureAt(int column, int row) const { return picture[static_cast<std::size_t>(row) * width + column]; }
    std::uint32_t texelAt(int column, int row) const { return texture[static_cast<std::size_t>(row) * kTextureSize + column]; }
    // The texture offsets before rotation; false outside the ball.
    bool mapAt(int column, int row, double& mapX, double& mapY) const;

    float distortion = 0.15f;
    std::int32_t width = 0, height = 0, pixelCount = 0, halfWidth = 0, halfHeight = 0;
    std::vector<std::uint32_t> picture;
    std::vector<std::uint32_t> texture;
    std::vector<double> xMap, yMap;
    std::vector<std::int32_t> shades;
    std::int32_t shadeFloor = 138, shadeOffset = 8, darkening = 111, noiseAmplitude = 14;
    double xScale = 100.0 / 33.0, yScale = 100.0 / 33.0;

private:
    // The ball's columns on each row, first and one past the last, for the render loop.
    struct SSpan {
        std::int32_t first = 0, end = 0;
    };
    template <class Visit>
    void forEachBallPixel(Visit visit) const;
    void rebuildSpans();

    std::vector<SSpan> spans_;
    std::vector<std::uint32_t> rowTexels_;  // render's texel indices of one row
    std::uint32_t noiseState_ = 0;
    std::uint32_t reseeds_ = 0;
};

class CHorizonBallGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CHorizonBallGauge();
    // The bitmap gauge's copy with a ball of its own carrying the other's settings.
    CHorizonBallGauge(const CHorizonBallGauge& other);
    CHorizonBallGauge& operator=(const CHorizonBallGauge&) = delete;

    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawNeedles() override;
    void setBrightness(float level) override;
    CGauge* clone() const override { return new CHorizonBallGauge(*this); }

    std::unique_ptr<CHorizonBall> ball;
};
