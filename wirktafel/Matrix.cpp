/*
 * Copies whole pictures and moves a matrix's cover counts between off, one byte and two bytes a
 * point. zaehlend and breit hold that state; copying or stopping resets both but leaves the
 * buffers allocated.
 */
#include "wirktafel/Matrix.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace wirktafel {

const Matrix basis{};

void Matrix::kopieVon(const Matrix& von) noexcept {
    // The points are bytes of bool: one block copy, past Punktwert's counting assignment.
    std::memcpy(static_cast<void*>(&Punkte), static_cast<const void*>(&von.Punkte), sizeof Punkte);
    geschrieben = von.geschrieben;
    // The old counts belong to the overwritten points and would clear wrong ones if taken back.
    zaehlend = nullptr;
    breit = false;
}

namespace {
constexpr auto punktzahl = static_cast<std::size_t>(MatrixBreite * MatrixHoehe);
}

void Matrix::zaehlenBeginnen() noexcept {
    if (!zaehler8) zaehler8.reset(new (std::nothrow) std::uint8_t[punktzahl]);
    if (!zaehler8) return;
    std::memset(zaehler8.get(), 0, punktzahl);
    zaehlend = zaehler8.get();
    breit = false;
    rueckwaerts = false;
    zaehlfehler = false;
}

void Matrix::zaehlenBeenden() noexcept {
    zaehlend = nullptr;
    breit = false;
    rueckwaerts = false;
}

bool Matrix::verbreitern() noexcept {
    if (!zaehler16) zaehler16.reset(new (std::nothrow) std::uint16_t[punktzahl]);
    if (!zaehler16) return false;
    // The count at 255 moves over unchanged; zaehlen then raises it to 256 in zaehler16.
    std::copy(zaehler8.get(), zaehler8.get() + punktzahl, zaehler16.get());
    breit = true;
    return true;
}

std::shared_ptr<Matrix> NewMatrix() {
    // Copy construction bypasses Punktwert's assignment, so aenderungen stays unchanged.
    return std::make_shared<Matrix>(basis);
}

}  // namespace wirktafel
