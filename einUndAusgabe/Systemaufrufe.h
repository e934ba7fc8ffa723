#pragma once

// The two system calls the console reader is built on, with every way they can go wrong taken
// care of here, so that the reader itself only sees "bytes arrived" or "no more bytes".

#include <cstddef>
#include <string_view>

namespace einUndAusgabe {

/// One read(2) from fd into ziel, asking for at most platz bytes (platz > 0).
///
/// Returns the number of bytes read, or 0 at the end of input and when the read fails. A read
/// interrupted by a signal is repeated; on a non-blocking descriptor with nothing to read yet it
/// waits until something arrives, so a non-blocking standard input behaves like a blocking one.
[[nodiscard]] std::size_t liesEinmal(int fd, char* ziel, std::size_t platz) noexcept;

/// Writes all of text to fd with write(2) before it returns.
///
/// Partial writes are continued, interrupted writes repeated, and on a non-blocking descriptor
/// it waits until there is room. Any other failure ends the write silently; in particular a
/// write to a pipe whose reader has gone neither ends the process through SIGPIPE nor leaves
/// that signal pending. errno is as before the call.
void schreibeAlles(int fd, std::string_view text) noexcept;

}  // namespace einUndAusgabe
