// Closing the window while a thread waits for a line on the console: the window's thread takes
// C's stdin lock from the waiting program task, so that exit(), which since glibc 2.41 locks
// every stream it flushes, ends the process at once. Each case runs in a child process of its
// own, whose standard input is a pipe that no one writes to, and which must end within a few
// seconds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "einUndAusgabe/Zeilenleser.h"
#include "wirktafel/Konsolenfreigabe.h"

namespace {

using namespace std::chrono_literals;

// How the waiting thread reads.
enum class Lesart { Konsolenleser, StdCin, Getchar };

// Runs koerper in a child whose standard input is a pipe kept open but empty; the child's exit
// status, or -1 if it had not ended after five seconds (it is then killed).
template <class Koerper>
int imKind(Koerper koerper) {
    int rohr[2];
    if (pipe(rohr) != 0) return -2;
    std::fflush(nullptr);
    const pid_t kind = fork();
    if (kind == 0) {
        dup2(rohr[0], 0);
        close(rohr[0]);
        koerper();
        std::_Exit(99);  // koerper ends the child itself
    }
    close(rohr[0]);
    int status = 0;
    const auto ende = std::chrono::steady_clock::now() + 5s;
    while (waitpid(kind, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > ende) {
            kill(kind, SIGKILL);
            waitpid(kind, &status, 0);
            close(rohr[1]);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    close(rohr[1]);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void lesen(Lesart art) {
    switch (art) {
        case Lesart::Konsolenleser:
            (void)einUndAusgabe::standardEingabe().LeseZeile();
            break;
        case Lesart::StdCin: {
            int zahl = 0;
            std::cin.clear();
            std::cin >> zahl;
            break;
        }
        case Lesart::Getchar:
            (void)std::getchar();
            break;
    }
}

TEST(Konsolenfreigabe, ExitEndsAtOnceWhileTheProgramTaskWaitsForALine) {
    for (const Lesart art : {Lesart::Konsolenleser, Lesart::StdCin, Lesart::Getchar}) {
        const int status = imKind([art] {
            std::thread([art] {
                wirktafel::detail::programmaufgabeBeginnt();
                // The console reader reads on after an interrupted read; the others end, and
                // then wait again.
                for (;;) lesen(art);
            }).detach();
            std::this_thread::sleep_for(50ms);  // the thread blocks in its read
            if (!wirktafel::detail::standardeingabeUebernehmen()) {
                // A program of its own that reads again at once may keep the lock; the caller
                // then ends the process without exit(). The console reader never does.
                std::_Exit(art == Lesart::Konsolenleser ? 3 : 7);
            }
            // The lock is this thread's now: no other thread gets it.
            bool frei = true;
            std::thread([&frei] {
                frei = ftrylockfile(stdin) == 0;
                if (frei) funlockfile(stdin);
            }).join();
            if (frei) std::_Exit(4);
            std::exit(7);  // flushes and locks every stream, stdin included
        });
        EXPECT_EQ(status, 7) << "reading with " << static_cast<int>(art)
                             << " (-1: exit hung, 3: the lock was not taken, 4: not kept)";
    }
}

TEST(Konsolenfreigabe, TakesTheLockAtOnceWhenNoOneReads) {
    const int status = imKind([] {
        std::thread([] {
            wirktafel::detail::programmaufgabeBeginnt();
            wirktafel::detail::programmaufgabeEndet();
        }).join();
        std::exit(wirktafel::detail::standardeingabeUebernehmen() ? 7 : 3);
    });
    EXPECT_EQ(status, 7);
}

TEST(Konsolenfreigabe, GivesUpWhenAThreadThatIsNotTheProgramTaskWaits) {
    const int status = imKind([] {
        std::thread([] { (void)std::getchar(); }).detach();
        std::this_thread::sleep_for(50ms);
        const auto anfang = std::chrono::steady_clock::now();
        const bool genommen = wirktafel::detail::standardeingabeUebernehmen();
        const auto dauer = std::chrono::steady_clock::now() - anfang;
        // The caller then ends the process without exit().
        std::_Exit(genommen ? 3 : dauer < 2s ? 7 : 4);
    });
    EXPECT_EQ(status, 7) << "3: took a lock another thread holds, 4: gave up too late";
}

}  // namespace
