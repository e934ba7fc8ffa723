#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "Testhilfen.h"
#include "einUndAusgabe/Zeilenleser.h"

namespace einUndAusgabe {
namespace {

using test::Fd;
using test::Lieferung;
using test::Quelle;
using test::Rohr;

TEST(Zeilenleser, SplitsInputIntoLinesHoweverTheBytesArrive) {
    for (const test::Zeilenfall& fall : test::zeilenfaelle()) {
        for (const Lieferung art : test::alleLieferungen) {
            SCOPED_TRACE(fall.name + ", " + test::nameVon(art));
            Quelle quelle(fall.eingabe, art);
            Zeilenleser leser(quelle.fd());
            for (std::size_t i = 0; i < fall.zeilen.size(); ++i) {
                EXPECT_TRUE(test::gleicheZeile(leser.LeseZeile(), fall.zeilen[i])) << "line " << i;
            }
            EXPECT_EQ(leser.LeseZeile(), "") << "after the last line";
            EXPECT_EQ(leser.LeseZeile(), "") << "end of input stays the end";
        }
    }
}

// A read function that hands out inhalt in pieces of at most schritt bytes, then ends.
Zeilenleser::Lesefunktion stueckweise(std::string inhalt, std::size_t schritt) {
    return [inhalt = std::move(inhalt), schritt, pos = std::size_t{0}](char* ziel,
                                                                       std::size_t platz) mutable {
        const std::size_t n = std::min({platz, schritt, inhalt.size() - pos});
        inhalt.copy(ziel, n, pos);
        pos += n;
        return n;
    };
}

TEST(Zeilenleser, SplitsWhatAReadFunctionGivesIntoLinesWhateverItsPieces) {
    for (const test::Zeilenfall& fall : test::zeilenfaelle()) {
        for (const std::size_t schritt :
             {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 21}) {
            SCOPED_TRACE(fall.name + ", pieces of at most " + std::to_string(schritt));
            Zeilenleser leser(stueckweise(fall.eingabe, schritt));
            for (std::size_t i = 0; i < fall.zeilen.size(); ++i) {
                EXPECT_TRUE(test::gleicheZeile(leser.LeseZeile(), fall.zeilen[i])) << "line " << i;
            }
            EXPECT_EQ(leser.LeseZeile(), "") << "after the last line";
        }
    }
}

TEST(Zeilenleser, AnEndOfInputFromTheReadFunctionEndsTheLineAndReadingGoesOnAfterIt) {
    // Pieces as a console gives them: Ctrl-D after "ab" (a read of 0), then more lines.
    const std::vector<std::string> stuecke{"12\n3", "4", "", "ab", "", "", "cd\nef\n"};
    std::size_t naechstes = 0;
    Zeilenleser leser([&](char* ziel, std::size_t platz) -> std::size_t {
        if (naechstes == stuecke.size()) return 0;
        const std::string& s = stuecke[naechstes++];
        EXPECT_LE(s.size(), platz);
        return s.copy(ziel, platz);
    });
    EXPECT_EQ(leser.LeseZeile(), "12");
    EXPECT_EQ(leser.LeseZeile(), "34") << "the end of input ends the line read so far";
    EXPECT_EQ(leser.LeseZeile(), "ab");
    EXPECT_EQ(leser.LeseZeile(), "") << "an end of input with nothing before it: no line";
    EXPECT_EQ(leser.LeseZeile(), "cd") << "reading goes on after an end of input";
    EXPECT_EQ(leser.LeseZeile(), "ef");
    EXPECT_EQ(leser.LeseZeile(), "");
    EXPECT_EQ(naechstes, stuecke.size()) << "every piece was asked for";
}

TEST(Zeilenleser, KeepsLinesThatArrivedInOneReadForLaterCalls) {
    Rohr rohr;
    // Both lines are in the pipe before the first read, so that read takes both.
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "3\n4\n"));
    rohr.schreiben.schliessen();
    Zeilenleser leser(rohr.lesen.get());
    EXPECT_EQ(leser.LeseZeile(), "3");
    EXPECT_EQ(leser.LeseZeile(), "4");
    EXPECT_EQ(leser.LeseZeile(), "");
}

TEST(Zeilenleser, ReadsOnAfterEndOfInputWhenMoreArrives) {
    Fd datei(test::dateiMit("a\n"));
    Zeilenleser leser(datei.get());
    EXPECT_EQ(leser.LeseZeile(), "a");
    EXPECT_EQ(leser.LeseZeile(), "") << "end of the file as it was";
    // The file grows behind the read position, as a console goes on after Ctrl-D.
    ASSERT_EQ(::pwrite(datei.get(), "b\nc", 3, 2), 3);
    EXPECT_EQ(leser.LeseZeile(), "b");
    EXPECT_EQ(leser.LeseZeile(), "c");
    EXPECT_EQ(leser.LeseZeile(), "");
}

TEST(Zeilenleser, AFailedReadGivesTheEmptyLine) {
    // read(2) on a directory fails (EISDIR).
    Fd verzeichnis(::open("/", O_RDONLY | O_DIRECTORY));
    ASSERT_GE(verzeichnis.get(), 0);
    Zeilenleser leser(verzeichnis.get());
    EXPECT_EQ(leser.LeseZeile(), "");
    EXPECT_EQ(leser.LeseZeile(), "") << "a second call fails the same way";
}

std::atomic<int> signaleAngekommen{0};
extern "C" void zaehleSignal(int) {
    signaleAngekommen.fetch_add(1);
}

TEST(Zeilenleser, ReadsOnWhenSignalsInterruptTheWait) {
    // A handler without SA_RESTART makes a blocked read(2) fail with EINTR.
    struct sigaction neu {};
    neu.sa_handler = zaehleSignal;
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = 0;
    struct sigaction alt {};
    ASSERT_EQ(::sigaction(SIGUSR1, &neu, &alt), 0);
    signaleAngekommen.store(0);

    Rohr rohr;
    Zeilenleser leser(rohr.lesen.get());
    std::atomic<bool> fertig{false};
    std::string zeile;
    std::thread leserThread([&] {
        zeile = leser.LeseZeile();
        fertig.store(true);
    });
    // Signals keep coming until fifty have been handled, most of them while the reader waits
    // in read. (A signal may also come just before the read begins, when some runtimes, such
    // as ThreadSanitizer's, hold it back until a later signal: so none is waited for alone.)
    while (signaleAngekommen.load() < 50 && !fertig.load()) {
        ::pthread_kill(leserThread.native_handle(), SIGUSR1);
        std::this_thread::yield();
    }
    EXPECT_FALSE(fertig.load()) << "the reader gave up on an interrupted read";
    ASSERT_TRUE(test::schreibeGanz(rohr.schreiben.get(), "angekommen\n"));
    leserThread.join();
    EXPECT_EQ(zeile, "angekommen");
    ::sigaction(SIGUSR1, &alt, nullptr);
}

TEST(Zeilenleser, WaitsOnANonBlockingDescriptorUntilTheLineIsComplete) {
    Rohr rohr;
    ASSERT_EQ(::fcntl(rohr.lesen.get(), F_SETFL, O_NONBLOCK), 0);
    Zeilenleser leser(rohr.lesen.get());
    std::atomic<bool> fertig{false};
    std::string zeile;
    std::thread leserThread([&] {
        zeile = leser.LeseZeile();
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
}

TEST(Zeilenleser, GivesEachLineToExactlyOneOfSeveralThreads) {
    std::string eingabe;
    std::vector<std::string> alle;
    for (int i = 0; i < 5000; ++i) {
        alle.push_back("zeile " + std::to_string(i));
        eingabe += alle.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    Quelle quelle(eingabe, Lieferung::RohrAufEinmal);
    Zeilenleser leser(quelle.fd());

    constexpr int threads = 4;
    std::vector<std::vector<std::string>> gelesen(threads);
    std::vector<std::thread> leserThreads;
    for (int t = 0; t < threads; ++t) {
        leserThreads.emplace_back([&leser, &meine = gelesen[t]] {
            // No line of the input is empty, so the empty string means the end.
            for (std::string z = leser.LeseZeile(); !z.empty(); z = leser.LeseZeile()) {
                meine.push_back(z);
            }
        });
    }
    for (std::thread& t : leserThreads) t.join();

    std::vector<std::string> zusammen;
    for (int t = 0; t < threads; ++t) {
        // Calls of one thread follow each other, so each thread sees its lines in input order.
        std::vector<int> nummern;
        for (const std::string& z : gelesen[t]) nummern.push_back(std::stoi(z.substr(6)));
        EXPECT_TRUE(std::is_sorted(nummern.begin(), nummern.end())) << "thread " << t;
        zusammen.insert(zusammen.end(), gelesen[t].begin(), gelesen[t].end());
    }
    std::sort(zusammen.begin(), zusammen.end());
    std::sort(alle.begin(), alle.end());
    EXPECT_EQ(zusammen, alle) << "every line exactly once, whole";
}

}  // namespace
}  // namespace einUndAusgabe
