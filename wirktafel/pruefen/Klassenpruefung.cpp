// wirktafel-pruefen: checks a whole class's hand-ins with one command.
//
//     wirktafel-pruefen PRUEFUNG.cpp ABGABEN/ [--aus ORDNER] [-j N] [--pruefen_zeit=S]
//                       [--pruefen_budget=S]
//
// ABGABEN holds one entry per learner: a folder with the learner's .cpp files, or a single .cpp
// file; the entry's name is the learner's. The command
//   1. builds one check program per hand-in with CMake and Ninja against the installed kit (the
//      check file once, each hand-in on its own), so that a hand-in that does not compile
//      becomes a row of the report with the compiler's first error message, and the others go on;
//   2. runs the check programs in parallel, N at a time (the machine's cores unless told), each
//      under wirktafel::pruefen_main: every check in a process of its own, with a time per check
//      and a budget per hand-in;
//   3. writes into ORDNER (./pruefbericht unless told):
//        klasse.md, klasse.html   one row per learner, one column per check
//        junit.xml                a test suite per learner, a test case per check
//        abgaben/NAME/bericht.md  each check of the learner, passed or failed with its message,
//                                 and the pictures the checks wrote there (difference pictures);
//                                 protokoll.txt beside it, what the check program printed (with
//                                 its times, so not the same at every run)
//        bau/                     the CMake project and its build
// Each check program runs in abgaben/NAME/, so that pictures a check writes land in the
// learner's folder; WIRKTAFEL_PRUEFUNGEN_ORDNER names the check file's folder, where the kit's
// BildVergleichen also looks for expected pictures given by a relative name.
//
// The reports hold no times and no paths of ORDNER, and are sorted by name: the same hand-ins
// give the same reports at every run. Everything runs with LC_ALL=C, so compiler messages are
// the same whatever the teacher's language settings.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "wirktafel/pruefen/Auszeichnung.h"
#include "wirktafel/pruefen/Kanal.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using wirktafel::pruefen::intern::auszeichnungsText;
using wirktafel::pruefen::intern::kanalFelder;
using wirktafel::pruefen::intern::signalText;

struct Pruefung {
    std::string name;
    std::string art;  // bestanden, gescheitert, uebersprungen
    std::string meldung;
};

struct Abgabe {
    std::string name;
    std::vector<fs::path> dateien;
    fs::path quelle;  // the folder or file in ABGABEN
    std::string ziel;
    bool uebersetzt = false;
    std::string uebersetzungsfehler;
    std::vector<Pruefung> pruefungen;
    std::string laufFehler;  // the check program ran but gave no results
    std::vector<std::string> bilder;
};

std::string inAnfuehrung(const std::string& text) {
    std::string aus = "'";
    for (const char c : text) {
        if (c == '\'') {
            aus += "'\\''";
        } else {
            aus += c;
        }
    }
    return aus + "'";
}

// Runs a shell command with its standard error in its output; returns the output and the status.
std::string ausfuehren(const std::string& befehl, int& status) {
    std::string ausgabe;
    // "e": the pipe is closed in the other commands that run meanwhile, so that each pipe ends
    // when its own command does.
    FILE* const rohr = ::popen((befehl + " 2>&1").c_str(), "re");
    if (rohr == nullptr) {
        status = -1;
        return ausgabe;
    }
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0;)
        ausgabe.append(puffer, n);
    const int roh = ::pclose(rohr);
    status = WIFEXITED(roh) ? WEXITSTATUS(roh) : 128 + (WIFSIGNALED(roh) ? WTERMSIG(roh) : 0);
    return ausgabe;
}

std::string ersetzen(std::string text, const std::string& was, const std::string& durch) {
    if (was.empty()) return text;
    for (std::size_t i = text.find(was); i != std::string::npos;
         i = text.find(was, i + durch.size()))
        text.replace(i, was.size(), durch);
    return text;
}

std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::istringstream ein(text);
    for (std::string zeile; std::getline(ein, zeile);) z.push_back(zeile);
    return z;
}

// The compiler's or linker's first error in a build's output: its line, the lines that say
// where it arose (in function, included from), and its excerpt of the source.
std::string ersterFehler(const std::string& ausgabe) {
    const std::vector<std::string> z = zeilen(ausgabe);
    const auto istFehler = [](const std::string& l) {
        return l.find(": error:") != std::string::npos ||
               l.find(": fatal error:") != std::string::npos ||
               l.find("undefined reference to") != std::string::npos ||
               l.find("multiple definition of") != std::string::npos;
    };
    const auto istVorspann = [](const std::string& l) {
        return l.find(": In function") != std::string::npos ||
               l.find(": In member function") != std::string::npos ||
               l.find(": In lambda function") != std::string::npos ||
               l.find(": In instantiation of") != std::string::npos ||
               l.find("required from") != std::string::npos ||
               l.find(": in function") != std::string::npos ||
               l.starts_with("In file included from") || l.starts_with("                 from ");
    };
    const auto istAuszug = [](const std::string& l) {
        if (l.empty()) return false;
        if (l[0] != ' ') return false;
        return l.find(" | ") != std::string::npos || l.find(" |") != std::string::npos;
    };
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (!istFehler(z[i])) continue;
        std::size_t anfang = i;
        while (anfang > 0 && istVorspann(z[anfang - 1])) --anfang;
        std::size_t ende = i + 1;
        while (ende < z.size() && istAuszug(z[ende])) ++ende;
        std::string text;
        for (std::size_t k = anfang; k < ende; ++k) text += z[k] + "\n";
        return text;
    }
    // No line the pattern knows: the end of the output, where the build said why it stopped.
    std::string text;
    const std::size_t anfang = z.size() > 20 ? z.size() - 20 : 0;
    for (std::size_t k = anfang; k < z.size(); ++k) text += z[k] + "\n";
    return text;
}

std::vector<Abgabe> abgabenFinden(const fs::path& ordner) {
    std::vector<Abgabe> abgaben;
    for (const fs::directory_entry& e : fs::directory_iterator(ordner)) {
        Abgabe a;
        a.quelle = fs::absolute(e.path());
        if (e.is_directory()) {
            a.name = e.path().filename().string();
            for (const fs::directory_entry& d : fs::directory_iterator(e.path())) {
                if (d.is_regular_file() && d.path().extension() == ".cpp")
                    a.dateien.push_back(fs::absolute(d.path()));
            }
            std::sort(a.dateien.begin(), a.dateien.end());
        } else if (e.is_regular_file() && e.path().extension() == ".cpp") {
            a.name = e.path().stem().string();
            a.dateien.push_back(fs::absolute(e.path()));
        } else {
            continue;
        }
        if (a.name.empty() || a.name[0] == '.') continue;
        abgaben.push_back(std::move(a));
    }
    std::sort(abgaben.begin(), abgaben.end(),
              [](const Abgabe& x, const Abgabe& y) { return x.name < y.name; });
    for (std::size_t i = 0; i < abgaben.size(); ++i)
        abgaben[i].ziel = "abgabe_" + std::to_string(i + 1);
    return abgaben;
}

std::string cmakeText(const fs::path& p) {
    std::string t = p.generic_string();
    return "\"" + ersetzen(ersetzen(t, "\\", "\\\\"), "\"", "\\\"") + "\"";
}

void projektSchreiben(const fs::path& bau, const fs::path& pruefung,
                      const std::vector<Abgabe>& abgaben) {
    std::ofstream aus(bau / "CMakeLists.txt");
    aus << "# Made by wirktafel-pruefen: one check program per hand-in.\n"
        << "cmake_minimum_required(VERSION 3.22)\n"
        << "project(klasse LANGUAGES CXX)\n"
        << "set(CMAKE_CXX_STANDARD 20)\n"
        << "find_package(wirktafel REQUIRED)\n"
        << "add_library(pruefungen OBJECT " << cmakeText(pruefung) << ")\n"
        << "target_link_libraries(pruefungen PRIVATE wirktafel::pruefen_main "
           "wirktafel::einUndAusgabe)\n";
    for (const Abgabe& a : abgaben) {
        aus << "\n# " << a.name << "\n"
            << "add_executable(" << a.ziel << " $<TARGET_OBJECTS:pruefungen>)\n"
            << "wirktafel_pruefling(" << a.ziel;
        for (const fs::path& d : a.dateien) aus << " " << cmakeText(d);
        aus << ")\n";
        if (fs::is_directory(a.quelle))
            aus << "target_include_directories(" << a.ziel << " PRIVATE " << cmakeText(a.quelle)
                << ")\n";
        aus << "target_link_libraries(" << a.ziel
            << " PRIVATE wirktafel::pruefen_main wirktafel::einUndAusgabe)\n";
    }
}

// A file name as part of a link: blanks and other bytes outside plain names encoded.
std::string verweis(const std::string& name) {
    static const char* const ziffern = "0123456789ABCDEF";
    std::string aus;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '-' || c == '_' || c == '.' || c == '/' || b >= 0x80) {
            aus += c;
        } else {
            aus += '%';
            aus += ziffern[b >> 4];
            aus += ziffern[b & 15];
        }
    }
    return aus;
}

// Text for a cell of a Markdown table: one line, no column bar.
std::string mdZelle(const std::string& t) {
    std::string aus;
    for (const char c : t) {
        if (c == '|') {
            aus += "\\|";
        } else if (c == '\n') {
            aus += "<br>";
        } else {
            aus += c;
        }
    }
    return aus;
}

// The checks of the class, in the order the first hand-in that ran lists them, then any others.
std::vector<std::string> alleNamen(const std::vector<Abgabe>& abgaben) {
    std::vector<std::string> namen;
    for (const Abgabe& a : abgaben) {
        for (const Pruefung& p : a.pruefungen) {
            if (std::find(namen.begin(), namen.end(), p.name) == namen.end())
                namen.push_back(p.name);
        }
    }
    return namen;
}

const Pruefung* finden(const Abgabe& a, const std::string& name) {
    for (const Pruefung& p : a.pruefungen) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::size_t bestanden(const Abgabe& a) {
    return static_cast<std::size_t>(
        std::count_if(a.pruefungen.begin(), a.pruefungen.end(),
                      [](const Pruefung& p) { return p.art != "gescheitert"; }));
}

std::string zusammenfassung(const Abgabe& a) {
    if (!a.uebersetzt) return "übersetzt nicht";
    if (!a.laufFehler.empty()) return "Prüfprogramm lief nicht";
    return std::to_string(bestanden(a)) + " von " + std::to_string(a.pruefungen.size()) +
           " bestanden";
}

std::string zeichen(const Pruefung* p) {
    if (p == nullptr) return "–";
    if (p->art == "gescheitert") return "✘";
    if (p->art == "uebersprungen") return "übersprungen";
    return "✔";
}

void berichtSchreiben(const fs::path& ordner, const Abgabe& a) {
    std::ofstream aus(ordner / "bericht.md");
    aus << "# Bericht: " << a.name << "\n\n"
        << "Ergebnis: " << zusammenfassung(a) << ".\n\n";
    if (!a.uebersetzt) {
        aus << "Die Abgabe lässt sich nicht übersetzen. Die erste Fehlermeldung des "
               "Compilers:\n\n```\n"
            << a.uebersetzungsfehler << "```\n";
        return;
    }
    if (!a.laufFehler.empty()) {
        aus << "Das Prüfprogramm lief nicht bis zu den Prüfungen:\n\n```\n"
            << a.laufFehler << "\n```\n";
        return;
    }
    aus << "| Prüfung | Ergebnis | Meldung |\n|---|---|---|\n";
    for (const Pruefung& p : a.pruefungen) {
        const std::string ergebnis = p.art == "gescheitert"     ? "✘ gescheitert"
                                     : p.art == "uebersprungen" ? "übersprungen"
                                                                : "✔ bestanden";
        aus << "| " << mdZelle(p.name) << " | " << ergebnis << " | " << mdZelle(p.meldung)
            << " |\n";
    }
    if (!a.bilder.empty()) {
        aus << "\nBilder, die die Prüfungen geschrieben haben (rot: nur auf der Fläche, blau: nur "
               "im "
               "erwarteten Bild, schwarz: in beiden):\n\n";
        for (const std::string& b : a.bilder) aus << "- [" << b << "](" << verweis(b) << ")\n";
    }
}

void klasseSchreiben(const fs::path& aus, const std::vector<Abgabe>& abgaben) {
    const std::vector<std::string> namen = alleNamen(abgaben);
    {
        std::ofstream md(aus / "klasse.md");
        md << "# Klassenübersicht\n\n"
           << abgaben.size() << " Abgaben, " << namen.size()
           << " Prüfungen. ✔ bestanden, ✘ gescheitert, – nicht gelaufen.\n\n| Abgabe | Ergebnis |";
        for (const std::string& n : namen) md << " " << mdZelle(n) << " |";
        md << "\n|---|---|";
        for (std::size_t i = 0; i < namen.size(); ++i) md << "---|";
        md << "\n";
        for (const Abgabe& a : abgaben) {
            md << "| [" << mdZelle(a.name) << "](" << verweis("abgaben/" + a.name + "/bericht.md")
               << ") | " << zusammenfassung(a) << " |";
            for (const std::string& n : namen) md << " " << zeichen(finden(a, n)) << " |";
            md << "\n";
        }
    }
    std::ofstream h(aus / "klasse.html");
    h << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Klassenübersicht</title>\n<style>\n"
      << "table { border-collapse: collapse; } td, th { border: 1px solid #888; padding: 2px 6px; "
         "}\n"
      << ".ja { background: #d7f5d7; } .nein { background: #f8d0d0; } .nichts { background: #eee; "
         "}\n"
      << "</style>\n</head>\n<body>\n<h1>Klassenübersicht</h1>\n<p>" << abgaben.size()
      << " Abgaben, " << namen.size()
      << " Prüfungen.</p>\n<table>\n<tr><th>Abgabe</th><th>Ergebnis</th>";
    for (const std::string& n : namen) h << "<th>" << auszeichnungsText(n) << "</th>";
    h << "</tr>\n";
    for (const Abgabe& a : abgaben) {
        h << "<tr><td><a href=\"" << auszeichnungsText(verweis("abgaben/" + a.name + "/bericht.md"))
          << "\">" << auszeichnungsText(a.name) << "</a></td><td>"
          << auszeichnungsText(zusammenfassung(a)) << "</td>";
        for (const std::string& n : namen) {
            const Pruefung* p = finden(a, n);
            const char* klasse = p == nullptr ? "nichts" : p->art == "gescheitert" ? "nein" : "ja";
            h << "<td class=\"" << klasse << "\" title=\"" << auszeichnungsText(p ? p->meldung : "")
              << "\">" << auszeichnungsText(zeichen(p)) << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n</body>\n</html>\n";
}

void junitSchreiben(const fs::path& aus, const std::vector<Abgabe>& abgaben) {
    std::ofstream x(aus / "junit.xml");
    std::size_t alle = 0, gescheitert = 0;
    for (const Abgabe& a : abgaben) {
        if (!a.uebersetzt || !a.laufFehler.empty()) {
            ++alle;
            ++gescheitert;
            continue;
        }
        alle += a.pruefungen.size();
        gescheitert += a.pruefungen.size() - bestanden(a);
    }
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"Klasse\" tests=\"" << alle
      << "\" failures=\"" << gescheitert << "\">\n";
    for (const Abgabe& a : abgaben) {
        if (!a.uebersetzt || !a.laufFehler.empty()) {
            const std::string text = !a.uebersetzt ? a.uebersetzungsfehler : a.laufFehler;
            const char* const fall = !a.uebersetzt ? "Uebersetzen" : "Starten";
            x << "  <testsuite name=\"" << auszeichnungsText(a.name)
              << "\" tests=\"1\" failures=\"1\">\n"
              << "    <testcase name=\"" << fall << "\" classname=\"" << auszeichnungsText(a.name)
              << "\">\n"
              << "      <failure message=\"" << auszeichnungsText(zusammenfassung(a)) << "\">"
              << auszeichnungsText(text) << "</failure>\n    </testcase>\n  </testsuite>\n";
            continue;
        }
        x << "  <testsuite name=\"" << auszeichnungsText(a.name) << "\" tests=\""
          << a.pruefungen.size() << "\" failures=\"" << a.pruefungen.size() - bestanden(a)
          << "\">\n";
        for (const Pruefung& p : a.pruefungen) {
            x << "    <testcase name=\"" << auszeichnungsText(p.name) << "\" classname=\""
              << auszeichnungsText(a.name) << "\">\n";
            if (p.art == "gescheitert")
                x << "      <failure message=\""
                  << auszeichnungsText(p.meldung.substr(0, p.meldung.find('\n'))) << "\">"
                  << auszeichnungsText(p.meldung) << "</failure>\n";
            if (p.art == "uebersprungen") x << "      <skipped/>\n";
            x << "    </testcase>\n";
        }
        x << "  </testsuite>\n";
    }
    x << "</testsuites>\n";
}

fs::path eigenerOrdner(const char* argv0) {
    std::error_code f;
#if defined(__linux__)
    const fs::path selbst = fs::read_symlink("/proc/self/exe", f);
    if (!f) return selbst.parent_path();
#endif
    return fs::absolute(argv0).parent_path();
}

int hilfe() {
    std::cerr << "Aufruf: wirktafel-pruefen PRUEFUNG.cpp ABGABEN/ [--aus ORDNER] [-j N]\n"
                 "                         [--pruefen_zeit=SEKUNDEN] [--pruefen_budget=SEKUNDEN]\n"
                 "                         [--kit PRAEFIX]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> frei;
    fs::path aus = "pruefbericht";
    unsigned parallel = std::max(1u, std::thread::hardware_concurrency());
    std::string grenzen;
    fs::path kit = eigenerOrdner(argv[0]).parent_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--aus" && i + 1 < argc) {
            aus = argv[++i];
        } else if (a == "-j" && i + 1 < argc) {
            parallel = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (a == "--kit" && i + 1 < argc) {
            kit = argv[++i];
        } else if (a.starts_with("--pruefen_zeit=") || a.starts_with("--pruefen_budget=")) {
            grenzen += " " + inAnfuehrung(a);
        } else if (a == "-h" || a == "--help") {
            return hilfe();
        } else {
            frei.push_back(a);
        }
    }
    if (frei.size() != 2) return hilfe();
    const fs::path pruefung = fs::absolute(frei[0]);
    const fs::path abgabenOrdner = fs::absolute(frei[1]);
    if (!fs::is_regular_file(pruefung)) {
        std::cerr << "wirktafel-pruefen: die Prüfung " << pruefung.string() << " gibt es nicht.\n";
        return 2;
    }
    if (!fs::is_directory(abgabenOrdner)) {
        std::cerr << "wirktafel-pruefen: den Ordner " << abgabenOrdner.string()
                  << " gibt es nicht.\n";
        return 2;
    }
    ::setenv("LC_ALL", "C", 1);
    ::setenv("WIRKTAFEL_PRUEFUNGEN_ORDNER", pruefung.parent_path().c_str(), 1);
    aus = fs::absolute(aus);
    std::vector<Abgabe> abgaben = abgabenFinden(abgabenOrdner);
    std::cout << "==> " << abgaben.size() << " Abgaben in " << abgabenOrdner.string() << "\n"
              << std::flush;

    // The reports of an earlier run go; its build stays, so that unchanged files need no
    // compiling again.
    fs::remove_all(aus / "abgaben");
    const fs::path bau = aus / "bau";
    fs::create_directories(bau);
    projektSchreiben(bau, pruefung, abgaben);
    const fs::path bauErgebnis = bau / "build";
    int status = 0;
    std::cout << "==> CMake für die Klasse\n" << std::flush;
    const std::string konfiguriert = ausfuehren(
        "cmake -S " + inAnfuehrung(bau.string()) + " -B " + inAnfuehrung(bauErgebnis.string()) +
            " -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=" +
            inAnfuehrung(kit.string()),
        status);
    if (status != 0) {
        std::cerr << "wirktafel-pruefen: CMake fand den Prüfstand nicht (--kit PRAEFIX?):\n"
                  << konfiguriert;
        return 2;
    }
    const std::string bauBefehl = "cmake --build " + inAnfuehrung(bauErgebnis.string());
    std::cout << "==> die Prüfung übersetzen\n" << std::flush;
    const std::string pruefungGebaut = ausfuehren(bauBefehl + " --target pruefungen", status);
    if (status != 0) {
        std::cerr << "wirktafel-pruefen: die Prüfung selbst lässt sich nicht übersetzen:\n"
                  << ersterFehler(pruefungGebaut);
        return 2;
    }
    std::cout << "==> die Abgaben übersetzen, " << parallel << " zugleich\n" << std::flush;
    // A check program left from an earlier run must not stand for a hand-in that no longer
    // compiles.
    for (const Abgabe& a : abgaben) fs::remove(bauErgebnis / a.ziel);
    ausfuehren(bauBefehl + " -j " + std::to_string(parallel) + " -- -k 0", status);
    for (Abgabe& a : abgaben) {
        a.uebersetzt = fs::exists(bauErgebnis / a.ziel);
        if (a.uebersetzt) continue;
        const std::string ausgabe = ausfuehren(bauBefehl + " --target " + a.ziel, status);
        std::string fehler = ersterFehler(ausgabe);
        fehler = ersetzen(fehler, abgabenOrdner.string() + "/", "");
        fehler = ersetzen(fehler, bauErgebnis.string() + "/", "");
        a.uebersetzungsfehler = fehler;
    }

    std::cout << "==> prüfen, " << parallel << " Abgaben zugleich\n" << std::flush;
    std::atomic<std::size_t> naechste{0};
    const auto arbeiten = [&] {
        for (std::size_t i; (i = naechste++) < abgaben.size();) {
            Abgabe& a = abgaben[i];
            if (!a.uebersetzt) continue;
            const fs::path ordner = aus / "abgaben" / a.name;
            // Nothing of an earlier run stays: its pictures would be reported as this run's.
            fs::remove_all(ordner);
            fs::create_directories(ordner);
            const fs::path ergebnis = ordner / "ergebnisse.txt";
            int s = 0;
            const std::string ausgabe = ausfuehren(
                "cd " + inAnfuehrung(ordner.string()) + " && " +
                    inAnfuehrung((bauErgebnis / a.ziel).string()) + grenzen +
                    " --pruefen_ergebnis=" + inAnfuehrung(ergebnis.string()) + " </dev/null",
                s);
            {
                std::ofstream protokoll(ordner / "protokoll.txt");
                protokoll << ausgabe;
            }
            std::ifstream ein(ergebnis);
            for (std::string zeile; std::getline(ein, zeile);) {
                const auto f = kanalFelder(zeile);
                if (f.size() == 4 && f[0] == "pruefung") a.pruefungen.push_back({f[1], f[2], f[3]});
            }
            if (!fs::exists(ergebnis)) {
                // Before any check ran: in a global object's constructor, which runs before main
                // in every process of the program, say.
                if (s > 128) {
                    a.laufFehler = "Das Programm ist schon beim Start abgestürzt (" +
                                   signalText(s - 128) + "), bevor eine Prüfung lief.";
                } else {
                    const std::vector<std::string> z = zeilen(ausgabe);
                    std::string rest;
                    for (std::size_t k = z.size() > 10 ? z.size() - 10 : 0; k < z.size(); ++k)
                        rest += z[k] + "\n";
                    a.laufFehler = "Das Prüfprogramm endete mit Status " + std::to_string(s) +
                                   ", bevor eine Prüfung lief:\n" + rest;
                }
            }
        }
    };
    std::vector<std::thread> arbeiter;
    for (unsigned k = 0; k < parallel; ++k) arbeiter.emplace_back(arbeiten);
    for (std::thread& t : arbeiter) t.join();

    for (Abgabe& a : abgaben) {
        const fs::path ordner = aus / "abgaben" / a.name;
        if (!a.uebersetzt) fs::remove_all(ordner);
        fs::create_directories(ordner);
        if (fs::is_directory(ordner)) {
            for (const fs::directory_entry& e : fs::directory_iterator(ordner)) {
                if (e.path().extension() == ".png")
                    a.bilder.push_back(e.path().filename().string());
            }
        }
        std::sort(a.bilder.begin(), a.bilder.end());
        for (Pruefung& p : a.pruefungen) p.meldung = ersetzen(p.meldung, ordner.string() + "/", "");
        berichtSchreiben(ordner, a);
    }
    klasseSchreiben(aus, abgaben);
    junitSchreiben(aus, abgaben);
    std::size_t alleBestanden = 0;
    for (const Abgabe& a : abgaben) {
        const bool gut =
            a.uebersetzt && a.laufFehler.empty() && bestanden(a) == a.pruefungen.size();
        alleBestanden += gut;
        std::cout << "    " << a.name << ": " << zusammenfassung(a) << "\n";
    }
    std::cout << "==> " << alleBestanden << " von " << abgaben.size()
              << " Abgaben bestehen alles. Bericht: " << (aus / "klasse.md").string() << "\n";
    return 0;
}
