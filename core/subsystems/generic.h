// The generic monitor and indicator: a value polled from other systems by messages, combined
// by an operation, compared (monitor: its state, which can power what is wired to it) or
// converted (indicator: an indication gauges read).
#pragma once

#include <cstdint>
#include <vector>

#include "core/subsystems/dependent.h"

class CPolynomial;

class CGenericBase : public CDependent {
public:
    static const SClassInfo classRecord;
    explicit CGenericBase(std::uint32_t classTag) : CDependent(classTag) {}
    ~CGenericBase() override;
    CGenericBase(const CGenericBase&) = delete;
    CGenericBase& operator=(const CGenericBase& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    const SClassInfo* classInfo() const override = 0;
    CGenericBase* clone() const override = 0;

    // Value combined with the operator: a + b, a * b, a - b, a / b; any other operator keeps a.
    float combine(float a, float b) const;

    std::vector<EventMessage*> pollMessages;      // owned
    char operation[5] = {'U', 'N', 'K', 'N', 0};  // ****, ++++, ---- or ////
    std::int32_t absolute = 0;
};

class CGenericMonitor : public CGenericBase {
public:
    static const SClassInfo classRecord;
    CGenericMonitor();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void poll(float& elapsed) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGenericMonitor* clone() const override;
    // The value compared by the comparator: 1 or 0.
    std::int32_t compare(float value) const;

    char comparator[5] = {'U', 'N', 'K', 'N', 0};
    float highLimit = 0.0f;
    float lowLimit = 0.0f;
    float comparatorValue = 0.0f;
};

class CGenericIndicator : public CGenericBase {
public:
    static const SClassInfo classRecord;
    CGenericIndicator();
    ~CGenericIndicator() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    void poll(float& elapsed) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGenericIndicator* clone() const override;
    // Through the conversion polynomial, when there is one.
    virtual float convert(float x) const;

    CPolynomial* polynomial = nullptr;  // owned
    char alias[5] = {};
    float offset = 0.0f;
};
