// The program's own state files (the user cameras, the key file, a vehicle's history): a
// damaged one must not stop every later start, and a save that fails must be said.
#pragma once
#include <functional>

class CStream;

// Reads a state file from the open stream in two passes: `check` first, into scratch objects
// of the file's kind (or skimObject), which tells whether the file holds whole objects; then,
// from the start again, `read` into the real ones. A file that ends inside an object in
// either pass is set aside (see setAsideDamagedFile) and false is returned; when `check`
// found it damaged, `read` was not called and the caller's objects keep their defaults.
bool readStateFile(CStream& file, const std::function<void(CStream&)>& check,
                   const std::function<void(CStream&)>& read);

// Reads one object's frame from where the stream stands, its nested objects included,
// without reading its values: a check for readStateFile where no scratch object can be made.
void skimObject(CStream& stream);

// Renames the stream's file to "<name>.bad" (an older one replaced) and says on standard
// error that it was damaged and that the defaults are used; one that cannot be renamed is
// said once in a run.
void setAsideDamagedFile(const CStream& file);

// Says on standard error that the file (named as the program names it) could not be saved
// and keeps what it held.
void reportUnsavedFile(const char* name);
