// The vehicle's list of radios: by it the rest of the program finds the first COM or the second
// NAV without knowing the aircraft's subsystem layout. The radios belong to the vehicle's
// systems; the list only refers to them, saves and restores their tuning in situation files and
// passes a few whole-set operations on. Once a frame it runs the vehicle's exchange with ATC.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object/eventhdl.h"
#include "core/radio/radio.h"
#include "core/sim/vehicleparts.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CFreq;
class CRadio;
class CVehicle;

class CRadioList : public DSTypedList<CRadio> {
public:
    // References only: the radios belong to the vehicle's systems.
    CRadioList() : DSTypedList(true) {}
};
class CRadioIter : public DSTypedIter<CRadio> {
public:
    using DSTypedIter::DSTypedIter;
};

class CRadioManager : public CVehiclePart {
public:
    explicit CRadioManager(CVehicle* vehicle = nullptr);
    // Drops the references; the radios stay with the vehicle's systems.
    ~CRadioManager() override;
    CRadioManager(const CRadioManager&) = delete;
    CRadioManager& operator=(const CRadioManager&) = delete;

    // ---- the stream ----
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void classSignature(char (&out)[5]) const;

    // ---- the manager's operations ----
    virtual CRadioManager* cloneFor(CVehicle* vehicle) const;
    virtual void assign(const CRadioManager& other);
    void listFiles(StringList& files) override;
    virtual void addRadio(CRadio* radio);
    virtual void vehicleMadeCurrent(int current);
    virtual bool bestListening(const CFreq& frequency, float& volume) const;
    virtual void openAllRanges();
    virtual void resetAll();
    virtual bool anyTransmissionPlaying() const;
    void setVehicle(CVehicle* vehicle) override;

    // The first radio in list order whose unique id is the one asked, whose kind bits share a
    // bit with the mask, and whose unit number is the one given. An id or a mask of 0 matches
    // any radio; both at 0 name no radio.
    CRadio* findRadio(std::uint32_t unitId, std::uint32_t kindMask, std::int32_t unitNumber) const;
    CRadio* findRadioByTag(std::uint32_t unitId, std::int32_t unitNumber) const {
        return findRadio(unitId, 0, unitNumber);
    }
    CRadio* findRadioByKind(std::uint32_t kindMask, std::int32_t unitNumber) const {
        return findRadio(0, kindMask, unitNumber);
    }

    // ---- as a part of the vehicle ----
    // A clone for the vehicle's copy: its radios are found again once it has its vehicle.
    CVehiclePart* clone() const override;
    void activate(bool current) override { vehicleMadeCurrent(current ? 1 : 0); }
    // Radios listed before the vehicle's systems were read are found now.
    void prepare() override;
    // Once a frame: the vehicle's exchange with ATC.
    void postStep(double seconds) override;
    // Answers the vehicle's radio requests (GROUP 'radi'): 'getd' writes the radio whose unique
    // id is the ENGINE word and whose unit is 1 (or none) through the message's void value;
    // 'setd' tunes that radio to the message's real value in MHz.
    CEventHandler* eventHandler() override { return &requests_; }

    const CRadioList& radios() const { return radios_; }
    const StringSB& fileName() const { return fileName_; }
    CVehicle* vehicle() const { return vehicle_; }

private:
    // Radios to find among the vehicle's systems once it has them: a copied manager's, and
    // those a description lists before its systems.
    struct SPendingRadio {
        std::uint32_t unitId;
        std::int32_t unitNumber;
    };
    void adoptPending();

    class CRadioRequests : public CEventHandler {
    public:
        explicit CRadioRequests(CRadioManager& owner) : owner_(owner) {}
        int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    private:
        CRadioManager& owner_;
    };

    CRadioList radios_;
    CRadioRequests requests_{*this};
    CVehicle* vehicle_ = nullptr;
    StringSB fileName_;
    std::vector<SPendingRadio> pending_;
    int includeDepth_ = 0;
};

// The manager's maker for the vehicle part tag `rdmn`.
CVehiclePart* makeRadioManagerPart(std::uint32_t tag, CVehicle& vehicle);
