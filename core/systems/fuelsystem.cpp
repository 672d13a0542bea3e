/*
 * Keeps a vehicle's fuel nodes in one owned list and answers the totals by summing over it.
 * Reading an entry creates a node or finds the existing one, depending on the stream's caller.
 * After reading, prepare hands down vehicle, conversion and grade, connects the pipes and solves
 * the taps, and timeSlice then steps the nodes in list order. Loading and burning both go through
 * fillByOrder, which empties the network and spreads the new total.
 */
#include "core/systems/fuelsystem.h"

#include <algorithm>
#include <vector>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/translate.h"

namespace {

// The first four characters of a word, NUL-padded.
std::uint32_t wordTag(const char* text, int length) {
    // Unset places stay NUL, so "ab" becomes a, b, NUL, NUL, while "abcdef" is cut to abcd.
    char id[4] = {};
    for (int i = 0; i < 4 && i < length; ++i) id[i] = text[i];
    return makeTag(id[0], id[1], id[2], id[3]);
}

}  // namespace

CFuelSubsys* CreateFuelSubsystem(std::uint32_t classTag) {
    CStreamableObject* object =
        gZylInstance ? gZylInstance->create(category::fSub, classTag) : createPluginObject(category::fSub, classTag);
    if (!object) {
        GTFO("CreateFuelSubsystem: not registered");
        return nullptr;
    }
    auto* node = dynamic_cast<CFuelSubsys*>(object);
    // A fresh node must still carry its class tag as unit id. readEntry replaces that id later, so
    // this test has to come before setUnitId.
    if (!node || node->unitId() != classTag) {
        delete object;
        GTFO("CreateFuelSubsystem: wrong type returned");
        return nullptr;
    }
    return node;
}

CFuelSystem::~CFuelSystem() {
    for (CFuelSubsys* node : nodes_) delete node;
}

void CFuelSystem::setVehicle(CVehicle* vehicle) { setOwner(vehicle); }

void CFuelSystem::setOwner(CSimulatedObject* vehicle) {
    vehicle_ = vehicle;
    for (CFuelSubsys* node : nodes_) node->setVehicle(vehicle);
}

CFuelSubsys* CFuelSystem::getSubsystem(int n) const {
    return n >= 1 && n <= getSubsystemCount() ? nodes_[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Takes ownership: the destructor and copyFrom delete the node, so it must not be added twice.
void CFuelSystem::addSubsystem(CFuelSubsys* node) { nodes_.push_back(node); }

int CFuelSystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("fsub"):
            readEntry(stream);
            return kHandled;
        case makeTag("grad"): {
            StringSB name;
            stream.readString(name);
            // Reaches the nodes read so far. A node read after this tag gets the network's grade
            // in prepare, if it still reports -1.
            setGrade(parseFuelGrade(name.text()));
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Takes a class word and a unit id word from the line. Whether a node is created, matched or
// refused, the object that follows must be read or skipped, or the reader would go on inside it.
void CFuelSystem::readEntry(CStream& stream) {
    StringSB line;
    stream.readString(line);
    StringSB first;
    StringSB rest;
    parseStringList(line, first, rest);
    const std::uint32_t classTag = wordTag(first.text(), first.length());
    StringSB second;
    if (rest.length() != 0) {
        StringSB ignored;
        parseStringList(rest, second, ignored);
    }
    const std::uint32_t unitId = wordTag(second.text(), second.length());
    if (stream.callerIs("sveh")) {
        CFuelSubsys* node = CreateFuelSubsystem(classTag);
        if (!node) {
            stream.skipObject();
            return;
        }
        node->setUnitId(unitId);
        node->readFrom(stream, 1);
        node->setVehicle(vehicle_);
        addSubsystem(node);
        return;
    }
    // The first node with the unit id decides: if its class differs, the search ends and the entry
    // is skipped.
    for (CFuelSubsys* node : nodes_) {
        if (node->unitId() != unitId) continue;
        char signature[5];
        node->classSignature(signature);
        if (makeTag(signature) != classTag) break;
        node->readFrom(stream, 1);
        return;
    }
    // A situation saved with another network keeps the program running: the entry is left out.
    showAlert(translateText("Unable to match fuel subsystems"));
    stream.skipObject();
}

void CFuelSystem::writeBody(CStream& stream) {
    for (CFuelSubsys* node : nodes_) {
        stream.writeTag("fsub", "-- Fuel Subsystem Entry --");
        char signature[5];
        node->classSignature(signature);
        StringSB line(signature);
        line.appendChar(' ');
        line.appendText(node->unitIdText());
        stream.writeString(line);
        node->writeTo(stream, nullptr, nullptr);
    }
}

// The other network must be a different object, since the old nodes are deleted before the clones
// are made. The vehicle is not taken over; the clones get this network's own.
void CFuelSystem::copyFrom(const CFuelSystem& other) {
    gallonsPerPound_ = other.gallonsPerPound_;
    grade_ = other.grade_;
    for (CFuelSubsys* node : nodes_) delete node;
    nodes_.clear();
    for (const CFuelSubsys* node : other.nodes_) {
        CFuelSubsys* copy = node->clone();
        copy->setVehicle(vehicle_);
        addSubsystem(copy);
    }
}

CVehiclePart* CFuelSystem::clone() const {
    auto* copy = new CFuelSystem;
    copy->copyFrom(*this);
    return copy;
}

void CFuelSystem::resolvePipes() {
    for (CFuelSubsys* node : nodes_) node->connectPipes();
}

// Each node has its vehicle, message link and conversion before its own prepare runs. Pipes are
// connected once all nodes are prepared, and the taps are solved last, on the connected network.
void CFuelSystem::prepare() {
    for (CFuelSubsys* node : nodes_) {
        node->setVehicle(vehicle_);
        if (vehicle_) {
            // A second prepare links the vehicle once.
            node->removeReceiver(vehicle_);
            node->addReceiver(vehicle_);
        }
        node->setGallonsPerPound(gallonsPerPound_);
        node->prepare();
    }
    // -1 marks a node without a grade of its own; other nodes keep theirs, unlike in setGrade.
    for (CFuelSubsys* node : nodes_)
        if (node->grade() == -1) node->setGrade(grade_);
    resolvePipes();
    solveTaps();
}

void CFuelSystem::solveTaps() {
    for (CFuelSubsys* node : nodes_) {
        char signature[5];
        node->classSignature(signature);
        if (makeTag(signature) == makeTag("fTap")) node->updatePressure();
    }
}

void CFuelSystem::timeSlice(float dt) {
    for (CFuelSubsys* node : nodes_) {
        if (node->needsSolve()) node->updatePressure();
        node->timeSlice(dt);
    }
}

float CFuelSystem::getUsableGallons() const {
    float sum = 0.0f;
    for (const CFuelSubsys* node : nodes_) sum += node->getQuantity() - node->getUnusable();
    return sum;
}

float CFuelSystem::getCapacityGallons() const {
    float sum = 0.0f;
    for (const CFuelSubsys* node : nodes_) sum += node->getCapacity();
    return sum;
}

float CFuelSystem::getTapFlowGallons() const {
    float sum = 0.0f;
    for (const CFuelSubsys* node : nodes_)
        if (dynamic_cast<const CFuelTap*>(node)) sum += node->flow();
    return sum;
}

// The stored factor is gallons per pound, so its inverse gives pounds: at 6 pounds a gallon, 60
// gallons answer 360 pounds.
float CFuelSystem::getUsablePounds() const { return getUsableGallons() * (1.0f / gallonsPerPound_); }
float CFuelSystem::getCapacityPounds() const { return getCapacityGallons() * (1.0f / gallonsPerPound_); }
float CFuelSystem::getTapFlowPounds() const { return getTapFlowGallons() * (1.0f / gallonsPerPound_); }

void CFuelSystem::fillGroup(std::int32_t order, float fraction) {
    for (CFuelSubsys* node : nodes_)
        if (node->order() == order) node->setQuantity(fraction * node->getCapacity());
}

// Fills the lowest order completely before the next one gets anything. With 20 gallons of capacity
// in order 1 and 40 in order 2, a load of 40 fills order 1, and the remaining 20 set order 2 to
// the fraction 0.5.
void CFuelSystem::fillByOrder(float gallons) {
    for (CFuelSubsys* node : nodes_) node->setQuantity(0.0f);
    const float capacity = getCapacityGallons();
    float target = gallons < capacity ? gallons : capacity;
    if (!(target > 0.0f)) return;
    // Capacity in orders below 1, or a remainder of the float sums, is never filled: the fill
    // ends after the highest order present. Orders that no node has would add nothing.
    std::vector<std::int32_t> orders;
    for (const CFuelSubsys* node : nodes_)
        if (node->order() >= 1) orders.push_back(node->order());
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (std::size_t i = 0; i < orders.size() && target > 0.0f; ++i) {
        const std::int32_t k = orders[i];
        float sum = 0.0f;
        for (const CFuelSubsys* node : nodes_)
            if (node->order() == k) sum += node->getCapacity();
        // The target is above 0 here, so a group without capacity takes this branch and the
        // division below has a positive divisor.
        if (target >= sum) {
            for (CFuelSubsys* node : nodes_)
                if (node->order() == k) node->setQuantity(node->getCapacity());
        } else {
            fillGroup(k, target / sum);
        }
        target -= sum;
    }
}

int CFuelSystem::loadGallons(float gallons) {
    fillByOrder(gallons);
    return gallons <= getCapacityGallons() ? 1 : 0;
}

int CFuelSystem::loadPounds(float pounds) { return loadGallons(pounds * gallonsPerPound_); }

// Charges the present draw for the whole span: 40 usable gallons at 0.01 a second over 600 seconds
// leave 34. These are spread by fill order, so the earlier split between nodes is lost.
void CFuelSystem::burnElapsedTime(float seconds) {
    const float remaining = getUsableGallons() - getTapFlowGallons() * seconds;
    fillByOrder(remaining < 1.0f ? 1.0f : remaining);
}

// Sums in slugs about the origin of the node positions. Dividing the first moments by the mass
// gives the centre of gravity; the second moments use the squared distance from each axis.
void CFuelSystem::getMassProperties(double& mass, SVector& firstMoments, SVector& secondMoments) const {
    mass = 0.0;
    firstMoments = SVector(0.0, 0.0, 0.0);
    secondMoments = SVector(0.0, 0.0, 0.0);
    const double poundsPerGallon = 1.0 / static_cast<double>(gallonsPerPound_);
    for (const CFuelSubsys* node : nodes_) {
        const double m = static_cast<double>(node->getQuantity()) * poundsPerGallon * CSimulatedObject::kSlugsPerPound;
        const SVector& p = node->position();
        mass += m;
        firstMoments = SVector(firstMoments.x + m * p.x, firstMoments.y + m * p.y, firstMoments.z + m * p.z);
        secondMoments = SVector(secondMoments.x + m * (p.y * p.y + p.z * p.z),
                                secondMoments.y + m * (p.z * p.z + p.x * p.x),
                                secondMoments.z + m * (p.x * p.x + p.y * p.y));
    }
}

bool CFuelSystem::massReport(double& mass, SVector& moment, SVector& inertia) {
    getMassProperties(mass, moment, inertia);
    return true;
}

void CFuelSystem::printSubsystem(StringList& lines, int index) {
    if (index == 0) return;
    if (CFuelSubsys* node = getSubsystem(index)) node->printDebug(lines);
}

void CFuelSystem::setGrade(std::int32_t grade) {
    grade_ = grade;
    for (CFuelSubsys* node : nodes_) node->setGrade(grade);
}

void CFuelSystem::setConversion(float poundsPerGallon) {
    // Written this way the test also refuses NaN. A weight of 0 would make the factor infinite.
    if (!(poundsPerGallon > 0.0f)) return;
    gallonsPerPound_ = 1.0f / poundsPerGallon;
    for (CFuelSubsys* node : nodes_) node->setGallonsPerPound(gallonsPerPound_);
}

int CFuelSystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    for (CFuelSubsys* node : nodes_)
        if (const int answer = node->receiveMessage(id, group, message)) return answer;
    return 0;
}

int CFuelSystem::forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // A result of 1 from the base handler ends the routing. Otherwise the vehicle is asked, and
    // without one the result already in the message is returned.
    if (CEventHandler::forwardMessage(id, group, message) == 1) return 1;
    return vehicle_ ? vehicle_->forwardMessage(id, group, message) : message.result;
}
