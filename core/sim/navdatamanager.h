// The navigation-data manager: keeps the airports, navaids, ILS, fixes, communication records
// and taxiway graphs of the half-tiles around the user in memory, reads one half-tile at a
// time from the database, hands new airports and navaid models to the situation and unloads
// what falls outside the keep rectangle. The searches over its lists are in navsearch.cpp.
// It sits here, beside the situation, because it builds airports and navaid models, which
// are world objects.
#pragma once
#include <cstdint>
#include <vector>

#include "core/airport/taxiway.h"
#include "core/math/position.h"
#include "core/navdb/comm.h"
#include "core/navdb/freq.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "support/stringsb.h"

struct SNavCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t active = 0;
};

class CTaxiwayGraphList : public DSTypedList<CTaxiwayGraph> {
public:
    using DSTypedList::DSTypedList;
};

class CNavDataManager {
public:
    static constexpr int kMaxCells = 2000;
    static constexpr std::int32_t kLoadInterval = 0x4000;  // 0.25 s in 1/65536 s

    // In-use marks, one per list; they only guard a list against a second walk further up
    // the same call chain and are never waited on.
    enum : std::uint32_t {
        kNavaidsBusy = 0x01,
        kILSBusy = 0x02,
        kAirportCommsBusy = 0x04,
        kCenterCommsBusy = 0x08,
        kAirportsBusy = 0x10,
        kTaxiwaysBusy = 0x20,
        kWaypointsBusy = 0x40,
    };

    struct SCellTable {
        std::int32_t count = 0;
        SNavCell entries[kMaxCells];

        int find(int column, int row) const;  // -1 when absent
        void removeAt(int i);
        bool append(const SNavCell& cell);
    };

    CNavDataManager();
    CNavDataManager(const CNavDataManager&) = delete;
    CNavDataManager& operator=(const CNavDataManager&) = delete;
    // Pending half-tiles are dropped unread: the scenery manager and the globe are gone.
    virtual ~CNavDataManager();

    void loadAround(const SPosition& position);
    void service(std::int32_t force);
    void loadCell(int column, int row);
    void publishNew();
    void dropFarCells();
    void deactivateCell(int column, int row);
    void deactivateAllCells();
    void ForceLoadRemainingData();
    void reset();
    CTaxiwayGraph* loadTaxiwayGraph(const StringSB& airportKey);
    // The graph loaded for that airport, never read here: graphs load with their airport.
    CTaxiwayGraph* findTaxiwayGraph(const StringSB& airportKey);
    void removeTaxiwayGraph(const StringSB& airportKey);
    CAirport* findAirportByKey(const StringSB& key, std::int32_t loadIfMissing);

    // ---- searches; a found record comes with a new reference ----
    CNavaid* findNearestNavaid(const SPosition& position, double* distance, std::uint32_t kindMask);
    CNavaid* findNearestNavaidOnFrequency(const SPosition& position, const CFreq& frequency, double* distance,
                                          std::uint32_t kindMask);
    CILS* findNearestILSOnFrequency(const SPosition& position, const CFreq& frequency, double* distance);
    CComm* findNearestCommOnFrequency(const SPosition& position, const CFreq& frequency, double* distance);
    // A new record carrying the flags of the same airport's records on the frequency.
    CComm* findCommByFrequency(const SPosition& position, const CFreq& frequency, double* distance);
    CComm* findCenterByFrequency(const SPosition& position, const CFreq& frequency, double* distance);
    CAirport* findNearestAirport(const SPosition& position, double* distance, int minimumIdLength);
    CAirport* findNearestAirportWithRunway(const SPosition& position, float minimumLength, int anySurface,
                                           int minimumIdLength);
    std::int32_t isInNearestAirport(const SPosition& position, double* distance);
    void collectAirportsInHalfTile(int column, int row, CAirportList& out);
    int collectAirportComms(const StringSB& airportKey, CCommList& out);
    int collectRunwayILS(const StringSB& airportKey, const StringSB& runwayEnd, CILSList& out);
    CAirport* pickRandomAirport(CAirport* excluded, int requireILS, int first, int second, int third);
    CAirport* pickMajorAirport(CAirport* excluded, int requireILS);
    CAirport* pickJetAirport(CAirport* excluded, int requireILS);
    CAirport* pickAnyAirport(CAirport* excluded, int requireILS);
    CAirport* pickAirportByOwnership(CAirport* excluded, int requireILS);

    float radiusNm = 150.0f;
    SPosition lastPosition;
    CNavaidList navaids{true};
    CILSList ilsList{true};
    CCommList airportComms{true};
    CCommList centerComms{true};
    CAirportList airports{true};
    CTaxiwayGraphList taxiwayGraphs{true};
    CNavWaypointList waypoints{true};
    CNavaidList newNavaids{true};
    CAirportList newAirports{true};
    std::uint32_t busyBits = 0;
    SCellTable cells;
    SCellTable pending;
    std::int32_t loadCountdown = 0;
    SCellTable dropped;

    // Half-tiles read from the database since construction.
    std::int32_t cellReads = 0;

    // What the nearest searches and the map walks read of a list, side by side in memory: the
    // walk then touches no record but the candidates it measures. Rebuilt after the list
    // changed; records keep their place, kind and frequency once loaded.
    struct SSearchMirror {
        std::uint64_t madeAt = ~0ull;  // the list's change count it was made at
        std::vector<void*> items;
        std::vector<double> latitude, longitude;
        std::vector<std::uint32_t> kind;
        std::vector<std::uint64_t> frequency;  // whole units high, thousandths low
    };
    const SSearchMirror& navaidMirror();
    const SSearchMirror& airportMirror();

protected:
    // What goes to the situation: an airport with a reference for it, a new navaid model, one
    // loading-screen frame. Without a situation the airport's reference goes back.
    virtual void handAirport(CAirport* airport);
    virtual void addNavaidModel(CNavaid* navaid);
    virtual void showLoadingStatus(const char* text);

private:
    // Sets a list's in-use mark for a scope and puts back what was there, so a walk entered
    // again further up the same chain neither waits nor clears its caller's mark.
    class Busy {
    public:
        Busy(CNavDataManager& manager, std::uint32_t bit)
            : bits_(manager.busyBits), bit_(bit), held_((manager.busyBits & bit) != 0) {
            bits_ |= bit;
        }
        ~Busy() {
            if (!held_) bits_ &= ~bit_;
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        std::uint32_t& bits_;
        std::uint32_t bit_;
        bool held_;
    };
    using AirportTest = bool (*)(const CAirport& airport, int requireILS, const CAirport* excluded);

    // Counts the changes of a list it is attached to: every insertion and removal tells it.
    class CChangeCounter : public DSListIterator {
    public:
        explicit CChangeCounter(DSList* list) : DSListIterator(list) {}
        void onInsert(std::uint32_t) override { ++changes; }
        void onRemove(std::uint32_t, std::uint32_t) override { ++changes; }
        void rewind() override {
            DSListIterator::rewind();
            ++changes;
        }
        std::uint64_t changes = 0;
    };

    SSearchMirror navaidMirror_;
    SSearchMirror airportMirror_;
    // After the lists: they go before the lists they watch.
    CChangeCounter navaidChanges_{&navaids};
    CChangeCounter airportChanges_{&airports};

    void republish(int index);
    // The airport's graph file, by either of its identifiers, added to the list; none without.
    CTaxiwayGraph* readTaxiwayGraph(const CAirport& airport);
    void dropCell(const SNavCell& cell);
    CAirport* pickFromLoaded(CAirport* excluded, int requireILS, AirportTest test);
    CComm* findComm(CCommList& list, const SPosition& position, const CFreq& frequency, double& best, CComm* found,
                    std::uint32_t* merge);
};

// A half-tile the globe released: the situation's navaid models and airports there leave the
// world and the manager marks the half-tile inactive, to show them again when it comes back.
void releaseNavigationHalfTile(int column, int row);

// The half-tile of a position on the globe's grid.
void navHalfTile(const SPosition& position, int& column, int& row);
