// The joystick model: the manager holds interfaces (driver families), each interface the
// devices it found, each device its axes, buttons and hats. Elements keep their raw state,
// a calibration and two views of the state, the live one and one that setup windows freeze
// (hold). The manager keeps a small compatibility mapping and saves everything, with the
// game's own block, in the controller settings file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class StringSB;

namespace Joystick {

constexpr std::int32_t kVersion = 0x10000;

struct SDevice;
class CJoyInterface;
class CManager;

// Default roles of axes.
enum : std::int32_t { kRoleNone = 0, kRoleX = 1, kRoleY = 2, kRoleThrottle = 4, kRoleRudder = 8 };

// Settings-file lines: written with CR LF; read with either line end removed.
void writeLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool readLine(std::FILE* file, std::string& line);
bool startsWith(const std::string& line, const char* prefix);

struct SElement {
    SElement() = default;
    SElement(const SElement&) = delete;
    SElement& operator=(const SElement&) = delete;

    virtual ~SElement();
    virtual void setName(const char* text);  // null: no name
    virtual const char* getName() const;     // null when unnamed
    virtual std::int32_t getVersion() const;
    virtual bool enable();
    virtual bool disable();
    virtual bool activate();
    virtual bool deactivate();
    virtual void release();
    virtual void hold(bool flag);
    virtual bool update(std::int32_t raw);
    virtual void setMin(std::int32_t value);
    virtual void setMax(std::int32_t value);
    virtual void setCenter(std::int32_t value);
    virtual void setDevice(SDevice* owner);
    virtual void writeCalibration(std::FILE* file);
    virtual void readCalibration(std::FILE* file);
    virtual void print(std::FILE* file);

    // What readers see: the held view while held, else the live one.
    std::int32_t value() const { return holdCount > 0 ? heldValue : current; }
    std::int32_t previousValue() const { return holdCount > 0 ? heldPrevious : previous; }

    SElement* next = nullptr;
    SDevice* device = nullptr;
    char* name = nullptr;
    std::uint8_t active = 0;
    std::uint8_t enabled = 1;
    std::uint8_t released = 0;
    std::int32_t current = 0;
    std::int32_t previous = 0;
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t center = 0;
    std::int32_t holdCount = 0;
    std::int32_t heldValue = 0;
    std::int32_t heldPrevious = 0;
};

struct SAxis : SElement {
    explicit SAxis(std::int32_t role = kRoleNone);

    bool update(std::int32_t raw) override;
    void setMin(std::int32_t value) override;
    void setMax(std::int32_t value) override;
    void writeCalibration(std::FILE* file) override;
    void readCalibration(std::FILE* file) override;
    void print(std::FILE* file) override;

    float nullZone = 0.05f;
    std::int32_t minZone = 0;
    std::int32_t maxZone = 65535;
    std::uint8_t autoCalibrate = 0;
    std::uint8_t swap = 0;
    std::int32_t defaultRole = kRoleNone;
};

struct SButton : SElement {
    SButton();
    virtual bool isPovButton() const { return false; }
};

struct SHat;

// One of the eight direction buttons a hat drives.
struct SPOVButton : SButton {
    explicit SPOVButton(SHat* owner) : hat(owner) {}
    bool isPovButton() const override { return true; }

    SHat* hat;
};

struct SHat : SElement {
    static constexpr int kDirections = 8;

    SHat();

    void setName(const char* text) override;     // renames the direction buttons too
    bool update(std::int32_t degrees) override;  // -1 when centred
    virtual void makeButtons();
    virtual void nameButtons();

    std::uint8_t drivesButtons = 0;
    SPOVButton* firstButton = nullptr;
    std::int32_t buttonCount = 0;
};

struct SDevice {
    SDevice() = default;
    SDevice(const SDevice&) = delete;
    SDevice& operator=(const SDevice&) = delete;

    virtual ~SDevice();
    virtual void setName(const char* text);
    virtual std::int32_t getVersion() const;
    virtual const char* getName() const;
    virtual void enableAll();
    virtual void disableAll();
    virtual bool isReady() const;
    virtual void addHat(SHat* hat);
    virtual void addButton(SButton* button);
    virtual void addAxis(SAxis* axis);
    virtual bool insertHatBefore(SHat* hat, SElement* existing);
    virtual bool insertButtonBefore(SButton* button, SElement* existing);
    virtual bool insertAxisBefore(SAxis* axis, SElement* existing);
    virtual bool insertHatAfter(SHat* hat, SElement* existing);
    virtual bool insertButtonAfter(SButton* button, SElement* existing);
    virtual bool insertAxisAfter(SAxis* axis, SElement* existing);
    virtual bool removeHat(SHat* hat);
    virtual bool removeButton(SButton* button);
    virtual bool removeAxis(SAxis* axis);
    virtual void deleteElements();
    virtual bool open();
    virtual bool close();
    virtual bool poll();
    virtual void writeElements(std::FILE* file);
    virtual void readElements(std::FILE* file);
    virtual void print(std::FILE* file);

    SAxis* axisList() const { return static_cast<SAxis*>(axes); }
    SButton* buttonList() const { return static_cast<SButton*>(buttons); }
    SHat* hatList() const { return static_cast<SHat*>(hats); }

    SDevice* next = nullptr;  // in the interface's list
    CJoyInterface* interface = nullptr;
    SElement* axes = nullptr;
    SElement* buttons = nullptr;
    SElement* hats = nullptr;
    std::int32_t axisCount = 0;
    std::int32_t buttonCount = 0;
    std::int32_t hatCount = 0;
    char* name = nullptr;
    std::uint8_t enabled = 1;
};

class CJoyInterface {
public:
    explicit CJoyInterface(const char* interfaceName);
    CJoyInterface(const CJoyInterface&) = delete;
    CJoyInterface& operator=(const CJoyInterface&) = delete;

    virtual ~CJoyInterface();
    virtual bool start();
    virtual void stop();
    virtual bool poll();
    virtual void writeDevices(std::FILE* file);
    virtual void readDevices(std::FILE* file);
    virtual bool addDevice(SDevice* device);
    virtual bool removeDevice(SDevice* device, bool deleteIt);
    virtual bool refreshDevices(bool deleteMissing);
    virtual std::int32_t getVersion() const;
    virtual void print(std::FILE* file);
    virtual const char* getName() const;
    virtual std::int32_t deviceCount() const;
    virtual std::int32_t axisCount() const;
    virtual std::int32_t buttonCount() const;
    virtual std::int32_t hatCount() const;
    virtual bool hasDevice(const SDevice* device) const;

    CJoyInterface* next = nullptr;
    CManager* manager = nullptr;
    SDevice* devices = nullptr;
    char* name = nullptr;
};

// The game's block of the settings file.
class CGameSettings {
public:
    virtual ~CGameSettings() = default;
    virtual void write(std::FILE* file) = 0;
    virtual void read(std::FILE* file) = 0;
};

class CManager {
public:
    static constexpr int kAxisSlots = 4;  // roles X, Y, throttle, rudder
    static constexpr int kButtonSlots = 32;
    static constexpr std::int32_t kSlotRoles[kAxisSlots] = {kRoleX, kRoleY, kRoleThrottle, kRoleRudder};

    // Interfaces are handed over by their owner (start-up gives the program's manager the
    // DirectInput one); the manager deletes those it still holds at the end.
    CManager();
    CManager(const CManager&) = delete;
    CManager& operator=(const CManager&) = delete;
    ~CManager();

    void addInterface(CJoyInterface* joyInterface);
    // Takes the interface out of the list and stops it; the caller owns it again.
    bool removeInterface(CJoyInterface* joyInterface);

    bool start();
    void stop();
    bool update();
    void holdAll(bool flag);

    std::int32_t deviceCount() const;
    std::int32_t axisCount() const;
    std::int32_t buttonCount() const;
    SDevice* deviceAt(std::int32_t index) const;
    SAxis* axisAt(std::int32_t index) const;
    SButton* buttonAt(std::int32_t index) const;

    void elementLabel(const SElement* element, StringSB& out) const;
    SAxis* findMovedAxis(std::int32_t* outIndex) const;
    SButton* findPressedButton(std::int32_t* outIndex);

    void setGameSettings(CGameSettings* settings);
    void clearGameSettings(CGameSettings* settings);

    // False when nothing was written: the settings were never loaded, or the file could not
    // be written whole (the old one is kept).
    bool writeFile();
    bool readFile();
    void writeDump(const char* dumpName);

    void clearCompatibility();
    void refreshCompatibility();

    CJoyInterface* interfaces = nullptr;
    CGameSettings* gameSettings = nullptr;
    std::int32_t interfaceCount = 0;
    std::int32_t holdCount = 0;
    std::uint8_t saveEnabled = 1;
    std::uint8_t loaded = 0;
    std::string fileName = "control.txt";

    SElement* compatAxes[kAxisSlots] = {};
    SElement* compatHat = nullptr;
    SElement* compatButtons[kButtonSlots] = {};
    std::int32_t compatSequence[kButtonSlots] = {};
    std::int32_t nextSequence = 0;

private:
    template <class F>
    void forEachDevice(F f) const;
    void readCompatibilitySlot(std::FILE* file, const std::string& line);
    SElement* findElement(const std::string& interfaceName, const std::string& deviceName,
                          const std::string& elementName, int kind) const;
    void writeSlot(std::FILE* file, const SElement* element) const;
};

// The one joystick manager: built before the program starts and alive for the whole run;
// start-up hands it the DirectInput interface (tests may point it at one of their own).
extern CManager* joystickManager;

}  // namespace Joystick
