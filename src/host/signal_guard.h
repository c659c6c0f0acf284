// Holds off every signal that would end the run while a file is incomplete
// (a patch being wiped or written, a temporary file not yet renamed or
// removed): a signal that arrives meanwhile takes effect once the file is
// whole, or gone.
#pragma once

namespace talvex::host {

class SignalGuard {
public:
    SignalGuard() = default;
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
    ~SignalGuard() { release(); }

    // From now on the signals wait.
    void hold();
    // Gives them their usual effect again; one that arrived meanwhile takes
    // effect now.
    void release();

private:
    bool holding_ = false;
};

}  // namespace talvex::host
