#include "wirktafel/Wirktafel.h"

#include <algorithm>
#include <iostream>
#include <type_traits>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/Zeitgeber.h"
#include "wirktafel/Zoomregler.h"
#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel {

std::size_t detail::ganzeZeichen(std::string_view text, std::size_t hoechstens) {
    if (text.size() <= hoechstens) return text.size();
    // The first byte left out may continue a character begun before the cut: then the cut moves
    // back to that character's first byte. A UTF-8 character has at most three bytes after its
    // first; text that is no UTF-8 at all is cut where it is.
    std::size_t laenge = hoechstens;
    const auto fortsetzung = [&](std::size_t i) {
        return (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80;
    };
    for (int schritte = 0; schritte < 3 && laenge > 0 && fortsetzung(laenge); ++schritte) --laenge;
    return fortsetzung(laenge) ? hoechstens : laenge;
}

void Wirktafel::TextZeigen(const std::string& t) {
    if (LabelText) LabelText->SetzeText(t.substr(0, detail::ganzeZeichen(t, maxLaenge)));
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

void Wirktafel::NeuerFlaechenEmpfaenger(std::shared_ptr<FlaechenInterface> empfaenger) {
    if (Mal) Mal->NeuerFlaechenEmpfaenger(std::move(empfaenger));
}

bool Wirktafel::TasteGehalten(std::string_view taste) const {
    return Mal ? Mal->TasteGehalten(taste) : false;
}

Ganzzahl Wirktafel::MausX() const {
    return Mal ? Mal->ZeigerX() : -1;
}

Ganzzahl Wirktafel::MausY() const {
    return Mal ? Mal->ZeigerY() : -1;
}

bool Wirktafel::MausknopfGehalten(Mausknopf knopf) const {
    return Mal ? Mal->KnopfGehalten(knopf) : knopf == Mausknopf::Keiner;
}

std::unique_lock<Flaechensperre> Wirktafel::Sperren() const {
    return Mal ? Mal->Sperren() : std::unique_lock(eigeneSperre);
}

Ereignis Wirktafel::NaechstesEreignis() {
    if (!Mal) return {};
    return Mal->Ereignisse.Holen().value_or(Ereignis{});
}

Ereignis Wirktafel::WarteAufEreignis() {
    // A board without a surface gets no events: waiting for ever would hang its program.
    if (!Mal || wartenAbgelehnt("WarteAufEreignis")) return {};
    return Mal->Ereignisse.Warten();
}

Ereignis Wirktafel::WarteAufEreignis(Ganzzahl ms) {
    if (!Mal) return {};
    if (ms > 0 && wartenAbgelehnt("WarteAufEreignis")) return {};
    return Mal->Ereignisse.Warten(std::chrono::milliseconds(ms)).value_or(Ereignis{});
}

void Wirktafel::NeuerPunkt(Ganzzahl x, Ganzzahl y) {
    if (Mal) Mal->NeuerPunkt(x, y);
}

void Wirktafel::NeuerKreis(Ganzzahl x, Ganzzahl y, Ganzzahl r) {
    if (Mal) Mal->NeuerKreis(x, y, r);
}

void Wirktafel::NeuerText(Ganzzahl x, Ganzzahl y, std::string_view text) {
    if (Mal) Mal->NeuerText(x, y, text);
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

void Wirktafel::Entfernen(const std::shared_ptr<Geo>& figur) {
    if (Mal) (void)Mal->Entfernen(figur);
}

void Wirktafel::Entfernen(const std::string& name) {
    if (Mal) (void)Mal->Entfernen(name);
}

void Wirktafel::Pause(Ganzzahl ms) const {
    if (ms <= 0 || wartenAbgelehnt("Pause")) return;
    zeitWarten(ms);
}

Ganzzahl Wirktafel::NaechstesBild() {
    // Also without a window: the pace is the clock's, so the loop does not spin.
    if (wartenAbgelehnt("NaechstesBild")) return 0;
    return bildtakt.Warten();
}

void detail::bildquelleSetzen(Wirktafel& tafel, std::shared_ptr<BildquelleAnbindung> quelle) {
    tafel.bildtakt.SetzeQuelle(std::move(quelle));
}

void detail::fensterZu(Wirktafel& tafel) {
    tafel.bildtakt.Schliessen();
}

bool Wirktafel::wartenAbgelehnt(const char* warten) const {
    using detail::Wartegrund;
    const Wartegrund grund = detail::wartegrund();
    if (grund == Wartegrund::Erlaubt) return false;
    const std::string meldung = detail::wartefehler(warten, grund);
    // Shown once for each wait and reason: a receiver that pauses at every key would fill the
    // console otherwise.
    const std::string_view name(warten);
    const unsigned art = name == "Pause" ? 0 : name == "NaechstesBild" ? 2 : 1;
    const unsigned bit = 1u << (static_cast<unsigned>(grund) * 3 + art);
    if ((abgelehnteWarten.fetch_or(bit) & bit) == 0) fehlerZeigen(meldung);
    return true;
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
    const Ganzzahl takte =
        differenz(zeitJetzt().time_since_epoch().count(), Startzeit.time_since_epoch().count());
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
    Startzeit = zeitJetzt();
    startMonoton = zeitMonoton();
    gestoppteSekunden = 0;
    gestoppteMillisekunden = 0;
    TimerLaeuft = true;
    uhrZeigen(0);
}

Ganzzahl Wirktafel::StoppeUhr() {
    std::lock_guard lock(uhrSperre);
    const Ganzzahl sekunden = uhrSekunden();
    gestoppteMillisekunden = uhrMillisekunden();
    gestoppteSekunden = sekunden;
    TimerLaeuft = false;
    uhrZeigen(sekunden);
    return sekunden;
}

Ganzzahl Wirktafel::LeseUhr() const {
    std::lock_guard lock(uhrSperre);
    return uhrSekunden();
}

Ganzzahl Wirktafel::uhrMillisekunden() const {
    if (!TimerLaeuft) return gestoppteMillisekunden;
    // The steady clock never goes back, and its 64-bit count of nanoseconds lasts 292 years.
    const auto seit = zeitMonoton() - startMonoton;
    return std::chrono::duration_cast<std::chrono::milliseconds>(seit).count();
}

Ganzzahl Wirktafel::LeseUhrMillisekunden() const {
    std::lock_guard lock(uhrSperre);
    return uhrMillisekunden();
}

bool Wirktafel::UhrLaeuft() const {
    return TimerLaeuft;
}

void detail::uhrAnzeigen(Wirktafel& tafel) {
    std::lock_guard lock(tafel.uhrSperre);
    if (tafel.TimerLaeuft) tafel.uhrZeigen(tafel.uhrSekunden());
}

Ganzzahl Wirktafel::Textlaenge(const std::string& text) const {
    return static_cast<Ganzzahl>(detail::ganzeZeichen(text, maxLaenge));
}

namespace {
// Held while an error is shown and while the process's status is settled (see
// detail::endstatus). Never destroyed: a program task may show an error while the process ends.
std::mutex& anzeigeSperre() {
    static auto* const sperre = new std::mutex;
    return *sperre;
}
// Whether the status is settled; changed with the lock held.
bool statusSteht = false;
// Whether an error of no board was shown (see detail::fehlerOhneTafelZeigen).
bool fehlerOhneTafel = false;
}  // namespace

void detail::fehlerOhneTafelZeigen(const std::string& meldung) {
    std::lock_guard lock(anzeigeSperre());
    if (statusSteht) return;
    fehlerOhneTafel = true;
    detail::meldungSchreiben(meldung);
}

void Wirktafel::fehlerZeigen(const std::string& meldung) const {
    {
        std::lock_guard lock(anzeigeSperre());
        // What would show now would come too late for the status: it is not shown.
        if (statusSteht) return;
        fehler = true;
        detail::meldungSchreiben(meldung);
        if (LabelText)
            LabelText->SetzeText(meldung.substr(0, detail::ganzeZeichen(meldung, maxLaenge)));
    }
    // Outside the lock, which the listener's own locks must never wait behind.
    if (fehlerhoerer) fehlerhoerer(meldung);
}

int detail::endstatus(const Wirktafel& tafel) {
    std::lock_guard lock(anzeigeSperre());
    statusSteht = true;
    return tafel.fehler || fehlerOhneTafel ? 1 : 0;
}

void detail::flaecheVerbinden(Wirktafel& tafel) {
    if (!tafel.Mal) return;
    // The board outlives its surface's handlers: it lives to the end of the process.
    tafel.Mal->SetzeFehleranzeige(
        [&tafel](const std::string& meldung) { tafel.fehlerZeigen(meldung); });
    // A hint is no error: it shows as a text the program writes does, in the text line only,
    // and leaves the status and standard error alone.
    tafel.Mal->SetzeHinweisanzeige(
        [&tafel](const std::string& hinweis) { tafel.TextZeigen(hinweis); });
}

void detail::tafelZusammensetzen(Wirktafel& tafel, Tafelteile teile) {
    tafel.Mal = teile.Flaeche ? std::move(teile.Flaeche) : NewMalflaeche();
    tafel.fehlerhoerer = std::move(teile.Fehlerhoerer);
    flaecheVerbinden(tafel);
    tafel.Mal->SetzeRaster(std::move(teile.Raster));
    tafel.Fenster = std::move(teile.Fenster);
    tafel.TimerLaeuft = false;
    tafel.Mal->SetzeZoomfeld(
        std::make_shared<Zoomregler>(*tafel.Mal, std::move(teile.Zoomfeld), tafel.Fenster));
    tafel.LabelTime = std::move(teile.Uhrfeld);
    tafel.LabelText = std::move(teile.Textzeile);
    tafel.bildtakt.SetzeQuelle(std::move(teile.Bildquelle));
}

void detail::programmAusfuehren(Wirktafel& tafel, const Programmfunktion& f) {
    if (!f) return;
    try {
        f(tafel);
    } catch (...) {
        tafel.fehlerZeigen(detail::fehlertext(std::current_exception()));
    }
}

bool detail::fehlerGezeigt(const Wirktafel& tafel) {
    return tafel.fehler;
}

void Wirktafel::Schliessen() {
    if (Fenster) Fenster->Schliessen();
}

}  // namespace wirktafel
