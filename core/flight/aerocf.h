// Aerodynamic coefficients: one coefficient against one input (an angle of attack or a
// deflection, radians) as a slope, a polynomial or a table, with an optional second set
// blended in by a factor; and airfoils, named bundles of lift, drag and moment coefficients
// with Mach tables, lift limits and stall angles.
#pragma once

#include <cstdint>

#include "core/base/polynomial.h"
#include "core/base/streamable.h"
#include "core/base/table.h"
#include "support/stringsb.h"

class CAeroCf : public CStreamableObject {
public:
    CAeroCf() = default;
    CAeroCf(const CAeroCf& other) : CStreamableObject(other) { *this = other; }
    CAeroCf& operator=(const CAeroCf& other);
    ~CAeroCf() override;

    void readFinished() override { prepare(); }
    int handleTag(const char* tagText, CStream& stream) override;

    // The single-set kinds every step asks for most are answered here, without a call.
    float evaluate(float x, float scale) {
        if (kind == 1) return x * slope1 * scale;
        if (kind == 3) return static_cast<float>(table1->lookup(x) * scale);
        return evaluateOther(x, scale);
    }
    virtual void setBlend(float t);
    virtual bool isBlend(float t) const { return t == blend; }
    virtual CAeroCf* clone() const;
    virtual void prepare();

    float slope1 = 0.0f;
    float slope2 = 0.0f;
    CTable* table1 = nullptr;
    CTable* table2 = nullptr;
    CPolynomial* poly1 = nullptr;
    CPolynomial* poly2 = nullptr;
    std::int32_t hasSet2 = 0;
    float blend = 0.0f;
    std::int32_t kind = 0;

private:
    float evaluateOther(float x, float scale);
    void release();
};

class CAirfoil : public CStreamableObject {
public:
    CAirfoil() = default;
    CAirfoil(const CAirfoil&) = delete;
    CAirfoil& operator=(const CAirfoil& other);
    ~CAirfoil() override;

    int handleTag(const char* tagText, CStream& stream) override;
    virtual CAirfoil* clone() const;

    StringSB name;
    CAeroCf lift;
    CAeroCf drag;
    CAeroCf moment;
    CTable* liftMach = nullptr;
    CTable* dragMach = nullptr;
    CTable* momentMach = nullptr;
    float maxLift = 0.0f;
    float minLift = 0.0f;
    float stallAngleMax = 0.0f;
    float stallAngleMin = 0.0f;
};

// The four-letter surface code of a control name ("FLAP" flap, "RUDDER" rudr, "AILERON" ailr,
// "ELEVATOR" elvr, "SPOILER" splr), exact and case-sensitive; four zero bytes for any other.
void surfaceCodeFromName(const char* name, char (&code)[8]);
