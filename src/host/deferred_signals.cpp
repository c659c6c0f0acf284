#include "host/deferred_signals.h"

#include <csignal>

#ifndef _WIN32
#include <signal.h>
#endif

namespace talvex::host {

#ifdef _WIN32
namespace {

// Windows has no signal mask: a handler notes the signal instead (Ctrl+C,
// Ctrl+Break, a terminate request).
constexpr int kSignals[] = {SIGINT, SIGBREAK, SIGTERM};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t noted = 0;
void (*previous[kSignalCount])(int);

extern "C" void note(int signal) {
    if (noted == 0) noted = signal;
    std::signal(signal, note);  // handlers reset on delivery
}

}  // namespace

void DeferredSignals::begin() {
    if (active_) return;
    active_ = true;
    noted = 0;
    for (int i = 0; i < kSignalCount; ++i) previous[i] = std::signal(kSignals[i], note);
}

void DeferredSignals::end() {
    if (!active_) return;
    active_ = false;
    for (int i = 0; i < kSignalCount; ++i) std::signal(kSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
    if (noted != 0) std::raise(noted);
}
#else
namespace {

sigset_t held;
sigset_t before;

}  // namespace

// Blocked, a signal waits: unblocking delivers it. A write to a console that
// went away fails with EPIPE meanwhile, and the run goes on.
void DeferredSignals::begin() {
    if (active_) return;
    active_ = true;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGPIPE);
    sigprocmask(SIG_BLOCK, &held, &before);
}

void DeferredSignals::end() {
    if (!active_) return;
    active_ = false;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}
#endif

}  // namespace talvex::host
