// The scenario picker: ready-made flights, each a small tagged file "Adventures\*.sce" that
// names a situation file, a category, a description and a picture. The window lists them by
// category and loads the chosen one's situation on today's date.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"

class CStream;
class CTableList;

struct SScenarioInfo : public CStreamableObject {
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    StringSB name, category, situationFile, description, picture;
    StringSB file;  // where it was read from: the list's order
};

// Orders by file path, letter case counting.
class CUISitFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

class SScenarioInfoList : public DSTypedList<SScenarioInfo> {
public:
    using DSTypedList::DSTypedList;
    // Every "*.sce" below "Adventures" on disk, then up to 25 from the pods, in path order.
    void load();
    // Reads one scenario file by path through the file lookup and inserts it in order.
    void add(const char* path);
};

class CUIZylNow : public CZylWindow {
public:
    CUIZylNow();
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    // The scenario of the selected row among those that pass the category; none without one.
    SScenarioInfo* selectedScenario();
    // Hides the window, loads the scenario's situation on today's date and deletes the
    // window; nothing when no scenario is selected or its situation file is missing.
    void loadSelected();

    SScenarioInfoList scenarios;

private:
    CTableList* table();
    StringSB filterText();
    void fillTable();
    void showSelection();
};
