#include "einUndAusgabe/Zeilenleser.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "einUndAusgabe/Pipesignal.h"

namespace einUndAusgabe {

Zeilenleser::Zeilenleser(std::streambuf& puffer) : Zeilenleser([&puffer] { return &puffer; }) {}

Zeilenleser::Zeilenleser(Pufferwahl pufferwahl, Endpruefung endpruefung)
    : wahl(std::move(pufferwahl)), amEnde(std::move(endpruefung)) {}

std::string Zeilenleser::LeseZeile() {
    std::lock_guard lock(sperre);
    const int altesErrno = errno;
    std::streambuf* const puffer = wahl();
    std::string zeile;
    bool zuLang = false;  // the line has passed Hoechstlaenge; its bytes are dropped
    using Zeichen = std::streambuf::traits_type;
    if (puffer != nullptr) {
        for (;;) {
            const Zeichen::int_type c = puffer->sbumpc();
            if (Zeichen::eq_int_type(c, Zeichen::eof())) {
                if (amEnde && amEnde()) continue;
                break;
            }
            const char byte = Zeichen::to_char_type(c);
            if (byte == '\n') break;
            if (zuLang) continue;
            if (zeile.size() == Hoechstlaenge) {
                zuLang = true;
                std::string().swap(zeile);  // gives the memory back at once
                continue;
            }
            zeile.push_back(byte);
        }
    }
    errno = altesErrno;
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    return zeile;
}

Zeilenleser& standardEingabe() {
    static Zeilenleser* const einziger = new Zeilenleser(
        [] {
            if (std::ostream* gebunden = std::cin.tie()) {
                ohnePipesignal([gebunden] { gebunden->flush(); });
            }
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
