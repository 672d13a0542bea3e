// The navigation instrument's own subsystem: it keeps the course selected on a course
// deviation indicator (the OBS), in whole degrees, and answers the instrument's 'obs_'
// messages. The indications themselves come from the radio the instrument follows.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CNavigationGage : public CDependent {
public:
    static const SClassInfo classRecord;

    CNavigationGage();
    ~CNavigationGage() override = default;
    CNavigationGage(const CNavigationGage& other) : CNavigationGage() { *this = other; }
    CNavigationGage& operator=(const CNavigationGage& other);

    int handleTag(const char* tagText, CStream& stream) override;
    // The course goes only into a situation save.
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CNavigationGage* clone() const override;
    // 'getd' with data tag 0, '_obs' or 'obs_' answers the course. 'setd' '_obs' takes the
    // message's integer value, 'incr' and 'decr' move it one degree, 'obs_' moves it with
    // ACTION 'incr' or 'decr' and else takes the value. Each answers the course.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // ---- its own operations ----
    virtual std::int32_t obsHeading() const { return obs_; }
    // Brought into 0..359.
    virtual void setObsHeading(std::int32_t degrees);

private:
    std::int32_t obs_ = 0;
};
