// The pointer on the whole surface: the surface receivers, the queries for the point under the
// pointer and the held buttons, driven with the calls the window's Qt layer makes for each
// press, move and release.
#include <gmock/gmock.h>

#include <string>

#include "tests/kern/Eingabeprotokoll.h"
#include "wirktafel/Malflaeche.h"
#include "wirktafel/Wirktafel.h"
#include "wirktafel/Zeigergeste.h"

namespace wirktafel {
namespace {

using test::Kasten;
using test::knopfname;
using test::Log;
using test::Protokollempfaenger;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Logs each call as "flaeche gedrueckt 10 4 Links".
class Flaechenprotokoll : public FlaechenInterface {
public:
    // The prefix lets several receivers share one log and still be told apart. Zwei::elemente
    // sorts lines by the default prefix, and the test that adds a receiver during a call uses two
    // of its own.
    explicit Flaechenprotokoll(std::shared_ptr<Log> ziel, std::string kennung = "flaeche")
        : log(std::move(ziel)), name(std::move(kennung)) {}
    void MausGedrueckt(Ganzzahl x, Ganzzahl y, Mausknopf k) override {
        melden("gedrueckt", x, y, k);
    }
    void MausLosgelassen(Ganzzahl x, Ganzzahl y, Mausknopf k) override {
        melden("losgelassen", x, y, k);
    }
    void MausBewegt(Ganzzahl x, Ganzzahl y, Mausknopf k) override { melden("bewegt", x, y, k); }

    // An optional hook, empty by default, that runs inside the receiver call. It lets a test act
    // on the surface while an event is still being handed out.
    std::function<void()> waehrend;

private:
    void melden(const char* was, Ganzzahl x, Ganzzahl y, Mausknopf k) {
        log->push_back(name + " " + was + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                       knopfname(k));
        // The line is already in the log when the hook runs, so a hook that asks for the log's
        // size counts the current call too.
        if (waehrend) waehrend();
    }
    std::shared_ptr<Log> log;
    std::string name;
};

// A click and a drag as the window reports them, through the pointer gesture.
Zeigerstand stand(float x, float y, Zeigerknoepfe knopf, Zeigerknoepfe gehalten) {
    // The first field is the button that changed, 0 for a move; the second is the set of buttons
    // still down after the event, so a release leaves its own button out. The third says whether
    // the point lies in the 400 by 500 area with its right and lower edges excluded: x 399.5 is
    // inside, x 400 is not. Zoom plays no part here, so the helper suits surfaces at zoom 1.
    return {knopf, gehalten, x >= 0 && y >= 0 && x < 400 && y < 500, {x, y}};
}

void klick(Zeigergeste& geste, float x, float y) {
    geste.Gedrueckt(stand(x, y, PrimaerKnopf, PrimaerKnopf));
    geste.Losgelassen(stand(x, y, PrimaerKnopf, 0));
}

// Presses at von, moves one unit right and down (the step that grabs), then to nach, releases.
void ziehen(Zeigergeste& geste, Zeigerereignis von, Zeigerereignis nach) {
    geste.Gedrueckt(stand(von.X, von.Y, PrimaerKnopf, PrimaerKnopf));
    // The small step is a move event of its own, so a dragged element is first told at this point.
    // In the drag from (115, 115) to (150, 160) the grab is logged after the move to (116, 116),
    // and the next move then logs A at (101, 101), one unit on from its start.
    geste.Bewegt(stand(von.X + 1, von.Y + 1, 0, PrimaerKnopf));
    geste.Bewegt(stand(nach.X, nach.Y, 0, PrimaerKnopf));
    geste.Losgelassen(stand(nach.X, nach.Y, PrimaerKnopf, 0));
}

// Toolkit units are divided by the zoom and cut towards zero, not rounded down: at zoom 2, 9
// becomes 4 and -3 becomes -1, while 1001 becomes 500. At zoom 0.5 the same values become 18, -6
// and 2002. The move and the release lie off the surface and are still told, because the left
// button was pressed on it.
TEST(Flaechenempfaenger, HearsPressesMovesAndReleasesAtThePointUnderThePointer) {
    struct Fall {
        float zoom;
        const char* erwartet[3];
    };
    // The pointer at (21, 9) toolkit units, then (-3, 1001).
    const Fall faelle[] = {
        {1,
         {"flaeche gedrueckt 21 9 Links", "flaeche bewegt -3 1001 Links",
          "flaeche losgelassen -3 1001 Links"}},
        {2,
         {"flaeche gedrueckt 10 4 Links", "flaeche bewegt -1 500 Links",
          "flaeche losgelassen -1 500 Links"}},
        {0.5,
         {"flaeche gedrueckt 42 18 Links", "flaeche bewegt -6 2002 Links",
          "flaeche losgelassen -6 2002 Links"}},
    };
    for (const Fall& f : faelle) {
        auto mal = NewMalflaeche();
        mal->Zoom = f.zoom;
        auto log = std::make_shared<Log>();
        mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log));
        mal->ZeigerGedrueckt({21, 9}, Mausknopf::Links);
        // A move is passed without a button. The "Links" in the expected line comes from the press
        // the surface remembers.
        mal->ZeigerBewegt({-3, 1001});
        mal->ZeigerLosgelassen({-3, 1001}, Mausknopf::Links);
        EXPECT_THAT(*log, ElementsAreArray(f.erwartet)) << "zoom " << f.zoom;
    }
}

// The surface keeps its own record of held buttons and names one of them with a move. The right
// button goes down first here, yet the left one is named while both are held; once the left is
// released, the moves name the right one again. A press or release of Keiner leaves no line and
// does not change the record.
TEST(Flaechenempfaenger, ButtonsAndMovesWithoutAButton) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log));
    mal->ZeigerLosgelassen({5, 5}, Mausknopf::Links);  // pressed elsewhere: not passed on
    mal->ZeigerBewegt({6, 6});
    mal->ZeigerGedrueckt({7, 7}, Mausknopf::Rechts);
    mal->ZeigerGedrueckt({7, 7}, Mausknopf::Links);
    mal->ZeigerBewegt({8, 8});  // both held: the left one is told
    mal->ZeigerLosgelassen({8, 8}, Mausknopf::Links);
    mal->ZeigerBewegt({9, 9});
    mal->ZeigerLosgelassen({9, 9}, Mausknopf::Rechts);
    mal->ZeigerGedrueckt({1, 1}, Mausknopf::Mitte);
    mal->ZeigerBewegt({2, 2});
    mal->ZeigerGedrueckt({3, 3}, Mausknopf::Keiner);  // a button the board has no name for
    mal->ZeigerLosgelassen({3, 3}, Mausknopf::Keiner);
    EXPECT_THAT(*log, ElementsAre("flaeche bewegt 6 6 Keiner", "flaeche gedrueckt 7 7 Rechts",
                                  "flaeche gedrueckt 7 7 Links", "flaeche bewegt 8 8 Links",
                                  "flaeche losgelassen 8 8 Links", "flaeche bewegt 9 9 Rechts",
                                  "flaeche losgelassen 9 9 Rechts", "flaeche gedrueckt 1 1 Mitte",
                                  "flaeche bewegt 2 2 Mitte"));
}

// Two box elements, A added first, B overlapping it, with one receiver log; the same log for
// a surface receiver when mitFlaeche.
struct Zwei {
    std::shared_ptr<Malflaeche> mal = NewMalflaeche();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    explicit Zwei(bool mitFlaeche) {
        mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "A",
                               std::make_shared<Kasten>(100, 100, 20, 20));
        mal->NeuesElementHinzu(std::make_shared<Protokollempfaenger>(log), "B",
                               std::make_shared<Kasten>(110, 110, 20, 20));
        // The surface receiver is added after both elements, so its lines coming first in the log
        // cannot be due to the order of adding. Sharing one log is what makes the order between
        // the two kinds of receiver visible.
        if (mitFlaeche) mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log));
    }
    // The log without the surface receiver's lines.
    [[nodiscard]] Log elemente() const {
        Log nur;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a plain test for the prefix.
        for (const auto& zeile : *log)
            if (zeile.rfind("flaeche", 0) != 0) nur.push_back(zeile);
        return nur;
    }
};

TEST(Flaechenempfaenger, HearsFirstAndLeavesTheMovableElementsTheirCalls) {
    // The same gestures run on two separate boards, one without and one with a surface receiver,
    // so a difference in the element lines can come only from that receiver. The point (115, 115)
    // lies in both boxes: the click goes to B, added last, and the drag takes A, added first.
    const auto gesten = [](const std::shared_ptr<Malflaeche>& mal) {
        Zeigergeste geste(mal);
        klick(geste, 115, 115);                 // B is on top: B is clicked
        ziehen(geste, {115, 115}, {150, 160});  // A is grabbed and moved
        klick(geste, 300, 300);                 // empty surface
        ziehen(geste, {300, 300}, {310, 310});  // empty surface
    };
    Zwei ohne(false);
    gesten(ohne.mal);
    Zwei mit(true);
    gesten(mit.mal);
    EXPECT_EQ(mit.elemente(), *ohne.log) << "the elements' receivers hear exactly the same";
    EXPECT_THAT(
        *mit.log,
        ElementsAre("flaeche gedrueckt 115 115 Links", "flaeche losgelassen 115 115 Links",
                    "angeklickt B 110 110", "losgelassen B 110 110",
                    "flaeche gedrueckt 115 115 Links", "flaeche bewegt 116 116 Links",
                    "angeklickt A 100 100", "flaeche bewegt 150 160 Links", "verschoben A 101 101",
                    "flaeche losgelassen 150 160 Links", "losgelassen A 135 145",
                    "flaeche gedrueckt 300 300 Links", "flaeche losgelassen 300 300 Links",
                    "flaeche gedrueckt 300 300 Links", "flaeche bewegt 301 301 Links",
                    "flaeche bewegt 310 310 Links", "flaeche losgelassen 310 310 Links"));
    // The element list is read directly here, so the surface's lock is taken first and held to the
    // end of the test. Index 0 is A, the first one added. Its x is 100 plus the whole way from
    // press to release, 150 - 115 = 35, which includes the small first step.
    auto lock = mit.mal->Sperren();
    EXPECT_EQ(mit.mal->Klickbar[0]->Objekt->GetX(), 135) << "A moved as without the receiver";
}

TEST(Flaechenempfaenger, LostReleaseIsToldAtTheNextEventThatShowsIt) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log));
    Zeigergeste geste(mal);
    geste.Gedrueckt(stand(10, 10, PrimaerKnopf, PrimaerKnopf));
    // The set of held buttons names both, so this press gives no sign of a lost release and the
    // left button stays held.
    geste.Gedrueckt(stand(20, 20, MittelKnopf, PrimaerKnopf | MittelKnopf));
    // The releases never came; a move shows the middle button gone, a press of the left one
    // shows its release lost too.
    geste.Bewegt(stand(30, 30, 0, PrimaerKnopf));
    // The move's set lacks the middle button, so its release is made up at the move's own point,
    // (30, 30), and told before the move itself. The move then names the left button, which is
    // still held.
    EXPECT_FALSE(mal->KnopfGehalten(Mausknopf::Mitte));
    // A press of a button the surface still counts as held means its release was lost. The
    // receiver gets that release first, at the new point (40, 40), and then the press, so presses
    // and releases stay in pairs.
    geste.Gedrueckt(stand(40, 40, PrimaerKnopf, PrimaerKnopf));
    geste.Losgelassen(stand(40, 40, PrimaerKnopf, 0));
    EXPECT_TRUE(mal->KnopfGehalten(Mausknopf::Keiner));
    EXPECT_THAT(*log,
                ElementsAre("flaeche gedrueckt 10 10 Links", "flaeche gedrueckt 20 20 Mitte",
                            "flaeche losgelassen 30 30 Mitte", "flaeche bewegt 30 30 Links",
                            "flaeche losgelassen 40 40 Links", "flaeche gedrueckt 40 40 Links",
                            "flaeche losgelassen 40 40 Links"));
}

TEST(Flaechenempfaenger, ReceiverAddedDuringACallHearsFromTheNextEventOn) {
    auto mal = NewMalflaeche();
    auto log = std::make_shared<Log>();
    auto erster = std::make_shared<Flaechenprotokoll>(log, "erster");
    // Capturing by reference keeps the hook from owning the surface. A copied pointer would form a
    // ring, surface to receiver to hook to surface, and none of them would be freed.
    erster->waehrend = [&] {
        // True during the first move only: the first receiver's line for the second move already
        // makes the size 2, so the second receiver is added once.
        if (log->size() == 1)
            mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log, "zweiter"));
    };
    mal->NeuerFlaechenEmpfaenger(erster);
    // Adding a null receiver must leave no trace: the moves that follow still reach the others.
    mal->NeuerFlaechenEmpfaenger(nullptr);
    mal->ZeigerBewegt({1, 2});
    mal->ZeigerBewegt({3, 4});
    EXPECT_THAT(*log, ElementsAre("erster bewegt 1 2 Keiner", "erster bewegt 3 4 Keiner",
                                  "zweiter bewegt 3 4 Keiner"));
}

TEST(Flaechenempfaenger, BoardTellsThePointUnderThePointerAndTheHeldButtons) {
    // A board without a surface still answers: -1 for the point and no button held, which is why
    // asking for Keiner gives true.
    Wirktafel ohneFlaeche;
    EXPECT_EQ(ohneFlaeche.MausX(), -1);
    EXPECT_FALSE(ohneFlaeche.MausknopfGehalten());
    EXPECT_TRUE(ohneFlaeche.MausknopfGehalten(Mausknopf::Keiner));

    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    EXPECT_EQ(wt.MausX(), -1) << "before the pointer was seen";
    EXPECT_EQ(wt.MausY(), -1);
    wt.Mal->ZeigerBewegt({21, 9});
    EXPECT_EQ(wt.MausX(), 21);
    EXPECT_EQ(wt.MausY(), 9);
    // No event follows the change of zoom, yet the answers change from (21, 9) to (10, 4). The
    // last place is therefore kept in toolkit units and divided by the current zoom at each query.
    wt.Mal->Zoom = 2;  // the same place shows another point now
    EXPECT_EQ(wt.MausX(), 10);
    EXPECT_EQ(wt.MausY(), 4);

    EXPECT_TRUE(wt.MausknopfGehalten(Mausknopf::Keiner));
    wt.Mal->ZeigerGedrueckt({40, 60}, Mausknopf::Rechts);
    EXPECT_EQ(wt.MausX(), 20) << "a press is seen where it is";
    EXPECT_EQ(wt.MausY(), 30);
    EXPECT_TRUE(wt.MausknopfGehalten(Mausknopf::Rechts));
    EXPECT_FALSE(wt.MausknopfGehalten(Mausknopf::Links));
    EXPECT_FALSE(wt.MausknopfGehalten(Mausknopf::Keiner));
    // The button is still held as the pointer leaves, so the place of the release counts although
    // it is off the surface: -8 / 2 gives -4.
    wt.Mal->ZeigerLosgelassen({-8, 0}, Mausknopf::Rechts);
    EXPECT_FALSE(wt.MausknopfGehalten(Mausknopf::Rechts));
    EXPECT_EQ(wt.MausX(), -4) << "a release beyond the surface";
}

TEST(Flaechenempfaenger, EventsReachTheQueueWithPointAndButton) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.Mal->Zoom = 2;
    EXPECT_EQ(wt.NaechstesEreignis().Art, Ereignis::Keins);
    wt.Mal->ZeigerGedrueckt({21, 9}, Mausknopf::Links);
    wt.Mal->ZeigerBewegt({41, 19});
    wt.Mal->ZeigerLosgelassen({41, 19}, Mausknopf::Links);
    struct Erwartet {
        Ereignis::Arten art;
        Ganzzahl x, y;
        Mausknopf knopf;
    };
    // The last row reads once more than there were events. An empty queue answers at once with
    // Keins, zero coordinates and Keiner, as the first read before any event also shows for Art.
    const Erwartet folge[] = {
        {Ereignis::MausGedrueckt, 10, 4, Mausknopf::Links},
        {Ereignis::MausBewegt, 20, 9, Mausknopf::Links},
        {Ereignis::MausLosgelassen, 20, 9, Mausknopf::Links},
        {Ereignis::Keins, 0, 0, Mausknopf::Keiner},
    };
    for (std::size_t i = 0; i < std::size(folge); ++i) {
        const Ereignis e = wt.NaechstesEreignis();
        EXPECT_EQ(e.Art, folge[i].art) << "event " << i;
        EXPECT_EQ(e.X, folge[i].x) << "event " << i;
        EXPECT_EQ(e.Y, folge[i].y) << "event " << i;
        EXPECT_EQ(e.Knopf, folge[i].knopf) << "event " << i;
        EXPECT_THAT(e.Taste, IsEmpty()) << "event " << i;
    }
}

// A window larger than the zoomed matrix (enlarged by the user, or at a zoom below 1) sends
// moves from beyond the 400 by 500 points too. Without a button held they are no moves over the
// surface: neither the receivers nor the queue hear them, and the pointer was not seen there.
TEST(Flaechenempfaenger, MovesWithoutAButtonBeyondTheMatrixAreNotTold) {
    struct Fall {
        float zoom;
        Zeigerereignis wo;
        bool darauf;
    };
    // A point counts as on the surface when its place divided by the zoom and cut towards zero is
    // within 0 to 399 and 0 to 499. So -0.5 still counts, as it is cut to 0, while -1 does not. At
    // zoom 0.5, 199.5 gives 399 and is on, 200 gives 400 and is off; at zoom 2, 799 gives 399 and
    // 800 gives 400.
    const Fall faelle[] = {
        {1, {399.5f, 499.5f}, true}, {1, {400, 10}, false},        {1, {10, 500}, false},
        {1, {-1, 10}, false},        {1, {-0.5f, 10}, true},       {0.5f, {199.5f, 10}, true},
        {0.5f, {200, 10}, false},    {0.5f, {300, 249.5f}, false}, {2, {799, 999}, true},
        {2, {800, 10}, false},
    };
    for (const Fall& f : faelle) {
        Wirktafel wt;
        wt.Mal = NewMalflaeche();
        auto log = std::make_shared<Log>();
        wt.Mal->NeuerFlaechenEmpfaenger(std::make_shared<Flaechenprotokoll>(log));
        wt.Mal->Zoom = f.zoom;
        // Gives the pointer a known last place, so that a move that is not told can be seen to
        // leave it unchanged. The log and the queue are then emptied, and what they hold later
        // comes from the move under test.
        wt.Mal->ZeigerBewegt({20, 20});
        log->clear();
        while (wt.Mal->Ereignisse.Holen()) {
        }
        const Ganzzahl x = abgeschnitten(f.wo.X / f.zoom), y = abgeschnitten(f.wo.Y / f.zoom);
        const std::string wo = "zoom " + std::to_string(f.zoom) + " at (" + std::to_string(f.wo.X) +
                               ", " + std::to_string(f.wo.Y) + ")";
        EXPECT_EQ(wt.Mal->ZeigerDarauf(f.wo, true), f.darauf) << wo;
        // The second argument says whether the pointer is inside the window; when it is false,
        // even points on the matrix are refused.
        EXPECT_FALSE(wt.Mal->ZeigerDarauf(f.wo, false)) << wo << ": outside the window";

        wt.Mal->ZeigerBewegt(f.wo);
        if (f.darauf) {
            EXPECT_THAT(*log, ElementsAre("flaeche bewegt " + std::to_string(x) + " " +
                                          std::to_string(y) + " Keiner"))
                << wo;
            EXPECT_EQ(wt.MausX(), x) << wo;
            EXPECT_TRUE(wt.Mal->Ereignisse.Holen().has_value()) << wo;
        } else {
            EXPECT_THAT(*log, IsEmpty()) << wo;
            // The remembered place is still (20, 20) in toolkit units, which reads as 20, 40 or 10
            // at zoom 1, 0.5 or 2.
            EXPECT_EQ(wt.MausX(), abgeschnitten(20 / f.zoom)) << wo << ": last seen before";
            EXPECT_EQ(wt.MausY(), abgeschnitten(20 / f.zoom)) << wo;
            EXPECT_FALSE(wt.Mal->Ereignisse.Holen().has_value()) << wo;
        }

        // With a button pressed on the surface held, the pointer is followed wherever it goes.
        log->clear();
        // The press lies on the matrix at all three zooms. From then on the same move is told in
        // the rows marked false too, and MausX follows it there.
        wt.Mal->ZeigerGedrueckt({20, 20}, Mausknopf::Links);
        wt.Mal->ZeigerBewegt(f.wo);
        EXPECT_THAT(
            *log,
            ElementsAre("flaeche gedrueckt " + std::to_string(abgeschnitten(20 / f.zoom)) + " " +
                            std::to_string(abgeschnitten(20 / f.zoom)) + " Links",
                        "flaeche bewegt " + std::to_string(x) + " " + std::to_string(y) + " Links"))
            << wo;
        EXPECT_EQ(wt.MausX(), x) << wo;
    }
}

}  // namespace
}  // namespace wirktafel
