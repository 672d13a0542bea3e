/*
 * Models a fuel network as nodes joined by pipes: cells store fuel, taps take it out, and pumps
 * and heaters act on it on the way. Nodes are read with their pipes as unit ids, and connectPipes
 * must turn those into pointers before any walk. updatePressure then asks upstream and leaves in
 * path_ the pipe to feed from, which draws, transfers and fuel counts follow. State changes travel
 * the other way, downstream, until they mark taps as needing a new solve. The walks count their
 * open calls on a node in pass counters, so that a loop of pipes ends.
 */
#include "core/systems/fuelnetwork.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/sim/simobject.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"

// When 0, taps drop the fuel their engine asks for instead of drawing it. A tap's own steady flow
// is still drawn.
int finiteFuel = 1;

namespace {

constexpr double kLitresPerGallonHour = 13627.512;
// The reciprocal of the constant above, for setting a flow given in litres an hour.
constexpr double kGallonHoursPerLitre = 0.00007338096638623397;

// One line of a node's debug listing.
void addLine(StringList& lines, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line longer than 159 characters is cut to fit the buffer, not overrun.
void addLine(StringList& lines, const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.append(new StringSB(text));
}

// Makes one line such as "Ask: celL,celR". Null entries are skipped, and a list without any ids
// adds no line at all.
void joinUnitIds(const CFuelSubsysList& list, const char* head, StringList& lines) {
    StringSB ids;
    for (const CFuelSubsys* node : list) {
        if (!node) continue;
        if (ids.length() != 0) ids.appendChar(',');
        ids.appendText(node->unitIdText());
    }
    if (ids.length() == 0) return;
    auto* line = new StringSB(head);
    line->append(ids);
    lines.append(line);
}

double messageValue(const EventMessage& message) {
    // Starts at 0 so that the result is defined even when the message stores no value.
    double value = 0.0;
    message.getDoubleValue(value);
    return value;
}

}  // namespace


// ---- the node base ----

CFuelSubsys::CFuelSubsys() { setUnitId(makeTag("fSub")); }

// Before connecting, the pipes are placeholders made and owned here. Afterwards they point to
// other nodes of the network, which must not be deleted with this one.
CFuelSubsys::~CFuelSubsys() {
    if (pipesArePlaceholders_)
        for (CFuelSubsys* pipe : pipes_) delete pipe;
    delete rising_;
    delete falling_;
    delete poll_;
}

// The writeBody methods ask this first and write nothing for any other caller.
bool CFuelSubsys::levelCaller(CStream& stream) { return stream.callerIs("levl"); }

void CFuelSubsys::classSignature(char (&out)[5]) const { tagToString(classTag(), out); }

// Reads one tagged value into its field. Tags the derived classes don't know end up here, and
// those unknown here go on to CStreamableObject. Values are stored raw, without notifying other
// nodes.
int CFuelSubsys::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("actv"):
            stream.readInt(active_);
            return kHandled;
        case makeTag("bPos"):
            stream.readVector(position_);
            return kHandled;
        case makeTag("basP"):
            stream.readFloat(basePressure_);
            return kHandled;
        case makeTag("flow"):
            stream.readFloat(flow_);
            return kHandled;
        case makeTag("fppg"): {
            double poundsPerGallon = 0.0;
            stream.readDouble(poundsPerGallon);
            // The text gives pounds a gallon, but the node keeps the reciprocal: 6 becomes about
            // 0.1667. Code that reports a weight therefore divides by it.
            gallonsPerPound_ = static_cast<float>(1.0 / poundsPerGallon);
            return kHandled;
        }
        // Accepted without reading a value.
        case makeTag("_ui_"):
            return kHandled;
        case makeTag("grad"): {
            StringSB text;
            stream.readString(text);
            // Text names the grade, whereas a message sets it by its number.
            grade_ = parseFuelGrade(text.text());
            return kHandled;
        }
        case makeTag("unId"):
        case makeTag("grou"):
            setUnitId(stream.readCode());
            return kHandled;
        case makeTag("mPol"):
            EventMessage::readSpec(this, stream, poll_);
            return kHandled;
        case makeTag("name"): {
            StringSB text;
            stream.readString(text);
            // An empty name leaves the earlier one in place.
            if (text.length() != 0) name_ = text;
            return kHandled;
        }
        case makeTag("ordr"):
            stream.readInt(order_);
            return kHandled;
        case makeTag("pipe"):
            readPipe(stream);
            return kHandled;
        case makeTag("pres"):
            stream.readFloat(pressure_);
            return kHandled;
        case makeTag("pxy0"):
        case makeTag("pxy1"): {
            EventMessage* message = nullptr;
            EventMessage::readSpec(this, stream, message);
            // The tag's last character tells the two apart: 1 for the rising edge, 0 for the
            // falling one.
            if (tagText[3] == '1')
                addRisingEdgeMessage(message);
            else
                addFallingEdgeMessage(message);
            return kHandled;
        }
        case makeTag("st8t"):
            stream.readInt(state_);
            return kHandled;
        case makeTag("temp"):
            stream.readFloat(temperature_);
            return kHandled;
        case makeTag("xfer"):
            // The tag's presence is the whole setting, with no value after it. writeBody
            // accordingly writes it only when the flag is set.
            transferEnabled_ = 1;
            return kHandled;
        case makeTag("xrFF"):
            stream.readFloat(transferFlow_);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Keeps the pipe as a bare node that carries only the unit id, since the node it names may not
// have been read yet. connectPipes swaps it for the real one.
void CFuelSubsys::readPipe(CStream& stream) {
    StringSB text;
    stream.readString(text);
    // Zero-filled, so an id shorter than four characters is padded with zeros.
    char id[4] = {};
    // A longer text keeps the all-zero id, which no node answers.
    if (text.length() <= 4)
        for (int i = 0; i < text.length(); ++i) id[i] = text.charAt(i);
    auto* placeholder = new CFuelSubsys;
    placeholder->setUnitId(makeTag(id[0], id[1], id[2], id[3]));
    if (!pipesArePlaceholders_) {
        // Pipes read after the network was connected wait for the next connect alone.
        pipesArePlaceholders_ = true;
        // The entries dropped here are nodes this one does not own, so they are not deleted.
        pipes_.clear();
    }
    pipes_.push_back(placeholder);
}

void CFuelSubsys::writeBody(CStream& stream) {
    if (!levelCaller(stream)) return;
    stream.writeTag("temp", "-- Temperature --");
    stream.writeFloat(temperature_);
    stream.writeTag("pres", "-- Pressure (psi) --");
    stream.writeFloat(pressure_);
    stream.writeTag("flow", "-- Fuelflow (gps) --");
    stream.writeFloat(flow_);
    stream.writeTag("st8t", "-- Fuel flow state --");
    stream.writeInt(state_);
    stream.writeTag("actv", "-- Fuel flow through state --");
    stream.writeInt(active_);
    if (transferEnabled_) stream.writeTag("xfer", "-- Transfer Enabled --");
    stream.writeTag("xrFF", "-- Transfer Fuelflow (gps) --");
    stream.writeFloat(transferFlow_);
    stream.writeTag("fppg", "-- Fuel Conversion (Pound Per Gallon) --");
    // Written as pounds a gallon again, the form in which handleTag reads it.
    stream.writeFloat(1.0f / gallonsPerPound_);
    stream.writeTag("grad", "-- Fuel Grade --");
    stream.writeString(StringSB(fuelGradeName(grade_)));
}

// Copies the settings and the present readings, but none of the links to other nodes. The derived
// classes' copyDerived calls this before copying their own fields.
void CFuelSubsys::copyFrom(const CFuelSubsys& other) {
    std::memcpy(unitId_, other.unitId_, sizeof unitId_);
    name_ = other.name_;
    basePressure_ = other.basePressure_;
    pressure_ = other.pressure_;
    flow_ = other.flow_;
    temperature_ = other.temperature_;
    position_ = other.position_;
    state_ = other.state_;
    active_ = other.active_;
    transferEnabled_ = other.transferEnabled_;
    transferFlow_ = other.transferFlow_;
    gallonsPerPound_ = other.gallonsPerPound_;
    order_ = other.order_;
    grade_ = other.grade_;
    // A copy belongs to another network: it keeps the other's pipes as unit ids to connect
    // again, and learns its path and its downstream nodes when its own network connects.
    if (pipesArePlaceholders_)
        for (CFuelSubsys* pipe : pipes_) delete pipe;
    pipes_.clear();
    pipesArePlaceholders_ = true;
    for (const CFuelSubsys* pipe : other.pipes_) {
        auto* placeholder = new CFuelSubsys;
        // A null pipe becomes id 0. Only the id is taken, so it makes no difference whether the
        // other node is connected or still holds placeholders.
        placeholder->setUnitId(pipe ? pipe->unitId() : 0);
        pipes_.push_back(placeholder);
    }
    downstream_.clear();
    path_ = nullptr;
    EventMessage::replaceWithCopy(this, rising_, other.rising_);
    EventMessage::replaceWithCopy(this, falling_, other.falling_);
    EventMessage::replaceWithCopy(this, poll_, other.poll_);
}

CFuelSubsys* CFuelSubsys::clone() const {
    auto* copy = new CFuelSubsys;
    copy->copyFrom(*this);
    return copy;
}

// Takes over the message: the first one given stays in the slot and a later one is deleted, so a
// caller must not use it afterwards.
void CFuelSubsys::keepFirstMessage(EventMessage*& slot, EventMessage* message) {
    if (slot)
        delete message;
    else
        slot = message;
}

void CFuelSubsys::addRisingEdgeMessage(EventMessage* message) { keepFirstMessage(rising_, message); }
void CFuelSubsys::addFallingEdgeMessage(EventMessage* message) { keepFirstMessage(falling_, message); }

// ---- messages ----

int CFuelSubsys::forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (CEventHandler::forwardMessage(id, group, message) == 1) return 1;
    return vehicle_ ? vehicle_->forwardMessage(id, group, message) : message.result;
}

// Answers only messages whose group is this node's unit id. Returns 1 when the message was dealt
// with and 0 when it should go on to others.
int CFuelSubsys::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (group != unitId()) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    switch (id) {
        case makeTag("refr"):
            message.setResponder(this);
            return 1;
        case kMessageGetData:
            // A read never fails: a tag that getData doesn't know, such as st8t, is answered with
            // the node's state. connectPipes relies on this, as its message names no data tag and
            // still needs a responder.
            if (!getData(dataTag, message)) message.replyInt(this, getState());
            return 1;
        case kMessageSetData: {
            const double value = messageValue(message);
            return setData(dataTag, value, message) ? 1 : 0;
        }
        default:
            return 0;
    }
}

bool CFuelSubsys::getData(std::uint32_t dataTag, EventMessage& message) {
    switch (dataTag) {
        // Usable fuel that can be reached from here along the present path, in gallons. The
        // capacity is summed too but not reported.
        case makeTag("aQty"): {
            float capacity = 0.0f;
            message.replyFloat(this, reachableFuel(capacity));
            return true;
        }
        case makeTag("aPct"): {
            float capacity = 0.0f;
            const float fuel = reachableFuel(capacity);
            // With no capacity in reach there is no ratio, so only the responder is set and no
            // number is given.
            if (capacity == 0.0f)
                message.setResponder(this);
            else
                message.replyFloat(this, fuel / capacity);
            return true;
        }
        case makeTag("actv"):
            message.replyInt(this, isActive());
            return true;
        case makeTag("basP"):
            message.replyFloat(this, basePressure_);
            return true;
        case makeTag("flow"):
            message.replyFloat(this, flow_);
            return true;
        case makeTag("gph_"):
            message.replyDouble(this, static_cast<double>(flow_) * 3600.0);
            return true;
        case makeTag("lph_"):
            message.replyDouble(this, static_cast<double>(flow_) * kLitresPerGallonHour);
            return true;
        case makeTag("pph_"):
            // Dividing by gallons a pound turns the flow into pounds: 0.01 gallons a second at 6
            // pounds a gallon is 216 pounds an hour.
            message.replyDouble(this, static_cast<double>(flow_ / gallonsPerPound_) * 3600.0);
            return true;
        case makeTag("fppg"):
            message.replyFloat(this, 1.0f / gallonsPerPound_);
            return true;
        case makeTag("grad"):
            message.replyInt(this, grade_);
            return true;
        case makeTag("ordr"):
            message.replyInt(this, order_);
            return true;
        case makeTag("pres"):
            message.replyFloat(this, pressure_);
            return true;
        case makeTag("temp"):
            message.replyFloat(this, temperature_);
            return true;
        case makeTag("xfer"):
            message.replyInt(this, transferEnabled_);
            return true;
        case makeTag("xrFF"):
            message.replyFloat(this, transferFlow_);
            return true;
        default:
            return false;
    }
}

// Works in two passes: the first rejects unknown tags and replies, the second stores the value.
// The reply repeats the value asked for, even where less is stored, as with a negative xrFF, which
// is kept as 0.
bool CFuelSubsys::setData(std::uint32_t dataTag, double value, EventMessage& message) {
    const auto asFloat = static_cast<float>(value);
    const auto asInt = truncToInt32(value);
    switch (dataTag) {
        case makeTag("actv"):
        case makeTag("basP"):
        case makeTag("flow"):
        case makeTag("gph_"):
        case makeTag("lph_"):
        case makeTag("pph_"):
        case makeTag("fppg"):
        case makeTag("grad"):
        case makeTag("ordr"):
        case makeTag("pres"):
        case makeTag("st8t"):
        case makeTag("temp"):
        case makeTag("xfer"):
        case makeTag("xrFF"):
            message.replyDouble(this, value);
            break;
        default:
            return false;
    }
    switch (dataTag) {
        case makeTag("actv"):
            setActive(asInt);
            break;
        case makeTag("basP"):
            setBasePressure(asFloat);
            break;
        case makeTag("flow"):
            setFlow(asFloat);
            break;
        case makeTag("gph_"):
            // The three hourly units are brought back to gallons a second, the unit flow_ is kept
            // in: 36 gallons an hour become 0.01.
            setFlow(static_cast<float>(value / 3600.0));
            break;
        case makeTag("lph_"):
            setFlow(static_cast<float>(value * kGallonHoursPerLitre));
            break;
        case makeTag("pph_"):
            setFlow(static_cast<float>(value * gallonsPerPound_ / 3600.0));
            break;
        case makeTag("fppg"):
            // Set as pounds a gallon and kept as the reciprocal, as in handleTag.
            gallonsPerPound_ = static_cast<float>(1.0 / value);
            break;
        case makeTag("grad"):
            grade_ = asInt;
            break;
        case makeTag("ordr"):
            order_ = asInt;
            break;
        case makeTag("pres"):
            setPressure(asFloat);
            break;
        case makeTag("st8t"):
            setState(asInt);
            break;
        case makeTag("temp"):
            setTemperature(asFloat);
            break;
        case makeTag("xfer"):
            transferEnabled_ = asInt;
            break;
        case makeTag("xrFF"):
            transferFlow_ = value > 0.0 ? asFloat : 0.0f;
            break;
        default:
            break;
    }
    return true;
}

// ---- the walks ----

void CFuelSubsys::setState(int state) {
    // Without a change nothing is sent, which spares the taps a needless solve when a cell's
    // quantity moves but its state does not.
    if (state == state_) return;
    state_ = state;
    notifyDownstream();
}

// Carries a change down towards the taps, whose override marks them for a new solve. The other
// nodes merely pass it on.
void CFuelSubsys::notifyDownstream() {
    // k is the number of calls now open on this node. With three downstream nodes the first call
    // visits 1 to 3, and one that comes back round a loop visits only 2 and 3. Each round has one
    // less to visit, so the walk ends.
    const int k = ++notifyPass_;
    for (std::size_t i = static_cast<std::size_t>(k); i <= downstream_.size(); ++i)
        downstream_[i - 1]->notifyDownstream();
    --notifyPass_;
}

void CFuelSubsys::sendEdgeMessage(EventMessage* message) {
    if (!message) return;
    message->readOnly = 1;
    message->request(kMessageSetData);
}

// Acts on a change only, so an edge message goes out once per change and not with every solve.
void CFuelSubsys::setActive(int active) {
    if (active == active_) return;
    active_ = active;
    // The message follows the node's state, not the new activity.
    sendEdgeMessage(getState() ? rising_ : falling_);
}

// Solves this node by asking its pipes upstream first, then leaves its pressure, path and activity
// set. Returns the pressure the node offers to the one that asked. Draws and transfers use the
// path found here until the next solve or rotation.
float CFuelSubsys::updatePressure() {
    needsSolve_ = 0;
    // A node that is off blocks the walk: nothing upstream is asked, and what lay beyond it is no
    // longer reachable through it.
    if (!getState()) {
        setPressure(0.0f);
        path_ = nullptr;
        setActive(0);
        return 0.0f;
    }
    float result = 0.0f;
    if (pipes_.empty()) {
        setPressure(0.0f);
        path_ = nullptr;
        result = sourcePressure();
        setPressure(result);
    } else {
        // Counts open calls as in notifyDownstream, here to pick the first pipe to ask, so that a
        // loop of pipes runs out of pipes to follow.
        const int k = ++solvePass_;
        const auto n = static_cast<int>(pipes_.size());
        // A call that comes back once the pipes are used up keeps the path found so far.
        if (k <= n) {
            setPressure(0.0f);
            path_ = nullptr;
        }
        // Below zero, so that a pipe offering a pressure of 0 still counts as the best so far.
        float best = -1.0f;
        for (int i = k; i <= n; ++i) {
            CFuelSubsys* pipe = pipes_[static_cast<std::size_t>(i - 1)];
            // A pipe that is off is passed over and keeps the readings of its own last solve.
            if (!pipe->getState()) continue;
            const float p = pipe->updatePressure();
            // While no path is chosen the next pipe on takes it, whatever its pressure.
            if (p > best || !path_) {
                best = p;
                // An inactive pipe can't feed, so it leaves the path open for the next one. If an
                // inactive pipe gives 5 and an active one after it gives 3, the second is taken
                // and best drops to 3. On equal pressures the earlier pipe stays.
                path_ = pipe->isActive() ? pipe : nullptr;
            }
        }
        --solvePass_;
        // Asked only after the path is chosen, because a pump adds its pressure only when it has
        // an active path.
        const float source = sourcePressure();
        result = source > best ? source : best;
        setPressure(result);
    }
    setActive(getState() && hasActivePath() ? 1 : 0);
    return result;
}

// Takes fuel through the chosen path and returns above 0 while the supply holds. The amount goes
// up unchanged until a cell takes it from its own quantity.
int CFuelSubsys::draw(float gallons) {
    const int entry = drawPass_++;
    int result = 0;
    // Only the outermost call follows the path. One that comes back round a loop would otherwise
    // never end.
    if (path_ && entry == 0) {
        result = path_->draw(gallons);
        rotatePath();
    } else {
        // With no path to follow, nothing is taken and the node's state alone is the answer.
        result = getState() ? 1 : 0;
    }
    --drawPass_;
    // A failed draw leaves no pressure here until the next solve.
    if (result < 1) setPressure(0.0f);
    return result;
}

// Climbs past nodes without fuel to the first cell on the path, which then draws from its own path
// and not from itself.
int CFuelSubsys::drawFromPath(float gallons) { return path_ ? path_->drawFromPath(gallons) : 0; }

// Moves to the next pipe of equal pressure after a draw, so that equal sources empty evenly. With
// A, B and C all at 3 the draws go A, B, C and then A again. A pipe at any other pressure is
// skipped, as is one that is off or has no active path.
void CFuelSubsys::rotatePath() {
    if (!path_ || pipes_.size() < 2) return;
    const std::size_t n = pipes_.size();
    std::size_t current = 0;
    while (current < n && pipes_[current] != path_) ++current;
    // The path is not among the pipes, so there is no place to go on from.
    if (current == n) return;
    for (std::size_t step = 1; step < n; ++step) {
        CFuelSubsys* pipe = pipes_[(current + step) % n];
        if (!pipe->getState() || !pipe->hasActivePath() || pipe->pressure_ != path_->pressure_) continue;
        path_ = pipe->isActive() ? pipe : nullptr;
        return;
    }
}

// Adds to capacity instead of setting it, so the outermost caller must start it at 0. A node
// without a path, or one met again in a loop, adds nothing.
float CFuelSubsys::reachableFuel(float& capacity) {
    const int entry = reachPass_++;
    const float result = path_ && entry == 0 ? path_->reachableFuel(capacity) : 0.0f;
    --reachPass_;
    return result;
}

// Offers fuel to the nodes further down and lowers gallons by what they take, so a later branch
// gets only what earlier ones left. Only nodes fed through this one are asked.
void CFuelSubsys::acceptTransfer(float& gallons) {
    const int k = ++transferPass_;
    for (std::size_t i = static_cast<std::size_t>(k); i <= downstream_.size(); ++i) {
        CFuelSubsys* node = downstream_[i - 1];
        if (node->path_ == this) node->acceptTransfer(gallons);
    }
    --transferPass_;
}

// Starts a transfer at this node. Its fuel goes to the branches whose path leads here, and what
// they take is drawn from this node.
void CFuelSubsys::pushTransfer(float gallons) {
    const int k = ++transferPass_;
    for (std::size_t i = static_cast<std::size_t>(k); i <= downstream_.size(); ++i) {
        CFuelSubsys* node = downstream_[i - 1];
        if (node->path_ != this) continue;
        // Every branch is offered the whole amount; what it took comes from here.
        float left = gallons;
        node->acceptTransfer(left);
        // With 5 gallons offered and 3 left over, 2 are drawn. A branch that took nothing causes
        // no draw.
        if (left >= 0.0f && left < gallons) draw(gallons - left);
    }
    --transferPass_;
}

// Runs the transfer first and the poll after it, so a state that the poll changes affects
// transfers only from the next slice.
void CFuelSubsys::timeSlice(float dt) {
    if (transferEnabled_) {
        const float amount = transferFlow_ * dt;
        float capacity = 0.0f;
        const float available = reachableFuel(capacity);
        // Never offers more than can be reached: a flow of 2 gallons a second over half a second
        // asks for 1 gallon, but only 0.4 go out when that is all there is.
        pushTransfer(amount < available ? amount : available);
    }
    if (poll_) {
        poll_->request(kMessageGetData);
        // Virtual, since the polled value means the state for most nodes but the switch of a pump
        // or heater.
        pollMessage();
    }
}

// Needs poll_ to be set. Returns false while nobody has answered the poll, so that the caller
// leaves its setting alone instead of taking it as 0.
bool CFuelSubsys::polledValue(std::int32_t& value) const {
    if (!poll_->responder) return false;
    value = 0;
    poll_->getIntConverted(value);
    return true;
}

void CFuelSubsys::pollMessage() {
    std::int32_t value = 0;
    if (polledValue(value)) setState(value);
}

// Replaces each placeholder by the node that answers to its unit id, and enters this node in that
// one's downstream list. A second call does nothing until new pipes have been read.
void CFuelSubsys::connectPipes() {
    if (!pipesArePlaceholders_) return;
    path_ = nullptr;
    bool anyEmpty = false;
    for (CFuelSubsys*& entry : pipes_) {
        EventMessage message(this);
        // The id has to be taken before the placeholder is deleted below.
        message.group = entry->unitId();
        message.sendAction(kMessageGetData);
        delete entry;
        // Null when nobody answered, or when the one who did is not a fuel node.
        entry = dynamic_cast<CFuelSubsys*>(message.responder);
        if (entry)
            entry->addDownstream(this);
        else
            anyEmpty = true;
    }
    // From here on the destructor must leave the pipes alone, as they now belong to others.
    pipesArePlaceholders_ = false;
    // The walks use pipes without a null check, so unanswered ones are removed. The rest keep
    // their order, which settles ties and the rotation.
    if (anyEmpty) std::erase(pipes_, nullptr);
}

void CFuelSubsys::addBaseDebugLines(StringList& lines) {
    addLine(lines, "UnitId: %s", unitId_);
    addLine(lines, "State: %d", getState() ? 1 : 0);
    addLine(lines, "Active: %d", isActive() ? 1 : 0);
    addLine(lines, "Pressure: %f", static_cast<double>(pressure_));
    addLine(lines, "Fuelflow: %f", static_cast<double>(flow_));
    addLine(lines, "Temperature: %f", static_cast<double>(temperature_));
    if (path_)
        addLine(lines, "Path: %s", path_->unitId_);
    else
        addLine(lines, "Path: None");
    printDownstream(lines);
    printPipes(lines);
}

void CFuelSubsys::printDebug(StringList& lines) { addBaseDebugLines(lines); }
void CFuelSubsys::printDownstream(StringList& lines) const { joinUnitIds(downstream_, "Tell: ", lines); }
void CFuelSubsys::printPipes(StringList& lines) const {
    // Placeholders are not listed, as they are not connected to anything yet.
    if (!pipesArePlaceholders_) joinUnitIds(pipes_, "Ask: ", lines);
}

// ---- cells ----

CFuelCell::CFuelCell() { setUnitId(makeTag("fCel")); }

CFuelCell::~CFuelCell() { delete pressureTable_; }

// Quantity and capacity are stored as read, so their tags may come in either order. readFinished
// applies the limits.
int CFuelCell::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("PvsQ"):
            // A repeated tag replaces the table read before.
            delete pressureTable_;
            pressureTable_ = new CTable;
            pressureTable_->readFrom(stream, 1);
            return kHandled;
        case makeTag("fcap"):
        case makeTag("cap_"):
            stream.readFloat(capacity_);
            return kHandled;
        case makeTag("fqty"):
        case makeTag("qty_"):
            stream.readFloat(quantity_);
            return kHandled;
        case makeTag("nUse"):
            stream.readFloat(unusable_);
            return kHandled;
        case makeTag("nXfr"):
            rejectTransfer_ = 1;
            return kHandled;
        case makeTag("nfdp"):
            notForDisplay_ = 1;
            return kHandled;
        default:
            return CFuelSubsys::handleTag(tagText, stream);
    }
}

void CFuelCell::writeBody(CStream& stream) {
    CFuelSubsys::writeBody(stream);
    // Asked again, because the return in the base method ends only that method.
    if (!levelCaller(stream)) return;
    stream.writeTag("qty_", "-- Quantity (gallons) --");
    stream.writeFloat(quantity_);
    stream.writeTag("cap_", "-- Capacity (gallons) --");
    stream.writeFloat(capacity_);
    stream.writeTag("nUse", "-- Unusable (gallons) --");
    stream.writeFloat(unusable_);
    if (rejectTransfer_) stream.writeTag("nXfr", "-- Reject Transfer --");
    if (notForDisplay_) stream.writeTag("nfdp", "-- Not for Display Purposes --");
}

// Capacity goes first because it limits the quantity. Setting the quantity also sets the state, so
// a cell read in with nothing usable is off whatever its text gave as the state.
void CFuelCell::readFinished() {
    setCapacity(capacity_);
    setQuantity(quantity_);
}

void CFuelCell::prepare() {
    if (pressureTable_ && !pressureTable_->isPrepared()) pressureTable_->prepare();
}

// The table is cloned, since each cell deletes its own. Quantity and state are copied as they
// stand, without applying the limits again.
void CFuelCell::copyDerived(const CFuelCell& other) {
    copyFrom(other);
    quantity_ = other.quantity_;
    capacity_ = other.capacity_;
    unusable_ = other.unusable_;
    rejectTransfer_ = other.rejectTransfer_;
    notForDisplay_ = other.notForDisplay_;
    delete pressureTable_;
    pressureTable_ = other.pressureTable_ ? other.pressureTable_->clone() : nullptr;
}

CFuelSubsys* CFuelCell::clone() const {
    auto* copy = new CFuelCell;
    copy->copyDerived(*this);
    return copy;
}

// Keeps the quantity from the unusable amount up to the capacity, and the cell on only while it
// has usable fuel. With 1 unusable and a capacity of 20, asking for 0.5 gives 1 and turns the cell
// off, while 25 gives 20. Emptying or refilling thus notifies the taps through setState.
void CFuelCell::setQuantity(float x) {
    quantity_ = x < unusable_ ? unusable_ : (x < capacity_ ? x : capacity_);
    setState(quantity_ > unusable_ ? 1 : 0);
}

// The table adds a pressure that depends on the quantity, so a cell's pressure can change as it
// drains.
float CFuelCell::sourcePressure() {
    float p = basePressure_;
    if (pressureTable_) p += static_cast<float>(pressureTable_->lookup(quantity_));
    return p;
}

// Returns 0 once the cell is down to its unusable fuel, which makes the tap at the end solve for
// another path.
int CFuelCell::draw(float gallons) {
    const int entry = drawPass_++;
    int result = 0;
    // An upper source at least as strong as this cell supplies the draw.
    if (path_ && entry == 0 && path_->pressure() >= pressure_) {
        result = drawFromPath(gallons);
        rotatePath();
    } else {
        // Drawing 4 gallons from 5 with 1 unusable takes the last of it: the pressure drops to 0,
        // the quantity stops at 1, the state goes off and the result is 0.
        if (quantity_ - unusable_ <= gallons) setPressure(0.0f);
        setQuantity(quantity_ - gallons);
        result = getState();
    }
    --drawPass_;
    return result;
}

// Ends the climb that the base method starts. The cell itself is passed by, and the node above it
// makes an ordinary draw.
int CFuelCell::drawFromPath(float gallons) { return path_ ? path_->draw(gallons) : 0; }

// Counts usable fuel but whole capacities. A cell of 20 holding 5 with 1 unusable, fed by a full
// one of 10 with none unusable, gives 14 gallons and adds 30 to the capacity.
float CFuelCell::reachableFuel(float& capacity) {
    float fuel = quantity_ - unusable_;
    const int entry = reachPass_++;
    if (path_ && entry == 0) fuel += path_->reachableFuel(capacity);
    --reachPass_;
    capacity += capacity_;
    return fuel;
}

void CFuelCell::acceptTransfer(float& gallons) {
    // Cells further down are served first, so this one takes only what they leave.
    CFuelSubsys::acceptTransfer(gallons);
    if (rejectTransfer_ || !(gallons > 0.0f)) return;
    const float room = capacity_ - quantity_;
    // A cell holding 18 of 20 gallons takes 2 of the 10 offered and leaves 8 for the next node.
    if (gallons > room) {
        setQuantity(quantity_ + room);
        gallons -= room;
    } else {
        setQuantity(quantity_ + gallons);
        gallons = 0.0f;
    }
}

void CFuelCell::printDebug(StringList& lines) {
    lines.append(new StringSB("FuelCell"));
    addBaseDebugLines(lines);
    addLine(lines, "Qyt: %f", static_cast<double>(quantity_));
    addLine(lines, "Cap: %f", static_cast<double>(capacity_));
    addLine(lines, "Use: %f", static_cast<double>(unusable_));
}

bool CFuelCell::getData(std::uint32_t dataTag, EventMessage& message) {
    switch (dataTag) {
        case makeTag("cap_"):
        case makeTag("fcap"):
            message.replyFloat(this, capacity_);
            return true;
        case makeTag("fqty"):
        case makeTag("qty_"):
            message.replyFloat(this, quantity_);
            return true;
        case makeTag("nUse"):
            message.replyFloat(this, unusable_);
            return true;
        // A cell without capacity is empty rather than a division by zero.
        case makeTag("fPct"):
            message.replyFloat(this, capacity_ != 0.0f ? quantity_ / capacity_ * 100.0f : 0.0f);
            return true;
        case makeTag("fRat"):
            message.replyFloat(this, capacity_ != 0.0f ? quantity_ / capacity_ : 0.0f);
            return true;
        case makeTag("wcap"):
            // Weights are worked out from gallons when asked for: 20 gallons at 6 pounds each read
            // as 120.
            message.replyFloat(this, capacity_ / gallonsPerPound_);
            return true;
        case makeTag("wqty"):
            message.replyFloat(this, quantity_ / gallonsPerPound_);
            return true;
        case makeTag("nXfr"):
            message.replyInt(this, rejectTransfer_);
            return true;
        default:
            return CFuelSubsys::getData(dataTag, message);
    }
}

// Quantity and capacity tags reply with what the cell holds after its limits, not with the value
// asked for. A sender can thus see that a quantity was cut.
bool CFuelCell::setData(std::uint32_t dataTag, double value, EventMessage& message) {
    const auto asFloat = static_cast<float>(value);
    switch (dataTag) {
        case makeTag("cap_"):
        case makeTag("fcap"):
            setCapacity(asFloat);
            message.replyFloat(this, capacity_);
            return true;
        case makeTag("fqty"):
        case makeTag("qty_"):
            setQuantity(asFloat);
            message.replyFloat(this, quantity_);
            return true;
        case makeTag("fPct"):
            // 50 percent of a 20-gallon cell sets 10 gallons, still subject to the limits.
            setQuantity(static_cast<float>(capacity_ * value * 0.01));
            message.replyFloat(this, capacity_ != 0.0f ? quantity_ / capacity_ * 100.0f : 0.0f);
            return true;
        case makeTag("fRat"):
            setQuantity(static_cast<float>(capacity_ * value));
            message.replyFloat(this, capacity_ != 0.0f ? quantity_ / capacity_ : 0.0f);
            return true;
        case makeTag("wcap"):
            setCapacity(static_cast<float>(value * gallonsPerPound_));
            message.replyFloat(this, capacity_ / gallonsPerPound_);
            return true;
        case makeTag("wqty"):
            setQuantity(static_cast<float>(value * gallonsPerPound_));
            message.replyFloat(this, quantity_ / gallonsPerPound_);
            return true;
        case makeTag("nUse"):
            message.replyDouble(this, value);
            setUnusable(asFloat);
            return true;
        case makeTag("nXfr"):
            rejectTransfer_ = truncToInt32(value);
            message.replyInt(this, rejectTransfer_);
            return true;
        default:
            return CFuelSubsys::setData(dataTag, value, message);
    }
}

// ---- taps ----

CFuelTap::CFuelTap() { setUnitId(makeTag("fTap")); }

int CFuelTap::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("stFF"):
            stream.readFloat(tapFlow_);
            // The steady flow is also the flow reported from the start, before any slice has run.
            setFlow(tapFlow_);
            return kHandled;
        case makeTag("eNum"):
            stream.readInt(engineIndex_);
            return kHandled;
        case makeTag("gUse"):
            stream.readFloat(fuelUsed_);
            return kHandled;
        case makeTag("sumf"):
            stream.readFloat(drawIncrement_);
            return kHandled;
        default:
            return CFuelSubsys::handleTag(tagText, stream);
    }
}

void CFuelTap::writeBody(CStream& stream) {
    CFuelSubsys::writeBody(stream);
    if (!levelCaller(stream)) return;
    stream.writeTag("stFF", "-- Tap Fuelflow (gallons per second) --");
    stream.writeFloat(tapFlow_);
    stream.writeTag("eNum", "-- Associated Engine Index --");
    stream.writeInt(engineIndex_);
    stream.writeTag("sumf", "-- Accumulated Fuel (gallons) --");
    stream.writeFloat(drawIncrement_);
    stream.writeTag("gUse", "-- Accumulated Fuel (gallons) --");
    stream.writeFloat(fuelUsed_);
}

// Also registers the tap with the engine of its index, so that the engine can report its fuel flow
// here. This is repeated on each call, even when the pipes were connected before.
void CFuelTap::connectPipes() {
    CFuelSubsys::connectPipes();
    if (!vehicle_) return;
    if (CEngineManagerLink* engines = vehicleLink().engineManager(vehicle_))
        engines->attachEngineFuelTap(engineIndex_, this);
}

// The sums behind the listing's average flow are not copied.
void CFuelTap::copyDerived(const CFuelTap& other) {
    copyFrom(other);
    tapFlow_ = other.tapFlow_;
    engineIndex_ = other.engineIndex_;
    drawIncrement_ = other.drawIncrement_;
    fuelUsed_ = other.fuelUsed_;
}

CFuelSubsys* CFuelTap::clone() const {
    auto* copy = new CFuelTap;
    copy->copyDerived(*this);
    return copy;
}

// Notes the engine's demand without drawing it yet: 0.6 pounds a second at 6 pounds a gallon is
// 0.1 gallons a second, and over 0.05 seconds it adds 0.005 gallons. Several calls may add up
// before the next slice draws them all.
void CFuelTap::setFuelFlow(double poundsPerSecond, double dt) {
    setFlow(static_cast<float>(poundsPerSecond * gallonsPerPound_));
    if (finiteFuel != 0)
        drawIncrement_ += static_cast<float>(flow_ * dt);
    else
        drawIncrement_ = 0.0f;
}

// Without a path the answer is 0, unlike the base node, which answers with its state.
int CFuelTap::draw(float gallons) {
    // A tap holds no fuel. The pass counter ends a cycle made of taps alone.
    const int entry = drawPass_++;
    int result = 0;
    if (path_ && entry == 0) {
        result = path_->draw(gallons);
        rotatePath();
    }
    --drawPass_;
    return result;
}

void CFuelTap::notifyDownstream() {
    CFuelSubsys::notifyDownstream();
    // Stays set until updatePressure clears it.
    needsSolve_ = 1;
}

// Draws what has gathered since the last slice: first the engine's demand, then the tap's own
// steady flow.
void CFuelTap::timeSlice(float dt) {
    // Runs before the activity check, so transfers and polls go on for an inactive tap too.
    CFuelSubsys::timeSlice(dt);
    if (!isActive()) {
        // An inactive tap reports no flow, whatever the engine asked for last.
        setFlow(0.0f);
        return;
    }
    int ok = 1;
    if (drawIncrement_ > 0.0f) {
        drawSum_ += drawIncrement_;
        drawTime_ += dt;
        ok = draw(drawIncrement_);
        fuelUsed_ += drawIncrement_;
        drawIncrement_ = 0.0f;
    }
    if (tapFlow_ > 0.0f) {
        const float amount = tapFlow_ * dt;
        ok = draw(amount);
        fuelUsed_ += amount;
    }
    // The source has run dry, so another path is looked for now and the next slice can already
    // draw from it.
    if (!ok) updatePressure();
}

void CFuelTap::printDebug(StringList& lines) {
    lines.append(new StringSB("FuelTap"));
    addBaseDebugLines(lines);
    addLine(lines, "Engine: %d", engineIndex_);
    addLine(lines, "Fuelflow: %f", static_cast<double>(tapFlow_));
    addLine(lines, "Inc: %f", static_cast<double>(drawIncrement_));
    addLine(lines, "Sum: %f", static_cast<double>(drawSum_));
    addLine(lines, "Aff: %f", static_cast<double>(drawSum_ / drawTime_));
}

bool CFuelTap::getData(std::uint32_t dataTag, EventMessage& message) {
    switch (dataTag) {
        case makeTag("eNum"):
            message.replyInt(this, engineIndex_);
            return true;
        case makeTag("gUse"):
            message.replyFloat(this, fuelUsed_);
            return true;
        case makeTag("pUse"):
            // Fuel used is kept in gallons and turned into pounds here: 10 gallons at 6 pounds a
            // gallon read as 60.
            message.replyFloat(this, fuelUsed_ / gallonsPerPound_);
            return true;
        case makeTag("stFF"):
            message.replyFloat(this, tapFlow_);
            return true;
        case makeTag("sumf"):
            message.replyFloat(this, drawIncrement_);
            return true;
        default:
            return CFuelSubsys::getData(dataTag, message);
    }
}

bool CFuelTap::setData(std::uint32_t dataTag, double value, EventMessage& message) {
    const auto asFloat = static_cast<float>(value);
    switch (dataTag) {
        case makeTag("eNum"):
            engineIndex_ = truncToInt32(value);
            message.replyInt(this, engineIndex_);
            return true;
        case makeTag("gUse"):
            fuelUsed_ = asFloat;
            message.replyFloat(this, fuelUsed_);
            return true;
        case makeTag("pUse"):
            fuelUsed_ = static_cast<float>(value * gallonsPerPound_);
            message.replyDouble(this, value);
            return true;
        case makeTag("rset"):
            // Clears the count of fuel used, whatever value came with the message.
            fuelUsed_ = 0.0f;
            message.replyInt(this, truncToInt32(value));
            return true;
        case makeTag("stFF"):
            tapFlow_ = asFloat;
            setFlow(tapFlow_);
            message.replyFloat(this, tapFlow_);
            return true;
        case makeTag("sumf"):
            drawIncrement_ = asFloat;
            message.replyFloat(this, drawIncrement_);
            return true;
        default:
            return CFuelSubsys::setData(dataTag, value, message);
    }
}

// ---- pumps ----

CFuelPumper::CFuelPumper() { setUnitId(makeTag("fPmp")); }

int CFuelPumper::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("nabl"):
            pumpOn_ = 1;
            return kHandled;
        case makeTag("pass"):
            bypassAllowed_ = 1;
            return kHandled;
        case makeTag("setP"):
            stream.readFloat(pumpPressure_);
            return kHandled;
        default:
            return CFuelSubsys::handleTag(tagText, stream);
    }
}

void CFuelPumper::writeBody(CStream& stream) {
    CFuelSubsys::writeBody(stream);
    if (!levelCaller(stream)) return;
    stream.writeTag("setP", "-- Pump Pressure (psi) --");
    stream.writeFloat(pumpPressure_);
    if (bypassAllowed_) stream.writeTag("pass", "-- Fuel Bypass Allowed --");
    if (pumpOn_) stream.writeTag("nabl", "-- Fuel Pump is On --");
}

// A pump without bypass that is read in as on must also have its state on, or getState would keep
// it shut.
void CFuelPumper::readFinished() {
    if (!pumpOn_) return;
    pumpOn_ = 1;
    if (!bypassAllowed_) setState(1);
    notifyDownstream();
}

void CFuelPumper::copyDerived(const CFuelPumper& other) {
    copyFrom(other);
    pumpPressure_ = other.pumpPressure_;
    bypassAllowed_ = other.bypassAllowed_;
    pumpOn_ = other.pumpOn_;
}

CFuelSubsys* CFuelPumper::clone() const {
    auto* copy = new CFuelPumper;
    copy->copyDerived(*this);
    return copy;
}

// An unpowered pump still lets fuel through when bypass is allowed. With neither, it blocks the
// line like a closed valve.
int CFuelPumper::getState() const { return state_ && (pumpOn_ || bypassAllowed_) ? 1 : 0; }

// A running pump raises the pressure only when it is fed. With 2 from upstream and a pump pressure
// of 20 the node ends at 20; switched off with bypass and no base pressure, it passes the 2 on.
float CFuelPumper::sourcePressure() {
    const float base = basePressure_;
    if (pumpOn_ && hasActivePath()) return base > pumpPressure_ ? base : pumpPressure_;
    return base;
}

// Without bypass the pump's state follows its switch. With bypass the state stays, yet the
// pressure changes, so the nodes below are told in either case.
void CFuelPumper::switchPump(std::int32_t on) {
    pumpOn_ = on;
    if (!bypassAllowed_) setState(on);
    notifyDownstream();
}

void CFuelPumper::pollMessage() {
    std::int32_t value = 0;
    // Compares first, so that a poll that keeps giving the same value does not cause a solve in
    // each slice.
    if (polledValue(value) && value != pumpOn_) switchPump(value);
}

void CFuelPumper::printDebug(StringList& lines) {
    lines.append(new StringSB("FuelPumper"));
    addBaseDebugLines(lines);
    addLine(lines, "PumpPressure: %f", static_cast<double>(pumpPressure_));
    addLine(lines, "Bypass: %d", bypassAllowed_);
    addLine(lines, "PumpOn: %d", pumpOn_);
}

bool CFuelPumper::getData(std::uint32_t dataTag, EventMessage& message) {
    switch (dataTag) {
        case makeTag("nabl"):
            message.replyInt(this, pumpOn_);
            return true;
        case makeTag("pass"):
            message.replyInt(this, bypassAllowed_);
            return true;
        case makeTag("setP"):
            message.replyFloat(this, pumpPressure_);
            return true;
        default:
            return CFuelSubsys::getData(dataTag, message);
    }
}

bool CFuelPumper::setData(std::uint32_t dataTag, double value, EventMessage& message) {
    const auto asInt = truncToInt32(value);
    switch (dataTag) {
        case makeTag("nabl"):
            message.replyInt(this, asInt);
            // Setting the value the pump already has changes nothing and tells nobody.
            if (asInt != pumpOn_) switchPump(asInt);
            return true;
        case makeTag("pass"):
            bypassAllowed_ = asInt != 0 ? 1 : 0;
            message.replyInt(this, bypassAllowed_);
            return true;
        case makeTag("setP"):
            pumpPressure_ = static_cast<float>(value);
            message.replyFloat(this, pumpPressure_);
            return true;
        default:
            return CFuelSubsys::setData(dataTag, value, message);
    }
}

// ---- heaters ----

CFuelHeater::CFuelHeater() { setUnitId(makeTag("fHtr")); }

int CFuelHeater::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // Both unit tags set one flag between them, so the last one read counts.
        case makeTag("degC"):
            celsius_ = 1;
            return kHandled;
        case makeTag("degF"):
            celsius_ = 0;
            return kHandled;
        case makeTag("nabl"):
            heaterOn_ = 1;
            return kHandled;
        case makeTag("rate"):
            stream.readFloat(heatingRate_);
            return kHandled;
        case makeTag("setT"):
            stream.readFloat(targetTemperature_);
            return kHandled;
        default:
            return CFuelSubsys::handleTag(tagText, stream);
    }
}

void CFuelHeater::writeBody(CStream& stream) {
    CFuelSubsys::writeBody(stream);
    if (!levelCaller(stream)) return;
    stream.writeTag("setT", "-- Target Temperature --");
    stream.writeFloat(targetTemperature_);
    stream.writeTag("rate", "-- Heating Rate --");
    stream.writeFloat(heatingRate_);
    if (celsius_)
        stream.writeTag("degC", "-- Temperature in Celsius --");
    else
        stream.writeTag("degF", "-- Temperature in Fahrenheit --");
    if (heaterOn_) stream.writeTag("nabl", "-- Heater is On --");
}

void CFuelHeater::readFinished() {
    if (heaterOn_) heaterOn_ = 1;
}

void CFuelHeater::copyDerived(const CFuelHeater& other) {
    copyFrom(other);
    targetTemperature_ = other.targetTemperature_;
    heatingRate_ = other.heatingRate_;
    heaterOn_ = other.heaterOn_;
    celsius_ = other.celsius_;
}

CFuelSubsys* CFuelHeater::clone() const {
    auto* copy = new CFuelHeater;
    copy->copyDerived(*this);
    return copy;
}

// Moves the fuel temperature towards the target. With a rate of 0 or less the target is reached at
// once.
void CFuelHeater::timeSlice(float dt) {
    CFuelSubsys::timeSlice(dt);
    // A double, as the rate limiter works on one through a pointer; the node keeps a float.
    double t = temperature_;
    if (heatingRate_ > 0.0f)
        rateLimitDouble(targetTemperature_, heatingRate_, &t, dt);
    else
        t = targetTemperature_;
    setTemperature(static_cast<float>(t));
}

// The polled value sets the switch and leaves the node's state alone, unlike the base method.
void CFuelHeater::pollMessage() {
    std::int32_t value = 0;
    if (polledValue(value)) heaterOn_ = value;
}

void CFuelHeater::printDebug(StringList& lines) {
    lines.append(new StringSB("FuelHeater"));
    addBaseDebugLines(lines);
    addLine(lines, "HeatOn: %d", heaterOn_);
}

bool CFuelHeater::getData(std::uint32_t dataTag, EventMessage& message) {
    switch (dataTag) {
        case makeTag("degC"):
            message.replyInt(this, celsius_ ? 1 : 0);
            return true;
        // The opposite of degC, so exactly one of the two answers 1.
        case makeTag("degF"):
            message.replyInt(this, celsius_ ? 0 : 1);
            return true;
        case makeTag("nabl"):
            message.replyInt(this, heaterOn_);
            return true;
        case makeTag("rate"):
            message.replyFloat(this, heatingRate_);
            return true;
        case makeTag("setT"):
            message.replyFloat(this, targetTemperature_);
            return true;
        default:
            return CFuelSubsys::getData(dataTag, message);
    }
}

bool CFuelHeater::setData(std::uint32_t dataTag, double value, EventMessage& message) {
    const auto asInt = truncToInt32(value);
    switch (dataTag) {
        case makeTag("degC"):
            // Changes the flag alone: target and present temperature keep their numbers and are
            // not converted.
            celsius_ = value != 0.0 ? 1 : 0;
            message.replyInt(this, asInt);
            return true;
        case makeTag("degF"):
            // Setting degF to 0 selects Celsius, just as setting degC to 0 selects Fahrenheit.
            celsius_ = value == 0.0 ? 1 : 0;
            message.replyInt(this, asInt);
            return true;
        case makeTag("nabl"):
            heaterOn_ = asInt;
            message.replyInt(this, heaterOn_);
            return true;
        case makeTag("rate"):
            heatingRate_ = static_cast<float>(value);
            message.replyFloat(this, heatingRate_);
            return true;
        case makeTag("setT"):
            targetTemperature_ = static_cast<float>(value);
            message.replyFloat(this, targetTemperature_);
            return true;
        default:
            return CFuelSubsys::setData(dataTag, value, message);
    }
}
