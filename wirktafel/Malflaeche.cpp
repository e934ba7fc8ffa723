#include "wirktafel/Malflaeche.h"

#include "wirktafel/Kreis.h"
#include "wirktafel/Linie.h"
#include "wirktafel/Rechteck.h"

namespace wirktafel {

namespace {

// The point that an image pixel or a pointer position shows at the given zoom.
Ganzzahl punktBei(Ganzzahl wert, float zoom) {
    return abgeschnitten(static_cast<float>(wert) / zoom);
}

bool liegtAufRahmen(Ganzzahl x, Ganzzahl y) {
    return x == 0 || x == MatrixBreite - 1 || y == 0 || y == MatrixHoehe - 1;
}

constexpr std::uint32_t alsPixel(Grau16 grau) {
    const std::uint32_t stufe = grau >> 8;
    return 0xff000000u | (stufe << 16) | (stufe << 8) | stufe;
}

}  // namespace

std::shared_ptr<Malflaeche> NewMalflaeche() { return std::make_shared<Malflaeche>(); }

void Malflaeche::SetzeRaster(std::shared_ptr<RasterAnbindung> ras) {
    auto lock = Sperren();
    Raster = std::move(ras);
}

void Malflaeche::SetzeZoomfeld(std::shared_ptr<ZoomfeldAnbindung> wis) {
    auto lock = Sperren();
    Zoomfeld = std::move(wis);
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) return;
    auto lock = Sperren();
    Objekte.push_back(o);
    o->Zeichnen(*Matrix);
    Repaint();
}

void Malflaeche::NeuesRechteck(Ganzzahl x, Ganzzahl y, Ganzzahl b, Ganzzahl h) {
    Hinzu(NewRechteck(x, y, b, h));
}

void Malflaeche::NeueLinie(Ganzzahl x, Ganzzahl y, Ganzzahl x2, Ganzzahl y2) {
    Hinzu(NewLinie(x, y, differenz(x2, x), differenz(y2, y)));
}

void Malflaeche::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle,
                                      const std::string& name, Ganzzahl x, Ganzzahl y,
                                      Ganzzahl r) {
    NeuesElementHinzu(std::move(quelle), name, NewKreis(x, y, r));
}

void Malflaeche::NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, const std::string& name,
                                   std::shared_ptr<Geo> g) {
    if (!quelle || !g) return;
    auto lock = Sperren();
    Klickbar.push_back(NewVerschiebbar(std::move(g), name, std::move(quelle)));
    NeuZeichen();
}

void Malflaeche::AlleZeichnen() {
    auto lock = Sperren();
    // By index, not by iterator: a learner's figure may add figures while it is drawn.
    for (std::size_t i = 0; i < Objekte.size(); ++i) {
        const auto figur = Objekte[i];
        figur->Zeichnen(*Matrix);
    }
    for (std::size_t i = 0; i < Klickbar.size(); ++i) {
        const auto element = Klickbar[i];
        element->Objekt->Zeichnen(*Matrix);
    }
}

void Malflaeche::NeuZeichen() {
    auto lock = Sperren();
    Matrix = NewMatrix();
    AlleZeichnen();
    Repaint();
}

void Malflaeche::Repaint() {
    auto lock = Sperren();
    if (Raster) Raster->Auffrischen();
}

Grau16 Malflaeche::pixel(Ganzzahl xx, Ganzzahl yy) const {
    const Ganzzahl x = punktBei(xx, Zoom);
    const Ganzzahl y = punktBei(yy, Zoom);
    if (Matrix->IstGesetzt(x, y)) return Schwarz;
    if (liegtAufRahmen(x, y)) return Schwarz;
    return Weiss;
}

Grau16 Malflaeche::zeichnen(Ganzzahl xx, Ganzzahl yy, Ganzzahl /*w*/, Ganzzahl /*h*/) const {
    auto lock = Sperren();
    return pixel(xx, yy);
}

void Malflaeche::Bildmalen(std::uint32_t* bild, Ganzzahl w, Ganzzahl h,
                           std::ptrdiff_t zeilenSchritt) const {
    if (w <= 0 || h <= 0) return;
    auto lock = Sperren();
    // Every pixel of a column shows the same point column, and every pixel of a row the same
    // point row, so the divisions are made once per column and once per row.
    std::vector<Ganzzahl> spalten(static_cast<std::size_t>(w));
    for (Ganzzahl xx = 0; xx < w; ++xx) spalten[static_cast<std::size_t>(xx)] = punktBei(xx, Zoom);
    const auto& punkte = Matrix->Punkte;
    for (Ganzzahl yy = 0; yy < h; ++yy) {
        const Ganzzahl y = punktBei(yy, Zoom);
        const bool zeileImBild = y >= 0 && y < MatrixHoehe;
        const bool rahmenzeile = y == 0 || y == MatrixHoehe - 1;
        std::uint32_t* zeile = bild + yy * zeilenSchritt;
        for (Ganzzahl xx = 0; xx < w; ++xx) {
            const Ganzzahl x = spalten[static_cast<std::size_t>(xx)];
            bool schwarz = rahmenzeile || x == 0 || x == MatrixBreite - 1;
            if (!schwarz && zeileImBild && x >= 0 && x < MatrixBreite) {
                schwarz = punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            }
            zeile[xx] = alsPixel(schwarz ? Schwarz : Weiss);
        }
    }
}

Grau16 zeichnen(const Malflaeche* flaeche, Ganzzahl xx, Ganzzahl yy, Ganzzahl w, Ganzzahl h) {
    if (flaeche == nullptr) return Schwarz;
    return flaeche->zeichnen(xx, yy, w, h);
}

}  // namespace wirktafel
