#include "talvex/patch_file.h"

#include <cerrno>

#include "host/console.h"

namespace talvex::cli {
namespace {

// Said once while another program holds the patch file.
std::string waitingText(const std::string& path) {
    return "Waiting: another program is writing " + path + "...\n";
}

}  // namespace

bool PatchFile::open(const std::string& path, OpenMode mode) {
    path_ = path;
    bool created = false;
    if (mode == OpenMode::createNew) {
        // Creating the file is the first change: from here on it is held.
        signals_.hold();
        created = file_.open(path, OpenMode::createNew);
        if (!created) {
            const int error = errno;
            signals_.release();
            // A name there that leads nowhere (a link to a file still to
            // be made) is written through; any other is an existing file.
            if (error != EEXIST || !host::isDanglingLink(path)) {
                errno = error;
                return false;
            }
            signals_.hold();
            if (!file_.open(path, OpenMode::either)) {
                const int error2 = errno;
                signals_.release();
                errno = error2;
                return false;
            }
            created = true;
        }
        // Another program that took the new file first (it holds the lock,
        // or has written it already) makes it an existing patfile.
        const host::Lock lock = file_.lock(false);
        if (lock == host::Lock::busy || (lock == host::Lock::held && file_.size() != 0)) {
            file_.close();
            signals_.release();
            errno = EEXIST;
            return false;
        }
        if (lock == host::Lock::failed) {
            const int error = errno;
            file_.close();
            host::removeName(path);  // an empty patch file is no better than a partial one
            signals_.release();
            errno = error;
            return false;
        }
        return true;  // a new file is empty
    }

    if (!file_.open(path, OpenMode::existing)) return false;
    // Until the lock is held nothing has changed: the wait can be interrupted.
    host::Lock lock = file_.lock(false);
    if (lock == host::Lock::busy) {
        host::print(waitingText(path));
        lock = file_.lock(true);
    }
    if (lock == host::Lock::held) {
        signals_.hold();  // the wipe
        if (file_.empty()) return true;
    }
    const int error = errno;
    file_.close();
    signals_.release();
    errno = error;
    return false;
}

bool PatchFile::writeAndClose(ByteView bytes) {
    if (!file_.writeAll(bytes) || !file_.close()) return false;
    signals_.release();
    return true;
}

PatchFile::Leftover PatchFile::discard() {
    const Leftover left = file_.discard(path_);
    signals_.release();
    return left;
}

}  // namespace talvex::cli
