/*
 * Passes sound calls on to the current sound engine, or to a substitute set with
 * setSoundHandleEngine.
 */
#include "core/sound/soundhandles.h"

#include "core/sound/soundengine.h"

namespace {

// The handle operations of whichever sound engine is current.
class CCurrentEngineHandles : public CSoundHandleEngine {
public:
    std::int32_t playSound(const char* name, CWorldObject* object, int category, int positional) override {
        // Looked up on each call, so a change of gSoundEngine takes effect at once. The cast gives
        // null for no engine or one of another type, and the result is then 0.
        auto* flight = dynamic_cast<CFlightSoundEngine*>(gSoundEngine);
        return flight ? static_cast<std::int32_t>(flight->playObjectSound(name, object, category, positional)) : 0;
    }
    void addSoundFlags(std::int32_t handle, std::int32_t flags) override {
        gSoundEngine->addSoundFlags(static_cast<std::uint32_t>(handle), static_cast<unsigned>(flags));
    }
    int isSoundPlaying(std::int32_t handle) override {
        return gSoundEngine->isSoundPlaying(static_cast<std::uint32_t>(handle)) ? 1 : 0;
    }
    void stopSound(std::int32_t handle) override { gSoundEngine->stopSound(static_cast<std::uint32_t>(handle)); }
};

CCurrentEngineHandles currentEngineHandles;
CSoundHandleEngine* currentEngine = &currentEngineHandles;

}  // namespace

CSoundHandleEngine* soundHandleEngine() { return currentEngine; }

// Null puts the default back, so soundHandleEngine never returns null.
void setSoundHandleEngine(CSoundHandleEngine* engine) { currentEngine = engine ? engine : &currentEngineHandles; }
