#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "wirktafel/Ereignisse.h"
#include "wirktafel/Kasten.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Zeigergeste.h"

namespace wirktafel {

/// How long a frame of the screen lasts, in ms: 60 Hz where the screen is not known or gives a
/// rate no screen has (Qt gives 60 Hz where it knows no better).
[[nodiscard]] double bilddauerVon(const QScreen* bildschirm);

/// The surface in the window: paints the surface image, made through the pixel function, and
/// passes pointer, wheel and key events on to the surface's handlers.
///
/// The image is made again only when it is stale (after a refresh) or the widget's size changed;
/// several refreshes between two frames cost one new image. A refresh of a box of points (a drag
/// step) makes only the pixels that show it again, and repaints only their rectangle.
///
/// A refresh from the program task paints at most once a frame of its screen: one that comes
/// less than a frame after the last paint began is painted when that frame is over, together
/// with every refresh that came meanwhile; one after a quiet while is painted at once. What an
/// input event of the window (a pointer step, the wheel, a key, the focus) changed through the
/// handlers it reaches is painted at once, with whatever else is stale: the user sees the answer
/// to a move without the wait for the frame, and Qt joins the updates of the events of one pass
/// of its event loop into one paint. The focus itself repaints nothing.
///
/// Pixels. Each pixel of the image is one pixel of the screen, whatever device pixel ratio Qt
/// gives the window (on Wayland each window has its own, which may be fractional and may change
/// when the window moves to another output): the image has the widget's size in screen pixels,
/// is painted without scaling at a whole screen pixel, and the widget asks for as many toolkit
/// units as hold the matrix at that ratio. Pointer positions are taken in the same pixels.
///
/// Pointer. Every press, move and release goes to the surface's Zeigergeste, which says what
/// they mean; Qt keeps sending the moves and the release to the surface when the pointer leaves
/// it, and sends moves without a button held while the pointer is over it. Qt's double-click
/// event stands for the second press.
///
/// Focus. The surface takes the keyboard focus by a press or a release on it, and by Tab. A
/// press or release elsewhere in its window on something that cannot take the focus (the
/// window's margins, the toolbar's labels) ends the focus of whatever has it, so that the keys go
/// to the window's typed-key hook.
///
/// Keys, while it has the focus: every press (not its automatic repeats) goes to the key-down
/// handler, Tab included, and presses and repeats that are neither Tab nor a shortcut to the
/// typed-key handler. Keys without a name are not passed on; none reaches the window. A release
/// anywhere in the window goes to the key-up handler, whoever has the focus, and the window's
/// loss of the keyboard to another window releases every key held.
///
/// Repeats. A key held down repeats as a release and a press of the same key at the same
/// moment of the display server's clock. Qt marks such a pair as a repeat when it sees both at
/// once, but not always on X11 (on Xvfb most pairs come unmarked). A release that Qt does not
/// mark is therefore taken for a repeat when the X server says the key is still down, and the
/// press that follows with the release's time is swallowed too. Where the server's key state
/// cannot be asked, a release waits up to Wiederholungsfrist for its press before it goes to the
/// key-up handler; any other key event, and the loss of the keyboard, send it on at once.
class Tafelwidget : public QWidget {
    Q_OBJECT

public:
    explicit Tafelwidget(std::shared_ptr<Malflaeche> mal, QWidget* eltern = nullptr);

    /// Marks the whole image as stale. Safe from any thread. True if the caller has to ask for
    /// the repaint (veraltetesNeuMalen, on the window's thread): false while one asked for
    /// before has not begun yet, which then paints this too.
    bool bildVeraltet();
    /// Marks as stale only the pixels that show the points of the box; the boxes marked before
    /// the next paint join into one that holds them all. Safe from any thread; true if the
    /// caller has to ask for the repaint, as for bildVeraltet.
    bool teilVeraltet(Kasten kasten);
    /// Asks Qt to repaint what is stale: the whole widget, or only the pixels of the stale box;
    /// at once, or when the frame of the last paint is over.
    void veraltetesNeuMalen();
    /// The same, but at once also within the frame of the last paint: for the moment a program
    /// has finished drawing, so that its last picture does not wait for the end of the frame.
    void sofortNeuMalen();
    /// Whether every refresh has been painted (for tests).
    [[nodiscard]] bool nichtsVeraltet() const;

    /// The image as last painted (for tests).
    [[nodiscard]] const QImage& bild() const { return aktuellesBild; }

    /// The toolkit units that hold the matrix's 400 by 500 points at zoom 1, one pixel each, at
    /// the widget's device pixel ratio.
    [[nodiscard]] QSize sizeHint() const override;

    /// The units that hold laenge pixels at pixelProLogisch pixels a unit: laenge at a ratio of
    /// 1, otherwise the next whole number of units at or above; a ratio that is no positive
    /// number counts as 1.
    [[nodiscard]] static int einheitenFuer(int laenge, double pixelProLogisch);

    /// A pointer position as the surface's handlers take it: in whole pixels of the image, which
    /// is logisch (in Qt's logical units) times pixelProLogisch (Qt's device pixel ratio) less
    /// versatz, the screen pixels between the widget's corner and the image's, rounded to the
    /// nearest pixel. A ratio that is no positive number counts as 1.
    [[nodiscard]] static Zeigerereignis inPixeln(QPointF logisch, double pixelProLogisch,
                                                 QPointF versatz = {});

signals:
    /// The device pixel ratio has changed since the last paint (the window moved to an output
    /// of another scale, or the compositor sent the window its scale): sizeHint has changed.
    void verhaeltnisGeaendert();

protected:
    bool event(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

private:
    [[nodiscard]] Zeigerereignis lage(QPointF logisch) const;
    [[nodiscard]] bool liegtAuf(QPointF logisch) const;
    [[nodiscard]] static Zeigerknoepfe knoepfe(Qt::MouseButtons qt);
    // A Qt pointer event as the gesture takes it.
    [[nodiscard]] Zeigerstand zeigerstand(const QMouseEvent& ereignis) const;
    void tasteRunter(const QKeyEvent& ereignis);
    void tasteHoch(const QKeyEvent& ereignis);
    // Whether the press is the second half of an automatic repeat that Qt did not mark.
    [[nodiscard]] bool wiederholungsdruck(const QKeyEvent& ereignis);
    // Sends the releases that wait for a press on to the key-up handler.
    void loslassungenMelden();
    // A release of a key: its name, X keycode (0 if none) and the display server's time.
    struct Loslassung {
        std::string name;
        quint32 code = 0;
        quint64 zeit = 0;
    };
    // Releases that wait for the press of a repeat, and the last release of each key that went
    // on or was taken for a repeat: its press may come later.
    std::vector<Loslassung> offeneLoslassungen;
    std::vector<Loslassung> letzteLoslassungen;
    QTimer loslassTakt;

public:
    /// How long a release waits for the press of a repeat where the key state cannot be asked.
    static constexpr int Wiederholungsfrist = 40;

private:
    [[nodiscard]] static bool nimmtKlickfokus(const QWidget* ziel);

    std::shared_ptr<Malflaeche> mal;
    // The screen pixels, below one, between the widget's corner and the first whole screen
    // pixel, where the image begins.
    [[nodiscard]] QPointF bildversatz() const;
    // Notes a device pixel ratio other than the last one seen, and says so.
    void verhaeltnisPruefen();
    double letztesVerhaeltnis = 0;  // 0 before the first look
    // The pixels of the box at the zoom z in an image of w by h pixels, with a pixel to spare
    // on every side for the float rounding; empty if none.
    [[nodiscard]] static QRect pixelVon(const Kasten& kasten, float zoom, int w, int h);

    // What is stale: the whole image, or the pixels of teil (or nothing).
    mutable std::mutex veraltetSperre;
    bool ganzVeraltet = true;
    std::optional<Kasten> teil;
    // A repaint has been asked for since the last paint began.
    bool angefordert = false;
    QImage aktuellesBild;
    Zeigergeste geste;

    // Asks Qt to repaint what is stale, now.
    void jetztNeuMalen();
    // After an input event's handlers: repaints at once what they made stale, if anything.
    void eingabeZeigen();
    // The pixels in Qt's logical units, widened to whole units.
    [[nodiscard]] QRect logischVon(const QRect& pixel) const;
    // How long a frame of the widget's screen lasts, in ms.
    [[nodiscard]] double bildDauer() const;
    // Since the last paint began; invalid before the first.
    QElapsedTimer seitMalen;
    // Runs the repaint that waits for the end of the frame.
    QTimer bildtakt;
};

}  // namespace wirktafel
