#pragma once

// The board's own lines on standard error: its errors ("Fehler: ...") and its notes about a
// program's mistakes. They must never end the program they report on.

#include <string_view>

namespace wirktafel::detail {

/// Writes text and a newline to standard error, after whatever the program wrote there before.
/// A standard error that is closed, full, or a pipe whose reader has gone drops the line: on
/// POSIX systems the write's SIGPIPE is taken back in the calling thread (a SIGPIPE that was
/// pending before stays), and the stream's error flag is cleared again, so the program's own
/// writes to std::cerr go on as before. Safe from any thread; never throws.
void meldungSchreiben(std::string_view text) noexcept;

}  // namespace wirktafel::detail
