#pragma once

// Real descriptors for the console tests: pipes, temporary files, standard input and output
// redirected for the length of a test, and the table of line cases that the reader and the
// record must both get right.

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

/// n bytes of a pattern that shows where a fragment came from, without LF or CR.
inline std::string zeileAus(std::size_t n) {
    std::string s(n, 'x');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

/// Compares a read line with the expected one and says how they differ without printing
/// lines of many kilobytes.
inline ::testing::AssertionResult gleicheZeile(const std::string& gelesen,
                                               const std::string& erwartet) {
    if (gelesen == erwartet) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < gelesen.size() && i < erwartet.size() && gelesen[i] == erwartet[i]) ++i;
    auto kurz = [](const std::string& s) {
        return s.size() <= 40 ? ::testing::PrintToString(s)
                              : ::testing::PrintToString(s.substr(0, 40)) + "...";
    };
    return ::testing::AssertionFailure()
           << "got " << gelesen.size() << " bytes " << kurz(gelesen) << ", want " << erwartet.size()
           << " bytes " << kurz(erwartet) << ", first difference at byte " << i;
}

/// Input bytes and the lines a reader must make of them, in order; after them the input has
/// ended and every further call gives the empty string.
struct Zeilenfall {
    std::string name;
    std::string eingabe;
    std::vector<std::string> zeilen;
};

inline std::vector<Zeilenfall> zeilenfaelle() {
    const std::string lang65534 = zeileAus(65534);
    const std::string lang65535 = zeileAus(65535);
    std::string vieleZeilen;
    std::vector<std::string> vieleErwartet;
    for (int i = 0; i < 2000; ++i) {
        vieleErwartet.push_back(std::to_string(i));
        vieleZeilen += std::to_string(i) + "\n";
    }
    return {
        {"empty input", "", {}},
        {"LF ends a line", "a\nbc\n", {"a", "bc"}},
        {"CR LF ends a line", "42\r\n", {"42"}},
        {"no line end at end of input", "42", {"42"}},
        {"CR at end of input is dropped", "42\r", {"42"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"CR LF alone is an empty line", "\r\n", {""}},
        {"CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"of two CRs before LF only the last goes", "abc\r\r\n", {"abc\r"}},
        {"two CRs alone leave one", "\r\r\n", {"\r"}},
        {"NUL is an ordinary byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"NUL bytes alone are a line", std::string("\0\0\n", 3), {std::string("\0\0", 2)}},
        {"invalid UTF-8 passes unchanged",
         "\xff\xfe\xc3(\xed\xa0\x80\xc0\xaf\n",
         {"\xff\xfe\xc3(\xed\xa0\x80\xc0\xaf"}},
        {"UTF-8 passes unchanged",
         "Gr\xc3\xb6\xc3\x9f"
         "e\n",
         {"Gr\xc3\xb6\xc3\x9f"
          "e"}},
        {"many short lines", vieleZeilen, vieleErwartet},
        {"lines across buffer edges",
         zeileAus(3000) + "\n" + zeileAus(5000) + "\n" + zeileAus(9000) + "\nende\n",
         {zeileAus(3000), zeileAus(5000), zeileAus(9000), "ende"}},
        {"65535 bytes are returned whole", lang65535 + "\nweiter\n", {lang65535, "weiter"}},
        {"65534 bytes and CR are returned", lang65534 + "\r\nweiter\n", {lang65534, "weiter"}},
        {"65535 bytes and CR are too long", lang65535 + "\r\nweiter\n", {"", "weiter"}},
        {"65536 bytes are too long and skipped", zeileAus(65536) + "\nweiter\n", {"", "weiter"}},
        {"70000 bytes are too long and skipped", zeileAus(70000) + "\nweiter\n", {"", "weiter"}},
        {"200000 bytes are too long and skipped", zeileAus(200000) + "\nweiter\n", {"", "weiter"}},
        {"too long lines in a row",
         zeileAus(70000) + "\n" + zeileAus(65536) + "\nweiter\n",
         {"", "", "weiter"}},
        {"a longest line right after a too long one",
         zeileAus(70000) + "\n" + lang65535 + "\n",
         {"", lang65535}},
        {"short line before a longest line", "x\n" + lang65535 + "\ny\n", {"x", lang65535, "y"}},
        {"65535 bytes at end of input are a line", lang65535, {lang65535}},
        {"65536 bytes at end of input are no line", zeileAus(65536), {""}},
        {"70000 bytes at end of input are no line", zeileAus(70000), {""}},
        {"a megabyte without a line end is no line", zeileAus(1 << 20), {""}},
    };
}

}  // namespace einUndAusgabe::test
