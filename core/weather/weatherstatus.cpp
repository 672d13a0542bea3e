/*
 * Keeps, fills and streams the weather at one point: surface values, a short list of cloud layers
 * and a stack of winds aloft. A status starts from reset, is filled from a decoded report by
 * setFromMetar or tag by tag by handleTag, and goes out again through writeBody. The random winds
 * are walks: each layer is drawn from its neighbour, so surface and layers stay related. Cloud
 * layers are a counted list that has to be cleared before it is refilled. Tag order matters on
 * reading, because the surface speed redraws the winds aloft.
 */
#include "core/weather/weatherstatus.h"

#include <strings.h>

#include <cstring>
#include <limits>

#include "core/base/stream.h"
#include "core/math/units.h"
#include "platform/random.h"
#include "support/stringsb.h"
#include "support/tag.h"

// Read by reset, so a new value reaches only statuses constructed or reset after the change.
int windDefaultSpeed = 0;
int windDefaultGusts = 0;
int windDefaultHeading = 0;

namespace {

// Speeds near the top of the range plus a random gust must not overflow the cast.
std::int32_t truncateStatus(double v) {
    // Negated so that NaN, which compares false, lands here too; casting NaN or an out-of-range
    // double to an integer is undefined.
    if (!(v > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Ignores case. A text shorter than the prefix fails at its terminator, so callers need not check
// the length first.
bool startsWith(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

CWeatherStatus::CWeatherStatus() { reset(); }

void CWeatherStatus::reset() {
    visibility = 50.0f;
    temperature = 15;
    dewPoint = 10;
    altimeter = 29.92;
    windVaries = false;
    windHeading = windDefaultHeading;
    // Through the setter, so a negative default becomes 0; false because the loop below sets the
    // layers itself.
    setWindSpeed(windDefaultSpeed, false);
    windGust = windDefaultGusts;
    for (int n = 0; n < kWindsAloftLayers; ++n) {
        windsAloft[n].heading = windDefaultHeading;
        windsAloft[n].gust = windDefaultGusts;
        setWindAloftSpeed(n, windDefaultSpeed, false);
    }
    phenomena = 0;
    lightning = 0.0f;
    // Needed before adding: while three layers are counted, addCloudLayer refuses more.
    clearCloudLayers();
    for (const float base : {15000.0f, 30000.0f, 45000.0f}) addCloudLayer(1, base, 2000.0f);
}

void CWeatherStatus::assign(const CWeatherStatus& other) {
    if (&other == this) return;
    char id[sizeof stationId];
    // The whole-object copy below overwrites the ID as well, so it is put aside and then restored.
    std::memcpy(id, stationId, sizeof id);
    *this = other;
    std::memcpy(stationId, id, sizeof id);
}

void CWeatherStatus::setWindSpeed(std::int32_t speed, bool rebuildAloft) {
    windSpeed = speed < 0 ? 0 : speed;
    if (!rebuildAloft) return;
    // Speed and heading only grow with height, 0 to 12 a layer.
    std::int32_t s = windSpeed, h = windHeading;
    for (SWindsAloftLayer& layer : windsAloft) {
        // The walk starts from windSpeed and windHeading, so a caller that wants another heading
        // sets it before this call.
        s = truncateStatus(s + platform::nextRandomUnit() * 12);
        h = truncateStatus(h + platform::nextRandomUnit() * 12);
        // Heading 355 plus a draw of 7.4 truncates to 362 and becomes 2; exactly 360 stays 360.
        if (h > 360) h -= 360;
        layer = {true, h, s, 0};
    }
}

void CWeatherStatus::setWindAloftSpeed(int n, std::int32_t speed, bool rebuildOthers) {
    if (n < 0 || n >= kWindsAloftLayers) return;
    windsAloft[n].speed = speed;
    if (!rebuildOthers) return;
    std::int32_t s = speed, h = windsAloft[n].heading;
    // Walks down from layer n; step -1 stands for the surface, so with n = 0 only the surface wind
    // is redrawn. Layer n keeps its own heading and gust.
    for (int k = n - 1; k >= -1; --k) {
        s = truncateStatus(s - platform::nextRandomUnit() * 6);
        h = truncateStatus(h - platform::nextRandomUnit() * 6);
        if (s < 0) s = 0;
        // Heading 3 less a draw of 5.5 is -2.5, truncated to -2, and becomes 358.
        if (h < 0) h += 360;
        if (k >= 0) {
            windsAloft[k] = {true, h, s, 0};
        } else {
            windHeading = h;
            windSpeed = s;
        }
    }
    // The downward walk has used up s and h, so the upward one starts again from layer n.
    s = speed;
    h = windsAloft[n].heading;
    for (int k = n + 1; k < kWindsAloftLayers; ++k) {
        s = truncateStatus(s + platform::nextRandomUnit() * 6);
        h = truncateStatus(h + platform::nextRandomUnit() * 6);
        if (s < 0) s = 0;
        if (h > 360) h -= 360;
        windsAloft[k] = {true, h, s, 0};
    }
}

void CWeatherStatus::setStationId(const char* text) {
    std::memset(stationId, 0, sizeof stationId);
    // Copies four characters at most; the fifth byte stays 0 from the memset, so the ID is
    // terminated even when strncpy adds no terminator. Null leaves the ID empty.
    if (text) std::strncpy(stationId, text, 4);
}

bool CWeatherStatus::addCloudLayer(std::int32_t cover, float base, float reserved) {
    if (cloudLayerCount >= kCloudLayers) return false;
    cloudLayers[cloudLayerCount++] = {cover, base, reserved};
    return true;
}

// Builds the code from three bit groups: intensity or vicinity in bits 0 to 3, descriptor in 4 to
// 11, kind from 12 up. "+TSRA" gives 8 + 0x400 + 0x2000 = 0x2408.
std::int32_t weatherItemCode(const char* item) {
    const char* p = item;
    std::int32_t code;
    if (startsWith(p, "VC")) {
        code = 1;
        p += 2;
    } else if (*p == '-') {
        code = 2;
        ++p;
    } else if (*p == '+') {
        code = 8;
        ++p;
    } else {
        code = 4;
    }
    static const char* const descriptors[] = {"MI", "PR", "BC", "DR", "BL", "SH", "TS", "FZ"};
    for (int i = 0; i < 8; ++i)
        if (startsWith(p, descriptors[i])) {
            code += 0x10 << i;
            p += 2;
            break;
        }
    const std::size_t left = std::strlen(p);
    // Only the last two letters are matched as the kind, so "SHRASN" is coded as a snow shower and
    // its RA is dropped.
    if (left > 2) p += left - 2;
    static const char* const kinds[] = {"DZ", "RA", "SN", "SG", "IC", "PE", "GR", "GS", "FG", "UP",
                                        "VA", "SQ", "DU", "PY", "SA", "PO", "FC", "SS", "DS"};
    for (int i = 0; i < 19; ++i)
        if (startsWith(p, kinds[i])) {
            // The nineteenth kind lands on bit 30, so the code stays positive; the list has no
            // room to grow.
            code += 0x1000 << i;
            break;
        }
    return code;
}

bool CWeatherStatus::decodeWeatherItem(const SDecodedMetar& record, int n, std::int32_t& code) {
    if (n < 0 || n > 9) return false;
    // An empty item ends the list, so item n counts only if the ones before it are filled. On
    // false, code is left as it was.
    for (int i = 0; i <= n; ++i)
        if (!record.weather[i][0]) return false;
    char item[sizeof record.weather[0] + 1] = {};
    std::memcpy(item, record.weather[n], sizeof record.weather[n]);  // bounded even unterminated
    code = weatherItemCode(item);
    return true;
}

void CWeatherStatus::setFromMetar(const SDecodedMetar& r) {
    // Missing values are far above 200, so these three tests also leave the present value in place
    // when the report has none.
    if (r.visibilityMiles < 200) visibility = r.visibilityMiles;
    if (r.temperature < 200) temperature = r.temperature;
    if (r.dewPoint < 200) dewPoint = r.dewPoint;
    altimeter = r.hasAltimeterHpa ? r.altimeterHpa * INHG_PER_HPA : r.altimeterInHg;
    // Also catches a report with no altimeter group, whose missing value lies far outside 20 to
    // 40.
    if (!(altimeter <= 40.0 && altimeter >= 20.0)) altimeter = 29.92;
    char id[sizeof r.stationId + 1] = {};
    std::memcpy(id, r.stationId, sizeof r.stationId);
    setStationId(id);
    // Missing numbers become 0 before the unit conversion; otherwise the marker itself would be
    // scaled into an enormous wind.
    windHeading = r.windDirection == SDecodedMetar::kMissingInt ? 0 : r.windDirection;
    windSpeed = r.windSpeed == SDecodedMetar::kMissingInt ? 0 : r.windSpeed;
    windGust = r.windGust == SDecodedMetar::kMissingInt ? 0 : r.windGust;
    windVaries = r.windVariable;
    char units[sizeof r.windUnits + 1] = {};
    std::memcpy(units, r.windUnits, sizeof r.windUnits);
    // Factors to knots; 0 means no conversion, so any other unit text is taken as knots. 30 KMH is
    // 16.2 and is stored as 16.
    double factor = 0.0;
    if (strcasecmp(units, "KMH") == 0) factor = 0.5400034560221186;
    if (strcasecmp(units, "MPS") == 0) factor = 1.944012441679627;
    if (factor != 0.0) {
        windGust = truncateStatus(windGust * factor);
        windSpeed = truncateStatus(windSpeed * factor);
    }
    // A report gives one wind only, so the layers repeat it, after conversion, instead of being
    // drawn at random.
    for (SWindsAloftLayer& layer : windsAloft) layer = {windVaries, windHeading, windSpeed, windGust};
    // Metres win over kilometres, and either wins over the miles taken above. 9999 metres counts
    // as 10 miles; 5000 comes to about 3.107.
    if (r.visibilityMetres != SDecodedMetar::kMissingFloat)
        visibility =
            r.visibilityMetres == 9999.0f ? 10.0f : static_cast<float>(r.visibilityMetres * 3.28083989501312 / 5280);
    else if (r.visibilityKm != SDecodedMetar::kMissingFloat)
        visibility = static_cast<float>(r.visibilityKm * 3280.839895 / 5280);
    clearCloudLayers();
    for (int i = 0; i < 3; ++i) {
        const SDecodedMetar::SSkyLayer& sky = r.skyLayers[i];
        char cover[sizeof sky.cover + 1] = {};
        std::memcpy(cover, sky.cover, sizeof sky.cover);
        // An empty or clear entry ends the list, while one without a height is merely skipped and
        // the next still counts.
        if (!cover[0] || strncasecmp(cover, "CLR", 3) == 0) break;
        if (sky.heightMetres == SDecodedMetar::kMissingInt) continue;
        std::int32_t token = 0;
        if (startsWith(cover, "FEW")) token = 2;
        if (startsWith(cover, "SCT")) token = 3;
        if (startsWith(cover, "BKN")) token = 4;
        if (startsWith(cover, "OVC")) token = 5;
        addCloudLayer(token, static_cast<float>(sky.heightMetres * 3.28083989501), 1500.0f);
    }
    // Fills up with clear layers until addCloudLayer refuses, so three layers are counted
    // afterwards whatever the report held.
    while (addCloudLayer(1, 0.0f, 0.0f)) {
    }
    std::int32_t code = 0;
    // Ends at the first empty item, or at n = 10, which decodeWeatherItem refuses.
    for (int n = 0; decodeWeatherItem(r, n, code); ++n)
        if (code > phenomena) phenomena = code;
    lightning = r.thunderstormVicinity ? 1.0f : 0.0f;
}

// ---- streams ----

int CWeatherStatus::handleTag(const char* tagText, CStream& stream) {
    // Text values are read as reals and truncated where the field is whole, so "12.7" reads;
    // binary values as the writer put them.
    const auto real = [&stream] {
        double v = 0.0;
        if (stream.isText()) {
            stream.readDouble(v);
        } else {
            float f = 0.0f;
            stream.readFloat(f);
            v = f;
        }
        return v;
    };
    const auto whole = [&stream] {
        if (!stream.isText()) {
            std::int32_t v = 0;
            stream.readInt(v);
            return v;
        }
        double v = 0.0;
        stream.readDouble(v);
        // Saturates before the cast: text "9e9" reads as 2147483647, and NaN takes the lowest
        // value.
        if (!(v > -2147483648.0)) return static_cast<std::int32_t>(-2147483647 - 1);
        if (!(v < 2147483647.0)) return static_cast<std::int32_t>(2147483647);
        return static_cast<std::int32_t>(v);
    };
    switch (makeTag(tagText)) {
        case makeTag("vssm"):
            visibility = static_cast<float>(real());
            return kHandled;
        case makeTag("zapp"):
            lightning = static_cast<float>(real());
            return kHandled;
        case makeTag("stpf"):
            temperature = whole();
            return kHandled;
        case makeTag("dwpf"):
            dewPoint = whole();
            return kHandled;
        case makeTag("wdhd"):
            windHeading = whole();
            return kHandled;
        case makeTag("wgsk"):
            windGust = whole();
            return kHandled;
        case makeTag("alin"):
            stream.readDouble(altimeter);
            return kHandled;
        case makeTag("wdsk"):
            // Redraws the layers aloft from the heading held at this moment. The "ally" tags must
            // therefore come after this one, or the layers they stored would be lost.
            setWindSpeed(whole(), true);
            return kHandled;
        case makeTag("wdhf"): {
            std::int32_t v = 0;
            stream.readInt(v);
            windVaries = v != 0;
            return kHandled;
        }
        case makeTag("icao"): {
            StringSB line;
            stream.readString(line);
            setStationId(line.text());
            return kHandled;
        }
        case makeTag("obst"):
            stream.readInt(phenomena);
            return kHandled;
        case makeTag("clod"): {
            std::int32_t index = 0, cover = 0;
            float base = 0.0f, reserved = 0.0f;
            stream.readLong(index);
            stream.readInt(cover);
            stream.readFloat(base);
            stream.readFloat(reserved);
            // The index is checked only after all four values are read, so a refused record still
            // leaves the stream at the next tag. The count is not raised here: a layer beyond it
            // is dropped.
            if (index >= 0 && static_cast<std::uint32_t>(index) < cloudLayerCount)
                cloudLayers[index] = {cover, base, reserved};
            return kHandled;
        }
        case makeTag("ally"): {
            std::int32_t index = 0, speed = 0, gust = 0, heading = 0, varies = 0;
            stream.readLong(index);
            stream.readInt(speed);
            stream.readInt(gust);
            stream.readInt(heading);
            stream.readInt(varies);
            if (index >= 0 && index < kWindsAloftLayers) {
                // Passes false so that restoring one layer does not redraw its neighbours.
                setWindAloftSpeed(index, speed, false);
                windsAloft[index].gust = gust;
                windsAloft[index].heading = heading;
                windsAloft[index].varies = varies != 0;
            }
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWeatherStatus::writeBody(CStream& stream) {
    const char* caller = stream.getTag();
    // Writes only inside a stream whose tag begins with "levl" or "wthr"; under another tag, or
    // none, the body stays empty.
    if (!caller || (std::strncmp(caller, "levl", 4) != 0 && std::strncmp(caller, "wthr", 4) != 0)) return;
    stream.writeTag("vssm", "--- visibility ---");
    stream.writeFloat(visibility);
    stream.writeTag("stpf", "--- surface temp in C ---");
    stream.writeInt(temperature);
    stream.writeTag("dwpf", "--- dewpoint in C ---");
    stream.writeInt(dewPoint);
    stream.writeTag("alin", "--- altimeter in inches of mercury ---");
    stream.writeDouble(altimeter);
    stream.writeTag("wdsk", "--- wind speed (knots) ---");
    stream.writeInt(windSpeed);
    stream.writeTag("wgsk", "--- wind gust speed (knots) ---");
    stream.writeInt(windGust);
    stream.writeTag("wdhd", "--- wind heading (deg) ---");
    stream.writeInt(windHeading);
    stream.writeTag("wdhf", "--- wind fluctuates ---");
    stream.writeInt(windVaries ? 1 : 0);
    stream.writeTag("icao", "--- station ID ---");
    stream.writeString(StringSB(stationId));
    stream.writeTag("obst", "--- obstructions ---");
    stream.writeInt(phenomena);
    stream.writeTag("zapp", "--- lightning ---");
    stream.writeFloat(lightning);
    // Writes a fixed number of records; for layers beyond the count the getters supply a clear one
    // at 0 feet.
    for (std::uint32_t i = 0; i < kCloudLayers; ++i) {
        stream.writeTag("clod", "--- cloud layer (token, feet AGL, reserved) ---");
        stream.writeLong(static_cast<std::int32_t>(i));
        stream.writeInt(getCloudCover(i));
        stream.writeFloat(getCloudBase(i));
        stream.writeFloat(getCloudReserved(i));
    }
    for (int n = 0; n < kWindsAloftLayers; ++n) {
        stream.writeTag("ally", "--- winds aloft layer ---");
        stream.writeLong(n);
        stream.writeInt(windsAloft[n].speed);
        stream.writeInt(windsAloft[n].gust);
        stream.writeInt(windsAloft[n].heading);
        stream.writeInt(windsAloft[n].varies ? 1 : 0);
    }
}
