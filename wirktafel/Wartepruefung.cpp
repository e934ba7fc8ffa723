/*
 * Decides whether the calling thread may block now, and words the refusal if not. Empfaengeraufruf
 * objects and fensterfadenMerken leave marks kept per thread; wartegrund reads them, then asks the
 * surface lock, and its answer picks the text in wartefehler.
 */
#include "wirktafel/Wartepruefung.h"

#include <cstddef>

#include "wirktafel/Flaechensperre.h"

namespace wirktafel::detail {

namespace {
thread_local bool istFensterfaden = false;
// A count, not a flag: when calls nest, the end of the inner one takes 2 to 1 and the outer still
// counts.
thread_local std::size_t empfaengerTiefe = 0;
}  // namespace

// Marks the calling thread alone, so the window's thread must call it itself.
void fensterfadenMerken(bool ist) noexcept {
    istFensterfaden = ist;
}

Wartegrund wartegrund() noexcept {
    // Asked first: a receiver run on the window's thread with the lock held meets all three
    // conditions, and its own advice fits best.
    if (empfaengerTiefe > 0) return Wartegrund::Empfaenger;
    if (istFensterfaden) return Wartegrund::Fensterfaden;
    if (Flaechensperre::GehaltenVonDiesemFaden()) return Wartegrund::Sperre;
    return Wartegrund::Erlaubt;
}

std::string wartefehler(const char* warten, Wartegrund grund) {
    std::string meldung = std::string("Fehler: ") + warten;
    switch (grund) {
        case Wartegrund::Empfaenger:
            meldung +=
                " in einem Empfänger oder einer eigenen Figur hält das ganze Fenster an und kehrt "
                "deshalb sofort zurück. Warte in der Programmfunktion; ein Empfänger merkt sich "
                "nur, was geschah (etwa in einer Variablen unter Sperren()), und kehrt zurück.";
            break;
        case Wartegrund::Fensterfaden:
            meldung +=
                " im Fenster-Thread hält das ganze Fenster an und kehrt deshalb sofort zurück. "
                "Warte in der Programmfunktion, die NewWirktafel in einem eigenen Thread startet.";
            break;
        // Sperre ends here; Erlaubt would too, so wartenAbgelehnt returns before asking for a
        // text.
        default:
            meldung +=
                " während Sperren() hält das ganze Fenster an und kehrt deshalb sofort zurück. "
                "Gib die Sperre zuerst frei (verlasse den Block, in dem sie gilt) und warte "
                "danach.";
            break;
    }
    return meldung;
}

Empfaengeraufruf::Empfaengeraufruf() noexcept {
    ++empfaengerTiefe;
}

Empfaengeraufruf::~Empfaengeraufruf() {
    --empfaengerTiefe;
}

}  // namespace wirktafel::detail
