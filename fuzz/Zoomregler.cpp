// Fuzz target: the zoom handler with any texts, edits and wheel turns.
//
// The field stands for the toolkit's one-line entry: an edit by the user, and a write by the
// zoom's owner that changes the text, call the field's handler at once, on the same thread; the
// owner takes the first for a request and ignores the second, its own echo. The wheel reaches the
// owner through the surface's scroll handler. After every step of the input:
//   - the zoom is at least 0.1 and below 30, and the board's and the surface's are equal;
//   - the field is not empty: it shows the zoom with one decimal (zoomText);
//   - the zoom has one decimal, unless the field shows 30.0 (a factor from 29.95 up);
//   - the echo calls of the handler end: at most one deep.
#include "wirktafel/Zoomregler.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"

namespace {

using namespace wirktafel;

[[noreturn]] void fehler(const char* was, std::size_t schritt, float zoom,
                         const std::string& feld) {
    std::fprintf(stderr, "Zoomregler: %s (step %zu, zoom %.9g, field of %zu bytes)\n", was, schritt,
                 static_cast<double>(zoom), feld.size());
    std::abort();
}

class Feld : public ZoomfeldAnbindung {
public:
    void SetzeText(const std::string& neu) override {
        if (neu == text) return;
        text = neu;
        spalte = std::min(spalte, text.size());
        aufrufen(text);
    }
    [[nodiscard]] std::string Text() const override { return text; }

    // The user's edits at the cursor; each one that changes the text calls the handler.
    void ersetzen(std::string neu) {
        spalte = neu.size();
        if (neu == text) return;
        text = std::move(neu);
        aufrufen(text);
    }
    void einfuegen(const std::string& stueck) {
        if (stueck.empty()) return;
        text.insert(spalte, stueck);
        spalte += stueck.size();
        aufrufen(text);
    }
    void loeschen(bool rueckwaerts) {
        if (rueckwaerts ? spalte == 0 : spalte >= text.size()) return;
        if (rueckwaerts) --spalte;
        text.erase(spalte, 1);
        aufrufen(text);
    }
    void cursorNach(std::size_t neu) { spalte = std::min(neu, text.size()); }

    std::function<void(const std::string&)> handler;
    std::string text;
    std::size_t spalte = 0;
    int tiefe = 0;
    int tiefsteVerschachtelung = 0;
    long aufrufe = 0;

private:
    void aufrufen(const std::string& t) {
        ++aufrufe;
        ++tiefe;
        tiefsteVerschachtelung = std::max(tiefsteVerschachtelung, tiefe);
        // A copy: the handler writes the field, and t may be the field's own text.
        const std::string kopie = t;
        handler(kopie);
        --tiefe;
    }
};

class Fenster : public FensterAnbindung {
public:
    void InhaltAuffrischen() override { ++auffrischungen; }
    long auffrischungen = 0;
};

float zufallsFloat(FuzzedDataProvider& d) {
    switch (d.ConsumeIntegralInRange(0, 5)) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return d.ConsumeBool() ? std::numeric_limits<float>::infinity()
                                   : -std::numeric_limits<float>::infinity();
        case 2:
            return static_cast<float>(d.ConsumeIntegralInRange(-3, 3) * 10);
        default: {
            const auto bits = d.ConsumeIntegral<std::uint32_t>();
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
    }
}

// Texts a user might type or paste, and their pieces, besides the input's own bytes.
const char* const bausteine[] = {
    "plus",
    "minus",
    "Plus",
    "0x1p1",
    "0X1.8P1",
    "1e308",
    "1e-400",
    "1e400",
    "inf",
    "-inf",
    "nan",
    "NaN",
    "29.9",
    "29.95",
    "29.96",
    "29.9999999",
    "30",
    "0.1",
    "0.09999999",
    "0.1000000001",
    ".",
    "e",
    "E",
    "+",
    "-",
    " ",
    "0",
    "5",
    "9",
    "1,5",
    "\xd9\xa2",      // an Arabic-Indic digit two
    "\xef\xbc\x92",  // a fullwidth digit two
    "\xe0\xa5\xa8",  // a Devanagari digit two
    "\xff",
};

struct Aufbau {
    Wirktafel tafel;
    std::shared_ptr<Feld> feld = std::make_shared<Feld>();
    Fenster fenster;
    std::shared_ptr<Zoomregler> regler;
    Aufbau() {
        tafel.Mal = NewMalflaeche();
        regler = std::make_shared<Zoomregler>(
            *tafel.Mal, feld, std::shared_ptr<FensterAnbindung>(std::shared_ptr<void>(), &fenster));
        feld->handler = [this](const std::string& s) { regler->Aendern(s); };
        tafel.Mal->SetzeZoomfeld(regler);
    }
    void zuruecksetzen() {
        {
            auto sperre = tafel.Mal->Sperren();
            tafel.Mal->Zoom = 1.0f;
        }
        feld->text.clear();
        feld->spalte = 0;
        feld->tiefe = 0;
        feld->tiefsteVerschachtelung = 0;
        feld->aufrufe = 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FuzzedDataProvider eingabe(daten, groesse);
    // One board for all inputs, brought back to its state at start before each: the zoom 1 and
    // an empty field. The zoom handler and the scroll handler read nothing else of it.
    static Aufbau* const aufbau = new Aufbau;
    Wirktafel& tafel = aufbau->tafel;
    const std::shared_ptr<Feld>& feld = aufbau->feld;
    aufbau->zuruecksetzen();

    // At most 16 steps an input keep each run short; the corpus holds the variety. The handler
    // keeps nothing but the zoom and the field's text, and a step or two reach any pair of them.
    // At most one paste an input has 2^langeStufe = 512 copies or more: a long text costs its
    // length in every later step, and one is enough to meet each step after it.
    constexpr int langeStufe = 9;
    bool langGehabt = false;
    for (std::size_t schritt = 0; schritt < 16 && eingabe.remaining_bytes() > 0; ++schritt) {
        switch (eingabe.ConsumeIntegralInRange(0, 7)) {
            case 0:
                feld->ersetzen(eingabe.ConsumeRandomLengthString(64));
                break;
            case 1:
                feld->einfuegen(eingabe.ConsumeRandomLengthString(8));
                break;
            case 2:
                feld->einfuegen(eingabe.PickValueInArray(bausteine));
                break;
            case 3:
                feld->loeschen(eingabe.ConsumeBool());
                break;
            case 4:
                feld->cursorNach(eingabe.ConsumeIntegral<std::uint8_t>());
                break;
            case 5: {
                // A large paste: a piece repeated up to about 100 KB.
                const std::string stueck = eingabe.ConsumeRandomLengthString(16);
                // Repeated 1 to 2^17 times, each power of two as likely as the next, so that
                // pastes of every length up to 100 KB come, the longest not in every input.
                const int stufe =
                    eingabe.ConsumeIntegralInRange(0, langGehabt ? langeStufe - 1 : 17);
                langGehabt |= stufe >= langeStufe;
                const std::size_t mal = eingabe.ConsumeIntegralInRange<std::size_t>(
                    std::size_t{1} << stufe, (std::size_t{2} << stufe) - 1);
                // Only as many copies as fit into 100 KB (none of an empty piece), made at once.
                const std::size_t kopien =
                    stueck.empty() ? 0
                                   : std::min(mal, (100000 + stueck.size() - 1) / stueck.size());
                const std::size_t laenge = kopien * stueck.size();
                std::string gross;
                if (laenge > 0) {
                    gross = stueck;
                    gross.reserve(laenge);
                    while (gross.size() * 2 <= laenge) gross += gross;
                    gross.append(gross, 0, laenge - gross.size());
                }
                feld->ersetzen(std::move(gross));
                break;
            }
            default:
                tafel.Mal->Gescrollt(Radereignis{zufallsFloat(eingabe), zufallsFloat(eingabe)});
                break;
        }

        const float zoom = tafel.Zoom.load();
        const std::string& text = feld->text;
        float flaeche = 0;
        {
            auto sperre = tafel.Mal->Sperren();
            flaeche = tafel.Mal->Zoom;
        }
        if (!(static_cast<double>(zoom) >= 0.1) || !(static_cast<double>(zoom) < 30)) {
            fehler("the zoom left its range", schritt, zoom, text);
        }
        if (std::memcmp(&zoom, &flaeche, sizeof zoom) != 0) {
            fehler("the board's and the surface's zoom differ", schritt, zoom, text);
        }
        if (feld->tiefe != 0 || feld->tiefsteVerschachtelung > 2) {
            fehler("the handler's nested calls did not end after one", schritt, zoom, text);
        }
        // Until the handler first runs the field is empty, as at start; after that never again.
        if (feld->aufrufe == 0) continue;
        if (text.empty()) fehler("the field was left empty", schritt, zoom, text);
        if (text != zoomText(zoom)) fehler("the field does not show the zoom", schritt, zoom, text);
        if (text != "30.0" && std::strtof(text.c_str(), nullptr) != zoom) {
            fehler("the zoom is not rounded to the decimal shown", schritt, zoom, text);
        }
    }
    return 0;
}
