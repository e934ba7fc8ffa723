#include "wirktafel/qt/Tafelwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wirktafel/qt/Tastennamen.h"

namespace wirktafel {

Tafelwidget::Tafelwidget(std::shared_ptr<Malflaeche> mal_, QWidget* eltern)
    : QWidget(eltern), mal(std::move(mal_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // By click and by Tab, so that a program's keyboard receivers hear every key without the
    // auto-repeats once the user has clicked the surface.
    setFocusPolicy(Qt::StrongFocus);
    // Presses anywhere in the window, to end the focus on those that land on nothing that
    // takes it. Qt drops the filter with this widget.
    if (QCoreApplication* anwendung = QCoreApplication::instance()) {
        anwendung->installEventFilter(this);
    }
}

void Tafelwidget::paintEvent(QPaintEvent*) {
    // The image has one pixel per screen pixel: the widget's size in toolkit units times the
    // pixels per unit, each rounded to the nearest whole number.
    const qreal proEinheit = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(width() * proEinheit));
    const int h = static_cast<int>(std::lround(height() * proEinheit));
    if (w <= 0 || h <= 0) return;

    const bool neueGroesse = aktuellesBild.width() != w || aktuellesBild.height() != h;
    if (veraltet.exchange(false) || neueGroesse) {
        QImage neu = neueGroesse ? QImage(w, h, QImage::Format_RGB32) : QImage();
        if (neueGroesse && neu.isNull()) {
            // No memory for an image of this size: the last image stays (white where there is
            // none), and the next paint tries again.
            static std::atomic<bool> gemeldet{false};
            if (!gemeldet.exchange(true))
                std::fprintf(stderr,
                             "wirktafel: no memory for a surface image of %d x %d pixels; "
                             "showing the last one\n",
                             w, h);
            veraltet.store(true);
        } else {
            if (neueGroesse) aktuellesBild = std::move(neu);
            mal->Bildmalen(reinterpret_cast<std::uint32_t*>(aktuellesBild.bits()), w, h,
                           aktuellesBild.bytesPerLine() / 4);
            aktuellesBild.setDevicePixelRatio(proEinheit);
        }
    }
    QPainter maler(this);
    if (aktuellesBild.width() < w || aktuellesBild.height() < h) maler.fillRect(rect(), Qt::white);
    maler.drawImage(QPointF(0, 0), aktuellesBild);
}

// Pointer.

Zeigerereignis Tafelwidget::inEinheiten(QPointF logisch, double pixelProLogisch) {
    // A ratio that is no positive number (which Qt never gives) counts as 1.
    if (!(pixelProLogisch > 0)) pixelProLogisch = 1;
    // The board sets Qt's scale so that this ratio is 1; rounding it keeps the arithmetic of a
    // slightly-off ratio (1.0000001) from turning whole pixels into fractions of a unit.
    const double proEinheit = std::max(std::round(pixelProLogisch * 10.0) / 10.0, 0.1);
    // Bounded before the conversion to float, which has no room for larger doubles.
    constexpr double grenze = 1e30;
    const auto einheiten = [&](double wert) {
        const double pixel = std::clamp(std::round(wert * pixelProLogisch), -grenze, grenze);
        return static_cast<float>(pixel) / static_cast<float>(proEinheit);
    };
    return {einheiten(logisch.x()), einheiten(logisch.y())};
}

Zeigerereignis Tafelwidget::lage(QPointF logisch) const {
    return inEinheiten(logisch, devicePixelRatioF());
}

bool Tafelwidget::liegtAuf(QPointF logisch) const {
    return logisch.x() >= 0 && logisch.y() >= 0 && logisch.x() < width() && logisch.y() < height();
}

void Tafelwidget::gesteVerloren() {
    const Geste alt = *geste;
    geste.reset();
    if (!alt.gezogen) return;
    mal->ZiehenBeendet();
    mal->ZiehenAbgebrochen();
}

void Tafelwidget::gedrueckt(QMouseEvent& ereignis) {
    ereignis.accept();
    setFocus(Qt::MouseFocusReason);
    // A press of the gesture's own button, or one with that button no longer held, shows that
    // Qt lost its release (another program took the pointer meanwhile).
    if (geste && (ereignis.button() == geste->knopf || !(ereignis.buttons() & geste->knopf))) {
        gesteVerloren();
    }
    if (!geste) geste = Geste{ereignis.button()};
}

void Tafelwidget::mousePressEvent(QMouseEvent* ereignis) {
    gedrueckt(*ereignis);
}

void Tafelwidget::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    // Qt sends press, release, double click, release: the double click is the second press.
    gedrueckt(*ereignis);
}

void Tafelwidget::mouseMoveEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    if (!geste) return;
    if (!(ereignis->buttons() & geste->knopf)) {
        gesteVerloren();
        return;
    }
    // Every move counts, the first one included: there is no minimum distance.
    geste->gezogen = true;
    mal->Gezogen(lage(ereignis->position()));
}

void Tafelwidget::mouseReleaseEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    setFocus(Qt::MouseFocusReason);
    if (!geste || ereignis->button() != geste->knopf) return;
    // The gesture is over before any receiver runs, whatever the receiver does.
    const Geste fertig = *geste;
    geste.reset();

    const bool darauf = liegtAuf(ereignis->position());
    const Zeigerereignis wo = lage(ereignis->position());
    if (fertig.gezogen) mal->ZiehenBeendet();
    if (fertig.knopf == Qt::LeftButton && darauf) {
        // After a drag this tap ends the holding; after a plain click it is the click.
        mal->Angetippt(wo);
        return;
    }
    // No tap follows, so the drag's end also ends the holding: left holding, the surface would
    // swallow the next click and move this element with the next drag, wherever it started.
    if (fertig.gezogen) mal->ZiehenAbgebrochen();
    if (fertig.knopf == Qt::RightButton && darauf) mal->SekundaerAngetippt(wo);
}

void Tafelwidget::wheelEvent(QWheelEvent* ereignis) {
    ereignis->accept();
    // Qt's angle is in eighths of a degree, 120 a notch; the surface counts 10 a notch. A wheel
    // event without any turn marks the start or end of a touchpad scroll and is no step.
    QPointF dreh = QPointF(ereignis->angleDelta()) / 12.0;
    if (dreh.isNull()) dreh = ereignis->pixelDelta();
    if (dreh.isNull()) return;
    // With Shift held a plain vertical turn scrolls sideways, and so gives no vertical delta.
    if ((ereignis->modifiers() & Qt::ShiftModifier) && dreh.x() == 0) dreh = {dreh.y(), 0};
    mal->Gescrollt(Radereignis{static_cast<float>(dreh.x()), static_cast<float>(dreh.y())});
}

// Keys.

void Tafelwidget::tasteRunter(const QKeyEvent& ereignis) {
    if (ereignis.isAutoRepeat()) return;
    if (const auto name = tastenname(ereignis)) mal->TasteRunter(Tastenereignis{*name});
}

bool Tafelwidget::event(QEvent* ereignis) {
    // Qt moves the focus on Tab before the key reaches keyPressEvent; the surface reports the
    // key first, then lets it move the focus.
    if (ereignis->type() == QEvent::KeyPress) {
        auto& taste = static_cast<QKeyEvent&>(*ereignis);
        const bool fokuswechsel = istTabulator(taste.key()) &&
                                  !(taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (fokuswechsel) {
            tasteRunter(taste);
            const bool rueckwaerts =
                taste.key() == Qt::Key_Backtab || (taste.modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!rueckwaerts);
            taste.accept();
            return true;
        }
    }
    return QWidget::event(ereignis);
}

void Tafelwidget::keyPressEvent(QKeyEvent* ereignis) {
    // Accepted whatever it is, so that no key of the focused surface reaches the window's hook.
    ereignis->accept();
    tasteRunter(*ereignis);
    if (istTabulator(ereignis->key()) || istKurzbefehl(ereignis->key(), ereignis->modifiers())) {
        return;
    }
    if (const auto name = tastenname(*ereignis)) mal->TasteGetippt(Tastenereignis{*name});
    for (const char32_t zeichen : ereignis->text().toUcs4()) {
        if (QChar::isPrint(zeichen)) mal->ZeichenGetippt(zeichen);
    }
}

void Tafelwidget::keyReleaseEvent(QKeyEvent* ereignis) {
    ereignis->accept();
    if (ereignis->isAutoRepeat()) return;
    if (const auto name = tastenname(*ereignis)) mal->TasteHoch(Tastenereignis{*name});
}

void Tafelwidget::focusInEvent(QFocusEvent* ereignis) {
    QWidget::focusInEvent(ereignis);
    mal->FokusErhalten();
}

void Tafelwidget::focusOutEvent(QFocusEvent* ereignis) {
    QWidget::focusOutEvent(ereignis);
    mal->FokusVerloren();
}

bool Tafelwidget::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A press or release in this window on something that cannot take the focus (the window's
    // margins, the toolbar's labels, which are disabled buttons and swallow the press) ends the
    // focus, as Qt would not: it leaves the focus where it was.
    const QEvent::Type art = ereignis->type();
    const bool knopf = art == QEvent::MouseButtonPress || art == QEvent::MouseButtonRelease ||
                       art == QEvent::MouseButtonDblClick;
    if (knopf && objekt->isWidgetType()) {
        auto* ziel = static_cast<QWidget*>(objekt);
        if (ziel->window() == window() && !nimmtKlickfokus(ziel)) {
            if (QWidget* fokus = QApplication::focusWidget();
                fokus && fokus->window() == window()) {
                fokus->clearFocus();
            }
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

bool Tafelwidget::nimmtKlickfokus(const QWidget* ziel) {
    // As Qt looks for the widget a press gives the focus to: the target or one of its parents.
    for (const QWidget* w = ziel; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) return true;
    }
    return false;
}

}  // namespace wirktafel
