// The input state and its receivers: the keys held and the keyboard receivers, the pointer
// and the buttons held and the surface receivers, and the event queue they all fill.
#include <algorithm>
#include <string>
#include <string_view>

#include "wirktafel/Flaechenteile.h"
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Tasten.h"

namespace wirktafel {

Malflaeche::Punktlage Malflaeche::punktUnter(const Zeigerereignis& ev) const {
    return {detail::punktBei(ev.X, Zoom), detail::punktBei(ev.Y, Zoom)};
}

void Malflaeche::TasteRunter(const Tastenereignis& k) {
    auto lock = ansehen();
    taste(k);
}

void Malflaeche::TasteHoch(const Tastenereignis& k) {
    auto lock = ansehen();
    const std::string name = k.Name;
    const auto gehalten = gehalteneTasten.find(name);
    if (gehalten == gehalteneTasten.end()) return;
    gehalteneTasten.erase(gehalten);
    tasteLos(name);
}

void Malflaeche::AlleTastenLos() {
    auto lock = ansehen();
    // Taken out first: a receiver told of one release may press or release keys itself.
    const auto alle = std::move(gehalteneTasten);
    gehalteneTasten.clear();
    for (const std::string& name : alle) tasteLos(name);
}

void Malflaeche::tasteLos(const std::string& name) {
    Ereignisse.Rein(Ereignis{Ereignis::TasteLosgelassen, name});
    allenMelden(Tasteninteressiert, [&](TastaturInterface& e) { e.TasteLosgelassen(name); });
}

void Malflaeche::taste(const Tastenereignis& k) {
    auto lock = ansehen();
    if (k.Name.empty()) return;
    // The learner typed into the board what the console waits for (the compositor gave the
    // board the keyboard): the key goes on to the receivers as ever.
    if (hinweisanzeige && detail::konsolenhinweisFaellig()) {
        try {
            const auto anzeige = hinweisanzeige;
            anzeige(std::string(detail::Konsolenhinweis));
        } catch (...) {
        }
    }
    // A copy of the name: a receiver may change the event it was passed by reference through.
    const std::string name = k.Name;
    if (gehalteneTasten.insert(name).second) {
        Ereignisse.Rein(Ereignis{Ereignis::TasteGedrueckt, name});
    }
    allenMelden(Tasteninteressiert, [&](TastaturInterface& e) { e.TasteGedrueckt(name); });
}

bool Malflaeche::TasteGehalten(std::string_view name) const {
    auto lock = ansehen();
    if (!Tasten::IstTastenname(name)) {
        unbekannteTasteMelden(name);
        return false;
    }
    return gehalteneTasten.find(name) != gehalteneTasten.end();
}

void Malflaeche::unbekannteTasteMelden(std::string_view name) const {
    // A program that asks for made-up names in a loop must neither flood standard error nor
    // fill the memory: each name once (by its first bytes), up to a bound, then one line for all
    // the rest.
    if (weitereNamenVerschwiegen) return;
    const std::string_view kurz = name.substr(0, GemeldeteTastennamenLaenge);
    if (gemeldeteNamen.find(kurz) != gemeldeteNamen.end()) return;
    if (gemeldeteNamen.size() >= GemeldeteTastennamen) {
        weitereNamenVerschwiegen = true;
        detail::meldungSchreiben(
            "Wirktafel: TasteGehalten: weitere unbekannte Tastennamen werden nicht gemeldet. Die "
            "Namen stehen in wirktafel/Tasten.h, etwa Tasten::Left oder Tasten::A.");
        return;
    }
    gemeldeteNamen.emplace(kurz);
    std::string zeile = "Wirktafel: TasteGehalten(\"";
    zeile += kurz;
    if (kurz.size() < name.size()) zeile += "...";
    zeile +=
        "\"): keine Taste hat diesen Namen. Die Namen stehen in wirktafel/Tasten.h, etwa "
        "Tasten::Left oder Tasten::A.";
    detail::meldungSchreiben(zeile);
}

void Malflaeche::zeigerMelden(Ereignis::Arten art, const Zeigerereignis& ev, Mausknopf knopf) {
    const Punktlage p = punktUnter(ev);
    Ereignis ereignis;
    ereignis.Art = art;
    ereignis.X = p.x;
    ereignis.Y = p.y;
    ereignis.Knopf = knopf;
    Ereignisse.Rein(ereignis);
    allenMelden(Flaecheninteressiert, [&](FlaechenInterface& e) {
        switch (art) {
            case Ereignis::MausGedrueckt:
                e.MausGedrueckt(p.x, p.y, knopf);
                break;
            case Ereignis::MausLosgelassen:
                e.MausLosgelassen(p.x, p.y, knopf);
                break;
            default:
                e.MausBewegt(p.x, p.y, knopf);
                break;
        }
    });
}

namespace {

std::size_t knopfIndex(Mausknopf knopf) {
    return static_cast<std::size_t>(knopf);
}

}  // namespace

void Malflaeche::ZeigerGedrueckt(const Zeigerereignis& ev, Mausknopf knopf) {
    auto lock = ansehen();
    zeigerlage = ev;
    if (knopf == Mausknopf::Keiner) return;
    knoepfe[knopfIndex(knopf)] = true;
    zeigerMelden(Ereignis::MausGedrueckt, ev, knopf);
}

void Malflaeche::ZeigerLosgelassen(const Zeigerereignis& ev, Mausknopf knopf) {
    auto lock = ansehen();
    if (knopf == Mausknopf::Keiner || !knoepfe[knopfIndex(knopf)]) return;
    zeigerlage = ev;
    knoepfe[knopfIndex(knopf)] = false;
    zeigerMelden(Ereignis::MausLosgelassen, ev, knopf);
}

void Malflaeche::ZeigerBewegt(const Zeigerereignis& ev) {
    auto lock = ansehen();
    Mausknopf knopf = Mausknopf::Keiner;
    for (const Mausknopf k : {Mausknopf::Links, Mausknopf::Rechts, Mausknopf::Mitte}) {
        if (knoepfe[knopfIndex(k)]) {
            knopf = k;
            break;
        }
    }
    if (knopf == Mausknopf::Keiner && !aufDerMatrix(ev)) return;
    zeigerlage = ev;
    zeigerMelden(Ereignis::MausBewegt, ev, knopf);
}

bool Malflaeche::ZeigerDarauf(const Zeigerereignis& lage, bool imFenster) const {
    auto lock = ansehen();
    return imFenster && aufDerMatrix(lage);
}

bool Malflaeche::aufDerMatrix(const Zeigerereignis& ev) const {
    const Punktlage p = punktUnter(ev);
    return liegtAufDerMatrix(p.x, p.y);
}

void Malflaeche::NeuerFlaechenEmpfaenger(std::shared_ptr<FlaechenInterface> empfaenger) {
    if (!empfaenger) return;
    auto lock = Sperren();
    Flaecheninteressiert.push_back(std::move(empfaenger));
}

Ganzzahl Malflaeche::ZeigerX() const {
    auto lock = ansehen();
    return zeigerlage ? punktUnter(*zeigerlage).x : -1;
}

Ganzzahl Malflaeche::ZeigerY() const {
    auto lock = ansehen();
    return zeigerlage ? punktUnter(*zeigerlage).y : -1;
}

bool Malflaeche::KnopfGehalten(Mausknopf knopf) const {
    auto lock = ansehen();
    if (knopf == Mausknopf::Keiner) {
        return std::none_of(knoepfe.begin() + 1, knoepfe.end(), [](bool k) { return k; });
    }
    return knoepfe[knopfIndex(knopf)];
}

void Malflaeche::NeuerTastaturEmpfaenger(std::shared_ptr<TastaturInterface> empfaenger) {
    if (!empfaenger) return;
    auto lock = Sperren();
    Tasteninteressiert.push_back(std::move(empfaenger));
}

}  // namespace wirktafel
