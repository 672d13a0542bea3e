// Control mixing: one cockpit control drives several surfaces, and several controls share one
// surface. A manager holds named output channels and a list of mixers; each mixer takes the
// value of one controller subsystem and adds it, weighted per channel, to the channels it
// names. Wing sections, movable surfaces and rotors read the channels by index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class CEventHandler;
class EventMessage;
class StringList;

// What a mixer reads of its controller subsystem. The controllers sit above input and
// implement it (`CController`); the mixer finds it on the responder of its `getd` message.
class CMixerControlSource {
public:
    virtual ~CMixerControlSource() = default;
    // The control's value times the controller's scale factor.
    virtual double scaledValue() = 0;
    // The control's value, -1 to 1 or 0 to 1.
    virtual double normalValue() = 0;
    // Non-zero when the value runs from -1 to 1.
    virtual int isBipolar() = 0;
};

// The mixer axis names; a mixer's axis is an index in this list.
inline constexpr int kMixerAxisCount = 16;
const char* mixerAxisName(int axis);
// -1 when the name (compared exactly) is none of them.
int findMixerAxis(const char* name);

struct CChannelInfo {
    float scaled = 0.0f;
    float normal = 0.0f;
    StringSB name;
    std::int32_t count = 0;
};

class CMixChannel : public CStreamableObject {
public:
    explicit CMixChannel(const char* channelName = "") : name(channelName) {}
    int handleTag(const char* tagText, CStream& stream) override;

    StringSB name;
    std::int32_t channel = -1;  // 1-based manager channel
    float positiveGain = 1.0f;
    float negativeGain = 1.0f;
};

class CControlMixer : public CStreamableObject {
public:
    explicit CControlMixer(std::int32_t mixerAxis = 0) : axis(mixerAxis) {}
    ~CControlMixer() override;
    CControlMixer(const CControlMixer&) = delete;
    CControlMixer& operator=(const CControlMixer&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    // Finds the controller subsystem through the message; fatal without sender or message.
    virtual void connect();

    bool isActive() const { return (enabled != 0) != (inverted != 0); }
    void setSender(CEventHandler* handler);

    std::int32_t axis = 0;
    std::vector<std::unique_ptr<CMixChannel>> channels;
    std::int32_t group = 0;
    std::int32_t enabled = 1;
    std::int32_t inverted = 0;
    EventMessage* message = nullptr;
    CMixerControlSource* controller = nullptr;
    CEventHandler* sender = nullptr;
};

class CControlMixerManager : public CStreamableObject {
public:
    CControlMixerManager() = default;
    ~CControlMixerManager() override;
    CControlMixerManager(const CControlMixerManager&) = delete;
    CControlMixerManager& operator=(const CControlMixerManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void readFinished() override { resolveChannels(); }

    virtual void addFileNames(StringList& list);
    virtual void bind();
    virtual void mix();

    void setSender(CEventHandler* handler);
    CEventHandler* getSender() const { return sender_; }
    // 0.0 for an index that names no channel (the -1 of an unresolved name included). Inline:
    // each wing section and control surface reads its channel every sub-step.
    float getScaled(std::int32_t channel) const {
        if (channel < 1 || channel > static_cast<std::int32_t>(channels_.size())) return 0.0f;
        return channels_[static_cast<std::size_t>(channel - 1)]->scaled;
    }
    float getNormal(std::int32_t channel) const {
        if (channel < 1 || channel > static_cast<std::int32_t>(channels_.size())) return 0.0f;
        return channels_[static_cast<std::size_t>(channel - 1)]->normal;
    }
    // 1-based index of the first channel of that name; -1 when none.
    std::int32_t findChannel(const char* channelName) const;
    CMixerControlSource* findMixerController(std::int32_t axis) const;
    void disableGroupOne(int flag);
    CControlMixerManager* clone() const;
    // Whether the airplane has the rudder follow the aileron (its coordination setting).
    void setRudderToAileron(int on) { rudderToAileron_ = on != 0 ? 1 : 0; }
    int rudderToAileron() const { return rudderToAileron_; }

    const std::vector<std::unique_ptr<CControlMixer>>& mixers() const { return mixers_; }
    const std::vector<std::unique_ptr<CChannelInfo>>& channels() const { return channels_; }
    const StringSB& fileName() const { return fileName_; }

private:
    void resolveChannels();
    void readIncludedFile(CStream& stream);

    CEventHandler* sender_ = nullptr;
    std::vector<std::unique_ptr<CControlMixer>> mixers_;
    std::vector<std::unique_ptr<CChannelInfo>> channels_;
    StringSB fileName_;
    int rudderToAileron_ = 0;
};
