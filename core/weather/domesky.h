// The sky around the eye: a coloured dome from an analytic daylight model (the Perez sky
// luminance with the practical daylight model's zenith values and turbidity coefficients),
// whose coefficients come from the named sky models of "system\skies.ini" and blend into a
// new random model once a day; the sun and the moon placed for the date, the time and the
// eye, the moon's phase, and the sunrise and sunset times of a day.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "engine/growablelist.h"
#include "engine/pipeline_seams.h"

// ---- sky models ----

constexpr int kSkyCoefficientCount = 58;
constexpr int kMaxSkyModels = 200;
// Where each group of coefficients starts.
constexpr int kZenithLuminance = 0;  // A..D of Y_z
constexpr int kZenithX = 4;          // theta^i T^j, i 3..0, j 2..0
constexpr int kZenithY = 16;         // likewise for y
constexpr int kPerezLuminance = 28;  // A..E, each T1 then T0
constexpr int kPerezX = 38;
constexpr int kPerezY = 48;

struct SSkyModel {
    char name[64] = {};
    float coefficient[kSkyCoefficientCount] = {};

    SSkyModel() { setDefaults(); }
    // The published daylight model; the name is kept.
    void setDefaults();
    // False (nothing read) when the section lacks "zenith_Y_A"; a missing other key keeps
    // its default.
    bool load(class CIniFile& ini);
    void save(CIniFile& ini) const;
    // The key of coefficient i in "system\skies.ini".
    static const char* keyName(int i);
};

// The blend between two loaded models and the daily swap's state.
struct SSkyBlend {
    int source = 0;
    int target = 0;
    float fraction = 1.0f;
    float previousSine = -9999.0f;
    bool nightLatch = false;
    float previousJulianDate = 0.0f;  // single precision, as the swap compares it
    bool tweakWindowOpen = false;     // the tweak window owns the current model meanwhile
};

// Reads the models (none: "system\skies.ini"); with none accepted one default model.
void loadSkyModels(const char* fileName = nullptr);
// Reads the first section of this name (letter case counts) into the model, each key from
// that section alone; false, the model keeping what it read, when no section of that name
// has "zenith_Y_A" (none: "system\skies.ini").
bool loadNamedSkyModel(const char* name, SSkyModel& model, const char* fileName = nullptr);
// Makes the first model of this name (any letter case) source and target; unknown: nothing.
void selectSkyModel(const char* name);
int skyModelCount();
// Grows whenever the models or the blend change the sky's colours.
std::uint32_t skyModelGeneration();
const SSkyModel& skyModel(int index);
SSkyModel& currentSkyModel();
SSkyBlend& skyBlend();
// The blending step of a colour update: the blend advances by the frame time, the model
// swaps at the sun's lowest point of a day, and the current model follows.
void blendSkyModels(float sunElevation, double julianDate);
// 0 keeps the sky model as it is; else a new one comes every day (section Graphics).
extern int randomlySwapSkies;

// ---- the dome, the sun and the moon ----

// Perez coefficients A..E of one quantity.
struct SPerezCoefficients {
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    // F(theta, gamma).
    double distribution(double theta, double gamma) const;
};

// One star; the catalogue fills them.
struct SStar {
    char name[12] = {};
    float x = 0, y = 0, z = 0;  // feet on the celestial sphere, y toward the north pole
    float magnitude = 0;
    float rightAscension = 0, declination = 0;
    std::uint8_t visible = 0;
    std::int32_t screenX = 0, screenY = 0;
};

// Reads the star lines of a catalogue (tab-separated: any, name, integer, right ascension in
// hours, declination in degrees, magnitude, more numbers) after its header line into at most
// `capacity` stars; a field a line lacks reads 0, a name keeps 9 characters. The count read.
int readStarCatalogue(std::FILE* file, SStar* stars, int capacity);

// A body's last rectangle on the screen.
struct SScreenRect {
    bool valid = false;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool contains(int x, int y) const { return valid && x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr int kDomeColumns = 33;
constexpr int kDomeRows = 33;
constexpr int kDomeVertexCount = kDomeColumns * kDomeRows;
constexpr int kDomeTriangleCount = 2 * 32 * 32;
constexpr double kDomeRadius = 422400.0;  // feet: 80 statute miles
constexpr int kMaxStars = 600;

class CDomeSky {
public:
    CDomeSky();
    CDomeSky(const CDomeSky&) = delete;
    CDomeSky& operator=(const CDomeSky&) = delete;
    ~CDomeSky();

    // Before a flight: the models, the textures and the mesh.
    void Prepare();
    // Forgets the time of the previous situation before a file is read.
    void reset();
    // Shows the time (UTC) and places the bodies for it at the eye (SViewPoint); the same time
    // at the same eye again leaves them where they stand.
    void setTime(const CQelTime& time);
    const CQelTime& time() const { return time_; }

    void setJulianDate(double julianDate);
    // Reads the eye again and places the sun and the moon for the Julian date set last.
    void updatePositions();
    void updateSun();
    void updateMoon();
    void computeZenith();
    // The turbidity of the daylight model; setting it recomputes the Perez coefficients.
    float turbidity() const { return turbidity_; }
    void setTurbidity(float turbidity);
    // The dome's colours are computed again at the next update.
    void invalidateColours() { coloursValid_ = false; }
    // Closes the sky tweak window when it is open, else opens it (the window is the
    // program's: reached through the weather world).
    void toggleTweakWindow();

    // Places the bodies (radians) where a caller wants them, until the time or the eye changes.
    void setSun(double elevation, double azimuth);
    void setMoon(double elevation, double azimuth);

    void setMode(int mode);
    void updatePerezCoefficients();
    void buildDome();
    void updateDomeColours();
    void draw();
    // Reads "data\visfk5.txt"; fatal when it cannot be opened.
    void loadStars();
    void drawStars();
    // The name of the drawn star nearest the point within 3 pixels each way; null for none.
    const char* pickStar(int x, int y) const;
    void drawSun();
    void drawMoon();

    std::uint32_t skyColour(double elevation, double azimuth) const;
    // Y of the daylight model in a direction, the zenith normaliser applied.
    double skyLuminance(double elevation, double azimuth) const;
    bool hitSun(int x, int y, double& distance) const;
    bool hitMoon(int x, int y, double& distance) const;
    // The phase image to show, 0 (full) .. 16.
    int moonPhase() const;

    double julianDate() const { return julianDate_; }
    double centuries() const { return centuries_[0]; }
    double siderealAngle() const { return siderealAngle_; }  // Greenwich, radians 0..2 pi
    double sunElevation() const { return sunElevation_; }
    double sunAzimuth() const { return sunAzimuth_; }  // from north through east
    double sunRightAscension() const { return sunRightAscension_; }
    double sunDeclination() const { return sunDeclination_; }
    double sunLongitude() const { return sunLongitude_; }
    // From the sun to the viewer (x east, y up, z north).
    const SVector& sunDirection() const { return sunDirection_; }
    // 1 from 10 degrees up, 0 from 10 degrees down, 0.5 on the horizon.
    double sunLightFactor() const { return sunLightFactor_; }
    double sunDistance() const { return sunDistance_; }  // km
    double moonElevation() const { return moonElevation_; }
    double moonAzimuth() const { return moonAzimuth_; }
    double moonRightAscension() const { return moonRightAscension_; }
    double moonDeclination() const { return moonDeclination_; }
    double moonLongitude() const { return moonLongitude_; }
    double moonLatitude() const { return moonLatitude_; }
    double moonDistance() const { return moonDistance_; }  // metres
    double moonBrightLimb() const { return moonBrightLimb_; }
    double moonIlluminated() const { return moonIlluminated_; }
    float meanBrightness() const { return meanBrightness_; }
    float nightLight() const { return nightLight_; }
    float moonFactor() const { return moonFactor_; }
    void setNightLight(float value) { nightLight_ = value; }
    void setMoonFactor(float value) { moonFactor_ = value; }
    bool coloursValid() const { return coloursValid_ && colouredGeneration_ == skyModelGeneration(); }
    double zenithLuminance() const { return zenith_[0]; }
    const SGrowableTriangleList& dome() const { return dome_; }
    int starCount() const { return starCount_; }
    SStar& star(int index) { return stars_[index]; }
    // The sprites of the last draw of the stars, pre-transformed.
    const SGrowableTriangleList& starSprites() const { return starSprites_; }
    SScreenRect& sunRect() { return sunRect_; }
    SScreenRect& moonRect() { return moonRect_; }

private:
    void readEye();
    // The screen rectangle of the square (+-64, +-64) at depth under the current transform.
    static SScreenRect projectedRect(float depth);

    SVector sunDirection_;
    double julianDate_ = 2451545.0;
    double centuries_[4] = {};  // T, T squared, cubed, to the fourth
    double siderealAngle_ = 0.0;
    double eyeWestLongitude_ = 0.0;  // radians, 2 pi - east longitude
    double eyeLatitude_ = 0.0;
    double sunRightAscension_ = 0.0;
    double sunDeclination_ = 0.0;
    double sunAzimuth_ = 3.141592653589793;
    double sunElevation_ = 0.7853981633974483;  // 45 degrees: a day sky until told otherwise
    double sunLongitude_ = 0.0;
    float sunLightFactor_ = 1.0f;
    double sunDistance_ = 149597900.0;
    SScreenRect sunRect_;
    double moonAzimuth_ = 0.0;
    double moonElevation_ = -0.7853981633974483;
    double moonRightAscension_ = 0.0;
    double moonDeclination_ = 0.0;
    double moonLatitude_ = 0.0;
    double moonLongitude_ = 0.0;
    double moonDistance_ = 385000560.0;
    double moonParallactic_ = 0.0;
    double moonBrightLimb_ = 0.0;
    double moonIlluminated_ = 1.0;
    SScreenRect moonRect_;
    int mode_ = 1;
    SStar stars_[kMaxStars];
    int starCount_ = 0;
    double eyeColatitude_ = 0.0;
    double localSiderealAngle_ = 0.0;
    float meanBrightness_ = 0.0f;

    // What the situation reads beside the sky's own fields.
    float nightLight_ = 0.0f;
    float moonFactor_ = 1.0f;
    CQelTime time_;
    SPosition placedEye_;
    bool placed_ = false;

    // The daylight model at the current turbidity and sun.
    float turbidity_ = 4.0f;
    SPerezCoefficients perez_[3];  // Y, x, y
    double zenith_[3] = {};        // Y_z, x_z, y_z
    double normaliser_[3] = {};    // K_Y, K_x, K_y
    bool coloursValid_ = false;
    std::uint32_t colouredGeneration_ = 0;
    float colouredElevation_ = 0.0f;
    float colouredAzimuth_ = 0.0f;

    SGrowableTriangleList dome_;
    SGrowableTriangleList starSprites_;
    STextureRef domeTexture_;
    STextureRef sunTexture_;
    STextureRef moonBackground_;
    STextureRef moonPhases_[17];
    STextureRef starTexture_;
};

// The program's one sky; never null (it points at the program's own until a test points it
// elsewhere).
extern CDomeSky* gDomeSky;

// The sun's light: 1 from 10 degrees up, 0 below 10 degrees down, a smooth step between
// that is 0.5 on the horizon (radians).
float sunLightFactorAt(double elevation);

// The Greenwich mean sidereal angle of a Julian date, degrees 0..360.
double meanSiderealDegrees(double julianDate);

// The image of a moon lit to fraction k with this bright-limb angle (0..16; 9 never).
int moonPhaseImage(double illuminated, double brightLimb);

// The day's sunrise and sunset (UT) at the position; false when the sun neither rises nor
// sets that day.
bool sunriseTime(const CQelTime& date, const SPosition& position, CQelTime& out);
bool sunsetTime(const CQelTime& date, const SPosition& position, CQelTime& out);
