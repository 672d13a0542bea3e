// A radio frequency as whole units and thousandths, so equality and order are exact, with
// its channel spacing and limits. The radios own this value type, but the navigation records
// carry frequencies too and lie below the radios, so it lives here for both.
#pragma once
#include <cstdint>

class CFreq {
public:
    // 0.000, no spacing, no limits.
    CFreq() = default;
    // Both parts truncated; with defaults 8.33-kHz spacing, limits 0.000..9999.999 and snapped.
    explicit CFreq(double mhz, int withDefaults = 1);
    CFreq(const CFreq&) = default;
    virtual ~CFreq() = default;

    virtual CFreq& operator=(const CFreq& other);
    // The value only; the settings are not compared.
    virtual bool operator==(const CFreq& other) const { return whole == other.whole && fraction == other.fraction; }
    virtual bool operator!=(const CFreq& other) const { return !(*this == other); }
    virtual bool operator<(const CFreq& other) const {
        return whole < other.whole || (whole == other.whole && fraction < other.fraction);
    }
    virtual bool operator>(const CFreq& other) const { return other < *this; }
    virtual bool operator<=(const CFreq& other) const { return !(other < *this); }
    virtual bool operator>=(const CFreq& other) const { return !(*this < other); }

    virtual std::int32_t toKHz() const { return static_cast<std::int32_t>(whole * 1000 + fraction); }
    virtual double toMHz() const { return whole + fraction * 0.001; }
    // Rounds the fraction to the nearest channel of the spacing.
    virtual void snapToChannel();
    // False for 0 (no frequency); a high limit of 0 means none.
    virtual bool isInRange() const;
    virtual void setDefaults();

    // Takes the value with the plain defaults, whatever this frequency's settings were.
    void setMHz(double mhz);

    std::uint32_t whole = 0;
    std::uint32_t fraction = 0;
    std::uint32_t carry = 1;
    std::uint32_t spacing = 0;  // 0 none, 1 8.33 kHz, 2 25 kHz, 3 50 kHz
    std::uint32_t channelIndex = 0;
    std::uint32_t digitBase = 10;
    std::uint32_t highWhole = 0;
    std::uint32_t lowWhole = 0;
    std::uint32_t highFraction = 0;
    std::uint32_t lowFraction = 0;
};
