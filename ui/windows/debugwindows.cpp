/*
 * Turns choices in a control panel into text windows about parts of the user vehicle, and refills
 * their text every frame. The panel keeps no pointers to the part windows: it works out an id from
 * the part object or the kind, looks for a desktop window with that id, and raises it or makes a
 * new one, whose constructor takes the same id. Vehicle, pilot and controller windows are reached
 * through a class-wide pointer instead. Windows read their layout while being constructed and
 * write it while being destroyed, so closing one is also what saves it.
 */
#include "ui/windows/debugwindows.h"

#include <cstdio>
#include <unordered_map>

#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/flight/airplane.h"
#include "core/flight/helicopter.h"
#include "core/flight/wheel.h"
#include "core/math/simutil.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotormanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/cageoptions.h"

namespace {

constexpr const char* kLayoutFolder = "UI";
constexpr const char* kDisplayTemplate = "DebugDisplay.win";
constexpr const char* kSimTemplate = "SimDebug.win";
constexpr const char* kSimSaveFile = "dbgSim.sav";
constexpr const char* kLayoutCaller = "sveh";
constexpr std::int32_t kItemFlags = 255;

// One row for each EDebugPart value. A null memberTitle means the title depends on the vehicle's
// class; a null managerTag means the kind has no manager window.
struct SKindInfo {
    const char* partTag;      // the partCommand tag; null: the fuel system's own text
    const char* saveFile;     // "%d" takes the index
    const char* memberTitle;  // "%d" takes the index
    const char* managerTitle;
    // Also the id of the manager window, by which the panel finds it again.
    const char* managerTag;
};

// In the order of EDebugPart.
constexpr SKindInfo kKinds[] = {
    {"engm", "dbgEngine%d.sav", "Engine #%d Data", "Engine Manager", "engm"},
    {"whem", "dbgWheel%d.sav", "Wheel #%d Data", "Wheel Manager", "whem"},
    {"arbm", "dbgWing%d.sav", "Wing #%d Data", "Wing Manager", "arbm"},
    {"rotm", "dbgRotor%d.sav", "Rotor #%d Data", "Rotor Manager", "rotm"},
    {nullptr, "dbgFuelSys%d.sav", "FuelSubsystem #%d Data", "Fuel System", "fSys"},
    {"", "dbgVehicle.sav", nullptr, nullptr, nullptr},
    {"atcm", "dbgController.sav", "Controller AI", nullptr, nullptr},
    {"pilt", "dbgPilot.sav", "Pilot AI", nullptr, nullptr},
};

// The enum value is the row number and is not checked, so a new kind needs its row at the same
// place in the table.
const SKindInfo& infoOf(EDebugPart kind) { return kKinds[static_cast<int>(kind)]; }

// Relies on the five kinds with members being the first enumerators: kFuel is 4 and passes,
// kVehicle is 5 and does not.
bool hasMembers(EDebugPart kind) { return static_cast<int>(kind) < CDebugSim::kKinds; }

// The popups of the kinds with members, in the order of EDebugPart.
constexpr const char* kPopupIds[CDebugSim::kKinds] = {"ngns", "susp", "wing", "rtrs", "fsys"};
constexpr const char* kSelectionComments[CDebugSim::kKinds] = {
    "-- Engine Selection --", "-- Wheel Selection --", "-- Wing Selection --", "-- Rotor Selection --",
    "-- Fuel System Selection --"};

// Null without a vehicle, without a manager, or when the manager is of another class; callers
// treat the three alike. The helpers below follow the same rule.
CEngineManager* enginesOf(const CVehicle* vehicle) {
    return vehicle ? dynamic_cast<CEngineManager*>(vehicle->engineManager()) : nullptr;
}
CWheelManager* wheelsOf(const CVehicle* vehicle) {
    return vehicle ? dynamic_cast<CWheelManager*>(vehicle->wheelManager()) : nullptr;
}
CWingSectionManager* wingsOf(const CVehicle* vehicle) {
    // No null check is needed, as a dynamic_cast of null gives null.
    const auto* air = dynamic_cast<const CAirVehicle*>(vehicle);
    return air ? dynamic_cast<CWingSectionManager*>(air->getAeroModel()) : nullptr;
}
CRotorManager* rotorsOf(const CVehicle* vehicle) {
    const auto* air = dynamic_cast<const CAirVehicle*>(vehicle);
    return air ? air->getRotors() : nullptr;
}
CFuelSystem* fuelOf(const CVehicle* vehicle) {
    return vehicle ? dynamic_cast<CFuelSystem*>(vehicle->fuelSystem()) : nullptr;
}

// Tells a vehicle without the manager from one whose manager has no members: openAll still opens
// the manager window for the second.
bool hasManager(EDebugPart kind, const CVehicle* vehicle) {
    switch (kind) {
        case EDebugPart::kEngine: return enginesOf(vehicle) != nullptr;
        case EDebugPart::kWheel: return wheelsOf(vehicle) != nullptr;
        case EDebugPart::kWing: return wingsOf(vehicle) != nullptr;
        case EDebugPart::kRotor: return rotorsOf(vehicle) != nullptr;
        case EDebugPart::kFuel: return fuelOf(vehicle) != nullptr;
        default: return false;
    }
}

// `seen` receives the raw object even when it is no CVehicle, so followUserObject can compare
// pointers each frame and repeat the cast only after a change.
CVehicle* castUserVehicle(CWorldObject*& seen) {
    seen = situation ? situation->getUserVehicle() : nullptr;
    return dynamic_cast<CVehicle*>(seen);
}

// Appends each line the vehicle writes.
class CTextCollector : public CDebugTextTarget {
public:
    explicit CTextCollector(std::string& out) : out_(out) {}
    // Adds no line end of its own, unlike the fuel branch of buildText.
    void appendText(const char* text) override { out_ += text; }

private:
    std::string& out_;
};

// The window shows what exists; a hidden one is shown again.
void raise(CComponent* window) {
    window->setVisible(true);
    if (CContainer* holder = window->getParent()) holder->bringToFront(window);
}

// The result of `new` is dropped because W's constructor records itself in W::open, where the next
// call finds it.
template <class W>
void raiseOrCreate() {
    if (W::open)
        raise(W::open);
    else
        new W;
}

// Id 0 stands for no window, so kinds without a manager tag and null parts find nothing, and
// deleting the result is then a no-op.
CDebugDisplay* findDisplay(std::uint32_t id) { return id ? findDesktopWindow<CDebugDisplay>(id) : nullptr; }

}  // namespace

// ---- the parts ----

int debugPartCount(EDebugPart kind, const CVehicle* vehicle) {
    switch (kind) {
        case EDebugPart::kEngine:
            return enginesOf(vehicle) ? enginesOf(vehicle)->getEngineCount() : 0;
        case EDebugPart::kWheel:
            return wheelsOf(vehicle) ? wheelsOf(vehicle)->wheelCount() : 0;
        case EDebugPart::kWing:
            return wingsOf(vehicle) ? wingsOf(vehicle)->count() : 0;
        case EDebugPart::kRotor:
            return rotorsOf(vehicle) ? rotorsOf(vehicle)->getCount() : 0;
        case EDebugPart::kFuel:
            return fuelOf(vehicle) ? fuelOf(vehicle)->getSubsystemCount() : 0;
        default:
            return 0;
    }
}

// The address serves as the key of debugWindowIdFor, so every lookup of a part has to go through
// this function to get the same id.
const void* debugPartMember(EDebugPart kind, const CVehicle* vehicle, int n) {
    switch (kind) {
        case EDebugPart::kEngine:
            return enginesOf(vehicle) ? enginesOf(vehicle)->getEngine(n) : nullptr;
        case EDebugPart::kWheel:
            return wheelsOf(vehicle) ? wheelsOf(vehicle)->getWheel(n) : nullptr;
        case EDebugPart::kWing:
            return wingsOf(vehicle) ? wingsOf(vehicle)->item(n) : nullptr;
        case EDebugPart::kRotor:
            return rotorsOf(vehicle) ? rotorsOf(vehicle)->getRotor(n) : nullptr;
        case EDebugPart::kFuel:
            return fuelOf(vehicle) ? fuelOf(vehicle)->getSubsystem(n) : nullptr;
        default:
            return nullptr;
    }
}

std::uint32_t debugWindowIdFor(const void* part) {
    if (!part) return 0;
    static std::unordered_map<const void*, std::uint32_t> ids;
    static std::uint32_t issued = 0;
    // try_emplace leaves a known part's entry alone; the 0 is only a placeholder for a new one,
    // filled in below. Entries are never removed.
    auto [at, added] = ids.try_emplace(part, 0);
    if (added) {
        // Every byte at 0x80 or above: no tag of printable characters and no small number, and
        // the id line of a saved layout reads back as it was written.
        const std::uint32_t k = issued++;
        // Spreads 28 bits of the counter over four bytes, seven in each, below a top bit that is
        // always set: 0 gives 0x80808080, 1 gives 0x80808081, 127 gives 0x808080FF and 128 gives
        // 0x80808180.
        at->second = 0x80808080u | (k & 0x7F) | ((k >> 7) & 0x7F) << 8 | ((k >> 14) & 0x7F) << 16 |
                     ((k >> 21) & 0x7F) << 24;
    }
    return at->second;
}

std::uint32_t debugManagerTag(EDebugPart kind) {
    const char* tag = infoOf(kind).managerTag;
    return tag ? makeTag(tag) : 0;
}

// ---- the display windows ----

CDebugDisplay::CDebugDisplay(EDebugPart kind, std::int32_t index) : kind_(kind) {
    // Set before loadLayout, which builds the file name from it: engine 2 reads dbgEngine2.sav.
    // Kinds without members stay at 0, although CSingleDebugDisplay passes 1.
    if (hasMembers(kind)) index_ = index;
    loadLayout();
    vehicle_ = castUserVehicle(seenUser_);
    const SKindInfo& info = infoOf(kind);
    bool labelled = true;
    if (kind == EDebugPart::kVehicle) {
        // Without a vehicle both casts give null and the plain title is used.
        const char* title = dynamic_cast<CAirplane*>(vehicle_)     ? "Airplane Data"
                            : dynamic_cast<CHelicopter*>(vehicle_) ? "Helicopter Data"
                                                                   : "Vehicle Data";
        setTitle(translateText(title));
    } else if (!hasMembers(kind)) {
        setTitle(translateText(info.memberTitle));
    } else if (vehicle_ && (kind != EDebugPart::kFuel || fuelOf(vehicle_))) {
        char title[96];
        // The translated member title is itself the format string, so each translation must keep
        // its single %d. The manager title is printed as it is.
        if (index_ == 0)
            std::snprintf(title, sizeof title, "%s", translateText(info.managerTitle));
        else
            std::snprintf(title, sizeof title, translateText(info.memberTitle), static_cast<int>(index_));
        setTitle(title);
        member_ = index_ == 0 ? nullptr : debugPartMember(kind, vehicle_, index_);
        // Comes after loadLayout so that it replaces an id read from the file: part ids are handed
        // out in order of first request, and a saved one may mean another part in this run.
        setId(index_ == 0 ? debugManagerTag(kind) : debugWindowIdFor(member_));
    } else {
        labelled = false;
    }
    // The label is looked up only here. While label_ is null, idle writes no text, whatever
    // vehicle turns up later.
    if (labelled) label_ = dynamic_cast<CZylLabel*>(findById(makeTag("dbgL")));
}

// A virtual call in a destructor runs this class's own saveLayout, never an override in a derived
// class. The same holds for loadLayout in the constructor.
CDebugDisplay::~CDebugDisplay() { saveLayout(); }

std::string CDebugDisplay::saveFileName() const {
    char name[64];
    // File names without %d ignore the extra argument.
    std::snprintf(name, sizeof name, infoOf(kind_).saveFile, static_cast<int>(index_));
    return name;
}

void CDebugDisplay::loadLayout() {
    const std::string name = saveFileName();
    CPodFileStream stream(kLayoutFolder, name.c_str(), "rb", kLayoutCaller, CStream::kTextMode);
    if (!stream.isOpen()) {
        loadTemplate(kDisplayTemplate);
        return;
    }
    readFrom(stream, 1);
}

void CDebugDisplay::saveLayout() {
    // Keeps the last frame's text out of the layout file; on a window that stays open the next
    // idle fills the label again.
    if (label_) label_->setText("");
    const std::string name = saveFileName();
    CFileStream stream(kLayoutFolder, name.c_str(), "wb", kLayoutCaller, 1, CStream::kTextMode);
    if (stream.isOpen()) writeTo(stream, nullptr, nullptr);
}

// Only the text follows a change of vehicle: title, id and member_ stay as the constructor set
// them, while index_ now picks a part of the new vehicle.
void CDebugDisplay::followUserObject() {
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    if (user != seenUser_) vehicle_ = castUserVehicle(seenUser_);
}

void CDebugDisplay::buildText(EDebugPart kind, CVehicle* vehicle, std::int32_t index, std::string& out) {
    // The caller reuses one string from frame to frame, so it is emptied before any early return.
    out.clear();
    if (!vehicle) return;
    // Fuel must not reach partCommand, since its partTag is null.
    if (kind != EDebugPart::kFuel) {
        CTextCollector collector(out);
        // Engine 2 asks for "engm" with 2 and its manager with 0; kinds without members always
        // pass 1.
        vehicle->partCommand(collector, infoOf(kind).partTag, kind == EDebugPart::kVehicle || !hasMembers(kind) ? 1 : index);
        return;
    }
    CFuelSystem* fuel = fuelOf(vehicle);
    if (!fuel) return;
    StringList lines;
    if (index <= 0)
        fuel->printSubsystem(lines, 0);
    else if (CFuelSubsys* node = fuel->getSubsystem(index))
        node->printDebug(lines);
    // The list counts from 1. A line without text still adds its line end, so the lines below keep
    // their places.
    for (std::uint32_t i = 1; i <= lines.count(); ++i) {
        if (const char* line = lines.at(i)->text()) out += line;
        out += '\n';
    }
}

void CDebugDisplay::idle() {
    CZylWindow::idle();
    followUserObject();
    // Leaving before setText keeps the last text on show when the vehicle, or below its fuel
    // system, is gone.
    if (!label_ || !vehicle_) return;
    if (kind_ == EDebugPart::kFuel && !fuelOf(vehicle_)) return;
    buildText(kind_, vehicle_, index_, text_);
    label_->setText(text_.c_str());
}

// Only the window base's own handling (the focus brings the window's keys).
int CDebugDisplay::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    return 1;
}

// Gives null for the vehicle, controller and pilot windows, which are opened through raiseOrCreate
// instead.
CDebugDisplay* makeDebugDisplay(EDebugPart kind, std::int32_t index) {
    switch (kind) {
        case EDebugPart::kEngine:
            return new CDebugEngine(index);
        case EDebugPart::kWheel:
            return new CDebugWheel(index);
        case EDebugPart::kWing:
            return new CDebugWing(index);
        case EDebugPart::kRotor:
            return new CDebugRotor(index);
        case EDebugPart::kFuel:
            return new CDebugFuelSystem(index);
        default:
            return nullptr;
    }
}

// ---- the control panel ----

CDebugSim* CDebugSim::open = nullptr;

CDebugSim::CDebugSim() {
    // Must run before loadLayout, whose handleTag overwrites these values; a choice the file does
    // not hold stays at "kill", so its windows are not opened.
    for (std::int32_t& one : selection) one = static_cast<std::int32_t>(makeTag("kill"));
    loadLayout();
    if (!open) open = this;
    // Must come before the popups are filled, because choosing a stored entry opens windows for
    // vehicle_.
    vehicle_ = castUserVehicle(seenUser_);
    if (!vehicle_) return;
    for (int k = 0; k < kKinds; ++k) {
        auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(makeTag(kPopupIds[k])));
        if (!popup) continue;
        const auto kind = static_cast<EDebugPart>(k);
        if (hasManager(kind, vehicle_))
            fillSelectionPopup(popup, debugPartCount(kind, vehicle_), selection[k]);
        else
            fillSelectionPopup(popup, 0, 0);
    }
    if (auto* atc = dynamic_cast<CPBGPopupMenu*>(findById(makeTag("atcs"))); atc && atc->getMenu()) {
        CComponentMenu* items = atc->getMenu();
        items->removeAllItems();
        items->addItem(translateText("All"), static_cast<std::int32_t>(makeTag("alll")), kItemFlags);
        items->addItem(translateText("Pilot"), static_cast<std::int32_t>(makeTag("pilo")), kItemFlags);
        items->addItem(translateText("Controller"), static_cast<std::int32_t>(makeTag("ctrl")), kItemFlags);
        // Shown as chosen without opening anything: this popup acts only on a user's choice.
        atc->selectedId = static_cast<std::int32_t>(makeTag("alll"));
        items->addItem(translateText("Close"), static_cast<std::int32_t>(makeTag("kill")), kItemFlags);
    }
}

CDebugSim::~CDebugSim() {
    saveLayout();
    // A second panel that closes leaves the pointer to the first one in place.
    if (open == this) open = nullptr;
}

void CDebugSim::loadLayout() {
    CPodFileStream stream(kLayoutFolder, kSimSaveFile, "rb", kLayoutCaller, CStream::kTextMode);
    if (!stream.isOpen()) {
        loadTemplate(kSimTemplate);
        return;
    }
    readFrom(stream, 1);
}

void CDebugSim::saveLayout() {
    CFileStream stream(kLayoutFolder, kSimSaveFile, "wb", kLayoutCaller, 1, CStream::kTextMode);
    if (stream.isOpen()) writeTo(stream, nullptr, nullptr);
}

int CDebugSim::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // Reads back what writeBody wrote: a popup's tag, then its choice as a long. Matching is by
    // tag, so the five pairs may come in any order, but both methods must keep the same pairing.
    for (int k = 0; k < kKinds; ++k)
        if (tag == makeTag(kPopupIds[k])) {
            stream.readLong(selection[k]);
            return kHandled;
        }
    return CZylWindow::handleTag(tagText, stream);
}

void CDebugSim::writeBody(CStream& stream) {
    CZylWindow::writeBody(stream);
    for (int k = 0; k < kKinds; ++k) {
        stream.writeTag(kPopupIds[k], kSelectionComments[k]);
        stream.writeLong(selection[k]);
    }
}

void CDebugSim::fillSelectionPopup(CComponent* popup, int count, std::int32_t stored) {
    auto* menuButton = dynamic_cast<CPBGPopupMenu*>(popup);
    CComponentMenu* items = menuButton ? menuButton->getMenu() : nullptr;
    if (!items) return;
    items->removeAllItems();
    const auto id = [](const char* tag) { return static_cast<std::int32_t>(makeTag(tag)); };
    if (count <= 0) {
        items->addItem(translateText("None"), id("none"), kItemFlags);
        menuButton->setValue(id("none"));
        popup->setEnabled(false);
        return;
    }
    items->addItem(translateText("All"), id("alll"), kItemFlags);
    items->addItem(translateText("Manager"), id("mngr"), kItemFlags);
    for (int n = 1; n <= count; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        // The item's id is the member number itself, so partChosen can hand it straight to
        // openOne.
        items->addItem(text, n, kItemFlags);
    }
    items->addItem(translateText("Close"), id("kill"), kItemFlags);
    std::int32_t chosen = stored;
    // A number saved with a larger vehicle may not exist on this one: a stored 4 with two engines
    // becomes "kill", while 2 is kept. The tags are tested first because, read as numbers, they
    // too exceed the count.
    if (stored != id("alll") && stored != id("kill") && stored != id("mngr") && stored > count) chosen = id("kill");
    popup->setEnabled(true);
    // Comes last, since this choice acts like a user's and may open windows at once.
    menuButton->setValue(chosen);
}

void CDebugSim::followUserObject() {
    CWorldObject* user = situation ? situation->getUserVehicle() : nullptr;
    if (user != seenUser_) vehicle_ = castUserVehicle(seenUser_);
}

void CDebugSim::idle() {
    CZylWindow::idle();
    followUserObject();
}

void CDebugSim::openOne(EDebugPart kind, std::int32_t n) {
    // A number outside the members gives null and opens nothing. The member number 0 is no way to
    // the manager; openManager is.
    const void* member = debugPartMember(kind, vehicle_, n);
    if (!member) return;
    if (CDebugDisplay* shown = findDisplay(debugWindowIdFor(member)))
        raise(shown);
    else
        makeDebugDisplay(kind, n);
}

// The id depends on the kind alone, so an open manager window is found again after a change of
// vehicle.
void CDebugSim::openManager(EDebugPart kind) {
    if (CDebugDisplay* shown = findDisplay(debugManagerTag(kind)))
        raise(shown);
    else
        makeDebugDisplay(kind, 0);
}

void CDebugSim::openAll(EDebugPart kind) {
    if (!hasManager(kind, vehicle_)) return;
    // Counts down and ends with the manager, so among windows already open the manager comes out
    // in front, followed by member 1.
    for (int n = debugPartCount(kind, vehicle_); n >= 1; --n) openOne(kind, n);
    openManager(kind);
}

void CDebugSim::closeAll(EDebugPart kind) {
    // Needs no vehicle, unlike the members below, whose ids come from their part objects. Deleting
    // a window also saves its layout through its destructor.
    delete findDisplay(debugManagerTag(kind));
    if (!vehicle_) return;
    for (int n = debugPartCount(kind, vehicle_); n >= 1; --n)
        if (const void* member = debugPartMember(kind, vehicle_, n)) delete findDisplay(debugWindowIdFor(member));
}

void CDebugSim::partChosen(int k, std::int32_t item) {
    const auto kind = static_cast<EDebugPart>(k);
    if (item == static_cast<std::int32_t>(makeTag("alll")))
        openAll(kind);
    else if (item == static_cast<std::int32_t>(makeTag("kill")))
        closeAll(kind);
    else if (item == static_cast<std::int32_t>(makeTag("mngr")))
        openManager(kind);
    else if (vehicle_)
        openOne(kind, item);
    // Recorded for every choice, even one that opened nothing; writeBody saves it when the panel
    // closes.
    selection[k] = item;
}

void CDebugSim::atcChosen(std::int32_t item) {
    if (item == static_cast<std::int32_t>(makeTag("alll"))) {
        // The controller comes second, so when both are already open it ends up in front.
        raiseOrCreate<CDebugPilot>();
        raiseOrCreate<CDebugController>();
    } else if (item == static_cast<std::int32_t>(makeTag("pilo"))) {
        raiseOrCreate<CDebugPilot>();
    } else if (item == static_cast<std::int32_t>(makeTag("ctrl"))) {
        raiseOrCreate<CDebugController>();
    }
}

int CDebugSim::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    if (!source || source == this) return 1;
    // The user vehicle may have changed since the last idle, and the choice must act on the
    // present one.
    followUserObject();
    const std::uint32_t id = source->id;
    const auto item = static_cast<std::int32_t>(data);
    if (event == kNoticeAction && id == makeTag("cage") && isOrContains(source)) {
        raiseOrCreate<CCageOptions>();
        return 1;
    }
    if (event == kNoticeAction && id == makeTag("vehi") && isOrContains(source)) {
        raiseOrCreate<CDebugVehicle>();
        return 1;
    }
    if (event != kNoticeSelect) return 1;
    // A popup's choice comes from its menu, which floats on the desktop.
    auto* popup = dynamic_cast<CPBGPopupMenu*>(findById(id));
    // The menu is looked up by an id it shares with its popup; comparing pointers then turns away
    // any other component that happens to carry that id.
    if (!popup || static_cast<CComponent*>(popup->getMenu()) != source) return 1;
    if (id == makeTag("atcs")) {
        atcChosen(item);
        return 1;
    }
    for (int k = 0; k < kKinds; ++k)
        if (id == makeTag(kPopupIds[k])) {
            partChosen(k, item);
            return 1;
        }
    return 1;
}

void openSimDebugWindow() {
    {
        // Only tests that the template exists. The braces close the stream before the panel reads
        // its own files.
        CPodFileStream probe("UI\\Templates", kSimTemplate, "rt", nullptr, CStream::kTextMode);
        if (!probe.isOpen()) return;
    }
    if (CDebugSim::open)
        raise(CDebugSim::open);
    else
        new CDebugSim;
}
