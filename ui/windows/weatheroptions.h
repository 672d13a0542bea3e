// The option windows of the flight planner's four weather tools. They keep nothing of their
// own: each change goes at once into the tool's settings record, which is read again whenever
// a window needs it. Every window also edits the area a tool affects: the default area
// ('defa') or the radii ('rang') typed in statute miles ('cntr', 'efec').
#pragma once
#include <cstdint>
#include <initializer_list>

#include "ui/toolkit/uiobject.h"

class CFPWeatherOptions : public CZylWindow {
public:
    explicit CFPWeatherOptions(const char* templateName);

    // The subclasses handle their controls, then hand every event on to the area handling.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

protected:
    // The area controls: 'chek'/'uchk' from 'defa' or 'rang', 'delt' from 'cntr' or 'efec'.
    void areaEvent(CComponent* source, std::uint32_t event);
    // The radii in statute miles with that many decimals, or disabled and empty.
    void showRadii(bool useDefault, int decimals);
    // A control's number; text that is no number gives 0.
    double numberOf(std::uint32_t id);
    // Enabled and showing the number with that many decimals, or disabled and empty.
    void showNumber(std::uint32_t id, bool shown, double value, int decimals);
    // Whether a check or radio event says the choice is on: the sender's new state, so that a
    // radio group's pair of notices agree.
    static bool choiceOn(std::uint32_t sourceId, std::uint32_t event, std::uint32_t onId, std::uint32_t offId,
                         bool& matched);
    // 'intp' and 'spec' set to the flag.
    void showInterpolation(bool interpolate);

    // A field typed into a number of the settings record P.
    template <class P>
    struct SNumberField {
        std::uint32_t id;
        float P::*value;
    };
    // The windows of one record with an interpolate flag: 'intp' or 'spec' stores the flag and
    // shows the fields for it (`show`); a typed field stores its number. True when the event
    // was one of these.
    template <class P, class Window>
    bool interpolatedEvent(std::uint32_t id, std::uint32_t event, P (*get)(), void (*set)(const P&),
                           std::initializer_list<SNumberField<P>> fields, void (Window::*show)(bool)) {
        P p = get();
        bool matched = false;
        const bool on = choiceOn(id, event, makeTag("intp"), makeTag("spec"), matched);
        if (matched) {
            p.interpolate = on ? 1 : 0;
            set(p);
            (static_cast<Window*>(this)->*show)(on);
            return true;
        }
        if (event != makeTag("delt")) return false;
        for (const SNumberField<P>& field : fields)
            if (field.id == id) {
                p.*field.value = static_cast<float>(numberOf(id));
                set(p);
                return true;
            }
        return false;
    }
};

// "fp_precip.win" ('rano'): 'type' rain or snow, 'much' the amount or the default.
class CFPPrecipitationOptions : public CFPWeatherOptions {
public:
    CFPPrecipitationOptions();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
};

// "fp_clouds.win" ('cldo'): 'intp' or 'spec', then per layer N 'typN', 'altN', 'hgtN'.
class CFPCloudOptions : public CFPWeatherOptions {
public:
    CFPCloudOptions();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

private:
    void showLayers(bool interpolate);
};

// "fp_temperature.win" ('tmpo'): 'maxt' and 'mint' while interpolating, 'temp' otherwise.
class CFPTemperatureOptions : public CFPWeatherOptions {
public:
    CFPTemperatureOptions();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

private:
    void showFields(bool interpolate);
};

// "fp_winds.win" ('wino'): 'sped' and 'head' when not interpolating.
class CFPWindOptions : public CFPWeatherOptions {
public:
    CFPWindOptions();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

private:
    void showFields(bool interpolate);
};

// The open options window of that id ('rano', 'cldo', 'tmpo', 'wino'), or null.
CFPWeatherOptions* findWeatherOptionsWindow(std::uint32_t id);
// The window of that id unless one is open already (then that one); null for another id.
CFPWeatherOptions* openWeatherOptionsWindow(std::uint32_t id);
