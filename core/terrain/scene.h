// The scene around the eye: it keeps the cloud layers the weather reports at the eye (up to
// ten, lowest first) and one fog layer, tells whether solid cloud lies above or below the eye,
// hands the smoothed visibility to the globe, switches rain and snow with their intensity,
// flashes lightning in a storm deck, and orders the drawing of sky, clouds, terrain and
// effects each frame.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/objweather.h"
#include "core/weather/weatherstatus.h"

class CCloudLayer;
class CNewCloudLayer;
class StringList;

// Section Graphics: the sun's lens flare is drawn (nonzero) while no solid cloud lies above.
extern int useLensFlare;

// The situation hands the scene its frame (`SCloudFrame`) each time it steps or draws it; the
// scene adds the terrain's part (with `terrainGround` to probe) and hands it on to the layers
// and effects. The smoke puffs, the situation's line test and the light effects it reaches
// through `CTerrainWorld`.
class CScene : public CCloudCover {
public:
    static constexpr int kMostLayers = 10;

    CScene();
    ~CScene() override;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Before a flight: the weather record joins the observations around the eye, the visible
    // range starts from the globe's, then one update.
    void Prepare(const SCloudFrame& frame);
    // Once a simulation step.
    void update(const SCloudFrame& frame);
    // Once a step of the situation: the storm deck's flashes.
    void updateLightning(const SCloudFrame& frame);
    void draw(const SCloudFrame& frame);
    // The whole view in the fog colour: what is left where nothing else draws.
    void clearToFogColour();

    // The eye is under the fog layer's ceiling.
    bool isInFog() const;
    // An opaque layer hides the altitude band (feet) from the eye.
    bool isHiddenByLayer(double low, double high) const;
    // The fraction of light passing between two points through the layered decks.
    float cloudTransmission(const SPosition& a, const SPosition& b) const override;
    // The situation's frame with the terrain's part: its altitude range and its altitude under
    // the eye, the globe's display list, and these decks.
    SCloudFrame frameWithTerrain(const SCloudFrame& frame) const;
    void addArtFiles(StringList& list) const;
    // A new layer from the status's layer i: nothing with ten layers or a kind outside 2..5.
    void addCloudLayer(const CWeatherStatus& status, int i);

    bool solidAbove() const { return noneAbove_ == 0; }
    bool solidBelow() const { return noneBelow_ == 0; }
    // 0 far above the top of the solid layer below, up to 1 on it.
    double topCloseness() const { return topCloseness_; }
    int layerCount() const { return layerCount_; }
    CCloudLayer* layer(int i) const { return i >= 0 && i < kMostLayers ? layers_[i] : nullptr; }
    CNewCloudLayer* fogLayer() const { return fogLayer_; }
    int firstSolidAbove() const { return firstSolidAbove_; }
    int firstSolidBelow() const { return firstSolidBelow_; }
    float visibleRange() const { return visibleRange_; }
    bool overcastPresent() const { return overcastPresent_ != 0; }
    float overcastTop() const { return overcastTop_; }
    bool rainOn() const { return rainOn_ != 0; }
    bool snowOn() const { return snowOn_ != 0; }
    CObjectWeatherData& weatherRecord() { return weatherData_; }

private:
    void syncCloudLayers(const CWeatherStatus& status);
    void sortLayers();
    void classifyLayers();
    void updateVisibleRange(const CWeatherStatus& status, float seconds);
    bool isPrecipitationVisible(const SPosition& eye, const SVector& velocity) const;
    bool weatherHasCloudsOrPrecipitation() const;
    void drawSky();
    void drawSunFlare(const SCloudFrame& frame);
    void drawTerrain();
    void drawUndercastVeil();
    void drawFogWall(const SCloudFrame& frame);
    void drawLayersAbove(const SCloudFrame& frame);
    void drawLayersBelow(const SCloudFrame& frame);
    void spreadLayeredDecks();

    std::int32_t layerCount_ = 0;
    CCloudLayer* layers_[kMostLayers] = {};
    CNewCloudLayer* fogLayer_ = nullptr;
    double topCloseness_ = 0.0;
    CObjectWeatherData weatherData_;
    CWeatherStatus weather_;
    float eyeAltitude_ = 0.0f;
    std::int32_t overcastPresent_ = 0;
    float overcastTop_ = 0.0f;
    std::int32_t firstSolidAbove_ = 0;
    std::int32_t firstSolidBelow_ = 0;
    std::int32_t noneAbove_ = 1;
    std::int32_t noneBelow_ = 1;
    float visibleRange_ = 0.0f;
    std::int32_t rainOn_ = 0;
    std::int32_t snowOn_ = 0;
};

// The flight's scene; the situation creates it.
extern CScene* scene;

// The terrain as the effects probe it: the globe's altitude and the ground type database's
// type under a point (0 ft and no type, -1, while either is missing).
const CGroundProbe& terrainGround();
