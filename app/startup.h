// The start-up and shut-down phases around the shell loop, and the shell loop itself.
#pragma once

void startUp(int argc, char** argv);
void shellLoop();
void shutDown();
