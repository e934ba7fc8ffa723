#include "wirktafel/qt/Bruecken.h"

#include <QStyle>
#include <algorithm>

#include "wirktafel/qt/Tafelwidget.h"

namespace wirktafel {

KnopfBruecke::KnopfBruecke(std::shared_ptr<Fensterzugang> zugang_, QPushButton* knopf_,
                           bool kuerzen_)
    : zugang(std::move(zugang_)),
      knopf(knopf_),
      kuerzen(kuerzen_),
      text(knopf_->text().toStdString()) {}

namespace {
// The text as it fits into the button at its maximum width, less the style's margins.
QString gekuerzt(const QPushButton& knopf, const QString& text) {
    if (knopf.maximumWidth() >= QWIDGETSIZE_MAX) return text;
    const QStyle* stil = knopf.style();
    const int rand = 2 * (stil->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &knopf) +
                          stil->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &knopf));
    return knopf.fontMetrics().elidedText(text, Qt::ElideRight,
                                          std::max(knopf.maximumWidth() - rand, 0));
}
}  // namespace

void KnopfBruecke::SetzeText(const std::string& neu) {
    {
        std::lock_guard lock(sperre);
        text = neu;
    }
    // setText repaints the button and has the toolbar lay it out for its new width.
    QPushButton* ziel = knopf;
    const QString anzeige = QString::fromUtf8(neu.data(), static_cast<qsizetype>(neu.size()));
    const bool kurz = kuerzen;
    zugang->spaeter(ziel, [ziel, anzeige, kurz] {
        const QString gezeigt = kurz ? gekuerzt(*ziel, anzeige) : anzeige;
        ziel->setText(gezeigt);
        // A text shown cut shows whole as the button's tooltip; one shown whole needs none.
        if (kurz) ziel->setToolTip(gezeigt == anzeige ? QString() : anzeige);
    });
}

std::string KnopfBruecke::Text() const {
    std::lock_guard lock(sperre);
    return text;
}

RasterBruecke::RasterBruecke(std::shared_ptr<Fensterzugang> zugang_, Tafelwidget* widget_)
    : zugang(std::move(zugang_)), widget(widget_) {}

void RasterBruecke::Auffrischen() {
    // Through the gate: once the window is closed the widget may be gone, while the program
    // task still adds figures.
    Tafelwidget* flaeche = widget;
    bool bitten = false;
    zugang->sofort([&] { bitten = flaeche->bildVeraltet(); });
    if (bitten) anfordern();
}

void RasterBruecke::AuffrischenIn(Ganzzahl x0, Ganzzahl y0, Ganzzahl x1, Ganzzahl y1) {
    Tafelwidget* flaeche = widget;
    bool bitten = false;
    zugang->sofort([&] { bitten = flaeche->teilVeraltet({x0, y0, x1, y1}); });
    if (bitten) anfordern();
}

void RasterBruecke::anfordern() {
    // One queued call until the next paint begins, however many refreshes come meanwhile: a
    // program that adds thousands of figures in a row must neither flood the window's event
    // queue nor wake the window's thread for each of them.
    Tafelwidget* ziel = widget;
    zugang->spaeter(ziel, [ziel] { ziel->veraltetesNeuMalen(); });
}

FensterBruecke::FensterBruecke(std::shared_ptr<Fensterzugang> zugang_, QWidget* fenster_,
                               Tafelwidget* widget_)
    : zugang(std::move(zugang_)), fenster(fenster_), widget(widget_) {}

void FensterBruecke::InhaltAuffrischen() {
    Tafelwidget* flaeche = widget;
    zugang->sofort([flaeche] { flaeche->bildVeraltet(); });
    QWidget* ziel = fenster;
    zugang->spaeter(ziel, [ziel] { ziel->update(); });
    zugang->spaeter(flaeche, [flaeche] { flaeche->update(); });
}

void FensterBruecke::Schliessen() {
    QWidget* ziel = fenster;
    // Like the user's close button: Qt ends the event loop once its last window is closed.
    zugang->spaeter(ziel, [ziel] { ziel->close(); });
}

ZoomfeldBruecke::ZoomfeldBruecke(QLineEdit* feld_) : feld(feld_) {
    // textChanged: every change of the text, whoever made it, as the field's handler is told.
    verbindung = QObject::connect(feld, &QLineEdit::textChanged, feld, [this](const QString& neu) {
        if (handler) handler(neu.toStdString());
    });
}

// The field may outlive the bridge; a change then must not call into a bridge that is gone.
ZoomfeldBruecke::~ZoomfeldBruecke() {
    QObject::disconnect(verbindung);
}

void ZoomfeldBruecke::SetzeHandler(std::function<void(const std::string&)> neu) {
    handler = std::move(neu);
}

void ZoomfeldBruecke::SetzeText(const std::string& text) {
    if (!feld) return;
    const QString neu = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Qt's setText deselects, clears the undo history and moves the cursor even when the text
    // stays the same; a text that is already there is left alone, and no handler runs.
    if (neu == feld->text()) return;
    // Qt puts the cursor at the end on setText; the field keeps its column instead, so that a
    // digit typed before the decimal point is followed by the next one in its place. The
    // column is taken before setText, whose textChanged may run the handler and write again.
    const int spalte = feld->cursorPosition();
    feld->setText(neu);
    if (feld) feld->setCursorPosition(std::min(spalte, static_cast<int>(feld->text().size())));
}

std::string ZoomfeldBruecke::Text() const {
    return feld ? feld->text().toStdString() : std::string();
}

void BildquelleBruecke::Setzen(const QScreen* bildschirm) {
    rate.store(bildschirm ? bildschirm->refreshRate() : 0);
}

double BildquelleBruecke::Bildrate() const {
    return rate.load();
}

}  // namespace wirktafel
