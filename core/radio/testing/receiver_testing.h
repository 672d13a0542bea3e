// Test support for the receivers: a running situation whose current object is a vehicle with
// a radio manager, navigation records put straight into the navigation-data manager's lists,
// and a flight sound engine that records the sound-set sounds started and stopped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/navdb/comm.h"
#include "core/navdb/database.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/sim.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

// 47 N, 8 E at the given height: the place the tests fly from.
inline SPosition receiverOrigin(double altitude = 3000.0) { return makePosition(47.0 * 3600, 8.0 * 3600, altitude); }

// `feet` east and `north` feet north of a place, at the given altitude.
inline SPosition offsetFrom(const SPosition& from, double east, double north, double altitude) {
    SPosition p = addVector(from, SVector{east, 0.0, north});
    p.altitude = altitude;
    return p;
}

// The knobs the NAV and COM heads share, for tables of knob cases.
enum class HeadKnob { kWholeUp, kWholeDown, kFractionUp, kStandbySeekUp, kStandbySeekDown };

// Sets the active (which 0) or the standby (which 1) frequency, turns the knob once (a seek by
// `step`) and answers the frequency the knob turned, in kilohertz.
template <class Head>
std::int32_t turnHeadKnob(Head& head, HeadKnob knob, int which, double from, double step = 0.0) {
    if (which == 0)
        head.setActiveFrequency(CFreq(from));
    else
        head.setStandby(CFreq(from));
    switch (knob) {
        case HeadKnob::kWholeUp:
            head.wholeUp(which);
            break;
        case HeadKnob::kWholeDown:
            head.wholeDown(which);
            break;
        case HeadKnob::kFractionUp:
            head.fractionKnobUp(which);
            break;
        case HeadKnob::kStandbySeekUp:
            head.standbySeekUp(step);
            break;
        case HeadKnob::kStandbySeekDown:
            head.standbySeekDown(step);
            break;
    }
    return (which == 0 ? head.activeCopy() : head.standbyCopy()).toKHz();
}

// Records the sound-set sounds as "+name" and "-name".
class CSetSoundRecorder : public CScopedFlightSoundEngine {
public:
    void playVehicleEffect(const void*, const char* name, int) override { events.push_back(std::string("+") + name); }
    void stopEffect(const void*, const char* name) override { events.push_back(std::string("-") + name); }

    std::vector<std::string> events;
};

// The vehicle of the world: CVehicle's, or one of a test's own made without arguments.
class CReceiverTestVehicle : public CVehicle {
public:
    CReceiverTestVehicle() : CVehicle("plan") {}
};

template <class VehicleT>
class ReceiverWorldOn : public ::testing::Test {
protected:
    ReceiverWorldOn() {
        startSituation();
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
        });
        readFromText(vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        gCurrentObject = &vehicle;
        moveTo(receiverOrigin());
    }
    ~ReceiverWorldOn() override {
        gCurrentObject = nullptr;
        radios_.clear();
        stopTestSituation();
    }

    // A radio of the vehicle, listed by its manager and owned by the test.
    template <class T, class... Args>
    T& addRadio(std::int32_t unitNumber = 1, Args&&... args) {
        auto radio = std::make_unique<T>(std::forward<Args>(args)...);
        readFromText(*radio, "<bgno>\n<uNum>\n" + std::to_string(unitNumber) + "\n<endo>\n", "sveh");
        radio->setActive(1);
        T& kept = *radio;
        radioManagerOf(&vehicle)->addRadio(radio.get());
        radios_.push_back(std::move(radio));
        return kept;
    }

    void moveTo(const SPosition& p) { vehicle.setPosition(p); }
    // Deletes the test's radios now, before links the test installed go.
    void dropRadios() { radios_.clear(); }

    // A VOR (type 1), NDB (8) or other navaid with its range in nm.
    CNavaid& addNavaid(const char* id, double mhz, std::uint32_t type, const SPosition& at, float rangeNm = 100.0f) {
        auto* navaid = new CNavaid;
        navaid->key = id;
        navaid->identifier = id;
        navaid->type = type;
        navaid->frequency.setMHz(mhz);
        navaid->position = at;
        navaid->range = rangeNm;
        navaid->serviceClass = 0;
        gDBCache->navaids.append(navaid);
        return *navaid;
    }

    // An ILS record of the runway XZVA 24: localizer 64, glide slope 128, markers 2048 ...
    CILS& addILS(const char* key, std::uint32_t type, double mhz, const SPosition& at) {
        const SDBSchema& s = ilsSchema();
        DBRecord r = newRecord(s);
        setRecordText(s, r, "ikey", key);
        setRecordText(s, r, "iapt", "XZVA");
        setRecordText(s, r, "irwy", "24");
        setRecordText(s, r, "iidt", "IZVA");
        setRecordInt(s, r, "ityp", static_cast<std::int32_t>(type));
        setRecordInt(s, r, "ielv", static_cast<std::int32_t>(at.altitude));
        setRecordDouble(s, r, "ilat", at.latitude);
        setRecordDouble(s, r, "ilon", at.longitude.value);
        setRecordDouble(s, r, "ifrq", mhz);
        setRecordDouble(s, r, "irng", 18.0);
        auto* ils = new CILS(r.data());
        gDBCache->ilsList.append(ils);
        return *ils;
    }

    // A communication facility of an airport with its type bits.
    CComm& addComm(const char* airportKey, std::uint32_t flags, double mhz, const SPosition& at) {
        auto* comm = new CComm;
        comm->airportKey = airportKey;
        comm->flags = flags;
        comm->frequencies[0].setMHz(mhz);
        comm->position = at;
        gDBCache->airportComms.append(comm);
        return *comm;
    }

    // Before the radios: the audio panel binds the key `mike` of its key set.
    ScopedKeyManager keys_{true};
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    // The current object as the test found it; the vehicle takes its place.
    struct SCurrentObjectKeeper {
        CWorldObject* kept = gCurrentObject;
        ~SCurrentObjectKeeper() { gCurrentObject = kept; }
    } currentObject_;
    VehicleT vehicle;

private:
    std::vector<std::unique_ptr<CRadio>> radios_;
};

using ReceiverWorld = ReceiverWorldOn<CReceiverTestVehicle>;
