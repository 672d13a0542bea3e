/*
 * Runs the form that collects the settings for slicing pictures and elevation data into scenery.
 * The form logic talks to an abstract set of controls addressed by tag, and CSECreateSceneryWindow
 * provides those controls from its child components. The form is first put into its starting
 * state, check boxes then switch groups of controls on and off, and files are chosen by browsing
 * or filled in from an imported job file. On "okay" the whole form is read into one SSliceSettings
 * and handed to the slicer. Corners are typed as degrees with a hemisphere but stored as seconds,
 * with longitude running eastward from 0 to 360 degrees.
 */
#include "editor/createscenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/input/controls.h"
#include "editor/slicejob.h"
#include "engine/draw2d.h"
#include "shape/filemanager.h"
#include "support/filelookup.h"
#include "support/tag.h"
#include "ui/toolkit/pbgbuttons.h"

CSECreateSceneryWindow* gCreateSceneryWindow = nullptr;

namespace {

// Being constexpr, it lets the tag tables below be built at compile time.
constexpr std::uint32_t T(const char* text) { return makeTag(text); }

// The eight texture corner controls, then the elevation group's.
constexpr std::uint32_t kTextureCorners[] = {T("illt"), T("illn"), T("iult"), T("iuln"),
                                             T("ilns"), T("iuns"), T("ilew"), T("iuew")};
// Also holds the sample counts, the subdivision settings and the elevation file button, so the
// whole group switches as one.
constexpr std::uint32_t kElevationGroup[] = {T("ellt"), T("elln"), T("eult"), T("euln"), T("elns"), T("euns"),
                                             T("elew"), T("euew"), T("elvw"), T("elvh"), T("subd"), T("maxd"),
                                             T("efil")};

// Gives an empty string when the browser returns without a choice, and callers take that as
// "change nothing".
std::string defaultBrowser(const char* title, const char* pattern) {
    char path[260] = {};
    if (!fileManagerScreens().browseFile(pattern, title, path, sizeof path)) return {};
    return path;
}

void hideWindow(CSECreateSceneryWindow& window) { window.show(false); }
// Shared by all windows of this kind and never null, so "okay" and "canc" can call it without a
// test.
CreateSceneryCloser gCloser = hideWindow;

void enableAll(CCreateSceneryControls& form, const std::uint32_t* tags, std::size_t count, bool on) {
    for (std::size_t i = 0; i < count; ++i) form.enable(tags[i], on);
}

// The water and night boxes become usable here, but their file buttons and options do not: those
// wait until their own box is ticked.
void enableTextureGroup(CCreateSceneryControls& form) {
    enableAll(form, kTextureCorners, std::size(kTextureCorners), true);
    for (const char* tag : {"ifil", "gwtr", "gnit", "keep", "dtex", "mpod", "okay"}) form.enable(T(tag), true);
}

// "mpod" and "okay" belong to both halves, so either one being ticked is enough to enable them.
void enableElevationGroup(CCreateSceneryControls& form) {
    enableAll(form, kElevationGroup, std::size(kElevationGroup), true);
    form.enable(T("mpod"), true);
    form.enable(T("okay"), true);
}

// Turns typed degrees into signed seconds: "45.5" with "sout" gives 45.5 * 3600 = 163800, so
// -163800. Any choice other than "sout" counts as north, and text that is not a number reads as 0.
double fieldLatitude(CCreateSceneryControls& form, const char* field, const char* hemisphere) {
    const double seconds = std::atof(form.text(T(field)).c_str()) * 3600;
    return form.choice(T(hemisphere)) == T("sout") ? -seconds : seconds;
}

double fieldLongitude(CCreateSceneryControls& form, const char* field, const char* hemisphere) {
    const double degrees = std::atof(form.text(T(field)).c_str());
    const double east = form.choice(T(hemisphere)) == T("east") ? degrees : 360 - degrees;
    return east * 3600;
}

// The reverse of fieldLatitude and fieldLongitude: 855000 seconds is 237.5 degrees, above 180, so
// it shows as 122.5 with "west". The two directions must stay matched, or an imported corner would
// move when the form is read back.
void showCorner(CCreateSceneryControls& form, const SPosition& p, const char* lat, const char* ns, const char* lon,
                const char* ew) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", std::fabs(p.latitude / 3600));
    form.setFieldText(T(lat), text);
    form.setChoice(T(ns), p.latitude >= 0 ? T("nort") : T("sout"));
    const double degrees = p.longitude.value / 3600;
    std::snprintf(text, sizeof text, "%f", degrees > 180 ? std::fabs(degrees - 360) : degrees);
    form.setFieldText(T(lon), text);
    // Exactly 180 degrees shows as 180 west, which reads back as 360 - 180 = 180, the same place.
    form.setChoice(T(ew), degrees >= 180 ? T("west") : T("east"));
}

}  // namespace

// Passing null brings back the default, which only hides the window.
void setCreateSceneryCloser(CreateSceneryCloser closer) { gCloser = closer ? closer : hideWindow; }

// In the starting state nothing can be created: only the texture and elevation boxes can be
// ticked, and "okay" is off until one of them is.
void initCreateSceneryForm(CCreateSceneryControls& form) {
    form.enable(T("okay"), false);
    form.setChecked(T("gtex"), false);
    form.setChecked(T("gelv"), false);
    form.enable(T("gtex"), true);
    form.enable(T("gelv"), true);
    for (const char* tag : {"gwtr", "gnit", "ifil", "efil", "wfil", "nfil", "subd", "maxd", "litc", "keep", "dtex",
                            "pure", "mpod", "elvw", "elvh"})
        form.enable(T(tag), false);
    for (const char* tag : {"ipth", "epth", "wpth", "npth"}) form.setFieldText(T(tag), "(none specified)");
    // The corner fields are switched off as well, and come back only with their group.
    enableAll(form, kTextureCorners, std::size(kTextureCorners), false);
    enableAll(form, kElevationGroup, std::size(kElevationGroup), false);
    // The hemispheres start at north and west, and are set even though the controls are off, so
    // they are ready when a group is enabled.
    for (const char* tag : {"ilns", "iuns", "elns", "euns"}) form.setChoice(T(tag), T("nort"));
    for (const char* tag : {"ilew", "iuew", "elew", "euew"}) form.setChoice(T(tag), T("west"));
    form.setFieldText(T("subd"), "500");
    form.setChoice(T("maxd"), T("4x4_"));
    form.setFieldText(T("litc"), "20");
    form.setChecked(T("keep"), true);
    form.setChecked(T("dtex"), true);
    form.setChecked(T("pure"), true);
}

// Returns true only when it has dealt with a check or uncheck of one of the four boxes. False
// leaves the notice to the window, which goes on to test it as a button press.
bool createSceneryCheckEvent(CCreateSceneryControls& form, std::uint32_t source, std::uint32_t event) {
    const bool on = event == kNoticeCheck;
    if (!on && event != kNoticeUncheck) return false;
    if (source == T("gtex")) {
        if (on) {
            enableTextureGroup(form);
            return true;
        }
        enableAll(form, kTextureCorners, std::size(kTextureCorners), false);
        form.enable(T("ifil"), false);
        for (const char* tag : {"gwtr", "gnit"}) {
            // The box is unticked as well as disabled, because createScenerySettings reads the
            // tick whether or not the control can be used.
            form.setChecked(T(tag), false);
            form.enable(T(tag), false);
        }
        form.enable(T("keep"), false);
        form.enable(T("dtex"), false);
        // "okay" goes off only when the elevation half is off too, since with one half still
        // ticked there is something to create.
        if (!form.checked(T("gelv"))) {
            form.setChecked(T("mpod"), false);
            form.enable(T("okay"), false);
        }
        return true;
    }
    if (source == T("gelv")) {
        if (on) {
            enableElevationGroup(form);
            return true;
        }
        enableAll(form, kElevationGroup, std::size(kElevationGroup), false);
        // The same rule from the other side: the shared controls stay on while the texture half is
        // ticked.
        if (!form.checked(T("gtex"))) {
            form.enable(T("mpod"), false);
            form.enable(T("okay"), false);
        }
        return true;
    }
    // The water box controls its file button and the "pure" option directly, so ticking and
    // unticking are the same two calls with a different flag.
    if (source == T("gwtr")) {
        form.enable(T("wfil"), on);
        form.enable(T("pure"), on);
        return true;
    }
    if (source == T("gnit")) {
        form.enable(T("nfil"), on);
        form.enable(T("litc"), on);
        return true;
    }
    return false;
}

// Reads every field, including those of a half that is switched off. The create flags are what
// tell the slicer which of the values count.
SSliceSettings createScenerySettings(CCreateSceneryControls& form) {
    SSliceSettings s;
    s.textureLowerLeft = makePosition(fieldLatitude(form, "illt", "ilns"), fieldLongitude(form, "illn", "ilew"), 0);
    s.textureUpperRight = makePosition(fieldLatitude(form, "iult", "iuns"), fieldLongitude(form, "iuln", "iuew"), 0);
    s.elevationLowerLeft = makePosition(fieldLatitude(form, "ellt", "elns"), fieldLongitude(form, "elln", "elew"), 0);
    s.elevationUpperRight = makePosition(fieldLatitude(form, "eult", "euns"), fieldLongitude(form, "euln", "euew"), 0);
    s.elevationSamplesX = std::atoi(form.text(T("elvw")).c_str());
    s.elevationSamplesY = std::atoi(form.text(T("elvh")).c_str());
    s.subdivideTolerance = std::atoi(form.text(T("subd")).c_str());
    // The percentage is held within 0 to 100 and then scaled to a fraction: "20" gives 0.2, "150"
    // gives 1 and text that is not a number gives 0.
    s.nightCutoff = static_cast<float>(std::clamp(std::atoi(form.text(T("litc")).c_str()), 0, 100) * 0.01);
    const std::uint32_t density = form.choice(T("maxd"));
    // A choice that matches none of the three sizes, such as 0 from a missing control, falls back
    // to 1.
    s.subdivideDensity = density == T("2x2_") ? 2 : density == T("4x4_") ? 4 : density == T("8x8_") ? 8 : 1;
    s.createTextures = form.checked(T("gtex"));
    s.createElevations = form.checked(T("gelv"));
    s.createWater = form.checked(T("gwtr"));
    s.createNight = form.checked(T("gnit"));
    s.keepExisting = form.checked(T("keep"));
    s.createDistance = form.checked(T("dtex"));
    s.createPod = form.checked(T("mpod"));
    s.pureWater = form.checked(T("pure"));
    // snprintf cuts a path that is too long for the array and still ends it with a zero, so the
    // fixed-size fields cannot overflow.
    std::snprintf(s.textureFile, sizeof s.textureFile, "%s", form.text(T("ipth")).c_str());
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "%s", form.text(T("epth")).c_str());
    std::snprintf(s.waterFile, sizeof s.waterFile, "%s", form.text(T("wpth")).c_str());
    std::snprintf(s.nightFile, sizeof s.nightFile, "%s", form.text(T("npth")).c_str());
    // Asked from the slicing code, as the form has no control for it.
    s.colorDepth = sliceBitsPerPixel();
    return s;
}

// Changes the label only for a file that exists. A null, empty or missing path returns false and
// leaves the old text, and the import uses that result to decide whether to fill in the rest.
bool setCreateSceneryPath(CCreateSceneryControls& form, std::uint32_t label, const char* path) {
    if (!path || !*path || !fileExists("", path)) return false;
    form.setFieldText(label, path);
    return true;
}

// Fills the form from a job file, one half at a time. A half whose file cannot be found is skipped
// and keeps what the form showed before.
void showImportedSliceSettings(CCreateSceneryControls& form, const SSliceSettings& s) {
    if (setCreateSceneryPath(form, T("ipth"), s.textureFile)) {
        form.setChecked(T("gtex"), true);
        // The group is enabled here directly, so the result does not depend on whether setting a
        // tick by code sends a check notice.
        enableTextureGroup(form);
        showCorner(form, s.textureLowerLeft, "illt", "ilns", "illn", "ilew");
        showCorner(form, s.textureUpperRight, "iult", "iuns", "iuln", "iuew");
        // Water and night are nested in the texture part because their boxes are usable only while
        // textures are ticked.
        if (setCreateSceneryPath(form, T("wpth"), s.waterFile)) {
            form.setChecked(T("gwtr"), true);
            form.enable(T("wfil"), true);
            form.enable(T("pure"), true);
        }
        if (setCreateSceneryPath(form, T("npth"), s.nightFile)) {
            form.setChecked(T("gnit"), true);
            form.enable(T("nfil"), true);
            form.enable(T("litc"), true);
        }
    }
    if (setCreateSceneryPath(form, T("epth"), s.elevationFile)) {
        form.setChecked(T("gelv"), true);
        enableElevationGroup(form);
        // Corners and sample counts are shown only along with their file, since they describe how
        // that file lies on the map.
        showCorner(form, s.elevationLowerLeft, "ellt", "elns", "elln", "elew");
        showCorner(form, s.elevationUpperRight, "eult", "euns", "euln", "euew");
        char text[32];
        std::snprintf(text, sizeof text, "%d", s.elevationSamplesX);
        form.setFieldText(T("elvw"), text);
        std::snprintf(text, sizeof text, "%d", s.elevationSamplesY);
        form.setFieldText(T("elvh"), text);
    }
}

// ---- the window ----

CSECreateSceneryWindow::CSECreateSceneryWindow() : CZylWindow("editts2.win") { initCreateSceneryForm(*this); }

CSECreateSceneryWindow::~CSECreateSceneryWindow() {
    // Clears the global only if it still names this window, so the menu can build a new one later.
    if (gCreateSceneryWindow == this) gCreateSceneryWindow = nullptr;
}

// These accessors accept a tag with no component behind it: reading gives false, an empty string
// or 0, and writing does nothing. The form functions rely on this and never check that a control
// exists.
bool CSECreateSceneryWindow::checked(std::uint32_t tag) {
    CComponent* c = findById(tag);
    return c && c->getValue() != 0;
}
void CSECreateSceneryWindow::setChecked(std::uint32_t tag, bool on) {
    if (CComponent* c = findById(tag)) c->setValue(on ? 1 : 0);
}
void CSECreateSceneryWindow::enable(std::uint32_t tag, bool on) { enableChild(tag, on); }
std::string CSECreateSceneryWindow::text(std::uint32_t tag) {
    // The buffer is zeroed first, so a missing component gives an empty string. Longer text is
    // limited to what fits in 256 bytes.
    char buffer[256] = {};
    if (CComponent* c = findById(tag)) c->getText(buffer, sizeof buffer);
    return buffer;
}
void CSECreateSceneryWindow::setFieldText(std::uint32_t tag, const char* value) {
    if (CComponent* c = findById(tag)) c->setText(value);
}
// The value of a choice control is the tag of its chosen item, which is why callers compare it
// with tags such as "nort" or "4x4_".
std::uint32_t CSECreateSceneryWindow::choice(std::uint32_t tag) {
    CComponent* c = findById(tag);
    return c ? static_cast<std::uint32_t>(c->getValue()) : 0;
}
void CSECreateSceneryWindow::setChoice(std::uint32_t tag, std::uint32_t item) {
    if (CComponent* c = findById(tag)) c->setValue(static_cast<int>(item));
}

std::string CSECreateSceneryWindow::browse(const char* title, const char* pattern) {
    // The keyboard queue stays off while the browser runs its own loop.
    if (controlEventManager) controlEventManager->setEnabled(0);
    std::string chosen = defaultBrowser(title, pattern);
    // Must run on the way out whatever was chosen, or the form would be left without keyboard
    // input.
    if (controlEventManager) controlEventManager->setEnabled(1);
    return chosen;
}

// Check notices are tried first, then button actions. Whatever is left goes to the base class, so
// the window's normal handling still works for other controls.
int CSECreateSceneryWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (!source || source == this) return CZylWindow::eventNotice(source, event, data);
    const std::uint32_t tag = source->id;
    if (createSceneryCheckEvent(*this, tag, event)) return 1;
    if (event != kNoticeAction) return CZylWindow::eventNotice(source, event, data);
    if (tag == T("ifil") || tag == T("wfil") || tag == T("nfil") || tag == T("efil")) {
        // Only the elevation button looks for .ras files: the texture, water and night buttons all
        // take .tga.
        const bool raster = tag == T("efil");
        const std::string path = browse(raster ? "Select Elevation (.RAS) file" : "Select Targa (.TGA) file",
                                        raster ? "*.ras" : "*.tga");
        // Each file button has its own path label: "ifil" fills "ipth", "wfil" fills "wpth",
        // "nfil" fills "npth" and "efil" fills "epth".
        const std::uint32_t label = tag == T("ifil") ? T("ipth") : tag == T("wfil") ? T("wpth")
                                    : tag == T("nfil")   ? T("npth")
                                                         : T("epth");
        if (!path.empty()) setCreateSceneryPath(*this, label, path.c_str());
        flushKeyboard();
        return 1;
    }
    if (tag == T("mprt")) {
        const std::string path = browse("Select .TXT import file", "*.txt");
        SSliceSettings imported;
        // The form changes only after a file was chosen and read successfully, so a cancelled or
        // failed import leaves it as it was.
        if (!path.empty() && readSliceJobFile(path.c_str(), imported)) showImportedSliceSettings(*this, imported);
        return 1;
    }
    if (tag == T("okay")) {
        // Hidden before the slicer runs. The fields can still be read, because hiding does not
        // remove the controls.
        show(false);
        runSlicer(createScenerySettings(*this));
        // Called last, after the settings have been read from the window. A replaced closer may do
        // more than hide it, so nothing after this call may use the window.
        gCloser(*this);
        return 1;
    }
    if (tag == T("canc")) {
        gCloser(*this);
        return 1;
    }
    return CZylWindow::eventNotice(source, event, data);
}
