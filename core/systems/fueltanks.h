// The tank fuel model (`fman`): one group of tanks per engine. Within a group the tanks feed
// by priority, the group's pressure is the highest of the pumps that are on, a cutoff valve
// and a crossfeed valve decide whether and from where the engine gets fuel, and every step
// each group burns its engine's flow from the tanks that feed. Quantities are pounds; the
// files give gallons at a fixed 6 pounds per gallon.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/enginelink.h"
#include "support/clone.h"
#include "support/stringsb.h"

class CSimulatedObject;
class CStream;

// A pump is only a switch and a stored pressure. pressure() returns the same figure whether the
// pump is on or off, so a caller that wants the pressure in effect must test isOn() as well.
class CFuelPump : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CFuelPump* clone() const { return cloneOf(*this); }
    virtual int isOn() const { return on_; }
    virtual void setOn(int on) { on_ = on; }
    std::int32_t pressure() const { return pressure_; }
    void setPressure(std::int32_t psi) { pressure_ = psi; }

private:
    std::int32_t on_ = 0;
    std::int32_t pressure_ = 0;
};

// A tank.
class CFuel : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Every field but the third pump, the transfer-from number and the interface fields.
    virtual CFuel* clone() const;

    // Descriptions give this in gallons, so <fcap> 10 is held here as 60. Code that sets the field
    // directly must use pounds.
    double capacity = 0.0;  // pounds
    double quantity = 0.0;  // pounds
    std::int32_t valveOn = 0;
    CFuelPump pumps[3];  // pump 1, pump 2, and a third no tag reaches
    std::int32_t pressure = 0;
    // The leak acts only on a tank that is being burned: at a rate of 1, a feeding tank loses 2
    // pounds in 2 seconds while one waiting its turn loses nothing.
    double leakRate = 0.0;  // pounds per second
    SVector location;
    std::int32_t group = 0;
    // Lower numbers feed first. Among tanks 0, 1 and 2, tank 1 takes over when 0 runs dry, and 2
    // does so at once if 1 is empty.
    std::int32_t priority = 0;
    std::int32_t feeding = 0;
    // Loads fill order 1 completely before order 2 gets a pound, and a tank of order 0 is left
    // empty by them.
    std::int32_t fillOrder = 1;
    CFuel* transferSource = nullptr;
    std::int32_t transferValveOpen = 0;
    std::int32_t transferFrom = 0;
    StringSB uiFile;
    std::int32_t uiTank[2] = {0, 0};
    std::int32_t uiSlider[3] = {0, 0, 0};
    StringSB name{"Tank"};
};

// The tanks and pumps of one engine; the cockpit's fuel subsystems reach it as a group link.
class CEngineFuel : public CStreamableObject, public CFuelGroupLink {
public:
    // Pump indexes of the group. A tank's own pumps array has no engine-driven pump in front, so
    // index 1 means pump 1 here but pump 2 in CFuel::pumps.
    enum { kEnginePump = 0, kPump1 = 1, kPump2 = 2 };

    CEngineFuel() = default;
    // The group owns its tanks through raw pointers, so a member-by-member copy would leave two
    // groups holding the same tanks. clone() is the way to duplicate one.
    CEngineFuel(const CEngineFuel&) = delete;
    CEngineFuel& operator=(const CEngineFuel&) = delete;
    ~CEngineFuel() override;

    // Waits until the whole group has been read, since a tank may be described before the one it
    // draws from.
    void readFinished() override { resolveTransferSources(); }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CEngineFuel* clone() const;
    virtual void addTank(CFuel* tank);
    virtual void prepare();
    // Looks beyond this group: with its own pumps off it still answers 1 when the crossfeed valve
    // is open and the partner can feed.
    virtual int canFeed();
    virtual void decrementFeedingCount();
    // A tank that runs dry gives what it has and the shortfall is dropped, while its successor
    // burns a full share in the same pass. A step can therefore take more than flow times dt: with
    // 1.2 pounds left and 2.4 asked, 3.6 go. With finiteFuel off nothing is taken.
    virtual void burn(double dt);
    virtual void setPumpOn(int index, int on);
    virtual void setCutoffValve(int on);
    virtual void setFuelFlow(double poundsPerSecond);
    virtual int isPumpOn(int index) const;
    virtual int getCutoffValve() const { return cutoffValve_; }
    // Returns the stored average without recomputing it, so a quantity written straight into a
    // tank does not show here until the averages are next worked out.
    virtual double getAverageFraction() const { return averageFraction_; }
    virtual double getAverageQuantity() const { return averageQuantity_; }
    double getFuelFlow() const override { return fuelFlow_; }
    virtual std::int32_t getPressure();
    void setCrossfeedFlow(double poundsPerSecond) override;
    virtual double getCapacity() const;
    virtual double getQuantity() const;
    virtual void setTankValve(int tankNumber, int on);
    virtual void setTankPump(int tankNumber, int pumpIndex, int on);
    virtual double getFuelMass() const;
    virtual void addMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const;
    virtual void setVehicle(CSimulatedObject* vehicle) { vehicle_ = vehicle; }
    // Gives the vector itself. Its const covers the list but not the tanks, so a caller can change
    // a valve or quantity through it without raising tanksChanged_.
    virtual const std::vector<CFuel*>& getTankIterator() const { return tanks_; }
    // The priority chain: the next tank of the group feeds instead; 0 when there is none.
    virtual int switchTank(CFuel* tank);
    virtual void refreshTanks();
    virtual void updatePressure();
    virtual void updateAverages();
    virtual void resolveTransferSources();
    virtual void reselectTanks();

    // The group link.
    double groupFuelFraction() const override { return averageFraction_; }
    double groupFuelQuantity() const override { return averageQuantity_; }
    double groupFuelPressure() override { return getPressure(); }
    int groupHasFuel() override { return canFeed(); }
    int groupSelector() const override { return getCutoffValve(); }
    void setGroupSelector(int on) override { setCutoffValve(on); }
    void setGroupDemand(double poundsPerSecond) override { setFuelFlow(poundsPerSecond); }
    int groupPumpOn(int pump) const override { return isPumpOn(pump); }
    void setGroupPump(int pump, int on) override { setPumpOn(pump, on); }
    int groupTankCount() const override { return static_cast<int>(tanks_.size()); }
    // A number outside the group reads as 0 here and in the readers below, which a caller cannot
    // tell from an empty tank or a closed valve.
    double tankCapacity(int tank) const override { return numberedTank(tank) ? numberedTank(tank)->capacity : 0.0; }
    double tankQuantity(int tank) const override { return numberedTank(tank) ? numberedTank(tank)->quantity : 0.0; }
    double tankPressure(int tank) const override { return numberedTank(tank) ? numberedTank(tank)->pressure : 0; }
    int tankSelector(int tank) const override { return numberedTank(tank) ? numberedTank(tank)->valveOn : 0; }
    void setTankSelector(int tank, int on) override { setTankValve(tank, on); }
    // The tank counts from 1 but the pump from 0: tankPumpOn(1, 0) asks for pump 1 of the first
    // tank.
    int tankPumpOn(int tank, int pump) const override {
        const CFuel* t = numberedTank(tank);
        return t && pump >= 0 && pump <= 2 ? t->pumps[pump].isOn() : 0;
    }
    void setTankPumpOn(int tank, int pump, int on) override { setTankPump(tank, pump, on); }
    // With three tanks, numbers 1 to 3 map to indexes 0 to 2. The lower check matters for 0, which
    // would pass the upper one and then index before the first tank.
    CFuel* numberedTank(int tank) const {
        return tank >= 1 && static_cast<std::size_t>(tank) <= tanks_.size() ? tanks_[static_cast<std::size_t>(tank - 1)]
                                                                              : nullptr;
    }

    std::int32_t feedingCount() const { return feedingCount_; }
    std::int32_t crossfeedValve() const { return crossfeedValve_; }
    // The crossfeed takes part in deciding who feeds, so moving its valve counts as a change to
    // the tanks. Writing crossfeedValve_ alone would lose that mark.
    void setCrossfeedValve(std::int32_t open) {
        crossfeedValve_ = open;
        tanksChanged_ = 1;
    }
    std::int32_t crossfeedNumber() const { return crossfeedNumber_; }
    CEngineFuel* crossfeedPartner() const { return partner_; }
    void setCrossfeedPartner(CEngineFuel* partner) { partner_ = partner; }
    // Stores the flow in this group as given, without asking whether the group can feed.
    void setFlowDirect(double poundsPerSecond) { fuelFlow_ = poundsPerSecond; }
    // Cutoff on, a feeding tank and pressure, as the values stand.
    bool feedsAsItStands() const { return cutoffValve_ && feedingCount_ > 0 && pressure_ > 0; }

private:
    // Order matters: a tank's number is its index plus one, so inserting or removing in the middle
    // renumbers those behind it.
    std::vector<CFuel*> tanks_;  // owned
    std::int32_t feedingCount_ = 0;
    // Both marks start raised, because the feeding count and pressure of a new group are still
    // plain zeros that nothing has worked out.
    std::int32_t tanksChanged_ = 1;
    std::int32_t pumpsChanged_ = 1;
    CSimulatedObject* vehicle_ = nullptr;
    std::int32_t cutoffValve_ = 0;
    CFuelPump pumps_[3];
    double fuelFlow_ = 0.0;
    double averageFraction_ = 0.0;
    double averageQuantity_ = 0.0;
    std::int32_t pressure_ = 0;
    CEngineFuel* partner_ = nullptr;
    std::int32_t crossfeedValve_ = 0;
    std::int32_t crossfeedNumber_ = 0;
    std::int32_t crossfeedOverride_ = 0;
};

// One object seen from two sides. As a vehicle part it is stepped, weighed and saved; as the model
// link it hands out groups by number. The overrides for both sides mostly forward to the virtual
// methods, so behaviour is best changed there.
class CFuelManager : public CVehiclePart, public CFuelModelLink {
public:
    CFuelManager() = default;
    CFuelManager(const CFuelManager&) = delete;
    CFuelManager& operator=(const CFuelManager&) = delete;
    ~CFuelManager() override;

    // Partners are looked up after all groups are read, since the first group may name the second
    // as its crossfeed.
    void readFinished() override { resolveCrossfeed(); }
    int handleTag(const char* tagText, CStream& stream) override;
    // The stream's type decides the content. A "sveh" stream gets the full description, while
    // "levl" gets the changing state and leaves out fixed data such as tank locations.
    void writeBody(CStream& stream) override;
    CVehiclePart* clone() const override;
    virtual void addGroup(CEngineFuel* group);
    virtual bool isEmpty() const { return groups_.empty(); }
    void listFiles(StringList& files) override;
    void prepare() override;
    // A group without pressure but with an open crossfeed hands its flow to the partner, whose
    // tanks burn it in the same step. Afterwards the first group's flow reads 0 and the partner's
    // holds the demand.
    virtual void update(double dt);
    virtual double getFuelMass() const;
    virtual void getMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const;
    void setVehicle(CVehicle* vehicle) override;
    // 1 when the amount fitted into the capacity, 0 when it was cut to it.
    virtual int loadGallons(double gallons);
    // A load replaces what the tanks held and does not add to it.
    virtual int loadPounds(double pounds);
    virtual double getCapacityPounds() const { return sumCapacityPounds(); }
    virtual double getQuantityPounds() const { return sumQuantityPounds(); }
    virtual double getCapacityGallons() const;
    virtual double getQuantityGallons() const;
    virtual double getTotalFuelFlow() const;
    // Groups by 1-based number.
    virtual void setCrossfeedValve(int number, int open);
    virtual int getCrossfeedValve(int number) const;
    virtual const std::vector<CEngineFuel*>& getGroupIterator() const { return groups_; }
    virtual void fillInQuarters();
    // Moves from one order in use to the next higher one, so a gap up to 2000000000 costs no extra
    // passes.
    virtual int loadPoundsByOrder(double pounds);
    virtual double getOrderCapacity(std::int32_t order) const;
    // Tanks that share an order are filled to the same fraction, not one after the other.
    virtual void fillOrder(std::int32_t order, double fraction);
    virtual void emptyTanks();
    virtual double sumCapacityPounds() const;
    virtual double sumQuantityPounds() const;
    virtual void resolveCrossfeed();
    virtual void reselectAll();

    // The vehicle part's side.
    bool isKept() const override { return !isEmpty(); }
    void step(double dt) override { update(dt); }
    bool massReport(double& mass, SVector& moment, SVector& inertia) override;

    // The model link.
    int fuelGroupCount() const override { return static_cast<int>(groups_.size()); }
    CFuelGroupLink* fuelGroup(int number) const override { return group(number); }
    double totalFuelQuantity() const override { return sumQuantityPounds(); }
    double totalFuelFlow() const override { return getTotalFuelFlow(); }
    void setGroupCrossfeed(int number, int open) override { setCrossfeedValve(number, open); }
    int groupCrossfeed(int number) const override { return getCrossfeedValve(number); }
    // The link asks for mass and first moments only, so the second moments go into a local and are
    // dropped.
    void fuelMassMoments(double& mass, SVector& moments) const override {
        SVector second;
        getMassProperties(mass, moments, second);
    }

    void setOwner(CSimulatedObject* vehicle);
    CEngineFuel* group(int number) const;
    const StringSB& fileName() const { return fileName_; }
    std::int32_t grade() const { return grade_; }

private:
    void readFile(const StringSB& name);

    std::vector<CEngineFuel*> groups_;  // owned
    CSimulatedObject* vehicle_ = nullptr;
    StringSB fileName_;
    std::int32_t grade_ = 8;  // AVGAS_100LL
    int fileDepth_ = 0;
};
