// The vehicle's external lights: glows on named parts of its model (running, strobe and spot
// lights on articulated models; keyframe lights and spots on keyframed ones), read from the
// vehicle's lights description and kept by one manager, which steps and draws them and
// switches them by purpose or by id (the exterior-light subsystems do so by id).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "engine/pipeline_seams.h"
#include "support/gtfo.h"
#include "support/stringsb.h"

class CArticModelManager;
class CKeyframeModelManager;
class CModelManager;
class CVehicle;
class StringList;

struct SLightPolar {
    double radius = 0.0;
    double pitch = 0.0;    // radians
    double heading = 0.0;  // radians
};

// What a keyframe spot needs of the projected-texture manager; silent (no projection) until set.
struct SProjectedTextureServices {
    // A callback asked once a frame with its object; answers 0 when it projected nothing.
    using Callback = int (*)(void* object);
    int (*registerCallback)(Callback callback, void* object) = nullptr;  // the id, -1 none
    void (*unregisterCallback)(int id) = nullptr;
    void (*project)(const SPosition& from, const SVector& direction, double radius, float zoom) = nullptr;
};
void setProjectedTextureServices(const SProjectedTextureServices& services);

class CVehicleLight : public CStreamableObject {
public:
    enum Purpose { kUnknown = 0, kNav, kLand, kTaxi, kBeacon, kIce, kStrobe, kRecognition, kPurposeCount };
    static constexpr std::int32_t kFullIntensity = 65535;

    // The purpose's text, "UNKNOWN" outside the table.
    static const char* purposeText(int purpose);
    // The exact (case-sensitive) text's index; 0 for any other text.
    static int purposeFromText(const char* text);

    explicit CVehicleLight(const char* classTag = "");
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void draw() {}
    virtual void update(float seconds) { (void)seconds; }
    virtual void turnOn() { on_ = 1; }
    virtual void turnOff() { on_ = 0; }
    virtual int toggle() { return on_ = on_ == 1 ? 0 : 1; }
    virtual void registerProjection() {}
    virtual bool isOn() const { return on_ == 1; }
    virtual bool isOff() const { return on_ == 0; }
    virtual bool isLandingLight() const { return purpose == kLand; }
    virtual bool isNavLight() const { return purpose == kNav; }
    virtual double getPolarRadius() const { return 0.0; }
    virtual double getPolarPitch() const { return 0.0; }
    virtual double getPolarHeading() const { return 0.0; }
    virtual SLightPolar getPolar() const { return {}; }
    virtual SVector getLocation() const { return {}; }
    virtual SVector getDirection() const { return {}; }
    virtual SVector getWorldDirection() const { return {}; }
    virtual SPosition getWorldPosition() const { return {}; }
    virtual bool hasPurpose(int index) const { return purpose == index; }
    // A new light of the same class, every field copied but the owner.
    virtual CVehicleLight* clone() const;
    virtual void addDependencies(StringList& files) const { (void)files; }

    void setId(const char* id);
    const char* id() const { return id_; }
    const char* classTag() const { return classTag_; }

    SVector location{};
    StringSB partName;
    SVector alternateLocation{};
    StringSB alternatePartName;
    std::int32_t litPhase = 1;
    std::int32_t intensity = 0;  // 1/65536 units
    std::int32_t atAlternatePart = 0;
    std::int32_t purpose = kUnknown;
    CArticModelManager* articManager = nullptr;        // not owned
    CKeyframeModelManager* keyframeManager = nullptr;  // not owned
    CVehicle* owner = nullptr;                         // not owned

protected:
    // Asks the articulated models to call `callback` with this light when they draw its part,
    // the alternate part when none has the first; false when neither was found.
    bool visitOwnPart(void (*callback)(void*));
    // Where the light stands in the frame of the part it was found on.
    const SVector& drawnLocation() const { return atAlternatePart ? alternateLocation : location; }
    // A new `Light` given every field of `light` that `Assigned` holds, but not the owner;
    // the message is fatal when there is no memory.
    template <class Light, class Assigned = Light>
    static Light* copyLight(const Light& light, const char* noMemory) {
        auto* copy = new (std::nothrow) Light;
        if (!copy) {
            GTFO("%s", noMemory);
            return nullptr;
        }
        static_cast<Assigned&>(*copy) = light;
        copy->owner = nullptr;
        return copy;
    }

private:
    char classTag_[5] = {};
    char id_[5] = {};
    std::int32_t on_ = 0;
};

// A texture reference holding a name cut to the 15 characters the lights' records keep.
void setLightTextureName(STextureRef& texture, const char* name);

class CRunningLight : public CVehicleLight {
public:
    explicit CRunningLight(const char* classTag = "rlit");
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void update(float seconds) override;
    void draw() override;
    CVehicleLight* clone() const override;
    void addDependencies(StringList& files) const override;

    STextureRef texture1;  // the one drawn
    STextureRef texture2;
    std::int32_t blinkTimer = 0;  // 1/65536 s
    std::int32_t onTime = 0;      // 1/65536 s; with offTime 0 and 0 a steady light
    std::int32_t offTime = 0;

    // The glow's half-pixel count at the eye depth (0 when the light is out of range).
    static int glowPixels(std::int32_t intensity, float depth);

protected:
    void visitWhenLit();
};

// Three flashes in the first half second of every two.
class CStrobeLight : public CRunningLight {
public:
    CStrobeLight() : CRunningLight("flsh") {}
    void update(float seconds) override;
    CVehicleLight* clone() const override;
};

class CSpotLight : public CVehicleLight {
public:
    CSpotLight();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    void update(float seconds) override;
    void draw() override;
    CVehicleLight* clone() const override;
    void addDependencies(StringList& files) const override;

    float spriteRadius = 0.0f;                         // feet
    float initialHeading = 0.0f, initialPitch = 0.0f;  // radians
    float heading = 0.0f, pitch = 0.0f;
    float headingSpin = 0.0f;                                              // radians per second
    float coneLength = 0.0f, coneRimRadius = 0.0f, coneBaseRadius = 0.0f;  // feet
    STextureRef coneTexture;
    STextureRef lightTexture;
    float fade = 0.0f;  // of the last draw
};

class CKeyframeLight : public CVehicleLight {
public:
    static constexpr double kOmnidirectional = 666.0;
    static constexpr std::int32_t kNoGlow = 0x10000;
    enum Colour { kWhite = 0, kRed = 1, kGreen = 2 };

    explicit CKeyframeLight(const char* classTag = "keyd");
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void update(float seconds) override;
    void draw() override;
    double getPolarRadius() const override { return polar.radius; }
    double getPolarPitch() const override { return polar.pitch; }
    double getPolarHeading() const override { return polar.heading; }
    SLightPolar getPolar() const override { return polar; }
    SVector getLocation() const override { return location; }
    SVector getDirection() const override { return direction; }
    SVector getWorldDirection() const override;
    SPosition getWorldPosition() const override { return worldPosition; }
    CVehicleLight* clone() const override;

    // The tent of brightness over a cycle's phase; the phase itself without a duty cycle.
    float brightness(float phase) const;

    float dutyCycle = 1.0f;
    float timer = 0.0f;  // seconds into the cycle
    float cycleLength = 0.0f;
    std::int32_t reset = 0;
    SVector direction{0.0, 0.0, 1.0};
    SLightPolar polar;
    SPosition worldPosition{};
    std::int32_t colour = kNoGlow;

protected:
    void directionFromPolar();
    // The owner's position moved by the location in world axes.
    SPosition pointInWorld() const;
    // How squarely the light faces the eye, -1..1 (0 with the eye on the light).
    double facing(const SVector& worldDirection, const SPosition& at) const;
    bool needOwner() const;
};

class CKeyframeSpot : public CKeyframeLight {
public:
    CKeyframeSpot();
    ~CKeyframeSpot() override;
    CKeyframeSpot(const CKeyframeSpot&) = delete;
    CKeyframeSpot& operator=(const CKeyframeSpot&) = delete;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void update(float seconds) override;
    void registerProjection() override;
    CVehicleLight* clone() const override;
    // The cone and the glow of the lamp.
    void drawSpot();
    // The projected-texture manager's call: projects while on, else answers 0.
    int project();

    StringSB conePartName;
    float zoom = 2.3f;
    float coneLength = 150.0f;
    float coneBaseRadius = 0.5f;
    float coneRimRadius = 10.0f;
    std::int32_t projectionId = -1;
};

class CVehicleLightManager : public CStreamableObject {
public:
    CVehicleLightManager() = default;
    CVehicleLightManager(const CVehicleLightManager& other);
    CVehicleLightManager& operator=(const CVehicleLightManager&) = delete;
    void setVehicle(CVehicle* vehicle) { vehicle_ = vehicle; }
    CVehicle* vehicle() const { return vehicle_; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CVehicleLightManager* clone() const;
    // The vehicle's owner and model links, taken when the vehicle gets ready.
    virtual void prepare();
    virtual void postStep(double step) { update(static_cast<float>(step)); }
    // Takes the light and keeps it under the id.
    virtual void addLight(const char* id, CVehicleLight* light);
    // The first light whose id is the four characters; none when no light has it.
    virtual CVehicleLight* findLight(const char* id) const;
    virtual void update(float seconds);
    // The keyframe spots, then the other keyframe lights.
    virtual void draw();
    virtual void setModelManager(CModelManager* manager);
    virtual void setOwner(CVehicle* owner);
    virtual void switchAll(int on);
    virtual void switchLanding(int on) { switchPurpose(CVehicleLight::kLand, on); }
    virtual void switchNav(int on) { switchPurpose(CVehicleLight::kNav, on); }
    virtual void switchTaxi(int on) { switchPurpose(CVehicleLight::kTaxi, on); }
    virtual void switchBeacon(int on) { switchPurpose(CVehicleLight::kBeacon, on); }
    virtual void switchStrobe(int on) { switchPurpose(CVehicleLight::kStrobe, on); }
    virtual void addDependencies(StringList& files) const;
    // The shared tables of the beams; built on first use otherwise.
    static void buildTables();

    int lightCount() const { return static_cast<int>(lights_.size()); }
    CVehicleLight* light(int index) const { return lights_[static_cast<std::size_t>(index)].get(); }
    const StringSB& fileName() const { return fileName_; }

private:
    void switchPurpose(int purpose, int on);
    void readLight(CStream& stream);

    CVehicle* vehicle_ = nullptr;
    std::vector<std::unique_ptr<CVehicleLight>> lights_;
    std::vector<CKeyframeSpot*> spots_;  // also in lights_
    StringSB fileName_;
    int fileDepth_ = 0;
};
