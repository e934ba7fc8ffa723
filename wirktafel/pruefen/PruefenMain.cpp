// The main of a check program in GoogleTest (wirktafel::pruefen_main, in place of
// GTest::gtest_main): runs every check in a process of its own, so that a learner's program
// that crashes, aborts, calls exit() or loops without end fails that one check with a German
// message and every other check still runs.
//
//     build/pruefung                          every check, each in a process of its own
//     build/pruefung --pruefen_zeit=10        at most 10 s of real time per check (30 unless set)
//     build/pruefung --pruefen_budget=60      at most 60 s for all checks together (120 unless set)
//     build/pruefung --gtest_output=xml:b.xml a JUnit report as well
//     build/pruefung --pruefen_ergebnis=DATEI one record per check, for wirktafel-pruefen
//     build/pruefung --pruefen_ohne_trennen   all in this process, as gtest_main would (debugging)
//
// GoogleTest's own flags (--gtest_filter, --gtest_list_tests, --gtest_repeat is not supported)
// work as usual. WIRKTAFEL_PRUEFEN_ZEIT and WIRKTAFEL_PRUEFEN_BUDGET set the limits too.
//
// How it works: the program starts itself once per check with --gtest_filter set to that check
// and the channel of Kanal.h open, in a process group of its own. The check's process reports
// each operation of the check, each failed assertion and its end on the channel. When it ends
// without reporting its end (a signal, exit()), or its time is up, the runner says what happened
// and after which operation, kills the whole process group (a program's own children included)
// and goes on with the next check.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "wirktafel/pruefen/Auszeichnung.h"
#include "wirktafel/pruefen/Kanal.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Defined only where processes, pipes and signals of POSIX are at hand. Elsewhere the name is
// undefined, #if reads it as 0, and main runs all checks in its own process.
#define WIRKTAFEL_TRENNEN 1
// POSIX leaves the declaration of environ to the program; starten copies the environment from it.
extern char** environ;
#endif

namespace {

using wirktafel::pruefen::intern::auszeichnungsText;
using wirktafel::pruefen::intern::kanalFelder;
using wirktafel::pruefen::intern::kanalSchreiben;
using wirktafel::pruefen::intern::KanalVariable;
using wirktafel::pruefen::intern::kanalZeile;
using wirktafel::pruefen::intern::signalText;

// ---- In the check's own process.

// GoogleTest reports an exception that left the test body without a place, as "C++ exception
// with description "..." thrown in the test body."; a Pruefungsfehler begins with the check's
// file and line. The place and the message are taken apart again.
void ausnahmeZerlegen(std::string& datei, int& zeile, std::string& text) {
    constexpr std::string_view anfang = "C++ exception with description \"";
    constexpr std::string_view schluss = "\" thrown in the test body.";
    std::string_view t(text);
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.remove_suffix(1);
    // A text in any other form is an ordinary assertion failure, whose file, line and message
    // GoogleTest already gave; all three arguments stay as they are.
    if (!t.starts_with(anfang) || !t.ends_with(schluss)) return;
    std::string_view innen = t.substr(anfang.size(), t.size() - anfang.size() - schluss.size());
    // A copy, since innen only looks into text, and text is about to be overwritten.
    std::string ausnahme(innen);
    // "file:17: message": the last ":<digits>: " before the message.
    for (std::size_t doppelpunkt = innen.find(':'); doppelpunkt != std::string_view::npos;
         doppelpunkt = innen.find(':', doppelpunkt + 1)) {
        // The candidate between this colon and the next ": " must be a whole number. With
        // "C:/a.cpp:17: falsch: 3", the first colon yields "/a.cpp:17" and is passed over; the
        // second yields "17", so datei becomes "C:/a.cpp", zeile 17 and text "falsch: 3". The
        // first fit wins, so later colons stay in the message.
        const std::size_t ende = innen.find(": ", doppelpunkt + 1);
        if (ende == std::string_view::npos) break;
        const std::string_view ziffern = innen.substr(doppelpunkt + 1, ende - doppelpunkt - 1);
        int n = 0;
        const auto [rest, fehler] =
            std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), n);
        // from_chars stops at the first character it can't use, so rest must be checked too: "17b"
        // would otherwise pass as 17. A number too large for int is refused through fehler.
        if (!ziffern.empty() && fehler == std::errc() && rest == ziffern.data() + ziffern.size()) {
            datei = std::string(innen.substr(0, doppelpunkt));
            zeile = n;
            text = std::string(innen.substr(ende + 2));
            return;
        }
    }
    // No place in the exception's text: file and line stay as GoogleTest gave them, and the prefix
    // tells the learner that this was an exception and not an assertion.
    text = "Ausnahme: " + ausnahme;
}

// Passes the check's failures and its end to the runner as they happen, so that a failure reported
// before a crash still arrives. pruefungAusfuehren reads these records back.
class Kanalmelder : public testing::EmptyTestEventListener {
public:
    explicit Kanalmelder(int kanal) : fd(kanal) {}
    void OnTestPartResult(const testing::TestPartResult& teil) override {
        // Only failures travel; the message given with a skip is dropped here, so a skipped check
        // arrives with its "ende" record alone.
        if (!teil.failed()) return;
        // GoogleTest gives a null file name where the place is unknown, and a std::string must not
        // be built from null. The empty name later makes teilText leave the place out.
        std::string datei = teil.file_name() != nullptr ? teil.file_name() : "";
        int zeile = teil.line_number();
        std::string text = teil.message();
        ausnahmeZerlegen(datei, zeile, text);
        kanalSchreiben(fd, {"teil", datei, std::to_string(zeile), text});
    }
    // The runner takes a process without an "ende" record as broken off, so this is sent for each
    // outcome.
    void OnTestEnd(const testing::TestInfo& info) override {
        const testing::TestResult& r = *info.result();
        kanalSchreiben(fd, {"ende", r.Failed()    ? "gescheitert"
                                    : r.Skipped() ? "uebersprungen"
                                                  : "bestanden"});
    }

private:
    // Borrowed: the descriptor is opened by the runner and closed by the end of this process.
    int fd;
};

// Runs the check that the runner chose with --gtest_filter and leaves through _exit, so it does
// not return to main despite its return type.
int einzelnePruefung(int fd) {
    testing::TestEventListeners& hoerer = testing::UnitTest::GetInstance()->listeners();
    // Release hands the listener over to the caller, hence the delete. Without the default
    // printer, the captured output is left to the program under check, and the runner prints its
    // own German lines around it.
    delete hoerer.Release(hoerer.default_result_printer());
    // The runner writes one report for all checks; a generator in here would write one for this
    // check alone.
    delete hoerer.Release(hoerer.default_xml_generator());
    // The listener list takes ownership of the new object.
    hoerer.Append(new Kanalmelder(fd));
    const int status = RUN_ALL_TESTS();
    // What a failed hand-in may have left running (a thread of its own) is not torn down under
    // it: the process ends here, and the runner kills what is left of its process group.
    std::cout.flush();
    // _exit flushes no stdio buffers, and standard output is a pipe here and so usually buffered
    // in full: without this, a learner's last printf lines would be lost.
    std::fflush(nullptr);
    ::_exit(status);
}

// ---- In the process that runs the checks.

struct Teil {
    // Empty for a message of the runner itself, such as a crash or a used-up budget, which has no
    // place in the source.
    std::string datei;
    int zeile = 0;
    std::string text;
};

// The outcome of one check, as the console, the XML report and the result file all use it. A
// "gescheitert" set by the runner comes with a Teil that says why.
struct Ergebnis {
    std::string name;
    // Besides "gescheitert" and "uebersprungen", the console and the XML report treat any value as
    // passed.
    std::string art;  // bestanden, gescheitert, uebersprungen
    std::vector<Teil> teile;
    // Standard output and standard error of the check's process in one text, cut off at about 1
    // MiB by starten.
    std::string ausgabe;
    // Real time including the start of the process; stays 0 for a check that the budget no longer
    // allowed to start.
    double sekunden = 0;
};

// Filled by main in rising priority: these defaults, then the environment, then the arguments.
struct Einstellungen {
    double zeit = 30;
    double budget = 120;
    // Empty here, or in xmlDatei, means that the report is not written.
    std::string ergebnisDatei;
    std::string xmlDatei;
    bool trennen = true;
    // Begins with argv[0], which starten needs as the path of the program where there is no
    // /proc/self/exe. The runner's own flags and the XML output are left out.
    std::vector<std::string> weiter;  // the arguments the checks' processes get
};

std::string dateiname(const std::string& pfad) {
    // Both separators count, so "a/b.cpp" and "a\\b.cpp" both give "b.cpp".
    const std::size_t schnitt = pfad.find_last_of("/\\");
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

// Seconds as a German text ("2,5"), the same in every locale.
std::string sekundenText(double s) {
    char puffer[32];
    // Without a format, to_chars writes the shortest text that reads back as the same number: 30
    // gives "30", and 2.5 gives "2.5", which turns into "2,5" below. 32 characters hold any double
    // in this form.
    const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, s);
    std::string text(puffer, fehler == std::errc() ? ende : puffer);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A number of seconds, with a decimal point in every locale; more than 0, at most a million.
bool zahlLesen(std::string_view text, double& wert) {
    // Read into a local, so that wert keeps its former value on failure; main relies on this to
    // keep the defaults when an environment variable is unreadable.
    double w = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), w);
    // The whole text must be used up, so "5s" fails. Written as !(w > 0), the test also refuses
    // "nan", which from_chars accepts and which compares false with everything; "inf" falls to the
    // upper limit.
    if (fehler != std::errc() || ende != text.data() + text.size() || !(w > 0) || w > 1e6)
        return false;
    wert = w;
    return true;
}

#if WIRKTAFEL_TRENNEN

// What the sanitizers say about a crash they caught: they end the process with status 1.
std::string sanitizerText(const std::string& ausgabe) {
    // The order matters: the reports of the first three kinds also contain "ERROR:
    // AddressSanitizer", so the general test has to come after them.
    if (ausgabe.find("AddressSanitizer: stack-overflow") != std::string::npos)
        return "Stapelüberlauf: eine Rekursion ohne Ende";
    if (ausgabe.find("AddressSanitizer: SEGV") != std::string::npos) return signalText(SIGSEGV);
    if (ausgabe.find("AddressSanitizer: ABRT") != std::string::npos) return signalText(SIGABRT);
    if (ausgabe.find("ERROR: AddressSanitizer") != std::string::npos)
        return "ein Speicherfehler, den der AddressSanitizer gefunden hat (die Ausgabe sagt, "
               "welcher)";
    if (ausgabe.find("runtime error:") != std::string::npos)
        return "undefiniertes Verhalten, das der UndefinedBehaviorSanitizer gefunden hat";
    if (ausgabe.find("ThreadSanitizer") != std::string::npos)
        return "ein Fehler, den der ThreadSanitizer gefunden hat";
    // Empty tells abbruchText that no sanitizer spoke, and it falls back to the exit status.
    return "";
}

// What starten learned about one process. At most one of beendet and zeitUm is true; with both
// false the process did not start.
struct Lauf {
    std::string ausgabe;
    std::vector<std::vector<std::string>> meldungen;
    bool beendet = false;  // by itself
    // The raw value from waitpid, to be read with WIFEXITED and its relatives. It is filled only
    // when beendet is set; after a timeout it stays 0, so zeitUm must be asked first.
    int status = 0;
    bool zeitUm = false;
};

// Starts the program with args, env plus the channel, in a process group of its own; waits at
// most frist seconds; returns what it wrote and reported.
Lauf starten(const std::vector<std::string>& args, bool mitKanal, double frist) {
    Lauf lauf;
    int aus[2];
    // The write end kanal[1] gets no FD_CLOEXEC, unlike the other three ends: the new process has
    // to inherit it under the very number that the environment variable names.
    int kanal[2];
    if (::pipe(aus) != 0) return lauf;
    if (::pipe(kanal) != 0) {
        ::close(aus[0]);
        ::close(aus[1]);
        return lauf;
    }
    ::fcntl(aus[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(kanal[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(aus[1], F_SETFD, FD_CLOEXEC);  // dup2 onto 1 and 2 clears it there

    std::vector<std::string> umgebung;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited entry must go: main would take a process with this variable for a check's
        // process, even when it was started only to list the checks.
        if (std::string_view(*e).starts_with(std::string(KanalVariable) + "=")) continue;
        umgebung.emplace_back(*e);
    }
    if (mitKanal) umgebung.push_back(std::string(KanalVariable) + "=" + std::to_string(kanal[1]));
    std::vector<char*> argv;
    // argv and envp hold pointers into args and umgebung, so neither vector may change until
    // posix_spawn has returned; umgebung is therefore complete before envp is built. posix_spawn
    // does not write to the strings, which makes the const_cast permissible.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : umgebung) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // A program that reads input gets its end at once instead of waiting at the teacher's terminal
    // until the time is up.
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    // Both streams share one pipe, so their texts arrive in the order in which they were written.
    posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
    posix_spawn_file_actions_adddup2(&aktionen, aus[1], 2);
    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    // Group 0 means a new group with the child's process id as its number. That is why kill(-kind,
    // ...) below reaches the child and what it started, but not the runner.
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attribute, 0);
#if defined(__linux__)
    // Names the running program itself, whatever the working directory or argv[0].
    const char* const selbst = "/proc/self/exe";
#else
    const char* const selbst = args[0].c_str();
#endif
    // posix_spawn returns its error number instead of setting errno, so strerror gets fehler.
    pid_t kind = -1;
    const int fehler =
        ::posix_spawn(&kind, selbst, &aktionen, &attribute, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    ::close(aus[1]);
    ::close(kanal[1]);
    // Both write ends are closed in this process by now. Were they still open here, read would not
    // report the end of either pipe after the child is gone.
    if (fehler != 0) {
        ::close(aus[0]);
        ::close(kanal[0]);
        lauf.ausgabe =
            "Das Prüfprogramm ließ sich nicht starten: " + std::string(std::strerror(fehler));
        return lauf;
    }

    std::string kanalText;
    // A steady clock, so that setting the system time neither shortens nor stretches the limit.
    const auto start = std::chrono::steady_clock::now();
    const auto ende = start + std::chrono::duration<double>(frist);
    bool ausOffen = true, kanalOffen = true, lebt = true;
    std::chrono::steady_clock::time_point nachEnde{};
    // Goes on after the process has ended until both pipes are drained, because its last output
    // and records may still lie in them.
    while (lebt || ausOffen || kanalOffen) {
        const auto jetzt = std::chrono::steady_clock::now();
        if (lebt) {
            int status = 0;
            // WNOHANG returns at once while the child runs, so one loop can watch the process, the
            // deadline and both pipes.
            if (::waitpid(kind, &status, WNOHANG) == kind) {
                lebt = false;
                lauf.beendet = true;
                lauf.status = status;
                ::kill(-kind, SIGKILL);  // what the program started, too
                // From here on the pipes have half a second to reach their end.
                nachEnde = jetzt;
            } else if (jetzt >= ende) {
                // The kill is followed by a waiting waitpid, which collects the child so that no
                // zombie stays. Its status is not kept, since it would only show the runner's own
                // SIGKILL.
                lauf.zeitUm = true;
                ::kill(-kind, SIGKILL);
                ::waitpid(kind, &status, 0);
                lebt = false;
                nachEnde = jetzt;
            }
        } else if (jetzt - nachEnde > std::chrono::milliseconds(500)) {
            break;  // something that escaped the group still holds the pipes
        }
        pollfd offen[2];
        nfds_t n = 0;
        if (ausOffen) offen[n++] = {aus[0], POLLIN, 0};
        if (kanalOffen) offen[n++] = {kanal[0], POLLIN, 0};
        // The program has closed its output and the channel but still runs. With nothing to poll,
        // the short sleep keeps the loop from spinning until the process ends or its time is up.
        if (n == 0) {
            ::poll(nullptr, 0, 5);
            continue;
        }
        // The wait ends after 20 ms even in silence, so that the end of the process and the
        // deadline are noticed soon. An interrupted poll returns -1 and simply leads to another
        // round.
        if (::poll(offen, n, 20) <= 0) continue;
        for (nfds_t i = 0; i < n; ++i) {
            // The end of a pipe may show as POLLHUP without POLLIN; the read must happen then too,
            // since its 0 is what closes the entry.
            if ((offen[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char puffer[4096];
            const ssize_t gelesen = ::read(offen[i].fd, puffer, sizeof puffer);
            if (offen[i].fd == aus[0]) {
                // Past 1 MiB (1u << 20 = 1048576 bytes) output is still read but thrown away. If
                // it were left in the pipe, the pipe would fill up and a program that prints much
                // would block in write. The last block is taken whole, so up to 4095 bytes more
                // can be kept.
                if (gelesen > 0 && lauf.ausgabe.size() < (1u << 20))
                    lauf.ausgabe.append(puffer, static_cast<std::size_t>(gelesen));
                if (gelesen <= 0) ausOffen = false;
            } else {
                if (gelesen > 0) kanalText.append(puffer, static_cast<std::size_t>(gelesen));
                if (gelesen <= 0) kanalOffen = false;
            }
        }
    }
    if (lebt) {
        int status = 0;
        ::kill(-kind, SIGKILL);
        ::waitpid(kind, &status, 0);
    }
    ::close(aus[0]);
    ::close(kanal[0]);
    std::size_t anfang = 0;
    // Only records with their line end count; one cut off by a kill in the middle of writing is
    // dropped. kanalFelder returns at least one field even for an empty line, so readers may use
    // m[0] unchecked but must test the size for more.
    for (std::size_t nl = kanalText.find('\n'); nl != std::string::npos;
         nl = kanalText.find('\n', anfang)) {
        lauf.meldungen.push_back(
            kanalFelder(std::string_view(kanalText).substr(anfang, nl - anfang)));
        anfang = nl + 1;
    }
    return lauf;
}

// The checks that the filter selects, as GoogleTest lists them.
std::vector<std::string> pruefungenListen(const Einstellungen& e, std::string& fehler) {
    // The user's own --gtest_filter is among these arguments, so the program lists just the checks
    // it selects.
    std::vector<std::string> args = e.weiter;
    args.push_back("--gtest_list_tests");
    // Started without the channel, so main takes the listing path instead of running a check. The
    // 60 s are separate from the budget, whose clock starts later.
    const Lauf lauf = starten(args, false, 60);
    std::vector<std::string> namen;
    if (!lauf.beendet || !WIFEXITED(lauf.status) || WEXITSTATUS(lauf.status) != 0) {
        // Before any check: a global object of the program that crashes or loops, say.
        fehler = lauf.zeitUm ? "Das Programm hat sich beim Start nicht binnen 60 s gemeldet."
                 : WIFSIGNALED(lauf.status)
                     ? "Das Programm ist schon beim Start abgestürzt (" +
                           signalText(WTERMSIG(lauf.status)) + ")."
                     : "Das Programm endete schon beim Start mit Status " +
                           std::to_string(WIFEXITED(lauf.status) ? WEXITSTATUS(lauf.status) : -1) +
                           ".";
        fehler += "\n" + lauf.ausgabe;
        return namen;
    }
    // A listing has "Reihe." on a line of its own and its checks below, indented by two blanks.
    // gruppe keeps its dot, so "Reihe." and "  Leer" join to "Reihe.Leer", the form that
    // --gtest_filter expects.
    std::string gruppe;
    std::size_t anfang = 0;
    const std::string& text = lauf.ausgabe;
    while (anfang < text.size()) {
        std::size_t nl = text.find('\n', anfang);
        // The last line counts even without a line end.
        if (nl == std::string::npos) nl = text.size();
        std::string zeile = text.substr(anfang, nl - anfang);
        anfang = nl + 1;
        // GoogleTest adds the type or the parameter as "  # ..." after a name. It has to go before
        // the tests below, since a group line with such a remark would not end with a dot.
        const std::size_t kommentar = zeile.find("  #");
        if (kommentar != std::string::npos) zeile.erase(kommentar);
        while (!zeile.empty() && (zeile.back() == ' ' || zeile.back() == '\r')) zeile.pop_back();
        if (zeile.empty()) continue;
        if (zeile.starts_with("  ")) {
            namen.push_back(gruppe + zeile.substr(2));
        } else if (zeile.back() == '.') {
            gruppe = zeile;
        }
    }
    return namen;
}

// What went wrong when a check's process ended without reporting its end.
std::string abbruchText(const Lauf& lauf, const Einstellungen& e, double frist, bool budget) {
    // Stands if no operation had begun; each "schritt" record replaces it, so the last one before
    // the end is named.
    std::string wo = "gleich zu Beginn der Prüfung";
    std::string exitStatus;
    bool fork = false;
    for (const auto& m : lauf.meldungen) {
        if (m[0] == "schritt" && m.size() >= 5)
            wo = "nach " + m[1] + " (" + m[2] + ":" + m[3] + ", virtuelle Zeit " + m[4] + " ms)";
        if (m[0] == "exit" && m.size() >= 2) exitStatus = m[1];
        if (m[0] == "fork") fork = true;
    }
    static_cast<void>(fork);
    // Asked first, as lauf.status means nothing after a timeout.
    if (lauf.zeitUm) {
        // When the rest of the budget was shorter than the time per check, the check did not get
        // its full time, so this text does not blame an endless loop.
        if (budget)
            return "Das Zeitbudget der Abgabe (" + sekundenText(e.budget) +
                   " s) ist aufgebraucht: die Prüfung ist abgebrochen worden, " + wo + ".";
        return "Die Prüfung ist nach " + sekundenText(frist) +
               " s echter Zeit abgebrochen worden, " + wo +
               ": das Programm rechnet ohne Ende (eine Endlosschleife?).";
    }
    // A program that calls exit() ends normally by its status; only the record on the channel
    // tells this from other ends.
    if (!exitStatus.empty())
        return "Das Programm hat sich mit exit(" + exitStatus +
               ") beendet, mitten in der Prüfung, " + wo + ".";
    if (WIFSIGNALED(lauf.status))
        return "Das Programm ist abgestürzt (" + signalText(WTERMSIG(lauf.status)) + "), " + wo +
               ".";
    // Comes after the signals because a sanitizer usually ends the process with a plain exit
    // status, and only the output shows that it was a crash.
    const std::string sanitizer = sanitizerText(lauf.ausgabe);
    if (!sanitizer.empty()) return "Das Programm ist abgestürzt (" + sanitizer + "), " + wo + ".";
    return "Das Programm hat sich mitten in der Prüfung beendet (Status " +
           std::to_string(WIFEXITED(lauf.status) ? WEXITSTATUS(lauf.status) : -1) + "), " + wo +
           ".";
}

// Runs one check in a new process and turns its records into an Ergebnis; rest is what is left of
// the budget in seconds and must be above 0.
Ergebnis pruefungAusfuehren(const std::string& name, const Einstellungen& e, double rest) {
    Ergebnis ergebnis;
    ergebnis.name = name;
    std::vector<std::string> args = e.weiter;
    // Stands last, so it overrides a --gtest_filter of the user among the earlier arguments.
    args.push_back("--gtest_filter=" + name);
    // With 30 s per check and 12 s of budget left, frist is 12, and running out of time is then
    // reported as a used-up budget.
    const double frist = std::min(e.zeit, rest);
    const auto start = std::chrono::steady_clock::now();
    const Lauf lauf = starten(args, true, frist);
    ergebnis.sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ergebnis.ausgabe = lauf.ausgabe;
    std::string art;
    for (const auto& m : lauf.meldungen) {
        if (m[0] == "teil" && m.size() >= 4) {
            int zeile = 0;
            std::from_chars(m[2].data(), m[2].data() + m[2].size(), zeile);
            ergebnis.teile.push_back({m[1], zeile, m[3]});
        }
        if (m[0] == "ende" && m.size() >= 2) art = m[1];
    }
    // RUN_ALL_TESTS returns 0 or 1, so any other status means that something else ended the
    // process.
    const bool sauber = lauf.beendet && WIFEXITED(lauf.status) &&
                        (WEXITSTATUS(lauf.status) == 0 || WEXITSTATUS(lauf.status) == 1);
    // A reported end alone is not enough: a process that crashes or hangs after "ende bestanden"
    // counts as failed. Failures it reported earlier stay in the list, ahead of the text about the
    // breakdown.
    if (art.empty() || !sauber) {
        ergebnis.teile.push_back(
            {"", 0, abbruchText(lauf, e, frist, lauf.zeitUm && frist < e.zeit)});
        art = "gescheitert";
    }
    ergebnis.art = art;
    return ergebnis;
}

std::string teilText(const Teil& t) {
    std::string text = t.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (t.datei.empty()) return text;
    return dateiname(t.datei) + ":" + std::to_string(t.zeile) + ": " + text;
}

void xmlSchreiben(const std::string& datei, const std::vector<Ergebnis>& ergebnisse) {
    std::ofstream aus(datei);
    std::size_t gescheitert = 0;
    for (const Ergebnis& r : ergebnisse) gescheitert += r.art == "gescheitert";
    aus << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    aus << "<testsuites tests=\"" << ergebnisse.size() << "\" failures=\"" << gescheitert
        << "\" name=\"AllTests\">\n";
    // Neighbours with the same part before the dot form one suite. This relies on the order of the
    // listing, where a group's checks stand together. The inner loop moves i on to j, and j is at
    // least i + 1, because the first entry matches its own group.
    for (std::size_t i = 0; i < ergebnisse.size();) {
        const std::string gruppe = ergebnisse[i].name.substr(0, ergebnisse[i].name.find('.'));
        std::size_t j = i;
        std::size_t f = 0;
        while (j < ergebnisse.size() &&
               ergebnisse[j].name.substr(0, ergebnisse[j].name.find('.')) == gruppe) {
            f += ergebnisse[j].art == "gescheitert";
            ++j;
        }
        aus << "  <testsuite name=\"" << auszeichnungsText(gruppe) << "\" tests=\"" << (j - i)
            << "\" failures=\"" << f << "\">\n";
        for (; i < j; ++i) {
            const Ergebnis& r = ergebnisse[i];
            const std::string name = r.name.substr(r.name.find('.') + 1);
            aus << "    <testcase name=\"" << auszeichnungsText(name) << "\" classname=\""
                << auszeichnungsText(gruppe) << "\">\n";
            if (r.art == "gescheitert") {
                std::string text;
                for (const Teil& t : r.teile) text += teilText(t) + "\n";
                // The attribute gets the first line only, the element's content the whole text.
                const std::string erste = text.substr(0, text.find('\n'));
                aus << "      <failure message=\"" << auszeichnungsText(erste) << "\">"
                    << auszeichnungsText(text) << "</failure>\n";
            } else if (r.art == "uebersprungen") {
                aus << "      <skipped/>\n";
            }
            aus << "    </testcase>\n";
        }
        aus << "  </testsuite>\n";
    }
    aus << "</testsuites>\n";
}

// Writes the file that wirktafel-pruefen reads back with kanalFelder, which expects exactly these
// four fields. The escaping in kanalZeile keeps a message of several lines on one line.
void ergebnisSchreiben(const std::string& datei, const std::vector<Ergebnis>& ergebnisse) {
    std::ofstream aus(datei);
    for (const Ergebnis& r : ergebnisse) {
        std::string text;
        for (const Teil& t : r.teile) text += (text.empty() ? "" : "\n") + teilText(t);
        aus << kanalZeile({"pruefung", r.name, r.art, text});
    }
}

// Lists the checks, runs them one after another and writes the reports; returns 0 if none failed,
// else 1.
int alleGetrennt(const Einstellungen& e) {
    std::string fehler;
    const std::vector<std::string> namen = pruefungenListen(e, fehler);
    // Returns before any report is written. wirktafel-pruefen takes the absent result file as the
    // sign that no check ran.
    if (!fehler.empty()) {
        std::cout << "Die Prüfungen ließen sich nicht auflisten. " << fehler << std::flush;
        return 1;
    }
    std::cout << "[==========] " << namen.size() << (namen.size() == 1 ? " Prüfung" : " Prüfungen")
              << ", jede in einem eigenen Prozess (höchstens " << sekundenText(e.zeit)
              << " s je Prüfung, " << sekundenText(e.budget) << " s zusammen).\n"
              << std::flush;
    std::vector<Ergebnis> ergebnisse;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : namen) {
        const double verbraucht =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "[ PRÜFUNG    ] " << name << "\n" << std::flush;
        Ergebnis r;
        // Checks beyond the budget are recorded as failed and not left out, so that each listed
        // check has its entry in the reports.
        if (verbraucht >= e.budget) {
            r.name = name;
            r.art = "gescheitert";
            r.teile.push_back({"", 0,
                               "Nicht ausgeführt: das Zeitbudget der Abgabe (" +
                                   sekundenText(e.budget) + " s) ist aufgebraucht."});
        } else {
            r = pruefungAusfuehren(name, e, e.budget - verbraucht);
        }
        std::cout << r.ausgabe;
        if (!r.ausgabe.empty() && r.ausgabe.back() != '\n') std::cout << '\n';
        for (const Teil& t : r.teile) {
            if (t.datei.empty()) {
                std::cout << "Fehler: " << t.text << "\n";
            } else {
                std::cout << t.datei << ":" << t.zeile << ": Fehler\n" << t.text << "\n";
            }
        }
        const char* const marke = r.art == "gescheitert"     ? "[ GESCHEITERT ] "
                                  : r.art == "uebersprungen" ? "[ ÜBERSPRUNGEN ] "
                                                             : "[  BESTANDEN ] ";
        std::cout << marke << name << " (" << static_cast<long>(r.sekunden * 1000) << " ms)\n"
                  << std::flush;
        ergebnisse.push_back(std::move(r));
    }
    std::size_t gescheitert = 0;
    for (const Ergebnis& r : ergebnisse) gescheitert += r.art == "gescheitert";
    // Skipped checks count as passed here, as they do in the class report.
    std::cout << "[==========] " << ergebnisse.size() - gescheitert << " von " << ergebnisse.size()
              << " bestanden.\n";
    for (const Ergebnis& r : ergebnisse) {
        if (r.art == "gescheitert") std::cout << "[ GESCHEITERT ] " << r.name << "\n";
    }
    std::cout << std::flush;
    if (!e.xmlDatei.empty()) xmlSchreiben(e.xmlDatei, ergebnisse);
    if (!e.ergebnisDatei.empty()) ergebnisSchreiben(e.ergebnisDatei, ergebnisse);
    return gescheitert == 0 ? 0 : 1;
}

#endif  // WIRKTAFEL_TRENNEN

}  // namespace

int main(int argc, char** argv) {
    Einstellungen e;
    // zahlLesen leaves the default in place if the variable is unreadable; a bad argument below
    // ends the program with status 2 instead.
    if (const char* z = std::getenv("WIRKTAFEL_PRUEFEN_ZEIT")) zahlLesen(z, e.zeit);
    if (const char* b = std::getenv("WIRKTAFEL_PRUEFEN_BUDGET")) zahlLesen(b, e.budget);
    bool nurAuflisten = false;
    std::vector<char*> gtestArgs;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (i > 0 && a.starts_with("--pruefen_zeit=")) {
            // 15 is the length of "--pruefen_zeit=": "--pruefen_zeit=2.5" leaves "2.5".
            if (!zahlLesen(a.substr(15), e.zeit)) {
                std::cerr << "--pruefen_zeit braucht eine Zahl von Sekunden.\n";
                return 2;
            }
            continue;
        }
        if (i > 0 && a.starts_with("--pruefen_budget=")) {
            if (!zahlLesen(a.substr(17), e.budget)) {
                std::cerr << "--pruefen_budget braucht eine Zahl von Sekunden.\n";
                return 2;
            }
            continue;
        }
        if (i > 0 && a.starts_with("--pruefen_ergebnis=")) {
            e.ergebnisDatei = std::string(a.substr(19));
            continue;
        }
        if (i > 0 && a == "--pruefen_ohne_trennen") {
            e.trennen = false;
            continue;
        }
        // GoogleTest answers these in this process, and the argument is passed on to it. This also
        // stops the process that pruefungenListen starts from listing through yet another process.
        if (a.starts_with("--gtest_list_tests") || a.starts_with("--help") ||
            a.starts_with("--gtest_help") || a == "-h" || a == "-?")
            nurAuflisten = true;
        // Kept from GoogleTest and from the checks' processes, since the runner writes this report
        // for all checks together; without separate processes it is handed back further down.
        if (i > 0 && a.starts_with("--gtest_output=xml:")) {
            e.xmlDatei = std::string(a.substr(19));
            continue;
        }
        gtestArgs.push_back(argv[i]);
        e.weiter.emplace_back(a);
    }
    // An argument takes precedence over the variable. The 4 skips "xml:", so "xml:b.xml" gives
    // "b.xml".
    if (const char* x = std::getenv("GTEST_OUTPUT");
        x != nullptr && std::string_view(x).starts_with("xml:") && e.xmlDatei.empty())
        e.xmlDatei = std::string(x + 4);
    int anzahl = static_cast<int>(gtestArgs.size());
    gtestArgs.push_back(nullptr);
    // Initialises GoogleTest as well, and removes the flags it knows from the array, hence an
    // array apart from argv and the copies in e.weiter.
    testing::InitGoogleMock(&anzahl, gtestArgs.data());

#if WIRKTAFEL_TRENNEN
    // Tested before the choice of separate processes: a check's process that went on to
    // alleGetrennt would start processes of its own without end.
    if (const char* kanal = std::getenv(KanalVariable)) {
        int fd = -1;
        const char* const ende = kanal + std::strlen(kanal);
        const auto [rest, fehler] = std::from_chars(kanal, ende, fd);
        // The whole value must be a number, and 0 to 2 are refused because they are the standard
        // streams. With any other value the program goes on as a normal run.
        if (fehler == std::errc() && rest == ende && fd > 2) return einzelnePruefung(fd);
    }
    if (e.trennen && !nurAuflisten) {
        ::unsetenv("GTEST_OUTPUT");
        return alleGetrennt(e);
    }
#endif
    // Reached for a listing or help, with --pruefen_ohne_trennen, and where separate processes are
    // not available.
    if (!e.xmlDatei.empty()) GTEST_FLAG_SET(output, "xml:" + e.xmlDatei);
    return RUN_ALL_TESTS();
}
