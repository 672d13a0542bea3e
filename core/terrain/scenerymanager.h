// The scenery manager's files: the names of the per-half-tile scenery files, the ".scn"
// default of scenery object files, and how a scenery file is written: whole through a
// temporary file renamed over the old one, so a save that fails keeps the old scenery.
#pragma once

#include <functional>

class CStream;
class CPod;
class StringSB;

// "DATA\D%03d%03d\SCENERY%c.S%1d%1d" of a half tile: its globe tile, the letter, its parities.
void sceneryTileFileName(int halfX, int halfZ, char letter, char (&out)[64]);
// The first name from letter A on that no mounted pod of the set holds (disk files are not
// asked: a file on disk only is reused). Without a pod set, letter A.
void newSceneryTileFileName(const CPod* pods, int halfX, int halfZ, char (&out)[64]);
// The name of a scenery object file as it is opened: ".scn" appended when it holds no dot.
void sceneryObjectFileName(const char* name, StringSB& out);

// Writes a scenery object file (tag `levl`): the frame "BEGIN SCENERY" .. "END SCENERY" and
// between them whatever `body` writes. The folders of the path are made first; the old file
// is replaced only once the new one is whole. False when nothing could be written.
bool writeSceneryObjectFile(const char* path, const std::function<void(CStream&)>& body);
// Writes one `wobj` entry's head: the tag, its comment and the object's class tag line.
void writeSceneryObjectHead(CStream& stream, const char* classTag);
