// The program's phrase dictionary: the weather, altitude and frequency values controllers
// speak, each kept in one unit and spoken in the unit a rule asks for, and the symbols of
// call signs, sites, services, runways, clock positions and letter strings.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/atc/phrasedictionary.h"
#include "core/navdb/freq.h"

class CComm;

// The unit conversion of the unit codes the grammar names (1 feet, 2 metres, ... 21
// hectopascals); it lives above this unit, which reaches it through this seam. Until one is
// set, and with null, every value is taken as already in the unit asked for.
using PhraseUnitConverter = double (*)(double value, std::int32_t from, std::int32_t to);
PhraseUnitConverter setPhraseUnitConverter(PhraseUnitConverter converter);  // returns the previous one

class CZylPhrases : public CPhraseDictionary {
public:
    enum : int { kFeet = 1, kFahrenheit = 7, kCelsius = 8, kStatuteMiles = 11, kKnots = 13, kInchesOfMercury = 19 };

    int evaluateVariable(int speaker, const std::string& name, int unitCode) override;

    void setWindSpeed(double value, int unit);
    void setGustSpeed(double value, int unit);
    void setWindHeading(int value) { windHeading = value; }
    void setTemperature(double value, int unit);
    void setDewpoint(double value, int unit);
    void setVisibility(double value, int unit);
    void setAltitude(double value, int unit);
    void setFlightAltitude(double value, int unit);
    void setAltimeter(double value, int unit);
    void setFrequency(const CFreq& value) { frequency = value; }

    void setAltitudeSymbol(int speaker, std::string_view name, int feet, bool flightLevels);
    void setRunwaySymbol(int speaker, std::string_view name, std::string_view runway);
    void setLettersSymbol(int speaker, std::string_view name, std::string_view text);
    void setClockSymbol(int speaker, int hour);
    void setCallsignSymbols(int speaker, std::string_view make, std::string_view callsign, bool heavy);
    // comm: the record of the tuned frequency, its type one service bit.
    void setSiteSymbols(int speaker, std::string_view siteName, const CComm& comm);

    int windSpeed = 0;
    int windHeading = 0;
    int gustSpeed = 0;
    int temperature = 0;
    CFreq frequency;
    float altimeter = 0.0f;
    int dewpoint = 0;
    int altitude = 0;
    int visibility = 0;
    int flightAltitude = 0;
};

// The program's one dictionary, made with the situation; null outside it.
extern CZylPhrases* phraseDictionary;
