// The scene around the eye: per-frame update, drawing and the cloud state the light reads.
// So far it has no weather: it draws the fog-coloured backdrop, the sky dome, the ground
// plane, the terrain with its display list, the late items and last the items put off to the
// end of the pass.
#pragma once

#include <cstdint>

class CScene {
public:
    CScene() = default;
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;
    virtual ~CScene() = default;

    virtual void update() { ++updates_; }
    virtual void draw();
    // The whole view in the fog colour: what is left where nothing else draws.
    void clearToFogColour();
    // True when there is no sky to see or the cloud layer reports an overcast.
    virtual bool noSkyOrOvercast() const { return overcast_; }
    // True when an opaque cloud layer hides the altitude band (feet) from the eye.
    virtual bool isHiddenByLayer(double /*low*/, double /*high*/) const { return false; }
    // Cloud cover from 0 (clear) to 1.
    virtual float cloudCover() const { return cloudCover_; }

    void setOvercast(bool overcast) { overcast_ = overcast; }
    void setCloudCover(float cover) { cloudCover_ = cover; }
    std::uint32_t updates() const { return updates_; }

private:
    bool overcast_ = false;
    float cloudCover_ = 0.0f;
    std::uint32_t updates_ = 0;
};

// The flight's scene; the situation creates it.
extern CScene* scene;
