// A tank fuel model as the fuel subsystems see it: groups of tanks with plain values, a
// vehicle link that hands it out, and a rig that binds fuel subsystems to a test vehicle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/subsystems/enginelink.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/testing/subsystem_testing.h"

// Stands in for a vehicle's fuel system with plain fields that a test sets and reads directly. A
// rig points its vehicle link at a two-group model and an engine manager, so a subsystem bound to
// the rig's vehicle can reach the groups through that link. Group quantity, fraction and pressure
// are separate fields that do not follow the tanks, so a test sets whichever it relies on. Groups
// and tanks are numbered from 1 and pumps from 0 to 2; getters answer 0 or null outside those
// ranges.
struct STestTank {
    double capacity = 0.0;
    double quantity = 0.0;
    double pressure = 0.0;
    int valve = 1;
    int pumps[3] = {0, 0, 0};
};

class CTestTankGroup : public CFuelGroupLink {
public:
    // Dropped on purpose of the interface: `flow` changes only through setGroupDemand or a direct
    // write.
    void setCrossfeedFlow(double) override {}
    double getFuelFlow() const override { return flow; }
    double groupFuelFraction() const override { return fraction; }
    double groupFuelQuantity() const override { return quantity; }
    double groupFuelPressure() override { return pressure; }
    int groupHasFuel() override { return hasFuel; }
    int groupSelector() const override { return selector; }
    void setGroupSelector(int on) override { selector = on; }
    // The demand becomes the flow at once, whatever the tanks hold, and so also enters the model's
    // totalFuelFlow.
    void setGroupDemand(double x) override { flow = x; }
    int groupPumpOn(int pump) const override { return pump >= 0 && pump <= 2 ? pumps[pump] : 0; }
    void setGroupPump(int pump, int on) override {
        if (pump >= 0 && pump <= 2) pumps[pump] = on;
        // Counts calls, not changes: a repeated value or a pump number out of range still adds
        // one.
        ++pumpWrites;
    }
    int groupTankCount() const override { return static_cast<int>(tanks.size()); }
    double tankCapacity(int n) const override { return tank(n) ? tank(n)->capacity : 0.0; }
    double tankQuantity(int n) const override { return tank(n) ? tank(n)->quantity : 0.0; }
    double tankPressure(int n) const override { return tank(n) ? tank(n)->pressure : 0.0; }
    int tankSelector(int n) const override { return tank(n) ? tank(n)->valve : 0; }
    void setTankSelector(int n, int on) override {
        if (STestTank* t = tank(n)) t->valve = on;
        // Also counts a write to a tank that does not exist, while setTankPumpOn touches no
        // counter.
        ++valveWrites;
    }
    int tankPumpOn(int n, int pump) const override {
        return tank(n) && pump >= 0 && pump <= 2 ? tank(n)->pumps[pump] : 0;
    }
    void setTankPumpOn(int n, int pump, int on) override {
        if (STestTank* t = tank(n); t && pump >= 0 && pump <= 2) t->pumps[pump] = on;
    }

    // Tank 1 is tanks[0]; 0 and groupTankCount() + 1 give null. The cast lets const getters and
    // setters share one lookup. The pointer goes into the vector, so adding tanks can leave it
    // dangling.
    STestTank* tank(int n) const {
        return n >= 1 && n <= groupTankCount() ? const_cast<STestTank*>(&tanks[static_cast<std::size_t>(n - 1)])
                                               : nullptr;
    }

    std::vector<STestTank> tanks;
    double flow = 0.0;
    double fraction = 0.0;
    double quantity = 0.0;
    double pressure = 0.0;
    // Independent of `quantity`: a group at quantity 0 still reports fuel until a test clears
    // this.
    int hasFuel = 1;
    int selector = 1;
    int pumps[3] = {0, 0, 0};
    int pumpWrites = 0;
    int valveWrites = 0;
    int crossfeed = 0;
};

class CTestFuelModel : public CFuelModelLink {
public:
    explicit CTestFuelModel(int groupCount) : groups(static_cast<std::size_t>(groupCount)) {}
    int fuelGroupCount() const override { return static_cast<int>(groups.size()); }
    CFuelGroupLink* fuelGroup(int n) const override { return group(n); }
    double totalFuelQuantity() const override { return total; }
    // Adds the groups' flows afresh on each call, so demands of 3 and 4.5 give 7.5; `total` plays
    // no part.
    double totalFuelFlow() const override {
        double sum = 0.0;
        for (const CTestTankGroup& g : groups) sum += g.flow;
        return sum;
    }
    void setGroupCrossfeed(int n, int open) override {
        if (CTestTankGroup* g = group(n)) g->crossfeed = open;
    }
    int groupCrossfeed(int n) const override { return group(n) ? group(n)->crossfeed : 0; }
    void fuelMassMoments(double& mass, SVector& moments) const override {
        // The parameters hide the fields of the same name, so without `this->` these lines would
        // assign the parameters to themselves.
        mass = this->mass;
        moments = this->moments;
        ++massQueries;
    }

    CTestTankGroup* group(int n) const {
        return n >= 1 && n <= fuelGroupCount() ? const_cast<CTestTankGroup*>(&groups[static_cast<std::size_t>(n - 1)])
                                               : nullptr;
    }

    std::vector<CTestTankGroup> groups;
    double total = 0.0;
    double mass = 0.0;
    SVector moments;
    // Mutable because fuelMassMoments is const yet has to count its calls.
    mutable int massQueries = 0;
};

class ScopedFuelVehicleLink : public ScopedTestVehicleLink {
public:
    CFuelModelLink* fuelModel(CSimulatedObject*) override { return model; }
    CFuelModelLink* model = nullptr;
};

// A test vehicle whose link hands out a two-group fuel model and the given number of engines.
class CFuelRig {
public:
    // The link receives addresses of this rig's own members. That is why copying is deleted: a
    // copied link would still point into the source rig.
    explicit CFuelRig(int engineCount) : engines(engineCount) {
        link.model = &model;
        link.engines = &engines;
    }
    CFuelRig(const CFuelRig&) = delete;
    CFuelRig& operator=(const CFuelRig&) = delete;

    // Reads the description (without its closing tag) and connects the subsystem to the vehicle.
    void bind(CFuelSubsystem& subsystem, const std::string& description) {
        // The subsystem now refers to the rig's vehicle, so the rig has to outlive any use of the
        // subsystem that reaches its owner.
        subsystem.setOwner(&vehicle);
        readText(subsystem, description + "<endo>\n");
        subsystem.prepareMessages();
        subsystem.connect();
    }

    // Declared first, so it is destroyed last: the vehicle, engines and model are torn down while
    // this link is still installed.
    ScopedFuelVehicleLink link;
    CTestFuelModel model{2};
    CTestEngineManager engines;
    CTestVehicle vehicle;
};
