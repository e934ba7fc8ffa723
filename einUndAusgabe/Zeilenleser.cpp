#include "einUndAusgabe/Zeilenleser.h"

#include <cstring>
#include <utility>

#include "einUndAusgabe/Systemaufrufe.h"

namespace einUndAusgabe {

namespace {

std::string ohneCR(const char* anfang, std::size_t laenge) {
    if (laenge > 0 && anfang[laenge - 1] == '\r') --laenge;
    return std::string(anfang, laenge);
}

}  // namespace

Zeilenleser::Zeilenleser(int deskriptor)
    : Zeilenleser([deskriptor](char* ziel, std::size_t platz) {
          return liesEinmal(deskriptor, ziel, platz);
      }) {}

Zeilenleser::Zeilenleser(Lesefunktion quelle) : lesen(std::move(quelle)), puffer(Anfangsgroesse) {}

void Zeilenleser::platzSchaffen() {
    if (ende < puffer.size()) return;
    if (anfang > 0) {
        std::memmove(puffer.data(), puffer.data() + anfang, ende - anfang);
        ende -= anfang;
        anfang = 0;
    } else {
        // Full with one unfinished line of at most Hoechstlaenge bytes, so the buffer is
        // smaller than Hoechstlaenge + 1 = 2^16 bytes, and one doubling of a power of two
        // stays within that.
        puffer.resize(puffer.size() * 2);
    }
}

std::string Zeilenleser::LeseZeile() {
    std::lock_guard lock(sperre);
    std::size_t durchsucht = 0;  // leading bytes of the current line known to hold no LF
    bool zuLang = false;         // the line has passed Hoechstlaenge; its bytes are dropped
    for (;;) {
        const char* zeile = puffer.data() + anfang;
        const std::size_t vorrat = ende - anfang;
        // Only the new bytes are searched, so a line that arrives a byte at a time costs
        // linear, not quadratic, time.
        if (const void* lf = std::memchr(zeile + durchsucht, '\n', vorrat - durchsucht)) {
            const auto laenge = static_cast<std::size_t>(static_cast<const char*>(lf) - zeile);
            std::string ergebnis = zuLang ? std::string() : ohneCR(zeile, laenge);
            anfang += laenge + 1;
            if (anfang == ende) anfang = ende = 0;
            return ergebnis;
        }
        if (zuLang || vorrat > Hoechstlaenge) {
            // Too long: nothing of it will be returned, so its bytes need not be kept.
            zuLang = true;
            anfang = ende = 0;
            durchsucht = 0;
        } else {
            durchsucht = vorrat;
            platzSchaffen();
        }
        const std::size_t n = lesen(puffer.data() + ende, puffer.size() - ende);
        if (n == 0) {
            // End of input or a failed read: what is left is the last line. After a too-long
            // line nothing is left, as its bytes were dropped before the read.
            std::string ergebnis = ohneCR(puffer.data() + anfang, ende - anfang);
            anfang = ende = 0;
            return ergebnis;
        }
        ende += n;
    }
}

Zeilenleser& standardEingabe() {
    static Zeilenleser* const einziger = new Zeilenleser(0);
    return *einziger;
}

}  // namespace einUndAusgabe
