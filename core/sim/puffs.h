// Smoke and dust puffs: a fixed pool of camera-facing textured squares that grow, rise and
// fade out. Vehicles and puff requests spawn them; the situation advances the pool once per
// simulation pass and queues it on the globe's display list, which calls `drawPuffs`.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "engine/pipeline_seams.h"
#include "engine/vertex.h"

constexpr int kPuffCount = 200;
// A puff ends (or restarts) when its size reaches this; one texture per whole size below it.
constexpr float kPuffFullSize = 16.0f;
constexpr int kPuffTextureCount = 16;

struct SPuff {
    float size = 0.0f;
    float growthRate = 0.0f;  // size per second
    float baseSize = 0.0f;    // feet
    std::int32_t active = 0;
    std::int32_t recycle = 0;
    std::uint32_t colour = 0;   // 0xAARRGGBB
    double viewOffset[3] = {};  // feet from the eye, filled while drawing
    double drift[3] = {};       // feet east, up and north of the spawn position
    SPosition position;
};

class CPuffPool {
public:
    CPuffPool();
    ~CPuffPool();
    CPuffPool(const CPuffPool&) = delete;
    CPuffPool& operator=(const CPuffPool&) = delete;

    // The slot used, or kPuffCount when every slot is taken. Modes: 0 plain colour, 1 colour
    // lightened at random, 2 and 3 the same puffs restarting instead of ending. The colour is
    // dimmed by the situation's day phase (0 dawn, 1 day, 2 dusk, 3 night).
    int spawnPuff(const SPosition& position, int red, int green, int blue, int alpha, float baseSize, int mode,
                  int dayPhase);
    // Ends the first active puff spawned exactly there; the active count after.
    int removePuffAt(const SPosition& position);
    void updatePuffs(float seconds);
    void queuePuffsForDrawing();
    void drawPuffs();
    // Every puff gone, as at start (the vertex buffer is kept).
    void clear();

    int activeCount() const { return activeCount_; }
    int lastIndex() const { return lastIndex_; }
    const SPuff& puff(int slot) const { return puffs_[slot]; }
    SPuff& puff(int slot) { return puffs_[slot]; }
    // The triangle lists the last `drawPuffs` sent.
    int batchesDrawn() const { return batchesDrawn_; }
    const SPosition& lastSpawnPosition() const { return lastSpawn_; }

private:
    void flushBatch(int squares);

    int activeCount_ = 0;
    int lastIndex_ = 0;
    float defaultBaseSize_ = 2.0f;
    SPosition lastSpawn_{};
    SPuff puffs_[kPuffCount];
    SLitVertex* vertices_ = nullptr;  // four per puff
    std::uint16_t indices_[kPuffCount * 6] = {};
    SPuff* drawList_[kPuffCount] = {};
    int drawCount_ = 0;
    int batchesDrawn_ = 0;
    STextureRef textures_[kPuffTextureCount];
};

extern CPuffPool puffPool;

int spawnPuff(const SPosition& position, int red, int green, int blue, int alpha, float baseSize, int mode,
              int dayPhase);
// Surface classes 2 to 4 raise dust, any other a white puff; all at alpha 128.
int spawnSurfacePuff(const SPosition& position, int surfaceClass, float baseSize, int dayPhase);
int spawnColouredPuff(const SPosition& position, int red, int green, int blue, int alpha, float baseSize, int dayPhase);
int spawnRecyclingSurfacePuff(const SPosition& position, int surfaceClass, float baseSize, int dayPhase);
int removePuffAt(const SPosition& position);
void updatePuffs(float seconds);
void queuePuffsForDrawing();
// The display list's drawing callback; `data` is the pool.
int drawPuffs(void* data);
