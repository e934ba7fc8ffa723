// What a receiver's exception becomes: the error shown, and counted.
#include <exception>
#include <string>

#include "wirktafel/Flaechenteile.h"
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Meldungen.h"
#include "wirktafel/Portabel.h"

namespace wirktafel {

void Malflaeche::fehlerMelden(std::exception_ptr fehler) {
    ++fehlerzahl;
    const std::string meldung = detail::fehlertext(fehler);
    // The display is the board's, which writes standard error itself; a surface of its own
    // writes it here. Nothing of this may throw back into the handler.
    try {
        if (fehleranzeige) {
            const auto anzeige = fehleranzeige;
            anzeige(meldung);
        } else {
            detail::meldungSchreiben(meldung);
        }
    } catch (...) {
    }
}

std::string detail::fehlertext(std::exception_ptr fehler) {
    // Whatever was thrown: what() may give a null pointer, and a program may throw any type.
    // Without a text of its own the exception's type says what it was.
    const auto mitTyp = [](std::string text) {
        const std::string typ = portabel::ausnahmetyp();
        return typ.empty() ? text : text + " (" + typ + ")";
    };
    try {
        if (fehler) std::rethrow_exception(fehler);
    } catch (const std::exception& e) {
        const char* text = e.what();
        if (text == nullptr) return mitTyp("Fehler: eine Ausnahme ohne Text");
        return std::string("Fehler: ") + text;
    } catch (const std::string& text) {
        return "Fehler: " + text;
    } catch (const char* text) {
        if (text == nullptr) return mitTyp("Fehler: eine Ausnahme ohne Text");
        return std::string("Fehler: ") + text;
    } catch (...) {
        return mitTyp("Fehler: eine unbekannte Ausnahme");
    }
    return "Fehler: eine unbekannte Ausnahme";
}

void Malflaeche::SetzeFehleranzeige(std::function<void(const std::string& meldung)> anzeige) {
    auto lock = Sperren();
    fehleranzeige = std::move(anzeige);
}

void Malflaeche::SetzeHinweisanzeige(std::function<void(const std::string& hinweis)> anzeige) {
    auto lock = Sperren();
    hinweisanzeige = std::move(anzeige);
}

}  // namespace wirktafel
