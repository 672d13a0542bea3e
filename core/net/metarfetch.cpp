// The METAR download of the program's client: the servers the master configuration names,
// tried in turn, by hand or at an interval, into "metar_dl.tmp", which the weather then reads.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/net/nettransport.h"
#include "core/net/networld.h"
#include "core/net/zylnetstate.h"
#include "support/translate.h"

namespace {

// The download's file. A body past 8 MiB is refused, which fails the download, so a server
// cannot fill the disk.
class CMetarFile final : public COutStreamFile {
public:
    // Goes through write so that single bytes count toward the limit as well.
    int putc(int c) override {
        const char ch = static_cast<char>(c);
        return write(&ch, 1) == 1 ? 0 : -2;
    }
    // The limit is checked before anything is written, so a block that would cross it is refused
    // whole. With 8388600 bytes written, a block of 8 still fits and one of 9 gives -2.
    std::int32_t write(const void* data, std::int32_t count) override {
        if (count < 0 || written_ + count > kLimit) return -2;
        const std::int32_t n = COutStreamFile::write(data, count);
        if (n > 0) written_ += n;
        return n;
    }
    static constexpr std::int32_t kLimit = 8 * 1024 * 1024;

private:
    std::int32_t written_ = 0;
};

// The format is translated before it is filled in, and the result is cut to the size of the status
// field.
void setMetarStatus(const char* format, const char* argument = nullptr) {
    std::snprintf(zylState.metarStatus, sizeof zylState.metarStatus, translateFormat(format), argument ? argument : "");
}

void closeMetarFile() {
    delete zylState.metarFile;
    zylState.metarFile = nullptr;
}

void endMetarRequest() {
    if (zylState.metarRequestActive) netTransport().endFileDownload();
    zylState.metarRequestActive = false;
}

}  // namespace

// Replaces %z or %Z with the two-digit UTC hour of 45 minutes ago: at 12:30 that is "11", at 12:50
// "12", at 00:20 "23". On false the output is too small and may lack its ending zero.
bool expandMetarAddress(const char* address, long long utcSeconds, char* out, int size) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds - 45 * 60);
    std::tm utc{};
    gmtime_r(&t, &utc);
    int n = 0;
    for (const char* p = address; *p; ++p) {
        if (p[0] == '%' && (p[1] == 'z' || p[1] == 'Z')) {
            // Two digits and the ending zero must fit: with a size of 256 the last place they can
            // start is 253.
            if (n + 2 >= size) return false;
            std::snprintf(out + n, 3, "%02d", utc.tm_hour);
            n += 2;
            ++p;
            continue;
        }
        if (n + 1 >= size) return false;
        out[n++] = *p;
    }
    out[n] = 0;
    return true;
}

bool CZylNetwork::isMetarAvailable() { return zylState.metarUrlCount > 0; }

// Polls at once, so a server that fails immediately gives way to the next within the same call.
// The poll cannot start another download from here, because lastMetar has just been set.
void CZylNetwork::startMetarDownload() {
    cancelMetarDownload();
    if (zylState.metarUrlCount == 0) {
        setMetarStatus("METAR download is not available.");
        zylState.metarState = -2;
        return;
    }
    // A start counts as the last download even when no server can be tried, so the automatic
    // download waits its interval instead of trying again at once.
    networkTime(zylState.lastMetar);
    zylState.metarIndex = 0;
    tryNextMetarServer();
    pollMetarDownload();
}

// The index moves on as an address is read, so each call carries on after the server tried last.
// The old file is removed first, so no part of a failed body is left for the next attempt.
void CZylNetwork::tryNextMetarServer() {
    closeMetarFile();
    endMetarRequest();
    std::remove(kMetarDownloadFile);
    while (zylState.metarIndex < zylState.metarUrlCount) {
        char address[256];
        const char* url = zylState.metarUrls[zylState.metarIndex++];
        // An address that does not fit once expanded costs only that server its turn.
        if (!expandMetarAddress(url, static_cast<long long>(std::time(nullptr)), address, sizeof address)) continue;
        auto* file = new CMetarFile;
        if (!file->openPath(kMetarDownloadFile, "wb")) {
            delete file;
            // Ends the whole attempt, since every server would write to the same file.
            setMetarStatus("Can't create %s.", kMetarDownloadFile);
            zylState.metarState = -2;
            return;
        }
        zylState.metarFile = file;
        // A start that fails still leaves the state at 1; the poll sees the inactive request as -1
        // and goes on to the next server.
        zylState.metarRequestActive = netTransport().startFileDownload(address, file);
        zylState.metarState = 1;
        networkTime(zylState.lastMetar);
        return;
    }
    zylState.metarState = -2;
    // With a single server the status text stays as the last poll left it.
    if (zylState.metarUrlCount > 1) setMetarStatus("METAR download failed on all servers.");
}

void CZylNetwork::pollMetarDownload() {
    if (zylState.metarState != 1) {
        if (zylState.autoMetar && zylState.metarUrlCount > 0 &&
            secondsSinceNetworkTime(zylState.lastMetar) > static_cast<float>(zylState.metarInterval) * 60.0f)
            startMetarDownload();
        return;
    }
    // Ends after at most one round for each server left, because every failure moves the index on.
    while (zylState.metarState == 1) {
        const int result = zylState.metarRequestActive
                               ? netTransport().pollFileDownload(zylState.metarStatus, sizeof zylState.metarStatus)
                               : -1;
        if (result == 5) {
            // The request is ended and the file object deleted before the weather opens the same
            // path to read it.
            endMetarRequest();
            closeMetarFile();
            zylState.metarState = 2;
            setMetarStatus("Downloaded METAR data OK");
            netWorld().loadMetarFile(kMetarDownloadFile);
            networkTime(zylState.lastMetar);
            return;
        }
        if (result > 0) return;  // in progress
        tryNextMetarServer();
    }
}

// Changes state and text only while a download runs, so after a finished one the state stays 2 and
// the file remains.
void CZylNetwork::cancelMetarDownload() {
    closeMetarFile();
    if (zylState.metarState == 1) {
        zylState.metarState = -1;
        setMetarStatus("Download canceled.");
        std::remove(kMetarDownloadFile);
    }
    endMetarRequest();
}

// Copies the whole status field whatever the length of its text, so the buffer must be at least
// that large; null asks for the state alone.
int CZylNetwork::getMetarStatus(char* buffer) {
    if (buffer) std::memcpy(buffer, zylState.metarStatus, sizeof zylState.metarStatus);
    return zylState.metarState;
}

bool CZylNetwork::getAutoMetar() { return zylState.autoMetar; }
void CZylNetwork::setAutoMetar(bool on) { zylState.autoMetar = on; }
int CZylNetwork::getMetarInterval() { return zylState.metarInterval; }
// At least a minute: an interval of 0 would download again on every frame.
void CZylNetwork::setMetarInterval(int minutes) { zylState.metarInterval = minutes < 1 ? 1 : minutes; }

// Gives -1 when the automatic download is off, the full interval while a download runs, and 0 once
// one is overdue.
float CZylNetwork::secondsToNextMetar() {
    if (!zylState.autoMetar) return -1.0f;
    const float interval = static_cast<float>(zylState.metarInterval) * 60.0f;
    if (zylState.metarState == 1) return interval;
    const float left = interval - secondsSinceNetworkTime(zylState.lastMetar);
    return left < 0.0f ? 0.0f : left;
}
