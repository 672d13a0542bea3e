/*
 * Turns SDL joysticks into devices with a fixed state layout of axes, hats and buttons, and plays
 * force feedback on them. joystickSystem() hands out the system installed by setJoystickSystem or
 * else the SDL one. There, start() comes first, then enumerate(), which records the identifiers
 * createDevice() looks up; a device must be acquired before poll() or createHapticEffect() gives
 * anything. The system counts its stops in a generation number, by which a device opened earlier
 * knows to refuse further work. An effect takes itself off its device's list when it dies, and a
 * device that closes first tells the effects left.
 */
#include "platform/joystick.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

bool JoystickGuid::operator==(const JoystickGuid& other) const {
    return data1 == other.data1 && data2 == other.data2 && data3 == other.data3 &&
           std::memcmp(data4, other.data4, sizeof data4) == 0;
}

// Moves SDL's signed range to the one axisRange reports: -32768 becomes 0, the centre 0 becomes
// 32768 and 32767 becomes 65535.
std::int32_t scaleSdlAxis(std::int16_t value) { return static_cast<std::int32_t>(value) + 32768; }

std::uint32_t hatToHundredths(std::uint8_t hatBits) {
    switch (hatBits) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return kHatCentred;  // centred, or an impossible pair such as up and down
    }
}

// Byte offset of a control in the device's state: eight axis fields of 4 bytes from 0, hats of 4
// bytes from 32 and buttons of one byte from 48. Slider 1 is at 28 and button 5 at 53. -1 means
// the control has no place there; without the limits a third slider would land on hat 0, at 32.
int joystickDataOffset(const JoystickObject& object) {
    switch (object.type) {
        case JoystickObjectType::xAxis:
            return 0;
        case JoystickObjectType::yAxis:
            return 4;
        case JoystickObjectType::zAxis:
            return 8;
        case JoystickObjectType::rxAxis:
            return 12;
        case JoystickObjectType::ryAxis:
            return 16;
        case JoystickObjectType::rzAxis:
            return 20;
        case JoystickObjectType::slider:
            return object.instance >= 0 && object.instance < 2 ? 24 + 4 * object.instance : -1;
        case JoystickObjectType::pov:
            return object.instance >= 0 && object.instance < kJoystickHatSlots ? 32 + 4 * object.instance : -1;
        case JoystickObjectType::button:
            return object.instance >= 0 && object.instance < kJoystickButtonSlots ? 48 + object.instance : -1;
        default:
            return -1;
    }
}

namespace {

// SDL numbers axes in the order of the Linux absolute-axis codes, which begin X, Y, Z, RX,
// RY, RZ; the axes after them are taken as sliders.
JoystickObject axisObject(int index) {
    static const JoystickObjectType kTypes[] = {JoystickObjectType::xAxis,  JoystickObjectType::yAxis,
                                                JoystickObjectType::zAxis,  JoystickObjectType::rxAxis,
                                                JoystickObjectType::ryAxis, JoystickObjectType::rzAxis};
    // Axis 7 becomes slider 1, at offset 28. From axis 8 on the slider number is 2 or more, for
    // which joystickDataOffset gives -1.
    if (index < 6) return {kTypes[index], 0};
    return {JoystickObjectType::slider, index - 6};
}

int deviceTypeOf(SDL_JoystickType type) {
    switch (type) {
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
            return kJoystickTypeGamepad;
        case SDL_JOYSTICK_TYPE_WHEEL:
            return kJoystickTypeDriving;
        case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
        case SDL_JOYSTICK_TYPE_THROTTLE:
            return kJoystickTypeFlight;
        default:
            return kJoystickTypeJoystick;  // every SDL joystick is a game controller
    }
}

// The number fields are put together low byte first, so the bytes 03 00 00 00 give data1 = 3 on
// any machine. The first stick of a model has occurrence 0 and keeps SDL's identifier; the second
// differs in the lowest bit of the last byte.
JoystickGuid guidFromSdl(const SDL_JoystickGUID& sdl, int occurrence) {
    const Uint8* b = sdl.data;
    JoystickGuid g;
    g.data1 = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
              static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    g.data2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    g.data3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    std::memcpy(g.data4, b + 8, 8);
    // SDL's identifier names the model; identical sticks are told apart by their order.
    g.data4[7] = static_cast<std::uint8_t>(g.data4[7] ^ occurrence);
    return g;
}

class SdlJoystickSystem;

SDL_HapticEffect toSdl(const HapticEffectData& d) {
    SDL_HapticEffect e{};
    SDL_HapticDirection dir{};
    dir.type = SDL_HAPTIC_CARTESIAN;
    // One component is set, so the force acts along X or, for axis 1, along Y; any other value of
    // axis counts as X.
    dir.dir[d.axis == 1 ? 1 : 0] = d.direction;
    const Uint32 length = d.lengthMs == kHapticInfinite ? SDL_HAPTIC_INFINITY : d.lengthMs;
    switch (d.kind) {
        case HapticKind::constant:
            e.type = SDL_HAPTIC_CONSTANT;
            e.constant.direction = dir;
            e.constant.length = length;
            e.constant.level = d.level;
            e.constant.attack_length = d.attackLength;
            e.constant.attack_level = d.attackLevel;
            e.constant.fade_length = d.fadeLength;
            e.constant.fade_level = d.fadeLevel;
            break;
        case HapticKind::ramp:
            e.type = SDL_HAPTIC_RAMP;
            e.ramp.direction = dir;
            e.ramp.length = length;
            e.ramp.start = d.rampStart;
            e.ramp.end = d.rampEnd;
            e.ramp.attack_length = d.attackLength;
            e.ramp.attack_level = d.attackLevel;
            e.ramp.fade_length = d.fadeLength;
            e.ramp.fade_level = d.fadeLevel;
            break;
        case HapticKind::triangle:
        case HapticKind::sine:
            e.type = d.kind == HapticKind::sine ? SDL_HAPTIC_SINE : SDL_HAPTIC_TRIANGLE;
            e.periodic.direction = dir;
            e.periodic.length = length;
            e.periodic.period = d.period;
            e.periodic.magnitude = d.magnitude;
            e.periodic.offset = d.offset;
            e.periodic.phase = d.phase;
            e.periodic.attack_length = d.attackLength;
            e.periodic.attack_level = d.attackLevel;
            e.periodic.fade_length = d.fadeLength;
            e.periodic.fade_level = d.fadeLevel;
            break;
        case HapticKind::spring: {
            e.type = SDL_HAPTIC_SPRING;
            e.condition.direction = dir;
            e.condition.length = length;
            // A condition has values per axis; those of the effect's own axis are filled and the
            // rest stay 0 from the initialiser.
            const int a = d.axis == 1 ? 1 : 0;
            e.condition.center[a] = d.center;
            e.condition.right_coeff[a] = d.rightCoeff;
            e.condition.left_coeff[a] = d.leftCoeff;
            e.condition.right_sat[a] = d.rightSat;
            e.condition.left_sat[a] = d.leftSat;
            e.condition.deadband[a] = d.deadband;
            break;
        }
    }
    return e;
}

// An effect on an opened haptic; the device clears `haptic_` when it closes first.
class SdlHapticEffect : public HapticEffect {
public:
    // Registers itself in the device's list. The vector lives inside the device, which must stay
    // at its address while effects exist.
    SdlHapticEffect(SDL_Haptic* haptic, int id, std::vector<SdlHapticEffect*>& live)
        : haptic_(haptic), id_(id), live_(&live) {
        live_->push_back(this);
    }
    // Closing a haptic frees its effects in SDL. After deviceClosed both pointers are null, so the
    // effect is not destroyed a second time and the dead device's list is not touched.
    ~SdlHapticEffect() override {
        if (haptic_) SDL_HapticDestroyEffect(haptic_, id_);
        forget();
    }
    bool update(const HapticEffectData& data) override {
        SDL_HapticEffect e = toSdl(data);
        return haptic_ && SDL_HapticUpdateEffect(haptic_, id_, &e) == 0;
    }
    bool run(std::uint32_t iterations) override {
        return haptic_ &&
               SDL_HapticRunEffect(haptic_, id_, iterations == kHapticInfinite ? SDL_HAPTIC_INFINITY : iterations) == 0;
    }
    bool stop() override { return haptic_ && SDL_HapticStopEffect(haptic_, id_) == 0; }
    // Called while the device walks its list, so it must not erase from it; clearing live_ also
    // keeps the later destructor away from that list. From then on update, run and stop return
    // false.
    void deviceClosed() {
        haptic_ = nullptr;
        live_ = nullptr;
    }

private:
    void forget() {
        if (!live_) return;
        for (auto it = live_->begin(); it != live_->end(); ++it)
            if (*it == this) {
                live_->erase(it);
                break;
            }
    }
    SDL_Haptic* haptic_;
    int id_;
    std::vector<SdlHapticEffect*>* live_;
};

class SdlJoystickDevice : public JoystickDevice {
public:
    // Keeps a reference to the system's counter and a copy of its present value; the two differ
    // once the system has been stopped.
    SdlJoystickDevice(SDL_Joystick* joystick, const unsigned& generation)
        : joystick_(joystick), generation_(generation), openedIn_(generation) {}
    // Effects are told first, while the list still exists, and the haptic is closed before the
    // joystick it was opened from.
    ~SdlJoystickDevice() override {
        for (SdlHapticEffect* effect : effects_) effect->deviceClosed();
        // After the joystick part of SDL was shut down SDL has closed the handles itself.
        if (alive()) {
            if (haptic_) SDL_HapticClose(haptic_);
            SDL_JoystickClose(joystick_);
        }
    }

    // SDL answers a negative count on error; then the result is false, though the fields have
    // already been written.
    bool capabilities(JoystickCaps& out) override {
        if (!alive()) return false;
        out.deviceType = deviceTypeOf(SDL_JoystickGetType(joystick_));
        out.axisCount = SDL_JoystickNumAxes(joystick_);
        out.hatCount = SDL_JoystickNumHats(joystick_);
        out.buttonCount = SDL_JoystickNumButtons(joystick_);
        out.forceFeedback = SDL_JoystickIsHaptic(joystick_) == SDL_TRUE;
        return out.axisCount >= 0 && out.hatCount >= 0 && out.buttonCount >= 0;
    }

    bool productName(char* out, int size) override {
        if (!alive() || size <= 0) return false;
        const char* name = SDL_JoystickName(joystick_);
        std::snprintf(out, static_cast<std::size_t>(size), "%s", name ? name : "");
        return name != nullptr;
    }

    std::vector<JoystickObject> objects() override {
        std::vector<JoystickObject> list;
        if (!alive()) return list;
        for (int i = 0, n = SDL_JoystickNumAxes(joystick_); i < n; ++i) list.push_back(axisObject(i));
        // Hats past the fourth have no place in the state; their offsets would be buttons'.
        for (int i = 0, n = SDL_JoystickNumHats(joystick_); i < n && i < kJoystickHatSlots; ++i)
            list.push_back({JoystickObjectType::pov, i});
        for (int i = 0, n = SDL_JoystickNumButtons(joystick_); i < n; ++i)
            list.push_back({JoystickObjectType::button, i});
        return list;
    }

    // The reverse of joystickDataOffset: offset 28 is axis 7, "Slider 1"; 36 is hat 1; 50 is
    // button 2. An offset between two fields, such as 30, or one for a control the stick lacks
    // gives false and leaves out unwritten.
    bool objectName(int offset, char* out, int size) override {
        if (!alive() || size <= 0) return false;
        static const char* const kAxisNames[] = {"X Axis",     "Y Axis",     "Z Axis",
                                                 "X Rotation", "Y Rotation", "Z Rotation"};
        const auto n = static_cast<std::size_t>(size);
        if (offset >= 0 && offset <= 28 && offset % 4 == 0) {
            int axis = offset / 4;
            if (axis >= SDL_JoystickNumAxes(joystick_)) return false;
            if (axis < 6)
                std::snprintf(out, n, "%s", kAxisNames[axis]);
            else
                std::snprintf(out, n, "Slider %d", axis - 6);
            return true;
        }
        if (offset >= 32 && offset <= 44 && offset % 4 == 0) {
            int hat = (offset - 32) / 4;
            if (hat >= SDL_JoystickNumHats(joystick_)) return false;
            std::snprintf(out, n, "Hat Switch %d", hat);
            return true;
        }
        if (offset >= 48 && offset < 48 + kJoystickButtonSlots) {
            int button = offset - 48;
            if (button >= SDL_JoystickNumButtons(joystick_)) return false;
            std::snprintf(out, n, "Button %d", button);
            return true;
        }
        return false;
    }

    bool axisRange(int offset, std::int32_t& min, std::int32_t& max) override {
        if (!alive() || offset < 0 || offset > 28 || offset % 4 != 0) return false;
        if (offset / 4 >= SDL_JoystickNumAxes(joystick_)) return false;
        min = 0;
        max = 65535;
        return true;
    }

    // The haptic is opened with the first successful acquire and kept through unacquire. A haptic
    // that fails to open does not fail the acquire; createHapticEffect then returns null, and the
    // next acquire tries again.
    bool acquire() override {
        if (!alive() || !SDL_JoystickGetAttached(joystick_)) return false;
        if (!haptic_ && SDL_JoystickIsHaptic(joystick_) == SDL_TRUE) haptic_ = SDL_HapticOpenFromJoystick(joystick_);
        acquired_ = true;
        return true;
    }

    void unacquire() override { acquired_ = false; }

    // The update comes before the attachment test so that a stick just unplugged is noticed; out
    // is then left as it was. Slots without a control keep the defaults of JoystickState, and
    // controls beyond the slots are dropped. A pressed button reads 0x80.
    bool poll(JoystickState& out) override {
        if (!alive() || !acquired_) return false;
        SDL_JoystickUpdate();
        if (!SDL_JoystickGetAttached(joystick_)) return false;
        out = JoystickState{};
        int axes = SDL_JoystickNumAxes(joystick_);
        for (int i = 0; i < axes && i < kJoystickAxisSlots; ++i)
            out.axes[i] = scaleSdlAxis(SDL_JoystickGetAxis(joystick_, i));
        int hats = SDL_JoystickNumHats(joystick_);
        for (int i = 0; i < hats && i < kJoystickHatSlots; ++i)
            out.hats[i] = hatToHundredths(SDL_JoystickGetHat(joystick_, i));
        int buttons = SDL_JoystickNumButtons(joystick_);
        for (int i = 0; i < buttons && i < kJoystickButtonSlots; ++i)
            out.buttons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
        return true;
    }

    // SDL gives a negative id when it cannot create the effect, for instance when the device has
    // no room left. A new effect enters itself in effects_, so the pointer needs no storing here.
    HapticEffect* createHapticEffect(const HapticEffectData& data) override {
        if (!alive() || !haptic_) return nullptr;
        SDL_HapticEffect e = toSdl(data);
        const int id = SDL_HapticNewEffect(haptic_, &e);
        if (id < 0) return nullptr;
        return new SdlHapticEffect(haptic_, id, effects_);
    }

private:
    // SDL_WasInit alone would not do: after a stop and a new start the subsystem runs again, but
    // handles from before the stop must not be used; the generation catches that.
    bool alive() const { return joystick_ && openedIn_ == generation_ && SDL_WasInit(SDL_INIT_JOYSTICK); }
    std::vector<SdlHapticEffect*> effects_;  // effects still alive, told when the device closes

    SDL_Joystick* joystick_;
    SDL_Haptic* haptic_ = nullptr;
    const unsigned& generation_;
    unsigned openedIn_;
    bool acquired_ = false;
};

class SdlJoystickSystem : public JoystickSystem {
public:
    // A second start changes nothing, so one stop ends it however many starts came before.
    bool start() override {
        if (started_) return true;
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
        haptic_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;  // force feedback is optional
        started_ = true;
        return true;
    }

    void stop() override {
        if (!started_) return;
        if (haptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        started_ = haptic_ = false;
        ++generation_;  // handles opened before are SDL's to close now
    }

    // Rebuilds the list createDevice searches; even a failed call empties it.
    bool enumerate(std::vector<JoystickDeviceInfo>& out) override {
        out.clear();
        found_.clear();
        if (!started_) return false;
        SDL_JoystickUpdate();
        int count = SDL_NumJoysticks();
        if (count < 0) return false;
        std::vector<SDL_JoystickGUID> models;
        for (int i = 0; i < count; ++i) {
            SDL_JoystickGUID model = SDL_JoystickGetDeviceGUID(i);
            // Counts the earlier sticks of the same model: three alike get 0, 1 and 2, and so
            // three different identifiers.
            int occurrence = 0;
            for (const auto& m : models)
                if (std::memcmp(m.data, model.data, sizeof model.data) == 0) ++occurrence;
            models.push_back(model);
            JoystickDeviceInfo info;
            info.instance = guidFromSdl(model, occurrence);
            const char* name = SDL_JoystickNameForIndex(i);
            std::snprintf(info.productName, sizeof info.productName, "%s", name ? name : "");
            out.push_back(info);
            found_.push_back({info.instance, SDL_JoystickGetDeviceInstanceID(i)});
        }
        return true;
    }

    // The SDL index can shift when a stick comes or goes after enumerate, so the stick is found
    // again by its instance id. A stick that has gone, or an identifier not enumerated, gives
    // null.
    JoystickDevice* createDevice(const JoystickGuid& instance) override {
        if (!started_) return nullptr;
        for (const auto& f : found_) {
            if (!(f.guid == instance)) continue;
            for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) != f.id) continue;
                SDL_Joystick* joystick = SDL_JoystickOpen(i);
                return joystick ? new SdlJoystickDevice(joystick, generation_) : nullptr;
            }
        }
        return nullptr;
    }

private:
    struct Found {
        JoystickGuid guid;
        SDL_JoystickID id;
    };
    std::vector<Found> found_;
    unsigned generation_ = 0;
    bool started_ = false;
    bool haptic_ = false;
};

// Never destroyed: the joystick manager stops its devices from a static destructor.
SdlJoystickSystem& sdlSystem() {
    static auto* system = new SdlJoystickSystem;
    return *system;
}

JoystickSystem* installed = nullptr;

}  // namespace

JoystickSystem& joystickSystem() { return installed ? *installed : sdlSystem(); }

// The system passed in is not owned and must outlive its installation. Null brings the SDL system
// back, and the returned value, null at first, can be passed again to restore the earlier state.
JoystickSystem* setJoystickSystem(JoystickSystem* system) {
    JoystickSystem* previous = installed;
    installed = system;
    return previous;
}

}  // namespace platform
