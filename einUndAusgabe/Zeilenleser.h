#pragma once

// A buffered line reader over a file descriptor.
//
// Bytes read beyond a returned line stay in the reader's buffer for its next call, so a pipe or
// file that delivers several lines in one read loses none of them. That only works if every
// reader of a descriptor goes through the same Zeilenleser; standardEingabe() is that one reader
// for standard input.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace einUndAusgabe {

class Zeilenleser {
public:
    /// A line may have at most this many bytes before its LF (a CR before the LF counts).
    static constexpr std::size_t Hoechstlaenge = 65535;
    /// The buffer starts this large and doubles while a line does not fit, up to
    /// Hoechstlaenge + 1 bytes: room for the longest line and its LF.
    static constexpr std::size_t Anfangsgroesse = 4096;

    /// Where the bytes come from: puts at most platz bytes (platz > 0) into ziel and gives how
    /// many it put there, 0 for the end of input or a failed read.
    using Lesefunktion = std::function<std::size_t(char* ziel, std::size_t platz)>;

    /// A reader over deskriptor. The reader never closes it; it must stay open while the reader
    /// is used.
    explicit Zeilenleser(int deskriptor);

    /// A reader over another source of bytes, which it asks once for every read; for tests that
    /// decide how the bytes arrive. Everything said about the descriptor holds for the source.
    explicit Zeilenleser(Lesefunktion quelle);

    Zeilenleser(const Zeilenleser&) = delete;
    Zeilenleser& operator=(const Zeilenleser&) = delete;

    /// The next line, without its line end; the empty string when there is no line.
    ///
    /// A line ends at an LF (byte 10). Of the bytes before the LF, one trailing CR (byte 13) is
    /// dropped, every other CR stays, and every other byte (NUL included) is kept as it is.
    /// When the input ends, or a read fails, before an LF, the bytes read so far are the line
    /// (less one trailing CR); with no such bytes there is no line.
    ///
    /// A line of more than Hoechstlaenge bytes before its LF is too long: the call reads on to
    /// its LF (or the end of input), drops all of it and gives the empty string, so the next
    /// call starts with the next line. Memory stays bounded however long the line is.
    ///
    /// Blocks until a line is complete or the input ends. The end of input is not remembered:
    /// each call asks the descriptor again, so a console can go on after Ctrl-D and a file can
    /// grow. Calls from several threads are served one after another; each line goes to
    /// exactly one call.
    [[nodiscard]] std::string LeseZeile();

private:
    // Makes free room behind the buffered bytes: moves them to the front, or doubles the
    // buffer when they already fill it. Called only while they are at most Hoechstlaenge.
    void platzSchaffen();

    const Lesefunktion lesen;
    std::mutex sperre;
    // Guarded by sperre. The unread bytes are puffer[anfang, ende).
    std::vector<char> puffer;
    std::size_t anfang = 0;
    std::size_t ende = 0;
};

/// The one reader over standard input (fd 0) that every console record shares. Made on first
/// use and never destroyed, so a thread still waiting for input while the process ends reads
/// from a live object.
[[nodiscard]] Zeilenleser& standardEingabe();

}  // namespace einUndAusgabe
