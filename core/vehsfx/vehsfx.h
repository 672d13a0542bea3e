// The sound set of a vehicle: turns the vehicle's state into voices once a frame. The base
// holds the description's name pairs (interior first, exterior second, chosen by viewIndex),
// plays ground contact, ground roll, waves and rain, and runs the one-slot trigger queue
// through which ended voices hand work back to the main thread.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/streamable.h"
#include "core/vehsfx/sfxports.h"
#include "support/stringsb.h"
#include "support/tag.h"

class CStream;

struct SfxNamePair {
    std::string interior;
    std::string exterior;
    const std::string& pick(int viewIndex) const { return viewIndex == 0 ? interior : exterior; }
    // An empty exterior name takes the interior one.
    void complete() {
        if (exterior.empty()) exterior = interior;
    }
};

// The camera as the sets see it.
struct SfxCamera {
    bool interior = false;
};

class CVehicleSfx : public CStreamableObject {
public:
    static constexpr int kMaxTires = 3;

    explicit CVehicleSfx(CSfxVehicle& vehicle);
    ~CVehicleSfx() override;
    CVehicleSfx(const CVehicleSfx&) = delete;
    CVehicleSfx& operator=(const CVehicleSfx&) = delete;

    void readFinished() override { afterRead(); }
    int handleTag(const char* tagText, CStream& stream) override;
    virtual void afterRead();

    virtual std::uint32_t playEffect(std::uint32_t tag, const SPosition& at, int variant);
    virtual std::uint32_t playVehicleEffect(std::uint32_t tag, int variant);
    virtual void stopEffect(std::uint32_t) {}
    virtual void silence();
    virtual void resume() {}
    virtual void viewChanged(const SfxCamera&) {}
    virtual void update();
    virtual void bind(const SfxCamera& camera) { viewChanged(camera); }
    virtual void activate();
    virtual void unbind() {}
    virtual void listFiles(StringList& list);
    virtual void queueTrigger(std::uint32_t, std::uint32_t) {}
    virtual void runTrigger(std::uint32_t code);

    // The key the stop callbacks carry back to this set (see soundEndCallback).
    std::uint32_t callbackKey() const { return callbackKey_; }
    int viewIndex() const { return viewIndex_; }
    int volumeDivisor() const { return volumeDivisor_; }
    const char* pendingTrigger() const { return pendingTrigger_; }
    int tireCount() const { return tireCount_; }

protected:
    void storeTrigger(std::uint32_t code);
    void clearTrigger();
    // Adds "sound\" + name and its "KLP" and "VOL" companions that exist.
    static void addSoundFileNames(StringList& list, const std::string& name);
    static void preloadName(const std::string& name);
    void stopVoice(std::uint32_t& handle);

    CSfxVehicle& vehicle_;
    int viewIndex_ = 0;
    int contactState_ = 0;
    std::uint32_t groundRollVoice_ = 0;
    std::uint32_t waterVoice_ = 0;
    std::uint32_t rainVoice_ = 0;
    int flags_ = 0;
    int volumeDivisor_ = 1;
    SfxNamePair engineStart_, engineStop_, engineRunning_, engineSpoolDown_, groundRoll_, brake_;
    int tireCount_ = 0;
    SfxNamePair tires_[kMaxTires];
    float pitchLow_ = 1.0f;
    float pitchHigh_ = 2.0f;
    char pendingTrigger_[5] = {'N', 'O', 'N', 'E', 0};

private:
    std::uint32_t callbackKey_ = 0;
};

// Reads a name pair (interior, exterior) from a description.
void readSfxNamePair(CStream& stream, SfxNamePair& pair);
// Reads "int n, then n pairs" into at most `capacity` pairs: the extras are read and dropped.
int readSfxNamePairs(CStream& stream, SfxNamePair* pairs, int capacity, SfxNamePair* second = nullptr);

// A voice's stop callback: with a set's key as user data, queues the group as its trigger.
void soundEndCallback(std::uint32_t sender, std::uint32_t userData, std::uint32_t group);
// The live set with a key, or null.
CVehicleSfx* vehicleSfxForKey(std::uint32_t key);
