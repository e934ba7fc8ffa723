#pragma once

// Real descriptors for the console tests on POSIX systems: pipes, temporary files, standard
// input and output redirected for the length of a test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Testhilfen.h"

namespace einUndAusgabe::test {

/// Writes all of text to fd, continuing partial writes; false when a write fails.
[[nodiscard]] inline bool schreibeGanz(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Reads fd up to its end.
inline std::string liesGanz(int fd) {
    std::string alles;
    char stueck[4096];
    for (;;) {
        const ssize_t n = ::read(fd, stueck, sizeof stueck);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return alles;
        alles.append(stueck, static_cast<std::size_t>(n));
    }
}

/// A descriptor that is closed when the object goes.
class Fd {
public:
    explicit Fd(int deskriptor = -1) : fd(deskriptor) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { schliessen(); }
    [[nodiscard]] int get() const { return fd; }
    void uebernehmen(int deskriptor) {
        schliessen();
        fd = deskriptor;
    }
    void schliessen() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

/// A pipe(2).
struct Rohr {
    Fd lesen;
    Fd schreiben;
    Rohr() {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        lesen.uebernehmen(fds[0]);
        schreiben.uebernehmen(fds[1]);
    }
};

/// A temporary regular file holding inhalt, opened for reading and writing at offset 0. Its
/// name is gone at once; the file lives as long as the descriptor.
inline int dateiMit(std::string_view inhalt) {
    char name[] = "/tmp/einUndAusgabeTestXXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::unlink(name);
    if (!schreibeGanz(fd, inhalt) || ::lseek(fd, 0, SEEK_SET) != 0) std::abort();
    return fd;
}

/// How the bytes reach the reader.
enum class Lieferung {
    Datei,          // a regular file: reads give as much as asked for
    RohrAufEinmal,  // a pipe that a thread fills with one write call
    RohrByteweise,  // a pipe that a thread fills one byte per write call
};

inline const char* nameVon(Lieferung l) {
    switch (l) {
        case Lieferung::Datei:
            return "file";
        case Lieferung::RohrAufEinmal:
            return "pipe, one write";
        case Lieferung::RohrByteweise:
            return "pipe, one byte per write";
    }
    return "?";
}

inline constexpr Lieferung alleLieferungen[] = {Lieferung::Datei, Lieferung::RohrAufEinmal,
                                                Lieferung::RohrByteweise};

/// A readable descriptor that delivers inhalt and then ends. For pipes a writer thread
/// feeds it, so inputs larger than the pipe's capacity work.
class Quelle {
public:
    Quelle(std::string inhalt, Lieferung art) {
        if (art == Lieferung::Datei) {
            lesen.uebernehmen(dateiMit(inhalt));
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        lesen.uebernehmen(fds[0]);
        schreiber = std::thread([schreiben = fds[1], inhalt = std::move(inhalt), art] {
            // A test that fails before reading everything closes the read end; the writer
            // must then stop quietly, not end the test program through SIGPIPE.
            sigset_t pipeSignal;
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            const std::size_t schritt = art == Lieferung::RohrByteweise ? 1 : inhalt.size();
            for (std::size_t i = 0; i < inhalt.size(); i += schritt) {
                if (!schreibeGanz(schreiben, std::string_view(inhalt).substr(i, schritt))) break;
            }
            ::close(schreiben);
        });
    }
    Quelle(const Quelle&) = delete;
    Quelle& operator=(const Quelle&) = delete;
    ~Quelle() {
        // Closing the read end first lets a writer still blocked on a full pipe finish.
        lesen.schliessen();
        if (schreiber.joinable()) schreiber.join();
    }
    [[nodiscard]] int fd() const { return lesen.get(); }

private:
    Fd lesen;
    std::thread schreiber;
};

/// Puts fd in the place of descriptor ziel (0 or 1) until the object goes.
class Umgeleitet {
public:
    Umgeleitet(int fd, int stelle) : ziel(stelle), gerettet(::dup(stelle)) {
        if (gerettet < 0 || ::dup2(fd, ziel) < 0) std::abort();
    }
    Umgeleitet(const Umgeleitet&) = delete;
    Umgeleitet& operator=(const Umgeleitet&) = delete;
    ~Umgeleitet() { zurueck(); }
    void zurueck() {
        if (gerettet < 0) return;
        ::dup2(gerettet, ziel);
        ::close(gerettet);
        gerettet = -1;
    }

private:
    int ziel;
    int gerettet;
};

/// Catches what is written to standard output (descriptor 1) between its making and
/// beenden(). A thread drains the pipe, so large outputs do not block. Test output must not be
/// written meanwhile, so checks belong after beenden().
class AufgefangeneAusgabe {
public:
    /// nichtBlockierend makes descriptor 1 non-blocking, so that writes to the full pipe come
    /// back partial or with EAGAIN instead of waiting.
    explicit AufgefangeneAusgabe(bool nichtBlockierend = false) {
        std::fflush(stdout);  // nothing of the test framework's own output may land here
        if (nichtBlockierend && ::fcntl(rohr.schreiben.get(), F_SETFL, O_NONBLOCK) != 0) {
            std::abort();
        }
        umleitung.emplace(rohr.schreiben.get(), 1);
        rohr.schreiben.schliessen();  // descriptor 1 is now the only write end
        leser = std::thread([this] { text = liesGanz(rohr.lesen.get()); });
    }
    AufgefangeneAusgabe(const AufgefangeneAusgabe&) = delete;
    AufgefangeneAusgabe& operator=(const AufgefangeneAusgabe&) = delete;
    ~AufgefangeneAusgabe() { beenden(); }

    /// Puts standard output back and gives everything written to it meanwhile.
    std::string beenden() {
        if (leser.joinable()) {
            umleitung.reset();  // closes the last write end, so the drain sees the end
            leser.join();
        }
        return text;
    }

private:
    Rohr rohr;
    std::optional<Umgeleitet> umleitung;
    std::thread leser;
    std::string text;
};

}  // namespace einUndAusgabe::test
