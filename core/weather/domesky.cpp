/*
 * Colours and draws the sky: a dome around the eye, tinted by a Perez daylight model, with stars,
 * sun and moon on top. The model's coefficients come from sections of a text file, held in one
 * store that the domes share and faded from one section's numbers to another's. Prepare has to run
 * before draw, since it loads models and textures and builds the mesh. A draw then blends the
 * coefficients, adapts them to the turbidity and recolours the vertices if sun or models changed
 * enough. The store's generation counter tells a dome that its colours are stale.
 */
#include "core/weather/domesky.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/math/units.h"
#include "core/weather/lensflare.h"
#include "core/weather/weatherworld.h"
#include "engine/inifile.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/translate.h"

int randomlySwapSkies = 1;

namespace {

// The published daylight model, in the order of the keys.
constexpr float kDefaultSky[kSkyCoefficientCount] = {
    4.0453f,  -4.9710f,  -0.2155f, 2.4192f,                                              // Y_z
    0.00166f, -0.02903f, 0.11693f, -0.00375f, 0.06377f, -0.21196f, 0.00209f, -0.03202f,  // x_z
    0.06052f, 0.0f,      0.00394f, 0.25886f,                                             //
    0.00275f, -0.04214f, 0.15346f, -0.0061f,  0.0897f,  -0.26756f, 0.00317f, -0.04153f,  // y_z
    0.0667f,  0.0f,      0.00516f, 0.26688f,                                             //
    0.1787f,  -1.4630f,  -0.3554f, 0.4275f,   -0.0227f, 5.3251f,   0.1206f,  -2.5771f,   // Perez Y
    -0.0670f, 0.3703f,                                                                   //
    -0.0193f, -0.2592f,  -0.0665f, 0.0008f,   -0.0004f, 0.2125f,   -0.0641f, -0.8989f,   // Perez x
    -0.0033f, 0.0452f,                                                                   //
    -0.0167f, -0.2608f,  -0.0950f, 0.0092f,   -0.0079f, 0.2102f,   -0.0441f, -1.6537f,   // Perez y
    -0.0109f, 0.0529f,
};

// Builds the 58 key names in the order of the coefficient array: 4 for the zenith luminance, 24
// for the zenith colour, 30 for the Perez terms. An entry's position links its name to the array,
// so index 0 is zenith_Y_A, 4 is zenith_x_theta3_T2 and 28 is perez_Y_A_T1; a change of loop order
// would load values into the wrong coefficients.
struct SSkyKeys {
    char names[kSkyCoefficientCount][24] = {};
    SSkyKeys() {
        int k = 0;
        for (char letter = 'A'; letter <= 'D'; ++letter) std::snprintf(names[k++], 24, "zenith_Y_%c", letter);
        for (const char quantity : {'x', 'y'})
            for (int i = 3; i >= 0; --i)
                for (int j = 2; j >= 0; --j) std::snprintf(names[k++], 24, "zenith_%c_theta%d_T%d", quantity, i, j);
        for (const char quantity : {'Y', 'x', 'y'})
            for (char letter = 'A'; letter <= 'E'; ++letter)
                for (int j = 1; j >= 0; --j) std::snprintf(names[k++], 24, "perez_%c_%c_T%d", quantity, letter, j);
    }
};
const SSkyKeys& skyKeys() {
    static const SSkyKeys keys;
    return keys;
}

// The model store.
struct SSkyStore {
    SSkyModel models[kMaxSkyModels];
    int count = 1;
    SSkyModel current;
    SSkyBlend blend;
    std::uint32_t generation = 0;
    SSkyStore() {
        // Named before the translations load; a load names them again.
        for (SSkyModel& m : models) std::snprintf(m.name, sizeof m.name, "default");
        std::snprintf(current.name, sizeof current.name, "default");
    }
};
// Built on first use, so that a dome constructed during static set-up, as programSky is, finds it
// ready whatever the order of source files.
SSkyStore& store() {
    static SSkyStore s;
    return s;
}

// Every dome keeps its colours until the models change.
void invalidateSkyColours() { ++store().generation; }

constexpr double kTenthOfADegree = 0.0017453293;
constexpr double kMaxSunZenith = 1.8325958;  // 105 degrees

}  // namespace

static CDomeSky programSky;
CDomeSky* gDomeSky = &programSky;

// ---- sky models ----

void SSkyModel::setDefaults() { std::copy(std::begin(kDefaultSky), std::end(kDefaultSky), coefficient); }

const char* SSkyModel::keyName(int i) { return i >= 0 && i < kSkyCoefficientCount ? skyKeys().names[i] : ""; }

// The first key decides whether the section holds a model at all. It starts at -99999, and if it
// is still below -999 after the lookup the call fails with the model untouched. The other keys are
// optional: a missing one leaves the coefficient as it was, which is why loadSkyModels calls
// setDefaults first.
bool SSkyModel::load(CIniFile& ini) {
    float first = -99999.0f;
    ini.getFloat(keyName(0), first);
    if (first < -999.0f) return false;
    coefficient[0] = first;
    for (int i = 1; i < kSkyCoefficientCount; ++i) ini.getFloat(keyName(i), coefficient[i]);
    return true;
}

void SSkyModel::save(CIniFile& ini) const {
    for (int i = 0; i < kSkyCoefficientCount; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(coefficient[i]));
        ini.setString(keyName(i), text);
    }
}

namespace {

// One section of the models file as read: a key is looked for in its own lines only, so that
// a model missing a key never takes it from the next model. Keys keep their letter case, as
// the settings files' do: "perez_Y_A_T1" and "perez_y_A_T1" are two keys.
class CSkySection : public CIniFile {
public:
    CSkySection(const char* path, const char* name, const std::vector<std::string>& lines, std::size_t first,
                std::size_t end)
        : CIniFile(path, name), lines_(lines), first_(first), end_(end) {}

    int getString(const char* key, char* buffer, int size) override {
        const std::size_t keyLength = std::strlen(key);
        for (std::size_t i = first_; i < end_; ++i) {
            const std::string& line = lines_[i];
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            std::size_t b = 0, e = equals;
            while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
            while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
            // Blanks around the key were trimmed off, and the lengths must agree, so perez_Y_A is
            // not taken for perez_Y_A_T1. Of two lines with the same key the first wins.
            if (e - b != keyLength || std::strncmp(line.c_str() + b, key, keyLength) != 0) continue;
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s", line.c_str() + equals + 1);
            return 1;
        }
        return 1;  // the buffer keeps its default
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t first_, end_;
};

bool sectionName(const std::string& line, char (&name)[64]) {
    // Cleared whole: the field is copied whole into the model, tail included.
    std::memset(name, 0, sizeof name);
    return std::sscanf(line.c_str(), "[%63[^]]]", name) == 1;
}

// The file's lines (each cut at 256 characters); none when it does not open.
std::vector<std::string> readModelLines(const char* path) {
    std::vector<std::string> lines;
    CInStreamFile file;
    if (!file.openPath(path, 0)) return lines;
    std::string line;
    for (int c = file.getc();; c = file.getc()) {
        if (c < 0 || c == '\n') {
            // Empty lines within the file are kept, while the end of the file adds a line only if
            // characters are waiting, so a last line without a newline is not lost.
            if (c >= 0 || !line.empty()) lines.push_back(line);
            line.clear();
            if (c < 0) break;
        } else if (line.size() < 256) {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

}  // namespace

// The name must match in letter case, unlike in selectSkyModel. The first section with the name
// decides the result, and keys it lacks keep the values the caller's model came with. A null or
// empty file name means the standard models file.
bool loadNamedSkyModel(const char* name, SSkyModel& model, const char* fileName) {
    if (!name || !*name) return false;
    const char* path = fileName && *fileName ? fileName : "system\\skies.ini";
    const std::vector<std::string> lines = readModelLines(path);
    char found[64];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!sectionName(lines[i], found) || std::strcmp(found, name) != 0) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end], found)) ++end;
        CSkySection section(path, name, lines, i + 1, end);
        return model.load(section);
    }
    return false;
}

void loadSkyModels(const char* fileName) {
    SSkyStore& s = store();
    const char* path = fileName && *fileName ? fileName : "system\\skies.ini";
    s.count = 0;
    const std::vector<std::string> lines = readModelLines(path);
    char name[64];
    for (std::size_t i = 0; i < lines.size() && s.count < kMaxSkyModels; ++i) {
        if (!sectionName(lines[i], name)) continue;
        std::size_t end = i + 1;
        char next[64];
        while (end < lines.size() && !sectionName(lines[end], next)) ++end;
        SSkyModel& model = s.models[s.count];
        std::memcpy(model.name, name, sizeof model.name);
        // The slot may still hold a model from an earlier load, so it is reset first; a key the
        // section lacks then gets the default and not an old value.
        model.setDefaults();
        CSkySection section(path, name, lines, i + 1, end);
        // Without its first key a section does not count, and the next one reuses the slot. The
        // table thus stays without gaps.
        if (model.load(section)) ++s.count;
    }
    if (s.count == 0) {
        s.models[0].setDefaults();
        std::snprintf(s.models[0].name, sizeof s.models[0].name, "%s", translateText("default"));
        s.count = 1;
    }
    // Indices of a longer table no longer name a model.
    if (s.blend.source >= s.count || s.blend.target >= s.count) s.blend.source = s.blend.target = 0;
    invalidateSkyColours();
}

void selectSkyModel(const char* name) {
    if (!name) return;
    SSkyStore& s = store();
    for (int i = 0; i < s.count; ++i) {
        if (strcasecmp(s.models[i].name, name) != 0) continue;
        // Source and target alike, with the fade complete, gives the chosen model without a
        // transition and lets the next change start once the sun has passed its lowest point. A
        // name that is not found changes nothing.
        s.blend.source = s.blend.target = i;
        s.blend.fraction = 1.0f;
        invalidateSkyColours();
        return;
    }
}

int skyModelCount() { return store().count; }
std::uint32_t skyModelGeneration() { return store().generation; }
const SSkyModel& skyModel(int index) { return store().models[std::clamp(index, 0, kMaxSkyModels - 1)]; }
SSkyModel& currentSkyModel() { return store().current; }
SSkyBlend& skyBlend() { return store().blend; }

void blendSkyModels(float sunElevation, double julianDate) {
    SSkyStore& s = store();
    SSkyBlend& b = s.blend;
    if (b.tweakWindowOpen) return;
    if (s.count <= 0) {
        s.current.setDefaults();
        return;
    }
    const float startFraction = b.fraction;
    // A frameStep of 65536 adds a sixtieth, so sixty such steps carry the fade from 0 to 1, where
    // it stops.
    b.fraction = std::min(1.0f, b.fraction + static_cast<float>(frameStep) / 65536.0f / 60.0f);
    const auto sine = static_cast<float>(std::sin(sunElevation));
    const auto date = static_cast<float>(julianDate);
    // The latch is set as the sun begins to sink and freed when it rises again, so the branch
    // below is reached once for each descent and not on every frame of the climb.
    if (!b.nightLatch && sine < b.previousSine) {
        b.nightLatch = true;
    } else if (b.nightLatch && sine > b.previousSine) {
        // The sun has passed its lowest point.
        b.nightLatch = false;
        if (b.previousJulianDate < date && b.fraction >= 1.0f && randomlySwapSkies) {
            if (b.previousJulianDate == 0.0f) b.target = platform::nextRandom() % s.count;
            // The model just reached becomes the start of the next fade, and with the fraction
            // back at 0 the coefficients carry on without a jump.
            b.source = b.target;
            b.target = platform::nextRandom() % s.count;
            b.fraction = 0.0f;
            invalidateSkyColours();
        }
    }
    b.previousJulianDate = date;
    b.previousSine = sine;
    const SSkyModel& from = s.models[std::clamp(b.source, 0, s.count - 1)];
    const SSkyModel& to = s.models[std::clamp(b.target, 0, s.count - 1)];
    for (int i = 0; i < kSkyCoefficientCount; ++i)
        s.current.coefficient[i] = (1.0f - b.fraction) * from.coefficient[i] + b.fraction * to.coefficient[i];
    // Recolouring the dome costs much, so a fade asks for it when the fraction passes a twentieth:
    // 0.14 to 0.16 passes 3/20 and asks, 0.16 to 0.18 does not.
    if (std::floor(b.fraction * 20.0f) != std::floor(startFraction * 20.0f)) invalidateSkyColours();
}

// ---- the daylight model ----

double SPerezCoefficients::distribution(double theta, double gamma) const {
    // theta is measured from the zenith and gamma from the sun. At the horizon cos(theta) is 0,
    // and the floor of 0.0001 keeps the division finite there.
    const double cosGamma = std::cos(gamma);
    return (1.0 + a * std::exp(b / std::max(std::cos(theta), 0.0001))) *
           (1.0 + c * std::exp(d * gamma) + e * cosGamma * cosGamma);
}

CDomeSky::CDomeSky() {
    std::snprintf(domeTexture_.name, sizeof domeTexture_.name, "bbwhite.raw");
    updatePerezCoefficients();
}

CDomeSky::~CDomeSky() {
    dome_.release();
    starSprites_.release();
}

void CDomeSky::updatePerezCoefficients() {
    const float* c = store().current.coefficient;
    const double t = turbidity_;
    // Each Perez term is a line in the turbidity, slope first and then constant, ten numbers for a
    // quantity. With the default model and a turbidity of 2, the luminance's first term is 0.1787
    // * 2 - 1.4630 = -1.1056. The results go out of date when the blend or the turbidity changes.
    for (int q = 0; q < 3; ++q) {
        const float* k = c + kPerezLuminance + 10 * q;
        SPerezCoefficients& p = perez_[q];
        p.a = k[0] * t + k[1];
        p.b = k[2] * t + k[3];
        p.c = k[4] * t + k[5];
        p.d = k[6] * t + k[7];
        p.e = k[8] * t + k[9];
    }
}

void CDomeSky::setTurbidity(float turbidity) {
    turbidity_ = turbidity;
    updatePerezCoefficients();
    coloursValid_ = false;
}

void CDomeSky::toggleTweakWindow() { weatherWorld().toggleSkyTweakWindow(); }

void CDomeSky::setMode(int mode) {
    if (mode != mode_) coloursValid_ = false;
    mode_ = mode;
    std::snprintf(domeTexture_.name, sizeof domeTexture_.name, "bbwhite.raw");
}

// Needs perez_ to be up to date, since the normalisers divide by it; updateDomeColours refreshes
// it first.
void CDomeSky::computeZenith() {
    const float* c = store().current.coefficient;
    const double t = turbidity_;
    const double thetaS = std::min(UNITS_PI / 2.0 - sunElevation_, kMaxSunZenith);
    // 18/19 brings chi to 0 with the sun 5 degrees down.
    const double chi = (4.0 / 9.0 - t / 120.0) * (UNITS_PI - 2.0 * thetaS * 18.0 / 19.0);
    zenith_[0] = ((c[0] * t + c[1]) * std::tan(chi) + c[2] * t + c[3]) * 0.075;
    for (int q = 1; q <= 2; ++q) {
        const float* k = c + (q == 1 ? kZenithX : kZenithY);
        double sum = 0.0;
        for (int i = 3; i >= 0; --i) {
            // Rows run from the cube of the sun's angle down to the constant, so i = 3 reads the
            // first three numbers and i = 0 the last three; within a row come the factors of t
            // squared, t and 1.
            const float* row = k + 3 * (3 - i);
            sum += std::pow(thetaS, i) * (row[0] * t * t + row[1] * t + row[2]);
        }
        zenith_[q] = sum;
    }
    // Scales each distribution so that straight up, where the angle to the sun equals thetaS, it
    // gives just the zenith value.
    for (int q = 0; q < 3; ++q) normaliser_[q] = zenith_[q] / perez_[q].distribution(0.0, thetaS);
}

namespace {

// The angle between a direction and the sun.
double angleToSun(const SVector& sunDirection, double elevation, double azimuth) {
    const double cosE = std::cos(elevation);
    const double v[3] = {std::sin(azimuth) * cosE, std::sin(elevation), std::cos(azimuth) * cosE};
    // The minus sign is there because sunDirection points away from the sun: looking straight at
    // the sun has to give an angle of 0.
    const double dot = -(v[0] * sunDirection.x + v[1] * sunDirection.y + v[2] * sunDirection.z);
    return std::acos(std::clamp(dot, -1.0, 1.0));
}

// Moves (x, y) toward the white point onto the display's gamut triangle.
void clipToGamut(double& x, double& y) {
    constexpr double wx = 0.313, wy = 0.329;
    constexpr double blue[2] = {0.15, 0.07}, green[2] = {0.268, 0.588}, red[2] = {0.628, 0.346};
    const double* edges[3][2] = {{blue, green}, {blue, red}, {red, green}};
    for (const auto& edge : edges) {
        const double* p = edge[0];
        const double* q = edge[1];
        // (x, y) + t (white - (x, y)) on the line p + s (q - p).
        const double dx = wx - x, dy = wy - y;
        const double ex = q[0] - p[0], ey = q[1] - p[1];
        const double denominator = dx * ey - dy * ex;
        if (denominator == 0.0) continue;
        const double t = ((p[0] - x) * ey - (p[1] - y) * ex) / denominator;
        // t is the share of the way to white at which the edge is crossed. A colour inside the
        // triangle meets no edge before white and stays; one outside moves onto the edge, and the
        // next edges are tested from its new place.
        if (t > 0.0 && t <= 1.0) {
            x += t * dx;
            y += t * dy;
        }
    }
}

std::uint32_t channelByte(double v) {
    if (!(v > 0.0)) return 0;  // NaN too: a model of any numbers gives some colour
    if (v >= 1.0) return 255;
    return static_cast<std::uint32_t>(v * 255.0);
}

}  // namespace

double CDomeSky::skyLuminance(double elevation, double azimuth) const {
    const double theta = UNITS_PI / 2.0 - elevation;
    return perez_[0].distribution(theta, angleToSun(sunDirection_, elevation, azimuth)) * normaliser_[0];
}

std::uint32_t CDomeSky::skyColour(double elevation, double azimuth) const {
    const double theta = UNITS_PI / 2.0 - elevation;
    const double gamma = angleToSun(sunDirection_, elevation, azimuth);
    const double Y = perez_[0].distribution(theta, gamma) * normaliser_[0];
    double x = perez_[1].distribution(theta, gamma) * normaliser_[1];
    double y = perez_[2].distribution(theta, gamma) * normaliser_[2];
    clipToGamut(x, y);
    double rgb[3] = {0.0, 0.0, 0.0};
    if (Y > 0.0 && y != 0.0) {
        const double X = Y * x / y, Z = (1.0 - x - y) * Y / y;
        rgb[0] = 2.739 * X - 1.145 * Y - 0.424 * Z;
        rgb[1] = -1.119 * X + 2.029 * Y + 0.033 * Z;
        rgb[2] = 0.138 * X - 0.333 * Y + 1.105 * Z;
    }
    if (!std::isfinite(rgb[0]) || !std::isfinite(rgb[1]) || !std::isfinite(rgb[2])) return 0xFF000000u;
    // To HSV, paled toward the horizon away from the sun, and back.
    const double top = std::max({rgb[0], rgb[1], rgb[2]});
    const double bottom = std::min({rgb[0], rgb[1], rgb[2]});
    double value = top;
    double saturation = top > 0.0 ? (top - bottom) / top : 0.0;
    double hue = 0.0;
    if (saturation != 0.0) {
        const double delta = top - bottom;
        if (rgb[0] == top)
            hue = (rgb[1] - rgb[2]) / delta;
        else if (rgb[1] == top)
            hue = 2.0 + (rgb[2] - rgb[0]) / delta;
        else
            hue = 4.0 + (rgb[0] - rgb[1]) / delta;
        hue /= 6.0;
        hue = std::isfinite(hue) ? hue - std::floor(hue) : 0.0;
    }
    // Positive below 45 degrees of elevation and greatest toward the sun. At the horizon in the
    // sun's direction it is 0.617, so a saturation of 0.5 drops to 0.5 to the power 1.617, about
    // 0.33; opposite the sun it is 0 and the colour is kept.
    const double paling = (theta - UNITS_PI / 4.0) * (UNITS_PI - gamma) * 0.25;
    // Capped before the conversion back, so that a very bright sky keeps its hue where capping the
    // channels one by one would bleach it.
    value = std::min(value, 1.0);
    if (paling > 0.0) saturation = std::pow(saturation, 1.0 + paling);
    double out[3] = {value, value, value};
    if (saturation != 0.0) {
        const double h6 = hue * 6.0;
        const int sector = static_cast<int>(std::floor(h6)) % 6;
        const double f = h6 - std::floor(h6);
        const double p = value * (1.0 - saturation), q = value * (1.0 - saturation * f),
                     t = value * (1.0 - saturation * (1.0 - f));
        const double table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                    {p, q, value}, {t, p, value}, {value, p, q}};
        std::copy(std::begin(table[sector]), std::end(table[sector]), out);
    }
    return 0xFF000000u | channelByte(out[0]) << 16 | channelByte(out[1]) << 8 | channelByte(out[2]);
}

// ---- the dome ----

void CDomeSky::buildDome() {
    dome_.release();
    dome_.growthStep = 100;
    dome_.vertices = static_cast<SLitVertex*>(CMini3D::alloc32(kDomeVertexCount));
    dome_.triangles = static_cast<std::uint16_t*>(std::malloc(6 * static_cast<std::size_t>(kDomeTriangleCount)));
    if (!dome_.vertices || !dome_.triangles) GTFO_AT("core\\trnglist", __LINE__, "No memory to preallocate vertList");
    // One more than the mesh needs: the list grows before it fills.
    dome_.vertexCapacity = kDomeVertexCount + 1;
    dome_.triangleCapacity = kDomeTriangleCount;
    // Rows climb from the horizon in steps of 2.8125 degrees and columns go round in steps of
    // 11.25. Column 32 falls on the same place as column 0, which closes the ring without index
    // arithmetic at the seam.
    for (int j = 0; j < kDomeRows; ++j) {
        const double elevation = j * UNITS_PI / 64.0;
        for (int i = 0; i < kDomeColumns; ++i) {
            const double azimuth = i * UNITS_PI / 16.0;
            SLitVertex v{};
            v.x = static_cast<float>(kDomeRadius * std::sin(azimuth) * std::cos(elevation));
            v.y = static_cast<float>(kDomeRadius * std::sin(elevation));
            v.z = static_cast<float>(kDomeRadius * std::cos(azimuth) * std::cos(elevation));
            v.diffuse = 0xFF000000u;
            v.u = v.v = 1.0f / 128.0f;
            dome_.vertices[dome_.vertexCount++] = v;
        }
    }
    for (int j = 0; j < kDomeRows - 1; ++j)
        for (int i = 0; i < kDomeColumns - 1; ++i) {
            const int c = kDomeColumns * j + i;
            // Two triangles fill the cell. The 33 is the step to the same column one row up and
            // has to equal kDomeColumns.
            dome_.addTriangle(c, c + 33, c + 34);
            dome_.addTriangle(c, c + 34, c + 1);
        }
    coloursValid_ = false;
}

void CDomeSky::updateDomeColours() {
    // The blend comes first because it can raise the generation and change the coefficients that
    // the next line reads.
    blendSkyModels(static_cast<float>(sunElevation_), julianDate_);
    updatePerezCoefficients();
    const auto elevation = static_cast<float>(sunElevation_), azimuth = static_cast<float>(sunAzimuth_);
    if (dome_.vertexCount < kDomeVertexCount) return;
    // Working out the whole dome is the costly part, so a sun that has moved less than a tenth of
    // a degree keeps the old colours. The angles are compared with those of the last colouring,
    // not of the last frame, so slow movement adds up.
    if (!coloursValid() || std::fabs(elevation - colouredElevation_) > kTenthOfADegree ||
        std::fabs(azimuth - colouredAzimuth_) > kTenthOfADegree) {
        computeZenith();
        std::uint32_t sum = 0;
        for (int j = 1; j < kDomeRows; ++j) {
            const double e = j * UNITS_PI / 64.0;
            for (int i = 0; i < kDomeColumns; ++i) {
                const std::uint32_t c = skyColour(e, i * UNITS_PI / 16.0);
                dome_.vertices[j * kDomeColumns + i].diffuse = c;
                sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
            }
        }
        meanBrightness_ = static_cast<float>(sum * 0.0003060912);
        coloursValid_ = true;
        colouredGeneration_ = skyModelGeneration();
        colouredElevation_ = elevation;
        colouredAzimuth_ = azimuth;
    }
    // The horizon ring meets the fogged terrain without a seam.
    const std::uint32_t fog = 0xFF000000u | static_cast<std::uint32_t>(CMini3D::getFogColor());
    // Done on each call once the mesh exists, since the fog's colour may change while the sky's
    // colours stand.
    for (int i = 0; i < kDomeColumns; ++i) dome_.vertices[i].diffuse = fog;
}

void CDomeSky::Prepare() {
    loadSkyModels(nullptr);
    const auto name = [](STextureRef& ref, const char* text) {
        std::snprintf(ref.name, sizeof ref.name, "%s", text);
        ref.hint = 0;
    };
    name(starTexture_, "whtlite.raw");
    name(domeTexture_, "bbwhite.raw");
    name(sunTexture_, "suncram.raw");
    name(moonBackground_, "moonbgnd.raw");
    for (int i = 0; i < 17; ++i) std::snprintf(moonPhases_[i].name, sizeof moonPhases_[i].name, "moon%04d.raw", i);
    // A folder without the flare's file flies without the flare.
    gSunFlare.clear();
    if (fileExists("data", "sun.txt")) gSunFlare.load("sun.txt");
    gSunFlare.loadTextures();
    buildDome();
}

void CDomeSky::draw() {
    SVector eye;
    CMini3D::getEyePosition(eye);
    CMini3D::translateTo(eye);
    setMini3DDestBlend(0);
    CMini3D::setZBufferMode(0);
    CMini3D::disableFog();
    CMini3D::enableBlending();
    CMini3D::useTexture(domeTexture_, 0);
    updateDomeColours();
    if (dome_.vertexCount > 0 && dome_.triangleCount > 0) {
        CMini3D::drawPolyListD3DL(dome_.vertices, dome_.vertexCount, dome_.triangles, dome_.triangleCount);
        // The lower half is the upper one mirrored.
        static const float mirror[9] = {1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        pushMini3DMatrixRotation(mirror, 0.0, 0.0, 0.0);
        // A mirrored mesh turns its triangles the other way round, so the culling is switched for
        // this draw and set back after it.
        setMini3DCulling(1);
        CMini3D::disableBlending();
        CMini3D::drawPolyListD3DL(dome_.vertices, dome_.vertexCount, dome_.triangles, dome_.triangleCount);
        CMini3D::enableBlending();
        setMini3DCulling(0);
        popMini3DMatrix();
    }
    // The tilt by the colatitude is pushed first and the turn by sidereal time within it, for the
    // stars alone; the two pops restore the matrix before the sun is drawn.
    pushMini3DMatrix(eyeColatitude_, 0.0, 0.0, 0.0, 0.0, 0.0);
    pushMini3DMatrix(0.0, localSiderealAngle_, 0.0, 0.0, 0.0, 0.0);
    drawStars();
    popMini3DMatrix();
    popMini3DMatrix();
    drawSun();
    // -0.17453293 is 10 degrees below the horizon; lower than that the moon is skipped.
    if (moonElevation_ > -0.17453293) drawMoon();
}
