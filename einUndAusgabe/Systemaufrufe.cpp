#include "einUndAusgabe/Systemaufrufe.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace einUndAusgabe {

namespace {

// Blocks until fd is ready for ereignis (or reports an error or hang-up, which the next read or
// write then turns into its own result). False when fd cannot be waited on at all.
bool warteBereit(int fd, short ereignis) noexcept {
    pollfd warten{fd, ereignis, 0};
    for (;;) {
        const int r = ::poll(&warten, 1, -1);
        if (r > 0) return (warten.revents & POLLNVAL) == 0;
        if (r < 0 && errno == EINTR) continue;
        return false;
    }
}

bool mussWarten(int fehler) noexcept {
    return fehler == EAGAIN || fehler == EWOULDBLOCK;
}

}  // namespace

std::size_t liesEinmal(int fd, char* ziel, std::size_t platz) noexcept {
    const int altesErrno = errno;
    std::size_t gelesen = 0;
    for (;;) {
        const ssize_t n = ::read(fd, ziel, platz);
        if (n > 0) {
            gelesen = static_cast<std::size_t>(n);
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && mussWarten(errno) && warteBereit(fd, POLLIN)) continue;
        break;  // end of input, or a failure: both end this read attempt
    }
    errno = altesErrno;
    return gelesen;
}

void schreibeAlles(int fd, std::string_view text) noexcept {
    if (text.empty()) return;
    const int altesErrno = errno;

    // A write to a pipe without reader raises SIGPIPE, whose default action ends the process.
    // The signal goes to the writing thread, so blocking it here for the length of the write
    // keeps it away from the process without changing anything for other threads.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t vorher;
    const bool blockiert = pthread_sigmask(SIG_BLOCK, &pipeSignal, &vorher) == 0;
    sigset_t wartend;
    sigemptyset(&wartend);
    // A SIGPIPE that was already pending belongs to someone else and must stay.
    const bool warSchonDa = sigpending(&wartend) == 0 && sigismember(&wartend, SIGPIPE) == 1;

    const char* rest = text.data();
    std::size_t uebrig = text.size();
    bool leserWeg = false;
    while (uebrig > 0) {
        const ssize_t n = ::write(fd, rest, uebrig);
        if (n > 0) {
            rest += n;
            uebrig -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && mussWarten(errno) && warteBereit(fd, POLLOUT)) continue;
        leserWeg = n < 0 && errno == EPIPE;
        break;  // any other failure is ignored: the rest of the text is dropped
    }

    if (blockiert) {
        if (leserWeg && !warSchonDa) {
            // Take our own SIGPIPE out of the pending set before unblocking, or it would be
            // delivered the moment the old mask is back.
            const timespec sofort{};
            while (sigtimedwait(&pipeSignal, nullptr, &sofort) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    }
    errno = altesErrno;
}

}  // namespace einUndAusgabe
