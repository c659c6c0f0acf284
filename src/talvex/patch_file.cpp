#include "talvex/patch_file.h"

#include <cerrno>

#include "host/console.h"

namespace talvex::cli {
namespace {

// Said once while another program holds the patch file.
std::string waitingText(const std::string& path) { return "Waiting: another program is writing " + path + "...\n"; }

}  // namespace

bool PatchFile::open(const std::string& path, OpenMode mode) {
    path_ = path;
    return mode == OpenMode::createNew ? create() : openExisting();
}

bool PatchFile::create() {
    // Creating the file is the first change: from here on it is held.
    signals_.hold();
    bool opened = file_.open(path_, OpenMode::createNew);
    // A name there that leads nowhere (a link to a file still to be made)
    // is created through; any other is an existing file.
    const int error = errno;
    if (!opened && error == EEXIST && host::isDanglingLink(path_)) opened = file_.open(path_, OpenMode::either);
    if (!opened) return fail(error == EEXIST ? EEXIST : errno);
    // Another program that took the new file first (it holds the lock, or
    // has written it already) makes it an existing patfile.
    const host::Lock lock = file_.lock(false);
    if (lock == host::Lock::busy || (lock == host::Lock::held && file_.size() != 0)) {
        file_.close();
        return fail(EEXIST);
    }
    if (lock == host::Lock::failed) {
        // An empty patch file is no better than a partial one: removed where
        // it is the file itself under that name (not a link's).
        const int lockError = errno;
        file_.discard(path_);
        return fail(lockError);
    }
    return true;  // a new file is empty
}

bool PatchFile::openExisting() {
    if (!file_.open(path_, OpenMode::existing)) return false;
    // Until the lock is held nothing has changed: the wait can be interrupted.
    host::Lock lock = file_.lock(false);
    if (lock == host::Lock::busy) {
        host::print(waitingText(path_));
        lock = file_.lock(true);
    }
    if (lock == host::Lock::held) {
        signals_.hold();  // the wipe
        if (file_.empty()) return true;
    }
    const int error = errno;
    file_.close();
    return fail(error);
}

bool PatchFile::fail(int error) {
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
