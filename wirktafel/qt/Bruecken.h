#pragma once

// The Qt side of the board's toolkit interfaces. Calls may come from the program task; they
// reach the widgets through Qt's queued calls, which run on the window's thread. Once the window
// is closed the gate shuts and later calls are dropped, so a program task that goes on while the
// process ends never touches a widget that is gone.

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "wirktafel/Anbindung.h"
#include "wirktafel/Bildtakt.h"

namespace wirktafel {

class Tafelwidget;

/// The gate between the board's threads and its widgets.
class Fensterzugang {
public:
    /// Runs auftrag on the window's thread, later, unless the gate has shut by then.
    template <typename Auftrag>
    void spaeter(QObject* ziel, Auftrag auftrag) {
        std::lock_guard lock(sperre);
        if (offen && ziel != nullptr) {
            // Qt drops the call if ziel is destroyed before it runs.
            QMetaObject::invokeMethod(ziel, std::move(auftrag), Qt::QueuedConnection);
        }
    }

    /// Runs auftrag at once, on the calling thread, unless the gate has shut; the gate cannot
    /// shut meanwhile, so the widgets are still there. Only for what is safe from any thread.
    template <typename Auftrag>
    void sofort(Auftrag auftrag) {
        std::lock_guard lock(sperre);
        if (offen) auftrag();
    }

    /// Shuts the gate; waits for a call that is passing it now.
    void schliessen() {
        std::lock_guard lock(sperre);
        offen = false;
    }

private:
    std::mutex sperre;
    bool offen = true;
};

/// The toolbar's text line: a button used as a label, at most Raum wide. A text wider than
/// that shows cut, with "…" at its end, and whole as the tooltip, so that the line never widens
/// the window. The line has the size of its text (at most the room), fixed: a new text of the
/// same size repaints the line and lays out nothing, while one of another size has the toolbar
/// lay it out anew.
///
/// A new text shows at most once a frame of the window's screen, as the screen shows no more:
/// one that comes less than a frame after the last one shown waits, and shows with the first
/// paint of the window a frame or more after that one, or on its own a frame after it came,
/// whichever is first; a text that comes meanwhile takes its place. A pointer receiver that
/// writes the line at every step of a fast pointer (klickSpur's) thus costs a text for every
/// few steps, not for each, and the surface's pictures of those steps wait for nothing.
class Textzeile : public QPushButton {
public:
    Textzeile(const QString& text, QWidget* eltern);
    /// The widest the line may be; the text shown stays as it is.
    void SetzeRaum(int breite);
    [[nodiscard]] int Raum() const { return raum; }
    /// Shows text, cut to the room: at once, or within a frame (see above). The same text as
    /// the last one given does nothing.
    void Zeigen(const QString& text);
    /// Shows the text that waits, if one does, at once.
    void WartendesZeigen();

protected:
    void changeEvent(QEvent* ereignis) override;
    // The window's paints, which take a text that waits.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void jetztZeigen(const QString& text);
    // Fixes the line's size to its text's, at most the room.
    void groesseHalten();
    int raum = QWIDGETSIZE_MAX;
    // The last text given, shown or waiting.
    QString gegeben;
    bool wartet = false;
    // Since the last text was shown; invalid before the first.
    QElapsedTimer seitGezeigt;
    // Shows a text that waits, a frame after it came.
    QTimer nachzug;
};

/// A toolbar button used as a label, or the text line; Text gives the whole text also where the
/// text line shows it cut.
///
/// The text line takes a text from the window's thread (a receiver of the window's input) at
/// once; from any other thread through one queued call, which shows the newest text when it
/// runs, however many texts came meanwhile.
class KnopfBruecke : public KnopfAnbindung {
public:
    KnopfBruecke(std::shared_ptr<Fensterzugang> zugang, QPushButton* knopf);
    KnopfBruecke(std::shared_ptr<Fensterzugang> zugang, Textzeile* zeile);
    void SetzeText(const std::string& text) override;
    [[nodiscard]] std::string Text() const override;

private:
    // The text, and whether a queued call to the text line waits to show it; shared with that
    // call, which may run after the bridge is gone.
    struct Stand {
        std::mutex sperre;
        std::string text;
        bool angefordert = false;
    };
    // Shows the newest text in the text line: on the window's thread.
    static void zeigen(Stand& stand, Textzeile* zeile);

    std::shared_ptr<Fensterzugang> zugang;
    QPushButton* knopf;
    Textzeile* zeile = nullptr;  // knopf as the text line, or none
    // The window's thread, taken when the bridge is made: the line may be gone when a text
    // comes from another thread.
    QThread* fensterfaden = nullptr;
    std::shared_ptr<Stand> stand = std::make_shared<Stand>();
};

/// The surface image.
class RasterBruecke : public RasterAnbindung {
public:
    RasterBruecke(std::shared_ptr<Fensterzugang> zugang, Tafelwidget* widget);
    void Auffrischen() override;
    void AuffrischenIn(Kasten punkte) override;

private:
    // Queues the repaint of what is stale.
    void anfordern();

    std::shared_ptr<Fensterzugang> zugang;
    Tafelwidget* widget;
};

/// The window as a whole.
class FensterBruecke : public FensterAnbindung {
public:
    FensterBruecke(std::shared_ptr<Fensterzugang> zugang, QWidget* fenster, Tafelwidget* widget);
    void InhaltAuffrischen() override;
    /// Closes the window through the gate: a later call does nothing once the window is closed.
    void Schliessen() override;

private:
    std::shared_ptr<Fensterzugang> zugang;
    QWidget* fenster;
    Tafelwidget* widget;
};

/// The rate of the window's pictures, for the frame loop: the refresh rate of the screen the
/// window is on, as the window last saw it. Set on the window's thread, read from any.
class BildquelleBruecke : public BildquelleAnbindung {
public:
    /// Takes the rate of bildschirm; none: not known.
    void Setzen(const QScreen* bildschirm);
    [[nodiscard]] double Bildrate() const override;

private:
    std::atomic<double> rate{0};
};

/// The zoom field. Used on the window's thread only, as Qt's line edit requires.
///
/// Every change of the field's text calls the handler at once: typing, deleting, pasting, and
/// SetzeText with a different text, before SetzeText returns (an echo that the zoom's owner
/// ignores). Once the line edit is gone, the field reads as empty and takes no text.
class ZoomfeldBruecke : public ZoomfeldAnbindung {
public:
    explicit ZoomfeldBruecke(QLineEdit* feld);
    ~ZoomfeldBruecke() override;
    ZoomfeldBruecke(const ZoomfeldBruecke&) = delete;
    ZoomfeldBruecke& operator=(const ZoomfeldBruecke&) = delete;

    /// The handler that every change of the field's text calls.
    void SetzeHandler(std::function<void(const std::string&)> handler);
    /// Replaces the text, keeping the cursor's column (at most the new text's length).
    void SetzeText(const std::string& text) override;
    [[nodiscard]] std::string Text() const override;

private:
    QPointer<QLineEdit> feld;
    QMetaObject::Connection verbindung;
    std::function<void(const std::string&)> handler;
};

}  // namespace wirktafel
