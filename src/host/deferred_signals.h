// Holds off the signals that would end the run (interrupt, terminate, hang-up,
// broken pipe) while a patch file is incomplete: a signal that arrives
// meanwhile takes effect once the file is whole, or gone.
#pragma once

namespace talvex::host {

class DeferredSignals {
public:
    DeferredSignals() = default;
    DeferredSignals(const DeferredSignals&) = delete;
    DeferredSignals& operator=(const DeferredSignals&) = delete;
    ~DeferredSignals() { end(); }

    // From now on the signals are only noted.
    void begin();
    // Restores their usual effect and raises the first one noted, if any.
    void end();

private:
    bool active_ = false;
};

}  // namespace talvex::host
