// The vehicle's history file, tail number, flight data recorder and debug graph list.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/statefile.h"
#include "core/base/stream.h"
#include "core/sim/recorder.h"
#include "core/sim/scriptedpath.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "engine/colourdraw.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// The recorder replays the path file alone: what it held before goes.
void loadScriptedPath(CBlackBoxRecorder& recorder, const char* name) {
    // A path file that does not open leaves path as constructed, and the recorder is still reset
    // and filled from it. The inner block closes the stream before the recorder is touched.
    CPath path;
    {
        CPodFileStream stream("path", name, "rt", nullptr, CStream::kTextMode);
        if (stream.isOpen()) path.read(stream);
    }
    // The reset comes before the fill, so packets from an earlier recording do not mix with the
    // path's own.
    recorder.reset();
    path.fillRecorder(recorder);
}

}  // namespace

// Builds the file name from the letters, digits, '-' and '_' of the aircraft id. Dots and slashes
// are dropped, so an id cannot lead out of the folder: "../../etc/passwd" gives "etcpasswd.HST".
// An id with none of these characters gives an empty name, which readHistory and writeHistory take
// as no history.
StringSB CVehicle::historyFileName() const {
    std::string name;
    for (const char* c = aircraftId_.text(); *c; ++c) {
        // std::isalnum is undefined for negative values, so a plain char above 127 must not reach
        // it.
        const auto ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch) || ch == '-' || ch == '_') name += static_cast<char>(ch);
    }
    if (name.empty()) return StringSB();
    name += ".HST";
    return StringSB(name.c_str());
}

// The id must be set before this call, because the file is found through it. Without the user bit,
// a usable name or a file that opens, the vehicle is left as it is.
void CVehicle::readHistory() {
    if (!(gestalt_ & gestalt::user)) return;
    const StringSB name = historyFileName();
    if (name.isEmpty()) return;
    CFileStream stream("AIRCRAFT", name.text(), "rt", "hist", 1, CStream::kTextMode);
    if (!stream.isOpen()) return;
    // A damaged history is set aside unread: the vehicle keeps the state it was given.
    readStateFile(stream, skimObject, [this](CStream& file) { readFrom(file, 0); });
}

void CVehicle::writeHistory() {
    if (!(gestalt_ & gestalt::user)) return;
    // A wreck's broken parts are not carried into the next flight's airplane.
    if (isFrozen()) return;
    const StringSB name = historyFileName();
    if (name.isEmpty()) return;
    // The folder lives in the program folder; the first history makes it.
    if (std::string disk; platform::resolvePath("AIRCRAFT", disk)) platform::makeFolder(disk);
    CReplacingFileStream stream("AIRCRAFT", name.text(), "wt", "hist", 1, CStream::kTextMode);
    if (!stream.isOpen()) {
        reportUnsavedFile((std::string("AIRCRAFT\\") + name.text()).c_str());
        return;
    }
    // The body must stand between bgno and endo: a file cut before its endo counts as damaged in
    // readHistory and is not read.
    stream.writeTag("bgno", "---- BEGIN HISTORY ----");
    stream.indent();
    writeHistoryBody(stream);
    stream.outdent();
    stream.writeTag("endo", "---- END HISTORY ----");
    // A failed commit is reported here, as a failed open is above; the method itself returns
    // nothing to its caller.
    if (!stream.commit()) reportUnsavedFile(stream.getFileName());
}

// Writes the two hour meters and the repair count ahead of the common body, all at the level of
// the surrounding bgno and endo.
void CVehicle::writeHistoryBody(CStream& stream) {
    double hours = 0.0;
    // A meter is written only if the systems have it, so hours is used only after hourMeter has
    // filled it. The meter is looked up in lower case, while the file's tag is in upper case.
    if (systems_ && systems_->hourMeter(makeTag("hobs"), hours)) {
        stream.writeTag("HOBS", "---- Hobbs Meter ----");
        stream.writeDouble(hours);
    }
    if (systems_ && systems_->hourMeter(makeTag("takt"), hours)) {
        stream.writeTag("TAKT", "---- Tach Timer ----");
        stream.writeDouble(hours);
    }
    stream.writeTag("REPR", "---- Repair Count ----");
    stream.writeLong(repairCount_);
    writeBody(stream);
}

// Keeps the id of a user vehicle that has one; an empty id or a vehicle without the user bit gets
// a random one. Then it derives the short call sign, and may shorten the id itself.
void CVehicle::makeTailNumber() {
    if (aircraftId_.isEmpty() || !(gestalt_ & gestalt::user)) {
        int r[5];
        // The draws are made one by one before the formatting, since C++ leaves the evaluation
        // order of function arguments open. Draws of 0, 1, 0, 1, 2 give "N123AB": the digits come
        // from r[2] to r[4], the letters from r[0] and r[1].
        for (int& value : r) value = platform::nextRandom();
        char id[16];
        std::snprintf(id, sizeof id, "%c%d%d%d%c%c", 'N', r[2] % 9 + 1, r[3] % 9 + 1, r[4] % 9 + 1, 'A' + r[0] % 26,
                      'A' + r[1] % 26);
        aircraftId_ = id;
    }
    // The first character and the last three.
    std::string id = aircraftId_.text();
    // "N123AB" gives "N" and "3AB", so "N3AB". An id of up to four characters, such as "N12", is
    // used whole.
    std::string call = id.size() > 4 ? id.substr(0, 1) + id.substr(id.size() - 3) : id;
    // With a make, the leading N goes from both texts: "N123AB" becomes "123AB" and its call sign
    // "3AB", while "G-ABCD" keeps its G. Since historyFileName uses the id, the history's name
    // changes with it.
    if (!make_.isEmpty() && !call.empty() && (call[0] == 'N' || call[0] == 'n')) {
        call.erase(0, 1);
        if (!id.empty()) id.erase(0, 1);
        aircraftId_ = id.c_str();
    }
    shortCallSign_ = call.c_str();
}

void CVehicle::addListPoint(float x, float y) {
    // The return keeps the arrays within their five entries if GTFO comes back.
    if (graphCount_ >= 5) {
        GTFO("Exceeded LIST_LEN");
        return;
    }
    // The A array takes y and the B array takes x, the reverse of the parameter order.
    graphValuesA_[graphCount_] = y;
    graphValuesB_[graphCount_] = x;
    ++graphCount_;
}

void CVehicle::plotGraph() const {
    if (graphPage_ == 1) plotHistory(graphValuesA_, graphValuesB_, graphCount_);
}

// ---- the hour meters ----

CSubsystem* CVehicle::findSubsystem(std::uint32_t type) const {
    return systems_ ? systems_->findSubsystem(type) : nullptr;
}

void CVehicle::setHobbs(double hours) {
    if (systems_) systems_->setHourMeter(makeTag("hobs"), hours);
}

// Returns -1.0 when there are no systems or no such meter, which tells a missing meter from one
// that stands at 0.0.
double CVehicle::getHobbs() const {
    double hours = 0.0;
    return systems_ && systems_->hourMeter(makeTag("hobs"), hours) ? hours : -1.0;
}

void CVehicle::setTach(double hours) {
    if (systems_) systems_->setHourMeter(makeTag("takt"), hours);
}

double CVehicle::getTach() const {
    double hours = 0.0;
    return systems_ && systems_->hourMeter(makeTag("takt"), hours) ? hours : -1.0;
}

// ---- the recorder ----

bool CVehicle::isRecording() const { return recorder_ && recorder_->isRecording(); }

// True as soon as a recorder exists that is not recording, even if it holds no packets.
bool CVehicle::isReplaying() const { return recorder_ && !recorder_->isRecording(); }

// The size counts only on the first call; later calls return the existing recorder and ignore
// bytes.
CBlackBoxRecorder* CVehicle::makeBlackBoxRecorder(std::int32_t bytes) {
    if (!recorder_) recorder_ = new CBlackBoxRecorder(this, bytes);
    return recorder_;
}

// Refills one packet kept by the vehicle and returns a reference to it, so the next call
// overwrites what an earlier caller still refers to.
const CBlackBoxEntry& CVehicle::recorderPacket() {
    auto* packet = dynamic_cast<CBlackBoxBasicEntry*>(recorderPacket_);
    // The cast also fails for a null pointer, so the first call and a packet of another type take
    // the same path; deleting null does nothing.
    if (!packet) {
        delete recorderPacket_;
        recorderPacket_ = packet = new CBlackBoxBasicEntry;
    }
    packet->position = position_;
    packet->position.reserved = 0;
    packet->orientation = getAngularPosition();
    return *packet;
}

// An entry of another type is ignored and the vehicle stays where it is.
void CVehicle::applyRecorderPacket(const CBlackBoxEntry& entry) {
    const auto* packet = dynamic_cast<const CBlackBoxBasicEntry*>(&entry);
    if (!packet) return;
    setPosition(packet->position);
    setOrientation(packet->orientation);
}

// Null or an empty name clears the recorder but keeps it. Otherwise the file is loaded by its
// extension, the vehicle is put at the first packet, and the replay starts.
void CVehicle::setPathFile(const char* name) {
    pathFile_ = name ? name : "";
    if (pathFile_.isEmpty()) {
        if (recorder_) recorder_->reset();
        return;
    }
    std::string upper = pathFile_.text();
    // Only this copy is raised to upper case, for the extension tests; the loaders get the name as
    // it was given.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // ".PTH" must be the last four characters, while ".BBR" may stand anywhere in a name that has
    // no ".PTH".
    if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PTH") == 0)
        loadScriptedPath(*makeBlackBoxRecorder(100000), pathFile_.text());
    else if (upper.find(".BBR") != std::string::npos && upper.find(".PTH") == std::string::npos)
        makeBlackBoxRecorder(100000)->load(pathFile_.text());
    // A name with neither extension creates no recorder, but one that already exists is still
    // rewound and played below.
    if (!recorder_) return;
    recorder_->prepareReplay();
    recorder_->toStart();
    // Taking the packet at time 0 places the vehicle at the start at once, without waiting for the
    // first simulation step.
    if (std::unique_ptr<CBlackBoxEntry> packet = recorder_->advance(0); packet && packet->hasTag("basc")) {
        applyRecorderPacket(*packet);
        syncAfterMove();
    }
    recorder_->play();
}
