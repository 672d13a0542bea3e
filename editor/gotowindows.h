// Moving the scenery editor's marker to a typed place or to an airport.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/position.h"
#include "ui/toolkit/uiobject.h"

class CComponent;

class CSEGotoLocationWindow : public CZylWindow {
public:
    CSEGotoLocationWindow();
    ~CSEGotoLocationWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    void goThere();
};

// What an airport search found: the identifier and name to show and where it lies.
struct SSceneryAirportMatch {
    std::string identifier;
    std::string name;
    SPosition position;
};

// By identifier (FAA, then ICAO) when there is one, else by name; both upper-cased first.
bool findSceneryAirport(const char* identifier, const char* name, SSceneryAirportMatch& out);

class CSEGotoAirportWindow : public CZylWindow {
public:
    CSEGotoAirportWindow();
    ~CSEGotoAirportWindow() override;
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // Fills the fields and the target when the airport is found.
    bool lookUp();
    bool goThere();

    SPosition target;
};

extern CSEGotoLocationWindow* gSEGotoLocationWindow;
extern CSEGotoAirportWindow* gSEGotoAirportWindow;
