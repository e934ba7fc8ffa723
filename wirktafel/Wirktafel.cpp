#include "wirktafel/Wirktafel.h"

#include <algorithm>
#include <thread>
#include <type_traits>

#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel {

void Wirktafel::TextZeigen(const std::string& t) {
    if (LabelText) LabelText->SetzeText(t.substr(0, maxLaenge));
}

std::string Wirktafel::String() const {
    return "String WT ";
}

Ganzzahl Wirktafel::Zufall(Ganzzahl start, Ganzzahl ende) {
    return zufallImBereich(zufallsZahl(), start, ende);
}

void Wirktafel::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, const std::string& name,
                                     Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    if (Mal) Mal->NeuerKreisInteraktiv(std::move(quelle), name, x, y, r);
}

void Wirktafel::NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    if (Mal) Mal->NeuesRechteck(x, y, b, h);
}

void Wirktafel::NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2) {
    if (Mal) Mal->NeueLinie(x, y, x2, y2);
}

void Wirktafel::NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger) {
    if (Mal) Mal->NeuerTastaturEmpfaenger(std::move(empfaenger));
}

void Wirktafel::NeuerPunkt(Ganzzahl x, Ganzzahl y) {
    if (Mal) Mal->NeuerPunkt(x, y);
}

void Wirktafel::NeuerKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    if (Mal) Mal->NeuerKreis(x, y, r);
}

void Wirktafel::Hinzu(std::shared_ptr<Geo> figur) {
    if (Mal) Mal->Hinzu(std::move(figur));
}

void Wirktafel::NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                                  std::shared_ptr<Geo> figur) {
    if (Mal) Mal->NeuesElementHinzu(std::move(quelle), name, std::move(figur));
}

void Wirktafel::NeuZeichen() {
    if (Mal) Mal->NeuZeichen();
}

void Wirktafel::Abwischen() {
    if (Mal) Mal->Abwischen();
}

void Wirktafel::Pause(Ganzzahl ms) const {
    // The standard library here splits the milliseconds into seconds and a rest before it
    // sleeps, so even the largest ms cannot overflow on the way.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string detail::uhrText(Ganzzahl sekunden) {
    const std::string ziffern = std::to_string(std::max<Ganzzahl>(sekunden, 0));
    return std::string(ziffern.size() < 4 ? 4 - ziffern.size() : 0, '0') + ziffern;
}

Ganzzahl Wirktafel::uhrSekunden() const {
    if (!TimerLaeuft) return gestoppteSekunden;
    using Takt = std::chrono::system_clock::duration;
    // long on some systems, long long on others (libc++): any signed 64-bit count will do.
    static_assert(std::is_signed_v<Takt::rep> && sizeof(Takt::rep) == sizeof(Ganzzahl),
                  "the wall clock counts in 64-bit ticks");
    // Startzeit is a public field, so it may hold anything: the difference wraps instead of
    // overflowing, and a start that lies ahead (the wall clock was set back) reads as 0.
    const Ganzzahl takte = differenz(std::chrono::system_clock::now().time_since_epoch().count(),
                                     Startzeit.time_since_epoch().count());
    constexpr Ganzzahl takteJeSekunde =
        std::chrono::duration_cast<Takt>(std::chrono::seconds(1)).count();
    return takte > 0 ? takte / takteJeSekunde : 0;
}

void Wirktafel::uhrZeigen(Ganzzahl sekunden) {
    // Written under uhrSperre, so the clock field gets its texts in the order they were read:
    // a tick cannot overwrite the "0000" of a start that came after it.
    std::string text = detail::uhrText(sekunden);
    if (text == gezeigteUhr) return;
    gezeigteUhr = std::move(text);
    if (LabelTime) LabelTime->SetzeText(gezeigteUhr);
}

void Wirktafel::StarteUhr() {
    std::lock_guard lock(uhrSperre);
    Startzeit = std::chrono::system_clock::now();
    gestoppteSekunden = 0;
    TimerLaeuft = true;
    uhrZeigen(0);
}

Ganzzahl Wirktafel::StoppeUhr() {
    std::lock_guard lock(uhrSperre);
    const Ganzzahl sekunden = uhrSekunden();
    gestoppteSekunden = sekunden;
    TimerLaeuft = false;
    uhrZeigen(sekunden);
    return sekunden;
}

Ganzzahl Wirktafel::LeseUhr() const {
    std::lock_guard lock(uhrSperre);
    return uhrSekunden();
}

bool Wirktafel::UhrLaeuft() const {
    return TimerLaeuft;
}

void detail::uhrAnzeigen(Wirktafel& tafel) {
    std::lock_guard lock(tafel.uhrSperre);
    if (tafel.TimerLaeuft) tafel.uhrZeigen(tafel.uhrSekunden());
}

Ganzzahl Wirktafel::Textlaenge(const std::string& text) const {
    return static_cast<Ganzzahl>(std::min(text.size(), maxLaenge));
}

void Wirktafel::Schliessen() {
    if (Fenster) Fenster->Schliessen();
}

}  // namespace wirktafel
