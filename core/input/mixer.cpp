/*
 * Reads control-mixer definitions from a tagged stream and turns controller values into totals per
 * channel. The manager collects channels and mixers while reading, and included files add to the
 * same lists. The order of calls is setSender, read, bind, then mix as often as needed: a mixer
 * keeps its message only if a sender was set before reading, and bind sends that message to find
 * the controller. mix clears the totals, lets active mixers add weighted values, then averages the
 * normal ones.
 */
#include "core/input/mixer.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// The position in this table is the axis number stored in a mixer, so AILERON is 3 and TAIL_ROTOR
// is 15. Reordering entries changes the number a name in a file yields.
const char* const kAxisNames[kMixerAxisCount] = {
    "AILERON_TRIM", "ELEVATOR_TRIM", "RUDDER_TRIM",     "AILERON",         "ELEVATOR",        "RUDDER",
    "FLAP",         "SPOILER",       "LAT_CYCLIC_TRIM", "LON_CYCLIC_TRIM", "COLLECTIVE_TRIM", "TAIL_ROTOR_TRIM",
    "LAT_CYCLIC",   "LON_CYCLIC",    "COLLECTIVE",      "TAIL_ROTOR",
};

// Mixer files being read right now, outermost first: a `file` naming one of them again would
// read forever.
std::vector<std::string> filesBeingRead;

// Data file names match in any letter case.
bool sameFileName(const std::string& a, const char* b) {
    // The loop stops at the end of the shorter name, so the last test must find that both ended:
    // "wing" against "wing.mix" stops at i = 4 and fails on b[4].
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

bool isBeingRead(const char* name) {
    for (const std::string& open : filesBeingRead)
        if (sameFileName(open, name)) return true;
    return false;
}

// The sign of the value picks the gain: -0.8 with a negative gain of 0.25 gives -0.2. A NaN fails
// both comparisons and gives 0.
float weighted(double value, const CMixChannel& channel) {
    if (value < 0.0) return static_cast<float>(value * channel.negativeGain);
    if (value > 0.0) return static_cast<float>(value * channel.positiveGain);
    return 0.0f;
}

}  // namespace

const char* mixerAxisName(int axis) { return axis >= 0 && axis < kMixerAxisCount ? kAxisNames[axis] : nullptr; }

int findMixerAxis(const char* name) {
    for (int i = 0; i < kMixerAxisCount; ++i)
        if (std::strcmp(kAxisNames[i], name) == 0) return i;
    return -1;
}

// ---- CMixChannel ----

int CMixChannel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pos%"):
            stream.readFloat(positiveGain);
            return kHandled;
        case makeTag("neg%"):
            stream.readFloat(negativeGain);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// ---- CControlMixer ----

CControlMixer::~CControlMixer() { delete message; }

int CControlMixer::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("chan"): {
            StringSB channelName;
            stream.readString(channelName);
            auto channel = std::make_unique<CMixChannel>(channelName.text());
            // The reference stays valid while the list grows, because the vector moves its
            // pointers and not the channels.
            CMixChannel& added = *channel;
            channels.push_back(std::move(channel));
            added.readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("gnum"):
            stream.readInt(group);
            return kHandled;
        case makeTag("mesg"):
            // Without a sender there is no message; its block is passed over so that the
            // rest of the mixer still reads in step.
            if (sender)
                EventMessage::readSpec(sender, stream, message);
            else
                stream.skipObject();
            return kHandled;
        case makeTag("nabl"):
            stream.readInt(enabled);
            return kHandled;
        case makeTag("nvrt"):
            inverted = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Drops the old responder too, so that a later connect() cannot take a controller from the
// previous handler. controller itself stays as it was until connect() runs.
void CControlMixer::setSender(CEventHandler* handler) {
    sender = handler;
    if (message) {
        message->receiver = handler;
        message->responder = nullptr;
    }
}

void CControlMixer::connect() {
    if (!sender) {
        GTFO("ControlMixer: No Sender assigned");
        return;
    }
    if (!message) {
        GTFO("ControlMixer: No Controller Subsystem message");
        return;
    }
    if (!message->receiver) {
        GTFO("ControlMixer: No Subsystem Message Sender assigned");
        return;
    }
    message->sendAction(kMessageGetData);
    // The cast yields null when nobody answered or when the responder is not a control source.
    controller = dynamic_cast<CMixerControlSource*>(message->responder);
}

// ---- CControlMixerManager ----

CControlMixerManager::~CControlMixerManager() = default;

int CControlMixerManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("chnl"): {
            auto channel = std::make_unique<CChannelInfo>();
            stream.readString(channel->name);
            channels_.push_back(std::move(channel));
            return kHandled;
        }
        case makeTag("file"):
            readIncludedFile(stream);
            return kHandled;
        case makeTag("mixr"): {
            StringSB axisName;
            stream.readString(axisName);
            const int axis = findMixerAxis(axisName.text());
            if (axis < 0) {
                GTFO("ControlMixerManager: Invalid Axis Name");
                // when the program goes on, the block is passed over
                stream.skipObject();
                return kHandled;
            }
            auto mixer = std::make_unique<CControlMixer>(axis);
            CControlMixer& added = *mixer;
            mixers_.push_back(std::move(mixer));
            // The sender has to be in place before the block is read, because a mixer without one
            // skips its mesg block and bind() would then find no message.
            added.setSender(sender_);
            added.readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// fileName_ is overwritten before any check, so it holds the last name met, nested files included,
// even if that file was missing or already being read.
void CControlMixerManager::readIncludedFile(CStream& stream) {
    stream.readString(fileName_);
    const std::string name = fileName_.text();
    if (isBeingRead(name.c_str())) return;
    CPodFileStream file("world", name.c_str(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    // popped however the read ends, a fatal report that throws included
    struct Reading {
        explicit Reading(const std::string& n) { filesBeingRead.push_back(n); }
        ~Reading() { filesBeingRead.pop_back(); }
    } reading(name);
    readFrom(file, 0);
    file.close();
}

void CControlMixerManager::addFileNames(StringList& list) {
    if (fileName_.length() == 0) return;
    CFileStream file("world", fileName_.text(), "rb", "none", 1, CStream::kTextMode);
    if (!file.isOpen()) return;
    file.close();
    StringSB path("world\\");
    path += fileName_;
    list.append(new StringSB(path));
}

// The search goes on after a match, so of two channels with one name the later index is kept. A
// name without a match leaves the index as it was, -1 at first.
void CControlMixerManager::resolveChannels() {
    for (const auto& mixer : mixers_)
        for (const auto& channel : mixer->channels)
            for (std::size_t k = 0; k < channels_.size(); ++k)
                if (channels_[k]->name == channel->name) channel->channel = static_cast<std::int32_t>(k + 1);
}

void CControlMixerManager::bind() {
    for (const auto& mixer : mixers_) mixer->connect();
    resolveChannels();
}

void CControlMixerManager::mix() {
    for (const auto& channel : channels_) {
        channel->scaled = 0.0f;
        channel->normal = 0.0f;
        channel->count = 0;
    }
    const auto channelCount = static_cast<std::int32_t>(channels_.size());
    for (const auto& mixer : mixers_) {
        if (!mixer->isActive()) continue;
        CMixerControlSource* controller = mixer->controller;
        for (const auto& channel : mixer->channels) {
            if (channel->channel < 1 || channel->channel > channelCount) continue;
            float scaled = 0.0f;
            float normal = 0.0f;
            // A mixer without a controller adds 0 but still raises the count, which lowers the
            // average: 0.6 from one mixer and nothing from another gives 0.3.
            if (controller) {
                scaled = weighted(controller->scaledValue(), *channel);
                normal = weighted(controller->normalValue(), *channel);
                // Maps -1..1 to 0..1 after weighting, so a centred control gives 0.5 whatever its
                // gains. Nothing is clamped: 1 with a gain of 2 gives 1.5.
                if (controller->isBipolar()) normal = (normal + 1.0f) * 0.5f;
            }
            CChannelInfo& info = *channels_[static_cast<std::size_t>(channel->channel - 1)];
            info.scaled += scaled;
            info.normal += normal;
            info.count += 1;
        }
    }
    // scaled remains a sum. Skipping counts of 0 and 1 also avoids a division by zero.
    for (const auto& channel : channels_)
        if (channel->count > 1) channel->normal /= static_cast<float>(channel->count);
}

void CControlMixerManager::setSender(CEventHandler* handler) {
    sender_ = handler;
    for (const auto& mixer : mixers_) mixer->setSender(handler);
}

std::int32_t CControlMixerManager::findChannel(const char* channelName) const {
    for (std::size_t k = 0; k < channels_.size(); ++k)
        if (channels_[k]->name == channelName) return static_cast<std::int32_t>(k + 1);
    return -1;
}

// The first mixer of the axis decides, so null means either no such mixer or one without a
// controller.
CMixerControlSource* CControlMixerManager::findMixerController(std::int32_t axis) const {
    for (const auto& mixer : mixers_)
        if (mixer->axis == axis) return mixer->controller;
    return nullptr;
}

// A non-zero flag clears enabled, which switches an inverted mixer on instead of off. Either flag
// value overwrites what an nabl tag set.
void CControlMixerManager::disableGroupOne(int flag) {
    for (const auto& mixer : mixers_)
        if (mixer->group == 1) mixer->enabled = flag ? 0 : 1;
}

// The caller owns the copy. It has no sender and no controllers, so it needs setSender() and then
// bind() before mix() can read a control; the current channel totals are carried over.
CControlMixerManager* CControlMixerManager::clone() const {
    auto* copy = new CControlMixerManager;
    copy->fileName_ = fileName_;
    copy->rudderToAileron_ = rudderToAileron_;
    for (const auto& mixer : mixers_) {
        auto m = std::make_unique<CControlMixer>(mixer->axis);
        m->group = mixer->group;
        m->enabled = mixer->enabled;
        m->inverted = mixer->inverted;
        if (mixer->message) {
            // A mixer deletes its message when destroyed, so the copy needs one of its own.
            m->message = new EventMessage(*mixer->message);
            m->message->responder = nullptr;
        }
        for (const auto& channel : mixer->channels) {
            auto c = std::make_unique<CMixChannel>(channel->name.text());
            c->channel = channel->channel;
            c->positiveGain = channel->positiveGain;
            c->negativeGain = channel->negativeGain;
            m->channels.push_back(std::move(c));
        }
        copy->mixers_.push_back(std::move(m));
    }
    for (const auto& channel : channels_) copy->channels_.push_back(std::make_unique<CChannelInfo>(*channel));
    return copy;
}
