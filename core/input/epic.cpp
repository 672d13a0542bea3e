/*
 * Connects the EPIC card's library to the joystick system and to the plug-ins. Starting the
 * interface loads the library, fills the global entry pointers, opens the card and adds its
 * device; polling the device then turns analogue bytes and queued events into element updates. The
 * pass-through functions for plug-ins go by the current interface's open flag and their own entry
 * pointer. Those pointers are shared by all interfaces, and a start that loads the library
 * overwrites them.
 */
#include "core/input/epic.h"

#include <cstring>
#include <string>

#include "support/translate.h"
#include "wincore/winmain.h"
#include "core/input/inputplugins.h"

// These stay null until a start has loaded the library, and a stop leaves them as they are.
EpicOpenDeviceFn epicOpenDevice = nullptr;
EpicCloseDeviceFn epicCloseDevice = nullptr;
EpicGetBaseAddrFn epicGetBaseAddr = nullptr;
EpicReadFn epicReadEntry = nullptr;
EpicWriteFn epicWriteEntry = nullptr;
EpicSendEventFn epicSendEventEntry = nullptr;
EpicGetEventFn epicGetEvent = nullptr;
EpicSendPHFn epicSendPHEntry = nullptr;
EpicSendQPFn epicSendQPEntry = nullptr;
EpicGetAnalogsFn epicGetAnalogs = nullptr;

CEPICInterface* currentEpicInterface = nullptr;

namespace {

const SEpicLibraryLoader kProgramFolderLoader = {&loadLibrary, &getProcAddress};
// Not null at any time, since setEpicLibraryLoader replaces null with the default loader.
const SEpicLibraryLoader* libraryLoader = &kProgramFolderLoader;

// A card whose library never says "no more events" must not stall the frame.
constexpr int kMostEventsPerPoll = 4096;

template <class F>
void resolve(void* library, const char* entryName, F& entry) {
    entry = reinterpret_cast<F>(libraryLoader->resolve(library, entryName));
}

// Puts a blank of its own between word and number, so "axis " with 0 gives "axis  0" with two
// blanks when the word is not changed by translation.
std::string numbered(const char* word, int number) {
    return std::string(translateText(word)) + " " + std::to_string(number);
}

bool cardOpen() { return currentEpicInterface && currentEpicInterface->open; }

}  // namespace

void setEpicLibraryLoader(const SEpicLibraryLoader* loader) { libraryLoader = loader ? loader : &kProgramFolderLoader; }

void SEPICAxis::print(std::FILE* file) {
    SAxis::print(file);
    Joystick::writeLine(file, "  EPIC Field:     %d", number);
}

SEPICDevice::SEPICDevice() { setName("EPIC"); }

SEPICDevice::~SEPICDevice() { disableAll(); }

const char* SEPICDevice::getName() const { return "EPIC"; }

bool SEPICDevice::open() {
    SDevice::open();
    if (axisCount || buttonCount) return true;  // opened before: the elements are there
    for (int i = 0; i < kEpicAxes; ++i) {
        auto* axis = new SEPICAxis(i);
        axis->setName(numbered("axis ", i).c_str());
        addAxis(axis);
    }
    for (int i = 0; i < kEpicButtons; ++i) {
        auto* button = new SEPICButton(i);
        button->setName(numbered("button ", i).c_str());
        if (i >= 256) {  // these carry 16-bit values
            button->setMin(0);
            button->setMax(65535);
            button->setCenter(0);
        }
        addButton(button);
    }
    return true;
}

bool SEPICDevice::close() {
    disableAll();
    return true;
}

// The casts rely on the list holding nothing but SEPICButton objects, which is what open adds.
SEPICButton* SEPICDevice::buttonNumbered(std::int32_t number) const {
    for (Joystick::SElement* e = buttons; e; e = e->next) {
        auto* b = static_cast<SEPICButton*>(static_cast<Joystick::SButton*>(e));
        if (b->number == number) return b;
    }
    return nullptr;
}

bool SEPICDevice::poll() {
    if (epicGetAnalogs) {
        std::uint8_t values[kEpicAxes] = {};
        epicGetAnalogs(values);
        int n = 0;
        for (Joystick::SElement* e = axes; e && n < kEpicAxes; e = e->next, ++n) {
            // The byte is chosen by the axis's own channel number, not by its place in the list.
            const std::int32_t channel = static_cast<SEPICAxis*>(static_cast<Joystick::SAxis*>(e))->number;
            e->update(channel >= 0 && channel < kEpicAxes ? values[channel] : 0);
        }
    }
    if (epicGetEvent) {
        std::uint8_t event[8] = {};
        for (int count = 0; count < kMostEventsPerPoll && epicGetEvent(event) != -1; ++count) {
            const std::uint8_t type = event[1];
            std::int32_t number = event[2];
            // The number byte reaches just 255, so the type selects a bank of 256 elements: 0xA1
            // with number 3 means element 259, and 0xA3 with 255 means element 1023.
            if (type == 0xA1) number += 256;
            if (type == 0xA2) number += 512;
            if (type == 0xA3) number += 768;
            // Type 0x90 gives 1 and types 0xA0 to 0xA3 give a 16-bit value, high byte first: 0x12
            // and 0x34 make 18 * 256 + 52 = 4660. Other types give 0, which releases the button.
            std::int32_t value = 0;
            if (type == 0x90)
                value = 1;
            else if (type >= 0xA0 && type <= 0xA3)
                value = event[3] * 256 + event[4];
            SEPICButton* button = buttonNumbered(number);
            if (!button) continue;
            button->update(value);
            // The plug-ins get the type and the six bytes from the number byte on; the number is
            // the raw one, without the bank offset.
            inputPlugins().epicEvent(type, event + 2, 6);
            // Bytes that the library does not fill in for the next event then read as 0 and not as
            // this event's.
            std::memset(event, 0, sizeof event);
        }
    }
    return true;
}

CEPICInterface::CEPICInterface() : CJoyInterface("EPIC") {}

CEPICInterface::~CEPICInterface() {
    stop();
    if (currentEpicInterface == this) currentEpicInterface = nullptr;
}

bool CEPICInterface::start() {
    // This must come before the pointers are resolved anew, so that the close goes to the library
    // the earlier start found.
    stop();
    // The handle is not kept: every start loads the library again.
    void* library = libraryLoader->load("EPICIO.DLL");
    if (!library) return false;
    resolve(library, "_OpenDevice", epicOpenDevice);
    resolve(library, "_CloseDevice", epicCloseDevice);
    resolve(library, "_GetBaseAddr", epicGetBaseAddr);
    resolve(library, "_ReadEpic", epicReadEntry);
    resolve(library, "_WriteEpic", epicWriteEntry);
    resolve(library, "_SendEvent", epicSendEventEntry);
    resolve(library, "_GetEvent", epicGetEvent);
    resolve(library, "_SendPH", epicSendPHEntry);
    resolve(library, "_SendQP", epicSendQPEntry);
    resolve(library, "_GetAnalogs", epicGetAnalogs);
    // Nothing has been opened on this path, so there is nothing to close.
    if (!epicOpenDevice || epicOpenDevice() == -1) return false;
    if (epicGetBaseAddr && epicGetBaseAddr() == kEpicBaseAddress) {
        addDevice(new SEPICDevice);
        refreshDevices(true);
        CJoyInterface::start();
        open = 1;
        return true;
    }
    // The card did open but has another base address or cannot report one, so it is closed again.
    if (epicCloseDevice) epicCloseDevice();
    return false;
}

void CEPICInterface::stop() {
    CJoyInterface::stop();
    if (epicCloseDevice) epicCloseDevice();
    open = 0;
}

CEPICInterface* createEpicInterface() {
    auto* epic = new CEPICInterface;
    // Set before the interface joins the manager, because joining starts it and code run by that
    // start may ask for the current interface.
    currentEpicInterface = epic;
    Joystick::joystickManager->addInterface(epic);
    return epic;
}

std::int32_t epicIsOpen() { return currentEpicInterface ? currentEpicInterface->open : 0; }

std::int32_t epicRead(std::int32_t a, std::int32_t b, std::int32_t c) {
    return cardOpen() && epicReadEntry ? epicReadEntry(a, b, c) : 0;
}

std::int32_t epicWrite(std::int32_t a, std::int32_t b, std::int32_t c) {
    return cardOpen() && epicWriteEntry ? epicWriteEntry(a, b, c) : 0;
}

std::int32_t epicSendEvent(const std::uint8_t (&event)[8]) {
    if (!cardOpen() || !epicSendEventEntry) return 0;
    // The entry point takes a pointer it may write through, so it gets a copy and the caller's
    // event stays unchanged.
    std::uint8_t copy[8];
    std::memcpy(copy, event, sizeof copy);
    return epicSendEventEntry(copy);
}

std::int32_t epicSendPH(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
    return cardOpen() && epicSendPHEntry ? epicSendPHEntry(a, b, c, d, e) : 0;
}

std::int32_t epicSendQP(std::int32_t a) { return cardOpen() && epicSendQPEntry ? epicSendQPEntry(a) : 0; }
