#include "wirktafel/qt/Tafelfenster.h"

#include <QHBoxLayout>

#include "wirktafel/Zoomregler.h"

namespace wirktafel {

namespace {

// A disabled button serves as a label: it shows its text in the disabled style and ignores taps.
QPushButton* neuesLabel(const QString& text, QWidget* eltern) {
    auto* knopf = new QPushButton(text, eltern);
    knopf->setEnabled(false);
    knopf->setFocusPolicy(Qt::NoFocus);
    return knopf;
}

}  // namespace

Tafelfenster::Tafelfenster(Wirktafel& tafel_) : tafel(tafel_) {
    setWindowTitle("Wirktafel");

    tafel.Mal = NewMalflaeche();
    flaeche = new Tafelwidget(tafel.Mal, this);
    tafel.Mal->SetzeRaster(std::make_shared<RasterBruecke>(zugang, flaeche));
    tafel.Fenster = std::make_shared<FensterBruecke>(zugang, this, flaeche);
    tafel.TimerLaeuft = false;
    tafel.Zoom = 1;

    zoomfeld = new QLineEdit(this);
    zoomfeld->setPlaceholderText("1.0");
    // Narrow, but wide enough to show the largest zoom, 29.9, whole.
    const int textbreite = zoomfeld->fontMetrics().horizontalAdvance("30.0");
    zoomfeld->setFixedWidth(textbreite + 16);
    auto feld = std::make_shared<ZoomfeldBruecke>(zoomfeld);
    FensterAnbindung& fenster = *tafel.Fenster;
    ZoomfeldBruecke& feldRef = *feld;
    feld->SetzeHandler([this, &fenster, &feldRef](const std::string& text) {
        zoomAendern(tafel, feldRef, fenster, text);
    });
    tafel.Mal->SetzeZoomfeld(feld);

    uhrfeld = neuesLabel("0000", this);
    uhrfeld->setStyleSheet("text-align: left;");
    tafel.LabelTime = std::make_shared<KnopfBruecke>(zugang, uhrfeld);
    textzeile = neuesLabel("Wirktafel", this);
    tafel.LabelText = std::make_shared<KnopfBruecke>(zugang, textzeile);
    zoomLabel = neuesLabel("Zoom:", this);

    auto* bodenzeile = new QHBoxLayout;
    bodenzeile->addWidget(uhrfeld);
    bodenzeile->addStretch(1);
    bodenzeile->addWidget(textzeile);
    bodenzeile->addStretch(1);
    bodenzeile->addWidget(zoomLabel);
    bodenzeile->addWidget(zoomfeld);

    auto* lo = new QVBoxLayout(this);
    lo->setContentsMargins(4, 4, 4, 4);
    lo->setSpacing(4);
    lo->addWidget(flaeche, 1);
    lo->addLayout(bodenzeile);

    // Qt's controls have heights of their own, so the window's size follows from the toolbar's:
    // the surface gets exactly the matrix's 400 by 500 units at start.
    const QMargins rand = lo->contentsMargins();
    const int hoehe = rand.top() + MatrixHoehe + lo->spacing() + bodenzeile->sizeHint().height() +
                      rand.bottom();
    const int breite = rand.left() + MatrixBreite + rand.right();
    resize(breite, hoehe);
}

}  // namespace wirktafel
