#include "einUndAusgabe/Zeilenleser.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <istream>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "einUndAusgabe/EinUndAusgabe.h"
#include "wirktafel/Konsolenfreigabe.h"

namespace einUndAusgabe {

Zeilenleser::Zeilenleser(std::streambuf& puffer) : Zeilenleser([&puffer] { return &puffer; }) {}

Zeilenleser::Zeilenleser(Pufferwahl pufferwahl, Endpruefung endpruefung)
    : wahl(std::move(pufferwahl)), amEnde(std::move(endpruefung)) {}

std::string Zeilenleser::LeseZeile() {
    std::lock_guard lock(sperre);
    const int altesErrno = errno;
    std::string zeile;
    if (std::streambuf* const puffer = wahl()) {
        // A stream of its own over the buffer: the program's std::cin keeps its state. Its
        // getline and ignore take what the buffer holds in one go, up to the LF and no further.
        // Setting the buffer clears the stream's state.
        std::istream& ein = strom;
        ein.rdbuf(puffer);
        bool zuLang = false;  // the line has passed Hoechstlaenge; the rest is skipped
        for (;;) {
            if (zuLang) {
                ein.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            } else {
                ein.getline(stueck.data(), static_cast<std::streamsize>(stueck.size()));
                const auto n = static_cast<std::size_t>(ein.gcount());
                // No flag: the LF ended the line (and counts in gcount). Only failbit: the piece
                // is full and the line goes on. eofbit: the input ended.
                const bool lfGefunden = !ein.fail() && !ein.eof();
                zeile.append(stueck.data(), lfGefunden ? n - 1 : n);
                if (zeile.size() > Hoechstlaenge) {
                    std::string().swap(zeile);  // nothing of it is returned: free it at once
                    if (lfGefunden) break;
                    zuLang = true;
                    ein.clear(ein.rdstate() & ~std::ios::failbit);
                    if (!ein.eof()) continue;
                }
                if (lfGefunden) break;
                if (!ein.eof() && !ein.bad()) {
                    ein.clear();
                    continue;
                }
            }
            if (ein.eof() && !ein.bad() && amEnde && amEnde()) {
                ein.clear();
                continue;
            }
            break;  // the LF that ended a too-long line, the end of input, or a failed buffer
        }
    }
    strom.rdbuf(nullptr);
    errno = altesErrno;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    return zeile;
}

namespace {

[[noreturn]] void ewigWarten() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

Zeilenleser& standardEingabe() {
    static Zeilenleser* const einziger = new Zeilenleser(
        [] {
            if (wirktafel::detail::standardeingabeAbgegeben()) ewigWarten();
            detail::gebundeneAusgabeLeeren();
            return std::cin.rdbuf();
        },
        [] {
            // With std::cin synchronised with stdio, its bytes come through C's stdin, where a
            // failed read shows as an error mark: one that a signal interrupted is tried again,
            // and on a non-blocking standard input one that found nothing yet waits a little
            // and tries again. The marks are cleared either way, as C's end of file lasts.
            const int fehler = errno;
            const bool gescheitert = std::ferror(stdin) != 0;
            std::clearerr(stdin);
            // The window was closed while this read waited, and the process is ending: no
            // further read, which would take stdin's lock from the ending process.
            if (wirktafel::detail::standardeingabeAbgegeben()) ewigWarten();
            if (!gescheitert) return false;
            if (fehler == EAGAIN || fehler == EWOULDBLOCK) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            }
            return fehler == EINTR;
        });
    return *einziger;
}

}  // namespace einUndAusgabe
