// The base of every vehicle: a simulated object that owns its part managers (engines,
// systems, fuel, gear, wheels, suspensions, ports, radios, payload, lights, cockpit, flight
// plan, AI pilot), built from the part files of its description or from the tags of a tagged
// stream, and routes the life of the object to them. The parts live above the vehicle and
// come through the part maker (vehicleparts.h); an absent part is skipped everywhere.
#pragma once

#include <cstdint>
#include <utility>

#include "core/sim/simobject.h"
#include "core/sim/vehiclesoundset.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// Kind bits of the vehicle flags, set by the constructors of the air vehicle and airplane
// classes above; the situation files each vehicle in its lists by them.
inline constexpr std::uint32_t kAirVehicleKind = 1;
inline constexpr std::uint32_t kAirplaneKind = 2;

class CBlackBoxEntry;
class CBlackBoxRecorder;
class CDataBlockStore;
struct SDataItem;
class CDebugTextTarget;
class CStream;
class CSubsystem;
class CVehicleCockpit;
class CVehicleInfo;
class CVehicleLightManager;
class CVehiclePart;
class EventMessage;


// Set by the debug keys, read by the debug displays.
extern int debugPanelFlag;
// The panel number the panels read (the selected panel's index + 1).
extern std::int32_t currentPanelNumber;
extern int debugSubPanelFlag;

class CVehicle : public CSimulatedObject {
public:
    // Held while a description loads its parts into a vehicle: an `_NFO` read meanwhile only
    // links the description, so files that name it again do not load it again.
    class PartLoad {
    public:
        PartLoad() { ++depth_; }
        ~PartLoad() { --depth_; }
        PartLoad(const PartLoad&) = delete;
        PartLoad& operator=(const PartLoad&) = delete;
        static int depth() { return depth_; }

    private:
        static int depth_;
    };

    // An image of the weight or fuel window: a file and its place on the window.
    struct SUIImages {
        StringSB file;
        std::int32_t x = 0, y = 0;
    };
    class SUIImagesList : public DSTypedList<SUIImages> {
    public:
        SUIImagesList() = default;
    };
    class SUIImagesIter : public DSTypedIter<SUIImages> {
    public:
        using DSTypedIter::DSTypedIter;
    };

    static constexpr double kMaxAltitude = 99500.0;
    // Part files that name vehicle tags may name `_NFO` again, which loads the parts again.
    static constexpr int kMaxPartDepth = 4;

    // The type is the four-character tag the vehicle was made by ("wobj" when none).
    explicit CVehicle(const char* type = nullptr);
    ~CVehicle() override;
    CVehicle(const CVehicle&) = delete;
    CVehicle& operator=(const CVehicle& other);

    // Takes over the global options after the settings file was read.
    virtual void applyOptions();

    // ---- the bases' operations ----
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // A message the vehicle does not answer itself is offered to its subsystems; camera
    // requests ('aCam') are left to the camera.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    // A vehicle is made by its type tag.
    void classSignature(char (&out)[5]) const override;
    CWorldObject* clone() override;
    void simulate() override;
    void afterSimulate() override;
    std::uint32_t makeCurrent(int becomeCurrent, int withCamera) override;
    void stopSlew(int flag) override;
    void Prepare() override;
    // The wheels let their voices go on stop and restart their loops on start or resume.
    void stopSounds() override;
    void startSounds() override { resumeSounds(); }
    // The sound set's frame, and its effects by four-character tag ('geru', 'gerd', markers).
    void updateSounds() override;
    virtual void playVehicleEffect(std::uint32_t tag);
    virtual void stopVehicleEffect(std::uint32_t tag);
    // The sound set hears which camera the vehicle is seen through.
    void announceView() override;
    // A puff of dust (surface classes 2 to 4) or white smoke where the vehicle asks, of the
    // pool's default size.
    virtual void spawnSmokePuff(const SPosition& at, int surfaceClass);
    CVehicleSoundSet* soundSet() const { return soundSet_; }
    void resumeSounds() override;
    void markState2() override;
    void afterPrepare() override;
    void reduceToAnimated() override;
    // Whether the vehicle has the lighter traffic form of reduceToAnimated (airplanes only).
    virtual bool reducesToAnimated() const { return false; }
    // The vehicle's own keys, on top of the camera keys.
    void bindKeys() override;
    void releaseKeys() override;
    // In the user vehicle's cockpit view the cockpit manager draws the panel, steps once a
    // frame after the model's step, and takes the pointer: a press, the held buttons (a
    // frame at a time), a move and the release.
    CModelManager* selectModelManager() override;
    // The model, then its keyframe lights and spots over it.
    void drawDetail() override;
    // The shadow texture rendered afresh, then laid on the terrain and the nearby objects.
    void drawGroundShadow(CModelManager* manager, const SPosition& position, const SVector& angles) override;
    // Renders the body from the light into the manager's shadow texture.
    virtual void updateShadowTexture(CModelManager* manager, const SVector& angles);
    bool drawsCockpit() const override { return cockpitInView() != nullptr; }
    int drawCockpit() override;
    int pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler* from) override;
    int pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    int pointerOver(std::int32_t x, std::int32_t y) override;
    int pointerUp(std::int32_t x, std::int32_t y, std::int32_t buttons) override;
    // The vehicle is the user's and looks through its cockpit camera.
    bool inCockpitView() const;
    // The cockpit manager then, else null.
    CVehicleCockpit* cockpitInView() const;
    // The panel in view covers the screen point.
    bool cockpitPanelAt(int x, int y) const;
    // A key for the panel: null without a cockpit manager; the manager, untouched, unless
    // this is the user vehicle with cameras; in the cockpit view the manager takes the key.
    virtual CVehiclePart* cockpitKey(std::uint32_t code);
    virtual CVehiclePart* cockpitKeyUp(std::uint32_t code);
    // The world object's key hooks: a key goes to the panel in view first.
    int keyPressed(std::uint32_t code) override;
    int keyReleased(std::uint32_t code) override;
    // An 'aCam' message of group 'cock' in the cockpit view with value 0: the cockpit camera
    // shows the panel its DATATAG word names and the cockpit brings the UNIT word's gauge into
    // view. Answers 1 when the cockpit camera is current.
    int showCockpitView(EventMessage& message);
    // With a cockpit, the panel number the panels read becomes index + 1.
    virtual void setCockpitPanelIndex(int index);
    // The parking brake key: every braked wheel's hold flips.
    virtual void keyBrake();
    // The rest of the vehicle's keys; each reports its tag first.
    virtual void keyCockpit();
    virtual void keyPanel();
    virtual void keyWaypoints() { reportKeyCommand(kKeyWaypoints); }
    virtual void keyAway() { reportKeyCommand(kKeyAway); }
    virtual void keyAIPilot();
    virtual void keyGraph();
    virtual void keyDebugPanel();
    virtual void keyDebugSubPanel();
    virtual void keyPush();
    virtual void keyPushBack();
    // Runs "EngineStop" unless every engine is stopped, then "EngineStart".
    virtual void keyAutoEngines();
    virtual void keyRepair();
    // The engine manager's computer-pilot hand-over, both ways.
    virtual void aiTakeEngines();
    // A plug-in takes the flight controls from the user; a vehicle without them keeps them.
    virtual void lockoutUserControl() {}
    virtual void aiReleaseEngines();
    // The cockpit's show and hide requests, served once a frame.
    virtual void requestCockpitShown();
    virtual void requestCockpitHidden();
    virtual void requestPanelToggle() { panelToggleRequest_ = 1; }
    std::int32_t graphPage() const { return graphPage_; }
    std::int32_t panelToggleRequested() const { return panelToggleRequest_; }
    void listFiles(StringList& list) override;
    void massPass() override;
    void freeze() override;
    void unfreeze() override;
    // The bottom of the model (ft, model axes, at most 0 for a model on gear).
    double lowestModelPoint() const;
    bool isOnGround() const override;
    // 0 airborne; from the wheels, else the struts: 1 touching through other points only, 2 all,
    // 3 some; without either, the contact skin's state, which can also be 4.
    int groundContactState() const;
    void postSimulateAnimated() override;
    void preStepHook() override;
    void subStepHook() override;
    void postStepHook() override;
    void updateWeather() override;
    void computeForces() override;
    void contactForces() override;
    void objectCollisionHook() override;
    void postFrameHook() override;
    void refreshCollisionSurfaces() override;
    void applyContactForces() override;

    // ---- operations the vehicle adds ----
    virtual void releaseAIPilot();
    CVehiclePart* aiPilotPart() const { return aiPilot_; }
    // Takes the part, already given its route, as the vehicle's pilot; the old one is deleted.
    void setAIPilotPart(CVehiclePart* part);
    // Passed to the struts; nothing without them.
    virtual void setGroundHold(int flag);
    // The debug display's lines of one part, by its tag ('pilt' the AI pilot); nothing for a
    // part the vehicle does not have.
    // 'engm', 'susm' and 'whem' ask their manager for member `index` (0 the manager itself);
    // 'atcm', 'bdsf' and 'prtm' add nothing here; any other tag, the empty one among them, the
    // vehicle's own lines.
    virtual void partCommand(CDebugTextTarget& target, const char* tagText, int index);
    virtual int getIcingReport(void** out) {
        if (out) *out = nullptr;
        return 0;
    }
    virtual bool isRecording() const;
    virtual bool isReplaying() const;
    // Without engines 1; engine n's state; for n <= 0, 1 when every engine is 1, else 5.
    virtual int engineState(int n) const;
    virtual bool isDamaged() const;
    virtual void repair();
    virtual double overallDamage() const;
    virtual bool rotorDamage(double& out) const { return noReport(out); }
    virtual bool propellerDamage(double& out) const;
    virtual bool engineDamage(double& out) const;
    virtual bool wingDamage(double& out) const { return noReport(out); }
    virtual bool wheelDamage(double& out) const;
    virtual bool airframeDamage(double& out) const { return noReport(out); }
    virtual double getMagneticVariation() const { return magneticVariation_; }
    virtual void setMagneticVariation(double degrees) { magneticVariation_ = degrees; }
    virtual void updateMagneticVariation();
    virtual double trueHeading() const;
    virtual double magneticHeading() const;
    virtual double trueToMagnetic(double degrees) const;
    virtual double magneticToTrue(double degrees) const;
    // The instrument readers: the answer to the vehicle's `mAlt`, `mVsi`, `mMag`, `mRpm` or
    // `mSpd` message when it has one (with `refresh` the responder is looked up again), else
    // the true altitude (ft), the vertical speed (ft/min), the magnetic heading, engine 1's
    // rpm (0 without engines) and the speed (kt).
    virtual double indicatedAltitude(bool refresh);
    virtual double indicatedVerticalSpeed(bool refresh);
    virtual double indicatedMagneticHeading(bool refresh);
    virtual double indicatedEngineSpeed(bool refresh);
    virtual double indicatedSpeed(bool refresh);
    // Reads the part file (index 1 to 27) in the folder "world"; 0 when it does not open.
    virtual int loadPartFile(int index, const char* fileName);
    virtual void loadRotor(CStream&) {}
    virtual void loadWings(CStream&, int) {}
    virtual void loadAeroSurfaces(CStream&) {}
    virtual void loadControlMixers(CStream&) {}
    virtual void loadFlightControls(CStream&) {}
    // The whole file is a checklist or failure runner for the systems; nothing without them.
    virtual void loadChecklists(CStream& stream);
    virtual void loadFailureSets(CStream& stream);
    virtual bool testFlags(std::uint32_t mask) const { return (vehicleFlags_ & mask) == mask; }
    virtual void setFlags(std::uint32_t mask) { vehicleFlags_ |= mask; }
    virtual bool toggleFlags(std::uint32_t mask);
    virtual void clearFlags(std::uint32_t mask);
    virtual double trueAirspeed(double calibrated) const;
    virtual double calibratedAirspeed(double trueSpeed) const;
    virtual double headwindComponent(double headingDegrees) const;
    // Answered by the parts (vehicleparts.cpp): the wheels, else the struts, for the brakes.
    virtual bool areBrakesOn() const;
    virtual bool isGearDown() const;
    virtual bool isGearUp() const;
    virtual bool isParkingBrakeSet() const;
    virtual bool takeBrakeChanged();
    virtual bool hasRetractableGear() const { return gearManager_ != nullptr; }
    virtual int setEnginesRunning(int flag);
    virtual void setAircraftId(const char* text) { aircraftId_ = text; }
    virtual StringSB getAircraftId() const { return aircraftId_; }
    virtual StringSB getShortCallSign() const { return shortCallSign_; }
    virtual void setShortCallSign(const char* text) { shortCallSign_ = text; }
    virtual StringSB getMake() const { return make_; }
    virtual int allEnginesRunning() const;
    virtual bool getMiniPanelFile(StringSB& out) const;
    virtual void copyStateFrom(CVehicle& other);
    virtual void updateFlightProgress();
    // The ground placements: onto the ground when below the lowest point, and settled.
    virtual void placeOnGround();
    virtual void settleOnGround();
    virtual void applyFuelBurn(double) {}
    virtual bool isNearEye() const;

    // ---- keyboard trim steps and control bends (the options dialog's sliders) ----
    // A vehicle without such controls answers 0 and ignores a set.
    virtual float getAileronTrimStep() const { return 0.0f; }
    virtual float getElevatorTrimStep() const { return 0.0f; }
    virtual float getRudderTrimStep() const { return 0.0f; }
    virtual float getAileronBend() const { return 0.0f; }
    virtual float getElevatorBend() const { return 0.0f; }
    virtual float getRudderBend() const { return 0.0f; }
    virtual void setAileronTrimStep(float) {}
    virtual void setElevatorTrimStep(float) {}
    virtual void setRudderTrimStep(float) {}
    virtual void setAileronBend(float) {}
    virtual void setElevatorBend(float) {}
    virtual void setRudderBend(float) {}

    // ---- history, identity, recorder ----
    // The history file of the user vehicle, by its tail number in the folder "AIRCRAFT".
    virtual void readHistory();
    virtual void writeHistory();
    virtual void writeHistoryBody(CStream& stream);
    // "<id>.HST" with only the id's letters, digits, '-' and '_'; empty when none is left,
    // so an id can never name a file elsewhere.
    StringSB historyFileName() const;
    // A random tail number for an AI vehicle or one without; the short call sign from it.
    virtual void makeTailNumber();
    // The recorder, null while there is none; one of `bytes` is made when absent.
    CBlackBoxRecorder* blackBoxRecorder() const { return recorder_; }
    CBlackBoxRecorder* makeBlackBoxRecorder(std::int32_t bytes);
    // This frame's packet: "basc" for a vehicle; air vehicles record more.
    virtual const CBlackBoxEntry& recorderPacket();
    // Poses the vehicle from a replayed packet of its own kind.
    virtual void applyRecorderPacket(const CBlackBoxEntry& packet);
    // ".PTH" and ".BBR" names play through the recorder; an empty name resets it.
    virtual void setPathFile(const char* name);
    const StringSB& getPathFileName() const { return pathFile_; }
    // The debug graph's list of at most five points; a sixth is fatal.
    void clearGraph() { graphCount_ = 0; }
    void addListPoint(float x, float y);
    // On graph page 1, the points' y / x ratios go to the 3D layer's history plot.
    void plotGraph() const;
    int graphCount() const { return graphCount_; }
    // The systems' subsystem of that type; null without systems.
    CSubsystem* findSubsystem(std::uint32_t type) const;
    // The Hobbs meter ('hobs') and the tach timer ('takt'), in hours: -1 without the meter, and
    // a set without one changes nothing.
    virtual void setHobbs(double hours);
    virtual double getHobbs() const;
    virtual void setTach(double hours);
    virtual double getTach() const;
    // The cargo door's message ('mCgo') is sent as 'setd' with its value, then with the
    // opposite; it holds its value again afterwards. Nothing without the message.
    virtual void cargoDoorPulse();

    double minimumTurnRadius() const;
    // The largest side of the model's bounding box, feet; 0 without a model.
    double largestDimension();
    double maximumWeight() const;

    // ---- what the description and the tests read ----
    CVehicleInfo* vehicleInfo() const { return vehicleInfo_; }
    void setVehicleInfo(CVehicleInfo* info) { vehicleInfo_ = info; }
    std::int32_t repairCount() const { return repairCount_; }
    double maxMass() const { return maxMass_; }
    const StringSB& pathFile() const { return pathFile_; }
    const StringSB& soundSetFile() const { return soundSetFile_; }
    const char* soundSetCode() const { return soundSetCode_; }
    bool enginesRunningStart() const { return enginesRunning_ != 0; }
    bool gearUpStart() const { return gearUp_ != 0; }
    CVehiclePart* engineManager() const { return engineManager_; }
    CVehiclePart* cockpitManager() const { return cockpitManager_; }
    CVehiclePart* systems() const { return systems_; }
    CVehiclePart* wheelManager() const { return wheelManager_; }
    CVehiclePart* suspensionManager() const { return suspensionManager_; }
    CVehiclePart* gearManager() const { return gearManager_; }
    CVehiclePart* radioManager() const { return radioManager_; }
    CVehiclePart* portManager() const { return portManager_; }
    CVehiclePart* fuelManager() const { return fuelManager_; }
    CVehiclePart* fuelSystem() const { return fuelSystem_; }
    CVehiclePart* variableLoadManager() const { return variableLoadManager_; }
    CVehiclePart* flightPlanPart() const { return flightPlan_; }
    CVehiclePart* slopeWindModel() const { return slopeWind_; }
    // Takes the part as the vehicle's flight plan; the one held before is deleted.
    void setFlightPlanPart(CVehiclePart* part);
    // The plan part leaves the vehicle without being deleted; the caller owns it.
    CVehiclePart* releaseFlightPlanPart() { return std::exchange(flightPlan_, nullptr); }
    CVehicleLightManager* lightManager() const { return lightManager_; }
    const SUIImagesList& weightImages() const { return weightImages_; }
    const SUIImagesList& fuelImages() const { return fuelImages_; }
    std::int32_t lastOnGround() const { return lastOnGround_; }
    std::int32_t lastAirborne() const { return lastAirborne_; }
    void setGroundForTest(double height, const SVector& normal, std::int32_t type) {
        groundHeight_ = height;
        groundNormal_ = normal;
        groundType_ = type;
    }

    // ---- data blocks ----
    // The vehicle's store is made by its first openDataBlock, with the vehicle as the owner
    // the blocks' messages go to; the other operations answer 0 while there is none.
    std::int32_t openDataBlock(const char* name, const char* file, SDataItem** items);
    std::int32_t closeDataBlock(const char* name);
    std::int32_t dataBlockSize(const char* name);
    std::int32_t refreshDataBlock(const char* name);
    std::int32_t readDataBlock(const char* name, SDataItem* items);
    std::int32_t writeDataBlock(const char* name, const SDataItem* items);
    std::int32_t writeDataBlockAll(const char* name);
    std::int32_t readDataItem(const char* name, std::uint32_t tagText, std::int32_t flag, SDataItem* item);
    std::int32_t writeDataItem(const char* name, const SDataItem* item);
    std::int32_t writeDataItemByTag(const char* name, std::uint32_t tagText, std::int32_t flag, std::int32_t value);

protected:
    // Speeds, heights, attitude, rates, weight, wind, forces, moments, centre and temperature.
    void generalDebugLines(CDebugTextTarget& target);
    static bool noReport(double& out) {
        out = 0.0;
        return false;
    }
    // The `sveh` read of a managed part: a new one from the maker, read, kept when it passes
    // its test; any other read lets the existing part read its saved state.
    void readPart(CVehiclePart*& slot, std::uint32_t tag, CStream& stream);
    // A new part in the slot, read, kept when it passes its test.
    void buildPart(CVehiclePart*& slot, std::uint32_t tag, CStream& stream);
    void dropPart(CVehiclePart*& slot);
    void readMessage(EventMessage*& slot, CStream& stream);
    void readModelManager(std::uint32_t tag, CStream& stream);
    void readImage(SUIImagesList& list, CStream& stream);
    void liftForRepair();
    // The key table after the camera keys, the brake key's handler given; and its release.
    void bindVehicleKeys(int (*brake)(CEventHandler*, SCallbackItem*, std::intptr_t));
    void releaseVehicleKeys();
    // The cockpit and panel toggle requests, once a frame.
    void serveCockpitRequests();
    // The ports' air data from the weather around the vehicle, in physics mode.
    void feedPortAirData();
    void addSlopeWind();
    void deleteParts();

    EventMessage* cargoDoorMessage_ = nullptr;
    EventMessage* altitudeMessage_ = nullptr;
    EventMessage* verticalSpeedMessage_ = nullptr;
    EventMessage* magneticHeadingMessage_ = nullptr;
    EventMessage* engineSpeedMessage_ = nullptr;
    EventMessage* speedMessage_ = nullptr;
    CVehiclePart* cockpitManager_ = nullptr;
    StringSB miniPanelFile_;
    CVehiclePart* wheelManager_ = nullptr;
    CVehiclePart* suspensionManager_ = nullptr;
    CVehiclePart* gearManager_ = nullptr;
    CVehiclePart* fuelManager_ = nullptr;
    CVehiclePart* fuelSystem_ = nullptr;
    CVehiclePart* engineManager_ = nullptr;
    CVehiclePart* systems_ = nullptr;
    CVehiclePart* variableLoadManager_ = nullptr;
    CVehiclePart* portManager_ = nullptr;
    CVehicleLightManager* lightManager_ = nullptr;
    CVehiclePart* radioManager_ = nullptr;
    CVehiclePart* slopeWind_ = nullptr;
    StringSB soundSetFile_;
    CVehicleSoundSet* soundSet_ = nullptr;
    char soundSetCode_[5] = {};
    static constexpr std::uint32_t kKeyWaypoints = 0x77706C6E;  // 'wpln'
    static constexpr std::uint32_t kKeyAway = 0x61776179;       // 'away'
    std::int32_t cockpitToggleRequest_ = 0;
    std::int32_t graphPage_ = 0;
    std::int32_t panelToggleRequest_ = 0;
    double magneticVariation_ = 0.0;
    std::int32_t enginesRunning_ = 0;
    std::int32_t gearUp_ = 0;
    double maxMass_ = 0.0;
    void* icingReport_ = nullptr;
    std::int32_t lastOnGround_ = -1;
    std::int32_t lastAirborne_ = -1;
    float magneticVariationCountdown_ = 0.0f;
    StringSB pathFile_;
    StringSB aircraftId_;
    StringSB shortCallSign_;
    StringSB make_;
    CVehiclePart* flightPlan_ = nullptr;
    CVehiclePart* aiPilot_ = nullptr;
    CVehicleInfo* vehicleInfo_ = nullptr;
    std::int32_t repairCount_ = 0;
    SUIImagesList weightImages_;
    SUIImagesList fuelImages_;
    float graphValuesA_[5] = {};
    float graphValuesB_[5] = {};
    std::int32_t graphCount_ = 0;
    std::uint32_t vehicleFlags_ = 0;
    CBlackBoxRecorder* recorder_ = nullptr;
    CBlackBoxEntry* recorderPacket_ = nullptr;  // reused every frame
    CDataBlockStore* dataBlocks_ = nullptr;

    // Part files being read as vehicle tags right now, over every vehicle.
    static int partDepth_;
};

// The user's vehicle, null while there is none.
CVehicle* userVehicle();

// The flight sound engine's vehicle effects by four-character name ("outr", "geru"): the
// vehicle, a CVehicle handed over untyped, plays or stops that effect of its sound set.
void playVehicleEffectNamed(const void* vehicle, const char* name, int flag);
void stopVehicleEffectNamed(const void* vehicle, const char* name);
