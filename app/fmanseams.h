// What the pod file manager's menu reaches in the program: the aircraft and scenery model
// files it packs (the windows of its coastline jobs come through the terrain seams).
#pragma once
#include <string>
#include <vector>

#include "shape/filemanager.h"

// The files one aircraft description uses: its vehicle made, copied and prepared, the copy's
// file list taken and the copy deleted. False when the description makes no vehicle.
bool listAircraftFiles(const char* nfoPath, std::vector<std::string>& files);

// What the menu reaches in the program (`CFileManagerWorld`): the control-event queueing and
// the desktop switched off while it runs, the files above and the coastline jobs.
CFileManagerWorld& programFileManagerWorld();

// The files the model objects (vehicles excepted) of one scenery file use, appended in the
// order the objects load. The scenery manager is emptied before and after the file.
void listSceneryModelFiles(const char* sceneryPath, std::vector<std::string>& files);
