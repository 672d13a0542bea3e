// The situation file: its tags, the load sequence around reading it, and the save.
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/navdb/navdata.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/simobject.h"
#include "core/sim/situationatc.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sound/soundengine.h"
#include "core/terrain/globe.h"
#include "core/terrain/scene.h"
#include "core/terrain/sceneryfile.h"
#include "core/weather/domesky.h"
#include "core/weather/weather.h"
#include "platform/paths.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

// Points at the situation's own allObjects list from LoadSituationPrefix on; it borrows the list
// and does not own it.
CWorldObjectList* loadingObjects = nullptr;

namespace {

// The line is passed in by the caller, and the text goes through "%s" so that a percent sign in it
// is not taken as a format.
void situationFatal(int line, const char* text) { GTFO_AT("situation", line, "%s", text); }

// The loading screen's steps of a load: the situation's own four, the navigation data's and
// the scenery's, and a spare.
constexpr std::int32_t kLoadingScreenSteps = 7;

// A script is named by itself alone: no folder, no drive, nothing that climbs out.
bool isBareName(const char* text) {
    if (!text || !*text) return false;
    // The colon is refused along with both slashes because "C:x" names a drive without any slash.
    // The names "." and ".." contain none of the three, so they need the comparison below.
    if (std::strpbrk(text, "\\/:")) return false;
    return std::strcmp(text, ".") != 0 && std::strcmp(text, "..") != 0;
}

}  // namespace

// Adds the extension first and the folder second: "test" becomes "world\test.sit", "a.b" becomes
// "world\a.b", and "saves\x" becomes "saves\x.sit" without the world folder. A dot anywhere in the
// name counts as an extension. Null is treated as an empty name.
StringSB situationFilePath(const char* name) {
    StringSB copy(name ? name : "");
    if (!std::strchr(copy.text(), '.')) copy.appendText(".sit");
    if (std::strchr(copy.text(), '\\')) return copy;
    StringSB path("world\\");
    path.append(copy);
    return path;
}

// ---- tags ----

int CSituation::handleTag(const char* tagText, CStream& stream) {
    // Each case must consume its whole value, even one it does not use, or the next tag would be
    // looked for in the middle of it. Tags not listed here go to the base class.
    switch (makeTag(tagText)) {
        case makeTag("vers"): {
            std::int32_t version = 0;
            // Read only to move the stream past the number; loading does not depend on its value.
            stream.readInt(version);
            return kHandled;
        }
        case makeTag("desc"):
            stream.readString(description);
            return kHandled;
        case makeTag("time"):
            stream.readTime(situationTime);
            return kHandled;
        case makeTag("wthr"):
            if (!weather) {
                // Without a weather object the block is still passed over, which leaves the stream
                // at the next tag.
                stream.skipObject();
                return kHandled;
            }
            weather->readFrom(stream, 1);
            weather->reattachAll();  // records made before the read blend the new observations
            return kHandled;
        case makeTag("wtrf"): {
            StringSB text;
            // The name is consumed before it is checked, so a refused one does not disturb the
            // reading. It leaves weatherFile empty, and a later save then writes the full weather
            // instead of a file name.
            stream.readString(text);
            // An observation file is opened through the path resolver: a name that leaves
            // the program folder is not kept.
            weatherFile = platform::isSafeRelativePath(text.text()) ? text : StringSB();
            // Its observations join the weather; a file that cannot be read leaves it as it is.
            if (weather && weatherFile.length() != 0 && weather->loadWeatherFile(weatherFile.text()))
                weather->reattachAll();
            return kHandled;
        }
        case makeTag("wobj"): {
            const std::uint32_t classTag = stream.readCode();
            // The smart pointer owns the new object until it has been read. If there is no
            // factory, or the result is not a CWorldObject, the object's data is skipped and
            // whatever was made is freed.
            std::unique_ptr<CStreamableObject> made(gZylInstance ? gZylInstance->create(category::wobj, classTag)
                                                                 : nullptr);
            auto* object = dynamic_cast<CWorldObject*>(made.get());
            if (!object) {
                stream.skipObject();
                return kHandled;
            }
            // The read comes before the scenery update below, which needs the position given in
            // the file. Ownership is released only afterwards, so an exception during the read
            // would still free the object.
            object->readFrom(stream, 1);
            made.release();
            addObject(object);
            // The scenery areas around each object read have their pods mounted.
            if (currentSceneryManager) currentSceneryManager->UpdateSceneryPods(object->position());
            return kHandled;
        }
        case makeTag("site"):
            // Without ATC the site's key line and object are passed over.
            if (!situationATC().readSite(stream)) {
                stream.skipLine();
                stream.skipObject();
            }
            return kHandled;
        case makeTag("slew"):
            stream.readFloat(slewRate);
            return kHandled;
        case makeTag("rota"):
            stream.readFloat(rotationRate);
            return kHandled;
        case makeTag("skyt"):
            stream.readString(skyTexture);
            return kHandled;
        case makeTag("scpt"): {
            StringSB script;
            stream.readString(script);
            if (isBareName(script.text())) {
                frameServices().runPluginScript(script.text(), fileName.text());
                // Remembers the name the script was started under, because closeVehicleWindows has
                // to stop it by that same name.
                scriptReference = fileName;
            }
            return kHandled;
        }
        case makeTag("_NFO"): {
            StringSB text;
            stream.readString(text);
            if (text.length() == 0 || !platform::isSafeRelativePath(text.text())) return kHandled;
            // Entries naming the same file share one catalogue description, and each adds its own
            // clone of that description's vehicle. A null result adds nothing.
            if (CWorldObject* vehicle = vehicleFromInfoFile(text.text())) addObject(vehicle);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSituation::writeBody(CStream& stream) {
    if (description.length() != 0) {
        stream.writeTag("desc", "---- description ----");
        stream.writeString(description);
    }
    stream.writeTag("vers", "---- version number ----");
    stream.writeInt(100);
    stream.writeTag("time", "---- time of day ----");
    stream.writeTime(situationTime);
    // Either the file name or the full weather is written, not both: a named file is loaded again
    // by handleTag, so its observations need not be stored here.
    if (weatherFile.length() != 0) {
        stream.writeTag("wtrf", "---- weather observation file ----");
        stream.writeString(weatherFile);
    } else if (weather) {
        stream.writeTag("wthr", "---- weather ----");
        weather->writeTo(stream, nullptr, nullptr);
    }
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        // An object is saved only if it is a simulated object, is not transient and does not
        // report notSaved; failing one of these is enough to leave it out.
        if (!dynamic_cast<CSimulatedObject*>(object) || object->transient() || object->testGestalt(gestalt::notSaved))
            continue;
        stream.writeTag("wobj", "---- world object type ----");
        // The class code must come before the object's body, because handleTag needs it to create
        // the right class before reading the rest.
        stream.writeCode(object->typeText());
        object->writeTo(stream, nullptr, nullptr);
    }
    situationATC().writeSites(stream);
}

// A start without a file calls this directly, so the sky is reset even though nothing is read.
void CSituation::beginRead() { gDomeSky->reset(); }

// ---- load ----

void CSituation::loadSituationFile(const char* name, const SPosition* position) {
    // A null name and an empty one both mean a start without a situation file.
    const bool hasName = name && *name;
    // With a name, LoadSituation runs this prefix a second time, so its steps must bear being
    // repeated.
    LoadSituationPrefix(hasName ? 1 : 0, 0);
    // This position is provisional: Prepare replaces both the view and the listener position when
    // there is a user object.
    if (position) {
        if (globe) {
            globe->setStateFlags(1 | 2 | 4 | 32);
            globe->setViewPosition(*position);
        }
        copyPosition(listenerPosition, *position);
    }
    if (hasName) {
        // Must be set before the read, since a script tag in the file is run with this name.
        fileName = situationFilePath(name);
        CPodFileStream stream("world", fileName.text(), "rb", "levl", CStream::kTextMode);
        LoadSituation(stream);
        return;
    }
    fileName = "";
    beginRead();
    LoadSituationPostfix(0);
}

// The order is fixed: the prefix stops the sounds and sets the loading state, the read fills the
// object list, and the postfix prepares what was read. A stream that did not open returns before
// the postfix, so this call does not set loaded.
void CSituation::LoadSituation(CFileStream& stream) {
    LoadSituationPrefix(1, 0);
    if (!stream.isOpen()) {
        situationFatal(__LINE__, "Unable to load situation file.");
        return;
    }
    readFrom(stream, 1);
    LoadSituationPostfix(0);
}

void CSituation::LoadSituationPrefix(int, int keepState) {
    gSoundEngine->stopAllSounds();
    // Zero means a full start with colours and loading screen; another value only stops the sounds
    // and sets loadingObjects. The first parameter is unnamed and has no effect.
    if (keepState == 0) {
        situationState = 1;
        remapColours(1);
        beginLoadingScreen(kLoadingScreenSteps);
        showLoadingStatus(translateText("Initializing Simulator..."));
    }
    loadingObjects = allObjects;
}

void CSituation::LoadSituationPostfix(int) {
    if (globe) globe->setStateFlags(1 | 2 | 4 | 32);
    // Comes before the sites are completed and the plugins started, so both find prepared objects.
    // The plugins also find loaded already set.
    Prepare();
    situationATC().completeLoad();
    loaded = 1;
    skipNextFrame = 0;
    frameServices().pluginsStartSituation();
    soundsSuspended = 1;
    // A load that does not come through enterSituation (the shell's, a quick flight) leaves
    // no loading screen behind to draw over the flight, and its main window fits the screen
    // the video mode gave.
    endLoadingScreen();
    if (mainWindow) mainWindow->screenSizeChanged();
}

void CSituation::Prepare() {
    showLoadingStatus(translateText("Preparing Aircraft..."));
    gSoundEngine->setMaxDistance(2000.0);
    serialCounter = 0;
    CWorldObjectIter walker(allObjects);
    while (CWorldObject* object = walker.getItem(true)) {
        // The bit limits Prepare to one run per object, while assignId is called for each model
        // object on every pass.
        if (!object->testStateBits(CWorldObject::kStatePrepared)) {
            object->Prepare();
            object->setStateBits(CWorldObject::kStatePrepared);
        }
        if (object->isModelObject()) assignId(object);
    }
    CModelObject* user = getDefaultUserObject();
    if (user) {
        SPosition eye;
        user->getPosition(eye);
        copyPosition(listenerPosition, eye);
        if (globe) globe->setViewPosition(eye);
    }
    if (globe) globe->cacheSceneryTextures();
    gDomeSky->Prepare();
    gDomeSky->loadStars();
    gDomeSky->setTime(situationTime);
    updateDayPhaseAndLight();
    if (scene) scene->Prepare(cloudFrame());
    // Taken after updateDayPhaseAndLight, so the airport lights follow the newly updated phase;
    // only phase 1 counts as not day.
    const bool day = dayPhase != 1;
    CFrameServices& services = frameServices();
    CWorldObjectIter airports(airportObjects);
    while (CWorldObject* airport = airports.getItem(true)) services.switchAirportLights(airport, day);
    if (user) {
        user->makeCurrent(1, 1);
    } else {
        // Without a user object all three are cleared, so none keeps pointing at an earlier
        // object.
        gCurrentObject = nullptr;
        gCameraObject = nullptr;
        gFocusObject = nullptr;
    }
    showLoadingStatus(translateText("Loading Ground Scenery & Models..."));
    if (gDBCache) gDBCache->ForceLoadRemainingData();
    // handleTag reads the rate straight into the field, so this hands the loaded value to the
    // setter.
    setSlewRate(slewRate);
    // The second pass needs a new walker, as the first has reached the end of the list. It runs
    // after every object is prepared and the remaining data is loaded, and skips objects that
    // already carry the second-pass bit.
    CWorldObjectIter again(allObjects);
    while (CWorldObject* object = again.getItem(true))
        if (!object->testStateBits(CWorldObject::kStateSecondPass)) object->markState2();
    showLoadingStatus(translateText("Entering Simulator..."));
}

// ---- save ----

void CSituation::saveSituation(const char* name) {
    // From here the situation goes by the saved name; a script started earlier is still stopped
    // under the one kept in scriptReference.
    fileName = situationFilePath(name);
    // Replaced whole: a save cut short (a kill, a full disk) keeps the situation saved before.
    CReplacingFileStream stream("world", fileName.text(), "wt", "levl", 1, CStream::kTextMode);
    if (!stream.isOpen()) {
        situationFatal(__LINE__, "Unable to write world sit");
        return;
    }
    writeTo(stream, nullptr, nullptr);
    // Must follow the complete write, since the commit is what puts the new file in place of the
    // old one.
    if (!stream.commit()) situationFatal(__LINE__, "Unable to write world sit");
}

void CSituation::closeVehicleWindows() {
    if (scriptReference.length() != 0) {
        frameServices().stopPluginScript(scriptReference.text());
        // Clearing the reference makes a repeated call skip the stop and go straight to the
        // windows.
        scriptReference = "";
    }
    closeVehicleFloatingWindows();
}
