/*
 * Loads tagged cursor files, writes cursors back and lists the files they depend on. A cursor
 * fills itself from its file while it is being constructed; the manager's lookup creates it on the
 * first request for a name and keeps it in a list. The dependency listing walks that same list, so
 * it covers just the cursors requested so far.
 */
#include "core/input/cursor.h"

#include <new>

#include "core/base/stream.h"
#include "support/tag.h"

namespace {
CCursorManager theCursorManager;
}

CCursorManager* cursorManager = &theCursorManager;

CMouseCursor::CMouseCursor(const char* name) : fileName(name) {
    CPodFileStream stream("data", name, "rb", "CURS", CStream::kTextMode);
    if (stream.isOpen()) readFrom(stream, 1);
}

int CMouseCursor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("csid"):
            id = stream.readCode();
            return kHandled;
        case makeTag("hots"):
            stream.readInt(hotX);
            stream.readInt(hotY);
            return kHandled;
        case makeTag("imag"):
            stream.readString(imageName);
            return kHandled;
        default:
            // A tag not handled here is left to the base class, and its answer is passed on.
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CMouseCursor::writeBody(CStream& stream) {
    char text[5];
    tagToString(id, text);
    stream.writeTag("csid", "---- cursor id ----");
    stream.writeCode(text);
    stream.writeTag("hots", "---- cursor hotspot ----");
    stream.writeInt(hotX);
    stream.writeInt(hotY);
    if (!imageName.isEmpty()) {
        stream.writeTag("imag", "---- cursor image ----");
        stream.writeString(imageName);
    }
}

void CMouseCursor::addDependencies(StringList& files) {
    if (!fileName.isEmpty()) files.append(new StringSB(StringSB("data\\") + fileName));
    if (imageName.isEmpty()) return;
    files.append(new StringSB(StringSB("art\\") + imageName));
    // The image's palette: the same name with the extension "ACT".
    StringSB palette = imageName;
    const char* text = palette.text();
    int32_t dot = -1;
    // Searching from the end finds the last dot, and stopping at a separator keeps a dot in a
    // folder name out of it: "a.b\hand" becomes "a.b\hand.ACT".
    for (int32_t i = palette.length() - 1; i >= 0; --i) {
        if (text[i] == '.') {
            dot = i;
            break;
        }
        if (text[i] == '\\' || text[i] == '/') break;
    }
    // For "cursors\hand.pbm" the dot is at 12, so everything from there on goes and "cursors\hand"
    // remains.
    if (dot >= 0) palette.erase(dot, -1);
    palette += ".ACT";
    files.append(new StringSB(StringSB("art\\") + palette));
}

void CCursorManager::reservedA() {
    CMouseCursorIter it(&cursors);
    while (CMouseCursor* c = it.getItem(true)) c->reservedA();
}

void CCursorManager::reservedB() {
    CMouseCursorIter it(&cursors);
    while (CMouseCursor* c = it.getItem(true)) c->reservedB();
}

void CCursorManager::addDependencies(StringList& files) {
    CMouseCursorIter it(&cursors);
    while (CMouseCursor* c = it.getItem(true)) c->addDependencies(files);
}

CMouseCursor* CCursorManager::findCursor(const char* name) {
    CMouseCursorIter it(&cursors);
    while (CMouseCursor* c = it.getItem(true))
        if (c->fileName == name) return c;
    auto* cursor = new (std::nothrow) CMouseCursor(name);
    if (!cursor) return nullptr;
    // The cursor is kept even when its file could not be opened, so a later request for that name
    // gets the same empty cursor without another read.
    cursors.append(cursor);
    return cursor;
}

void loadPointerCursors() {
    for (const char* name : kPointerCursorFiles) cursorManager->findCursor(name);
}
