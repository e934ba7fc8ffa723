// An event storm on the click-tally program: the board with the program's receiver, whose
// program task adds 1000 circles while 100,000 random pointer, wheel and key events are posted
// into Qt's event queue for the surface; then the window is closed.
//
// Exits with 0 when everything held, and with 1 and a message on standard error when not:
//   - every event posted reached the surface;
//   - events were handled while circles were still being added;
//   - the tally equals the presses the receiver got: geklickt of each circle is the number of
//     MitMausAngeklickt calls with its name, and the surface holds one square per press and one
//     stroke per release;
//   - no circle got more releases than presses, nor more than one press left without release
//     (a gesture still going on when the window closed).
//
//     ereignissturm [seed]    (the events are random; a seed repeats a run)
//
// The events are made on the window's thread, as Qt's events must be: the program task hands
// their descriptions over in batches, one queued call per circle added, and keeps no more than
// ten batches ahead of the window.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "klickSpur/MoveYour.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/qt/Tafelfenster.h"

namespace {

using wirktafel::Ganzzahl;

constexpr Ganzzahl kreise = 1000;
constexpr int ereignisseJeKreis = 100;  // 100,000 in all

// The click-tally program's receiver, counting the calls it gets (on the window's thread).
class ZaehlendesMoveYour : public MoveYour {
public:
    using MoveYour::MoveYour;
    bool MitMausAngeklickt(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        ++druecke[name];
        return MoveYour::MitMausAngeklickt(name, x, y);
    }
    bool MitMausLosgelassen(const std::string& name, Ganzzahl x, Ganzzahl y) override {
        ++loslassen[name];
        return MoveYour::MitMausLosgelassen(name, x, y);
    }
    std::map<std::string, long> druecke;
    std::map<std::string, long> loslassen;
};

// One event, described on the program task and made on the window's thread.
struct Beschreibung {
    enum Art { Druck, Doppel, Zug, Los, Rad, TasteRunter, TasteHoch } art;
    QPointF lage;
    Qt::MouseButton knopf = Qt::NoButton;
    Qt::MouseButtons knoepfe;
    Qt::KeyboardModifiers tasten;
    QPoint drehung;
    QPoint pixel;
    int taste = 0;
    bool wiederholt = false;
};

class Zufallsereignisse {
public:
    explicit Zufallsereignisse(unsigned saat) : zufall(saat) {}

    Beschreibung naechstes() {
        Beschreibung b{};
        b.lage = lage();
        b.tasten = zahl(0, 4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        if (zahl(0, 20) == 0) b.tasten |= Qt::ControlModifier;
        const int wahl = zahl(0, 99);
        if (wahl < 3) {
            b.art = zahl(0, 3) == 0 ? Beschreibung::Doppel : Beschreibung::Druck;
            b.knopf = knopf();
            gehalten |= b.knopf;
        } else if (wahl < 6) {
            b.art = Beschreibung::Los;
            // Mostly a button that is held, sometimes one that is not.
            b.knopf = gehalten && zahl(0, 5) != 0 ? gehaltenerKnopf() : knopf();
            gehalten &= ~Qt::MouseButtons(b.knopf);
        } else if (wahl < 70) {
            b.art = Beschreibung::Zug;
        } else if (wahl < 80) {
            b.art = Beschreibung::Rad;
            if (zahl(0, 9) == 0) {
                // Any turn: sideways, tiny, none at all, or in pixels.
                const int werte[] = {120, -120, 240, 0, 15, -15, 1};
                b.drehung = QPoint(werte[zahl(0, 6)], werte[zahl(0, 6)]);
                if (zahl(0, 2) == 0) b.pixel = QPoint(zahl(-10, 10), zahl(-10, 10));
            } else {
                // A notch towards the zoom of 1, mostly, so that the circles stay under the
                // pointer: a turn away from the user zooms out. Shift off, or it zooms in.
                const bool hinaus = zehntel > 14  ? zahl(0, 3) != 0
                                    : zehntel < 6 ? zahl(0, 3) == 0
                                                  : zahl(0, 1) == 0;
                b.drehung = QPoint(0, hinaus ? 120 : -120);
                b.tasten &= ~Qt::KeyboardModifiers(Qt::ShiftModifier);
            }
            zoomSchritt(b);
        } else {
            b.art = zahl(0, 2) == 0 ? Beschreibung::TasteHoch : Beschreibung::TasteRunter;
            const int namen[] = {Qt::Key_A,     Qt::Key_7,       Qt::Key_Escape, Qt::Key_Return,
                                 Qt::Key_Left,  Qt::Key_F1,      Qt::Key_Tab,    Qt::Key_Backtab,
                                 Qt::Key_Space, Qt::Key_unknown, 0x20ac /* euro */};
            b.taste = zahl(0, 9) == 0 ? zahl(0, 0x01ffffff) : namen[zahl(0, 10)];
            b.wiederholt = zahl(0, 4) == 0;
        }
        // Moves carry the buttons held, now and then buttons that are not.
        b.knoepfe = zahl(0, 30) == 0 ? Qt::MouseButtons(zahl(0, 7)) : gehalten;
        if (b.art == Beschreibung::Druck || b.art == Beschreibung::Doppel) b.knoepfe |= b.knopf;
        return b;
    }

private:
    // Follows the zoom in tenths as the surface will step it for the turn b, by its rules:
    // Qt's angle in eighths of a degree, or else the pixels; with Shift a vertical turn is
    // sideways; a turn away from the user (positive) zooms out, anything else in.
    void zoomSchritt(const Beschreibung& b) {
        QPoint dreh = b.drehung;
        if (dreh.isNull()) dreh = b.pixel;
        if (dreh.isNull()) return;
        if ((b.tasten & Qt::ShiftModifier) && dreh.x() == 0) dreh = {dreh.y(), 0};
        const int neu = dreh.y() > 0 ? zehntel - 1 : zehntel + 1;
        if (neu >= 1 && neu < 300) zehntel = neu;
    }

    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }
    QPointF lage() {
        const int wahl = zahl(0, 19);
        if (wahl == 0) return {zahl(-1000000, 1000000) / 3.0, zahl(-1000000, 1000000) / 7.0};
        if (wahl < 4) return {zahl(-60, 460) + 0.5, zahl(-60, 560) + 0.25};
        return {static_cast<qreal>(zahl(0, 399)), static_cast<qreal>(zahl(0, 499))};
    }
    Qt::MouseButton knopf() {
        const int wahl = zahl(0, 9);
        return wahl < 7 ? Qt::LeftButton : wahl < 9 ? Qt::RightButton : Qt::MiddleButton;
    }
    Qt::MouseButton gehaltenerKnopf() const {
        for (const Qt::MouseButton k : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (gehalten & k) return k;
        }
        return Qt::LeftButton;
    }

    std::mt19937 zufall;
    Qt::MouseButtons gehalten;
    int zehntel = 10;  // the zoom in tenths, as the turns so far have set it
};

QEvent* machen(const Beschreibung& b) {
    const QPointF global = b.lage + QPointF(100, 100);
    switch (b.art) {
        case Beschreibung::Druck:
            return new QMouseEvent(QEvent::MouseButtonPress, b.lage, global, b.knopf, b.knoepfe,
                                   b.tasten);
        case Beschreibung::Doppel:
            return new QMouseEvent(QEvent::MouseButtonDblClick, b.lage, global, b.knopf, b.knoepfe,
                                   b.tasten);
        case Beschreibung::Zug:
            return new QMouseEvent(QEvent::MouseMove, b.lage, global, Qt::NoButton, b.knoepfe,
                                   b.tasten);
        case Beschreibung::Los:
            return new QMouseEvent(QEvent::MouseButtonRelease, b.lage, global, b.knopf, b.knoepfe,
                                   b.tasten);
        case Beschreibung::Rad:
            return new QWheelEvent(b.lage, global, b.pixel, b.drehung, b.knoepfe, b.tasten,
                                   Qt::NoScrollPhase, false);
        case Beschreibung::TasteRunter:
        case Beschreibung::TasteHoch: {
            const QString text =
                b.taste < 0x10000 && QChar(b.taste).isPrint() ? QString(QChar(b.taste)) : QString();
            return new QKeyEvent(
                b.art == Beschreibung::TasteRunter ? QEvent::KeyPress : QEvent::KeyRelease, b.taste,
                b.tasten, text, b.wiederholt);
        }
    }
    return nullptr;
}

std::atomic<Ganzzahl> hinzugefuegt{0};  // circles added so far
std::atomic<Ganzzahl> stapelFertig{0};  // batches of events handled so far
// How many batches the program task may be ahead of the window: it waits for the window so that
// the events are handled while circles are still being added, whatever the machine's speed.
constexpr Ganzzahl vorsprung = 10;
// Counted on the window's thread: the events posted and those that reached the surface, by
// kind, and how many of them came while circles were still being added.
std::map<QEvent::Type, long> gepostet;
std::map<QEvent::Type, long> angekommen;
long waehrendDesAufbaus = 0;
bool gezaehlt = false;

class Zaehlfilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* ereignis) override {
        switch (ereignis->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                ++angekommen[ereignis->type()];
                if (hinzugefuegt.load() < kreise) ++waehrendDesAufbaus;
                break;
            default:
                break;
        }
        return false;
    }
};

unsigned saat = 0;
std::shared_ptr<ZaehlendesMoveYour> empfaenger;

void sturm(wirktafel::Wirktafel& wt) {
    // The surface widget and the window, looked up on the window's thread once its loop runs.
    wirktafel::Tafelfenster* fenster = nullptr;
    QMetaObject::invokeMethod(
        qApp,
        [&fenster] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* f = qobject_cast<wirktafel::Tafelfenster*>(w)) fenster = f;
            }
            if (fenster) {
                fenster->flaeche->installEventFilter(new Zaehlfilter(fenster));
                gezaehlt = true;
            }
        },
        Qt::BlockingQueuedConnection);
    if (!fenster) {
        std::fprintf(stderr, "Ereignissturm: the board's window was not found\n");
        std::_Exit(1);
    }
    QWidget* flaeche = fenster->flaeche;

    empfaenger = std::make_shared<ZaehlendesMoveYour>(wt, kreise);
    Zufallsereignisse zufall(saat);
    for (Ganzzahl i = 0; i < kreise; ++i) {
        const Ganzzahl x = wt.Zufall(30, 300);
        const Ganzzahl y = wt.Zufall(30, 400);
        wt.NeuerKreisInteraktiv(empfaenger, kreisName(i), x, y, 20);
        hinzugefuegt.store(i + 1);

        std::vector<Beschreibung> stapel;
        for (int j = 0; j < ereignisseJeKreis; ++j) stapel.push_back(zufall.naechstes());
        const bool letzter = i + 1 == kreise;
        QMetaObject::invokeMethod(
            flaeche,
            [flaeche, fenster, stapel = std::move(stapel), letzter] {
                for (const Beschreibung& b : stapel) {
                    QEvent* ereignis = machen(b);
                    ++gepostet[ereignis->type()];
                    QCoreApplication::postEvent(flaeche, ereignis);
                }
                // Queued behind the batch's events, so these come after all of them.
                QMetaObject::invokeMethod(
                    flaeche, [] { stapelFertig.fetch_add(1); }, Qt::QueuedConnection);
                if (letzter)
                    QMetaObject::invokeMethod(fenster, &QWidget::close, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        while (stapelFertig.load() + vorsprung < i) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
}

bool pruefen(const wirktafel::Wirktafel& wt) {
    bool gut = true;
    const auto melden = [&gut](const std::string& was) {
        std::fprintf(stderr, "Ereignissturm (seed %u): %s\n", saat, was.c_str());
        gut = false;
    };
    if (!gezaehlt) {
        melden("the events were never counted");
        return false;
    }
    // Qt merges a pointer move into one still waiting in the queue, as it does with the moves
    // of a real pointer; every other event must arrive.
    long alle = 0, alleAngekommen = 0;
    for (const auto& [art, anzahl] : gepostet) {
        const long da = angekommen[art];
        alle += anzahl;
        alleAngekommen += da;
        const bool vollstaendig = art == QEvent::MouseMove ? da > 0 && da <= anzahl : da == anzahl;
        if (!vollstaendig) {
            melden(std::to_string(da) + " of " + std::to_string(anzahl) + " events of type " +
                   std::to_string(art) + " reached the surface");
        }
    }
    if (alle != static_cast<long>(kreise) * ereignisseJeKreis) melden("not every event was posted");
    if (waehrendDesAufbaus == 0) melden("no event came while circles were being added");

    auto sperre = wt.Mal->Sperren();
    if (static_cast<Ganzzahl>(wt.Mal->Klickbar.size()) != kreise) melden("circles are missing");
    long druecke = 0, loslassen = 0, summe = 0;
    for (Ganzzahl i = 0; i < kreise; ++i) {
        const std::string name = kreisName(i);
        const long d = empfaenger->druecke.count(name) ? empfaenger->druecke.at(name) : 0;
        const long l = empfaenger->loslassen.count(name) ? empfaenger->loslassen.at(name) : 0;
        const Ganzzahl g = empfaenger->geklickt[static_cast<std::size_t>(i)];
        if (g != d)
            melden(name + ": tally " + std::to_string(g) + ", presses " + std::to_string(d));
        if (l > d) melden(name + ": more releases than presses");
        druecke += d;
        loslassen += l;
        summe += g;
    }
    if (druecke - loslassen > 1) {
        melden(std::to_string(druecke - loslassen) + " presses without release");
    }
    long quadrate = 0, striche = 0;
    for (const auto& figur : wt.Mal->Objekte) {
        if (dynamic_cast<const wirktafel::Rechteck*>(figur.get())) ++quadrate;
        if (dynamic_cast<const wirktafel::Linie*>(figur.get())) ++striche;
    }
    if (quadrate != druecke) melden("squares drawn are not the presses");
    if (striche != loslassen) melden("strokes drawn are not the releases");
    std::printf(
        "Ereignissturm: seed %u, %ld events posted, %ld reached the surface (the rest "
        "were moves merged), %ld of them while circles were added; %ld presses (tally "
        "%ld), %ld releases\n",
        saat, alle, alleAngekommen, waehrendDesAufbaus, druecke, summe, loslassen);
    return gut;
}

}  // namespace

int main(int argc, char** argv) {
    saat = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10))
                    : std::random_device{}();
    wirktafel::Wirktafel& wt = wirktafel::NewWirktafel(sturm);
    return pruefen(wt) ? 0 : 1;
}
