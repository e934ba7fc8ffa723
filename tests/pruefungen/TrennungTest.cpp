// Runs the check programs of FeindlichPruefung.cpp, one per hand-in of feindlich/, and reads
// what their main (wirktafel::pruefen_main) reports per check: the hand-in's crash, abort,
// exit(), stack overflow or endless loop fails that check with a German message naming the
// check's operation, and the next check still runs and passes.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wirktafel/pruefen/Kanal.h"

namespace {

using testing::HasSubstr;
using wirktafel::pruefen::intern::kanalFelder;

struct Pruefung {
    std::string name, art, meldung;
};

// Runs the check program of the hand-in abgabe and returns its results.
std::vector<Pruefung> ausfuehren(const std::string& abgabe, int& status) {
    const std::filesystem::path ordner = std::filesystem::path(PRUEFPROGRAMME) / "ergebnisse";
    std::filesystem::create_directories(ordner);
    const std::string datei = (ordner / (abgabe + ".txt")).string();
    std::filesystem::remove(datei);
    const std::string befehl = std::string(PRUEFPROGRAMME) + "/feindlich_" + abgabe +
                               " --pruefen_zeit=3 --pruefen_ergebnis=" + datei + " >" +
                               (ordner / (abgabe + ".log")).string() + " 2>&1";
    status = std::system(befehl.c_str());
    std::vector<Pruefung> ergebnisse;
    std::ifstream ein(datei);
    for (std::string zeile; std::getline(ein, zeile);) {
        const auto f = kanalFelder(zeile);
        if (f.size() == 4 && f[0] == "pruefung") ergebnisse.push_back({f[1], f[2], f[3]});
    }
    return ergebnisse;
}

TEST(Trennung, EachHandInFailsItsCheckWithWhatHappenedAndTheNextCheckStillRuns) {
    struct Fall {
        const char* abgabe;
        const char* art;
        std::vector<const char*> meldung;
    };
    const std::vector<Fall> faelle{
        {"richtig", "bestanden", {}},
        {"argumente", "bestanden", {}},
        {"eingabe", "bestanden", {}},
        {"speicherzugriff",
         "gescheitert",
         {"Das Programm ist abgestürzt (", "nach Laufen (FeindlichPruefung.cpp:15"}},
        {"abbruch", "gescheitert", {"abgestürzt (abort()", "nach Laufen"}},
        {"beenden", "gescheitert", {"mit exit(3) beendet", "nach Laufen"}},
        {"stapel", "gescheitert", {"abgestürzt (", "Stapelüberlauf", "nach Laufen"}},
        {"endlos", "gescheitert", {"nach 3 s echter Zeit abgebrochen", "nach Laufen"}},
        {"gabel", "gescheitert", {"FeindlichPruefung.cpp:15: ", "fork()"}},
        {"faden", "gescheitert", {"FeindlichPruefung.cpp:15: ", "eigenen Thread"}},
    };
    for (const Fall& fall : faelle) {
        int status = 0;
        const std::vector<Pruefung> ergebnisse = ausfuehren(fall.abgabe, status);
        ASSERT_EQ(ergebnisse.size(), 2u) << fall.abgabe;
        EXPECT_EQ(ergebnisse[0].name, "Abgabe.LaeuftUndEndetMitNull") << fall.abgabe;
        EXPECT_EQ(ergebnisse[0].art, fall.art) << fall.abgabe << ": " << ergebnisse[0].meldung;
        for (const char* teil : fall.meldung)
            EXPECT_THAT(ergebnisse[0].meldung, HasSubstr(teil)) << fall.abgabe;
        EXPECT_EQ(ergebnisse[1].name, "Abgabe.WartetVorDemStart") << fall.abgabe;
        EXPECT_EQ(ergebnisse[1].art, "bestanden") << fall.abgabe << ": " << ergebnisse[1].meldung;
        EXPECT_EQ(status == 0, std::string(fall.art) == "bestanden") << fall.abgabe;
    }
}

}  // namespace
