#include "wirktafel/Pipesignal.h"

#include <cerrno>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>

#include <csignal>
#define WIRKTAFEL_PIPESIGNAL 1
#endif

namespace wirktafel::detail {

namespace {

#if defined(WIRKTAFEL_PIPESIGNAL)
bool pipesignalWartet() noexcept {
    sigset_t wartend;
    sigemptyset(&wartend);
    return sigpending(&wartend) == 0 && sigismember(&wartend, SIGPIPE) == 1;
}
#endif

}  // namespace

void ohnePipesignal(const std::function<void()>& schreiben) noexcept {
    const int altesErrno = errno;
#if defined(WIRKTAFEL_PIPESIGNAL)
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t vorher;
    const bool blockiert = pthread_sigmask(SIG_BLOCK, &pipeSignal, &vorher) == 0;
    // A SIGPIPE that was already pending belongs to someone else and must stay.
    const bool warSchonDa = blockiert && pipesignalWartet();
#endif
    try {
        schreiben();
    } catch (...) {
    }
#if defined(WIRKTAFEL_PIPESIGNAL)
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
#endif
    errno = altesErrno;
}

}  // namespace wirktafel::detail
