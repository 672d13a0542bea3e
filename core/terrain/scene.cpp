/*
 * Turns the reported weather into cloud layers, fog, visibility, rain and snow, and draws them
 * with the sky and the terrain in an order that lets them cover one another. Prepare starts a
 * flight and runs the first update; from then on update follows the weather and draw renders a
 * frame. Both share the array of layers, sorted by base, and the indexes that classifyLayers finds
 * in it for the solid layers around the eye. Those indexes hold only after sorting, and only while
 * their none flags are 0.
 */
#include "core/terrain/scene.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/podset.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "core/terrain/globedraw.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/terrainworld.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/cumulus.h"
#include "core/weather/domesky.h"
#include "core/weather/impactpuffs.h"
#include "core/weather/lensflare.h"
#include "core/weather/precipitation.h"
#include "core/weather/washeffect.h"
#include "core/weather/weather.h"
#include "engine/drawlast.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

CScene* scene = nullptr;
// Zero leaves the sun's flare out of the frame.
int useLensFlare = 1;

namespace {

constexpr float kMile = 5280.0f;
// Compared with the reported base, a height above the ground, not with an altitude.
constexpr float kHighCloudBase = 18000.0f;
constexpr float kAboveOvercastRange = 63360.0f;  // 12 miles

// The visible range last handed to the globe.
float sentVisibleRange = 0.0f;

// The two kinds treated as closed decks, both when precipitation is traced and when decks are
// spread apart.
bool isLayered(std::int32_t kind) { return kind == kCloudBroken || kind == kCloudOvercast; }
bool isCumulusKind(std::int32_t kind) { return kind == kCloudFew || kind == kCloudScattered; }

void traceToDebugger(const char* text) {
    debugStream.write(text, static_cast<std::int32_t>(std::strlen(text)));
}

// Passes the terrain's free functions on through the probe interface. It holds no state, so one
// instance serves everyone.
class CTerrainGround final : public CGroundProbe {
public:
    double groundAltitude(const SPosition& at) const override { return groundAltitudeAt(at); }
    std::int32_t groundType(const SPosition& at) const override { return groundTypeAt(at); }
};

}  // namespace

// The instance is static because frames carry a pointer to it.
const CGroundProbe& terrainGround() {
    static const CTerrainGround ground;
    return ground;
}

// Completes a copy of the caller's frame with what the terrain and this scene know. The copy
// points at the scene itself, so it must not be kept beyond the scene's life.
SCloudFrame CScene::frameWithTerrain(const SCloudFrame& frame) const {
    SCloudFrame f = frame;
    globeAltitudeRange(f.lowestGround, f.highestGround);
    f.groundBelowEye = groundAltitudeAt(SViewPoint::eye);
    f.ground = &terrainGround();
    f.displayList = &globeEffectList();
    f.clouds = this;
    return f;
}

CScene::CScene() {
    // One fog layer lasts as long as the scene; update switches its kind instead of creating and
    // deleting it.
    fogLayer_ = new CNewCloudLayer;
    fogLayer_->setKind(kCloudNone);
}

CScene::~CScene() {
    for (CCloudLayer*& layer : layers_) {
        // Cloud layers are given up through release, whereas the fog layer is deleted directly.
        if (layer) layer->release();
        layer = nullptr;
    }
    delete fogLayer_;
    // The weather record leaves the global weather as it goes.
}

void CScene::Prepare(const SCloudFrame& frame) {
    traceToDebugger("CScene::Prepare {\n");
    // Must come before update, which reads the weather status these observations serve.
    if (weather) weather->attachObservations(SViewPoint::eye, &weatherData_);
    // Starting from the globe's own range lets the first update ease from what is already shown.
    visibleRange_ = globe ? globe->getVisibility() : 0.0f;
    // The globe may be new with this flight: it has been told nothing yet.
    sentVisibleRange = 0.0f;
    update(frame);
    traceToDebugger("} CScene::Prepare\n");
}

void CScene::update(const SCloudFrame& situationFrame) {
    const SCloudFrame frame = frameWithTerrain(situationFrame);
    const SPosition eye = SViewPoint::eye;
    eyeAltitude_ = static_cast<float>(eye.altitude);
    // Subscribes for the eye's present place before the status is read.
    weatherData_.subscribe(eye);
    CWeatherStatus s;
    weatherData_.getStatus(s);

    if (!fogLayer_) {
        GTFO_AT("core\\scene", 616, "Fog layer not allocated");
        return;
    }
    // Visibility is in miles; fog exists below 4.
    if (s.visibility >= 4.0f) {
        fogLayer_->setKind(kCloudNone);
    } else if (fogLayer_->getKind() != kCloudFog) {
        // The ceiling stays where it was put while the fog lasts.
        float lowest = 0.0f, highest = 0.0f;
        globeAltitudeRange(lowest, highest);
        // Runs only on the change into fog, so ground ranging from 200 ft upward fixes the ceiling
        // at 1,700 ft.
        fogLayer_->setBase(lowest + 1500.0f);
        fogLayer_->setKind(kCloudFog);
    }

    // The order matters: sorting needs the new layers, classifying needs them sorted, and the
    // visible range needs the classification.
    syncCloudLayers(s);
    sortLayers();
    classifyLayers();
    updateVisibleRange(s, frame.seconds);

    // The layers run upward, so the first overcast found is the lowest. With none, overcastTop_
    // keeps its last value and only the flag tells.
    overcastPresent_ = 0;
    for (int i = 0; i < layerCount_; ++i) {
        if (layers_[i]->getKind() != kCloudOvercast) continue;
        overcastPresent_ = 1;
        overcastTop_ = static_cast<float>(layers_[i]->getTop());
        break;
    }
    for (int i = 0; i < layerCount_; ++i) layers_[i]->update();

    SVector wind;
    if (s.hasRain() || s.hasSnow()) weatherData_.getWindVector(wind, eye);
    const int intensity = s.getIntensity();
    // The velocity sets the slant of the line traced up to the cloud. Rain falls at 200 and snow
    // at 10, so a wind of 20, or about 34 after scaling, barely tilts the rain's line but lays the
    // snow's nearly flat.
    rainOn_ = s.hasRain() && isPrecipitationVisible(eye, SVector(wind.x * 1.689, -200.0, wind.z * 1.689));
    if (rainOn_) {
        // The highest bit set decides: intensity 6 has bits 4 and 2 and gives 500 drops.
        const int drops = intensity & 8 ? 800 : intensity & 4 ? 500 : intensity & 2 ? 200 : 150;
        const int level = intensity & 8 ? 149 : intensity & 4 ? 100 : 50;
        gRainEffect.setDropCount(drops);
        gWindshieldEffects.addDrops(level);
        gRainEffect.update(wind, frame);
    }
    snowOn_ = s.hasSnow() && isPrecipitationVisible(eye, SVector(wind.x * 1.689, -10.0, wind.z * 1.689));
    if (snowOn_) {
        gSnowEffect.setFlakeCount(intensity & 8 ? 1000 : intensity & 4 ? 300 : intensity & 2 ? 100 : 250);
        gSnowEffect.update(wind, frame);
    }

    // Smoke, puffs and wash age whatever the weather.
    const float seconds = frame.seconds;
    terrainWorld().advanceSmoke(seconds);
    if (gImpactPuffs) gImpactPuffs->update(seconds);
    gWashEffectManager.age();
}

// Fits the existing layers to the report. A layer that still matches is kept and adjusted, one
// that matches nothing is released, and a reported layer left over is created. Keeping layers
// preserves their state from update to update.
void CScene::syncCloudLayers(const CWeatherStatus& s) {
    const int n = static_cast<int>(s.cloudLayerCount < CWeatherStatus::kCloudLayers ? s.cloudLayerCount
                                                                                   : CWeatherStatus::kCloudLayers);
    // Marks reported layers already taken, so two similar layers cannot both claim the same one.
    bool matched[CWeatherStatus::kCloudLayers] = {};
    for (int k = 0; k < layerCount_;) {
        CCloudLayer* layer = layers_[k];
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
            if (!matched[i] && s.getCloudCover(i) > 1 && layer->matchesWeather(s.getCloudCover(i), s.getCloudBase(i)))
                found = i;
        if (found < 0) {
            layer->release();
            // Closes the gap and leaves k alone, because the next layer has just moved into this
            // slot.
            for (int j = k; j + 1 < layerCount_; ++j) layers_[j] = layers_[j + 1];
            layers_[--layerCount_] = nullptr;
            continue;
        }
        matched[found] = true;
        if (layer->getKind() != s.getCloudCover(found)) layer->setKind(s.getCloudCover(found));
        // Small differences are ignored, so the thickness is not set again on every update.
        if (std::fabs(layer->getThickness() - s.getCloudReserved(found)) > 0.1) layer->setThickness(s.getCloudReserved(found));
        ++k;
    }
    for (int i = 0; i < n; ++i)
        if (!matched[i] && s.getCloudCover(i) > 1) addCloudLayer(s, i);
    for (int k = layerCount_; k < kMostLayers; ++k) layers_[k] = nullptr;
    // Stored last. Later steps and the drawing read this copy, while addCloudLayer above is handed
    // s because the copy was still the old one.
    weather_ = s;
}

// Picks the class by height first and then by kind: a reported base of 18,000 ft or more is a high
// cloud whatever its cover.
void CScene::addCloudLayer(const CWeatherStatus& s, int i) {
    const std::int32_t kind = s.getCloudCover(i);
    // A full array or an unknown kind adds nothing; the report stays unmatched and is tried again
    // on the next update.
    if (layerCount_ >= kMostLayers || kind < kCloudFew || kind > kCloudOvercast) return;
    const float h = s.getCloudBase(i);
    const float g = static_cast<float>(groundAltitudeAt(SViewPoint::eye));
    const float thickness = s.getCloudReserved(i);
    CCloudLayer* layer = nullptr;
    if (h >= kHighCloudBase) {
        layer = new CHighCloudModel;
        layer->setKind(kind);
        if (isCumulusKind(kind)) layer->setThickness(thickness);
    } else if (isCumulusKind(kind)) {
        layer = new CCumulus;
        layer->setKind(kind);
        layer->setThickness(thickness);
    } else {
        layer = new CNewCloudLayer;
        layer->setKind(kind);
    }
    // The layer stands at an altitude but also remembers the reported height: 3,000 ft over ground
    // at 800 ft gives a base of 3,800 ft. The ground is that under the eye at creation.
    layer->setBase(h + g);
    layer->setReportedBase(h);
    if (auto* cumulus = dynamic_cast<CCumulus*>(layer)) {
        // Comes after kind, thickness and base have been set.
        cumulus->buildPuffs();
        // Rain or snow reported at the eye falls from a cloud over it.
        if (s.hasRain() || s.hasSnow()) cumulus->standOverEye();
    }
    // The index is the slot at creation; sorting may move the layer afterwards without changing
    // it.
    if (dynamic_cast<CNewCloudLayer*>(layer)) layer->setIndex(layerCount_);
    layers_[layerCount_++] = layer;
}

// Lowest base first. An exchange sort is enough for so few layers, and equal bases are not swapped
// directly with each other.
void CScene::sortLayers() {
    for (int i = 0; i < layerCount_; ++i)
        for (int j = i + 1; j < layerCount_; ++j)
            if (layers_[j]->getBase() < layers_[i]->getBase()) {
                CCloudLayer* t = layers_[i];
                layers_[i] = layers_[j];
                layers_[j] = t;
            }
}

bool CScene::weatherHasCloudsOrPrecipitation() const {
    return weather_.cloudLayerCount > 0 || weather_.hasRain() || weather_.hasSnow();
}

// Finds the nearest solid layers above and below the eye. A layer that contains the eye counts as
// above, since the test is on its top.
void CScene::classifyLayers() {
    eyeAltitude_ = static_cast<float>(SViewPoint::eye.altitude);
    noneAbove_ = noneBelow_ = 1;
    // The distance to the top below, capped at 500 ft, so the closeness ends at 0 when no top is
    // near.
    double d = 500.0;
    if (weatherHasCloudsOrPrecipitation()) {
        for (int i = 0; i < layerCount_; ++i) {
            // The negated comparison passes over layers whose top is at or below the eye.
            if (layers_[i]->isSeeThrough() || !(layers_[i]->getTop() > eyeAltitude_)) continue;
            firstSolidAbove_ = i;
            noneAbove_ = 0;
            break;
        }
        for (int i = layerCount_ - 1; i >= 0; --i) {
            const double top = layers_[i]->getTop();
            if (layers_[i]->isSeeThrough() || !(top < eyeAltitude_)) continue;
            firstSolidBelow_ = i;
            noneBelow_ = 0;
            if (eyeAltitude_ - top < 500.0) d = eyeAltitude_ - top;
            break;
        }
    }
    // Runs from 0 at 500 ft above the top towards 1 at the top: 100 ft gives 1 - 0.2 = 0.8.
    topCloseness_ = 1.0 - d * 0.002;
}

void CScene::updateVisibleRange(const CWeatherStatus& s, float seconds) {
    if (!noneBelow_ && globe && globe->getVisibility() < kAboveOvercastRange) {
        globe->setVisibleRange(kAboveOvercastRange);
        return;
    }
    float v = s.visibility;
    // A report of 10 miles or more stands for unlimited and becomes 60. The tolerance catches a 10
    // that lost a little in floating point.
    if (std::fabs(v - 10.0f) < 0.001f || v > 10.0f) v = 60.0f;
    // More than 100 ft over the fog's ceiling, the low visibility no longer applies.
    if (v < 4.0f && eyeAltitude_ > fogLayer_->getBase() + 100.0) v = 60.0f;
    const float target = v * kMile;
    const float step = seconds * 1500.0f;
    const float gap = std::fabs(target - visibleRange_);
    // Changes over two miles jump at once, and so does the last partial step, which keeps the
    // range from swinging about its target. Others move 1,500 ft a second: half a mile, 2,640 ft,
    // takes about 1.8 seconds.
    if (gap > 2.0f * kMile || gap < step)
        visibleRange_ = target;
    else
        visibleRange_ += target > visibleRange_ ? step : -step;
    // The globe is told only when the value has changed.
    if (visibleRange_ != sentVisibleRange) {
        if (globe) globe->setVisibleRange(visibleRange_);
        sentVisibleRange = visibleRange_;
    }
}

// Looks from the eye back along the path of the falling drops, towards the cloud they come from.
// It needs sorted layers, since it takes the first as the lowest.
bool CScene::isPrecipitationVisible(const SPosition& eye, const SVector& velocity) const {
    if (layerCount_ == 0) return false;
    const CCloudLayer& lowest = *layers_[0];
    const double base = lowest.getBase(), thickness = lowest.getThickness();
    // Three quarters of the way up the layer the precipitation ends: base 3,000 and thickness
    // 1,000 give a limit of 3,750 ft.
    if (eye.altitude > base + 0.75 * thickness) return false;
    const double speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // Guards the division in rayEnd.
    if (speed <= 0.0) return false;
    const auto rayEnd = [&](double length) {
        // The minus sign reverses the fall, so the line climbs into the wind.
        const double k = -length / speed;
        return addVector(eye, SVector(velocity.x * k, velocity.y * k, velocity.z * k));
    };
    const std::int32_t kind = lowest.getKind();
    if (isLayered(kind)) {
        // Under a closed deck precipitation is everywhere, so the line only looks for shelter, and
        // no farther than 1,000 ft.
        double length = base + thickness - eye.altitude;
        if (length > 1000.0) length = 1000.0;
        return !terrainWorld().lineHits(eye, rayEnd(length), 250, true);
    }
    if (isCumulusKind(kind)) {
        // Cumulus puffs are no world objects the line test could meet: the layer itself knows
        // whether its last draw found the eye under one of its clouds.
        if (const auto* cumulus = dynamic_cast<const CCumulus*>(&lowest); cumulus && cumulus->eyeInCloud()) return true;
        // Here the answer is the other way round: a hit is needed, because broken-up clouds rain
        // only where one is met. The line reaches a tenth beyond the layer's top altitude.
        return terrainWorld().lineHits(eye, rayEnd((base + thickness) * 1.1 - eye.altitude), 4, false);
    }
    // Other kinds give no precipitation.
    return false;
}

// The leading colons below reach the free function; without them the name would find this member.
void CScene::updateLightning(const SCloudFrame& frame) {
    ::updateLightning(layers_, layerCount_, weather_.lightning, overcastTop_, frameWithTerrain(frame));
}

// True only beneath the fog's ceiling; an eye above it looks down on the fog.
bool CScene::isInFog() const {
    return fogLayer_ && fogLayer_->getKind() == kCloudFog && fogLayer_->getBase() > SViewPoint::eye.altitude;
}

// Tells whether a span of altitudes lies wholly beyond a solid layer as seen from the eye. With a
// layer below based at 4,000 ft, something reaching 3,500 ft is hidden and something reaching
// 4,500 ft is not. The none flags are tested first because the indexes mean nothing without them.
bool CScene::isHiddenByLayer(double low, double high) const {
    if (!noneBelow_ && high < layers_[firstSolidBelow_]->getBase()) return true;
    return !noneAbove_ && low > layers_[firstSolidAbove_]->getTop();
}

// Multiplies what each deck lets through: two decks at 0.5 leave 0.25. Layers of other classes do
// not dim the line, and with no decks the result is 1.
float CScene::cloudTransmission(const SPosition& a, const SPosition& b) const {
    float t = 1.0f;
    for (int i = 0; i < layerCount_; ++i)
        if (const auto* deck = dynamic_cast<const CNewCloudLayer*>(layers_[i])) t *= deck->transmission(a, b);
    return t;
}

void CScene::addArtFiles(StringList& list) const {
    // A temporary layer is made just to name its files.
    CNewCloudLayer().addArtFiles(list);
    listSnowFiles(list);
    for (const char* name : {"smokec.raw", "ltning1.raw", "ltning2.raw", "ltning3.raw"}) findArtFile(name, list);
    // The sun's flare file and, read afresh where it is found, the textures its layers name.
    list.append(new StringSB("data\\sun.txt"));
    gSunFlare.clear();
    if (fileExists("data", "sun.txt")) gSunFlare.load("sun.txt");
    gSunFlare.listFiles(list);
}

// ---- drawing ----

void CScene::clearToFogColour() {
    // A cube round the eye in the fog colour, drawn without depth: everything drawn after it
    // covers it. Its corners stay within the far plane of the terrain's depth range.
    constexpr float d = 500000.0f;
    const std::uint8_t* c = globeFrame.fogColor;
    const std::uint32_t colour =
        0xFF000000u | static_cast<std::uint32_t>(c[0]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[2];
    // The three low bits of k choose the signs of x, y and z: corner 5 lies at +x, -y, +z.
    SLitVertex v[8];
    for (int k = 0; k < 8; ++k)
        v[k] = SLitVertex{k & 1 ? d : -d, k & 2 ? d : -d, k & 4 ? d : -d, 0, colour, 0, 0.5f, 0.5f};
    // Two triangles for each of the six faces.
    static const std::uint16_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    static STextureRef white;
    // Filled on the first call only, as the reference is static.
    if (!white.name[0]) std::snprintf(white.name, sizeof white.name, "white.raw");
    CMini3D::translateTo(0.0, 0.0, 0.0);
    CMini3D::useTexture(white, 0);
    CMini3D::disableFog();
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(0);
    // The eye is inside the cube, so its faces must not be culled by their winding.
    setMini3DCulling(0);
    CMini3D::drawPolyListD3DL(v, 8, faces, 12);
    CMini3D::setZBufferMode(192);
}

// The sky behind everything, with the model origin at the eye: the fog-coloured backdrop
// where the dome leaves gaps, then the dome.
void CScene::drawSky() {
    // Must come first, as the backdrop is centred on the model origin.
    SViewPoint::setOriginAboveEye(static_cast<float>(SViewPoint::eye.altitude));
    clearToFogColour();
    // Without a dome the backdrop alone still clears the view.
    if (!gDomeSky) return;
    gDomeSky->setMode(1);
    gDomeSky->draw();
    CMini3D::setZBufferMode(192);
}

// The sun's flare, an offset from the eye a unit toward the sun, faded by what of it is seen
// and by the sun's light.
void CScene::drawSunFlare(const SCloudFrame& frame) {
    if (!gDomeSky) return;
    const double light = gDomeSky->sunLightFactor();
    if (!(light > 0.0)) return;
    const SVector& toEarth = gDomeSky->sunDirection();
    // The stored vector points from the sun to the earth, so the sign is turned. The parts are
    // 16.16 fixed point: a y of -1 becomes 65536.
    gSunFlare.setPosition(static_cast<std::int32_t>(toEarth.x * -65536.0),
                          static_cast<std::int32_t>(toEarth.y * -65536.0),
                          static_cast<std::int32_t>(toEarth.z * -65536.0));
    const float seen = gSunFlare.visibility(frame);
    // The two factors multiply: half the sun seen at a light of 0.6 draws the flare at 0.3.
    if (seen > 0.0f) gSunFlare.draw(static_cast<float>(seen * light));
}

void CScene::drawTerrain() {
    if (!globe) return;
    // The backdrop and the fog wall both leave fog disabled.
    CMini3D::enableFog();
    globe->draw();
}

void CScene::drawUndercastVeil() {
    float lowest = 0.0f, highest = 0.0f;
    globeAltitudeRange(lowest, highest);
    const double eye = SViewPoint::eye.altitude;
    bool veil = false;
    for (int i = layerCount_ - 1; i >= 0 && !veil; --i) {
        const double top = layers_[i]->getTop();
        // The overcast must lie under the eye with no ground piercing its top. For terrain from 0
        // to 6,000 ft, a top at 7,000 qualifies and one at 5,000 does not.
        veil = layers_[i]->getKind() == kCloudOvercast && top <= eye && (top <= lowest || top >= highest);
    }
    if (!veil) return;
    // One untextured quadrilateral over the view rectangle at the far depth, in the renderer's
    // polygon mode 9.
    SPolygonVertex corners[4] = {};
    const std::int32_t xs[4] = {clipLeft, clipRight, clipRight, clipLeft};
    const std::int32_t ys[4] = {clipTop, clipTop, clipBottom, clipBottom};
    for (int k = 0; k < 4; ++k) {
        // Screen coordinates go over in 16.16 fixed point; shifting as unsigned keeps a negative
        // edge well defined.
        corners[k].x = static_cast<std::int32_t>(static_cast<std::uint32_t>(xs[k]) << 16);
        corners[k].y = static_cast<std::int32_t>(static_cast<std::uint32_t>(ys[k]) << 16);
        corners[k].z = farViewDistance;
    }
    colorIndex = 0xFFFF;
    rendererDrawPolygon(corners, 4, 9);
}

void CScene::drawFogWall(const SCloudFrame& frame) {
    const auto ceiling = static_cast<float>(fogLayer_->getBase());
    const float light = weather ? getLightScalar(frame.dayPhase) : 1.0f;
    // A grey by daylight: 0.5 rounds to 128, repeated in red, green and blue.
    const auto g = static_cast<std::uint32_t>(std::lround(light * 255.0f)) & 0xFFu;
    const std::uint32_t colour = 0xFF000000u | g << 16 | g << 8 | g;
    // The wall stands a mile beyond the visible range.
    const float radius = visibleRange_ + kMile;
    float floor = 0.0f, highest = 0.0f;
    globeAltitudeRange(floor, highest);
    // The origin over the eye at the floor: the band runs from 0 up to the ceiling above it.
    SViewPoint::setOriginAboveEye(floor);
    const float up = ceiling - floor;
    SLitVertex v[16];
    std::uint16_t triangles[48];
    // Eight posts at 45 degrees, each with a lower vertex at an even index and an upper one at the
    // next odd index.
    for (int n = 0; n < 8; ++n) {
        const double a = n * 0.7853981633974483;
        const auto x = static_cast<float>(radius * std::sin(a)), z = static_cast<float>(radius * std::cos(a));
        v[2 * n] = SLitVertex{x, 0.0f, z, 0, colour, 0, 0.5f, 0.5f};
        v[2 * n + 1] = SLitVertex{x, up, z, 0, colour, 0, 0.5f, 0.5f};
        // The remainder closes the ring: the last post, at 14, joins the first, at 0.
        const auto k = static_cast<std::uint16_t>(2 * n), m = static_cast<std::uint16_t>(2 * ((n + 1) % 8));
        const std::uint16_t six[6] = {k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(m + 1),
                                      k, static_cast<std::uint16_t>(m + 1), m};
        std::memcpy(triangles + 6 * n, six, sizeof six);
    }
    CMini3D::enableFog();
    CMini3D::setZBufferMode(64);
    CMini3D::useTextureIndex(0);
    CMini3D::drawPolyListD3DL(v, 16, triangles, 16);
    CMini3D::setZBufferMode(192);
    CMini3D::disableFog();
}

// Draws from the top down, so farther layers go first. It starts at the first solid layer, which
// hides whatever lies over it.
void CScene::drawLayersAbove(const SCloudFrame& frame) {
    const double eye = SViewPoint::eye.altitude;
    if (!noneAbove_) {
        for (int i = firstSolidAbove_; i >= 0 && layers_[i]->getTop() >= eye; --i) layers_[i]->draw(frame);
    } else {
        for (int i = layerCount_ - 1; i >= 0 && layers_[i]->getBase() >= eye; --i) layers_[i]->draw(frame);
    }
}

// The mirror case: it starts at the nearest solid layer below and climbs towards the eye, leaving
// out what that layer covers.
void CScene::drawLayersBelow(const SCloudFrame& frame) {
    const double eye = SViewPoint::eye.altitude;
    for (int i = noneBelow_ ? 0 : firstSolidBelow_; i < layerCount_ && layers_[i]->getBase() <= eye; ++i)
        layers_[i]->draw(frame);
}

// Layered decks too close together would cut through each other: the upper goes 5,000 ft
// above the lower.
void CScene::spreadLayeredDecks() {
    for (int i = 0; i < layerCount_; ++i) {
        layers_[i]->drawEffects();
        if (i == 0 || !isLayered(layers_[i]->getKind()) || !isLayered(layers_[i - 1]->getKind())) continue;
        // Bases at 4,000 and 6,000 ft are too close, so the upper one moves to 9,000.
        if (layers_[i]->getBase() - layers_[i - 1]->getBase() > 3200.0) continue;
        layers_[i]->setBase(static_cast<float>(layers_[i - 1]->getBase() + 5000.0));
        // The raised deck may now stand over a third one, and the other methods rely on the order
        // by base.
        sortLayers();
    }
}

// Draws one frame from far to near: sky, ground plane, layers above, fog wall, terrain, layers
// below, then queued items and precipitation. Effects are queued early but appear only when
// drawLastList is drawn.
void CScene::draw(const SCloudFrame& situationFrame) {
    const SCloudFrame frame = frameWithTerrain(situationFrame);
    const std::uint8_t* c = globeFrame.fogColor;
    if (globe) CMini3D::setFog(c[0], c[1], c[2], globe->fogStart, globe->fogEnd);
    // Repeated here because the eye may have moved since the last update.
    classifyLayers();
    drawUndercastVeil();
    if (gImpactPuffs) gImpactPuffs->submit(*frame.displayList);
    terrainWorld().drawLightEffects();
    gWashEffectManager.queueDraw(frame);
    terrainWorld().submitSmoke();
    // The sky goes first: it draws without depth, so it would paint over the ground plane.
    drawSky();
    if (globe) {
        CMini3D::enableFog();
        globe->drawGroundPlane();
    }
    // With neither clouds nor precipitation reported, the terrain needs no layers drawn around it.
    if (!weatherHasCloudsOrPrecipitation()) {
        drawTerrain();
    } else {
        drawLayersAbove(frame);
        if (isInFog()) drawFogWall(frame);
        drawTerrain();
        drawLayersBelow(frame);
    }
    fogLayer_->draw(frame);
    // Even with no terrain the queued items go, so the list never outlives its frame.
    drawLastList.drawAll();
    // Comes after the layers' first pass, so a deck moved here is drawn there at its new height
    // from the next frame.
    spreadLayeredDecks();
    if (globe) globe->drawLateItems();
    for (int i = 0; i < layerCount_; ++i) layers_[i]->drawSecondPass(frame);
    if (rainOn_) gRainEffect.draw();
    if (snowOn_) gSnowEffect.draw();
    // A solid layer above the eye hides the sun, so there is no flare.
    if (noneAbove_ && useLensFlare != 0) drawSunFlare(frame);
    if (rainOn_ && frame.userWindshieldInView) gWindshieldEffects.draw(frame);
}
