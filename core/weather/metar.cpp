// The body of a METAR or SPECI report: a state machine over its groups in the code form's order.
// Each state tries one group on the current token; a token no state accepts is passed over and
// the walk goes back to the group that last matched.
#include "core/weather/metar.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace metartext {

// Copies at most length bytes, stops early at a NUL and always leaves a terminated field when size
// is above 0. Text that is too long is cut to size - 1 characters. The tail is zeroed, so nothing
// of an earlier value stays behind the new one.
void copyField(char* field, std::size_t size, const char* from, std::size_t length) {
    if (size == 0) return;
    if (const void* end = std::memchr(from, 0, length))  // never past the text's end
        length = static_cast<std::size_t>(static_cast<const char*>(end) - from);
    if (length > size - 1) length = size - 1;
    std::memcpy(field, from, length);
    std::memset(field + length, 0, size - length);
}

// Returns how many digits lead the text, or -1 with value untouched when the number exceeds
// kMissingInt. With no digits it returns 0 and still sets value to 0, so callers must test the
// count. What follows the digits is ignored: "4000NE" gives 4 and 4000.
int leadingDigits(const char* text, std::int32_t& value) {
    std::int64_t v = 0;
    int n = 0;
    bool beyond = false;
    for (; text[n] >= '0' && text[n] <= '9'; ++n) {
        // Once past the limit nothing more is added, so a long run of digits can't overflow v.
        if (beyond) continue;
        v = v * 10 + (text[n] - '0');
        if (v > SDecodedMetar::kMissingInt) beyond = true;
    }
    if (beyond) return -1;
    value = static_cast<std::int32_t>(v);
    return n;
}

// Accepts nothing but digits across the whole length, with no sign or blank, and rejects an empty
// range. The limit is checked after each digit, which keeps the 64-bit total far from overflow.
// value is written on success only.
bool wholeNumber(const char* text, std::size_t length, std::int32_t& value) {
    if (length == 0) return false;
    std::int64_t v = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > SDecodedMetar::kMissingInt) return false;
    }
    value = static_cast<std::int32_t>(v);
    return true;
}

bool wholeNumber(const char* text, std::int32_t& value) {
    return text && wholeNumber(text, std::strlen(text), value);
}

// Splits at the first slash and needs a whole number on both sides: "1/2" gives 0.5, while "/2",
// "1/" and "1/2/3" fail. value stays untouched on failure.
bool fraction(const char* text, std::size_t length, float& value) {
    const void* slash = std::memchr(text, '/', length);
    if (!slash) return false;
    const std::size_t before = static_cast<std::size_t>(static_cast<const char*>(slash) - text);
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    if (!wholeNumber(text, before, numerator) || !wholeNumber(text + before + 1, length - before - 1, denominator))
        return false;
    if (denominator == 0) return false;  // n/0 is no visibility
    value = static_cast<float>(static_cast<double>(numerator) / denominator);
    return true;
}

bool fraction(const char* text, float& value) { return text && fraction(text, std::strlen(text), value); }

// Reads one value or two joined by 'V', each with an optional leading 'M' or 'P'. "P6000" gives
// value 6000 with isAbove; "1200V2400" gives minValue 1200 and maxValue 2400 and leaves value at
// its default. out is assigned only once the whole text has fitted.
bool rangeValue(const char* text, std::size_t length, SRangeValue& out) {
    std::size_t i = 0;
    // Moves the shared index i past an optional prefix letter and the digits, so the second call
    // carries on right after the 'V'. It fails when no digit follows.
    const auto number = [&](std::int32_t& v) {
        if (i < length && (text[i] == 'M' || text[i] == 'P')) ++i;
        const std::size_t start = i;
        while (i < length && text[i] >= '0' && text[i] <= '9') ++i;
        return wholeNumber(text + start, i - start, v);
    };
    SRangeValue got;
    std::int32_t first = 0;
    if (!number(first)) return false;
    if (i == length) {
        got.value = first;
    } else {
        std::int32_t second = 0;
        if (text[i] != 'V') return false;
        ++i;
        if (!number(second) || i != length) return false;
        got.isVariable = true;
        got.minValue = first;
        got.maxValue = second;
    }
    // The text has passed the checks by now, so a 'P' or 'M' found here can only be a prefix. The
    // flags cover the range as a whole: "M0600V1200" sets isBelow without telling which end was
    // marked.
    for (std::size_t k = 0; k < length; ++k) {
        if (text[k] == 'P') got.isAbove = true;
        if (text[k] == 'M') got.isBelow = true;
    }
    out = got;
    return true;
}

}  // namespace metartext

using namespace metartext;

// Matches the pattern against the start of the text, one class letter per character, and returns
// true as soon as the pattern runs out. Text left over doesn't matter, so a caller that needs an
// exact length must check it. Blanks in the pattern are skipped, and an unknown letter fails the
// match.
bool matchPattern(const char* text, const char* pattern) {
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    while (*p) {
        if (std::isspace(*p)) {
            ++p;
            continue;
        }
        if (*p == '\'') {  // 'x' stands for x; the closing quote may be left out
            // At the end of the text *t is 0 and p[1] is not, so the comparison also stops the
            // walk from running past the end.
            if (!p[1] || *t != p[1]) return false;
            ++t;
            p += p[2] == '\'' ? 3 : 2;
            continue;
        }
        if (!*t) return false;
        bool fits = false;
        switch (*p) {
        case 'a': fits = std::isalpha(*t); break;
        case 'c': fits = std::isalnum(*t); break;
        case 'd': fits = std::isdigit(*t); break;
        case 'g': fits = std::isgraph(*t); break;
        case 'i': fits = std::islower(*t); break;
        case 'u': fits = std::isupper(*t); break;
        case 'n': fits = std::iscntrl(*t); break;
        case 'p': fits = std::isprint(*t); break;
        case 't': fits = std::ispunct(*t); break;
        case 'w': fits = std::isspace(*t); break;
        case 's': fits = *t == ' '; break;
        // Unlike the other letters, 'm' takes a whole run of white space, at least one character,
        // and so moves t itself instead of using the shared step below.
        case 'm':
            if (!std::isspace(*t)) return false;
            while (std::isspace(*t)) ++t;
            ++p;
            continue;
        default: return false;
        }
        if (!fits) return false;
        ++t;
        ++p;
    }
    return true;
}

namespace {

// The token array holds one entry more than this, so a null pointer always follows the last token.
constexpr int kMetarTokenLimit = 499;

// weatherGroup takes the first code that begins the remaining text. No code here is the start of
// another, so the order has no effect; adding one that is, such as a bare "SH", would make the
// longer codes depend on standing before it.
const char* const kBodyWeatherCodes[] = {
    "BCFG", "BLDU", "BLSA", "BLPY", "BR",   "FZBR", "VCBR", "DRDU",   "DRSA",   "DRSN",   "DZ",   "DS",
    "FZFG", "FZDZ", "FZRA", "FG",   "FC",   "FU",   "GS",   "GR",     "HZ",     "IC",     "MIFG", "PE",
    "PO",   "RA",   "SHRA", "SHSN", "SHPE", "SHGS", "SHGR", "SN",     "SG",     "SQ",     "SA",   "SS",
    "TS",   "VA",   "VCFG", "VCFC", "VCSH", "VCPO", "VCBLDU", "VCBLSA", "VCBLSN"};

const char* const kSpecialSkyGroups[] = {"FEW///", "SCT///", "BKN///", "FEW000", "SCT000", "BKN000"};
const char* const kVisibilityDirections[] = {"NE", "NW", "SE", "SW", "N", "S", "E", "W"};

// A null first argument equals nothing, which lets callers pass current() even after the last
// token.
bool same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }
// strncmp stops at the end of a shorter text, so no length check is needed before the call.
bool beginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

template <std::size_t N>
bool oneOf(const char* text, const char* const (&words)[N]) {
    for (const char* w : words)
        if (same(text, w)) return true;
    return false;
}

// Hundreds of feet as metres, truncated; "999" stands for an unlimited height.
std::int32_t layerMetres(const char* digits) {
    if (std::strncmp(digits, "999", 3) == 0) return 30000;
    std::int32_t hundreds = 0;
    wholeNumber(digits, 3, hundreds);
    // "015" becomes 1500 feet, 457.2 metres, and is stored as 457.
    return static_cast<std::int32_t>(hundreds * 100 * 0.3048);
}

// Accepts only values on the reporting steps: 50 m up to 500, 100 m up to 3000, 500 m up to 5000
// and beyond, plus 9999. So 800 and 3500 fit, but 850 and 3200 don't. This keeps other four-digit
// tokens from being read as a visibility.
bool metricVisibilityFits(std::int32_t v) {
    return (v >= 50 && v <= 500 && v % 50 == 0) || (v >= 500 && v <= 3000 && v % 100 == 0) ||
           (v >= 3000 && v <= 5000 && v % 500 == 0) || (v >= 5000 && v <= 9999 && (v % 500 == 0 || v == 9999));
}

// Walks one report's tokens with a single cursor, index_. Each group method that returns true has
// moved the cursor past what it used, and one that returns false has left it in place, so the next
// state can try the same token. run() relies on this to make progress. The counters are never
// reset, so an instance serves one report.
class BodyDecoder {
public:
    // Both arguments are kept by pointer or reference and must outlive the decoder. The token
    // array must end with a null pointer.
    BodyDecoder(const char* const* tokens, SDecodedMetar& record) : tokens_(tokens), r_(record) {}
    int run();

private:
    const char* current() const { return tokens_[index_]; }
    // Tests the current entry first, so it never reads beyond the terminating null.
    const char* next() const { return tokens_[index_] ? tokens_[index_ + 1] : nullptr; }

    bool word(const char* text, bool& flag);
    bool reportType();
    bool station();
    bool observationTime();
    bool wind();
    bool variableDirection();
    bool visibility();
    bool runwayRanges();
    bool runwayRange(const char* t, SDecodedMetar::SRunwayVisualRange& entry);
    bool presentWeather();
    bool weatherGroup(const char* t);
    bool specialSky();
    bool skyCondition();
    bool skyGroup(const char* t, SDecodedMetar::SSkyLayer& layer);
    bool temperatures();
    bool altimeter();

    const char* const* tokens_;
    SDecodedMetar& r_;
    int index_ = 0;
    // These counts carry over when run() returns to a group after a skipped token, so later
    // entries are appended and don't overwrite earlier ones.
    int runwayCount_ = 0;
    int weatherCount_ = 0;
    int layerCount_ = 0;
};

// Returns 0 on success and 12 when the station is missing; the record then keeps whatever was read
// before. A state that rejects its token just hands it to the next one. Take an unknown token
// after the wind: states 9 to 17 refuse it, state 18 drops it, and the walk resumes at 8, from
// where the visibility can still be reached.
int BodyDecoder::run() {
    constexpr int kPastTheEnd = 18;
    int state = 0;
    int lastAccepted = 0;
    bool stationSeen = false;
    while (current()) {
        // Tested ahead of the states, so the remarks are found however far the walk has come. The
        // remarks decoder gets the token array from its start, not from the cursor, and nothing
        // after it is read as a body group.
        if (same(current(), "RMK")) {
            if (!stationSeen) return 12;
            decodeMetarRemarks(tokens_, r_);
            break;
        }
        bool accepted = false;
        int following = state + 1;
        switch (state) {
        case 0: accepted = reportType(); break;
        // The one state whose failure ends the decoding; the others are optional.
        case 1:
            accepted = station();
            if (!accepted) return 12;
            stationSeen = true;
            break;
        // NIL and COR each have two states because they may stand before or after the observation
        // time.
        case 2:
        case 5: accepted = word("NIL", r_.isNil); break;
        case 3:
        case 7: accepted = word("COR", r_.isCorrection); break;
        case 4: accepted = observationTime(); break;
        case 6: accepted = word("AUTO", r_.isAuto); break;
        case 8: accepted = wind(); break;
        case 9: accepted = variableDirection(); break;
        case 10: accepted = word("CAVOK", r_.isCavok); break;
        case 11: accepted = visibility(); break;
        case 12: accepted = runwayRanges(); break;
        case 13:
            accepted = presentWeather();
            following = accepted && weatherCount_ < 10 ? 14 : 15;
            break;
        case 14: accepted = specialSky(); break;
        case 15: accepted = skyCondition(); break;
        case 16: accepted = temperatures(); break;
        case 17: accepted = altimeter(); break;
        default:
            ++index_;
            // Going back to the last matched group, not to the start, keeps groups that come
            // earlier in the order from being tried again.
            following = lastAccepted;
            break;
        }
        if (accepted) lastAccepted = state;
        state = following > kPastTheEnd ? kPastTheEnd : following;
    }
    // With no tokens at all index_ is still 0 and the result is 0; "METAR" alone has moved it to 1
    // and gives 12.
    return stationSeen || index_ == 0 ? 0 : 12;  // a report that ends before its station lacks it
}

bool BodyDecoder::word(const char* text, bool& flag) {
    if (!same(current(), text)) return false;
    flag = true;
    ++index_;
    return true;
}

bool BodyDecoder::reportType() {
    if (!same(current(), "METAR") && !same(current(), "SPECI")) return false;
    copyField(r_.reportType, current());
    ++index_;
    return true;
}

// Needs exactly four characters, a letter followed by three letters or digits. The length is
// tested first, so the indexing stays within the token.
bool BodyDecoder::station() {
    const auto* t = reinterpret_cast<const unsigned char*>(current());
    if (std::strlen(current()) != 4 || !std::isalpha(t[0])) return false;
    for (int i = 1; i < 4; ++i)
        if (!std::isalnum(t[i])) return false;
    copyField(r_.stationId, current());
    ++index_;
    return true;
}

// Takes "011953Z" as day 1, 19:53 and "1953Z" as 19:53 with obsDay left alone; the 'Z' may be
// missing. Splitting into pairs lets both forms share the code, with hm pointing at the hour in
// either case.
bool BodyDecoder::observationTime() {
    const char* t = current();
    const std::size_t length = std::strlen(t);
    const std::size_t digits = (length == 5 || length == 7) && t[length - 1] == 'Z' ? length - 1 : length;
    if (digits != 4 && digits != 6) return false;
    for (std::size_t i = 0; i < digits; ++i)
        if (!isDigitChar(t[i])) return false;
    std::int32_t pairs[3] = {};
    for (std::size_t i = 0; i < digits / 2; ++i) wholeNumber(t + 2 * i, 2, pairs[i]);
    const std::int32_t* hm = pairs;
    if (digits == 6) {
        r_.obsDay = pairs[0];
        hm = pairs + 1;
    }
    r_.obsHour = hm[0];
    r_.obsMinute = hm[1];
    ++index_;
    return true;
}

// Finds the unit first, then checks what stands before it. "18015G25KT" has its gust mark at 5 and
// its unit at 8, which gives direction 180, speed 15 and gust 25. All parts are parsed into locals
// and stored at the end, so a rejected token leaves the record as it was.
bool BodyDecoder::wind() {
    const char* t = current();
    if (std::strlen(t) < 7) return false;
    const char* unit = nullptr;
    const char* unitName = nullptr;
    for (const char* u : {"KMH", "KT", "MPS"})
        if ((unit = std::strstr(t, u))) {
            unitName = u;
            break;
        }
    if (!unit) return false;
    // Direction and speed: digits, or "VRB" and digits.
    const auto directionAndSpeed = [t](std::size_t length, bool lengthChecked) {
        const bool variable = std::strncmp(t, "VRB", 3) == 0;
        if (variable && !lengthChecked && length != 5 && length != 6) return false;
        for (std::size_t i = variable ? 3 : 0; i < length; ++i)
            if (!isDigitChar(t[i])) return false;
        return true;
    };
    const char* gust = std::strchr(t, 'G');
    const char* speedEnd = unit;
    std::int32_t gustValue = SDecodedMetar::kMissingInt;
    if (gust) {
        const std::size_t before = static_cast<std::size_t>(gust - t);
        if (gust > unit || (before != 5 && before != 6) || !directionAndSpeed(before, true)) return false;
        const std::size_t gustDigits = static_cast<std::size_t>(unit - gust - 1);
        if ((gustDigits != 2 && gustDigits != 3) || !wholeNumber(gust + 1, gustDigits, gustValue)) return false;
        speedEnd = gust;
    } else if (unit - t < 4 || !directionAndSpeed(static_cast<std::size_t>(unit - t), false)) {
        return false;
    }
    std::int32_t speed = 0;
    std::int32_t direction = SDecodedMetar::kMissingInt;
    if (!wholeNumber(t + 3, static_cast<std::size_t>(speedEnd - t - 3), speed)) return false;
    const bool variable = std::strncmp(t, "VRB", 3) == 0;
    // For "VRB" the direction keeps the missing value, and windVariable tells the reader why.
    if (!variable && !wholeNumber(t, 3, direction)) return false;
    copyField(r_.windUnits, unitName);
    r_.windVariable = variable;
    r_.windDirection = direction;
    r_.windSpeed = speed;
    r_.windGust = gustValue;
    ++index_;
    return true;
}

// Reads "180V240" as 180 to 240. A token that begins with 'V', such as "VRB05KT" or "VV010", fails
// because no digits stand before the letter.
bool BodyDecoder::variableDirection() {
    const char* t = current();
    const char* v = std::strchr(t, 'V');
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!v || !wholeNumber(t, static_cast<std::size_t>(v - t), low) || !wholeNumber(v + 1, high)) return false;
    r_.windDirectionMin = low;
    r_.windDirectionMax = high;
    ++index_;
    return true;
}

// Tries the forms from the most specific on: below a quarter mile, kilometres, a mile fraction,
// whole miles, a number split over two tokens, then metres. Each form fills its own field, so the
// unit can be told from which one is set.
bool BodyDecoder::visibility() {
    const char* t = current();
    if (same(t, "M1/4SM") || same(t, "<1/4SM")) {
        // Less than a quarter mile is stored as 0, without a separate mark.
        r_.visibilityMiles = 0.0f;
        ++index_;
        return true;
    }
    std::int32_t whole = 0;
    if (const char* km = std::strstr(t, "KM")) {
        if (!wholeNumber(t, static_cast<std::size_t>(km - t), whole)) return false;
        r_.visibilityKm = static_cast<float>(whole);
        ++index_;
        return true;
    }
    const char* slash = std::strchr(t, '/');
    const char* sm = std::strstr(t, "SM");
    float part = 0.0f;
    if (slash && sm) {
        if (sm < slash || !fraction(t, static_cast<std::size_t>(sm - t), part)) return false;
        r_.visibilityMiles = part;
        ++index_;
        return true;
    }
    if (sm && wholeNumber(t, static_cast<std::size_t>(sm - t), whole)) {
        r_.visibilityMiles = static_cast<float>(whole);
        ++index_;
        return true;
    }
    const std::size_t length = std::strlen(t);
    // A short number alone proves nothing, so it is accepted only if the next token is a fraction
    // in "SM". "1" and "1/2SM" give 1.5, and the cursor moves by two.
    if (length >= 1 && length <= 3 && wholeNumber(t, length, whole)) {
        // A whole number that the next token completes with its fraction ("1 1/2SM").
        const char* rest = next();
        const char* restSlash = rest ? std::strchr(rest, '/') : nullptr;
        const char* restSm = rest ? std::strstr(rest, "SM") : nullptr;
        if (!restSlash || !restSm || restSm < restSlash ||
            !fraction(rest, static_cast<std::size_t>(restSm - rest), part))
            return false;
        r_.visibilityMiles = static_cast<float>(whole + static_cast<double>(part));
        index_ += 2;
        return true;
    }
    std::int32_t metres = 0;
    // The test for fewer than 4 also catches the -1 for a number out of range. Four digits make t
    // + 4 a valid position, at worst the end of the text.
    if (leadingDigits(t, metres) < 4 || !metricVisibilityFits(metres)) return false;
    r_.visibilityMetres = static_cast<float>(metres);
    if (oneOf(t + 4, kVisibilityDirections)) copyField(r_.visibilityDirection, t + 4);
    ++index_;
    return true;
}

// In "R16L/2400V3000FT" the slash is at 4, so the runway is the three characters "16L" and the
// range is the nine between slash and "FT". The entry is filled only after the range has parsed,
// so a failed try leaves the slot untouched for the next group.
bool BodyDecoder::runwayRange(const char* t, SDecodedMetar::SRunwayVisualRange& entry) {
    const std::size_t length = std::strlen(t);
    if (length <= 6 || t[0] != 'R' || !isDigitChar(t[1]) || !isDigitChar(t[2])) return false;
    std::size_t slash = 3;
    while (std::isalpha(static_cast<unsigned char>(t[slash]))) ++slash;
    if (t[slash] != '/' || std::strcmp(t + length - 2, "FT") != 0 || length - 2 < slash + 1) return false;
    SRangeValue range;
    if (!rangeValue(t + slash + 1, length - 2 - slash - 1, range)) return false;
    copyField(entry.runway, t + 1, slash - 1);
    entry.isVariable = range.isVariable;
    entry.isBelow = range.isBelow;
    entry.isAbove = range.isAbove;
    entry.value = range.value;
    entry.minValue = range.minValue;
    entry.maxValue = range.maxValue;
    return true;
}

bool BodyDecoder::runwayRanges() {
    bool any = false;
    // The count is tested before it is used as an index; the limit must not exceed the length of
    // the array.
    while (current() && runwayCount_ < 12 && runwayRange(current(), r_.runwayVisualRange[runwayCount_])) {
        ++runwayCount_;
        ++index_;
        any = true;
    }
    return any;
}

// Cuts a token into known codes and stores each as its own entry. The sign goes with the first
// code only: "+TSRA" becomes "+TS" and "RA". A sign with nothing after it returns false.
bool BodyDecoder::weatherGroup(const char* t) {
    const char* p = t;
    char sign = 0;
    if (*p == '+' || *p == '-') sign = *p++;
    bool any = false;
    while (*p) {
        const char* code = nullptr;
        for (const char* c : kBodyWeatherCodes)
            if (beginsWith(p, c)) {
                code = c;
                break;
            }
        if (!code) return false;  // what it stored from this token stays
        const std::size_t length = std::strlen(code);
        // With the list full the rest of the token is still checked but no longer stored, so it is
        // accepted or refused as before.
        if (weatherCount_ < 10) {
            char item[sizeof r_.weather[0] + 8] = {};
            std::size_t n = 0;
            if (sign) item[n++] = sign;
            std::memcpy(item + n, code, length);
            copyField(r_.weather[weatherCount_++], item, n + length);
        }
        sign = 0;
        p += length;
        any = true;
    }
    return any;
}

bool BodyDecoder::presentWeather() {
    bool any = false;
    while (current() && weatherCount_ < 10 && weatherGroup(current())) {
        ++index_;
        any = true;
    }
    return any;
}

bool BodyDecoder::specialSky() {
    if (!oneOf(current(), kSpecialSkyGroups)) return false;
    copyField(r_.specialSkyGroup[0], current());
    ++index_;
    // current() may be null here, when the first group was the last token; oneOf then returns
    // false.
    if (oneOf(current(), kSpecialSkyGroups)) {
        copyField(r_.specialSkyGroup[1], current());
        ++index_;
    }
    return true;
}

// Takes a cover word or an okta digit with "CU" or "SC", followed by three height digits.
// "BKN025CB" gives "BKN", "025", "CB" and 762 metres; "3CU020" gives "3CU" and an empty cloud
// type. The length test makes the fixed offsets up to t + 6 valid.
bool BodyDecoder::skyGroup(const char* t, SDecodedMetar::SSkyLayer& layer) {
    if (std::strlen(t) < 6) return false;
    const bool cover = beginsWith(t, "OVC") || beginsWith(t, "SCT") || beginsWith(t, "FEW") || beginsWith(t, "BKN");
    const bool oktas = isDigitChar(t[0]) && (beginsWith(t + 1, "CU") || beginsWith(t + 1, "SC"));
    if ((!cover && !oktas) || !isDigitChar(t[3]) || !isDigitChar(t[4]) || !isDigitChar(t[5])) return false;
    copyField(layer.cover, t, 3);
    copyField(layer.heightText, t + 3, 3);
    copyField(layer.cloudType, t + 6);
    layer.heightMetres = layerMetres(t + 3);
    return true;
}

bool BodyDecoder::skyCondition() {
    const char* t = current();
    if (same(t, "CLR") || same(t, "SKC")) {
        copyField(r_.skyLayers[0].cover, t);
        // Counts the sky word as the first layer, so a layer that follows goes into the next slot.
        if (layerCount_ == 0) layerCount_ = 1;
        ++index_;
        return true;
    }
    if (std::strlen(t) == 5 && beginsWith(t, "VV") && isDigitChar(t[2]) && isDigitChar(t[3]) && isDigitChar(t[4])) {
        // "VV002" is 200 feet and is stored as 60 metres.
        r_.verticalVisibility = layerMetres(t + 2);
        ++index_;
        return true;
    }
    bool any = false;
    while (current() && layerCount_ < 6 && skyGroup(current(), r_.skyLayers[layerCount_])) {
        ++layerCount_;
        ++index_;
        any = true;
    }
    return any;
}

// Either side of the slash may be missing, as letters or, for the dew point, as nothing; 'M' marks
// a negative value. The letter forms come first: "XX/05" sets only the dew point, "M05/XX" only
// the temperature, -5. Then come the numeric forms: "12/05", "M05/M10" and "M02/05". Once a letter
// pattern matches, its branch decides and the later ones aren't tried.
bool BodyDecoder::temperatures() {
    const char* t = current();
    const char* slash = std::strchr(t, '/');
    if (!slash) return false;
    const std::size_t before = static_cast<std::size_t>(slash - t);
    const char* after = slash + 1;
    std::int32_t temperature = SDecodedMetar::kMissingInt;
    std::int32_t dewPoint = SDecodedMetar::kMissingInt;
    std::int32_t a = 0;
    std::int32_t b = 0;
    bool fits = true;
    if (matchPattern(t, "aa'/'dd")) {
        fits = leadingDigits(after, b) > 0;
        dewPoint = b;
    } else if (matchPattern(t, "aa'/''M'dd")) {
        fits = leadingDigits(after + 1, b) > 0;
        dewPoint = -b;
    } else if (matchPattern(t, "dd'/'aa")) {
        fits = wholeNumber(t, before, a);
        temperature = a;
    } else if (matchPattern(t, "'M'dd'/'aa")) {
        // A leading 'M' means the slash is at 1 or later, so before - 1 can't wrap round, here or
        // in the branches below.
        fits = wholeNumber(t + 1, before - 1, a);
        temperature = -a;
    } else if (wholeNumber(t, before, a) && (!*after || wholeNumber(after, b))) {
        temperature = a;
        if (*after) dewPoint = b;
    } else if (t[0] == 'M' && wholeNumber(t + 1, before - 1, a) && after[0] == 'M' && wholeNumber(after + 1, b)) {
        temperature = -a;
        dewPoint = -b;
    } else if (t[0] == 'M' && wholeNumber(t + 1, before - 1, a) && wholeNumber(after, b)) {
        temperature = -a;
        dewPoint = b;
    } else if (wholeNumber(t, before, a) && *after && !isDigitChar(*after) && (!after[1] || wholeNumber(after + 1, b))) {
        temperature = a;
        dewPoint = after[1] ? -b : 0;
    } else if (t[0] == 'M' && wholeNumber(t + 1, before - 1, a) && !*after && std::strlen(t) <= 4) {
        temperature = -a;
    } else {
        fits = false;
    }
    if (!fits) return false;
    // A half that wasn't given doesn't overwrite what the record already holds.
    if (temperature != SDecodedMetar::kMissingInt) r_.temperature = temperature;
    if (dewPoint != SDecodedMetar::kMissingInt) r_.dewPoint = dewPoint;
    ++index_;
    return true;
}

bool BodyDecoder::altimeter() {
    const char* t = current();
    const std::size_t length = std::strlen(t);
    if (length < 5 || (t[0] != 'A' && t[0] != 'Q')) return false;
    const auto digitsUpTo = [t](std::size_t n) {
        for (std::size_t i = 1; i <= n; ++i)
            if (!isDigitChar(t[i])) return false;
        return true;
    };
    // Either everything after the letter is a digit or the last two characters are free, which
    // lets "Q1013.2" through. The minimum length of 5 keeps length - 3 from wrapping round.
    if (!digitsUpTo(length - 1) && !digitsUpTo(length - 3)) return false;
    std::int32_t value = 0;
    if (t[0] == 'Q' && std::strchr(t, '.')) {
        std::size_t n = 0;  // "Q1013.2": the first four characters hold the value
        while (n < 4 && isDigitChar(t[1 + n])) ++n;
        wholeNumber(t + 1, n, value);
    } else if (leadingDigits(t + 1, value) < 0) {
        return false;
    }
    if (t[0] == 'A') {
        // "A2992" carries hundredths of an inch and becomes 29.92. The two flags are set as a
        // pair, so just one unit is marked valid after a match.
        r_.altimeterInHg = value * 0.01;
        r_.hasAltimeterInHg = true;
        r_.hasAltimeterHpa = false;
    } else {
        r_.altimeterHpa = value;
        r_.hasAltimeterHpa = true;
        r_.hasAltimeterInHg = false;
    }
    ++index_;
    return true;
}

}  // namespace

// Splits the text in place by writing a NUL after each token, so the caller must pass writable
// memory and loses the original spacing. The record is reset first, even for a null text, which
// returns 8; otherwise the result is the decoder's 0 or 12. Tokens past the limit are ignored.
int decodeMetar(char* text, SDecodedMetar& record) {
    record = SDecodedMetar{};
    if (!text) return 8;
    const char* tokens[kMetarTokenLimit + 1] = {};
    int count = 0;
    for (char* p = text; *p && count < kMetarTokenLimit;) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        tokens[count++] = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        // Steps on only if a separator was there; at the end of the text p must stay on the NUL
        // for the loop to stop.
        if (*p) *p++ = 0;
    }
    return BodyDecoder(tokens, record).run();
}
