// The POSIX side of Pipesignal.h: the console reader's only system calls.
#include <pthread.h>

#include <cerrno>
#include <csignal>

#include "einUndAusgabe/Pipesignal.h"

namespace einUndAusgabe {

namespace {

bool pipesignalWartet() noexcept {
    sigset_t wartend;
    sigemptyset(&wartend);
    return sigpending(&wartend) == 0 && sigismember(&wartend, SIGPIPE) == 1;
}

}  // namespace

void ohnePipesignal(const std::function<void()>& schreiben) noexcept {
    const int altesErrno = errno;
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t vorher;
    const bool blockiert = pthread_sigmask(SIG_BLOCK, &pipeSignal, &vorher) == 0;
    // A SIGPIPE that was already pending belongs to someone else and must stay.
    const bool warSchonDa = blockiert && pipesignalWartet();
    try {
        schreiben();
    } catch (...) {
    }
    if (blockiert) {
        if (!warSchonDa && pipesignalWartet()) {
            // Our own: take it out of the pending set before unblocking, or it would be
            // delivered the moment the old mask is back. It is pending, so sigwait returns at
            // once.
            int signal = 0;
            sigwait(&pipeSignal, &signal);
        }
        pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    }
    errno = altesErrno;
}

}  // namespace einUndAusgabe
