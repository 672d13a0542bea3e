// Weather from files: METAR collection files read report by report and placed at their
// stations, and weather files in the tagged stream form.
#include "core/weather/weatherfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "core/base/stream.h"
#include "core/weather/metar.h"
#include "core/weather/metarfilter.h"
#include "core/weather/stationdb.h"
#include "core/weather/weather.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

namespace {

// 30 statute miles: a report gives its weather to every observation this near its station.
constexpr float kReportReach = 158400.0f;

bool isMetarBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0;
}

// dddd/dd/dd: only the first ten characters count (checked in order: none past the end).
bool isDateWord(const char* w) {
    for (int i = 0; i < 10; ++i) {
        const bool slash = i == 4 || i == 7;
        if (slash ? w[i] != '/' : !(w[i] >= '0' && w[i] <= '9')) return false;
    }
    return true;
}

std::int32_t leadingNumber(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    return static_cast<std::int32_t>(v < -99999 ? -99999 : v > 99999 ? 99999 : v);
}

const char* skipMetarBlanks(const char* text) {
    while (*text && isMetarBlank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

bool isValidReportDate(const CQelTime& t) {
    return t.year > 0 && t.month >= 0 && t.month <= 11 && t.day >= 0 && t.day < CQelTime::daysInMonth(t.month, t.year);
}

}  // namespace

void readWord(CInStream& file, char (&word)[kMetarWordSize]) {
    std::size_t n = 0;
    int c = file.peek();
    while (c >= 0 && isMetarBlank(c)) {
        file.getc();
        c = file.peek();
    }
    while (c >= 0 && !isMetarBlank(c) && n < kMetarWordSize - 1) {
        word[n++] = static_cast<char>(file.getc());
        c = file.peek();
    }
    word[n] = 0;
}

// ---- the report reader ----

void CMetarReportReader::append(const char* text) {
    const std::size_t room = kMetarReportSize - 1 - length_;
    const std::size_t n = std::min(std::strlen(text), room);
    std::memcpy(report_ + length_, text, n);
    length_ += n;
    report_[length_] = 0;
}

void CMetarReportReader::readLineRest(char (&line)[256]) {
    std::size_t n = readLine(file_, line, static_cast<int>(sizeof line)) > 0 ? std::strlen(line) : 0;
    while (n > 0 && isMetarBlank(static_cast<unsigned char>(line[n - 1]))) --n;
    line[n] = 0;
}

bool CMetarReportReader::next() {
    char word[kMetarWordSize];
    char line[256];
    for (;;) {
        readWord(file_, word);
        if (!word[0]) return false;
        if (!isDateWord(word)) break;
        year = leadingNumber(word);
        month = leadingNumber(word + 5);
        day = leadingNumber(word + 8);
        readLineRest(line);
        const char* clock = skipMetarBlanks(line);
        hour = leadingNumber(clock);
        const char* colon = std::strchr(clock, ':');
        minute = colon ? leadingNumber(colon + 1) : 0;
    }
    length_ = 0;
    report_[0] = 0;
    append(word);
    // The rest of the word's line, then every line that begins with white space (an empty
    // line is an empty one), each joined by one blank.
    for (int lines = -1;; ++lines) {
        if (lines >= 0) {
            const int c = file_.peek();
            if (c < 0 || !isMetarBlank(c)) break;
        }
        if (lines == kMostMetarContinuationLines) {
            overlong_ = true;
            return false;
        }
        readLineRest(line);
        const char* rest = skipMetarBlanks(line);
        if (!*rest) continue;
        append(" ");
        append(rest);
    }
    return true;
}

// ---- the weather ----

namespace {

// The observations by station ID while one file is read: the tree finds an ID only by looking
// at every observation. During the read only the reports themselves change the IDs (a new
// observation takes its report's), so the index stays true. An ID that more than one
// observation holds is left to the tree, which answers with the first in its own order.
class CStationIndex {
public:
    explicit CStationIndex(const CWOMasterTree& tree) : tree_(tree) {
        byId_.reserve(tree.allObservations.size() * 2 + 64);
        for (CWeatherObservation* o : tree.allObservations) add(o);
    }

    CWeatherObservation* find(const char* id) const {
        const auto found = byId_.find(key(id));
        if (found == byId_.end()) return nullptr;
        return found->second ? found->second : tree_.findById(id);
    }

    void add(CWeatherObservation* o) {
        const auto [at, added] = byId_.try_emplace(key(o->status.stationId), o);
        if (!added) at->second = nullptr;  // shared: the tree decides
    }

private:
    // The first five characters up to a NUL, as the tree compares them.
    static std::uint64_t key(const char* id) {
        std::uint64_t k = 0;
        for (int i = 0; i < 5 && id[i]; ++i) k |= std::uint64_t{static_cast<unsigned char>(id[i])} << (8 * i);
        return k;
    }

    const CWOMasterTree& tree_;
    std::unordered_map<std::uint64_t, CWeatherObservation*> byId_;
};

bool applyMetarReport(CWeather& weather, const SDecodedMetar& record, const CQelTime& time,
                      CWeatherStationDatabase& stations, CStationIndex* index) {
    CWOMasterTree& tree = weather.observationTree;
    // A report that cannot be dated or placed changes nothing, not even an earlier report
    // of its station.
    if (!isValidReportDate(time)) return false;
    char id[sizeof record.stationId + 1] = {};
    std::memcpy(id, record.stationId, sizeof record.stationId);
    CWeatherStationEntry station;
    if (!stations.lookup(id, station)) return false;
    CWeatherObservation* o = index ? index->find(id) : tree.findById(id);
    bool made = false;
    if (!o) {
        o = new (std::nothrow) CWeatherObservation;
        if (!o) {
            GTFO("Can't allocate memory for new weather observation");
            return false;
        }
        copyPosition(o->position, station.position);
        if (!tree.insert(o)) {
            delete o;
            return false;
        }
        made = true;
    } else if (o->position.differs(station.position)) {
        // Moved to its station, so the tree finds it there.
        const SPosition before = o->position;
        tree.remove(o);
        copyPosition(o->position, station.position);
        if (!tree.insert(o)) {
            copyPosition(o->position, before);
            tree.insert(o);
            return false;
        }
    }
    // The phenomena are the report's: rain stops when a report no longer gives it.
    o->status.phenomena = 0;
    o->status.setFromMetar(record);
    if (made && index) index->add(o);
    o->time.setTime(time.hour, time.minute, 0, 0);
    o->time.setDate(time.month + 1, time.day + 1, time.year);
    o->positionKnown = true;
    o->statusKnown = true;
    weather.setWeatherAround(o->status, o->position, kReportReach, kReportReach, 0, true);
    return true;
}

}  // namespace

bool CWeather::applyMetar(const SDecodedMetar& record, const CQelTime& time, CWeatherStationDatabase& stations) {
    return applyMetarReport(*this, record, time, stations, nullptr);
}

bool CWeather::readMetarFile(const char* fileName) {
    CInStreamFile file;
    if (!fileName || !file.open("", fileName, 0)) return false;
    CWeatherStationDatabase stations;
    CStationIndex index(observationTree);
    CMetarReportReader reader(file);
    while (reader.next()) {
        SDecodedMetar record;
        if (decodeMetar(reader.text(), record) != 0) continue;
        CQelTime time;
        time.setTime(reader.hour, reader.minute, 0, 0);
        time.setDate(reader.month, reader.day, reader.year);
        applyMetarReport(*this, record, time, stations, &index);
    }
    return !reader.overlong();
}

bool CWeather::loadObservations(const char* fileName, bool resetFirst) {
    char name[256] = {};
    std::snprintf(name, sizeof name, "%s", fileName ? fileName : "");
    filterMetarFile(name, sizeof name);
    // A file that is not there changes nothing: not even the reset is made.
    if (!name[0] || !fileExists("", name)) return false;
    if (resetFirst)
        for (CWeatherObservation* o : observationTree.allObservations) o->reset();
    const bool read = readMetarFile(name);
    reattachAll();
    return read;
}

bool CWeather::loadWeatherFile(const char* fileName) {
    CPodFileStream file("metar", fileName, "rb", "wthr", CStream::kTextMode);
    if (!file.isOpen()) return false;
    readFrom(file, 1);
    return true;
}
