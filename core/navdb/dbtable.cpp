/*
 * Turns the text table into records and writes them out as database files. readNavTable cuts a
 * line into a schema name and tag=value pairs, setField converts a value by the type of its field,
 * and placeRunway then works out both runway ends from the centre. writeNavTables takes the same
 * map, sorts each list and checks its keys before handing it to writeDatabase. A fault stops
 * either function at once, and records already read or files already written stay.
 */
#include "core/navdb/dbtable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/math/position.h"

namespace {

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Text that does not start with a number gives 0, and so do nan, inf and values too large for a
// double, so the result is finite whatever the table holds.
double number(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

// Degrees-minutes-seconds with the hemisphere letter last, or plain arc-seconds.
double arcSeconds(const std::string& text) {
    const char last = text.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (last != 'N' && last != 'S' && last != 'E' && last != 'W') return number(text);
    // Parts that are not given stay 0, so 47N is 47 * 3600 = 169200 arc-seconds. 33-30-00.0S is
    // 118800 + 1800, negated to -120600.
    int d = 0, m = 0;
    double s = 0;
    std::sscanf(text.c_str(), "%d-%d-%lf", &d, &m, &s);
    if (!std::isfinite(s)) s = 0;
    const double v = d * 3600.0 + m * 60.0 + s;
    return last == 'S' || last == 'W' ? -v : v;
}

// Clamps to 32 bits instead of wrapping: 3000000000 becomes 2147483647.
std::int32_t integer(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

bool isPosition(const char* tag) {
    const std::string t(tag, 4);
    return t.compare(1, 3, "lat") == 0 || t.compare(1, 3, "lon") == 0;
}

// Decides whether a one-byte field is given as a number: 5 is stored as the byte 5, while Y is
// stored as its letter.
bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

const SDBSchema* schemaNamed(const std::string& name) {
    for (const SDBSchema* s : allSchemas())
        if (name == s->name) return s;
    return nullptr;
}

bool setField(const SDBSchema& schema, DBRecord& record, const std::string& tag, const std::string& value,
              std::string& error) {
    // find compares four characters, so without the length check a longer tag such as akeyX would
    // pass for akey.
    const SDBFieldSpec* f = tag.size() == 4 ? schema.find(tag.c_str()) : nullptr;
    if (!f) {
        error = "no field '" + tag + "' in " + schema.name;
        return false;
    }
    switch (f->type) {
        case 'D':
            setRecordDouble(schema, record, f->tag, isPosition(f->tag) ? arcSeconds(value) : number(value));
            break;
        case 'I':
            setRecordInt(schema, record, f->tag, integer(value));
            break;
        default:
            if (f->length == 1 && allDigits(value)) {
                setRecordInt(schema, record, f->tag, integer(value));
            } else if (static_cast<int>(value.size()) > f->length) {
                error = "'" + value + "' is longer than " + tag;
                return false;
            } else {
                setRecordText(schema, record, f->tag, value);
            }
    }
    return true;
}

// Copied bytewise because fields are packed and may be unaligned: bthd starts at byte 83. The tag
// must be in the schema, as the result of find is used directly.
double fieldDouble(const SDBSchema& s, const DBRecord& r, const char* tag) {
    double v = 0;
    std::memcpy(&v, r.data() + s.find(tag)->offset, 8);
    return v;
}

std::int32_t fieldInt(const SDBSchema& s, const DBRecord& r, const char* tag) {
    std::int32_t v = 0;
    std::memcpy(&v, r.data() + s.find(tag)->offset, 4);
    return v;
}

// The thresholds half the length either side of the centre along the true heading.
bool placeRunway(DBRecord& r, const std::map<std::string, std::string>& pseudo, std::string& error) {
    // The whole line has been read by now, so bthd and rlen may stand anywhere in it, and any
    // blat, blon, rlat, rlon, rthd, belv or relv from the table is overwritten. A missing bthd or
    // rlen counts as 0.
    const SDBSchema& s = runwaySchema();
    if (!pseudo.count("@lat") || !pseudo.count("@lon")) {
        error = "a runway needs @lat and @lon";
        return false;
    }
    const double elevation = pseudo.count("@elv") ? number(pseudo.at("@elv")) : 0.0;
    const SPosition centre = makePosition(arcSeconds(pseudo.at("@lat")), arcSeconds(pseudo.at("@lon")), elevation);
    const double length = fieldInt(s, r, "rlen");
    // For bthd 90 and rlen 6076 the b end lies 3038 from the centre on course 270 and the r end
    // 3038 on course 90, and rthd becomes 270. A bthd of 270 would give 450, which is brought back
    // to 90.
    const double heading = std::fmod(fieldDouble(s, r, "bthd"), 360.0);
    SPosition base, recip;
    base.setFromCourseDistance(centre, length / 2.0, (heading + 180.0) * M_PI / 180.0);
    recip.setFromCourseDistance(centre, length / 2.0, heading * M_PI / 180.0);
    setRecordDouble(s, r, "blat", base.latitude);
    setRecordDouble(s, r, "blon", base.longitude.value);
    setRecordDouble(s, r, "rlat", recip.latitude);
    setRecordDouble(s, r, "rlon", recip.longitude.value);
    setRecordDouble(s, r, "rthd", heading + 180.0 >= 360.0 ? heading - 180.0 : heading + 180.0);
    // The fraction is dropped, so 1480.6 gives 1480. Clamping first keeps the cast to long long
    // within range.
    setRecordInt(s, r, "belv",
                 integer(std::to_string(static_cast<long long>(std::fmax(std::fmin(elevation, 1e9), -1e9)))));
    setRecordInt(s, r, "relv", fieldInt(s, r, "belv"));
    return true;
}

}  // namespace

bool readNavTable(std::istream& in, std::map<std::string, std::vector<DBRecord>>& records, std::string& error) {
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line) + ": " + what;
            return false;
        };
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        const std::size_t space = text.find_first_of(" \t");
        const std::string name = text.substr(0, space);
        const SDBSchema* schema = schemaNamed(name);
        if (!schema) return fail("no database '" + name + "'");
        DBRecord record = newRecord(*schema);
        std::map<std::string, std::string> pseudo;
        std::size_t at = space == std::string::npos ? text.size() : space;
        // Empty pairs are skipped, so a trailing or doubled ';' is accepted. The first '=' splits
        // a pair, which lets a value contain further '=' signs but no ';'.
        while (at < text.size()) {
            std::size_t end = text.find(';', at);
            if (end == std::string::npos) end = text.size();
            const std::string pair = trim(text.substr(at, end - at));
            at = end + 1;
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) return fail("'" + pair + "' is not tag=value");
            const std::string tag = trim(pair.substr(0, eq)), value = trim(pair.substr(eq + 1));
            if (tag[0] == '@') {
                pseudo[tag] = value;
            } else if (!setField(*schema, record, tag, value, error)) {
                return fail(error);
            }
        }
        if (schema == &runwaySchema() && !placeRunway(record, pseudo, error)) return fail(error);
        records[name].push_back(std::move(record));
    }
    return true;
}

bool writeNavTables(const std::string& folder, std::map<std::string, std::vector<DBRecord>>& records, std::int32_t time,
                    std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    for (const SDBSchema* schema : allSchemas()) {
        // Indexing the map adds an empty list for a database the table never named, so it still
        // gets its files, with no records.
        std::vector<DBRecord>& list = records[schema->name];
        sortByMasterKey(*schema, list);
        // A key that begins another would be found by the other's prefix searches.
        const char* keyTag = schema->fields.front().tag;
        // After sorting, keys that share a beginning stand side by side, so comparing neighbours
        // is enough. Equal keys are refused too, and so is an empty key followed by any other.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const std::string a = recordFieldText(*schema, list[i], keyTag);
            const std::string b = recordFieldText(*schema, list[i + 1], keyTag);
            if (b.compare(0, a.size(), a) == 0) {
                error = std::string(schema->name) + ": key '" + a + "' begins key '" + b + "'";
                return false;
            }
        }
        if (!writeDatabase(folder, *schema, list, time)) {
            error = std::string("cannot write ") + schema->name;
            return false;
        }
    }
    return true;
}
