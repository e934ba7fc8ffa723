#include "wirktafel/qt/Tafelfenster.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "wirktafel/Zoomregler.h"
#include "wirktafel/qt/Tastennamen.h"

namespace wirktafel {

namespace {

// A disabled button serves as a label: it ignores taps. Qt's disabled style would show its text
// grey on grey (1.8 to 1), hard to read; it gets the enabled text's colour instead, a shade
// towards the button's own (15 to 1 with the default colours), so that the labels still
// look apart from the zoom field and only the surface shows pure black.
template <typename Knopf = QPushButton>
Knopf* neuesLabel(const QString& text, QWidget* eltern) {
    auto* knopf = new Knopf(text, eltern);
    knopf->setEnabled(false);
    knopf->setFocusPolicy(Qt::NoFocus);
    QPalette farben = knopf->palette();
    const QColor schrift = farben.color(QPalette::Active, QPalette::ButtonText);
    const QColor grund = farben.color(QPalette::Active, QPalette::Button);
    const auto mischen = [](int s, int g) { return (s * 85 + g * 15) / 100; };
    farben.setColor(
        QPalette::Disabled, QPalette::ButtonText,
        QColor(mischen(schrift.red(), grund.red()), mischen(schrift.green(), grund.green()),
               mischen(schrift.blue(), grund.blue())));
    knopf->setPalette(farben);
    return knopf;
}

// Narrow, but wide enough to show the widest text it gets whole, without scrolling: "29.9", or
// "30.0" for a factor from 29.95 up. The room for text is what the style leaves inside its frame,
// less the line edit's own margin of 2 on either side, and it must hold the cursor at the end.
int zoomfeldBreite(QLineEdit* feld) {
    feld->ensurePolished();  // the style may set the font
    const QFontMetrics metrik = feld->fontMetrics();
    const int text = std::max(metrik.horizontalAdvance("29.9"), metrik.horizontalAdvance("30.0"));
    QStyle* stil = feld->style();
    const int cursor = stil->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, feld);
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.lineWidth = stil->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QMargins raender = feld->textMargins();
    const QSize inhalt(text + cursor + 2 * 2 + raender.left() + raender.right(), metrik.height());
    return stil->sizeFromContents(QStyle::CT_LineEdit, &option, inhalt, feld).width();
}

// Relative luminance of an sRGB colour and the contrast ratio of two, as WCAG 2 defines them.
double leuchtdichte(const QColor& farbe) {
    const auto kanal = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(farbe.redF()) + 0.7152 * kanal(farbe.greenF()) +
           0.0722 * kanal(farbe.blueF());
}
double kontrast(const QColor& a, const QColor& b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Qt draws a line edit's placeholder in its text colour at half opacity: grey #7F7F7F on white,
// 4.0 to 1, too faint to read well. It gets the colour halfway between text and background
// instead, moved towards the text until it stands out at least 5 to 1 (4.5 is the least for
// text, the rest is room for the glyphs' smoothed edges); it still looks apart from typed text.
// Recoloured whenever the field's palette changes (a light or dark desktop theme): only the
// placeholder's colour is the field's own, the others follow the application's.
class Platzhalterfarbe : public QObject {
public:
    explicit Platzhalterfarbe(QLineEdit* feld_) : QObject(feld_), feld(feld_) {
        faerben();
        feld->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (objekt == feld && ereignis->type() == QEvent::PaletteChange) faerben();
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    void faerben() {
        QPalette farben = feld->palette();
        bool geaendert = false;
        for (const auto gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QColor schrift = farben.color(gruppe, QPalette::Text);
            const QColor grund = farben.color(gruppe, QPalette::Base);
            QColor platzhalter = schrift;
            for (int anteil = 50; anteil <= 100; anteil += 5) {
                const auto mischen = [anteil](int s, int g) {
                    return (s * anteil + g * (100 - anteil)) / 100;
                };
                platzhalter = QColor(mischen(schrift.red(), grund.red()),
                                     mischen(schrift.green(), grund.green()),
                                     mischen(schrift.blue(), grund.blue()));
                if (kontrast(platzhalter, grund) >= 5) break;
            }
            if (farben.color(gruppe, QPalette::PlaceholderText) != platzhalter) {
                farben.setColor(gruppe, QPalette::PlaceholderText, platzhalter);
                geaendert = true;
            }
        }
        // Setting the palette sends the field another PaletteChange, which then changes nothing.
        if (geaendert) feld->setPalette(farben);
    }

    QLineEdit* feld;
};

}  // namespace

Tafelfenster::Tafelfenster(Wirktafel& tafel_) : tafel(tafel_) {
    setWindowTitle("Wirktafel");

    // The widgets first, each board part then a bridge to one of them; the board is wired from
    // the parts in one place, as every front end's is.
    auto mal = NewMalflaeche();
    flaeche = new Tafelwidget(mal, this);

    zoomfeld = new QLineEdit(this);
    zoomfeld->setPlaceholderText("1.0");
    new Platzhalterfarbe(zoomfeld);
    zoomfeld->setFixedWidth(zoomfeldBreite(zoomfeld));

    uhrfeld = neuesLabel("0000", this);
    uhrfeld->setStyleSheet("text-align: left;");
    textzeile = neuesLabel<Textzeile>("Wirktafel", this);
    zoomLabel = neuesLabel("Zoom:", this);

    bodenzeile = new QHBoxLayout;
    bodenzeile->addWidget(uhrfeld);
    bodenzeile->addStretch(1);
    bodenzeile->addWidget(textzeile);
    bodenzeile->addStretch(1);
    bodenzeile->addWidget(zoomLabel);
    bodenzeile->addWidget(zoomfeld);

    // The whole error, where the learner looks for it: selectable, wrapped anywhere a word is too
    // long for a line, in the palette's text and base colours. It never takes the keyboard, so
    // that a click into it, like one on a label, leaves the keys to the window's hook.
    fehlerfeld = new QTextEdit(this);
    fehlerfeld->setReadOnly(true);
    fehlerfeld->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fehlerfeld->setFocusPolicy(Qt::NoFocus);
    fehlerfeld->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    fehlerfeld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fehlerfeld->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fehlerfeld->hide();

    // The frame loop's pace is the refresh rate of the screen the window is on (see the tick
    // below).
    auto bilder = std::make_shared<BildquelleBruecke>();
    bilder->Setzen(screen());

    detail::Tafelteile teile;
    teile.Flaeche = mal;
    teile.Raster = std::make_shared<RasterBruecke>(zugang, flaeche);
    teile.Fenster = std::make_shared<FensterBruecke>(zugang, this, flaeche);
    auto feld = std::make_shared<ZoomfeldBruecke>(zoomfeld);
    teile.Zoomfeld = feld;
    teile.Uhrfeld = std::make_shared<KnopfBruecke>(zugang, uhrfeld);
    teile.Textzeile = std::make_shared<KnopfBruecke>(zugang, textzeile);
    teile.Fehlerhoerer = [this, zugang = zugang](const std::string& meldung) {
        zugang->spaeter(this, [this, meldung] { fehlerAnzeigen(meldung); });
    };
    teile.Bildquelle = bilder;
    detail::tafelZusammensetzen(tafel, std::move(teile));
    // The owner of the zoom holds the field: the field's binding only reaches it while it lives.
    feld->SetzeHandler([regler = std::weak_ptr(tafel.Mal->Zoomfeld)](const std::string& text) {
        if (const auto r = regler.lock()) r->Aendern(text);
    });

    auto* lo = new QVBoxLayout(this);
    lo->setContentsMargins(4, 4, 4, 4);
    lo->setSpacing(4);
    lo->addWidget(flaeche, 1);
    lo->addLayout(bodenzeile);
    lo->addWidget(fehlerfeld);

    resize(natuerlicheGroesse());
    // The text line gets the room that the toolbar has beside the other labels and the zoom
    // field at the window's own width, and no more: a long text shows cut instead of widening
    // the window.
    textzeile->SetzeRaum(textzeilenRaum());
    // Once the window shows, the compositor may give it a ratio of its own (on Wayland), and it
    // may move to an output of another scale: the surface keeps one pixel a point.
    connect(
        flaeche, &Tafelwidget::verhaeltnisGeaendert, this,
        [this] {
            resize(natuerlicheGroesse());
            textzeile->SetzeRaum(textzeilenRaum());
        },
        Qt::QueuedConnection);

    // The clock field follows the board's clock. A tick only reads the clock and changes the
    // field when the seconds shown change; five ticks a second keep it a fifth of a second
    // behind at most, and cost nothing while the clock stands.
    auto* uhrTakt = new QTimer(this);
    connect(uhrTakt, &QTimer::timeout, this, [this] { detail::uhrAnzeigen(tafel); });
    uhrTakt->start(200);

    // The same tick looks at the frame loop's pace again, so that a window moved to another
    // screen, or a screen whose rate changed, sets the pace within a fifth of a second; it costs
    // one look a tick.
    connect(uhrTakt, &QTimer::timeout, this, [this, bilder] { bilder->Setzen(screen()); });
}

QSize Tafelfenster::natuerlicheGroesse() const {
    // Qt's controls have heights of their own, so the window's size follows from the toolbar's:
    // the surface gets exactly the units that hold the matrix's 400 by 500 points.
    const QLayout* lo = layout();
    const QMargins rand = lo->contentsMargins();
    const QSize flaechenEinheiten = flaeche->sizeHint();
    int breite = rand.left() + flaechenEinheiten.width() + rand.right();
    int hoehe = rand.top() + flaechenEinheiten.height() + lo->spacing() +
                bodenzeile->sizeHint().height() + rand.bottom();
    breite = std::max(breite, minimumSizeHint().width());
    if (!fehlerfeld->isHidden()) hoehe += lo->spacing() + fehlerfeld->maximumHeight();
    // A window whose size in units times the ratio is no whole number of pixels would be shown
    // scaled by the compositor, every pixel a little off: it grows by the few units up to the
    // next size that is whole (at 1.5 an even number, at 1.25 and 1.75 a multiple of four).
    const qreal d = devicePixelRatioF();
    const auto ganz = [d](int einheiten) {
        for (int mehr = 0; mehr < 20; ++mehr) {
            const double pixel = (einheiten + mehr) * d;
            if (std::abs(pixel - std::round(pixel)) < 1e-6) return einheiten + mehr;
        }
        return einheiten;
    };
    return {ganz(breite), ganz(hoehe)};
}

int Tafelfenster::textzeilenRaum() const {
    const QMargins rand = layout()->contentsMargins();
    int andere = rand.left() + rand.right() + uhrfeld->sizeHint().width() +
                 zoomLabel->sizeHint().width() + zoomfeld->minimumWidth();
    // The gaps between the six items of the toolbar, spacers included.
    andere += 5 * std::max(bodenzeile->spacing(), 0);
    return std::max(natuerlicheGroesse().width() - andere, textzeile->sizeHint().width());
}

int Tafelfenster::fehlerfeldHoehe(int breite) const {
    constexpr int zeilen = 5;
    const int rahmen = 2 * fehlerfeld->frameWidth();
    // The text laid out as the field lays it out, at the width of its viewport.
    const std::unique_ptr<QTextDocument> probe(fehlerfeld->document()->clone());
    probe->setTextWidth(std::max(breite - rahmen, 1));
    const int ganz = static_cast<int>(std::ceil(probe->size().height()));
    const int hoechstens = static_cast<int>(
        std::ceil(zeilen * fehlerfeld->fontMetrics().lineSpacing() + 2 * probe->documentMargin()));
    return std::min(ganz, hoechstens) + rahmen;
}

void Tafelfenster::fehlerAnzeigen(const std::string& meldung) {
    const QString ganz = QString::fromUtf8(meldung.data(), static_cast<qsizetype>(meldung.size()));
    fehlerfeld->setPlainText(ganz);
    // The text line shows the error's start unless the program has written it since; a text
    // that waits shows first, so that it does not take the tooltip later.
    textzeile->WartendesZeigen();
    const std::string zeile = tafel.LabelText ? tafel.LabelText->Text() : std::string();
    if (!zeile.empty() && meldung.compare(0, zeile.size(), zeile) == 0) textzeile->setToolTip(ganz);
    // The window grows by the field, to at least its natural size with it: a window that the
    // user made larger keeps its size where that still holds the surface whole.
    const QMargins rand = layout()->contentsMargins();
    const int breite = std::max(width(), natuerlicheGroesse().width());
    fehlerfeld->setFixedHeight(fehlerfeldHoehe(breite - rand.left() - rand.right()));
    fehlerfeld->show();
    const QSize natuerlich = natuerlicheGroesse();
    resize(std::max(width(), natuerlich.width()), std::max(height(), natuerlich.height()));
}

void Tafelfenster::keyPressEvent(QKeyEvent* ereignis) {
    // Keys of a focused control that it leaves alone come here too; they are not the hook's.
    if (QApplication::focusWidget() == nullptr && fenstertaste(*tafel.Mal, *ereignis)) {
        ereignis->accept();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

std::function<void()> Tafelfenster::programmEndeMelder() const {
    return [zugang = zugang, ziel = flaeche] {
        zugang->spaeter(ziel, [ziel] { ziel->sofortNeuMalen(); });
    };
}

}  // namespace wirktafel
