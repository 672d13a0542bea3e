/*
 * Owns a vehicle's cockpits, reads their list from the vehicle's data and passes drawing, mouse
 * and scroll calls to the current one. The first cockpit added becomes current; selectCockpit()
 * changes it later and remembers the one before. iterator_ holds the current cockpit's place in
 * the list and has to move with current_, because activate() goes by that place. Drawing activates
 * the manager when needed and brings the panel's brightness up to the daylight first.
 */
#include "cockpit/framework/cockpitmanager.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <new>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/models/camera.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

bool sameCockpitTag(const char* a, const char* b) { return std::strncmp(a, b, 4) == 0; }

}  // namespace

CCockpitManager::~CCockpitManager() { clear(); }

// ---- reading and writing ----

int CCockpitManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ckpt"): {
            char tag[5];
            // The entry is the four-character code followed by the name, in the same order in
            // which writeBody() writes them.
            tagToString(stream.readCode(), tag);
            StringSB name;
            stream.readString(name);
            addCockpit(name.text(), tag);
            return kHandled;
        }
        case makeTag("file"):
            readCockpitFile(stream);
            return kHandled;
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

void CCockpitManager::readCockpitFile(CStream& stream) {
    StringSB name;
    stream.readString(name);
    // The manager's own list names the file; the lists it names in turn are its business.
    if (fileDepth_ == 0) fileName_ = name;
    // The name has been read from the stream by now, so a refused list is skipped and reading goes
    // on at the next tag.
    if (fileDepth_ >= kMaxFileDepth || !isProgramDataName(name.text())) return;
    // A list read once already in this read, or open right now, adds nothing new.
    std::string key = name.text();
    // Upper and lower case and both kinds of slash count as the same name: "World/Panels.txt" and
    // "world\panels.txt" give one key.
    for (char& c : key) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& read : filesRead_)
        if (read == key) return;
    // A name with a backslash already carries its folder; a bare name is looked up in "world".
    CPodFileStream file(std::strchr(name.text(), '\\') ? "" : "world", name.text(), "rb", "sveh",
                        CStream::kTextMode);
    if (!file.isOpen()) return;
    // Noted before the list is read, so a list that names itself, directly or through another, is
    // stopped by the check above.
    filesRead_.push_back(key);
    // Counted down again even when reading ends in a fatal error that unwinds.
    struct Nesting {
        CCockpitManager& manager;
        explicit Nesting(CCockpitManager& m) : manager(m) { ++manager.fileDepth_; }
        ~Nesting() { --manager.fileDepth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    } nesting(*this);
    // The same manager reads the nested list, so its cockpits are added to those read so far.
    readFrom(file, 1);
}

// Lists opened by readCockpitFile() are read at a depth above 0. Clearing the record then would
// let lists that name each other be read again.
void CCockpitManager::readStarting() {
    // A new read of the manager itself reads its lists again.
    if (fileDepth_ == 0) filesRead_.clear();
}

void CCockpitManager::writeBody(CStream& stream) {
    CCockpitIter walker(&cockpits_);
    while (CCockpit* cockpit = walker.getItem(true)) {
        stream.writeTag("ckpt", "---- cockpit entry ----");
        stream.writeCode(cockpit->tag);
        // The base name: up to the first '.', at most 79 characters.
        char base[80] = {};
        // One byte less than the buffer is copied into zeroed memory, so the text always ends
        // properly. The cut at the dot follows: "c182.pnl" is written as "c182".
        std::strncpy(base, cockpit->name.text(), sizeof base - 1);
        if (char* dot = std::strchr(base, '.')) *dot = '\0';
        stream.writeString(base);
    }
}

// ---- the cockpits ----

CCockpit* CCockpitManager::addCockpit(const char* name, const char* tag) {
    // The nothrow form returns null instead of throwing, which is what makes the test below
    // meaningful.
    auto* cockpit = new (std::nothrow) CCockpit;
    if (!cockpit) {
        GTFO("Add: no memory for new cockpit");
        return nullptr;
    }
    cockpit->setVehicle(vehicle_);
    cockpit->setIdentity(name, tag);
    cockpits_.append(cockpit);
    // Only the first cockpit becomes current by being added. It is marked but not activated here.
    if (!current_) {
        current_ = cockpit;
        placeIterator(cockpit);
    }
    return cockpit;
}

void CCockpitManager::placeIterator(CCockpit* cockpit) {
    // Places count from 1, and 0 means none, which is also the result for a cockpit that is not in
    // the list.
    iterator_ = 0;
    for (std::uint32_t i = 1; i <= cockpits_.count(); ++i)
        if (cockpits_.at(i) == cockpit) iterator_ = i;
}

CCockpit* CCockpitManager::findCockpit(const char* tag) const {
    // If two cockpits share a tag, the one added first is found.
    for (std::uint32_t i = 1; i <= cockpits_.count(); ++i)
        if (CCockpit* cockpit = cockpits_.at(i); cockpit && sameCockpitTag(cockpit->tag, tag)) return cockpit;
    return nullptr;
}

void CCockpitManager::clear() {
    while (CCockpit* cockpit = cockpits_.removeAt(1)) delete cockpit;
    // These pointed into the list just deleted and must not outlive it.
    current_ = previous_ = nullptr;
    iterator_ = 0;
}

void CCockpitManager::copyFrom(const CCockpitManager& other) {
    // Must come before clear(), which would otherwise delete the very cockpits about to be copied.
    if (&other == this) return;
    fileName_ = other.fileName_;
    clear();
    for (std::uint32_t i = 1; i <= other.cockpits_.count(); ++i) {
        const CCockpit* cockpit = other.cockpits_.at(i);
        // Only name and tag are taken over. Each cockpit is built anew with this manager's
        // vehicle, and the first becomes current whatever was current in the other.
        addCockpit(cockpit->name.text(), cockpit->tag);
    }
}

CVehiclePart* CCockpitManager::clone() const {
    auto* copy = new CCockpitManager;
    // The vehicle is not copied, so the clone needs its own setVehicle().
    copy->copyFrom(*this);
    return copy;
}

void CCockpitManager::setVehicle(CVehicle* owner) {
    forEachCockpit([owner](CCockpit& cockpit) { cockpit.setVehicle(owner); });
    // Kept for cockpits added later, which get their vehicle in addCockpit().
    vehicle_ = owner;
}

// ---- switching and the view ----

int CCockpitManager::selectCockpit(const char* tag, int show) {
    // Here 1 means that nothing changed: locked, unknown tag or already current. A switch returns
    // 0.
    if (locked_) return 1;
    CCockpit* found = findCockpit(tag);
    if (!found || found == current_) return 1;
    previous_ = current_;
    current_ = found;
    // The old cockpit is deactivated even when show is 0 and the new one is not activated here.
    if (previous_) previous_->deactivate();
    // Without this the next activate() would find the old place marked and switch back.
    placeIterator(found);
    if (show) {
        found->activate();
        // followDaylight() only reaches the current cockpit, so a newly chosen one may hold an old
        // brightness and is given the present one.
        found->setAmbientBrightness(panelBrightness(brightness_));
        found->pollLights(1);
        if (previous_ && previous_->isShown()) showAll();
    }
    return 0;
}

void CCockpitManager::showPanel(std::uint32_t panelId, int fullSwitch) {
    char tag[5];
    tagToString(panelId, tag);
    selectCockpit(tag, fullSwitch);
}

int CCockpitManager::activate(int on) {
    if (on) {
        if (!active_) {
            if (current_) current_->activate();
            active_ = 1;
        }
        // The marked place has the last word on which cockpit is current.
        CCockpit* marked = iterator_ ? cockpits_.at(iterator_) : nullptr;
        if (marked != current_) {
            previous_ = current_;
            current_ = marked;
        }
        if (current_) {
            current_->setAmbientBrightness(panelBrightness(brightness_));
            current_->pollLights(1);
            current_->setupView();
        }
        return 1;
    }
    // Switching off twice is harmless: the second call returns 0 and leaves the view alone. The
    // cockpits are not deactivated here; deactivateAll() does that.
    if (!active_) return 0;
    if (situation) situation->restoreMainView();
    CCamera::currentZoom = 0x8000;
    active_ = 0;
    return 1;
}

void CCockpitManager::deactivateAll() {
    forEachCockpit([](CCockpit& cockpit) { cockpit.deactivate(); });
}

void CCockpitManager::followDaylight() {
    // The situation knows no level before its first light update.
    if (!situation || situation->ambientLevel < 0.0f) return;
    const float level = situation->ambientLevel;
    // Only a change in whole hundredths counts: 0.504 to 0.509 is ignored, 0.511 is passed on. The
    // comparison is with the last level passed on, so a slow drift still gets through.
    if (std::floor(level * 100.0f) == std::floor(brightness_ * 100.0f)) return;
    brightness_ = level;
    if (current_) current_->setAmbientBrightness(panelBrightness(level));
}

void CCockpitManager::drawCockpit(int pass) {
    if (!current_) return;
    // The first draw after switching off activates the manager again, so callers need not do it
    // beforehand.
    if (!active_) activate(1);
    followDaylight();
    current_->draw(pass);
}

void CCockpitManager::drawCockpitExtras() {
    followDaylight();
    if (current_) current_->drawExtras();
}

int CCockpitManager::updateView() { return current_ ? current_->setupView() : 0; }

void CCockpitManager::showAll() {
    forEachCockpit([](CCockpit& cockpit) { cockpit.show(); });
    // The flag is set on all cockpits, but the view is set up by the current one alone, after its
    // own flag has changed.
    if (current_) current_->setupView();
    if (situation) situation->viewChanged();
}

void CCockpitManager::hideAll() {
    forEachCockpit([](CCockpit& cockpit) { cockpit.hide(); });
    if (current_) current_->setupView();
    if (situation) situation->viewChanged();
}

int CCockpitManager::isShown() const { return current_ ? current_->isShown() : 0; }

void CCockpitManager::prepare() {
    forEachCockpit([](CCockpit& cockpit) { cockpit.prepare(); });
    // Every cockpit is prepared, but only the current one in the user's own vehicle is activated.
    if (current_ && vehicle_ && vehicle_ == userVehicle()) current_->activate();
}

void CCockpitManager::reloadAll(int force) {
    forEachCockpit([force](CCockpit& cockpit) { cockpit.reload(force); });
}

void CCockpitManager::notifyGauges() {
    forEachCockpit([](CCockpit& cockpit) { cockpit.notifyGauges(); });
}

// ---- files ----

void CCockpitManager::collectDataFiles(StringList& list) {
    if (fileName_.length() != 0) {
        auto* path = new StringSB("world\\");
        path->append(fileName_);
        list.append(path);
    }
    collectFromEach(list, &CCockpit::collectPanelFiles);
}

void CCockpitManager::collectFilesB(StringList& list) { collectFromEach(list, &CCockpit::collectGaugeFilesB); }

void CCockpitManager::collectFilesC(StringList& list) { collectFromEach(list, &CCockpit::collectGaugeFilesC); }

void CCockpitManager::collectFromEach(StringList& list, void (CCockpit::*collect)(StringList&)) {
    // A cockpit knows its files only while its panel is loaded.
    forEachCockpit([&list, collect](CCockpit& cockpit) {
        // Each cockpit is activated only for its own turn, so at the end all of them are
        // deactivated, the current one included. The member pointer lets the three callers share
        // this sequence.
        cockpit.activate();
        (cockpit.*collect)(list);
        cockpit.deactivate();
    });
}

// ---- what goes to the current cockpit ----

void CCockpitManager::goHome() {
    if (current_) current_->goHome();
}

void CCockpitManager::scrollTo(int x, int y) {
    if (current_) current_->scrollTo(x, y);
}

void CCockpitManager::getScroll(int& x, int& y) const {
    // Without a current cockpit x and y keep the caller's values, so set them before the call.
    if (current_) current_->getScroll(x, y);
}

void CCockpitManager::addScrollSpeed(int dx, int dy) {
    if (current_) current_->addScrollSpeed(dx, dy);
}

float CCockpitManager::scrollFraction() const { return current_ ? current_->scrollFraction() : 0.0f; }

void CCockpitManager::update() {
    if (current_) current_->update();
}

int CCockpitManager::mouseDown(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler*& capture) {
    // With no cockpit the answer is 0 and capture stays as it was.
    return current_ ? current_->mouseDown(x, y, buttons, capture) : 0;
}

int CCockpitManager::mouseHeld(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    return current_ ? current_->mouseHeld(x, y, buttons) : 0;
}

int CCockpitManager::mouseMove(std::int32_t x, std::int32_t y) { return current_ ? current_->mouseMove(x, y) : 0; }

int CCockpitManager::mouseUp(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    return current_ ? current_->mouseUp(x, y, buttons) : 0;
}

void CCockpitManager::centreOnGauge(const char* gaugeId, int highlight) {
    if (current_) current_->centreOnGauge(gaugeId, highlight);
}

void CCockpitManager::indicateGauge(const char* gaugeId, int style, std::uint32_t colour, float seconds) {
    // The request goes to the cockpit that is current now. Without one it is dropped, not kept for
    // the next one selected.
    if (current_) current_->indicateGauge(gaugeId, style, colour, seconds);
}

int CCockpitManager::isOverPanel(int x, int y) const { return current_ ? current_->isOverPanel(x, y) : 0; }

void CCockpitManager::runThirdList() {
    if (current_) current_->runThirdList();
}
