#include "wirktafel/Meldungen.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>

#include <csignal>
#define WIRKTAFEL_PIPESIGNAL 1
#endif

namespace wirktafel::detail {

namespace {

// Through std::cerr, where a program (or a test) that redirected it expects the board's lines
// too, as one write of the whole line, so that it comes in one piece after the program's own
// output. The stream's state, and that of C's stderr below it, stay as the program left them.
void schreiben(std::string_view text) {
    std::string zeile;
    zeile.reserve(text.size() + 1);
    zeile.append(text);
    zeile.push_back('\n');
    const auto zustand = std::cerr.rdstate();
    const bool warFehlerhaft = std::ferror(stderr) != 0;
    std::cerr.write(zeile.data(), static_cast<std::streamsize>(zeile.size()));
    std::cerr.flush();
    std::cerr.clear(zustand);
    if (!warFehlerhaft) std::clearerr(stderr);
}

#if defined(WIRKTAFEL_PIPESIGNAL)
bool pipesignalWartet() noexcept {
    sigset_t wartend;
    sigemptyset(&wartend);
    return sigpending(&wartend) == 0 && sigismember(&wartend, SIGPIPE) == 1;
}
#endif

}  // namespace

void meldungSchreiben(std::string_view text) noexcept {
    const int altesErrno = errno;
#if defined(WIRKTAFEL_PIPESIGNAL)
    // SIGPIPE goes to the thread that wrote: blocked here for the write, and taken back if the
    // write raised it, before the old mask returns.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t vorher;
    const bool blockiert = pthread_sigmask(SIG_BLOCK, &pipeSignal, &vorher) == 0;
    const bool warSchonDa = blockiert && pipesignalWartet();
#endif
    try {
        schreiben(text);
    } catch (...) {
    }
#if defined(WIRKTAFEL_PIPESIGNAL)
    if (blockiert) {
        if (!warSchonDa && pipesignalWartet()) {
            int signal = 0;
            sigwait(&pipeSignal, &signal);
        }
        pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    }
#endif
    errno = altesErrno;
}

}  // namespace wirktafel::detail
