// Fuel subsystems over the whole tank fuel model: the crossfeed selector with named positions,
// the fuel computer and the lateral imbalance watch.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/subsystems/fuelsubsystems.h"
#include "support/clone.h"

// Opens or closes the crossfeed valve of one engine's group.
class USelectAct : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void className(StringSB& out) const;
    virtual USelectAct* clone() const { return cloneOf(*this); }

    std::int32_t unitNumber = 0;
    // Compared for exact equality in matches, so 1 is open and 0 is shut; no other value is folded
    // into these two.
    std::int32_t switchState = 0;
};

using USelectActList = std::vector<USelectAct*>;

// One named position: its actions, and the status announced when it is selected.
class USelection : public CStreamableObject {
public:
    USelection() = default;
    ~USelection() override;
    // The default constructor runs first, so operator= finds an empty list to clear.
    USelection(const USelection& other) : USelection() { *this = other; }
    USelection& operator=(const USelection& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void className(StringSB& out) const;
    virtual USelection* clone() const;
    // Pass a heap object that nothing else will delete; the selection frees it.
    virtual void addAction(USelectAct* action);
    virtual std::int32_t getStatus() const { return status_; }
    virtual void applyActions(CFuelModelLink* model) const;
    virtual bool matches(const CFuelModelLink* model) const;

    std::uint32_t tag() const { return tag_; }
    // The pointers stay owned by the selection and are freed when another one is assigned to it.
    const USelectActList& actions() const { return actions_; }

private:
    // Four letters packed into an integer; this is the value findSelection compares and messages
    // carry.
    std::uint32_t tag_ = 0;
    // Only announced; matches takes no account of it.
    std::int32_t status_ = 0;
    USelectActList actions_;  // owned
};

using USelectionList = std::vector<USelection*>;

// The order of its list matters, because both searches return the first hit. No current position
// is stored, so a valve moved by other means changes the answer to the next request.
class CCrossfeedControl : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CCrossfeedControl();
    ~CCrossfeedControl() override;
    CCrossfeedControl(const CCrossfeedControl& other) : CCrossfeedControl() { *this = other; }
    CCrossfeedControl& operator=(const CCrossfeedControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CCrossfeedControl* clone() const override;
    void prepareMessages() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Takes ownership and ignores null.
    virtual void addSelection(USelection* selection);
    // The result still belongs to the selector; it is null when no selection has the tag.
    virtual USelection* findSelection(std::uint32_t tag) const;
    virtual USelection* findActiveSelection() const;
    virtual void selectPosition(std::uint32_t tag);
    // The tag of the position the valves stand in; 0 when none matches.
    virtual std::uint32_t getActivePosition() const;

    const USelectionList& selections() const { return selections_; }
    CAnnouncer& announcer() { return announcer_; }

protected:
    // Keeps CFuelSubsystem::receiveMessage from refusing a message because of its tank part.
    bool testsTankWord() const override { return false; }

private:
    USelectionList selections_;  // owned
    // Holds the status of the position last selected, and does not follow valves that are moved
    // afterwards.
    CAnnouncer announcer_;
};

// Stores just the distance, the reserve and the initial fuel; the other figures are computed
// afresh at each call, so they follow the model without a poll.
class CFuelManagement : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelManagement();
    CFuelManagement(const CFuelManagement& other) : CFuelManagement() { *this = other; }
    CFuelManagement& operator=(const CFuelManagement& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelManagement* clone() const override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Pounds, pounds per second, seconds, feet, feet per second.
    virtual double getFuelOnboard() const;
    virtual double getTotalFuelFlow() const;
    virtual double getEndurance() const;
    virtual double getFuelUsed() const;
    virtual double getFuelToDestination() const;
    virtual double getFuelAtDestination() const;
    virtual double getTimeToDestination() const;
    virtual double getFuelEconomy() const;
    // NaN fails the comparison too, so the stored distance is never negative or NaN. The reserve
    // and the initial fuel are treated the same way.
    virtual void setDistance(double feet) { distance_ = feet > 0.0 ? feet : 0.0; }
    virtual double getDistance() const { return distance_; }
    virtual void setReserve(double pounds) { reserve_ = pounds > 0.0 ? pounds : 0.0; }
    virtual double getReserve() const { return reserve_; }
    virtual void setInitialFuel(double pounds) { initialFuel_ = pounds > 0.0 ? pounds : 0.0; }
    virtual double getInitialFuel() const { return initialFuel_; }
    // Speed in the x-z plane after the wind term is taken off; 0 without an owner.
    virtual double getSpeed() const;

protected:
    bool testsTankWord() const override { return false; }

private:
    double distance_ = 0.0;
    // Taken off in getFuelAtDestination; getEndurance ignores it and counts down to empty tanks.
    double reserve_ = 0.0;
    double initialFuel_ = 0.0;
};

// Does its work in poll and leaves the result in the announcer; a message triggers no check.
class CFuelImbalance : public CFuelSubsystem {
public:
    static const SClassInfo classRecord;

    CFuelImbalance();
    CFuelImbalance(const CFuelImbalance& other) : CFuelImbalance() { *this = other; }
    CFuelImbalance& operator=(const CFuelImbalance& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CFuelImbalance* clone() const override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float timer() const { return timer_; }
    CAnnouncer& announcer() { return announcer_; }

protected:
    bool testsTankWord() const override { return false; }

private:
    CAnnouncer announcer_;
    // Limit for the size of the x moment. At 0 a moment of any other size trips the watch, and
    // writeBody leaves the limit out.
    float maxMoment_ = 0.0f;
    // Seconds left to the next check. It starts at 0, so the first poll with a positive step makes
    // one.
    float timer_ = 0.0f;
};
