// A lens flare: textured screen-aligned layers strung along the line from a light's screen
// position through the screen centre, faded by how much of the light is seen. A flare is read
// from a small text file ("sun.txt" for the sun's); its visibility combines a few sample rays
// tested against the view volume, the line of sight through the world and the clouds'
// transmission toward the light.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/pipeline_seams.h"

class StringList;
struct SCloudFrame;

inline constexpr int kMaxFlareRays = 25;
inline constexpr int kMaxFlareLayers = 15;
// The longest texture name a layer holds.
inline constexpr int kFlareTextureNameLength = 15;

struct SFlareLayer {
    STextureRef texture;
    float axisPosition = 0.0f;  // 1 at the light, 0 at the screen centre, negative beyond it
    float radius = 0.0f;
    std::int32_t texX1 = 0, texY1 = 0, texX2 = 0, texY2 = 0;  // texel corners of a 256-texel texture
};

class CLensFlare {
public:
    CLensFlare() { clear(); }
    CLensFlare(const CLensFlare&) = delete;
    CLensFlare& operator=(const CLensFlare&) = delete;
    virtual ~CLensFlare();

    virtual void reset();
    virtual void draw(float brightness);
    virtual void setPosition(std::int32_t x, std::int32_t y, std::int32_t z);
    virtual void getPosition(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;
    // What of the light is seen: the rays in the view, none with the line of sight blocked,
    // through the frame's clouds.
    virtual float visibility(const SCloudFrame& frame);
    virtual void loadTextures();
    virtual void read(std::FILE* file);
    virtual void write(std::FILE* file);
    virtual std::int32_t getType() const { return type_; }
    virtual void clear();
    virtual void drawLayers(float x, float y, float brightness, float scale);
    virtual void drawLayer(int layer, float x, float y, float brightness, float radius);

    // Opens "data\<name>" through the file lookup and reads it.
    void load(const char* name);
    // Every layer's texture, as the art files a flight depends on.
    void listFiles(StringList& collector) const;

    float masterRadius() const { return masterRadius_; }
    std::int32_t layerCount() const { return layerCount_; }
    std::int32_t rayCount() const { return rayCount_; }
    const SFlareLayer& layer(int i) const { return layers_[i]; }
    const std::int32_t* ray(int i) const { return rays_[i]; }

private:
    bool readLayer(std::FILE* file, SFlareLayer& layer);

    std::int32_t type_ = -1;  // 0 a point, 1 an offset from the eye
    std::int32_t position_[3] = {};
    float masterRadius_ = 1.0f;
    std::int32_t rayCount_ = 0;
    std::int32_t rays_[kMaxFlareRays][3] = {};
    std::int32_t layerCount_ = 0;
    SFlareLayer layers_[kMaxFlareLayers];
};

// The sun's flare.
extern CLensFlare gSunFlare;
