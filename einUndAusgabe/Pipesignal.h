#pragma once

// The one piece of the console reader that differs between systems.

#include <functional>

namespace einUndAusgabe {

/// Runs schreiben so that a write to a pipe whose reader has gone does not end the process.
///
/// On POSIX systems such a write raises SIGPIPE, whose default action ends the process; the
/// signal goes to the writing thread, so it is blocked in this thread for the length of the
/// call, and if the call raised it, it is taken back before the old mask returns. A SIGPIPE
/// that was pending before stays pending, and other threads see no change. Windows has no such
/// signal, so there schreiben simply runs. Exceptions from schreiben are swallowed.
void ohnePipesignal(const std::function<void()>& schreiben) noexcept;

}  // namespace einUndAusgabe
