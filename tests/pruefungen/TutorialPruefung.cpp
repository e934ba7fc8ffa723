// A teacher's checks of the tutorial's steps (docs/DeinErstesProgramm.md). The build compiles
// this file once for each step, with SCHRITT set to the step's number and that step's program,
// taken out of the page, as the learner's file.
#include <gmock/gmock.h>

#include <vector>

#include "wirktafel/Text.h"
#include "wirktafel/pruefen/Pruefstand.h"

namespace {

using testing::ElementsAre;
using wirktafel::Ganzzahl;
using wirktafel::pruefen::Lage;
using wirktafel::pruefen::Pruefstand;

// Marked maybe_unused because only the checks of steps 3 and 8 call it, and each build compiles a
// single step. One set point anywhere in column x is enough for false.
[[maybe_unused]] bool spalteLeer(const Pruefstand& p, Ganzzahl x) {
    for (Ganzzahl y = 0; y < wirktafel::MatrixHoehe; ++y) {
        if (p.Punkt(x, y)) return false;
    }
    return true;
}

#if SCHRITT == 1

TEST(Schritt1, ShowsHalloAndKeepsTheWindowOpen) {
    Pruefstand p(lernerMain);
    p.Starten();
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "Hallo");
    EXPECT_EQ(p.GesetztePunkte(), 0);
    // Must be asked before the window is closed; afterwards the same call has to yield 0.
    EXPECT_FALSE(p.Rueckgabewert()) << "main waits for the window";
    p.FensterSchliessen();
    EXPECT_EQ(p.Rueckgabewert(), 0);
}

#elif SCHRITT == 2

TEST(Schritt2, DrawsThePictureThePageDescribes) {
    Pruefstand p(lernerMain);
    p.Starten();
    p.LaufenBisFertig();
    EXPECT_EQ(p.Textzeile(), "Mein Bild");
    struct Stelle {
        Ganzzahl x, y;
        const char* was;
    };
    // The expected points follow from the shapes: the circle's centre (290, 140) and radius 40
    // give its right end at 290 + 40 = 330 and its top at 140 - 40 = 100.
    for (const Stelle& s :
         {Stelle{200, 20, "the point"}, Stelle{10, 40, "the line's start"},
          Stelle{390, 40, "the line's end"}, Stelle{50, 100, "a corner"},
          Stelle{170, 180, "the opposite corner"}, Stelle{330, 140, "the circle's right end"},
          Stelle{290, 100, "the circle's top"}}) {
        EXPECT_TRUE(p.Punkt(s.x, s.y)) << s.was << " at (" << s.x << ", " << s.y << ")";
    }
    EXPECT_FALSE(p.Punkt(290, 140)) << "the circle is an outline";
    // Compares the whole picture, so stray points that the samples above miss are found too.
    // ERWARTET and DIFFERENZ must be string literals from the build, as they are joined to the
    // file names at compile time.
    const auto vergleich =
        p.BildVergleichen(ERWARTET "/schritt2.png", DIFFERENZ "/schritt2-differenz.png");
    EXPECT_TRUE(vergleich.Gleich) << vergleich.Meldung;
}

#elif SCHRITT == 3

TEST(Schritt3, TheBallRollsRightAndStopsShortOfTheFrame) {
    Pruefstand p(lernerMain);
    p.Starten();
    // The ball's leftmost point lies on the row through its centre, 230 + 20.
    EXPECT_TRUE(p.Punkt(20, 250)) << "at the start";
    // One pause of 50 ms is one step of 10 points, which takes the leftmost point from 20 to 30.
    p.Laufen(50);
    EXPECT_TRUE(p.Punkt(30, 250)) << "after one step";
    EXPECT_FALSE(p.Punkt(20, 250)) << "after one step the old place is wiped";
    p.LaufenBisFertig();
    EXPECT_EQ(p.Zeit(), 30 * 50) << "thirty pauses of 50 ms";
    EXPECT_EQ(p.Textzeile(), "Angekommen");
    // Thirty steps of 10 take the leftmost point from 20 to 320; with a diameter of 40 the
    // rightmost is at 360, so column 361 is the first that must be empty again.
    EXPECT_TRUE(p.Punkt(320, 250));
    EXPECT_TRUE(p.Punkt(360, 250));
    for (Ganzzahl x : {0, 361, 398, 399}) EXPECT_TRUE(spalteLeer(p, x)) << "column " << x;
}

#elif SCHRITT == 4

TEST(Schritt4, TheBallFollowsTheArrowKeysAndJumpsToAClick) {
    Pruefstand p(lernerMain);
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "Pfeiltasten!");
    EXPECT_FALSE(p.Fertig()) << "waits for an event";
    p.Taste("Left");
    EXPECT_EQ(p.Textzeile(), "Ball bei 170 230");
    p.Taste("Down");
    p.Taste("Down");
    // Two presses of 10 each: 230 + 20 = 250. The text gives the ball's upper left corner, so its
    // leftmost point lies 20 lower, at 270.
    EXPECT_EQ(p.Textzeile(), "Ball bei 170 250");
    EXPECT_TRUE(p.Punkt(170, 270)) << "the ball's leftmost point";
    // The click becomes the ball's centre, hence the corner at 100 - 20 = 80 in both directions.
    p.Tippen(100, 100);
    EXPECT_EQ(p.Textzeile(), "Ball bei 80 80");
    EXPECT_TRUE(p.Punkt(80, 100)) << "the ball's leftmost point after the jump";
    EXPECT_EQ(p.Zeit(), 0) << "waiting for events takes no virtual time";
}

#elif SCHRITT == 5

TEST(Schritt5, TheClockCountsThreeSeconds) {
    Pruefstand p(lernerMain);
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "Warte kurz ...");
    p.Laufen(1500);
    EXPECT_EQ(p.Textzeile(), "Millisekunden: 1500");
    // Brings the time to 1500 + 1499 = 2999 ms, one short of the end: the clock field must still
    // show 2, rounded down, and the program must not be finished.
    p.Laufen(1499);
    EXPECT_EQ(p.Uhrfeld(), "0002");
    EXPECT_FALSE(p.Fertig());
    p.LaufenBisFertig();
    EXPECT_EQ(p.Zeit(), 3000);
    EXPECT_EQ(p.Textzeile(), "Sekunden: 3");
    EXPECT_EQ(p.Uhrfeld(), "0003");
}

#elif SCHRITT == 6

TEST(Schritt6, AnExceptionOfTheProgramFailsTheCheckWithItsMessage) {
    Pruefstand p(lernerMain);
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "Gleich geht es schief");
    try {
        p.Laufen(1000);
        // Reached only if Laufen returns normally. The failure is not fatal, so the checks after
        // the catch still run.
        ADD_FAILURE() << "the program's exception is not reported";
    } catch (const wirktafel::pruefen::Pruefungsfehler& fehler) {
        EXPECT_THAT(fehler.what(), testing::HasSubstr("Ausnahme"));
        // Only a fragment is compared, because the full wording of a standard exception is up to
        // the library.
        EXPECT_THAT(fehler.what(), testing::HasSubstr("basic_string"));
    }
    EXPECT_TRUE(p.Fertig());
    // As in the window: the text line shows the error, and the program ends with status 1.
    EXPECT_THAT(p.Textzeile(), testing::StartsWith("Fehler: "));
    EXPECT_THAT(p.Textzeile(), testing::HasSubstr("basic_string"));
    p.FensterSchliessen();
    EXPECT_EQ(p.Rueckgabewert(), 1);
}

#elif SCHRITT == 7

TEST(Schritt7, BallAndMondCanBeTakenMovedAndPutDown) {
    Pruefstand p(lernerMain);
    p.Starten();
    EXPECT_EQ(p.Textzeile(), "Zieh mich!");
    EXPECT_THAT(p.Elemente(), ElementsAre("Ball", "Mond"));
    p.ElementZiehen("Ball", 100, 300);
    // The parentheses keep the macro from taking the comma inside the braces as one between its
    // arguments.
    EXPECT_EQ(p.Element("Ball"), (Lage{100, 300}));
    EXPECT_EQ(p.Textzeile(), "Ball abgelegt 100 300");
    // The text line already shows the later text when the drag returns, so the taking is looked up
    // in the history, where index 0 is the opening text.
    EXPECT_EQ(p.Textverlauf().at(1), "Ball genommen 180 230");
    p.Tippen("Mond");
    EXPECT_EQ(p.Textzeile(), "Mond abgelegt 50 50");
    EXPECT_EQ(p.Element("Mond"), (Lage{50, 50})) << "a click moves nothing";
}

#elif SCHRITT == 8

TEST(Schritt8, AsksForACountAndDrawsThatManyCircles) {
    struct Fall {
        const char* eingabe;
        const char* text;
        Ganzzahl kreise;
    };
    // An ordinary count, the lower limit, the first number above the upper limit, and input that
    // is no number.
    for (const Fall& fall :
         {Fall{"3\n", "3 Kreise", 3}, Fall{"0\n", "0 Kreise", 0}, Fall{"21\n", "Bitte 0 bis 20", 0},
          Fall{"drei\n", "Bitte 0 bis 20", 0}}) {
        // A fresh stand for each case, so that no points or console text carry over from the one
        // before.
        Pruefstand p(lernerMain);
        p.Starten();
        EXPECT_EQ(p.Konsole(), "Wie viele Kreise? ") << fall.eingabe;
        EXPECT_FALSE(p.Fertig()) << "waits for the count: " << fall.eingabe;
        p.Eingeben(fall.eingabe);
        EXPECT_TRUE(p.Fertig()) << fall.eingabe;
        EXPECT_EQ(p.Textzeile(), fall.text) << fall.eingabe;
        // A circle of radius 20 has 4 * 20 * sqrt(2) points, about 112; circles may overlap.
        const Ganzzahl punkte = p.GesetztePunkte();
        EXPECT_LE(punkte, fall.kreise * 120) << fall.eingabe;
        // At least 100, however many circles there are, since they may all lie on one another. For
        // a count of 0 both bounds are 0, so the surface must be empty.
        EXPECT_GE(punkte, fall.kreise == 0 ? 0 : 100) << fall.eingabe;
        for (Ganzzahl x : {0, 399}) EXPECT_TRUE(spalteLeer(p, x)) << fall.eingabe;
    }
}

#elif SCHRITT == 9

// How many points of the surface differ from what the texts given draw, frame aside.
Ganzzahl abweichungen(const Pruefstand& p, const std::vector<wirktafel::Text*>& texte) {
    // The expected picture is drawn by the library's own Text, so this checks wording and position
    // but not the shape of the letters.
    auto soll = wirktafel::NewMatrix();
    for (const auto* t : texte) t->Zeichnen(*soll);
    Ganzzahl anders = 0;
    // Starts at 1 and ends one short to leave out the frame. Missing and surplus points both count
    // as 1.
    for (Ganzzahl x = 1; x < wirktafel::MatrixBreite - 1; ++x)
        for (Ganzzahl y = 1; y < wirktafel::MatrixHoehe - 1; ++y)
            anders += p.Punkt(x, y) != soll->IstGesetzt(x, y);
    return anders;
}

TEST(Schritt9, TheGreetingShowsAndTheSecondsCountOnTheSurface) {
    Pruefstand p(lernerMain);
    p.Starten();
    // The literal is split after \x9F because the following e is a hex digit and would be read as
    // part of the escape.
    wirktafel::Text gruss(10, 10,
                          "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                          "e von der Tafel!");
    wirktafel::Text stand(10, 40, "Sekunden: 0");
    EXPECT_EQ(abweichungen(p, {&gruss, &stand}), 0) << "at the start";
    p.Laufen(1000);
    // Changes only the expected text; the greeting stays in the comparison, so damage to it by the
    // redrawing would be noticed.
    stand.SetText("Sekunden: 1");
    EXPECT_EQ(abweichungen(p, {&gruss, &stand}), 0) << "after a second";
    p.LaufenBisFertig();
    stand.SetText("Sekunden: 10");
    EXPECT_EQ(abweichungen(p, {&gruss, &stand}), 0) << "at the end";
}

#else
#error "SCHRITT names a step that this file has no checks for"
#endif

}  // namespace
