// Feeds arbitrary bytes to the log book reader as a whole log book file (header and records),
// writes what it read to a second log book and reads that back: both readings must agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/sim/logbook.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("logbook_fuzz");
    // The inputs are written here with plain fopen, which does not make folders.
    std::filesystem::create_directory("Log Books");
    return 0;
}

namespace {

// Compares what a record stores, item by item and in order. created and valid are not in the file
// and are left out.
bool sameEvent(const CEvent& a, const CEvent& b) {
    if (a.flags != b.flags || a.id != b.id || std::strcmp(a.text.text(), b.text.text()) != 0 ||
        a.infos.count() != b.infos.count())
        return false;
    for (std::uint32_t i = 1; i <= a.infos.count(); ++i) {
        const CEventInfo& x = *a.infos.at(i);
        const CEventInfo& y = *b.infos.at(i);
        if (x.tag != y.tag || x.value != y.value || x.numbers != y.numbers ||
            std::strcmp(x.text.text(), y.text.text()) != 0 || std::strcmp(x.label.text(), y.label.text()) != 0)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs above 65536 bytes are skipped.
    if (size > 1 << 16) return 0;
    std::FILE* file = std::fopen("Log Books/input.log", "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // appendEvent adds to a file that exists, so records of the run before would upset the count
    // below.
    std::remove("Log Books/copy.log");

    CLogBook* input = CLogBookList::findOrOpen("Log Books\\input.log", false);
    if (!input) input = CLogBookList::findOrOpen("Log Books\\input.log", true);
    CEventList events;
    const bool clean = input->readEvents(events);
    // With a valid version and fewer than 12 bytes after the header, such as a size of 1030, the
    // reading must end cleanly with no events.
    if (!clean && size >= 1026 && data[0] == 1 && data[1] == 1 && events.count() == 0 && size < 1026 + 12) std::abort();
    StringSB title;
    input->getTitle(title);
    // A title field holds 256 bytes and its last is forced to NUL, so 255 is the longest text.
    if (title.length() > 255) std::abort();

    CLogBook* copy = CLogBookList::findOrOpen("Log Books\\copy.log", true);
    for (std::uint32_t i = 1; i <= events.count(); ++i)
        if (events.at(i)->created != -1 || !copy->appendEvent(*events.at(i))) std::abort();
    CEventList again;
    // The copy was written by appendEvent alone, so it must read cleanly and hold the same number
    // of events.
    if (!copy->readEvents(again) || again.count() != events.count()) std::abort();
    for (std::uint32_t i = 1; i <= events.count(); ++i)
        if (!sameEvent(*events.at(i), *again.at(i))) std::abort();
    // Each handle has one reference, so both are deleted here and the next input starts with new
    // ones.
    releaseLogBook(copy);
    releaseLogBook(input);
    return 0;
}
