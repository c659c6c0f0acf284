#include "cli/deferred_signals.h"

#include <csignal>
#include <iterator>

namespace talvex::cli {
namespace {

constexpr int kSignals[] = {
    SIGINT, SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGPIPE
    SIGPIPE,  // a console that went away: the write fails and the run goes on
#endif
};

volatile std::sig_atomic_t noted = 0;
void (*previous[std::size(kSignals)])(int);

extern "C" void note(int signal) {
    if (noted == 0) noted = signal;
    std::signal(signal, note);  // where handlers reset on delivery
}

}  // namespace

void DeferredSignals::begin() {
    if (active_) return;
    active_ = true;
    noted = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) previous[i] = std::signal(kSignals[i], note);
}

void DeferredSignals::end() {
    if (!active_) return;
    active_ = false;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        std::signal(kSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
    if (noted != 0) std::raise(noted);
}

}  // namespace talvex::cli
