/*
 * Moves a governed fuel flow towards the value a throttle table commands, and keeps the fuel
 * grades an engine accepts. stepFromThrottle looks up command and gain at throttleInput and passes
 * them to step, which integrates the error against feedback into flow and holds it between the
 * chosen limits. feedback and throttleInput are inputs that must be set before the call, and
 * lastError links one step to the next. The governor and the grade set own their tables and
 * entries, so copies clone them.
 */
#include "core/propulsion/fuelgov.h"

#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Replaces the table in place with a new one read from the stream.
void readTableInto(CTable*& table, CStream& stream, const char* name) {
    // The pointer comes in by reference, so a repeated tag replaces the old table without leaking
    // it, and a failed allocation leaves null and not a stale pointer.
    delete table;
    table = new (std::nothrow) CTable;
    if (!table) {
        GTFO_AT("core\\simengn", 410, "Engine: Unable to allocate Table (%s)", name);
        return;
    }
    table->readFrom(stream, 1);
}

}  // namespace

CFuelGovernor::CFuelGovernor() = default;

CFuelGovernor::~CFuelGovernor() {
    delete throttleTable;
    delete gainTable;
}

int CFuelGovernor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("rate"):
            stream.readDouble(errorLimit);
            return kHandled;
        case makeTag("_fb_"):
            stream.readDouble(feedback);
            return kHandled;
        case makeTag("flow"):
            stream.readDouble(flow);
            return kHandled;
        case makeTag("_ta_"):
            stream.readDouble(throttleInput);
            return kHandled;
        case makeTag("gain"):
            stream.readDouble(proportionalGain);
            stream.readDouble(derivativeGain);
            return kHandled;
        case makeTag("mnff"):
            stream.readDouble(minFlow);
            stream.readDouble(minFlowHigh);
            return kHandled;
        case makeTag("mxff"):
            stream.readDouble(maxFlow);
            stream.readDouble(maxFlowReserve);
            return kHandled;
        case makeTag("idle"): {
            const std::uint32_t code = stream.readCode();
            // Unpacks the code from its highest byte down, with shifts of 24, 16, 8 and 0, so the
            // four characters come out in reading order. The fifth is the terminator that
            // writeCode's text needs.
            for (int i = 0; i < 4; ++i) idleSchedule[i] = static_cast<char>(code >> (24 - 8 * i));
            idleSchedule[4] = 0;
            return kHandled;
        }
        case makeTag("rsrv"):
            // The tag has no value; its presence alone sets the flag and its absence changes
            // nothing. That is why writeBody leaves it out while the flag is 0.
            reserve = 1;
            return kHandled;
        case makeTag("tblT"):
            readTableInto(throttleTable, stream, "govThrottleTable");
            return kHandled;
        case makeTag("tblG"):
            readTableInto(gainTable, stream, "govGainTable");
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes the moving state only. Gains, limits and tables come from the description and must
// already be in place when this is read back.
void CFuelGovernor::writeBody(CStream& stream) {
    stream.writeTag("flow", "-- Governed Fuelflow --");
    stream.writeDouble(flow);
    stream.writeTag("_ta_", "-- Governing Throttle Angle (%) --");
    stream.writeDouble(throttleInput);
    stream.writeTag("_fb_", "-- Governing Feedback --");
    stream.writeDouble(feedback);
    stream.writeTag("idle", "-- Idle Mode --");
    stream.writeCode(idleSchedule);
    if (reserve) stream.writeTag("rsrv", "-- Reserve --");
}

void CFuelGovernor::prepare() {
    if (throttleTable && !throttleTable->isPrepared()) throttleTable->prepare();
    if (gainTable && !gainTable->isPrepared()) gainTable->prepare();
}

// dt must not be 0, as the derivative divides by it. The dt in front cancels that division, so the
// derivative part adds the whole change of the error whatever the step length. With error 200 from
// 0, limit 50, gains 1 and 0.5 and dt 0.1, flow changes by 5 - 100 = -95 before the limits.
void CFuelGovernor::step(double gain, double dt) {
    const double error = command - feedback;
    const double change = lastError - error;
    // Stores the error before clamping, so the derivative sees its full movement even where the
    // proportional term is capped.
    lastError = error;
    double p = error;
    // A limit of 0 or less means no clamp.
    if (errorLimit > 0.0) {
        if (p > errorLimit) p = errorLimit;
        if (p < -errorLimit) p = -errorLimit;
    }
    flow += dt * gain * (derivativeGain * change / dt + proportionalGain * p);
    // The flag raises the upper limit, and the idle code _HI_ picks the higher lower limit; the
    // two are independent. With all limits at their default of 0 the flow is held at 0.
    const double upper = reserve == 1 ? maxFlowReserve : maxFlow;
    const double lower = std::memcmp(idleSchedule, "_HI_", 4) == 0 ? minFlowHigh : minFlow;
    if (flow < lower)
        flow = lower;
    else if (flow > upper)
        flow = upper;
}

double CFuelGovernor::scheduledGain() { return gainTable ? gainTable->lookup(throttleInput) : 1.0; }

// Without a throttle table there is no command, so flow and lastError stay as they were.
void CFuelGovernor::stepFromThrottle(double dt) {
    if (!throttleTable) return;
    command = throttleTable->lookup(throttleInput);
    step(scheduledGain(), dt);
}

// Shows the gains after scheduling, as step applies them, but the error before its clamp.
void CFuelGovernor::printDebugInfo(CDebugTextTarget& display) {
    const double gain = scheduledGain();
    debugPrintf(display, "Cmd: %f", command);
    debugPrintf(display, "FB: %f", feedback);
    debugPrintf(display, "Err: %f", command - feedback);
    debugPrintf(display, "GainP: %f", gain * proportionalGain);
    debugPrintf(display, "GainD: %f", gain * derivativeGain);
}

void CFuelGovernor::copyFrom(const CFuelGovernor& other) {
    // Copying onto itself would delete the tables first and then clone from freed memory.
    if (&other == this) return;
    delete throttleTable;
    delete gainTable;
    throttleTable = other.throttleTable ? other.throttleTable->clone() : nullptr;
    gainTable = other.gainTable ? other.gainTable->clone() : nullptr;
    errorLimit = other.errorLimit;
    proportionalGain = other.proportionalGain;
    derivativeGain = other.derivativeGain;
    command = other.command;
    feedback = other.feedback;
    flow = other.flow;
    throttleInput = other.throttleInput;
    lastError = other.lastError;
    spare = other.spare;
    minFlow = other.minFlow;
    minFlowHigh = other.minFlowHigh;
    maxFlow = other.maxFlow;
    maxFlowReserve = other.maxFlowReserve;
    std::memcpy(idleSchedule, other.idleSchedule, sizeof idleSchedule);
    reserve = other.reserve;
}

// Returns a new governor that the caller owns, or null when memory runs out.
CFuelGovernor* CFuelGovernor::clone() const {
    auto* copy = new (std::nothrow) CFuelGovernor;
    if (copy) copy->copyFrom(*this);
    return copy;
}

// The grade is stored as parseFuelGrade's number, so findGrade compares integers and not names.
int CEngineFuelData::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("grad"): {
            StringSB name;
            stream.readString(name);
            grade = parseFuelGrade(name.text());
            return kHandled;
        }
        case makeTag("powf"):
            stream.readFloat(powerFactor);
            return kHandled;
        case makeTag("wear"):
            stream.readFloat(wearFactor);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

CEngineFuelDataSet::~CEngineFuelDataSet() {
    for (CEngineFuelData* e : entries) delete e;
}

int CEngineFuelDataSet::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("data")) {
        auto* e = new (std::nothrow) CEngineFuelData;
        if (!e) {
            GTFO_AT("core\\simengn", 3340, "No memory for new data");
            return kHandled;
        }
        // Listed before its fields are read, so the set already owns the entry during the read.
        entries.push_back(e);
        e->readFrom(stream, 1);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

// Remembers the last hit, so repeated calls for one grade skip the walk. A miss clears the memory,
// and asking again for an absent grade walks the list every time. Of two entries with the same
// grade the first wins.
CEngineFuelData* CEngineFuelDataSet::findGrade(std::int32_t grade) {
    if (current && current->grade == grade) return current;
    ++searches;
    current = nullptr;
    for (CEngineFuelData* e : entries) {
        if (e->grade == grade) {
            current = e;
            break;
        }
    }
    return current;
}

// current is left null in the copy, because the original's pointer refers to an entry of the
// original. An entry that cannot be allocated is skipped, which leaves the copy shorter.
CEngineFuelDataSet* CEngineFuelDataSet::clone() const {
    auto* copy = new (std::nothrow) CEngineFuelDataSet;
    if (!copy) return nullptr;
    for (const CEngineFuelData* e : entries) {
        auto* c = new (std::nothrow) CEngineFuelData;
        if (!c) continue;
        c->grade = e->grade;
        c->powerFactor = e->powerFactor;
        c->wearFactor = e->wearFactor;
        copy->entries.push_back(c);
    }
    return copy;
}
