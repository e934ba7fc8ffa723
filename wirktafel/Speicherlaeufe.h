#pragma once

// The saves of the board's picture that are running now. A save runs Qt's image writer on the
// thread that asked for it, the program task as a rule; the end of the process (the window
// closed, or exit() called anywhere) takes Qt down, which must not happen under a running save.
// Plain C++, so that the check kit, which saves with the same writer, has it too.

#include <chrono>

namespace wirktafel::detail {

/// One save for the length of its life, if saves are still allowed (see erlaubt).
class Speicherlauf {
public:
    Speicherlauf() noexcept;
    ~Speicherlauf();
    Speicherlauf(const Speicherlauf&) = delete;
    Speicherlauf& operator=(const Speicherlauf&) = delete;
    /// False once speichernBeenden was called: the save must not begin, and returns false.
    [[nodiscard]] bool erlaubt() const noexcept { return laeuft; }

private:
    bool laeuft;
};

/// From now on no save begins; waits until the saves that run have ended, at most frist. True
/// if none runs any more. Safe from any thread, also more than once.
bool speichernBeenden(std::chrono::milliseconds frist) noexcept;

}  // namespace wirktafel::detail
