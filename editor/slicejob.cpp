/*
 * Moves the slicer's settings between an SSliceSettings record and text files. readSliceJobFile
 * opens the file, resets the record, looks at the first byte and hands the rest to the key reader
 * or to the older line reader. Files hold degrees, while the record holds arcseconds, with
 * longitudes counted from 0 up to a full turn of 1296000. The water and night image names are not
 * stored in a file: both readers work them out from the day image's name. writeSliceJobFile
 * produces the key form alone, so a job read from an old line file is converted when it is saved.
 */
#include "editor/slicejob.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/profile.h"
#include "support/filelookup.h"

namespace {

void copyText(char (&out)[256], const char* text) { std::snprintf(out, sizeof out, "%s", text); }

bool opensForReading(const char* name) { return name && *name && fileExists("", name); }

// Brings a longitude in degrees into 0 to 1296000 arcseconds, the upper end excluded. -170 becomes
// 190 and then 684000. Adding one turn is not enough for an input such as -400, which leaves fmod
// at -144000, so the second test adds another turn and gives 1152000.
double longitudeFromDegrees(double degrees) {
    if (degrees < 0) degrees += 360;
    double seconds = std::fmod(degrees * 3600, 1296000.0);
    if (seconds < 0) seconds += 1296000.0;
    return seconds;
}

void setPosition(SPosition& p, double latitudeSeconds, double longitudeSeconds) {
    p = makePosition(latitudeSeconds, longitudeSeconds, 0);
}

// A line without its end; false at the end of the file.
bool readJobLine(std::FILE* file, char (&line)[256]) {
    if (!std::fgets(line, sizeof line, file)) return false;
    // Cutting at the first '\r' or '\n' handles both line endings, which matters because the job
    // file is opened in binary mode. A line of more than 255 characters arrives in pieces over
    // several calls.
    line[std::strcspn(line, "\r\n")] = 0;
    return true;
}

void trim(char* text) {
    char* start = text;
    while (*start && std::isspace(static_cast<unsigned char>(*start))) ++start;
    std::size_t n = std::strlen(start);
    while (n > 0 && std::isspace(static_cast<unsigned char>(start[n - 1]))) --n;
    // Source and destination overlap, so memmove is needed here rather than memcpy. The terminator
    // is not among the n bytes and is written afterwards.
    std::memmove(text, start, n);
    text[n] = 0;
}

// "12.5N" or "3.25W": the number with its sign from the hemisphere letter.
double oldLatitude(const char* line) {
    double value = std::atof(line);
    const std::size_t n = std::strlen(line);
    // A number that already carries a minus sign is left alone, so "13.5S" and "-13.5S" both give
    // -13.5 degrees.
    if (n > 0 && (line[n - 1] == 'S' || line[n - 1] == 's') && value > 0) value = -value;
    return value * 3600;
}

// The line must end in its hemisphere letter, because the last character is cut off before the
// number is parsed. West is counted on from the full turn: "3.25W" becomes 356.75 degrees, or
// 1284300 arcseconds, and "0W" becomes 360, which longitudeFromDegrees wraps to 0.
double oldLongitude(const char* line) {
    char number[256];
    std::snprintf(number, sizeof number, "%s", line);
    const std::size_t n = std::strlen(number);
    if (n > 0) number[n - 1] = 0;
    double value = std::atof(number);
    if (std::strchr(line, 'W') || std::strchr(line, 'w')) value = 360 - value;
    return longitudeFromDegrees(value);
}

}  // namespace

void derivedSliceImageName(const char* dayImage, const char* tail, char (&out)[256]) {
    const std::size_t stem = std::strcspn(dayImage, ".");
    // The limit of 250 leaves room for a five-character tail and the terminator in the 256 bytes,
    // so a very long name loses part of its stem and not its extension.
    std::snprintf(out, sizeof out, "%.*s%s", static_cast<int>(std::min<std::size_t>(stem, 250)), dayImage, tail);
}

int sliceBitsPerPixel() {
    return static_cast<int>(platform::getPrivateProfileInt("Editors", "editorSliceBitsPerPixel", 6, ".\\system\\zyl.ini"));
}

void readSliceKeyFile(std::FILE* file, SSliceSettings& s) {
    char line[256];
    while (readJobLine(file, line)) {
        if (!*line) continue;
        trim(line);
        // Lowering the values along with the keys lets "TRUE" match the comparison with "true"
        // below. File names reach the record in lower case too.
        for (char* p = line; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        const char* equals = std::strchr(line, '=');
        if (!equals) continue;
        const char* value = equals + 1;
        // Each key is compared with its '=' included, so "textures.create=" cannot match a
        // "textures.createdistance=" line and the order of the chain does not matter. A blank
        // before the '=' makes the key unknown, and unknown keys are ignored.
        const auto is = [&](const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; };
        const bool flag = std::strcmp(value, "true") == 0;
        const double number = std::atof(value);
        // When a key is repeated, the last line wins. The night cutoff is a whole percentage in
        // the file and a fraction in the record: 35 becomes 0.35.
        if (is("textures.create=")) s.createTextures = flag;
        else if (is("textures.createdistance=")) s.createDistance = flag;
        else if (is("textures.night.create=")) s.createNight = flag;
        else if (is("textures.night.cutoffpercent=")) s.nightCutoff = static_cast<float>(std::atoi(value) * 0.01);
        else if (is("textures.water.create=")) s.createWater = flag;
        else if (is("textures.water.pure=")) s.pureWater = flag;
        else if (is("textures.filename=")) copyText(s.textureFile, value);
        else if (is("textures.lowerleft.latitude=")) s.textureLowerLeft.latitude = number * 3600;
        else if (is("textures.lowerleft.longitude=")) s.textureLowerLeft.longitude.value = longitudeFromDegrees(number);
        else if (is("textures.upperright.latitude=")) s.textureUpperRight.latitude = number * 3600;
        else if (is("textures.upperright.longitude=")) s.textureUpperRight.longitude.value = longitudeFromDegrees(number);
        else if (is("textures.keepexisting=")) s.keepExisting = flag;
        else if (is("textures.colordepth=")) s.colorDepth = std::atoi(value);
        else if (is("elevations.create=")) s.createElevations = flag;
        else if (is("elevations.filename=")) copyText(s.elevationFile, value);
        else if (is("elevations.numsamples.x=")) s.elevationSamplesX = std::atoi(value);
        else if (is("elevations.numsamples.y=")) s.elevationSamplesY = std::atoi(value);
        else if (is("elevations.lowerleft.latitude=")) s.elevationLowerLeft.latitude = number * 3600;
        else if (is("elevations.lowerleft.longitude=")) s.elevationLowerLeft.longitude.value = longitudeFromDegrees(number);
        else if (is("elevations.upperright.latitude=")) s.elevationUpperRight.latitude = number * 3600;
        else if (is("elevations.upperright.longitude=")) s.elevationUpperRight.longitude.value = longitudeFromDegrees(number);
        else if (is("elevations.subdividetolerance=")) s.subdivideTolerance = std::atoi(value);
        else if (is("elevations.subdividedensity=")) s.subdivideDensity = std::atoi(value);
        else if (is("specificglobetile.enabled=")) s.specificTileEnabled = flag;
        else if (is("specificglobetile.x=")) s.specificTileX = std::atoi(value);
        else if (is("specificglobetile.z=")) s.specificTileZ = std::atoi(value);
        else if (is("pod.create=")) s.createPod = flag;
        else if (is("pod.filename=")) copyText(s.podFile, value);
        else if (is("pod.volumename=")) copyText(s.podVolume, value);
    }
    // These names wait until the whole file is read, since textures.filename may come after the
    // switches that need it.
    if (s.createWater) derivedSliceImageName(s.textureFile, "w.tga", s.waterFile);
    if (s.createNight) derivedSliceImageName(s.textureFile, "n.tga", s.nightFile);
}

void readSliceLineFile(std::FILE* file, SSliceSettings& s) {
    char lines[17][256] = {};
    for (auto& line : lines)
        if (!readJobLine(file, line)) break;
    copyText(s.textureFile, lines[0]);
    setPosition(s.textureLowerLeft, oldLatitude(lines[2]), oldLongitude(lines[3]));
    setPosition(s.textureUpperRight, oldLatitude(lines[5]), oldLongitude(lines[6]));
    copyText(s.elevationFile, lines[8]);
    // Counts that do not parse keep the values of the reset record.
    std::sscanf(lines[10], "%d,%d", &s.elevationSamplesX, &s.elevationSamplesY);
    setPosition(s.elevationLowerLeft, oldLatitude(lines[12]), oldLongitude(lines[13]));
    setPosition(s.elevationUpperRight, oldLatitude(lines[15]), oldLongitude(lines[16]));
    // This form has no switches, so a layer is turned on when its image can be found. The water
    // and night names must therefore be derived before they are tested below.
    s.createTextures = s.createDistance = opensForReading(s.textureFile);
    s.createElevations = opensForReading(s.elevationFile);
    derivedSliceImageName(s.textureFile, "w.tga", s.waterFile);
    derivedSliceImageName(s.textureFile, "n.tga", s.nightFile);
    s.createWater = opensForReading(s.waterFile);
    s.createNight = opensForReading(s.nightFile);
    s.nightCutoff = 0.2f;
    s.pureWater = 1;
    s.keepExisting = 1;
    s.specificTileEnabled = 0;
    s.createPod = 0;
    s.colorDepth = sliceBitsPerPixel();
    s.subdivideTolerance = 500;
    s.subdivideDensity = 4;
}

bool readSliceJobFile(const char* path, SSliceSettings& out) {
    std::FILE* file = openFileInFolder("", path, "rb");
    if (!file) return false;
    out = SSliceSettings{};
    // The rewind gives the chosen reader the first line as well. The '#' must be the very first
    // byte: an empty file, or one that starts with a blank line, goes to the line reader.
    const int first = std::fgetc(file);
    std::rewind(file);
    if (first == '#')
        readSliceKeyFile(file, out);
    else
        readSliceLineFile(file, out);
    std::fclose(file);
    return true;
}

bool writeSliceJobFile(const char* path, const SSliceSettings& s) {
    std::FILE* f = openFileInFolder("", path, "w");
    if (!f) return false;
    const auto flag = [](std::int32_t v) { return v ? "true" : "false"; };
    const auto latitude = [](const SPosition& p) { return p.latitude / 3600; };
    // Longitudes are written as -180 to 180, so 190 degrees goes out as -170, and
    // longitudeFromDegrees turns it back into 190 on reading.
    const auto longitude = [](const SPosition& p) {
        const double degrees = p.longitude.value / 3600;
        return degrees > 180 ? degrees - 360 : degrees;
    };
    std::fprintf(f, "# slicer job\n");
    std::fprintf(f, "textures.lowerleft.latitude=%.8f\n", latitude(s.textureLowerLeft));
    std::fprintf(f, "textures.lowerleft.longitude=%.8f\n", longitude(s.textureLowerLeft));
    std::fprintf(f, "textures.upperright.latitude=%.8f\n", latitude(s.textureUpperRight));
    std::fprintf(f, "textures.upperright.longitude=%.8f\n", longitude(s.textureUpperRight));
    std::fprintf(f, "elevations.lowerleft.latitude=%.8f\n", latitude(s.elevationLowerLeft));
    std::fprintf(f, "elevations.lowerleft.longitude=%.8f\n", longitude(s.elevationLowerLeft));
    std::fprintf(f, "elevations.upperright.latitude=%.8f\n", latitude(s.elevationUpperRight));
    std::fprintf(f, "elevations.upperright.longitude=%.8f\n", longitude(s.elevationUpperRight));
    std::fprintf(f, "elevations.numsamples.x=%d\n", s.elevationSamplesX);
    std::fprintf(f, "elevations.numsamples.y=%d\n", s.elevationSamplesY);
    std::fprintf(f, "textures.create=%s\n", flag(s.createTextures));
    std::fprintf(f, "textures.colordepth=%d\n", s.colorDepth);
    std::fprintf(f, "textures.filename=%s\n", s.textureFile);
    std::fprintf(f, "elevations.create=%s\n", flag(s.createElevations));
    std::fprintf(f, "elevations.filename=%s\n", s.elevationFile);
    std::fprintf(f, "elevations.subdividetolerance=%d\n", s.subdivideTolerance);
    std::fprintf(f, "elevations.subdividedensity=%d\n", s.subdivideDensity);
    std::fprintf(f, "textures.water.create=%s\n", flag(s.createWater));
    std::fprintf(f, "textures.water.pure=%s\n", flag(s.pureWater));
    std::fprintf(f, "textures.night.create=%s\n", flag(s.createNight));
    // The cutoff is rounded to a whole percent, as the reader parses it with atoi: 0.125 is stored
    // as 13.
    std::fprintf(f, "textures.night.cutoffpercent=%d\n", static_cast<int>(std::lround(s.nightCutoff * 100)));
    std::fprintf(f, "textures.keepexisting=%s\n", flag(s.keepExisting));
    std::fprintf(f, "textures.createdistance=%s\n", flag(s.createDistance));
    std::fprintf(f, "pod.create=%s\n", flag(s.createPod));
    std::fprintf(f, "pod.filename=%s\n", s.podFile);
    std::fprintf(f, "pod.volumename=%s\n", s.podVolume);
    std::fprintf(f, "specificglobetile.enabled=%s\n", flag(s.specificTileEnabled));
    std::fprintf(f, "specificglobetile.x=%d\n", s.specificTileX);
    std::fprintf(f, "specificglobetile.z=%d\n", s.specificTileZ);
    // fclose writes out what is still buffered, so a disk that fills up at that point is reported
    // as false.
    return std::fclose(f) == 0;
}
