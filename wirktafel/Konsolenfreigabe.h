#pragma once

// Closing the window while the program task waits for console input.
//
// A thread that reads C's stdin (the console reader, std::cin >> x while std::cin is
// synchronised with stdio, scanf) holds stdin's lock for as long as its read() blocks. Since glibc
// 2.41, exit() takes the lock of every stream while it flushes them, so a process whose program
// task still waits for a line would hang at its end until the user pressed Return. When the
// window is closed, the window's thread therefore takes stdin's lock itself and keeps it: the
// program task's read is interrupted by a signal, which makes its read call return and let go of
// the lock, and any further read of stdin waits for a lock that the ending process never gives
// back. exit() then finds the lock held by its own thread, which it may take again. The console
// reader, which would read on after the interruption, waits for the end instead.
//
// A key pressed on the board while the program task waits for the console. On Wayland the
// compositor gives a new window the keyboard, so the learner types the answer into the board.
// The board then shows a hint in its text line, once for each wait: for the console reader,
// which marks its waits (Konsolenwarten), and, where C's stdin has stream locks, for any other
// read of C's stdin by the program task (std::cin >> x while std::cin is synchronised with
// stdio, getchar, scanf), which holds stdin's lock while it waits.

#include <string_view>

namespace wirktafel::detail {

/// Names the calling thread as the program task, whose wait for input a close may interrupt.
/// Call on the program task when it starts.
void programmaufgabeBeginnt() noexcept;

/// The program task ends: from now on no signal is sent to it. Call on the program task last.
void programmaufgabeEndet() noexcept;

/// Takes C's stdin lock for the calling thread and keeps it; a program task that holds it while
/// it waits for input is interrupted until it lets go. True once the lock is held; false if no
/// one let go within a fifth of a second (a thread other than the program task waits on stdin),
/// when the caller must end the process without flushing stdin. Where the C library has no
/// stream locks that exit() waits for, or no such signals (Windows), true at once.
[[nodiscard]] bool standardeingabeUebernehmen() noexcept;

/// Whether standardeingabeUebernehmen has been called: the process is ending, and a reader of
/// the console that meets an interrupted read must not read again but wait for the end.
[[nodiscard]] bool standardeingabeAbgegeben() noexcept;

/// The hint in the text line (at most its 23 bytes).
inline constexpr std::string_view Konsolenhinweis = "Antworte in der Konsole";

/// Marks a wait for a line of the console, from its making to its end: the console reader makes
/// one around each read of standard input that it does not refuse. Waits may nest and overlap
/// (several threads): the console waits while any of them lives, as one wait.
class Konsolenwarten {
public:
    Konsolenwarten() noexcept;
    ~Konsolenwarten();
    Konsolenwarten(const Konsolenwarten&) = delete;
    Konsolenwarten& operator=(const Konsolenwarten&) = delete;
};

/// A key reached the board: true if the hint is due, which is when the console waits (see
/// Konsolenwarten), or the program task waits in a read of C's stdin, and no hint has been given
/// for this wait yet; the hint then counts as given. A read of C's stdin counts as one wait until
/// a key finds stdin free again or a marked wait begins or ends. Safe from any thread.
[[nodiscard]] bool konsolenhinweisFaellig() noexcept;

}  // namespace wirktafel::detail
