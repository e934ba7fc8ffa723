/*
 * Pins down how a Zeilenleser cuts the bytes of a std::streambuf into lines, one per LeseZeile
 * call, with the line end removed. The input comes either from a Stueckpuffer, in pieces of
 * bounded size and with ends of input at chosen offsets, or from a std::stringbuf that holds
 * everything at once. The reader gets a buffer directly, or a function that names the buffer,
 * optionally with a second function asked at an end of input. An empty string can mean an empty
 * line or the end, so the expected sequence of calls tells the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <istream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Testhilfen.h"
#include "einUndAusgabe/Zeilenleser.h"

namespace einUndAusgabe {
namespace {

using test::Stueckpuffer;

TEST(Zeilenleser, SplitsWhatAStreamBufferGivesIntoLinesWhateverItsPieces) {
    for (const test::Zeilenfall& fall : test::zeilenfaelle()) {
        // With pieces of one byte, the two bytes of a "\r\n" arrive in separate reads.
        for (const std::size_t schritt :
             {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 21}) {
            SCOPED_TRACE(fall.name + ", pieces of at most " + std::to_string(schritt));
            Stueckpuffer puffer(fall.eingabe, schritt);
            Zeilenleser leser(puffer);
            for (std::size_t i = 0; i < fall.zeilen.size(); ++i) {
                EXPECT_TRUE(test::gleicheZeile(leser.LeseZeile(), fall.zeilen[i])) << "line " << i;
            }
            EXPECT_EQ(leser.LeseZeile(), "") << "after the last line";
            EXPECT_EQ(leser.LeseZeile(), "") << "end of input stays the end";
        }
    }
}

TEST(Zeilenleser, TakesNothingBeyondTheLineEndFromTheStreamBuffer) {
    struct Fall {
        std::string eingabe;
        std::string zeile;
        std::string rest;
    };
    // A '\r' belongs to the line end only directly before '\n', so "a\rb" keeps its own. The 70000
    // case expects an empty line and yet "weiter\n" as the rest: a line that is not handed out
    // must still be consumed through its line end.
    const Fall faelle[] = {
        {"3\n4\n", "3", "4\n"},   {"3\r\n4", "3", "4"},
        {"\n\n", "", "\n"},       {test::zeileAus(70000) + "\nweiter\n", "", "weiter\n"},
        {"a\rb\nc", "a\rb", "c"},
    };
    for (const Fall& fall : faelle) {
        // Cutting to 20 characters keeps the very long case out of the failure message, and
        // PrintToString makes '\r' and '\n' visible.
        SCOPED_TRACE(::testing::PrintToString(fall.eingabe.substr(0, 20)));
        // All of the input is in the stream buffer's get area from the start, as after a read of
        // a pipe that delivered everything at once.
        std::stringbuf puffer(fall.eingabe, std::ios::in);
        Zeilenleser leser(puffer);
        EXPECT_TRUE(test::gleicheZeile(leser.LeseZeile(), fall.zeile));
        std::istream danach(&puffer);
        // Stream buffer iterators skip no whitespace, so a leftover "\n" counts as rest.
        const std::string rest{std::istreambuf_iterator<char>(danach), {}};
        EXPECT_EQ(rest, fall.rest) << "what another reader of the buffer finds";
    }
}

TEST(Zeilenleser, AnEndOfInputEndsTheLineAndReadingGoesOnAfterIt) {
    // As a console gives them: Ctrl-D after "3" and after "ab" (twice), then more lines.
    const std::string eingabe = "12\n34ab\ncd\nef\n";
    // The ends are byte offsets: 4 lies just past "12\n3", 7 just past "4ab". Of the two at 7, the
    // first ends "4ab" and the second finds nothing read.
    Stueckpuffer puffer(eingabe, 2, {4, 7, 7});
    Zeilenleser leser(puffer);
    EXPECT_EQ(leser.LeseZeile(), "12");
    EXPECT_EQ(leser.LeseZeile(), "3") << "the end of input ends the line read so far";
    EXPECT_EQ(leser.LeseZeile(), "4ab");
    EXPECT_EQ(leser.LeseZeile(), "") << "an end of input with nothing before it: no line";
    EXPECT_EQ(leser.LeseZeile(), "") << "the line end that followed";
    EXPECT_EQ(leser.LeseZeile(), "cd") << "reading goes on after an end of input";
    EXPECT_EQ(leser.LeseZeile(), "ef");
    EXPECT_EQ(leser.LeseZeile(), "");
    EXPECT_EQ(puffer.rest(), 0u);
}

TEST(Zeilenleser, AsksTheEndCheckWhetherToReadOnAfterAnEndOfInput) {
    // The check says "read on" at the first end only, as for a read that a signal interrupted.
    const std::string eingabe = "ab\ncd";
    // The ends fall after "a" and after "ab\n".
    Stueckpuffer puffer(eingabe, 100, {1, 3});
    int gefragt = 0;
    Zeilenleser leser([&puffer] { return &puffer; }, [&gefragt] { return ++gefragt == 1; });
    EXPECT_EQ(leser.LeseZeile(), "ab") << "the interrupted read was tried again";
    EXPECT_EQ(leser.LeseZeile(), "") << "the second end of input ends a line without bytes";
    EXPECT_EQ(leser.LeseZeile(), "cd");
    // Asked after "a", after "ab\n", and at the real end, which closes "cd".
    EXPECT_EQ(gefragt, 3);
}

TEST(Zeilenleser, ReadsTheStreamBufferItIsGivenAtEachCallAndNoneAsTheEnd) {
    std::stringbuf erster("a\nb\n", std::ios::in);
    std::stringbuf zweiter("x\ny\n", std::ios::in);
    std::streambuf* jetzt = &erster;
    // Captured by reference, so each assignment to jetzt below reaches the reader's next call.
    Zeilenleser leser([&jetzt] { return jetzt; });
    EXPECT_EQ(leser.LeseZeile(), "a");
    jetzt = &zweiter;
    EXPECT_EQ(leser.LeseZeile(), "x");
    jetzt = nullptr;
    EXPECT_EQ(leser.LeseZeile(), "") << "no stream buffer";
    // Had the reader taken bytes ahead from the first buffer, "b" would be lost or turn up in the
    // wrong place.
    jetzt = &erster;
    EXPECT_EQ(leser.LeseZeile(), "b") << "the first buffer kept its place";
    jetzt = &zweiter;
    EXPECT_EQ(leser.LeseZeile(), "y");
}

TEST(Zeilenleser, LeavesErrnoAsItWas) {
    Stueckpuffer puffer("a\n", 1);
    Zeilenleser leser([&puffer] { return &puffer; },
                      [] {
                          errno = EIO;
                          return false;
                      });
    errno = ERANGE;
    EXPECT_EQ(leser.LeseZeile(), "a");
    // This call meets the end and runs the check, whose EIO must not remain.
    EXPECT_EQ(leser.LeseZeile(), "");
    EXPECT_EQ(errno, ERANGE);
}

TEST(Zeilenleser, GivesEachLineToExactlyOneOfSeveralThreads) {
    std::string eingabe;
    std::vector<std::string> alle;
    for (int i = 0; i < 5000; ++i) {
        alle.push_back("zeile " + std::to_string(i));
        eingabe += alle.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    // From "zeile 1000\n" on, a line has at least 11 bytes and spans pieces, so a reader that let
    // another thread in between two pieces would tear it.
    Stueckpuffer puffer(eingabe, 10);
    Zeilenleser leser(puffer);

    constexpr int threads = 4;
    std::vector<std::vector<std::string>> gelesen(threads);
    std::vector<std::thread> leserThreads;
    for (int t = 0; t < threads; ++t) {
        // Each thread appends to its own vector, and gelesen is never resized, so no lock is
        // needed.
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
        // Skips the six characters of "zeile ", so "zeile 42" gives 42.
        for (const std::string& z : gelesen[t]) nummern.push_back(std::stoi(z.substr(6)));
        EXPECT_TRUE(std::is_sorted(nummern.begin(), nummern.end())) << "thread " << t;
        zusammen.insert(zusammen.end(), gelesen[t].begin(), gelesen[t].end());
    }
    // Both sides are sorted as text, "zeile 10" before "zeile 2"; only the same order matters. A
    // line given out twice passes is_sorted but fails here.
    std::sort(zusammen.begin(), zusammen.end());
    std::sort(alle.begin(), alle.end());
    EXPECT_EQ(zusammen, alle) << "every line exactly once, whole";
}

}  // namespace
}  // namespace einUndAusgabe
