#pragma once

// Writes that must not end the process when their reader has gone: the board's lines on
// standard error and the console reader's output.

#include <functional>

namespace wirktafel::detail {

/// Runs schreiben so that a write to a pipe whose reader has gone does not end the process.
///
/// On POSIX systems such a write raises SIGPIPE, whose default action ends the process; the
/// signal goes to the writing thread, so it is blocked in this thread for the length of the
/// call, and if the call raised it, it is taken back before the old mask returns. A SIGPIPE
/// that was pending before stays pending, and other threads see no change. Windows has no such
/// signal, so there schreiben simply runs. errno is as it was before the call. Exceptions from
/// schreiben are swallowed.
void ohnePipesignal(const std::function<void()>& schreiben) noexcept;

}  // namespace wirktafel::detail
