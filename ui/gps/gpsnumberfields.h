// The typed fields of the receiver's pages: integers edited digit by digit (with speed,
// altitude and barometer forms kept in the receiver's units), fields that cycle through a
// fixed number of states (time zone, month) and fields that show and change one of the
// receiver's unit settings in place.
#pragma once
#include <cstdint>

#include "ui/gps/gpsfield.h"
#include "core/math/position.h"

// Magnetic bearing in degrees (0 to 360) from the receiver's aircraft to a position, with the
// variation at that position; from the earth's origin when the receiver has no vehicle.
double bearingTo(const CKLN89GPSRadio& gps, const SPosition& target);

class CGPSIntField : public CGPSStringField {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    void nextCharacter() override;
    void previousCharacter() override;
    int getValue() const override { return static_cast<int>(getNumber()); }
    virtual double getNumber() const { return value; }

    // Also fixes the length: the characters of n in decimal.
    void setMaximum(int n);
    void setMinimum(int n);
    void setStep(int n) { step = n; }
    // Clamped, then rounded to the step, so it may lie one step above the maximum.
    void setValue(int n) override;

    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
    std::int32_t step = 1;
    std::int32_t value = -1;

protected:
    void format();
    // The place value of the digit under the pointer, at least the step.
    int stepAmount();
};

// Knots (0) or km/h (1) after the receiver's distance and speed setting; the number is in ft/s.
class CGPSVelocityField : public CGPSIntField {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    double getNumber() const override;
    void draw() override;
    std::int32_t units = 0;
};

// Feet (0, step 100) or metres (1, step 10) after the receiver's altitude setting; the number
// is in feet.
class CGPSAltAptField : public CGPSIntField {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    double getNumber() const override;
    void draw() override;
    std::int32_t units = 0;
};

// Three integer parts the page lays out and ranges; the units are the receiver's barometric
// setting.
class CGPSBaroField : public CGPSContainerField {
public:
    ~CGPSBaroField() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    int getValue() const override { return static_cast<int>(unitFactor()); }
    // Inches of mercury per unit.
    virtual double unitFactor() const;
    void draw() override;

    std::int32_t units = 0;
    CGPSIntField parts[3];
};

// Draws its text, blinking and underlined while the pointer is over it.
class CGPSStateField : public CGPSPageField {
public:
    virtual void setState(int n) { state = n; }
    void mouseNotice(SMouseNotice& mouse) override;
    void draw() override;
    // The text the field draws.
    virtual const char* shownText() const { return text_; }

    std::int32_t state = 0;
    std::int32_t stateCount = 2;
};

class CGPSTimeZoneField : public CGPSStateField {
public:
    CGPSTimeZoneField() { stateCount = kTimeZoneStates; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    int utcOffset() const;
    const char* shownText() const override;
    static constexpr int kTimeZoneStates = 20;
};

class CGPSMonthField : public CGPSStateField {
public:
    CGPSMonthField() { stateCount = 12; }
    void setOwner(CKLN89GPSRadio* receiver) override;
    void setState(int n) override;
};

// "123^To" to the target or "303^Fr" from it, dashes without a target; a click toggles.
class CGPSToFromField : public CGPSStateField {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    void mouseNotice(SMouseNotice& mouse) override;
    void draw() override;
    const char* shownText() const override;
    void setTarget(const SPosition& position);

    SPosition target;
    std::int32_t valid = 0;
    std::int32_t fromRadial = 0;
    std::int32_t toBearing = 0;

private:
    void updateText();
};

// Shows and changes one receiver unit setting; binding it resets that setting to 0.
class CGPSUnitsField : public CGPSPageField {
public:
    void setOwner(CKLN89GPSRadio* receiver) override;
    void mouseNotice(SMouseNotice& mouse) override;
    void draw() override;
    const char* shownText() const { return owner ? valueText(setting()) : ""; }

protected:
    virtual int cells() const = 0;
    virtual int valueCount() const = 0;
    virtual std::int32_t& setting() const = 0;
    virtual const char* valueText(int value) const = 0;
};

class CGPSBaroUnitsField : public CGPSUnitsField {
protected:
    int cells() const override { return 2; }
    int valueCount() const override { return 3; }
    std::int32_t& setting() const override;
    const char* valueText(int value) const override;
};

class CGPSAltAptUnitsField : public CGPSUnitsField {
protected:
    int cells() const override { return 2; }
    int valueCount() const override { return 2; }
    std::int32_t& setting() const override;
    const char* valueText(int value) const override;
};

class CGPSDistVelUnitsField : public CGPSUnitsField {
protected:
    int cells() const override { return 5; }
    int valueCount() const override { return 2; }
    std::int32_t& setting() const override;
    const char* valueText(int value) const override;
};

class CGPSLiquidUnitsField : public CGPSUnitsField {
protected:
    int cells() const override { return 3; }
    int valueCount() const override { return 5; }
    std::int32_t& setting() const override;
    const char* valueText(int value) const override;
};
