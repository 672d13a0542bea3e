/*
 * Keeps the joysticks a program reads and maps their axes, hats and buttons to fixed, numbered
 * slots. The manager holds a chain of interfaces, each of these a chain of devices, and each
 * device three chains of elements, all linked through next in insertion order. Polling goes down
 * these chains, and values enter an element through its update. Starting opens the devices, fills
 * the slots with defaults and then reads the settings file over them; stopping saves before it
 * deletes the devices. The slots are bare pointers, so they have to drop an element while it still
 * exists.
 */
#include "wincore/joystick.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/atomicfile.h"
#include "support/stringsb.h"
#include "support/translate.h"

namespace Joystick {

// ---- settings-file lines ----

void writeLine(std::FILE* file, const char* format, ...) {
    // Names from devices are passed as arguments and never as the format, so a percent sign in a
    // name is printed as it stands. The CR LF is written out here, so the file should be open in
    // binary mode, or a platform that translates line ends would add a second CR.
    std::va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputs("\r\n", file);
}

// False means the end of the file with nothing read. An empty line answers true with an empty
// string, so loops over the file do not stop at blank lines.
bool readLine(std::FILE* file, std::string& line) {
    constexpr std::size_t kLongest = 4096;  // the rest of a longer line is dropped
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Characters past the limit are still consumed, so the next call begins at a real line
        // start.
        if (line.size() < kLongest) line.push_back(static_cast<char>(c));
    }
    // Only the line end goes: CR LF, LF or nothing at the end of the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// compare clips the range to the line's length, so a line shorter than the prefix is simply
// unequal.
bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

namespace {

char* copyText(const char* text) {
    // Null stays null, which keeps "no name" apart from an empty name: lookups by name skip null
    // ones.
    if (!text) return nullptr;
    std::size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// A number after a keyword, as sscanf reads it; false when there is none.
bool numberAfter(const std::string& line, const char* prefix, std::int32_t& out) {
    // out is written only after a number has been read, so callers can pass a field that already
    // holds its default.
    if (!startsWith(line, prefix)) return false;
    int value = 0;
    if (std::sscanf(line.c_str() + std::strlen(prefix), "%d", &value) != 1) return false;
    out = value;
    return true;
}

// Consumes one line whether or not it matches, and leaves out alone if it does not. The readers
// therefore depend on lines coming in the order in which they were written.
void readNumberLine(std::FILE* file, const char* prefix, std::int32_t& out) {
    std::string line;
    if (readLine(file, line)) numberAfter(line, prefix, out);
}

// ---- element lists ----

void append(SElement*& head, std::int32_t& count, SElement* element, SDevice* owner) {
    // Walks the links rather than the elements, so an empty list needs no case of its own. From
    // here the list owns the element: deleteList deletes it. An element must not be in another
    // list, since its next is overwritten.
    element->next = nullptr;
    SElement** link = &head;
    while (*link) link = &(*link)->next;
    *link = element;
    element->setDevice(owner);
    ++count;
}

bool insertBefore(SElement*& head, std::int32_t& count, SElement* element, SElement* existing, SDevice* owner) {
    // link is the pointer that leads to the current element, either head or some next, so
    // inserting before the first element works like any other place. If existing is not found, the
    // element is untouched and stays the caller's.
    for (SElement** link = &head; *link; link = &(*link)->next) {
        if (*link != existing) continue;
        element->next = existing;
        *link = element;
        element->setDevice(owner);
        ++count;
        return true;
    }
    return false;
}

// Takes head by value, unlike insertBefore, because an insertion after an element can never change
// the first one.
bool insertAfter(SElement* head, std::int32_t& count, SElement* element, SElement* existing, SDevice* owner) {
    for (SElement* e = head; e; e = e->next) {
        if (e != existing) continue;
        element->next = e->next;
        e->next = element;
        element->setDevice(owner);
        ++count;
        return true;
    }
    return false;
}

// Hands the element back to the caller without deleting it, with next and device cleared so that
// it can be added elsewhere.
bool unlink(SElement*& head, std::int32_t& count, SElement* element) {
    for (SElement** link = &head; *link; link = &(*link)->next) {
        if (*link != element) continue;
        *link = element->next;
        element->next = nullptr;
        element->setDevice(nullptr);
        --count;
        return true;
    }
    return false;
}

void deleteList(SElement*& head, std::int32_t& count) {
    while (head) {
        SElement* e = head;
        // Read before the delete, as next lies in the element being deleted.
        head = e->next;
        delete e;
    }
    count = 0;
}

// Both name and version must match, so calibration saved by another version of an element kind is
// not applied. Where names repeat, the first element wins.
SElement* findByName(SElement* head, const std::string& elementName, std::int32_t version) {
    for (SElement* e = head; e; e = e->next)
        if (e->getName() && elementName == e->getName() && e->getVersion() == version) return e;
    return nullptr;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

// ---- elements ----

SElement::~SElement() { delete[] name; }

void SElement::setName(const char* text) {
    // Copied before the old text is freed, so passing the element's own name is allowed.
    char* copy = copyText(text);
    delete[] name;
    name = copy;
}

const char* SElement::getName() const { return name; }
std::int32_t SElement::getVersion() const { return kVersion; }

bool SElement::enable() {
    enabled = 1;
    return true;
}

bool SElement::disable() {
    enabled = 0;
    return true;
}

bool SElement::activate() {
    active = 1;
    return true;
}

bool SElement::deactivate() {
    active = 0;
    return true;
}

// Puts the element at rest by hand, as though the user had let go. Without a hold the last live
// value moves to previous, which update needs to recognise the device still reporting it. Under a
// hold only the held pair changes and the live pair goes on following the device.
void SElement::release() {
    released = 1;
    if (holdCount <= 0) {
        previous = current;
        current = min;
    }
    heldPrevious = heldValue;
    heldValue = min;
}

// Holds nest: the held pair stays frozen until as many calls with false have come as with true,
// and then catches up with the live pair. A false without a matching true is ignored, so the count
// does not go negative.
void SElement::hold(bool flag) {
    if (flag) {
        ++holdCount;
        return;
    }
    if (holdCount <= 0) return;
    if (--holdCount == 0) {
        heldValue = current;
        heldPrevious = previous;
    }
}

// After release of a pressed button, previous is 1 and current 0. Further reports of 1 are
// ignored; the first 0 ends the released state, and the 1 after that counts as a new press.
bool SElement::update(std::int32_t raw) {
    // A released element stays at rest until the device reports something new.
    if (released && raw == previous) return true;
    previous = current;
    released = 0;
    current = raw;
    // Under a hold only the live pair moves, so the device can go on being polled while the held
    // pair keeps its values from before the hold.
    if (holdCount <= 0) {
        heldValue = raw;
        heldPrevious = previous;
    }
    return true;
}

void SElement::setMin(std::int32_t value) { min = value; }
void SElement::setMax(std::int32_t value) { max = value; }
void SElement::setCenter(std::int32_t value) { center = value; }
void SElement::setDevice(SDevice* owner) { device = owner; }

void SElement::writeCalibration(std::FILE* file) {
    writeLine(file, "min: %d", min);
    writeLine(file, "max: %d", max);
    writeLine(file, "center: %d", center);
}

// Must read the same lines in the same order as writeCalibration; a line that does not fit keeps
// the value in place.
void SElement::readCalibration(std::FILE* file) {
    readNumberLine(file, "min: ", min);
    readNumberLine(file, "max: ", max);
    readNumberLine(file, "center: ", center);
}

void SElement::print(std::FILE* file) {
    writeLine(file, "Name:           %s", name ? name : translateText("undefined"));
    writeLine(file, "  Active:       %s", boolText(active));
    writeLine(file, "  Enabled:      %s", boolText(enabled));
    writeLine(file, "  State:        %d", current);
    writeLine(file, "  Min:          %d", min);
    writeLine(file, "  Max:          %d", max);
    writeLine(file, "  Center:       %d", center);
}

SAxis::SAxis(std::int32_t role) : defaultRole(role) {
    min = 0;
    max = 65535;
    center = 32767;
}

// Order matters: the value is reversed first, then may widen the range, and is then compared with
// the null zone, so range and zone both work on the reversed value.
bool SAxis::update(std::int32_t raw) {
    // The calibration comes from the settings file and may hold any numbers: differences are
    // taken wide, and a reversed value beyond the range is held at its end.
    std::int32_t v = raw;
    if (swap) {
        const std::int64_t reversed = std::int64_t{max} - raw;
        v = static_cast<std::int32_t>(std::clamp<std::int64_t>(reversed, INT32_MIN, INT32_MAX));
    }
    // The range grows to take in what the device reports, but setMin and setMax hold it within
    // minZone and maxZone.
    if (autoCalibrate) {
        if (v < min) setMin(v);
        if (v > max) setMax(v);
    }
    // Single precision, as the zone is stored: in double a zone of 0.1 reaches a hair past
    // an exact edge and snaps the value sitting on it.
    const std::int32_t c = center;
    const auto fc = static_cast<float>(c);
    // The zone is a fraction of each side's own length, so an off-centre axis gets two different
    // widths. With 0..65535, centre 32767 and a zone of 0.1, the lower edge is 32767 - 3276.7 =
    // 29490.3 and the upper one 32767 + 3276.8 = 36043.8: 29491 to 36043 snap to 32767.
    if (v<c&& static_cast<float>(v)> fc - static_cast<float>(std::int64_t{c} - min) * nullZone) v = c;
    if (v >= c && static_cast<float>(v) < fc + static_cast<float>(std::int64_t{max} - c) * nullZone) v = c;
    return SElement::update(v);
}

void SAxis::setMin(std::int32_t value) { min = value < minZone ? minZone : value; }
void SAxis::setMax(std::int32_t value) { max = value > maxZone ? maxZone : value; }

void SAxis::writeCalibration(std::FILE* file) {
    SElement::writeCalibration(file);
    writeLine(file, "nullzone: %f", static_cast<double>(nullZone));
    writeLine(file, "minzone: %d", minZone);
    writeLine(file, "maxzone: %d", maxZone);
    writeLine(file, "swap: %d", swap);
}

void SAxis::readCalibration(std::FILE* file) {
    // The base part has to come first, since writeCalibration puts min, max and center ahead of
    // the axis's own lines.
    SElement::readCalibration(file);
    std::string line;
    float zone = 0;
    if (readLine(file, line) && std::sscanf(line.c_str(), "nullzone: %f", &zone) == 1) nullZone = zone;
    readNumberLine(file, "minzone: ", minZone);
    readNumberLine(file, "maxzone: ", maxZone);
    // Starts from the present setting so that an unreadable line changes nothing; any nonzero
    // number then becomes 1.
    std::int32_t swapped = swap;
    readNumberLine(file, "swap: ", swapped);
    swap = swapped ? 1 : 0;
}

void SAxis::print(std::FILE* file) {
    SElement::print(file);
    writeLine(file, "  Default Role: %d", defaultRole);
    writeLine(file, "  Null Zone:    %f", static_cast<double>(nullZone));
    writeLine(file, "  Min Zone:     %d", minZone);
    writeLine(file, "  Max Zone:     %d", maxZone);
    writeLine(file, "  Swap:         %s", swap ? "Yes" : "No");
}

SButton::SButton() {
    min = 0;
    max = 1;
}

SHat::SHat() {
    min = 0;
    max = 359;
    // Outside 0..359, so the centre cannot be mistaken for a direction; update likewise takes -1
    // as no button pressed.
    center = -1;
}

// The direction buttons carry the hat's name in theirs, so they are renamed with it. Before
// makeButtons has run there are none and the loop does nothing.
void SHat::setName(const char* text) {
    SElement::setName(text);
    nameButtons();
}

bool SHat::update(std::int32_t degrees) {
    if (drivesButtons) {
        int direction = -1;
        // Only exact multiples of 45 count: 90 gives 2, "Right", while 100 or -1 leaves direction
        // at -1 and so releases all eight buttons.
        if (degrees >= 0 && degrees <= 315 && degrees % 45 == 0) direction = degrees / 45;
        SElement* b = firstButton;
        // The hat keeps just its first button and a count, and follows the device's list from
        // there. This works as long as the eight stay next to each other in that list.
        for (int i = 0; i < buttonCount && b; ++i, b = b->next) b->update(i == direction ? 1 : 0);
    }
    return SElement::update(degrees);
}

void SHat::makeButtons() {
    // Made once: a device opened again keeps the buttons it has.
    if (!device || firstButton) return;
    for (int i = 0; i < kDirections; ++i) {
        auto* button = new SPOVButton(this);
        // The device owns the button from here on, and deleteElements deletes it along with the
        // ordinary ones; the hat must not.
        device->addButton(button);
        if (!firstButton) firstButton = button;
        ++buttonCount;
    }
    drivesButtons = 1;
    nameButtons();
}

void SHat::nameButtons() {
    static const char* const kDirectionNames[kDirections] = {"Up",   "Up Right",  "Right", "Down Right",
                                                             "Down", "Down Left", "Left",  "Up Left"};
    // The order of the names is the order of creation and of the index update computes, so the
    // three have to change together. A hat without a name gives labels that begin with a space.
    SElement* b = firstButton;
    for (int i = 0; i < buttonCount && b; ++i, b = b->next) {
        const char* direction = translateText(i < kDirections ? kDirectionNames[i] : "Unknown");
        std::string label = std::string(orEmpty(name)) + " " + direction;
        b->setName(label.c_str());
    }
}

// ---- devices ----

SDevice::~SDevice() {
    // Elements still in the lists are deleted with the device, so one that is to live on has to be
    // removed first.
    deleteElements();
    delete[] name;
}

void SDevice::setName(const char* text) {
    char* copy = copyText(text);
    delete[] name;
    name = copy;
}

std::int32_t SDevice::getVersion() const { return kVersion; }
const char* SDevice::getName() const { return name; }

void SDevice::enableAll() {
    for (SElement* list : {axes, buttons, hats})
        for (SElement* e = list; e; e = e->next) e->enable();
}

void SDevice::disableAll() {
    for (SElement* list : {axes, buttons, hats})
        for (SElement* e = list; e; e = e->next) e->disable();
}

bool SDevice::isReady() const { return true; }
void SDevice::addHat(SHat* hat) { append(hats, hatCount, hat, this); }
void SDevice::addButton(SButton* button) { append(buttons, buttonCount, button, this); }
void SDevice::addAxis(SAxis* axis) { append(axes, axisCount, axis, this); }

bool SDevice::insertHatBefore(SHat* hat, SElement* existing) {
    return insertBefore(hats, hatCount, hat, existing, this);
}
bool SDevice::insertButtonBefore(SButton* button, SElement* existing) {
    return insertBefore(buttons, buttonCount, button, existing, this);
}
bool SDevice::insertAxisBefore(SAxis* axis, SElement* existing) {
    return insertBefore(axes, axisCount, axis, existing, this);
}
bool SDevice::insertHatAfter(SHat* hat, SElement* existing) { return insertAfter(hats, hatCount, hat, existing, this); }
bool SDevice::insertButtonAfter(SButton* button, SElement* existing) {
    return insertAfter(buttons, buttonCount, button, existing, this);
}
bool SDevice::insertAxisAfter(SAxis* axis, SElement* existing) {
    return insertAfter(axes, axisCount, axis, existing, this);
}
bool SDevice::removeHat(SHat* hat) { return unlink(hats, hatCount, hat); }
bool SDevice::removeButton(SButton* button) { return unlink(buttons, buttonCount, button); }
bool SDevice::removeAxis(SAxis* axis) { return unlink(axes, axisCount, axis); }

void SDevice::deleteElements() {
    deleteList(axes, axisCount);
    deleteList(hats, hatCount);
    deleteList(buttons, buttonCount);
}

bool SDevice::open() {
    if (isReady())
        for (SHat* h = hatList(); h; h = static_cast<SHat*>(h->next)) h->makeButtons();
    enableAll();
    return true;
}

bool SDevice::close() {
    disableAll();
    return true;
}

bool SDevice::poll() { return true; }

// The text readElements parses: the "*** Begin" line, then name, version and calibration directly
// after each other. An element without a name is written with an empty one and is not matched
// again on reading.
void SDevice::writeElements(std::FILE* file) {
    auto block = [file](SElement* list, const char* kind) {
        for (SElement* e = list; e; e = e->next) {
            writeLine(file, "*** Begin %s", kind);
            writeLine(file, "Name: %s", orEmpty(e->getName()));
            writeLine(file, "Version: %d", e->getVersion());
            e->writeCalibration(file);
            writeLine(file, "--- End %s (%s)", kind, orEmpty(e->getName()));
            writeLine(file, "%s", "");
        }
    };
    block(axes, "Axis");
    block(hats, "Hat");
    block(buttons, "Button");
}

// Reads up to and including the device's end line. Elements are looked up, never created: a block
// whose element is not here is passed over line by line, since none of its lines looks like a
// beginning.
void SDevice::readElements(std::FILE* file) {
    std::string line;
    while (readLine(file, line) && !startsWith(line, "--- End Device")) {
        SElement* list;
        if (startsWith(line, "*** Begin Axis"))
            list = axes;
        else if (startsWith(line, "*** Begin Hat"))
            list = hats;
        else if (startsWith(line, "*** Begin Button"))
            list = buttons;
        else
            continue;  // other lines, and blocks of elements that are not here
        std::string elementName;
        std::int32_t version = 0;
        if (!readLine(file, line) || !startsWith(line, "Name: ")) continue;
        elementName = line.substr(6);
        if (!readLine(file, line) || !numberAfter(line, "Version: ", version)) continue;
        if (SElement* e = findByName(list, elementName, version)) e->readCalibration(file);
    }
}

void SDevice::print(std::FILE* file) {
    writeLine(file, "%s", std::string(56, '-').c_str());
    writeLine(file, "Name:          %s", orEmpty(getName()));
    writeLine(file, "Enabled:       %s", boolText(enabled));
    writeLine(file, "Axis Count:    %d", axisCount);
    writeLine(file, "Hat Count:     %d", hatCount);
    writeLine(file, "Button Count:  %d", buttonCount);
    writeLine(file, "%s", "");
    for (SElement* list : {axes, hats, buttons})
        for (SElement* e = list; e; e = e->next) e->print(file);
}

// ---- interfaces ----

CJoyInterface::CJoyInterface(const char* interfaceName) : name(copyText(interfaceName)) {}

CJoyInterface::~CJoyInterface() {
    // Devices still listed go with the interface; the mapping must not keep their elements.
    while (devices) {
        SDevice* d = devices;
        d->disableAll();
        devices = d->next;
        delete d;
        if (manager) manager->refreshCompatibility();
    }
    delete[] name;
}

bool CJoyInterface::start() {
    // Devices are opened in list order; opening is also what enables their elements and so lets
    // them take slots.
    for (SDevice* d = devices; d; d = d->next) d->open();
    return true;
}

void CJoyInterface::stop() {
    while (devices) {
        SDevice* d = devices;
        d->close();
        // The deleting form is what ends this loop, as it takes the first device off the list;
        // without it the same device would come round again.
        removeDevice(d, true);
    }
}

bool CJoyInterface::poll() {
    bool answer = true;
    for (SDevice* d = devices; d; d = d->next)
        if (d->enabled) answer = d->poll();
    return answer;
}

void CJoyInterface::writeDevices(std::FILE* file) {
    for (SDevice* d = devices; d; d = d->next) {
        writeLine(file, "*** Begin Device");
        writeLine(file, "Name: %s", orEmpty(d->getName()));
        writeLine(file, "Version: %d", d->getVersion());
        writeLine(file, "%s", "");
        d->writeElements(file);
        writeLine(file, "--- End Device (%s)", orEmpty(d->getName()));
        writeLine(file, "%s", "");
    }
}

// Reads up to and including the interface's end line and passes over blocks of devices that are
// not connected.
void CJoyInterface::readDevices(std::FILE* file) {
    std::string line;
    while (readLine(file, line) && !startsWith(line, "--- End Interface")) {
        if (!startsWith(line, "*** Begin Device")) continue;
        if (!readLine(file, line) || !startsWith(line, "Name: ")) continue;
        std::string deviceName = line.substr(6);
        std::int32_t version = 0;
        if (!readLine(file, line) || !numberAfter(line, "Version: ", version)) continue;
        for (SDevice* d = devices; d; d = d->next) {
            if (d->getName() && deviceName == d->getName() && d->getVersion() == version) {
                d->readElements(file);
                // readElements has consumed the block, so a second match would read on into the
                // next device's lines.
                break;
            }
        }
    }
}

// The interface owns an added device and deletes it later. Adding one that is already listed
// answers true and changes nothing, as appending it twice would tie the list into a loop.
bool CJoyInterface::addDevice(SDevice* device) {
    if (hasDevice(device)) return true;
    device->next = nullptr;
    SDevice** link = &devices;
    while (*link) link = &(*link)->next;
    *link = device;
    device->interface = this;
    if (manager) manager->refreshCompatibility();
    return true;
}

bool CJoyInterface::removeDevice(SDevice* device, bool deleteIt) {
    if (!hasDevice(device)) return false;
    // Refreshing drops slots whose element is disabled, and reads the element to find out. So the
    // elements are disabled first, the slots refreshed next, and the device deleted last.
    device->disableAll();
    if (manager) manager->refreshCompatibility();
    device->interface = nullptr;
    if (deleteIt) {
        for (SDevice** link = &devices; *link; link = &(*link)->next) {
            if (*link == device) {
                *link = device->next;
                break;
            }
        }
        delete device;
    }
    return true;
}

bool CJoyInterface::refreshDevices(bool) { return true; }
std::int32_t CJoyInterface::getVersion() const { return kVersion; }

void CJoyInterface::print(std::FILE* file) {
    writeLine(file, "%s", std::string(60, '=').c_str());
    writeLine(file, "Name:  %s", orEmpty(getName()));
    writeLine(file, "%s", "");
    for (SDevice* d = devices; d; d = d->next) {
        d->print(file);
        writeLine(file, "%s", "");
    }
}

const char* CJoyInterface::getName() const { return name; }

std::int32_t CJoyInterface::deviceCount() const {
    std::int32_t n = 0;
    for (SDevice* d = devices; d; d = d->next) ++n;
    return n;
}

std::int32_t CJoyInterface::axisCount() const {
    std::int32_t n = 0;
    for (SDevice* d = devices; d; d = d->next) n += d->axisCount;
    return n;
}

std::int32_t CJoyInterface::buttonCount() const {
    std::int32_t n = 0;
    for (SDevice* d = devices; d; d = d->next) n += d->buttonCount;
    return n;
}

std::int32_t CJoyInterface::hatCount() const {
    std::int32_t n = 0;
    for (SDevice* d = devices; d; d = d->next) n += d->hatCount;
    return n;
}

// Compares addresses without following the argument, so any pointer may be asked about, null
// included.
bool CJoyInterface::hasDevice(const SDevice* device) const {
    for (SDevice* d = devices; d; d = d->next)
        if (d == device) return true;
    return false;
}

// ---- the manager ----

namespace {
CManager programJoystickManager;
}  // namespace

CManager* joystickManager = &programJoystickManager;

CManager::CManager() = default;

CManager::~CManager() {
    // Interfaces are deleted here, so those added must come from new. Removing one first stops it
    // and takes its elements out of the slots. Nothing is saved at this point; start and stop do
    // that.
    while (CJoyInterface* i = interfaces) {
        removeInterface(i);
        delete i;
    }
}

// Visits the devices in the order that the numbering of deviceAt, axisAt and buttonAt rests on. f
// must not delete the device it is given, because its next is read afterwards.
template <class F>
void CManager::forEachDevice(F f) const {
    for (CJoyInterface* i = interfaces; i; i = i->next)
        for (SDevice* d = i->devices; d; d = d->next) f(d);
}

void CManager::addInterface(CJoyInterface* joyInterface) {
    for (CJoyInterface* i = interfaces; i; i = i->next)
        if (i == joyInterface) return;
    joyInterface->manager = this;
    joyInterface->next = nullptr;
    if (!interfaces) {
        interfaces = joyInterface;
        return;
    }
    CJoyInterface* last = interfaces;
    while (last->next) last = last->next;
    last->next = joyInterface;
    joyInterface->start();
    ++interfaceCount;
}

bool CManager::removeInterface(CJoyInterface* joyInterface) {
    for (CJoyInterface** link = &interfaces; *link; link = &(*link)->next) {
        if (*link != joyInterface) continue;
        // Stopped while manager is still set, because removing its devices has to reach
        // refreshCompatibility before their elements are deleted.
        joyInterface->stop();
        *link = joyInterface->next;
        joyInterface->next = nullptr;
        joyInterface->manager = nullptr;
        if (interfaceCount > 0) --interfaceCount;
        refreshCompatibility();
        return true;
    }
    return false;
}

// A full restart. The old state is saved before the interfaces are stopped, as their devices and
// calibration go with them. The defaults fill the slots before the file is read, so a slot the
// file names replaces its default and the others keep theirs.
bool CManager::start() {
    if (loaded && saveEnabled) writeFile();
    for (CJoyInterface* i = interfaces; i; i = i->next) i->stop();
    clearCompatibility();
    loaded = 0;
    for (CJoyInterface* i = interfaces; i; i = i->next)
        if (!i->start()) break;
    refreshCompatibility();
    bool answer = readFile();
    // Set even when there was no file to read, so that the next stop or start can write a first
    // one.
    loaded = 1;
    return answer;
}

void CManager::stop() {
    // Saving comes before stopping: afterwards there would be no devices left to write.
    if (loaded && saveEnabled) writeFile();
    for (CJoyInterface* i = interfaces; i; i = i->next) i->stop();
    loaded = 0;
}

// Goes on after a failure, so one interface that fails does not keep the others from being polled.
bool CManager::update() {
    bool all = true;
    for (CJoyInterface* i = interfaces; i; i = i->next)
        if (!i->poll()) all = false;
    return all;
}

void CManager::holdAll(bool flag) {
    forEachDevice([flag](SDevice* d) {
        for (SElement* e = d->axes; e; e = e->next) e->hold(flag);
        for (SElement* e = d->buttons; e; e = e->next) e->hold(flag);
        for (SElement* e = d->hats; e; e = e->next) e->hold(flag);
    });
    holdCount += flag ? 1 : -1;
}

std::int32_t CManager::deviceCount() const {
    std::int32_t n = 0;
    for (CJoyInterface* i = interfaces; i; i = i->next) n += i->deviceCount();
    return n;
}

std::int32_t CManager::axisCount() const {
    std::int32_t n = 0;
    for (CJoyInterface* i = interfaces; i; i = i->next) n += i->axisCount();
    return n;
}

std::int32_t CManager::buttonCount() const {
    std::int32_t n = 0;
    for (CJoyInterface* i = interfaces; i; i = i->next) n += i->buttonCount();
    return n;
}

SDevice* CManager::deviceAt(std::int32_t index) const {
    SDevice* found = nullptr;
    forEachDevice([&](SDevice* d) {
        // Counts down through the devices and matches at 0. A negative index or one past the end
        // finds nothing and gives null; index 2 matches the third device.
        if (index-- == 0) found = d;
    });
    return found;
}

SAxis* CManager::axisAt(std::int32_t index) const {
    SElement* found = nullptr;
    forEachDevice([&](SDevice* d) {
        for (SElement* e = d->axes; e && !found; e = e->next)
            if (index-- == 0) found = e;
    });
    return static_cast<SAxis*>(found);
}

SButton* CManager::buttonAt(std::int32_t index) const {
    SElement* found = nullptr;
    forEachDevice([&](SDevice* d) {
        for (SElement* e = d->buttons; e && !found; e = e->next)
            if (index-- == 0) found = e;
    });
    return static_cast<SButton*>(found);
}

// The device's name is added only when there is more than one device to tell apart: "Fire" becomes
// "Fire (Wheel)". A null element gets the translated "undefined".
void CManager::elementLabel(const SElement* element, StringSB& out) const {
    const char* elementName = element && element->getName() ? element->getName() : translateText("undefined");
    std::string label = elementName;
    if (deviceCount() > 1) {
        const char* deviceName = translateText("unknown");
        if (element && element->device)
            deviceName = element->device->name ? element->device->name : translateText("undefined");
        label += " (";
        label += deviceName;
        label += ")";
    }
    out = label.c_str();
}

SAxis* CManager::findMovedAxis(std::int32_t* outIndex) const {
    std::int32_t index = 0;
    SAxis* found = nullptr;
    forEachDevice([&](SDevice* d) {
        // Disabled axes are counted although they cannot be found, so the index agrees with
        // axisAt.
        for (SElement* e = d->axes; e && !found; e = e->next, ++index) {
            if (!e->enabled) continue;
            const std::int64_t quarter = (std::int64_t{e->max} - e->min) / 4;  // any calibration
            const std::int64_t value = e->value(), before = e->previousValue();
            // Moved means at least a quarter of the range since the value before, in either
            // direction. For 0..65535 the quarter is 16383, so from 32767 an axis has to reach
            // 49150 or 16384.
            if (value <= before - quarter || value >= before + quarter) {
                found = static_cast<SAxis*>(e);
                if (outIndex) *outIndex = index;
            }
        }
    });
    return found;
}

SButton* CManager::findPressedButton(std::int32_t* outIndex) {
    std::int32_t index = 0;
    SButton* found = nullptr;
    forEachDevice([&](SDevice* d) {
        for (SElement* e = d->buttons; e && !found; e = e->next, ++index) {
            if (e->value() == e->min) continue;
            found = static_cast<SButton*>(e);
            if (outIndex) *outIndex = index;
        }
    });
    // Released so that the press is reported once; while the button stays down, its update ignores
    // the repeated value and the next search does not find it again.
    if (found) found->release();
    return found;
}

void CManager::setGameSettings(CGameSettings* settings) {
    if (settings) gameSettings = settings;
}

void CManager::clearGameSettings(CGameSettings* settings) {
    // Clears only its own registration, so an owner going away late does not remove settings that
    // have since replaced it.
    if (gameSettings == settings) gameSettings = nullptr;
}

void CManager::clearCompatibility() {
    for (auto& slot : compatAxes) slot = nullptr;
    compatHat = nullptr;
    for (int i = 0; i < kButtonSlots; ++i) {
        compatButtons[i] = nullptr;
        compatSequence[i] = 0;
    }
    nextSequence = 0;
}

// Keeps the slots that are still good and fills the empty ones, so a device that comes or goes
// does not reshuffle the others. Each old slot's element is read, so this has to run before
// elements are deleted.
void CManager::refreshCompatibility() {
    for (auto& slot : compatAxes)
        if (slot && !slot->enabled) slot = nullptr;
    if (compatHat && !compatHat->enabled) compatHat = nullptr;
    for (auto& slot : compatButtons)
        if (slot && !slot->enabled) slot = nullptr;

    auto inSlots = [](SElement* const* slots, int n, const SElement* e) {
        for (int i = 0; i < n; ++i)
            if (slots[i] == e) return true;
        return false;
    };
    forEachDevice([&](SDevice* d) {
        for (SAxis* a = d->axisList(); a; a = static_cast<SAxis*>(a->next)) {
            if (!a->enabled || inSlots(compatAxes, kAxisSlots, a)) continue;
            for (int s = 0; s < kAxisSlots; ++s) {
                // An axis takes the first empty slot whose role equals its default role; with no
                // such slot it stays unmapped.
                if (!compatAxes[s] && kSlotRoles[s] == a->defaultRole) {
                    compatAxes[s] = a;
                    break;
                }
            }
        }
    });
    forEachDevice([&](SDevice* d) {
        for (SElement* h = d->hats; h; h = h->next)
            if (h->enabled && !compatHat) compatHat = h;
    });
    forEachDevice([&](SDevice* d) {
        for (SButton* b = d->buttonList(); b; b = static_cast<SButton*>(b->next)) {
            // A hat's direction buttons are left out, as they would otherwise use up slots as soon
            // as a hat is opened.
            if (!b->enabled || b->isPovButton() || inSlots(compatButtons, kButtonSlots, b)) continue;
            for (int s = 0; s < kButtonSlots; ++s) {
                if (!compatButtons[s]) {
                    compatButtons[s] = b;
                    // Numbers start at 1 and rise with each button placed, which records the order
                    // of assignment; clearCompatibility leaves 0 in an empty slot.
                    compatSequence[s] = ++nextSequence;
                    break;
                }
            }
        }
    });
}

void CManager::writeSlot(std::FILE* file, const SElement* element) const {
    const char* interfaceName = nullptr;
    const char* deviceName = nullptr;
    const char* elementName = nullptr;
    if (element && element->device) {
        elementName = element->getName();
        deviceName = element->device->getName();
        if (element->device->interface) interfaceName = element->device->interface->getName();
    }
    // Not translated, unlike the text on display, so the file does not depend on the language. On
    // reading, a name that matches nothing empties the slot.
    const char* undefined = "undefined";
    writeLine(file, "  Interface: %s", interfaceName ? interfaceName : undefined);
    writeLine(file, "  Device: %s", deviceName ? deviceName : undefined);
    writeLine(file, "  Element: %s", elementName ? elementName : undefined);
}

bool CManager::writeFile() {
    // Until start has finished reading, the calibration in memory is just defaults, and writing it
    // would replace the user's file.
    if (!loaded) return false;
    // Replaced whole: written at every start and stop, and a file cut short would lose the
    // calibration.
    platform::AtomicFile out(fileName);
    std::FILE* file = out.file();
    // Leaves without a commit when no file could be opened.
    if (!file) return false;
    writeLine(file, "Begin Controller Settings");
    writeLine(file, "Version: %d", kVersion);
    for (CJoyInterface* i = interfaces; i; i = i->next) {
        writeLine(file, "%s", "");
        writeLine(file, "*** Begin Interface");
        writeLine(file, "Name: %s", orEmpty(i->getName()));
        writeLine(file, "Version: %d", i->getVersion());
        writeLine(file, "%s", "");
        i->writeDevices(file);
        writeLine(file, "--- End Interface (%s)", orEmpty(i->getName()));
    }
    writeLine(file, "%s", "");
    if (gameSettings) {
        writeLine(file, "%s", "");
        writeLine(file, "Begin Game Settings");
        gameSettings->write(file);
        writeLine(file, "End Game Settings");
    }
    writeLine(file, "%s", "");
    writeLine(file, "Begin Compatibility Settings");
    for (int s = 0; s < kAxisSlots; ++s) {
        writeLine(file, "Axis %d", s);
        writeSlot(file, compatAxes[s]);
    }
    writeLine(file, "Hat %d", 0);
    writeSlot(file, compatHat);
    for (int s = 0; s < kButtonSlots; ++s) {
        writeLine(file, "Button %d", s);
        writeSlot(file, compatButtons[s]);
    }
    writeLine(file, "End Compatibility Settings");
    writeLine(file, "End Controller Settings");
    return out.commit();
}

// kind: 0 axis, 1 hat, 2 button
SElement* CManager::findElement(const std::string& interfaceName, const std::string& deviceName,
                                const std::string& elementName, int kind) const {
    for (CJoyInterface* i = interfaces; i; i = i->next) {
        if (!i->getName() || interfaceName != i->getName()) continue;
        for (SDevice* d = i->devices; d; d = d->next) {
            if (!d->getName() || deviceName != d->getName()) continue;
            SElement* list = kind == 0 ? d->axes : kind == 1 ? d->hats : d->buttons;
            // An element not found in one device leaves the search running, so a second device of
            // the same name is tried as well.
            for (SElement* e = list; e; e = e->next)
                if (e->getName() && elementName == e->getName()) return e;
        }
    }
    return nullptr;
}

// Takes a heading such as "Button 3" and the three indented lines after it. Any other line returns
// at once without reading further.
void CManager::readCompatibilitySlot(std::FILE* file, const std::string& line) {
    int kind;
    std::int32_t index = 0;
    if (numberAfter(line, "Axis ", index))
        kind = 0;
    else if (numberAfter(line, "Hat ", index))
        kind = 1;
    else if (numberAfter(line, "Button ", index))
        kind = 2;
    else
        return;
    static const char* const kPrefixes[3] = {"  Interface: ", "  Device: ", "  Element: "};
    std::string names[3];
    bool complete = true;
    for (int n = 0; n < 3; ++n) {
        std::string next;
        if (!readLine(file, next) || !startsWith(next, kPrefixes[n])) {
            complete = false;
            break;
        }
        names[n] = next.substr(std::strlen(kPrefixes[n]));
    }
    // An index past the slots names nothing; its lines are read and dropped.
    const int slots = kind == 0 ? kAxisSlots : kind == 1 ? 1 : kButtonSlots;
    if (!complete || index < 0 || index >= slots) return;
    SElement* e = findElement(names[0], names[1], names[2], kind);
    if (kind == 0) {
        // Null when the named element is not connected, which also removes the default the slot
        // had received.
        compatAxes[index] = e;
    } else if (kind == 1) {
        compatHat = e;
    } else {
        compatButtons[index] = e;
        compatSequence[index] = e ? ++nextSequence : 0;
    }
}

bool CManager::readFile() {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return false;
    bool versionMatched = false;
    bool compatibility = false;
    std::string line;
    while (readLine(file, line)) {
        if (startsWith(line, "End Controller Settings")) break;
        if (startsWith(line, "Begin Controller Settings")) {
            std::int32_t version = 0;
            // A file of another version ends the reading before anything is applied from the lines
            // after it.
            if (!readLine(file, line) || !numberAfter(line, "Version: ", version) || version != kVersion) break;
            versionMatched = true;
        } else if (startsWith(line, "Begin Game Settings")) {
            if (gameSettings) gameSettings->read(file);
        } else if (startsWith(line, "Begin Compatibility Settings")) {
            compatibility = true;
        } else if (startsWith(line, "End Compatibility Settings")) {
            compatibility = false;
        } else if (versionMatched && startsWith(line, "*** Begin Interface")) {
            if (!readLine(file, line) || !startsWith(line, "Name: ")) continue;
            std::string interfaceName = line.substr(6);
            std::int32_t version = 0;
            if (!readLine(file, line) || !numberAfter(line, "Version: ", version)) continue;
            // Every interface of that name reads the same block, so two of one kind both
            // get their calibration and neither reads past the block.
            long blockStart = std::ftell(file);
            long blockEnd = -1;
            for (CJoyInterface* i = interfaces; i; i = i->next) {
                if (!i->getName() || interfaceName != i->getName() || i->getVersion() != version) continue;
                std::fseek(file, blockStart, SEEK_SET);
                i->readDevices(file);
                blockEnd = std::ftell(file);
            }
            // With no matching interface blockEnd stays -1 and the file stays at the start of the
            // block; the main loop then passes its lines by, as none begins a section it knows.
            if (blockEnd >= 0) std::fseek(file, blockEnd, SEEK_SET);
        } else if (compatibility) {
            readCompatibilitySlot(file, line);
        }
    }
    std::fclose(file);
    return versionMatched;
}

void CManager::writeDump(const char* dumpName) {
    std::FILE* file = std::fopen(dumpName, "wb");
    if (!file) return;
    for (CJoyInterface* i = interfaces; i; i = i->next) i->print(file);
    StringSB label;
    auto slotLine = [&](const char* kind, int index, const SElement* e) {
        // One label serves all the slots and is overwritten by each call, so its text is good only
        // for the line written next.
        elementLabel(e, label);
        writeLine(file, "  %s %d: %s  State: %d", kind, index, e ? label.text() : translateText("undefined"),
                  e ? e->value() : 0);
    };
    writeLine(file, "Compatibility Settings");
    writeLine(file, "gController Information");
    writeLine(file, "Axis Information");
    for (int s = 0; s < kAxisSlots; ++s) slotLine("Axis", s, compatAxes[s]);
    writeLine(file, "Hat Information");
    slotLine("Hat", 0, compatHat);
    writeLine(file, "Button Information");
    for (int s = 0; s < kButtonSlots; ++s) slotLine("Button", s, compatButtons[s]);
    std::fclose(file);
}

}  // namespace Joystick
