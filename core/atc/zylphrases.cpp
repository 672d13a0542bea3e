/*
 * Keeps the values controllers speak, each in one fixed unit, and turns them into symbols made of
 * the speaker's word fragments. The setters convert an incoming value to its stored unit, and
 * evaluateVariable converts it to the unit a rule asks for and fills the symbol of that name.
 * Runways, letters, clock positions, call signs and sites are not stored: their methods fill
 * symbols directly. The builders only append parts, so they rely on symbol(name) handing back an
 * empty value. Every conversion goes through one converter shared by the whole program.
 */
#include "core/atc/zylphrases.h"

#include <cmath>
#include <cstdio>

#include "core/navdb/comm.h"

CZylPhrases* phraseDictionary = nullptr;

namespace {

double unconverted(double value, std::int32_t, std::int32_t) { return value; }

// Never null: setPhraseUnitConverter puts unconverted back when given null, so callers need no
// test.
PhraseUnitConverter unitConverter = &unconverted;

double convertPhraseUnits(double value, int from, int to) {
    // Code 0 on either side means the value is already in the right unit. Equal codes skip the
    // converter too, so no rounding error creeps in.
    if (from == 0 || to == 0 || from == to) return value;
    return unitConverter(value, from, to);
}

// Nearest integer, halves away from zero; beyond the range of int the limit.
int roundedInt(double value) {
    // Only NaN differs from itself. It has to be caught first, because it fails both limit tests
    // below and would reach lround.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    if (value <= -2147483648.0) return -2147483647 - 1;
    // The limits are tested first, so the result fits an int: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

struct SServiceFragment {
    std::uint32_t type;
    int number;
};
// Service bit to the number of its spoken fragment. Bits 256 and 512 share one, and a value
// without a row, such as 128, leaves the service at -1.
constexpr SServiceFragment kServiceFragments[] = {
    {1, 1760}, {2, 1110}, {4, 1300}, {8, 1030}, {16, 1180}, {32, 1580}, {64, 1090}, {256, 2510}, {512, 2510},
};

}  // namespace

PhraseUnitConverter setPhraseUnitConverter(PhraseUnitConverter converter) {
    // The default is reported as null, so handing the returned value back later restores it
    // exactly.
    const PhraseUnitConverter previous = unitConverter == &unconverted ? nullptr : unitConverter;
    unitConverter = converter ? converter : &unconverted;
    return previous;
}

void CZylPhrases::setWindSpeed(double value, int unit) { windSpeed = roundedInt(convertPhraseUnits(value, unit, kKnots)); }
void CZylPhrases::setGustSpeed(double value, int unit) { gustSpeed = roundedInt(convertPhraseUnits(value, unit, kKnots)); }
void CZylPhrases::setTemperature(double value, int unit) {
    temperature = roundedInt(convertPhraseUnits(value, unit, kFahrenheit));
}
void CZylPhrases::setDewpoint(double value, int unit) { dewpoint = roundedInt(convertPhraseUnits(value, unit, kFahrenheit)); }
void CZylPhrases::setVisibility(double value, int unit) {
    visibility = roundedInt(convertPhraseUnits(value, unit, kStatuteMiles));
}
void CZylPhrases::setAltitude(double value, int unit) { altitude = roundedInt(convertPhraseUnits(value, unit, kFeet)); }
void CZylPhrases::setFlightAltitude(double value, int unit) {
    flightAltitude = roundedInt(convertPhraseUnits(value, unit, kFeet));
}
void CZylPhrases::setAltimeter(double value, int unit) {
    // Kept unrounded, unlike the other values, because two decimals of it are spoken.
    altimeter = static_cast<float>(convertPhraseUnits(value, unit, kInchesOfMercury));
}

// Returns 1 once the symbol of that name is filled and 0 for an unknown name. Names are compared
// exactly, case included.
int CZylPhrases::evaluateVariable(int speaker, const std::string& name, int unitCode) {
    struct SNumber {
        const char* name;
        int CZylPhrases::*field;
        int unit;
    };
    // These five values share one path: read the field through its member pointer, convert from
    // its stored unit, round and spell.
    static constexpr SNumber kNumbers[] = {{"wind_speed", &CZylPhrases::windSpeed, kKnots},
                                           {"gust_speed", &CZylPhrases::gustSpeed, kKnots},
                                           {"temperature", &CZylPhrases::temperature, kFahrenheit},
                                           {"dewpoint", &CZylPhrases::dewpoint, kFahrenheit},
                                           {"visibility", &CZylPhrases::visibility, kStatuteMiles}};
    for (const SNumber& n : kNumbers)
        if (name == n.name) {
            // Rounded again after conversion: a visibility of 10 statute miles asked for in
            // nautical miles is 8.69 and is spoken as 9.
            setNumberSymbol(speaker, name, roundedInt(convertPhraseUnits(this->*n.field, n.unit, unitCode)));
            return 1;
        }
    char spelled[64];
    if (name == "wind_heading") {
        // A heading has no unit to convert, so unitCode is ignored; the frequency below ignores it
        // too.
        setNumberSymbol(speaker, name, windHeading);
    } else if (name == "altitude") {
        setAltitudeSymbol(speaker, name, roundedInt(convertPhraseUnits(altitude, kFeet, unitCode)), false);
    } else if (name == "flight_altitude") {
        setAltitudeSymbol(speaker, name, roundedInt(convertPhraseUnits(flightAltitude, kFeet, unitCode)), true);
    } else if (name == "altimeter") {
        std::snprintf(spelled, sizeof spelled, "%3.2f", convertPhraseUnits(altimeter, kInchesOfMercury, unitCode));
        setSpelledSymbol(speaker, name, spelled);
    } else if (name == "frequency") {
        // Two decimals are always written, so 121.9 is spelled as "121.90" and its last zero is
        // spoken.
        std::snprintf(spelled, sizeof spelled, "%3.2f", frequency.toMHz());
        setSpelledSymbol(speaker, name, spelled);
    } else {
        // Reached before any symbol is touched, so an unknown name leaves none behind.
        return 0;
    }
    return 1;
}

// Picks the wording by size, and integer division drops the rest: 17999 is "one seven thousand
// feet" and 2500 "two thousand feet". Values below 100, negative ones included, are spelled out in
// full.
void CZylPhrases::setAltitudeSymbol(int speaker, std::string_view name, int feet, bool flightLevels) {
    CPhraseSymbol& sym = symbol(name);
    // Spells the decimal text one character at a time, a minus sign included. The longest int
    // takes 11 characters and the end mark, which fit the 16. The position of a digit sets its
    // inflection.
    auto digitsOf = [&](int value) {
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%d", value);
        for (int i = 0; i < n; ++i) appendFragment(sym, speaker, digitWord(digits[i]), positionInflection(i, n));
    };
    auto blankThenFeet = [&] {
        // Fragment texts are joined without blanks, so the gap before "feet" needs a text part of
        // its own.
        sym.value.push_back(std::make_unique<CPhraseText>(" "));
        appendFragment(sym, speaker, "feet", 2);
    };
    // Must be tested first, or 18000 would fall into the thousands. With flight levels it gives
    // "flight level one eight zero".
    if (flightLevels && feet >= 18000) {
        appendFragment(sym, speaker, "flight level", 2);
        digitsOf(feet / 100);
    } else if (feet >= 1000) {
        digitsOf(feet / 1000);
        appendFragment(sym, speaker, "thousand", 2);
        blankThenFeet();
    } else if (feet >= 100) {
        digitsOf(feet / 100);
        appendFragment(sym, speaker, "hundred", 2);
        blankThenFeet();
    } else {
        digitsOf(feet);
        blankThenFeet();
    }
}

void CZylPhrases::setRunwaySymbol(int speaker, std::string_view name, std::string_view runway) {
    CPhraseSymbol& sym = symbol(name);
    for (const char c : runway) {
        int number = -1;
        if (c >= '0' && c <= '9')
            number = fragmentNumber(speaker, digitWord(c));
        else if (c == 'C' || c == 'c')
            number = 1080;
        else if (c == 'L' || c == 'l')
            number = 1400;
        else if (c == 'R' || c == 'r')
            number = 1605;
        // Every character adds a part, with -1 for one that has no word: "9C R-" gives the nine,
        // 1080, -1, 1605 and -1.
        sym.value.push_back(std::make_unique<CPhraseFragmentSpecifier>(number, 2));
    }
}

void CZylPhrases::setLettersSymbol(int speaker, std::string_view name, std::string_view text) {
    CPhraseSymbol& sym = symbol(name);
    for (const char c : text) appendFragment(sym, speaker, letterOrDigitWord(c), 2);
}

void CZylPhrases::setClockSymbol(int speaker, int hour) {
    CPhraseSymbol& sym = symbol("oclock");
    appendFragment(sym, speaker, hourWord(hour), 2);
}

void CZylPhrases::setCallsignSymbols(int speaker, std::string_view make, std::string_view callsign, bool heavy) {
    CPhraseSymbol& makeSymbol = symbol("make");
    const int makeNumber = make.empty() ? -1 : fragmentNumber(speaker, make);
    // An unknown or empty make adds no part at all, whereas a call sign character without a word
    // leaves a -1 part.
    if (makeNumber >= 0) makeSymbol.value.push_back(std::make_unique<CPhraseFragmentSpecifier>(makeNumber, 2));
    CPhraseSymbol& acid = symbol("acid");
    for (const char c : callsign) {
        const char* word = c >= '0' && c <= '9' ? digitWord(c) : phoneticWord(c);
        appendFragment(acid, speaker, word, 2);
    }
    // Fetched even when the aircraft is not heavy, which empties the value left by the previous
    // call sign.
    CPhraseSymbol& heavySymbol = symbol("heavy");
    if (heavy) appendFragment(heavySymbol, speaker, "heavy", 2);
}

void CZylPhrases::setSiteSymbols(int speaker, std::string_view siteName, const CComm& comm) {
    CPhraseSymbol& site = symbol("site");
    // A center is spoken without its site letters, but the symbol is still fetched and so left
    // empty.
    if (comm.flags != CComm::kCenter)
        for (const char c : siteName) appendFragment(site, speaker, letterOrDigitWord(c), 2);
    int number = -1;
    for (const SServiceFragment& s : kServiceFragments)
        if (comm.flags == s.type) number = s.number;
    symbol("service").value.push_back(std::make_unique<CPhraseFragmentSpecifier>(number, 3));
}
