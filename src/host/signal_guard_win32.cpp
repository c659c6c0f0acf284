// The signal guard on Windows, which has no signal mask: a handler notes the
// signal instead (Ctrl+C, Ctrl+Break, a terminate request) and it is raised
// again once the guard is released.
#include <csignal>

#include "host/signal_guard.h"

namespace talvex::host {
namespace {

constexpr int kHeld[] = {SIGINT, SIGBREAK, SIGTERM};
constexpr int kHeldCount = sizeof kHeld / sizeof kHeld[0];

volatile std::sig_atomic_t noted = 0;
void (*previous[kHeldCount])(int);

extern "C" void note(int signal) {
    if (noted == 0) noted = signal;
    std::signal(signal, note);  // handlers reset on delivery
}

}  // namespace

void SignalGuard::hold() {
    if (holding_) return;
    holding_ = true;
    noted = 0;
    for (int i = 0; i < kHeldCount; ++i) previous[i] = std::signal(kHeld[i], note);
}

void SignalGuard::release() {
    if (!holding_) return;
    holding_ = false;
    for (int i = 0; i < kHeldCount; ++i) std::signal(kHeld[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
    if (noted != 0) std::raise(noted);
}

}  // namespace talvex::host
