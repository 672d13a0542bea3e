#include "core/base/statefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "platform/paths.h"
#include "support/tag.h"

namespace {

// An object's frame only: "<bgno>" opens a nested object once the object itself has begun,
// "<endo>" closes one, or the object at the outermost level. Other tags and values are
// passed over.
class CObjectFrame : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream&) override {
        switch (makeTag(tagText)) {
            case makeTag("bgno"):
                if (begun_) ++depth_;
                begun_ = true;
                return kHandled;
            case makeTag("endo"):
                if (depth_ == 0) return kEndOfObject;
                --depth_;
                return kHandled;
            default:
                return kNotHandled;
        }
    }

private:
    bool begun_ = false;
    int depth_ = 0;
};

}  // namespace

void skimObject(CStream& stream) {
    CObjectFrame frame;
    frame.readFrom(stream, 0);
}

bool readStateFile(CStream& file, const std::function<void(CStream&)>& check,
                   const std::function<void(CStream&)>& read) {
    file.tolerateCutShort(true);
    check(file);
    if (!file.wasCutShort()) {
        file.rewind();
        read(file);  // a file the check passed may still end early for the real objects
    }
    const bool damaged = file.wasCutShort();
    file.tolerateCutShort(false);
    if (damaged) setAsideDamagedFile(file);
    return !damaged;
}

void setAsideDamagedFile(const CStream& file) {
    const std::string name = file.getFileName();
    std::string disk;
    const bool onDisk = !name.empty() && platform::resolvePath(name.c_str(), disk);
    if (onDisk && std::rename(disk.c_str(), (disk + ".bad").c_str()) == 0) {
        std::fprintf(stderr, "Zylvane: %s was damaged: it is set aside as %s.bad, and the defaults are used\n",
                     name.c_str(), name.c_str());
        return;
    }
    // Still in its place, it is met again at every read: said once.
    const char* why = onDisk ? std::strerror(errno) : "not a file of its own";
    static std::mutex lock;
    static std::set<std::string> reported;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!reported.insert(name).second) return;
    }
    std::fprintf(stderr, "Zylvane: %s is damaged and could not be set aside (%s): the defaults are used\n",
                 name.c_str(), why);
}

void reportUnsavedFile(const char* name) {
    std::fprintf(stderr, "Zylvane: %s could not be saved: it keeps what it held before\n", name ? name : "a file");
}
