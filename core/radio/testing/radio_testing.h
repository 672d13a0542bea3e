// Test support for the radios: a concrete radio that tunes what it is given, a sound engine
// that records what a radio registers and plays, a text window recorder, an ATC link with one
// site, and wave fragments written into the "sound" folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/comm.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sound/soundengine.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/sound/testing/wave_files.h"
#include "support/tag.h"

// A radio of the given kinds over 118.000 to 136.975 that takes any frequency it is given and
// listens, while powered, on its active frequency.
class CTestRadio : public CRadio {
public:
    explicit CTestRadio(std::uint32_t kinds = radiokind::kCom, std::uint32_t tag = makeTag("trad"))
        : CRadio(nullptr, tag) {
        kindBits_ = kinds;
        lowRange_.setMHz(118.0);
        highRange_.setMHz(136.975);
    }
    int setActiveFrequency(const CFreq& frequency) override {
        activeFrequency_ = frequency;
        ++applied;
        return 1;
    }
    bool isListening(const CFreq& frequency, float& volume) const override {
        volume = listenVolume;
        return isPowered() && frequency == activeFrequency_;
    }
    CTestRadio* clone() const override {
        auto* copy = new CTestRadio(kindBits_, classTag_);
        copy->assign(*this);
        return copy;
    }
    void power(bool on) { setActive(on ? 1 : 0); }
    void setRange(double low, double high) {
        lowRange_.setMHz(low);
        highRange_.setMHz(high);
    }
    void setUnit(std::uint32_t id, std::int32_t number) {
        unitId_ = id;
        unitNumber_ = number;
    }

    int applied = 0;
    float listenVolume = 1.0f;
};

// Records the sounds registered from memory and the voice operations; ATC voices on.
class CRecordingSoundEngine : public CScopedFlightSoundEngine {
public:
    struct SRegistered {
        std::string name;
        std::vector<unsigned char> data;
        std::int32_t samples = 0;
        int bits = 0;
        std::int32_t rate = 0;
    };

    bool isATCSoundEnabled(bool) override { return voicesOn; }
    bool createMemorySound(const char* name, const void* data, std::int32_t sampleCount, int bits,
                           std::int32_t rate) override {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const std::size_t length = static_cast<std::size_t>(sampleCount) * (bits == 16 ? 2 : 1);
        registered.push_back({name, std::vector<unsigned char>(bytes, bytes + length), sampleCount, bits, rate});
        return true;
    }
    std::uint32_t playSound(const char* name) override {
        played.push_back(name);
        return static_cast<std::uint32_t>(++lastVoice);
    }
    void addSoundFlags(std::uint32_t voice, unsigned bits) override {
        if (static_cast<std::int32_t>(voice) == lastVoice) flags = bits;
    }
    void setSampleOffset(std::uint32_t voice, std::uint32_t sample) override {
        if (static_cast<std::int32_t>(voice) == lastVoice) offset = sample;
    }
    void stopSound(std::uint32_t voice) override { stopped.push_back(static_cast<std::int32_t>(voice)); }
    bool isSoundPlaying(std::uint32_t voice) override {
        return static_cast<std::int32_t>(voice) == lastVoice && sounding;
    }

    bool voicesOn = true;
    bool sounding = true;
    std::vector<SRegistered> registered;
    std::vector<std::string> played;
    std::vector<std::int32_t> stopped;
    std::int32_t lastVoice = 0;
    std::uint32_t flags = 0;
    std::int64_t offset = -1;  // the sample the voice was moved to
};

// The radio text windows: each open makes a window; what is shown is kept.
class CRecordingTextWindows : public CRadioTextWindows {
public:
    CRecordingTextWindows() : previous_(setRadioTextWindows(this)) {}
    ~CRecordingTextWindows() override { setRadioTextWindows(previous_); }
    CRecordingTextWindows(const CRecordingTextWindows&) = delete;
    CRecordingTextWindows& operator=(const CRecordingTextWindows&) = delete;

    CRadioWindow* open(const CFreq& frequency, CRadio&) override {
        frequencies.push_back(frequency);
        return reinterpret_cast<CRadioWindow*>(static_cast<std::intptr_t>(frequencies.size()));
    }
    CFreq frequencyOf(CRadioWindow* window) override {
        return frequencies.at(static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(window)) - 1);
    }
    void show(CRadioWindow*, const CRadioTransmission& message) override { shown.push_back(message.text.text()); }
    void scroll(CRadioWindow*) override { ++scrolls; }
    void destroy(CRadioWindow*) override { ++destroyed; }

    std::vector<CFreq> frequencies;
    std::vector<std::string> shown;
    int scrolls = 0;
    int destroyed = 0;

private:
    CRadioTextWindows* previous_;
};

// An ATC service with one site that serves every facility; subscriptions are counted.
class CTestATCLink : public CRadioATCLink {
public:
    CTestATCLink() : previous_(setRadioATCLink(this)) {}
    ~CTestATCLink() override { setRadioATCLink(previous_); }
    CTestATCLink(const CTestATCLink&) = delete;
    CTestATCLink& operator=(const CTestATCLink&) = delete;

    bool servesFacility(std::uint32_t) override { return serves; }
    CATCSite* findOrAddSiteByFreq(const CFreq&, CComm*) override { return site(); }
    CATCSubscription* subscribe(CATCSite*, CRadio& radio, CComm*, const CFreq&) override {
        ++subscribed;
        subscriber = &radio;
        return subscription();
    }
    CATCSite* siteOf(CATCSubscription*) override { return site(); }
    void endSubscription(CATCSubscription* s) override {
        ++ended;
        if (subscriber) subscriber->forgetSubscription(s);
    }
    std::int32_t listenerId(CATCSubscription*) override { return listener; }
    void setListenerId(CATCSubscription*, std::int32_t id) override { listener = id; }
    std::int32_t conversationId(CATCSubscription*) override { return conversation; }
    void closeATCWindow() override { ++windowCloses; }

    CATCSite* site() { return reinterpret_cast<CATCSite*>(&siteMark_); }
    CATCSubscription* subscription() { return reinterpret_cast<CATCSubscription*>(&subscriptionMark_); }

    bool serves = true;
    int subscribed = 0;
    int ended = 0;
    int windowCloses = 0;
    std::int32_t listener = -1;
    std::int32_t conversation = 0;
    CRadio* subscriber = nullptr;

private:
    CRadioATCLink* previous_;
    int siteMark_ = 0;
    int subscriptionMark_ = 0;
};

// A mono PCM wave of `seconds` at the rate and width, every data byte `fill`.
inline std::string radioWave(double seconds, std::uint32_t rate, std::uint32_t bits, char fill = 0x40) {
    using namespace wavetesting;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    return riff(chunk("fmt ", formatContent(1, 1, rate, rate * bits / 8, bits)) +
                chunk("data", std::string(samples * bits / 8, fill)));
}

inline void writeSoundFile(const std::string& name, const std::string& bytes) {
    wavetesting::writeFile(std::filesystem::path("sound") / name, bytes);
}

// A message on a frequency with waves, text, duration and timer.
inline CRadioTransmission radioMessage(const char* waves, const char* text, float duration, float timer,
                                       double mhz = 121.5) {
    CRadioTransmission message;
    message.waves = waves;
    message.text = text;
    message.duration = duration;
    message.timer = timer;
    message.frequency = CFreq(mhz, 1);
    return message;
}
