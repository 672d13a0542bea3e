// Feeds arbitrary bytes to a cockpit as a panel file naming the instruments of this library,
// and to a needle description file the panel may name ('file' fuzz.ndl): the panel makes its
// gauges by tag and reads them, loads their art, then a frame is updated and drawn at 8 and 16
// bits per pixel, the mouse presses, drags and releases on every gauge, each shows its help,
// lists its files and is copied for a pop-out. The needle file is the input after a line
// "#needle". A corrupt file can only end in the fatal report, which returns here as it does
// under a debugger.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/adfgauge.h"
#include "cockpit/gauges/airspeed.h"
#include "cockpit/gauges/annunciators.h"
#include "cockpit/gauges/altimeter.h"
#include "cockpit/gauges/analogclock.h"
#include "cockpit/gauges/attitude.h"
#include "cockpit/gauges/cabinpressure.h"
#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/collinsgauges.h"
#include "cockpit/gauges/collinspanels.h"
#include "cockpit/gauges/collinsrtu.h"
#include "cockpit/gauges/compass.h"
#include "cockpit/gauges/coveredswitches.h"
#include "cockpit/gauges/digitalclocks.h"
#include "cockpit/gauges/digitalneedlegauge.h"
#include "cockpit/gauges/directionalgyro.h"
#include "cockpit/gauges/eltswitches.h"
#include "cockpit/gauges/dmegauges.h"
#include "cockpit/gauges/duvudogauges.h"
#include "cockpit/gauges/enginegauges.h"
#include "cockpit/gauges/enginemonitorgauge.h"
#include "cockpit/gauges/fmsgauge.h"
#include "cockpit/gauges/fuelselectors.h"
#include "cockpit/gauges/genericheads.h"
#include "cockpit/gauges/hobbsmeter.h"
#include "cockpit/gauges/horizon.h"
#include "cockpit/gauges/hsi.h"
#include "cockpit/gauges/inoutswitches.h"
#include "cockpit/gauges/jometers.h"
#include "cockpit/gauges/kingadf.h"
#include "cockpit/gauges/kingaudio.h"
#include "cockpit/gauges/kingautopilots.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/gauges/kingnavcomm.h"
#include "cockpit/gauges/kingradios.h"
#include "cockpit/gauges/kingtransponders.h"
#include "cockpit/gauges/knobneedles.h"
#include "cockpit/gauges/lightknobs.h"
#include "cockpit/gauges/magnetoswitches.h"
#include "cockpit/gauges/navigationgauge.h"
#include "cockpit/gauges/navgpspanels.h"
#include "cockpit/gauges/needle.h"
#include "cockpit/gauges/needlegauge.h"
#include "cockpit/gauges/pushbuttons.h"
#include "cockpit/gauges/pushpullknob.h"
#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/readouts.h"
#include "cockpit/gauges/reversiblethrottle.h"
#include "cockpit/gauges/suction.h"
#include "cockpit/gauges/switches.h"
#include "cockpit/gauges/switchsets.h"
#include "cockpit/gauges/tcasgauge.h"
#include "cockpit/gauges/testing/panel_fuzz_art.h"
#include "cockpit/gauges/trimwheels.h"
#include "cockpit/gauges/twinnavgauges.h"
#include "cockpit/gauges/twinradioheads.h"
#include "cockpit/gauges/turncoordinator.h"
#include "cockpit/gauges/twoneedlegauge.h"
#include "cockpit/gauges/verticalspeed.h"
#include "cockpit/gauges/weatherradargauge.h"
#include "core/object/instance.h"
#include "core/sim/situation.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/testing/pbm_files.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// The classes a panel of this library may name, by their records' tags.
const SClassInfo* const kFuzzedGaugeClasses[] = {
    &CBitmapGauge::classRecord,
    &CNeedleGauge::classRecord,
    &CDigitalNeedleGauge::classRecord,
    &CSimpleSwitchGauge::classRecord,
    &CSimpleFloatSwitchGauge::classRecord,
    &CTurnSwitchGauge::classRecord,
    &CDualSwitchGauge::classRecord,
    &CHobbsMeterGauge::classRecord,
    &CTwoNeedleGauge::classRecord,
    &CThreeNeedleGauge::classRecord,
    &CAirspeedGauge::classRecord,
    &CVerticalSpeedGauge::classRecord,
    &CAltimeterGauge::classRecord,
    &CRollingAltimeterGauge::classRecord,
    &COilPressureGauge::classRecord,
    &COilTemperatureGauge::classRecord,
    &CAmmeterGauge::classRecord,
    &CFuelFlowGauge::classRecord,
    &CFuelGauge::classRecord,
    &CTachometerGauge::classRecord,
    &CDualTachometerGauge::classRecord,
    &CExhaustGasTempGauge::classRecord,
    &CAttitudeGauge::classRecord,
    &CGhostGauge::classRecord,
    &CHorizonGauge::classRecord,
    &CFDHorizonGauge::classRecord,
    &CTurnCoordinatorGauge::classRecord,
    &CSlipIndicatorGauge::classRecord,
    &CDirectionalGyroGauge::classRecord,
    &CSuctionGauge::classRecord,
    &CVacuumGauge::classRecord,
    &CAnalogClockGauge::classRecord,
    &CBasicCompassGauge::classRecord,
    // radio heads and groups
    &CNavRadioGauge::classRecord,
    &CCommRadioGauge::classRecord,
    &CNavRadioGroup::classRecord,
    &CCommRadioGroup::classRecord,
    &CADFRadioGroup::classRecord,
    &CTransponderRadioGroup::classRecord,
    &CRadioGaugeGroup::classRecord,
    &CGenericCommRadioGauge::classRecord,
    &CGenericNavRadioGauge::classRecord,
    &CNavigationGauge::classRecord,
    &CNavGaugeGroup::classRecord,
    &CBasicADFGauge::classRecord,
    // clocks, Jo meters, guarded and ELT switches, the reversible throttle
    &CZylhawkDigitalClockGauge::classRecord,
    &CBasicDigitalClockGauge::classRecord,
    &CRoverazDigitalClockGauge::classRecord,
    &CJoAmpsGauge::classRecord,
    &CJoRadarAltimeterGauge::classRecord,
    &CCoveredSwitchGauge::classRecord,
    &CCoveredLightButtonGauge::classRecord,
    &CTwoStateELTSwitch::classRecord,
    &CZylhawkELTSwitch::classRecord,
    &CReversibleThrottleKnob::classRecord,
    // buttons, knobs, sliders and the ignition, master and in/out switches
    &CPushButtonGauge::classRecord,
    &CLightButtonGauge::classRecord,
    &CTurnKnobGauge::classRecord,
    &CPushPullKnobGauge::classRecord,
    &CMixtureKnobGauge::classRecord,
    &CPrimerKnobGauge::classRecord,
    &CFlapsSwitchGauge::classRecord,
    &CVerticalSliderGauge::classRecord,
    &CBasicMagnetoSwitch::classRecord,
    &CBasicBatterySwitch::classRecord,
    &CSwitchPairGauge::classRecord,
    &CSimpleInOutStateSwitch::classRecord,
    &CLitInOutStateSwitch::classRecord,
    &CDMEIndicatorGauge::classRecord,
    &CDME2IndicatorGauge::classRecord,
    &CWeatherRadarGauge::classRecord,
    &CRoverazEngineMonitorGauge::classRecord,
    &CHorizontalSituationGauge::classRecord,
    &CBasicKingNavRadioGauge::classRecord,
    &CComplexKingNavRadioGauge::classRecord,
    &CBasicKingCommRadioGauge::classRecord,
    &CBasicKingTransponderGauge::classRecord,
    &CBKXPDRKT76Gauge::classRecord,
    &CBasicKingAutopilotGauge::classRecord,
    &CBKAudioKMA26Gauge::classRecord,
    // the Collins displays and control heads
    &CCollinsPFDGauge::classRecord,
    &CCollinsNDGauge::classRecord,
    &CCollinsADGauge::classRecord,
    &CCollinsMNDGauge::classRecord,
    &CCollinsEFISSelectionPanel::classRecord,
    &CCollinsVSpeedPanel::classRecord,
    &CCollinsHFRadioGauge::classRecord,
    &CCollinsRTUGauge::classRecord,
    // trim wheels, indicators, the light knobs, fuel selectors and warning lamps
    &CTrimWheelGauge::classRecord,
    &CTrimWheelIndicatorGauge::classRecord,
    &CZylhawkElevatorTrim::classRecord,
    &CIndicatorGauge::classRecord,
    &CFlapsIndicatorGauge::classRecord,
    &CDualKnob::classRecord,
    &CZylhawkLightKnob::classRecord,
    &CZylhawkFuelSelector::classRecord,
    &CJoFuelSelector::classRecord,
    &CRoverazFuelSelectSlider::classRecord,
    &CZylhawkAnnunciatorPanel::classRecord,
    &CZylhawkAnnunciatorTestSwitch::classRecord,
    &CAnnunciatorLightGauge::classRecord,
    // the traffic display
    &CTCASGauge::classRecord,
    // cabin pressure, readouts, NAV/GPS panels, the Duvudo's heads, knob dials and switch sets
    &CCabinPressureRateKnobGauge::classRecord,
    &CCabinPressureGauge::classRecord,
    &CDigitalReadoutGauge::classRecord,
    &CMomentaryHotSpotGauge::classRecord,
    &CPropSyncFanGauge::classRecord,
    &CBrakePressureGauge::classRecord,
    &CRoverazNavGpsPanelGauge::classRecord,
    &CZylhawkNavGpsPanelGauge::classRecord,
    &CRoverazCHTIndicatorGauge::classRecord,
    &CRoverazCHTButtonGauge::classRecord,
    &CDuvudoAPPanel::classRecord,
    &CDuvudoTemperatureAirSpeedGauge::classRecord,
    &CN1NeedleGauge::classRecord,
    &CAOANeedleGauge::classRecord,
    &CLightSwitchSetGauge::classRecord,
    &CRockerSwitchGauge::classRecord,
    // the twin's radio heads, FMS face and navigation controls
    &CGenericTransponderGauge::classRecord,
    &CGenericADFRadioGauge::classRecord,
    &CUniversalFMSGauge::classRecord,
    &CRMINeedleGauge::classRecord,
    &CGyroSlavingGauge::classRecord,
    &CVerticalRateAltGauge::classRecord,
};

// Heads registered by tag without a record of their own.
template <class Gauge>
CStreamableObject* makeFuzzedHead() {
    return new Gauge;
}
const struct {
    const char* tag;
    CStreamableObject* (*create)();
} kFuzzedHeads[] = {
    {"ka14", &makeFuzzedHead<CBKKAP140Gauge>},       {"kf15", &makeFuzzedHead<CBKKFC150Gauge>},
    {"kf20", &makeFuzzedHead<CBKFC200Gauge>},        {"kl89", &makeFuzzedHead<CBKGPSKLN89Gauge>},
    {"kr87", &makeFuzzedHead<CBKADFKR87Gauge>},      {"k155", &makeFuzzedHead<CBKNavCommKX155Gauge>},
};

CStreamableObject* makeFuzzedGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category != makeTag("gage")) return nullptr;
    for (const SClassInfo* record : kFuzzedGaugeClasses)
        if (record->tag == classTag && record->creator) return record->creator();
    for (const auto& head : kFuzzedHeads)
        if (makeTag(head.tag) == classTag) return head.create();
    return nullptr;
}

std::vector<std::uint8_t> fuzzScreen(320 * 240 * 2);

void writeInput(const char* path, const std::uint8_t* data, std::size_t size) {
    fuzztesting::writeWholeFile(path, data, size);
}

// Every gauge of the panel pressed, held and released at its centre and its corner, asked for
// help, its files and a copy.
void exerciseGauges(CCockpit& cockpit) {
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i) {
        CGauge* gauge = cockpit.gauges.at(i);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        gauge->getRect(left, top, right, bottom);
        for (const auto& at : {std::pair{(left + right) / 2, (top + bottom) / 2}, std::pair{left, bottom}}) {
            for (std::int32_t buttons : {1, 2}) {
                CEventHandler* target = nullptr;
                gauge->mouseDown(at.first, at.second, buttons, &target);
                gauge->mouseDrag(at.first, at.second, buttons);
                gauge->mouseUp(at.first, at.second, buttons);
            }
            gauge->setCursor(at.first, at.second);
            gauge->showHelp(at.first, at.second);
        }
        StringList files(false);
        gauge->findArtFiles(files);
        gauge->findSharedFiles(files);
        std::unique_ptr<CGauge> copy(gauge->clone());
        if (copy) {
            copy->update();
            copy->drawLayer(copy->layer);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("gauges_fuzz");
    // The art the seeds name: a panel, a face, a frame set and a needle of 36 frames with its
    // edge lists.
    writePanelFuzzArt();
    std::vector<pbmfiles::Rows> needle;
    std::vector<std::uint8_t> edges;
    pbmfiles::appendLe32(edges, 36);
    for (int k = 0; k < 36; ++k) {
        pbmfiles::Rows frame(21, std::vector<int>(21, -1));
        for (int y = 2; y < 11; ++y) frame[y][10] = 200 + k;
        needle.push_back(frame);
        pbmfiles::appendLe32(edges, 1);
        for (std::uint32_t v : {10u, 2u, 10u, 10u}) {
            edges.push_back(static_cast<std::uint8_t>(v));
            edges.push_back(0);
        }
    }
    pbmfiles::writePbg("art/fzneedle.pbg", needle);
    pbmfiles::writeBytes("art/fzneedle.AAI", edges);
    std::vector<std::uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i * 7);
    for (const char* name : {"art/fzpanel.ACT", "art/fzface.ACT", "art/fzframes.ACT", "art/fzneedle.ACT"})
        pbmfiles::writeAct(name, palette);
    usePluginObjectFactory(&makeFuzzedGauge);
    situation = new CSituation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    static const char kSplit[] = "\n#needle\n";
    const std::uint8_t* split = nullptr;
    for (std::size_t i = 0; i + sizeof kSplit - 1 <= size; ++i)
        if (std::memcmp(data + i, kSplit, sizeof kSplit - 1) == 0) {
            split = data + i;
            break;
        }
    const std::size_t panelSize = split ? static_cast<std::size_t>(split - data) : size;
    writeInput("data/fuzz.PNL", data, panelSize);
    if (split)
        writeInput("data/fuzz.ndl", split + sizeof kSplit - 1, size - panelSize - (sizeof kSplit - 1));
    else
        std::filesystem::remove("data/fuzz.ndl");

    // The shared art lives with the situation: a fresh store for each input, the situation's
    // own put back after it.
    CPackedBitmapManager* const kept = packedBitmapManager;
    auto* bitmaps = new CPackedBitmapManager;
    packedBitmapManager = bitmaps;
    const bool madeNeedles = makeNeedleManager();
    for (int bits : {8, 16}) {
        mapFrameBuffer(fuzzScreen.data(), 320, 240, bits, 0);
        CCockpit cockpit;
        cockpit.setIdentity("fuzz.PNL", "frnt");
        cockpit.activate();
        cockpit.update();
        cockpit.draw(1);
        cockpit.setAmbientBrightness(0.5f);
        exerciseGauges(cockpit);
        cockpit.draw(1);
        cockpit.deactivate();
        unmapFrameBuffer();
    }
    if (madeNeedles) deleteNeedleManager();
    delete bitmaps;
    packedBitmapManager = kept;
    return 0;
}
