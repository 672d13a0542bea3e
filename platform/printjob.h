// Hands a finished PDF document to the desktop's default printer.
#pragma once
#include <string_view>

namespace platform {

// Sends the document to the print server's default destination as one job of that title.
// False when there is no server or no default printer, or the server refused the job.
bool printPdfOnDefaultPrinter(const char* title, std::string_view pdf);

}  // namespace platform
