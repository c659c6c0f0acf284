// The signal guard on POSIX systems: the signals are blocked, so that one
// that arrives waits; unblocking delivers it. A write to a console that went
// away fails with EPIPE meanwhile, and the run goes on.
#include <signal.h>

#include "host/signal_guard.h"

namespace talvex::host {
namespace {

// Every signal whose default action ends the process and that a process
// can hold off, except those that report a fault of the program itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT).
constexpr int kHeld[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

sigset_t before;

}  // namespace

void SignalGuard::hold() {
    if (holding_) return;
    holding_ = true;
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kHeld) sigaddset(&held, signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&held, signal);
#endif
    sigprocmask(SIG_BLOCK, &held, &before);
}

void SignalGuard::release() {
    if (!holding_) return;
    holding_ = false;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace talvex::host
