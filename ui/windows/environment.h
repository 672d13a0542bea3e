// The weather report: the weather at the waypoint selected in a plan window, or at the user's
// vehicle when none is selected, refreshed every 30 seconds and on every change of the
// selection; its buttons open the dialogs that change the weather.
#pragma once
#include <cstdint>

#include "core/object/senderreceiver.h"
#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CObjectWeatherData;
class CTableList;

// The one weather record of the selected point, made on first use and kept for the run; the
// plan manager moves it to each waypoint selected.
CObjectWeatherData& selectedPointWeather();
// The record attached near the selected waypoint (or the user's vehicle without one).
CObjectWeatherData* getWeatherStatus();

// "weather.win".
class CUIEnvironment : public CZylWindow, public CUITimer, public CReceiver {
public:
    CUIEnvironment();
    ~CUIEnvironment() override = default;
    CUIEnvironment(const CUIEnvironment&) = delete;
    CUIEnvironment& operator=(const CUIEnvironment&) = delete;

    // 'time': "14:05 UTC" from the simulation's clock.
    void updateTime();
    void refreshReport();
    // The time, then the report once its period has passed since the last one.
    void tick(std::uint32_t now);

    void idle() override;
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    CTableList* cloudTable();
    CTableList* windTable();
};
