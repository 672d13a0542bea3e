// The world object drawn with a 3D model: day and night model managers, cameras, key
// commands, an orientation, slew rates and a shadow.
#pragma once

#include <cstdint>

#include "core/math/matrix.h"
#include "core/math/vector.h"
#include "core/sim/worldobject.h"

class CCamera;
class CCameraManager;
class CControlManager;
class CModelManager;
class CShadow;
struct SControlEvent;

// The drawing settings of model objects (section Graphics): scenery smaller on the screen than
// popBuildingsTolerance pixels stays hidden while popBuildingsIntoView is set; airShadowFlag
// 1 casts the shadows of vehicles, 2 also the user's on the ground; useEnvLighting tints the
// models with the sun.
extern int popBuildingsIntoView;
extern int popBuildingsTolerance;
extern int airShadowFlag;
extern int useEnvLighting;

// The colours a model is lit with for a sun elevation in degrees: the first light colour
// (r1, g1, b1) and the second (1, g2, b2). Low sun reddens the light; night tints it blue.
struct SEnvironmentLight {
    double r1 = 1.0, g1 = 1.0, b1 = 1.0;
    double g2 = 1.0, b2 = 1.0;
};
SEnvironmentLight environmentLightColours(double sunElevationDegrees);

// The extent (1/256 ft) of the globe's range test for the shadow of an object of that radius:
// the object's own size and 3,000 ft more.
int shadowRangeExtent(double radius);

class CModelObject : public CWorldObject {
public:
    // How deep `stat` files may name further `stat` files; deeper ones are skipped.
    static constexpr int kMaxStaticDepth = 4;

    CModelObject();
    ~CModelObject() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("mobj"), out); }
    CWorldObject* clone() override;
    // A model object read by the registry keeps that file as its static data file.
    void readFromFile(const char* fileName) override {
        if (testGestalt(gestalt::modelObject)) staticFile_ = fileName;
    }
    CModelManager* selectModelManager() override;
    void submitForDrawing() override;
    void draw() override;
    void drawDetail() override;
    double getRadius() override;
    std::uint32_t makeCurrent(int becomeCurrent, int withCamera) override;
    void rebindKeys() override;
    void stopSlew(int) override;
    void Prepare() override;
    void afterPrepare() override;
    // Gives the object a camera manager when it has none.
    void completeLoad() override;
    void reduceToAnimated() override;
    // The position first, then every `orie` as the angular position.
    void applyPositionRecords(int count, const SStateRecord* records, bool newObject) override;
    void listFiles(StringList& list) override;
    void gatherResources(SResourceRecord& record) override;
    void gatherResourceNames(StringList& list) override;
    void followGround() override;
    int intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) override;
    bool isVisible() override;
    void bindKeys() override;
    void releaseKeys() override;

    // Operations the model object adds.
    virtual void assignFrom(const CModelObject& other);
    virtual int RequestInfo(std::uint32_t request, void* in, void* out);
    virtual void setDrawState();
    virtual void shadowPass();
    virtual void currentCameraHook();
    // Answers the activation before the call; a non-zero flag activates only a user vehicle.
    virtual bool setControlsActive(int flag);
    virtual void updateCamera();
    virtual void readControls() {}
    virtual void updateCameraTarget();
    virtual void selectCamera(int flag);
    virtual void selectCameraByTag(std::uint32_t tag);
    virtual void announceView();
    virtual CCamera* currentCamera();
    virtual CCamera* findCamera(std::uint32_t tag, int flag);
    virtual bool isCameraOutside();
    virtual bool isCameraInside();
    virtual bool hasCamera(std::uint32_t tag, int flag);
    virtual void addCamera(std::uint32_t tag, int flag, const char* description);
    virtual CCameraManager* getCameraManager() { return cameraManager_; }
    virtual void loadModel(const char* file, std::uint32_t tag, int index, int parameter);
    virtual void loadNightModel(const char* file, std::uint32_t tag, int index, int parameter);
    virtual void selectDayModel(std::uint32_t tag, int index);
    virtual void selectNightModel(std::uint32_t tag, int index);
    virtual void getModelExtent(double out[3]);
    // One slew step: moves by the slew direction times the slew rates, kept between the
    // ground and 100,000 ft and inside the globe's latitude limits.
    virtual void stepSlew();
    virtual void angularPositionChanged() {}
    // After a jump to another place: what a plain model object derives from its place is
    // read afresh each frame, so nothing is due here.
    virtual void syncAfterMove() {}
    virtual void slewStop();
    virtual void setSlewRates(const SVector& rates) { slewRates_ = rates; }
    virtual double getAltitude() const { return position_.altitude; }
    virtual SVector getAngularPosition() const { return angularPosition_; }
    virtual void getAngularPositionParts(double& pitch, double& heading, double& bank) const;
    virtual void setAngularPosition(const SVector& angles);
    virtual void setAngularPositionFrom(const SVector& angles) { setAngularPosition(angles); }
    virtual StringSB getName() const { return name_; }
    virtual void setName(const char* text) { name_ = text; }
    virtual bool hasName() const;
    virtual StringSB getObjectId() const { return identifier_; }
    virtual bool hasObjectId() const;
    virtual double heightAboveGround() { return altitudeAboveGround(); }
    virtual double groundElevation();
    virtual double altitudeAboveGround() { return position_.altitude - groundElevation(); }
    virtual double getLowestPoint();
    virtual SVector rotateByOrientationTransposed(const SVector& v) const {
        return orientation_.transformTransposed(v);
    }
    virtual SVector rotateByOrientation(const SVector& v) const { return orientation_.transform(v); }
    virtual void setModelManager(CModelManager* manager) { activeManager_ = manager; }
    virtual void getBoundingBox(SVector& low, SVector& high);
    // The slew handlers the slew keys run (t is the frame step in seconds).
    virtual void slewForward();
    virtual void slewBackward();
    virtual void slewLeft();
    virtual void slewRight();
    virtual void slewRotateLeft();
    virtual void slewRotateRight();
    virtual void slewRotateLeft45();
    virtual void slewRotateRight45();
    virtual void slewBankLeft();
    virtual void slewBankRight();
    virtual void slewPitchUp();
    virtual void slewPitchDown();
    virtual void slewUp();
    virtual void slewDown();
    virtual void slewReorient();
    virtual void nextCamera();
    virtual void previousCamera();
    virtual void selectUserCamera(int n);
    virtual void defineUserCamera(int n);
    virtual void bindKeyCommand(std::uint32_t tag, int (*handler)(CEventHandler*, SCallbackItem*, std::intptr_t));
    virtual void releaseKeyCommand(std::uint32_t tag);
    virtual void reportKeyCommand(std::uint32_t tag);
    virtual int setModelTransform();
    virtual void popMatrix();
    // The display-list kind of the object: its draw-list flag.
    int drawListKind() const;
    virtual void selectLevelOfDetail();
    virtual void submitShadow();
    virtual bool castsShadow();
    virtual void drawProjectedShadow();
    // The ground shadow the user vehicle shows under it, seen from outside below 2,000 ft;
    // only vehicles draw one.
    virtual void drawGroundShadow(CModelManager* manager, const SPosition& position, const SVector& angles) {
        (void)manager, (void)position, (void)angles;
    }
    // Past the globe's northern or southern limit: back inside, half a turn of longitude
    // and heading further on. Answers whether the object was relocated.
    virtual bool checkLatitudeLimit();

    // The manager in use: the night one outside the day phase when there is one.
    CModelManager* activeModelManager() const;
    CModelManager* dayModelManager() const { return dayManager_; }
    CModelManager* nightModelManager() const { return nightManager_; }
    CShadow* shadow() const { return shadow_; }
    CControlManager* controlManager() const { return controlManager_; }
    const StringSB& staticFile() const { return staticFile_; }
    void setStaticFile(const char* name) { staticFile_ = name; }
    const SMatrix3x3& orientation() const { return orientation_; }
    const SVector& slewRates() const { return slewRates_; }
    // East and north components smoothed from the slew headings; the vertical one counts the
    // up and down presses.
    const SVector& slewDirection() const { return slewDirection_; }
    bool usesKeys() const { return usesKeys_ != 0; }

protected:
    // Reads the `stat` file into this object, unless too many are open already.
    void readStaticFile();
    void afterManagerRead(bool day);
    void recomputeOrientation() { orientation_.setFromAngles(angularPosition_); }
    // The horizontal slew handlers: rates along the heading a (radians), then smoothing.
    void slewAlong(double a);
    // Turns one angle (0 pitch, 1 heading, 2 bank) by the radians, wrapped into 0..2 pi.
    void slewTurn(int axis, double radians);

    StringSB name_;
    StringSB staticFile_;
    SMatrix3x3 orientation_;
    SVector angularPosition_;
    CModelManager* dayManager_ = nullptr;
    CModelManager* nightManager_ = nullptr;
    CModelManager* activeManager_ = nullptr;
    CCameraManager* cameraManager_ = nullptr;
    CControlManager* controlManager_ = nullptr;
    std::int32_t usesKeys_ = 0;
    SVector slewRates_;
    SVector slewDirection_;
    CShadow* shadow_ = nullptr;

    // `stat` files being read right now, over every object (a child read from a file may
    // name the same file again).
    static int staticDepth_;
};
