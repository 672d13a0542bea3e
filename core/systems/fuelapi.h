// One numbered list of a vehicle's tanks for the fuel loading and weight windows, whichever
// fuel design it carries: the cells of its fuel network, else the tanks of its tank model.
// Quantities go in and out in pounds and gallons; the grade is read and set here too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "support/stringsb.h"

class CFuel;
class CFuelCell;
class CFuelManager;
class CFuelSystem;
class CVehicle;

// Points to one cell or one tank, owning neither.
class CFuelTankProxy {
public:
    explicit CFuelTankProxy(CFuelCell* cell) : cell(cell) {}
    explicit CFuelTankProxy(CFuel* tank) : tank(tank) {}
    CFuelTankProxy(const CFuelTankProxy&) = default;
    CFuelTankProxy& operator=(const CFuelTankProxy&) = default;
    virtual ~CFuelTankProxy() = default;

    CFuelCell* cell = nullptr;
    CFuel* tank = nullptr;
};

class CFuelTankProxyList {
public:
    CFuelTankProxyList() = default;
    CFuelTankProxyList(const CFuelTankProxyList& other);
    CFuelTankProxyList& operator=(const CFuelTankProxyList& other);
    virtual ~CFuelTankProxyList() = default;

    void add(const CFuelTankProxy& proxy) { proxies_.push_back(std::make_unique<CFuelTankProxy>(proxy)); }
    int count() const { return static_cast<int>(proxies_.size()); }
    // Proxy n for 1 <= n <= count, else none.
    const CFuelTankProxy* at(int n) const;

private:
    std::vector<std::unique_ptr<CFuelTankProxy>> proxies_;
};

class CFuelAPI {
public:
    CFuelAPI() = default;
    CFuelAPI(const CFuelAPI& other);
    CFuelAPI& operator=(const CFuelAPI& other);
    virtual ~CFuelAPI() = default;

    // Each rebuilds the list from the container given; none clears the pointer and keeps the list.
    void setManager(CFuelManager* manager);
    void setSystem(CFuelSystem* system);

    // Tanks are numbered from 1; a number outside the list answers 0 (or an empty name).
    int getTankCount() const { return list_ ? list_->count() : 0; }
    StringSB getTankName(int n) const;
    double getQuantityGallons(int n) const;
    double getQuantityPounds(int n) const;
    double getCapacityPounds(int n) const;
    // Kept within 0 and the capacity, for a cell and a tank alike.
    void setQuantityPounds(int n, float pounds);
    // 1 when the amount fitted; 0 without a fuel container.
    int loadPounds(float pounds);
    // The tank model's selectors as a mask, bit n - 1 for tank n; a network's cells have none.
    std::uint32_t getSelectedTanks() const;
    // Opens tank n's selector exactly when bit n - 1 is set, and closes the others.
    void selectTanks(std::uint32_t mask);
    std::int32_t getGrade() const;
    // The fuel network only: its weight a gallon by the grade, then the grade.
    void setGrade(std::int32_t grade);

    CFuelManager* manager() const { return manager_; }
    CFuelSystem* system() const { return system_; }

private:
    CFuelManager* manager_ = nullptr;
    CFuelSystem* system_ = nullptr;
    std::unique_ptr<CFuelTankProxyList> list_;  // made with the first proxy
};

// The vehicle's facade: over its fuel network when it has one, else its tank model, else empty.
CFuelAPI makeFuelAPI(const CVehicle& vehicle);
