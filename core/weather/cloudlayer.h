// The cloud layers the scene keeps around the eye: the base every layer class shares, and the
// layered deck drawn for broken and overcast layers and for the scene's fog. The deck is a
// textured plane of 16 x 16 squares of six miles that follows the eye while its texture stays
// over the ground; an opacity map opens the gaps of a broken deck, billboard puffs show when
// the eye nears the deck, and an overcast storm deck flashes lightning.
#pragma once

#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "engine/pipeline_seams.h"

class StringList;

// Cover kinds as the weather status holds them.
enum ECloudKind : std::int32_t {
    kCloudNone = 1,
    kCloudFew = 2,
    kCloudScattered = 3,
    kCloudBroken = 4,
    kCloudOvercast = 5,
    kCloudFog = 6,
};

// Where the effects put what the globe draws among the world's objects, far to near: a box of
// eye-relative corners in the given orientation, or an object at a place with a value. The
// globe's display list, handed down by the scene (and to a contrail by its engine).
using EffectDrawFunction = int (*)(void* data);
class CEffectDisplayList {
public:
    virtual ~CEffectDisplayList() = default;
    virtual bool addBox(EffectDrawFunction draw, void* data, const SPosition& position,
                        const SFloatMatrix3x3& orientation, const SVector& boxMin, const SVector& boxMax,
                        int kind) = 0;
    virtual bool addObject(EffectDrawFunction draw, void* data, const SPosition& position, int value) = 0;
};

// Who hears a storm deck's lightning: a flash at a place and level (thunder with a new one)
// while it lasts, and its end. The situation, handed down by the scene.
class CLightningListener {
public:
    virtual ~CLightningListener() = default;
    virtual void flashLightning(const SPosition& at, float level, int thunder) = 0;
    virtual void endLightning() = 0;
};

// The fraction of light passing between two points through the scene's cloud decks.
class CCloudCover {
public:
    virtual ~CCloudCover() = default;
    virtual float cloudTransmission(const SPosition& a, const SPosition& b) const = 0;
};

// Whether terrain or a world object other than the user's vehicle stands between two points.
class CSightLine {
public:
    virtual ~CSightLine() = default;
    virtual bool lineOfSightBlocked(const SPosition& from, const SPosition& to) = 0;
};

// The terrain under a point: its altitude (ft) and its ground type (8 is water).
class CGroundProbe {
public:
    virtual ~CGroundProbe() = default;
    virtual double groundAltitude(const SPosition& at) const = 0;
    virtual std::int32_t groundType(const SPosition& at) const = 0;
};

// The frame as the layers and the effects read it, handed down each time they are stepped or
// drawn: from the situation its time, day phase (0 dawn, 1 day, 2 dusk, 3 night), fog colour
// (0x00RRGGBB), pause, the view object's velocity (ft/s, x east, y up, z north), whether the
// current object is the user's vehicle showing its windshield, and the heading (radians, 0
// ahead) of the cockpit camera's panel entry when the view comes from it, with the situation
// to hear the lightning and to see through the world; from the scene the loaded terrain's
// altitude range, the terrain's altitude under the eye, the terrain to probe, the globe's
// display list and its cloud decks. The sky's colour (0xAARRGGBB) is the pipeline's fog
// colour as it stands when left 0. A pointer left null hears, lists, blocks and dims nothing;
// without a probe the ground is flat land at 0 ft.
struct SCloudFrame {
    float seconds = 0.0f;
    int dayPhase = 1;
    std::uint32_t fogColour = 0;
    std::uint32_t skyColour = 0;
    bool paused = false;
    SVector viewVelocity;
    bool userWindshieldInView = false;
    bool cockpitPanelShown = false;
    float cockpitPanelHeading = 0.0f;
    float lowestGround = 0.0f, highestGround = 0.0f;
    double groundBelowEye = 0.0;
    CEffectDisplayList* displayList = nullptr;
    CLightningListener* lightning = nullptr;
    CSightLine* sight = nullptr;
    const CGroundProbe* ground = nullptr;
    const CCloudCover* clouds = nullptr;

    // The sky's colour: the one given, else the pipeline's fog colour, opaque.
    std::uint32_t skyColourNow() const;
};

// The texture records the cloud classes draw with, in their fixed order.
enum ECloudTexture {
    kTexPanel1,
    kTexPanel2,
    kTexPanel3,
    kTexBroken1,
    kTexBroken2,
    kTexBroken3,
    kTexLightning1,
    kTexLightning2,
    kTexLightning3,
    kTexOvercast,
    kTexFog,
    kTexPuff1,
    kTexPuff2,
    kTexPuff3,
    kTexWhite,
    kTexWisp2,
    kTexWisp3,
    kTexCumulus0,  // nine cumulus textures from here
    kCloudTextureCount = kTexCumulus0 + 9
};
STextureRef& cloudTexture(int which);
// The plug-in interface's replacements: three names in fields of 64 characters, or one name;
// each cut to the 15 characters a record holds.
void setBrokenCloudTextures(const char* names);
void setCloudPanelTextures(const char* names);
void setOvercastCloudTexture(const char* name);
// Back to the built-in names.
void resetCloudTextureNames();

// Triangle indices for a list of quads whose corners 0..3 go round each: (0, 2, 1) and
// (0, 3, 2) a quad, for up to kMostIndexedQuads quads (10,000 vertices), built once.
inline constexpr int kMostIndexedQuads = 2500;
const std::uint16_t* quadIndices();

// The module table of 4,567 random fractions the deck puffs vary their near fade by; the
// situation fills it once as it starts.
inline constexpr int kCloudRandomCount = 4567;
void fillCloudRandomTable();
float cloudRandom(int index);

inline constexpr int kCloudMapBytes = 65536;  // 256 x 256, one byte a texel
// Reads the first 65,536 bytes of a file through the file lookup; false, `out` untouched,
// when the file is missing or shorter.
bool readCloudMap(const char* path, std::uint8_t* out);

class CCloudLayer : public CStreamableObject {
public:
    CCloudLayer() = default;
    CCloudLayer(const CCloudLayer&) = delete;
    CCloudLayer& operator=(const CCloudLayer&) = delete;
    ~CCloudLayer() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Deletes the layer.
    virtual void release() { delete this; }
    virtual void draw(const SCloudFrame& frame) = 0;
    virtual void drawSecondPass(const SCloudFrame& frame) { (void)frame; }
    // Once a simulation step.
    virtual void update() {}
    // False makes the layer solid for the scene.
    virtual bool isSeeThrough() const = 0;
    virtual void setKind(std::int32_t kind) { kind_ = kind; }
    std::int32_t getKind() const { return kind_; }
    virtual void setThickness(float feet) { thickness_ = feet; }
    void setBase(float feet) { base_ = feet; }
    double getBase() const { return base_; }
    virtual double getTop() const { return base_; }
    void setReportedBase(float feet) { reportedBase_ = feet; }
    float getReportedBase() const { return reportedBase_; }
    double getThickness() const { return thickness_; }
    virtual void setLightningInterval(float /*seconds*/, const SCloudFrame& /*frame*/) {}
    // Once a frame, for every layer.
    virtual void drawEffects() {}
    virtual void setIndex(std::int32_t index) { index_ = index; }
    std::int32_t getIndex() const { return index_; }

    // Whether a weather layer still is this layer: its reported base within 100 ft of this
    // one's and its kind the same, or the other of the pair few/scattered or broken/overcast.
    bool matchesWeather(std::int32_t kind, float reportedBase) const;

protected:
    std::int32_t kind_ = 0;
    double base_ = 0.0;
    float reportedBase_ = 0.0f;
    double thickness_ = 0.0;
    std::int32_t index_ = 0;
    std::int32_t extraValue_ = 0;
    std::uint8_t anchor_[24] = {};
};

// One billboard puff of a deck: eye-relative feet, view depth, alpha 0..1, texture 0..2.
struct SDeckPuff {
    float east = 0, up = 0, north = 0;
    float depth = 0;
    float alpha = 0;
    int texture = 0;
};
inline constexpr int kDeckPuffCount = 961;  // 31 x 31

class CNewCloudLayer : public CCloudLayer {
public:
    static constexpr double kTile = 31680.0;     // the texture repeats every six miles
    static constexpr double kExtent = 506880.0;  // 16 tiles
    static constexpr double kHalfExtent = 253440.0;
    static constexpr double kLightningRange = 121520.0;  // 20 nautical miles
    static constexpr double kTopAboveBase = 1600.0;

    CNewCloudLayer();
    ~CNewCloudLayer() override;

    void draw(const SCloudFrame& frame) override;
    // The puffs near the deck.
    void drawSecondPass(const SCloudFrame& frame) override;
    bool isSeeThrough() const override { return kind_ == kCloudBroken; }
    void setKind(std::int32_t kind) override;
    double getTop() const override { return base_ + kTopAboveBase; }
    // The lightning step of a storm deck, T seconds between flashes on average.
    void setLightningInterval(float seconds, const SCloudFrame& frame) override;
    // The flash of lightning, when one is on.
    void drawEffects() override;
    void setIndex(std::int32_t index) override;

    void addArtFiles(StringList& list) const;
    // The fraction of light passing between two points.
    float transmission(const SPosition& a, const SPosition& b) const;
    float coverageAt(const SPosition& position) const;
    std::int32_t fadeValue(float east, float north) const;
    void setFadeRadius(float inner, float outer);
    // 1 where the map is clear, 0 where it is opaque, at whole feet east and north of the eye.
    float transparencyAt(std::int32_t east, std::int32_t north) const;
    double getExtent() const { return kExtent; }
    // The south-west corner of the deck's grid, feet from the eye (up 0).
    SVector getGridOrigin() const;
    void loadOpacityMap();

    bool hasOpacityMap() const { return opacity_ != nullptr; }
    std::int32_t scrollEast() const { return scrollEast_; }
    std::int32_t scrollNorth() const { return scrollNorth_; }
    // The puffs the last second pass built, far to near.
    int puffCount() const { return puffCount_; }
    const SDeckPuff& puff(int i) const;
    bool flashActive() const { return flashActive_ != 0; }
    int flashTexture() const { return flashTexture_; }
    float flashBrightness() const { return flashBrightness_; }
    float runningTime() const { return runningTime_; }
    float nextFlashTime() const { return nextFlash_; }
    // Ends a flash that is on and tells the frame's listener.
    void stopLightning(const SCloudFrame& frame);

private:
    void followEye();
    void buildPuffs();
    void drawPuffs(const SCloudFrame& frame);
    void scheduleFlash(float seconds);
    void endFlash(CLightningListener* listener);
    std::int32_t puffNearDistance(std::int64_t groundColumn, std::int64_t groundRow) const;

    float innerFade_ = 0.0f, outerFade_ = 0.0f;
    std::uint8_t* opacity_ = nullptr;
    int firstDraw_ = 1;
    SPosition lastEye_;
    std::int32_t scrollEast_ = 0, scrollNorth_ = 0;
    // What whole-foot scrolling has not taken up yet, so slow motion is not lost.
    double carryEast_ = 0.0, carryNorth_ = 0.0;
    float nextFlash_ = 0.0f, flashEnd_ = 0.0f;
    double flashEast_ = 0.0, flashUp_ = 0.0, flashNorth_ = 0.0;
    int flashActive_ = 0;
    int flashTexture_ = 0;
    int flashIntensity_ = 0;
    float flashDuration_ = 0.0f;
    int newFlash_ = 0;
    float flashBrightness_ = 0.0f;
    float flashDistance_ = 0.0f;
    int flashWaiting_ = 0;
    CLightningListener* flashListener_ = nullptr;  // of the last lightning step
    float runningTime_ = 0.0f;
    int puffCount_ = 0;
};

// The scene's lightning pass over its layers, lowest first: every overcast deck's top goes to
// `overcastTop`; the first overcast deck whose top lies above the highest loaded terrain is
// the storm deck, which flashes every (1 - storm) x 20 s on average while the storm value is
// not 0 and stops its flash when it is. Returns the storm deck, or null.
CCloudLayer* updateLightning(CCloudLayer* const* layers, int count, float storm, float& overcastTop,
                             const SCloudFrame& frame);
