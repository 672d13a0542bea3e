// Writes the navigation database files from a hand-made table: a record a line, the database
// name, then tag=value pairs of its template's tags. Every file carries one fixed time, so the
// same table always gives the same bytes.
//
//   navdbgen <table> <output folder>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/navdb/dbwriter.h"

namespace {

constexpr std::int32_t kFixedTime = 1735689600;  // 1 January 2025, 00:00 UTC

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Degrees-minutes-seconds with the hemisphere letter last, or plain arc-seconds.
double arcSeconds(const std::string& text) {
    const char last = text.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (last != 'N' && last != 'S' && last != 'E' && last != 'W') return std::atof(text.c_str());
    int d = 0, m = 0;
    double s = 0;
    std::sscanf(text.c_str(), "%d-%d-%lf", &d, &m, &s);
    const double v = d * 3600.0 + m * 60.0 + s;
    return last == 'S' || last == 'W' ? -v : v;
}

bool isPosition(const char* tag) {
    const std::string t(tag, 4);
    return t.compare(1, 3, "lat") == 0 || t.compare(1, 3, "lon") == 0;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "navdbgen: %s\n", message.c_str());
    std::exit(1);
}

const SDBSchema* schemaNamed(const std::string& name) {
    for (const SDBSchema* s : allSchemas())
        if (name == s->name) return s;
    return nullptr;
}

void setField(const SDBSchema& schema, DBRecord& record, const std::string& tag, const std::string& value, int line) {
    const SDBFieldSpec* f = tag.size() == 4 ? schema.find(tag.c_str()) : nullptr;
    if (!f) fail("line " + std::to_string(line) + ": no field '" + tag + "' in " + schema.name);
    switch (f->type) {
        case 'D':
            setRecordDouble(schema, record, f->tag, isPosition(f->tag) ? arcSeconds(value) : std::atof(value.c_str()));
            break;
        case 'I':
            setRecordInt(schema, record, f->tag, static_cast<std::int32_t>(std::atol(value.c_str())));
            break;
        default:
            if (f->length == 1 && allDigits(value))
                setRecordInt(schema, record, f->tag, std::atoi(value.c_str()));
            else if ((int)value.size() > f->length)
                fail("line " + std::to_string(line) + ": '" + value + "' is longer than " + tag);
            else
                setRecordText(schema, record, f->tag, value);
    }
}

// The thresholds half the length either side of the centre along the true heading.
void placeRunway(DBRecord& r, const std::map<std::string, std::string>& pseudo, int line) {
    const SDBSchema& s = runwaySchema();
    if (!pseudo.count("@lat") || !pseudo.count("@lon"))
        fail("line " + std::to_string(line) + ": a runway needs @lat and @lon");
    const double elevation = pseudo.count("@elv") ? std::atof(pseudo.at("@elv").c_str()) : 0.0;
    const SPosition centre = makePosition(arcSeconds(pseudo.at("@lat")), arcSeconds(pseudo.at("@lon")), elevation);
    const auto* lengthField = s.find("rlen");
    const auto* headingField = s.find("bthd");
    std::int32_t length = 0;
    std::memcpy(&length, r.data() + lengthField->offset, 4);
    double heading = 0;
    std::memcpy(&heading, r.data() + headingField->offset, 8);
    SPosition base, recip;
    base.setFromCourseDistance(centre, length / 2.0, (heading + 180.0) * M_PI / 180.0);
    recip.setFromCourseDistance(centre, length / 2.0, heading * M_PI / 180.0);
    setRecordDouble(s, r, "blat", base.latitude);
    setRecordDouble(s, r, "blon", base.longitude.value);
    setRecordDouble(s, r, "rlat", recip.latitude);
    setRecordDouble(s, r, "rlon", recip.longitude.value);
    setRecordDouble(s, r, "rthd", heading + 180.0 >= 360.0 ? heading - 180.0 : heading + 180.0);
    setRecordInt(s, r, "belv", static_cast<std::int32_t>(elevation));
    setRecordInt(s, r, "relv", static_cast<std::int32_t>(elevation));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage: navdbgen <table> <output folder>");
    std::ifstream in(argv[1]);
    if (!in) fail(std::string("cannot read ") + argv[1]);
    std::map<std::string, std::vector<DBRecord>> records;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        const std::size_t space = text.find_first_of(" \t");
        const std::string name = text.substr(0, space);
        const SDBSchema* schema = schemaNamed(name);
        if (!schema) fail("line " + std::to_string(line) + ": no database '" + name + "'");
        DBRecord record = newRecord(*schema);
        std::map<std::string, std::string> pseudo;
        std::size_t at = space == std::string::npos ? text.size() : space;
        while (at < text.size()) {
            std::size_t end = text.find(';', at);
            if (end == std::string::npos) end = text.size();
            const std::string pair = trim(text.substr(at, end - at));
            at = end + 1;
            if (pair.empty()) continue;
            const std::size_t eq = pair.find('=');
            if (eq == std::string::npos) fail("line " + std::to_string(line) + ": '" + pair + "' is not tag=value");
            const std::string tag = trim(pair.substr(0, eq)), value = trim(pair.substr(eq + 1));
            if (tag[0] == '@')
                pseudo[tag] = value;
            else
                setField(*schema, record, tag, value, line);
        }
        if (schema == &runwaySchema()) placeRunway(record, pseudo, line);
        records[name].push_back(record);
    }
    std::filesystem::create_directories(argv[2]);
    for (const SDBSchema* schema : allSchemas()) {
        std::vector<DBRecord>& list = records[schema->name];
        sortByMasterKey(*schema, list);
        // A key that begins another would be found by the other's prefix searches.
        const char* keyTag = schema->fields.front().tag;
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const std::string a = recordFieldText(*schema, list[i], keyTag);
            const std::string b = recordFieldText(*schema, list[i + 1], keyTag);
            if (b.compare(0, a.size(), a) == 0)
                fail(std::string(schema->name) + ": key '" + a + "' begins key '" + b + "'");
        }
        if (!writeDatabase(argv[2], *schema, list, kFixedTime)) fail(std::string("cannot write ") + schema->name);
    }
    return 0;
}
