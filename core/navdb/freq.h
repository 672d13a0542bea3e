// A radio frequency (or a transponder code) as whole units and thousandths, so equality and
// order are exact, with its channel spacing, digit base and limits, so knob and key steps need
// no knowledge of the radio that owns the value. The radios own this value type, but the
// navigation records carry frequencies too and lie below the radios, so it lives here for both.
#pragma once
#include <cstddef>
#include <cstdint>

class CFreq {
public:
    // 0.000, no spacing, no limits.
    CFreq() = default;
    // Both parts truncated toward zero (118.1 gives 118.099); with defaults 1, 8.33-kHz
    // spacing, limits 0.000..9999.999 and snapped. A value that is not a number, is negative
    // or does not fit the parts (a damaged file's) is no frequency: 0.000.
    explicit CFreq(double mhz, int withDefaults = 1);
    CFreq(const CFreq&) = default;

    virtual ~CFreq() = default;
    // Copies the value and every setting.
    virtual CFreq& operator=(const CFreq& other);
    // The value only; the settings are not compared.
    virtual bool operator==(const CFreq& other) const { return whole == other.whole && fraction == other.fraction; }
    virtual bool operator!=(const CFreq& other) const { return !(*this == other); }
    virtual bool operator<(const CFreq& other) const {
        return whole < other.whole || (whole == other.whole && fraction < other.fraction);
    }
    virtual bool operator>(const CFreq& other) const { return other < *this; }
    virtual bool operator<=(const CFreq& other) const { return *this == other || *this < other; }
    virtual bool operator>=(const CFreq& other) const { return *this == other || *this > other; }

    virtual std::int32_t toKHz() const { return static_cast<std::int32_t>(whole * 1000 + fraction); }
    virtual double toMHz() const { return whole + fraction * 0.001; }
    virtual double asDouble() const { return toMHz(); }
    // A new plain CFreq carrying this value and these settings; the caller owns it.
    virtual CFreq* clone() const;
    // Writes the limit's value into `result`; with defaults 1 also the class's default
    // settings and limits (the value snapped to the class's grid). Returns `result`.
    virtual CFreq& highLimit(CFreq& result, int withDefaults) const;
    virtual CFreq& lowLimit(CFreq& result, int withDefaults) const;
    // One channel of the spacing up (down); the tenths wrap within the same whole part.
    // Returns the new fraction.
    virtual std::uint32_t nextChannel();
    virtual std::uint32_t previousChannel();
    // Steps one digit: positions 0 up address the whole part's digits from the units,
    // -1..-3 the fraction's hundreds, tens and units. Carries (borrows) when `carry` is on;
    // a whole part past a limit wraps to the other limit.
    virtual void incrementDigit(int position);
    virtual void decrementDigit(int position);
    // Rounds the fraction to the nearest channel of the spacing; a tie keeps the lower one.
    virtual void snapToChannel();
    // False for 0 (no frequency); a high limit of 0 means none.
    virtual bool isInRange() const;
    // A value past a limit takes that limit with the class's default settings; nonzero when moved.
    virtual int clampToRange();
    // "118.27" for 3 and 2 digits, ".275" for 0 and 3, "0350" for 4 and 0; cut to the buffer.
    virtual void format(char* buffer, std::size_t size, int wholeDigits, int fractionDigits) const;
    // Exercises every class's operations; leaves this value alone. Returns the last fraction.
    virtual std::uint32_t selfTest() const;
    virtual void setDefaults();

    // Takes the value with the plain CFreq defaults, whatever this frequency's class.
    void setMHz(double mhz);
    void setHighLimit(const CFreq& other);
    void setLowLimit(const CFreq& other);
    // Sets one digit to digit modulo 10 (the digit base is not consulted): typed digits.
    void setDigit(int position, std::uint32_t digit);
    std::uint32_t digit(int position) const;
    // Steps one digit without carry or borrow; true when it wrapped.
    bool stepDigitUp(int position);
    bool stepDigitDown(int position);

    std::uint32_t whole = 0;
    std::uint32_t fraction = 0;
    std::uint32_t carry = 1;
    std::uint32_t spacing = 0;  // 0 none, 1 8.33 kHz, 2 25 kHz, 3 50 kHz
    std::uint32_t channelIndex = 0;
    std::uint32_t digitBase = 10;
    std::uint32_t highWhole = 0;  // 0: no upper limit (for isInRange only)
    std::uint32_t lowWhole = 0;
    std::uint32_t highFraction = 0;
    std::uint32_t lowFraction = 0;

protected:
    // The class defaults: spacing, carry, digit base and limits; then snapped (spacing 0
    // clears the fraction).
    void applyDefaults(std::uint32_t spacingMode, std::uint32_t carryOn, std::uint32_t base, std::uint32_t low,
                       std::uint32_t lowFrac, std::uint32_t high, std::uint32_t highFrac);
    // The value of a double as both parts, 0.000 when it does not make one.
    void setValue(double mhz);
};

// NAV receivers: 50-kHz channels, 108.000..117.950.
class CNavFreq : public CFreq {
public:
    CNavFreq() : CNavFreq(0.0, 1) {}
    explicit CNavFreq(double mhz, int withDefaults = 1);
    // Copies every field, then snaps to the NAV grid and takes the NAV limits.
    explicit CNavFreq(const CFreq& other);
    CNavFreq(const CNavFreq& other) = default;
    using CFreq::operator=;
    CNavFreq& operator=(const CNavFreq& other) {
        CFreq::operator=(other);
        return *this;
    }
    // The value snapped with the NAV defaults.
    CNavFreq& operator=(double mhz);

    CFreq& highLimit(CFreq& result, int withDefaults) const override;
    CFreq& lowLimit(CFreq& result, int withDefaults) const override;
    void setDefaults() override;
};

// COM transceivers: 8.33-kHz channels, 118.000..136.975.
class CComFreq : public CFreq {
public:
    CComFreq() : CComFreq(0.0, 1) {}
    explicit CComFreq(double mhz, int withDefaults = 1);
    explicit CComFreq(const CFreq& other);
    CComFreq(const CComFreq& other) = default;
    using CFreq::operator=;
    CComFreq& operator=(const CComFreq& other) {
        CFreq::operator=(other);
        return *this;
    }

    CFreq& highLimit(CFreq& result, int withDefaults) const override;
    CFreq& lowLimit(CFreq& result, int withDefaults) const override;
    void setDefaults() override;
};

// ADF receivers: whole kilohertz, 200..1799.
class CNDBFreq : public CFreq {
public:
    CNDBFreq() : CNDBFreq(0.0, 1) {}
    explicit CNDBFreq(double kHz, int withDefaults = 1);
    // The other's whole part only.
    explicit CNDBFreq(const CFreq& other);
    CNDBFreq(const CNDBFreq& other) = default;
    using CFreq::operator=;
    CNDBFreq& operator=(const CNDBFreq& other) {
        CFreq::operator=(other);
        return *this;
    }

    CFreq& highLimit(CFreq& result, int withDefaults) const override;
    CFreq& lowLimit(CFreq& result, int withDefaults) const override;
    void setDefaults() override;
};

// Transponder codes: four octal digits held as their decimal digits (1200 is 1200), which do
// not carry; 0000..7777.
class CTransponderFreq : public CFreq {
public:
    CTransponderFreq() : CTransponderFreq(0.0, 1) {}
    explicit CTransponderFreq(double code, int withDefaults = 1);
    explicit CTransponderFreq(const CFreq& other);
    CTransponderFreq(const CTransponderFreq& other) = default;
    using CFreq::operator=;
    CTransponderFreq& operator=(const CTransponderFreq& other) {
        CFreq::operator=(other);
        return *this;
    }
    // The code truncated, with the transponder defaults.
    CTransponderFreq& operator=(double code);

    CFreq& highLimit(CFreq& result, int withDefaults) const override;
    CFreq& lowLimit(CFreq& result, int withDefaults) const override;
    // At most 7777 and every digit octal; 0000 is a valid code.
    bool isInRange() const override;
    void setDefaults() override;
};
