#include "core/object/alerthook.h"

#include <cstdio>

namespace {

void alertToStandardError(const char* text) { std::fprintf(stderr, "%s\n", text); }

AlertFunction alertFunction = alertToStandardError;

}  // namespace

AlertFunction setAlertFunction(AlertFunction function) {
    AlertFunction previous = alertFunction;
    alertFunction = function ? function : alertToStandardError;
    return previous;
}

void showAlert(const char* text) { alertFunction(text ? text : ""); }
