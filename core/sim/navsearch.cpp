// The searches over the navigation-data manager's lists. Each takes the mark of the list it
// walks; a found record is handed out with a new reference.
#include <cmath>
#include <cstring>

#include "core/math/units.h"
#include "core/navdb/database.h"
#include "core/sim/navdatamanager.h"
#include "platform/random.h"

namespace {

// Upper bound on the draws in pickFromLoaded and pickMajorAirport, so a random pick ends even when
// no airport qualifies.
constexpr int kMaxDraws = 101;

// Holds 100 entries, indices 0 to 99. The draw in pickMajorAirport scales by 99 to match, so a
// change of size must change that factor too. Codes of three and of four letters are mixed, so an
// entry has to be compared with both identifiers of an airport.
const char* const kMajorAirports[100] = {
    "ORD",  "ATL",  "DFW",  "LAX",  "EGLL", "RJTT", "SFO",  "EDAF", "RKSS", "LFPG", "DEN",  "MIA",  "EHAM",
    "DTW",  "JFK",  "EWR",  "PHX",  "LAS",  "MSP",  "VHHH", "IAH",  "STL",  "MCO",  "EGKK", "CYYZ", "RJAA",
    "BOS",  "WSSS", "VTBD", "LFPB", "LIRA", "SEA",  "HNL",  "LEMD", "CLT",  "PHL",  "LGA",  "SLC",  "PIT",
    "YSSY", "CVG",  "RJBB", "LSZH", "EDDM", "RJFF", "RJCJ", "RCTP", "WMKK", "DCA",  "ESSA", "LEBL", "CYVR",
    "SAN",  "LIML", "WIII", "YMML", "RJOO", "IAD",  "TPA",  "PDX",  "FLL",  "CLE",  "RCKH", "MCI",  "LGAT",
    "YBBN", "MEM",  "EIDW", "SJC",  "RJNN", "RKPK", "ROAH", "MDW",  "RKPC", "OAK",  "MSY",  "EDDT", "EDDH",
    "EFHK", "HOU",  "BNA",  "CYYC", "LFMN", "NZAA", "IND",  "SMF",  "SAT",  "RNO",  "CYUL", "DAL",  "RDU",
    "EDDV", "EGKK", "LOWI", "EBBR", "EKCH", "OKC",  "BWI",  "ABQ",  "RIC"};

// A mask of 0 accepts every kind; otherwise one shared bit is enough. Type 17 passes mask 1 (17 &
// 1 = 1) but not mask 8 (17 & 8 = 0).
bool kindAccepted(std::uint32_t type, std::uint32_t mask) { return mask == 0 || (type & mask) != 0; }

// The nearest-so-far rule: the first candidate, or one strictly nearer.
bool takes(double distance, double best) { return best < 0.0 || distance < best; }

// All three limits must hold, and the limits themselves pass: 8000 by 150 qualifies. The surface
// counts when either of its two low bits is set. The runway must not be null; callers check that
// first.
bool qualifiesAsJet(const CRunway* runway) {
    return runway->length >= 8000.0f && runway->width >= 150.0f && (runway->surfaceType & 3) != 0;
}

// Looks at the best runway alone, so an ILS on another runway of the airport does not count.
// Without the requirement an airport passes even with no best runway.
bool passesILS(const CAirport& airport, int requireILS) {
    return !requireILS || (airport.bestRunway && airport.bestRunway->hasILS());
}

// The null check of bestRunway has to stand before qualifiesAsJet, which reads through the
// pointer. The excluded airport is recognised by address, so it must be the listed record itself
// and not a copy of it.
bool jetTest(const CAirport& airport, int requireILS, const CAirport* excluded) {
    return passesILS(airport, requireILS) && airport.bestRunway && qualifiesAsJet(airport.bestRunway) &&
           airport.iconFlag && &airport != excluded;
}
// Needs no runway at all unless an ILS is required.
bool anyTest(const CAirport& airport, int requireILS, const CAirport* excluded) {
    return passesILS(airport, requireILS) && &airport != excluded;
}
// Accepts ownership 3, 4 and 5, both ends included.
bool ownershipTest(const CAirport& airport, int requireILS, const CAirport* excluded) {
    return passesILS(airport, requireILS) && airport.ownership >= 3 && airport.ownership <= 5 && &airport != excluded;
}

// One identifier of sufficient length is enough. With a minimum of 4, an airport with a
// three-letter facilityId still passes through a four-letter icaoId. A minimum of 0 or less
// accepts an airport without identifiers.
bool identifierLongEnough(const CAirport& airport, int minimum) {
    return minimum <= 0 || airport.icaoId.length() >= minimum || airport.facilityId.length() >= minimum;
}

// The nearest-so-far rule over many candidates. The distance grows with the haversine term
// h alone, so a candidate whose h is not below the best one's cannot be strictly nearer and
// is passed over at the cost of h; any other is measured in full and taken by its distance,
// exactly as a full measure of every candidate would decide.
class CNearest {
public:
    // The position is kept by reference and must outlive this object. cosLatA_ is computed from
    // latA_, so latA_ has to stay declared before it: members are initialised in the order of
    // declaration.
    explicit CNearest(const SPosition& from)
        : from_(from), latA_(from.latitude * RADIANS_PER_ARCSEC), cosLatA_(std::cos(latA_)) {}

    bool offer(const SPosition& p) { return offer(p.latitude, p.longitude.value, p); }
    // The place's latitude and longitude given apart (from a mirror), p read only when measured.
    bool offer(double latitude, double longitude, const SPosition& p) {
        // Latitudes and longitudes arrive in seconds of arc and are turned into radians for the
        // sines.
        const double latB = latitude * RADIANS_PER_ARCSEC;
        const double dLon = (from_.longitude.value - longitude) * RADIANS_PER_ARCSEC;
        const double sLat = std::sin((latA_ - latB) * 0.5);
        // The sine is squared below, so a longitude difference across the 180 degree meridian
        // needs no wrapping: 359 degrees gives the same square as 1 degree.
        const double sLon = std::sin(dLon * 0.5);
        const double h = sLat * sLat + cosLatA_ * std::cos(latB) * sLon * sLon;
        // The test of best_ lets the first candidate through; bestH_ is still 0 then and would
        // turn it away. An equal h is dropped as well, which keeps the earliest of several records
        // at one place.
        if (best_ >= 0.0 && !(h < bestH_)) return false;
        const double d = greatCircleDistance(from_, p);
        if (!takes(d, best_)) return false;
        best_ = d;
        // Stored together with best_, so that both always describe the same place. If one moved
        // alone, the shortcut above would compare with the wrong candidate.
        bestH_ = h;
        return true;
    }
    // Stays -1 until a candidate has been taken, and the searches report that value as the
    // distance when nothing matched.
    double best() const { return best_; }

private:
    const SPosition& from_;
    double latA_;
    double cosLatA_;
    double best_ = -1.0;
    double bestH_ = 0.0;
};

// The whole part fills the upper 32 bits and the fraction the lower 32, so two keys are equal just
// when both parts are. Whole 1 with fraction 2 gives 0x100000002.
std::uint64_t frequencyKey(const CFreq& f) { return static_cast<std::uint64_t>(f.whole) << 32 | f.fraction; }

// Lets the searches accept a null distance pointer from callers who do not want the value.
void setDistance(double* out, double value) {
    if (out) *out = value;
}

}  // namespace

// Keeps the fields the navaid searches compare in parallel arrays, where one index means one
// record throughout. It is rebuilt when the change counter or the record count differs from the
// last build. The items are plain pointers without references of their own, so the searches call
// this after marking the list busy and use the result under that mark.
const CNavDataManager::SSearchMirror& CNavDataManager::navaidMirror() {
    SSearchMirror& m = navaidMirror_;
    if (m.madeAt == navaidChanges_.changes && m.items.size() == navaids.count()) return m;
    m.madeAt = navaidChanges_.changes;
    const std::uint32_t count = navaids.count();
    // The list counts from 1 and the mirror from 0, hence the + 1: items[0] is the record that
    // navaids.at(1) returns. List order is kept, which the earliest-of-equals rule relies on.
    m.items.assign(navaids.array()->items() + 1, navaids.array()->items() + 1 + count);
    m.latitude.resize(count);
    m.longitude.resize(count);
    m.kind.resize(count);
    m.frequency.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* navaid = static_cast<const CNavaid*>(m.items[i]);
        m.latitude[i] = navaid->position.latitude;
        m.longitude[i] = navaid->position.longitude.value;
        m.kind[i] = navaid->type;
        m.frequency[i] = frequencyKey(navaid->frequency);
    }
    return m;
}

// Works like navaidMirror but fills neither kind nor frequency, so an airport search must not
// index those two arrays.
const CNavDataManager::SSearchMirror& CNavDataManager::airportMirror() {
    SSearchMirror& m = airportMirror_;
    if (m.madeAt == airportChanges_.changes && m.items.size() == airports.count()) return m;
    m.madeAt = airportChanges_.changes;
    const std::uint32_t count = airports.count();
    m.items.assign(airports.array()->items() + 1, airports.array()->items() + 1 + count);
    m.latitude.resize(count);
    m.longitude.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* airport = static_cast<const CAirport*>(m.items[i]);
        m.latitude[i] = airport->position().latitude;
        m.longitude[i] = airport->position().longitude.value;
    }
    return m;
}

// Filters by kind on the mirror and leaves the comparison to CNearest. With no match it returns
// null and sets the distance to -1. The caller releases a returned record.
CNavaid* CNavDataManager::findNearestNavaid(const SPosition& position, double* distance, std::uint32_t kindMask) {
    Busy busy(*this, kNavaidsBusy);
    CNavaid* found = nullptr;
    CNearest nearest(position);
    const SSearchMirror& m = navaidMirror();
    const std::size_t count = m.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Tested before the offer, so a record of an unwanted kind can never become the best one
        // and shut out a farther, wanted one.
        if (!kindAccepted(m.kind[i], kindMask)) continue;
        auto* navaid = static_cast<CNavaid*>(m.items[i]);
        if (nearest.offer(m.latitude[i], m.longitude[i], navaid->position)) found = navaid;
    }
    setDistance(distance, nearest.best());
    return found ? found->retain() : nullptr;
}

// Same walk as findNearestNavaid with the frequency tested first; that turns most work into one
// integer comparison per record when few records share the frequency.
CNavaid* CNavDataManager::findNearestNavaidOnFrequency(const SPosition& position, const CFreq& frequency,
                                                       double* distance, std::uint32_t kindMask) {
    Busy busy(*this, kNavaidsBusy);
    CNavaid* found = nullptr;
    CNearest nearest(position);
    const SSearchMirror& m = navaidMirror();
    const std::size_t count = m.items.size();
    // Compared as one word: the equality asks the same two parts.
    const std::uint64_t key = frequencyKey(frequency);
    const std::uint64_t* keys = m.frequency.data();
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] != key) continue;
        if (!kindAccepted(m.kind[i], kindMask)) continue;
        auto* navaid = static_cast<CNavaid*>(m.items[i]);
        if (nearest.offer(m.latitude[i], m.longitude[i], navaid->position)) found = navaid;
    }
    setDistance(distance, nearest.best());
    return found ? found->retain() : nullptr;
}

// Tracks the two nearest stations on the frequency. If both belong to one airport, the farther of
// the two answers; otherwise the nearest does. With one airport's stations at 3 and 5 miles and
// another's at 9, the one at 5 is returned.
CILS* CNavDataManager::findNearestILSOnFrequency(const SPosition& position, const CFreq& frequency, double* distance) {
    Busy busy(*this, kILSBusy);
    CILS* nearest = nullptr;
    CILS* runnerUp = nullptr;
    double best = -1.0, second = -1.0;
    for (std::uint32_t i = 1; i <= ilsList.count(); ++i) {
        CILS* ils = ilsList.at(i);
        if (!(ils->frequency == frequency)) continue;
        const double d = greatCircleDistance(position, ils->position);
        if (takes(d, best)) {
            // The displaced nearest becomes the runner-up, so the outcome does not depend on list
            // order: 5 then 3 ends with the same pair as 3 then 5.
            if (nearest) {
                runnerUp = nearest;
                second = best;
            }
            nearest = ils;
            best = d;
        } else if (!runnerUp || d < second) {
            runnerUp = ils;
            second = d;
        }
    }
    setDistance(distance, best);
    if (!nearest) return nullptr;
    // The runner-up is the second nearest of all airports. With one airport at 3 and 5 miles and
    // another at 4, the runner-up belongs to the other airport and the nearest, at 3, answers. Two
    // stations equally far also leave the first one as the answer.
    if (runnerUp && std::strcmp(runnerUp->airportKey.text(), nearest->airportKey.text()) == 0 &&
        runnerUp->frequency == nearest->frequency && second > best) {
        // Replaces the distance written above, so that it belongs to the record returned.
        setDistance(distance, second);
        return runnerUp->retain();
    }
    return nearest->retain();
}

// Continues a search from the best distance and record passed in, which lets a caller chain
// several lists. The two must agree: best is negative exactly while found is null, since the merge
// branch reads found whenever a candidate is not taken. The result carries no new reference; the
// caller marks the list busy and retains.
CComm* CNavDataManager::findComm(CCommList& list, const SPosition& position, const CFreq& frequency, double& best,
                                 CComm* found, std::uint32_t* merge) {
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        CComm* comm = list.at(i);
        for (const CFreq& f : comm->frequencies) {
            // A slot with an out-of-range frequency is passed over even if it equals the one asked
            // for.
            if (!f.isInRange() || !(f == frequency)) continue;
            const double d = greatCircleDistance(position, comm->position);
            if (takes(d, best)) {
                best = d;
                found = comm;
                // A new nearest station starts with no merged flags, so services gathered for the
                // station it displaces, perhaps at another airport, do not stick to it.
                if (merge) *merge = 0;
            } else if (merge && std::strcmp(comm->airportKey.text(), found->airportKey.text()) == 0) {
                *merge |= comm->flags;
            }
        }
    }
    return found;
}

// Both searches share best and found, so a centre replaces an airport station only when strictly
// nearer; at equal distance the airport station stays. Each list is marked busy just for its own
// walk.
CComm* CNavDataManager::findNearestCommOnFrequency(const SPosition& position, const CFreq& frequency,
                                                   double* distance) {
    double best = -1.0;
    CComm* found = nullptr;
    {
        Busy busy(*this, kAirportCommsBusy);
        found = findComm(airportComms, position, frequency, best, found, nullptr);
    }
    {
        Busy busy(*this, kCenterCommsBusy);
        found = findComm(centerComms, position, frequency, best, found, nullptr);
    }
    setDistance(distance, best);
    return found ? found->retain() : nullptr;
}

// The nearest station is returned as a new object whose flags also hold those gathered by findComm
// from the same airport on this frequency. The caller owns the copy and releases it, as with a
// shared record.
CComm* CNavDataManager::findCommByFrequency(const SPosition& position, const CFreq& frequency, double* distance) {
    Busy busy(*this, kAirportCommsBusy);
    double best = -1.0;
    std::uint32_t merge = 0;
    CComm* found = findComm(airportComms, position, frequency, best, nullptr, &merge);
    setDistance(distance, best);
    if (!found) return nullptr;
    // A copy carries the merged services: the shared record stays as the database gave it.
    auto* copy = new CComm;
    copy->assign(*found);
    copy->flags = found->flags | merge;
    return copy;
}

// Passes no merge target, so the shared record itself is returned with its own flags.
CComm* CNavDataManager::findCenterByFrequency(const SPosition& position, const CFreq& frequency, double* distance) {
    Busy busy(*this, kCenterCommsBusy);
    double best = -1.0;
    CComm* found = findComm(centerComms, position, frequency, best, nullptr, nullptr);
    setDistance(distance, best);
    return found ? found->retain() : nullptr;
}

// With a minimum identifier length above 0, airports whose two identifiers are both shorter are
// left out before distance is considered, so a farther airport can answer.
CAirport* CNavDataManager::findNearestAirport(const SPosition& position, double* distance, int minimumIdLength) {
    Busy busy(*this, kAirportsBusy);
    CAirport* found = nullptr;
    const SSearchMirror& m = airportMirror();
    const std::size_t count = m.items.size();
    CNearest nearest(position);
    for (std::size_t i = 0; i < count; ++i) {
        auto* airport = static_cast<CAirport*>(m.items[i]);
        if (minimumIdLength > 0 && !identifierLongEnough(*airport, minimumIdLength)) continue;
        if (nearest.offer(m.latitude[i], m.longitude[i], airport->position())) found = airport;
    }
    setDistance(distance, nearest.best());
    return found ? found->retain() : nullptr;
}

// Finds the nearest airport with at least one runway long enough. Only the value 1 for anySurface
// lifts the surface condition; any other value asks for one of the two low surface bits. Length
// and surface must be met by the same runway.
CAirport* CNavDataManager::findNearestAirportWithRunway(const SPosition& position, float minimumLength, int anySurface,
                                                        int minimumIdLength) {
    Busy busy(*this, kAirportsBusy);
    CAirport* found = nullptr;
    double best = -1.0;
    for (std::uint32_t i = 1; i <= airports.count(); ++i) {
        CAirport* airport = airports.at(i);
        if (!identifierLongEnough(*airport, minimumIdLength)) continue;
        bool qualifies = false;
        for (std::uint32_t r = 1; r <= airport->runways.count() && !qualifies; ++r) {
            const CRunway* runway = airport->runways.at(r);
            qualifies = runway->length >= minimumLength && (anySurface == 1 || (runway->surfaceType & 3) != 0);
        }
        if (!qualifies) continue;
        // Measured after the runway test, so airports that cannot answer cost no distance
        // calculation.
        const double d = greatCircleDistance(position, airport->position());
        if (takes(d, best)) {
            best = d;
            found = airport;
        }
    }
    return found ? found->retain() : nullptr;
}

// Asks the single nearest airport whether it contains the position; a farther airport whose area
// covers it is not considered. The distance is set in either case, and is -1 when no airport is
// loaded.
std::int32_t CNavDataManager::isInNearestAirport(const SPosition& position, double* distance) {
    CAirport* airport = findNearestAirport(position, distance, 0);
    if (!airport) return 0;
    // Evaluated before the release, since the airport may not be used once the reference is given
    // back.
    const bool inside = airport->contains(position);
    airport->release();
    return inside ? 1 : 0;
}

void CNavDataManager::collectAirportsInHalfTile(int column, int row, CAirportList& out) {
    Busy busy(*this, kAirportsBusy);
    for (std::uint32_t i = 1; i <= airports.count(); ++i) {
        int c, r;
        navHalfTile(airports.at(i)->position(), c, r);
        if (c == column && r == row) out.append(airports.at(i));
    }
}

// Adds to whatever the output list already holds and returns the number added by this call, not
// the list's size. Each record is appended with a reference that the caller must release.
int CNavDataManager::collectAirportComms(const StringSB& airportKey, CCommList& out) {
    Busy busy(*this, kAirportCommsBusy);
    int added = 0;
    for (std::uint32_t i = 1; i <= airportComms.count(); ++i) {
        CComm* comm = airportComms.at(i);
        if (std::strcmp(comm->airportKey.text(), airportKey.text()) != 0) continue;
        out.append(comm->retain());
        ++added;
    }
    return added;
}

// Both the airport key and the runway end must match exactly, case included. References and the
// returned count work as in collectAirportComms.
int CNavDataManager::collectRunwayILS(const StringSB& airportKey, const StringSB& runwayEnd, CILSList& out) {
    Busy busy(*this, kILSBusy);
    int added = 0;
    for (std::uint32_t i = 1; i <= ilsList.count(); ++i) {
        CILS* ils = ilsList.at(i);
        if (std::strcmp(ils->airportKey.text(), airportKey.text()) != 0 ||
            std::strcmp(ils->runwayEnd.text(), runwayEnd.text()) != 0)
            continue;
        out.append(ils->retain());
        ++added;
    }
    return added;
}

// ---- random destinations ----

CAirport* CNavDataManager::pickRandomAirport(CAirport* excluded, int requireILS, int first, int second, int third) {
    // The first flag decides which others matter: when set, third chooses between the table and
    // the loaded jet airports and second is ignored; when clear, second alone decides. Flags 0, 1,
    // 0 lead to the ownership pick.
    if (first) return third ? pickMajorAirport(excluded, requireILS) : pickJetAirport(excluded, requireILS);
    return second ? pickAirportByOwnership(excluded, requireILS) : pickAnyAirport(excluded, requireILS);
}

CAirport* CNavDataManager::pickFromLoaded(CAirport* excluded, int requireILS, AirportTest test) {
    // Also keeps count() - 1 below from wrapping around on an empty list.
    if (airports.count() == 0) return nullptr;
    Busy busy(*this, kAirportsBusy);
    const float scale = static_cast<float>(airports.count() - 1);
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float r = static_cast<float>(platform::nextRandom());
        // Maps a draw of 0 to 32767 onto 1 to count. With three airports the scale is 2: a draw of
        // 0 gives index 1, 20000 gives 1 + 1 = 2 and 32767 gives 3.
        const auto index = 1u + static_cast<std::uint32_t>(r * (1.0f / 32767.0f) * scale);
        CAirport* airport = airports.at(index);
        if (airport && test(*airport, requireILS, excluded)) return airport->retain();
    }
    // Reached when no draw passed. The first airport answers untested, so it may fail the
    // condition or even be the excluded one.
    return airports.first()->retain();
}

CAirport* CNavDataManager::pickJetAirport(CAirport* excluded, int requireILS) {
    return pickFromLoaded(excluded, requireILS, &jetTest);
}
CAirport* CNavDataManager::pickAnyAirport(CAirport* excluded, int requireILS) {
    return pickFromLoaded(excluded, requireILS, &anyTest);
}
CAirport* CNavDataManager::pickAirportByOwnership(CAirport* excluded, int requireILS) {
    return pickFromLoaded(excluded, requireILS, &ownershipTest);
}

CAirport* CNavDataManager::pickMajorAirport(CAirport* excluded, int requireILS) {
    // Bounded: a database without the table's airports would otherwise draw for ever. After
    // the last draw the loaded airports answer instead.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float r = static_cast<float>(platform::nextRandom());
        // Gives 0 to 99: a draw of 20000 becomes 60.4 and so entry 60.
        const int i = static_cast<int>(r * (1.0f / 32767.0f) * 99.0f);
        const char* entry = kMajorAirports[i];
        // Compared by text, because the table holds codes and not records. A match uses up one of
        // the draws.
        if (excluded &&
            (std::strcmp(entry, excluded->facilityId.text()) == 0 || std::strcmp(entry, excluded->icaoId.text()) == 0))
            continue;
        CDatabase database("airport", "aprticao", 0, 0, nullptr, 0);
        const SDBSearchResult found = database.search(entry, static_cast<int>(std::strlen(entry)), 0);
        if (found.count == 0) continue;
        SAirportRecordArray records(database, found);
        if (records.count() == 0) continue;
        // Built fresh from the first matching database record, so it is not an entry of the loaded
        // list and its one reference passes to the caller. It is built before the database is
        // closed.
        auto* airport = new CAirport(records.at(0));
        database.close();
        const CRunway* best = airport->bestRunway;
        // The conditions of jetTest, applied to the new record; an airport without a best runway
        // fails whether or not an ILS is required.
        if ((requireILS && !(best && best->hasILS())) || !best || !qualifiesAsJet(best) || !airport->iconFlag) {
            // The rejected airport belongs to this loop alone and would leak if the next draw
            // began without the release.
            airport->release();
            continue;
        }
        return airport;
    }
    return pickJetAirport(excluded, requireILS);
}
