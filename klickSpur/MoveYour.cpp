#include "klickSpur/MoveYour.h"

#include <algorithm>
#include <charconv>

#include "einUndAusgabe/EinUndAusgabe.h"

namespace {

// The tally row of circle i begins 5 points below the surface's top; rows lie 7 points apart,
// and each press adds a square of 6 by 6 points, 5 points right of the previous one.
constexpr Ganzzahl seite = 5;
constexpr Ganzzahl zeilenAbstand = 7;

Ganzzahl zeileOben(Ganzzahl i) {
    return i * zeilenAbstand + seite;
}

std::string zuletztText(const std::string& name, Ganzzahl x, Ganzzahl y) {
    return "zuletzt " + name + " an " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

std::string kreisName(Ganzzahl i) {
    return "K" + std::to_string(i);
}

std::optional<Ganzzahl> kreisNummer(std::string_view name, Ganzzahl anzahl) {
    // kreisName(i) is "K", then i's digits with no leading zero and no sign: exactly the names
    // that read back as a number after the "K", with nothing before or after it, and that
    // write the same number the same way.
    if (name.size() < 2 || name[0] != 'K') return std::nullopt;
    const std::string_view ziffern = name.substr(1);
    if (ziffern[0] == '0' && ziffern.size() > 1) return std::nullopt;
    std::uint64_t i = 0;
    const auto [ende, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), i);
    if (fehler != std::errc{} || ende != ziffern.data() + ziffern.size()) return std::nullopt;
    if (i >= static_cast<std::uint64_t>(std::max<Ganzzahl>(anzahl, 0))) return std::nullopt;
    return static_cast<Ganzzahl>(i);
}

MoveYour::MoveYour(wirktafel::Wirktafel& ib_, Ganzzahl anzahl_)
    : ib(ib_), anzahl(anzahl_), geklickt(static_cast<std::size_t>(anzahl_), 0) {}

bool MoveYour::MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) {
    ib.TextZeigen(zuletztText(name, x, y));
    return true;
}

bool MoveYour::MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) {
    ib.TextZeigen(zuletztText(name, x, y));
    // Only one index has this name, so finding it is the same as trying every index.
    if (const auto i = kreisNummer(name, anzahl)) {
        Ganzzahl& zaehler = geklickt[static_cast<std::size_t>(*i)];
        zaehler += 1;
        ib.NeuesRechteck(zaehler * seite, zeileOben(*i), seite, seite);
    }
    return true;
}

bool MoveYour::MitMausLosgelassen(const std::string& name, Ganzzahl, Ganzzahl) {
    if (const auto i = kreisNummer(name, anzahl)) {
        const Ganzzahl g = geklickt[static_cast<std::size_t>(*i)];
        ib.NeueLinie(g * seite, zeileOben(*i), g * seite + seite, zeileOben(*i) + seite);
    }
    return true;
}

std::string MoveYour::String() const {
    return "MoveYour: " + std::to_string(anzahl);
}

std::shared_ptr<MoveYour> NewMoveYour(wirktafel::Wirktafel& ib, Ganzzahl anzahl) {
    auto empfaenger = std::make_shared<MoveYour>(ib, anzahl);
    for (Ganzzahl i = 0; i < anzahl; ++i) {
        const Ganzzahl x = ib.Zufall(30, 300);
        const Ganzzahl y = ib.Zufall(30, 400);
        ib.NeuerKreisInteraktiv(empfaenger, kreisName(i), x, y, 20);
    }
    return empfaenger;
}

void doLauf(wirktafel::Wirktafel& wt) {
    auto ea = einUndAusgabe::New();
    wt.TextZeigen("");
    ea->Ausgeben("Anzahl Kreise: ");
    const Ganzzahl anzahl = ea->LeseInteger();
    // An unreadable line reads as -1, so it lands here too.
    if (anzahl < 0) {
        wt.TextZeigen("Keine gültige Anzahl");
        return;
    }
    if (anzahl > hoechsteAnzahl) {
        wt.TextZeigen("Höchstens " + std::to_string(hoechsteAnzahl) + " Kreise");
        return;
    }
    NewMoveYour(wt, anzahl);
}
