#include "wirktafel/qt/Tafelwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "wirktafel/qt/Tastennamen.h"

#if defined(__unix__) && QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>)
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#define WIRKTAFEL_XCB_TASTEN 1
#endif

namespace wirktafel {

Tafelwidget::Tafelwidget(std::shared_ptr<Malflaeche> mal_, QWidget* eltern)
    : QWidget(eltern), mal(std::move(mal_)), geste(mal) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // By click and by Tab, so that a program's keyboard receivers hear every key without the
    // auto-repeats once the user has clicked the surface.
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held too, for the surface's pointer receivers.
    setMouseTracking(true);
    // Presses anywhere in the window, to end the focus on those that land on nothing that
    // takes it. Qt drops the filter with this widget.
    if (QCoreApplication* anwendung = QCoreApplication::instance()) {
        anwendung->installEventFilter(this);
    }
    letztesVerhaeltnis = devicePixelRatioF();
    bildtakt.setSingleShot(true);
    bildtakt.setTimerType(Qt::PreciseTimer);
    connect(&bildtakt, &QTimer::timeout, this, &Tafelwidget::jetztNeuMalen);
    loslassTakt.setSingleShot(true);
    connect(&loslassTakt, &QTimer::timeout, this, &Tafelwidget::loslassungenMelden);
}

bool Tafelwidget::bildVeraltet() {
    std::lock_guard lock(veraltetSperre);
    ganzVeraltet = true;
    return !std::exchange(angefordert, true);
}

bool Tafelwidget::teilVeraltet(Kasten kasten) {
    std::lock_guard lock(veraltetSperre);
    teil = teil ? teil->mit(kasten) : kasten;
    return !std::exchange(angefordert, true);
}

int Tafelwidget::einheitenFuer(int laenge, double pixelProLogisch) {
    if (!(pixelProLogisch > 0) || std::abs(pixelProLogisch - 1) < 1e-6) return laenge;
    // Less a hair, so that 400 pixels at 1.25 are 320 units and not 321.
    const double einheiten = std::ceil(laenge / pixelProLogisch - 1e-6);
    return static_cast<int>(std::clamp(einheiten, 1.0, 1e6));
}

QSize Tafelwidget::sizeHint() const {
    const qreal d = devicePixelRatioF();
    return {einheitenFuer(static_cast<int>(MatrixBreite), d),
            einheitenFuer(static_cast<int>(MatrixHoehe), d)};
}

QPointF Tafelwidget::bildversatz() const {
    // The window's backing store has whole screen pixels from the window's corner on; the
    // widget's corner lies at its position in units times the ratio, which need not be whole.
    const qreal d = devicePixelRatioF();
    const QPointF ecke = QPointF(mapTo(window(), QPoint(0, 0))) * d;
    const auto rest = [](qreal p) {
        const qreal bis = std::ceil(p - 1e-6) - p;
        return bis > 1e-6 ? bis : 0.0;
    };
    return {rest(ecke.x()), rest(ecke.y())};
}

void Tafelwidget::verhaeltnisPruefen() {
    const qreal d = devicePixelRatioF();
    if (d == letztesVerhaeltnis) return;
    letztesVerhaeltnis = d;
    updateGeometry();
    emit verhaeltnisGeaendert();
}

QRect Tafelwidget::pixelVon(const Kasten& kasten, float zoom, int w, int h) {
    // The pixel xx shows the point xx / zoom truncated, so the points x0 to x1 show in the
    // pixels from x0 * zoom up to below (x1 + 1) * zoom.
    const auto von = [&](Ganzzahl p, int grenze) {
        return std::clamp(static_cast<int>(std::floor(static_cast<double>(p) * zoom)) - 1, 0,
                          grenze);
    };
    const auto bis = [&](Ganzzahl p, int grenze) {
        return std::clamp(static_cast<int>(std::ceil(static_cast<double>(p + 1) * zoom)) + 1, 0,
                          grenze);
    };
    const int xa = von(kasten.x0, w), ya = von(kasten.y0, h);
    return {xa, ya, bis(kasten.x1, w) - xa, bis(kasten.y1, h) - ya};
}

bool Tafelwidget::nichtsVeraltet() const {
    std::lock_guard lock(veraltetSperre);
    return !ganzVeraltet && !teil;
}

double bilddauerVon(const QScreen* bildschirm) {
    const qreal hertz = bildschirm ? bildschirm->refreshRate() : 60;
    return hertz >= 20 && hertz <= 1000 ? 1000.0 / hertz : 1000.0 / 60;
}

double Tafelwidget::bildDauer() const {
    return bilddauerVon(screen());
}

void Tafelwidget::veraltetesNeuMalen() {
    // Without this, a program task that adds figures in a row has the window paint again as
    // soon as each paint is done, hundreds of times a second, each paint holding the surface's
    // lock that the program task waits for. What the user's own input changed does not wait:
    // eingabeZeigen shows it at once.
    if (bildtakt.isActive()) return;
    if (seitMalen.isValid()) {
        const double rest = bildDauer() - static_cast<double>(seitMalen.nsecsElapsed()) / 1e6;
        if (rest > 0) {
            bildtakt.start(static_cast<int>(std::ceil(rest)));
            return;
        }
    }
    jetztNeuMalen();
}

void Tafelwidget::sofortNeuMalen() {
    bildtakt.stop();
    jetztNeuMalen();
}

void Tafelwidget::eingabeZeigen() {
    // Called once the handlers of an input event have returned, outside the surface's lock.
    // Qt joins the updates of the events it hands out in one pass of its event loop into one
    // paint, as for any widget; a fast pointer sends its moves faster than that only when the
    // window's thread keeps up.
    if (!nichtsVeraltet()) sofortNeuMalen();
}

QRect Tafelwidget::logischVon(const QRect& pixel) const {
    // Widened to whole units, with a unit to spare for the rounding.
    const qreal proEinheit = devicePixelRatioF();
    const QPointF versatz = bildversatz();
    const QRectF logisch((pixel.x() + versatz.x()) / proEinheit,
                         (pixel.y() + versatz.y()) / proEinheit, pixel.width() / proEinheit,
                         pixel.height() / proEinheit);
    return logisch.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void Tafelwidget::jetztNeuMalen() {
    std::optional<Kasten> kasten;
    {
        std::lock_guard lock(veraltetSperre);
        // A paint since the request has taken it all.
        if (!ganzVeraltet && !teil) return;
        if (!ganzVeraltet) kasten = teil;
    }
    if (!kasten || aktuellesBild.isNull()) {
        update();
        return;
    }
    float zoom = 1;
    {
        auto lock = mal->Sperren();
        zoom = mal->Zoom;
    }
    update(logischVon(pixelVon(*kasten, zoom, aktuellesBild.width(), aktuellesBild.height())));
}

void Tafelwidget::paintEvent(QPaintEvent* ereignis) {
    // The image has one pixel per screen pixel: the widget's size in toolkit units times the
    // pixels per unit, each rounded to the nearest whole number.
    verhaeltnisPruefen();
    const qreal proEinheit = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(width() * proEinheit));
    const int h = static_cast<int>(std::lround(height() * proEinheit));
    if (w <= 0 || h <= 0) return;
    seitMalen.start();

    const bool neueGroesse = aktuellesBild.width() != w || aktuellesBild.height() != h;
    bool ganz = neueGroesse;
    std::optional<Kasten> kasten;
    {
        std::lock_guard lock(veraltetSperre);
        ganz = ganz || ganzVeraltet;
        kasten = teil;
        ganzVeraltet = false;
        teil.reset();
        angefordert = false;
    }
    // What this paint makes again, in Qt's logical units.
    QRect gemacht;
    const auto pixel = [&] { return reinterpret_cast<std::uint32_t*>(aktuellesBild.bits()); };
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
        std::lock_guard lock(veraltetSperre);
        ganzVeraltet = true;
    } else if (ganz) {
        if (neueGroesse) aktuellesBild = std::move(neu);
        mal->Bildmalen(pixel(), w, h, aktuellesBild.bytesPerLine() / 4);
        gemacht = rect();
    } else if (kasten) {
        // Only the pixels of the stale box are made again; every other pixel already shows the
        // matrix as it is.
        float zoom = 1;
        {
            auto lock = mal->Sperren();
            zoom = mal->Zoom;
        }
        const QRect r = pixelVon(*kasten, zoom, w, h);
        if (!r.isEmpty()) {
            mal->Bildmalen(pixel(), w, h, aktuellesBild.bytesPerLine() / 4,
                           {r.left(), r.top(), r.right(), r.bottom()});
            gemacht = logischVon(r);
        }
    }
    // Painted in screen pixels: with the ratio undone, Qt copies the image pixel for pixel, at a
    // whole pixel of the window.
    QPainter maler(this);
    maler.setWorldTransform(QTransform::fromScale(1 / proEinheit, 1 / proEinheit));
    if (aktuellesBild.width() < w || aktuellesBild.height() < h) {
        maler.fillRect(QRectF(0, 0, width() * proEinheit + 1, height() * proEinheit + 1),
                       Qt::white);
    }
    maler.drawImage(bildversatz(), aktuellesBild);
    // A paint that Qt asked for a region of its own, or one asked for before the stale box
    // grew, reaches the screen only within its region: the rest of what it made comes next.
    if (!gemacht.isEmpty() && !ereignis->region().contains(gemacht)) update(gemacht);
}

// Pointer.

Zeigerereignis Tafelwidget::inPixeln(QPointF logisch, double pixelProLogisch, QPointF versatz) {
    // A ratio that is no positive number (which Qt never gives) counts as 1.
    if (!(pixelProLogisch > 0)) pixelProLogisch = 1;
    // Rounded, so that a position that Qt carried through fractional units (a compositor's
    // 1/256ths at a scale of 1.5) lands on the pixel it came from. Bounded before the
    // conversion to float, which has no room for larger doubles.
    constexpr double grenze = 1e30;
    const auto pixel = [&](double wert, double ab) {
        return static_cast<float>(
            std::clamp(std::round(wert * pixelProLogisch - ab), -grenze, grenze));
    };
    return {pixel(logisch.x(), versatz.x()), pixel(logisch.y(), versatz.y())};
}

Zeigerereignis Tafelwidget::lage(QPointF logisch) const {
    return inPixeln(logisch, devicePixelRatioF(), bildversatz());
}

bool Tafelwidget::liegtAuf(QPointF logisch) const {
    return logisch.x() >= 0 && logisch.y() >= 0 && logisch.x() < width() && logisch.y() < height();
}

Zeigerknoepfe Tafelwidget::knoepfe(Qt::MouseButtons qt) {
    // Qt's left button is the primary one (Qt swaps them for a left-handed mouse); every other
    // button keeps Qt's own bit, which lies above the primary's and the secondary's.
    const auto andere =
        static_cast<Zeigerknoepfe>((qt & ~(Qt::LeftButton | Qt::RightButton)).toInt());
    return (qt & Qt::LeftButton ? PrimaerKnopf : 0) | (qt & Qt::RightButton ? SekundaerKnopf : 0) |
           andere;
}

Zeigerstand Tafelwidget::zeigerstand(const QMouseEvent& ereignis) const {
    const Zeigerereignis wo = lage(ereignis.position());
    return {knoepfe(ereignis.button()), knoepfe(ereignis.buttons()),
            mal->ZeigerDarauf(wo, liegtAuf(ereignis.position())), wo};
}

void Tafelwidget::mousePressEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    setFocus(Qt::MouseFocusReason);
    geste.Gedrueckt(zeigerstand(*ereignis));
    eingabeZeigen();
}

void Tafelwidget::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    // Qt sends press, release, double click, release: the double click is the second press.
    mousePressEvent(ereignis);
}

void Tafelwidget::mouseMoveEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    geste.Bewegt(zeigerstand(*ereignis));
    eingabeZeigen();
}

void Tafelwidget::mouseReleaseEvent(QMouseEvent* ereignis) {
    ereignis->accept();
    setFocus(Qt::MouseFocusReason);
    geste.Losgelassen(zeigerstand(*ereignis));
    eingabeZeigen();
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
    eingabeZeigen();
}

// Keys.

namespace {

// Whether the key with the X keycode code is down on the X server now; nothing where that
// cannot be asked (not on X11). Through the connection of Qt's X11 platform, with libxcb's
// functions as the platform has loaded them, so that the board links no X library of its own.
std::optional<bool> xTasteUnten(quint32 code) {
#if defined(WIRKTAFEL_XCB_TASTEN)
    if (code == 0 || code > 255 || qGuiApp == nullptr) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    using Anfrage = xcb_query_keymap_cookie_t (*)(xcb_connection_t*);
    using Antwort = xcb_query_keymap_reply_t* (*)(xcb_connection_t*, xcb_query_keymap_cookie_t,
                                                  xcb_generic_error_t**);
    static const auto anfrage = reinterpret_cast<Anfrage>(dlsym(RTLD_DEFAULT, "xcb_query_keymap"));
    static const auto antwort =
        reinterpret_cast<Antwort>(dlsym(RTLD_DEFAULT, "xcb_query_keymap_reply"));
    if (anfrage == nullptr || antwort == nullptr) return std::nullopt;
    xcb_connection_t* verbindung = x11->connection();
    xcb_query_keymap_reply_t* tasten = antwort(verbindung, anfrage(verbindung), nullptr);
    if (tasten == nullptr) return std::nullopt;
    const bool unten = (tasten->keys[code / 8] >> (code % 8)) & 1;
    std::free(tasten);
    return unten;
#else
    (void)code;
    return std::nullopt;
#endif
}

// The same key and, on the display server's clock, the same moment: the two halves of a
// repeat. A millisecond apart at most, for servers that take the time anew for the press.
bool gleicherMoment(const QKeyEvent& druck, const std::string& name, quint32 code, quint64 zeit) {
    const bool gleicheTaste = code != 0 ? druck.nativeScanCode() == code : true;
    const quint64 t = druck.timestamp();
    // A time of 0 is a source that gives none (a synthesised event): never a repeat.
    return zeit != 0 && gleicheTaste && t >= zeit && t - zeit <= 1 && tastenname(druck) == name;
}

}  // namespace

void Tafelwidget::tasteRunter(const QKeyEvent& ereignis) {
    if (ereignis.isAutoRepeat()) return;
    const auto name = tastenname(ereignis);
    if (!name) return;
    if (wiederholungsdruck(ereignis)) return;
    loslassungenMelden();
    mal->TasteRunter(Tastenereignis{*name});
}

bool Tafelwidget::wiederholungsdruck(const QKeyEvent& druck) {
    for (auto* liste : {&offeneLoslassungen, &letzteLoslassungen}) {
        for (auto it = liste->begin(); it != liste->end(); ++it) {
            if (!gleicherMoment(druck, it->name, it->code, it->zeit)) continue;
            liste->erase(it);
            return true;
        }
    }
    return false;
}

void Tafelwidget::tasteHoch(const QKeyEvent& ereignis) {
    if (ereignis.isAutoRepeat()) return;
    const auto name = tastenname(ereignis);
    if (!name) return;
    Loslassung los{*name, ereignis.nativeScanCode(), ereignis.timestamp()};
    const auto merken = [&] {
        std::erase_if(letzteLoslassungen, [&](const Loslassung& l) { return l.name == los.name; });
        letzteLoslassungen.push_back(los);
    };
    const std::optional<bool> unten = xTasteUnten(los.code);
    if (unten == std::optional<bool>(true)) {
        merken();  // a repeat: the key is still down, and its press follows
        return;
    }
    if (unten == std::optional<bool>(false)) {
        loslassungenMelden();
        merken();  // a repeat's press may still come, after the key went up meanwhile
        mal->TasteHoch(Tastenereignis{los.name});
        return;
    }
    offeneLoslassungen.push_back(std::move(los));
    loslassTakt.start(Wiederholungsfrist);
}

void Tafelwidget::loslassungenMelden() {
    loslassTakt.stop();
    // Taken out first: a receiver told of one release may run the event loop.
    const std::vector<Loslassung> alle = std::exchange(offeneLoslassungen, {});
    for (const Loslassung& l : alle) {
        std::erase_if(letzteLoslassungen, [&](const Loslassung& x) { return x.name == l.name; });
        mal->TasteHoch(Tastenereignis{l.name});
    }
}

bool Tafelwidget::event(QEvent* ereignis) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (ereignis->type() == QEvent::DevicePixelRatioChange) verhaeltnisPruefen();
#endif
    // Qt moves the focus on Tab before the key reaches keyPressEvent; the surface reports the
    // key first, then lets it move the focus.
    if (ereignis->type() == QEvent::KeyPress) {
        auto& taste = static_cast<QKeyEvent&>(*ereignis);
        const bool fokuswechsel = istTabulator(taste.key()) &&
                                  !(taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (fokuswechsel) {
            tasteRunter(taste);
            eingabeZeigen();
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
    eingabeZeigen();
}

void Tafelwidget::keyReleaseEvent(QKeyEvent* ereignis) {
    // The window's filter has passed the release on already (see eventFilter).
    ereignis->accept();
    eingabeZeigen();
}

// Not QWidget's: it repaints the whole widget, for a focus mark the surface does not draw.
void Tafelwidget::focusInEvent(QFocusEvent* ereignis) {
    ereignis->accept();
    eingabeZeigen();
}

void Tafelwidget::focusOutEvent(QFocusEvent* ereignis) {
    ereignis->accept();
    eingabeZeigen();
}

bool Tafelwidget::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A press or release in this window on something that cannot take the focus (the window's
    // margins, the toolbar's labels, which are disabled buttons and swallow the press) ends the
    // focus, as Qt would not: it leaves the focus where it was.
    const QEvent::Type art = ereignis->type();
    // A key that goes up anywhere in the window is held no longer, also when the zoom field has
    // the focus; and when the window loses the keyboard, the releases go elsewhere.
    if (art == QEvent::KeyRelease && objekt->isWidgetType() &&
        static_cast<QWidget*>(objekt)->window() == window()) {
        tasteHoch(static_cast<const QKeyEvent&>(*ereignis));
        eingabeZeigen();
    }
    if (art == QEvent::WindowDeactivate && objekt == window()) {
        loslassungenMelden();
        mal->AlleTastenLos();
    }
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
