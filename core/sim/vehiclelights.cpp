/*
 * Reads, writes, times and draws the lights fixed to a vehicle's model parts. The manager creates
 * each light by class code through the registry, owns it and hands it the model managers, which
 * must be done before a light can find its part. A frame's update advances blinking and spinning;
 * running and strobe lights then draw from within the visit to their part, while spot lights put
 * themselves on the draw-last list. Keyframe lights are drawn by the manager's own draw, the
 * projected spots first. Times and intensities are fixed point with 65536 to the unit, and all
 * spot beams share one set of angle tables.
 */
#include "core/sim/vehiclelights.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/framestep.h"
#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "engine/drawlast.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/mini3d_points.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// The position in the table is the purpose number, so the order must follow the purpose constants.
// The same texts are written to files and matched exactly, case included, when read.
const char* const kPurposeTexts[CVehicleLight::kPurposeCount] = {"UNKNOWN", "NAV", "LAND",   "TAXI",
                                                                 "BEACON",  "ICE", "STROBE", "RECOGNITION"};

// Scale of the fixed-point location tags: a stored 640 is 2.5 ft.
constexpr double kFixedFoot = 1.0 / 256.0;
constexpr double kLightPi = 3.14159265358979323846;

// Turns seconds into 1/65536 second steps, cutting off the fraction: 0.5 becomes 32768. The
// negated test also catches NaN, which fails every comparison; NaN and values out of range give 0,
// and a zero time means the light does not blink.
std::int32_t secondsToSteps(float seconds) {
    const double steps = static_cast<double>(seconds) * 65536.0;
    if (!(steps > -2147483648.0 && steps < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(steps);
}

void writeLightVector(CStream& stream, const SVector& v) { stream.writeVectorParts(v.x, v.y, v.z); }

// The beam of every spot light: six segments round the axis from the angle pi, each a quad
// from the lamp ring to the far ring; the rings' sizes are the light's own.
constexpr int kBeamSegments = 6;
// There are seven angles for six segments: the last lies a full turn after the first and closes
// the ring. Each segment takes two triangles, hence six indices.
struct SBeamTables {
    bool built = false;
    float cosines[kBeamSegments + 1] = {};
    float sines[kBeamSegments + 1] = {};
    std::uint16_t indices[kBeamSegments * 6] = {};
};
SBeamTables beamTables;

}  // namespace

// ---- the base light ----

const char* CVehicleLight::purposeText(int purpose) {
    // Any number outside the table reads as "UNKNOWN", so the result is never null.
    return purpose >= 0 && purpose < kPurposeCount ? kPurposeTexts[purpose] : kPurposeTexts[0];
}

// Null and texts not in the table both give kUnknown.
int CVehicleLight::purposeFromText(const char* text) {
    if (!text) return kUnknown;
    for (int i = 0; i < kPurposeCount; ++i)
        if (std::strcmp(kPurposeTexts[i], text) == 0) return i;
    return kUnknown;
}

CVehicleLight::CVehicleLight(const char* classTag) {
    // At most four characters are kept, and a null tag becomes an empty one.
    std::snprintf(classTag_, sizeof classTag_, "%.4s", classTag ? classTag : "");
}

// A null id leaves the field all zeros. At most four characters are copied, the same four that
// findLight compares.
void CVehicleLight::setId(const char* id) {
    std::memset(id_, 0, sizeof id_);
    if (id) std::strncpy(id_, id, 4);
}

CVehicleLight* CVehicleLight::clone() const { return copyLight(*this, "No memory for clone of CVehicleLight"); }

int CVehicleLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("part"):
            stream.readString(partName);
            return kHandled;
        case makeTag("floc"):
            stream.readVector(location);
            return kHandled;
        // 'floc' and 'loc_' fill the same field, in feet and in 1/256 ft; 'aflo' and 'aloc' do so
        // for the alternate place. If both forms occur, the later one wins. writeBody writes the
        // feet form, so a fixed-point location is converted when saved.
        case makeTag("loc_"):
            stream.readVector(location);
            location = location * kFixedFoot;
            return kHandled;
        case makeTag("aprt"):
            stream.readString(alternatePartName);
            return kHandled;
        case makeTag("aflo"):
            stream.readVector(alternateLocation);
            return kHandled;
        case makeTag("aloc"):
            stream.readVector(alternateLocation);
            alternateLocation = alternateLocation * kFixedFoot;
            return kHandled;
        case makeTag("iten"):
            stream.readInt(intensity);
            return kHandled;
        case makeTag("purp"): {
            StringSB text;
            stream.readString(text);
            purpose = purposeFromText(text.text());
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CVehicleLight::writeBody(CStream& stream) {
    // For any other caller nothing is written, and the derived writers repeat the test because
    // returning from here does not stop them.
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("part", "---- associated part name ----");
    stream.writeString(partName);
    stream.writeTag("floc", "---- part space location ----");
    writeLightVector(stream, location);
    // The alternate location has no use without its part name, so the two are written together or
    // not at all.
    if (!alternatePartName.isEmpty()) {
        stream.writeTag("aprt", "---- alternate assoc part name ----");
        stream.writeString(alternatePartName);
        stream.writeTag("aflo", "---- alternate part space location ----");
        writeLightVector(stream, alternateLocation);
    }
    // Full intensity is left out. The running light's constructor starts from that value, so such
    // a light reads back unchanged.
    if (intensity != kFullIntensity) {
        stream.writeTag("iten", "---- intensity (ii.ff) ----");
        stream.writeInt(intensity);
    }
    if (purpose > kUnknown) {
        stream.writeTag("purp", "-- Purpose (NAV|LAND) --");
        stream.writeString(StringSB(purposeText(purpose)));
    }
}

// Runs the callback at the light's part in the articulated model. The alternate part is tried just
// when the main one gives no visit, and false means that neither was found or that there is no
// articulated model manager.
bool CVehicleLight::visitOwnPart(void (*callback)(void*)) {
    atAlternatePart = 0;
    if (!articManager) return false;
    if (articManager->visitPart(partName.text(), callback, this) > 0) return true;
    if (alternatePartName.isEmpty()) return false;
    if (articManager->visitPart(alternatePartName.text(), callback, this) <= 0) return false;
    atAlternatePart = 1;
    return true;
}

void setLightTextureName(STextureRef& texture, const char* name) {
    // Cuts the name to 15 characters plus the terminator; null gives an empty name, which other
    // code here takes as no texture.
    std::snprintf(texture.name, sizeof texture.name, "%.15s", name ? name : "");
}

// ---- running and strobe lights ----

namespace {

// The pointer must have been a CVehicleLight* when it became void*, as it is in visitOwnPart.
// Passing a derived pointer directly could give a wrong address after the cast.
void drawLightCallback(void* light) { static_cast<CVehicleLight*>(light)->draw(); }

void readTextureName(CStream& stream, STextureRef& texture) {
    StringSB name;
    stream.readString(name);
    setLightTextureName(texture, name.text());
}

void addTextureName(StringList& files, const STextureRef& texture) {
    if (texture.name[0]) files.append(new StringSB(texture.name));
}

}  // namespace

CRunningLight::CRunningLight(const char* classTag) : CVehicleLight(classTag) { intensity = kFullIntensity; }

int CRunningLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("tex1"):
            readTextureName(stream, texture1);
            return kHandled;
        case makeTag("tex2"):
            readTextureName(stream, texture2);
            return kHandled;
        case makeTag("blnk"): {
            float on = 0.0f, off = 0.0f;
            if (stream.isText()) {
                StringSB line;
                stream.readString(line);
                // Text holds both times on one line, such as "0.5,1.5", with at least one space or
                // comma between them; this gives 32768 and 98304 steps. The skipped separator is
                // not counted, so two numbers make a result of 2. With fewer, both times become 0
                // and the light is steady.
                if (std::sscanf(line.text(), " %f%*[ ,]%f", &on, &off) != 2) on = off = 0.0f;
            } else {
                stream.readFloat(on);
                stream.readFloat(off);
            }
            onTime = secondsToSteps(on);
            offTime = secondsToSteps(off);
            return kHandled;
        }
        default:
            return CVehicleLight::handleTag(tagText, stream);
    }
}

void CRunningLight::writeBody(CStream& stream) {
    CVehicleLight::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("tex1", "---- texture 1 ----");
    stream.writeString(StringSB(texture1.name));
    if (texture2.name[0]) {
        stream.writeTag("tex2", "---- texture 2 ----");
        stream.writeString(StringSB(texture2.name));
    }
    // Blinking needs both times, as in update; if either is zero no tag is written.
    if (onTime != 0 && offTime != 0) {
        stream.writeTag("blnk", "---- on/off times (secs) ----");
        const auto on = static_cast<float>(onTime / 65536.0), off = static_cast<float>(offTime / 65536.0);
        if (stream.isText()) {
            char line[64];
            // Nine significant digits are enough for a float to read back to the same value.
            std::snprintf(line, sizeof line, "%.9g,%.9g", on, off);
            stream.writeString(StringSB(line));
        } else {
            stream.writeFloat(on);
            stream.writeFloat(off);
        }
    }
}

CVehicleLight* CRunningLight::clone() const { return copyLight(*this, "No memory to clone running light"); }

CVehicleLight* CStrobeLight::clone() const { return copyLight(*this, "No memory to clone running light"); }

void CRunningLight::addDependencies(StringList& files) const {
    addTextureName(files, texture1);
    addTextureName(files, texture2);
}

// Called from both update methods once the phase is settled, so the light is drawn during update
// and not by the manager's draw.
void CRunningLight::visitWhenLit() {
    if (litPhase) visitOwnPart(&drawLightCallback);
}

// Time comes from the global frameStep, not from the argument. With either time zero the phase is
// left as it stands and the light is steady.
void CRunningLight::update(float) {
    if (!isOn()) return;
    if (onTime != 0 && offTime != 0) {
        // Kept apart from the timer's own overflow: a long frame only carries its remainder.
        blinkTimer += frameStep;
        if (litPhase) {
            // With an on time of 32768, a timer at 30000 and a frame of 4000, the sum 34000 ends
            // the lit phase and 1232 carries into the dark one. The phase changes at most once per
            // update, however long the frame.
            if (blinkTimer > onTime) {
                litPhase = 0;
                blinkTimer %= onTime;
            }
        } else if (blinkTimer > offTime) {
            litPhase = 1;
            blinkTimer %= offTime;
        }
    }
    visitWhenLit();
}

// The pattern is fixed and ignores the on and off times. At 0.25 s the tenth is number 2, even, so
// the light is lit; at 0.15 s it is number 1 and dark.
void CStrobeLight::update(float) {
    if (!isOn()) return;
    blinkTimer += frameStep;
    // Lit in the first, third and fifth tenth of a second of every two.
    const double t = blinkTimer / 65536.0;
    // The frame that reaches two seconds is dark and starts the cycle again from zero; what went
    // beyond is dropped.
    if (t >= 2.0) {
        blinkTimer = 0;
        litPhase = 0;
    } else {
        litPhase = t < 0.5 && static_cast<int>(t * 10.0) % 2 == 0 ? 1 : 0;
    }
    visitWhenLit();
}

// Size of the glow in pixels, falling with distance in whole steps. At intensity 65536, a depth of
// 200 gives 500/200 = 2.5, cut to 2; anything nearer than about 83 is held at 6.
int CRunningLight::glowPixels(std::int32_t intensity, float depth) {
    // Written as a negation so that NaN is turned away along with points at or behind the eye.
    if (!(depth > 0.0f)) return 0;
    const double d = std::fmin(500.0 / depth, 6.0);
    const int whole = static_cast<int>(d);
    int e = static_cast<int>(static_cast<double>(intensity) * whole / 65536.0 + 0.5);
    // Past a depth of 500 the whole step is 0; this keeps a one-pixel glow up to 36960, beyond
    // which the light is no longer drawn.
    if (depth < 36960.0f && e < 1) e = 1;
    return e;
}

void CRunningLight::draw() {
    CMini3D::useTexture(texture1, 0);
    const SVector& at = drawnLocation();
    pushMini3DTranslation(at.x, at.y, at.z);
    const float z = mini3DOriginDepth();
    float left, top, right, bottom;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // Half the viewport height less one, which relates pixels to size at a given depth. For 480
    // rows it is 239, so a glow of 5 pixels at depth 100 gives 500/239, cut to 2, and a square of
    // side 4. A result of 0 draws nothing.
    const float scale = (bottom - top + 1.0f) * 0.5f - 1.0f;
    const int e = glowPixels(intensity, z);
    const int s = scale > 0.0f ? static_cast<int>(z * static_cast<float>(e) / scale) : 0;
    if (s > 0) {
        CMini3D::enableFog();
        CMini3D::enableBlending();
        setMini3DDestBlend(1);
        drawMini3DFacingSquare(2.0f * static_cast<float>(s), 0x80FFFFFFu, &texture1, false);
        setMini3DDestBlend(0);
        CMini3D::setZBufferMode(0xC0);
    }
    // Stands outside the test because the translation was pushed whether or not anything is drawn.
    popMini3DMatrix();
}

// ---- spot lights ----

CSpotLight::CSpotLight() : CVehicleLight("spot") {
    // Textures used unless 'ctex' or 'ltex' names others.
    setLightTextureName(coneTexture, "litefuzz.raw");
    setLightTextureName(lightTexture, "headlite.raw");
}

int CSpotLight::handleTag(const char* tagText, CStream& stream) {
    // The number tags just choose a field, and the single read after the switch fills it. The
    // texture and default cases must return before that read, since they leave the pointer null.
    float* value = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("rdus"):
            value = &spriteRadius;
            break;
        case makeTag("ihed"):
            value = &initialHeading;
            break;
        case makeTag("head"):
            value = &heading;
            break;
        case makeTag("ipit"):
            value = &initialPitch;
            break;
        case makeTag("hssp"):
            value = &headingSpin;
            break;
        case makeTag("clen"):
            value = &coneLength;
            break;
        case makeTag("cnrm"):
            value = &coneRimRadius;
            break;
        case makeTag("cnbr"):
            value = &coneBaseRadius;
            break;
        case makeTag("ctex"):
            readTextureName(stream, coneTexture);
            return kHandled;
        case makeTag("ltex"):
            readTextureName(stream, lightTexture);
            return kHandled;
        default:
            return CVehicleLight::handleTag(tagText, stream);
    }
    stream.readFloat(*value);
    return kHandled;
}

void CSpotLight::writeBody(CStream& stream) {
    CVehicleLight::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("rdus", "-- radius of light bitmap -- ");
    stream.writeFloat(spriteRadius);
    const struct {
        const char* tag;
        const char* comment;
        float value;
    } optional[] = {{"ihed", "-- initial heading (rads)", initialHeading},
                    {"ipit", "-- initial pitch (rads)", initialPitch},
                    {"hssp", "--  heading spin speed (rads/sec)", headingSpin},
                    {"clen", "-- cone length (ft) ", coneLength},
                    {"cnrm", "-- cone rim radius (ft) ", coneRimRadius},
                    {"cnbr", "-- cone base radius (ft) ", coneBaseRadius}};
    for (const auto& o : optional) {
        // Zero values are left out to keep the file short of empty settings; the radius and both
        // textures are always written.
        if (o.value == 0.0f) continue;
        stream.writeTag(o.tag, o.comment);
        stream.writeFloat(o.value);
    }
    stream.writeTag("ctex", "-- cone texture ");
    stream.writeString(StringSB(coneTexture.name));
    stream.writeTag("ltex", "-- light texture ");
    stream.writeString(StringSB(lightTexture.name));
}

// The current angles start from the initial ones. Spinning changes just the current heading, so
// writeBody still saves the initial value.
void CSpotLight::readFinished() {
    heading = initialHeading;
    pitch = initialPitch;
}

CVehicleLight* CSpotLight::clone() const { return copyLight(*this, "No memory to clone running light"); }

void CSpotLight::addDependencies(StringList& files) const {
    files.append(new StringSB(coneTexture.name));
    files.append(new StringSB(lightTexture.name));
}

namespace {

// Runs at the part visit but puts off the drawing. The list holds a bare pointer, so the light
// must still exist when the list is drawn.
void queueSpotCallback(void* light) { drawLastList.add(&drawLightCallback, light); }

}  // namespace

void CSpotLight::update(float seconds) {
    if (!isOn()) return;
    // Keeps the heading below a full turn: 6.2 plus 0.2 is 6.4, which becomes about 0.117. A zero
    // or negative speed does not turn the light.
    if (headingSpin > 0.0f) heading = static_cast<float>(std::fmod(heading + headingSpin * seconds, 2 * kLightPi));
    visitOwnPart(&queueSpotCallback);
}

// Three matrices are pushed in this order: the place, the heading, then the pitch within that
// heading. All three must be popped at the end.
void CSpotLight::draw() {
    CVehicleLightManager::buildTables();
    const SVector& at = drawnLocation();
    pushMini3DTranslation(at.x, at.y, at.z);
    pushMini3DMatrix(0.0, heading, 0.0, 0.0, 0.0, 0.0);
    pushMini3DMatrix(pitch, 0.0, 0.0, 0.0, 0.0, 0.0);
    const float z = mini3DOriginDepth();
    const float visibility = globeVisibility();
    // Fades with depth against the globe's visibility: 300 of 1000 gives 0.7. It never drops below
    // 0.2, which is also the value when visibility is zero and the division must be avoided.
    fade = static_cast<float>(std::fmax(visibility > 0.0f ? 1.0 - z / visibility : 0.2, 0.2));
    CMini3D::enableBlending();
    CMini3D::disableFog();
    setMini3DDestBlend(1);
    CMini3D::setZBufferMode(0x40);
    SVector toLamp;
    CMini3D::getTranslation(toLamp);
    const double length = toLamp.length();
    // The share of the lamp's distance that lies along z: 1 straight along the axis, falling to
    // the side. At 0 or below, the lamp sprite is left out; the length test avoids dividing by
    // zero.
    const double c = length > 0.0 ? toLamp.z / length : 0.0;
    if (c > 0.0) {
        // The sprite is white, and its strength goes into the alpha byte: 0.8 along the axis with
        // a fade of 0.7 gives 142 of 255.
        const auto alpha = static_cast<std::uint32_t>(std::fmin(c * fade * 255.0, 255.0));
        drawMini3DFacingSquare(2.0f * spriteRadius, (alpha << 24) | 0x00FFFFFFu, &lightTexture, true);
    }
    setMini3DDestBlend(0);
    // The cone needs more than 8 bits per pixel and a length above zero; the sprite above does not
    // depend on either.
    if (bitsPerPixel > 8 && coneLength > 0.0f) {
        CMini3D::useTexture(coneTexture, 0);
        SLitVertex v[(kBeamSegments + 1) * 2];
        const float lamp = coneBaseRadius * 0.5f;
        for (int i = 0; i <= kBeamSegments; ++i) {
            // The texture edge alternates from one angle to the next, so each segment mirrors its
            // neighbour and the seams meet. Staying 1/128 inside the edges keeps the coordinates
            // off the border.
            const float across = (i % 2 == 0) ? 127.0f / 128.0f : 1.0f / 128.0f;
            const float cs = beamTables.cosines[i], sn = beamTables.sines[i];
            // Even vertices form the lamp ring and odd ones the far ring, the order the index
            // table relies on. Alpha goes from 0x20 at the lamp to 0 at the far end, so the beam
            // dies out along its length.
            v[2 * i] = {cs * lamp, sn * lamp, 0.0f, 0, 0x207F7F7Fu, 0, across, 127.0f / 128.0f};
            v[2 * i + 1] = {cs * coneRimRadius, sn * coneRimRadius, coneLength, 0, 0x007F7F7Fu, 0, across,
                            1.0f / 128.0f};
        }
        CMini3D::drawPolyListD3DL(v, (kBeamSegments + 1) * 2, beamTables.indices, kBeamSegments * 2);
    }
    CMini3D::setZBufferMode(0xC0);
    popMini3DMatrix();
    popMini3DMatrix();
    popMini3DMatrix();
}

// ---- the manager ----

void CVehicleLightManager::buildTables() {
    // The tables hold angles and indices but no sizes, so one build serves lights of every shape.
    // Later calls return at once.
    if (beamTables.built) return;
    for (int i = 0; i <= kBeamSegments; ++i) {
        const double angle = kLightPi + i * kLightPi / 3.0;
        beamTables.cosines[i] = static_cast<float>(std::cos(angle));
        beamTables.sines[i] = static_cast<float>(std::sin(angle));
    }
    for (int i = 0; i < kBeamSegments; ++i) {
        const auto b = static_cast<std::uint16_t>(2 * i);
        // Two triangles per segment, sharing a diagonal. Segment 1 starts at vertex 2 and gives 2,
        // 3, 5 and 2, 5, 4.
        const std::uint16_t quad[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 3),
                                       b, static_cast<std::uint16_t>(b + 3), static_cast<std::uint16_t>(b + 2)};
        std::memcpy(beamTables.indices + 6 * i, quad, sizeof quad);
    }
    beamTables.built = true;
}

// The lights are cloned, not shared, and go through addLight so that the copy's spot list points
// to its own lights. A light whose clone is null is left out.
CVehicleLightManager::CVehicleLightManager(const CVehicleLightManager& other)
    : CStreamableObject(other), vehicle_(other.vehicle_), fileName_(other.fileName_) {
    for (const auto& light : other.lights_)
        if (CVehicleLight* copy = light->clone()) addLight(light->id(), copy);
}

CVehicleLightManager* CVehicleLightManager::clone() const { return cloneOf(*this); }

// Reads the class code, the id and then the light's own object, in the order writeBody writes
// them. Without a registry instance no light is made and the object is skipped like that of an
// unknown class.
void CVehicleLightManager::readLight(CStream& stream) {
    char classTag[5], id[5];
    tagToString(stream.readCode(), classTag);
    tagToString(stream.readCode(), id);
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::vlit, makeTag(classTag)) : nullptr;
    auto* light = dynamic_cast<CVehicleLight*>(made);
    if (!light) {
        // An unknown class: its object is passed over whole and the rest of the file still read.
        delete made;
        stream.skipObject();
        return;
    }
    light->readFrom(stream, 1);
    addLight(id, light);
}

int CVehicleLightManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            // The included file is read into this same manager, so its lights join the list.
            // writeBody then writes them in full and gives no 'file' tag.
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("lite"):
            readLight(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CVehicleLightManager::writeBody(CStream& stream) {
    if (!stream.callerIs("sveh")) return;
    for (const auto& light : lights_) {
        stream.writeTag("lite", "-- vehicle light --");
        stream.writeCode(light->classTag());
        stream.writeCode(light->id());
        light->writeTo(stream, nullptr, nullptr);
    }
}

// Hands the owner and model manager to the lights present now. addLight sets neither, so this has
// to run after the lights are in.
void CVehicleLightManager::prepare() {
    setOwner(vehicle_);
    setModelManager(vehicle_ ? vehicle_->activeModelManager() : nullptr);
}

// Takes ownership of the light. The spot list holds plain pointers into the owned list, so a light
// taken out of one would have to leave the other too.
void CVehicleLightManager::addLight(const char* id, CVehicleLight* light) {
    if (!light) return;
    light->setId(id);
    lights_.emplace_back(light);
    if (auto* spot = dynamic_cast<CKeyframeSpot*>(light)) {
        spots_.push_back(spot);
        spot->registerProjection();
    }
}

// Compares the first four characters; with duplicate ids the light added first is found.
CVehicleLight* CVehicleLightManager::findLight(const char* id) const {
    if (!id) return nullptr;
    for (const auto& light : lights_)
        if (std::strncmp(light->id(), id, 4) == 0) return light.get();
    return nullptr;
}

void CVehicleLightManager::update(float seconds) {
    for (const auto& light : lights_) light->update(seconds);
}

void CVehicleLightManager::draw() {
    for (CKeyframeSpot* spot : spots_) {
        // A spot with no radius or no direction has nothing to project and is passed over.
        if (!spot->isOn() || spot->getPolarRadius() == 0.0) continue;
        const SVector d = spot->getWorldDirection();
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0) continue;
        spot->drawSpot();
    }
    for (const auto& light : lights_) {
        auto* keyed = dynamic_cast<CKeyframeLight*>(light.get());
        // Spots are keyframe lights too, so they are excluded here to avoid drawing them a second
        // time. Other lights are drawn through update.
        if (keyed && !dynamic_cast<CKeyframeSpot*>(keyed) && keyed->isOn()) keyed->draw();
    }
}

// Each light gets the manager under both types, and a cast that does not fit gives null. Null is a
// valid argument and clears both; lights placed by articulated part then find nothing to visit.
void CVehicleLightManager::setModelManager(CModelManager* manager) {
    auto* artic = dynamic_cast<CArticModelManager*>(manager);
    auto* keyed = dynamic_cast<CKeyframeModelManager*>(manager);
    for (const auto& light : lights_) {
        light->articManager = artic;
        light->keyframeManager = keyed;
    }
}

void CVehicleLightManager::setOwner(CVehicle* owner) {
    for (const auto& light : lights_) light->owner = owner;
}

void CVehicleLightManager::switchAll(int on) {
    for (const auto& light : lights_) on ? light->turnOn() : light->turnOff();
}

void CVehicleLightManager::switchPurpose(int purpose, int on) {
    for (const auto& light : lights_)
        if (light->hasPurpose(purpose)) on ? light->turnOn() : light->turnOff();
}

void CVehicleLightManager::addDependencies(StringList& files) const {
    // The included file is listed with the "world" folder before its name, followed by the
    // textures of each light.
    if (!fileName_.isEmpty()) {
        auto* path = new StringSB("world\\");
        path->appendText(fileName_.text());
        files.append(path);
    }
    for (const auto& light : lights_) light->addDependencies(files);
}
