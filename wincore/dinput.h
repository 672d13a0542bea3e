// The DirectInput joystick interface: every game controller the host reports, as a device
// with axes, buttons and hats named by the host and addressed by their data offsets in the
// standard joystick state.
#pragma once
#include <cstdint>

#include "wincore/joystick.h"
#include "platform/joystick.h"

class SDIElement {
public:
    explicit SDIElement(std::int32_t offset) : dataOffset(offset) {}

    std::int32_t dataOffset;
    std::uint8_t hasObjectInfo = 1;  // cleared when the host could not name the object
};

struct SDIAxis : Joystick::SAxis, SDIElement {
    SDIAxis(std::int32_t role, std::int32_t offset) : SAxis(role), SDIElement(offset) {}
    void print(std::FILE* file) override;

    std::uint8_t fakeZAxis = 0;
};

struct SDIButton : Joystick::SButton, SDIElement {
    explicit SDIButton(std::int32_t offset) : SDIElement(offset) {}
};

struct SDIHat : Joystick::SHat, SDIElement {
    explicit SDIHat(std::int32_t offset) : SDIElement(offset) {}
};

struct SDIDevice : Joystick::SDevice {
    SDIDevice(const char* productName, const platform::JoystickGuid& guid);
    ~SDIDevice() override;

    const char* getName() const override;  // the display name
    bool open() override;
    bool close() override;
    bool poll() override;

    // Drops the host device; the device then counts as not open.
    void releaseInputDevice();

    std::int32_t sliderCount = 0;
    std::int32_t buttonStateCount = 0;
    platform::JoystickDevice* inputDevice = nullptr;
    platform::JoystickGuid instanceGuid;
    std::uint8_t seen = 0;
    char* displayName = nullptr;
};

class CDIInterface : public Joystick::CJoyInterface {
public:
    CDIInterface();
    ~CDIInterface() override;

    bool start() override;
    void stop() override;
    bool refreshDevices(bool deleteMissing) override;
    virtual bool addIfNew(SDIDevice* device);

    bool directInput = false;

private:
    void setUpDevice(const platform::JoystickDeviceInfo& info);
    void makeElements(SDIDevice* device);
};
