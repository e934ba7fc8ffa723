#pragma once

// The channel between a check run in a process of its own and the process that runs it
// (wirktafel::pruefen_main): one line per record, fields separated by tabs, each field with its
// backslashes, tabs and line ends escaped. Written with write(2), unbuffered, so that what was
// written before a crash arrives.
//
//   schritt  OPERATION  FILE  LINE  VIRTUAL-MS   an operation of the check begins
//   teil     FILE  LINE  MESSAGE                 a failed assertion of the check
//   ende     bestanden|gescheitert|uebersprungen the check has ended
//   exit     STATUS                              the program called exit() meanwhile
//   fork                                         the program called fork()
//
// Internal to the check kit (its main and its class runner); not for checks.

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace wirktafel::pruefen::intern {

/// The environment variable that names the channel's descriptor in the check's process.
inline constexpr const char* KanalVariable = "WIRKTAFEL_PRUEFEN_KANAL";

/// One record: its fields escaped and joined, with the line end.
[[nodiscard]] inline std::string kanalZeile(const std::vector<std::string>& felder) {
    std::string zeile;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i > 0) zeile += '\t';
        for (const char c : felder[i]) {
            switch (c) {
                case '\\':
                    zeile += "\\\\";
                    break;
                case '\t':
                    zeile += "\\t";
                    break;
                case '\n':
                    zeile += "\\n";
                    break;
                case '\r':
                    zeile += "\\r";
                    break;
                default:
                    zeile += c;
            }
        }
    }
    zeile += '\n';
    return zeile;
}

/// The fields of one record, without its line end.
[[nodiscard]] inline std::vector<std::string> kanalFelder(std::string_view zeile) {
    std::vector<std::string> felder(1);
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        const char c = zeile[i];
        if (c == '\t') {
            felder.emplace_back();
        } else if (c == '\\' && i + 1 < zeile.size()) {
            const char n = zeile[++i];
            felder.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            felder.back() += c;
        }
    }
    return felder;
}

/// Writes one record to the channel fd, whole unless a write fails, which ends it. Where there is
/// no write(2), it writes nothing.
inline void kanalSchreiben(int fd, const std::vector<std::string>& felder) {
#if defined(__unix__) || defined(__APPLE__)
    const std::string zeile = kanalZeile(felder);
    std::size_t geschrieben = 0;
    while (geschrieben < zeile.size()) {
        const ssize_t n = ::write(fd, zeile.data() + geschrieben, zeile.size() - geschrieben);
        if (n <= 0) return;
        geschrieben += static_cast<std::size_t>(n);
    }
#else
    static_cast<void>(fd);
    static_cast<void>(felder);
#endif
}

/// What a signal that ended a program means, in German.
[[nodiscard]] inline std::string signalText(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "Speicherzugriffsfehler: ein Zugriff auf Speicher, der dem Programm nicht "
                   "gehört, oder ein Stapelüberlauf durch eine Rekursion ohne Ende";
        case SIGABRT:
            return "abort(): das Programm hat sich selbst abgebrochen, etwa durch ein "
                   "fehlgeschlagenes assert oder eine Ausnahme, die nichts fängt";
        case SIGFPE:
            return "Rechenfehler, etwa eine ganzzahlige Division durch null";
        case SIGILL:
            return "ungültiger Befehl";
#if defined(SIGBUS)  // POSIX only, as the next
        case SIGBUS:
            return "Busfehler: ein Zugriff auf Speicher, den es nicht gibt";
#endif
#if defined(SIGKILL)
        case SIGKILL:
            return "von außen beendet (SIGKILL)";
#endif
        default:
            return "Signal " + std::to_string(signal);
    }
}

}  // namespace wirktafel::pruefen::intern
