/*
 * Streams a PDF from memory through CUPS as a job with one document, created, written and finished
 * in that order on the default connection.
 */
#include "platform/printjob.h"

#include <cups/cups.h>

namespace platform {

bool printPdfOnDefaultPrinter(const char* title, std::string_view pdf) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return false;
    bool sent = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        int job = 0;
        // The last argument, 1, marks the job's final document, so the server expects no more.
        if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &job, title, 0, nullptr) == IPP_STATUS_OK && job > 0 &&
            cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, job, title, CUPS_FORMAT_PDF, 0, nullptr, 1) ==
                HTTP_STATUS_CONTINUE) {
            const bool written =
                cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
            // Finish stands before the test of written, so the request is ended even after a
            // failed write.
            sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) == IPP_STATUS_OK && written;
            if (!written) cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, job);
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return sent;
}

}  // namespace platform
