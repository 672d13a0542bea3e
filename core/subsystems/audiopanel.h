// The audio selector panels: they keep which receivers are heard on the speaker and on the
// headphones, the microphone selection, the marker sensitivity and the automatic audio
// switches, save them with a situation and announce every change. They route nothing.
// 'AUDP' is addressed by unit id with the switch as data tag; the older 'audp' by the switch's
// tag as GROUP.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CAudioSwitches {
public:
    static constexpr int kCount = 20;
    static constexpr int kMicSelect = 1;  // the one with a value; the others are flags

    // The switch of a tag, or -1.
    static int indexOf(std::uint32_t tag);
    static std::uint32_t tagOf(int index);
    // A switch tag from a description: 1 for a flag, the value for the microphone.
    bool read(std::uint32_t tag, CStream& stream);
    // In a situation save, each switch that is not 0, in table order.
    void write(CStream& stream) const;

    std::int32_t values[kCount] = {};
};

class CAudioPanel : public CDependent {
public:
    static const SClassInfo classRecord;
    CAudioPanel();
    CAudioPanel(const CAudioPanel&) = delete;
    CAudioPanel& operator=(const CAudioPanel&) = delete;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAudioPanel* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CAudioSwitches switches;
};

class CAudioPanelV1 : public CDependent {
public:
    static const SClassInfo classRecord;
    CAudioPanelV1();
    CAudioPanelV1(const CAudioPanelV1&) = delete;
    CAudioPanelV1& operator=(const CAudioPanelV1&) = delete;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAudioPanelV1* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    CAudioSwitches switches;
};
