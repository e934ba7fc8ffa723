#include "wirktafel/qt/Bruecken.h"

#include <QEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

#include "wirktafel/qt/Tafelwidget.h"

namespace wirktafel {

Textzeile::Textzeile(const QString& text, QWidget* eltern)
    : QPushButton(text, eltern), gegeben(text) {
    groesseHalten();
    nachzug.setSingleShot(true);
    nachzug.setTimerType(Qt::PreciseTimer);
    connect(&nachzug, &QTimer::timeout, this, &Textzeile::WartendesZeigen);
    // Qt drops the filter with this line.
    window()->installEventFilter(this);
}

void Textzeile::SetzeRaum(int breite) {
    raum = breite;
    groesseHalten();
    // The next text is cut to the new room, also when it is the same as the last one.
    if (!wartet) gegeben.clear();
}

void Textzeile::Zeigen(const QString& ganz) {
    if (ganz == gegeben) return;
    gegeben = ganz;
    const double bild = bilddauerVon(screen());
    if (!seitGezeigt.isValid() || static_cast<double>(seitGezeigt.nsecsElapsed()) / 1e6 >= bild) {
        jetztZeigen(ganz);
        return;
    }
    wartet = true;
    if (!nachzug.isActive()) nachzug.start(static_cast<int>(std::ceil(bild)));
}

void Textzeile::WartendesZeigen() {
    if (wartet) jetztZeigen(gegeben);
}

bool Textzeile::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Before the window paints what is dirty: the text shown now is painted with it.
    if (wartet && ereignis->type() == QEvent::UpdateRequest && objekt == window() &&
        static_cast<double>(seitGezeigt.nsecsElapsed()) / 1e6 >= bilddauerVon(screen())) {
        jetztZeigen(gegeben);
    }
    return QPushButton::eventFilter(objekt, ereignis);
}

void Textzeile::jetztZeigen(const QString& ganz) {
    wartet = false;
    nachzug.stop();
    seitGezeigt.start();
    // The room less the style's margins.
    QString gezeigt = ganz;
    if (raum < QWIDGETSIZE_MAX) {
        const QStyle* stil = style();
        const int rand = 2 * (stil->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                              stil->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
        gezeigt = fontMetrics().elidedText(ganz, Qt::ElideRight, std::max(raum - rand, 0));
    }
    // With the size fixed, setText repaints the line without asking the toolbar for a layout.
    setText(gezeigt);
    // A text shown cut shows whole as the tooltip; one shown whole needs none.
    setToolTip(gezeigt == ganz ? QString() : ganz);
    groesseHalten();
}

void Textzeile::changeEvent(QEvent* ereignis) {
    QPushButton::changeEvent(ereignis);
    const QEvent::Type art = ereignis->type();
    if (art == QEvent::FontChange || art == QEvent::StyleChange) groesseHalten();
}

void Textzeile::groesseHalten() {
    const QSize wunsch = sizeHint();
    const QSize soll(std::min(wunsch.width(), raum), wunsch.height());
    // setFixedSize lays the toolbar out; a size that stays needs nothing.
    if (minimumSize() != soll || maximumSize() != soll) setFixedSize(soll);
}

KnopfBruecke::KnopfBruecke(std::shared_ptr<Fensterzugang> zugang_, QPushButton* knopf_)
    : zugang(std::move(zugang_)), knopf(knopf_) {
    stand->text = knopf_->text().toStdString();
}

KnopfBruecke::KnopfBruecke(std::shared_ptr<Fensterzugang> zugang_, Textzeile* zeile_)
    : KnopfBruecke(std::move(zugang_), static_cast<QPushButton*>(zeile_)) {
    zeile = zeile_;
    fensterfaden = zeile_->thread();
}

void KnopfBruecke::zeigen(Stand& stand, Textzeile* zeile) {
    QString neu;
    {
        std::lock_guard lock(stand.sperre);
        stand.angefordert = false;
        neu = QString::fromUtf8(stand.text.data(), static_cast<qsizetype>(stand.text.size()));
    }
    zeile->Zeigen(neu);
}

void KnopfBruecke::SetzeText(const std::string& neu) {
    bool bitten = false;
    {
        std::lock_guard lock(stand->sperre);
        stand->text = neu;
        if (zeile != nullptr && QThread::currentThread() != fensterfaden)
            bitten = !std::exchange(stand->angefordert, true);
    }
    if (zeile != nullptr) {
        Textzeile* ziel = zeile;
        // On the window's thread the gate keeps the line there while it shows the text; a queued
        // call that waits shows the same text again, which does nothing.
        if (QThread::currentThread() == fensterfaden) {
            zugang->sofort([&] { zeigen(*stand, ziel); });
        } else if (bitten) {
            zugang->spaeter(ziel, [ziel, s = stand] { zeigen(*s, ziel); });
        }
        return;
    }
    // setText repaints the button and has the toolbar lay it out for its new width.
    const QString anzeige = QString::fromUtf8(neu.data(), static_cast<qsizetype>(neu.size()));
    QPushButton* ziel = knopf;
    zugang->spaeter(ziel, [ziel, anzeige] { ziel->setText(anzeige); });
}

std::string KnopfBruecke::Text() const {
    std::lock_guard lock(stand->sperre);
    return stand->text;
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

void RasterBruecke::AuffrischenIn(Kasten punkte) {
    Tafelwidget* flaeche = widget;
    bool bitten = false;
    zugang->sofort([&] { bitten = flaeche->teilVeraltet(punkte); });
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
