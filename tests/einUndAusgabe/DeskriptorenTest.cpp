// The console records over the real standard input and output of a POSIX process: descriptors 0
// and 1 redirected to pipes and files, read and written through std::cin's and std::cout's
// standard stream buffers, which go through C's stdin and stdout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Deskriptoren.h"
#include "einUndAusgabe/EinUndAusgabe.h"

namespace einUndAusgabe {
namespace {

using test::AufgefangeneAusgabe;
using test::Fd;
using test::Lieferung;
using test::Quelle;
using test::Rohr;
using test::Umgeleitet;

// Standard input (descriptor 0) delivering inhalt, for as long as the object lives. Every test
// reads it to its end, so C's stdin holds nothing over into the next test.
class Standardeingabe {
public:
    explicit Standardeingabe(std::string inhalt, Lieferung art = Lieferung::Datei)
        : quelle(std::move(inhalt), art), umleitung(quelle.fd(), 0) {}

private:
    Quelle quelle;
    Umgeleitet umleitung;  // put back before quelle goes, so its writer sees the reader leave
};

TEST(Standardeingabe, LeseStringSplitsStandardInputIntoLinesHoweverTheBytesArrive) {
    for (const test::Zeilenfall& fall : test::zeilenfaelle()) {
        for (const Lieferung art : test::alleLieferungen) {
            SCOPED_TRACE(fall.name + ", " + test::nameVon(art));
            Standardeingabe eingabe(fall.eingabe, art);
            test::zeilenfallLesen(fall, [] { return New(); });
        }
    }
}

TEST(Standardeingabe, LinesThatArrivedInOneReadServeStdCinAndTheRecords) {
    Rohr rohr;
    // All lines are in the pipe before the first read, so that read takes them all.
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "3\n4\n5\n6\n"));
    rohr.schreiben.schliessen();
    Umgeleitet umleitung(rohr.lesen.get(), 0);
    auto ea = New();
    EXPECT_EQ(ea->LeseInteger(), 3);
    int b = 0;
    std::cin >> b;
    EXPECT_EQ(b, 4);
    std::cin.ignore(1000, '\n');
    EXPECT_EQ(New()->LeseInteger(), 5);
    int d = 0;
    EXPECT_EQ(std::scanf("%d", &d), 1) << "C's stdin shares the buffer too";
    EXPECT_EQ(d, 6);
    EXPECT_EQ(ea->LeseString(), "");
    EXPECT_EQ(ea->LeseString(), "");
    std::cin.clear();
}

TEST(Standardeingabe, ReadsOnAfterEndOfInputWhenMoreArrives) {
    Fd datei(test::dateiMit("a\n"));
    Umgeleitet umleitung(datei.get(), 0);
    auto ea = New();
    EXPECT_EQ(ea->LeseString(), "a");
    EXPECT_EQ(ea->LeseString(), "") << "end of the file as it was";
    // The file grows behind the read position, as a console goes on after Ctrl-D.
    ASSERT_EQ(::pwrite(datei.get(), "b\nc", 3, 2), 3);
    EXPECT_EQ(ea->LeseString(), "b");
    EXPECT_EQ(ea->LeseString(), "c");
    EXPECT_EQ(ea->LeseString(), "");
}

TEST(Standardeingabe, AFailedReadGivesTheEmptyLine) {
    // read(2) on a directory fails (EISDIR).
    Fd verzeichnis(::open("/", O_RDONLY | O_DIRECTORY));
    ASSERT_GE(verzeichnis.get(), 0);
    Umgeleitet umleitung(verzeichnis.get(), 0);
    auto ea = New();
    EXPECT_EQ(ea->LeseString(), "");
    EXPECT_EQ(ea->LeseInteger(), -1) << "a second call fails the same way";
}

std::atomic<int> signaleAngekommen{0};
extern "C" void zaehleSignal(int) {
    signaleAngekommen.fetch_add(1);
}

TEST(Standardeingabe, ReadsOnWhenSignalsInterruptTheWait) {
    // A handler without SA_RESTART makes a blocked read(2) fail with EINTR.
    struct sigaction neu {};
    neu.sa_handler = zaehleSignal;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = 0;
    struct sigaction alt {};
    ASSERT_EQ(::sigaction(SIGUSR1, &neu, &alt), 0);
    signaleAngekommen.store(0);

    Rohr rohr;
    Umgeleitet umleitung(rohr.lesen.get(), 0);
    auto ea = New();
    std::atomic<bool> fertig{false};
    std::string zeile;
    std::thread leserThread([&] {
        zeile = ea->LeseString();
        fertig.store(true);
    });
    // Signals keep coming until fifty have been handled, most of them while the reader waits
    // in read, or for two seconds: ThreadSanitizer runs a handler only when the thread next
    // enters a function it watches, and C's stdio reads without one, so there the reads are
    // interrupted again and again while the handlers wait. (A signal may also come just before
    // the read begins: so none is waited for alone.)
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (signaleAngekommen.load() < 50 && !fertig.load() &&
           std::chrono::steady_clock::now() < bis) {
        ::pthread_kill(leserThread.native_handle(), SIGUSR1);
        std::this_thread::yield();
    }
    EXPECT_FALSE(fertig.load()) << "the reader gave up on an interrupted read";
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "angekommen\n"));
    leserThread.join();
    EXPECT_EQ(zeile, "angekommen");
    rohr.schreiben.schliessen();
    EXPECT_EQ(ea->LeseString(), "");
    ::sigaction(SIGUSR1, &alt, nullptr);
}

TEST(Standardeingabe, WaitsOnANonBlockingDescriptorUntilTheLineIsComplete) {
    Rohr rohr;
    ASSERT_EQ(::fcntl(rohr.lesen.get(), F_SETFL, O_NONBLOCK), 0);
    Umgeleitet umleitung(rohr.lesen.get(), 0);
    auto ea = New();
    std::atomic<bool> fertig{false};
    std::string zeile;
    std::thread leserThread([&] {
        zeile = ea->LeseString();
        fertig.store(true);
    });
    // The line comes a byte at a time, each after the reader has taken the one before, so its
    // reads find the pipe empty (EAGAIN) again and again.
    const std::string text = "nicht blockierend";
    for (const char c : text) {
        ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), std::string(1, c)));
        int ungelesen = 1;
        while (!fertig.load() && ::ioctl(rohr.lesen.get(), FIONREAD, &ungelesen) == 0 &&
               ungelesen > 0) {
            std::this_thread::yield();
        }
    }
    EXPECT_FALSE(fertig.load()) << "the reader returned before the line was complete";
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "\n"));
    leserThread.join();
    EXPECT_EQ(zeile, text);
    rohr.schreiben.schliessen();
    EXPECT_EQ(ea->LeseString(), "");
}

TEST(Standardausgabe, AusgebenKeepsItsPlaceAmongStdCoutAndPrintf) {
    auto ea = New();
    AufgefangeneAusgabe ausgabe;
    std::cout << "a";
    ea->Ausgeben("b");
    std::printf("c");
    ea->Ausgeben(1);
    std::cout << 2 << std::flush;
    std::fflush(stdout);
    EXPECT_EQ(ausgabe.beenden(), "abc12");
}

TEST(Standardausgabe, AusgebenToAPipeWithoutReaderIsIgnored) {
    // With SIGPIPE at its default action, a stray signal would end this test program.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction alt {};
    ASSERT_EQ(::sigaction(SIGPIPE, &standard, &alt), 0);

    auto ea = New();
    int errnoDanach = -1;
    {
        // No checks in here: the test framework's output would go into the broken pipe too.
        std::fflush(stdout);
        Rohr rohr;
        rohr.lesen.schliessen();
        Umgeleitet umleitung(rohr.schreiben.get(), 1);
        errno = 0;
        ea->Ausgeben("ins Leere");
        ea->Ausgeben(12);
        errnoDanach = errno;
    }
    EXPECT_EQ(errnoDanach, 0) << "Ausgeben changed errno";
    sigset_t wartend;
    sigemptyset(&wartend);
    ASSERT_EQ(::sigpending(&wartend), 0);
    EXPECT_EQ(sigismember(&wartend, SIGPIPE), 0) << "SIGPIPE left pending";

    AufgefangeneAusgabe ausgabe;
    ea->Ausgeben("weiter");
    EXPECT_EQ(ausgabe.beenden(), "weiter");
    ::sigaction(SIGPIPE, &alt, nullptr);
}

}  // namespace
}  // namespace einUndAusgabe
