// The night sky's stars: the catalogue, the sprites drawn for them as the sky darkens and
// toward the horizon, and the star under the pointer.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/math/units.h"
#include "core/weather/domesky.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/translate.h"

namespace {

constexpr int kStarLineLength = 256;
constexpr int kStarNameLength = 9;
constexpr double kStarSkyRadius = 422400.0;
constexpr double kStarSunLimit = 0.17453293;     // 10 degrees
constexpr double kStarFadeAltitude = 0.383972;   // 22 degrees
constexpr double kStarSkyLimit = 0.1;

// One line of the file without its end, cut to the line length; false at the end of the file.
bool readStarLine(std::FILE* file, char (&line)[kStarLineLength + 1]) {
    // The flag tells a blank line from the end of the file: a lone newline returns true with an
    // empty string. Characters past the limit are still read and dropped, so the next call starts
    // on the next line.
    int n = 0, c = 0;
    bool any = false;
    while ((c = std::getc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n < kStarLineLength) line[n++] = static_cast<char>(c);
    }
    if (n > 0 && line[n - 1] == '\r') --n;
    line[n] = 0;
    return any;
}

// The fields of a line, split at its tabs in place; the count found.
int splitStarFields(char* line, char* (&fields)[10]) {
    // Empty fields keep their place: "a", tab, tab, "b" gives three fields, the middle one empty.
    // Anything after a tenth field's tab is cut off. The pointers lead into the line buffer and
    // hold only until it is read again.
    int count = 0;
    for (char* at = line; count < 10;) {
        fields[count++] = at;
        char* tab = std::strchr(at, '\t');
        if (!tab) break;
        *tab = 0;
        at = tab + 1;
    }
    return count;
}

// A field that is missing, empty or not a number counts as 0, so a short line still yields a star.
double starNumber(char* const (&fields)[10], int count, int index) {
    return index < count ? std::strtod(fields[index], nullptr) : 0.0;
}

}  // namespace

// Fills the array from its start and returns the number of entries written, at most the capacity.
// The first line is skipped unread, and a blank line later on still takes an entry.
int readStarCatalogue(std::FILE* file, SStar* stars, int capacity) {
    char line[kStarLineLength + 1];
    if (!readStarLine(file, line)) return 0;  // the header
    int count = 0;
    while (count < capacity && readStarLine(file, line)) {
        char* fields[10] = {};
        const int n = splitStarFields(line, fields);
        SStar& s = stars[count++];
        // The entry is zeroed first because strncpy adds no end mark when the name fills all nine
        // characters; the zero after them comes from here.
        s = SStar{};
        if (n > 1) std::strncpy(s.name, fields[1], kStarNameLength);
        // Right ascension is given in hours, at 15 degrees each: 6 hours become 90 degrees.
        const double alpha = starNumber(fields, n, 3) * 15.0 * RADIANS_PER_DEGREE;
        const double delta = starNumber(fields, n, 4) * RADIANS_PER_DEGREE;
        s.magnitude = static_cast<float>(starNumber(fields, n, 5));
        s.rightAscension = static_cast<float>(alpha);
        s.declination = static_cast<float>(delta);
        // Puts the star on a sphere round the origin with y toward the celestial pole. A star at 6
        // hours and declination 0 lands at x = 422400, with y 0 and z practically 0.
        s.x = static_cast<float>(std::cos(delta) * std::sin(alpha) * kStarSkyRadius);
        s.y = static_cast<float>(std::sin(delta) * kStarSkyRadius);
        s.z = static_cast<float>(-std::cos(delta) * std::cos(alpha) * kStarSkyRadius);
    }
    return count;
}

void CDomeSky::loadStars() {
    std::FILE* file = openPodFileStream("data", "visfk5.txt", "rt");
    if (!file) {
        StringSB message(translateText("Can't open file <<1>>"));
        message.fillText("data\\visfk5.txt");
        // The count is cleared before the report, so no stars of an earlier load stay in use.
        starCount_ = 0;
        GTFO_AT("core\\stars", __LINE__, "%s", message.text());
        return;
    }
    starCount_ = readStarCatalogue(file, stars_, kMaxStars);
    closePodFileStream(file);
}

void CDomeSky::drawStars() {
    // This test comes before any renderer state is touched, so leaving here needs no restoring.
    if (sunElevation_ > kStarSunLimit) return;
    CMini3D::setZBufferMode(0);
    CMini3D::enableBlending();
    CMini3D::disableFog();
    setMini3DDestBlend(1);
    CMini3D::useTexture(starTexture_, 0);
    starSprites_.vertexCount = 0;
    starSprites_.triangleCount = 0;
    const double sinLatitude = std::sin(eyeLatitude_), cosLatitude = std::cos(eyeLatitude_);
    for (int i = 0; i < starCount_; ++i) {
        SStar& s = stars_[i];
        // Cleared before the projection, so a star that fails it cannot be picked at an old screen
        // place.
        s.visible = 0;
        const float position[3] = {s.x, s.y, s.z};
        SClipVertex projected;
        if (CMini3D::transformToEye(position, projected) != 0) continue;
        // The flag records that the star projected, and pickStar relies on it together with the
        // screen place. The tests below may still leave the star without a sprite.
        s.visible = 1;
        s.screenX = static_cast<std::int32_t>(projected.sx);
        s.screenY = static_cast<std::int32_t>(projected.sy);

        const double delta = s.declination;
        // Hour angle, altitude and azimuth follow the same formulas as the sun's in updateSun, so
        // stars and sun share one frame.
        const double hourAngle = siderealAngle_ - eyeWestLongitude_ - s.rightAscension;
        const double altitude = std::asin(sinLatitude * std::sin(delta) +
                                          cosLatitude * std::cos(delta) * std::cos(hourAngle));
        if (altitude < 0.0) continue;
        const double azimuth =
            std::atan2(std::sin(hourAngle), std::cos(hourAngle) * sinLatitude - std::tan(delta) * cosLatitude) +
            UNITS_PI;
        const double luminance = skyLuminance(altitude, azimuth);
        if (!(luminance <= kStarSkyLimit)) continue;  // a NaN sky hides the stars too

        const double size = s.magnitude < 3.0f ? 3.0 : 2.0;
        double brightness = s.magnitude < 2.0f ? 1.0 : 0.75;
        const double t = 1.0 - luminance;
        // Half the sprite's side in screen units, shrinking as the sky brightens: a star of
        // magnitude 1 has 3 under a black sky and 3 * 0.9 * 0.9 = 2.43 at luminance 0.1.
        const auto half = static_cast<float>(size * t * t);
        if (altitude < kStarFadeAltitude) {
            const double fade = altitude / kStarFadeAltitude;
            // Squaring makes stars sink quickly into the horizon. At 11 degrees the fade is 0.5,
            // so a bright star keeps a quarter of its light and gets alpha 63.
            brightness *= fade * fade;
        }
        const auto alpha = static_cast<std::uint32_t>(brightness * 255.0);
        // Added light of alpha 0 shows nothing: a star on the horizon is not drawn.
        if (!(half > 0.0f) || alpha == 0) continue;

        const std::uint32_t colour = alpha << 24 | 0x7F7F7Fu;
        const auto x = static_cast<float>(s.screenX), y = static_cast<float>(s.screenY);
        const float lo = 1.0f / 32.0f, hi = 31.0f / 32.0f;
        const SD3DTLVertex corners[4] = {
            {x - half, y - half, projected.z, projected.rhw, colour, 0, lo, hi},
            {x + half, y - half, projected.z, projected.rhw, colour, 0, hi, hi},
            {x + half, y + half, projected.z, projected.rhw, colour, 0, hi, lo},
            {x - half, y + half, projected.z, projected.rhw, colour, 0, lo, lo},
        };
        // The list keeps 32-byte records; these are read back as the transformed kind.
        const int first = starSprites_.addVertex(std::bit_cast<SLitVertex>(corners[0]));
        // The four corners must go in one after another, since the triangles below count on from
        // the first index.
        for (int k = 1; k < 4; ++k) starSprites_.addVertex(std::bit_cast<SLitVertex>(corners[k]));
        // Both triangles share the diagonal from the first corner to the third and together cover
        // the square.
        starSprites_.addTriangle(first, first + 1, first + 2);
        starSprites_.addTriangle(first, first + 2, first + 3);
    }
    // All sprites go out in a single call, which is skipped when no star passed the tests.
    if (starSprites_.triangleCount > 0)
        CMini3D::drawPolyListD3DTL(reinterpret_cast<SD3DTLVertex*>(starSprites_.vertices), starSprites_.vertexCount,
                                   starSprites_.triangles, starSprites_.triangleCount);
    CMini3D::disableBlending();
    setMini3DDestBlend(0);
}

// Finds the star nearest to a screen point using the places the last drawStars stored, or returns
// null if none is close. The name returned lies inside the star array, so a later loadStars can
// change it.
const char* CDomeSky::pickStar(int x, int y) const {
    const SStar* nearest = nullptr;
    long best = 0;
    for (int i = 0; i < starCount_; ++i) {
        const SStar& s = stars_[i];
        if (!s.visible) continue;
        const long dx = static_cast<long>(s.screenX) - x, dy = static_cast<long>(s.screenY) - y;
        // A star counts only within 3 pixels on each axis, so an offset of (3, 3) is accepted and
        // (4, 0) is not.
        if (dx <= -4 || dx >= 4 || dy <= -4 || dy >= 4) continue;
        const long distance = dx * dx + dy * dy;  // squares order as the distances do
        // On equal distances the star earlier in the catalogue stays, because only a smaller value
        // replaces it.
        if (!nearest || distance < best) {
            nearest = &s;
            best = distance;
        }
    }
    return nearest ? nearest->name : nullptr;
}
