// The dialogs that change the weather at the plan manager's selected point (the selected
// waypoint, else the user's vehicle): the cloud layers, the winds one layer at a time, and the
// precipitation, lightning and scalars. Each shows the weather there, reads it again every 30
// seconds and when the selection changes, and writes its edits around the point on Apply or OK.
#pragma once
#include <cstdint>

#include "core/object/senderreceiver.h"
#include "core/weather/weatherstatus.h"
#include "ui/toolkit/dialogs.h"
#include "ui/windows/welcome.h"

class CContainer;
class CUIEnvironment;

// The first weather report of that id among the container's children, nested containers
// searched depth first in child order; null when there is none.
CUIEnvironment* findEnvironmentWindow(std::uint32_t id, CContainer* container);

// The wind layer the next winds dialog starts on (0 the surface, 1-15 aloft); a winds dialog
// stores its own layer back when it goes.
void setWindsLayer(int layer);
int rememberedWindsLayer();

// What the three dialogs share: the 30-second timer, the force flag (every control set at the
// next refresh; set when built and after each apply), the plan manager's waypoint notices,
// and the write around the selected point.
class CWeatherDialog : public CDialog, public CUITimer, public CReceiver {
public:
    explicit CWeatherDialog(const char* templateName);
    ~CWeatherDialog() override;
    CWeatherDialog(const CWeatherDialog&) = delete;
    CWeatherDialog& operator=(const CWeatherDialog&) = delete;

    virtual void refresh() = 0;
    // The children's idle, then `tick` at the clock's reading.
    void idle() override;
    // A refresh when the period has passed or the force flag is set; after a forced one the
    // open weather report is refreshed too.
    void tick(std::uint32_t now);
    // 'done' with 'wayp': the selected waypoint changed.
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;
    // Only OK ('butn') and Cancel ('canc') end the dialog; the other buttons act in place.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    std::uint8_t forceRefresh = 1;

protected:
    // A fresh copy of the selected point's weather.
    static CWeatherStatus selectedWeather();
    // The status around the selected point (300 statute miles, blended out to twice that), the
    // selected point's and the scene's records made to compute it again, the force flag set.
    void writeAround(const CWeatherStatus& status);
    // The open 'envr' report on the desktop shows the weather again.
    static void refreshWeatherReport();
    bool endedWithOK() const { return resultId == makeTag("butn"); }
    // A notice of one of the window's controls (a popup's menu tells with the popup's id).
    bool fromControl(const CComponent* source);
};

// "clouds.win" ('clds'): three layers, each a cover popup ('typN', the cover tokens as item
// ids), a base ('basN') and a height ('hgtN') in whole feet.
class CUIClouds : public CWeatherDialog {
public:
    CUIClouds();
    ~CUIClouds() override;
    CUIClouds(const CUIClouds&) = delete;
    CUIClouds& operator=(const CUIClouds&) = delete;

    void refresh() override;
    void apply();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The weather when the window was built: a refresh rewrites only what differs from it.
    CWeatherStatus shown;

private:
    void showLayerFields(unsigned layer, bool on);
};

// "winds.win" ('wind'): the slider 'walt' picks the layer, 'head', 'sped' and 'gust' edit it,
// 'sher' sets a new speed without random variations.
class CUIWinds : public CWeatherDialog {
public:
    CUIWinds();
    ~CUIWinds() override;
    CUIWinds(const CUIWinds&) = delete;
    CUIWinds& operator=(const CUIWinds&) = delete;

    void refresh() override;
    void apply();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // "Surface Winds", "Winds Aloft (<<1>> ft)" with n x 3000, and the top layer at 60,000 ft.
    static const char* layerTitle(int layer, char* buffer, std::size_t size);

    int layer = 0;
};

// "moreenv.win" ('env+'): precipitation kind 'type' and intensity 'intn', lightning 'zapp', the
// sliders 'altm', 'temp', 'dewp', 'visi' and the visibility text 'lvis'.
class CUIMoreEnvironment : public CWeatherDialog {
public:
    CUIMoreEnvironment();
    ~CUIMoreEnvironment() override;
    CUIMoreEnvironment(const CUIMoreEnvironment&) = delete;
    CUIMoreEnvironment& operator=(const CUIMoreEnvironment&) = delete;

    void refresh() override;
    void applyWeather();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The status the controls were last set from.
    CWeatherStatus shown;
};
