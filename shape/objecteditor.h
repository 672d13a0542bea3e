// The object editor: assembles a composite world object from a type listed in "objects.txt",
// a base model with attachment "sites", child objects at those sites and a shadow, then saves
// it as a dynamic file (the editor's own record, wrapping the object) and a static file (the
// object alone) in the world folder. It can open a nested editor on one child, run the
// articulated model editor, or hold one as a sub-interpreter. Registered as "obcd", so a
// dynamic file read through the class registry re-creates the editor with its object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shape/cad.h"

class CModel;
class CShadow;
class CSimulatedObject;

// An attachment site: position in 1/256 units, then angles (65,536 a turn).
struct SSite {
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t pitch = 0, bank = 0, heading = 0;
};

struct SSiteList {
    std::vector<SSite> sites;
    int count() const { return static_cast<int>(sites.size()); }
};

class SSiteIter {
public:
    explicit SSiteIter(const SSiteList& list) : list_(list) {}
    // The next site, null after the last.
    const SSite* next() { return index_ < list_.count() ? &list_.sites[static_cast<std::size_t>(index_++)] : nullptr; }

private:
    const SSiteList& list_;
    int index_ = 0;
};

// One entry of "objects.txt" that a type name matched.
struct SObjectType {
    std::uint32_t classCode = 0;
    std::string objectName;  // the next word of the line
    std::string fileName;    // at most 20 characters
};

class CObjectEditor : public CCad {
public:
    static constexpr int kFileNameLength = 20;

    CObjectEditor();
    // Nested editing of an object that belongs to someone else.
    explicit CObjectEditor(CSimulatedObject* existing);
    ~CObjectEditor() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void handleInput() override;
    void doCommand(StringSB line) override;
    void drawObject() override;
    void drawStatus() override;

    virtual void clear();
    virtual void runCommand(StringSB& words);
    virtual void createObject(StringSB& words);
    virtual void editChild(StringSB& words);
    virtual void addCommand(StringSB& words);
    virtual void drawSites();
    virtual void drawSite(int index);
    virtual void buildSiteList();
    virtual SSite getSiteByIndex(int index) const;
    virtual SSite readSite(StringSB& words);
    virtual SSite parseSite(StringSB& words);
    virtual SObjectType matchObjectType(StringSB& words);
    virtual CSimulatedObject* getObject() const { return object; }

    SSiteList* sites = nullptr;
    std::int32_t showSites = 0;
    std::int32_t showOneSite = 0;
    std::int32_t siteNumber = 0;
    std::int32_t showBoxesA = 0;
    std::int32_t showBoxesB = 0;
    std::int32_t swapModels = 1;
    CModel* baseModel = nullptr;
    CSimulatedObject* object = nullptr;
    CCad* articEditor = nullptr;
    StringSB baseFileName;
    char componentCode[5] = {};
    CShadow* shadow = nullptr;
    // The object's class code, written with the dynamic file.
    std::uint32_t objectCode = 0;

private:
    void save(StringSB& words);
    void load(StringSB& words);
    void reorient();
    void removeChild(StringSB& words);
    void translate(StringSB& words);
    void fileList(StringSB& words);
    // The object reads what this editor writes for a caller code (its model, its shadow).
    void feedObject(const char* callerCode);
    void drawAt(const SSite& site);
    // Deletes the object when it is the editor's own; the pointer is cleared either way.
    void dropObject();

    bool nested_ = false;  // built on an object that belongs to a parent
};

// The object of that name in the tree below root (root itself included); null when none.
CSimulatedObject* findObjectByName(CSimulatedObject* root, const char* name);
