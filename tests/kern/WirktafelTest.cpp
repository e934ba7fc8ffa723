#include "wirktafel/Wirktafel.h"

#include <gmock/gmock.h>

#include <limits>
#include <mutex>

#include "wirktafel/Zufallsgenerator.h"

namespace wirktafel {
namespace {

class Knopf : public KnopfAnbindung {
public:
    void SetzeText(const std::string& t) override { text = t; }
    [[nodiscard]] std::string Text() const override { return text; }
    std::string text = "Wirktafel";
};

TEST(Wirktafel, TextLineShowsAtMost23Bytes) {
    struct Fall {
        std::string text, angezeigt;
    };
    const std::string drei = "abcdefghijklmnopqrstuvw";  // 23 bytes
    const Fall faelle[] = {
        {"", ""},
        {drei, drei},
        {drei + "x", drei},
        {drei + "xyz", drei},
        // The cut counts bytes: a two-byte character at bytes 23 and 24 loses its second byte.
        {drei.substr(0, 22) + "\xc3\xbc" "z", drei.substr(0, 22) + "\xc3"},
        {"zuletzt K1 an 120 345", "zuletzt K1 an 120 345"},
    };
    for (const Fall& f : faelle) {
        Wirktafel wt;
        auto knopf = std::make_shared<Knopf>();
        wt.LabelText = knopf;
        wt.TextZeigen(f.text);
        EXPECT_EQ(knopf->text, f.angezeigt) << "text \"" << f.text << "\"";
    }
}

TEST(Wirktafel, TextFormIsAlwaysTheSame) {
    Wirktafel a, b;
    EXPECT_EQ(a.String(), "String WT ");
    EXPECT_EQ(b.String(), "String WT ");
}

TEST(Wirktafel, PassesFiguresOnToItsSurface) {
    Wirktafel wt;
    wt.Mal = NewMalflaeche();
    wt.NeuesRechteck(1, 2, 3, 4);
    wt.NeueLinie(10, 10, 5, 20);
    wt.NeuerKreisInteraktiv(nullptr, "ohne Empfaenger", 1, 1, 1);
    ASSERT_EQ(wt.Mal->Objekte.size(), 2u);
    EXPECT_EQ(wt.Mal->Objekte[0]->String(), "Rechteck: 1 2 3 4");
    EXPECT_EQ(wt.Mal->Objekte[1]->String(), "Linie: 10 10 -5 10");
    EXPECT_TRUE(wt.Mal->Klickbar.empty());
}

TEST(Zufall, UnitNumbersLieInZeroToBelowOne) {
    EXPECT_EQ(alsEinheitsZahl(0), 0.0f);
    const float groesste = alsEinheitsZahl(std::numeric_limits<std::uint64_t>::max());
    EXPECT_LT(groesste, 1.0f);
    EXPECT_EQ(groesste, 1.0f - 0x1p-24f);
}

TEST(Zufall, RangeEndIsNeverReached) {
    const float groesste = alsEinheitsZahl(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(zufallImBereich(groesste, 30, 400), 399);
    EXPECT_EQ(zufallImBereich(groesste, 30, 300), 299);
    EXPECT_EQ(zufallImBereich(0.0f, 30, 400), 30);
    EXPECT_EQ(zufallImBereich(0.5f, 30, 300), 165);
    // Extreme bounds give the nearest representable whole number, never undefined behaviour.
    EXPECT_EQ(zufallImBereich(groesste, 0, std::numeric_limits<Ganzzahl>::max()),
              static_cast<Ganzzahl>(groesste * 0x1p63f));

    zufallSaeen(1);
    Wirktafel wt;
    for (int i = 0; i < 100000; ++i) {
        const Ganzzahl z = wt.Zufall(30, 400);
        ASSERT_GE(z, 30);
        ASSERT_LT(z, 400);
    }
}

TEST(Zufall, SameSeedGivesSameSequence) {
    zufallSaeen(42);
    std::vector<float> erste;
    for (int i = 0; i < 5; ++i) erste.push_back(zufallsZahl());
    zufallSaeen(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zufallsZahl(), erste[static_cast<std::size_t>(i)]) << i;
}

}  // namespace
}  // namespace wirktafel
