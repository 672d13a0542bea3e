// The EPIC input card: a cockpit-building I/O card reached through its vendor's library
// "EPICIO.DLL" when that is present. The card is one joystick device, "EPIC", with 16
// analogue axes and 1024 button elements; its events also go to the plug-ins, which have a
// few functions of their own for talking to the card.
#pragma once
#include <cstdint>

#include "wincore/joystick.h"

// The library's entry points, as the program calls them.
using EpicOpenDeviceFn = std::int32_t (*)();
using EpicCloseDeviceFn = std::int32_t (*)();
using EpicGetBaseAddrFn = std::int32_t (*)();
using EpicReadFn = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t);
using EpicWriteFn = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t);
using EpicSendEventFn = std::int32_t (*)(std::uint8_t* event);  // 8 bytes
using EpicGetEventFn = std::int32_t (*)(std::uint8_t* event);   // 8 bytes; -1 when none waits
using EpicSendPHFn = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using EpicSendQPFn = std::int32_t (*)(std::int32_t);
using EpicGetAnalogsFn = std::int32_t (*)(std::uint8_t* values);  // 16 bytes

extern EpicOpenDeviceFn epicOpenDevice;
extern EpicCloseDeviceFn epicCloseDevice;
extern EpicGetBaseAddrFn epicGetBaseAddr;
extern EpicReadFn epicReadEntry;
extern EpicWriteFn epicWriteEntry;
extern EpicSendEventFn epicSendEventEntry;
extern EpicGetEventFn epicGetEvent;
extern EpicSendPHFn epicSendPHEntry;
extern EpicSendQPFn epicSendQPEntry;
extern EpicGetAnalogsFn epicGetAnalogs;

constexpr std::int32_t kEpicBaseAddress = 0x118;
constexpr int kEpicAxes = 16;
constexpr int kEpicButtons = 1024;

// How the library is found; tests put a fake library in place.
struct SEpicLibraryLoader {
    void* (*load)(const char* name);
    void* (*resolve)(void* library, const char* entryName);
};
void setEpicLibraryLoader(const SEpicLibraryLoader* loader);  // null: the program folder's library

// Card events go to the plug-ins (`CInputPlugins::epicEvent`).

class SEPICElement {
public:
    explicit SEPICElement(std::int32_t n) : number(n) {}
    std::int32_t number;  // analogue channel of an axis, element number of a button
};

struct SEPICAxis : Joystick::SAxis, SEPICElement {
    explicit SEPICAxis(std::int32_t channel) : SAxis(Joystick::kRoleNone), SEPICElement(channel) {}
    void print(std::FILE* file) override;
};

struct SEPICButton : Joystick::SButton, SEPICElement {
    explicit SEPICButton(std::int32_t element) : SEPICElement(element) {}
};

struct SEPICDevice : Joystick::SDevice {
    SEPICDevice();
    ~SEPICDevice() override;

    const char* getName() const override;
    bool open() override;
    bool close() override;
    bool poll() override;

    SEPICButton* buttonNumbered(std::int32_t number) const;
};

class CEPICInterface : public Joystick::CJoyInterface {
public:
    CEPICInterface();
    ~CEPICInterface() override;

    bool start() override;
    void stop() override;

    std::int32_t open = 0;
};

extern CEPICInterface* currentEpicInterface;

// Makes the EPIC interface of a new joystick control and adds it to the joystick manager,
// which starts it. Earlier ones stay with the manager: the elements of their devices may
// still be mapped.
CEPICInterface* createEpicInterface();

// For plug-ins: each answers 0 without an open card or without the library's entry point.
std::int32_t epicIsOpen();
std::int32_t epicRead(std::int32_t a, std::int32_t b, std::int32_t c);
std::int32_t epicWrite(std::int32_t a, std::int32_t b, std::int32_t c);
std::int32_t epicSendEvent(const std::uint8_t (&event)[8]);
std::int32_t epicSendPH(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e);
std::int32_t epicSendQP(std::int32_t a);
