// Game controllers over SDL2 joysticks and haptics, shaped the way the program's joystick
// layer reads them: axes scaled to 0..65535, hats in hundredths of a degree (kHatCentred
// when centred), buttons as 0x80 / 0 bytes, devices told apart by a 16-byte identifier that
// stays the same between runs, and every object of a device named.
//
// The program reaches the hardware only through JoystickSystem; tests install a fake one
// with setJoystickSystem.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

constexpr std::uint32_t kHatCentred = 0xFFFF;
constexpr int kJoystickAxisSlots = 8;  // X, Y, Z, RX, RY, RZ, slider 0, slider 1
constexpr int kJoystickHatSlots = 4;
constexpr int kJoystickButtonSlots = 128;

// A device identifier in the layout of a Windows GUID.
struct JoystickGuid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    bool operator==(const JoystickGuid& other) const;
};

// Device types of game controllers; anything at or below kJoystickTypeLastNonGame is a
// keyboard, mouse or other non-game device.
enum JoystickDeviceType : int {
    kJoystickTypeLastNonGame = 19,
    kJoystickTypeJoystick = 20,
    kJoystickTypeGamepad = 21,
    kJoystickTypeDriving = 22,
    kJoystickTypeFlight = 23,
};

enum class JoystickObjectType { xAxis, yAxis, zAxis, rxAxis, ryAxis, rzAxis, slider, pov, button, other };

struct JoystickObject {
    JoystickObjectType type = JoystickObjectType::other;
    int instance = 0;  // number among the device's objects of its kind
};

struct JoystickCaps {
    int deviceType = 0;
    int axisCount = 0;
    int hatCount = 0;
    int buttonCount = 0;
    bool forceFeedback = false;
};

// One frame of device state. Axis, hat and button slots are addressed by the data offsets of
// the standard joystick format: axes 0-28 (four bytes each), hats 32-44, buttons from 48.
struct JoystickState {
    std::int32_t axes[kJoystickAxisSlots] = {};
    std::uint32_t hats[kJoystickHatSlots] = {kHatCentred, kHatCentred, kHatCentred, kHatCentred};
    std::uint8_t buttons[kJoystickButtonSlots] = {};
};

struct JoystickDeviceInfo {
    JoystickGuid instance;
    char productName[260] = {};
};

// A force-feedback effect in the host's terms. Levels and coefficients are -32767..32767,
// saturations and envelope levels 0..65535, times in milliseconds; the direction is a
// cartesian one along the effect's axis (0 X, 1 Y).
enum class HapticKind { constant, ramp, triangle, sine, spring };
constexpr std::uint32_t kHapticInfinite = 0xFFFFFFFFu;
struct HapticEffectData {
    HapticKind kind = HapticKind::constant;
    int axis = 0;
    std::int32_t direction = 1;
    std::uint32_t lengthMs = kHapticInfinite;
    std::int16_t level = 0;  // constant force
    std::int16_t rampStart = 0, rampEnd = 0;
    std::int16_t magnitude = 0, offset = 0;  // periodic
    std::uint16_t period = 0, phase = 0;
    std::uint16_t attackLength = 0, attackLevel = 0, fadeLength = 0, fadeLevel = 0;
    std::int16_t center = 0, rightCoeff = 0, leftCoeff = 0;  // spring
    std::uint16_t rightSat = 0, leftSat = 0, deadband = 0;
};

// An effect uploaded to a device; gone with the object or with its device.
class HapticEffect {
public:
    virtual ~HapticEffect() = default;
    virtual bool update(const HapticEffectData& data) = 0;
    virtual bool run(std::uint32_t iterations) = 0;
    virtual bool stop() = 0;
};

// An opened controller. Objects are addressed by their data offset (see JoystickState).
class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    virtual bool capabilities(JoystickCaps& out) = 0;
    virtual bool productName(char* out, int size) = 0;
    virtual std::vector<JoystickObject> objects() = 0;
    // The object's display name; false when the offset names no object of the device.
    virtual bool objectName(int dataOffset, char* out, int size) = 0;
    // The axis range; false when it cannot be read.
    virtual bool axisRange(int dataOffset, std::int32_t& min, std::int32_t& max) = 0;
    virtual bool acquire() = 0;
    virtual void unacquire() = 0;
    // Reads the latest state; false when the device is not acquired or has gone.
    virtual bool poll(JoystickState& out) = 0;
    // Uploads a force-feedback effect; null on a device without force feedback.
    virtual HapticEffect* createHapticEffect(const HapticEffectData& data) {
        (void)data;
        return nullptr;
    }
};

class JoystickSystem {
public:
    virtual ~JoystickSystem() = default;
    // Opens access to the controllers; false when there is none to be had.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The attached controllers; false when the list cannot be made.
    virtual bool enumerate(std::vector<JoystickDeviceInfo>& out) = 0;
    // Opens the attached device with that identifier; null when it cannot.
    virtual JoystickDevice* createDevice(const JoystickGuid& instance) = 0;
};

// The system in use: SDL unless a test installed another. Returns the previous one; null
// puts SDL back.
JoystickSystem& joystickSystem();
JoystickSystem* setJoystickSystem(JoystickSystem* system);

// The conversions the SDL devices use, open for tests.
std::int32_t scaleSdlAxis(std::int16_t value);        // -32768..32767 -> 0..65535
std::uint32_t hatToHundredths(std::uint8_t hatBits);  // SDL hat bits -> 1/100 degree
// The data offset of an object of the standard format; -1 when it has no place there.
int joystickDataOffset(const JoystickObject& object);

}  // namespace platform
