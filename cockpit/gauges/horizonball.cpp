#include "cockpit/gauges/horizonball.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "core/object/registry.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/tag.h"

const SClassInfo CHorizonBallGauge::classRecord("CHorizonBallGauge", makeTag("hbal"), &newObject<CHorizonBallGauge>,
                                                &CBitmapGauge::classRecord, 0);

namespace {

constexpr int kBallTexels = CHorizonBall::kTextureSize * CHorizonBall::kTextureSize;
// Every byte 0xFF: a map entry outside the ball.
constexpr std::uint64_t kBallOutsideBits = ~std::uint64_t{0};
const double kBallOutside = std::bit_cast<double>(kBallOutsideBits);

bool isOutsideBall(double v) { return std::bit_cast<std::uint64_t>(v) == kBallOutsideBits; }

// The texture index of a rotated coordinate: negative ones mirror, then it wraps.
inline int ballTexelIndex(double t) {
    double a = std::fabs(t);
    if (!(a < 2147483647.0)) a = std::isfinite(a) ? std::fmod(a, CHorizonBall::kTextureSize) : 0.0;
    int i = static_cast<int>(a);
    if (i >= CHorizonBall::kTextureSize) i %= CHorizonBall::kTextureSize;
    return i;
}

// Each channel times the shade over 256: red and blue in one product, green in another.
inline std::uint32_t shadeBallTexel(std::uint32_t texel, std::uint32_t shade) {
    const std::uint32_t redBlue = (((texel & 0xFF00FFu) * shade) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((texel & 0xFF00u) * shade) >> 8) & 0xFF00u;
    return redBlue | green;
}

// Past this a rotated coordinate is reduced with care; below it a frame takes the quick way.
constexpr double kBallQuickReach = 1.0e9;

// The quick form of the index: the truncation of |t| is the magnitude of t's truncation.
inline int ballQuickTexelIndex(double t) {
    const int i = static_cast<int>(t);
    return static_cast<int>(static_cast<unsigned>(i < 0 ? -i : i) % CHorizonBall::kTextureSize);
}

}  // namespace

// ---- the ball ----

CHorizonBall::CHorizonBall() : texture(kBallTexels, 0) {
    loadTexture();
    shadeFloor = 138;
    computeShading();
    shadeOffset = 8;
    computeShading();
    darkening = 111;
    computeShading();
    noiseAmplitude = 14;
    computeShading();
}

void CHorizonBall::loadTexture() {
    // The checkerboard first: a short file leaves the rest of it.
    for (int i = 0; i < kTextureSize; ++i)
        for (int j = 0; j < kTextureSize; ++j)
            texture[static_cast<std::size_t>(i) * kTextureSize + j] = ((i ^ j) & 16) ? 0xFFFFFFFFu : 0u;
    std::FILE* file = openPodFileStream("art", "sphere.raw", "rb");
    if (!file) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kBallTexels) * 3);
    const std::size_t texels = std::fread(bytes.data(), 1, bytes.size(), file) / 3;
    closePodFileStream(file);
    for (std::size_t n = 0; n < texels; ++n)
        texture[n] = (std::uint32_t{bytes[3 * n]} << 16) | (std::uint32_t{bytes[3 * n + 1]} << 8) | bytes[3 * n + 2];
}

void CHorizonBall::setSize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixelCount = width * height;
    halfWidth = width / 2;
    halfHeight = height / 2;
    const auto n = static_cast<std::size_t>(pixelCount);
    picture.assign(n, 0);
    rowTexels_.assign(static_cast<std::size_t>(width), 0);
    xMap.assign(n, kBallOutside);
    yMap.assign(n, kBallOutside);
    computeMap();
    shades.assign(n, 0);
    computeShading();
}

template <class Visit>
void CHorizonBall::forEachBallPixel(Visit visit) const {
    const int radius = std::min(width, height) / 2;
    if (radius <= 0) return;
    for (int k = 1;; ++k) {
        const double y = -1.0 + static_cast<double>(k) / radius;
        if (!(y < 1.0) || k >= height) break;
        const double s = std::sqrt(1.0 - y * y);
        const double hw = s * radius;
        if (!(hw > 0.0)) continue;
        int c = static_cast<int>(halfWidth - hw);
        // The chord may reach a column past the picture's edge: the row stops there.
        for (double u = -1.0; u <= 1.0 && c < width; u += 1.0 / hw, ++c)
            if (c >= 0) visit(k, c, u, s);
    }
}

void CHorizonBall::computeMap() {
    if (xMap.empty() || yMap.empty()) return;
    const int radius = std::min(width, height) / 2;
    const double f = distortion;
    std::fill(xMap.begin(), xMap.end(), kBallOutside);
    std::fill(yMap.begin(), yMap.end(), kBallOutside);
    forEachBallPixel([&](int k, int c, double u, double s) {
        const double w = std::sqrt(std::max(0.0, 1.0 - u * u));
        const double g = (1.0 - f) - f * w * s;
        const std::size_t at = static_cast<std::size_t>(k) * width + c;
        xMap[at] = (c - radius) * xScale * g;
        yMap[at] = (k - radius) * yScale * g;
    });
    rebuildSpans();
}

void CHorizonBall::rebuildSpans() {
    spans_.assign(static_cast<std::size_t>(height), SSpan{});
    for (int k = 0; k < height; ++k) {
        SSpan& span = spans_[static_cast<std::size_t>(k)];
        for (int c = 0; c < width; ++c) {
            if (isOutsideBall(xMap[static_cast<std::size_t>(k) * width + c])) continue;
            if (span.end == 0) span.first = c;
            span.end = c + 1;
        }
    }
}

bool CHorizonBall::mapAt(int column, int row, double& mapX, double& mapY) const {
    if (column < 0 || row < 0 || column >= width || row >= height || xMap.empty()) return false;
    const std::size_t at = static_cast<std::size_t>(row) * width + column;
    if (isOutsideBall(xMap[at])) return false;
    mapX = xMap[at];
    mapY = yMap[at];
    return true;
}

void CHorizonBall::computeShading() {
    if (shades.empty()) return;
    // The project's generator, kept apart so that re-shading leaves the simulation's
    // sequence alone; a new seed from the clock at every call.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    noiseState_ = static_cast<std::uint32_t>(ticks ^ (ticks >> 32)) + 0x9E3779B9u * ++reseeds_;
    const auto nextNoise = [this] {
        noiseState_ = noiseState_ * 214013u + 2531011u;
        return static_cast<int>((noiseState_ >> 16) & 0x7FFF);
    };
    const int radius = std::min(width, height) / 2;
    forEachBallPixel([&](int k, int c, double, double) {
        const double dy = static_cast<double>(k - radius) / radius + 0.5;
        const double dx = static_cast<double>(c - radius) / radius + 0.3;
        const double noise = (nextNoise() / 32767.0 - 0.5) * noiseAmplitude;
        int shade = static_cast<int>(255.0 - std::sqrt(dx * dx + dy * dy) * darkening + noise) - shadeOffset;
        if (shade < shadeFloor) shade = shadeFloor;
        if (shade > 255) shade = 255;
        shades[static_cast<std::size_t>(k) * width + c] = shade;
    });
}

void CHorizonBall::setBrightness(double level) {
    shadeFloor = static_cast<int>(level * 138.0);
    computeShading();
    shadeOffset = static_cast<int>((1.0 - level) * 247.0 + 8.0);
    computeShading();
    darkening = static_cast<int>(level * 111.0);
    computeShading();
}

void CHorizonBall::render(double pitch, double bank, double heading) {
    if (picture.empty() || xMap.empty() || yMap.empty() || shades.empty()) return;
    if (!std::isfinite(pitch) || !std::isfinite(bank) || !std::isfinite(heading)) return;
    constexpr double pi = std::numbers::pi;
    if (pitch > pi) pitch -= 2.0 * pi;
    const double b = -bank;
    const double u0 = (heading / pi + 1.0) * 256.0;
    const double v0 = (pitch / (pi / 2.0) + 1.0) * 256.0;
    const double cb = std::cos(b), sb = std::sin(b);
    const int n = std::min(width, height);
    // Local pointers: the stores into the picture could otherwise alias the vectors' own.
    const double* const xs = xMap.data();
    const double* const ys = yMap.data();
    const std::int32_t* const shade = shades.data();
    const std::uint32_t* const texels = texture.data();
    std::uint32_t* const out = picture.data();
    // Every map entry is below the ball's radius in texels, so one test covers the frame.
    const bool quick = std::fabs(u0) + std::fabs(v0) + 2.0 * n * std::max(xScale, yScale) < kBallQuickReach;
    for (int k = 0; k < n; ++k) {
        const SSpan span = spans_[static_cast<std::size_t>(k)];
        const std::size_t row = static_cast<std::size_t>(k) * width;
        const std::size_t end = row + static_cast<std::size_t>(std::min(span.end, n));
        // The texel indices of the row first, then the texels: the fetches, free of the
        // arithmetic, overlap one another.
        std::uint32_t* const indices = rowTexels_.data();
        const std::size_t first = row + static_cast<std::size_t>(span.first);
        for (std::size_t at = first; at < end; ++at) {
            const double mx = xs[at], my = ys[at];
            const double tx = cb * mx - sb * my + u0, ty = sb * mx + cb * my + v0;
            const int column = quick ? ballQuickTexelIndex(tx) : ballTexelIndex(tx);
            const int texRow = quick ? ballQuickTexelIndex(ty) : ballTexelIndex(ty);
            indices[at - first] = static_cast<std::uint32_t>(texRow * kTextureSize + column);
        }
        for (std::size_t at = first; at < end; ++at)
            out[at] = shadeBallTexel(texels[indices[at - first]], static_cast<std::uint32_t>(shade[at]));
    }
}

void CHorizonBall::draw(int x, int y) {
    if (picture.empty() || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    const std::int64_t left = std::max<std::int64_t>({x, clipLeft, 0});
    const std::int64_t top = std::max<std::int64_t>({y, clipTop, 0});
    const std::int64_t right = std::min<std::int64_t>({std::int64_t{x} + width - 1, clipRight, xSize - 1});
    const std::int64_t bottom = std::min<std::int64_t>({std::int64_t{y} + height - 1, clipBottom, ySize - 1});
    if (left > right || top > bottom) return;
    for (std::int64_t sy = top; sy <= bottom && sy < kMaxRows; ++sy) {
        std::uint8_t* line = rowTable[sy];
        if (!line) continue;
        const std::uint32_t* source = picture.data() + static_cast<std::size_t>(sy - y) * width + (left - x);
        if (bitsPerPixel == 16) {
            const SChannelLayout& ch = displayChannels16;
            auto* out = reinterpret_cast<std::uint16_t*>(line) + left;
            for (std::int64_t sx = left; sx <= right; ++sx) {
                const std::uint32_t p = *source++;
                const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                *out++ = static_cast<std::uint16_t>(((r >> ch.redLoss) << ch.redShift) |
                                                    ((g >> ch.greenLoss) << ch.greenShift) |
                                                    ((b >> ch.blueLoss) << ch.blueShift));
            }
        } else {
            const SChannelLayout& ch = displayChannels32;
            auto* out = reinterpret_cast<std::uint32_t*>(line) + left;
            if (ch.redShift == 16 && ch.greenShift == 8 && ch.blueShift == 0) {
                std::memcpy(out, source, static_cast<std::size_t>(right - left + 1) * sizeof(std::uint32_t));
                continue;
            }
            for (std::int64_t sx = left; sx <= right; ++sx) {
                const std::uint32_t p = *source++;
                *out++ = (((p >> 16) & 0xFF) << ch.redShift) | (((p >> 8) & 0xFF) << ch.greenShift) |
                         ((p & 0xFF) << ch.blueShift);
            }
        }
    }
}

void CHorizonBall::assign(const CHorizonBall& other) {
    if (&other == this) return;
    setSize(other.width, other.height);
    shadeFloor = other.shadeFloor;
    computeShading();
    shadeOffset = other.shadeOffset;
    computeShading();
    darkening = other.darkening;
    computeShading();
    distortion = other.distortion;
    computeMap();
    noiseAmplitude = other.noiseAmplitude;
    computeShading();
    xScale = other.xScale;
    yScale = other.yScale;
}

// ---- the gauge ----

CHorizonBallGauge::CHorizonBallGauge() : ball(std::make_unique<CHorizonBall>()) {}

CHorizonBallGauge::CHorizonBallGauge(const CHorizonBallGauge& other)
    : CBitmapGauge(other), ball(std::make_unique<CHorizonBall>()) {
    ball->assign(*other.ball);
}

void CHorizonBallGauge::readFinished() {
    CBitmapGauge::readFinished();
    ball->setSize(width, height);
}

void CHorizonBallGauge::setBrightness(float level) {
    CBitmapGauge::setBrightness(level);
    ball->setBrightness(getBrightness());
}

void CHorizonBallGauge::drawNeedles() {
    double pitch = 0.0, bank = 0.0;
    if (vehicle) {
        const SVector angles = vehicle->getAngularPosition();
        pitch = angles.x;
        bank = angles.z;
    }
    ball->render(pitch, bank, 0.0);
    ball->draw(x + drawOffsetX, y + drawOffsetY);
}
