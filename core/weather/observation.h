// Point observations of the weather and the quad tree over latitude and longitude that holds
// them: which observations lie within a distance of a position, which has a station ID.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/base/qeltime.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/weather/weatherstatus.h"

class CWeatherObservation : public CStreamableObject {
public:
    // A default status under the next provisional ID ("%04X" of one counter shared by every
    // creator, from 1).
    CWeatherObservation();
    virtual void reset();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    float distance = 0.0f;  // feet from the last query's position; scratch
    CWeatherStatus status;
    CQelTime time;
    SPosition position;
    bool positionKnown = false;
    bool statusKnown = false;  // false: defaults or climate values
};

// Lists never own their observations: the tree's owner does.
using CWeatherObservationList = std::vector<CWeatherObservation*>;

class CWOTree {
public:
    static constexpr int kLeafCapacity = 250;
    // Deeper than this a full leaf keeps growing instead of splitting (about 0.6 arc-seconds a
    // side): many observations at one point cannot split without end.
    static constexpr int kMaxDepth = 20;

    CWOTree() = default;
    CWOTree(const CWOTree&) = delete;
    CWOTree& operator=(const CWOTree&) = delete;
    virtual ~CWOTree();

    virtual bool insert(CWeatherObservation* observation);
    virtual bool remove(CWeatherObservation* observation);
    virtual void deleteAll();
    virtual int count() const;
    virtual void collectInBox(CWeatherObservationList& list, const SPosition& a, const SPosition& b) const;
    virtual void collectWithinRadius(CWeatherObservationList& list, const SPosition& centre, float radius) const;
    virtual void setBounds(const SPosition& northWest, const SPosition& southEast);
    virtual void subdivide();

    CWeatherObservation* findById(const char* id) const;
    bool quadrantOf(const SPosition& position, int& row, int& column) const;
    bool isSubdivided() const { return subdivided_; }
    CWOTree* childAt(int index) const { return children_ ? &children_[index] : nullptr; }
    const CWeatherObservationList* leafList() const { return list_; }
    int depth() const { return depth_; }

    SPosition northWest;
    SPosition southEast;

protected:
    // Files the observation in its leaf; a leaf looks for it first only when asked to, as
    // the caller may already know the tree does not hold it.
    bool place(CWeatherObservation* observation, bool checkHeld);

private:
    bool intersectsCircle(const SPosition& centre, float radius) const;

    CWeatherObservationList* list_ = nullptr;
    CWOTree* children_ = nullptr;
    bool subdivided_ = false;
    int depth_ = 0;
};

class CWOMasterTree : public CWOTree {
public:
    // The whole earth, subdivided once.
    CWOMasterTree();
    ~CWOMasterTree() override;

    bool insert(CWeatherObservation* observation) override;
    bool remove(CWeatherObservation* observation) override;
    void deleteAll() override;
    int count() const override { return static_cast<int>(allObservations.size()); }

    CWeatherObservationList allObservations;  // in insertion order

private:
    // The same observations as a set: the whole grid goes in at every world reset, and a
    // leaf's scan for a duplicate made that quadratic in the leaf's size.
    std::unordered_set<const CWeatherObservation*> held_;
};
