#include "einUndAusgabe/Zeilenleser.h"

#include <array>
#include <atomic>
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

#if __has_include(<ext/stdio_sync_filebuf.h>)
#include <ext/stdio_sync_filebuf.h>
#endif
#include "wirktafel/Konsolenfreigabe.h"
#include "wirktafel/Wartepruefung.h"
#include "wirktafel/Wirktafel.h"

namespace einUndAusgabe {

namespace {

// Skips the rest of a too-long line through C's stdin itself when puffer is std::cin's buffer
// synchronised with stdio, which has no buffer of its own and hands the stream one byte a call:
// ignore() then takes 8 s for a line of 1 GB. C's stdin has a buffer, where fgets finds the LF
// at the speed of memchr. True if it skipped: up to the LF, or to the end or a failure of the
// input, which ein is then told as its end (the caller decides whether to read on).
bool cUeberspringen(std::streambuf& puffer, std::istream& ein) {
#if __has_include(<ext/stdio_sync_filebuf.h>)
    auto* c = dynamic_cast<__gnu_cxx::stdio_sync_filebuf<char>*>(&puffer);
    if (c == nullptr || c->file() == nullptr) return false;
    std::FILE* const datei = c->file();
    // fgets says not how many bytes it wrote, and a line may hold NUL bytes: the piece is filled
    // with LFs first. fgets stops after an LF, or writes all but the last byte and a NUL there;
    // so the last byte is still an LF when it stopped early, at an LF (or at the end of the
    // input, which the next read finds), and the one before it is the piece's last byte read.
    std::array<char, 1 << 16> stueck;
    const std::size_t n = stueck.size();
    for (;;) {
        stueck.fill('\n');
        if (std::fgets(stueck.data(), static_cast<int>(n), datei) == nullptr) {
            ein.setstate(std::ios::eofbit);
            return true;
        }
        if (stueck[n - 1] == '\n' || stueck[n - 2] == '\n') return true;
    }
#else
    (void)puffer;
    (void)ein;
    return false;
#endif
}

}  // namespace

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
                if (!cUeberspringen(*puffer, ein)) {
                    ein.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
                }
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
        []() -> std::streambuf* {
            if (wirktafel::detail::standardeingabeAbgegeben()) ewigWarten();
            // A read of the console in a receiver, on the window's thread or under the board's
            // lock would hold up the window until the user types: it is refused, and gives the
            // empty line (see Wartepruefung.h), the error shown once for each reason.
            using wirktafel::detail::Wartegrund;
            const Wartegrund grund = wirktafel::detail::wartegrund();
            if (grund != Wartegrund::Erlaubt) {
                static std::atomic<unsigned> gezeigt{0};
                const unsigned bit = 1u << static_cast<unsigned>(grund);
                if ((gezeigt.fetch_or(bit) & bit) == 0) {
                    wirktafel::detail::fehlerOhneTafelZeigen(
                        wirktafel::detail::wartefehler("Das Lesen der Konsole", grund));
                }
                return nullptr;
            }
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
