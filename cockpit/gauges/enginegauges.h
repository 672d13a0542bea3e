// The engine and fuel dials of the standard panels: oil pressure and temperature, ammeter,
// vacuum, fuel quantity and flow, exhaust gas temperature, tachometer and dual tachometer. Each is a needle
// gauge (the dual tachometer a two-needle dial) that differs in its help line and the units it
// converts to; the exhaust gas gauge adds a reference pointer set with a knob. Two older dials,
// the basic exhaust temperature and ammeter gauges, keep their records but are not offered to
// panels.
#pragma once

#include <cstdint>

#include "cockpit/gauges/hobbsmeter.h"
#include "cockpit/gauges/needlegauge.h"
#include "cockpit/gauges/twoneedlegauge.h"
#include "engine/packedbitmap.h"
#include "support/clone.h"
#include "support/stringsb.h"

class CNeedle;

// A needle gauge that only names itself and shows its own help line.
#define ZYL_HELP_NEEDLE_GAUGE(ClassName)                                      \
    class ClassName : public CNeedleGauge {                                   \
    public:                                                                   \
        static const SClassInfo classRecord;                                  \
        const SClassInfo* classInfo() const override { return &classRecord; } \
        CGauge* clone() const override { return cloneOf(*this); }             \
        void showHelp(std::int32_t x, std::int32_t y) override;               \
    }

// "%d psi".
ZYL_HELP_NEEDLE_GAUGE(COilPressureGauge);
// Degrees Fahrenheit, shown in the user's temperature unit.
ZYL_HELP_NEEDLE_GAUGE(COilTemperatureGauge);
// "%.1f amp".
ZYL_HELP_NEEDLE_GAUGE(CAmmeterGauge);
// Gallons per hour, shown in the user's volume unit.
ZYL_HELP_NEEDLE_GAUGE(CFuelFlowGauge);
// Inches of mercury, shown in the user's unit of small lengths.
ZYL_HELP_NEEDLE_GAUGE(CVacuumGauge);

#undef ZYL_HELP_NEEDLE_GAUGE

// The help line shows the fuel in the tanks ('gals' of the gauge's subsystem), in the user's
// volume unit, whatever the needle shows.
class CFuelGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return cloneOf(*this); }
    void showHelp(std::int32_t x, std::int32_t y) override;

    // Gallons: asked of the gauge's remembered subsystem on a copy of its message; without one,
    // the gauge's value.
    double fuelQuantity() const;
};

// "%d rpm", with an hour meter inside the dial: the meter reads its own block, asks its own
// subsystem and moves, lights and draws with the tachometer, under its needle.
class CTachometerGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CTachometerGauge();
    // The needle gauge and the hour meter copied; the copied meter follows the new dial.
    CTachometerGauge(const CTachometerGauge& other);
    CTachometerGauge& operator=(const CTachometerGauge&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t x, std::int32_t y) override;
    void update() override;
    void connect(CVehicle* newVehicle, CCockpit* newPanel) override;
    void findArtFiles(StringList& list) override;
    void setPosition(std::int32_t newX, std::int32_t newY) override;
    void setDrawOffset(std::int32_t dx, std::int32_t dy) override;
    void setBrightness(float level) override;
    CGauge* clone() const override { return cloneOf(*this); }
    // The counter first, so the needle lies over it.
    void drawNeedles() override;

    CHobbsMeterGauge hourMeter;  // 'hobb'
};

class CDualTachometerGauge : public CTwoNeedleGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override { return cloneOf(*this); }
};

// A needle gauge with a second pointer marking a reference temperature, which a knob on the
// gauge raises (right button) and lowers (left) in steps of 10 within the value range. The
// reference lives only in the gauge.
class CExhaustGasTempGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CExhaustGasTempGauge() = default;
    // The description and reference copied; the knob's repeat starts afresh and its pictures
    // are the copy's own.
    CExhaustGasTempGauge(const CExhaustGasTempGauge& other);
    CExhaustGasTempGauge& operator=(const CExhaustGasTempGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void showHelp(std::int32_t x, std::int32_t y) override;
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    CGauge* clone() const override { return cloneOf(*this); }
    // The reference pointer, then the needle over it.
    void drawNeedles() override;
    // The overlay, then the knob.
    void drawOverlay() override;
    // Anywhere on the gauge; a step every 1/8 s while held.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t buttons, CEventHandler** target) override;

    // The frame of the reference pointer for the reference value, -1 for none.
    std::int32_t referenceFrame();

    StringSB referenceName;                       // 'egtn'
    CPackedBitmapSet* referenceFrames = nullptr;  // the bitmap manager's
    std::int32_t referenceX = 0, referenceY = 0;  // 'egxy': from the gauge centre
    double referenceValue = 0.0;                  // 'egtr', degrees Fahrenheit
    std::int32_t knobRepeat = 0;                  // 1/65536 s held since the last step
    CPackedBitmapSet knobFrames;
    StringSB knobName;                  // 'egtk'
    std::int32_t knobX = 0, knobY = 0;  // from the gauge position
    std::int32_t knobFrame = 0;

private:
    void loadReferenceArt();
};

// Needle gauge with a face plate drawn over the needle's hub. Not offered to panels.
class CBasicExhaustTempGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CBasicExhaustTempGauge() = default;
    // The needle gauge and plate name copied; the copy loads its own plate.
    CBasicExhaustTempGauge(const CBasicExhaustTempGauge& other);
    CBasicExhaustTempGauge& operator=(const CBasicExhaustTempGauge&) = delete;

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void findArtFiles(StringList& list) override;
    void setBrightness(float level) override;
    CGauge* clone() const override { return cloneOf(*this); }
    void drawNeedles() override;

    CPackedBitmap plate;
    StringSB plateName;  // 'plat'

private:
    void loadPlate();
};

// An ammeter dial from -60 to +60 amps: 0 points up, charge to the right. Not offered to
// panels.
class CBasicAmpGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void findArtFiles(StringList& list) override;
    void findExtraFiles(StringList& list) override;
    void findSharedFiles(StringList& list) override;
    void drawNeedles() override;

    // The needle angle for a current in amps.
    static double angleForAmps(double amps);

    CNeedle* needle = nullptr;  // the needle manager's
};
