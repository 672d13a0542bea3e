// Mouse cursors. The program draws its own cursor; a cursor is a small tagged file in "data"
// (".csr") with an identifier, a hot spot and the name of its image in "art". The cursor
// manager keeps every cursor loaded so far and hands out one object per file name, so the
// many gauges that ask for a cursor share a few objects.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CMouseCursor : public CStreamableObject {
public:
    // Reads "data\<name>" when it exists; otherwise the cursor stays empty.
    explicit CMouseCursor(const char* name);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Slots of the cursor interface that do nothing.
    virtual void reservedA() {}
    virtual void reservedB() {}
    // Appends the files the cursor needs: its own and its image with the image's palette.
    virtual void addDependencies(StringList& files);

    StringSB fileName;
    StringSB imageName;
    std::uint32_t id = 0;
    std::uint8_t idFlag = 0;
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
};

class CMouseCursorList : public DSTypedList<CMouseCursor> {
public:
    using DSTypedList::DSTypedList;
};

class CMouseCursorIter : public DSTypedIter<CMouseCursor> {
public:
    using DSTypedIter::DSTypedIter;
};

class CCursorManager {
public:
    CCursorManager() = default;
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;
    virtual ~CCursorManager() = default;  // the list deletes every cursor

    virtual void reservedA();
    virtual void reservedB();
    virtual void addDependencies(StringList& files);

    // The cursor of that file name, read on first request; null only when none can be made.
    CMouseCursor* findCursor(const char* name);

    CMouseCursorList cursors;
};

extern CCursorManager* cursorManager;

// The pointer cursors of the running program, asked for once when the world is built.
inline constexpr const char* kPointerCursorFiles[] = {"mparrow.csr", "mpcross.csr", "mprange.csr", "mphand.csr",
                                                      "mpfinger.csr"};
void loadPointerCursors();
