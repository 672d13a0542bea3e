// The navigation data manager: loads the database around the user a little every frame.
// So far there is nothing to load.
#pragma once

#include <cstdint>

class CNavDataManager {
public:
    CNavDataManager() = default;
    CNavDataManager(const CNavDataManager&) = delete;
    CNavDataManager& operator=(const CNavDataManager&) = delete;
    virtual ~CNavDataManager() = default;

    // Once a frame.
    virtual void service() { ++services_; }
    virtual void forceLoad() {}
    virtual void resetLoader() { ++resets_; }
    virtual bool hasPendingData() const { return false; }

    std::uint32_t services() const { return services_; }
    std::uint32_t resets() const { return resets_; }

private:
    std::uint32_t services_ = 0;
    std::uint32_t resets_ = 0;
};

// The manager the situation created; null without one.
extern CNavDataManager* navDataManager;
