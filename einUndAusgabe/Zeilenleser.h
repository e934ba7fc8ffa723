#pragma once

// A line reader over a stream buffer; for the console that of std::cin.
//
// The reader takes a line's bytes from the stream buffer up to and including its LF and not one
// more, so whatever follows stays in the stream buffer: for the next call, through any console
// record, and for anything else that reads the same buffer (std::cin >> x, std::getline, and
// C's scanf while std::cin is synchronised with C's stdin, as it is unless a program turns that
// off). The one read-ahead is the stream buffer's own, and nothing read is ever lost.

#include <array>
#include <cstddef>
#include <functional>
#include <istream>
#include <mutex>
#include <streambuf>
#include <string>

namespace einUndAusgabe {

class Zeilenleser {
public:
    /// A line may have at most this many bytes before its LF (a CR before the LF counts).
    static constexpr std::size_t Hoechstlaenge = 65535;

    /// Gives the stream buffer that a call reads from, asked anew at each call; nullptr when
    /// there is none, which reads as the end of input.
    using Pufferwahl = std::function<std::streambuf*()>;

    /// What to do when the stream buffer gives no more bytes: true to ask it once more (a read
    /// interrupted by a signal, say), false for the end of input.
    using Endpruefung = std::function<bool()>;

    /// A reader over puffer, which must outlive it.
    explicit Zeilenleser(std::streambuf& puffer);

    /// A reader over the stream buffer that wahl gives at each call.
    explicit Zeilenleser(Pufferwahl wahl, Endpruefung amEnde = {});

    Zeilenleser(const Zeilenleser&) = delete;
    Zeilenleser& operator=(const Zeilenleser&) = delete;

    /// The next line, without its line end; the empty string when there is no line.
    ///
    /// A line ends at an LF (byte 10). Of the bytes before the LF, one trailing CR (byte 13) is
    /// dropped, every other CR stays, and every other byte (NUL included) is kept as it is.
    /// When the input ends before an LF, the bytes read so far are the line (less one trailing
    /// CR); with no such bytes there is no line.
    ///
    /// A line of more than Hoechstlaenge bytes before its LF is too long: the call reads on to
    /// its LF (or the end of input), drops all of it and gives the empty string, so the next
    /// call starts with the next line. Memory stays bounded however long the line is.
    ///
    /// Blocks until a line is complete or the input ends. The end of input is not remembered:
    /// each call asks the stream buffer again, so a console can go on after Ctrl-D and a file
    /// can grow. Calls from several threads are served one after another; each line goes to
    /// exactly one call. errno is as before the call.
    [[nodiscard]] std::string LeseZeile();

private:
    const Pufferwahl wahl;
    const Endpruefung amEnde;
    std::mutex sperre;  // held for a whole line
    // Guarded by sperre: the stream through which a call reads the buffer it was given, made
    // once, as making a stream is costly.
    std::istream strom{nullptr};
    // Guarded by sperre: the piece of a line that one getline takes from the buffer.
    std::array<char, 4096> stueck{};
};

/// The one reader over standard input that every console record shares. It reads whatever
/// std::cin.rdbuf() is at each call, after flushing the stream std::cin is tied to (std::cout
/// unless a program changes that), as std::cin >> x does, so a prompt written with std::cout
/// shows before the program waits. A read of C's stdin interrupted by a signal is repeated, on a
/// non-blocking standard input one that finds nothing yet is repeated after a millisecond, and
/// C's stdin's end-of-file mark is cleared again, so that reading goes on after Ctrl-D.
/// Made on first use and never destroyed, so a thread still waiting for input while the
/// process ends reads from a live object.
[[nodiscard]] Zeilenleser& standardEingabe();

}  // namespace einUndAusgabe
