// Feeds arbitrary bytes to a cockpit as a panel file of radio heads and radio groups on an
// aircraft that has the radios they name (COM 'com1', NAV 'nav1', RNAV 'rnv1', each unit 1,
// powered): the panel makes and reads its gauges, then frames are updated and drawn at 8 and 16
// bits per pixel while the mouse presses, holds and releases on every gauge, each gauge takes
// the keys (group, radio, increase, decrease, digits) and lets its key focus run out, shows its
// help, lists its files and is copied. A corrupt file can only end in the fatal report, which
// returns here as it does under a debugger.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "cockpit/gauges/genericheads.h"
#include "cockpit/gauges/radiogauges.h"
#include "cockpit/gauges/testing/panel_fuzz_art.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/framestep.h"
#include "core/base/testing/streamtext.h"
#include "core/input/controls.h"
#include "core/input/keys.h"
#include "core/object/instance.h"
#include "core/radio/rnavradio.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"

namespace {

const SClassInfo* const kFuzzedRadioHeadClasses[] = {
    &CNavRadioGauge::classRecord,  &CCommRadioGauge::classRecord,        &CNavRadioGroup::classRecord,
    &CCommRadioGroup::classRecord, &CADFRadioGroup::classRecord,         &CRadioGaugeGroup::classRecord,
    &CBitmapGauge::classRecord,    &CGenericCommRadioGauge::classRecord, &CGenericNavRadioGauge::classRecord,
};

CStreamableObject* makeFuzzedRadioHead(std::uint32_t category, std::uint32_t classTag) {
    if (category != makeTag("gage")) return nullptr;
    for (const SClassInfo* record : kFuzzedRadioHeadClasses)
        if (record->tag == classTag && record->creator) return record->creator();
    return nullptr;
}

CStreamableObject* newFuzzNavRadio() { return static_cast<CSubsystem*>(new CNavRadio); }
CStreamableObject* newFuzzCommRadio() { return static_cast<CSubsystem*>(new CCommRadio); }
CStreamableObject* newFuzzRNavRadio() { return static_cast<CSubsystem*>(new CRNavRadio); }

const char kFuzzAircraft[] =
    "<bgno>\n<elec>\nzylh\n<bgno>\n"
    "<subs>\ncomm\n<bgno>\n<unId>\ncom1\n<uNum>\n1\n<endo>\n"
    "<subs>\nnavi\n<bgno>\n<unId>\nnav1\n<uNum>\n1\n<endo>\n"
    "<subs>\nrnav\n<bgno>\n<unId>\nrnv1\n<uNum>\n1\n<endo>\n"
    "<endo>\n<rdmn>\n<bgno>\n<rdio>\ncom1\n1\n<rdio>\nnav1\n1\n<rdio>\nrnv1\n1\n<endo>\n<endo>\n";

CVehicle* fuzzAircraft = nullptr;
CControlEventManager* fuzzKeys = nullptr;
std::vector<std::uint8_t> radioFuzzScreen(320 * 240 * 2);

void pressFuzzKeys() {
    for (const char* id : {"anav", "acom", "aadf", "rad1", "rad2", "rad3", "rad4", "ival", "dval"})
        fuzzKeys->dispatchKeyId(makeTag(id));
    for (char digit : {'1', '2', '9', '0', '5', '7'}) fuzzKeys->dispatchKey(0x08, digit);
}

void exerciseRadioHeads(CCockpit& cockpit) {
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i) {
        CGauge* gauge = cockpit.gauges.at(i);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        gauge->getRect(left, top, right, bottom);
        const std::int32_t midX = left / 2 + right / 2, midY = top / 2 + bottom / 2;
        for (const auto& at : {std::pair{midX, midY}, std::pair{left, top}, std::pair{right, bottom}}) {
            for (std::int32_t buttons : {1, 2, 4}) {
                CEventHandler* target = nullptr;
                gauge->mouseDown(at.first, at.second, buttons, &target);
                for (int held = 0; held < 6; ++held) gauge->mouseDrag(at.first, at.second, buttons);
                gauge->drawNeedles();
                gauge->mouseUp(at.first, at.second, buttons);
            }
            gauge->setCursor(at.first, at.second);
            gauge->showHelp(at.first, at.second);
        }
        cockpit.holdOnly(gauge);
        gauge->setActive(1);
        pressFuzzKeys();
        for (int frame = 0; frame < 100; ++frame) gauge->drawNeedles();
        gauge->setActive(0);
        StringList files(false);
        gauge->findArtFiles(files);
        std::unique_ptr<CGauge> copy(gauge->clone());
        if (copy) {
            copy->update();
            copy->drawLayer(copy->layer);
        }
    }
    cockpit.holdOnly(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("radioheads_fuzz");
    writePanelFuzzArt();
    situation = new CSituation;
    frameStep = 4096;

    // The aircraft is read once, through a registry of its radios and the radio part maker;
    // the panel's gauges come from the factory below.
    keyManager->buildDefaultSets();
    fuzzKeys = new CControlEventManager;
    controlEventManager = fuzzKeys;
    {
        ScopedSubsystemRegistry radios{{"navi", &newFuzzNavRadio}, {"comm", &newFuzzCommRadio},
                                       {"rnav", &newFuzzRNavRadio}};
        ScopedVehiclePartMaker maker{&makeRadioTestPart};
        fuzzAircraft = new CVehicle("zylh");
        readFromText(*fuzzAircraft, kFuzzAircraft, "sveh");
    }
    for (const char* id : {"com1", "nav1", "rnv1"})
        if (CRadio* radio = findRadio(fuzzAircraft, makeTag(id), 0, 1)) radio->setActive(1);
    usePluginObjectFactory(&makeFuzzedRadioHead);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("data/radio.PNL", data, size);
    // Each input starts from the same tuning.
    for (const char* id : {"com1", "nav1", "rnv1"}) {
        CRadio* radio = findRadio(fuzzAircraft, makeTag(id), 0, 1);
        if (!radio) continue;
        radio->setTestMode(0);
        radio->setActiveFrequency(CFreq(id[0] == 'c' ? 121.5 : 110.3));
    }
    CPackedBitmapManager* const kept = packedBitmapManager;
    auto* bitmaps = new CPackedBitmapManager;
    packedBitmapManager = bitmaps;
    for (int bits : {8, 16}) {
        mapFrameBuffer(radioFuzzScreen.data(), 320, 240, bits, 0);
        {
            ScopedHeightDigitFont digits;
            CCockpit cockpit;
            cockpit.setVehicle(fuzzAircraft);
            cockpit.setIdentity("radio.PNL", "frnt");
            cockpit.activate();
            cockpit.update();
            cockpit.draw(1);
            exerciseRadioHeads(cockpit);
            cockpit.update();
            cockpit.draw(1);
            cockpit.deactivate();
            cockpit.setVehicle(nullptr);
        }
        unmapFrameBuffer();
    }
    delete bitmaps;
    packedBitmapManager = kept;
    return 0;
}
