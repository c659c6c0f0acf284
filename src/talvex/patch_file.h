// The patch file being written: opened once, locked against another run
// writing it at the same time, emptied, written whole, or left empty or
// removed if the write fails. Signals that would end the run are held off
// from the open until the file is whole or gone.
#pragma once

#include <cstdint>
#include <string>

#include "host/deferred_signals.h"
#include "fb01/bytes.h"

namespace talvex::cli {

class PatchFile {
public:
    PatchFile() = default;
    PatchFile(const PatchFile&) = delete;
    PatchFile& operator=(const PatchFile&) = delete;
    ~PatchFile();

    bool isOpen() const { return fd_ >= 0; }

    // Opens `path` for writing, waits for the lock and empties it (a device
    // or FIFO has nothing to empty). `isNew`: the file is expected not to
    // exist yet, and is created; either way a file that is, or is not, there
    // after all is taken as it is. False, with errno set, if any step fails;
    // the file is then closed.
    bool open(const std::string& path, bool isNew);

    // Writes all of `bytes` and closes the file. False, with errno set, if
    // a write or the close fails; the file stays open for discard().
    bool writeAndClose(ByteView bytes);

    // What a failed write left behind, once discard() is done with it.
    enum class Leftover {
        nothing,               // removed, or a device or FIFO that keeps nothing
        empty,                 // could not be removed (a link to it, a directory that cannot change)
        emptyUnderOtherNames,  // patfile's name removed; its other hard links remain, empty
        unknown,               // it could not be emptied, or nothing is known of it
    };

    // After a failed write: empties what was written, closes the file and
    // removes it where it is a plain file under patfile's own name.
    Leftover discard();

private:
    int fd_ = -1;
    std::string path_;
    host::DeferredSignals signals_;
};

}  // namespace talvex::cli
