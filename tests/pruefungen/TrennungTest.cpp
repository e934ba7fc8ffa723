// Runs the check programs of FeindlichPruefung.cpp, one per hand-in of feindlich/, and reads
// what their main (wirktafel::pruefen_main) reports per check: the hand-in's crash, abort,
// exit(), stack overflow or endless loop fails that check with a German message naming the
// check's operation, and the next check still runs and passes.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/pruefen/Auszeichnung.h"
#include "wirktafel/pruefen/Kanal.h"

namespace {

using testing::HasSubstr;
using wirktafel::pruefen::intern::auszeichnungsText;
using wirktafel::pruefen::intern::kanalFelder;

struct Pruefung {
    std::string name, art, meldung;
};

const std::filesystem::path ordner = std::filesystem::path(PRUEFPROGRAMME) / "ergebnisse";

std::string lesen(const std::filesystem::path& datei) {
    std::ifstream ein(datei);
    return std::string(std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>());
}

// Runs the check program of the hand-in abgabe with the arguments given and returns its
// results; what it printed is in ordner/NAME.log.
std::vector<Pruefung> ausfuehren(const std::string& abgabe, int& status,
                                 const std::string& argumente = "--pruefen_zeit=3",
                                 const std::string& name = "") {
    const std::string datei_ = name.empty() ? abgabe : name;
    std::filesystem::create_directories(ordner);
    const std::string datei = (ordner / (datei_ + ".txt")).string();
    std::filesystem::remove(datei);
    const std::string befehl = std::string(PRUEFPROGRAMME) + "/feindlich_" + abgabe + " " +
                               argumente + " --pruefen_ergebnis=" + datei + " >" +
                               (ordner / (datei_ + ".log")).string() + " 2>&1";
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
        {"empfaenger",
         "gescheitert",
         {"FeindlichPruefung.cpp:16: Das Programm hat eine Ausnahme nicht gefangen: \"Fehler: "
          "Taste A kenne ich nicht\" steht in der Textzeile",
          "Status 1"}},
        // A copy made past the kit waits for ever and holds the output open: the run ends all
        // the same, since the check's whole process group ends with it.
        {"rohgabel", "bestanden", {}},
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

// The budget of a hand-in bounds all its checks together: the check running when it is spent is
// stopped, and those after it are not run.
TEST(Trennung, TheBudgetOfAHandInEndsItsChecks) {
    int status = 0;
    const std::vector<Pruefung> ergebnisse =
        ausfuehren("endlos", status, "--pruefen_zeit=30 --pruefen_budget=2", "endlos-budget");
    ASSERT_EQ(ergebnisse.size(), 2u);
    EXPECT_EQ(ergebnisse[0].art, "gescheitert");
    EXPECT_THAT(ergebnisse[0].meldung,
                HasSubstr("Das Zeitbudget der Abgabe (2 s) ist aufgebraucht: die Prüfung ist "
                          "abgebrochen worden, nach Laufen (FeindlichPruefung.cpp:15"));
    EXPECT_EQ(ergebnisse[1].art, "gescheitert");
    EXPECT_EQ(ergebnisse[1].meldung,
              "Nicht ausgeführt: das Zeitbudget der Abgabe (2 s) ist aufgebraucht.");
    EXPECT_NE(status, 0);
}

// What the runner prints and its JUnit report: the failure at the check's line, in German.
TEST(Trennung, FailuresArePrintedAtTheChecksLineAndInTheJUnitReport) {
    const std::string xml = (ordner / "gabel.xml").string();
    int status = 0;
    ausfuehren("gabel", status, "--gtest_output=xml:" + xml, "gabel-xml");
    const std::string ausgabe = lesen(ordner / "gabel-xml.log");
    EXPECT_THAT(ausgabe,
                HasSubstr("FeindlichPruefung.cpp:15: Fehler\nDas Programm hat mit fork()"));
    EXPECT_THAT(ausgabe, HasSubstr("[ GESCHEITERT ] Abgabe.LaeuftUndEndetMitNull"));
    EXPECT_THAT(ausgabe, HasSubstr("[  BESTANDEN ] Abgabe.WartetVorDemStart"));
    EXPECT_THAT(ausgabe, testing::Not(HasSubstr("unknown file")));
    const std::string bericht = lesen(xml);
    EXPECT_THAT(bericht, HasSubstr("<testsuites tests=\"2\" failures=\"1\""));
    EXPECT_THAT(bericht,
                HasSubstr("<testcase name=\"LaeuftUndEndetMitNull\" classname=\"Abgabe\">"));
    EXPECT_THAT(
        bericht,
        HasSubstr("<failure message=\"FeindlichPruefung.cpp:15: Das Programm hat mit fork()"));
}

// A learner's message can hold any bytes; in the JUnit report and the class overview it stays
// text: markup characters escaped, control characters that XML does not allow as spaces, UTF-8
// and line ends as they are.
TEST(Trennung, MessagesInTheReportsStayText) {
    const struct {
        std::string_view ein, aus;
    } faelle[] = {
        {"a < b && c > \"d\" 'e'", "a &lt; b &amp;&amp; c &gt; &quot;d&quot; &#39;e&#39;"},
        {"&amp;", "&amp;amp;"},
        {std::string_view("x\0y\x1b[31m\x7f", 9), "x y [31m\x7f"},
        {"Zeile 1\nGröße\t2", "Zeile 1\nGröße\t2"},
        {"", ""},
    };
    for (const auto& fall : faelle) EXPECT_EQ(auszeichnungsText(fall.ein), fall.aus) << fall.ein;
}

// The same hand-in gives the same results at every run, crash messages included.
TEST(Trennung, ResultsAreTheSameAtEveryRun) {
    for (const char* abgabe : {"speicherzugriff", "beenden", "faden"}) {
        int status = 0;
        ausfuehren(abgabe, status, "--pruefen_zeit=3", std::string(abgabe) + "-1");
        ausfuehren(abgabe, status, "--pruefen_zeit=3", std::string(abgabe) + "-2");
        const std::string erste = lesen(ordner / (std::string(abgabe) + "-1.txt"));
        EXPECT_FALSE(erste.empty()) << abgabe;
        EXPECT_EQ(erste, lesen(ordner / (std::string(abgabe) + "-2.txt"))) << abgabe;
    }
}

// A hand-in that crashes before main, in a global object's constructor, crashes every process of
// its check program, the one that runs the checks too: no check runs, and the program dies of the
// signal, for the class runner to report.
TEST(Trennung, AHandInThatCrashesBeforeMainEndsItsCheckProgram) {
    int status = 0;
    EXPECT_TRUE(ausfuehren("beimstart", status).empty());
    ASSERT_TRUE(WIFEXITED(status));
    // The shell's status of a program that a signal ended; the sanitizers, where they are built
    // in, catch the fault and end the program with status 1 instead.
    const std::string log = lesen(ordner / "beimstart.log");
    const bool sanitizer = log.find("AddressSanitizer: SEGV") != std::string::npos ||
                           log.find("runtime error: store to null pointer") != std::string::npos;
    EXPECT_EQ(WEXITSTATUS(status), sanitizer ? 1 : 128 + SIGSEGV);
}

}  // namespace
