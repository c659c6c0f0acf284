// The files the tools write, for both of them: a file opened for writing in
// place (talvex's patch), or a temporary file beside the target renamed over
// it (talvex-bank's dumps). The system calls behind it are in file_posix.cpp
// or file_win32.cpp, whichever the build is for.
#pragma once

#include <string>

#include "fb01/bytes.h"

namespace talvex::host {

// How a file is opened for writing: created where nothing is yet, only one
// that exists, or whichever it is.
enum class OpenMode { createNew, existing, either };

// What asking for the lock found.
enum class Lock { held, busy, failed };

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return fd_ >= 0; }

    // Opens `name` for writing without emptying it. False, with errno set
    // (EEXIST: createNew found a file there).
    bool open(const std::string& name, OpenMode mode);

    // An exclusive lock on the whole file, against another run writing it.
    // With `wait` false a lock that another holds is `busy` at once. A file
    // system without locks, or a device, counts as locked.
    Lock lock(bool wait);

    // The open file's size in bytes; 0 when it cannot be told.
    unsigned long long size() const;

    // Empties a plain file; a device or FIFO has nothing to empty.
    bool empty();

    // Writes all of `bytes`: a call the system interrupted is retried, and
    // one that writes nothing is a full disk (ENOSPC).
    bool writeAll(ByteView bytes);

    // Makes what was written reach the disk.
    bool flush();

    // Closes the file; false, with errno set, when the system reports a
    // failure of the writes only now.
    bool close();

    // What a failed write left behind, once discard() is done with it.
    enum class Leftover {
        nothing,               // removed, or a device or FIFO that keeps nothing
        empty,                 // could not be removed (a link to it, a directory that cannot change)
        emptyUnderOtherNames,  // the name removed; other hard links to the file remain, empty
        unknown,               // it could not be emptied, or nothing is known of it
    };

    // After a failed write to `name`, which this file was opened by: empties
    // what was written, closes the file and removes `name` where it is this
    // plain file under that name itself (not a symbolic link to it). A file
    // that is not open any more is opened again first.
    Leftover discard(const std::string& name);

private:
    // What discard() leaves of a plain file it emptied (or not) and removed
    // under its name (or not), with other hard links to it or none.
    static Leftover leftoverOf(bool emptied, bool removed, bool otherLinks);

    // One write call: the bytes written, or -1 with errno set.
    long writeSome(const std::uint8_t* bytes, std::size_t size);

    int fd_ = -1;
};

// Creates and opens a new file in the directory of `target`, named after it
// (".NAME.XXXXXX.tmp", or a shorter name where that would not fit), and sets
// `name` to its name. False, with errno set, if none can be made.
bool createTemporary(const std::string& target, File& file, std::string& name);

// Gives the file `from` the name `to`, replacing a file there, in one step.
bool renameOver(const std::string& from, const std::string& to);

// Removes the name `name`.
bool removeName(const std::string& name);

// Whether `name` is a symbolic link to nothing (yet).
bool isDanglingLink(const std::string& name);

// What a symbolic link leads to, followed link by link (relative links from
// their own directory) to a name that is no link: where a write through it
// lands, even while nothing is there yet. Other names are returned as given.
std::string linkTarget(const std::string& name);

// Whether `name` names a device (a terminal, /dev/null, on Windows NUL, CON,
// COM1 and the other names it keeps for devices, with any extension).
bool isDevice(const std::string& name);

// Whether `name` is one of the names Windows keeps for a device other than
// NUL (CON, PRN, AUX, COM1-9, LPT1-9, also with an extension). Always false
// elsewhere, where such names are names like any other.
bool isReservedDeviceName(const std::string& name);

}  // namespace talvex::host
