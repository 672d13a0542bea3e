// What zyl2dev puts over the plain program before it starts: the developer file manager's menu
// on 'fman' and the memory-bitmap video back end.
#pragma once

class CDibVideoBackEnd;

void installDeveloperBuild();
// Puts back what the install replaced (the program tests run the plain program after).
void removeDeveloperBuild();
// The video back end the install puts in (the program test reads its bitmap).
const CDibVideoBackEnd& developerVideo();
