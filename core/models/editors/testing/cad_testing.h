// Test support for the command-line editors: the message of the command error a line raises.
#pragma once

#include <string>

#include "shape/cad.h"

namespace cadtesting {

// Empty when the line runs without a command error.
template <class Editor>
std::string commandError(Editor& editor, const char* line) {
    try {
        editor.doCommand(StringSB(line));
    } catch (const CCadError& error) {
        return error.what();
    }
    return {};
}

}  // namespace cadtesting
