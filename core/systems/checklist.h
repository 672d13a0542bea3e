// Checklists: named sequences of items, each sending one message to the vehicle (a switch, a
// lever, a value), optionally after showing the panel concerned, speaking a callout and logging
// the item, with a wait after each. Lists call other lists as sub lists. The vehicle's engine
// procedures are checklists found by their type text. Failure sets (failures.h) run on the same
// machinery.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "support/stringsb.h"

class CEventHandler;
class CCheckSetManager;
class EventMessage;

// Sub lists nest at most this deep, for the runner and for the listing: links that form a cycle
// would otherwise be followed until the stack or the memory runs out.
inline constexpr int kMaxSubListDepth = 8;
// A listing follows at most this many links in all: lists of several links each, nested to the
// depth above, would otherwise list a number of items that grows as a power of the depth.
inline constexpr int kMaxListedLinks = 1024;

// One item.
class CCheck : public CStreamableObject {
public:
    explicit CCheck(CEventHandler* receiver);
    ~CCheck() override;
    CCheck(const CCheck&) = delete;
    CCheck& operator=(const CCheck&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CCheck* clone() const;
    // The message's receiver; its remembered responder is forgotten.
    virtual void setReceiver(CEventHandler* receiver);

    // A step's parts, in the order a step runs them.
    virtual void log() const;
    virtual void showPanel() const;
    virtual void playCallout();
    virtual void execute();
    virtual void copyMessage(const EventMessage* other);
    virtual bool hasSubList() const { return !link.isEmpty(); }

    EventMessage* message = nullptr;  // owned; never null
    StringSB name;
    float postDelay = 0.0f;  // 0: the list's default; negative: none
    char panelTag[5] = {};
    char gaugeTag[5] = {};
    StringSB callout;
    std::int32_t noLog = 0;
    StringSB link;
    std::int32_t debug = 0;
    std::int32_t pause = 0;

protected:
    // Copies everything but the receiver.
    void assignFrom(const CCheck& other);
    // "Checklist" or "Failure": the first word of the error reports.
    virtual const char* errorKind() const { return "Checklist"; }
    virtual bool readsPause() const { return true; }

    CEventHandler* receiver_ = nullptr;
};

// One list.
class CCheckSet : public CStreamableObject {
public:
    CCheckSet(CEventHandler* receiver, CCheckSetManager* manager);
    ~CCheckSet() override;
    CCheckSet(const CCheckSet&) = delete;
    CCheckSet& operator=(const CCheckSet&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CCheckSet* clone() const;
    virtual void addItem(CCheck* item);
    virtual void setReceiver(CEventHandler* receiver);
    virtual void setManager(CCheckSetManager* manager) { manager_ = manager; }
    // One step of dt seconds; instant skips the waits, views, callouts and logging.
    virtual void step(float dt, bool instant);
    virtual void stop() { index = 0; }
    virtual void start() { index = 1; }
    bool isRunning() const { return index != 0; }

    const std::vector<CCheck*>& items() const { return items_; }
    CCheckSetManager* manager() const { return manager_; }

    StringSB name;
    StringSB type;
    std::int32_t index = 1;  // the next item, 1-based; 0 when stopped
    float defaultDelay = 0.0f;
    float countdown = 0.0f;
    std::int32_t noLogList = 0;
    std::int32_t paused = 0;

protected:
    virtual CCheck* makeItem() const { return new CCheck(receiver_); }
    virtual CCheckSet* makeEmpty() const { return new CCheckSet(receiver_, manager_); }
    virtual const char* nameComment() const { return "-- Checklist Description --"; }
    virtual const char* typeComment() const { return "-- Checklist Type --"; }
    void deleteItems();

    std::vector<CCheck*> items_;  // owned
    CEventHandler* receiver_ = nullptr;
    CCheckSetManager* manager_ = nullptr;
};

// The runner: all lists of a vehicle, the one being run, the types waiting and the lists a sub
// list interrupted.
class CCheckSetManager : public CStreamableObject {
public:
    explicit CCheckSetManager(CEventHandler* receiver = nullptr);
    ~CCheckSetManager() override;
    CCheckSetManager(const CCheckSetManager&) = delete;
    CCheckSetManager& operator=(const CCheckSetManager& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CCheckSetManager* clone() const;
    virtual void addSet(CCheckSet* set);
    virtual void setReceiver(CEventHandler* receiver);
    // Adds "world\" and the file named by `file`, when there is one.
    virtual void listFiles(StringList& files) const;
    virtual void listFilesAgain(StringList& files) const { listFiles(files); }
    virtual void doNothing() {}

    // While a list runs the type waits in the queue (the last queued runs first); otherwise
    // the list of that type starts, or nothing when none has it.
    void runByType(const char* type);
    // A running list goes on; else the current list, when it has the name, or the first list
    // of that name starts (none is current when no list has it).
    void start(const StringSB& name);
    void clearQueue();
    bool isRunning() const { return current_ && current_->isRunning(); }
    // 0 while the current list runs or nothing does, -1 when a list was resumed or started,
    // 1 when everything is done.
    int stepNormal(float dt);
    int stepInstant(float dt);
    // One frame: instant runs go to the end at once.
    int step(float dt) { return instant ? stepInstant(dt) : stepNormal(dt); }
    // Pushes the running list and starts the first one of the type (none when no list has it).
    void callByType(const StringSB& type);
    void listNames(StringList& names) const;
    // The item names of the first list of that name, sub lists (by name) in place.
    void listItemsOf(const StringSB& name, StringList& names) const;
    CCheckSet* findByType(const StringSB& type) const;
    CCheckSet* findByName(const StringSB& name) const;
    // The end-of-run message to the cockpit.
    void signalCockpitDone() const;

    const std::vector<CCheckSet*>& sets() const { return sets_; }
    CCheckSet* current() const { return current_; }
    const std::vector<StringSB>& queue() const { return queue_; }
    const std::vector<CCheckSet*>& callStack() const { return callStack_; }
    const StringSB& fileName() const { return fileName_; }
    CEventHandler* receiver() const { return receiver_; }

    std::int32_t instant = 0;

protected:
    virtual CCheckSet* makeSet() { return new CCheckSet(receiver_, this); }
    virtual CCheckSetManager* makeEmpty() const { return new CCheckSetManager(receiver_); }
    virtual const char* fileComment() const { return "-- Checklist File Name --"; }
    // The current list of that type restarts, else the first list of that type starts.
    void startType(const StringSB& type);
    // What follows a finished list: the interrupted list, else the last queued type; false
    // when nothing is left.
    bool resumeOrTakeQueued();
    void appendItemNames(const CCheckSet& set, StringList& names, int depth, int& linksLeft) const;

    std::vector<CCheckSet*> sets_;  // owned
    CEventHandler* receiver_ = nullptr;
    StringSB fileName_;
    CCheckSet* current_ = nullptr;
    std::vector<StringSB> queue_;
    std::vector<CCheckSet*> callStack_;
    int fileDepth_ = 0;  // `file` descriptions open inside one another
};
