// The scene around the eye: it keeps the cloud layers the weather reports at the eye (up to
// ten, lowest first) and one fog layer, tells whether solid cloud lies above or below the eye,
// hands the smoothed visibility to the globe, switches rain and snow with their intensity,
// flashes lightning in a storm deck, and orders the drawing of sky, clouds, terrain and
// effects each frame.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/weather/objweather.h"
#include "core/weather/weatherstatus.h"

class CCloudLayer;
class CNewCloudLayer;
class StringList;

// What the scene reaches above the terrain: the smoke puffs (advance, submit to the display
// list), the situation's line test (true when the segment meets something of the class mask;
// the user vehicle left out with `ignoreUser`), the vehicles' light effects, whether the user
// vehicle is the current object and shows its windshield. An entry left null keeps its silent
// default: no smoke, nothing met, no light effects, no windshield.
struct SSceneWorld {
    void (*advanceSmoke)(float seconds) = nullptr;
    void (*submitSmoke)() = nullptr;
    bool (*lineHits)(const SPosition& from, const SPosition& to, int classMask, bool ignoreUser) = nullptr;
    void (*drawLightEffects)() = nullptr;
    bool (*windshieldInView)() = nullptr;
};
// Null puts every default back.
void setSceneWorld(const SSceneWorld* world);

// The Graphics setting useLensFlare: the sun's flare over a sky with no solid layer above.
extern int useLensFlare;

class CScene {
public:
    static constexpr int kMostLayers = 10;

    CScene();
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // Before a flight: the weather record joins the observations around the eye, the visible
    // range starts from the globe's, then one update.
    void Prepare();
    // Once a simulation step.
    void update();
    // Once a step of the situation: the storm deck's flashes.
    void updateLightning();
    void draw();
    // The whole view in the fog colour: what is left where nothing else draws.
    void clearToFogColour();

    // The eye is under the fog layer's ceiling.
    bool isInFog() const;
    // An opaque layer hides the altitude band (feet) from the eye.
    bool isHiddenByLayer(double low, double high) const;
    // The fraction of light passing between two points through the layered decks.
    float cloudTransmission(const SPosition& a, const SPosition& b) const;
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
    const CWeatherStatus& weatherStatus() const { return weather_; }
    CObjectWeatherData& weatherRecord() { return weatherData_; }

private:
    void syncCloudLayers(const CWeatherStatus& status);
    void sortLayers();
    void classifyLayers();
    void updateVisibleRange(const CWeatherStatus& status);
    bool isPrecipitationVisible(const SPosition& eye, const SVector& velocity) const;
    bool weatherHasCloudsOrPrecipitation() const;
    void drawSky();
    void drawSunFlare();
    void drawTerrain();
    void drawUndercastVeil();
    void drawFogWall();
    void drawLayersAbove();
    void drawLayersBelow();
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
