/*
 * Checks output paths and writes files so that a target is replaced by a rename, never half
 * written. Callers first use refuseSameFile and clearOutput, which fills in an Output, and then
 * writeOutputs. That writes a temporary file beside each target, renames them all, and removes
 * those left over.
 */
#include "bank/output_file.h"

#include <cerrno>
#include <filesystem>

#include "bank/console.h"
#include "host/file.h"
#include "host/file_identity.h"
#include "host/file_name.h"
#include "host/signal_guard.h"

namespace talvex::bank {
namespace {

namespace fs = std::filesystem;

// A temporary file written whole, waiting for its rename.
struct Written {
    std::string name;
    // True from the file's creation until its rename; whatever still has it set at the end of
    // writeOutputs is removed.
    bool made = false;
};

// Writes `bytes` to a new file beside `output`'s target; the reason it cannot.
Refusal writeTemporary(const Output& output, const Bytes& bytes, Written& written) {
    host::File file;
    if (!host::createTemporary(output.target, file, written.name))
        return "cannot create a file beside it: " + lastErrorText();
    // Set before the first byte is written, so that a failed write is cleaned up too.
    written.made = true;
    errno = 0;
    if (!file.writeAll(bytes) || !file.flush()) return "cannot write: " + lastErrorText();
    errno = 0;
    // Checked on its own because some systems report a failed write as late as the close.
    if (!file.close()) return "cannot write: " + lastErrorText();
    // A file replaced keeps its permissions.
    std::error_code error;
    const fs::file_status old = fs::status(host::filePath(output.target), error);
    if (fs::exists(old)) fs::permissions(host::filePath(written.name), old.permissions(), error);
    return std::nullopt;
}

}  // namespace

Refusal refuseSameFile(const std::string& out, const std::vector<std::string>& others) {
    // Compares the paths as given and again with links followed, so a link to an input is caught.
    for (const std::string& other : others)
        if (host::samePlace(out, other) || host::samePlace(host::linkTarget(out), host::linkTarget(other)))
            return "is the same file as " + other + "; give the output another name";
    if (const char* stream = host::standardStreamOf(out))
        return std::string("is ") + stream + "; give the output another name";
    return std::nullopt;
}

Refusal clearOutput(const std::string& path, bool force, Output& output) {
    output.path = path;
    // A link, even one to nothing yet, stays: its file is written.
    output.target = host::linkTarget(path);
    std::error_code error;
    const fs::file_status status = fs::status(host::filePath(output.target), error);
    if (host::isDevice(output.target)) return "is a device, not a file; not replaced";
    // Nothing there yet, so there is nothing to ask about; --force skips the question alone, not
    // the checks above it.
    if (!fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) return "is a directory";
    if (!fs::is_regular_file(status)) return "is not a regular file; not replaced";
    if (force) return std::nullopt;
    print(path + ": " + host::kOverwriteQuestion);
    if (!host::answeredYes()) return "exists; not replaced";
    return std::nullopt;
}

// dumps[i] goes to outputs[i], so both lists must have the same length. On failure the place in
// the list is returned with the reason.
std::optional<OutputRefusal> writeOutputs(const std::vector<Output>& outputs, const std::vector<Bytes>& dumps) {
    // Held from before the first temporary file exists until the last is
    // renamed or removed: a signal cannot leave one behind.
    host::SignalGuard signals;
    signals.hold();
    std::vector<Written> written(outputs.size());
    std::optional<OutputRefusal> refusal;
    for (std::size_t place = 0; place < outputs.size() && !refusal; ++place)
        if (Refusal reason = writeTemporary(outputs[place], dumps[place], written[place]))
            refusal = OutputRefusal{place, *reason};
    // Starts once all temporaries are whole: if writing the second fails, no target has been
    // touched.
    for (std::size_t place = 0; place < outputs.size() && !refusal; ++place) {
        errno = 0;
        if (host::renameOver(written[place].name, outputs[place].target))
            written[place].made = false;
        else
            refusal = OutputRefusal{place, "cannot write: " + lastErrorText()};
    }
    for (const Written& left : written)
        if (left.made) host::removeName(left.name);
    return refusal;
}

// The one-file case, which drops the place since it can only be 0.
Refusal writeOutput(const Output& output, const Bytes& bytes) {
    if (const auto failed = writeOutputs({output}, {bytes})) return failed->reason;
    return std::nullopt;
}

}  // namespace talvex::bank
