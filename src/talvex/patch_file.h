// The patch file being written: opened once, locked against another run
// writing it at the same time, emptied, written whole, or left empty or
// removed if the write fails. Signals that would end the run are held off
// from the creation or the wipe until the file is whole or gone; the wait
// for another run's lock comes before, and can be interrupted.
#pragma once

#include <string>

#include "fb01/bytes.h"
#include "host/file.h"
#include "host/signal_guard.h"

namespace talvex::cli {

using host::OpenMode;

class PatchFile {
public:
    bool isOpen() const { return file_.isOpen(); }

    // Opens `path` for writing, waits for the lock and empties it (a device
    // or FIFO has nothing to empty). createNew: the file is created; where
    // one stands there after all, or another program takes the new file
    // first, false with errno EEXIST, nothing changed: it is then an
    // existing patfile. A name that leads nowhere yet (a link to a file
    // still to be made) is created through. existing: only a file that is
    // there. While another program holds the lock, says once that it waits.
    // False, with errno set, if any step fails; the file is then closed.
    bool open(const std::string& path, OpenMode mode);

    // Writes all of `bytes` and closes the file. False, with errno set, if
    // a write or the close fails; discard() then deals with what is left.
    bool writeAndClose(ByteView bytes);

    using Leftover = host::File::Leftover;

    // After a failed write: empties what was written, closes the file and
    // removes it where it is a plain file under patfile's own name.
    Leftover discard();

private:
    bool create();
    bool openExisting();
    // Releases the signals and returns false with errno `error`.
    bool fail(int error);

    host::File file_;
    std::string path_;
    host::SignalGuard signals_;
};

}  // namespace talvex::cli
