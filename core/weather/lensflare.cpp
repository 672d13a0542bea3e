/*
 * Reads a flare from its text file and turns it into textured quads. load opens the file and hands
 * it to read, which resets the flare and then fills type, position, master radius, layers and rays
 * in the fixed order that write puts them out again. For a frame, visibility rates how much of the
 * light is seen, and draw takes a brightness from its caller. draw projects the light's point,
 * then drawLayers and drawLayer place the layers' quads along the axis through the screen centre.
 * For projection, positions and rays are integers with 65536 to one unit.
 */
#include "core/weather/lensflare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/podset.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

CLensFlare gSunFlare;

namespace {

constexpr const char* kFlareSource = "core\\effects";
constexpr float kFlareFixedOne = 65536.0f;
// The depth the layers' quads are placed at in front of the eye.
constexpr float kFlareLayerDepth = 256.0f;

void flareLoadError(int line) { GTFO_AT(kFlareSource, line, "Error loading lens flare file!"); }

// Skips a comment line: the line ends left by the item before it, then one line read in
// pieces of at most 80 characters, so a longer comment is skipped whole.
void skipFlareComment(std::FILE* file) {
    // The white space must go first: otherwise fgets would take just the end of the previous
    // item's line and leave the comment to be read as data. The line skipped is not checked for
    // slashes, so a file without its comments loses data lines.
    if (std::fscanf(file, " ") < 0) return;
    char piece[81];
    while (std::fgets(piece, sizeof piece, file))
        if (std::strchr(piece, '\n')) return;
}

// A count the file gives, refused before anything is stored past its table.
bool readFlareCount(std::FILE* file, std::int32_t limit, std::int32_t& count) {
    int value = 0;
    // The limit itself is allowed, so 15 layers pass and 16 do not; on failure the caller's count
    // is left alone.
    if (std::fscanf(file, "%d", &value) != 1 || value < 0 || value > limit) return false;
    count = value;
    return true;
}

}  // namespace

CLensFlare::~CLensFlare() { clear(); }

void CLensFlare::reset() { clear(); }

void CLensFlare::setPosition(std::int32_t x, std::int32_t y, std::int32_t z) {
    position_[0] = x;
    position_[1] = y;
    position_[2] = z;
}

void CLensFlare::getPosition(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
    x = position_[0];
    y = position_[1];
    z = position_[2];
}

void CLensFlare::clear() {
    type_ = -1;
    position_[0] = position_[1] = position_[2] = 0;
    masterRadius_ = 1.0f;
    rayCount_ = 0;
    std::memset(rays_, 0, sizeof rays_);
    layerCount_ = 0;
    for (SFlareLayer& l : layers_) l = SFlareLayer{};
}

// ---- files ----

void CLensFlare::load(const char* name) {
    std::FILE* file = openPodFileStream("data", name, "rt");
    // The flare keeps its old contents here, as the reset happens in read.
    if (!file) {
        flareLoadError(__LINE__);
        return;
    }
    read(file);
    closePodFileStream(file);
}

void CLensFlare::listFiles(StringList& collector) const {
    for (int i = 0; i < layerCount_; ++i) findArtFile(layers_[i].texture.name, collector);
}

bool CLensFlare::readLayer(std::FILE* file, SFlareLayer& layer) {
    // The name is everything up to the comma; one longer than a record holds is refused
    // before it is stored, and so is one a zero byte would cut short.
    char name[kFlareTextureNameLength + 1] = {};
    char after = 0;
    int start = 0, end = 0;
    // The %n marks count the bytes before and after the name and do not add to the result of 2. A
    // 16-character name leaves its last character in after instead of the comma; "glow", a zero
    // byte and ".raw" span 9 bytes while strlen gives 4.
    if (std::fscanf(file, " %n%15[^,]%n%c", &start, name, &end, &after) != 2 || after != ',') return false;
    if (std::strlen(name) != static_cast<std::size_t>(end - start)) return false;
    // Filled apart from the caller's record, which therefore changes only when the whole line has
    // been read.
    SFlareLayer l;
    if (std::fscanf(file, " %f, %f, %d, %d, %d, %d", &l.axisPosition, &l.radius, &l.texX1, &l.texY1, &l.texX2,
                    &l.texY2) != 6)
        return false;
    std::memcpy(l.texture.name, name, sizeof name);
    layer = l;
    return true;
}

void CLensFlare::read(std::FILE* file) {
    reset();
    skipFlareComment(file);
    if (std::fscanf(file, "%d", &type_) != 1) return flareLoadError(__LINE__);
    skipFlareComment(file);
    if (std::fscanf(file, "%d,%d,%d", &position_[0], &position_[1], &position_[2]) != 3)
        return flareLoadError(__LINE__);
    skipFlareComment(file);
    if (std::fscanf(file, "%f", &masterRadius_) != 1) return flareLoadError(__LINE__);
    skipFlareComment(file);
    std::int32_t layers = 0;
    if (!readFlareCount(file, kMaxFlareLayers, layers)) return flareLoadError(__LINE__);
    skipFlareComment(file);
    for (int i = 0; i < layers; ++i) {
        if (!readLayer(file, layers_[i])) return flareLoadError(__LINE__);
        // Raised only once the layer is stored, so after a fault midway the count covers complete
        // layers alone. The ray count below works the same way.
        layerCount_ = i + 1;
    }
    skipFlareComment(file);
    std::int32_t rays = 0;
    if (!readFlareCount(file, kMaxFlareRays, rays)) return flareLoadError(__LINE__);
    skipFlareComment(file);
    for (int i = 0; i < rays; ++i) {
        std::int32_t* r = rays_[i];
        if (std::fscanf(file, "%d, %d, %d", &r[0], &r[1], &r[2]) != 3) return flareLoadError(__LINE__);
        rayCount_ = i + 1;
    }
    if (std::ferror(file)) flareLoadError(__LINE__);
}

void CLensFlare::write(std::FILE* file) {
    // Each item has one comment line above it because read skips exactly one there; the first
    // failed write stops the rest.
    bool ok = std::fprintf(file, "// type: 0=point, 1=offset\n%d\n", type_) >= 0;
    ok = ok && std::fprintf(file, "// initial position: x,y,z  256=1ft\n%d,%d,%d\n", position_[0], position_[1],
                            position_[2]) >= 0;
    ok = ok && std::fprintf(file,
                            "// master radius: type0:, radius (ft), type1: a layer radius of this size is full "
                            "screen size\n%f\n",
                            masterRadius_) >= 0;
    ok = ok && std::fprintf(file, "// number of layers\n%d\n", layerCount_) >= 0;
    ok = ok && std::fprintf(file, "// layer data: texture, axis position, radius, texX1, texY1, texX2, texY2\n") >= 0;
    for (int i = 0; ok && i < layerCount_; ++i) {
        const SFlareLayer& l = layers_[i];
        ok = std::fprintf(file, "%s, %f, %f, %d, %d, %d, %d\n", l.texture.name, l.axisPosition, l.radius, l.texX1,
                          l.texY1, l.texX2, l.texY2) >= 0;
    }
    ok = ok && std::fprintf(file, "// number of vischecking rays\n%d\n", rayCount_) >= 0;
    ok = ok && std::fprintf(file, "// vischecking rays: x, y, z  256=1ft\n") >= 0;
    for (int i = 0; ok && i < rayCount_; ++i)
        ok = std::fprintf(file, "%d, %d, %d\n", rays_[i][0], rays_[i][1], rays_[i][2]) >= 0;
    // Buffered text may fail only when it is flushed, so that is checked too.
    if (!ok || std::fflush(file) != 0 || std::ferror(file))
        GTFO_AT(kFlareSource, __LINE__, "Error saving lens flare file!");
}

void CLensFlare::loadTextures() {
    // The names came with the file; the cache finds each anew on its first use.
    for (int i = 0; i < layerCount_; ++i) layers_[i].texture.hint = 0;
}

// ---- visibility ----

float CLensFlare::visibility(const SCloudFrame& frame) {
    SVector eye;
    CMini3D::getEyePosition(eye);
    CMini3D::setEyePosition(eye);
    // With the origin at the eye the tested points are offsets from it, whatever the type.
    CMini3D::translateTo(eye);
    // Without rays nothing is seen, and the division at the end needs a count above 0.
    if (rayCount_ <= 0) return 0.0f;
    int inside = 0;
    for (int i = 0; i < rayCount_; ++i) {
        // Summed wide: a ray and the position may each fill their 32 bits.
        float point[3];
        for (int k = 0; k < 3; ++k)
            point[k] = static_cast<float>((static_cast<double>(position_[k]) + rays_[i][k]) / kFlareFixedOne);
        if (CMini3D::clipCodes(point) == 0) ++inside;
    }
    const SPosition from = SViewPoint::eye;
    // Here the raw numbers are feet: a z of 65536 is 1.0 in the ray test above but 65536 ft along
    // the line of sight.
    const SPosition to = addVector(from, SVector(position_[0], position_[1], position_[2]));
    if (frame.sight && frame.sight->lineOfSightBlocked(from, to)) return 0.0f;
    const float clouds = frame.clouds ? frame.clouds->cloudTransmission(from, to) : 1.0f;
    // With 2 of 4 rays inside and a clear sky this is 2 / 4 x 0.5 x 1 = 0.25; all four inside give
    // 0.5.
    return static_cast<float>(inside) / static_cast<float>(rayCount_) * 0.5f * clouds;
}

// ---- drawing ----

void CLensFlare::draw(float brightness) {
    // Written as a negated test so that NaN is turned away too.
    if (!(brightness > 0.0f)) return;
    brightness = std::min(brightness, 1.0f);
    float p[3] = {position_[0] / kFlareFixedOne, position_[1] / kFlareFixedOne, position_[2] / kFlareFixedOne};
    SVector eye;
    CMini3D::getEyePosition(eye);
    if (type_ == 1) {
        p[0] += static_cast<float>(eye.x);
        p[1] += static_cast<float>(eye.y);
        p[2] += static_cast<float>(eye.z);
    }
    // The flare's point and its quads are in the world frame.
    CMini3D::translateTo(0.0, 0.0, 0.0);
    SClipVertex v;
    CMini3D::transformToEye(p, v);
    const float z = v.z;
    // Leaves before any blend or depth state is changed, and keeps the divisions below from a
    // depth of 0.
    if (!(z > 0.0f)) return;
    float scale = 1.0f;
    // Radius 0.5 at depth 100 gives 0.5 x 256 / 100 = 1.28, while depth 1 would give 128 and is
    // cut to 2.5.
    if (type_ == 0)
        scale = std::clamp(masterRadius_ * 256.0f / z, 0.01f, 2.5f);
    else if (type_ == 1)
        scale = 1.0f / masterRadius_;
    CMini3D::enableBlending();
    setMini3DDestBlend(1);
    CMini3D::setZBufferMode(0);
    drawLayers(v.x / z, v.y / z, brightness, scale);
    CMini3D::setZBufferMode(192);
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
}

void CLensFlare::drawLayers(float x, float y, float brightness, float scale) {
    for (int i = 0; i < layerCount_; ++i) {
        const SFlareLayer& l = layers_[i];
        // A light at x 0.2 with an axis position of -0.5 puts the layer at -0.1, across the centre
        // from it.
        drawLayer(i, x * l.axisPosition, y * l.axisPosition, brightness, scale * l.radius);
    }
}

void CLensFlare::drawLayer(int layer, float x, float y, float brightness, float radius) {
    if (layer < 0 || layer >= layerCount_) return;
    SFlareLayer& l = layers_[layer];
    // 66536 as the flare has always been drawn, a little wider than a zoom of 1.0 gives.
    const float zoom = static_cast<float>(viewZoom != 0 ? viewZoom : 0x10000);
    // At zoom 0x20000 a radius of 1 gives 66536 / 131072 x 0.5, about 0.254.
    const float w = 66536.0f / zoom * radius * 0.5f;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // Inclusive pixel edges, as the pipeline takes its own aspect.
    const float aspect = bottom >= top && right >= left ? (right - left + 1.0f) / (bottom - top + 1.0f) : 1.0f;
    const float pixelAspect = static_cast<float>(aspectFactor != 0 ? aspectFactor : 0x10000);
    const float h = w * aspect * kFlareFixedOne / pixelAspect;
    // A file's radius of 0 or beyond range makes no quad worth sending.
    if (!std::isfinite(x - w) || !std::isfinite(x + w) || !std::isfinite(y - h) || !std::isfinite(y + h)) return;
    CMini3D::useTexture(l.texture, 0);
    // Truncated, so 0.5 gives 127.5 and then 127. draw has capped the brightness at 1; above that
    // the mask would wrap, 3.0 becoming 765 and then 253.
    const auto alpha = static_cast<std::uint32_t>(static_cast<std::int32_t>(brightness * 255.0f)) & 0xFFu;
    const std::uint32_t colour = alpha << 24 | 0xFFFFFFu;
    const float corners[4][2] = {{x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}};
    const float u1 = static_cast<float>(l.texX1) / 256.0f, u2 = static_cast<float>(l.texX2) / 256.0f;
    const float v1 = static_cast<float>(l.texY1) / 256.0f, v2 = static_cast<float>(l.texY2) / 256.0f;
    const float uv[4][2] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
    SLitVertex quad[4];
    for (int k = 0; k < 4; ++k) {
        // x and y are slopes, offset over depth, so multiplying by the depth puts the corner where
        // it projects to the same place.
        const float eyeSpace[3] = {corners[k][0] * kFlareLayerDepth, corners[k][1] * kFlareLayerDepth,
                                   kFlareLayerDepth};
        float world[3];
        // The vertices go out in world coordinates, which relies on draw having moved the origin
        // to 0.
        CMini3D::viewToWorld(eyeSpace, world);
        quad[k] = SLitVertex{world[0], world[1], world[2], 0, colour, 0, uv[k][0], uv[k][1]};
    }
    static const std::uint16_t triangles[6] = {0, 3, 2, 0, 2, 1};
    CMini3D::drawPolyListD3DL(quad, 4, triangles, 2);
}
