// The remarks of a METAR or SPECI report in the North American conventions. Each token is
// offered to the remark kinds in a fixed order; the first that accepts takes its tokens. A kind
// a report repeats is unreliable: its fields go back to missing.
#include <cstring>
#include <initializer_list>

#include "core/weather/metar.h"

using namespace metartext;

namespace {

// Codes that may carry begin and end times, and that may stand before a special sky group. A token
// has to fit a code up to its B or E, so neither the order nor the repeated entries change the
// result.
const char* const kRemarkWeatherCodes[] = {
    "-DZ",    "DZ",    "+DZ",    "FZDZ",   "-RA",   "RA",     "+RA",   "SHRA",   "TSRA",   "FZRA",  "-SN",
    "SN",     "+SN",   "DRSN",   "BLSN",   "SHSN",  "TSSN",   "-SG",   "SG",     "+SG",    "IC",    "-PE",
    "PE",     "+PE",   "SHPE",   "TSPE",   "GR",    "SHGR",   "TSGR",  "GS",     "SHGS",   "TSGS",  "-GS",
    "+GS",    "TS",    "VCTS",   "-TSRA",  "TSRA",  "+TSRA",  "-TSSN", "TSSN",   "+TSSN",  "-TSPE", "TSPE",
    "+TSPE",  "-TSGS", "TSGS",   "+TSGS",  "VCSH",  "-SHRA",  "+SHRA", "-SHSN",  "+SHSN",  "-SHPE", "+SHPE",
    "-SHGS",  "+SHGS", "-FZDZ",  "+FZDZ",  "-FZRA", "+FZRA",  "FZFG",  "+FZFG",  "BR",     "FG",    "VCFG",
    "MIFG",   "PRFG",  "BCFG",   "FU",     "VA",    "DU",     "DRDU",  "BLDU",   "SA",     "DRSA",  "BLSA",
    "HZ",     "BLPY",  "BLSN",   "+BLSN",  "VCBLSN", "BLSA",  "+BLSA", "VCBLSA", "+BLDU",  "VCBLDU", "PO",
    "VCPO",   "SQ",    "FC",     "+FC",    "VCFC",  "SS",     "+SS",   "VCSS",   "DS",     "+DS",   "VCDS"};

// `codesTogether` takes the first code that fits and never goes back, so a code must stand before
// any shorter one that begins it. TSRA comes before TS: the other way round, "TSRA" would be read
// as TS and RA.
const char* const kObscuringPhenomena[] = {
    "BCFG", "BLDU", "BLSA", "BLPY", "DRDU", "DRSA", "DRSN", "DZ",   "DS",     "FZFG",   "FZDZ",   "FZRA",
    "FG",   "FC",   "FU",   "GS",   "GR",   "HZ",   "IC",   "MIFG", "PE",     "PO",     "RA",     "SHRA",
    "SHSN", "SHPE", "SHGS", "SHGR", "SN",   "SG",   "SQ",   "SA",   "SS",     "TSRA",   "TSSN",   "TSPE",
    "TSGS", "TSGR", "TS",   "VCSH", "VCPO", "VCBLDU", "VCBLSA", "VCBLSN", "VCFG", "VCFC", "VA"};

// Order does not matter here even though N begins NE: `inList` compares whole words, and
// `sectorVisibility` goes on to the next direction when the rest is no number.
const char* const kRemarkDirections[] = {"N", "NE", "NW", "S", "SE", "SW", "E", "W"};
const char* const kRemarkCovers[] = {"FEW", "SCT", "BKN", "OVC"};
// The same kind of text the body keeps in `specialSkyGroup`; `specialSkyPhenomenon` compares the
// two.
const char* const kRemarkSpecialSky[] = {"FEW///", "SCT///", "BKN///", "FEW000", "SCT000", "BKN000"};

// A null text equals nothing. The remark kinds rely on this when they pass `at(k)` straight in,
// since it is null past the last token.
bool equals(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// Null gives false, so a true result also tells the caller that the text may be read up to the end
// of the prefix.
bool startsWithText(const char* text, const char* prefix) {
    return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
bool digitAt(const char* t, std::size_t i) { return t[i] >= '0' && t[i] <= '9'; }
bool alnumAt(const char* t, std::size_t i) {
    return digitAt(t, i) || (t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z');
}

template <std::size_t N>
bool inList(const char* text, const char* const (&words)[N]) {
    for (const char* w : words)
        if (equals(text, w)) return true;
    return false;
}

bool isDirection(const char* t) { return inList(t, kRemarkDirections); }

// Two-digit times are minutes; longer ones hour and minute.
void setRemarkTime(std::int32_t value, std::size_t digits, std::int32_t& hour, std::int32_t& minute) {
    // The hour is left alone for a two-digit time, so it stays missing: "25" sets minute 25 only,
    // while "1725" gives 17 and 25.
    if (digits <= 2) {
        minute = value;
    } else {
        hour = value / 100;
        minute = value % 100;
    }
}

// "B" or "E" with a two- or four-digit time, optionally the other letter and its time, to the
// end of the text: begin hour, begin minute, end hour, end minute.
bool beginEndTimes(const char* p, std::int32_t (&times)[4]) {
    // The letter read first; a second part must carry the other one, so "B05B10" fails.
    char first = 0;
    for (int part = 0; part < 2 && *p; ++part) {
        const char letter = *p;
        if ((letter != 'B' && letter != 'E') || letter == first) return false;
        std::int32_t v = 0;
        // Takes all digits that follow, so a time of three or five digits fails here and is not
        // split up. A number beyond int comes back as -1 and fails as well.
        const int digits = leadingDigits(p + 1, v);
        if (digits != 2 && digits != 4) return false;
        // The letter picks the half of the array, not its place in the text: "B13E1425" gives
        // begin minute 13 and end 14:25, and "E1425B13" gives the same.
        const int slot = letter == 'B' ? 0 : 2;
        setRemarkTime(v, static_cast<std::size_t>(digits), times[slot], times[slot + 1]);
        p += 1 + digits;
        if (!first) first = letter;
    }
    // Needs at least one part and nothing left over. The times may already be partly written when
    // this is false, so callers pass a local array and drop it.
    return first && !*p;
}

// Three digits exactly, the whole token.
bool threeDigits(const char* t, std::int32_t& value) { return t && std::strlen(t) == 3 && wholeNumber(t, 3, value); }

// A token made of codes of a list written together: how many, 0 when it is not, at most `limit`.
template <std::size_t N>
int codesTogether(const char* t, const char* const (&codes)[N], int limit, const char** found, std::size_t length) {
    // Walks the first `length` characters greedily. Each code must fit wholly within what is left,
    // so a code never reaches into characters the caller kept out, such as the closing digit of
    // "-XFG3".
    int n = 0;
    std::size_t i = 0;
    while (i < length) {
        const char* code = nullptr;
        for (const char* c : codes) {
            const std::size_t cl = std::strlen(c);
            if (cl <= length - i && std::strncmp(t + i, c, cl) == 0) {
                code = c;
                break;
            }
        }
        // One code too many fails the whole token, and the test comes before the store, so `found`
        // needs room for `limit` entries and no more.
        if (!code || n == limit) return 0;
        if (found) found[n] = code;
        ++n;
        i += std::strlen(code);
    }
    return n;
}

// A view of the token table from the token being decoded. `at(0)` is never null while the main
// loop runs, which is why several kinds measure it without a check; other offsets must be treated
// as possibly null.
struct RemarkCursor {
    const char* const* tokens;
    int position;
    int count;
    // Negative offsets are allowed: `lightning` and `specialSkyPhenomenon` look at the token
    // before their own. For the first remark that is "RMK" itself.
    const char* at(int k) const {
        const int i = position + k;
        return i >= 0 && i < count ? tokens[i] : nullptr;
    }
};

// What a kind reports back. `accepted` counts towards the repeat limit and `consumed` moves the
// cursor; a non-zero `consumed` also stops the search through the other kinds.
struct RemarkOutcome {
    bool accepted = false;
    int consumed = 0;
};
RemarkOutcome accept(int n) { return {true, n}; }
// The token belongs to this kind but cannot be used: it is taken so that no later kind reads it,
// and it does not count as a repeat.
RemarkOutcome consumeOnly(int n) { return {false, n}; }
// Nothing taken, so the next kind in the table gets the same token.
RemarkOutcome notThis() { return {}; }

// A value in statute miles or inches: a whole number, a fraction, or a whole number and a
// fraction in the next token. Returns the tokens it takes, 0 when there is none.
int remarkValue(const RemarkCursor& c, int k, float& out) {
    const char* t = c.at(k);
    std::int32_t whole = 0;
    float part = 0.0f;
    // The whole number is tried first and then looks one token ahead: "1 1/2" gives 1.5 and takes
    // two tokens, "2 RY11" gives 2 and takes one. `out` is written only on success, so a caller
    // may pass a record field directly.
    if (wholeNumber(t, whole)) {
        if (fraction(c.at(k + 1), part)) {
            out = static_cast<float>(whole + static_cast<double>(part));
            return 2;
        }
        out = static_cast<float>(whole);
        return 1;
    }
    if (fraction(t, part)) {
        out = part;
        return 1;
    }
    return 0;
}

// The ends of "AVB", each a whole number or a fraction.
bool visibilityRange(const char* t, float& low, float& high, bool& lowIsFraction, bool& highIsWhole) {
    if (!t) return false;
    // Splits at the first V. The flags tell the caller whether a neighbouring token may complete
    // an end: "1/2V2" gives 0.5 and 2 with both flags set.
    const char* v = std::strchr(t, 'V');
    if (!v) return false;
    const std::size_t before = static_cast<std::size_t>(v - t);
    std::int32_t whole = 0;
    lowIsFraction = false;
    if (wholeNumber(t, before, whole)) {
        low = static_cast<float>(whole);
    } else if (fraction(t, before, low)) {
        lowIsFraction = true;
    } else {
        return false;
    }
    // When this is false the high end must be a fraction, which is already complete and needs no
    // further token.
    highIsWhole = wholeNumber(v + 1, whole);
    if (highIsWhole) {
        high = static_cast<float>(whole);
        return true;
    }
    return fraction(v + 1, high);
}

// ---- the remark kinds, in the order they are tried ----

RemarkOutcome tornadicActivity(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    int i = 1;
    static const char* const kinds[] = {"TORNADO", "TORNADOS", "TORNADOES", "WATERSPOUT", "WATERSPOUTS"};
    // The three kinds of name are matched as whole words; everything after them is read by the
    // loop below, in whatever order it comes.
    if (inList(t, kinds)) {
        copyField(r.tornadicActivity, t);
    } else if (equals(t, "FUNNEL") && (equals(c.at(1), "CLOUD") || equals(c.at(1), "CLOUDS"))) {
        // CLOUD and CLOUDS are stored under one spelling, so a reader of the record has one text
        // to compare.
        copyField(r.tornadicActivity, "FUNNEL CLOUD");
        i = 2;
    } else {
        return notThis();
    }
    // Takes details until a token fits none of them; that token is left for the next round. For
    // "TORNADO B13 6 NE" the index goes 1, 2, 4 and four tokens are accepted.
    for (const char* u = c.at(i); u; u = c.at(i)) {
        // Fresh times for each token, so that a token which fails halfway leaves nothing behind.
        std::int32_t times[4] = {SDecodedMetar::kMissingInt, SDecodedMetar::kMissingInt, SDecodedMetar::kMissingInt,
                                 SDecodedMetar::kMissingInt};
        std::int32_t distance = 0;
        if (beginEndTimes(u, times)) {
            std::int32_t* fields[4] = {&r.tornadicBeginHour, &r.tornadicBeginMinute, &r.tornadicEndHour,
                                       &r.tornadicEndMinute};
            // Copies only what the token gave, so a separate "E25" after "B13" adds the end and
            // keeps the begin.
            for (int k = 0; k < 4; ++k)
                if (times[k] != SDecodedMetar::kMissingInt) *fields[k] = times[k];
            ++i;
        } else if (wholeNumber(u, distance) && isDirection(c.at(i + 1))) {
            r.tornadicDistance = distance;
            copyField(r.tornadicDirection, c.at(i + 1));
            i += 2;
        } else if (equals(u, "DSNT")) {
            copyField(r.tornadicLocation, u);
            ++i;
        } else if (equals(u, "VC") || equals(u, "VCY")) {
            const bool station = equals(c.at(i + 1), "STN");
            copyField(r.tornadicLocation, station ? "VC STN" : u);
            i += station ? 2 : 1;
        } else if (isDirection(u)) {
            copyField(r.tornadicDirection, u);
            ++i;
        } else if (equals(u, "MOV") && isDirection(c.at(i + 1))) {
            copyField(r.tornadicMovement, c.at(i + 1));
            i += 2;
        } else {
            break;
        }
    }
    return accept(i);
}

RemarkOutcome automatedStation(const RemarkCursor& c, SDecodedMetar& r, int) {
    // Accepts the letter O and the digit 0 alike; the stored text keeps the spelling of the
    // report.
    static const char* const types[] = {"AO1", "AO1A", "AO2", "AO2A", "A01", "A01A", "A02", "A02A", "AOA", "A0A"};
    if (!inList(c.at(0), types)) return notThis();
    copyField(r.autoStationType, c.at(0));
    return accept(1);
}

RemarkOutcome peakWind(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "PK")) return notThis();
    // PK and WND are used up even when the value is unusable, so a broken peak wind does not offer
    // these words to other kinds. No field is written until the whole group has been checked.
    if (!equals(c.at(1), "WND")) return consumeOnly(1);
    const char* t = c.at(2);
    const std::size_t length = t ? std::strlen(t) : 0;
    const char* slash = t ? std::strchr(t, '/') : nullptr;
    // The shortest form is three digits of direction, two of speed, the slash and two of time:
    // eight characters.
    if (length < 8 || length > 11 || !slash) return consumeOnly(2);
    const std::size_t before = static_cast<std::size_t>(slash - t);
    std::int32_t direction = 0;
    std::int32_t speed = 0;
    std::int32_t time = 0;
    // The direction is always the first three characters and the speed is what remains before the
    // slash. "28045/1955" has five characters before it, giving 280, 45 and 19:55; "280112/55"
    // gives 280, 112 and minute 55.
    if (before < 4 || before > 6 || !wholeNumber(t, 3, direction) || !wholeNumber(t + 3, before - 3, speed) ||
        !wholeNumber(slash + 1, time))
        return consumeOnly(2);
    r.peakWindDirection = direction;
    r.peakWindSpeed = speed;
    // The count of characters after the slash decides whether the time is minutes or hour and
    // minute.
    setRemarkTime(time, length - before - 1, r.peakWindHour, r.peakWindMinute);
    return accept(3);
}

RemarkOutcome windShift(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "WSHFT")) return notThis();
    const char* t = c.at(1);
    std::int32_t time = 0;
    // The length is limited to four so that the value splits into hour and minute: "WSHFT 1715"
    // gives 17:15 and "WSHFT 30" just minute 30.
    if (!t || std::strlen(t) > 4 || !wholeNumber(t, time)) return consumeOnly(1);
    setRemarkTime(time, std::strlen(t), r.windShiftHour, r.windShiftMinute);
    if (!equals(c.at(2), "FROPA")) return accept(2);
    r.frontalPassage = true;
    return accept(3);
}

RemarkOutcome towerVisibility(const RemarkCursor& c, SDecodedMetar& r, int) {
    // TWR and VIS are tested together and refused together. When no value follows, the search
    // moves on, and in a later round VIS may still be read as a visibility of its own.
    if (!equals(c.at(0), "TWR") || !equals(c.at(1), "VIS")) return notThis();
    // The value starts at the third token, so "TWR VIS 1 1/2" takes two plus two tokens. The field
    // is untouched when this returns 0.
    const int n = remarkValue(c, 2, r.towerVisibility);
    return n ? accept(2 + n) : notThis();
}

RemarkOutcome surfaceVisibility(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "SFC") || !equals(c.at(1), "VIS")) return notThis();
    const int n = remarkValue(c, 2, r.surfaceVisibility);
    return n ? accept(2 + n) : notThis();
}

RemarkOutcome variableVisibility(const RemarkCursor& c, SDecodedMetar& r, int) {
    // First of three kinds that begin with VIS. It needs a V between two values, so "VIS 2 RY11"
    // and "VIS NE2" fall through to the kinds further down the table.
    if (!equals(c.at(0), "VIS")) return notThis();
    float low = 0.0f;
    float high = 0.0f;
    bool lowIsFraction = false;
    bool highIsWhole = false;
    // The index of the token after the range: 2 when the range is in the second token, 3 when a
    // whole number stands before it.
    int i = 2;
    std::int32_t whole = 0;
    if (visibilityRange(c.at(1), low, high, lowIsFraction, highIsWhole)) {
    } else if (wholeNumber(c.at(1), whole) && visibilityRange(c.at(2), low, high, lowIsFraction, highIsWhole) &&
               lowIsFraction) {
        low = static_cast<float>(whole + static_cast<double>(low));
        i = 3;
    } else {
        return notThis();
    }
    float part = 0.0f;
    // The high end may go on in the next token. "VIS 1 1/2V2 1/2" reads a low end of 1.5 with the
    // index at 3, then adds 0.5 to the 2 for a high end of 2.5, and takes four tokens.
    if (highIsWhole && fraction(c.at(i), part)) {
        high = static_cast<float>(high + static_cast<double>(part));
        ++i;
    }
    r.variableVisibilityMin = low;
    r.variableVisibilityMax = high;
    return accept(i);
}

RemarkOutcome secondSiteVisibility(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "VIS")) return notThis();
    // Held locally because the runway still has to be checked: without a good location the record
    // must not change, and the same tokens go on to `sectorVisibility`.
    float value = 0.0f;
    const int n = remarkValue(c, 1, value);
    // The location follows the value, wherever that ends: the third token after "VIS 2", the
    // fourth after "VIS 2 1/2".
    const char* place = n ? c.at(1 + n) : nullptr;
    if (!startsWithText(place, "RY")) return notThis();
    for (std::size_t i = 2; place[i]; ++i)
        if (!alnumAt(place, i)) return notThis();
    r.secondSiteVisibility = value;
    copyField(r.secondSiteVisibilityLocation, place);
    return accept(2 + n);
}

RemarkOutcome lightning(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    // VCTS shares the kind with LTG, so one of each in a report counts as a repeat and resets the
    // lightning fields.
    if (equals(t, "VCTS")) {
        r.thunderstormVicinity = true;
        return accept(1);
    }
    if (!startsWithText(t, "LTG")) return notThis();
    // The frequency word stands before LTG. No kind takes it, so it was passed over in the round
    // before and is looked up here by stepping back.
    const char* before = c.at(-1);
    if (equals(before, "OCNL")) r.lightningOccasional = true;
    if (equals(before, "FRQ")) r.lightningFrequent = true;
    if (equals(before, "CNS")) r.lightningContinuous = true;
    // Reads the types in pairs of letters: "LTGICCG" sets in-cloud and cloud-to-ground. Testing
    // both characters keeps the step of two from jumping over the end, and an unknown pair ends
    // the list without refusing the token.
    for (const char* p = t + 3; p[0] && p[1]; p += 2) {
        if (std::strncmp(p, "CG", 2) == 0) {
            r.lightningCloudToGround = true;
        } else if (std::strncmp(p, "IC", 2) == 0) {
            r.lightningInCloud = true;
        } else if (std::strncmp(p, "CC", 2) == 0) {
            r.lightningCloudToCloud = true;
        } else if (std::strncmp(p, "CA", 2) == 0) {
            r.lightningCloudToAir = true;
        } else {
            break;
        }
    }
    int i = 1;
    const char* place = c.at(1);
    // At most one place word is taken. OHD counts only after a bare LTG; OVHD counts after any
    // form.
    bool* flag = nullptr;
    if (equals(place, "DSNT")) flag = &r.lightningDistant;
    if (equals(place, "AP")) flag = &r.lightningAtAirport;
    if (equals(place, "VCY") || equals(place, "VC")) flag = &r.lightningVicinity;
    if (equals(place, "OVHD") || (equals(t, "LTG") && equals(place, "OHD"))) flag = &r.lightningOverhead;
    if (flag) {
        *flag = true;
        ++i;
    }
    // The direction may follow the place word or LTG directly, so `i` is 1 or 2 here.
    if (isDirection(c.at(i))) {
        copyField(r.lightningDirection, c.at(i));
        ++i;
    }
    return accept(i);
}

RemarkOutcome thunderstormLocation(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "TS")) return notThis();
    // TS without a direction is used up here, so `obscurationLayer`, which also knows the code,
    // never sees it alone.
    if (!isDirection(c.at(1))) return consumeOnly(1);
    copyField(r.thunderstormLocation, c.at(1));
    if (!equals(c.at(2), "MOV")) return accept(2);
    // A MOV without a direction is still part of the remark: it is taken, and the movement stays
    // missing.
    if (!isDirection(c.at(3))) return accept(3);
    copyField(r.thunderstormMovement, c.at(3));
    return accept(4);
}

// `stored` is the number of such tokens accepted so far and serves as the index of the next free
// entry.
RemarkOutcome weatherBeginEnd(const RemarkCursor& c, SDecodedMetar& r, int stored) {
    const char* t = c.at(0);
    const char* code = nullptr;
    for (const char letter : {'B', 'E'}) {
        for (const char* w : kRemarkWeatherCodes) {
            const std::size_t length = std::strlen(w);
            // The letter right after the code settles which code it is: in "TSRAB05" TS is
            // followed by R and does not fit, TSRA is followed by B and does. "RAB05E30" gives RA
            // with begin minute 5 and end minute 30.
            if (std::strncmp(t, w, length) == 0 && t[length] == letter) {
                code = w;
                break;
            }
        }
        if (code) break;
    }
    if (!code) return notThis();
    std::int32_t times[4] = {SDecodedMetar::kMissingInt, SDecodedMetar::kMissingInt, SDecodedMetar::kMissingInt,
                             SDecodedMetar::kMissingInt};
    if (!beginEndTimes(t + std::strlen(code), times)) return notThis();
    // There are three entries; a fourth token is still accepted, so that no other kind reads it,
    // but it is dropped.
    if (stored < 3) {
        SDecodedMetar::SWeatherBeginEnd& entry = r.weatherBeginEnd[stored];
        copyField(entry.code, code);
        entry.beginHour = times[0];
        entry.beginMinute = times[1];
        entry.endHour = times[2];
        entry.endMinute = times[3];
    }
    return accept(1);
}

bool ceilingRange(const char* t, std::int32_t& low, std::int32_t& high) {
    const char* v = t ? std::strchr(t, 'V') : nullptr;
    // Both ends must be whole numbers with nothing else around the V. The results may be half
    // written when this is false, so the caller keeps them in locals.
    return v && wholeNumber(t, static_cast<std::size_t>(v - t), low) && wholeNumber(v + 1, high);
}

RemarkOutcome variableCeiling(const RemarkCursor& c, SDecodedMetar& r, int) {
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!equals(c.at(0), "CIG") || !ceilingRange(c.at(1), low, high)) return notThis();
    r.variableCeilingMin = low;
    r.variableCeilingMax = high;
    return accept(2);
}

RemarkOutcome ceilingSecondSite(const RemarkCursor& c, SDecodedMetar& r, int) {
    // Three digits in hundreds of feet and a runway: "CIG 002 RY11" gives 200. The runway is
    // required; CIG with a range was already tried by `variableCeiling`.
    std::int32_t hundreds = 0;
    if (!equals(c.at(0), "CIG") || !threeDigits(c.at(1), hundreds) || !startsWithText(c.at(2), "RY"))
        return notThis();
    r.ceilingSecondSiteHeight = hundreds * 100;
    copyField(r.ceilingSecondSiteLocation, c.at(2));
    return accept(3);
}

RemarkOutcome pressureFalling(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "PRESFR")) return notThis();
    r.pressureFallingRapidly = true;
    return accept(1);
}

RemarkOutcome pressureRising(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "PRESRR")) return notThis();
    r.pressureRisingRapidly = true;
    return accept(1);
}

RemarkOutcome seaLevelPressure(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    // SLPNO says that the station sends no value; it sets its own flag and the pressure stays
    // missing.
    if (equals(t, "SLPNO")) {
        r.seaLevelPressureMissing = true;
        return accept(1);
    }
    std::int32_t tenths = 0;
    int n = 0;
    if (startsWithText(t, "SLP") && threeDigits(t + 3, tenths)) n = 1;
    else if (equals(t, "SLP") && threeDigits(c.at(1), tenths))
        n = 2;
    if (!n) return notThis();
    // The report drops the leading 9 or 10, so the size of the number decides: 132 is 13.2 and
    // becomes 1013.2, 982 is 98.2 and becomes 998.2. The border lies at 550: 549 gives 1054.9 and
    // 550 gives 955.0.
    r.seaLevelPressure = static_cast<float>(tenths / 10.0 + (tenths < 550 ? 1000 : 900));
    return accept(n);
}

RemarkOutcome specialSkyPhenomenon(const RemarkCursor& c, SDecodedMetar& r, int accepted) {
    const char* t = c.at(0);
    if (!inList(t, kRemarkSpecialSky)) return notThis();
    const int n = accepted < 2 ? accepted : 1;  // the first against group 1, later ones against group 2
    const char* before = c.at(-1);
    // Accepted only if the text repeats the group the body stored and a weather code stands before
    // it. `obscurationLayer` leaves the sky token in place after a code such as FG, which is what
    // makes this look back possible. A mismatch uses up the token without counting, so the next
    // one is tried against the same group.
    if (!equals(t, r.specialSkyGroup[n]) || !inList(before, kRemarkWeatherCodes)) return consumeOnly(1);
    copyField(r.specialSkyPhenomenon[n], before);
    return accept(1);
}

RemarkOutcome sectorVisibility(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(1);
    if (!equals(c.at(0), "VIS") || !t) return notThis();
    // N is tried before NE: for "NE2" the rest after N is "E2", which is no number, so the loop
    // goes on until NE leaves "2".
    for (const char* d : kRemarkDirections) {
        if (!startsWithText(t, d)) continue;
        const char* rest = t + std::strlen(d);
        std::int32_t whole = 0;
        float value = 0.0f;
        float part = 0.0f;
        int n = 2;
        if (wholeNumber(rest, whole)) {
            value = static_cast<float>(whole);
            // "VIS NE2 1/2" reads 2 and then adds the next token for 2.5, taking three tokens.
            // "VIS SW1/4" has its fraction in the same token and takes two.
            if (fraction(c.at(2), part)) {
                value = static_cast<float>(whole + static_cast<double>(part));
                n = 3;
            }
        } else if (!fraction(rest, value)) {
            continue;
        }
        copyField(r.sectorVisibilityDirection, d);
        r.sectorVisibility = value;
        return accept(n);
    }
    return notThis();
}

RemarkOutcome hail(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    // GS needs no size, so it is accepted alone, and `obscurationLayer` further down never sees a
    // bare GS.
    if (equals(t, "GS")) {
        r.hail = true;
        return accept(1);
    }
    if (!equals(t, "GR")) return notThis();
    float size = 0.0f;
    int n = 0;
    // "M1/4" means less than a quarter inch and has no exact size; 0.125, halfway between 0 and
    // 1/4, stands for it.
    if (equals(c.at(1), "M1/4")) {
        size = 0.125f;
        n = 1;
    } else {
        n = remarkValue(c, 1, size);
    }
    // GR without a size is left to `obscurationLayer`, which has the code in its list.
    if (!n) return notThis();
    r.hail = true;
    r.hailSize = size;
    return accept(1 + n);
}

RemarkOutcome virga(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "VIRGA")) return notThis();
    r.virga = true;
    // The direction is optional; another token after VIRGA stays for the next round.
    if (!isDirection(c.at(1))) return accept(1);
    copyField(r.virgaDirection, c.at(1));
    return accept(2);
}

RemarkOutcome partialObscuration(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    const std::size_t length = std::strlen(t);
    // At least one character must lie between "-X" and the closing digit. `t` is the current token
    // and so is not null here.
    if (length < 4 || !startsWithText(t, "-X") || !digitAt(t, length - 1)) return notThis();
    const char* found[6] = {};
    // The length leaves out the two characters of "-X" and the digit: for "-XFG3" it is 2, which
    // gives the one code FG and 3 tenths.
    const int n = codesTogether(t + 2, kObscuringPhenomena, 6, found, length - 3);
    if (!n) return consumeOnly(1);
    // All six entries are written, the unused ones as empty texts, so no code from an earlier
    // remark stays behind.
    for (int i = 0; i < 6; ++i) copyField(r.partialObscuration[i], i < n ? found[i] : "");
    r.partialObscurationTenths = t[length - 1] - '0';
    return accept(1);
}

RemarkOutcome ceiling(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t hundreds = 0;
    if (equals(t, "CIGNO")) {
        r.ceilingSensorOff = true;
    } else if (startsWithText(t, "CIGE") && threeDigits(t + 4, hundreds)) {
        r.ceilingEstimated = hundreds * 100;
    } else if (startsWithText(t, "CIG") && threeDigits(t + 3, hundreds)) {
        r.ceilingHeight = hundreds * 100;
    } else {
        return notThis();
    }
    return accept(1);
}

RemarkOutcome variableSky(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    if (!t || !equals(c.at(1), "V") || !inList(c.at(2), kRemarkCovers)) return notThis();
    // Doubles as the mark for "no height given": `threeDigits` replaces it only for a
    // six-character token.
    std::int32_t hundreds = SDecodedMetar::kMissingInt;
    const std::size_t length = std::strlen(t);
    char cover[4] = {};
    copyField(cover, t, 3);
    // The low cover stands alone or with a height: "SCT V BKN" has none, "BKN014 V OVC" gives
    // 1400. Other lengths are refused before anything is stored.
    if (!inList(cover, kRemarkCovers) || (length != 3 && !(length == 6 && threeDigits(t + 3, hundreds))))
        return notThis();
    copyField(r.variableSkyLowCover, cover);
    copyField(r.variableSkyHighCover, c.at(2));
    // The missing value must be passed on as it is; multiplied by 100 it would no longer be
    // recognised as missing.
    r.variableSkyHeight = hundreds == SDecodedMetar::kMissingInt ? hundreds : hundreds * 100;
    return accept(3);
}

RemarkOutcome obscurationLayer(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    // The token must consist wholly of known codes. Only yes or no matters, so the codes are not
    // collected and the token is stored as written.
    if (!codesTogether(t, kObscuringPhenomena, SDecodedMetar::kMissingInt, nullptr, std::strlen(t))) return notThis();
    const char* layer = c.at(1);
    std::int32_t hundreds = 0;
    char cover[4] = {};
    if (layer) copyField(cover, layer, 3);
    // The second token must be a cover with a height other than 000: "FU BKN020" gives smoke at
    // 2000 ft. If it is not, just the first token is used up, so that "SCT000" after "FG" still
    // reaches `specialSkyPhenomenon` in the next round.
    if (!layer || std::strlen(layer) != 6 || !inList(cover, kRemarkCovers) || !threeDigits(layer + 3, hundreds) ||
        std::strcmp(layer + 3, "000") == 0)
        return consumeOnly(1);
    copyField(r.obscurationPhenomenon, t);
    copyField(r.obscurationCover, cover);
    r.obscurationHeight = hundreds * 100;
    return accept(2);
}

RemarkOutcome noSpeci(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "NOSPECI")) return notThis();
    r.noSpeci = true;
    return accept(1);
}

RemarkOutcome lastReport(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "LAST")) return notThis();
    r.lastReport = true;
    return accept(1);
}

RemarkOutcome cloudTypes(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    // The length is fixed at five before the characters at 2 to 4 are read.
    if (std::strlen(t) != 5 || !startsWithText(t, "8/")) return notThis();
    for (std::size_t i = 2; i < 5; ++i)
        if (!digitAt(t, i) && t[i] != '/') return notThis();
    copyField(r.cloudTypeGroup, t);
    // The three types are kept as characters, not numbers, because a slash is allowed in each
    // place: "8/5//" gives '5', '/' and '/'.
    r.lowCloudType = t[2];
    r.middleCloudType = t[3];
    r.highCloudType = t[4];
    return accept(1);
}

RemarkOutcome snowIncrease(const RemarkCursor& c, SDecodedMetar& r, int) {
    if (!equals(c.at(0), "SNINCR")) return notThis();
    const char* t = c.at(1);
    const char* slash = t ? std::strchr(t, '/') : nullptr;
    std::int32_t increase = 0;
    std::int32_t total = 0;
    // Both numbers must be whole: "SNINCR 2/10" gives an increase of 2 and a total of 10. If they
    // are not, SNINCR is used up and its neighbour is tried afresh.
    if (!slash || !wholeNumber(t, static_cast<std::size_t>(slash - t), increase) || !wholeNumber(slash + 1, total))
        return consumeOnly(1);
    r.snowIncrease = increase;
    r.snowDepthTotal = total;
    return accept(2);
}

RemarkOutcome snowDepth(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t inches = 0;
    // The slash after the 4 keeps this group apart from `dayExtremes`, which also begins with 4
    // but needs a digit sign and nine characters. "4/021" gives 21 inches.
    if (!startsWithText(t, "4/") || !threeDigits(t + 2, inches)) return notThis();
    copyField(r.snowDepthGroup, t);
    r.snowDepth = inches;
    return accept(1);
}

RemarkOutcome snowWater(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t tenths = 0;
    if (!startsWithText(t, "933") || !threeDigits(t + 3, tenths)) return notThis();
    // The last three digits are tenths of an inch: "933036" gives 3.6.
    r.snowWaterEquivalent = static_cast<float>(tenths / 10.0);
    return accept(1);
}

RemarkOutcome sunshine(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t minutes = 0;
    if (!startsWithText(t, "98") || std::strlen(t) != 5) return notThis();
    // Slashes are a valid group without a value: they set the flag and leave the minutes missing.
    // "98096" gives 96 minutes.
    if (equals(t + 2, "///")) r.sunshineMissing = true;
    else if (threeDigits(t + 2, minutes))
        r.sunshineMinutes = minutes;
    else
        return notThis();
    return accept(1);
}

RemarkOutcome hourlyPrecipitation(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t hundredths = 0;
    int n = 0;
    if (matchPattern(t, "'P'dddd") || matchPattern(t, "'P'ddd")) {
        // The patterns check only the start of the token, while this reads all the digits after P.
        // A number beyond int comes back as -1, so the test is for more than 0, not for non-zero.
        if (leadingDigits(t + 1, hundredths) > 0) n = 1;
    } else if (equals(t, "P") && wholeNumber(c.at(1), hundredths)) {
        n = 2;
    }
    if (!n) return notThis();
    // Hundredths of an inch: "P0015" gives 0.15, and so does "P 0015" in two tokens.
    r.precipHourly = static_cast<float>(hundredths / 100.0);
    return accept(n);
}

// "6" or "7" and four digits, or four slashes; false for anything else.
bool precipitationGroup(const char* t, char lead, bool& slashes, std::int32_t& hundredths) {
    // The length comes first, so the four characters after the lead are known to be there. The
    // lead keeps the six-hour and the day group apart, and `hundredths` is set only when there are
    // no slashes.
    if (std::strlen(t) != 5 || t[0] != lead) return false;
    slashes = std::strcmp(t + 1, "////") == 0;
    return slashes || wholeNumber(t + 1, 4, hundredths);
}

RemarkOutcome sixHourPrecipitation(const RemarkCursor& c, SDecodedMetar& r, int) {
    bool slashes = false;
    std::int32_t hundredths = 0;
    if (!precipitationGroup(c.at(0), '6', slashes, hundredths)) return notThis();
    // Slashes mean that precipitation fell but was not measured, so a flag is set instead of an
    // amount. With digits, "60217" gives 2.17 inches.
    if (slashes) r.precip6hIndeterminate = true;
    else
        r.precip6h = static_cast<float>(hundredths / 100.0);
    return accept(1);
}

RemarkOutcome dayPrecipitation(const RemarkCursor& c, SDecodedMetar& r, int) {
    bool slashes = false;
    std::int32_t hundredths = 0;
    if (!precipitationGroup(c.at(0), '7', slashes, hundredths)) return notThis();
    // Slashes are accepted without an amount and count as this kind's group all the same. "70125"
    // gives 1.25 inches.
    if (!slashes) r.precip24h = static_cast<float>(hundredths / 100.0);
    return accept(1);
}

// A sign digit ("0" above, "1" below zero) and three digits in tenths; three slashes give
// the missing value when allowed.
bool signedTenths(const char* t, bool slashesAllowed, float& value) {
    // Reads up to four characters from `t`, so callers check the length of the whole token first.
    // With slashes after it the sign may be a digit or a slash too, as in "1////".
    if (slashesAllowed && std::strncmp(t + 1, "///", 3) == 0 && (t[0] == '0' || t[0] == '1' || t[0] == '/')) {
        value = SDecodedMetar::kMissingFloat;
        return true;
    }
    std::int32_t tenths = 0;
    if ((t[0] != '0' && t[0] != '1') || !wholeNumber(t + 1, 3, tenths)) return false;
    // The sign digit is not part of the number: "1015" is -1.5 and "0026" is 2.6.
    value = static_cast<float>((t[0] == '1' ? -tenths : tenths) / 10.0);
    return true;
}

RemarkOutcome preciseTemperature(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    const std::size_t length = std::strlen(t);
    float temperature = 0.0f;
    // Starts as missing because the short form carries no dew point.
    float dewPoint = SDecodedMetar::kMissingFloat;
    // The length is settled before the parts are read; the order of these tests keeps the second
    // read at offset 5 within the token. "T00261015" gives 2.6 and -1.5, "T0026" just 2.6. Slashes
    // are not allowed in this group.
    if (t[0] != 'T' || (length != 5 && length != 9) || !signedTenths(t + 1, false, temperature) ||
        (length == 9 && !signedTenths(t + 5, false, dewPoint)))
        return notThis();
    r.temperaturePrecise = temperature;
    if (length == 9) r.dewPointPrecise = dewPoint;
    return accept(1);
}

RemarkOutcome sixHourMaximum(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    float value = 0.0f;
    // The first character is the group number and the sign digit comes second: "10142" is group 1
    // with 14.2 degrees. `sixHourMinimum` works the same way with group 2.
    if (std::strlen(t) != 5 || t[0] != '1' || !signedTenths(t + 1, true, value)) return notThis();
    r.maxTemp6h = value;
    return accept(1);
}

RemarkOutcome sixHourMinimum(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    float value = 0.0f;
    if (std::strlen(t) != 5 || t[0] != '2' || !signedTenths(t + 1, true, value)) return notThis();
    r.minTemp6h = value;
    return accept(1);
}

RemarkOutcome dayExtremes(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    float high = 0.0f;
    float low = 0.0f;
    // Both halves must be good before either is stored: "401120084" gives 11.2 and 8.4. One half
    // may be slashes, which leaves that extreme missing and keeps the other.
    if (std::strlen(t) != 9 || t[0] != '4' || !signedTenths(t + 1, true, high) || !signedTenths(t + 5, true, low))
        return notThis();
    r.maxTemp24h = high;
    r.minTemp24h = low;
    return accept(1);
}

RemarkOutcome pressureTendency(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    std::int32_t tenths = 0;
    // The second character is the kind of tendency, 0 to 8; a 9 there refuses the group.
    if (std::strlen(t) != 5 || t[0] != '5' || t[1] < '0' || t[1] > '8') return notThis();
    const bool slashes = std::strcmp(t + 2, "///") == 0;
    if (!slashes && !threeDigits(t + 2, tenths)) return notThis();
    r.pressureTendency = t[1] - '0';
    // The tendency is known even if the amount is not, so slashes store the missing value on
    // purpose. "52032" gives tendency 2 and a change of 3.2.
    r.pressureChange = slashes ? SDecodedMetar::kMissingFloat : static_cast<float>(tenths / 10.0);
    return accept(1);
}

// Shared by the kinds that are one fixed word and one flag. The flag is a template argument, so
// each use names its field at compile time and the kind keeps the signature the table needs.
template <bool SDecodedMetar::*Flag>
RemarkOutcome sensorWord(const char* word, const RemarkCursor& c, SDecodedMetar& r) {
    if (!equals(c.at(0), word)) return notThis();
    r.*Flag = true;
    return accept(1);
}

RemarkOutcome presentWeatherSensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::presentWeatherSensorOff>("PWINO", c, r);
}
RemarkOutcome freezingRainSensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::freezingRainSensorOff>("FZRANO", c, r);
}
RemarkOutcome lightningSensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::lightningSensorOff>("TSNO", c, r);
}
RemarkOutcome maintenance(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::maintenanceNeeded>("$", c, r);
}
RemarkOutcome rvrMissing(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::rvrMissing>("RVRNO", c, r);
}
RemarkOutcome precipitationSensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorWord<&SDecodedMetar::precipSensorOff>("PNO", c, r);
}

// "VISNO" or "CHINO" and a location "RY" and digits.
template <bool SDecodedMetar::*Flag, char (SDecodedMetar::*Location)[6]>
RemarkOutcome sensorAtLocation(const char* word, const RemarkCursor& c, SDecodedMetar& r) {
    if (!equals(c.at(0), word)) return notThis();
    const char* place = c.at(1);
    // Without a usable location the word is used up and the flag stays unset; the token after it
    // is tried afresh in the next round.
    if (!startsWithText(place, "RY")) return consumeOnly(1);
    for (std::size_t i = 2; place[i]; ++i)
        if (!digitAt(place, i)) return consumeOnly(1);
    // The loop above accepts a bare "RY", so the missing digits are caught here. "VISNO RY11"
    // passes.
    if (!place[2]) return consumeOnly(1);
    r.*Flag = true;
    // The location field holds five characters and the terminator; a longer text is cut by
    // `copyField`.
    copyField(r.*Location, place);
    return accept(2);
}

RemarkOutcome visibilitySensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorAtLocation<&SDecodedMetar::visno, &SDecodedMetar::visnoLocation>("VISNO", c, r);
}
RemarkOutcome ceilingSensor(const RemarkCursor& c, SDecodedMetar& r, int) {
    return sensorAtLocation<&SDecodedMetar::chino, &SDecodedMetar::chinoLocation>("CHINO", c, r);
}

RemarkOutcome dispatchVisualRange(const RemarkCursor& c, SDecodedMetar& r, int) {
    const char* t = c.at(0);
    if (!startsWithText(t, "DVR")) return notThis();
    if (t[3] != '/') return consumeOnly(1);
    const std::size_t length = std::strlen(t);
    SRangeValue range;
    // Seven characters is "DVR/", one digit and "FT". The length passed on leaves out the four
    // before and the two after: "DVR/1200FT" has ten characters, so four are read as the range.
    if (length < 7 || std::strcmp(t + length - 2, "FT") != 0 || !rangeValue(t + 4, length - 6, range))
        return notThis();
    r.dvrVariable = range.isVariable;
    r.dvrBelow = range.isBelow;
    r.dvrAbove = range.isAbove;
    r.dvrValue = range.value;
    r.dvrMin = range.minValue;
    r.dvrMax = range.maxValue;
    return accept(1);
}

// ---- going back to missing ----

template <class... Fields>
void restore(SDecodedMetar& r, const SDecodedMetar& missing, Fields SDecodedMetar::*... fields) {
    ((std::memcpy(&(r.*fields), &(missing.*fields), sizeof(r.*fields))), ...);
}

using RemarkRecord = SDecodedMetar;

// Each reset function names the fields its kind gives up when a report repeats it. A field added
// to a kind has to be listed in the matching function too, or the value from the repeat will stay.
// `restore` copies bytes because some of the fields are arrays, which cannot be assigned.
void resetTornadic(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::tornadicActivity, &RemarkRecord::tornadicBeginHour, &RemarkRecord::tornadicBeginMinute, &RemarkRecord::tornadicEndHour,
            &RemarkRecord::tornadicEndMinute, &RemarkRecord::tornadicLocation, &RemarkRecord::tornadicDirection);
}
void resetAutomated(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::autoStationType); }
void resetPeakWind(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::peakWindDirection, &RemarkRecord::peakWindSpeed, &RemarkRecord::peakWindHour, &RemarkRecord::peakWindMinute);
}
void resetWindShift(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::windShiftHour, &RemarkRecord::windShiftMinute); }
void resetTowerVisibility(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::towerVisibility); }
void resetSurfaceVisibility(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::surfaceVisibility); }
void resetVariableVisibility(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::variableVisibilityMin, &RemarkRecord::variableVisibilityMax);
}
void resetSecondSite(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::secondSiteVisibility, &RemarkRecord::secondSiteVisibilityLocation); }
void resetLightning(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::lightningOccasional, &RemarkRecord::lightningFrequent, &RemarkRecord::lightningContinuous,
            &RemarkRecord::lightningCloudToGround, &RemarkRecord::lightningInCloud, &RemarkRecord::lightningCloudToCloud, &RemarkRecord::lightningCloudToAir,
            &RemarkRecord::lightningDistant, &RemarkRecord::lightningAtAirport, &RemarkRecord::lightningVicinity, &RemarkRecord::lightningOverhead,
            &RemarkRecord::lightningDirection, &RemarkRecord::thunderstormVicinity);
}
void resetThunderstorm(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::thunderstormLocation, &RemarkRecord::thunderstormMovement); }
void resetVariableCeiling(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::variableCeilingMin, &RemarkRecord::variableCeilingMax); }
void resetCeilingSecondSite(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::ceilingSecondSiteHeight, &RemarkRecord::ceilingSecondSiteLocation);
}
void resetFalling(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::pressureFallingRapidly); }
void resetRising(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::pressureRisingRapidly); }
void resetSeaLevel(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::seaLevelPressure); }
// Restores both entries at once, as the field is the whole array.
void resetSpecialSky(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::specialSkyPhenomenon); }
void resetSector(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::sectorVisibilityDirection, &RemarkRecord::sectorVisibility); }
void resetHail(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::hail, &RemarkRecord::hailSize); }
void resetVirga(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::virga, &RemarkRecord::virgaDirection); }
void resetPartial(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::partialObscuration, &RemarkRecord::partialObscurationTenths); }
void resetCeiling(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::ceilingSensorOff, &RemarkRecord::ceilingHeight, &RemarkRecord::ceilingEstimated); }
void resetVariableSky(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::variableSkyLowCover, &RemarkRecord::variableSkyHighCover, &RemarkRecord::variableSkyHeight);
}
void resetObscuration(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::obscurationPhenomenon, &RemarkRecord::obscurationCover, &RemarkRecord::obscurationHeight);
}
void resetNoSpeci(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::noSpeci); }
void resetLast(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::lastReport); }
void resetCloudTypes(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::cloudTypeGroup, &RemarkRecord::lowCloudType, &RemarkRecord::middleCloudType, &RemarkRecord::highCloudType);
}
void resetSnowIncrease(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::snowIncrease, &RemarkRecord::snowDepthTotal); }
void resetSnowDepth(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::snowDepthGroup, &RemarkRecord::snowDepth); }
void resetSnowWater(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::snowWaterEquivalent); }
void resetSunshine(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::sunshineMinutes, &RemarkRecord::sunshineMissing); }
void resetHourly(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::precipHourly); }
void resetSixHour(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::precip6h); }
void resetDay(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::precip24h); }
void resetPrecise(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::temperaturePrecise, &RemarkRecord::dewPointPrecise); }
void resetMaximum(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::maxTemp6h); }
void resetMinimum(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::minTemp6h); }
void resetExtremes(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::maxTemp24h, &RemarkRecord::minTemp24h); }
void resetTendency(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::pressureTendency, &RemarkRecord::pressureChange); }
void resetWeatherSensor(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::presentWeatherSensorOff); }
void resetFreezingSensor(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::freezingRainSensorOff); }
void resetLightningSensor(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::lightningSensorOff); }
void resetMaintenance(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::maintenanceNeeded); }
void resetRvr(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::rvrMissing); }
void resetPrecipSensor(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::precipSensorOff); }
void resetVisno(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::visno, &RemarkRecord::visnoLocation); }
void resetChino(RemarkRecord& r, const RemarkRecord& m) { restore(r, m, &RemarkRecord::chino, &RemarkRecord::chinoLocation); }
void resetDvr(RemarkRecord& r, const RemarkRecord& m) {
    restore(r, m, &RemarkRecord::dvrVariable, &RemarkRecord::dvrBelow, &RemarkRecord::dvrAbove, &RemarkRecord::dvrValue, &RemarkRecord::dvrMax, &RemarkRecord::dvrMin);
}

// One row of the table that drives the decoding. The decoder gets the number of acceptances before
// this one, which the kinds with several entries use to choose theirs.
struct RemarkKind {
    RemarkOutcome (*decode)(const RemarkCursor&, SDecodedMetar&, int accepted);
    void (*reset)(SDecodedMetar&, const SDecodedMetar&);  // null: entries are only appended
    int resetAt;                                          // the acceptance from which it resets
};

// Order matters where kinds share a first word: the three VIS kinds, the CIG kinds, and TS, GS and
// GR, which `obscurationLayer` would also recognise. The place in the table is also the index into
// the acceptance counts. Two special sky groups are normal, so that kind resets at the third.
const RemarkKind kRemarkKinds[] = {
    {tornadicActivity, resetTornadic, 2},
    {automatedStation, resetAutomated, 2},
    {peakWind, resetPeakWind, 2},
    {windShift, resetWindShift, 2},
    {towerVisibility, resetTowerVisibility, 2},
    {surfaceVisibility, resetSurfaceVisibility, 2},
    {variableVisibility, resetVariableVisibility, 2},
    {secondSiteVisibility, resetSecondSite, 2},
    {lightning, resetLightning, 2},
    {thunderstormLocation, resetThunderstorm, 2},
    {weatherBeginEnd, nullptr, 0},
    {variableCeiling, resetVariableCeiling, 2},
    {ceilingSecondSite, resetCeilingSecondSite, 2},
    {pressureFalling, resetFalling, 2},
    {pressureRising, resetRising, 2},
    {seaLevelPressure, resetSeaLevel, 2},
    {specialSkyPhenomenon, resetSpecialSky, 3},
    {sectorVisibility, resetSector, 2},
    {hail, resetHail, 2},
    {virga, resetVirga, 2},
    {partialObscuration, resetPartial, 2},
    {ceiling, resetCeiling, 2},
    {variableSky, resetVariableSky, 2},
    {obscurationLayer, resetObscuration, 2},
    {noSpeci, resetNoSpeci, 2},
    {lastReport, resetLast, 2},
    {cloudTypes, resetCloudTypes, 2},
    {snowIncrease, resetSnowIncrease, 2},
    {snowDepth, resetSnowDepth, 2},
    {snowWater, resetSnowWater, 2},
    {sunshine, resetSunshine, 2},
    {hourlyPrecipitation, resetHourly, 2},
    {sixHourPrecipitation, resetSixHour, 2},
    {dayPrecipitation, resetDay, 2},
    {preciseTemperature, resetPrecise, 2},
    {sixHourMaximum, resetMaximum, 2},
    {sixHourMinimum, resetMinimum, 2},
    {dayExtremes, resetExtremes, 2},
    {pressureTendency, resetTendency, 2},
    {presentWeatherSensor, resetWeatherSensor, 2},
    {freezingRainSensor, resetFreezingSensor, 2},
    {lightningSensor, resetLightningSensor, 2},
    {maintenance, resetMaintenance, 2},
    {rvrMissing, resetRvr, 2},
    {precipitationSensor, resetPrecipSensor, 2},
    {visibilitySensor, resetVisno, 2},
    {ceilingSensor, resetChino, 2},
    {dispatchVisualRange, resetDvr, 2},
};

// Taken from the table itself, so the counters grow with it when a kind is added.
constexpr int kRemarkKindCount = static_cast<int>(sizeof kRemarkKinds / sizeof kRemarkKinds[0]);

}  // namespace

void decodeMetarRemarks(const char* const* tokens, SDecodedMetar& record) {
    int count = 0;
    while (tokens[count]) ++count;
    int start = 0;
    while (start < count && std::strcmp(tokens[start], "RMK") != 0) ++start;
    // The search stops at the first "RMK"; a later one is an ordinary token of the remarks.
    if (start == count) return;
    // A default record is the source of the missing values for the resets; it is built once and
    // never changed.
    static const SDecodedMetar missing{};
    int accepted[kRemarkKindCount] = {};
    // Starts after "RMK" but sees the whole table, so looking back from the first remark is within
    // range.
    RemarkCursor cursor{tokens, start + 1, count};
    while (cursor.position < count) {
        // At least one token is taken in each round, so the loop must come to an end.
        int consumed = 1;  // a token no kind takes is passed over
        for (int k = 0; k < kRemarkKindCount; ++k) {
            const RemarkKind& kind = kRemarkKinds[k];
            const RemarkOutcome outcome = kind.decode(cursor, record, accepted[k]);
            // The kind has already written its fields when it is counted, so the reset comes after
            // and wipes both the new and the earlier values. The count keeps growing: a third peak
            // wind is written and wiped again and cannot bring the fields back. The test for a
            // reset function covers `weatherBeginEnd`, whose row has none.
            if (outcome.accepted && ++accepted[k] >= kind.resetAt && kind.reset) kind.reset(record, missing);
            // Applies to tokens that were used up without being accepted as well, so a refused
            // group ends the search for this round.
            if (outcome.consumed) {
                consumed = outcome.consumed;
                break;
            }
        }
        cursor.position += consumed;
    }
}
