// The alert window through which the object framework tells the user something: the object
// world's (objectworld.h); until the program fills it the text goes to standard error.
#pragma once

void showAlert(const char* text);
