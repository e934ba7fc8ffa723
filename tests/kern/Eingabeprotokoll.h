#pragma once

// Test doubles for the surface's input handlers: receivers that write every call into a shared
// log, a box figure, and stand-ins for the raster and the zoom field.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Ereignisse.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/MausInterface.h"
#include "wirktafel/Punkt.h"
#include "wirktafel/TastaturInterface.h"
#include "wirktafel/Zoomregler.h"

namespace wirktafel::test {

using Log = std::vector<std::string>;

// A button's name as the logs write it: "Links", "Rechts", "Mitte" or "Keiner".
inline const char* knopfname(Mausknopf k) {
    switch (k) {
        case Mausknopf::Links:
            return "Links";
        case Mausknopf::Rechts:
            return "Rechts";
        case Mausknopf::Mitte:
            return "Mitte";
        default:
            return "Keiner";
    }
}

// The lines of a followed by those of b.
inline Log und(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// A receiver of pointer actions that logs each call as "angeklickt A 10 20" (the call, the
/// element's name and the position it was given). Each kind of call can be refused, and
/// waehrend, if set, runs inside every call, after it was logged.
class Protokollempfaenger : public MausInterface {
public:
    explicit Protokollempfaenger(std::shared_ptr<Log> ziel) : log(std::move(ziel)) {}

    bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        return melden("angeklickt", name, x, y, erlaubtAngeklickt);
    }
    bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        return melden("losgelassen", name, x, y, erlaubtLosgelassen);
    }
    bool MitMausVerschoben(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        return melden("verschoben", name, x, y, erlaubtVerschoben);
    }

    bool erlaubtAngeklickt = true;
    bool erlaubtLosgelassen = true;
    bool erlaubtVerschoben = true;
    std::function<void(const std::string& was)> waehrend;

private:
    bool melden(const std::string& was, const std::string& name, Ganzzahl x, Ganzzahl y,
                bool antwort) {
        log->push_back(was + " " + name + " " + std::to_string(x) + " " + std::to_string(y));
        if (waehrend) waehrend(was);
        return antwort;
    }

    std::shared_ptr<Log> log;
};

/// A keyboard receiver that logs each key as "<its label>:<key name>".
class Tastenprotokoll : public TastaturInterface {
public:
    Tastenprotokoll(std::shared_ptr<Log> ziel, std::string name)
        : log(std::move(ziel)), kennung(std::move(name)) {}

    void TasteGedrueckt(const std::string& taste) override {
        log->push_back(kennung + ":" + taste);
        if (waehrend) waehrend(taste);
    }

    std::function<void(const std::string& taste)> waehrend;

private:
    std::shared_ptr<Log> log;
    std::string kennung;
};

/// A box figure: (X, Y) is its top-left corner, and it covers the points up to X + B and Y + H,
/// both included. It draws its four corners only, which is all the tests look at.
class Kasten : public Punkt {
public:
    Kasten(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) : Punkt(x, y), B(b), H(h) {}

    [[nodiscard]] bool IstEnthalten(Ganzzahl x, Ganzzahl y) const override {
        return innen(x, GetX(), B) && innen(y, GetY(), H);
    }
    void Zeichnen(Matrix& punkte) const override {
        const Ganzzahl x0 = GetX(), y0 = GetY();
        punkte.setzePunkt(x0, y0);
        punkte.setzePunkt(summe(x0, B), y0);
        punkte.setzePunkt(x0, summe(y0, H));
        punkte.setzePunkt(summe(x0, B), summe(y0, H));
    }

    const Ganzzahl B;
    const Ganzzahl H;

private:
    // v - anfang is exact in unsigned arithmetic once v >= anfang, whatever the values.
    static bool innen(Ganzzahl v, Ganzzahl anfang, Ganzzahl weite) {
        return v >= anfang && weite >= 0 &&
               static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(anfang) <=
                   static_cast<std::uint64_t>(weite);
    }
};

/// A receiver that agrees to every press, drag step and release and keeps nothing.
class Einverstanden : public MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausLosgelassen(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
    bool MitMausVerschoben(const std::string&, Ganzzahl, Ganzzahl) override { return true; }
};

/// Counts the refreshes the surface asks for: one per full redraw or added static figure.
class Zaehlraster : public RasterAnbindung {
public:
    void Auffrischen() override { ++auffrischungen; }
    int auffrischungen = 0;
};

/// A zoom field that logs the texts written into it.
class Protokollzoomfeld : public ZoomfeldAnbindung {
public:
    void SetzeText(const std::string& neu) override {
        geschrieben.push_back(neu);
        text = neu;
    }
    [[nodiscard]] std::string Text() const override { return text; }

    std::vector<std::string> geschrieben;
    std::string text;
};

/// A window whose content needs no refresh.
class Stillesfenster : public FensterAnbindung {
public:
    void InhaltAuffrischen() override {}
};

/// Gives mal an owner of its zoom that shows it in feld.
inline void zoomreglerEinsetzen(Malflaeche& mal, std::shared_ptr<ZoomfeldAnbindung> feld) {
    mal.SetzeZoomfeld(
        std::make_shared<Zoomregler>(mal, std::move(feld), std::make_shared<Stillesfenster>()));
}

/// The zoom after one wheel step from 1, as the wheel's word asks for it.
inline float zoomNachRad(const std::string& wort) {
    return wort == "minus" ? 0.9f : 1.1f;
}

}  // namespace wirktafel::test
