// The sound set of every airplane and the base of the engine sets: wind, flaps, gear, stall
// and gear warnings, marker tones, the gyro, the ELT tone and the radio idents.
#pragma once
#include <cstdint>
#include <string>

#include "core/object/eventmsg.h"
#include "core/vehsfx/vehsfx.h"

// International Morse code of a letter or digit ('.' and '-'), null for any other character.
const char* morseCode(char c);
// The 36 codes, letters A-Z first, then digits 0-9.
extern const char* const kMorseTable[36];
// The spoken name of a letter or digit ("alpha.wav", "one.wav"), null for any other.
const char* phoneticSoundName(char c);
// Plays an ident in Morse at 1020 or 1350 Hz; the voices are not held.
void playMorseIdent(const char* ident, int tone, const void* object, int viewIndex);

class CPlaneSfx : public CVehicleSfx {
public:
    static constexpr int kMaxFlaps = 8;

    explicit CPlaneSfx(CSfxVehicle& vehicle);
    ~CPlaneSfx() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void afterRead() override;
    std::uint32_t playEffect(std::uint32_t tag, const SPosition& at, int variant) override;
    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void stopEffect(std::uint32_t tag) override;
    void silence() override;
    void viewChanged(const SfxCamera& camera) override;
    void update() override;
    void bind(const SfxCamera& camera) override;
    void activate() override;
    void unbind() override;
    void listFiles(StringList& list) override;
    void queueTrigger(std::uint32_t sender, std::uint32_t code) override;
    void runTrigger(std::uint32_t code) override;
    virtual void updateEngineVolume() {}

    int flapCount() const { return flapCount_; }

protected:
    // Stops a voice that holds this set as its callback's user data before the set goes away.
    void stopHeldVoices();
    void playIdents();
    void updateWindVoice(const SVector& velocity, double speed);

    int previousPowerState_ = 0;
    int flapCount_ = 0;
    SfxNamePair flapUp_[kMaxFlaps], flapDown_[kMaxFlaps];
    SfxNamePair wind_, stall_, gearWarning_, gearUp_, gearDown_;
    std::string outerMarker_, middleMarker_, innerMarker_;
    std::string gyroSpinUp_, gyroRunning_;
    std::string elt_;
    std::uint32_t flapVoice_ = 0, windVoice_ = 0, stallVoice_ = 0, markerVoice_ = 0, gearWarningVoice_ = 0,
                  gearVoice_ = 0, gyroVoice_ = 0, eltVoice_ = 0;
    // Frame-step units, 1/65536 s.
    std::int32_t nav1Timer_ = 0, nav2Timer_ = 0, adfTimer_ = 0;
    int nav1Counter_ = 1, nav2Counter_ = 1, adfCounter_ = 1;
    EventMessage powerMessage_, flapMessage_, eltMessage_;
    bool bound_ = false;
    double flapIndication_ = 0.0, flapPosition_ = 0.0;
};
