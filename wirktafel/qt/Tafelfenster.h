#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "wirktafel/Wirktafel.h"
#include "wirktafel/qt/Bruecken.h"
#include "wirktafel/qt/Tafelwidget.h"

namespace wirktafel {

/// The board's window "Wirktafel": the surface above the toolbar with the clock field, the text
/// line, the label "Zoom:" and the zoom field.
///
/// An error that the board shows ("Fehler: " and its message) shows cut in the text line, and
/// whole in the error field below the toolbar, which appears with the first error, and as the
/// text line's tooltip. The window grows by the field, so that the surface keeps its size.
///
/// Building it fills in the board, as the check kit does, through detail::tafelZusammensetzen:
/// its surface, window, clock field and text line, the surface's raster and zoom field, the
/// frame loop's pace and the error field's listener. It neither shows the window nor starts
/// anything but the tick that brings the clock field up to date while the board's clock runs.
class Tafelfenster : public QWidget {
    Q_OBJECT

public:
    explicit Tafelfenster(Wirktafel& tafel);

    /// Shuts the gate to the widgets: from now on the board's operations no longer reach them.
    void trennen() { zugang->schliessen(); }

    /// What the program task calls once the program function has returned: the surface paints
    /// what is stale at once instead of at the end of the frame. Safe from any thread, also once
    /// the window is gone, when it does nothing.
    [[nodiscard]] std::function<void()> programmEndeMelder() const;

    Tafelwidget* flaeche = nullptr;
    QPushButton* uhrfeld = nullptr;
    Textzeile* textzeile = nullptr;
    QPushButton* zoomLabel = nullptr;
    QLineEdit* zoomfeld = nullptr;
    /// The last error shown, whole: hidden until the board shows one.
    QTextEdit* fehlerfeld = nullptr;

protected:
    /// The typed-key hook: a key that reaches the window while nothing in it has the focus
    /// goes to the surface's taste, presses and repeats alike, unless it is Tab or a shortcut.
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    // The window's size for a surface of the matrix's points one pixel each, at the window's
    // device pixel ratio, in whole screen pixels.
    [[nodiscard]] QSize natuerlicheGroesse() const;
    // The widest the text line may be without widening the window of that size.
    [[nodiscard]] int textzeilenRaum() const;
    // On the window's thread: shows the error in the error field and as the text line's tooltip.
    void fehlerAnzeigen(const std::string& meldung);
    // The error field's height for its text at this width: the whole text up to a few lines,
    // beyond which the field scrolls.
    [[nodiscard]] int fehlerfeldHoehe(int breite) const;

    Wirktafel& tafel;
    QHBoxLayout* bodenzeile = nullptr;
    std::shared_ptr<Fensterzugang> zugang = std::make_shared<Fensterzugang>();
};

}  // namespace wirktafel
