// A lens flare: screen-aligned layers strung from a light through the screen centre. This
// first form has no layers and no rays: it reads and writes nothing and is never visible.
#pragma once

#include <cstdint>
#include <cstdio>

class CLensFlare {
public:
    CLensFlare() { clear(); }
    CLensFlare(const CLensFlare&) = delete;
    CLensFlare& operator=(const CLensFlare&) = delete;
    virtual ~CLensFlare() = default;

    virtual void reset() { clear(); }
    virtual void draw(float /*brightness*/) {}
    virtual void setPosition(std::int32_t x, std::int32_t y, std::int32_t z);
    virtual void getPosition(std::int32_t& x, std::int32_t& y, std::int32_t& z) const;
    // Without rays a flare is not seen.
    virtual float visibility() { return 0.0f; }
    virtual void loadTextures() {}
    virtual void read(std::FILE* /*file*/) { reset(); }
    virtual void write(std::FILE* /*file*/) {}
    virtual std::int32_t getType() const { return type_; }
    virtual void clear();
    virtual void drawLayers(float /*x*/, float /*y*/, float /*brightness*/, float /*scale*/) {}
    virtual void drawLayer(int /*layer*/, float /*x*/, float /*y*/, float /*brightness*/, float /*radius*/) {}

    float masterRadius() const { return masterRadius_; }
    std::int32_t layerCount() const { return layerCount_; }
    std::int32_t rayCount() const { return rayCount_; }

private:
    std::int32_t type_ = -1;
    std::int32_t position_[3] = {};
    float masterRadius_ = 1.0f;
    std::int32_t rayCount_ = 0;
    std::int32_t layerCount_ = 0;
};

// The sun's flare.
extern CLensFlare gSunFlare;
