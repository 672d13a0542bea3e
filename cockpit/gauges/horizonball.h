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
    // render reads what loadTexture, computeMap and computeShading make of these three.
    std::vector<std::uint32_t> texture;
    std::vector<double> xMap, yMap;
    std::vector<std::int32_t> shades;
    std::int32_t shadeFloor = 138, shadeOffset = 8, darkening = 111, noiseAmplitude = 14;
    double xScale = 100.0 / 33.0, yScale = 100.0 / 33.0;

private:
    // The ball's columns on each row of the rendered square, first and one past the last, and
    // where the row starts in the packed per-pixel tables and where render reads its gains.
    // A row whose map entries are its mirror's with the vertical one negated is rendered with
    // it: the mirror above names it in `below`, and it is marked `withMirror`.
    struct SSpan {
        std::int32_t first = 0, end = 0, packed = 0, gains = 0;
        std::int32_t below = -1;
        bool withMirror = false;
    };
    // A pixel computeShading visits, its distance from the light spot and its place in the
    // packed shades (-1 outside the rendered square).
    struct SShadeSpot {
        std::uint32_t at = 0;
        std::int32_t packed = -1;
        double spotDistance = 0;
    };
    template <class Visit>
    void forEachBallPixel(Visit visit) const;
    void rebuildSpans();
    void rebuildShadeSpots();
    void rebuildTexelCodes();
    // The picture's ball pixels; index gives a rotated coordinate's texel.
    template <class Index>
    void renderRows(double cb, double sb, double u0, double v0, Index index);

    // What render reads, built with the maps, the shades and the texture: the map entries are
    // the distortion gain times a column's and a row's reach (the product computeMap forms),
    // so one double a pixel is fetched instead of two.
    std::vector<SSpan> spans_;
    std::vector<double> gains_;
    std::vector<double> columnReach_, rowReach_;
    double mapReach_ = 0;  // the largest map entry's magnitude
    std::vector<std::uint8_t> packedShades_;
    bool byteShades_ = true;  // every packed shade within 0 to 255
    std::vector<SShadeSpot> shadeSpots_;
    // A texture of at most 256 colours is also kept as one byte a texel and its palette.
    std::vector<std::uint8_t> texelCodes_;
    std::vector<std::uint32_t> palette_;
    std::vector<std::uint32_t> shadedPalette_;  // by shade, then colour; small palettes only
    std::uint32_t shadedColourBits_ = 0;          // the colour's bits in its index
    std::vector<std::uint8_t> packedCodes_;       // the small palette's codes, a few to a byte
    // A frame's texel column and row offset of each whole coordinate from its low end.
    std::vector<std::uint32_t> columnWrap_, rowWrap_;
    std::vector<std::uint32_t> rowTexels_;  // render's texel indices of one row
    std::vector<std::int32_t> rowColumns_, rowRows_;  // and its whole coordinates
    std::vector<std::uint32_t> rowBits_;              // a row's and its mirror's code bits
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
