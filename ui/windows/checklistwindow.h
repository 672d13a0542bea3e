// The checklist window "checklist.win" ('clst'): the user vehicle's checklists, each name
// followed by its items, with a tick column the user toggles by clicking a row.
#pragma once
#include <cstdint>

#include "support/tag.h"
#include "ui/toolkit/uiobject.h"

class CCheckSetManager;
class CTableList;

inline constexpr std::uint32_t kChecklistWindowId = makeTag("clst");

class CChecklistWindow : public CZylWindow {
public:
    // Empty without a 'list' table, a user vehicle or its checklists.
    CChecklistWindow();

    // 'actn' from 'list' toggles the tick of the first selected row between "X" and " ".
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

    CTableList* list = nullptr;

    // The rows of the runner's lists; lists without a name and items without text are left out.
    void fillFrom(const CCheckSetManager& runner);
};

// The checklist window on the desktop; null when none is open.
CChecklistWindow* findChecklistWindow();
// The situation's 'cklw' command: closes the open checklist window, else opens one.
void toggleChecklistWindow();
