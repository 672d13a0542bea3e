/*
 * Simulates a weather radar that paints its picture beam by beam. Each poll advances the warm-up
 * clock, swings the beam, samples cloud, precipitation and terrain along it into `picture`, then
 * redraws rings, labels and cursor into `overlay`. drawScreen lays the overlay over the picture
 * and writes both to the frame, so it shows what the last poll left. Both images hold width x
 * height colours and share the geometry of pixelOf; setUp must run again whenever the size
 * changes. Messages and the control methods change the mode, range, tilt and flags that the next
 * poll reads.
 */
#include "core/subsystems/weatherradar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/stream.h"
#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/subsystems/radarmap.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "engine/framebuffer.h"
#include "platform/random.h"
#include "platform/system.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Nonzero stops the sweep and the overlay in poll while the timers run on; drawScreen does not
// look at it and goes on showing the last images.
int disableWeatherRadar = 0;

const SClassInfo CWeatherRadar::classRecord("CWeatherRadar", makeTag("wrdr"), &newObjectAs<CSubsystem, CWeatherRadar>,
                                            &CDependent::classRecord, 0);

namespace {

// Nautical miles, in rising order: rangeUp and rangeDown step to the neighbouring entry. The
// largest, 240, is also the full scale of the `rng.` message value.
constexpr std::int32_t kRadarRanges[] = {20, 40, 80, 160, 240};
constexpr double kRadarDegree = std::numbers::pi / 180.0;
constexpr std::int32_t kWarmUpRingColor = 0xC9DAFF;
// The pitch the antenna's stabilisation takes out.
constexpr double kStabilisedPitch = 15.0 * kRadarDegree;
// Glyph cells are 5 x 7 pixels; text advances by 6.
constexpr int kGlyphColumns = 5, kGlyphRows = 7, kGlyphAdvance = 6;

struct SRadarGlyph {
    char character;
    std::uint8_t rows[kGlyphRows];  // bit 4 the leftmost pixel
};

constexpr SRadarGlyph kRadarGlyphs[] = {
#include "core/subsystems/radarfont.inc"
};
static_assert(std::size(kRadarGlyphs) == 43, "the radar font has 43 glyphs");

// The glyph of a character, upper-cased; the blank for one the font does not have.
const SRadarGlyph& radarGlyph(char c) {
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const SRadarGlyph& g : kRadarGlyphs)
        if (g.character == upper) return g;
    for (const SRadarGlyph& g : kRadarGlyphs)
        if (g.character == ' ') return g;
    return kRadarGlyphs[0];
}

// The lattice hash of one coordinate: 0 to 172.
int radarHash(double i) {
    // Takes the fractional part of a multiple and scales it to 173 slots: 1 gives 0.618 x 173,
    // slot 106, and 2 gives 0.236 x 173, slot 40. Using floor instead of truncation keeps negative
    // coordinates in range too: -1 gives 0.382 x 173, slot 66.
    const double v = i * 0.6180339;
    return static_cast<int>(std::floor((v - std::floor(v)) * 173.0));
}

// Two parabolas that meet at 0.5, with slope 0 at both ends, so the noise shows no crease where
// lattice cells join. 0.25 gives 0.125 and 0.75 gives 0.875.
double radarSmooth(double t) { return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t); }

// A value that truncates to an int without overflow.
bool radarTruncates(double v) { return v > -1.0e9 && v < 1.0e9; }

// Precipitation's share of a return by its kind and intensity flags.
double precipitationReturn(std::int32_t flags) {
    // The weight when no kind flag is set. The tests run from the heaviest weight down, so with
    // several flags set the heaviest counts.
    double kind = 0.01;
    if (flags & 0x2000)
        kind = 0.5;
    else if (flags & 0x1000)
        kind = 0.25;
    else if (flags & (0x10000 | 0x20000))
        kind = 0.2;
    else if (flags & 0x80000)
        kind = 0.15;
    else if (flags & 0x40000)
        kind = 0.1;
    else if (flags & 0x4000)
        kind = 0.05;
    else if (flags & 0x8000)
        kind = 0.02;
    // With none of the three intensity bits set the full weight applies; among the bits, 8 is
    // tested before 4 and 4 before 2.
    double intensity = 1.0;
    if (flags & 8)
        intensity = 0.5;
    else if (flags & 4)
        intensity = 0.25;
    else if (flags & 2)
        intensity = 0.125;
    // Flags 0x2000 and 4 together give 0.4 x 0.5 x 0.25 = 0.05. No flags at all still give 0.004.
    return 0.4 * kind * intensity;
}

// One row of the blit onto a 32-bit frame in the 0x00RRGGBB layout: the overlay or, where it
// is transparent, the picture; with kDark the dark colour in place of `flashed`; every channel
// times `level` (0 to 255) / 256. Four pixels at a time where the processor has SSE2.
template <bool kDark>
void blitRow32(std::uint32_t* out, const std::int32_t* ink, const std::int32_t* under, std::size_t count,
               std::uint32_t level, std::int32_t flashed, std::int32_t darkColour) {
    // Shared by both loops: the vector loop stops at the last whole group of four and the scalar
    // loop finishes the remainder, or does the whole row without SSE2. Both must compute the same
    // result, or the pixels at the end of a row would differ.
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i transparent = _mm_set1_epi32(CWeatherRadar::kTransparent);
    const __m128i flash = _mm_set1_epi32(flashed), darkened = _mm_set1_epi32(darkColour);
    // Channel times level over 256: the high half of channel x (level << 8).
    const __m128i levels = _mm_set1_epi16(static_cast<short>(level << 8));
    // Level 255 shifted by 8 is negative as a short, but the unsigned multiply reads it as 65280.
    // A level of 256 would wrap to 0, which is why the caller takes this path only for 0 to 255.
    const __m128i redBlue = _mm_set1_epi32(0x00FF00FF), green = _mm_set1_epi32(0x0000FF00);
    for (; i + 4 <= count; i += 4) {
        // Unaligned loads, because a clipped row can start at any pixel.
        const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ink + i));
        const __m128i pic = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        // All ones where the overlay is transparent, all zeros elsewhere, so the and/andnot pair
        // below picks the picture or the overlay without a branch.
        const __m128i clear = _mm_cmpeq_epi32(over, transparent);
        __m128i c = _mm_or_si128(_mm_and_si128(clear, pic), _mm_andnot_si128(clear, over));
        if constexpr (kDark) {
            const __m128i hit = _mm_cmpeq_epi32(c, flash);
            c = _mm_or_si128(_mm_and_si128(hit, darkened), _mm_andnot_si128(hit, c));
        }
        // Red and blue in the two 16-bit halves of each pixel, green alone in the lower one.
        const __m128i rb = _mm_mulhi_epu16(_mm_and_si128(c, redBlue), levels);
        // Green sits in the high byte of its half, so the product keeps fraction bits in the low
        // byte; the second mask drops them before they reach blue. Green 200 at level 128: 0xC800
        // becomes 0x6400, which is 100, as in the scalar loop.
        const __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(c, green), levels), green);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(rb, g));
    }
#endif
    for (; i < count; ++i) {
        std::int32_t c = ink[i] != CWeatherRadar::kTransparent ? ink[i] : under[i];
        if (kDark && c == flashed) c = darkColour;
        const auto u = static_cast<std::uint32_t>(c);
        out[i] = (((u >> 16) & 255u) * level / 256u) << 16 | (((u >> 8) & 255u) * level / 256u) << 8 |
                 (u & 255u) * level / 256u;
    }
}

}  // namespace

CWeatherRadar::CWeatherRadar() : CDependent(makeTag("wrdr")) {
    hardware_ = hardware::OTHER;
    setUp();
}

CWeatherRadar::~CWeatherRadar() = default;

// Puts every control back to its default and rebuilds both images for the current width and
// height. Called by the constructor and by setScreenSize, so a change of size also loses mode,
// range, tilt and warm-up.
void CWeatherRadar::setUp() {
    // Colours are 0xRRGGBB. The blit finds the pixels to flash by comparing with extremeColor, so
    // anything else given the same value would flash as well.
    noReturnColor = 0x000000;
    lightColor = 0x5ECE5E;
    moderateColor = 0xFFFF00;
    heavyColor = 0xFF0000;
    extremeColor = 0xBF80BF;
    markingColor = 0x8080FF;
    cursorColor = 0xFFFF80;
    // The whole sweep in degrees; poll swings the azimuth half of it to either side, so -50 is the
    // left edge.
    azimuthSpan = 100;
    azimuth = -50.0;
    sweepDirection = 1;
    ringDots = 20;
    radialDots = 10;
    // In profile view the beam swings this far both up and down, 60 degrees in all, while tiltUp
    // and tiltDown stop at half of it, 15 degrees.
    tiltSpan = 30;
    tilt = 0.0;
    sweepRate = 25;
    mode = kWeather;
    wxAlert = navOverlay = profileView = groundMap = 0;
    brightness = 255;
    gain = 50;
    range = 40;
    testRange = 80;
    ringCount = 4;
    // 0 gives the returns their full noise pattern; 1 gives all points the same noise value. See
    // sampleReturn.
    flatTexture = 0.0;
    cursor = 0.0;
    savedTilt = 0.0;
    labelsOff = 0;
    pixelCount = width * height;
    centreX = width / 2;
    centreY = height / 2;
    picture.assign(static_cast<std::size_t>(pixelCount), 0);
    overlay.assign(static_cast<std::size_t>(pixelCount), kTransparent);
    warmUp = 0.0;
    // Past the 15 seconds for which the cursor shows, so it starts hidden.
    cursorTimer = 16.0;
    platform::seedRandom(platform::milliseconds());
    // A draw of 0 gives -0.5 and one of 32767 gives 0.5; sampleReturn adds 0.5 to the noise and
    // counts on this range.
    for (double& entry : noiseTable) entry = static_cast<double>(platform::nextRandom()) / 32767.0 - 0.5;
    // Made once and kept through later calls. The result may be null, so the users of mapSurface
    // test it.
    if (!mapSurface) mapSurface.reset(radarMapWorld().makeRadarNavaidMap());
    if (mapSurface) mapSurface->resetRadarMap(255, 255, 255);
}

int CWeatherRadar::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mode")) {
        stream.readInt(mode);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

// Beams overwrite just the pixels they cross, so an old picture would linger in the rest after a
// change of mode or view. The two fill values differ: 0 is black in the picture, while the overlay
// must be transparent to let the picture through.
void CWeatherRadar::clearImages() {
    std::fill(picture.begin(), picture.end(), 0);
    std::fill(overlay.begin(), overlay.end(), kTransparent);
}

// Runs on each inactive poll and when modeUp leaves kOff, so the set warms up from zero after
// power returns. Mode, tilt, gain and brightness are kept.
void CWeatherRadar::powerOffReset() {
    warmUp = 0.0;
    cursorTimer = 16.0;
    azimuth = -50.0;
    sweepDirection = 1;
    wxAlert = navOverlay = profileView = groundMap = 0;
    range = 40;
    clearImages();
}

// ---- the sweep ----

void CWeatherRadar::poll(float& elapsed) {
    CDependent::poll(elapsed);
    if (!isActive()) {
        powerOffReset();
        return;
    }
    // Empty when the width or height is 0; going on would divide by zero in the beam spacing.
    if (picture.empty()) return;
    // Seconds of continuous power. drawScreen, drawBeam and drawOverlay compare it with their own
    // thresholds, so it alone drives the warm-up sequence.
    warmUp += elapsed;
    cursorTimer += elapsed;
    if (disableWeatherRadar) return;
    const bool vertical = profileView != 0;
    // Beams lie half a pixel's share of the sweep apart. With a span of 100 and a width of 200
    // that is 0.25 degrees, so a step of 0.1 s covers 2.5 degrees in 10 beams; a budget a hair
    // above 2.5 would add an eleventh.
    const double perBeam = (vertical ? 2.0 * tiltSpan : static_cast<double>(azimuthSpan)) /
                           (2.0 * (vertical ? height : width));
    // In the frame step's own precision, so that 0.1 s at 25 degrees a second is 2.5 degrees.
    const double budget = static_cast<float>(sweepRate) * elapsed;
    // A long frame (a pause) repaints at most one sweep there and back.
    const long mostBeams = 4L * (vertical ? height : width);
    if (perBeam > 0.0) {
        for (long beams = 0; beams < mostBeams && static_cast<double>(beams) * perBeam < budget; ++beams) {
            // In profile view the tilt itself is the sweeping angle, which is why
            // toggleVerticalProfile saves it on entry and restores it on exit.
            double& angle = vertical ? tilt : azimuth;
            const double limit = vertical ? tiltSpan : azimuthSpan / 2.0;
            angle += perBeam * sweepDirection;
            if (std::fabs(angle) > limit) sweepDirection = -sweepDirection;
            drawBeam();
        }
    }
    // Redrawn after the sweep on each poll, since tilt, cursor, range and flags can change without
    // a beam being drawn.
    drawOverlay();
}

void CWeatherRadar::drawBeam() {
    const double shown = shownRange();
    // A shown range of 0 would make the step 0 and the loops below endless. In off and standby the
    // picture stays as it is.
    if (shown <= 0.0 || mode == kOff || mode == kStandby) return;
    // pixelOf spreads the range over 0.85 of the height or width, so one step moves 0.85 of a
    // pixel and leaves no gaps along the beam.
    const double step = shown / (profileView ? width : height);
    // Screen y grows downward and pixelOf adds the sine in profile view, so the tilt is negated to
    // draw an upward beam upward.
    const double angle = profileView ? -tilt : azimuth;
    const double first = shown / 4.0;
    if (mode == kTest) {
        if (warmUp < kPainting) return;
        // Four equal bands between 0.25 and 0.625 of the range. With 80 miles shown they start at
        // 20, 27.5, 35 and 42.5; from 50 outward the no-return colour follows.
        const double band = (0.625 * shown - 0.25 * shown) / 4.0;
        const std::int32_t bands[] = {lightColor, moderateColor, heavyColor, extremeColor};
        for (double d = first; d < shown; d += step) {
            const int n = static_cast<int>((d - first) / band);
            plot(picture, angle, d, n < 4 ? bands[n] : noReturnColor);
        }
        return;
    }
    // For the first minute the painted part grows outward from a quarter of the range: with 40
    // miles shown, after 30 s it reaches 10 + 30 x 0.5 = 25. From then until kPainting the beams
    // wipe it off again with the no-return colour.
    if (warmUp < 60.0) {
        const double last = first + (shown - first) * warmUp / 60.0;
        for (double d = first; d < last; d += step) plot(picture, angle, d, kWarmUpRingColor);
    } else if (warmUp < kPainting) {
        for (double d = first; d < shown; d += step) plot(picture, angle, d, noReturnColor);
    } else {
        sampleBeam(step);
    }
}

// Fills `out` with the weather around the vehicle; false when memory ran out. Needs an owner,
// which sampleBeam checks first.
bool CWeatherRadar::refreshWeather(CWeatherStatus& out) {
    const SPosition& at = owner_->position();
    // The subscription marks whether set-up succeeded. It is created last, so if either allocation
    // fails it stays null and the next call starts again with both.
    if (!weatherSubscription) {
        try {
            localWeather = std::make_unique<CObjectWeatherData>();
            weatherSubscription = std::make_unique<CWeather>();
        } catch (const std::bad_alloc&) {
            gtfo("Out of RAM for weather subscription.");
            return false;
        }
        // Passes a plain pointer: localWeather keeps ownership of the data. Later calls only move
        // the existing subscription to the vehicle's present position.
        weatherSubscription->attachObservations(at, localWeather.get());
    } else {
        localWeather->subscribe(at);
    }
    localWeather->getStatus(out);
    return true;
}

void CWeatherRadar::sampleBeam(double radiusStep) {
    if (!owner_) return;
    CWeatherStatus status;
    if (!refreshWeather(status)) return;
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    owner_->getAngularPositionParts(pitch, heading, bank);
    // Takes out as much pitch as the stabiliser can and leaves the rest: 10 degrees becomes 0, 20
    // becomes 5 and -20 becomes -5. Bank is not stabilised.
    pitch -= std::clamp(pitch, -kStabilisedPitch, kStabilisedPitch);
    SMatrix3x3 attitude, antenna;
    attitude.setFromAngles({pitch, heading, bank});
    antenna.setFromAngles({-tilt * kRadarDegree, azimuth * kRadarDegree, 0.0});
    // The antenna's forward axis in the vehicle's frame, turned by the vehicle's attitude into the
    // world.
    const SVector direction = attitude.transform(antenna.zAxis());

    const double shown = shownRange();
    const SPosition& start = owner_->position();
    const SPosition end = addVector(start, direction * ((shown - shown / 16.0) * 60.0));
    const double share = 10.0 / height;
    // The steps are worked out once per beam and then added for each sample, which saves a full
    // position calculation at every point.
    const double stepLatitude = (end.latitude - start.latitude) * share;
    // Wrapped, so that a beam crossing the 180 degree meridian steps across it and not the long
    // way round the globe.
    const double stepLongitude = wrapLongitude(end.longitude.value - start.longitude.value) * share;
    const double stepAltitude = (end.altitude - start.altitude) * share;

    const double angle = profileView ? -tilt : azimuth;
    SPosition point = start;
    // What the beam has left to give. sampleReturn takes each return off it, so weather behind a
    // deep storm fades into shadow; it starts fresh for each beam.
    double power = 35.0;
    double d = shown / 16.0;
    for (; d < shown; d += radiusStep) {
        const double value = sampleReturn(point, status, power);
        plot(picture, angle, d, returnColor(value));
        point.latitude += stepLatitude;
        point.longitude = point.longitude.value + stepLongitude;
        point.altitude += stepAltitude;
        if (globe) globe->keepOffPoles(point);
    }
    plot(picture, angle, d, 0);
}

// The strength of the return at one point. `power` is carried from sample to sample along the beam
// and lowered here, so points must be passed from the vehicle outward.
double CWeatherRadar::sampleReturn(const SPosition& point, const CWeatherStatus& status, double& power) const {
    // Written as a negated test so that a NaN also ends the beam.
    if (!(power > 0.0)) return 0.0;
    // Tested before the weather: a point under the terrain returns at most 0.1, which returnColor
    // shows in the light colour, and costs the beam no power.
    const double ground = groundAltitudeAt(point);
    if (point.altitude < ground) {
        // Ground just below the surface scatters a little; deeper, the beam is gone.
        return ground - point.altitude < 1000.0 && platform::nextRandom() < 4095 ? 0.1 : 0.0;
    }
    double r = 0.0;
    if (status.cloudLayerCount > 0 || status.hasRain() || status.hasSnow()) {
        // Held to the number of layers a status can carry, whatever count it reports.
        const unsigned layers = std::min<unsigned>(status.cloudLayerCount, CWeatherStatus::kCloudLayers);
        for (unsigned n = 0; n < layers; ++n) {
            if (status.getCloudCover(n) <= 1) continue;
            const double base = status.getCloudBase(n);
            if (point.altitude >= base + 3000.0) continue;
            // A layer is 3000 ft deep and strongest in the middle. With a base of 5000, a point at
            // 6500 adds sin(90 degrees) = 1, one at 5750 adds sin(45 degrees) = 0.71, and one at
            // 5000 or below adds 0. Overlapping layers add up.
            const double d = std::min(std::fabs(base + 1500.0 - point.altitude), 1500.0);
            r += std::sin(std::numbers::pi / 2.0 * (1.0 - d / 1500.0));
        }
        // Added at any height above the ground, unlike the clouds, which count only within their
        // layer.
        r += precipitationReturn(status.phenomena);
    }
    if (r > 0.0) {
        // With flatTexture at 1 the factor is 0, so all points fall on the same spot of the noise
        // and the pattern disappears.
        const double f = 1.0 - flatTexture;
        // Latitude and longitude are in arc seconds, each about 101 ft of latitude. The factor
        // turns them into thousands of feet like the altitude, so a noise cell is about 1000 ft on
        // a side; for longitude it is not corrected for latitude.
        constexpr double kThousandsOfFeet = 60.0 * 6076.0 / 3600.0 / 1000.0;
        const double n = noise3(f * point.longitude.value * kThousandsOfFeet, f * point.altitude / 1000.0,
                                f * point.latitude * kThousandsOfFeet);
        // Scales the return by 0.1 to 0.6. In the middle of one layer, with noise 0, about 1.0
        // becomes 0.35, a moderate return; at that rate the starting power of 35 lasts about 100
        // samples.
        r = ((n + 0.5) * 0.5 + 0.1) * r;
        power -= r;
    }
    return r;
}

// Value noise: takes the table entries at the eight corners of the lattice cell around the point
// and blends them along x, then y, then z. The same point gives the same value until setUp refills
// the table, so storms keep their shape from sweep to sweep.
double CWeatherRadar::noise3(double x, double y, double z) const {
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const double sx = radarSmooth(x - fx), sy = radarSmooth(y - fy), sz = radarSmooth(z - fz);
    // One hash for each of the two lattice planes per axis; the eight corners are sums of these
    // six numbers.
    const int hx[2] = {radarHash(fx), radarHash(fx + 1.0)};
    const int hy[2] = {radarHash(fy), radarHash(fy + 1.0)};
    const int hz[2] = {radarHash(fz), radarHash(fz + 1.0)};
    // Each hash is 0 to 172, so the sum is never negative and the remainder is a valid index.
    const auto corner = [&](int a, int b, int c) { return noiseTable[(hx[a] + hy[b] + hz[c]) % kNoiseEntries]; };
    const auto mix = [](double a, double b, double t) { return a + (b - a) * t; };
    const double near = mix(mix(corner(0, 0, 0), corner(1, 0, 0), sx), mix(corner(0, 1, 0), corner(1, 1, 0), sx), sy);
    const double far = mix(mix(corner(0, 0, 1), corner(1, 0, 1), sx), mix(corner(0, 1, 1), corner(1, 1, 1), sx), sy);
    return mix(near, far, sz);
}

// Each limit belongs to the stronger colour: 0.25 is already moderate and 0.75 extreme.
std::int32_t CWeatherRadar::returnColor(double value) const {
    if (value < 0.05) return noReturnColor;
    if (value < 0.25) return lightColor;
    if (value < 0.5) return moderateColor;
    if (value < 0.75) return heavyColor;
    return extremeColor;
}

// ---- the picture's geometry ----

bool CWeatherRadar::pixelOf(double angle, double radiusNm, int& x, int& y) const {
    // Turns a beam angle in degrees and a distance into a pixel; false when it falls outside. An
    // early exit leaves x and y untouched, so callers set them beforehand.
    const double shown = shownRange();
    if (shown <= 0.0) return false;
    const double a = angle * kRadarDegree;
    double px, py;
    // Profile view puts the vehicle at the middle of the left edge with range running right;
    // otherwise it sits at the bottom centre with range running up. In a 200 x 200 picture showing
    // 40 miles, 20 miles dead ahead is s = 85: pixel (85, 100) in profile, (100, 115) in plan.
    if (profileView) {
        const double s = radiusNm * 0.85 * width / shown;
        px = s * std::cos(a);
        py = centreY + s * std::sin(a);
    } else {
        const double s = radiusNm * 0.85 * height / shown;
        px = centreX + s * std::sin(a);
        py = height - s * std::cos(a);
    }
    // Must come before the casts, since converting a double that doesn't fit an int is undefined.
    if (!radarTruncates(px) || !radarTruncates(py)) return false;
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    // The last column and row are left out. x and y are already written at this point, and
    // drawRings uses them even when the answer is false.
    return x >= 0 && x <= width - 2 && y >= 0 && y <= height - 2;
}

void CWeatherRadar::plot(std::vector<std::int32_t>& image, double angle, double radiusNm, std::int32_t colour) const {
    int x = 0, y = 0;
    if (pixelOf(angle, radiusNm, x, y)) image[static_cast<std::size_t>(y) * width + x] = colour;
}

// ---- the overlay ----

void CWeatherRadar::drawText(int x, int y, const char* text, std::int32_t colour) {
    // Outer spaces paint nothing: trailing ones are dropped and leading ones only move x. A space
    // between letters does paint its black cell.
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    std::size_t i = 0;
    for (; i < length && text[i] == ' '; ++i) x += kGlyphAdvance;
    for (; i < length; ++i, x += kGlyphAdvance) {
        const SRadarGlyph& glyph = radarGlyph(text[i]);
        for (int row = 0; row < kGlyphRows; ++row) {
            const int py = y + row;
            // Clipped pixel by pixel, so text may run over any edge without writing outside the
            // overlay.
            if (py < 0 || py >= height) continue;
            for (int column = 0; column < kGlyphColumns; ++column) {
                const int px = x + column;
                if (px < 0 || px >= width) continue;
                const bool ink = (glyph.rows[row] >> (kGlyphColumns - 1 - column)) & 1;
                // Pixels around a letter become black, not transparent, which keeps the text
                // readable over bright returns.
                overlay[static_cast<std::size_t>(py) * width + px] = ink ? colour : 0;
            }
        }
    }
}

void CWeatherRadar::drawLabels() {
    const int h = height;
    drawText(5, h - 14, navOverlay ? "NAV" : "   ", markingColor);
    drawText(5, h - 21, wxAlert ? "WXA" : "WX ", markingColor);
    if (groundMap) drawText(5, h - 28, "MAP", markingColor);
    if (mode == kStandby) drawText(5, h - 7, "SBY", markingColor);
    char text[32];
    if (!profileView) {
        // Truncated toward zero, so a tilt of 0.5 shows neither UP nor DN.
        const int whole = static_cast<int>(tilt);
        std::snprintf(text, sizeof text, "%s %2d%c", whole > 0 ? "UP" : whole < 0 ? "DN" : "  ",
                      static_cast<int>(std::fabs(tilt)), '~');
        drawText(width - 35, 7, text, markingColor);
    }
    if ((mode == kWeather && cursorTimer < 15.0) || profileView) {
        const int whole = static_cast<int>(cursor);
        std::snprintf(text, sizeof text, "%c", whole < 0 ? 'L' : whole > 0 ? 'R' : ' ');
        drawText(5, 7, text, cursorColor);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::fabs(cursor)));
        drawText(15, 7, text, cursorColor);
    }
    if (profileView) {
        drawText(5, 0, "PROFILE", markingColor);
        drawText(0, h / 2 - 6, "@#$", cursorColor);
    }
}

void CWeatherRadar::drawRings(double shown) {
    if (ringCount <= 0) return;
    const double span = profileView ? 2.0 * tiltSpan : static_cast<double>(azimuthSpan);
    // Rings go from the outside in, and dots drop with the radius so their spacing stays even.
    // With 40 miles, 4 rings and 20 dots, the rings at 40, 30, 20 and 10 get 21, 16, 11 and 6
    // points.
    const double nearer = static_cast<int>(shown / ringCount);
    const int fewer = ringDots / ringCount;
    double radius = shown;
    int dots = ringDots;
    for (int ring = 0; ring < ringCount && dots >= 0; ++ring, radius -= nearer, dots -= fewer) {
        for (int k = 0; k <= dots; ++k) {
            // With no intervals left a single point goes at the left edge, which avoids dividing
            // by zero.
            const double angle = dots > 0 ? -span / 2.0 + span * k / dots : -span / 2.0;
            plot(overlay, angle, radius, markingColor);
        }
        if (labelsOff) continue;
        int x = 0, y = 0;
        // The result is ignored on purpose of the clamps below: a ring end outside the picture
        // still gets its label, moved to the nearest edge.
        pixelOf(dots > 0 ? span / 2.0 : -span / 2.0, radius, x, y);
        char text[16];
        std::snprintf(text, sizeof text, "%-3d", static_cast<int>(radius));
        const int textWidth = static_cast<int>(std::strlen(text)) * kGlyphAdvance;
        // The inner max keeps the upper bound from dropping below 0 in a very small picture, as
        // clamp requires.
        x = std::clamp(x + 2, 0, std::max(width - textWidth, 0));
        y = std::clamp(y - kGlyphRows / 2, 0, std::max(height - kGlyphRows, 0));
        drawText(x, y, text, markingColor);
    }
}

void CWeatherRadar::drawOverlay() {
    // Everything is drawn afresh, so leaving early in off mode leaves a blank overlay.
    std::fill(overlay.begin(), overlay.end(), kTransparent);
    if (mode == kOff) return;
    const double shown = shownRange();
    if (mode == kTest) {
        drawText(5, height - 35, "TEST", markingColor);
        drawText(5, 7, "STAB OFF", markingColor);
    } else if (warmUp >= kWarmedUp && !labelsOff) {
        drawLabels();
    }
    if (shown <= 0.0) return;
    drawRings(shown);
    // Range dots along the centre line start at the innermost ring and stop short of the outer
    // one: with 40 miles, 4 rings and 10 dots they lie at 10, 13 and so on to 37.
    const double firstDot = shown / ringCount;
    const double dotStep = (shown - firstDot) / radialDots;
    for (int k = 0; k < radialDots; ++k) plot(overlay, 0.0, firstDot + dotStep * k, markingColor);
    if (mode == kWeather && warmUp >= kWarmedUp && !profileView && cursorTimer < 15.0) {
        const double step = shown / height;
        for (double d = shown / 16.0; d < shown; d += step) plot(overlay, -cursor, d, cursorColor);
    }
}

// ---- onto the frame ----

void CWeatherRadar::drawScreen(std::int32_t sx, std::int32_t sy) {
    if (picture.empty() || (bitsPerPixel != 16 && bitsPerPixel != 32)) return;
    // The edges are inclusive and computed in 64 bits, so a far-off screen position plus the width
    // can't overflow. They are cut to the clip rectangle, the frame and the row table.
    const std::int64_t left = std::max<std::int64_t>(sx, clipLeft);
    const std::int64_t top = std::max<std::int64_t>(sy, clipTop);
    const std::int64_t right = std::min<std::int64_t>({std::int64_t{sx} + width - 1, clipRight, xSize - 1});
    const std::int64_t bottom =
        std::min<std::int64_t>({std::int64_t{sy} + height - 1, clipBottom, ySize - 1, kMaxRows - 1});
    if (left <= right && top <= bottom) {
        // The tube brightens over 15 seconds along a quarter sine: after 5 s, sin(30 degrees) x
        // 255 gives 127.
        const std::int32_t level =
            warmUp < 15.0 ? static_cast<std::int32_t>(std::sin(std::numbers::pi / 2.0 * warmUp / 15.0) * brightness)
                          : brightness;
        // The extreme colour goes dark every other second while the alert is on.
        const bool darkSecond = wxAlert && mode != kTest && ((platform::milliseconds() / 1000u) & 1u) != 0;
        const SChannelLayout& c = bitsPerPixel == 16 ? displayChannels16 : displayChannels32;
        const auto count = static_cast<std::size_t>(right - left + 1);
        // blitRow32 writes 0x00RRGGBB directly and needs a level that fits a byte; other layouts
        // or levels take the general path below.
        const bool ownLayout = bitsPerPixel == 32 && c.redShift == 16 && c.greenShift == 8 && c.blueShift == 0 &&
                               c.redLoss == 0 && c.greenLoss == 0 && c.blueLoss == 0 && level >= 0 && level <= 255;
        if (ownLayout) {
            for (std::int64_t y = top; y <= bottom; ++y) {
                // Skips what is clipped at the top and left: with sx at -10 and the left edge at
                // 0, reading starts at column 10.
                const std::size_t from = static_cast<std::size_t>(y - sy) * width + static_cast<std::size_t>(left - sx);
                auto* out = reinterpret_cast<std::uint32_t*>(rowTable[y]) + left;
                const auto scale = static_cast<std::uint32_t>(level);
                if (darkSecond)
                    blitRow32<true>(out, overlay.data() + from, picture.data() + from, count, scale, extremeColor,
                                    noReturnColor);
                else
                    blitRow32<false>(out, overlay.data() + from, picture.data() + from, count, scale, extremeColor,
                                     noReturnColor);
            }
        } else {
            // Scales each channel, drops the bits the frame can't hold and shifts the rest into
            // place. Full red at level 255 is 254; with a loss of 3 and a shift of 11 it becomes
            // 31 << 11 = 0xF800.
            const auto toPixel = [&](std::int32_t colour) {
                if (darkSecond && colour == extremeColor) colour = noReturnColor;
                const std::uint32_t red = ((static_cast<std::uint32_t>(colour) >> 16) & 255u) * level / 256u;
                const std::uint32_t green = ((static_cast<std::uint32_t>(colour) >> 8) & 255u) * level / 256u;
                const std::uint32_t blue = (static_cast<std::uint32_t>(colour) & 255u) * level / 256u;
                return ((red >> c.redLoss) << c.redShift) | ((green >> c.greenLoss) << c.greenShift) |
                       ((blue >> c.blueLoss) << c.blueShift);
            };
            // Pictures are long runs of few colours: the last conversion is kept.
            std::int32_t lastColour = 0;
            // Must match the starting lastColour of 0, or a row beginning with black would get a
            // wrong pixel. The kept pair stays valid because level and darkSecond don't change
            // during a call.
            std::uint32_t lastPixel = toPixel(0);
            for (std::int64_t y = top; y <= bottom; ++y) {
                const std::size_t from = static_cast<std::size_t>(y - sy) * width + static_cast<std::size_t>(left - sx);
                const std::int32_t* ink = overlay.data() + from;
                const std::int32_t* under = picture.data() + from;
                std::uint8_t* row = rowTable[y];
                for (std::size_t i = 0; i < count; ++i) {
                    const std::int32_t colour = ink[i] != kTransparent ? ink[i] : under[i];
                    if (colour != lastColour) {
                        lastColour = colour;
                        lastPixel = toPixel(colour);
                    }
                    if (bitsPerPixel == 16)
                        reinterpret_cast<std::uint16_t*>(row)[left + static_cast<std::int64_t>(i)] =
                            static_cast<std::uint16_t>(lastPixel);
                    else
                        reinterpret_cast<std::uint32_t*>(row)[left + static_cast<std::int64_t>(i)] = lastPixel;
                }
            }
        }
    }
    // After the blit, so that the map lies on top of the picture.
    if (navOverlay && !profileView && mode == kWeather) drawNavaidMap(sx, sy);
}

void CWeatherRadar::drawNavaidMap(std::int32_t sx, std::int32_t sy) {
    if (!mapSurface || !owner_) return;
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    owner_->getAngularPositionParts(pitch, heading, bank);
    // 0.85 x height is the radius pixelOf gives the full range in plan view; the two must change
    // together or navaids and rings would no longer line up. The rectangle passed is the whole
    // one, not the clipped part.
    mapSurface->drawRadarMap(owner_->position(), heading, shownRange(), 0.85 * height, sx, sy, width, height);
}

CWeatherRadar* CWeatherRadar::clone() const {
    // The caller owns the copy. Only the CDependent part is assigned; the radar's own settings,
    // images and warm-up are those of a new set.
    auto* copy = new CWeatherRadar;
    static_cast<CDependent&>(*copy) = *this;
    return copy;
}

// ---- messages ----

int CWeatherRadar::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Addressed exactly: a HARDWARE word of 0 is no wildcard here.
    const bool mine = message.group == unitId_ && message.addressPart(kAddressHardware) == hardware_ &&
                      message.matchAddressPart(kAddressUnit, unitNumber_);
    if (!mine || (id != kMessageGetData && id != kMessageSetData)) return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("rnge"):
                // Reads give the shown range, while a write of the same tag stores `range`.
                message.replyInt(this, shownRange());
                break;
            case makeTag("rng."):
                message.replyDouble(this, shownRange() / 240.0);
                break;
            case makeTag("tilt"):
                message.replyDouble(this, tilt);
                break;
            case makeTag("tlt."):
                message.replyDouble(this, tilt / 30.0);
                break;
            case makeTag("mode"):
                message.replyInt(this, mode);
                break;
            case makeTag("gain"):
                message.replyInt(this, gain);
                break;
            case makeTag("gai."):
                message.replyDouble(this, gain * 0.01);
                break;
            case makeTag("mod+"):
                if (mode >= kOff && mode <= kTest) {
                    message.replyInt(this, mode);
                } else if (mode == kWeather) {
                    // Ground map comes before the alert and the alert before flat texture: an
                    // alert with flatTexture at 1 answers 6, and the same with groundMap set
                    // answers 4.
                    std::int32_t code = 3;
                    if (groundMap)
                        code = 4;
                    else if (wxAlert)
                        code = flatTexture == 0.0 ? 5 : 6;
                    else if (flatTexture != 0.0)
                        code = 7;
                    message.replyInt(this, code);
                } else if (mode >= 5 && mode <= 7) {
                    // Codes only a message stores: back to weather mode, unanswered.
                    flatTexture = mode == 5 ? 0.0 : 1.0;
                    mode = kWeather;
                    groundMap = 0;
                }
                break;
            default:
                // An unknown tag is answered with 0 here on a read, while on a write it goes on to
                // CDependent.
                message.replyInt(this, 0);
                break;
        }
        return 1;
    }
    switch (dataTag) {
        case makeTag("rnge"):
            // A range of 0 or below would divide the picture's scale by zero.
            if (message.intValue() > 0) range = message.intValue();
            return 1;
        case makeTag("rng."): {
            const double scaled = message.realValue() * 240.0;
            // Below 1 the cast would give a range of 0, and a NaN fails the test as well. 0.5
            // stores 120, which is not in kRadarRanges, so the range buttons do nothing from
            // there.
            if (scaled >= 1.0 && radarTruncates(scaled)) range = static_cast<std::int32_t>(scaled);
            return 1;
        }
        case makeTag("mode"):
            mode = message.intValue();
            return 1;
        case makeTag("gain"):
            gain = message.intValue();
            return 1;
        case makeTag("gai."): {
            const double scaled = message.realValue() * 100.0;
            if (radarTruncates(scaled)) gain = static_cast<std::int32_t>(scaled);
            return 1;
        }
        case makeTag("tilt"):
            tilt = message.intValue();
            return 1;
        case makeTag("tlt."):
            // A value of 1 sets 30 degrees, past the buttons' limit; the next tiltUp brings it
            // back to 15.
            tilt = message.realValue() * 30.0;
            return 1;
        case makeTag("mod+"): {
            const std::int32_t code = message.intValue();
            // A code out of range changes nothing but still counts as handled.
            if (code < 0 || code > 7) return 1;
            mode = code <= kTest ? code : kWeather;
            // Codes 6 and 7 leave groundMap as it was. Code 7, for example, gives weather mode
            // with flat texture and no alert.
            if (code <= 5) groundMap = code == 4 ? 1 : 0;
            flatTexture = code >= 6 ? 1.0 : 0.0;
            wxAlert = code == 6 ? 1 : 0;
            return 1;
        }
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}

// ---- the controls ----

void CWeatherRadar::setScreenSize(std::int32_t newWidth, std::int32_t newHeight) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth > kMostPixels || newHeight > kMostPixels) return;
    // An unchanged size must return here, because setUp would restart the warm-up and lose the
    // settings.
    if (newWidth == width && newHeight == height) return;
    width = newWidth;
    height = newHeight;
    setUp();
}

// The ceiling of 255 keeps the level within what the fast blit accepts.
void CWeatherRadar::brightnessUp() { brightness = std::clamp(brightness + 8, 25, 255); }

void CWeatherRadar::brightnessDown() { brightness = std::max(brightness - 8, 25); }

void CWeatherRadar::tiltUp() {
    // In profile view the sweep owns the tilt, so the buttons leave it alone.
    if (!profileView) tilt = std::min(tilt + 1.0, tiltSpan / 2.0);
}

void CWeatherRadar::tiltDown() {
    if (!profileView) tilt = std::max(tilt - 1.0, -tiltSpan / 2.0);
}

// Steps by incrementing, so the mode values must stay consecutive. Leaving off resets the set
// first, which starts a new warm-up.
void CWeatherRadar::modeUp() {
    switch (mode) {
        case kOff:
            powerOffReset();
            mode = kStandby;
            break;
        case kStandby:
        case kTest:
        case kWeather:
            ++mode;
            break;
        default:
            break;
    }
}

void CWeatherRadar::modeDown() {
    switch (mode) {
        case kStandby:
        case kTest:
            --mode;
            // drawBeam paints nothing in standby or off, so the old picture would otherwise stay
            // on the screen.
            clearImages();
            break;
        case kWeather:
            profileView = 0;
            mode = kTest;
            break;
        case kWeatherAlt:
            mode = kWeather;
            break;
        default:
            break;
    }
}

void CWeatherRadar::toggleWeather() {
    if (isWarmedUp()) wxAlert = wxAlert ? 0 : 1;
}

void CWeatherRadar::toggleMap() {
    if (isWarmedUp()) groundMap = groundMap ? 0 : 1;
}

void CWeatherRadar::toggleNav() {
    if (isWarmedUp()) navOverlay = navOverlay ? 0 : 1;
}

void CWeatherRadar::toggleVerticalProfile() {
    if (!isWarmedUp() || (mode != kWeather && mode != kWeatherAlt)) return;
    // The two views place the same angle and distance on different pixels, so the old picture
    // can't be kept.
    clearImages();
    // Exactly the limit of the cursor's display time, which hides its line at once.
    cursorTimer = 15.0;
    profileView = profileView ? 0 : 1;
    if (profileView)
        savedTilt = tilt;
    else
        tilt = savedTilt;
}

void CWeatherRadar::rangeUp() {
    if (!isWarmedUp() || mode == kTest) return;
    // A range set by message to an unlisted value stops the steps until it is set back.
    const std::int32_t* at = std::find(std::begin(kRadarRanges), std::end(kRadarRanges), range);
    // The second test stops at the last entry: 40 steps to 80, and 240 stays.
    if (at != std::end(kRadarRanges) && at + 1 != std::end(kRadarRanges)) range = at[1];
}

void CWeatherRadar::rangeDown() {
    if (!isWarmedUp() || mode == kTest) return;
    const std::int32_t* at = std::find(std::begin(kRadarRanges), std::end(kRadarRanges), range);
    if (at != std::end(kRadarRanges) && at != std::begin(kRadarRanges)) range = at[-1];
}

void CWeatherRadar::trackPlus() {
    if (!isWarmedUp() || mode != kWeather || profileView) return;
    // One degree per press, held within half the sweep, 50 degrees. drawOverlay draws the line at
    // -cursor, so lowering the value moves it right. Zeroing the timer shows the line for another
    // 15 seconds.
    cursor = std::max(cursor - 1.0, -azimuthSpan / 2.0);
    cursorTimer = 0.0;
}

void CWeatherRadar::trackMinus() {
    if (!isWarmedUp() || mode != kWeather || profileView) return;
    cursor = std::min(cursor + 1.0, azimuthSpan / 2.0);
    cursorTimer = 0.0;
}
