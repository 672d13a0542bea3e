// Particular autopilots built on the autopilot panel: each sets its own defaults and replaces a
// few operations (its frame sequence, its power-up test, how it arms and captures a navigation
// path, some buttons). Description, messages and every other behaviour are the panel's.
#pragma once

#include <cstdint>

#include "core/radio/autopilotpanel.h"

// What the models share: the frame time of the running frame, the counting capture window and
// the common frame sequence of the KFC 200, KFC 150 and the AFCS models.
class CAutopilotModelPanel : public CAutopilotPanel {
protected:
    // The model's own class tag, which is also its unit id until its description names one.
    explicit CAutopilotModelPanel(std::uint32_t classTag) {
        classTag_ = classTag;
        unitId_ = classTag;
    }
    // Engaging needs only the press and power; the flight director is not required.
    bool canEngageWhenActive(std::int32_t v) const { return v != 0 && isActive(); }
    // Lateral and vertical modes cleared, the aides with them.
    void clearAllModes();
    // The axes the flight director button clears, chosen by `fdConfig` (3 clears nothing).
    void clearModesByFdConfig();
    // Counts the window while an intercept waits and captures inside the capture distance.
    void countCaptureWindow();
    // The staged annunciator test; `autopilotFlashSeconds` is how long the autopilot lamp
    // flashes after the trim lamp's 4 seconds.
    void runStagedTest(float autopilotFlashSeconds, std::int32_t trimWhileUnpowered);
    // Baro, test, displays and the path checks, then the panel's own frame update.
    void runSharedSequence(float& elapsed, bool couplesOnlyUnderFlightDirector, bool withVnav);

    double frameSeconds_ = 0.0;
};

class CKAP140Panel : public CAutopilotModelPanel {
public:
    static const SClassInfo classRecord;
    CKAP140Panel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CKAP140Panel* clone() const override;

    void poll(float& elapsed) override;
    void modelFrameHook(double* dt) override;
    void checkLateralCapture() override;
    bool canEngage(std::int32_t v) const override { return canEngageWhenActive(v); }
    void dropLateralModes() override;
    void setAutopilotEngaged(std::int32_t v) override;
    void setFlightDirector(std::int32_t) override {}
    void applyNav() override { armNavMode(makeTag("_Nav"), &navHold_); }
    void applyApproach() override { armNavMode(makeTag("_Apr"), &approach_); }
    void applyBackCourse() override { armNavMode(makeTag("__BC"), &backCourse_); }
    virtual void updateArmBlink(double* dt);

    float armTimer() const { return armTimer_; }
    float captureWindowTimer() const { return captureWindowTimer_; }

private:
    void armNavMode(std::uint32_t tag, std::int32_t* word);
};

class CKFC200Panel : public CAutopilotModelPanel {
public:
    static const SClassInfo classRecord;
    CKFC200Panel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CKFC200Panel* clone() const override;

    void poll(float& elapsed) override { runSharedSequence(elapsed, false, false); }
    void modelFrameHook(double* dt) override;
    bool canEngage(std::int32_t v) const override { return canEngageWhenActive(v); }
    std::int32_t testStage() const { return testStage_; }
};

class CKFC150Panel : public CAutopilotModelPanel {
public:
    static const SClassInfo classRecord;
    CKFC150Panel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CKFC150Panel* clone() const override;

    void poll(float& elapsed) override { runSharedSequence(elapsed, true, false); }
    void modelFrameHook(double* dt) override;
    void checkLateralCapture() override { countCaptureWindow(); }
    std::int32_t testStage() const { return testStage_; }
};

class CAFCS85Panel : public CAutopilotModelPanel {
public:
    static const SClassInfo classRecord;
    CAFCS85Panel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CAFCS85Panel* clone() const override;

    void poll(float& elapsed) override { runSharedSequence(elapsed, false, true); }
    void modelFrameHook(double* dt) override;
    void checkLateralCapture() override { countCaptureWindow(); }
    bool canEngage(std::int32_t v) const override { return canEngageWhenActive(v); }
    void dropLateralModes() override;
    void setNavHold(std::int32_t v) override;
    void setApproach(std::int32_t v) override;
    void setBackCourse(std::int32_t v) override;
    void setAltitudeHold(std::int32_t v) override;
    void setAltitudePreselect(double feet) override;
    void setVerticalSpeedCommand(double feetPerMinute) override;
    void applyPitchHold() override;
};

class CAFCS65Panel : public CAutopilotModelPanel {
public:
    static const SClassInfo classRecord;
    CAFCS65Panel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CAFCS65Panel* clone() const override;

    void poll(float& elapsed) override { runSharedSequence(elapsed, false, false); }
    void modelFrameHook(double* dt) override;
    void checkLateralCapture() override { countCaptureWindow(); }
    bool canEngage(std::int32_t v) const override { return canEngageWhenActive(v); }
    void setFlightDirector(std::int32_t v) override;
};
